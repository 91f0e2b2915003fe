// platform/platform_sdl.cpp - the real host: an SDL2 window or full screen, the keyboard, a steady
// 70 Hz retrace clock, the sound device and F12 screenshots.
#include <SDL.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/paths.h"
#include "platform/settings.h"

namespace platform::detail {

namespace {

constexpr int64_t kNanosPerSecond = 1000000000;
constexpr int kRetraceHz = 70;

int64_t monotonicNanos() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * kNanosPerSecond + ts.tv_nsec;
}

void sleepUntil(int64_t deadline) {
    timespec ts;
    ts.tv_sec = time_t(deadline / kNanosPerSecond);
    ts.tv_nsec = long(deadline % kNanosPerSecond);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

// The SDL keys that are typed as extended keys: character 255, then the DOS scan code. The arrows,
// Escape and Enter are the game keys of the [keys] settings, bound apart from these.
struct ExtendedKey {
    SDL_Keycode key;
    int scanCode;
};
const ExtendedKey kExtendedKeys[] = {
    {SDLK_HOME, 71},   {SDLK_END, 79},      {SDLK_PAGEUP, 73},   {SDLK_PAGEDOWN, 81}, {SDLK_INSERT, 82},
    {SDLK_DELETE, 83}, {SDLK_F1, 59},       {SDLK_F2, 60},       {SDLK_F3, 61},       {SDLK_F4, 62},
    {SDLK_F5, 63},     {SDLK_F6, 64},       {SDLK_F7, 65},       {SDLK_F8, 66},       {SDLK_F9, 67},
    {SDLK_F10, 68},
};

// The keypad keys that type digits while Num Lock is on.
bool typesWithNumLock(SDL_Keycode key) {
    return (key >= SDLK_KP_1 && key <= SDLK_KP_0) || key == SDLK_KP_PERIOD;
}

constexpr int64_t kTitleNoteNanos = 2 * kNanosPerSecond;  // how long the title says a screenshot was saved

// Sends stderr to /dev/null while it lives.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(2);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 2);
            close(null);
        }
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        dup2(saved_, 2);
        close(saved_);
    }

private:
    int saved_ = -1;
};

// Whether an OpenGL renderer is really a software rasteriser (llvmpipe and friends), which costs
// far more per frame than SDL's own software renderer.
bool glIsSoftware() {
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    const unsigned char* name = getString(0x1F01);  // GL_RENDERER
    if (!name) return false;
    const std::string renderer = reinterpret_cast<const char*>(name);
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software", "software"})
        if (renderer.find(soft) != std::string::npos) return true;
    return false;
}

class SdlBackend : public Backend {
public:
    bool start(const Options& opts) override {
        opts_ = opts;
        int status;
        {
            QuietStderr quiet;  // display libraries probing for a desktop print their own notes
            status = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        }
        if (status != 0) {
            std::fprintf(stderr, "gloomfen: cannot open a display (%s); try --headless for a run without one\n",
                         SDL_GetError());
            return false;
        }
        // Without a display SDL falls back to drivers that draw nowhere; a player would see
        // nothing at all, so that counts as no display unless SDL_VIDEODRIVER asked for it.
        const char* driver = SDL_GetCurrentVideoDriver();
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        if (driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy")) &&
            !(asked && !std::strcmp(asked, driver))) {
            std::fprintf(stderr, "gloomfen: no display to show the game on (is DISPLAY set?); "
                                 "--headless runs without one\n");
            SDL_Quit();
            return false;
        }
        bindKeys();
        fullscreen_ = !opts.window;
        if (!createWindowAndRenderer()) {
            SDL_Quit();
            return false;
        }
        SDL_StartTextInput();
        openAudio();
        clockStart_ = monotonicNanos();
        return true;
    }

