// The cue properties panel built offscreen into the editor's right pane: the
// rows in their places, the four cue-label fields of which only the plain one
// shows, the description field keeping its right edge whatever the width of
// the captions, the captions and tips from the language table, the splitter's
// limits and position, and a picture.
#include <gtest/gtest.h>

#include <string>

#include "EditorTestEnv.h"

using namespace editortest;

namespace {

// Each test starts with the frame and the cue panel already built. A test that needs other
// captions has to close the editor and build both again.
class EditorCueProps : public EditorWindowTest {
 protected:
  void SetUp() override {
    EditorWindowTest::SetUp();
    buildFrame();
    createfmEditCue();
  }
};

TEST_F(EditorCueProps, RowsLieWhereTheBaseSizesPutThem) {
  EXPECT_EQ(gbWECCreated, 1);
  EXPECT_EQ(gnCurrentEditorPanelNo, 0);
  EXPECT_EQ(guiGetGadgetAttribute(gWEC.scaCueProperties, GUI_ATTR_INNER_WIDTH), 641);
  EXPECT_EQ(guiGetGadgetAttribute(gWEC.scaCueProperties, GUI_ATTR_INNER_HEIGHT), 167);
  EXPECT_EQ(rectOf(gWEC.lblCueProperties), (tyRect{0, 0, 641, 18}));
  EXPECT_EQ(rectOf(gWEC.lblCue), (tyRect{0, 21, 49, 17}));
  // The field starts 5 pixels after its 49-pixel label, at 54, and ends at 124. The label sits 3
  // pixels lower than the field.
  EXPECT_EQ(rectOf(gWEC.txtCueNormal), (tyRect{49 + 5, 18, 70, 25}));  // R1 = 18
  EXPECT_EQ(guiGadgetY(gWEC.txtDescr), 18);
  EXPECT_EQ(guiGadgetY(gWEC.txtPageNo), 44);  // R2
  EXPECT_EQ(guiGadgetX(gWEC.txtPageNo), guiGadgetX(gWEC.txtCue));
  EXPECT_EQ(guiGadgetY(gWEC.txtMidiCue), 44);
  // The right-hand fields step by 22 (18, 40, 62) and the left-hand ones by 26 (18, 44), so R2 and
  // R3 overlap in height and are not successive lines.
  EXPECT_EQ(guiGadgetY(gWEC.txtWhenReqd), 40);  // R3
  EXPECT_EQ(right(gWEC.txtWhenReqd), right(gWEC.txtDescr));
  EXPECT_EQ(guiGadgetY(gWEC.cboHideCueOpt), 62);  // R4
  EXPECT_EQ(right(gWEC.cboHideCueOpt), right(gWEC.txtWhenReqd));
  EXPECT_EQ(right(gWEC.lblHideCueOpt), guiGadgetX(gWEC.cboHideCueOpt) - 5);
  EXPECT_EQ(guiGadgetY(gWEC.lblActivationHdg), 69);                        // R5
  EXPECT_EQ(rectOf(gWEC.cboActivationMethod), (tyRect{11, 84, 117, 21}));  // R6
  for (int n : {gWEC.txtAutoActivateTime, gWEC.cboAutoActivatePosn, gWEC.cboAutoActivateCue, gWEC.cboHotkeyBank,
                gWEC.cboHotkey, gWEC.txtHotkeyLabel})
    EXPECT_EQ(guiGadgetY(n), 84) << getGadgetName(n);
  EXPECT_EQ(rectOf(gWEC.cboAutoActivateCue), (tyRect{442, 84, 178, 21}));
  // Ends at 620, the same right edge as cboAutoActivateCue above it (442 + 178).
  EXPECT_EQ(rectOf(gWEC.cntStandby), (tyRect{620 - 244, 108, 244, 48}));
  EXPECT_EQ(rectOf(gWEC.cboStandby), (tyRect{8, 19, 225, 21}));
  // The boxes are 16 high in a 16-pixel step, so they touch: 18 + 16 = 34 and 34 + 16 = 50.
  const int nCheckY[3] = {18, 34, 50};
  const int nChecks[3] = {gWEC.chkEnabled, gWEC.chkExclusive, gWEC.chkWarningBeforeEnd};
  for (int i = 0; i < 3; i++) EXPECT_EQ(rectOf(nChecks[i]), (tyRect{532, nCheckY[i], 100, 16}));
  // The hotkey row: each label grown to its text, its field the gap after it.
  EXPECT_EQ(guiGadgetX(gWEC.cboHotkeyBank), right(gWEC.lblHotkeyBank) + 5);
  EXPECT_EQ(guiGadgetX(gWEC.cboHotkey), right(gWEC.lblHotkey) + 5);
  EXPECT_EQ(guiGadgetX(gWEC.txtHotkeyLabel), right(gWEC.lblHotkeyLabel) + 5);
  // 71 is the least width; a longer caption may widen the label and push its field to the right.
  EXPECT_GE(guiGadgetWidth(gWEC.lblHotkeyLabel), 71);
}

TEST_F(EditorCueProps, OnlyThePlainCueLabelFieldShows) {
  // txtCue is a second name for whichever of the four fields is in use, and starts as the plain
  // one. Layout read through txtCue holds for the others too, as they share its rectangle.
  EXPECT_EQ(gWEC.txtCue, gWEC.txtCueNormal);
  EXPECT_FALSE(hidden(gWEC.txtCueNormal));
  for (int n : {gWEC.txtCueUC, gWEC.txtCueFR, gWEC.txtCueUCFR}) {
    EXPECT_TRUE(hidden(n)) << getGadgetName(n);
    EXPECT_EQ(rectOf(n), rectOf(gWEC.txtCueNormal));
  }
  EXPECT_EQ(props(gWEC.txtCueNormal).nGType, JIX_GTYPE_STRING);
  // Two independent properties give the four fields: upper case and read-only. The plain field has
  // neither, UC the first, FR the second and UCFR both.
  EXPECT_EQ(props(gWEC.txtCueUC).bUpperCase, 1);
  EXPECT_EQ(props(gWEC.txtCueFR).nGType, JIX_GTYPE_STRING_READONLY);
  EXPECT_EQ(props(gWEC.txtCueFR).bUpperCase, 0);
  EXPECT_EQ(props(gWEC.txtCueUCFR).nGType, JIX_GTYPE_STRING_READONLY);
  EXPECT_EQ(props(gWEC.txtCueUCFR).bUpperCase, 1);
  // What the logic shows for the cue's activation method starts hidden.
  for (int n : {gWEC.lblDisabled, gWEC.lblHidden, gWEC.chkWarningBeforeEnd, gWEC.cntTBC, gWEC.cntMTCStartTime})
    EXPECT_TRUE(hidden(n)) << getGadgetName(n);
}

TEST_F(EditorCueProps, DescriptionKeepsItsRightEdgeWhateverTheCaptionWidths) {
  const int nRightEdge = right(gWEC.txtDescr);
  const int nNarrowWidth = guiGadgetWidth(gWEC.txtDescr);
  // From the cue field run a 12-pixel gap, the caption, a 5-pixel gap and the description; caption
  // and description share 377 pixels. With the cue field ending at 124, the right edge is 124 + 12
  // + 5 + 377 = 518.
  EXPECT_EQ(nRightEdge, right(gWEC.txtCue) + 12 + 5 + 377);
  closeEditor();
  // Set after the old panel is closed and before the new one is built, since captions are measured
  // during the build.
  LangOverride longer("WEC", "lblWhenReqd", "When this cue is required");
  const int nWide = GetTextWidth("When this cue is required", 1);
  // Stops the test if the font makes the longer caption too narrow to widen the column, as the
  // checks below would then prove nothing.
  ASSERT_GT(nWide, 84);
  buildFrame();
  createfmEditCue();
  // The override changes lblWhenReqd, yet lblDescr widens as well: the two captions form one
  // column as wide as the longer.
  EXPECT_EQ(guiGadgetWidth(gWEC.lblDescr), nWide);
  // Whatever the caption gains the field loses: a caption 130 wide would leave 247.
  EXPECT_EQ(guiGadgetWidth(gWEC.txtDescr), 377 - nWide);
  EXPECT_LT(guiGadgetWidth(gWEC.txtDescr), nNarrowWidth);
  EXPECT_EQ(right(gWEC.txtDescr), nRightEdge);
  EXPECT_EQ(right(gWEC.txtWhenReqd), nRightEdge);
}

TEST_F(EditorCueProps, CaptionsTipsAndMarksComeFromTheLanguageTable) {
  EXPECT_EQ(guiGetGadgetText(gWEC.lblCueProperties), " Cue Properties");
  EXPECT_EQ(props(gWEC.lblCueProperties).bReverseEditorColors, 1);
  EXPECT_EQ(guiGetGadgetText(gWEC.lblCue), "Cue");
  EXPECT_EQ(guiGetGadgetText(gWEC.lblDescr), "Description");
  EXPECT_EQ(guiGetGadgetText(gWEC.lblDisabled), "! Disabled !");
  EXPECT_EQ(props(gWEC.lblDisabled).bAllowEditorColors, 0);
  // Red is in the lowest byte, so this value is yellow and not cyan.
  EXPECT_EQ(guiGetGadgetColor(gWEC.lblHidden, GUI_COLOR_BACK), 0x00FFFF);
  EXPECT_EQ(guiGetGadgetText(gWEC.lblActivationHdg), "Activation (how the cue is started)");
  EXPECT_EQ(guiGetGadgetText(gWEC.lblAutoStartPosition), "seconds");
  EXPECT_EQ(guiGetGadgetText(gWEC.lblStandby), "Standby Control");
  EXPECT_EQ(guiGetGadgetText(gWEC.lblTimeOfDay), "Time of Day");
  EXPECT_EQ(getOwnText(gWEC.chkEnabled), "Enabled");
  EXPECT_EQ(getOwnText(gWEC.chkExclusive), "Exclusive Cue");
  EXPECT_EQ(guiGetGadgetToolTip(gWEC.txtCueUCFR), "Cue Number or Identifier");
  EXPECT_EQ(guiGetGadgetToolTip(gWEC.cboStandby), "Standby option");
  EXPECT_EQ(guiGetGadgetToolTip(gWEC.txtMTCStartPart[2]), "Set the required MTC start time in the format hh:mm:ss.ff");
  EXPECT_EQ(props(gWEC.txtMidiCue).sValidChars, "0123456789.");
  // Captions sized to their text show it whole, on one line.
  for (int n : {gWEC.lblMidiCue, gWEC.lblWhenReqd, gWEC.lblHideCueOpt, gWEC.lblActivationHdg}) {
    // Checked against both the gadget's own required width and the measured text, so neither
    // measure alone decides that the caption fits.
    EXPECT_GE(guiGadgetWidth(n), guiGadgetRequiredWidth(n)) << getGadgetName(n);
    EXPECT_GE(guiGadgetWidth(n), GetTextWidth(guiGetGadgetText(n), 1)) << getGadgetName(n);
  }
  // Every control of the panel is the cue panel's; combo boxes start empty.
  for (int n = gWEC.scaCueProperties; n <= gWEC.splEditH; n++) {
    // The loop walks gadget numbers, which works only while scaCueProperties is the first gadget
    // made for the panel and splEditH the last. Numbers in between that do not belong to the
    // editor window are passed over.
    if (props(n).nWindowNo != WET) continue;
    EXPECT_EQ(props(n).nEditorPanelNo, JIX_EDITOR_PANEL_CUE) << getGadgetName(n);
  }
  EXPECT_EQ(guiCountGadgetItems(gWEC.cboActivationMethod), 0);
  for (int i = 0; i < 4; i++) {
    EXPECT_TRUE(guiGadgetDisabled(gWEC.txtTimeProfile[i]));
    // The four time-of-day fields are stacked without gaps, at 0, 21, 42 and 63.
    EXPECT_EQ(guiGadgetY(gWEC.txtTimeOfDay[i]), 21 * i);
    EXPECT_EQ(guiGadgetX(gWEC.txtTimeOfDay[i]), 124);
  }
}

TEST_F(EditorCueProps, TimecodeStartPartsSitBetweenTheirSeparators) {
  // The sizes are measured, not fixed, so the test holds for any font. The extra pixel is the gap
  // between a part and its colon.
  const int nPart = GetTextWidth(" 88 ", 1), nSep = GetTextWidth(":", 1) + 1;
  EXPECT_EQ(guiGadgetWidth(gWEC.cntMTCStartTime), 4 * nPart + 3 * nSep + 4 * guiEdgeWidth());
  EXPECT_EQ(guiGadgetX(gWEC.cntMTCStartTime), guiGadgetX(gWEC.cntTBC));
  for (int i = 0; i < 4; i++) {
    SCOPED_TRACE(i);
    // With parts 24 wide and separators 5, the parts start at 1, 30, 59 and 88. The first part
    // ends at 25, its colon starts at 26 and has 4 pixels before the next part.
    EXPECT_EQ(rectOf(gWEC.txtMTCStartPart[i]), (tyRect{1 + i * (nPart + nSep), 1, nPart, 20}));
    if (i < 3) {
      EXPECT_EQ(guiGadgetX(gWEC.lblMTCStartSep[i]), right(gWEC.txtMTCStartPart[i]) + 1);
      EXPECT_EQ(guiGetGadgetText(gWEC.lblMTCStartSep[i]), ":");
    }
  }
}

TEST_F(EditorCueProps, SplitterStopsAtTheCueLabelRowAndAtThePanelsContent) {
  // The upper pane may shrink until only the cue label row is left: 18 + 25 + 4 = 47.
  const int nFirstMin = bottom(gWEC.txtCue) + 4;
  EXPECT_EQ(guiGetGadgetAttribute(gWEC.splEditH, GUI_ATTR_FIRST_MINIMUM), nFirstMin);
  const int nHeight = guiGadgetHeight(gWEC.splEditH);
  EXPECT_EQ(nHeight, guiGadgetHeight(gWET.cntRight));
  EXPECT_EQ(guiGadgetWidth(gWEC.splEditH), gnEditorScaWidth);
  // A splitter has no maximum for its first pane, so the limit is set through the second: what
  // remains after this minimum and the separator is 167 + 4 = 171.
  EXPECT_EQ(guiGetGadgetAttribute(gWEC.splEditH, GUI_ATTR_SECOND_MINIMUM),
            nHeight - 167 - gnSplitterSeparatorHeight - 4);
  EXPECT_EQ(guiGetGadgetState(gWEC.splEditH), 107);  // the preference, reset by the frame
  // A position below the minimum is not refused but moved to the nearest allowed one, here 47.
  guiSetGadgetState(gWEC.splEditH, 5);
  EXPECT_EQ(guiGetGadgetState(gWEC.splEditH), nFirstMin);
  // Asking for the full height shows the upper limit in the same way, and the splitter stops at
  // 171.
  guiSetGadgetState(gWEC.splEditH, nHeight);
  EXPECT_EQ(guiGetGadgetState(gWEC.splEditH), 167 + 4);
}

// As an auto-start cue shows it: the logic hides the hotkey fields that share
// the row, and the whole panel is in view.
TEST_F(EditorCueProps, Picture) {
  for (int n : {gWEC.lblHotkeyBank, gWEC.cboHotkeyBank, gWEC.lblHotkey, gWEC.cboHotkey, gWEC.lblHotkeyLabel,
                gWEC.txtHotkeyLabel})
    setVisible(n, 0);
  // Relies on that limit: the splitter stops where the whole content is in view, so the picture
  // needs no scrolling.
  guiSetGadgetState(gWEC.splEditH, guiGadgetHeight(gWEC.splEditH));
  savePicture("editor-cue-properties");
  EXPECT_FALSE(hidden(gWEC.scaCueProperties));
  EXPECT_EQ(guiGadgetHeight(gWEC.scaCueProperties), 167 + 4);
}

}  // namespace
