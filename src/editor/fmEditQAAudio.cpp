// The video and image panel's sound: the device that plays the videos' sound
// track (or mute), the sub-cue's level and pan and the relative level of the
// current item (or of every selected one), each stored at once under undo
// and applied live to the items open for play; and the field groups that
// suit the current item's kind of file. The sub-cue's sound uses device slot
// 0 only. Main thread only.
#include <string>
#include <vector>

#include "audio/AudLevels.h"
#include "audio/AudOpen.h"
#include "audio/FileFormat.h"
#include "audio/VUDisplay.h"
#include "common/Labels.h"
#include "common/Levels.h"
#include "common/StringUtils.h"
#include "common/Validators.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQA.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "model/CueListHandler.h"
#include "model/SharedConsts.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"
#include "startup/Lang.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "video/VideoPlay.h"
#include "windows/SubPanelVideo.h"

namespace {

// The item's media is open for play.
bool itemOpen(const tyAud& a) { return a.nFileState == 1; }

constexpr int kVideo = 3, kStill = 4;
constexpr int kMuteData = -1;
constexpr float kLevelWithoutDefault = 0.88f;

bool filling() { return gbInDisplaySub || gbWQDevCboIgnoreChanges; }
bool editing() { return nEditSubPtr >= 0 && nEditSubPtr <= gnLastSub; }
std::string caption(int g) { return guiGetGadgetText(g); }

// An item hears a new level at once while it plays, or while it stands
// ready at its very start. A paused one is given it too: its player keeps
// the level while it stands, and the resume only sets it going again.
bool takesLevelLive(const tyAud& a) {
  if (!itemOpen(a)) return false;
  if (a.nAudState == JIX_CUE_STATE_PLAYING || a.nAudState == JIX_CUE_STATE_PAUSED) return true;
  return (a.nAudState == JIX_CUE_STATE_READY || a.nAudState == JIX_CUE_STATE_COMPLETED) && a.nRelFilePos == 0;
}

// The sub-cue's level into every item: the level it plays at is the
// sub-cue's scaled by its relative level.
void applyLevelToItems() {
  const tySub& s = aSub[nEditSubPtr];
  for (int k = s.nFirstAudIndex; k >= 0; k = aAud[k].nNextAudIndex) {
    tyAud& a = aAud[k];
    const int nUndo = preChangeAudF(a.fBVLevel[0], "Level", k, JIX_UNDO_ACTION_CHANGE, 0);
    const float f = s.fPLMastBVLevel[0] * a.fRelLevel / 100.0f;
    a.fBaseLevel[0] = a.fBVLevel[0] = f;
    if (takesLevelLive(a)) {
      setLevelsAny(k, 0, f, -101.0f, -1, 0);
      a.fCurrLevel[0] = a.fCurrTotalLevel[0] = f;
    }
    postChangeAudF2(nUndo, a.fBVLevel[0], k, 0);
  }
  showEditedLevelsOnPanels();
}

// The sub-cue's pan into the items in play order; bAll also into those not open.
void applyPanToItems(bool bAll) {
  const tySub& s = aSub[nEditSubPtr];
  const float p = s.fPLPan[0];
  for (int k = s.nFirstPlayIndex; k >= 0; k = aAud[k].nNextPlayIndex) {
    tyAud& a = aAud[k];
    if (!bAll && !itemOpen(a)) continue;
    const int nUndo = preChangeAudF(a.fPan[0], "Pan", k, JIX_UNDO_ACTION_CHANGE, 0);
    a.fBasePan[0] = a.fPan[0] = p;
    if (itemOpen(a)) {
      setLevelsAny(k, 0, -1.0f, p, -1, 0);
      a.fCurrPan[0] = p;
    }
    postChangeAudF2(nUndo, a.fPan[0], k, 0);
  }
  showEditedLevelsOnPanels();
}

void setCentreEnabled() {
  const tySub& s = aSub[nEditSubPtr];
  setEnabled(gWQA.btnSubCenter, s.fPLPan[0] != 0.0f && !s.bMuteVideoAudio ? 1 : 0);
}

// The sub-cue's item nEditAudPtr opened again on its device (or on none, muted).
void reopenCurrentItem() {
  if (nEditAudPtr < 0) return;
  setFirstAndLastDev(nEditAudPtr);
  if (!aAud[nEditAudPtr].sFileName.empty()) openMediaFile(nEditAudPtr, 0, 1, 0, false, false);
}

// The items the relative level slider sets: the current one, or, with
// several rows selected, every selected item (the slider is shown for
// several only while they share one level, the level it then shows).
std::vector<int> relLevelItems() {
  std::vector<int> aItems;
  if (rWQA.nSelectedItems > 1)
    for (int i = 0; i <= gnWQALastItem; i++)
      if (gaWQAFile[i].bSelected && gaWQAFile[i].nAudPtr > 0) aItems.push_back(gaWQAFile[i].nAudPtr);
  if (aItems.empty()) aItems.push_back(gaWQAFile[gnWQACurrItem].nAudPtr);
  return aItems;
}

// The production's video-audio device an entry of the combo names: the
// first whose name, trimmed as the combo lists it, is the entry's text. A
// name stored with spaces about it (a hand-edited file) is still that
// device; compared as stored, the choice cleared the device, level and pan.
int listedDevice(const std::string& sText) {
  if (sText.empty()) return -1;
  for (int d = 0; d < static_cast<int>(grProd.aVidAudLogicalDevs.size()); d++)
    if (trimBlanks(grProd.aVidAudLogicalDevs[d].sLogicalDev) == sText) return d;
  return -1;
}

// Level-change sub-cues that act on the edited sub-cue: the label of the first, "" none.
std::string levelChangeOnEditedSub() {
  for (int q = 1; q <= gnLastCue; q++) {
    if (!aCue[q].bSubTypeL) continue;
    for (int j = aCue[q].nFirstSubIndex; j >= 0; j = aSub[j].nNextSubIndex)
      if (aSub[j].bSubTypeL && aSub[j].nLCSubPtr == nEditSubPtr) return aSub[j].sSubLabel;
  }
  return "";
}

}  // namespace

