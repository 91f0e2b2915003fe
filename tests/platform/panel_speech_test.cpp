// tests/platform/panel_speech_test.cpp - the on-screen keyboard heard: opening, the key under the
// highlight as it moves, the case, closing, in the text log as a voice is given them; and the
// presses a pad takes to type names on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "platform/game_keys.h"
#include "platform/pad.h"
#include "platform/speech.h"
#include "scratch_files.h"

namespace {

using platform::detail::PadInput;
constexpr int kUp = int(platform::GameKey::Up), kDown = int(platform::GameKey::Down),
              kLeft = int(platform::GameKey::Left), kRight = int(platform::GameKey::Right),
              kConfirm = int(platform::GameKey::Confirm), kBack = int(platform::GameKey::Menu),
              kTalk = int(platform::GameKey::Talk);

// The words the panel says, written to a text log as a listener would hear them.
class PanelWords : public ::testing::Test {
protected:
    bool listening() {
        opts_.textLog = scratch_.file("words.txt");
        return scratch_.made() && platform::openWords(opts_);
    }
    std::string heard() {
        platform::closeWords();
        return support::readFile(opts_.textLog);
    }
    PadInput pad;

private:
    support::ScratchFolder scratch_{"panel"};
    platform::Options opts_;
};

TEST_F(PanelWords, OpeningMovingTheCaseAndClosingAreSaid) {
    ASSERT_TRUE(listening());
    pad.press(platform::kPadKeyboard);
    pad.press(kRight);
    pad.press(kLeft);
    pad.press(kLeft);                                                   // round the row's end to J
    pad.press(kUp);                                                     // the digits above it
    for (int action : {kDown, kDown, kDown, kDown}) pad.press(action);  // down to Enter
    pad.press(kLeft);
    pad.press(kLeft);
    pad.press(kLeft);  // Del, Space, the case key
    pad.press(kConfirm);
    pad.press(kRight);
    pad.press(kUp);       // the small x above
    pad.press(kConfirm);  // types it: the screen says what was typed, the panel nothing
    pad.press(kBack);
    EXPECT_EQ(heard(),
              "0 Keyboard open, A\n0 B\n0 A\n0 J\n0 0\n0 J\n0 T\n0 ?\n0 Enter\n0 Delete\n0 Space\n"
              "0 Case key, now capitals\n0 Small letters\n0 Space\n0 x\n0 Keyboard closed\n");
}

// Words of the names layout: the three keys under the highlight, in the panel's case.
TEST_F(PanelWords, TheNamesLayoutSaysTheThreeKeysUnderTheHighlight) {
    ASSERT_TRUE(listening());
    pad.setLayout(platform::PanelLayout::Names);
    pad.press(platform::kPadKeyboard);
    pad.press(kTalk);  // A: the name's first letter, and small letters after it
    for (int action : {kRight, kDown, kDown, kDown})
        pad.press(action);  // down round the foot to the digits
    pad.press(kLeft);
    pad.press(kLeft);  // round the row's start to the last three
    for (int action : {kUp, kUp, kUp, kUp}) pad.press(action);  // Enter, the case key
    pad.press(platform::kPadKeyboard);
    EXPECT_EQ(heard(),
              "0 Keyboard open, A, I, N\n0 Small letters\n0 e, l, r\n0 b, f, u\n0 ., ?, Space\n"
              "0 4, 5, 6\n0 1, 2, 3\n0 7, 8, 9\n0 Delete, Enter\n0 j, q, z\n0 o, s, t\n"
              "0 w, x, Case key, now small letters\n0 Keyboard closed\n");
}

// The presses to type a name on the panel, by the fewest moves: the keyboard button that opens
// it, the moves and presses of each letter (and of the case key where the case changes), then
// Enter (by Start on the names layout).
int pressesFor(const std::string& name, platform::PanelLayout layout) {
    PadInput pad;
    pad.setLayout(layout);
    int presses = 1;
    pad.press(platform::kPadKeyboard);
    auto type = [&](int key) {
        for (int action : pad.pressesToType(key)) {
            pad.press(action);
            ++presses;
        }
    };
    for (char c : name) {
        const bool letter = std::isalpha(static_cast<unsigned char>(c)) != 0;
        const bool small = c >= 'a' && c <= 'z';
        if (letter && small != pad.smallLetters()) type(PadInput::panelKeyOf('\0', layout));
        type(PadInput::panelKeyOf(c, layout));
    }
    if (layout == platform::PanelLayout::Names) {
        EXPECT_EQ(pad.press(platform::kPadMenuEnter), "\r");
        ++presses;
    } else {
        type(PadInput::panelKeyOf('\r', layout));
    }
    EXPECT_FALSE(pad.panelOpen()) << name;
    return presses;
}

TEST(PanelSpeech, PressesToTypeANameTakeTheShortestWayRoundTheRows) {
    struct Case {
        platform::PanelLayout layout;
        const char* name;
        int presses;
    };
    constexpr auto kClassic = platform::PanelLayout::Classic, kNames = platform::PanelLayout::Names;
    // The keyboard types each of these in its letters and Enter.
    const Case cases[] = {
        {kClassic, "Bo", 16},     {kClassic, "Aldric", 32}, {kClassic, "Brenna", 29},
        {kClassic, "Tobias", 32}, {kNames, "Bo", 8},        {kNames, "Aldric", 15},
        {kNames, "Brenna", 12},   {kNames, "Tobias", 14},   {kNames, "Ann Lee", 14},
    };
    for (const Case& c : cases) {
        std::printf("%-8s %s: pad %2d presses, keyboard %zu\n", c.name,
                    platform::detail::panelLayoutName(c.layout), pressesFor(c.name, c.layout),
                    std::string(c.name).size() + 1);
        EXPECT_EQ(pressesFor(c.name, c.layout), c.presses) << c.name;
    }
}

// Names it was not laid out by: six letters each take at most 19 presses, 16 or fewer mostly.
TEST(PanelSpeech, SixLetterNamesTakeAboutSixteenPressesOnTheNamesLayout) {
    std::istringstream names(support::readFile(GLOOMFEN_TEST_DIR "/fixtures/names6.txt"));
    std::string name;
    int count = 0, total = 0, worst = 0, within = 0, classicTotal = 0, classicWorst = 0;
    while (names >> name) {
        ASSERT_EQ(name.size(), 6u) << name;
        const int presses = pressesFor(name, platform::PanelLayout::Names);
        const int classic = pressesFor(name, platform::PanelLayout::Classic);
        ++count;
        total += presses;
        worst = std::max(worst, presses);
        within += presses <= 16;
        classicTotal += classic;
        classicWorst = std::max(classicWorst, classic);
    }
    ASSERT_GE(count, 200);
    std::printf(
        "%d names: mean %.2f presses, worst %d, %d in 16 or fewer (classic: mean %.2f, "
        "worst %d)\n",
        count, double(total) / count, worst, within, double(classicTotal) / count, classicWorst);
    EXPECT_LE(worst, 19);
    EXPECT_LE(total, 15 * count);
    EXPECT_GE(within * 10, count * 9);
}

}  // namespace
