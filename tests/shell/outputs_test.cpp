// tests/shell/outputs_test.cpp - the files a run writes: the text log refused when it is no file, a log or shot that does not reach the disk failing the run, and a reader of the standard output that goes away.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "program_run.h"
#include "scratch_files.h"

namespace {

using support::readFile;
using support::runCommand;
using support::shellQuote;

// To the map of the real game, a few steps and the reading key: words for the log, and retraces
// for the sound.
const std::string kPlay =
    "key Enter\nkey Enter\ntype Bo\nkey Enter\n"
    "key Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n"
    "hold Down 12\nkey Tab\nwait 10\n";

class RunOutputs : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch_.made());
        ASSERT_TRUE(support::writeFile(scratch_.file("input.txt"), kPlay));
    }
    // The game headless on the repository's data with these options, through a shell.
    std::string game(const std::string& options) const {
        return "timeout 60 " + shellQuote(GLOOMFEN_GAME_EXE) + " --headless --seed 3 --data " +
               shellQuote(GLOOMFEN_SOURCE_DIR "/data") + " --save-dir " +
               shellQuote(scratch_.path()) + " --input " + shellQuote(scratch_.file("input.txt")) +
               " " + options;
    }
    std::string file(const std::string& name) const { return scratch_.file(name); }

private:
    support::ScratchFolder scratch_{"outputs"};
};

// A text log that is no file is refused before the run: a pipe (a FIFO, or a shell's
// >(reader), which would hold the game until it reads), a device, a folder.
TEST_F(RunOutputs, ATextLogIsAFileOrANewName) {
    ASSERT_EQ(mkfifo(file("log.fifo").c_str(), 0644), 0);
    const struct {
        std::string path;
        const char* kind;
    } cases[] = {
        {file("log.fifo"), "a pipe (FIFO)"}, {"/dev/full", "a device"}, {file(""), "a folder"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const support::ProgramRun r =
            runCommand(game("--text-log " + shellQuote(c.path)) + " 2>&1");
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.output, "gloomfen: --text-log " + c.path + " is " + c.kind +
                                ", not a file: name a file or a new name\n");
    }
    const support::ProgramRun piped =
        runCommand("bash -c " + shellQuote(game("--text-log >(cat > /dev/null)") + " 2>&1"));
    EXPECT_EQ(piped.exitCode, 2) << piped.output;
    EXPECT_NE(piped.output.find("is a pipe (FIFO), not a file"), std::string::npos) << piped.output;
}

// A text log on a disk that holds no more (a file size limit of 0), and a script's shot that
// cannot be written, fail the run with one line each, as the recording does.
TEST_F(RunOutputs, ALogOrShotThatIsNotWrittenFailsTheRun) {
    const support::ProgramRun full =
        runCommand("bash -c " + shellQuote("trap '' XFSZ; ulimit -f 0; " +
                                           game("--text-log " + shellQuote(file("w.txt"))) +
                                           " 2>&1 | cat; exit ${PIPESTATUS[0]}"));
    EXPECT_EQ(full.exitCode, 1) << full.output;
    EXPECT_NE(full.output.find("gloomfen: writing " + file("w.txt") +
                               " failed: File too large; the incomplete file is removed\n"),
              std::string::npos)
        << full.output;
    EXPECT_NE(access(file("w.txt").c_str(), F_OK), 0) << "the partial log is removed";

    ASSERT_TRUE(support::writeFile(file("shot.txt"),
                                   "key Enter\nshot " + file("none/x.png") + "\nwait 2\n"));
    const support::ProgramRun shot =
        runCommand("timeout 60 " + shellQuote(GLOOMFEN_GAME_EXE) + " --headless --data " +
                   shellQuote(GLOOMFEN_SOURCE_DIR "/data") + " --save-dir " + shellQuote(file("")) +
                   " --input " + shellQuote(file("shot.txt")) + " 2>&1");
    EXPECT_EQ(shot.exitCode, 1) << shot.output;
    EXPECT_NE(shot.output.find(file("none/x.png")), std::string::npos) << shot.output;
}

// The standard output read by a program that has gone (a closed pipe) is a failed write: one
// line, the recording, final shot, sound and log finished all the same, and status 1 rather than
// a silent death by SIGPIPE.
TEST_F(RunOutputs, AReaderThatGoesAwayFailsTheRunWithItsFilesFinished) {
    const std::string options =
        "--record " + shellQuote(file("r.txt")) + " --final-shot " + shellQuote(file("f.png")) +
        " --audio-out " + shellQuote(file("a.wav")) + " --text-log " + shellQuote(file("w.txt"));
    const support::ProgramRun r =
        runCommand("bash -c " + shellQuote(game(options) + " 2> " + shellQuote(file("err.txt")) +
                                           " | true; exit ${PIPESTATUS[0]}"));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(readFile(file("err.txt")),
              "gloomfen: writing the standard output failed: Broken pipe\n");
    const std::string recording = readFile(file("r.txt"));
    EXPECT_NE(recording.find("\n#@final "), std::string::npos) << recording;
    EXPECT_EQ(readFile(file("f.png")).compare(1, 3, "PNG"), 0);
    const std::string wav = readFile(file("a.wav"));
    ASSERT_GT(wav.size(), 44u);
    EXPECT_EQ(wav.compare(0, 4, "RIFF"), 0) << "the header is filled in";
    EXPECT_NE(readFile(file("w.txt")).find(" "), std::string::npos) << "the words are logged";
}

}  // namespace
