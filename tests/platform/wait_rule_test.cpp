// tests/platform/wait_rule_test.cpp - the one rule of the wait for a key, on a fake host that counts its waits: after a key, a drawing or a retrace the game's loop makes a whole pass before it may sleep, and a loop with nothing to do may sleep at every poll.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/platform.h"
#include "screen/screen.h"
#include "screen/window.h"
#include "sound/music.h"

namespace {

// A host that types the given keys and notes each wait: whether the game was settled (a real
// host may sleep there) and the song playing then. The run stops at the wait given.
struct Wait {
    bool settled;
    int song;
};
class CountingHost : public platform::detail::Backend {
public:
    std::deque<std::string> keys;
    std::vector<Wait> waits;
    size_t stopAt = 0;

    bool start(const platform::Options&) override { return true; }
    void shutdown() override {}
    void setWindowTitle(const std::string&) override {}
    void openScreen(platform::ScreenMode) override {}
    void present() override {}
    void pumpEvents() override {}
    bool popTypedKey(std::string& key, int&) override {
        if (keys.empty()) return false;
        key = keys.front();
        keys.pop_front();
        return true;
    }
    bool isHeld(int) override { return false; }
    void waitForNextRetrace() override {}
    void idle(bool settled) override {
        waits.push_back({settled, currentSong});
        if (waits.size() == stopAt) throw this;
    }
    platform::TimeOfDay now() override { return {12, 0, 0, 1, 1, 2000}; }
};

// A loop in the title's order: the music is pumped after each poll. Y (read at the quit
// question) leads to the title, which asks for silence before its first poll; D has the pass
// after the next one draw.
bool gSilence = false;
int gDrawIn = 0;
std::string pollThenPump() {
    if (gSilence) requestedSong = -1;
    if (gDrawIn > 0 && --gDrawIn == 0) drawBox(0, 0, 10, 10, 5, true);
    gSilence = false;
    const std::string key = nextTypedKey();
    if (key == "y") gSilence = true;
    if (key == "d") gDrawIn = 2;
    musicTick();
    return key;
}

struct Case {
    const char* name;
    std::vector<std::string> keys;  // handed out one a poll, then none
    std::vector<bool> settled;      // at each wait, in order
    int songAtLast;                 // the song at the last of them
};

void caseChild(const Case& c) {
    auto* host = new CountingHost;
    host->keys.assign(c.keys.begin(), c.keys.end());
    host->stopAt = c.settled.size();
    platform::Options opts;
    opts.headless = true;
    if (!platform::detail::startWith(host, opts)) std::_Exit(2);
    ::openScreen(platform::ScreenMode::Game);
    requestedSong = currentSong = 1;
    try {
        for (;;) waitKeySilently(pollThenPump);
    } catch (CountingHost*) {
    }
    bool good = host->waits.size() == c.settled.size() && host->waits.back().song == c.songAtLast;
    for (size_t i = 0; i < host->waits.size(); ++i) {
        std::fprintf(stderr, "%s: wait %zu settled %d, song %d\n", c.name, i,
                     int(host->waits[i].settled), host->waits[i].song);
        good = good && host->waits[i].settled == c.settled[i];
    }
    std::_Exit(good ? 0 : 1);
}

// The first wait of a run has no pass before it; a key read, or a picture drawn, gives the loop
// one more pass; the silence the title asks for after Y is there at the first wait the host may
// sleep at (a host that slept at the first wait would keep the area's song playing).
TEST(WaitRule, TheLoopMakesAWholePassAfterAKeyOrADrawingBeforeItMaySleep) {
    const Case cases[] = {
        {"nothing typed", {}, {false, true, true}, 1},
        {"a key", {"x"}, {false, true}, 1},
        {"Y stops the song", {"y"}, {false, true}, -1},
        {"a key, then a drawing", {"d"}, {false, false, true}, 1},
        {"two keys", {"x", "y"}, {false, true}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EXIT(caseChild(c), ::testing::ExitedWithCode(0), "") << c.name;
}

}  // namespace
