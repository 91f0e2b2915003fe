// tools/cmd_simulate.cpp - simulate-battles: many battles against the enemy roster, for balancing.
//
// Every encounter is rolled by the game's own rollEncounter and every turn is played through the
// battle's own rules (battle/rules.h); only the player's choices are the tool's: strike the weakest
// enemy still standing, and drink a full potion below 25 hit points while any are left.
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "battle/roster.h"
#include "battle/rules.h"
#include "commands.h"
#include "core/gamestate.h"
#include "core/random.h"
#include "toolio.h"
#include "world/movement.h"

namespace {

const char kHelp[] =
    "usage: gloomfen-tool simulate-battles DATA [options]\n"
    "\n"
    "Plays encounters against DATA/enemy.dat with the game's own encounter roll and battle rules.\n"
    "The player strikes the weakest living enemy and drinks a full potion below 25 hit points\n"
    "while potions last; never runs. Each encounter starts afresh from the options below.\n"
    "\n"
    "  --trials N    encounters to play (default 10000)\n"
    "  --weapon B    weapon bonus (default 1, the Dagger)\n"
    "  --armour B    armour bonus (default 1, Cloth)\n"
    "  --attack S    base attack skill (default 0)\n"
    "  --defence S   base defence skill (default 0)\n"
    "  --hp H        hit points at the start of each encounter (default 90; the maximum is 100)\n"
    "  --potions N   full potions carried into each encounter (default 1)\n"
    "  --seed N      seed of the random generator (default 1)\n"
    "\n"
    "Prints the win rate, the mean hit points lost, the mean gold and scalps per won battle, each\n"
    "with a 95% confidence interval, then each roster record's hardest blow against this player.\n"
    "Exit code 1 when some enemy's hardest single blow can take all of the starting hit points.\n";

constexpr int kTurnLimit = 10000;  // a battle nobody can end (all blows absorbed) stops here
constexpr int kRosterRecords = 28;
constexpr double kZ95 = 1.959963984540054;

struct Player {
    int32_t weapon = 1, armour = 1, attack = 0, defence = 0, hp = 90, potions = 1;
};

void equip(const Player& p) {
    newGameDefaults();
    newGameWalk();
    GameState.weaponBonus = p.weapon;
    GameState.armourBonus = p.armour;
    GameState.attackSkill = p.attack;
    GameState.defenceSkill = p.defence;
    GameState.hitPoints = p.hp;
    GameState.fullPotions = p.potions;
    GameState.poisoned = 0;
    GameState.agilityActive = 0;
}

struct Outcome {
    bool won = false, finished = true;
    int32_t hpLost = 0, gold = 0, scalps = 0, potions = 0;
};

int weakestLivingEnemy() {
    int weakest = 0;
    for (int slot = 1; slot <= 3; ++slot)
        if (targetForKey(std::to_string(slot)) &&
            (weakest == 0 || enemies[slot].hitPoints < enemies[weakest].hitPoints))
            weakest = slot;
    return weakest;
}

// One encounter from the roll to its end, the turns in the battle screen's order.
Outcome playEncounter(const Player& p) {
    equip(p);
    rollEncounter();
    Outcome out;
    for (int turn = 0;; ++turn) {
        if (battleLost()) return out;
        if (allEnemiesSlain()) {
            int32_t scalpsBefore = GameState.scalps;
            out.won = true;
            out.gold = claimVictory();
            out.scalps = GameState.scalps - scalpsBefore;
            return out;
        }
        if (turn >= kTurnLimit) {
            out.finished = false;
            return out;
        }
        if (GameState.hitPoints < 25 && GameState.fullPotions > 0) {
            // The inventory's full potion; a turn that the enemies do not answer.
            --GameState.fullPotions;
            GameState.hitPoints = GameState.maxHitPoints;
            ++out.potions;
            continue;
        }
        int target = weakestLivingEnemy();
        if (target == 0) {
            // Living enemies beyond enemyCount cannot be chosen at the prompt: the game would
            // wait there for ever.
            out.finished = false;
            return out;
        }
        int32_t before = GameState.hitPoints;
        fightTurn(target);
        out.hpLost += before - GameState.hitPoints;
    }
}

// Mean and the half-width of its 95% interval.
struct Tally {
    double n = 0, sum = 0, sumSq = 0;
    void add(double v) {
        n += 1;
        sum += v;
        sumSq += v * v;
    }
    double mean() const { return n > 0 ? sum / n : 0; }
    double halfWidth() const {
        if (n < 2) return 0;
        double var = (sumSq - sum * sum / n) / (n - 1);
        return kZ95 * std::sqrt(var > 0 ? var : 0) / std::sqrt(n);
    }
};

// Wilson score interval of a proportion.
void wilson(double wins, double n, double& low, double& high) {
    if (n <= 0) {
        low = high = 0;
        return;
    }
    double p = wins / n, z2 = kZ95 * kZ95;
    double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
    double half = kZ95 * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n)) / (1 + z2 / n);
    low = centre - half;
    high = centre + half;
}

// Scripted rolls for the roster check: the encounter roll and the hardest blow are played through
// the game's own routines with chosen values of u.
std::vector<double> chosenRolls;
size_t chosenNext = 0;
double chosenRoll() { return chosenNext < chosenRolls.size() ? chosenRolls[chosenNext++] : 0.0; }
void choose(std::vector<double> rolls) {
    chosenRolls = std::move(rolls);
    chosenNext = 0;
    overrideRandomSource(chosenRoll);
}

