// tools/cmd_autoplay.cpp - gloomfen-tool autoplay: a player at the keyboard of the headless game, from the
// warrior's name to the dragon and back to the title.
//
// The bot runs the game itself (gameMain on the headless host) and answers every input point with keys
// and held arrows through the platform's live input, never by changing the game: it reads the screen
// to tell which of the game's screens is up, and GameState, MapGrid, the movement variables and the
// enemy slots to decide, as a player reads the screen.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "autoplay_screen.h"
#include "autoplay_world.h"
#include "battle/roster.h"
#include "character/shops.h"
#include "commands.h"
#include "core/gamestate.h"
#include "core/texts.h"
#include "platform/live_input.h"
#include "platform/platform.h"
#include "screen/textchannel.h"
#include "shell/startup.h"
#include "world/mapgrid.h"
#include "world/movement.h"

namespace {

struct AutoplayOptions {
    std::string dataDir;
    uint32_t seed = 1;
    std::string record;
    long maxRetraces = 3000000;
    long maxDeaths = 25;
    bool verbose = false;
    long shotAt = -1;  // --shot-at N FILE: the screen at retrace N, for finding where two runs part
    std::string shotFile;
    std::string textLog;   // --text-log FILE: the game's words, as gloomfen --text-log writes them
    std::string language;  // --lang CODE: the game plays in a language pack's words
};

// The figures of one run.
struct Figures {
    int battles = 0;
    int battlesLost = 0;
    int battlesRun = 0;
    int deaths = 0;
    long goldEarned = 0;
    int saves = 0;
    int nights = 0;     // nights at the inn
    int purchases = 0;  // goods bought in the shops
    int scalpsSold = 0;
    int modelMisses = 0;  // steps that ended elsewhere than the route's rules said
};

// What the bot opened the game menu for.
enum class MenuIntent { None, Save, Drink, Quit };

// The check that a save loads back: saved, quit to the title, loaded, saved again.
enum class SaveCheck { NotYet, Quitting, Loading, Resaving, Done };

enum class GoalKind { None, Talk, Farm, Save, Drink };

struct Goal {
    GoalKind kind = GoalKind::None;
    std::string name;
    int map = -1;  // the map file to stand on (Talk)
    int code = 0;  // the code to face (Talk)
    bool avoidWild = false;
};

// The shops' rows are bought with the keys a to d, in table order.
char rowKey(int row) { return char('a' + row); }

struct Bot {
    AutoplayOptions opt;
    RouteWorld world;
    Figures fig;

    bool newGameChosen = false;
    bool finished = false;  // the story's end was seen and reported
    bool reported = false;  // an end, good or bad, was printed
    bool inBattle = false;
    bool battleOver = false;
    bool loadChosen = false;  // the title's Load Game was chosen; figures resync at the map
    bool resync = true;
    int lastGold = 0;
    int lastScalps = 0;

    MenuIntent menuIntent = MenuIntent::None;
    // What the inventory is opened for.
    bool wantHeal = false, wantCure = false, fromBattle = false;

    SaveCheck saveCheck = SaveCheck::NotYet;
    std::string savedLine, reloadedLine;
    bool saveReloadSame = false;
    std::string lastSaveKey;
    bool haveSave = false;

    // Route following.
    std::string routeGoal;
    std::vector<int> path;
    size_t pathPos = 0;
    Place expected;
    bool expectValid = false;  // the last step taken was the bot's, and expected is where it leads
    bool needBump = true;
    int lastFarmDir = 0;

    // Talks that changed nothing, by goal.
    std::string lastTalkGoal, lastTalkState;
    int idleTalks = 0;

    // Input points that ended a wait or hold without a retrace: a screen the bot does not know.
    bool timedPending = false;
    uint32_t lastRetrace = 0;
    int stuck = 0;
    long answersSinceRetrace = 0;  // a screen that takes keys for ever without the game going on
    std::string failPending;
    std::string lastScreenName;

