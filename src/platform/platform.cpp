// platform/platform.cpp - the choice of backend, and what both backends share: the screen source,
// the clock and the seed, the beep and the mixer; recordings and options have files of their own.
#include "platform/platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <vector>

#include "platform/backend.h"
#include "platform/ending.h"
#include "platform/files.h"
#include "platform/png_writer.h"
#include "platform/recorder.h"
#include "platform/settings.h"
#include "platform/speech.h"

namespace platform {

namespace {

Options gOptions;
detail::Backend* gBackend = nullptr;
bool gFinished = false;    // the run's files are finished
bool gReleased = false;    // the host is closed
bool gDiverged = false;    // the replay left the recording
bool gWritten = true;      // the run's files reached the disk whole
bool gShotFailed = false;  // a screenshot a script asked for was not written
detail::ScreenSource gSource;
void (*gReseed)(uint32_t) = nullptr;
bool gSeedForced = false;
uint32_t gForcedSeed = 0;
uint32_t gRetraces = 0;
SavePath gSavePath = nullptr;
SaveCheck gSaveCheck = nullptr;

// The mixer and the beep, shared with the audio thread of a real sound device.
AudioMixer gMixer = nullptr;
void* gMixerUser = nullptr;
int gBeepFramesLeft = 0;
int gBeepPhase = 0;

// What the game did since its last empty key poll, for the wait's rule (Backend::idle).
struct SinceIdle {
    bool polledBefore = false;  // an empty poll has come before
    bool keyRead = false;
    bool owesPass = false;  // a key was read, and no empty poll or retrace came since
    uint32_t retraces = 0;
    uint64_t drawings = 0;
    bool restKept = false;  // restPixels holds the picture of a paced loop's last pass
    std::vector<uint8_t> restPixels;
    Rgb6 restPalette[256] = {};
};
SinceIdle gSinceIdle;

// A loop paced by retraces is at rest when no key that holds a game key is down and its last
// two passes left the same picture: a pass then changes nothing until an event comes (a held
// arrow walks, a sliding view or a walking figure draws another picture every pass).
bool atRest() {
    SinceIdle& s = gSinceIdle;
    if (gBackend->holdingKeyDown() || !gSource.pixels || !gSource.palette) {
        s.restKept = false;
        return false;
    }
    const size_t count = size_t(gSource.width) * size_t(gSource.height);
    if (s.restKept && s.restPixels.size() == count &&
        std::memcmp(s.restPixels.data(), gSource.pixels, count) == 0 &&
        std::memcmp(s.restPalette, gSource.palette, sizeof s.restPalette) == 0)
        return true;
    s.restPixels.assign(gSource.pixels, gSource.pixels + count);
    std::memcpy(s.restPalette, gSource.palette, sizeof s.restPalette);
    s.restKept = true;
    return false;
}

// Whether the game is settled at this empty poll (Backend::idle); the count then begins afresh.
bool gameSettled() {
    SinceIdle& s = gSinceIdle;
    const bool paced = gRetraces != s.retraces;
    const bool settled = paced ? atRest() && !s.keyRead
                               : s.polledBefore && !s.keyRead && gSource.drawings == s.drawings;
    s.polledBefore = true;
    s.keyRead = false;
    s.retraces = gRetraces;
    s.drawings = gSource.drawings;
    return settled;
}

TimeOfDay localNow() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return {tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900};
}

std::vector<void (*)()> gEndSteps[2];  // the steps of atEnd by EndStep, in the order registered

// The one exit handler of the program, for the whole list.
void finishRun();
void registerEnd() {
    static bool registered = false;
    if (!registered) std::atexit(finishRun);
    registered = true;
}

void runEndSteps(EndStep step) {
    std::vector<void (*)()>& steps = gEndSteps[int(step)];
    while (!steps.empty()) {  // each step once, even when one of them ends the program again
        void (*finish)() = steps.front();
        steps.erase(steps.begin());
        finish();
    }
}

// The program's end, however it comes (atEnd): the run's files, the engines, then the host. Once
// only: a second way out (a handler of the display library calling exit, a signal) finds it done.
void finishRun() {
    detail::finishRunFiles();
    runEndSteps(EndStep::Engines);
    detail::releaseHost();
    // A run whose replay failed, or whose files did not reach the disk whole, must not pass.
    if (gDiverged || !gWritten || gShotFailed) {
        std::fflush(nullptr);
        _exit(1);
    }
}

}  // namespace

void keepStandardStreamsOpen() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int null = open("/dev/null", O_RDWR);  // the lowest free number: this one
        if (null > fd) {
            dup2(null, fd);
            close(null);
        }
    }
}

bool start(const Options& opts) {
    if (gBackend) return true;
#ifdef __EMSCRIPTEN__
    return detail::startWith(detail::makeWebBackend(), opts);
#else
    detail::catchStopSignals();
    return detail::startWith(opts.headless
                                 ? detail::makeHeadlessBackend(detail::windowReplayViewer())
                                 : detail::makeSdlBackend(),
                             opts);
#endif
}

