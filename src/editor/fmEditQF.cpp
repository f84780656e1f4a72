// The audio-file panel's spine: built on first use, filled from the shown
// sub-cue and its item, every event routed to the procedure that handles it,
// fields validated when they lose the focus, the panel re-laid out when the
// editor's splitter moves, and its view kept across an undo or redo.
#include "editor/fmEditQF.h"

#include <cmath>
#include <string>

#include "audio/AudOpen.h"
#include "audio/EditorLists.h"
#include "audio/VUDisplay.h"
#include "common/MenuItems.h"
#include "common/StringUtils.h"
#include "common/TimeText.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/MTC.h"
#include "control/Network.h"
#include "control/SMSControl.h"
#include "dialogs/ColorHandler.h"
#include "dialogs/fmCollectFiles.h"
#include "dialogs/fmFavFiles.h"
#include "dialogs/fmFileLocator.h"
#include "dialogs/fmFileRename.h"
#include "dialogs/fmImport.h"
#include "dialogs/fmImportCSV.h"
#include "dialogs/fmImportDevs.h"
#include "platform/audio/JixAudio.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditSub.h"
#include "graph/Graph2.h"
#include "graph/LvlEnv.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/RequestWord.h"
#include "model/CueCommon.h"
#include "model/EditorPanels.h"
#include "platform/gui/Gui.h"
#include "playback/SamQueue.h"
#include "prodfile/CueFileHandler.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "startup/Tracing.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "windows/AudFilePanelBuilder.h"
#include "windows/EditorBuilders.h"

// State shared by the panel's handlers. In the code here, nCurrDevNo of -1 means no device row is
// current, bEditingCurrPos is true while the operator types a position, and bOrigLevelsStale is
// raised when a sub-cue is shown or a level slider moves.
tyWQFState rWQF;
// displaySubF tests this to build the panel on first use, so nothing is created until an
// audio-file sub-cue is shown.
bool bQFCreated = false;

