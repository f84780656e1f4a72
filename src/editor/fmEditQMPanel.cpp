// The control-send panel's frame: built once with its fixed lists, filled
// from a sub-cue (the grid's sixteen rows and the values new messages start
// from), its events routed to the field procedures, the one gadget awaiting
// validation checked, and its scroll area kept to a usable height.
#include <algorithm>
#include <cmath>
#include <string>

#include "common/Codecs.h"
#include "common/StringUtils.h"
#include "control/MIDI.h"
#include "control/RS232.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQM.h"
#include "editor/fmEditTree.h"
#include "editor/fmEditSub.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "model/CueCommon.h"
#include "model/EditorPanels.h"
#include "platform/gui/Gui.h"
#include "playback/WorkerThreads.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Tracing.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "windows/SubPanels.h"

// Sets itself over the procedures the shared header had registered for the panel and keeps the old
// ones in gHeaderProcs, which it calls from its own load and display steps. Loading must come
// first, since it makes the gadgets and fills the fixed lists; displaySubM then fills the grid and
// selects the first row. Gadget events enter at WQM_EventHandler, which takes the transport
// buttons itself and passes the rest to routeGadgetEvent and the table kRoutes. Fields checked
// late share two pieces of state, a mark in gaGadgetProps and the number in gnValidateGadgetNo,
// which lost focus or WQM_formValidation resolves through validateMarked.
tyWQMState grWQM;
tyCtrlSendLastUsed grCtrlSendLastUsed;

