// The audio-file sub-cue panel in its creation order: the file row, the time
// fields, the loop and position row, the device rows, the preview transport,
// then the waveform graph with its view row in the editor's bottom area and
// the graph's pop-up menu.
#include "windows/AudFilePanelBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/MenuItems.h"
#include "editor/EditorShared.h"
#include "mainwin/SliderControl.h"
#include "platform/gui/Gui.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "ui/PreWindows.h"
#include "windows/EditorBuilders.h"
#include "windows/EditorFrameHelpers.h"
#include "windows/SubPanelFrame.h"

using namespace editorbuild;

// Builds the gadgets of the audio-file panel and stores their numbers in gWQF. The public builder
// at the end sets the order: room for the graph, the common frame, the rows from top to bottom,
// then the graph area and its menu. Two shared states tie the steps together: gnNextX, from which
// a gadget takes its place beside the one made just before, and the open gadget list, which
// decides the parent. Gadgets must therefore be made from left to right, and each container closed
// once its children exist. A separate routine narrows the graph's view row afterwards when it is
// too wide for its container.
tyWQFGadgets gWQF;

namespace {

// Both heights are unscaled. The area is 28 units higher than the graph, which is the room for the
// view row beneath it.
constexpr int kGraphAreaHeight = 176;
constexpr int kGraphHeight = 148;
constexpr int kNoBase = -9999999;
constexpr int kGrey = rgb(128, 128, 128), kWhite = rgb(255, 255, 255), kBlack = rgb(0, 0, 0),
              kLightGrey = rgb(232, 232, 232);
constexpr int kFontBold = 2, kFontBoldUnderlined = 3, kFontUnderlined = 6, kFontTenPoints = 11;

// Rounds to the nearest pixel and halves to the even one, as nearbyint does by default: at a scale
// of 1.5, 5 becomes 7.5 and so 8, while 3 becomes 4.5 and so 4.
int sx(double v) { return static_cast<int>(std::nearbyint(v * _ScaleDPI_X_)); }
int sy(double v) { return static_cast<int>(std::nearbyint(v * _ScaleDPI_Y_)); }
// A pixel position plus an unscaled horizontal or vertical constant, rounded once.
int plusX(int nPixels, double v) { return static_cast<int>(std::nearbyint(nPixels + v * _ScaleDPI_X_)); }
int plusY(int nPixels, double v) { return static_cast<int>(std::nearbyint(nPixels + v * _ScaleDPI_Y_)); }
// Gives names such as txtPan[0]. The index counts from 0, unlike the row number the user sees.
std::string indexed(const char* sName, int i) { return std::string(sName) + "[" + std::to_string(i) + "]"; }

// The positions and sizes are pixels, already scaled by the caller. An empty tip leaves the gadget
// without a tooltip.
int field(int x, int y, int w, int h, int nFlags, const char* sName, const std::string& sTip = "") {
  const int n = jixStringGadget(x, y, w, h, "", nFlags, sName);
  if (!sTip.empty()) toolTip(n, sTip);
  return n;
}
int button(int x, int y, int w, int h, const std::string& sCaption, const char* sName, const std::string& sTip = "") {
  const int n = jixButtonGadget(x, y, w, h, sCaption, 0, sName);
  if (!sTip.empty()) toolTip(n, sTip);
  return n;
}
// A label grown to the width its text needs, the next x left where it was.
void widenToText(int nGadgetNo) { setGadgetWidth(nGadgetNo, 0, 0); }

// Room for the graph area at the bottom of the editor window; the editor's
// resize keeps the splitter above it while the area shows.
void makeRoomForGraph() {
  // At a scale of 1 in a window 700 high, the area starts at 524 and reaches the bottom. The graph
  // area is later built to the width and height set here, so this has to come first.
  const int h = sy(kGraphAreaHeight);
  guiResizeGadget(gWET.cntSpecialQF, GUI_KEEP, guiWindowHeight(WET) - h, guiWindowWidth(WET), h);
}

void createFileRow() {
  gWQF.lblFileName = jixTextGadget(0, sy(4), sx(66), sy(17), Lang("WQF", "lblFileName"), GUI_TEXT_RIGHT, "lblFileName");
  gWQF.txtFileName = field(sx(72), 0, sx(416), sy(21), GUI_STRING_READONLY, "txtFileName");
  guiEnableGadgetDrop(gWQF.txtFileName, nullptr);
  gWQF.cmdBrowse = button(sx(489), sy(1), sx(20), sy(20), "...", "cmdBrowse", Lang("WQF", "cmdBrowseTT"));
  gWQF.cmdRename =
      button(sx(513), sy(1), sx(80), sy(20), LangEllipsis("Btns", "Rename"), "cmdRename", Lang("WQF", "cmdRenameTT"));
  gWQF.txtFileTypeExt =
      field(sx(12), sy(24), sx(600), sy(17), GUI_STRING_READONLY | GUI_STRING_BORDERLESS, "txtFileTypeExt");
}

void createTimeLabels() {
  const int y = sy(53), y2 = static_cast<int>(std::nearbyint(sy(53) - 11 * _ScaleDPI_Y_));
  auto one = [&](int x, int w, const std::string& sText, const char* sName) {
    return jixTextGadget(x, y, w, sy(15), sText, 0, sName);
  };
  // Takes its width unscaled and its place from the gadget before it, whereas the other helper is
  // given both in pixels.
  auto two = [&](int w, const std::string& sText, const char* sName) {
    return jixTextGadget(plusX(gnNextX, 2), y2, sx(w), sy(26), sText, 0, sName);
  };
  // The label widths follow the fields below: 84 is a field of 70 with its button of 14, and 70 is
  // a field of 56 with its button. Changing one row alone would put the columns out of line.
  gWQF.lblStartAt = one(sx(8), sx(84), Lang("Common", "StartAt"), "lblStartAt");
  gWQF.lblLoopStart = one(plusX(gnNextX, 2), sx(84), Lang("WQF", "lblLoopStart"), "lblLoopStart");
  gWQF.lblLoopEnd = one(plusX(gnNextX, 2), sx(84), Lang("WQF", "lblLoopEnd"), "lblLoopEnd");
  gWQF.lblEndAt = one(plusX(gnNextX, 2), sx(84), Lang("Common", "EndAt"), "lblEndAt");
  gWQF.lblCueDuration = two(76, Lang("WQF", "lblCueDuration"), "lblCueDuration");
  gWQF.lblFadeInTime = two(70, Lang("WQF", "lblFadeInTime"), "lblFadeInTime");
  gWQF.lblFadeOutTime = two(70, Lang("WQF", "lblFadeOutTime"), "lblFadeOutTime");
  gWQF.lblLoopXFadeTime = two(70, Lang("WQF", "lblLoopXFadeTime"), "lblLoopXFadeTime");
}

// A time field and, unless sButton is null, its picker button right against it.
int timeField(int x, int w, const char* sName, const char* sTipKey, const char* sButton, int* pButton) {
  // The button takes its place from gnNextX, so nothing may be created between the field and its
  // button.
  const int n = field(x, sy(69), sx(w), sy(21), 0, sName, Lang("WQF", sTipKey));
  // The button's number is written only when a button is asked for, so a null pointer may go with
  // a null name.
  if (sButton) *pButton = button(gnNextX, sy(69), sx(14), sy(21), "\xC2\xBB", sButton);
  return n;
}

void createTimeFields() {
  gWQF.txtStartAt = timeField(sx(4), 70, "txtStartAt", "txtStartAtTT", "btnStartAt", &gWQF.btnStartAt);
  gWQF.txtLoopStart =
      timeField(plusX(gnNextX, 2), 70, "txtLoopStart", "txtLoopStartTT", "btnLoopStart", &gWQF.btnLoopStart);
  gWQF.txtLoopEnd = timeField(plusX(gnNextX, 2), 70, "txtLoopEnd", "txtLoopEndTT", "btnLoopEnd", &gWQF.btnLoopEnd);
  gWQF.txtEndAt = timeField(plusX(gnNextX, 2), 70, "txtEndAt", "txtEndAtTT", "btnEndAt", &gWQF.btnEndAt);
  gWQF.txtCueDuration = field(plusX(gnNextX, 2), sy(69), sx(76), sy(21), GUI_STRING_READONLY, "txtCueDuration",
                              Lang("WQF", "txtCueDurationTT"));
  // The duration is shown but takes no input: the field is both read-only and disabled.
  setEnabled(gWQF.txtCueDuration, 0);
  jixSetGadgetFont(gWQF.txtCueDuration, kFontBold);
  gWQF.txtFadeInTime =
      timeField(plusX(gnNextX, 2), 56, "txtFadeInTime", "txtFadeInTimeTT", "btnFadeInTime", &gWQF.btnFadeInTime);
  gWQF.txtFadeOutTime =
      timeField(plusX(gnNextX, 2), 56, "txtFadeOutTime", "txtFadeOutTimeTT", "btnFadeOutTime", &gWQF.btnFadeOutTime);
  // This field has no picker button, so it ends at its own right edge; the Reset and Clear buttons
  // are later aligned with that edge.
  gWQF.txtLoopXFadeTime = timeField(plusX(gnNextX, 2), 56, "txtLoopXFadeTime", "txtLoopXFadeTimeTT", nullptr, nullptr);
}

void createMiscFields() {
  // The row starts 24 units below the time fields, at 93 for a scale of 1, and ends at 114, just
  // above the dividing line at 115.
  gWQF.cntMiscFields = jixContainerGadget(0, static_cast<int>(std::nearbyint(24 * _ScaleDPI_Y_ + sy(69))),
                                          guiGadgetWidth(gWQF.cntSubDetailF), sy(21), 0, "cntMiscFields");
  // Lines up with the start field above, so the time fields must exist by now. The container
  // stands at x 0, so positions read outside it hold inside it as well.
  gWQF.chkLoop = jixCheckBoxGadget2(plusX(guiGadgetX(gWQF.txtStartAt), 2), sy(1), sx(60), sy(17),
                                    Lang("WQF", "chkLoop"), 0, "chkLoop");
  gWQF.lblNumLoops = jixTextGadget(gnNextX, sy(3), sx(40), sy(15), Lang("WQF", "lblNumLoops"), GUI_TEXT_RIGHT,
                                   "lblNumLoops");
  gWQF.txtNumLoops = field(gnNextX + gnGap5, 0, sx(25), sy(21), GUI_STRING_NUMERIC, "txtNumLoops",
                           Lang("WQF", "txtNumLoopsTT"));
  gWQF.chkLoopLinked = jixCheckBoxGadget2(plusX(gnNextX, 12), sy(1), sx(80), sy(17), Lang("WQF", "chkLoopLinked"), 0,
                                          "chkLoopLinked");
  toolTip(gWQF.chkLoopLinked, Lang("WQF", "chkLoopLinkedTT"));
  // The position label and field get a bordered container of their own within the row. It is
  // closed below before the buttons are made, or they would become its children.
  gWQF.cntCurrPos = jixContainerGadget(plusX(gnNextX, 20), 0, sx(225), sy(21), GUI_CONTAINER_FLAT, "cntCurrPos");
  gWQF.lblCurrPos = jixTextGadget(sx(4), sy(3), sx(135), sy(15), Lang("WQF", "lblCurrPos") + ":", GUI_TEXT_RIGHT,
                                  "lblCurrPos");
  jixSetGadgetFont(gWQF.lblCurrPos, kFontUnderlined);
  gWQF.txtCurrPos = field(plusX(gnNextX, 4), sy(1), sx(72), sy(19), 0, "txtCurrPos", Lang("WQF", "txtCurrPosTT"));
  jixCloseGadgetList();  // cntCurrPos
  // 140 is the width of the two buttons of 70, so Clear ends level with the right edge of the
  // cross-fade field.
  const int xReset = rightOf(gWQF.txtLoopXFadeTime) - sx(140);
  gWQF.cmdReset = button(xReset, sy(1), sx(70), sy(21), Lang("WQF", "cmdReset"), "cmdReset", Lang("WQF", "cmdResetTT"));
  gWQF.cmdClear = button(gnNextX, sy(1), sx(70), sy(21), Lang("WQF", "cmdClear"), "cmdClear", Lang("WQF", "cmdClearTT"));
  jixCloseGadgetList();  // cntMiscFields
}

void createColumnLabels() {
  // This container and the next take the same place: one holds the captions for the absolute
  // levels, the other the choices for the relative levels. Only the first is visible at the start.
  gWQF.cntLevelLabels = jixContainerGadget(sx(205), 0, sx(400), sy(21), 0, "cntLevelLabels");
  gWQF.lblTrim = jixTextGadget(0, sy(4), sx(43), sy(15), Lang("Common", "Trim"), 0, "lblTrim");
  gWQF.lblLevel = jixTextGadget(sx(43), sy(4), sx(126), sy(15), Lang("Common", "Level"), GUI_TEXT_CENTER, "lblLevel");
  gWQF.lblDb = jixTextGadget(sx(171), sy(4), sx(35), sy(15), Lang("Common", "dB"), GUI_TEXT_CENTER, "lblDb");
  gWQF.lblPan = jixTextGadget(sx(260), sy(4), sx(20), sy(15), Lang("Common", "Pan"), GUI_TEXT_CENTER, "lblPan");
  jixCloseGadgetList();
  gWQF.cntRelLevelLabels = jixContainerGadget(sx(205), 0, sx(400), sy(21), 0, "cntRelLevelLabels");
  gWQF.lblInclude =
      jixTextGadget(0, sy(4), sx(45), sy(15), Lang("WQF", "lblInclude"), GUI_TEXT_CENTER, "lblInclude");
  gWQF.cboLevelSel = jixComboBoxGadget(sx(58), 0, sx(150), sy(21), 0, "cboLevelSel");
  toolTip(gWQF.cboLevelSel, Lang("WQF", "LvlPanSelTT"));
  gWQF.cboPanSel = jixComboBoxGadget(sx(212), 0, sx(200), sy(21), 0, "cboPanSel");
  toolTip(gWQF.cboPanSel, Lang("WQF", "LvlPanSelTT"));
  jixCloseGadgetList();
  setVisible(gWQF.cntRelLevelLabels, 0);
}

void createDevRow(int i) {
  // The whole offset is rounded, not the height of one row, so errors do not add up: at a scale of
  // 1.25, row 3 is at 82, while three rounded heights of 28 would put it at 84. Rows are 21 high,
  // which leaves a gap of 1.
  const int y = sy(22 * i);
  gWQF.lblDevNo[i] = jixStringGadget(0, y + sy(1), sx(19), sy(19), std::to_string(i + 1),
                                     GUI_STRING_READONLY | GUI_STRING_CENTER, indexed("lblDevNo", i));
  ownColours(gWQF.lblDevNo[i], kBlack, kLightGrey);
  gWQF.cboLogicalDevF[i] = jixComboBoxGadget(sx(25), y, sx(118), sy(21), 0, indexed("cboLogicalDevF", i));
  toolTip(gWQF.cboLogicalDevF[i], Lang("WQF", "cboLogicalDevTT"));
  // Room for the default track's word in every language ("Dflt", "Pred.", "既定").
  gWQF.cboTracks[i] = jixComboBoxGadget(sx(144), y, sx(54), sy(21), 0, indexed("cboTracks", i));

  // The absolute and the relative level containers of a row cover the same rectangle, the relative
  // one hidden at first. Switching the view means showing one and hiding the other in each row,
  // together with their captions.
  gWQF.cntDevLevel[i] = jixContainerGadget(sx(197), y, sx(218), sy(21), 0, indexed("cntDevLevel", i));
  // The trim's list as wide as "0dB" needs, the level slider giving up the room.
  gWQF.cboTrim[i] = jixComboBoxGadget(0, 0, sx(46), sy(21), 0, indexed("cboTrim", i));
  // The slider is given its parent by number as well, which has to be the container now open. Its
  // name counts from 1, so the slider at index 0 is QF_Level_1.
  gWQF.sldLevel[i] = Sld_New("QF_Level_" + std::to_string(i + 1), gWQF.cntDevLevel[i], 0, sx(48), 0, sx(126), sy(21),
                             JIX_ST_LEVEL, 0, 10000, 0, kNoBase, 1, 0, 0, "", "");
  // The temporary string behind c_str lives until the end of this statement, so the name stays
  // valid for the whole call.
  gWQF.txtDBLevel[i] = field(sx(174), 0, sx(44), sy(21), 0, indexed("txtDBLevel", i).c_str());
  setNumberField(gWQF.txtDBLevel[i]);
  jixCloseGadgetList();

  gWQF.cntDevRelLevel[i] = jixContainerGadget(sx(197), y, sx(218), sy(21), 0, indexed("cntDevRelLevel", i));
  gWQF.chkDevInclude[i] = jixCheckBoxGadget2(sx(16), sy(3), sx(18), sy(17), "", 0, indexed("chkDevInclude", i));
  toolTip(gWQF.chkDevInclude[i], Lang("WQF", "chkDevIncludeTT"));
  gWQF.txtDevDBLevel[i] = field(sx(63), 0, sx(44), sy(21), 0, indexed("txtDevDBLevel", i).c_str());
  setNumberField(gWQF.txtDevDBLevel[i]);
  // Of the three levels in the relative view only the middle one, the relative level, takes input;
  // the device level and the playing level are for display.
  setEnabled(gWQF.txtDevDBLevel[i], 0);
  gWQF.txtRelDBLevel[i] =
      field(sx(108), 0, sx(44), sy(21), 0, indexed("txtRelDBLevel", i).c_str(), Lang("WQF", "txtRelDBLevel"));
  setNumberField(gWQF.txtRelDBLevel[i]);
  gWQF.txtPlayDBLevel[i] = field(sx(153), 0, sx(52), sy(21), 0, indexed("txtPlayDBLevel", i).c_str());
  setNumberField(gWQF.txtPlayDBLevel[i]);
  setEnabled(gWQF.txtPlayDBLevel[i], 0);
  jixCloseGadgetList();
  setVisible(gWQF.cntDevRelLevel[i], 0);

  // The pan gadgets belong to the scroll area and not to either level container, so they stay in
  // view when the two are switched.
  gWQF.sldPan[i] = Sld_New("QF_Pan_" + std::to_string(i + 1), gWQF.scaDevs, 0, sx(417), y, sx(105), sy(21), JIX_ST_PAN,
                           0, 1000, 0, kNoBase, 1, 0, 0, "", "");
  gWQF.btnCenter[i] = button(sx(522), y, sx(46), sy(21), Lang("Btns", "Center"), indexed("btnCenter", i).c_str(),
                             Lang("Btns", "CenterTT"));
  gWQF.txtPan[i] = field(sx(570), y, sx(33), sy(21), GUI_STRING_NUMERIC, indexed("txtPan", i).c_str());
}

void createAudioControls() {
  // The height of 109 is the caption row of 22 and the scroll area of 87.
  gWQF.cntAudioControls = jixContainerGadget(0, sy(117), sx(640), sy(109), 0, "cntAudioControls");
  // Its right edge clear of the tracks caption beside it.
  gWQF.cboDevSel = jixComboBoxGadget(sx(6), 0, sx(144), sy(21), 0, "cboDevSel");
  jixSetGadgetFont(gWQF.cboDevSel, kFontBold);
  gWQF.lblTracks = jixTextGadget(sx(152), sy(4), sx(43), sy(15), Lang("WQF", "lblTracks"), 0, "lblTracks");
  createColumnLabels();
  // The inner width leaves out the vertical scroll bar and both edges, so the content is no wider
  // than the room beside the bar.
  const int nInner = static_cast<int>(std::nearbyint(621 * _ScaleDPI_X_ - guiScrollBarWidth() - 2 * guiEdgeWidth()));
  // The 87 units show four rows: three of 22 and the last of 21. The inner height holds 16 rows
  // and one scroll step is one row, so a larger row count or another row height has to be changed
  // here too.
  gWQF.scaDevs = jixScrollAreaGadget(sx(5), sy(22), sx(621), sy(87), nInner, sy(16 * 22), sy(22),
                                     GUI_SCROLLAREA_BORDERLESS, "scaDevs");
  // Each row closes its own containers, so the scroll area is the open list again when the next
  // one starts.
  for (int i = 0; i < JIX_WQF_DEV_ROWS; i++) createDevRow(i);
  jixCloseGadgetList();  // scaDevs
  jixCloseGadgetList();  // cntAudioControls
}

void createTransport() {
  // Placed from the real bottom of the device rows, so it follows any change in their height. At a
  // scale of 1 that is 117 + 109 + 5 = 231.
  const int y = bottomOf(gWQF.cntAudioControls) + sy(5);
  gWQF.cntTest = jixContainerGadget(sx(10), y, sx(616), sy(40), GUI_CONTAINER_FLAT, "cntTest");
  ownColours(gWQF.cntTest, -1, kGrey);
  gWQF.lblTestCue = jixTextGadget(sx(4), sy(5), sx(26), sy(15), Lang("Common", "Test"), GUI_TEXT_RIGHT, "lblTestCue");
  jixSetGadgetFont(gWQF.lblTestCue, kFontBoldUnderlined);
  ownColours(gWQF.lblTestCue, kWhite, kGrey);
  const int bw = sx(24), bh = sy(24), by = sy(1);
  gWQF.btnEditRewind = jixStandardButton(sx(37), by, bw, bh, 16385, "btnEditRewind");
  gWQF.btnEditPlay = jixStandardButton(sx(61), by, bw, bh, 16386, "btnEditPlay");
  // Play and pause share one place, and pause starts hidden. Code that shows one of them has to
  // hide the other.
  gWQF.btnEditPause = jixStandardButton(sx(61), by, bw, bh, 16387, "btnEditPause");
  setVisible(gWQF.btnEditPause, 0);
  gWQF.btnEditRelease = jixStandardButton(sx(85), by, bw, bh, 16388, "btnEditRelease");
  gWQF.btnEditFadeOut = jixStandardButton(sx(109), by, bw, bh, 16389, "btnEditFadeOut");
  gWQF.btnEditStop = jixStandardButton(sx(133), by, bw, bh, 16390, "btnEditStop");
  gWQF.lblInfo = jixTextGadget(sx(157), sy(5), sx(80), sy(18), "", GUI_TEXT_CENTER, "lblInfo");
  ownColours(gWQF.lblInfo, kWhite, kGrey);
  gWQF.lblOtherInfo = jixTextGadget(0, sy(25), sx(293), sy(15), "", GUI_TEXT_CENTER, "lblOtherInfo");
  ownColours(gWQF.lblOtherInfo, kWhite, kGrey);
  gWQF.sldProgress = Sld_New("QF_Progress", gWQF.cntTest, 0, sx(237), sy(3), sx(375), sy(21), JIX_ST_PROGRESS, 0, 1000,
                             0, kNoBase, 1, 0, 0, "", "");
  // A caption wider than the room before the buttons moves them right; the
  // progress slider gives up that room.
  const int dx = guiCaptionWidth(gWQF.lblTestCue) - (sx(37) - sx(6));
  // The caption has 31 units of room. At a scale of 1, a caption 45 wide gives a shift of 14: the
  // label grows from 26 to 40, the first button goes from 37 to 51, and the slider starts at 251
  // with a width of 361, its right edge still at 612.
  if (dx > 0) {
    guiResizeGadget(gWQF.lblTestCue, GUI_KEEP, GUI_KEEP, guiGadgetWidth(gWQF.lblTestCue) + dx, GUI_KEEP);
    // The hidden pause button is moved as well, or it would appear away from the play button's
    // place. The second information line lies below the buttons and stays where it is.
    for (int n : {gWQF.btnEditRewind, gWQF.btnEditPlay, gWQF.btnEditPause, gWQF.btnEditRelease, gWQF.btnEditFadeOut,
                  gWQF.btnEditStop, gWQF.lblInfo})
      guiResizeGadget(n, guiGadgetX(n) + dx, GUI_KEEP, GUI_KEEP, GUI_KEEP);
    // The slider is moved and narrowed through its canvas, after which Sld_Resize brings the
    // slider itself into line with the new size.
    const int cvs = Sld_GetCanvas(gWQF.sldProgress);
    guiResizeGadget(cvs, guiGadgetX(cvs) + dx, GUI_KEEP, guiGadgetWidth(cvs) - dx, GUI_KEEP);
    Sld_Resize(gWQF.sldProgress, 0, 1.0f, 1.0f, 0);
  }
  jixCloseGadgetList();  // cntTest
}

void createGraphViewRow(int b) {
  // Three top edges for three heights, so that the middles nearly agree: the zoom bar at 2 and 23
  // high has its middle at 13.5, the buttons at 4 and 20 high at 14, the labels at 6 and 15 high
  // at 13.5.
  const int yTrack = plusY(b, 2), yRow = plusY(yTrack, 2), yLabel = plusY(yRow, 2);
  gWQF.lblGraphDev = jixTextGadget(sx(4), yRow, sx(120), sy(18), "", 0, "lblGraphDev");
  jixSetGadgetFont(gWQF.lblGraphDev, kFontTenPoints);
  setReverseEditorColors(gWQF.lblGraphDev, 1);
  // A sample device name is put in so that the label can be fitted to it. That width is kept as
  // the label's maximum and the text is emptied again; the rest of the row is laid out beside the
  // reserved width.
  guiSetGadgetText(gWQF.lblGraphDev, LangWithParams("WQF", "lblGraphDev", "Front R"));
  setGadgetWidth(gWQF.lblGraphDev, 0, 0);
  gWQF.nLblGraphDevMaxWidth = guiGadgetWidth(gWQF.lblGraphDev);
  guiSetGadgetText(gWQF.lblGraphDev, "");
  gWQF.lblZoom = jixTextGadget(plusX(rightOf(gWQF.lblGraphDev), 12), yLabel, sx(40), sy(15), Lang("WQF", "lblZoom"),
                               GUI_TEXT_RIGHT, "lblZoom");
  widenToText(gWQF.lblZoom);
  // Placed by the label's present right edge, because widening a gadget leaves gnNextX at its old
  // value. The same goes for the gadgets after each widened button.
  gWQF.trbZoom = jixTrackBarGadget(rightOf(gWQF.lblZoom) + gnGap5, yTrack, sx(120), sy(23), 1, 100, 0, "trbZoom");
  gWQF.cmdViewPlayable = button(plusX(gnNextX, 8), yRow, sx(80), sy(20), Lang("WQF", "cmdViewPlayable"),
                                "cmdViewPlayable", Lang("WQF", "cmdViewPlayableTT"));
  widenToText(gWQF.cmdViewPlayable);
  gWQF.cmdViewAll = button(plusX(rightOf(gWQF.cmdViewPlayable), 8), yRow, sx(80), sy(20), Lang("WQF", "cmdViewAll"),
                           "cmdViewAll", Lang("WQF", "cmdViewAllTT"));
  widenToText(gWQF.cmdViewAll);
  gWQF.lblPosition = jixTextGadget(plusX(rightOf(gWQF.cmdViewAll), 8), yLabel, sx(40), sy(15),
                                   Lang("WQF", "lblPosition"), GUI_TEXT_RIGHT, "lblPosition");
  // Made inside the graph display container, which is still open here and is also passed as the
  // parent.
  gWQF.sldPosition = Sld_New("sldPosition", gWQF.cntGraphDisplay, 0, gnNextX + gnGap5, yRow, sx(120), sy(18),
                             JIX_ST_SCROLLBAR, 0, 10000, 0, kNoBase, 1, 0, 0, "", "");
  // A page of 1000 in a range of 10000 is a tenth of the whole.
  Sld_Let_PageLength(gWQF.sldPosition, 1000);
  // As wide as its caption needs (a width of 0 asks the own check box to fit it).
  gWQF.chkAutoScroll = jixCheckBoxGadget2(plusX(gnNextX, 12), yRow, 0, sy(17), Lang("WQF", "chkAutoScroll"), 0,
                                          "chkAutoScroll");
  gWQF.cboGraphDisplayMode = jixComboBoxGadget(plusX(gnNextX, 12), yTrack, 90, sy(21), 0, "cboGraphDisplayMode");
  toolTip(gWQF.cboGraphDisplayMode, Lang("WQF", "cboGraphDisplayModeTT"));
}

// Moves a gadget of the row left.
void moveLeft(int n, int dx) { guiResizeGadget(n, guiGadgetX(n) - dx, GUI_KEEP, GUI_KEEP, GUI_KEEP); }

}  // namespace