namespace {

// The row gadget arrays, the loops over them and the index check in checkFor all rest on this
// count, so a valid row runs from 0 to kRows - 1.
constexpr int kRows = JIX_WQF_DEV_ROWS;

// A snapshot of the view. The device is kept both as a row number and as its name and tracks,
// because an undo can move it to another row. For nAudPtr and nDevNo, -1 stands for none.
struct tyDisplayInfo {
  int nAudPtr = -1, nDevNo = -1;
  std::string sLogicalDev, sTracks;
  bool bLevelPointCurrent = false;
  int nLevelPointType = 0, nLevelPointTime = 0;
  int nZoom = 0, nPosition = 0;
};
// There is one snapshot only: a new save overwrites the last, and a restore reads it without
// clearing it.
tyDisplayInfo grWQFDisplayInfo;

// The bounds are tested before aAud is indexed, so -1 or a pointer past the end gives false.
// Slider and gadget events are dropped when this is false.
bool editingF() { return nEditAudPtr >= 0 && nEditAudPtr < static_cast<int>(aAud.size()) && aAud[nEditAudPtr].bAudTypeF; }

// The three log forms differ in what follows the gadget's name: nothing here, the text in logL2,
// the own-drawn state in logL3.
void logL1(int g) { logKeyEvent("WQF_EventHandler", getGadgetName(g)); }
void logL2(int g) { logKeyEvent("WQF_EventHandler", getGadgetName(g) + " = " + guiGetGadgetText(g)); }
void logL3(int g) { logKeyEvent("WQF_EventHandler", getGadgetName(g) + " = " + std::to_string(getOwnState(g))); }

// The validated fields and their checks, in the order the form validation tries them.
struct tyValidated {
  // A row of the table sets one of pSingle and pArray and leaves the other null. They are member
  // pointers, not gadget numbers, so the constant table stays right whenever gWQF is filled.
  int tyWQFGadgets::*pSingle;
  int (tyWQFGadgets::*pArray)[kRows];
  // Returns non-zero when the field is accepted. The index is the device row; fields that stand
  // alone ignore it.
  int (*fnCheck)(int nIndex);
};
int checkSubDescr(int) { return SUB_txtSubDescr_Validate(gWQF.txtSubDescr); }
int checkRelStart(int) { return SUB_txtRelStartTime_Validate(gWQF.txtRelStartTime, gWQF.lblRelStart); }
int checkDBLevel(int n) { return WQF_txtDBLevel_Validate(n); }
int checkCurrPos(int) { return WQF_txtCurrPos_Validate(); }
int checkEndAt(int) { return WQF_txtEndAt_Validate(JIX_WQF_PANEL, 0, 0); }
int checkFadeIn(int) { return WQF_txtFadeInTime_Validate(JIX_WQF_PANEL, 0); }
int checkFadeOut(int) { return WQF_txtFadeOutTime_Validate(JIX_WQF_PANEL, 0); }
int checkFileName(int) { return WQF_txtFileName_Validate(); }
int checkLoopEnd(int) { return WQF_txtLoopEnd_Validate(JIX_WQF_PANEL, 0, 0); }
int checkLoopStart(int) { return WQF_txtLoopStart_Validate(JIX_WQF_PANEL, 0, 0); }
int checkLoopXFade(int) { return WQF_txtLoopXFadeTime_Validate(); }
int checkNumLoops(int) { return WQF_txtNumLoops_Validate(); }
int checkPan(int n) { return WQF_txtPan_Validate(n); }
int checkStartAt(int) { return WQF_txtStartAt_Validate(JIX_WQF_PANEL, 0, 0); }
int checkRelDBLevel(int n) { return WQF_txtRelDBLevel_Validate(n); }

// A field missing from this table is never checked: checkFor gives nullptr for it,
// validateGadgetStep then does nothing and WQF_valGadget reports it as valid.
const tyValidated kValidated[] = {
    {&tyWQFGadgets::txtSubDescr, nullptr, checkSubDescr},
    {&tyWQFGadgets::txtRelStartTime, nullptr, checkRelStart},
    {nullptr, &tyWQFGadgets::txtDBLevel, checkDBLevel},
    {&tyWQFGadgets::txtCurrPos, nullptr, checkCurrPos},
    {&tyWQFGadgets::txtEndAt, nullptr, checkEndAt},
    {&tyWQFGadgets::txtFadeInTime, nullptr, checkFadeIn},
    {&tyWQFGadgets::txtFadeOutTime, nullptr, checkFadeOut},
    {&tyWQFGadgets::txtFileName, nullptr, checkFileName},
    {&tyWQFGadgets::txtLoopEnd, nullptr, checkLoopEnd},
    {&tyWQFGadgets::txtLoopStart, nullptr, checkLoopStart},
    {&tyWQFGadgets::txtLoopXFadeTime, nullptr, checkLoopXFade},
    {&tyWQFGadgets::txtNumLoops, nullptr, checkNumLoops},
    {nullptr, &tyWQFGadgets::txtPan, checkPan},
    {&tyWQFGadgets::txtStartAt, nullptr, checkStartAt},
    // A relative level typed at a level point is taken before a save as the
    // device's own level is.
    {nullptr, &tyWQFGadgets::txtRelDBLevel, checkRelDBLevel},
};

// The check of a gadget (first element and index), nullptr for one not validated.
int (*checkFor(int nFirst, int nIndex))(int) {
  for (const tyValidated& v : kValidated) {
    if (v.pSingle && gWQF.*v.pSingle == nFirst) return v.fnCheck;
    // An array is recognised by its first element, with the row passed beside it. The level field
    // of the fourth row arrives as nFirst = txtDBLevel[0] and nIndex = 3.
    if (v.pArray && (gWQF.*v.pArray)[0] == nFirst && nIndex >= 0 && nIndex < kRows) return v.fnCheck;
  }
  return nullptr;
}

// Runs the field's check if one is still owed. A pass clears the debt and the pending gadget; a
// failure keeps both, so the next attempt checks again, and asks for the focus to return to the
// field.
void validateGadgetStep(int g, int nFirst, int nIndex) {
  int (*fn)(int) = checkFor(nFirst, nIndex);
  // Gadget numbers start at 4096, so gadget 4100 has its properties at entry 4. Callers must pass
  // a number in range, as no bounds are tested here.
  if (!fn || !gaGadgetProps[g - 4096].bValidationReqd) return;
  if (fn(nIndex)) {
    gaGadgetProps[g - 4096].bValidationReqd = 0;
    if (gnValidateGadgetNo == g) gnValidateGadgetNo = 0;
    logL2(g);
  } else if (gnFocusGadgetAfterValidation == 0) {
    // Only the first failing field claims the focus: a later failure must not replace a request
    // that is still waiting.
    gnFocusGadgetAfterValidation = g;
  }
}

bool shownAndEnabled(int g) { return getVisible(g) && getEnabled(g); }

// Menu items and keyboard shortcuts arrive here before WQF_EventHandler has tested editingF, so
// the procedures called cannot count on an audio item being edited.
void processMenuEvent(int nItem) {
  switch (nItem) {
    case WQF_mnu_AddFadeInLvlPt: WQF_mnuAddLevelPoint(4); break;
    case WQF_mnu_AddFadeOutLvlPt: WQF_mnuAddLevelPoint(6); break;
    case WQF_mnu_AddStdLvlPt: WQF_mnuAddLevelPoint(5); break;
    case WQF_mnu_RemoveLvlPt: WQF_mnuRemoveLevelPoint(); break;
    // In these calls the first argument is 0 for the previous point and 1 for the next; the second
    // is 0 for level, 1 for pan, and -1 for the items that name neither.
    case WQF_mnu_SameLvlAsPrev: WQF_mnuSameAs(0, 0); break;
    case WQF_mnu_SameLvlAsNext: WQF_mnuSameAs(1, 0); break;
    case WQF_mnu_SamePanAsPrev: WQF_mnuSameAs(0, 1); break;
    case WQF_mnu_SamePanAsNext: WQF_mnuSameAs(1, 1); break;
    case WQF_mnu_SameAsPrev: WQF_mnuSameAs(0, -1); break;
    case WQF_mnu_SameAsNext: WQF_mnuSameAs(1, -1); break;
    case WQF_mnu_ShowLvlCurvesSel: WQF_mnuShowLvlCurvesSel(); break;
    case WQF_mnu_ShowPanCurvesSel: WQF_mnuShowPanCurvesSel(); break;
    case WQF_mnu_ShowLvlCurvesOther: WQF_mnuShowLvlCurvesOther(); break;
    case WQF_mnu_ShowPanCurvesOther: WQF_mnuShowPanCurvesOther(); break;
    case WQF_mnu_SetPos: WQF_mnuSetPos(); break;
    // The transport shortcuts act only while their button is shown and enabled, so a key cannot do
    // what the button would refuse at that moment.
    case JIX_WETF_Rewind:
      if (shownAndEnabled(gWQF.btnEditRewind)) WQF_btnEditRewind_Click();
      break;
    case JIX_WETF_PlayPause:
      // One shortcut serves two buttons: play is tried first and pause only if play is not
      // available. With neither available the key does nothing.
      if (shownAndEnabled(gWQF.btnEditPlay)) WQF_btnEditPlay_Click();
      else if (shownAndEnabled(gWQF.btnEditPause)) WQF_btnEditPause_Click();
      break;
    case JIX_WETF_Stop:
      if (shownAndEnabled(gWQF.btnEditStop)) WQF_btnEditStop_Click();
      break;
    case JIX_WETF_DecLevels: WQF_adjustAllLevels(-1); break;
    case JIX_WETF_IncLevels: WQF_adjustAllLevels(1); break;
    case JIX_ALLF_BumpLeft:
    case JIX_ALLF_BumpRight: WQF_bumpFocusedTimeField(nItem); break;
    default: break;
  }
}

int rowOf(const int (&aSliders)[kRows], int nSlider) {
  for (int n = 0; n < kRows; n++)
    if (aSliders[n] == nSlider) return n;
  return -1;
}

// True when the slider is one of the panel's.
bool processSliderEvent(int nSlider, int e) {
  // Other slider events are ignored, yet the function still returns true for a slider of this
  // panel, which stops the caller from handling the event a second time as a gadget's.
  const bool bActed = e == JIX_SLD_EVENT_MOUSE_DOWN || e == JIX_SLD_EVENT_MOUSE_UP || e == JIX_SLD_EVENT_SCROLL;
  if (nSlider == gWQF.sldProgress) {
    if (bActed) WQF_sldProgress_Common(e);
    return true;
  }
  if (nSlider == gWQF.sldPosition) {
    if (bActed) WQF_sldPosition_Event(e);
    return true;
  }
  if (const int n = rowOf(gWQF.sldLevel, nSlider); n >= 0) {
    // Pressing the mouse on a row's slider only makes that row current. The level is taken on a
    // scroll or on the release, and that is also when the original levels are marked stale.
    if (e == JIX_SLD_EVENT_MOUSE_DOWN) {
      WQF_setCurrentDevInfo(n, 1, 0, 0);
    } else if (bActed) {
      WQF_fcSldLevel(n);
      rWQF.bOrigLevelsStale = true;
    }
    return true;
  }
  // Works as the level sliders do, except that a change of pan leaves the original levels' mark
  // alone.
  if (const int n = rowOf(gWQF.sldPan, nSlider); n >= 0) {
    if (e == JIX_SLD_EVENT_MOUSE_DOWN) WQF_setCurrentDevInfo(n, 1, 0, 0);
    else if (bActed) WQF_fcSldPan(n);
    return true;
  }
  return false;
}

void processStdButton(int nType) {
  switch (nType) {
    case 16389: WQF_btnEditFadeOut_Click(); break;
    case 16387: WQF_btnEditPause_Click(); break;
    case 16386: WQF_btnEditPlay_Click(); break;
    case 16390: WQF_btnEditStop_Click(); break;
    case 16388: WQF_btnEditRelease_Click(); break;
    case 16385: WQF_btnEditRewind_Click(); break;
    default: break;
  }
}

bool isTimeField(int g) {
  const tyWQFGadgets& w = gWQF;
  for (int n : {w.txtStartAt, w.txtEndAt, w.txtLoopStart, w.txtLoopEnd, w.txtLoopXFadeTime, w.txtFadeInTime,
                w.txtFadeOutTime})
    if (g == n) return true;
  return false;
}

// Buttons and check boxes act on a click only: the own-drawn boxes also
// report the pointer passing over them.
bool isClickOnly(int g) {
  const tyWQFGadgets& w = gWQF;
  // A gadget added here must also have its branch in processClick, because whatever that function
  // does not name goes to WQF_WEM_Button_Click.
  for (int n : {w.btnEndAt, w.btnFadeInTime, w.btnFadeOutTime, w.btnLoopEnd, w.btnLoopStart, w.btnStartAt,
                w.chkAutoScroll, w.chkLoop, w.chkLoopLinked, w.cmdBrowse, w.cmdClear, w.cmdReset, w.cmdViewAll,
                w.cmdViewPlayable, w.cmdRename})
    if (g == n) return true;
  return false;
}

void processClick(int g) {
  const tyWQFGadgets& w = gWQF;
  if (g == w.chkAutoScroll || g == w.chkLoop || g == w.chkLoopLinked) {
    logL3(g);
    if (g == w.chkAutoScroll) WQF_chkAutoScroll_Click();
    else if (g == w.chkLoop) WQF_chkLoop_Click();
    else WQF_chkLoopLinked_Click();
  } else if (g == w.cmdRename) {
    // The cue has to pass its validation before the file is renamed. If valCue fails, the click
    // has no effect and is not logged.
    if (nEditAudPtr >= 0 && valCue(0)) {
      logL1(g);
      WFR_renameAudFile(aAud[nEditAudPtr].sFileName, "F");
    }
  } else if (g == w.cmdBrowse || g == w.cmdClear || g == w.cmdReset || g == w.cmdViewAll || g == w.cmdViewPlayable) {
    logL1(g);
    if (g == w.cmdBrowse) WQF_cmdBrowse_Click();
    else if (g == w.cmdClear) WQF_cmdClear_Click();
    else if (g == w.cmdReset) WQF_cmdReset_Click();
    else if (g == w.cmdViewAll) WQF_cmdViewAll_Click();
    else WQF_cmdViewPlayable_Click();
  } else {
    // What remains are the six buttons beside the time fields: start, end, loop start, loop end,
    // fade in and fade out. One procedure serves them and tells them apart by gadget number.
    logL1(g);
    WQF_WEM_Button_Click(g);
  }
}

// Rows of the gadget table that name one gadget; false when none matched.
bool processSingleGadget(int g, int t) {
  const tyWQFGadgets& w = gWQF;
  const bool bChange = t == GUI_TYPE_CHANGE, bLost = t == GUI_TYPE_LOST_FOCUS;
  if (g == w.txtSubDescr) {
    if (bChange) SUB_txtSubDescr_Change(w.txtSubDescr, w.lblSubDescr);
    else if (bLost) validateGadgetStep(g, g, 0);
  } else if (g == w.txtRelStartTime) {
    if (bChange) SUB_txtRelStartTime_Change();
    else if (bLost) validateGadgetStep(g, g, 0);
  } else if (g == w.cboRelStartMode) {
    if (bChange) {
      logL2(g);
      SUB_cboRelStartMode_Click(g);
    }
  } else if (isClickOnly(g)) {
    // True means the gadget was recognised, not that something was done. Returning false here
    // would send the event on to processRowGadget.
    if (t != GUI_TYPE_LEFT_CLICK) return true;
    processClick(g);
  } else if (g == w.cboDevSel || g == w.cboGraphDisplayMode || g == w.cboLevelSel || g == w.cboPanSel) {
    if (!bChange) return true;
    logL2(g);
    if (g == w.cboDevSel) WQF_cboDevSel_Click();
    else if (g == w.cboGraphDisplayMode) WQF_cboGraphDisplayMode_Click();
    else if (g == w.cboLevelSel) WQF_cboLevelSel_Click();
    else WQF_cboPanSel_Click();
  } else if (g == w.cntAudioControls || g == w.cntSubDetailF || g == w.cvsSideLabels || g == w.scaDevs ||
             g == w.txtDummy) {
  } else if (g == w.cvsGraph) {
    WQF_cvsGraph_Event();
  } else if (g == w.trbZoom) {
    WQF_trbZoom_Change();
  } else if (g == w.txtCurrPos) {
    // The program's own showing of the position fires changes too: only the
    // operator's typing, in the focused field, holds the refresh off.
    if (bChange) {
      if (guiGetActiveGadget(WET) == g) rWQF.bEditingCurrPos = true;
    } else if (bLost) {
      // The typed position is checked while the flag still holds the refresh off; clearing the
      // flag first would let a refresh overwrite the text before it is read.
      validateGadgetStep(g, g, 0);
      rWQF.bEditingCurrPos = false;
    }
  } else if (isTimeField(g) || g == w.txtNumLoops) {
    if (bChange) fieldChange();
    else if (bLost) validateGadgetStep(g, g, 0);
    // This runs for any event type, gaining the focus included, so the bump shortcuts are brought
    // up to date as the operator moves between time fields.
    if (isTimeField(g)) setBumpTimeFieldShortcuts();
  } else {
    return false;
  }
  return true;
}

// Rows of the gadget table that name a device-row array.
void processRowGadget(int nFirst, int n, int t) {
  const tyWQFGadgets& w = gWQF;
  // nFirst only identifies the array. The gadget that had the event is taken from the global, and
  // it is the one to log and validate.
  const int g = gnCurrentEventGadget;
  if (nFirst == w.btnCenter[0]) {
    if (t != GUI_TYPE_LEFT_CLICK) return;
    logL1(g);
    WQF_btnCenter_Click(n);
  } else if (nFirst == w.cboLogicalDevF[0] || nFirst == w.cboTracks[0] || nFirst == w.cboTrim[0]) {
    if (t != GUI_TYPE_CHANGE) return;
    logL2(g);
    if (nFirst == w.cboLogicalDevF[0]) WQF_cboLogicalDevF_Click(n);
    else if (nFirst == w.cboTracks[0]) WQF_cboTracks_Click(n);
    else WQF_cboTrim_Click(n);
  } else if (nFirst == w.chkDevInclude[0]) {
    if (t != GUI_TYPE_LEFT_CLICK) return;
    logL3(g);
    WQF_chkDevInclude_Click(n);
  } else if (nFirst == w.lblDevNo[0]) {
    if (t == GUI_TYPE_FOCUS) WQF_lblDevNo_Click(n);
  } else if (nFirst == w.txtDBLevel[0] || nFirst == w.txtPan[0] || nFirst == w.txtRelDBLevel[0]) {
    // Entering a level or pan field makes its row current, typing goes through fieldChange, and
    // leaving the field runs its check.
    if (t == GUI_TYPE_FOCUS) WQF_setCurrentDevInfo(n, 1, 1, 0);
    else if (t == GUI_TYPE_CHANGE) fieldChange();
    else if (t == GUI_TYPE_LOST_FOCUS) validateGadgetStep(g, nFirst, n);
  }
}

// Selects the entry that matches the text. On a used row, a text the list does not hold falls back
// to entry 0, provided the list has entries. On an unused row, an empty text gives -1, which
// leaves nothing selected.
void showComboText(int nCombo, const std::string& sText, bool bUsed) {
  int nIndex = sText.empty() ? -1 : indexForComboBoxText(nCombo, sText, -1);
  if (nIndex < 0 && bUsed && guiCountGadgetItems(nCombo) > 0) nIndex = 0;
  selectGadgetItem(nCombo, nIndex);
}

// Fills every row, used or not, so that nothing of the sub-cue shown before stays visible. A row
// counts as used when its logical device has a name.
void fillDeviceRows() {
  const tyAud& a = aAud[nEditAudPtr];
  for (int n = 0; n < kRows; n++) {
    guiSetGadgetText(gWQF.lblDevNo[n], std::to_string(n + 1));
    const bool bUsed = !a.sLogicalDev[n].empty();
    const int c = gWQF.cboLogicalDevF[n];
    selectGadgetItem(c, std::max(0, indexForComboBoxText(c, a.sLogicalDev[n], 0)));
    WQF_fcLogicalDev(n);
    // The track list depends on the item and row, so it is filled before the stored tracks are
    // looked up in it.
    showCboTracksForAud(gWQF.cboTracks[n], nEditAudPtr, n);
    showComboText(gWQF.cboTracks[n], tracksShown(a.sTracks[n]), bUsed);
    // A used row's trim stored under another spelling than the list's
    // ("-10dB") shows as the entry of its value.
    if (bUsed) selectGadgetItem(gWQF.cboTrim[n], std::max(0, trimComboEntry(gWQF.cboTrim[n], a.sDBTrim[n])));
    else showComboText(gWQF.cboTrim[n], a.sDBTrim[n], bUsed);
    WQF_displayLevelAndPanForDev(n, bUsed ? 1 : 0);
  }
}

// Needs a valid nEditAudPtr. Shows the file name, fills the device selector, picks the current
// row, opens the file if it has not been opened, and leaves the graph to a queued request.
void showFileAndGraph() {
  tyAud& a = aAud[nEditAudPtr];
  guiSetStringText(gWQF.txtFileName, a.sStoredFileName);
  jixGadgetToolTip(gWQF.txtFileName, a.sFileName);
  // The information line's text waits for the file's facts: every path
  // below writes it through displayFileInfoF, so that the line of a file
  // opened here is not written as nothing first and laid out again with its
  // facts. Its look is set now, as it stays where the opened item shows
  // neither facts nor an error.
  WQF_prepareFileTypeExt(nEditAudPtr);
  WQF_fcPlaceHolder();
  WQF_fcFileExt(1);
  WQF_populateCboDevSel();
  if (guiCountGadgetItems(gWQF.cboDevSel) > 0) guiSetGadgetState(gWQF.cboDevSel, 0);
  setOwnState(gWQF.chkAutoScroll, grEditorOptions.bAutoScroll ? 1 : 0);
  guiSetGadgetState(gWQF.cboGraphDisplayMode,
                    indexForComboBoxData(gWQF.cboGraphDisplayMode, grEditorOptions.nGraphDisplayMode, -1));
  int nRow = 0;
  // Counting down makes the lowest used row win: with rows 1 and 3 in use, nRow becomes 3 and then
  // 1. With no row in use it stays 0.
  for (int n = kRows - 1; n >= 0; n--)
    if (!a.sLogicalDev[n].empty()) nRow = n;
  WQF_setCurrentDevInfo(nRow, 0, 1, 1);
  bool bShown = false;
  if (!trimBlanks(guiGetGadgetText(gWQF.txtFileName)).empty()) {
    if (a.nFileState == 0) {
      setIgnoreDevInds(nEditAudPtr, true);
      openMediaFile(nEditAudPtr, 0, -1, 0, false, false);
      setSyncPChanListForAud(nEditAudPtr);
    }
    WQF_initGraphInfo();
    // The state is read again after the opening, so a file opened a moment ago takes the same path
    // as one that was open already.
    if (aAud[nEditAudPtr].nFileState == 1) {
      displayFileInfoF(1, 0);
      bShown = true;
    } else {
      drawWholeGraphArea();
    }
  } else {
    WQF_initGraphInfo();
    drawWholeGraphArea();
  }
  // The paths without an open file write the information line here; bShown keeps it from being
  // written twice for an open one.
  if (!bShown) displayFileInfoF(1, 0);
  // The position slider that would draw the new view is not built yet: the
  // graph is drawn once the event is over, as an edit's is.
  samAddRequest("displaySubF", JIX_SAM_DRAW_GRAPH);
}

}  // namespace

