// tests/script/help_scene_test.cpp - the intro's and the help screen's walls, the help question and
// the credits, played on the headless host with typed keys.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "headless_child.h"
#include "platform/platform.h"
#include "screen/screen.h"
#include "screen/tilebank.h"
#include "script/scenes.h"
#include "script_harness.h"
#include "sound/music.h"

namespace {

// The two walls in colours of their own, so the screens show which one papers them: stripes of
// the colour on every even column, which the text reader never takes for a letter.
constexpr int kWall01Colour = 91, kWall1Colour = 92;

void paintWall(TileImage id, int colour) {
    uint8_t* image = tileBuffer(id);
    image[0] = 20 * 8 & 0xFF;
    image[1] = 20 * 8 >> 8;
    image[2] = 20;
    image[3] = 0;
    for (int i = 0; i < 400; ++i) image[4 + i] = i % 2 == 0 ? uint8_t(colour) : 0;
}

// What a run leaves: whether the scene returned, the song it asked for, and the screen.
struct SceneRun {
    bool returned = false;
    int requestedSong = 0;
    std::vector<uint8_t> screen = std::vector<uint8_t>(kScreenWidth * kScreenHeight);
};

// The child's report: whether the scene returned, the song it asked for, and the screen.
void writeResult(bool returned, std::FILE* f) {
    const int head[2] = {returned ? 1 : 0, requestedSong};
    std::fwrite(head, sizeof head, 1, f);
    std::fwrite(screenPixels, 1, kScreenWidth * kScreenHeight, f);
}

// Runs the scene in a child on the headless host, in the fixture folder, with the keys of an
// input script. When the scene waits for a key the script no longer has, the run ends there.
bool play(const std::string& keys, void (*scene)(), SceneRun& out) {
    std::string bytes;
    const bool ok = support::runInHeadlessChild(
        fixtureFolder(), keys,
        [&] {
            loadReadableFont();
            paintWall(imgWall01, kWall01Colour);
            paintWall(imgWall1, kWall1Colour);
            requestedSong = -1;
            scene();
        },
        writeResult, bytes);
    int head[2] = {0, 0};
    if (!ok || bytes.size() != sizeof head + out.screen.size()) return false;
    std::memcpy(head, bytes.data(), sizeof head);
    std::memcpy(out.screen.data(), bytes.data() + sizeof head, out.screen.size());
    out.returned = head[0] == 1;
    out.requestedSong = head[1];
    return true;
}

int pixel(const SceneRun& run, int x, int y) {
    return run.screen[size_t(y) * kScreenWidth + size_t(x)];
}

// Whether the wall papers the screen: the stripe at column 18 of every 20-pixel cell shows the
// colour somewhere (no text covers a whole cell), but for the cells under the script window.
bool papered(const SceneRun& run, int colour, bool window = false) {
    for (int y = 0; y < kScreenHeight; y += 20)
        for (int x = 0; x < kScreenWidth; x += 20) {
            if (window && x + 18 >= 38 && x + 18 <= 282 && y >= 20 && y + 19 <= 140) continue;
            bool seen = false;
            for (int r = 0; r < 20; ++r) seen = seen || pixel(run, x + 18, y + r) == colour;
            if (!seen) return false;
        }
    return true;
}

int pixelsOf(const SceneRun& run, int colour, int x1, int y1, int x2, int y2) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) n += pixel(run, x, y) == colour;
    return n;
}

}  // namespace

// The intro: the first wall, the game's name at scale 2 and its subtitle, the intro song asked
// for, and the intro script's window over it all.
TEST(IntroScene, WallTitleAndSongUnderTheIntroWindow) {
    SceneRun run;
    ASSERT_TRUE(play("", playIntro, run));
    EXPECT_FALSE(run.returned) << "the intro's page waits for a key";
    EXPECT_EQ(run.requestedSong, 3);
    EXPECT_TRUE(papered(run, kWall01Colour, true));
    EXPECT_GT(pixelsOf(run, 15, 32, 4, 32 + 8 * 12 - 1, 19), 0)
        << "\"Gloomfen\" at scale 2 from row 4";
    EXPECT_EQ(pixelsOf(run, 15, 32, 0, 140, 3), 0) << "nothing of it above row 4";
    const ScreenText subtitle = textAt(run.screen, 140, 10);
    EXPECT_EQ(subtitle.text, "Hollow Realm Tale III.");
    EXPECT_EQ(subtitle.colour, 15);
    EXPECT_EQ(textAt(run.screen, 43, 32).text, "The story begins.");
}

// The help question takes only Y or N in either case (or confirm and back); yes shows the help
// script first; then the credits on the second wall, until a key clears the screen.
TEST(HelpScene, QuestionHelpAndCredits) {
    SceneRun asking;
    ASSERT_TRUE(play("key Space\nkey x\nkey Tab\n", helpAndCredits, asking));
    EXPECT_FALSE(asking.returned);
    EXPECT_TRUE(papered(asking, kWall1Colour));
    const ScreenText question = textAt(asking.screen, 20, 50);
    EXPECT_EQ(question.text, "Do you wish to read Help Info.  Y/N");
    EXPECT_EQ(question.colour, 14);
    EXPECT_EQ(textAt(asking.screen, 140, 10).text, "Hollow Realm Tale III.");

    for (const char* yes : {"y", "Y"}) {
        SceneRun help;
        ASSERT_TRUE(play(std::string("key ") + yes + "\n", helpAndCredits, help));
        EXPECT_EQ(textAt(help.screen, 43, 32).text, "The help page.") << yes;
    }

    struct Line {
        int y, colour;
        const char* text;  // the headings; the other lines are the game's own credits
    };
    const Line lines[] = {{25, 110, "Game Made By:"},
                          {36, 189, nullptr},
                          {56, 110, "Graphichs/Maps Made by:"},
                          {66, 189, nullptr},
                          {86, 110, "Scripts/Story Made By:"},
                          {96, 189, nullptr},
                          {116, 110, "Special Thanks to:"},
                          {126, 14, nullptr},
                          {136, 14, nullptr},
                          {146, 14, nullptr},
                          {156, 14, nullptr},
                          {170, 10, nullptr},
                          {180, 11, nullptr}};
    for (const char* keys : {"key n\n", "key N\n", "key y\nkey x\n"}) {
        SceneRun credits;
        ASSERT_TRUE(play(keys, helpAndCredits, credits));
        EXPECT_FALSE(credits.returned) << keys;
        EXPECT_TRUE(papered(credits, kWall1Colour)) << keys;
        EXPECT_NE(textAt(credits.screen, 20, 50).text, "Do you wish to read Help Info.  Y/N")
            << keys;
        for (const Line& l : lines) {
            const ScreenText shown = textAt(credits.screen, 1, l.y);
            EXPECT_EQ(shown.colour, l.colour) << keys << " y " << l.y;
            if (l.text)
                EXPECT_EQ(shown.text, l.text) << keys;
            else
                EXPECT_FALSE(shown.text.empty()) << keys << " y " << l.y;
        }
    }

    SceneRun done;
    ASSERT_TRUE(play("key n\nkey Enter\n", helpAndCredits, done));
    EXPECT_TRUE(done.returned);
    EXPECT_TRUE(screenIsBlack(done.screen));
}
