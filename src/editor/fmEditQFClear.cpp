// The audio-file panel's Clear All and Reset All: the item's start, end, loop
// and fade settings put back to a new item's, or to those it had when the
// editor started or the production was last saved from it; each button is
// offered only when pressing it can change something.
#include <string>

#include "audio/AudOpen.h"
#include "common/TimeText.h"
#include "startup/Defaults.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQF.h"
#include "graph/Graph2.h"
#include "graph/LvlEnv.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"
#include "ui/PreWindows.h"
#include "windows/AudFilePanelBuilder.h"

namespace {

bool editing() { return nEditAudPtr >= 0 && nEditAudPtr < static_cast<int>(aAud.size()); }

// The item's held copy, nullptr when it has none (added since the last hold).
const tyHeldAud* heldCopy(const tyAud& a) {
  if (a.nHoldAudPtr <= 0 || a.nHoldAudPtr >= static_cast<int>(aHoldAud.size())) return nullptr;
  return &aHoldAud[static_cast<size_t>(a.nHoldAudPtr)];
}

bool panelBlank() {
  const tyWQFGadgets& w = gWQF;
  for (int g : {w.txtStartAt, w.txtEndAt, w.txtLoopStart, w.txtLoopEnd, w.txtFadeInTime, w.txtFadeOutTime,
                w.txtLoopXFadeTime, w.txtNumLoops})
    if (!guiGetGadgetText(g).empty()) return false;
  return getOwnState(w.chkLoop) == 0 && getOwnState(w.chkLoopLinked) == 0;
}

// Whether the panel shows exactly the held settings, each as the held copy's
// own text (a position shown from a cue point counts as different: the held
// copy may name the cue point where the item holds the bare time).
bool panelShowsHeld(const tyHeldAud& h, const tyAud& a) {
  const tyWQFGadgets& w = gWQF;
  // The positions in the form the panel shows them, by the file the item now
  // plays: Reset keeps that file, so after a change to a file of another
  // length the held form ("0.500" where the panel shows "0:00.500") would
  // leave Reset offered for ever with nothing to put back.
  const int D = a.nFileDuration;
  const std::pair<int, int> positions[] = {{w.txtStartAt, h.nStartAt},
                                           {w.txtEndAt, h.nEndAt},
                                           {w.txtLoopStart, h.nLoopStart},
                                           {w.txtLoopEnd, h.nLoopEnd}};
  for (const auto& [g, t] : positions)
    if (guiGetGadgetText(g) != timeToStringBWZT(t, D)) return false;
  // The fade and cross-fade times in the form the panel shows them, on their
  // own scale: in the file's length's form a fade on a file of a minute or
  // more reads "0:02.000" where the panel shows "2.000", and Reset would stay
  // offered for ever with nothing to put back.
  const std::pair<int, int> fades[] = {{w.txtFadeInTime, h.nFadeInTime},
                                       {w.txtFadeOutTime, h.nFadeOutTime},
                                       {w.txtLoopXFadeTime, h.nLoopXFadeTime}};
  for (const auto& [g, t] : fades)
    if (guiGetGadgetText(g) != timeToStringBWZT(t, 0)) return false;
  if (guiGetGadgetText(w.txtNumLoops) != (h.nNumLoops > 0 ? std::to_string(h.nNumLoops) : "")) return false;
  return getOwnState(w.chkLoop) == (h.bContainsLoop ? 1 : 0) && getOwnState(w.chkLoopLinked) == (h.bLoopLinked ? 1 : 0);
}

void setEnabledIfChanged(int g, bool bEnabled) {
  if ((getEnabled(g) != 0) != bEnabled) setEnabled(g, bEnabled ? 1 : 0);
}

// The play settings of another record: the default item's or the held copy's.
template <class From>
void copyPlaySettings(tyAud& a, const From& from) {
  a.nStartAt = from.nStartAt;
  a.nEndAt = from.nEndAt;
  a.bContainsLoop = from.bContainsLoop;
  a.nLoopStart = from.nLoopStart;
  a.nLoopEnd = from.nLoopEnd;
  a.bLoopLinked = from.bLoopLinked;
  a.nFadeInTime = from.nFadeInTime;
  a.nFadeOutTime = from.nFadeOutTime;
  a.nFadeInType = from.nFadeInType;
  a.nFadeOutType = from.nFadeOutType;
  a.nCurrFadeInTime = a.nFadeInTime;
  a.nCurrFadeOutTime = a.nFadeOutTime;
  a.bLoopReleased = false;
  a.nLoopXFadeTime = from.nLoopXFadeTime;
  a.nNumLoops = from.nNumLoops;
  a.sStartAtCPName = from.sStartAtCPName;
  a.qStartAtSamplePos = from.qStartAtSamplePos;
  a.dStartAtCPTime = from.dStartAtCPTime;
  a.sLoopStartCPName = from.sLoopStartCPName;
  a.qLoopStartSamplePos = from.qLoopStartSamplePos;
  a.dLoopStartCPTime = from.dLoopStartCPTime;
  a.sLoopEndCPName = from.sLoopEndCPName;
  a.qLoopEndSamplePos = from.qLoopEndSamplePos;
  a.dLoopEndCPTime = from.dLoopEndCPTime;
  a.sEndAtCPName = from.sEndAtCPName;
  a.qEndAtSamplePos = from.qEndAtSamplePos;
  a.dEndAtCPTime = from.dEndAtCPTime;
}

// The held points' items are those of the rows' devices when held; a row
// given another device since plays the points on it, as a device change
// takes the row's items along, and every point has an item for every row
// that has a device.
void pointItemsOntoRowsDevices(const tyHeldAud& h) {
  const int k = nEditAudPtr;
  const tyAud& a = aAud[k];
  for (int d = 0; d < JIX_WQF_DEV_ROWS; d++) {
    const std::string &sHeld = h.sLogicalDev[d], &sHeldTracks = h.sTracks[d];
    if (sHeld.empty() || a.sLogicalDev[d].empty() || (sHeld == a.sLogicalDev[d] && sHeldTracks == a.sTracks[d]))
      continue;
    bool bStillPlayed = false;
    for (int n = 0; n < JIX_WQF_DEV_ROWS; n++)
      bStillPlayed = bStillPlayed || (a.sLogicalDev[n] == sHeld && a.sTracks[n] == sHeldTracks);
    if (!bStillPlayed) moveLevelPointItems(k, sHeld, sHeldTracks, a.sLogicalDev[d], a.sTracks[d]);
  }
  for (int d = 0; d < JIX_WQF_DEV_ROWS; d++) addLevelPointItemsForNewDevice(k, d);
}

// What both buttons do once the settings are in: derived times and level
// points again, the open channels (and a playing preview's level points) on
// the new loop at the start, the panel and graph shown afresh.
void applyPlaySettings() {
  const int k = nEditAudPtr;
  WQF_populateCboDevSel();
  setDerivedAudFields(k);
  setDerivedLevelPointInfo2(k);
  setBassLoopStart(k);
  setBassLoopEnd(k);
  rewindAud(k);
  // A preview playing on hears the points as they now are, from the start.
  WQF_reloadLvlPtRunIfActive();
  displayFileInfoF(1, 1);
  WQF_processDevSel();
  if (rMG2.nSlicesFileDataPtr >= 0) {
    rMG2.nLastTimeMark = -1;
    drawWholeGraphArea();
    WQF_cmdViewAll_Click();
  }
}

void focusToDummy() {
  if (guiIsGadget(gWQF.txtDummy)) guiSetActiveGadget(gWQF.txtDummy);
}

}  // namespace

