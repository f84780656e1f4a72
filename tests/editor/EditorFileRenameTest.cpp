// Renaming the edited item's audio file from the audio-file panel (and a
// playlist's file from the playlist panel), offscreen
// on a running production: the rename window (a picture and its values)
// renames the file on disk, every item of every sub-cue that used it and its
// file information follow, the production is saved with the new name and the
// undo history is cleared; opened again, the renamed file plays to the
// sample. Names that cannot be taken leave the file and the production as
// they were and say why.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "EditorPlaylistShow.h"
#include "EditorShow.h"
#include "dialogs/fmFavFiles.h"
#include "dialogs/fmFileLocator.h"
#include "dialogs/fmFileRename.h"
#include "dialogs/fmImportCSV.h"
#include "dialogs/fmImportDevs.h"
#include "platform/audio/JixAudio.h"
#include "editor/fmEditQF.h"
#include "playback/CueLoad.h"
#include "playback/GoControl.h"
#include "windows/AudFilePanelBuilder.h"
#include "windows/SubPanels.h"

using namespace editortest;
namespace fs = std::filesystem;

namespace {

constexpr double kStep16 = 1.0 / 32768.0;
constexpr int64_t kFrames = 4800;

// The required name typed as the operator types it, and a click on Rename;
// the deferred return runs once the event loop turns.
void typeNameAndRename(const std::string& sName) {
  guiSetActiveGadget(gWFR.txtReqdFilename);
  guiStringSelectAll(gWFR.txtReqdFilename);
  guiInjectText(gWFR.txtReqdFilename, sName);
  guiInjectClick(gWFR.cmdRename, 4, 4);
}

class EditorFileRename : public EditorShow {
 protected:
  // a.wav (16-bit 48 kHz, frame i holds i + 1 steps) in three items of two
  // cues, b.wav in a third cue; the editor on Q1's first sub-cue.
  void SetUp() override {
    EditorShow::SetUp();
    sA_ = pcmWav("a.wav", 48000, 16, kFrames, [](int64_t i, int) { return (i + 1) * kStep16; });
    sB_ = pcmWav("b.wav", 48000, 16, kFrames, [](int64_t, int) { return 0.25; });
    q1_ = addCue("Q1");
    j1_ = addAudioSub(q1_, {sA_});
    addAudioSub(q1_, {sA_});
    q2_ = addCue("Q2");
    addAudioSub(q2_, {sA_});
    addAudioSub(addCue("Q3"), {sB_});
    for (int c = 1; c <= gnLastCue; ++c) aCue[c].sDescr = aCue[c].sCue + " sound";
    openEditorOnCue(q1_);
    ASSERT_EQ(nEditSubPtr, j1_);
  }
  void TearDown() override {
    WFR_Form_Unload();
    EditorShow::TearDown();
  }
  void clickRenameOnPanel() {
    guiInjectClick(gWQF.cmdRename, 4, 4);
    settle();
  }
  void renameTo(const std::string& sName) {
    ASSERT_TRUE(guiIsWindow(WFR));
    typeNameAndRename(sName);
    settleAfter(40);
  }
  // Rename on the panel to a name that is taken without a word.
  void renameFromPanelTo(const std::string& sName) {
    clickRenameOnPanel();
    ASSERT_TRUE(guiIsWindow(WFR)) << takeBoxes();
    takeBoxes();
    renameTo(sName);
    takeBoxes();
    ASSERT_TRUE(fs::exists(folder_ + sName));
  }
  std::vector<std::string> itemFiles() const {
    std::vector<std::string> a;
    for (int k = 1; k <= gnLastAud; ++k) a.push_back(aAud[k].sFileName);
    return a;
  }
  std::string showText() const {
    std::stringstream s;
    s << std::ifstream(sShowFile_).rdbuf();
    return s.str();
  }
  std::string sA_, sB_;
  int q1_ = 0, q2_ = 0, j1_ = 0;
};

TEST_F(EditorFileRename, EveryItemFollowsTheRenamedFileWhichPlaysAfterTheReload) {
  typeInto(gWQF.txtStartAt, "0.05");
  ASSERT_EQ(aAud[nEditAudPtr].nStartAt, 50) << takeBoxes();
  ASSERT_GE(grUndo.nUndoGroupPtr, 0) << "an edit to undo before the rename";
  typeInto(gWQF.txtStartAt, "0");
  takeBoxes();
  clickRenameOnPanel();
  ASSERT_TRUE(guiIsWindow(WFR)) << takeBoxes();
  EXPECT_TRUE(gaWindowProps[WFR].bModal);
  EXPECT_EQ(guiGetGadgetText(gWFR.txtCurrFilename), "a.wav");
  EXPECT_EQ(guiGetGadgetText(gWFR.txtReqdFilename), "a.wav");
  EXPECT_EQ(guiStringSelectedText(gWFR.txtReqdFilename), "a") << "the name before its dot is offered for typing over";
  EXPECT_TRUE(guiSaveWindowPNG(WFR, jixtest::artefactDir() + "/file-rename-open.png"));

  renameTo("intro take.WAV");   // another case of the same extension asks nothing
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_FALSE(guiIsWindow(WFR));
  const std::string sNew = folder_ + "intro take.WAV";
  EXPECT_FALSE(fs::exists(sA_));
  EXPECT_TRUE(fs::exists(sNew));
  EXPECT_EQ(itemFiles(), (std::vector<std::string>{sNew, sNew, sNew, sB_}));
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(aAud[k].sFileExt, "WAV");
    EXPECT_EQ(aAud[k].sStoredFileName, encodeFileName(sNew));
  }
  for (int i = 1; i <= gnLastFileData; ++i) EXPECT_NE(aFileData[i].sFullFileName, sA_) << "file information " << i;
  EXPECT_EQ(grUndo.nUndoGroupPtr, -1) << "the undo history is cleared";
  const std::string sSaved = showText();
  EXPECT_NE(sSaved.find("intro take.WAV"), std::string::npos) << "the production was not saved with the new name";
  EXPECT_EQ(sSaved.find("a.wav"), std::string::npos);
  EXPECT_EQ(nEditSubPtr, j1_) << "the edited sub-cue is shown again";
  EXPECT_EQ(guiGetGadgetText(gWQF.txtFileName).find("intro take.WAV") != std::string::npos, true)
      << guiGetGadgetText(gWQF.txtFileName);

