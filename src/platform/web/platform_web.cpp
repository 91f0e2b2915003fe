// platform/platform_web.cpp - the host in a browser: the picture on the page's canvas, keys and pads
// from the page's events, a steady 70 Hz clock that gives the browser its turn, saves kept on the page.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <string>
#include <vector>

#include "platform/backend.h"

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

// DOM key names typed as extended keys: character 255, then the DOS scan code. The keypad's
// arrows come with these names while Num Lock is off, and as digits while it is on.
struct ExtendedKey {
    const char* key;
    int scanCode;
};
const ExtendedKey kExtendedKeys[] = {
    {"ArrowUp", kScanUp},
    {"ArrowDown", kScanDown},
    {"ArrowLeft", kScanLeft},
    {"ArrowRight", kScanRight},
    {"Home", 71},
    {"End", 79},
    {"PageUp", 73},
    {"PageDown", 81},
    {"Insert", 82},
    {"Delete", 83},
    {"F1", 59},
    {"F2", 60},
    {"F3", 61},
    {"F4", 62},
    {"F5", 63},
    {"F6", 64},
    {"F7", 65},
    {"F8", 66},
    {"F9", 67},
    {"F10", 68},
};

// Keys typed as one control character.
struct ControlKey {
    const char* key;
    const char* typed;
};
const ControlKey kControlKeys[] = {
    {"Enter", "\r"},
    {"Escape", "\x1b"},
    {"Backspace", "\b"},
    {"Tab", "\t"},
};

// Held keys: the DOS scan codes the game asks for, and the physical keys (DOM codes) that hold them.
struct HeldKey {
    int scanCode;
    const char* main;
    const char* keypad;
};
const HeldKey kHeldKeys[] = {
    {kScanUp, "ArrowUp", "Numpad8"},
    {kScanDown, "ArrowDown", "Numpad2"},
    {kScanLeft, "ArrowLeft", "Numpad4"},
    {kScanRight, "ArrowRight", "Numpad6"},
    {1, "Escape", "Escape"},
    {28, "Enter", "NumpadEnter"},
    {57, "Space", "Space"},
};
constexpr int kHeldCount = sizeof kHeldKeys / sizeof kHeldKeys[0];

// The pad's default buttons (the browser's standard layout), as on the desktop: south confirms,
// east and Start open the menu or go back, west talks, Back shows the help, the left shoulder
// switches the music. The D-pad walks.
struct PadButton {
    int button;
    const char* typed;  // nullptr: an arrow, held and typed through the table below
    int heldScanCode;   // 0: holds nothing
};
const PadButton kPadButtons[] = {
    {0, "\r", 28}, {1, "\x1b", 1}, {2, " ", 57}, {9, "\x1b", 1}, {8, "H", 0}, {4, "M", 0},
};
struct PadArrow {
    int button;  // the D-pad button
    int axis;    // the left stick's axis, and the side of it
    int side;
    int scanCode;
};
const PadArrow kPadArrows[] = {
    {12, 1, -1, kScanUp},
    {13, 1, 1, kScanDown},
    {14, 0, -1, kScanLeft},
    {15, 0, 1, kScanRight},
};
constexpr double kStickOn = 0.5;   // the stick counts as pushed past this,
constexpr double kStickOff = 0.3;  // and as let go again below this
// A held D-pad direction types its key again, as a held keyboard key repeats.
constexpr double kPadRepeatDelayMs = 500;
constexpr double kPadRepeatMs = 1000.0 / 30;

