// platform/speech.h - the game's words for players who cannot read the screen: spoken through
// speech-dispatcher (--speech) and written to a text log (--text-log), each line with its retrace.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform {

// The speech rate speech-dispatcher takes: -100 (slowest) to 100, 0 its default.
constexpr int kSlowestSpeech = -100;
constexpr int kFastestSpeech = 100;

// Opens what the options ask for: the text log (false, after one line on stderr, when it cannot be
// written) and the speech (when speech-dispatcher cannot be reached the game says so once on stderr
// and goes on without it). Both are closed when the program ends.
bool openWords(const Options& opts);
bool wordsWanted();  // a text log or a voice is open

// One message of the screen's words. Its lines go to the log as they stand; the voice hears them
// as one message, in a reading a voice says well (speechReading), queued behind the messages still
// being spoken, so every line of a screen is heard to its end.
struct SpokenMessage {
    std::vector<std::string> lines;
    unsigned number = 0;         // the caller's name for it, for gone (0: none)
    bool interrupt = false;      // the player moved on: all that is still being said stops first
    std::vector<unsigned> gone;  // messages whose words left the screen: those still queued or
                                 // being spoken stop; the others go on
};
void sayMessage(const SpokenMessage& message);
// The same for lines that need no number: interrupt as above.
void sayLines(const std::vector<std::string>& lines, bool interrupt);
void closeWords();
// Closes the text log: false, after one line (the file removed), when any of it did not reach the
// disk or the reader it was given to; the run's end asks, as it does of every file it writes.
bool finishTextLog();
// The voice speaks code's language from now on (the language pack's); English without a call.
void setSpeechLanguage(const std::string& code);
// Whether the voice is still saying (or has yet to say) a message it was given.
bool speaking();

// The words the platform says of its own (the on-screen keyboard's) and the voice's readings of
// the screens' numbers, in English by name. Each is marked for the language packs' catalogue
// template, as the game's own texts are.
enum class Said {
    keyboardOpen,  // "Keyboard open, %s": the key under the highlight
    keyboardClosed,
    keyboardSmall,
    keyboardCapitals,
    keyboardCaseSmall,  // the case key under the highlight
    keyboardCaseCapitals,
    keyboardDelete,
    keyboardSpace,
    keyboardEnter,
    readGold,            // "gold %s": the panel's coin
    readPanelHitPoints,  // "hit points %1$s of %2$s": the panel's Hp:90/100
    readHitPoints,       // the status sheets' Hit Points:90/100
    readSheetGold,       // the sheets' and shops' Gold:450
    readEnemy,           // "enemy %1$s, %2$s, %3$s hit points": the enemy rapport
    count
};
extern const char* const kSaidEnglish[int(Said::count)];
// The catalogue of the game's language: an English text (one of the game's table or of kSaidEnglish)
// to the pack's words in UTF-8, or the English itself where the pack has none.
using Translator = std::string (*)(const std::string& english);
// The game hands over its catalogue when it loads a language pack; nullptr goes back to English.
void setTranslator(Translator translate);
// The words in the game's language, UTF-8 (English without a translator); the second with its one
// placeholder filled.
std::string saidWords(Said words);
std::string saidWords(Said words, const std::string& value);

// What the voice is given for lines of the screen: each line in its reading (the readings table:
// "Hp:90/100" is "hit points 90 of 100"), joined into one text. A line that runs on (it ends
// without a stop and the next goes on in small letters, or it fills the window's width) joins the
// next with a space, with no pause; lines that stand apart (menu entries, headings) are parted by
// a stop. A message of one character is a letter ("a" as the letter, not the word).
std::string speechReading(const std::string& line);
std::string spokenText(const std::vector<std::string>& lines);

// The calls into speech-dispatcher go through this table. It holds libspeechd; a test puts a
// fake in its place (and realSpeechLibrary() back when it is done).
struct SpeechLibrary {
    // false, with the reason in problem, when no speech server can be reached
    bool (*open)(int rate, const std::string& voice, std::string& problem);
    // Queues a message behind those being spoken (speech-dispatcher's message priority, which
    // no later message cuts off): its number, or -1 when the server stopped answering.
    long (*say)(const std::string& text);
    long (*sayLetter)(const std::string& letter);
    void (*cancel)();                // stops the message being spoken and drops those queued
    bool (*finished)(long message);  // spoken to its end, or stopped
    void (*close)();
    // The language the voice speaks (a two-letter code); nullptr where the library has no choice.
    void (*language)(const std::string& code) = nullptr;
};
extern SpeechLibrary speechLibrary;
const SpeechLibrary& realSpeechLibrary();

}  // namespace platform
