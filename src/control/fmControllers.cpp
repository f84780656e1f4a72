// The faders window's controls and their drawing: the equalisation panel
// with its seven knobs, the title row, one strip per live input, output and
// the master, the fader-assignment labels and the button row; the lights,
// buttons, labels and captions drawn for the strips' state. Main thread only.
#include <algorithm>
#include <cmath>

#include "common/StringUtils.h"
#include "control/CtrlSurface.h"
#include "mainwin/Knob.h"
#include "mainwin/SliderControl.h"
#include "prodfile/CueFileLifecycle.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "ui/CaptionFit.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "windows/AudFilePanelBuilder.h"

// Builds the faders window once from the counts in grWCN, then repaints single canvases as the
// strips' state changes. createfmControllers makes the panel, titles, strips and buttons in turn
// and leaves their gadget numbers in gWCN and in each strip's record, where 0 stands for a control
// that was not made. The WCN_ functions read those numbers back and paint from the records, but do
// nothing until gbFadersWindowOpen is set; only the titles are drawn during the build. The counts
// must therefore be settled before the build, and the flag set before the first repaint.
tyWCNGadgets gWCN;
// Read at each repaint of the equalisation captions, but given to the containers and labels when
// they are built, so a later change would reach only part of the panel.
int gnFadersWindowBackColor = 85;

