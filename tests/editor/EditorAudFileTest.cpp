// The audio-file sub-cue's panel on a running production: a recorder's WAV
// file shown with its times, device row and graph (a picture, with the
// marker and the values behind it), Start At typed and nudged with
// Ctrl+Right under undo, and each refused time giving one box with the focus
// back on its field.
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "EditorShow.h"
#include "common/Levels.h"
#include "common/StringUtils.h"
#include "dialogs/AudFileRequester.h"
#include "dialogs/fmCollectFiles.h"
#include "dialogs/fmFavFiles.h"
#include "dialogs/fmFileLocator.h"
#include "dialogs/fmImport.h"
#include "dialogs/fmImportCSV.h"
#include "dialogs/fmImportDevs.h"
#include "platform/audio/JixAudio.h"
#include "editor/fmEditQF.h"
#include "common/TimeText.h"
#include "graph/Graph2.h"
#include "graph/LvlEnv.h"
#include "mainwin/CueGrid.h"
#include "mainwin/SliderControl.h"
#include "startup/Globals.h"
#include "startup/ProdLevel.h"
#include "ui/InterfaceUtils.h"
#include "windows/AudFilePanelBuilder.h"

using namespace editortest;

namespace {

constexpr int kVkRight = 0x27, kVkLeft = 0x25;
constexpr double kStep16 = 1.0 / 32768.0;

// The first frame from `from` on whose channels c0 and c0 + 1 do not hold the
// file's frame at fLevel (the sample of frame i is (i + 1) steps), -1 none.
int64_t firstWrongFrame(const audiotest::tyWav& w, int64_t from, int64_t count, int c0, float fLevel) {
  for (int64_t i = 0; i < count; i++) {
    if (from + i >= w.frames()) return from + i;
    for (int ch = c0; ch < c0 + 2; ch++)
      if (std::llround(w.at(from + i, ch) / (kStep16 * fLevel)) != i + 1) return from + i;
  }
  return -1;
}

class EditorAudFile : public EditorShow {
 protected:
  // A 3 s 16-bit 44.1 kHz recording on Front at -6 dB, starting at 0.5 s.
  void openOnRecording(bool bLoop = false) {
    addOutput("Rear", "3-4");
    q_ = addCue("Q1");
    aCue[q_].sDescr = "Recording";
    showtest::tyItemSpec it;
    it.sFile = pcmWav("rec.wav", 44100, 16, 3 * 44100, [](int64_t f, int c) {
      return 0.5 * std::sin(2.0 * M_PI * 440.0 * static_cast<double>(f) / 44100.0 + c);
    });
    it.sDBLevel = "-6";
    it.nStartAt = 500;
    j_ = addAudioSub(q_, it);
    if (bLoop) {
      tyAud& a = aAud[itemOf(j_)];
      a.bContainsLoop = true;
      a.nLoopStart = 1000;
      a.nLoopEnd = 2000;
    }
    openEditorOnCue(q_);
    ASSERT_EQ(nEditSubPtr, j_);
    ASSERT_EQ(gsEditorSubType, "F");
    k_ = nEditAudPtr;
  }
  // A 16-bit 44.1 kHz ramp on Front at 0 dB whose frame i holds i + 1 steps.
  static constexpr int64_t kRampFrames = 4410;
  void openOnRamp() {
    q_ = addCue("Q1");
    aCue[q_].sDescr = "Ramp";
    showtest::tyItemSpec it;
    it.sFile = pcmWav("ramp.wav", 44100, 16, kRampFrames,
                      [](int64_t f, int) { return static_cast<double>(f + 1) * kStep16; });
    it.sDBLevel = "0";
    j_ = addAudioSub(q_, it);
    openEditorOnCue(q_);
    k_ = nEditAudPtr;
  }
  // The graph canvas's colour at (x, y), as 0xBBGGRR.
  static int pixel(int x, int y) {
    guiStartDrawingCanvas(gWQF.cvsGraph);
    const int c = guiPoint(x, y) & 0xFFFFFF;
    guiStopDrawing();
    return c;
  }
  // Row d's trim combo set to the entry of nTrimDB, as the operator picks it.
  void chooseTrim(int d, int nTrimDB) {
    const int t = gWQF.cboTrim[d];
    int nItem = -1;
    for (int i = 0; i < guiCountGadgetItems(t); i++)
      if (guiGetGadgetItemData(t, i) == nTrimDB) nItem = i;
    ASSERT_GE(nItem, 0);
    guiSetActiveGadget(t);
    settle();
    guiSetGadgetState(t, nItem);
    settleAfter(40);
  }
  // Row d's device chosen in its combo, as the operator picks it.
  void chooseDevice(int d, const std::string& sDev) {
    const int c = gWQF.cboLogicalDevF[d];
    guiSetActiveGadget(c);
    settle();
    guiSetGadgetState(c, indexForComboBoxText(c, sDev, -1));
    settleAfter(40);
  }
  // Ctrl and an arrow key in the focused field, as the operator presses them.
  void ctrlArrow(int nField, int nVKey) {
    guiSetActiveGadget(nField);
    settle();
    guiInjectKey(nField, nVKey, true, GUI_MOD_CTRL);
    guiInjectKey(nField, nVKey, false, GUI_MOD_CTRL);
    settleAfter(60);
  }
  int q_ = 0, j_ = 0, k_ = 0;
};

// The requester answered as the operator's choice, and put back after.
class EditorAudFileChoice : public EditorAudFile {
 protected:
  void SetUp() override {
    EditorAudFile::SetUp();
    fnMedia_ = gfnMediaFileDialog;
  }
  void TearDown() override {
    gfnMediaFileDialog = fnMedia_;
    EditorAudFile::TearDown();
  }
  // A cue of two sub-cues keeping its default description, its first
  // sub-cue's, and the editor open on it; later.wav and opening.wav made to
  // be dropped.
  struct tyTwoSubCues {
    int j1 = 0, j2 = 0;
    std::string sLater, sOpening;
  };
  tyTwoSubCues openOnTwoSubCues() {
    tyTwoSubCues t;
    q_ = addCue("Q1");
    t.j1 = addAudioSub(q_, {indexTone("first.wav", showtest::framesOf(500))});
    t.j2 = addAudioSub(q_, {indexTone("second.wav", showtest::framesOf(500))});
    aSub[t.j1].sSubDescr = "first";
    aSub[t.j2].sSubDescr = "second";
    // Descriptions the program made, which follow a new file.
    aSub[t.j1].bDefaultSubDescr = aSub[t.j2].bDefaultSubDescr = true;
    aCue[q_].sDescr = "first";
    aCue[q_].bDefaultDescr = true;
    t.sLater = pcmWav("later.wav", 44100, 16, 44100, [](int64_t, int) { return 0.1; });
    t.sOpening = pcmWav("opening.wav", 44100, 16, 44100, [](int64_t, int) { return 0.1; });
    openEditorOnCue(q_);
    return t;
  }
  // Sub-cue j shown and the file dropped on its file name, asking nothing.
  void dropOnSub(int j, const std::string& sFile) {
    clickNode(aSub[j].nNodeKey);
    ASSERT_EQ(nEditSubPtr, j);
    guiInjectFileDrag(gWQF.txtFileName, {sFile}, 5, 5, true);
    settleAfter(40);
    ASSERT_EQ(takeBoxes(), "");
  }
  decltype(gfnMediaFileDialog) fnMedia_;
};

TEST_F(EditorAudFile, ShowsTheRecordingWithItsTimesDeviceRowAndGraph) {
  openOnRecording();
  const tyAud& a = aAud[k_];
  EXPECT_EQ(guiGetGadgetText(gWQF.lblSubCueType), " Sub-Cue Q1 <1> : Audio File");
  EXPECT_EQ(guiGetGadgetText(gWQF.txtFileName), a.sStoredFileName);
  EXPECT_NE(guiGetGadgetText(gWQF.txtFileTypeExt).find("Length: 3.000"), std::string::npos)
      << guiGetGadgetText(gWQF.txtFileTypeExt);
  EXPECT_EQ(guiGetGadgetText(gWQF.txtStartAt), "0.500");
  EXPECT_EQ(guiGetGadgetText(gWQF.txtEndAt), "");
  EXPECT_EQ(guiGetGadgetText(gWQF.txtCueDuration), "2.500");
  EXPECT_EQ(guiGetGadgetText(gWQF.cboLogicalDevF[0]), "Front");
  EXPECT_EQ(guiGetGadgetText(gWQF.cboLogicalDevF[1]), "");
  EXPECT_EQ(guiGetGadgetText(gWQF.txtDBLevel[0]), "-6.0");
  EXPECT_EQ(guiGetGadgetText(gWQF.txtPan[0]), "500");
  EXPECT_EQ(Sld_GetValue(gWQF.sldLevel[0]), levelToSliderValue(a.fBVLevel[0], 0.0f));
  EXPECT_FALSE(getEnabled(gWQF.txtLoopStart)) << "no loop";
  EXPECT_TRUE(getEnabled(gWQF.txtStartAt));
  EXPECT_EQ(rWQF.nCurrDevNo, 0);
  EXPECT_EQ(Sld_GetMax(gWQF.sldProgress), a.nCueDuration);
  EXPECT_FALSE(guiGadgetHidden(gWET.cntSpecialQF));
  // The graph: the whole file in view, the start marker at 0.5 s.
  const tyMG& g = rMG2;
  ASSERT_GT(g.fMsPerPixel, 0.0f);
  EXPECT_EQ(g.nViewStart, 0);
  EXPECT_EQ(gnGraphStartX, static_cast<int>(std::lround(500 / g.fMsPerPixel)));
  EXPECT_EQ(pixel(gnGraphStartX + g.nGraphLeft, g.nMarkerBandTop + 1), g.nColStart);
  // Above the waveform the background tells the playable part; on the
  // channels' centre lines the waveform shows, dimmer before the start.
  const int xBefore = g.nGraphLeft + gnGraphStartX / 2, xIn = g.nGraphLeft + (gnGraphStartX + gnGraphEndX) / 2;
  const int yTop = g.nGraphTop + 1;
  const int yLeftCentre = g.nGraphChannels == 2 ? g.nGraphTop + g.nGraphHeight / 4 : g.nGraphCentreY;
  EXPECT_EQ(pixel(xBefore, yTop), g.nColNotPlayableBack);
  EXPECT_EQ(pixel(xIn, yTop), g.nColPlayableBack);
  EXPECT_EQ(pixel(xBefore, yLeftCentre), g.nColWaveOutsideL);
  EXPECT_EQ(pixel(xIn, yLeftCentre), g.nColWaveL);
  picture("editor-audio-file-item.png");
}

TEST_F(EditorAudFile, StartAtTypedIsOneUndoGroupAndCtrlRightNudgesIt) {
  openOnRecording();
  typeInto(gWQF.txtStartAt, "1.5");
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_EQ(aAud[k_].nStartAt, 1500);
  EXPECT_EQ(guiGetGadgetText(gWQF.txtStartAt), "1.500");
  EXPECT_EQ(guiGetGadgetText(gWQF.txtCueDuration), "1.500");
  EXPECT_EQ(grWET.sUndoBtnAction.find("Start At") != std::string::npos, true) << grWET.sUndoBtnAction;
  undo();
  EXPECT_EQ(aAud[k_].nStartAt, 500) << "one undo takes the typing away";
  EXPECT_EQ(guiGetGadgetText(gWQF.txtStartAt), "0.500");
  redo();
  EXPECT_EQ(aAud[k_].nStartAt, 1500);

  ctrlArrow(gWQF.txtStartAt, kVkRight);
  EXPECT_EQ(aAud[k_].nStartAt, 1510);
  EXPECT_EQ(guiGetGadgetText(gWQF.txtStartAt), "1.510");
  ctrlArrow(gWQF.txtStartAt, kVkLeft);
  ctrlArrow(gWQF.txtStartAt, kVkLeft);
  EXPECT_EQ(aAud[k_].nStartAt, 1490);
  EXPECT_EQ(guiGetGadgetText(gWQF.txtStartAt), "1.490");
  // Stored as typed times are: changes of one field in a row are one group,
  // a step of its own after the redone typing.
  undo();
  EXPECT_EQ(aAud[k_].nStartAt, 1500) << "the nudges taken back together";
  undo();
  EXPECT_EQ(aAud[k_].nStartAt, 500) << "then the typing";
  redo();
  redo();
  EXPECT_EQ(aAud[k_].nStartAt, 1490);
  // A zero clears the field and means the beginning of the file.
  typeInto(gWQF.txtStartAt, "0");
  EXPECT_EQ(aAud[k_].nStartAt, -2);
  EXPECT_EQ(guiGetGadgetText(gWQF.txtStartAt), "");
}

// The Undo shows the panel again: a row the item does not use keeps its pan
// slider as it was, base at the centre, and is not drawn again on the way (a
// mark painted in the slider's corner stays).
TEST_F(EditorAudFile, AnUndoShowsTheUnusedRowsPanSlidersAsTheyWereWithoutDrawingThem) {
  openOnRecording();
  typeInto(gWQF.txtStartAt, "1.5");
  ASSERT_EQ(aAud[k_].nStartAt, 1500);
  constexpr int kMark = 0x030201;
  const int aRows[] = {1, 2, JIX_WQF_DEV_ROWS - 1};
  for (int d : aRows) {
    const tySldVars& v = aSldVars[static_cast<size_t>(gWQF.sldPan[d])];
    ASSERT_TRUE(guiStartDrawingCanvas(v.cvsSlider)) << d;
    guiBox(0, 0, 2, 2, kMark);
    guiStopDrawing();
  }
  undo();
  ASSERT_EQ(aAud[k_].nStartAt, 500);
  for (int d : aRows) {
    const tySldVars& v = aSldVars[static_cast<size_t>(gWQF.sldPan[d])];
    EXPECT_EQ(v.nBaseValue, 500) << d;
    EXPECT_EQ(v.nValue, 500) << d;
    EXPECT_EQ(guiGetGadgetText(gWQF.txtPan[d]), "500") << d;
    ASSERT_TRUE(guiStartDrawingCanvas(v.cvsSlider));
    EXPECT_EQ(guiPoint(1, 1) & 0xFFFFFF, kMark) << "row " << d << " drawn again";
    guiStopDrawing();
  }
}

TEST_F(EditorAudFile, APositionTypedMovesTheItemThereAndOneOutsideItsPlayablePartIsRefused) {
  openOnRecording();
  typeInto(gWQF.txtCurrPos, "1.25");
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_EQ(guiGetGadgetText(gWQF.txtCurrPos), "1.250");
  EXPECT_EQ(aAud[k_].nRelFilePos + aAud[k_].nAbsMin, 1250) << "the item stands at the typed time";
  EXPECT_EQ(Sld_GetValue(gWQF.sldProgress), 1250 - aAud[k_].nAbsMin);
  typeInto(gWQF.txtCurrPos, "0.2");
  const std::string sBox = takeBoxes();
  EXPECT_NE(sBox.find("(0.200) must be in the range 0.500 to "), std::string::npos) << sBox;
  EXPECT_EQ(aAud[k_].nRelFilePos + aAud[k_].nAbsMin, 1250) << "a refused time moves nothing";
}

TEST_F(EditorAudFile, EachRefusedTimeGivesOneBoxAndKeepsTheFocusOnItsField) {
  openOnRecording(true);
  struct Case {
    const char* sWhat;
    int tyWQFGadgets::*pField;
    const char* sTyped;
    const char* sShown;  // the field's text after the check
    std::string sBox;
  } cases[] = {
      {"a word the start does not take", &tyWQFGadgets::txtStartAt, "start", "start",
       "Validation Error\tThe value in 'Start At' (start) is not valid for this field\n"},
      {"a start at the end of the file", &tyWQFGadgets::txtStartAt, "2.999", "2.999",
       "Validation Error\tStart At (2.999) must be less than 2.999\n"},
      {"not a time", &tyWQFGadgets::txtEndAt, "1.2x", "1.2x",
       "Validation Error\tThe value in 'End At' (1.2x) is not valid for a time field\n"},
      {"a loop start after the loop end", &tyWQFGadgets::txtLoopStart, "2.5", "2.500",
       "Validation Error\tLoop Start (2.500) must be less than Loop End (2.000)\n"},
      {"a loop end before the loop start", &tyWQFGadgets::txtLoopEnd, "0.9", "0.900",
       "Validation Error\tLoop End (0.900) must be greater than Loop Start (1.000)\n"},
      {"one loop", &tyWQFGadgets::txtNumLoops, "1", "1",
       "Validation Error\tNumber of loops must be blank (for unlimited, ie manual control) or a number > 1\n"},
      {"more loops than a count holds", &tyWQFGadgets::txtNumLoops, "10000000000", "10000000000",
       "Validation Error\tNumber of loops must be blank (for unlimited, ie manual control) or a number > 1\n"},
  };
  const tyAud before = aAud[k_];
  std::string shown[std::size(cases)];
  for (size_t i = 0; i < std::size(cases); i++) shown[i] = guiGetGadgetText(gWQF.*cases[i].pField);
  for (const Case& c : cases) {
    const int g = gWQF.*c.pField;
    typeInto(g, c.sTyped);
    EXPECT_EQ(takeBoxes(), c.sBox) << c.sWhat;
    EXPECT_EQ(guiGetActiveGadget(WET), g) << c.sWhat;
    EXPECT_EQ(guiGetGadgetText(g), c.sShown) << c.sWhat << ": the field keeps the text";
    // The operator puts the field back as it was before going on.
    guiSetActiveGadget(g);
    settle();
    guiSetGadgetText(g, shown[&c - cases]);
    settle();
    guiSetActiveGadget(gWET.txtDummy);
    settleAfter(40);
    EXPECT_EQ(takeBoxes(), "") << c.sWhat;
  }
  EXPECT_EQ(aAud[k_].nStartAt, before.nStartAt);
  EXPECT_EQ(aAud[k_].nLoopStart, before.nLoopStart);
  EXPECT_EQ(aAud[k_].nLoopEnd, before.nLoopEnd);
  EXPECT_EQ(aAud[k_].nNumLoops, before.nNumLoops);
}

TEST_F(EditorAudFile, DraggingTheStartFlagMovesTheStartUnderOneUndo) {
  openOnRecording();
  const tyMG& g = rMG2;
  const int cvs = gWQF.cvsGraph;
  const int x0 = g.nGraphLeft + gnGraphStartX + 2, y = g.nMarkerBandTop + 1;
  const int nSteps[] = {10, 25, 40};
  guiInjectMouse(cvs, GUI_INJECT_MOVE, x0, y, 0);
  guiInjectMouse(cvs, GUI_INJECT_PRESS, x0, y, GUI_BUTTON_LEFT);
  settle();
  for (int dx : nSteps) {
    guiInjectMouse(cvs, GUI_INJECT_MOVE, x0 + dx, y, GUI_BUTTON_LEFT);
    settle();
  }
  guiInjectMouse(cvs, GUI_INJECT_RELEASE, x0 + 40, y, GUI_BUTTON_LEFT);
  settleAfter(40);
  const int nExpected = static_cast<int>(std::nearbyint(500 + 40.0f * g.fMsPerPixel));
  EXPECT_EQ(aAud[k_].nStartAt, nExpected);
  EXPECT_EQ(guiGetGadgetText(gWQF.txtStartAt), timeToStringT(nExpected, aAud[k_].nFileDuration));
  EXPECT_EQ(aAud[k_].nCueDuration, 3000 - nExpected);
  EXPECT_EQ(gnGraphStartX, static_cast<int>(std::lround(nExpected / g.fMsPerPixel))) << "the flag follows";
  // The flag's triangle at the foot of its line (the press made the Start
  // level point the one shown, its square and curve drawn over the line).
  EXPECT_EQ(pixel(g.nGraphLeft + gnGraphStartX + 1, g.nMarkerBandBottom - 1), g.nColStart);
  picture("editor-audio-file-start-dragged.png");
  undo();
  EXPECT_EQ(aAud[k_].nStartAt, 500) << "the whole drag is one undo";
  EXPECT_EQ(guiGetGadgetText(gWQF.txtStartAt), "0.500");
  // Dragged past the end, the start stops where the end's level point lets it.
  const int nMax = getMaxTimeForPoint(k_, aAud[k_].nAbsStartAt);
  ASSERT_GT(nMax, 2900);
  guiInjectMouse(cvs, GUI_INJECT_MOVE, x0, y, 0);
  guiInjectMouse(cvs, GUI_INJECT_PRESS, x0, y, GUI_BUTTON_LEFT);
  settle();
  guiInjectMouse(cvs, GUI_INJECT_MOVE, x0 + g.nVisibleWidth, y, GUI_BUTTON_LEFT);
  settle();
  guiInjectMouse(cvs, GUI_INJECT_RELEASE, x0 + g.nVisibleWidth, y, GUI_BUTTON_LEFT);
  settleAfter(40);
  EXPECT_EQ(aAud[k_].nStartAt, nMax);
}

// The end flag dragged in from the file's end sets the end there; dragged
// back out past the file's end it stops at the file's last millisecond,
// which stays a real end; the two drags are one undo.
TEST_F(EditorAudFile, TheEndFlagDraggedToTheFilesEndKeepsARealEnd) {
  openOnRecording();
  const tyMG& g = rMG2;
  const int cvs = gWQF.cvsGraph;
  const tyAud& a = aAud[k_];
  ASSERT_LT(a.nEndAt, 0) << "the item plays to the file's end";
  const int nLength = a.nFileDuration;
  const int x0 = g.nGraphLeft + gnGraphEndX - 2, y = g.nMarkerBandTop + 1;
  auto dragBy = [&](int x, int dx) {
    guiInjectMouse(cvs, GUI_INJECT_MOVE, x, y, 0);
    guiInjectMouse(cvs, GUI_INJECT_PRESS, x, y, GUI_BUTTON_LEFT);
    settle();
    guiInjectMouse(cvs, GUI_INJECT_MOVE, x + dx / 2, y, GUI_BUTTON_LEFT);
    settle();
    guiInjectMouse(cvs, GUI_INJECT_MOVE, x + dx, y, GUI_BUTTON_LEFT);
    settle();
    guiInjectMouse(cvs, GUI_INJECT_RELEASE, x + dx, y, GUI_BUTTON_LEFT);
    settleAfter(40);
  };
  dragBy(x0, -40);
  const int nExpected = static_cast<int>(std::nearbyint((nLength - 1) - 40.0f * g.fMsPerPixel));
  EXPECT_EQ(a.nEndAt, nExpected);
  EXPECT_EQ(guiGetGadgetText(gWQF.txtEndAt), timeToStringT(nExpected, nLength));
  EXPECT_EQ(a.nCueDuration, nExpected - a.nAbsStartAt + 1);
  dragBy(g.nGraphLeft + gnGraphEndX - 2, g.nVisibleWidth);
  EXPECT_EQ(a.nEndAt, nLength - 1) << "the file's last millisecond, a real end";
  EXPECT_EQ(guiGetGadgetText(gWQF.txtEndAt), timeToStringT(nLength - 1, nLength));
  // Two drags of one flag with nothing between are one undo group.
  undo();
  EXPECT_LT(a.nEndAt, 0);
  EXPECT_EQ(guiGetGadgetText(gWQF.txtEndAt), "");
  // One drag alone, undone.
  dragBy(g.nGraphLeft + gnGraphEndX - 2, -40);
  EXPECT_EQ(a.nEndAt, nExpected);
  undo();
  EXPECT_LT(a.nEndAt, 0);
}

// Dragged back to the file's beginning, the start is no longer set: its field
// shows so, as the panel shows it when the item is shown again, and with no
// other play setting left there is nothing to clear.
TEST_F(EditorAudFile, TheStartFlagDraggedToTheBeginningLeavesTheStartUnset) {
  openOnRecording();
  ASSERT_TRUE(getEnabled(gWQF.cmdClear)) << "the start of 0.5 s is a setting to clear";
  const tyMG& g = rMG2;
  const int cvs = gWQF.cvsGraph;
  const int x0 = g.nGraphLeft + gnGraphStartX + 2, y = g.nMarkerBandTop + 1;
  guiInjectMouse(cvs, GUI_INJECT_MOVE, x0, y, 0);
  guiInjectMouse(cvs, GUI_INJECT_PRESS, x0, y, GUI_BUTTON_LEFT);
  settle();
  guiInjectMouse(cvs, GUI_INJECT_MOVE, x0 - g.nVisibleWidth, y, GUI_BUTTON_LEFT);
  settle();
  guiInjectMouse(cvs, GUI_INJECT_RELEASE, x0 - g.nVisibleWidth, y, GUI_BUTTON_LEFT);
  settleAfter(40);
  ASSERT_EQ(aAud[k_].nAbsStartAt, 0);
  EXPECT_EQ(aAud[k_].nStartAt, -2);
  EXPECT_EQ(guiGetGadgetText(gWQF.txtStartAt), "");
  EXPECT_FALSE(getEnabled(gWQF.cmdClear));
  undo();
  EXPECT_EQ(guiGetGadgetText(gWQF.txtStartAt), "0.500");
  EXPECT_TRUE(getEnabled(gWQF.cmdClear));
}

// A zoom keeps the marker edited last where it was on the screen, so that
// the operator zooms in on what was just set; a marker edited out of the
// view holds nothing.
TEST_F(EditorAudFile, AZoomKeepsTheMarkerEditedLastInPlace) {
  openOnRecording();
  const tyMG& g = rMG2;
  typeInto(gWQF.txtEndAt, "2.4");
  ASSERT_EQ(aAud[k_].nEndAt, 2400);
  ASSERT_EQ(g.nLastTimeMark, 2400) << "End At was edited last";
  ASSERT_EQ(g.nViewStart, 0);
  const double fWas = (2400.0 - g.nViewStart) / g.nViewLength;
  guiSetGadgetState(gWQF.trbZoom, 50);
  settleAfter(40);
  ASSERT_LT(g.nViewLength, 3000);
  EXPECT_EQ(g.nViewStart, std::lround(2400 - g.nViewLength * fWas)) << "End At stays in place";
  EXPECT_NEAR((2400.0 - g.nViewStart) / g.nViewLength, fWas, 0.01);

  // A marker edited out of the view holds nothing: the next zoom does not
  // pull the view to it.
  const int nOldStart = g.nViewStart;
  ASSERT_GT(nOldStart, 100);
  typeInto(gWQF.txtStartAt, "0.1");
  ASSERT_EQ(g.nLastTimeMark, 100) << "Start At was edited last, out of view";
  guiSetGadgetState(gWQF.trbZoom, 70);
  settleAfter(40);
  EXPECT_GT(g.nViewStart, 100) << "the view stays away from the marker";
  EXPECT_EQ(takeBoxes(), "");
}

TEST_F(EditorAudFile, ZoomNarrowsTheViewThePositionSliderScrollsItAndViewAllShowsTheFile) {
  openOnRecording();
  const tyMG& g = rMG2;
  EXPECT_FALSE(getEnabled(gWQF.cmdViewAll)) << "the whole file is in view";
  EXPECT_TRUE(getEnabled(gWQF.cmdViewPlayable)) << "the start at 0.5 s leaves part of the file unplayed";
  guiSetGadgetState(gWQF.trbZoom, 50);
  settleAfter(40);
  EXPECT_EQ(guiGetGadgetState(gWQF.trbZoom), 50);
  EXPECT_LT(g.nViewLength, 3000);
  // The last time mark, the play position at the start (0.5 s), keeps its
  // place: a sixth of the way into the view, as it was in the whole file.
  EXPECT_EQ(g.nLastTimeMark, 500);
  EXPECT_EQ(g.nViewStart, std::lround(500 - g.nViewLength * 500.0 / 3000.0));
  EXPECT_TRUE(getEnabled(gWQF.cmdViewAll));
  EXPECT_TRUE(Sld_GetEnabled(gWQF.sldPosition));
  const int nLength = g.nViewLength;
  // The position slider at its end puts the file's end at the right edge.
  Sld_SetValue(gWQF.sldPosition, Sld_GetMax(gWQF.sldPosition), 1);
  WQF_sldPosition_Event(JIX_SLD_EVENT_MOUSE_UP);
  EXPECT_EQ(g.nGraphLeft, g.nVisibleWidth - g.nInnerWidth);
  EXPECT_LT(g.nGraphLeft, 0);
  guiInjectClick(gWQF.cmdViewAll, 4, 4);
  settleAfter(40);
  EXPECT_EQ(g.nViewStart, 0);
  EXPECT_EQ(g.nViewEnd, 2999);
  EXPECT_GT(g.nViewLength, nLength);
  EXPECT_FALSE(getEnabled(gWQF.cmdViewAll));
  guiInjectClick(gWQF.cmdViewPlayable, 4, 4);
  settleAfter(40);
  EXPECT_EQ(g.nViewStart, 500);
  EXPECT_EQ(g.nViewEnd, aAud[k_].nAbsEndAt);
}

// An undo and a redo keep the zoomed view where the position slider had
// scrolled it, part way or to the file's end.
TEST_F(EditorAudFile, AnUndoKeepsTheScrolledViewUpToTheFilesEnd) {
  openOnRecording();
  const tyMG& g = rMG2;
  guiSetGadgetState(gWQF.trbZoom, 50);
  settleAfter(40);
  const int s = gWQF.sldPosition;
  ASSERT_TRUE(Sld_GetEnabled(s));
  const int nMax = Sld_GetMax(s);
  for (const int nValue : {nMax / 2, nMax}) {
    SCOPED_TRACE(nValue);
    Sld_SetValue(s, nValue, 1);
    WQF_sldPosition_Event(JIX_SLD_EVENT_MOUSE_UP);
    const int nLeft = g.nGraphLeft;
    ASSERT_LT(nLeft, 0);
    typeInto(gWQF.txtDBLevel[0], nValue == nMax ? "-12" : "-9");
    undo();
    EXPECT_EQ(guiGetGadgetState(gWQF.trbZoom), 50);
    EXPECT_EQ(Sld_GetValue(s), nValue);
    EXPECT_EQ(g.nGraphLeft, nLeft) << "the view where it was";
    redo();
    EXPECT_EQ(guiGetGadgetText(gWQF.txtDBLevel[0]), nValue == nMax ? "-12.0" : "-9.0") << "the level put forward again";
    EXPECT_EQ(guiGetGadgetState(gWQF.trbZoom), 50);
    EXPECT_EQ(Sld_GetValue(s), nValue);
    EXPECT_EQ(g.nGraphLeft, nLeft) << "the view where it was after the Redo";
  }
  EXPECT_EQ(takeBoxes(), "");
}

// The position slider scrolls the view itself: a marker scrolled out of
// sight no longer holds the next zoom, which starts where the slider is.
TEST_F(EditorAudFile, AZoomAfterThePositionSliderScrolledStaysWhereTheSliderIs) {
  openOnRecording();
  const tyMG& g = rMG2;
  guiSetGadgetState(gWQF.trbZoom, 50);
  settleAfter(40);
  ASSERT_EQ(g.nLastTimeMark, 500);
  ASSERT_LE(g.nViewStart, 500);
  ASSERT_GE(g.nViewEnd, 500) << "the start's mark is in the zoomed view";
  Sld_SetValue(gWQF.sldPosition, Sld_GetMax(gWQF.sldPosition), 1);
  WQF_sldPosition_Event(JIX_SLD_EVENT_MOUSE_UP);
  ASSERT_EQ(g.nGraphLeft, g.nVisibleWidth - g.nInnerWidth);
  EXPECT_GT(g.nViewStart, 500) << "the view scrolled past the mark";
  EXPECT_GE(g.nViewEnd, aAud[k_].nFileDuration - 2) << "the file's end is in view";
  guiSetGadgetState(gWQF.trbZoom, 60);
  settleAfter(40);
  EXPECT_GT(g.nViewStart, 500) << "the zoom keeps to the slider's end of the file";
  EXPECT_GE(g.nViewEnd, aAud[k_].nFileDuration - 2);
  EXPECT_EQ(takeBoxes(), "");
}

TEST_F(EditorAudFile, ARowTakesADeviceWithItsDefaultsAndATrimKeepsTheFaderInPlace) {
  openOnRecording();
  const tyAudioLogicalDev* pRear = nullptr;
  for (const auto& d : grProd.aAudioLogicalDevs)
    if (d.sLogicalDev == "Rear") pRear = &d;
  ASSERT_NE(pRear, nullptr);
  chooseDevice(1, "Rear");
  const tyAud& a = aAud[k_];
  EXPECT_EQ(a.sLogicalDev[1], "Rear");
  EXPECT_EQ(a.sDBLevel[1], pRear->sDfltDBLevel);
  EXPECT_FLOAT_EQ(a.fBVLevel[1], dbStringToLevel(pRear->sDfltDBLevel));
  EXPECT_EQ(guiGetGadgetText(gWQF.txtDBLevel[1]), pRear->sDfltDBLevel);
  EXPECT_EQ(rWQF.nCurrDevNo, 1) << "the row chosen becomes the graph's";
  EXPECT_EQ(a.nLastDev, 1);
  undo();
  EXPECT_EQ(aAud[k_].sLogicalDev[1], "");
  EXPECT_EQ(guiGetGadgetText(gWQF.cboLogicalDevF[1]), "");

  // A trim of -10 dB on the front row: the level drops by as much.
  ASSERT_NO_FATAL_FAILURE(chooseTrim(0, -10));
  EXPECT_EQ(aAud[k_].sDBLevel[0], "-16.0");
  EXPECT_NEAR(levelToDBSingle(aAud[k_].fBVLevel[0]), -16.0f, 0.01f);
  EXPECT_EQ(guiGetGadgetText(gWQF.txtDBLevel[0]), "-16.0");
  EXPECT_EQ(Sld_GetValue(gWQF.sldLevel[0]), levelToSliderValue(aAud[k_].fBVLevel[0], aAud[k_].fTrimFactor[0]));
  undo();
  EXPECT_EQ(aAud[k_].sDBLevel[0], "-6.0");
  EXPECT_EQ(aAud[k_].sDBTrim[0], "0");
}

// A trim stored under another spelling than the list's ("-10dB" for "-10",
// an output's default or an item read from a file) shows as its own entry,
// when the row takes the output and when the cue is shown again; a trim the
// list lacks shows the first entry and is kept as stored.
TEST_F(EditorAudFile, ARowsTrimInAnotherSpellingShowsItsOwnEntry) {
  for (auto& d : grProd.aAudioLogicalDevs)
    if (d.sLogicalDev == "Front") {
      d.sDfltDBTrim = "-10dB";
      d.fDfltTrimFactor = dbTrimStringToFactor(d.sDfltDBTrim);
      d.sDfltDBLevel = "-25.0";
    }
  openOnRecording();
  chooseDevice(1, "Front");
  ASSERT_EQ(aAud[k_].sLogicalDev[1], "Front");
  ASSERT_EQ(aAud[k_].sDBTrim[1], "-10dB");
  EXPECT_EQ(guiGetGadgetText(gWQF.cboTrim[1]), "-10") << "taking the output";
  struct {
    const char* sTrim;
    const char* sShown;
  } const kCases[] = {{"-20dB", "-20"}, {"-30.0", "-30"}, {"-5", "0dB"}};
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.sTrim);
    aAud[k_].sDBTrim[1] = k.sTrim;
    aAud[k_].fTrimFactor[1] = dbTrimStringToFactor(k.sTrim);
    displaySubF(j_);
    settleAfter(40);
    EXPECT_EQ(guiGetGadgetText(gWQF.cboTrim[1]), k.sShown) << "the cue shown again";
    EXPECT_EQ(aAud[k_].sDBTrim[1], k.sTrim) << "showing it changes nothing";
  }
  EXPECT_EQ(takeBoxes(), "");
}

