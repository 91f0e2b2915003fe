// tests/platform/files_test.cpp - what the host opens and writes: only regular files read, without waiting, up to a size; screenshots under new names only.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/backend.h"
#include "platform/files.h"
#include "scratch_files.h"
#include "scratch_test.h"
#include "unprivileged.h"

namespace {

using FilesHere = support::ScratchFolderTest;

// Opens name as the game opens a data file, in a child that the alarm ends should the open hang
// (a FIFO with no writer held the game for ever): exits 0 when the file was refused.
void expectRefusedInOneLine(const std::string& name, const std::string& why, bool asPlayer,
                            const std::string& folder) {
    EXPECT_EXIT(
        {
            if (asPlayer) support::becomeUnprivileged(folder);
            alarm(5);
            std::FILE* f = openGameFile(name, "rb");
            std::string bytes;
            const bool read = readGameFile(name, 100, bytes);
            std::_Exit(f == nullptr && !read && bytes.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0),
        // One line for the two opens, and nothing else.
        "^gloomfen: " + name + " " + why + "; it is treated as missing\n$");
}

// A file's text as the game prints it: controls of every kind and bytes that are not UTF-8 as
// \xNN, well-formed UTF-8 as it is, a long piece cut.
TEST(QuotedText, ShowsControlsAndBrokenBytesAndCutsLongPieces) {
    const struct {
        std::string text, shown;
    } cases[] = {
        {"shot ../a.png", "shot ../a.png"},
        {"\x1b]0;title\x07\x1b[2J", "\\x1b]0;title\\x07\\x1b[2J"},  // set the title, clear
        {std::string("a\0b\x7f", 4), "a\\x00b\\x7f"},
        {"\x9b"
         "2J",
         "\\x9b2J"},  // C1 as a raw byte
        {"\xc2\x9b"
         "2J",
         "\\xc2\\x9b2J"},  // C1 in UTF-8
        {"Bj\xc3\xb6rn \xe2\x9c\x93 \xf0\x9f\x90\x89",
         "Bj\xc3\xb6rn \xe2\x9c\x93 \xf0\x9f\x90\x89"},
        {"\xff\xfe", "\\xff\\xfe"},
        {"\xe2\x82", "\\xe2\\x82"},                    // cut short
        {"\xc0\xaf", "\\xc0\\xaf"},                    // an overlong '/'
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},           // a surrogate
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},  // past U+10FFFF
        {std::string(200, 'x'), std::string(120, 'x') + "..."},
        {std::string(100, 'x') + "\x1b\x1b\x1b\x1b\x1b\x1b",
         std::string(100, 'x') + "\\x1b\\x1b\\x1b\\x1b\\x1b..."},
    };
    for (const auto& c : cases) EXPECT_EQ(quotedText(c.text), c.shown) << c.text;
}

}  // namespace

TEST_F(FilesHere, AnythingButARegularFileIsRefusedAtOnceAndNamed) {
    ASSERT_EQ(mkfifo("fifo.dat", 0644), 0);
    ASSERT_EQ(symlink("/dev/zero", "zero.dat"), 0);
    ASSERT_EQ(mkdir("folder.dat", 0755), 0);
    ASSERT_EQ(symlink("gone.dat", "dangling.dat"), 0);
    write("locked.dat", "1,2,3\n");
    ASSERT_EQ(chmod("locked.dat", 0), 0);
    const struct {
        const char* name;
        const char* why;
        bool asPlayer;  // permissions mean something only to an ordinary user
    } cases[] = {
        {"fifo.dat", "is a pipe \\(FIFO\\), not a file", false},
        {"zero.dat", "is a device, not a file", false},
        {"folder.dat", "is a folder, not a file", false},
        {"dangling.dat", "is a link that leads nowhere", false},
        {"locked.dat", "cannot be read: Permission denied", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectRefusedInOneLine(c.name, c.why, c.asPlayer, folder());
    }
}

TEST_F(FilesHere, RegularFilesAndLinksToThemAreReadAndMissingOnesAreQuiet) {
    write("real.dat", "1,2,3\n");
    ASSERT_EQ(symlink("real.dat", "link.dat"), 0);
    testing::internal::CaptureStderr();
    std::string bytes;
    EXPECT_TRUE(readGameFile("REAL.DAT", 100, bytes));  // case forgiving, as before
    EXPECT_EQ(bytes, "1,2,3\n");
    EXPECT_TRUE(readGameFile("link.dat", 100, bytes));
    EXPECT_EQ(bytes, "1,2,3\n");
    EXPECT_FALSE(readGameFile("absent.dat", 100, bytes));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "")
        << "a plainly missing file is for the game to tell";
}

// A file larger than the reader's limit reads as if it ended there, said once.
TEST_F(FilesHere, AFileBeyondTheLimitEndsThere) {
    write("huge.dat", std::string(5000, 'x'));
    write("exact.dat", std::string(1000, 'x'));
    testing::internal::CaptureStderr();
    std::string bytes;
    ASSERT_TRUE(readGameFile("huge.dat", 1000, bytes));
    EXPECT_EQ(bytes, std::string(1000, 'x'));
    ASSERT_TRUE(readGameFile("exact.dat", 1000, bytes));
    EXPECT_EQ(bytes.size(), 1000u);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "gloomfen: huge.dat is larger than 1000 bytes; the rest of it is ignored\n");
}

// F12 never writes through what is already there: a link that leads nowhere (the old check for
// an existing name opened it, found nothing, and then created the link's target), a file, a
// folder; the shot goes to the next free name.
TEST_F(FilesHere, AScreenshotTakesTheNextNameUnderWhichNothingExists) {
    static uint8_t pixels[320 * 200] = {};
    static platform::Rgb6 palette[256] = {};
    pixels[5] = 1;
    palette[1] = {63, 0, 0};
    platform::present(pixels, 320, 200, palette);
    ASSERT_EQ(symlink("victim.png", "shot.png"), 0);
    write("shot-2.png", "someone's picture");
    ASSERT_EQ(mkdir("shot-3.png", 0755), 0);
    const std::string written = platform::detail::writeNewScreenShot(folder() + "/shot");
    EXPECT_EQ(written, folder() + "/shot-4.png");
    EXPECT_NE(access("victim.png", F_OK), 0) << "the link was written through";
    EXPECT_EQ(support::readFile("shot-2.png"), "someone's picture");
    EXPECT_EQ(support::readFile("shot-4.png").substr(1, 3), "PNG");
}
