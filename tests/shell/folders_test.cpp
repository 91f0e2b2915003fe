// tests/shell/folders_test.cpp - the game in the player's folders: the save in the XDG folder, --save-dir, the old save copied once, no data anywhere, and a read-only data folder played by an unprivileged user.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "character/saveload.h"
#include "program_run.h"
#include "scratch_files.h"

namespace fs = std::filesystem;

namespace {

using support::readFile;
using support::shellQuote;

const std::string kNewGameAndSave =
    "key Enter\n"  // the loading screen
    "key Enter\n"  // New Game
    "type Bob\nkey Enter\n"
    "key x\n"                                      // the fixture intro's one page
    "key Escape\nkey Down\nkey Down\nkey Enter\n"  // Save Game
    "key x\n";
const std::string kLoadAndSave =
    "key Enter\n"                                  // the loading screen
    "key Down\nkey Enter\n"                        // Load Game
    "key Escape\nkey Down\nkey Down\nkey Enter\n"  // Save Game again
    "key x\n";

// A scratch world: a copy of the game's data (the fixture intro, no save), a home folder and a
// place to run from.
class Folders : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch_.made());
        root = scratch_.path();
        data = root + "/data";
        fs::copy(fs::path(GLOOMFEN_SOURCE_DIR) / "data", data, fs::copy_options::recursive);
        fs::copy_file(fs::path(GLOOMFEN_SOURCE_DIR) / "tests/script/fixtures/intro.npc",
                      data + "/intro.npc", fs::copy_options::overwrite_existing);
        fs::remove(data + "/save.dat");
        fs::create_directories(root + "/home");
        fs::create_directories(root + "/run");
    }

    // Runs the game headless from root/run with HOME in the scratch folder, the XDG variables as
    // given (before the program: "XDG_DATA_HOME=... "), and the options.
    support::ProgramRun run(const std::string& script, const std::string& environment,
                            const std::string& options, const std::string& asUser = "") {
        const std::string input = root + "/input.txt";
        EXPECT_TRUE(support::writeFile(input, script));
        return support::runCommand(
            "cd " + shellQuote(root + "/run") + " && " + asUser +
            " env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_DATA_DIRS HOME=" +
            shellQuote(root + "/home") + " " + environment + " timeout 60 " + shellQuote(game) +
            " --headless --seed 1 --input " + shellQuote(input) + " " + options + " 2>&1");
    }

    support::ScratchFolder scratch_{"folders"};
    std::string root, data;
    std::string game = GLOOMFEN_GAME_EXE;
};

TEST_F(Folders, ANewGameIsSavedInTheXdgFolderOrTheOneNamed) {
    struct Case {
        const char* environment;
        const char* options;
        const char* savedIn;  // under the scratch root
    };
    const Case cases[] = {
        {"", "", "/home/.local/share/gloomfen"},
        {"XDG_DATA_HOME=@/xdg", "", "/xdg/gloomfen"},
        {"XDG_DATA_HOME=relative/xdg", "", "/home/.local/share/gloomfen"},
        {"XDG_DATA_HOME=@/xdg", "--save-dir @/mine", "/mine"},
        {"XDG_DATA_HOME=@/xdg", "--save-dir ../mine2",
         "/mine2"},  // relative to where the game started
    };
    std::string first;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.environment) + " " + c.options);
        auto expand = [&](std::string text) {
            for (size_t at; (at = text.find('@')) != std::string::npos;) text.replace(at, 1, root);
            return text;
        };
        const support::ProgramRun r = run(kNewGameAndSave, expand(c.environment),
                                          "--data " + shellQuote(data) + " " + expand(c.options));
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const std::string save = readFile(root + c.savedIn + "/save.dat");
        ASSERT_FALSE(save.empty()) << r.output;
        GameStateRecord state;
        ASSERT_TRUE(readSaveFile(root + c.savedIn + "/save.dat", state));
        EXPECT_EQ(state.playerName, "Bob");
        EXPECT_EQ(saveLine(state), save) << "one whole save line";
        if (first.empty()) first = save;
        EXPECT_EQ(save, first) << "the same game saves the same bytes wherever it lands";
        EXPECT_FALSE(fs::exists(data + "/save.dat")) << "nothing is written into the data folder";
        EXPECT_FALSE(fs::exists(root + "/home/.config"))
            << "a headless run writes no settings file";
        fs::remove_all(root + c.savedIn);
    }
}