  jixtest::closeEditorWindow();
  ASSERT_TRUE(showtest::ShowFixture::openShow(sShowFile_));
  EXPECT_EQ(itemFiles(), (std::vector<std::string>{sNew, sNew, sNew, sB_}));
  ASSERT_TRUE(gaMissingFile.empty());
  GoToCue(q2_, 1, 0);
  go();
  ASSERT_TRUE(reaches(q2_, JIX_CUE_STATE_COMPLETED, 2000));
  const audiotest::tyWav w = heard();
  // The reload opened the device again: its file holds what followed, and
  // nothing played before Q2.
  int64_t fStart = 0;
  while (fStart < w.frames() && w.at(fStart, 0) == 0.0f) ++fStart;
  ASSERT_LE(fStart + kFrames, w.frames()) << "Q2 was not heard whole";
  for (int64_t i = 0; i < kFrames; ++i) ASSERT_EQ(w.at(fStart + i, 0), static_cast<float>((i + 1) * kStep16)) << i;
}

// A file without a title of its own is titled by its name: every item of the
// file, and its file information, take the new name's title at once (the
// playlist rows and the audio panel show it), as the reopened production has.
TEST_F(EditorFileRename, EveryItemTakesTheTitleOfTheNewNameAsTheReopenedProductionHas) {
  renameFromPanelTo("intro.wav");
  const auto titles = [] {
    std::vector<std::string> a;
    for (int k = 1; k <= gnLastAud; ++k) a.push_back(aAud[k].sFileTitle);
    return a;
  };
  const std::vector<std::string> aRenamed = titles();
  EXPECT_EQ(aRenamed, (std::vector<std::string>{"intro", "intro", "intro", "b"}));
  int nInfoFound = 0;
  for (int i = 1; i <= gnLastFileData; ++i) {
    if (aFileData[i].sFullFileName != folder_ + "intro.wav") continue;
    ++nInfoFound;
    EXPECT_EQ(aFileData[i].sFileTitle, "intro");
  }
  EXPECT_EQ(nInfoFound, 1);
  jixtest::closeEditorWindow();
  ASSERT_TRUE(showtest::ShowFixture::openShow(sShowFile_));
  EXPECT_EQ(titles(), aRenamed);
}

