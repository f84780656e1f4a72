// The playlist's sixteen device rows: the device each row plays through, its
// tracks, trim, level and pan. The values belong to the sub-cue; every file
// item keeps a copy of the row's device and a level and pan derived from the
// row, and an edit applies the new level or pan at once to open items, so a
// running test follows the controls. One undo pair per store.
#include <algorithm>
#include <string>

#include "audio/AudLevels.h"
#include "audio/AudOpen.h"
#include "audio/EditorLists.h"
#include "audio/VUDisplay.h"
#include "common/Levels.h"
#include "common/StringUtils.h"
#include "common/Validators.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQP.h"
#include "mainwin/RequestWord.h"
#include "mainwin/SliderControl.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"
#include "playback/CueLoad.h"
#include "playback/SamQueue.h"
#include "startup/Defaults.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "windows/SubPanels.h"

namespace {

constexpr int kRows = JIX_WQP_DEVS;
constexpr int kOutsideAudioServer = 4;
constexpr int kUndoReopen = 32;
constexpr float kFirstUseLevel = 0.88f;  // about -1.1 dB

// Raised while a device choice sets the row's combos: their change events are
// the panel's own and store nothing.
bool gbDevChange = false;

bool shownP() { return nEditSubPtr > 0 && aSub[nEditSubPtr].bSubTypeP && bQPCreated; }
bool validRow(int n) { return n >= 0 && n < kRows; }
tySub& sub() { return aSub[nEditSubPtr]; }

void setText(int g, const std::string& s) {
  if (guiGetGadgetText(g) != s) guiSetGadgetText(g, s);
}

// The device of that name as it stands: a production's device may end in a
// blank (an outside or hand-edited file keeps it so, and the combo lists it
// so); matched trimmed, it was never found and choosing it emptied the row.
const tyAudioLogicalDev* prodDevice(const std::string& sName) {
  if (trimBlanks(sName).empty()) return nullptr;
  for (const auto& d : grProd.aAudioLogicalDevs)
    if (d.sLogicalDev == sName) return &d;
  return nullptr;
}

int channelsOf(const std::string& sName) {
  const tyAudioLogicalDev* p = prodDevice(sName);
  return p ? p->nNumChans : 0;
}

// Selects the entry of that text when another is shown; entry 0 when the text
// is missing and bFallBack is set.
void selectText(int nCombo, const std::string& sText, bool bFallBack) {
  int i = indexForComboBoxText(nCombo, sText, -1);
  if (i < 0 && bFallBack) i = 0;
  if (i >= 0 && guiGetGadgetState(nCombo) != i) guiSetGadgetState(nCombo, i);
}

std::string trimText(const std::string& s) { return s == "0" ? "0dB" : s; }

// The row's trim shown as the list's entry of its value: a trim stored under
// another spelling ("-10 dB", "-10dB") shows the entry the fader plays
// through; entry 0 when no entry has its value and bFallBack is set.
void selectTrim(int n, const std::string& sTrim, bool bFallBack) {
  const int c = gWQP.cboSubTrim[n];
  int i = trimComboEntry(c, sTrim);
  if (i < 0 && bFallBack) i = 0;
  if (i >= 0 && guiGetGadgetState(c) != i) guiSetGadgetState(c, i);
}

bool rowActive(int n) { return guiGetGadgetState(gWQP.cboPLLogicalDev[n]) > 0; }

// Sends an item's new pan to the outputs.
void applyPan(int k, int n, float fPan) {
  if (gnCurrAudioDriver == kOutsideAudioServer)
    samAddRequest("WQP_applyPan", JIX_SAM_SET_AUD_DEV_PAN, k, fPan, n);
  else
    setLevelsAny(k, n, -1.0f, fPan, -1, 0);
}

// Every item takes the row's pan under undo, applied at once where its file
// is open: a typed pan goes to the outputs directly.
void panToItems(int n, float fPan, bool bTyped) {
  for (int k = sub().nFirstPlayIndex; k >= 0; k = aAud[k].nNextPlayIndex) {
    tyAud& a = aAud[k];
    // A dragged pan too: an undo must give the files back the pan the show
    // then plays them at.
    const int h = preChangeAudF(a.fPan[n], "Pan", k, JIX_UNDO_ACTION_CHANGE, n);
    a.fBasePan[n] = a.fPan[n] = a.fSavedPan[n] = a.fCurrPan[n] = fPan;
    if (a.nFileState == 1 && !a.sLogicalDev[n].empty()) {
      if (bTyped) setLevelsAny(k, n, -1.0f, fPan, -1, 0);
      else applyPan(k, n, fPan);
    }
    postChangeAudF2(h, fPan, k, n);
  }
  showEditedLevelsOnPanels();
}

// Every item with a device on row n takes the row's level, under undo.
void levelToItems(int n) {
  for (int k = sub().nFirstAudIndex; k >= 0; k = aAud[k].nNextAudIndex) {
    if (aAud[k].sLogicalDev[n].empty()) continue;
    const int h = preChangeAudF(aAud[k].fCurrLevel[n], "Level", k, JIX_UNDO_ACTION_CHANGE, n);
    WQP_setItemLevel(k, n);
    postChangeAudF2(h, aAud[k].fCurrLevel[n], k, n);
  }
  showEditedLevelsOnPanels();
}

void showLevelSlider(int n) {
  const tySub& s = sub();
  const int v = levelToSliderValue(s.fPLMastBVLevel[n], s.fPLTrimFactor[n]);
  if (Sld_GetValue(gWQP.sldLevel[n]) != v) Sld_SetValue(gWQP.sldLevel[n], v, 1);
}

void showPanControls(int n) {
  const tySub& s = sub();
  setEnabled(gWQP.btnPLCenter[n], rowActive(n) && channelsOf(s.sPLLogicalDev[n]) == 2 && s.fPLPan[n] != 0.0f ? 1 : 0);
  setText(gWQP.txtSubPan[n], panToSliderValueString(s.fPLPan[n]));
}

int widestFile() {
  int nMax = 0;
  for (int k = sub().nFirstAudIndex; k >= 0; k = aAud[k].nNextAudIndex) nMax = std::max(nMax, aAud[k].nFileChannels);
  return nMax;
}

// The open files play row n's tracks as stored now: each is reopened on the
// row, under undo so that undo and redo reopen it too.
void reopenForTracks(int n, const std::string& sCaption) {
  for (int k = sub().nFirstAudIndex; k >= 0; k = aAud[k].nNextAudIndex) {
    if (aAud[k].nFileState != 1) continue;
    const int hA = preChangeAudL(0, sCaption, k, JIX_UNDO_ACTION_CHANGE, n, kUndoReopen);
    freeOneAudStream(k, n);
    openMediaFile(k, 0, -1, 0, true, false);
    postChangeAudL(hA, 1, k, n);
  }
}

}  // namespace

