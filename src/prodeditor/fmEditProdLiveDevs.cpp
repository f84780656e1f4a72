// The live input rows and input groups of the Devices tab: naming a live
// input and its channels, binding it to inputs of this computer with a
// gain, its default level for new cues; and the groups of live inputs that
// a live-input cue can take whole. All on the working copies.
#include <algorithm>
#include <string>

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
#include "startup/Defaults.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "windows/DevPanes.h"
#include "windows/EditorBuilders.h"

// Edits two linked sets of data in the working copies: the live input rows with their groups, and
// the mapping devices that tie a row to a physical input. A row reaches its mapping device by name
// alone, so a rename has to reach both sides before the row is redrawn. The change handlers
// compare the gadget with the stored value and leave when they agree, then store, derive, redraw
// and refresh the buttons. gbDisplayingDevs is raised while a page is filled, which holds back the
// map checks, the button updates and the choice of the current row or group. The flag here is true
// while the selected row is named and not marked bNodevice.
bool gbLiveTestAvailable = false;

namespace {

constexpr int kGrpLive = 6, kGrpInGrp = 8, kTypeLiveIn = 13;
// The middle byte is green: 202, 255, 202 packs to 0xCAFFCA, the light green of the selected row,
// and three times 232 gives the neutral grey.
constexpr int kRowGrey = 232 | (232 << 8) | (232 << 16);
constexpr int kRowGreen = 202 | (255 << 8) | (202 << 16);

using wepdefaults::setSliderIfDiffers;
using wepdefaults::setTextIfDiffers;

// The index is not checked here, so callers must have it in range. The reference goes straight
// into the working copy: what is written through it is the edit.
tyLiveInputLogicalDev& row(int d) { return grProdForDevChgs.aLiveInputLogicalDevs[static_cast<size_t>(d)]; }
tyInGrp& group(int n) { return grProdForDevChgs.aInGrps[static_cast<size_t>(n)]; }
// A name made only of blanks counts as no name.
bool named(int d) { return !trimBlanks(row(d).sLogicalDev).empty(); }
bool inRange(int d) { return d >= 0 && d < WEP_liveInputRows(); }
bool groupInRange(int n) { return n >= 0 && n < JIX_MAX_IN_GRP; }

// Finds the device of the edited map by the row's present name. Null for an unnamed row and for a
// name the map does not hold, so callers test it before use. Between storing a new name in the row
// and bringing the map into line, this lookup can miss a device that exists under the old name.
tyDev* mapDevice(int d) {
  if (!named(d)) return nullptr;
  const int p = getDevMapDevPtrForDevChgsLogicalDev(kGrpLive, row(d).sLogicalDev, -1);
  return p >= 0 && p < static_cast<int>(gaDevForDevChgs.size()) ? &gaDevForDevChgs[static_cast<size_t>(p)] : nullptr;
}

// Null when nDevMapPtr points to no map; the callers then show empty texts or use audio driver 0.
const tyDevMap* editedMap() {
  const int m = grProdForDevChgs.nDevMapPtr;
  return m >= 0 && m < static_cast<int>(gaDevMapForDevChgs.size()) ? &gaDevMapForDevChgs[static_cast<size_t>(m)] : nullptr;
}

void refuse(const std::string& sText) { jixMessageRequester(Lang("Common", "ValErr"), sText, MB_OK | MB_ICONERROR); }

// Who keeps a live input from being cleared: a group, else a cue; the box
// text, empty when nothing does. The groups (edited here) hold its name,
// the cues the name it had at the last Apply (sCuesName).
std::string clearRefusal(const std::string& sName, const std::string& sCuesName) {
  // Groups are searched before cues, so an input used by both is refused in the group's name. An
  // unnamed group is passed over and does not block the clearing, even if it still holds members.
  for (const tyInGrp& g : grProdForDevChgs.aInGrps) {
    if (trimBlanks(g.sInGrpName).empty()) continue;
    for (const tyInGrpDev& m : g.aInGrpDev)
      if (m.nDevType == kTypeLiveIn && m.sLogicalDev == sName)
        return LangWithParams("Errors", "CannotClearDev2", sName, g.sInGrpName);
  }
  // The cues are searched by sCuesName but the message shows sName. Example: "Mic 1" renamed to
  // "Mic A" since the last Apply is looked for as "Mic A" in the groups and as "Mic 1" in the
  // cues, and the operator reads "Mic A", the name on screen.
  for (int k = 1; k <= gnLastAud; k++) {
    const tyAud& a = aAud[k];
    if (!a.bExists || !a.bAudTypeI) continue;
    for (const std::string& s : a.sInputLogicalDev)
      if (s == sCuesName) return LangWithParams("Errors", "CannotClearDev", sName, a.nCueIndex > 0 ? aCue[a.nCueIndex].sCue : "");
  }
  return "";
}

// The row's mapping side from its device: physical device, inputs, gain
// and active mark.
void updateRow(int d) {
  const auto& g = gWEPDev;
  const size_t i = static_cast<size_t>(d);
  setTextIfDiffers(g.txtLiveLogicalDev[i], row(d).sLogicalDev);
  // The list holds 1 channel as item 0 and 2 channels as item 1, so the item is the count less
  // one; a count of 0 gives -1, nothing selected.
  const int nChans = guiIsGadget(g.cboNumInputChans[i]) ? row(d).nNumInputChans - 1 : -1;
  if (guiIsGadget(g.cboNumInputChans[i]) && guiGetGadgetState(g.cboNumInputChans[i]) != nChans)
    guiSetGadgetState(g.cboNumInputChans[i], nChans);
  tyDev* dev = mapDevice(d);
  const int nList = g.cboLivePhysicalDev[i];
  const std::string sPhys = dev ? dev->sPhysicalDev : "";
  const int n = sPhys.empty() ? -1 : indexForComboBoxText(nList, sPhys, -1, false);
  if (guiIsGadget(nList) && guiGetGadgetState(nList) != n) guiSetGadgetState(nList, n);
  jixGadgetToolTip(nList, n >= 0 ? sPhys : "");
  // The range list is refilled before the selection below, which can only pick from the items now
  // in it.
  WEP_populateInputRange(d);
  if (dev && guiIsGadget(g.cboInputRange[i])) {
    WEP_selectRangeToShow(g.cboInputRange[i], dev->sInputs, dev->nFirst1BasedInputChan);
    // The handler is called directly so that the range now shown is also the one stored in the
    // device. It leaves at once when the two agree, and it does not call updateRow, so the two
    // cannot go round in a loop.
    WEP_cboInputRange_Click(d);
  } else if (guiIsGadget(g.cboInputRange[i])) {
    guiSetGadgetState(g.cboInputRange[i], -1);
  }
  const std::string sGain = dev ? dev->sInputDBLevel : "";
  // With no device the slider goes to 0 and the text is empty, rather than keeping the values of
  // the device shown before.
  setSliderIfDiffers(g.PR_InputGain[i], dev ? levelToSliderValue(dbStringToLevel(sGain), 1.0f) : 0);
  setTextIfDiffers(g.txtInputGainDB[i], sGain);
  if (g.chkLiveActive[i] > 0) setOwnState(g.chkLiveActive[i], dev && dev->nDevState == 1 ? 1 : 0);
}

void captionTabs(int nPanel, const std::string& sName, std::initializer_list<const char*> aKeys) {
  int t = 0;
  for (const char* sKey : aKeys) {
    // Stops at the last tab the panel has, so a longer list of keys does no harm. The keys must be
    // in the order of the tabs.
    if (t >= guiCountGadgetItems(nPanel)) break;
    guiSetGadgetItemText(nPanel, t++, trimBlanks(sName + ": " + Lang("WEP", sKey)));
  }
}

// Recolours just the two labels concerned. Callers must pass the old number before they overwrite
// it, else the old row stays green; -1 stands for no row on either side.
void highlight(int nOld, int nNew, const int* aLabels, int nCount) {
  if (nOld == nNew) return;
  if (nOld >= 0 && nOld < nCount) guiSetGadgetColor(aLabels[nOld], GUI_COLOR_BACK, kRowGrey);
  if (nNew >= 0 && nNew < nCount) guiSetGadgetColor(aLabels[nNew], GUI_COLOR_BACK, kRowGreen);
}

}  // namespace