namespace {

constexpr int WMN_WINDOW = 36;
constexpr int kGeneralFont = 1;
// Sizes before DPI scaling. The pitch is the strip width plus a gap of one, so strip n begins at 4
// + 65 * (n - 1): strip 3 at 134.
constexpr int kStripWidth = 64, kPitch = 65, kLeft = 4;
// The width is seven knob columns of the strips' pitch, 7 * 65 = 455.
constexpr int kPanelWidth = 455, kPanelHeight = 120;
constexpr int kBlack = 0x000000, kWhite = 0xFFFFFF, kLightOff = 0x303030;

// Positions are added up before they are scaled, so that rounding does not build up along a row:
// at a factor of 1.25, sx(130) is 163, while twice sx(65) would be 162.
int sx(double v) { return static_cast<int>(std::lround(v * _ScaleDPI_X_)); }
int sy(double v) { return static_cast<int>(std::lround(v * _ScaleDPI_Y_)); }

int defaultBack() { return guiSystemColor(GUI_SYSCOLOR_BTNFACE); }

// Strips count from 1 and n is used as the index unchecked; callers keep it within 1 to
// grWCN.nCtrlCount.
tyFaderCtrl& strip(int n) { return gaFaderCtrl[static_cast<size_t>(n)]; }

// Canvas number 0 is refused, which lets the callers pass a strip's canvas without asking first
// whether its kind has one.
bool drawable(int nCanvas) { return gbFadersWindowOpen && nCanvas > 0 && guiIsGadget(nCanvas); }

// Drawing on one of the window's canvases, in the general font: they are
// redrawn long after the window was built, when another window's builder
// may have left another default font for new controls.
bool startDrawing(int nCanvas) {
  // A true result leaves drawing open and the caller owes one guiStopDrawing; after false the
  // caller must return without it.
  if (!guiStartDrawingCanvas(nCanvas)) return false;
  if (guiIsFont(kGeneralFont)) guiDrawingFont(kGeneralFont);
  return true;
}

// Fills the canvas and centres the text on it.
void fillWithText(int nCanvas, int nBack, const std::string& sText, int nFront) {
  // An empty text just fills the canvas, which is how a mark is wiped. A text wider than the
  // canvas gets a negative start and is cut at both ends: width 40 and text 50 start at -5.
  if (!drawable(nCanvas) || !startDrawing(nCanvas)) return;
  const int w = guiOutputWidth(), h = guiOutputHeight();
  guiBox(0, 0, w, h, nBack);
  // Keeps the text from painting a background of its own over the fill; the default mode is put
  // back before drawing ends.
  guiDrawingMode(GUI_DRAW_TRANSPARENT);
  guiDrawText((w - guiTextWidth(sText)) / 2, (h - guiTextHeight(sText)) / 2, sText, nFront);
  guiDrawingMode(GUI_DRAW_DEFAULT);
  guiStopDrawing();
}

// A title canvas: lines along its top and right edges (and the left one for
// the first), the caption centred, or the short caption when the long one
// does not fit.
void drawTitle(int nCanvas, bool bFirst, const std::string& sLong, const std::string& sShort) {
  // Does not go through drawable(), since titles are drawn during the build, when the open flag
  // need not be set yet.
  if (!guiIsGadget(nCanvas) || !startDrawing(nCanvas)) return;
  const int w = guiOutputWidth(), h = guiOutputHeight();
  guiBox(0, 0, w, h, defaultBack());
  guiLine(0, 0, w - 1, 0, JIX_WCN_LABEL_BACK);
  guiLine(w - 1, 0, w - 1, h - 1, JIX_WCN_LABEL_BACK);
  if (bFirst) guiLine(0, 0, 0, h - 1, JIX_WCN_LABEL_BACK);
  std::string s = sLong;
  // One pixel is kept for the line at the right edge. With no short caption, as for the master,
  // the long one stays even when it does not fit.
  if (guiTextWidth(s) > w - 1 && !sShort.empty()) s = sShort;
  const int nText = guiTextWidth(s);
  guiDrawingMode(GUI_DRAW_TRANSPARENT);
  // Centred in the width left of the edge line: width 64 and text 40 start at 11. A text that is
  // still too wide starts at 1, so that its beginning can be read.
  guiDrawText(nText < w - 1 ? (w - nText - 1) / 2 : 1, 1, s, JIX_WCN_LABEL_BACK);
  guiDrawingMode(GUI_DRAW_DEFAULT);
  guiStopDrawing();
}

// One equalisation caption: the text, then a box with "ON".
void drawEQCaption(int nCanvas, const std::string& sText, bool bOn) {
  if (!drawable(nCanvas) || !startDrawing(nCanvas)) return;
  const int w = guiOutputWidth(), h = guiOutputHeight();
  const std::string sOn = upperCaseText(Lang("Common", "On"));
  guiBox(0, 0, w, h, gnFadersWindowBackColor);
  guiDrawingMode(GUI_DRAW_TRANSPARENT);
  // guiDrawText gives the x where the text ended, from which the box is placed.
  const int nTextEnd = guiDrawText(sx(2), (h - guiTextHeight(sText)) / 2, sText, kWhite);
  guiDrawingMode(GUI_DRAW_DEFAULT);
  const int nBox = guiTextWidth(sOn) + sx(8);
  // The box follows the text, but is pulled back to end inside the canvas when the caption is
  // long, and then covers the caption's end. At scale 1 with width 64, a box of 24 and text ending
  // at 50, the box stands at 39 instead of 56.
  const int x = std::min(nTextEnd + sx(6), w - nBox - 1);
  // The word "ON" is drawn in both states; the box's colour alone tells them apart.
  guiBox(x, 1, nBox, h - 2, bOn ? JIX_WCN_ORANGE : JIX_WCN_LIGHT_GREY);
  guiDrawingMode(GUI_DRAW_TRANSPARENT);
  guiDrawText(x + sx(4), (h - guiTextHeight(sOn)) / 2, sOn, kBlack);
  guiDrawingMode(GUI_DRAW_DEFAULT);
  guiStopDrawing();
}

void drawLiveLight(int nCanvas, bool bOn) {
  if (!drawable(nCanvas) || !startDrawing(nCanvas)) return;
  const int w = guiOutputWidth(), h = guiOutputHeight();
  guiBox(0, 0, w, h, JIX_WCN_STRIP_BACK);
  // The radius is one less than half the shorter side, 7 on a canvas of 16, so that the circle is
  // not clipped.
  guiCircle(w / 2, h / 2, std::min(w, h) / 2 - 1, bOn ? JIX_WCN_LIVE_ON : kLightOff);
  guiDrawingMode(GUI_DRAW_TRANSPARENT);
  guiDrawText((w - guiTextWidth("L")) / 2, (h - guiTextHeight("L")) / 2, "L", kBlack);
  guiDrawingMode(GUI_DRAW_DEFAULT);
  guiStopDrawing();
}

// Whatever is made between opening the container and the last jixCloseGadgetList belongs to the
// panel and is placed relative to it. The seven columns of one pitch each are low cut, then gain,
// frequency and Q of the first band, then the same for the second; captions, labels and knobs all
// keep to them.
void buildEQPanel() {
  gWCN.cntEQPanel =
      jixContainerGadget(sx(kLeft), sy(4), sx(kPanelWidth), sy(kPanelHeight), GUI_CONTAINER_SINGLE, "cntEQPanel");
  guiSetGadgetColor(gWCN.cntEQPanel, GUI_COLOR_BACK, gnFadersWindowBackColor);  // a container opens its list
  // Three columns with the two gaps between them, 194, so that a band's caption ends level with
  // its last knob.
  const int nBandWidth = 3 * kStripWidth + 2;
  gWCN.cvsLoCut = jixCanvasGadget(0, 0, sx(kStripWidth), sy(15), 0, "cvsLoCut");
  gWCN.cvsEQBand[0] = jixCanvasGadget(sx(kPitch), 0, sx(nBandWidth), sy(15), 0, "cvsEQBand[0]");
  gWCN.cvsEQBand[1] = jixCanvasGadget(sx(4 * kPitch), 0, sx(nBandWidth), sy(15), 0, "cvsEQBand[1]", gWCN.cvsEQBand[0]);
  // Takes x before scaling. The texts share one row and the panel's colours.
  const auto label = [](int x, const std::string& sKey, const std::string& sName) {
    const int g = jixTextGadget(sx(x), sy(16), sx(kStripWidth), sy(15), Lang("WCN", sKey), GUI_TEXT_CENTER, sName);
    guiSetGadgetColor(g, GUI_COLOR_FRONT, kWhite);
    guiSetGadgetColor(g, GUI_COLOR_BACK, gnFadersWindowBackColor);
    return g;
  };
  gWCN.lblLoCutFreq = label(0, "lblEQFreq", "lblLoCutFreq");
  for (int b = 0; b < 2; b++) {
    // The band's first column: 65 for b = 0 and 260 for b = 1, the places where the knob loop
    // below puts knobs 1 and 4.
    const int x = (1 + 3 * b) * kPitch;
    const std::string sIndex = "[" + std::to_string(b) + "]";
    gWCN.lblEQGain[b] = label(x, "lblEQGain", "lblEQGain" + sIndex);
    gWCN.lblEQFreq[b] = label(x + kPitch, "lblEQFreq", "lblEQFreq" + sIndex);
    gWCN.lblEQQ[b] = label(x + 2 * kPitch, "lblEQQ", "lblEQQ" + sIndex);
  }
  // Knob, kind and band of each knob container.
  static constexpr int kKnobType[7] = {JIX_KNOB_LOW_CUT, JIX_KNOB_GAIN, JIX_KNOB_FREQ, JIX_KNOB_Q,
                                       JIX_KNOB_GAIN,    JIX_KNOB_FREQ, JIX_KNOB_Q};
  // Bands count from 1 here, while the gadget arrays count them from 0; -1 goes with the low cut,
  // which belongs to no band.
  static constexpr int kKnobBand[7] = {-1, 1, 1, 1, 2, 2, 2};
  for (int i = 0; i < 7; i++) {
    gWCN.cntKnob[i] =
        jixContainerGadget(sx(i * kPitch), sy(32), sx(kStripWidth), sy(71), 0, "cntKnob[" + std::to_string(i) + "]");
    guiSetGadgetColor(gWCN.cntKnob[i], GUI_COLOR_BACK, gnFadersWindowBackColor);
    // Knob numbers count from 1, one above the container's index. The call is made while the
    // knob's own container is still the open gadget list.
    KNOBSetting(i + 1, sx(7), sy(17), sx(50), kKnobType[i], kKnobBand[i]);
    // Closes this knob's container, not the panel; without it the next knob's container would be
    // nested in this one.
    jixCloseGadgetList();
  }
  gWCN.lblSelection = jixTextGadget(0, sy(104), sx(kPanelWidth), sy(15), "", GUI_TEXT_CENTER, "lblSelection");
  guiSetGadgetColor(gWCN.lblSelection, GUI_COLOR_FRONT, kWhite);
  guiSetGadgetColor(gWCN.lblSelection, GUI_COLOR_BACK, gnFadersWindowBackColor);
  jixCloseGadgetList();
}

// Each title spans the strips of its kind, so the order here must be that of the strips: inputs,
// outputs, master. With two inputs and one output the titles start at 4, 134 and 199. A kind
// without strips gets no title, and whichever title comes first draws the left edge line; the
// others use their neighbour's right one.
void buildTitles(int y) {
  const int nIn = grWCN.nInputCount * kPitch, nOut = grWCN.nOutputCount * kPitch;
  int x = kLeft;
  bool bFirst = true;
  if (nIn > 0) {
    gWCN.cvsInputTitle = jixCanvasGadget(sx(x), sy(y), sx(nIn), sy(17), 0, "cvsInputTitle");
    drawTitle(gWCN.cvsInputTitle, bFirst, Lang("WCN", "InputGainL"), Lang("WCN", "InputGainS"));
    bFirst = false;
    x += nIn;
  }
  if (nOut > 0) {
    gWCN.cvsOutputTitle = jixCanvasGadget(sx(x), sy(y), sx(nOut), sy(17), 0, "cvsOutputTitle");
    drawTitle(gWCN.cvsOutputTitle, bFirst, Lang("WCN", "OutputGainL"), Lang("WCN", "OutputGainS"));
    bFirst = false;
    x += nOut;
  }
  gWCN.cvsMasterTitle = jixCanvasGadget(sx(x), sy(y), sx(kStripWidth), sy(17), 0, "cvsMasterTitle");
  drawTitle(gWCN.cvsMasterTitle, bFirst, Lang("Common", "Master"), "");
}

// Strips must be built in ascending order from 1, because the later ones refer to canvases already
// made for strip 1. The rows go down by yRow: with the equalisation panel the label starts at 255
// and ends at 275, the strip's full height.
void buildStrip(int n, int y, int nHeight) {
  tyFaderCtrl& f = strip(n);
  const tyFaderCtrl& first = strip(1);
  const std::string sIndex = "[" + std::to_string(n) + "]";
  f.nCntCtrl = jixContainerGadget(sx(kLeft + kPitch * (n - 1)), sy(y), sx(kStripWidth), sy(nHeight), 0,
                                  "cntCtrl" + sIndex);
  guiSetGadgetColor(f.nCntCtrl, GUI_COLOR_BACK, JIX_WCN_STRIP_BACK);
  // Turns control type 1 into JIX_ST_FADER_1 and the following types into the slider types after
  // it, so both numberings must stay in step.
  const int nType = JIX_ST_FADER_1 + f.nCtrlType - 1;
  // Named by the strip's own number from 1, as the slider log and the
  // strip record count them.
  f.nSldLevel = Sld_New("CN_Level_" + std::to_string(n), f.nCntCtrl, 0, sx(1), sy(4), sx(62), sy(205), nType, 0,
                        10000, f.nSliderValue, JIX_SLD_NO_BASE, 1, 0, 0, "", "");
  Sld_SetControlKeyAction(f.nSldLevel, 3);
  const int ev = n > 1;  // later strips name the first strip's canvases as their event gadgets
  int yRow = 211;
  // The master matches neither branch and has no buttons, yet yRow moves on for it too, which
  // keeps the labels of all strips level.
  if (f.nCtrlType == JIX_CTRL_LIVE_INPUT) {
    f.nCvsLive = jixCanvasGadget(sx(6), sy(yRow), sx(16), sy(16), 0, "cvsLive" + sIndex, ev ? first.nCvsLive : 0);
    f.nCvsMute = jixCanvasGadget(sx(24), sy(yRow), sx(16), sy(16), 0, "cvsMute" + sIndex, ev ? first.nCvsMute : 0);
    f.nCvsSolo = jixCanvasGadget(sx(42), sy(yRow), sx(16), sy(16), 0, "cvsSolo" + sIndex, ev ? first.nCvsSolo : 0);
  } else if (f.nCtrlType == JIX_CTRL_OUTPUT) {
    f.nCvsMute = jixCanvasGadget(sx(15), sy(yRow), sx(16), sy(16), 0, "cvsMute" + sIndex, ev ? first.nCvsMute : 0);
    f.nCvsSolo = jixCanvasGadget(sx(33), sy(yRow), sx(16), sy(16), 0, "cvsSolo" + sIndex, ev ? first.nCvsSolo : 0);
  }
  yRow += 21;
  // The row is left free on outputs and the master as well, again for level labels.
  if (grWCN.bEQPanel) {
    if (f.nCtrlType == JIX_CTRL_LIVE_INPUT) {
      f.nCvsSelect =
          jixCanvasGadget(sx(12), sy(yRow), sx(40), sy(18), 0, "cvsSelect" + sIndex, ev ? first.nCvsSelect : 0);
      f.nCvsEQInd =
          jixCanvasGadget(sx(53), sy(yRow), sx(11), sy(18), 0, "cvsEQInd" + sIndex, ev ? first.nCvsEQInd : 0);
    }
    yRow += 23;
  }
  f.nCvsLabel = jixCanvasGadget(0, sy(yRow), sx(kStripWidth), sy(20), 0, "cvsLabel" + sIndex, ev ? first.nCvsLabel : 0);
  jixCloseGadgetList();
}

}  // namespace

