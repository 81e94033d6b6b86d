/*
 * Turns a SummaryCheckpoint into sealed bytes and back. The fields go in one fixed order that
 * decode must read in exactly: seed, deaths, resurrections, the dead flag, the silent point's key
 * count and game, then the keys after it. The magic line and the trailing checksum come from seal
 * and unsealed.
 */
#include "platform/replay/summary_checkpoint.hpp"

#include <limits>

#include "game/snapshot_bytes.hpp"
#include "platform/saved_games/game_snapshot.hpp"

namespace orbalune {

namespace {

constexpr std::string_view kMagic = "orbalune summary 1\n";

}  // namespace

std::string SummaryCheckpoint::encode() const {
    SnapshotWriter out;
    out.bytes = kMagic;
    out.u32(seed);
    out.i32(deaths);
    out.i32(resurrections);
    out.u8(dead ? 1 : 0);
    out.u64(at.taken);
    out.text(at.game);
    out.text(keysAfter);
    seal(out);
    return std::move(out.bytes);
}

std::optional<SummaryCheckpoint> SummaryCheckpoint::decode(std::string_view bytes) {
    const std::optional<std::string_view> body = unsealed(bytes, kMagic);
    if (!body) {
        return std::nullopt;
    }
    SnapshotReader in(*body);
    SummaryCheckpoint checkpoint;
    checkpoint.seed = in.u32();
    checkpoint.deaths = in.i32();
    checkpoint.resurrections = in.i32();
    const std::uint8_t dead = in.u8();
    const std::uint64_t taken = in.u64();
    checkpoint.at.game = in.text();
    checkpoint.keysAfter = in.text();
    // Refuses leftover bytes, a dead byte other than 0 or 1, a key count too large for size_t
    // here, and negative counts. The checked fields are assigned only after every test passes.
    if (!in.done() || dead > 1 || taken > std::numeric_limits<std::size_t>::max() ||
        checkpoint.deaths < 0 || checkpoint.resurrections < 0) {
        return std::nullopt;
    }
    checkpoint.dead = dead == 1;
    checkpoint.at.taken = static_cast<std::size_t>(taken);
    return checkpoint;
}

}  // namespace orbalune