// Every cue of the renamed file names the new file in the cue list at once,
// not only the cue being edited, as the reopened production shows them.
TEST_F(EditorFileRename, EveryCueOfTheFileIsListedUnderTheNewName) {
  const auto listed = [] {
    std::vector<std::string> a;
    for (int c = 1; c <= gnLastCue; ++c) a.push_back(cueListCell(c, JIX_GRDCUES_COL_FN));
    return a;
  };
  ASSERT_EQ(listed(), (std::vector<std::string>{"a.wav", "a.wav", "b.wav"}));
  renameFromPanelTo("intro.wav");
  EXPECT_EQ(listed(), (std::vector<std::string>{"intro.wav", "intro.wav", "b.wav"}));
  jixtest::closeEditorWindow();
  ASSERT_TRUE(showtest::ShowFixture::openShow(sShowFile_));
  EXPECT_EQ(listed(), (std::vector<std::string>{"intro.wav", "intro.wav", "b.wav"})) << "reopened";
}

// A rename the system refuses after the file's items were closed: the
// window stays, and once it is cancelled the file's cues still play.
TEST_F(EditorFileRename, AFileWhoseRenameFailedStillPlays) {
  clickRenameOnPanel();
  ASSERT_TRUE(guiIsWindow(WFR));
  takeBoxes();
  renameTo(std::string(300, 'x') + ".wav");  // longer than a name may be
  EXPECT_NE(takeBoxes().find("Rename failed - error code"), std::string::npos);
  ASSERT_TRUE(guiIsWindow(WFR));
  guiInjectClick(gWFR.cmdCancel, 4, 4);
  settleAfter(300);
  takeBoxes();
  ASSERT_FALSE(guiIsWindow(WFR));
  EXPECT_TRUE(fs::exists(sA_));
  GoToCue(q2_, 1, 0);
  go();
  ASSERT_TRUE(reaches(q2_, JIX_CUE_STATE_COMPLETED, 2000)) << "state " << aCue[q2_].nCueState;
  const audiotest::tyWav w = heard();
  int64_t fStart = 0;
  while (fStart < w.frames() && w.at(fStart, 0) == 0.0f) ++fStart;
  ASSERT_LE(fStart + kFrames, w.frames()) << "Q2 was not heard whole";
  for (int64_t i = 0; i < kFrames; ++i) ASSERT_EQ(w.at(fStart + i, 0), static_cast<float>((i + 1) * kStep16)) << i;
}

