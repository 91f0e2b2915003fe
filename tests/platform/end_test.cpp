// tests/platform/end_test.cpp - the program's one way out: however it ends, the run's files are finished first, then the engines, then the host is closed, each once.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/backend.h"
#include "platform/platform.h"

namespace {

std::string gOrder;

// A host that notes its own part of the end, and gives the verdict when it is closed: the last step.
class EndingHost : public platform::detail::Backend {
public:
    bool start(const platform::Options&) override { return true; }
    bool finish() override {
        gOrder += "host's files,";
        return true;
    }
    void shutdown() override {
        gOrder += "host closed";
        std::fprintf(stderr, "%s\n", gOrder.c_str());
        const bool good = gOrder == "host's files,log,speech,sound,host closed";
        std::fflush(nullptr);
        _exit(good ? 0 : 1);
    }
    void setWindowTitle(const std::string&) override {}
    void openScreen(platform::ScreenMode) override {}
    void present() override {}
    void pumpEvents() override {}
    bool popTypedKey(std::string&, int&) override { return false; }
    bool isHeld(int) override { return false; }
    void waitForNextRetrace() override {}
    void idle(bool) override {}
    platform::TimeOfDay now() override { return {12, 0, 0, 1, 1, 2000}; }
};

// The steps are registered in the order the layers start (the engine before the text log, as the
// shell opens the sound library after the words), and run in the order of the list's kinds.
void endChild(bool byShutdown) {
    platform::atEnd(platform::EndStep::Engines, [] { gOrder += "sound,"; });
    platform::Options opts;
    opts.headless = true;
    if (!platform::detail::startWith(new EndingHost, opts)) std::_Exit(2);
    platform::atEnd(platform::EndStep::Files, [] { gOrder += "log,"; });
    platform::atEnd(platform::EndStep::Files, [] { gOrder += "speech,"; });
    if (byShutdown) platform::shutdown();
    std::exit(0);  // from anywhere: the same list
}

TEST(End, TheFilesAreFinishedThenTheEnginesThenTheHostIsClosed) {
    EXPECT_EXIT(endChild(false), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(endChild(true), ::testing::ExitedWithCode(0), "");
}

}  // namespace
