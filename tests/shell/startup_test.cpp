// tests/shell/startup_test.cpp - the loading screen as a headless run shows it, the failed song,
// and the main loop's command keys.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/gamestate.h"
#include "headless_child.h"
#include "platform/platform.h"
#include "program_run.h"
#include "scratch_files.h"
#include "screen/screen.h"
#include "screen_text.h"
#include "shell/startup.h"
#include "shell/wiring.h"
#include "sound/music.h"
#include "sound/sound.h"

namespace {

const std::string kSongsDir = std::string(GLOOMFEN_TEST_DIR) + "/fixtures/songs";

// A test palette: entry i is (i mod 64, 63 - i mod 64, i / 4), so the text colours all differ.
platform::Rgb6 testColour(int i) {
    return {static_cast<uint8_t>(i % 64), static_cast<uint8_t>(63 - i % 64),
            static_cast<uint8_t>(i / 4)};
}

struct Shot {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    bool is(int x, int y, platform::Rgb6 c) const {
        const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        return p[0] == c.r * 4 && p[1] == c.g * 4 && p[2] == c.b * 4;
    }
};

bool readShot(const std::string& path, Shot& shot) {
    return support::readPng(path, shot.rgb, shot.width, shot.height);
}

// A scratch data folder with the fixture songs (all but the ones left out) and the test palette.
class DataFolder {
public:
    explicit DataFolder(const std::vector<std::string>& leaveOut = {})
        : root(support::makeScratchFolder("start")) {
        if (root.empty()) std::abort();
        data = root + "/data";
        mkdir(data.c_str(), 0755);
        for (const char* song : kSongFiles) {
            bool skip = false;
            for (const std::string& l : leaveOut) skip = skip || l == song;
            if (!skip) copy(kSongsDir + "/" + song, data + "/" + song);
        }
        std::string pal = {'\xFD', 0, 0, 0, 0, 0, 4};
        for (int i = 0; i < 256; ++i) {
            platform::Rgb6 c = testColour(i);
            pal += {static_cast<char>(c.r), static_cast<char>(c.g), static_cast<char>(c.b), 0};
        }
        support::writeFile(data + "/nmedia.pal", pal);
    }
    ~DataFolder() { support::removeFolder(root); }
    static void copy(const std::string& from, const std::string& to) {
        support::copyFile(from, to);
    }
    std::string root, data;
};

struct GameRun {
    int exitCode = -1;
    std::string out;
};

// Runs the game headless from the scratch folder's root with the given input script; its data/
// (which has no font) is named, and is the save folder too.
GameRun runGame(const DataFolder& folder, const std::string& script,
                const std::string& extra = "") {
    support::writeFile(folder.root + "/input.txt", script);
    const support::ProgramRun run = support::runCommand(
        std::string("cd '") + folder.root + "' && timeout 60 '" + GLOOMFEN_GAME_EXE +
        "' --headless --seed 1 --input input.txt --data data --save-dir data " + extra + " 2>&1");
    return {run.exitCode, run.output};
}

// How many of the 8x8 cells of a text row hold any pixel of colour c.
int cellsWith(const Shot& shot, int row, platform::Rgb6 c) {
    int cells = 0;
    for (int column = 0; column < 40; ++column) {
        bool any = false;
        for (int y = (row - 1) * 8; y < row * 8 && !any; ++y)
            for (int x = column * 8; x < column * 8 + 8 && !any; ++x) any = shot.is(x, y, c);
        cells += any;
    }
    return cells;
}

// The number of leading cells of a row that have ink (a pixel that is not the background).
int inkedLength(const Shot& shot, int row, platform::Rgb6 background) {
    int last = 0;
    for (int column = 0; column < 40; ++column) {
        bool ink = false;
        for (int y = (row - 1) * 8; y < row * 8 && !ink; ++y)
            for (int x = column * 8; x < column * 8 + 8 && !ink; ++x)
                ink = !shot.is(x, y, background);
        if (ink) last = column + 1;
    }
    return last;
}

TEST(LoadingScreen, FirstShotShowsEveryLineInTheGamePalette) {
    DataFolder folder;
    std::string shotPath = folder.root + "/first.png";
    GameRun run = runGame(folder, "shot " + shotPath + "\n");
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("input exhausted"), std::string::npos) << run.out;
    Shot shot;
    ASSERT_TRUE(readShot(shotPath, shot));
    ASSERT_EQ(shot.width, 320);
    ASSERT_EQ(shot.height, 200);

    const platform::Rgb6 blue = testColour(1), white = testColour(15), grey = testColour(7),
                         black = testColour(0);
    // Row 1: the colour-1 bar under 40 characters of white title, every cell in one or the other.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 320; ++x)
            ASSERT_TRUE(shot.is(x, y, blue) || shot.is(x, y, white)) << x << "," << y;
    EXPECT_EQ(cellsWith(shot, 1, white), 34) << "40 characters, six of them blanks";
    // The lines below in grey on black: their lengths in characters, row by row.
    const int lengths[] = {0,                       // empty
                           33,                      // Time: hh:mm:ss   Date: mm-dd-yyyy
                           0,  19, 19, 19, 19, 19,  // FontLoad .. LoadMap, each with Done!
                           19,                      // Load MIDIs  : Done!
                           0,  19,                  // Gloomfen is Loaded!
                           0,  28,                  // Press Any key to Continue...
                           0};
    for (int i = 0; i < 14; ++i) {
        int row = i + 2;
        EXPECT_EQ(inkedLength(shot, row, black), lengths[i]) << "row " << row;
        EXPECT_EQ(cellsWith(shot, row, grey) > 0, lengths[i] > 0) << "row " << row;
    }
}