    // Every command handed to the game, in order: played as one input script, they make the same run.
    std::string recording;
    std::string scriptPath;
    std::string saveFolder;  // the run's own: the data folder it plays is never written
};

Bot* gBot = nullptr;

void logLine(const std::string& text) {
    if (gBot && gBot->opt.verbose)
        std::fprintf(stderr, "[%7u] %s\n", platform::retraceCount(), text.c_str());
}

std::string stateSummary() {
    const GameStateRecord& s = GameState;
    std::ostringstream o;
    o << "map " << s.mapNumber << (s.insideBuilding ? " inside" : "") << " cell ("
      << s.playerColumn + 8 << ", " << s.playerRow + 5 << ") hp " << s.hitPoints << "/"
      << s.maxHitPoints << " gold " << s.gold << " scalps " << s.scalps << " potions "
      << s.fullPotions << "/" << s.smallPotions << "/" << s.antidotes << "/" << s.agilityPotions
      << " weapon " << s.weaponName << " +" << s.weaponBonus << " armour " << s.armourName << " +"
      << s.armourBonus << " skills " << s.attackSkill << "/" << s.defenceSkill << " items "
      << s.ringOfFireGiven << s.goldenDiademGiven << s.blackAmuletGiven << s.elfRingGiven
      << s.dragonSpearGiven << " quest " << s.questState;
    return o.str();
}

std::string figuresLine(const Bot& b) {
    std::ostringstream o;
    o << "seed=" << b.opt.seed << " retraces=" << platform::retraceCount()
      << " battles=" << b.fig.battles << " lost=" << b.fig.battlesLost
      << " ran=" << b.fig.battlesRun << " gold_earned=" << b.fig.goldEarned
      << " deaths=" << b.fig.deaths << " saves=" << b.fig.saves << " nights=" << b.fig.nights
      << " purchases=" << b.fig.purchases << " scalps_sold=" << b.fig.scalpsSold
      << " model_misses=" << b.fig.modelMisses;
    return o.str();
}

[[noreturn]] void failRun(const std::string& reason) {
    gBot->reported = true;
    std::printf("autoplay: FAILED %s: %s\n", figuresLine(*gBot).c_str(), reason.c_str());
    std::printf("autoplay: state: %s\n", stateSummary().c_str());
    std::fflush(stdout);
    std::exit(1);
}

[[noreturn]] void finishRun() {
    Bot& b = *gBot;
    b.finished = true;
    b.reported = true;
    std::printf(
        "autoplay: story ended (questState 3, title shown) %s save_reload=%s\n",
        figuresLine(b).c_str(),
        b.saveCheck == SaveCheck::Done ? (b.saveReloadSame ? "same" : "DIFFERENT") : "not-done");
    std::fflush(stdout);
    if (b.saveCheck != SaveCheck::Done || !b.saveReloadSame) {
        std::printf("autoplay: saved   %s\nautoplay: reloaded %s\n", b.savedLine.c_str(),
                    b.reloadedLine.c_str());
        std::fflush(stdout);
        std::exit(1);
    }
    std::exit(0);
}

// The replay file: the run's seed and clock, the commands as handed out, and the end the replay must
// reach (the retrace and the screen).
void writeRecording() {
    Bot& b = *gBot;
    if (b.opt.record.empty()) return;
    std::FILE* out = std::fopen(b.opt.record.c_str(), "w");
    if (!out) {
        std::fprintf(stderr, "autoplay: cannot write the recording %s\n", b.opt.record.c_str());
        return;
    }
    char hash[20];
    std::snprintf(hash, sizeof hash, "%016llx",
                  static_cast<unsigned long long>(platform::screenHash()));
    std::fprintf(out,
                 "# Gloomfen session recording of gloomfen-tool autoplay: gloomfen --replay FILE "
                 "plays it back.\n"
                 "seed %u\n#@time 2000-01-01 12:00:00\n%s#@final %u %s\n",
                 b.opt.seed, b.recording.c_str(), platform::retraceCount(), hash);
    if (std::fclose(out) != 0)
        std::fprintf(stderr, "autoplay: cannot write the recording %s\n", b.opt.record.c_str());
}

// However the run ends: the recording is written, the empty input script removed, and a game that
// ended by itself (a quit, or an exhausted input) is never a success of the bot.
void atGameExit() {
    if (!gBot) return;
    writeRecording();
    if (!gBot->scriptPath.empty()) unlink(gBot->scriptPath.c_str());
    std::error_code error;
    if (!gBot->saveFolder.empty()) std::filesystem::remove_all(gBot->saveFolder, error);
    if (!gBot->reported) {
        std::printf("autoplay: FAILED %s: the game ended before the story did\n",
                    figuresLine(*gBot).c_str());
        std::fflush(stdout);
        _exit(1);
    }
}

// With --text-log and --verbose, every line the game says stands among the screens the bot sees.
void heard(const Utterance& utterance) {
    for (const std::string& line : utterance.lines) logLine("said: " + line);
}

std::string readSaveLine() {
    std::ifstream in(gBot->saveFolder + "/save.dat", std::ios::binary);
    std::string line;
    std::getline(in, line);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// ---- what the bot wants from the world ----

bool hpBelow(int tenths) { return GameState.hitPoints * 10 < GameState.maxHitPoints * tenths; }

bool gearLacking() { return GameState.weaponBonus < 2 || GameState.armourBonus < 2; }

// The best upgrade the purse allows, or 0. Once the first pieces are bought, a night at the inn
// stays in the purse.
char gearWant(const Shop& shop, int bonus) {
    const int reserve = gearLacking() ? 0 : kInn.price;
    char best = 0;
    for (int i = 0; i < 4; ++i)
        if (shop.rows[i].bonus > bonus && GameState.gold >= shop.rows[i].price + reserve)
            best = rowKey(i);
    return best;
}
char weaponWant() { return gearWant(kWeaponShop, GameState.weaponBonus); }
char armourWant() { return gearWant(kArmourShop, GameState.armourBonus); }

char potionWant() {
    const GameStateRecord& s = GameState;
    const bool lacking = gearLacking();
    const int fullTarget = lacking ? 1 : 3, smallTarget = lacking ? 0 : 3;
    const int reserve = lacking ? 0 : kInn.price;
    // The potion shop's rows: a full potion, a small one, the antidote, the agility potion.
    auto price = [](int row) { return kPotionShop.rows[row].price; };
    if (s.agilityPotions + s.agilityActive < 1 && s.gold >= price(3)) return rowKey(3);
    if (s.fullPotions < fullTarget && s.gold >= price(0) + reserve) return rowKey(0);
    if (s.smallPotions < smallTarget && s.gold >= price(1) + reserve) return rowKey(1);
    if (s.poisoned && s.antidotes < 1 && s.gold >= price(2) + reserve) return rowKey(2);
    return 0;
}

// What a save holds that matters for going on after a defeat.
std::string saveKey() {
    const GameStateRecord& s = GameState;
    std::ostringstream o;
    o << s.mapNumber << "," << s.weaponBonus << "," << s.armourBonus << "," << s.fullPotions << ","
      << s.smallPotions << "," << s.agilityPotions << "," << s.agilityActive << "," << s.scalps
      << "," << s.ringOfFireGiven << s.goldenDiademGiven << s.blackAmuletGiven << s.elfRingGiven
      << s.dragonSpearGiven << "," << s.gold / 100 << ","
      << (s.hitPoints * 4) / (s.maxHitPoints > 0 ? s.maxHitPoints : 1);
    return o.str();
}

bool isWildGrass(const Place& p) {
    const RouteMap& m = gBot->world.maps[size_t(p.map)];
    return !m.interior && m.mapNumber >= 11 && m.mapNumber <= 17 && m.tile(p.c, p.r) == 2;
}

Goal talk(const std::string& name, int mapNumber, bool interior, int code) {
    Goal g;
    g.kind = GoalKind::Talk;
    g.name = name;
    g.map = gBot->world.indexOf(mapNumber, interior);
    g.code = code;
    return g;
}

Goal chooseGoal() {
    Bot& b = *gBot;
    const GameStateRecord& s = GameState;
    const bool heartland = s.mapNumber >= 1 && s.mapNumber <= 10;
    Goal g;

    if (s.insideBuilding == 1 &&
        (saveKey() != b.lastSaveKey || b.saveCheck == SaveCheck::Resaving ||
         (b.saveCheck == SaveCheck::NotYet && s.ringOfFireGiven))) {
        g.kind = GoalKind::Save;
        return g;
    }
    if ((hpBelow(6) && s.fullPotions + s.smallPotions > 0) ||
        (s.agilityPotions > 0 && !s.agilityActive)) {
        g.kind = GoalKind::Drink;
        return g;
    }
    if (heartland) {
        if (s.elfRingGiven && s.scalps > 0) return talk("sell the scalps", 8, false, 89);
        // A night at the inn when wounded, and before the last journey north in any case.
        if ((hpBelow(8) || (s.dragonSpearGiven && s.hitPoints < s.maxHitPoints)) &&
            s.gold >= kInn.price)
            return talk("rest at the inn", 8, true, 30);
        if (weaponWant()) return talk("buy a weapon", 2, true, 30);
        if (armourWant()) return talk("buy armour", 4, true, 30);
        if (potionWant()) return talk("buy potions", 1, true, 30);
    }
    if (hpBelow(5) && s.fullPotions + s.smallPotions == 0 && s.gold >= kInn.price) {
        g = talk("rest at the inn", 8, true, 30);
        g.avoidWild = true;
        return g;
    }
    if (!s.ringOfFireGiven) return talk("the Ring of Fire", 6, true, 94);
    if (!s.goldenDiademGiven) return talk("the Golden Diadem", 13, false, 95);
    if (!s.blackAmuletGiven) return talk("the Black Amulet", 14, false, 96);
    if (!s.elfRingGiven) {
        if (s.scalps >= 5) return talk("the Elf Ring", 10, false, 97);
        g.kind = GoalKind::Farm;
        g.name = "farm scalps";
        return g;
    }
    if (!s.dragonSpearGiven) return talk("the Dragon Spear", 9, true, 98);
    return talk("the dragon", 18, true, 99);
}

// ---- the map view: walking and talking ----

Place currentPlace() {
    const Bot& b = *gBot;
    Place p;
    p.c = GameState.playerColumn + 8;
    p.r = GameState.playerRow + 5;
    p.inside = GameState.insideBuilding == 1;
    const int first = b.world.indexOf(GameState.mapNumber, p.inside);
    const int second = b.world.indexOf(GameState.mapNumber, !p.inside);
    for (int index : {first, second}) {
        if (index < 0) continue;
        const RouteMap& m = b.world.maps[size_t(index)];
        if (m.rows != MapGrid.rows || m.columns != MapGrid.columns) continue;
        bool same = true;
        for (int r = 1; r <= m.rows && same; ++r)
            for (int c = 1; c <= m.columns && same; ++c)
                same = MapGrid.at(c, r).tile == m.tile(c, r);
        if (same) {
            p.map = index;
            return p;
        }
    }
    return p;
}

std::string hold(int direction) { return std::string("hold ") + directionName(direction) + " 1\n"; }

std::string placeText(const Place& p) {
    if (p.map < 0) return "an unknown map";
    return gBot->world.maps[size_t(p.map)].file + " cell (" + std::to_string(p.c) + ", " +
           std::to_string(p.r) + ")";
}

std::string walkTo(const Place& here, const std::string& goalName,
                   const std::function<bool(const Place&)>& goal, bool avoidWild) {
    Bot& b = *gBot;
    if (b.routeGoal != goalName || b.pathPos >= b.path.size() || here != b.expected) {
        auto cost = [avoidWild](const Place& to) { return avoidWild && isWildGrass(to) ? 8 : 1; };
        if (!b.world.route(here, goal, cost, b.path))
            failRun("no way from " + placeText(here) + " to " + goalName);
        if (b.routeGoal != goalName)
            logLine("goal: " + goalName + " (" + std::to_string(b.path.size()) + " steps)");
        b.routeGoal = goalName;
        b.pathPos = 0;
        if (b.path.empty()) return "wait 1\n";
    }
    const int dir = b.path[b.pathPos++];
    b.expected = b.world.step(here, dir);
    b.expectValid = true;
    b.needBump = true;
    return hold(dir);
}

std::string onMap() {
    Bot& b = *gBot;
    if (b.resync) {
        b.resync = false;
        b.lastGold = GameState.gold;
        b.lastScalps = GameState.scalps;
        if (b.loadChosen) b.lastSaveKey = saveKey();
        b.loadChosen = false;
    }
    // A battle redraws the view when the inventory closes: the battle goes on until its end is seen.
    if (b.inBattle && !b.battleOver) return "wait 1\n";
    b.inBattle = false;
    if (PlayerWalk.slideX != 0 || PlayerWalk.slideY != 0) return "wait 1\n";
    if (b.menuIntent != MenuIntent::None) return "key Escape\n";

    const Place here = currentPlace();
    if (here.map < 0)
        failRun("the loaded map is none of the world's maps (map number " +
                std::to_string(GameState.mapNumber) + ")");
    // The step just taken must have ended where the game's step and exit rules, as the routes
    // read them, say; a miss means the two disagree about a cell, a door or an edge.
    if (b.expectValid && here != b.expected) {
        ++b.fig.modelMisses;
        logLine("step ended at " + placeText(here) + ", not at " + placeText(b.expected));
    }
    b.expectValid = false;
    const Goal g = chooseGoal();
    switch (g.kind) {
        case GoalKind::Save:
            b.menuIntent = MenuIntent::Save;
            logLine("saving: " + stateSummary());
            return "key Escape\n";
        case GoalKind::Drink:
            b.menuIntent = MenuIntent::Drink;
            b.wantHeal = hpBelow(6);
            b.wantCure = false;
            b.fromBattle = false;
            return "key Escape\n";
        case GoalKind::Farm: {
            if (isWildGrass(here)) {
                // Pace to and fro on the wild grass: every step onto it may meet a battle.
                const int back = b.lastFarmDir == 1   ? 2
                                 : b.lastFarmDir == 2 ? 1
                                 : b.lastFarmDir == 3 ? 4
                                                      : 3;
                for (int dir : {back, 1, 3, 2, 4}) {
                    const Place q = b.world.step(here, dir);
                    if (q.map == here.map && q != here && isWildGrass(q)) {
                        b.lastFarmDir = dir;
                        b.routeGoal.clear();
                        b.expected = q;
                        b.expectValid = true;
                        return hold(dir);
                    }
                }
            }
            return walkTo(
                here, g.name,
                [](const Place& p) {
                    if (!isWildGrass(p)) return false;
                    const RouteMap& m = gBot->world.maps[size_t(p.map)];
                    return m.mapNumber >= 12;
                },
                false);
        }
        case GoalKind::Talk: {
            if (g.map < 0) failRun("the world has no map for " + g.name);
            const int dir = here.map == g.map ? facingCode(b.world, here, g.code) : 0;
            if (dir == 0) {
                const int map = g.map, code = g.code;
                return walkTo(
                    here, g.name,
                    [map, code](const Place& p) {
                        return p.map == map && facingCode(gBot->world, p, code) != 0;
                    },
                    g.avoidWild);
            }
            if (b.needBump || PlayerWalk.frontTile != g.code ||
                PlayerWalk.facing != Direction(dir)) {
                b.needBump = false;
                return hold(dir);  // a step attempt against the person turns the player to face it
            }
            // Talking to the same one again and again while nothing changes is a fault to name.
            const std::string state = stateSummary();
            if (b.lastTalkGoal == g.name && b.lastTalkState == state) {
                if (++b.idleTalks > 3)
                    failRun("talking to code " + std::to_string(g.code) + " for " + g.name +
                            " at " + placeText(here) + " changes nothing");
            } else {
                b.idleTalks = 0;
            }
            b.lastTalkGoal = g.name;
            b.lastTalkState = state;
            b.needBump = true;
            logLine("talk: " + g.name + " at " + placeText(here));
            return "key Space\n";
        }
        case GoalKind::None: break;
    }
    return "wait 1\n";
}

// ---- the other screens ----

int weakestEnemy() {
    int best = 0;
    for (int i = 1; i <= 3 && i <= enemyCount; ++i)
        if (enemies[i].hitPoints >= 1 &&
            (best == 0 || enemies[i].hitPoints < enemies[best].hitPoints))
            best = i;
    return best;
}

// The most the living enemies can take off in one turn, through the player's least guard.
int worstBlows() {
    int total = 0;
    for (int i = 1; i <= 3 && i <= enemyCount; ++i)
        if (enemies[i].hitPoints >= 1)
            total += std::max(0, enemies[i].attack - 1 - GameState.defenceSkill);
    return total;
}

std::string onBattle(Screen screen) {
    Bot& b = *gBot;
    if (!b.inBattle || b.battleOver) {
        b.inBattle = true;
        b.battleOver = false;
        ++b.fig.battles;
        std::string names;
        for (int i = 1; i <= enemyCount && i <= 3; ++i)
            names += (i > 1 ? ", " : "") + enemies[i].name + " (" +
                     std::to_string(enemies[i].hitPoints) + " hp, attack " +
                     std::to_string(enemies[i].attack) + ")";
        logLine("battle " + std::to_string(b.fig.battles) + " at hp " +
                std::to_string(GameState.hitPoints) + ": " + names);
    }
    const GameStateRecord& s = GameState;
    if (screen == Screen::BattleMessage) {
        if (textShown(gameText(Text::battleRanAway), 14, 95, 140)) {
            ++b.fig.battlesRun;
            b.battleOver = true;
        }
        if (textShown(gameText(Text::battleWon), 2, 95, 140)) b.battleOver = true;
        return "key Enter\n";
    }
    if (screen == Screen::BattleTarget) {
        const int target = weakestEnemy();
        if (target == 0) return "key Enter\n";
        return "key " + std::to_string(target) + "\n";
    }
    // The command: heal when the next round could be the last, run when nothing heals.
    const int danger = worstBlows() + (s.poisoned ? 10 : 0) + 2;
    if (s.hitPoints <= danger) {
        if (s.fullPotions + s.smallPotions > 0) {
            b.wantHeal = true;
            b.wantCure = s.poisoned && s.antidotes > 0;
            b.fromBattle = true;
            return "key c\n";
        }
        if (s.agilityActive) return "key b\n";
    }
    if (s.poisoned && s.antidotes > 0) {
        b.wantHeal = false;
        b.wantCure = true;
        b.fromBattle = true;
        return "key c\n";
    }
    return "key a\n";
}

std::string onInventory() {
    Bot& b = *gBot;
    const GameStateRecord& s = GameState;
    if (b.menuIntent == MenuIntent::Drink) b.menuIntent = MenuIntent::None;
    if (b.wantCure && s.poisoned && s.antidotes > 0) {
        b.wantCure = false;
        return "key c\n";
    }
    if (b.wantHeal && s.fullPotions + s.smallPotions > 0) {
        const int missing = s.maxHitPoints - s.hitPoints;
        const bool small = s.smallPotions > 0 && (s.fullPotions == 0 || missing <= 15);
        // From a battle one potion a turn start, so the danger is weighed again; outside, drink up
        // to six tenths.
        if (b.fromBattle || !hpBelow(6) || s.fullPotions + s.smallPotions == 1) b.wantHeal = false;
        if (!b.fromBattle && hpBelow(6)) b.wantHeal = true;
        if (!b.fromBattle && small && s.smallPotions == 1 && s.fullPotions == 0) b.wantHeal = false;
        return small ? "key b\n" : "key a\n";
    }
    b.wantHeal = false;
    if (s.agilityPotions > 0 && !s.agilityActive) return "key d\n";
    return "key Escape\n";
}

std::string onMenu(int selection) {
    Bot& b = *gBot;
    int target = 0;
    switch (b.menuIntent) {
        case MenuIntent::Save: target = 3; break;
        case MenuIntent::Drink: target = 1; break;
        case MenuIntent::Quit: target = 4; break;
        case MenuIntent::None: return "key Escape\n";
    }
    if (selection != target) return "key Down\n";
    return "key Enter\n";
}

std::string onMenuMessage() {
    Bot& b = *gBot;
    if (textShown(gameText(Text::saveDone), 15, 130, 60) && b.menuIntent == MenuIntent::Save) {
        b.menuIntent = MenuIntent::None;
        ++b.fig.saves;
        b.haveSave = true;
        b.lastSaveKey = saveKey();
        const std::string line = readSaveLine();
        if (b.saveCheck == SaveCheck::NotYet && GameState.ringOfFireGiven) {
            // Quit to the title and load this save, then save again: the two lines must agree.
            b.savedLine = line;
            b.saveCheck = SaveCheck::Quitting;
            b.menuIntent = MenuIntent::Quit;
            logLine("save check: saved " + line);
        } else if (b.saveCheck == SaveCheck::Resaving) {
            b.reloadedLine = line;
            b.saveReloadSame = line == b.savedLine;
            b.saveCheck = SaveCheck::Done;
            logLine(std::string("save check: reloaded and saved again, ") +
                    (b.saveReloadSame ? "same" : "DIFFERENT"));
            if (!b.saveReloadSame)
                failRun("a loaded save saved again differs: saved " + b.savedLine + ", then " +
                        line);
        }
    } else if (textShown(gameText(Text::saveOutside), 15, 56, 60)) {
        b.menuIntent = MenuIntent::None;
    }
    return "key Enter\n";
}

std::string onTitle(int selection) {
    Bot& b = *gBot;
    int target = 1;
    if (b.newGameChosen) {
        if (GameState.questState == 3) finishRun();
        if (b.saveCheck == SaveCheck::Loading || b.haveSave) target = 2;
    }
    if (selection != target) return "key Down\n";
    if (target == 1) {
        b.newGameChosen = true;
        logLine("title: New Game");
    } else {
        logLine("title: Load Game");
        b.loadChosen = true;
        if (b.saveCheck == SaveCheck::Loading) b.saveCheck = SaveCheck::Resaving;
    }
    b.resync = true;
    b.expectValid = false;
    b.menuIntent = MenuIntent::None;
    b.routeGoal.clear();
    return "key Enter\n";
}

std::string decide() {
    Bot& b = *gBot;
    if (!b.failPending.empty()) failRun(b.failPending);
    if (long(platform::retraceCount()) > b.opt.maxRetraces)
        failRun("the story did not end within " + std::to_string(b.opt.maxRetraces) + " retraces");

    // Gold earned counts every rise of the purse, except the jumps of a loaded game; scalps gone
    // for ten gold each were sold.
    if (!b.resync) {
        const int rise = GameState.gold - b.lastGold;
        if (rise > 0) b.fig.goldEarned += rise;
        const int drop = b.lastScalps - GameState.scalps;
        if (drop > 0 && rise == drop * 10) b.fig.scalpsSold += drop;
        b.lastGold = GameState.gold;
        b.lastScalps = GameState.scalps;
    }

    const Seen seen = recogniseScreen();
    const std::string name = screenName(seen.screen);
    if (name != b.lastScreenName) {
        if (seen.screen != Screen::Map) logLine("screen: " + name);
        b.lastScreenName = name;
    }

    // A wait or hold ended without a retrace: the game waits for a key on a screen not recognised.
    const uint32_t now = platform::retraceCount();
    if (b.timedPending && now == b.lastRetrace && seen.screen == Screen::Map) {
        ++b.stuck;
        if (b.stuck > 40) {
            b.failPending = "the game waits for a key on a screen the bot does not know";
            return "shot autoplay-unknown-screen.png\nwait 1\n";
        }
        return b.stuck % 2 ? "key Enter\n" : "key Escape\n";
    }
    if (seen.screen != Screen::Map || now != b.lastRetrace) b.stuck = 0;
    b.answersSinceRetrace = now == b.lastRetrace ? b.answersSinceRetrace + 1 : 0;
    if (b.answersSinceRetrace > 20000)
        failRun(std::string("the ") + name +
                " screen took 20000 answers without the game going on");

    switch (seen.screen) {
        case Screen::Map:
            if (!b.newGameChosen) return "key Enter\n";  // the loading screen's key wait
            return onMap();
        case Screen::Title: return onTitle(seen.selection);
        case Screen::NameEntry: return "type Aldric\nkey Enter\n";
        case Screen::HelpQuestion: return "key n\n";
        case Screen::Script: return "key Enter\n";
        case Screen::BattleCommand:
        case Screen::BattleTarget:
        case Screen::BattleMessage: return onBattle(seen.screen);
        case Screen::Inventory: return onInventory();
        case Screen::Menu: return onMenu(seen.selection);
        case Screen::MenuMessage: return onMenuMessage();
        case Screen::QuitQuestion:
            if (b.menuIntent == MenuIntent::Quit) {
                b.menuIntent = MenuIntent::None;
                if (b.saveCheck == SaveCheck::Quitting) b.saveCheck = SaveCheck::Loading;
                return "key y\n";
            }
            return "key n\n";
        case Screen::Shop: {
            char want = 0;
            switch (GameState.mapNumber) {
                case 1: want = potionWant(); break;
                case 2: want = weaponWant(); break;
                case 4: want = armourWant(); break;
                default: break;
            }
            if (want)
                logLine(std::string("shop on map ") + std::to_string(GameState.mapNumber) +
                        ": buy " + want);
            return want ? std::string("key ") + want + "\n" : "key e\n";
        }
        case Screen::ShopMessage:
            if (anyInk(43, 92, 255, 100) && !textShown(gameText(Text::shopTooPoor), 15, 43, 92))
                ++b.fig.purchases;
            return "key Enter\n";
        case Screen::Inn: return GameState.gold >= kInn.price ? "key y\n" : "key n\n";
        case Screen::InnMessage:
            if (textShown(gameText(Text::innSlept), 15, 43, 90)) ++b.fig.nights;
            return "key Enter\n";
        case Screen::Defeat:
            ++b.fig.deaths;
            if (b.inBattle && !b.battleOver) ++b.fig.battlesLost;
            b.inBattle = false;
            logLine("defeated: " + stateSummary());
            if (b.fig.deaths > b.opt.maxDeaths)
                failRun("defeated " + std::to_string(b.fig.deaths) +
                        " times; the last battle was against " + enemies[1].name +
                        (enemyCount > 1 ? ", " + enemies[2].name : "") +
                        (enemyCount > 2 ? ", " + enemies[3].name : ""));
            return "key Enter\n";
    }
    return "wait 1\n";
}

bool liveInput(std::string& script, bool atRetrace) {
    Bot& b = *gBot;
    // Held keys are taken at each retrace: what the bot holds changes only at key polls, where the
    // game has read no held key since the last retrace, so a recording of the run replays it.
    script = atRetrace ? "wait 1\n" : decide();
    // Shots are for the one who watches this run, not for its replay.
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("shot ", 0) != 0) b.recording += line + "\n";
    if (b.opt.shotAt >= 0 && long(platform::retraceCount()) >= b.opt.shotAt) {
        script = "shot " + b.opt.shotFile + "\n" + script;
        b.opt.shotAt = -1;
    }
    b.timedPending = script.rfind("wait", 0) == 0 || script.rfind("hold", 0) == 0 ||
                     script.find("\nwait") != std::string::npos;
    b.lastRetrace = platform::retraceCount();
    return true;
}

bool parseArgs(int argc, char** argv, AutoplayOptions& o) {
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        auto number = [&](long& out) {
            if (i + 1 >= argc) return false;
            char* end = nullptr;
            out = std::strtol(argv[++i], &end, 10);
            return end && *end == '\0' && out >= 0;
        };
        long v = 0;
        if (a == "--seed") {
            if (!number(v)) return false;
            o.seed = uint32_t(v);
        } else if (a == "--max-retraces") {
            if (!number(v) || v == 0) return false;
            o.maxRetraces = v;
        } else if (a == "--max-deaths") {
            if (!number(v)) return false;
            o.maxDeaths = v;
        } else if (a == "--record") {
            if (i + 1 >= argc) return false;
            o.record = argv[++i];
        } else if (a == "--shot-at") {
            if (!number(v) || i + 1 >= argc) return false;
            o.shotAt = v;
            o.shotFile = argv[++i];
        } else if (a == "--text-log") {
            if (i + 1 >= argc) return false;
            o.textLog = argv[++i];
        } else if (a == "--lang") {
            if (i + 1 >= argc) return false;
            o.language = argv[++i];
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (!a.empty() && a[0] != '-' && o.dataDir.empty()) {
            o.dataDir = a;
        } else {
            return false;
        }
    }
    return !o.dataDir.empty();
}

}  // namespace

