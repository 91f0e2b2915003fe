// tests/shell/first_frame_test.cpp - the window's first frame is the loading screen, not the black screen before it.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "scratch_files.h"
#include "window_game.h"

namespace {

// The game in a window on a private X server with the frame probe of the benchmarks, which notes
// whether the first frame the window showed was all one colour.
TEST(FirstFrame, TheWindowFirstShowsTheLoadingScreen) {
    const std::string probe = GLOOMFEN_BINARY_DIR "/libgloomfen-frame-probe.so";
    if (support::readFile(probe).empty())
        GTEST_SKIP() << "the frame probe is built with the benchmarks only (GLOOMFEN_BENCH)";
    support::ScratchFolder scratch("first-frame");
    ASSERT_TRUE(scratch.made());
    support::PrivateDisplay display;
    ASSERT_TRUE(display.ready()) << "Xvfb did not start";
    const std::string record = scratch.file("frame");
    support::ChildProcess game;
    ASSERT_TRUE(game.start(
        {GLOOMFEN_GAME_EXE, "--window", "--scale", "1", "--data", GLOOMFEN_SOURCE_DIR "/data",
         "--save-dir", scratch.file("save"), "--config", scratch.file("gloomfen.ini"), "--seed",
         "1"},
        {"DISPLAY=" + display.name(), "SDL_AUDIODRIVER=dummy", "LD_PRELOAD=" + probe,
         "GLOOMFEN_FRAME_PROBE=" + record, "HOME=" + scratch.path(),
         "XDG_CONFIG_HOME=" + scratch.path(), "XDG_DATA_HOME=" + scratch.path(),
         "TMPDIR=" + scratch.path(), "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "SDL_RENDER_DRIVER"},
        scratch.file("err.txt")));
    std::string line;
    for (int i = 0; i < 1000 && line.size() < 44; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        line = support::readFile(record);
    }
    ASSERT_EQ(line.size(), 44u) << "the window showed no frame\n"
                                << support::readFile(scratch.file("err.txt"));
    const char blank = line[42];
    if (blank == '2')
        GTEST_SKIP() << "the window is drawn through a renderer the probe cannot read";
    EXPECT_EQ(blank, '0') << "the first frame the window showed was blank";
}

}  // namespace
