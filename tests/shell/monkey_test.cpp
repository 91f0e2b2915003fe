// tests/shell/monkey_test.cpp - the game headless under random keys, from the title through new
// games, walks, battles, shops, menus, saves and loads: it never crashes or hangs, and the save it
// leaves is always whole.
//
// GLOOMFEN_MONKEY_SEEDS (how many seeds, default 3) and GLOOMFEN_MONKEY_RETRACES (retraces per seed,
// default 40000) make the run longer; GLOOMFEN_MONKEY_KEEP names a folder to keep each run's keys in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "character/saveload.h"
#include "game_run.h"
#include "scratch_files.h"

namespace support {
namespace {

long fromEnvironment(const char* name, long fallback) {
    const char* value = std::getenv(name);
    if (!value || !*value) return fallback;
    const long n = std::strtol(value, nullptr, 10);
    return n > 0 ? n : fallback;
}

// Random keys for one run, from the loading screen on.
//
// The monkey may do anything a player does except end the program: no "Q", and the title's Quit
// (reached by Up from New Game, or by three Downs) is never chosen, because typed arrows come only as
// at most two Downs followed at once by Enter. The title starts on New Game whenever it is drawn.
std::string monkeyScript(std::mt19937& rng, long retraces, bool loadFirst) {
    static const char* const kHeld[] = {"Up",      "Down",       "Left",     "Right",
                                        "Up+Left", "Down+Right", "Up+Right", "Down+Left"};
    static const char* const kKeys[] = {"Enter", "Enter", "Enter", "Escape",    "Space", "Space",
                                        "a",     "a",     "1",     "2",         "3",     "b",
                                        "c",     "y",     "n",     "Y",         "N",     "h",
                                        "m",     "x",     "q",     "Backspace", "Tab",   "z"};
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    std::string s = loadFirst ? "key Enter\nkey Down\nkey Enter\n" : "key Enter\n";
    long timed = 0;
    // Walks keep a heading for a while, so the player gets somewhere: from the dragon's hall at
    // first down, out onto the encounter grass.
    int heading = loadFirst ? 1 : pick(8);
    while (timed < retraces) {
        const int move = pick(100);
        if (move < 55) {
            if (pick(4) == 0) heading = pick(8);
            const long n = 5 + pick(240);
            s += std::string("hold ") + kHeld[pick(3) ? heading : pick(8)] + " " +
                 std::to_string(n) + "\n";
            timed += n;
        } else if (move < 80) {
            for (int i = 1 + pick(5); i > 0; --i)
                s += std::string("key ") + kKeys[pick(sizeof kKeys / sizeof *kKeys)] + "\n";
        } else if (move < 90) {
            // A menu: the game menu from the world, or a choice in whatever is open.
            if (pick(2)) s += "key Escape\n";
            for (int i = pick(3); i > 0; --i) s += "key Down\n";
            s += "key Enter\n";
            // Mostly back out again (a sub-screen, then the menu), so the walks go on.
            if (pick(3)) s += "key Escape\nkey Escape\n";
        } else if (move < 94) {
            static const char kInitials[] =
                "ABCDEFGHIJKLMNOPRSTUVWXYZ";  // no Q: in the world it quits
            s += "type " + std::string(1, kInitials[pick(sizeof kInitials - 1)]) +
                 "ill\nkey Enter\n";  // a name, if asked
        } else {
            const long n = 1 + pick(40);
            s += "wait " + std::to_string(n) + "\n";
            timed += n;
        }
    }
    return s;
}

// The areas with an interior: the only ones a save can name.
const std::set<int32_t> kInteriorAreas = {1, 2, 3, 4, 6, 7, 8, 9, 18};

void expectSoundSave(const fs::path& data) {
    EXPECT_FALSE(fs::exists(data / "save.dat.new")) << "a half-written save was left";
    if (!fs::exists(data / "save.dat")) return;
    const std::string bytes = readFile(data / "save.dat");
    GameStateRecord saved;
    ASSERT_TRUE(readSaveFile((data / "save.dat").string(), saved));
    EXPECT_EQ(saveLine(saved), bytes) << "the save is one whole line of 30 items";
    EXPECT_EQ(kInteriorAreas.count(saved.mapNumber), 1u) << "saved in area " << saved.mapNumber;
    EXPECT_GT(saved.maxHitPoints, 0);
    EXPECT_LE(saved.hitPoints, saved.maxHitPoints);
    for (int32_t count : {saved.fullPotions, saved.smallPotions, saved.antidotes,
                          saved.agilityPotions, saved.scalps})
        EXPECT_GE(count, 0);
}

class Monkey : public ::testing::TestWithParam<int> {};

TEST_P(Monkey, RandomKeysNeverCrashHangOrDamageTheSave) {
    const long target = fromEnvironment("GLOOMFEN_MONKEY_RETRACES", 40000);
    const long perRun = std::min(target, 25000L);
    std::mt19937 rng(unsigned(GetParam()) * 7919u + 13u);
    ScratchFolder folder("reliability");
    const fs::path data = folder.file("data");
    copyGameData(data);
    // Odd seeds start with a game saved in the dragon's hall, a step from the encounter grass of
    // area 18, and begin every run with Load Game.
    if (GetParam() % 2)
        writeFile(data / "save.dat",
                  "\"Monkey\",18,17,3,100,100,450,3,3,3,3,0,0,\"Dagger\",1,\"Cloth\",1,0,0,0,0,0,0,"
                  "0,0,0,0,0,0,0\r\n");
    // Runs of random keys one after the other on the same data folder, so later runs load earlier
    // saves, until the seed has played its retraces.
    long played = 0, runs = 0, saves = 0;
    while (played < target && runs < 40) {
        const std::string script = monkeyScript(rng, perRun * 3, GetParam() % 2 == 1);
        const std::string saveBefore =
            fs::exists(data / "save.dat") ? readFile(data / "save.dat") : "";
        const GameRun run = runGame(data, script, uint32_t(GetParam() * 100 + runs), 600);
        ++runs;
        if (const char* keep =
                std::getenv("GLOOMFEN_MONKEY_KEEP"))  // a folder to keep every run's keys in
            writeFile(fs::path(keep) / ("keys-" + std::to_string(GetParam()) + "-" +
                                        std::to_string(runs) + ".txt"),
                      script);
        if (!run.clean() || !run.exhausted()) {
            // The keys that did it, to replay with --headless --input and this run's seed.
            const fs::path keep =
                fs::temp_directory_path() / ("gloomfen-monkey-" + std::to_string(GetParam()) + "-" +
                                             std::to_string(runs) + ".txt");
            writeFile(keep, script);
            ADD_FAILURE() << "run " << runs << " (keys in " << keep << ", seed "
                          << GetParam() * 100 + runs - 1
                          << (run.clean() ? ") ended before its keys: " : "): ") << run.describe();
            return;
        }
        played += run.exhaustedAt;
        if (fs::exists(data / "save.dat") && readFile(data / "save.dat") != saveBefore) ++saves;
        expectSoundSave(data);
        if (HasFailure()) return;
    }
    EXPECT_GE(played, target) << "the keys ran out in " << runs << " runs";
    RecordProperty("retraces", std::to_string(played));
    RecordProperty("runs", std::to_string(runs));
    GameStateRecord last;
    if (readSaveFile((data / "save.dat").string(), last))
        std::printf(
            "seed %d: %ld retraces in %ld runs, %ld runs changed the save; last save: area %d, %d "
            "gold, %d scalps, %d/%d hp\n",
            GetParam(), played, runs, saves, last.mapNumber, last.gold, last.scalps, last.hitPoints,
            last.maxHitPoints);
    else
        std::printf("seed %d: %ld retraces in %ld runs, no save made\n", GetParam(), played, runs);
}

std::vector<int> seeds() {
    std::vector<int> s;
    for (long i = 1; i <= fromEnvironment("GLOOMFEN_MONKEY_SEEDS", 3); ++i) s.push_back(int(i));
    return s;
}
INSTANTIATE_TEST_SUITE_P(Seeds, Monkey, ::testing::ValuesIn(seeds()));

}  // namespace
}  // namespace support
