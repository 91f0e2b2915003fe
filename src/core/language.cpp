// core/language.cpp - the language pack the game speaks: its catalogue of the program's texts, its
// translated scripts, and the letters of its text.
#include "core/language.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/files.h"
#include "platform/speech.h"

namespace {

// The code of a character the game cannot show: inside no font's table.
constexpr unsigned char kNoLetter = 0x81;

// The letters beyond Latin-1 that French needs, by their Unicode numbers and their game codes.
struct ExtraLetter {
    uint32_t unicode;
    unsigned char code;
};
// Used in both directions by the two letter converters. The codes lie in 0x80-0x9F, where Latin-1
// has control characters, so no Latin-1 letter is lost to them.
constexpr ExtraLetter kExtraLetters[] = {{0x152, 0x8C}, {0x153, 0x9C}};

// An empty gCode means English. The code, catalogue and rule are set together by loadLanguage()
// and cleared together by unloadLanguage(); the lookups test gCode first.
std::string gCode;
Catalogue gCatalogue;
PluralRule gRule;

// Built with shifts, so the machine's own byte order does not matter. The bytes 01 00 00 00 give 1
// unswapped and 0x01000000 swapped. The caller must make sure that four bytes exist at this place.
uint32_t word32(const std::string& bytes, size_t at, bool swapped) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        const uint32_t b = static_cast<unsigned char>(bytes[at + size_t(i)]);
        v |= swapped ? b << (8 * (3 - i)) : b << (8 * i);
    }
    return v;
}

// Writes at most three bytes, enough for numbers up to 0xFFFF; its caller passes Latin-1 numbers
// and the two extra letters. 0xE9 becomes C3 A9.
void appendUtf8(std::string& out, uint32_t unicode) {
    if (unicode < 0x80) {
        out += char(unicode);
    } else if (unicode < 0x800) {
        out += char(0xC0 | (unicode >> 6));
        out += char(0x80 | (unicode & 0x3F));
    } else {
        out += char(0xE0 | (unicode >> 12));
        out += char(0x80 | ((unicode >> 6) & 0x3F));
        out += char(0x80 | (unicode & 0x3F));
    }
}

