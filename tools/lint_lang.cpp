// tools/lint_lang.cpp - lint of the language packs in lang/: their scripts, catalogue and letters.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/items.h"
#include "core/language.h"
#include "core/texts.h"
#include "lint.h"
#include "platform/files.h"
#include "platform/speech.h"
#include "screen/font.h"
#include "screen/textfont.h"
#include "script/pages.h"

namespace {

// The battle's enemy line, "3: NAME /99" from x 165 to the frame at 318, leaves 17 glyphs to a name.
constexpr size_t kEnemyNameRoom = 17;
// One item for each cell of a glyph 6 wide and 8 high, for every code from kFirstPackCode to
// kLastPackCode inclusive, hence the + 1: 128 codes make 128 * 48 = 6144 items.
constexpr int kPackFontItems = (kLastPackCode - kFirstPackCode + 1) * 8 * 6;
// The solid block of the text font, which its bar draws, is no letter of any pack.
constexpr unsigned char kTextFontBlock = 219;

// Each folder in lang/ counts as a pack and its name as the pack's code, whatever it holds. The
// path is relative to the working directory; when lang cannot be opened the list is empty and
// lintLanguages has no pack to look at.
std::vector<std::string> packCodes() {
    std::vector<std::string> codes;
    DIR* folder = opendir("lang");
    if (!folder) return codes;
    while (const dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        struct stat info {};
        // The dot test drops "." and ".." along with hidden folders. Entries come as bare names,
        // so stat needs the lang/ prefix.
        if (name[0] == '.' || stat(("lang/" + name).c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
            continue;
        codes.push_back(name);
    }
    closedir(folder);
    // readdir promises no order; sorting keeps the report in the same order from run to run.
    std::sort(codes.begin(), codes.end());
    return codes;
}

// A glyph whose eight rows are all zero counts as not drawn. The space is rightly blank, so it is
// answered before the rows are looked at.
bool textFontDraws(unsigned char code) {
    if (code == ' ') return true;
    if (code == kTextFontBlock) return false;
    const uint8_t* rows = textGlyph(code);
    for (int r = 0; r < 8; ++r)
        if (rows[r]) return true;
    return false;
}

// The characters of letters that the font it is drawn in cannot show, as UTF-8, each once.
std::string missingLetters(const std::string& letters, bool textFont) {
    std::string missing;
    // Codes already listed. The insert below runs only for undrawn codes, and its result lets a
    // letter into the message just the first time it turns up.
    std::set<unsigned char> told;
    for (const char ch : letters) {
        const auto code = static_cast<unsigned char>(ch);
        const bool drawn = textFont ? textFontDraws(code) : letterDrawn(code);
        if (!drawn && told.insert(code).second) missing += lettersToUtf8(std::string(1, ch));
    }
    return missing;
}

// The text with its placeholders taken out: what its own letters take.
std::string withoutPlaceholders(const std::string& text) {
    // A hundred empty arguments let the placeholders they cover vanish from the text. The room the
    // real values take is counted apart, by the fill that lintEntry adds.
    return fillText(text, std::vector<std::string>(100, ""));
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// Has to run before lintCatalogue and lintPackScript of the same pack: it leaves the pack's font
// loaded, and missingLetters asks that font whenever textFont is false. Without a font file the
// previous pack's font is unloaded, so that its letters are not counted for this pack.
void lintPackFont(const std::string& dir, LintReport& report) {
    const std::string file = dir + "/font.dat";
    ItemReader reader;
    if (!reader.open(file)) {
        report.error(file, "is missing; the pack's letters beyond ASCII cannot show");
        unloadPackFont();
        return;
    }
    int count = 0, bad = 0;
    while (!sourceEnded(reader)) {
        const int32_t v = reader.readNumberItem();
        ++count;
        // bad goes up only for a wrong value, so the first five are reported and later ones pass
        // in silence. Reading goes on regardless, as the count below needs the whole file.
        if (v != 0 && v != 1 && bad++ < 5)
            report.error(file, "item " + std::to_string(count) + " is " + std::to_string(v) +
                                   "; glyph cells are 0 or 1");
    }
    if (count != kPackFontItems)
        report.error(file, "holds " + std::to_string(count) +
                               " items; 128 glyphs of 8 rows of 6 are " +
                               std::to_string(kPackFontItems));
    // Reached even after errors above, so the letter checks that follow still have this pack's
    // file to work with.
    loadPackFont(file);
}

// One entry of the catalogue against its English: there, in UTF-8, placeholders kept, every letter
// drawn, and fitting its room.
void lintEntry(const std::string& file, const Catalogue& catalogue, const std::string& english,
               int room, int fill, bool textFont, LintReport& report) {
    const auto found = catalogue.find(english);
    // An entry that is there but empty is treated like one that is absent.
    if (found == catalogue.end() || found->second.empty()) {
        report.error(file, quoted(english) + " is not translated (the game shows the English)");
        return;
    }
    const std::string& translation = found->second;
    if (!isUtf8(translation)) {
        report.error(file, "the translation of " + quoted(english) + " is no UTF-8");
        return;
    }
    // Both lists are sorted, so a translation may put its placeholders in another order but must
    // use each as often as the English does: 1, 2 against 2, 1 passes, 1, 1 against 1 does not.
    std::vector<int> want = placeholdersOf(english), have = placeholdersOf(translation);
    std::sort(want.begin(), want.end());
    std::sort(have.begin(), have.end());
    if (want != have)
        report.error(file,
                     quoted(translation) + " does not keep the placeholders of " + quoted(english));
    if (room <= 0) return;  // only spoken
    // From here the text holds one byte a letter, so its size is the number of glyphs it takes;
    // the UTF-8 length would count letters beyond ASCII more than once.
    const std::string letters = lettersFromUtf8(withoutPlaceholders(translation));
    const std::string missing = missingLetters(letters, textFont);
    if (!missing.empty())
        report.error(file,
                     quoted(translation) + " uses letters its font does not draw: " + missing);
    // An enemy name of 18 letters with fill 0 gives a width of 18 against a room of 17 and is
    // reported; 17 letters just fit.
    const int width = int(letters.size()) + fill;
    if (width > room)
        report.error(file, quoted(translation) + " takes " + std::to_string(width) +
                               " glyphs where it is drawn; " + std::to_string(room) + " fit");
}

// Checks both ways: each text the program knows is looked up in the catalogue and its key put into
// known, then the catalogue's own keys are held against known. A file that cannot be read or
// parsed gives one error and ends the check, instead of one error for each text.
void lintCatalogue(const std::string& dir, LintReport& report) {
    const std::string file = dir + "/game.mo";
    std::string bytes, problem;
    Catalogue catalogue;
    if (!readGameFile(file, kTextFileLimit, bytes)) {
        report.error(file, "is missing; the pack shows the program's texts in English");
        return;
    }
    if (!readCatalogue(bytes, catalogue, problem)) {
        report.error(file, problem);
        return;
    }
    std::set<std::string> known;
    for (const TextEntry& entry : kTexts) {
        known.insert(entry.english);
        lintEntry(file, catalogue, entry.english, entry.room, entry.fill, entry.textFont, report);
    }
    // The platform's own words, only spoken.
    for (const char* english : platform::kSaidEnglish) {
        known.insert(english);
        lintEntry(file, catalogue, english, 0, 0, false, report);
    }
    // The counted texts: as many forms as the pack's rule counts with, each keeping the
    // placeholders, only spoken.
    const PluralRule rule = pluralRuleOf(catalogue[""]);
    for (const CountedEntry& entry : kCountedTexts) {
        // A counted text is filed under its singular, a zero byte and its plural. The zero is
        // added as a char, because a C string would end there.
        const std::string key = std::string(entry.singular) + '\0' + entry.plural;
        known.insert(key);
        const auto found = catalogue.find(key);
        if (found == catalogue.end()) {
            report.error(file,
                         quoted(entry.plural) + " is not translated (the game shows the English)");
            continue;
        }
        // Starting with one empty form makes n zero bytes give n + 1 forms: two zeros split the
        // translation into three.
        std::vector<std::string> forms{""};
        for (char c : found->second) {
            if (c == '\0')
                forms.emplace_back();
            else
                forms.back() += c;
        }
        if (int(forms.size()) != rule.forms)
            report.error(file, quoted(entry.plural) + " has " + std::to_string(forms.size()) +
                                   " forms; the pack's Plural-Forms counts with " +
                                   std::to_string(rule.forms));
        // A catalogue of a single entry lets lintEntry judge one form at a time against the
        // plural. Each round overwrites that entry, and an empty form is reported as not
        // translated.
        Catalogue one;
        for (const std::string& form : forms) {
            one[entry.plural] = form;
            lintEntry(file, one, entry.plural, 0, 0, false, report);
        }
    }
    // The enemy names of the roster, drawn in the battle's lines.
    ItemReader roster;
    if (roster.open("enemy.dat")) {
        while (!sourceEnded(roster)) {
            const std::string name = roster.readTextItem();
            // A roster record is six text items with the name first; the other five are read and
            // dropped so that the next read lands on a name again.
            for (int i = 0; i < 5; ++i) roster.readTextItem();
            // The insert fails for a name already met, so enemies sharing a name are checked once.
            if (name.empty() || !known.insert(name).second) continue;
            lintEntry(file, catalogue, name, int(kEnemyNameRoom), 0, false, report);
        }
    }
    // The entry under the empty key holds the catalogue's header, not a text, and is passed over.
    // A leftover entry is only a warning.
    for (const auto& [english, translation] : catalogue)
        if (!english.empty() && !known.count(english))
            report.warning(file, quoted(english) + " is none of the game's texts");
}

// A pack's script against the English one: the same pages, answers and targets, and its letters
// in the pack's font.
void lintPackScript(const std::string& dir, const std::string& name, LintReport& report) {
    const std::string file = dir + "/" + name;
    std::string bytes;
    if (!readGameFile(file, kTextFileLimit, bytes)) {
        report.error(file, "is missing; the game shows the English " + name);
        return;
    }
    if (!isUtf8(bytes)) {
        report.error(file, "is no UTF-8");
        return;
    }
    // From here on the script is in the game's one-byte letters, the form missingLetters goes
    // through byte by byte.
    const std::string text = lettersFromUtf8(bytes);
    lintScriptText(file, text, report);
    std::string englishText;
    readGameFile(name, kTextFileLimit, englishText);
    ItemReader mine, theirs;
    mine.openText(text);
    theirs.openText(englishText);
    const int32_t pages = countPages(mine), englishPages = countPages(theirs);
    // Pages are compared by their number, so with different counts the pairs would not match and
    // the comparison ends here.
    if (pages != englishPages) {
        report.error(file, "has " + std::to_string(pages) + " pages; the English has " +
                               std::to_string(englishPages));
        return;
    }
    // Counting has moved both readers on; opening the texts again puts them back at page 1, and
    // from there they advance together, one record each a round.
    mine.openText(text);
    theirs.openText(englishText);
    for (int32_t p = 1; p <= pages; ++p) {
        const ScriptPage page = readPageRecord(mine), english = readPageRecord(theirs);
        const std::string where = file + ": page " + std::to_string(p);
        for (int k = 0; k < kPageAnswers; ++k) {
            // The wording of an answer is free, but a slot must be filled or empty in both scripts
            // and lead to the same target.
            if (page.answers[k].empty() != english.answers[k].empty() ||
                page.targets[k] != english.targets[k])
                report.error(where, "answer " + std::to_string(k + 1) +
                                        " differs from the English in its place or its page");
        }
        // Lines and answers are joined first, so a missing letter is named once a page however
        // often the page uses it.
        std::string all;
        for (const std::string& line : page.lines) all += line;
        for (const std::string& answer : page.answers) all += answer;
        const std::string missing = missingLetters(all, false);
        if (!missing.empty())
            report.error(where, "uses letters the pack's font does not draw: " + missing);
    }
}

}  // namespace

// For each pack the font comes first, since the catalogue and script checks draw on it. The last
// unload keeps the final pack's font from staying loaded after the lint.
void lintLanguages(LintReport& report) {
    const std::vector<std::string> scripts = scriptNames();
    for (const std::string& code : packCodes()) {
        const std::string dir = "lang/" + code;
        lintPackFont(dir, report);
        lintCatalogue(dir, report);
        for (const std::string& name : scripts) lintPackScript(dir, name, report);
    }
    unloadPackFont();
}
