// The video and image panel's spine: built on first use, filled from the
// shown sub-cue as a timeline of its items and an empty row, every event
// routed to the procedure that handles it, fields validated when they lose
// the focus.
#include "editor/fmEditQA.h"

#include <string>

#include "audio/AudOpen.h"
#include "audio/EditorLists.h"
#include "common/Levels.h"
#include "common/MenuItems.h"
#include "common/StringUtils.h"
#include "common/TimeText.h"
#include "dialogs/ColorHandler.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditSub.h"
#include "editor/fmEditTree.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "startup/Globals.h"
#include "model/CueCommon.h"
#include "model/EditorPanels.h"
#include "model/SharedConsts.h"
#include "platform/gui/Gui.h"
#include "platform/sys/Sys.h"
#include "playback/GoControl.h"
#include "playback/PlayOrder.h"
#include "playback/SamQueue.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "startup/Tracing.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "video/TVG.h"
#include "video/mmedia2.h"
#include "windows/SubPanelVideo.h"

tyWQAState rWQA;

namespace {

constexpr int kEditorPreviewTarget = 1;
constexpr int kFirstScreen = 2, kLastScreen = 9;
constexpr int kNoBase = -8888888;

bool editingA() { return nEditSubPtr >= 0 && nEditSubPtr < aSub.size() && aSub[nEditSubPtr].sSubType == "A"; }

void logL1(int g) { logKeyEvent("WQA_EventHandler", getGadgetName(g)); }
void logL2(int g) { logKeyEvent("WQA_EventHandler", getGadgetName(g) + " = " + guiGetGadgetText(g)); }
void logL3(int g) { logKeyEvent("WQA_EventHandler", getGadgetName(g) + " = " + std::to_string(getOwnState(g))); }

// The validated fields and their checks.
int checkSubDescr() { return SUB_txtSubDescr_Validate(gWQA.txtSubDescr); }
int checkRelStart() { return SUB_txtRelStartTime_Validate(gWQA.txtRelStartTime, gWQA.lblRelStart); }
int checkMultiItem() { return WQA_multiItemValidate(); }
int checkFadeIn() { return WQA_txtFadeInTime_Validate(); }
int checkFadeOut() { return WQA_txtFadeOutTime_Validate(); }
int checkDBLevel() { return WQA_txtSubDBLevel_Validate(); }
int checkPan() { return WQA_txtPan_Validate(); }

int (*checkFor(int g))() {
  const tyWQAGadgets& w = gWQA;
  if (g == w.txtSubDescr) return checkSubDescr;
  if (g == w.txtRelStartTime) return checkRelStart;
  if (g == w.txtDisplayTime || g == w.txtEndAt || g == w.txtTransTime || g == w.txtStartAt) return checkMultiItem;
  if (g == w.txtFadeInTime) return checkFadeIn;
  if (g == w.txtFadeOutTime) return checkFadeOut;
  if (g == w.txtSubDBLevel) return checkDBLevel;
  if (g == w.txtSubPan) return checkPan;
  return nullptr;
}

void validateGadgetStep(int g) {
  int (*fn)() = checkFor(gaGadgetProps[g - 4096].nGadgetNoForEvHdlr);
  if (!fn || !gaGadgetProps[g - 4096].bValidationReqd) return;
  rWQA.nValidatingGadget = gaGadgetProps[g - 4096].nGadgetNoForEvHdlr;
  if (fn()) {
    gaGadgetProps[g - 4096].bValidationReqd = 0;
    if (gnValidateGadgetNo == g) gnValidateGadgetNo = 0;
    logL2(g);
  } else if (gnFocusGadgetAfterValidation == 0) {
    gnFocusGadgetAfterValidation = g;
  }
}

bool shownAndEnabled(int g) { return getVisible(g) && getEnabled(g); }

void fillCombos() {
  // Filling a list selects its first entry, which no operator chose.
  const HeldChangeEvents held({gWQA.cboRelStartMode, gWQA.cboVidAudLogicalDev, gWQA.cboSubTrim, gWQA.cboOutputScreen,
                               gWQA.cboTransType, gWQA.cboAspectRatioType});
  SUB_populateCboRelStartMode(gWQA.cboRelStartMode, "A");
  WQA_populateCboVidAudLogicalDevs();
  populateCboTrim(gWQA.cboSubTrim);
  guiClearGadgetItems(gWQA.cboOutputScreen);
  for (int n = kFirstScreen; n <= kLastScreen; n++) jixAddGadgetItem(gWQA.cboOutputScreen, std::to_string(n), n);
  guiClearGadgetItems(gWQA.cboTransType);
  jixAddGadgetItem(gWQA.cboTransType, Lang("WQA", "cboTransTypeNone"), 0);
  jixAddGadgetItem(gWQA.cboTransType, Lang("WQA", "cboTransTypeCrossFade"), 1);
  const std::string kAspects[] = {Lang("WQA", "ART_Original"),       Lang("WQA", "ART_Full"), "16:9", "4:3",
                                  shownNumber("1.85") + ":1", shownNumber("2.35") + ":1", Lang("WQA", "ART_Custom")};
  guiClearGadgetItems(gWQA.cboAspectRatioType);
  for (int i = 0; i < 7; i++) jixAddGadgetItem(gWQA.cboAspectRatioType, kAspects[i], i);
  // The aspects' list as wide as its longest entry in the language; the
  // aspect slider beside it gives up the room and keeps its right end.
  const int nRight = Sld_GadgetX(gWQA.sldAspect) + Sld_GadgetWidth(gWQA.sldAspect);
  setComboBoxWidth(gWQA.cboAspectRatioType, guiGadgetWidth(gWQA.cboAspectRatioType));
  const int x = guiGadgetX(gWQA.cboAspectRatioType) + guiGadgetWidth(gWQA.cboAspectRatioType) + gnGap5;
  if (x > Sld_GadgetX(gWQA.sldAspect)) Sld_ResizeGadget(gWQA.sldAspect, "fillCombos", x, GUI_KEEP, nRight - x, GUI_KEEP);
}

// Hides every row of an earlier display and forgets it.
void clearTimeLine() {
  for (tyWQAFile& r : gaWQAFile) {
    if (r.cntFile > 0 && guiIsGadget(r.cntFile)) setVisible(r.cntFile, 0);
    r.bSelected = 0;
    r.nAudPtr = -1;
    r.cntFile = 0;
    r.nFileNameLen = 0;
  }
  gnWQALastItem = gnWQACurrItem = -1;
  rWQA.nAnchorItem = 0;
}

// A row for each item of the sub-cue, then the empty row; items that ended
// are made ready again, and the cue's state follows once.
void buildTimeLine(const tySub& s) {
  bool bStateChanged = false;
  for (int k = s.nFirstAudIndex; k >= 0; k = aAud[k].nNextAudIndex) {
    createWQAFile();
    tyWQAFile& r = gaWQAFile[gnWQACurrItem];
    tyAud& a = aAud[k];
    r.nAudPtr = k;
    r.nFileNameLen = static_cast<int>(a.sStoredFileName.size());
    if (trimBlanks(a.sFileName).empty()) continue;
    if (guiStartDrawingCanvas(r.cvsTimeLineImage)) {
      guiBox(0, 0, guiGadgetWidth(r.cvsTimeLineImage), guiGadgetHeight(r.cvsTimeLineImage), 0);
      guiStopDrawing();
    }
    guiSetGadgetText(r.lblFileName, ignoreExtension(getFileNamePart(a.sFileName)));
    guiSetGadgetText(r.lblDuration, timeToString(a.nCueDuration, a.nCueDuration));
    // An item in error keeps its state and text: made ready, its cue would
    // show as ready to play a file it cannot open.
    if (a.nAudState >= JIX_CUE_STATE_FIRST_ENDED && a.nAudState != JIX_CUE_STATE_ERROR) {
      rewindAud(k);
      a.nAudState = a.nPrevPlayIndex == -1 ? JIX_CUE_STATE_READY : JIX_CUE_STATE_PL_READY;
      bStateChanged = true;
    }
  }
  if (bStateChanged) setCueState(s.nCueIndex);
  createWQAFile();  // the empty row
}

}  // namespace

