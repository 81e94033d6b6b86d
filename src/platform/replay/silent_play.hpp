#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/saved_games/saved_keys.hpp"

namespace orbalune {

struct Game;

// Where a game played silently stood before one of its commands: enough to play on from there.
struct SilentPoint {
    std::size_t next = 0;   // bytes of its keys read before it
    std::size_t taken = 0;  // keys taken before it, blanks not counted
    std::string game;       // Game::snapshot
};

// What a silent play lets its caller see: `look`, the game each time it takes a key, with the
// number of keys taken before that one (blanks, which the game passes over, are not keys), and
// once more when the keys have run out; `atCommand`, if any, the game before each of its
// commands, with how many bytes of keys and how many keys it had taken.
struct SilentEyes {
    std::function<void(const Game& game, std::size_t taken)> look;
    std::function<void(const Game& game, std::size_t next, std::size_t taken)> atCommand = {};
};

// Plays a game from `seed` and `keys` through at once, showing nothing and waiting for nothing.
// Returns the game's status.
int playSilently(SavedKeys& keys, std::uint32_t seed, const SilentEyes& eyes);

// The same from `from`, with `keys` those that followed it (its `next` is not used) and its
// `taken` counted on; none if the game cannot be restored from it (other rules, damaged).
std::optional<int> playSilentlyFrom(const SilentPoint& from, SavedKeys& keys,
                                    const SilentEyes& eyes);

}  // namespace orbalune
