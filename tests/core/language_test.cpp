// tests/core/language_test.cpp - the language pack's pieces: the catalogue reader, the game's letters
// against UTF-8, placeholders, and a pack loaded from a data folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/language.h"
#include "core/texts.h"
#include "scratch_test.h"

namespace fs = std::filesystem;

namespace {

void put32(std::string& bytes, size_t at, uint32_t v, bool bigEndian) {
    for (int i = 0; i < 4; ++i)
        bytes[at + size_t(i)] = char(bigEndian ? v >> (8 * (3 - i)) : v >> (8 * i));
}

// A compiled catalogue laid out as msgfmt lays one out: the header, the two tables, the strings.
std::string catalogueBytes(const std::vector<std::pair<std::string, std::string>>& entries,
                           bool bigEndian = false) {
    const uint32_t count = uint32_t(entries.size());
    const uint32_t originals = 28, translations = originals + 8 * count;
    std::string bytes(translations + 8 * count, '\0');
    put32(bytes, 0, 0x950412de, bigEndian);
    put32(bytes, 8, count, bigEndian);
    put32(bytes, 12, originals, bigEndian);
    put32(bytes, 16, translations, bigEndian);
    for (int side = 0; side < 2; ++side)
        for (uint32_t n = 0; n < count; ++n) {
            const std::string& s = side == 0 ? entries[n].first : entries[n].second;
            put32(bytes, (side == 0 ? originals : translations) + 8 * n, uint32_t(s.size()),
                  bigEndian);
            put32(bytes, (side == 0 ? originals : translations) + 8 * n + 4, uint32_t(bytes.size()),
                  bigEndian);
            bytes += s;
            bytes += '\0';
        }
    return bytes;
}

TEST(Catalogue, ReadsBothByteOrders) {
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"", "Content-Type: text/plain; charset=UTF-8\n"},
        {"Quit", "Beenden"},
        {"Hit Points:%s/%s", "Lebenspunkte:%s/%s"}};
    for (bool big : {false, true}) {
        Catalogue catalogue;
        std::string problem;
        ASSERT_TRUE(readCatalogue(catalogueBytes(entries, big), catalogue, problem)) << problem;
        EXPECT_EQ(catalogue.size(), 3u);
        EXPECT_EQ(catalogue["Quit"], "Beenden") << (big ? "big-endian" : "little-endian");
        EXPECT_EQ(catalogue["Hit Points:%s/%s"], "Lebenspunkte:%s/%s");
    }
}

TEST(Catalogue, RefusesBytesThatAreNoneOrPointOutside) {
    const std::string good = catalogueBytes({{"Quit", "Beenden"}});
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::vector<Case> cases = {{"empty", ""}, {"cut in its header", good.substr(0, 12)}};
    std::string magic = good;
    magic[0] = 'X';
    cases.push_back({"no magic number", magic});
    std::string revision = good;
    put32(revision, 4, 0x20000, false);
    cases.push_back({"an unknown revision", revision});
    std::string huge = good;
    put32(huge, 8, 0x20000000, false);
    cases.push_back({"a count its tables cannot hold", huge});
    std::string offset = good;
    put32(offset, 28 + 4, 0xFFFFFFF0u, false);
    cases.push_back({"a string past the end", offset});
    std::string length = good;
    put32(length, 28, 0xFFFFFFFFu, false);
    cases.push_back({"a length past the end", length});
    std::string unended = good;
    unended.pop_back();
    cases.push_back({"a last string without its NUL", unended});
    for (const Case& c : cases) {
        Catalogue catalogue;
        std::string problem;
        EXPECT_FALSE(readCatalogue(c.bytes, catalogue, problem)) << c.what;
        EXPECT_FALSE(problem.empty()) << c.what;
        EXPECT_TRUE(catalogue.empty()) << c.what;
    }
}

