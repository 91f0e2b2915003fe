// fuzz/fuzz_catalogue.cpp - the language pack's catalogue reader on any bytes, the plural rule of
// a header, and the game's letters against UTF-8 on what it read.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/language.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Catalogue catalogue;
    std::string problem;
    const bool read = readCatalogue(bytes, catalogue, problem);
    // A refusal says why and keeps nothing; what is read lies inside the bytes.
    if (!read && (problem.empty() || !catalogue.empty())) std::abort();
    for (const auto& [english, translation] : catalogue)
        if (english.size() > size || translation.size() > size) std::abort();

    // Letters from UTF-8 never grow, and the game's letters go to UTF-8 and back unchanged.
    const std::string letters = lettersFromUtf8(bytes);
    if (letters.size() > bytes.size()) std::abort();
    const std::string utf8 = lettersToUtf8(letters);
    if (!isUtf8(utf8)) std::abort();
    if (lettersFromUtf8(utf8) != letters) std::abort();
    // Any header gives a rule whose form for any count is one of its forms.
    const PluralRule rule = pluralRuleOf(bytes);
    if (rule.forms < 1) std::abort();
    for (unsigned long n : {0ul, 1ul, 7ul, 1234567ul, ~0ul}) {
        const int form = pluralForm(rule, n);
        if (form < 0 || form >= rule.forms) std::abort();
    }
    // Filling a translation with its own text as every value stays bounded.
    const std::string filled = fillText(bytes.substr(0, 256), {bytes.substr(0, 16), "1"});
    if (filled.size() > 256 + 16 * 256) std::abort();
    return 0;
}
