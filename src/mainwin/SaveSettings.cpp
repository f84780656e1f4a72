// Run-time cue settings: the short list of cues whose levels or pans were
// trimmed during the show, and the copy of those values into the production.
#include "mainwin/fmMain.h"
#include "mainwin/MasterFaderSlider.h"
#include "mainwin/SliderControl.h"

#include <algorithm>
#include <string>
#include <vector>

#include "audio/FileFormat.h"
#include "audio/VUDisplay.h"
#include "common/Labels.h"
#include "common/Levels.h"
#include "model/CueListHandler.h"
#include "platform/gui/Gui.h"
#include "prodfile/CueFileHandler.h"
#include "prodeditor/fmEditProd.h"
#include "startup/ProdLevel.h"
#include "startup/Prefs.h"
#include "startup/StartUpPhases.h"
#include "windows/Menus.h"
#include "windows/SubPanelVideo.h"
#include "model/CueCommon.h"
#include "model/UndoRedo.h"

std::array<int, JIX_MAX_SAVE_SETTINGS> gaSaveSettings{};

namespace {

// The ids of the listed cues, beside their places: an edit moves cues.
std::array<int, JIX_MAX_SAVE_SETTINGS> gaSaveSettingsCueId{};

int savedSettingsCount() { return std::clamp(gnSaveSettingsCount, 0, JIX_MAX_SAVE_SETTINGS); }

// The labels the menus last named the listed cues by.
std::vector<std::string> gaLabelsShown;

std::vector<std::string> labelsNow() {
  std::vector<std::string> a;
  for (int n = 0; n < savedSettingsCount(); n++) a.push_back(getCueLabel(gaSaveSettings[n]));
  return a;
}

int cueOfId(int nCueId) {
  for (int i = 1; i <= gnLastCue; i++)
    if (aCue[i].nCueId == nCueId) return i;
  return -1;
}

}  // namespace

void addToSaveSettings(int pCuePtr) {
  if (inSaveSettings(pCuePtr)) return;
  if (gnSaveSettingsCount >= JIX_MAX_SAVE_SETTINGS) {
    // The oldest entry makes room for the newest.
    std::copy(gaSaveSettings.begin() + 1, gaSaveSettings.end(), gaSaveSettings.begin());
    std::copy(gaSaveSettingsCueId.begin() + 1, gaSaveSettingsCueId.end(), gaSaveSettingsCueId.begin());
    gnSaveSettingsCount = JIX_MAX_SAVE_SETTINGS - 1;
  }
  gaSaveSettingsCueId[gnSaveSettingsCount] = validCue(pCuePtr) ? aCue[pCuePtr].nCueId : -1;
  gaSaveSettings[gnSaveSettingsCount++] = pCuePtr;
}

void removeFromSaveSettings(int pCuePtr) {
  int nKept = 0;
  for (int n = 0; n < savedSettingsCount(); n++) {
    if (gaSaveSettings[n] == pCuePtr) continue;
    gaSaveSettingsCueId[nKept] = gaSaveSettingsCueId[n];
    gaSaveSettings[nKept++] = gaSaveSettings[n];
  }
  gnSaveSettingsCount = nKept;
}

bool followSaveSettingsToCues() {
  bool bChanged = false;
  int nKept = 0;
  for (int n = 0; n < savedSettingsCount(); n++) {
    const int nCueId = gaSaveSettingsCueId[n];
    int pCuePtr = gaSaveSettings[n];
    if (!validCue(pCuePtr) || aCue[pCuePtr].nCueId != nCueId) {
      pCuePtr = cueOfId(nCueId);
      bChanged = true;
    }
    if (pCuePtr < 1) continue;  // its cue has gone
    gaSaveSettingsCueId[nKept] = nCueId;
    gaSaveSettings[nKept++] = pCuePtr;
  }
  gnSaveSettingsCount = nKept;
  // A listed cue given another label is named by it.
  return bChanged || labelsNow() != gaLabelsShown;
}