void WQA_Form_Load() {
  createfmEditQA();
  WQA_setIncrements(kEditorPreviewTarget);
  rWQA.nPreviewLeft = guiGadgetX(gWQA.cvsPreview);
  rWQA.nPreviewTop = guiGadgetY(gWQA.cvsPreview);
  rWQA.nPreviewWidth = guiGadgetWidth(gWQA.cvsPreview);
  rWQA.nPreviewHeight = guiGadgetHeight(gWQA.cvsPreview);
  guiEnableGadgetDrop(gWQA.scaTimeLine, WQA_DropCallback);
  tyVidPicTarget& t = grVidPicTarget[kEditorPreviewTarget];
  t.nVideoCanvasNo = t.nMainCanvasNo = gWQA.cvsVideo;
  t.nPictureImageNo = gWQA.imgPreview;
  t.nCanvasWidth = rWQA.nPreviewWidth;
  t.nCanvasHeight = rWQA.nPreviewHeight;
  t.nBlackImageNo = gWQA.imgPreviewBlack;
  t.nBlankImageNo = gWQA.imgPreviewBlank;
  t.nBlendedImageNo = gWQA.imgPreviewBlended;
  fillCombos();
  tyEditorPanel* p = editorPanelForNo(JIX_WQA_PANEL);
  p->nContainer = gWQA.scaSlideShow;
  p->nSpecialContainer = gWET.cntSpecialQA;
  colorEditorComponent(JIX_WQA_PANEL);
  guiSetGadgetColor(gWQA.txtFileType, GUI_COLOR_FRONT, getSubTextColor(nEditSubPtr));
  guiSetGadgetColor(gWQA.txtFileType, GUI_COLOR_BACK, getSubBackColor(nEditSubPtr));
}

