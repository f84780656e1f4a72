// The audio output rows of the Devices tab: naming, renaming and clearing a
// logical output and its channel count, on the working copies only, with
// the edited device map following; and the rows filled from the copies.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "audio/TestTone.h"
#include "audio/VUDisplay.h"
#include "common/Codecs.h"
#include "common/Levels.h"
#include "common/StringUtils.h"
#include "common/Validators.h"
#include "devmap/DevMapHandler.h"
#include "mainwin/SliderControl.h"
#include "model/CueCommon.h"
#include "platform/gui/Gui.h"
#include "prodeditor/fmEditProd.h"
#include "prodeditor/fmEditProdDefaults.h"
#include "prodeditor/fmEditProdDevs.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "windows/DevPanes.h"
#include "windows/EditorBuilders.h"

int gnCurrAudDevNo = -1;
int gnCurrDevGrp = -1;
bool gbDisplayingDevs = false;

namespace {

constexpr int kGrpAudio = 1;
constexpr int kRowGrey = 232 | (232 << 8) | (232 << 16);
constexpr int kRowGreen = 202 | (255 << 8) | (202 << 16);

tyAudioLogicalDev& row(int d) { return grProdForDevChgs.aAudioLogicalDevs[static_cast<size_t>(d)]; }
bool named(int d) { return !trimBlanks(row(d).sLogicalDev).empty(); }

void setText(int g, const std::string& s) {
  if (guiIsGadget(g) && guiGetGadgetText(g) != s) guiSetGadgetText(g, s);
}
// The row's device in the edited map, -1 none.
int mapDevice(int d) {
  if (!named(d)) return -1;
  const int p = getDevMapDevPtrForDevChgsLogicalDev(kGrpAudio, row(d).sLogicalDev, -1);
  return p >= 0 && p < static_cast<int>(gaDevForDevChgs.size()) ? p : -1;
}

// The card's name in full, where the list is too narrow for it: the card
// chosen, none on a free row.
void showCardTip(int d) {
  const int nList = gWEPDev.cboAudPhysicalDev[static_cast<size_t>(d)];
  jixGadgetToolTip(nList, named(d) && guiGetGadgetState(nList) >= 0 ? guiGetGadgetText(nList) : "");
}

// The first use of the output by a playlist slot or an audio-file or
// live-input item: the using cue's label, empty when none. An item counts by
// its sub-cue's type, whatever its file is (an audio-file cue may play a
// video file's sound, or a file of an unknown kind).
std::string cueUsing(const std::string& sName) {
  for (int j = 1; j <= gnLastSub; j++) {
    const tySub& s = aSub[j];
    if (!s.bExists || s.sSubType != "P") continue;
    for (const std::string& n : s.sPLLogicalDev)
      if (n == sName) return s.nCueIndex > 0 ? aCue[s.nCueIndex].sCue : "";
  }
  for (int k = 1; k <= gnLastAud; k++) {
    const tyAud& a = aAud[k];
    if (!a.bExists || !(a.bAudTypeF || a.bAudTypeI)) continue;
    for (const std::string& n : a.sLogicalDev)
      if (n == sName) return a.nCueIndex > 0 ? aCue[a.nCueIndex].sCue : "";
  }
  return "";
}

}  // namespace

int WEP_audioOutputRows() { return gbUseSMS ? JIX_MAX_AUDIO_LOGICAL_DEV : 32; }

void WEP_fcAudLogicalDev(int d) {
  if (!WEP_audRowBuilt(d)) return;
  const auto& g = gWEPDev;
  const int bNamed = named(d) ? 1 : 0;
  setEnabled(g.cboAudPhysicalDev[static_cast<size_t>(d)], bNamed);
  setEnabled(g.cboOutputRange[static_cast<size_t>(d)], bNamed);
  // The gain is the edited map's: its fader and box work only on a row the
  // map holds.
  const int bMapped = bNamed && mapDevice(d) >= 0 ? 1 : 0;
  const int nFader = g.PR_OutputGain[static_cast<size_t>(d)];
  if (nFader > 0) Sld_SetEnabled(nFader, bMapped);
  setEnabled(g.txtOutputGainDB[static_cast<size_t>(d)], bMapped);
  showCardTip(d);
}

