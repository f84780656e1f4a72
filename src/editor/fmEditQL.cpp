// The level change panel's spine: built on first use, filled from the shown
// sub-cue, its target list walked back from the sub-cue itself, a new target
// taken with its devices and before-change levels, every event routed to the
// procedure that handles it, and fields validated when they lose the focus.
#include "editor/fmEditQL.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/AudOpen.h"
#include "common/Levels.h"
#include "common/MenuItems.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/MTC.h"
#include "control/Network.h"
#include "control/SMSControl.h"
#include "common/StringUtils.h"
#include "common/TimeText.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditSub.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/RequestWord.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "model/EditorPanels.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"
#include "playback/GoControl.h"
#include "playback/Threads.h"
#include "playback/WorkerThreads.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "startup/Tracing.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "windows/SubPanels.h"

// Edits a level change by letting events alter the shown sub-cue's fields and then refreshing the
// gadgets from them. displaySubL sets nEditSubPtr, which the handlers rely on, and fills the
// panel. WQL_EventHandler then sends menu items, sliders, single gadgets and device rows down
// separate paths, each change being bracketed by an undo item. Typed text takes a longer way: it
// is marked as changed while typing and stored by a validation when the field loses the focus.
// This state holds what must last between events, such as whether levels have changed.
tyWQLState rWQL;