int cmdAutoplay(int argc, char** argv) {
    static Bot bot;
    if (argc >= 1 && (!std::strcmp(argv[0], "--help") || !std::strcmp(argv[0], "-h"))) {
        std::puts(
            "usage: gloomfen-tool autoplay DATA [--seed N] [--record FILE] [--max-retraces N] "
            "[--max-deaths N] [--shot-at N FILE.png] [--text-log FILE] [--lang CODE]\n"
            "       [--verbose]\n"
            "plays a new game headless to the end of the story and prints the run's figures;\n"
            "--record writes a replay file for gloomfen --replay, --shot-at the screen at retrace "
            "N,\n"
            "--text-log the words of every screen with their retraces (as gloomfen --text-log),\n"
            "--lang the language pack the game plays in (as gloomfen --lang),\n"
            "--verbose every goal, battle and screen on stderr; exit 0 when the story ended");
        return 0;
    }
    if (!parseArgs(argc, argv, bot.opt)) {
        std::fputs(
            "usage: gloomfen-tool autoplay DATA [--seed N] [--record FILE] [--max-retraces N] "
            "[--max-deaths N] [--shot-at N FILE.png] [--text-log FILE] [--lang CODE]\n"
            "       [--verbose]\n",
            stderr);
        return 2;
    }
    char* full = realpath(bot.opt.dataDir.c_str(), nullptr);
    if (!full) {
        std::fprintf(stderr, "autoplay: data folder %s not found\n", bot.opt.dataDir.c_str());
        return 2;
    }
    bot.opt.dataDir = full;
    std::free(full);
    std::string error;
    if (!bot.world.load(bot.opt.dataDir, error)) {
        std::fprintf(stderr, "autoplay: %s\n", error.c_str());
        return 2;
    }

    // The game's own input script holds nothing: every key comes live. Its saves go to a folder of
    // the run's own, removed at the end.
    std::error_code noTemporary;
    std::string temporary = std::filesystem::temp_directory_path(noTemporary).string();
    if (temporary.empty()) temporary = "/tmp";
    std::string scriptPath = temporary + "/gloomfen-autoplay-XXXXXX";
    std::string saveFolder = temporary + "/gloomfen-autoplay-saves-XXXXXX";
    if (!mkdtemp(saveFolder.data())) {
        std::fprintf(stderr, "autoplay: cannot make a temporary save folder\n");
        return 2;
    }
    bot.saveFolder = saveFolder;
    const int fd = mkstemp(scriptPath.data());
    if (fd < 0) {
        std::fprintf(stderr, "autoplay: cannot make a temporary input script\n");
        rmdir(saveFolder.c_str());
        return 2;
    }
    const char text[] = "# every key of this run comes from the autoplayer\n";
    if (write(fd, text, sizeof text - 1) < 0) {
        close(fd);
        unlink(scriptPath.c_str());
        rmdir(saveFolder.c_str());
        return 2;
    }
    close(fd);
    bot.scriptPath = scriptPath;
    if (!bot.opt.record.empty() && bot.opt.record[0] != '/') {
        char here[4096];
        if (getcwd(here, sizeof here)) bot.opt.record = std::string(here) + "/" + bot.opt.record;
    }

    gBot = &bot;
    std::atexit(atGameExit);
    platform::setLiveInput(liveInput);
    std::vector<std::string> args = {
        "gloomfen",      "--headless", "--input",  scriptPath, "--data",
        bot.opt.dataDir, "--save-dir", saveFolder, "--seed",   std::to_string(bot.opt.seed)};
    if (!bot.opt.language.empty()) {
        args.push_back("--lang");
        args.push_back(bot.opt.language);
    }
    if (!bot.opt.textLog.empty()) {
        addTextListener(heard);
        args.push_back("--text-log");
        args.push_back(bot.opt.textLog);
    }
    std::vector<char*> gameArgv;
    for (std::string& a : args) gameArgv.push_back(a.data());
    gameArgv.push_back(nullptr);
    const int rc = gameMain(int(args.size()), gameArgv.data());
    bot.reported = true;
    std::printf("autoplay: FAILED the game did not start (exit %d)\n", rc);
    return 1;
}