void WQA_populateCboVidAudLogicalDevs() {
  const int c = gWQA.cboVidAudLogicalDev;
  if (c <= 0 || !guiIsGadget(c)) return;  // the panel is not built yet: it fills the combo when it is
  guiClearGadgetItems(c);
  for (int d = 0; d < static_cast<int>(grProd.aVidAudLogicalDevs.size()); d++) {
    const std::string sName = trimBlanks(grProd.aVidAudLogicalDevs[d].sLogicalDev);
    if (!sName.empty()) jixAddGadgetItem(c, sName, d);
  }
  jixAddGadgetItem(c, Lang("Common", "MuteAudio"), kMuteData);
  setEnabled(c, 1);
}

void WQA_cboVidAudLogicalDev_Click() {
  if (!editing() || filling()) return;
  tySub& s = aSub[nEditSubPtr];
  const std::string sOld = s.sVideoLogicalAudioDev;
  const bool bOldMute = s.bMuteVideoAudio;
  const int c = gWQA.cboVidAudLogicalDev;
  const int nIndex = guiGetGadgetState(c);
  // A combo showing no entry (the sub-cue's device is no longer listed) is
  // no choice of the operator's: taken as one, it cleared the device, level
  // and pan of a sub-cue only looked at.
  if (nIndex < 0) return;
  const bool bMute = guiGetGadgetItemData(c, nIndex) == kMuteData;
  std::string sNew;
  bool bFound = false;
  if (!bMute) {
    const int d = listedDevice(trimBlanks(guiGetGadgetText(c)));
    bFound = d >= 0;
    if (bFound) sNew = grProd.aVidAudLogicalDevs[d].sLogicalDev;
  }
  if (bMute && !bOldMute) {
    const std::string sLC = levelChangeOnEditedSub();
    if (!sLC.empty()) {
      jixMessageRequester(Lang("Common", "ValErr"), LangWithParams("Errors", "CannotMute", sLC), MB_OK | MB_ICONERROR);
      guiSetGadgetState(c, indexForComboBoxText(c, sOld, -1));
      return;
    }
  }
  int nUndo = 0;
  if (sNew != sOld || bMute != bOldMute || gbCreatingCueOrSub) {
    nUndo = preChangeSubL(0, caption(gWQA.lblSoundDevice), nEditSubPtr);
    if (nEditAudPtr >= 0) freeOneAudStream(nEditAudPtr, 0);
    s.sVideoLogicalAudioDev = sNew;
    s.bMuteVideoAudio = bMute;
    if (bMute) {
      reopenCurrentItem();
    } else if (bFound) {
      if ((trimBlanks(sOld).empty() && s.fPLMastBVLevel[0] == 0.0f) || gbCreatingCueOrSub) {
        const int d = getIndexForVideoLogicalAudioDev(sNew);
        s.fPLMastBVLevel[0] =
            d >= 0 ? dbStringToLevel(grProd.aVidAudLogicalDevs[d].sDfltDBLevel) : kLevelWithoutDefault;
      }
      reopenCurrentItem();
    } else {
      s.sPLDBTrim[0] = "";
      s.fPLTrimFactor[0] = 0.0f;
      if (guiGetGadgetState(gWQA.cboSubTrim) != 0) guiSetGadgetState(gWQA.cboSubTrim, 0);
      s.fPLMastBVLevel[0] = s.fPLPan[0] = 0.0f;
    }
    s.sPLMastDBLevel[0] = levelToDBString(s.fPLMastBVLevel[0]);
    const int nLevel = levelToSliderValue(s.fPLMastBVLevel[0], s.fPLTrimFactor[0]);
    if (Sld_GetValue(gWQA.sldLevel) != nLevel) {
      Sld_SetValue(gWQA.sldLevel, nLevel, 1);
      WQA_fcSldLevelA();
      guiSetGadgetText(gWQA.txtSubDBLevel, bFound ? s.sPLMastDBLevel[0] : "");
    }
    const int nPan = panToSliderValue(s.fPLPan[0]);
    if (Sld_GetValue(gWQA.sldPan) != nPan) {
      Sld_SetValue(gWQA.sldPan, nPan, 1);
      WQA_fcSldPanA();
      guiSetGadgetText(gWQA.txtSubPan, bFound ? panToSliderValueString(s.fPLPan[0]) : "");
    }
  }
  if (nEditAudPtr >= 0) setFirstAndLastDev(nEditAudPtr);
  WQA_fcLogicalDevA();
  if (nUndo) {
    postChangeSubL(nUndo, 1, nEditSubPtr);
    loadGridRow(nEditCuePtr);  // the row names the device now chosen, or mute
    // The panels of the files are filled again: a refresh leaves the fader
    // and the row's name of a muted sound alone.
    refreshDispPanel(nEditCuePtr, nEditSubPtr, -1, 1);
  }
}

