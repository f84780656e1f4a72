// The colour-scheme records, the built-in schemes and the choice of the
// current scheme.
#include "dialogs/ColorHandler.h"

#include "common/ErrorRecord.h"
#include "dialogs/fmCollectFiles.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "mainwin/fmMain.h"
#include "platform/gui/Gui.h"
#include "startup/Prefs.h"

// Builds the four built-in schemes, puts them at the head of gaColorScheme, lets the colour file's
// schemes follow them, and copies one scheme into grColorScheme. initColorHandler runs these steps
// in that order, because the file reader starts each scheme from gaBuiltInScheme[0] and numbers
// its own from index 4. The current scheme is a copy, so a change to the list shows there after
// the next loadGlobalColorScheme. Within a scheme, DF is settled first and applyUseDfltColors then
// hands its colours to the items flagged use-default.
std::array<tyColorScheme, JIX_BUILT_IN_SCHEMES> gaBuiltInScheme;
std::vector<tyColorScheme> gaColorScheme;
tyColorScheme grColorScheme;
tyColorScheme grWorkScheme;
int gnSysBtnFaceColor = 0;
int gnSysWindowTextColor = 0;
bool gbSysColorsRead = false;

namespace {

// Red goes in the lowest byte: rgb(179, 228, 255) gives 0x00FFE4B3. Nothing is masked, so each
// part must lie within 0 to 255 or it spills into its neighbour.
constexpr int rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

// One row per item, at the item's index. When bWinDefUsesDflt is true the last two fields are not
// read; buildWinDefScheme takes the system colours instead.
struct tyBuiltInColors {
  int nBack;
  int nText;
  bool bWinDefUsesDflt;  // "JIX WinDef" takes the system colours for this item
  int nWinDefBack;
  int nWinDefText;
};

// Items 1 to 28 of "JIX Default" and, where it has its own, of "JIX WinDef".
constexpr tyBuiltInColors kBuiltIn[JIX_LAST_COLOR_ITEM + 1] = {
    {0, 0, false, 0, 0},  // DF: set from QF, or from the system
    {rgb(179, 228, 255), rgb(15, 46, 91), true, 0, 0},      // QF
    {rgb(224, 241, 124), rgb(96, 16, 0), true, 0, 0},       // QP
    {rgb(244, 228, 227), rgb(176, 76, 72), true, 0, 0},     // QA
    {rgb(208, 228, 232), rgb(15, 46, 91), true, 0, 0},      // QI
    {rgb(249, 249, 44), rgb(83, 41, 0), true, 0, 0},        // QK
    {rgb(253, 253, 172), rgb(144, 56, 24), true, 0, 0},     // QS
    {rgb(253, 253, 172), rgb(128, 64, 0), true, 0, 0},      // QL
    {rgb(136, 228, 80), rgb(0, 0, 0), true, 0, 0},          // QM
    {rgb(225, 252, 205), rgb(96, 16, 0), true, 0, 0},       // QG
    {rgb(225, 252, 205), rgb(96, 16, 0), true, 0, 0},       // QT
    {rgb(225, 252, 205), rgb(96, 16, 0), true, 0, 0},       // QU
    {rgb(225, 252, 205), rgb(96, 16, 0), true, 0, 0},       // QR
    {rgb(255, 255, 223), rgb(128, 0, 128), true, 0, 0},     // QQ
    {rgb(96, 16, 0), rgb(255, 255, 223), true, 0, 0},       // QJ
    {rgb(96, 16, 0), rgb(255, 255, 223), true, 0, 0},       // QE
    {rgb(96, 16, 0), rgb(255, 255, 223), true, 0, 0},       // QN
    {rgb(96, 16, 0), rgb(255, 255, 223), true, 0, 0},       // EN
    {rgb(152, 152, 152), rgb(255, 255, 192), false, rgb(152, 152, 152), rgb(255, 255, 192)},  // DP
    {rgb(192, 192, 192), rgb(0, 0, 0), false, rgb(216, 216, 216), rgb(0, 0, 0)},              // DA
    {rgb(248, 248, 248), rgb(0, 0, 0), true, 0, 0},         // HK
    {rgb(215, 157, 157), rgb(0, 0, 0), true, 0, 0},         // CQ
    {rgb(188, 248, 143), rgb(0, 0, 0), false, rgb(188, 248, 143), rgb(0, 0, 0)},              // RU
    {rgb(255, 255, 128), rgb(0, 0, 0), false, rgb(255, 255, 128), rgb(0, 0, 0)},              // CT
    {rgb(128, 128, 128), rgb(229, 229, 229), false, rgb(216, 216, 216), rgb(0, 0, 0)},        // CM
    {rgb(0, 0, 0), rgb(255, 255, 255), false, rgb(0, 0, 0), rgb(255, 255, 255)},              // NX
    {rgb(247, 249, 155), rgb(0, 0, 0), true, 0, 0},         // PR
    {rgb(136, 228, 80), rgb(152, 68, 32), true, 0, 0},      // CP
    {rgb(128, 128, 128), rgb(255, 255, 255), false, rgb(128, 128, 128), rgb(255, 255, 255)},  // MW
};

// The system's colours are taken once; without a window layer, the common
// light-theme values stand in.
void readSystemColorsOnce() {
  // initColorHandler can run again for another production, and this flag makes each rebuild use
  // the values of the first one.
  if (gbSysColorsRead) return;
  if (guiStarted()) {
    gnSysBtnFaceColor = guiSystemColor(GUI_SYSCOLOR_BTNFACE);
    gnSysWindowTextColor = guiSystemColor(GUI_SYSCOLOR_WINDOWTEXT);
  } else {
    gnSysBtnFaceColor = rgb(240, 240, 240);
    gnSysWindowTextColor = rgb(0, 0, 0);
  }
  gbSysColorsRead = true;
}

// DF is copied from QF, so it can be set no earlier than the loop that fills QF; here DF ends as
// rgb(179, 228, 255) on rgb(15, 46, 91).
tyColorScheme buildDefaultScheme() {
  tyColorScheme s;
  s.sSchemeName = "JIX Default";
  s.bBuiltIn = 1;
  s.nColNXAction = JIX_COLNX_USE_NX_COLORS;
  for (int n = 1; n <= JIX_LAST_COLOR_ITEM; n++) setColorItem(s, n, kBuiltIn[n].nBack, kBuiltIn[n].nText, false);
  setDefaultColorItem(s);
  applyUseDfltColors(s, -1);
  return s;
}

// DF comes straight from the system colours here, not from QF, so readSystemColorsOnce must have
// run. Flagged items, such as QF, store the same pair and keep the flag, so they go on following
// DF if it is changed and applied again.
tyColorScheme buildWinDefScheme() {
  tyColorScheme s;
  s.sSchemeName = "JIX WinDef";
  s.bBuiltIn = 1;
  s.nColNXAction = JIX_COLNX_USE_NX_COLORS;
  setColorItem(s, JIX_COL_DF, gnSysBtnFaceColor, gnSysWindowTextColor, false);
  for (int n = 1; n <= JIX_LAST_COLOR_ITEM; n++) {
    const tyBuiltInColors& c = kBuiltIn[n];
    if (c.bWinDefUsesDflt) setColorItem(s, n, gnSysBtnFaceColor, gnSysWindowTextColor, true);
    else setColorItem(s, n, c.nWinDefBack, c.nWinDefText, false);
  }
  applyUseDfltColors(s, -1);
  return s;
}

void buildBuiltInSchemes() {
  readSystemColorsOnce();
  gaBuiltInScheme[0] = buildDefaultScheme();
  // Light and Dark are copies of the finished scheme 0 and differ from it in name and next-cue
  // setting alone; a colour changed in kBuiltIn's first two columns reaches all three.
  gaBuiltInScheme[1] = gaBuiltInScheme[0];
  gaBuiltInScheme[1].sSchemeName = "JIX Light";
  gaBuiltInScheme[1].nColNXAction = JIX_COLNX_LIGHTEN_OTHERS;
  gaBuiltInScheme[2] = gaBuiltInScheme[0];
  gaBuiltInScheme[2].sSchemeName = "JIX Dark";
  gaBuiltInScheme[2].nColNXAction = JIX_COLNX_DARKEN_OTHERS;
  gaBuiltInScheme[3] = buildWinDefScheme();
}

}  // namespace