    void shutdown() override {
        if (audio_) {
            SDL_CloseAudioDevice(audio_);
            audio_ = 0;
        }
        if (scaled_) SDL_DestroyTexture(scaled_);
        if (sharp_) SDL_DestroyTexture(sharp_);
        if (frame_) SDL_DestroyTexture(frame_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        scaled_ = sharp_ = frame_ = nullptr;
        renderer_ = nullptr;
        window_ = nullptr;
        SDL_Quit();
    }

    void setWindowTitle(const std::string& title) override {
        title_ = title;
        if (window_ && !titleNoteUntil_) SDL_SetWindowTitle(window_, title.c_str());
    }

    void openScreen(ScreenMode mode) override {
        if (mode == ScreenMode::FontError && fullscreen_) {
            // The error screen, and the game screen after it, are shown in a window.
            fullscreen_ = false;
            SDL_SetWindowFullscreen(window_, 0);
            SDL_SetWindowSize(window_, 640, 480);
            SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
            SDL_ShowCursor(SDL_ENABLE);
        }
        haveLast_ = false;
        needRedraw_ = true;
    }

    void present() override {
        if (vsyncPacing_) return;  // paced by the monitor: the retrace wait itself presents
        showFrame(false);
        lastPresentTick_ = currentTick();
    }

    void pumpEvents() override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
            case SDL_QUIT:
                quitPending_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_RESIZED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                    e.window.event == SDL_WINDOWEVENT_RESTORED)
                    needRedraw_ = true;
                break;
            case SDL_KEYDOWN:
                down_[e.key.keysym.scancode] = true;
                keyDown(e.key);
                break;
            case SDL_KEYUP:
                down_[e.key.keysym.scancode] = false;
                break;
            case SDL_TEXTINPUT:
                textInput(e.text.text);
                break;
            default:
                break;
            }
        }
        if (titleNoteUntil_ && monotonicNanos() >= titleNoteUntil_) {
            titleNoteUntil_ = 0;
            if (window_) SDL_SetWindowTitle(window_, title_.c_str());
        }
    }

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
        if (scanCode == 0) return false;
        for (int k = 0; k < kGameKeyCount; ++k) {
            if (gameKeyInfo(GameKey(k)).heldScanCode != scanCode) continue;
            for (SDL_Scancode code : holders_[k])
                if (held_[code]) return true;
        }
        return false;
    }

    void waitForNextRetrace() override {
        inputPoint();
        if (!vsyncPacing_) {
            // Absolute deadlines on a steady 70 Hz clock: no drift, no spinning. A game that fell
            // far behind (a stall, a suspended laptop) starts a fresh count instead of racing.
            ++tick_;
            int64_t deadline = clockStart_ + tick_ * kNanosPerSecond / kRetraceHz;
            const int64_t now = monotonicNanos();
            if (now - deadline > 3 * kNanosPerSecond / kRetraceHz) {
                clockStart_ = now;
                tick_ = 0;
                deadline = now;
            }
            sleepUntil(deadline);
        } else {
            showFrame(true);  // the renderer waits for the monitor's vertical retrace
        }
        pumpEvents();
        std::memcpy(held_, down_, sizeof held_);
        noteRetrace(++retraces_);
    }

    void idle() override {
        inputPoint();
        // Windows drawn before a key wait must be seen: present at most once per tick.
        const int64_t tick = currentTick();
        if (tick != lastPresentTick_) {
            showFrame(false);
            lastPresentTick_ = tick;
        }
        timespec rest{0, 2000000};  // 2 ms: a waiting game costs next to nothing
        nanosleep(&rest, nullptr);
    }

    TimeOfDay now() override {
        if (recordingActive()) return addSeconds(recordingStartTime(), retraces_ / kRetraceHz);
        std::time_t t = std::time(nullptr);
        std::tm tm{};
        localtime_r(&t, &tm);
        return {tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900};
    }

    void lockAudio() override {
        if (audio_) SDL_LockAudioDevice(audio_);
    }
    void unlockAudio() override {
        if (audio_) SDL_UnlockAudioDevice(audio_);
    }