// A rename whose save cannot be written (the production's file is
// read-only) leaves the production to be saved: the file on disk still names
// the file as it was, and the new name is not lost without a word.
TEST_F(EditorFileRename, ARenameWhoseSaveIsRefusedLeavesTheProductionToBeSaved) {
  ASSERT_EQ(gsCueFile, sShowFile_);
  ASSERT_FALSE(changedSinceLastSave());
  const std::string sSavedBefore = showText();
  const fs::perms kWas = fs::status(sShowFile_).permissions();
  fs::permissions(sShowFile_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  clickRenameOnPanel();
  ASSERT_TRUE(guiIsWindow(WFR)) << takeBoxes();
  takeBoxes();
  renameTo("intro.wav");
  const std::string sBoxes = takeBoxes();
  fs::permissions(sShowFile_, kWas);
  EXPECT_NE(sBoxes.find("is Read-Only, so cannot be updated"), std::string::npos) << sBoxes;
  const std::string sNew = folder_ + "intro.wav";
  EXPECT_TRUE(fs::exists(sNew));
  EXPECT_EQ(itemFiles(), (std::vector<std::string>{sNew, sNew, sNew, sB_}));
  EXPECT_EQ(showText(), sSavedBefore) << "nothing was written";
  EXPECT_EQ(grUndo.nUndoGroupPtr, -1) << "the undo history is cleared";
  EXPECT_TRUE(changedSinceLastSave());
  EXPECT_TRUE(grWET.bSaveBtnEnabled);
}

// The cues whose run-time settings waited to be saved are forgotten by the
// rename (their items name the old file), and the main window's save-settings
// menu no longer offers them.
TEST_F(EditorFileRename, TheSaveSettingsMenuForgetsTheListedCues) {
  const int q3 = gnLastCue;
  addToSaveSettings(q3);
  setSaveSettings();
  const auto offersQ3 = [] {
    for (const std::string& s : guiMenuLayout(WMN_mnuSaveSettings))
      if (s.find("Save Settings Q3") != std::string::npos) return true;
    return false;
  };
  ASSERT_TRUE(offersQ3()) << "listed before the rename";
  renameFromPanelTo("intro.wav");
  EXPECT_EQ(gnSaveSettingsCount, 0);
  EXPECT_FALSE(offersQ3()) << "the menu still offers a cue no longer listed";
}

TEST_F(EditorFileRename, NamesThatCannotBeTakenChangeNothingAndSayWhy) {
  struct tyCase {
    const char* sWhat;
    std::string sTyped;
    std::string sAnswer;     // queued for a question, "" none
    std::string sBox;        // the box's text, "" none
    bool bStaysOpen;
    std::string sSelected;   // of the name, when the window stays open
  };
  const std::string sTitle = "Rename File\t";
  const std::vector<tyCase> cases = {
      {"a name in use", "b.wav", "", sTitle + "Cannot rename a.wav to b.wav because there is already a file named b.wav in this folder", true, "b"},
      {"another extension, answered No", "a.mp3", "7",
       sTitle + "If you change a file name extension, the file may become unusable.\n\nAre you sure you want to change it?", true, "a.mp3"},
      {"a path out of the folder", "../a.wav", "", sTitle + "Rename failed - error code 22\n" + sysErrorText(22), true, "../a.wav"},
      {"the name unchanged", "a.wav", "", "", false, ""},
  };
  const std::vector<std::string> aBefore = itemFiles();
  const std::string sSavedBefore = fs::exists(sShowFile_) ? showText() : "";
  for (const tyCase& c : cases) {
    SCOPED_TRACE(c.sWhat);
    clickRenameOnPanel();
    ASSERT_TRUE(guiIsWindow(WFR));
    takeBoxes();
    if (!c.sAnswer.empty()) guiQueueRequesterAnswer(c.sAnswer);
    renameTo(c.sTyped);
    const std::string sBoxes = takeBoxes();
    if (c.sBox.empty()) EXPECT_EQ(sBoxes, "");
    else EXPECT_NE(sBoxes.find(c.sBox), std::string::npos) << sBoxes;
    EXPECT_EQ(guiIsWindow(WFR), c.bStaysOpen);
    if (c.bStaysOpen) {
      EXPECT_EQ(guiStringSelectedText(gWFR.txtReqdFilename), c.sSelected)
          << "the focus is back on the name, a refused extension selected whole";
      guiInjectClick(gWFR.cmdCancel, 4, 4);
      settleAfter(40);
      EXPECT_FALSE(guiIsWindow(WFR)) << "Cancel closes the window";
    }
    EXPECT_TRUE(fs::exists(sA_));
    EXPECT_FALSE(fs::exists(fs::path(folder_).parent_path().parent_path() / "a.wav"));
    EXPECT_EQ(itemFiles(), aBefore);
    EXPECT_EQ(fs::exists(sShowFile_) ? showText() : "", sSavedBefore) << "the production was saved";
  }
  fs::remove(sA_);
  EXPECT_EQ(WFR_renameAudFile(sA_, "F"), IDOK);
  EXPECT_NE(takeBoxes().find(sTitle + "File not found: " + sA_), std::string::npos);
  EXPECT_FALSE(guiIsWindow(WFR));
}

TEST_F(EditorFileRename, TheFocusSelectsTheNameBeforeTheFirstDot) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"intro.take2.wav", "intro"}, {"noext", "noext"}, {".hidden", ".hidden"}};
  for (const auto& [sName, sSelected] : cases) {
    SCOPED_TRACE(sName);
    const std::string sPath = rawFile(sName, "x");
    ASSERT_EQ(WFR_renameAudFile(sPath, "F"), 0);
    ASSERT_TRUE(guiIsWindow(WFR));
    EXPECT_EQ(guiStringSelectedText(gWFR.txtReqdFilename), sSelected);
    tyGuiEvent ev;   // Escape
    ev.kind = GUI_EVENT_MENU;
    ev.window = WFR;
    ev.menu = 2;
    guiPostEvent(ev);
    settleAfter(40);
    EXPECT_FALSE(guiIsWindow(WFR));
    EXPECT_TRUE(fs::exists(sPath));
  }
}