bool sameText(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

class WebBackend : public Backend {
public:
    bool start(const Options&) override {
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
        lastPresentTick_ = currentTick();
    }

    void pumpEvents() override { pollPads(); }

    bool popTypedKey(std::string& key) override {
        inputPoint();
        if (keys_.empty()) {
            noteEmptyPoll();
            return false;
        }
        key = keys_.front();
        keys_.pop_front();
        noteKeyRead(key);
        return true;
    }

    bool isHeld(int scanCode) override {
        for (int i = 0; i < kHeldCount; ++i)
            if (kHeldKeys[i].scanCode == scanCode) return heldNow_[i];
        return false;
    }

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
        takeHeldKeys();
        noteRetrace(++retraces_);
    }

    void idle() override {
        inputPoint();
        // Windows drawn before a key wait must be seen: present at most once per tick. Then the
        // browser has the rest of the tick: a waiting game costs next to nothing.
        const int64_t tick = currentTick();
        if (tick != lastPresentTick_) {
            showFrame();
            lastPresentTick_ = tick;
        }
        sleepUntil(clockStart_ + double(tick + 1) * 1000.0 / kRetraceHz);
    }

    TimeOfDay now() override {
        std::time_t t = std::time(nullptr);
        std::tm tm{};
        localtime_r(&t, &tm);
        return {tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900};
    }

    void beep() override { pageBeep(0.15, 800); }

    void askScreenshot() { shotPending_ = true; }

private:
    // What the page asked for between the game's input points, done in the game's own time.
    void inputPoint() {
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

    // The held keys of the keyboard and the pads, taken once a retrace, so that every pass of a
    // game loop sees one state.
    void takeHeldKeys() {
        for (int i = 0; i < kHeldCount; ++i) heldNow_[i] = keyDown_[i] || padDown_[i];
    }

    static EM_BOOL onKeyDown(int, const EmscriptenKeyboardEvent* e, void* user) {
        return static_cast<WebBackend*>(user)->keyDown(*e);
    }
    static EM_BOOL onKeyUp(int, const EmscriptenKeyboardEvent* e, void* user) {
        return static_cast<WebBackend*>(user)->keyUp(*e);
    }
    static EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void* user) {
        // Keys let go while the page had no focus never send their key-up.
        auto* self = static_cast<WebBackend*>(user);
        for (bool& down : self->keyDown_) down = false;
        return false;
    }

    // Returns whether the game took the key, so that the page does not also act on it (arrows
    // and Space would scroll it); keys with Ctrl or the system key stay the browser's.
    bool keyDown(const EmscriptenKeyboardEvent& k) {
        if (k.ctrlKey || k.metaKey) return false;
        const bool enter = sameText(k.key, "Enter");
        if (k.altKey) {
            if (!enter) return false;
            if (!k.repeat) pageToggleFullscreen();
            return true;
        }
        if (sameText(k.key, "F12")) {
            if (!k.repeat) shotPending_ = true;
            return true;
        }
        const bool held = setHeld(k.code, true);
        for (const ControlKey& c : kControlKeys) {
            if (!sameText(c.key, k.key)) continue;
            keys_.push_back(c.typed);
            return true;
        }
        for (const ExtendedKey& x : kExtendedKeys) {
            if (!sameText(x.key, k.key)) continue;
            keys_.push_back(std::string(1, '\xff') + char(x.scanCode));
            return true;
        }
        const int code = latin1(k.key);
        if (code >= 0) {
            keys_.push_back(std::string(1, char(code)));
            return true;
        }
        return held;
    }

    bool keyUp(const EmscriptenKeyboardEvent& k) { return setHeld(k.code, false); }

    bool setHeld(const char* code, bool down) {
        bool any = false;
        for (int i = 0; i < kHeldCount; ++i) {
            if (sameText(kHeldKeys[i].main, code) || sameText(kHeldKeys[i].keypad, code)) {
                keyDown_[i] = down;
                any = true;
            }
        }
        return any;
    }

    // The character code of a key that types one character, -1 for every other key (names such
    // as "Shift"). Letters keep their case; characters beyond Latin-1 have no code in the game.
    static int latin1(const char* key) {
        const auto* p = reinterpret_cast<const unsigned char*>(key);
        unsigned code;
        if (p[0] >= 32 && p[0] < 127 && p[1] == 0) {
            code = p[0];
        } else if (p[0] >= 0xC2 && p[0] < 0xC4 && (p[1] & 0xC0) == 0x80 && p[2] == 0) {
            code = ((p[0] & 0x1F) << 6) | (p[1] & 0x3F);
            if (code < 160) return -1;
        } else {
            return -1;
        }
        return int(code);
    }

    // The pads, read at most once per tick: each button the table names types its key when it is
    // pressed and holds its key while down; the D-pad and the left stick hold and type the arrows.
    void pollPads() {
        if (!padsAvailable_) return;
        const double now = emscripten_get_now();
        if (now - lastPadPoll_ < 1000.0 / kRetraceHz / 2) return;
        lastPadPoll_ = now;
        if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
        bool buttons[16] = {};
        bool stick[4] = {};
        const int count = emscripten_get_num_gamepads();
        for (int pad = 0; pad < count; ++pad) {
            EmscriptenGamepadEvent state;
            if (emscripten_get_gamepad_status(pad, &state) != EMSCRIPTEN_RESULT_SUCCESS ||
                !state.connected)
                continue;
            for (int b = 0; b < 16 && b < state.numButtons; ++b)
                buttons[b] = buttons[b] || state.digitalButton[b];
            for (int a = 0; a < 4; ++a) {
                const PadArrow& arrow = kPadArrows[a];
                if (arrow.axis >= state.numAxes) continue;
                const double push = state.axis[arrow.axis] * arrow.side;
                stick[a] = stick[a] || push > (stickDown_[a] ? kStickOff : kStickOn);
            }
        }
        for (bool& down : padDown_) down = false;
        for (const PadButton& b : kPadButtons) {
            if (buttons[b.button] && !padWasDown_[b.button]) keys_.push_back(b.typed);
            if (buttons[b.button] && b.heldScanCode) padDown_[heldIndex(b.heldScanCode)] = true;
        }
        for (int a = 0; a < 4; ++a) {
            const PadArrow& arrow = kPadArrows[a];
            stickDown_[a] = stick[a];
            const bool down = buttons[arrow.button] || stick[a];
            if (down) padDown_[heldIndex(arrow.scanCode)] = true;
            if (down && (!arrowDown_[a] || now >= arrowRepeatAt_[a])) {
                keys_.push_back(std::string(1, '\xff') + char(arrow.scanCode));
                arrowRepeatAt_[a] = now + (arrowDown_[a] ? kPadRepeatMs : kPadRepeatDelayMs);
            }
            arrowDown_[a] = down;
        }
        for (int b = 0; b < 16; ++b) padWasDown_[b] = buttons[b];
    }

    static int heldIndex(int scanCode) {
        for (int i = 0; i < kHeldCount; ++i)
            if (kHeldKeys[i].scanCode == scanCode) return i;
        return 0;
    }

    // Converts the array through the palette for the page (only when it changed) and shows it.
    void showFrame() {
        const ScreenSource& src = screenSource();
        if (!src.pixels) return;
        const size_t count = size_t(src.width) * size_t(src.height);
        const bool changed = !haveLast_ || src.width != lastWidth_ || src.height != lastHeight_ ||
                             std::memcmp(lastPalette_, src.palette, sizeof lastPalette_) != 0 ||
                             std::memcmp(lastPixels_.data(), src.pixels, count) != 0;
        if (!changed) return;
        lastPixels_.assign(src.pixels, src.pixels + count);
        std::memcpy(lastPalette_, src.palette, sizeof lastPalette_);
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

    std::deque<std::string> keys_;
    bool shotPending_ = false;
    bool keyDown_[kHeldCount] = {};  // the keyboard now
    bool padDown_[kHeldCount] = {};  // the pads at their last poll
    bool heldNow_[kHeldCount] = {};  // both, as taken at the last retrace
    bool padsAvailable_ = false;
    double lastPadPoll_ = 0;
    bool padWasDown_[16] = {};
    bool stickDown_[4] = {};
    bool arrowDown_[4] = {};
    double arrowRepeatAt_[4] = {};
    double clockStart_ = 0;
    int64_t tick_ = 0;
    int64_t lastPresentTick_ = -1;
    uint32_t retraces_ = 0;
    bool haveLast_ = false;
    std::vector<uint8_t> lastPixels_;
    Rgb6 lastPalette_[256] = {};
    int lastWidth_ = 0, lastHeight_ = 0;
    std::vector<uint32_t> rgba_;
};

WebBackend* gWeb = nullptr;

}  // namespace

