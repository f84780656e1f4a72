// The network part of the control-send and cue-control panes: the kind of
// remote device with the defaults it brings, role, protocol, host and
// ports, the dummy connection and the description line. The edited device,
// its map entry and its network control entry are kept in step, so that
// the description and a live test use the values on screen.
#include <algorithm>
#include <string>

#include "common/StringUtils.h"
#include "common/Validators.h"
#include "control/Network.h"
#include "control/RemoteApp.h"
#include "control/fmMidiTest.h"
#include "devmap/DevMapHandler.h"
#include "model/CueCommon.h"
#include "platform/gui/Gui.h"
#include "prodeditor/ProdCtrlDevs.h"
#include "prodeditor/fmEditProd.h"
#include "prodeditor/fmEditProdDevs.h"
#include "startup/Lang.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "windows/DevPanes.h"
#include "windows/EditorBuilders.h"

namespace {

// Keeps three places in step while a network device is edited: the logical device in
// grProdForDevChgs, its map entry in gaDevForDevChgs and its control entry in gaNetworkControl.
// The current device group selects the pane, and pane() then picks both the device and the gadget
// index used throughout. Edits go into the stored values first, after which rebuildDesc renews the
// description from the control entry and afterEdit refreshes the display and buttons. The display
// routines pass the current kind as the previous one, so that showing a device does not apply the
// defaults of a newly chosen kind.
constexpr int kClient = 0, kServer = 1, kDummyRole = 2;

// The pane of the current group: 0 control send, 1 cue control, -1 neither.
int pane() { return gnCurrDevGrp == 5 ? 0 : gnCurrDevGrp == 7 ? 1 : -1; }
size_t ix(int i) { return static_cast<size_t>(i); }

int currentDevNo() { return pane() == 0 ? grWEPCtrl.nCurrCtrlDevNo : pane() == 1 ? grWEPCtrl.nCurrCueDevNo : -1; }
// Null when the pane has no map entry or its index lies outside the table, so callers test the
// result before using it.
tyDev* currentEntry() {
  const int p = pane() == 0 ? grWEPCtrl.nCurrCtrlDevMapDevPtr : pane() == 1 ? grWEPCtrl.nCurrCueDevMapDevPtr : -1;
  return p >= 0 && p < static_cast<int>(gaDevForDevChgs.size()) ? &gaDevForDevChgs[ix(p)] : nullptr;
}
// Accepts a null entry, so the result of currentEntry can be passed straight in. A non-null result
// also proves that the entry itself is not null.
tyNetworkControl* controlOf(const tyDev* e) {
  return e && e->nPhysDevPtr >= 0 && e->nPhysDevPtr < static_cast<int>(gaNetworkControl.size())
             ? &gaNetworkControl[ix(e->nPhysDevPtr)]
             : nullptr;
}

// The logical device's protocol and role of the current pane.
int& protocolOf() {
  // Nothing is checked here: callers must already know that a pane is current and its device
  // number is not negative. Any pane other than 0 is taken as cue control.
  const int n = currentDevNo();
  return pane() == 0 ? grProdForDevChgs.aCtrlSendLogicalDevs[ix(n)].nNetworkProtocol
                     : grProdForDevChgs.aCueCtrlLogicalDevs[ix(n)].nNetworkProtocol;
}
// Returns a reference, so assigning to roleOf() changes the stored role. The preconditions are
// those of protocolOf.
int& roleOf() {
  const int n = currentDevNo();
  return pane() == 0 ? grProdForDevChgs.aCtrlSendLogicalDevs[ix(n)].nNetworkRole
                     : grProdForDevChgs.aCueCtrlLogicalDevs[ix(n)].nNetworkRole;
}
// The cue-control message list under its format chooser: with the chooser
// shown (ASCII or OSC kinds) the chooser heads the frame and the list moves
// down under it; without it (X32 kinds) the list takes the whole frame. The
// figures are the list's own as the panel was built.
void placeMessageList(bool bFormatShown) {
  const auto& d = gWEPDev;
  static int nBuiltList = 0, nTop = 0, nBottom = 0;
  if (!guiIsGadget(d.edgNetworkAssigns) || !guiIsGadget(d.cboNetworkMsgFormat)) return;
  // The list is measured once for each gadget number, before this function first moves it.
  // Measuring on every call would take the lowered position as the top and push the list further
  // down each time.
  if (nBuiltList != d.edgNetworkAssigns) {
    nBuiltList = d.edgNetworkAssigns;
    nTop = guiGadgetY(d.edgNetworkAssigns);
    // The list's left margin serves as the bottom margin too. With a frame 200 high and a margin
    // of 8, the list may reach down to 192.
    nBottom = guiGadgetHeight(d.cntNetworkAssigns) - guiGadgetX(d.edgNetworkAssigns);
  }
  const int nGap = guiGadgetX(d.edgNetworkAssigns);
  int y = nTop;
  if (bFormatShown) {
    guiResizeGadget(d.cboNetworkMsgFormat, GUI_KEEP, nTop, GUI_KEEP, GUI_KEEP);
    // With a top of 30, a chooser 22 high and a gap of 8, the list starts at 60 and, with its
    // bottom at 192, is 132 high.
    y = nTop + guiGadgetHeight(d.cboNetworkMsgFormat) + nGap;
  }
  // The lower limit keeps the height from reaching zero or below in a very short frame.
  guiResizeGadget(d.edgNetworkAssigns, GUI_KEEP, y, GUI_KEEP, std::max(nGap, nBottom - y));
}

// The two panes number their kinds differently: the X32 kinds are 3 and 4 for control send but 2
// and 3 for cue control. A kind number means nothing without its pane.
bool isX32Kind() {
  const int n = currentDevNo();
  if (pane() == 0) {
    const int k = grProdForDevChgs.aCtrlSendLogicalDevs[ix(n)].nRemoteDev;
    return k == 3 || k == 4;
  }
  const int k = grProdForDevChgs.aCueCtrlLogicalDevs[ix(n)].nRemoteDev;
  return k == 2 || k == 3;
}

void hide(int g, bool bHide) {
  if (guiIsGadget(g)) guiHideGadget(g, bHide);
}
void select(int g, int nData) {
  selectGadgetItem(g, indexForComboBoxData(g, nData, -1));
}
// Writes only a text that differs, so showing the same values again leaves the field untouched.
void setText(int g, const std::string& s) {
  if (guiIsGadget(g) && guiGetGadgetText(g) != s) guiSetGadgetText(g, s);
}

void showPhysInfo() {
  if (pane() == 0) WEP_displayCtrlPhysInfo(grWEPCtrl.nCurrCtrlDevNo);
  else if (pane() == 1) WEP_displayCuePhysInfo(grWEPCtrl.nCurrCueDevNo);
}

// The control entry's description rebuilt and taken as the device's
// physical device; which devices share one connection follows the edited
// setting too: a device typed away from another's port or host no longer
// takes that one's connection when it is opened.
void rebuildDesc(tyDev& e) {
  // Without a control entry there is nothing to describe and the entry keeps its present
  // description.
  if (tyNetworkControl* c = controlOf(&e)) {
    // The description has to be built before the next line copies it into the map entry.
    buildNetworkDevDesc(e.nPhysDevPtr);
    WEP_takeCtrlPhysicalDev(e, c->sNetworkDevDesc);
    setUseNetworkControlPtrs();
  }
}

// The test button follows the role and dummy flag as they change: a dummy
// connection has nothing to test.
void afterEdit() {
  showPhysInfo();
  WEP_setDevChgsBtns();
  WEP_setRetryActivateBtn();
  WEP_setNetworkButtons();
}

// The response rows of a PJ-Net projector: the login exchange it always has.
void presetPJNetRows(tyCtrlSendLogicalDev& l) {
  // The rows are both stored and shown here. The device passed must be the selected one, because
  // WEP_fcNetworkMsgAction finds its device by the current selection.
  const auto& d = gWEPDev;
  const struct {
    const char* sMsg;
    int nAction;
  } kRows[] = {{"PASSWORD:", 2}, {"Hello", 3}, {"PJLINK 0", 3}};
  // Only the first three rows are overwritten. The fourth stays the user's own, which is why
  // lockResponseRows leaves it editable.
  for (size_t r = 0; r < 3; r++) {
    tyMsgResponse& m = l.aMsgResponse[r];
    m.sReceiveMsg = kRows[r].sMsg;
    m.sReceiveMsgComparable = prepareNetworkMsgForCompare(m.sReceiveMsg);
    m.nMsgAction = kRows[r].nAction;
    setText(d.txtNetworkReceiveMsg[r], m.sReceiveMsg);
    select(d.cboNetworkMsgAction[r], m.nMsgAction);
    // Needs the action stored above. Row 0 with action 2 keeps its reply text, while the two rows
    // with action 3 have theirs cleared.
    WEP_fcNetworkMsgAction(static_cast<int>(r));
  }
  l.bReplyMsgAddCR = true;
  l.bReplyMsgAddLF = false;
  setOwnState(d.chkNetworkReplyMsgAddCR, 1);
  setOwnState(d.chkNetworkReplyMsgAddLF, 0);
  // The fourth row may hold a text of the user's, so the maximum is searched for and not set
  // outright: it is 2 with that row blank and 3 with it filled.
  l.nMaxMsgResponse = -1;
  for (int r = 0; r < static_cast<int>(l.aMsgResponse.size()); r++)
    if (!l.aMsgResponse[ix(r)].sReceiveMsg.empty()) l.nMaxMsgResponse = r;
}

void lockResponseRows(bool bPJNet) {
  const auto& d = gWEPDev;
  for (size_t r = 0; r < JIX_DEV_MSG_RESPONSE_ROWS; r++) {
    // Row index 3 is open for every kind; the first three are locked for a projector because their
    // content is preset. The reply fields are left to WEP_fcNetworkMsgAction.
    const int bEditable = !bPJNet || r == 3 ? 1 : 0;
    setEnabled(d.txtNetworkReceiveMsg[r], bEditable);
    setEnabled(d.cboNetworkMsgAction[r], bEditable);
  }
  setEnabled(d.chkNetworkReplyMsgAddCR, bPJNet ? 0 : 1);
  setEnabled(d.chkNetworkReplyMsgAddLF, bPJNet ? 0 : 1);
}

// The role a kind's defaults set: the dummy role given way to another takes
// its dummy connection with it, as choosing that role does.
void takeKindsRole(int& nRole, int nKindsRole, tyDev& e) {
  // Only leaving the dummy role clears the flags. A client or server that was ticked as dummy
  // keeps its tick through a change of kind.
  if (nRole == kDummyRole && nKindsRole != kDummyRole) {
    e.bDummy = false;
    if (tyNetworkControl* c = controlOf(&e)) c->bDummy = false;
  }
  nRole = nKindsRole;
}

// The control entry is brought up to date first, since rebuildDesc builds the description from it.
// The physical info is shown last, when that description is in place.
void finishKind(int nEntry, int nDevNo) {
  updateNetworkControlForDevChgsDev(nEntry, nDevNo);
  WEP_fcNetworkRole();
  if (tyDev* e = currentEntry()) rebuildDesc(*e);
  showPhysInfo();
}

}  // namespace

