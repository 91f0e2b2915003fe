// tests/platform/keys_test.cpp - the SDL host's keys under the dummy video driver: synthetic key events through the built-in and the player's bindings into the typed-key queue and the held table, and the settings file the first start writes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "scratch_files.h"
#include "platform/platform.h"
#include "platform/paths.h"
#include "platform/settings.h"

namespace {

// One host key event: pressed or released, with the text it types (if any) and Num Lock.
struct KeyEvent {
    SDL_Keycode key;
    bool down;
    const char* text;  // nullptr: types nothing
    bool numLock;
};

void push(const KeyEvent& k) {
    SDL_Event e{};
    e.type = k.down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = k.down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = k.key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(k.key);
    e.key.keysym.mod = k.numLock ? KMOD_NUM : KMOD_NONE;
    SDL_PushEvent(&e);
    if (k.down && k.text) {
        SDL_Event t{};
        t.type = SDL_TEXTINPUT;
        std::snprintf(t.text.text, sizeof t.text.text, "%s", k.text);
        SDL_PushEvent(&t);
    }
}

// The typed keys in the queue, each in brackets, extended keys as "ext" and their scan code.
std::string drainTyped() {
    platform::pumpEvents();
    std::string all, key;
    while (platform::popTypedKey(key)) {
        if (key.size() == 2 && key[0] == '\xff')
            all += "[ext" + std::to_string(int(uint8_t(key[1]))) + "]";
        else
            all += "[" + key + "]";
    }
    return all;
}

// What one key event should give: the typed keys, and the DOS scan codes held at the next retrace.
struct Step {
    KeyEvent event;
    const char* typed;
    std::vector<int> held;
};

// The options of a small window on the dummy video and sound drivers, which these children use.
platform::Options dummyHostOptions() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    platform::Options opts;
    opts.window = true;
    opts.scale = 1;
    return opts;
}

