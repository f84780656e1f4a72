#pragma once
// Colour schemes: the records, the four built-in schemes, the current scheme
// and every colour getter the grid, the Go button, the panels and the editors
// read. Colours are 0x00BBGGRR values (red in the lowest byte).

#include <array>
#include <string>
#include <vector>

// Colour item indexes; the two-letter codes are what files and remote apps use.
constexpr int JIX_COL_DF = 0;   // default colours
// The sub-cue types, "Q" and the type letter: 1 to 16.
constexpr int JIX_COL_QF = 1;
constexpr int JIX_COL_QP = 2;
constexpr int JIX_COL_QA = 3;
constexpr int JIX_COL_QI = 4;
constexpr int JIX_COL_QK = 5;
constexpr int JIX_COL_QS = 6;
constexpr int JIX_COL_QL = 7;
constexpr int JIX_COL_QM = 8;
constexpr int JIX_COL_QG = 9;
constexpr int JIX_COL_QT = 10;
constexpr int JIX_COL_QU = 11;
constexpr int JIX_COL_QR = 12;
constexpr int JIX_COL_QQ = 13;
constexpr int JIX_COL_QJ = 14;
constexpr int JIX_COL_QE = 15;
constexpr int JIX_COL_QN = 16;
constexpr int JIX_COL_EN = 17;  // end-of-list row
constexpr int JIX_COL_DP = 18;  // display panel, inactive
constexpr int JIX_COL_DA = 19;  // display panel, active
constexpr int JIX_COL_HK = 20;  // hotkey and externally activated cues
constexpr int JIX_COL_CQ = 21;  // callable cues
constexpr int JIX_COL_RU = 22;  // playing
constexpr int JIX_COL_CT = 23;  // counting down
constexpr int JIX_COL_CM = 24;  // completed
constexpr int JIX_COL_NX = 25;  // next manual cue
constexpr int JIX_COL_PR = 26;  // production properties
constexpr int JIX_COL_CP = 27;  // cue properties
constexpr int JIX_COL_MW = 28;  // main window
constexpr int JIX_LAST_COLOR_ITEM = 28;
constexpr int JIX_BUILT_IN_SCHEMES = 4;

// How the next manual cue is told apart from the others.
constexpr int JIX_COLNX_USE_NX_COLORS = 0;
constexpr int JIX_COLNX_USE_CUE_COLORS = 1;
constexpr int JIX_COLNX_SWAP_CUE_COLORS = 2;
constexpr int JIX_COLNX_LIGHTEN_OTHERS = 3;
constexpr int JIX_COLNX_DARKEN_OTHERS = 4;

// One colour item: six 32-bit fields, in the order the designer keeps them.
struct tyColorItem {
  int bUseDflt = 0;         // takes DF's colours (no effect on DF itself)
  int nBackColor = 0;
  int nTextColor = 0;
  int bOwnColorsSaved = 0;  // the designer kept the item's own colours
  int nOwnBackColor = 0;
  int nOwnTextColor = 0;
};

struct tyColorScheme {
  std::string sSchemeName;  // the key: exact, case-sensitive
  int bBuiltIn = 0;
  int nColNXAction = 0;     // JIX_COLNX_...
  std::array<tyColorItem, JIX_LAST_COLOR_ITEM + 1> aColorItem{};
};

extern std::array<tyColorScheme, JIX_BUILT_IN_SCHEMES> gaBuiltInScheme;
// Built-in schemes at 0 to 3, the user's from 4; as long as its last scheme.
extern std::vector<tyColorScheme> gaColorScheme;
// A full copy of the current scheme: every getter reads this copy.
extern tyColorScheme grColorScheme;
extern tyColorScheme grWorkScheme;  // scratch for the file reader and the designer
// The system's button-face and window-text colours, read once at program start.
extern int gnSysBtnFaceColor;
extern int gnSysWindowTextColor;
extern bool gbSysColorsRead;
// gsColorScheme, the current scheme's name, lives with the preferences (startup/Prefs.h).