// Applies the chosen kind to the control-send device and its gadgets. The defaults are taken only
// when the previous kind differs: going from 0 to 3 sets protocol 1, the client role and remote
// port 10023, while passing the present kind leaves the stored values of these three alone.
void WEP_fcCtrlRemoteDev(int nPrevRemoteDev) {
  const int n = grWEPCtrl.nCurrCtrlDevNo;
  tyDev* e = currentEntry();
  if (n < 0 || !e || pane() != 0) return;
  tyCtrlSendLogicalDev& l = grProdForDevChgs.aCtrlSendLogicalDevs[ix(n)];
  const auto& d = gWEPDev;
  const bool bChanged = l.nRemoteDev != nPrevRemoteDev;
  const int k = l.nRemoteDev;
  // A port of 0 means the kind has no usual port, and the one already stored stays.
  auto defaults = [&](int nProtocol, int nPort) {
    if (!bChanged) return;
    l.nNetworkProtocol = nProtocol;
    takeKindsRole(l.nNetworkRole, kClient, *e);
    if (nPort > 0) e->nRemotePort = nPort;
  };
  const int nPort = k == 1 ? 59648 : k == 2 ? 10000 : k == 3 || k == 4 ? 10023 : k == 6 ? 3100 : 0;
  defaults(k == 3 || k == 4 ? 1 : 0, nPort);
  // Kinds 1 to 4 fix their protocol and role, so both choosers are greyed. Kind 6 brings a default
  // port but leaves both open.
  const bool bLocked = k >= 1 && k <= 4;
  setEnabled(d.cboNetworkProtocol[0], bLocked ? 0 : 1);
  setEnabled(d.cboNetworkRole[0], bLocked ? 0 : 1);
  select(d.cboNetworkProtocol[0], l.nNetworkProtocol);
  select(d.cboNetworkRole[0], l.nNetworkRole);
  if (nPort > 0) setText(d.txtRemotePort[0], portIntToStr(e->nRemotePort));
  hide(d.cntNetworkMsgResponses, k == 1 || k == 3 || k == 4 || k == 6);
  // This runs on a plain display too, not just on a change of kind, so the three preset rows and
  // the CR and LF flags are restored whenever the projector is shown.
  if (k == 2) presetPJNetRows(l);
  lockResponseRows(k == 2);
  const bool bX32 = k == 3 || k == 4;
  hide(d.lblDelayBeforeReloadNames, !bX32);
  hide(d.cboDelayBeforeReloadNames, !bX32);
  if (bX32) {
    // Showing the stored delay is no choice of one, also when it is off the list.
    const HeldChangeEvents held({d.cboDelayBeforeReloadNames});
    select(d.cboDelayBeforeReloadNames, l.nDelayBeforeReloadNames);
  }
  if (bX32) setEnabled(d.txtRemoteHost[0], e->bDummy ? 0 : 1);
  // Comes last because it carries the protocol, role and port settled above into the control entry
  // and the description.
  finishKind(grWEPCtrl.nCurrCtrlDevMapDevPtr, n);
}

