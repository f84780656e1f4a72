// The playlist panel's own fields on a running production: the fade times,
// each file's transition and its start and end stored under undo as typed,
// refused texts leaving the data alone, the transition applied to all
// files, the relative level and the device rows giving the files their
// levels, the default description following the files, the description
// typed naming the files on their display panels, and a level moved during
// play heard at once in the output.
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "EditorPlaylistShow.h"
#include "audio/VUDisplay.h"
#include "common/Levels.h"
#include "common/StringUtils.h"
#include "common/TimeText.h"
#include "dialogs/AudFileRequester.h"
#include "mainwin/CuePanelControl.h"
#include "editor/EditorShared.h"
#include "editor/fmEditCue.h"
#include "editor/fmEditQP.h"
#include "editor/fmEditTree.h"
#include "mainwin/CueGrid.h"
#include "mainwin/SliderControl.h"
#include "model/SharedConsts.h"
#include "startup/Prefs.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "windows/SubPanels.h"

using namespace editortest;

namespace {

class EditorPlaylistFields : public PlaylistShow {
 protected:
  // An empty playlist on Front with the place-holder description, marked
  // as the editor marks a cue and a playlist it adds, one file dropped on it.
  void dropOneFileOnAnEmptyList() {
    q_ = addCue("Q1");
    s_ = addSub(q_, "P");
    sub().sPLLogicalDev[0] = "Front";
    sub().fPLMastBVLevel[0] = 1.0f;
    sub().bDefaultSubDescr = true;
    sub().sSubDescr = aCue[q_].sDescr = "[Place Holder]";
    openEditorOnCue(q_);
    ASSERT_EQ(nEditSubPtr, s_);
    sub().bSubPlaceHolder = true;
    sub().bDefaultSubDescr = true;
    aCue[q_].bDefaultDescr = true;
    const std::string a = pcmWav("alpha.wav", 48000, 16, 48000, [](int64_t, int) { return 0.25; });
    guiInjectFileDrag(gWQP.scaFiles, {a}, 20, 3, true);
    settleAfter(100);
    ASSERT_EQ(sub().nAudCount, 1);
  }
  // Empties a field as the operator does: select all, Delete, and on.
  void clearField(int g) {
    guiSetActiveGadget(g);
    settle();
    guiStringSelectAll(g);
    guiInjectKey(g, 0x2E, true, 0);
    guiInjectKey(g, 0x2E, false, 0);
    settle();
    guiSetActiveGadget(gWET.txtDummy);
    settleAfter(40);
  }
  void enter(int g, const std::string& sText) {
    if (sText.empty()) clearField(g);
    else typeInto(g, sText);
  }
  void focusRow(int i) {
    guiSetActiveGadget(gaWQPFile[i].txtFileNameP);
    settleAfter(40);
  }
  void clickOn(int g) {
    guiInjectClick(g, 4, 4);
    settleAfter(40);
  }
  tySub& sub() const { return aSub[s_]; }
};

// Each typed time as the panel stores and shows it; undo takes back each
// entry alone: an entry after the undo and redo of the one before it is a
// step of its own, even in the same field.
TEST_F(EditorPlaylistFields, TimesAreStoredAsTypedUnderUndo) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoFiles());
  const struct {
    const char* sName;
    std::function<int()> fnField;
    std::function<int*()> fnValue;
    const char* sTyped;
    int nStored;
    const char* sShown;
    int nUndone;  // after one undo
  } aCases[] = {
      {"fade in", [] { return gWQP.txtPLFadeInTime; }, [this] { return &sub().nPLFadeInTime; }, "2.5", 2500, "2.500", -2},
      {"fade in zero", [] { return gWQP.txtPLFadeInTime; }, [this] { return &sub().nPLFadeInTime; }, "0", -2, "", 2500},
      {"fade out", [] { return gWQP.txtPLFadeOutTime; }, [this] { return &sub().nPLFadeOutTime; }, "1.25", 1250,
       "1.250", -2},
      {"transition", [] { return gWQP.txtTransTime; }, [this] { return &aAud[k1_].nTransTime; }, "1", 1000, "1.000", 0},
      {"transition blank", [] { return gWQP.txtTransTime; }, [this] { return &aAud[k1_].nTransTime; }, "", -2, "", 1000},
      {"start", [] { return gaWQPFile[0].txtStartAt; }, [this] { return &aAud[k1_].nStartAt; }, "0.5", 500, "0.500",
       -2},
      {"start zero", [] { return gaWQPFile[0].txtStartAt; }, [this] { return &aAud[k1_].nStartAt; }, "0", -2, "", 500},
      {"end", [] { return gaWQPFile[1].txtEndAt; }, [this] { return &aAud[k2_].nEndAt; }, "1.5", 1500, "1.500", -2},
  };
  for (const auto& c : aCases) {
    enter(c.fnField(), c.sTyped);
    EXPECT_EQ(*c.fnValue(), c.nStored) << c.sName;
    EXPECT_EQ(guiGetGadgetText(c.fnField()), c.sShown) << c.sName;
    EXPECT_EQ(takeBoxes(), "") << c.sName;
    undo();
    EXPECT_EQ(*c.fnValue(), c.nUndone) << c.sName << " undone";
    redo();
    EXPECT_EQ(*c.fnValue(), c.nStored) << c.sName << " redone";
  }
  EXPECT_EQ(sub().nPLCurrFadeInTime, sub().nPLFadeInTime) << "playback takes the fade times as edited";
  EXPECT_EQ(sub().nPLCurrFadeOutTime, 1250);
  // The end shortens what plays of the 2 s file to about 1.5 s, and the total follows.
  EXPECT_NEAR(aAud[k2_].nCueDuration, 1500, 1);
  EXPECT_EQ(guiGetGadgetText(gaWQPFile[1].txtPlayLength), timeToStringBWZT(aAud[k2_].nCueDuration, 2000));
  EXPECT_NEAR(sub().nPLTotalTime, 4500, 2);
  picture("playlist-fields.png");
}

// A fade-out typed and undone is gone from the last file's next play, a Go
// while the editor stays open too: the list's time in force and the file's
// fade-out, which the start does not work out again, are those put back.
TEST_F(EditorPlaylistFields, AnUndoneFadeOutIsGoneFromTheLastFilesNextPlay) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoFiles());
  const int nLast = sub().nLastPlayIndex;
  ASSERT_EQ(aAud[nLast].nCurrFadeOutTime, 0);
  enter(gWQP.txtPLFadeOutTime, "1.25");
  ASSERT_EQ(aAud[nLast].nCurrFadeOutTime, 1250) << "the typed fade reached the last file";
  undo();
  ASSERT_EQ(sub().nPLFadeOutTime, -2);
  EXPECT_EQ(sub().nPLCurrFadeOutTime, -2);
  EXPECT_EQ(aAud[nLast].nFadeOutTime, 0);
  EXPECT_EQ(aAud[nLast].nCurrFadeOutTime, 0);
  redo();
  EXPECT_EQ(sub().nPLCurrFadeOutTime, 1250);
  EXPECT_EQ(aAud[nLast].nCurrFadeOutTime, 1250) << "redone";
}

