// platform/pad.cpp - the game pad as the game reads it: the button table, the held directions'
// repeat, and the on-screen keyboard that types letters, digits, Space, Backspace and Enter.
#include "platform/pad.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/png_writer.h"
#include "platform/settings.h"
#include "platform/speech.h"

namespace platform {

namespace {
GlyphSource gPanelFont = nullptr;
TextPlaceSource gTextPlaces = nullptr;
}  // namespace

void setPanelFont(GlyphSource glyph) { gPanelFont = glyph; }
void setTextPlaceSource(TextPlaceSource source) { gTextPlaces = source; }

namespace detail {

namespace {

// Plain ints, because an action may also be a pad-only value such as kPadKeyboard, and constants,
// because press uses them as case labels.
constexpr int kUp = int(GameKey::Up), kDown = int(GameKey::Down), kLeft = int(GameKey::Left),
              kRight = int(GameKey::Right), kTalk = int(GameKey::Talk), kMenu = int(GameKey::Menu),
              kConfirm = int(GameKey::Confirm);

// Indexed by button number, so the order must match the kPad constants and the default map below.
const char* const kButtonNames[kPadButtonCount] = {
    "a",    "b",      "x",      "y",       "back", "start", "leftshoulder", "rightshoulder",
    "dpup", "dpdown", "dpleft", "dpright",
};

// By position: the bottom button confirms, the right one goes back (and opens the game menu), the
// left one talks, the top one opens the on-screen keyboard; Start is the game menu too (and Enter
// on the open panel of the names layout), Back the help, the left shoulder the music, the right
// one the reading key.
constexpr PadMap kDefaultMap = {{kConfirm, kMenu, kTalk, kPadKeyboard, int(GameKey::Help),
                                 kPadMenuEnter, int(GameKey::Music), kPadRead, kUp, kDown, kLeft,
                                 kRight}};

// The on-screen keyboard: rows of cells, each key one cell or more wide. The case key types
// nothing: it switches the letters between capitals and small letters.
struct PanelKey {
    const char* label;
    // Empty marks the case key; press and typesKey both test for that.
    const char* typed;
    int row, column, span;
};
// Classic: rows of ten in the alphabet's order; confirm types the highlighted key.
const PanelKey kClassicKeys[] = {
    {"1", "1", 0, 0, 1}, {"2", "2", 0, 1, 1},     {"3", "3", 0, 2, 1},    {"4", "4", 0, 3, 1},
    {"5", "5", 0, 4, 1}, {"6", "6", 0, 5, 1},     {"7", "7", 0, 6, 1},    {"8", "8", 0, 7, 1},
    {"9", "9", 0, 8, 1}, {"0", "0", 0, 9, 1},     {"A", "A", 1, 0, 1},    {"B", "B", 1, 1, 1},
    {"C", "C", 1, 2, 1}, {"D", "D", 1, 3, 1},     {"E", "E", 1, 4, 1},    {"F", "F", 1, 5, 1},
    {"G", "G", 1, 6, 1}, {"H", "H", 1, 7, 1},     {"I", "I", 1, 8, 1},    {"J", "J", 1, 9, 1},
    {"K", "K", 2, 0, 1}, {"L", "L", 2, 1, 1},     {"M", "M", 2, 2, 1},    {"N", "N", 2, 3, 1},
    {"O", "O", 2, 4, 1}, {"P", "P", 2, 5, 1},     {"Q", "Q", 2, 6, 1},    {"R", "R", 2, 7, 1},
    {"S", "S", 2, 8, 1}, {"T", "T", 2, 9, 1},     {"U", "U", 3, 0, 1},    {"V", "V", 3, 1, 1},
    {"W", "W", 3, 2, 1}, {"X", "X", 3, 3, 1},     {"Y", "Y", 3, 4, 1},    {"Z", "Z", 3, 5, 1},
    {"-", "-", 3, 6, 1}, {"'", "'", 3, 7, 1},     {".", ".", 3, 8, 1},    {"?", "?", 3, 9, 1},
    {"Aa", "", 4, 0, 2}, {"Space", " ", 4, 2, 3}, {"Del", "\b", 4, 5, 2}, {"Enter", "\r", 4, 7, 3},
};
// Names: the highlight stands on three keys at once, and the left, bottom and right face buttons
// type the left, middle and right one. The letters of names are grouped so that the next letter
// of a name is mostly in the same three or one move away: the commonest (A I N, E L R, O S T) in
// the middle row the panel opens on, the rows above and below holding the rest; the digits, the
// marks, Space, Del and Enter round the rows' ends (Start types Enter from anywhere).
const PanelKey kNamesKeys[] = {
    {"1", "1", 0, 0, 1}, {"2", "2", 0, 1, 1},   {"3", "3", 0, 2, 1},    {"4", "4", 0, 3, 1},
    {"5", "5", 0, 4, 1}, {"6", "6", 0, 5, 1},   {"7", "7", 0, 6, 1},    {"8", "8", 0, 7, 1},
    {"9", "9", 0, 8, 1}, {"C", "C", 1, 0, 1},   {"H", "H", 1, 1, 1},    {"K", "K", 1, 2, 1},
    {"P", "P", 1, 3, 1}, {"V", "V", 1, 4, 1},   {"Y", "Y", 1, 5, 1},    {"W", "W", 1, 6, 1},
    {"X", "X", 1, 7, 1}, {"Aa", "", 1, 8, 1},   {"A", "A", 2, 0, 1},    {"I", "I", 2, 1, 1},
    {"N", "N", 2, 2, 1}, {"E", "E", 2, 3, 1},   {"L", "L", 2, 4, 1},    {"R", "R", 2, 5, 1},
    {"O", "O", 2, 6, 1}, {"S", "S", 2, 7, 1},   {"T", "T", 2, 8, 1},    {"D", "D", 3, 0, 1},
    {"G", "G", 3, 1, 1}, {"M", "M", 3, 2, 1},   {"B", "B", 3, 3, 1},    {"F", "F", 3, 4, 1},
    {"U", "U", 3, 5, 1}, {"J", "J", 3, 6, 1},   {"Q", "Q", 3, 7, 1},    {"Z", "Z", 3, 8, 1},
    {"0", "0", 4, 0, 1}, {"-", "-", 4, 1, 1},   {"'", "'", 4, 2, 1},    {".", ".", 4, 3, 1},
    {"?", "?", 4, 4, 1}, {"Spc", " ", 4, 5, 1}, {"Del", "\b", 4, 6, 1}, {"Enter", "\r", 4, 7, 2},
};

// A layout's keys (row by row, each row left to right), its grid, and where the panel opens.
struct PanelGrid {
    const PanelKey* keys;
    int count;
    int columns;
    int cellWidth;
    int group;  // keys the highlight stands on at once: 1, or 3 typed by the left, bottom, right
    int first;  // the key the highlight stands on when the panel opens (the middle of its three)
    const char* name;
};
constexpr int kPanelRows = 5;
const PanelGrid kGrids[] = {
    {kClassicKeys, int(sizeof kClassicKeys / sizeof kClassicKeys[0]), 10, 16, 1, 10, "classic"},
    {kNamesKeys, int(sizeof kNamesKeys / sizeof kNamesKeys[0]), 9, 21, 3, 19, "names"},
};
const PanelGrid& gridOf(PanelLayout layout) { return kGrids[int(layout)]; }

// The panel's look: a window of the game (its bevel and black panel), keys in the colours of a
// menu's entries; it keeps a margin from the picture's edges.
constexpr int kCellHeight = 12, kBorder = 6, kMargin = 2;
int panelWidth(const PanelGrid& g) { return g.columns * g.cellWidth + 2 * kBorder; }
constexpr int kPanelHeight = kPanelRows * kCellHeight + 2 * kBorder;
constexpr int kBevelLight = 200, kBevelDark = 140, kKeyColour = 170, kChosenColour = 239,
              kChosenBox = 140;

constexpr const char* kReadKey = "\t";  // the reading key, as the keyboard's Tab types it

// Needs the four directions to be adjacent in GameKey, with Up first and Right last.
bool isDirection(int action) { return action >= kUp && action <= kRight; }

// The key of a row under the middle of a key of another row.
int keyAt(const PanelGrid& g, int row, int middleTwice) {
    for (int k = 0; k < g.count; ++k) {
        const PanelKey& p = g.keys[k];
        if (p.row == row && middleTwice >= 2 * p.column && middleTwice < 2 * (p.column + p.span))
            return k;
    }
    return 0;
}

// Clips pixel by pixel, so a panel larger than the picture loses its edges instead of writing
// outside the buffer.
void fillRect(uint8_t* pixels, int width, int height, int x, int y, int w, int h, uint8_t colour) {
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx)
            if (xx >= 0 && yy >= 0 && xx < width && yy < height) pixels[yy * width + xx] = colour;
}

void ring(uint8_t* pixels, int width, int height, int x, int y, int w, int h, uint8_t colour) {
    fillRect(pixels, width, height, x, y, w, 1, colour);
    fillRect(pixels, width, height, x, y + h - 1, w, 1, colour);
    fillRect(pixels, width, height, x, y, 1, h, colour);
    fillRect(pixels, width, height, x + w - 1, y, 1, h, colour);
}

// The columns a glyph inks, as first and one past the last (0, 0 for a blank one).
std::pair<int, int> inkedColumns(const uint8_t* glyph) {
    int first = 8, last = -1;
    for (int row = 0; glyph && row < 8; ++row)
        for (int bit = 0; bit < 8; ++bit)
            if (glyph[row] & (0x80 >> bit)) {
                first = std::min(first, bit);
                last = std::max(last, bit);
            }
    return last < 0 ? std::make_pair(0, 0) : std::make_pair(first, last + 1);
}

// A label in the game's font, eight pixels a letter; one too wide for its room is set tight,
// each letter its inked columns and one blank, so "Spc" and "Del" fit a narrow key.
int labelWidth(const std::string& text, int room) {
    if (!gPanelFont || 8 * int(text.size()) <= room) return 8 * int(text.size());
    int w = 0;
    for (char ch : text) {
        const auto ink = inkedColumns(gPanelFont(uint8_t(ch)));
        w += ink.second - ink.first + 1;
    }
    return w - 1;
}

void drawText(uint8_t* pixels, int width, int height, int x, int y, const std::string& text,
              uint8_t colour, int room) {
    if (!gPanelFont) return;
    const bool tight = 8 * int(text.size()) > room;
    for (char ch : text) {
        const uint8_t* glyph = gPanelFont(uint8_t(ch));
        const auto ink = tight ? inkedColumns(glyph) : std::make_pair(0, 8);
        for (int row = 0; row < 8; ++row)
            for (int bit = ink.first; bit < ink.second; ++bit)
                if (glyph && (glyph[row] & (0x80 >> bit)))
                    fillRect(pixels, width, height, x + bit - ink.first, y + row, 1, 1, colour);
        x += tight ? ink.second - ink.first + 1 : 8;
    }
}

bool covers(const PanelPlace& at, int panelW, const TextPlace& text) {
    return text.left < at.x + panelW && text.right >= at.x && text.top < at.y + kPanelHeight &&
           text.bottom >= at.y;
}

// How many of the texts, counted from the newest, lie clear of the panel there before the first
// it covers.
size_t newestClear(const PanelPlace& at, int panelW, const std::vector<TextPlace>& texts) {
    size_t clear = 0;
    for (auto t = texts.rbegin(); t != texts.rend() && !covers(at, panelW, *t); ++t) ++clear;
    return clear;
}

PanelPlace placeNow(int width, int height, PanelLayout layout) {
    return panelPlace(width, height, gTextPlaces ? gTextPlaces() : std::vector<TextPlace>{},
                      layout);
}

// Not owned: the pad must outlive its showing, or showPad be called with another pad or null
// first.
const PadInput* gShownPad = nullptr;
ScreenSource gPresented;
// Holds the pixels gPresented points to; it lives here so that they outlast the call that made
// them.
std::vector<uint8_t> gPresentedPixels;

}  // namespace

// The places the panel may take, in the order it prefers them: the foot of the picture and its
// top, each in the middle, then at the right and the left, then every row between them from the
// foot up. It takes the first that covers no text; when every place covers one, the place that
// leaves the longest run of the newest texts clear (what the game drew in answer to the player's
// last keys: a battle's outcome, a question) over the older ones.
PanelPlace panelPlace(int width, int height, const std::vector<TextPlace>& texts,
                      PanelLayout layout) {
    const int panelW = panelWidth(gridOf(layout));
    const int middle = (width - panelW) / 2, right = width - panelW - kMargin;
    const int foot = height - kPanelHeight - kMargin, top = kMargin;
    std::vector<PanelPlace> places;
    for (int y : {foot, top})
        for (int x : {middle, right, kMargin}) places.push_back({x, y});
    for (int y = foot - 1; y > top; --y)
        for (int x : {middle, right, kMargin}) places.push_back({x, y});
    PanelPlace best = places.front();
    size_t bestClear = 0;
    for (const PanelPlace& at : places) {
        const size_t clear = newestClear(at, panelW, texts);
        if (clear == texts.size()) return at;
        if (clear > bestClear) {
            best = at;
            bestClear = clear;
        }
    }
    return best;
}

// No range check: button must be from 0 to kPadButtonCount - 1.
const char* padButtonName(int button) { return kButtonNames[button]; }

int padButtonFromName(const std::string& name) {
    for (int b = 0; b < kPadButtonCount; ++b)
        if (name == kButtonNames[b]) return b;
    return -1;
}

const char* padActionName(int action) {
    if (action == kPadKeyboard) return "keyboard";
    if (action == kPadNothing) return "none";
    if (action == kPadRead) return "read";
    if (action == kPadMenuEnter) return "menu-enter";
    return gameKeyInfo(GameKey(action)).name;
}

int padActionFromName(const std::string& name) {
    // Searches through padActionName, so the two directions cannot disagree; an unknown name gives
    // -1.
    for (int a = 0; a < kPadActionCount; ++a)
        if (name == padActionName(a)) return a;
    return -1;
}

const PadMap& defaultPadMap() { return kDefaultMap; }

PadMap padMap(const Options& opts, bool nintendo) {
    PadMap map = kDefaultMap;
    for (int b = 0; b < kPadButtonCount; ++b)
        if (opts.padActions[b] != kPadDefault) map.action[b] = opts.padActions[b];
    // The swap comes last and so moves configured actions too: with "a" set to talk, this layout
    // puts talk on b.
    if (opts.padLayout == PadLayout::Nintendo || (opts.padLayout == PadLayout::Auto && nintendo))
        std::swap(map.action[kPadA], map.action[kPadB]);
    return map;
}

const char* panelLayoutName(PanelLayout layout) { return gridOf(layout).name; }

bool panelLayoutFromName(const std::string& name, PanelLayout& layout) {
    for (PanelLayout l : {PanelLayout::Classic, PanelLayout::Names})
        if (name == gridOf(l).name) {
            layout = l;
            return true;
        }
    return false;
}

// A new layout starts afresh: the highlight where it opens, capitals.
void PadInput::setLayout(PanelLayout layout) {
    if (layout == layout_) return;
    layout_ = layout;
    cursor_ = gridOf(layout).first;
    lower_ = false;
    word_ = 0;
    ++revision_;
}

// The action as the panel takes it: Start's game menu is the menu but on the open panel of a
// layout that types Enter with it.
int PadInput::panelAction(int action) const {
    if (action != kPadMenuEnter) return action;
    return open_ && gridOf(layout_).group > 1 ? kPadMenuEnter : kMenu;
}

// The key a face button types on the open panel: classic, confirm the highlighted one; names,
// talk (left), confirm (bottom) and back (right) each one of the three under the highlight.
int PadInput::keyTypedBy(int action) const {
    const PanelGrid& g = gridOf(layout_);
    if (g.group == 1) return action == kConfirm ? cursor_ : -1;
    const int slot = action == kTalk ? 0 : action == kConfirm ? 1 : action == kMenu ? 2 : -1;
    if (slot < 0) return -1;
    const PanelKey& at = g.keys[cursor_];
    return keyAt(g, at.row, 2 * (at.column - 1 + slot) + 1);
}

bool PadInput::typesKey(int action) const {
    if (action == kPadRead) return true;
    action = panelAction(action);
    if (action == kPadMenuEnter) return true;
    if (action < 0 || action >= kGameKeyCount) return false;
    if (!open_) return true;
    const int key = keyTypedBy(action);
    if (key >= 0) return *gridOf(layout_).keys[key].typed != 0;
    if (gridOf(layout_).group > 1 && (action == kTalk || action == kMenu)) return false;
    return action == kTalk || (!isDirection(action) && action != kMenu);
}

// On the open panel the directions move the highlight and confirm types the highlighted key
// (Enter closes the panel as well: what was typed is done). Classic: talk is Backspace, back
// closes the panel; names: talk and back type the keys left and right of the middle one, Start
// types Enter. The help, music and quit keys work as ever.
std::string PadInput::press(int action) {
    const bool wasOpen = open_;
    const int wasAt = cursor_;
    const bool wasLower = lower_;
    std::string typed = pressPanel(action);
    if (speaks_) sayPanel(wasOpen, wasAt, wasLower);
    return typed;
}

// A key's name as a voice says it, its letter in the panel's case.
std::string PadInput::spokenLabel(int key) const {
    const PanelKey& at = gridOf(layout_).keys[key];
    std::string label = at.label;
    if (lower_ && label.size() == 1)
        label[0] = char(std::tolower(static_cast<unsigned char>(label[0])));
    if (!*at.typed)
        label = saidWords(lower_ ? Said::keyboardCaseSmall : Said::keyboardCaseCapitals);
    if (!std::strcmp(at.typed, "\b")) label = saidWords(Said::keyboardDelete);
    if (!std::strcmp(at.typed, " ")) label = saidWords(Said::keyboardSpace);
    if (!std::strcmp(at.typed, "\r")) label = saidWords(Said::keyboardEnter);
    return label;
}

// What a player who cannot see the panel hears of it: that it opened (and the key under the
// highlight, or the three), each key the highlight moves to, the case it switched to, that it
// closed. What was typed the game's own screen says.
void PadInput::sayPanel(bool wasOpen, int wasAt, bool wasLower) const {
    std::string label = spokenLabel(cursor_);
    if (gridOf(layout_).group > 1) {
        label.clear();
        for (int action : {kTalk, kConfirm, kMenu}) {
            const int key = keyTypedBy(action);
            if (key >= 0 && (action == kTalk || key != keyTypedBy(kTalk)) &&
                (action != kMenu || key != keyTypedBy(kConfirm)))
                label += (label.empty() ? "" : ", ") + spokenLabel(key);
        }
    }
    std::string words;
    if (open_ && !wasOpen) {
        words = saidWords(Said::keyboardOpen, label);
    } else if (!open_ && wasOpen) {
        words = saidWords(Said::keyboardClosed);
    } else if (open_ && lower_ != wasLower) {
        words = saidWords(lower_ ? Said::keyboardSmall : Said::keyboardCapitals);
    } else if (open_ && cursor_ != wasAt) {
        words = label;
    }
    if (!words.empty()) sayLines({words}, true);
}

// Types a key of the panel. On the names layout a word's first letter is a capital and the
// letters after it small, as names are written: the first letter switches to small letters, a
// Space or Backspace back to the word's start (or Enter, or opening the panel) to capitals; the
// case key switches as ever.
std::string PadInput::typeKey(int key) {
    const PanelKey& at = gridOf(layout_).keys[key];
    if (!*at.typed) {
        lower_ = !lower_;
        return "";
    }
    std::string typed = at.typed;
    const bool letter = std::isalpha(static_cast<unsigned char>(typed[0])) != 0;
    if (lower_) typed[0] = char(std::tolower(static_cast<unsigned char>(typed[0])));
    if (typed == "\r") open_ = false;
    if (gridOf(layout_).group > 1) {
        if (typed == " " || typed == "\r") {
            word_ = 0;
            lower_ = false;
        } else if (typed == "\b") {
            if (word_ > 0 && --word_ == 0) lower_ = false;
        } else {
            if (letter && word_ == 0 && !lower_) lower_ = true;
            ++word_;
        }
    }
    return typed;
}

std::string PadInput::pressPanel(int action) {
    const PanelGrid& g = gridOf(layout_);
    if (open_ || action == kPadKeyboard) ++revision_;
    if (action == kPadKeyboard) {
        open_ = !open_;
        if (open_) cursor_ = g.first;
        if (open_ && g.group > 1) {
            lower_ = false;
            word_ = 0;
        }
        placed_ = false;
        return "";
    }
    if (action == kPadRead) return kReadKey;
    action = panelAction(action);
    if (action == kPadMenuEnter) return typeKey(panelKeyOf('\r', layout_));
    if (action < 0 || action >= kGameKeyCount) return "";
    if (!open_) return gameKeyInfo(GameKey(action)).typed;
    const PanelKey& at = g.keys[cursor_];
    const int step = g.group;  // names: a move goes to the next three
    const int middle = 2 * at.column + 1;
    switch (action) {
        case kLeft:
            if (step > 1) {
                cursor_ = keyAt(g, at.row, (middle + 2 * (g.columns - step)) % (2 * g.columns));
            } else {
                cursor_ = cursor_ > 0 && g.keys[cursor_ - 1].row == at.row
                              ? cursor_ - 1
                              : keyAt(g, at.row, 2 * g.columns - 1);
            }
            return "";
        case kRight:
            if (step > 1) {
                cursor_ = keyAt(g, at.row, (middle + 2 * step) % (2 * g.columns));
            } else {
                cursor_ = cursor_ + 1 < g.count && g.keys[cursor_ + 1].row == at.row
                              ? cursor_ + 1
                              : keyAt(g, at.row, 0);
            }
            return "";
        case kUp:
            cursor_ = keyAt(g, (at.row + kPanelRows - 1) % kPanelRows,
                            step > 1 ? middle : 2 * at.column + at.span - 1);
            return "";
        case kDown:
            cursor_ = keyAt(g, (at.row + 1) % kPanelRows,
                            step > 1 ? middle : 2 * at.column + at.span - 1);
            return "";
        default: break;
    }
    const int key = keyTypedBy(action);
    if (key >= 0) return typeKey(key);
    if (action == kMenu) {
        open_ = false;
        return "";
    }
    if (action == kTalk) return "\b";
    return gameKeyInfo(GameKey(action)).typed;
}

std::string PadInput::buttonDown(int action) {
    const int key = action == kPadMenuEnter ? kMenu : action;  // Start holds the menu key
    if (key >= 0 && key < kGameKeyCount) ++down_[key];
    if (isDirection(action)) {
        repeatAction_ = action;
        repeatIn_ = kPadRepeatDelay;
    }
    return press(action);
}

void PadInput::buttonUp(int action) {
    if (action == kPadMenuEnter) action = kMenu;
    if (action < 0 || action >= kGameKeyCount || down_[action] == 0) return;
    if (--down_[action] == 0 && repeatAction_ == action) repeatAction_ = -1;
}

bool PadInput::tick(int& action) {
    // The first repeat comes on call number kPadRepeatDelay after the press, later ones every
    // kPadRepeatEvery calls. action is written only on true.
    if (repeatAction_ < 0 || --repeatIn_ > 0) return false;
    repeatIn_ = kPadRepeatEvery;
    action = repeatAction_;
    return true;
}

// isHeld changes only here, so its answers agree with each other until the next call.
void PadInput::takeHeld() {
    for (int k = 0; k < kGameKeyCount; ++k) held_[k] = down_[k] > 0 && !open_;
}

bool PadInput::isHeld(int scanCode) const {
    // Code 0 is no key, so it never matches a table entry that has no code.
    if (scanCode == 0) return false;
    for (int k = 0; k < kGameKeyCount; ++k)
        if (held_[k] && gameKeyInfo(GameKey(k)).heldScanCode == scanCode) return true;
    return false;
}

bool PadInput::anyDown() const {
    for (int k = 0; k < kGameKeyCount; ++k)
        if ((down_[k] > 0 && !open_) || held_[k]) return true;
    return false;
}

// The live state, where isHeld gives the one taken last.
bool PadInput::isDown(int scanCode) const {
    if (scanCode == 0 || open_) return false;
    for (int k = 0; k < kGameKeyCount; ++k)
        if (down_[k] > 0 && gameKeyInfo(GameKey(k)).heldScanCode == scanCode) return true;
    return false;
}

void PadInput::drawPanel(uint8_t* pixels, int width, int height) const {
    if (!open_) return;
    const PanelGrid& g = gridOf(layout_);
    const int panelW = panelWidth(g);
    shownAt_ = placeNow(width, height, layout_);
    shownWidth_ = width;
    shownHeight_ = height;
    placed_ = true;
    const int x0 = shownAt_.x, y0 = shownAt_.y;
    fillRect(pixels, width, height, x0, y0, panelW, kPanelHeight, 0);
    ring(pixels, width, height, x0, y0, panelW, kPanelHeight, kBevelLight);
    ring(pixels, width, height, x0 + 1, y0 + 1, panelW - 2, kPanelHeight - 2, kBevelDark);
    ring(pixels, width, height, x0 + 2, y0 + 2, panelW - 4, kPanelHeight - 4, kBevelLight);
    const PanelKey& at = g.keys[cursor_];
    const int chosenLeft = g.group > 1 ? at.column - g.group / 2 : at.column;
    const int chosenSpan = g.group > 1 ? g.group : at.span;
    fillRect(pixels, width, height, x0 + kBorder + chosenLeft * g.cellWidth,
             y0 + kBorder + at.row * kCellHeight, chosenSpan * g.cellWidth, kCellHeight,
             kChosenBox);
    // The threes of the names layout apart by thin lines, so the eye finds them.
    for (int c = g.group; g.group > 1 && c < g.columns; c += g.group)
        fillRect(pixels, width, height, x0 + kBorder + c * g.cellWidth, y0 + kBorder, 1,
                 kPanelRows * kCellHeight, kBevelDark);
    for (int k = 0; k < g.count; ++k) {
        const PanelKey& p = g.keys[k];
        std::string label = p.label;
        if (lower_ && label.size() == 1)
            label[0] = char(std::tolower(static_cast<unsigned char>(label[0])));
        const int x = x0 + kBorder + p.column * g.cellWidth, y = y0 + kBorder + p.row * kCellHeight;
        const int w = p.span * g.cellWidth;
        const bool chosen =
            p.row == at.row && p.column + p.span > chosenLeft && p.column < chosenLeft + chosenSpan;
        drawText(pixels, width, height, x + (w - labelWidth(label, w - 2)) / 2,
                 y + (kCellHeight - 8) / 2, label, chosen ? kChosenColour : kKeyColour, w - 2);
    }
}

PanelBox PadInput::keyBox(int key, int width, int height) const {
    // Where the player saw it; before it was first shown, where it will show.
    const bool seen = placed_ && shownWidth_ == width && shownHeight_ == height;
    const PanelPlace at = seen ? shownAt_ : placeNow(width, height, layout_);
    const PanelGrid& g = gridOf(layout_);
    const PanelKey& p = g.keys[key];
    return {at.x + kBorder + p.column * g.cellWidth, at.y + kBorder + p.row * kCellHeight,
            p.span * g.cellWidth, kCellHeight};
}

int PadInput::panelKeyAt(int x, int y, int width, int height) const {
    if (!open_) return -1;
    for (int k = 0; k < gridOf(layout_).count; ++k) {
        const PanelBox b = keyBox(k, width, height);
        if (x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h) return k;
    }
    return -1;
}

bool PadInput::panelKeyBox(int key, int width, int height, PanelBox& box) const {
    if (!open_ || key < 0 || key >= gridOf(layout_).count) return false;
    box = keyBox(key, width, height);
    return true;
}

std::vector<int> PadInput::pressesToType(int key) const {
    std::vector<int> presses;
    const PanelGrid& g = gridOf(layout_);
    if (!open_ || key < 0 || key >= g.count) return presses;
    // The button that types the key once the highlight stands on it (names: on its three).
    int target = key, button = kConfirm;
    if (g.group > 1) {
        const PanelKey& p = g.keys[key];
        const int middle = (p.column / g.group) * g.group + g.group / 2;
        target = keyAt(g, p.row, 2 * middle + 1);
        button = p.column + p.span <= middle ? kTalk : p.column > middle ? kMenu : kConfirm;
    }
    // The fewest moves as the directions move the highlight, rows and columns wrapping round:
    // a search over the keys, each move a press.
    std::vector<int> from(size_t(g.count), -2), by(size_t(g.count), -1);
    std::vector<int> queue{cursor_};
    from[size_t(cursor_)] = -1;
    for (size_t next = 0; next < queue.size() && from[size_t(target)] == -2; ++next) {
        for (int action : {kUp, kDown, kLeft, kRight}) {
            PadInput probe = *this;
            probe.speaks_ = false;
            probe.cursor_ = queue[next];
            probe.pressPanel(action);
            if (from[size_t(probe.cursor_)] != -2) continue;
            from[size_t(probe.cursor_)] = queue[next];
            by[size_t(probe.cursor_)] = action;
            queue.push_back(probe.cursor_);
        }
    }
    for (int at = target; from[size_t(at)] >= 0; at = from[size_t(at)])
        presses.push_back(by[size_t(at)]);
    std::reverse(presses.begin(), presses.end());
    presses.push_back(button);
    return presses;
}

int PadInput::panelKeyOf(char c, PanelLayout layout) {
    const PanelGrid& g = gridOf(layout);
    const char upper = char(std::toupper(static_cast<unsigned char>(c)));
    for (int k = 0; k < g.count; ++k)
        if (g.keys[k].typed[0] == upper) return k;
    return -1;
}

void showPad(const PadInput* pad) { gShownPad = pad; }

PanelLayout shownPanelLayout() { return gShownPad ? gShownPad->layout() : PanelLayout::Classic; }

// Gives the game's own source unless an open panel must be drawn over it. With the panel open, the
// result and its pixels hold only until the next call, which refills them.
const ScreenSource& presentedSource() {
    const ScreenSource& game = screenSource();
    if (!gShownPad || !gShownPad->panelOpen() || !game.pixels) return game;
    const size_t count = size_t(game.width) * size_t(game.height);
    // A copy, because the game's own pixels must not get the panel drawn into them; rows are taken
    // to follow each other without gaps.
    gPresentedPixels.assign(game.pixels, game.pixels + count);
    gShownPad->drawPanel(gPresentedPixels.data(), game.width, game.height);
    gPresented = game;
    gPresented.pixels = gPresentedPixels.data();
    gPresented.drawings =
        game.drawings + gShownPad->panelRevision();  // each change of the panel draws too
    return gPresented;
}

// Saves the picture with the on-screen keyboard when it is open; false if there is no screen yet
// or the file cannot be written.
bool writePresentedShot(const std::string& path) {
    const ScreenSource& shown = presentedSource();
    if (!shown.pixels) {
        std::fprintf(stderr, "gloomfen: no screen yet for %s\n", path.c_str());
        return false;
    }
    return writePalettePng(path, shown.pixels, shown.width, shown.height, shown.palette);
}

}  // namespace detail
}  // namespace platform