// The cue-control counterpart of WEP_fcCtrlRemoteDev, with the same rule that defaults apply only
// when the kind differs from the previous one. X32 kinds become UDP clients; the others become TCP
// servers.
void WEP_fcCueRemoteDev(int nPrevRemoteDev) {
  const int n = grWEPCtrl.nCurrCueDevNo;
  if (n < 0 || pane() != 1) return;
  // The map entry may not have been looked up yet, so it is found by the device's logical name
  // within group 7. If that fails, the function ends without touching the device.
  if (grWEPCtrl.nCurrCueDevMapDevPtr < 0)
    grWEPCtrl.nCurrCueDevMapDevPtr =
        getDevMapDevPtrForDevChgsLogicalDev(7, grProdForDevChgs.aCueCtrlLogicalDevs[ix(n)].sLogicalDev, -1);
  tyDev* e = currentEntry();
  if (!e) return;
  tyCueCtrlLogicalDev& l = grProdForDevChgs.aCueCtrlLogicalDevs[ix(n)];
  const auto& d = gWEPDev;
  const int k = l.nRemoteDev;
  if (l.nRemoteDev != nPrevRemoteDev) {
    const bool bX32 = k == 2 || k == 3;
    l.nNetworkProtocol = bX32 ? 1 : 0;
    takeKindsRole(l.nNetworkRole, bX32 ? kClient : kServer, *e);
    // A client needs the port of the remote mixer and a server the port it listens on, so the
    // default goes into a different field by kind. Kinds not named here keep their stored ports.
    if (bX32) e->nRemotePort = 10023;
    else if (k == 1) e->nLocalPort = 59648;
    else if (k == 4) e->nLocalPort = 3100;
  }
  // One kind fewer is locked than in the control-send pane: here 4 brings a port but leaves
  // protocol and role open.
  const bool bLocked = k >= 1 && k <= 3;
  setEnabled(d.cboNetworkProtocol[1], bLocked ? 0 : 1);
  setEnabled(d.cboNetworkRole[1], bLocked ? 0 : 1);
  select(d.cboNetworkProtocol[1], l.nNetworkProtocol);
  select(d.cboNetworkRole[1], l.nNetworkRole);
  if (k == 2 || k == 3) setEnabled(d.txtRemoteHost[1], e->bDummy ? 0 : 1);
  finishKind(grWEPCtrl.nCurrCueDevMapDevPtr, n);
  listAllDevMapsForDevChgs();
}