TEST_F(Folders, AnOldSaveInTheDataFolderIsCopiedOnceAndKept) {
    ASSERT_EQ(
        run(kNewGameAndSave, "", "--data " + shellQuote(data) + " --save-dir " + shellQuote(data))
            .exitCode,
        0);
    const std::string old = readFile(data + "/save.dat");
    ASSERT_FALSE(old.empty());
    const std::string saves = root + "/home/.local/share/gloomfen";

    support::ProgramRun r = run(kLoadAndSave, "", "--data " + shellQuote(data));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("gloomfen: copied the old save " + data + "/save.dat to " + saves +
                            "/save.dat"),
              std::string::npos)
        << r.output;
    EXPECT_EQ(readFile(saves + "/save.dat"), old)
        << "loaded from the copy and saved again, the same game";
    EXPECT_EQ(readFile(data + "/save.dat"), old) << "the original stays";

    ASSERT_TRUE(support::writeFile(saves + "/save.dat", "a later game\r\n"));
    r = run("key Enter\n", "", "--data " + shellQuote(data));
    EXPECT_EQ(r.output.find("copied"), std::string::npos) << "once only: " << r.output;
    EXPECT_EQ(readFile(saves + "/save.dat"), "a later game\r\n");
}

// What stands under the data folder's save.dat is not trusted: a link (to another user's file), a
// pipe, a huge sparse file, a folder or a file that is no save are not copied, each said in one
// line, and nothing is left in the save folder; a real save is copied as the player's own file.
TEST_F(Folders, AnOldSaveIsCopiedOnlyFromAFileOfItsOwnThatReadsAsASave) {
    ASSERT_EQ(run(kNewGameAndSave, "",
                  "--data " + shellQuote(data) + " --save-dir " + shellQuote(root + "/made"))
                  .exitCode,
              0);
    const std::string goodSave = readFile(root + "/made/save.dat");
    ASSERT_FALSE(goodSave.empty());
    const std::string secret = root + "/secret";
    ASSERT_TRUE(support::writeFile(secret, goodSave));
    const std::string old = data + "/save.dat";
    const std::string saves = root + "/home/.local/share/gloomfen";
    struct Case {
        const char* name;
        std::string make;  // a shell command that puts the old save in place
        const char* said;  // "" when it is copied
    };
    const Case cases[] = {
        {"a link to another's file", "ln -s " + shellQuote(secret) + " " + shellQuote(old),
         "is a link; it is not copied"},
        {"a pipe", "mkfifo " + shellQuote(old), "is not a file; it is not copied"},
        {"a folder", "mkdir " + shellQuote(old), "is not a file; it is not copied"},
        {"an 8 GB sparse file", "truncate -s 8G " + shellQuote(old),
         "is larger than a save can be (1048576 bytes); it is not copied"},
        {"a file that is no save", "printf 'hello\\r\\n' > " + shellQuote(old),
         "is not a save the game can load; it is not copied"},
        {"a save",
         "cp " + shellQuote(secret) + " " + shellQuote(old) + " && chmod 644 " + shellQuote(old),
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(old);
        fs::remove_all(saves);
        ASSERT_EQ(support::runCommand(c.make).exitCode, 0) << c.make;
        const support::ProgramRun r = run("key Enter\n", "", "--data " + shellQuote(data));
        EXPECT_EQ(r.exitCode, 0) << r.output;
        if (*c.said) {
            EXPECT_NE(r.output.find("gloomfen: the old save " + old + " " + c.said + "\n"),
                      std::string::npos)
                << r.output;
            EXPECT_FALSE(fs::exists(saves + "/save.dat"));
            std::error_code error;
            EXPECT_TRUE(!fs::exists(saves) || fs::is_empty(saves, error))
                << "nothing is left in the save folder";
        } else {
            EXPECT_NE(r.output.find("copied the old save"), std::string::npos) << r.output;
            EXPECT_EQ(readFile(saves + "/save.dat"), goodSave);
            EXPECT_EQ(fs::status(saves + "/save.dat").permissions() &
                          (fs::perms::group_all | fs::perms::others_all),
                      fs::perms::none)
                << "the copy is the player's own file";
        }
    }
    fs::remove_all(old);
}

// A data folder named on the command line that does not exist ends the run as no data does.
TEST_F(Folders, ANamedDataFolderThatIsNotThereExitsOne) {
    const support::ProgramRun r = run("key Enter\n", "", "--data " + shellQuote(root + "/none"));
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_EQ(r.output, "gloomfen: The data folder " + root + "/none does not exist.\n");
}

TEST_F(Folders, NoDataAnywhereNamesTheFoldersTriedAndExitsOne) {
    // With a display missing too, the list comes before any attempt at a window.
    for (const char* mode : {"--headless-run", "--window"}) {
        SCOPED_TRACE(mode);
        const std::string input = root + "/input.txt";
        ASSERT_TRUE(support::writeFile(input, "key Enter\n"));
        const std::string options = std::string(mode) == "--window"
                                        ? "--window"
                                        : "--headless --input " + shellQuote(input);
        const support::ProgramRun r = support::runCommand(
            "cd " + shellQuote(root + "/run") +
            " && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER HOME=" +
            shellQuote(root + "/home") + " XDG_DATA_HOME=" + shellQuote(root + "/xdg") +
            " XDG_DATA_DIRS=" + shellQuote(root + "/dirs") + " timeout 60 " +
            shellQuote(GLOOMFEN_GAME_EXE) + " " + options + " 2>&1");
        EXPECT_EQ(r.exitCode, 1);
        const std::string beside =
            fs::path(GLOOMFEN_GAME_EXE).parent_path().parent_path().string() +
            "/share/games/gloomfen/data";
        EXPECT_EQ(
            r.output.rfind("gloomfen: The game's data (font.dat) is in none of these folders:\n  " +
                               root + "/run/data\n  " + beside + "\n",
                           0),
            0u)
            << r.output;
        EXPECT_NE(r.output.find(
                      "  " + root + "/xdg/gloomfen/data\n  " + root +
                      "/dirs/games/gloomfen/data\nInstall the game, or name its data folder with "
                      "--data DIR.\n"),
                  std::string::npos)
            << r.output;
        EXPECT_EQ(r.output.find("display"), std::string::npos) << r.output;
    }
}

// An installed game's data folder cannot be written to: an ordinary user plays from it all the
// same, saving in the home folder. (As root, mode bits mean nothing: the run drops to nobody.)
TEST_F(Folders, AReadOnlyDataFolderPlaysSavesAndLoadsForAnUnprivilegedUser) {
    std::string asUser;
    if (!support::ordinaryUser(root, {root + "/home", root + "/run"}, asUser))
        GTEST_SKIP() << "root cannot drop to an ordinary user here";
    // The build tree may sit below a folder the ordinary user cannot enter: play a copy of the game.
    game = root + "/gloomfen";
    fs::copy_file(GLOOMFEN_GAME_EXE, game);
    ASSERT_EQ(support::runCommand("chmod -R a-w " + shellQuote(data)).exitCode, 0);

    support::ProgramRun r = run(kNewGameAndSave, "", "--data " + shellQuote(data), asUser);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    const std::string save = root + "/home/.local/share/gloomfen/save.dat";
    const std::string saved = readFile(save);
    ASSERT_FALSE(saved.empty()) << r.output;
    r = run(kLoadAndSave, "", "--data " + shellQuote(data), asUser);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(readFile(save), saved) << "loaded back and saved again, the same game";
    EXPECT_EQ(r.output.find("cannot"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(data + "/save.dat"));
    support::runCommand("chmod -R u+w " + shellQuote(data));
}

}  // namespace
