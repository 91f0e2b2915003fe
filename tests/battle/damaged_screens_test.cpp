// tests/battle/damaged_screens_test.cpp - single screens under damage on the headless host: saving when
// the disk fails at each step, and battles against a damaged roster.
#include <gtest/gtest.h>

#include <string>

#include "battle/battle.h"
#include "battle/roster.h"
#include "character/saveload.h"
#include "core/random.h"
#include "game_run.h"
#include "headless_run.h"
#include "platform/files.h"
#include "scratch_files.h"
#include "screen/font.h"

namespace support {
namespace {

WriteStep gFailAt = WriteStep::none;
void insideAndFailing() {
    GameState.insideBuilding = 1;
    GameState.gold = 777;
    fileFaults.failAt = gFailAt;
}

// The messages are looked for in the game's font, loaded here as the game loads it.
class SaveUnderFault : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const fs::path here = fs::current_path();
        fs::current_path(GLOOMFEN_SOURCE_DIR "/data");
        FontLoad();
        fs::current_path(here);
    }
};

TEST_F(SaveUnderFault, ThePlayerIsToldAndTheEarlierSaveStaysAtEveryStep) {
    const std::string earlier =
        "\"Earlier\",2,10,11,50,100,3,0,0,0,0,0,0,\"Dagger\",1,\"Cloth\",1,0,0,0,0,0,0,0,0,0,0,0,0,"
        "0\r\n";
    const struct {
        WriteStep step;
        const char* what;
    } steps[] = {{WriteStep::create, "create"},
                 {WriteStep::write, "write"},
                 {WriteStep::flush, "flush"},
                 {WriteStep::rename, "rename"},
                 {WriteStep::none, "no fault"}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        ScratchFolder folder("reliability");
        writeFile(folder.file("save.dat"), earlier);
        gFailAt = s.step;
        RunResult run;
        // No key for the message's wait: the run ends there, with the message on the screen.
        ASSERT_TRUE(runHeadless("", insideAndFailing, saveGame, run, folder.path()));
        const std::string now = readFile(folder.file("save.dat"));
        if (s.step == WriteStep::none) {
            EXPECT_TRUE(shows(run, "Game Saved!", 15, 130, 60));
            EXPECT_FALSE(shows(run, "Save failed!", 12, 130, 60));
            EXPECT_NE(now.find("777"), std::string::npos)
                << "the new save replaced the earlier one: " << now;
        } else {
            EXPECT_TRUE(shows(run, "Save failed!", 12, 130, 60)) << "the player is told";
            EXPECT_FALSE(shows(run, "Game Saved!", 15, 130, 60)) << "no false claim of a save";
            EXPECT_EQ(now, earlier) << "the earlier save is byte for byte the same";
        }
        EXPECT_FALSE(fs::exists(folder.file("save.dat.new"))) << "no half-written file is left";
    }
}

// A fixed roll for every u: 0.99 gives three enemies of the last record; 0 gives one of the first.
double gRoll = 0.99;
double fixedRoll() { return gRoll; }
void scriptedRolls() { overrideRandomSource(fixedRoll); }
void encounter() {
    rollEncounter();
    runBattle();
}

TEST(DamagedRoster, BattlesAgainstADamagedRosterEndWithoutFault) {
    std::string extreme;
    for (int n = 0; n < 28; ++n)
        extreme += n % 2 ? "Huge,2147483647,2147483647,2147483647,1,2147483647\r\n"
                         : "Low,-2147483648,-2147483648,-2147483648,-2147483648,-2147483648\r\n";
    const struct {
        const char* what;
        bool present;
        std::string roster;
    } cases[] = {
        {"missing", false, ""},
        {"empty", true, ""},
        {"cut inside the first record", true, "Bog Rat,4,4"},
        {"garbage", true, std::string("\xff\x00\x01,\"\"\"\r\r,,,,,,\n-", 17)},
        {"extreme numbers", true, extreme},
        {"a name past the item limit", true, std::string(5000, 'R') + ",5,5,5,0,5\r\n"},
    };
    // Fight, pick the first enemy, and the key waits after: enough for a long battle, then run.
    std::string keys;
    for (int i = 0; i < 60; ++i) keys += "key a\nkey 1\nkey Enter\n";
    for (int i = 0; i < 10; ++i) keys += "key b\nkey Enter\n";
    for (double roll : {0.99, 0.0, 0.5}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", every roll " + std::to_string(roll));
            ScratchFolder folder("reliability");
            if (c.present) writeFile(folder.file("enemy.dat"), c.roster);
            gRoll = roll;
            RunResult run;
            ASSERT_TRUE(runHeadless(keys, scriptedRolls, encounter, run, folder.path()))
                << "the battle ended the program";
            EXPECT_LE(run.state.hitPoints, run.state.maxHitPoints) << "no blow heals";
            if (!c.present) {
                // Every slot is empty, so the battle is won at once and counts its scalps.
                EXPECT_TRUE(run.returned);
                EXPECT_EQ(run.state.scalps, roll > 0.9 ? 3 : roll > 0.4 ? 2 : 1);
            }
        }
    }
}

}  // namespace
}  // namespace support
