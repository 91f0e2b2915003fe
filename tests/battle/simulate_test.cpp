// tests/battle/simulate_test.cpp - the tool's battle simulator on small rosters whose outcome is known.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "program_run.h"

namespace {

// status is the exit code; out holds normal and error output together, because the command is run
// with 2>&1.
struct ToolRun {
    int status;
    std::string out;
};

// args goes into the command line unquoted, so one string can carry several arguments.
ToolRun tool(const std::string& args) {
    const support::ProgramRun run =
        support::runCommand(std::string(GLOOMFEN_TOOL_EXE) + " simulate-battles " + args + " 2>&1");
    return {run.exitCode, run.output};
}

// Reads the number after the first place where label occurs; stod skips the blanks before it and
// stops at the first character that is not part of it. A missing label gives -1e9, far outside
// what the tests accept.
double figure(const std::string& out, const std::string& label) {
    size_t at = out.find(label);
    if (at == std::string::npos) return -1e9;
    return std::stod(out.substr(at + label.size()));
}

const std::string kFixtures = GLOOMFEN_TEST_DIR "/fixtures/";

TEST(SimulateBattles, HarmlessRosterIsAlwaysWonForOneGoldPerEnemy) {
    ToolRun r = tool(kFixtures + "harmless --trials 3000 --seed 5");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_DOUBLE_EQ(figure(r.out, "win rate"), 100.0) << r.out;
    EXPECT_DOUBLE_EQ(figure(r.out, "hit points lost"), 0.0);
    // No gold in the roster: each enemy yields exactly the one coin, so gold equals scalps.
    double gold = figure(r.out, "gold per win"), scalps = figure(r.out, "scalps per win");
    EXPECT_NEAR(gold, scalps, 0.006);
    // The mean of 1, 2 and 3 is 2. One battle spreads by about 0.82, so the mean of 3000 spreads
    // by about 0.015, and 0.1 leaves ample room.
    EXPECT_NEAR(scalps, 2.0, 0.1) << "one to three enemies, evenly";
}

TEST(SimulateBattles, NamesTheEnemyThatCanFellThePlayerInOneBlow) {
    ToolRun r = tool(kFixtures + "deadly --trials 200");
    EXPECT_EQ(r.status, 1) << r.out;
    size_t flagged = r.out.find("99  can fell the player in one blow");
    ASSERT_NE(flagged, std::string::npos) << r.out;
    // The search resumes past the phrase just found, which starts 4 characters after flagged.
    EXPECT_EQ(r.out.find("can fell", flagged + 20), std::string::npos) << "only the one enemy";
    // If there is no line break before it, npos + 1 wraps to 0, the start of the output.
    size_t lineStart = r.out.rfind('\n', flagged) + 1;
    EXPECT_EQ(r.out.substr(lineStart, 15), "    13  Wyrm 13") << r.out;
    // A guard of 10 brings the hardest blow to 89, below 90 hit points.
    ToolRun guarded = tool(kFixtures + "deadly --trials 200 --defence 10");
    EXPECT_EQ(guarded.status, 0) << guarded.out;
    // The line ends right after 89, so no warning follows the number.
    EXPECT_NE(guarded.out.find(" 89\n"), std::string::npos) << guarded.out;
}

TEST(SimulateBattles, SameSeedSameFigures) {
    ToolRun a = tool(kFixtures + " --trials 500 --seed 9");
    ToolRun b = tool(kFixtures + " --trials 500 --seed 9");
    ToolRun c = tool(kFixtures + " --trials 500 --seed 10");
    EXPECT_EQ(a.out, b.out);
    // Without this check a tool that ignored --seed would pass.
    EXPECT_NE(a.out, c.out);
}

TEST(SimulateBattles, BadArgumentsAreUsageErrors) {
    for (const char* args : {"", "/no/such/folder", "FIX --trials", "FIX --trials 0",
                             "FIX --hp ten", "FIX --frobnicate 3", "FIX FIX"}) {
        std::string a = args;
        // FIX stands for the fixture folder. The loop runs until none is left, so the path put in
        // must not contain FIX itself.
        for (size_t at; (at = a.find("FIX")) != std::string::npos;) a.replace(at, 3, kFixtures);
        ToolRun r = tool(a);
        EXPECT_EQ(r.status, 2) << args << "\n" << r.out;
        EXPECT_NE(r.out.find("simulate-battles"), std::string::npos) << r.out;
    }
    ToolRun help = tool("--help");
    // Asking for help is a success, unlike the usage errors above with their status 2.
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--potions N"), std::string::npos);
}

}  // namespace
