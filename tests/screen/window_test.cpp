// tests/screen/window_test.cpp - the window frame's rings and panel, the waits for a key and the menu.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "headless_child.h"
#include "platform/platform.h"

#include "screen/screen.h"
#include "screen/window.h"
#include "sound/music.h"

namespace {

int pixel(int x, int y) { return screenPixels[y * 320 + x]; }

TEST(Frame, RingsAndPanelOfTheStandardWindow) {
    std::memset(screenPixels, 33, sizeof screenPixels);
    drawFrame(65, 70, 240, 160);
    // Ring n is the outline n pixels inside the corners.
    const int ringColour[] = {200, 140, 200, 0};
    for (int ring = 0; ring < 4; ++ring) {
        int x1 = 65 + ring, y1 = 70 + ring, x2 = 240 - ring, y2 = 160 - ring;
        for (int x = x1; x <= x2; ++x) {
            ASSERT_EQ(pixel(x, y1), ringColour[ring]) << "ring " << ring << " top x " << x;
            ASSERT_EQ(pixel(x, y2), ringColour[ring]) << "ring " << ring << " bottom x " << x;
        }
        for (int y = y1; y <= y2; ++y) {
            ASSERT_EQ(pixel(x1, y), ringColour[ring]) << "ring " << ring << " left y " << y;
            ASSERT_EQ(pixel(x2, y), ringColour[ring]) << "ring " << ring << " right y " << y;
        }
    }
    for (int y = 73; y <= 157; ++y)
        for (int x = 68; x <= 237; ++x) ASSERT_EQ(pixel(x, y), 0) << x << "," << y;
    // Nothing outside the outer ring is touched.
    for (int x = 60; x <= 245; ++x) {
        EXPECT_EQ(pixel(x, 69), 33);
        EXPECT_EQ(pixel(x, 161), 33);
    }
    EXPECT_EQ(pixel(64, 100), 33);
    EXPECT_EQ(pixel(241, 100), 33);
}

}  // namespace

namespace {

TEST(WaitKey, ConsumesOneKeyAnArrowIncludedAndServicesTheMusic) {
    headless_child::runWithKeys("key Down\nkey x\nkey y\nkey z\n", [](headless_child::Problems& p) {
        // Silence requested before the wait takes effect during it.
        requestedSong = -1;
        currentSong = 0;
        musicMuted = 0;
        waitKeyWithMusic();
        p.expectEq(currentSong, -1, "current song after the wait");
        p.expectEq(nextTypedKey(), std::string("x"), "the arrow ended the first wait");
        waitKeyWithMusic();
        p.expectEq(nextTypedKey(), std::string("z"), "the second wait took y only");
    });
}

}  // namespace

namespace {

// A key source that answers every other poll with nothing, as a keyboard between presses does.
std::deque<std::string> feed;
bool emptyPoll = false;
std::string fedKey() {
    emptyPoll = !emptyPoll;
    if (emptyPoll || feed.empty()) return "";
    std::string key = feed.front();
    feed.pop_front();
    return key;
}
std::vector<int> drawn;
void recordDraw(int selection) { drawn.push_back(selection); }
int afterKeys = 0;
void countAfterKey() { ++afterKeys; }

TEST(Menu, ArrowsWrapEnterChoosesAndEscapeLeavesOnlyWhereAllowed) {
    struct {
        const char* what;
        std::vector<std::string> keys;
        bool escapeLeaves;
        int chosen;
        std::vector<int> drawn;
    } cases[] = {
        {"down twice", {kKeyDown, kKeyDown, "\r"}, false, 3, {1, 2, 3}},
        {"up from the first wraps to the last", {kKeyUp, "\r"}, false, 4, {1, 4}},
        {"down past the last wraps to the first",
         {kKeyDown, kKeyDown, kKeyDown, kKeyDown, "\r"},
         false,
         1,
         {1, 2, 3, 4, 1}},
        {"escape leaves", {"\x1b", "\r"}, true, 0, {1}},
        {"escape and other keys move nothing",
         {"\x1b", "x", kKeyLeft, "\r"},
         false,
         1,
         {1, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        feed.assign(c.keys.begin(), c.keys.end());
        drawn.clear();
        afterKeys = 0;
        EXPECT_EQ(runMenu({4, recordDraw, fedKey, c.escapeLeaves, countAfterKey}, 1), c.chosen);
        EXPECT_EQ(drawn, c.drawn);
        // Every key read before the menu ended, escape aside, was followed by the after-key step.
        EXPECT_EQ(afterKeys, c.chosen == 0 ? 0 : int(c.keys.size()));
        // Escape leaves at once: the Enter after it stays unread.
        EXPECT_EQ(feed.size(), c.chosen == 0 ? 1u : 0u);
    }
}

}  // namespace

namespace {

TEST(Choice, ALetterInEitherCaseOrEscapeIsItsPlaceInTheKeys) {
    struct {
        std::string key;
        int place;
    } cases[] = {{"a", 0},  {"A", 0},  {"d", 3}, {"E", 4},   {"\x1b", 5},    {"e", 4},
                 {"f", -1}, {"1", -1}, {"", -1}, {"ab", -1}, {kKeyDown, -1}, {"\r", -1}};
    for (const auto& c : cases) EXPECT_EQ(choiceForKey("ABCDE\x1b", c.key), c.place) << c.key;
    // A yes-or-no question: confirm is yes and back is no, so a pad answers it without the panel.
    EXPECT_EQ(choiceForKey("YN", "\r"), 0);
    EXPECT_EQ(choiceForKey("YN", "\x1b"), 1);
    EXPECT_EQ(choiceForKey("YN", "n"), 1);
    EXPECT_EQ(choiceForKey("YN", " "), -1);
}

// The song heard at each poll shows where the wait pumps the music: a pump switches to the song
// requested, and each poll asks for another.
std::deque<std::string> choiceKeys;
std::vector<int> songAtPoll;
std::string choiceKey() {
    songAtPoll.push_back(currentSong);
    requestedSong = 90 + int(songAtPoll.size());  // no song of the game's: nothing plays
    std::string key = choiceKeys.front();
    choiceKeys.pop_front();
    return key;
}
bool notB(int choice) { return choice != 1; }

TEST(Choice, WaitsForOneOfItsKeysAndPumpsTheMusicWhereTheScreenAsks) {
    struct {
        const char* what;
        ChoiceMusic music;
        bool (*accepts)(int);
        int chosen;
        std::vector<int> songs;  // currentSong at each of the polls "", "x", "b", "C"
    } cases[] = {
        {"before every poll", ChoiceMusic::beforePoll, nullptr, 1, {90, 91, 92}},
        {"after every miss", ChoiceMusic::afterMiss, nullptr, 1, {0, 91, 92}},
        {"not at all", ChoiceMusic::none, nullptr, 1, {0, 0, 0}},
        {"a key turned down is a miss", ChoiceMusic::afterMiss, notB, 2, {0, 91, 92, 93}},
    };
    musicMuted = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        choiceKeys = {"", "x", "b", "C"};
        songAtPoll.clear();
        currentSong = 0;
        requestedSong = 90;
        EXPECT_EQ(waitChoice({"ABC", c.music, choiceKey, c.accepts}), c.chosen);
        EXPECT_EQ(songAtPoll, c.songs);
    }
    requestedSong = currentSong = -1;
}

}  // namespace
