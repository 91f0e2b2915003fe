// platform/platform.cpp - option parsing, the choice of backend, and what both backends share:
// the screen source, the beep and the mixer, recordings and the checks of a replay.
#include "platform/platform.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>

#include "platform/backend.h"
#include "platform/input_script.h"
#include "platform/paths.h"
#include "platform/png_writer.h"
#include "platform/settings.h"

namespace platform {

namespace {

Options gOptions;
std::string gLaunchDir;
detail::Backend* gBackend = nullptr;
bool gFinished = false;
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

// A recording in progress: the held keys of the run since the last line, and its length.
std::FILE* gRecord = nullptr;
unsigned gRunHeld = 0;
long gRunCount = 0;
bool gPolledEmpty = false;  // a key poll found nothing since the last retrace or key read
TimeOfDay gRecordStart{};

// The checks of a replay.
detail::ScriptChecks gChecks;
bool gReplaying = false;
bool gDiverged = false;

std::string currentDir() {
    char buf[PATH_MAX];
    return getcwd(buf, sizeof buf) ? std::string(buf) : std::string(".");
}

std::string absolute(const std::string& path) {
    if (path.empty() || path[0] == '/') return path;
    if (gLaunchDir.empty()) gLaunchDir = currentDir();
    return gLaunchDir + "/" + path;
}

bool readNumber(const char* text, unsigned long long max, unsigned long long& value) {
    if (!text || !*text) return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtoull(text, &end, 10);
    return errno == 0 && *end == 0 && text[0] != '-' && value <= max;
}

TimeOfDay localNow() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return {tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900};
}

void recordLine(const std::string& line) {
    if (gRecord) std::fprintf(gRecord, "%s\n", line.c_str());
}

// Ends the run of retraces with one held state: "wait N" or "hold KEYS N" (a hold of 0 retraces
// keeps the keys held until the game's next input point).
void flushRun() {
    if (gRunCount == 0 && gRunHeld == 0) return;
    if (gRunHeld == 0)
        recordLine("wait " + std::to_string(gRunCount));
    else
        recordLine("hold " + detail::nameOfHeld(gRunHeld) + " " + std::to_string(gRunCount));
    gRunCount = 0;
}

std::string hex(uint64_t v) {
    char buf[20];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

void finishRun() {
    if (gFinished || !gBackend) return;
    gFinished = true;
    const uint32_t retraces = gRetraces;
    if (gRecord) {
        flushRun();
        recordLine("#@final " + std::to_string(retraces) + " " + hex(detail::screenHash()));
        std::fclose(gRecord);
        gRecord = nullptr;
    }
    gBackend->finish();
    if (gReplaying && gChecks.hasFinal) {
        const bool same = gChecks.finalRetrace == retraces && gChecks.finalHash == detail::screenHash();
        if (!same && !gDiverged) {
            std::fprintf(stderr, "replay diverged: the recording ended at retrace %u with another screen\n",
                         gChecks.finalRetrace);
            gDiverged = true;
        }
        if (!gDiverged) std::fprintf(stderr, "replay matches the recording (%u retraces)\n", retraces);
    }
    gBackend->shutdown();
    if (gDiverged) {
        std::fflush(nullptr);
        _exit(1);
    }
}

}  // namespace

std::string usageText() {
    return "usage: gloomfen [--window] [--scale N] [--integer-scale] [--pace monitor]\n"
           "                [--data DIR] [--save-dir DIR] [--config FILE] [--soundfont FILE] [--seed N]\n"
           "                [--record FILE | --replay FILE]\n"
           "       gloomfen --headless --input FILE [--data DIR] [--save-dir DIR] [--config FILE] [--seed N]\n"
           "                [--final-shot FILE.png] [--audio-out FILE.wav]\n"
           "  --window          play in a window instead of full screen (Alt+Enter switches)\n"
           "  --scale N         window size: N times 320x240\n"
           "  --integer-scale   whole-number pixel sizes with black borders\n"
           "  --pace monitor    run at the monitor's refresh rate instead of a steady 70 Hz\n"
           "  --data DIR        the data folder (default: searched for; data/ here first)\n"
           "  --save-dir DIR    the folder of the save and screenshots (default: ~/.local/share/gloomfen)\n"
           "  --config FILE     the settings file (default: ~/.config/gloomfen/gloomfen.ini; headless: none)\n"
           "  --soundfont FILE  the SoundFont for the music\n"
           "  --seed N          seed for the random generator\n"
           "  --record FILE     record this session for --replay\n"
           "  --replay FILE     play a recording back and check its screens (with --window: shown as it plays)\n"
           "  --headless        no window, no sound device; input comes from --input\n"
           "  --input FILE      the input script of a headless run\n"
           "  --final-shot F    write the last screen of a headless run as a PNG\n"
           "  --audio-out F     write the music of a headless run as a WAV file\n";
}

bool parseOptions(int argc, char** argv, Options& opts) {
    if (gLaunchDir.empty()) gLaunchDir = currentDir();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        auto needValue = [&](const char* what) {
            if (value) return true;
            std::fprintf(stderr, "gloomfen: %s needs %s (try --help)\n", arg.c_str(), what);
            return false;
        };
        unsigned long long number = 0;
        if (arg == "--help" || arg == "-h") {
            std::fputs(usageText().c_str(), stdout);
            std::exit(0);
        } else if (arg == "--window") {
            opts.window = true;
        } else if (arg == "--integer-scale") {
            opts.integerScale = true;
        } else if (arg == "--headless") {
            opts.headless = true;
        } else if (arg == "--scale") {
            if (!needValue("a number from 1 to 16")) return false;
            if (!readNumber(value, 16, number) || number < 1) {
                std::fprintf(stderr, "gloomfen: --scale needs a number from 1 to 16, not '%s'\n", value);
                return false;
            }
            opts.scale = int(number);
            ++i;
        } else if (arg == "--pace") {
            if (!needValue("'monitor'")) return false;
            if (std::strcmp(value, "monitor") != 0) {
                std::fprintf(stderr, "gloomfen: --pace knows only 'monitor', not '%s'\n", value);
                return false;
            }
            opts.paceMonitor = true;
            ++i;
        } else if (arg == "--seed") {
            if (!needValue("a number")) return false;
            if (!readNumber(value, 0xFFFFFFFFull, number)) {
                std::fprintf(stderr, "gloomfen: --seed needs a number from 0 to 4294967295, not '%s'\n",
                             value);
                return false;
            }
            opts.seedGiven = true;
            opts.seed = uint32_t(number);
            ++i;
        } else if (arg == "--data" || arg == "--soundfont" || arg == "--input" || arg == "--final-shot" ||
                   arg == "--audio-out" || arg == "--record" || arg == "--replay" || arg == "--save-dir" ||
                   arg == "--config") {
            if (!needValue("a file or folder name")) return false;
            const std::string path = value;
            ++i;
            if (arg == "--data") opts.dataDir = path;
            else if (arg == "--soundfont") opts.soundFont = absolute(path);
            else if (arg == "--input") opts.inputScript = absolute(path);
            else if (arg == "--final-shot") opts.finalShot = absolute(path);
            else if (arg == "--audio-out") opts.audioOut = absolute(path);
            else if (arg == "--record") opts.recordFile = absolute(path);
            else if (arg == "--save-dir") opts.saveDir = absolute(path);
            else if (arg == "--config") {
                opts.configFile = absolute(path);
                opts.configNamed = true;
            }
            else opts.replayFile = absolute(path);
        } else {
            std::fprintf(stderr, "gloomfen: unknown option '%s' (try --help)\n", arg.c_str());
            return false;
        }
    }
    if (!opts.replayFile.empty()) {
        if (!opts.recordFile.empty() || !opts.inputScript.empty()) {
            std::fprintf(stderr, "gloomfen: --replay plays a recording; it takes no --record or --input\n");
            return false;
        }
        opts.headless = true;
    }
    if (!opts.inputScript.empty()) opts.headless = true;
    if (opts.headless && opts.inputScript.empty() && opts.replayFile.empty()) {
        std::fprintf(stderr, "gloomfen: --headless needs --input FILE (the input script)\n");
        return false;
    }
    if (!opts.headless && (!opts.finalShot.empty() || !opts.audioOut.empty())) {
        std::fprintf(stderr, "gloomfen: --final-shot and --audio-out belong to a --headless run\n");
        return false;
    }
    return true;
}