void fitGraphViewRow() {
  // The display mode list is the last gadget of the row, so its right edge tells whether the row
  // fits.
  const int c = gWQF.cboGraphDisplayMode;
  // The excess over the container's width less a margin of 2 units. A row that fits is left alone,
  // and nothing here widens the gadgets again when room returns.
  int nOver = guiGadgetX(c) + guiGadgetWidth(c) - (guiGadgetWidth(gWQF.cntGraphDisplay) - sx(2));
  if (nOver <= 0) return;
  // The zoom bar gives up room first, then the position slider; each keeps
  // enough to be used.
  const int nFromZoom = std::clamp(nOver, 0, guiGadgetWidth(gWQF.trbZoom) - sx(40));
  // At a scale of 1 with 100 too many, the zoom bar gives 80 and keeps 40 of its 120. The
  // remaining 20 come from the position slider, which goes from 120 to 100.
  guiResizeGadget(gWQF.trbZoom, GUI_KEEP, GUI_KEEP, guiGadgetWidth(gWQF.trbZoom) - nFromZoom, GUI_KEEP);
  // Everything to the right of the zoom bar moves left by what it gave up. The position slider is
  // moved by its canvas.
  for (int n : {gWQF.cmdViewPlayable, gWQF.cmdViewAll, gWQF.lblPosition, Sld_GetCanvas(gWQF.sldPosition),
                gWQF.chkAutoScroll, c})
    moveLeft(n, nFromZoom);
  nOver -= nFromZoom;
  const int cvs = Sld_GetCanvas(gWQF.sldPosition);
  // The slider keeps at least 60 units. Its starting width of 120 keeps the upper limit from
  // falling below 0, which std::clamp requires. An excess larger than both can give up stays over
  // the edge.
  const int nFromSlider = std::clamp(nOver, 0, guiGadgetWidth(cvs) - sx(60));
  if (nFromSlider <= 0) return;
  guiResizeGadget(cvs, GUI_KEEP, GUI_KEEP, guiGadgetWidth(cvs) - nFromSlider, GUI_KEEP);
  Sld_Resize(gWQF.sldPosition, 0, 1.0f, 1.0f, 0);
  // Only the two gadgets to the right of the slider move this time.
  for (int n : {gWQF.chkAutoScroll, c}) moveLeft(n, nFromSlider);
}

