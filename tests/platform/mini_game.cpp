// tests/platform/mini_game.cpp - the test program's main, and a small game loop it can run as a child
// process to try the hosts end to end: keys, held keys, a blocking key wait, shots and recordings.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/platform.h"
#include "screen/screen.h"

namespace {

std::string readLog;  // which loop read which key, in order
int boxX = 150, boxY = 90;

void reportAtExit() {
    std::printf("read %s\nbox %d %d\n", readLog.c_str(), boxX, boxY);
    std::fflush(stdout);
}

// A pass per retrace like the game's main loop: one key poll, then the held arrows move a box, then
// a few pixels from a seeded generator, so a replay with another seed shows another screen.
// "!" beeps, "E" shows the 640x350 error screen until a key. Enter opens a "menu" that blocks in a key wait without retraces, like the game's windows.
int miniGame(int argc, char** argv) {
    platform::Options opts;
    if (!platform::parseOptions(argc, argv, opts)) return 2;
    if (!platform::start(opts)) return 3;
    std::atexit(reportAtExit);
    uint32_t random = platform::startSeed() * 2654435761u + 1;
    openScreen(platform::ScreenMode::Game);
    for (;;) {
        const std::string key = nextTypedKey();
        if (key == "Q") std::exit(0);
        if (key == "!") beep();
        if (key == "E") {  // the 640x350 error screen, until a key
            openScreen(platform::ScreenMode::FontError);
            setTextColour(4);
            printText("Error in FONTDATA.DAT", true);
            while (nextTypedKey().empty()) {
            }
            openScreen(platform::ScreenMode::Game);
        }
        if (key == "\r") {
            readLog += "main:Enter ";
            drawBox(100, 50, 220, 150, 4, true);
            std::string inner;
            while ((inner = nextTypedKey()).empty()) {
            }
            readLog += "menu:" + inner + " ";
            drawBox(100, 50, 220, 150, uint8_t(inner[0]), true);
        } else if (!key.empty()) {
            readLog += "main:" +
                       (key.size() == 1 ? key : std::string("ext") + std::to_string(int(key[1]))) +
                       " ";
            printText(key.size() == 1 ? key : "*", false);
        }
        if (keyHeld(kScanRight)) ++boxX;
        if (keyHeld(kScanLeft)) --boxX;
        if (keyHeld(kScanDown)) ++boxY;
        if (keyHeld(kScanUp)) --boxY;
        drawBox(boxX, boxY, boxX + 9, boxY + 9, 14, false);
        random = random * 1103515245u + 12345u;
        screenPixels[(random >> 8) % (320 * 200)] = uint8_t(random >> 24);
        waitRetrace();
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("GLOOMFEN_MINI_GAME")) return miniGame(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
