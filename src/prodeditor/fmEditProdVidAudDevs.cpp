// The video audio rows of the Devices tab: the logical devices the sound of
// video cues plays through, each bound to a renderer of this computer with
// its gain, and the defaults the current row brings into a new video cue.
// Edits go into the working copies. The gain is kept in the device map; the
// video players take the master level only, not this gain.
#include <string>

#include "audio/AudioDevMap.h"
#include "audio/VUDisplay.h"
#include "common/Levels.h"
#include "common/StringUtils.h"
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
#include "video/XVideoSetup.h"
#include "windows/DevPanes.h"
#include "windows/EditorBuilders.h"

// Keeps the video audio rows on screen in step with two working copies: the logical devices in
// grProdForDevChgs and the mapped devices in gaDevForDevChgs. A row finds its mapped device by
// name at the moment it is needed, so a rename has to reach both copies. gnCurrVidAudDevNo picks
// the row that the default level, pan, trim and auto-include handlers write to, and those handlers
// do nothing while no row is current. A full display raises gbDisplayingDevs while it fills the
// rows, and some handlers skip their follow-up work during that time. Handlers that store an edit
// finish by refreshing the Apply state through WEP_setDevChgsBtns.
int gnCurrVidAudDevMapDevPtr = -1;
// While this is true, setting the current row first stops the test and clears the flag.
bool gbVidAudTestRunning = false;

namespace {

// Group and type share a value but are separate arguments to the device map calls, so keep them as
// two constants.
constexpr int kGrpVidAud = 2, kTypeVidAud = 2;
// One byte per colour channel: 232 in all three gives a neutral grey. The green below has 255 in
// the middle byte and 202 on both sides, so it reads the same whichever end holds red.
constexpr int kRowGrey = 232 | (232 << 8) | (232 << 16);
constexpr int kRowGreen = 202 | (255 << 8) | (202 << 16);

// Does no range check of its own: an index from outside must pass inRange first.
tyVidAudLogicalDev& row(int d) { return grProdForDevChgs.aVidAudLogicalDevs[static_cast<size_t>(d)]; }
bool named(int d) { return !trimBlanks(row(d).sLogicalDev).empty(); }
bool inRange(int d) { return d >= 0 && d < JIX_MAX_VIDAUD_LOGICAL_DEV; }

// Null when the row has no name, when the map has no device of that name, or when the index found
// lies outside the array. The pointer refers into gaDevForDevChgs, so look it up again after a
// call that may add devices rather than keep it.
tyDev* mapDevice(int d) {
  if (!named(d)) return nullptr;
  const int p = getDevMapDevPtrForDevChgsLogicalDev(kGrpVidAud, row(d).sLogicalDev, -1);
  return p >= 0 && p < static_cast<int>(gaDevForDevChgs.size()) ? &gaDevForDevChgs[static_cast<size_t>(p)] : nullptr;
}

// Null when no map is selected; callers then show a blank map name or pass driver 0.
const tyDevMap* editedMap() {
  const int m = grProdForDevChgs.nDevMapPtr;
  return m >= 0 && m < static_cast<int>(gaDevMapForDevChgs.size()) ? &gaDevMapForDevChgs[static_cast<size_t>(m)] : nullptr;
}

// The first video or image sub-cue playing its sound through the device:
// its cue's label, empty when none.
std::string cueUsing(const std::string& sName) {
  for (int j = 1; j <= gnLastSub; j++) {
    const tySub& s = aSub[j];
    // The names must match exactly, letter case included, and the search ends at the first match.
    if (s.bExists && s.sSubType == "A" && s.sVideoLogicalAudioDev == sName) return s.nCueIndex > 0 ? aCue[s.nCueIndex].sCue : "";
  }
  return "";
}

tyVidAudLogicalDev* currentRow() { return inRange(gnCurrVidAudDevNo) ? &row(gnCurrVidAudDevNo) : nullptr; }

// The members are filled by position, so this order has to follow the declaration of tyGadgets.
wepdefaults::tyGadgets defaultGadgets() {
  const auto& g = gWEPDev;
  return {g.cboDfltVidAudTrim,  g.PR_DfltVidAudLevel, g.txtVidAudProdDBLevel,
          g.PR_DfltVidAudPan,   g.txtDfltVidAudPan,   g.btnDfltVidAudCenter};
}

// The row's mapping side from its device: renderer, tool tip, gain.
void updateRow(int d) {
  const auto& g = gWEPDev;
  const size_t i = static_cast<size_t>(d);
  wepdefaults::setTextIfDiffers(g.txtVidAudLogicalDev[i], row(d).sLogicalDev);
  const int nList = g.cboVidAudPhysicalDev[i];
  const tyDev* dev = mapDevice(d);
  const std::string sPhys = dev ? vidAudDevShown(dev->sPhysicalDev) : "";
  // A row with no device, or whose renderer is not in the list, gets -1: the list shows no entry
  // and the tool tip is emptied, though the device keeps its stored name.
  const int n = sPhys.empty() ? -1 : indexForComboBoxText(nList, sPhys, -1, false);
  if (guiIsGadget(nList) && guiGetGadgetState(nList) != n) guiSetGadgetState(nList, n);
  jixGadgetToolTip(nList, n >= 0 ? sPhys : "");
  const std::string sGain = dev ? dev->sDevDBLevel : "";
  // The fader position is worked out from the stored dB text, not from fDevOutputGain, so fader
  // and box show the same gain. Without a mapped device the fader goes to 0 and the box is blank.
  wepdefaults::setSliderIfDiffers(g.PR_VidAudOutputGain[i], dev ? levelToSliderValue(dbStringToLevel(sGain), 1.0f) : 0);
  wepdefaults::setTextIfDiffers(g.txtVidAudOutputGainDB[i], sGain);
}

}  // namespace

