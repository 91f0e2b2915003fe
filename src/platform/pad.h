// platform/pad.h - the game pad as the game reads it: buttons bound to game keys, the held
// directions' repeat, and the on-screen keyboard (inside the platform only).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace platform::detail {

// The buttons in SDL's order and by SDL's names; a is the bottom face button, b the right, x the
// left, y the top, wherever the pad's maker printed which letter.
enum PadButton : int {
    kPadA,
    kPadB,
    kPadX,
    kPadY,
    kPadBack,
    kPadStart,
    kPadLeftShoulder,
    kPadRightShoulder,
    kPadDpUp,
    kPadDpDown,
    kPadDpLeft,
    kPadDpRight,
};
const char* padButtonName(int button);
int padButtonFromName(const std::string& name);  // -1: no button of that name
const char* padActionName(int action);           // a game key's [keys] name, "keyboard" or "none"
int padActionFromName(const std::string& name);  // -1: no action of that name

// What each button of one pad does.
struct PadMap {
    int action[kPadButtonCount];
};
const PadMap& defaultPadMap();  // by position, the confirm at the bottom
// A pad's table: the built-in one with the settings' rows over it, then a and b trading their
// actions on a pad that confirms on the right (nintendo: its type says so), unless the layout
// setting says otherwise.
PadMap padMap(const Options& opts, bool nintendo);

// The on-screen keyboard's layouts by the names of the [gamepad] keyboard setting and of the
// "keyboard" line of input scripts and recordings.
const char* panelLayoutName(PanelLayout layout);
bool panelLayoutFromName(const std::string& name, PanelLayout& layout);

// A held direction types its key again, as a held keyboard key repeats: after half a second, then
// 35 times a second (in 70 Hz ticks).
constexpr int kPadRepeatDelay = 35;
constexpr int kPadRepeatEvery = 2;

// Where the on-screen keyboard lies over a picture of that size (its top-left corner), clear of
// the texts showing there (in drawing order) as far as it can be.
struct PanelPlace {
    int x, y;
};
PanelPlace panelPlace(int width, int height, const std::vector<TextPlace>& texts,
                      PanelLayout layout = PanelLayout::Classic);
// A key's cell on the picture: its top-left corner, width and height.
struct PanelBox {
    int x, y, w, h;
};

// All pads as one, and the on-screen keyboard they open. Presses come as actions (the pad's
// table already applied), so the same model serves real pads, input scripts and replays.
class PadInput {
public:
    // Whether a press of this action types a key now (else it works the panel, or does nothing).
    bool typesKey(int action) const;
    // A press and its release, or a press alone while the button stays down: the key it types
    // ("" when none). A held direction repeats through tick().
    std::string press(int action);
    std::string buttonDown(int action);
    void buttonUp(int action);
    // One 70 Hz tick with buttons held: true, with the action to press again, when a held
    // direction repeats.
    bool tick(int& action);
    void takeHeld();  // the held table as the buttons left it, taken at each retrace
    bool isHeld(int scanCode) const;
    bool isDown(int scanCode) const;  // held now, not as taken at the last retrace
    bool panelOpen() const { return open_; }
    uint32_t panelRevision() const {
        return revision_;
    }  // changes whenever the panel looks different
    bool repeating() const { return repeatAction_ >= 0; }  // a held direction will type again
    bool anyDown() const;                                  // a button holds a game key
    // The panel over a copy of the game's picture (palette indices), clear of the texts the
    // game shows (setTextPlaceSource); nothing when it is closed.
    void drawPanel(uint8_t* pixels, int width, int height) const;
    // The panel's key at a point of that picture, where the panel was last drawn; -1 where there
    // is none or the panel is closed.
    int panelKeyAt(int x, int y, int width, int height) const;
    // Where that key stands on the picture; false where there is none or the panel is closed.
    bool panelKeyBox(int key, int width, int height, PanelBox& box) const;
    // The presses that type that key as a pad would: directions to move the highlight there by
    // the shortest way (names: onto its three), then the button that types it (confirm; names:
    // talk, confirm or back for the left, middle or right of the three). A pointer's tap on the panel is these presses, so that
    // recordings hold it as the pad lines that replay it.
    std::vector<int> pressesToType(int key) const;
    // The panel's key that types c (a letter in either case; '\0' the case key), -1 for none.
    static int panelKeyOf(char c, PanelLayout layout = PanelLayout::Classic);
    bool smallLetters() const { return lower_; }
    // The panel's keys and moves; a new layout puts the highlight where that layout opens, in
    // capitals.
    void setLayout(PanelLayout layout);
    PanelLayout layout() const { return layout_; }

private:
    int down_[kGameKeyCount] = {};  // how many buttons hold each game key
    bool held_[kGameKeyCount] = {};
    int repeatAction_ = -1;  // the direction that repeats, -1: none
    int repeatIn_ = 0;       // ticks until it types again
    bool open_ = false;
    int cursor_ = 0;      // the panel's highlighted key
    bool lower_ = false;  // its letters type in lower case
    PanelLayout layout_ = PanelLayout::Classic;
    int word_ = 0;  // names: the characters typed of the word since its start
    uint32_t revision_ = 0;
    // Where the open panel was last drawn, on a picture of what size: a tap finds its keys there.
    mutable PanelPlace shownAt_{0, 0};
    PanelBox keyBox(int key, int width, int height) const;  // the key's cell where it shows
    mutable int shownWidth_ = 0, shownHeight_ = 0;
    mutable bool placed_ = false;
    bool speaks_ = true;  // says what the panel does (platform/speech.h); a probe's copy does not
    std::string pressPanel(int action);
    int panelAction(int action) const;
    int keyTypedBy(int action) const;
    std::string typeKey(int key);
    std::string spokenLabel(int key) const;
    void sayPanel(bool wasOpen, int wasAt, bool wasLower) const;
};

// The pad model whose panel the host shows over the picture (nullptr: none), and its layout
// (classic when there is none).
void showPad(const PadInput* pad);
PanelLayout shownPanelLayout();
// The screen source as the player sees it: the game's picture with the panel over it when open.
const ScreenSource& presentedSource();
bool writePresentedShot(const std::string& path);  // that picture as a PNG, palette applied

}  // namespace platform::detail
