// script/script.h - the dialogue script interpreter: pages of text with up to three answers.
#pragma once

#include <string>

void runScript(const std::string& fileName);
