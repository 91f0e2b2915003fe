// tests/support/headless_child.h - game routines run in a child process on the headless host, keys from an input script.
//
// The headless backend starts once per process and a script that runs out ends the process with
// code 0, so each keyed run gets a fresh child.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>

#include "platform/platform.h"

namespace support {

// Forks a child that enters folder, starts the headless host on the keys (input-script lines),
// opens the game screen and runs routine. report(returned, file) writes what the parent wants to
// read back: it runs when routine returns (returned true) and when the game ends the child
// waiting for a key the script no longer has (returned false). True when the child ended with
// code 0 and its report is in `report bytes`.
bool runInHeadlessChild(const std::string& folder, const std::string& keys,
                        const std::function<void()>& routine,
                        void (*report)(bool returned, std::FILE* file), std::string& reportBytes);

}  // namespace support

// A test body run in a child whose verdict comes back through its exit code: it reports its
// problems on stderr.
namespace headless_child {

inline bool& bodyRunning() {
    static bool running = false;
    return running;
}

inline void endedEarly() {
    if (!bodyRunning()) return;
    std::fprintf(stderr, "the game ended the process before the test body finished\n");
    std::_Exit(3);
}

// What a keyed body found wrong, one line each.
struct Problems {
    std::ostringstream lines;
    bool any = false;
    template <class A, class B>
    void expectEq(const A& actual, const B& expected, const char* what) {
        if (actual == expected) return;
        any = true;
        lines << what << ": got " << actual << ", expected " << expected << "\n";
    }
};

// Starts the headless backend on keys (input-script lines) and runs body(problems) in a child.
template <class Body>
void runWithKeys(const std::string& keys, Body body) {
    EXPECT_EXIT(
        {
            const std::string path =
                "/tmp/gloomfen-child-keys-" + std::to_string(getpid()) + ".txt";
            if (std::FILE* f = std::fopen(path.c_str(), "w")) {
                std::fputs(keys.c_str(), f);
                std::fclose(f);
            }
            platform::Options opts;
            opts.headless = true;
            opts.inputScript = path;
            if (!platform::start(opts)) std::_Exit(2);
            std::atexit(endedEarly);
            bodyRunning() = true;
            Problems problems;
            body(problems);
            bodyRunning() = false;
            std::remove(path.c_str());
            std::fputs(problems.lines.str().c_str(), stderr);
            std::_Exit(problems.any ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace headless_child