void WQF_Form_Load() {
  // The gadgets must exist first, since every step below fills, measures or colours them.
  createfmEditQF();
  rWQF.bValidationInProgress = false;
  rWQF.bEditingCurrPos = false;
  for (int n = 0; n < kRows; n++) populateCboTrim(gWQF.cboTrim[n]);
  WQF_populateCboLevelSel();
  WQF_populateCboPanSel();
  const int c = gWQF.cboGraphDisplayMode;
  guiClearGadgetItems(c);
  // The number beside each text is the stored mode, not its place in the list. Mode 0 is the third
  // entry, so a choice is looked up by its data: indexForComboBoxData turns mode 0 into index 2.
  jixAddGadgetItem(c, Lang("WQF", "GraphFile"), 2);
  jixAddGadgetItem(c, Lang("WQF", "GraphFileN"), 3);
  jixAddGadgetItem(c, Lang("WQF", "GraphAdj"), 0);
  jixAddGadgetItem(c, Lang("WQF", "GraphAdjN"), 1);
  setComboBoxWidth(c, -1);
  fitGraphViewRow();
  graphInit(rMG2, JIX_GRAPH_EDITOR);
  tyEditorPanel* p = editorPanelForNo(JIX_WQF_PANEL);
  p->nContainer = gWQF.scaSoundFile;
  p->nSpecialContainer = gWET.cntSpecialQF;
  WQF_drawForm();
}

