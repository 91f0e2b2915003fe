// tests/character/panel_test.cpp - the hit-point bar of the status panel.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "character/menu.h"
#include "core/gamestate.h"
#include "screen/font.h"
#include "screen/screen.h"

namespace {

int pixel(int x, int y) { return screenPixels[y * screenWidth + x]; }

// The rightmost x of the bright bar row (y 152), or -1 when no pixel of the bar colour is there.
int barEnd() {
    int end = -1;
    for (int x = 100; x < 235; ++x)
        if (pixel(x, 152) == 77) end = x;
    return end;
}

}  // namespace

TEST(HitPointBar, PercentRoundsHalfToEven) {
    struct Case {
        int hp, max, p;
    };
    const Case cases[] = {{90, 100, 90},
                          {100, 100, 100},
                          {0, 100, 0},
                          {1, 200, 0},
                          {3, 200, 2},
                          {5, 200, 2},
                          {7, 200, 4},
                          {-10, 100, -10},
                          {50, 0, 0},
                          {50, -5, 0},
                          {45, 90, 50},
                          // a hand-made save: far beyond the screen either way
                          {INT32_MAX, 1, 10000},
                          {INT32_MIN, 1, -10000},
                          {INT32_MAX, 100, 10000}};
    for (const Case& c : cases)
        EXPECT_EQ(hitPointPercent(c.hp, c.max), c.p) << c.hp << "/" << c.max;
}

TEST(HitPointBar, LengthFollowsTheHitPoints) {
    ::openScreen(platform::ScreenMode::Game);
    newGameDefaults();
    struct Case {
        int hp, max, end;
    };
    const Case cases[] = {{90, 100, 209}, {100, 100, 219}, {50, 100, 169}, {1, 100, 121}};
    for (const Case& c : cases) {
        clearScreen();
        GameState.hitPoints = c.hp;
        GameState.maxHitPoints = c.max;
        drawStatusPanel();
        EXPECT_EQ(barEnd(), c.end) << c.hp << "/" << c.max;
        EXPECT_EQ(pixel(121, 155), 79) << "dark lower rows";
        EXPECT_EQ(pixel(120, 150), 172) << "outline";
        EXPECT_EQ(pixel(220, 157), 172) << "outline";
    }
}

// Hit points far above the maximum run the bar off the right of the screen, far below it off the
// left, as a bar of that length would.
TEST(HitPointBar, HandMadeSaveRunsTheBarOffTheScreen) {
    ::openScreen(platform::ScreenMode::Game);
    newGameDefaults();
    struct Case {
        int hp;
        int filledX, emptyX;
    };
    const Case cases[] = {{INT32_MAX, 319, 60}, {INT32_MIN, 0, 200}};
    for (const Case& c : cases) {
        clearScreen();
        GameState.hitPoints = c.hp;
        drawStatusPanel();
        EXPECT_EQ(pixel(c.filledX, 152), 77) << c.hp;
        EXPECT_EQ(pixel(121, 152), 77) << c.hp;
        EXPECT_NE(pixel(c.emptyX, 152), 77) << c.hp;
    }
}

TEST(HitPointBar, NoMaximumDrawsAnEmptyBar) {
    ::openScreen(platform::ScreenMode::Game);
    clearScreen();
    newGameDefaults();
    GameState.maxHitPoints = 0;
    drawStatusPanel();
    EXPECT_EQ(barEnd(), -1);
    EXPECT_EQ(pixel(120, 150), 172);
}

TEST(StatusPanel, PoisonWarningOnlyWhilePoisoned) {
    ::openScreen(platform::ScreenMode::Game);
    // A fixture font: every printable character is one set cell (whatever an earlier test loaded).
    std::memset(fontGlyphs, 0, sizeof fontGlyphs);
    for (int c = 32; c < 127; ++c) fontGlyphs[c][1][1] = 1;
    auto warningPixels = [] {
        int n = 0;
        for (int y = 164; y < 174; ++y)
            for (int x = 120; x < 180; ++x) n += pixel(x, y) == 4;
        return n;
    };
    newGameDefaults();
    clearScreen();
    drawStatusPanel();
    EXPECT_EQ(warningPixels(), 0);
    GameState.poisoned = 1;
    clearScreen();
    drawStatusPanel();
    EXPECT_EQ(warningPixels(), 9) << "one cell for each letter of \"Poisoned!\"";
}
