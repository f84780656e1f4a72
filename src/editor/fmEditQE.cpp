// The memo panel's spine: built with its tool bar, status bar and text box,
// filled from the memo sub-cue, its events routed, the display time checked,
// and the display settings (continuous, aspect ratio, target display, font
// resizing) stored under undo. The preview and the repositioning of a
// running memo are here too.
#include "editor/fmEditQE.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/StringUtils.h"
#include "common/TimeText.h"
#include "common/Validators.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQG.h"
#include "editor/fmEditSub.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/RequestWord.h"
#include "mainwin/ShowWindows.h"
#include "model/CueCommon.h"
#include "model/EditorPanels.h"
#include "model/SharedConsts.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"
#include "platform/gui/GuiRichEdit.h"
#include "platform/sys/Sys.h"
#include "playback/CueLoad.h"
#include "playback/CueStop.h"
#include "playback/GoControl.h"
#include "startup/Defaults.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Tracing.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "ui/RichEdit.h"
#include "video/Memos.h"
#include "video/mmedia2.h"
#include "windows/EditorBuilders.h"
#include "windows/SubPanels.h"

tyWQEPreview rWQE;

namespace {

constexpr int kPanelE = 1003;
constexpr int kPausedState = JIX_CUE_STATE_PAUSED, kReadyState = JIX_CUE_STATE_READY;

bool editingE() { return nEditSubPtr > 0 && aSub[nEditSubPtr].bSubTypeE; }
std::string E(const char* sKey) { return Lang("WQE", sKey); }
int scaled(double v) { return static_cast<int>(std::nearbyint(v * _ScaleDPI_Y_)); }
int bottom(int g) { return guiGadgetY(g) + guiGadgetHeight(g); }

void logText(int g) { logKeyEvent("WQE_EventHandler", getGadgetName(g) + " = " + guiGetGadgetText(g)); }
void logState(int g) { logKeyEvent("WQE_EventHandler", getGadgetName(g) + " = " + std::to_string(getOwnState(g))); }

// The memo's length follows its display time and continuous flag: the
// sub-cue's length and the cue list's row show the new one at once.
void showLength() {
  aSub[nEditSubPtr].nSubDuration = getSubLength(nEditSubPtr, true);
  loadGridRow(nEditCuePtr);
  // The cue's panel in the main window runs its progress to the display
  // time, or shows none for a continuous memo.
  refreshDispPanel(nEditCuePtr, nEditSubPtr, -1, 1);
}

// A display setting of the edited sub-cue stored with its undo item.
void storeSetting(int tySub::*pField, int nNew, int nCaption) {
  tySub& s = aSub[nEditSubPtr];
  const int nItem = preChangeSubL(s.*pField, guiGetGadgetText(nCaption));
  s.*pField = nNew;
  postChangeSubL(nItem, nNew);
}
void storeFlag(bool tySub::*pField, bool bNew, const std::string& sCaption) {
  tySub& s = aSub[nEditSubPtr];
  const int nItem = preChangeSubL(s.*pField ? 1 : 0, sCaption);
  s.*pField = bNew;
  postChangeSubL(nItem, bNew ? 1 : 0);
}

// The continuous flag and the display time together, as the undo record of
// either judges a change. Each clears the other, so that a flag ticked and
// unticked again (or a time typed and cleared again) under one undo step
// leaves the other changed: judged by its own field alone, such a step would
// read as no change and be dropped, the time or flag lost to Undo.
std::string memoTimeUndoValue(const tySub& s) {
  return std::to_string(s.bMemoContinuous ? 1 : 0) + ":" + std::to_string(s.nMemoDisplayTime);
}

void showTextOf(const tySub& s) {
  RichEditObject* o = gWQE.rchMemoObject;
  if (!o) return;
  o->lpVtbl->SetBackColor(o, s.nMemoPageColor);
  if (s.nMemoTextBackColor != -1) o->lpVtbl->SetTextBackColor(o, s.nMemoTextBackColor);
  o->lpVtbl->SetTextColor(o, s.nMemoTextColor);
  o->lpVtbl->SetRTF(o, s.sMemoRTFText);
  // Text without colours of its own shows as the show will show it.
  guiRichSetPlainTextColor(gWQE.rchMemo, s.nMemoTextColor);
  guiRichSetPlainTextBackColor(gWQE.rchMemo, s.nMemoTextBackColor);
  o->lpVtbl->ClearUndo(o);
  noteMemoShown(o->lpVtbl->GetRTF(o));
}

void closePreviewOn(int nScreen) {
  if (nScreen == 1) {
    if (guiIsWindow(WE2)) WEN_Form_Unload(WE2);
  } else if (nScreen >= 2 && nScreen <= 9) {
    endMemoPreviewOnSecondaryScreen(rWQE.nPreviewSubPtr, nScreen, rWQE.rShownBefore);
  }
  rWQE.nPreviewSubPtr = 0;
  rWQE.rShownBefore = {};
}

}  // namespace