namespace {

constexpr int kRows = JIX_WQL_DEVS;

// True only when a level change is being edited and its gadgets exist. The index is tested before
// aSub is read.
bool shownL() { return nEditSubPtr > 0 && aSub[nEditSubPtr].bSubTypeL && bQLCreated; }

void logL1(int g) { logKeyEvent("WQL_EventHandler", getGadgetName(g)); }
void logL2(int g) { logKeyEvent("WQL_EventHandler", getGadgetName(g) + " = " + guiGetGadgetText(g)); }
void logL3(int g) { logKeyEvent("WQL_EventHandler", getGadgetName(g) + " = " + std::to_string(getOwnState(g))); }

void focusDummy() { guiSetActiveGadget(gWQL.txtDummy); }

// A field's change awaits validation only when the operator types in it: the
// panel's own filling of a field that has no focus is no edit.
bool typing(int g) { return guiGetActiveGadget(gnCurrentEventWindow) == g; }

// A column header's text up to its first "(", without blanks and line breaks
// around it; the whole caption when it has no "(" or starts with one.
std::string fieldNameOf(int nLabel) {
  // A header "Level (dB)" gives "Level". The result is empty when the text holds nothing but
  // blanks.
  const std::string s = guiGetGadgetText(nLabel);
  const size_t p = s.find('(');
  std::string sName = p == std::string::npos || p == 0 ? s : s.substr(0, p);
  const char* kSpace = " \t\r\n";
  const size_t a = sName.find_first_not_of(kSpace);
  if (a == std::string::npos) return "";
  return sName.substr(a, sName.find_last_not_of(kSpace) - a + 1);
}

// The first item in play order if the sub-cue has one, otherwise its first item as stored. The
// result may be 0 or less when there is none, which the caller must test.
int firstItemOf(int j) {
  const tySub& s = aSub[j];
  return s.nFirstPlayIndex > 0 ? s.nFirstPlayIndex : s.nFirstAudIndex;
}

// Whether sub-cue j can be the target of the level change in cue nCue with
// sub-cue number nSubNo.
bool offeredAsTarget(int j, int nCue, int nSubNo) {
  const tySub& s = aSub[j];
  if (!(s.bSubTypeA || s.bSubTypeF || s.bSubTypeI || s.bSubTypeP)) return false;
  // Within the level change's own cue only sub-cues with a lower number qualify, so a level change
  // with number 3 can take 1 or 2, but not itself or 4.
  if (s.nCueIndex == nCue && s.nSubNo >= nSubNo) return false;
  if (s.bSubTypeF && s.nFirstAudIndex > 0 && aAud[s.nFirstAudIndex].nFileFormat == 2) return false;
  // A type-A sub-cue whose sound is muted, or which has no audio device named, has no level to
  // change.
  if (s.bSubTypeA && (s.bMuteVideoAudio || trimBlanks(s.sVideoLogicalAudioDev).empty())) return false;
  return true;
}

// Walks from the level change's own cue back to cue 1, so the nearest cues head the list, while
// the sub-cues inside a cue keep their order. Entry 0 is blank and stands for no target. Each
// entry carries its sub-cue index as data, and the current target is recognised by cue name and
// sub-cue number.
void fillTargetList(int pSubPtr) {
  const tySub& L = aSub[pSubPtr];
  const int g = gWQL.cboLCCue;
  guiClearGadgetItems(g);
  jixAddGadgetItem(g, "", -1);
  int nCurrent = -1;
  for (int c = L.nCueIndex; c >= 1; c--) {
    for (int j = aCue[c].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
      if (!offeredAsTarget(j, L.nCueIndex, L.nSubNo)) continue;
      jixAddGadgetItem(g, buildLCCueForCBO(j), j);
      if (aSub[j].sCue == L.sLCCue && aSub[j].nSubNo == L.nLCSubNo)
        nCurrent = guiCountGadgetItems(g) - 1;
    }
  }
  // A target moved after the level change still shows.
  if (nCurrent < 0 && L.nLCSubPtr >= 0) {
    jixAddGadgetItem(g, buildLCCueForCBO(L.nLCSubPtr), L.nLCSubPtr);
    nCurrent = guiCountGadgetItems(g) - 1;
  }
  guiSetGadgetState(g, nCurrent < 0 ? 0 : nCurrent);
}

// The progress slider's range follows the longest duration.
void showProgressRange(const tySub& s) {
  const int n = gWQL.sldLCProgress;
  // Without a duration the slider is hidden but still gets a range of 1000, so its maximum is
  // never 0.
  const int nMax = s.nLCMaxTime > 0 ? s.nLCMaxTime : 1000;
  if (Sld_GetMax(n) != nMax) Sld_Let_max(n, nMax);
  Sld_SetVisible(n, s.nLCMaxTime > 0 ? 1 : 0);
  Sld_SetEnabled(n, 0);
}

// The texts are written only where they differ, which spares fields that are already right a
// needless change event. A negative start time shows as an empty field.
void fillHeader(const tySub& s) {
  getSubTypeFileLabel(gWQL.lblSubCueType, nEditSubPtr);
  if (guiGetGadgetText(gWQL.txtSubDescr) != s.sSubDescr) guiSetGadgetText(gWQL.txtSubDescr, s.sSubDescr);
  setSubDescrToolTip(gWQL.txtSubDescr);
  SUB_setCboRelStartMode(gWQL.cboRelStartMode, s.nRelStartMode);
  const std::string sRel = s.nRelStartTime >= 0 ? timeToString(s.nRelStartTime, s.nRelStartTime) : "";
  if (guiGetGadgetText(gWQL.txtRelStartTime) != sRel) guiSetGadgetText(gWQL.txtRelStartTime, sRel);
}

// The level change's state after a target choice.
void setStateAfterTarget(tySub& L) {
  const int c = L.nCueIndex;
  const bool bOnDemand = grProd.nRunMode == 1 || (grProd.nRunMode == 3 && aCue[c].bNonLinearCue);
  if (L.nLCSubPtr < 0 || (bOnDemand && aSub[L.nLCSubPtr].nSubState == JIX_CUE_STATE_NOT_LOADED))
    L.nSubState = JIX_CUE_STATE_NOT_LOADED;
  else
    L.nSubState = JIX_CUE_STATE_READY;
  setCueState(c, 0, 0, 0);
}

// ---- Validation.

struct tyValidated {
  int tyWQLGadgets::*pSingle;
  int (tyWQLGadgets::*pArray)[kRows];
  int (*fnCheck)(int nIndex);
};
// These adapters ignore the index, so that single fields fit the same function type as the row
// checks.
int checkSubDescr(int) { return SUB_txtSubDescr_Validate(gWQL.txtSubDescr); }
int checkRelStart(int) { return SUB_txtRelStartTime_Validate(gWQL.txtRelStartTime, gWQL.lblRelStart); }
int checkStartAt(int) { return WQL_txtLCStartAt_Validate(); }
const tyValidated kValidated[] = {
    {&tyWQLGadgets::txtSubDescr, nullptr, checkSubDescr},
    {&tyWQLGadgets::txtRelStartTime, nullptr, checkRelStart},
    {nullptr, &tyWQLGadgets::txtLCDBLevel, WQL_txtLCDBLevel_Validate},
    {nullptr, &tyWQLGadgets::txtLCPan, WQL_txtLCPan_Validate},
    {nullptr, &tyWQLGadgets::txtLCTime, WQL_txtLCTime_Validate},
    {&tyWQLGadgets::txtLCStartAt, nullptr, checkStartAt},
};

// Finds the check by the column's first gadget and the row index, so the five-parameter lookup of
// a single gadget is not needed: the field in row 2 of the pan column is found through txtLCPan[0]
// with index 2. Returns null for a gadget that needs no validation.
int (*checkFor(int nFirst, int nIndex))(int) {
  for (const tyValidated& v : kValidated) {
    if (v.pSingle && gWQL.*v.pSingle == nFirst) return v.fnCheck;
    if (v.pArray && (gWQL.*v.pArray)[0] == nFirst && nIndex >= 0 && nIndex < kRows) return v.fnCheck;
  }
  return nullptr;
}

// Runs the check only if the field has a change waiting. On success both the field's flag and the
// panel-wide gnValidateGadgetNo are cleared; on failure the flag stays set, which is how
// WQL_valGadget learns the result.
void validateGadgetStep(int g, int nFirst, int nIndex) {
  int (*fn)(int) = checkFor(nFirst, nIndex);
  if (!fn || !gaGadgetProps[g - 4096].bValidationReqd) return;
  if (fn(nIndex)) {
    gaGadgetProps[g - 4096].bValidationReqd = 0;
    if (gnValidateGadgetNo == g) gnValidateGadgetNo = 0;
    logL2(g);
  } else if (gnFocusGadgetAfterValidation == 0) {
    gnFocusGadgetAfterValidation = g;
  }
}

// ---- Routing.

bool shownAndEnabled(int g) { return getVisible(g) && getEnabled(g); }

// The transport shortcuts follow the buttons: they act only where the matching button is visible
// and enabled.
void processMenuEvent(int nItem) {
  switch (nItem) {
    case JIX_WETF_IncLevels: WQL_adjustAllLevels(1); break;
    case JIX_WETF_DecLevels: WQL_adjustAllLevels(-1); break;
    case JIX_WETF_Rewind:
      if (shownAndEnabled(gWQL.btnLCRewind)) WQL_transportBtnClick(16385);
      break;
    case JIX_WETF_Stop:
      if (shownAndEnabled(gWQL.btnLCStop)) WQL_transportBtnClick(16390);
      break;
    case JIX_WETF_PlayPause:
      // One key serves both: play is tried first, and pause only when the play button can't be
      // used.
      if (shownAndEnabled(gWQL.btnLCPlay)) WQL_transportBtnClick(16386);
      else if (shownAndEnabled(gWQL.btnLCPause)) WQL_transportBtnClick(16387);
      break;
    default: break;
  }
}

// Finds the row whose gadget or slider has this number, or gives -1.
int rowOf(const int (&a)[kRows], int nValue) {
  for (int n = 0; n < kRows; n++)
    if (a[n] == nValue) return n;
  return -1;
}

// Returns true when the slider belongs to this panel, even for an event that changes nothing, so
// the caller does not go on to treat it as a gadget event.
bool processSliderEvent(int nSlider, int e) {
  if (nSlider == gWQL.sldLCProgress) return true;
  const bool bActed = e == JIX_SLD_EVENT_MOUSE_DOWN || e == JIX_SLD_EVENT_MOUSE_UP || e == JIX_SLD_EVENT_SCROLL;
  if (const int n = rowOf(gWQL.sldLCLevel, nSlider); n >= 0) {
    // Pressing, releasing and scrolling all run the same steps: the override is noted first, then
    // the new position is stored, then the same-level rule is applied and playing sounds are
    // adjusted.
    if (bActed) {
      WQL_setManualOverrideIfReqd(n, JIX_WQL_OVERRIDE_LEVEL);
      WQL_fcSldLCLevel(n);
      WQL_fcLCSameLevel();
      WQL_adjustPlayingLevelsIfReqd();
      rWQL.bLevelsChanged = true;
    }
    return true;
  }
  if (const int n = rowOf(gWQL.sldLCPan, nSlider); n >= 0) {
    if (bActed) {
      WQL_setManualOverrideIfReqd(n, JIX_WQL_OVERRIDE_PAN);
      WQL_fcSldLCPan(n);
      WQL_fcLCSameLevel();
      WQL_adjustPlayingLevelsIfReqd();
    }
    return true;
  }
  return false;
}

void chkSameLevelClick() {
  tySub& L = aSub[nEditSubPtr];
  const bool bNew = getOwnState(gWQL.chkLCSameLevel) != 0;
  if (bNew == L.bLCSameLevel) return;
  // The undo value is built from the level change and the flag together. It is taken here before
  // the flag changes, and again at the end when the other steps have run.
  const int h = preChangeSubS(WQL_levelsUndoValue(L, L.bLCSameLevel ? 1 : 0), getOwnText(gWQL.chkLCSameLevel));
  L.bLCSameLevel = bNew;
  setDerivedSubFields(nEditSubPtr, true);
  WQL_fcLCSameLevel();
  setMainThreadRequest(JIX_MTR_EDIT_UPDATE_DISPLAY);
  editSetDisplayButtonsL();
  WQL_levelsChanged();
  postChangeSubS(h, WQL_levelsUndoValue(L, L.bLCSameLevel ? 1 : 0));
}

// The same-time rule is applied before the derived fields are set, and the time fields are
// refreshed after both, so they show the final values.
void chkSameTimeClick() {
  tySub& L = aSub[nEditSubPtr];
  const bool bNew = getOwnState(gWQL.chkLCSameTime) != 0;
  if (bNew == L.bLCSameTime) return;
  const int h = preChangeSubL(L.bLCSameTime ? 1 : 0, getOwnText(gWQL.chkLCSameTime));
  L.bLCSameTime = bNew;
  WQL_fcLCSameTime();
  setDerivedSubFields(nEditSubPtr, true);
  WQL_fcTxtLCTimes();
  setMainThreadRequest(JIX_MTR_EDIT_UPDATE_DISPLAY);
  editSetDisplayButtonsL();
  postChangeSubL(h, bNew ? 1 : 0);
}

void cboLCTypeClick() {
  tySub& L = aSub[nEditSubPtr];
  const int nNew = static_cast<int>(getCurrentItemData(gWQL.cboLCType, 1));
  // Choosing the same curve again opens no undo item.
  if (nNew == L.nLCType) return;
  const int h = preChangeSubL(L.nLCType, fieldCaption(gWQL.lblLCType));
  L.nLCType = nNew;
  WQL_fcLCSameLevel();
  postChangeSubL(h, nNew);
}

void chkPlayAtReqdClick() {
  // This is an option of the editor and not a field of the sub-cue, so it holds for whichever
  // level change is shown and records no undo item.
  grEditorOptions.bLCPlayAtReqdLvlAndPan = getOwnState(gWQL.chkPlayAtReqdLvlAndPan) != 0;
  editSetDisplayButtonsL();
}

// Buttons and check boxes act on a click: the own-drawn boxes also report
// the pointer passing over them.
bool processClick(int g) {
  const tyWQLGadgets& w = gWQL;
  if (g == w.chkLCSameLevel) chkSameLevelClick();
  else if (g == w.chkLCSameTime) chkSameTimeClick();
  else if (g == w.chkPlayAtReqdLvlAndPan) chkPlayAtReqdClick();
  else if (g == w.cmdLCReset) WQL_cmdLCReset_Click();
  else if (g == w.cmdTestLevelChange) editPlayLevelChange();
  else return false;
  logL1(g);
  focusDummy();
  return true;
}

// Returns true for a gadget it knows, whatever the event was; false sends the event on to
// processRowGadget.
bool processSingleGadget(int g, int t) {
  const tyWQLGadgets& w = gWQL;
  const bool bChange = t == GUI_TYPE_CHANGE, bLost = t == GUI_TYPE_LOST_FOCUS;
  if (g == w.txtSubDescr) {
    if (bChange) SUB_txtSubDescr_Change(w.txtSubDescr, w.lblSubDescr);
    else if (bLost) validateGadgetStep(g, g, 0);
  } else if (g == w.txtRelStartTime || g == w.txtLCStartAt) {
    // Changes are noted only while the field has the focus, and the text is checked when the focus
    // leaves it.
    if (bChange && typing(g)) fieldChange();
    else if (bLost) validateGadgetStep(g, g, 0);
  } else if (g == w.cboRelStartMode || g == w.cboLCCue || g == w.cboAbsRel || g == w.cboLCType) {
    if (!bChange) return true;
    logL2(g);
    if (g == w.cboRelStartMode) SUB_cboRelStartMode_Click(g);
    else if (g == w.cboLCCue) WQL_cboLCCue_Click();
    else if (g == w.cboAbsRel) WQL_cboAbsRel_Click();
    else cboLCTypeClick();
  } else if (g == w.chkLCSameLevel || g == w.chkLCSameTime || g == w.chkPlayAtReqdLvlAndPan || g == w.cmdLCReset ||
             g == w.cmdTestLevelChange) {
    if (t == GUI_TYPE_LEFT_CLICK) processClick(g);
  } else {
    return false;
  }
  return true;
}

// nFirst, the first gadget of the column, tells which column the event came from, and n the row.
// The gadget itself is still taken from the current event, because it carries the text and the
// validation flag.
void processRowGadget(int nFirst, int n, int t) {
  const tyWQLGadgets& w = gWQL;
  const int g = gnCurrentEventGadget;
  if (n < 0 || n >= kRows) return;
  if (nFirst == w.chkLCInclude[0]) {
    if (t != GUI_TYPE_LEFT_CLICK) return;
    logL3(g);
    WQL_chkLCInclude_Click(n);
    focusDummy();
  } else if (nFirst == w.btnLCCenter[0]) {
    if (t != GUI_TYPE_LEFT_CLICK) return;
    logL1(g);
    WQL_btnLCCenter_Click(n);
  } else if (nFirst == w.txtLCDBLevel[0] || nFirst == w.txtLCPan[0] || nFirst == w.txtLCTime[0]) {
    if (t == GUI_TYPE_CHANGE && typing(g)) fieldChange();
    else if (t == GUI_TYPE_LOST_FOCUS) validateGadgetStep(g, nFirst, n);
  }
}

}  // namespace

