// The playlist panel's own fields: the fade times, repeat and random play of
// the whole list, and the current file's transition, relative level, start
// and end. Each store is one undo pair; while a sub-cue is being shown the
// procedures show values and store nothing.
#include <algorithm>
#include <cmath>
#include <string>

#include "audio/AudLevels.h"
#include "audio/Gapless.h"
#include "audio/Playlists.h"
#include "audio/VUDisplay.h"
#include "common/TimeText.h"
#include "common/Validators.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQP.h"
#include "mainwin/CueGrid.h"
#include "mainwin/FileCommands.h"
#include "mainwin/SliderControl.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "model/ProdTree.h"
#include "model/SharedConsts.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"
#include "playback/PlayOrder.h"
#include "playback/SamQueue.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "windows/EditorBuilders.h"
#include "windows/SubPanels.h"

namespace {

constexpr int kOutsideAudioServer = 4;
constexpr int kTransNone = 0;
// Undo and redo re-link the cue pointers, reopen the item's file and show the sub-cue again.
constexpr int kUndoRelinkReopenRedisplay = 162;

// Set while one of the time fields is being checked: the focus change of the
// validator's message box must not start a second check.
bool gbValidatingTime = false;

bool shownP() { return nEditSubPtr > 0 && aSub[nEditSubPtr].bSubTypeP && bQPCreated; }
bool haveItem() { return shownP() && nEditAudPtr >= 0 && aAud[nEditAudPtr].nSubIndex == nEditSubPtr; }

void setText(int g, const std::string& s) {
  if (guiGetGadgetText(g) != s) guiSetGadgetText(g, s);
}

// The item plays now, or would start at its level at once, or stands
// paused: its channel keeps the level it is given, and the resume only sets
// it going again. The list's next file is opened ahead and started on the
// channel as it was left, so it takes the level too when it will not fade in.
bool takesLevelLive(const tyAud& a) {
  if (a.nFileState != 1) return false;
  if (a.nAudState == JIX_CUE_STATE_PLAYING || a.nAudState == JIX_CUE_STATE_PAUSED) return true;
  if (a.nAudState == JIX_CUE_STATE_PL_READY) return a.nFadeInTime <= 0 && a.nCurrFadeInTime <= 0;
  return (a.nAudState == JIX_CUE_STATE_READY || a.nAudState == JIX_CUE_STATE_COMPLETED) && a.nFadeInTime <= 0;
}

// A time field checked against nRef, put back in its normal form and read;
// false when refused (the validator has told the operator).
bool readTime(int nField, int nLabel, int nRef, int& nTime) {
  const std::string sText = guiGetGadgetText(nField);
  if (!validateTimeFieldT(sText, fieldCaption(nLabel), false, false, nRef, false)) return false;
  setText(nField, gsValidatedText);
  nTime = stringToTime(gsValidatedText, false);
  return true;
}

// The guard around each time field's check.
struct tyTimeGuard {
  bool bOwner = !gbValidatingTime;
  tyTimeGuard() { gbValidatingTime = true; }
  ~tyTimeGuard() {
    if (bOwner) gbValidatingTime = false;
  }
};

bool validateFade(int nField, int nLabel, int tySub::*pDesign, int tySub::*pCurr) {
  tyTimeGuard guard;
  if (!guard.bOwner) return true;
  if (!shownP()) return true;
  tySub& s = aSub[nEditSubPtr];
  int nTime = 0;
  if (!readTime(nField, nLabel, s.*pDesign, nTime)) return false;
  if (gbInDisplaySub) return true;
  const int h = preChangeSubL(s.*pDesign, fieldCaption(nLabel), nEditSubPtr);
  s.*pDesign = nTime;
  s.*pCurr = nTime;
  WQP_doPLTotals();
  loadGridRowsActingOn(nEditCuePtr);  // a fade-out names its time there
  postChangeSubL2(h, nTime, nEditSubPtr);
  return true;
}

// The transition of an item as the undo list shows it: keyword and time.
std::string transitionText(const tyAud& a) {
  static const char* const kKeyword[] = {"", "xfade", "mix", "wait"};
  const int t = a.nTransType >= 0 && a.nTransType <= 3 ? a.nTransType : 0;
  return std::string(kKeyword[t]) + " " + std::to_string(a.nTransTime);
}

void afterOrderChange() {
  generatePlayOrder(nEditSubPtr, true);
  // A list in a random order or repeating is not played as one stream: the
  // preview plays it as the show will.
  setGaplessInfo();
  WQP_buildPlayOrderLBL();
  WQP_doPLTotals();
}

}  // namespace

