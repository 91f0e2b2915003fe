// tests/platform/script_test.cpp - the input-script language and how a script meets the game's polls and retraces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/input_script.h"

using namespace platform::detail;

namespace {

std::vector<ScriptCommand> parse(const std::string& text) {
    std::vector<ScriptCommand> commands;
    ScriptChecks checks;
    std::string message;
    EXPECT_TRUE(parseInputScript(text, commands, checks, message)) << message;
    return commands;
}

struct Harness {
    std::vector<std::string> shots;
    std::vector<uint32_t> seeds;
    ScriptRunner runner;
    explicit Harness(const std::string& text)
        : runner(
              parse(text), [this](const std::string& p) { shots.push_back(p); },
              [this](uint32_t s) { seeds.push_back(s); }) {}
    // One key poll at an input point, as the host does it; "" when nothing is typed.
    std::string poll() {
        if (!runner.settle()) return "<end>";
        std::string key;
        return runner.poll(key) ? key : "";
    }
    void retrace() {
        runner.settle();
        runner.retrace();
    }
};

TEST(InputScriptParse, CommandsAndTheirArguments) {
    const auto c = parse(
        "# a comment\nseed 42\nkey Enter\nkey #\nkey Up\ntype Ab c\n"
        "hold Right+Up 12\nwait 3\nshot out/a.png\n  \nkey Code228\n");
    ASSERT_EQ(c.size(), 12u);
    EXPECT_EQ(c[0].op, ScriptOp::Seed);
    EXPECT_EQ(c[0].seed, 42u);
    EXPECT_EQ(c[1].key, "\r");
    EXPECT_EQ(c[2].key, "#");
    EXPECT_EQ(c[3].key, "\xffH");
    EXPECT_EQ(c[4].key, "A");
    EXPECT_EQ(c[5].key, "b");
    EXPECT_EQ(c[6].key, " ");
    EXPECT_EQ(c[7].key, "c");
    EXPECT_EQ(c[8].op, ScriptOp::Hold);
    EXPECT_EQ(c[8].held, unsigned(kHoldRight | kHoldUp));
    EXPECT_EQ(c[8].count, 12);
    EXPECT_EQ(c[9].op, ScriptOp::Wait);
    EXPECT_EQ(c[9].count, 3);
    EXPECT_EQ(c[10].path, "out/a.png");
    EXPECT_EQ(c[11].key, "\xe4");
}

TEST(InputScriptParse, BadLinesAreNamedWithTheirLineNumber) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"key Enter\nkey Bogus\n", "line 2: unknown key name"},
        {"hold Right\n", "line 1: hold needs a count"},
        {"hold Space 3\n", "line 1: hold needs arrow keys"},
        {"wait -4\n", "line 1: wait needs a count"},
        {"wait 3 4\n", "line 1: wait needs a count"},
        {"shot\n", "line 1: shot needs a file name"},
        {"\n\njump 3\n", "line 3: unknown command"},
        {"seed x\n", "line 1: seed needs a number"},
        {"pad z\n", "line 1: pad needs a pad button"},
        {"pad a b\n", "line 1: pad takes one button"},
        {"padhold dpup\n", "line 1: padhold needs a count"},
        {"padbind a jump\n", "line 1: padbind needs a game key"},
        {"viewshot\n", "line 1: viewshot needs a file name"},
        {"keyboard qwerty\n", "line 1: keyboard needs a layout of the on-screen keyboard"},
        // A count is at most a day of retraces, so no one line holds a run for hours.
        {"wait 999999999\n", "line 1: wait needs a count of retraces (at most 6048000, a day)"},
        {"hold Up 6048001\n", "line 1: hold needs a count of retraces (at most 6048000, a day)"},
        {"padhold a 6048001\n", "line 1: padhold needs a count of retraces (at most"},
    };
    for (const auto& c : cases) {
        std::vector<ScriptCommand> commands;
        ScriptChecks checks;
        std::string message;
        EXPECT_FALSE(parseInputScript(c.text, commands, checks, message)) << c.text;
        EXPECT_EQ(message.rfind(c.expected, 0), 0u) << c.text << " gave " << message;
    }
}