Backend* makeWebBackend() { return gWeb = new WebBackend; }

void showStartProblem(const std::string&) {}  // the page shows what the game says on stderr

}  // namespace platform::detail

// The page's buttons call these.
extern "C" {

EMSCRIPTEN_KEEPALIVE void gloomfen_web_screenshot() {
    if (platform::detail::gWeb) platform::detail::gWeb->askScreenshot();
}

// The save slot's file, "" before the game has said.
EMSCRIPTEN_KEEPALIVE const char* gloomfen_web_save_path() {
    static std::string path;
    path = platform::detail::saveFilePath();
    return path.c_str();
}

// Takes the file the page uploaded beside the save slot (its name + ".upload") as the save when
// Load Game could load it, and returns ""; else removes it, keeps the save there was, and returns
// what the game says of such a save.
EMSCRIPTEN_KEEPALIVE const char* gloomfen_web_take_save() {
    static std::string problem;
    const std::string slot = platform::detail::saveFilePath();
    const std::string upload = slot + ".upload";
    problem =
        slot.empty() ? "the game has no save slot yet." : platform::detail::checkSaveFile(upload);
    if (problem.empty() && std::rename(upload.c_str(), slot.c_str()) != 0)
        problem = "the save could not be stored.";
    if (!problem.empty()) std::remove(upload.c_str());
    return problem.c_str();
}

}  // extern "C"
