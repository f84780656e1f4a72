// The position and fade picker over the audio-file panel on a running
// production: a WAV file's cue point taken as the item's start and heard
// from its sample, the picker shown again on it, Clear Selected Cue Point,
// Cancel and Clear; cue-point names that a file repeats warned of once a
// run; the fade face's defaults and type stored under undo.
#include <cmath>
#include <utility>
#include <string>
#include <vector>

#include "EditorAudFileShow.h"
#include "WavChunks.h"
#include "common/TimeText.h"
#include "graph/Graph2.h"
#include "graph/LvlEnv.h"
#include "prodeditor/fmEditModal.h"
#include "editor/fmEditQF.h"
#include "ui/InterfaceUtils.h"
#include "windows/AudFilePanelBuilder.h"

using namespace editortest;

namespace {

constexpr int64_t kMarkedFrames = 30000;  // at the recording's 48 kHz
constexpr int32_t kFirstCue = 6000, kStep = 6000;  // cue points every 125 ms

// The frame index a 16-bit sample of the files below holds, -1 for silence.
int64_t indexHeard(float v) { return v == 0.0f ? -1 : std::lround(v * 32768.0f) - 1; }

class EditorPicker : public EditorShow {
 protected:
  // A mono 16-bit file whose frame i holds i + 1, with a named cue point
  // every 125 ms from 125 ms on.
  std::string markedFile(const std::string& sName, const std::vector<std::string>& aNames) {
    using namespace wavchunks;
    std::vector<int16_t> aSamples(kMarkedFrames);
    for (int64_t i = 0; i < kMarkedFrames; i++) aSamples[static_cast<size_t>(i)] = static_cast<int16_t>(i + 1);
    std::vector<wavchunks::tyCue> aCues;
    std::string sLabels;
    for (size_t n = 0; n < aNames.size(); n++) {
      const int32_t nId = static_cast<int32_t>(n) + 1;
      aCues.push_back({nId, kFirstCue + kStep * static_cast<int32_t>(n)});
      sLabels += labl(nId, aNames[n]);
    }
    const std::string sPath = folder_ + sName;
    writeBytes(sPath, riffWave(fmtPcm16(1, kRate) + pcm16Data(aSamples) + cueChunk(aCues) + adtlList(sLabels)));
    return sPath;
  }
  int cueOn(const std::string& sFile, const std::string& sLabel) {
    const int q = addCue(sLabel);
    aCue[q].sDescr = "Song " + sLabel;
    addAudioSub(q, {sFile});
    return q;
  }
  void openOn(int q) {
    ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q));
    ASSERT_EQ(gsEditorSubType, "F");
    k_ = nEditAudPtr;
  }
  // A picker button of the panel, a button of the picker.
  void openPicker(int nButton) {
    guiInjectClick(nButton, 4, 4);
    settleAfter(40);
    ASSERT_TRUE(getWindowVisible(WEM)) << "the picker is open";
  }
  void press(int nButton) {
    ASSERT_TRUE(getVisible(nButton) && getEnabled(nButton)) << getGadgetName(nButton);
    guiInjectClick(nButton, 4, 4);
    settleAfter(40);
  }
  // The editor's Play for nMs: what was heard, its first sounding frame in fFirst.
  audiotest::tyWav playHeard(int64_t& fFirst, int nMs = 200) {
    const int64_t fPlay = frame();
    press(gWQF.btnEditPlay);
    run(nMs);
    press(gWQF.btnEditStop);
    audiotest::tyWav h = heard();
    fFirst = firstSounding(h, fPlay);
    return h;
  }
  void chooseRow(int nRow) {
    guiSetGadgetState(gWEM.grdCuePoints, nRow);
    settle();
  }
  int k_ = 0;
};

