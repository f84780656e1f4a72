// The video and image panel in its creation order: the working pictures, the
// capture container, the frame with the fade row, the screen and sound row,
// the current file's preview, sliders and fields, the side bar and the test
// strip; then the timeline band at the bottom of the editor window and the
// two pop-up menus.
#include "windows/SubPanelVideo.h"

#include <algorithm>
#include <string>

#include "common/MenuItems.h"
#include "dialogs/ColorHandler.h"
#include "mainwin/SliderControl.h"
#include "ui/MenuBuilders.h"
#include "video/mmedia2.h"
#include "windows/EditorBuilders.h"
#include "windows/SubPanelParts.h"

using namespace subpanel;
using editorbuild::rgb;
using editorbuild::rightOf;

// Builds the video and image panel's gadgets and stores their numbers in gWQA. createfmEditQA
// drives it: it takes the colours, shortens the editor's panes for the timeline band, makes the
// working pictures, then hands fillSlideShow to createSubPanelFrame, which supplies the frame that
// callback fills. Each jixContainerGadget call opens a gadget list that must be matched by one
// jixCloseGadgetList, since gadgets made in between go inside that container. Positions are
// chained through gnNextX, rightOf and bottomOf, so the creation order is part of the layout. The
// timeline band and the pop-up menus come after the frame.
tyWQAGadgets gWQA;
int bQACreated = 0;

