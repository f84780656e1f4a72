// The playlist panel's spine: built on first use, its rows made from the
// shown sub-cue's items in item order with one empty row, the current row
// highlighted, and the operator's clicks and drops routed to their handlers.
#include "editor/fmEditQP.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/AudOpen.h"
#include "audio/EditorLists.h"
#include "common/MenuItems.h"
#include "common/TimeText.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditSub.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "model/CueCommon.h"
#include "model/EditorPanels.h"
#include "model/CueListHandler.h"
#include "model/SharedConsts.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/RequestWord.h"
#include "startup/Tracing.h"
#include "platform/gui/Gui.h"
#include "playback/Threads.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "windows/SubPanels.h"

// What the panel keeps between events: the current row, the folder tick and the place of a drop;
// -1 in a row field stands for no row.
tyWQPState rWQP;

namespace {

// The gate WQP_EventHandler passes first: the shown sub-cue must be a playlist and the gadgets
// must exist, since the tests after it compare against gadget numbers in gWQP.
bool shownP() { return nEditSubPtr > 0 && aSub[nEditSubPtr].bSubTypeP && bQPCreated; }

// The list and its two indexes are reset along with the gadgets, so that rowOfGadget cannot find a
// row of the playlist shown before.
void freeRows() {
  jixOpenGadgetList(gWQP.scaFiles);
  for (const tyWQPFile& r : gaWQPFile) condFreeGadget(r.cntFile);
  jixCloseGadgetList();
  gaWQPFile.clear();
  gnWQPFileCurrent = -1;
  gnWQPHighlightGadget = 0;
}

}  // namespace

// The gadgets are created first because the lines after it fill or address them. Each list filled
// here directly is cleared beforehand, so a second load does not double its entries.
void WQP_Form_Load() {
  createfmEditQP();
  guiEnableGadgetDrop(gWQP.scaFiles, WQP_DropCallback);
  rWQP.nCurrRow = -1;
  // The box starts as the editor's preference and then stays as the operator
  // ticks it, from one playlist shown to the next.
  rWQP.bShowFileFolders = grEditorOptions.bShowFileFoldersInEditor;
  SUB_populateCboRelStartMode(gWQP.cboRelStartMode, "P");
  for (int d = 0; d < JIX_WQP_DEVS; d++) populateCboTrim(gWQP.cboSubTrim[d]);
  guiClearGadgetItems(gWQP.cboTransType);
  // Each entry is numbered by the count before it, 0 for None up to 3 for Wait, so the order of
  // these keys fixes the numbers.
  for (const char* sKey : {"cboTransTypeNone", "cboTransTypeCrossFade", "cboTransTypeMix", "cboTransTypeWait"})
    jixAddGadgetItem(gWQP.cboTransType, Lang("WQP", sKey), guiCountGadgetItems(gWQP.cboTransType));
  guiClearGadgetItems(gWQP.cboPLTestMode);
  // The position in this list is the mode itself: displaySubP selects entry gnPLTestMode and
  // processSingle compares the selected index with it, so an entry must not be moved.
  for (int m = 0; m < 4; m++)
    jixAddGadgetItem(gWQP.cboPLTestMode, Lang("WQP", ("PLTestMode" + std::to_string(m)).c_str()), m);
  WQP_drawForm();
  editorPanelForNo(JIX_WQP_PANEL)->nContainer = gWQP.scaSubPanel;
}

void WQP_drawForm() {
  colorEditorComponent(JIX_WQP_PANEL);
  // Set after the panel's general colouring, so that the title keeps its own background.
  guiSetGadgetColor(gWQP.txtPLTitle, GUI_COLOR_BACK, 0xF0F0F0);
}