TEST_F(EditorPicker, AWavFilesCuePointBecomesTheItemsStartAndIsHeardFromItsSample) {
  const int q = cueOn(markedFile("song.wav", {"Intro", "Verse"}), "Q1");
  ASSERT_NO_FATAL_FAILURE(openOn(q));
  const tyWEMGadgets& w = gWEM;
  ASSERT_NO_FATAL_FAILURE(openPicker(gWQF.btnStartAt));
  EXPECT_EQ(guiGetWindowTitle(WEM), "Start At");
  EXPECT_EQ(guiGetGadgetText(w.lblField), "Start At");
  EXPECT_EQ(guiGetGadgetText(w.btnClear), "Clear 'Start At'");
  ASSERT_EQ(guiCountGadgetItems(w.grdCuePoints), 2);
  EXPECT_EQ(guiGetGadgetItemText(w.grdCuePoints, 1, 0), "2");
  EXPECT_EQ(guiGetGadgetItemText(w.grdCuePoints, 1, 1), timeDblToStringHT(0.25));
  EXPECT_EQ(guiGetGadgetItemText(w.grdCuePoints, 1, 2), "Verse");
  EXPECT_EQ(takeBoxes(), "") << "no name repeats";
  chooseRow(1);
  EXPECT_EQ(guiGetGadgetText(w.txtValue), timeDblToStringHT(0.25));
  EXPECT_FALSE(getEnabled(w.txtValue)) << "a cue point's time is not typed";
  EXPECT_EQ(guiGetGadgetText(w.lblCPName), "Verse");
  EXPECT_EQ(aAud[k_].nStartAt, -2) << "nothing changes before OK";
  press(w.btnOK);
  EXPECT_FALSE(getWindowVisible(WEM));
  const tyAud& a = aAud[k_];
  EXPECT_EQ(a.nStartAt, 250);
  EXPECT_EQ(a.sStartAtCPName, "Verse");
  EXPECT_EQ(a.qStartAtSamplePos, kFirstCue + kStep);
  EXPECT_DOUBLE_EQ(a.dStartAtCPTime, 0.25);
  EXPECT_EQ(guiGetGadgetText(gWQF.txtStartAt), timeDblToStringHT(0.25, a.nFileDuration));
  EXPECT_EQ(takeBoxes(), "");

  int64_t fFirst = -1;
  const audiotest::tyWav h = playHeard(fFirst);
  ASSERT_GE(fFirst, 0) << "nothing heard";
  for (int64_t i = 0; i < 2400; i++)
    ASSERT_EQ(indexHeard(h.at(fFirst + i, 0)), kFirstCue + kStep + i) << "heard from the cue point, frame " << i;

  undo();
  EXPECT_EQ(aAud[k_].nStartAt, -2) << "one undo takes the start back";
  EXPECT_EQ(aAud[k_].sStartAtCPName, "");
}

