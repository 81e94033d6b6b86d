#include "platform/replay/summary.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "game/game.hpp"
#include "game/rules_version.hpp"
#include "platform/programs/daily_seed.hpp"
#include "platform/replay/silent_play.hpp"
#include "platform/replay/summary_checkpoint.hpp"
#include "platform/saved_games/save_file.hpp"
#include "platform/terminal/shown_text.hpp"
#include "platform/terminal/terminal_locale.hpp"

namespace orbalune {

namespace {

// What a game is doing at its end, the first that holds.
constexpr const char* kBeingPlayed = "being played now";
constexpr const char* kDead = "dead";
constexpr const char* kInAFight = "in a fight";
constexpr const char* kInTheDungeon = "in the dungeon";
constexpr const char* kInTown = "in town";

std::string counted(std::int64_t count, const char* one, const char* many) {
    return std::to_string(count) + ' ' + (count == 1 ? one : many);
}

// The columns of the table: a title, and whether the values line up on the right (numbers).
struct Column {
    const char* title;
    bool numeric;
};
constexpr std::array<Column, 11> kColumns = {{{"FILE", false},
                                              {"SEED", true},
                                              {"KEYS", true},
                                              {"DUNGEON", true},
                                              {"LEVEL", true},
                                              {"HP", true},
                                              {"MOKELS", true},
                                              {"ORBALUNES", true},
                                              {"DEATHS", true},
                                              {"RESURRECTIONS", true},
                                              {"NOW", false}}};

// A daily game's seed is its day.
std::string seedText(std::uint32_t seed) {
    return dayOfSeed(seed).value_or(std::to_string(seed));
}

std::vector<std::string> cellsOf(const GameRecord& record, bool utf8) {
    return {shownText(record.file, utf8),
            seedText(record.seed),
            std::to_string(record.keys),
            std::to_string(record.dungeon),
            std::to_string(record.level),
            std::to_string(record.hp) + '/' + std::to_string(record.maxHp),
            std::to_string(record.mokels),
            std::to_string(record.orbalunes),
            std::to_string(record.deaths),
            std::to_string(record.resurrections),
            record.now};
}

// How many columns of a terminal `text` takes: a character of several bytes takes one.
std::size_t widthOf(std::string_view text, bool utf8) {
    return utf8 ? static_cast<std::size_t>(std::count_if(
                      text.begin(), text.end(),
                      [](char byte) { return (static_cast<unsigned char>(byte) & 0xc0) != 0x80; }))
                : text.size();
}

// Checkpoints are taken this many bytes of keys apart at most, and before each command this near
// the end: a file that ends in a long fight still has one near its end, and a short file does
// not take one at its every command.
constexpr std::size_t kCheckpointSpacing = 4096;
constexpr std::size_t kNearTheEnd = 16;
// Past this many keys after the last checkpoint (a fight that never ends), none is kept.
constexpr std::size_t kMostKeysAfter = std::size_t{64} << 10;

std::string keysFrom(SavedKeys& keys, std::size_t next) {
    std::string after;
    while (next + after.size() < keys.size()) {
        after += keys.piece(next + after.size());
    }
    return after;
}

// A saved game's `keys` played through, from `from` if given, its record counted on from
// `start`; `dead`: whether it was dead at the last key counted. Its last checkpoint too, if
// `checkpoints`. None if the game cannot be restored from `from`.
std::optional<SummedGame> tallied(SavedKeys& keys, GameRecord start, bool dead,
                                  const SilentPoint* from, bool beingPlayed, bool checkpoints) {
    SummedGame summed{std::move(start), std::nullopt};
    GameRecord& record = summed.record;
    std::optional<SummaryCheckpoint> last;
    SilentEyes eyes{[&](const Game& game, std::size_t taken) {
        record.keys = taken;
        const bool nowDead = game.player.isDead();
        record.deaths += nowDead && !dead ? 1 : 0;
        record.resurrections += !nowDead && dead ? 1 : 0;
        dead = nowDead;
        // Looked at once more at the end: the game as it stands.
        const Player& player = game.player;
        record.dungeon = game.dungeonNumber;
        record.inDungeon = game.inDungeon == 1;
        record.level = player.level;
        record.hp = player.hp;
        record.maxHp = player.maxHp;
        record.mokels = player.mokels;
        // Each Orbalune carried out opens the next dungeon.
        record.orbalunes = game.dungeonNumber - 1;
        record.now = beingPlayed                         ? kBeingPlayed
                     : nowDead                           ? kDead
                     : game.reading == Game::Menu::Fight ? kInAFight
                     : record.inDungeon                  ? kInTheDungeon
                                                         : kInTown;
    }};
    if (checkpoints) {
        eyes.atCommand = [&](const Game& game, std::size_t next, std::size_t taken) {
            if (last && next - last->at.next < kCheckpointSpacing &&
                keys.size() - next > kNearTheEnd) {
                return;
            }
            last = SummaryCheckpoint{record.seed,
                                     record.deaths,
                                     record.resurrections,
                                     dead,
                                     SilentPoint{next, taken, game.snapshot()},
                                     {}};
        };
    }
    const std::optional<int> status =
        from != nullptr ? playSilentlyFrom(*from, keys, eyes)
                        : std::optional<int>(playSilently(keys, record.seed, eyes));
    if (!status) {
        return std::nullopt;
    }
    record.status = *status;
    if (last && keys.size() - last->at.next <= kMostKeysAfter) {
        last->keysAfter = keysFrom(keys, last->at.next);
        summed.checkpoint = last->encode();
    }
    return summed;
}

// A saved game's record, and its last checkpoint if `checkpoints`; `beingPlayed`: whether a
// game holds its file, where the caller knows (a web page, of a game followed on a server).
SummedGame summedUp(const std::string& file, std::optional<bool> beingPlayed, bool checkpoints) {
    GameRecord record;
    record.file = file;
    try {
        const SaveReader reader = openSaveReader(file);
        record.seed = reader.seed;
        SavedKeys keys = reader.keys();
        return *tallied(keys, std::move(record), false, nullptr,
                        beingPlayed ? *beingPlayed : reader.beingPlayed(), checkpoints);
    } catch (const SaveFileError& error) {
        record.failure = error.reason;
        return {std::move(record), std::nullopt};
    }
}

}  // namespace

GameRecord recordOf(const std::string& file, std::optional<bool> beingPlayed) {
    return summedUp(file, beingPlayed, false).record;
}

SummedGame sumUp(const std::string& file) {
    return summedUp(file, false, true);
}

std::optional<SummedGame> sumUpMore(std::string_view checkpoint, std::string_view moreKeys) {
    std::optional<SummaryCheckpoint> from = SummaryCheckpoint::decode(checkpoint);
    if (!from) {
        return std::nullopt;
    }
    GameRecord record;
    record.seed = from->seed;
    record.keys = from->at.taken;
    record.deaths = from->deaths;
    record.resurrections = from->resurrections;
    std::string keys = std::move(from->keysAfter);
    keys += moreKeys;
    SavedKeys saved(keys);
    return tallied(saved, std::move(record), from->dead, &from->at, false, true);
}

void writeSummary(const GameRecord& record, std::ostream& out) {
    out << shownText(record.file, localeSpeaksUtf8()) << ": seed " << record.seed;
    if (const std::optional<std::string> day = dayOfSeed(record.seed)) {
        out << " (the daily dungeon of " << *day << ')';
    }
    out << ", " << counted(static_cast<std::int64_t>(record.keys), "key", "keys")
        << ", rules version " << kRulesVersion << '\n';
    out << record.now << ": ";
    if (record.inDungeon) {
        out << "dungeon #" << record.dungeon;
    } else {
        out << "next dungeon #" << record.dungeon;
    }
    out << ", character level " << record.level << ", " << record.hp << '/' << record.maxHp
        << " HP, " << counted(record.mokels, "mokel", "mokels") << ", "
        << counted(record.orbalunes, "Orbalune", "Orbalunes") << " carried out, "
        << counted(record.deaths, "death", "deaths") << ", "
        << counted(record.resurrections, "resurrection", "resurrections") << '\n';
}

void writeTable(std::vector<GameRecord> records, std::ostream& out) {
    std::stable_sort(records.begin(), records.end(), [](const GameRecord& a, const GameRecord& b) {
        if (a.failure.has_value() != b.failure.has_value()) {
            return !a.failure.has_value();
        }
        return a.dungeon > b.dungeon;
    });
    const bool utf8 = localeSpeaksUtf8();
    // The header and a row a game; a file that could not be read has its name and the reason.
    std::vector<std::vector<std::string>> rows(1);
    for (const Column& column : kColumns) {
        rows.front().emplace_back(column.title);
    }
    for (const GameRecord& record : records) {
        rows.push_back(record.failure ? std::vector<std::string>{shownText(record.file, utf8),
                                                                 shownText(*record.failure, utf8)}
                                      : cellsOf(record, utf8));
    }
    std::array<std::size_t, kColumns.size()> widths{};
    for (const std::vector<std::string>& row : rows) {
        const std::size_t aligned = row.size() == kColumns.size() ? row.size() : 1;
        for (std::size_t column = 0; column < aligned; ++column) {
            widths[column] = std::max(widths[column], widthOf(row[column], utf8));
        }
    }
    for (const std::vector<std::string>& row : rows) {
        if (row.size() != kColumns.size()) {
            out << row[0] << "  " << row[1] << '\n';
            continue;
        }
        for (std::size_t column = 0; column < row.size(); ++column) {
            const std::string gap(widths[column] - widthOf(row[column], utf8), ' ');
            const bool last = column + 1 == row.size();
            out << (column > 0 ? "  " : "") << (kColumns[column].numeric ? gap : "") << row[column]
                << (kColumns[column].numeric || last ? "" : gap);
        }
        out << '\n';
    }
}

}  // namespace orbalune
