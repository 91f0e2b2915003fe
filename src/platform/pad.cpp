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

constexpr int kUp = int(GameKey::Up), kDown = int(GameKey::Down), kLeft = int(GameKey::Left),
              kRight = int(GameKey::Right), kTalk = int(GameKey::Talk), kMenu = int(GameKey::Menu),
              kConfirm = int(GameKey::Confirm);

const char* const kButtonNames[kPadButtonCount] = {
    "a",    "b",      "x",      "y",       "back", "start", "leftshoulder", "rightshoulder",
    "dpup", "dpdown", "dpleft", "dpright",
};

// By position: the bottom button confirms, the right one goes back (and opens the game menu), the
// left one talks, the top one opens the on-screen keyboard; Start is the game menu too, Back the
// help, the left shoulder the music, the right one the reading key.
constexpr PadMap kDefaultMap = {{kConfirm, kMenu, kTalk, kPadKeyboard, int(GameKey::Help), kMenu,
                                 int(GameKey::Music), kPadRead, kUp, kDown, kLeft, kRight}};

// The on-screen keyboard: rows of ten cells, each key one cell or more wide. The case key types
// nothing: it switches the letters between capitals and small letters.
struct PanelKey {
    const char* label;
    const char* typed;
    int row, column, span;
};
const PanelKey kPanelKeys[] = {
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
constexpr int kPanelKeyCount = int(sizeof kPanelKeys / sizeof kPanelKeys[0]);
constexpr int kPanelRows = 5, kPanelColumns = 10;
constexpr int kFirstLetter = 10;  // the panel opens on A

// The panel's look: a window of the game (its bevel and black panel), keys in the colours of a
// menu's entries; it keeps a margin from the picture's edges.
constexpr int kCellWidth = 16, kCellHeight = 12, kBorder = 6, kMargin = 2;
constexpr int kPanelWidth = kPanelColumns * kCellWidth + 2 * kBorder;
constexpr int kPanelHeight = kPanelRows * kCellHeight + 2 * kBorder;
constexpr int kBevelLight = 200, kBevelDark = 140, kKeyColour = 170, kChosenColour = 239,
              kChosenBox = 140;

constexpr const char* kReadKey = "\t";  // the reading key, as the keyboard's Tab types it

bool isDirection(int action) { return action >= kUp && action <= kRight; }

// The key of a row under the middle of a key of another row.
int keyAt(int row, int middleTwice) {
    for (int k = 0; k < kPanelKeyCount; ++k) {
        const PanelKey& p = kPanelKeys[k];
        if (p.row == row && middleTwice >= 2 * p.column && middleTwice < 2 * (p.column + p.span))
            return k;
    }
    return 0;
}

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

void drawText(uint8_t* pixels, int width, int height, int x, int y, const std::string& text,
              uint8_t colour) {
    if (!gPanelFont) return;
    for (char ch : text) {
        const uint8_t* glyph = gPanelFont(uint8_t(ch));
        for (int row = 0; row < 8; ++row)
            for (int bit = 0; bit < 8; ++bit)
                if (glyph && (glyph[row] & (0x80 >> bit)))
                    fillRect(pixels, width, height, x + bit, y + row, 1, 1, colour);
        x += 8;
    }
}

bool covers(const PanelPlace& at, const TextPlace& text) {
    return text.left < at.x + kPanelWidth && text.right >= at.x && text.top < at.y + kPanelHeight &&
           text.bottom >= at.y;
}

// How many of the texts, counted from the newest, lie clear of the panel there before the first
// it covers.
size_t newestClear(const PanelPlace& at, const std::vector<TextPlace>& texts) {
    size_t clear = 0;
    for (auto t = texts.rbegin(); t != texts.rend() && !covers(at, *t); ++t) ++clear;
    return clear;
}

PanelPlace placeNow(int width, int height) {
    return panelPlace(width, height, gTextPlaces ? gTextPlaces() : std::vector<TextPlace>{});
}

const PadInput* gShownPad = nullptr;
ScreenSource gPresented;
std::vector<uint8_t> gPresentedPixels;

}  // namespace

// The places the panel may take, in the order it prefers them: the foot of the picture and its
// top, each in the middle, then at the right and the left, then every row between them from the
// foot up. It takes the first that covers no text; when every place covers one, the place that
// leaves the longest run of the newest texts clear (what the game drew in answer to the player's
// last keys: a battle's outcome, a question) over the older ones.
PanelPlace panelPlace(int width, int height, const std::vector<TextPlace>& texts) {
    const int middle = (width - kPanelWidth) / 2, right = width - kPanelWidth - kMargin;
    const int foot = height - kPanelHeight - kMargin, top = kMargin;
    std::vector<PanelPlace> places;
    for (int y : {foot, top})
        for (int x : {middle, right, kMargin}) places.push_back({x, y});
    for (int y = foot - 1; y > top; --y)
        for (int x : {middle, right, kMargin}) places.push_back({x, y});
    PanelPlace best = places.front();
    size_t bestClear = 0;
    for (const PanelPlace& at : places) {
        const size_t clear = newestClear(at, texts);
        if (clear == texts.size()) return at;
        if (clear > bestClear) {
            best = at;
            bestClear = clear;
        }
    }
    return best;
}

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
    return gameKeyInfo(GameKey(action)).name;
}

