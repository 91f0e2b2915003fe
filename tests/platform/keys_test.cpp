// tests/platform/keys_test.cpp - the SDL host's keys and pads under the dummy video driver: synthetic key events and a virtual pad through the built-in and the player's bindings into the typed-key queue and the held table, and the settings file the first start writes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "platform/platform.h"
#include "platform/settings.h"
#include "scratch_files.h"
#include "virtual_pad.h"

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
                    std::fprintf(
                        stderr,
                        "key %s %s: typed '%s' (expected '%s'), held '%s' (expected '%s')\n",
                        SDL_GetKeyName(s.event.key), s.event.down ? "down" : "up", typed.c_str(),
                        s.typed, held.c_str(), expectedHeld.c_str());
                    bad = true;
                }
            }
            platform::shutdown();
            std::_Exit(bad ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(SdlKeys, TheBuiltInKeysTypeAndHoldAsTheGameExpects) {
    playSteps(
        "", {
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
                  {{SDLK_SPACE, true, " ", false},
                   "[ ]",
                   {}},  // still types a space; no longer holds talk
                  {{SDLK_h, true, "h", false}, "[h]", {}},
              });
}

// One change to a virtual pad: a button or an axis of the left stick set, the pad pulled out, or
// a second pad plugged in.
enum class PadChange { button, axis, unplug };
struct PadStep {
    PadChange change;
    int which;  // SDL_GameControllerButton or SDL_GameControllerAxis
    int value;  // 1 or 0 for a button, the axis's position
    const char* typed;
    std::vector<int> held;
};

// A virtual pad of SDL's standard buttons and axes; a Nintendo Switch Pro pad by its USB ids.
int attachPad(bool nintendo) {
    return nintendo ? support::attachVirtualPad("test Switch Pro pad", 0x057e, 0x2009)
                    : support::attachVirtualPad("test pad");
}

// Starts the SDL host with the settings text and a virtual pad, plays the steps and checks each
// (the typed keys at once, the held scan codes at the next retrace); the verdict is the child's exit code.
void padStepsChild(const std::string& settings, bool nintendo, const std::vector<PadStep>& steps) {
    {
        platform::Options opts = dummyHostOptions();
        support::ScratchFolder scratch("pad");
        if (!settings.empty()) {
            support::writeFile(scratch.file("pad.ini"), settings);
            platform::loadSettings(scratch.file("pad.ini"), opts);
        }
        if (!platform::start(opts)) std::_Exit(2);
        const int device = attachPad(nintendo);
        SDL_Joystick* stick = device < 0 ? nullptr : SDL_JoystickOpen(device);
        if (!stick) {
            std::fprintf(stderr, "no virtual pad: %s\n", SDL_GetError());
            std::_Exit(3);
        }
        drainTyped();  // the pad is opened as it arrives
        bool bad = false;
        for (const PadStep& s : steps) {
            if (s.change == PadChange::button)
                SDL_JoystickSetVirtualButton(stick, s.which, Uint8(s.value));
            if (s.change == PadChange::axis)
                SDL_JoystickSetVirtualAxis(stick, s.which, Sint16(s.value));
            if (s.change == PadChange::unplug) {
                SDL_JoystickClose(stick);
                SDL_JoystickDetachVirtual(device);
            }
            const std::string typed = drainTyped();
            platform::waitForNextRetrace();
            std::string held, expectedHeld;
            for (int code : {1, 28, 57, 72, 75, 77, 80})
                if (platform::isHeld(code)) held += std::to_string(code) + " ";
            for (int code : s.held) expectedHeld += std::to_string(code) + " ";
            if (typed != s.typed || held != expectedHeld) {
                std::fprintf(
                    stderr, "pad %d %d=%d: typed '%s' (expected '%s'), held '%s' (expected '%s')\n",
                    int(s.change), s.which, s.value, typed.c_str(), s.typed, held.c_str(),
                    expectedHeld.c_str());
                bad = true;
            }
        }
        platform::shutdown();
        std::_Exit(bad ? 1 : 0);
    }
}

void playPadSteps(const std::string& settings, bool nintendo, const std::vector<PadStep>& steps) {
    EXPECT_EXIT(padStepsChild(settings, nintendo, steps), ::testing::ExitedWithCode(0), "");
}

constexpr PadChange kButton = PadChange::button, kAxis = PadChange::axis,
                    kUnplug = PadChange::unplug;

// By position on a pad of the usual layout: the D-pad walks and types the arrows, the bottom
// button confirms, the right one is Escape, the left one talks, Back is help, the left shoulder
// the music; the stick walks beyond its dead zone and lets go only well inside it.
TEST(SdlPad, TheBuiltInButtonsTypeAndHoldAsTheKeyboardDoes) {
    playPadSteps(
        "", false,
        {
            {kButton, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1, "[ext77]", {77}},
            {kButton, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0, "", {}},
            {kButton, SDL_CONTROLLER_BUTTON_A, 1, "[\r]", {28}},
            {kButton, SDL_CONTROLLER_BUTTON_A, 0, "", {}},
            {kButton, SDL_CONTROLLER_BUTTON_B, 1, "[\x1b]", {1}},
            {kButton, SDL_CONTROLLER_BUTTON_B, 0, "", {}},
            {kButton, SDL_CONTROLLER_BUTTON_X, 1, "[ ]", {57}},
            {kButton, SDL_CONTROLLER_BUTTON_X, 0, "", {}},
            {kButton, SDL_CONTROLLER_BUTTON_BACK, 1, "[H]", {}},
            {kButton, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 1, "[M]", {}},
            {kButton, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 1, "[\t]", {}},
            {kAxis, SDL_CONTROLLER_AXIS_LEFTX, 9000, "", {}},  // inside the dead zone
            {kAxis, SDL_CONTROLLER_AXIS_LEFTX, 20000, "[ext77]", {77}},
            {kAxis, SDL_CONTROLLER_AXIS_LEFTX, 12000, "", {77}},  // back a little: still held
            {kAxis, SDL_CONTROLLER_AXIS_LEFTX, 16000, "", {77}},  // no second press
            {kAxis, SDL_CONTROLLER_AXIS_LEFTX, 5000, "", {}},
            {kAxis, SDL_CONTROLLER_AXIS_LEFTY, -30000, "[ext72]", {72}},
            {kAxis, SDL_CONTROLLER_AXIS_LEFTY, 0, "", {}},
            {kButton, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1, "[ext80]", {80}},
            {kUnplug, 0, 0, "", {}},  // pulled out while held: the key is let go
        });
}

// A Nintendo-style pad confirms on the right: its a and b trade places, unless the settings say
// otherwise; a rebound button gives its new game key.
TEST(SdlPad, ANintendoPadConfirmsOnTheRightAndTheSettingsRebind) {
    playPadSteps("", true,
                 {
                     {kButton, SDL_CONTROLLER_BUTTON_B, 1, "[\r]", {28}},
                     {kButton, SDL_CONTROLLER_BUTTON_B, 0, "", {}},
                     {kButton, SDL_CONTROLLER_BUTTON_A, 1, "[\x1b]", {1}},
                     {kButton, SDL_CONTROLLER_BUTTON_A, 0, "", {}},
                 });
    playPadSteps("[gamepad]\nlayout = xbox\nrightshoulder = quit\nx = confirm\n", true,
                 {
                     {kButton, SDL_CONTROLLER_BUTTON_A, 1, "[\r]", {28}},
                     {kButton, SDL_CONTROLLER_BUTTON_A, 0, "", {}},
                     {kButton, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 1, "[Q]", {}},
                     {kButton, SDL_CONTROLLER_BUTTON_X, 1, "[\r]", {28}},
                 });
}

// A stick SDL knows no mapping for plays once gamecontrollerdb.txt of the settings folder maps
// it, whichever settings file the run reads; a file too large for the game is not read at all, and
// the pads SDL knows play as ever. The child writes the file (the stick's mapping line, then
// padding) into folder, starts the host with the settings file named, and exits 0 when the stick
// and a known pad type what is expected.
void mappingFileChild(const std::string& folder, const std::string& settingsFolder,
                      const std::string& named, const std::string& padding, bool mapped) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
    desc.nbuttons = 4;
    desc.vendor_id = 0x1234;
    desc.product_id = 0x5678;
    desc.name = "test stick";
    // Its GUID, from a first attachment before the host starts.
    char guid[64] = {};
    if (SDL_Init(SDL_INIT_JOYSTICK) != 0) std::_Exit(3);
    const int first = SDL_JoystickAttachVirtualEx(&desc);
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(first), guid, sizeof guid);
    const bool knownBefore = SDL_IsGameController(first);
    SDL_Quit();
    std::filesystem::create_directories(folder);
    std::filesystem::create_directories(settingsFolder + "/gloomfen");
    support::writeFile(folder + "/gamecontrollerdb.txt",
                       std::string(guid) + ",test stick,a:b3,b:b2,platform:Linux,\n" + padding);
    setenv("XDG_CONFIG_HOME", settingsFolder.c_str(), 1);
    platform::Options opts = dummyHostOptions();
    opts.configFile = named;  // as --config names it
    std::filesystem::create_directories(std::filesystem::path(named).parent_path());
    support::writeFile(opts.configFile, "");
    if (!platform::start(opts)) std::_Exit(2);
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    SDL_Joystick* stick = SDL_JoystickOpen(device);
    SDL_Joystick* pad = SDL_JoystickOpen(support::attachVirtualPad("test pad"));
    drainTyped();
    SDL_JoystickSetVirtualButton(stick, 3, 1);  // mapped as a: confirm
    const std::string typed = drainTyped();
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_B, 1);
    const std::string typedOnPad = drainTyped();
    platform::shutdown();
    std::fprintf(stderr, "known before: %d, typed '%s', on the known pad '%s'\n", int(knownBefore),
                 typed.c_str(), typedOnPad.c_str());
    std::_Exit(!knownBefore && typed == (mapped ? "[\r]" : "") && typedOnPad == "[\x1b]" ? 0 : 1);
}