void WQP_applySoundToPlayingItems() {
  if (!shownP()) return;
  // The files playing take the level and pan put back. An open file not
  // playing keeps its level records, but its outputs take the pan it has
  // now: a pan changed live stays on them until the file is played.
  for (int k = sub().nFirstAudIndex; k >= 0; k = aAud[k].nNextAudIndex) {
    tyAud& a = aAud[k];
    if (a.nFileState != 1) continue;
    const bool bActive = isActiveState(a.nAudState);
    for (int n = 0; n < kRows; n++) {
      if (a.sLogicalDev[n].empty()) continue;
      if (bActive) {
        WQP_setItemLevel(k, n);
        a.fBasePan[n] = a.fPan[n] = a.fSavedPan[n] = a.fCurrPan[n] = sub().fPLPan[n];
      }
      applyPan(k, n, a.fPan[n]);
    }
  }
}

void WQP_giveItemPlaylistDevices(int pAudPtr) {
  tyAud& a = aAud[pAudPtr];
  const tySub& s = aSub[a.nSubIndex];
  for (int n = 0; n < kRows; n++) {
    const tyAudioLogicalDev* pDev = prodDevice(s.sPLLogicalDev[n]);
    a.sLogicalDev[n] = pDev ? s.sPLLogicalDev[n] : "";
    a.nBassDevice[n] = pDev ? pDev->nBassDevice : 0;
    a.nDevId[n] = pDev ? pDev->nDevId : -1;
    a.fBasePan[n] = a.fPan[n] = a.fSavedPan[n] = a.fCurrPan[n] = s.fPLPan[n];
    WQP_setItemLevel(pAudPtr, n);
  }
  setFirstAndLastDev(pAudPtr);
}

