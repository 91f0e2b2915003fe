// tests/character/save_test.cpp - the save line, reading it back, and saving that keeps the old save.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "character/saveload.h"
#include "core/gamestate.h"
#include "platform/files.h"
#include "scratch_files.h"
#include "unprivileged.h"

namespace {

using support::readFile;

// Each test runs in a fresh folder of its own, as the game runs in its data folder.
class SaveFolder : public ::testing::Test {
protected:
    void SetUp() override {
        dir = support::makeScratchFolder("save");
        ASSERT_FALSE(dir.empty());
        ASSERT_EQ(chdir(dir.c_str()), 0);
        fileFaults.failAt = WriteStep::none;
    }
    void TearDown() override {
        fileFaults.failAt = WriteStep::none;
        chmod(dir.c_str(), 0755);
        ASSERT_EQ(chdir("/"), 0);
        support::removeFolder(dir);
    }
    std::string dir;
};

// The names in the current folder, sorted.
std::vector<std::string> savesInFolder() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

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
    EXPECT_EQ(savesInFolder(), std::vector<std::string>{"save.dat"})
        << "no temporary file is left behind";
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
    for (WriteStep step :
         {WriteStep::create, WriteStep::write, WriteStep::flush, WriteStep::rename}) {
        fileFaults.failAt = step;
        EXPECT_FALSE(writeSaveFile("save.dat", newGame("Second"))) << "step " << int(step);
        EXPECT_EQ(readFile("save.dat"), before) << "step " << int(step);
        EXPECT_EQ(savesInFolder(), std::vector<std::string>{"save.dat"}) << "step " << int(step);
    }
    fileFaults.failAt = WriteStep::none;
    ASSERT_TRUE(writeSaveFile("save.dat", newGame("Second")));
    EXPECT_NE(readFile("save.dat").find("\"Second\""), std::string::npos);
}

// Permission cases run as an ordinary user in a child, so that they hold under root (CI) too.
TEST_F(SaveFolder, ReadOnlyFolderFailsAndKeepsTheSave) {
    ASSERT_TRUE(writeSaveFile("save.dat", newGame("First")));
    const std::string before = readFile("save.dat");
    EXPECT_EXIT(
        {
            support::becomeUnprivileged(dir);
            chmod(".", 0555);
            const bool saved = writeSaveFile("save.dat", newGame("Second"));
            std::_Exit(!saved && readFile("save.dat") == before && access(".", W_OK) != 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "save\\.dat");
}

// What a killed game or another user left under a temporary name never blocks a save, and a
// link planted there is never written through: the victim keeps its bytes, and the save is a
// file of its own, not the link.
TEST_F(SaveFolder, WhatStandsUnderATemporaryNameIsLeftAlone) {
    struct Planted {
        const char* what;
        int (*plant)(const char* victim, const char* at);
    };
    const Planted planted[] = {
        {"a symbolic link", [](const char* victim, const char* at) { return symlink(victim, at); }},
        {"a hard link", [](const char* victim, const char* at) { return link(victim, at); }},
        {"a FIFO (the old fixed name waited for ever for a reader)",
         [](const char*, const char* at) { return mkfifo(at, 0644); }},
        {"a stale read-only file",
         [](const char*, const char* at) {
             return support::writeFile(at, "half a sa") ? chmod(at, 0444) : -1;
         }},
    };
    for (const Planted& p : planted) {
        SCOPED_TRACE(p.what);
        ASSERT_TRUE(support::writeFile("private", "someone's own file\n"));
        ASSERT_EQ(p.plant("private", "save.dat.new"), 0);
        EXPECT_EXIT(
            {
                support::becomeUnprivileged(dir);
                alarm(5);
                const bool saved = writeSaveFile("save.dat", newGame("Brand"));
                struct stat info {};
                const bool own =
                    lstat("save.dat", &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1;
                std::_Exit(saved && own && readFile("save.dat") == saveLine(newGame("Brand")) ? 0
                                                                                              : 1);
            },
            ::testing::ExitedWithCode(0), "");
        EXPECT_EQ(readFile("private"), "someone's own file\n");
        for (const char* name : {"save.dat", "save.dat.new", "private"}) unlink(name);
    }
}

// Two games saving into one folder at once: the first is held between writing its line and
// flushing it while the second saves. Each save is whole, each game is told the truth (both
// saved), and the later rename is the save that stays.
TEST_F(SaveFolder, TwoGamesSavingAtOnceEachWriteAWholeSave) {
    static bool secondSaved = false;
    secondSaved = false;
    fileFaults.beforeFlush = [] {
        fileFaults.beforeFlush = nullptr;  // the second game is not held
        secondSaved = writeSaveFile("save.dat", newGame("Second game, with a longer name"));
    };
    const bool firstSaved = writeSaveFile("save.dat", newGame("First"));
    fileFaults.beforeFlush = nullptr;
    EXPECT_TRUE(secondSaved);
    EXPECT_TRUE(firstSaved);
    EXPECT_EQ(readFile("save.dat"), saveLine(newGame("First")));
    EXPECT_EQ(savesInFolder(), std::vector<std::string>{"save.dat"}) << "no temporary file is left";
}