namespace {

constexpr int kGrey = rgb(128, 128, 128), kBlack = 0;
constexpr int kFontBold = 2, kFontNineBold = 9, kFontSymbols = 19;
constexpr int kPanelHeight = 485;
constexpr int kTimeLineHeight = 68;
// 304 by 171 is exactly 16:9, as is the 64 by 36 timeline picture. The canvases, the position
// sliders' column and the working pictures take their size from these two values.
constexpr int kPreviewWidth = 304, kPreviewHeight = 171;
constexpr int kNoBase = -9999999;
constexpr int kCtrlToZero = 2;
constexpr int kSideButtonCodes[4] = {5, 6, 12, 13};
constexpr int kBtnFirst = 16392, kBtnLast = 16393, kBtnPrev = 16394, kBtnNext = 16395;

// A, C and B differ only in the language section they search, so a key has to go through the
// helper whose section holds it: "Pan" through C, "Rename" through B.
std::string A(const char* sKey) { return Lang("WQA", sKey); }
std::string C(const char* sKey) { return Lang("Common", sKey); }
std::string B(const char* sKey) { return Lang("Btns", sKey); }
// The result is in the coordinates of the container the gadget stands in, so it suits placing a
// sibling, not a gadget in another container.
int bottomOf(int n) { return guiGadgetY(n) + guiGadgetHeight(n); }

// The back and text colours of the panel's colour-scheme item.
struct tyColours {
  int nBack, nText;
};
// An item marked bUseDflt takes both colours from the JIX_COL_DF item. The fallback goes one step:
// that item's own bUseDflt is not looked at.
tyColours panelColours() {
  const tyColorItem& c = grColorScheme.aColorItem[JIX_COL_QA];
  const tyColorItem& d = c.bUseDflt ? grColorScheme.aColorItem[JIX_COL_DF] : c;
  return {d.nBackColor, d.nTextColor};
}

// The container is passed by number, and callers do so while that container's gadget list is still
// open, with x and y counted from its corner.
int slider(const std::string& sName, int nContainer, int x, int y, int w, int h, int nType, int nMin, int nMax) {
  return Sld_New(sName, nContainer, 0, x, y, w, h, nType, nMin, nMax, 0, kNoBase, 1, 0, 0, "", "");
}
// A position or size slider: Ctrl with a click returns it to 0.
int positionSlider(const std::string& sName, int nContainer, int x, int y, int w, int h, int nType, int nRange,
                   int nTooltipType) {
  // The range is symmetrical, so 0 is the middle of the slider: nRange 5000 gives -5000 to 5000
  // for the positions, 500 gives -500 to 500 for size and aspect.
  const int s = slider(sName, nContainer, x, y, w, h, nType, -nRange, nRange);
  Sld_SetControlKeyAction(s, kCtrlToZero);
  // A type of 0 leaves the slider's tooltip setting alone, as for the aspect slider.
  if (nTooltipType) Sld_SetTooltipType(s, nTooltipType);
  return s;
}
int line(int x, int y, int w, int h, int nColor, const std::string& sName) {
  return jixLineGadget(x, y, w, h, nColor, 0, sName);
}
// A check box of the toolkit's own kind, unticked, its tip when given.
int ownCheck(int x, int y, int w, int h, const std::string& sCaption, const std::string& sName,
             const std::string& sTip = "") {
  const int n = jixCheckBoxGadget2(x, y, w, h, sCaption, 0, sName);
  if (!sTip.empty()) jixGadgetToolTip(n, sTip);
  return n;
}
// Sets the width to what the caption needs and keeps position and height. The box is drawn by the
// program itself, so it is painted again at its new width.
void fitToCaption(int n) {
  guiResizeGadget(n, GUI_KEEP, GUI_KEEP, getOwnGadgetReqdWidth(n), GUI_KEEP);
  drawCheckBoxGadget2(n);
}

// A working picture, entered in the picture log; filled with the back colour
// inside a one-pixel outline in the text colour when bOutline.
int workingImage(int w, int h, int nPoint, const char* sDescr, bool bOutline, const tyColours& c) {
  // w and h are base units and are scaled here, so callers pass unscaled sizes.
  const int nImage = jixCreateImage(sx(w), sy(h), 24);
  // Logged before the picture is tested, so a failed creation is entered too, with the number it
  // returned.
  logCreateImage(nPoint, nImage, -1, -1, sDescr);
  if (bOutline && nImage > 0 && guiStartDrawingImage(nImage)) {
    guiBox(0, 0, sx(w), sy(h), c.nBack);
    // In outlined mode the second box draws just its border, leaving the fill of the first. The
    // default mode is put back before drawing stops.
    guiDrawingMode(GUI_DRAW_OUTLINED);
    guiBox(0, 0, sx(w), sy(h), c.nText);
    guiDrawingMode(GUI_DRAW_DEFAULT);
    guiStopDrawing();
  }
  return nImage;
}

// The two outlined pictures have the scheme's colours painted into them, so the colours must be
// known by now, and a later change of scheme does not alter these pictures by itself. The points
// 30 to 35 tell the pictures apart in the log.
void createImages(const tyColours& c) {
  gWQA.imgBlankTimeLine = workingImage(64, 36, 30, "blank timeline image", true, c);
  gWQA.imgPreview = workingImage(kPreviewWidth, kPreviewHeight, 31, "WQA\\imgPreview - preview image", false, c);
  gWQA.imgFrame = workingImage(kPreviewWidth, kPreviewHeight, 32, "WQA\\imgFrame - image for CaptureFrame()", false, c);
  gWQA.imgPreviewBlack =
      workingImage(kPreviewWidth, kPreviewHeight, 33, "WQA\\imgPreviewBlack - black preview image", false, c);
  gWQA.imgPreviewBlank =
      workingImage(kPreviewWidth, kPreviewHeight, 34, "WQA\\imgPreviewBlank - blank preview image", true, c);
  gWQA.imgPreviewBlended =
      workingImage(kPreviewWidth, kPreviewHeight, 35, "WQA\\imgPreviewBlended - blended preview image", false, c);
}

// The editor window's bottom band for the timeline: the two panes end above it.
int makeRoomForTimeLine() {
  // Base scale with a scroll bar of 17 pixels gives 68 + 17 + 2 = 87 for the band.
  const int hT = sy(kTimeLineHeight);
  // The timeline, its scroll bar and its one-pixel border.
  const int hB = plusY(hT + guiScrollBarWidth(), 2);
  // Measured from the right pane's top, so that pane ends exactly where the band begins, at the
  // window height less hB. The left pane is given the same height.
  const int h = guiWindowHeight(WET) - guiGadgetY(gWET.cntRight) - hB;
  guiResizeGadget(gWET.cntLeft, GUI_KEEP, GUI_KEEP, GUI_KEEP, h);
  guiResizeGadget(gWET.cntRight, GUI_KEEP, GUI_KEEP, GUI_KEEP, h);
  guiResizeGadget(gWET.cntSpecialQA, GUI_KEEP, guiWindowHeight(WET) - hB, GUI_KEEP, hB);
  return hB;
}

// The fade row when a caption is too wide for the font in use: laid out
// again from the left, each caption as wide as it needs and the gaps as
// before, the last box no wider than what is left of the row.
void fitFadeRow() {
  // Labels and fields are matched by index, so both arrays must keep the same left-to-right order.
  const int nLabels[3] = {gWQA.lblFadeInTime, gWQA.lblFadeOutTime, gWQA.lblTotalTime};
  const int nFields[3] = {gWQA.txtFadeInTime, gWQA.txtFadeOutTime, gWQA.txtTotalTime};
  bool bFits = true;
  for (int n : nLabels) bFits = bFits && oneLineWidth(n) <= guiGadgetWidth(n);
  // When all three captions fit, the row stays exactly as createFadeRow placed it.
  if (bFits) return;
  int x = 0;
  for (int i = 0; i < 3; i++) {
    // A label never gets narrower here. If the first caption needs 150 where the label has 120,
    // its field moves to 150 + gnGap5 and the gadgets after it shift right by 30, plus whatever
    // their own captions need.
    const int w = std::max(guiGadgetWidth(nLabels[i]), oneLineWidth(nLabels[i]));
    guiResizeGadget(nLabels[i], x, GUI_KEEP, w, GUI_KEEP);
    guiResizeGadget(nFields[i], x + w + gnGap5, GUI_KEEP, GUI_KEEP, GUI_KEEP);
    x = rightOf(nFields[i]);
  }
  guiResizeGadget(gWQA.chkPLRepeat, plusX(x, 12), GUI_KEEP, GUI_KEEP, GUI_KEEP);
  const int nPauseX = plusX(rightOf(gWQA.chkPLRepeat), 12);
  // This can shrink the box but not widen it: the width is the smaller of what it has and what is
  // left of its container after nPauseX.
  const int nPauseWidth = std::min(guiGadgetWidth(gWQA.chkPauseAtEnd), containerWidth(gWQA.chkPauseAtEnd) - nPauseX);
  guiResizeGadget(gWQA.chkPauseAtEnd, nPauseX, GUI_KEEP, nPauseWidth, GUI_KEEP);
  // Its width may have changed, so it is painted again. chkPLRepeat was only moved and keeps its
  // width.
  drawCheckBoxGadget2(gWQA.chkPauseAtEnd);
}

// gnNextX follows the gadget made last, so each one must be created directly after the one it
// stands beside. A gadget inserted between a label and its field would push the field along.
void createFadeRow() {
  gWQA.lblFadeInTime = label(0, sy(5), sx(120), sy(15), A("lblFadeInTime"), GUI_TEXT_RIGHT, "lblFadeInTime");
  // The last argument limits which characters can be typed, not their arrangement: "1:30.5" uses
  // allowed characters, but so does "::".
  gWQA.txtFadeInTime =
      field(gnNextX + gnGap5, sy(2), sx(40), sy(21), "txtFadeInTime", A("txtFadeInTimeTT"), "0123456789.:");
  gWQA.lblFadeOutTime = label(gnNextX, sy(5), sx(90), sy(15), A("lblFadeOutTime"), GUI_TEXT_RIGHT, "lblFadeOutTime");
  gWQA.txtFadeOutTime =
      field(gnNextX + gnGap5, sy(2), sx(40), sy(21), "txtFadeOutTime", A("txtFadeOutTimeTT"), "0123456789.:");
  gWQA.lblTotalTime = label(gnNextX, sy(5), sx(100), sy(15), A("lblTotalTime"), GUI_TEXT_RIGHT, "lblTotalTime");
  gWQA.txtTotalTime = field(gnNextX + gnGap5, sy(2), sx(64), sy(21), "txtTotalTime");
  // Disabled, so the total is shown here but cannot be typed.
  setEnabled(gWQA.txtTotalTime, 0);
  gWQA.chkPLRepeat = ownCheck(nextX(12), sy(4), sx(92), sy(17), A("chkPLRepeat"), "chkPLRepeat", A("chkPLRepeatTT"));
  // Must come before nPauseX is worked out, because the next box is placed from this one's final
  // right edge.
  fitToCaption(gWQA.chkPLRepeat);
  // No wider than what is left of the row.
  const int nPauseX = plusX(rightOf(gWQA.chkPLRepeat), 12);
  gWQA.chkPauseAtEnd = ownCheck(nPauseX, sy(4), std::min(sx(92), gnEditorScaInnerWidth - nPauseX), sy(17),
                                A("chkPauseAtEnd"), "chkPauseAtEnd");
  // Comes last because it measures and moves the gadgets made above.
  fitFadeRow();
}

// Headings stand at the top of the container and their controls 15 below. The positions are fixed
// rather than chained, so widening one control means moving its neighbours by hand.
void createAudioRow() {
  // It ends at the detail container's edge rather than 2 past it.
  gWQA.cntAudio = jixContainerGadget(sx(4), sy(25), gnEditorScaInnerWidth - sx(4), sy(36), 0, "cntAudio");
  gWQA.lblOutputScreen = label(sx(3), 0, sx(39), sy(15), A("lblOutputScreen"), 0, "lblOutputScreen");
  gWQA.cboOutputScreen = combo(sx(2), sy(15), sx(40), sy(21), "cboOutputScreen", A("cboOutputScreenTT"));
  gWQA.lblSoundDevice = label(sx(49), 0, sx(120), sy(15), A("lblSoundDevice"), 0, "lblSoundDevice");
  gWQA.cboVidAudLogicalDev =
      combo(sx(48), sy(15), sx(127), sy(21), "cboVidAudLogicalDev", A("cboVidAudLogicalDevTT"));
  gWQA.lblSubTrim = label(sx(171), 0, sx(39), sy(15), C("Trim"), GUI_TEXT_CENTER, "lblSubTrim");
  // The trim's list as wide as "0dB" needs, the level slider giving up the room.
  gWQA.cboSubTrim = combo(sx(177), sy(15), sx(46), sy(21), "cboSubTrim");
  // One short of the base width, so that it ends where the dB heading starts.
  gWQA.lblSubLevel = label(sx(223), 0, sx(125), sy(15), A("lblSubLevel"), GUI_TEXT_CENTER, "lblSubLevel");
  // Starts at 225 and is 126 wide, so it ends at 351, exactly where the dB field begins.
  gWQA.sldLevel = slider("QA_Level_1", gWQA.cntAudio, sx(225), sy(15), sx(126), sy(21), 6, 0, 1000);
  gWQA.lblSubDb = label(sx(348), 0, sx(35), sy(15), C("dB"), GUI_TEXT_CENTER, "lblSubDb");
  gWQA.txtSubDBLevel = field(sx(351), sy(15), sx(52), sy(21), "txtSubDBLevel");
  setNumberField(gWQA.txtSubDBLevel);
  gWQA.lblSubPan = label(sx(454), 0, sx(26), sy(15), C("Pan"), GUI_TEXT_CENTER, "lblSubPan");
  gWQA.sldPan = slider("QA_Pan_1", gWQA.cntAudio, sx(415), sy(15), sx(105), sy(21), 2, 0, 1000);
  gWQA.btnSubCenter = button(sx(522), sy(15), sx(46), sy(21), B("Center"), "btnSubCenter", B("CenterTT"));
  gWQA.txtSubPan = field(sx(573), sy(15), sx(52), sy(21), "txtSubPan", "", "", GUI_STRING_NUMERIC);
  jixCloseGadgetList();  // cntAudio
}

// Two canvases of equal size are stacked in one black container, one for the still preview and one
// for video. Which is seen depends on visibility alone.
void createPreview() {
  gWQA.cntPreview = jixContainerGadget(sx(2), sy(20), sx(kPreviewWidth), sy(kPreviewHeight), 0, "cntPreview");
  editorbuild::ownColours(gWQA.cntPreview, -1, kBlack);
  // Looping over pointers to the two members lets one body create each canvas and store its number
  // in the right place.
  for (int* p : {&gWQA.cvsPreview, &gWQA.cvsVideo}) {
    *p = jixCanvasGadget(0, 0, sx(kPreviewWidth), sy(kPreviewHeight), GUI_CANVAS_KEYBOARD,
                         p == &gWQA.cvsPreview ? "cvsPreview" : "cvsVideo");
    // Each canvas is painted black at its actual pixel size. Drawing is stopped only if it was
    // started.
    if (guiStartDrawingCanvas(*p)) {
      guiBox(0, 0, guiGadgetWidth(*p), guiGadgetHeight(*p), kBlack);
      guiStopDrawing();
    }
  }
  // Both canvases cover the same rectangle, so the video one starts hidden and leaves the preview
  // in view.
  setVisible(gWQA.cvsVideo, 0);
  jixCloseGadgetList();  // cntPreview
}

// Needs cntPreview to exist: one container goes to its right, the other below it. The menu button
// and progress slider are then placed from those two containers, after both are closed, so they
// belong to cntSelectedItem.
void createPositionSliders() {
  gWQA.cntYPosAndSize = jixContainerGadget(rightOf(gWQA.cntPreview) + 1, guiGadgetY(gWQA.cntPreview), sx(39),
                                           sy(kPreviewHeight), 0, "cntYPosAndSize");
  gWQA.lblYPos = label(0, 0, sx(23), sy(15), A("sldYPos"), 0, "lblYPos");
  // A caption wider than its base width in the font in use widens its label
  // rather than being cut off (here and for the size caption below).
  widenToText(gWQA.lblYPos, 0);
  int r = sy(15);
  gWQA.sldYPos = positionSlider("QA_yPos", gWQA.cntYPosAndSize, 4, r, sx(19), sy(70), 12, 5000, 1);
  // The column fills the preview's height exactly at base scale: the size caption starts at 15 +
  // 71 = 86, its slider at 86 + 15 = 101, and that slider's 70 ends at 171.
  r = plusY(r, 71);
  gWQA.lblSize = label(0, r, sx(30), sy(15), A("sldSize"), 0, "lblSize");
  widenToText(gWQA.lblSize, 0);
  r = plusY(r, 15);
  gWQA.sldSize = positionSlider("QA_Size", gWQA.cntYPosAndSize, sx(4), r, sx(19), sy(70), 12, 500, 2);
  jixCloseGadgetList();  // cntYPosAndSize
  gWQA.cntXPosAndAspect =
      jixContainerGadget(sx(3), plusY(bottomOf(gWQA.cntPreview), 1), sx(260), sy(42), 0, "cntXPosAndAspect");
  gWQA.lblXPos = rightLabel(0, sy(3), sx(40), sy(15), A("sldXPos"), "lblXPos");
  gWQA.sldXPos = positionSlider("QA_xPos", gWQA.cntXPosAndAspect, nextX(4), 0, sx(104), sy(19), 11, 5000, 1);
  gWQA.lblAspectRatioType =
      rightLabel(0, plusY(sy(21), 4), sx(40), sy(15), A("lblAspectRatioType"), "lblAspectRatioType");
  gWQA.cboAspectRatioType = combo(nextX(4), sy(21), sx(104), sy(21), "cboAspectRatioType");
  gWQA.sldAspect = positionSlider("QA_Aspect", gWQA.cntXPosAndAspect, nextX(4), sy(21), sx(104), sy(19), 11, 500, 0);
  jixCloseGadgetList();  // cntXPosAndAspect
  const int nYPosX = guiGadgetX(gWQA.cntYPosAndSize);
  // Placed by its right edge, 24 past the left of the vertical column. At base scale the column
  // starts at 2 + 304 + 1 = 307, so the button runs from 271 to 331 and clears cntXPosAndAspect,
  // which ends at 263.
  gWQA.mbgOther = jixMenuButtonGadget(plusX(nYPosX, 24) - sx(60), plusY(guiGadgetY(gWQA.cntXPosAndAspect), 9),
                                      sx(60), sy(23), A("mbgOther"), 0, "mbgOther");
  const int x = guiGadgetX(gWQA.cntPreview);
  // Runs from the preview's left edge to 23 past the column's left: at base scale from 2 to 330, a
  // width of 328.
  gWQA.sldFileProg = slider("QA_FileProg", gWQA.cntSelectedItem, x, plusY(bottomOf(gWQA.cntXPosAndAspect), 5),
                            plusX(nYPosX, 23) - x, sy(19), 0, 0, 1000);
  // Both names hold the same slider, so a change made through one is seen through the other.
  gWQA.sldProgress = gWQA.sldFileProg;
}

// Expects cntHighlightFileName to be open and closes it itself, unlike createVideoFields and
// createPictureFields, which leave that to createRHS. A second close in the caller would close
// cntRHS too early.
void createFileName(int nColour) {
  const int W = guiGadgetWidth(gWQA.cntHighlightFileName);
  gWQA.lnHighlight = line(0, sy(43), W, 1, nColour, "lnHighlight");
  gWQA.lblFileName = label(sx(6), sy(2), sx(134), sy(15), A("lblFileName"), 0, "lblFileName");
  jixSetGadgetFont(gWQA.lblFileName, kFontBold);
  gWQA.chkShowFileFolders = ownCheck(gnNextX, sy(2), sx(120), sy(17), C("ShowFileFolders"), "chkShowFileFolders");
  // At base scale the field ends at W - 24, leaving room for the 1-pixel gap and the 20-wide
  // browse button, which ends at W - 3.
  gWQA.txtFileName = field(sx(6), sy(19), plusX(W, -30), sy(21), "txtFileName");
  setEnabled(gWQA.txtFileName, 0);
  gWQA.cmdBrowse = button(gnNextX + 1, sy(20), sx(20), sy(20), "...", "cmdBrowse", A("cmdBrowseTT"));
  jixCloseGadgetList();  // cntHighlightFileName
}

// Called from createVideoFields once txtStartAt exists, because it takes its position from that
// field. Its height of 42 spans the two 21-high rows of start and end: caption in the upper half,
// buttons in the lower.
void createSetClr() {
  gWQA.cntSetClr =
      jixContainerGadget(plusX(rightOf(gWQA.txtStartAt), 16), guiGadgetY(gWQA.txtStartAt), sx(170), sy(42), 0,
                         "cntSetClr");
  gWQA.lblSetClr = label(0, sy(3), sx(170), sy(15), "", 0, "lblSetClr");
  // These one-character captions are meant for the symbol font set below. In an ordinary font they
  // would show as plain letters and signs.
  gWQA.btnSetClrSet = jixButtonGadget(0, sy(21), sx(21), sy(21), "l", 0, "btnSetClrSet");
  gWQA.btnSetClrClear = jixButtonGadget(gnNextX, sy(21), 21, sy(21), "m", 0, "btnSetClrClear");
  gWQA.btnSetClrLeft = jixButtonGadget(gnNextX, sy(21), 21, sy(21), "\u00D7", 0, "btnSetClrLeft");
  gWQA.btnSetClrRight = jixButtonGadget(gnNextX, sy(21), 21, sy(21), "\u00D8", 0, "btnSetClrRight");
  // The table copies the gadget numbers, so it has to be built after the four buttons.
  const std::pair<int, const char*> kTips[] = {{gWQA.btnSetClrSet, "SCSetTT"},
                                               {gWQA.btnSetClrClear, "SCClearTT"},
                                               {gWQA.btnSetClrLeft, "SCLeftTT"},
                                               {gWQA.btnSetClrRight, "SCRightTT"}};
  for (const auto& [n, sKey] : kTips) jixGadgetToolTip(n, B(sKey));
  for (const auto& t : kTips) jixSetGadgetFont(t.first, kFontSymbols);
  jixCloseGadgetList();  // cntSetClr
  setVisible(gWQA.cntSetClr, 0);
}

void createVideoFields() {
  // Makes one caption and its field at row top r. The caption sits 4 lower so that its text lines
  // up with the field's, and the field follows the caption through nextX, so the two calls must
  // stay together.
  const auto row = [](int r, int* pLabel, const std::string& sLabel, const char* sLabelName, int* pField,
                      const char* sFieldName, const std::string& sTip, const char* sValid, int nFlags) {
    *pLabel = rightLabel(sx(10), plusY(r, 4), sx(70), sy(15), sLabel, sLabelName);
    *pField = field(nextX(7), r, sx(64), sy(21), sFieldName, sTip, sValid, nFlags);
  };
  // At base scale the rows start at 0, 21, 42 and 63, and the level slider at 63 + 22 = 85, ending
  // at 106 within the container's 108.
  int r = 0;
  row(r, &gWQA.lblFileLength, A("lblFileLength"), "lblFileLength", &gWQA.txtFileLength, "txtFileLength",
      A("txtFileLengthTT"), "", JIX_STRING_READONLY);
  r = plusY(r, 21);
  row(r, &gWQA.lblStartAt, C("StartAt"), "lblStartAt", &gWQA.txtStartAt, "txtStartAt", A("txtStartAtTT"),
      "0123456789.:", 0);
  r = plusY(r, 21);
  row(r, &gWQA.lblEndAt, C("EndAt"), "lblEndAt", &gWQA.txtEndAt, "txtEndAt", A("txtEndAtTT"), "0123456789.:", 0);
  r = plusY(r, 21);
  row(r, &gWQA.lblPlayLength, A("lblPlayLength"), "lblPlayLength", &gWQA.txtPlayLength, "txtPlayLength",
      A("txtPlayLengthTT"), "", JIX_STRING_READONLY);
  createSetClr();
  const int R = plusY(guiGadgetY(gWQA.txtPlayLength), 22);
  gWQA.lblRelLevel = rightLabel(sx(10), plusY(R, 4), sx(70), sy(15), A("lblRelLevel"), "lblRelLevel");
  // 87 is 10 + 70 + 7, the caption's left, its width and the gap, so the slider lines up with the
  // fields above it.
  gWQA.sldRelLevel = slider("QA_RelLevel", gWQA.cntVideoFields, sx(87), R, sx(150), sy(21), 8, 0, 100);
}

void createPictureFields() {
  gWQA.lblDisplayTime = rightLabel(sx(10), sy(3), sx(69), sy(15), A("lblDisplayTime"), "lblDisplayTime");
  gWQA.txtDisplayTime =
      field(nextX(7), 0, sx(64), sy(21), "txtDisplayTime", A("txtDisplayTimeTT"), "0123456789.:");
  gWQA.chkContinuous =
      ownCheck(nextX(16), sy(1), sx(92), sy(17), A("chkContinuous"), "chkContinuous", A("chkContinuousTT"));
  // The later rows are aligned to this field's real left edge, which depends on how the caption
  // and gap were rounded.
  const int x = guiGadgetX(gWQA.txtDisplayTime);
  const int r1 = sy(27);
  // Created with no width, because fitToCaption sets it on the next line. Without that call the
  // box would have no room to show.
  gWQA.chkLogo = ownCheck(x, r1, 0, sy(17), A("chkLogo"), "chkLogo", A("chkLogoTT"));
  fitToCaption(gWQA.chkLogo);
  const int r2 = plusY(r1, 35);
  gWQA.mbgRotate = jixMenuButtonGadget(x, plusY(r2, 7), sx(70), sy(21), A("mbgRotate"), 0, "mbgRotate");
  gWQA.lblRotateInfo = label(nextX(7), r2, sx(200), sy(30), "", 0, "lblRotateInfo");
}

// Takes the space right of the vertical sliders and below the heading, less 20 at the bottom for
// the preview tick box that createSelectedItem adds. At base scale y is 17 + 4 = 21 and h is 265 -
// 21 - 20 = 224.
void createRHS(int nColour) {
  const int x = rightOf(gWQA.cntYPosAndSize), y = plusY(bottomOf(gWQA.lblSelectedItem), 4);
  const int w = guiGadgetWidth(gWQA.cntSelectedItem) - x;
  const int h = plusY(guiGadgetHeight(gWQA.cntSelectedItem) - y, -20);
  gWQA.cntRHS = jixContainerGadget(x, y, w, h, 0, "cntRHS");
  // Four one-pixel lines form the border: top, bottom, left, right, in index order.
  gWQA.lnSelectedItem[0] = line(0, 0, w - 1, 1, nColour, indexed("lnSelectedItem", 0));
  gWQA.lnSelectedItem[1] = line(0, h - 1, w - 1, 1, nColour, indexed("lnSelectedItem", 1));
  gWQA.lnSelectedItem[2] = line(0, 0, 1, h - 1, nColour, indexed("lnSelectedItem", 2));
  gWQA.lnSelectedItem[3] = line(w - 1, 0, 1, h - 1, nColour, indexed("lnSelectedItem", 3));
  // Starts inside the border and is 4 narrower than cntRHS, so it does not cover the lines.
  gWQA.cntHighlightFileName = jixContainerGadget(sx(2), 1, plusX(w, -4), sy(44), 0, "cntHighlightFileName");
  createFileName(nColour);
  gWQA.lblFileType = rightLabel(sx(10), sy(48), sx(70), sy(15), A("lblFileType"), "lblFileType");
  gWQA.txtFileType = field(nextX(7), sy(48), sx(177), sy(21), "txtFileType", "", "",
                           JIX_STRING_READONLY | GUI_STRING_BORDERLESS);
  gWQA.cntVideoFields = jixContainerGadget(sx(1), sy(69), plusX(w, -2), sy(108), 0, "cntVideoFields");
  createVideoFields();
  jixCloseGadgetList();  // cntVideoFields
  setVisible(gWQA.cntVideoFields, 0);
  const int n = gWQA.cntVideoFields;
  // Laid exactly over the video fields by reading back their pixel geometry, so a change to that
  // container carries over. Both start hidden, since they share the place and suit different kinds
  // of file.
  gWQA.cntPictureFields =
      jixContainerGadget(guiGadgetX(n), guiGadgetY(n), guiGadgetWidth(n), guiGadgetHeight(n), 0, "cntPictureFields");
  createPictureFields();
  jixCloseGadgetList();  // cntPictureFields
  setVisible(gWQA.cntPictureFields, 0);
  const int b = bottomOf(gWQA.cntVideoFields);
  // Headings too wide for the font in use widen to the right; the time's
  // heading and field then move right together.
  gWQA.lblTransType = label(sx(30), b, sx(113), sy(15), A("lblTransType"), 0, "lblTransType");
  gWQA.lblTransTime = headingBeside(gWQA.lblTransType, sx(143), sx(64), A("lblTransTime"), "lblTransTime");
  gWQA.cboTransType = combo(sx(31), plusY(b, 16), sx(104), sy(21), "cboTransType", A("cboTransTypeTT"));
  // Placed from where its heading ended up, so it follows when the type heading had to widen.
  gWQA.txtTransTime = field(fieldBelowHeading(gWQA.lblTransTime, sx(64)), plusY(b, 16), sx(64), sy(21),
                            "txtTransTime", A("txtTransTimeTT"));
  jixCloseGadgetList();  // cntRHS
}

void createSelectedItem(int nColour) {
  // The height of 265 is a starting value, but createRHS works its own height out from it, so
  // changing it changes the right-hand side as well.
  gWQA.cntSelectedItem = jixContainerGadget(1, sy(65), gnEditorScaInnerWidth - 2, sy(265), 0, "cntSelectedItem");
  gWQA.lblSelectedItem = label(0, 0, guiGadgetWidth(gWQA.cntSelectedItem), sy(17), "", 0, "lblSelectedItem");
  jixSetGadgetFont(gWQA.lblSelectedItem, kFontNineBold);
  setReverseEditorColors(gWQA.lblSelectedItem, 1);
  // These three calls depend on their order: the sliders are placed from the preview, and the
  // right-hand side from the sliders and the heading.
  createPreview();
  createPositionSliders();
  createRHS(nColour);
  // No wider than the container it stands in.
  const int x = plusX(guiGadgetX(gWQA.cntRHS), 12);
  gWQA.chkPreviewOnOutputScreen =
      ownCheck(x, plusY(bottomOf(gWQA.cntRHS), 3), std::min(sx(300), guiGadgetWidth(gWQA.cntSelectedItem) - x),
               sy(17), A("chkPreviewOnOutputScreen"), "chkPreviewOnOutputScreen");
  jixCloseGadgetList();  // cntSelectedItem
  // The final height is known only now. At base scale the tick box runs from 21 + 224 + 3 = 248 to
  // 265, so the container grows to 269.
  guiResizeGadget(gWQA.cntSelectedItem, GUI_KEEP, GUI_KEEP, GUI_KEEP,
                  plusY(bottomOf(gWQA.chkPreviewOnOutputScreen), 4));
}

void createSideBarAndTest() {
  // Must be read after createSelectedItem has set the final height, or the strip would overlap the
  // bottom of that container.
  const int y = bottomOf(gWQA.cntSelectedItem);
  gWQA.cntSideBar = jixContainerGadget(sx(3), y, sx(150), sy(28), 0, "cntSideBar");
  setAllowEditorColors(gWQA.cntSideBar, 0);
  for (int i = 0; i < 4; i++)
    gWQA.imgButtonTBS[i] =
        jixStandardButton(sx(2 + 24 * i), sy(2), sx(24), sy(24), kSideButtonCodes[i], indexed("imgButtonTBS", i));
  // The four buttons before it start at 2, 26, 50 and 74, so the last ends at 98, where this one
  // begins.
  gWQA.cmdRename = button(sx(98), sy(2), sx(50), sy(23), B("Rename"), "cmdRename");
  // A longer caption widens the button, and the bar, by as much.
  if (const int dx = guiCaptionWidth(gWQA.cmdRename) - guiGadgetWidth(gWQA.cmdRename); dx > 0) {
    // A caption needing 65 in the 50-wide button gives dx = 15: the button becomes 65 and the bar
    // 165. The test strip then starts 15 further right and is 15 narrower, because both its values
    // are taken from the bar's right edge.
    guiResizeGadget(gWQA.cmdRename, GUI_KEEP, GUI_KEEP, guiGadgetWidth(gWQA.cmdRename) + dx, GUI_KEEP);
    guiResizeGadget(gWQA.cntSideBar, GUI_KEEP, GUI_KEEP, guiGadgetWidth(gWQA.cntSideBar) + dx, GUI_KEEP);
  }
  jixCloseGadgetList();  // cntSideBar
  const int x = plusX(rightOf(gWQA.cntSideBar), 8);
  gWQA.cntTest = jixContainerGadget(x, y, plusX(guiGadgetWidth(gWQA.cntSubDetailA) - x, -2), sy(28), 0, "cntTest");
  editorbuild::ownColours(gWQA.cntTest, -1, kGrey);
  const auto transport = [](int bx, int nCode, const char* sName, const char* sTipKey) {
    const int n = jixStandardButton(bx, sy(2), sx(24), sy(24), nCode, sName);
    jixGadgetToolTip(n, B(sTipKey));
    return n;
  };
  gWQA.btnFirst = transport(sx(4), kBtnFirst, "btnFirst", "FirstTT");
  gWQA.btnPrev = transport(gnNextX, kBtnPrev, "btnPrev", "PrevTT");
  gWQA.btnPlay = transport(gnNextX, kBtnPlay, "btnPlay", "PlayFromHereTT");
  // Stands exactly on the play button and starts hidden, so the pair takes one place. As both have
  // the same width, gnNextX comes out the same and btnNext still follows directly.
  gWQA.btnPause = transport(guiGadgetX(gWQA.btnPlay), kBtnPause, "btnPause", "PauseTT");
  setVisible(gWQA.btnPause, 0);
  gWQA.btnNext = transport(gnNextX, kBtnNext, "btnNext", "NextTT");
  gWQA.btnLast = transport(gnNextX, kBtnLast, "btnLast", "LastTT");
  gWQA.btnFadeOut = transport(gnNextX, kBtnFadeOut, "btnFadeOut", "FadeOutTT");
  gWQA.btnStop = transport(gnNextX, kBtnStop, "btnStop", "StopTT");
  // Kept in a variable because the slider's position and its width both use it. The width then
  // fills the strip up to 8 short of its right edge.
  const int sxTest = nextX(8);
  gWQA.sldTestProg = slider("QA_TestProg", gWQA.cntTest, sxTest, sy(4),
                            plusX(guiGadgetWidth(gWQA.cntTest) - sxTest, -8), sy(19), 0, 0, 1000);
  jixCloseGadgetList();  // cntTest
}

// fillSlideShow is handed just the frame, so the colours reach it through this variable, which
// createfmEditQA sets before the frame is made.
tyColours gColours;

void fillSlideShow(tySubPanelFrame& f) {
  // Has to be first: it stores the scroll area and detail container in gWQA, and
  // createSideBarAndTest reads cntSubDetailA for the strip's width.
  takeFrame(gWQA, f, gWQA.scaSlideShow, gWQA.cntSubDetailA);
  createFadeRow();
  createAudioRow();
  createSelectedItem(gColours.nText);
  createSideBarAndTest();
}

void createTimeLineBand(int hB) {
  // The panel number is switched to this panel while the band is built and then put back to what
  // it was.
  const int nSavedPanel = gnCurrentEditorPanelNo;
  gnCurrentEditorPanelNo = JIX_WQA_PANEL;
  jixOpenGadgetList(gWET.cntSpecialQA);
  const int w = guiGadgetWidth(gWET.cntSpecialQA) - sx(4);
  // The outer height is the whole band, including the scroll bar and border, while the inner
  // height is the timeline alone, so there is nothing to scroll vertically.
  gWQA.scaTimeLine = jixScrollAreaGadget(sx(1), 0, w, hB, w - 2, sy(kTimeLineHeight), sx(76), GUI_SCROLLAREA_SINGLE,
                                         "scaTimeLine");
  guiSetGadgetAttribute(gWQA.scaTimeLine, GUI_ATTR_INNER_WIDTH, WQA_timeLineVisibleWidth());
  jixCloseGadgetList();  // scaTimeLine
  // Made after the scroll area is closed, so the marker belongs to the band itself. It does not
  // move when the timeline scrolls, and its x counts from the band's left edge.
  gWQA.lnDropMarker = line(0, 0, sx(2), sy(kTimeLineHeight), kBlack, "lnDropMarker");
  setVisible(gWQA.lnDropMarker, 0);
  jixCloseGadgetList();  // cntSpecialQA
  // Shown once its contents are in place.
  setVisible(gWET.cntSpecialQA, 1);
  gnCurrentEditorPanelNo = nSavedPanel;
}

}  // namespace

