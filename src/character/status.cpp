// character/status.cpp - the character sheet.
// Placeholder: replaced by the real routines of this file.
#include "character/status.h"
void showStatus() {}