void WQP_populateCboPLLogicalDevs() {
  if (!bQPCreated) return;
  for (int n = 0; n < kRows; n++) {
    const int c = gWQP.cboPLLogicalDev[n];
    guiClearGadgetItems(c);
    jixAddGadgetItem(c, "", -1);
    for (size_t i = 0; i < grProd.aAudioLogicalDevs.size(); i++)
      if (!trimBlanks(grProd.aAudioLogicalDevs[i].sLogicalDev).empty())
        jixAddGadgetItem(c, grProd.aAudioLogicalDevs[i].sLogicalDev, static_cast<int64_t>(i));
  }
}

void WQP_setcboPLLogicalDevsEnabled() {
  if (!bQPCreated) return;
  for (int n = 0; n < kRows; n++) setEnabled(gWQP.cboPLLogicalDev[n], 1);
}

void WQP_setCboPLTracksEnabled(int nRow) {
  if (!shownP()) return;
  const int nWidest = widestFile();
  for (int n = 0; n < kRows; n++) {
    if (nRow >= 0 && n != nRow) continue;
    const int c = gWQP.cboPLLogicalDev[n];
    const bool bOn = gnCurrAudioDriver == kOutsideAudioServer && getEnabled(c) &&
                     !trimBlanks(guiGetGadgetText(c)).empty() && nWidest > 0;
    setEnabled(gWQP.cboPLTracks[n], bOn ? 1 : 0);
  }
}

void WQP_displayDevRows() {
  if (!shownP()) return;
  const tySub& s = sub();
  for (int n = 0; n < kRows; n++) {
    setText(gWQP.lblPLDevNo[n], std::to_string(n + 1));
    const int i = s.sPLLogicalDev[n].empty() ? -1 : indexForComboBoxText(gWQP.cboPLLogicalDev[n], s.sPLLogicalDev[n], -1);
    if (guiGetGadgetState(gWQP.cboPLLogicalDev[n]) != i) guiSetGadgetState(gWQP.cboPLLogicalDev[n], i);
    WQP_fcLogicalDevP(n);
    populateCboTracksForSub(gWQP.cboPLTracks[n], nEditSubPtr, n);
    const bool bDev = !s.sPLLogicalDev[n].empty();
    selectText(gWQP.cboPLTracks[n], tracksShown(s.sPLTracks[n].empty() ? "Dflt" : s.sPLTracks[n]), bDev);
    selectTrim(n, s.sPLDBTrim[n], bDev);
    Sld_Let_max(gWQP.sldLevel[n], 10000);
    Sld_Let_max(gWQP.sldPan[n], 1000);
    showLevelSlider(n);
    if (bDev) setText(gWQP.txtSubDBLevel[n], s.sPLMastDBLevel[n]);
    const int p = panToSliderValue(s.fPLPan[n]);
    if (Sld_GetValue(gWQP.sldPan[n]) != p) Sld_SetValue(gWQP.sldPan[n], p, 1);
    showPanControls(n);
  }
  WQP_setCboPLTracksEnabled(-1);
}

