// script/script.cpp - the dialogue script interpreter: pages of text with up to three answers.
// Placeholder: replaced by the real routines of this file.
#include "script/script.h"
void runScript(const std::string&) {}
