// platform/speech.cpp - the game's words for players who cannot read the screen: spoken through
// speech-dispatcher (--speech) and written to a text log (--text-log), each line with its retrace.
#include "platform/speech.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <regex>

#include "platform/backend.h"

namespace platform {

namespace {

std::FILE* gLog = nullptr;
std::string gLogPath;
int gLogError = 0;  // the first error writing the log, 0 while every byte went out
bool gSpeaking = false;
bool gOpened = false;

// A message handed to the voice and not known to be finished.
struct Pending {
    unsigned number;
    long id;
    std::string text;
};
std::vector<Pending> gPending;

}  // namespace

// Marked N_ for xgettext (scripts/make-pot.sh), as the game's table of texts is.
#define N_(text) text
const char* const kSaidEnglish[int(Said::count)] = {
    N_("Keyboard open, %s"),
    N_("Keyboard closed"),
    N_("Small letters"),
    N_("Capitals"),
    N_("Case key, now small letters"),
    N_("Case key, now capitals"),
    N_("Delete"),
    N_("Space"),
    N_("Enter"),
    N_("gold %s"),
    N_("hit points %1$s of %2$s"),
    N_("Hit points %1$s of %2$s"),
    N_("Gold %s"),
    N_("enemy %1$s, %2$s, %3$s hit points"),
};
#undef N_

namespace {

Translator gTranslate = nullptr;
unsigned gTranslatorRevision = 0;  // the readings are made afresh when the language changes

std::string inLanguage(const std::string& english) {
    return gTranslate ? gTranslate(english) : english;
}

// How the voice reads what the screens write: one row a pattern and its reading. A row that names
// the screen's text it reads (by its English, as the game's table has it) takes its pattern from
// that text in the game's language, each placeholder a number; the other rows read what is the
// same in every language. The screen keeps its own text; only the voice hears these.
struct Reading {
    const char* drawn;    // the screen's text ("Hp:%s/%s"), or nullptr
    const char* pattern;  // without a drawn text: the pattern itself (ECMAScript)
    int said;             // the reading of kSaidEnglish, -1 for the one below
    const char* reading;  // the reading, "$1" for a pattern's first value
};
constexpr Reading kReadings[] = {
    {nullptr, "^= ([0-9]+)$", int(Said::readGold), nullptr},                // the panel's coin
    {"Hp:%s/%s", nullptr, int(Said::readPanelHitPoints), nullptr},          // the panel
    {"Hit Points:%s/%s", nullptr, int(Said::readHitPoints), nullptr},       // the status sheets
    {"Gold:%s", nullptr, int(Said::readSheetGold), nullptr},                // the sheets and shops
    {nullptr, "^([0-9]): (.+) /([0-9]+)$", int(Said::readEnemy), nullptr},  // the enemy rapport
    {nullptr, "\\bdmg\\.", -1, "damage."},                                  // the blows
    {nullptr, "\\bhit's\\b", -1, "hits"},                                   // the enemies' blows
    {nullptr, "^([A-Z])\\) ", -1, "$1, "},                                  // "A) Fight"
    {nullptr, " -([0-9]+) ([^ ]+)$", -1, ", $1 $2"},  // the shops' prices, in the pack's coin
};

// A pattern of the screen's text: its letters as they stand, a number for each placeholder, from a
// word's start. values gets the value number of each group in turn.
std::string patternOf(const std::string& drawn, std::vector<int>& values) {
    std::string pattern;
    if (!drawn.empty() && std::isalnum(static_cast<unsigned char>(drawn[0]))) pattern = "\\b";
    int next = 0;
    for (size_t i = 0; i < drawn.size(); ++i) {
        if (drawn[i] == '%' && i + 1 < drawn.size() && drawn[i + 1] == 's') {
            values.push_back(++next);
            pattern += "([0-9]+)";
            ++i;
            continue;
        }
        if (drawn[i] == '%' && i + 3 < drawn.size() &&
            std::isdigit(static_cast<unsigned char>(drawn[i + 1])) && drawn[i + 2] == '$' &&
            drawn[i + 3] == 's') {
            values.push_back(drawn[i + 1] - '0');
            pattern += "([0-9]+)";
            i += 3;
            continue;
        }
        if (std::strchr("\\^$.|?*+()[]{}", drawn[i])) pattern += '\\';
        pattern += drawn[i];
    }
    return pattern;
}

// A reading in the game's language with each placeholder as the group that holds its value:
// "hit points %1$s of %2$s" is "hit points $1 of $2" where the screen shows the first value first.
std::string replacementOf(const std::string& reading, const std::vector<int>& values) {
    const auto groupOf = [&](int value) {
        for (size_t g = 0; g < values.size(); ++g)
            if (values[g] == value) return "$" + std::to_string(g + 1);
        return std::string();
    };
    std::string out;
    int next = 0;
    for (size_t i = 0; i < reading.size(); ++i) {
        if (reading[i] == '%' && i + 1 < reading.size() && reading[i + 1] == 's') {
            out += groupOf(++next);
            ++i;
        } else if (reading[i] == '%' && i + 3 < reading.size() &&
                   std::isdigit(static_cast<unsigned char>(reading[i + 1])) &&
                   reading[i + 2] == '$' && reading[i + 3] == 's') {
            out += groupOf(reading[i + 1] - '0');
            i += 3;
        } else {
            out += reading[i] == '$' ? "$$" : std::string(1, reading[i]);
        }
    }
    return out;
}

// A server that stops answering is given up once, with one line, and the game goes on silent.
void speechLost() {
    std::fprintf(
        stderr, "gloomfen: speech-dispatcher stopped answering; the game goes on without speech\n");
    speechLibrary.close();
    gSpeaking = false;
    gPending.clear();
}

// Hands one text to the voice; false when the server is lost.
bool send(unsigned number, const std::string& text) {
    const long id = text.size() == 1 ? speechLibrary.sayLetter(text) : speechLibrary.say(text);
    if (id < 0) {
        speechLost();
        return false;
    }
    gPending.push_back({number, id, text});
    return true;
}

bool isStop(char c) { return c == '.' || c == '!' || c == '?' || c == ':' || c == ';' || c == ','; }

// A window's line holds 39 characters: a line that fills most of it and ends inside a sentence
// was wrapped.
constexpr size_t kWrappedShortest = 30, kWrappedLongest = 39;

bool runsOn(const std::string& line, const std::string& next) {
    if (line.empty() || next.empty()) return true;
    if (isStop(line.back())) return true;  // its own stop is pause enough
    if (std::islower(static_cast<unsigned char>(next[0]))) return true;
    return line.size() >= kWrappedShortest && line.size() <= kWrappedLongest &&
           std::isalpha(static_cast<unsigned char>(line.back()));
}

}  // namespace

SpeechLibrary speechLibrary = realSpeechLibrary();

void setTranslator(Translator translate) {
    gTranslate = translate;
    ++gTranslatorRevision;
}

std::string saidWords(Said words) { return inLanguage(kSaidEnglish[int(words)]); }

std::string saidWords(Said words, const std::string& value) {
    std::string text = saidWords(words);
    const size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, value);
    return text;
}