// Selects the combo item whose data is nData, none when no item has it.
void WQA_selectComboData(int nCombo, int nData) {
  int nIndex = -1;
  for (int i = 0; i < guiCountGadgetItems(nCombo); i++)
    if (guiGetGadgetItemData(nCombo, i) == nData) nIndex = i;
  // A stored value shown is no operator's choice: its change event would
  // run the combo's handler later, as an edit of whatever is then current.
  const HeldChangeEvents held({nCombo});
  guiSetGadgetState(nCombo, nIndex);
}

void displaySubA(int pSubPtr, int nItem, int nScrollPos) {
  // Through the switchboard, so that the panel counts as loaded there too
  // (and is built again in a new editor window).
  createfmEditSubIfReqd("A");
  WQA_clearCurrentInfo();
  getSubTypeFileLabel(gWQA.lblSubCueType, pSubPtr);
  propogateProdDevs("A");
  const tySub& s = aSub[pSubPtr];
  guiSetGadgetText(gWQA.txtSubDescr, s.sSubDescr);
  setSubDescrToolTip(gWQA.txtSubDescr);
  SUB_setCboRelStartMode(gWQA.cboRelStartMode, s.nRelStartMode);
  guiSetGadgetText(gWQA.txtRelStartTime, s.nRelStartMode != 0 ? timeToString(s.nRelStartTime, s.nRelStartTime)
                                                              : timeToStringBWZ(s.nRelStartTime, s.nRelStartTime));
  guiSetGadgetText(gWQA.txtFadeInTime, timeToStringBWZ(s.nPLFadeInTime, s.nPLFadeInTime));
  guiSetGadgetText(gWQA.txtFadeOutTime, timeToStringBWZ(s.nPLFadeOutTime, s.nPLFadeOutTime));
  nEditAudPtr = s.nFirstAudIndex;
  Sld_SetEnabled(gWQA.sldFileProg, 0);
  Sld_SetEnabled(gWQA.sldTestProg, 0);
  setOwnState(gWQA.chkPLRepeat, s.bVideoRepeat ? 1 : 0);
  setOwnState(gWQA.chkPauseAtEnd, s.bPauseAtEnd ? 1 : 0);
  setOwnState(gWQA.chkShowFileFolders, grEditorOptions.bShowFileFoldersInEditor ? 1 : 0);
  // An undo or redo of the sub-cue's screen shows it again: the preview
  // leaves the screen it was on for the one now stored.
  if (gbPreviewOnOutputScreen) WQA_movePreviewToScreen(s.nOutputScreen, false);
  setOwnState(gWQA.chkPreviewOnOutputScreen, gbPreviewOnOutputScreen ? 1 : 0);
  WQA_setIncrements(s.nOutputScreen);
  displayDevA();
  WQA_fcSldLevelA();
  WQA_fcSldPanA();
  WQA_selectComboData(gWQA.cboOutputScreen, s.nOutputScreen);
  if (s.nOutputScreen >= kFirstScreen && s.nOutputScreen <= kLastScreen &&
      grVidPicTarget[s.nOutputScreen].nVideoCanvasNo == 0)
    gbSetVidPicTargetsReqd = true;
  clearTimeLine();
  buildTimeLine(s);
  if (nScrollPos > 0) guiSetGadgetAttribute(gWQA.scaTimeLine, GUI_ATTR_SCROLL_X, nScrollPos);
  WQA_setCurrentItem(nItem, 1);
  calcPLTotalTime(pSubPtr);
  guiSetGadgetText(gWQA.txtTotalTime, timeToStringBWZ(aSub[pSubPtr].nPLTotalTime, aSub[pSubPtr].nPLTotalTime));
  Sld_Let_max(gWQA.sldTestProg, listProgressMax(aSub[pSubPtr], aSub[pSubPtr].nPLTestTime));
}