TEST(Letters, UtfEightAndTheGameLettersGoBothWays) {
    struct Case {
        std::string utf8;
        std::string letters;
    };
    const Case cases[] = {
        {"plain ASCII", "plain ASCII"},
        {"J\xC3\xBCrgen", "J\xFCrgen"},
        {"\xC3\x89t\xC3\xA9 \xC3\xA0 l'\xC3\x82me", "\xC9t\xE9 \xE0 l'\xC2me"},
        {"\xC5\x93uvre \xC5\x92", "\x9Cuvre \x8C"},  // oe and OE beyond Latin-1
        {"\xC3\x9F\xC3\xBF", "\xDF\xFF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lettersFromUtf8(c.utf8), c.letters) << c.utf8;
        EXPECT_EQ(lettersToUtf8(c.letters), c.utf8) << c.utf8;
        EXPECT_TRUE(isUtf8(c.utf8)) << c.utf8;
    }
    // A character the game has no code for takes a blank's place; bytes that are no UTF-8 (a name
    // in the game's letters) stay as they are.
    EXPECT_EQ(lettersFromUtf8("a\xE2\x82\xAC"
                              "b"),
              "a\x81"
              "b");
    EXPECT_EQ(lettersFromUtf8("\xF0\x9F\x90\x89"), "\x81");
    EXPECT_EQ(lettersFromUtf8("J\xFCrgen"), "J\xFCrgen");
    // Every byte a name can hold (a hand-made save's too) goes to UTF-8 and back unchanged.
    for (int code = 1; code < 256; ++code) {
        const std::string letter(1, char(code));
        EXPECT_TRUE(isUtf8(lettersToUtf8(letter))) << code;
        EXPECT_EQ(lettersFromUtf8(lettersToUtf8(letter)), letter) << code;
    }
    for (const char* bad : {"J\xFCrgen", "\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xE2\x82"}) {
        EXPECT_FALSE(isUtf8(bad)) << bad;
        EXPECT_EQ(lettersFromUtf8(bad), bad);
    }
}

TEST(Placeholders, FillInOrderOrByNumber) {
    EXPECT_EQ(fillText("You hit %s,%s dmg.", {"Bog Rat", "4"}), "You hit Bog Rat,4 dmg.");
    EXPECT_EQ(fillText("%2$s trifft %1$s", {"dich", "Moorratte"}), "Moorratte trifft dich");
    EXPECT_EQ(fillText("100% %s %x %", {"sure"}), "100% sure %x %");
    EXPECT_EQ(fillText("%s and %s", {"one"}), "one and ");  // a missing value is empty
    EXPECT_EQ(placeholdersOf("Time: %1$s:%2$s   %s %%"), (std::vector<int>{1, 2, 1}));
    EXPECT_EQ(placeholdersOf("%s hit's you,%s dmg."), (std::vector<int>{1, 2}));
    EXPECT_TRUE(placeholdersOf("No saved game found.").empty());
}

// Without a pack every text is its English, which is what the screens drew before the table.
TEST(Texts, EnglishWithoutAPackAndFittingItsRoom) {
    unloadLanguage();
    EXPECT_EQ(gameText(Text::battleYouHit, {"Bog Rat", "4"}), "You hit Bog Rat,4 dmg.");
    EXPECT_EQ(gameText(Text::loadingTitle, {"Gloomfen - Hollow Realm Tale III"}),
              "Loading Gloomfen - Hollow Realm Tale III");
    for (const TextEntry& entry : kTexts) {
        EXPECT_EQ(gameText(Text(&entry - kTexts)), entry.english);
        if (entry.room > 0) {
            EXPECT_LE(
                int(fillText(entry.english, std::vector<std::string>(10)).size()) + entry.fill,
                entry.room)
                << entry.english;
        }
    }
}

// The header's rule picks each count's form as gettext would; a rule that does not read, or gives
// a form the header does not have, is English's.
TEST(Plurals, TheHeaderRulePicksTheForm) {
    struct Case {
        std::string header;
        std::vector<unsigned long> counts;
        std::vector<int> forms;  // the form of each count
    };
    const std::string polish =
        "nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);";
    const Case cases[] = {
        {"Plural-Forms: nplurals=2; plural=(n != 1);\n", {0, 1, 2, 5}, {1, 0, 1, 1}},
        {"Plural-Forms: nplurals=2; plural=(n > 1);\n", {0, 1, 2, 5}, {0, 0, 1, 1}},
        {"Content-Type: text/plain\nPlural-Forms: " + polish + "\nX: y\n",
         {1, 2, 4, 5, 12, 22, 25, 112},
         {0, 1, 1, 2, 2, 1, 2, 2}},
        {"Plural-Forms: nplurals=1; plural=0;\n", {0, 1, 7}, {0, 0, 0}},
        {"Plural-Forms: nplurals=3; plural=!(n < 2) + (n >= 10) - (n - n);\n",
         {1, 2, 10},
         {0, 1, 2}},
        // No rule, or one that does not read: one thing, many things.
        {"Content-Type: text/plain\n", {0, 1, 2}, {1, 0, 1}},
        {"Plural-Forms: nplurals=2; plural=(n != 1;\n", {0, 1, 2}, {1, 0, 1}},
        {"Plural-Forms: nplurals=2; plural=n % 0;\n", {0, 1, 2}, {1, 0, 1}},
        {"Plural-Forms: nplurals=2; plural=(n > 1 ? 2 : 0);\n", {0, 1, 2}, {1, 0, 1}},
        {"Plural-Forms: nplurals=2; plural=n = 1;\n", {0, 1, 2}, {1, 0, 1}},
        {"Plural-Forms: nplurals=2; plural=" + std::string(200, '(') + "n" + std::string(200, ')') +
             ";\n",
         {0, 1, 2},
         {1, 0, 1}},
        {"Plural-Forms: nplurals=99; plural=n;\n", {0, 1, 2}, {1, 0, 1}},
    };
    for (const Case& c : cases) {
        const PluralRule rule = pluralRuleOf(c.header);
        for (size_t i = 0; i < c.counts.size(); ++i)
            EXPECT_EQ(pluralForm(rule, c.counts[i]), c.forms[i])
                << c.header << " n=" << c.counts[i];
    }
}

// A pack in a data folder: its catalogue and scripts are found, a missing entry stays English, and
// a pack that cannot be read leaves the game English.
class Pack : public support::ScratchFolderTest {};

TEST_F(Pack, LoadsFromTheDataFolderAndFallsBackToEnglish) {
    fs::create_directories("lang/xx");
    fs::create_directories("lang/bad");
    fs::create_directories("lang/none");
    write("lang/xx/game.mo", catalogueBytes({{"Quit", "Schlu\xC3\x9F"}, {"Load Game", ""}}));
    write("lang/xx/npc01.npc", "1,\"x\"");
    write("lang/bad/game.mo", "not a catalogue");

    EXPECT_TRUE(loadLanguage("xx"));
    EXPECT_EQ(languageCode(), "xx");
    EXPECT_EQ(translated("Quit"), "Schlu\xDF");
    EXPECT_EQ(translated("Load Game"), "Load Game") << "an empty translation is no translation";
    EXPECT_EQ(translated("New Game"), "New Game") << "a missing entry is English";
    EXPECT_EQ(packFile("npc01.npc"), "lang/xx/npc01.npc");
    EXPECT_EQ(packFile("npc02.npc"), "npc02.npc");

    for (const char* code : {"bad", "none", "../xx", "zz"}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(loadLanguage(code)) << code;
        EXPECT_FALSE(languagePacked()) << code;
        EXPECT_EQ(translated("Quit"), "Quit") << code;
        EXPECT_EQ(packFile("npc01.npc"), "npc01.npc") << code;
    }
    for (const char* code : {"", "en"}) {
        EXPECT_TRUE(loadLanguage(code));
        EXPECT_FALSE(languagePacked());
    }
    unloadLanguage();
}

// A counted text takes the pack's form for its count by the pack's rule; without the entry, or
// without a pack, the English singular for one and plural for the rest.
TEST_F(Pack, ACountedTextTakesThePacksFormForItsCount) {
    fs::create_directories("lang/fr");
    const std::string key = std::string(kCountedTexts[0].singular) + '\0' + kCountedTexts[0].plural;
    write("lang/fr/game.mo",
          catalogueBytes({{"", "Plural-Forms: nplurals=2; plural=(n > 1);\n"},
                          {key, std::string("%s pas %s") + '\0' + "%s pas (plusieurs) %s"},
                          {"north", "au nord"}}));
    ASSERT_TRUE(loadLanguage("fr"));
    const auto steps = [](unsigned long n) {
        return countedText(Counted::steps, n, {std::to_string(n), translated("north")});
    };
    EXPECT_EQ(steps(0), "0 pas au nord");
    EXPECT_EQ(steps(1), "1 pas au nord");
    EXPECT_EQ(steps(2), "2 pas (plusieurs) au nord");
    EXPECT_EQ(translatedPlural("%s hour", "%s hours", 3), "%s hours") << "no entry: English";
    unloadLanguage();
    EXPECT_EQ(steps(1), "1 step north");
    EXPECT_EQ(steps(0), "0 steps north");
    EXPECT_EQ(steps(3), "3 steps north");
}

}  // namespace
