/*
 * A test bot plays the game through a stream buffer. Each time the game wants input and the buffer
 * is empty, underflow asks the bot for keys. nextKeys picks them by reading the tail of the game's
 * output: at the fight prompt it fights, and at the command menu it checks invariants and plays in
 * town or in the dungeon. Any other prompt is recorded as a breach. Every key handed out is
 * appended to typed, which botKeys returns. Once the budget is reached the bot answers with no
 * keys, which ends input.
 */
#include "support/bot.hpp"

#include <algorithm>
#include <array>
#include <deque>

#include "game/invariants.hpp"

namespace orbalune::testing {

// setg points into pending_, so pending_ must stay unchanged while the game reads it. An empty
// answer returns eof and ends the game's input.
BotKeys::int_type BotKeys::underflow() {
    pending_ = bot_.nextKeys();
    if (pending_.empty()) {
        return traits_type::eof();
    }
    setg(pending_.data(), pending_.data(), pending_.data() + pending_.size());
    return traits_type::to_int_type(pending_[0]);
}

namespace {

// Only the last 600 characters of output are kept: enough to match prompts and to quote 200 of
// them in a breach.
constexpr std::size_t kTailLength = 600;
// Percent of the menus at which the bot types something odd instead of playing on.
constexpr std::uint32_t kSteadyNoisePercent = 5;
constexpr std::uint32_t kRestlessNoisePercent = 30;

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// How good a piece of equipment is, to tell upgrades from junk.
std::int32_t worth(const Item& item) {
    switch (item.category) {
        case ItemCategory::Weapon:
            return item.maxDamage + item.bonus;
        case ItemCategory::Tunic:
        case ItemCategory::Shield:
            return item.armorClass;
        default:
            return 0;
    }
}

bool isEquipment(const Item& item) {
    return item.category == ItemCategory::Weapon || item.category == ItemCategory::Tunic ||
           item.category == ItemCategory::Shield;
}

bool isHealing(const Item& item) {
    return item.category == ItemCategory::Consumable && item.code != kRecallPotionCode;
}

}  // namespace

// game_'s console reads in_, whose buffer keys_ calls back into this bot for its keys.
Bot::Bot(std::uint32_t seed, std::size_t keyBudget, BotStyle style)
    : keys_(*this),
      in_(&keys_),
      game_(Console{in_, out_, [](std::int32_t) {}, seed}),
      noise_(seed),
      keyBudget_(keyBudget),
      noisePercent_(style == BotStyle::Steady ? kSteadyNoisePercent : kRestlessNoisePercent) {}

// The budget is checked before each answer, so typed can pass count by the last answer: with count
// 10 and 9 keys typed, "bak" makes 12.
std::string botKeys(std::uint32_t seed, std::size_t count, BotStyle style) {
    Bot bot(seed, count, style);
    bot.play();
    return bot.typed;
}

BotReport Bot::play() {
    report_.exitStatus = game_.run();
    // Counts the fights whose result was printed after the bot was last asked for keys.
    observeOutput();
    report_.keys = typed.size();
    return report_;
}

void Bot::record(const std::string& what) {
    report_.breaches.push_back(
        what + " (after " + std::to_string(typed.size()) + " keys; last output: ..." +
        tail_.substr(tail_.size() - std::min<std::size_t>(tail_.size(), 200)) + ")");
}

void Bot::observeOutput() {
    const std::string fresh = out_.str();
    // Draining out_ on each call means each printed ending is seen once, however many times the
    // bot is asked.
    out_.str("");
    for (const char* ending : {"\nYou won!\n", "\nYou ran away!\n", "\nThe monsters won!\n"}) {
        for (std::size_t at = fresh.find(ending); at != std::string::npos;
             at = fresh.find(ending, at + 1)) {
            ++report_.fights;
        }
    }
    tail_ += fresh;
    if (tail_.size() > kTailLength) {
        tail_.erase(0, tail_.size() - kTailLength);
    }
}

std::string Bot::nextKeys() {
    observeOutput();
    if (typed.size() >= keyBudget_) {
        return "";
    }
    std::string keys;
    // Prompts match only at the very end of the output, that is, when the game is waiting at them.
    if (endsWith(tail_, "(a) Attack (b) Use Item (c) Run\n==> ")) {
        keys = decideInFight();
    } else if (endsWith(tail_, "(V) View Stats  \n==> ")) {
        // Invariants are checked only at the command menu, between commands.
        for (const std::string& breach : invariantBreaches(game_)) {
            record(breach);
        }
        keys = decideAtMenu();
    } else {
        record("the bot was asked at a prompt it did not plan for");
    }
    typed += keys;
    return keys;
}

std::string Bot::decideAtMenu() {
    const Player& player = game_.player;
    report_.highestLevel = std::max(report_.highestLevel, player.level);
    report_.deepestDungeon = std::max(report_.deepestDungeon, game_.dungeonNumber);
    // Recomputed each time rather than accumulated: dungeon 3 gives 2 deliveries.
    report_.deliveries = game_.dungeonNumber - 1;
    // wasDead_ turns the dead state into transitions, so staying dead across many menus counts as
    // one death.
    if (player.isDead() && !wasDead_) {
        ++report_.deaths;
    }
    if (!player.isDead() && wasDead_) {
        ++report_.resurrections;
    }
    wasDead_ = player.isDead();

    // With Steady, draws 0 to 4 of each 0 to 99 give noise instead of a move, before any town or
    // dungeon choice is made.
    if (noise_() % 100 < noisePercent_) {
        return noise();
    }
    return game_.inDungeon == 1 ? decideInDungeon() : decideInTown();
}

std::string Bot::noise() {
    // slotLetter of bag.size() names the slot one past the last, so these use and drop commands
    // name no item in the bag.
    const std::string cancelUse = std::string("u") + slotLetter(game_.bag.size());
    const std::string cancelDrop = std::string("d") + slotLetter(game_.bag.size());
    const std::array<std::string, 9> choices = {
        "x", "Q", "7", "v", "I", "V i", cancelUse, cancelDrop, game_.inDungeon ? "z" : "baq"};
    return choices[noise_() % choices.size()];
}

long Bot::slotOf(const std::string& code) const {
    for (std::size_t slot = 0; slot < game_.bag.size(); ++slot) {
        if (game_.bag[slot].code == code) {
            return static_cast<long>(slot);
        }
    }
    return -1;
}

long Bot::healingSlot() const {
    for (std::size_t slot = 0; slot < game_.bag.size(); ++slot) {
        if (isHealing(game_.bag[slot])) {
            return static_cast<long>(slot);
        }
    }
    return -1;
}

std::string Bot::useSlotKeys(std::size_t slot) const {
    return std::string("u") + slotLetter(slot);
}

std::string Bot::decideInFight() {
    const Player& player = game_.player;
    // Cross-multiplying avoids division: with maxHp 100, hp 35 passes the test and hp 36 does not.
    if (player.hp * 100 <= player.maxHp * 35) {
        const long heal = healingSlot();
        if (heal >= 0 && player.hp != player.maxHp) {
            return std::string("b") + slotLetter(static_cast<std::size_t>(heal));
        }
        return "c";
    }
    return noise_() % 20 == 0 ? "x a" : "a";
}

bool Bot::isUpgrade(const Item& item) const {
    const EquippedSlot& worn = item.category == ItemCategory::Weapon  ? game_.equippedWeapon
                               : item.category == ItemCategory::Tunic ? game_.equippedTunic
                                                                      : game_.equippedShield;
    // Nothing worn in that slot makes any piece an upgrade. Otherwise it needs strictly higher
    // worth, so pieces of equal worth are not swapped.
    return !worn || worth(item) > worth(game_.bag[*worn]);
}

std::string Bot::decideInTown() {
    const Player& player = game_.player;
    const Bag& bag = game_.bag;
    if (player.isDead()) {
        // A dead bot pays to resurrect if it can, or else sells the first item that has a price,
        // one sale per menu.
        if (player.mokels >= player.resurrectionFee) {
            return "g";
        }
        for (std::size_t slot = 0; slot < bag.size(); ++slot) {
            if (bag[slot].price > 0) {
                return std::string("bb") + slotLetter(slot);
            }
        }
        return "";  // dead, penniless and with nothing to sell: the game is over
    }

    // Equip anything better than what is worn.
    for (std::size_t slot = 0; slot < bag.size(); ++slot) {
        const Item& item = bag[slot];
        if (!isEquipment(item) || item.equipped) {
            continue;
        }
        if (isUpgrade(item)) {
            return useSlotKeys(slot);
        }
    }
    // Sell treasures and spare equipment.
    for (std::size_t slot = 0; slot < bag.size(); ++slot) {
        const Item& item = bag[slot];
        const bool treasure = item.category == ItemCategory::Treasure && item.price > 0;
        if (treasure || (isEquipment(item) && !item.equipped && item.price > 0)) {
            return std::string("bb") + slotLetter(slot);
        }
    }
    // Buy upgrades first, then something to heal with, keeping the next fee in hand.
    const std::int32_t reserve = std::min(player.resurrectionFee, 1000);
    const std::int32_t spendable = player.mokels - reserve;
    if (!game_.bagIsFull()) {
        const std::vector<Item>& shelf = game_.itemCatalog.items;
        for (std::size_t slot = 0; slot < shelf.size(); ++slot) {
            const Item& item = shelf[slot];
            if (!isEquipment(item) || item.price > spendable) {
                continue;
            }
            if (isUpgrade(item)) {
                ++report_.purchases;
                return std::string("ba") + slotLetter(slot);
            }
        }
        // k is chosen when 50 can be spent, else j from 10. Neither is bought once three healing
        // items are carried.
        const auto healing = std::count_if(bag.begin(), bag.end(), isHealing);
        if (healing < 3 && spendable >= 50) {
            ++report_.purchases;
            return "bak";
        }
        if (healing < 3 && spendable >= 10) {
            ++report_.purchases;
            return "baj";
        }
    }
    return noise_() % 2 ? "e" : "E";
}

std::string Bot::decideInDungeon() {
    const Player& player = game_.player;
    const DungeonLevel& level = game_.dungeon;
    const std::span<const Item> here = level.itemsUnderPlayer();
    const bool carrying = slotOf(kOrbaluneCode) >= 0;

    const long heal = healingSlot();
    // In the dungeon the bot heals below half its hp, earlier than in a fight, where it waits
    // until 35%.
    if (player.hp * 100 < player.maxHp * 50 && heal >= 0) {
        return useSlotKeys(static_cast<std::size_t>(heal));
    }
    const bool weak = player.hp * 100 < player.maxHp * 35;
    // Carrying the Orbalune or being weak sends the bot to the stairs, where it answers "a".
    if (carrying || weak) {
        return level.playerOnStairs() ? "a" : stepToward(level.stairsRow, level.stairsCol);
    }

    const auto orbalune = std::find_if(here.begin(), here.end(),
                                       [](const Item& item) { return item.code == kOrbaluneCode; });
    if (!here.empty()) {
        if (game_.bagIsFull()) {
            // A full bag with no Orbalune underfoot falls through to walking on.
            if (orbalune != here.end()) {
                // Make room for the treasure: drop the first thing worth least.
                std::size_t cheapest = 0;
                // Moves from slot 0 to an unequipped slot when slot 0 is equipped, then to any
                // cheaper unequipped slot. If every slot is equipped, slot 0 is dropped.
                for (std::size_t slot = 0; slot < game_.bag.size(); ++slot) {
                    if (!game_.bag[slot].equipped &&
                        (game_.bag[cheapest].equipped ||
                         game_.bag[slot].price < game_.bag[cheapest].price)) {
                        cheapest = slot;
                    }
                }
                return std::string("d") + slotLetter(cheapest);
            }
        } else if (here.size() == 1) {
            return "g";
        } else {
            // With several items underfoot, the Orbalune's index is picked if it is there, else
            // the first item.
            const auto chosen = orbalune != here.end() ? orbalune - here.begin() : 0;
            return std::string("g") + slotLetter(static_cast<std::size_t>(chosen));
        }
    }

    // The Orbalune still lies on its tile unless someone took it.
    const auto atOrbalune = level.itemsAt(level.orbaluneRow, level.orbaluneCol);
    const bool stillThere = std::any_of(atOrbalune.begin(), atOrbalune.end(), [](const Item& item) {
        return item.code == kOrbaluneCode;
    });
    // Walks to the Orbalune's tile while the Orbalune lies there; otherwise it heads for the
    // stairs.
    if (stillThere) {
        return stepToward(level.orbaluneRow, level.orbaluneCol);
    }
    return level.playerOnStairs() ? "a" : stepToward(level.stairsRow, level.stairsCol);
}

std::string Bot::stepToward(std::int32_t targetRow, std::int32_t targetCol) {
    const DungeonLevel& level = game_.dungeon;
    // Already on the target, it answers "v" rather than a move.
    if (level.playerRow == targetRow && level.playerCol == targetCol) {
        return "v";
    }
    // Breadth-first search back from the target, then step to the neighbour nearest to it.
    std::vector<std::int32_t> distance(level.tiles.size(), -1);
    std::deque<std::pair<std::int32_t, std::int32_t>> frontier{{targetRow, targetCol}};
    distance[level.indexOf(targetRow, targetCol)] = 0;
    constexpr std::array<std::pair<std::int32_t, std::int32_t>, 4> kSteps = {
        {{-1, 0}, {1, 0}, {0, -1}, {0, 1}}};
    // Stopping once the player's tile is dequeued is enough: that tile got its distance from a
    // neighbour one step nearer, and that neighbour is the step chosen below.
    while (!frontier.empty()) {
        const auto [row, col] = frontier.front();
        frontier.pop_front();
        if (row == level.playerRow && col == level.playerCol) {
            break;
        }
        for (const auto& [dr, dc] : kSteps) {
            const std::int32_t r = row + dr;
            const std::int32_t c = col + dc;
            // isWalkable is tested first, so indexOf is used only on walkable tiles.
            if (level.isWalkable(r, c) && distance[level.indexOf(r, c)] < 0) {
                distance[level.indexOf(r, c)] = distance[level.indexOf(row, col)] + 1;
                frontier.emplace_back(r, c);
            }
        }
    }
    // The letters follow kSteps in order: row -1 is n, row +1 is s, column -1 is w, column +1 is
    // e.
    constexpr std::array<char, 4> kLetters = {'n', 's', 'w', 'e'};
    char best = 0;
    std::int32_t bestDistance = -1;
    for (std::size_t i = 0; i < kSteps.size(); ++i) {
        const std::int32_t r = level.playerRow + kSteps[i].first;
        const std::int32_t c = level.playerCol + kSteps[i].second;
        const std::int32_t d = level.isWalkable(r, c) ? distance[level.indexOf(r, c)] : -1;
        // Ties go to the earlier direction in the order n, s, w, e.
        if (d >= 0 && (bestDistance < 0 || d < bestDistance)) {
            best = kLetters[i];
            bestDistance = d;
        }
    }
    // No labelled neighbour means the target cannot be reached. This is recorded and no keys are
    // returned, which ends input.
    if (best == 0) {
        record("no way to the target");
        return "";
    }
    // About one step in ten is sent in upper case, so 'n' becomes 'N'.
    return std::string(1, noise_() % 10 == 0 ? static_cast<char>(best - 'a' + 'A') : best);
}

}  // namespace orbalune::testing
