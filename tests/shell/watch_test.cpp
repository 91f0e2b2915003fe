// tests/shell/watch_test.cpp - --watch: a map, a script and a picture saved while the game runs in a window show at once; a broken map is refused and the game plays on.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "game_run.h"
#include "program_run.h"
#include "scratch_files.h"
#include "screen_text.h"
#include "window_game.h"

namespace fs = std::filesystem;

namespace {

// From the loading screen to the map of a new game: New Game, a name, the intro's pages.
const char kToTheMap[] =
    "key Enter\nkey Enter\ntype Bo\nkey Enter\n"
    "key Enter\nkey Enter\nkey Enter\nkey Enter\n"
    "key Enter\nkey Enter\nkey Enter\nkey Enter\nwait 5\n";
const std::vector<std::string> kToTheMapInWindow = {
    "key",    "--delay", "150",    "Return", "Return", "B",      "o",      "Return",
    "Return", "Return",  "Return", "Return", "Return", "Return", "Return", "Return"};

// The new game's room with a barrel two cells left of the player, who stands on (49,5).
std::string withBarrel(const std::string& map) {
    std::string text = map;
    size_t line = 0;
    for (int i = 0; i < 5; ++i) line = text.find('\n', line) + 1;  // row 5 is line 6
    size_t cell = line;
    for (int i = 1; i < 47; ++i) cell = text.find(',', cell) + 1;
    const size_t end = text.find(',', cell);
    return text.replace(cell, end - cell, "24");
}

// Saves as editors do: a fresh file renamed over the old one.
void saveByRename(const std::string& path, const std::string& bytes) {
    ASSERT_TRUE(support::writeFile(path + ".new~", bytes));
    ASSERT_EQ(std::rename((path + ".new~").c_str(), path.c_str()), 0);
}

// What the headless game shows at the end of the keys on this data folder: the shot's path.
std::string headlessShot(const std::string& data, const std::string& keys,
                         const std::string& shot) {
    const support::GameRun run = support::runGame(data, keys, 1, 120, shot);
    EXPECT_TRUE(run.clean()) << run.describe();
    return shot;
}

// Whether two screenshots show the same picture (their files may differ in the palette's order).
bool sameScreen(const std::string& a, const std::string& b) {
    std::vector<uint8_t> pa, pb;
    return !a.empty() && !b.empty() && support::readShot(a, pa) && support::readShot(b, pb) &&
           pa == pb;
}

class Watch : public ::testing::Test {
protected:
    support::ScratchFolder scratch_{"watch"};
    std::string data_ = scratch_.file("data");
    std::string shots_ = scratch_.file("save/screenshots");
    std::vector<std::string> seen_;