void WEP_cboCtrlRemoteDev_Click() {
  const int n = grWEPCtrl.nCurrCtrlDevNo;
  if (n < 0) return;
  tyCtrlSendLogicalDev& l = grProdForDevChgs.aCtrlSendLogicalDevs[ix(n)];
  const int k = static_cast<int>(getCurrentItemData(gWEPDev.cboCtrlRemoteDev, -1));
  if (k == l.nRemoteDev) return;
  const int nPrev = l.nRemoteDev;
  // The new kind is stored before the calls below, and the old one is kept aside so that
  // WEP_fcCtrlRemoteDev can see the difference and apply the defaults.
  l.nRemoteDev = k;
  const std::string sName = WEP_makeNewCtrlLogicalDev(n);
  WEP_fcCtrlRemoteDev(nPrev);
  afterEdit();
  // The rename goes through the name field and its validation, as if the user had typed it, and
  // waits until the kind's settings are complete. An empty or unchanged name causes no rename.
  if (!sName.empty() && sName != l.sLogicalDev) {
    guiSetGadgetText(gWEPDev.txtCtrlLogicalDev[ix(n)], sName);
    WEP_txtCtrlLogicalDev_Validate(n);
  }
}

void WEP_cboCueRemoteDev_Click() {
  const int n = grWEPCtrl.nCurrCueDevNo;
  if (n < 0) return;
  tyCueCtrlLogicalDev& l = grProdForDevChgs.aCueCtrlLogicalDevs[ix(n)];
  const int k = static_cast<int>(getCurrentItemData(gWEPDev.cboCueRemoteDev, -1));
  if (k == l.nRemoteDev) return;
  const int nPrev = l.nRemoteDev;
  l.nRemoteDev = k;
  WEP_fcCueRemoteDev(nPrev);
  const bool bX32 = k == 2 || k == 3;
  // The argument forces the button lists to be built anew, since the two X32 kinds label the same
  // numbers differently.
  if (bX32) WEP_displayX32SpecialCueCmds(true);
  hide(gWEPDev.cntX32Special, !bX32);
  hide(gWEPDev.cboNetworkMsgFormat, bX32);
  placeMessageList(!bX32);
  // The kind decides which message list applies, so the text is rebuilt after the new kind has
  // been stored.
  WEP_displayNetworkAssigns();
  afterEdit();
}

