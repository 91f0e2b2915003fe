// tests/core/items_test.cpp - the item reader over typed lines and files, and the save writer.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/items.h"
#include "scratch_test.h"

namespace {

// One source and what reading it gives: kinds[i] is 'n' for readNumberItem, 't' for
// readTextItem; numbers are compared in their decimal text.
struct ItemCase {
    // Used only to tell which case failed.
    const char* name;
    std::string input;
    // Its length sets the number of reads, so a case can ask for more items than the source holds
    // and pin down what the end gives.
    const char* kinds;
    std::vector<std::string> expected;
};

// Turning numbers into text lets one vector hold both kinds in reading order. The kind is chosen
// by the caller for each read; the reader does not detect it.
std::vector<std::string> readAll(ItemReader& reader, const char* kinds) {
    std::vector<std::string> got;
    for (const char* k = kinds; *k; ++k)
        got.push_back(*k == 'n' ? std::to_string(reader.readNumberItem()) : reader.readTextItem());
    return got;
}

// In "1 ,2,3" the blank already ends the 1, so the comma after it closes an empty item, which
// reads as 0. A number takes at most eleven characters: 000000000123 gives 00000000012, then 3.
// The limit counts characters and not value, so 99999999999 is read whole and then held at
// 2147483647.
const std::vector<ItemCase> kCases = {
    {"comma then line end", "1,2\n3", "nnnn", {"1", "2", "3", "0"}},
    {"one per line", "1\n2\n3\n", "nnn", {"1", "2", "3"}},
    {"blank before comma makes an extra item", "1 ,2,3", "nnnn", {"1", "0", "2", "3"}},
    {"twelve blank comma thirty-four", "12 ,34", "nnn", {"12", "0", "34"}},
    {"blanks and tabs separate numbers", "  7 8\t9", "nnn", {"7", "8", "9"}},
    {"CR LF line ends", "1\r\n2\r\n3", "nnnn", {"1", "2", "3", "0"}},
    {"lone CR line ends", "1\r2\r3", "nnn", {"1", "2", "3"}},
    {"empty lines are skipped", "1\r\n\r\n\n\r2", "nn", {"1", "2"}},
    {"two commas give an empty item", "1,,2", "nnn", {"1", "0", "2"}},
    {"twelve digits split after eleven", "000000000123,5", "nnn", {"12", "3", "5"}},
    {"eleven digits then a comma are one item", "00000000042,7", "nn", {"42", "7"}},
    {"signs", "-5,+7,-0", "nnn", {"-5", "7", "0"}},
    {"letters before digits give 0", "abc,x12,12abc", "nnn", {"0", "0", "12"}},
    {"a lone sign is 0", "-,+", "nn", {"0", "0"}},
    {"beyond 32 bits holds at the ends",
     "99999999999,-2147483648",
     "nn",
     {"2147483647", "-2147483648"}},
    {"quoted number goes on to its delimiter", "\"12\"34,5", "nn", {"1234", "5"}},
    {"quoted blank stays in a number", "\"1 2\",3", "nn", {"1", "3"}},
    {"text keeps inner and trailing blanks", "  two words ,next", "tt", {"two words ", "next"}},
    {"quoted comma kept, quotes dropped",
     "\"Hello, warrior\",after",
     "tt",
     {"Hello, warrior", "after"}},
    {"blanks after the closing quote are skipped", "\"a\"   ,b", "tt", {"a", "b"}},
    {"CR LF after the closing quote is consumed", "\"a\"\r\nb", "tt", {"a", "b"}},
    {"text after the closing quote is the next item", "\"ab\"cd", "tt", {"ab", "cd"}},
    {"a later quote is an ordinary character", "ab\"cd\",x", "tt", {"ab\"cd\"", "x"}},
    {"a line end ends an unclosed quote", "\"open\nnext", "tt", {"open", "next"}},
    {"the same characters read either way", "12abc,12abc", "nt", {"12", "12abc"}},
    {"empty text items", "a,,b", "ttt", {"a", "", "b"}},
    {"past the end everything is empty", "last", "tntnt", {"last", "0", "", "0", ""}},
    {"an empty source", "", "nt", {"0", ""}},
};

TEST(ItemReader, ReadsEachCaseOfTheItemRules) {
    for (const ItemCase& c : kCases) {
        // A new reader for each case, so a position left by one source cannot affect the next.
        ItemReader reader;
        reader.openText(c.input);
        EXPECT_EQ(readAll(reader, c.kinds), c.expected) << c.name;
    }
}

TEST(ItemReader, TextItemsStopAtTheirLimit) {
    ItemReader reader;
    // 1030 characters are 1024 + 6: the limit splits the item and loses nothing. The comma after
    // the last six is consumed with them, so b follows with no empty item between.
    reader.openText(std::string(1030, 'a') + ",b");
    EXPECT_EQ(reader.readTextItem(), std::string(1024, 'a'));
    EXPECT_EQ(reader.readTextItem(), "aaaaaa");
    EXPECT_EQ(reader.readTextItem(), "b");
}

// The base class supplies write() and the folder in which the bare names given to open() are
// found.
class ItemFileTest : public support::ScratchFolderTest {};

TEST_F(ItemFileTest, ReadsAFileByNameIgnoringCase) {
    write("ENEMY.DAT", "\"Orc\", 12,3\r\n\"Bat\",4\r\n");
    ItemReader reader;
    ASSERT_TRUE(reader.open("enemy.dat"));
    // Six reads for five items; the last gives 0. The blank before 12 is skipped and each CR LF
    // counts as one line end.
    EXPECT_EQ(readAll(reader, "tnntnn"),
              (std::vector<std::string>{"Orc", "12", "3", "Bat", "4", "0"}));
}

TEST_F(ItemFileTest, AMissingFileReadsAsEmpty) {
    ItemReader reader;
    // After a failed open the reader can still be read and gives 0 or empty text, just as at the
    // end of a source.
    EXPECT_FALSE(reader.open("nothere.npc"));
    EXPECT_FALSE(reader.isOpen());
    EXPECT_EQ(readAll(reader, "ntn"), (std::vector<std::string>{"0", "", "0"}));
}

TEST_F(ItemFileTest, TheSaveWriterReadsBackUnchanged) {
    // A comma, nothing at all, and outer blanks: each would be lost or split if text were written
    // without quotes.
    const std::vector<std::string> texts = {"Sir Ede, the Bold", "", "  padded  "};
    // The smallest value is written as a subtraction because the literal 2147483648 does not fit a
    // 32-bit int.
    const std::vector<int32_t> numbers = {0, -5, 450, 2147483647, -2147483647 - 1};
    std::string bytes =
        itemLine({textItem(texts[0]), numberItem(numbers[0]), numberItem(numbers[1])}) +
        itemLine({textItem(texts[1]), textItem(texts[2]), numberItem(numbers[2])}) +
        itemLine({numberItem(numbers[3]), numberItem(numbers[4])});
    // The name on the first line has blanks of its own, so the search starts after the first line
    // end. The first blank found there must be the one that opens the padded text.
    EXPECT_EQ(bytes.find(' ', bytes.find("\r\n")), bytes.find("  padded"))
        << "the writer adds no blanks of its own";
    write("save.dat", bytes);
    ItemReader reader;
    ASSERT_TRUE(reader.open("save.dat"));
    // The reads have to follow the order and kinds of the writes, since the file carries no field
    // names.
    EXPECT_EQ(reader.readTextItem(), texts[0]);
    EXPECT_EQ(reader.readNumberItem(), numbers[0]);
    EXPECT_EQ(reader.readNumberItem(), numbers[1]);
    EXPECT_EQ(reader.readTextItem(), texts[1]);
    EXPECT_EQ(reader.readTextItem(), texts[2]);
    EXPECT_EQ(reader.readNumberItem(), numbers[2]);
    EXPECT_EQ(reader.readNumberItem(), numbers[3]);
    EXPECT_EQ(reader.readNumberItem(), numbers[4]);
    EXPECT_EQ(reader.readTextItem(), "");
}

}  // namespace