void WEP_updateVidAudRow(int d) {
  if (inRange(d)) updateRow(d);
}

// Opens the default controls when the current row has a name and closes them when it has none or
// no row is current.
void WEP_fcVidAudAutoInclude() {
  const auto& g = gWEPDev;
  const tyVidAudLogicalDev* a = currentRow();
  const int bNamed = a && !trimBlanks(a->sLogicalDev).empty() ? 1 : 0;
  for (int n : {g.cboDfltVidAudTrim, g.txtVidAudProdDBLevel, g.txtDfltVidAudPan}) setEnabled(n, bNamed);
  for (int s : {g.PR_DfltVidAudLevel, g.PR_DfltVidAudPan})
    if (s > 0) Sld_SetEnabled(s, bNamed != 0);
  // A nonzero bNamed implies that a row is current, so the pointer is read only when it is valid.
  // The button stays closed at pan 0, where there is nothing to centre.
  setEnabled(g.btnDfltVidAudCenter, bNamed && a->fDfltPan != 0.0f ? 1 : 0);
}

// The renderer list needs just a name, while the gain controls need a mapped device. A named row
// missing from the map can therefore have its list open and its gain closed. The index must be in
// range.
void WEP_fcVidAudLogicalDev(int d) {
  const auto& g = gWEPDev;
  const size_t i = static_cast<size_t>(d);
  setEnabled(g.cboVidAudPhysicalDev[i], named(d) ? 1 : 0);
  WEP_fcVidAudAutoInclude();
  const bool bMapped = mapDevice(d) != nullptr;
  if (g.PR_VidAudOutputGain[i] > 0) Sld_SetEnabled(g.PR_VidAudOutputGain[i], bMapped);
  setEnabled(g.txtVidAudOutputGainDB[i], bMapped ? 1 : 0);
}

void WEP_displayVidAudDev(int nRow) {
  gbDisplayingDevs = true;
  const tyDevMap* m = editedMap();
  wepdefaults::setTextIfDiffers(gWEPDev.txtVidAudDevMap, m ? m->sDevMapName : "");
  for (int d = 0; d < JIX_MAX_VIDAUD_LOGICAL_DEV; d++) {
    updateRow(d);
    WEP_fcVidAudLogicalDev(d);
  }
  // Has to be lowered before the next call, which returns early while the flag is up and would
  // leave the current row unset.
  gbDisplayingDevs = false;
  WEP_setCurrentVidAudInfo(nRow);
}

