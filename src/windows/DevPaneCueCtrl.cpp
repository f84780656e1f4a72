// The cue control device pane: the interfaces through which outside
// equipment fires the cues (MIDI in, serial in, network in, DMX in), each
// with this computer's port settings and the message formats or command
// assignments of the chosen interface.
#include <algorithm>
#include <string>

#include "platform/gui/Gui.h"
#include "startup/Lang.h"
#include "ui/PreWindows.h"
#include "windows/DevPaneCommon.h"
#include "windows/DevPanes.h"

using namespace devpane;

namespace {

// These three go to buildCtrlPane as raw numbers inside tyCtrlPaneSpec, without X() or Y() being
// applied here, unlike the other positions in this file. Scaling them at the call would change
// what that builder receives.
constexpr int kCueListY = 74;
constexpr int kCueListHeight = 84;   // exactly the four rows
constexpr int kCueMapX = 215;
// Shared by the MIDI and the X32 command rows. Both put the command combo at X(136), so a label
// that starts at 0 ends 5 units short of it; a value above 136 would run the right-aligned text
// into the combo.
constexpr int kCmdRowLabelWidth = 131;

// A settings container of the cue-control side, Q high; hidden once built.
int settingsContainer(int nDetail, const std::string& sName, int& nQ) {
  // The container starts Y(17) down and is shorter by the same amount, so it ends on the bottom
  // edge of nDetail. The height goes back through nQ because the callers measure their lower
  // controls and right-hand columns from it. The container stays open as the current gadget list
  // until closeHidden.
  nQ = guiGadgetHeight(nDetail) - Y(17);
  return container(0, Y(17), guiGadgetWidth(nDetail), nQ, 0, sName);
}

// Closes whichever gadget list is current, so nContainer has to be the innermost one still open.
// If a container nested in it were left open, that one would be closed instead and the gadgets
// built next would land in the wrong parent.
void closeHidden(int nContainer) {
  jixCloseGadgetList();
  setVisible(nContainer, 0);
}

int sepLine(int x, int y, int w, const std::string& sName) { return line(x, y, w, Y(1), sName, JIX_DEVSEP_LINE_COLOR); }

// A frame filling its container with a read-only fixed-pitch text of message
// formats inside it, nBottomGap from the bottom.
void framedFormats(int nContainer, const std::string& sFrameKey, const std::string& sFrameName, const std::string& sTextName,
                   int nBottomGap, int& nFrame, int& nText) {
  // The size is read from the container once, so the container must already have its final size
  // when this is called.
  const int w = guiGadgetWidth(nContainer), h = guiGadgetHeight(nContainer);
  nFrame = jixFrameGadget(0, 0, w, h, Lang("WEP", sFrameKey), 0, sFrameName);
  // The text starts Y(15) down, clear of the frame's caption, and is h - nBottomGap high, so the
  // room left under it is nBottomGap less Y(15). A gap of 20 leaves 5 units; the network pane's 45
  // leaves 30, where its message format combo stands.
  nText = jixEditorGadget(X(4), Y(15), w - X(8), h - nBottomGap, GUI_EDITOR_READONLY, sTextName);
  setFont(nText, kFontFixed);
}

// A frame filling its container with a borderless list of command rows.
int framedCommandList(int nContainer, const std::string& sFrameKey, const std::string& sFrameName, const std::string& sListName,
                      int nRows, int& nFrame) {
  // The scroll area is returned still open as the current gadget list, inside a container that is
  // also still open. The caller adds its rows and then has to close two lists.
  const int w = guiGadgetWidth(nContainer), h = guiGadgetHeight(nContainer);
  nFrame = jixFrameGadget(0, 0, w, h, Lang("WEP", sFrameKey), 0, sFrameName);
  const int nListWidth = w - X(4);
  // The inner width leaves out the scroll bar and both edges, so the vertical bar does not cover
  // the rows or call for a horizontal one. The inner height holds exactly nRows rows, and one
  // scroll step is one row.
  return jixScrollAreaGadget(0, Y(18), nListWidth, h - Y(21), nListWidth - guiScrollBarWidth() - 2 * guiEdgeWidth(),
                             nRows * Y(JIX_DEVROW_HEIGHT), Y(JIX_DEVROW_HEIGHT), GUI_SCROLLAREA_BORDERLESS, sListName);
}

// Fills the left column of the MIDI settings from Y(53), just below the port box that ends at 49,
// down to the bottom at nQ. The settings container must be the current gadget list.
void buildMidiMethod(int nQ) {
  tyWEPDevGadgets& g = gWEPDev;
  g.cntMidiCueCtrl = container(0, Y(53), X(189), nQ - Y(53), 0, "cntMidiCueCtrl");
  g.lblCtrlMethod = label(X(4), 0, X(101), Y(15), Lang("WEP", "lblCtrlMethod"), 0, "lblCtrlMethod");
  g.cboCtrlMethod = combo(X(4), Y(16), X(180), "cboCtrlMethod");
  jixGadgetToolTip(g.cboCtrlMethod, Lang("WEP", "cboCtrlMethodTT"));

  // cntMSC and cntNonMSC cover the same rectangle, so at most one of them may be visible. Both are
  // left hidden here, and code that shows one has to hide the other. Positions inside them count
  // from their own corner.
  g.cntMSC = container(0, Y(41), X(185), Y(91), 0, "cntMSC");
  g.lblMidiDevId = label(X(4), Y(4), X(102), Y(15), Lang("WEP", "lblMidiDevId"), GUI_TEXT_RIGHT, "lblMidiDevId");
  g.cboMidiDevId = combo(X(111), 0, X(73), "cboMidiDevId");
  jixGadgetToolTip(g.cboMidiDevId, Lang("WEP", "cboMidiDevIdTT"));
  g.lblMSCCommandFormat = label(X(4), Y(25), X(146), Y(15), Lang("WEP", "lblMSCCommandFormat"), 0, "lblMSCCommandFormat");
  g.cboMSCCommandFormat = combo(X(4), Y(41), X(180), "cboMSCCommandFormat");
  jixGadgetToolTip(g.cboMSCCommandFormat, Lang("WEP", "cboMSCCommandFormatTT"));
  g.lblGoMacro = label(X(4), Y(70), X(102), Y(15), Lang("WEP", "lblGoMacro"), GUI_TEXT_RIGHT, "lblGoMacro");
  g.cboGoMacro = combo(X(111), Y(66), X(73), "cboGoMacro");
  jixGadgetToolTip(g.cboGoMacro, Lang("WEP", "txtGoMacroTT"));
  // These two are hidden on their own as well as through cntMSC, so the container and the pair
  // both have to be shown before the macro choice appears.
  setVisible(g.lblGoMacro, 0);
  setVisible(g.cboGoMacro, 0);
  closeHidden(g.cntMSC);

  g.cntNonMSC = container(0, Y(41), X(185), Y(91), 0, "cntNonMSC");
  g.lblMidiChannel = label(X(4), Y(4), X(102), Y(15), Lang("WEP", "lblMidiChannel"), GUI_TEXT_RIGHT, "lblMidiChannel");
  g.cboMidiChannel = combo(X(111), 0, X(73), "cboMidiChannel");
  jixGadgetToolTip(g.cboMidiChannel, Lang("WEP", "cboMidiChannelTT"));
  closeHidden(g.cntNonMSC);

  // Measured up from the bottom, so the line and the test button keep their place there whatever
  // the height of the pane. The line is 46 units above the edge and the button starts 7 below it;
  // being 23 high, it leaves 16 underneath.
  g.lnMidi = sepLine(X(4), guiGadgetHeight(g.cntMidiCueCtrl) - Y(46), X(181), "lnMidi");
  g.cmdTestMidi = button(X(33), guiGadgetY(g.lnMidi) + Y(7), X(122), Y(23), LangEllipsis("WEP", "cmdTestMidi"), "cmdTestMidi");
  jixGadgetToolTip(g.cmdTestMidi, Lang("WEP", "cmdTestMidiTT"));
  jixCloseGadgetList();  // cntMidiCueCtrl
}

void buildMidiSpecial(int nWidth, int nQ) {
  tyWEPDevGadgets& g = gWEPDev;
  // The position comes from the bottom of cntMidiAssigns, which must therefore be built first.
  // That container stops 127 units above the bottom, so after the gap of 1 there are 126 left for
  // this one.
  const int y = bottomOf(g.cntMidiAssigns) + Y(1);
  g.cntMidiSpecial = container(X(191), y, nWidth - X(195), nQ - y, 0, "cntMidiSpecial");
  g.scaMidiSpecial = framedCommandList(g.cntMidiSpecial, "frMidiSpecial", "frMidiSpecial", "scaMidiSpecial",
                                       JIX_DEV_MIDI_CMD_ROWS, g.frMidiSpecial);
  for (int k = 0; k < JIX_DEV_MIDI_CMD_ROWS; k++) {
    // Counts from the top of the scrolled content. The scaled row height is multiplied, not the
    // row number scaled, so the rows stay in step with the inner height and scroll step that
    // framedCommandList works out from the same Y(JIX_DEVROW_HEIGHT).
    const int yRow = k * Y(JIX_DEVROW_HEIGHT);
    g.lblCommand[k] = label(0, yRow + Y(4), X(kCmdRowLabelWidth), Y(15), "", GUI_TEXT_RIGHT, indexed("lblCommand", k));
    g.cboMidiCommand[k] = combo(X(136), yRow, X(146), indexed("cboMidiCommand", k));
    g.lblCC[k] = label(X(284), yRow + Y(4), X(28), Y(15), "", GUI_TEXT_RIGHT, indexed("lblCC", k));
    g.cboMidiCC[k] = combo(X(313), yRow, X(42), indexed("cboMidiCC", k));
    g.cboMidiVV[k] = combo(X(356), yRow, X(42), indexed("cboMidiVV", k));
  }
  jixCloseGadgetList();  // scaMidiSpecial
  jixCloseGadgetList();  // cntMidiSpecial
}

void buildMidiInSettings(int nDetail, int nWidth) {
  tyWEPDevGadgets& g = gWEPDev;
  int nQ = 0;
  // In the gadget arrays, index 1 is the cue control side throughout this file; buildRS232Rows
  // gets the same 1 as an argument.
  g.cntMIDISettings[1] = settingsContainer(nDetail, "cntMIDISettings[1]", nQ);
  g.cntPhysMidi[1] = mapContainer(X(2), Y(4), X(185), Y(45), GUI_CONTAINER_FLAT, "cntPhysMidi[1]");
  g.lblMidiInPort = label(X(4), Y(3), X(72), Y(15), Lang("WEP", "lblMidiInPort"), 0, "lblMidiInPort");
  mapColor(g.lblMidiInPort);
  g.cboMidiInPort = combo(X(4), Y(19), X(171), "cboMidiInPort");
  onThisComputerTip(g.cboMidiInPort, g.lblMidiInPort);
  jixCloseGadgetList();  // cntPhysMidi[1]
  // Comes after the port box is closed, so that cntMidiCueCtrl becomes a child of the settings
  // container and its Y(53) counts from there.
  buildMidiMethod(nQ);

  // The right column starts at 191 and is 195 narrower than the pane, so it ends 4 units from the
  // right edge. buildMidiSpecial uses the same two numbers to stay in line below it.
  g.cntMidiAssigns = container(X(191), 0, nWidth - X(195), nQ - Y(127), 0, "cntMidiAssigns");
  framedFormats(g.cntMidiAssigns, "frMidiAssigns", "frMidiAssigns", "edgMidiAssigns", Y(15), g.frMidiAssigns,
                g.edgMidiAssigns);
  jixCloseGadgetList();
  buildMidiSpecial(nWidth, nQ);
  closeHidden(g.cntMIDISettings[1]);
}

void buildRS232InSettings(int nDetail, int nWidth) {
  tyWEPDevGadgets& g = gWEPDev;
  int nQ = 0;
  g.cntRS232Settings[1] = settingsContainer(nDetail, "cntRS232Settings[1]", nQ);
  // Starts at 0 and has the full height nQ, so positions taken from nQ, such as that of lnRS232,
  // hold inside this container too.
  g.cntSettingsReqd = container(0, 0, X(290), nQ, 0, "cntSettingsReqd");
  g.cntPhysRS232[1] = mapContainer(X(2), Y(4), X(266), Y(29), GUI_CONTAINER_FLAT, "cntPhysRS232[1]");
  g.lblRS232Port[1] = label(X(8), Y(7), X(72), Y(15), Lang("WEP", "lblRS232Port"), GUI_TEXT_RIGHT, "lblRS232Port[1]");
  mapColor(g.lblRS232Port[1]);
  g.cboRS232Port[1] = combo(rightOf(g.lblRS232Port[1]) + X(7), Y(3), X(120), "cboRS232Port[1]");
  onThisComputerTip(g.cboRS232Port[1], g.lblRS232Port[1]);
  jixCloseGadgetList();  // cntPhysRS232[1]
  int yLast = 0;
  // Runs while cntSettingsReqd is open and hands back yLast, from which the default button is
  // placed 27 units further down. The button can't be placed before this call.
  buildRS232Rows(1, Y(37), X(4), yLast);
  g.cmdRS232Default[1] = button(X(25), yLast + Y(27), X(240), Y(23), Lang("WEP", "cmdRS232Default"), "cmdRS232Default[1]");
  g.lnRS232 = sepLine(X(4), nQ - Y(46), X(280), "lnRS232");
  g.cmdTestRS232 = button(X(83), guiGadgetY(g.lnRS232) + Y(7), X(124), Y(23), LangEllipsis("WEP", "cmdTestRS232"), "cmdTestRS232");
  jixGadgetToolTip(g.cmdTestRS232, Lang("WEP", "cmdTestRS232TT"));
  jixCloseGadgetList();  // cntSettingsReqd

  g.cntRS232Assigns = container(X(292), 0, nWidth - X(294), nQ, 0, "cntRS232Assigns");
  framedFormats(g.cntRS232Assigns, "frRS232Assigns", "frRS232Assigns", "edgRS232Assigns", Y(20), g.frRS232Assigns,
                g.edgRS232Assigns);
  jixCloseGadgetList();
  closeHidden(g.cntRS232Settings[1]);
}

// Two sets of fields share this box: the remote host and port, and the local port with the address
// button. They overlap, the local port label at Y(32) lying across the host label at Y(30), so
// both sets end up hidden and one has to be chosen later. The dummy connection check box is not in
// the hiding loop and stays visible.
void buildNetworkInConnection(int y) {
  tyWEPDevGadgets& g = gWEPDev;
  const int nBoxWidth = X(266);
  g.cntPhysNetwork[1] = mapContainer(X(2), y, nBoxWidth, Y(83), GUI_CONTAINER_FLAT, "cntPhysNetwork[1]");
  g.chkNetworkDummy[1] = ownCheck(X(4), Y(5), X(120), Y(17), Lang("Network", "DummyConnection"), "chkNetworkDummy[1]");
  setOwnColor(g.chkNetworkDummy[1], 2, JIX_DEVMAP_BACK_COLOR);
  setAllowEditorColors(g.chkNetworkDummy[1], 0);
  // A long host caption is narrowed so that the host field still fits in the box.
  g.lblRemoteHost[1] = label(X(4), Y(30), X(94), Y(29), Lang("WEP", "lblRemoteHost"), 0, "lblRemoteHost[1]");
  // In units this is 266 - 4 - 100 - 5 = 157. A caption that needs more is held to 157, so the
  // host field starts at 4 + 157 + 5 = 166 and ends at 266, the edge of the box. A shorter caption
  // gets just the width it needs.
  const int nHostLimit = nBoxWidth - X(4) - X(100) - X(5);
  guiResizeGadget(g.lblRemoteHost[1], GUI_KEEP, GUI_KEEP, std::min(guiGadgetRequiredWidth(g.lblRemoteHost[1]), nHostLimit),
                  GUI_KEEP);
  g.txtRemoteHost[1] = jixStringGadget(rightOf(g.lblRemoteHost[1]) + X(5), Y(26), X(100), Y(21), "", 0, "txtRemoteHost[1]");
  // Copies the position and width of the host label after its resize, so that both fields start at
  // the same x. Moved above the resize, it would pick up the old width.
  g.lblRemotePort[1] = label(guiGadgetX(g.lblRemoteHost[1]), Y(53), guiGadgetWidth(g.lblRemoteHost[1]), Y(15),
                             Lang("WEP", "lblRemotePort"), GUI_TEXT_RIGHT, "lblRemotePort[1]");
  g.txtRemotePort[1] = jixStringGadget(rightOf(g.lblRemotePort[1]) + X(5), Y(49), X(50), Y(21), "", GUI_STRING_NUMERIC,
                                       "txtRemotePort[1]");
  g.lblLocalPort[1] = label(0, Y(32), X(94), Y(15), Lang("Network", "lblLocalPort"), GUI_TEXT_RIGHT, "lblLocalPort[1]");
  g.txtLocalPort[1] = jixStringGadget(rightOf(g.lblLocalPort[1]) + X(5), Y(28), X(50), Y(21), "", GUI_STRING_NUMERIC,
                                      "txtLocalPort[1]");
  onThisComputerTip(g.txtLocalPort[1], g.lblLocalPort[1]);
  g.cmdCompIPAddresses[1] = button(X(60), Y(54), X(200), Y(21), LangEllipsis("Network", "CompIPAddresses"),
                                   "cmdCompIPAddresses[1]");
  sizeLabelToText(g.cmdCompIPAddresses[1], X(50));
  for (int n : {g.lblRemoteHost[1], g.txtRemoteHost[1], g.lblRemotePort[1], g.txtRemotePort[1], g.lblLocalPort[1],
                g.txtLocalPort[1], g.cmdCompIPAddresses[1]}) {
    mapColor(n);
    setVisible(n, 0);
  }
  jixCloseGadgetList();  // cntPhysNetwork[1]
}

void buildX32Special(int nWidth, int nQ) {
  tyWEPDevGadgets& g = gWEPDev;
  // Hangs under cntNetworkAssigns, which must already exist. That container stops 148 units above
  // the bottom, so 147 remain here after the gap of 1.
  const int y = bottomOf(g.cntNetworkAssigns) + Y(1);
  g.cntX32Special = container(X(272), y, nWidth - X(274), nQ - y, 0, "cntX32Special");
  g.scaX32Special = framedCommandList(g.cntX32Special, "frX32Special", "frX32Special", "scaX32Special", JIX_DEV_X32_CMD_ROWS,
                                      g.frX32Special);
  for (int k = 0; k < JIX_DEV_X32_CMD_ROWS; k++) {
    const int yRow = k * Y(JIX_DEVROW_HEIGHT);
    g.lblX32Command[k] = label(0, yRow + Y(4), X(kCmdRowLabelWidth), Y(15), "", GUI_TEXT_RIGHT, indexed("lblX32Command", k));
    g.cboX32Command[k] = combo(X(136), yRow, X(146), indexed("cboX32Command", k));
  }
  jixCloseGadgetList();  // scaX32Special
  jixCloseGadgetList();  // cntX32Special
}

void buildNetworkInSettings(int nDetail, int nWidth) {
  tyWEPDevGadgets& g = gWEPDev;
  int nQ = 0;
  g.cntNetworkSettings[1] = settingsContainer(nDetail, "cntNetworkSettings[1]", nQ);
  // y runs down the rows: 5 for the device, 28 for the protocol, 51 for the role and 76 for the
  // connection box. Each label sits 4 units lower than its combo so that the two texts line up.
  int y = Y(5);
  g.lblCueRemoteDev = label(X(4), y + Y(4), X(94), Y(17), Lang("WEP", "lblRemoteDev"), GUI_TEXT_RIGHT, "lblCueRemoteDev");
  g.cboCueRemoteDev = combo(rightOf(g.lblCueRemoteDev) + X(5), y, X(120), "cboCueRemoteDev");
  y += Y(23);
  g.lblNetworkProtocol[1] = label(X(4), y + Y(4), X(94), Y(17), Lang("Network", "lblNetworkProtocol"), GUI_TEXT_RIGHT,
                                  "lblNetworkProtocol[1]");
  g.cboNetworkProtocol[1] = combo(rightOf(g.lblNetworkProtocol[1]) + X(5), y, X(60), "cboNetworkProtocol[1]");
  // On the cue-control side the role has a row of its own.
  y += Y(23);
  g.lblNetworkRole[1] = label(X(4), y + Y(4), X(94), Y(17), Lang("Network", "lblNetworkRole"), GUI_TEXT_RIGHT,
                              "lblNetworkRole[1]");
  g.cboNetworkRole[1] = combo(rightOf(g.lblNetworkRole[1]) + X(5), y, X(40), "cboNetworkRole[1]");
  y += Y(25);
  buildNetworkInConnection(y);
  // Placed from the bottom of the connection box, not up from nQ as in the MIDI and serial
  // settings. The box ends at 76 + 83 = 159, so the line comes at 167 and the button at 174; a
  // taller box pushes both down.
  g.lnNetwork = sepLine(X(4), bottomOf(g.cntPhysNetwork[1]) + Y(8), X(262), "lnNetwork");
  g.cmdTestNetwork = button(X(65), guiGadgetY(g.lnNetwork) + Y(7), X(150), Y(23), LangEllipsis("WEP", "cmdTestNetwork"),
                            "cmdTestNetwork");
  jixGadgetToolTip(g.cmdTestNetwork, Lang("WEP", "cmdTestNetworkTT"));

  g.cntNetworkAssigns = container(X(272), 0, nWidth - X(274), nQ - Y(148), 0, "cntNetworkAssigns");
  framedFormats(g.cntNetworkAssigns, "frNetworkAssigns", "frNetworkAssigns", "edgNetworkAssigns", Y(45), g.frNetworkAssigns,
                g.edgNetworkAssigns);
  // Built before cntNetworkAssigns is closed, so its position counts from that container. Starting
  // 23 units above the bottom, it fits in the 30 that framedFormats leaves under the text.
  g.cboNetworkMsgFormat = combo(X(24), guiGadgetHeight(g.cntNetworkAssigns) - Y(23), X(120), "cboNetworkMsgFormat");
  jixCloseGadgetList();
  buildX32Special(nWidth, nQ);
  closeHidden(g.cntNetworkSettings[1]);
}

void buildDMXInPhys() {
  tyWEPDevGadgets& g = gWEPDev;
  g.cntPhysDMX[1] = mapContainer(X(2), Y(4), X(210), Y(66), GUI_CONTAINER_FLAT, "cntPhysDMX[1]");
  g.lblDMXPhysDev[1] = label(X(4), Y(3), X(181), Y(15), Lang("WEP", "lblPhysical"), 0, "lblDMXPhysDev[1]");
  mapColor(g.lblDMXPhysDev[1]);
  g.cboDMXPhysDev[1] = combo(X(4), Y(19), X(181), "cboDMXPhysDev[1]");
  onThisComputerTip(g.cboDMXPhysDev[1], g.lblDMXPhysDev[1]);
  g.lblDMXPort[1] = label(X(4), Y(44), X(80), Y(15), Lang("WEP", "lblDMXPort"), GUI_TEXT_RIGHT, "lblDMXPort[1]");
  // The label gets its final width before the combo is placed, because the combo's x is taken from
  // the label's right edge.
  sizeLabelToText(g.lblDMXPort[1]);
  mapColor(g.lblDMXPort[1]);
  g.cboDMXPort[1] = combo(rightOf(g.lblDMXPort[1]) + X(5), Y(40), X(50), "cboDMXPort[1]");
  jixCloseGadgetList();
}

void buildDMXInPref() {
  tyWEPDevGadgets& g = gWEPDev;
  g.cntDMXPref[1] = container(X(2), bottomOf(g.cntPhysDMX[1]) + Y(3), X(212), Y(46), GUI_CONTAINER_FLAT, "cntDMXPref[1]");
  g.lblDMXPref[1] = label(X(2), Y(2), X(208), Y(15), Lang("WEP", "lblDMXPref"), 0, "lblDMXPref[1]", kFontUnderlined);
  g.optDMXInPref[0] = jixOptionGadget(X(2), Y(19), X(58), Y(21), "0-255", "optDMXInPref[0]");
  g.optDMXInPref[1] = jixOptionGadget(rightOf(g.optDMXInPref[0]) + X(5), Y(19), X(58), Y(21), "%", "optDMXInPref[1]");
  // Starts with 0-255 chosen, so the pair is not left with neither option set.
  guiSetGadgetState(g.optDMXInPref[0], 1);
  jixCloseGadgetList();
}

void buildDMXTrigger() {
  tyWEPDevGadgets& g = gWEPDev;
  g.cntDMXTrgCtrl = container(X(2), bottomOf(g.cntDMXPref[1]) + Y(3), X(212), Y(152), GUI_CONTAINER_FLAT, "cntDMXTrgCtrl");
  g.lblDMXTrgCtrl = label(X(2), Y(2), X(208), Y(15), Lang("WEP", "lblDMXTrgCtrl"), 0, "lblDMXTrgCtrl", kFontUnderlined);
  // The options are stacked from 19, each 34 high, at 19, 53 and 87, which leaves y at 121. The
  // value combo then stands at 125 and its label at 128, within the box height of 152.
  int y = Y(19);
  for (int i = 0; i < 3; i++) {
    // The same string names the gadget and looks up its caption, so the language keys must carry
    // the index in the form that indexed() gives.
    const std::string sName = indexed("optDMXTrgCtrl", i);
    const int n = jixOptionGadget(X(2), y, X(208), Y(34), "", sName);
    setFont(n, kFontSize10);
    // Wrapped into lines of its own: the option shows a multi-line caption.
    const std::string sText = Lang("WEP", sName);
    // wordWrap is given the gadget itself, so the option must exist and have its font before its
    // caption is wrapped. The lines may be 208 - 15 = 193 units wide.
    guiSetGadgetText(n, wordWrap(guiGadgetWindow(n), n, sText, guiGadgetWidth(n) - X(15), 0, " \t", "\n", ""));
    g.optDMXTrgCtrl[i] = n;
    y = bottomOf(n);
  }
  guiSetGadgetState(g.optDMXTrgCtrl[0], 1);
  // The asterisk is put on in code, so a translated caption should not bring one of its own.
  g.lblDMXTrgValue = label(X(12), y + Y(4) + Y(3), X(100), Y(15), "* " + Lang("WEP", "lblDMXTrgValue"), GUI_TEXT_RIGHT,
                           "lblDMXTrgValue");
  sizeLabelToText(g.lblDMXTrgValue);
  g.cboDMXTrgValue = combo(rightOf(g.lblDMXTrgValue) + X(5), y + Y(4), X(60), "cboDMXTrgValue");
  jixCloseGadgetList();
}

void buildDMXInSettings(int nDetail, int nWidth) {
  tyWEPDevGadgets& g = gWEPDev;
  int nQ = 0;
  g.cntDMXSettings[1] = settingsContainer(nDetail, "cntDMXSettings[1]", nQ);
  // The order of these three calls matters, as each box is placed 3 units below the one before.
  // The port box covers 4 to 70, the preference box 73 to 119 and the trigger box 122 to 274, so
  // the test button lands at 277.
  buildDMXInPhys();
  buildDMXInPref();
  buildDMXTrigger();
  g.cmdTestDMX = button(X(47), bottomOf(g.cntDMXTrgCtrl) + Y(3), X(122), Y(23), LangEllipsis("WEP", "cmdTestDMX"), "cmdTestDMX");
  jixGadgetToolTip(g.cmdTestDMX, Lang("WEP", "cmdTestDMXTT"));

  g.cntDMXCommands = container(X(216), 0, nWidth - X(218), nQ, 0, "cntDMXCommands");
  g.frDMXCommands = jixFrameGadget(0, 0, guiGadgetWidth(g.cntDMXCommands), nQ, Lang("WEP", "frDMXCommands"), 0, "frDMXCommands");
  g.lblDMXChannel = label(X(166), Y(22), X(76), Y(15), Lang("WEP", "lblDMXChannel"), 0, "lblDMXChannel", kFontUnderlined);
  for (int k = 0; k < JIX_DEV_DMX_CMD_ROWS; k++) {
    // The rows stand in a plain container, not a scroll area, so they all have to fit within nQ.
    // Row 0 is at 40 and row 3 at 40 + 3 * 22 = 106. The channel fields start at 166, the same x
    // as their heading.
    const int yRow = Y(40) + k * Y(22);
    g.lblDMXCommand[k] = label(X(27), yRow + Y(4), X(132), Y(15), "", GUI_TEXT_RIGHT, indexed("lblDMXCommand", k));
    g.txtDMXChannel[k] = field(X(166), yRow, X(69), indexed("txtDMXChannel", k), GUI_STRING_NUMERIC);
  }
  jixCloseGadgetList();  // cntDMXCommands
  closeHidden(g.cntDMXSettings[1]);
}

}  // namespace

