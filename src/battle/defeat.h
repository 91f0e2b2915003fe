// battle/defeat.h - the screen that ends a lost game.
#pragma once

void showDefeat();
