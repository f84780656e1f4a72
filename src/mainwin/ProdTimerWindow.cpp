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

// The list shows this many rows at once and scrolls one row per step.
constexpr int kRowHeight = 22, kRowsShown = 18;
constexpr int kListX = 15, kListY = 27, kListRowsWidth = 474;
// What a closed list takes beside its text: its frame and its arrow.
constexpr int kComboFrameAndArrow = 30;

// Twice a sunken edge: what the list's frame takes from each side pair.
int twoEdges() { return 2 * guiEdgeWidth(); }

// How much wider than its place the action list must be to show its
// longest text whole, in the language and font loaded; 0 when it fits.
int actionTextsOverflow(int nCombo) {
  for (int a = 1; a < kActionCount; a++) jixAddGadgetItem(nCombo, decodeProdTimerActionL(a), a);
  const int nNeed = guiComboTextWidth(nCombo) + sx(kComboFrameAndArrow);
  guiClearGadgetItems(nCombo);
  return std::max(0, nNeed - guiGadgetWidth(nCombo));
}

// The action column grows to show its texts whole; the list, the history
// options and the window below grow with it. Returns the growth.
int widenForActionTexts() {
  if (rowCount() == 0) return 0;
  const int nExtra = actionTextsOverflow(gaWPTRow[1].cboProdTimer);
  if (nExtra == 0) return 0;
  for (int n = 1; n <= rowCount(); n++) {
    const tyWPTRow& r = gaWPTRow[n];
    guiResizeGadget(r.cboProdTimer, GUI_KEEP, GUI_KEEP, guiGadgetWidth(r.cboProdTimer) + nExtra, GUI_KEEP);
    guiResizeGadget(r.lnSeparator, GUI_KEEP, GUI_KEEP, guiGadgetWidth(r.lnSeparator) + nExtra, GUI_KEEP);
  }
  const int sca = gWPT.scaCueList;
  guiResizeGadget(sca, GUI_KEEP, GUI_KEEP, guiGadgetWidth(sca) + nExtra, GUI_KEEP);
  guiSetGadgetAttribute(sca, GUI_ATTR_INNER_WIDTH, guiGetGadgetAttribute(sca, GUI_ATTR_INNER_WIDTH) + nExtra);
  return nExtra;
}

int buildRows() {
  const int nRow = sy(kRowHeight);
  // Never narrower than the action lists' right edge, whatever the style's
  // edge: a list reaching past the rows would make them scroll sideways.
  const int nInner = std::max(sx(kListRowsWidth) + 2 * twoEdges(), sx(262 + 220));
  gWPT.scaCueList = jixScrollAreaGadget(sx(kListX), sy(kListY), nInner + guiScrollBarWidth() + twoEdges(),
                                        kRowsShown * nRow + twoEdges(), nInner, std::max(1, rowCount()) * nRow, nRow,
                                        GUI_SCROLLAREA_SINGLE, "scaCueList");
  // Where the style draws a frame thicker than two edges, the area grows by
  // the difference: the eighteen rows still show whole, and the rows with
  // the vertical scroll bar still fit, nothing scrolling sideways.
  const int nFrames = std::max(twoEdges(), 2 * guiGadgetFrameWidth(gWPT.scaCueList));
  guiResizeGadget(gWPT.scaCueList, GUI_KEEP, GUI_KEEP, nInner + guiScrollBarWidth() + nFrames,
                  kRowsShown * nRow + nFrames);
  guiSetGadgetAttribute(gWPT.scaCueList, GUI_ATTR_INNER_WIDTH, nInner);
  int n = 1;
  for (int i = 1; i <= gnLastCue && n <= rowCount(); i++) {
    if (!aCue[i].bEnabled) continue;
    tyWPTRow& r = gaWPTRow[n];
    const std::string sIdx = "[" + std::to_string(n) + "]";
    const int y = (n - 1) * nRow;
    r.nCuePtr = i;
    // Read-only fields, as high as the list beside them: a label or a
    // description of any length keeps to its one line, never wrapped and cut.
    r.txtCue = jixStringGadget(sx(4), y, sx(50), sy(21), "", JIX_STRING_READONLY, "txtCue" + sIdx);
    r.txtDescr = jixStringGadget(sx(58), y, sx(200), sy(21), "", JIX_STRING_READONLY, "txtDescr" + sIdx);
    r.cboProdTimer = jixComboBoxGadget(sx(262), y, sx(220), sy(21), 0, "cboProdTimer" + sIdx);
    r.lnSeparator = jixLineGadget(0, y + sy(21), nInner, 1, kSeparatorColor, 0, "lnSeparator" + sIdx);
    n++;
  }
  const int nExtra = widenForActionTexts();
  jixCloseGadgetList();
  // The heading stands over the action column.
  if (rowCount() > 0)
    guiResizeGadget(gWPT.lblProdTimer, guiGadgetX(gWPT.scaCueList) + guiGadgetX(gaWPTRow[1].cboProdTimer) + twoEdges() + 2,
                    GUI_KEEP, GUI_KEEP, GUI_KEEP);
  return nExtra;
}

