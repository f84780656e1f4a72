// The control-send panel: the row buttons and the message grid, the device,
// the MIDI, RS232, network and HTTP panes sharing one place at the right
// (the MIDI pane with its structured, free-format, OSC-over-MIDI and MIDI
// file sub-panes, the network pane with its console OSC and other-message
// sub-panes), the built message's strips and the test area. The editor
// decides which pane, sub-pane and strip shows.
#include <algorithm>
#include <string>

#include "mainwin/SliderControl.h"
#include "windows/EditorBuilders.h"
#include "windows/SubPanelParts.h"
#include "windows/SubPanels.h"

using namespace subpanel;
using editorbuild::rgb;
using editorbuild::rightOf;

// Builds the control-send panel and records its gadgets in gWQM, which createfmEditQM clears
// before passing fillCtrlSend to the frame builder. The side bar, grid and device row come first,
// because the network pane later measures the device label. A container takes the gadgets made
// after it until jixCloseGadgetList, so the create functions must pair the two exactly. Positions
// along a row run through the shared gnNextX, the right edge of the gadget made last, which makes
// the order of creation part of the layout.
tyWQMGadgets gWQM;
int bQMCreated = 0;

namespace {

constexpr int kGrey = rgb(128, 128, 128), kWhite = rgb(255, 255, 255);
constexpr int kFontBold = 2, kFontItalic = 5, kFontEmphasis = 13;
constexpr int kEditableUpper = 0x2042;

std::string W(const char* sKey) { return Lang("WQM", sKey); }

// A pane's labelled row: a right-aligned caption at x 0 (or nLabelX) and the
// control after it, a gap to the right. Returns the caption.
int rowLabel(int y, int w, int h, const std::string& sText, const char* sName, int nLabelX = 0) {
  // Callers place the control at nextX() + gnGap5, which counts from this caption's right edge, so
  // nothing else may be created between the two.
  return rightLabel(nLabelX, y, w, h, sText, sName);
}
int upperCombo(int x, int y, int w, const char* sName) {
  return jixComboBoxGadget(x, y, w, sy(21), kEditableUpper, sName);
}
void hide(int n) { setVisible(n, 0); }
// White on grey, whatever the editor's colours.
void whiteOnGrey(int n) { editorbuild::ownColours(n, kWhite, kGrey); }
int greyContainer(int x, int y, int w, int h, const char* sName) {
  const int n = jixContainerGadget(x, y, w, h, 0, sName);
  // A container has no text of its own, so only the background colour is given and -1 stands in
  // the text colour's place.
  editorbuild::ownColours(n, -1, kGrey);
  return n;
}
// A check box no wider than what is left of its container.
int fittedCheck(int x, int y, int w, const std::string& sCaption, const char* sName, int nContainerWidth) {
  // The container's width must be in pixels, like x and w. With a width of 300, an x of 95 and a w
  // of 229, the box gets 205 instead of running 24 past the edge.
  return check(x, y, std::min(w, nContainerWidth - x), sy(17), sCaption, sName);
}

void createSideBarAndGrid() {
  gWQM.cntCtrlSendSideBar = jixContainerGadget(sx(3), sy(25), sx(30), sy(96), 0, "cntCtrlSendSideBar");
  setAllowEditorColors(gWQM.cntCtrlSendSideBar, 0);
  // The product 24.0 * i is scaled as a whole, so rounding does not add up from button to button.
  // The four buttons fill the bar's height: 4 * 24 = 96.
  for (int i = 0; i < 4; i++)
    gWQM.imgButtonTBS[i] =
        jixStandardButton(sx(3), sy(24.0 * i), sx(24), sy(24), kSideButtons[i], indexed("imgButtonTBS", i));
  // Without this close the grid and the device row would be created inside the narrow side bar.
  jixCloseGadgetList();  // cntCtrlSendSideBar
  gWQM.grdCtrlSends = jixListIconGadget(
      sx(36), 0, sx(266), sy(184), "#", 25,
      GUI_LISTICON_GRIDLINES | GUI_LISTICON_FULL_ROW_SELECT | GUI_LISTICON_ALWAYS_SHOW_SELECTION, "grdCtrlSends");
  guiAddColumn(gWQM.grdCtrlSends, 1, W("ControlMessage"), 50);
  // The last column fits its header and takes what is left of the grid.
  autoFitGridCol(gWQM.grdCtrlSends, 1);
  gWQM.lblLogicalDev = rightLabel(sx(305), sy(9), sx(110), sy(17), W("lblLogicalDev"), "lblLogicalDev",
                                  rightOf(gWQM.grdCtrlSends) + 1);
  // At scale 1, with the caption at its base width and a gap of 5, this combo starts at 305 + 110
  // + 5 = 420. Pane rows with a caption 110 wide start their controls at the same place, since the
  // panes begin at 305.
  gWQM.cboLogicalDev = combo(nextX() + gnGap5, sy(6), sx(150), sy(21), "cboLogicalDev");
}

// A sub-pane of the MIDI pane, in the same place as the others.
int midiSubPane(const char* sName) {
  // Needs gWQM.cntMidi set and its gadget list still open. The 21 left free at the top holds the
  // message type row, so a pane 176 high leaves 155 here. The new container stays open, and the
  // caller fills and closes it.
  return jixContainerGadget(0, sy(21), guiGadgetWidth(gWQM.cntMidi), guiGadgetHeight(gWQM.cntMidi) - sy(21), 0, sName);
}

void createMidiStructured() {
  gWQM.cntMidiStructured = midiSubPane("cntMidiStructured");
  // Each row 21 below the one before, from its pixel top, its caption 4 lower.
  int y = 0;
  gWQM.lblChannel = rowLabel(plusY(y, 4), sx(110), sy(17), W("lblChannel"), "lblChannel");
  gWQM.cboMSChannel = upperCombo(nextX() + gnGap5, y, sx(80), "cboMSChannel");
  y = plusY(y, 21);
  gWQM.lblParam1 = rowLabel(plusY(y, 4), sx(110), sy(17), W("lblParam1"), "lblParam1");
  gWQM.cboMSParam1 = upperCombo(nextX() + gnGap5, y, sx(80), "cboMSParam1");
  y = plusY(y, 21);
  gWQM.lblParam2 = rowLabel(plusY(y, 4), sx(110), sy(17), W("lblParam2"), "lblParam2");
  gWQM.cboMSParam2 = upperCombo(nextX() + gnGap5, y, sx(80), "cboMSParam2");
  // These three measures are kept in gWQM, so they outlast this function. At scale 1 the rows
  // above start at 0, 21 and 42, which puts this top at 63 and the three rows below at 63, 84 and
  // 105.
  gWQM.nMSCRowsTop = plusY(y, 21);
  gWQM.nMSCLabelYOffset = sy(4);
  gWQM.nMSCRowHeight = sy(21);
  const int t = gWQM.nMSCRowsTop, d = gWQM.nMSCLabelYOffset, r = gWQM.nMSCRowHeight;
  gWQM.lblQNumber = rowLabel(t + d, sx(110), sy(17), W("lblQNumber1"), "lblQNumber");
  gWQM.txtQNumber = field(nextX() + gnGap5, t, sx(99), r, "txtQNumber", W("txtQNumber1TT"));
  gWQM.lblQList = rowLabel(t + r + d, sx(110), sy(17), W("lblQList1"), "lblQList");
  gWQM.txtQList = field(nextX() + gnGap5, t + r, sx(99), r, "txtQList", W("txtQList1TT"));
  gWQM.lblQPath = rowLabel(t + 2 * r + d, sx(110), sy(17), W("lblQPath1"), "lblQPath");
  gWQM.txtQPath = field(nextX() + gnGap5, t + 2 * r, sx(99), r, "txtQPath", W("txtQPath1TT"));
  // The macro row takes the Q number row's place.
  gWQM.lblMSMacro = rowLabel(plusY(t, 4), sx(110), sy(17), W("lblMSMacro"), "lblMSMacro");
  // The macro pair starts hidden because it lies over the Q number pair; showing both would draw
  // one over the other.
  hide(gWQM.lblMSMacro);
  gWQM.cboMSMacro = upperCombo(nextX() + gnGap5, t, sx(99), "cboMSMacro");
  hide(gWQM.cboMSMacro);
  gWQM.lblMSMsgTypeEmphasis = label(sx(95), sy(100), sx(90), sy(21), "", GUI_TEXT_CENTER, "lblMSMsgTypeEmphasis");
  jixSetGadgetFont(gWQM.lblMSMsgTypeEmphasis, kFontEmphasis);
  hide(gWQM.lblMSMsgTypeEmphasis);
  jixCloseGadgetList();
  // Hides the sub-pane with everything in it. Gadgets hidden one by one above stay hidden when the
  // sub-pane is shown, so they need showing themselves.
  hide(gWQM.cntMidiStructured);
}

void createMidiFreeFormat() {
  gWQM.cntMidiFreeFormat = midiSubPane("cntMidiFreeFormat");
  gWQM.lblMFEntryMode = rowLabel(sy(4), sx(110), sy(17), W("lblEntryMode"), "lblMFEntryMode");
  gWQM.cboMFEntryMode = combo(nextX() + gnGap5, 0, sx(99), sy(21), "cboMFEntryMode");
  // The message row 21 below the first, the capture box 33 below that.
  const int y = sy(21);
  gWQM.lblMFEnteredString = rowLabel(plusY(y, 4), sx(110), sy(17), W("lblMFEnteredString"), "lblMFEnteredString");
  gWQM.txtMFEnteredString = field(nextX() + gnGap5, y, sx(218), sy(21), "txtMFEnteredString");
  // At scale 1 the box starts at 21 + 33 = 54 and ends at 140, within the sub-pane's 155. Its
  // width of 333 matches the right edge of the message field above: 110 + 5 + 218.
  gWQM.cntMidiCapture = jixContainerGadget(0, plusY(y, 33), sx(333), sy(86), 0, "cntMidiCapture");
  gWQM.fraMidiCapture = jixFrameGadget(0, 0, sx(333), sy(86), W("fraMidiCapture"), 0, "fraMidiCapture");
  // An x of 4 and a width of 106 end this caption at 110, like those above the box, so the
  // controls inside line up with the ones outside.
  gWQM.lblMidiCapturePort = rowLabel(sy(27), sx(106), sy(17), W("lblMidiCapturePort"), "lblMidiCapturePort", sx(4));
  gWQM.cboMidiCapturePort = combo(nextX() + gnGap5, sy(23), sx(170), sy(21), "cboMidiCapturePort");
  gWQM.lblMidiCaptureDone = rowLabel(sy(55), sx(106), sy(17), "", "lblMidiCaptureDone", sx(4));
  gWQM.cmdMidiCapture = button(nextX() + gnGap5, sy(51), sx(170), sy(23), W("CaptureNext"), "cmdMidiCapture");
  jixSetGadgetFont(gWQM.lblMidiCaptureDone, kFontItalic);
  jixCloseGadgetList();  // cntMidiCapture
  jixCloseGadgetList();
  hide(gWQM.cntMidiFreeFormat);
}

void createOSCOverMidi() {
  gWQM.cntOSCOverMidi = midiSubPane("cntOSCOverMidi");
  gWQM.lblOMEnteredString = rowLabel(sy(4), sx(110), sy(17), W("lblOMEnteredString"), "lblOMEnteredString");
  gWQM.txtOMEnteredString = field(nextX() + gnGap5, 0, sx(218), sy(21), "txtOMEnteredString");
  jixCloseGadgetList();
  hide(gWQM.cntOSCOverMidi);
}

// A labelled time or length row of the MIDI file sub-pane; a length is read-only and disabled.
int fileRow(int y, int& nLabel, const std::string& sCaption, const char* sLabelName, const char* sFieldName,
            const std::string& sTip, bool bLength) {
  // The caption goes back through nLabel and the field through the return value, so one call fills
  // two members of gWQM.
  nLabel = rowLabel(plusY(y, 4), sx(110), sy(15), sCaption, sLabelName);
  const int n = field(nextX() + gnGap5, y, sx(57), sy(21), sFieldName, sTip, "", bLength ? JIX_STRING_READONLY : 0);
  if (bLength) setEnabled(n, 0);
  return n;
}

void createMidiFile() {
  gWQM.cntMidiFile = midiSubPane("cntMidiFile");
  gWQM.lblMidiFile = rowLabel(sy(12), sx(58), sy(15), W("lblMidiFile"), "lblMidiFile");
  gWQM.txtMidiFile = field(nextX() + gnGap5, sy(8), sx(232), sy(21), "txtMidiFile", W("txtMidiFileTT"));
  // The path cannot be typed here; the browse button beside it stays enabled.
  setEnabled(gWQM.txtMidiFile, 0);
  gWQM.cmdBrowse = button(nextX(1), sy(9), sx(20), sy(20), "...", "cmdBrowse", W("cmdBrowseTT"));
  int y = sy(36);
  gWQM.txtFileDuration = fileRow(y, gWQM.lblFileDuration, W("lblFileDuration"), "lblFileDuration", "txtFileDuration",
                                 "", true);
  y = plusY(y, 21);
  gWQM.txtStartAt = fileRow(y, gWQM.lblStartAt, Lang("Common", "StartAt"), "lblStartAt", "txtStartAt",
                            W("txtStartAtTT"), false);
  y = plusY(y, 21);
  gWQM.txtEndAt = fileRow(y, gWQM.lblEndAt, Lang("Common", "EndAt"), "lblEndAt", "txtEndAt", W("txtEndAtTT"), false);
  y = plusY(y, 21);
  gWQM.txtCueDuration = fileRow(y, gWQM.lblCueDuration, W("lblCueDuration"), "lblCueDuration", "txtCueDuration",
                                "", true);
  jixCloseGadgetList();
  hide(gWQM.cntMidiFile);
}

// A device pane, in the one place they share at the right.
int devicePane(const char* sName) {
  // The pane runs from 305 to the right edge of the scroll area's inner width, so
  // gnEditorScaInnerWidth must be set by now. It ends at 35 + 176 = 211, where the message strips
  // begin. The container is left open for the caller to fill and close.
  return jixContainerGadget(sx(305), sy(35), gnEditorScaInnerWidth - sx(305), sy(176), 0, sName);
}

void createMidiPane() {
  // Must be assigned before the sub-panes are made, since midiSubPane reads its size from this
  // member.
  gWQM.cntMidi = devicePane("cntMidi");
  gWQM.lblMsgType = rowLabel(sy(4), sx(110), sy(17), W("lblMsgType"), "lblMsgType");
  gWQM.cboMSMsgType = combo(nextX() + gnGap5, 0, sx(180), sy(21), "cboMSMsgType");
  createMidiStructured();
  createMidiFreeFormat();
  createOSCOverMidi();
  createMidiFile();
  jixCloseGadgetList();  // cntMidi
  // The four sub-panes were hidden on their own, so showing cntMidi alone brings up just the
  // message type row.
  hide(gWQM.cntMidi);
}

void createRS232Pane() {
  gWQM.cntRS232 = devicePane("cntRS232");
  const int w = guiGadgetWidth(gWQM.cntRS232);
  gWQM.lblRSEntryMode = rowLabel(sy(4), sx(81), sy(17), W("lblEntryMode"), "lblRSEntryMode", sx(8));
  // The controls here use a fixed x of 95 instead of following their captions, so the check boxes,
  // which have no caption before them, start in the same column.
  gWQM.cboRSEntryMode = combo(sx(95), 0, sx(99), sy(21), "cboRSEntryMode");
  gWQM.chkRSAddCR = fittedCheck(sx(95), sy(26), sx(229), W("chkAddCR"), "chkRSAddCR", w);
  gWQM.chkRSAddLF = fittedCheck(sx(95), sy(44), sx(229), W("chkAddLF"), "chkRSAddLF", w);
  gWQM.lblRSEnteredString = rowLabel(sy(74), sx(81), sy(17), W("lblRSEnteredString"), "lblRSEnteredString", sx(8));
  gWQM.txtRSEnteredString = field(sx(95), sy(70), sx(218), sy(21), "txtRSEnteredString");
  jixCloseGadgetList();
  hide(gWQM.cntRS232);
}

void createNetworkPane() {
  gWQM.cntNetwork = devicePane("cntNetwork");
  const int w = guiGadgetWidth(gWQM.cntNetwork);
  // The labels end where the device label above them ends.
  const int nLabelWidth = guiGadgetX(gWQM.lblLogicalDev) - guiGadgetX(gWQM.cntNetwork) + guiGadgetWidth(gWQM.lblLogicalDev);
  gWQM.lblCtrlRemoteDev = rowLabel(sy(4), nLabelWidth, sy(17), W("lblCtrlRemoteDev"), "lblCtrlRemoteDev");
  gWQM.cboCtrlRemoteDev = combo(nextX() + gnGap5, 0, sx(120), sy(21), "cboCtrlRemoteDev");
  setEnabled(gWQM.cboCtrlRemoteDev, 0);
  // Read back from the gadget, so the rows below follow the width the caption really has, even if
  // it differs from the one asked for.
  const int L2 = guiGadgetWidth(gWQM.lblCtrlRemoteDev);

  gWQM.cntOSC = jixContainerGadget(0, sy(23), w, guiGadgetHeight(gWQM.cntNetwork) - sy(23), 0, "cntOSC");
  // Rows 23 apart, each from the one before's pixel top, captions 4 lower.
  int r = 0;
  gWQM.lblOSCCmdType = rowLabel(plusY(r, 4), L2, sy(17), W("lblOSCCmdType"), "lblOSCCmdType");
  gWQM.cboOSCCmdType = combo(nextX() + gnGap5, r, sx(99), sy(21), "cboOSCCmdType");
  r = plusY(r, 23);
  gWQM.lblOSCItemSelect = rowLabel(plusY(r, 4), L2, sy(17), "", "lblOSCItemSelect");
  gWQM.cboOSCItemSelect = combo(nextX() + gnGap5, r, sx(99), sy(21), "cboOSCItemSelect");
  gWQM.txtOSCItemString = field(nextX() + gnGap5, r, sx(70), sy(21), "txtOSCItemString");
  r = plusY(r, 23);
  gWQM.lblOSCParam1 = rowLabel(plusY(r, 4), L2, sy(30), "", "lblOSCParam1");
  hide(gWQM.lblOSCParam1);
  gWQM.cboOSCParam1 = combo(nextX() + gnGap5, r, sx(99), sy(21), "cboOSCParam1");
  hide(gWQM.cboOSCParam1);
  // Shares the third row with the parameter pair, which is hidden too, and takes its x from the
  // item combo so that it starts in the control column.
  gWQM.chkOSCReloadNames = jixCheckBoxGadget2(guiGadgetX(gWQM.cboOSCItemSelect), r, 0, sy(17),
                                              W("chkOSCReloadNames"), 0, "chkOSCReloadNames");
  hide(gWQM.chkOSCReloadNames);
  // The entered-string row takes the item-select row's place.
  gWQM.lblOSCEnteredString =
      rowLabel(plusY(guiGadgetY(gWQM.cboOSCItemSelect), 4), guiGadgetWidth(gWQM.lblOSCItemSelect), sy(17),
               W("lblOSCEnteredString"), "lblOSCEnteredString", guiGadgetX(gWQM.lblOSCItemSelect));
  hide(gWQM.lblOSCEnteredString);
  // By now r holds the third row, so the second row's top is read back from the item combo. The
  // caption before it copied the item caption's x and width, which starts this field where that
  // combo starts.
  gWQM.txtOSCEnteredString =
      field(nextX() + gnGap5, guiGadgetY(gWQM.cboOSCItemSelect), sx(218), sy(21), "txtOSCEnteredString");
  hide(gWQM.txtOSCEnteredString);
  jixCloseGadgetList();  // cntOSC
  hide(gWQM.cntOSC);

  const int y = guiGadgetY(gWQM.cntOSC);
  // Lies exactly over cntOSC, with its top read from that container, so a change to the OSC top
  // moves both.
  gWQM.cntOther = jixContainerGadget(0, y, w, guiGadgetHeight(gWQM.cntNetwork) - y, 0, "cntOther");
  gWQM.lblNWEntryMode = rowLabel(sy(4), L2, sy(17), W("lblEntryMode"), "lblNWEntryMode");
  gWQM.cboNWEntryMode = combo(nextX() + gnGap5, 0, sx(99), sy(21), "cboNWEntryMode");
  // The caption width is worked out at run time here, so the check boxes take their x from the
  // combo, not from a fixed number as in the RS232 pane.
  const int x = guiGadgetX(gWQM.cboNWEntryMode);
  gWQM.chkNWAddCR = fittedCheck(x, sy(26), sx(229), W("chkAddCR"), "chkNWAddCR", w);
  gWQM.chkNWAddLF = fittedCheck(x, sy(44), sx(229), W("chkAddLF"), "chkNWAddLF", w);
  gWQM.lblNWEnteredString = rowLabel(sy(74), L2, sy(30), W("lblNWEnteredString"), "lblNWEnteredString");
  gWQM.txtNWEnteredString = field(nextX() + gnGap5, sy(70), sx(218), sy(21), "txtNWEnteredString");
  jixCloseGadgetList();  // cntOther
  jixCloseGadgetList();  // cntNetwork
  hide(gWQM.cntNetwork);
}

// A message strip: its caption and read-only field; the strip is widened to
// hold its whole field.
int messageStrip(int& nLabel, int& nField, const char* sStrip, const char* sLabel, const char* sField) {
  const int n = jixContainerGadget(sx(140), sy(211), sx(420), sy(25), 0, sStrip);
  // sLabel serves twice, as the language key and as the gadget's name, so the two must stay the
  // same.
  nLabel = rowLabel(sy(3), sx(92), sy(22), W(sLabel), sLabel);
  nField = field(nextX() + gnGap5, 0, sx(381), sy(20), sField, "", "", JIX_STRING_READONLY);
  jixCloseGadgetList();
  // The field's right edge is counted from the strip's own left, so it is also the width needed.
  // At scale 1 that is 92 + 5 + 381 = 478, more than the 420 the strip was made with.
  guiResizeGadget(n, GUI_KEEP, GUI_KEEP, std::max(guiGadgetWidth(n), rightOf(nField)), GUI_KEEP);
  return n;
}

void createMessageStrips() {
  gWQM.cntMidiMsg = messageStrip(gWQM.lblMidiMsg, gWQM.txtMidiMsg, "cntMidiMsg", "lblMidiMsg", "txtMidiMsg");
  gWQM.cntOSCMsg = messageStrip(gWQM.lblOSCMsg, gWQM.txtOSCMsg, "cntOSCMsg", "lblOSCMsg", "txtOSCMsg");
  gWQM.cntHTTP2 = jixContainerGadget(sx(10), sy(200), sx(600), sy(45), 0, "cntHTTP2");
  // Both captions take the width the wider needs; the fields keep their right edge.
  const std::string sEntered = W("lblHTEnteredString"), sFull = W("lblHTTPMsg");
  const int nLabelWidth =
      std::max(sx(90), std::max(GetTextWidth(sEntered, 1), GetTextWidth(sFull, 1)) + kLabelMargin);
  // With captions at the minimum of 90 the fields start at 95 and are 500 wide. If a translation
  // needs 120, they start at 125 and shrink to 470, still ending at 595, inside the strip's 600.
  const int nFieldX = nLabelWidth + gnGap5, nFieldWidth = sx(90 + 5 + 500) - nFieldX;
  gWQM.lblHTEnteredString = label(0, sy(3), nLabelWidth, sy(17), sEntered, GUI_TEXT_RIGHT, "lblHTEnteredString");
  gWQM.txtHTEnteredString = field(nFieldX, 0, nFieldWidth, sy(20), "txtHTEnteredString");
  gWQM.lblHTTPMsg = label(0, sy(27), nLabelWidth, sy(17), sFull, GUI_TEXT_RIGHT, "lblHTTPMsg");
  gWQM.txtHTTPMsg = field(nFieldX, sy(24), nFieldWidth, sy(20), "txtHTTPMsg", "", "", JIX_STRING_READONLY);
  jixCloseGadgetList();
  hide(gWQM.cntHTTP2);
}

void createTestArea() {
  gWQM.cntTest = greyContainer(sx(14), sy(269), sx(604), sy(102), "cntTest");
  const int w = guiGadgetWidth(gWQM.cntTest);
  // The two inner boxes stack without a gap: this one runs from 13 to 75, and the MIDI file row
  // takes 75 to 99 of the 102 available.
  gWQM.cntTestBtns = greyContainer(0, sy(13), w, sy(62), "cntTestBtns");
  gWQM.cmdTestCtrlSend[0] = button(sx(43), 0, sx(250), sy(23), W("cmdTestCtrlSend[0]"), "cmdTestCtrlSend[0]");
  gWQM.cmdTestCtrlSend[1] = button(sx(310), 0, sx(250), sy(23), W("cmdTestCtrlSend[1]"), "cmdTestCtrlSend[1]");
  gWQM.lblEditMidiInfo = label(sx(24), sy(28), sx(553), sy(34), "", GUI_TEXT_CENTER, "lblEditMidiInfo");
  jixSetGadgetFont(gWQM.lblEditMidiInfo, kFontBold);
  whiteOnGrey(gWQM.lblEditMidiInfo);
  jixCloseGadgetList();  // cntTestBtns
  gWQM.cntTestMidiFile = greyContainer(0, sy(75), w, sy(24), "cntTestMidiFile");
  gWQM.lblTestMidiFile = label(sx(4), sy(4), sx(70), sy(15), W("lblTestMidiFile"), GUI_TEXT_RIGHT, "lblTestMidiFile");
  jixSetGadgetFont(gWQM.lblTestMidiFile, kFontBold);
  // A caption wider than its base width in the bold font widens the label
  // to the left; the buttons keep their place after its right edge.
  widenToText(gWQM.lblTestMidiFile, GUI_TEXT_RIGHT);
  whiteOnGrey(gWQM.lblTestMidiFile);
  // Sets the running x from the label's real right edge after the widening, so the button row does
  // not depend on what the calls above left in it.
  gnNextX = rightOf(gWQM.lblTestMidiFile);
  gWQM.btnEditRewind = jixStandardButton(nextX(8), 0, sx(24), sy(24), kBtnRewind, "btnEditRewind");
  gWQM.btnEditPlay = jixStandardButton(gnNextX, 0, sx(24), sy(24), kBtnPlay, "btnEditPlay");
  // Pause lies on top of Play and starts hidden. It must keep Play's width, because Stop is placed
  // from the right edge of Pause, the gadget made last.
  gWQM.btnEditPause = jixStandardButton(guiGadgetX(gWQM.btnEditPlay), 0, sx(24), sy(24), kBtnPause, "btnEditPause");
  hide(gWQM.btnEditPause);
  gWQM.btnEditStop = jixStandardButton(gnNextX, 0, sx(24), sy(24), kBtnStop, "btnEditStop");
  gWQM.lblInfo = label(gnNextX, sy(4), sx(80), sy(18), "", GUI_TEXT_CENTER, "lblInfo");
  whiteOnGrey(gWQM.lblInfo);
  const int x = gnNextX;
  // The slider takes what the row has left, less a margin of 4. At scale 1 the info label ends at
  // 234, which gives 604 - 234 - 4 = 366.
  gWQM.sldProgress = slider("QM_Progress", gWQM.cntTestMidiFile, x, sy(2), w - x - sx(4), sy(21), 0, 1000);
  // Disabled, so it shows progress but cannot be dragged.
  Sld_SetEnabled(gWQM.sldProgress, 0);
  jixCloseGadgetList();  // cntTestMidiFile
  jixCloseGadgetList();  // cntTest
  hide(gWQM.cntTestMidiFile);
}

void fillCtrlSend(tySubPanelFrame& f) {
  takeFrame(gWQM, f, gWQM.scaCtrlSend, gWQM.cntSubDetailM);
  // Has to run before createNetworkPane, which measures lblLogicalDev; the gadget number would
  // still be zero otherwise.
  createSideBarAndGrid();
  createMidiPane();
  createRS232Pane();
  createNetworkPane();
  gWQM.cntHTTP1 = devicePane("cntHTTP1");
  // This pane gets no gadgets here, but its list must still be closed, or the message strips and
  // test area would be created inside it and hidden along with it.
  jixCloseGadgetList();
  hide(gWQM.cntHTTP1);
  createMessageStrips();
  createTestArea();
}

}  // namespace

void createfmEditQM() {
  // Clears the numbers left from an earlier build. It must come before the frame call, since
  // clearing afterwards would wipe what fillCtrlSend has just stored.
  gWQM = tyWQMGadgets{};
  createSubPanelFrame(1010, "scaCtrlSend", "cntSubDetailM", fillCtrlSend);
  bQMCreated = 1;
}
