// tests/platform/paths_test.cpp - the player's folders: the XDG variables, the data search in its order, and the folder it settles on.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "scratch_files.h"

namespace {

// Sets the environment of one case; a null value unsets the variable.
void setVariable(const char* name, const char* value) {
    // An empty string is still set, as a variable that exists but holds nothing, which the search
    // must treat differently from a folder name.
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

TEST(DataSearch, FoldersComeInTheirOrderAndRelativeXdgValuesAreIgnored) {
    struct Case {
        const char* home;
        const char* dataHome;
        const char* dataDirs;
        std::vector<std::string> expected;  // after ./data and the folder beside the program
    };
    // An entry that is relative or empty is dropped by itself: "relative:/opt/share:" leaves just
    // /opt/share. When XDG_DATA_DIRS is unset or empty, the two usual folders under /usr stand in,
    // and an ending slash, as in "/srv/", is not doubled.
    const Case cases[] = {
        {"/home/p",
         nullptr,
         nullptr,
         {"/home/p/.local/share/gloomfen/data", "/usr/local/share/games/gloomfen/data",
          "/usr/share/games/gloomfen/data"}},
        {"/home/p",
         "/xdg/data",
         "/opt/share:/srv/",
         {"/xdg/data/gloomfen/data", "/opt/share/games/gloomfen/data", "/srv/games/gloomfen/data"}},
        {"/home/p",
         "relative/data",
         "relative:/opt/share:",
         {"/home/p/.local/share/gloomfen/data", "/opt/share/games/gloomfen/data"}},
        {"/home/p",
         "",
         "",
         {"/home/p/.local/share/gloomfen/data", "/usr/local/share/games/gloomfen/data",
          "/usr/share/games/gloomfen/data"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("XDG_DATA_HOME=") + (c.dataHome ? c.dataHome : "(unset)") +
                     " XDG_DATA_DIRS=" + (c.dataDirs ? c.dataDirs : "(unset)"));
        // Every case sets or unsets all three variables, so nothing is carried over from the case
        // before. This must come before the calls below, which read the environment.
        setVariable("HOME", c.home);
        setVariable("XDG_DATA_HOME", c.dataHome);
        setVariable("XDG_DATA_DIRS", c.dataDirs);
        // These two come first whatever the environment holds: data under the current folder, then
        // the share folder next to the program's bin.
        std::vector<std::string> expected = {"/here/data",
                                             "/opt/gloomfen/share/games/gloomfen/data"};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(platform::dataSearchList("/here", "/opt/gloomfen/bin"), expected);
        EXPECT_EQ(platform::defaultSaveFolder(),
                  c.dataHome && c.dataHome[0] == '/'
                      ? std::string(c.dataHome) + "/gloomfen"
                      : std::string(c.home) + "/.local/share/gloomfen");
    }
}

// The first folder of the search that holds the game's font is the one played; the save folder
// is --save-dir, else the XDG one.
TEST(DataSearch, TheFirstFolderHoldingTheGameIsPlayed) {
    support::ScratchFolder scratch("paths");
    const std::string root = scratch.path();
    // All four folders exist from the start without a font, so a search that looked just for a
    // folder would pick /here/data at the first step.
    for (const char* folder : {"/here/data", "/xdg/gloomfen/data", "/dirs/one/games/gloomfen/data",
                               "/dirs/two/games/gloomfen/data"})
        ASSERT_EQ(system(("mkdir -p '" + root + folder + "'").c_str()), 0);
    auto addFont = [&](const char* folder) {
        ASSERT_TRUE(support::writeFile(root + folder + "/font.dat", "x"));
    };
    support::InFolder here(root + "/here");
    setenv("HOME", (root + "/home").c_str(), 1);
    setenv("XDG_DATA_HOME", (root + "/xdg").c_str(), 1);
    setenv("XDG_DATA_DIRS", (root + "/dirs/one:" + root + "/dirs/two").c_str(), 1);

    struct Step {
        const char* fontGoesTo;  // added before the search, so earlier folders win from then on
        const char* played;
    };
    // Fonts are added from the last place searched to the first and stay there. By the third step
    // three folders hold one, and /xdg must win over both /dirs. In the opposite order /here/data
    // would win every time and the rest would go untested.
    const Step steps[] = {
        {"/dirs/two/games/gloomfen/data", "/dirs/two/games/gloomfen/data"},
        {"/dirs/one/games/gloomfen/data", "/dirs/one/games/gloomfen/data"},
        {"/xdg/gloomfen/data", "/xdg/gloomfen/data"},
        {"/here/data", "/here/data"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.fontGoesTo);
        addFont(s.fontGoesTo);
        // New options for each step, because a data folder already filled in counts as named and
        // would not be searched for.
        platform::Options opts;
        ASSERT_TRUE(platform::settleFolders(opts));
        EXPECT_EQ(opts.dataDir, root + s.played);
        EXPECT_EQ(opts.saveDir, root + "/xdg/gloomfen");
    }
    platform::Options named;
    named.dataDir = root + "/elsewhere";
    named.saveDir = root + "/mine";
    EXPECT_FALSE(platform::settleFolders(named)) << "a named data folder that is not there";
    // The folder is made without a font, so the success that follows shows that a named folder
    // needs only to exist.
    ASSERT_EQ(mkdir((root + "/elsewhere").c_str(), 0755), 0);
    ASSERT_TRUE(platform::settleFolders(named)) << "a named data folder is taken as it is";
    EXPECT_EQ(named.dataDir, root + "/elsewhere");
    EXPECT_EQ(named.saveDir, root + "/mine");
    // savePath is given just a file name, so it relies on the save folder settled by the call
    // above.
    EXPECT_EQ(platform::savePath("save.dat"), root + "/mine/save.dat");
    struct stat made {};
    // Nothing in the test makes this folder, so finding it here shows that the calls above did.
    EXPECT_EQ(stat((root + "/mine").c_str(), &made), 0)
        << "the save folder is made when first needed";
}

}  // namespace
