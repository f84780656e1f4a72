// The lighting and control send device panes, and the control-type pane
// layout they share with the cue control pane.
#include <algorithm>
#include <string>

#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/MTC.h"
#include "control/Network.h"
#include "control/SMSControl.h"
#include "platform/gui/Gui.h"
#include "startup/Lang.h"
#include "ui/PreWindows.h"
#include "windows/DevPaneCommon.h"
#include "windows/DevPanes.h"

using namespace devpane;

namespace {

// The mapping box is 53 high and the captions below it 21, so the list starts right under them at
// 74.
constexpr int kCtrlListY = 74;
// Must agree with the columns that buildCtrlRow() lays out, or the mapping box and captions no
// longer stand above the rows' physical containers.
constexpr int kCtrlMapX = 241;
constexpr int kNetworkActionReady = 3;

// Kind, prefix and rest are joined: "lbl", "Ctrl" and "DevNo" give "lblCtrlDevNo".
std::string nameOf(const char* sKind, const tyCtrlPaneSpec& s, const char* sRest) {
  return std::string(sKind) + s.sPrefix + sRest;
}

// Builds one row from left to right, each gadget placed from the right edge of the one before. The
// device list must be the open gadget list, because x and y count from its inner area.
void buildCtrlRow(const tyCtrlPaneSpec& s, const tyCtrlPaneGadgets& g, int i, int nPhysWidth) {
  const int y = i * Y(JIX_DEVROW_HEIGHT);
  g.lblDevNo[i] = numberField(X(s.nNumberX), i, s.sLetters, indexed(nameOf("lbl", s, "DevNo"), i));
  g.cboDevType[i] = combo(rightOf(g.lblDevNo[i]) + X(2), y, X(100), indexed(nameOf("cbo", s, "DevType"), i));
  // Holds the last production field, so that the physical container closes up to the device type
  // when the rows have no name. In that case txtLogicalDev is not touched and may be null.
  int nLast = g.cboDevType[i];
  if (s.bName) {
    g.txtLogicalDev[i] = field(rightOf(nLast) + X(2), y, X(68), indexed(nameOf("txt", s, "LogicalDev"), i));
    nLast = g.txtLogicalDev[i];
  }
  // For the two panes here the unscaled sum is 2 + 32 + 2 + 100 + 2 + 68 + 6 = 212 inside the
  // list; with the list at 29 this meets the 241 of kCtrlMapX.
  const int xPhys = rightOf(nLast) + X(s.nPhysGap);
  g.cntPhysDev[i] = mapContainer(xPhys, y, nPhysWidth, Y(21), 0, indexed(nameOf("cnt", s, "PhysDev"), i));
  g.txtPhysDevInfo[i] = disabledField(X(7), 0, X(300), Y(21), indexed(nameOf("txt", s, "PhysDevInfo"), i));
  g.chkActive[i] = activeCheck(rightOf(g.txtPhysDevInfo[i]) + X(12), Y(2), indexed(nameOf("chk", s, "Active"), i));
  // Returns to the list; without it the next row would be nested in this row's physical container.
  jixCloseGadgetList();
}

// A settings container of the control-send side: hidden once built.
int settingsContainer(int nDetail, const std::string& sName) {
  // Starts at 17, below the 15 high heading strip of the detail area, and leaves 4 at each side
  // and 2 at the bottom. Every settings container of one detail area gets this same rectangle, so
  // they lie on top of each other and no more than one should be visible. Each call needs a
  // closeHidden() after its gadgets are built.
  return container(X(4), Y(17), guiGadgetWidth(nDetail) - X(8), guiGadgetHeight(nDetail) - Y(19), 0, sName);
}

// jixCloseGadgetList() closes the innermost open list, whichever that is, so containers nested in
// nContainer must be closed before this call.
void closeHidden(int nContainer) {
  jixCloseGadgetList();
  setVisible(nContainer, 0);
}

// A right-aligned label 4 lower than its field in a settings row.
int rowLabel(int x, int y, int w, const std::string& sText, const std::string& sName, int h = 15) {
  // Pass the y of the field, not of the label. The height h is a base value and is scaled here,
  // while x, y and w are already pixels.
  return label(x, y + Y(4), w, Y(h), sText, GUI_TEXT_RIGHT, sName);
}

// Index 0 of the paired gadgets is the sending side, here and in the other output settings below.
void buildDMXOutSettings(int nDetail) {
  tyWEPDevGadgets& g = gWEPDev;
  g.cntDMXSettings[0] = settingsContainer(nDetail, "cntDMXSettings[0]");
  g.cntPhysDMX[0] = mapContainer(X(2), Y(4), X(210), Y(66), GUI_CONTAINER_FLAT, "cntPhysDMX[0]");
  g.lblDMXPhysDev[0] = label(X(4), Y(3), X(181), Y(15), Lang("WEP", "lblPhysical"), 0, "lblDMXPhysDev[0]");
  mapColor(g.lblDMXPhysDev[0]);
  g.cboDMXPhysDev[0] = combo(X(4), Y(19), X(181), "cboDMXPhysDev[0]");
  onThisComputerTip(g.cboDMXPhysDev[0], g.lblDMXPhysDev[0]);
  g.lblDMXPort[0] = label(X(4), Y(44), X(80), Y(15), Lang("WEP", "lblDMXPort"), GUI_TEXT_RIGHT, "lblDMXPort[0]");
  // Sized before the combo is created, as the combo takes its x from the label's right edge.
  sizeLabelToText(g.lblDMXPort[0]);
  mapColor(g.lblDMXPort[0]);
  g.cboDMXPort[0] = combo(rightOf(g.lblDMXPort[0]) + X(5), Y(40), X(50), "cboDMXPort[0]");
  jixCloseGadgetList();  // cntPhysDMX[0]
  closeHidden(g.cntDMXSettings[0]);
}

void buildMidiOutSettings(int nDetail) {
  tyWEPDevGadgets& g = gWEPDev;
  g.cntMIDISettings[0] = settingsContainer(nDetail, "cntMIDISettings[0]");
  g.cntPhysMidi[0] = mapContainer(X(4), Y(4), X(300), Y(29), GUI_CONTAINER_FLAT, "cntPhysMidi[0]");
  g.lblMidiOutPort = label(X(8), Y(7), X(92), Y(17), Lang("WEP", "lblMidiOutPort"), GUI_TEXT_RIGHT, "lblMidiOutPort");
  mapColor(g.lblMidiOutPort);
  g.cboMidiOutPort = combo(rightOf(g.lblMidiOutPort) + X(7), Y(3), X(180), "cboMidiOutPort");
  onThisComputerTip(g.cboMidiOutPort, g.lblMidiOutPort);
  jixCloseGadgetList();
  // The 300 given at creation is provisional. The combo's right edge is relative to the box, so
  // adding a margin of 12 yields the width: 8 + 92 + 7 + 180 + 12 = 299 unscaled.
  guiResizeGadget(g.cntPhysMidi[0], GUI_KEEP, GUI_KEEP, rightOf(g.cboMidiOutPort) + X(12), GUI_KEEP);
  // The check box is outside the mapping box but lines up with the combo within it, so the box's x
  // and the combo's x are added: 4 + 107 + 1 = 112 unscaled. Its y is 4 below the box, at 37.
  g.chkForMTC = ownCheck(guiGadgetX(g.cntPhysMidi[0]) + guiGadgetX(g.cboMidiOutPort) + X(1), bottomOf(g.cntPhysMidi[0]) + Y(4),
                         0, Y(17), Lang("WEP", "chkForMTC"), "chkForMTC");
  jixGadgetToolTip(g.chkForMTC, Lang("WEP", "chkForMTCTT"));
  closeHidden(g.cntMIDISettings[0]);
}

// Describes one label and combo pair. The pointers to members say which gadget arrays of
// tyWEPDevGadgets receive the handles, so a single loop can build every row for either side.
struct tyRS232Row {
  const char* sLabelKey;
  const char* sLabelBase;
  const char* sComboBase;
  int nComboWidth;
  // Null for a row whose combo has no tool tip.
  const char* sTipKey;
  tyGadgetRow<2> tyWEPDevGadgets::*pLabel;
  tyGadgetRow<2> tyWEPDevGadgets::*pCombo;
};
// The order here is the order on screen. Another row needs the array size and the loop bound in
// buildRS232Rows() raised together, and it pushes down whatever the caller places below the last
// row.
constexpr tyRS232Row kRS232Rows[7] = {
    {"lblBaudRate", "lblBaudRate", "cboRS232BaudRate", 81, nullptr, &tyWEPDevGadgets::lblBaudRate,
     &tyWEPDevGadgets::cboRS232BaudRate},
    {"lblDataBits", "lblDataBits", "cboRS232DataBits", 81, nullptr, &tyWEPDevGadgets::lblDataBits,
     &tyWEPDevGadgets::cboRS232DataBits},
    {"lblStopBits", "lblStopBits", "cboRS232StopBits", 81, nullptr, &tyWEPDevGadgets::lblStopBits,
     &tyWEPDevGadgets::cboRS232StopBits},
    {"lblParity", "lblParity", "cboRS232Parity", 81, nullptr, &tyWEPDevGadgets::lblParity, &tyWEPDevGadgets::cboRS232Parity},
    {"lblRS232Handshaking", "lblRS232Handshaking", "cboRS232Handshaking", 200, nullptr,
     &tyWEPDevGadgets::lblRS232Handshaking, &tyWEPDevGadgets::cboRS232Handshaking},
    {"lblRS232RTSEnable", "lblRS232RTSEnable", "cboRS232RTSEnable", 81, "cboRS232RTSEnableTT",
     &tyWEPDevGadgets::lblRS232RTSEnable, &tyWEPDevGadgets::cboRS232RTSEnable},
    {"lblRS232DTREnable", "lblRS232DTREnable", "cboRS232DTREnable", 81, "cboRS232DTREnableTT",
     &tyWEPDevGadgets::lblRS232DTREnable, &tyWEPDevGadgets::cboRS232DTREnable},
};

}  // namespace