namespace detail {

bool startWith(Backend* backend, const Options& opts) {
    if (gBackend) return true;
    launchDir();
    gOptions = opts;
    if (opts.seedGiven) {
        gSeedForced = true;
        gForcedSeed = opts.seed;
    }
    if (!opts.replayFile.empty()) expectReplay();
    if (!backend->start(gOptions)) {
        delete backend;
        return false;
    }
    gBackend = backend;
    // Off in a recording or a replay (the options refuse it there): a file saved would change
    // what the game does without a trace in the recording.
    if (opts.watch)
        detail::startDataWatch(opts.dataDir, [] {
            if (gBackend) gBackend->wake();
        });
    if (!opts.recordFile.empty()) {
        // A recording fixes the seed and the clock, so its replay starts from the same state.
        const uint32_t seed = gSeedForced ? gForcedSeed : uint32_t(std::time(nullptr) % 86400);
        if (!openRecording(opts.recordFile, seed, opts.headless ? backend->now() : localNow())) {
            gBackend->shutdown();
            gBackend = nullptr;
            delete backend;
            return false;
        }
        gSeedForced = true;
        gForcedSeed = seed;
    }
    // The first start with a display leaves a settings file of defaults for the player to edit.
    if (!opts.headless && !opts.configNamed && !opts.configFile.empty() &&
        writeDefaultSettings(opts.configFile))
        std::fprintf(stderr, "gloomfen: wrote the settings file %s\n", opts.configFile.c_str());
    registerEnd();
    return true;
}

}  // namespace detail

void shutdown() { finishRun(); }

void atEnd(EndStep step, void (*finish)()) {
    gEndSteps[int(step)].push_back(finish);
    registerEnd();
}

const Options& options() { return gOptions; }

uint32_t startSeed() { return gSeedForced ? gForcedSeed : secondsTimer(); }

void setReseedHandler(void (*reseed)(uint32_t)) { gReseed = reseed; }

void setSaveFile(SavePath path, SaveCheck check) {
    gSavePath = path;
    gSaveCheck = check;
}

void setWindowTitle(const std::string& title) {
    if (gBackend) gBackend->setWindowTitle(title);
}

void openDisplay(ScreenMode mode) {
    if (gBackend) gBackend->openScreen(mode);
}

void present(const uint8_t* pixels, int width, int height, const Rgb6* palette) {
    if (pixels != gSource.pixels || width != gSource.width || height != gSource.height ||
        palette != gSource.palette)
        gSource = {pixels, width, height, palette, gSource.drawings + 1};
    if (gBackend) gBackend->present();
}

void screenChanged() { ++gSource.drawings; }

void pumpEvents() {
    if (gBackend) gBackend->pumpEvents();
}

bool popTypedKey(std::string& key) {
    if (!gBackend) return false;
    int padAction = -1;
    if (!gBackend->popTypedKey(key, padAction)) {
        detail::noteEmptyPoll();
        gSinceIdle.owesPass = false;
        return false;
    }
    detail::noteKeyRead(key, padAction);
    gSinceIdle.keyRead = true;
    gSinceIdle.owesPass = true;
    return true;
}

bool isHeld(int scanCode) { return gBackend && gBackend->isHeld(scanCode); }

void waitForNextRetrace() {
    if (!gBackend) return;
    gBackend->waitForNextRetrace();
    detail::noteRetrace(gRetraces + 1);
    gSinceIdle.owesPass = false;
}

void idle() {
    if (gBackend) gBackend->idle(gameSettled() && !detail::dataFilesPending());
}

uint32_t retraceCount() { return gRetraces; }

uint64_t screenHash() { return detail::screenHash(); }

TimeOfDay now() { return gBackend ? gBackend->now() : localNow(); }

uint32_t secondsTimer() {
    if (gSeedForced) return gForcedSeed;
    const TimeOfDay t = localNow();
    return uint32_t(t.hour * 3600 + t.minute * 60 + t.second);
}

void beep() {
    lockAudio();
    gBeepFramesLeft = kAudioRate * 3 / 20;  // 0.15 s
    gBeepPhase = 0;
    unlockAudio();
    if (gBackend) gBackend->beep();
}

void setAudioMixer(AudioMixer mixer, void* user) {
    lockAudio();
    gMixer = mixer;
    gMixerUser = user;
    unlockAudio();
}

void lockAudio() {
    if (gBackend) gBackend->lockAudio();
}

void unlockAudio() {
    if (gBackend) gBackend->unlockAudio();
}

