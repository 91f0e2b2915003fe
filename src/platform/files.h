// platform/files.h - opening data files by their bare name, forgiving of upper and lower case.
#pragma once

#include <cstdio>
#include <string>

// Opens name in the current folder: the exact name first, and when that fails the first entry
// whose name matches ignoring case (a data folder copied from a DOS disk is in upper case).
// Returns nullptr when neither exists. Never creates a file when mode is for reading.
std::FILE* openGameFile(const std::string& name, const char* mode);

// The name under which the file exists in the current folder ("" when absent), same rule.
std::string resolveGameFile(const std::string& name);