// Two files whose names differ only in letter case are two files on this
// system: renaming one leaves the other, and the items that play it, alone.
class EditorFileRenameCase : public EditorFileRename {
 protected:
  void SetUp() override {
    EditorShow::SetUp();
    sA_ = pcmWav("a.wav", 48000, 16, kFrames, [](int64_t i, int) { return (i + 1) * kStep16; });
    sB_ = pcmWav("A.wav", 48000, 16, kFrames, [](int64_t, int) { return 0.25; });
    q1_ = addCue("Q1");
    j1_ = addAudioSub(q1_, {sA_});
    q2_ = addCue("Q2");
    addAudioSub(q2_, {sB_});
    for (int c = 1; c <= gnLastCue; ++c) aCue[c].sDescr = aCue[c].sCue + " sound";
    openEditorOnCue(q1_);
    ASSERT_EQ(nEditSubPtr, j1_);
  }
};

TEST_F(EditorFileRenameCase, AFileOfAnotherLetterCaseKeepsItsItems) {
  ASSERT_NE(sA_, sB_);
  const std::string sBBytes = jixtest::readFile(sB_);
  clickRenameOnPanel();
  ASSERT_TRUE(guiIsWindow(WFR)) << takeBoxes();
  renameTo("c.wav");
  EXPECT_FALSE(guiIsWindow(WFR));
  const std::string sNew = folder_ + "c.wav";
  EXPECT_TRUE(fs::exists(sNew));
  EXPECT_FALSE(fs::exists(sA_));
  ASSERT_TRUE(fs::exists(sB_));
  EXPECT_TRUE(jixtest::readFile(sB_) == sBBytes) << "A.wav is not touched";
  EXPECT_EQ(itemFiles(), (std::vector<std::string>{sNew, sB_}));
  EXPECT_EQ(aAud[2].sStoredFileName, encodeFileName(sB_));
  const std::string sSaved = showText();
  EXPECT_NE(sSaved.find("A.wav"), std::string::npos) << "Q2 is saved on its own file";
}

// An MP3 of a short tone with a title tag, made by the ffmpeg program.
std::string taggedMp3(const std::string& sPath, const std::string& sTitle) {
  const std::string cmd = "ffmpeg -loglevel error -y -f lavfi -i sine=frequency=440:sample_rate=48000:duration=0.2 "
                          "-ac 1 -c:a libmp3lame -b:a 128k -metadata title='" + sTitle + "' '" + sPath + "' 2>/dev/null";
  return std::system(cmd.c_str()) == 0 ? sPath : std::string();
}

