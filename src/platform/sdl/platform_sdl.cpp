// platform/sdl/platform_sdl.cpp - the real host: an SDL2 window or full screen, the keyboard and pads, a
// steady 70 Hz retrace clock, the sound device and F12 screenshots; the picture, the keys and the pads
// have files of their own.
#include <SDL.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend.h"
#include "platform/ending.h"
#include "platform/input_script.h"
#include "platform/paths.h"
#include "platform/player_input.h"
#include "platform/retrace_clock.h"
#include "platform/sdl/sdl_pad.h"
#include "platform/sdl/sdl_video.h"

namespace platform::detail {

namespace {

constexpr int64_t kNanosPerSecond = 1000000000;
constexpr int64_t kNanosPerMilli = 1000000;

constexpr int64_t kFailingSoundNanos =
    5 * kNanosPerSecond;  // a reopened device lost sooner is failing
constexpr int64_t kTitleNoteNanos =
    2 * kNanosPerSecond;  // how long the title says a screenshot was saved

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

class SdlBackend : public PlayerHost {
public:
    bool start(const Options& opts) override {
        opts_ = opts;
        // The game's own handlers of SIGTERM, SIGINT and SIGHUP end it (platform/ending.h).
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        int status;
        {
            QuietStderr quiet;  // display libraries probing for a desktop print their own notes
            SdlPads::prepare();
            status = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
        }
        if (status != 0) {
            std::fprintf(
                stderr,
                "gloomfen: cannot open a display (%s); try --headless for a run without one\n",
                SDL_GetError());
            return false;
        }
        if (!sdlHasDisplay()) {
            std::fprintf(stderr,
                         "gloomfen: no display to show the game on (is DISPLAY set?); "
                         "--headless runs without one\n");
            SDL_Quit();
            return false;
        }
        input_.bind(opts);
        pads_.start(opts, [] {
            SDL_Event wake{};
            wake.type = SDL_USEREVENT;
            SDL_PushEvent(&wake);  // SDL takes events from any thread
        });
        showPad(&input_.pad());
        VideoSettings video;
        video.scale = opts.scale;
        video.fullscreen = !opts.window;
        video.paceMonitor = opts.paceMonitor;
        video.integerScale = opts.integerScale;
        if (!video_.open(video)) {
            SDL_Quit();
            return false;
        }
        SDL_StartTextInput();
        wakeOnStopSignal();
        openAudio();
        clock_.start();
        return true;
    }

    void shutdown() override {
        if (audio_) {
            SDL_CloseAudioDevice(audio_);
            audio_ = 0;
        }
        showPad(nullptr);
        pads_.closeAll();
        video_.close();
        SDL_Quit();
    }

    void setWindowTitle(const std::string& title) override {
        title_ = title;
        if (!titleNoteUntil_) video_.setTitle(title);
    }

    void openScreen(ScreenMode mode) override {
        video_.newScreen(mode == ScreenMode::FontError);
        blankOpened_ = true;
    }

    void present() override {
        // A screen just opened is blank until the game draws on it: that black frame is not shown,
        // so the window's first picture is the first the game drew (the loading screen, shown by
        // the wait for its key as soon as it is whole).
        if (blankOpened_) {
            blankOpened_ = false;
            return;
        }
        if (video_.vsyncPacing()) return;  // paced by the monitor: the retrace wait itself presents
        if (!video_.frameWanted()) return;
        video_.showFrame(false);
        lastPresentNanos_ = monotonicNanos();
    }

    void pumpEvents() override {
        pads_.update();
        SDL_Event e;
        while (SDL_PollEvent(&e)) handleEvent(e);
        input_.clockTo(clock_.currentTick());
        if (titleNoteUntil_ && monotonicNanos() >= titleNoteUntil_) {
            titleNoteUntil_ = 0;
            video_.setTitle(title_);
        }
    }

    void waitForNextRetrace() override {
        inputPoint();
        if (!video_.vsyncPacing()) {
            clock_.waitForNextTick();
        } else {
            video_.showFrame(true);  // the renderer waits for the monitor's vertical retrace
        }
        pumpEvents();
        input_.takeHeld();
        ++retraces_;
    }

