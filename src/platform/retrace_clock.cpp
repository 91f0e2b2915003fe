// platform/retrace_clock.cpp - the steady 70 Hz retrace clock of the game window and the replay
// viewer, on the host's monotonic clock.
#include "platform/retrace_clock.h"

#include <cerrno>
#include <ctime>

namespace platform::detail {

namespace {

constexpr int64_t kNanosPerSecond = 1000000000;
constexpr int64_t kFarBehindTicks = 3;  // further behind than this, the count starts afresh

void sleepUntil(int64_t deadline) {
    timespec ts;
    ts.tv_sec = time_t(deadline / kNanosPerSecond);
    ts.tv_nsec = long(deadline % kNanosPerSecond);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

}  // namespace

int64_t monotonicNanos() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * kNanosPerSecond + ts.tv_nsec;
}

void RetraceClock::start() {
    start_ = monotonicNanos();
    tick_ = 0;
}

void RetraceClock::waitForNextTick() {
    ++tick_;
    int64_t deadline = start_ + tick_ * kNanosPerSecond / kRetraceHz;
    const int64_t now = monotonicNanos();
    if (now - deadline > kFarBehindTicks * kNanosPerSecond / kRetraceHz) {
        start_ = now;
        tick_ = 0;
        deadline = now;
    }
    sleepUntil(deadline);
}

int64_t RetraceClock::currentTick() const {
    return (monotonicNanos() - start_) * kRetraceHz / kNanosPerSecond;
}

}  // namespace platform::detail