// song.mp3 is titled "song" by its own tag, as its name reads; the editor on
// its cue.
class EditorFileRenameTagged : public EditorFileRename {
 protected:
  void SetUp() override {
    EditorShow::SetUp();
    sA_ = taggedMp3(folder_ + "song.mp3", "song");
    ASSERT_FALSE(sA_.empty()) << "ffmpeg made the tagged file";
    q1_ = addCue("Q1");
    j1_ = addAudioSub(q1_, {sA_});
    addAudioSub(addCue("Q2"), {sA_});
    for (int c = 1; c <= gnLastCue; ++c) aCue[c].sDescr = aCue[c].sCue + " sound";
    openEditorOnCue(q1_);
    ASSERT_EQ(nEditSubPtr, j1_);
  }
};

// A title the file's own tag gives is not the file's name: renamed, the
// file keeps its title in every item and its file information, as the
// reopened production has it.
TEST_F(EditorFileRenameTagged, ATitleTagEqualToTheOldNameIsKept) {
  for (int k = 1; k <= gnLastAud; ++k) ASSERT_EQ(aAud[k].sFileTitle, "song") << k;
  renameFromPanelTo("finale.mp3");
  for (int k = 1; k <= gnLastAud; ++k) EXPECT_EQ(aAud[k].sFileTitle, "song") << k;
  int nInfoFound = 0;
  for (int i = 1; i <= gnLastFileData; ++i) {
    if (aFileData[i].sFullFileName != folder_ + "finale.mp3") continue;
    ++nInfoFound;
    EXPECT_EQ(aFileData[i].sFileTitle, "song");
  }
  EXPECT_EQ(nInfoFound, 1);
  jixtest::closeEditorWindow();
  ASSERT_TRUE(showtest::ShowFixture::openShow(sShowFile_));
  for (int k = 1; k <= gnLastAud; ++k) EXPECT_EQ(aAud[k].sFileTitle, "song") << "reopened " << k;
}

}  // namespace

namespace {

// The items of a list are described by the sub-cue's description, their
// place and the file's title or short name (the cue panel shows it): a
// renamed file's item is described by its new name, as after a reopen.
class EditorFileRenameList : public editortest::PlaylistShow {};

TEST_F(EditorFileRenameList, TheItemOfTheRenamedFileIsDescribedByItsNewName) {
  openOnTwoFiles();
  aSub[s_].sSubDescr = aCue[q_].sDescr = "List";
  setAudDescrsForAorP(s_, 1);
  ASSERT_EQ(aAud[k1_].sAudDescr, "List 1/2: alpha");
  ASSERT_EQ(gnWQPFileCurrent, 0);
  guiInjectClick(gWQP.cmdRename, 4, 4);
  settle();
  ASSERT_TRUE(guiIsWindow(WFR)) << takeBoxes();
  takeBoxes();
  typeNameAndRename("intro.wav");
  settleAfter(40);
  EXPECT_EQ(takeBoxes(), "");
  ASSERT_EQ(aAud[k1_].sFileName, folder_ + "intro.wav");
  const std::vector<std::string> aRenamed = {aAud[k1_].sAudDescr, aAud[k2_].sAudDescr};
  EXPECT_EQ(aRenamed, (std::vector<std::string>{"List 1/2: intro", "List 2/2: beta"}));
  jixtest::closeEditorWindow();
  ASSERT_TRUE(showtest::ShowFixture::openShow(sShowFile_));
  const int k1 = aSub[s_].nFirstAudIndex;
  ASSERT_GE(k1, 0);
  EXPECT_EQ((std::vector<std::string>{aAud[k1].sAudDescr, aAud[aAud[k1].nNextAudIndex].sAudDescr}), aRenamed);
}

}  // namespace