void WQA_rowAndScrollToShow(int pSubPtr, int& nItem, int& nScrollPos) {
  nItem = 0;
  nScrollPos = 0;
  if (!gbInUndoOrRedo || pSubPtr <= 0 || pSubPtr != nEditSubPtr || gsEditorSubType != "A") return;
  nScrollPos = guiGetGadgetAttribute(gWQA.scaTimeLine, GUI_ATTR_SCROLL_X);
  // The rows follow the item chain, which the undo or redo has already set.
  int nRow = 0;
  for (int k = aSub[pSubPtr].nFirstAudIndex; k >= 0; k = aAud[k].nNextAudIndex, nRow++)
    if (k == nEditAudPtr) {
      nItem = nRow;
      return;
    }
}

void displayDevA() {
  if (nEditSubPtr < 0) return;
  gbWQDevCboIgnoreChanges = true;
  // What the display selects is no choice of the operator's.
  const HeldChangeEvents held({gWQA.cboVidAudLogicalDev, gWQA.cboSubTrim});
  const tySub& s = aSub[nEditSubPtr];
  const int c = gWQA.cboVidAudLogicalDev;
  if (s.bMuteVideoAudio) WQA_selectComboData(c, -1);
  else guiSetGadgetState(c, indexForComboBoxText(c, s.sVideoLogicalAudioDev, -1));
  WQA_fcLogicalDevA();
  const int nTrim = trimComboEntry(gWQA.cboSubTrim, s.sPLDBTrim[0]);
  if (guiGetGadgetState(gWQA.cboSubTrim) != nTrim) guiSetGadgetState(gWQA.cboSubTrim, nTrim);
  Sld_Let_max(gWQA.sldLevel, 10000);
  Sld_SetValue(gWQA.sldLevel, levelToSliderValue(s.fPLMastBVLevel[0], s.fPLTrimFactor[0]), 1);
  Sld_Let_BaseVal(gWQA.sldLevel, kNoBase);
  guiSetGadgetText(gWQA.txtSubDBLevel, levelToDBString(s.fPLMastBVLevel[0]));
  Sld_Let_max(gWQA.sldPan, 1000);
  Sld_SetValue(gWQA.sldPan, panToSliderValue(s.fPLPan[0]), 1);
  Sld_Let_BaseVal(gWQA.sldPan, kNoBase);
  gbWQDevCboIgnoreChanges = false;
}

