#include "platform/replay/silent_play.hpp"

#include <istream>
#include <ostream>
#include <streambuf>

#include "game/game.hpp"
#include "platform/terminal/keys.hpp"

namespace orbalune {

namespace {

// The keys of a game played through, and the eyes that look at it.
class LookedAtKeys {
public:
    LookedAtKeys(SavedKeys& keys, const SilentEyes& eyes, std::size_t taken)
        : keys_(keys), eyes_(eyes), taken_(taken) {}

    std::streambuf& keys() { return feed_; }
    void watch(Game& game) {
        game_ = &game;
        if (eyes_.atCommand) {
            game.console.betweenCommands = [this] { eyes_.atCommand(*game_, next_, taken_); };
        }
    }

private:
    friend class KeyFeed<LookedAtKeys>;

    std::streambuf::int_type peekKey() {
        if (next_ == keys_.size()) {
            if (!lookedAtTheEnd_) {
                lookedAtTheEnd_ = true;
                eyes_.look(*game_, taken_);
            }
            return std::streambuf::traits_type::eof();
        }
        return std::streambuf::traits_type::to_int_type(keys_[next_]);
    }
    std::streambuf::int_type takeKey() {
        const std::streambuf::int_type key = peekKey();
        if (next_ < keys_.size()) {
            eyes_.look(*game_, taken_);
            taken_ += isBlankKey(keys_[next_++]) ? 0 : 1;
        }
        return key;
    }

    SavedKeys& keys_;
    const SilentEyes& eyes_;
    const Game* game_ = nullptr;
    std::size_t next_ = 0;  // the byte of the next key
    std::size_t taken_;     // keys taken, blanks not counted
    bool lookedAtTheEnd_ = false;
    KeyFeed<LookedAtKeys> feed_{*this};
};

std::optional<int> play(SavedKeys& keys, std::uint32_t seed, const SilentEyes& eyes,
                        const SilentPoint* from) {
    LookedAtKeys looked(keys, eyes, from != nullptr ? from->taken : 0);
    std::istream in(&looked.keys());
    // A stream without a buffer writes nothing, and formats nothing: nothing the game computes
    // depends on what it shows, so the game is the same, several times faster.
    std::ostream out(nullptr);
    Game game(Console{in, out, [](std::int32_t) {}, seed});
    if (from != nullptr && !game.restore(from->game)) {
        return std::nullopt;
    }
    looked.watch(game);
    return game.run();
}

}  // namespace

int playSilently(SavedKeys& keys, std::uint32_t seed, const SilentEyes& eyes) {
    return *play(keys, seed, eyes, nullptr);
}

std::optional<int> playSilentlyFrom(const SilentPoint& from, SavedKeys& keys,
                                    const SilentEyes& eyes) {
    return play(keys, 0, eyes, &from);
}

}  // namespace orbalune