namespace devpane {

// Needs the settings container of the wanted side as the open gadget list, and stores the handles
// at index nSide, which must be 0 or 1 as the arrays have two entries.
void buildRS232Rows(int nSide, int y, int xLabel, int& nLastY) {
  tyWEPDevGadgets& g = gWEPDev;
  for (int r = 0; r < 7; r++) {
    const tyRS232Row& row = kRS232Rows[r];
    // The pitch equals the combo height of 21, so the rows touch each other without a gap.
    const int yRow = y + r * Y(21);
    const int nLabel = rowLabel(xLabel, yRow, X(72), Lang("WEP", row.sLabelKey), indexed(row.sLabelBase, nSide));
    const int nCombo = combo(rightOf(nLabel) + X(7), yRow, X(row.nComboWidth), indexed(row.sComboBase, nSide));
    if (row.sTipKey) jixGadgetToolTip(nCombo, Lang("WEP", row.sTipKey));
    (g.*row.pLabel)[nSide] = nLabel;
    (g.*row.pCombo)[nSide] = nCombo;
    // Overwritten in every pass, so it ends as the last row's y, six pitches below the first: from
    // 37 unscaled that is 37 + 6 * 21 = 163.
    nLastY = yRow;
  }
}

// Call it with the pane's gadget list open. On return the detail container is the open list, so
// settings built next land inside it, and the caller closes it. Handles are written through the
// pointers in g; apart from those that belong to the side bar and the names, all of them must be
// valid, and the row arrays must hold nRows entries.
void buildCtrlPane(const tyCtrlPaneSpec& s, const tyCtrlPaneGadgets& g, int nWidth, int nHeight) {
  const int xMap = X(s.nMapX);
  *g.cntDevMap = mapContainer(xMap, 0, nWidth - xMap - X(2), Y(53), GUI_CONTAINER_FLAT, nameOf("cnt", s, "DevMap"));
  *g.lblMapping = label(X(6), Y(21), X(343), Y(18), Lang("WEP", "lblMapping"), 0, nameOf("lbl", s, "Mapping"),
                        kFontBoldUnderlined);
  mapColor(*g.lblMapping);
  // The captions are placed in pane coordinates, so the mapping box has to be closed before they
  // are created.
  jixCloseGadgetList();

  *g.cntPhysDevLabels = physCaptions(xMap, Y(53), nWidth, nameOf("cnt", s, "PhysDevLabels"));
  *g.lblPhysical = label(X(8), Y(4), X(300), Y(15), Lang("WEP", "lblPhysical"), 0, nameOf("lbl", s, "Physical"));
  *g.lblActive = label(rightOf(*g.lblPhysical), Y(4), X(106), Y(15), Lang("WEP", "lblActive"), 0, nameOf("lbl", s, "Active"));
  // Has to come before closePhysCaptions(), which cuts the container at this label's right edge.
  // Without it the container, and with it every row, would keep the full 106 of the label.
  sizeLabelToText(*g.lblActive);
  mapColor(*g.lblPhysical);
  mapColor(*g.lblActive);
  closePhysCaptions(*g.cntPhysDevLabels, *g.lblActive, nameOf("ln", s, "VertSep"), *g.lnVertSep);

  const int yList = Y(s.nListY);
  // Without a side bar neither of its pointers is followed. The list stays at the same x, so the
  // columns do not move.
  if (s.bSideBar)
    *g.cntDevSideBar = sideBar(yList, nameOf("cnt", s, "DevSideBar"), nameOf("img", s, "ButtonTBS"), *g.imgButtonTBS);
  *g.scaDevs = deviceList(yList, nWidth, Y(s.nListHeight), s.nRows, nameOf("sca", s, "Devs"));
  // The rows take the width of the captions container after it was cut, so both end at the same x.
  // The line drawn next is placed from row 0, so nRows must be at least 1.
  for (int i = 0; i < s.nRows; i++) buildCtrlRow(s, g, i, guiGadgetWidth(*g.cntPhysDevLabels));
  *g.lnVertSepInSCA = line(guiGadgetX(g.cntPhysDev[0]), 0, X(1), guiGetGadgetAttribute(*g.scaDevs, GUI_ATTR_INNER_HEIGHT),
                           nameOf("ln", s, "VertSepInSCA"));
  jixCloseGadgetList();  // the list

  // The detail area gets the height that is left below the list and its gap of 8.
  const int yDetail = detailY(yList, Y(s.nListHeight));
  *g.cntDevDetail = container(0, yDetail, nWidth, nHeight - yDetail, 0, nameOf("cnt", s, "DevDetail"));
  *g.lblDevDetail = label(0, 0, nWidth, Y(15), "", 0, nameOf("lbl", s, "DevDetail"));
  setReverseEditorColors(*g.lblDevDetail, 1);
}

}  // namespace devpane