bool WQP_txtPLFadeInTime_Validate() {
  return validateFade(gWQP.txtPLFadeInTime, gWQP.lblPLFadeInTime, &tySub::nPLFadeInTime, &tySub::nPLCurrFadeInTime);
}

bool WQP_txtPLFadeOutTime_Validate() {
  return validateFade(gWQP.txtPLFadeOutTime, gWQP.lblPLFadeOutTime, &tySub::nPLFadeOutTime,
                      &tySub::nPLCurrFadeOutTime);
}

bool WQP_txtTransTime_Validate() {
  tyTimeGuard guard;
  if (!guard.bOwner || !haveItem()) return true;
  tyAud& a = aAud[nEditAudPtr];
  int nTime = 0;
  if (!readTime(gWQP.txtTransTime, gWQP.lblTransTime, a.nFileDuration, nTime)) return false;
  if (gbInDisplaySub) return true;
  const int h = preChangeAudL(a.nTransTime, fieldCaption(gWQP.lblTransTime), nEditAudPtr);
  a.nTransTime = nTime;
  WQP_doPLTotals();
  WQP_setApplyToAllButton();
  postChangeAudL2(h, nTime, nEditAudPtr);
  return true;
}

void WQP_txtTransTime_Change() {
  if (gbInDisplaySub) return;
  fieldChange();
  WQP_setApplyToAllButton();
}

void WQP_chkPLRepeat_Click() {
  if (!shownP()) return;
  tySub& s = aSub[nEditSubPtr];
  const bool bNew = getOwnState(gWQP.chkPLRepeat) != 0;
  if (bNew == s.bVideoRepeat || gbInDisplaySub) return;
  const int h = preChangeSubL(s.bVideoRepeat ? 1 : 0, getOwnText(gWQP.chkPLRepeat), nEditSubPtr);
  s.bVideoRepeat = bNew;
  afterOrderChange();
  postChangeSubL(h, bNew ? 1 : 0, nEditSubPtr);
}

void WQP_chkPLRandom_Click() {
  if (!shownP()) return;
  tySub& s = aSub[nEditSubPtr];
  const bool bNew = getOwnState(gWQP.chkPLRandom) != 0;
  if (bNew != s.bPLRandom && !gbInDisplaySub) {
    const int h = preChangeSubL(s.bPLRandom ? 1 : 0, getOwnText(gWQP.chkPLRandom), nEditSubPtr);
    s.bPLRandom = bNew;
    afterOrderChange();
    postChangeSubL(h, bNew ? 1 : 0, nEditSubPtr);
  }
  setEnabled(gWQP.btnPLShuffle, s.bPLRandom ? 1 : 0);
}

void WQP_cboTransType_Click() {
  if (!haveItem() || gbInDisplaySub) return;
  tyAud& a = aAud[nEditAudPtr];
  const int nNew = static_cast<int>(getCurrentItemData(gWQP.cboTransType, kTransNone));
  const int h = preChangeAudL(a.nTransType, fieldCaption(gWQP.lblTransType), nEditAudPtr);
  a.nTransType = nNew;
  WQP_fcTransType();
  WQP_doPLTotals();
  WQP_setApplyToAllButton();
  postChangeAudL2(h, nNew, nEditAudPtr);
}

void WQP_fcTransType() {
  if (!bQPCreated) return;
  const int g = gWQP.txtTransTime;
  if (getCurrentItemData(gWQP.cboTransType, kTransNone) != kTransNone) {
    setEnabled(g, 1);
  } else if (!guiGetGadgetText(g).empty()) {
    guiSetGadgetText(g, "");
    setEnabled(g, 0);
    if (haveItem() && !gbInDisplaySub) {
      tyAud& a = aAud[nEditAudPtr];
      const int h = preChangeAudL(a.nTransTime, fieldCaption(gWQP.lblTransTime), nEditAudPtr);
      a.nTransTime = tyAud{}.nTransTime;
      postChangeAudL2(h, a.nTransTime, nEditAudPtr);
    }
  }
  setTextBoxBackColor(g);
}

