// platform/web/platform_web.cpp - the host in a browser: the picture on the page's canvas with the
// on-screen keyboard over it, keys and pads from the page's events handed to the player's input as
// the desktop's are, a steady 70 Hz clock that gives the browser its turn, saves kept on the page.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/files.h"
#include "platform/pad.h"
#include "platform/player_input.h"

namespace platform::detail {

namespace {

// The page's side of the backend (src/platform/web/page.js): the canvas, full screen, the
// screenshot download and the saves folder.
EM_JS(void, pageOpenScreen, (int width, int height), { Module.page.openScreen(width, height); });
EM_JS(void, pagePresent, (const uint8_t* rgba, int width, int height),
      { Module.page.present(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height); });
EM_JS(void, pageSetTitle, (const char* title), { document.title = UTF8ToString(title); });
EM_JS(void, pageToggleFullscreen, (), { Module.page.toggleFullscreen(); });
EM_JS(void, pageDownload, (const char* path, const char* name),
      { Module.page.downloadFile(UTF8ToString(path), UTF8ToString(name)); });
EM_JS(void, pageBeep, (double seconds, double hz), { Module.page.beep(seconds, hz); });
// A pad's button went down: the page tries it as the player's gesture that lets its sound start.
EM_JS(void, pageGesture, (), { Module.page.gesture(); });
// Sleeps until the page passes on an event for the game (a key, a touch, a click on its buttons,
// a pad coming) or `ms` milliseconds pass; ms < 0: until an event alone.
EM_ASYNC_JS(void, pageWaitForInput, (double ms), { await Module.page.waitForInput(ms); });

// The page's physical keys (DOM codes) as host keys: each code's number is its place in this list,
// which grows as keys are first seen.
std::vector<std::string> gKeyCodes;
int32_t keyCode(const std::string& code) {
    for (size_t i = 0; i < gKeyCodes.size(); ++i)
        if (gKeyCodes[i] == code) return int32_t(i + 1);
    gKeyCodes.push_back(code);
    return int32_t(gKeyCodes.size());
}

// The DOM code of a key as the settings name it ("Up", "Keypad 8", "Return", "H").
std::string domCode(const std::string& name) {
    if (name == "Up" || name == "Down" || name == "Left" || name == "Right") return "Arrow" + name;
    if (name == "Return") return "Enter";
    if (name.compare(0, 7, "Keypad ") == 0) return "Numpad" + name.substr(7);
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') return "Key" + name;
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return "Digit" + name;
    return name;
}

// The browser's standard pad layout in the game's button order (kPadA ...).
constexpr int kStandardButtons[kPadButtonCount] = {0, 1, 2, 3, 8, 9, 4, 5, 12, 13, 14, 15};
constexpr int kMostPads = 4;
// The page's touch controls are one more pad, after the browser's, with the built-in table: a
// D-pad, confirm (a), back (b), talk (x), the on-screen keyboard (y) and help (back).
constexpr int kTouchPad = kMostPads;
// A tap on the picture outside the on-screen keyboard types Insert, a key no screen binds: it goes
// on where the game waits for any key, and does nothing anywhere else.
const char* const kTapKey = "Insert";

bool sameText(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

// The one character a key gives (its DOM key name is the character), as UTF-8; "" for every
// other key (names such as "Shift").
bool typesCharacter(const char* key) {
    const auto* p = reinterpret_cast<const unsigned char*>(key);
    if (p[0] >= 32 && p[0] < 127 && p[1] == 0) return true;
    return p[0] >= 0xC2 && (p[1] & 0xC0) == 0x80 && p[2] == 0;
}

}  // namespace

int32_t hostKeyFromName(const std::string& name) {
    return name.empty() ? 0 : keyCode(domCode(name));
}

bool hostKeyReserved(int32_t key) { return key == keyCode("F12"); }

namespace {

class WebBackend : public PlayerHost {
public:
    bool start(const Options& opts) override {
        // The on-screen keyboard's layout is the setting's, as on the desktop: a pad's Start types
        // Enter on the names layout, and the touch controls, which have no Start, tap its Enter.
        input_.bind(opts);
        showPad(&input_.pad());
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, onKeyDown);
        emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, onKeyUp);
        emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, onBlur);
        padsAvailable_ = emscripten_sample_gamepad_data() == EMSCRIPTEN_RESULT_SUCCESS;
        clockStart_ = emscripten_get_now();
        return true;
    }