    // The wait of Backend::idle: what was drawn is shown, at most once a retrace; a settled game
    // then sleeps until something can happen, whichever comes first: a host event (a key, which
    // the game's next poll then reads at once; the window exposed or closed), the moment the
    // picture drawn before the wait may be shown, a held pad direction's next repeat, or the end
    // of the title's screenshot note.
    void idle(bool settled) override {
        inputPoint();
        int64_t wake = -1;  // none: until an event
        if (video_.frameWanted()) {
            // What was drawn before the wait is shown, at most once a retrace.
            const int64_t due = lastPresentNanos_ + kNanosPerSecond / kRetraceHz;
            const int64_t now = monotonicNanos();
            if (now >= due || lastPresentNanos_ < 0) {
                video_.showFrame(false);
                lastPresentNanos_ = now;
            } else {
                wake = due;
            }
        }
        if (!settled) return;
        if (titleNoteUntil_ && (wake < 0 || titleNoteUntil_ < wake)) wake = titleNoteUntil_;
        // A held pad direction types again on the clock's next tick.
        const int64_t repeatAt = monotonicNanos() + kNanosPerSecond / kRetraceHz;
        if (input_.pad().repeating() && (wake < 0 || repeatAt < wake)) wake = repeatAt;
        // A pad whose input the watch of its device cannot see is read every retrace.
        const int64_t padsAt = pads_.nextUpdate();
        if (padsAt >= 0 && (wake < 0 || padsAt < wake)) wake = padsAt;
        SDL_Event e;
        const int64_t left = wake < 0 ? 0 : wake - monotonicNanos();
        if (wake < 0) {
            if (SDL_WaitEvent(&e)) handleEvent(e);
        } else if (left > 0) {
            if (SDL_WaitEventTimeout(&e, int((left + kNanosPerMilli - 1) / kNanosPerMilli)))
                handleEvent(e);
        }
        pumpEvents();  // the pads read, and whatever else woke the host
    }

    TimeOfDay now() override {
        if (recordingActive()) return addSeconds(recordingStartTime(), retraces_ / kRetraceHz);
        std::time_t t = std::time(nullptr);
        std::tm tm{};
        localtime_r(&t, &tm);
        return {tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900};
    }

    void wake() override {
        SDL_Event wake{};
        wake.type = SDL_USEREVENT;
        SDL_PushEvent(&wake);  // SDL takes events from any thread
    }

    void lockAudio() override {
        if (audio_) SDL_LockAudioDevice(audio_);
    }
    void unlockAudio() override {
        if (audio_) SDL_UnlockAudioDevice(audio_);
    }

private:
    void handleEvent(const SDL_Event& e) {
        // A held pad direction repeats for the time before this event; one pressed now counts
        // from now, however long the game slept before it came.
        input_.clockTo(clock_.currentTick());
        switch (e.type) {
            case SDL_QUIT: quitPending_ = true; break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_RESIZED ||
                    e.window.event == SDL_WINDOWEVENT_SHOWN ||
                    e.window.event == SDL_WINDOWEVENT_RESTORED)
                    video_.needRedraw();
                break;
            case SDL_KEYDOWN: keyDown(e.key); break;
            case SDL_KEYUP: input_.keyUp(e.key.keysym.sym); break;
            case SDL_TEXTINPUT: input_.text(e.text.text); break;
            case SDL_AUDIODEVICEREMOVED:
                if (!e.adevice.iscapture && audio_ && e.adevice.which == audio_) soundDeviceLost();
                break;
            default: pads_.handle(e, input_); break;
        }
        // The on-screen keyboard is shown the moment it opens, moves or closes, whether or not
        // the game draws.
        if (input_.pad().panelRevision() != panelShown_) {
            panelShown_ = input_.pad().panelRevision();
            video_.needRedraw();
        }
    }

    // Alt+Enter and F12 are the window's own; a key that types a character gives it through
    // text input (with Num Lock on, the keypad types its digits); Ctrl and Alt type nothing.
    void keyDown(const SDL_KeyboardEvent& k) {
        using Typing = PlayerInput::Typing;
        const SDL_Keycode sym = k.keysym.sym;
        const bool alt = k.keysym.mod & KMOD_ALT;
        Typing typing = Typing::key;
        if ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && alt) {
            if (!k.repeat) video_.toggleFullscreen();
            typing = Typing::nothing;
        } else if (sym == SDLK_F12) {
            if (!k.repeat) screenshot();
            typing = Typing::nothing;
        } else if (alt || (k.keysym.mod & KMOD_CTRL)) {
            typing = Typing::nothing;
        } else if ((sym >= 32 && sym < 127) ||
                   (((sym >= SDLK_KP_1 && sym <= SDLK_KP_0) || sym == SDLK_KP_PERIOD) &&
                    (k.keysym.mod & KMOD_NUM))) {
            typing = Typing::text;
        }
        input_.keyDown(sym, SDL_GetKeyName(sym), typing);
    }