// A refused text changes nothing and the operator is told once, naming the field.
TEST_F(EditorPlaylistFields, RefusedTextsAreReportedAndStoreNothing) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoFiles());
  const struct {
    std::function<int()> fnField;
    const char* sTyped;
    const char* sBox;
  } aCases[] = {
      {[] { return gaWQPFile[0].txtStartAt; }, "start",
       "Validation Error\tThe value in 'Start At' (start) is not valid for this field\n"},
      {[] { return gaWQPFile[0].txtEndAt; }, "end", "Validation Error\tThe value in 'End At' (end) is not valid for this field\n"},
      {[] { return gWQP.txtPLFadeInTime; }, "soon", ""},
      {[] { return gWQP.txtTransTime; }, "x", ""},
      {[] { return gWQP.txtSubDBLevel[0]; }, "loud", ""},
      {[] { return gWQP.txtSubPan[0]; }, "2000", ""},
  };
  const tySub before = sub();
  const tyAud a1 = aAud[k1_];
  for (const auto& c : aCases) {
    const std::string sOld = guiGetGadgetText(c.fnField());
    jixtest::BoxLog boxes;
    typeInto(c.fnField(), c.sTyped);
    const std::string sBoxes = boxes.text();
    EXPECT_EQ(sBoxes.find("Validation Error\t"), 0u) << c.sTyped << ": the operator is told";
    EXPECT_EQ(sBoxes.find("Validation Error\t", 1), std::string::npos) << c.sTyped << ": once";
    if (*c.sBox) {
      EXPECT_EQ(sBoxes, c.sBox);
    }
    enter(c.fnField(), sOld);
    EXPECT_EQ(takeBoxes(), "") << c.sTyped << ": the old text is taken again";
  }
  EXPECT_EQ(sub().nPLFadeInTime, before.nPLFadeInTime);
  EXPECT_EQ(sub().sPLMastDBLevel[0], before.sPLMastDBLevel[0]);
  EXPECT_EQ(sub().fPLPan[0], before.fPLPan[0]);
  EXPECT_EQ(aAud[k1_].nStartAt, a1.nStartAt);
  EXPECT_EQ(aAud[k1_].nEndAt, a1.nEndAt);
}

// None empties and disables a filled time box and stores 0; apply to all
// gives every file the current file's transition and leaves the button off.
TEST_F(EditorPlaylistFields, TransitionsAndApplyToAll) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoFiles());
  EXPECT_FALSE(getEnabled(gWQP.cmdApplyToAll)) << "both files share the first file's transition";
  focusRow(1);
  chooseItem(gWQP.cboTransType, 2);
  EXPECT_EQ(aAud[k2_].nTransType, 2);
  typeInto(gWQP.txtTransTime, "1.5");
  EXPECT_EQ(aAud[k2_].nTransTime, 1500);
  EXPECT_TRUE(getEnabled(gWQP.cmdApplyToAll)) << "the second file differs, also while it is current";
  clickOn(gWQP.cmdApplyToAll);
  EXPECT_EQ(aAud[k1_].nTransType, 2);
  EXPECT_EQ(aAud[k1_].nTransTime, 1500);
  EXPECT_FALSE(getEnabled(gWQP.cmdApplyToAll));
  // A mix of 1.5 s overlaps the two files.
  EXPECT_EQ(guiGetGadgetText(gWQP.txtPLTotalTime), "3.500");
  undo();
  EXPECT_EQ(aAud[k1_].nTransType, 0) << "one undo takes back the whole apply";
  EXPECT_EQ(aAud[k1_].nTransTime, 0);
  EXPECT_EQ(aAud[k2_].nTransType, 2);
  displaySub(s_, 0, 0);
  settle();
  focusRow(1);
  ASSERT_NE(guiGetGadgetText(gWQP.txtTransTime), "");
  chooseItem(gWQP.cboTransType, 0);
  EXPECT_EQ(aAud[k2_].nTransType, 0);
  EXPECT_EQ(aAud[k2_].nTransTime, 0);
  EXPECT_EQ(guiGetGadgetText(gWQP.txtTransTime), "");
  EXPECT_FALSE(getEnabled(gWQP.txtTransTime));
  EXPECT_EQ(takeBoxes(), "");
}

// Going from file to file shows each file's transition in the list: that
// showing is no choice of the operator's, so a file with no transition but
// a time typed for one keeps it.
TEST_F(EditorPlaylistFields, ShowingAFilesTransitionChangesNothing) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoFiles());
  aAud[k1_].nTransType = 0;
  aAud[k1_].nTransTime = 2000;
  aAud[k2_].nTransType = 2;
  aAud[k2_].nTransTime = 1500;
  displaySub(s_, 0, 0);
  settle();
  for (int nRow : {1, 0, 1, 0}) {
    SCOPED_TRACE(nRow);
    focusRow(nRow);
    EXPECT_EQ(guiGetGadgetState(gWQP.cboTransType), nRow == 0 ? 0 : 2);
    EXPECT_NE(guiGetGadgetText(gWQP.txtTransTime), "");
  }
  EXPECT_EQ(aAud[k1_].nTransType, 0);
  EXPECT_EQ(aAud[k1_].nTransTime, 2000);
  EXPECT_EQ(aAud[k2_].nTransType, 2);
  EXPECT_EQ(aAud[k2_].nTransTime, 1500);
  // The operator's own choice of None still empties the time.
  focusRow(1);
  chooseItem(gWQP.cboTransType, 0);
  EXPECT_EQ(aAud[k2_].nTransType, 0);
  EXPECT_EQ(aAud[k2_].nTransTime, 0);
  EXPECT_EQ(takeBoxes(), "");
}

// The relative level scales the playlist's level on each row the file uses;
// random play rebuilds the play order and offers the shuffle.
TEST_F(EditorPlaylistFields, RelativeLevelAndRandomPlay) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoFiles());
  ASSERT_EQ(sub().fPLMastBVLevel[0], 1.0f);
  clickSliderAt(gWQP.sldRelLevel, aSldVars[gWQP.sldRelLevel].nCanvasWidth / 2);
  const int v = Sld_GetValue(gWQP.sldRelLevel);
  ASSERT_GE(v, 0);
  ASSERT_LT(v, 100) << "the click moved the slider";
  EXPECT_EQ(aAud[k1_].fRelLevel, static_cast<float>(v));
  EXPECT_FLOAT_EQ(aAud[k1_].fBVLevel[0], v / 100.0f);
  EXPECT_FLOAT_EQ(aAud[k1_].fCurrLevel[0], v / 100.0f);
  EXPECT_EQ(aAud[k1_].fBVLevel[1], 0.0f) << "a row without a device is left alone";
  EXPECT_EQ(aAud[k2_].fRelLevel, 100.0f) << "only the current file";
  undo();
  EXPECT_EQ(aAud[k1_].fRelLevel, 100.0f);

  EXPECT_FALSE(getEnabled(gWQP.btnPLShuffle));
  clickOn(gWQP.chkPLRandom);
  EXPECT_TRUE(sub().bPLRandom);
  EXPECT_TRUE(getEnabled(gWQP.btnPLShuffle));
  clickOn(gWQP.chkPLRepeat);
  EXPECT_TRUE(sub().bVideoRepeat);
  EXPECT_NE(lastUndoDescr().find(": Repeat"), std::string::npos)
      << "the undo names the option by its caption: " << lastUndoDescr();
  undo();
  undo();
  EXPECT_FALSE(sub().bPLRandom);
  EXPECT_FALSE(sub().bVideoRepeat);
  EXPECT_EQ(guiGetGadgetText(gWQP.lblPlayOrder), "Play order: 1-2 Starting at file 1");
}

