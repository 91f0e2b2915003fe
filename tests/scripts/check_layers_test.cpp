// tests/scripts/check_layers_test.cpp - the layer check on the tree itself and on copies with a planted bad include.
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

// Both paths are quoted for the shell, and stderr joins stdout so that the file name is found
// whichever stream it is printed on.
support::ProgramRun check(const std::string& root) {
    return support::runCommand("bash " + support::shellQuote(kChecker) + " " +
                               support::shellQuote(root) + " 2>&1");
}

TEST(CheckLayers, TheTreePasses) {
    const support::ProgramRun run = check(GLOOMFEN_SOURCE_DIR);
    EXPECT_EQ(run.exitCode, 0) << run.output;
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
        {"another layer's tests reaching into it", "tests/screen/draw_test.cpp",
         "platform/backend.h", false},
        {"the platform's own tests reaching into it", "tests/platform/headless_test.cpp",
         "platform/backend.h", true},
        {"character using script below it", "src/character/menu.cpp", "script/script.h", true},
        {"the shell using everything", "src/shell/title.cpp", "battle/battle.h", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own copy, so an include planted earlier cannot decide a later result.
        support::ScratchFolder copy("check-layers");
        ASSERT_TRUE(copy.made());
        for (const char* folder : {"src", "tools", "tests"})
            fs::copy(fs::path(GLOOMFEN_SOURCE_DIR) / folder, fs::path(copy.path()) / folder,
                     fs::copy_options::recursive);
        const std::string file = copy.file(c.file);
        const std::string text = support::readFile(file);
        // If the path no longer exists in the tree, the write below would create a new file and
        // the case would test something else.
        ASSERT_FALSE(text.empty()) << c.file;
        // The include goes at the very end of the file. That is enough because the copy is only
        // checked, not compiled.
        ASSERT_TRUE(support::writeFile(file, text + "#include \"" + c.include + "\"\n"));
        const support::ProgramRun run = check(copy.path());
        EXPECT_EQ(run.exitCode == 0, c.passes) << run.output;
        if (!c.passes) {
            EXPECT_NE(run.output.find(c.file), std::string::npos) << run.output;
        }
    }
}

}  // namespace