// Expects its container to be the current gadget list already, which is why the first parameter
// goes unused. It builds the captions, lets buildCtrlPane make the parts common to the control
// panes, and then stacks four hidden settings containers in the detail area, one for each kind of
// interface.
void WEP_buildCueDevPane(int, int nWidth, int nHeight) {
  tyWEPDevGadgets& g = gWEPDev;
  g.lblCueInfo = label(X(47), Y(4), X(170), Y(18), Lang("WEP", "lblCueInfo"), 0, "lblCueInfo", kFontItalic);
  g.lblCueHdg = label(X(47), Y(22), X(160), Y(32), Lang("WEP", "lblCueHdg"), GUI_TEXT_CENTER, "lblCueHdg", kFontBoldUnderlined);
  g.lblCueDevType = label(X(65), Y(55), X(100), Y(17), Lang("WEP", "lblDevType"), GUI_TEXT_CENTER, "lblCueDevType");
  // Filled by position, as is the list of gadget slots after it, so both have to follow the member
  // order of their structs.
  const tyCtrlPaneSpec s{"Cue", "C", JIX_MAX_CUE_CTRL_LOGICAL_DEV, kCueMapX, kCueListY, kCueListHeight, false, false, 12, 40};
  // Each entry points into gWEPDev, so that the gadget numbers made by buildCtrlPane end up in the
  // shared struct. A nullptr marks a part for which this pane has no slot.
  const tyCtrlPaneGadgets p{&g.cntCueDevMap, &g.lblCueMapping,     &g.cntCuePhysDevLabels, &g.lblCuePhysical,
                            &g.lblCueActive, &g.lnCueVertSep,      nullptr,                nullptr,
                            &g.scaCueDevs,   &g.lnCueVertSepInSCA, g.lblCueDevNo.data(),   g.cboCueDevType.data(),
                            nullptr,         g.cntCuePhysDev.data(), g.txtCuePhysDevInfo.data(), g.chkCueActive.data(),
                            &g.cntCueDevDetail, &g.lblCueDevDetail};
  buildCtrlPane(s, p, nWidth, nHeight);
  // buildCtrlPane must come first: it sets cntCueDevDetail and leaves it open as the current
  // gadget list. The four settings are built inside it, and the last line of this function closes
  // it.
  buildMidiInSettings(g.cntCueDevDetail, nWidth);
  buildRS232InSettings(g.cntCueDevDetail, nWidth);
  buildNetworkInSettings(g.cntCueDevDetail, nWidth);
  buildDMXInSettings(g.cntCueDevDetail, nWidth);
  jixCloseGadgetList();  // cntCueDevDetail
}