    // F12 and the screenshot it writes (at most five seconds): its path, "" when none came.
    std::string screenshot(const support::PrivateDisplay& display) {
        if (!support::xdotool(display, {"key", "F12"})) return "";
        for (int i = 0; i < 250; ++i) {
            std::error_code ignored;
            for (const auto& entry : fs::directory_iterator(shots_, ignored)) {
                const std::string path = entry.path().string();
                if (std::find(seen_.begin(), seen_.end(), path) != seen_.end()) continue;
                if (support::readFile(path).find("IEND") == std::string::npos) continue;
                seen_.push_back(path);
                return path;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return "";
    }
};

TEST_F(Watch, SavedMapAndScriptShowAndABrokenMapIsRefused) {
    ASSERT_TRUE(scratch_.made());
    support::copyGameData(data_);
    const std::string room = support::readFile(data_ + "/mapin01.map");
    const std::string help = support::readFile(data_ + "/help.npc");
    const std::string newHelp =
        std::string(help).replace(help.find("Walking and talking"), 19, "Wading and wailing!");

    // The pictures the changes must give, from headless runs on folders changed beforehand.
    const std::string expected = scratch_.file("expected");
    support::copyGameData(expected);
    support::writeFile(expected + "/mapin01.map", withBarrel(room));
    const std::string barrelShot = headlessShot(expected, kToTheMap, scratch_.file("barrel.png"));
    support::writeFile(expected + "/help.npc", newHelp);
    const std::string helpShot = headlessShot(expected, std::string(kToTheMap) + "key h\nwait 5\n",
                                              scratch_.file("help.png"));
    // The barrel's picture in one colour: the image file's 11 bytes of header and sizes kept.
    std::string plainBarrel = support::readFile(data_ + "/barrel1.mdt");
    ASSERT_GT(plainBarrel.size(), 11u);
    std::fill(plainBarrel.begin() + 11, plainBarrel.end(), char(40));
    support::writeFile(expected + "/barrel1.mdt", plainBarrel);
    const std::string pictureShot = headlessShot(expected, kToTheMap, scratch_.file("picture.png"));
    ASSERT_FALSE(
        sameScreen(barrelShot, headlessShot(data_, kToTheMap, scratch_.file("before.png"))));

    // GLOOMFEN_KEEP_SHOTS=FOLDER keeps the run's files, the screenshots among them, to look at.
    struct Keep {
        const std::string& from;
        ~Keep() {
            if (const char* keep = std::getenv("GLOOMFEN_KEEP_SHOTS"))
                fs::copy(from, keep,
                         fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
    } keep{scratch_.path()};
    support::PrivateDisplay display;
    ASSERT_TRUE(display.ready()) << "Xvfb did not start";
    support::ChildProcess game;
    const std::string err = scratch_.file("err.txt");
    ASSERT_TRUE(game.start(
        {GLOOMFEN_GAME_EXE, "--window", "--scale", "1", "--watch", "--data", data_, "--save-dir",
         scratch_.file("save"), "--config", scratch_.file("gloomfen.ini"), "--seed", "1"},
        {"DISPLAY=" + display.name(), "SDL_AUDIODRIVER=dummy", "SDL_RENDER_DRIVER=software",
         "LP_NUM_THREADS=0", "MESA_SHADER_CACHE_DISABLE=true", "HOME=" + scratch_.path(),
         "XDG_CONFIG_HOME=" + scratch_.path(), "XDG_DATA_HOME=" + scratch_.path(),
         "TMPDIR=" + scratch_.path(), "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"},
        err));
    bool waiting = false;
    for (int attempt = 0; attempt < 30 && !waiting; ++attempt)
        waiting = support::xdotool(display,
                                   {"search", "--sync", "--onlyvisible", "--name", "^Gloomfen",
                                    "windowfocus", "--sync", "%1"},
                                   30) &&
                  !screenshot(display).empty();
    ASSERT_TRUE(waiting) << "the game did not come to the loading screen\n"
                         << support::readFile(err);
    ASSERT_TRUE(support::xdotool(display, kToTheMapInWindow));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    // Each change is awaited by the window's title, which says what was taken up.
    auto titled = [&](const std::string& words) {
        return support::xdotool(display, {"search", "--sync", "--name", words}, 20);
    };
    saveByRename(data_ + "/mapin01.map", withBarrel(room));
    ASSERT_TRUE(titled("reloaded mapin01.map"))
        << support::readFile(err) << "on the screen now: " << screenshot(display);
    EXPECT_TRUE(sameScreen(screenshot(display), barrelShot)) << "the saved map does not show";

    // The script saved, then H: the help shows its new words.
    saveByRename(data_ + "/help.npc", newHelp);
    ASSERT_TRUE(titled("reloaded help.npc")) << support::readFile(err);
    ASSERT_TRUE(support::xdotool(display, {"key", "h"}));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(sameScreen(screenshot(display), helpShot)) << "the saved script does not show";
    ASSERT_TRUE(support::xdotool(display, {"key", "--delay", "150", "Down", "Return"}));  // closed
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    // Written in place, as a shell's redirection does: lint finds too few cells.
    ASSERT_TRUE(support::writeFile(data_ + "/mapin01.map", "30,50\n1,2,3\n"));
    ASSERT_TRUE(titled("kept the old mapin01.map")) << support::readFile(err);
    EXPECT_NE(support::readFile(err).find("kept the old mapin01.map: mapin01.map: error: holds 3 "
                                          "tile codes"),
              std::string::npos)
        << support::readFile(err);
    // The game plays on with the map it had, and answers its keys.
    EXPECT_TRUE(sameScreen(screenshot(display), barrelShot)) << "the old map is not kept";
    ASSERT_TRUE(support::xdotool(display, {"key", "h"}));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(sameScreen(screenshot(display), helpShot)) << "the game does not play on";
    ASSERT_TRUE(support::xdotool(display, {"key", "--delay", "150", "Down", "Return"}));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    // A picture saved: both barrels of the house are drawn anew.
    saveByRename(data_ + "/barrel1.mdt", plainBarrel);
    ASSERT_TRUE(titled("reloaded barrel1.mdt")) << support::readFile(err);
    EXPECT_TRUE(sameScreen(screenshot(display), pictureShot)) << "the saved picture does not show";

    game.signal(SIGTERM);
    EXPECT_TRUE(game.waitEnd(10));
}

// --watch belongs to a game played: a headless run, a recording and a replay refuse it.
TEST(WatchOption, RefusedWhereTheGameMustPlayAsRecorded) {
    for (const char* other :
         {"--headless --input /dev/null", "--record /tmp/never.txt", "--replay /tmp/never.txt"}) {
        SCOPED_TRACE(other);
        const support::ProgramRun run =
            support::runCommand(std::string(GLOOMFEN_GAME_EXE) + " --watch " + other + " 2>&1");
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find("--watch"), std::string::npos) << run.output;
    }
}

}  // namespace