// The show-folders box is the panel's: ticked, it stays ticked when the
// editor shows another node and comes back to the playlist, and it leaves
// the editor's preference alone.
TEST_F(EditorPlaylistFields, ShowFileFoldersStaysAsTickedWhenThePlaylistIsShownAgain) {
  const bool bSavedPref = grEditorOptions.bShowFileFoldersInEditor;
  grEditorOptions.bShowFileFoldersInEditor = false;
  q_ = addCue("Q1");
  aCue[q_].sDescr = "Music";
  s_ = addPlaylist(q_, {pcmWav("alpha.wav", 48000, 16, 48000, [](int64_t, int) { return 0.25; })});
  aSub[s_].sSubDescr = "Music";
  k1_ = aSub[s_].nFirstAudIndex;
  cueOf("Q2", 300);
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q_));
  ASSERT_EQ(nEditSubPtr, s_);
  const std::string sStored = aAud[k1_].sStoredFileName.str();
  ASSERT_NE(sStored, "alpha.wav") << "the fixture's stored name has a folder";
  EXPECT_EQ(guiGetGadgetText(gaWQPFile[0].txtFileNameP), "alpha.wav");
  clickOn(gWQP.chkShowFileFolders);
  EXPECT_EQ(guiGetGadgetText(gaWQPFile[0].txtFileNameP), sStored);
  ASSERT_NO_FATAL_FAILURE(select("Q2"));
  ASSERT_NO_FATAL_FAILURE(select("Q1"));
  ASSERT_EQ(nEditSubPtr, s_);
  EXPECT_EQ(getOwnState(gWQP.chkShowFileFolders), 1);
  EXPECT_EQ(guiGetGadgetText(gaWQPFile[0].txtFileNameP), sStored);
  EXPECT_FALSE(grEditorOptions.bShowFileFoldersInEditor);
  grEditorOptions.bShowFileFoldersInEditor = bSavedPref;
}

// A row's tracks list follows the device the row is given: the stereo files
// are offered all together only on a device of more than one channel, and
// a row without a device offers none.
TEST_F(EditorPlaylistFields, ARowsTracksFollowTheDeviceItIsGiven) {
  addOutput("Rear", "3-4");
  addOutput("Mono", "5");
  ASSERT_NO_FATAL_FAILURE(openOnTwoFiles());
  const int c = gWQP.cboPLLogicalDev[1];
  const int t = gWQP.cboPLTracks[1];
  for (const tyRowTracks& k : rowTracksByDevice()) {
    SCOPED_TRACE(k.sDev);
    chooseItem(c, indexForComboBoxText(c, k.sDev, -1));
    ASSERT_EQ(sub().sPLLogicalDev[1], k.sDev);
    EXPECT_EQ(comboEntries(t), k.aTracks);
    if (!k.aTracks.empty()) {
      EXPECT_EQ(guiGetGadgetText(t), tracksShown("Dflt")) << "the row plays the default tracks";
    }
    EXPECT_EQ(sub().sPLTracks[1], "");
  }
  EXPECT_EQ(takeBoxes(), "");
}

// A row set to the second track goes back to the default tracks once no
// file of the list has a second track (its stereo file removed): the record
// holds what the row's list shows, so the list plays as its caption says.
// Undo gives the file and the track back; redo takes both away again.
TEST_F(EditorPlaylistFields, ARowOnATrackNoFileHasAnyMoreGoesBackToTheDefault) {
  const std::string a = pcmWav("alpha.wav", 48000, 16, 48000, [](int64_t, int) { return 0.25; });
  const std::string m = (std::filesystem::path(a).parent_path() / "mono.wav").string();
  audiotest::writeConstWav(m, 48000, 0.25f, 1);
  q_ = addCue("Q1");
  s_ = addPlaylist(q_, {a, m});
  sub().sPLTracks[0] = "2";
  openEditorOnCue(q_);
  ASSERT_EQ(nEditSubPtr, s_);
  const int t = gWQP.cboPLTracks[0];
  ASSERT_EQ(guiGetGadgetText(t), "2");
  const int kMono = aAud[sub().nFirstAudIndex].nNextAudIndex;
  ASSERT_EQ(aAud[kMono].nFileChannels, 1);
  focusRow(0);
  clickOn(gWQP.imgButtonTBS[3]);
  ASSERT_EQ(sub().nFirstAudIndex, kMono) << "the stereo file is gone";
  EXPECT_EQ(sub().sPLTracks[0], "");
  EXPECT_EQ(comboEntries(t), std::vector<std::string>{tracksShown("Dflt")});
  EXPECT_EQ(guiGetGadgetText(t), tracksShown("Dflt"));
  undo();
  settleAfter(100);
  ASSERT_NE(sub().nFirstAudIndex, kMono) << "the stereo file is back";
  EXPECT_EQ(sub().sPLTracks[0], "2");
  EXPECT_EQ(guiGetGadgetText(t), "2");
  redo();
  settleAfter(100);
  EXPECT_EQ(sub().nFirstAudIndex, kMono);
  EXPECT_EQ(sub().sPLTracks[0], "");
  EXPECT_EQ(guiGetGadgetText(t), tracksShown("Dflt"));
  EXPECT_EQ(takeBoxes(), "");
}

// A device for an unused row starts at 0.88 or at the row above; the blank
// entry empties the row and the files; trims shift the level within -75..0 dB.
TEST_F(EditorPlaylistFields, DeviceRowsAndTrims) {
  addOutput("Rear", "3-4");
  ASSERT_NO_FATAL_FAILURE(openOnTwoFiles());
  const int c2 = gWQP.cboPLLogicalDev[2];
  chooseItem(c2, indexForComboBoxText(c2, "Rear", -1));
  EXPECT_EQ(sub().sPLLogicalDev[2], "Rear");
  // 0.88 as near as the fader law puts it.
  EXPECT_NEAR(sub().fPLMastBVLevel[2], 0.88f, 0.002f) << "row 2 has no device above it";
  EXPECT_EQ(sub().fPLPan[2], 0.0f);
  EXPECT_EQ(aAud[k1_].sLogicalDev[2], "Rear");
  EXPECT_EQ(aAud[k2_].sLogicalDev[2], "Rear");
  EXPECT_FLOAT_EQ(aAud[k1_].fBVLevel[2], sub().fPLMastBVLevel[2]);
  const int c1 = gWQP.cboPLLogicalDev[1];
  chooseItem(c1, indexForComboBoxText(c1, "Rear", -1));
  EXPECT_FLOAT_EQ(sub().fPLMastBVLevel[1], 1.0f) << "row 1 follows row 0";
  chooseItem(c1, 0);
  EXPECT_EQ(sub().sPLLogicalDev[1], "");
  EXPECT_EQ(sub().fPLMastBVLevel[1], 0.0f);
  EXPECT_EQ(aAud[k1_].sLogicalDev[1], "");
  EXPECT_FALSE(getEnabled(gWQP.cboSubTrim[1]));
  // The three device choices in a row are one undo step.
  undo();
  EXPECT_EQ(sub().sPLLogicalDev[2], "");
  EXPECT_EQ(aAud[k2_].sLogicalDev[2], "");
  redo();
  EXPECT_EQ(sub().sPLLogicalDev[2], "Rear");
  EXPECT_EQ(sub().sPLLogicalDev[1], "");

  const struct {
    const char* sLevel;
    const char* sFromTrim;
    int nToTrim;  // entry: 0 "0dB", 1 "-10", 2 "-20"
    const char* sExpected;
  } aTrims[] = {{"-5.0", "0dB", 1, "-15.0"}, {"-70.0", "0dB", 1, "-75.0"}, {"-1.0", "-20", 0, "0.0"},
                // A silent row stays silent, its trim raised or lowered.
                {"-INF", "-10", 0, "-INF"}, {"-INF", "0dB", 2, "-INF"}};
  for (const auto& t : aTrims) {
    sub().sPLMastDBLevel[0] = t.sLevel;
    sub().fPLMastBVLevel[0] = dbStringToLevel(t.sLevel);
    sub().sPLDBTrim[0] = t.sFromTrim;
    displaySub(s_, 0, 0);
    settle();
    chooseItem(gWQP.cboSubTrim[0], t.nToTrim);
    EXPECT_EQ(sub().sPLMastDBLevel[0], t.sExpected) << t.sLevel << " " << t.sFromTrim;
    EXPECT_EQ(guiGetGadgetText(gWQP.txtSubDBLevel[0]), t.sExpected);
    EXPECT_NEAR(aAud[k1_].fBVLevel[0], dbStringToLevel(t.sExpected), 0.002f);
  }
  typeInto(gWQP.txtSubPan[0], "250");
  EXPECT_FLOAT_EQ(sub().fPLPan[0], -0.5f);
  EXPECT_TRUE(getEnabled(gWQP.btnPLCenter[0]));
  typeInto(gWQP.txtSubPan[0], "500");
  EXPECT_EQ(sub().fPLPan[0], 0.0f);
  EXPECT_FALSE(getEnabled(gWQP.btnPLCenter[0]));
  EXPECT_EQ(takeBoxes(), "");
  picture("playlist-devices.png");
}