namespace {

// The row's outputs for its channel count and bound card.
std::vector<std::string> outputRanges(int d) {
  const int p = mapDevice(d);
  const int n = row(d).nNumChans;
  if (p < 0 || n <= 0) return {};
  const tyDev& dev = gaDevForDevChgs[static_cast<size_t>(p)];
  if (dev.nPhysDevPtr < 0 || dev.nPhysDevPtr >= gnPhysicalDevCount) {
    if (dev.sOutputs.empty()) return {};
    return {dev.sOutputs};
  }
  const tyPhysicalDev& phys = gaPhysicalDevs[static_cast<size_t>(dev.nPhysDevPtr)];
  if (!phys.bASIODev && phys.nOutputs == 2) return n == 1 ? std::vector<std::string>{"L", "R"} : std::vector<std::string>{"L-R"};
  std::vector<std::string> a;
  for (int s = 1; s + n - 1 <= phys.nOutputs; s++)
    a.push_back(n == 1 ? std::to_string(s) : std::to_string(s) + "-" + std::to_string(s + n - 1));
  return a;
}

}  // namespace

// Fills the row's outputs list; a list that holds them already is left as
// it is (the rows are shown twice as a production's devices are shown).
void WEP_populateOutputRange(int d) {
  if (!WEP_audRowBuilt(d)) return;
  const int g = gWEPDev.cboOutputRange[static_cast<size_t>(d)];
  const std::vector<std::string> aRanges = outputRanges(d);
  bool bSame = guiCountGadgetItems(g) == static_cast<int>(aRanges.size());
  for (size_t k = 0; k < aRanges.size() && bSame; k++) bSame = guiGetGadgetItemText(g, static_cast<int>(k)) == aRanges[k];
  if (bSame) return;
  guiClearGadgetItems(g);
  for (const std::string& s : aRanges) jixAddGadgetItem(g, s, -1);
}

void WEP_selectRangeToShow(int nCombo, std::string& sRange, int& nFirstChan) {
  int nItem = indexForComboBoxText(nCombo, sRange, -1, false);
  if (sRange.empty() && guiCountGadgetItems(nCombo) > 0) nItem = 0;
  if (nItem < 0) {
    sRange.clear();
    nFirstChan = 0;  // no channel
  }
  selectGadgetItem(nCombo, nItem);
}

void WEP_updateAudRow(int d) {
  if (!WEP_audRowBuilt(d)) return;
  const auto& g = gWEPDev;
  const size_t i = static_cast<size_t>(d);
  setText(g.txtAudLogicalDev[i], row(d).sLogicalDev);
  selectGadgetItem(g.cboNumChans[i], row(d).nNumChans - 1);
  const int p = mapDevice(d);
  if (p < 0) {
    selectGadgetItem(g.cboAudPhysicalDev[i], -1);
    guiClearGadgetItems(g.cboOutputRange[i]);
    showCardTip(d);
    // No device, no gain: the fader goes to the bottom with its box emptied.
    if (g.PR_OutputGain[i] > 0 && Sld_GetValue(g.PR_OutputGain[i]) != 0) Sld_SetValue(g.PR_OutputGain[i], 0, 1);
    setText(g.txtOutputGainDB[i], "");
    setOwnState(g.chkAudActive[i], 0);
    return;
  }
  tyDev& dev = gaDevForDevChgs[static_cast<size_t>(p)];
  const int nPhys = g.cboAudPhysicalDev[i];
  if (indexForComboBoxText(nPhys, dev.sPhysicalDev, -1, false) < 0 && !dev.sPhysicalDev.empty())
    jixAddGadgetItem(nPhys, dev.sPhysicalDev, -1);  // a card of another computer keeps its name
  selectGadgetItem(nPhys, dev.sPhysicalDev.empty() ? -1 : indexForComboBoxText(nPhys, dev.sPhysicalDev, -1, false));
  showCardTip(d);
  WEP_populateOutputRange(d);
  WEP_selectRangeToShow(g.cboOutputRange[i], dev.sOutputs, dev.nFirst1BasedOutputChan);
  WEP_cboOutputRange_Click(d);
  const int nGain = levelToSliderValue(dbStringToLevel(dev.sDevDBLevel), 1.0f);
  if (g.PR_OutputGain[i] > 0 && Sld_GetValue(g.PR_OutputGain[i]) != nGain) Sld_SetValue(g.PR_OutputGain[i], nGain, 1);
  setText(g.txtOutputGainDB[i], dev.sDevDBLevel);
  setOwnState(g.chkAudActive[i], dev.nDevState == 1 ? 1 : 0);
}