void WEP_updateLiveRow(int d) {
  if (inRange(d) && WEP_devPageBuilt(JIX_DEVTAB_LIVE_INPUT)) updateRow(d);
}

// The number of rows depends on gbUseSMS, so loops and range tests ask here instead of using the
// array's size.
int WEP_liveInputRows() { return gbUseSMS ? JIX_MAX_LIVE_INPUT_LOGICAL_DEV : 32; }

void WEP_fillNumInputChansLists() {
  if (!WEP_devPageBuilt(JIX_DEVTAB_LIVE_INPUT)) return;
  // Clearing a list also drops its selection; updateRow sets it again. The order of the items
  // matters, as the count is worked out from the item's position.
  for (int g : gWEPDev.cboNumInputChans) {
    guiClearGadgetItems(g);
    for (int n = 1; n <= 2; n++) jixAddGadgetItem(g, decodeNumChansShown(n), -1);
  }
}

// ---- Live input rows.

void WEP_fcLivePhysicalDev(int d) {
  const auto& g = gWEPDev;
  const size_t i = static_cast<size_t>(d);
  // This only switches the gain controls on. Switching them off is left to WEP_fcLiveLogicalDev,
  // for a row without a name.
  if (mapDevice(d)) {
    if (g.PR_InputGain[i] > 0) Sld_SetEnabled(g.PR_InputGain[i], 1);
    setEnabled(g.txtInputGainDB[i], 1);
  }
  const int nList = g.cboLivePhysicalDev[i];
  jixGadgetToolTip(nList, guiGetGadgetState(nList) >= 0 ? guiGetGadgetText(nList) : "");
}