// Makes a row current, recolours the number labels and fills the detail pane; an index out of
// range means no current row. The running test is stopped before the early return, so it ends even
// when the rest is skipped.
void WEP_setCurrentVidAudInfo(int nRow) {
  if (gbVidAudTestRunning) {
    stopVidAudTest();
    gbVidAudTestRunning = false;
  }
  if (gbDisplayingDevs || gnCurrDevGrp != kGrpVidAud) return;
  const auto& g = gWEPDev;
  // The old row must be greyed before gnCurrVidAudDevNo is overwritten below, as that is the one
  // record of which label is green.
  if (nRow != gnCurrVidAudDevNo) {
    if (inRange(gnCurrVidAudDevNo))
      guiSetGadgetColor(g.lblVidAudDevNo[static_cast<size_t>(gnCurrVidAudDevNo)], GUI_COLOR_BACK, kRowGrey);
    if (inRange(nRow)) guiSetGadgetColor(g.lblVidAudDevNo[static_cast<size_t>(nRow)], GUI_COLOR_BACK, kRowGreen);
  }
  gnCurrVidAudDevNo = inRange(nRow) ? nRow : -1;
  gnCurrVidAudDevMapDevPtr =
      inRange(nRow) && named(nRow) ? getDevMapDevPtrForDevChgsLogicalDev(kGrpVidAud, row(nRow).sLogicalDev, -1) : -1;
  tyVidAudLogicalDev* a = currentRow();
  // The detail tabs name the row they show.
  std::string sName = a ? trimBlanks(a->sLogicalDev) : "";
  // An unnamed row is titled by the text of its number label instead.
  if (sName.empty() && a) sName = guiGetGadgetText(g.lblVidAudDevNo[static_cast<size_t>(gnCurrVidAudDevNo)]);
  const char* kTabs[] = {"frDfltSettings", "frAudioTest"};
  // Bounded by the tabs the panel really has as well as by the two captions.
  for (int t = 0; t < 2 && t < guiCountGadgetItems(g.pnlVidAudDevDetail); t++)
    guiSetGadgetItemText(g.pnlVidAudDevDetail, t, sName.empty() ? Lang("WEP", kTabs[t]) : sName + ": " + Lang("WEP", kTabs[t]));
  if (!a) {
    setOwnState(g.chkVidAudAutoInclude, 0);
    WEP_fcVidAudAutoInclude();
    if (guiIsGadget(g.cboDfltVidAudTrim)) guiSetGadgetState(g.cboDfltVidAudTrim, -1);
    // With no row current the closed controls show the level and pan of the first entry in the
    // production defaults.
    const tyVidAudLogicalDev& rDefault = grProdDef.aVidAudLogicalDevs[0];
    wepdefaults::showLevel(defaultGadgets(), rDefault);
    wepdefaults::showPan(defaultGadgets(), rDefault);
  } else {
    WEP_fcVidAudAutoInclude();
    wepdefaults::show(defaultGadgets(), g.chkVidAudAutoInclude, *a);
  }
  WEP_setTBSButtons(gnCurrVidAudDevNo);
}

void WEP_showVidAudDefaultLevel() {
  if (const tyVidAudLogicalDev* a = currentRow()) wepdefaults::showLevel(defaultGadgets(), *a);
}

void WEP_lblVidAudDevNo_Click(int d) {
  if (!inRange(d)) return;
  WEP_setCurrentVidAudInfo(d);
  // An unnamed row takes the focus to its name box, ready for typing.
  guiSetActiveGadget(named(d) ? gWEP.txtDummy : gWEPDev.txtVidAudLogicalDev[static_cast<size_t>(d)]);
}