void WQA_setIncrements(int nScreen) {
  const float fXRange = static_cast<float>(Sld_GetMax(gWQA.sldXPos) - Sld_GetMin(gWQA.sldXPos));
  const float fYRange = static_cast<float>(Sld_GetMax(gWQA.sldYPos) - Sld_GetMin(gWQA.sldYPos));
  const float fSizeRange = static_cast<float>(Sld_GetMax(gWQA.sldSize) - Sld_GetMin(gWQA.sldSize));
  int w = guiGadgetWidth(gWQA.cvsPreview), h = guiGadgetHeight(gWQA.cvsPreview);
  if (nScreen >= kFirstScreen && nScreen <= kLastScreen) {
    w = grVidPicTarget[nScreen].nCanvasWidth;
    h = grVidPicTarget[nScreen].nCanvasHeight;
  }
  if (w <= 0 || h <= 0) return;  // a screen without its target yet keeps the steps it had
  rWQA.fXUnitsPerPixel = fXRange / static_cast<float>(w);
  rWQA.fYUnitsPerPixel = fYRange / static_cast<float>(h);
  rWQA.fSizeUnitsPerPixel = fSizeRange / static_cast<float>(h < w ? h : w);
  rWQA.fXStep = fXRange / 200.0f;
  rWQA.fYStep = fYRange / 200.0f;
  rWQA.fSizeStep = fSizeRange / 200.0f;
  Sld_Let_KeyFactorS(gWQA.sldXPos, static_cast<float>(w));
  Sld_Let_KeyFactorS(gWQA.sldYPos, static_cast<float>(h));
  Sld_Let_KeyFactorS(gWQA.sldSize, static_cast<float>(h < w ? h : w));
}

int WQA_calcGadgetItem(int nLevels) {
  int g = gnCurrentEventGadget;
  for (int i = 0; i < nLevels && g >= 4096 && g <= gnLastGadgetNo; i++) g = gaGadgetProps[g - 4096].nContainerGadgetNo;
  if (g < 4096 || !guiIsGadget(g)) return -1;
  // The item whose container it is, not its x over its width: the slots are
  // each rounded from the scaled pitch, so at a scale such as 1.1 (slots 0,
  // 84, 167 with items 84 wide) that quotient names the item to the left.
  for (int i = 0; i <= gnWQALastItem && i < static_cast<int>(gaWQAFile.size()); i++)
    if (gaWQAFile[i].cntFile == g) return i;
  return -1;
}

int getIndexForVideoLogicalAudioDev(const std::string& sLogicalDev) {
  if (sLogicalDev.empty()) return -1;
  for (int d = 0; d < static_cast<int>(grProd.aVidAudLogicalDevs.size()); d++)
    if (grProd.aVidAudLogicalDevs[d].sLogicalDev == sLogicalDev) return d;
  return -1;
}