// A trim stored under another spelling than the list's (a hand-edited
// "-10 dB") shows the list's entry of its value, as the fader plays it, and
// showing it stores nothing.
TEST_F(EditorPlaylistFields, ATrimStoredInAnotherSpellingShowsItsOwnEntry) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoFiles());
  tySub& s = sub();
  s.sPLDBTrim[0] = "-10 dB";
  s.fPLTrimFactor[0] = dbTrimStringToFactor(s.sPLDBTrim[0]);
  ASSERT_EQ(s.fPLTrimFactor[0], dbTrimStringToFactor("-10")) << "the fader plays through the -10 dB factor";
  s.sPLMastDBLevel[0] = "-13.0";
  s.fPLMastBVLevel[0] = dbStringToLevel("-13.0");
  const int nGroups = grUndo.nUndoGroupPtr;
  displaySub(s_, 0, 0);
  settle();
  EXPECT_EQ(guiGetGadgetText(gWQP.cboSubTrim[0]), "-10");
  EXPECT_EQ(s.sPLDBTrim[0], "-10 dB") << "showing stores nothing";
  EXPECT_EQ(s.sPLMastDBLevel[0], "-13.0");
  EXPECT_EQ(grUndo.nUndoGroupPtr, nGroups);
  chooseItem(gWQP.cboSubTrim[0], 2);
  EXPECT_EQ(s.sPLDBTrim[0], "-20");
  EXPECT_EQ(s.sPLMastDBLevel[0], "-23.0") << "moved from the trim stored";
  EXPECT_EQ(takeBoxes(), "");
}

// On a list with no file yet, a trim moved so far that the row's level stops
// at 0 dB and then put back leaves the level lower (-1.0 → 0.0 → -20.0): a
// step of its own, which Undo takes back, not the edit before it.
TEST_F(EditorPlaylistFields, ATrimMovedPastTheTopAndPutBackOnAnEmptyListIsAStepUndoTakesBack) {
  q_ = addCue("Q1");
  s_ = addSub(q_, "P");
  tySub& s = sub();
  s.sPLLogicalDev[0] = "Front";
  s.sPLDBTrim[0] = "-20";
  s.fPLTrimFactor[0] = dbTrimStringToFactor("-20");
  s.sPLMastDBLevel[0] = "-1.0";
  s.fPLMastBVLevel[0] = dbStringToLevel("-1.0");
  openEditorOnCue(q_);
  ASSERT_EQ(nEditSubPtr, s_);
  typeInto(gWQP.txtSubPan[0], "250");
  ASSERT_FLOAT_EQ(s.fPLPan[0], -0.5f);
  chooseItem(gWQP.cboSubTrim[0], 0);
  ASSERT_EQ(s.sPLMastDBLevel[0], "0.0");
  chooseItem(gWQP.cboSubTrim[0], 2);
  ASSERT_EQ(s.sPLDBTrim[0], "-20");
  ASSERT_EQ(s.sPLMastDBLevel[0], "-20.0");
  undo();
  EXPECT_EQ(s.sPLMastDBLevel[0], "-1.0");
  EXPECT_FLOAT_EQ(s.fPLPan[0], -0.5f) << "the edit before stays";
  redo();
  EXPECT_EQ(s.sPLMastDBLevel[0], "-20.0");
  EXPECT_EQ(takeBoxes(), "");
}

// A row whose device the production no longer lists shows no device, and
// showing it leaves the row's device, level and pan as stored.
TEST_F(EditorPlaylistFields, ShowingADeviceNoLongerListedKeepsTheRow) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoFiles());
  ASSERT_GE(guiGetGadgetState(gWQP.cboPLLogicalDev[0]), 0) << "the row shows its device first";
  tySub& s = sub();
  s.sPLLogicalDev[0] = "Gone";
  s.fPLMastBVLevel[0] = 0.5f;
  s.sPLMastDBLevel[0] = levelToDBString(0.5f);
  s.fPLPan[0] = 0.25f;
  const int nGroups = grUndo.nUndoGroupPtr;
  displaySub(s_, 0, 0);
  settle();
  EXPECT_EQ(guiGetGadgetState(gWQP.cboPLLogicalDev[0]), -1);
  EXPECT_EQ(s.sPLLogicalDev[0], "Gone");
  EXPECT_FLOAT_EQ(s.fPLMastBVLevel[0], 0.5f);
  EXPECT_FLOAT_EQ(s.fPLPan[0], 0.25f);
  EXPECT_EQ(grUndo.nUndoGroupPtr, nGroups);
  EXPECT_EQ(takeBoxes(), "");
}

// A cleared master level plays at full level, and the field and the trim
// take it as that level, not as silence.
TEST_F(EditorPlaylistFields, AClearedLevelIsTheFullLevelItPlaysAt) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoFiles());
  typeInto(gWQP.txtSubDBLevel[0], "-6");
  ASSERT_EQ(sub().sPLMastDBLevel[0], "-6.0");
  clearField(gWQP.txtSubDBLevel[0]);
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_FLOAT_EQ(sub().fPLMastBVLevel[0], 1.0f) << "an empty level plays at 0 dB";
  EXPECT_EQ(sub().sPLMastDBLevel[0], "0.0");
  EXPECT_EQ(guiGetGadgetText(gWQP.txtSubDBLevel[0]), "0.0");
  chooseItem(gWQP.cboSubTrim[0], 1);  // "-10"
  EXPECT_EQ(sub().sPLMastDBLevel[0], "-10.0");
  EXPECT_NEAR(aAud[k1_].fBVLevel[0], dbStringToLevel("-10"), 0.002f);
}