    void shutdown() override {}

    void setWindowTitle(const std::string& title) override { pageSetTitle(title.c_str()); }

    void openScreen(ScreenMode mode) override {
        const bool error = mode == ScreenMode::FontError;
        pageOpenScreen(error ? 640 : 320, error ? 350 : 200);
        haveLast_ = false;
    }

    void present() override {
        showFrame();
        lastPresentMs_ = emscripten_get_now();
    }

    void pumpEvents() override { pollPads(); }

    void waitForNextRetrace() override {
        // Absolute deadlines on a steady 70 Hz clock, as on the desktop; a game that fell far
        // behind (a hidden tab the browser slowed down) starts a fresh count instead of racing.
        ++tick_;
        double deadline = clockStart_ + double(tick_) * 1000.0 / kRetraceHz;
        const double now = emscripten_get_now();
        if (now - deadline > 3 * 1000.0 / kRetraceHz) {
            clockStart_ = now;
            tick_ = 0;
            deadline = now;
        }
        sleepUntil(deadline);
        inputPoint();
        input_.takeHeld();
    }

    void idle(bool settled) override {
        inputPoint();
        // What was drawn before the wait is shown, at most once a retrace.
        const double retrace = 1000.0 / kRetraceHz;
        double wakeAt = -1;  // none: only an event ends the sleep
        if (frameWanted()) {
            const double due = lastPresentMs_ + retrace, now = emscripten_get_now();
            if (lastPresentMs_ < 0 || now >= due) {
                showFrame();
                lastPresentMs_ = now;
            } else {
                wakeAt = due;
            }
        }
        if (!settled) return;
        // A held pad direction types again on the clock's next tick; a browser tells of no pad's
        // button, so while a pad is there it is read once a tick. Otherwise the game sleeps until
        // the page has an event for it: no timer runs while it waits.
        if (input_.pad().repeating() || padConnected()) {
            const double tickAt = clockStart_ + double(currentTick() + 1) * retrace;
            if (wakeAt < 0 || tickAt < wakeAt) wakeAt = tickAt;
        }
        double wait = -1;
        if (wakeAt >= 0) {
            wait = wakeAt - emscripten_get_now();
            if (wait <= 0) return;
        }
        pageWaitForInput(wait);
        input_.clockTo(currentTick());
    }

    TimeOfDay now() override {
        std::time_t t = std::time(nullptr);
        std::tm tm{};
        localtime_r(&t, &tm);
        return {tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900};
    }

    void beep() override { pageBeep(0.15, 800); }

    void askScreenshot() { shotPending_ = true; }

    // A touch control pressed or let go: a button of the touch pad, handled as it comes.
    void touch(int button, bool down) {
        if (button < 0 || button >= kPadButtonCount) return;
        if (!touchSeen_) input_.padAttached(kTouchPad, false);
        touchSeen_ = true;
        input_.clockTo(currentTick());
        input_.padButton(kTouchPad, button, down);
    }

    // A tap at (x, y) of the game's picture: on the open on-screen keyboard, the touch pad's
    // presses that type the key under it; elsewhere the tap key.
    void tap(int x, int y) {
        const ScreenSource& src = screenSource();
        const PadInput& pad = input_.pad();
        const int key = pad.panelKeyAt(x, y, src.width, src.height);
        if (key >= 0) {
            for (int action : pad.pressesToType(key)) {
                touch(touchButton(action), true);
                touch(touchButton(action), false);
            }
            return;
        }
        if (pad.panelOpen()) return;
        input_.keyDown(keyCode(kTapKey), kTapKey, PlayerInput::Typing::key);
        input_.keyUp(keyCode(kTapKey));
    }