void WEP_updateProdDev(int nDevGrp, int nDevNo) {
  if (nDevGrp == 1 && nDevNo >= 0 && nDevNo < WEP_audioOutputRows()) WEP_updateAudRow(nDevNo);
  else if (nDevGrp == 2) WEP_updateVidAudRow(nDevNo);
  else if (nDevGrp == 6) WEP_updateLiveRow(nDevNo);
}

void WEP_displayAudDev(int nRow) {
  // The rows in view; the others are built and filled as the list scrolls
  // to them.
  WEP_showAudRows(WEP_audRowsInView(guiGetGadgetAttribute(gWEPDev.scaAudDevs, GUI_ATTR_SCROLL_Y)));
  gbDisplayingDevs = true;
  for (int d = 0; d < WEP_audioOutputRowsBuilt(); d++) {
    WEP_updateAudRow(d);
    WEP_fcAudLogicalDev(d);
  }
  checkDevMapForDevChgs(grProdForDevChgs.nDevMapPtr, grProdForDevChgs.nDevMapCPtr);
  WEP_displayDevMapForDevChgs();
  gbDisplayingDevs = false;
  WEP_setCurrentAudDevInfo(nRow);
}

void WEP_setCurrentAudDevInfo(int nRow) {
  // A tone still playing once its row is left could no longer be cancelled:
  // the buttons below show the new row idle.
  if (grTestTone.bPlaying && nRow != gnCurrAudDevNo) WEP_cancelTestTone();
  if (gbDisplayingDevs || gnCurrDevGrp != kGrpAudio) return;
  if (nRow >= gWEPDev.nAudRowsBuilt) WEP_showAudRows(nRow + 1);
  const auto& g = gWEPDev;
  if (nRow != gnCurrAudDevNo) {
    if (gnCurrAudDevNo >= 0) guiSetGadgetColor(g.lblAudDevNo[static_cast<size_t>(gnCurrAudDevNo)], GUI_COLOR_BACK, kRowGrey);
    if (nRow >= 0) guiSetGadgetColor(g.lblAudDevNo[static_cast<size_t>(nRow)], GUI_COLOR_BACK, kRowGreen);
  }
  gnCurrAudDevNo = nRow;
  // The detail tabs and the test buttons' tips name the row.
  std::string sName = nRow >= 0 ? trimBlanks(row(nRow).sLogicalDev) : "";
  if (sName.empty() && nRow >= 0) sName = guiGetGadgetText(g.lblAudDevNo[static_cast<size_t>(nRow)]);
  const char* kTabs[] = {"frDfltSettings", "frTestTone"};
  for (int t = 0; t < 2 && t < guiCountGadgetItems(g.pnlAudDevDetail); t++)
    guiSetGadgetItemText(g.pnlAudDevDetail, t, trimBlanks(sName + ": " + Lang("WEP", kTabs[t])));
  WEP_showAudDefaults();
  // A tone on this row goes on, and its Cancel stays in reach.
  if (!grTestTone.bPlaying) WEP_resetTestToneButtons();
  WEP_showTestToneLevel();
  const bool bTone = nRow >= 0 && named(nRow) && !row(nRow).bNodevice;
  jixGadgetToolTip(g.cmdTestToneShort, bTone ? LangWithParams("WEP", "cmdTestToneShortTT", sName) : "");
  jixGadgetToolTip(g.cmdTestToneContinuous, bTone ? LangWithParams("WEP", "cmdTestToneContTT", sName) : "");
  WEP_setTBSButtons(nRow);
}

