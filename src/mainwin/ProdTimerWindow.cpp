// The production timer actions window: one row per enabled cue with the
// action the cue takes on the production timer, and the two settings of the
// timer's history file. Changes are applied together as one undoable step.
#include <algorithm>
#include <array>
#include <cmath>

#include "common/Codecs.h"
#include "mainwin/CueGrid.h"
#include "mainwin/ShowWindows.h"
#include "model/CueCommon.h"
#include "model/UndoRedo.h"
#include "playback/WorkerThreads.h"
#include "prodfile/ProdTimerHist.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "startup/Tracing.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"

tyWPT gWPT;
std::vector<tyWPTRow> gaWPTRow;
bool gbWPTChanges = false;

namespace {

constexpr int kVkEscape = 0x1B;
constexpr int kMenuEscape = 2;
constexpr int kActionCount = 7;  // 0 none, then Start_S ... Resume_E
constexpr int kSeparatorColor = 0xC0C0C0;

// The list texts, in the language loaded when the list was last filled.
std::array<std::string, kActionCount> gaActionTexts;

int sx(double v) { return static_cast<int>(std::lround(v * _ScaleDPI_X_)); }
int sy(double v) { return static_cast<int>(std::lround(v * _ScaleDPI_Y_)); }

int rowCount() { return static_cast<int>(gaWPTRow.size()) - 1; }

int enabledCueCount() {
  int n = 0;
  for (int i = 1; i <= gnLastCue; i++)
    if (aCue[i].bEnabled) n++;
  return n;
}

// The action a row's list shows (0 when nothing is selected).
int selectedAction(const tyWPTRow& r) {
  const int nItem = guiGetGadgetState(r.cboProdTimer);
  return nItem >= 0 ? static_cast<int>(guiGetGadgetItemData(r.cboProdTimer, nItem)) : 0;
}

bool checked(int nGadget) { return guiGetGadgetState(nGadget) == 1; }

// The history-file name reads the window's check boxes while it is open.
bool windowChoices(bool& bSave, bool& bTimeStamp) {
  if (!guiIsWindow(WPT)) return false;
  bSave = checked(gWPT.chkSaveProdTimerHistory);
  bTimeStamp = checked(gWPT.chkTimeStampProdTimerHistoryFiles);
  return true;
}

std::string fileNamePart(const std::string& sPath) {
  const size_t n = sPath.find_last_of('/');
  return n == std::string::npos ? sPath : sPath.substr(n + 1);
}

void buildRows(int nWidth) {
  const int nRowHeight = sy(27);
  const int nInner = std::max(1, rowCount()) * nRowHeight;
  const int nOuter = nWidth - sx(16);
  gWPT.scaCueList = jixScrollAreaGadget(sx(8), sy(26), nOuter, sy(300), nOuter, nInner, nRowHeight,
                                        GUI_SCROLLAREA_SINGLE, "scaCueList");
  // The rows take what the area leaves beside its frame, as the style draws
  // it, and a vertical scroll bar: nothing is left to scroll sideways.
  guiSetGadgetAttribute(gWPT.scaCueList, GUI_ATTR_INNER_WIDTH,
                        nOuter - 2 * guiGadgetFrameWidth(gWPT.scaCueList) - guiScrollBarWidth());
  int n = 1;
  for (int i = 1; i <= gnLastCue && n <= rowCount(); i++) {
    if (!aCue[i].bEnabled) continue;
    tyWPTRow& r = gaWPTRow[n];
    const std::string sIdx = "[" + std::to_string(n) + "]";
    const int y = (n - 1) * nRowHeight + sy(2);
    r.nCuePtr = i;
    r.txtCue = jixStringGadget(sx(4), y, sx(64), sy(21), "", JIX_STRING_READONLY, "txtCue" + sIdx);
    r.txtDescr = jixStringGadget(sx(72), y, sx(220), sy(21), "", JIX_STRING_READONLY, "txtDescr" + sIdx);
    r.cboProdTimer = jixComboBoxGadget(sx(296), y, sx(280), sy(21), 0, "cboProdTimer" + sIdx);
    r.lnSeparator = jixLineGadget(sx(4), y + sy(24), sx(572), 1, kSeparatorColor, 0, "lnSeparator" + sIdx);
    n++;
  }
  jixCloseGadgetList();
}

void buildHistFileOptions(int nWidth, int y) {
  const int w = nWidth - sx(16);
  gWPT.cntHistFile = jixContainerGadget(sx(8), y, w, sy(84), GUI_CONTAINER_SINGLE, "cntHistFile");
  gWPT.chkSaveProdTimerHistory =
      jixCheckBoxGadget(sx(8), sy(4), w - sx(16), sy(20), Lang("WPT", "chkSavePTHist"), 0, "chkSaveProdTimerHistory");
  jixGadgetToolTip(gWPT.chkSaveProdTimerHistory, Lang("WPT", "chkSavePTHistTT"));
  gWPT.chkTimeStampProdTimerHistoryFiles = jixCheckBoxGadget(
      sx(8), sy(26), w - sx(16), sy(20), Lang("WPT", "chkTimeStampPTHist"), 0, "chkTimeStampProdTimerHistoryFiles");
  gWPT.lblHistFileName = jixTextGadget(sx(8), sy(48), w - sx(16), sy(15), "", 0, "lblHistFileName");
  gWPT.lblHistFileName2 = jixTextGadget(sx(8), sy(64), w - sx(16), sy(15), "", 0, "lblHistFileName2");
  jixCloseGadgetList();
}

// Both history settings in the value the production's record compares: a
// change of the time-stamping alone is a change, not one the undo drops.
int32_t histSettings() {
  return (grProd.bProdTimerSaveHist ? 1 : 0) | (grProd.bProdTimerTimeStampHist ? 2 : 0);
}

void discardAndUnload() {
  gbWPTChanges = false;
  WPT_Form_Unload();
}

}  // namespace

