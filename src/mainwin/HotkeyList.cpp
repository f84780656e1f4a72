// The hotkey list treHotkeys at the right of the display-panel area: which
// key of the bank in force fires what, by activation method, and the panel
// area narrowed beside it or widened when it is hidden.
#include "mainwin/Hotkeys.h"

#include <algorithm>
#include <string>

#include "dialogs/ColorHandler.h"
#include "mainwin/MainWindowLayout.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/gui/Gui.h"
#include "playback/SamQueue.h"
#include "playback/Threads.h"
#include "startup/Globals.h"
#include "startup/Prefs.h"
#include "ui/PreWindows.h"
#include "windows/MainWindowBuilder.h"
#include "startup/Lang.h"

namespace {

constexpr int kBankRowText = 0x00F000;      // green (0, 240, 0), as 0x00BBGGRR
constexpr int kBankRowBack = 0x000000;      // black
constexpr int kHeadingText = 0xE1E1E1;      // light grey (225, 225, 225)
constexpr int kHeadingBack = 0x909090;      // grey (144, 144, 144)
constexpr int kHotkeyListFont = 35;         // the cue-list font

bool anyHotkeyInForce() {
  for (const tyHotkey& h : gaCurrHotkey)
    if (!h.sCue.empty()) return true;
  return false;
}

int panelInnerWidth(int nWidth) { return nWidth - guiScrollBarWidth() - 2 * guiEdgeWidth(); }

int addRow(const std::string& sText, int nText = -1, int nBack = -1) {
  const int nRow = guiAddGadgetItem(gWMN.treHotkeys, -1, sText);
  if (nText >= 0) guiSetGadgetItemColor(gWMN.treHotkeys, nRow, GUI_COLOR_FRONT, nText);
  if (nBack >= 0) guiSetGadgetItemColor(gWMN.treHotkeys, nRow, GUI_COLOR_BACK, nBack);
  return nRow;
}

void addMethodRows(int nMethod, const std::string& sHeading) {
  bool bAny = false;
  for (const tyHotkey& h : gaCurrHotkey) bAny = bAny || (!h.sCue.empty() && h.nActivationMethod == nMethod);
  if (!bAny) return;
  addRow(sHeading, kHeadingText, kHeadingBack);
  for (tyHotkey& h : gaCurrHotkey)
    if (!h.sCue.empty() && h.nActivationMethod == nMethod) h.nHotkeyListRow = addRow(hotkeyRowText(h));
}

void fillList() {
  guiClearGadgetItems(gWMN.treHotkeys);
  for (tyHotkey& h : gaCurrHotkey) h.nHotkeyListRow = -1;
  if (grProd.nCurrHotkeyBank > 0)
    addRow(LangWithParams("HKeys", "BankRow", std::to_string(grProd.nCurrHotkeyBank)), kBankRowText, kBankRowBack);
  addMethodRows(JIX_ACT_HK_TRIGGER, Lang("HKeys", "ListTrigger"));
  addMethodRows(JIX_ACT_HK_TOGGLE, Lang("HKeys", "ListToggle"));
  addMethodRows(JIX_ACT_HK_NOTE, Lang("HKeys", "ListNote"));
}

void setPanelAreaWidth(int nWidth) {
  guiResizeGadget(gWMN.scaCuePanels, GUI_KEEP, GUI_KEEP, nWidth, GUI_KEEP);
  guiSetGadgetAttribute(gWMN.scaCuePanels, GUI_ATTR_INNER_WIDTH, panelInnerWidth(nWidth));
}

// The list as wide as its widest heading in the list's font (a longer
// language's), with room for its frame, margins and scroll bar; the panels
// beside it give up the room.
void fitToHeadings() {
  if (!guiIsFont(kHotkeyListFont)) return;
  const int nWidest = std::max({GetTextWidth(Lang("HKeys", "ListTrigger"), kHotkeyListFont),
                                GetTextWidth(Lang("HKeys", "ListToggle"), kHotkeyListFont),
                                GetTextWidth(Lang("HKeys", "ListNote"), kHotkeyListFont)});
  const int nNeed = nWidest + 8 + 2 * guiEdgeWidth() + guiScrollBarWidth();
  if (nNeed > guiGadgetWidth(gWMN.treHotkeys)) guiResizeGadget(gWMN.treHotkeys, GUI_KEEP, GUI_KEEP, nNeed, GUI_KEEP);
}

// Shows the list at the right of cntSouth; true when the layout changed.
bool layOutShown() {
  fitToHeadings();
  const int nSouthWidth = guiGadgetWidth(gWMN.cntSouth), nSouthHeight = guiGadgetHeight(gWMN.cntSouth);
  const int x = nSouthWidth - guiGadgetWidth(gWMN.treHotkeys);
  bool bChanged = false;
  if (!(grWMN.bHotkeysShownAtLastLayout && guiGadgetX(gWMN.treHotkeys) == x &&
        guiGadgetHeight(gWMN.treHotkeys) == nSouthHeight && guiGadgetWidth(gWMN.scaCuePanels) == x)) {
    setPanelAreaWidth(x);
    guiResizeGadget(gWMN.treHotkeys, x, GUI_KEEP, GUI_KEEP, nSouthHeight);
    setVisible(gWMN.treHotkeys, 1);
    bChanged = true;
  }
  guiSetGadgetColor(gWMN.treHotkeys, GUI_COLOR_FRONT, getTextColorFromColorScheme(JIX_COL_HK));
  guiSetGadgetColor(gWMN.treHotkeys, GUI_COLOR_BACK, getBackColorFromColorScheme(JIX_COL_HK));
  fillList();
  return bChanged;
}

bool layOutHidden() {
  for (tyHotkey& h : gaCurrHotkey) h.nHotkeyListRow = -1;
  const int nSouthWidth = guiGadgetWidth(gWMN.cntSouth);
  const bool bChanged = grWMN.bHotkeysShownAtLastLayout || !guiGadgetHidden(gWMN.treHotkeys) ||
                        guiGadgetWidth(gWMN.scaCuePanels) != nSouthWidth;
  if (!guiGadgetHidden(gWMN.treHotkeys)) setVisible(gWMN.treHotkeys, 0);
  if (bChanged) setPanelAreaWidth(nSouthWidth);
  return bChanged;
}

void resizePanelsToArea() {
  const int nInner = guiGetGadgetAttribute(gWMN.scaCuePanels, GUI_ATTR_INNER_WIDTH);
  for (int n = 0; n <= gnMaxCuePanelCreated; ++n) Pnl_SetWidth(n, nInner);
  samAddRequest("WMN_displayOrHideHotkeys", JIX_SAM_LOAD_CUE_PANELS);
}

}  // namespace

std::string hotkeyRowText(const tyHotkey& h) {
  if (h.nActivationMethod == JIX_ACT_HK_TOGGLE) return h.sHotkey + (h.bToggleState ? "(0)" : "(1)") + ": " + h.sHotkeyLabel;
  return h.sHotkey + ": " + h.sHotkeyLabel;
}

void WMN_loadHotkeyPanel() {
  loadHotkeyArray();
  WMN_displayOrHideHotkeys();
}

void WMN_displayOrHideHotkeys() {
  assertThreadProc(JIX_THREAD_MAIN, "WMN_displayOrHideHotkeys");
  loadCurrHotkeys();
  if (!guiIsWindow(WMN) || !gWMN.treHotkeys || !gWMN.scaCuePanels || !gWMN.cntSouth) return;
  const bool bShow = anyHotkeyInForce() && WMN_currentDisplayOptions().bShowHotkeyList;
  const bool bChanged = bShow ? layOutShown() : layOutHidden();
  if (bChanged) resizePanelsToArea();
  if (guiIsFont(kHotkeyListFont)) jixSetGadgetFont(gWMN.treHotkeys, kHotkeyListFont);
  grWMN.bHotkeysShownAtLastLayout = bShow ? 1 : 0;
}
