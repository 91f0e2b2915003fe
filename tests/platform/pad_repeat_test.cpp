// tests/platform/pad_repeat_test.cpp - the pad's held direction in a real window on a private X server: a press after the game slept types once, a held one repeats only after half a second of holding, and a name typed on the on-screen keyboard with pauses comes out as pressed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "virtual_pad.h"
#include "window_game.h"

namespace {

using Clock = std::chrono::steady_clock;

// A virtual pad, opened as the game would find it.
SDL_Joystick* attachPad() {
    const int device = support::attachVirtualPad("test pad");
    return device < 0 ? nullptr : SDL_JoystickOpen(device);
}

// The game waits for keys as its screens do (poll, and rest on an empty poll) while another thread
// works the pad as a player would: after 0.7 s of nothing, Right pressed for 0.2 s; 0.3 s later
// held for 1.2 s; then Escape ends the wait. Counts the Rights typed by each press.
void pauseThenPressChild() {
    platform::Options opts;
    opts.window = true;
    opts.scale = 1;
    if (!platform::start(opts)) std::_Exit(2);
    static uint8_t pixels[320 * 200] = {};
    static platform::Rgb6 palette[256] = {};
    platform::present(pixels, 320, 200, palette);
    SDL_Joystick* pad = attachPad();
    if (!pad) {
        std::fprintf(stderr, "no virtual pad: %s\n", SDL_GetError());
        std::_Exit(3);
    }
    const Clock::time_point start = Clock::now();
    std::thread player([pad] {
        auto hold = [pad](int ms) {
            SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1);
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0);
        };
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        hold(200);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        hold(1200);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        SDL_Event escape{};
        escape.type = SDL_KEYDOWN;
        escape.key.state = SDL_PRESSED;
        escape.key.keysym.sym = SDLK_ESCAPE;
        escape.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
        SDL_PushEvent(&escape);
    });
    int first = 0, second = 0;
    std::string key;
    for (;;) {
        platform::pumpEvents();
        if (!platform::popTypedKey(key)) {
            platform::idle();
            continue;
        }
        if (key == "\x1b") break;
        if (key != "\xff\x4d") continue;
        const double at = std::chrono::duration<double>(Clock::now() - start).count();
        (at < 1.1 ? first : second) += 1;
    }
    player.join();
    platform::shutdown();
    std::fprintf(stderr, "the short press typed %d Rights, the long one %d\n", first, second);
    // Held for 1.2 s: the press, then after 0.5 s a Right every 2 retraces (about 25); a busy
    // machine may lose a few, never gain.
    std::_Exit(first == 1 && second >= 10 && second <= 27 ? 0 : 1);
}

TEST(PadRepeat, APressAfterAPauseTypesOnceAndAHeldOneRepeatsAfterHalfASecond) {
    support::PrivateDisplay display;
    ASSERT_TRUE(display.ready()) << "Xvfb could not start";
    setenv("DISPLAY", display.name().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_EXIT(pauseThenPressChild(), ::testing::ExitedWithCode(0), "");
}

// The game waits for keys as its screens do while another thread types a name on the names layout
// of the on-screen keyboard in a real window, as a player would, a third of a second between the
// presses: the top button opens it, the D-pad moves, the left button types, Start types Enter.
void nameInAWindowChild() {
    platform::Options opts;
    opts.window = true;
    opts.scale = 1;
    opts.padKeyboard = platform::PanelLayout::Names;
    if (!platform::start(opts)) std::_Exit(2);
    static uint8_t pixels[320 * 200] = {};
    static platform::Rgb6 palette[256] = {};
    platform::present(pixels, 320, 200, palette);
    SDL_Joystick* pad = attachPad();
    if (!pad) {
        std::fprintf(stderr, "no virtual pad: %s\n", SDL_GetError());
        std::_Exit(3);
    }
    std::thread player([pad] {
        const int presses[] = {SDL_CONTROLLER_BUTTON_Y,          SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                               SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_X,
                               SDL_CONTROLLER_BUTTON_DPAD_UP,    SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
                               SDL_CONTROLLER_BUTTON_X,          SDL_CONTROLLER_BUTTON_START};
        for (int button : presses) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            SDL_JoystickSetVirtualButton(pad, button, 1);
            std::this_thread::sleep_for(std::chrono::milliseconds(80));
            SDL_JoystickSetVirtualButton(pad, button, 0);
        }
    });
    std::string typed, key;
    const Clock::time_point start = Clock::now();
    while (typed.size() < 3 && Clock::now() - start < std::chrono::seconds(10)) {
        platform::pumpEvents();
        if (platform::popTypedKey(key))
            typed += key;
        else
            platform::idle();
    }
    player.join();
    platform::shutdown();
    std::fprintf(stderr, "typed '%s'\n", typed.c_str());
    std::_Exit(typed == "Bo\r" ? 0 : 1);
}

TEST(PadRepeat, ANameTypedOnTheNamesKeyboardInAWindowTypesEachPressOnce) {
    support::PrivateDisplay display;
    ASSERT_TRUE(display.ready()) << "Xvfb could not start";
    setenv("DISPLAY", display.name().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_EXIT(nameInAWindowChild(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