// Returns false when the GUI has not been started or the window cannot be opened. The window is
// made invisible and is not shown here.
bool createfmControllers() {
  if (!guiStarted()) return false;
  // The controls, and the titles drawn as they are made, are in the general
  // font, whichever window was built before.
  if (guiIsFont(kGeneralFont)) jixSetGadgetFont(-1, kGeneralFont);
  const bool bEQ = grWCN.bEQPanel;
  // The panel takes 4 + 120 + 4 = 128 above the titles. The window comes to 128 + 17 + 275 + 50 =
  // 470 high with it, and to 4 + 17 + 254 + 50 = 325 without.
  const int nTitleY = bEQ ? 128 : 4, nStripY = nTitleY + 17, nStripHeight = bEQ ? 275 : 254;
  const int nHeight = nStripY + nStripHeight + 50;
  int nWidth = 8 + kPitch * grWCN.nCtrlCount;
  // The equalisation panel stands inside the window with the strips' margin on either side.
  if (bEQ) nWidth = std::max(nWidth, kLeft + kPanelWidth + kLeft);
  // The least width that holds the button row: 8 + 80 + 4 + 120 + 4 + 60 + 4 + 60 + 8 = 348, and
  // 84 less without the Clear Solos button and its gap.
  nWidth = std::max(nWidth, grWCN.bClearSolosBtn ? 348 : 264);
  if (!guiOpenWindow(WCN, 0, 0, sx(nWidth), sy(nHeight), "", GUI_WINDOW_SYSTEM_MENU | GUI_WINDOW_INVISIBLE,
                     guiIsWindow(WMN_WINDOW) ? WMN_WINDOW : -1))
    return false;
  registerWindow(WCN, "WCN(fmControllers)", WMN_WINDOW);
  // Cleared before any control is made, so that those left out of this build read as 0 and not as
  // gadgets of an earlier window.
  gWCN = tyWCNGadgets{};
  gWCN.txtDummy = jixStringGadget(-200, 0, 22, 19, "", 0, "txtDummy");
  setDummyGadgetFlag(gWCN.txtDummy, 1);
  if (bEQ) buildEQPanel();
  buildTitles(nTitleY);
  for (int n = 1; n <= grWCN.nCtrlCount; n++) buildStrip(n, nStripY, nStripHeight);
  const int yAssign = nStripY + nStripHeight + 3;
  // Position and width are provisional and the labels hidden; WCN_drawFaderAssignmentsIfReqd gives
  // each its place over the strips it stands for.
  for (int i = 0; i < 2; i++) {
    gWCN.cvsFaderAssignments[i] =
        jixCanvasGadget(sx(8 + 9 * i), sy(yAssign), sx(8), sy(16), 0, "cvsFaderAssignments[" + std::to_string(i) + "]");
    setVisible(gWCN.cvsFaderAssignments[i], 0);
  }
  const int yButtons = yAssign + 19;
  int x = 8;
  if (grWCN.bClearSolosBtn) {
    gWCN.btnClearSolos = jixButtonGadget(sx(x), sy(yButtons), sx(80), sy(23), Lang("WCN", "btnClearSolos"), 0,
                                         "btnClearSolos");
    x += 84;
  }
  gWCN.btnSave = jixButtonGadget(sx(x), sy(yButtons), sx(120), sy(23), Lang("WCN", "btnSave"), 0, "btnSave");
  // Counted back from the right edge: Setup and the margin, then the gap and Close. At the least
  // width of 348 this gives 216, just where Save ends plus 4.
  const int xClose = nWidth - 60 - 4 - 60 - 8;
  gWCN.btnClose = jixButtonGadget(sx(xClose), sy(yButtons), sx(60), sy(23), Lang("Btns", "Close"), 0, "btnClose");
  gWCN.btnSetup = jixButtonGadget(sx(xClose + 64), sy(yButtons), sx(60), sy(23), Lang("WCN", "btnSetup"), 0, "btnSetup");
  // btnClearSolos is 0 here when the window has no such button. The left and right groups are
  // widened separately, and the gap between them is settled below.
  widenRowToCaptions({gWCN.btnClearSolos, gWCN.btnSave});
  widenRowToCaptions({gWCN.btnClose, gWCN.btnSetup});
  // A longer language's buttons widen the window, Close and Setup staying at its right.
  const int nRightGroup = guiGadgetX(gWCN.btnSetup) + guiGadgetWidth(gWCN.btnSetup) - guiGadgetX(gWCN.btnClose);
  const int nSaveEnd = guiGadgetX(gWCN.btnSave) + guiGadgetWidth(gWCN.btnSave) + sx(4);
  // The planned width or, if larger, what both groups need. At scale 1 with a planned 348, Save
  // widened to 150 ends at 246 with its gap, so 246 + 124 + 8 = 378.
  const int nInner = std::max(sx(nWidth), nSaveEnd + nRightGroup + sx(8));
  // Brings Setup's right end to the margin; in that example 378 - 8 - 124 - 216 = 30. It is
  // negative when Close and Setup grew in a window that was wide enough, and they then move left.
  const int nShift = nInner - sx(8) - nRightGroup - guiGadgetX(gWCN.btnClose);
  if (nInner > sx(nWidth)) guiResizeWindow(WCN, GUI_KEEP, GUI_KEEP, nInner, GUI_KEEP);
  for (int n : {gWCN.btnClose, gWCN.btnSetup}) guiResizeGadget(n, guiGadgetX(n) + nShift, GUI_KEEP, GUI_KEEP, GUI_KEEP);
  guiDisableWindow(WCN, false);
  return true;
}

