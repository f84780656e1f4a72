// The missing-file locator in a whole show on the WAV-file device and the
// virtual clock, its window offscreen: a production whose media folder was
// moved opens with the locator offered; pointing it at one file of the new
// folder finds every item's file there, the production is saved and opened
// again with the new paths and plays them to the sample. Answers that do
// not fit change nothing and say why; with nobody there to answer, nothing
// waits.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "GuiEnv.h"
#include "ShowFixture.h"
#include "TempHome.h"
#include "dialogs/fmFileLocator.h"
#include "editor/CueEditor.h"
#include "model/CueCommon.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/ChangeState.h"
#include "prodfile/CueFileLifecycle.h"
#include "startup/Fonts.h"
#include "startup/Prefs.h"

namespace {

namespace fs = std::filesystem;
using audiotest::tyWav;
using showtest::firstWrongIndex;
using showtest::framesOf;
using showtest::ShowFixture;
using showtest::tyItemSpec;

constexpr double kStep24 = 1.0 / 8388608.0;
constexpr double kStep16 = 1.0 / 32768.0;

// The locator's window in a show: its events and its Locate button.
class LocatorWindow : public ShowFixture {
protected:
  void SetUp() override {
    ASSERT_TRUE(jixtest::startGuiOffscreen());
    setUpGENFonts();
    addOutput("Front", "1-2");
  }
  void TearDown() override {
    WFL_closeIfOpen();
    ShowFixture::TearDown();
  }
  // The locator's events, as the main loop hands them to its window (the
  // loop's other work would open the splash of a program start-up here).
  static void pump() {
    tyGuiEvent ev;
    for (int i = 0; i < 50 && guiWaitEvent(0, ev) != GUI_EVENT_NONE; ++i) WFL_EventHandler(ev);
  }
  static std::vector<std::string> rows() {
    std::vector<std::string> a;
    for (int i = 0; i < guiCountGadgetItems(gWFL.tvwFileList); ++i) a.push_back(guiGetGadgetItemText(gWFL.tvwFileList, i));
    return a;
  }
  std::vector<std::string> itemFiles() const {
    std::vector<std::string> a;
    for (int k = 1; k <= gnLastAud; ++k) a.push_back(aAud[k].sFileName);
    return a;
  }
  // Locate on the row of the missing file, answered as the operator answers
  // the requester (the box log stands for the screen).
  void locate(const std::string& sMissing, const std::string& sAnswer) {
    const std::vector<std::string> a = rows();
    const auto it = std::find(a.begin(), a.end(), sMissing);
    ASSERT_NE(it, a.end()) << sMissing << " is not listed";
    guiSetGadgetState(gWFL.tvwFileList, static_cast<int>(it - a.begin()));
    if (!sAnswer.empty()) guiQueueRequesterAnswer(sAnswer);
    guiInjectClick(gWFL.btnLocate, 5, 5);
    pump();
  }
};

class LocatorShow : public LocatorWindow {
protected:
  void SetUp() override {
    LocatorWindow::SetUp();
    fs::create_directories(folder_ + "media");
    // Frame i holds i + 1 steps (a.wav, 24 bits) or 20000 - i steps (b.wav, 16 bits).
    sA_ = pcmWav("media/a.wav", 48000, 24, kFrames, [](int64_t i, int) { return (i + 1) * kStep24; });
    sB_ = pcmWav("media/b.wav", 48000, 16, kFrames, [](int64_t i, int) { return (20000 - i) * kStep16; });
    // Two cues share a.wav: one row in the locator, one Locate for both.
    q1_ = addCue("Q1");
    addAudioSub(q1_, tyItemSpec{sA_});
    addAudioSub(addCue("Q2"), tyItemSpec{sA_});
    addAudioSub(addCue("Q3"), tyItemSpec{sB_});
    load();
    takeBoxes();
    fs::rename(folder_ + "media", folder_ + "moved");
    ASSERT_TRUE(openShow(sShowFile_));
  }
  static constexpr int64_t kFrames = 9600;
  std::string sA_, sB_;
  int q1_ = 0;
};

TEST_F(LocatorShow, AMovedMediaFolderIsFoundOnceSavedAndPlays) {
  ASSERT_TRUE(guiIsWindow(WFL)) << "the locator was not offered after the load";
  EXPECT_FALSE(guiWindowHidden(WFL));
  EXPECT_EQ(rows(), (std::vector<std::string>{sA_, sB_})) << "each missing file once";
  EXPECT_EQ(guiGetGadgetText(gWFL.lblFileList), "Audio/Video/Image files not found for " + fs::path(sShowFile_).filename().string());
  EXPECT_EQ(guiGetGadgetText(gWFL.btnLocate), "Locate...");
  EXPECT_TRUE(guiSaveWindowPNG(WFL, jixtest::artefactDir() + "/file-locator.png"));

  locate(sA_, folder_ + "moved/a.wav");
  const std::string sBoxes = takeBoxes();
  EXPECT_NE(sBoxes.find("Find \"a.wav\"\ta.wav"), std::string::npos)
      << "the requester proposes the missing name (its folder is gone): " << sBoxes;
  EXPECT_NE(sBoxes.find("To save your changes, go to the Editor and click the Save button"), std::string::npos) << sBoxes;
  EXPECT_FALSE(guiIsWindow(WFL)) << "nothing is missing any more: the window closes";
  const std::vector<std::string> aMoved = {folder_ + "moved/a.wav", folder_ + "moved/a.wav", folder_ + "moved/b.wav"};
  EXPECT_EQ(itemFiles(), aMoved) << "every item found, b.wav beside a.wav";
  EXPECT_TRUE(gbFilesRelocated) << "the production asks to be saved";

  ASSERT_TRUE(writeXMLCueFile(false, 0, false));
  EXPECT_FALSE(gbFilesRelocated);
  std::stringstream text;
  text << std::ifstream(sShowFile_).rdbuf();
  EXPECT_EQ(text.str().find("media/"), std::string::npos) << "the old folder is still stored";
  ASSERT_TRUE(openShow(sShowFile_));
  EXPECT_FALSE(guiIsWindow(WFL)) << "nothing missing after the reload";
  EXPECT_TRUE(gaMissingFile.empty());
  EXPECT_EQ(itemFiles(), aMoved);

  const int64_t f0 = go();
  ASSERT_TRUE(reaches(q1_, JIX_CUE_STATE_COMPLETED, 2000));
  const tyWav w = heard();
  int64_t fStart = f0;
  while (fStart < w.frames() && w.at(fStart, 0) == 0.0f) ++fStart;
  ASSERT_LT(fStart, w.frames()) << "Q1 was not heard";
  for (int64_t i = 0; i < kFrames; ++i) ASSERT_EQ(w.at(fStart + i, 0), static_cast<float>((i + 1) * kStep24)) << i;
}

TEST_F(LocatorShow, AnswersThatDoNotFitChangeNothingAndSayWhy) {
  ASSERT_TRUE(guiIsWindow(WFL));
  fs::create_directories(folder_ + "elsewhere");
  std::ofstream(folder_ + "moved/notes.txt") << "not a sound";
  struct tyCase {
    const char* sWhat;
    std::string sAnswer;
    std::string sMessage;   // "" none
  };
  const std::vector<tyCase> cases = {
      {"a file of another type", folder_ + "moved/notes.txt",
       "notes.txt is not the same type of file as a.wav, so it cannot take its place. Nothing was changed."},
      {"a folder that holds none of them", folder_ + "elsewhere/a.wav",
       "None of the missing files is in " + folder_ + "elsewhere. Nothing was changed."},
      {"nobody there to answer", "", ""},
  };
  const std::vector<std::string> aBefore = itemFiles();
  for (const tyCase& c : cases) {
    takeBoxes();
    locate(sA_, c.sAnswer);
    const std::string sBoxes = takeBoxes();
    if (!c.sMessage.empty()) EXPECT_NE(sBoxes.find(c.sMessage), std::string::npos) << c.sWhat << ": " << sBoxes;
    else EXPECT_EQ(sBoxes.find("Nothing was changed"), std::string::npos) << c.sWhat << ": " << sBoxes;
    EXPECT_EQ(itemFiles(), aBefore) << c.sWhat;
    EXPECT_FALSE(gbFilesRelocated) << c.sWhat;
    EXPECT_TRUE(guiIsWindow(WFL)) << c.sWhat;
    EXPECT_EQ(rows().size(), 2u) << c.sWhat;
  }
  // Close without anything found: no save message.
  guiInjectClick(gWFL.btnClose, 5, 5);
  pump();
  EXPECT_FALSE(guiIsWindow(WFL));
  EXPECT_EQ(takeBoxes().find("To save your changes"), std::string::npos);
}

// A file picked under another name stands in for the missing one; a missing
// file of another name is not beside it and stays listed. Close then asks for
// the save, and the cues of the file found leave the error state.
TEST_F(LocatorShow, AFilePickedUnderAnotherNameLeavesTheOthersListed) {
  ASSERT_TRUE(guiIsWindow(WFL));
  fs::create_directories(folder_ + "renamed");
  fs::copy_file(folder_ + "moved/a.wav", folder_ + "renamed/x.wav");
  const std::string sX = folder_ + "renamed/x.wav";
  takeBoxes();
  locate(sA_, sX);
  EXPECT_EQ(takeBoxes().find("To save your changes"), std::string::npos) << "b.wav is still missing";
  EXPECT_EQ(itemFiles(), (std::vector<std::string>{sX, sX, sB_}));
  ASSERT_TRUE(guiIsWindow(WFL)) << "a file is still missing";
  EXPECT_EQ(rows(), (std::vector<std::string>{sB_}));
  EXPECT_EQ(guiGetGadgetState(gWFL.tvwFileList), 0) << "the row left is selected";
  EXPECT_TRUE(gbFilesRelocated);

  guiInjectClick(gWFL.btnClose, 5, 5);
  pump();
  EXPECT_FALSE(guiIsWindow(WFL));
  EXPECT_NE(takeBoxes().find("To save your changes, go to the Editor and click the Save button"), std::string::npos);
  EXPECT_NE(aCue[q1_].nCueState, JIX_CUE_STATE_ERROR) << "the cue of the file found";
}

// The production saved with the locator still open, a file still missing:
// the cues of the file found play once the locator is closed, and nothing
// asks for a save already made.
TEST_F(LocatorShow, ACueOfAFileFoundPlaysWhenTheProductionWasSavedBeforeTheLocatorClosed) {
  ASSERT_TRUE(guiIsWindow(WFL));
  fs::create_directories(folder_ + "renamed");
  fs::copy_file(folder_ + "moved/a.wav", folder_ + "renamed/x.wav");
  locate(sA_, folder_ + "renamed/x.wav");
  takeBoxes();
  ASSERT_TRUE(guiIsWindow(WFL)) << "b.wav is still missing";
  ASSERT_TRUE(writeXMLCueFile(false, 0, false));
  guiInjectClick(gWFL.btnClose, 5, 5);
  pump();
  EXPECT_FALSE(guiIsWindow(WFL));
  EXPECT_EQ(takeBoxes().find("To save your changes"), std::string::npos);
  EXPECT_NE(aCue[q1_].nCueState, JIX_CUE_STATE_ERROR);
  const int64_t f0 = go();
  ASSERT_TRUE(reaches(q1_, JIX_CUE_STATE_COMPLETED, 2000)) << "Q1 state " << aCue[q1_].nCueState;
  const tyWav w = heard();
  int64_t fStart = f0;
  while (fStart < w.frames() && w.at(fStart, 0) == 0.0f) ++fStart;
  ASSERT_LT(fStart, w.frames()) << "Q1 was not heard";
  for (int64_t i = 0; i < kFrames; ++i) ASSERT_EQ(w.at(fStart + i, 0), static_cast<float>((i + 1) * kStep24)) << i;
}

// A playlist's file found under another name: its item is described by the
// name found and the list's total follows the file's length, as the
// production saved and opened again has them.
TEST_F(LocatorWindow, AListsFileFoundUnderAnotherNameIsDescribedByIt) {
  fs::create_directories(folder_ + "media");
  const std::string sAlpha = pcmWav("media/alpha.wav", 48000, 16, 4800, [](int64_t, int) { return 0.25; });
  const std::string sBeta = pcmWav("beta.wav", 48000, 16, 9600, [](int64_t, int) { return 0.25; });
  const int q = addCue("Q1");
  aCue[q].sDescr = "List";
  const int s = addPlaylist(q, {sAlpha, sBeta});
  aSub[s].sSubDescr = "List";
  load();
  takeBoxes();
  fs::create_directories(folder_ + "renamed");
  fs::rename(sAlpha, folder_ + "renamed/x.wav");
  ASSERT_TRUE(openShow(sShowFile_));
  ASSERT_TRUE(guiIsWindow(WFL));
  locate(sAlpha, folder_ + "renamed/x.wav");
  takeBoxes();
  ASSERT_FALSE(guiIsWindow(WFL));
  run(300);
  const auto state = [&] {
    const int k1 = aSub[s].nFirstAudIndex;
    return std::vector<std::string>{aAud[k1].sFileName, aAud[k1].sAudDescr, aAud[aAud[k1].nNextAudIndex].sAudDescr,
                                    std::to_string(aSub[s].nPLTotalTime)};
  };
  const std::vector<std::string> aFound = state();
  ASSERT_TRUE(writeXMLCueFile(false, 0, false));
  ASSERT_TRUE(openShow(sShowFile_));
  run(300);
  EXPECT_EQ(aFound, state());
}

// A cue whose file is found again never played: the cue that follows its
// end waits until it has played and ended.
class LocatorFollowerShow : public LocatorWindow {
protected:
  void SetUp() override {
    LocatorWindow::SetUp();
    fs::create_directories(folder_ + "media");
    sQ1_ = indexTone("media/q1.wav", framesOf(300));
    q1_ = addCue("Q1");
    addAudioSub(q1_, tyItemSpec{sQ1_});
    q2_ = addCue("Q2", JIX_ACT_AUTO);
    aCue[q2_].nAutoActCueSelType = 1;  // the previous cue
    aCue[q2_].nAutoActPosn = 2;        // at its end, no delay
    aCue[q2_].nAutoActTime = 0;
    addAudioSub(q2_, tyItemSpec{indexTone("q2.wav", framesOf(300), kQ2Base)});
    load();
    takeBoxes();
    fs::rename(folder_ + "media", folder_ + "moved");
    ASSERT_TRUE(openShow(sShowFile_));
  }
  static constexpr int64_t kQ2Base = 4000000;
  std::string sQ1_;
  int q1_ = 0, q2_ = 0;
};

TEST_F(LocatorFollowerShow, ACueWhoseFileIsFoundAgainStartsNoFollowerUntilItHasPlayed) {
  ASSERT_EQ(aCue[q1_].nCueState, JIX_CUE_STATE_ERROR);
  ASSERT_EQ(aCue[q2_].nAutoActCuePtr, q1_);
  const int64_t f0 = frame();
  locate(sQ1_, folder_ + "moved/q1.wav");
  takeBoxes();
  ASSERT_FALSE(guiIsWindow(WFL)) << "nothing is missing any more";
  run(1500);
  EXPECT_EQ(aCue[q1_].nCueState, JIX_CUE_STATE_READY);
  EXPECT_EQ(aCue[q2_].nCueState, JIX_CUE_STATE_READY);
  for (int s : statesOf(q2_))
    EXPECT_FALSE(s >= JIX_CUE_STATE_COUNTDOWN_TO_START && s <= JIX_CUE_STATE_LAST_ACTIVE) << "Q2 went to state " << s;

  // Played, Q1 starts Q2 at its end.
  const int64_t f1 = go();
  ASSERT_TRUE(reaches(q2_, JIX_CUE_STATE_COMPLETED, 3000));
  const tyWav w = heard();
  ASSERT_GT(w.frames(), f1);
  for (int64_t f = f0; f < f1; ++f) ASSERT_EQ(w.at(f, 0), 0.0f) << "something was heard before the Go, at frame " << f;
  int64_t fQ1 = f1;
  while (fQ1 < w.frames() && w.at(fQ1, 0) == 0.0f) ++fQ1;
  EXPECT_EQ(firstWrongIndex(w, 0, fQ1, 0, framesOf(300)), -1) << "Q1 from its first frame";
  int64_t fQ2 = fQ1 + framesOf(300);
  while (fQ2 < w.frames() && audiotest::indexOf(w.at(fQ2, 0)) != kQ2Base) ++fQ2;
  ASSERT_LT(fQ2, w.frames()) << "Q2 was not heard";
  EXPECT_EQ(firstWrongIndex(w, 0, fQ2, kQ2Base, framesOf(300)), -1) << "Q2 after Q1's end";
}

// The Find requester opens where the missing file was when that folder is
// still there, else in the initial folder of the options; closing the
// production with the locator open closes it and asks nothing.
TEST_F(LocatorWindow, TheFindRequesterOpensInTheFilesFolderOrTheInitialFolder) {
  fs::create_directories(folder_ + "kept");
  fs::create_directories(folder_ + "gone");
  fs::create_directories(folder_ + "init");
  const std::string sA = pcmWav("kept/a.wav", 48000, 16, 480, [](int64_t, int) { return 0.25; });
  const std::string sB = pcmWav("gone/b.wav", 48000, 16, 480, [](int64_t, int) { return 0.25; });
  addAudioSub(addCue("Q1"), tyItemSpec{sA});
  addAudioSub(addCue("Q2"), tyItemSpec{sB});
  load();
  takeBoxes();
  fs::remove(sA);
  fs::remove_all(folder_ + "gone");
  struct InitialFolder {
    std::string sBefore = grGeneralOptions.sInitDir;
    explicit InitialFolder(const std::string& s) { grGeneralOptions.sInitDir = s; }
    ~InitialFolder() { grGeneralOptions.sInitDir = sBefore; }
  } initial("  " + folder_ + "init  ");
  ASSERT_TRUE(openShow(sShowFile_));
  ASSERT_TRUE(guiIsWindow(WFL));
  takeBoxes();
  locate(sA, "");
  locate(sB, "");
  const std::string sBoxes = takeBoxes();
  EXPECT_NE(sBoxes.find("Find \"a.wav\"\t" + folder_ + "kept/a.wav"), std::string::npos) << sBoxes;
  EXPECT_NE(sBoxes.find("Find \"b.wav\"\t" + folder_ + "init/b.wav"), std::string::npos) << sBoxes;
  EXPECT_EQ(rows(), (std::vector<std::string>{sA, sB})) << "nothing chosen, nothing found";

  // Device changes the load asked for: closing the production drops them,
  // and does not ask for the editor to make them.
  gbDevChgsRequired = true;
  gnEditorCueReqd = 0;
  clearCueFile();
  EXPECT_FALSE(guiIsWindow(WFL));
  EXPECT_EQ(gnEditorCueReqd, 0) << "the editor was asked for";
  gnEditorCueReqd = 0;
  EXPECT_FALSE(gbEditorOpen);
  EXPECT_EQ(takeBoxes().find("To save your changes"), std::string::npos);
}

}  // namespace