// Lines of comment, as many as asked.
std::string commentLines(int count) {
    std::string lines;
    for (int i = 0; i < count; ++i) lines += "# a comment\n";
    return lines;
}

TEST(SdlPad, TheMappingFileOfTheSettingsFolderMakesAnUnknownStickAPad) {
    support::ScratchFolder scratch("pad");
    const char* const refused =
        "gamecontrollerdb.txt is larger than a file of pad mappings can be \\(1048576 bytes, "
        "4000 lines\\); it is not read, and the pads SDL knows work as ever";
    struct Case {
        const char* what;
        bool inSettingsFolder;  // else beside the settings file named
        std::string padding;    // after the stick's line
        bool mapped;
        const char* said;  // on stderr
    };
    const Case cases[] = {
        {"in the settings folder", true, "", true, "known before: 0"},
        {"beside the named settings file only", false, "", false, "known before: 0"},
        {"of 4,000 lines", true, commentLines(3999), true, "known before: 0"},
        {"of 4,001 lines", true, commentLines(4000), false, refused},
        {"of more than 1 MiB", true, std::string(1 << 20, '#'), false, refused},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string root = scratch.file(std::to_string(++n));
        const std::string folder = root + (c.inSettingsFolder ? "/config/gloomfen" : "/elsewhere");
        EXPECT_EXIT(mappingFileChild(folder, root + "/config", root + "/elsewhere/named.ini",
                                     c.padding, c.mapped),
                    ::testing::ExitedWithCode(0), c.said);
    }
}