std::string speechReading(const std::string& line) {
    static std::vector<std::pair<std::regex, std::string>> readings;
    static unsigned madeFor = ~0u;
    if (madeFor != gTranslatorRevision) {
        readings.clear();
        for (const Reading& r : kReadings) {
            std::vector<int> values;
            std::string pattern = r.pattern ? r.pattern : patternOf(inLanguage(r.drawn), values);
            if (r.pattern)
                for (int g = 1; g <= int(std::regex(pattern).mark_count()); ++g)
                    values.push_back(g);
            const std::string reading =
                r.said < 0 ? r.reading : replacementOf(inLanguage(kSaidEnglish[r.said]), values);
            readings.emplace_back(std::regex(pattern), reading);
        }
        madeFor = gTranslatorRevision;
    }
    std::string out = line;
    for (const auto& [pattern, reading] : readings) out = std::regex_replace(out, pattern, reading);
    return out;
}

std::string spokenText(const std::vector<std::string>& lines) {
    std::string text, last;
    for (const std::string& line : lines) {
        if (line.empty()) continue;
        if (lines.size() == 1 && line.size() == 1) return line;  // a letter
        const std::string read = speechReading(line);
        if (!text.empty()) text += runsOn(last, read) ? " " : ". ";
        text += read;
        last = read;
    }
    return text;
}