// A start or end taken from a cue point is changed only through the
// picker: its flag does not move on the graph, and neither does its level
// point's square dragged along the time (which had moved it and put it
// straight back, its field no longer showing the cue point's time).
TEST_F(EditorPicker, AStartOrEndFromACuePointIsNotDraggedAlongTheGraph) {
  const int q = cueOn(markedFile("song.wav", {"Intro", "Verse", "Chorus"}), "Q1");
  ASSERT_NO_FATAL_FAILURE(openOn(q));
  ASSERT_NO_FATAL_FAILURE(openPicker(gWQF.btnStartAt));
  chooseRow(1);
  press(gWEM.btnOK);
  ASSERT_NO_FATAL_FAILURE(openPicker(gWQF.btnEndAt));
  chooseRow(2);
  press(gWEM.btnOK);
  ASSERT_EQ(aAud[k_].sStartAtCPName, "Verse");
  ASSERT_EQ(aAud[k_].sEndAtCPName, "Chorus");
  const int nUndoBefore = grUndo.nUndoGroupPtr;

  const tyMG& g = rMG2;
  struct tyCase {
    int nPointType, nField, nTime, nDx;
    int* pnFlagX;
    std::string sName;
    int64_t qSamplePos;
  };
  const tyCase aCases[] = {
      {JIX_LVLPT_START, gWQF.txtStartAt, 250, 40, &gnGraphStartX, "Verse", kFirstCue + kStep},
      {JIX_LVLPT_END, gWQF.txtEndAt, 375, -40, &gnGraphEndX, "Chorus", kFirstCue + 2 * kStep},
  };
  const int cvs = gWQF.cvsGraph;
  for (const tyCase& c : aCases) {
    const int nPoint = getLevelPointIndexForType(k_, c.nPointType, -1);
    ASSERT_GE(nPoint, 0);
    int xSquare = -1, ySquare = -1;
    for (int i = 0; i <= g.nMaxMarker && i < static_cast<int>(g.aMarker.size()); i++) {
      const tyMarker& m = g.aMarker[static_cast<size_t>(i)];
      if (m.nMarkerType != JIX_MARKER_LP || m.nLvlPtIndex != nPoint || m.nItemNo != 0) continue;
      xSquare = m.nHitLeft + m.nHitWidth / 2;
      ySquare = m.nHitTop + m.nHitHeight / 2;
    }
    ASSERT_GE(xSquare, 0) << "the point's level square is drawn";
    const int nFlagX = static_cast<int>(std::lround(c.nTime / g.fMsPerPixel));
    ASSERT_EQ(*c.pnFlagX, nFlagX);
    const int xFlag = g.nGraphLeft + nFlagX + (c.nDx > 0 ? 2 : -2), yFlag = g.nMarkerBandTop + 1;
    for (const auto& [x0, y] : {std::pair{xFlag, yFlag}, std::pair{xSquare, ySquare}}) {
      guiInjectMouse(cvs, GUI_INJECT_MOVE, x0, y, 0);
      guiInjectMouse(cvs, GUI_INJECT_PRESS, x0, y, GUI_BUTTON_LEFT);
      settle();
      for (int nQuarters : {1, 2, 4}) {
        guiInjectMouse(cvs, GUI_INJECT_MOVE, x0 + c.nDx * nQuarters / 4, y, GUI_BUTTON_LEFT);
        settle();
      }
      guiInjectMouse(cvs, GUI_INJECT_RELEASE, x0 + c.nDx, y, GUI_BUTTON_LEFT);
      settleAfter(40);
      const tyAud& a = aAud[k_];
      const bool bStart = c.nPointType == JIX_LVLPT_START;
      SCOPED_TRACE((bStart ? "start" : "end") + std::string(", pressed at ") + std::to_string(x0) + "," +
                   std::to_string(y));
      EXPECT_EQ(bStart ? a.nStartAt : a.nEndAt, c.nTime);
      EXPECT_EQ(bStart ? a.sStartAtCPName : a.sEndAtCPName, c.sName);
      EXPECT_EQ(bStart ? a.qStartAtSamplePos : a.qEndAtSamplePos, c.qSamplePos);
      EXPECT_EQ(a.aPoint[static_cast<size_t>(nPoint)].nLvlPtTime, c.nTime) << "the point stays with its position";
      EXPECT_EQ(*c.pnFlagX, nFlagX) << "and so does its flag";
      EXPECT_EQ(grUndo.nUndoGroupPtr, nUndoBefore) << "no undo item for a position that did not move";
      EXPECT_EQ(guiGetGadgetText(c.nField), timeDblToStringHT(c.nTime / 1000.0, a.nFileDuration));
    }
  }

  int64_t fFirst = -1;
  const audiotest::tyWav h = playHeard(fFirst, 20);  // stopped before the end at 375 ms
  ASSERT_GE(fFirst, 0) << "nothing heard";
  EXPECT_EQ(indexHeard(h.at(fFirst, 0)), kFirstCue + kStep) << "still heard from the cue point";
}

