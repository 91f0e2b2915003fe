// tests/install/install_test.cpp - the installed game: the tree cmake --install stages, its validators, the staged program played from elsewhere and read-only as an ordinary user, and the Debian package.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "program_run.h"
#include "scratch_files.h"

namespace fs = std::filesystem;

namespace {

using support::readFile;
using support::runCommand;
using support::shellQuote;

// Installs the build into a scratch stage and checks it as a user or packager would meet it: the
// files present, the verdict of the desktop, metainfo and manual page checkers, and real headless
// games played by the staged program. SetUp makes a new stage for each Installed test, and play()
// runs the program there with its own home and working folder. The Debian test needs no stage; it
// packs the same build with cpack and reads the package back. Both sides share treeFiles, with bin
// as the program's folder in the stage and games in the package.
const std::string kBuild = GLOOMFEN_BINARY_DIR;

// Every file of the tree outside the data folder, under the prefix; the program's folder varies.
std::vector<std::string> treeFiles(const std::string& programFolder) {
    // Paths are relative to the prefix, so the same list fits stage/usr and the ./usr paths of a
    // package listing.
    std::vector<std::string> files = {programFolder + "/gloomfen",
                                      programFolder + "/gloomfen-tool",
                                      "share/applications/org.gloomfen.Gloomfen.desktop",
                                      "share/metainfo/org.gloomfen.Gloomfen.metainfo.xml",
                                      "share/man/man6/gloomfen.6",
                                      "share/doc/gloomfen/README.md",
                                      "share/doc/gloomfen/COPYING",
                                      "share/games/gloomfen/data/font.dat",
                                      "share/games/gloomfen/data/nmedia.pal",
                                      "share/games/gloomfen/data/INTRO.MID"};
    // Size 48, for example, gives share/icons/hicolor/48x48/apps/gloomfen.png.
    for (int size : {16, 32, 48, 64, 128, 256})
        files.push_back("share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) +
                        "/apps/gloomfen.png");
    return files;
}

// A new game named Ada: through the seven pages of the intro, saved from the game menu, the menu
// left, then Q on the map quits at once.
std::string newGameSaveQuit() {
    // The second Enter takes the title's first entry, a new game; the keys after it answer the
    // question for a name.
    std::string script = "key Enter\nkey Enter\ntype Ada\nkey Enter\n";
    for (int page = 0; page < 7; ++page) script += "key Enter\n";
    // Escape opens the menu on its first entry, two Downs reach saving, and x dismisses the
    // message that follows. The menu must be closed again before Q, which is a key of the map.
    return script + "key Escape\nkey Down\nkey Down\nkey Enter\nkey x\nkey Escape\nkey Q\n";
}

class Installed : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch_.made());
        root = scratch_.path();
        stage = root + "/stage";
        // DESTDIR is put in front of the prefix, so files land in stage/usr while the install is
        // still configured for /usr. Error output is merged in so that a failure can be explained.
        const support::ProgramRun install =
            runCommand("DESTDIR=" + shellQuote(stage) + " cmake --install " + shellQuote(kBuild) +
                       " --prefix /usr 2>&1");
        ASSERT_EQ(install.exitCode, 0) << install.output;
    }
    // Runs the staged game headless from root/elsewhere with a home folder of its own.
    support::ProgramRun play(const std::string& script, const std::string& asUser = "") {
        const std::string input = root + "/input.txt";
        EXPECT_TRUE(support::writeFile(input, script));
        // The game starts in a folder that holds no game data, so it cannot find any by way of the
        // working directory.
        fs::create_directories(root + "/elsewhere");
        // With the XDG variables removed, the places for data and settings follow from HOME alone,
        // and the tester's own saves stay out of it. The user switch comes before env, so
        // everything after it runs as that user. The timeout turns a hang into a failed exit code.
        return runCommand("cd " + shellQuote(root + "/elsewhere") + " && " + asUser +
                          " env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_DATA_DIRS HOME=" +
                          shellQuote(root + "/home") + " timeout 60 " +
                          shellQuote(stage + "/usr/bin/gloomfen") +
                          " --headless --seed 3 --input " + shellQuote(input) + " --final-shot " +
                          shellQuote(root + "/elsewhere/final.png") + " 2>&1");
    }
    support::ScratchFolder scratch_{"install"};
    std::string root, stage;
};

