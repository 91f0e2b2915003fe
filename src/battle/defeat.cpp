// battle/defeat.cpp - the screen that ends a lost game.
#include "battle/defeat.h"

#include "core/texts.h"
#include "screen/font.h"
#include "screen/screen.h"
#include "screen/window.h"
#include "sound/music.h"
#include "sound/sound.h"

void showDefeat() {
    // The song is stopped here and now, muted or not; the pump then keeps silence.
    if (currentSong >= 0 && currentSong <= 4) FMUSIC_StopSong(songHandles[currentSong]);
    requestedSong = -1;
    clearScreen();
    drawText(gameText(Text::defeatTitle), 4, 20, 50, 2);
    drawText(gameText(Text::defeatPressKey), 4, 20, 80, 1);
    waitKeyWithMusic();
}