void WEP_fcNetworkRole() {
  const int i = pane();
  const tyDev* e = currentEntry();
  if (i < 0 || currentDevNo() < 0) return;
  const auto& d = gWEPDev;
  const size_t s = ix(i);
  const int r = roleOf();
  // The local port group belongs to the server role and the remote group to the client role. The
  // dummy role matches neither, so both groups are hidden.
  for (int g : {d.lblLocalPort[s], d.txtLocalPort[s], d.cmdCompIPAddresses[s]}) hide(g, r != kServer);
  for (int g : {d.lblRemoteHost[s], d.txtRemoteHost[s], d.lblRemotePort[s], d.txtRemotePort[s]}) hide(g, r != kClient);
  if (e && r == kClient) {
    setText(d.txtRemoteHost[s], e->sRemoteHost);
    setText(d.txtRemotePort[s], portIntToStr(e->nRemotePort));
  } else if (e && r == kServer) {
    setText(d.txtLocalPort[s], portIntToStr(e->nLocalPort));
  }
  // A missing map entry shows as unticked.
  setOwnState(d.chkNetworkDummy[s], e && e->bDummy ? 1 : 0);
  // Follows the showing of the fields, because whether they are enabled depends on the dummy flag
  // as well as on the role.
  WEP_fcNetworkDummy(i);
}

void WEP_fcNetworkDummy(int i) {
  if (i < 0 || i > 1 || currentDevNo() < 0 || pane() != i) return;
  const auto& d = gWEPDev;
  const size_t s = ix(i);
  const tyDev* e = currentEntry();
  const bool bDummy = e && e->bDummy;
  if (roleOf() == kClient) {
    setEnabled(d.txtRemoteHost[s], bDummy ? 0 : 1);
    // An X32 remote port is greyed even on a live connection, as it is fixed by the kind; only the
    // host can then be edited. The dummy role has no visible address field and needs no case here.
    setEnabled(d.txtRemotePort[s], bDummy || isX32Kind() ? 0 : 1);
  } else if (roleOf() == kServer) {
    setEnabled(d.txtLocalPort[s], bDummy ? 0 : 1);
  }
}

void WEP_cboNetworkRole_Click() {
  const int i = pane();
  if (i < 0 || currentDevNo() < 0) return;
  const int r = static_cast<int>(getCurrentItemData(gWEPDev.cboNetworkRole[ix(i)], -1));
  // The chooser set to the stored role as a device is shown posts a change
  // too: only another role sets the dummy flag from the role, or a dummy
  // client would lose its tick whenever it is shown again.
  if (r == roleOf()) return;
  roleOf() = r;
  tyDev* e = currentEntry();
  // A control entry is found only through a valid map entry, so e can be used inside this block
  // without a test of its own.
  if (tyNetworkControl* c = controlOf(e)) {
    c->nNetworkRole = r;
    // The flag follows the role in both directions: choosing the dummy role sets it, and choosing
    // client or server clears it.
    c->bDummy = r == kDummyRole;
    e->bDummy = c->bDummy;
    // The map entry takes its addresses back from the control entry, so the fields shown next and
    // the description built after them agree.
    e->sRemoteHost = c->sRemoteHost;
    e->nRemotePort = c->nRemotePort;
    e->nLocalPort = c->nLocalPort;
  }
  WEP_fcNetworkRole();
  if (e) rebuildDesc(*e);
  afterEdit();
}

void WEP_cboNetworkProtocol_Click() {
  const int i = pane();
  if (i < 0 || currentDevNo() < 0) return;
  protocolOf() = static_cast<int>(getCurrentItemData(gWEPDev.cboNetworkProtocol[ix(i)], 0));
  tyDev* e = currentEntry();
  if (tyNetworkControl* c = controlOf(e)) {
    // Copied before rebuildDesc, which would otherwise describe the connection by its former
    // protocol.
    c->nNetworkProtocol = protocolOf();
    rebuildDesc(*e);
  }
  afterEdit();
}

void WEP_chkNetworkDummy_Click() {
  const int i = pane();
  tyDev* e = currentEntry();
  if (i < 0 || !e) return;
  // Writes the description from the gadgets at once. If there is a control entry, rebuildDesc then
  // renews the stored one, and afterEdit shows the physical info again.
  WEP_displayCurrNetworkDevDesc();
  e->bDummy = getOwnState(gWEPDev.chkNetworkDummy[ix(i)]) != 0;
  if (tyNetworkControl* c = controlOf(e)) {
    c->bDummy = e->bDummy;
    rebuildDesc(*e);
  }
  afterEdit();
  // The address fields are greyed or opened from the flag just stored in the map entry.
  WEP_fcNetworkDummy(i);
}

namespace {

// A host or port typed: into the map entry and the control entry.
void storeAddress(int nField) {
  const int i = pane();
  tyDev* e = currentEntry();
  if (i < 0 || !e) return;
  const auto& d = gWEPDev;
  // Blanks around a typed host or port are dropped before storing, so the stored value can differ
  // from the text on screen.
  const std::string s = trimBlanks(guiGetGadgetText(nField));
  tyNetworkControl* c = controlOf(e);
  // The field number tells which value was edited. A gadget that is neither the host nor the
  // remote port of the current pane is taken as the local port.
  if (nField == d.txtRemoteHost[ix(i)]) {
    e->sRemoteHost = s;
    if (c) c->sRemoteHost = s;
  } else if (nField == d.txtRemotePort[ix(i)]) {
    e->nRemotePort = portStrToInt(s);
    if (c) c->nRemotePort = e->nRemotePort;
  } else {
    e->nLocalPort = portStrToInt(s);
    if (c) c->nLocalPort = e->nLocalPort;
  }
  // This runs as the text changes, so a half-typed address already reaches the description and the
  // sharing of connections. Format checks are left to the validate functions.
  rebuildDesc(*e);
  afterEdit();
}

}  // namespace

