// screen/window.cpp - the game's window frame and the waits for a typed key.
#include "screen/window.h"

#include <cstring>

#include "screen/screen.h"
#include "screen/textchannel.h"
#include "sound/music.h"

// The rings take one pixel each and the black fill starts four pixels in, so a frame from 0,0 to
// 99,49 leaves 4,4 to 95,45 for content.
void drawFrame(int x1, int y1, int x2, int y2) {
    // A bevel of three rings, light, dark, light, around a black panel.
    drawBox(x1, y1, x2, y2, 200, false);
    drawBox(x1 + 1, y1 + 1, x2 - 1, y2 - 1, 140, false);
    drawBox(x1 + 2, y1 + 2, x2 - 2, y2 - 2, 200, false);
    drawBox(x1 + 3, y1 + 3, x2 - 3, y2 - 3, 0, false);
    drawBox(x1 + 4, y1 + 4, x2 - 4, y2 - 4, 0, true);
    // Must come before the window's texts are drawn, since only later texts are grouped with it.
    noteWindow(x1, y1, x2, y2);
}

std::string waitKeyWithMusic(KeySource source) {
    std::string key;
    do {
        musicTick();
        key = source();
    } while (key.empty());
    return key;
}

// With count 4, Down on 4 gives 1 and Up on 1 gives 4.
int menuSelectionAfter(int count, int selection, const std::string& key) {
    if (key == kKeyDown) return selection == count ? 1 : selection + 1;
    if (key == kKeyUp) return selection == 1 ? count : selection - 1;
    return selection;
}

int runMenu(const Menu& menu, int selection) {
    for (;;) {
        menu.draw(selection);
        const std::string key = waitKeySilently(menu.source);
        // Tested before the selection moves, so leaving by Escape skips afterKey.
        if (menu.escapeLeaves && key == "\x1b") return 0;
        selection = menuSelectionAfter(menu.count, selection, key);
        if (menu.afterKey) menu.afterKey();
        // Enter does not move the selection, and afterKey has already run for it.
        if (key == "\r") return selection;
    }
}

std::string waitKeySilently(KeySource source) {
    std::string key;
    while ((key = source()).empty()) {
    }
    return key;
}

int choiceForKey(const char* keys, const std::string& key) {
    // An idle poll's empty string also ends here, so waitChoice counts it as a miss.
    if (key.size() != 1) return -1;
    // A yes-or-no question takes the confirm and back keys too, so the pad answers it directly.
    if (!std::strcmp(keys, "YN") && (key == "\r" || key == "\x1b")) return key == "\r" ? 0 : 1;
    char typed = key[0];
    if (typed >= 'a' && typed <= 'z') typed = char(typed - 'a' + 'A');
    const char* found = std::strchr(keys, typed);
    // strchr also matches the closing null, so a typed null character is ruled out separately.
    // With keys "YN", n becomes N and gives 1.
    return typed != '\0' && found ? int(found - keys) : -1;
}

int waitChoice(const Choice& choice) {
    for (;;) {
        if (choice.music == ChoiceMusic::beforePoll) musicTick();
        const int chosen = choiceForKey(choice.keys, choice.source());
        if (chosen >= 0 && (!choice.accepts || choice.accepts(chosen))) return chosen;
        if (choice.music == ChoiceMusic::afterMiss) musicTick();
    }
}