// Returns 1 to accept the text and 0 to refuse it. Nothing is stored until the duplicate and
// in-use checks have passed, so a refusal leaves both working copies as they were.
int WEP_txtVidAudLogicalDev_Validate(int d) {
  if (!inRange(d)) return 1;
  const int nBox = gWEPDev.txtVidAudLogicalDev[static_cast<size_t>(d)];
  const std::string sNew = trimBlanks(guiGetGadgetText(nBox));
  const std::string sOld = row(d).sLogicalDev;
  if (sNew == sOld) return 1;
  if (!sNew.empty()) {
    // The row itself is skipped, and the comparison respects letter case. On a duplicate the typed
    // text stays in the box, whereas a refused clearing puts the old name back.
    for (int o = 0; o < JIX_MAX_VIDAUD_LOGICAL_DEV; o++)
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
  tyVidAudLogicalDev& a = row(d);
  a.sLogicalDev = sNew;
  // The id is given once and survives later renames.
  if (a.nDevId <= 0) a.nDevId = ++gnLastDevId;
  if (sNew.empty()) {
    a.nDevType = -1;  // an emptied row is a free row again, as an output's is
  } else {
    a.nDevType = kTypeVidAud;
    a.nNumChans = 2;
    // The row already holds the new name, but the map still knows the old one. Renaming "Hall" to
    // "Stage" finds "Hall" here, so no second device is added; a row named for the first time is
    // looked up by its new name and added if absent.
    if (getDevMapDevPtrForDevChgsLogicalDev(kGrpVidAud, sOld.empty() ? sNew : sOld, -1) < 0 && !mapDevice(d))
      addDevToDevChgs(kGrpVidAud, kTypeVidAud, a.nDevId, sNew, 2, 0, -1);
  }
  // Gets the old name because the row no longer holds it. The display calls further down look the
  // device up by the new name, so they must come after this.
  updateDevMapForDevChgsDev(kGrpVidAud, kTypeVidAud, d, sOld);
  resetDevMapForDevChgsDevPtrs();
  setEditLogicalDevsDerivedFields();
  updateRow(d);
  WEP_fcVidAudLogicalDev(d);
  WEP_setCurrentVidAudInfo(d);
  WEP_setDevChgsBtns();
  if (const tyDevMap* m = editedMap()) listDevMap(*m, gaDevForDevChgs, "WEP_txtVidAudLogicalDev_Validate");
  return 1;
}

void WEP_cboVidAudPhysicalDev_Click(int d) {
  if (!inRange(d)) return;
  tyDev* dev = mapDevice(d);
  if (!dev) return;
  const std::string sNew =
      vidAudDevFromShown(trimBlanks(guiGetGadgetText(gWEPDev.cboVidAudPhysicalDev[static_cast<size_t>(d)])));
  // A list refilled or reselected posts its change later: no choice.
  if (sNew == dev->sPhysicalDev) return;
  dev->sPhysicalDev = sNew;
  forgetStandIn(*dev);
  dev->bIgnoreDevThisRun = false;  // the device missing at the load is replaced
  const tyDevMap* m = editedMap();
  // An emptied choice is bound to no physical device. The row below keeps a copy of this index, so
  // both must be set together.
  dev->nPhysDevPtr = sNew.empty() ? -1 : getPhysicalDevPtr(kTypeVidAud, sNew, m ? m->nAudioDriver : 0);
  row(d).nPhysDevPtr = dev->nPhysDevPtr;
  WEP_fcVidAudLogicalDev(d);
  setEditLogicalDevsDerivedFields();
  // The map check and the change of current row are left out while a display is filling the lists.
  if (!gbDisplayingDevs && !gbDisplayingDevMap) {
    checkDevMapForDevChgs(grProdForDevChgs.nDevMapPtr, grProdForDevChgs.nDevMapCPtr);
    WEP_setCurrentVidAudInfo(d);
  }
  if (!gbDisplayingDevMap) updateRow(d);
  if (!gbDisplayingDevs) WEP_setDevChgsBtns();
}

// The stand-in renderer the row shows chosen again: the video's sound stays
// on it for good, as when it is chosen after another entry.
void WEP_cboVidAudPhysicalDev_Repick(int d) {
  if (!inRange(d)) return;
  tyDev* dev = mapDevice(d);
  if (!dev) return;
  const std::string sShown =
      vidAudDevFromShown(trimBlanks(guiGetGadgetText(gWEPDev.cboVidAudPhysicalDev[static_cast<size_t>(d)])));
  if (dev->sStoodInFor.empty() || sShown != dev->sPhysicalDev) return;
  forgetStandIn(*dev);
  if (!gbDisplayingDevs) WEP_setDevChgsBtns();
}

// The gain the fader sets is stored in the edited map and shown in its box,
// held as its text reads back (the text is what the file keeps).
void WEP_fcSldVidAudOutputGain(int d) {
  if (!inRange(d)) return;
  tyDev* dev = mapDevice(d);
  if (!dev) return;
  const int nValue = Sld_GetValue(gWEPDev.PR_VidAudOutputGain[static_cast<size_t>(d)]);
  // The level is rounded to its shown form first and the text made from that, so the two stored
  // values agree.
  dev->fDevOutputGain = levelAsShown(sliderValueToLevel(nValue, 1.0f));
  dev->sDevDBLevel = levelToDBString(dev->fDevOutputGain);
  wepdefaults::setTextIfDiffers(gWEPDev.txtVidAudOutputGainDB[static_cast<size_t>(d)], dev->sDevDBLevel);
  setVidAudOutputGain(d, true);
  if (!gbDisplayingDevs) WEP_setDevChgsBtns();
}

void WEP_chkVidAudAutoInclude_Click() {
  tyVidAudLogicalDev* a = currentRow();
  if (!a) return;
  // Other rows keep their own setting here; WEP_validateVidAudTab checks that exactly one named
  // row has it.
  a->bAutoInclude = getOwnState(gWEPDev.chkVidAudAutoInclude) != 0;
  WEP_setDevChgsBtns();
}

void WEP_cboDfltVidAudTrim_Click() {
  tyVidAudLogicalDev* a = currentRow();
  if (!a) return;
  wepdefaults::trimChosen(defaultGadgets(), *a);
  WEP_setDevChgsBtns();
}

void WEP_fcSldDfltVidAudLevel() {
  tyVidAudLogicalDev* a = currentRow();
  if (!a) return;
  wepdefaults::levelSlid(defaultGadgets(), *a);
  WEP_setDevChgsBtns();
}

// With no current row there is nothing to check, so the text counts as valid. A refused value
// returns 0 without refreshing the buttons.
int WEP_txtDfltVidAudDBLevel_Validate() {
  tyVidAudLogicalDev* a = currentRow();
  if (!a) return 1;
  if (!wepdefaults::levelTyped(defaultGadgets(), *a, WEP_caption(gWEPDev.lblDfltVidAudLevel))) return 0;
  WEP_setDevChgsBtns();
  return 1;
}

void WEP_fcSldDfltVidAudPan() {
  tyVidAudLogicalDev* a = currentRow();
  if (!a) return;
  wepdefaults::panSlid(defaultGadgets(), *a);
  WEP_setDevChgsBtns();
}

int WEP_txtDfltVidAudPan_Validate() {
  tyVidAudLogicalDev* a = currentRow();
  if (!a) return 1;
  if (!wepdefaults::panTyped(defaultGadgets(), *a, WEP_caption(gWEPDev.lblDfltVidAudPan))) return 0;
  WEP_setDevChgsBtns();
  return 1;
}

void WEP_btnDfltVidAudCenter_Click() {
  if (!currentRow() || gWEPDev.PR_DfltVidAudPan <= 0) return;
  Sld_SetValue(gWEPDev.PR_DfltVidAudPan, 500, 1);
  // Runs the same handler as a dragged slider, so the row stores the new pan and the buttons
  // follow.
  WEP_fcSldDfltVidAudPan();
}

// Unnamed rows are skipped, so an auto-include setting left on a cleared row does not count. Three
// named rows with none or two set to auto-include give the second message; no named row gives the
// first, whatever the settings.
int WEP_validateVidAudTab() {
  int nNamed = 0, nAuto = 0;
  for (int d = 0; d < JIX_MAX_VIDAUD_LOGICAL_DEV; d++) {
    if (!named(d)) continue;
    nNamed++;
    if (row(d).bAutoInclude) nAuto++;
  }
  const char* sKey = nNamed == 0 ? "AtLeast1VidAudReqd" : nAuto != 1 ? "OneVidAudAutoReqd" : nullptr;
  if (!sKey) return 1;
  jixMessageRequester("JIX 11", Lang("Errors", sKey), MB_OK | MB_ICONERROR);
  return 0;
}
