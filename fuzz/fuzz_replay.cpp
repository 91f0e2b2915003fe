// fuzz/fuzz_replay.cpp - a recording's text through the reader and the replay's verdict: what the
// terminal is shown of it, the verdict's honesty, and the recording's own lines read back as the
// commands and checks they were written from.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_shown.h"
#include "platform/input_script.h"
#include "platform/replay_verdict.h"

using namespace platform::detail;

namespace {

bool sameCommand(const ScriptCommand& a, const ScriptCommand& b) {
    return a.op == b.op && a.key == b.key && a.held == b.held && a.count == b.count &&
           a.seed == b.seed && a.path == b.path && a.button == b.button && a.action == b.action;
}

bool sameChecks(const ScriptChecks& a, const ScriptChecks& b) {
    const auto& s = a.startTime;
    const auto& t = b.startTime;
    return a.hashes == b.hashes && a.hasFinal == b.hasFinal &&
           (!a.hasFinal || (a.finalRetrace == b.finalRetrace && a.finalHash == b.finalHash)) &&
           a.hasTime == b.hasTime &&
           (!a.hasTime || (s.year == t.year && s.month == t.month && s.day == t.day &&
                           s.hour == t.hour && s.minute == t.minute && s.second == t.second));
}

// A verdict line: shown as it is, and a failure said at most once over the whole replay.
void checkVerdict(const std::string& line, const ReplayVerdict& verdict, int& failures) {
    fuzzing::checkShown(line);
    if (line.rfind("replay diverged", 0) == 0 || line.rfind("replay failed", 0) == 0) {
        if (!verdict.failed() || ++failures > 1) std::abort();
    } else if (!line.empty() && line.rfind("replay matches the recording (", 0) != 0) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<ScriptCommand> commands;
    ScriptChecks checks;
    std::string message;
    if (!parseInputScript(text, commands, checks, message)) {
        // The complaint names the line and quotes it: one line the terminal shows as it is.
        if (message.rfind("line ", 0) != 0) std::abort();
        fuzzing::checkShown(message);
        return 0;
    }

    // Each command's line, as the recorder writes it, reads back as the same command; the check
    // lines read back as the same checks.
    std::string lines;
    for (const ScriptCommand& c : commands) {
        const std::string line = scriptLine(c);
        std::vector<ScriptCommand> again;
        ScriptChecks none;
        if (!parseInputScript(line, again, none, message) || again.size() != 1 ||
            !sameCommand(again[0], c) || !none.hashes.empty() || none.hasFinal || none.hasTime)
            std::abort();
        lines += line + "\n";
    }
    for (const auto& [retrace, hash] : checks.hashes) lines += hashLine(retrace, hash) + "\n";
    if (checks.hasFinal) lines += finalLine(checks.finalRetrace, checks.finalHash) + "\n";
    if (checks.hasTime) lines += timeLine(checks.startTime) + "\n";
    std::vector<ScriptCommand> again;
    ScriptChecks checksAgain;
    if (!parseInputScript(lines, again, checksAgain, message) || again.size() != commands.size() ||
        !sameChecks(checksAgain, checks))
        std::abort();

    // A replay that shows every screen the recording names, and ends where it ends, matches it.
    {
        ReplayVerdict verdict(checks);
        int failures = 0;
        for (const auto& [retrace, hash] : checks.hashes) {
            const uint64_t shown = hash;
            checkVerdict(verdict.retrace(retrace, [shown] { return shown; }), verdict, failures);
            if (checks.hashes.count(retrace + 1) == 0)  // a retrace the recording does not check
                checkVerdict(verdict.retrace(retrace + 1, [shown] { return ~shown; }), verdict,
                             failures);
        }
        const std::string end = verdict.end(checks.finalRetrace, checks.finalHash);
        checkVerdict(end, verdict, failures);
        if (checks.hasFinal != !verdict.failed() || end.empty()) std::abort();
    }
    // One that shows another screen where the recording names one fails there, once.
    if (!checks.hashes.empty()) {
        ReplayVerdict verdict(checks);
        int failures = 0;
        const auto [retrace, hash] = *checks.hashes.begin();
        const uint64_t other = hash + 1;
        const std::string there = verdict.retrace(retrace, [other] { return other; });
        checkVerdict(there, verdict, failures);
        if (there != "replay diverged from the recording at retrace " + std::to_string(retrace))
            std::abort();
        for (const auto& [later, laterHash] : checks.hashes) {
            const uint64_t shown = laterHash;
            checkVerdict(verdict.retrace(later, [shown] { return shown; }), verdict, failures);
        }
        checkVerdict(verdict.end(checks.finalRetrace, checks.finalHash), verdict, failures);
        if (!verdict.failed() || failures != 1) std::abort();
    }
    // One that ends at another retrace or on another screen fails at its end.
    if (checks.hasFinal) {
        for (const auto& [retraces, hash] :
             {std::pair{checks.finalRetrace + 1, checks.finalHash},
              std::pair{checks.finalRetrace, checks.finalHash ^ 1}}) {
            ReplayVerdict verdict(checks);
            int failures = 0;
            checkVerdict(verdict.end(retraces, hash), verdict, failures);
            if (failures != 1) std::abort();
        }
    }
    return 0;
}