void initColorHandler(const std::string& sColorFile) {
  buildBuiltInSchemes();
  // Replaces the whole list, so schemes from a colour file read earlier do not linger when another
  // is loaded.
  gaColorScheme.assign(gaBuiltInScheme.begin(), gaBuiltInScheme.end());
  readXMLColorFile(sColorFile);
  // Must follow the file: the wanted name may belong to a user scheme, and a search before it is
  // read would fall back to scheme 0 and overwrite gsColorScheme.
  loadGlobalColorScheme(gsColorScheme);
  if (gbMainWindowOpened) WMN_setFormColors();
}

void loadGlobalColorScheme(const std::string& sSchemeName) {
  if (gaColorScheme.empty()) return;  // nothing built yet
  // Scheme 0 is the fallback, and the first match wins: a file scheme that is also called "JIX
  // Dark" sits at 4 or later, so the built-in one at 2 is taken.
  const tyColorScheme* pFound = &gaColorScheme[0];
  for (const tyColorScheme& s : gaColorScheme) {
    if (s.sSchemeName == sSchemeName) {
      pFound = &s;
      break;
    }
  }
  grColorScheme = *pFound;
  // Stores the name really found, so an unknown name is replaced by "JIX Default" in the
  // preference too. initColorHandler passes gsColorScheme itself as the argument, so this write
  // has to come after the search.
  gsColorScheme = grColorScheme.sSchemeName;
}