void WQF_drawForm() {
  SUB_populateCboRelStartMode(gWQF.cboRelStartMode, "F");
  colorEditorComponent(JIX_WQF_PANEL);
  guiSetGadgetColor(gWQF.txtFileTypeExt, GUI_COLOR_FRONT, getSubTextColor(-5));
  guiSetGadgetColor(gWQF.txtFileTypeExt, GUI_COLOR_BACK, getSubBackColor(-5));
  guiSetGadgetColor(gWQF.lnTimes, GUI_COLOR_BACK, getSubTextColor(-5));
  for (int g : {gWQF.txtStartAt, gWQF.txtEndAt}) {
    setEnabled(g, 1);
    setTextBoxBackColor(g);
  }
  Sld_SetEnabled(gWQF.sldProgress, 1);
}

// Fills the whole panel from one sub-cue and makes that sub-cue's first audio item the edited one.
// The order matters, as nEditAudPtr must be set before the item's part of the panel is filled.
void displaySubF(int pSubPtr) {
  // Through the switchboard, so that the panel counts as loaded there too.
  if (!bQFCreated) createfmEditSubIfReqd("F");
  getSubTypeFileLabel(gWQF.lblSubCueType, pSubPtr);
  rWQF.bEditingCurrPos = false;
  // Forgets the row of the sub-cue shown before; showFileAndGraph chooses a new one if there is an
  // item.
  rWQF.nCurrDevNo = -1;
  propogateProdDevs("F");
  const tySub& s = aSub[pSubPtr];
  guiSetStringText(gWQF.txtSubDescr, s.sSubDescr);
  setSubDescrToolTip(gWQF.txtSubDescr);
  SUB_setCboRelStartMode(gWQF.cboRelStartMode, s.nRelStartMode);
  guiSetStringText(gWQF.txtRelStartTime, s.nRelStartMode != 0 ? timeToString(s.nRelStartTime, s.nRelStartTime)
                                                              : timeToStringBWZ(s.nRelStartTime, s.nRelStartTime));
  nEditAudPtr = s.nFirstAudIndex;
  // Done before the test for an item, so a sub-cue without one has these controls set up too.
  WQF_initUnusedRelLevelEtcControls();
  if (nEditAudPtr >= 0) {
    // The device list's choice is taken below and the graph drawn once the
    // event is over: the fill's own settings of it draw nothing more.
    const HeldChangeEvents held({gWQF.cboDevSel});
    // This fills the device selector, so it has to come before WQF_processDevSel, which acts on
    // the choice made there.
    showFileAndGraph();
    rWQF.bLevelPointCurrent = false;
    fillDeviceRows();
    WQF_setClearState();
    WQF_processDevSel();
    aAud[nEditAudPtr].bRepositionedWhileStopped = false;
    editSetDisplayButtonsF();
  }
  rWQF.bOrigLevelsStale = true;
  setMainThreadRequest(JIX_MTR_EDIT_UPDATE_DISPLAY);
}