// A cue with a single sub-cue is named by the cue, as in "Q5  Storm"; one with several gives the
// number and text of the sub-cue, as in "Q5 <2>  Thunder". WQL_cboLCCue_Click finds the target
// again by comparing this text, so the list and the search must both use this function.
std::string buildLCCueForCBO(int pSubPtr) {
  if (pSubPtr < 0) return "";
  const tySub& s = aSub[pSubPtr];
  const tyCue& c = aCue[s.nCueIndex];
  if (s.nPrevSubIndex < 0 && s.nNextSubIndex < 0) return c.sCue + "  " + c.sDescr;
  return c.sCue + " <" + std::to_string(s.nSubNo) + ">  " + s.sSubDescr;
}

std::string wqlTargetComboText() { return bQLCreated ? guiGetGadgetText(gWQL.cboLCCue) : ""; }

void wqlShowTargetNote(const std::string& sNote, int nEarlierCue, int nEarlierSub) {
  // The earlier cue and sub-cue are kept even when the panel has not been created; only the label
  // needs the gadgets.
  rWQL.nInitCue = nEarlierCue;
  rWQL.nInitSub = nEarlierSub;
  if (!bQLCreated) return;
  guiSetGadgetText(gWQL.lblLCComment, sNote);
  // Without a note the label's coloured band would stand there empty.
  setVisible(gWQL.lblLCComment, trimBlanks(sNote).empty() ? 0 : 1);
}

