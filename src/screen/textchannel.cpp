// screen/textchannel.cpp - the words on the screen: every text the game draws, kept while it shows, and
// handed to the listeners (speech, the text log) in reading order when the game next waits for a key.
#include "screen/textchannel.h"

#include "screen/font.h"

#include <algorithm>
#include <cctype>
#include <tuple>

#include "screen/screen.h"

namespace {

struct ShownText {
    std::string text;
    int x, y, width, height;  // where the routine was asked to draw it, and its extent from there
    int colour;
    std::vector<TextPoint> points;
    // A text that set no pixel: its rectangle on the screen and what the rectangle showed.
    int left = 0, top = 0, right = -1, bottom = -1;
    uint64_t rectangleHash = 0;
    // Reading order: the window it was drawn in (or the text itself), then the drawing order.
    int blockTop = 0, blockLeft = 0;
    uint32_t block = 0, order = 0;
    bool entry = false, chosen = false;
    bool fresh = true;     // drawn since the last settle
    unsigned message = 0;  // the message it was said in
};

struct Window {
    int x1, y1, x2, y2;
    uint32_t order;
};

// What was on the screen when it was last said: a text is known by its place and its words.
struct SaidText {
    std::string text;
    int x, y;
    bool operator==(const SaidText& other) const {
        return x == other.x && y == other.y && text == other.text;
    }
};

// More than a screen can hold: the oldest go first should a screen keep adding texts.
constexpr size_t kMaxTexts = 256;
constexpr size_t kMaxWindows = 64;
// Texts on one row this close together are read as one line ("FontLoad    : " then "Done!").
constexpr int kJoinGap = 8;

std::vector<TextListener> listeners;
bool keepingPlaces = false;
std::vector<ShownText> shown;
std::vector<Window> windows;
std::vector<SaidText> said;
SaidText saidChosen{"", -1, -1};
bool changed = false;
uint32_t nextOrder = 1;
// The messages said of texts that may still show (with how many texts each said), and the next
// message's number.
struct OpenMessage {
    unsigned number;
    int texts;
};
std::vector<OpenMessage> openMessages;
unsigned nextMessage = 1;

uint64_t rectangleHash(int left, int top, int right, int bottom) {
    uint64_t hash = 1469598103934665603ull;
    for (int y = top; y <= bottom; ++y) {
        const uint8_t* row = screenPixels + size_t(y) * size_t(screenWidth);
        for (int x = left; x <= right; ++x) hash = (hash ^ row[x]) * 1099511628211ull;
    }
    return hash;
}

bool stillShown(const ShownText& t) {
    if (t.points.empty()) {
        if (t.right < t.left || t.right >= screenWidth || t.bottom >= screenHeight) return false;
        return rectangleHash(t.left, t.top, t.right, t.bottom) == t.rectangleHash;
    }
    for (const TextPoint& p : t.points) {
        if (p.x < 0 || p.y < 0 || p.x >= screenWidth || p.y >= screenHeight) return false;
        if (screenPixels[size_t(p.y) * size_t(screenWidth) + size_t(p.x)] != t.colour) return false;
    }
    return true;
}

bool readBefore(const ShownText& a, const ShownText& b) {
    return std::tie(a.blockTop, a.blockLeft, a.block, a.order) <
           std::tie(b.blockTop, b.blockLeft, b.block, b.order);
}

// What a voice can say of a drawn text: printable characters (and a language pack's letters),
// blanks run together, nothing at the ends. "" when nothing but blanks and block graphics is left;
// the solid block the loading screen's bar is drawn with is no letter, whatever a pack draws there.
std::string sayable(const std::string& text) {
    constexpr unsigned char kSolidBlock = 219;
    std::string out;
    for (char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        const bool letter = c > 126 && c != kSolidBlock && packGlyphDrawn(c);
        const bool blank = (c < 33 || c > 126) && !letter;
        if (blank) {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += ch;
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// Lines of the texts in reading order; neighbours on one row make one line.
void appendLines(const std::vector<const ShownText*>& texts, std::vector<std::string>& lines) {
    std::string line;
    const ShownText* last = nullptr;
    auto finish = [&]() {
        const std::string words = sayable(line);
        if (!words.empty()) lines.push_back(words);
        line.clear();
    };
    for (const ShownText* t : texts) {
        const int gap = last ? t->x - (last->x + last->width) : -1;
        const bool sameRow = last && t->y == last->y && t->height == last->height;
        if (sameRow && gap >= 0 && gap <= kJoinGap) {
            line += (gap == 0 ? "" : " ") + t->text;
        } else {
            finish();
            line = t->text;
        }
        last = t;
    }
    finish();
}

void handOver(const Utterance& utterance) {
    for (TextListener listener : listeners) listener(utterance);
}

bool known(const std::vector<SaidText>& list, const SaidText& text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

}  // namespace

void addTextListener(TextListener listener) {
    if (!listener) return;
    if (listeners.empty()) forgetScreenText();  // what was drawn before it is not news to it
    listeners.push_back(listener);
}

void removeTextListeners() {
    listeners.clear();
    forgetScreenText();
    said.clear();
    saidChosen = {"", -1, -1};
    changed = false;
    openMessages.clear();
}

bool textChannelOn() { return !listeners.empty(); }

bool textNoted() { return textChannelOn() || keepingPlaces; }

void keepTextPlaces(bool keep) {
    keepingPlaces = keep;
    if (!textNoted()) forgetScreenText();
}

std::vector<platform::TextPlace> shownTextPlaces() {
    std::vector<const ShownText*> order;
    for (const ShownText& t : shown)
        if (!t.points.empty() && stillShown(t)) order.push_back(&t);
    std::stable_sort(order.begin(), order.end(),
                     [](const ShownText* a, const ShownText* b) { return a->order < b->order; });
    std::vector<platform::TextPlace> places;
    for (const ShownText* t : order) {
        // The pixels it set: a text that set none shows nothing to read.
        platform::TextPlace at{t->points[0].x, t->points[0].y, t->points[0].x, t->points[0].y};
        for (const TextPoint& p : t->points) {
            at.left = std::min(at.left, int(p.x));
            at.right = std::max(at.right, int(p.x));
            at.top = std::min(at.top, int(p.y));
            at.bottom = std::max(at.bottom, int(p.y));
        }
        places.push_back(at);
    }
    return places;
}

void noteText(const std::string& text, int x, int y, int width, int height, int colour,
              std::vector<TextPoint>&& points) {
    if (!textNoted()) return;
    changed = true;
    // A text drawn where another began takes its place (a highlight redrawn, a line rewritten);
    // the same words drawn again stay in the message they were said in.
    unsigned message = 0;
    for (const ShownText& old : shown)
        if (old.x == x && old.y == y && old.text == text) message = old.message;
    shown.erase(std::remove_if(shown.begin(), shown.end(),
                               [&](const ShownText& t) { return t.x == x && t.y == y; }),
                shown.end());
    ShownText t;
    t.message = message;
    t.text = text;
    t.x = x;
    t.y = y;
    t.width = width;
    t.height = height;
    t.colour = colour;
    t.points = std::move(points);
    if (t.points.empty()) {
        t.left = std::max(x, 0);
        t.top = std::max(y, 0);
        t.right = std::min(x + width - 1, screenWidth - 1);
        t.bottom = std::min(y + height - 1, screenHeight - 1);
        if (t.right < t.left || t.bottom < t.top) return;  // wholly off the screen
        t.rectangleHash = rectangleHash(t.left, t.top, t.right, t.bottom);
    }
    t.order = nextOrder++;
    t.blockTop = y;
    t.blockLeft = x;
    t.block = t.order;
    for (auto w = windows.rbegin(); w != windows.rend(); ++w) {
        if (x >= w->x1 && x <= w->x2 && y >= w->y1 && y <= w->y2) {
            t.blockTop = w->y1;
            t.blockLeft = w->x1;
            t.block = w->order;
            break;
        }
    }
    if (shown.size() >= kMaxTexts) shown.erase(shown.begin());
    shown.push_back(std::move(t));
}

void noteEntry(bool chosen) {
    if (!textNoted() || shown.empty()) return;
    shown.back().entry = true;
    shown.back().chosen = chosen;
}

void noteWindow(int x1, int y1, int x2, int y2) {
    if (!textNoted()) return;
    changed = true;
    if (windows.size() >= kMaxWindows) windows.erase(windows.begin());
    windows.push_back(
        {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), nextOrder++});
}

void forgetScreenText() {
    shown.clear();
    windows.clear();
    changed = true;
}

void shiftScreenText(int dy) {
    if (!textNoted()) return;
    changed = true;
    for (ShownText& t : shown) {
        t.y += dy;
        t.top += dy;
        t.bottom += dy;
        t.blockTop += dy;
        for (TextPoint& p : t.points) p.y = int16_t(p.y + dy);
    }
    for (Window& w : windows) {
        w.y1 += dy;
        w.y2 += dy;
    }
    // What was said moved with the screen: it is not new where it now stands.
    for (SaidText& s : said) s.y += dy;
    saidChosen.y += dy;
}

void markScreenChanged() { changed = true; }

void sayWords(const std::vector<std::string>& lines) {
    if (!textChannelOn()) return;
    // Whatever the screen did before the words is told first, so they are not cut off by it.
    changed = true;
    settleScreenText();
    Utterance utterance;
    utterance.interrupt = true;
    utterance.number = nextMessage++;
    for (const std::string& line : lines) {
        const std::string words = sayable(line);
        if (!words.empty()) utterance.lines.push_back(words);
    }
    if (!utterance.lines.empty()) handOver(utterance);
}

void tellWords(const std::vector<std::string>& lines) {
    if (!textChannelOn()) return;
    changed = true;
    settleScreenText();
    Utterance utterance;
    utterance.number = nextMessage++;
    for (const std::string& line : lines) {
        const std::string words = sayable(line);
        if (!words.empty()) utterance.lines.push_back(words);
    }
    if (!utterance.lines.empty()) handOver(utterance);
}

SaidMark markSaid() {
    SaidMark mark;
    for (const SaidText& s : said) mark.push_back({s.text, {s.x, s.y}});
    return mark;
}

void rememberSaid(const SaidMark& mark) {
    for (const auto& [text, at] : mark) {
        const SaidText s{text, at.first, at.second};
        if (!known(said, s)) said.push_back(s);
    }
}

void sayScreenAgain() {
    if (!textChannelOn()) return;
    changed = true;
    settleScreenText();
    std::vector<const ShownText*> order, entries;
    const ShownText* chosen = nullptr;
    for (const ShownText& t : shown) order.push_back(&t);
    std::stable_sort(order.begin(), order.end(),
                     [](const ShownText* a, const ShownText* b) { return readBefore(*a, *b); });
    std::vector<const ShownText*> texts;
    for (const ShownText* t : order) {
        if (!t->entry) texts.push_back(t);
        if (t->entry) entries.push_back(t);
        if (t->entry && t->chosen && (!chosen || t->order > chosen->order)) chosen = t;
    }
    Utterance utterance;
    utterance.interrupt = true;
    utterance.number = nextMessage++;
    appendLines(texts, utterance.lines);
    for (const ShownText* entry : entries) appendLines({entry}, utterance.lines);
    if (chosen && entries.size() > 1) appendLines({chosen}, utterance.lines);
    for (ShownText& t : shown) t.message = utterance.number;
    openMessages = {{utterance.number, int(shown.size())}};
    if (!utterance.lines.empty()) handOver(utterance);
}

void settleScreenText() {
    if (!textNoted() || !changed) return;
    changed = false;
    shown.erase(std::remove_if(shown.begin(), shown.end(),
                               [](const ShownText& t) { return !stillShown(t); }),
                shown.end());
    if (!textChannelOn()) return;  // the places alone are kept

    std::vector<const ShownText*> order;
    for (const ShownText& t : shown) order.push_back(&t);
    std::stable_sort(order.begin(), order.end(),
                     [](const ShownText* a, const ShownText* b) { return readBefore(*a, *b); });

    std::vector<SaidText> now;
    const ShownText* chosen = nullptr;
    bool freshEntry = false;
    std::vector<const ShownText*> added, entries;
    for (const ShownText* t : order) {
        const SaidText id{t->text, t->x, t->y};
        now.push_back(id);
        if (t->entry) {
            entries.push_back(t);
            freshEntry = freshEntry || t->fresh;
            if (t->chosen && (!chosen || t->order > chosen->order)) chosen = t;
        } else if (!known(said, id)) {
            added.push_back(t);
        }
    }
    bool removed = false;
    for (const SaidText& id : said) removed = removed || !known(now, id);
    bool anyAdded = !added.empty();
    for (const ShownText* t : entries) anyAdded = anyAdded || !known(said, {t->text, t->x, t->y});

    const SaidText chosenId =
        chosen ? SaidText{chosen->text, chosen->x, chosen->y} : SaidText{"", -1, -1};
    Utterance utterance;
    utterance.number = nextMessage++;
    std::vector<const ShownText*> told;  // the texts whose words this message says
    auto tell = [&](const ShownText* t) {
        appendLines({t}, utterance.lines);
        told.push_back(t);
    };
    if (anyAdded || removed) {
        appendLines(added, utterance.lines);
        told = added;
        if (freshEntry) {
            for (const ShownText* entry : entries) tell(entry);
            if (chosen && entries.size() > 1) tell(chosen);
        }
        // A window drawn again with only less on it (a slain enemy's line gone, a last potion drunk)
        // still says that it is back, by its first line.
        if (utterance.lines.empty() && removed) {
            for (const ShownText* t : order) {
                if (!t->fresh) continue;
                tell(t);
                if (!utterance.lines.empty()) break;
            }
        }
    } else if (chosen && !(chosenId == saidChosen)) {
        // The highlight alone: the next key's words cut it off, so nothing follows it.
        appendLines({chosen}, utterance.lines);
        utterance.interrupt = true;
    }
    said = std::move(now);
    saidChosen = chosenId;
    // The texts said now belong to this message (and those never said with any other); then the
    // messages said before are weighed by what of them still shows: those most of whose texts left
    // the screen (a page turned, a window closed) stop if a voice is still saying them. One that
    // lost a line or two (the hit points redrawn) goes on.
    int texts = 0;
    if (!told.empty()) {
        for (ShownText& t : shown) {
            if (t.message == 0 || std::find(told.begin(), told.end(), &t) != told.end()) {
                t.message = utterance.number;
                ++texts;
            }
        }
    }
    std::vector<OpenMessage> stillOpen;
    for (const OpenMessage& m : openMessages) {
        const auto shows = std::count_if(shown.begin(), shown.end(),
                                         [&](const ShownText& t) { return t.message == m.number; });
        if (2 * shows >= m.texts) {
            stillOpen.push_back(m);
        } else {
            utterance.gone.push_back(m.number);
        }
    }
    openMessages = std::move(stillOpen);
    if (texts > 0) openMessages.push_back({utterance.number, texts});
    for (ShownText& t : shown) t.fresh = false;
    if (!utterance.lines.empty() || utterance.interrupt || !utterance.gone.empty())
        handOver(utterance);
}
