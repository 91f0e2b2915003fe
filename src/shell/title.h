// shell/title.h - the title screen with its menu, and the name entry of a new game.
#pragma once

#include <string>

// Returns only with a game running: a new one, or one loaded from the save. Quit ends the program.
void titleScreen();
// Asks for the warrior's name until one with more than blanks is typed; sets GameState.playerName.
void nameEntry();

// The name a typed line gives: its first text item ("" when there is none but blanks).
std::string nameFromLine(const std::string& line);
// Whether the name entry takes a typed character: the save file writes the name between double
// quotes with nothing escaped, so a double quote in it would break the saved game.
bool acceptNameChar(char ch);

// The two lines that credit the makers: above the title, and at the foot of it (also printed on
// the way out).
extern const char* const kPresenterLine;
extern const char* const kContactLine;