// Works from the outside in: the scrolled area's inner height, the detail container that fills it,
// the file list that takes what is left, then the strip below the list. Each step uses heights set
// by the one before, so the order matters.
void WQP_adjustForSplitterSize() {
  if (!bQPCreated || !guiIsGadget(gWQP.scaPlaylist)) return;
  const auto scaled = [](double v) { return static_cast<int>(std::nearbyint(v * _ScaleDPI_Y_)); };
  // The content never gets lower than 448 scaled units: at a scale of 1.5 that is 672 pixels, and
  // a shorter panel scrolls instead of squeezing the file list.
  const int nInner = std::max(guiGadgetHeight(gWQP.scaPlaylist) - guiEdgeWidth(), scaled(448));
  guiSetGadgetAttribute(gWQP.scaPlaylist, GUI_ATTR_INNER_HEIGHT, nInner);
  guiResizeGadget(gWQP.cntSubDetailP, GUI_KEEP, GUI_KEEP, GUI_KEEP, nInner - guiGadgetY(gWQP.cntSubDetailP));
  // Six scaled units are kept free around the strip, three of them above it. Halves round to even
  // by default, so at a scale of 1.5 the 9 pixels kept split into 4 above the strip and 5 below.
  const int nFiles = guiGadgetHeight(gWQP.cntSubDetailP) - guiGadgetY(gWQP.scaFiles) -
                     guiGadgetHeight(gWQP.cntInfoBelowFiles) - scaled(6);
  guiResizeGadget(gWQP.scaFiles, GUI_KEEP, GUI_KEEP, GUI_KEEP, nFiles);
  guiResizeGadget(gWQP.cntInfoBelowFiles, GUI_KEEP, guiGadgetY(gWQP.scaFiles) + nFiles + scaled(3), GUI_KEEP,
                  GUI_KEEP);
}

// Main thread only, as it builds and frees gadgets. The panel is created before anything is
// filled, and nEditSubPtr is set before the helpers that take no sub-cue argument are called.
void displaySubP(int pSubPtr) {
  assertThreadProc(JIX_THREAD_MAIN, "displaySubP");
  createfmEditSubIfReqd("P");
  nEditSubPtr = pSubPtr;
  const tySub& s = aSub[pSubPtr];
  getSubTypeFileLabel(gWQP.lblSubCueType, pSubPtr);
  WQP_populateCboPLLogicalDevs();
  // An equal text is not written again: processSingle passes on each change of this field, without
  // the typing test that guards the time fields.
  if (guiGetGadgetText(gWQP.txtSubDescr) != s.sSubDescr) guiSetGadgetText(gWQP.txtSubDescr, s.sSubDescr);
  setSubDescrToolTip(gWQP.txtSubDescr);
  SUB_setCboRelStartMode(gWQP.cboRelStartMode, s.nRelStartMode);
  // Mode 0 has its own formatter; the comparison below only works on text made by the formatter of
  // the current mode.
  const std::string sRel =
      s.nRelStartMode == 0 ? timeToStringBWZ(s.nRelStartTime, s.nRelStartTime) : timeToString(s.nRelStartTime, s.nRelStartTime);
  if (guiGetGadgetText(gWQP.txtRelStartTime) != sRel) guiSetGadgetText(gWQP.txtRelStartTime, sRel);
  WQP_clearDropInfo();
  Sld_SetEnabled(gWQP.sldFileProg, 0);
  Sld_SetEnabled(gWQP.sldTestProg, 0);
  // For a playlist with no items this is a negative index, the same value that ends the item loop
  // below.
  nEditAudPtr = s.nFirstAudIndex;
  WQP_displayDevRows();
  guiSetGadgetText(gWQP.txtPLFadeInTime, timeToStringT(s.nPLFadeInTime, s.nPLFadeInTime));
  guiSetGadgetText(gWQP.txtPLFadeOutTime, timeToStringT(s.nPLFadeOutTime, s.nPLFadeOutTime));
  setOwnState(gWQP.chkShowFileFolders, rWQP.bShowFileFolders ? 1 : 0);
  setOwnState(gWQP.chkPLRepeat, s.bVideoRepeat ? 1 : 0);
  setOwnState(gWQP.chkPLRandom, s.bPLRandom ? 1 : 0);
  setEnabled(gWQP.btnPLShuffle, s.bPLRandom ? 1 : 0);
  // The test mode belongs to the editor and not to the sub-cue, so it carries over from one
  // playlist to the next; a value outside the list leaves the selection alone.
  if (gnPLTestMode >= 0 && gnPLTestMode < guiCountGadgetItems(gWQP.cboPLTestMode))
    guiSetGadgetState(gWQP.cboPLTestMode, gnPLTestMode);
  freeRows();
  // Follows the items' links until a negative index. createWQPFile leaves gnWQPFileCurrent at the
  // row it made, which is then filled: items linked 7, 9 give row 0 for item 7 and row 1 for item
  // 9.
  for (int k = s.nFirstAudIndex; k >= 0; k = aAud[k].nNextAudIndex) {
    createWQPFile();
    gaWQPFile[gnWQPFileCurrent].nAudPtr = k;
    gaWQPFile[gnWQPFileCurrent].nFileNameLen = static_cast<int>(aAud[k].sStoredFileName.size());
    if (!aAud[k].sFileName.empty()) setDerivedAudFields(k);
  }
  // With this row the list is not empty even for a playlist without items, so the last-row
  // fallback below yields at least row 0.
  createWQPFile();
  WQP_displayPlayList(false);
  WQP_doPLTotals();
  // Blanked after the totals are worked out, so that a sub-cue in error shows no total.
  if (s.nSubState == JIX_CUE_STATE_ERROR) guiSetGadgetText(gWQP.txtPLTotalTime, "");
  // The item due to play first is preferred to the first in item order; when neither exists, the
  // empty row at the end becomes current.
  const int nFirst = s.nFirstPlayIndex >= 0 ? s.nFirstPlayIndex : s.nFirstAudIndex;
  WQP_setCurrentRow(nFirst >= 0 ? WQP_getRowForAud(nFirst) : static_cast<int>(gaWQPFile.size()) - 1);
  const int c = s.nCurrPlayIndex;
  // Only the item at the play position is opened here, and only if it has a file name and is not
  // already in file state 1.
  if (c >= 0 && !aAud[c].sFileName.empty() && aAud[c].nFileState != 1) openMediaFile(c, 0, 0, 0, true, false);
  setMainThreadRequest(JIX_MTR_EDIT_UPDATE_DISPLAY);
  editSetDisplayButtonsP();
}