// Reads roster record r into slot 1 through rollEncounter: one enemy, record r.
void loadRecord(int r) {
    choose({0.0, (r - 0.5) / kRosterRecords});
    rollEncounter();
}

// The hardest blow record r can deal this player: its largest roll against the smallest guard.
int32_t hardestBlow() {
    choose({1.0 - 0x1.0p-53});
    int32_t blow = enemyBlow(1);
    choose({0.0});
    return blowAfterGuard(blow, playerGuard());
}

bool parseNumber(const std::string& text, long lo, long hi, int32_t& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(text.c_str(), &end, 10);
    if (errno || *end || v < lo || v > hi) return false;
    out = static_cast<int32_t>(v);
    return true;
}

}  // namespace

int cmdSimulateBattles(int argc, char** argv) {
    ToolArgs args(argc, argv);
    if (args.wantsHelp()) {
        std::fputs(kHelp, stdout);
        return exitOk;
    }
    Player player;
    int32_t trials = 10000, seed = 1;
    struct Option {
        const char* name;
        int32_t* value;
        long lo, hi;
    };
    const Option options[] = {
        {"--trials", &trials, 1, 100000000},
        {"--weapon", &player.weapon, -1000000, 1000000},
        {"--armour", &player.armour, -1000000, 1000000},
        {"--attack", &player.attack, -1000000, 1000000},
        {"--defence", &player.defence, -1000000, 1000000},
        {"--hp", &player.hp, 1, 1000000},
        {"--potions", &player.potions, 0, 1000000},
        {"--seed", &seed, 0, 2147483647},
    };
    for (const Option& o : options) {
        std::string text = args.option(o.name);
        if (!args.badOption.empty())
            return usageError("simulate-battles", args.badOption + " needs a value");
        if (!text.empty() && !parseNumber(text, o.lo, o.hi, *o.value))
            return usageError("simulate-battles",
                              std::string(o.name) + " wants a whole number from " +
                                  std::to_string(o.lo) + " to " + std::to_string(o.hi) +
                                  ", not \"" + text + "\"");
    }
    if (!args.unknownOption().empty())
        return usageError("simulate-battles", "unknown option " + args.unknownOption());
    if (args.words.size() != 1) return usageError("simulate-battles", "needs one data folder");
    const std::string data = args.words[0];
    if (!fileExists(joinPath(data, "enemy.dat")))
        return usageError("simulate-battles", joinPath(data, "enemy.dat") + ": no such file");
    if (chdir(data.c_str()) != 0)
        return usageError("simulate-battles", data + ": cannot enter: " + std::strerror(errno));

    overrideRandomSource(nullptr);
    seedRandom(static_cast<uint32_t>(seed));
    double wins = 0, unfinished = 0;
    Tally hpLost, gold, scalps, potions;
    for (int32_t t = 0; t < trials; ++t) {
        Outcome o = playEncounter(player);
        hpLost.add(o.hpLost);
        potions.add(o.potions);
        if (!o.finished) ++unfinished;
        if (o.won) {
            ++wins;
            gold.add(o.gold);
            scalps.add(o.scalps);
        }
    }
    double low, high;
    wilson(wins, trials, low, high);
    std::printf(
        "player: weapon +%d, armour +%d, attack skill %d, defence skill %d, %d hit points, %d full "
        "potions; %d encounters, seed %d\n",
        player.weapon, player.armour, player.attack, player.defence, player.hp, player.potions,
        trials, seed);
    std::printf("win rate            %6.2f%%  (95%% CI %.2f%% .. %.2f%%)\n", 100.0 * wins / trials,
                100.0 * low, 100.0 * high);
    std::printf("hit points lost     %8.2f  +- %.2f per battle (potions drunk %.3f per battle)\n",
                hpLost.mean(), hpLost.halfWidth(), potions.mean());
    std::printf("gold per win        %8.2f  +- %.2f\n", gold.mean(), gold.halfWidth());
    std::printf("scalps per win      %8.3f  +- %.3f\n", scalps.mean(), scalps.halfWidth());
    if (unfinished > 0)
        std::printf(
            "unfinished          %8.0f  battles that could not end (no blow gets through, or a "
            "living enemy beyond the count)\n",
            unfinished);

    // The roster, one record a line, with the hardest blow each can deal this player.
    std::printf(
        "\nrecord  name                      hp  attack defence poison  gold  hardest blow\n");
    int dangerous = 0;
    equip(player);
    for (int r = 1; r <= kRosterRecords; ++r) {
        loadRecord(r);
        const Enemy& e = enemies[1];
        int32_t blow = hardestBlow();
        bool kills = blow >= player.hp;
        dangerous += kills;
        std::printf("%6d  %-22.22s %5d %7d %7d %6d %5d  %12d%s\n", r, e.name.c_str(), e.hitPoints,
                    e.attack, e.defence, e.poisonous, e.gold, blow,
                    kills ? "  can fell the player in one blow" : "");
    }
    overrideRandomSource(nullptr);
    if (dangerous > 0) {
        std::printf("%d enemies can deal %d or more hit points in one blow\n", dangerous,
                    player.hp);
        return exitProblems;
    }
    return exitOk;
}