void WQP_cmdApplyToAll_Click() {
  if (!haveItem()) return;
  const int nSub = nEditSubPtr;
  const int nGroup = preChangeSubL(1, Lang("WQP", "cmdApplyToAll"), nSub);
  const int nType = aAud[nEditAudPtr].nTransType, nTime = aAud[nEditAudPtr].nTransTime;
  const std::string sDescr = fieldCaption(gWQP.lblTransType);
  for (int k = aSub[nSub].nFirstAudIndex; k >= 0; k = aAud[k].nNextAudIndex) {
    tyAud& a = aAud[k];
    const int h = preChangeAudS(transitionText(a), sDescr, k);
    a.nTransType = nType;
    a.nTransTime = nTime;
    postChangeAudS(h, transitionText(a), k);
  }
  setPLFades(nSub);
  WQP_doPLTotals();
  WQP_setApplyToAllButton();
  postChangeSubL(nGroup, 0, nSub);
}

void WQP_setApplyToAllButton() {
  if (!bQPCreated) return;
  bool bOn = false;
  if (haveItem()) {
    const int k1 = aSub[nEditSubPtr].nFirstAudIndex;
    if (k1 >= 0 && !aAud[k1].sFileName.empty())
      for (int k = aAud[k1].nNextAudIndex; k >= 0 && !bOn; k = aAud[k].nNextAudIndex)
        bOn = !aAud[k].sFileName.empty() &&
              (aAud[k].nTransType != aAud[k1].nTransType || aAud[k].nTransTime != aAud[k1].nTransTime);
  }
  setEnabled(gWQP.cmdApplyToAll, bOn ? 1 : 0);
}

void WQP_setItemLevel(int pAudPtr, int d) {
  tyAud& a = aAud[pAudPtr];
  const tySub& s = aSub[a.nSubIndex];
  const float fLevel = s.fPLMastBVLevel[d] * a.fRelLevel / 100.0f;
  a.fBaseLevel[d] = a.fBVLevel[d] = a.fSavedBVLevel[d] = fLevel;
  a.fCurrLevel[d] = a.fCurrTotalLevel[d] = fLevel;
  if (!takesLevelLive(a)) return;
  if (gnCurrAudioDriver == kOutsideAudioServer)
    samAddRequest("WQP_setItemLevel", JIX_SAM_SET_AUD_DEV_LEVEL, pAudPtr, fLevel, d);
  else
    setLevelsAny(pAudPtr, d, fLevel, -101.0f, -1, 0);
}

void WQP_setItemPan(int pAudPtr, int d) {
  tyAud& a = aAud[pAudPtr];
  const float fPan = aSub[a.nSubIndex].fPLPan[d];
  a.fBasePan[d] = a.fPan[d] = a.fSavedPan[d] = a.fCurrPan[d] = fPan;
  if (a.nFileState != 1) return;
  if (gnCurrAudioDriver == kOutsideAudioServer)
    samAddRequest("WQP_setItemPan", JIX_SAM_SET_AUD_DEV_PAN, pAudPtr, fPan, d);
  else
    setLevelsAny(pAudPtr, d, -1.0f, fPan, -1, 0);
}

void WQP_fcSldRelLevel() {
  if (gbInDisplaySub || !shownP() || gnWQPFileCurrent < 0 || gnWQPFileCurrent >= static_cast<int>(gaWQPFile.size()))
    return;
  const int k = gaWQPFile[gnWQPFileCurrent].nAudPtr;
  if (k < 0) return;
  tyAud& a = aAud[k];
  const int nValue = Sld_GetValue(gWQP.sldRelLevel);
  if (static_cast<float>(nValue) == a.fRelLevel) return;
  const int h = preChangeAudF(a.fRelLevel, fieldCaption(gWQP.lblRelLevel), k);
  a.fRelLevel = static_cast<float>(nValue);
  for (int d = 0; d < JIX_WQP_DEVS; d++)
    if (!a.sLogicalDev[d].empty()) WQP_setItemLevel(k, d);
  postChangeAudF2(h, a.fRelLevel, k);
}