void WEP_fcLiveLogicalDev(int d) {
  const auto& g = gWEPDev;
  const size_t i = static_cast<size_t>(d);
  const int bNamed = named(d) ? 1 : 0;
  setEnabled(g.cboLivePhysicalDev[i], bNamed);
  setEnabled(g.cboInputRange[i], bNamed);
  if (bNamed) {
    WEP_fcLivePhysicalDev(d);
    return;
  }
  if (g.PR_InputGain[i] > 0) Sld_SetEnabled(g.PR_InputGain[i], 0);
  setEnabled(g.txtInputGainDB[i], 0);
}

// A page not built yet is filled when it is built.
void WEP_displayLiveDev(int nRow) {
  if (!WEP_devPageBuilt(JIX_DEVTAB_LIVE_INPUT)) return;
  // While this is set, the range handler called by updateRow still stores its value but skips the
  // map check and the buttons for each row.
  gbDisplayingDevs = true;
  const tyDevMap* m = editedMap();
  setTextIfDiffers(gWEPDev.txtLiveDevMap, m ? m->sDevMapName : "");
  setTextIfDiffers(gWEPDev.txtLiveAudioDriver, m && m->nAudioDriver > 0 ? decodeAudioDriverL(m->nAudioDriver) : "");
  for (int d = 0; d < WEP_liveInputRows(); d++) {
    updateRow(d);
    WEP_fcLiveLogicalDev(d);
  }
  WEP_populateOutputDevForLiveTest();
  // Must be lowered before the next call, which returns without selecting a row while it is set.
  gbDisplayingDevs = false;
  WEP_setCurrentLiveDevInfo(nRow);
}

void WEP_setCurrentLiveDevInfo(int nRow) {
  // Comes before the guard below, so a test is stopped by a move to another row even while the
  // page is being filled or another tab is current.
  if (gbLiveTestRunning && nRow != gnCurrLiveDevNo) stopLiveTest();
  if (gbDisplayingDevs || gnCurrDevGrp != kGrpLive) return;
  const auto& g = gWEPDev;
  if (!inRange(nRow)) nRow = -1;
  highlight(gnCurrLiveDevNo, nRow, g.lblLiveDevNo.data(), WEP_liveInputRows());
  gnCurrLiveDevNo = nRow;
  std::string sName = nRow >= 0 ? trimBlanks(row(nRow).sLogicalDev) : "";
  // An unnamed row is captioned with the text of its number label.
  if (sName.empty() && nRow >= 0) sName = guiGetGadgetText(g.lblLiveDevNo[static_cast<size_t>(nRow)]);
  captionTabs(g.pnlLiveDevDetail, sName, {"frDfltSettings", "frLiveTest"});
  // With no row selected the panel shows the defaults of grProdDef. They are for display only: the
  // handlers of the default level return when no row is current, so nothing is written to them.
  const tyLiveInputLogicalDev& a = nRow >= 0 ? row(nRow) : grProdDef.aLiveInputLogicalDevs[0];
  setSliderIfDiffers(g.PR_DfltInputDevLevel, levelToSliderValue(a.fDfltInputDevLevel, 1.0f));
  setTextIfDiffers(g.txtDfltInputDevDBLevel, a.sDfltInputDevDBLevel);
  gbLiveTestAvailable = nRow >= 0 && named(nRow) && !a.bNodevice;
  // A test running on this row keeps its Cancel in reach.
  if (gbLiveTestRunning) WEP_setLiveTestButtons();
  else WEP_resetLiveTestButtons();
  WEP_setTBSButtons(nRow);
}

