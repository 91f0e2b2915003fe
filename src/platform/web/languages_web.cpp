// platform/web/languages_web.cpp - the languages a browser asks for: the page's navigator.languages.
#include <emscripten.h>

#include "platform/platform.h"

// The page's languages as one text, separated by commas ("de-DE,de,en-US"), into out (size bytes,
// cut short there and always ended).
EM_JS(void, pageLanguages, (char* out, int size), {
    stringToUTF8((navigator.languages && navigator.languages.length ? navigator.languages
                                                                    : [navigator.language || ""])
                     .join(","),
                 out, size);
});

namespace platform {

std::vector<std::string> hostLanguages() {
    std::vector<std::string> codes;
    char text[512] = "";
    pageLanguages(text, int(sizeof text));
    const std::string all = text;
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