void checkMaxScheme(int nIndex) {
  // With four schemes, index 4 grows the list to five, the new one having an empty name; an index
  // already present changes nothing. Growing may move the records, so pointers and references into
  // gaColorScheme must not be kept across this call.
  if (nIndex >= (int)gaColorScheme.size()) gaColorScheme.resize(nIndex + 1);
}

// Leaves the designer's own-colour fields as they are. With bUseDflt true the colours given are
// stored all the same, until applyUseDfltColors overwrites them.
void setColorItem(tyColorScheme& rScheme, int nItemIndex, int nBackColor, int nTextColor, bool bUseDflt) {
  checkSubscript(nItemIndex, JIX_LAST_COLOR_ITEM, "aColorItem", "setColorItem");
  tyColorItem& c = rScheme.aColorItem[nItemIndex];
  c.nBackColor = nBackColor;
  c.nTextColor = nTextColor;
  c.bUseDflt = bUseDflt ? 1 : 0;
}

// Takes QF's colours as they stand now, so QF must be complete. Items that follow DF do not change
// until applyUseDfltColors is called.
void setDefaultColorItem(tyColorScheme& rScheme) {
  tyColorItem& df = rScheme.aColorItem[JIX_COL_DF];
  df.nBackColor = rScheme.aColorItem[JIX_COL_QF].nBackColor;
  df.nTextColor = rScheme.aColorItem[JIX_COL_QF].nTextColor;
  df.bUseDflt = 0;
}

// Writes DF's colours into the flagged items themselves, because several getters read an item's
// colours without testing its flag. Call it after any change to DF or to a flag.
void applyUseDfltColors(tyColorScheme& rScheme, int nItemIndex) {
  const tyColorItem& df = rScheme.aColorItem[JIX_COL_DF];
  // For example, -1 covers 1 to 28 and 5 covers QK alone, while 0 leaves by the return below.
  const int nFirst = nItemIndex == -1 ? 1 : nItemIndex;
  const int nLast = nItemIndex == -1 ? JIX_LAST_COLOR_ITEM : nItemIndex;
  if (nFirst < 1) return;  // DF is never changed
  checkSubscript(nLast, JIX_LAST_COLOR_ITEM, "aColorItem", "applyUseDfltColors");
  for (int n = nFirst; n <= nLast; n++) {
    tyColorItem& c = rScheme.aColorItem[n];
    if (!c.bUseDflt) continue;
    c.nBackColor = df.nBackColor;
    c.nTextColor = df.nTextColor;
  }
}
