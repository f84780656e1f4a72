// The OSC fields of a message to a mixing console: the command type, the
// item chosen from the names the console reported (or the place holder, or
// a free item text through the "Other" entry), the mute action, the option
// to reload the channel names after a scene change, and the free-format
// OSC text's place. Each choice is stored under undo.
#include <algorithm>
#include <string>

#include "common/StringUtils.h"
#include "control/Network.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQM.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "windows/SubPanels.h"

namespace {

constexpr int kGoCue = 1, kGoScene = 2, kMuteChannel = 4, kMuteGroup = 5, kFreeFormat = 6;
constexpr int64_t kPlaceHolder = -1, kOther = -2;
const char* const kItemWord[] = {"", "cue", "scene", "snippet", "channel", "mg"};

tyCtrlSend* shownMessage() {
  const int r = grWQM.nCtrlSendRow;
  if (nEditSubPtr <= 0 || r < 0 || r >= JIX_MAX_CTRL_SEND) return nullptr;
  return &aSub[nEditSubPtr].aCtrlSend[static_cast<size_t>(r)];
}

// "Other", a blank and dashes to a closing ">", as long as the place
// holder's text with at least two dashes, in the language loaded; lengths
// in characters, an accented letter counting once.
std::string otherText() {
  const std::string sHead = Lang("Common", "Other") + " ";
  const int nLen = charCount(Lang("Common", "PlaceHolder"));
  const int nDashes = std::max(2, nLen - charCount(sHead) - 1);
  return sHead + std::string(static_cast<size_t>(nDashes), '-') + ">";
}

bool itemType(int t) { return t >= kGoCue && t <= kMuteGroup; }
bool muteType(int t) { return t == kMuteChannel || t == kMuteGroup; }

// The console's names of the type's kind and the highest index named.
const std::vector<std::string>* consoleNames(const tyNetworkControl& e, int t, int& nLast) {
  switch (t) {
    case 1: nLast = e.nX32LastCue; return &e.sX32CueName;
    case 2: nLast = e.nX32LastScene; return &e.sX32SceneName;
    case 3: nLast = e.nX32LastSnippet; return &e.sX32SnippetName;
    case 4: nLast = e.nX32LastChannel; return &e.sX32ChannelName;
    case 5: nLast = e.nX32LastMuteGroup; return &e.sX32MuteGroupName;
    default: nLast = -1; return nullptr;
  }
}

int addItem(int c, const std::string& sText, int64_t nData) {
  const int n = guiAddGadgetItem(c, -1, sText);
  guiSetGadgetItemData(c, n, nData);
  return n;
}

int64_t selectedData(int c) {
  const int n = guiGetGadgetState(c);
  return n >= 0 ? guiGetGadgetItemData(c, n) : kPlaceHolder;
}

// The message text, its summary and row, and the default description follow
// a change; then the undo step closes.
void refreshAfter(int32_t h, const std::string* pNew, int nNew) {
  const int r = grWQM.nCtrlSendRow;
  buildCtrlSendMessage(-1);
  buildDisplayInfoForCtrlSend(aSub[nEditSubPtr], r);
  updateCtrlSendGrid(-1, 0);
  WQM_resetSubDescrIfReqd();
  if (pNew) postChangeSubS(h, *pNew, -5, r);
  else postChangeSubL(h, nNew, -5, r);
}

void focusIfVisible(int g) {
  if (getVisible(g)) guiSetActiveGadget(g);
}

}  // namespace

void WQM_populateCboOSCItemSelect() {
  const int c = gWQM.cboOSCItemSelect;
  guiClearGadgetItems(c);
  const tyCtrlSend* m = shownMessage();
  if (!m || m->nCSPhysDevPtr < 0 || m->nCSPhysDevPtr >= static_cast<int>(gaNetworkControl.size())) return;
  const int t = m->nOSCCmdType;
  if (!itemType(t)) return;
  const bool bEnds = t != kMuteGroup;
  if (bEnds) addItem(c, Lang("Common", "PlaceHolder"), kPlaceHolder);
  int nLast = -1;
  const std::vector<std::string>* pNames = consoleNames(gaNetworkControl[static_cast<size_t>(m->nCSPhysDevPtr)], t, nLast);
  for (int i = 0; pNames && i <= nLast && i < static_cast<int>(pNames->size()); i++) {
    const std::string sName = trimBlanks((*pNames)[static_cast<size_t>(i)]);
    if (!sName.empty()) addItem(c, sName, i);
  }
  if (bEnds) addItem(c, otherText(), kOther);
  setComboBoxWidth(c, 80);
  if (bEnds)
    guiResizeGadget(gWQM.txtOSCItemString, guiGadgetX(c) + guiGadgetWidth(c) + gnGap5, GUI_KEEP, GUI_KEEP, GUI_KEEP);
}