namespace {

constexpr int kDevCount = 16;

// The level change that set the item's levels, when it takes device d: a
// device it leaves out is the item's own, as it was before the change ran.
const tySub* levelChangeHolding(const tyAud& rAud, int d) {
  if (!rAud.bLevelSetByLC || !validSub(rAud.nLevelSetByLCSubPtr) || d < 0 || d >= kDevCount) return nullptr;
  const tySub& rLC = aSub[rAud.nLevelSetByLCSubPtr];
  return rLC.bSubTypeL && rLC.bLCInclude[d] ? &rLC : nullptr;
}

}  // namespace

int cueToSaveTrimOf(const tyAud& rAud, int d) {
  if (const tySub* pLC = levelChangeHolding(rAud, d)) return pLC->nLCAbsRel == 0 ? pLC->nCueIndex : -1;
  return rAud.bAudTypeP ? -1 : rAud.nCueIndex;
}

namespace {

// Calls fn(item) for every item of every sub-cue of the cue.
template <class Fn>
void forEachItemOfCue(int pCuePtr, Fn fn) {
  for (int s = aCue[pCuePtr].nFirstSubIndex; s >= 1 && s <= gnLastSub; s = aSub[s].nNextSubIndex)
    for (int a = aSub[s].nFirstAudIndex; a >= 1 && a <= gnLastAud; a = aAud[a].nNextAudIndex) fn(aAud[a]);
}

// A mark left to save: a playlist's file is not saved with its cue's
// settings, so its marks keep no cue on the list.
bool itemHasChangedMark(const tyAud& rAud) {
  if (rAud.bAudTypeP) return false;
  for (int d = std::max(rAud.nFirstDev, 0); d <= rAud.nLastDev && d < kDevCount; ++d)
    if (rAud.bLevelAdjusted[d] || rAud.bPanAdjusted[d]) return true;
  return false;
}

// A copied level or pan is the stored one now: its marks are cleared, so that
// opening the item again does not put the cue back on the list. (The item
// keeps one level-change mark for all its devices: any copy clears it.)
void levelCopied(tyAud& rAud, int d) {
  rAud.bLevelAdjusted[d] = false;
  rAud.bLevelSetByLC = false;
}

void panCopied(tyAud& rAud, int d) {
  rAud.bPanAdjusted[d] = false;
  rAud.bLevelSetByLC = false;
}

// A level copied into the production is kept as its one-decimal text gives
// it: the file holds the text and a reopening reads the level from it, so the
// production saved plays the same before and after it is opened again.
template <class Level, class Text>
void storeLevelAsShown(float fLevel, Level&& rLevel, Text&& rText) {
  rText = levelToDBString(fLevel);
  rLevel = dbStringToLevel(rText);
}

void storeItemLevel(tyAud& rAud, int d) { storeLevelAsShown(rAud.fBVLevel[d], rAud.fSavedBVLevel[d], rAud.sDBLevel[d]); }

// Device 0 of a video or image item: the level goes to the sub-cue when the
// item is its only one, else to the item's level relative to the sub-cue;
// the pan goes to the sub-cue.
void saveVideoItem(tySub& rSub, tyAud& rAud) {
  if (rAud.bLevelAdjusted[0]) {
    const float fLevel = rAud.fBVLevel[0];
    const bool bOnlyItem = rSub.nFirstAudIndex >= 1 && aAud[rSub.nFirstAudIndex].nNextAudIndex < 1;
    if (bOnlyItem) {
      float fSubLevel = fLevel;
      if (rAud.fRelLevel != 100.0f && rAud.fRelLevel > 0.0f) fSubLevel = fLevel / (rAud.fRelLevel / 100.0f);
      if (fSubLevel <= gfMaxLevel) storeLevelAsShown(fSubLevel, rSub.fPLMastBVLevel[0], rSub.sPLMastDBLevel[0]);
    } else if (rSub.fPLMastBVLevel[0] > 0.0f) {
      const float fRel = fLevel / rSub.fPLMastBVLevel[0] * 100.0f;
      if (fRel >= 0.0f && fRel <= 100.0f) rAud.fRelLevel = fRel;
    }
    storeItemLevel(rAud, 0);
    levelCopied(rAud, 0);
  }
  if (rAud.bPanAdjusted[0]) {
    rAud.fSavedPan[0] = rAud.fPan[0];
    // The sub-cue holds the one pan its items open at and the file keeps:
    // the item's saved pan alone would be lost at the next opening.
    rSub.fPLPan[0] = rAud.fPan[0];
    panCopied(rAud, 0);
  }
}

// What a video's or image's item is programmed at follows its sub-cue's
// level and pan as saved: the panel marks them and a not started item shows
// them as where it starts.
void rebaseVideoItems(const tySub& rSub) {
  for (int a = rSub.nFirstAudIndex; a >= 1 && a <= gnLastAud; a = aAud[a].nNextAudIndex) {
    tyAud& rAud = aAud[a];
    rAud.fBaseLevel[0] = rSub.fPLMastBVLevel[0] * rAud.fRelLevel / 100.0f;
    rAud.fBasePan[0] = rSub.fPLPan[0];
  }
}

// A device that a level change holds is left to that change (its trim is
// the change's to keep, or with relative levels not kept at all); the
// change's hold on the others stays as it is.
void saveAudioItem(tyAud& rAud) {
  for (int d = 0; d < kDevCount; ++d) {
    if (rAud.sLogicalDev[d].empty() || levelChangeHolding(rAud, d)) continue;
    if (rAud.bLevelAdjusted[d]) {
      storeItemLevel(rAud, d);
      rAud.bLevelAdjusted[d] = false;
    }
    if (rAud.bPanAdjusted[d]) {
      rAud.fSavedPan[d] = rAud.fPan[d];
      rAud.bPanAdjusted[d] = false;
    }
  }
}

// One level for all devices is the first included device's, spread over the
// others when the production is read: once a trim left the included devices
// at different levels or pans, each keeps its own.
void keepDevicesLevelsApart(tySub& rSub) {
  if (!rSub.bLCSameLevel) return;
  int nFirst = -1;
  for (int d = 0; d < kDevCount; ++d) {
    if (!rSub.bLCInclude[d]) continue;
    if (nFirst < 0) nFirst = d;
    else if (rSub.sLCReqdDBLevel[d] != rSub.sLCReqdDBLevel[nFirst] || rSub.fLCReqdPan[d] != rSub.fLCReqdPan[nFirst])
      rSub.bLCSameLevel = false;
  }
}

// A level change sub-cue takes the run-time values of the items it controls
// as its required level and pan. An item whose values were copied to it
// before keeps the sub-cue's number but is its own again: a later trim is
// offered for the item's own cue, so it is that cue's to save, not this one's.
void saveLevelChangeSub(int pSubPtr) {
  tySub& rSub = aSub[pSubPtr];
  // A relative change holds dB changes, not levels: an item's level is no
  // change to keep, and no trim was offered for it.
  if (rSub.nLCAbsRel != 0) return;
  for (int a = 1; a <= gnLastAud; ++a) {
    tyAud& rAud = aAud[a];
    if (!rAud.bLevelSetByLC || rAud.nLevelSetByLCSubPtr != pSubPtr) continue;
    for (int d = 0; d < kDevCount; ++d) {
      // A device the change leaves out is the item's own cue's to save.
      if (rAud.sLogicalDev[d].empty() || !rSub.bLCInclude[d]) continue;
      if (rAud.bLevelAdjusted[d]) {
        storeLevelAsShown(rAud.fBVLevel[d], rSub.fLCReqdLevel[d], rSub.sLCReqdDBLevel[d]);
        levelCopied(rAud, d);
      }
      if (rAud.bPanAdjusted[d]) {
        rSub.fLCReqdPan[d] = rAud.fPan[d];
        panCopied(rAud, d);
      }
    }
  }
  keepDevicesLevelsApart(rSub);
}

void saveCueSettings(int pCuePtr) {
  for (int s = aCue[pCuePtr].nFirstSubIndex; s >= 1 && s <= gnLastSub; s = aSub[s].nNextSubIndex) {
    tySub& rSub = aSub[s];
    if (rSub.bSubTypeF || rSub.bSubTypeA) {
      for (int a = rSub.nFirstAudIndex; a >= 1 && a <= gnLastAud; a = aAud[a].nNextAudIndex) {
        tyAud& rAud = aAud[a];
        if (rAud.nFileFormat == JIX_FORMAT_VIDEO || rAud.nFileFormat == JIX_FORMAT_IMAGE)
          saveVideoItem(rSub, rAud);
        else if (rAud.nFileFormat == JIX_FORMAT_AUDIO)
          saveAudioItem(rAud);
      }
      if (rSub.bSubTypeA) rebaseVideoItems(rSub);
    } else if (rSub.bSubTypeL) {
      saveLevelChangeSub(s);
    }
  }
  // The copy is a change of the production: a write that then fails leaves
  // it to be saved (and asked about at the close), not lost unseen.
  noteChangeWithoutUndo();
  gbSettingsChanged = true;
}

}  // namespace

