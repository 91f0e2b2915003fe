// platform/headless/platform_headless.cpp - the host without a window: keys from an input script, a virtual
// 70 Hz clock that advances only when the game waits for a retrace, PNG shots, music into a WAV file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/backend.h"
#include "platform/ending.h"
#include "platform/files.h"
#include "platform/input_script.h"
#include "platform/live_input.h"
#include "platform/pad.h"
#include "platform/png_writer.h"
#include "platform/shot_file.h"

namespace platform::detail {

namespace {

// A 16-bit stereo 48 kHz WAV file, its sizes filled in when it is closed.
class WavWriter {
public:
    bool open(const std::string& path) {
        file_ = std::fopen(path.c_str(), "wb");
        if (!file_) return false;
        path_ = path;
        uint8_t header[44] = {};
        check(std::fwrite(header, 1, sizeof header, file_) == sizeof header);
        return true;
    }
    void write(const int16_t* frames, int count) {
        if (!file_) return;
        check(std::fwrite(frames, sizeof(int16_t) * 2, size_t(count), file_) == size_t(count));
        frames_ += uint64_t(count);
    }
    // Fills in the sizes and closes the file; false (said on stderr, the file removed) when any
    // of it did not reach the disk.
    bool close() {
        if (!file_) return true;
        const uint32_t dataBytes = uint32_t(frames_ * 4);
        uint8_t h[44];
        auto put32 = [&h](int at, uint32_t v) {
            for (int i = 0; i < 4; ++i) h[at + i] = uint8_t(v >> (8 * i));
        };
        auto put16 = [&h](int at, uint16_t v) {
            h[at] = uint8_t(v);
            h[at + 1] = uint8_t(v >> 8);
        };
        std::memcpy(h, "RIFF", 4);
        put32(4, 36 + dataBytes);
        std::memcpy(h + 8, "WAVEfmt ", 8);
        put32(16, 16);
        put16(20, 1);  // PCM
        put16(22, 2);
        put32(24, kAudioRate);
        put32(28, kAudioRate * 4);
        put16(32, 4);
        put16(34, 16);
        std::memcpy(h + 36, "data", 4);
        put32(40, dataBytes);
        check(std::fseek(file_, 0, SEEK_SET) == 0);
        check(std::fwrite(h, 1, sizeof h, file_) == sizeof h);
        check(std::fflush(file_) == 0);
        check(std::fclose(file_) == 0);
        file_ = nullptr;
        if (error_ == 0) return true;
        reportIncompleteFile(path_, error_);
        return false;
    }

private:
    void check(bool done) {
        if (!done && error_ == 0) error_ = errno ? errno : EIO;
    }
    std::FILE* file_ = nullptr;
    std::string path_;
    uint64_t frames_ = 0;
    int error_ = 0;  // the first error, 0 while every byte went out
};

class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(const ReplayViewer& viewer) : viewer_(viewer) {}