// The description is first written from the gadgets, so it follows the typing even if there is no
// map entry for storeAddress to fill.
void WEP_txtRemoteHost_Change() {
  if (pane() < 0) return;
  WEP_displayCurrNetworkDevDesc();
  storeAddress(gWEPDev.txtRemoteHost[ix(pane())]);
}
void WEP_txtRemotePort_Change() {
  if (pane() >= 0) storeAddress(gWEPDev.txtRemotePort[ix(pane())]);
}
void WEP_txtLocalPort_Change() {
  if (pane() >= 0) storeAddress(gWEPDev.txtLocalPort[ix(pane())]);
}

int WEP_txtRemoteHost_Validate(int i) {
  const std::string s = trimBlanks(guiGetGadgetText(gWEPDev.txtRemoteHost[ix(i)]));
  // Text that does not look like an IP address, such as a host name, is accepted as it is. Only
  // what looks like one has its format checked.
  if (!looksLikeIPAddress(s)) return 1;
  return validateIPAddressFormat(s, WEP_caption(gWEPDev.lblRemoteHost[ix(i)])) ? 1 : 0;
}
// The result is 1 to accept the field and 0 to refuse it. The label's caption is passed along with
// the port text.
int WEP_txtRemotePort_Validate(int i) {
  return validateIPPortNumber(trimBlanks(guiGetGadgetText(gWEPDev.txtRemotePort[ix(i)])),
                              WEP_caption(gWEPDev.lblRemotePort[ix(i)]))
             ? 1
             : 0;
}
int WEP_txtLocalPort_Validate(int i) {
  return validateIPPortNumber(trimBlanks(guiGetGadgetText(gWEPDev.txtLocalPort[ix(i)])),
                              WEP_caption(gWEPDev.lblLocalPort[ix(i)]))
             ? 1
             : 0;
}

void WEP_cmdCompIPAddresses_Click() { displayCompIPAddresses(); }

void WEP_cboNetworkMsgFormat_Click() {
  const int n = grWEPCtrl.nCurrCueDevNo;
  if (n < 0 || pane() != 1) return;
  int& f = grProdForDevChgs.aCueCtrlLogicalDevs[ix(n)].nNetworkMsgFormat;
  const int v = static_cast<int>(getCurrentItemData(gWEPDev.cboNetworkMsgFormat, 0));
  // Only a different format marks the production changed, but the pane is shown again either way.
  if (v != f) {
    f = v;
    gbProdPropsChanged = true;
  }
  WEP_setDevChgsBtns();
  // Shows the whole pane again, which also rebuilds the message list in the format just stored.
  WEP_displayNetworkDetails();
}

void WEP_cboDelayBeforeReloadNames_Click() {
  const int n = grWEPCtrl.nCurrCtrlDevNo;
  if (n < 0 || pane() != 0) return;
  int& nDelay = grProdForDevChgs.aCtrlSendLogicalDevs[ix(n)].nDelayBeforeReloadNames;
  const int v = static_cast<int>(getCurrentItemData(gWEPDev.cboDelayBeforeReloadNames, -1));
  if (v == nDelay) return;
  nDelay = v;
  // The mixer's connection reads its wait from the control entry: kept in
  // step as the addresses are, or the delay chosen would wait for a reload
  // of the production.
  if (tyNetworkControl* c = controlOf(currentEntry())) c->nReloadNamesDelayMs = v;
  gbProdPropsChanged = true;
  WEP_setDevChgsBtns();
}

// Works from what the gadgets show, not from the stored device, and writes only the info field.
// For a UDP client with no host yet and port 10023, the line reads "UDP Remote = ?:10023", with
// the word for remote taken from the language table.
void WEP_displayCurrNetworkDevDesc() {
  const int i = pane();
  if (i < 0) return;
  const auto& d = gWEPDev;
  const size_t s = ix(i);
  const std::string sDummy = Lang("Network", "Dummy"), sRemote = Lang("Network", "Remote"),
                           sLocal = Lang("Network", "Local");
  const int nProtocol = static_cast<int>(getCurrentItemData(d.cboNetworkProtocol[s], 0));
  const int nRole = static_cast<int>(getCurrentItemData(d.cboNetworkRole[s], 0));
  const bool bDummy = getOwnState(d.chkNetworkDummy[s]) != 0;
  auto orQ = [](const std::string& t) { return t.empty() ? std::string("?") : t; };
  std::string sText = nProtocol == 1 ? "UDP " : "TCP ";
  // The dummy role needs no address part at all, whereas a client or server ticked as dummy keeps
  // its direction and shows the dummy word in place of its address.
  if (nRole == kDummyRole) {
    sText += sDummy;
  } else if (nRole == kClient) {
    sText += sRemote + " = " +
             (bDummy ? sDummy
                     : orQ(trimBlanks(guiGetGadgetText(d.txtRemoteHost[s]))) + ":" +
                           orQ(trimBlanks(guiGetGadgetText(d.txtRemotePort[s]))));
  } else {
    sText += sLocal + " = " + (bDummy ? sDummy : orQ(trimBlanks(guiGetGadgetText(d.txtLocalPort[s]))));
  }
  const int n = currentDevNo();
  if (n >= 0) setText(i == 0 ? d.txtCtrlPhysDevInfo[ix(n)] : d.txtCuePhysDevInfo[ix(n)], sText);
}