// Sorts an event by kind: menu, slider, dropped files, standard button, single gadget, and last a
// device row. Each stage returns once it has taken the event, so a gadget is handled in one place.
void WQF_EventHandler() {
  if (gnCurrentEventKind == GUI_EVENT_MENU) {
    processMenuEvent(gnCurrentEventMenu);
    return;
  }
  if (gnCurrentEventSlider > 0) {
    if (!editingF()) return;
    // A slider that is not one of the panel's falls through and is looked at as an ordinary gadget
    // event.
    if (processSliderEvent(gnCurrentEventSlider, gnCurrentSliderEvent)) return;
  }
  if (!editingF()) return;
  const int g = gnCurrentEventGadget, t = gnCurrentEventType;
  // Keeps the index into gaGadgetProps within the gadgets created so far.
  if (g < 4096 || g > gnLastGadgetNo) return;
  if (gnCurrentEventKind == GUI_EVENT_GADGET_DROP) {
    if (g == gWQF.txtFileName) WQF_txtFileName_DropFiles();
    return;
  }
  const tyGadgetProps& r = gaGadgetProps[g - 4096];
  if (r.nStdButtonType >= 16385 && r.nStdButtonType <= 16390) {
    if (t == GUI_TYPE_LEFT_CLICK) processStdButton(r.nStdButtonType);
    return;
  }
  if (processSingleGadget(g, t)) return;
  processRowGadget(r.nGadgetNoForEvHdlr, r.nArrayIndex, t);
}

