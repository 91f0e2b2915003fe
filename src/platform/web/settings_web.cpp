// platform/web/settings_web.cpp - the settings file in a browser: there is none; the game starts with its defaults.
//
// A page gives its player no file to edit, and the desktop's [keys] name SDL's keys, which a
// browser does not have.
#include "platform/settings.h"

#include <cstdio>

namespace platform {

bool loadSettings(const std::string& path, Options&) {
    std::fprintf(stderr, "gloomfen: the browser version reads no settings file (%s)\n",
                 path.c_str());
    return false;
}

bool writeDefaultSettings(const std::string&) { return false; }

}  // namespace platform
