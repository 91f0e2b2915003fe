// character/status.h - the character sheet.
#pragma once

void showStatus();