    bool start(const Options& opts) override {
        const std::string& scriptPath =
            opts.replayFile.empty() ? opts.inputScript : opts.replayFile;
        const char* what = opts.replayFile.empty() ? "the input script" : "the recording";
        std::string text;
        if (!readGameFile(scriptPath, kScriptFileLimit, text)) {
            // Anything but a plainly missing file has been named already.
            if (errno == ENOENT)
                std::fprintf(stderr, "gloomfen: cannot read %s %s: %s\n", what, scriptPath.c_str(),
                             std::strerror(errno));
            return false;
        }
        std::vector<ScriptCommand> commands;
        ScriptChecks checks;
        std::string message;
        if (!parseInputScript(text, commands, checks, message)) {
            std::fprintf(stderr, "gloomfen: %s: %s\n", scriptPath.c_str(), message.c_str());
            return false;
        }
        if (checks.hasTime) startTime_ = checks.startTime;
        if (!opts.replayFile.empty()) setReplayChecks(checks);
        replaying_ = !opts.replayFile.empty();
        shotsDir_ = opts.shotsDir;
        if (!shotsDir_.empty()) {
            shotsFolder_ = open(shotsDir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (shotsFolder_ < 0) {
                std::fprintf(stderr, "gloomfen: cannot open the folder %s: %s\n", shotsDir_.c_str(),
                             std::strerror(errno));
                return false;
            }
        }
        runner_ = ScriptRunner(
            std::move(commands), [this](const std::string& name) { shotLine(name, false); },
            [](uint32_t seed) { reseed(seed); });
        runner_.setViewShot([this](const std::string& name) { shotLine(name, true); });
        showPad(&runner_.pad());
        // A headless run is deterministic: the script's leading seed, or 0, unless --seed says.
        uint32_t seed = 0;
        runner_.takeLeadingSeed(seed);
        if (!opts.seedGiven) setForcedSeed(seed);
        finalShot_ = opts.finalShot;
        // A replay asked for in a window is shown as it plays; it is checked all the same.
        if (!opts.replayFile.empty() && opts.window) viewing_ = viewer_.open(opts.scale);
        if (!opts.audioOut.empty() && !wav_.open(opts.audioOut)) {
            std::fprintf(stderr, "gloomfen: cannot write %s: %s\n", opts.audioOut.c_str(),
                         std::strerror(errno));
            return false;
        }
        renderAudio_ = !opts.audioOut.empty();
        return true;
    }

    void shutdown() override {}
    void setWindowTitle(const std::string&) override {}
    void openScreen(ScreenMode) override {}
    void present() override {}
    void pumpEvents() override {}

    // A game that has just read a key makes its pass before the end of the script is met: the
    // first poll after the key finds nothing and asks no one.
    bool popTypedKey(std::string& key, int& padAction) override {
        const bool mayWait = !gameOwesAPass();
        inputPoint(false, mayWait);
        bool got = runner_.poll(key, &padAction);
        if (!got && runner_.ended() && mayWait) {
            // A blocked game ran the script to its end: more from the live source, or the end.
            inputPoint(false, true);
            got = runner_.poll(key, &padAction);
            if (!got && runner_.ended()) exhausted();
        }
        return got;
    }

    bool holdingKeyDown() override { return runner_.held() != 0; }

    bool isHeld(int scanCode) override {
        for (const HeldArrow& arrow : kHeldArrows)
            if (arrow.scanCode == scanCode) return runner_.held() & arrow.bit;
        return false;
    }

    void waitForNextRetrace() override {
        inputPoint(true, true);
        ++retraces_;
        runner_.retrace();
        if (renderAudio_) {
            // kAudioRate / kRetraceHz (48000 / 70) frames per retrace: 685 or 686, the fraction carried.
            carry_ += kAudioRate;
            const int frames = carry_ / kRetraceHz;
            carry_ %= kRetraceHz;
            audio_.resize(size_t(frames) * 2);
            mixAudio(audio_.data(), frames);
            wav_.write(audio_.data(), frames);
        }
        if (viewing_) viewer_.show(presentedSource());
    }

    void idle(bool) override {}  // the next poll asks the live source, if need be

    TimeOfDay now() override { return addSeconds(startTime_, retraces_ / kRetraceHz); }

    bool finish() override {
        const bool shot = finalShot_.empty() || writeScreenShot(finalShot_);
        return wav_.close() && shot;
    }

private:
    // Every key poll and retrace wait is an input point: the script's due shots run, and a stop
    // signal ends the run. Where the game may wait, an ended script asks the live source (a
    // program watching the game) for more lines, or ends the run.
    void inputPoint(bool atRetrace, bool mayWait) {
        if (stopSignal() != 0) endBySignal();
        while (!runner_.settle()) {
            if (!mayWait) break;
            std::string more;
            if (!takeLiveInput(more, atRetrace)) exhausted();
            std::vector<ScriptCommand> commands;
            ScriptChecks checks;
            std::string message;
            if (!parseInputScript(more, commands, checks, message)) {
                std::fprintf(stderr, "gloomfen: live input: %s\n", message.c_str());
                exhausted();
            }
            if (commands.empty()) exhausted();  // nothing more to give: the run is over
            runner_.append(commands);
        }
        noteHeldNow();
    }

    // A shot or viewshot line. A recording is anyone's file: replayed, its shots write nothing
    // unless the player names a folder for them (--shots DIR), and then only new files by plain
    // names inside it (makeShotFile). A run acts on so many shot lines and no more, so a recording
    // of a million of them cannot fill the disk; the replay goes on and is judged all the same. A
    // shot that is not written fails the run.
    void shotLine(const std::string& name, bool presented) {
        if (replaying_ && shotsDir_.empty()) {
            if (!toldNoShots_)
                std::fputs(
                    "gloomfen: the recording's shot lines write nothing without --shots DIR\n",
                    stderr);
            toldNoShots_ = true;
            return;
        }
        if (shotLines_ == kMostShotLines) {
            std::fprintf(stderr,
                         "gloomfen: the run has taken %d shot lines, the most it takes; the later "
                         "ones write nothing\n",
                         kMostShotLines);
            ++shotLines_;
            noteShotFailed();
        }
        if (shotLines_ > kMostShotLines) return;
        ++shotLines_;
        const ScreenSource& source = presented ? presentedSource() : screenSource();
        ShotFile shot = makeShotFile(shotsFolder_, shotsDir_, name);
        if (shot.fd < 0) {
            std::fprintf(stderr, "gloomfen: %s\n", shot.complaint.c_str());
            noteShotFailed();
            return;
        }
        if (!source.pixels) {
            std::fprintf(stderr, "gloomfen: no screen yet for %s\n", quotedText(shot.path).c_str());
            discardShotFile(shot);
            noteShotFailed();
            return;
        }
        std::FILE* file = fdopen(shot.fd, "wb");
        if (!file) {
            std::fprintf(stderr, "gloomfen: cannot write %s: %s\n", quotedText(shot.path).c_str(),
                         std::strerror(errno));
            discardShotFile(shot);
            noteShotFailed();
            return;
        }
        if (!writePalettePngTo(file, shot.path, source.pixels, source.width, source.height,
                               source.palette))
            noteShotFailed();
    }

    [[noreturn]] void exhausted() {
        std::printf("input exhausted at retrace %u\n", retraces_);
        if (std::fflush(stdout) != 0) {
            // A reader gone (a closed pipe) or a full disk: a failed write like any file's.
            std::fprintf(stderr, "gloomfen: writing the standard output failed: %s\n",
                         std::strerror(errno));
            std::exit(1);
        }
        std::exit(0);
    }

    ScriptRunner runner_;
    bool replaying_ = false;
    std::string shotsDir_;
    int shotsFolder_ = -1;  // that folder, opened once: its shots are made inside it
    bool toldNoShots_ = false;
    int shotLines_ = 0;  // the shot lines acted on so far
    ReplayViewer viewer_;
    bool viewing_ = false;
    uint32_t retraces_ = 0;
    TimeOfDay startTime_{12, 0, 0, 1, 1, 2000};
    std::string finalShot_;
    bool renderAudio_ = false;
    WavWriter wav_;
    int carry_ = 0;
    std::vector<int16_t> audio_;
};

}  // namespace

Backend* makeHeadlessBackend(const ReplayViewer& viewer) { return new HeadlessBackend(viewer); }

}  // namespace platform::detail
