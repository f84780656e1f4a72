// The current timeline item: making a row current, filling the panel's
// fields and preview from it and from the rest of the selection, and the
// enabled states of the fields by the sub-cue's state and the item's kind.
// Main thread only.
#include <string>

#include "audio/AudOpen.h"
#include "common/DisplayTexts.h"
#include "common/StringUtils.h"
#include "common/TimeText.h"
#include "dialogs/ColorHandler.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQA.h"
#include "mainwin/SliderControl.h"
#include "mainwin/ToolBar.h"
#include "model/SharedConsts.h"
#include "platform/gui/Gui.h"
#include "playback/PlayOrder.h"
#include "playback/WorkerThreads.h"
#include "startup/Defaults.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "ui/PreWindows.h"
#include "video/mmedia2.h"
#include "windows/SubPanelVideo.h"

namespace {

constexpr int kEditorPreviewTarget = 1;
constexpr int kVideo = 3, kStill = 4;
constexpr int kLibXVideo = 2, kLibTVG = 4;
constexpr int kAspectCustom = 6;
constexpr int kTestModeHighlightedOnly = 3;

// Counting down, playing or fading: the shared states 7 to 18.
bool activeState(int n) { return n >= 7 && n <= 18; }

// The label's text: "File n: name" for one row, "n files selected" for more.
std::string selectedItemText(int nCount, const std::string& sFilePart) {
  if (nCount > 1) return "    " + LangWithParams("WQA", "multiSelect", std::to_string(nCount));
  return "    " + trimBlanks(LangWithParams("WQA", "lblSelectedItem", std::to_string(gnWQACurrItem + 1), sFilePart));
}

// The editor's preview cleared to black with a text in the sub-cue's text colour.
void previewMessage(const std::string& sText) {
  clearPicture(kEditorPreviewTarget, 0, "", 0, 1);
  if (!guiStartDrawingCanvas(gWQA.cvsPreview)) return;
  guiDrawingMode(GUI_DRAW_TRANSPARENT);
  WrapTextLeft(8, 8, sText, guiOutputWidth() - 8, getSubTextColor(nEditSubPtr), -1);
  guiDrawingMode(GUI_DRAW_DEFAULT);
  guiStopDrawing();
}

// Fields that differ between the merged copy and another selected item take
// the default item's value; false when the relative levels differ.
bool mergeInto(tyAud& c, const tyAud& o) {
  const tyAud& d = grAudDef;
  if (c.sFileName != o.sFileName) {
    c.sFileName = d.sFileName;
    c.sStoredFileName = d.sStoredFileName;
  }
  if (c.sFileType != o.sFileType) c.sFileType = d.sFileType;
  if (c.nFileDuration != o.nFileDuration) c.nFileDuration = d.nFileDuration;
  if (c.nStartAt != o.nStartAt) c.nStartAt = d.nStartAt;
  if (c.nEndAt != o.nEndAt) c.nEndAt = d.nEndAt;
  if (c.nRotate != o.nRotate) c.nRotate = d.nRotate;
  if (c.nCueDuration != o.nCueDuration) c.nCueDuration = d.nCueDuration;
  if (c.nTransType != o.nTransType) c.nTransType = d.nTransType;
  if (c.nTransTime != o.nTransTime) c.nTransTime = d.nTransTime;
  const bool bSameLevel = c.fRelLevel == o.fRelLevel;
  if (!bSameLevel) c.fRelLevel = d.fRelLevel;
  if (c.bContinuous != o.bContinuous) c.bContinuous = d.bContinuous;
  return bSameLevel;
}

struct tySelection {
  int nCount = 0, nVideos = 0, nStills = 0, nRotated = 0, nContinuous = 0, nNotContinuous = 0;
  bool bSameLevel = true;
};

tySelection countAndMerge(tyAud& c) {
  tySelection s;
  for (int i = 0; i <= gnWQALastItem; i++)
    if (gaWQAFile[i].bSelected) s.nCount++;
  if (s.nCount == 0) {
    gaWQAFile[gnWQACurrItem].bSelected = 1;
    s.nCount = 1;
  }
  if (s.nCount < 2) return s;
  for (int i = 0; i <= gnWQALastItem; i++) {
    if (!gaWQAFile[i].bSelected) continue;
    const int k = gaWQAFile[i].nAudPtr;
    const tyAud& o = k >= 0 ? aAud[k] : grAudDef;
    if (k >= 0 && o.nFileFormat == kVideo) s.nVideos++;
    if (k >= 0 && o.nFileFormat == kStill) {
      s.nStills++;
      if (o.nRotate != grAudDef.nRotate) s.nRotated++;
      (o.bContinuous ? s.nContinuous : s.nNotContinuous)++;
    }
    if (i != gnWQACurrItem && !mergeInto(c, o)) s.bSameLevel = false;
  }
  return s;
}

void colourRows() {
  const int nSelected = getSubTextColor(nEditSubPtr), nOther = getSubBackColor(nEditSubPtr);
  for (int i = 0; i <= gnWQALastItem; i++) {
    const tyWQAFile& r = gaWQAFile[i];
    if (r.cntImage > 0 && guiIsGadget(r.cntImage))
      guiSetGadgetColor(r.cntImage, GUI_COLOR_BACK, r.bSelected ? nSelected : nOther);
  }
}

// Steps of the highlight that draw the current item's picture or a text in its place.
bool drawPreview(const tyAud& c, const tyAud& a, int nCount, bool bDrawPreview) {
  bool bDraw = true, bEditorOnly = false;
  if (a.nFileFormat == kVideo) bDraw = bDrawPreview;
  // A playing video, and any item of the editor's own running preview (whose
  // transitions and fades are mixed on the preview's video canvas), shows
  // itself: its still is drawn only beside a preview on the output screen.
  if (activeState(a.nAudState) && (a.nFileFormat == kVideo || aSub[nEditSubPtr].bStartedInEditor)) {
    bDraw = bDraw && gbPreviewOnOutputScreen;
    bEditorOnly = true;
  }
  if (!bDraw) return true;
  const tySub& s = aSub[nEditSubPtr];
  if (a.nAudState == JIX_CUE_STATE_ERROR) {
    previewMessage(guiGetGadgetText(gWQA.lblSelectedItem) + "\n\n" + a.sErrorMsg);
    return false;
  }
  if (nCount == 1 || (s.nSubState == JIX_CUE_STATE_PLAYING && s.bStartedInEditor)) {
    if (grVideoDriver.nVideoPlaybackLibrary == kLibTVG && activeState(s.nSubState)) return true;
    if (c.nAbsStartAt == 0) WQA_drawPreviewImage2(bEditorOnly ? 1 : 0);
    else WQA_drawPreviewPosImage2(c.nAbsStartAt);
    return true;
  }
  previewMessage(guiGetGadgetText(gWQA.lblSelectedItem));
  return false;
}

void showTimes(const tyAud& c, bool bSameLevel, int nCount, const tySelection& sel, bool bMixedRotation) {
  const tyWQAGadgets& w = gWQA;
  if (c.nFileFormat == kVideo) {
    const int d = c.nFileDuration;
    guiSetGadgetText(w.txtFileLength, timeToStringBWZ(d, d));
    guiSetGadgetText(w.txtStartAt, timeToStringBWZ(c.nStartAt, d));
    guiSetGadgetText(w.txtEndAt, timeToStringBWZ(c.nEndAt, d));
    guiSetGadgetText(w.txtPlayLength, timeToStringBWZ(c.nCueDuration, d));
    Sld_SetValue(w.sldRelLevel, static_cast<int>(c.fRelLevel + (c.fRelLevel < 0 ? -0.5f : 0.5f)), 1);
    Sld_SetVisible(w.sldRelLevel, bSameLevel ? 1 : 0);
    setVisible(w.mbgRotate, 0);
    guiSetGadgetText(w.lblRotateInfo, "");
  } else if (c.nFileFormat == kStill) {
    guiSetGadgetText(w.txtDisplayTime, timeToStringBWZ(c.nEndAt, 0));
    rWQA.nContinuousState = c.bContinuous ? 1 : 0;
    if (nCount > 1 && sel.nContinuous > 0 && sel.nNotContinuous > 0) rWQA.nContinuousState = -1;
    setOwnState(w.chkContinuous, rWQA.nContinuousState);
    setOwnState(w.chkLogo, c.bLogo ? 1 : 0);
    setVisible(w.mbgRotate, 1);
    WQA_displayRotateInfo(bMixedRotation);
  }
}

void showPlacement(const tyAud& c, bool bShowPosition) {
  const tyWQAGadgets& w = gWQA;
  if (bShowPosition) {
    Sld_SetValue(w.sldXPos, c.nXPos, 1);
    Sld_SetValue(w.sldYPos, c.nYPos, 1);
    Sld_SetValue(w.sldSize, c.nSize, 1);
    WQA_selectComboData(w.cboAspectRatioType, c.nAspectRatioType);
    Sld_SetValue(w.sldAspect, c.nAspectRatioHVal, 1);
    Sld_SetVisible(w.sldAspect, c.nAspectRatioType == kAspectCustom ? 1 : 0);
  }
  setVisible(w.cntXPosAndAspect, bShowPosition ? 1 : 0);
  setVisible(w.cntYPosAndSize, bShowPosition ? 1 : 0);
}

void showProgress(const tyAud& a, const tyAud& c, bool bShowProgress) {
  const tyWQAGadgets& w = gWQA;
  if (bShowProgress) {
    Sld_SetEnabled(w.sldFileProg, 1);
    Sld_Let_max(w.sldFileProg, a.nCueDuration);
    Sld_SetValue(w.sldFileProg, a.nRelFilePos, 1);
  }
  Sld_SetVisible(w.sldFileProg, bShowProgress ? 1 : 0);
  calcPLPosition(nEditSubPtr);
  const tySub& s = aSub[a.nSubIndex >= 0 ? a.nSubIndex : nEditSubPtr];
  const bool bOne = gnPLTestMode == kTestModeHighlightedOnly;
  const int nMax = listProgressMax(s, bOne ? c.nCueDuration : s.nPLTestTime);
  if (Sld_GetMax(w.sldTestProg) != nMax) Sld_Let_max(w.sldTestProg, nMax);
  Sld_SetValue(w.sldTestProg, bOne ? s.nPLPosition : c.nRelFilePos, 1);
}

void showEmptyRow(int nCount) {
  const tyWQAGadgets& w = gWQA;
  guiSetGadgetText(w.lblSelectedItem, selectedItemText(nCount, ""));
  guiSetGadgetText(w.txtFileName, "");
  guiSetGadgetText(w.txtFileType, "");
  setEnabled(w.cmdBrowse, nCount == 1 ? 1 : 0);
  // Back to its own place and size at the screen's scale, as the panel built it.
  const int pw = rWQA.nPreviewWidth, ph = rWQA.nPreviewHeight;
  guiResizeGadget(w.cvsPreview, 0, 0, pw, ph);
  if (guiStartDrawingCanvas(w.cvsPreview)) {
    guiBox(0, 0, pw, ph, 0);
    if (w.imgPreviewBlank > 0) guiDrawImage(w.imgPreviewBlank, 0, 0, pw, ph);
    guiStopDrawing();
  }
  setVisible(w.cvsPreview, 1);
  setVisible(w.mbgRotate, 0);
  for (int g : {w.lblRotateInfo, w.txtFileLength, w.txtStartAt, w.txtEndAt, w.txtPlayLength, w.txtTransTime})
    guiSetGadgetText(g, "");
  Sld_SetValue(w.sldRelLevel, static_cast<int>(grAudDef.fRelLevel + 0.5f), 1);
  {
    const HeldChangeEvents held({w.cboTransType});
    guiSetGadgetState(w.cboTransType, 0);
  }
  if (nEditSubPtr > 0) Sld_Let_max(w.sldTestProg, listProgressMax(aSub[nEditSubPtr], aSub[nEditSubPtr].nPLTestTime));
  Sld_SetValue(w.sldTestProg, 0, 1);
  Sld_SetVisible(w.sldFileProg, 0);
}

void refreshStates() {
  WQA_setEnabledStates();
  WQA_setTBSButtons();
  WQA_SetTransportButtons();
}

}  // namespace