void WEP_lblLiveDevNo_Click(int d) {
  if (!inRange(d)) return;
  WEP_setCurrentLiveDevInfo(d);
  // A named row only becomes current; an unnamed one gets the cursor in its name box, ready for
  // typing.
  guiSetActiveGadget(named(d) ? gWEP.txtDummy : gWEPDev.txtLiveLogicalDev[static_cast<size_t>(d)]);
}

// Returns 1 to accept the field and 0 to refuse it. A name already in use stays in the box to be
// corrected, while a refused clearing puts the old name back. Nothing is stored before these
// checks have passed.
int WEP_txtLiveLogicalDev_Validate(int d) {
  if (!inRange(d)) return 1;
  const int nBox = gWEPDev.txtLiveLogicalDev[static_cast<size_t>(d)];
  const std::string sNew = trimBlanks(guiGetGadgetText(nBox));
  // A copy, not a reference: the row's name is overwritten below, and the map and the groups are
  // still searched by the old one.
  const std::string sOld = row(d).sLogicalDev;
  if (sNew == sOld) return 1;
  if (!sNew.empty()) {
    for (int o = 0; o < WEP_liveInputRows(); o++)
      if (o != d && row(o).sLogicalDev == sNew) {
        refuse(LangWithParams("DevMap", "DevNameAlreadyUsed", sNew));
        return 0;
      }
  } else if (const std::string sWhy = clearRefusal(sOld, WEP_nameCuesKnow(row(d).sOrigLogicalDev, sOld));
             !sWhy.empty()) {
    refuse(sWhy);
    guiSetGadgetText(nBox, sOld);
    return 0;
  }
  tyLiveInputLogicalDev& a = row(d);
  a.sLogicalDev = sNew;
  // A cleared row has 0 channels. A newly named row takes the count of the row above, or 1 if
  // there is none: below a row of 2 channels it starts with 2, and row 0 starts with 1.
  if (sNew.empty()) a.nNumInputChans = 0;
  else if (a.nNumInputChans < 1) a.nNumInputChans = d > 0 && row(d - 1).nNumInputChans >= 1 ? row(d - 1).nNumInputChans : 1;
  // The id is given once and kept through later renames.
  if (a.nDevId <= 0) a.nDevId = ++gnLastDevId;
  bool bGroupsFollow = false;
  if (sNew.empty()) {
    a.nDevType = -1;
  } else {
    a.nDevType = kTypeLiveIn;
    // Looks under the old name first, because the map has not been told of the rename yet.
    // Renaming "Mic 1" to "Mic A" finds the device as "Mic 1" and adds none; a first naming that
    // finds nothing adds one.
    if (getDevMapDevPtrForDevChgsLogicalDev(kGrpLive, sOld.empty() ? sNew : sOld, -1) < 0 && !mapDevice(d))
      addDevToDevChgs(kGrpLive, kTypeLiveIn, a.nDevId, sNew, 0, 0, -1);
    // Every group's members follow, a group whose name is cleared too: it
    // keeps its members for when it is named again, and they must still
    // name inputs then.
    for (tyInGrp& g : grProdForDevChgs.aInGrps) {
      // A row named for the first time has no members to follow it.
      if (sOld.empty()) continue;
      for (tyInGrpDev& m : g.aInGrpDev)
        if (m.nDevType == kTypeLiveIn && m.sLogicalDev == sOld) {
          m.sLogicalDev = sNew;
          bGroupsFollow = true;
        }
    }
  }
  // Takes the old name because the row already holds the new one. It must come before updateRow,
  // which finds the device by the new name.
  updateDevMapForDevChgsDev(kGrpLive, kTypeLiveIn, d, sOld);
  resetDevMapForDevChgsDevPtrs();
  setEditLogicalDevsDerivedFields();
  updateRow(d);
  WEP_fcLiveLogicalDev(d);
  WEP_setCurrentLiveDevInfo(d);
  if (bGroupsFollow) WEP_displayInGrp(0);
  WEP_setDevChgsBtns();
  WEP_setRetryActivateBtn();
  if (const tyDevMap* m = editedMap()) listDevMap(*m, gaDevForDevChgs, "WEP_txtLiveLogicalDev_Validate");
  return 1;
}