// May be called before the panel exists: the state is reset in any case, the marker only once
// there is a gadget to hide.
void WQP_clearDropInfo() {
  rWQP.nDropRow = -1;
  rWQP.nDropY = 0;
  if (bQPCreated) setVisible(gWQP.lnDropMarker, 0);
}

namespace {

// Three forms of one log entry: the name alone for buttons, with the text for lists and fields,
// with the state for check boxes.
void logP1(int g) { logKeyEvent("WQP_EventHandler", getGadgetName(g)); }
void logP2(int g) { logKeyEvent("WQP_EventHandler", getGadgetName(g) + " = " + guiGetGadgetText(g)); }
void logP3(int g) { logKeyEvent("WQP_EventHandler", getGadgetName(g) + " = " + std::to_string(getOwnState(g))); }

// A field's change awaits validation only when the operator types in it: the
// panel's own filling of a field is no edit.
bool typing(int g) { return guiGetActiveGadget(gnCurrentEventWindow) == g; }

// Finds gadget and slider numbers alike, -1 when absent. An array slot still at 0 would match a
// search for 0, which WQP_EventHandler rules out by passing on only gadgets from 4096 and sliders
// above 0.
int rowOf(const int (&a)[JIX_WQP_DEVS], int nValue) {
  for (int n = 0; n < JIX_WQP_DEVS; n++)
    if (a[n] == nValue) return n;
  return -1;
}

// The codes file row gadgets carry in nGadgetNoForEvHdlr. WQP_EventHandler sends the whole range
// from first to last to processFileRow, so a new code has to lie within it or widen it.
constexpr int kRowCodeFirst = 3501, kRowBrowse = 3503, kRowStartAt = 3505, kRowEndAt = 3506,
              kRowFileName = 3502, kRowCodeLast = 3507;

// What checks a gadget awaiting validation; nullptr for none.
using tyCheck = bool (*)(int nGadgetNo, int nIndex);
// These wrappers give the validators one signature, so that checkFor can return any of them. The
// device row checks use the index, the file row checks the gadget number, and the others neither.
bool checkSubDescr(int, int) { return SUB_txtSubDescr_Validate(gWQP.txtSubDescr) != 0; }
bool checkRelStart(int, int) { return SUB_txtRelStartTime_Validate(gWQP.txtRelStartTime, gWQP.lblRelStart) != 0; }
bool checkFadeIn(int, int) { return WQP_txtPLFadeInTime_Validate(); }
bool checkFadeOut(int, int) { return WQP_txtPLFadeOutTime_Validate(); }
bool checkTransTime(int, int) { return WQP_txtTransTime_Validate(); }
bool checkDB(int, int n) { return WQP_txtSubDBLevel_Validate(n); }
bool checkPan(int, int n) { return WQP_txtPan_Validate(n); }
// The file row of a row's gadget: the list position of the row that holds
// it. Not its container's top over the row height: the tops are each
// rounded from the scaled pitch, so at a scale such as 1.5 (tops 0, 32, 63
// with rows 32 high) that quotient names the row above, and a row whose
// neighbour was just removed stands at its old top until it is moved.
int rowOfGadget(int g) {
  for (size_t i = 0; i < gaWQPFile.size(); i++) {
    const tyWQPFile& r = gaWQPFile[i];
    // A gadget added to the file rows must be listed here too, or processFileRow finds no row for
    // it and drops its events.
    for (int f : {r.cntFile, r.txtTrkNo, r.txtFileNameP, r.cmdBrowse, r.txtLength, r.txtStartAt, r.txtEndAt,
                  r.txtPlayLength})
      if (f == g) return static_cast<int>(i);
  }
  return -1;
}
// The row is looked up when the check runs and not remembered from the edit, as rows may have been
// added or removed in between.
bool checkStart(int g, int) { return WQP_validatePLItem(g, rowOfGadget(g), "ST"); }
bool checkEnd(int g, int) { return WQP_validatePLItem(g, rowOfGadget(g), "EN"); }
bool checkName(int g, int) { return WQP_validatePLItem(g, rowOfGadget(g), "FN"); }

// The gadget number must be from 4096 to gnLastGadgetNo, because the properties table is indexed
// by its distance from 4096 before any comparison is made; callers test this first.
tyCheck checkFor(int g) {
  const tyWQPGadgets& w = gWQP;
  const tyGadgetProps& r = gaGadgetProps[g - 4096];
  if (g == w.txtSubDescr) return checkSubDescr;
  if (g == w.txtRelStartTime) return checkRelStart;
  if (g == w.txtPLFadeInTime) return checkFadeIn;
  if (g == w.txtPLFadeOutTime) return checkFadeOut;
  if (g == w.txtTransTime) return checkTransTime;
  if (rowOf(w.txtSubDBLevel, g) >= 0) return checkDB;
  if (rowOf(w.txtSubPan, g) >= 0) return checkPan;
  if (r.nGadgetNoForEvHdlr == kRowStartAt) return checkStart;
  if (r.nGadgetNoForEvHdlr == kRowEndAt) return checkEnd;
  if (r.nGadgetNoForEvHdlr == kRowFileName) return checkName;
  return nullptr;
}

// Gives -1 for a gadget outside the level and pan fields, whose checks ignore the index.
int arrayIndexOf(int g) {
  const int n = rowOf(gWQP.txtSubDBLevel, g);
  return n >= 0 ? n : rowOf(gWQP.txtSubPan, g);
}

// Does nothing unless a change is pending. A passed check clears the pending flag, and also
// gnValidateGadgetNo if it names this gadget; a failed one leaves both, so the field is checked
// again next time.
void validateGadgetStep(int g) {
  const tyCheck fn = checkFor(g);
  if (!fn || !gaGadgetProps[g - 4096].bValidationReqd) return;
  if (fn(g, arrayIndexOf(g))) {
    gaGadgetProps[g - 4096].bValidationReqd = 0;
    if (gnValidateGadgetNo == g) gnValidateGadgetNo = 0;
    logP2(g);
  } else if (gnFocusGadgetAfterValidation == 0) {
    // The first failure keeps its claim on the focus: a second field failing before the focus is
    // given back does not replace it.
    gnFocusGadgetAfterValidation = g;
  }
}

// Keeps the menu commands from doing what the buttons would not allow at that moment.
bool shownAndEnabled(int g) { return getVisible(g) && getEnabled(g); }

// Each command goes through the same click handler as its button, with that button's type number.
// Play/Pause takes Play if it can be used, otherwise Pause.
void processMenuEvent(int nItem) {
  switch (nItem) {
    case JIX_WETF_Rewind:
      if (shownAndEnabled(gWQP.btnPLRewind)) WQP_transportBtnClick(16385);
      break;
    case JIX_WETF_PlayPause:
      if (shownAndEnabled(gWQP.btnPLPlay)) WQP_transportBtnClick(16386);
      else if (shownAndEnabled(gWQP.btnPLPause)) WQP_transportBtnClick(16387);
      break;
    case JIX_WETF_Stop:
      if (shownAndEnabled(gWQP.btnPLStop)) WQP_transportBtnClick(16390);
      break;
    default: break;
  }
}

// True means the slider is one of this panel's, even if the event called for no action, and stops
// further routing. The two progress sliders are claimed this way without acting on them.
bool processSlider(int nSlider, int e) {
  const bool bActed = e == JIX_SLD_EVENT_MOUSE_DOWN || e == JIX_SLD_EVENT_MOUSE_UP || e == JIX_SLD_EVENT_SCROLL;
  if (nSlider == gWQP.sldRelLevel) {
    if (bActed) WQP_fcSldRelLevel();
  } else if (nSlider == gWQP.sldFileProg || nSlider == gWQP.sldTestProg) {
  } else if (const int n = rowOf(gWQP.sldLevel, nSlider); n >= 0) {
    if (bActed) WQP_fcSldLevelP(n);
  } else if (const int m = rowOf(gWQP.sldPan, nSlider); m >= 0) {
    if (bActed) WQP_fcSldPanP(m);
  } else {
    return false;
  }
  return true;
}

// The panel's single gadgets; false for a gadget that is none of them.
bool processSingle(int g, int t) {
  // A gadget named here is claimed whatever the event type, so an event it has no use for returns
  // true and does not go on to the row handlers.
  const tyWQPGadgets& w = gWQP;
  const bool bChange = t == GUI_TYPE_CHANGE, bLost = t == GUI_TYPE_LOST_FOCUS, bClick = t == GUI_TYPE_LEFT_CLICK;
  if (g == w.txtSubDescr) {
    if (bChange) SUB_txtSubDescr_Change(w.txtSubDescr, w.lblSubDescr);
    else if (bLost) validateGadgetStep(g);
  } else if (g == w.txtRelStartTime) {
    if (bChange && typing(g)) SUB_txtRelStartTime_Change();
    else if (bLost) validateGadgetStep(g);
  } else if (g == w.txtPLFadeInTime || g == w.txtPLFadeOutTime) {
    if (bChange && typing(g)) fieldChange();
    else if (bLost) validateGadgetStep(g);
  } else if (g == w.txtTransTime) {
    if (bChange && typing(g)) WQP_txtTransTime_Change();
    else if (bLost) validateGadgetStep(g);
  } else if (g == w.cboRelStartMode) {
    if (bChange) SUB_cboRelStartMode_Click(g);
  } else if (g == w.cboTransType) {
    if (!bChange) return true;
    logP2(g);
    WQP_cboTransType_Click();
  } else if (g == w.cboPLTestMode) {
    // The panel's own showing of the mode is no choice: only a new index is.
    if (bChange && guiGetGadgetState(g) != gnPLTestMode) {
      logP2(g);
      WQP_fcPLTestMode();
    }
  } else if (g == w.chkPLRandom || g == w.chkPLRepeat || g == w.chkShowFileFolders) {
    if (!bClick) return true;
    logP3(g);
    if (g == w.chkPLRandom) WQP_chkPLRandom_Click();
    else if (g == w.chkPLRepeat) WQP_chkPLRepeat_Click();
    else WQP_chkShowFileFolders();
  } else if (g == w.cmdApplyToAll) {
    if (!bClick) return true;
    logP1(g);
    WQP_cmdApplyToAll_Click();
  } else {
    return false;
  }
  return true;
}

// The last stop of the routing: a gadget found in none of the arrays is silently ignored, so no
// result is returned.
void processDevRow(int g, int t) {
  const tyWQPGadgets& w = gWQP;
  const bool bChange = t == GUI_TYPE_CHANGE;
  if (const int n = rowOf(w.btnPLCenter, g); n >= 0) {
    if (t != GUI_TYPE_LEFT_CLICK) return;
    logP1(g);
    WQP_btnPLCenter_Click(n);
  } else if (const int n = rowOf(w.cboPLLogicalDev, g); n >= 0) {
    if (!bChange) return;
    logP2(g);
    WQP_cboPLLogicalDev_Click(n);
  } else if (const int n = rowOf(w.cboPLTracks, g); n >= 0) {
    if (!bChange) return;
    logP2(g);
    WQP_cboPLTracks_Click(n);
  } else if (const int n = rowOf(w.cboSubTrim, g); n >= 0) {
    if (!bChange) return;
    logP2(g);
    WQP_cboSubTrim_Click(n);
  } else if (rowOf(w.txtSubDBLevel, g) >= 0 || rowOf(w.txtSubPan, g) >= 0) {
    if (bChange && typing(g)) fieldChange();
    else if (t == GUI_TYPE_LOST_FOCUS) validateGadgetStep(g);
  }
}

void processFileRow(int g, int nCode, int t) {
  const int nRow = WQP_calcGadgetRow();
  if (nRow < 0) return;
  // Browse is dealt with before the focus test, so giving it the focus does not by itself change
  // the current row; focusing another gadget of the row does.
  if (nCode == kRowBrowse) {
    if (t != GUI_TYPE_LEFT_CLICK) return;
    logP1(g);
    WQP_cmdBrowse_Click(nRow, 0);
    return;
  }
  if (t == GUI_TYPE_FOCUS) {
    WQP_setCurrentRow(nRow);
  } else if (nCode == kRowStartAt || nCode == kRowEndAt) {
    if (t == GUI_TYPE_CHANGE && typing(g)) fieldChange();
    else if (t == GUI_TYPE_LOST_FOCUS) validateGadgetStep(g);
  }
}

}  // namespace

