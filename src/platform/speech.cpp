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

// How the voice reads what the screens write: one row a pattern (ECMAScript) and its reading.
// The screen keeps its own text; only the voice hears these.
struct Reading {
    const char* pattern;
    const char* reading;
};
constexpr Reading kReadings[] = {
    {"^= ([0-9]+)$", "gold $1"},                                   // the panel's coin
    {"\\bHp:([0-9]+)/([0-9]+)", "hit points $1 of $2"},            // the panel
    {"\\bHit Points:([0-9]+)/([0-9]+)", "Hit points $1 of $2"},    // the status sheets
    {"\\bGold:([0-9]+)", "Gold $1"},                               // the sheets and shops
    {"^([0-9]): (.+) /([0-9]+)$", "enemy $1, $2, $3 hit points"},  // the enemy rapport
    {"\\bdmg\\.", "damage."},                                      // the blows
    {"\\bhit's\\b", "hits"},                                       // the enemies' blows
    {"^([A-Z])\\) ", "$1, "},                                      // "A) Fight"
    {" -([0-9]+) gold$", ", $1 gold"},                             // the shops' prices
};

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

std::string speechReading(const std::string& line) {
    static const std::vector<std::pair<std::regex, std::string>> readings = [] {
        std::vector<std::pair<std::regex, std::string>> list;
        for (const Reading& r : kReadings) list.emplace_back(std::regex(r.pattern), r.reading);
        return list;
    }();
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
