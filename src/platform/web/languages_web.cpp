// platform/web/languages_web.cpp - the languages a browser asks for: the page's navigator.languages.
#include <emscripten.h>

#include <cstdlib>

#include "platform/platform.h"

// The page's languages as one text, separated by commas ("de-DE,de,en-US"); the caller frees it.
EM_JS(char*, pageLanguages, (), {
    return stringToNewUTF8((navigator.languages && navigator.languages.length
                                ? navigator.languages
                                : [navigator.language || ""])
                               .join(","));
});

namespace platform {

std::vector<std::string> hostLanguages() {
    std::vector<std::string> codes;
    char* text = pageLanguages();
    std::string all = text ? text : "";
    std::free(text);
    size_t start = 0;
    while (start <= all.size()) {
        size_t end = all.find(',', start);
        if (end == std::string::npos) end = all.size();
        const std::string tag = all.substr(start, end - start);
        for (const std::string& code : languagesFromLocale(tag.c_str(), nullptr, nullptr))
            codes.push_back(code);
        start = end + 1;
    }
    return codes;
}

}  // namespace platform
