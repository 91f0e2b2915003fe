// tests/character/save_test.cpp - the save line, reading it back, and saving that keeps the old save.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "core/gamestate.h"
#include "character/saveload.h"
#include "scratch_files.h"

namespace {

using support::readFile;

// Each test runs in a fresh folder of its own, as the game runs in its data folder.
class SaveFolder : public ::testing::Test {
protected:
    void SetUp() override {
        dir = support::makeScratchFolder("save");
        ASSERT_FALSE(dir.empty());
        ASSERT_EQ(chdir(dir.c_str()), 0);
        failSaveAt = saveStepNone;
    }
    void TearDown() override {
        failSaveAt = saveStepNone;
        chmod(dir.c_str(), 0755);
        ASSERT_EQ(chdir("/"), 0);
        support::removeFolder(dir);
    }
    std::string dir;
};

GameStateRecord newGame(const std::string& name) {
    newGameDefaults();
    GameState.playerName = name;
    GameState.playerColumn = 41;
    GameState.playerRow = 0;
    return GameState;
}

}  // namespace

TEST(SaveLine, NewGameIsWrittenByteForByte) {
    EXPECT_EQ(saveLine(newGame("Brand")),
              "\"Brand\",1,41,0,90,100,450,1,1,1,1,0,0,\"Dagger\",1,\"Cloth\",1,"
              "0,0,0,0,0,0,0,0,0,0,0,0,0\r\n");
}

TEST(SaveLine, NegativeNumbersAndEveryFieldInOrder) {
    GameStateRecord s = newGame("x");
    s.playerColumn = -7;
    s.playerRow = -4;
    s.scalps = 12;
    s.questState = 1;
    s.hasElfRing = 1;
    std::string line = saveLine(s);
    EXPECT_EQ(line.substr(0, 12), "\"x\",1,-7,-4,");
    EXPECT_NE(line.find(",1,1,0,0,0,0,0,12\r\n"), std::string::npos) << line;
}

TEST_F(SaveFolder, RoundTripRestoresEveryFieldIncludingANameWithCommas) {
    GameStateRecord s = newGame("Sir Ald, the Bold, of Fen");
    s.mapNumber = 8;
    s.playerColumn = 13;
    s.playerRow = 7;
    s.hitPoints = 37;
    s.gold = 1234;
    s.weaponName = "Long Sword";
    s.weaponBonus = 3;
    s.armourName = "Ring Mail";
    s.armourBonus = 3;
    s.hasGoldenDiadem = 1;
    s.goldenDiademGiven = 1;
    s.scalps = 4;
    ASSERT_TRUE(writeSaveFile("save.dat", s));
    GameStateRecord back;
    ASSERT_TRUE(readSaveFile("save.dat", back));
    EXPECT_EQ(saveLine(back), saveLine(s));
    EXPECT_EQ(back.playerName, "Sir Ald, the Bold, of Fen");
    EXPECT_EQ(access("save.dat.new", F_OK), -1) << "no temporary file is left behind";
}

TEST_F(SaveFolder, ShortFileReadsMissingItemsAsEmpty) {
    std::ofstream("save.dat") << "\"Ola\",2,5,6\n";
    GameStateRecord back = newGame("old");
    ASSERT_TRUE(readSaveFile("save.dat", back));
    EXPECT_EQ(back.playerName, "Ola");
    EXPECT_EQ(back.mapNumber, 2);
    EXPECT_EQ(back.playerRow, 6);
    EXPECT_EQ(back.hitPoints, 0);
    EXPECT_EQ(back.weaponName, "");
}

TEST_F(SaveFolder, MissingSaveIsReported) {
    GameStateRecord back;
    EXPECT_FALSE(readSaveFile("save.dat", back));
}

// A failure at any step of writing leaves the previous save exactly as it was.
TEST_F(SaveFolder, FailedWriteKeepsThePreviousSaveAtEveryStep) {
    ASSERT_TRUE(writeSaveFile("save.dat", newGame("First")));
    const std::string before = readFile("save.dat");
    for (SaveStep step : {saveStepCreate, saveStepWrite, saveStepFlush, saveStepRename}) {
        failSaveAt = step;
        EXPECT_FALSE(writeSaveFile("save.dat", newGame("Second"))) << "step " << step;
        EXPECT_EQ(readFile("save.dat"), before) << "step " << step;
        EXPECT_EQ(access("save.dat.new", F_OK), -1) << "step " << step;
    }
    failSaveAt = saveStepNone;
    ASSERT_TRUE(writeSaveFile("save.dat", newGame("Second")));
    EXPECT_NE(readFile("save.dat").find("\"Second\""), std::string::npos);
}

TEST_F(SaveFolder, ReadOnlyFolderFailsAndKeepsTheSave) {
    ASSERT_TRUE(writeSaveFile("save.dat", newGame("First")));
    const std::string before = readFile("save.dat");
    chmod(dir.c_str(), 0555);
    if (access(".", W_OK) == 0) GTEST_SKIP() << "running as a user who may write anywhere (root)";
    EXPECT_FALSE(writeSaveFile("save.dat", newGame("Second")));
    EXPECT_EQ(readFile("save.dat"), before);
}