// True lets the caller go on. Gadgets out of range or without a check count as valid; for the
// others, the flag still being set after the check means the value was refused.
bool WQF_valGadget(int nGadgetNo) {
  if (nGadgetNo < 4096 || nGadgetNo > gnLastGadgetNo) return true;
  const tyGadgetProps& r = gaGadgetProps[nGadgetNo - 4096];
  if (!checkFor(r.nGadgetNoForEvHdlr, r.nArrayIndex)) return true;
  validateGadgetStep(nGadgetNo, r.nGadgetNoForEvHdlr, r.nArrayIndex);
  return !gaGadgetProps[nGadgetNo - 4096].bValidationReqd;
}

// Only the one gadget waiting for validation is checked here, not the whole table; with none
// waiting the form is valid.
bool WQF_formValidation() { return gnValidateGadgetNo <= 0 || WQF_valGadget(gnValidateGadgetNo); }

void WQF_adjustForSplitterSize() {
  if (!guiIsWindow(WET) || !guiIsGadget(gWQF.scaSoundFile)) return;
  // The content follows the scroll area but never gets lower than 273 scaled units. With a scale
  // of 1 and an edge of 2, an area 300 high gives 298, and one 200 high gives 273, which then
  // scrolls.
  const int nInner = std::max(guiGadgetHeight(gWQF.scaSoundFile) - guiEdgeWidth(),
                              static_cast<int>(std::nearbyint(273 * _ScaleDPI_Y_)));
  guiSetGadgetAttribute(gWQF.scaSoundFile, GUI_ATTR_INNER_HEIGHT, nInner);
  guiResizeGadget(gWQF.cntSubDetailF, GUI_KEEP, GUI_KEEP, GUI_KEEP, nInner - guiGadgetY(gWQF.cntSubDetailF));
  // The device controls take the height left above the test strip. At scale 1, with a detail area
  // of 273, controls at 100 and a strip of 40, they get 125; the strip then starts at 230 and ends
  // at 270, 3 above the bottom.
  const int nControls = static_cast<int>(std::nearbyint(guiGadgetHeight(gWQF.cntSubDetailF) -
                                                        guiGadgetY(gWQF.cntAudioControls) -
                                                        guiGadgetHeight(gWQF.cntTest) - 8 * _ScaleDPI_Y_));
  guiResizeGadget(gWQF.cntAudioControls, GUI_KEEP, GUI_KEEP, GUI_KEEP, nControls);
  guiResizeGadget(gWQF.scaDevs, GUI_KEEP, GUI_KEEP, GUI_KEEP, nControls - guiGadgetY(gWQF.scaDevs));
  guiResizeGadget(gWQF.cntTest, GUI_KEEP,
                  static_cast<int>(std::nearbyint(guiGadgetY(gWQF.cntAudioControls) + nControls + 5 * _ScaleDPI_Y_)),
                  GUI_KEEP, GUI_KEEP);
  const int w = guiWindowWidth(WET);
  // The graph is resized only when the window's width has changed, so dragging the splitter up or
  // down does not reset its view. A width of 0 is ignored.
  if (guiGadgetWidth(gWET.cntSpecialQF) != w && w > 0) {
    guiResizeGadget(gWET.cntSpecialQF, GUI_KEEP, GUI_KEEP, w, GUI_KEEP);
    guiResizeGadget(gWQF.cntGraphDisplay, GUI_KEEP, GUI_KEEP, w - 2 * guiEdgeWidth(), GUI_KEEP);
    guiResizeGadget(gWQF.cntGraph, GUI_KEEP, GUI_KEEP,
                    guiGadgetWidth(gWQF.cntGraphDisplay) - guiGadgetWidth(gWQF.cvsSideLabels) -
                        guiGadgetX(gWQF.cvsSideLabels) - 2,
                    GUI_KEEP);
    resizeGraph(rMG2, JIX_GRAPH_EDITOR);
    if (getEnabled(gWQF.cmdViewAll)) WQF_cmdViewAll_Click();
  }
}