void WQF_setClearState() {
  if (!editing() || !bQFCreated) return;
  const bool bBlank = panelBlank();
  const tyAud& a = aAud[nEditAudPtr];
  const tyHeldAud* h = heldCopy(a);
  setEnabledIfChanged(gWQF.cmdClear, !bBlank);
  setEnabledIfChanged(gWQF.cmdReset, h ? !panelShowsHeld(*h, a) : !bBlank);
}

void WQF_cmdClear_Click() {
  if (!editing()) return;
  tyAud& a = aAud[nEditAudPtr];
  const int nHandle = preChangeAudL(1, "Clear", -5, JIX_UNDO_ACTION_CHANGE, -1, 0, 0);
  copyPlaySettings(a, grAudDef);
  clearLevelPoints(nEditAudPtr);
  applyPlaySettings();
  aAud[nEditAudPtr].bRepositionedWhileStopped = false;
  rWQF.bOrigLevelsStale = true;
  postChangeAudL2(nHandle, 0, -5, -1, "");
  focusToDummy();
}

void WQF_cmdReset_Click() {
  if (!editing()) return;
  const int nHandle = preChangeAudL(1, "Reset", -5, JIX_UNDO_ACTION_CHANGE, -1, 0, 0);
  const tyHeldAud* h = heldCopy(aAud[nEditAudPtr]);
  if (!h) {
    WQF_cmdClear_Click();
  } else {
    tyAud& a = aAud[nEditAudPtr];
    copyPlaySettings(a, *h);
    a.nMaxLevelPoint = h->nMaxLevelPoint;
    const size_t nPoints = static_cast<size_t>(h->nMaxLevelPoint + 1);
    if (a.aPoint.size() < nPoints) a.aPoint.resize(nPoints);
    for (size_t p = 0; p < nPoints && p < h->aPoint.size(); p++) a.aPoint[p] = h->aPoint[p];
    pointItemsOntoRowsDevices(*h);
    applyPlaySettings();
  }
  rWQF.bOrigLevelsStale = true;
  postChangeAudL2(nHandle, 0, -5, -1, "");
  focusToDummy();
}
