// The editors' trim and track lists, and the check of an item's times
// against the length of its file.
#include "audio/EditorLists.h"

#include <algorithm>
#include <string>
#include <vector>

#include "audio/AudOpen.h"
#include "audio/VUDisplay.h"
#include "common/Levels.h"
#include "editor/EditorShared.h"
#include "graph/Graph2.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "model/EditorPanels.h"
#include "model/SharedConsts.h"
#include "platform/gui/Gui.h"
#include "startup/Defaults.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "windows/AudFilePanelBuilder.h"
#include "windows/SubPanelVideo.h"
#include "startup/Lang.h"

namespace {

// The channel count of a production audio output, 0 when there is none.
int logicalDevChannels(const std::string& sLogicalDev) {
  const int n = getProdLogicalDevPtrForLogicalDev(sLogicalDev, JIX_DEVGRP_AUDIO_OUTPUT);
  return n < 0 ? 0 : grProd.aAudioLogicalDevs[static_cast<size_t>(n)].nNumChans;
}

// The entries of a tracks list: the default, then each of the file's
// channels and all of them together where it has more than one.
std::vector<std::string> tracksEntries(int nFileChannels, int nDevChannels) {
  std::vector<std::string> a{tracksShown("Dflt")};
  if (nFileChannels <= 1) return a;
  for (int c = 1; c <= nFileChannels; c++) a.push_back(std::to_string(c));
  if (nDevChannels > 1) a.push_back(tracksShown("All"));
  return a;
}

void addEntries(int nGadgetNo, const std::vector<std::string>& aEntries) {
  for (const std::string& s : aEntries) guiAddGadgetItem(nGadgetNo, -1, s);
}

}  // namespace

std::string tracksShown(const std::string& sCode) {
  if (sCode == "Dflt") return Lang("Common", "DfltShort");
  if (sCode == "All") return Lang("Common", "AllShort");
  return sCode;
}

std::string tracksCode(const std::string& sShown) {
  if (sShown == Lang("Common", "DfltShort")) return "Dflt";
  if (sShown == Lang("Common", "AllShort")) return "All";
  return sShown;
}

namespace {

bool devNoInRange(int nDevNo) { return nDevNo >= 0 && nDevNo < JIX_MAX_DEV_PER_AUD; }

// Whether any of the item's times lies beyond the last millisecond of its
// file; a file of unknown length fits nothing.
bool timesBeyondFile(const tyAud& a) {
  const int nLastMs = a.nFileDuration - 1;
  if (a.nFileDuration == 0) return true;
  if (a.nAbsStartAt > nLastMs || a.nAbsEndAt > nLastMs) return true;
  if (a.nAbsLoopStart > nLastMs || a.nAbsLoopEnd > nLastMs) return true;
  return !a.bContainsLoop && (a.nFadeInTime > nLastMs || a.nFadeOutTime > nLastMs);
}

void resetTimesFromDefaults(tyAud& a) {
  resetAudTimesToDefaults(a);
  a.bLoopReleased = grAudDef.bLoopReleased;
  a.nLoopPassCount = grAudDef.nLoopPassCount;
}

// The audio-file panel's time fields emptied, its loop box cleared and its
// progress slider fitted to the item's new length.
void clearPanelTimes(const tyAud& a) {
  for (int g : {gWQF.txtStartAt, gWQF.txtEndAt, gWQF.txtLoopStart, gWQF.txtLoopEnd, gWQF.txtFadeInTime,
                gWQF.txtFadeOutTime})
    guiSetGadgetText(g, "");
  setOwnState(gWQF.chkLoop, 0);
  Sld_Let_max(gWQF.sldProgress, a.nCueDuration);
}

}  // namespace

void populateCboTrim(int nGadgetNo) {
  guiClearGadgetItems(nGadgetNo);
  jixAddGadgetItem(nGadgetNo, "0dB", 0);
  for (int nDB = -10; nDB >= -50; nDB -= 10) jixAddGadgetItem(nGadgetNo, std::to_string(nDB), nDB);
}

int trimComboEntry(int nCombo, const std::string& sTrim) {
  const int nText = indexForComboBoxText(nCombo, sTrim, -1);
  if (nText >= 0) return nText;
  const float fTrim = dbTrimStringToSingle(sTrim);
  for (int i = 0; i < guiCountGadgetItems(nCombo); i++)
    if (static_cast<float>(guiGetGadgetItemData(nCombo, i)) == fTrim) return i;
  return -1;
}