TEST_F(Installed, TheTreeHoldsEveryPieceAndPassesTheValidators) {
    for (const std::string& file : treeFiles("bin"))
        EXPECT_TRUE(fs::is_regular_file(stage + "/usr/" + file)) << file;
    // The repository's data folder may hold a save from playing there, and it must not be shipped.
    EXPECT_FALSE(fs::exists(stage + "/usr/share/games/gloomfen/data/save.dat"))
        << "no save is installed";
    // Counting all data files but the save, then comparing with the stage, catches a file left out
    // or added without naming each one. The comparison adds 1 or 0 for each entry.
    size_t dataFiles = 0;
    for (const auto& entry : fs::directory_iterator(std::string(GLOOMFEN_SOURCE_DIR) + "/data"))
        dataFiles += entry.path().filename() != "save.dat";
    EXPECT_EQ(size_t(std::distance(fs::directory_iterator(stage + "/usr/share/games/gloomfen/data"),
                                   fs::directory_iterator())),
              dataFiles);

    const support::ProgramRun desktop = runCommand(
        "desktop-file-validate " +
        shellQuote(stage + "/usr/share/applications/org.gloomfen.Gloomfen.desktop") + " 2>&1");
    EXPECT_EQ(desktop.exitCode, 0) << desktop.output;
    // Warnings can come with exit code 0, so the output has to be empty as well.
    EXPECT_EQ(desktop.output, "");
    // Without network access the result does not depend on whether linked pages can be reached.
    const support::ProgramRun appstream = runCommand(
        "appstreamcli validate --no-net " +
        shellQuote(stage + "/usr/share/metainfo/org.gloomfen.Gloomfen.metainfo.xml") + " 2>&1");
    EXPECT_EQ(appstream.exitCode, 0) << appstream.output;
    const std::string metainfo =
        readFile(stage + "/usr/share/metainfo/org.gloomfen.Gloomfen.metainfo.xml");
    EXPECT_NE(metainfo.find("<release version=\"1.0.0\""), std::string::npos)
        << "the build filled in the release";
    // -z suppresses the formatted page and -ww turns on all warnings, so whatever is printed is a
    // complaint.
    const support::ProgramRun manual = runCommand(
        "groff -man -ww -z " + shellQuote(stage + "/usr/share/man/man6/gloomfen.6") + " 2>&1");
    EXPECT_EQ(manual.exitCode, 0);
    EXPECT_EQ(manual.output, "") << "the manual page has no roff warnings";
}

// Run from another folder with no --data, the staged program finds the data installed beside it
// and shows the same title as the build's program on the repository's data.
TEST_F(Installed, TheStagedProgramFindsItsDataFromAnotherFolder) {
    const support::ProgramRun staged = play("key Enter\n");
    ASSERT_EQ(staged.exitCode, 0) << staged.output;
    const std::string stagedTitle = readFile(root + "/elsewhere/final.png");
    // The script that play() wrote is used again here, so play() has to run first. The same keys
    // and seed make the two pictures comparable byte for byte.
    const std::string input = root + "/input.txt";
    const support::ProgramRun built = runCommand(
        shellQuote(GLOOMFEN_GAME_EXE) + " --headless --seed 3 --input " + shellQuote(input) +
        " --data " + shellQuote(std::string(GLOOMFEN_SOURCE_DIR) + "/data") + " --save-dir " +
        shellQuote(root + "/saves") + " --final-shot " + shellQuote(root + "/built.png") + " 2>&1");
    ASSERT_EQ(built.exitCode, 0) << built.output;
    // Two empty strings would also be equal, so an empty picture has to be ruled out separately.
    EXPECT_FALSE(stagedTitle.empty());
    // Compared inside EXPECT_TRUE so that a failure does not print the bytes of two PNG files.
    EXPECT_TRUE(stagedTitle == readFile(root + "/built.png"))
        << "the staged program's title differs";
}