namespace {

void createGraphArea() {
  // The area belongs to the editor window and exists already, so its list is opened again rather
  // than created. Its size must be final, as the widths below are read from it.
  jixOpenGadgetList(gWET.cntSpecialQF);
  gWQF.cntGraphDisplay = jixContainerGadget(0, 0, guiGadgetWidth(gWET.cntSpecialQF) - 2 * guiEdgeWidth(),
                                            guiGadgetHeight(gWET.cntSpecialQF), GUI_CONTAINER_FLAT, "cntGraphDisplay");
  gWQF.cvsSideLabels = jixCanvasGadget(0, 0, sx(38), sy(kGraphHeight), 0, "cvsSideLabels");
  // The graph gets what the side labels leave, less 2 pixels: in a container 800 wide with labels
  // 38 wide it is 760.
  const int nGraphWidth = guiGadgetWidth(gWQF.cntGraphDisplay) - guiGadgetWidth(gWQF.cvsSideLabels) -
                          guiGadgetX(gWQF.cvsSideLabels) - 2;
  gWQF.cntGraph = jixContainerGadget(gnNextX, 0, nGraphWidth, sy(kGraphHeight), 0, "cntGraph");
  gWQF.cvsGraph = jixCanvasGadget(0, 0, nGraphWidth, sy(kGraphHeight), GUI_CANVAS_KEYBOARD | GUI_CANVAS_CLIP_MOUSE,
                                  "cvsGraph");
  jixCloseGadgetList();  // cntGraph
  // Called after the graph's own container is closed but before the display container is, so the
  // row lies below the graph and inside the display.
  createGraphViewRow(bottomOf(gWQF.cntGraph));
  jixCloseGadgetList();  // cntGraphDisplay
  jixCloseGadgetList();  // cntSpecialQF
}

void createGraphMenu() {
  // If the menu cannot be created, no items are added. The items otherwise join the menu just
  // created, in the order of these calls.
  if (!jixCreatePopupMenu(WQF_mnu_GraphContextMenu)) return;
  jixMenuItem(WQF_mnu_AddFadeInLvlPt, "mnuWQFAddFadeInLvlPt", "", 1);
  jixMenuItem(WQF_mnu_AddStdLvlPt, "mnuWQFAddStdLvlPt", "", 1);
  jixMenuItem(WQF_mnu_AddFadeOutLvlPt, "mnuWQFAddFadeOutLvlPt", "", 1);
  jixMenuItem(WQF_mnu_RemoveLvlPt, "mnuWQFRemoveLvlPt", "", 1);
  guiMenuSeparator();
  jixMenuItem(WQF_mnu_SameLvlAsPrev, "mnuWQFSameLvlAsPrev", "", 1);
  jixMenuItem(WQF_mnu_SameLvlAsNext, "mnuWQFSameLvlAsNext", "", 1);
  jixMenuItem(WQF_mnu_SamePanAsPrev, "mnuWQFSamePanAsPrev", "", 1);
  jixMenuItem(WQF_mnu_SamePanAsNext, "mnuWQFSamePanAsNext", "", 1);
  jixMenuItem(WQF_mnu_SameAsPrev, "mnuWQFSameAsPrev", "", 1);
  jixMenuItem(WQF_mnu_SameAsNext, "mnuWQFSameAsNext", "", 1);
  guiMenuSeparator();
  jixMenuItem(WQF_mnu_ShowLvlCurvesSel, "mnuWQFShowLvlCurvesSel", "", 1);
  jixMenuItem(WQF_mnu_ShowLvlCurvesOther, "mnuWQFShowLvlCurvesOther", "", 1);
  jixMenuItem(WQF_mnu_ShowPanCurvesSel, "mnuWQFShowPanCurvesSel", "", 1);
  jixMenuItem(WQF_mnu_ShowPanCurvesOther, "mnuWQFShowPanCurvesOther", "", 1);
  guiMenuSeparator();
  jixMenuItem(WQF_mnu_SetPos, "mnuWQFSetPos", "", 1);
}

// Takes over the gadget numbers of the common frame, so that the builders here need only gWQF. It
// must run before anything uses the detail container, whose width the loop row reads.
void copyFrame(const tySubPanelFrame& f) {
  gWQF.scaSoundFile = f.scaSubPanel;
  gWQF.txtDummy = f.txtDummy;
  gWQF.cntSubHeader = f.cntSubHeader;
  gWQF.lblSubCueType = f.lblSubCueType;
  gWQF.lblSubDescr = f.lblSubDescr;
  gWQF.txtSubDescr = f.txtSubDescr;
  gWQF.lblRelStart = f.lblRelStart;
  gWQF.txtRelStartTime = f.txtRelStartTime;
  gWQF.cboRelStartMode = f.cboRelStartMode;
  gWQF.cntSubDetailF = f.cntSubDetail;
}

}  // namespace