// In a production whose levels reach +12 dB, a trim taken off lifts the level
// above 0 dB by as much, up to the production's top, so the fader keeps its
// place; the level reads with its plus.
TEST_F(EditorAudFile, ATrimTakenOffInATwelveDecibelProductionLiftsTheLevelAboveNought) {
  grProd.nMaxDBLevel = 12;
  openOnRecording();
  ASSERT_EQ(gsMaxLevelDB, "+12.0");
  struct tyRetrim {
    const char* sLevel;   // typed at a trim of -10
    const char* sWant;    // after the trim goes back to 0 dB
  } const kCases[] = {{"-5", "+5.0"}, {"+8", "+12.0"}, {"-20", "-10.0"}};
  for (const tyRetrim& c : kCases) {
    SCOPED_TRACE(c.sLevel);
    ASSERT_NO_FATAL_FAILURE(chooseTrim(0, -10));
    typeInto(gWQF.txtDBLevel[0], c.sLevel);
    ASSERT_EQ(takeBoxes(), "");
    ASSERT_NO_FATAL_FAILURE(chooseTrim(0, 0));
    EXPECT_EQ(aAud[k_].sDBLevel[0], c.sWant);
    EXPECT_NEAR(levelToDBSingle(aAud[k_].fBVLevel[0]), dbTextValue(c.sWant), 0.05);
    EXPECT_EQ(guiGetGadgetText(gWQF.txtDBLevel[0]), c.sWant);
  }
}

