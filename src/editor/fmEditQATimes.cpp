// A video item's start and end and a still image's display time, typed in
// the panel, checked against every selected item and stored under undo; the
// sub-cue's totals that follow them; and the video sound's trim. Main thread
// only.
#include <algorithm>
#include <string>

#include "audio/Playlists.h"
#include "common/Labels.h"
#include "common/Levels.h"
#include "common/StringUtils.h"
#include "common/TimeText.h"
#include "common/Validators.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQA.h"
#include "mainwin/CueGrid.h"
#include "mainwin/SliderControl.h"
#include "model/CueListHandler.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"
#include "playback/Housekeeping.h"
#include "playback/PlayOrder.h"
#include "startup/Lang.h"
#include "ui/PreWindows.h"
#include "video/RotateImage.h"
#include "video/VideoPlay.h"
#include "windows/SubPanelVideo.h"

namespace {

constexpr int kVideo = 3, kStill = 4;
constexpr int kEditorPreviewTarget = 1;
constexpr int kChangeAction = 201;

std::string caption(int nLabel) { return trimBlanks(removeLineFeeds(guiGetGadgetText(nLabel))); }
std::string captionAt(int nLabel, int nTime) { return caption(nLabel) + " (" + trimBlanks(timeToString(nTime, nTime)) + ")"; }

void refusal(const std::string& sKey, const std::string& s1, const std::string& s2) {
  jixMessageRequester(Lang("Common", "ValErr"), LangWithParams("Errors", sKey, trimBlanks(s1), trimBlanks(s2)),
                      MB_OK | MB_ICONERROR);
}

// The field's text checked as a time, its normal form put back; false when
// refused (the check has told the operator).
bool checkedText(int nField, int nLabel, bool bAllowEnd, int nRef) {
  const std::string sText = guiGetGadgetText(nField);
  if (!validateTimeField(sText, caption(nLabel), false, bAllowEnd, nRef, false)) return false;
  if (gsValidatedText != sText) guiSetGadgetText(nField, gsValidatedText);
  return true;
}

// The items of the current row and of every selected row.
std::vector<int> rangeItems() {
  std::vector<int> a;
  if (nEditAudPtr >= 0) a.push_back(nEditAudPtr);
  for (int i = 0; i <= gnWQALastItem; i++)
    if (gaWQAFile[i].bSelected && gaWQAFile[i].nAudPtr >= 0) a.push_back(gaWQAFile[i].nAudPtr);
  return a;
}

void showRowDuration(int nRow, const tyAud& a) {
  const int r = nRow >= 0 ? nRow : gnWQACurrItem;
  if (r >= 0 && r <= gnWQALastItem) guiSetGadgetText(gaWQAFile[r].lblDuration, timeToString(a.nCueDuration, a.nCueDuration));
}

// What the current item's change leaves the panel showing when it is the only one.
void afterSingleChange(const tyAud& a) {
  guiSetGadgetText(gWQA.txtPlayLength, timeToStringBWZ(a.nCueDuration, a.nFileDuration));
  Sld_Let_max(gWQA.sldFileProg, a.nCueDuration);
  WQA_doSubTotals();
}

int fileLengthShown() { return std::max(0, stringToTime(guiGetGadgetText(gWQA.txtFileLength), true)); }

}  // namespace