void WQE_Form_Load() {
  createfmEditQE();
  WQE_setPreviewBtn(0);
  WQE_setStatusbarText();
  SUB_populateCboRelStartMode(gWQE.cboRelStartMode, "E");
  WQE_populateCboAspectRatio();
  editorPanelForNo(kPanelE)->nContainer = gWQE.scaMemo;
  WQE_drawForm();
}

void WQE_drawForm() { colorEditorComponent(kPanelE); }

void WQE_populateCboAspectRatio() {
  const int c = gWQE.cboAspectRatio;
  guiClearGadgetItems(c);
  int nData = 1;
  for (const std::string& s : {std::string("16:9"), std::string("4:3"), shownNumber("1.85") + ":1", shownNumber("2.35") + ":1"})
    jixAddGadgetItem(c, s, nData++);
}

void WQE_populateCboMemoScreen() {
  const int c = gWQE.cboMemoScreen;
  guiClearGadgetItems(c);
  jixAddGadgetItem(c, E("ScreenPrim"), 1);
  for (int n = 2; n <= 9; n++) jixAddGadgetItem(c, LangWithParams("WQE", "ScreenNr", std::to_string(n)), n);
  setComboBoxWidth(c, -1);
}

void displaySubE(int pSubPtr) {
  createfmEditSubIfReqd("E");
  const tySub& s = aSub[pSubPtr];
  showTextOf(s);
  guiSetGadgetText(gWQE.txtDisplayTime, timeToStringBWZ(s.nMemoDisplayTime));
  setOwnState(gWQE.chkContinuous, s.bMemoContinuous ? 1 : 0);
  guiSetGadgetState(gWQE.cboAspectRatio, std::max(0, indexForComboBoxData(gWQE.cboAspectRatio, s.nMemoAspectRatio, 0)));
  WQE_fcAspectRatio();
  guiSetGadgetState(gWQE.cboMemoScreen, std::max(0, indexForComboBoxData(gWQE.cboMemoScreen, s.nMemoScreen, 0)));
  WQE_fcMemoScreen();
  setOwnState(gWQE.chkResizeFont, s.bMemoResizeFont ? 1 : 0);
  WQE_updateToolbar();
  WQE_setStatusbarText();
  gbEditDisplayRefreshReqd = true;
}

void WQE_EventHandler() {
  if (gnCurrentEventKind == GUI_EVENT_MENU) {
    WQE_toolbarAction(gnCurrentEventMenu);
    return;
  }
  if (gnCurrentEventKind != GUI_EVENT_GADGET) return;
  const int g = gnEventGadgetNo, t = gnCurrentEventType;
  if (g == gWQE.txtDummy || g == gWQE.scaMemo) return;
  if (g == gWQE.cboAspectRatio || g == gWQE.cboMemoScreen) {
    if (t != GUI_TYPE_CHANGE || gbInDisplaySub || !operatorChoice(g)) return;
    logText(g);
    if (g == gWQE.cboAspectRatio) WQE_cboAspectRatio_Click();
    else WQE_cboMemoScreen_Click();
  } else if (g == gWQE.chkContinuous || g == gWQE.chkResizeFont) {
    if (t != GUI_TYPE_LEFT_CLICK) return;
    logState(g);
    if (g == gWQE.chkContinuous) WQE_chkContinuous_Click();
    else WQE_chkResizeFont_Click();
  } else if (g == gWQE.cmdPreview) {
    if (t == GUI_TYPE_LEFT_CLICK || t == GUI_TYPE_CHANGE) WQE_cmdPreview_Click();
  } else if (g == gWQE.rchMemo) {
    if (t == GUI_TYPE_CHANGE && !gbInDisplaySub && operatorChoice(g)) WQE_rchMemo_Change();
  } else if (g == gWQE.txtDisplayTime) {
    if (t == GUI_TYPE_CHANGE && !gbInDisplaySub) {
      fieldChange();
    } else if (t == GUI_TYPE_LOST_FOCUS && gaGadgetProps[g - 4096].bValidationReqd) {
      if (WQE_txtDisplayTime_Validate()) logText(g);
      else if (gnFocusGadgetAfterValidation == 0) gnFocusGadgetAfterValidation = g;
    }
  }
}