bool configure(int argc, char** argv, Options& opts) {
    Options given;
    if (!parseOptions(argc, argv, given)) return false;
    Options merged;
    // Headless runs stay exact: they read a settings file only when --config names one.
    merged.configFile = given.configNamed ? given.configFile : given.headless ? "" : defaultSettingsPath();
    if (given.configNamed || (!merged.configFile.empty() && access(merged.configFile.c_str(), F_OK) == 0))
        loadSettings(merged.configFile, merged);
    if (!parseOptions(argc, argv, merged)) return false;
    opts = merged;
    return true;
}

bool start(const Options& opts) {
    if (gBackend) return true;
    if (gLaunchDir.empty()) gLaunchDir = currentDir();
    gOptions = opts;
    if (opts.seedGiven) {
        gSeedForced = true;
        gForcedSeed = opts.seed;
    }
    gReplaying = !opts.replayFile.empty();
#ifdef __EMSCRIPTEN__
    detail::Backend* backend = detail::makeWebBackend();
#else
    detail::Backend* backend = opts.headless ? detail::makeHeadlessBackend() : detail::makeSdlBackend();
#endif
    if (!backend->start(gOptions)) {
        delete backend;
        return false;
    }
    gBackend = backend;
    if (!opts.recordFile.empty()) {
        gRecord = std::fopen(opts.recordFile.c_str(), "w");
        if (!gRecord) {
            std::fprintf(stderr, "gloomfen: cannot write the recording %s: %s\n", opts.recordFile.c_str(),
                         std::strerror(errno));
            gBackend->shutdown();
            gBackend = nullptr;
            delete backend;
            return false;
        }
        // A recording fixes the seed and the clock, so its replay starts from the same state.
        if (!gSeedForced) {
            gSeedForced = true;
            gForcedSeed = uint32_t(std::time(nullptr) % 86400);
        }
        gRecordStart = opts.headless ? backend->now() : localNow();
        char when[40];
        std::snprintf(when, sizeof when, "%04d-%02d-%02d %02d:%02d:%02d", gRecordStart.year,
                      gRecordStart.month, gRecordStart.day, gRecordStart.hour, gRecordStart.minute,
                      gRecordStart.second);
        recordLine("# Gloomfen session recording: gloomfen --replay FILE plays it back and checks it.");
        recordLine("seed " + std::to_string(gForcedSeed));
        recordLine(std::string("#@time ") + when);
    }
    // The first start with a display leaves a settings file of defaults for the player to edit.
    if (!opts.headless && !opts.configNamed && !opts.configFile.empty() && writeDefaultSettings(opts.configFile))
        std::fprintf(stderr, "gloomfen: wrote the settings file %s\n", opts.configFile.c_str());
    std::atexit(finishRun);
    return true;
}

