// tests/platform/panel_speech_test.cpp - the on-screen keyboard heard: opening, the key under the
// highlight as it moves, the case, closing, in the text log as a voice is given them; and the
// presses a pad takes to type names on it.
#include <gtest/gtest.h>

#include <cstdio>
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
              kConfirm = int(platform::GameKey::Confirm), kBack = int(platform::GameKey::Menu);

TEST(PanelSpeech, OpeningMovingTheCaseAndClosingAreSaid) {
    support::ScratchFolder scratch("panel");
    ASSERT_TRUE(scratch.made());
    platform::Options opts;
    opts.textLog = scratch.file("words.txt");
    ASSERT_TRUE(platform::openWords(opts));
    PadInput pad;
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
    platform::closeWords();
    EXPECT_EQ(support::readFile(opts.textLog),
              "0 Keyboard open, A\n0 B\n0 A\n0 J\n0 0\n0 J\n0 T\n0 ?\n0 Enter\n0 Delete\n0 Space\n"
              "0 Case key, now capitals\n0 Small letters\n0 Space\n0 x\n0 Keyboard closed\n");
}

// The presses to type a name on the panel, by the fewest moves: the keyboard button that opens
// it, the moves and confirms of each letter (and of the case key where the case changes), Enter.
int pressesFor(const std::string& name) {
    PadInput pad;
    int presses = 1;
    pad.press(platform::kPadKeyboard);
    auto type = [&](int key) {
        for (int action : pad.pressesToType(key)) {
            pad.press(action);
            ++presses;
        }
    };
    for (char c : name) {
        const bool small = c >= 'a' && c <= 'z';
        if (small != pad.smallLetters()) type(PadInput::panelKeyOf('\0'));
        type(PadInput::panelKeyOf(c));
    }
    type(PadInput::panelKeyOf('\r'));
    return presses;
}

TEST(PanelSpeech, PressesToTypeANameTakeTheShortestWayRoundTheRows) {
    struct Case {
        const char* name;
        int presses;
    };
    // The keyboard types each of these in its letters and Enter.
    const Case cases[] = {{"Bo", 16}, {"Aldric", 32}, {"Brenna", 29}, {"Tobias", 32}};
    for (const Case& c : cases) {
        std::printf("%-8s pad %2d presses, keyboard %zu\n", c.name, pressesFor(c.name),
                    std::string(c.name).size() + 1);
        EXPECT_EQ(pressesFor(c.name), c.presses) << c.name;
    }
}

}  // namespace