void createfmEditQA() {
  // Clears every stored gadget number first, so none is left over from an earlier creation.
  // Anything stored in gWQA before this line would be lost.
  gWQA = tyWQAGadgets{};
  gColours = panelColours();
  const int hB = makeRoomForTimeLine();
  gnCurrentEditorPanelNo = JIX_WQA_PANEL;
  createImages(gColours);
  // Where a captured video frame is rendered: sized by the video layer when it captures.
  jixOpenGadgetList(gWEC.cntSubPlaceHolder);
  // Has no size yet, lies 10 beyond the right pane's width and is hidden as well, so it takes up
  // no room in the editor.
  gWQA.cntForCaptureFrame =
      jixContainerGadget(guiGadgetWidth(gWET.cntRight) + sx(10), 0, 0, 0, 0, "cntForCaptureFrame");
  jixCloseGadgetList();  // cntForCaptureFrame
  setVisible(gWQA.cntForCaptureFrame, 0);
  jixCloseGadgetList();  // cntSubPlaceHolder
  tySubPanelFrameShape shape;
  shape.nDummyHeight = 15;
  shape.nInnerHeight = kPanelHeight;
  shape.fDetailGap = 0;
  createSubPanelFrame(JIX_WQA_PANEL, "scaSlideShow", "cntSubDetailA", fillSlideShow, shape);
  // Takes the height reserved earlier by makeRoomForTimeLine, so that the scroll area matches the
  // band it stands in.
  createTimeLineBand(hB);
  WQA_buildPopupMenu_Rotate();
  WQA_buildPopupMenu_Other();
  gnCurrentEditorPanelNo = 0;
  // Set last, so on a first creation the flag stays 0 until the gadgets and menus have been made.
  bQACreated = 1;
}

// The entries are added only when the menu itself could be created. On failure the panel is left
// without this menu and creation carries on.
void WQA_buildPopupMenu_Rotate() {
  if (jixCreatePopupImageMenu(WQA_mnuRotate)) WQA_buildMenuGroup_Rotate();
}

void WQA_buildPopupMenu_Other() {
  if (jixCreatePopupImageMenu(WQA_mnuOther)) WQA_buildMenuGroup_Other();
}