// Builds the built-in schemes, appends those of the colour file (empty: the
// user's own), makes gsColorScheme current and recolours a loaded main window.
void initColorHandler(const std::string& sColorFile);
// Makes the named scheme current; an unknown name gives "JIX Default".
void loadGlobalColorScheme(const std::string& sSchemeName);
// Grows gaColorScheme so that nIndex exists.
void checkMaxScheme(int nIndex);
// Sets the colours and use-default flag of one item.
void setColorItem(tyColorScheme& rScheme, int nItemIndex, int nBackColor, int nTextColor, bool bUseDflt);
// DF takes QF's colours and is never use-default itself.
void setDefaultColorItem(tyColorScheme& rScheme);
// Items with use-default take DF's colours: one item, or all 1 to 28 for -1.
void applyUseDfltColors(tyColorScheme& rScheme, int nItemIndex);
// An item's colour in the current scheme; 0 for a negative index.
int getBackColorFromColorScheme(int nItemIndex);
int getTextColorFromColorScheme(int nItemIndex);
// A sub-cue's colour (-5: the sub-cue in the editor); 0 for a negative index.
int getSubBackColor(int pSubPtr);
int getSubTextColor(int pSubPtr);
// A cue's colours as the cue list shows it now, by its state and position.
void getCurrColorsForCue(int pCuePtr, int& nBackColor, int& nTextColor);
// The next manual cue's colours, given its own.
void setColorsForNextManualCue(int nBackColor, int nTextColor, int& nNewBackColor, int& nNewTextColor);
// Any other cue's colours, given its own.
void setColorsForOtherCues(int nBackColor, int nTextColor, int& nNewBackColor, int& nNewTextColor);
// The designer's sample of an item under grWorkScheme's next-cue setting.
void setNXColorsForItemColors(int nItemIndex, int nBackColor, int nTextColor, int& nNewBackColor,
                              int& nNewTextColor);
// Item index of a two-letter code; DF for an unknown code.
int encodeColorItem(const std::string& sCode);
// The two-letter code of an item; empty outside 0 to 28.
std::string decodeColorItem(int nItemIndex);
// The stored keyword of a next-cue setting; "UseNXColors" outside 1 to 4.
std::string decodeColNXAction(int nColNXAction);
// The value of a stored keyword; 0 for an unknown one.
int encodeColNXAction(const std::string& sKeyword);
// The display text of a next-cue setting.
std::string decodeColNXActionL(int nColNXAction);
// 0x00BBGGRR to 0xRRGGBB, the form remote apps take.
int colorToRGB(int nColor);

// ---- The colour scheme file and single-scheme files.
// The colour file read last ("" none), its folder (with its separator) and
// whether it is one of the user's own files rather than a production's.
extern std::string gsColorFile;
extern std::string gsColorFileFolder;
extern bool gbStdColorFile;
// Appends the schemes of a colour file to gaColorScheme from index 4: the
// given file when it exists, else the user's "jix_colors.jixc", else the
// older "jix_colors.jxc" in the Documents folder.
void readXMLColorFile(const std::string& sColorFile);
// Reads the schemes of an open colour file (from its first byte) into
// gaColorScheme from index 4 and returns how many were read; a nesting error
// ends the reading, after telling the user, with the schemes read so far.
struct tyTextFile;
int readColorSchemes(tyTextFile& f, const std::string& sFileName);
// Writes the user's schemes (index 4 on) to "jix_colors.jixc" in the folder
// (empty: the user's folder); false, after telling the user, when it fails.
bool saveXMLColorFile(const std::string& sFolder);
// The folder the designer saves to: the folder of the file in use, or the
// user's folder while none or the older Documents file is in use.
std::string colorSaveFolder();
struct tyXMLOut;
void saveColorItem(tyXMLOut& out, const tyColorScheme& rScheme, int nItemIndex);
// "#" and the 0x00BBGGRR value as six upper-case hexadecimal digits.
std::string colorToHex(int nColor);
// After a production is read: its folder's colour file, else the user's.
void loadColorFileIfExists();
// The export's proposed file: "jix_colors <name>.jixcs" in the production folder.
std::string defaultExportFileName(const std::string& sSchemeName);
// Asks for a file and writes the one scheme to it; true when written.
bool exportColorScheme(const tyColorScheme& rScheme);
// Appends the first named scheme of an exported file to gaColorScheme and
// returns its index; -1 when nothing was imported (the user is told why).
int importColorScheme(const std::string& sPath);