bool WQE_valGadget(int nGadgetNo) {
  if (nGadgetNo != gWQE.txtDisplayTime) return headerFieldValid(gWQE, nGadgetNo);
  if (!gaGadgetProps[nGadgetNo - 4096].bValidationReqd) return true;
  WQE_txtDisplayTime_Validate();
  return !gaGadgetProps[nGadgetNo - 4096].bValidationReqd;
}

// The memo keeps its layout whatever the splitter does.
void WQE_adjustForSplitterSize() {}

void WQE_cboAspectRatio_Click() {
  if (editingE()) {
    storeSetting(&tySub::nMemoAspectRatio, static_cast<int>(getCurrentItemData(gWQE.cboAspectRatio, -1)),
                 gWQE.lblAspectRatio);
  }
  WQE_fcAspectRatio();
}

void WQE_cboMemoScreen_Click() {
  if (!editingE()) return;
  const int nNew = static_cast<int>(getCurrentItemData(gWQE.cboMemoScreen, -1));
  storeSetting(&tySub::nMemoScreen, nNew, gWQE.lblMemoScreen);
  if (nNew > 1) {
    setVidPicTargets();
    guiSetActiveWindow(WET);
  }
  WQE_fcMemoScreen();
}

void WQE_chkContinuous_Click() {
  if (!editingE()) return;
  tySub& s = aSub[nEditSubPtr];
  const bool bOn = getOwnState(gWQE.chkContinuous) != 0;
  const int nItem = preChangeSubS(memoTimeUndoValue(s), getOwnText(gWQE.chkContinuous));
  s.bMemoContinuous = bOn;
  if (bOn) {
    s.nMemoDisplayTime = grSubDef.nMemoDisplayTime;
    guiSetGadgetText(gWQE.txtDisplayTime, timeToStringBWZ(s.nMemoDisplayTime));
    markValidationOK(gWQE.txtDisplayTime);
  }
  postChangeSubS(nItem, memoTimeUndoValue(s));
  showLength();
}

void WQE_chkResizeFont_Click() {
  if (!editingE()) return;
  storeFlag(&tySub::bMemoResizeFont, getOwnState(gWQE.chkResizeFont) != 0, getOwnText(gWQE.chkResizeFont));
}

int WQE_txtDisplayTime_Validate() {
  if (!editingE()) return 1;
  const int g = gWQE.txtDisplayTime;
  const std::string sText = guiGetGadgetText(g);
  // An empty field is no display time; 0 is one, and shows as such.
  if (!sText.empty()) {
    if (!validateTimeField(sText, guiGetGadgetText(gWQE.lblDisplayTime), false, false, 0, true)) return 0;
    if (sText != gsValidatedText) guiSetGadgetText(g, gsValidatedText);
  }
  const std::string sNow = guiGetGadgetText(g);
  const int t = sNow.empty() ? -2 : stringToTime(sNow);
  tySub& s = aSub[nEditSubPtr];
  if (t != s.nMemoDisplayTime) {
    const int nItem = preChangeSubS(memoTimeUndoValue(s), guiGetGadgetText(gWQE.lblDisplayTime));
    s.nMemoDisplayTime = t;
    if (t > 0) {
      s.bMemoContinuous = false;
      if (getOwnState(gWQE.chkContinuous)) setOwnState(gWQE.chkContinuous, 0);
    }
    postChangeSubS(nItem, memoTimeUndoValue(s));
    showLength();
  }
  markValidationOK(g);
  return 1;
}