void WCN_setButtons(int nStrip) {
  if (!gbFadersWindowOpen || nStrip < 1 || nStrip > grWCN.nCtrlCount) return;
  const tyFaderCtrl& f = strip(nStrip);
  if (f.nCtrlType == JIX_CTRL_MASTER) return;
  // An output strip has no live light built for it; drawable() passes over a canvas number of 0.
  drawLiveLight(f.nCvsLive, f.bLiveOn);
  fillWithText(f.nCvsMute, f.bMute ? JIX_WCN_MUTE_ON : defaultBack(), "M", kBlack);
  fillWithText(f.nCvsSolo, f.bSolo ? JIX_WCN_SOLO_ON : defaultBack(), "S", kBlack);
}

void WCN_setLabel(int nStrip) {
  if (!gbFadersWindowOpen || nStrip < 1 || nStrip > grWCN.nCtrlCount) return;
  const tyFaderCtrl& f = strip(nStrip);
  // The number is put before the label only when there are several strips of the kind: the second
  // of two inputs labelled "Vox" shows "2.Vox", a lone one just "Vox".
  const int nOfKind = f.nCtrlType == JIX_CTRL_LIVE_INPUT ? grWCN.nInputCount
                      : f.nCtrlType == JIX_CTRL_OUTPUT   ? grWCN.nOutputCount
                                                         : 1;
  const std::string sLabel = nOfKind > 1 ? std::to_string(f.nCtrlNo) + "." + f.sCtrlLabel : f.sCtrlLabel;
  fillWithText(f.nCvsLabel, JIX_WCN_LABEL_BACK, sLabel, kWhite);
}