// Gives 0 when the panel does not exist or the device number is out of range, so callers can ask
// without testing first.
int lcLevelSlider(int nDevNo) { return bQLCreated && nDevNo >= 0 && nDevNo < kRows ? gWQL.sldLCLevel[nDevNo] : 0; }
int lcPanSlider(int nDevNo) { return bQLCreated && nDevNo >= 0 && nDevNo < kRows ? gWQL.sldLCPan[nDevNo] : 0; }

// The gadgets are created first, since the field names are read from the header labels and the
// combos are filled through their gadget numbers.
void WQL_Form_Load() {
  createfmEditQL();
  rWQL.bValidatingStartAt = false;
  SUB_populateCboRelStartMode(gWQL.cboRelStartMode, "L");
  rWQL.sLevelFieldName = fieldNameOf(gWQL.lblReqdNewLevel);
  rWQL.sPanFieldName = fieldNameOf(gWQL.lblReqdNewPan);
  guiClearGadgetItems(gWQL.cboAbsRel);
  jixAddGadgetItem(gWQL.cboAbsRel, Lang("WQL", "Absolute"), 0);
  jixAddGadgetItem(gWQL.cboAbsRel, Lang("WQL", "Relative"), 1);
  WQL_drawForm();
  const int c = gWQL.cboLCType;
  // Stays in force until the end of the function, and so covers both the clearing and the filling
  // of the list.
  const HeldChangeEvents held({c});
  guiClearGadgetItems(c);
  jixAddGadgetItem(c, Lang("FadeType", "std") + " (" + Lang("Common", "Recommended") + ")", 1);
  jixAddGadgetItem(c, Lang("FadeType", "lin"), 2);
  jixAddGadgetItem(c, Lang("FadeType", "log"), 3);
  tyEditorPanel* p = editorPanelForNo(JIX_WQL_PANEL);
  p->nContainer = gWQL.scaSubPanel;
}