// The length of the well-formed UTF-8 sequence at i (0 when there is none) and its number.
size_t utf8Sequence(const std::string& s, size_t i, uint32_t& unicode) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    size_t length = 0;
    // 0xC0 and 0xC1 could only begin overlong forms, and leads above 0xF4 lie past Unicode, so
    // they are refused here. A plain ASCII byte gives 0 too, which is why callers deal with bytes
    // below 0x80 themselves.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        unicode = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        unicode = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        unicode = lead & 0x07;
    } else {
        return 0;
    }
    // Tested before the following bytes are read, so a sequence cut off by the end of the string
    // gives 0 and reads nothing beyond it.
    if (i + length > s.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        unicode = (unicode << 6) | (byte(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and numbers past Unicode are no UTF-8.
    if ((length == 3 && unicode < 0x800) || (length == 4 && unicode < 0x10000) ||
        (unicode >= 0xD800 && unicode <= 0xDFFF) || unicode > 0x10FFFF)
        return 0;
    return length;
}

// The plural expression read and worked out at once for one n, by C's operators and their order.
// A rule nested deeper than any language needs, an unknown sign or a division by zero is no rule.
class PluralReading {
public:
    // Keeps a reference to the text, which must outlive the object. The position, depth and ok_
    // are not reset, so one object serves one reading.
    PluralReading(const std::string& text, unsigned long n) : text_(text), n_(n) {}
    // The whole text must be used up: "n != 1 x" fails although its beginning is a good
    // expression.
    bool read(unsigned long& value) {
        value = choice();
        skipBlanks();
        return ok_ && at_ == text_.size();
    }

private:
    // The nesting comes from the pack's file, so this limit bounds the recursion and with it the
    // stack. Parentheses and conditionals count through choice(), and single() counts each "!".
    static constexpr int kDeepest = 32;

    void skipBlanks() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t')) ++at_;
    }
    // Moves past the sign only when it matches; blanks before it are skipped either way, which is
    // harmless to the next try.
    bool take(const char* sign) {
        skipBlanks();
        const size_t length = std::strlen(sign);
        if (text_.compare(at_, length, sign) != 0) return false;
        // "<" is not the start of "<=", nor "!" of "!=", nor "=" a sign of its own.
        if (length == 1 && at_ + 1 < text_.size() && text_[at_ + 1] == '=' &&
            (sign[0] == '<' || sign[0] == '>' || sign[0] == '!'))
            return false;
        if (length == 1 && (sign[0] == '&' || sign[0] == '|')) return false;
        at_ += length;
        return true;
    }
    // The lowest level of the grammar; each level below calls the one that binds tighter. Both
    // branches are read whichever is chosen, since the text must be consumed, so a division by
    // zero in the branch not chosen also spoils the rule. Recursion on the right groups "a ? b : c
    // ? d : e" as C does.
    unsigned long choice() {
        if (++depth_ > kDeepest) ok_ = false;
        if (!ok_) return 0;
        const unsigned long test = either();
        unsigned long value = test;
        if (take("?")) {
            const unsigned long yes = choice();
            if (!take(":")) ok_ = false;
            const unsigned long no = choice();
            value = test ? yes : no;
        }
        --depth_;
        return value;
    }
    // The joining operator is the single |, not ||, on purpose: a short circuit would skip the
    // call on the right and leave its text unread. The comparisons with 0 keep the result at 0 or
    // 1.
    unsigned long either() {
        unsigned long v = both();
        while (ok_ && take("||")) v = (both() != 0) | (v != 0);
        return v;
    }
    // Joined with a single & for the same reason: the right side must be read even when the left
    // is 0.
    unsigned long both() {
        unsigned long v = equality();
        while (ok_ && take("&&")) v = (equality() != 0) & (v != 0);
        return v;
    }
    unsigned long equality() {
        unsigned long v = order();
        while (ok_) {
            if (take("=="))
                v = v == order();
            else if (take("!="))
                v = v != order();
            else
                break;
        }
        return v;
    }
    unsigned long order() {
        unsigned long v = sum();
        while (ok_) {
            if (take("<="))
                v = v <= sum();
            else if (take(">="))
                v = v >= sum();
            else if (take("<"))
                v = v < sum();
            else if (take(">"))
                v = v > sum();
            else
                break;
        }
        return v;
    }
    // The loop groups from the left, so 5 - 2 - 1 is 2. The arithmetic is unsigned as in C: with n
    // at 0, n - 1 wraps to the largest value.
    unsigned long sum() {
        unsigned long v = product();
        while (ok_) {
            if (take("+"))
                v += product();
            else if (take("-"))
                v -= product();
            else
                break;
        }
        return v;
    }
    unsigned long product() {
        unsigned long v = single();
        while (ok_) {
            // Each sign is tried only if the one before was not taken; otherwise a single pass
            // could swallow two operators.
            const bool times = take("*"), divide = !times && take("/"),
                       remainder = !times && !divide && take("%");
            if (!times && !divide && !remainder) break;
            const unsigned long w = single();
            // Stops before the division below, which is undefined for a zero divisor.
            if ((divide || remainder) && w == 0) {
                ok_ = false;
                return 0;
            }
            v = times ? v * w : divide ? v / w : v % w;
        }
        return v;
    }
    unsigned long single() {
        if (!ok_) return 0;
        if (take("!")) {
            // "!" calls single() again without passing through choice(), so a long run of them
            // needs its own count.
            if (++depth_ > kDeepest) ok_ = false;
            const unsigned long v = !single();
            --depth_;
            return v;
        }
        if (take("(")) {
            const unsigned long v = choice();
            if (!take(")")) ok_ = false;
            return v;
        }
        skipBlanks();
        if (at_ < text_.size() && text_[at_] == 'n') {
            ++at_;
            return n_;
        }
        if (at_ >= text_.size() || text_[at_] < '0' || text_[at_] > '9') {
            ok_ = false;
            return 0;
        }
        unsigned long v = 0;
        // Reading stops once the value reaches a million, so the largest number is 9999999 and
        // nothing overflows. A digit left over fits no operator, and the rule then fails.
        while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9' && v < 1000000)
            v = v * 10 + unsigned(text_[at_++] - '0');
        return v;
    }

    const std::string& text_;
    unsigned long n_;
    size_t at_ = 0;
    int depth_ = 0;
    bool ok_ = true;
};

bool pluralValue(const std::string& expression, unsigned long n, unsigned long& value) {
    return PluralReading(expression, n).read(value);
}

}  // namespace