// A row's number clicked: a free row's name is open for typing, a named
// row's field in edit is left (and checked) for the row chosen.
void WEP_lblAudDevNo_Click(int d) {
  if (d < 0 || d >= WEP_audioOutputRows()) return;
  WEP_setCurrentAudDevInfo(d);
  guiSetActiveGadget(named(d) ? gWEP.txtDummy : gWEPDev.txtAudLogicalDev[static_cast<size_t>(d)]);
}

int WEP_txtAudLogicalDev_Validate(int d) {
  if (d < 0 || d >= WEP_audioOutputRows()) return 1;
  const int nBox = gWEPDev.txtAudLogicalDev[static_cast<size_t>(d)];
  const std::string sNew = trimBlanks(guiGetGadgetText(nBox));
  const std::string sOld = row(d).sLogicalDev;
  if (sNew == sOld) return 1;
  if (!sNew.empty()) {
    for (int o = 0; o < WEP_audioOutputRows(); o++)
      if (o != d && row(o).sLogicalDev == sNew) {
        jixMessageRequester(Lang("Common", "ValErr"), LangWithParams("DevMap", "DevNameAlreadyUsed", sNew),
                            MB_OK | MB_ICONERROR);
        return 0;
      }
  } else if (const std::string sCue = cueUsing(WEP_nameCuesKnow(row(d).sOrigLogicalDev, sOld));
             !sCue.empty()) {
    // The cues know the device by its name at the last Apply, which a
    // rename since has not yet passed on to them.
    jixMessageRequester(Lang("Common", "ValErr"), LangWithParams("Errors", "CannotClearDev", sOld, sCue),
                        MB_OK | MB_ICONERROR);
    guiSetGadgetText(nBox, sOld);
    return 0;
  }
  tyAudioLogicalDev& a = row(d);
  a.sLogicalDev = sNew;
  if (sNew.empty()) {
    // An emptied row is a free row again: the next device imported or added
    // takes it rather than the row after it.
    a.nNumChans = 0;
    a.nDevType = -1;
  } else if (a.nNumChans < 1) {
    a.nNumChans = d > 0 && row(d - 1).nNumChans >= 1 ? row(d - 1).nNumChans : 1;
  }
  if (!sNew.empty()) {
    if (a.nDevType < 0) a.nDevType = 0;
    if (a.nDevId <= 0) a.nDevId = ++gnLastDevId;
    if (getDevMapDevPtrForDevChgsLogicalDev(kGrpAudio, sOld.empty() ? sNew : sOld, -1) < 0 && mapDevice(d) < 0)
      addDevToDevChgs(kGrpAudio, 0, a.nDevId, sNew, 0, 0, -1);
  }
  updateDevMapForDevChgsDev(kGrpAudio, 0, d, sOld);
  resetDevMapForDevChgsDevPtrs();
  setEditLogicalDevsDerivedFields();
  WEP_updateAudRow(d);
  WEP_fcAudLogicalDev(d);
  WEP_setCurrentAudDevInfo(d);
  WEP_setDevChgsBtns();
  WEP_setRetryActivateBtn();
  return 1;
}

void WEP_cboNumChans_Click(int d) {
  if (gbDisplayingDevs || d < 0 || d >= WEP_audioOutputRows()) return;
  const int n = guiGetGadgetState(gWEPDev.cboNumChans[static_cast<size_t>(d)]) + 1;
  tyAudioLogicalDev& a = row(d);
  if (n == a.nNumChans) return;
  if (n < 1 && named(d)) {
    jixMessageRequester(Lang("Common", "ValErr"),
                        LangWithParams("Errors", "MustBeEntered", WEP_caption(gWEPDev.lblNumChans)),
                        MB_OK | MB_ICONERROR);
    return;
  }
  a.nNumChans = n;
  setEditLogicalDevsDerivedFields();
  updateDevMapForDevChgsDev(kGrpAudio, 0, d, a.sLogicalDev);
  WEP_updateAudRow(d);
  WEP_setCurrentAudDevInfo(d);
  WEP_setDevChgsBtns();
  WEP_setRetryActivateBtn();
}