void WEP_cboNumInputChans_Click(int d) {
  if (gbDisplayingDevs || !inRange(d)) return;
  // No selection is -1 and gives 0, which is refused below for a named row.
  const int n = guiGetGadgetState(gWEPDev.cboNumInputChans[static_cast<size_t>(d)]) + 1;
  tyLiveInputLogicalDev& a = row(d);
  if (n == a.nNumInputChans) return;  // a reselection, no choice
  if (n < 1 && named(d)) {
    refuse(LangWithParams("Errors", "MustBeEntered", WEP_caption(gWEPDev.lblNumInputChans)));
    WEP_setCurrentLiveDevInfo(d);
    return;
  }
  a.nNumInputChans = n;
  setEditLogicalDevsDerivedFields();
  updateDevMapForDevChgsDev(kGrpLive, kTypeLiveIn, d, a.sLogicalDev);
  updateRow(d);
  WEP_setCurrentLiveDevInfo(d);
  WEP_setDevChgsBtns();
  WEP_setRetryActivateBtn();
}

void WEP_cboLivePhysicalDev_Click(int d) {
  if (!inRange(d)) return;
  tyDev* dev = mapDevice(d);
  if (!dev) return;
  const std::string sNew = trimBlanks(guiGetGadgetText(gWEPDev.cboLivePhysicalDev[static_cast<size_t>(d)]));
  // A list refilled or reselected posts its change later: no choice.
  if (sNew == dev->sPhysicalDev) return;
  dev->sPhysicalDev = sNew;
  dev->bIgnoreDevThisRun = false;  // the device missing at the load is replaced
  const tyDevMap* m = editedMap();
  // A blank choice gives -1, which then leads to 0 physical inputs in the row below.
  dev->nPhysDevPtr = sNew.empty() ? -1 : getPhysicalDevPtr(kTypeLiveIn, sNew, m ? m->nAudioDriver : 0);
  WEP_fcLivePhysicalDev(d);
  tyLiveInputLogicalDev& a = row(d);
  a.nPhysDevPtr = dev->nPhysDevPtr;
  const bool bPhys = dev->nPhysDevPtr >= 0 && dev->nPhysDevPtr < gnPhysicalDevCount;
  a.nPhysInputs = bPhys ? gaPhysicalDevs[static_cast<size_t>(dev->nPhysDevPtr)].nInputs : 0;
  a.bNodevice = false;
  setEditLogicalDevsDerivedFields();
  if (!gbDisplayingDevs && !gbDisplayingDevMap) {
    checkDevMapForDevChgs(grProdForDevChgs.nDevMapPtr, grProdForDevChgs.nDevMapCPtr);
    WEP_setCurrentLiveDevInfo(d);
  }
  // Fills the range list again and stores the range it then shows, since the old one belonged to
  // the replaced device.
  if (!gbDisplayingDevMap) updateRow(d);
  if (!gbDisplayingDevs) {
    WEP_setDevChgsBtns();
    WEP_setRetryActivateBtn();
  }
}

void WEP_cboInputRange_Click(int d) {
  if (!inRange(d)) return;
  tyDev* dev = mapDevice(d);
  if (!dev) return;
  const std::string sInputs = trimBlanks(guiGetGadgetText(gWEPDev.cboInputRange[static_cast<size_t>(d)]));
  if (sInputs == dev->sInputs) return;  // a reselection, no choice
  dev->sInputs = sInputs;
  // Derived from the range text, so the two must change together.
  dev->nFirst1BasedInputChan = getFirst1BasedChanFromRange(dev->sInputs);
  if (!gbDisplayingDevs && !gbDisplayingDevMap) {
    checkDevMapForDevChgs(grProdForDevChgs.nDevMapPtr, grProdForDevChgs.nDevMapCPtr);
    // Only the active mark is refreshed after the check: updateRow would call this handler again.
    setOwnState(gWEPDev.chkLiveActive[static_cast<size_t>(d)], dev->nDevState == 1 ? 1 : 0);
    WEP_setCurrentLiveDevInfo(d);
  }
  if (!gbDisplayingDevs) {
    WEP_setDevChgsBtns();
    WEP_setRetryActivateBtn();
  }
}