// Starts the SDL host on the dummy video driver with the settings text, plays the steps and
// checks each; the verdict comes back as the child's exit code.
void playSteps(const std::string& settings, const std::vector<Step>& steps) {
    EXPECT_EXIT(
        {
            platform::Options opts = dummyHostOptions();
            support::ScratchFolder scratch("keys");
            if (!settings.empty()) {
                support::writeFile(scratch.file("keys.ini"), settings);
                platform::loadSettings(scratch.file("keys.ini"), opts);
            }
            if (!platform::start(opts)) std::_Exit(2);
            bool bad = false;
            for (const Step& s : steps) {
                push(s.event);
                const std::string typed = drainTyped();
                platform::waitForNextRetrace();
                std::string held;
                for (int code : {1, 28, 57, 72, 75, 77, 80})
                    if (platform::isHeld(code)) held += std::to_string(code) + " ";
                std::string expectedHeld;
                for (int code : s.held) expectedHeld += std::to_string(code) + " ";
                if (typed != s.typed || held != expectedHeld) {
                    std::fprintf(stderr, "key %s %s: typed '%s' (expected '%s'), held '%s' (expected '%s')\n",
                                 SDL_GetKeyName(s.event.key), s.event.down ? "down" : "up", typed.c_str(), s.typed,
                                 held.c_str(), expectedHeld.c_str());
                    bad = true;
                }
            }
            platform::shutdown();
            std::_Exit(bad ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(SdlKeys, TheBuiltInKeysTypeAndHoldAsTheGameExpects) {
    playSteps("", {
                      {{SDLK_UP, true, nullptr, false}, "[ext72]", {72}},
                      {{SDLK_UP, false, nullptr, false}, "", {}},
                      {{SDLK_KP_6, true, nullptr, false}, "[ext77]", {77}},
                      {{SDLK_KP_6, false, nullptr, false}, "", {}},
                      {{SDLK_KP_8, true, "8", true}, "[8]", {72}},  // Num Lock: the digit, still walking
                      {{SDLK_KP_8, false, nullptr, true}, "", {}},
                      {{SDLK_RETURN, true, nullptr, false}, "[\r]", {28}},
                      {{SDLK_RETURN, false, nullptr, false}, "", {}},
                      {{SDLK_KP_ENTER, true, nullptr, false}, "[\r]", {28}},
                      {{SDLK_KP_ENTER, false, nullptr, false}, "", {}},
                      {{SDLK_ESCAPE, true, nullptr, false}, "[\x1b]", {1}},
                      {{SDLK_ESCAPE, false, nullptr, false}, "", {}},
                      {{SDLK_SPACE, true, " ", false}, "[ ]", {57}},
                      {{SDLK_SPACE, false, nullptr, false}, "", {}},
                      {{SDLK_q, true, "Q", false}, "[Q]", {}},
                      {{SDLK_q, false, nullptr, false}, "", {}},
                      {{SDLK_F1, true, nullptr, false}, "[ext59]", {}},
                      {{SDLK_TAB, true, nullptr, false}, "[\t]", {}},
                  });
}

TEST(SdlKeys, BoundKeysGiveTheirGameKeyAndLettersStayThemselves) {
    playSteps("[keys]\nup = W, Up\nmenu = F1\nconfirm = Tab, Return\nhelp = H, F2\ntalk = Insert\n",
              {
                  {{SDLK_w, true, "w", false}, "[w]", {72}},  // types itself, walks up
                  {{SDLK_w, false, nullptr, false}, "", {}},
                  {{SDLK_UP, true, nullptr, false}, "[ext72]", {72}},
                  {{SDLK_UP, false, nullptr, false}, "", {}},
                  {{SDLK_KP_8, true, nullptr, false}, "", {}},  // no longer bound to up
                  {{SDLK_KP_8, false, nullptr, false}, "", {}},
                  {{SDLK_F1, true, nullptr, false}, "[\x1b]", {1}},
                  {{SDLK_F1, false, nullptr, false}, "", {}},
                  {{SDLK_ESCAPE, true, nullptr, false}, "", {}},  // menu moved to F1
                  {{SDLK_ESCAPE, false, nullptr, false}, "", {}},
                  {{SDLK_TAB, true, nullptr, false}, "[\r]", {28}},
                  {{SDLK_TAB, false, nullptr, false}, "", {}},
                  {{SDLK_F2, true, nullptr, false}, "[H]", {}},
                  {{SDLK_INSERT, true, nullptr, false}, "[ ]", {57}},
                  {{SDLK_INSERT, false, nullptr, false}, "", {}},
                  {{SDLK_SPACE, true, " ", false}, "[ ]", {}},  // still types a space; no longer holds talk
                  {{SDLK_h, true, "h", false}, "[h]", {}},
              });
}

// The first start with a display writes the settings file of defaults; a later one leaves the
// player's file as it is.
TEST(SdlKeys, TheFirstStartWritesTheSettingsFileAndNoLaterOneRewritesIt) {
    support::ScratchFolder scratch("keys");
    const std::string path = scratch.file("config/gloomfen/gloomfen.ini");
    auto startOnce = [&path]() {
        EXPECT_EXIT(
            {
                platform::Options opts = dummyHostOptions();
                opts.configFile = path;
                if (!platform::start(opts)) std::_Exit(2);
                platform::shutdown();
                std::_Exit(0);
            },
            ::testing::ExitedWithCode(0), "wrote the settings file|^$");
    };
    startOnce();
    EXPECT_EQ(support::readFile(path), platform::defaultSettingsText());
    ASSERT_TRUE(support::writeFile(path, "[video]\nscale = 2\n"));
    startOnce();
    EXPECT_EQ(support::readFile(path), "[video]\nscale = 2\n");
}

// F12 writes the screen into screenshots/ of the save folder and says so in the window's title
// for two seconds; the picture itself is left alone. Runs in the child; its exit code is the verdict.
void screenshotChild(const std::string& saves) {
    platform::Options opts = dummyHostOptions();
    opts.dataDir = ".";
    opts.saveDir = saves;
    if (!platform::settleFolders(opts) || !platform::start(opts)) std::_Exit(2);
    static uint8_t pixels[320 * 200] = {};
    static platform::Rgb6 palette[256] = {};
    pixels[0] = 1;
    palette[1] = {63, 0, 0};
    platform::present(pixels, 320, 200, palette);
    platform::setWindowTitle("Gloomfen");
    push({SDLK_F12, true, nullptr, false});
    platform::pumpEvents();
    SDL_Window* window = SDL_GetWindowFromID(1);
    const std::string during = window ? SDL_GetWindowTitle(window) : "";
    std::string key;
    const bool typed = platform::popTypedKey(key);
    SDL_Delay(2100);
    platform::pumpEvents();
    const std::string after = window ? SDL_GetWindowTitle(window) : "";
    platform::shutdown();
    std::fprintf(stderr, "title '%s' then '%s'%s\n", during.c_str(), after.c_str(), typed ? ", a key typed" : "");
    std::_Exit(during == "Gloomfen - Screenshot saved" && after == "Gloomfen" && !typed ? 0 : 1);
}

TEST(SdlKeys, F12SavesAScreenshotInTheSaveFolderAndTheTitleSaysSo) {
    support::ScratchFolder scratch("keys");
    const std::string saves = scratch.file("saves");
    EXPECT_EXIT(screenshotChild(saves), ::testing::ExitedWithCode(0), "");
    std::vector<std::string> shots;
    for (const auto& entry : std::filesystem::directory_iterator(saves + "/screenshots"))
        shots.push_back(entry.path().filename().string());
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].rfind("gloomfen-", 0), 0u) << shots[0];
    const std::string png = support::readFile(saves + "/screenshots/" + shots[0]);
    EXPECT_EQ(png.compare(1, 3, "PNG"), 0);
}

}  // namespace
