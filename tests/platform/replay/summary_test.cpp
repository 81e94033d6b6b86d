#include "platform/replay/summary.hpp"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "game/game.hpp"
#include "game/snapshot_bytes.hpp"
#include "platform/replay/summary_checkpoint.hpp"
#include "platform/saved_games/save_format.hpp"
#include "support/bot.hpp"
#include "support/program_run.hpp"
#include "support/test_data.hpp"

namespace orbalune::testing {
namespace {

auto fieldsOf(const GameRecord& record) {
    return std::make_tuple(record.seed, record.keys, record.dungeon, record.inDungeon, record.level,
                           record.hp, record.maxHp, record.mokels, record.orbalunes, record.deaths,
                           record.resurrections, std::string(record.now), record.status);
}

constexpr std::uint32_t kGoldenSeed = 19;

// A file summed up as it grows, each time from the checkpoint of the time before with only the
// keys it gained, is summed up as the whole file is at every size: cut anywhere (in a fight, at
// the store, between blanks), with deaths and resurrections counted across the cuts.
TEST(SummaryCheckpoint, SumsUpWhatAFileGainsAsTheWholeFile) {
    const TemporaryDirectory directory;
    struct Case {
        std::uint32_t seed;
        std::string keys;
        std::size_t step;  // bytes of keys the file gains each time
    };
    // The golden game dies and is resurrected.
    const std::vector<Case> cases = {{kGoldenSeed, readTestData("golden.keys"), 1},
                                     {5, botKeys(5, 6000, BotStyle::Restless), 131},
                                     {11, botKeys(11, 30000, BotStyle::Steady), 7001}};
    std::size_t withKeysAfter = 0;
    std::int32_t deaths = 0;
    for (const Case& game : cases) {
        const std::string& keys = game.keys;
        const std::string path = directory.file("grown.game");
        writeFile(path, saveHeader(game.seed));
        SummedGame summed = sumUp(path);
        for (std::size_t end = game.step; end < keys.size() + game.step; end += game.step) {
            const std::size_t from = end - game.step;
            const std::string more = keys.substr(from, game.step);
            writeFile(path, saveHeader(game.seed) + keys.substr(0, from) + more);
            ASSERT_TRUE(summed.checkpoint) << "seed " << game.seed << " at " << from;
            withKeysAfter +=
                SummaryCheckpoint::decode(*summed.checkpoint)->keysAfter.empty() ? 0 : 1;
            const std::optional<SummedGame> grown = sumUpMore(*summed.checkpoint, more);
            ASSERT_TRUE(grown) << "seed " << game.seed << " at " << from;
            const SummedGame whole = sumUp(path);
            ASSERT_EQ(fieldsOf(grown->record), fieldsOf(whole.record))
                << "seed " << game.seed << " grown to " << from + more.size();
            summed = *grown;
        }
        deaths += summed.record.deaths;
    }
    EXPECT_GT(withKeysAfter, 10U);
    EXPECT_GT(deaths, 0);
}

// A checkpoint is a stranger's bytes kept in a browser: damaged, cut short, of another format or
// of a game of other rules, it is refused, and the file is summed up from its start instead.
TEST(SummaryCheckpoint, RefusesDamagedOrForeignBytes) {
    const TemporaryDirectory directory;
    const std::string path = directory.file("game.game");
    writeFile(path, saveHeader(3) + botKeys(3, 800, BotStyle::Steady));
    const std::string good = *sumUp(path).checkpoint;
    ASSERT_TRUE(sumUpMore(good, "v"));
    SummaryCheckpoint otherRules = *SummaryCheckpoint::decode(good);
    // The game's snapshot begins with its magic, its format and its rules version.
    SnapshotWriter rules;
    rules.i32(-1);
    otherRules.at.game.replace(8, 4, rules.bytes);
    std::string flipped = good;
    flipped[flipped.size() / 2] ^= 0x20;
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"damaged", flipped},
        {"cut short", good.substr(0, good.size() - 1)},
        {"empty", ""},
        {"of another format", "orbalune summary 2\n" + good.substr(19)},
        {"of other rules", otherRules.encode()},
    };
    for (const auto& [what, bytes] : refused) {
        EXPECT_FALSE(sumUpMore(bytes, "v")) << what;
    }
    // A file that is no saved game has its reason, and nothing to sum up more from.
    writeFile(path, "not a game\n");
    const SummedGame junk = sumUp(path);
    EXPECT_TRUE(junk.record.failure);
    EXPECT_FALSE(junk.checkpoint);
}

}  // namespace
}  // namespace orbalune::testing
