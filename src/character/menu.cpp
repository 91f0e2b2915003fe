// character/menu.cpp - the game menu with its status panel, and the quit question.
#include "character/menu.h"

#include <algorithm>
#include <cmath>

#include "character/inventory.h"
#include "character/saveload.h"
#include "character/status.h"
#include "core/gamestate.h"
#include "core/texts.h"
#include "screen/font.h"
#include "screen/screen.h"
#include "screen/tilebank.h"
#include "screen/window.h"
#include "sound/music.h"
#include "world/view.h"

namespace {

constexpr int kEntryCount = 4;
const Text kEntries[kEntryCount] = {Text::menuInventory, Text::menuStatus, Text::menuSave,
                                    Text::menuQuit};
constexpr int kEntryY[kEntryCount] = {140, 150, 160, 170};

void drawEntries(int selection) {
    for (int i = 0; i < kEntryCount; ++i)
        drawEntry(gameText(kEntries[i]), i + 1 == selection ? 9 : 15, 250, kEntryY[i],
                  i + 1 == selection);
}

}  // namespace

int hitPointPercent(int hitPoints, int maxHitPoints) {
    if (maxHitPoints <= 0) return 0;
    // nearbyint rounds an exact half to the even neighbour under the default rounding mode. Only a
    // hand-made save reaches the limits; the bar has run off the screen long before them.
    const double p = std::nearbyint(static_cast<double>(hitPoints) / maxHitPoints * 100.0);
    return static_cast<int>(std::clamp(p, -double(kBarLimit), double(kBarLimit)));
}

void drawStatusPanel() {
    drawFrame(1, 130, 235, 185);
    drawText(gameText(Text::panelName, {GameState.playerName}), 175, 6, 145, 1);
    drawImage(8, 155, tileImage(imgGold), drawOpaque);
    drawText("= " + numText(GameState.gold), 15, 30, 164, 1);
    drawText(gameText(Text::panelHitPoints,
                      {numText(GameState.hitPoints), numText(GameState.maxHitPoints)}),
             15, 145, 140, 1);
    drawBox(120, 150, 220, 157, 172, false);
    // Without a maximum (only a hand-edited save holds one of 0 or less) the bar stays empty.
    if (GameState.maxHitPoints > 0) {
        int p = hitPointPercent(GameState.hitPoints, GameState.maxHitPoints);
        drawBox(121, 151, 121 + p - 2, 154, 77, true);
        drawBox(121, 154, 121 + p - 2, 156, 79, true);
    }
    if (GameState.poisoned == 1) drawText(gameText(Text::panelPoisoned), 4, 120, 164, 1);
}

bool confirmQuit() {
    drawFrame(100, 20, 250, 100);
    drawText(gameText(Text::quitQuestion), 14, 110, 40, 1);
    if (waitChoice({"YN", ChoiceMusic::none}) == 0) return true;
    refreshView();
    return false;
}

// Opening the menu afresh after a sub-screen is one more turn of the outer loop, so visiting the
// sub-screens any number of times never deepens the call stack, and one escape leaves the menu.
bool gameMenu() {
    for (;;) {
        drawStatusPanel();
        drawFrame(240, 130, 315, 185);
        // The music is pumped after every key the menu reads.
        const int chosen = runMenu({kEntryCount, drawEntries, nextTypedKey, true, musicTick}, 1);
        if (chosen == 0) {
            refreshView();
            return false;
        }
        switch (chosen) {
            case 1: showInventory(); break;
            case 2: showStatus(); break;
            case 3: saveGame(); break;
            default:
                if (confirmQuit()) return true;
                break;
        }
    }
}