namespace {

void buildRS232OutSettings(int nDetail) {
  tyWEPDevGadgets& g = gWEPDev;
  g.cntRS232Settings[0] = settingsContainer(nDetail, "cntRS232Settings[0]");
  g.cntPhysRS232[0] = mapContainer(X(4), Y(4), X(300), Y(29), GUI_CONTAINER_FLAT, "cntPhysRS232[0]");
  g.lblRS232Port[0] = label(X(8), Y(7), X(72), Y(15), Lang("WEP", "lblRS232Port"), GUI_TEXT_RIGHT, "lblRS232Port[0]");
  mapColor(g.lblRS232Port[0]);
  g.cboRS232Port[0] = combo(rightOf(g.lblRS232Port[0]) + X(7), Y(3), X(120), "cboRS232Port[0]");
  onThisComputerTip(g.cboRS232Port[0], g.lblRS232Port[0]);
  jixCloseGadgetList();
  // Fits the box to the port combo: 8 + 72 + 7 + 120 + 12 = 219 unscaled.
  guiResizeGadget(g.cntPhysRS232[0], GUI_KEEP, GUI_KEEP, rightOf(g.cboRS232Port[0]) + X(12), GUI_KEEP);
  int yLast = 0;
  // Unscaled, the box ends at 4 + 29 = 33, the first row stands at 37 and the last at 163, which
  // puts the button below at 163 + 25 = 188.
  buildRS232Rows(0, bottomOf(g.cntPhysRS232[0]) + Y(4), X(12), yLast);
  g.cmdRS232Default[0] = button(X(27), yLast + Y(25), X(300), Y(23), Lang("WEP", "cmdRS232Default"), "cmdRS232Default[0]");
  closeHidden(g.cntRS232Settings[0]);
}

// Expects the network settings container to be the open list and y in its coordinates. The gadgets
// are placed in a chain of rightOf() calls, so each label must get its final width before the
// field after it is created.
void buildNetworkOutConnection(int y) {
  tyWEPDevGadgets& g = gWEPDev;
  g.cntPhysNetwork[0] = mapContainer(X(4), y, X(442), Y(37), GUI_CONTAINER_FLAT, "cntPhysNetwork[0]");
  g.chkNetworkDummy[0] = ownCheck(X(4), Y(5), X(120), Y(17), Lang("Network", "DummyConnection"), "chkNetworkDummy[0]");
  // This check box draws itself, so it takes its background through setOwnColor() and not through
  // mapColor().
  setOwnColor(g.chkNetworkDummy[0], 2, JIX_DEVMAP_BACK_COLOR);
  setAllowEditorColors(g.chkNetworkDummy[0], 0);
  g.lblRemoteHost[0] = label(rightOf(g.chkNetworkDummy[0]) + X(12), Y(7), X(94), Y(15), Lang("WEP", "lblRemoteHost"), 0,
                             "lblRemoteHost[0]");
  sizeLabelToText(g.lblRemoteHost[0]);
  g.txtRemoteHost[0] = jixStringGadget(rightOf(g.lblRemoteHost[0]) + X(5), Y(3), X(100), Y(21), "", 0, "txtRemoteHost[0]");
  g.lblRemotePort[0] = label(rightOf(g.txtRemoteHost[0]) + X(12), Y(7), X(94), Y(15), Lang("WEP", "lblRemotePort"),
                             GUI_TEXT_RIGHT, "lblRemotePort[0]");
  sizeLabelToText(g.lblRemotePort[0]);
  g.txtRemotePort[0] = jixStringGadget(rightOf(g.lblRemotePort[0]) + X(5), Y(3), X(50), Y(21), "", GUI_STRING_NUMERIC,
                                       "txtRemotePort[0]");
  // Starts at the same x and y as the remote host label. The local port and the remote host with
  // its port are therefore alternatives for one place and must not be visible together.
  g.lblLocalPort[0] = label(guiGadgetX(g.lblRemoteHost[0]), Y(7), X(94), Y(15), Lang("Network", "lblLocalPort"),
                            GUI_TEXT_RIGHT, "lblLocalPort[0]");
  g.txtLocalPort[0] = jixStringGadget(rightOf(g.lblLocalPort[0]) + X(5), Y(3), X(50), Y(21), "", GUI_STRING_NUMERIC,
                                      "txtLocalPort[0]");
  onThisComputerTip(g.txtLocalPort[0], g.lblLocalPort[0]);
  g.cmdCompIPAddresses[0] = button(X(60), Y(29), X(200), Y(21), LangEllipsis("Network", "CompIPAddresses"),
                                   "cmdCompIPAddresses[0]");
  // All of these start hidden, and the code that shows them has to pick the ones that fit the
  // connection. The dummy check box is left out, so it is visible from the start.
  for (int n : {g.lblRemoteHost[0], g.txtRemoteHost[0], g.lblRemotePort[0], g.txtRemotePort[0], g.lblLocalPort[0],
                g.txtLocalPort[0], g.cmdCompIPAddresses[0]}) {
    mapColor(n);
    setVisible(n, 0);
  }
  jixCloseGadgetList();
  // Hidden gadgets keep their geometry, so the box can be fitted to the remote port field. That is
  // the rightmost one: from the shared x the local port needs 94 + 5 + 50 = 149, while the remote
  // fields and gaps take 172 even before their labels.
  guiResizeGadget(g.cntPhysNetwork[0], GUI_KEEP, GUI_KEEP, rightOf(g.txtRemotePort[0]) + X(12), GUI_KEEP);
}

// The widths are settled in a fixed order: action column, check boxes, then the two text columns
// from what remains. The check boxes are therefore created first, at x 0, and moved to the right
// of the rows at the end.
void buildMsgResponses(int y, int nAreaWidth) {
  tyWEPDevGadgets& g = gWEPDev;
  g.cntNetworkMsgResponses = container(0, y, nAreaWidth, Y(160), 0, "cntNetworkMsgResponses");
  g.lblNetworkMsgResponses = label(X(12), 0, X(120), Y(17), Lang("WEP", "lblNetworkMsgResponses"), 0,
                                   "lblNetworkMsgResponses", kFontBold);
  sizeLabelToText(g.lblNetworkMsgResponses, X(80));
  // The column is measured from the text of this one action in the normal font; the scroll bar's
  // width and the four edges make room for the combo's arrow and borders.
  const int nAction = GetTextWidth(decodeNetworkMsgActionL(kNetworkActionReady), kFontNormal) + guiScrollBarWidth() +
                      4 * guiEdgeWidth();
  // The add-CR / add-LF check boxes, cut to the wider of them: the columns
  // of the rows beside them leave room for them.
  g.cntNetworkAddCRLF = container(0, Y(35), X(100), JIX_DEV_MSG_RESPONSE_ROWS * Y(JIX_DEVROW_HEIGHT), 0, "cntNetworkAddCRLF");
  g.chkNetworkReplyMsgAddCR = ownCheck(X(12), Y(25), X(80), Y(17), Lang("WEP", "chkNetworkReplyMsgAddCR"),
                                       "chkNetworkReplyMsgAddCR");
  jixGadgetToolTip(g.chkNetworkReplyMsgAddCR, Lang("WEP", "chkNetworkReplyMsgAddCRTT"));
  g.chkNetworkReplyMsgAddLF = ownCheck(X(12), Y(42), X(80), Y(17), Lang("WEP", "chkNetworkReplyMsgAddLF"),
                                       "chkNetworkReplyMsgAddLF");
  jixGadgetToolTip(g.chkNetworkReplyMsgAddLF, Lang("WEP", "chkNetworkReplyMsgAddLFTT"));
  jixCloseGadgetList();
  const int nChecks = std::max(getOwnGadgetReqdWidth(g.chkNetworkReplyMsgAddCR), getOwnGadgetReqdWidth(g.chkNetworkReplyMsgAddLF));
  // A margin of 12 on both sides and 1 to spare: if the wider check box needs 90, the container
  // becomes 115 wide.
  guiResizeGadget(g.cntNetworkAddCRLF, GUI_KEEP, GUI_KEEP, nChecks + 2 * X(12) + X(1), GUI_KEEP);
  // The container must have been cut by now, as its width is taken off the space for the text
  // columns.
  const int nText = WEP_msgResponseColumnWidth(nAreaWidth, nAction, guiGadgetWidth(g.cntNetworkAddCRLF));
  g.lblNetworkReceiveMsg = label(X(14), Y(20), nText, Y(15), Lang("WEP", "lblNetworkReceiveMsg"), 0, "lblNetworkReceiveMsg");
  g.lblNetworkMsgAction = label(rightOf(g.lblNetworkReceiveMsg) + X(4), Y(20), nAction, Y(15), Lang("WEP", "lblNetworkMsgAction"),
                                0, "lblNetworkMsgAction");
  g.lblNetworkReplyMsg = label(rightOf(g.lblNetworkMsgAction) + X(4), Y(20), nText, Y(15), Lang("WEP", "lblNetworkReplyMsg"), 0,
                               "lblNetworkReplyMsg");
  // Adds up to 14 + text + 4 + action + 4 + text + 4, that is both text columns, the action column
  // and 26. WEP_msgResponseColumnWidth() subtracts the same 26, so a changed gap has to be changed
  // there too.
  const int nInnerWidth = rightOf(g.lblNetworkReplyMsg) + X(4);
  const int nRow = Y(JIX_DEVROW_HEIGHT);
  // The inner height equals the outer height, so all rows are in view at once. The width still
  // includes the scroll bar and edges, as the column calculation reserves them.
  g.scaNetworkMsgResponses = jixScrollAreaGadget(0, Y(35), nInnerWidth + guiScrollBarWidth() + 2 * guiEdgeWidth(),
                                                 JIX_DEV_MSG_RESPONSE_ROWS * nRow, nInnerWidth,
                                                 JIX_DEV_MSG_RESPONSE_ROWS * nRow, nRow, GUI_SCROLLAREA_BORDERLESS,
                                                 "scaNetworkMsgResponses");
  // The fields start at 12 and the captions at 14, so each caption stands 2 inside the left edge
  // of its column; the gaps of 4 are the same in both.
  for (int j = 0; j < JIX_DEV_MSG_RESPONSE_ROWS; j++) {
    g.txtNetworkReceiveMsg[j] = field(X(12), j * nRow, nText, indexed("txtNetworkReceiveMsg", j));
    g.cboNetworkMsgAction[j] = combo(rightOf(g.txtNetworkReceiveMsg[j]) + X(4), j * nRow, nAction,
                                     indexed("cboNetworkMsgAction", j));
    g.txtNetworkReplyMsg[j] = field(rightOf(g.cboNetworkMsgAction[j]) + X(4), j * nRow, nText, indexed("txtNetworkReplyMsg", j));
  }
  jixCloseGadgetList();  // scaNetworkMsgResponses
  // The check boxes stand right of the rows, now that their width is known.
  guiResizeGadget(g.cntNetworkAddCRLF, rightOf(g.scaNetworkMsgResponses), GUI_KEEP, GUI_KEEP, GUI_KEEP);
  jixCloseGadgetList();  // cntNetworkMsgResponses
}

void buildNetworkOutSettings(int nDetail) {
  tyWEPDevGadgets& g = gWEPDev;
  g.cntNetworkSettings[0] = settingsContainer(nDetail, "cntNetworkSettings[0]");
  // Runs down the container as the position of the next row. Unscaled: remote device 5, protocol
  // and role 28, connection box 51, reload delay 92, message responses 115.
  int y = Y(5);
  g.lblCtrlRemoteDev = rowLabel(X(4), y, X(94), Lang("WEP", "lblRemoteDev"), "lblCtrlRemoteDev", 17);
  g.cboCtrlRemoteDev = combo(rightOf(g.lblCtrlRemoteDev) + X(5), y, X(120), "cboCtrlRemoteDev");
  y += Y(23);
  g.lblNetworkProtocol[0] = rowLabel(X(4), y, X(94), Lang("Network", "lblNetworkProtocol"), "lblNetworkProtocol[0]", 17);
  g.cboNetworkProtocol[0] = combo(rightOf(g.lblNetworkProtocol[0]) + X(5), y, X(60), "cboNetworkProtocol[0]");
  // The role shares the protocol's row on the sending side.
  g.lblNetworkRole[0] = rowLabel(rightOf(g.cboNetworkProtocol[0]) + X(5), y, X(94), Lang("Network", "lblNetworkRole"),
                                 "lblNetworkRole[0]", 17);
  g.cboNetworkRole[0] = combo(rightOf(g.lblNetworkRole[0]) + X(5), y, X(40), "cboNetworkRole[0]");
  y += Y(23);
  buildNetworkOutConnection(y);
  // Taken from the box as built, so a change of its height moves the rows below along with it.
  y = bottomOf(g.cntPhysNetwork[0]) + Y(4);
  g.lblDelayBeforeReloadNames = rowLabel(X(4), y, X(94), Lang("WEP", "lblDelayBeforeReloadNames"), "lblDelayBeforeReloadNames");
  sizeLabelToText(g.lblDelayBeforeReloadNames, X(90));
  g.cboDelayBeforeReloadNames = combo(rightOf(g.lblDelayBeforeReloadNames) + X(5), y, X(50), "cboDelayBeforeReloadNames");
  // The responses may use the full width of the settings container, which in turn follows the
  // pane's width.
  buildMsgResponses(y + Y(23), guiGadgetWidth(g.cntNetworkSettings[0]));
  closeHidden(g.cntNetworkSettings[0]);
}

void buildHTTPSettings(int nDetail) {
  tyWEPDevGadgets& g = gWEPDev;
  g.cntHTTPSettings = settingsContainer(nDetail, "cntHTTPSettings");
  // Stands 2 to the right of the field's edge, like the captions over the message response rows.
  g.lblHTTPStart = label(X(14), Y(12), X(200), Y(15), Lang("WEP", "lblHTTPStart"), 0, "lblHTTPStart");
  g.txtHTTPStart = field(X(12), Y(29), X(500), "txtHTTPStart");
  closeHidden(g.cntHTTPSettings);
}

// The headings over the rows of both control-type panes.
void buildCtrlHeadings(const std::string& sPrefix, int& nDevsReqd, int& nDevType, int& nDevName) {
  nDevsReqd = label(X(47), Y(22), X(210), Y(18), Lang("WEP", "lblDevsReqd"), 0, "lbl" + sPrefix + "DevsReqd", kFontBoldUnderlined);
  // These captions are pane gadgets and repeat the row columns by number: 29 for the list + 2 + 32
  // + 2 = 65 for the device type, then 65 + 100 + 2 = 167 for the name. They must follow any
  // change of the widths in buildCtrlRow().
  nDevType = label(X(65), Y(44), X(100), Y(26), Lang("WEP", "lblDevType"), GUI_TEXT_CENTER, "lbl" + sPrefix + "DevType");
  nDevName = label(rightOf(nDevType) + X(2), Y(44), X(68), Y(26), Lang("WEP", "lblDevName"), GUI_TEXT_CENTER,
                   "lbl" + sPrefix + "DevName");
}

}  // namespace