// A read-only install played by an ordinary user: a new game, saved, quit, then loaded and saved
// again to the same bytes. (As root, mode bits mean nothing: the runs drop to nobody.)
TEST_F(Installed, AReadOnlyInstallPlaysSavesAndLoadsForAnOrdinaryUser) {
    std::string asUser;
    // Both folders have to exist before ordinaryUser is given them, since the game will write
    // there as that user.
    fs::create_directories(root + "/home");
    fs::create_directories(root + "/elsewhere");
    if (!support::ordinaryUser(root, {root + "/home", root + "/elsewhere"}, asUser))
        GTEST_SKIP() << "root cannot drop to an ordinary user here";
    // Done after staging and before the first game, so that an attempt to write beside the
    // installed data fails.
    ASSERT_EQ(runCommand("chmod -R a-w " + shellQuote(stage)).exitCode, 0);
    // The default data folder under HOME, as play() leaves XDG_DATA_HOME unset.
    const std::string save = root + "/home/.local/share/gloomfen/save.dat";
    const support::ProgramRun first = play(newGameSaveQuit(), asUser);
    EXPECT_EQ(first.exitCode, 0) << first.output;
    // That message would mean the keys ran out before Q had ended the game.
    EXPECT_EQ(first.output.find("input exhausted"), std::string::npos)
        << "the game quit by itself: " << first.output;
    const std::string saved = readFile(save);
    ASSERT_FALSE(saved.empty()) << first.output;
    // Searching backwards from position 0 can match only at the very start, so this tests a
    // prefix.
    EXPECT_EQ(saved.rfind("\"Ada\",", 0), 0u) << saved;
    // At the title one Down moves from the new game to loading; the rest saves and quits as in the
    // first run.
    const support::ProgramRun again = play(
        "key Enter\nkey Down\nkey Enter\nkey Escape\nkey Down\nkey Down\nkey Enter\nkey x\nkey "
        "Escape\nkey Q\n",
        asUser);
    EXPECT_EQ(again.exitCode, 0) << again.output;
    EXPECT_EQ(again.output.find("input exhausted"), std::string::npos)
        << "the game quit by itself: " << again.output;
    // A field lost or changed by loading would show up as a different byte in the second save.
    EXPECT_EQ(readFile(save), saved) << "loaded back and saved again, the same game";
    EXPECT_EQ(again.output.find("cannot"), std::string::npos) << again.output;
    // Removing files needs write permission on their folders, so it is given back before the
    // scratch folder is cleared.
    runCommand("chmod -R u+w " + shellQuote(stage));
}

TEST(DebianPackage, HoldsTheGameInTheDebianPlacesWithItsDependencies) {
    support::ScratchFolder scratch("deb");
    ASSERT_TRUE(scratch.made());
    // -B puts the package in the scratch folder, which keeps the build folder as it was.
    const support::ProgramRun pack =
        runCommand("cpack -G DEB --config " + shellQuote(kBuild + "/CPackConfig.cmake") + " -B " +
                   shellQuote(scratch.path()) + " 2>&1");
    ASSERT_EQ(pack.exitCode, 0) << pack.output;
    const std::string deb = scratch.file("gloomfen_1.0.0_amd64.deb");
    ASSERT_TRUE(fs::exists(deb)) << pack.output;

    auto field = [&](const std::string& name) {
        // dpkg-deb ends the value with a newline, which would spoil the exact comparisons below.
        std::string value = runCommand("dpkg-deb -f " + shellQuote(deb) + " " + name).output;
        while (!value.empty() && value.back() == '\n') value.pop_back();
        return value;
    };
    EXPECT_EQ(field("Package"), "gloomfen");
    EXPECT_EQ(field("Version"), "1.0.0");
    EXPECT_EQ(field("Architecture"), "amd64");
    EXPECT_EQ(field("Section"), "games");
    EXPECT_EQ(field("Recommends"), "timgm6mb-soundfont | fluid-soundfont-gm");
    const std::string depends = field("Depends");
    // A substring is enough, so version limits and suffixed names such as libpng16-16t64 are
    // accepted too.
    for (const char* library :
         {"libsdl2-2.0-0", "libfluidsynth3", "libpng16-16", "libinih1", "libc6"})
        EXPECT_NE(depends.find(library), std::string::npos)
            << library << " is missing from: " << depends;

    const std::string contents = runCommand("dpkg-deb -c " + shellQuote(deb)).output;
    // The blank before and the newline after make the whole path match; without the newline,
    // games/gloomfen would also be found in games/gloomfen-tool.
    for (const std::string& file : treeFiles("games"))
        EXPECT_NE(contents.find(" ./usr/" + file + "\n"), std::string::npos) << file;
    EXPECT_EQ(contents.find("./usr/bin/"), std::string::npos) << "the program is in /usr/games";
    EXPECT_EQ(contents.find("save.dat"), std::string::npos);
}

}  // namespace