void WQM_populateCboOSCParam1() {
  const int c = gWQM.cboOSCParam1;
  guiClearGadgetItems(c);
  const tyCtrlSend* m = shownMessage();
  if (!m || !muteType(m->nOSCCmdType)) return;
  addItem(c, Lang("Common", "Mute"), 0);
  addItem(c, Lang("Common", "Unmute"), 1);
  setComboBoxWidth(c, 50);
}

void WQM_fcCboOSCItemSelect() {
  if (!shownMessage()) return;
  const bool bOther = guiGetGadgetState(gWQM.cboOSCItemSelect) >= 0 && selectedData(gWQM.cboOSCItemSelect) == kOther;
  if (bOther) guiSetGadgetText(gWQM.txtOSCItemString, shownMessage()->sOSCItemString);
  setVisible(gWQM.txtOSCItemString, bOther ? 1 : 0);
}

void WQM_fcOSCCmdType() {
  const tyCtrlSend* m = shownMessage();
  if (!m) return;
  const tyWQMGadgets& w = gWQM;
  const int t = m->nOSCCmdType;
  if (itemType(t)) {
    guiSetGadgetText(w.lblOSCItemSelect, Lang("OSC", kItemWord[t]));
    WQM_populateCboOSCItemSelect();
    const int c = w.cboOSCItemSelect;
    int n = -1;
    if (m->bOSCItemPlaceHolder) {
      n = indexForComboBoxData(c, kPlaceHolder, -1);
    } else if (!m->sOSCItemString.empty()) {
      for (int i = 0; i < guiCountGadgetItems(c) && n < 0; i++)
        if (guiGetGadgetItemData(c, i) >= 0 && guiGetGadgetItemText(c, i) == m->sOSCItemString) n = i;
      if (n < 0) n = indexForComboBoxData(c, kOther, -1);
    }
    guiSetGadgetState(c, n);
    guiSetGadgetText(w.txtOSCItemString, m->sOSCItemString);
    WQM_fcCboOSCItemSelect();
    if (muteType(t)) {
      guiSetGadgetText(w.lblOSCParam1, Lang("WQM", "Action"));
      WQM_populateCboOSCParam1();
      guiSetGadgetState(w.cboOSCParam1, indexForComboBoxData(w.cboOSCParam1, m->nOSCMuteAction, 0));
    }
    if (t == kGoScene) setOwnState(w.chkOSCReloadNames, m->bOSCReloadNames ? 1 : 0);
  } else {
    setVisible(w.txtOSCItemString, 0);
  }
  if (t == kFreeFormat) guiSetGadgetText(w.txtOSCEnteredString, m->sEnteredString);
  setVisible(w.lblOSCItemSelect, itemType(t) ? 1 : 0);
  setVisible(w.cboOSCItemSelect, itemType(t) ? 1 : 0);
  setVisible(w.lblOSCParam1, muteType(t) ? 1 : 0);
  setVisible(w.cboOSCParam1, muteType(t) ? 1 : 0);
  setVisible(w.chkOSCReloadNames, t == kGoScene ? 1 : 0);
  setVisible(w.lblOSCEnteredString, t == kFreeFormat ? 1 : 0);
  setVisible(w.txtOSCEnteredString, t == kFreeFormat ? 1 : 0);
}

void WQM_cboOSCCmdType_Click() {
  tyCtrlSend* m = shownMessage();
  if (!m || !m->bIsOSC || gbDisplayingCtrlSendItem) return;
  const int t = guiGetGadgetState(gWQM.cboOSCCmdType);
  if (t == m->nOSCCmdType) return;  // the panel's own selection
  const int32_t h = preChangeSubL(m->nOSCCmdType, guiGetGadgetText(gWQM.lblOSCCmdType), -5, JIX_UNDO_ACTION_CHANGE,
                                  grWQM.nCtrlSendRow);
  m->nOSCCmdType = t;
  grCtrlSendLastUsed.nOSCCmdType = t;
  m->sOSCItemString.clear();  // the default message's item text
  // A free-format message's item is its text, kept from before: the summary
  // and the file take the item, the sender the text, and both show it. It
  // has no item list, so a place holder chosen under another type would
  // leave it unsent for good, named "?" in its row.
  if (t == kFreeFormat) {
    m->sOSCItemString = m->sEnteredString;
    m->bOSCItemPlaceHolder = false;
  }
  WQM_fcOSCCmdType();
  refreshAfter(h, nullptr, t);
  if (t == kFreeFormat) focusIfVisible(gWQM.txtOSCEnteredString);
}