void WQL_drawForm() { colorEditorComponent(JIX_WQL_PANEL); }

void displaySubL(int pSubPtr) {
  assertThreadProc(JIX_THREAD_MAIN, "displaySubL");
  // Through the switchboard, which knows whether the editor window of the
  // moment has the panel (a closed window took its gadgets with it).
  if (!editorPanelForNo(JIX_WQL_PANEL)->bLoaded) createfmEditSubIfReqd("L");
  // Set before any filling, because fillHeader and others of the panel's procedures read the
  // sub-cue through nEditSubPtr instead of a parameter.
  nEditSubPtr = pSubPtr;
  tySub& s = aSub[pSubPtr];
  for (int g : {gWQL.lblLCComment, gWQL.lblLCLCStatus, gWQL.lblLCStatus, gWQL.lblLCLCInfo}) guiSetGadgetText(g, "");
  setVisible(gWQL.lblLCComment, 0);
  // The target note starts empty and hidden, and -1 marks that no earlier level change is known
  // for this sub-cue yet.
  rWQL.nInitCue = rWQL.nInitSub = -1;
  WQL_fcLCAbsRel();
  fillHeader(s);
  guiSetGadgetText(gWQL.txtLCStartAt, s.nLCStartAt > 0 ? timeToString(s.nLCStartAt, s.nLCStartAt) : "");
  fillTargetList(pSubPtr);
  // The stored value doubles as the list position, as Absolute was added first with 0 and Relative
  // second with 1. A value outside the list leaves the combo alone.
  if (s.nLCAbsRel >= 0 && s.nLCAbsRel < guiCountGadgetItems(gWQL.cboAbsRel)) guiSetGadgetState(gWQL.cboAbsRel, s.nLCAbsRel);
  setOwnState(gWQL.chkLCSameLevel, s.bLCSameLevel ? 1 : 0);
  setOwnState(gWQL.chkLCSameTime, s.bLCSameTime ? 1 : 0);
  for (int d = 0; d < kRows; d++) {
    // Sliders of devices that are not included are left untouched by this loop.
    if (!s.bLCInclude[d]) continue;
    // The ranges are set before the values: levels run to 10000 and pans to 1000.
    Sld_Let_max(gWQL.sldLCLevel[d], 10000);
    Sld_SetValue(gWQL.sldLCLevel[d], levelToSliderValue(s.fLCReqdLevel[d], WQL_trimFactor(d)), 1);
    Sld_Let_max(gWQL.sldLCPan[d], 1000);
    Sld_SetValue(gWQL.sldLCPan[d], panToSliderValue(s.fLCReqdPan[d]), 1);
  }
  {
    // A curve the list does not offer is shown unselected and kept.
    const HeldChangeEvents held({gWQL.cboLCType});
    guiSetGadgetState(gWQL.cboLCType, indexForComboBoxData(gWQL.cboLCType, s.nLCType, -1));
  }
  showProgressRange(s);
  setMainThreadRequest(JIX_MTR_EDIT_UPDATE_DISPLAY);
  editSetDisplayButtonsL();
  rWQL.bLevelsChanged = true;
  getInitLevelAndPan();
  displayDevL();
  setOwnState(gWQL.chkPlayAtReqdLvlAndPan, grEditorOptions.bLCPlayAtReqdLvlAndPan ? 1 : 0);
}

