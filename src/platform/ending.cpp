// platform/ending.cpp - how the host ends the game: the stop signals with their watchdog, and a lost display.
#include "platform/ending.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>

#include "platform/backend.h"

namespace platform::detail {

namespace {

const int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr unsigned kWatchdogSeconds = 1;  // how long an asked-for end may take before it is forced

volatile sig_atomic_t gStopSignal = 0;
int gStopPipe[2] = {-1, -1};  // a byte comes through once a stop signal came

// Ends the program by the signal, as if it had never been caught, so whoever started the game
// sees that it was stopped. Safe inside a signal handler.
[[noreturn]] void dieBy(int sig) {
    signal(sig, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, sig);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(sig);
    _exit(128 + sig);  // only if the signal could not end it
}

// On any thread: the first signal asks the game to end and starts the watchdog; a second one,
// whatever the game is doing (also when it is already on its way out), ends it at once.
void onStopSignal(int sig) {
    if (gStopSignal != 0) dieBy(gStopSignal);
    gStopSignal = sig;
    alarm(kWatchdogSeconds);
    if (gStopPipe[1] >= 0) {
        const char byte = 1;
        if (write(gStopPipe[1], &byte, 1) < 0) {
            // The pipe wakes waits that no signal ends; the watchdog ends the game all the same.
        }
    }
}

void onWatchdog(int) { dieBy(gStopSignal != 0 ? int(gStopSignal) : SIGTERM); }

// The X library's handler of a broken connection: it must not return, or the library exits.
int onX11ConnectionLost(void* /*display*/) { endAfterDisplayLost(); }
using X11ConnectionHandler = int (*)(void*);

}  // namespace

void catchStopSignals() {
    // The handler must never block on the pipe, the waiting reader must.
    if (gStopPipe[0] < 0 && pipe2(gStopPipe, O_CLOEXEC) == 0)
        fcntl(gStopPipe[1], F_SETFL, O_NONBLOCK);
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a wait on the host returns at once, and the next input point sees the flag.
    // SA_NODEFER lets a second signal in while the first one's handler runs.
    action.sa_flags = SA_NODEFER;
    action.sa_handler = onStopSignal;
    for (int sig : kStopSignals) sigaction(sig, &action, nullptr);
    action.sa_handler = onWatchdog;
    sigaction(SIGALRM, &action, nullptr);
    // A reader that went away (a pipe closed) is a failed write, told and counted as any other,
    // not a silent end that loses the run's files.
    signal(SIGPIPE, SIG_IGN);
}

void watchX11Connection() {
    // SDL loads the X library itself when it picks the X11 driver; the copy already loaded is
    // the one whose handler counts, and a game on another display system has none to load.
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!x11) return;
    using SetHandler = X11ConnectionHandler (*)(X11ConnectionHandler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(x11, "XSetIOErrorHandler")))
        set(onX11ConnectionLost);
}

int stopSignal() { return gStopSignal; }

int stopSignalFd() { return gStopPipe[0]; }

void endBySignal() {
    const int sig = gStopSignal;
    finishRunFiles();
    // The host is left as it is: the program's end closes the window and the sound device, and
    // nothing on the way out can wait on a display that is going away with the session.
    std::fflush(nullptr);
    dieBy(sig);
}

void endAfterDisplayLost() {
    // Two threads can find the connection broken (the game's, and the one that wakes it): the
    // second waits here, never to go on, while the first ends the program.
    static std::mutex ending;
    ending.lock();
    // After a stop signal the display going too is what a session's end looks like: the signal
    // alone is reported, by the way the program ends.
    if (gStopSignal == 0) std::fputs("gloomfen: the display connection was lost\n", stderr);
    finishRunFiles();
    std::fflush(nullptr);
    if (gStopSignal != 0) dieBy(gStopSignal);
    _exit(kExitDisplayLost);
}

}  // namespace platform::detail