    // Where the open on-screen keyboard shows the key that types c ('\0' its case key) on the
    // game's picture, where taps find it; false when the panel is closed or has no such key.
    bool panelKeyBox(char c, int box[4]) const {
        const ScreenSource& src = screenSource();
        const PadInput& pad = input_.pad();
        PanelBox b{};
        if (!pad.panelKeyBox(PadInput::panelKeyOf(c, pad.layout()), src.width, src.height, b))
            return false;
        box[0] = b.x;
        box[1] = b.y;
        box[2] = b.w;
        box[3] = b.h;
        return true;
    }

    // The pad's presses that type the key for c on the open panel, as buttons of the browser's
    // standard layout with the built-in table.
    std::vector<int> panelKeyPresses(char c) const {
        const PadInput& pad = input_.pad();
        std::vector<int> buttons;
        for (int action : pad.pressesToType(PadInput::panelKeyOf(c, pad.layout())))
            buttons.push_back(kStandardButtons[touchButton(action)]);
        return buttons;
    }

private:
    // What the page asked for between the game's input points, done in the game's own time.
    void inputPoint() override {
        pollPads();
        if (shotPending_) {
            shotPending_ = false;
            screenshot();
        }
    }

    // The screen as a PNG the browser downloads, named as on the desktop.
    static void screenshot() {
        const std::time_t t = std::time(nullptr);
        std::tm tm{};
        localtime_r(&t, &tm);
        char name[40];
        std::strftime(name, sizeof name, "gloomfen-%Y%m%d-%H%M%S.png", &tm);
        const std::string path = std::string("/tmp/") + name;
        if (writeScreenShot(path)) pageDownload(path.c_str(), name);
    }

    int64_t currentTick() const {
        return int64_t((emscripten_get_now() - clockStart_) * kRetraceHz / 1000.0);
    }

    // Gives the browser its turn (key events, drawing, the music) until the deadline.
    static void sleepUntil(double deadline) {
        const double rest = deadline - emscripten_get_now();
        emscripten_sleep(rest > 0 ? unsigned(rest + 0.5) : 0);
    }

