// tests/support/game_run.cpp - the game program run headless on a data folder.
#include "game_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

namespace reliability {

bool GameRun::clean() const {
    if (!started || timedOut || signal != 0) return false;
    for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error:", "UndefinedBehaviorSanitizer"})
        if (err.find(report) != std::string::npos) return false;
    return true;
}

std::string GameRun::describe() const {
    std::ostringstream s;
    s << (timedOut ? "hung; " : "") << "signal " << signal << ", exit " << exitCode << "\n--- stdout:\n"
      << out.substr(0, 2000) << "\n--- stderr:\n" << err.substr(0, 4000);
    return s.str();
}

std::string readWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeWhole(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

ScratchFolder::ScratchFolder() {
    char name[] = "/tmp/gloomfen-reliability-XXXXXX";
    if (mkdtemp(name)) path = name;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    if (!path.empty()) fs::remove_all(path, ignored);
}

void copyGameData(const fs::path& where) {
    fs::copy(fs::path(GLOOMFEN_SOURCE_DIR) / "data", where, fs::copy_options::recursive);
    fs::remove(where / "save.dat");
    fs::remove(where / "save.dat.new");
}

GameRun runGame(const fs::path& data, const std::string& inputScript, uint32_t seed, int timeoutSeconds,
                const fs::path& finalShot) {
    const fs::path folder = data.parent_path();
    const fs::path input = folder / "input.txt";
    writeWhole(input, inputScript);
    RunOptions opts;
    // The data folder is the save folder too, so the save is found where the tests look for it.
    opts.args = {"--headless", "--data",  data.string(), "--save-dir", data.string(),
                 "--input",    input.string(), "--seed", std::to_string(seed)};
    if (!finalShot.empty()) {
        opts.args.push_back("--final-shot");
        opts.args.push_back(finalShot.string());
    }
    opts.timeoutSeconds = timeoutSeconds;
    return runGameWith(folder, opts);
}

GameRun runGameWith(const fs::path& folder, const RunOptions& opts) {
    GameRun run;
    const fs::path outFile = folder / "stdout.txt";
    const fs::path errFile = folder / "stderr.txt";
    std::vector<std::string> args = {GLOOMFEN_GAME_EXE};
    args.insert(args.end(), opts.args.begin(), opts.args.end());
    const pid_t pid = fork();
    if (pid < 0) return run;
    if (pid == 0) {
        if (opts.closeStandardStreams) {
            for (int fd = 0; fd <= 2; ++fd) close(fd);
        } else {
            const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out < 0 || err < 0) _exit(126);
            dup2(out, 1);
            dup2(err, 2);
        }
        for (const std::string& setting : opts.environment) putenv(const_cast<char*>(setting.c_str()));
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    run.started = true;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(opts.timeoutSeconds);
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            run.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!run.timedOut) {
        if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
        if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    }
    if (!opts.closeStandardStreams) {
        run.out = readWhole(outFile);
        run.err = readWhole(errFile);
    }
    std::smatch m;
    static const std::regex exhausted("input exhausted at retrace ([0-9]+)");
    if (std::regex_search(run.out, m, exhausted) || std::regex_search(run.err, m, exhausted))
        run.exhaustedAt = std::stol(m[1]);
    return run;
}

}  // namespace reliability