void createfmProdTimer(int nParentWindow) {
  if (!guiStarted()) return;
  if (guiIsWindow(WPT)) jixCloseWindow(WPT);
  gaWPTRow.assign(enabledCueCount() + 1, tyWPTRow{});
  const int w = sx(620), h = sy(470);
  if (!guiOpenWindow(WPT, 0, 0, w, h, Lang("WPT", "Window"),
                     GUI_WINDOW_SYSTEM_MENU | GUI_WINDOW_INVISIBLE | GUI_WINDOW_WINDOW_CENTERED,
                     guiIsWindow(nParentWindow) ? nParentWindow : -1))
    return;
  registerWindow(WPT, "WPT(fmProdTimer)", nParentWindow);
  gWPT.txtDummy = jixStringGadget(-200, -200, sx(20), sy(20), "", 0, "txtDummy");
  setDummyGadgetFlag(gWPT.txtDummy, 1);
  gWPT.lblProdTimer = jixTextGadget(sx(308), sy(8), sx(280), sy(15), Lang("WPT", "lblProdTimer"), 0, "lblProdTimer");
  buildRows(w);
  buildHistFileOptions(w, sy(334));
  const int bw = sx(81), bh = sy(25), by = h - bh - sy(10);
  int x = w - 4 * (bw + sx(6)) - sx(2);
  gWPT.cmdOK = jixButtonGadget(x, by, bw, bh, Lang("Btns", "OK"), GUI_BUTTON_DEFAULT, "cmdOK");
  gWPT.cmdCancel = jixButtonGadget(x += bw + sx(6), by, bw, bh, Lang("Btns", "Cancel"), 0, "cmdCancel");
  gWPT.cmdApply = jixButtonGadget(x += bw + sx(6), by, bw, bh, Lang("Btns", "Apply"), 0, "cmdApply");
  gWPT.btnHelp = jixButtonGadget(x += bw + sx(6), by, bw, bh, Lang("Btns", "Help"), 0, "btnHelp");
  guiAddKeyboardShortcut(WPT, kVkEscape, kMenuEscape);
}

void WPT_Form_Show(int nParentWindow, int bModal, int nReturnFunction, int nReturnParam) {
  WPT_Form_Load(nParentWindow);
  if (!guiIsWindow(WPT)) return;
  setWindowModal(WPT, bModal, nReturnFunction, nReturnParam);
  setWindowVisible(WPT, 1);
  guiSetActiveWindow(WPT);
}

