// platform/replay_verdict.cpp - the verdict of a replay: the screens a recording's check lines name,
// held against the screens the replay shows, and the lines that say how it went.
#include "platform/replay_verdict.h"

namespace platform::detail {

std::string ReplayVerdict::retrace(uint32_t retrace, const std::function<uint64_t()>& screenHash) {
    if (failed_) return "";
    const auto it = checks_.hashes.find(retrace);
    if (it == checks_.hashes.end() || it->second == screenHash()) return "";
    failed_ = true;
    return "replay diverged from the recording at retrace " + std::to_string(retrace);
}

std::string ReplayVerdict::end(uint32_t retraces, uint64_t screenHash) {
    if (failed_) return "";
    if (!checks_.hasFinal) {
        failed_ = true;
        return "replay failed: the recording is incomplete (it has no #@final line)";
    }
    if (checks_.finalRetrace != retraces || checks_.finalHash != screenHash) {
        failed_ = true;
        return "replay diverged: the recording ended at retrace " +
               std::to_string(checks_.finalRetrace) + " with another screen";
    }
    return "replay matches the recording (" + std::to_string(retraces) + " retraces)";
}

}  // namespace platform::detail