void WQA_fcMuteVideoAudio() {
  if (!editing()) return;
  const bool bOn = !aSub[nEditSubPtr].bMuteVideoAudio;
  Sld_SetEnabled(gWQA.sldLevel, bOn ? 1 : 0);
  Sld_SetEnabled(gWQA.sldPan, bOn ? 1 : 0);
  for (int g : {gWQA.txtSubDBLevel, gWQA.cboSubTrim, gWQA.txtSubPan}) setEnabled(g, bOn ? 1 : 0);
  setCentreEnabled();
}

void WQA_fcLogicalDevA() {
  if (!editing()) return;
  WQA_fcMuteVideoAudio();
  guiSetGadgetText(gWQA.txtSubPan, panToSliderValueString(aSub[nEditSubPtr].fPLPan[0]));
}

void WQA_fcSldLevelA() {
  if (!editing()) return;
  tySub& s = aSub[nEditSubPtr];
  if (!filling()) {
    // The level itself is the undo item's value: a gain of 0 to 1 rounded
    // to a whole number hid most changes, and a change no item follows
    // (no items yet, or all at relative level 0) was then no change at all.
    const int nUndo = preChangeSubF(s.fPLMastBVLevel[0], caption(gWQA.lblSubLevel), nEditSubPtr);
    const float fTrim = dbTrimStringToFactor(guiGetGadgetText(gWQA.cboSubTrim));
    // A slider standing where the stored level puts it keeps that level:
    // read back through the fader's steps it could lose a level it cannot
    // show exactly (one below its travel would become silence).
    const int nValue = Sld_GetValue(gWQA.sldLevel);
    if (levelToSliderValue(s.fPLMastBVLevel[0], fTrim) != nValue) {
      s.fPLMastBVLevel[0] = levelAsShown(sliderValueToLevel(nValue, fTrim));
      s.sPLMastDBLevel[0] = levelToDBString(s.fPLMastBVLevel[0]);
    }
    s.fPLCurrBVLevel[0] = s.fPLMastBVLevel[0];
    applyLevelToItems();
    postChangeSubF2(nUndo, s.fPLMastBVLevel[0], nEditSubPtr);
  }
  if (guiGetGadgetText(gWQA.txtSubDBLevel) != s.sPLMastDBLevel[0])
    guiSetGadgetText(gWQA.txtSubDBLevel, s.sPLMastDBLevel[0]);
}