// A row taken into use below a trimmed row takes that row's trim and level
// whole: the level its fader stands at is read through the copied trim, so
// the new row plays and shows the level of the row above it.
TEST_F(EditorPlaylistFields, RowTakenIntoUseBelowATrimmedRowKeepsItsLevel) {
  addOutput("Rear", "3-4");
  ASSERT_NO_FATAL_FAILURE(openOnTwoFiles());
  const struct {
    const char* sTrim;
    const char* sLevel;
  } aCases[] = {{"-10", "-15.0"}, {"-20", "-26.0"}, {"0dB", "-3.0"}};
  for (const auto& c : aCases) {
    sub().sPLDBTrim[0] = c.sTrim;
    sub().fPLTrimFactor[0] = dbTrimStringToFactor(c.sTrim);
    sub().sPLMastDBLevel[0] = c.sLevel;
    sub().fPLMastBVLevel[0] = sub().fPLCurrBVLevel[0] = dbStringToLevel(c.sLevel);
    sub().sPLLogicalDev[1].clear();
    sub().fPLMastBVLevel[1] = 0.0f;
    sub().sPLDBTrim[1].clear();
    displaySub(s_, 0, 0);
    settle();
    const int c1 = gWQP.cboPLLogicalDev[1];
    chooseItem(c1, indexForComboBoxText(c1, "Rear", -1));
    ASSERT_EQ(sub().sPLLogicalDev[1], "Rear") << c.sTrim;
    EXPECT_EQ(sub().sPLDBTrim[1], c.sTrim);
    EXPECT_EQ(guiGetGadgetText(gWQP.cboSubTrim[1]), c.sTrim);
    EXPECT_NEAR(sub().fPLMastBVLevel[1], sub().fPLMastBVLevel[0], 0.002f) << c.sTrim;
    EXPECT_EQ(sub().sPLMastDBLevel[1], c.sLevel) << c.sTrim;
    EXPECT_EQ(guiGetGadgetText(gWQP.txtSubDBLevel[1]), c.sLevel) << c.sTrim;
    EXPECT_NEAR(aAud[k1_].fBVLevel[1], sub().fPLMastBVLevel[0], 0.002f) << c.sTrim;
    EXPECT_EQ(takeBoxes(), "");
  }
  // A row taken into use with no device above it starts untrimmed at 0.88,
  // whatever trim an earlier device of that row left behind.
  sub().sPLDBTrim[3] = "-20";
  sub().fPLTrimFactor[3] = 1.0f;
  displaySub(s_, 0, 0);
  settle();
  guiSetGadgetState(gWQP.cboSubTrim[3], indexForComboBoxText(gWQP.cboSubTrim[3], "-20", -1));
  const int c3 = gWQP.cboPLLogicalDev[3];
  chooseItem(c3, indexForComboBoxText(c3, "Rear", -1));
  ASSERT_EQ(sub().sPLLogicalDev[3], "Rear");
  EXPECT_NEAR(sub().fPLMastBVLevel[3], 0.88f, 0.002f);
  EXPECT_EQ(sub().fPLTrimFactor[3], 1.0f);
  EXPECT_EQ(guiGetGadgetText(gWQP.cboSubTrim[3]), "0dB");
  EXPECT_EQ(dbTrimStringToSingle(sub().sPLDBTrim[3]), 0.0f) << sub().sPLDBTrim[3];
  EXPECT_FALSE(sub().sPLDBTrim[3].empty());
  EXPECT_EQ(guiGetGadgetText(gWQP.txtSubDBLevel[3]), levelToDBString(0.88f));
}

// The description follows the number of files while it was never edited,
// and the cue's description with it.
TEST_F(EditorPlaylistFields, DefaultDescriptionFollowsTheFiles) {
  ASSERT_NO_FATAL_FAILURE(dropOneFileOnAnEmptyList());
  EXPECT_EQ(sub().sSubDescr, "Playlist");
  EXPECT_FALSE(sub().bSubPlaceHolder);
  EXPECT_EQ(guiGetGadgetText(gWQP.txtSubDescr), "Playlist");
  EXPECT_EQ(aCue[q_].sDescr, "Playlist");
  clickOn(gWQP.imgButtonTBS[3]);
  EXPECT_EQ(sub().nAudCount, 0);
  EXPECT_EQ(sub().sSubDescr, "[Place Holder]");
  EXPECT_TRUE(sub().bSubPlaceHolder);
  EXPECT_EQ(aCue[q_].sDescr, "[Place Holder]");
}

// Undo of a file dropped on an empty playlist takes the file and the
// description it brought back together, and leaves the drop to redo: the
// panel shown again during the undo records nothing of its own.
TEST_F(EditorPlaylistFields, UndoAndRedoOfAFileDroppedOnAnEmptyListTakeTheDescriptionWithIt) {
  ASSERT_NO_FATAL_FAILURE(dropOneFileOnAnEmptyList());
  ASSERT_EQ(sub().sSubDescr, "Playlist");
  undo();
  settleAfter(100);
  EXPECT_EQ(sub().nAudCount, 0);
  EXPECT_EQ(sub().sSubDescr, "[Place Holder]");
  EXPECT_EQ(guiGetGadgetText(gWQP.txtSubDescr), "[Place Holder]");
  EXPECT_EQ(aCue[q_].sDescr, "[Place Holder]");
  ASSERT_TRUE(grWET.bRedoBtnEnabled) << "the drop waits to be redone";
  redo();
  settleAfter(100);
  ASSERT_EQ(sub().nAudCount, 1);
  EXPECT_EQ(getFileNamePart(aAud[sub().nFirstAudIndex].sFileName), "alpha.wav");
  EXPECT_EQ(sub().sSubDescr, "Playlist");
  EXPECT_EQ(guiGetGadgetText(gWQP.txtSubDescr), "Playlist");
  EXPECT_EQ(aCue[q_].sDescr, "Playlist");
  EXPECT_FALSE(grWET.bRedoBtnEnabled);
}

// The description typed in names each file on its display panel, with its
// place in the list; undo and redo take the panels back and forth with it.
TEST_F(EditorPlaylistFields, TheDescriptionTypedNamesTheFilesOnTheirPanels) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoFiles());
  auto panels = [] {
    return std::vector<std::string>{guiGetGadgetText(gaPnlVars[0].lblDescriptionA),
                                    guiGetGadgetText(gaPnlVars[1].lblDescriptionA)};
  };
  ASSERT_EQ(gnLastDispPanel, 1) << "a panel for each file";
  struct tyStep {
    const char* sWhat;
    std::function<void()> act;
    std::vector<std::string> vPanels;
  };
  const std::vector<tyStep> steps = {
      {"typed", [&] { typeInto(gWQP.txtSubDescr, "Songs"); }, {" Songs 1/2: alpha", " Songs 2/2: beta"}},
      {"undone", [&] { undo(); }, {"  1/2: alpha", "  2/2: beta"}},
      {"redone", [&] { redo(); }, {" Songs 1/2: alpha", " Songs 2/2: beta"}},
  };
  for (const tyStep& step : steps) {
    step.act();
    settleAfter(600);  // a reassignment of the panels is due 500 ms after a change
    EXPECT_EQ(panels(), step.vPanels) << step.sWhat;
    EXPECT_EQ(" " + aAud[k2_].sAudDescr, step.vPanels[1]) << step.sWhat;
  }
}

// A page typed for the cue heads the description on each file's panel at
// once; the panels show files, not the list alone, and both are filled.
TEST_F(EditorPlaylistFields, APageTypedForTheCueHeadsEachFilesPanel) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoFiles());
  ASSERT_EQ(gnLastDispPanel, 1) << "a panel for each file";
  typeInto(gWQP.txtSubDescr, "Songs");
  settleAfter(600);
  ASSERT_EQ(guiGetGadgetText(gaPnlVars[0].lblDescriptionA), " Songs 1/2: alpha");
  typeInto(gWEC.txtPageNo, "12");
  ASSERT_EQ(aCue[q_].sPageNo, "12");
  settleAfter(600);  // longer than a reassignment would wait
  EXPECT_EQ(guiGetGadgetText(gaPnlVars[0].lblDescriptionA), " 12  Songs 1/2: alpha");
  EXPECT_EQ(guiGetGadgetText(gaPnlVars[1].lblDescriptionA), " 12  Songs 2/2: beta");
}

// A file row's full path is its tip only while tool tips are switched on.
TEST_F(EditorPlaylistFields, AFileRowsPathIsATipOnlyWhileToolTipsAreOn) {
  const bool bSavedTips = gbShowToolTips;
  gbShowToolTips = false;
  ASSERT_NO_FATAL_FAILURE(openOnTwoFiles());
  EXPECT_EQ(guiGetGadgetToolTip(gaWQPFile[0].txtFileNameP), "");
  EXPECT_EQ(guiGetGadgetToolTip(gaWQPFile[1].txtFileNameP), "");
  gbShowToolTips = true;
  WQP_displayPlayList(false);
  EXPECT_EQ(guiGetGadgetToolTip(gaWQPFile[0].txtFileNameP), aAud[k1_].sFileName);
  gbShowToolTips = bSavedTips;
}