int WEP_validateAudTab() {
  int nFirst = -1, nAuto = 0;
  for (int d = 0; d < WEP_audioOutputRows(); d++) {
    if (!named(d)) continue;
    if (nFirst < 0) nFirst = d;
    if (row(d).bAutoInclude) nAuto++;
  }
  if (nFirst < 0) {
    jixMessageRequester("JIX 11", Lang("Errors", "AtLeast1AudReqd"), MB_OK | MB_ICONERROR);
    return 0;
  }
  if (nAuto > 0) return 1;
  const int nAnswer = jixMessageRequester(
      "JIX 11", LangWithParams("Errors", "NoAutoIncludeAud", row(nFirst).sLogicalDev), MB_YESNOCANCEL | MB_ICONQUESTION);
  if (nAnswer == IDCANCEL) return 0;
  if (nAnswer == IDYES) {
    row(nFirst).bAutoInclude = true;
    // The current row's box shows it at once: Save As applies without
    // showing the rows again.
    if (nFirst == gnCurrAudDevNo) {
      setOwnState(gWEPDev.chkAutoInclude, 1);
      WEP_fcAutoInclude();
    }
  }
  return 1;
}

// ---- The row's binding to this computer: card, outputs and gain.

void WEP_cboAudPhysicalDev_Click(int d) {
  if (gbDisplayingDevs || d < 0 || d >= WEP_audioOutputRows()) return;
  const int p = mapDevice(d);
  if (p < 0) return;
  tyDev& dev = gaDevForDevChgs[static_cast<size_t>(p)];
  const int g = gWEPDev.cboAudPhysicalDev[static_cast<size_t>(d)];
  const std::string sNew = trimBlanks(guiGetGadgetText(g));
  // A list refilled or reselected posts its change later: no choice.
  if (sNew == dev.sPhysicalDev) return;
  dev.sPhysicalDev = sNew;
  forgetStandIn(dev);
  // Ignoring for this run was the answer for the card missing at the load:
  // the card chosen now is opened, checked and played on.
  dev.bIgnoreDevThisRun = false;
  const int m = grProdForDevChgs.nDevMapPtr;
  const int nDriver =
      m >= 0 && m < static_cast<int>(gaDevMapForDevChgs.size()) ? gaDevMapForDevChgs[static_cast<size_t>(m)].nAudioDriver : 0;
  dev.nPhysDevPtr = sNew.empty() ? -1 : getPhysicalDevPtr(0, sNew, nDriver);
  tyAudioLogicalDev& a = row(d);
  if (dev.nPhysDevPtr >= 0 && dev.nPhysDevPtr < gnPhysicalDevCount) {
    const tyPhysicalDev& phys = gaPhysicalDevs[static_cast<size_t>(dev.nPhysDevPtr)];
    a.nPhysDevPtr = dev.nPhysDevPtr;
    a.nPhysOutputs = phys.nOutputs;
    a.nBassDevice = phys.nBassDevice;
    a.nBassASIODevice = phys.nBassASIODevice;
  } else {
    a.nPhysDevPtr = -1;
    a.nPhysOutputs = 0;
    a.bNodevice = false;
    a.nBassDevice = -1;
    a.nBassASIODevice = -1;
  }
  setEditLogicalDevsDerivedFields();
  checkDevMapForDevChgs(grProdForDevChgs.nDevMapPtr, grProdForDevChgs.nDevMapCPtr);
  WEP_updateAudRow(d);
  WEP_setCurrentAudDevInfo(d);
  WEP_setDevChgsBtns();
  WEP_setRetryActivateBtn();
}