private:
    int64_t currentTick() const { return (monotonicNanos() - clockStart_) * kRetraceHz / kNanosPerSecond; }

    // A closed window ends the program at the game's next key poll or retrace wait, the same
    // point at which a replay of this session's recording ends.
    void inputPoint() {
        if (quitPending_) std::exit(0);
    }

    bool createWindowAndRenderer() {
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        // The window's size (also the one Alt+Enter returns to from full screen): --scale, or
        // the largest multiple of 320x240 that fits the desktop.
        int scale = opts_.scale;
        if (scale <= 0) {
            SDL_Rect usable{0, 0, 1280, 960};
            SDL_GetDisplayUsableBounds(0, &usable);
            scale = std::max(1, std::min((usable.w - 16) / 320, (usable.h - 48) / 240));
        }
        windowWidth_ = 320 * scale;
        windowHeight_ = 240 * scale;
        int width = windowWidth_, height = windowHeight_;
        if (fullscreen_) {
            // Created at the desktop's size too, so the picture covers the screen even where no
            // window manager acts on the full-screen request.
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
            SDL_DisplayMode desktop{};
            if (SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0) {
                width = desktop.w;
                height = desktop.h;
            }
        }
        const Uint32 vsync = opts_.paceMonitor ? SDL_RENDERER_PRESENTVSYNC : 0;
        for (int attempt = 0; attempt < 2; ++attempt) {
            window_ = SDL_CreateWindow("Gloomfen", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                       flags);
            if (!window_) {
                std::fprintf(stderr, "gloomfen: cannot open a window (%s)\n", SDL_GetError());
                return false;
            }
            if (attempt == 0) {
                renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsync);
                SDL_RendererInfo info{};
                if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 &&
                    std::strncmp(info.name, "opengl", 6) == 0 && glIsSoftware()) {
                    // A software OpenGL: SDL's own software renderer is much cheaper.
                    SDL_DestroyRenderer(renderer_);
                    SDL_DestroyWindow(window_);
                    renderer_ = nullptr;
                    window_ = nullptr;
                    continue;
                }
                if (renderer_) break;
            }
            // The software renderer, drawing straight into the window's own framebuffer.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            if (!window_)
                window_ = SDL_CreateWindow("Gloomfen", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                           height, flags);
            renderer_ = window_ ? SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE) : nullptr;
            break;
        }
        if (!renderer_) {
            std::fprintf(stderr, "gloomfen: cannot draw into the window (%s)\n", SDL_GetError());
            return false;
        }
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer_, &info);
        softwareRenderer_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        // The software renderer reports vsync but does not wait for the monitor (measured: over
        // 200 frames a second), so only a graphics card's vsync paces the game.
        vsyncPacing_ = opts_.paceMonitor && (info.flags & SDL_RENDERER_PRESENTVSYNC) && !softwareRenderer_;
        if (opts_.paceMonitor && !vsyncPacing_)
            std::fprintf(stderr, "gloomfen: this display cannot pace by the monitor; using the 70 Hz clock\n");
        if (fullscreen_) SDL_ShowCursor(SDL_DISABLE);
        return true;
    }

    void openAudio() {
        SDL_AudioSpec want{};
        want.freq = kAudioRate;
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = 1024;
        want.callback = [](void*, Uint8* stream, int len) {
            mixAudio(reinterpret_cast<int16_t*>(stream), len / 4);
        };
        SDL_AudioSpec have{};
        {
            // The sound libraries below SDL print their own complaints on a machine without a
            // sound card; the one line below says all the player needs to know.
            QuietStderr quiet;
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        }
        if (!audio_) {
            std::fprintf(stderr, "gloomfen: no sound device (%s); playing without sound\n", SDL_GetError());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        }
        if (audio_) SDL_PauseAudioDevice(audio_, 0);
    }

    // The game key of each host key, and the host keys that hold each game key, from the settings;
    // a key the file binds takes it from the built-in binding of another game key.
    void bindKeys() {
        for (int pass = 0; pass < 2; ++pass) {
            for (int k = 0; k < kGameKeyCount; ++k) {
                const bool fromFile = !opts_.keys[k].empty();
                if (fromFile != (pass == 1)) continue;
                for (int32_t code : keysFor(opts_, GameKey(k))) bound_[code] = k;
            }
        }
        for (int k = 0; k < kGameKeyCount; ++k) holders_[k].clear();
        for (const auto& [code, k] : bound_) holders_[k].push_back(SDL_GetScancodeFromKey(code));
    }

    void keyDown(const SDL_KeyboardEvent& k) {
        const SDL_Keycode sym = k.keysym.sym;
        const bool alt = k.keysym.mod & KMOD_ALT;
        if ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && alt) {
            if (!k.repeat) toggleFullscreen();
            return;
        }
        if (sym == SDLK_F12) {
            if (!k.repeat) screenshot();
            return;
        }
        if (alt || (k.keysym.mod & KMOD_CTRL)) return;
        const auto binding = bound_.find(sym);
        if (binding != bound_.end()) {
            // A key that types a character gives it through text input; with Num Lock on, the
            // keypad types its digits.
            const bool typesText = (sym >= 32 && sym < 127) || (typesWithNumLock(sym) && (k.keysym.mod & KMOD_NUM));
            if (!typesText) keys_.push_back(gameKeyInfo(GameKey(binding->second)).typed);
            return;
        }
        switch (sym) {
        case SDLK_BACKSPACE: keys_.push_back("\b"); return;
        case SDLK_TAB: keys_.push_back("\t"); return;
        default: break;
        }
        for (const ExtendedKey& x : kExtendedKeys) {
            if (x.key != sym) continue;
            keys_.push_back(std::string(1, '\xff') + char(x.scanCode));
            return;
        }
    }

    // Letters keep their case; characters beyond Latin-1 have no code in the game and are dropped.
    void textInput(const char* text) {
        const auto* p = reinterpret_cast<const unsigned char*>(text);
        while (*p) {
            unsigned code = *p++;
            if (code >= 0xC0 && code < 0xE0 && (*p & 0xC0) == 0x80) {
                code = ((code & 0x1F) << 6) | (*p++ & 0x3F);
            } else if (code >= 0x80) {
                while ((*p & 0xC0) == 0x80) ++p;
                continue;
            }
            if ((code >= 32 && code < 127) || (code >= 160 && code <= 255)) keys_.push_back(std::string(1, char(code)));
        }
    }

    void toggleFullscreen() {
        fullscreen_ = !fullscreen_;
        SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        if (!fullscreen_) {
            SDL_SetWindowSize(window_, windowWidth_, windowHeight_);
            SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        }
        SDL_ShowCursor(fullscreen_ ? SDL_DISABLE : SDL_ENABLE);
        needRedraw_ = true;
    }

    void screenshot() {
        const std::time_t t = std::time(nullptr);
        std::tm tm{};
        localtime_r(&t, &tm);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
        const std::string base = screenshotFolder() + "/gloomfen-" + stamp;
        std::string path = base + ".png";
        for (int n = 2; std::FILE* existing = std::fopen(path.c_str(), "rb"); ++n) {
            std::fclose(existing);
            path = base + "-" + std::to_string(n) + ".png";
        }
        if (!writeScreenShot(path)) return;
        std::fprintf(stderr, "gloomfen: screenshot %s\n", path.c_str());
        // The picture stays the game's own: the window's title says it for a while.
        if (window_) SDL_SetWindowTitle(window_, (title_ + " - Screenshot saved").c_str());
        titleNoteUntil_ = monotonicNanos() + kTitleNoteNanos;
    }

    // Converts the array through the palette into the streaming texture (only when it changed)
    // and draws it: sharp 4:3 (whole multiples, then smoothed to the final size) or whole factors.
    void showFrame(bool always) {
        const ScreenSource& src = screenSource();
        if (!src.pixels || !renderer_) return;
        const size_t count = size_t(src.width) * size_t(src.height);
        const bool changed = !haveLast_ || src.width != lastWidth_ || src.height != lastHeight_ ||
                             std::memcmp(lastPalette_, src.palette, sizeof lastPalette_) != 0 ||
                             std::memcmp(lastPixels_.data(), src.pixels, count) != 0;
        if (!changed && !needRedraw_ && !always) return;
        if (changed) upload(src, count);
        render();
        SDL_RenderPresent(renderer_);
        needRedraw_ = false;
    }

    void upload(const ScreenSource& src, size_t count) {
        if (!frame_ || src.width != lastWidth_ || src.height != lastHeight_) {
            if (frame_) SDL_DestroyTexture(frame_);
            frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, src.width,
                                       src.height);
            SDL_SetTextureScaleMode(frame_, SDL_ScaleModeNearest);
            lastPixels_.assign(count, 0);
        }
        for (int i = 0; i < 256; ++i) {
            const Rgb6& c = src.palette[i];
            lut_[i] = 0xFF000000u | (uint32_t((c.r & 63) * 4) << 16) | (uint32_t((c.g & 63) * 4) << 8) |
                     uint32_t((c.b & 63) * 4);
        }
        std::memcpy(lastPixels_.data(), src.pixels, count);
        std::memcpy(lastPalette_, src.palette, sizeof lastPalette_);
        lastWidth_ = src.width;
        lastHeight_ = src.height;
        haveLast_ = true;
        scaledStale_ = true;
        // The software renderer shows the enlarged copy; the small texture is its fallback only.
        frameStale_ = true;
        if (!softwareRenderer_) convertFrame();
    }

    // The last uploaded frame through the palette into the frame-sized texture.
    void convertFrame() {
        void* out = nullptr;
        int pitch = 0;
        if (frame_ && SDL_LockTexture(frame_, nullptr, &out, &pitch) == 0) {
            for (int y = 0; y < lastHeight_; ++y) {
                const uint8_t* in = lastPixels_.data() + size_t(y) * size_t(lastWidth_);
                auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out) + size_t(y) * size_t(pitch));
                for (int x = 0; x < lastWidth_; ++x) row[x] = lut_[in[x]];
            }
            SDL_UnlockTexture(frame_);
        }
        frameStale_ = false;
    }

    void render() {
        int outW = 0, outH = 0;
        SDL_GetRendererOutputSize(renderer_, &outW, &outH);
        // The software renderer keeps its picture between frames: the black borders need
        // painting only after the window changed. A graphics card's back buffer is undefined.
        if (needRedraw_ || !softwareRenderer_) {
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderClear(renderer_);
        }
        if (!frame_ || outW <= 0 || outH <= 0) return;
        const SDL_Rect dst = pictureRect(outW, outH);
        if (softwareRenderer_) {
            // Without a graphics card the picture is enlarged here, once per changed frame, and
            // copied across whole: SDL's own stretching costs several times more per pixel.
            if (!scaled_ || scaledW_ != dst.w || scaledH_ != dst.h || scaledStale_) enlarge(dst.w, dst.h);
            if (!scaled_ && frameStale_) convertFrame();
            SDL_RenderCopy(renderer_, scaled_ ? scaled_ : frame_, nullptr, &dst);
            return;
        }
        const int w = lastWidth_, h = lastHeight_;
        const int m = std::max(1, dst.w / w), n = std::max(1, dst.h / h);
        if (opts_.integerScale || (m * w == dst.w && n * h == dst.h)) {
            SDL_RenderCopy(renderer_, frame_, nullptr, &dst);
            return;
        }
        if (!sharp_ || sharpW_ != m * w || sharpH_ != n * h) {
            if (sharp_) SDL_DestroyTexture(sharp_);
            sharp_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, m * w, n * h);
            if (sharp_) SDL_SetTextureScaleMode(sharp_, SDL_ScaleModeLinear);
            sharpW_ = m * w;
            sharpH_ = n * h;
        }
        if (!sharp_ || SDL_SetRenderTarget(renderer_, sharp_) != 0) {
            SDL_RenderCopy(renderer_, frame_, nullptr, &dst);
            return;
        }
        SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderCopy(renderer_, sharp_, nullptr, &dst);
    }

    // Where the picture goes in the output: whole X and Y factors with --integer-scale, else the
    // largest 4:3 picture that fits; centred either way.
    SDL_Rect pictureRect(int outW, int outH) const {
        const int w = lastWidth_, h = lastHeight_;
        if (opts_.integerScale) {
            int bestA = 1, bestB = 1;
            pickIntegerFactors(outW, outH, w, h, bestA, bestB);
            return SDL_Rect{(outW - w * bestA) / 2, (outH - h * bestB) / 2, w * bestA, h * bestB};
        }
        int fw = outW, fh = outW * 3 / 4;
        if (fh > outH) {
            fh = outH;
            fw = outH * 4 / 3;
        }
        return SDL_Rect{(outW - fw) / 2, (outH - fh) / 2, fw, fh};
    }

    // Enlarges the last uploaded frame to dw x dh by nearest neighbour, picking source pixels
    // exactly as SDL's stretch does (16.16 steps, sampled at pixel centres), so the picture is
    // the one SDL would draw. A source row is converted once and repeated by copying.
    void enlarge(int dw, int dh) {
        if (!scaled_ || scaledW_ != dw || scaledH_ != dh) {
            if (scaled_) SDL_DestroyTexture(scaled_);
            // In the window's own format where that is 32-bit like ours: the copy to the
            // window is then a straight copy instead of a conversion of every pixel.
            const Uint32 windowFormat = SDL_GetWindowPixelFormat(window_);
            scaledFormat_ = windowFormat == SDL_PIXELFORMAT_RGB888 ? windowFormat : Uint32(SDL_PIXELFORMAT_ARGB8888);
            scaled_ = SDL_CreateTexture(renderer_, scaledFormat_, SDL_TEXTUREACCESS_STREAMING, dw, dh);
            scaledW_ = dw;
            scaledH_ = dh;
            if (!scaled_) return;
        }
        const int w = lastWidth_, h = lastHeight_;
        void* out = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(scaled_, nullptr, &out, &pitch) != 0) return;
        const uint32_t stepX = (uint32_t(w) << 16) / uint32_t(dw), stepY = (uint32_t(h) << 16) / uint32_t(dh);
        columns_.resize(size_t(dw));
        for (int x = 0; x < dw; ++x)
            columns_[size_t(x)] = std::min(w - 1, int((stepX / 2 + uint32_t(x) * stepX) >> 16));
        auto* base = static_cast<uint8_t*>(out);
        int madeRow = -1;
        const uint32_t* made = nullptr;
        for (int y = 0; y < dh; ++y) {
            const int sy = std::min(h - 1, int((stepY / 2 + uint32_t(y) * stepY) >> 16));
            auto* row = reinterpret_cast<uint32_t*>(base + size_t(y) * size_t(pitch));
            if (sy == madeRow) {
                std::memcpy(row, made, size_t(dw) * 4);
                continue;
            }
            const uint8_t* in = lastPixels_.data() + size_t(sy) * size_t(w);
            for (int x = 0; x < dw; ++x) row[x] = lut_[in[columns_[size_t(x)]]];
            madeRow = sy;
            made = row;
        }
        SDL_UnlockTexture(scaled_);
        scaledStale_ = false;
    }

    // Whole X and Y factors whose picture is closest to 4:3 (5 x 6 is exactly 4:3 for 320x200);
    // among pictures within 5% of 4:3 the largest, else the closest.
    static void pickIntegerFactors(int outW, int outH, int w, int h, int& bestA, int& bestB) {
        double bestError = 1e9;
        long bestArea = 0;
        const int maxA = std::max(1, outW / w), maxB = std::max(1, outH / h);
        for (int a = 1; a <= maxA; ++a) {
            for (int b = 1; b <= maxB; ++b) {
                const double aspect = double(w * a) / double(h * b);
                const double error = std::fabs(aspect - 4.0 / 3.0) / (4.0 / 3.0);
                const long area = long(w * a) * long(h * b);
                const bool good = error <= 0.05, bestGood = bestError <= 0.05;
                bool better;
                if (good != bestGood) better = good;
                else if (good) better = area > bestArea;
                else better = error < bestError - 1e-9 || (std::fabs(error - bestError) < 1e-9 && area > bestArea);
                if (better) {
                    bestError = error;
                    bestArea = area;
                    bestA = a;
                    bestB = b;
                }
            }
        }
    }

    Options opts_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* frame_ = nullptr;
    SDL_Texture* sharp_ = nullptr;
    int sharpW_ = 0, sharpH_ = 0;
    SDL_Texture* scaled_ = nullptr;  // the software renderer's picture at its final size
    int scaledW_ = 0, scaledH_ = 0;
    bool scaledStale_ = true;         // a new frame came since scaled_ was made
    Uint32 scaledFormat_ = SDL_PIXELFORMAT_ARGB8888;
    bool frameStale_ = true;          // frame_ does not hold the last uploaded frame yet
    std::vector<int> columns_;        // the source column of each column of scaled_
    uint32_t lut_[256] = {};          // the palette as ARGB, from the last upload
    int windowWidth_ = 960, windowHeight_ = 720;  // the size in a window
    bool fullscreen_ = true;
    bool vsyncPacing_ = false;
    bool softwareRenderer_ = false;
    bool needRedraw_ = true;
    bool quitPending_ = false;
    bool haveLast_ = false;
    std::vector<uint8_t> lastPixels_;
    Rgb6 lastPalette_[256] = {};
    int lastWidth_ = 0, lastHeight_ = 0;
    std::deque<std::string> keys_;
    std::map<int32_t, int> bound_;                     // host key code -> game key
    std::vector<SDL_Scancode> holders_[kGameKeyCount];  // the host keys that hold each game key
    bool down_[SDL_NUM_SCANCODES] = {};                // keys down, as the events say
    bool held_[SDL_NUM_SCANCODES] = {};                // taken from down_ at each retrace
    std::string title_;
    int64_t titleNoteUntil_ = 0;  // when the screenshot note leaves the title (0: none shown)
    int64_t clockStart_ = 0;
    int64_t tick_ = 0;
    int64_t lastPresentTick_ = -1;
    uint32_t retraces_ = 0;
    SDL_AudioDeviceID audio_ = 0;
};

}  // namespace

Backend* makeSdlBackend() { return new SdlBackend; }

}  // namespace platform::detail