namespace {

// The row the graph showed, when it still holds the device and tracks it
// held: two rows may send to the same device, and the first of them is not
// the one the operator was on. Otherwise the row that now holds them, row 0
// when none does.
int restoredRow(const tyDisplayInfo& d) {
  const tyAud& a = aAud[nEditAudPtr];
  if (d.nDevNo >= 0 && d.nDevNo < kRows && a.sLogicalDev[d.nDevNo] == d.sLogicalDev &&
      a.sTracks[d.nDevNo] == d.sTracks)
    return d.nDevNo;
  // A negative answer, meaning no row holds the device and tracks, becomes row 0.
  return std::max(0, getDevNoForLogicalDev(nEditAudPtr, d.sLogicalDev, d.sTracks));
}

}  // namespace

// Mode 0 takes the snapshot; any other mode puts it back. The restore has to come after the panel
// has been shown again, because it selects among rows and list entries that the display fills.
void WQF_saveOrSetDisplayInfo(int nMode) {
  tyDisplayInfo& d = grWQFDisplayInfo;
  if (nMode == 0) {
    // Starts from the defaults, so a save without an item or a current row keeps nothing of the
    // earlier snapshot.
    d = tyDisplayInfo{};
    d.nAudPtr = nEditAudPtr;
    if (nEditAudPtr >= 0) {
      if (rWQF.nCurrDevNo >= 0) {
        d.nDevNo = rWQF.nCurrDevNo;
        d.sLogicalDev = aAud[nEditAudPtr].sLogicalDev[rWQF.nCurrDevNo];
        d.sTracks = aAud[nEditAudPtr].sTracks[rWQF.nCurrDevNo];
      }
      d.bLevelPointCurrent = rWQF.bLevelPointCurrent;
      d.nLevelPointType = rWQF.nCurrLevelPointType;
      d.nLevelPointTime = rWQF.nCurrLevelPointTime;
    }
    d.nZoom = guiIsGadget(gWQF.trbZoom) ? guiGetGadgetState(gWQF.trbZoom) : 0;
    d.nPosition = gWQF.sldPosition > 0 ? Sld_GetValue(gWQF.sldPosition) : 0;
    return;
  }
  // The snapshot fits only the item it was taken from. If another item is being edited by now, the
  // view stays as the display left it.
  if (d.nAudPtr != nEditAudPtr || nEditAudPtr < 0) return;
  WQF_setCurrentDevInfo(restoredRow(d), 1, 1, 0);
  // A level point is found again by its type and time, since its index may differ after an undo.
  // If it is gone, the result is -1 and the selector keeps its choice.
  const int p =
      d.bLevelPointCurrent ? getLevelPointIndexForType(nEditAudPtr, d.nLevelPointType, d.nLevelPointTime) : -1;
  if (p >= 0) {
    // The panel shown afresh selects the devices: the selector names the
    // point again, as do the undo descriptions of the next edits.
    const HeldChangeEvents held({gWQF.cboDevSel});
    const int c = gWQF.cboDevSel;
    guiSetGadgetState(c, std::max(0, indexForComboBoxData(c, p, 0)));
    WQF_processDevSel();
  }
  if (guiIsGadget(gWQF.trbZoom)) {
    // Zoom is restored before position, so the position is compared with the slider's limits as
    // they are at that zoom. A position outside them is dropped.
    guiSetGadgetState(gWQF.trbZoom, d.nZoom);
    WQF_processZoom(1);
  }
  // The maximum is a place too: the view scrolled to the file's end.
  if (gWQF.sldPosition > 0 && d.nPosition >= Sld_GetMin(gWQF.sldPosition) &&
      d.nPosition <= Sld_GetMax(gWQF.sldPosition)) {
    Sld_SetValue(gWQF.sldPosition, d.nPosition, 1);
    WQF_processPositionChange(d.nPosition);
  }
}

// Hands the panel's procedures to the editor's table. Only pointers are stored, so this can run
// before the panel is built. The display entry takes three arguments, of which this panel uses the
// first.
void registerPanelF() {
  tyEditorPanel& p = *editorPanelForNo(JIX_WQF_PANEL);
  p.procs.formLoad = WQF_Form_Load;
  p.procs.displaySub = [](int pSubPtr, int, int) { displaySubF(pSubPtr); };
  p.procs.valGadget = WQF_valGadget;
  p.procs.formValidation = WQF_formValidation;
  p.procs.adjustForSplitterSize = WQF_adjustForSplitterSize;
}