// Recomputes the state of a level change whose target has been put back. The index is checked
// against gnLastSub and the entry must still exist as a level change, so a stale index does
// nothing.
void WQL_setStateAfterTargetPutBack(int j) {
  if (j <= 0 || j > gnLastSub || !aSub[j].bExists || !aSub[j].bSubTypeL) return;
  if (aSub[j].nSubState > JIX_CUE_STATE_READY) return;  // running or done: it keeps its state
  setStateAfterTarget(aSub[j]);
}

// Takes a new target in a fixed order: find it by its text, store the reference, open its media,
// read its present levels, and use those as the starting point of the new required levels.
// Displays, states and descriptions follow once all that is stored. Choices made while the panel
// is being filled are ignored.
void WQL_cboLCCue_Click() {
  if (!shownL() || gbInDisplaySub) return;
  tySub& L = aSub[nEditSubPtr];
  const std::string sText = guiGetGadgetText(gWQL.cboLCCue);
  // The current target's own text is the panel's filling of the list (the
  // target may stand after the change once cues have moved).
  if (L.nLCSubPtr >= 0 && sText == buildLCCueForCBO(L.nLCSubPtr)) return;
  int nCue = -1, nSub = -1, nAud = -1;
  if (!sText.empty())
    for (int c = 1; c <= nEditCuePtr && nSub < 0; c++)
      for (int j = aCue[c].nFirstSubIndex; j > 0 && nSub < 0; j = aSub[j].nNextSubIndex)
        if (buildLCCueForCBO(j) == sText) {
          nCue = c;
          nSub = j;
          if (aSub[j].bSubTypeA || aSub[j].bSubTypeF || aSub[j].bSubTypeI || aSub[j].bSubTypeP) nAud = firstItemOf(j);
          // An item index of 0 or less is turned into -1, the same mark for "no item" used when
          // there is no target.
          if (nAud <= 0) nAud = -1;
        }
  // The same target again is the panel's own filling of the list.
  if (nCue == L.nLCCuePtr && nSub == L.nLCSubPtr) return;
  const int h = preChangeSubL(L.nLCSubPtr, fieldCaption(gWQL.lblCueToAdjust));
  // Kept because the stored target is overwritten just below, and the old one's devices must still
  // be refreshed at the end.
  const int nOldTarget = L.nLCSubPtr;
  L.nLCCuePtr = nCue;
  L.nLCSubPtr = nSub;
  L.nLCAudPtr = nAud;
  if (nSub < 0) {
    // A freshly made sub-cue supplies the default values of the reference fields, so clearing the
    // target leaves them as they are in a new level change.
    const tySub d{};
    L.sLCCue = d.sLCCue;
    L.nLCSubNo = d.nLCSubNo;
    L.nLCSubRef = d.nLCSubRef;
    L.bLCTargetIsA = L.bLCTargetIsF = L.bLCTargetIsI = L.bLCTargetIsP = false;
  } else {
    const tySub& t = aSub[nSub];
    L.sLCCue = t.sCue;
    L.nLCSubNo = t.nSubNo;
    L.nLCSubRef = t.nSubRef;
    L.bLCTargetIsA = t.bSubTypeA;
    L.bLCTargetIsF = t.bSubTypeF;
    L.bLCTargetIsI = t.bSubTypeI;
    L.bLCTargetIsP = t.bSubTypeP;
    setDerivedSubFields(nEditSubPtr, true);
  }
  if (nAud > 0 && aAud[nAud].nFileState != 1 && !aAud[nAud].bAudTypeI) {
    openMediaFile(nAud, 0, -1, 0, true, false);
    setSyncPChanListForAud(nAud);
  }
  // Must come before the loop below, which copies the levels and pans it has read from the target.
  getInitLevelAndPan();
  for (int d = 0; d < kRows; d++) {
    // A relative change starts as no change, +0.0 dB, which is a factor of 1.0. An absolute one
    // starts at the target's present level, so both sound the same until the operator moves
    // something. The pan starts at the target's own in either case.
    if (L.nLCAbsRel == 1) {
      L.sLCReqdDBLevel[d] = "+0.0";
      L.fLCReqdLevel[d] = 1.0f;
    } else {
      L.fLCReqdLevel[d] = L.fLCInitBVLevel[d];
      L.sLCReqdDBLevel[d] = levelToDBString(L.fLCInitBVLevel[d]);
    }
    L.fLCReqdPan[d] = L.fLCInitPan[d];
  }
  setDerivedSubFields(nEditSubPtr, true);
  displayDevL();
  editSetDisplayButtonsL();
  setStateAfterTarget(L);
  setDefaultSubDescr(nEditSubPtr, true);
  setDefaultCueDescr(nEditCuePtr, nEditSubPtr);
  WQL_fcLCSameLevel();
  rWQL.bLevelsChanged = true;
  postChangeSubL(h, L.nLCSubPtr);
  // The old target no longer needs the devices this change raised.
  WQL_refreshTargetDevices(nOldTarget);
  WQL_refreshTargetDevices(L.nLCSubPtr);
  loadGridRow(nEditCuePtr);
  refreshDispPanel(nEditCuePtr, nEditSubPtr, -1, 1);
  focusDummy();
}