// The top button opens the on-screen keyboard: the D-pad then moves its highlight (walking
// nothing), the face buttons type the letters, and the right one (classic) or Start (names) ends
// it; the keyboard's arrows and Enter work it too.
struct PanelRun {
    platform::PanelLayout layout;
    int first;  // the button that types the letter the panel opens on (or beside it)
    int close;  // the button that closes the panel
    const char* typed;
};

void panelChild(const PanelRun& run) {
    {
        platform::Options opts = dummyHostOptions();
        opts.padKeyboard = run.layout;
        if (!platform::start(opts)) std::_Exit(2);
        const int device = attachPad(false);
        SDL_Joystick* stick = device < 0 ? nullptr : SDL_JoystickOpen(device);
        if (!stick) std::_Exit(3);
        drainTyped();
        auto press = [stick](int button) {
            SDL_JoystickSetVirtualButton(stick, button, 1);
            std::string typed = drainTyped();
            SDL_JoystickSetVirtualButton(stick, button, 0);
            return typed + drainTyped();
        };
        std::string typed = press(SDL_CONTROLLER_BUTTON_Y);  // opens on A (names: A I N)
        typed += press(run.first);                           // A
        SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1);
        typed += drainTyped();
        platform::waitForNextRetrace();
        const bool walked = platform::isHeld(77);
        SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0);
        typed += drainTyped();
        typed += press(SDL_CONTROLLER_BUTTON_A);  // B (names: l)
        push({SDLK_UP, true, nullptr, false});    // up to the digits: 2 (names: to P V Y)
        typed += drainTyped();
        platform::waitForNextRetrace();
        const bool walkedByKey = platform::isHeld(72);
        push({SDLK_UP, false, nullptr, false});
        push({SDLK_RETURN, true, nullptr, false});
        typed += drainTyped();
        if (run.layout == platform::PanelLayout::Names)
            typed += press(SDL_CONTROLLER_BUTTON_B);  // y, the right of the three
        typed += press(run.close);                    // closed (names: by Enter)
        typed += press(SDL_CONTROLLER_BUTTON_A);      // Enter again
        platform::shutdown();
        std::fprintf(stderr, "typed '%s'%s%s\n", typed.c_str(), walked ? ", walked" : "",
                     walkedByKey ? ", walked by the keyboard" : "");
        std::_Exit(typed == run.typed && !walked && !walkedByKey ? 0 : 1);
    }
}

