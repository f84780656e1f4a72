// The control-send message grid: leaving a row (a message the grid added and
// nobody touched is put back, anything else must pass its checks), an empty
// row given a new message from the last-used values, one message shown in
// the fields, and the four side buttons that move, insert and remove
// messages. Every change is one undo step on the edited sub-cue.
#include <string>
#include <utility>
#include <vector>

#include "audio/AudOpen.h"
#include "common/StringUtils.h"
#include "common/TimeText.h"
#include "common/Validators.h"
#include "control/MIDI.h"
#include "control/Network.h"
#include "devmap/DevMapHandler.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQM.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "model/Records.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"
#include "playback/GoControl.h"
#include "playback/PlayOrder.h"
#include "startup/Defaults.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Tracing.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "windows/SubPanels.h"

using namespace ctrlsend;

bool gbDisplayingCtrlSendItem = false;

namespace {

constexpr int kMoveUp = 3, kMoveDown = 4, kInsert = 12, kRemove = 13;

tyCtrlSend& msg(int i) { return aSub[nEditSubPtr].aCtrlSend[static_cast<size_t>(i)]; }
bool used(int i) { return !trimBlanks(msg(i).sDisplayInfo).empty(); }

// A removed message's MIDI-file item that no message of the sub-cue still
// holds goes with it, in the same undo step: left in the sub-cue it would be
// kept open and, never played, hold its cue at Ready after a Go.
void dropFileItemNoMessageHolds(int k, const std::string& sLabel) {
  const int j = nEditSubPtr;
  if (k <= 0 || k > gnLastAud || !aAud[k].bExists || aAud[k].nSubIndex != j) return;
  for (const tyCtrlSend& m : aSub[j].aCtrlSend)
    if (m.nMidiFileAudPtr == k) return;
  const int32_t h = preChangeAudL(1, sLabel, k, JIX_UNDO_ACTION_DELETE);
  closeAud(k, false, true);
  aAud[k].bExists = false;
  // The chain without the item, in its order.
  std::vector<int> aKept;
  for (int a = aSub[j].nFirstAudIndex; a > 0 && aKept.size() <= static_cast<size_t>(gnLastAud); a = aAud[a].nNextAudIndex)
    if (a != k) aKept.push_back(a);
  int nPrev = -1;
  aSub[j].nFirstAudIndex = -1;
  for (int a : aKept) {
    if (nPrev < 0) aSub[j].nFirstAudIndex = a;
    else aAud[nPrev].nNextAudIndex = a;
    aAud[a].nPrevAudIndex = nPrev;
    nPrev = a;
  }
  if (nPrev > 0) aAud[nPrev].nNextAudIndex = -1;
  if (nEditAudPtr == k) nEditAudPtr = -1;
  postChangeAudL(h, 0, k);
  generatePlayOrder(j, true);
  setDerivedSubFields(j, true);
  setCueState(aSub[j].nCueIndex);
}

// Selects the combo's entry with this text; nFallback when none has it.
void selectByText(int nCombo, const std::string& sText, int nFallback) {
  int n = nFallback;
  for (int i = 0; i < guiCountGadgetItems(nCombo); i++)
    if (guiGetGadgetItemText(nCombo, i) == sText) {
      n = i;
      break;
    }
  guiSetGadgetState(nCombo, n);
}
void selectByData(int nCombo, int64_t nData, int nFallback) {
  guiSetGadgetState(nCombo, indexForComboBoxData(nCombo, nData, nFallback));
}
void selectEntry(int nCombo, int nIndex) {
  guiSetGadgetState(nCombo, nIndex >= 0 && nIndex < guiCountGadgetItems(nCombo) ? nIndex : -1);
}

// The network control entry of the message's physical device: its remote
// device kind and whether it sends OSC (-1 and no with none).
std::pair<int, bool> networkKind(const tyCtrlSend& m) {
  if (m.nCSPhysDevPtr < 0 || m.nCSPhysDevPtr >= static_cast<int>(gaNetworkControl.size())) return {-1, false};
  const tyNetworkControl& n = gaNetworkControl[static_cast<size_t>(m.nCSPhysDevPtr)];
  return {n.nCtrlNetworkRemoteDev, n.bCtrlSendOSC};
}

// Showing a message rewrites nothing: a Hex text a file holds in lower case
// sends those digits, and cleaning it here would change what is sent, with
// no undo step and no change marked.
void showLineMode(int nMode, int nAddCR, int nAddLF, int nText, const tyCtrlSend& m) {
  selectByData(nMode, m.nEntryMode, 0);
  WQM_fcEntryMode(false);
  setOwnState(nAddCR, m.bAddCR ? 1 : 0);
  setOwnState(nAddLF, m.bAddLF ? 1 : 0);
  guiSetGadgetText(nText, m.sEnteredString);
}
void showOSCPane(bool bOSC) {
  setVisible(gWQM.cntOther, bOSC ? 0 : 1);
  setVisible(gWQM.cntOSC, bOSC ? 1 : 0);
}

bool otherRowHoldsFile(int r) {
  for (int i = 0; i < JIX_MAX_CTRL_SEND; i++)
    if (i != r && isMidiFileMessage(msg(i))) return true;
  return false;
}

// The whole number after a Q number, counted in its decimal digits: a Q
// number may be longer than any machine integer holds.
std::string nextQNumber(const std::string& sNumber) {
  const size_t nFirst = sNumber.find_first_not_of('0');
  std::string s = nFirst == std::string::npos ? "" : sNumber.substr(nFirst);
  size_t i = s.size();
  while (i > 0 && s[i - 1] == '9') s[--i] = '0';
  if (i == 0) s.insert(s.begin(), '1');
  else s[i - 1]++;
  return s;
}
bool allDigits(const std::string& s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

// The MIDI part of a new message, from the last-used values.
void prefillMidi(tyCtrlSend& m, int r) {
  tyCtrlSendLastUsed& u = grCtrlSendLastUsed;
  m.bMidiSend = true;
  if (!(u.nMsgType == kFile && otherRowHoldsFile(r))) m.nMSMsgType = u.nMsgType;
  if (m.nMSMsgType >= kPC127 && m.nMSMsgType <= kNoteOff) m.nMSChannel = u.nChannel;
  if (m.nMSMsgType == kMSC) {
    m.nMSChannel = u.nChannel;
    // A shown MSC message passes on its type and device id alone: parameters
    // never chosen (0) or chosen for another type (a controller and its
    // value) would make a command the operator never picked, 00H or one the
    // check refuses, and a stray click would leave it to be sent or hold the
    // grid on it. Left unset, such a message is freed when its row is left.
    if (u.nParamsMsgType == kMSC) {
      m.nMSParam1 = u.nParam1;
      m.nMSParam2 = u.nParam2;
    }
    // Successive MSC messages count up their Q number: 5, 6, 7 ...
    if (allDigits(u.sQNumber) && isValidInteger(u.sQNumber)) {
      u.sQNumber = nextQNumber(u.sQNumber);
      m.sMSQNumber = u.sQNumber;
    }
  }
  if (m.nMSMsgType == kFree) m.sEnteredString.clear();
}

void prefillLine(tyCtrlSend& m, int nMode, int nAddCR, int nAddLF, int nText) {
  const tyCtrlSendLastUsed& u = grCtrlSendLastUsed;
  m.nEntryMode = u.nEntryMode;
  m.bAddCR = u.bAddCR;
  m.bAddLF = u.bAddLF;
  m.sEnteredString.clear();
  showLineMode(nMode, nAddCR, nAddLF, nText, m);
}

// Row r, empty, given a new message from the last-used device and values;
// kept as added so that leaving it untouched frees it again.
void addNewMessage(int r) {
  const auto i = static_cast<size_t>(r);
  const int32_t h = preChangeSubL(1, "Add Control Message", -5, JIX_UNDO_ACTION_CHANGE, r);
  tyCtrlSend& m = msg(r);
  m = std::as_const(grSubDef).aCtrlSend[i];
  m.sCMLogicalDev = grCtrlSendLastUsed.sLogicalDev;
  selectByText(gWQM.cboLogicalDev, m.sCMLogicalDev, 0);
  WQM_cboLogicalDev_Click();
  const tyWQMGadgets& w = gWQM;
  switch (m.nCSDevType) {
    case kDevMidi: prefillMidi(m, r); break;
    case kDevRS232:
      m.bRS232Send = true;
      prefillLine(m, w.cboRSEntryMode, w.chkRSAddCR, w.chkRSAddLF, w.txtRSEnteredString);
      break;
    case kDevNetwork: {
      m.bNetworkSend = true;
      const auto [nKind, bOSC] = networkKind(m);
      selectByData(w.cboCtrlRemoteDev, nKind, -1);
      m.bIsOSC = bOSC;
      if (bOSC) {
        m.nOSCCmdType = grCtrlSendLastUsed.nOSCCmdType;
        m.bOSCReloadNames = grCtrlSendLastUsed.bOSCReloadNames;
        selectByData(w.cboOSCCmdType, m.nOSCCmdType, -1);
        WQM_fcOSCCmdType();
      } else {
        prefillLine(m, w.cboNWEntryMode, w.chkNWAddCR, w.chkNWAddLF, w.txtNWEnteredString);
      }
      showOSCPane(bOSC);
      break;
    }
    case kDevHTTP:
      m.bHTTPSend = true;
      m.sEnteredString.clear();
      guiSetGadgetText(w.txtHTEnteredString, "");
      break;
    default: break;
  }
  buildCtrlSendMessage(-1);
  buildDisplayInfoForCtrlSend(aSub[nEditSubPtr], r);
  // Forced: showing a sub-cue adds a message to its empty first row, and
  // that row must show it.
  updateCtrlSendGrid(r, 1);
  gaNewCtrlSendItem[i] = m;
  gaNewCtrlSendItemPending[i] = true;
  gaNewCtrlSendItemSubId[i] = aSub[nEditSubPtr].nSubId;
  postChangeSubL(h, 0, -5, r);
}

void showMidi(const tyCtrlSend& m) {
  const tyWQMGadgets& w = gWQM;
  selectByData(w.cboMSMsgType, m.nMSMsgType, -1);
  WQM_fcCboMsMsgType();
  if (m.nMSMsgType >= kPC127 && m.nMSMsgType <= kMSC) selectEntry(w.cboMSParam1, m.nMSParam1 + 1);
  if (m.nMSMsgType >= kCC && m.nMSMsgType <= kMSC) selectEntry(w.cboMSParam2, m.nMSParam2 + 1);
  WQM_fcCboMsCommand();  // with the MSC texts and macro of the message
  selectEntry(w.cboMSChannel, m.nMSChannel);
  if (m.nMSMsgType == kFree) {
    // A free-format message starts with no capture armed, the port list
    // open for a choice.
    gbMidiCaptureActive = false;
    if (gnMidiCapturePort >= 0) MidiIn_Port("close", gnMidiCapturePort, "midicapture", false);
    guiSetGadgetText(w.lblMidiCaptureDone, "");
    guiSetGadgetText(w.cmdMidiCapture, Lang("WQM", "CaptureNext"));
    setEnabled(w.cboMidiCapturePort, 1);
  }
}

void showNetwork(tyCtrlSend& m) {
  const tyWQMGadgets& w = gWQM;
  if (m.nCSPhysDevPtr == -1) m.nCSPhysDevPtr = getPhysDevPtrForDevChgsLogicalDev(5, m.sCMLogicalDev);
  selectByData(w.cboCtrlRemoteDev, networkKind(m).first, -1);
  if (m.bIsOSC) {
    selectByData(w.cboOSCCmdType, m.nOSCCmdType, -1);
    WQM_fcOSCCmdType();
  } else {
    showLineMode(w.cboNWEntryMode, w.chkNWAddCR, w.chkNWAddLF, w.txtNWEnteredString, m);
  }
  showOSCPane(m.bIsOSC);
}

void rewriteAllRows() {
  for (int i = 0; i < JIX_MAX_CTRL_SEND && i < guiCountGadgetItems(gWQM.grdCtrlSends); i++)
    guiSetGadgetItemText(gWQM.grdCtrlSends, i, msg(i).sDisplayInfo, 1);
}

// Moves the message records, their added copies and pending flags together.
void swapRows(int a, int b) {
  std::swap(msg(a), msg(b));
  std::swap(gaNewCtrlSendItem[static_cast<size_t>(a)], gaNewCtrlSendItem[static_cast<size_t>(b)]);
  std::swap(gaNewCtrlSendItemPending[static_cast<size_t>(a)], gaNewCtrlSendItemPending[static_cast<size_t>(b)]);
  std::swap(gaNewCtrlSendItemSubId[static_cast<size_t>(a)], gaNewCtrlSendItemSubId[static_cast<size_t>(b)]);
}
void resetRow(int r) {
  const auto i = static_cast<size_t>(r);
  msg(r) = std::as_const(grSubDef).aCtrlSend[i];
  gaNewCtrlSendItem[i] = std::as_const(grSubDef).aCtrlSend[i];
  gaNewCtrlSendItemPending[i] = false;
  gaNewCtrlSendItemSubId[i] = 0;
}

}  // namespace

void WQM_grdCtrlSends_Change() {
  const int g = gWQM.grdCtrlSends;
  const int r = guiGetGadgetState(g), nPrev = grWQM.nCtrlSendRow;
  if (r == nPrev) return;
  if (gnValidateGadgetNo > 0 && !WQM_valGadget(gnValidateGadgetNo)) {
    if (nPrev >= 0) guiSetGadgetState(g, nPrev);
    return;
  }
  if (nPrev >= 0 && nEditSubPtr > 0) {
    const int32_t h = preChangeSubL(0, "Clear Control Message", -5, JIX_UNDO_ACTION_CHANGE, nPrev);
    const bool bCleared = clearCtrlSendItemIfNotBuilt(nPrev);
    postChangeSubL(h, bCleared ? 1 : 0, -5, nPrev);
    if (!bCleared && !valCtrlSendItem(nPrev)) {
      guiSetGadgetState(g, nPrev);
      return;
    }
  }
  if (r >= 0 && r < JIX_MAX_CTRL_SEND && nEditSubPtr > 0) {
    grWQM.nCtrlSendRow = r;
    gaNewCtrlSendItemPending[static_cast<size_t>(r)] = false;
    if (!used(r)) addNewMessage(r);
    displayCtrlSendItem(nEditSubPtr);
    WQM_setTBSButtons(r);
  }
  WQM_setCtrlSendTestButtons();
}

void displayCtrlSendItem(int pSubPtr) {
  const tyWQMGadgets& w = gWQM;
  gbDisplayingCtrlSendItem = true;
  // A capture belongs to the free-format field it was armed for.
  WQM_endMidiCaptureIfArmed();
  guiSetGadgetText(w.lblEditMidiInfo, "");
  const int r = guiGetGadgetState(w.grdCtrlSends);
  if (r < 0 || r >= JIX_MAX_CTRL_SEND || pSubPtr <= 0) {
    gbDisplayingCtrlSendItem = false;
    return;
  }
  grWQM.nCtrlSendRow = r;
  tyCtrlSend& m = aSub[pSubPtr].aCtrlSend[static_cast<size_t>(r)];
  selectByText(w.cboLogicalDev, m.sCMLogicalDev, -1);
  WQM_fcLogicalDev();
  switch (m.nCSDevType) {
    case kDevMidi: showMidi(m); break;
    case kDevRS232: showLineMode(w.cboRSEntryMode, w.chkRSAddCR, w.chkRSAddLF, w.txtRSEnteredString, m); break;
    case kDevNetwork: showNetwork(m); break;
    case kDevHTTP: guiSetGadgetText(w.txtHTEnteredString, m.sEnteredString); break;
    default: break;
  }
  buildCtrlSendMessage(-1);
  gbDisplayingCtrlSendItem = false;
}

void updateCtrlSendGrid(int nItem, int nFlag) {
  if (nEditSubPtr <= 0 || !guiIsGadget(gWQM.grdCtrlSends)) return;
  if (!nFlag && gbInDisplaySub) return;
  const int r = nItem >= 0 ? nItem : guiGetGadgetState(gWQM.grdCtrlSends);
  if (r < 0 || r >= JIX_MAX_CTRL_SEND || r >= guiCountGadgetItems(gWQM.grdCtrlSends)) return;
  guiSetGadgetItemText(gWQM.grdCtrlSends, r, msg(r).sDisplayInfo, 1);
  WQM_setTBSButtons(r);
}

int WQM_getTBSIndex(int nButtonType) {
  for (int i = 0; i < 4; i++)
    if (getButtonType(gWQM.imgButtonTBS[i]) == nButtonType) return i;
  return -1;
}

void WQM_enableTBSButton(int nButtonType, bool bEnable, const std::string& sToolTip) {
  const int i = WQM_getTBSIndex(nButtonType);
  if (i < 0) return;
  setEnabled(gWQM.imgButtonTBS[i], bEnable ? 1 : 0);
  if (!sToolTip.empty()) jixGadgetToolTip(gWQM.imgButtonTBS[i], sToolTip);
}

void WQM_setTBSButtons(int nRow) {
  if (gbDisplayingCtrlSendItem || nEditSubPtr <= 0 || nRow < 0 || nRow >= JIX_MAX_CTRL_SEND) return;
  const std::string sInfo = trimBlanks(msg(nRow).sDisplayInfo);
  const bool bPresent = !sInfo.empty();
  const std::string sCaption = bPresent ? sInfo : "#" + std::to_string(nRow + 1);
  int nLast = 0;
  for (int i = 0; i < JIX_MAX_CTRL_SEND; i++)
    if (used(i)) nLast = i;
  const auto tip = [&](bool bOn, const char* sText) { return bOn ? sText + sCaption : std::string(); };
  const bool bUp = nRow >= 1 && nRow <= nLast, bDown = nRow < nLast;
  const bool bInsert = bPresent && nLast < JIX_MAX_CTRL_SEND - 1, bRemove = nLast >= 1 && nRow <= nLast;
  WQM_enableTBSButton(kMoveUp, bUp, tip(bUp, "Move up: "));
  WQM_enableTBSButton(kMoveDown, bDown, tip(bDown, "Move down: "));
  WQM_enableTBSButton(kInsert, bInsert, tip(bInsert, "Insert a control message before: "));
  WQM_enableTBSButton(kRemove, bRemove, tip(bRemove, "Remove: "));
}

void WQM_imgButtonTBS_Click(int nButtonType) {
  logKeyEvent("WQM_imgButtonTBS_Click(" + std::to_string(nButtonType) + ")", "click");
  const int g = gWQM.grdCtrlSends;
  const int r = guiGetGadgetState(g);
  if (nEditSubPtr <= 0 || r < 0 || r >= JIX_MAX_CTRL_SEND) return;
  if (nButtonType != kRemove && !valCtrlSendItem(r)) return;
  const char* sLabel = nButtonType == kInsert   ? "Insert Control Message"
                       : nButtonType == kRemove ? "Remove Control Message"
                                                : "Move Control Message";
  const int32_t h = preChangeSubL(1, sLabel, -5, JIX_UNDO_ACTION_CHANGE, r);
  int nNew = r;
  switch (nButtonType) {
    case kMoveUp:
      if (r < 1) break;
      swapRows(r, r - 1);
      nNew = r - 1;
      break;
    case kMoveDown:
      if (r >= JIX_MAX_CTRL_SEND - 1) break;
      swapRows(r, r + 1);
      nNew = r + 1;
      break;
    case kInsert:
      for (int i = JIX_MAX_CTRL_SEND - 1; i > r; i--) swapRows(i, i - 1);  // row 15's message ends in row r
      resetRow(r);
      break;
    case kRemove: {
      const int nFileItem = msg(r).nMidiFileAudPtr;
      for (int i = r; i < JIX_MAX_CTRL_SEND - 1; i++) swapRows(i, i + 1);  // row r's message ends in row 15
      resetRow(JIX_MAX_CTRL_SEND - 1);
      dropFileItemNoMessageHolds(nFileItem, sLabel);
      nNew = 0;
      for (int i = r; i >= 0; i--)
        if (used(i)) {
          nNew = i;
          break;
        }
      break;
    }
    default: break;
  }
  rewriteAllRows();
  if (nNew >= 0 && nNew < guiCountGadgetItems(g)) {
    grWQM.nCtrlSendRow = -1;
    guiSetGadgetState(g, nNew);
    WQM_grdCtrlSends_Change();
  }
  displayCtrlSendItem(nEditSubPtr);
  WQM_setTBSButtons(grWQM.nCtrlSendRow);
  WQM_setCtrlSendTestButtons();
  // Another message may now be first: a default description names its kind,
  // inside this step so that a redo brings it back with the order.
  WQM_resetSubDescrIfReqd();
  postChangeSubL(h, 0, -5, r, sLabel);
}