// A row at "-INF" stays silent whatever trim is chosen for it, raised or
// lowered: its silence is no level a trim moves.
TEST_F(EditorAudFile, ASilentRowStaysSilentUnderAnyTrim) {
  openOnRecording();
  typeInto(gWQF.txtDBLevel[0], "-INF");
  ASSERT_EQ(takeBoxes(), "");
  ASSERT_EQ(aAud[k_].sDBLevel[0], "-INF");
  for (int nTrim : {-10, 0, -50, -20}) {
    SCOPED_TRACE(nTrim);
    ASSERT_NO_FATAL_FAILURE(chooseTrim(0, nTrim));
    EXPECT_EQ(dbTrimStringToSingle(aAud[k_].sDBTrim[0]), static_cast<float>(nTrim));
    EXPECT_EQ(aAud[k_].sDBLevel[0], "-INF");
    EXPECT_EQ(aAud[k_].fBVLevel[0], 0.0f);
    EXPECT_EQ(guiGetGadgetText(gWQF.txtDBLevel[0]), "-INF");
  }
}

// A row's tracks list follows the device the row is given: a stereo file
// offers all its channels together only on a device of more than one
// channel, and a row without a device offers none.
TEST_F(EditorAudFile, ARowsTracksFollowTheDeviceItIsGiven) {
  addOutput("Rear", "3-4");
  addOutput("Mono", "5");
  openOnRecording();
  const int c = gWQF.cboLogicalDevF[1];
  const int t = gWQF.cboTracks[1];
  for (const tyRowTracks& k : rowTracksByDevice()) {
    SCOPED_TRACE(k.sDev);
    guiSetActiveGadget(c);
    settle();
    guiSetGadgetState(c, indexForComboBoxText(c, k.sDev, -1));
    settleAfter(40);
    ASSERT_EQ(aAud[k_].sLogicalDev[1], k.sDev);
    EXPECT_EQ(comboEntries(t), k.aTracks);
    if (!k.aTracks.empty()) {
      EXPECT_EQ(guiGetGadgetText(t), tracksShown("Dflt")) << "a new device plays the default tracks";
    }
    EXPECT_EQ(aAud[k_].sTracks[1], "");
  }
  EXPECT_EQ(takeBoxes(), "");
}