void WQM_cboOSCItemSelect_Click() {
  tyCtrlSend* m = shownMessage();
  if (!m || !m->bIsOSC || gbDisplayingCtrlSendItem || !itemType(m->nOSCCmdType)) return;
  const int c = gWQM.cboOSCItemSelect, n = guiGetGadgetState(c);
  if (n < 0) return;  // only the panel itself leaves the list without a selection
  const int64_t d = guiGetGadgetItemData(c, n);
  const bool bPlaceHolder = d == kPlaceHolder;
  const std::string sNew = bPlaceHolder ? "" : d == kOther ? guiGetGadgetText(gWQM.txtOSCItemString) : guiGetGadgetItemText(c, n);
  if (bPlaceHolder == m->bOSCItemPlaceHolder && sNew == m->sOSCItemString) {
    WQM_fcCboOSCItemSelect();
    return;
  }
  const int32_t h = preChangeSubS(m->sOSCItemString, guiGetGadgetText(gWQM.lblOSCItemSelect), -5,
                                  JIX_UNDO_ACTION_CHANGE, grWQM.nCtrlSendRow);
  m->bOSCItemPlaceHolder = bPlaceHolder;
  m->sOSCItemString = sNew;
  WQM_fcCboOSCItemSelect();
  refreshAfter(h, &sNew, 0);
  if (d == kOther) focusIfVisible(gWQM.txtOSCItemString);
}

void WQM_txtOSCItemString_Change() {
  tyCtrlSend* m = shownMessage();
  if (!m || !m->bIsOSC || !itemType(m->nOSCCmdType) || !getVisible(gWQM.txtOSCItemString)) return;
  const std::string sNew = guiGetGadgetText(gWQM.txtOSCItemString);
  if (sNew == m->sOSCItemString) return;  // the panel's own fill
  const int32_t h = preChangeSubS(m->sOSCItemString, guiGetGadgetText(gWQM.lblOSCItemSelect), -5,
                                  JIX_UNDO_ACTION_CHANGE, grWQM.nCtrlSendRow);
  m->sOSCItemString = sNew;
  refreshAfter(h, &sNew, 0);
}

int WQM_txtOSCItemString_Validate() {
  markValidationOK(gWQM.txtOSCItemString);
  return 1;
}

void WQM_cboOSCParam1_Click() {
  tyCtrlSend* m = shownMessage();
  if (!m || !m->bIsOSC || gbDisplayingCtrlSendItem || !muteType(m->nOSCCmdType)) return;
  const int n = guiGetGadgetState(gWQM.cboOSCParam1);
  const int nNew = n >= 0 ? static_cast<int>(guiGetGadgetItemData(gWQM.cboOSCParam1, n)) : 1;
  if (nNew == m->nOSCMuteAction) return;
  const int32_t h = preChangeSubL(m->nOSCMuteAction, guiGetGadgetText(gWQM.lblOSCParam1), -5, JIX_UNDO_ACTION_CHANGE,
                                  grWQM.nCtrlSendRow);
  m->nOSCMuteAction = nNew;
  refreshAfter(h, nullptr, nNew);
}

void WQM_chkOSCReloadNames_Click() {
  tyCtrlSend* m = shownMessage();
  if (!m) return;
  const bool bNew = getOwnState(gWQM.chkOSCReloadNames) == 1;
  if (bNew == m->bOSCReloadNames) return;
  const int32_t h = preChangeSubL(m->bOSCReloadNames ? 1 : 0, getOwnText(gWQM.chkOSCReloadNames), -5,
                                  JIX_UNDO_ACTION_CHANGE, grWQM.nCtrlSendRow);
  m->bOSCReloadNames = bNew;
  grCtrlSendLastUsed.bOSCReloadNames = bNew;
  postChangeSubL(h, bNew ? 1 : 0, -5, grWQM.nCtrlSendRow);  // the message text does not change
}