bool WQP_validatePLItem(int nGadgetNo, int nRow, const std::string& sKind) {
  if (!shownP() || nRow < 0 || nRow >= static_cast<int>(gaWQPFile.size())) return true;
  tyWQPFile& r = gaWQPFile[nRow];
  const int k = r.nAudPtr;
  if (k < 0) return true;
  tyAud& a = aAud[k];
  if (sKind == "ST" || sKind == "EN") {
    const bool bStart = sKind == "ST";
    const std::string sName = Lang("Common", bStart ? "StartAt" : "EndAt");
    int& nField = bStart ? a.nStartAt : a.nEndAt;
    const std::string sText = guiGetGadgetText(nGadgetNo);
    if (!validateTimeFieldT(sText, sName, false, false, a.nFileDuration, false)) return false;
    const int h = preChangeAudL(nField, sName, k, JIX_UNDO_ACTION_CHANGE, nRow, kUndoRelinkReopenRedisplay);
    nField = stringToTime(gsValidatedText, false);
    setText(nGadgetNo, timeToStringBWZT(nField, a.nFileDuration));
    postChangeAudL2(h, nField, k, nRow);
  }
  setDerivedAudFields(k);
  setText(r.txtPlayLength, timeToStringBWZT(a.nCueDuration, a.nFileDuration));
  Sld_Let_max(gWQP.sldFileProg, a.nCueDuration);
  Sld_SetValue(gWQP.sldFileProg, 0, 1);
  WQP_doPLTotals();
  WQP_updateAudsFromWQPFile(nEditSubPtr);
  setFileSave(false);
  return true;
}

void WQP_resetSubDescrIfReqd(const std::string&) {
  if (!shownP()) return;
  tySub& s = aSub[nEditSubPtr];
  // A list is a place holder exactly while it has no files, whoever wrote its
  // description: a mark left on would show it as one in the cue list and keep
  // its files out of a collection; one left off on an emptied list would show
  // it as "0 tracks", and a Go would not end it.
  if (s.bSubPlaceHolder != (s.nAudCount == 0)) {
    s.bSubPlaceHolder = s.nAudCount == 0;
    loadGridRow(s.nCueIndex);
  }
  if (!s.bDefaultSubDescr) return;
  const std::string sOld = s.sSubDescr;
  if (s.nAudCount > 0) {
    s.sSubDescr = LangWithParams("WQP", "dfltDescr", std::to_string(s.nAudCount));
    s.bSubPlaceHolder = false;
  } else {
    s.sSubDescr = Lang("Common", "PlaceHolder");
    s.bSubPlaceHolder = true;
  }
  if (guiGetGadgetText(gWQP.txtSubDescr) == s.sSubDescr) return;
  guiSetGadgetText(gWQP.txtSubDescr, s.sSubDescr);
  setSubDescrToolTip(gWQP.txtSubDescr);
  WET_setSubNodeText(nEditSubPtr);
  const int c = s.nCueIndex;
  bool bCueChanged = false, bBoxChanged = false;
  if (s.nPrevSubIndex == -1 && aCue[c].sDescr == sOld) {
    const int h = preChangeCueS(aCue[c].sDescr, fieldCaption(gWQP.lblFile), c);
    aCue[c].sDescr = s.sSubDescr;
    if (guiGetGadgetText(gWEC.txtDescr) != s.sSubDescr) {
      guiSetGadgetText(gWEC.txtDescr, s.sSubDescr);
      WET_setCueNodeText(c);
      bBoxChanged = true;
    }
    postChangeCueS(h, aCue[c].sDescr, c);
    bCueChanged = true;
  }
  if (bCueChanged) loadGridRow(c);
  if (bBoxChanged && (s.nPrevSubIndex >= 0 || s.nNextSubIndex >= 0)) WET_setCueNodeText(c);
}
