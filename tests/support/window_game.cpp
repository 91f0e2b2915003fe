// tests/support/window_game.cpp - programs the tests start and always end: a private X server, the game in a window on it, and keys typed through the server.
#include "window_game.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

// Starts child processes and makes sure each is reaped, then builds a private X server and xdotool
// calls on top. ChildProcess::start forks; running() collects the end without blocking, and signal
// and waitEnd go through it. Once ended_ is set the pid is not used again, since the system may
// give it to another process. Call start once per object, because it does not reset ended_.
// PrivateDisplay must be ready() before its name is given to xdotool.
extern char** environ;

namespace support {

namespace {

// Needed because execve does not search PATH. A name found nowhere comes back unchanged.
std::string inPath(const std::string& program) {
    if (program.find('/') != std::string::npos) return program;
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    for (size_t start = 0; start <= folders.size();) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        const std::string candidate = folders.substr(start, end - start) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        // For "/usr/bin:/bin", start goes 0, 9, then 14, which is past the size of 13 and ends the
        // loop.
        start = end + 1;
    }
    return program;
}

}  // namespace

ChildProcess::~ChildProcess() {
    if (pid_ > 0 && !ended_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status_, 0);
    }
}

bool ChildProcess::start(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                         const std::string& outFile, int keepFd) {
    // Everything the child needs is made before the fork: a child of a threaded program may
    // only call async-signal-safe routines before exec.
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool changed = false;
        for (const std::string& change : env) {
            const std::string name = change.substr(0, change.find('='));
            // Comparing with the "=" included keeps a change to DISPLAY from also dropping a
            // longer name that begins with it. Without "=", change is all name and only removes.
            if (entry.compare(0, name.size() + 1, name + "=") == 0) changed = true;
        }
        if (!changed) environment.push_back(entry);
    }
    for (const std::string& change : env)
        if (change.find('=') != std::string::npos) environment.push_back(change);
    std::vector<char*> args, envp;
    std::vector<std::string> argCopy = argv;
    if (argCopy.empty()) return false;
    const std::string program = inPath(argCopy[0]);
    for (std::string& a : argCopy) args.push_back(a.data());
    args.push_back(nullptr);
    // These pointers go into environment's strings, so it must not grow from here on.
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string out = outFile.empty() ? "/dev/null" : outFile;

    pid_ = fork();
    if (pid_ < 0) return false;
    if (pid_ == 0) {
        const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) _exit(126);
        dup2(fd, 1);
        dup2(fd, 2);
        // Clears close-on-exec in the child alone, so the descriptor survives this execve while
        // the parent's copy keeps its flag.
        if (keepFd >= 0) fcntl(keepFd, F_SETFD, 0);
        // The test program's blocked or ignored signals are not the child's.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGPIPE}) ::signal(sig, SIG_DFL);
        execve(program.c_str(), args.data(), envp.data());
        // start has already returned true in the parent by then; a failed exec shows only as exit
        // status 127, and an output file that cannot be opened as 126.
        _exit(127);
    }
    return true;
}

bool ChildProcess::running() {
    if (pid_ <= 0 || ended_) return false;
    // WNOHANG gives 0 while the child runs. A match has reaped it, so its status must be kept now.
    if (waitpid(pid_, &status_, WNOHANG) == pid_) ended_ = true;
    return !ended_;
}

void ChildProcess::signal(int sig) {
    if (running()) kill(pid_, sig);
}

bool ChildProcess::waitEnd(double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (running()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(pid_, SIGKILL);
            // Blocks only briefly, as SIGKILL cannot be caught or ignored; it also leaves no
            // zombie.
            waitpid(pid_, &status_, 0);
            ended_ = true;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // True however the child ended, even by a signal; false here means it was never started.
    return pid_ > 0;
}

PrivateDisplay::PrivateDisplay() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    // The server picks a free display number and writes it down the pipe once it takes clients.
    const bool started = server_.start({"Xvfb", "-displayfd", std::to_string(fds[1]), "-nolisten",
                                        "tcp", "-screen", "0", "1024x768x24"},
                                       {}, "", fds[1]);
    // With the parent's write end closed, a server that dies makes read return 0 at once instead
    // of using up the 20 seconds.
    close(fds[1]);
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (started && std::chrono::steady_clock::now() < deadline) {
        pollfd p{fds[0], POLLIN, 0};
        // Waits in steps of 100 ms so that the deadline is checked even when the server stays
        // silent.
        if (poll(&p, 1, 100) <= 0) continue;
        char c;
        if (read(fds[0], &c, 1) != 1) break;
        if (c == '\n') {
            // The digits "99" and a newline give ":99". On every other way out name_ stays empty
            // and ready() is false.
            if (!number.empty()) name_ = ":" + number;
            break;
        }
        number += c;
    }
    close(fds[0]);
}

bool xdotool(const PrivateDisplay& display, const std::vector<std::string>& args,
             double timeoutSeconds) {
    std::vector<std::string> argv = {"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    ChildProcess tool;
    if (!tool.start(argv, {"DISPLAY=" + display.name()})) return false;
    // waitEnd comes first because status() means something only after the end; death by a signal
    // counts as failure.
    return tool.waitEnd(timeoutSeconds) && WIFEXITED(tool.status()) &&
           WEXITSTATUS(tool.status()) == 0;
}

}  // namespace support