void WEP_displayCtrlNetworkDetails() {
  const int n = grWEPCtrl.nCurrCtrlDevNo;
  if (pane() != 0 || n < 0) return;
  const auto& d = gWEPDev;
  tyCtrlSendLogicalDev& l = grProdForDevChgs.aCtrlSendLogicalDevs[ix(n)];
  // A stored delay off the list is shown as the list's first entry: that
  // showing is no choice of the user's, so it stores nothing.
  const HeldChangeEvents held({d.cboDelayBeforeReloadNames});
  select(d.cboCtrlRemoteDev, l.nRemoteDev);
  // The present kind is given as the previous one, so this sets up the gadgets without replacing
  // the stored protocol, role and port by defaults.
  WEP_fcCtrlRemoteDev(l.nRemoteDev);
  select(d.cboNetworkProtocol[0], l.nNetworkProtocol);
  select(d.cboNetworkRole[0], l.nNetworkRole);
  WEP_fcNetworkRole();
  // Set after the call above, because the projector's preset can alter both flags.
  setOwnState(d.chkNetworkReplyMsgAddCR, l.bReplyMsgAddCR ? 1 : 0);
  setOwnState(d.chkNetworkReplyMsgAddLF, l.bReplyMsgAddLF ? 1 : 0);
  for (size_t r = 0; r < JIX_DEV_MSG_RESPONSE_ROWS; r++) {
    const tyMsgResponse& m = l.aMsgResponse[r];
    setText(d.txtNetworkReceiveMsg[r], m.sReceiveMsg);
    select(d.cboNetworkMsgAction[r], m.nMsgAction);
    // The reply is filled in before the action is applied. For an action other than 2 the next
    // call clears it again, so the other order would leave a reply showing beside an action that
    // has none.
    setText(d.txtNetworkReplyMsg[r], m.sReplyMsg);
    WEP_fcNetworkMsgAction(static_cast<int>(r));
  }
  const int nItem = indexForComboBoxData(d.cboDelayBeforeReloadNames, l.nDelayBeforeReloadNames, -1);
  guiSetGadgetState(d.cboDelayBeforeReloadNames, nItem >= 0 ? nItem : 0);
}

void WEP_displayNetworkDetails() {
  const int i = pane();
  if (i < 0 || currentDevNo() < 0) return;
  const auto& d = gWEPDev;
  select(d.cboNetworkRole[ix(i)], roleOf());
  // The role fields are set first for either pane. Control send then hands over to its own
  // routine, and the rest of this function concerns cue control only.
  WEP_fcNetworkRole();
  if (i == 0) {
    WEP_displayCtrlNetworkDetails();
    return;
  }
  tyCueCtrlLogicalDev& l = grProdForDevChgs.aCueCtrlLogicalDevs[ix(grWEPCtrl.nCurrCueDevNo)];
  select(d.cboCueRemoteDev, l.nRemoteDev);
  select(d.cboNetworkProtocol[1], l.nNetworkProtocol);
  select(d.cboNetworkRole[1], l.nNetworkRole);
  // As in the control-send pane, giving the present kind as the previous one keeps the stored
  // settings.
  WEP_fcCueRemoteDev(l.nRemoteDev);
  const bool bX32 = l.nRemoteDev == 2 || l.nRemoteDev == 3;
  // Without the forced rebuild the button lists are filled only if they are empty or belong to the
  // other model.
  if (bX32) WEP_displayX32SpecialCueCmds(false);
  hide(d.cntX32Special, !bX32);
  hide(d.cboNetworkMsgFormat, bX32);
  placeMessageList(!bX32);
  if (!bX32) {
    const int nItem = indexForComboBoxData(d.cboNetworkMsgFormat, l.nNetworkMsgFormat, -1);
    // A stored format that is not in the list shows the first entry; the stored value itself is
    // not altered here.
    guiSetGadgetState(d.cboNetworkMsgFormat, nItem >= 0 ? nItem : 0);
  }
  WEP_displayNetworkAssigns();
  WEP_setNetworkButtons();
}