void WQP_fcLogicalDevP(int n) {
  if (!shownP() || !validRow(n)) return;
  const tySub& s = sub();
  const bool bActive = rowActive(n);
  const int nChans = bActive ? channelsOf(s.sPLLogicalDev[n]) : 0;
  const int t = gWQP.cboPLTracks[n];
  // The tracks the row offers are those of its device as it is now. Tracks
  // the row holds stay shown: "Dflt" put over them would show a choice the
  // row does not hold, and the files would play other tracks than shown.
  showCboTracksForSub(t, nEditSubPtr, n);
  const int nDflt = indexForComboBoxText(t, tracksShown("Dflt"), -1);
  if (nDflt >= 0 && guiGetGadgetState(t) != nDflt && s.sPLTracks[n].empty()) guiSetGadgetState(t, nDflt);
  else if (!s.sPLTracks[n].empty()) selectText(t, tracksShown(s.sPLTracks[n]), false);
  setEnabled(gWQP.cboSubTrim[n], bActive ? 1 : 0);
  if (bActive) selectTrim(n, s.sPLDBTrim[n], true);
  Sld_SetEnabled(gWQP.sldLevel[n], bActive ? 1 : 0);
  setEnabled(gWQP.txtSubDBLevel[n], bActive ? 1 : 0);
  setTextBoxBackColor(gWQP.txtSubDBLevel[n]);
  if (!bActive) setText(gWQP.txtSubDBLevel[n], "");
  const bool bPan = bActive && nChans == 2;
  Sld_SetEnabled(gWQP.sldPan[n], bPan ? 1 : 0);
  setEnabled(gWQP.txtSubPan[n], bPan ? 1 : 0);
  setEnabled(gWQP.btnPLCenter[n], bPan && s.fPLPan[n] != 0.0f ? 1 : 0);
  setTextBoxBackColor(gWQP.txtSubPan[n]);
}

namespace {

// A row's device with what its choice sets besides (tracks, trim, level and
// pan), as the undo record of a device choice judges a change. A row moved
// to a mono device and back under one undo step has lost its pan: judged by
// the device's name alone, the step would read as no change and be dropped,
// the pan lost to Undo and Undo taking back the edit before.
std::string rowDevUndoValue(const tySub& s, int n) {
  return s.sPLLogicalDev[n] + "\n" + s.sPLTracks[n] + "\n" + s.sPLDBTrim[n] + "\n" + s.sPLMastDBLevel[n] + "\n" +
         std::to_string(s.fPLMastBVLevel[n]) + "\n" + std::to_string(s.fPLPan[n]);
}

}  // namespace