void WQE_fcAspectRatio() {
  if (!guiIsGadget(gWQE.rchMemo)) return;
  const int w = guiGadgetWidth(gWQE.rchMemo);
  int h = 0;
  switch (static_cast<int>(getCurrentItemData(gWQE.cboAspectRatio, -1))) {
    case 1: h = w * 9 / 16; break;
    case 2: h = w * 3 / 4; break;
    case 3: h = w * 100 / 185; break;
    case 4: h = w * 100 / 235; break;
    default: break;
  }
  if (h > 0) {
    RichEditObject* o = gWQE.rchMemoObject;
    o->lpVtbl->Resize(o, guiGadgetX(gWQE.rchMemo), guiGadgetY(gWQE.rchMemo), w, h);
  }
  // The status bar keeps to the text box's foot.
  guiResizeGadget(gWQE.sbMemo, GUI_KEEP, bottom(gWQE.rchMemo), GUI_KEEP, GUI_KEEP);
  const int nBars = guiGadgetHeight(gWQE.tbMemo) + guiGadgetHeight(gWQE.sbMemo);
  guiResizeGadget(gWQE.cntRichEdit, GUI_KEEP, GUI_KEEP, GUI_KEEP, h + nBars);
  guiResizeGadget(gWQE.cntMemoControls, GUI_KEEP, bottom(gWQE.cntRichEdit) + scaled(8), GUI_KEEP, GUI_KEEP);
  guiResizeGadget(gWQE.cntSubDetailE, GUI_KEEP, GUI_KEEP, GUI_KEEP, bottom(gWQE.cntMemoControls));
  guiSetGadgetAttribute(gWQE.scaMemo, GUI_ATTR_INNER_HEIGHT, bottom(gWQE.cntSubDetailE) + scaled(8));
}

// Nothing in the panel depends on the target display.
void WQE_fcMemoScreen() {}

// ---- Preview.

void WQE_setPreviewBtn(int nState) {
  if (guiIsGadget(gWQE.cmdPreview) && nState >= -1 && nState <= 1) {
    guiSetGadgetText(gWQE.cmdPreview, E(nState == 1 ? "CancelPreview" : "cmdPreview"));
    setEnabled(gWQE.cmdPreview, nState == -1 ? 0 : 1);
  }
  rWQE.nPreviewBtnState = nState;
}

void WQE_cmdPreview_Click() {
  if (!editingE()) return;
  const tySub& s = aSub[nEditSubPtr];
  if (rWQE.nPreviewBtnState != 0) {
    // Where the preview was opened: the target may have changed since.
    closePreviewOn(rWQE.nPreviewScreen);
    WQE_setPreviewBtn(0);
    rWQE.nPreviewScreen = 0;
    return;
  }
  if (s.nMemoScreen == 1) {
    WQE_setPreviewBtn(-1);
    rWQE.nPreviewScreen = 1;
    WEN_Form_Show(WE2, nEditSubPtr);
  } else if (s.nMemoScreen >= 2 && s.nMemoScreen <= 9) {
    rWQE.rShownBefore = previewMemoOnSecondaryScreen(nEditSubPtr, s.nMemoScreen);
    rWQE.nPreviewSubPtr = nEditSubPtr;
    WQE_setPreviewBtn(1);
    rWQE.nPreviewScreen = s.nMemoScreen;
  }
}

void WQE_closeMemoPreviewIfReqd() {
  if (rWQE.nPreviewScreen <= 0) return;
  closePreviewOn(rWQE.nPreviewScreen);
  WQE_setPreviewBtn(0);
  rWQE.nPreviewScreen = 0;
}

void WQE_reposMemo(int pSubPtr, int nPos) {
  if (pSubPtr <= 0 || pSubPtr > gnLastSub) return;
  tySub& s = aSub[pSubPtr];
  if (!s.bSubTypeE || s.bMemoContinuous || s.nMemoDisplayTime <= 0) return;
  // The clock is set from the position kept, not the one asked: a position
  // below 0 would otherwise hold the memo back that long before it counts.
  const int nNew = std::clamp(nPos, 0, s.nMemoDisplayTime);
  const int64_t qNow = sysMilliseconds();
  s.nSubPosition = nNew;
  s.qTimeSubRunStarted = qNow - nNew;
  s.nSubRunPauseTime = 0;
  if (s.nSubState == kPausedState) {
    s.qTimeSubPaused = qNow;
    s.nSubPauseTimeBefore = 0;
    if (nNew == 0) {
      // Ready again, it waits for its Go off the screen.
      if (!s.bStartedInEditor) takeMemoOffShow(pSubPtr);
      s.nSubState = kReadyState;
      setCueState(s.nCueIndex);
      setMainThreadRequest(JIX_MTR_SET_CUE_TO_GO);
    }
  }
  if (s.nSubState == kPausedState) s.qTimeSubPaused = qNow;
}

// The memo has no form validation: its one field is checked as it is left.
void registerPanelE() {
  registerSubPanel<kPanelE, displaySubE>({WQE_Form_Load, WQE_valGadget, nullptr, WQE_adjustForSplitterSize, nullptr});
}