void WEP_setNetworkButtons() {
  // The test exists for cue control only, so any other group yields no entry and the button is
  // greyed.
  const tyDev* e = gnCurrDevGrp == 7 ? currentEntry() : nullptr;
  setEnabled(gWEPDev.cmdTestNetwork, e && e->nDevType == 11 && !e->bDummy ? 1 : 0);
}

// Returns 1 when the device may be kept and 0 after showing a message. It looks for the first
// problem only and puts the focus on the field concerned. Arguments out of range count as nothing
// to check and return 1.
int WEP_valNetworkDev(int nIndex, int nDevNo, int nDevMapDevPtr) {
  if (nIndex < 0 || nIndex > 1 || nDevNo < 0 || nDevMapDevPtr < 0 ||
      nDevMapDevPtr >= static_cast<int>(gaDevForDevChgs.size()))
    return 1;
  const auto& d = gWEPDev;
  const size_t s = ix(nIndex);
  tyDev& e = gaDevForDevChgs[ix(nDevMapDevPtr)];
  const int nRole = nIndex == 0 ? grProdForDevChgs.aCtrlSendLogicalDevs[ix(nDevNo)].nNetworkRole
                                : grProdForDevChgs.aCueCtrlLogicalDevs[ix(nDevNo)].nNetworkRole;
  // An entry not yet linked to a network control, marked by -1, is linked here.
  if (e.nPhysDevPtr == -1) e.nPhysDevPtr = getNetworkControlPtrForDevNo(nIndex == 0 ? 7 : 11, nDevNo, true);
  std::string sMsg;
  int nFocus = 0;
  auto mustBeEntered = [&](int nLabel, int nField) {
    sMsg = LangWithParams("Errors", "MustBeEntered", WEP_caption(nLabel));
    nFocus = nField;
  };
  // A dummy connection needs no address, so it skips these checks. Otherwise a client needs both
  // host and port and a server its local port; a port value of -2 counts as not entered.
  if (!e.bDummy) {
    if (nRole == kClient && trimBlanks(e.sRemoteHost).empty()) mustBeEntered(d.lblRemoteHost[s], d.txtRemoteHost[s]);
    else if (nRole == kClient && e.nRemotePort == -2) mustBeEntered(d.lblRemotePort[s], d.txtRemotePort[s]);
    else if (nRole == kServer && e.nLocalPort == -2) mustBeEntered(d.lblLocalPort[s], d.txtLocalPort[s]);
  }
  if (sMsg.empty() && nIndex == 0) {
    const tyCtrlSendLogicalDev& l = grProdForDevChgs.aCtrlSendLogicalDevs[ix(nDevNo)];
    // A row with a message to wait for must also say what to do, so action 0 is refused there.
    // Rows whose receive text is blank are passed over whatever their action, and the loop ends at
    // the first error.
    for (size_t r = 0; r < JIX_DEV_MSG_RESPONSE_ROWS && sMsg.empty(); r++)
      if (!trimBlanks(l.aMsgResponse[r].sReceiveMsg).empty() && l.aMsgResponse[r].nMsgAction == 0) {
        sMsg = LangWithParams("Errors", "MustBeSelected", WEP_caption(d.lblNetworkMsgAction));
        nFocus = d.cboNetworkMsgAction[r];
      }
  }
  if (sMsg.empty()) return 1;
  // The focus is set before the message is shown. If the field does not exist, it goes to the
  // form's txtDummy gadget.
  guiSetActiveGadget(guiIsGadget(nFocus) ? nFocus : gWEP.txtDummy);
  jixMessageRequester(Lang("Common", "ValErr"), sMsg, MB_OK | MB_ICONERROR);
  return 0;
}

void WEP_cmdTestNetwork_Click() {
  // The displayed device must pass validation first, so that no connection is started from
  // incomplete settings.
  if (!WEP_valDisplayedDev()) return;
  const int n = grWEPCtrl.nCurrCueDevNo;
  if (n < 0) return;
  // The entry the device shown names: one given another type and then
  // Network In again has a new entry, while the one it had before stays in
  // the table under the same device number.
  const tyDev* dev = gnCurrDevGrp == 7 ? currentEntry() : nullptr;
  // The number is looked up by device only when the displayed entry has no usable control of its
  // own.
  const int c = controlOf(dev) ? dev->nPhysDevPtr : getNetworkControlPtrForDevNo(11, n, true);
  if (c < 0) return;
  if (!startNetwork(c, true)) {
    std::string sTitle = WEP_caption(gWEPDev.cmdTestNetwork);
    // The button's caption serves as the message title without its dots: "Test..." would become
    // "Test". The loop removes every group of three.
    for (size_t p; (p = sTitle.find("...")) != std::string::npos;) sTitle.erase(p, 3);
    jixMessageRequester(trimBlanks(sTitle), Lang("Network", "CannotStart"), MB_OK | MB_ICONERROR);
    return;
  }
  // The monitor window is opened only after the network has started; the failure path above
  // returns before it.
  WMT_Form_Show(JIX_MONITOR_NETWORK, 1, WET);
}