// The stand-in the row shows chosen again: the output stays on it for good,
// as when it is chosen after another entry.
void WEP_cboAudPhysicalDev_Repick(int d) {
  if (gbDisplayingDevs || d < 0 || d >= WEP_audioOutputRows()) return;
  const int p = mapDevice(d);
  if (p < 0) return;
  tyDev& dev = gaDevForDevChgs[static_cast<size_t>(p)];
  const std::string sShown = trimBlanks(guiGetGadgetText(gWEPDev.cboAudPhysicalDev[static_cast<size_t>(d)]));
  if (dev.sStoodInFor.empty() || sShown != dev.sPhysicalDev) return;
  forgetStandIn(dev);
  WEP_setDevChgsBtns();
}

// Also run as a row is filled, so that the device takes the range shown.
void WEP_cboOutputRange_Click(int d) {
  if (d < 0 || d >= WEP_audioOutputRows()) return;
  const int p = mapDevice(d);
  if (p < 0) return;
  tyDev& dev = gaDevForDevChgs[static_cast<size_t>(p)];
  const std::string sOutputs = trimBlanks(guiGetGadgetText(gWEPDev.cboOutputRange[static_cast<size_t>(d)]));
  if (sOutputs == dev.sOutputs) return;  // a reselection, no choice
  dev.sOutputs = sOutputs;
  dev.nFirst1BasedOutputChan = getFirst1BasedChanFromRange(dev.sOutputs);
  if (!gbDisplayingDevs && !gbDisplayingDevMap) {
    checkDevMapForDevChgs(grProdForDevChgs.nDevMapPtr, grProdForDevChgs.nDevMapCPtr);
    setOwnState(gWEPDev.chkAudActive[static_cast<size_t>(d)], dev.nDevState == 1 ? 1 : 0);
    WEP_setCurrentAudDevInfo(d);
  }
  if (!gbDisplayingDevs) {
    WEP_setDevChgsBtns();
    WEP_setRetryActivateBtn();
  }
}

// The gain is heard at once on the running output while it is adjusted.
// The gain held is the one its text reads back: the file keeps the text, so
// the production opened again plays the gain heard now.
void WEP_fcSldOutputGain(int d) {
  const int p = mapDevice(d);
  if (p < 0) return;
  tyDev& dev = gaDevForDevChgs[static_cast<size_t>(p)];
  const int nValue = Sld_GetValue(gWEPDev.PR_OutputGain[static_cast<size_t>(d)]);
  dev.fDevOutputGain = levelAsShown(sliderValueToLevel(nValue, 1.0f));
  dev.sDevDBLevel = levelToDBString(dev.fDevOutputGain);
  setText(gWEPDev.txtOutputGainDB[static_cast<size_t>(d)], dev.sDevDBLevel);
  setOutputGain(d, true, false);
  if (!gbDisplayingDevs) WEP_setDevChgsBtns();
}

int WEP_txtOutputGainDB_Validate(int d) {
  const int p = mapDevice(d);
  if (p < 0) return 1;
  const int nBox = gWEPDev.txtOutputGainDB[static_cast<size_t>(d)];
  const std::string sText = guiGetGadgetText(nBox);
  if (!validateDbField(sText, WEP_caption(gWEPDev.lblGainDB))) return 0;
  // An emptied box plays at full level: it shows and keeps that level's text.
  if (const std::string sKept = keptRowDbText(sText); sKept != sText) guiSetGadgetText(nBox, sKept);
  tyDev& dev = gaDevForDevChgs[static_cast<size_t>(p)];
  dev.sDevDBLevel = trimBlanks(guiGetGadgetText(nBox));
  dev.fDevOutputGain = dbStringToLevel(dev.sDevDBLevel);
  const int nSlider = gWEPDev.PR_OutputGain[static_cast<size_t>(d)];
  const int nValue = levelToSliderValue(dev.fDevOutputGain, 1.0f);
  if (nSlider > 0 && Sld_GetValue(nSlider) != nValue) Sld_SetValue(nSlider, nValue, 1);
  setOutputGain(d, true, false);
  if (!gbDisplayingDevs) WEP_setDevChgsBtns();
  return 1;
}

// ---- What the current row brings into a new cue: auto-include, trim,
// level and pan.