TEST(LoadingScreen, AMissingIntroSongIsNamedAndEndsTheGameAfterAKey) {
    DataFolder folder({"INTRO.MID"});
    std::string shotPath = folder.root + "/error.png";
    GameRun run = runGame(folder, "shot " + shotPath + "\nkey x\n");
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(run.out.find("input exhausted"), std::string::npos)
        << "the game ends by itself after the key: " << run.out;
    Shot shot;
    ASSERT_TRUE(readShot(shotPath, shot));
    const platform::Rgb6 black = testColour(0);
    // "Load MIDIs  : " then "Error: Failed to load 'INTRO.MID'!" is 48 characters: it fills
    // row 10 and runs 8 characters into row 11; nothing is printed after it.
    EXPECT_EQ(inkedLength(shot, 9, black), 19) << "LoadMap     : Done!";
    EXPECT_EQ(inkedLength(shot, 10, black), 40);
    EXPECT_EQ(inkedLength(shot, 11, black), 8);
    for (int row = 12; row <= 25; ++row) EXPECT_EQ(inkedLength(shot, row, black), 0) << row;
}

TEST(StartUp, AMissingDataFolderIsNamedAndEndsTheRun) {
    DataFolder folder;
    GameRun run = runGame(folder, "", "--data nowhere");
    EXPECT_EQ(run.exitCode, 1) << run.out;
    EXPECT_NE(run.out.find("gloomfen: The data folder nowhere does not exist.\n"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("input exhausted"), std::string::npos) << "nothing is played";
}

void reportSongs() {
    std::fprintf(stderr, "songs loaded:");
    for (SongHandle h : songHandles) std::fprintf(stderr, " %d", h != 0 ? 1 : 0);
    std::fprintf(stderr, "\n");
}

// In-process, each in a child whose keys the headless backend types from a script.
TEST(InProcess, AFailedSongLeavesTheEarlierOnesLoadedAndQuits) {
    DataFolder folder({"INTRO.MID"});
    // A child process: the song handles are printed as the game ends after the key.
    EXPECT_EXIT(
        {
            const std::string path = folder.root + "/keys.txt";
            std::ofstream(path) << "key x\nkey y\n";
            platform::Options opts;
            opts.headless = true;
            opts.inputScript = path;
            if (!platform::start(opts) || chdir(folder.data.c_str()) != 0) std::abort();
            FSOUND_Init(48000, 8, 0);
            std::atexit(reportSongs);
            loadingScreen();
        },
        ::testing::ExitedWithCode(0), "songs loaded: 1 1 1 0 0");
}

TEST(InProcess, UpperCaseQQuitsAtOnceAndTheOtherKeysDoTheirCommand) {
    // The key after Q keeps the script from running out: only Q can end this run.
    headless_child::runWithKeys(
        "key q\nkey M\nkey m\nkey Q\nkey z\n", [](headless_child::Problems& p) {
            ::openScreen(platform::ScreenMode::Game);
            installGameWorldHooks();
            GameState.questState = 0;
            GameState.hitPoints = 90;
            GameState.mapNumber = 12;
            musicMuted = 0;
            currentSong = -1;  // nothing to stop or start: only the flag changes

            mainLoopPass();
            p.expectEq(typedKey, std::string("q"), "key read by the pass");
            p.expectEq(requestedSong, 2, "song asked for in area 12");
            p.expectEq(musicMuted, 0, "mute after lower-case q");
            mainLoopPass();
            p.expectEq(musicMuted, 1, "mute after M");
            mainLoopPass();
            p.expectEq(musicMuted, 0, "mute after m");
            if (p.any) return;
            headless_child::bodyRunning() = false;  // Q ends the program with code 0
            mainLoopPass();
            p.expectEq(typedKey, std::string("(quit)"), "Q did not end the program");
        });
}

TEST(InProcess, AfterTheTitleReturnsTheLastKeyOfTheOldGameActsOnceMore) {
    // A game ends at the top of a pass that follows one which read "M": by defeat (the defeat
    // screen takes a key first) or by the end of the story. The title then starts a new game.
    struct {
        const char* what;
        int questState, hitPoints;
        const char* defeatKey;
    } cases[] = {
        {"dragon met without the spear", 2, 90, "key x\n"},
        {"no hit points left", 0, 0, "key x\n"},
        {"hit points below zero with the spear", 1, -3, "key x\n"},
        {"the story played to its end", 3, 90, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string keys =
            std::string(c.defeatKey) + "key Enter\ntype Ede\nkey Enter\nkey z\nkey z\n";
        headless_child::runWithKeys(keys, [&](headless_child::Problems& p) {
            ::openScreen(platform::ScreenMode::Game);
            installGameWorldHooks();
            GameState.playerName = "Old";
            GameState.questState = c.questState;
            GameState.hitPoints = c.hitPoints;
            typedKey = "M";
            musicMuted = 0;
            currentSong = -1;
            mainLoopPass();
            p.expectEq(GameState.playerName, std::string("Ede"), "name of the new game");
            p.expectEq(GameState.questState, 0, "quest state of the new game");
            p.expectEq(GameState.hitPoints, 90, "hit points of the new game");
            p.expectEq(typedKey, std::string("M"), "no key is read in this pass");
            p.expectEq(musicMuted, 1, "the old M toggled the music once more");
            p.expectEq(nextTypedKey(), std::string("z"), "keys left after the title");
        });
    }
}

}  // namespace