TEST(InputScriptParse, ADayOfRetracesIsTheLongestLine) {
    std::vector<ScriptCommand> commands;
    ScriptChecks checks;
    std::string message;
    EXPECT_TRUE(parseInputScript("wait 6048000\nhold Up+Left 6048000\n", commands, checks, message))
        << message;
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[1].count, 6048000);
}

TEST(InputScriptParse, EveryKeyNameSurvivesARecording) {
    for (const char* name :
         {"Enter", "Escape", "Space", "Backspace", "Tab",      "Up",     "Down",   "Left",
          "Right", "Home",   "End",   "PageUp",    "PageDown", "Insert", "Delete", "F1",
          "F10",   "a",      "Z",     "#",         "\"",       "Code0",  "Code255"}) {
        std::string key;
        ASSERT_TRUE(keyFromName(name, key)) << name;
        std::string again;
        ASSERT_TRUE(keyFromName(nameOfKey(key), again)) << name;
        EXPECT_EQ(again, key) << name;
    }
    EXPECT_EQ(nameOfHeld(kHoldUp | kHoldRight), "Up+Right");
}

TEST(InputScriptParse, RecordingChecksAreReadFromTheirComments) {
    std::vector<ScriptCommand> commands;
    ScriptChecks checks;
    std::string message;
    ASSERT_TRUE(
        parseInputScript("#@time 2026-12-22 04:11:14\nwait 70\n#@hash 70 00ab\n#@final 90 ff\n",
                         commands, checks, message));
    EXPECT_TRUE(checks.hasTime);
    EXPECT_EQ(checks.startTime.year, 2026);
    EXPECT_EQ(checks.startTime.second, 14);
    EXPECT_EQ(checks.hashes.at(70), 0xabu);
    EXPECT_TRUE(checks.hasFinal);
    EXPECT_EQ(checks.finalRetrace, 90u);
    EXPECT_EQ(checks.finalHash, 0xffu);
}

// A script whose second line is this one is refused, its message starting as given.
void expectRefusedAtItsLine(const char* line, const char* start) {
    std::vector<ScriptCommand> commands;
    ScriptChecks checks;
    std::string message;
    EXPECT_FALSE(parseInputScript(std::string("wait 1\n") + line + "\n", commands, checks, message))
        << line;
    EXPECT_EQ(message.rfind(start, 0), 0u) << message;
}

// A recording's clock starts at its time line, so only a real moment is taken; anything else
// refuses the recording with its line named (a year near the 32-bit limits used to overflow the
// clock).
TEST(InputScriptParse, TimeLinesMustNameARealMoment) {
    const char* refused[] = {
        "#@time 0000-01-01 00:00:00",
        "#@time -2147483648-01-01 00:00:00",
        "#@time 2147483647-12-31 23:59:59",
        "#@time 2026-13-01 12:00:00",
        "#@time 2026-00-10 12:00:00",
        "#@time 2025-02-29 12:00:00",
        "#@time 2026-04-31 12:00:00",
        "#@time 2026-12-22 24:00:00",
        "#@time 2026-12-22 12:60:00",
        "#@time 2026-12-22 12:00:61",
        "#@time 2026-12-22 12:00:00 extra",
        "#@time 2026-12-22",
        "#@time soon",
    };
    for (const char* line : refused) expectRefusedAtItsLine(line, "line 2: ");
    std::vector<ScriptCommand> commands;
    ScriptChecks checks;
    std::string message;
    ASSERT_TRUE(parseInputScript("#@time 2024-02-29 23:59:60\n", commands, checks, message))
        << message;
    EXPECT_EQ(checks.startTime.day, 29);
}

// A check line the recorder did not write refuses the recording with its line named, rather than
// being passed over (the replay would then say it matched a screen it never compared) or read
// as another check (a retrace past 32 bits used to wrap round to an early one).
TEST(InputScriptParse, CheckLinesThatCannotBeReadRefuseTheRecording) {
    const char* refused[] = {
        "#@hash 4294967366 ab",
        "#@hash -1 ab",
        "#@hash 70",
        "#@hash 70 xyz",
        "#@hash 70 ab 1",
        "#@hash 7O ab",
        "#@final",
        "#@final 90",
        "#@final 90 12345678901234567",
    };
    for (const char* line : refused) expectRefusedAtItsLine(line, "line 2: #@");
    std::vector<ScriptCommand> commands;
    ScriptChecks checks;
    std::string message;
    ASSERT_TRUE(parseInputScript("#@hash 4294967295 ffffffffffffffff\n#@note any words\n", commands,
                                 checks, message))
        << message;
    EXPECT_EQ(checks.hashes.at(4294967295u), 0xffffffffffffffffu);
}

