// core/language.cpp - the language pack the game speaks: its catalogue of the program's texts, its
// translated scripts, and the letters of its text.
#include "core/language.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>

#include "platform/files.h"

namespace {

// The code of a character the game cannot show: inside no font's table.
constexpr unsigned char kNoLetter = 0x81;

// The letters beyond Latin-1 that French needs, by their Unicode numbers and their game codes.
struct ExtraLetter {
    uint32_t unicode;
    unsigned char code;
};
constexpr ExtraLetter kExtraLetters[] = {{0x152, 0x8C}, {0x153, 0x9C}};

std::string gCode;
Catalogue gCatalogue;

uint32_t word32(const std::string& bytes, size_t at, bool swapped) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        const uint32_t b = static_cast<unsigned char>(bytes[at + size_t(i)]);
        v |= swapped ? b << (8 * (3 - i)) : b << (8 * i);
    }
    return v;
}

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

}  // namespace

bool readCatalogue(const std::string& bytes, Catalogue& catalogue, std::string& problem) {
    catalogue.clear();
    constexpr size_t kHeader = 20;
    if (bytes.size() < kHeader) {
        problem = "too short for a catalogue";
        return false;
    }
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
    if ((word32(bytes, 4, swapped) >> 16) > 1) {
        problem = "a catalogue revision this game does not know";
        return false;
    }
    const uint64_t count = word32(bytes, 8, swapped);
    const uint64_t originals = word32(bytes, 12, swapped);
    const uint64_t translations = word32(bytes, 16, swapped);
    const uint64_t size = bytes.size();
    if (originals + count * 8 > size || translations + count * 8 > size) {
        problem = "its tables reach past the end of the file";
        return false;
    }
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
        catalogue[original] = translation;
    }
    return true;
}

bool loadLanguage(const std::string& code) {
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
    gCatalogue = std::move(catalogue);
    return true;
}

void unloadLanguage() {
    gCode.clear();
    gCatalogue.clear();
}

const std::string& languageCode() { return gCode; }

bool languagePacked() { return !gCode.empty(); }

std::string translated(const std::string& english) {
    if (gCode.empty() || english.empty()) return english;
    const auto found = gCatalogue.find(lettersToUtf8(english));
    if (found == gCatalogue.end() || found->second.empty()) return english;
    return lettersFromUtf8(found->second);
}

std::string packFile(const std::string& name) {
    if (gCode.empty() || name.find('/') != std::string::npos) return name;
    const std::string inPack = "lang/" + gCode + "/" + name;
    struct stat info {};
    return lstat(inPack.c_str(), &info) == 0 ? inPack : name;
}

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
        for (const ExtraLetter& extra : kExtraLetters)
            if (extra.code == code) unicode = extra.unicode;
        // The codes 0x80-0x9F that are no letter stand for the Latin-1 controls of their numbers.
        appendUtf8(out, unicode);
    }
    return out;
}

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

std::string fillText(const std::string& format, const std::vector<std::string>& values) {
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%' || i + 1 >= format.size()) {
            out += format[i];
            continue;
        }
        if (format[i + 1] == 's') {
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
        out += format[i];
    }
    return out;
}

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
