// tests/scripts/check_layers_test.cpp - the layer check on the tree itself and on copies with a planted bad include or call.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "program_run.h"
#include "scratch_files.h"

namespace fs = std::filesystem;

namespace {

// Runs the layer check script through bash, first on the real source tree, which must pass, and
// then on scratch copies with one include added to one file. A case that must fail also has to
// name that file in the output, so a failure for some other reason is not taken for the right one.
const std::string kChecker = std::string(GLOOMFEN_SOURCE_DIR) + "/scripts/check-layers.sh";

// The check of a tree against the layer libraries in build (this build's own unless told).
support::ProgramRun check(const std::string& root, const std::string& build = GLOOMFEN_BINARY_DIR) {
    return support::runCommand("bash " + support::shellQuote(kChecker) + " " +
                               support::shellQuote(root) + " " + support::shellQuote(build) +
                               " 2>&1");
}

// A scratch copy of src/, tools/ and tests/, with text added to the end of one file.
bool copyWithPlant(const support::ScratchFolder& copy, const std::string& file,
                   const std::string& plant) {
    for (const char* folder : {"src", "tools", "tests"})
        fs::copy(fs::path(GLOOMFEN_SOURCE_DIR) / folder, fs::path(copy.path()) / folder,
                 fs::copy_options::recursive);
    const std::string text = support::readFile(copy.file(file));
    return !text.empty() && support::writeFile(copy.file(file), text + plant);
}

TEST(CheckLayers, TheTreePasses) {
    const support::ProgramRun run = check(GLOOMFEN_SOURCE_DIR);
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST(CheckLayers, ATreeWithoutBuiltLibrariesFails) {
    support::ScratchFolder empty("check-layers-nobuild");
    ASSERT_TRUE(empty.made());
    const support::ProgramRun run = check(GLOOMFEN_SOURCE_DIR, empty.path());
    EXPECT_NE(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("libgloomfen_platform.a is missing"), std::string::npos)
        << run.output;
}

// Each case adds one line to a copy of src/ (and tools/ and tests/); the check names the file.
TEST(CheckLayers, APlantedIncludeFails) {
    struct {
        const char* what;
        const char* file;  // in the copy
        const char* include;
        bool passes;
    } cases[] = {
        {"core reaching up to battle", "src/core/random.cpp", "battle/roster.h", false},
        {"platform reaching up to screen", "src/platform/files.cpp", "screen/screen.h", false},
        {"script reaching up to character", "src/script/pages.cpp", "character/menu.h", false},
        {"a header reaching up", "src/world/hooks.h", "shell/wiring.h", false},
        {"the tool reaching into the platform's private header", "tools/cmd_map.cpp",
         "platform/backend.h", false},
        {"the tool reaching into a header marked on its comment's second line", "tools/cmd_map.cpp",
         "platform/pad.h", false},
        {"another layer's tests reaching into it", "tests/screen/draw_test.cpp",
         "platform/backend.h", false},
        {"a layer's tests reaching up", "tests/world/movement_test.cpp", "battle/battle.h", false},
        {"the platform's own tests reaching into it", "tests/platform/headless_test.cpp",
         "platform/backend.h", true},
        {"character using script below it", "src/character/menu.cpp", "script/script.h", true},
        {"the shell using everything", "src/shell/title.cpp", "battle/battle.h", true},
        {"the tool using everything", "tools/cmd_map.cpp", "shell/title.h", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        support::ScratchFolder copy("check-layers");
        ASSERT_TRUE(copy.made());
        ASSERT_TRUE(copyWithPlant(copy, c.file, std::string("#include \"") + c.include + "\"\n"));
        const support::ProgramRun run = check(copy.path());
        EXPECT_EQ(run.exitCode == 0, c.passes) << run.output;
        if (!c.passes) {
            EXPECT_NE(run.output.find(c.file), std::string::npos) << run.output;
        }
    }
}

// A call up the layers with a declaration of its own includes nothing: world's library, rebuilt
// with the planted call, uses a symbol only the shell defines.
TEST(CheckLayers, APlantedCallUpTheLayersFails) {
    support::ScratchFolder copy("check-layers-call");
    ASSERT_TRUE(copy.made());
    ASSERT_TRUE(copyWithPlant(copy, "src/world/exits.cpp",
                              "void titleScreen();\nvoid plantedCall() { titleScreen(); }\n"));
    const std::string build = copy.file("build");
    fs::create_directory(build);
    for (const fs::directory_entry& entry : fs::directory_iterator(GLOOMFEN_BINARY_DIR)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("libgloomfen_", 0) != 0 || entry.path().extension() != ".a") continue;
        ASSERT_TRUE(support::copyFile(entry.path().string(), build + "/" + name)) << name;
    }
    // exits.cpp.o is the member's name in the library as CMake builds it.
    const std::string object = build + "/exits.cpp.o";
    const support::ProgramRun compiled = support::runCommand(
        support::shellQuote(GLOOMFEN_CXX) + " -std=c++17 -I" +
        support::shellQuote(copy.file("src")) + " -c " +
        support::shellQuote(copy.file("src/world/exits.cpp")) + " -o " +
        support::shellQuote(object) + " && " + support::shellQuote(GLOOMFEN_AR) + " r " +
        support::shellQuote(build + "/libgloomfen_world.a") + " " + support::shellQuote(object) +
        " 2>&1");
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output;

    const support::ProgramRun run = check(copy.path(), build);
    EXPECT_NE(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("libgloomfen_world.a uses titleScreen(), which only the later layer "
                              "shell/ defines"),
              std::string::npos)
        << run.output;
}

}  // namespace
