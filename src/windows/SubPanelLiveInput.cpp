// The live-input panel: sixteen live-input rows (input, on or off, level),
// the input group to add inputs from, the fades, sixteen output rows (device,
// level, pan) and a preview transport.
#include <string>

#include "mainwin/SliderControl.h"
#include "windows/SubPanelParts.h"
#include "windows/SubPanels.h"

using namespace subpanel;
using editorbuild::bottomOf;
using editorbuild::rgb;
using editorbuild::rightOf;

// Builds the live-input panel from top to bottom: the input block, the output block under it, then
// the test transport, each placed by the bottom edge of the one before. createfmEditQI clears the
// gWQI record and hands fillLiveInput to the shared frame builder, and the steps below store every
// gadget number they get in gWQI. Placing leans on gnNextX, the right edge of the control made
// last, so the order of the calls is part of the layout. A container or scroll area stays open for
// new gadgets until its jixCloseGadgetList, and each one opened here has its own close.
tyWQIGadgets gWQI;
int bQICreated = 0;

namespace {

constexpr int kGrey = rgb(128, 128, 128), kWhite = rgb(255, 255, 255);
constexpr int kFontBold = 2, kFontBoldUnderlined = 3;
constexpr int kSliderPan = 2, kSliderLevel = 6;

std::string I(const char* sKey) { return Lang("WQI", sKey); }
std::string C(const char* sKey) { return Lang("Common", sKey); }
// A list of sixteen rows, without a border, scrolled by 30.
int rowList(int y, int h, const char* sName) {
  const int w = sx(621);
  return jixScrollAreaGadget(sx(5), y, w, h, w - guiScrollBarWidth() - 2 * guiEdgeWidth(), sy(16 * 22.0), sy(30),
                             GUI_SCROLLAREA_BORDERLESS, sName);
}
// The caption counts from 1 but the gadget's name from 0: row 0 shows "1". The 4 added to the
// row's top brings the text level with the taller controls beside it.
int rowNumber(int r, int i, const char* sName) {
  return rightLabel(0, plusY(r, 4), sx(17), sy(15), std::to_string(i + 1), indexed(sName, i));
}

void createInputRow(int i) {
  // Scaled from the whole product rather than by adding up a rounded pitch, so rounding never
  // builds up: at a scale of 1.25 rows 1, 2 and 3 start at 28, 55 and 82.
  const int r = sy(22.0 * i);
  gWQI.lblInputDevNo[i] = rowNumber(r, i, "lblInputDevNo");
  gWQI.cboInputLogicalDev[i] =
      combo(nextX(8), r, sx(127), sy(21), indexed("cboInputLogicalDev", i), I("cboInputLogicalDevTT"));
  gWQI.cntOnOff[i] = jixContainerGadget(nextX(11), r, sx(60), sy(17), 0, indexed("cntOnOff", i));
  gWQI.optOn[i] = jixOptionGadget2(0, 0, sx(17), sy(17), "", indexed("optOn", i));
  gWQI.optOff[i] = jixOptionGadget2(nextX(13), 0, sx(17), sy(17), "", indexed("optOff", i));
  jixCloseGadgetList();  // cntOnOff
  // Inside cntOnOff gnNextX counts from that container's left edge, so nextX would put the slider
  // far too far left. Its x comes from the container's own position and width instead: at scale 1,
  // 163 + 60 + 8 = 231.
  const int nOnOff = gWQI.cntOnOff[i];
  gWQI.sldInputLevel[i] = slider("QI_Input_Level_" + std::to_string(i + 1), gWQI.scaInputDevs,
                                 plusX(guiGadgetX(nOnOff) + guiGadgetWidth(nOnOff), 8), r, sx(129), sy(21), kSliderLevel,
                                 10000);
  gWQI.txtInputDBLevel[i] = field(nextX(1), r, sx(52), sy(21), indexed("txtInputDBLevel", i));
  setNumberField(gWQI.txtInputDBLevel[i]);
}

void createInputBlock() {
  gWQI.cntInputDevs = jixContainerGadget(0, 0, sx(640), sy(236), GUI_CONTAINER_FLAT, "cntInputDevs");
  gWQI.lblInputDevice = label(sx(10), sy(6), sx(146), sy(15), I("lblInputDevice"), 0, "lblInputDevice");
  const int y = plusY(sy(6), 1);
  // The headings stand outside the scroll area, which starts at x 5, and must follow the rows'
  // columns by hand. At scale 1 "on" is at 10 + 146 + 12 = 168, over the option at 5 + 163, and
  // "off" is at 198, over the one 30 further right.
  gWQI.lblOn = label(nextX(12), y, sx(30), sy(15), I("lblOn"), 0, "lblOn");
  gWQI.lblOff = label(gnNextX, y, sx(30), sy(15), I("lblOff"), 0, "lblOff");
  gWQI.lblInputLevel = label(nextX(12), y, sx(129), sy(15), C("Level"), GUI_TEXT_CENTER, "lblInputLevel");
  gWQI.lblInputDb = label(nextX(1), y, sx(52), sy(15), C("dB"), GUI_TEXT_CENTER, "lblInputDb");
  // 176 shows eight rows of 22 at a time; the other rows are reached by scrolling.
  gWQI.scaInputDevs = rowList(plusY(sy(6), 16), sy(176), "scaInputDevs");
  for (int i = 0; i < JIX_WQI_ROWS; i++) createInputRow(i);
  jixCloseGadgetList();  // scaInputDevs
  const int nComboY = plusY(bottomOf(gWQI.scaInputDevs), 8);
  gWQI.lblInGrp = rightLabel(sx(4), plusY(nComboY, 3), sx(220), sy(15), I("lblInGrp"), "lblInGrp");
  gWQI.cboInGrp = combo(nextX(4), nComboY, sx(100), sy(21), "cboInGrp");
  jixCloseGadgetList();  // cntInputDevs
}

// Unlike the input row, this one has no inner container, so nextX can carry the x through from the
// number to the pan field. A control added or widened here moves all those after it.
void createOutputRow(int i) {
  const int r = sy(22.0 * i);
  gWQI.lblDevNo[i] = rowNumber(r, i, "lblDevNo");
  gWQI.cboLogicalDev[i] = combo(nextX(8), r, sx(127), sy(21), indexed("cboLogicalDev", i), I("cboLogicalDevTT"));
  gWQI.sldLevel[i] =
      slider("QI_Level_" + std::to_string(i + 1), gWQI.scaAudioDevs, nextX(4), r, sx(129), sy(21), kSliderLevel, 10000);
  gWQI.txtDBLevel[i] = field(nextX(1), r, sx(52), sy(21), indexed("txtDBLevel", i));
  setNumberField(gWQI.txtDBLevel[i]);
  gWQI.sldPan[i] = slider("QI_Pan_" + std::to_string(i + 1), gWQI.scaAudioDevs, nextX(7), r, sx(105), sy(21), kSliderPan, 1000);
  gWQI.btnCenter[i] =
      button(nextX(2), r, sx(46), sy(21), Lang("Btns", "Center"), indexed("btnCenter", i), Lang("Btns", "CenterTT"));
  gWQI.txtPan[i] = field(nextX(1), r, sx(52), sy(21), indexed("txtPan", i), "", "", GUI_STRING_NUMERIC);
}

// A fade time's caption, field and its "»" button.
void fadeTime(int x, int& nLabel, int& nField, int& nButton, const char* sKey, const char* sField, const char* sButton) {
  // sKey serves as both the caption's language key and the gadget's name, and the tool tip's key
  // is the field's name with "TT" added, as in "txtFadeInTimeTT". The button takes gnNextX without
  // a gap, so it touches its field.
  nLabel = rightLabel(x, plusY(sy(4), 3), sx(120), sy(15), I(sKey), sKey);
  nField = field(nextX(7), sy(4), sx(56), sy(21), sField, I((std::string(sField) + "TT").c_str()));
  nButton = button(gnNextX, sy(4), sx(14), sy(21), "\u00BB", sButton);
}

void createOutputBlock() {
  // Needs cntInputDevs to exist already, as its bottom edge is this block's top.
  gWQI.cntAudioControls =
      jixContainerGadget(0, bottomOf(gWQI.cntInputDevs), sx(640), sy(140), GUI_CONTAINER_FLAT, "cntAudioControls");
  fadeTime(sx(80), gWQI.lblFadeInTime, gWQI.txtFadeInTime, gWQI.btnFadeInTime, "lblFadeInTime", "txtFadeInTime",
           "btnFadeInTime");
  fadeTime(nextX(2), gWQI.lblFadeOutTime, gWQI.txtFadeOutTime, gWQI.btnFadeOutTime, "lblFadeOutTime",
           "txtFadeOutTime", "btnFadeOutTime");
  const int y = plusY(sy(4), 25);
  gWQI.lblSoundDevice = label(sx(10), y, sx(142), sy(15), I("lblSoundDevice"), 0, "lblSoundDevice");
  jixSetGadgetFont(gWQI.lblSoundDevice, kFontBold);
  gWQI.lblLevel = label(nextX(4), y + sy(1), sx(129), sy(15), C("Level"), GUI_TEXT_CENTER, "lblLevel");
  gWQI.lblDb = label(nextX(1), y + sy(1), sx(52), sy(15), C("dB"), GUI_TEXT_CENTER, "lblDb");
  gWQI.lblPan = label(nextX(7), y + sy(1), sx(105), sy(15), C("Pan"), GUI_TEXT_CENTER, "lblPan");
  // 87 holds exactly four rows at scale 1: three pitches of 22 and one control of 21.
  gWQI.scaAudioDevs = rowList(plusY(y, 16), sy(87), "scaAudioDevs");
  for (int i = 0; i < JIX_WQI_ROWS; i++) createOutputRow(i);
  jixCloseGadgetList();  // scaAudioDevs
  jixCloseGadgetList();  // cntAudioControls
}

// A caption of the grey transport strip: white on grey whatever the editor's colours.
int stripLabel(int x, int w, int h, const std::string& sText, int nFlags, const char* sName) {
  const int n = label(x, sy(5), w, h, sText, nFlags, sName);
  editorbuild::ownColours(n, kWhite, kGrey);
  return n;
}

void createTransport() {
  gWQI.cntTest = jixContainerGadget(sx(10), plusY(bottomOf(gWQI.cntAudioControls), 4), sx(616), sy(40),
                                    GUI_CONTAINER_FLAT, "cntTest");
  editorbuild::ownColours(gWQI.cntTest, -1, kGrey);
  gWQI.lblTestCue = stripLabel(sx(4), sx(26), sy(15), C("Test"), GUI_TEXT_RIGHT, "lblTestCue");
  // The font has to be set before widenToText, which measures the caption in the label's current
  // font. The right edge stays at 30 at scale 1 and the left can go no further than 0.
  jixSetGadgetFont(gWQI.lblTestCue, kFontBoldUnderlined);
  // A caption wider than its base width in the bold underlined font widens
  // the label to the left, so that it is not cut off before the buttons.
  widenToText(gWQI.lblTestCue, GUI_TEXT_RIGHT);
  gWQI.btnEditPlay = jixStandardButton(sx(61), sy(1), sx(24), sy(24), kBtnPlay, "btnEditPlay");
  // Shares Play's place and starts hidden, so just one of the two shows. As both end at the same
  // x, the Fade Out button follows correctly from gnNextX whichever was made last.
  gWQI.btnEditPause = jixStandardButton(sx(61), sy(1), sx(24), sy(24), kBtnPause, "btnEditPause");
  setVisible(gWQI.btnEditPause, 0);
  gWQI.btnEditFadeOut = jixStandardButton(gnNextX, sy(1), sx(24), sy(24), kBtnFadeOut, "btnEditFadeOut");
  gWQI.btnEditStop = jixStandardButton(gnNextX, sy(1), sx(24), sy(24), kBtnStop, "btnEditStop");
  gWQI.lblInfo = stripLabel(sx(157), sx(200), sy(18), "", 0, "lblInfo");
  jixCloseGadgetList();  // cntTest
}

// takeFrame comes first so that gWQI holds the frame's gadgets as well; the three blocks must keep
// this order because each reads the bottom edge of the one above.
void fillLiveInput(tySubPanelFrame& f) {
  takeFrame(gWQI, f, gWQI.scaLiveInput, gWQI.cntSubDetailI);
  createInputBlock();
  createOutputBlock();
  createTransport();
}

}  // namespace

void createfmEditQI() {
  // Cleared before the frame is built, since fillLiveInput writes the new gadget numbers into this
  // record and a later reset would lose them.
  gWQI = tyWQIGadgets{};
  createSubPanelFrame(1006, "scaLiveInput", "cntSubDetailI", fillLiveInput);
  bQICreated = 1;
}
