// fuzz/fuzz_input_script.cpp - the headless input-script reader, the runner over what it read, and the
// recording's clock running from its time line.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/input_script.h"

using namespace platform::detail;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<ScriptCommand> commands;
    ScriptChecks checks;
    std::string message;
    if (!parseInputScript(text, commands, checks, message)) {
        if (message.empty() || message.find('\n') != std::string::npos) std::abort();
        return 0;
    }
    for (const ScriptCommand& c : commands) {
        if (c.op == ScriptOp::Key && c.key.empty()) std::abort();
        if ((c.op == ScriptOp::Hold || c.op == ScriptOp::Wait) && c.count < 0) std::abort();
        // Every key the reader accepts has a name that reads back as the same key.
        if (c.op == ScriptOp::Key) {
            std::string again;
            if (!keyFromName(nameOfKey(c.key), again) || again != c.key) std::abort();
        }
    }
    // The clock of a replay runs from the time line through every retrace the script holds, and
    // on to the longest run there can be: each moment stays a real date.
    if (checks.hasTime) {
        uint64_t retraces = 0;
        for (const ScriptCommand& c : commands)
            if (c.op == ScriptOp::Hold || c.op == ScriptOp::Wait) retraces += uint64_t(c.count);
        for (uint32_t seconds :
             {0u, uint32_t(retraces / 70), uint32_t(retraces), 0xFFFFFFFFu / 70}) {
            const platform::TimeOfDay t = addSeconds(checks.startTime, seconds);
            if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour < 0 ||
                t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 60)
                std::abort();
        }
    }
    // Played against a game that polls once and waits once per pass: every key is taken, and a
    // game blocked on keys ends holds and waits, so the script ends after a bounded number of passes.
    ScriptRunner runner(
        commands, [](const std::string&) {}, [](uint32_t) {});
    uint32_t seed = 0;
    runner.takeLeadingSeed(seed);
    for (size_t pass = 0; pass < commands.size() * 4 + 8; ++pass) {
        if (!runner.settle()) return 0;
        std::string key;
        runner.poll(key);
        if (!runner.settle()) return 0;
        runner.poll(key);  // a second empty poll: the game waits for a key
    }
    if (!runner.ended()) std::abort();
    return 0;
}