// The gain goes to the running input at once while it is adjusted. A gain
// above 0 dB reads with its plus, as the faders window shows it.
void WEP_fcSldInputGain(int d) {
  if (!inRange(d)) return;
  tyDev* dev = mapDevice(d);
  if (!dev) return;
  // The gain held is the one its box shows, as the device map's text gives
  // it at the next opening.
  dev->fInputGain = levelAsShown(sliderValueToLevel(Sld_GetValue(gWEPDev.PR_InputGain[static_cast<size_t>(d)]), 1.0f));
  dev->sInputDBLevel = levelToDBString(dev->fInputGain, false, true);
  setTextIfDiffers(gWEPDev.txtInputGainDB[static_cast<size_t>(d)], dev->sInputDBLevel);
  setInputGain(d, true);
  if (!gbDisplayingDevs) WEP_setDevChgsBtns();
}

int WEP_txtInputGainDB_Validate(int d) {
  if (!inRange(d)) return 1;
  tyDev* dev = mapDevice(d);
  if (!dev) return 1;
  const int nBox = gWEPDev.txtInputGainDB[static_cast<size_t>(d)];
  const std::string sText = guiGetGadgetText(nBox);
  if (!validateDbField(sText, WEP_caption(gWEPDev.lblInputGainDB))) return 0;
  // An emptied box plays at full level: it shows and keeps that level's text
  // (the text is what the audio server is sent).
  if (const std::string sKept = keptRowDbText(sText); sKept != sText) guiSetGadgetText(nBox, sKept);
  // Reads the box again, as the line above may have replaced its text. Here the text leads and the
  // level follows from it; with the slider it is the other way round.
  dev->sInputDBLevel = trimBlanks(guiGetGadgetText(nBox));
  dev->fInputGain = dbStringToLevel(dev->sInputDBLevel);
  setSliderIfDiffers(gWEPDev.PR_InputGain[static_cast<size_t>(d)], levelToSliderValue(dev->fInputGain, 1.0f));
  setInputGain(d, true);
  if (!gbDisplayingDevs) WEP_setDevChgsBtns();
  return 1;
}

void WEP_fcSldDfltInputDevLevel() {
  // With no current row the slider shows general defaults, and moving it stores nothing.
  if (!inRange(gnCurrLiveDevNo)) return;
  tyLiveInputLogicalDev& a = row(gnCurrLiveDevNo);
  a.fDfltInputDevLevel = levelAsShown(sliderValueToLevel(Sld_GetValue(gWEPDev.PR_DfltInputDevLevel), 1.0f));
  a.sDfltInputDevDBLevel = levelToDBString(a.fDfltInputDevLevel, false, true);
  setTextIfDiffers(gWEPDev.txtDfltInputDevDBLevel, a.sDfltInputDevDBLevel);
  WEP_setDevChgsBtns();
}

int WEP_txtDfltInputDevDBLevel_Validate() {
  if (!inRange(gnCurrLiveDevNo)) return 1;
  tyLiveInputLogicalDev& a = row(gnCurrLiveDevNo);
  const int nBox = gWEPDev.txtDfltInputDevDBLevel;
  const std::string sText = guiGetGadgetText(nBox);
  if (!validateDbField(sText, WEP_caption(gWEPDev.lblDfltInputDevDB))) return 0;
  if (const std::string sKept = keptRowDbText(sText); sKept != sText) guiSetGadgetText(nBox, sKept);
  a.sDfltInputDevDBLevel = trimBlanks(guiGetGadgetText(nBox));
  a.fDfltInputDevLevel = dbStringToLevel(a.sDfltInputDevDBLevel);
  setSliderIfDiffers(gWEPDev.PR_DfltInputDevLevel, levelToSliderValue(a.fDfltInputDevLevel, 1.0f));
  WEP_setDevChgsBtns();
  return 1;
}

// ---- Input groups.

