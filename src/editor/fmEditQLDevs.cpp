// The level change panel's device rows: the target's devices and trims taken
// into the level change, and the sixteen rows filled from them and from the
// change's own settings, each kind of target (an audio file or live input
// item, a video file item, a playlist, a video's own audio) in its own way.
#include <algorithm>
#include <cmath>
#include <string>

#include "audio/AudioDevMap.h"
#include "audio/VUDisplay.h"
#include "common/Levels.h"
#include "common/StringUtils.h"
#include "common/TimeText.h"
#include "startup/Globals.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQL.h"
#include "mainwin/SliderControl.h"
#include "prodfile/CueFileHandler.h"
#include "model/CueCommon.h"
#include "platform/gui/Gui.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "windows/SubPanels.h"

namespace {

constexpr int kRows = JIX_WQL_DEVS;
constexpr int kVideoFile = 3;

// Gathered by the fill functions and displayDevL, then read by applyPanLook and by the closing
// loops of displayDevL. The defaults describe a row the target does not use, which goes to
// resetRow.
struct tyRowLook {
  bool bShown = false;
  bool bEditable = false;
  bool bPan = false;  // pan offered
};

// A row of an item target, from a copy of the record so that the values
// shown for a row not included never reach it.
void fillItemRow(const tySub& L, int n, int nFirstIncluded, bool bDevFound, int nChans, tyRowLook& r) {
  tySub c = L;
  const bool bRel = c.nLCAbsRel == 1;
  const bool bIncluded = c.bLCInclude[n];
  guiSetGadgetText(gWQL.lblDevice[n], c.sLCLogicalDev[n]);
  setOwnState(gWQL.chkLCInclude[n], bIncluded ? 1 : 0);
  setOwnEnabled(gWQL.chkLCInclude[n], 1);
  setVisible(gWQL.chkLCInclude[n], 1);
  setVisible(gWQL.txtLCTrim[n], 1);
  guiSetGadgetText(gWQL.txtLCTrim[n], dbTextOrDefault(c.sLCDBTrim[n]));
  // With one level for all, only the first included row takes input, since WQL_fcLCSameLevel
  // copies its values to the others. With rows 1 and 3 included, nFirstIncluded is 1, so row 1 can
  // be edited and row 3 only shows its level.
  r.bEditable = bIncluded && (!c.bLCSameLevel || n == nFirstIncluded);
  if (!bIncluded) {
    // A row left out shows no change: a gain of 1.0 when relative, the before-change level when
    // absolute. The text is replaced for a relative change only, because the absolute text is made
    // from the gain further down.
    c.fLCReqdLevel[n] = bRel ? 1.0f : c.fLCInitBVLevel[n];
    if (bRel) c.sLCReqdDBLevel[n] = "+0.0";
    c.fLCReqdPan[n] = c.fLCInitPan[n];
  }
  const float fTrim = c.fLCTrimFactor[n];
  const int nLevel = gWQL.sldLCLevel[n], nPan = gWQL.sldLCPan[n];
  if (bRel) {
    Sld_SetEnabled(nLevel, 0);
  } else {
    Sld_Let_max(nLevel, 10000);
    Sld_SetValue(nLevel, levelToSliderValue(c.fLCReqdLevel[n], fTrim), 1);
    // The base uses the same trim factor as the value, so the marker and the slider's position
    // stay comparable on one scale.
    Sld_Let_BaseVal(nLevel, levelToSliderValue(c.fLCInitBVLevel[n], fTrim));
    Sld_SetEnabled(nLevel, r.bEditable ? 1 : 0);
  }
  guiSetGadgetText(gWQL.txtLCDBLevel[n], bRel ? WQL_relChangeText(c.sLCReqdDBLevel[n])
                                              : WQL_absLevelText(c.fLCReqdLevel[n]));
  setEnabled(gWQL.txtLCDBLevel[n], r.bEditable ? 1 : 0);
  // Hidden on each fill; WQL_displayDBActualLevelsIfReqd shows it again for a relative change
  // while the target plays.
  setVisible(gWQL.txtLCDBActualLevel[n], 0);
  Sld_Let_max(nPan, 1000);
  Sld_SetValue(nPan, panToSliderValue(c.fLCReqdPan[n]), 1);
  Sld_Let_BaseVal(nPan, panToSliderValue(c.fLCInitPan[n]));
  guiSetGadgetText(gWQL.txtLCPan[n], panToSliderValueString(c.fLCReqdPan[n]));
  r.bPan = bDevFound && nChans == 2;
  const int g = gWQL.txtLCTime[n];
  // An emptied time is stored as -2 by WQL_txtLCTime_Validate, so a negative time shows as blank
  // while 0 shows as a real duration.
  guiSetGadgetText(g, c.nLCTime[n] >= 0 ? timeToStringT(c.nLCTime[n]) : "");
  setEnabled(g, (c.bLCSameTime ? n == nFirstIncluded : bIncluded) ? 1 : 0);
}

// A row of a playlist or of a video's own audio: no before-change marker of
// its own, and the stored level shown in its absolute form in either mode.
void fillListRow(const tySub& L, int n, const std::string& sDev, const std::string& sTrim, tyRowLook& r) {
  const bool bRel = L.nLCAbsRel == 1;
  const bool bIncluded = L.bLCInclude[n];
  guiSetGadgetText(gWQL.lblDevice[n], sDev);
  setOwnState(gWQL.chkLCInclude[n], bIncluded ? 1 : 0);
  setOwnEnabled(gWQL.chkLCInclude[n], 1);
  setVisible(gWQL.chkLCInclude[n], 1);
  setVisible(gWQL.txtLCTrim[n], 1);
  guiSetGadgetText(gWQL.txtLCTrim[n], dbTextOrDefault(sTrim));
  r.bEditable = bIncluded;
  const int nLevel = gWQL.sldLCLevel[n], nPan = gWQL.sldLCPan[n];
  if (bRel) {
    Sld_SetEnabled(nLevel, 0);
  } else {
    Sld_SetEnabled(nLevel, bIncluded ? 1 : 0);
    Sld_Let_max(nLevel, 10000);
    Sld_SetValue(nLevel, levelToSliderValue(L.fLCReqdLevel[n], L.fLCTrimFactor[n]), 1);
    Sld_Let_BaseVal(nLevel, JIX_SLD_BASE_AT_VALUE);
  }
  guiSetGadgetText(gWQL.txtLCDBLevel[n], WQL_absLevelText(L.fLCReqdLevel[n]));
  setEnabled(gWQL.txtLCDBLevel[n], bIncluded ? 1 : 0);
  Sld_Let_max(nPan, 1000);
  Sld_SetValue(nPan, panToSliderValue(L.fLCReqdPan[n]), 1);
  Sld_Let_BaseVal(nPan, JIX_SLD_BASE_AT_VALUE);
  guiSetGadgetText(gWQL.txtLCPan[n], panToSliderValueString(L.fLCReqdPan[n]));
  const int g = gWQL.txtLCTime[n];
  guiSetGadgetText(g, L.nLCTime[n] >= 0 ? timeToStringT(L.nLCTime[n]) : "");
  setEnabled(g, bIncluded ? 1 : 0);
}

// The centre button is not enabled here: WQL_fcSldLCPan does that, and it asks whether the pan
// slider is enabled. This must therefore run before markShown calls it.
void applyPanLook(int n, const tyRowLook& r) {
  if (r.bPan) {
    Sld_SetEnabled(gWQL.sldLCPan[n], r.bEditable ? 1 : 0);
    setEnabled(gWQL.txtLCPan[n], r.bEditable ? 1 : 0);
  } else {
    Sld_SetEnabled(gWQL.sldLCPan[n], 0);
    setEnabled(gWQL.btnLCCenter[n], 0);
    setEnabled(gWQL.txtLCPan[n], 0);
  }
}

void resetRow(int n) {
  setVisible(gWQL.lblDevNo[n], 0);
  guiSetGadgetText(gWQL.lblDevice[n], "");
  setOwnEnabled(gWQL.chkLCInclude[n], 0);
  setVisible(gWQL.chkLCInclude[n], 0);
  setVisible(gWQL.txtLCTrim[n], 0);
  const int nLevel = gWQL.sldLCLevel[n], nPan = gWQL.sldLCPan[n];
  Sld_Let_max(nLevel, 10000);
  Sld_Let_max(nPan, 1000);
  Sld_SetValue(nLevel, 0, 1);
  Sld_Let_BaseVal(nLevel, JIX_SLD_NO_BASE);
  // 500 is the middle of the 0 to 1000 range, the same position WQL_btnLCCenter_Click sets.
  Sld_SetValue(nPan, 500, 1);
  Sld_Let_BaseVal(nPan, JIX_SLD_NO_BASE);
  guiSetGadgetText(gWQL.txtLCTime[n], "");
  // The sliders are shut before the two calls at the end, because WQL_fcSldLCPan enables the
  // centre button only beside an enabled pan slider.
  Sld_SetEnabled(nLevel, 0);
  Sld_SetEnabled(nPan, 0);
  for (int g : {gWQL.txtLCDBLevel[n], gWQL.txtLCPan[n], gWQL.txtLCTime[n]}) setEnabled(g, 0);
  WQL_fcSldLCLevel(n);
  WQL_fcSldLCPan(n);
}

}  // namespace

