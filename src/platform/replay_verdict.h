// platform/replay_verdict.h - the verdict of a replay: the screens a recording's check lines name,
// held against the screens the replay shows, and the lines that say how it went.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "platform/input_script.h"

namespace platform::detail {

// A replay's verdict as it goes: it fails at the first screen that differs from the recording's,
// or at the end when the recording's last screen is not the replay's or the recording has no
// line that closes it. Each call gives the line to print ("" for none, no newline); a failure is
// said once, and the end always says something unless a failure was said before it.
class ReplayVerdict {
public:
    ReplayVerdict() = default;
    explicit ReplayVerdict(ScriptChecks checks) : checks_(std::move(checks)) {}

    // One retrace of the replay; screenHash is asked only where the recording names a screen.
    std::string retrace(uint32_t retrace, const std::function<uint64_t()>& screenHash);
    // The replay's end after this many retraces on the screen of this hash.
    std::string end(uint32_t retraces, uint64_t screenHash);
    bool failed() const { return failed_; }

private:
    ScriptChecks checks_;
    bool failed_ = false;
};

}  // namespace platform::detail