void WQA_setCurrentItem(int nItem, int bDrawPreview) {
  assertThreadProc(JIX_THREAD_MAIN, "WQA_setCurrentItem");
  if (nItem >= 0 && nItem <= gnWQALastItem) {
    gnWQACurrItem = nItem;
    WQA_highlightItem(bDrawPreview);
  } else {
    refreshStates();
  }
}

void WQA_highlightItem(int bDrawPreview) {
  const tyWQAGadgets& w = gWQA;
  if (gnWQACurrItem < 0 || gnWQACurrItem > gnWQALastItem) {
    guiSetGadgetText(w.lblSelectedItem, "    " + trimBlanks(LangWithParams("WQA", "lblSelectedItem", "", "")));
    rWQA.nSelectedItems = 0;
    return;
  }
  nEditAudPtr = gaWQAFile[gnWQACurrItem].nAudPtr;
  // Only an item whose media is not open yet: opening again would put an
  // item the preview has just started back to ready.
  if (nEditAudPtr >= 0 && aAud[nEditAudPtr].nFileState != 1 && !aAud[nEditAudPtr].sFileName.empty())
    openMediaFile(nEditAudPtr, 0, kEditorPreviewTarget, 0, false, false);
  tyAud c = nEditAudPtr >= 0 ? aAud[nEditAudPtr] : grAudDef;
  const tySelection sel = countAndMerge(c);
  rWQA.nSelectedItems = sel.nCount;
  const bool bMixed = sel.nVideos > 0 && sel.nStills > 0;
  const bool bMixedRotation = sel.nStills > 1 && sel.nRotated > 0;
  colourRows();
  const bool bSingle = sel.nCount < 2;
  bool bShowProgress = bSingle, bShowPosition = bSingle;
  WQA_fcFileFormat(bMixed || nEditAudPtr < 0 ? 1 : 0);
  if (nEditAudPtr < 0) {
    showEmptyRow(sel.nCount);
    refreshStates();
    return;
  }
  const tyAud& a = aAud[nEditAudPtr];
  guiSetGadgetText(w.lblSelectedItem, selectedItemText(sel.nCount, getFileNamePart(a.sFileName)));
  guiSetGadgetText(w.txtFileName,
                   grEditorOptions.bShowFileFoldersInEditor ? c.sStoredFileName : getFileNamePart(c.sStoredFileName));
  jixGadgetToolTip(w.txtFileName, c.sFileName);
  setEnabled(w.cmdBrowse, bSingle ? 1 : 0);
  guiSetGadgetText(w.txtFileType, fileTypeShown(c.sFileType));
  if (!drawPreview(c, a, sel.nCount, bDrawPreview != 0)) bShowProgress = false;
  // An image shown until stopped (Continuous or the logo) has no play length
  // to slide along: its slider stays hidden, as ticking the option hid it,
  // also when the item is shown again or the option comes back by Redo.
  if (a.nFileFormat == kStill && (a.bContinuous || a.bLogo)) bShowProgress = false;
  if (!bMixed) showTimes(c, sel.bSameLevel, sel.nCount, sel, bMixedRotation);
  {
    // What the items share is shown, no choice: with several items that
    // differ it reads None, which must not become theirs.
    const HeldChangeEvents held({w.cboTransType});
    WQA_selectComboData(w.cboTransType, c.nTransType);
  }
  guiSetGadgetText(w.txtTransTime, timeToStringBWZ(c.nTransTime, 0));
  setEnabled(w.txtTransTime, c.nTransType > 0 ? 1 : 0);
  showPlacement(c, bShowPosition);
  showProgress(a, c, bShowProgress);
  refreshStates();
}