// Rebuilds the change's own copy of the target's devices and trims, leaving its levels, pans,
// times and included rows alone. Everything is cleared first, so a change whose target is not set
// ends with blank devices, trim factors of 1.0 and a last device of -1. The level code judges by
// these copies whether the target plays on a row and whether a typed level is above the trim.
void populateLCAudioDevs(int pSubPtr) {
  tySub& s = aSub[pSubPtr];
  for (int n = 0; n < kRows; n++) {
    s.sLCLogicalDev[n].clear();
    s.sLCDBTrim[n].clear();
    s.fLCTrimFactor[n] = 1.0f;
  }
  if ((s.bLCTargetIsF || s.bLCTargetIsI) && s.nLCAudPtr >= 0) {
    const tyAud& a = aAud[s.nLCAudPtr];
    for (int n = 0; n < kRows; n++) {
      s.sLCLogicalDev[n] = a.sLogicalDev[n];
      s.sLCDBTrim[n] = a.sDBTrim[n];
      s.fLCTrimFactor[n] = a.fTrimFactor[n];
    }
  } else if (s.bLCTargetIsA && s.nLCSubPtr >= 0) {
    // A video's sound has one device, its video-audio device; the level and
    // trim are the sub-cue's first slot.
    const tySub& t = aSub[s.nLCSubPtr];
    s.sLCLogicalDev[0] = t.sVideoLogicalAudioDev;
    s.sLCDBTrim[0] = t.sPLDBTrim[0];
    s.fLCTrimFactor[0] = t.fPLTrimFactor[0];
  } else if (s.bLCTargetIsP && s.nLCSubPtr >= 0) {
    const tySub& t = aSub[s.nLCSubPtr];
    for (int n = 0; n < kRows; n++) {
      s.sLCLogicalDev[n] = t.sPLLogicalDev[n];
      s.sLCDBTrim[n] = t.sPLDBTrim[n];
      s.fLCTrimFactor[n] = t.fPLTrimFactor[n];
    }
  }
  // The highest filled row counts, not the number of filled rows: devices on rows 0 and 2 give 2
  // although row 1 is blank.
  int nLast = -1;
  for (int n = 0; n < kRows; n++)
    if (!s.sLCLogicalDev[n].empty()) nLast = n;
  s.nLCLastDevNo.fill(nLast);
}