void WQA_fcTxtDBLevelA() {
  if (!editing() || filling()) return;
  tySub& s = aSub[nEditSubPtr];
  const int nUndo = preChangeSubS(s.sPLMastDBLevel[0], caption(gWQA.lblSubDb), nEditSubPtr);
  s.sPLMastDBLevel[0] = guiGetGadgetText(gWQA.txtSubDBLevel);
  s.fPLMastBVLevel[0] = dbStringToLevel(s.sPLMastDBLevel[0]);
  s.fPLCurrBVLevel[0] = s.fPLMastBVLevel[0];
  Sld_SetValue(gWQA.sldLevel, levelToSliderValue(s.fPLMastBVLevel[0], s.fPLTrimFactor[0]), 1);
  applyLevelToItems();
  postChangeSubS2(nUndo, s.sPLMastDBLevel[0], nEditSubPtr);
}

int WQA_txtSubDBLevel_Validate() {
  const std::string sText = guiGetGadgetText(gWQA.txtSubDBLevel);
  if (!validateDbField(sText, caption(gWQA.lblSubLevel))) return 0;
  const std::string sKept = keptRowDbText(sText);
  if (sKept != sText) guiSetGadgetText(gWQA.txtSubDBLevel, sKept);
  WQA_fcTxtDBLevelA();
  return 1;
}

void WQA_fcSldPanA() {
  if (!editing() || filling()) return;
  tySub& s = aSub[nEditSubPtr];
  const int nUndo = preChangeSubF(s.fPLPan[0], caption(gWQA.lblSubPan), nEditSubPtr);
  s.fPLPan[0] = s.fPLCurrPan[0] = static_cast<float>(Sld_GetValue(gWQA.sldPan)) / 500.0f - 1.0f;
  applyPanToItems(false);
  setCentreEnabled();
  guiSetGadgetText(gWQA.txtSubPan, panToSliderValueString(s.fPLPan[0]));
  postChangeSubF2(nUndo, s.fPLPan[0], nEditSubPtr);
}

// Its caller's undo item records the change: one typed pan, one undo step.
void WQA_fcTxtPanA() {
  if (!editing() || filling()) return;
  tySub& s = aSub[nEditSubPtr];
  s.fPLPan[0] = s.fPLCurrPan[0] = panStringToPan(guiGetGadgetText(gWQA.txtSubPan));
  applyPanToItems(true);
  Sld_SetValue(gWQA.sldPan, panToSliderValue(s.fPLPan[0]), 1);
  setCentreEnabled();
}

int WQA_txtPan_Validate() {
  if (!editing()) return 1;
  const std::string sText = guiGetGadgetText(gWQA.txtSubPan);
  if (!validatePanTextField(sText, "Pan")) return 0;
  tySub& s = aSub[nEditSubPtr];
  const int nUndo = preChangeSubF(s.fPLPan[0], caption(gWQA.lblSubPan), nEditSubPtr);
  WQA_fcTxtPanA();
  postChangeSubF2(nUndo, s.fPLPan[0], nEditSubPtr);
  // The field reads as the position stored: a cleared field is the centre.
  const std::string sShown = panToSliderValueString(s.fPLPan[0]);
  if (guiGetGadgetText(gWQA.txtSubPan) != sShown) guiSetGadgetText(gWQA.txtSubPan, sShown);
  return 1;
}