void WPT_Form_Load(int nParentWindow) {
  if (!guiIsWindow(WPT) || gaWindowProps[WPT].nParentWindowNo != nParentWindow) createfmProdTimer(nParentWindow);
  if (!guiIsWindow(WPT)) return;
  gfnProdTimerWindowChoices = windowChoices;
  setFormPosition(WPT, windowPrefs("ProdTimer"), -1, false);
  WPT_populateCueList();
  WPT_fcSaveProdTimerHistory();
  WPT_setButtonsEtc();
  setWindowVisible(WPT, 1);
}

void WPT_populateCueList() {
  // The actions in the language loaded.
  gaActionTexts[0] = "";
  for (int n = 1; n < kActionCount; n++) gaActionTexts[n] = decodeProdTimerActionL(n);
  for (int n = 1; n <= rowCount(); n++) {
    const tyWPTRow& r = gaWPTRow[n];
    if (r.nCuePtr < 1 || r.nCuePtr > gnLastCue) continue;
    const tyCue& c = aCue[r.nCuePtr];
    guiSetGadgetText(r.txtCue, c.sCue);
    guiSetGadgetText(r.txtDescr, c.sDescr);
    guiClearGadgetItems(r.cboProdTimer);
    for (int a = 0; a < kActionCount; a++) jixAddGadgetItem(r.cboProdTimer, gaActionTexts[a], a);
    guiSetGadgetState(r.cboProdTimer, indexForComboBoxData(r.cboProdTimer, c.nProdTimerAction, 0));
    // The item shown by the window: its change events are no choice of the user's.
    guiSetGadgetData(r.cboProdTimer, guiGetGadgetState(r.cboProdTimer));
  }
  guiSetGadgetState(gWPT.chkSaveProdTimerHistory, grProd.bProdTimerSaveHist ? 1 : 0);
  guiSetGadgetState(gWPT.chkTimeStampProdTimerHistoryFiles, grProd.bProdTimerTimeStampHist ? 1 : 0);
}

void WPT_fcSaveProdTimerHistory() {
  if (!guiIsWindow(WPT)) return;
  setEnabled(gWPT.chkTimeStampProdTimerHistoryFiles, checked(gWPT.chkSaveProdTimerHistory));
  const std::string sFile = buildProdTimerHistFileName(true);
  if (sFile.empty()) {
    guiSetGadgetText(gWPT.lblHistFileName, "");
    guiSetGadgetText(gWPT.lblHistFileName2, "");
    return;
  }
  guiSetGadgetText(gWPT.lblHistFileName, checked(gWPT.chkTimeStampProdTimerHistoryFiles)
                                             ? Lang("WPT", "lblHistFileNameTS")
                                             : Lang("WPT", "lblHistFileNameNTS"));
  guiSetGadgetText(gWPT.lblHistFileName2, "\"" + sFile + "\"");
  // A long path would be cut off: the file's own name says enough.
  if (guiGadgetRequiredWidth(gWPT.lblHistFileName2) > guiGadgetWidth(gWPT.lblHistFileName2))
    guiSetGadgetText(gWPT.lblHistFileName2, "\"" + fileNamePart(sFile) + "\"");
}

void WPT_setButtonsEtc() {
  if (!guiIsWindow(WPT)) return;
  bool bChanges = false;
  for (int n = 1; n <= rowCount() && !bChanges; n++) {
    const tyWPTRow& r = gaWPTRow[n];
    if (r.nCuePtr >= 1 && r.nCuePtr <= gnLastCue && selectedAction(r) != aCue[r.nCuePtr].nProdTimerAction)
      bChanges = true;
  }
  if (checked(gWPT.chkSaveProdTimerHistory) != grProd.bProdTimerSaveHist) bChanges = true;
  if (checked(gWPT.chkTimeStampProdTimerHistoryFiles) != grProd.bProdTimerTimeStampHist) bChanges = true;
  gbWPTChanges = bChanges;
  setEnabled(gWPT.cmdApply, bChanges);
}