void WQL_DisplayOrHidePlayAtReqdLvlAndPan() {
  if (bQLCreated) setVisible(gWQL.chkPlayAtReqdLvlAndPan, 1);
}

// Tries menu, slider, transport button, single gadget and device row in that order, and stops at
// the first that claims the event. Nothing is done unless a level change is shown.
void WQL_EventHandler() {
  if (!shownL()) return;
  if (gnCurrentEventKind == GUI_EVENT_MENU) {
    processMenuEvent(gnCurrentEventMenu);
    return;
  }
  if (gnCurrentEventSlider > 0 && processSliderEvent(gnCurrentEventSlider, gnCurrentSliderEvent)) return;
  const int g = gnCurrentEventGadget, t = gnCurrentEventType;
  // Gadget numbers start at 4096 and the property table at 0, so gadget 4100 uses entry 4. The
  // range test must come before the table is read.
  if (g < 4096 || g > gnLastGadgetNo || g == gWQL.txtDummy) return;
  const tyGadgetProps& r = gaGadgetProps[g - 4096];
  if (r.nStdButtonType >= 16385 && r.nStdButtonType <= 16395) {
    if (t == GUI_TYPE_LEFT_CLICK) {
      logL1(g);
      WQL_transportBtnClick(r.nStdButtonType);
    }
    return;
  }
  if (processSingleGadget(g, t)) return;
  processRowGadget(r.nGadgetNoForEvHdlr, r.nArrayIndex, t);
}