// The replay's clock runs from the time line for as long as a run can last without a field of
// it overflowing.
TEST(RecordingClock, RunsOnFromTheStartAcrossTheYearAndToTheLongestRun) {
    const platform::TimeOfDay start{23, 59, 30, 12, 31, 2026};
    const platform::TimeOfDay later = addSeconds(start, 45);
    EXPECT_EQ(later.year, 2027);
    EXPECT_EQ(later.month, 1);
    EXPECT_EQ(later.day, 1);
    EXPECT_EQ(later.second, 15);
    const platform::TimeOfDay last = addSeconds({23, 59, 59, 12, 31, 9999}, 0xFFFFFFFFu);
    EXPECT_GT(last.year, 9999);
    EXPECT_GE(last.month, 1);
    EXPECT_LE(last.month, 12);
}

TEST(ScriptRunner, EachKeyReachesWhicheverLoopReadsNext) {
    Harness h("key A\nkey B\n");
    EXPECT_EQ(h.poll(), "A");
    for (int i = 0; i < 3; ++i) h.retrace();  // retraces without a poll leave B waiting
    EXPECT_EQ(h.poll(), "B");
    EXPECT_EQ(h.poll(), "<end>");
}

TEST(ScriptRunner, HoldCountsRetracesOfAPollingLoop) {
    Harness h("hold Right 3\nkey X\n");
    for (int pass = 0; pass < 3; ++pass) {
        EXPECT_EQ(h.poll(), "") << pass;  // one poll a pass is not a blocked game
        EXPECT_EQ(h.runner.held(), unsigned(kHoldRight)) << pass;
        h.retrace();
    }
    EXPECT_EQ(h.runner.held(), 0u);
    EXPECT_EQ(h.poll(), "X");
}

TEST(ScriptRunner, ABlockedGameEndsARunningWaitAtOnce) {
    Harness h("wait 6048000\nhold Up 5000\nkey A\nwait 9\n");
    EXPECT_EQ(h.poll(), "");
    EXPECT_EQ(h.poll(), "A");  // the second empty poll without a retrace: the key wait gets A
    h.retrace();               // a retrace clears the blocked state: the last wait counts again
    EXPECT_EQ(h.poll(), "");
    EXPECT_FALSE(h.runner.ended());
}

TEST(ScriptRunner, ShotsRunAtTheNextInputPoint) {
    Harness h("shot first.png\nkey A\nshot after.png\nwait 1\n");
    EXPECT_TRUE(h.shots.empty());
    EXPECT_EQ(h.poll(), "A");
    EXPECT_EQ(h.shots, std::vector<std::string>{"first.png"});  // taken at the first poll
    h.retrace();                                                // the game drew, then waits
    EXPECT_EQ(h.shots, (std::vector<std::string>{"first.png", "after.png"}));
}

TEST(ScriptRunner, AZeroLengthHoldHoldsUntilTheNextInputPoint) {
    // A recording writes this when the held keys changed at a retrace and a key was read before
    // the next one: the game's code between the two polls must still see the keys held.
    Harness h("key A\nhold Left 0\nkey B\n");
    EXPECT_EQ(h.poll(), "A");
    EXPECT_EQ(h.runner.held(), unsigned(kHoldLeft));
    EXPECT_EQ(h.poll(), "B");
    EXPECT_EQ(h.runner.held(), 0u);
}

TEST(ScriptRunner, AZeroLengthHoldReachedAfterAWaitKeepsTheNextKeyForTheNextPoll) {
    // The player pressed an arrow between retraces: the main loop's poll found no key, the step
    // it then took led into a battle, and the battle read the key. On playback the main loop's
    // poll must stay empty with the arrow held, and the battle's poll gets the key.
    Harness h("wait 2\nhold Up 0\nkey a\n");
    h.retrace();
    h.retrace();
    EXPECT_EQ(h.poll(), "") << "the main loop's poll";
    EXPECT_EQ(h.runner.held(), unsigned(kHoldUp)) << "the step that starts the battle";
    EXPECT_EQ(h.poll(), "a") << "the battle's poll";
    EXPECT_EQ(h.runner.held(), 0u);
}

