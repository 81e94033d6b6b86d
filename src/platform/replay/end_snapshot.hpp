#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace orbalune {

// The snapshot a saved game resumes from once it has caught up with its file's every key, encoded
// (GameSnapshot), as the game takes it when played on from the file; none if the file is no saved
// game, or too short to reach a command.
struct EndSnapshot {
    std::optional<std::string> bytes;
    // Whether the file was played silently up to a command near its end, and the game only then
    // played on from there, its screen built from its last keys alone (a long file, whose last keys
    // fill a screen); else the game played the whole file.
    bool silentlyFirst = false;
};

// `progress(done, total)`: how many of the file's keys are played, now and then.
using EndProgress = std::function<void(std::size_t done, std::size_t total)>;
EndSnapshot snapshotAtEnd(const std::string& path, const EndProgress& progress);

// The same, the game playing the whole file, as it does when it resumes without a snapshot.
std::optional<std::string> snapshotPlayingAll(const std::string& path, const EndProgress& progress);

}  // namespace orbalune