// Redraws the rows in three steps: the target's branch fills the rows it uses, the rows left over
// are reset, and a last pass sets visibility and colours from look.
void displayDevL() {
  if (nEditSubPtr <= 0 || !bQLCreated || !haveCurrentDevMap()) return;
  // The earlier value is put back at the end, so a call made while the flag is already set does
  // not clear it for its caller.
  const bool bWas = gbInDisplayDevRows;
  gbInDisplayDevRows = true;
  // Has to come before any row is filled: L refers to the same record, and fillItemRow reads the
  // device names, trims and trim factors stored here.
  populateLCAudioDevs(nEditSubPtr);
  const tySub& L = aSub[nEditSubPtr];
  const bool bRel = L.nLCAbsRel == 1;
  tyRowLook look[kRows];
  // Starting at 0 keeps the scroll area one row high when no row is shown.
  int nLastShown = 0, nFirstIncluded = -1;
  // Both calls work from the sliders, so a row must be filled and its pan look applied first.
  // While gbInDisplaySub is set, the level call does nothing and the pan call only updates the
  // centre button.
  auto markShown = [&](int n) {
    look[n].bShown = true;
    nLastShown = n;
    if (!bRel) WQL_fcSldLCLevel(n);
    WQL_fcSldLCPan(n);
  };
  if ((L.bLCTargetIsF || L.bLCTargetIsI) && L.nLCAudPtr >= 0) {
    const tyAud& a = aAud[L.nLCAudPtr];
    for (int n = 0; n < kRows; n++) {
      bool bShow = false, bFound = false;
      int nChans = 0;
      if ((a.nFileFormat == 1 || a.nFileFormat == 5 || a.bAudTypeI) && !a.sLogicalDev[n].empty()) {
        bShow = true;
        // A device absent from the production's outputs still gets its row, but with bFound false
        // the row offers no pan.
        bFound = getProdLogicalDevPtrForLogicalDev(a.sLogicalDev[n], JIX_DEVGRP_AUDIO_OUTPUT) >= 0;
        if (bFound) nChans = getNrOfOutputChansForLogicalDev(a.sLogicalDev[n]);
      } else if (a.nFileFormat == kVideoFile && n == 0) {
        bShow = true;
      }
      if (!bShow) continue;
      if (L.bLCInclude[n] && nFirstIncluded < 0) nFirstIncluded = n;
      // -1 until a row is included: a row left out above the first included
      // one is not it, and with one time for all its time field stays shut.
      fillItemRow(L, n, nFirstIncluded, bFound, nChans, look[n]);
      applyPanLook(n, look[n]);
      markShown(n);
    }
  } else if (L.bLCTargetIsP && L.nLCSubPtr >= 0) {
    const tySub& t = aSub[L.nLCSubPtr];
    for (int n = 0; n < kRows; n++) {
      // Blank slots are skipped, not closed up, so each device keeps its own row number and the
      // gap is cleared by resetRow.
      if (t.sPLLogicalDev[n].empty()) continue;
      fillListRow(L, n, t.sPLLogicalDev[n], t.sPLDBTrim[n], look[n]);
      look[n].bPan = getNrOfOutputChansForLogicalDev(t.sPLLogicalDev[n]) == 2;
      applyPanLook(n, look[n]);
      markShown(n);
    }
  } else if (L.bLCTargetIsA && L.nLCSubPtr >= 0) {
    const tySub& t = aSub[L.nLCSubPtr];
    if (!t.sVideoLogicalAudioDev.empty()) {
      fillListRow(L, 0, t.sVideoLogicalAudioDev, t.sPLDBTrim[0], look[0]);
      // No channel count is asked for, in step with WQL_rowOffersPan, which also offers pan for
      // this kind of target.
      look[0].bPan = true;
      applyPanLook(0, look[0]);
      markShown(0);
    }
  }
  // The height runs to the last shown row, gaps included: with row 3 the last, 4 * 22 gives 88 at
  // a scale of 1 and 132 at 1.5.
  guiSetGadgetAttribute(gWQL.scaLCDevs, GUI_ATTR_INNER_HEIGHT,
                        static_cast<int>(std::nearbyint((nLastShown + 1) * 22 * _ScaleDPI_Y_)));
  for (int n = 0; n < kRows; n++) {
    guiSetGadgetText(gWQL.lblDevNo[n], std::to_string(n + 1));
    if (look[n].bShown) setVisible(gWQL.lblDevNo[n], 1);
    else resetRow(n);
  }
  for (int n = 0; n < kRows; n++) {
    const int bShown = look[n].bShown ? 1 : 0;
    for (int g : {gWQL.txtLCDBLevel[n], gWQL.txtLCPan[n], gWQL.txtLCTime[n]}) setTextBoxBackColor(g);
    for (int g : {gWQL.chkLCInclude[n], gWQL.txtLCDBLevel[n], gWQL.txtLCPan[n], gWQL.btnLCCenter[n], gWQL.txtLCTime[n]})
      setVisible(g, bShown);
    Sld_SetVisible(gWQL.sldLCPan[n], bShown);
    // A relative change has no level slider, as WQL_fcLCAbsRel moves the dB box into its place.
    Sld_SetVisible(gWQL.sldLCLevel[n], bShown && !bRel ? 1 : 0);
  }
  // The rows may now belong to another sub-cue or target, so the next adjust-all must not continue
  // from the old base levels.
  rWQL.bLevelsChanged = true;
  gbInDisplayDevRows = bWas;
}