void shutdown() { finishRun(); }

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
    gSource = {pixels, width, height, palette};
    if (gBackend) gBackend->present();
}

void pumpEvents() {
    if (gBackend) gBackend->pumpEvents();
}

bool popTypedKey(std::string& key) { return gBackend && gBackend->popTypedKey(key); }

bool isHeld(int scanCode) { return gBackend && gBackend->isHeld(scanCode); }

void waitForNextRetrace() {
    if (gBackend) gBackend->waitForNextRetrace();
}

void idle() {
    if (gBackend) gBackend->idle();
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
    gBeepFramesLeft = detail::kAudioRate * 3 / 20;  // 0.15 s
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
    if (isHeld(72)) mask |= kHoldUp;
    if (isHeld(80)) mask |= kHoldDown;
    if (isHeld(75)) mask |= kHoldLeft;
    if (isHeld(77)) mask |= kHoldRight;
    return mask;
}

// The recording is a run of retraces for each held state the game could see, and the keys it
// read between them; the held keys can change only at the game's input points.
void noteHeldNow() {
    if (!gRecord) return;
    const unsigned held = heldArrowMask();
    if (held != gRunHeld) {
        flushRun();
        gRunHeld = held;
    }
}

void noteKeyRead(const std::string& key) {
    if (!gRecord) return;
    if (gPolledEmpty && gRunCount > 0) {
        // The key was read by a later poll of the pass than the first, which found nothing (a
        // battle started by the step after the main loop's poll): a run of no retraces after the
        // retraces' run tells the playback to give the key to that later poll.
        flushRun();
        recordLine(gRunHeld == 0 ? std::string("wait 0") : "hold " + detail::nameOfHeld(gRunHeld) + " 0");
    } else {
        flushRun();
    }
    gPolledEmpty = false;
    const std::string name = nameOfKey(key);
    if (!name.empty()) recordLine("key " + name);
    noteHeldNow();
}

void noteEmptyPoll() {
    if (!gRecord) return;
    noteHeldNow();
    gPolledEmpty = true;
}

void noteRetrace(uint32_t retrace) {
    gRetraces = retrace;
    gPolledEmpty = false;
    if (gRecord) {
        ++gRunCount;
        noteHeldNow();
        if (retrace % 70 == 0) {
            recordLine("#@hash " + std::to_string(retrace) + " " + hex(screenHash()));
            std::fflush(gRecord);
        }
    }
    if (gReplaying && !gDiverged) {
        auto it = gChecks.hashes.find(retrace);
        if (it != gChecks.hashes.end() && it->second != screenHash()) {
            gDiverged = true;
            std::fprintf(stderr, "replay diverged from the recording at retrace %u\n", retrace);
        }
    }
}

void reseed(uint32_t seed) {
    if (gReseed) gReseed(seed);
}

void setForcedSeed(uint32_t seed) {
    gSeedForced = true;
    gForcedSeed = seed;
}

std::string resolvePath(const std::string& path) { return absolute(path); }

TimeOfDay addSeconds(const TimeOfDay& start, uint32_t seconds) {
    std::tm tm{};
    tm.tm_year = start.year - 1900;
    tm.tm_mon = start.month - 1;
    tm.tm_mday = start.day;
    tm.tm_hour = start.hour;
    tm.tm_min = start.minute;
    tm.tm_sec = start.second + int(seconds);
    tm.tm_isdst = -1;
    std::mktime(&tm);
    return {tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900};
}

bool recordingActive() { return gRecord != nullptr; }
TimeOfDay recordingStartTime() { return gRecordStart; }

void setReplayChecks(const ScriptChecks& checks) { gChecks = checks; }

}  // namespace detail
}  // namespace platform
