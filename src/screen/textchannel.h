// screen/textchannel.h - the words on the screen: every text the game draws, kept while it shows, and
// handed to the listeners (speech, the text log) in reading order when the game next waits for a key.
//
// The channel only reads: no pixel of any screen changes for it. A text stays "on the screen" while
// every pixel it set still shows its colour, so whatever covers it (a window, the map, another text)
// takes it away without the drawing routines having to say so.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

// What the channel hands over: lines to say in order, as one message under its number. A voice
// queues it behind what it is still saying. interrupt: the player moved on (a highlight moved, a
// key asked for words), so a speaking voice stops everything first; gone: messages of which nothing
// is left on the screen, which a voice stops if it is still saying them. An utterance of no lines
// only stops.
struct Utterance {
    std::vector<std::string> lines;
    bool interrupt = false;
    unsigned number = 0;
    std::vector<unsigned> gone;
};
using TextListener = void (*)(const Utterance& utterance);

// The channel speaks only while a listener is registered; without one, and without the places
// kept (below), the text routines skip it.
void addTextListener(TextListener listener);
void removeTextListeners();
bool textChannelOn();

// Where the texts showing now lie, in drawing order, for the host's on-screen keyboard to keep
// clear of (platform::setTextPlaceSource): kept from keepTextPlaces(true) on, with or without a
// listener. A first listener hears only what is drawn after it came.
void keepTextPlaces(bool keep);
std::vector<platform::TextPlace> shownTextPlaces();
bool textNoted();  // the text routines tell the channel what they draw

// A pixel a text set.
struct TextPoint {
    int16_t x, y;
};

// Called by the screen's text routines after they draw, with the pixels the text set (each in
// colour). A text that set none is kept while its rectangle shows what it showed when drawn.
void noteText(const std::string& text, int x, int y, int width, int height, int colour,
              std::vector<TextPoint>&& points);
// The text noted last is a menu entry or an answer; chosen: it is the highlighted one.
void noteEntry(bool chosen);
// A window frame: the texts drawn inside it from now on are read as one block, in drawing order.
void noteWindow(int x1, int y1, int x2, int y2);
void forgetScreenText();       // the screen was cleared
void shiftScreenText(int dy);  // the text grid scrolled by dy pixel rows
void markScreenChanged();      // any drawing: the next settle looks at the screen again

// Words that are not drawn: the area's name, what the player faces, the reading key. Handed over at
// once, interrupting what was being said.
void sayWords(const std::vector<std::string>& lines);

// Words that are not drawn but follow from what the screen shows (an enemy slain, what a potion
// did): handed over after the screen's new texts, queued behind them.
void tellWords(const std::vector<std::string>& lines);

// What the screen has said, kept while another screen covers it (the battle under the pack): once
// the covered screen is drawn again, its texts that come back unchanged are not said again.
using SaidMark = std::vector<std::pair<std::string, std::pair<int, int>>>;
SaidMark markSaid();
void rememberSaid(const SaidMark& mark);

// The repeat key: everything the screen shows now, said again from its start.
void sayScreenAgain();

// At every key poll: when the screen changed since the last one, what is new on it is handed over.
// A new text is said once; a menu's entries are said with its window, and its highlighted entry
// last, and again alone whenever the highlight moves.
void settleScreenText();