void WQP_cboPLLogicalDev_Click(int n) {
  if (!shownP() || !validRow(n) || gbInDisplaySub) return;
  // A combo showing no entry (the row's device is no longer listed; the
  // blank entry is the choice of none) is no choice of the operator's:
  // taken as one, it cleared the device, level and pan of a row only looked
  // at.
  if (guiGetGadgetState(gWQP.cboPLLogicalDev[n]) < 0) return;
  tySub& s = sub();
  gbDevChange = true;
  const tyAudioLogicalDev* pDev = prodDevice(guiGetGadgetText(gWQP.cboPLLogicalDev[n]));
  const std::string sNew = pDev ? pDev->sLogicalDev : "";
  const int nBassDev = pDev ? pDev->nBassDevice : 0, nDevId = pDev ? pDev->nDevId : -1;
  const int nChans = pDev ? pDev->nNumChans : 0;
  int h = 0;
  const bool bChanged = sNew != s.sPLLogicalDev[n];
  if (bChanged) {
    const std::string sCaption = fieldCaption(gWQP.lblPLSoundDevices);
    h = preChangeSubS(rowDevUndoValue(s, n), sCaption, nEditSubPtr, JIX_UNDO_ACTION_CHANGE, n);
    if (pDev) {
      const bool bFirstUse = s.sPLLogicalDev[n].empty() && s.fPLMastBVLevel[n] == 0.0f;
      s.sPLLogicalDev[n] = sNew;
      if (bFirstUse) {
        const int t = gWQP.cboPLTracks[n];
        if (guiCountGadgetItems(t) == 0) populateCboTracksForSub(t, nEditSubPtr, n);
        s.sPLTracks[n].clear();
        selectText(t, tracksShown("Dflt"), false);
        // A row taken into use follows the row above it, trim text and all,
        // so the fader law and the stored trim agree.
        if (n > 0 && !s.sPLLogicalDev[n - 1].empty()) {
          s.fPLMastBVLevel[n] = s.fPLMastBVLevel[n - 1];
          s.fPLPan[n] = s.fPLPan[n - 1];
          s.sPLDBTrim[n] = s.sPLDBTrim[n - 1];
          s.fPLTrimFactor[n] = s.fPLTrimFactor[n - 1];
        } else {
          // A fresh row starts untrimmed: a trim text left from an earlier
          // device would disagree with the factor the fader uses.
          s.sPLDBTrim[n] = grSubDef.sPLDBTrim[n];
          s.fPLTrimFactor[n] = 1.0f;
          s.fPLMastBVLevel[n] = kFirstUseLevel;
          s.fPLPan[n] = 0.0f;
        }
        s.sPLMastDBLevel[n] = levelToDBString(s.fPLMastBVLevel[n]);
        s.fPLCurrBVLevel[n] = s.fPLMastBVLevel[n];
        s.fPLCurrPan[n] = s.fPLPan[n];
      }
    } else {
      s.sPLLogicalDev[n].clear();
      s.fPLTrimFactor[n] = 1.0f;
      s.fPLMastBVLevel[n] = 0.0f;
      s.sPLMastDBLevel[n] = levelToDBString(0.0f);
      s.fPLPan[n] = 0.0f;
      s.fPLCurrBVLevel[n] = 0.0f;
      s.fPLCurrPan[n] = 0.0f;
    }
    // The row's output goes with its name: whether the cue starts as one
    // group is worked out from the rows that have one.
    setPlaylistRowBassDev(nEditSubPtr, n);
    if (nChans != 2) s.fPLPan[n] = s.fPLCurrPan[n] = 0.0f;
    // The fader reads its level through the trim its combo shows: that must
    // be the row's trim before the fader moves.
    selectTrim(n, s.sPLDBTrim[n], true);
    for (int k = s.nFirstAudIndex; k >= 0; k = aAud[k].nNextAudIndex) {
      tyAud& a = aAud[k];
      const int hA = preChangeAudS(a.sLogicalDev[n], sCaption, k, JIX_UNDO_ACTION_CHANGE, n, kUndoReopen);
      freeOneAudStream(k, n);
      a.sLogicalDev[n] = sNew;
      a.nBassDevice[n] = nBassDev;
      a.nDevId[n] = nDevId;
      // The files take the row's pan with its device: a pan the device's
      // channel count put to the centre would otherwise stay on them, and the
      // next two-channel device would play them where the old pan was while
      // the row shows the centre.
      a.fBasePan[n] = a.fPan[n] = a.fSavedPan[n] = a.fCurrPan[n] = s.fPLPan[n];
      setFirstAndLastDev(k);
      if (!a.sFileName.empty()) openMediaFile(k, 0, -1, 0, true, false);
      postChangeAudS(hA, a.sLogicalDev[n], k, n);
    }
    const int v = levelToSliderValue(s.fPLMastBVLevel[n], s.fPLTrimFactor[n]);
    if (Sld_GetValue(gWQP.sldLevel[n]) != v) {
      Sld_SetValue(gWQP.sldLevel[n], v, 1);
      WQP_fcSldLevelP(n);
    }
    // The new level shows even when the slider stood at it already.
    setText(gWQP.txtSubDBLevel[n], pDev ? s.sPLMastDBLevel[n] : "");
    const int p = panToSliderValue(s.fPLPan[n]);
    if (Sld_GetValue(gWQP.sldPan[n]) != p) {
      Sld_SetValue(gWQP.sldPan[n], p, 1);
      WQP_fcSldPanP(n);
    }
    showPanControls(n);
  }
  WQP_fcLogicalDevP(n);
  // The device the row has already (the queued change of a combo the
  // panel filled) leaves the rows and items as they are: copying them back
  // works the play order out again, which renamed a list an undo had just
  // put back and so recorded the panel's filling as an edit.
  if (bChanged) {
    const int nRow = gnWQPFileCurrent;
    WQP_displayPlayList(false);
    WQP_updateAudsFromWQPFile(nEditSubPtr);
    WQP_setCurrentRow(nRow);
  }
  // A second device row makes a one-file list start as one group, and
  // emptying it makes the list start alone again.
  if (bChanged) setDerivedCueFields(nEditCuePtr, false);
  editSetDisplayButtonsP();
  setMainThreadRequest(JIX_MTR_EDIT_UPDATE_DISPLAY);
  if (h) postChangeSubS(h, rowDevUndoValue(s, n), nEditSubPtr, n);
  gbDevChange = false;
}