namespace {

// The shared header's procedures, taken over when the panel registers.
tyEditorPanelProcs gHeaderProcs;
// Each number becomes the item data of its entry, because list position and type part company
// after the gap at 7: with the blank entry first, type 6 stands at position 6 but type 8 at
// position 7. Code that reads the list has to take the item data, as WQM_applyMsgType does.
constexpr int kMsgTypesOffered[] = {1, 2, 3, 4, 5, 6, 8, 9, 10};  // never MIDI Machine Control
constexpr int kMinInnerHeight = 448;

void logText(int g) { logKeyEvent("WQM_EventHandler", getGadgetName(g) + " = " + guiGetGadgetText(g)); }
void logState(int g) { logKeyEvent("WQM_EventHandler", getGadgetName(g) + " = " + std::to_string(getOwnState(g))); }

void fillEntryModes(int nCombo) {
  guiClearGadgetItems(nCombo);
  for (int n = 0; n <= 2; n++) {
    guiAddGadgetItem(nCombo, -1, decodeEntryMode(n));
    // The list was just cleared, so entry n lands at position n and the loop value can serve as
    // both position and data.
    guiSetGadgetItemData(nCombo, n, n);
  }
}

void fillCapturePorts() {
  const tyWQMGadgets& w = gWQM;
  guiClearGadgetItems(w.cboMidiCapturePort);
  guiAddGadgetItem(w.cboMidiCapturePort, -1, "");
  // The blank entry carries -1, which no place in the device table can equal; the devices below
  // carry their table index, so device 0 stands at position 1.
  guiSetGadgetItemData(w.cboMidiCapturePort, 0, -1);
  // Bounded by the count and by the table's size, so a count larger than the table cannot index
  // past its end.
  for (int i = 0; i < gnNumMidiInDevs && i < static_cast<int>(gaMidiInDevice.size()); i++) {
    const int n = guiAddGadgetItem(w.cboMidiCapturePort, -1, gaMidiInDevice[static_cast<size_t>(i)].sName);
    guiSetGadgetItemData(w.cboMidiCapturePort, n, i);
  }
  // Looks the port up by its table index, not by list position. The 0 passed last is the position
  // of the blank entry.
  guiSetGadgetState(w.cboMidiCapturePort, indexForComboBoxData(w.cboMidiCapturePort, gnMidiCapturePort.load(), 0));
  WQM_fcMidiCapturePort();
}

// Runs through gpfnMidiInDevsListed. It refills the port list, then decides from the capture flag
// and the button's caption whether the panel still shows a capture that is over.
void capturePortsListedAgain() {
  const tyWQMGadgets& w = gWQM;
  // The callback stays set once the lists are filled, so it can come at a time when the gadget
  // does not exist.
  if (!guiIsGadget(w.cboMidiCapturePort)) return;
  // Read before the refill and put back after it, so that whatever the refill does to the label
  // does not last while a capture waits.
  const std::string sStatus = guiGetGadgetText(w.lblMidiCaptureDone);
  fillCapturePorts();
  // A capture whose port went away has ended: the panel is idle again.
  // Otherwise the status stays ("Ready" while a capture waits).
  const std::string sIdle = Lang("WQM", "CaptureNext");
  // Only a caption other than the idle one, with no capture active, means a capture ended unseen;
  // then the caption goes back and the port can be chosen again.
  if (!gbMidiCaptureActive && guiGetGadgetText(w.cmdMidiCapture) != sIdle) {
    guiSetGadgetText(w.cmdMidiCapture, sIdle);
    setEnabled(w.cboMidiCapturePort, 1);
  } else {
    guiSetGadgetText(w.lblMidiCaptureDone, sStatus);
  }
}

void fillFixedLists() {
  const tyWQMGadgets& w = gWQM;
  guiClearGadgetItems(w.grdCtrlSends);
  for (int i = 0; i < JIX_MAX_CTRL_SEND; i++) guiAddGadgetItem(w.grdCtrlSends, -1, std::to_string(i + 1));
  autoFitGridCol(w.grdCtrlSends, 1);
  WQM_makeTBS();
  setVisible(w.lblMSMsgTypeEmphasis, 0);
  guiClearGadgetItems(w.cboMSMsgType);
  guiAddGadgetItem(w.cboMSMsgType, -1, "");
  // The blank entry must stay at position 0 with data 0: WQM_applyMsgType selects position 0 and
  // stores type 0 when it refuses a second MIDI file.
  guiSetGadgetItemData(w.cboMSMsgType, 0, 0);
  for (const int t : kMsgTypesOffered) {
    const int n = guiAddGadgetItem(w.cboMSMsgType, -1, decodeMSMsgTypeL(t));
    guiSetGadgetItemData(w.cboMSMsgType, n, t);
  }
  guiClearGadgetItems(w.cboMSParam1);
  // The blank entry moves each value up by one, so value v stands at position v + 1. storeValue
  // takes the one off again: position 128 is stored as 127, and the blank entry as -1.
  guiAddGadgetItem(w.cboMSParam1, -1, "");
  for (int v = 0; v <= 127; v++) {
    static const char kHex[] = "0123456789ABCDEF";
    // The high four bits and the low four bits each pick one hex digit: 127 gives 7 and 15, shown
    // as "127  (7FH)".
    guiAddGadgetItem(w.cboMSParam1, -1, std::to_string(v) + "  (" + kHex[v >> 4] + kHex[v & 15] + "H)");
  }
  guiClearGadgetItems(w.cboMSParam2);
  // Only the blank entry is put in here; as with the first parameter it holds position 0, which is
  // stored as -1.
  guiAddGadgetItem(w.cboMSParam2, -1, "");
  for (int g : {w.txtQNumber, w.txtQList, w.txtQPath}) guiSetGadgetText(g, "");
  for (int g : {w.cboMFEntryMode, w.cboRSEntryMode, w.cboNWEntryMode}) fillEntryModes(g);
  fillCapturePorts();
  // The list gives each input's place in the table as its item data: listed
  // again while the panel lives, the inputs are shown as they now stand.
  gpfnMidiInDevsListed = capturePortsListedAgain;
}

// ---- Event routing: each gadget's action, its validation, and which of its
// events reach the action (the lists and fields also report the program's own
// changes).
using tyAction = void (*)();
using tyCheck = int (*)();
// One row of the event table. The gadget is named by a pointer to member because its number is
// known only once the panel is built, while the table is constant. nKind selects the events that
// count: a change for ChangeLogged and EditedText, a left click for AnyLogged and CheckLogged, and
// for TypedCombo a change that merely marks the field.
struct tyRoute {
  int tyWQMGadgets::*pGadget;
  const char* sProc;  // the action's name, for the note
  tyAction fnAction;
  tyCheck fnValidate;  // run on lost focus while marked
  enum { ChangeLogged, AnyLogged, CheckLogged, EditedText, TypedCombo } nKind;
};

// TypedCombo rows have no action, hence the test for null.
void act(const tyRoute& r) {
  if (r.fnAction) r.fnAction();
}

// A TypedCombo row has only a validation, which itself calls the field's click procedure once the
// text matches an entry. An EditedText row without a validation passes as valid when the field is
// left. Give a gadget one row only, since routeFor stops at the first match.
const tyRoute kRoutes[] = {
    {&tyWQMGadgets::cboLogicalDev, "WQM_cboLogicalDev_Click", WQM_cboLogicalDev_Chosen, nullptr, tyRoute::ChangeLogged},
    {&tyWQMGadgets::cboMidiCapturePort, "WQM_cboMidiCapturePort_Click", WQM_cboMidiCapturePort_Click, nullptr, tyRoute::ChangeLogged},
    {&tyWQMGadgets::cboMSMsgType, "WQM_cboMSMsgType_Click", WQM_cboMSMsgType_Click, nullptr, tyRoute::ChangeLogged},
    {&tyWQMGadgets::cboMSChannel, "WQM_cboMSChannel_Validate", nullptr, WQM_cboMSChannel_Validate, tyRoute::TypedCombo},
    {&tyWQMGadgets::cboMSMacro, "WQM_cboMSMacro_Validate", nullptr, WQM_cboMSMacro_Validate, tyRoute::TypedCombo},
    {&tyWQMGadgets::cboMSParam1, "WQM_cboMSParam1_Validate", nullptr, WQM_cboMSParam1_Validate, tyRoute::TypedCombo},
    {&tyWQMGadgets::cboMSParam2, "WQM_cboMSParam2_Validate", nullptr, WQM_cboMSParam2_Validate, tyRoute::TypedCombo},
    {&tyWQMGadgets::cboOSCCmdType, "WQM_cboOSCCmdType_Click", WQM_cboOSCCmdType_Click, nullptr, tyRoute::ChangeLogged},
    {&tyWQMGadgets::cboOSCItemSelect, "WQM_cboOSCItemSelect_Click", WQM_cboOSCItemSelect_Click, nullptr, tyRoute::ChangeLogged},
    {&tyWQMGadgets::cboOSCParam1, "WQM_cboOSCParam1_Click", WQM_cboOSCParam1_Click, nullptr, tyRoute::ChangeLogged},
    {&tyWQMGadgets::cboRSEntryMode, "WQM_cboRSEntryMode_Click", WQM_cboRSEntryMode_Click, nullptr, tyRoute::ChangeLogged},
    {&tyWQMGadgets::cboNWEntryMode, "WQM_cboNWEntryMode_Click", WQM_cboNWEntryMode_Click, nullptr, tyRoute::ChangeLogged},
    {&tyWQMGadgets::chkRSAddCR, "WQM_chkRSAddCR_Click", WQM_chkRSAddCR_Click, nullptr, tyRoute::CheckLogged},
    {&tyWQMGadgets::chkRSAddLF, "WQM_chkRSAddLF_Click", WQM_chkRSAddLF_Click, nullptr, tyRoute::CheckLogged},
    {&tyWQMGadgets::chkNWAddCR, "WQM_chkNWAddCR_Click", WQM_chkNWAddCR_Click, nullptr, tyRoute::CheckLogged},
    {&tyWQMGadgets::chkNWAddLF, "WQM_chkNWAddLF_Click", WQM_chkNWAddLF_Click, nullptr, tyRoute::CheckLogged},
    {&tyWQMGadgets::chkOSCReloadNames, "WQM_chkOSCReloadNames_Click", WQM_chkOSCReloadNames_Click, nullptr, tyRoute::CheckLogged},
    {&tyWQMGadgets::cmdBrowse, "WQM_cmdBrowse_Click", WQM_cmdBrowse_Click, nullptr, tyRoute::AnyLogged},
    {&tyWQMGadgets::cmdMidiCapture, "WQM_cmdMidiCapture_Click", WQM_cmdMidiCapture_Click, nullptr, tyRoute::AnyLogged},
    {&tyWQMGadgets::txtStartAt, "WQM_txtStartAt_Validate", fieldChange, WQM_txtStartAt_Validate, tyRoute::EditedText},
    {&tyWQMGadgets::txtEndAt, "WQM_txtEndAt_Validate", fieldChange, WQM_txtEndAt_Validate, tyRoute::EditedText},
    {&tyWQMGadgets::txtOSCItemString, "WQM_txtOSCItemString_Change", WQM_txtOSCItemString_Change, WQM_txtOSCItemString_Validate, tyRoute::EditedText},
    {&tyWQMGadgets::txtQNumber, "WQM_txtQNumber_Change", WQM_txtQNumber_Change, nullptr, tyRoute::EditedText},
    {&tyWQMGadgets::txtQList, "WQM_txtQList_Change", WQM_txtQList_Change, nullptr, tyRoute::EditedText},
    {&tyWQMGadgets::txtQPath, "WQM_txtQPath_Change", WQM_txtQPath_Change, nullptr, tyRoute::EditedText},
    {&tyWQMGadgets::txtMFEnteredString, "WQM_txtMFEnteredString_Change", WQM_txtMFEnteredString_Change, nullptr, tyRoute::EditedText},
    {&tyWQMGadgets::txtOMEnteredString, "WQM_txtOMEnteredString_Change", WQM_txtOMEnteredString_Change, nullptr, tyRoute::EditedText},
    {&tyWQMGadgets::txtRSEnteredString, "WQM_txtRSEnteredString_Change", WQM_txtRSEnteredString_Change, nullptr, tyRoute::EditedText},
    {&tyWQMGadgets::txtNWEnteredString, "WQM_txtNWEnteredString_Change", WQM_txtNWEnteredString_Change, nullptr, tyRoute::EditedText},
    {&tyWQMGadgets::txtOSCEnteredString, "WQM_txtOSCEnteredString_Change", WQM_txtOSCEnteredString_Change, WQM_txtOSCEnteredString_Validate, tyRoute::EditedText},
    {&tyWQMGadgets::txtHTEnteredString, "WQM_txtHTEnteredString_Change", WQM_txtHTEnteredString_Change, nullptr, tyRoute::EditedText},
};

// Returns null for a gadget without a row, which routeGadgetEvent ignores and isValidated counts
// as having nothing to check.
const tyRoute* routeFor(int g) {
  for (const tyRoute& r : kRoutes)
    if (gWQM.*r.pGadget == g) return &r;
  return nullptr;
}

// The gadget's validation while it is marked: the mark is cleared when it
// passes, else the gadget is the one to take the focus.
void validateMarked(int g, const tyRoute* r) {
  // Gadget numbers start at 4096 and the property table at 0. There is no range check here, so
  // callers must have made it, as WQM_EventHandler and WQM_valGadget do.
  if (!gaGadgetProps[g - 4096].bValidationReqd) return;
  // Starts as valid, so a marked field that has no validation simply loses its mark.
  int bValid = 1;
  if (g == gWQM.txtSubDescr) bValid = SUB_txtSubDescr_Validate(g);
  else if (g == gWQM.txtRelStartTime) bValid = SUB_txtRelStartTime_Validate(g, gWQM.lblRelStart);
  else if (r && r->fnValidate) bValid = r->fnValidate();
  if (bValid) {
    gaGadgetProps[g - 4096].bValidationReqd = 0;
    // Cleared only when it names this gadget; otherwise another field is still waiting and must
    // not be forgotten.
    if (gnValidateGadgetNo == g) gnValidateGadgetNo = 0;
    logText(g);
  } else if (gnFocusGadgetAfterValidation == 0) {
    // The first field to fail keeps the claim on the focus. The mark stays set, and that is how
    // WQM_valGadget learns of the failure.
    gnFocusGadgetAfterValidation = g;
  }
}

// Whether the gadget has a validation in the panel.
bool isValidated(int g) {
  // These two fields belong to the header and have no row in kRoutes, so they are named here and
  // again in validateMarked.
  if (g == gWQM.txtSubDescr || g == gWQM.txtRelStartTime) return true;
  const tyRoute* r = routeFor(g);
  return r && (r->nKind == tyRoute::EditedText || r->nKind == tyRoute::TypedCombo);
}

// Tests the special cases before the table: gadgets whose events are ignored, the header's fields,
// the grid and the test buttons. What is left is looked up in kRoutes, and its nKind decides what
// the event does. The caller must have checked that g lies in the range of gaGadgetProps.
void routeGadgetEvent(int g, int t) {
  const tyWQMGadgets& w = gWQM;
  const bool bChange = t == GUI_TYPE_CHANGE, bLost = t == GUI_TYPE_LOST_FOCUS;
  for (int n : {w.cntSubHeader, w.cntSubDetailM, w.txtDummy, w.txtMidiMsg, w.txtOSCMsg, w.txtHTTPMsg})
    if (g == n) return;
  if (g == w.txtSubDescr) {
    if (bChange) SUB_txtSubDescr_Change(w.txtSubDescr, w.lblSubDescr);
    else if (bLost) validateMarked(g, nullptr);
    return;
  }
  if (g == w.txtRelStartTime) {
    if (bChange) SUB_txtRelStartTime_Change();
    else if (bLost) validateMarked(g, nullptr);
    return;
  }
  if (g == w.cboRelStartMode) {
    if (bChange) {
      logText(g);
      SUB_cboRelStartMode_Click(g);
    }
    return;
  }
  if (g == w.grdCtrlSends) {
    if (bChange || t == GUI_TYPE_LEFT_CLICK) WQM_grdCtrlSends_Change();
    return;
  }
  const tyGadgetProps& p = gaGadgetProps[g - 4096];
  // The test buttons share the first one's number as their handler number and are told apart by
  // nArrayIndex. The test against 0 keeps a gadget without a handler number from matching while
  // the button's own number is still 0.
  if (p.nGadgetNoForEvHdlr == w.cmdTestCtrlSend[0] && p.nGadgetNoForEvHdlr > 0) {
    if (t != GUI_TYPE_LEFT_CLICK) return;
    logText(g);
    WQM_cmdTestCtrlSend_Click(p.nArrayIndex == 1);
    return;
  }
  const tyRoute* r = routeFor(g);
  if (!r) return;
  switch (r->nKind) {
    case tyRoute::ChangeLogged:
      if (!bChange) return;
      logText(g);
      act(*r);
      return;
    case tyRoute::AnyLogged:
    case tyRoute::CheckLogged:
      // A button's or check box's click; its focus events are no clicks. A
      // check box is logged with its new state, a button with its caption.
      if (t != GUI_TYPE_LEFT_CLICK) return;
      if (r->nKind == tyRoute::CheckLogged) logState(g);
      else logText(g);
      act(*r);
      return;
    case tyRoute::EditedText:
      // The action runs at each change; the validation waits for lost focus and does nothing
      // unless the field has been marked by then.
      if (bChange) act(*r);
      else if (bLost) validateMarked(g, r);
      return;
    case tyRoute::TypedCombo:
      // Typing stores nothing until the field is left or an entry is chosen.
      // The panel's own selections come as changes too, on a field that does
      // not have the focus: they are no typing.
      if (bChange) {
        if (guiGetActiveGadget(WET) != g) return;
        // The mark makes validateMarked run when the field is left. The number lets
        // WQM_formValidation find the field even if no lost-focus event has come.
        gaGadgetProps[g - 4096].bValidationReqd = 1;
        gnValidateGadgetNo = g;
        fieldChange();
      } else if (bLost) {
        validateMarked(g, r);
      }
      return;
  }
}

}  // namespace