void WCN_setSelectButtons() {
  if (!gbFadersWindowOpen || !grWCN.bEQPanel) return;
  // Relies on the inputs being the first strips, so that strip numbers and input numbers agree.
  for (int n = 1; n <= grWCN.nInputCount; n++) {
    const tyFaderCtrl& f = strip(n);
    fillWithText(f.nCvsSelect, n == grWCN.nSelectedCtrl ? JIX_WCN_ORANGE : defaultBack(), Lang("WCN", "Select"),
                 kBlack);
    fillWithText(f.nCvsEQInd, JIX_WCN_STRIP_BACK, WCN_isControllerUsingEQ(n) ? "*" : "", kWhite);
  }
  const int g = gWCN.lblSelection;
  if (!g || !guiIsGadget(g)) return;
  // nSelectedCtrl is below 1 when no strip is selected. Otherwise it is used as a strip number as
  // it stands.
  const bool bNone = grWCN.nSelectedCtrl < 1;
  guiSetGadgetText(g, bNone ? Lang("WCN", "NoSelect") : strip(grWCN.nSelectedCtrl).sCtrlLabel);
  // Both colours change together: white would be used on the panel's background, black on the
  // orange.
  guiSetGadgetColor(g, GUI_COLOR_FRONT, bNone ? kWhite : kBlack);
  guiSetGadgetColor(g, GUI_COLOR_BACK, bNone ? gnFadersWindowBackColor : JIX_WCN_ORANGE);
}