// A row's level is offered for any device it plays on, its pan only for a
// device of two channels; a row without a device offers neither.
TEST_F(EditorAudFile, ARowsPanIsOfferedOnlyOnADeviceOfTwoChannels) {
  addOutput("Rear", "3-4");  // the recording's second device, as it adds it
  addOutput("Mono", "5");
  openOnRecording();
  const struct {
    const char* sDev;
    bool bLevel, bPan;
  } kCases[] = {{"Rear", true, true}, {"Mono", true, false}, {"", false, false}, {"Mono", true, false}, {"Rear", true, true}};
  const int c = gWQF.cboLogicalDevF[1];
  for (const auto& k : kCases) {
    guiSetActiveGadget(c);
    settle();
    guiSetGadgetState(c, indexForComboBoxText(c, k.sDev, -1));
    settleAfter(40);
    ASSERT_EQ(aAud[k_].sLogicalDev[1], k.sDev);
    EXPECT_EQ(getEnabled(gWQF.txtDBLevel[1]) != 0, k.bLevel) << "the level of a row on '" << k.sDev << "'";
    EXPECT_EQ(getEnabled(gWQF.txtPan[1]) != 0, k.bPan) << "the pan of a row on '" << k.sDev << "'";
    EXPECT_EQ(Sld_GetEnabled(gWQF.sldPan[1]) != 0, k.bPan) << "the pan slider of a row on '" << k.sDev << "'";
    for (int d = 2; d < JIX_WQF_DEV_ROWS; d++) {
      EXPECT_FALSE(getEnabled(gWQF.txtDBLevel[d])) << "row " << d + 1 << " plays on no device";
      EXPECT_FALSE(getEnabled(gWQF.txtPan[d])) << "row " << d + 1 << " plays on no device";
    }
  }
}

// A pan typed in any accepted form reads back as the slider position it
// stored: a cleared field is the centre, leading zeros and blanks drop.
TEST_F(EditorAudFile, ATypedPanIsShownAsThePositionItStored) {
  openOnRecording();
  const struct {
    const char* sTyped;
    const char* sShown;
    float fPan;
  } kCases[] = {{"750", "750", 0.5f}, {"", "500", 0.0f}, {"0250", "250", -0.5f}, {" 1000 ", "1000", 1.0f},
                {"1000", "1000", 1.0f}};
  for (const auto& k : kCases) {
    typeOrClear(gWQF.txtPan[0], k.sTyped);
    EXPECT_EQ(takeBoxes(), "") << "'" << k.sTyped << "'";
    EXPECT_FLOAT_EQ(aAud[k_].fPan[0], k.fPan) << "'" << k.sTyped << "'";
    EXPECT_EQ(guiGetGadgetText(gWQF.txtPan[0]), k.sShown) << "'" << k.sTyped << "'";
    EXPECT_EQ(Sld_GetValue(gWQF.sldPan[0]), panToSliderValue(k.fPan)) << "'" << k.sTyped << "'";
  }
}

TEST_F(EditorAudFile, EachRowsLevelTypedIsHeardOnItsDeviceAfterSavingAndReloading) {
  // A 16-bit 44.1 kHz ramp whose frame i holds i + 1 steps, on Front; played
  // on a 44.1 kHz device so that the frames arrive as they are.
  setDeviceRate(44100);
  addOutput("Rear", "3-4");
  openOnRamp();
  const int64_t nFrames = kRampFrames;
  typeInto(gWQF.txtDBLevel[0], "-12");
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_EQ(aAud[k_].sDBLevel[0], "-12.0");
  chooseDevice(1, "Rear");
  ASSERT_EQ(aAud[k_].sLogicalDev[1], "Rear");
  typeInto(gWQF.txtDBLevel[1], "-20");
  typeInto(gWQF.txtPan[0], "250");
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_FLOAT_EQ(aAud[k_].fPan[0], panStringToPan("250"));
  typeInto(gWQF.txtPan[0], "500");
  // A level out of range is refused with one box, the focus back in the field.
  typeInto(gWQF.txtDBLevel[1], "+3");
  EXPECT_NE(takeBoxes().find("is not valid for a dB level field"), std::string::npos);
  EXPECT_EQ(guiGetActiveGadget(WET), gWQF.txtDBLevel[1]);
  guiSetGadgetText(gWQF.txtDBLevel[1], "-20.0");
  settle();
  guiSetActiveGadget(gWET.txtDummy);
  settleAfter(40);
  EXPECT_EQ(aAud[k_].sDBLevel[1], "-20.0");

  ASSERT_NO_FATAL_FAILURE(saveCloseAndReopen());
  const int k = aSub[aCue[1].nFirstSubIndex].nFirstAudIndex;
  EXPECT_EQ(aAud[k].sDBLevel[0], "-12.0");
  EXPECT_EQ(aAud[k].sLogicalDev[1], "Rear");
  EXPECT_EQ(aAud[k].sDBLevel[1], "-20.0");
  run(100);
  go();
  ASSERT_TRUE(reaches(1, JIX_CUE_STATE_COMPLETED, 2000));
  run(60);
  const audiotest::tyWav w = heard();
  ASSERT_EQ(w.chans, 4);
  // The reload opened the device afresh: its file starts there, so the
  // ramp is found by its first sound, on both outputs at once.
  int64_t nStart = -1;
  for (int64_t i = 0; i < w.frames() && nStart < 0; i++)
    if (w.at(i, 0) != 0.0f) nStart = i;
  ASSERT_GE(nStart, 0) << "nothing heard";
  EXPECT_NE(w.at(nStart, 2), 0.0f);
  EXPECT_EQ(nStart == 0 ? 0.0f : w.at(nStart - 1, 2), 0.0f);
  EXPECT_EQ(firstWrongFrame(w, nStart, nFrames, 0, dbStringToLevel("-12")), -1) << "Front at -12 dB to the sample";
  EXPECT_EQ(firstWrongFrame(w, nStart, nFrames, 2, dbStringToLevel("-20")), -1) << "Rear at -20 dB to the sample";
}

TEST_F(EditorAudFile, ShiftF11AndF12StepEveryRowsLevel) {
  openOnRecording();
  constexpr int kVkF11 = 0x7A, kVkF12 = 0x7B;
  key(kVkF12, GUI_MOD_SHIFT);
  EXPECT_EQ(aAud[k_].sDBLevel[0], "-5.7");
  EXPECT_EQ(guiGetGadgetText(gWQF.txtDBLevel[0]), "-5.7");
  EXPECT_EQ(aAud[k_].sDBLevel[1], "-INF") << "a row without a device stays as it is";
  key(kVkF11, GUI_MOD_SHIFT);
  key(kVkF11, GUI_MOD_SHIFT);
  EXPECT_EQ(aAud[k_].sDBLevel[0], "-6.3");
  EXPECT_NEAR(levelToDBSingle(aAud[k_].fBVLevel[0]), -6.3f, 0.01f);
}

// Steps that move no row (all at the top) still count, so as many steps back
// pass before the levels come down; a step that moves a row starts afresh.
TEST_F(EditorAudFile, StepsPastTheTopAreTakenBackBeforeTheLevelsComeDown) {
  openOnRecording();
  constexpr int kVkF11 = 0x7A, kVkF12 = 0x7B;
  typeInto(gWQF.txtDBLevel[0], "0");
  ASSERT_EQ(aAud[k_].sDBLevel[0], "0.0");
  const struct {
    int nKey;
    const char* sAfter;
  } aStep[] = {{kVkF12, "0.0"}, {kVkF12, "0.0"}, {kVkF12, "0.0"}, {kVkF11, "0.0"},
               {kVkF11, "0.0"}, {kVkF11, "0.0"}, {kVkF11, "-0.3"}, {kVkF12, "0.0"}};
  int nStep = 0;
  for (const auto& st : aStep) {
    key(st.nKey, GUI_MOD_SHIFT);
    nStep++;
    EXPECT_EQ(aAud[k_].sDBLevel[0], st.sAfter) << "after step " << nStep;
    EXPECT_EQ(guiGetGadgetText(gWQF.txtDBLevel[0]), st.sAfter) << "after step " << nStep;
  }
  EXPECT_FLOAT_EQ(aAud[k_].fBVLevel[0], 1.0f);
}