TEST_F(EditorPicker, OpenedAgainItShowsTheCuePointAndOnlyOkChangesTheItem) {
  const int q = cueOn(markedFile("song.wav", {"Intro", "Verse", "Chorus"}), "Q1");
  ASSERT_NO_FATAL_FAILURE(openOn(q));
  const tyWEMGadgets& w = gWEM;
  ASSERT_NO_FATAL_FAILURE(openPicker(gWQF.btnStartAt));
  chooseRow(0);
  press(w.btnOK);
  ASSERT_EQ(aAud[k_].sStartAtCPName, "Intro");
  // Shown again on the cue point; once cleared, the field takes the item's time.
  ASSERT_NO_FATAL_FAILURE(openPicker(gWQF.btnStartAt));
  EXPECT_EQ(guiGetGadgetState(w.grdCuePoints), 0);
  EXPECT_EQ(guiGetGadgetText(w.lblCPName), "Intro");
  EXPECT_FALSE(getEnabled(w.txtValue));
  EXPECT_FALSE(getEnabled(w.btnReset)) << "nothing to reset yet";
  press(w.btnClearSelection);
  EXPECT_TRUE(getEnabled(w.txtValue));
  EXPECT_EQ(guiGetGadgetText(w.txtValue), timeToStringT(125));
  EXPECT_EQ(guiGetGadgetText(w.lblCPName), "");
  EXPECT_TRUE(getEnabled(w.btnReset));
  EXPECT_FALSE(getEnabled(w.btnClearSelection));
  press(w.btnReset);
  EXPECT_EQ(guiGetGadgetState(w.grdCuePoints), 0) << "Reset puts the cue point back";
  chooseRow(2);
  press(w.btnCancel);
  EXPECT_FALSE(getWindowVisible(WEM));
  EXPECT_EQ(aAud[k_].sStartAtCPName, "Intro") << "Cancel leaves the item as it was";
  EXPECT_EQ(aAud[k_].nStartAt, 125);
  // Clear and OK: no cue point, and the start not set.
  ASSERT_NO_FATAL_FAILURE(openPicker(gWQF.btnStartAt));
  EXPECT_EQ(guiGetGadgetState(w.grdCuePoints), 0) << "the next opening starts from the item";
  press(w.btnClear);
  EXPECT_EQ(guiGetGadgetState(w.grdCuePoints), -1);
  EXPECT_EQ(guiGetGadgetText(w.txtValue), "");
  press(w.btnOK);
  EXPECT_EQ(aAud[k_].sStartAtCPName, "");
  EXPECT_EQ(aAud[k_].nStartAt, -2);
  EXPECT_EQ(takeBoxes(), "");
}