    static EM_BOOL onKeyDown(int, const EmscriptenKeyboardEvent* e, void* user) {
        return static_cast<WebBackend*>(user)->keyDown(*e);
    }
    static EM_BOOL onKeyUp(int, const EmscriptenKeyboardEvent* e, void* user) {
        return static_cast<WebBackend*>(user)->keyUp(*e);
    }
    static EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void* user) {
        // Keys let go while the page had no focus never send their key-up.
        static_cast<WebBackend*>(user)->input_.releaseKeys();
        return false;
    }

    // Returns whether the game took the key, so that the page does not also act on it (arrows
    // and Space would scroll it); keys with Ctrl or the system key stay the browser's.
    bool keyDown(const EmscriptenKeyboardEvent& k) {
        using Typing = PlayerInput::Typing;
        if (k.ctrlKey || k.metaKey) return false;
        if (k.altKey) {
            if (!sameText(k.key, "Enter")) return false;
            if (!k.repeat) pageToggleFullscreen();
            return true;
        }
        if (sameText(k.key, "F12")) {
            if (!k.repeat) shotPending_ = true;
            return true;
        }
        const bool character = typesCharacter(k.key);
        const bool taken =
            input_.keyDown(keyCode(k.code), k.key, character ? Typing::text : Typing::key);
        if (character) input_.text(k.key);
        return taken;
    }

    bool keyUp(const EmscriptenKeyboardEvent& k) {
        input_.keyUp(keyCode(k.code));
        return false;
    }

    // The pads, read at most once per half tick, handed to the player's input as the desktop's
    // are: each connected pad's buttons in the game's order and its left stick.
    void pollPads() {
        if (!padsAvailable_) return;
        const double now = emscripten_get_now();
        if (now - lastPadPoll_ < 1000.0 / kRetraceHz / 2) return;
        lastPadPoll_ = now;
        input_.clockTo(currentTick());
        if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
        const int count = emscripten_get_num_gamepads();
        bool anyDown = false;
        for (int pad = 0; pad < kMostPads; ++pad) {
            EmscriptenGamepadEvent state;
            const bool connected =
                pad < count &&
                emscripten_get_gamepad_status(pad, &state) == EMSCRIPTEN_RESULT_SUCCESS &&
                state.connected;
            if (!connected) {
                if (padSeen_[pad]) input_.padDetached(pad);
                padSeen_[pad] = false;
                continue;
            }
            if (!padSeen_[pad]) input_.padAttached(pad, false);
            padSeen_[pad] = true;
            for (int b = 0; b < kPadButtonCount; ++b) {
                const int standard = kStandardButtons[b];
                const bool down = standard < state.numButtons && state.digitalButton[standard];
                anyDown = anyDown || down;
                input_.padButton(pad, b, down);
            }
            for (int axis : {kStickX, kStickY})
                if (axis < state.numAxes) input_.padStick(pad, axis, int(state.axis[axis] * 32767));
        }
        if (anyDown && !padButtonDown_) pageGesture();
        padButtonDown_ = anyDown;
    }

    bool padConnected() const {
        for (bool seen : padSeen_)
            if (seen) return true;
        return false;
    }

    // Whether something was drawn since the picture the page shows: the drawing count moved (the
    // on-screen keyboard's changes count too), or the picture is another.
    bool frameWanted() const {
        const ScreenSource& src = presentedSource();
        return src.pixels && src.palette &&
               (!haveLast_ || src.drawings != lastDrawings_ || src.pixels != lastPixels_ ||
                src.width != lastWidth_ || src.height != lastHeight_);
    }

    // Converts the array through the palette for the page (only when it changed) and shows it.
    void showFrame() {
        if (!frameWanted()) return;
        const ScreenSource& src = presentedSource();  // the on-screen keyboard over the picture
        const size_t count = size_t(src.width) * size_t(src.height);
        lastDrawings_ = src.drawings;
        lastPixels_ = src.pixels;
        lastWidth_ = src.width;
        lastHeight_ = src.height;
        haveLast_ = true;
        uint32_t lut[256];
        for (int i = 0; i < 256; ++i) {
            const Rgb8 c = toRgb8(src.palette[i]);
            // Bytes in memory: red, green, blue, alpha, as the canvas reads them.
            lut[i] = 0xFF000000u | uint32_t(c.b) << 16 | uint32_t(c.g) << 8 | uint32_t(c.r);
        }
        rgba_.resize(count);
        for (size_t i = 0; i < count; ++i) rgba_[i] = lut[src.pixels[i]];
        pagePresent(reinterpret_cast<const uint8_t*>(rgba_.data()), src.width, src.height);
    }

    // The touch pad's button for a direction or confirm, by the built-in table.
    static int touchButton(int action) {
        for (int b = 0; b < kPadButtonCount; ++b)
            if (defaultPadMap().action[b] == action) return b;
        return -1;
    }

    bool touchSeen_ = false;
    bool padButtonDown_ = false;  // a button of a pad was down at the last poll
    bool shotPending_ = false;
    bool padsAvailable_ = false;
    double lastPadPoll_ = 0;
    bool padSeen_[kMostPads] = {};
    double clockStart_ = 0;
    int64_t tick_ = 0;
    double lastPresentMs_ = -1;
    bool haveLast_ = false;
    uint64_t lastDrawings_ = 0;
    const uint8_t* lastPixels_ = nullptr;
    int lastWidth_ = 0, lastHeight_ = 0;
    std::vector<uint32_t> rgba_;
};