// A device chosen for a row after steps that moved nothing (every row at
// the top) gives the row a level of its own: the next step lowers every row
// from where it is, the new one included, with no steps to take back first.
TEST_F(EditorAudFile, ARowGivenADeviceAfterStepsAtTheTopIsSteppedWithTheOthers) {
  openOnRecording();
  constexpr int kVkF11 = 0x7A, kVkF12 = 0x7B;
  typeInto(gWQF.txtDBLevel[0], "0");
  ASSERT_EQ(aAud[k_].sDBLevel[0], "0.0");
  key(kVkF12, GUI_MOD_SHIFT);
  ASSERT_EQ(aAud[k_].sDBLevel[0], "0.0") << "at the top";
  ASSERT_NO_FATAL_FAILURE(chooseDevice(1, "Rear"));
  ASSERT_EQ(aAud[k_].sLogicalDev[1], "Rear");
  const double fRear = dbTextValue(aAud[k_].sDBLevel[1]);
  ASSERT_GT(fRear, -75.0) << aAud[k_].sDBLevel[1];
  key(kVkF11, GUI_MOD_SHIFT);
  EXPECT_EQ(aAud[k_].sDBLevel[0], "-0.3");
  EXPECT_NEAR(dbTextValue(aAud[k_].sDBLevel[1]), fRear - 0.3, 0.001) << aAud[k_].sDBLevel[1];
  EXPECT_NEAR(levelToDBSingle(aAud[k_].fBVLevel[1]), fRear - 0.3, 0.01);
  EXPECT_EQ(takeBoxes(), "");
}

// A level typed above what the row's trim lets its fader reach (-9 dB at a
// trim of -10, the fader at its top) is where the steps start: Shift+F12
// stops there, as at the fader's top, and Shift+F11 takes it down from there,
// the step past the limit taken back first. A step up from under the top
// stops at the top; the preview plays the level stored.
TEST_F(EditorAudFile, AStepMovesALevelAboveTheTrimsReachFromTheLevelTheRowHolds) {
  setDeviceRate(44100);
  openOnRamp();
  const int64_t nFrames = kRampFrames;
  ASSERT_NO_FATAL_FAILURE(chooseTrim(0, -10));
  typeInto(gWQF.txtDBLevel[0], "-9");
  ASSERT_EQ(takeBoxes(), "");
  ASSERT_EQ(aAud[k_].sDBLevel[0], "-9.0");
  ASSERT_EQ(Sld_GetValue(gWQF.sldLevel[0]), 10000) << "the fader at its top";
  // A press on the fader that leaves it at its top keeps the level.
  clickSliderAt(gWQF.sldLevel[0], aSldVars[gWQF.sldLevel[0]].nCanvasWidth - 1);
  ASSERT_EQ(Sld_GetValue(gWQF.sldLevel[0]), 10000);
  EXPECT_EQ(aAud[k_].sDBLevel[0], "-9.0") << "the fader pressed at its top";
  constexpr int kVkF11 = 0x7A, kVkF12 = 0x7B;
  const struct {
    int nKey;
    const char* sAfter;
  } aStep[] = {{kVkF12, "-9.0"}, {kVkF11, "-9.0"}, {kVkF11, "-9.3"}, {kVkF11, "-9.6"},
               {kVkF11, "-9.9"}, {kVkF11, "-10.2"}, {kVkF12, "-10.0"}};
  int nStep = 0;
  for (const auto& st : aStep) {
    key(st.nKey, GUI_MOD_SHIFT);
    nStep++;
    SCOPED_TRACE(testing::Message() << "after step " << nStep);
    EXPECT_EQ(aAud[k_].sDBLevel[0], st.sAfter);
    EXPECT_EQ(guiGetGadgetText(gWQF.txtDBLevel[0]), st.sAfter);
    EXPECT_NEAR(levelToDBSingle(aAud[k_].fBVLevel[0]), dbTextValue(st.sAfter), 0.01);
  }
  EXPECT_EQ(Sld_GetValue(gWQF.sldLevel[0]), 10000) << "back at the top";

  const int64_t fPlay = frame();
  clickAndSettle(gWQF.btnEditPlay, 20);
  ASSERT_EQ(takeBoxes(), "");
  ASSERT_TRUE(runUntil([this] { return aAud[k_].nAudState == JIX_CUE_STATE_PLAYING; }, 1000));
  ASSERT_TRUE(runUntil([this] { return aAud[k_].nAudState != JIX_CUE_STATE_PLAYING; }, 2000)) << "played on";
  run(60);
  const audiotest::tyWav w = heard();
  int64_t nStart = -1;
  for (int64_t i = fPlay; i < w.frames() && nStart < 0; i++)
    if (w.at(i, 0) != 0.0f) nStart = i;
  ASSERT_GE(nStart, 0) << "nothing heard";
  EXPECT_EQ(firstWrongFrame(w, nStart, nFrames, 0, dbStringToLevel("-10.0")), -1) << "heard at -10 dB to the sample";
}

// A cleared level plays at full level; the field, the level steps and the
// trim all take it as that level, not as silence.
TEST_F(EditorAudFile, AClearedLevelIsTheFullLevelItPlaysAt) {
  openOnRecording();
  constexpr int kVkF11 = 0x7A;
  clearField(gWQF.txtDBLevel[0]);
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_FLOAT_EQ(aAud[k_].fBVLevel[0], 1.0f) << "an empty level plays at 0 dB";
  EXPECT_EQ(aAud[k_].sDBLevel[0], "0.0");
  EXPECT_EQ(guiGetGadgetText(gWQF.txtDBLevel[0]), "0.0");
  key(kVkF11, GUI_MOD_SHIFT);
  EXPECT_EQ(aAud[k_].sDBLevel[0], "-0.3") << "a step lowers the row from where it plays";
  EXPECT_NEAR(levelToDBSingle(aAud[k_].fBVLevel[0]), -0.3f, 0.01f);

  // Cleared again and trimmed by -10 dB: the level drops by as much.
  clearField(gWQF.txtDBLevel[0]);
  ASSERT_EQ(aAud[k_].sDBLevel[0], "0.0");
  ASSERT_NO_FATAL_FAILURE(chooseTrim(0, -10));
  EXPECT_EQ(aAud[k_].sDBLevel[0], "-10.0");
  EXPECT_NEAR(levelToDBSingle(aAud[k_].fBVLevel[0]), -10.0f, 0.01f);
}

TEST_F(EditorAudFileChoice, ABrowsedFileGivesTheItemItsLengthAndDescriptionsUnderOneUndo) {
  openOnRecording();
  aSub[j_].bDefaultSubDescr = true;  // the description follows the file
  // A FLAC made from a 2 s 24-bit 48 kHz recording.
  const std::string sWav = pcmWav("voice.wav", 48000, 24, 2 * 48000, [](int64_t f, int) {
    return 0.25 * std::sin(2.0 * M_PI * 220.0 * static_cast<double>(f) / 48000.0);
  });
  const std::string sFlac = flacOf(sWav, "voice.flac");
  ASSERT_FALSE(sFlac.empty());
  std::string sAskedTitle;
  gfnMediaFileDialog = [&](const std::string& sTitle, const std::string&, const std::string&, bool bMultiple) {
    sAskedTitle = sTitle + (bMultiple ? " (many)" : "");
    return sFlac;
  };
  guiInjectClick(gWQF.cmdBrowse, 4, 4);
  settleAfter(100);
  EXPECT_EQ(sAskedTitle, "Select Audio File");
  const tyAud& a = aAud[k_];
  EXPECT_EQ(a.sFileName, sFlac);
  EXPECT_EQ(a.nFileDuration, 2000);
  EXPECT_EQ(aSub[j_].sSubDescr, "voice");
  EXPECT_EQ(aCue[q_].sDescr, "Recording") << "the cue keeps the description it was given";
  EXPECT_EQ(guiGetGadgetText(gWQF.txtFileName), a.sStoredFileName);
  EXPECT_NE(guiGetGadgetText(gWQF.txtFileTypeExt).find("Length: 2.000"), std::string::npos);
  EXPECT_EQ(guiGetGadgetText(gWQF.txtSubDescr), "voice");
  EXPECT_EQ(guiGetGadgetText(gWQF.txtCueDuration), "1.500") << "the start at 0.5 s stays";
  undo();
  EXPECT_NE(aAud[k_].sFileName, sFlac);
  EXPECT_EQ(getFileNamePart(aAud[k_].sFileName), "rec.wav");
  EXPECT_EQ(aSub[j_].sSubDescr, "Recording") << "one undo takes back the file and the description";
}

// A file chosen that is too short for the item's fades drops both fades,
// and with them their level points: the start and end take back the
// levels the fades led to, and the file is heard whole at the item's level,
// not silenced from end to end. Undo brings the fades and points back.
TEST_F(EditorAudFileChoice, AFileTooShortForTheFadesIsHeardWholeWithoutThem) {
  q_ = addCue("Q1");
  aCue[q_].sDescr = "Tone";
  showtest::tyItemSpec it{indexTone("long.wav", showtest::framesOf(3000))};
  it.nFadeInTime = 1000;
  it.nFadeOutTime = 1000;
  j_ = addAudioSub(q_, it);
  const std::string sShort = indexTone("short.wav", showtest::framesOf(1500));
  openEditorOnCue(q_);
  k_ = nEditAudPtr;
  // The points as type, time and the first device's relative level.
  auto points = [&] {
    std::vector<std::array<float, 3>> a;
    for (int p = 0; p <= aAud[k_].nMaxLevelPoint; ++p) {
      const tyLvlPt& pt = aAud[k_].aPoint[static_cast<size_t>(p)];
      a.push_back({static_cast<float>(pt.nLvlPtType), static_cast<float>(pt.nLvlPtTime),
                   pt.aItem[0].fLvlPtItemRelDBLevel});
    }
    return a;
  };
  const auto aBefore = points();
  ASSERT_EQ(aBefore.size(), 4u) << "start, fade-in, fade-out and end";
  gfnMediaFileDialog = [&](const std::string&, const std::string&, const std::string&, bool) { return sShort; };
  guiInjectClick(gWQF.cmdBrowse, 4, 4);
  settleAfter(100);
  EXPECT_EQ(takeBoxes(), "");
  const tyAud& a = aAud[k_];
  ASSERT_EQ(a.nFileDuration, 1500);
  EXPECT_LT(a.nFadeInTime, 0);
  EXPECT_LT(a.nFadeOutTime, 0);
  using tyPoint = std::array<float, 3>;
  EXPECT_EQ(points(), (std::vector<tyPoint>{{JIX_LVLPT_START, 0, 0.0f}, {JIX_LVLPT_END, 1499, 0.0f}}));

  run(100);
  const int64_t f0 = frame();
  editPlaySub(-1, -1);
  run(1700);
  const float fLevel = a.fBVLevel[0];
  ASSERT_GT(fLevel, 0.0f);
  const audiotest::tyWav w = heard();
  int64_t fWrong = -1;
  for (int64_t i = 0; i < showtest::framesOf(1450) && fWrong < 0; i++)
    if (std::fabs(w.at(f0 + i, 0) / audiotest::indexValue(i) - fLevel) > 0.01f) fWrong = i;
  EXPECT_EQ(fWrong, -1) << "heard at its level throughout; frame " << fWrong << " was "
                        << w.at(f0 + fWrong, 0) / audiotest::indexValue(fWrong);

  undo();
  EXPECT_EQ(aAud[k_].nFadeInTime, 1000);
  EXPECT_EQ(aAud[k_].nFadeOutTime, 1000);
  EXPECT_EQ(points(), aBefore);
}

// A point the user put at 8 s, with the item's file now 5 s long: the point
// is kept as it was made, plays no part, and no broken-list box opens,
// whether another file is chosen in the editor or the file became shorter
// on disk before the production was opened.
class EditorAudFilePointBeyondEnd : public EditorAudFileChoice {
 protected:
  void openWithPointAt8s() {
    q_ = addCue("Q1");
    aCue[q_].sDescr = "Tone";
    j_ = addAudioSub(q_, {indexTone("long.wav", showtest::framesOf(10000))});
    const int k = itemOf(j_);
    const int p = addOneLevelPoint(k, 8000, JIX_LVLPT_STD);
    ASSERT_GE(p, 0);
    ASSERT_GE(addOneDBLevelPointItem(k, p, aAud[k].sLogicalDev[0], aAud[k].sTracks[0], true, -6.0f, 0.0f), 0);
    setDerivedLevelPointInfo2(k);
    openEditorOnCue(q_);
    k_ = nEditAudPtr;
    ASSERT_EQ(takeBoxes(), "");
  }
  float levelAt8s() const {
    const int p = getLevelPointIndexForType(k_, JIX_LVLPT_STD, 8000);
    EXPECT_GE(p, 0) << "the point at 8 s is kept";
    return p < 0 ? 0.0f : aAud[k_].aPoint[static_cast<size_t>(p)].aItem[0].fLvlPtItemRelDBLevel;
  }
};