namespace detail {

bool gameOwesAPass() { return gSinceIdle.owesPass; }

void finishRunFiles() {
    // Another thread may be ending the program too (a broken display connection found there):
    // the files are finished once, and whoever comes second finds them done.
    static std::mutex finishing;
    const std::lock_guard<std::mutex> one(finishing);
    if (gFinished) return;
    gFinished = true;
    if (gBackend) {
        const uint32_t retraces = gRetraces;
        gWritten = closeRecording(retraces);
        gWritten = gBackend->finish() && gWritten;
        gWritten = finishTextLog() && gWritten;
        gDiverged = replayDiverged(retraces);
    }
    runEndSteps(EndStep::Files);
}

void noteShotFailed() { gShotFailed = true; }

void releaseHost() {
    if (gReleased || !gBackend) return;
    gReleased = true;
    gBackend->shutdown();
}

const ScreenSource& screenSource() { return gSource; }

std::string saveFilePath() { return gSavePath ? gSavePath() : std::string(); }

std::string checkSaveFile(const std::string& path) {
    return gSaveCheck ? gSaveCheck(path) : std::string("The game cannot check saves.");
}

uint64_t screenHash() {
    uint64_t h = 1469598103934665603ull;  // FNV-1a over the pixels, then the palette
    auto add = [&h](const uint8_t* p, size_t n) {
        for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    };
    if (gSource.pixels) add(gSource.pixels, size_t(gSource.width) * size_t(gSource.height));
    if (gSource.palette) add(reinterpret_cast<const uint8_t*>(gSource.palette), 256 * sizeof(Rgb6));
    return h;
}

bool writeScreenShot(const std::string& path) {
    if (!gSource.pixels) {
        std::fprintf(stderr, "gloomfen: no screen yet for %s\n", path.c_str());
        return false;
    }
    return writePalettePng(path, gSource.pixels, gSource.width, gSource.height, gSource.palette);
}

std::string writeNewScreenShot(const std::string& base) {
    if (!gSource.pixels) {
        std::fprintf(stderr, "gloomfen: no screen yet for %s.png\n", base.c_str());
        return "";
    }
    constexpr int kMostNames = 1000;  // far more shots than a second can take
    for (int n = 1; n <= kMostNames; ++n) {
        const std::string path = base + (n == 1 ? std::string() : "-" + std::to_string(n)) + ".png";
        const int fd =
            open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno == EEXIST) continue;
        std::FILE* file = fd < 0 ? nullptr : fdopen(fd, "wb");
        if (!file) {
            std::fprintf(stderr, "gloomfen: cannot write %s: %s\n", path.c_str(),
                         std::strerror(errno));
            if (fd >= 0) close(fd);
            return "";
        }
        if (!writePalettePngTo(file, path, gSource.pixels, gSource.width, gSource.height,
                               gSource.palette))
            return "";
        return path;
    }
    std::fprintf(stderr, "gloomfen: no free name for another screenshot %s.png\n", base.c_str());
    return "";
}

void mixAudio(int16_t* frames, int frameCount) {
    if (gMixer)
        gMixer(frames, frameCount, gMixerUser);
    else
        std::memset(frames, 0, size_t(frameCount) * 2 * sizeof(int16_t));
    // The beep: an 800 Hz square tone laid over the music.
    constexpr int kHalfPeriod = kAudioRate / 1600;
    for (int i = 0; i < frameCount && gBeepFramesLeft > 0; ++i, --gBeepFramesLeft, ++gBeepPhase) {
        const int tone = ((gBeepPhase / kHalfPeriod) & 1) ? -6000 : 6000;
        for (int ch = 0; ch < 2; ++ch) {
            const int v = frames[i * 2 + ch] + tone;
            frames[i * 2 + ch] = int16_t(v > 32767 ? 32767 : v < -32768 ? -32768 : v);
        }
    }
    // The player's volume; at 100 the samples are left exactly as mixed.
    const int volume = gOptions.volume;
    if (volume < 100)
        for (int i = 0; i < frameCount * 2; ++i) frames[i] = int16_t(frames[i] * volume / 100);
}

unsigned heldArrowMask() {
    unsigned mask = 0;
    for (const HeldArrow& arrow : kHeldArrows)
        if (isHeld(arrow.scanCode)) mask |= arrow.bit;
    return mask;
}

void noteRetrace(uint32_t retrace) {
    gRetraces = retrace;
    recordRetrace(retrace);
}

void reseed(uint32_t seed) {
    if (gReseed) gReseed(seed);
}

void setForcedSeed(uint32_t seed) {
    gSeedForced = true;
    gForcedSeed = seed;
}

void reportIncompleteFile(const std::string& path, int error) {
    // Only a file is removed: a run told to write into a device (/dev/full) leaves it be.
    struct stat info {};
    const bool removed =
        lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && unlink(path.c_str()) == 0;
    std::fprintf(stderr, "gloomfen: writing %s failed: %s%s\n", quotedText(path).c_str(),
                 error ? std::strerror(error) : "PNG error",
                 removed ? "; the incomplete file is removed" : "");
}

}  // namespace detail
}  // namespace platform