// The catalogue is filled only when true is returned; each failure leaves it empty with the reason
// in problem. The sizes are checked from the outside in: header, tables, then each string.
bool readCatalogue(const std::string& bytes, Catalogue& catalogue, std::string& problem) {
    catalogue.clear();
    constexpr size_t kHeader = 20;
    if (bytes.size() < kHeader) {
        problem = "too short for a catalogue";
        return false;
    }
    // The mark is read as little-endian first. The second value is the same four bytes in reverse,
    // which means that every later word must be read swapped.
    const uint32_t magic = word32(bytes, 0, false);
    bool swapped = false;
    if (magic == 0x950412deu) {
        swapped = false;
    } else if (magic == 0xde120495u) {
        swapped = true;
    } else {
        problem = "not a compiled catalogue (.mo)";
        return false;
    }
    // The upper 16 bits are the major revision; 0 and 1 are accepted whatever the minor one.
    if ((word32(bytes, 4, swapped) >> 16) > 1) {
        problem = "a catalogue revision this game does not know";
        return false;
    }
    // Held in 64 bits so that the bounds test cannot wrap: a count of 0x20000000 times 8 would be
    // 0 in 32 bits and would pass.
    const uint64_t count = word32(bytes, 8, swapped);
    const uint64_t originals = word32(bytes, 12, swapped);
    const uint64_t translations = word32(bytes, 16, swapped);
    const uint64_t size = bytes.size();
    if (originals + count * 8 > size || translations + count * 8 > size) {
        problem = "its tables reach past the end of the file";
        return false;
    }
    // A table entry is a length followed by an offset. In a file of 100 bytes, offset 90 with
    // length 9 just fits, its NUL being byte 99. The bounds are tested first, so that byte is read
    // only when it exists.
    const auto stringAt = [&](uint64_t table, uint64_t n, std::string& out) {
        const uint64_t length = word32(bytes, size_t(table + n * 8), swapped);
        const uint64_t offset = word32(bytes, size_t(table + n * 8 + 4), swapped);
        // Every string ends with a NUL that its length leaves out.
        if (offset + length + 1 > size || bytes[size_t(offset + length)] != '\0') return false;
        out.assign(bytes, size_t(offset), size_t(length));
        return true;
    };
    for (uint64_t n = 0; n < count; ++n) {
        std::string original, translation;
        if (!stringAt(originals, n, original) || !stringAt(translations, n, translation)) {
            catalogue.clear();
            problem = "entry " + std::to_string(n + 1) + " reaches past the end of the file";
            return false;
        }
        // Strings are copied by length, so a plural entry keeps its inner NULs in key and value,
        // as translatedPlural() expects. A repeated original keeps the last translation.
        catalogue[original] = translation;
    }
    return true;
}