int WQA_getItemForAud(int pAudPtr) {
  for (int i = 0; i <= gnWQALastItem; i++)
    if (gaWQAFile[i].nAudPtr == pAudPtr) return i;
  return 0;
}

void WQA_setEnabledStates() {
  if (nEditSubPtr < 0 || nEditSubPtr >= aSub.size()) return;
  const tyWQAGadgets& w = gWQA;
  const int nSubState = aSub[nEditSubPtr].nSubState;
  const bool bIdle = nSubState <= 2 || nSubState >= 19;
  bool bStart = false, bEnd = false, bTrans = false, bRelLevel = false;
  if (nEditAudPtr >= 0 && gnWQACurrItem >= 0) {
    const tyAud& a = aAud[nEditAudPtr];
    if (bIdle) {
      bEnd = bTrans = true;
      bStart = a.nFileFormat != kStill;
    }
    if (a.nFileFormat != kStill && !a.bAudPlaceHolder) {
      bRelLevel = true;
      if (activeState(a.nAudState)) bStart = bEnd = true;
    }
  }
  setEnabled(w.txtStartAt, bStart ? 1 : 0);
  setEnabled(w.txtEndAt, bEnd ? 1 : 0);
  Sld_SetEnabled(w.sldRelLevel, bRelLevel ? 1 : 0);
  for (int g : {w.txtFadeInTime, w.txtFadeOutTime, w.txtDisplayTime, w.cboOutputScreen, w.cboVidAudLogicalDev})
    setEnabled(g, bIdle ? 1 : 0);
  // A browse gives a file to the current item alone: with several selected
  // it is not offered, as the highlight has it.
  setEnabled(w.cmdBrowse, bIdle && rWQA.nSelectedItems <= 1 ? 1 : 0);
  for (int g : {w.chkContinuous, w.chkPauseAtEnd, w.chkPLRepeat}) setOwnEnabled(g, bIdle ? 1 : 0);
  setEnabled(w.cboTransType, bTrans ? 1 : 0);
  const int nTrans = guiGetGadgetState(w.cboTransType);
  setEnabled(w.txtTransTime, bTrans && nTrans >= 0 && guiGetGadgetItemData(w.cboTransType, nTrans) > 0 ? 1 : 0);
  const int nLib = grVideoDriver.nVideoPlaybackLibrary;
  setOwnEnabled(w.chkPreviewOnOutputScreen, bIdle && (nLib == kLibXVideo || nLib == kLibTVG) ? 1 : 0);
}