void WCN_setEQLabels(int nStrip) {
  if (!gbFadersWindowOpen || !grWCN.bEQPanel) return;
  // A number outside the input strips gives no device, and all captions are then drawn as off.
  const tyDev* d = nStrip >= 1 && nStrip <= grWCN.nInputCount ? WCN_stripDev(nStrip) : nullptr;
  drawEQCaption(gWCN.cvsLoCut, Lang("WCN", "lblLoCut"), d && d->bInputLowCutSelected);
  for (int b = 0; b < 2; b++)
    drawEQCaption(gWCN.cvsEQBand[b], LangWithParams("WCN", "lblEQBand", std::to_string(b + 1)),
                  d && d->aInputEQBand[static_cast<size_t>(b)].bEQBandSelected);
}

void WCN_drawFaderAssignmentsIfReqd() {
  if (!gbFadersWindowOpen) return;
  const bool bBCF = grCtrlSetup.nController == JIX_CTRL_BCF2000;
  const int nAssigned = grGeneralOptions.nFaderAssignments;
  // A label covers at most eight strips, and the master counts with the outputs: nine outputs and
  // the master make 10, cut to 8.
  const int aCount[2] = {std::min(grWCN.nInputCount, 8), std::min(grWCN.nOutputCount + grWCN.nMasterCount, 8)};
  const int aFirst[2] = {0, grWCN.nInputCount};
  const int aMeans[2] = {JIX_FADERS_IN_1_8, JIX_FADERS_OUT_1_7_M};
  for (int i = 0; i < 2; i++) {
    const int g = gWCN.cvsFaderAssignments[i];
    // Skips just this label, so that the other is still brought up to date.
    if (!g || !guiIsGadget(g)) continue;
    const bool bShow = bBCF && aCount[i] > 0;
    setVisible(g, bShow ? 1 : 0);
    if (!bShow) continue;
    // Done before drawing, because the box and text are laid out by the canvas's new size. With 4
    // inputs, 3 outputs and the master, the second label starts at 264 and is 259 wide.
    guiResizeGadget(g, sx(kLeft + kPitch * aFirst[i]), GUI_KEEP, sx(kPitch * aCount[i] - 1), GUI_KEEP);
    const bool bOn = nAssigned == aMeans[i];
    if (!startDrawing(g)) continue;
    const int w = guiOutputWidth(), h = guiOutputHeight();
    const std::string s = LangWithParams("WCN", bOn ? "Assigned" : "Assign", "BCF");
    guiBox(0, 0, w, h, bOn ? JIX_WCN_ASSIGNED : JIX_WCN_LIGHT_GREY);
    // In this mode the second box draws just a border and leaves the fill showing.
    guiDrawingMode(GUI_DRAW_OUTLINED);
    guiBox(0, 0, w, h, JIX_WCN_LABEL_BACK);
    guiDrawingMode(GUI_DRAW_TRANSPARENT);
    guiDrawText((w - guiTextWidth(s)) / 2, (h - guiTextHeight(s)) / 2, s, kBlack);
    guiDrawingMode(GUI_DRAW_DEFAULT);
    guiStopDrawing();
  }
}

void WCN_setWindowButtons() {
  if (!gbFadersWindowOpen) return;
  bool bSolo = false, bChanged = false;
  for (int n = 1; n <= grWCN.nCtrlCount; n++) {
    bSolo = bSolo || strip(n).bSolo;
    // Compares the levels as texts, so a fader moved and brought back to the same reading no
    // longer counts as changed.
    bChanged = bChanged || strip(n).sLevelDB != strip(n).sSavedLevelDB;
  }
  // The button is 0 when the window was built without it.
  if (gWCN.btnClearSolos) setEnabled(gWCN.btnClearSolos, bSolo ? 1 : 0);
  if (gWCN.btnSave) setEnabled(gWCN.btnSave, bChanged ? 1 : 0);
}