int WQA_txtStartAt_Validate(int bSeveral, int bFirst, int nRow) {
  if (nEditAudPtr < 0) return 1;
  const tyWQAGadgets& w = gWQA;
  if (bFirst && !checkedText(w.txtStartAt, w.lblStartAt, false, fileLengthShown())) return 0;
  const int nNew = stringToTime(guiGetGadgetText(w.txtStartAt));
  if (bFirst && nNew >= 0) {
    // The smallest known end: an item whose length is not known (-1) has no
    // end to hold the start against, and leaves the others' to count.
    int nEnd = -1;
    for (int k : rangeItems())
      if (aAud[k].nAbsEndAt >= 0 && (nEnd < 0 || aAud[k].nAbsEndAt < nEnd)) nEnd = aAud[k].nAbsEndAt;
    if (nEnd >= 0 && nNew > nEnd) {
      refusal("NotLessThan", captionAt(w.lblEndAt, nEnd), captionAt(w.lblStartAt, nNew));
      return 0;
    }
  }
  tyAud& a = aAud[nEditAudPtr];
  if (nNew == a.nAbsStartAt) return 1;
  const int32_t h = preChangeAudL(a.nStartAt, caption(w.lblStartAt), -5, kChangeAction);
  a.nStartAt = nNew;
  a.nAbsStartAt = nNew == JIX_TIME_NOT_SET ? 0 : nNew;
  setDerivedAudFields(nEditAudPtr);
  if (!bSeveral) {
    setDerivedFieldsForSubAuds(nEditSubPtr, true);
    if (a.nFileFormat == kVideo) {
      // The picture held is the old start's frame: take the new one.
      a.bReloadImage = true;
      loadImageIfReqd2(nEditAudPtr);
      setVideoPosition(nEditAudPtr, kEditorPreviewTarget, a.nAbsStartAt, 0, 0, 0);
      WQA_drawTimeLineImage2(gnWQACurrItem);
    }
    afterSingleChange(a);
  } else if (a.nFileFormat == kVideo) {
    // Each selected clip's row shows the frame at its new start too.
    a.bReloadImage = true;
    WQA_drawTimeLineImage2(nRow >= 0 ? nRow : gnWQACurrItem);
  }
  showRowDuration(nRow, a);
  postChangeAudL2(h, a.nStartAt);
  return 1;
}

int WQA_txtEndAt_Validate(int bSeveral, int bFirst, int nRow) {
  if (nEditAudPtr < 0) return 1;
  const tyWQAGadgets& w = gWQA;
  if (bFirst && !checkedText(w.txtEndAt, w.lblEndAt, true, fileLengthShown())) return 0;
  const int nNew = stringToTime(guiGetGadgetText(w.txtEndAt));
  if (bFirst && nNew >= 0) {
    int nStart = -1;
    for (int k : rangeItems()) nStart = std::max(nStart, aAud[k].nAbsStartAt);
    if (nStart >= 0 && nNew < nStart) {
      refusal("MustBeGreaterThan", captionAt(w.lblEndAt, nNew), captionAt(w.lblStartAt, nStart));
      return 0;
    }
  }
  tyAud& a = aAud[nEditAudPtr];
  if (nNew == a.nAbsEndAt) return 1;
  const int32_t h = preChangeAudL(a.nEndAt, caption(w.lblEndAt), -5, kChangeAction);
  a.nEndAt = nNew;
  a.nAbsEndAt = nNew == JIX_TIME_NOT_SET && a.nFileDuration > 0 ? a.nFileDuration - 1 : nNew;
  setDerivedAudFields(nEditAudPtr);
  if (!bSeveral) {
    setDerivedFieldsForSubAuds(nEditSubPtr, true);
    if (a.nFileFormat == kVideo) setVideoPosition(nEditAudPtr, kEditorPreviewTarget, a.nAbsEndAt, 0, 0, 0);
    afterSingleChange(a);
  }
  showRowDuration(nRow, a);
  postChangeAudL2(h, a.nEndAt);
  return 1;
}

