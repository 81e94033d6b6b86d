#include "platform/replay/end_snapshot.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/saved_games/save_format.hpp"
#include "support/bot.hpp"
#include "support/program_run.hpp"

namespace orbalune::testing {
namespace {

// The snapshot a saved game resumes from, found by playing a long file silently up to near its
// end, is the one the game takes playing the whole file, byte for byte (its state, its keys'
// digest, the screen it shows), wherever the file ends: in town, in the dungeon, in a fight, at
// the store. A short file is played whole.
TEST(EndSnapshot, IsTheSnapshotOfTheWholeFilePlayed) {
    const TemporaryDirectory directory;
    struct Case {
        std::uint32_t seed;
        std::string keys;
        bool silentlyFirst;
    };
    const std::vector<Case> cases = {{7, botKeys(7, 36000, BotStyle::Steady), true},
                                     {5, botKeys(5, 35000, BotStyle::Restless), true},
                                     {3, std::string(90000, 'v'), true},
                                     {9, botKeys(9, 20000, BotStyle::Restless), false}};
    const auto quiet = [](std::size_t /*done*/, std::size_t /*total*/) {};
    for (const Case& game : cases) {
        // Cut short by a few keys too, to end where a bot's last keys left it.
        for (const std::size_t cut : {0, 3, 45}) {
            SCOPED_TRACE(::testing::Message() << "seed " << game.seed << ", " << cut << " cut");
            const std::string path = directory.file("long.game");
            writeFile(path, saveHeader(game.seed) + game.keys.substr(0, game.keys.size() - cut));
            const EndSnapshot quick = snapshotAtEnd(path, quiet);
            EXPECT_EQ(quick.bytes, snapshotPlayingAll(path, quiet));
            EXPECT_EQ(quick.silentlyFirst, game.silentlyFirst);
        }
    }
}

}  // namespace
}  // namespace orbalune::testing