// A playlist level moved while the show plays the playlist is heard from
// the next block on.
TEST_F(EditorPlaylistFields, ALevelMovedDuringPlayIsHeardAtOnce) {
  const std::string a = pcmWav("alpha.wav", 48000, 16, 4 * 48000, [](int64_t, int) { return 0.25; });
  q_ = addCue("Q1");
  s_ = addPlaylist(q_, {a});
  openEditorOnCue(q_);
  k1_ = aSub[s_].nFirstAudIndex;
  go();
  ASSERT_TRUE(runUntil([&] { return aAud[k1_].nAudState == JIX_CUE_STATE_PLAYING; }, 500));
  run(200);
  typeInto(gWQP.txtSubDBLevel[0], "-12");
  const int64_t fChanged = frame();
  EXPECT_EQ(sub().sPLMastDBLevel[0], "-12.0");
  run(300);
  const audiotest::tyWav w = heard();
  ASSERT_GT(w.frames(), fChanged + showtest::framesOf(200));
  const double before = w.at(fChanged - showtest::framesOf(100), 0);
  const double after = w.at(fChanged + showtest::framesOf(100), 0);
  EXPECT_NEAR(before, 0.25, 1e-3);
  EXPECT_NEAR(20.0 * std::log10(after / before), -12.0, 0.1);
}

}  // namespace

namespace {

// An Undo of a file's own field shows the file as it was again: its start,
// its play length, the total and the relative level slider.
TEST_F(EditorPlaylistFields, AnUndoneFileFieldIsShownAsItWas) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoFiles());
  const std::string sLength = guiGetGadgetText(gaWQPFile[0].txtPlayLength);
  const std::string sTotal = guiGetGadgetText(gWQP.txtPLTotalTime);
  enter(gaWQPFile[0].txtStartAt, "0.5");
  ASSERT_EQ(aAud[k1_].nStartAt, 500);
  ASSERT_NE(guiGetGadgetText(gaWQPFile[0].txtPlayLength), sLength);
  undo();
  EXPECT_EQ(aAud[k1_].nStartAt, -2);
  EXPECT_EQ(guiGetGadgetText(gaWQPFile[0].txtStartAt), "");
  EXPECT_EQ(guiGetGadgetText(gaWQPFile[0].txtPlayLength), sLength);
  EXPECT_EQ(guiGetGadgetText(gWQP.txtPLTotalTime), sTotal);

  focusRow(0);
  clickSliderAt(gWQP.sldRelLevel, aSldVars[gWQP.sldRelLevel].nCanvasWidth / 2);
  ASSERT_LT(aAud[k1_].fRelLevel, 100.0f);
  undo();
  EXPECT_EQ(aAud[k1_].fRelLevel, 100.0f);
  EXPECT_EQ(nEditAudPtr, k1_);
  EXPECT_EQ(Sld_GetValue(gWQP.sldRelLevel), 100);
}

}  // namespace

namespace {

// At a screen scale whose row pitch rounds unevenly (1.5: rows at 0, 32, 63,
// 94 ... while a row is 32 high), each row's fields still edit their own
// file: a focus on the third row makes its file the one shown, and a start
// typed there is the third file's.
TEST_F(EditorPlaylistFields, ARowsFieldsEditItsOwnFileAtAnUnevenScale) {
  const tyScaleKept saved;
  // A panel is built once per process: one built before at another scale stays.
  if (bQPCreated) GTEST_SKIP() << "the playlist panel was built earlier in this process";
  _ScaleDPI_X_ = _ScaleDPI_Y_ = 1.5;
  const auto wav = [this](const char* sName) {
    return pcmWav(sName, 48000, 16, 2 * 48000, [](int64_t, int) { return 0.25; });
  };
  q_ = addCue("Q1");
  s_ = addPlaylist(q_, {wav("one.wav"), wav("two.wav"), wav("three.wav")});
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q_));
  ASSERT_EQ(gsEditorSubType, "P");
  ASSERT_TRUE(bQPCreated);
  const int k1 = aSub[s_].nFirstAudIndex, k2 = aAud[k1].nNextAudIndex, k3 = aAud[k2].nNextAudIndex;
  ASSERT_GE(gaWQPFile.size(), 3u);
  ASSERT_EQ(guiGadgetY(gaWQPFile[2].cntFile), 63) << "the fixture's uneven row tops";
  focusRow(2);
  EXPECT_EQ(nEditAudPtr, k3);
  enter(gaWQPFile[2].txtStartAt, "0.5");
  EXPECT_EQ(aAud[k3].nStartAt, 500);
  EXPECT_EQ(aAud[k2].nStartAt, -2) << "the row above keeps its start";
  EXPECT_EQ(takeBoxes(), "");
}

}  // namespace

// A file whose stored times its file no longer allows (a shorter file put
// in its place) is refused when the operator leaves the playlist: the box
// names no file, the file's row becomes current and the focus goes to that
// row's field at fault, not to the same field of another row.
TEST_F(EditorPlaylistFields, AFileRefusedOnLeavingTakesTheFocusToItsOwnRow) {
  const std::string a = pcmWav("alpha.wav", 48000, 16, 3 * 48000, [](int64_t, int) { return 0.25; });
  const std::string b = pcmWav("beta.wav", 44100, 24, 2 * 44100, [](int64_t, int) { return 0.25; });
  q_ = addCue("Q1");
  s_ = addPlaylist(q_, {a, b});
  aCue[q_].sDescr = "Both files";
  const int q2 = addCue("Q2");
  addSub(q2, "E");
  openEditorOnCue(q_);
  ASSERT_EQ(nEditSubPtr, s_);
  k1_ = aSub[s_].nFirstAudIndex;
  k2_ = aAud[k1_].nNextAudIndex;
  const struct {
    const char* sName;
    std::function<void(tyAud&)> fnBreak;
    const char* sText;
    std::function<int()> fnField;
  } aCases[] = {
      {"start beyond the file", [](tyAud& k) { k.nStartAt = 2500; }, "Start At (2.500) must be less than 1.999",
       [] { return gaWQPFile[1].txtStartAt; }},
      {"end beyond the file", [](tyAud& k) { k.nEndAt = 2500; }, "End At (2.500) must not be greater than 1.999",
       [] { return gaWQPFile[1].txtEndAt; }},
      {"end before the start",
       [](tyAud& k) {
         k.nStartAt = 1500;
         k.nEndAt = 1000;
       },
       "End At (1.000) must be greater than Start At (1.500)", [] { return gaWQPFile[1].txtEndAt; }},
  };
  const tyAud rGood = aAud[k2_];
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.sName);
    focusRow(0);
    ASSERT_EQ(nEditAudPtr, k1_);
    takeBoxes();
    c.fnBreak(aAud[k2_]);
    clickNode(aCue[q2].nNodeKey);
    settleAfter(60);
    EXPECT_EQ(takeBoxes(), std::string("Validation Error\t") + c.sText + "\n") << "one box, no file prefix";
    EXPECT_EQ(nEditCuePtr, q_) << "the editor stays on the playlist";
    EXPECT_EQ(gnWQPFileCurrent, 1) << "the refused file's row is current";
    EXPECT_EQ(guiGetActiveGadget(WET), c.fnField()) << getGadgetName(guiGetActiveGadget(WET));
    aAud[k2_] = rGood;
  }
}