int padActionFromName(const std::string& name) {
    for (int a = 0; a < kPadActionCount; ++a)
        if (name == padActionName(a)) return a;
    return -1;
}

const PadMap& defaultPadMap() { return kDefaultMap; }

PadMap padMap(const Options& opts, bool nintendo) {
    PadMap map = kDefaultMap;
    for (int b = 0; b < kPadButtonCount; ++b)
        if (opts.padActions[b] != kPadDefault) map.action[b] = opts.padActions[b];
    if (opts.padLayout == PadLayout::Nintendo || (opts.padLayout == PadLayout::Auto && nintendo))
        std::swap(map.action[kPadA], map.action[kPadB]);
    return map;
}

bool PadInput::typesKey(int action) const {
    if (action == kPadRead) return true;
    if (action < 0 || action >= kGameKeyCount) return false;
    if (!open_) return true;
    if (action == kConfirm) return *kPanelKeys[cursor_].typed != 0;
    return action == kTalk || (!isDirection(action) && action != kMenu);
}

// On the open panel the directions move the highlight, confirm types the highlighted key (Enter
// closes the panel as well: what was typed is done), talk is Backspace, back closes it; the help,
// music and quit keys work as ever.
std::string PadInput::press(int action) {
    const bool wasOpen = open_;
    const int wasAt = cursor_;
    const bool wasLower = lower_;
    std::string typed = pressPanel(action);
    if (speaks_) sayPanel(wasOpen, wasAt, wasLower);
    return typed;
}