int WPT_applyChanges() {
  if (!guiIsWindow(WPT) || guiGadgetDisabled(gWPT.cmdApply)) return 1;
  setMouseCursorBusy();
  const std::string sDescr = Lang("WPT", "Window");
  // The group's production record is a change of the production, not a
  // mere mark: its undo puts the history settings back.
  const int32_t nProdHandle = preChangeProdL(histSettings(), sDescr, -5, JIX_UNDO_ACTION_CHANGE);
  for (int n = 1; n <= rowCount(); n++) {
    const tyWPTRow& r = gaWPTRow[n];
    if (r.nCuePtr < 1 || r.nCuePtr > gnLastCue) continue;
    const int nNew = selectedAction(r);
    tyCue& c = aCue[r.nCuePtr];
    if (nNew == c.nProdTimerAction) continue;
    const int32_t nCueHandle = preChangeCueL(c.nProdTimerAction, sDescr, r.nCuePtr);
    c.nProdTimerAction = nNew;
    postChangeCueL(nCueHandle, nNew, r.nCuePtr);
    // The cue list row and the panels mark the action: nothing else
    // refreshes them while the editor stays open.
    loadGridRow(r.nCuePtr);
    gbCallLoadDispPanels = true;
  }
  // The next timer text opens the timer display again.
  grWTI.bHidden = true;
  grProd.bProdTimerSaveHist = checked(gWPT.chkSaveProdTimerHistory);
  grProd.bProdTimerTimeStampHist = checked(gWPT.chkTimeStampProdTimerHistoryFiles);
  postChangeProdL(nProdHandle, histSettings());
  setMouseCursorNormal();
  gbWPTChanges = false;
  return 1;
}

void WPT_Form_Unload() {
  if (!guiIsWindow(WPT)) return;
  getFormPosition(WPT, windowPrefs("ProdTimer"), false);
  if (gbWPTChanges) {
    unstickSplashWindow();
    const int nAnswer = jixMessageRequester(Lang("WPT", "Window"), Lang("Common", "SaveChanges"),
                                            MB_YESNOCANCEL | MB_ICONQUESTION);
    if (nAnswer == IDCANCEL) return;
    if (nAnswer == IDYES) WPT_applyChanges();
    gbWPTChanges = false;
  }
  gfnProdTimerWindowChoices = nullptr;
  jixCloseWindow(WPT);
  unsetWindowModal(WPT);
}

void WPT_EventHandler(const tyGuiEvent& ev) {
  if (ev.kind == GUI_EVENT_CLOSE_WINDOW) {
    WPT_Form_Unload();
    return;
  }
  if (ev.kind == GUI_EVENT_MENU) {
    if (ev.menu == kMenuEscape) discardAndUnload();
    return;
  }
  if (ev.kind != GUI_EVENT_GADGET) return;
  const int g = ev.gadget;
  if (g == gWPT.btnHelp && ev.type == GUI_TYPE_LEFT_CLICK) {
    displayHelpTopic("prod_timer.htm");
  } else if (g == gWPT.chkSaveProdTimerHistory && ev.type == GUI_TYPE_CHANGE) {
    WPT_chkSavePTHist_Click();
  } else if (g == gWPT.chkTimeStampProdTimerHistoryFiles && ev.type == GUI_TYPE_CHANGE) {
    WPT_chkTimeStampPTHist_Click();
  } else if (g == gWPT.cmdApply && ev.type == GUI_TYPE_LEFT_CLICK) {
    WPT_applyChanges();
    WPT_setButtonsEtc();
  } else if (g == gWPT.cmdCancel && ev.type == GUI_TYPE_LEFT_CLICK) {
    discardAndUnload();
  } else if (g == gWPT.cmdOK && ev.type == GUI_TYPE_LEFT_CLICK) {
    WPT_applyChanges();
    WPT_Form_Unload();
  } else if (ev.type == GUI_TYPE_CHANGE) {
    for (int n = 1; n <= rowCount(); n++) {
      if (gaWPTRow[n].cboProdTimer != g) continue;
      const int nItem = guiGetGadgetState(g);
      if (nItem == guiGetGadgetData(g)) break;  // the window's own filling
      guiSetGadgetData(g, nItem);
      logKeyEvent("WPT_EventHandler", getGadgetName(g) + " = " + (nItem >= 0 ? guiGetGadgetItemText(g, nItem) : ""));
      WPT_cboProdTimer_Change();
      break;
    }
  }
}

void WPT_cboProdTimer_Change() { WPT_setButtonsEtc(); }

void WPT_chkSavePTHist_Click() {
  WPT_fcSaveProdTimerHistory();
  WPT_setButtonsEtc();
}

void WPT_chkTimeStampPTHist_Click() {
  WPT_fcSaveProdTimerHistory();
  WPT_setButtonsEtc();
}