namespace {
// A row moved to a device of one channel loses its pan, and the files with
// it: moved back to a stereo device, the row and its files play centred.
TEST_F(EditorPlaylistFields, APanDroppedOnAMonoDeviceStaysDroppedOnTheStereoOneAfter) {
  addOutput("Rear", "3-4");
  addOutput("Mono", "5");
  ASSERT_NO_FATAL_FAILURE(openOnTwoFiles());
  ASSERT_EQ(sub().sPLLogicalDev[0], "Front");
  typeInto(gWQP.txtSubPan[0], "250");
  ASSERT_FLOAT_EQ(sub().fPLPan[0], -0.5f);
  ASSERT_FLOAT_EQ(aAud[k1_].fPan[0], -0.5f);
  const int c = gWQP.cboPLLogicalDev[0];
  chooseItem(c, indexForComboBoxText(c, "Mono", -1));
  ASSERT_EQ(sub().sPLLogicalDev[0], "Mono");
  EXPECT_EQ(sub().fPLPan[0], 0.0f);
  EXPECT_EQ(aAud[k1_].fPan[0], 0.0f) << "mono";
  EXPECT_EQ(aAud[k1_].fCurrPan[0], 0.0f) << "mono";
  chooseItem(c, indexForComboBoxText(c, "Front", -1));
  EXPECT_EQ(sub().fPLPan[0], 0.0f);
  EXPECT_EQ(guiGetGadgetText(gWQP.txtSubPan[0]), "500");
  EXPECT_EQ(aAud[k1_].fPan[0], 0.0f);
  EXPECT_EQ(aAud[k1_].fCurrPan[0], 0.0f);
  EXPECT_EQ(aAud[k2_].fPan[0], 0.0f);
}
}  // namespace

// A row moved to a mono device and straight back loses its pan: that is a
// step of its own, which Undo takes back, pan and all, not the edit before.
TEST_F(EditorPlaylistFields, ARowMovedToAMonoDeviceAndBackIsAStepUndoTakesBack) {
  addOutput("Rear", "3-4");
  addOutput("Mono", "5");
  ASSERT_NO_FATAL_FAILURE(openOnTwoFiles());
  typeInto(gWQP.txtSubPan[0], "250");
  ASSERT_FLOAT_EQ(sub().fPLPan[0], -0.5f);
  const int c = gWQP.cboPLLogicalDev[0];
  chooseItem(c, indexForComboBoxText(c, "Mono", -1));
  chooseItem(c, indexForComboBoxText(c, "Front", -1));
  ASSERT_EQ(sub().sPLLogicalDev[0], "Front");
  ASSERT_EQ(sub().fPLPan[0], 0.0f) << "dropped on the mono device";
  undo();
  EXPECT_EQ(sub().sPLLogicalDev[0], "Front");
  EXPECT_FLOAT_EQ(sub().fPLPan[0], -0.5f) << "the pan the device choices dropped is back";
  EXPECT_FLOAT_EQ(aAud[k1_].fBasePan[0], -0.5f);
  // The files, reopened on the device put back, play at that pan too.
  ASSERT_EQ(aAud[k1_].nFileState, 1);
  for (const int k : {k1_, k2_}) {
    EXPECT_FLOAT_EQ(aAud[k].fPan[0], -0.5f) << k;
    EXPECT_FLOAT_EQ(aAud[k].fCurrPan[0], -0.5f) << k;
  }
  EXPECT_EQ(guiGetGadgetText(gWQP.txtSubPan[0]), "250");
  redo();
  EXPECT_EQ(sub().fPLPan[0], 0.0f);
  EXPECT_EQ(aAud[k1_].fPan[0], 0.0f);
  EXPECT_EQ(guiGetGadgetText(gWQP.txtSubPan[0]), "500");
}

// The cue list's length column shows what the list plays: a file's end, a
// transition and the transition applied to all files show there at once,
// as the production reopened shows them.
TEST_F(EditorPlaylistFields, ItsLengthInTheCueListFollowsTheFilesEndsAndTransitions) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoFiles());
  const auto length = [&] { return cueListCell(q_, JIX_GRDCUES_COL_DU); };
  ASSERT_EQ(length(), getSubLengthForGrid(s_));
  const std::string sWhole = length();
  enter(gaWQPFile[1].txtEndAt, "1.5");
  ASSERT_EQ(aAud[k2_].nEndAt, 1500);
  EXPECT_NE(length(), sWhole) << "the second file's end";
  EXPECT_EQ(length(), getSubLengthForGrid(s_)) << "the second file's end";
  focusRow(0);
  chooseItem(gWQP.cboTransType, 3);
  ASSERT_EQ(aAud[k1_].nTransType, 3);
  enter(gWQP.txtTransTime, "2");
  ASSERT_EQ(aAud[k1_].nTransTime, 2000);
  EXPECT_EQ(length(), getSubLengthForGrid(s_)) << "a wait after the first file";
  const std::string sWait = length();
  clickOn(gWQP.cmdApplyToAll);
  ASSERT_EQ(aAud[k2_].nTransType, 3);
  EXPECT_EQ(length(), getSubLengthForGrid(s_)) << "applied to all";
  undo();
  EXPECT_EQ(length(), sWait) << "undone";
  EXPECT_EQ(takeBoxes(), "");
}

// A place holder given a description of the operator's own is a list like
// any other once it has a file: the cue list names the file, as it does
// once the production is saved and opened again; undo makes it the place
// holder again and redo takes the file back in.
TEST_F(EditorPlaylistFields, AFileDroppedUnderATypedDescriptionEndsThePlaceHolder) {
  q_ = addCue("Q1");
  s_ = addSub(q_, "P");
  sub().sPLLogicalDev[0] = "Front";
  sub().fPLMastBVLevel[0] = 1.0f;
  sub().bDefaultSubDescr = true;
  sub().bSubPlaceHolder = true;
  sub().sSubDescr = aCue[q_].sDescr = "[Place Holder]";
  openEditorOnCue(q_);
  ASSERT_EQ(nEditSubPtr, s_);
  typeInto(gWQP.txtSubDescr, "Songs");
  guiSetActiveGadget(gWET.txtDummy);
  settleAfter(40);
  ASSERT_EQ(sub().sSubDescr, "Songs");
  ASSERT_FALSE(sub().bDefaultSubDescr);
  const auto fileCell = [&] { return cueListCell(q_, JIX_GRDCUES_COL_FN); };
  ASSERT_EQ(fileCell(), "[Place Holder]");
  const std::string a = pcmWav("alpha.wav", 48000, 16, 48000, [](int64_t, int) { return 0.25; });
  guiInjectFileDrag(gWQP.scaFiles, {a}, 20, 3, true);
  settleAfter(100);
  ASSERT_EQ(sub().nAudCount, 1);
  EXPECT_EQ(sub().sSubDescr, "Songs") << "the typed description stays";
  EXPECT_FALSE(sub().bSubPlaceHolder);
  EXPECT_NE(fileCell(), "[Place Holder]");
  EXPECT_NE(fileCell().find("alpha"), std::string::npos) << fileCell();
  undo();
  settleAfter(100);
  ASSERT_EQ(sub().nAudCount, 0);
  EXPECT_TRUE(sub().bSubPlaceHolder);
  redo();
  settleAfter(100);
  ASSERT_EQ(sub().nAudCount, 1);
  EXPECT_FALSE(sub().bSubPlaceHolder);
  EXPECT_EQ(takeBoxes(), "");
}

// A list of one file starts as one group once a second device row plays it,
// and alone again once that row is emptied, as when it is opened again.
TEST_F(EditorPlaylistFields, ASecondDeviceRowMakesAOneFileListStartAsOneGroup) {
  addOutput("Rear", "3-4");
  ASSERT_NO_FATAL_FAILURE(dropOneFileOnAnEmptyList());
  ASSERT_TRUE(gbUseBASSMixer && !gbUseSMS) << "grouped starts need the mixers";
  ASSERT_FALSE(aCue[q_].bUseCas) << "one file on one device";
  const int c1 = gWQP.cboPLLogicalDev[1];
  chooseItem(c1, indexForComboBoxText(c1, "Rear", -1));
  ASSERT_EQ(sub().sPLLogicalDev[1], "Rear");
  EXPECT_TRUE(aCue[q_].bUseCas) << "on two devices";
  undo();
  ASSERT_EQ(sub().sPLLogicalDev[1], "");
  EXPECT_FALSE(aCue[q_].bUseCas) << "undone";
  redo();
  ASSERT_EQ(sub().sPLLogicalDev[1], "Rear");
  EXPECT_TRUE(aCue[q_].bUseCas) << "redone";
  chooseItem(c1, 0);
  ASSERT_EQ(sub().sPLLogicalDev[1], "");
  EXPECT_FALSE(aCue[q_].bUseCas) << "the second row emptied";
  EXPECT_EQ(takeBoxes(), "");
}