// Returns the width of one of the two equal text columns. Unscaled, with an area of 700, an action
// column of 120, check boxes of 115, a scroll bar of 17 and edges of 2: 700 - 120 - 26 - 17 - 4 -
// 115 = 418, halved to 209.
int WEP_msgResponseColumnWidth(int nAreaWidth, int nActionWidth, int nChecksWidth) {
  // The captions' left margin (14), the two gaps between the three columns
  // and the one right of them (4 each), the scroll area's bar and edges and
  // the check boxes' column all lie within the area.
  const int nWidth =
      (nAreaWidth - nActionWidth - X(26) - guiScrollBarWidth() - 2 * guiEdgeWidth() - nChecksWidth) / 2;
  // A narrow area does not squeeze the columns below 90: with 400 in the example above the result
  // would be 59, so 90 is returned and the columns take more than the area offers.
  return std::max(nWidth, X(90));
}

// The pane's gadget list must be open on entry and is the open one again on return, since the
// detail container that buildCtrlPane() leaves open is closed at the end.
void WEP_buildLightingDevPane(int, int nWidth, int nHeight) {
  tyWEPDevGadgets& g = gWEPDev;
  buildCtrlHeadings("Lighting", g.lblLightingDevsReqd, g.lblLightingDevType, g.lblLightingDevName);
  // Filled by position: the last four values are side bar, names, the number field's x and the gap
  // before the physical container. The letters make the number fields read LT1, LT2 and so on.
  const tyCtrlPaneSpec s{"Lighting", "LT", JIX_MAX_LIGHTING_LOGICAL_DEV, kCtrlMapX, kCtrlListY, JIX_DEVLIST_HEIGHT, true, true, 2, 6};
  // Holds addresses within gWEPDev, so the handles go straight into the shared state and outlive
  // this local. The order must follow tyCtrlPaneGadgets: most members are plain int pointers, and
  // two swapped ones would still compile.
  const tyCtrlPaneGadgets p{&g.cntLightingDevMap,    &g.lblLightingMapping,      &g.cntLightingPhysDevLabels,
                            &g.lblLightingPhysical,  &g.lblLightingActive,       &g.lnLightingVertSep,
                            &g.cntLightingDevSideBar, &g.imgLightingButtonTBS,   &g.scaLightingDevs,
                            &g.lnLightingVertSepInSCA, g.lblLightingDevNo.data(), g.cboLightingDevType.data(),
                            g.txtLightingLogicalDev.data(), g.cntLightingPhysDev.data(), g.txtLightingPhysDevInfo.data(),
                            g.chkLightingActive.data(), &g.cntLightingDevDetail, &g.lblLightingDevDetail};
  buildCtrlPane(s, p, nWidth, nHeight);
  buildDMXOutSettings(g.cntLightingDevDetail);
  jixCloseGadgetList();  // cntLightingDevDetail
}

