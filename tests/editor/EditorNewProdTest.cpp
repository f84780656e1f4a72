// A production built from nothing in the editor: File, New; an audio-file
// cue added with the file chosen in the open-file dialog; Save, which asks
// for a name; the file written opens again and its cue plays.
#include <cmath>

#include "EditorShow.h"
#include "common/MenuItems.h"
#include "dialogs/AudFileRequester.h"
#include "dialogs/fmImportCSV.h"
#include "dialogs/fmImportDevs.h"
#include "platform/audio/JixAudio.h"
#include "editor/CueEditor.h"
#include "mainwin/FileCommands.h"
#include "editor/fmEditTree.h"
#include "playback/SamQueue.h"
#include "platform/sys/Sys.h"
#include "prodfile/CueFileHandler.h"

using namespace editortest;

namespace {

constexpr int kBtnSave = 18;
constexpr int kAddAudioFileCue = 26;  // the category tool bar's "QF"

class EditorNewProd : public EditorShow {
protected:
  void SetUp() override {
    EditorShow::SetUp();
    fnMedia_ = gfnMediaFileDialog;
    fnSave_ = gfnSaveFileDialog;
  }
  void TearDown() override {
    gfnMediaFileDialog = fnMedia_;
    gfnSaveFileDialog = fnSave_;
    EditorShow::TearDown();
  }
  decltype(gfnMediaFileDialog) fnMedia_;
  decltype(gfnSaveFileDialog) fnSave_;
};

TEST_F(EditorNewProd, ANewProductionWithAnAudioCueIsSavedUnderItsNameAndPlaysWhenOpenedAgain) {
  openShow();
  clickToolBarButton(JIX_TBMB_EDITOR);
  ASSERT_TRUE(gbEditorOpen);
  chooseMenu(WET, WET_mnuNew);
  settleAfter(400);
  ASSERT_EQ(gnLastCue, 0) << takeBoxes();
  ASSERT_TRUE(gbEditorOpen) << "the editor is open on the new production";
  // A production is left only once it has a title.
  typeInto(gWEP.txtTitle, "Built");
  ASSERT_EQ(grProd.sTitle, "Built");

  const int64_t nFrames = showtest::framesOf(300);
  const std::string sWav = pcmWav("door.wav", 48000, 24, nFrames,
                                  [](int64_t i, int) { return static_cast<double>(i + 1) / 8388608.0; });
  gfnMediaFileDialog = [&](const std::string&, const std::string&, const std::string&, bool) { return sWav; };
  pressEditorButton(kAddAudioFileCue);
  ASSERT_EQ(gnLastCue, 1) << takeBoxes();
  EXPECT_EQ(aCue[1].sCue, "Q1");
  const int k = aSub[aCue[1].nFirstSubIndex].nFirstAudIndex;
  ASSERT_GT(k, 0);
  EXPECT_EQ(aAud[k].sFileName, sWav);

  const std::string sNew = folder_ + "/built.jix11";
  std::string sAskedIn;
  gfnSaveFileDialog = [&](tySaveDialog& d) {
    sAskedIn = d.sTitle;
    d.sFileName = sNew;
    return true;
  };
  takeBoxes();
  pressEditorButton(kBtnSave);
  EXPECT_FALSE(sAskedIn.empty()) << "a production never saved asks for its name";
  ASSERT_TRUE(std::filesystem::exists(sNew)) << takeBoxes();
  // File, Open in the editor, on the file just written.
  // What the editor holds is blanked, so that what is there after the open
  // came from the file.
  for (int i = 1; i <= gnLastAud; i++) aAud[i].sFileName.clear();
  openInEditor(sNew);
  ASSERT_EQ(gsCueFile, sNew);
  ASSERT_EQ(gnLastCue, 1) << takeBoxes();
  guiInjectCloseRequest(WET);
  settleAfter(400);
  ASSERT_FALSE(gbEditorOpen) << takeBoxes();

  const int k2 = aSub[aCue[1].nFirstSubIndex].nFirstAudIndex;
  EXPECT_EQ(aAud[k2].sFileName, sWav);
  EXPECT_EQ(aAud[k2].sLogicalDev[0], "Front") << "on the new production's output";

  run(grGeneralOptions.nDoubleClickTime + 20);
  const int64_t fGo = go();
  ASSERT_TRUE(reaches(1, JIX_CUE_STATE_COMPLETED, 2000)) << takeBoxes();
  run(60);
  const int64_t fEnd = frame();
  const audiotest::tyWav w = heard();
  // The open of the production opened the output again: its file holds the
  // frames rendered since, the last of them frame fEnd.
  const int64_t fGoHeard = fGo - (fEnd - w.frames());
  const float fLevel = aAud[k2].fBVLevel[0];
  ASSERT_GT(fLevel, 0.0f);
  ASSERT_GE(fGoHeard, 0);
  ASSERT_GE(w.frames(), fGoHeard + nFrames);
  for (int64_t f = 0; f < fGoHeard; f++) ASSERT_EQ(w.at(f, 0), 0.0f) << "silence before the Go, frame " << f;
  int64_t fWrong = -1;
  for (int64_t i = 0; i < nFrames && fWrong < 0; i++)
    if (std::llround(w.at(fGoHeard + i, 0) * 8388608.0 / fLevel) != i + 1) fWrong = fGoHeard + i;
  EXPECT_EQ(fWrong, -1) << "the file heard to the sample from the Go";
}

}  // namespace

namespace {

// In a program whose main window has not saved yet, the editor's first Save
// of a new production asks for its name through the system's dialog too,
// and writes the file there: before, it did nothing and said nothing.
TEST_F(EditorNewProd, TheEditorsFirstSaveOfANewProductionAsksForItsNameThroughTheSystemsDialog) {
  gfnSaveFileDialog = nullptr;  // nothing but the program's own start-up gives one
  openShow();
  clickToolBarButton(JIX_TBMB_EDITOR);
  ASSERT_TRUE(gbEditorOpen);
  chooseMenu(WET, WET_mnuNew);
  settleAfter(400);
  ASSERT_TRUE(gbEditorOpen);
  typeInto(gWEP.txtTitle, "First");
  const std::string sNew = folder_ + "/first.jix11";
  takeBoxes();
  guiQueueRequesterAnswer(sNew);
  pressEditorButton(kBtnSave);
  const std::string sAsked = takeBoxes();
  EXPECT_NE(sAsked.find("Save JIX Cue File"), std::string::npos) << sAsked;
  EXPECT_TRUE(std::filesystem::exists(sNew)) << sAsked;
  EXPECT_FALSE(guiHasQueuedAnswer());
}

}  // namespace