int WQA_txtDisplayTime_Validate(int bSeveral, int bFirst, int nRow) {
  if (nEditAudPtr < 0) return 1;
  const tyWQAGadgets& w = gWQA;
  if (bFirst && !checkedText(w.txtDisplayTime, w.lblDisplayTime, false, 0)) return 0;
  const int nNew = stringToTime(guiGetGadgetText(w.txtDisplayTime));
  tyAud& a = aAud[nEditAudPtr];
  if (nNew == a.nAbsEndAt) return 1;
  const int32_t h = preChangeAudL(a.nEndAt, caption(w.lblDisplayTime), -5, kChangeAction);
  a.nEndAt = nNew;
  a.nAbsEndAt = getAudTimeForCode(nEditAudPtr, "EN");
  if (a.nFileFormat == kStill && nNew > 0) {
    // A display time and "Continuous" exclude each other. The time goes to
    // every selected image, so the box reads off, mixed over several too.
    a.bContinuous = false;
    if (bFirst && getOwnState(w.chkContinuous) != 0) setOwnState(w.chkContinuous, 0);
    rWQA.nContinuousState = 0;
    gnLastPicEndAt = nNew;
    gbLastPicContinuous = false;
  }
  setDerivedAudFields(nEditAudPtr);
  // An image left blank before others still shows for the display time last
  // used: the field shows the time the picture keeps, not an empty box.
  if (bFirst && a.nEndAt != nNew) guiSetGadgetText(w.txtDisplayTime, timeToStringBWZ(a.nEndAt, 0));
  if (!bSeveral) {
    // Whether the picture stays until stopped follows its new time (over
    // several items the caller does this once for all).
    setDerivedFieldsForSubAuds(nEditSubPtr, true);
    Sld_Let_max(w.sldFileProg, a.nCueDuration);
    WQA_doSubTotals();
  }
  showRowDuration(nRow, a);
  postChangeAudL2(h, a.nEndAt);
  return 1;
}

void WQA_doSubTotals() {
  if (nEditSubPtr < 0) return;
  setPLFades(nEditSubPtr);
  calcPLTotalTime(nEditSubPtr);
  if (bQACreated) {
    const int t = aSub[nEditSubPtr].nPLTotalTime;
    guiSetGadgetText(gWQA.txtTotalTime, timeToStringBWZ(t, 0));
    const int nMax = listProgressMax(aSub[nEditSubPtr], aSub[nEditSubPtr].nPLTestTime);
    if (Sld_GetMax(gWQA.sldTestProg) != nMax) {
      Sld_SetValue(gWQA.sldTestProg, 0, 1);
      Sld_Let_max(gWQA.sldTestProg, nMax);
    }
  }
  if (nEditCuePtr >= 0) loadGridRow(nEditCuePtr);
}

void WQA_cboSubTrim_Click() {
  if (nEditSubPtr < 0) return;
  const tyWQAGadgets& w = gWQA;
  tySub& s = aSub[nEditSubPtr];
  const std::string sTrim = guiGetGadgetText(w.cboSubTrim);
  const int nSel = guiGetGadgetState(w.cboSubTrim);
  // "0" and "0dB" are the same trim: filling the combo changes nothing. Nor
  // does a combo left showing no entry (a stored trim it does not offer):
  // only an entry the operator picks is a new trim.
  if (nSel < 0 || sTrim == s.sPLDBTrim[0] || dbTrimStringToSingle(sTrim) == dbTrimStringToSingle(s.sPLDBTrim[0]))
    return;
  const int32_t h = preChangeSubS(s.sPLDBTrim[0], caption(w.lblSubTrim), -5, kChangeAction);
  const float fOldTrim = dbTrimStringToSingle(s.sPLDBTrim[0]);
  const float fNewTrim = static_cast<float>(guiGetGadgetItemData(w.cboSubTrim, nSel));
  s.sPLDBTrim[0] = sTrim;
  s.sPLMastDBLevel[0] = retrimmedDBText(s.sPLMastDBLevel[0], fOldTrim, fNewTrim);
  s.fPLMastBVLevel[0] = dbStringToLevel(s.sPLMastDBLevel[0]);
  s.fPLTrimFactor[0] = dbTrimStringToFactor(s.sPLDBTrim[0]);
  const int nValue = levelToSliderValue(s.fPLMastBVLevel[0], s.fPLTrimFactor[0]);
  if (Sld_GetValue(w.sldLevel) != nValue) Sld_SetValue(w.sldLevel, nValue, 1);
  WQA_fcSldLevelA();
  guiSetGadgetText(w.txtSubDBLevel, s.sPLMastDBLevel[0]);
  postChangeSubS2(h, s.sPLDBTrim[0]);
}