// Meaningful only while an event is being handled, since it reads the current event's gadget; -1
// if that is not in a file row.
int WQP_calcGadgetRow() { return rowOfGadget(gnCurrentEventGadget); }

// Routes from the special to the general: menu, sliders, drops, transport buttons, side buttons,
// single gadgets, file rows and device rows, the first match ending the search.
void WQP_EventHandler() {
  if (!shownP()) return;
  if (gnCurrentEventKind == GUI_EVENT_MENU) {
    processMenuEvent(gnCurrentEventMenu);
    return;
  }
  if (gnCurrentEventSlider > 0 && processSlider(gnCurrentEventSlider, gnCurrentSliderEvent)) return;
  const int g = gnCurrentEventGadget, t = gnCurrentEventType;
  // This range test also protects the table lookups below and in checkFor, which subtract 4096
  // from the number.
  if (g < 4096 || g > gnLastGadgetNo || g == gWQP.txtDummy) return;
  if (gnCurrentEventKind == GUI_EVENT_GADGET_DROP) {
    if (g == gWQP.scaFiles) WQP_processDroppedFiles();
    return;
  }
  const tyGadgetProps& r = gaGadgetProps[g - 4096];
  // Other events of a transport button, such as focus, end here as well and are not offered to the
  // handlers below.
  if (r.nStdButtonType >= 16385 && r.nStdButtonType <= 16395) {
    if (t == GUI_TYPE_LEFT_CLICK) {
      logP1(g);
      WQP_transportBtnClick(r.nStdButtonType);
    }
    return;
  }
  // These buttons have a type outside the transport range, or the test above would have taken
  // them; the type tells the handler which was clicked.
  if (t == GUI_TYPE_LEFT_CLICK)
    for (int b = 0; b < 4; b++)
      if (g == gWQP.imgButtonTBS[b]) {
        WQP_imgButtonTBS_Click(r.nStdButtonType);
        return;
      }
  if (g == gWQP.cmdRename) {
    if (t == GUI_TYPE_LEFT_CLICK) {
      logP1(g);
      renamePlaylistFile();
    }
    return;
  }
  if (processSingle(g, t)) return;
  if (r.nGadgetNoForEvHdlr >= kRowCodeFirst && r.nGadgetNoForEvHdlr <= kRowCodeLast) {
    processFileRow(g, r.nGadgetNoForEvHdlr, t);
    return;
  }
  processDevRow(g, t);
}

// True when the gadget has no check, has nothing pending or has just passed; the flag left by
// validateGadgetStep is the result.
bool WQP_valGadget(int nGadgetNo) {
  if (nGadgetNo < 4096 || nGadgetNo > gnLastGadgetNo || !checkFor(nGadgetNo)) return true;
  validateGadgetStep(nGadgetNo);
  return !gaGadgetProps[nGadgetNo - 4096].bValidationReqd;
}

// Only the one gadget noted in gnValidateGadgetNo is checked; zero or less means that none is
// waiting.
bool WQP_formValidation() { return gnValidateGadgetNo <= 0 || WQP_valGadget(gnValidateGadgetNo); }

// Only stores the procedures, so it can run before the panel's gadgets exist; the lambda drops the
// two arguments displaySubP has no use for.
void registerPanelP() {
  tyEditorPanel& p = *editorPanelForNo(JIX_WQP_PANEL);
  p.procs.formLoad = WQP_Form_Load;
  p.procs.displaySub = [](int pSubPtr, int, int) { displaySubP(pSubPtr); };
  p.procs.valGadget = WQP_valGadget;
  p.procs.formValidation = WQP_formValidation;
  p.procs.adjustForSplitterSize = WQP_adjustForSplitterSize;
}