void WQP_cboPLTracks_Click(int n) {
  if (gbDevChange || !shownP() || !validRow(n) || gbInDisplaySub) return;
  tySub& s = sub();
  std::string sText = tracksCode(guiGetGadgetText(gWQP.cboPLTracks[n]));
  if (sText == "Dflt") sText.clear();
  if (sText == s.sPLTracks[n]) return;
  fieldChange();
  const std::string sCaption = fieldCaption(gWQP.lblPLTracks);
  const int h = preChangeSubS(s.sPLTracks[n], sCaption, nEditSubPtr, JIX_UNDO_ACTION_CHANGE, n);
  s.sPLTracks[n] = sText;
  reopenForTracks(n, sCaption);
  postChangeSubS(h, s.sPLTracks[n], nEditSubPtr, n);
}

void WQP_fitTracksToFiles() {
  if (!shownP()) return;
  tySub& s = sub();
  for (int n = 0; n < kRows; n++) {
    const std::string sInForce = playlistTracksInForce(nEditSubPtr, n);
    if (sInForce == s.sPLTracks[n]) continue;
    const std::string sCaption = fieldCaption(gWQP.lblPLTracks);
    const int h = preChangeSubS(s.sPLTracks[n], sCaption, nEditSubPtr, JIX_UNDO_ACTION_CHANGE, n);
    s.sPLTracks[n] = sInForce;
    reopenForTracks(n, sCaption);
    postChangeSubS(h, s.sPLTracks[n], nEditSubPtr, n);
  }
  // Each row's list offers the tracks of the files as they are now.
  gbDevChange = true;
  for (int n = 0; n < kRows; n++) WQP_fcLogicalDevP(n);
  WQP_setCboPLTracksEnabled(-1);
  gbDevChange = false;
}

void WQP_cboSubTrim_Click(int n) {
  if (gbDevChange || !shownP() || !validRow(n) || gbInDisplaySub) return;
  tySub& s = sub();
  const std::string sText = guiGetGadgetText(gWQP.cboSubTrim[n]);
  // The entry the stored trim shows, under whatever spelling, is no change.
  if (sText == trimText(s.sPLDBTrim[n]) ||
      guiGetGadgetState(gWQP.cboSubTrim[n]) == trimComboEntry(gWQP.cboSubTrim[n], s.sPLDBTrim[n]))
    return;
  fieldChange();
  // Judged with the level it moves: a trim that stopped the level at 0 dB
  // and was put back leaves the level lower, a change all the same.
  const int h = preChangeSubS(s.sPLDBTrim[n] + "\n" + s.sPLMastDBLevel[n], fieldCaption(gWQP.lblSubTrim), nEditSubPtr,
                              JIX_UNDO_ACTION_CHANGE, n);
  const float fOldTrim = dbTrimStringToSingle(s.sPLDBTrim[n]);
  const float fNewTrim = static_cast<float>(getCurrentItemData(gWQP.cboSubTrim[n], -1));
  s.sPLDBTrim[n] = sText;
  s.sPLMastDBLevel[n] = retrimmedDBText(s.sPLMastDBLevel[n], fOldTrim, fNewTrim);
  s.fPLMastBVLevel[n] = dbStringToLevel(s.sPLMastDBLevel[n]);
  s.fPLTrimFactor[n] = dbTrimStringToFactor(s.sPLDBTrim[n]);
  s.fPLCurrBVLevel[n] = s.fPLMastBVLevel[n];
  // The files take the level the trim arithmetic gave, not the slider's
  // nearest step, so the stored dB text stays as shown.
  showLevelSlider(n);
  levelToItems(n);
  setText(gWQP.txtSubDBLevel[n], s.sPLMastDBLevel[n]);
  postChangeSubS2(h, s.sPLDBTrim[n] + "\n" + s.sPLMastDBLevel[n], nEditSubPtr, n);
}