// The order matters: the header's procedure creates the gadgets, the state is then reset, and only
// after that can gadgets be placed and lists filled.
void WQM_Form_Load() {
  if (gHeaderProcs.formLoad) gHeaderProcs.formLoad();  // builds the panel and its header's list
  grWQM = tyWQMState{};
  WQM_drawForm();
  fillFixedLists();
}

void WQM_makeTBS() {
  for (int g : gWQM.imgButtonTBS) setEnabled(g, 1);
}

void WQM_drawForm() {
  assertThreadProc(JIX_THREAD_MAIN, "WQM_drawForm");
  const tyWQMGadgets& w = gWQM;
  // Label and list of the macro are laid exactly where the cue number's label and field stand, so
  // only one of the two pairs can be visible at a time. The list keeps its own size.
  guiResizeGadget(w.lblMSMacro, guiGadgetX(w.lblQNumber), guiGadgetY(w.lblQNumber), guiGadgetWidth(w.lblQNumber),
                  GUI_KEEP);
  guiResizeGadget(w.cboMSMacro, guiGadgetX(w.txtQNumber), guiGadgetY(w.txtQNumber), GUI_KEEP, GUI_KEEP);
}

// Shows the sub-cue pSubPtr, which must be a valid index into aSub. The lists are filled before a
// row is selected, because showing a row needs entries to select from.
void displaySubM(int pSubPtr) {
  createfmEditSubIfReqd("M");
  WQM_populateCboLogicalDev();
  WQM_populateCtrlSendComboBoxes();
  guiSetGadgetText(gWQM.lblEditMidiInfo, "");
  gbEditMessageShown = false;
  gaNewCtrlSendItemPending.fill(false);
  if (gHeaderProcs.displaySub) gHeaderProcs.displaySub(pSubPtr, 0, 0);
  // A negative row makes shownMessage return null in the field procedures, so events set off by
  // the refilling find no message to change.
  grWQM.nCtrlSendRow = -2;
  const int g = gWQM.grdCtrlSends;
  guiClearGadgetItems(g);
  const tySub& s = aSub[pSubPtr];
  for (int i = 0; i < JIX_MAX_CTRL_SEND; i++) {
    const tyCtrlSend& m = s.aCtrlSend[static_cast<size_t>(i)];
    guiAddGadgetItem(g, -1, std::to_string(i + 1));
    guiSetGadgetItemText(g, i, m.sDisplayInfo, 1);
    // An unused row still shows its number and text but leaves the starting values alone. In a
    // sub-cue with no used row, those of the sub-cue shown before remain.
    if (trimBlanks(m.sCMLogicalDev).empty()) continue;
    // Rows are read from the top, so the last used one wins, field by field. With a MIDI message
    // in row 1 and an OSC message on a non-MIDI device in row 3, the device comes from row 3 while
    // MIDI type and channel stay those of row 1.
    grCtrlSendLastUsed.sLogicalDev = m.sCMLogicalDev;
    if (m.nCSDevType == ctrlsend::kDevMidi) {
      grCtrlSendLastUsed.nMsgType = m.nMSMsgType;
      grCtrlSendLastUsed.nChannel = m.nMSChannel;
    }
    if (m.bIsOSC) grCtrlSendLastUsed.nOSCCmdType = m.nOSCCmdType;
  }
  guiSetGadgetState(g, 0);
  // Reset once more, so that no row counts as shown when the row procedure is called next,
  // whatever the selection just made has set off.
  grWQM.nCtrlSendRow = -2;
  WQM_grdCtrlSends_Change();
  if (gbInUndoOrRedo) remarkCtrlSendItemsAsAdded(pSubPtr);
  // The next preview of the MIDI file starts at its start point.
  if (const int k = midiFileItemOf(pSubPtr); k > 0) aAud[k].bRepositionedWhileStopped = false;
  WQM_setCtrlSendTestButtons();
  editSetDisplayButtonsM();
  gbEditDisplayRefreshReqd = true;
}

