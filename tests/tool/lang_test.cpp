// tests/tool/lang_test.cpp - the language packs' tools: the catalogue template, the pack font, and lint
// of a pack.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/texts.h"
#include "data_folder.h"
#include "platform/speech.h"
#include "tool_run.h"

namespace {

// Runs the template script and the tool's font and lint commands on scratch folders and checks
// their exit codes, output and files. The lint tests share one path: cleanPack derives a faultless
// pack from a DataFolder, writeWithPack puts both on disk and compiles the catalogue with msgfmt,
// and lint then reads the result. The clean pack is the baseline for the fault test, which damages
// a new copy for each case and expects a single error. The tests need bash and msgfmt on the
// machine.
const std::string kSource = GLOOMFEN_SOURCE_DIR;

// The template in the repository is the one the table makes: a text added to the program and not
// to the template fails here.
TEST(CatalogueTemplate, IsTheOneTheTableMakes) {
    const std::string dir = scratchFolder("pot");
    // Errors are sent into the output, so a failing script shows its reason in the assertion
    // below.
    const ToolResult made = support::runCommand("bash '" + kSource + "/scripts/make-pot.sh' '" +
                                                dir + "/game.pot' 2>&1");
    ASSERT_EQ(made.exitCode, 0) << made.output;
    EXPECT_EQ(fileText(dir + "/game.pot"), fileText(kSource + "/data/lang/game.pot"))
        << "data/lang/game.pot is not what the table of texts makes: run scripts/make-pot.sh";
}

TEST(FontConversion, PackGlyphsLandAtTheirCodes) {
    const std::string dir = scratchFolder("pack_font");
    ToolResult r =
        runTool({"font", "--pack", kSource + "/assets/lang/font.txt", dir + "/font.dat"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string dat = fileText(dir + "/font.dat");
    std::vector<int> cells;
    // Only the digits 0 and 1 are gathered, so the separators and line ends of the file do not
    // matter.
    for (char c : dat)
        if (c == '0' || c == '1') cells.push_back(c - '0');
    // 128 glyphs, for codes 128 to 255, of 8 rows by 6 cells make 6144. The test stops here on
    // another size, since the iterators below would run past the end of a shorter list.
    ASSERT_EQ(cells.size(), 6144u);
    // ä (228): the diaeresis on row 1, the body of an a below; 128 and 160 stay blank.
    const size_t a = (228 - 128) * 48;
    EXPECT_EQ(std::vector<int>(cells.begin() + a, cells.begin() + a + 6),
              (std::vector<int>{0, 1, 0, 1, 0, 0}));
    EXPECT_EQ(std::vector<int>(cells.begin(), cells.begin() + 48), std::vector<int>(48, 0));
    // Code 160 is glyph 32 of the pack font, since 160 - 128 = 32.
    EXPECT_EQ(std::vector<int>(cells.begin() + 32 * 48, cells.begin() + 33 * 48),
              std::vector<int>(48, 0));

    // The glyph is well formed, eight rows of six dots, so its code is the one thing left to
    // refuse.
    writeFile(dir + "/low.txt",
              "code 65\n......\n......\n......\n......\n......\n......\n......\n......\n");
    r = runTool({"font", "--pack", dir + "/low.txt", dir + "/low.dat"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("code 65 is outside 128..255"), std::string::npos) << r.output;
}

// A pack for the small data folder: every text and enemy name translated to itself (so each fits),
// a German word in every script, and the pack font.
struct Pack {
    std::map<std::string, std::string> entries;  // English -> translation
    std::map<std::string, std::string> scripts;  // name -> text
    // The counted texts: (singular, plural) -> the forms, as many as the header's rule counts.
    std::map<std::pair<std::string, std::string>, std::vector<std::string>> counted;
    // Goes into the catalogue header as it stands. Its nplurals must equal the number of forms in
    // counted, two in a clean pack; one fault below changes just this text to make them disagree.
    std::string pluralForms = "nplurals=2; plural=(n != 1);";
};

// Puts a string in the quotes of a .po file, with a backslash before each quote and backslash: a"b
// becomes "a\"b". Other characters pass unchanged.
std::string quotedPo(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

Pack cleanPack(const DataFolder& data) {
    Pack pack;
    // A text that is in both this table and the spoken one becomes a single entry, because entries
    // is a map; msgfmt would refuse the same msgid twice.
    for (const TextEntry& e : kTexts) pack.entries[e.english] = e.english;
    for (const char* english : platform::kSaidEnglish) pack.entries[english] = english;
    for (const CountedEntry& e : kCountedTexts)
        pack.counted[{e.singular, e.plural}] = {e.singular, e.plural};
    // All the enemies share one name of 9 letters, well inside the 17 glyphs the battle line
    // holds.
    for (int r = 1; r <= 28; ++r) pack.entries["Fen Rat " + std::to_string(r)] = "Moorratte";
    // The list of scripts comes from the data folder itself, so a script added there gets its
    // translation here. The size check keeps size() - 4 from wrapping around on a short name.
    for (const auto& [name, bytes] : data.files)
        if (name.size() > 4 && name.substr(name.size() - 4) == ".npc")
            pack.scripts[name] =
                "1,\"Sei gegr\xC3\xBC\xC3\x9Ft.\",\"\",\"\",\"\",\"\",\"\",0,\"\",0,\"\",0\n";
    return pack;
}

// Writes the data folder with the pack as lang/xx, its catalogue compiled by msgfmt.
void writeWithPack(const DataFolder& data, const Pack& pack, const std::string& folder) {
    // The data must go first: write empties the folder, which also removes the pack left by the
    // fault before.
    data.write(folder);
    const std::string dir = folder + "/lang/xx";
    std::filesystem::create_directories(dir);
    // ASSERT_EQ needs a function that returns void. On failure it leaves this helper only, and the
    // calling test goes on to its own checks.
    ASSERT_EQ(
        runTool({"font", "--pack", kSource + "/assets/lang/font.txt", dir + "/font.dat"}).exitCode,
        0);
    // The entry with the empty msgid is the catalogue's header. The doubled backslashes put a
    // written \n into the .po text, where msgfmt reads it as a line end.
    std::string po =
        "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\"Plural-Forms: " +
        pack.pluralForms + "\\n\"\n\n";
    for (const auto& [english, translation] : pack.entries)
        po += "msgid " + quotedPo(english) + "\nmsgstr " + quotedPo(translation) + "\n\n";
    for (const auto& [english, forms] : pack.counted) {
        po += "msgid " + quotedPo(english.first) + "\nmsgid_plural " + quotedPo(english.second) +
              "\n";
        // Writes as many msgstr lines as there are forms, whatever the header counts, so that a
        // pack can disagree with its own rule.
        for (size_t k = 0; k < forms.size(); ++k)
            po += "msgstr[" + std::to_string(k) + "] " + quotedPo(forms[k]) + "\n";
        po += "\n";
    }
    writeFile(dir + "/game.po", po);
    // msgfmt runs without its --check option, since packs with lost placeholders or too few forms
    // have to compile for lint to find them.
    const ToolResult made =
        support::runCommand("msgfmt -o '" + dir + "/game.mo' '" + dir + "/game.po' 2>&1");
    ASSERT_EQ(made.exitCode, 0) << made.output;
    for (const auto& [name, text] : pack.scripts) writeFile(dir + "/" + name, text);
}

TEST(Lint, CleanPackHasNothingToSay) {
    const std::string dir = scratchFolder("lint_pack_clean");
    const DataFolder data;
    writeWithPack(data, cleanPack(data), dir + "/data");
    ToolResult r = runTool({"lint", dir + "/data"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // The whole output is compared, so a single warning fails the test as well.
    EXPECT_EQ(r.output, "0 errors, 0 warnings\n");
}

struct PackFault {
    const char* what;
    // A std::function rather than a plain pointer, because the help.npc case captures twoPages
    // from the test.
    std::function<void(Pack&)> apply;
    const char* expected;  // the one error line holds this
};

TEST(Lint, EachPackFaultIsNamedAloneAtItsPlace) {
    // The first page offers the answer "Mehr", which leads to page 2.
    const std::string twoPages =
        "1,\"Hilfe\",\"\",\"\",\"\",\"\",\"Mehr\",2,\"\",0,\"\",0\n"
        "2,\"Mehr\",\"\",\"\",\"\",\"\",\"\",0,\"\",0,\"\",0\n";
    const PackFault faults[] = {
        {"a line of 40 letters",
         [](Pack& p) {
             // 38 plain letters and two of two bytes each make 40 characters in 42 bytes, so the
             // expected message holds only if lint counts characters.
             p.scripts["npc07.npc"] = "1,\"" + std::string(38, 'u') +
                                      "\xC3\xBC\xC3\xBC\",\"\",\"\",\"\",\"\",\"\",0,"
                                      "\"\",0,\"\",0\n";
         },
         "lang/xx/npc07.npc:1: error: page 1 line 1 is 40 characters; 39 fit the window"},
        {"a letter the pack's font lacks",
         [](Pack& p) {
             // The literal is split after \xB8 because the d that follows is a hex digit and would
             // be read as part of the escape.
             p.scripts["sign3.npc"] =
                 "1,\"R\xC3\xB8"
                 "d\",\"\",\"\",\"\",\"\",\"\",0,\"\",0,\"\",0\n";
         },
         "lang/xx/sign3.npc: page 1: error: uses letters the pack's font does not draw: \xC3\xB8"},
        {"an answer the English has not", [&](Pack& p) { p.scripts["help.npc"] = twoPages; },
         "lang/xx/help.npc: error: has 2 pages; the English has 1"},
        {"a script that is no UTF-8",
         [](Pack& p) {
             // These are single-byte letters, and FC can never occur in UTF-8.
             p.scripts["npc11.npc"] = "1,\"gr\xFC\xDF\",\"\",\"\",\"\",\"\",\"\",0,\"\",0,\"\",0\n";
         },
         "lang/xx/npc11.npc: error: is no UTF-8"},
        {"a missing script", [](Pack& p) { p.scripts.erase("intro.npc"); },
         "lang/xx/intro.npc: error: is missing; the game shows the English intro.npc"},
        {"an entry without its translation", [](Pack& p) { p.entries.erase("Save Game"); },
         "lang/xx/game.mo: error: \"Save Game\" is not translated"},
        {"a word of the on-screen keyboard without its translation",
         [](Pack& p) { p.entries.erase("Keyboard closed"); },
         "lang/xx/game.mo: error: \"Keyboard closed\" is not translated"},
        {"a counted text without its translation",
         [](Pack& p) {
             // The singular and plural together are the key, while the expected message names the
             // plural.
             p.counted.erase({"%s step %s", "%s steps %s"});
         },
         "lang/xx/game.mo: error: \"%s steps %s\" is not translated"},
        {"a counted text with fewer forms than its rule counts",
         [](Pack& p) { p.pluralForms = "nplurals=3; plural=(n == 1 ? 0 : n == 2 ? 1 : 2);"; },
         "lang/xx/game.mo: error: \"%s steps %s\" has 2 forms; the pack's Plural-Forms counts "
         "with 3"},
        {"a counted form that loses a placeholder",
         [](Pack& p) {
             // Index 1 is the plural form; it keeps one of its two placeholders, and the singular
             // stays whole.
             p.counted[{"%s step %s", "%s steps %s"}][1] = "%s Schritte";
         },
         "lang/xx/game.mo: error: \"%s Schritte\" does not keep the placeholders of \"%s steps "
         "%s\""},
        {"a placeholder lost", [](Pack& p) { p.entries["You hit %s,%s dmg."] = "Du triffst %s."; },
         "lang/xx/game.mo: error: \"Du triffst %s.\" does not keep the placeholders of \"You hit "
         "%s,%s dmg.\""},
        {"a menu entry wider than its window",
         [](Pack& p) {
             // Twelve letters in 14 bytes, so the width must be counted in glyphs. The literal is
             // split because the c after each escape is a hex digit.
             p.entries["Inventory"] =
                 "Gep\xC3\xA4"
                 "ckst\xC3\xBC"
                 "cke";
         },
         "lang/xx/game.mo: error: \"Gep\xC3\xA4"
         "ckst\xC3\xBC"
         "cke\" takes 12 glyphs where it is drawn; 10 fit"},
        {"an enemy name too long for the battle's line",
         [](Pack& p) { p.entries["Fen Rat 5"] = "Riesige Moorratte vom Fenn"; },
         "takes 26 glyphs where it is drawn; 17 fit"},
        {"the solid block in a loading screen line",
         [](Pack& p) { p.entries["Done!"] = "S\xC3\x9BR!"; },
         "lang/xx/game.mo: error: \"S\xC3\x9BR!\" uses letters its font does not draw: \xC3\x9B"},
    };
    const std::string dir = scratchFolder("lint_pack_faults");
    const DataFolder data;
    for (const PackFault& f : faults) {
        SCOPED_TRACE(f.what);
        // Each case starts from a new clean pack, so no fault carries over to the next.
        Pack pack = cleanPack(data);
        f.apply(pack);
        writeWithPack(data, pack, dir + "/data");
        ToolResult r = runTool({"lint", dir + "/data"});
        EXPECT_EQ(r.exitCode, 1) << r.output;
        EXPECT_NE(r.output.find(f.expected), std::string::npos) << r.output;
        // With the check above, this shows that the named error is the only one. The line break
        // before the 1 makes the total start its own line; the number of warnings is left open.
        EXPECT_NE(r.output.find("\n1 error, "), std::string::npos) << r.output;
    }
}

}  // namespace