void WQP_fcSldLevelP(int n) {
  if (!shownP() || !validRow(n)) return;
  tySub& s = sub();
  if (!gbInDisplaySub) {
    const float fFactor = dbTrimStringToFactor(guiGetGadgetText(gWQP.cboSubTrim[n]));
    const float fLevel = levelAsShown(sliderValueToLevel(Sld_GetValue(gWQP.sldLevel[n]), fFactor));
    const int h =
        preChangeSubF(s.fPLMastBVLevel[n], fieldCaption(gWQP.lblMastDb), nEditSubPtr, JIX_UNDO_ACTION_CHANGE, n);
    s.fPLMastBVLevel[n] = s.fPLCurrBVLevel[n] = fLevel;
    s.sPLMastDBLevel[n] = levelToDBString(fLevel);
    levelToItems(n);
    postChangeSubF2(h, fLevel, nEditSubPtr, n);
  }
  if (rowActive(n)) setText(gWQP.txtSubDBLevel[n], s.sPLMastDBLevel[n]);
}

bool WQP_txtSubDBLevel_Validate(int n) {
  if (!shownP() || !validRow(n)) return true;
  const int g = gWQP.txtSubDBLevel[n];
  const std::string sText = guiGetGadgetText(g);
  if (!validateDbField(sText, fieldCaption(gWQP.lblMastDb))) return false;
  if (const std::string sKept = keptRowDbText(sText); sKept != sText) setText(g, sKept);
  WQP_fcTxtDBLevelP(n);
  return true;
}

void WQP_fcTxtDBLevelP(int n) {
  if (!shownP() || !validRow(n) || gbInDisplaySub) return;
  tySub& s = sub();
  const std::string sText = guiGetGadgetText(gWQP.txtSubDBLevel[n]);
  if (sText == s.sPLMastDBLevel[n]) return;
  const int h = preChangeSubS(s.sPLMastDBLevel[n], fieldCaption(gWQP.lblMastDb), nEditSubPtr, JIX_UNDO_ACTION_CHANGE, n);
  s.sPLMastDBLevel[n] = sText;
  s.fPLMastBVLevel[n] = s.fPLCurrBVLevel[n] = dbStringToLevel(sText);
  showLevelSlider(n);
  levelToItems(n);
  postChangeSubS2(h, s.sPLMastDBLevel[n], nEditSubPtr, n);
}

void WQP_fcSldPanP(int n) {
  if (!shownP() || !validRow(n)) return;
  tySub& s = sub();
  if (!gbInDisplaySub) {
    const float fPan = sliderValueToPan(Sld_GetValue(gWQP.sldPan[n]));
    if (fPan != s.fPLPan[n]) {
      const int h = preChangeSubF(s.fPLPan[n], fieldCaption(gWQP.lblSubPan), nEditSubPtr, JIX_UNDO_ACTION_CHANGE, n);
      s.fPLPan[n] = s.fPLCurrPan[n] = fPan;
      panToItems(n, fPan, false);
      postChangeSubF2(h, fPan, nEditSubPtr, n);
    }
  }
  showPanControls(n);
}

void WQP_btnPLCenter_Click(int n) {
  if (!shownP() || !validRow(n)) return;
  Sld_SetValue(gWQP.sldPan[n], 500, 1);
  WQP_fcSldPanP(n);
}

bool WQP_txtPan_Validate(int n) {
  if (!shownP() || !validRow(n)) return true;
  if (!validatePanTextField(guiGetGadgetText(gWQP.txtSubPan[n]), "Pan")) return false;
  WQP_fcTxtPanP(n);
  return true;
}

void WQP_fcTxtPanP(int n) {
  if (!shownP() || !validRow(n) || gbInDisplaySub) return;
  tySub& s = sub();
  const float fPan = panStringToPan(guiGetGadgetText(gWQP.txtSubPan[n]));
  if (fPan != s.fPLPan[n]) {
    const int h = preChangeSubF(s.fPLPan[n], fieldCaption(gWQP.lblSubPan), nEditSubPtr, JIX_UNDO_ACTION_CHANGE, n);
    s.fPLPan[n] = s.fPLCurrPan[n] = fPan;
    panToItems(n, fPan, true);
    postChangeSubF2(h, fPan, nEditSubPtr, n);
  }
  const int p = panToSliderValue(s.fPLPan[n]);
  if (Sld_GetValue(gWQP.sldPan[n]) != p) Sld_SetValue(gWQP.sldPan[n], p, 1);
  showPanControls(n);
}
