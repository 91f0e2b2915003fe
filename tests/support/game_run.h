// tests/support/game_run.h - the game program run headless on a data folder, watched for
// crashes, sanitizer reports and hangs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace support {

namespace fs = std::filesystem;

struct GameRun {
    bool started = false;
    bool timedOut = false;
    int signal = 0;  // the signal that ended the game, 0 when it exited
    int exitCode = -1;
    std::string out;  // stdout
    std::string err;  // stderr
    long exhaustedAt =
        -1;  // N of "input exhausted at retrace N", -1 when the run did not get there

    bool exhausted() const { return exhaustedAt >= 0; }
    // Exited by itself without a signal, a hang or a sanitizer's report.
    bool clean() const;
    std::string describe() const;  // for failure messages
};

// Runs the game with --headless --data data --input (the script) --seed seed, at most
// timeoutSeconds; a run still going then is killed and counted as a hang.
GameRun runGame(const fs::path& data, const std::string& inputScript, uint32_t seed = 1,
                int timeoutSeconds = 120, const fs::path& finalShot = {});

// Any run of the game program, killed when it outlasts its time: its options and environment settings ("NAME=value"); what it
// prints goes to folder/stdout.txt and folder/stderr.txt, unless it is started with its standard
// streams closed.
struct RunOptions {
    std::vector<std::string> args;
    std::vector<std::string> environment;
    bool closeStandardStreams = false;
    int timeoutSeconds = 120;
};
GameRun runGameWith(const fs::path& folder, const RunOptions& opts);

// Writes the input script to workFolder/input.txt and runs the game headless on it with the data
// folder (also the save folder, except that runs on the repository's own data/ save in workFolder)
// and the further options, at most 120 s; what it prints goes to workFolder/out.txt. Returns its
// exit code, -1 when it did not exit by itself.
int runGameHeadless(const std::string& workFolder, const std::string& dataFolder,
                    const std::string& script, const std::vector<std::string>& options);

// A copy of the game's data folder (without any save) at where.
void copyGameData(const fs::path& where);

}  // namespace support
