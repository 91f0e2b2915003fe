// tests/screen/headless_child.h - runs a test body in a child process whose keys come from a script.
//
// The headless backend starts once per process and a script that runs out ends the process with
// code 0, so each keyed body gets a fresh child: it reports its problems on stderr and the child's
// exit code carries the verdict to the parent test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "platform/platform.h"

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
            const std::string path = "/tmp/gloomfen-child-keys-" + std::to_string(getpid()) + ".txt";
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