bool openWords(const Options& opts) {
    if (gOpened) return true;
    if (!opts.textLog.empty()) {
        gLog = std::fopen(opts.textLog.c_str(), "w");
        gLogPath = opts.textLog;
        if (!gLog) {
            std::fprintf(stderr, "gloomfen: cannot write the text log %s: %s\n",
                         opts.textLog.c_str(), std::strerror(errno));
            return false;
        }
    }
    if (opts.speech) {
        std::string problem;
        gSpeaking = speechLibrary.open(opts.speechRate, opts.speechVoice, problem);
        if (!gSpeaking)
            std::fprintf(stderr,
                         "gloomfen: speech-dispatcher cannot be reached (%s); the game goes on "
                         "without speech\n",
                         problem.c_str());
    }
    gOpened = true;
    atEnd(EndStep::Files, closeWords);
    return true;
}

bool wordsWanted() { return gLog || gSpeaking; }

void sayMessage(const SpokenMessage& message) {
    if (gLog) {
        for (const std::string& line : message.lines)
            if (std::fprintf(gLog, "%u %s\n", retraceCount(), line.c_str()) < 0 && !gLogError)
                gLogError = errno;
        // A game that is killed keeps what it said; a full disk or a reader gone shows here.
        if (std::fflush(gLog) != 0 && !gLogError) gLogError = errno;
    }
    if (!gSpeaking) return;
    gPending.erase(std::remove_if(gPending.begin(), gPending.end(),
                                  [](const Pending& p) { return speechLibrary.finished(p.id); }),
                   gPending.end());
    auto isGone = [&](const Pending& p) {
        return std::find(message.gone.begin(), message.gone.end(), p.number) != message.gone.end();
    };
    if (message.interrupt) {
        speechLibrary.cancel();
        gPending.clear();
    } else if (std::any_of(gPending.begin(), gPending.end(), isGone)) {
        // The voice stops only all at once: what is still on the screen is said again after it.
        std::vector<Pending> keep;
        for (const Pending& p : gPending)
            if (!isGone(p)) keep.push_back(p);
        speechLibrary.cancel();
        gPending.clear();
        for (const Pending& p : keep)
            if (!send(p.number, p.text)) return;
    }
    const std::string text = spokenText(message.lines);
    if (!text.empty()) send(message.number, text);
}

void sayLines(const std::vector<std::string>& lines, bool interrupt) {
    SpokenMessage message;
    message.lines = lines;
    message.interrupt = interrupt;
    sayMessage(message);
}

bool speaking() {
    return gSpeaking && std::any_of(gPending.begin(), gPending.end(),
                                    [](const Pending& p) { return !speechLibrary.finished(p.id); });
}

void setSpeechLanguage(const std::string& code) {
    if (gSpeaking && speechLibrary.language) speechLibrary.language(code);
}

bool finishTextLog() {
    if (!gLog) return gLogError == 0;  // closed already (the end of the program comes once)
    if (std::fflush(gLog) != 0 && !gLogError) gLogError = errno;
    if (std::fclose(gLog) != 0 && !gLogError) gLogError = errno;
    gLog = nullptr;
    if (gLogError == 0) return true;
    detail::reportIncompleteFile(gLogPath, gLogError);
    return false;
}

void closeWords() {
    finishTextLog();
    if (gSpeaking) speechLibrary.close();
    gSpeaking = false;
    gOpened = false;
    gPending.clear();
}

}  // namespace platform