    // A closed window, or a stop signal, ends the program at the game's next key poll or retrace
    // wait, the same point at which a replay of this session's recording ends.
    void inputPoint() override {
        if (stopSignal() != 0) endBySignal();
        if (quitPending_) std::exit(0);
    }

    // The default sound device, playing the mixer; 0 when there is none.
    static SDL_AudioDeviceID openSoundDevice() {
        SDL_AudioSpec want{};
        want.freq = kAudioRate;
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = 1024;
        want.callback = [](void*, Uint8* stream, int len) {
            mixAudio(reinterpret_cast<int16_t*>(stream), len / 4);
        };
        SDL_AudioSpec have{};
        const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device) SDL_PauseAudioDevice(device, 0);
        return device;
    }

    void openAudio() {
        {
            // The sound libraries below SDL print their own complaints on a machine without a
            // sound card; the one line below says all the player needs to know.
            QuietStderr quiet;
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) audio_ = openSoundDevice();
        }
        if (!audio_) {
            std::fprintf(stderr, "gloomfen: no sound device (%s); playing without sound\n",
                         SDL_GetError());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) audio_ = openSoundDevice();
        }
        audioOpenedAt_ = monotonicNanos();
    }

    // The sound device went away (a headset pulled out): the game plays on, through the default
    // device where one opens, else without sound. A device opened this way that is lost again
    // at once is failing, not unplugged: the game stops trying and plays on silent.
    // SDL's wait for an event waits again after a signal interrupts it: a stop signal wakes it
    // with an event from a thread of its own, so the game reaches its next input point at once.
    static void wakeOnStopSignal() {
        const int fd = stopSignalFd();
        if (fd < 0) return;
        std::thread([fd] {
            char byte;
            while (read(fd, &byte, 1) < 0 && errno == EINTR) {
            }
            SDL_Event wake{};
            wake.type = SDL_USEREVENT;
            SDL_PushEvent(&wake);
        }).detach();
    }

    void soundDeviceLost() {
        SDL_CloseAudioDevice(audio_);
        audio_ = 0;
        const bool failing = reopened_ && monotonicNanos() - audioOpenedAt_ < kFailingSoundNanos;
        if (!failing) {
            QuietStderr quiet;
            audio_ = openSoundDevice();
        }
        reopened_ = audio_ != 0;
        audioOpenedAt_ = monotonicNanos();
        if (audio_)
            std::fputs(
                "gloomfen: the sound device went away; the sound goes on through the default "
                "device\n",
                stderr);
        else
            std::fputs("gloomfen: the sound device went away; playing on without sound\n", stderr);
    }

    void screenshot() {
        const std::time_t t = std::time(nullptr);
        std::tm tm{};
        localtime_r(&t, &tm);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
        const std::string path = writeNewScreenShot(screenshotFolder() + "/gloomfen-" + stamp);
        if (!path.empty()) std::fprintf(stderr, "gloomfen: screenshot %s\n", path.c_str());
        // The picture stays the game's own: the window's title says for a while whether the shot
        // was saved (the reason of a failure is on stderr), so a full-screen player is told too.
        video_.setTitle(title_ + (path.empty() ? " - Screenshot failed" : " - Screenshot saved"));
        titleNoteUntil_ = monotonicNanos() + kTitleNoteNanos;
    }

    Options opts_;
    SdlVideo video_;
    SdlPads pads_;
    uint32_t panelShown_ = 0;   // the on-screen keyboard's revision the window last showed
    bool blankOpened_ = false;  // a screen was opened and its blank array not yet handed over
    bool quitPending_ = false;
    std::string title_;
    int64_t titleNoteUntil_ = 0;  // when the screenshot note leaves the title (0: none shown)
    RetraceClock clock_;
    int64_t lastPresentNanos_ = -1;  // when a picture was last shown (-1: never)
    uint32_t retraces_ = 0;
    SDL_AudioDeviceID audio_ = 0;
    int64_t audioOpenedAt_ = 0;
    bool reopened_ = false;  // audio_ was opened after a device went away
};

}  // namespace

Backend* makeSdlBackend() { return new SdlBackend; }

}  // namespace platform::detail