// Works like the lighting pane, but with four kinds of settings in one detail area. They share a
// rectangle and are all hidden when this returns, so the one that suits the selected device has to
// be shown afterwards.
void WEP_buildCtrlDevPane(int, int nWidth, int nHeight) {
  tyWEPDevGadgets& g = gWEPDev;
  g.lblCtrlInfo = label(X(47), Y(4), X(170), Y(18), Lang("WEP", "lblCtrlInfo"), 0, "lblCtrlInfo", kFontItalic);
  buildCtrlHeadings("Ctrl", g.lblCtrlDevsReqd, g.lblCtrlDevType, g.lblCtrlDevName);
  const tyCtrlPaneSpec s{"Ctrl", "S", JIX_MAX_CTRL_SEND_LOGICAL_DEV, kCtrlMapX, kCtrlListY, JIX_DEVLIST_HEIGHT, true, true, 2, 6};
  const tyCtrlPaneGadgets p{&g.cntCtrlDevMap,    &g.lblCtrlMapping,     &g.cntCtrlPhysDevLabels, &g.lblCtrlPhysical,
                            &g.lblCtrlActive,    &g.lnCtrlVertSep,      &g.cntCtrlDevSideBar,    &g.imgCtrlButtonTBS,
                            &g.scaCtrlDevs,      &g.lnCtrlVertSepInSCA, g.lblCtrlDevNo.data(),   g.cboCtrlDevType.data(),
                            g.txtCtrlLogicalDev.data(), g.cntCtrlPhysDev.data(), g.txtCtrlPhysDevInfo.data(),
                            g.chkCtrlActive.data(), &g.cntCtrlDevDetail, &g.lblCtrlDevDetail};
  buildCtrlPane(s, p, nWidth, nHeight);
  // Each builder closes what it opens, so the detail container is the open list again for the next
  // one.
  buildMidiOutSettings(g.cntCtrlDevDetail);
  buildRS232OutSettings(g.cntCtrlDevDetail);
  buildNetworkOutSettings(g.cntCtrlDevDetail);
  buildHTTPSettings(g.cntCtrlDevDetail);
  jixCloseGadgetList();  // cntCtrlDevDetail
}