void WQA_fcSldRelLevel() {
  if (!editing() || filling() || gnWQACurrItem < 0 || gnWQACurrItem > gnWQALastItem) return;
  if (gaWQAFile[gnWQACurrItem].nAudPtr < 0) return;
  const tySub& s = aSub[nEditSubPtr];
  const float fRel = static_cast<float>(Sld_GetValue(gWQA.sldRelLevel));
  const bool bDevice = !trimBlanks(s.sVideoLogicalAudioDev).empty();
  const std::vector<int> aItems = relLevelItems();
  // Several items' levels are one change, taken back by one Undo.
  const int nGroup = aItems.size() > 1 ? preChangeSubL(1, caption(gWQA.lblRelLevel), nEditSubPtr) : 0;
  for (int k : aItems) {
    tyAud& a = aAud[k];
    const int nUndo = preChangeAudF(a.fRelLevel, caption(gWQA.lblRelLevel), k, JIX_UNDO_ACTION_CHANGE, -1);
    a.fRelLevel = fRel;
    if (bDevice) {
      const float f = s.fPLMastBVLevel[0] * a.fRelLevel / 100.0f;
      a.fBaseLevel[0] = a.fBVLevel[0] = a.fCurrLevel[0] = a.fCurrTotalLevel[0] = f;
      if (takesLevelLive(a)) setLevelsVideo(k, 0, f, -101.0f, 1);
    }
    postChangeAudF2(nUndo, a.fRelLevel, k);
  }
  if (nGroup) postChangeSubL2(nGroup, 0, nEditSubPtr);
  // The items' panels in the main window show the levels they now play at.
  if (bDevice) showEditedLevelsOnPanels();
}

void WQA_levelToPlayingItems(int j) {
  const tySub& s = aSub[j];
  if (s.bMuteVideoAudio || trimBlanks(s.sVideoLogicalAudioDev).empty()) return;
  for (int k = s.nFirstAudIndex; k > 0 && k <= gnLastAud; k = aAud[k].nNextAudIndex) {
    tyAud& a = aAud[k];
    if (!takesLevelLive(a)) continue;
    const float f = s.fPLMastBVLevel[0] * a.fRelLevel / 100.0f;
    setLevelsAny(k, 0, f, -101.0f, -1, 0);
    a.fCurrLevel[0] = a.fCurrTotalLevel[0] = f;
  }
}

// After an undo or redo the items hold the sub-cue's level and pan put
// back, but a preview playing on keeps what its player was last given: it
// is given them again, as the handlers give a change.
void WQA_applySoundToPlayingItems() {
  if (!editing() || !aSub[nEditSubPtr].bSubTypeA) return;
  const tySub& s = aSub[nEditSubPtr];
  if (s.bMuteVideoAudio || trimBlanks(s.sVideoLogicalAudioDev).empty()) return;
  for (int k = s.nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex) {
    tyAud& a = aAud[k];
    if (!itemOpen(a)) continue;
    const bool bLevel = takesLevelLive(a);
    const float f = s.fPLMastBVLevel[0] * a.fRelLevel / 100.0f;
    setLevelsAny(k, 0, bLevel ? f : -1.0f, s.fPLPan[0], -1, 0);
    if (bLevel) a.fCurrLevel[0] = a.fCurrTotalLevel[0] = f;
    a.fCurrPan[0] = s.fPLPan[0];
  }
}

void WQA_fcFileExtA() {
  if (nEditAudPtr < 0) return;
  tyAud& a = aAud[nEditAudPtr];
  a.sFileExt = getExtensionPart(a.sFileName);
  a.nFileFormat = getFileFormat(a.sFileName);
  Sld_SetEnabled(gWQA.sldFileProg, 1);
  setEnabled(gWQA.txtStartAt, a.nFileFormat != kStill && !a.bAudPlaceHolder && !a.sFileName.empty() ? 1 : 0);
}

void WQA_fcFileFormat(int bNoItem) {
  const int k = bNoItem || nEditAudPtr < 0 ? -1 : nEditAudPtr;
  const int nKind = k >= 0 ? aAud[k].nFileFormat : 0;
  setVisible(gWQA.cntVideoFields, nKind == kVideo ? 1 : 0);
  setVisible(gWQA.cntPictureFields, nKind == kStill ? 1 : 0);
  setEnabled(gWQA.cboTransType, nKind == kStill ? 1 : 0);
}