TEST_F(EditorAudFilePointBeyondEnd, AShorterFileChosenOpensNoBoxAndKeepsThePoint) {
  ASSERT_NO_FATAL_FAILURE(openWithPointAt8s());
  const std::string sShort = indexTone("short.wav", showtest::framesOf(5000));
  gfnMediaFileDialog = [&](const std::string&, const std::string&, const std::string&, bool) { return sShort; };
  guiInjectClick(gWQF.cmdBrowse, 4, 4);
  settleAfter(100);
  EXPECT_EQ(takeBoxes(), "");
  ASSERT_EQ(aAud[k_].nFileDuration, 5000);
  EXPECT_FLOAT_EQ(levelAt8s(), -6.0f);
  EXPECT_EQ(sanityCheckLevelPoints(k_), 0);
  undo();
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_EQ(aAud[k_].nFileDuration, 10000);
  EXPECT_FLOAT_EQ(levelAt8s(), -6.0f);
}

TEST_F(EditorAudFilePointBeyondEnd, AFileCutShortOnDiskOpensWithoutABoxAndIsSavedUnchanged) {
  ASSERT_NO_FATAL_FAILURE(openWithPointAt8s());
  pressEditorButton(18);
  ASSERT_EQ(takeBoxes(), "") << "the save";
  // The point at 8 s as saved.
  auto savedPoint = [&] {
    const std::string s = savedWithoutSaveInfo();
    const size_t n = s.find("<LvlPtTime>8000</LvlPtTime>");
    return n == std::string::npos ? std::string() : s.substr(n, s.find("</LvlPt>", n) - n);
  };
  const std::string sSaved = savedPoint();
  ASSERT_NE(sSaved.find("-6.0"), std::string::npos) << sSaved;
  guiInjectCloseRequest(WET);
  settleAfter(400);
  indexTone("long.wav", showtest::framesOf(5000));
  std::string sError;
  ASSERT_TRUE(ShowRunner::openShow(sShowFile_, &sError)) << sError;
  settleAfter(100);
  EXPECT_EQ(takeBoxes(), "");
  openEditorOnCue(q_);
  k_ = nEditAudPtr;
  EXPECT_EQ(takeBoxes(), "");
  ASSERT_EQ(aAud[k_].nFileDuration, 5000);
  // An edit of the item that leaves its points alone rebuilds them.
  typeInto(gWQF.txtDBLevel[0], "-3");
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_FLOAT_EQ(levelAt8s(), -6.0f);
  pressEditorButton(18);
  EXPECT_EQ(takeBoxes(), "") << "the save";
  EXPECT_EQ(savedPoint(), sSaved) << "the user's point is stored as it was";
}

TEST_F(EditorAudFileChoice, ADroppedFileIsTakenFirstOfManyAndANonAudioOneIsRefused) {
  openOnRecording();
  aSub[j_].bDefaultSubDescr = true;  // the description follows the file
  const std::string sOther = pcmWav("other.wav", 44100, 16, 44100, [](int64_t, int) { return 0.1; });
  const std::string sText = rawFile("notes.txt", "not sound");
  guiInjectFileDrag(gWQF.txtFileName, {sText}, 5, 5, true);
  settleAfter(40);
  EXPECT_EQ(takeBoxes(), "Validation Error\tFile notes.txt is not a supported format\n");
  EXPECT_EQ(getFileNamePart(aAud[k_].sFileName), "rec.wav");
  guiInjectFileDrag(gWQF.txtFileName, {sOther, sText}, 5, 5, true);
  settleAfter(40);
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_EQ(aAud[k_].sFileName, sOther);
  EXPECT_EQ(aAud[k_].nFileDuration, 1000);
  EXPECT_EQ(aSub[j_].sSubDescr, "other");
}

// A cue keeping its default description follows the file of its first
// sub-cue: a file dropped on that sub-cue gives the cue its description, one
// dropped on a later sub-cue gives only that sub-cue its own.
TEST_F(EditorAudFileChoice, ADroppedFileDescribesTheCueOnlyFromItsFirstSubCue) {
  const tyTwoSubCues t = openOnTwoSubCues();
  const int j1 = t.j1, j2 = t.j2;
  const std::string &sLater = t.sLater, &sOpening = t.sOpening;
  ASSERT_TRUE(aCue[q_].bDefaultDescr) << "the default description as read";
  const struct {
    int j;
    std::string sFile, sCueDescr;
  } kCases[] = {{j2, sLater, "first"}, {j1, sOpening, "opening"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.sFile);
    ASSERT_NO_FATAL_FAILURE(dropOnSub(c.j, c.sFile));
    EXPECT_EQ(aAud[aSub[c.j].nFirstAudIndex].sFileName, c.sFile);
    EXPECT_EQ(aSub[c.j].sSubDescr, ignoreExtension(getFileNamePart(c.sFile)));
    EXPECT_EQ(aCue[q_].sDescr, c.sCueDescr);
  }
}

// A description the user typed on a sub-cue stays when another file is
// dropped on it or browsed for, and the cue, which follows its first
// sub-cue, keeps it too; one still made from the file follows the new file.
TEST_F(EditorAudFileChoice, ADescriptionTypedOnTheSubCueStaysWhenAnotherFileIsChosen) {
  const tyTwoSubCues t = openOnTwoSubCues();
  const int j1 = t.j1, j2 = t.j2;
  clickNode(aSub[j1].nNodeKey);
  ASSERT_EQ(nEditSubPtr, j1);
  typeInto(gWQF.txtSubDescr, "Thunder");
  ASSERT_EQ(aSub[j1].sSubDescr, "Thunder");
  ASSERT_EQ(aCue[q_].sDescr, "Thunder") << "the cue follows its first sub-cue";
  const std::string sBrowsed = pcmWav("storm.wav", 44100, 16, 44100, [](int64_t, int) { return 0.1; });
  gfnMediaFileDialog = [&](const std::string&, const std::string&, const std::string&, bool) { return sBrowsed; };
  const struct {
    const char* sHow;
    int j;
    std::function<void()> choose;
    std::string sFile, sSubDescr;
  } kCases[] = {
      {"dropped on the typed one", j1, [&] { ASSERT_NO_FATAL_FAILURE(dropOnSub(j1, t.sOpening)); }, t.sOpening,
       "Thunder"},
      {"browsed for on the typed one", j1,
       [&] {
         guiInjectClick(gWQF.cmdBrowse, 4, 4);
         settleAfter(100);
       },
       sBrowsed, "Thunder"},
      {"dropped on the one made from its file", j2, [&] { ASSERT_NO_FATAL_FAILURE(dropOnSub(j2, t.sLater)); },
       t.sLater, "later"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.sHow);
    c.choose();
    EXPECT_EQ(aAud[aSub[c.j].nFirstAudIndex].sFileName, c.sFile);
    EXPECT_EQ(aSub[c.j].sSubDescr, c.sSubDescr);
    EXPECT_EQ(guiGetGadgetText(gWQF.txtSubDescr), c.sSubDescr);
    EXPECT_TRUE(treeShows(c.sSubDescr));
    EXPECT_EQ(aCue[q_].sDescr, "Thunder");
  }
  // The choices undone, however many steps they took: the first sub-cue's
  // own file is back, under the description it was given.
  const auto firstFile = [&] { return getFileNamePart(aAud[aSub[j1].nFirstAudIndex].sFileName); };
  for (int n = 0; n < 3 && firstFile() != "first.wav"; n++) {
    undo();
    settleAfter(40);
  }
  ASSERT_EQ(firstFile(), "first.wav");
  EXPECT_EQ(aSub[j1].sSubDescr, "Thunder");
  EXPECT_EQ(aSub[j2].sSubDescr, "second");
  EXPECT_EQ(aCue[q_].sDescr, "Thunder");
  EXPECT_EQ(takeBoxes(), "");
}

// A dropped file undone and redone: the sub-cue's and the cue's
// descriptions, the fields showing them and the tree's texts go back to the
// old file's and forward again.
TEST_F(EditorAudFileChoice, ADroppedFileUndoneAndRedoneTakesTheDescriptionsAndTreeWithIt) {
  const tyTwoSubCues t = openOnTwoSubCues();
  const int j1 = t.j1, j2 = t.j2;
  const std::string &sLater = t.sLater, &sOpening = t.sOpening;
  const struct {
    int j;
    std::string sFile, sSubBefore, sSubAfter, sCueBefore, sCueAfter;
  } kCases[] = {{j2, sLater, "second", "later", "first", "first"},
                {j1, sOpening, "first", "opening", "first", "opening"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.sFile);
    ASSERT_NO_FATAL_FAILURE(dropOnSub(c.j, c.sFile));
    ASSERT_EQ(aSub[c.j].sSubDescr, c.sSubAfter);
    // The descriptions shown everywhere, and the other file's gone from the tree.
    auto expectShown = [&](const char* sWhen, const std::string& sSub, const std::string& sCue,
                           const std::string& sGone) {
      SCOPED_TRACE(sWhen);
      EXPECT_EQ(aSub[c.j].sSubDescr, sSub);
      EXPECT_EQ(aCue[q_].sDescr, sCue);
      EXPECT_EQ(guiGetGadgetText(gWQF.txtSubDescr), sSub);
      EXPECT_EQ(guiGetGadgetText(gWEC.txtDescr), sCue);
      EXPECT_TRUE(treeShows(sSub));
      EXPECT_FALSE(treeShows(sGone));
    };
    for (int n = 0; n < 2; n++) {
      undo();
      settleAfter(40);
      expectShown("undone", c.sSubBefore, c.sCueBefore, c.sSubAfter);
      redo();
      settleAfter(40);
      expectShown("redone", c.sSubAfter, c.sCueAfter, c.sSubBefore);
    }
  }
}

// A file dropped on a place holder's name makes it a real file item: it
// opens, can be renamed, and is saved and read back as that file; Undo
// makes it a place holder again.
TEST_F(EditorAudFileChoice, AFileDroppedOnAPlaceHolderTakesItsPlace) {
  q_ = addCue("Q1");
  aCue[q_].sDescr = "To come";
  j_ = addAudioSub(q_, {indexTone("later.wav", showtest::framesOf(500))});
  {
    tyAud& a = aAud[itemOf(j_)];
    a.bAudPlaceHolder = true;
    a.sFileName = a.sStoredFileName = Lang("Common", "PlaceHolder");
  }
  const std::string sDrop = pcmWav("drop.wav", 44100, 16, 44100, [](int64_t, int) { return 0.1; });
  openEditorOnCue(q_);
  k_ = nEditAudPtr;
  ASSERT_TRUE(aAud[k_].bAudPlaceHolder) << "the place holder as read";
  EXPECT_EQ(getEnabled(gWQF.cmdRename), 0);
  guiInjectFileDrag(gWQF.txtFileName, {sDrop}, 5, 5, true);
  settleAfter(40);
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_EQ(aAud[k_].sFileName, sDrop);
  EXPECT_FALSE(aAud[k_].bAudPlaceHolder);
  EXPECT_EQ(aAud[k_].nFileDuration, 1000);
  EXPECT_EQ(getEnabled(gWQF.cmdRename), 1) << "a real file can be renamed";
  undo();
  EXPECT_TRUE(aAud[k_].bAudPlaceHolder) << "Undo puts the place holder back";
  EXPECT_EQ(aAud[k_].sFileName, Lang("Common", "PlaceHolder"));
  redo();
  EXPECT_FALSE(aAud[k_].bAudPlaceHolder);
  ASSERT_NO_FATAL_FAILURE(saveCloseAndReopen());
  const tyAud& a = aAud[aSub[aCue[1].nFirstSubIndex].nFirstAudIndex];
  EXPECT_EQ(a.sFileName, sDrop) << "saved as the file dropped";
  EXPECT_FALSE(a.bAudPlaceHolder);
}

