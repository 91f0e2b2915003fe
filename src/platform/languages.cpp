// platform/languages.cpp - the language codes a host's locale names ("de_DE.UTF-8" asks for German).
#include "platform/platform.h"

namespace platform {

std::vector<std::string> languagesFromLocale(const char* all, const char* messages,
                                             const char* lang) {
    // The first variable that is set decides, as the C library's own choice of messages does.
    const char* chosen = nullptr;
    for (const char* value : {all, messages, lang})
        if (value && *value) {
            chosen = value;
            break;
        }
    std::vector<std::string> codes;
    if (!chosen) return codes;
    // "de_DE.UTF-8@euro" asks for German; "C" and "POSIX" ask for no language at all.
    std::string code;
    for (const char* p = chosen; *p && *p != '_' && *p != '.' && *p != '@' && *p != '-'; ++p)
        code += char(*p >= 'A' && *p <= 'Z' ? *p - 'A' + 'a' : *p);
    if (code.size() >= 2 && code.size() <= 3 &&
        code.find_first_not_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos)
        codes.push_back(code);
    return codes;
}

}  // namespace platform