namespace {
// A level and a pan typed for a playlist row move the row's faders on both
// files' display panels, the list standing idle, and an undo takes them back.
TEST_F(EditorPlaylistFields, BothFilesPanelsFollowALevelAndPanTypedForARow) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoFiles());
  ASSERT_EQ(gnLastDispPanel, 1) << "a panel for each file";
  const struct {
    const char* sWhat;
    std::function<void()> act;
    const char* sDB;
    float fPan;
  } steps[] = {
      {"level typed", [this] { typeInto(gWQP.txtSubDBLevel[0], "-12"); }, "-12.0", 0.0f},
      {"pan typed", [this] { typeInto(gWQP.txtSubPan[0], "L50"); }, "-12.0", -0.9f},
      {"pan undone", [this] { undo(); }, "-12.0", 0.0f},
  };
  for (const auto& step : steps) {
    step.act();
    settleAfter(600);  // longer than a reassignment of the panels waits
    ASSERT_EQ(sub().sPLMastDBLevel[0], step.sDB) << step.sWhat;
    ASSERT_NEAR(sub().fPLPan[0], step.fPan, 1e-6f) << step.sWhat;
    for (int n = 0; n <= 1; n++) {
      ASSERT_EQ(gaDispPanel[n].nSubPtr, s_) << n;
      const tyAud& a = aAud[gaDispPanel[n].nAudPtr];
      EXPECT_EQ(Sld_GetValue(gaPnlVars[n].sldLevel[0]), levelToSliderValue(a.fBaseLevel[0], a.fTrimFactor[0]))
          << step.sWhat << ", panel " << n;
      EXPECT_EQ(Sld_GetValue(gaPnlVars[n].sldPan[0]), panToSliderValue(step.fPan)) << step.sWhat << ", panel " << n;
    }
  }
  EXPECT_EQ(takeBoxes(), "");
}
// The switch on a list file's panel set to the whole cue stays on the whole
// cue when a sub-cue added to the cue gives the switch an entry more: the
// entry it shows is the one its buttons act on.
TEST_F(EditorPlaylistFields, APanelsSwitchShowsWhatItActsOnAfterASubCueIsAdded) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoFiles());
  typeInto(gWQP.txtSubDescr, "Songs");  // a sub-cue is left only with a description
  settleAfter(600);
  const int cbo = gaPnlVars[0].cboSwitch;
  ASSERT_EQ(gaDispPanel[0].nAudPtr, k1_);
  ASSERT_EQ(guiCountGadgetItems(cbo), 2) << "File and Cue";
  guiSetGadgetState(cbo, 1);
  settleAfter(40);
  ASSERT_EQ(gaDispPanel[0].nSwitchScope, 100);
  const std::string sWav = pcmWav("gamma.wav", 48000, 16, 48000, [](int64_t, int) { return 0.25; });
  const auto fnDialog = gfnMediaFileDialog;
  gfnMediaFileDialog = [&](const std::string&, const std::string&, const std::string&, bool) { return sWav; };
  pressEditorButton(41);  // Add Audio File Sub-Cue
  gfnMediaFileDialog = fnDialog;
  settleAfter(600);  // longer than a reassignment of the panels waits
  ASSERT_GE(aSub[s_].nNextSubIndex, 0) << takeBoxes();
  int n = -1;
  for (int i = 0; i <= gnLastDispPanel; i++)
    if (gaDispPanel[i].nAudPtr == k1_) n = i;
  ASSERT_GE(n, 0);
  const int c = gaPnlVars[n].cboSwitch;
  ASSERT_EQ(guiCountGadgetItems(c), 3) << "File, Sub and Cue";
  const int nShown = guiGetGadgetState(c);
  ASSERT_GE(nShown, 0);
  EXPECT_EQ(guiGetGadgetItemData(c, nShown), 2) << "the switch shows Cue, not " << guiGetGadgetItemText(c, nShown);
  EXPECT_EQ(gaDispPanel[n].nSwitchScope, 100);
}
}  // namespace

namespace {
// Another device chosen for a playlist row renames that row on both files'
// display panels, the list standing idle, and an undo names the old one.
TEST_F(EditorPlaylistFields, BothFilesPanelsNameTheDeviceChosenForARow) {
  addOutput("Rear", "3-4");
  ASSERT_NO_FATAL_FAILURE(openOnTwoFiles());
  ASSERT_EQ(gnLastDispPanel, 1) << "a panel for each file";
  const std::string sFirst = sub().sPLLogicalDev[0];
  ASSERT_NE(sFirst, "Rear");
  const int c = gWQP.cboPLLogicalDev[0];
  const struct {
    const char* sWhat;
    std::function<void()> act;
    std::string sDev;
  } steps[] = {
      {"Rear chosen", [&] { chooseItem(c, indexForComboBoxText(c, "Rear", -1)); }, "Rear"},
      {"undone", [this] { undo(); }, sFirst},
  };
  for (const auto& step : steps) {
    step.act();
    settleAfter(600);  // longer than a reassignment of the panels waits
    ASSERT_EQ(sub().sPLLogicalDev[0], step.sDev) << step.sWhat;
    for (int n = 0; n <= 1; n++) {
      ASSERT_EQ(gaDispPanel[n].nSubPtr, s_) << n;
      EXPECT_EQ(guiGetGadgetText(gaPnlVars[n].lblDevice[0]), step.sDev) << step.sWhat << ", panel " << n;
    }
  }
  EXPECT_EQ(takeBoxes(), "");
}
}  // namespace

namespace {

// A production's device whose name ends in a blank (an outside or
// hand-edited file keeps it so) is a device like any other: a row stored on
// it offers its pan, and choosing it for a row gives the row and its files
// that device.
TEST_F(EditorPlaylistFields, ADeviceWhoseNameEndsInABlankCanBeChosenForARow) {
  addOutput("Rear ", "3-4");
  const std::string a = pcmWav("alpha.wav", 48000, 16, 48000, [](int64_t, int) { return 0.25; });
  q_ = addCue("Q1");
  s_ = addPlaylist(q_, {a});
  sub().sPLLogicalDev[1] = "Rear ";
  sub().sPLMastDBLevel[1] = "0";
  sub().fPLMastBVLevel[1] = 1.0f;
  sub().fPLPan[1] = -0.5f;
  openEditorOnCue(q_);
  ASSERT_EQ(nEditSubPtr, s_);
  k1_ = sub().nFirstAudIndex;
  EXPECT_TRUE(Sld_GetEnabled(gWQP.sldPan[1])) << "a stereo device offers its pan";
  EXPECT_TRUE(getEnabled(gWQP.txtSubPan[1]));
  EXPECT_EQ(guiGetGadgetText(gWQP.txtSubPan[1]), "250");
  const int c2 = gWQP.cboPLLogicalDev[2];
  const int nRear = indexForComboBoxText(c2, "Rear ", -1);
  ASSERT_GT(nRear, 0);
  chooseItem(c2, nRear);
  EXPECT_EQ(sub().sPLLogicalDev[2], "Rear ");
  EXPECT_FLOAT_EQ(sub().fPLMastBVLevel[2], 1.0f) << "row 2 follows row 1";
  EXPECT_FLOAT_EQ(sub().fPLPan[2], -0.5f);
  EXPECT_EQ(aAud[k1_].sLogicalDev[2], "Rear ");
  EXPECT_TRUE(Sld_GetEnabled(gWQP.sldPan[2]));
  EXPECT_EQ(takeBoxes(), "");
}

}  // namespace