// A place holder whose production file names no output (edited by hand, or
// saved with its rows cleared) is read onto the production's default device,
// as an audio file naming none is: a file dropped on it later is heard there.
TEST_F(EditorAudFileChoice, APlaceHolderNamingNoOutputPlaysTheFileDroppedOnItOnTheDefaultDevice) {
  q_ = addCue("Q1");
  j_ = addAudioSub(q_, {indexTone("later.wav", showtest::framesOf(500))});
  // The production's default device: its first output, included in every
  // new audio file, at a level of its own.
  tyAudioLogicalDev& dev = grProd.aAudioLogicalDevs[0];
  ASSERT_FALSE(dev.sLogicalDev.empty());
  dev.bAutoInclude = true;
  dev.sDfltDBLevel = "-6.0";
  dev.fDfltBVLevel = dbStringToLevel("-6.0");
  const tyAudioLogicalDev dflt = dev;
  {
    tyAud& a = aAud[itemOf(j_)];
    a.bAudPlaceHolder = true;
    a.sFileName = a.sStoredFileName = Lang("Common", "PlaceHolder");
    for (std::string& d : a.sLogicalDev) d.clear();
  }
  openEditorOnCue(q_);
  ASSERT_NO_FATAL_FAILURE(saveCloseAndReopen());
  ASSERT_EQ(jixtest::readFile(sShowFile_).find("<LogicalDev0>"), std::string::npos) << "saved naming no output";
  q_ = getCuePtr("Q1");
  ASSERT_GT(q_, 0);
  k_ = aSub[aCue[q_].nFirstSubIndex].nFirstAudIndex;
  ASSERT_TRUE(aAud[k_].bAudPlaceHolder);
  EXPECT_EQ(aAud[k_].sLogicalDev[0], dflt.sLogicalDev) << "read onto the default device";
  EXPECT_EQ(aAud[k_].sDBLevel[0], "-6.0");
  EXPECT_FLOAT_EQ(aAud[k_].fBVLevel[0], dbStringToLevel("-6.0"));
  clickToolBarButton(JIX_TBMB_EDITOR);
  ASSERT_TRUE(gbEditorOpen);
  clickNode(aCue[q_].nNodeKey);
  ASSERT_EQ(nEditAudPtr, k_);
  takeBoxes();
  const std::string sDrop = pcmWav("drop.wav", 44100, 16, 44100, [](int64_t, int) { return 0.1; });
  guiInjectFileDrag(gWQF.txtFileName, {sDrop}, 5, 5, true);
  settleAfter(40);
  ASSERT_EQ(takeBoxes(), "");
  ASSERT_FALSE(aAud[k_].bAudPlaceHolder);
  EXPECT_EQ(guiGetGadgetText(gWQF.txtDBLevel[0]), "-6.0");

  // Nothing else plays in this show (the reopen starts the rendered file
  // again): any sound heard is the dropped file's.
  clickAndSettle(gWQF.btnEditPlay, 20);
  ASSERT_EQ(takeBoxes(), "");
  ASSERT_TRUE(runUntil([this] { return aAud[k_].nAudState == JIX_CUE_STATE_PLAYING; }, 1000));
  run(200);
  const audiotest::tyWav w = heard();
  bool bHeard = false;
  for (int64_t i = 0; i < w.frames() && !bHeard; i++) bHeard = w.at(i, 0) != 0.0f;
  EXPECT_TRUE(bHeard) << "the dropped file is heard";
}


TEST_F(EditorAudFile, TheDisplayModeScalesTheWaveformByTheRowsLevelOrNot) {
  openOnRecording();
  ASSERT_EQ(grEditorOptions.nGraphDisplayMode, 2) << "the file's own levels to begin with";
  typeInto(gWQF.txtDBLevel[0], "-18");
  // The height of the waveform in the left channel's half, at a column of the
  // playable part.
  const auto waveHeight = [] {
    const tyMG& g = rMG2;
    const int x = g.nGraphLeft + static_cast<int>(std::lround(1500 / g.fMsPerPixel));
    int n = 0;
    for (int y = g.nGraphTop; y < g.nGraphTop + g.nGraphHeight / 2; y++)
      if (pixel(x, y) == g.nColWaveL) n++;
    return n;
  };
  const int nFile = waveHeight();
  ASSERT_GT(nFile, 10);
  const int c = gWQF.cboGraphDisplayMode;
  ASSERT_GE(guiGetGadgetState(c), 0);
  EXPECT_EQ(guiGetGadgetItemData(c, guiGetGadgetState(c)), 2) << "the list shows the file's own levels";
  const auto choose = [&](int nMode) {
    guiSetActiveGadget(c);
    settle();
    guiSetGadgetState(c, indexForComboBoxData(c, nMode, -1));
    settleAfter(40);
  };
  choose(0);
  EXPECT_EQ(grEditorOptions.nGraphDisplayMode, 0);
  EXPECT_LT(waveHeight(), nFile / 2) << "adjusted by the row's level, 18 dB down";
  choose(2);
  EXPECT_EQ(grEditorOptions.nGraphDisplayMode, 2);
  EXPECT_EQ(waveHeight(), nFile) << "the file's own levels again";
}

// A file whose right channel is half its left, on a mono row and a stereo
// row: the graph follows the row made current, one channel (both averaged)
// for the mono device and two for the stereo one, each worked out for it
// rather than taken over from the graph shown before.
TEST_F(EditorAudFile, TheGraphShowsTheChannelsOfTheCurrentRowsDevice) {
  addOutput("Rear", "3-4");
  addOutput("Mono", "5");
  q_ = addCue("Q1");
  showtest::tyItemSpec it;
  it.sFile = pcmWav("halves.wav", 44100, 16, 2 * 44100, [](int64_t f, int c) {
    return (c == 0 ? 0.5 : 0.25) * std::sin(2.0 * M_PI * 440.0 * static_cast<double>(f) / 44100.0);
  });
  it.sOutput = "Mono";
  j_ = addAudioSub(q_, it);
  tyAud& a = aAud[itemOf(j_)];
  a.sLogicalDev[1] = "Rear";
  a.sDBLevel[1] = a.sDBTrim[1] = "0";
  openEditorOnCue(q_);
  ASSERT_EQ(nEditSubPtr, j_);
  const auto highest = [](const std::vector<int8_t>& v) {
    int n = 0;
    for (int8_t x : v) n = std::max<int>(n, x);
    return n;
  };
  // Wave pixels in the lower half of the graph, the right channel's half
  // when there are two.
  const auto lowerHalfWave = [] {
    const tyMG& g = rMG2;
    const int x = g.nGraphLeft + static_cast<int>(std::lround(1000 / g.fMsPerPixel));
    int n = 0;
    for (int y = g.nGraphTop + g.nGraphHeight / 2 + 1; y < g.nGraphTop + g.nGraphHeight; y++)
      if (pixel(x, y) == g.nColWaveR || pixel(x, y) == g.nColWaveL) n++;
    return n;
  };
  ASSERT_EQ(rWQF.nCurrDevNo, 0);
  ASSERT_EQ(rMG2.nGraphChannels, 1);
  const int nMono = highest(rMG2.aSlicePeakL);
  ASSERT_GT(nMono, 20);
  const struct {
    int nRow, nChannels;
    double fLeft, fRight;  // the highest peaks, as parts of the mono graph's
  } kRows[] = {{1, 2, 4.0 / 3, 2.0 / 3}, {0, 1, 1.0, 0.0}, {1, 2, 4.0 / 3, 2.0 / 3}};
  for (const auto& r : kRows) {
    guiSetActiveGadget(gWQF.txtDBLevel[r.nRow]);
    settleAfter(60);
    ASSERT_EQ(rWQF.nCurrDevNo, r.nRow);
    EXPECT_EQ(rMG2.nGraphChannels, r.nChannels) << "row " << r.nRow + 1;
    EXPECT_NEAR(highest(rMG2.aSlicePeakL), r.fLeft * nMono, 3) << "row " << r.nRow + 1;
    if (r.nChannels == 2) {
      EXPECT_NEAR(highest(rMG2.aSlicePeakR), r.fRight * nMono, 3) << "row " << r.nRow + 1;
      EXPECT_GT(lowerHalfWave(), 5) << "the right channel drawn, row " << r.nRow + 1;
    }
  }
  EXPECT_EQ(takeBoxes(), "");
}

}  // namespace