void WQM_EventHandler() {
  // The test against 0 keeps an event without a slider from matching a progress slider whose
  // number is 0.
  if (gnCurrentEventSlider > 0 && gnCurrentEventSlider == gWQM.sldProgress) return;
  if (gnCurrentEventKind != GUI_EVENT_GADGET) return;
  const int g = gnCurrentEventGadget, t = gnCurrentEventType;
  // Guards the indexing by g - 4096 here and in the procedures called below.
  if (g < 4096 || g > gnLastGadgetNo) return;
  const int nType = gaGadgetProps[g - 4096].nStdButtonType;
  // Only a left click on a listed button type ends here. Other events of those buttons, and types
  // not listed, go on to routeGadgetEvent.
  if (nType > 0 && t == GUI_TYPE_LEFT_CLICK) {
    switch (nType) {
      case 16385: WQM_btnEditRewind_Click(); return;
      case 16386: WQM_btnEditPlay_Click(); return;
      case 16387: WQM_btnEditPause_Click(); return;
      case 16390: WQM_btnEditStop_Click(); return;
      case 3:
      case 4:
      case 12:
      case 13: WQM_imgButtonTBS_Click(nType); return;
      default: break;
    }
  }
  routeGadgetEvent(g, t);
}

// True means the caller may go on: the gadget is out of range, has no validation, was not marked,
// or has just passed. False means the mark survived the check.
bool WQM_valGadget(int nGadgetNo) {
  if (nGadgetNo < 4096 || nGadgetNo > gnLastGadgetNo || !isValidated(nGadgetNo)) return true;
  validateMarked(nGadgetNo, routeFor(nGadgetNo));
  return !gaGadgetProps[nGadgetNo - 4096].bValidationReqd;
}

