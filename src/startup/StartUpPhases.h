#pragma once
// The later start-up phases 1A, 1B and 2, and what they build: record-id
// counters, state texts, shortcut tables, stop/fade/release texts, file
// filters and the hotkey array.
#include <array>
#include <string>

// Record-id counters: a new record takes the counter after it is raised by 1.
extern int gnNextProdId;
extern int gnNextCueId;
extern int gnNextSubId;
extern int gnNextAudId;
extern int gnNextDevMapId;
extern int gnNextLvlPtId;
extern int gnNextSliderId;

extern std::array<std::string, 25> gaCueStateText;         // by state 0 to 24; 10 empty
extern std::array<std::string, 25> gaCueStateTextForGrid;
extern std::array<int, 20> gaFavFileShortcut;               // shortcut codes of the favourites

// Long and short texts of the stop/fade/release actions and cue types.
struct tyDescrPair {
    std::string sLong;
    std::string sShort;
};
extern std::array<tyDescrPair, 13> gaSFRActionDescr;
extern std::array<tyDescrPair, 13> gaSFRCueTypeDescr;

// Extension lists and filters of the open-file dialogs.
extern std::string gsMidiExt, gsMidiFilter;
extern std::string gsVideoImageList, gsVideoImageFilter;
extern std::string gsVideoList, gsVideoFilter;
extern std::string gsAudioList, gsAudioFilter;

// Control-interface switches: MIDI, serial, network and DMX, in and out.
extern bool gbMidiInEnabled, gbMidiOutEnabled, gbRS232InEnabled, gbRS232OutEnabled;
extern bool gbNetworkInEnabled, gbNetworkOutEnabled, gbDMXInEnabled, gbDMXOutEnabled;
extern bool gbDMXAvailable;
extern std::string gsHelpFile;
extern int gnMinSlideTime;
extern double gdMinSlideTime;
extern int gnSaveSettingsCount;

// One hotkey key of one bank and the hotkey cue assigned to it.
struct tyHotkey {
    std::string sHotkey;
    int nVKey = 0;
    std::string sHotkeyLabel;
    std::string sCue;
    int nCuePtr = -1;
    int nCueId = -1;  // the cue's record id, which a rename or a move keeps
    int nActivationMethod = 0;
    // The run-time fields of an entry.
    bool bToggleState = false;  // toggle hotkey: 1 after the press that played it
    int nHotkeyListRow = -1;    // row in the main window's hotkey list, -1 not shown
    int nHotkeyBank = 0;        // the bank the entry was filled from, 0 when no cue
};
constexpr int JIX_HOTKEY_BANKS = 13;
constexpr int JIX_HOTKEY_KEYS = 48;
extern std::array<std::array<tyHotkey, JIX_HOTKEY_KEYS>, JIX_HOTKEY_BANKS> gaHotkey;

// Phases 1A and 1B run from the splash continuation, phase 2 from the main
// window's load.
void initialisePart1A();
void initialisePart1B();
void initialisePart2();

void initHotkeyArray();
void setShortcutInfoMain(int nIndex, const std::string& sFunction, const std::string& sDefaultShortcutStr,
                         int nFunctionNo, const std::string& sFunctionDescr);
void setShortcutInfoEditor(int nIndex, const std::string& sFunction, const std::string& sDefaultShortcutStr,
                           int nFunctionNo, const std::string& sFunctionDescr);
void loadSFRActionDescrs();
void setFileTypeList();