namespace {

class BadFileChosen : public EditorAudFileChoice, public ::testing::WithParamInterface<tyNoSound> {
 protected:
  void browseFor(const std::string& sPath) {
    gfnMediaFileDialog = [sPath](const std::string&, const std::string&, const std::string&, bool) { return sPath; };
    guiInjectClick(gWQF.cmdBrowse, 4, 4);
    settleAfter(100);
  }
};

// A browsed file that exists but cannot be played is taken as the item's
// file, in error: the panel's information line says which file and why, Undo
// brings the old file back, and the file's name survives a save and an
// opening, still in error with its text.
TEST_P(BadFileChosen, IsTakenInErrorWithItsTextAndKeptThroughASave) {
  const tyNoSound& c = GetParam();
  openOnRecording();
  const std::string sBad = rawFile(c.sFile, c.sBytes);
  const std::string sText = noSoundText(c);
  const int nLength = aAud[k_].nCueDuration;
  ASSERT_GT(nLength, 0);
  const std::string sGridLength = getLengthForGrid(aAud[k_].nCueIndex);
  browseFor(sBad);
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_EQ(aAud[k_].sFileName, sBad);
  EXPECT_EQ(aAud[k_].nAudState, JIX_CUE_STATE_ERROR);
  EXPECT_EQ(guiGetGadgetText(gWQF.txtFileTypeExt), sText);
  // No length is shown for it, not the one of the file it replaced.
  EXPECT_EQ(Sld_GetMax(gWQF.sldProgress), 0);
  EXPECT_EQ(getLengthForGrid(aAud[k_].nCueIndex), "");
  undo();
  EXPECT_EQ(getFileNamePart(aAud[k_].sFileName), "rec.wav");
  EXPECT_EQ(aAud[k_].nAudState, JIX_CUE_STATE_READY);
  EXPECT_NE(guiGetGadgetText(gWQF.txtFileTypeExt).find("Length: 3.000"), std::string::npos);
  EXPECT_EQ(Sld_GetMax(gWQF.sldProgress), nLength);
  EXPECT_EQ(getLengthForGrid(aAud[k_].nCueIndex), sGridLength);

  browseFor(sBad);
  saveCloseAndReopen();
  const tyAud& a = aAud[aSub[aCue[1].nFirstSubIndex].nFirstAudIndex];
  EXPECT_EQ(a.sFileName, sBad);
  EXPECT_EQ(a.nAudState, JIX_CUE_STATE_ERROR);
  EXPECT_EQ(a.sErrorMsg, sText);
}

// Play is offered only for a file that can be played: not after a browsed or
// dropped file that is there but cannot be played, and again once Undo has
// brought the playable file back.
TEST_P(BadFileChosen, LeavesPlayDisabledWhetherBrowsedOrDropped) {
  const tyNoSound& c = GetParam();
  openOnRecording();
  ASSERT_TRUE(getEnabled(gWQF.btnEditPlay)) << "the recording can be played";
  const std::string sBad = rawFile(c.sFile, c.sBytes);
  browseFor(sBad);
  ASSERT_EQ(aAud[k_].nAudState, JIX_CUE_STATE_ERROR);
  EXPECT_FALSE(getEnabled(gWQF.btnEditPlay)) << "browsed";
  undo();
  ASSERT_EQ(aAud[k_].nAudState, JIX_CUE_STATE_READY);
  EXPECT_TRUE(getEnabled(gWQF.btnEditPlay)) << "the recording back";
  guiInjectFileDrag(gWQF.txtFileName, {sBad}, 5, 5, true);
  settleAfter(40);
  ASSERT_EQ(aAud[k_].sFileName, sBad);
  ASSERT_EQ(aAud[k_].nAudState, JIX_CUE_STATE_ERROR);
  EXPECT_FALSE(getEnabled(gWQF.btnEditPlay)) << "dropped";
  EXPECT_EQ(takeBoxes(), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, BadFileChosen, ::testing::ValuesIn(noSoundFiles()), noSoundName);

}  // namespace

namespace {

// The highest peak of the editor graph's left channel, 0 when it holds none.
int highestPeak(const tyMG& g) {
  int n = 0;
  for (int8_t v : g.aSlicePeakL) n = std::max<int>(n, v);
  return n;
}

TEST_F(EditorAudFile, AnotherProductionsFileInTheSameCacheSlotIsGraphedAsItself) {
  openOnRecording();
  const int f = aAud[k_].nFileDataPtr;
  ASSERT_GE(f, 0);
  ASSERT_EQ(rMG2.nSlicesFileDataPtr, f);
  EXPECT_GT(highestPeak(rMG2), 40) << "the recording at half of full scale";
  // Another production, whose one file is a tenth as loud and sits in the
  // same slot of its file-information cache: this one with the file's name
  // changed, and the new file given the old one's size and time, so that
  // its cache entry describes it as it is.
  const std::string sLoud = aAud[k_].sFileName;
  const std::string sQuiet = pcmWav("quiet.wav", 44100, 16, 3 * 44100, [](int64_t n, int c) {
    return 0.05 * std::sin(2.0 * M_PI * 440.0 * static_cast<double>(n) / 44100.0 + c);
  });
  ASSERT_EQ(std::filesystem::file_size(sQuiet), std::filesystem::file_size(sLoud));
  std::filesystem::last_write_time(sQuiet, std::filesystem::last_write_time(sLoud));
  std::string sText = jixtest::readFile(sShowFile_);
  for (size_t at = sText.find("rec.wav"); at != std::string::npos; at = sText.find("rec.wav", at))
    sText.replace(at, 7, "quiet.wav");
  const std::string sOther = folder_ + "Other.jix11";
  jixtest::writeFile(sOther, sText);
  openInEditor(sOther);
  ASSERT_EQ(gsCueFile, sOther) << takeBoxes();
  takeBoxes();
  clickNode(aCue[1].nNodeKey);
  ASSERT_EQ(gsEditorSubType, "F");
  const int k = nEditAudPtr;
  ASSERT_EQ(aAud[k].sFileName, sQuiet);
  ASSERT_EQ(aAud[k].nFileDataPtr, f) << "the same slot as the file graphed before";
  settleAfter(200);
  EXPECT_EQ(rMG2.nSamplesFileDataPtr, f);
  EXPECT_EQ(rMG2.sSamplesFileName, aFileData[f].sFullFileName);
  ASSERT_EQ(rMG2.nSlicesFileDataPtr, f) << "the new file's waveform is drawn";
  const int nPeak = highestPeak(rMG2);
  EXPECT_GT(nPeak, 0);
  EXPECT_LT(nPeak, 16) << "the quiet file's own waveform, not the recording's";
}

}  // namespace

// A file shorter than two seconds stays whole in view through the low zoom
// values; the position slider is offered only once the view is part of it.
TEST_F(EditorAudFile, APositionSliderWithTheWholeShortFileInViewIsNotOffered) {
  q_ = addCue("Q1");
  showtest::tyItemSpec it;
  it.sFile = pcmWav("short.wav", 44100, 16, 44100, [](int64_t f, int c) {
    return 0.5 * std::sin(2.0 * M_PI * 440.0 * static_cast<double>(f) / 44100.0 + c);
  });
  j_ = addAudioSub(q_, it);
  openEditorOnCue(q_);
  k_ = nEditAudPtr;
  ASSERT_EQ(aAud[k_].nFileDuration, 1000);
  const tyMG& g = rMG2;
  const int s = gWQF.sldPosition;
  struct tyCase {
    int nZoom;
    bool bWhole;
  };
  for (const tyCase& c : {tyCase{20, true}, tyCase{40, true}, tyCase{60, false}, tyCase{30, true}}) {
    SCOPED_TRACE(c.nZoom);
    guiSetGadgetState(gWQF.trbZoom, c.nZoom);
    settleAfter(40);
    ASSERT_EQ(guiGetGadgetState(gWQF.trbZoom), c.nZoom);
    EXPECT_EQ(g.nViewLength == 1000, c.bWhole);
    EXPECT_EQ(Sld_GetEnabled(s), !c.bWhole);
    EXPECT_EQ(getEnabled(gWQF.cmdViewAll), !c.bWhole);
    if (c.bWhole) {
      EXPECT_EQ(Sld_GetValue(s), Sld_GetMin(s));
    }
  }
  EXPECT_EQ(takeBoxes(), "");
}

// A loop from the file's start makes the whole file playable though Start At
// is later: View Playable would show what View All shows, so it is not
// offered; a loop inside the file offers it again.
TEST_F(EditorAudFile, ViewPlayableIsOfferedOnlyWhenThePlayablePartIsNotTheWholeFile) {
  openOnRecording();
  ASSERT_EQ(aAud[k_].nAbsStartAt, 500);
  ASSERT_TRUE(getEnabled(gWQF.cmdViewPlayable)) << "the start at 0.5 s leaves part of the file unplayed";
  guiInjectClick(gWQF.chkLoop, 4, 4);
  settleAfter(40);
  ASSERT_TRUE(aAud[k_].bContainsLoop);
  ASSERT_EQ(aAud[k_].nAbsLoopStart, 0);
  ASSERT_EQ(aAud[k_].nAbsLoopEnd, 2999);
  EXPECT_FALSE(getEnabled(gWQF.cmdViewAll)) << "the whole file is in view";
  EXPECT_FALSE(getEnabled(gWQF.cmdViewPlayable)) << "the loop plays the whole file";
  typeInto(gWQF.txtLoopStart, "1.0");
  ASSERT_EQ(aAud[k_].nAbsLoopStart, 1000);
  EXPECT_TRUE(getEnabled(gWQF.cmdViewPlayable)) << "0 to 0.5 s is not played";
  guiInjectClick(gWQF.cmdViewPlayable, 4, 4);
  settleAfter(40);
  EXPECT_EQ(rMG2.nViewStart, 500);
  EXPECT_EQ(rMG2.nViewEnd, 2999);
  EXPECT_EQ(takeBoxes(), "");
}

// Two rows may send to the same device: an undo or redo of an edit on the
// second leaves the graph and the row highlight on the second, not on the
// first row that names the device.
TEST_F(EditorAudFile, AnUndoKeepsTheGraphOnTheSecondOfTwoRowsOnOneDevice) {
  openOnRecording();
  chooseDevice(1, "Front");
  ASSERT_EQ(aAud[k_].sLogicalDev[1], aAud[k_].sLogicalDev[0]);
  ASSERT_EQ(aAud[k_].sTracks[1], aAud[k_].sTracks[0]);
  const std::string sBefore = guiGetGadgetText(gWQF.txtDBLevel[1]);
  ASSERT_NE(sBefore, "-12.0");
  typeInto(gWQF.txtDBLevel[1], "-12");
  ASSERT_EQ(rWQF.nCurrDevNo, 1);
  const auto highlighted = [](int n) {
    return guiGetGadgetColor(gWQF.lblDevNo[n], GUI_COLOR_BACK) == rWQF.nGraphDevBackColor;
  };
  ASSERT_TRUE(highlighted(1));
  ASSERT_FALSE(highlighted(0));
  for (const bool bUndo : {true, false}) {
    SCOPED_TRACE(bUndo ? "undo" : "redo");
    if (bUndo) undo();
    else redo();
    EXPECT_EQ(guiGetGadgetText(gWQF.txtDBLevel[1]), bUndo ? sBefore : "-12.0");
    EXPECT_EQ(rWQF.nCurrDevNo, 1) << "the graph stays on the row edited";
    EXPECT_TRUE(highlighted(1));
    EXPECT_FALSE(highlighted(0));
  }
  EXPECT_EQ(takeBoxes(), "");
}

// A trim left empty (a hand-edited file's "<DBTrim0></DBTrim0>") plays as no
// trim, 0 dB: an audio file's or a playlist's level on that row is not
// refused as above a trim of -75 dB, though a real trim still bounds it.
TEST_F(EditorAudFile, AnEmptyTrimIsNoTrimToTheLevelChecks) {
  openOnRecording();
  tyAud& a = aAud[k_];
  a.sDBTrim[0] = "";
  a.fTrimFactor[0] = dbTrimStringToFactor(a.sDBTrim[0]);
  ASSERT_FLOAT_EQ(a.fTrimFactor[0], 1.0f) << "it plays as no trim";
  EXPECT_EQ(subRulesRefusal(j_, k_), "") << "audio file at -6 dB";
  a.sDBTrim[0] = "-10dB";
  EXPECT_NE(subRulesRefusal(j_, k_), "") << "a real trim below the level";
  const int q2 = addCue("Q2");
  const int p = addPlaylist(q2, {pcmWav("pl.wav", 44100, 16, 44100, [](int64_t, int) { return 0.1; })});
  aSub[p].sPLDBTrim[0] = "";
  aSub[p].fPLTrimFactor[0] = dbTrimStringToFactor(aSub[p].sPLDBTrim[0]);
  EXPECT_EQ(subRulesRefusal(p, -1), "") << "playlist at 0 dB";
  aSub[p].sPLDBTrim[0] = "-10dB";
  EXPECT_NE(subRulesRefusal(p, -1), "") << "a real trim below the level";
  takeBoxes();
}

// A level stored empty (a hand-edited file) plays at 0 dB and the row shows
// "0.0": the level steps lower it from there, as they do a cleared field.
TEST_F(EditorAudFile, ALevelStoredEmptyIsSteppedFromTheLevelItPlaysAt) {
  q_ = addCue("Q1");
  showtest::tyItemSpec it;
  it.sFile = pcmWav("empty.wav", 44100, 16, 44100, [](int64_t, int) { return 0.1; });
  j_ = addAudioSub(q_, it);
  tyAud& a = aAud[itemOf(j_)];
  a.sDBLevel[0] = "";
  a.fBVLevel[0] = a.fSavedBVLevel[0] = dbStringToLevel(a.sDBLevel[0]);
  openEditorOnCue(q_);
  k_ = nEditAudPtr;
  ASSERT_EQ(guiGetGadgetText(gWQF.txtDBLevel[0]), "0.0");
  EXPECT_FALSE(undoAvailable()) << "showing the row is no edit";
  constexpr int kVkF11 = 0x7A;
  key(kVkF11, GUI_MOD_SHIFT);
  EXPECT_EQ(aAud[k_].sDBLevel[0], "-0.3");
  EXPECT_EQ(guiGetGadgetText(gWQF.txtDBLevel[0]), "-0.3");
  EXPECT_NEAR(levelToDBSingle(aAud[k_].fBVLevel[0]), -0.3f, 0.01f);
}

// A narrower editor window lays the graph out again to its new width and,
// with part of the file zoomed into view, shows the whole file; a lower one
// keeps the panel's inner height at its least.
TEST_F(EditorAudFile, ANarrowerEditorShowsTheWholeFileInTheNarrowerGraph) {
  openOnRecording();
  const tyMG& g = rMG2;
  guiSetGadgetState(gWQF.trbZoom, 50);
  settleAfter(40);
  ASSERT_TRUE(getEnabled(gWQF.cmdViewAll)) << "part of the file in view";
  const int nGraphWidth = guiGadgetWidth(gWQF.cntGraph);
  guiResizeWindow(WET, GUI_KEEP, GUI_KEEP, guiWindowWidth(WET) - 120, GUI_KEEP);
  settleAfter(100);
  EXPECT_EQ(guiGadgetWidth(gWET.cntSpecialQF), guiWindowWidth(WET));
  EXPECT_LT(guiGadgetWidth(gWQF.cntGraph), nGraphWidth);
  EXPECT_EQ(g.nVisibleWidth, guiGadgetWidth(gWQF.cntGraph)) << "the graph drawn to the new width";
  EXPECT_EQ(g.nViewStart, 0);
  EXPECT_EQ(g.nViewEnd, 2999);
  EXPECT_FALSE(getEnabled(gWQF.cmdViewAll));
  guiResizeWindow(WET, GUI_KEEP, GUI_KEEP, GUI_KEEP, 200);
  settleAfter(100);
  EXPECT_GE(guiGetGadgetAttribute(gWQF.scaSoundFile, GUI_ATTR_INNER_HEIGHT), std::lround(273 * _ScaleDPI_Y_));
}