// Loop points taken from cue points hold each other as typed ones do, lock
// their fields, and go with the loop when it is switched off. Switching the
// loop on has the item reopened, which reads its positions again while a
// picker is open: a row chosen then is still the cue point it shows.
TEST_F(EditorPicker, ALoopEndFromACuePointBoundsTheLoopStartAndGoesWithTheLoop) {
  const int q = cueOn(markedFile("song.wav", {"Intro", "Verse", "Chorus"}), "Q1");
  ASSERT_NO_FATAL_FAILURE(openOn(q));
  const tyWEMGadgets& w = gWEM;
  const tyWQFGadgets& f = gWQF;
  const tyAud& a = aAud[k_];
  press(f.chkLoop);
  ASSERT_TRUE(a.bContainsLoop);
  EXPECT_TRUE(getEnabled(f.txtLoopEnd));
  EXPECT_TRUE(getEnabled(f.btnLoopEnd)) << "the file has cue points";

  ASSERT_NO_FATAL_FAILURE(openPicker(f.btnLoopEnd));
  EXPECT_EQ(guiGetWindowTitle(WEM), "Loop End");
  chooseRow(1);
  press(w.btnOK);
  EXPECT_FALSE(getWindowVisible(WEM));
  EXPECT_EQ(a.nLoopEnd, 250);
  EXPECT_EQ(a.sLoopEndCPName, "Verse");
  EXPECT_EQ(a.qLoopEndSamplePos, kFirstCue + kStep);
  EXPECT_DOUBLE_EQ(a.dLoopEndCPTime, 0.25);
  EXPECT_EQ(guiGetGadgetText(f.txtLoopEnd), timeDblToStringHT(0.25, a.nFileDuration));
  EXPECT_FALSE(getEnabled(f.txtLoopEnd)) << "changed only through the picker now";
  EXPECT_TRUE(getEnabled(f.txtLoopStart));
  EXPECT_EQ(takeBoxes(), "");

  // A loop start after that loop end is refused, naming it; the picker stays.
  ASSERT_NO_FATAL_FAILURE(openPicker(f.btnLoopStart));
  chooseRow(2);
  press(w.btnOK);
  EXPECT_EQ(takeBoxes(), "Validation Error\tLoop Start (0.375) must be less than Loop End (0.250)\n");
  EXPECT_TRUE(getWindowVisible(WEM));
  EXPECT_EQ(a.nLoopStart, 0);
  EXPECT_EQ(a.sLoopStartCPName, "");
  chooseRow(0);
  press(w.btnOK);
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_EQ(a.nLoopStart, 125);
  EXPECT_EQ(a.sLoopStartCPName, "Intro");
  EXPECT_FALSE(getEnabled(f.txtLoopStart));

  undo();
  EXPECT_EQ(a.nLoopStart, 0) << "one undo takes the loop start back";
  EXPECT_EQ(a.sLoopStartCPName, "");
  EXPECT_TRUE(getEnabled(f.txtLoopStart));
  EXPECT_EQ(a.sLoopEndCPName, "Verse");

  press(f.chkLoop);
  ASSERT_FALSE(a.bContainsLoop);
  EXPECT_EQ(a.nLoopEnd, -2);
  EXPECT_EQ(a.sLoopEndCPName, "");
  EXPECT_EQ(a.qLoopEndSamplePos, -2);
  EXPECT_LT(a.dLoopEndCPTime, 0.0);
  press(f.chkLoop);
  EXPECT_EQ(a.nLoopEnd, a.nFileDuration - 1) << "a new loop runs to the file's end";
  EXPECT_TRUE(getEnabled(f.txtLoopEnd)) << "no cue point any more";
  EXPECT_EQ(takeBoxes(), "");
}

TEST_F(EditorPicker, NamesAFileRepeatsAreWarnedOfOnceARun) {
  struct Case {
    std::vector<std::string> aNames;
    const char* sFile;
    int nCount;
    const char* sList;
  } cases[] = {
      {{"A", "B", "A"}, "aba.wav", 1, "A"},
      {{"A", "A", "A"}, "aaa.wav", 3, "A, A, A"},
  };
  std::vector<int> aCues;
  for (const Case& k : cases) aCues.push_back(cueOn(markedFile(k.sFile, k.aNames), "Q" + std::to_string(aCues.size() + 1)));
  ASSERT_NO_FATAL_FAILURE(openOn(aCues[0]));
  for (size_t n = 0; n < std::size(cases); n++) {
    const Case& k = cases[n];
    if (n > 0) select("Q" + std::to_string(n + 1));
    for (int nOpening = 0; nOpening < 2; nOpening++) {
      ASSERT_NO_FATAL_FAILURE(openPicker(gWQF.btnEndAt));
      const std::string sWarning = nOpening > 0 ? "" : std::string(k.sFile) + "\tWarning! " +
                                                           std::to_string(k.nCount) +
                                                           " duplicated Cue Point or Marker name(s) found for file \"" +
                                                           k.sFile + "\":\n\n" + k.sList +
                                                           "\n\nCue Point or Marker names you wish to use in JIX must "
                                                           "be unique within a file.\n";
      EXPECT_EQ(takeBoxes(), sWarning) << k.sFile << ", opening " << nOpening + 1;
      EXPECT_EQ(guiCountGadgetItems(gWEM.grdCuePoints), 3) << k.sFile;
      press(gWEM.btnCancel);
    }
  }
}