// What a player who cannot see the panel hears of it: that it opened (and the key under the
// highlight), each key the highlight moves to, the case it switched to, that it closed. What was
// typed the game's own screen says.
void PadInput::sayPanel(bool wasOpen, int wasAt, bool wasLower) const {
    std::string words;
    const PanelKey& at = kPanelKeys[cursor_];
    std::string label = at.label;
    if (lower_ && label.size() == 1)
        label[0] = char(std::tolower(static_cast<unsigned char>(label[0])));
    if (!std::strcmp(at.label, "Aa"))
        label = saidWords(lower_ ? Said::keyboardCaseSmall : Said::keyboardCaseCapitals);
    if (!std::strcmp(at.label, "Del")) label = saidWords(Said::keyboardDelete);
    if (!std::strcmp(at.label, "Space")) label = saidWords(Said::keyboardSpace);
    if (!std::strcmp(at.label, "Enter")) label = saidWords(Said::keyboardEnter);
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

std::string PadInput::pressPanel(int action) {
    if (open_ || action == kPadKeyboard) ++revision_;
    if (action == kPadKeyboard) {
        open_ = !open_;
        if (open_) cursor_ = kFirstLetter;
        placed_ = false;
        return "";
    }
    if (action == kPadRead) return kReadKey;
    if (action < 0 || action >= kGameKeyCount) return "";
    if (!open_) return gameKeyInfo(GameKey(action)).typed;
    const PanelKey& at = kPanelKeys[cursor_];
    switch (action) {
        case kLeft:
            cursor_ = cursor_ > 0 && kPanelKeys[cursor_ - 1].row == at.row
                          ? cursor_ - 1
                          : keyAt(at.row, 2 * kPanelColumns - 1);
            return "";
        case kRight:
            cursor_ = cursor_ + 1 < kPanelKeyCount && kPanelKeys[cursor_ + 1].row == at.row
                          ? cursor_ + 1
                          : keyAt(at.row, 0);
            return "";
        case kUp:
            cursor_ = keyAt((at.row + kPanelRows - 1) % kPanelRows, 2 * at.column + at.span - 1);
            return "";
        case kDown:
            cursor_ = keyAt((at.row + 1) % kPanelRows, 2 * at.column + at.span - 1);
            return "";
        case kMenu: open_ = false; return "";
        case kTalk: return "\b";
        case kConfirm: {
            if (!*at.typed) {
                lower_ = !lower_;
                return "";
            }
            if (!std::strcmp(at.typed, "\r")) open_ = false;
            std::string typed = at.typed;
            if (lower_) typed[0] = char(std::tolower(static_cast<unsigned char>(typed[0])));
            return typed;
        }
        default: return gameKeyInfo(GameKey(action)).typed;
    }
}

std::string PadInput::buttonDown(int action) {
    if (action >= 0 && action < kGameKeyCount) ++down_[action];
    if (isDirection(action)) {
        repeatAction_ = action;
        repeatIn_ = kPadRepeatDelay;
    }
    return press(action);
}

void PadInput::buttonUp(int action) {
    if (action < 0 || action >= kGameKeyCount || down_[action] == 0) return;
    if (--down_[action] == 0 && repeatAction_ == action) repeatAction_ = -1;
}

bool PadInput::tick(int& action) {
    if (repeatAction_ < 0 || --repeatIn_ > 0) return false;
    repeatIn_ = kPadRepeatEvery;
    action = repeatAction_;
    return true;
}

void PadInput::takeHeld() {
    for (int k = 0; k < kGameKeyCount; ++k) held_[k] = down_[k] > 0 && !open_;
}

bool PadInput::isHeld(int scanCode) const {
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

bool PadInput::isDown(int scanCode) const {
    if (scanCode == 0 || open_) return false;
    for (int k = 0; k < kGameKeyCount; ++k)
        if (down_[k] > 0 && gameKeyInfo(GameKey(k)).heldScanCode == scanCode) return true;
    return false;
}

void PadInput::drawPanel(uint8_t* pixels, int width, int height) const {
    if (!open_) return;
    shownAt_ = placeNow(width, height);
    shownWidth_ = width;
    shownHeight_ = height;
    placed_ = true;
    const int x0 = shownAt_.x, y0 = shownAt_.y;
    fillRect(pixels, width, height, x0, y0, kPanelWidth, kPanelHeight, 0);
    ring(pixels, width, height, x0, y0, kPanelWidth, kPanelHeight, kBevelLight);
    ring(pixels, width, height, x0 + 1, y0 + 1, kPanelWidth - 2, kPanelHeight - 2, kBevelDark);
    ring(pixels, width, height, x0 + 2, y0 + 2, kPanelWidth - 4, kPanelHeight - 4, kBevelLight);
    for (int k = 0; k < kPanelKeyCount; ++k) {
        const PanelKey& p = kPanelKeys[k];
        std::string label = p.label;
        if (lower_ && label.size() == 1)
            label[0] = char(std::tolower(static_cast<unsigned char>(label[0])));
        const int x = x0 + kBorder + p.column * kCellWidth, y = y0 + kBorder + p.row * kCellHeight;
        const int w = p.span * kCellWidth;
        const bool chosen = k == cursor_;
        if (chosen) fillRect(pixels, width, height, x, y, w, kCellHeight, kChosenBox);
        drawText(pixels, width, height, x + (w - 8 * int(label.size())) / 2,
                 y + (kCellHeight - 8) / 2, label, chosen ? kChosenColour : kKeyColour);
    }
}

int PadInput::panelKeyAt(int x, int y, int width, int height) const {
    if (!open_) return -1;
    // Where the player saw it; before it was first shown, where it will show.
    const bool seen = placed_ && shownWidth_ == width && shownHeight_ == height;
    const PanelPlace at = seen ? shownAt_ : placeNow(width, height);
    const int x0 = at.x + kBorder, y0 = at.y + kBorder;
    for (int k = 0; k < kPanelKeyCount; ++k) {
        const PanelKey& p = kPanelKeys[k];
        const int left = x0 + p.column * kCellWidth, top = y0 + p.row * kCellHeight;
        if (x >= left && x < left + p.span * kCellWidth && y >= top && y < top + kCellHeight)
            return k;
    }
    return -1;
}

std::vector<int> PadInput::pressesToType(int key) const {
    std::vector<int> presses;
    if (!open_ || key < 0 || key >= kPanelKeyCount) return presses;
    // The fewest moves as the directions move the highlight, rows and columns wrapping round:
    // a search over the keys, each move a press.
    std::vector<int> from(size_t(kPanelKeyCount), -2), by(size_t(kPanelKeyCount), -1);
    std::vector<int> queue{cursor_};
    from[size_t(cursor_)] = -1;
    for (size_t next = 0; next < queue.size() && from[size_t(key)] == -2; ++next) {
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
    for (int at = key; from[size_t(at)] >= 0; at = from[size_t(at)])
        presses.push_back(by[size_t(at)]);
    std::reverse(presses.begin(), presses.end());
    presses.push_back(kConfirm);
    return presses;
}

int PadInput::panelKeyOf(char c) {
    const char upper = char(std::toupper(static_cast<unsigned char>(c)));
    for (int k = 0; k < kPanelKeyCount; ++k)
        if (kPanelKeys[k].typed[0] == upper) return k;
    return -1;
}

void showPad(const PadInput* pad) { gShownPad = pad; }

const ScreenSource& presentedSource() {
    const ScreenSource& game = screenSource();
    if (!gShownPad || !gShownPad->panelOpen() || !game.pixels) return game;
    const size_t count = size_t(game.width) * size_t(game.height);
    gPresentedPixels.assign(game.pixels, game.pixels + count);
    gShownPad->drawPanel(gPresentedPixels.data(), game.width, game.height);
    gPresented = game;
    gPresented.pixels = gPresentedPixels.data();
    gPresented.drawings =
        game.drawings + gShownPad->panelRevision();  // each change of the panel draws too
    return gPresented;
}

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