// The two check boxes side by side, centred as a pair, then the file's
// name in two centred lines below them.
void buildHistFileOptions() {
  const int x = guiGadgetX(gWPT.scaCueList), w = guiGadgetWidth(gWPT.scaCueList);
  const int y = guiGadgetY(gWPT.scaCueList) + guiGadgetHeight(gWPT.scaCueList) + sy(8);
  gWPT.cntHistFile = jixContainerGadget(x, y, w, sy(60), GUI_CONTAINER_SINGLE, "cntHistFile");
  const int nBox = sx(150), nGap = sx(12);
  int xBox = std::max(0, (w - 2 * nBox) / 2);
  gWPT.chkSaveProdTimerHistory =
      jixCheckBoxGadget(xBox, sy(4), nBox, sy(17), Lang("WPT", "chkSavePTHist"), 0, "chkSaveProdTimerHistory");
  jixGadgetToolTip(gWPT.chkSaveProdTimerHistory, Lang("WPT", "chkSavePTHistTT"));
  gWPT.chkTimeStampProdTimerHistoryFiles = jixCheckBoxGadget(
      xBox + nBox, sy(4), nBox, sy(17), Lang("WPT", "chkTimeStampPTHist"), 0, "chkTimeStampProdTimerHistoryFiles");
  const int w1 = guiGadgetRequiredWidth(gWPT.chkSaveProdTimerHistory);
  const int w2 = guiGadgetRequiredWidth(gWPT.chkTimeStampProdTimerHistoryFiles);
  xBox = std::max(0, (w - w1 - w2 - nGap) / 2);
  guiResizeGadget(gWPT.chkSaveProdTimerHistory, xBox, GUI_KEEP, w1, GUI_KEEP);
  guiResizeGadget(gWPT.chkTimeStampProdTimerHistoryFiles, xBox + w1 + nGap, GUI_KEEP, w2, GUI_KEEP);
  gWPT.lblHistFileName = jixTextGadget(sx(12), sy(24), w - sx(24), sy(15), "", GUI_TEXT_CENTER, "lblHistFileName");
  gWPT.lblHistFileName2 = jixTextGadget(sx(12), sy(39), w - sx(24), sy(15), "", GUI_TEXT_CENTER, "lblHistFileName2");
  jixCloseGadgetList();
}

// OK, Cancel, Apply and Help centred below the history options. None is a
// default button: Return in the window presses nothing.
void buildButtons(int nWindowWidth) {
  const int bw = sx(73), bh = sy(23), nGap = sx(8);
  const int by = guiGadgetY(gWPT.cntHistFile) + guiGadgetHeight(gWPT.cntHistFile) + sy(8);
  int x = (nWindowWidth - 4 * bw - 3 * nGap) / 2;
  gWPT.cmdOK = jixButtonGadget(x, by, bw, bh, Lang("Btns", "OK"), 0, "cmdOK");
  gWPT.cmdCancel = jixButtonGadget(x += bw + nGap, by, bw, bh, Lang("Btns", "Cancel"), 0, "cmdCancel");
  gWPT.cmdApply = jixButtonGadget(x += bw + nGap, by, bw, bh, Lang("Btns", "Apply"), 0, "cmdApply");
  gWPT.btnHelp = jixButtonGadget(x += bw + nGap, by, bw, bh, Lang("Btns", "Help"), 0, "btnHelp");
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
  int w = sx(534);
  const int h = sy(532);
  if (!guiOpenWindow(WPT, 0, 0, w, h, Lang("WPT", "Window"),
                     GUI_WINDOW_SYSTEM_MENU | GUI_WINDOW_INVISIBLE | GUI_WINDOW_SCREEN_CENTERED,
                     guiIsWindow(nParentWindow) ? nParentWindow : -1))
    return;
  registerWindow(WPT, "WPT(fmProdTimer)", nParentWindow);
  gWPT.txtDummy = jixStringGadget(-2000, 0, sx(75), sy(15), "", 0, "txtDummy");
  setDummyGadgetFlag(gWPT.txtDummy, 1);
  gWPT.lblProdTimer = jixTextGadget(sx(15), sy(8), sx(172), sy(16), Lang("WPT", "lblProdTimer"), 0, "lblProdTimer");
  // A language whose actions read longer widens the window to show them.
  if (const int nExtra = buildRows(); nExtra > 0) {
    w += nExtra;
    guiResizeWindow(WPT, GUI_KEEP, GUI_KEEP, w, h);
  }
  buildHistFileOptions();
  buildButtons(w);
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
