// platform/files.cpp - opening data files by their bare name, forgiving of upper and lower case.
#include "platform/files.h"

#include <dirent.h>
#include <strings.h>

std::string resolveGameFile(const std::string& name) {
    if (std::FILE* f = std::fopen(name.c_str(), "rb")) {
        std::fclose(f);
        return name;
    }
    // Only bare names are looked up case-insensitively: the game opens nothing else.
    if (name.empty() || name.find('/') != std::string::npos) return "";
    std::string found;
    if (DIR* dir = opendir(".")) {
        while (dirent* entry = readdir(dir)) {
            if (strcasecmp(entry->d_name, name.c_str()) == 0) {
                found = entry->d_name;
                break;
            }
        }
        closedir(dir);
    }
    return found;
}

std::FILE* openGameFile(const std::string& name, const char* mode) {
    if (mode[0] != 'r') return std::fopen(name.c_str(), mode);
    std::string path = resolveGameFile(name);
    if (path.empty()) return nullptr;
    return std::fopen(path.c_str(), mode);
}
