// tests/platform/headless_test.cpp - the headless host end to end: a small game loop run as a child
// process with input scripts, shots, option errors, and recordings played back.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

#include "platform/shot_file.h"
#include "program_run.h"
#include "scratch_files.h"

namespace {

struct GameRun {
    int exitCode = -1;
    std::string out, err;
};

// A file of the folder this test program's runs share.
std::string scratch(const std::string& name) {
    static const std::string dir = support::makeScratchFolder("platform");
    return dir + "/" + name;
}

using support::writeFile;
std::string slurp(const std::string& path) { return support::readFile(path); }

// Runs this test program as the small game with the given options.
// A shell prefix runs first (limits, traps); stderr "&1" joins the errors to the output.
GameRun runGame(const std::string& args, const std::string& environment = "",
                const std::string& prefix = "", const std::string& stderrTo = "") {
    char self[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    EXPECT_GT(n, 0);
    const std::string errFile = scratch("stderr.txt");
    const std::string command = prefix + "env " + environment +
                                " GLOOMFEN_MINI_GAME=1 timeout 20 '" + std::string(self) + "' " +
                                args + " 2>" + (stderrTo.empty() ? "'" + errFile + "'" : stderrTo);
    const support::ProgramRun program = support::runCommand(command);
    GameRun run;
    run.exitCode = program.exitCode;
    run.out = program.output;
    run.err = slurp(errFile);
    return run;
}

GameRun runScript(const std::string& script, const std::string& extra = "") {
    const std::string path = scratch("script.txt");
    writeFile(path, script);
    return runGame("--headless --input '" + path + "' " + extra);
}

bool isPng320x200(const std::string& bytes) {
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return false;
    auto be32 = [&](size_t at) {
        return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
               (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint32_t(uint8_t(bytes[at + 3]));
    };
    return be32(16) == 320 && be32(20) == 200;
}

TEST(HeadlessRun, EndsWhenTheScriptIsExhaustedWithAFinalShot) {
    const std::string shot = scratch("final.png");
    const GameRun r =
        runScript("key a\nhold Right 5\nwait 3\nhold Down+Left 2\n", "--final-shot '" + shot + "'");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("input exhausted at retrace 10\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("read main:a \n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("box 153 92\n"), std::string::npos) << r.out;  // 5 right, 2 left, 2 down
    EXPECT_TRUE(isPng320x200(slurp(shot)));
}

TEST(HeadlessRun, KeysReachTheLoopThatReadsNext) {
    const GameRun r = runScript("key Enter\nkey Z\nkey b\nkey Up\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("read main:Enter menu:Z main:b main:ext72 \n"), std::string::npos)
        << r.out;
}

TEST(HeadlessRun, ABlockedWaitDoesNotHang) {
    const GameRun r = runScript("key Enter\nwait 6048000\nhold Right 6048000\nkey Z\nwait 2\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("read main:Enter menu:Z \n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("input exhausted at retrace 2\n"), std::string::npos) << r.out;
}

TEST(HeadlessRun, AShotAtTheStartIsTakenAtTheFirstPoll) {
    const std::string shot = scratch("start.png");
    std::remove(shot.c_str());
    const GameRun r = runScript("shot " + shot + "\nwait 1\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(isPng320x200(slurp(shot)));
}

TEST(HeadlessRun, ShotsOfTheErrorScreenAre640x350) {
    const std::string error = scratch("error.png"), back = scratch("back.png");
    const GameRun r =
        runScript("key E\nshot " + error + "\nkey x\nwait 1\n", "--final-shot '" + back + "'");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::string shot = slurp(error);
    ASSERT_GT(shot.size(), 24u);
    EXPECT_EQ(uint8_t(shot[18]) * 256 + uint8_t(shot[19]), 640);
    EXPECT_EQ(uint8_t(shot[22]) * 256 + uint8_t(shot[23]), 350);
    EXPECT_TRUE(isPng320x200(slurp(back)));
}

TEST(HeadlessRun, AGameThatQuitsByItselfExitsZero) {
    const GameRun r = runScript("wait 4\nkey Q\nwait 100\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.find("input exhausted"), std::string::npos) << r.out;
}

TEST(HeadlessRun, BadOptionsAndScriptsGetOneClearLine) {
    const struct {
        std::string args;
        int exitCode;
        std::string message;
    } cases[] = {
        {"--bogus", 2, "gloomfen: unknown option '--bogus' (try --help)\n"},
        {"--scale 0", 2, "gloomfen: --scale needs a number from 1 to 16, not '0'\n"},
        {"--scale ' -1'", 2, "gloomfen: --scale needs a number from 1 to 16, not ' -1'\n"},
        {"--scale +5", 2, "gloomfen: --scale needs a number from 1 to 16, not '+5'\n"},
        {"--scale", 2, "gloomfen: --scale needs a number from 1 to 16 (try --help)\n"},
        {"--speech-rate 101", 2,
         "gloomfen: --speech-rate needs a number from -100 to 100, not '101'\n"},
        {"--speech-rate", 2,
         "gloomfen: --speech-rate needs a number from -100 to 100 (try --help)\n"},
        {"--seed ' -1'", 2, "gloomfen: --seed needs a number from 0 to 4294967295, not ' -1'\n"},
        {"--seed ' 5'", 2, "gloomfen: --seed needs a number from 0 to 4294967295, not ' 5'\n"},
        {"--seed", 2, "gloomfen: --seed needs a number (try --help)\n"},
        {"--pace fast", 2, "gloomfen: --pace knows only 'monitor', not 'fast'\n"},
        {"--headless", 2, "gloomfen: --headless needs --input FILE (the input script)\n"},
        {"--headless --input /nonexistent/script.txt", 3,
         "gloomfen: cannot read the input script /nonexistent/script.txt: No such file or "
         "directory\n"},
    };
    for (const auto& c : cases) {
        const GameRun r = runGame(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args;
        EXPECT_EQ(r.err, c.message) << c.args;
    }
    const GameRun bad = runScript("key Enter\nhold Sideways 3\n");
    EXPECT_EQ(bad.exitCode, 3);
    EXPECT_NE(bad.err.find("line 2: hold needs arrow keys"), std::string::npos) << bad.err;
}

TEST(HeadlessRun, AudioOutHoldsExactlyTheRetracesPlayedAndTheBeep) {
    const std::string wav = scratch("music.wav");
    // 70 retraces are one second: 48000 frames of 4 bytes after the 44-byte header. The beep is
    // the only sound of the small game (it registers no mixer).
    const GameRun r = runScript("wait 35\nkey !\nwait 35\n", "--audio-out '" + wav + "'");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::string bytes = slurp(wav);
    ASSERT_EQ(bytes.size(), 44u + 48000u * 4u);
    EXPECT_EQ(bytes.compare(0, 4, "RIFF"), 0);
    EXPECT_EQ(bytes.compare(8, 8, "WAVEfmt "), 0);
    auto sample = [&](size_t frame) {
        return int16_t(uint8_t(bytes[44 + frame * 4]) | (uint8_t(bytes[45 + frame * 4]) << 8));
    };
    int loudBefore = 0, loudAfter = 0;
    for (size_t f = 0; f < 24000; ++f) loudBefore += sample(f) != 0;
    for (size_t f = 24000; f < 24000 + 4800; ++f) loudAfter += sample(f) != 0;
    EXPECT_EQ(loudBefore, 0);
    EXPECT_GT(loudAfter, 4000);  // the square tone sounds from the retrace after the key
}

TEST(RealHost, WithoutADisplayItSaysSoInOneLineAndFails) {
    const GameRun r = runGame("--window", "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.err,
              "gloomfen: no display to show the game on (is DISPLAY set?); --headless runs without "
              "one\n");
}

TEST(Recording, ReplaysToTheSameScreen) {
    const std::string rec = scratch("session.rec");
    const std::string first = scratch("recorded.png"), second = scratch("replayed.png");
    const std::string play =
        "seed 99\nhold Right 30\nkey x\nhold Right 0\nkey Enter\nwait 50\nkey 7\n"
        "hold Down+Right 80\nwait 20\nkey Up\nhold Left 10\n";
    const GameRun recorded = runScript(play, "--record '" + rec + "' --final-shot '" + first + "'");
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    const std::string recording = slurp(rec);
    EXPECT_NE(recording.find("\nseed 99\n"), std::string::npos) << recording;
    EXPECT_NE(recording.find("#@hash 140 "), std::string::npos) << recording;
    EXPECT_NE(recording.find("#@final "), std::string::npos) << recording;

    const GameRun replayed = runGame("--replay '" + rec + "' --final-shot '" + second + "'");
    EXPECT_EQ(replayed.exitCode, 0) << replayed.err;
    EXPECT_NE(replayed.err.find("replay matches the recording"), std::string::npos) << replayed.err;
    EXPECT_EQ(replayed.out, recorded.out);
    EXPECT_TRUE(isPng320x200(slurp(second)));
    EXPECT_TRUE(slurp(first) == slurp(second)) << "the replayed final screen differs";

    // Asked to show the replay in a window where there is no display, it says so and checks the
    // replay all the same.
    const GameRun unseen = runGame("--replay '" + rec + "' --window",
                                   "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(unseen.exitCode, 0) << unseen.err;
    EXPECT_NE(unseen.err.find(
                  "gloomfen: no display to show the replay on; playing it without a window\n"),
              std::string::npos)
        << unseen.err;
    EXPECT_NE(unseen.err.find("replay matches the recording"), std::string::npos) << unseen.err;
}

TEST(Recording, ADivergingReplaySaysWhereItFirstDiverged) {
    const std::string rec = scratch("diverge.rec");
    const GameRun recorded =
        runScript("seed 5\nwait 100\nhold Right 100\nwait 100\n", "--record '" + rec + "'");
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    std::string recording = slurp(rec);
    // Holding Right one retrace fewer leaves the box a pixel short from retrace 200 on: the first
    // check after that is at retrace 210.
    const size_t at = recording.find("hold Right 100");
    ASSERT_NE(at, std::string::npos) << recording;
    recording.replace(at, 14, "hold Right 99\nwait 1");
    writeFile(rec, recording);
    const GameRun replayed = runGame("--replay '" + rec + "'");
    EXPECT_EQ(replayed.exitCode, 1);
    EXPECT_NE(replayed.err.find("replay diverged from the recording at retrace 210\n"),
              std::string::npos)
        << replayed.err;
}

// A replay always ends with a verdict: a recording with nothing in it, or cut before the line
// that closes every whole recording, fails as incomplete; a folder is no recording at all.
TEST(Recording, AnIncompleteRecordingFailsItsReplay) {
    const std::string rec = scratch("whole.rec");
    ASSERT_EQ(
        runScript("seed 3\nhold Right 150\nkey x\nwait 20\n", "--record '" + rec + "'").exitCode,
        0);
    const std::string whole = slurp(rec);
    const size_t last = whole.find("#@final");
    ASSERT_NE(last, std::string::npos) << whole;
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"just the header", whole.substr(0, whole.find("\nseed") + 1)},
        {"cut before its final line", whole.substr(0, last)},
    };
    for (const auto& c : cases) {
        const std::string cut = scratch("cut.rec");
        writeFile(cut, c.bytes);
        const GameRun r = runGame("--replay '" + cut + "'");
        EXPECT_EQ(r.exitCode, 1) << c.what << "\n" << r.err;
        EXPECT_NE(r.err.find("replay failed: the recording is incomplete"), std::string::npos)
            << c.what << r.err;
    }
    const std::string folder = scratch("folder.rec");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    const GameRun r = runGame("--replay '" + folder + "'");
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.err,
              "gloomfen: " + folder + " is a folder, not a file; it is treated as missing\n");
}

// A recording, audio file or final shot is a file: a device (/dev/full, left as it is), a pipe
// (which would hold the run before its first screen) or a folder is refused before the run with
// one line and status 2. One that does not reach the disk whole fails the run with one line, and
// the partial file is removed (a disk that holds no more: a file size limit of 0).
TEST(HeadlessRun, OutputThatCannotBeWrittenFailsTheRunAndLeavesNoPartialFile) {
    const std::string script = scratch("outputs.txt");
    writeFile(script, "seed 3\nhold Right 150\nkey !\nwait 20\n");
    const std::string fifo = scratch("outputs.fifo");
    unlink(fifo.c_str());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const struct {
        std::string path;
        const char* kind;
    } refused[] = {{"/dev/full", "a device"}, {fifo, "a pipe (FIFO)"}, {scratch(""), "a folder"}};
    for (const char* option : {"--record", "--audio-out", "--final-shot"}) {
        SCOPED_TRACE(option);
        for (const auto& r : refused) {
            const GameRun run = runGame(std::string("--headless --input '") + script + "' " +
                                        option + " '" + r.path + "'");
            EXPECT_EQ(run.exitCode, 2) << run.err;
            EXPECT_EQ(run.err, std::string("gloomfen: ") + option + " " + r.path + " is " + r.kind +
                                   ", not a file: name a file or a new name\n");
        }
        struct stat device {};
        EXPECT_TRUE(stat("/dev/full", &device) == 0 && S_ISCHR(device.st_mode))
            << "the device is left alone";

        const std::string file = scratch("limited.out");
        const GameRun limited = runGame(
            std::string("--headless --input '") + script + "' " + option + " '" + file + "'", "",
            "trap '' XFSZ; ulimit -f 0; ", "&1");
        EXPECT_EQ(limited.exitCode, 1) << limited.out;
        EXPECT_NE(limited.out.find("gloomfen: writing " + file +
                                   " failed: File too large; the incomplete file is removed\n"),
                  std::string::npos)
            << limited.out;
        EXPECT_NE(access(file.c_str(), F_OK), 0) << "the partial file is removed";
    }
}

// A shared recording or script cannot take the terminal over: its bad line is shown with its
// control bytes (an OSC that sets the title, a clear, a C1 CSI in UTF-8) as \xNN.
TEST(HeadlessRun, ABadLineIsShownWithoutItsControlBytes) {
    const std::string path = scratch("hostile.txt");
    writeFile(path,
              "key Enter\n\x1b]0;pwned\x07\x1b[2J\xc2\x9b"
              "31m\n");
    for (const char* how : {"--headless --input", "--replay"}) {
        SCOPED_TRACE(how);
        const GameRun r = runGame(std::string(how) + " '" + path + "'");
        EXPECT_NE(r.exitCode, 0);
        EXPECT_EQ(r.err,
                  "gloomfen: " + path +
                      ": line 2: unknown command: \\x1b]0;pwned\\x07\\x1b[2J\\xc2\\x9b31m\n");
        EXPECT_EQ(r.err.find('\x1b'), std::string::npos);
    }
}

// A recording is anyone's file: replayed, its shot lines write nothing unless the player names a
// folder (--shots DIR), and then only new files by plain names inside it: never a file already
// there, never through a link, never outside it. The replay is checked all the same.
TEST(Recording, ShotLinesOfAReplayWriteOnlyNewFilesInTheFolderThePlayerNames) {
    support::ScratchFolder scratch("shots");
    ASSERT_TRUE(scratch.made());
    const std::string rec = scratch.file("session.rec"), victim = scratch.file("victim");
    writeFile(victim, "precious\n");
    const GameRun recorded =
        runScript("seed 5\nhold Right 30\nkey x\nwait 40\nkey Enter\n", "--record '" + rec + "'");
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    std::string recording = slurp(rec);
    const size_t key = recording.find("\nkey x\n");
    ASSERT_NE(key, std::string::npos) << recording;
    const std::string shots = scratch.file("shots");
    ASSERT_EQ(mkdir(shots.c_str(), 0755), 0);
    ASSERT_EQ(symlink(victim.c_str(), (shots + "/link.png").c_str()), 0);
    ASSERT_EQ(symlink(victim.c_str(), scratch.file("link.png").c_str()), 0);
    writeFile(shots + "/old.png", "mine\n");
    recording.insert(key + 7,
                     "shot ok.png\nviewshot link.png\nshot old.png\nshot ../escaped.png\n"
                     "shot cut.png" +
                         std::string(1, '\0') + "x\nshot " + scratch.file("abs.png") +
                         "\nviewshot " + scratch.file("link.png") + "\n");
    const std::string hostile = scratch.file("hostile.rec");
    writeFile(hostile, recording);
    auto untouched = [&] {
        EXPECT_EQ(slurp(victim), "precious\n") << "nothing is written through a link";
        EXPECT_EQ(slurp(shots + "/old.png"), "mine\n") << "nor over a file that is there";
        EXPECT_NE(access(scratch.file("escaped.png").c_str(), F_OK), 0);
        EXPECT_NE(access(scratch.file("abs.png").c_str(), F_OK), 0);
        EXPECT_NE(access((shots + "/cut.png").c_str(), F_OK), 0) << "a name is the whole name";
    };

    const GameRun unasked = runGame("--replay '" + hostile + "'");
    EXPECT_EQ(unasked.exitCode, 0) << unasked.err;
    EXPECT_EQ(unasked.err.rfind("gloomfen: the recording's shot lines write nothing without "
                                "--shots DIR\nreplay matches the recording (",
                                0),
              0u)
        << unasked.err;
    EXPECT_NE(access((shots + "/ok.png").c_str(), F_OK), 0);
    untouched();

    const GameRun asked = runGame("--replay '" + hostile + "' --shots '" + shots + "'");
    EXPECT_EQ(asked.exitCode, 1) << "shots that were not written fail the run: " << asked.err;
    EXPECT_NE(asked.err.find("replay matches the recording"), std::string::npos) << asked.err;
    for (const std::string& said :
         {"the shot " + shots + "/link.png is a link; it is not written",
          "cannot write " + shots + "/old.png: File exists",
          "the shot ../escaped.png is no plain file name in " + shots,
          "the shot cut.png\\x00x is no plain file name in " + shots,
          "the shot " + scratch.file("abs.png") + " is no plain file name in " + shots,
          "the shot " + scratch.file("link.png") + " is no plain file name in " + shots})
        EXPECT_NE(asked.err.find("gloomfen: " + said), std::string::npos) << said << asked.err;
    EXPECT_TRUE(isPng320x200(slurp(shots + "/ok.png")));
    untouched();

    const GameRun notAFolder = runGame("--replay '" + hostile + "' --shots '" + victim + "'");
    EXPECT_EQ(notAFolder.exitCode, 2);
    EXPECT_EQ(notAFolder.err, "gloomfen: --shots " + victim + " is not a folder\n");
}

// A recording of more shot lines than a run takes writes that many files and stops there, says so
// once, and is replayed to its verdict all the same; the shots it did not write fail the run.
TEST(Recording, ARunWritesNoMoreShotFilesThanItsCap) {
    support::ScratchFolder scratch("shots");
    ASSERT_TRUE(scratch.made());
    const std::string rec = scratch.file("session.rec"), shots = scratch.file("shots");
    ASSERT_EQ(mkdir(shots.c_str(), 0755), 0);
    const GameRun recorded =
        runScript("seed 5\nhold Right 30\nkey x\nwait 40\nkey Enter\n", "--record '" + rec + "'");
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    std::string recording = slurp(rec);
    const size_t key = recording.find("\nkey x\n");
    ASSERT_NE(key, std::string::npos) << recording;
    const int lines = platform::detail::kMostShotLines + 3;
    std::string many;
    for (int i = 0; i < lines; ++i)
        many += (i % 2 ? "viewshot s" : "shot s") + std::to_string(i) + ".png\n";
    recording.insert(key + 7, many);
    writeFile(rec, recording);

    const GameRun replayed = runGame("--replay '" + rec + "' --shots '" + shots + "'");
    EXPECT_EQ(replayed.exitCode, 1) << replayed.err;
    const std::string capped = "gloomfen: the run has taken " +
                               std::to_string(platform::detail::kMostShotLines) +
                               " shot lines, the most it takes; the later ones write nothing\n";
    EXPECT_EQ(replayed.err.rfind(capped + "replay matches the recording (", 0), 0u)
        << replayed.err.substr(0, 400);
    EXPECT_EQ(std::count(replayed.err.begin(), replayed.err.end(), '\n'), 2) << "said once";
    int files = 0;
    DIR* folder = opendir(shots.c_str());
    ASSERT_NE(folder, nullptr);
    while (const dirent* entry = readdir(folder)) files += entry->d_name[0] != '.';
    closedir(folder);
    EXPECT_EQ(files, platform::detail::kMostShotLines);
    EXPECT_TRUE(isPng320x200(slurp(shots + "/s" + std::to_string(files - 1) + ".png")));
    EXPECT_NE(access((shots + "/s" + std::to_string(files) + ".png").c_str(), F_OK), 0);
}

// An input script the player wrote keeps its shots by the names it gives, as new files only.
TEST(HeadlessRun, AScriptsShotsAreNewFilesOnly) {
    support::ScratchFolder scratch("shots");
    ASSERT_TRUE(scratch.made());
    const std::string victim = scratch.file("victim"), link = scratch.file("link.png");
    writeFile(victim, "precious\n");
    ASSERT_EQ(symlink(victim.c_str(), link.c_str()), 0);
    const GameRun fresh = runScript("key x\nshot " + scratch.file("new.png") + "\nwait 2\n");
    EXPECT_EQ(fresh.exitCode, 0) << fresh.err;
    EXPECT_TRUE(isPng320x200(slurp(scratch.file("new.png"))));
    for (const std::string& name : {link, scratch.file("new.png")}) {
        SCOPED_TRACE(name);
        const std::string before = slurp(name);
        const GameRun again = runScript("key x\nviewshot " + name + "\nwait 2\n");
        EXPECT_EQ(again.exitCode, 1) << again.err;
        EXPECT_EQ(slurp(name), before);
    }
    EXPECT_EQ(slurp(victim), "precious\n");
}

}  // namespace