namespace {

bool processSliderEvent(int nSlider, int e) {
  const tyWQAGadgets& w = gWQA;
  void (*fn)() = nullptr;
  if (nSlider == w.sldAspect) fn = WQA_sldAspectRatio_Common;
  else if (nSlider == w.sldRelLevel) fn = WQA_fcSldRelLevel;
  else if (nSlider == w.sldSize) fn = WQA_sldSize_Common;
  else if (nSlider == w.sldLevel) fn = WQA_fcSldLevelA;
  else if (nSlider == w.sldPan) fn = WQA_fcSldPanA;
  else if (nSlider == w.sldXPos) fn = WQA_sldXPos_Common;
  else if (nSlider == w.sldYPos) fn = WQA_sldYPos_Common;
  else if (nSlider != w.sldFileProg && nSlider != w.sldTestProg) return false;
  if (e != JIX_SLD_EVENT_MOUSE_DOWN && e != JIX_SLD_EVENT_MOUSE_UP && e != JIX_SLD_EVENT_SCROLL) return true;
  if (nSlider == w.sldFileProg) WQA_sldProgress_Common(e);
  else if (fn) fn();
  return true;
}

void processMenuEvent(int nId) {
  if (nId == JIX_WETF_SelectAll) {
    WQA_processItemSelected(-100, 1, 1);
  } else if (nId >= WQA_mnuRotate && nId <= 245) {
    WQA_mnuRotate_Click(nId);
  } else if (nId >= WQA_mnuOther && nId <= 250) {
    WQA_mnuOther_Click(nId);
  } else if (nId == JIX_WETF_PlayPause) {
    if (shownAndEnabled(gWQA.btnPlay)) WQA_transportBtnClick(kWQABtnPlay);
    else if (shownAndEnabled(gWQA.btnPause)) WQA_transportBtnClick(kWQABtnPause);
  } else if (nId == JIX_WETF_Stop) {
    if (shownAndEnabled(gWQA.btnStop)) WQA_transportBtnClick(kWQABtnStop);
  }
}

// A click on a thumbnail selects its item once the click is over, unless
// the sub-cue counts down or plays. The request names the item, not its row:
// a drop, a removal or a key may move the rows before it is carried out.
void timeLineClick() {
  const int nState = aSub[nEditSubPtr].nSubState;
  if (nState <= JIX_CUE_STATE_READY || nState >= JIX_CUE_STATE_PL_READY) {
    const int nRow = WQA_calcGadgetItem(3);
    if (nRow >= 0)
      samAddRequest("WQA_EventHandler", JIX_SAM_PROCESS_WQA_SELECTED_ITEM, gaWQAFile[nRow].nAudPtr, 0.0f, 0, "",
                    sysMilliseconds() + 100);
    guiSetActiveGadget(gWQA.txtDummy);
  }
}

// The click-only gadgets (check boxes, buttons, menu buttons); false for others.
bool processClickGadget(int g) {
  const tyWQAGadgets& w = gWQA;
  const struct {
    int nGadget;
    void (*fn)();
    bool bCheck;
  } kClicks[] = {{w.chkContinuous, WQA_chkContinuous_Click, true},
                 {w.chkLogo, WQA_chkLogo_Click, true},
                 {w.chkPauseAtEnd, WQA_chkPauseAtEnd_Click, true},
                 {w.chkPLRepeat, WQA_chkPLRepeat_Click, true},
                 {w.chkShowFileFolders, WQA_chkShowFileFolders, true},
                 {w.chkPreviewOnOutputScreen, WQA_chkPreviewOnOutputScreen, true},
                 {w.cmdRename, WQA_renameFile, false},
                 {w.mbgOther, WQA_mbgOther_Click, false},
                 {w.mbgRotate, WQA_mbgRotate_Click, false}};
  for (const auto& c : kClicks) {
    if (g != c.nGadget) continue;
    if (c.bCheck) logL3(g);
    else logL1(g);
    c.fn();
    return true;
  }
  if (g == w.cmdBrowse) {
    logL1(g);
    WQA_cmdBrowse_Click(0);
  } else if (g == w.btnSubCenter) {
    logL1(g);
    Sld_SetValue(w.sldPan, 500, 1);
    WQA_fcSldPanA();
  } else {
    return false;
  }
  return true;
}

// The combos' change events; false for a gadget that is no combo of the panel.
bool processCombo(int g, int t) {
  const tyWQAGadgets& w = gWQA;
  const struct {
    int nGadget;
    void (*fn)();
  } kCombos[] = {{w.cboAspectRatioType, WQA_cboAspectRatioType_Click},
                 {w.cboOutputScreen, WQA_cboOutputScreen_Click},
                 {w.cboSubTrim, WQA_cboSubTrim_Click},
                 {w.cboVidAudLogicalDev, WQA_cboVidAudLogicalDev_Click}};
  if (g == w.cboRelStartMode || g == w.cboTransType) {
    if (t != GUI_TYPE_CHANGE) return true;
    logL2(g);
    if (g == w.cboRelStartMode) SUB_cboRelStartMode_Click(g);
    else {
      rWQA.nValidatingGadget = g;
      WQA_multiItemValidate();
    }
    return true;
  }
  for (const auto& c : kCombos) {
    if (g != c.nGadget) continue;
    if (t == GUI_TYPE_CHANGE) {
      logL2(g);
      c.fn();
    }
    return true;
  }
  return false;
}

void processGadget(int g, int t) {
  const tyWQAGadgets& w = gWQA;
  const tyGadgetProps& r = gaGadgetProps[g - 4096];
  if (r.nStdButtonType != 0) {
    if (t != GUI_TYPE_LEFT_CLICK) return;
    if (r.nStdButtonType & 0x4000) WQA_transportBtnClick(r.nStdButtonType);
    else if (r.nStdButtonType == 5 || r.nStdButtonType == 6 || r.nStdButtonType == 12 || r.nStdButtonType == 13)
      WQA_imgButtonTBS_Click(r.nStdButtonType);
    return;
  }
  if (g == w.txtDummy || g == w.cntForCaptureFrame || g == w.scaTimeLine) return;
  if (r.nGadgetNoForEvHdlr == JIX_WQA_EV_TIMELINE_IMAGE) {
    if (t == GUI_TYPE_LEFT_BUTTON_DOWN) timeLineClick();
    return;
  }
  if (g == w.cvsPreview) {
    WQA_cvsPreviewEvent();
    return;
  }
  if (processCombo(g, t)) return;
  if (g == w.txtSubDescr) {
    if (t == GUI_TYPE_CHANGE) SUB_txtSubDescr_Change(w.txtSubDescr, w.lblSubDescr);
    else if (t == GUI_TYPE_LOST_FOCUS) validateGadgetStep(g);
    return;
  }
  if (g == w.txtRelStartTime) {
    if (t == GUI_TYPE_CHANGE) SUB_txtRelStartTime_Change();
    else if (t == GUI_TYPE_LOST_FOCUS) validateGadgetStep(g);
    return;
  }
  if (checkFor(g)) {
    if (t == GUI_TYPE_CHANGE) fieldChange();
    else if (t == GUI_TYPE_LOST_FOCUS) validateGadgetStep(g);
    return;
  }
  if (t == GUI_TYPE_LEFT_CLICK) processClickGadget(g);
}

}  // namespace