std::string WEP_buildInGrpInfo(int n) {
  // Besides building the text this sets nLastMemberNo, so it is also called where no text is
  // shown. Members "Mic 1" at 0, none at 1 and "Mic 2" at 2 give "Mic 1 + Mic 2" and a last member
  // of 2. An unnamed group gives an empty text and -1 but keeps its members.
  tyInGrp& g = group(n);
  g.nLastMemberNo = -1;
  if (trimBlanks(g.sInGrpName).empty()) return "";
  std::string s;
  for (int k = 0; k < WEP_liveInputRows(); k++) {
    const std::string sName = trimBlanks(g.aInGrpDev[static_cast<size_t>(k)].sLogicalDev);
    if (sName.empty()) continue;
    s += (s.empty() ? "" : " + ") + sName;
    g.nLastMemberNo = k;
  }
  return s;
}

void WEP_populateInGrpDevs() {
  for (int k = 0; k < WEP_liveInputRows(); k++) {
    const int nList = gWEPDev.cboInGrpLogicalDev[static_cast<size_t>(k)];
    if (!guiIsGadget(nList)) continue;
    guiClearGadgetItems(nList);
    // The blank item carries -1 and the others their row number, which is how the handler tells
    // clearing from choosing. Unnamed rows are left out, so an item's position is not its row.
    jixAddGadgetItem(nList, "", -1);
    for (int d = 0; d < WEP_liveInputRows(); d++)
      if (named(d)) jixAddGadgetItem(nList, row(d).sLogicalDev, d);
  }
}

void WEP_displayInGrp(int nGroup) {
  if (!WEP_devPageBuilt(JIX_DEVTAB_IN_GRP)) {
    for (int n = 0; n < JIX_MAX_IN_GRP; n++) WEP_buildInGrpInfo(n);  // each group's last member
    return;
  }
  gbDisplayingDevs = true;
  for (int n = 0; n < JIX_MAX_IN_GRP; n++) {
    setTextIfDiffers(gWEPDev.txtInGrpName[static_cast<size_t>(n)], group(n).sInGrpName);
    setTextIfDiffers(gWEPDev.txtInGrpInfo[static_cast<size_t>(n)], WEP_buildInGrpInfo(n));
  }
  // The refill drops the selections in the lists; WEP_setCurrentInGrpInfo puts them back, once the
  // flag is lowered and if the groups tab is current.
  WEP_populateInGrpDevs();
  gbDisplayingDevs = false;
  WEP_setCurrentInGrpInfo(nGroup);
}

void WEP_setCurrentInGrpInfo(int nGroup) {
  if (gbDisplayingDevs || gnCurrDevGrp != kGrpInGrp) return;
  const auto& g = gWEPDev;
  if (!groupInRange(nGroup)) nGroup = -1;
  highlight(gnCurrInGrpNo, nGroup, g.lblInGrpNo.data(), JIX_MAX_IN_GRP);
  gnCurrInGrpNo = nGroup;
  std::string sName = nGroup >= 0 ? trimBlanks(group(nGroup).sInGrpName) : "";
  if (sName.empty() && nGroup >= 0) sName = guiGetGadgetText(g.lblInGrpNo[static_cast<size_t>(nGroup)]);
  captionTabs(g.pnlInGrpDetail, sName, {"frInGrpAssignments"});
  bool bAnyLive = false;
  for (int d = 0; d < WEP_liveInputRows() && !bAnyLive; d++) bAnyLive = named(d);
  // Members can be chosen only in a named group, and only when at least one live input has a name.
  const bool bUsable = nGroup >= 0 && !trimBlanks(group(nGroup).sInGrpName).empty() && bAnyLive;
  for (int k = 0; k < WEP_liveInputRows(); k++) {
    const int nList = g.cboInGrpLogicalDev[static_cast<size_t>(k)];
    if (!guiIsGadget(nList)) continue;
    // Enabled or disabled before the selection is changed, because the handler goes by this state
    // to ignore the emptying of a list out of use.
    setEnabled(nList, bUsable ? 1 : 0);
    const int n = bUsable ? indexForComboBoxText(nList, group(nGroup).aInGrpDev[static_cast<size_t>(k)].sLogicalDev, -1, false) : -1;
    if (guiGetGadgetState(nList) != n) guiSetGadgetState(nList, n);
  }
  WEP_setTBSButtons(nGroup);
}

