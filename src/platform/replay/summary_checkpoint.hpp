#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/replay/silent_play.hpp"

namespace orbalune {

// Where the summary of a saved game stood before one of its last commands, with the keys that
// followed it to the end of what was summed up: enough to sum up what the file gains without
// playing its first keys again. A board keeps one beside each game it shows.
struct SummaryCheckpoint {
    std::uint32_t seed = 0;
    std::int32_t deaths = 0;
    std::int32_t resurrections = 0;
    bool dead = false;  // at the last key looked at, for the next death or resurrection
    SilentPoint at;     // its `next` is where `keysAfter` begin
    std::string keysAfter;

    // As bytes to keep, with a checksum; decode refuses bytes that are damaged or of another
    // format (a game of other rules is refused when it is restored).
    [[nodiscard]] std::string encode() const;
    static std::optional<SummaryCheckpoint> decode(std::string_view bytes);
};

}  // namespace orbalune