WebBackend* gWeb = nullptr;

}  // namespace

Backend* makeWebBackend() { return gWeb = new WebBackend; }

void showStartProblem(const std::string&) {}  // the page shows what the game says on stderr

}  // namespace platform::detail

namespace {

// Cuts a file after its first line (a file of one line, or none, stays as it is).
void keepFirstLine(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return;
    long length = 0;
    for (int c; (c = std::fgetc(file)) != EOF && c != '\n';) ++length;
    const bool more = !std::feof(file) && std::fgetc(file) != EOF;
    std::fclose(file);
    std::error_code ignored;
    if (more) std::filesystem::resize_file(path, uintmax_t(length + 1), ignored);
}

}  // namespace

// The page's buttons call these.
extern "C" {

EMSCRIPTEN_KEEPALIVE void gloomfen_web_screenshot() {
    if (platform::detail::gWeb) platform::detail::gWeb->askScreenshot();
}

// The touch controls: a button of the touch pad (in the game's order, kPadA ...) down or up.
EMSCRIPTEN_KEEPALIVE void gloomfen_web_touch(int button, int down) {
    if (platform::detail::gWeb) platform::detail::gWeb->touch(button, down != 0);
}

// A tap on the picture, at a point of the game's picture.
EMSCRIPTEN_KEEPALIVE void gloomfen_web_tap(int x, int y) {
    if (platform::detail::gWeb) platform::detail::gWeb->tap(x, y);
}

// Where the open on-screen keyboard shows the key of character code c (0: its case key), as
// "x y width height" on the game's picture; "" when it shows none. Then the standard pad
// buttons that type it from where its highlight stands, as "button button ...".
EMSCRIPTEN_KEEPALIVE const char* gloomfen_web_panel_key(int c) {
    static std::string said;
    said.clear();
    int box[4];
    if (!platform::detail::gWeb || !platform::detail::gWeb->panelKeyBox(char(c), box)) return "";
    said = std::to_string(box[0]) + " " + std::to_string(box[1]) + " " + std::to_string(box[2]) +
           " " + std::to_string(box[3]);
    return said.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* gloomfen_web_panel_presses(int c) {
    static std::string said;
    said.clear();
    if (!platform::detail::gWeb) return "";
    for (int button : platform::detail::gWeb->panelKeyPresses(char(c)))
        said += (said.empty() ? "" : " ") + std::to_string(button);
    return said.c_str();
}

// The save slot's file, "" before the game has said.
EMSCRIPTEN_KEEPALIVE const char* gloomfen_web_save_path() {
    static std::string path;
    path = platform::detail::saveFilePath();
    return path.c_str();
}

// The most of an uploaded file the page keeps: what the save reader reads at most.
EMSCRIPTEN_KEEPALIVE size_t gloomfen_web_save_limit() { return kTextFileLimit; }

// Takes the file the page uploaded beside the save slot (its name + ".upload") as the save when
// Load Game could load it, and returns ""; else removes it, keeps the save there was, and returns
// what the game says of such a save. Of a taken file only its save line is kept: whatever follows
// the line is never read.
EMSCRIPTEN_KEEPALIVE const char* gloomfen_web_take_save() {
    static std::string problem;
    const std::string slot = platform::detail::saveFilePath();
    const std::string upload = slot + ".upload";
    problem =
        slot.empty() ? "the game has no save slot yet." : platform::detail::checkSaveFile(upload);
    if (problem.empty()) keepFirstLine(upload);
    if (problem.empty() && std::rename(upload.c_str(), slot.c_str()) != 0)
        problem = "the save could not be stored.";
    if (!problem.empty()) std::remove(upload.c_str());
    return problem.c_str();
}

}  // extern "C"