void removeFromSaveSettingsIfReqd(int pCuePtr) {
  if (!validCue(pCuePtr)) return;
  bool bChanged = false;
  forEachItemOfCue(pCuePtr, [&](const tyAud& rAud) { bChanged = bChanged || itemHasChangedMark(rAud); });
  if (!bChanged) removeFromSaveSettings(pCuePtr);
}

void clearSaveSettings() { gnSaveSettingsCount = 0; }

bool inSaveSettings(int pCuePtr) {
  const int nCount = std::clamp(gnSaveSettingsCount, 0, JIX_MAX_SAVE_SETTINGS);
  return std::find(gaSaveSettings.begin(), gaSaveSettings.begin() + nCount, pCuePtr) !=
         gaSaveSettings.begin() + nCount;
}

void setSaveSettings() {
  buildSaveSettingsMenu();
  setFileSave(false);
}

void buildSaveSettingsMenu() {
  // While editing is locked the menus keep the state they had.
  if (gbEditorAndOptionsLocked || !guiStarted()) return;  // without the window layer there are no menus
  WMN_buildPopupMenu_SaveSettings();
  gaLabelsShown = labelsNow();
}

void WMN_doSaveSettings(int nIndex) {
  std::vector<int> aCues;
  const int nCount = std::clamp(gnSaveSettingsCount, 0, JIX_MAX_SAVE_SETTINGS);
  if (nIndex == -1)
    aCues.assign(gaSaveSettings.begin(), gaSaveSettings.begin() + nCount);
  else if (nIndex >= 0 && nIndex < nCount)
    aCues.push_back(gaSaveSettings[nIndex]);
  for (int pCuePtr : aCues)
    if (validCue(pCuePtr)) saveCueSettings(pCuePtr);
  if (nIndex == -1)
    clearSaveSettings();
  else if (!aCues.empty())
    removeFromSaveSettings(aCues.front());
  setSaveSettings();
  if (!aCues.empty()) {
    // A failed write reports through the production file writer.
    writeXMLCueFile(false, 0, false);
    setFileSave(false);
  }
  focusMainDummyField();
}

void WMN_mnuSaveSettingsCue_Click(int n) { WMN_doSaveSettings(n); }

void WMN_mnuSaveSettingsAllCues_Click() { WMN_doSaveSettings(-1); }

void WMN_mnuMastVolSave_Click() {
  const int nPosition = masterFaderSliderValue();
  const float fLevel = sliderValueToLevel(nPosition, 1.0f);
  // The production keeps the level its text gives, as a reopening reads it
  // (a maximum level check judges it so); the fader stays where it stands.
  grProd.fMasterLevel = levelAsShown(fLevel);
  grProd.sMasterDBVolume = levelToDBString(fLevel);
  grMasterFader.fMasterFaderLevel = fLevel;
  // A later reset of the fader returns here.
  setMasterFaderSliderBaseValue(nPosition);
  WEP_showMasterLevel();
  gbSettingsChanged = true;
  setSaveSettings();
  writeXMLCueFile(false, 0, false);
}