TEST_F(EditorPicker, TheFadeFaceOffersTheProductionsDefaultAndStoresTimeAndType) {
  grProd.nDefFadeInTime = 300;
  const int q = cueOn(markedFile("song.wav", {"Intro"}), "Q1");
  ASSERT_NO_FATAL_FAILURE(openOn(q));
  const tyWEMGadgets& w = gWEM;
  ASSERT_NO_FATAL_FAILURE(openPicker(gWQF.btnFadeInTime));
  EXPECT_EQ(guiGetWindowTitle(WEM), "Fade In Time");
  EXPECT_TRUE(getVisible(w.cntFadeTime));
  EXPECT_FALSE(getVisible(w.cntCuePoints));
  EXPECT_EQ(guiGetGadgetText(w.lblFadeType), "Fade In Type");
  ASSERT_EQ(guiCountGadgetItems(w.cboFadeType), 3) << "the fade-in types";
  struct Step {
    const char* sWhat;
    int nButton;  // pressed, 0: the type chosen instead
    int nType;    // chosen when no button
    const char* sTime;
    bool bUseDefaults, bReset;
  } steps[] = {
      {"opened", 0, 0, "", true, false},
      {"defaults used", w.btnUseDefaults, 0, "0.300", false, true},
      {"log chosen", 0, 3, "0.300", true, true},
  };
  for (const Step& s : steps) {
    if (s.nButton) {
      press(s.nButton);
    } else if (s.nType) {
      guiSetActiveGadget(w.cboFadeType);
      settle();
      guiSetGadgetState(w.cboFadeType, indexForComboBoxData(w.cboFadeType, s.nType, -1));
      settle();
    }
    EXPECT_EQ(guiGetGadgetText(w.txtFadeValue), s.sTime) << s.sWhat;
    EXPECT_EQ(getEnabled(w.btnUseDefaults) != 0, s.bUseDefaults) << s.sWhat;
    EXPECT_EQ(getEnabled(w.btnFadeReset) != 0, s.bReset) << s.sWhat;
  }
  press(w.btnOK);
  EXPECT_FALSE(getWindowVisible(WEM));
  EXPECT_EQ(aAud[k_].nFadeInTime, 300);
  EXPECT_EQ(aAud[k_].nFadeInType, 3);
  EXPECT_EQ(guiGetGadgetText(gWQF.txtFadeInTime), "0.300");
  EXPECT_EQ(takeBoxes(), "");
  undo();
  EXPECT_EQ(aAud[k_].nFadeInType, 2) << "the type back";
  undo();
  EXPECT_EQ(aAud[k_].nFadeInTime, -2) << "and the time";
}

// An item whose start names a cue point its file no longer lists (the file
// edited since the production was saved): no row is chosen, and a time
// typed and taken with OK is stored as a time, the old cue point let go,
// and the panel shows it.
TEST_F(EditorPicker, ATimeTypedOverACuePointTheFileNoLongerListsIsStoredAsATime) {
  const int q = cueOn(markedFile("song.wav", {"Intro", "Verse"}), "Q1");
  {
    tyAud& a = aAud[aSub[aCue[q].nFirstSubIndex].nFirstAudIndex];
    // As the production file holds it: the name and the sample position.
    a.sStartAtCPName = "Bridge";
    a.qStartAtSamplePos = 24000;
    a.nStartAt = 500;
  }
  ASSERT_NO_FATAL_FAILURE(openOn(q));
  const tyWEMGadgets& w = gWEM;
  ASSERT_NO_FATAL_FAILURE(openPicker(gWQF.btnStartAt));
  ASSERT_EQ(aAud[k_].sStartAtCPName, "Bridge") << "kept as the production holds it";
  EXPECT_EQ(guiGetGadgetState(w.grdCuePoints), -1) << "no row is the gone cue point";
  ASSERT_TRUE(getEnabled(w.txtValue));
  guiSetActiveGadget(w.txtValue);
  settle();
  guiStringSelectAll(w.txtValue);
  guiInjectText(w.txtValue, "0.1");
  settle();
  press(w.btnOK);
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_FALSE(getWindowVisible(WEM));
  const tyAud& a = aAud[k_];
  EXPECT_EQ(a.nStartAt, 100);
  EXPECT_EQ(a.sStartAtCPName, "") << "the gone cue point let go";
  EXPECT_LT(a.dStartAtCPTime, 0.0);
  EXPECT_EQ(guiGetGadgetText(gWQF.txtStartAt), timeToStringBWZT(100, a.nFileDuration));
}