namespace {

// The entries an item's device row offers in its tracks list; none for a
// row without a device.
std::vector<std::string> tracksEntriesForAud(int pAudPtr, int nDevNo) {
  if (pAudPtr < 0 || !devNoInRange(nDevNo)) return {};
  const tyAud& a = aAud[pAudPtr];
  const std::string& sDev = a.sLogicalDev[static_cast<size_t>(nDevNo)];
  if (sDev.empty()) return {};
  return tracksEntries(a.nFileChannels, logicalDevChannels(sDev));
}

// Whether the list holds exactly these entries, each as filling adds it.
bool holdsEntries(int nGadgetNo, const std::vector<std::string>& aEntries) {
  if (guiCountGadgetItems(nGadgetNo) != static_cast<int>(aEntries.size())) return false;
  for (size_t i = 0; i < aEntries.size(); i++) {
    const int nItem = static_cast<int>(i);
    if (guiGetGadgetItemText(nGadgetNo, nItem) != aEntries[i] || guiGetGadgetItemData(nGadgetNo, nItem) != 0)
      return false;
  }
  return true;
}

}  // namespace

void populateCboTracksForAud(int nGadgetNo, int pAudPtr, int nDevNo) {
  guiClearGadgetItems(nGadgetNo);
  addEntries(nGadgetNo, tracksEntriesForAud(pAudPtr, nDevNo));
}

void showCboTracksForAud(int nGadgetNo, int pAudPtr, int nDevNo) {
  const std::vector<std::string> aEntries = tracksEntriesForAud(pAudPtr, nDevNo);
  if (!holdsEntries(nGadgetNo, aEntries)) {
    guiClearGadgetItems(nGadgetNo);
    addEntries(nGadgetNo, aEntries);
    return;
  }
  // Filling leaves the list on its first entry, or on none when it is empty.
  const int nFilled = aEntries.empty() ? -1 : 0;
  selectGadgetItem(nGadgetNo, nFilled);
}

namespace {

// The entries a playlist's device row offers, from its widest file; none
// for a row without a device.
std::vector<std::string> tracksEntriesForSub(int pSubPtr, int nDevNo) {
  if (pSubPtr < 0 || !devNoInRange(nDevNo)) return {};
  const tySub& s = aSub[pSubPtr];
  const std::string& sDev = s.sPLLogicalDev[static_cast<size_t>(nDevNo)];
  if (sDev.empty()) return {};
  int nFileChannels = 0;
  for (int k = s.nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex)
    nFileChannels = std::max(nFileChannels, aAud[k].nFileChannels);
  return tracksEntries(nFileChannels, logicalDevChannels(sDev));
}

}  // namespace

std::string playlistTracksInForce(int pSubPtr, int nDevNo) {
  if (pSubPtr < 0 || !devNoInRange(nDevNo)) return "";
  const tySub& s = aSub[pSubPtr];
  const std::string& sStored = s.sPLTracks[static_cast<size_t>(nDevNo)];
  if (sStored.empty() || sStored == "Dflt") return sStored;
  int nWidest = 0;
  for (int k = s.nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex) nWidest = std::max(nWidest, aAud[k].nFileChannels);
  if (nWidest <= 0) return sStored;  // the files are not known yet
  const std::vector<std::string> aOffered = tracksEntriesForSub(pSubPtr, nDevNo);
  return std::find(aOffered.begin(), aOffered.end(), tracksShown(sStored)) == aOffered.end() ? "" : sStored;
}

void populateCboTracksForSub(int nGadgetNo, int pSubPtr, int nDevNo) {
  guiClearGadgetItems(nGadgetNo);
  addEntries(nGadgetNo, tracksEntriesForSub(pSubPtr, nDevNo));
}

void showCboTracksForSub(int nGadgetNo, int pSubPtr, int nDevNo) {
  const std::vector<std::string> aEntries = tracksEntriesForSub(pSubPtr, nDevNo);
  if (holdsEntries(nGadgetNo, aEntries)) return;
  guiClearGadgetItems(nGadgetNo);
  addEntries(nGadgetNo, aEntries);
}

void checkAudTimes(int pAudPtr) {
  if (!gbEditorOpen || pAudPtr < 0) return;
  tyAud& a = aAud[pAudPtr];
  if (!timesBeyondFile(a)) return;  // times that fit are left alone
  resetTimesFromDefaults(a);
  setDerivedAudFields(pAudPtr);
  // The panel shows the item once its builder has made its controls.
  const bool bShown = gsEditorSubType == "F" && nEditAudPtr == pAudPtr && gWQF.txtStartAt != 0;
  if (bShown) clearPanelTimes(a);
  if (!a.bAudTypeI) rewindAud(pAudPtr);
  if (bShown) {
    WQF_setClearState();
    drawWholeGraphArea();
  }
  gbEditorDisplayRefreshReqd = true;
  a.bPlayFromPos = false;
}
