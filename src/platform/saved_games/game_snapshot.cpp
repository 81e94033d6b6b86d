/*
 * Frames kept bytes with a magic line in front and, at the end, a 64-bit FNV-1a checksum of
 * everything before it, and encodes GameSnapshot inside that frame. unsealed checks length, magic
 * and checksum, then hands back the body past the magic. decode reads the fields in encode's order
 * and refuses leftovers. belongsTo ties a snapshot to a file by recomputing the digest of its
 * first taken keys.
 */
#include "platform/saved_games/game_snapshot.hpp"

#include <limits>

#include "game/snapshot_bytes.hpp"
#include "platform/saved_games/saved_keys.hpp"

namespace orbalune {

namespace {

constexpr std::string_view kMagic = "orbalune snapshot 1\n";

std::uint64_t checksumOf(std::string_view bytes) {
    KeysDigest sum;
    for (const char byte : bytes) {
        sum.add(byte);
    }
    return sum.value;
}

constexpr std::size_t kChecksumBytes = 8;

}  // namespace

void seal(SnapshotWriter& out) {
    // The checksum covers the magic too, since out.bytes starts with it, so it must be the last
    // thing written.
    out.u64(checksumOf(out.bytes));
}

std::optional<std::string_view> unsealed(std::string_view bytes, std::string_view magic) {
    // Anything shorter than the magic plus the eight checksum bytes cannot hold both, so an empty
    // string is refused here.
    if (bytes.size() < magic.size() + kChecksumBytes || !bytes.starts_with(magic)) {
        return std::nullopt;
    }
    const std::string_view body = bytes.substr(0, bytes.size() - kChecksumBytes);
    // The last eight bytes are read back with the same u64 layout seal wrote them in.
    if (SnapshotReader(bytes.substr(body.size())).u64() != checksumOf(body)) {
        return std::nullopt;
    }
    return body.substr(magic.size());
}

std::uint64_t KeysDigest::of(SavedKeys& keys, std::size_t count) {
    KeysDigest digest;
    for (std::size_t next = 0; next < count;) {
        // Each piece starts at next; capping it at count - next stops the digest exactly at count,
        // even partway through a piece.
        const std::string_view piece = keys.piece(next).substr(0, count - next);
        for (const char key : piece) {
            digest.add(key);
        }
        next += piece.size();
    }
    return digest.value;
}

std::string GameSnapshot::encode() const {
    SnapshotWriter out;
    out.bytes = kMagic;
    out.u64(taken);
    out.u64(keysDigest);
    out.text(screen.text);
    out.count(screen.sinceKey);
    out.text(game);
    seal(out);
    return std::move(out.bytes);
}

std::optional<GameSnapshot> GameSnapshot::decode(std::string_view bytes) {
    const std::optional<std::string_view> body = unsealed(bytes, kMagic);
    if (!body) {
        return std::nullopt;
    }
    SnapshotReader in(*body);
    GameSnapshot snapshot;
    const std::uint64_t taken = in.u64();
    if (taken > std::numeric_limits<std::size_t>::max()) {
        return std::nullopt;
    }
    snapshot.taken = static_cast<std::size_t>(taken);
    snapshot.keysDigest = in.u64();
    snapshot.screen.text = in.text();
    snapshot.screen.sinceKey = in.count(0);
    snapshot.game = in.text();
    // Leftover bytes mean another layout, and a sinceKey beyond the screen text's length is
    // refused like damage.
    if (!in.done() || snapshot.screen.sinceKey > snapshot.screen.text.size()) {
        return std::nullopt;
    }
    return snapshot;
}

bool GameSnapshot::belongsTo(SavedKeys& keys, std::size_t end) const {
    // The cheap bounds are tested first, so the digest, which walks taken keys, runs only when the
    // snapshot fits within end and the file.
    return taken <= end && end <= keys.size() && KeysDigest::of(keys, taken) == keysDigest;
}

}  // namespace orbalune