TEST(SdlPad, TheOnScreenKeyboardTypesLettersFromThePadAndTheKeyboard) {
    const PanelRun runs[] = {
        {platform::PanelLayout::Classic, SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B,
         "[A][B][2][\r]"},
        {platform::PanelLayout::Names, SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_START,
         "[A][l][v][y][\r][\r]"},
    };
    for (const PanelRun& run : runs)
        EXPECT_EXIT(panelChild(run), ::testing::ExitedWithCode(0), "") << run.typed;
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
void screenshotChild(const std::string& saves, const std::string& note) {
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
    std::fprintf(stderr, "title '%s' then '%s'%s\n", during.c_str(), after.c_str(),
                 typed ? ", a key typed" : "");
    std::_Exit(during == "Gloomfen - " + note && after == "Gloomfen" && !typed ? 0 : 1);
}

TEST(SdlKeys, F12SavesAScreenshotInTheSaveFolderAndTheTitleSaysSo) {
    support::ScratchFolder scratch("keys");
    const std::string saves = scratch.file("saves");
    EXPECT_EXIT(screenshotChild(saves, "Screenshot saved"), ::testing::ExitedWithCode(0), "");
    std::vector<std::string> shots;
    for (const auto& entry : std::filesystem::directory_iterator(saves + "/screenshots"))
        shots.push_back(entry.path().filename().string());
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].rfind("gloomfen-", 0), 0u) << shots[0];
    const std::string png = support::readFile(saves + "/screenshots/" + shots[0]);
    EXPECT_EQ(png.compare(1, 3, "PNG"), 0);
}

// A shot that cannot be written (here a file stands where the screenshot folder belongs) is said
// in the title as well, not only on stderr.
TEST(SdlKeys, F12ThatCannotSaveSaysSoInTheTitle) {
    support::ScratchFolder scratch("keys");
    const std::string saves = scratch.file("saves");
    std::filesystem::create_directories(saves);
    ASSERT_TRUE(support::writeFile(saves + "/screenshots", "not a folder"));
    EXPECT_EXIT(screenshotChild(saves, "Screenshot failed"), ::testing::ExitedWithCode(0), "");
}

}  // namespace