// Pad lines through the built-in table: the face buttons type the game's keys, the top one opens
// the on-screen keyboard, whose highlight the D-pad moves and whose key the bottom button types;
// padbind changes a button's table row from there on.
TEST(ScriptRunner, PadPressesTypeThroughTheTableAndTheOnScreenKeyboard) {
    Harness h(
        "pad a\npad b\npad x\npad back\npad dpleft\npad rightshoulder\n"
        "pad y\npad dpright\npad dpdown\npad a\npad x\npad b\n"
        "padbind rightshoulder quit\npad rightshoulder\n");
    std::vector<std::string> typed;
    for (std::string key = h.poll(); key != "<end>"; key = h.poll())
        if (!key.empty()) typed.push_back(key);
    EXPECT_EQ(typed,
              (std::vector<std::string>{"\r", "\x1b", " ", "H", "\xff\x4b", "\t", "L", "\b", "Q"}));
}

// A held D-pad holds the arrow for walking and types it at once, again after half a second, then
// every other retrace, but only when the game has read the last one; the open panel holds nothing.
TEST(ScriptRunner, AHeldDirectionRepeatsLikeAKeyWithoutPilingUp) {
    Harness h("padhold dpdown 60\npad y\npadhold dpdown 3\nkey Z\n");
    std::vector<int> typedAt;
    for (int retrace = 0; retrace < 60; ++retrace) {
        if (retrace < 40 || retrace % 4 == 0) {  // a game that stops polling for a while
            if (h.poll() == "\xff\x50") typedAt.push_back(retrace);
        }
        EXPECT_EQ(h.runner.held(), unsigned(kHoldDown)) << retrace;
        h.retrace();
    }
    EXPECT_EQ(typedAt, (std::vector<int>{0, 35, 37, 39, 44, 48, 52, 56}));
    EXPECT_EQ(h.poll(), "\xff\x50") << "the last repeat, typed before the button was let go";
    EXPECT_EQ(h.poll(), "");  // the panel opens; the D-pad now moves its highlight
    EXPECT_EQ(h.runner.held(), 0u);
    h.retrace();
    EXPECT_EQ(h.runner.held(), 0u);
}

// A keyboard line sets the on-screen keyboard's layout: one before any input from the start, a
// later one from where it stands; without one the panel is the classic one.
TEST(ScriptRunner, KeyboardLinesSetThePanelsLayoutFromWhereTheyStand) {
    const struct {
        const char* script;
        std::vector<std::string> typed;
    } cases[] = {
        {"pad y\npad a\npad x\n", {"A", "\b"}},
        {"seed 3\nkeyboard names\npad y\npad a\npad x\npad start\n", {"I", "a", "\r"}},
        {"keyboard names\npad y\npad x\nkeyboard classic\npad y\npad y\npad a\n", {"A", "A"}},
    };
    for (const auto& c : cases) {
        Harness h(c.script);
        uint32_t seed = 0;
        h.runner.takeLeadingSeed(seed);
        std::vector<std::string> typed;
        for (std::string key = h.poll(); key != "<end>"; key = h.poll())
            if (!key.empty()) typed.push_back(key);
        EXPECT_EQ(typed, c.typed) << c.script;
    }
}

TEST(ScriptRunner, LeadingSeedStartsTheRunAndLaterSeedsReseed) {
    Harness h("seed 7\nshot a.png\nseed 8\nkey A\nseed 9\nwait 1\n");
    uint32_t seed = 0;
    ASSERT_TRUE(h.runner.takeLeadingSeed(seed));
    EXPECT_EQ(seed, 8u);  // the last seed before any input wins
    EXPECT_EQ(h.poll(), "A");
    EXPECT_TRUE(h.seeds.empty());
    h.retrace();
    EXPECT_EQ(h.seeds, std::vector<uint32_t>{9});
}

}  // namespace