namespace {

tyAudioLogicalDev* currentRow() {
  return gnCurrAudDevNo >= 0 && gnCurrAudDevNo < WEP_audioOutputRows() ? &row(gnCurrAudDevNo) : nullptr;
}

wepdefaults::tyGadgets defaultGadgets() {
  const auto& g = gWEPDev;
  return {g.cboDfltDevTrim, g.PR_DfltDevLevel, g.txtProdDBLevel, g.PR_DfltDevPan, g.txtDfltDevPan, g.btnDfltDevCenter};
}

}  // namespace

void WEP_fcAutoInclude() {
  const auto& g = gWEPDev;
  const tyAudioLogicalDev* a = currentRow();
  const int bNamed = a && !trimBlanks(a->sLogicalDev).empty() ? 1 : 0;
  const int bPan = bNamed && a->nNumChans == 2 ? 1 : 0;
  for (int n : {g.cboDfltDevTrim, g.txtProdDBLevel}) setEnabled(n, bNamed);
  setEnabled(g.txtDfltDevPan, bPan);
  if (g.PR_DfltDevLevel > 0) Sld_SetEnabled(g.PR_DfltDevLevel, bNamed);
  if (g.PR_DfltDevPan > 0) Sld_SetEnabled(g.PR_DfltDevPan, bPan);
  setEnabled(g.btnDfltDevCenter, bPan && a->fDfltPan != 0.0f ? 1 : 0);
}

void WEP_showAudDefaults() {
  const auto& g = gWEPDev;
  tyAudioLogicalDev* a = currentRow();
  if (!a) {
    setOwnState(g.chkAutoInclude, 0);
    selectGadgetItem(g.cboDfltDevTrim, -1);
    WEP_fcAutoInclude();
    return;
  }
  WEP_fcAutoInclude();
  wepdefaults::show(defaultGadgets(), g.chkAutoInclude, *a);
}

void WEP_showDefaultLevels() {
  if (const tyAudioLogicalDev* a = currentRow()) wepdefaults::showLevel(defaultGadgets(), *a);
  WEP_showVidAudDefaultLevel();
}

void WEP_chkAutoInclude_Click() {
  tyAudioLogicalDev* a = currentRow();
  if (!a) return;
  a->bAutoInclude = getOwnState(gWEPDev.chkAutoInclude) != 0;
  WEP_fcAutoInclude();
  WEP_setDevChgsBtns();
}

void WEP_cboDfltDevTrim_Click() {
  tyAudioLogicalDev* a = currentRow();
  if (!a) return;
  wepdefaults::trimChosen(defaultGadgets(), *a);
  WEP_setDevChgsBtns();
}

void WEP_fcSldDfltDevLevel() {
  tyAudioLogicalDev* a = currentRow();
  if (!a) return;
  wepdefaults::levelSlid(defaultGadgets(), *a);
  WEP_setDevChgsBtns();
}

int WEP_txtDfltDevDBLevel_Validate() {
  tyAudioLogicalDev* a = currentRow();
  if (!a) return 1;
  if (!wepdefaults::levelTyped(defaultGadgets(), *a, WEP_caption(gWEPDev.lblDfltDevLevel))) return 0;
  WEP_setDevChgsBtns();
  return 1;
}

void WEP_fcSldDfltDevPan() {
  tyAudioLogicalDev* a = currentRow();
  if (!a) return;
  wepdefaults::panSlid(defaultGadgets(), *a);
  WEP_setDevChgsBtns();
}

int WEP_txtDfltDevPan_Validate() {
  tyAudioLogicalDev* a = currentRow();
  if (!a) return 1;
  if (!wepdefaults::panTyped(defaultGadgets(), *a, WEP_caption(gWEPDev.lblDfltDevPan))) return 0;
  WEP_setDevChgsBtns();
  return 1;
}

void WEP_btnDfltDevCenter_Click() {
  tyAudioLogicalDev* a = currentRow();
  if (!a || gWEPDev.PR_DfltDevPan <= 0) return;
  Sld_SetValue(gWEPDev.PR_DfltDevPan, 500, 1);
  WEP_fcSldDfltDevPan();
}