// Returns true when nothing is left to validate: the number is out of range, the gadget has no
// check, or its check passed. The flag is read again after the step, because the step reports its
// outcome through it.
bool WQL_valGadget(int nGadgetNo) {
  if (nGadgetNo < 4096 || nGadgetNo > gnLastGadgetNo) return true;
  const tyGadgetProps& r = gaGadgetProps[nGadgetNo - 4096];
  if (!checkFor(r.nGadgetNoForEvHdlr, r.nArrayIndex)) return true;
  validateGadgetStep(nGadgetNo, r.nGadgetNoForEvHdlr, r.nArrayIndex);
  return !gaGadgetProps[nGadgetNo - 4096].bValidationReqd;
}

// At most one gadget waits in gnValidateGadgetNo; with none waiting the form is valid.
bool WQL_formValidation() { return gnValidateGadgetNo <= 0 || WQL_valGadget(gnValidateGadgetNo); }

// Works from the outside in, as each height is taken from the one set before it: the inner area,
// the detail container, the device list, then the strip below the list.
void WQL_adjustForSplitterSize() {
  if (!bQLCreated || !guiIsGadget(gWQL.scaLevelChange)) return;
  // The inner area never gets shorter than 420 scaled units. At scale 1 a panel 500 high gives
  // 496, while one 300 high gives 420, more than it can show at once.
  const int nInner = std::max(guiGadgetHeight(gWQL.scaLevelChange) - static_cast<int>(std::nearbyint(4 * _ScaleDPI_Y_)),
                              static_cast<int>(std::nearbyint(420 * _ScaleDPI_Y_)));
  guiSetGadgetAttribute(gWQL.scaLevelChange, GUI_ATTR_INNER_HEIGHT, nInner);
  guiResizeGadget(gWQL.cntSubDetailL, GUI_KEEP, GUI_KEEP, GUI_KEEP, nInner - guiGadgetY(gWQL.cntSubDetailL));
  const int nBelow = guiGadgetHeight(gWQL.cntLCInfoBelowDevs);
  // The list takes what remains after its top, the strip below and 6 units of spacing, but at
  // least 88. At scale 1, a container of 400 with the list at 100 and a strip of 60 leaves 234.
  const int nDevs = std::max(guiGadgetHeight(gWQL.cntSubDetailL) - guiGadgetY(gWQL.scaLCDevs) - nBelow -
                                 static_cast<int>(std::nearbyint(6 * _ScaleDPI_Y_)),
                             static_cast<int>(std::nearbyint(88 * _ScaleDPI_Y_)));
  guiResizeGadget(gWQL.scaLCDevs, GUI_KEEP, GUI_KEEP, GUI_KEEP, nDevs);
  guiResizeGadget(gWQL.cntLCInfoBelowDevs, GUI_KEEP,
                  guiGadgetY(gWQL.scaLCDevs) + nDevs + static_cast<int>(std::nearbyint(3 * _ScaleDPI_Y_)), GUI_KEEP,
                  GUI_KEEP);
}

// Hooks the panel's procedures into its entry in the editor's panel table, through which they are
// called. The lambda is needed because displaySub passes three numbers and displaySubL takes just
// the first.
void registerPanelL() {
  tyEditorPanel& p = *editorPanelForNo(JIX_WQL_PANEL);
  p.procs.formLoad = WQL_Form_Load;
  p.procs.displaySub = [](int pSubPtr, int, int) { displaySubL(pSubPtr); };
  p.procs.valGadget = WQL_valGadget;
  p.procs.formValidation = WQL_formValidation;
  p.procs.adjustForSplitterSize = WQL_adjustForSplitterSize;
}