void WEP_lblInGrpNo_Click(int n) {
  if (!groupInRange(n)) return;
  WEP_setCurrentInGrpInfo(n);
  const bool bNamed = !trimBlanks(group(n).sInGrpName).empty();
  guiSetActiveGadget(bNamed ? gWEP.txtDummy : gWEPDev.txtInGrpName[static_cast<size_t>(n)]);
}

int WEP_txtInGrpName_Validate(int n) {
  if (!groupInRange(n)) return 1;
  const std::string sNew = trimBlanks(guiGetGadgetText(gWEPDev.txtInGrpName[static_cast<size_t>(n)]));
  tyInGrp& g = group(n);
  if (sNew == g.sInGrpName) return 1;
  if (!sNew.empty())
    for (int o = 0; o < JIX_MAX_IN_GRP; o++)
      if (o != n && group(o).sInGrpName == sNew) {
        refuse(LangWithParams("Errors", "GrpNameAlreadyUsed", sNew));
        return 0;
      }
  // Clearing the name leaves the members in place.
  g.sInGrpName = sNew;
  if (g.nInGrpId <= 0) {
    int nLast = 0;
    // One more than the highest id in use: with 1, 2 and 5 the new group gets 6, and the gap is
    // not filled. The first group gets 1.
    for (const tyInGrp& o : grProdForDevChgs.aInGrps) nLast = std::max(nLast, o.nInGrpId);
    g.nInGrpId = nLast + 1;
  }
  if (sNew.empty()) g.nLastMemberNo = -1;
  setTextIfDiffers(gWEPDev.txtInGrpInfo[static_cast<size_t>(n)], WEP_buildInGrpInfo(n));
  WEP_setCurrentInGrpInfo(n);
  WEP_setDevChgsBtns();
  WEP_setRetryActivateBtn();
  return 1;
}

// Only a choice on the shown page: refilling the lists posts changes that
// arrive later, when the lists may show no group. A list out of use (an
// unnamed group, no live input named) offers no choice: its emptying is
// posted too, and would wipe the members a group keeps while unnamed.
void WEP_cboInGrpLogicalDev_Click(int k) {
  if (gbDisplayingDevs || gnCurrDevGrp != kGrpInGrp || !groupInRange(gnCurrInGrpNo) || k < 0 || k >= WEP_liveInputRows())
    return;
  tyInGrp& g = group(gnCurrInGrpNo);
  tyInGrpDev& m = g.aInGrpDev[static_cast<size_t>(k)];
  const int nList = gWEPDev.cboInGrpLogicalDev[static_cast<size_t>(k)];
  // Tested before the selection is read, since an emptied list would give -1 and so clear the
  // member.
  if (!getEnabled(nList)) return;
  const int nItem = guiGetGadgetState(nList);
  const int r = nItem >= 0 ? static_cast<int>(guiGetGadgetItemData(nList, nItem)) : -1;
  // Both the blank item and no selection end here, and the member returns to its initial state.
  if (!inRange(r)) {
    m = tyInGrpDev{};
  } else {
    const std::string& sName = row(r).sLogicalDev;
    if (sName == m.sLogicalDev && m.nDevType == row(r).nDevType) return;  // shown as stored
    // A live input may be in a group once. On a duplicate the list goes back to the stored member,
    // or to the blank item 0 if there was none, and the group is unchanged.
    for (int o = 0; o < WEP_liveInputRows(); o++) {
      const tyInGrpDev& other = g.aInGrpDev[static_cast<size_t>(o)];
      if (o == k || other.sLogicalDev != sName || other.nDevType != row(r).nDevType) continue;
      refuse(LangWithParams("Errors", "InGrpDuplicateDev", sName));
      const int nBack = m.nDevType == kTypeLiveIn && !m.sLogicalDev.empty() ? indexForComboBoxText(nList, m.sLogicalDev, 0, false) : 0;
      guiSetGadgetState(nList, nBack);
      return;
    }
    m.sLogicalDev = sName;
    m.nDevType = row(r).nDevType;
  }
  // Also brings the group's last member number up to date after the change.
  setTextIfDiffers(gWEPDev.txtInGrpInfo[static_cast<size_t>(gnCurrInGrpNo)], WEP_buildInGrpInfo(gnCurrInGrpNo));
  WEP_setDevChgsBtns();
}