// Checks just the one gadget noted as waiting; with none noted the form passes.
bool WQM_formValidation() { return gnValidateGadgetNo <= 0 || WQM_valGadget(gnValidateGadgetNo); }

void WQM_adjustForSplitterSize() {
  if (!guiIsGadget(gWQM.scaCtrlSend)) return;
  // Takes the larger of the visible height and the scaled minimum. At a scale of 1.5 the minimum
  // is 672: a visible height of 600 gives 672 and the area scrolls, while 900 gives 900 and the
  // content fills it.
  const int nInner = std::max(guiGadgetHeight(gWQM.scaCtrlSend) - guiEdgeWidth(),
                              static_cast<int>(std::nearbyint(kMinInnerHeight * _ScaleDPI_Y_)));
  guiSetGadgetAttribute(gWQM.scaCtrlSend, GUI_ATTR_INNER_HEIGHT, nInner);
  // The detail container reaches from its own top to the bottom of the inner area, so it has to be
  // sized after nInner is known.
  guiResizeGadget(gWQM.cntSubDetailM, GUI_KEEP, GUI_KEEP, GUI_KEEP, nInner - guiGadgetY(gWQM.cntSubDetailM));
}

// An entry picked from a list is stored at once, without the check for typed text. If the field is
// still marked when it loses focus, validation calls the same click procedure again, and
// storeValue returns early because the value has not changed.
void WQM_process_cbo_click(int nGadgetNo) {
  const tyWQMGadgets& w = gWQM;
  if (nGadgetNo == w.cboMSChannel) WQM_cboMSChannel_Click();
  else if (nGadgetNo == w.cboMSMacro) WQM_cboMSMacro_Click();
  else if (nGadgetNo == w.cboMSParam1) WQM_cboMSParam1_Click();
  else if (nGadgetNo == w.cboMSParam2) WQM_cboMSParam2_Click();
}

void registerPanelM() {
  tyEditorPanel& p = *editorPanelForCode("QM");
  // The copy must be taken before the assignments below, and this procedure must run only once: a
  // second run would copy WQM_Form_Load into gHeaderProcs, and loading would then call itself
  // without end. The panel "QM" must already exist, as the pointer is used without a test.
  gHeaderProcs = p.procs;
  p.procs.formLoad = WQM_Form_Load;
  // The two further numbers are dropped; displaySubM passes zeros for them to the header's
  // procedure.
  p.procs.displaySub = [](int pSubPtr, int, int) { displaySubM(pSubPtr); };
  p.procs.valGadget = WQM_valGadget;
  p.procs.formValidation = WQM_formValidation;
  p.procs.adjustForSplitterSize = WQM_adjustForSplitterSize;
}