void WQA_EventHandler() {
  if (gnCurrentEventSlider > 0 && processSliderEvent(gnCurrentEventSlider, gnCurrentSliderEvent)) return;
  if (gnCurrentEventKind == GUI_EVENT_MENU) {
    processMenuEvent(gnCurrentEventMenu);
    return;
  }
  if (!editingA()) return;
  const int g = gnCurrentEventGadget, t = gnCurrentEventType;
  if (g < 4096 || g > gnLastGadgetNo) return;
  if (gnCurrentEventKind == GUI_EVENT_GADGET_DROP) {
    if (g == gWQA.scaTimeLine) WQA_processDroppedFiles();
    return;
  }
  processGadget(g, t);
}

bool WQA_valGadget(int nGadgetNo) {
  if (nGadgetNo < 4096 || nGadgetNo > gnLastGadgetNo) return true;
  if (!checkFor(gaGadgetProps[nGadgetNo - 4096].nGadgetNoForEvHdlr)) return true;
  validateGadgetStep(nGadgetNo);
  return !gaGadgetProps[nGadgetNo - 4096].bValidationReqd;
}

bool WQA_formValidation() { return gnValidateGadgetNo <= 0 || WQA_valGadget(gnValidateGadgetNo); }

void registerPanelA() {
  tyEditorPanel& p = *editorPanelForNo(JIX_WQA_PANEL);
  p.procs.formLoad = WQA_Form_Load;
  p.procs.displaySub = displaySubA;
  p.procs.valGadget = WQA_valGadget;
  p.procs.formValidation = WQA_formValidation;
  p.procs.adjustForSplitterSize = WQA_adjustForSplitterSize;
}
