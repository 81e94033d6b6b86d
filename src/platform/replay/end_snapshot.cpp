#include "platform/replay/end_snapshot.hpp"

#include <array>
#include <cstdint>
#include <sstream>
#include <utility>

#include "game/console.hpp"
#include "game/game.hpp"
#include "platform/programs/game_program.hpp"
#include "platform/replay/silent_play.hpp"
#include "platform/saved_games/game_snapshot.hpp"
#include "platform/saved_games/held_output.hpp"
#include "platform/saved_games/save_file.hpp"

namespace orbalune {

namespace {

// The game plays at least this many of the file's last keys itself, and builds its screen from
// what they show: silent play shows nothing, and is several times faster.
constexpr std::size_t kKeysPlayedLast = 4096;
// Silent play keeps a point at a command this many keys apart, and kKeysPlayedLast apart in the
// last of them: the game plays on from the last point, not far before its last kKeysPlayedLast.
constexpr std::size_t kPointSpacing = 65536;
constexpr std::size_t kKeysBetweenProgress = 4096;
// A file shorter than this is played whole: its last keys played twice would cost as much.
constexpr std::size_t kSilentlyFirstFrom = 8 * kKeysPlayedLast;

// The game played on from the file at `path` (from `from`, if any) as the orbalune program plays
// it, with no key after the file's: the last snapshot it took, encoded.
std::optional<std::string> caughtUp(const std::string& path, std::optional<GameSnapshot> from,
                                    const std::function<void(const GameSnapshot&)>& taken) {
    std::optional<std::string> latest;
    KeptSnapshots snapshots{std::move(from), [&](const GameSnapshot& snapshot) {
                                latest = snapshot.encode();
                                taken(snapshot);
                            }};
    // No keys after the file's: the game catches up, is asked for its next command, and ends.
    std::istringstream noKeys;
    std::ostringstream screen;
    std::ostringstream errors;
    const Console console{noKeys, screen, [](std::int32_t /*ms*/) {}, 0};
    std::string program = "orbalune";
    std::string option = "--save";
    std::string file = path;
    std::array<char*, 4> argv = {program.data(), option.data(), file.data(), nullptr};
    playGame(3, argv.data(), console, errors, -1, false, snapshots);
    return latest;
}

// A screen no game shows: a game played on from a point with it, and again with none, whose last
// snapshots are the same, showed nothing of what came before the point at its end.
ScreenAtKey fillerScreen() {
    std::string lines;
    for (std::size_t line = 0; line < kScreenLines; ++line) {
        lines += "\x01\n";
    }
    return {lines, lines.size()};
}

}  // namespace

EndSnapshot snapshotAtEnd(const std::string& path, const EndProgress& progress) {
    try {
        const SaveReader reader = openSaveReader(path);
        SavedKeys keys = reader.keys();
        const std::size_t total = keys.size();
        std::optional<SilentPoint> point;
        const auto look = [&](const Game& /*game*/, std::size_t taken) {
            if (taken % kKeysBetweenProgress == 0) {
                progress(taken, total);
            }
        };
        const auto atCommand = [&](const Game& game, std::size_t next, std::size_t taken) {
            const std::size_t left = total - next;
            const std::size_t spacing =
                left < kKeysPlayedLast + kPointSpacing ? kKeysPlayedLast : kPointSpacing;
            if (left >= kKeysPlayedLast && (!point || next - point->next >= spacing)) {
                point = SilentPoint{next, taken, game.snapshot()};
            }
        };
        const SilentEyes eyes{look, atCommand};
        if (total >= kSilentlyFirstFrom) {
            playSilently(keys, reader.seed, eyes);
        }
        if (point) {
            const std::uint64_t digest = KeysDigest::of(keys, point->next);
            const auto playedOnWith = [&](ScreenAtKey screen) {
                return caughtUp(path,
                                GameSnapshot{point->next, digest, std::move(screen), point->game},
                                [](const GameSnapshot& /*snapshot*/) {});
            };
            std::optional<std::string> plain = playedOnWith(ScreenAtKey{});
            if (plain && plain == playedOnWith(fillerScreen())) {
                return {std::move(plain), true};
            }
        }
    } catch (const SaveFileError&) {
        return {};  // the game says why, when it opens the file
    }
    return {snapshotPlayingAll(path, progress), false};
}

std::optional<std::string> snapshotPlayingAll(const std::string& path,
                                              const EndProgress& progress) {
    std::size_t total = 0;
    try {
        total = openSaveReader(path).keys().size();
    } catch (const SaveFileError&) {
        return std::nullopt;  // the game says why, when it opens the file
    }
    return caughtUp(path, std::nullopt,
                    [&](const GameSnapshot& snapshot) { progress(snapshot.taken, total); });
}

}  // namespace orbalune
