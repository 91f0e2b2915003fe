// tests/support/game_run.h - the game program run headless on a data folder, watched for
// crashes, sanitizer reports and hangs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace reliability {

namespace fs = std::filesystem;

struct GameRun {
    bool started = false;
    bool timedOut = false;
    int signal = 0;       // the signal that ended the game, 0 when it exited
    int exitCode = -1;
    std::string out;      // stdout
    std::string err;      // stderr
    long exhaustedAt = -1;  // N of "input exhausted at retrace N", -1 when the run did not get there

    bool exhausted() const { return exhaustedAt >= 0; }
    // Exited by itself without a signal, a hang or a sanitizer's report.
    bool clean() const;
    std::string describe() const;  // for failure messages
};

// Runs the game with --headless --data data --input (the script) --seed seed, at most
// timeoutSeconds; a run still going then is killed and counted as a hang.
GameRun runGame(const fs::path& data, const std::string& inputScript, uint32_t seed = 1,
                int timeoutSeconds = 120, const fs::path& finalShot = {});

// Any run of the game program: its options and environment settings ("NAME=value"); what it
// prints goes to folder/stdout.txt and folder/stderr.txt, unless it is started with its standard
// streams closed.
struct RunOptions {
    std::vector<std::string> args;
    std::vector<std::string> environment;
    bool closeStandardStreams = false;
    int timeoutSeconds = 120;
};
GameRun runGameWith(const fs::path& folder, const RunOptions& opts);

// A fresh folder under /tmp, removed by the destructor.
struct ScratchFolder {
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    fs::path path;
};

// A copy of the game's data folder (without any save) at where.
void copyGameData(const fs::path& where);

std::string readWhole(const fs::path& file);
void writeWhole(const fs::path& file, const std::string& bytes);

}  // namespace reliability
