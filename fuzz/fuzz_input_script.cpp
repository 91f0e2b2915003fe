// fuzz/fuzz_input_script.cpp - the headless input-script reader, and the runner over what it read.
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
    // Played against a game that polls once and waits once per pass: every key is taken, and a
    // game blocked on keys ends holds and waits, so the script ends after a bounded number of passes.
    ScriptRunner runner(commands, [](const std::string&) {}, [](uint32_t) {});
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
