// tests/support/window_game.h - programs the tests start and always end: a private X server, the game in a window on it, and keys typed through the server.
//
// Every process started here is ended by its owner: a wait that runs out kills it, and the
// destructor kills whatever is still running, so no test leaves a game or a server behind.
#pragma once

#include <sys/types.h>

#include <csignal>

#include <string>
#include <vector>

namespace support {

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();  // SIGKILL and reaped when still running
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts argv[0] (a path, or a name searched in PATH) with the environment changed by `env` ("NAME=VALUE" sets,
    // "NAME" removes), its standard output and errors into outFile ("": /dev/null). keepFd stays
    // open in the child under its own number. False when it could not be started.
    bool start(const std::vector<std::string>& argv, const std::vector<std::string>& env = {},
               const std::string& outFile = "", int keepFd = -1);
    pid_t pid() const { return pid_; }
    bool running();  // false once it has ended (its wait status is then kept)
    void signal(int sig);
    // Waits at most `seconds` for the end; false, after killing it, when it was still running.
    bool waitEnd(double seconds);
    int status() const { return status_; }  // the wait status, once ended

private:
    pid_t pid_ = -1;
    bool ended_ = false;
    int status_ = 0;
};

// Xvfb on a free display number of its own choosing, for the life of the object.
class PrivateDisplay {
public:
    PrivateDisplay();
    bool ready() const { return !name_.empty(); }
    const std::string& name() const { return name_; }  // ":N"
    void stop() { server_.signal(SIGTERM); }  // as at the end of a desktop session; not waited for

private:
    ChildProcess server_;
    std::string name_;
};

// Runs xdotool on the display; false when it failed or had not finished after timeoutSeconds.
bool xdotool(const PrivateDisplay& display, const std::vector<std::string>& args,
             double timeoutSeconds = 10);

}  // namespace support
