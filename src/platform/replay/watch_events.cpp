/*
 * Plays a saved game silently once to find the key positions where the player enters or leaves the
 * dungeon and where fights begin, then answers nearest-position queries on those lists. find
 * appends positions in the order silent play calls back. nextAfter and lastBefore binary-search,
 * so they need each list ascending.
 */
#include "platform/replay/watch_events.hpp"

#include <algorithm>

#include "game/game.hpp"
#include "platform/replay/silent_play.hpp"

namespace orbalune {

WatchEvents WatchEvents::find(SavedKeys& keys, std::uint32_t seed) {
    WatchEvents events;
    bool wasInDungeon = false;
    Game::Menu lastMenu = Game::Menu::None;
    playSilently(keys, seed, {[&](const Game& game, std::size_t taken) {
                     const bool inDungeon = game.inDungeon == 1;
                     // The call at key 0 only sets the starting place and is never counted as a
                     // change, even if the game starts in the dungeon.
                     if (taken > 0 && inDungeon != wasInDungeon) {
                         events.placeChanges.push_back(taken);
                     }
                     wasInDungeon = inDungeon;
                     // A fight's first menu is the first one read since the command menu was.
                     if (game.reading == Game::Menu::Fight && lastMenu != Game::Menu::Fight) {
                         events.fights.push_back(taken);
                     }
                     // Steps that read no menu are skipped, so lastMenu holds the last menu
                     // actually read. A fight menu read again after such steps is therefore not a
                     // new fight.
                     if (game.reading != Game::Menu::None) {
                         lastMenu = game.reading;
                     }
                 }});
    events.keysSeen = keys.size();
    return events;
}

std::optional<std::size_t> nextAfter(const std::vector<std::size_t>& positions,
                                     std::size_t position) {
    // Strictly after: with positions {3, 8}, position 3 gives 8 and position 8 gives none.
    const auto next = std::upper_bound(positions.begin(), positions.end(), position);
    return next == positions.end() ? std::nullopt : std::optional<std::size_t>(*next);
}

std::optional<std::size_t> lastBefore(const std::vector<std::size_t>& positions,
                                      std::size_t position) {
    // Strictly before: with {3, 8}, position 8 gives 3 and position 3 gives none.
    const auto next = std::lower_bound(positions.begin(), positions.end(), position);
    return next == positions.begin() ? std::nullopt : std::optional<std::size_t>(*(next - 1));
}

}  // namespace orbalune