void createfmEditQF() {
  // The bottom area is resized before the frame is made and long before the graph is built to fit
  // it.
  makeRoomForGraph();
  copyFrame(createSubPanelFrame(JIX_WQF_PANEL, "scaSoundFile", "cntSubDetailF"));
  // The panel number is set while the gadgets are created and goes back to 0 at the end. An early
  // return added between the two would leave it set.
  gnCurrentEditorPanelNo = JIX_WQF_PANEL;
  defaultFont(1);
  jixOpenGadgetList(gWQF.cntSubDetailF);
  createFileRow();
  createTimeLabels();
  createTimeFields();
  createMiscFields();
  // Starting at 1 and 2 units shorter than the inner width, the lines keep a margin of 1 on both
  // sides.
  const int nLineWidth = static_cast<int>(std::nearbyint(gnEditorScaInnerWidth - 2 * _ScaleDPI_X_));
  // The line lies at 41, where the file type row ends (24 + 17), and above the two-line captions
  // that start at 42.
  gWQF.lnTimes = jixLineGadget(sx(1), sy(41), nLineWidth, 1, kBlack, 0, "lnTimes");
  gWQF.lnDevs = jixLineGadget(sx(1), sy(115), nLineWidth, 1, kBlack, 0, "lnDevs");
  createAudioControls();
  createTransport();
  jixCloseGadgetList();  // cntSubDetailF
  // Built only after the detail container is closed, since the graph lives in the editor's bottom
  // area and not in the scrolling panel.
  createGraphArea();
  createGraphMenu();
  gnCurrentEditorPanelNo = 0;
  // Set last, so that it turns true only once the gadgets and the menu have been gone through.
  bQFCreated = true;
}
