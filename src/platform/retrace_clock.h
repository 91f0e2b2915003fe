// platform/retrace_clock.h - the steady 70 Hz retrace clock on the host's monotonic clock (inside the platform only).
#pragma once

#include <cstdint>

#include "platform/backend.h"

namespace platform::detail {

int64_t monotonicNanos();

// Ticks at absolute deadlines: no drift, no spinning. A waiter that fell far behind (a stall, a
// suspended laptop) starts a fresh count instead of racing to catch up.
class RetraceClock {
public:
    void start();                 // tick 0 is now
    void waitForNextTick();       // sleeps until the next tick's deadline
    int64_t currentTick() const;  // ticks since the start, by the clock alone

private:
    int64_t start_ = 0;
    int64_t tick_ = 0;
};

}  // namespace platform::detail