TEST_F(EditorPicker, TheValueFieldsTakeOnlyTimeCharacters) {
  const int q = cueOn(markedFile("song.wav", {"Intro"}), "Q1");
  ASSERT_NO_FATAL_FAILURE(openOn(q));
  ASSERT_NO_FATAL_FAILURE(openPicker(gWQF.btnEndAt));
  const int g = gWEM.txtValue;
  guiSetActiveGadget(g);
  settle();
  guiStringSelectAll(g);
  guiInjectText(g, "0x.5a:");
  settle();
  EXPECT_EQ(guiGetGadgetText(g), "0.5:");
  press(gWEM.btnCancel);
}

// A file over a minute long lists every position in minutes and seconds,
// as the panel's own fields show them, not only those past the first minute;
// a typed time in the value field is laid out the same way.
TEST_F(EditorPicker, AFileOverAMinuteLongListsEveryPositionInOneLayout) {
  using namespace wavchunks;
  const int32_t nFrames = 61 * kRate;
  const std::vector<int16_t> aSilence(static_cast<size_t>(nFrames), 0);
  const std::string sPath = folder_ + "long.wav";
  writeBytes(sPath, riffWave(fmtPcm16(1, kRate) + pcm16Data(aSilence) +
                             cueChunk({{1, 45 * kRate}, {2, 60 * kRate + kRate / 2}}) +
                             adtlList(labl(1, "Verse") + labl(2, "Coda"))));
  const int q = cueOn(sPath, "Q1");
  aAud[aSub[aCue[q].nFirstSubIndex].nFirstAudIndex].nStartAt = 5000;
  ASSERT_NO_FATAL_FAILURE(openOn(q));
  ASSERT_GT(aAud[k_].nFileDuration, 60000);
  const tyWEMGadgets& w = gWEM;
  ASSERT_NO_FATAL_FAILURE(openPicker(gWQF.btnStartAt));
  EXPECT_EQ(guiGetGadgetText(w.txtValue), "0:05.000") << "the start typed before";
  ASSERT_EQ(guiCountGadgetItems(w.grdCuePoints), 2);
  EXPECT_EQ(guiGetGadgetItemText(w.grdCuePoints, 0, 1), "0:45.00000");
  EXPECT_EQ(guiGetGadgetItemText(w.grdCuePoints, 1, 1), "1:00.50000");
  chooseRow(0);
  EXPECT_EQ(guiGetGadgetText(w.txtValue), "0:45.00000");
  press(w.btnOK);
  EXPECT_EQ(guiGetGadgetText(gWQF.txtStartAt), "0:45.00000") << "as the panel shows it";
  EXPECT_EQ(takeBoxes(), "");
}

}  // namespace

// Only a time's characters go into the picker's value field: letters typed
// among them are dropped as they are typed.
TEST_F(EditorPicker, LettersTypedIntoThePickersValueAreDropped) {
  const int q = cueOn(markedFile("song.wav", {"Intro"}), "Q1");
  ASSERT_NO_FATAL_FAILURE(openOn(q));
  ASSERT_NO_FATAL_FAILURE(openPicker(gWQF.btnStartAt));
  typeAndStay(gWEM.txtValue, "1a2.5x");
  EXPECT_EQ(guiGetGadgetText(gWEM.txtValue), "12.5");
}