bool loadLanguage(const std::string& code) {
    // Dropping the old pack first means that any failure below leaves the game in English, not in
    // the language before. The new pack is built in local variables and reaches the globals only
    // after every check.
    unloadLanguage();
    if (code.empty() || code == "en") return true;
    // A code names a folder: nothing that could lead elsewhere.
    const bool plain = code.size() <= 16 && code.find_first_not_of(
                                                "abcdefghijklmnopqrstuvwxyz_-"
                                                "ABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string::npos;
    struct stat info {};
    if (!plain || stat(("lang/" + code).c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        std::fprintf(stderr,
                     "gloomfen: no language pack '%s' in lang/; the game stays in English\n",
                     plain ? code.c_str() : "?");
        return false;
    }
    std::string bytes, problem;
    Catalogue catalogue;
    const std::string file = "lang/" + code + "/game.mo";
    if (!readGameFile(file, kTextFileLimit, bytes)) {
        std::fprintf(stderr, "gloomfen: %s cannot be read; the game stays in English\n",
                     file.c_str());
        return false;
    }
    if (!readCatalogue(bytes, catalogue, problem)) {
        std::fprintf(stderr, "gloomfen: %s: %s; the game stays in English\n", file.c_str(),
                     problem.c_str());
        return false;
    }
    gCode = code;
    // The header must be read before the next line moves the catalogue away.
    gRule = pluralRuleOf(catalogue[""]);
    gCatalogue = std::move(catalogue);
    // The platform's own words (the on-screen keyboard's, the voice's readings) in the pack's too.
    platform::setTranslator(
        [](const std::string& english) { return lettersToUtf8(translated(english)); });
    return true;
}

// Safe to call with no pack loaded; loadLanguage() does so on every call. The platform's
// translator goes as well, so it no longer looks up a cleared catalogue.
void unloadLanguage() {
    gCode.clear();
    gCatalogue.clear();
    gRule = PluralRule{};
    platform::setTranslator(nullptr);
}

const std::string& languageCode() { return gCode; }

bool languagePacked() { return !gCode.empty(); }

// The catalogue is keyed in UTF-8 while the game's text has one byte per letter, so the key is
// converted on the way in and the result on the way out. A missing or empty translation gives the
// English back.
std::string translated(const std::string& english) {
    if (gCode.empty() || english.empty()) return english;
    const auto found = gCatalogue.find(lettersToUtf8(english));
    if (found == gCatalogue.end() || found->second.empty()) return english;
    return lettersFromUtf8(found->second);
}

// Anything absent or unusable gives the default rule as a whole, never a mix of it and the pack's.
// "nplurals=2; plural=(n != 1);" gives 2 forms and the expression "(n != 1)".
PluralRule pluralRuleOf(const std::string& header) {
    const PluralRule english;
    const size_t line = header.find("Plural-Forms:");
    if (line == std::string::npos) return english;
    const size_t end = header.find('\n', line);
    const std::string field = header.substr(line, end == std::string::npos ? end : end - line);
    // When "nplurals=" is not found, forms + 1 wraps to 0 and the second search is still valid;
    // the next line then refuses the field.
    const size_t forms = field.find("nplurals="), plural = field.find("plural=", forms + 1);
    if (forms == std::string::npos || plural == std::string::npos) return english;
    PluralRule rule;
    rule.forms = std::atoi(field.c_str() + forms + 9);
    rule.expression = field.substr(plural + 7);
    while (!rule.expression.empty() &&
           (rule.expression.back() == ';' || rule.expression.back() == ' ' ||
            rule.expression.back() == '\r'))
        rule.expression.pop_back();
    // Every count up to a hundred, and a few far beyond, give one of the forms.
    constexpr int kMostForms = 6;
    if (rule.forms < 1 || rule.forms > kMostForms) return english;
    // With 2 forms and the expression "n", the counts 0 and 1 pass but 2 gives form 2, so the rule
    // is refused.
    for (unsigned long n : {0ul, 1ul, 2ul, 5ul, 11ul, 21ul, 100ul, 101ul, 1000000ul}) {
        unsigned long value = 0;
        if (!pluralValue(rule.expression, n, value) || value >= unsigned(rule.forms))
            return english;
    }
    return rule;
}

// The samples tried at loading cannot cover every count, so the result is checked again here; a
// bad one falls back to form 0.
int pluralForm(const PluralRule& rule, unsigned long n) {
    unsigned long value = 0;
    if (!pluralValue(rule.expression, n, value) || value >= unsigned(rule.forms)) return 0;
    return int(value);
}

std::string translatedPlural(const std::string& singular, const std::string& plural,
                             unsigned long n) {
    const std::string english = n == 1 ? singular : plural;
    if (gCode.empty()) return english;
    // The key is the singular, a NUL and the plural, so both English texts must match the pack's
    // entry exactly.
    const auto found = gCatalogue.find(lettersToUtf8(singular) + '\0' + lettersToUtf8(plural));
    if (found == gCatalogue.end()) return english;
    // The forms stand one after the other, each ended by a NUL but the last.
    const std::string& forms = found->second;
    // Each step moves start past one NUL. For form 2 of three one-letter forms, start goes 0, 2,
    // 4.
    int form = pluralForm(gRule, n);
    size_t start = 0;
    while (form-- > 0 && start != std::string::npos) {
        start = forms.find('\0', start);
        if (start != std::string::npos) ++start;
    }
    // The entry has fewer forms than the rule asked for, so the English is used.
    if (start == std::string::npos) return english;
    const std::string text = forms.substr(start, forms.find('\0', start) - start);
    return text.empty() ? english : lettersFromUtf8(text);
}

// Only bare names are looked for in the pack; a name with a slash is returned unchanged. lstat
// looks at the entry itself, so a link counts as present without being followed.
std::string packFile(const std::string& name) {
    if (gCode.empty() || name.find('/') != std::string::npos) return name;
    const std::string inPack = "lang/" + gCode + "/" + name;
    struct stat info {};
    return lstat(inPack.c_str(), &info) == 0 ? inPack : name;
}

// C3 A9 becomes 0xE9, C5 93 becomes 0x9C, and a letter outside both sets becomes kNoLetter. A byte
// that begins no well-formed sequence is copied as it is, so ASCII and stray single-byte letters
// pass through.
std::string lettersFromUtf8(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        uint32_t unicode = 0;
        const size_t length = lead < 0x80 ? 0 : utf8Sequence(utf8, i, unicode);
        if (length == 0) {
            out += utf8[i++];
            continue;
        }
        i += length;
        // Latin-1 by its own number (its controls too, so any byte of a name goes there and back).
        unsigned char code = kNoLetter;
        if (unicode <= 0xFF) code = static_cast<unsigned char>(unicode);
        for (const ExtraLetter& extra : kExtraLetters)
            if (extra.unicode == unicode) code = extra.code;
        out += char(code);
    }
    return out;
}

std::string lettersToUtf8(const std::string& letters) {
    std::string out;
    out.reserve(letters.size());
    for (char ch : letters) {
        const auto code = static_cast<unsigned char>(ch);
        uint32_t unicode = code;
        // Code 0x9C starts out as the number 0x9C and is replaced by 0x153 here; without this step
        // the letter would leave as a control character.
        for (const ExtraLetter& extra : kExtraLetters)
            if (extra.code == code) unicode = extra.unicode;
        // The codes 0x80-0x9F that are no letter stand for the Latin-1 controls of their numbers.
        appendUtf8(out, unicode);
    }
    return out;
}

// Empty and pure ASCII strings count as UTF-8. A lone 0xE9 at the end, as in a Latin-1 word, does
// not, because its sequence is incomplete.
bool isUtf8(const std::string& bytes) {
    for (size_t i = 0; i < bytes.size();) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        uint32_t unicode = 0;
        const size_t length = utf8Sequence(bytes, i, unicode);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

// "%s" takes the next value in turn, while "%2$s" takes the second and does not move that turn, so
// a translation can reorder them: "%2$s of %1$s" with A and B gives "B of A". Inserted values are
// not scanned for placeholders.
std::string fillText(const std::string& format, const std::vector<std::string>& values) {
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%' || i + 1 >= format.size()) {
            out += format[i];
            continue;
        }
        if (format[i + 1] == 's') {
            // A placeholder with no value left vanishes from the output, and the turn still
            // advances.
            if (next < values.size()) out += values[next];
            ++next;
            ++i;
            continue;
        }
        size_t k = i + 1;
        size_t n = 0;
        while (k < format.size() && format[k] >= '0' && format[k] <= '9' && n < 100)
            n = n * 10 + size_t(format[k++] - '0');
        if (n > 0 && k + 1 < format.size() && format[k] == '$' && format[k + 1] == 's') {
            if (n <= values.size()) out += values[n - 1];
            i = k + 1;
            continue;
        }
        // A percent sign that begins no placeholder is ordinary text: "5% off" is unchanged, and
        // "%%" stays two signs.
        out += format[i];
    }
    return out;
}

// Gives the value numbers, counted from 1, in the order they appear: "%s and %s" gives 1, 2 and
// "%2$s %1$s" gives 2, 1. It must recognise the same forms as fillText(), so change the two
// together.
std::vector<int> placeholdersOf(const std::string& format) {
    std::vector<int> found;
    int next = 0;
    for (size_t i = 0; i + 1 < format.size(); ++i) {
        if (format[i] != '%') continue;
        if (format[i + 1] == 's') {
            found.push_back(++next);
            ++i;
            continue;
        }
        size_t k = i + 1;
        int n = 0;
        while (k < format.size() && format[k] >= '0' && format[k] <= '9' && n < 100)
            n = n * 10 + (format[k++] - '0');
        if (n > 0 && k + 1 < format.size() && format[k] == '$' && format[k + 1] == 's') {
            found.push_back(n);
            i = k + 1;
        }
    }
    return found;
}
