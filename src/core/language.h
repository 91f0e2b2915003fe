// core/language.h - the language pack the game speaks: its catalogue of the program's texts, its
// translated scripts, and the letters of its text.
//
// A pack is the folder lang/CODE/ of the data folder: game.mo (the compiled catalogue), the scripts
// by the names the game opens, and font.dat (the glyphs of its letters). Without a pack the game is
// in English and every routine here hands back the English it is given.
//
// The game's text is one byte a letter: codes 32-126 as in ASCII, the letters of Latin-1 by their
// Latin-1 codes, and the two of French beyond it in the places Windows-1252 gives them
// (0x8C for the capital OE, 0x9C for the small). Packs, saves and the text log are UTF-8.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

// The catalogue: English message to its translation, both UTF-8 as in the .mo file.
using Catalogue = std::map<std::string, std::string>;

// Reads a compiled gettext catalogue (.mo, either byte order). False, with the reason in problem,
// when the bytes are no catalogue or point outside themselves; the header entry ("") is kept.
bool readCatalogue(const std::string& bytes, Catalogue& catalogue, std::string& problem);

// Makes the pack of code the game's language: "" or "en" is English (no pack). False, after one
// line on stderr, when the pack's folder or catalogue cannot be read; the game then stays English.
bool loadLanguage(const std::string& code);
void unloadLanguage();              // back to English (tests)
const std::string& languageCode();  // "" in English
bool languagePacked();              // a pack is loaded

// The translation of an English message (UTF-8 or the game's letters, ASCII in practice), in the
// game's letters; the English itself when no pack is loaded or the pack lacks the entry.
std::string translated(const std::string& english);

// How a language counts: the number of forms its counted texts take, and the rule (an expression
// over n in C's operators, as gettext writes it in a catalogue's header: "n != 1", "n > 1") that
// picks the form for a count.
struct PluralRule {
    int forms = 2;
    std::string expression = "n != 1";
};
// The rule of a catalogue's header entry ("Plural-Forms: nplurals=2; plural=(n > 1);"). A header
// without one, or with one that does not read as such a rule, gives English's: one thing, many things.
PluralRule pluralRuleOf(const std::string& header);
// The form of a count under a rule, from 0 to forms - 1 (0 where the rule gives a number outside).
int pluralForm(const PluralRule& rule, unsigned long n);
// A text that counts: the pack's form for n of the entry (singular, plural), in the game's letters;
// without a pack or that entry, the English singular for 1 and the plural for any other count.
std::string translatedPlural(const std::string& singular, const std::string& plural,
                             unsigned long n);

// The file the game opens for name: the pack's own copy when it has one, else name itself.
std::string packFile(const std::string& name);

// The game's letters from UTF-8, and back. A character the game has no code for becomes 0x81,
// which no font draws (a blank of a letter's width); bytes that are no UTF-8 are kept as they are,
// so a name saved in the game's letters reads back unchanged.
std::string lettersFromUtf8(const std::string& utf8);
std::string lettersToUtf8(const std::string& letters);
// True when every byte is ASCII, or the whole is well-formed UTF-8.
bool isUtf8(const std::string& bytes);

// A message with its placeholders filled: "%s" takes the next value, "%N$s" the N-th (1-based).
// Anything else stays as written.
std::string fillText(const std::string& format, const std::vector<std::string>& values);
// The placeholders of a message in the order they stand, each as the value number it takes.
std::vector<int> placeholdersOf(const std::string& format);
