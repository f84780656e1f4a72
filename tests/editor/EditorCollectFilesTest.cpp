// Collecting a production's files into one folder through the editor's
// menu, offscreen on a running production: the space table, the copies made
// on the collect-files thread with the production, colour file and device
// maps saved beside them, the collected production opened and played; a
// cancel during the copying, a folder without room, a production not saved
// yet, and the originals left as they were (their bytes compared).
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "EditorShow.h"
#include "dialogs/fmCollectFiles.h"
#include "dialogs/fmImport.h"
#include "dialogs/fmImportCSV.h"
#include "dialogs/fmImportDevs.h"
#include "mainwin/FileCommands.h"
#include "playback/MidiFile.h"
#include "dialogs/AudFileRequester.h"
#include "platform/audio/JixAudio.h"
#include "playback/WorkerThreads.h"
#include "prodfile/CueFileHandler.h"

using namespace editortest;
namespace fs = std::filesystem;

namespace {

constexpr double kStep16 = 1.0 / 32768.0;
const std::string kNotCollected = "Not copied into the folder, so still used from where they are:";
constexpr int64_t kFrames = 4800;

class EditorCollectFiles : public EditorShow {
 protected:
  // Q1 and Q3 play a.wav (a ramp, with a marker file beside it), Q2 b.wav;
  // the editor on Q1.
  void SetUp() override {
    EditorShow::SetUp();
    sA_ = pcmWav("a.wav", 48000, 16, kFrames, [](int64_t i, int) { return (i + 1) * kStep16; });
    sB_ = pcmWav("b.wav", 48000, 16, kFrames, [](int64_t, int) { return 0.25; });
    jixtest::writeFile(folder_ + "a.mrk", "Markers\n{\n}\n");
    q1_ = addCue("Q1");
    addAudioSub(q1_, {sA_});
    addAudioSub(addCue("Q2"), {sB_});
    addAudioSub(addCue("Q3"), {sA_});
    for (int c = 1; c <= gnLastCue; ++c) aCue[c].sDescr = aCue[c].sCue + " sound";
    sCollect_ = home_.path() + "/Collected/";
    fs::create_directories(sCollect_);
  }
  void TearDown() override {
    grWPF.bCancel = true;
    waitForAThreadToEnd(JIX_THREAD_COLLECT_FILES, 5000);
    WPF_Form_Unload(2);
    EditorShow::TearDown();
  }
  // The bytes of every file of the production's folder.
  std::map<std::string, std::string> originals() const {
    std::map<std::string, std::string> m;
    for (const auto& e : fs::directory_iterator(folder_))
      if (e.is_regular_file()) m[e.path().filename().string()] = jixtest::readFile(e.path().string());
    return m;
  }
  // The names of the folder's files that differ from, or are not in, an earlier look.
  std::vector<std::string> changedSince(const std::map<std::string, std::string>& before) const {
    std::vector<std::string> a;
    const std::map<std::string, std::string> now = originals();
    for (const auto& [sName, sBytes] : now)
      if (!before.count(sName) || before.at(sName) != sBytes) a.push_back(sName);
    for (const auto& [sName, sBytes] : before)
      if (!now.count(sName)) a.push_back(sName);
    return a;
  }
  void openCollect() {
    chooseMenu(WET, WET_mnuCreateProdFolder);
    ASSERT_TRUE(guiIsWindow(WPF)) << takeBoxes();
  }
  // The window on the collect folder, with the media alone to be collected
  // and the program going on with the collected production (nSwitch 0) or
  // with its former file (1).
  void collectMedia(int nSwitch) {
    ASSERT_NO_FATAL_FAILURE(openCollect());
    chooseFolder(sCollect_);
    setCheck(gWPF.chkCopyColorFile, false);
    setCheck(gWPF.chkInclDevMaps, false);
    guiInjectClick(gWPF.optSwitch[static_cast<size_t>(nSwitch)], 4, 4);
    settle();
  }
  void collectMediaAndSwitch() { collectMedia(0); }
  void chooseFolder(const std::string& sFolder) {
    guiQueueRequesterAnswer(sFolder);
    guiInjectClick(gWPF.cmdBrowse, 4, 4);
    settle();
  }
  static void setCheck(int nGadget, bool bOn) {
    if ((guiGetGadgetState(nGadget) != 0) != bOn) guiInjectClick(nGadget, 4, 4);
    settle();
    ASSERT_EQ(guiGetGadgetState(nGadget) != 0, bOn);
  }
  // The event loop's turns until pred holds (at most about 20 s of waiting).
  static bool pumpUntil(const std::function<bool()>& pred) {
    for (int i = 0; i < 2000 && !pred(); ++i) handleOneWindowEvent(10);
    settle();
    return pred();
  }
  static int64_t count(int nRow, int nCol) { return grWPF.aCount[static_cast<size_t>(nRow)][static_cast<size_t>(nCol)]; }
  static std::vector<std::string> recentFiles() {
    return {gaRecentFiles.begin() + 1, gaRecentFiles.begin() + 1 + gnRecentFileCount};
  }
  std::vector<std::string> itemFiles() const {
    std::vector<std::string> a;
    for (int k = 1; k <= gnLastAud; ++k) a.push_back(aAud[k].sFileName);
    return a;
  }
  // The items' FileName elements of a saved production, in order (the file
  // information after them left out).
  static std::vector<std::string> savedFileNames(const std::string& sFile) {
    std::vector<std::string> a;
    std::string sText = jixtest::readFile(sFile);
    sText = sText.substr(0, sText.find("<Files>"));
    for (size_t p = 0; (p = sText.find("<FileName>", p)) != std::string::npos;) {
      p += 10;
      a.push_back(sText.substr(p, sText.find("</FileName>", p) - p));
    }
    return a;
  }
  std::string sA_, sB_, sCollect_;
  int q1_ = 0;
};

TEST_F(EditorCollectFiles, TheFilesAreCopiedOnTheThreadAndTheCollectedProductionPlays) {
  openEditorOnCue(q1_);
  ASSERT_NO_FATAL_FAILURE(openCollect());
  // Taken after the window's offer to save, which brings the production's
  // side database up to date in its own folder.
  const std::map<std::string, std::string> before = originals();
  ASSERT_TRUE(before.count("a.mrk") && before.count("Show.jix11"));
  EXPECT_EQ(guiGetGadgetText(gWPF.txtProdFolder), folder_) << "the production's own folder is offered first";
  EXPECT_EQ(count(0, 0), 2) << "a.wav is counted once for its two items";
  EXPECT_EQ(count(0, 1), 2);
  EXPECT_EQ(count(0, 2), 0);
  EXPECT_EQ(count(4, 1), 1) << "the production file is in its folder";
  EXPECT_TRUE(guiSaveWindowPNG(WPF, jixtest::artefactDir() + "/collect-own-folder.png"));

  chooseFolder(sCollect_);
  EXPECT_EQ(guiGetGadgetText(gWPF.txtProdFolder), sCollect_);
  setCheck(gWPF.chkCopyColorFile, true);
  setCheck(gWPF.chkInclDevMaps, true);
  guiInjectClick(gWPF.optSwitch[0], 4, 4);
  settle();
  EXPECT_EQ(count(0, 2), 2);
  EXPECT_EQ(count(4, 2), 3) << "the production, colour and device-map files";
  EXPECT_EQ(count(5, 2), 5);
  // The colour file, not yet in the folder, counts 4096 bytes; the device-map
  // export as much as the production's device-map file.
  EXPECT_EQ(count(6, 2), static_cast<int64_t>(before.at("a.wav").size() + before.at("b.wav").size() +
                                              before.at("Show.jix11").size()) +
                             4096 + static_cast<int64_t>(fs::file_size(grProd.sDevMapFile)));
  EXPECT_TRUE(getEnabled(gWPF.btnCollect));
  EXPECT_TRUE(guiSaveWindowPNG(WPF, jixtest::artefactDir() + "/collect-chosen-folder.png"));
  takeBoxes();

  guiInjectClick(gWPF.btnCollect, 4, 4);
  ASSERT_TRUE(pumpUntil([] { return !guiIsWindow(WPF); })) << takeBoxes();
  const std::string sBoxes = takeBoxes();
  EXPECT_NE(sBoxes.find("Collect Production Files\tCollection of files completed.\n3 audio/video files copied.\n"
                        "1 cue file (Show.jix11) copied and updated.\n1 color file copied.\nDevice map file exported\n"),
            std::string::npos)
      << sBoxes;
  EXPECT_EQ(sBoxes.find("Closing and re-opening"), std::string::npos) << "the program goes on with the collected production";
  for (const char* s : {"a.wav", "b.wav", "a.mrk"})
    EXPECT_EQ(jixtest::readFile(sCollect_ + s), before.at(s)) << s << " is copied whole";
  EXPECT_TRUE(fs::exists(sCollect_ + "jix_colors.jixc"));
  bool bDevMapExport = false;
  for (const auto& e : fs::directory_iterator(sCollect_)) bDevMapExport |= e.path().extension() == ".jixdx";
  EXPECT_TRUE(bDevMapExport);
  for (const auto& e : fs::directory_iterator(sCollect_)) EXPECT_NE(e.path().extension(), ".part");
  EXPECT_EQ(changedSince(before), std::vector<std::string>{}) << "the originals are untouched";
  EXPECT_EQ(gsCueFile, sCollect_ + "Show.jix11");
  EXPECT_EQ(itemFiles(), (std::vector<std::string>{sCollect_ + "a.wav", sCollect_ + "b.wav", sCollect_ + "a.wav"}));
  const std::string sSaved = jixtest::readFile(sCollect_ + "Show.jix11");
  EXPECT_NE(sSaved.find(encodeFileName(sCollect_ + "b.wav")), std::string::npos) << sSaved.substr(0, 400);
  EXPECT_EQ(sSaved.find(folder_), std::string::npos) << "nothing of the former folder is named";

  // The collected production opens from its folder and plays its copy.
  jixtest::closeEditorWindow();
  ASSERT_TRUE(showtest::ShowFixture::openShow(sCollect_ + "Show.jix11"));
  EXPECT_EQ(itemFiles(), (std::vector<std::string>{sCollect_ + "a.wav", sCollect_ + "b.wav", sCollect_ + "a.wav"}));
  ASSERT_TRUE(gaMissingFile.empty());
  go();
  ASSERT_TRUE(reaches(1, JIX_CUE_STATE_COMPLETED, 2000));
  const audiotest::tyWav w = heard();
  int64_t fStart = 0;
  while (fStart < w.frames() && w.at(fStart, 0) == 0.0f) ++fStart;
  ASSERT_LE(fStart + kFrames, w.frames()) << "Q1 was not heard whole";
  for (int64_t i = 0; i < kFrames; ++i) ASSERT_EQ(w.at(fStart + i, 0), static_cast<float>((i + 1) * kStep16)) << i;
}

// A cancel while the first file is being collected: nothing more is copied
// or written, the source stays as it was, and a second Collect goes on with
// what is still outside the folder. The copying is held at the first file by
// the cue-list lock, which the thread takes to point an item at its copy.
TEST_F(EditorCollectFiles, ACancelStopsTheCollectionAndLeavesTheSourceUntouched) {
  openEditorOnCue(q1_);
  ASSERT_NO_FATAL_FAILURE(openCollect());
  const std::map<std::string, std::string> before = originals();
  chooseFolder(sCollect_);
  setCheck(gWPF.chkCopyColorFile, false);
  setCheck(gWPF.chkInclDevMaps, false);
  guiInjectClick(gWPF.optSwitch[0], 4, 4);
  settle();
  takeBoxes();
  {
    CueListLock lock(1);
    guiInjectClick(gWPF.btnCollect, 4, 4);
    ASSERT_TRUE(pumpUntil([&] { return fs::exists(sCollect_ + "a.wav"); }));
    EXPECT_FALSE(getEnabled(gWPF.cmdBrowse)) << "the folder cannot change while collecting";
    EXPECT_TRUE(guiSaveWindowPNG(WPF, jixtest::artefactDir() + "/collect-copying.png"));
    guiInjectClick(gWPF.btnCancel, 4, 4);
    settle();
    EXPECT_TRUE(guiIsWindow(WPF)) << "Cancel while collecting stops it and keeps the window";
  }
  ASSERT_TRUE(pumpUntil([] { return getEnabled(gWPF.cmdBrowse) != 0; })) << takeBoxes();
  EXPECT_EQ(takeBoxes(), "Collect Production Files\tCollection of files canceled.\n1 audio/video files copied.\n");
  EXPECT_TRUE(guiIsWindow(WPF));
  EXPECT_FALSE(fs::exists(sCollect_ + "b.wav"));
  EXPECT_FALSE(fs::exists(sCollect_ + "a.mrk")) << "nothing after the cancel";
  EXPECT_FALSE(fs::exists(sCollect_ + "Show.jix11")) << "the production is not written";
  for (const auto& e : fs::directory_iterator(sCollect_)) EXPECT_NE(e.path().extension(), ".part");
  EXPECT_EQ(changedSince(before), std::vector<std::string>{}) << "the source is untouched";
  EXPECT_EQ(itemFiles(), (std::vector<std::string>{sCollect_ + "a.wav", sB_, sA_})) << "only the item collected moved";

  guiInjectClick(gWPF.btnCollect, 4, 4);
  ASSERT_TRUE(pumpUntil([] { return !guiIsWindow(WPF); })) << takeBoxes();
  EXPECT_NE(takeBoxes().find("Collection of files completed.\n2 audio/video files copied.\n1 cue file (Show.jix11) copied"),
            std::string::npos);
  EXPECT_EQ(itemFiles(), (std::vector<std::string>{sCollect_ + "a.wav", sCollect_ + "b.wav", sCollect_ + "a.wav"}));
  EXPECT_EQ(jixtest::readFile(sCollect_ + "b.wav"), before.at("b.wav"));
  EXPECT_EQ(changedSince(before), std::vector<std::string>{});
}

// A collection cancelled with "Do NOT switch" chosen, then collected again
// or given up: either way the program goes on with the production's former
// file, read again with its items on their former files, and never with the
// file in the folder the production was moved to for the collection.
TEST_F(EditorCollectFiles, NotSwitchingGoesBackToTheFormerFileAfterACancelToo) {
  openEditorOnCue(q1_);
  const std::string sOrigCueFile = gsCueFile;
  const struct {
    const char* sWhat;
    bool bCollectAgain;   // else the window is closed
  } cases[] = {{"collected again after the cancel", true}, {"closed after the cancel", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sWhat);
    fs::remove_all(sCollect_);
    fs::create_directories(sCollect_);
    ASSERT_NO_FATAL_FAILURE(collectMedia(1));
    ASSERT_FALSE(grCollectOptions.bSwitch);
    {
      CueListLock lock(1);
      guiInjectClick(gWPF.btnCollect, 4, 4);
      ASSERT_TRUE(pumpUntil([&] { return fs::exists(sCollect_ + "a.wav"); }));
      guiInjectClick(gWPF.btnCancel, 4, 4);
      settle();
    }
    ASSERT_TRUE(pumpUntil([] { return getEnabled(gWPF.cmdBrowse) != 0; })) << takeBoxes();
    ASSERT_NE(takeBoxes().find("Collection of files canceled."), std::string::npos);
    guiInjectClick(c.bCollectAgain ? gWPF.btnCollect : gWPF.btnCancel, 4, 4);
    ASSERT_TRUE(pumpUntil([] { return !guiIsWindow(WPF); })) << takeBoxes();
    const std::string sBoxes = takeBoxes();
    EXPECT_NE(sBoxes.find("Closing and re-opening your currrent cue file (\"" + sOrigCueFile + "\")"), std::string::npos)
        << sBoxes;
    EXPECT_EQ(gsCueFile, sOrigCueFile);
    EXPECT_EQ(itemFiles(), (std::vector<std::string>{sA_, sB_, sA_}));
    EXPECT_EQ(fs::exists(sCollect_ + "Show.jix11"), c.bCollectAgain) << "written there only by a finished collection";
    ASSERT_TRUE(gbEditorOpen);
  }
}

// A folder whose file system has less room than the files to be copied is
// refused before anything is copied or the production moves there. The room
// asked for comes from a file that grew after the production was loaded (as
// a recording still being written does) to more than the free space, held
// sparsely so that it takes no room itself. Should the refusal ever fail,
// the cue-list lock holds the copying at the first file and the cancel ends
// it there, so the test never fills the disk.
TEST_F(EditorCollectFiles, AFolderWithoutRoomIsRefusedBeforeAnythingIsCopied) {
  const std::string sBig = pcmWav("big.wav", 48000, 16, kFrames, [](int64_t, int) { return 0.5; });
  const int q4 = addCue("Q4");
  addAudioSub(q4, {sBig});
  aCue[q4].sDescr = "Q4 sound";
  openEditorOnCue(q1_);
  std::error_code ec;
  fs::resize_file(sBig, fs::space(sCollect_).available + (uintmax_t{1} << 30), ec);
  if (ec) GTEST_SKIP() << "this file system cannot hold a file larger than its free space: " << ec.message();
  const std::string sCueFile = gsCueFile;
  ASSERT_NO_FATAL_FAILURE(openCollect());
  chooseFolder(sCollect_);
  takeBoxes();
  std::string sBoxes;
  {
    CueListLock lock(1);
    guiInjectClick(gWPF.btnCollect, 4, 4);
    settle();
    sBoxes = takeBoxes();
    if (grWPF.bCollecting.load()) grWPF.bCancel = true;
  }
  pumpUntil([] { return !grWPF.bCollecting.load(); });
  fs::remove(sBig);
  EXPECT_NE(sBoxes.find("There is not enough free space in " + sCollect_ + " for the collection"), std::string::npos) << sBoxes;
  EXPECT_NE(sBoxes.find("Nothing was copied."), std::string::npos);
  EXPECT_TRUE(fs::is_empty(sCollect_)) << "nothing is copied";
  EXPECT_EQ(gsCueFile, sCueFile) << "the production stays where it is";
  EXPECT_TRUE(getEnabled(gWPF.cmdBrowse)) << "another folder can be chosen";
}

// What is already in the folder decides what is copied: the same file (size
// and time) is used where it lies, another file of the name is left alone
// with the item on its own file, and a marker file there that the copied
// file does not have becomes a ".bak" file. Not switching to the folder
// opens the production again from its former file afterwards.
TEST_F(EditorCollectFiles, WhatIsAlreadyInTheFolderDecidesWhatIsCopied) {
  openEditorOnCue(q1_);
  const std::string sOrigCueFile = gsCueFile;
  struct tyCase {
    const char* sWhat;
    std::function<void(const std::string& sFolder)> fnPrepare;
    int nCopied;
    std::vector<std::string> aSavedFiles;   // the items' files in the production saved in the folder
    std::function<void(const std::string& sFolder)> fnCheck;
    std::string sNotCollected;   // the report's lines of the files left outside the folder
  };
  const std::string kInFolder = "$(Cue)\\";
  const std::vector<tyCase> cases = {
      {"the same file already there is used where it lies",
       [&](const std::string& f) {
         fs::copy_file(sB_, f + "b.wav");
         fs::last_write_time(f + "b.wav", fs::last_write_time(sB_));
       },
       2, {kInFolder + "a.wav", kInFolder + "b.wav", kInFolder + "a.wav"}, [](const std::string&) {}, ""},
      {"another file of the name is left and its item keeps its own file",
       [](const std::string& f) { jixtest::writeFile(f + "b.wav", "not the same"); }, 2,
       {kInFolder + "a.wav", sB_, kInFolder + "a.wav"},
       [](const std::string& f) { EXPECT_EQ(jixtest::readFile(f + "b.wav"), "not the same"); },
       "\n" + kNotCollected + "\n" + sB_},
      {"a marker file the copied file lacks becomes a .bak file",
       [](const std::string& f) {
         jixtest::writeFile(f + "b.mrk", "old markers");
         jixtest::writeFile(f + "b.bak", "older");
       },
       3, {kInFolder + "a.wav", kInFolder + "b.wav", kInFolder + "a.wav"},
       [](const std::string& f) {
         EXPECT_FALSE(fs::exists(f + "b.mrk"));
         EXPECT_EQ(jixtest::readFile(f + "b.bak"), "old markers");
       },
       ""},
  };
  for (const tyCase& c : cases) {
    SCOPED_TRACE(c.sWhat);
    fs::remove_all(sCollect_);
    fs::create_directories(sCollect_);
    c.fnPrepare(sCollect_);
    ASSERT_NO_FATAL_FAILURE(openCollect());
    const std::map<std::string, std::string> before = originals();
    chooseFolder(sCollect_);
    setCheck(gWPF.chkCopyColorFile, false);
    setCheck(gWPF.chkInclDevMaps, false);
    guiInjectClick(gWPF.optSwitch[1], 4, 4);
    settle();
    ASSERT_FALSE(grCollectOptions.bSwitch);
    takeBoxes();
    guiInjectClick(gWPF.btnCollect, 4, 4);
    ASSERT_TRUE(pumpUntil([] { return !guiIsWindow(WPF); }));
    const std::string sBoxes = takeBoxes();
    EXPECT_NE(sBoxes.find("Collection of files completed.\n" + std::to_string(c.nCopied) + " audio/video files copied." +
                          "\n1 cue file (Show.jix11) copied and updated." + c.sNotCollected +
                          "\nCollect Production Files\tClosing"),
              std::string::npos)
        << sBoxes;
    EXPECT_EQ(savedFileNames(sCollect_ + "Show.jix11"), c.aSavedFiles);
    EXPECT_NE(sBoxes.find("Closing and re-opening your currrent cue file (\"" + sOrigCueFile + "\")"), std::string::npos)
        << sBoxes;
    c.fnCheck(sCollect_);
    EXPECT_EQ(changedSince(before), std::vector<std::string>{});
    // The production is opened again from its former file.
    EXPECT_EQ(gsCueFile, sOrigCueFile);
    EXPECT_EQ(itemFiles(), (std::vector<std::string>{sA_, sB_, sA_}));
    ASSERT_TRUE(gbEditorOpen);
  }
}

// Playlists left out: their files are neither counted nor copied, and their
// items keep their own files.
TEST_F(EditorCollectFiles, ExcludedPlaylistsAreNeitherCountedNorCopied) {
  const std::string sC = pcmWav("c.wav", 44100, 24, kFrames, [](int64_t, int) { return 0.125; });
  const int q4 = addCue("Q4");
  addPlaylist(q4, {sC});
  aCue[q4].sDescr = "Q4 playlist";
  openEditorOnCue(q1_);
  ASSERT_NO_FATAL_FAILURE(openCollect());
  chooseFolder(sCollect_);
  setCheck(gWPF.chkCopyColorFile, false);
  setCheck(gWPF.chkInclDevMaps, false);
  setCheck(gWPF.chkExclPlaylists, false);
  guiInjectClick(gWPF.optSwitch[0], 4, 4);
  settle();
  EXPECT_EQ(count(1, 0), 1) << "the playlist's file is counted while playlists are included";
  EXPECT_EQ(count(1, 2), 1);
  setCheck(gWPF.chkExclPlaylists, true);
  EXPECT_EQ(count(1, 0), 0);
  EXPECT_EQ(count(5, 2), 3) << "a.wav, b.wav and the production file";
  EXPECT_TRUE(guiSaveWindowPNG(WPF, jixtest::artefactDir() + "/collect-playlists-excluded.png"));
  takeBoxes();
  guiInjectClick(gWPF.btnCollect, 4, 4);
  ASSERT_TRUE(pumpUntil([] { return !guiIsWindow(WPF); })) << takeBoxes();
  EXPECT_NE(takeBoxes().find("Collection of files completed.\n3 audio/video files copied."), std::string::npos);
  EXPECT_FALSE(fs::exists(sCollect_ + "c.wav"));
  EXPECT_EQ(itemFiles().back(), sC) << "the playlist's item keeps its own file";
  EXPECT_TRUE(grCollectOptions.bExcludePlaylists) << "the choice is kept for the next collection";
}

// Every media file already in the folder (the same files), the production
// not yet: nothing is copied, but the production is written there, and the
// program goes on with the file the folder now holds.
TEST_F(EditorCollectFiles, AFolderThatHoldsEveryFileAlreadyStillGetsTheProduction) {
  for (const char* s : {"a.wav", "a.mrk", "b.wav"}) {
    fs::copy_file(folder_ + s, sCollect_ + s);
    fs::last_write_time(sCollect_ + s, fs::last_write_time(folder_ + s));
  }
  openEditorOnCue(q1_);
  ASSERT_NO_FATAL_FAILURE(collectMediaAndSwitch());
  EXPECT_EQ(count(0, 1), 2) << "both sounds are there already";
  EXPECT_EQ(count(5, 2), 1) << "only the production is to be copied";
  ASSERT_TRUE(getEnabled(gWPF.btnCollect));
  takeBoxes();
  guiInjectClick(gWPF.btnCollect, 4, 4);
  ASSERT_TRUE(pumpUntil([] { return !guiIsWindow(WPF); })) << takeBoxes();
  const std::string sBoxes = takeBoxes();
  EXPECT_NE(sBoxes.find("Collection of files completed.\n1 cue file (Show.jix11) copied and updated."), std::string::npos)
      << sBoxes;
  EXPECT_EQ(gsCueFile, sCollect_ + "Show.jix11");
  ASSERT_TRUE(fs::exists(gsCueFile)) << "the production the program goes on with is in the folder";
  EXPECT_EQ(savedFileNames(gsCueFile), (std::vector<std::string>{"$(Cue)\\a.wav", "$(Cue)\\b.wav", "$(Cue)\\a.wav"}));
  EXPECT_EQ(itemFiles(), (std::vector<std::string>{sCollect_ + "a.wav", sCollect_ + "b.wav", sCollect_ + "a.wav"}));
}

// The production written in the folder keeps what it knew of its files: it
// was saved with none of it, as that information still named the files
// where they were copied from.
TEST_F(EditorCollectFiles, TheCollectedProductionKeepsItsFileInformation) {
  openEditorOnCue(q1_);
  ASSERT_NO_FATAL_FAILURE(collectMediaAndSwitch());
  ASSERT_GT(aAud[itemOf(aCue[q1_].nFirstSubIndex)].nFileDataPtr, 0) << "the production knows its files";
  takeBoxes();
  guiInjectClick(gWPF.btnCollect, 4, 4);
  ASSERT_TRUE(pumpUntil([] { return !guiIsWindow(WPF); })) << takeBoxes();
  takeBoxes();
  ASSERT_EQ(gsCueFile, sCollect_ + "Show.jix11");
  const std::string sSaved = jixtest::readFile(gsCueFile);
  for (const char* s : {"a.wav", "b.wav"}) EXPECT_EQ(savedFileTag(sSaved, sCollect_ + s, "FileDuration"), "100") << s;
}

// A folder whose name differs from the collect folder's only in letter case
// is another folder on this system: its files are collected too.
TEST_F(EditorCollectFiles, AFolderSpeltInAnotherCaseIsAnotherFolderWhoseFilesAreCollected) {
  const std::string sOther = home_.path() + "/collected/";
  fs::create_directories(sOther);
  const std::string sMade = pcmWav("c.wav", 44100, 16, kFrames, [](int64_t, int) { return 0.5; });
  const std::string sC = sOther + "c.wav";
  fs::rename(sMade, sC);
  addAudioSub(addCue("Q4"), {sC});
  openEditorOnCue(q1_);
  ASSERT_NO_FATAL_FAILURE(collectMediaAndSwitch());
  EXPECT_EQ(count(0, 2), 3) << "a.wav, b.wav and c.wav are to be copied";
  EXPECT_EQ(count(0, 1), 0);
  takeBoxes();
  guiInjectClick(gWPF.btnCollect, 4, 4);
  ASSERT_TRUE(pumpUntil([] { return !guiIsWindow(WPF); })) << takeBoxes();
  EXPECT_NE(takeBoxes().find("Collection of files completed.\n4 audio/video files copied."), std::string::npos);
  EXPECT_TRUE(jixtest::readFile(sCollect_ + "c.wav") == jixtest::readFile(sC)) << "c.wav is copied whole";
  EXPECT_EQ(itemFiles().back(), sCollect_ + "c.wav");
}

// A media file gone from its place since the production was loaded cannot
// be copied: the report names it as left outside the folder (and warns),
// rather than telling of a finished collection alone, and its item keeps
// its own name while the others move to their copies.
TEST_F(EditorCollectFiles, AFileThatCouldNotBeCopiedIsNamedInTheReport) {
  openEditorOnCue(q1_);
  ASSERT_NO_FATAL_FAILURE(collectMediaAndSwitch());
  ASSERT_EQ(count(0, 2), 2);
  const std::string sKept = home_.path() + "/b.wav.away";
  fs::rename(sB_, sKept);
  takeBoxes();
  guiInjectClick(gWPF.btnCollect, 4, 4);
  const bool bEnded = pumpUntil([] { return !guiIsWindow(WPF); });
  fs::rename(sKept, sB_);
  ASSERT_TRUE(bEnded) << takeBoxes();
  EXPECT_EQ(takeBoxes(), "Collect Production Files\tCollection of files completed.\n2 audio/video files copied.\n"
                         "1 cue file (Show.jix11) copied and updated.\n" + kNotCollected + "\n" + sB_ + "\n");
  EXPECT_FALSE(fs::exists(sCollect_ + "b.wav"));
  EXPECT_EQ(itemFiles(), (std::vector<std::string>{sCollect_ + "a.wav", sB_, sCollect_ + "a.wav"}));
}

// A production built in the editor and never saved, its offer to save
// answered No: it has no folder and no file of its own yet.
class EditorCollectUnsaved : public EditorCollectFiles {
 protected:
  void SetUp() override {
    EditorCollectFiles::SetUp();
    fnMedia_ = gfnMediaFileDialog;
    cwd_ = fs::current_path();
    sCwd_ = home_.path() + "/cwd/";
    fs::create_directories(sCwd_);
    // The program's working folder, where names without a folder would land.
    fs::current_path(sCwd_);
  }
  void TearDown() override {
    fs::current_path(cwd_);
    gfnMediaFileDialog = fnMedia_;
    EditorCollectFiles::TearDown();
  }
  void openOnNewProduction() {
    openEditorOnCue(q1_);
    chooseMenu(WET, WET_mnuNew);
    settleAfter(400);
    ASSERT_EQ(gnLastCue, 0) << takeBoxes();
    typeInto(gWEP.txtTitle, "Built");
    gfnMediaFileDialog = [this](const std::string&, const std::string&, const std::string&, bool) { return sA_; };
    constexpr int kAddAudioFileCue = 26;  // the category tool bar's "QF"
    pressEditorButton(kAddAudioFileCue);
    ASSERT_EQ(gnLastCue, 1) << takeBoxes();
    ASSERT_EQ(gsCueFile, "");
    takeBoxes();
    guiQueueRequesterAnswer(std::to_string(IDNO));  // not saved now
    ASSERT_NO_FATAL_FAILURE(openCollect());
    ASSERT_NE(takeBoxes().find("Do you want to save your changes?"), std::string::npos);
    ASSERT_EQ(gsCueFile, "") << "still without a file";
  }
  std::vector<std::string> cwdFiles() const {
    std::vector<std::string> a;
    for (const auto& e : fs::directory_iterator(sCwd_)) a.push_back(e.path().filename().string());
    return a;
  }
  decltype(gfnMediaFileDialog) fnMedia_;
  fs::path cwd_;
  std::string sCwd_;
};

// No folder is offered, so there is nowhere to collect into: Collect stays
// disabled, also with the device maps to be exported, and Return starts
// nothing. Before, it was enabled and copied the media, the colour file and
// the device maps into the program's working folder, pointing the items at
// bare names, and told of a completed collection.
TEST_F(EditorCollectUnsaved, WithoutAFolderNothingCanBeCollected) {
  ASSERT_NO_FATAL_FAILURE(openOnNewProduction());
  EXPECT_EQ(guiGetGadgetText(gWPF.txtProdFolder), "");
  setCheck(gWPF.chkCopyColorFile, true);
  setCheck(gWPF.chkInclDevMaps, true);
  EXPECT_GT(grWPF.nFilesToCopy, 0) << "the colour file and the device maps are counted";
  EXPECT_FALSE(getEnabled(gWPF.btnCollect));
  guiInjectKey(gWPF.txtDummy, 0x0D, true, 0);
  guiInjectKey(gWPF.txtDummy, 0x0D, false, 0);
  settleAfter(200);
  pumpUntil([] { return !grWPF.bCollecting.load(); });
  EXPECT_EQ(cwdFiles(), std::vector<std::string>{});
  EXPECT_EQ(itemFiles(), std::vector<std::string>{sA_});
  ASSERT_TRUE(guiIsWindow(WPF)) << takeBoxes();
  // A folder chosen, Collect is there to be pressed.
  chooseFolder(sCollect_);
  EXPECT_TRUE(getEnabled(gWPF.btnCollect));
}

// With a folder chosen, the production goes there under the name a save
// proposes for it, from its title, not as a file without a name; having no
// former file to be read again from, the program goes on with it whether or
// not it was to switch to the folder.
TEST_F(EditorCollectUnsaved, TheProductionIsCollectedUnderTheNameItsTitleGives) {
  for (const bool bSwitch : {true, false}) {
    SCOPED_TRACE(bSwitch ? "switching to the folder" : "not switching");
    ASSERT_NO_FATAL_FAILURE(openOnNewProduction());
    chooseFolder(sCollect_);
    setCheck(gWPF.chkCopyColorFile, false);
    setCheck(gWPF.chkInclDevMaps, false);
    guiInjectClick(gWPF.optSwitch[bSwitch ? 0 : 1], 4, 4);
    settle();
    ASSERT_TRUE(getEnabled(gWPF.btnCollect));
    takeBoxes();
    guiInjectClick(gWPF.btnCollect, 4, 4);
    ASSERT_TRUE(pumpUntil([] { return !guiIsWindow(WPF); })) << takeBoxes();
    settleAfter(400);
    const std::string sBoxes = takeBoxes();
    EXPECT_NE(sBoxes.find("1 cue file (Built.jix11) copied and updated."), std::string::npos) << sBoxes;
    EXPECT_EQ(sBoxes.find("Closing and re-opening"), std::string::npos) << sBoxes;
    EXPECT_EQ(gsCueFile, sCollect_ + "Built.jix11");
    EXPECT_EQ(gaRecentFiles[1], gsCueFile) << "the file named first among the recent files";
    EXPECT_FALSE(fs::exists(sCollect_ + ".jix11"));
    ASSERT_TRUE(fs::exists(sCollect_ + "Built.jix11"));
    EXPECT_EQ(savedFileNames(sCollect_ + "Built.jix11"), std::vector<std::string>{"$(Cue)\\a.wav"});
    EXPECT_EQ(gnLastCue, 1) << "the production the program goes on with";
    EXPECT_EQ(itemFiles(), std::vector<std::string>{sCollect_ + "a.wav"});
    EXPECT_EQ(cwdFiles(), std::vector<std::string>{});
    fs::remove_all(sCollect_);
    fs::create_directories(sCollect_);
  }
}

}  // namespace

// A production of the earlier format is collected into the folder as a
// production of this one: the recent files name the file written there
// only when the program goes on with it, and never a file of the former
// name in the folder, which is not written.
TEST_F(EditorCollectFiles, AnEarlierFormatsProductionCollectedLeavesTheRecentFilesTrue) {
  // As at start-up: reads and saves keep the recent files.
  keepRecentFiles();
  const struct {
    const char* sWhat;
    int nSwitch;
  } cases[] = {{"not switching", 1}, {"switching", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sWhat);
    // The production file the folder has from the case before goes too.
    fs::remove_all(sCollect_);
    fs::create_directories(sCollect_);
    if (!gbEditorOpen) openEditorOnCue(q1_);
    const std::string sFormer = folder_ + "Show.jixq";
    fs::copy_file(folder_ + "Show.jix11", sFormer, fs::copy_options::overwrite_existing);
    openInEditor(sFormer);
    takeBoxes();
    ASSERT_EQ(gsCueFile, sFormer);
    ASSERT_EQ(gaRecentFiles[1], sFormer);
    const std::vector<std::string> aBefore = recentFiles();
    ASSERT_NO_FATAL_FAILURE(collectMedia(c.nSwitch));
    guiInjectClick(gWPF.btnCollect, 4, 4);
    ASSERT_TRUE(pumpUntil([] { return !guiIsWindow(WPF); })) << takeBoxes();
    settleAfter(1000);
    takeBoxes();
    ASSERT_TRUE(fs::exists(sCollect_ + "Show.jix11"));
    const std::vector<std::string> aRecent = recentFiles();
    for (const std::string& s : aRecent) EXPECT_NE(s, sCollect_ + "Show.jixq") << "no such file is written";
    if (c.nSwitch == 0) {
      EXPECT_EQ(gsCueFile, sCollect_ + "Show.jix11");
      EXPECT_EQ(aRecent.front(), gsCueFile);
    } else {
      EXPECT_EQ(gsCueFile, sFormer);
      EXPECT_EQ(aRecent, aBefore) << "the copy the user chose not to work on is not listed";
    }
  }
  gfnUpdateRFL = nullptr;
}

// A production of the earlier format collected in its own folder, every
// media file there already: the production of this format is still to be
// written there, so Collect is offered and writes it.
TEST_F(EditorCollectFiles, AnEarlierFormatsProductionInItsOwnFolderIsStillToBeWrittenThere) {
  openEditorOnCue(q1_);
  const std::string sFormer = folder_ + "Show.jixq";
  fs::copy_file(folder_ + "Show.jix11", sFormer);
  fs::remove(folder_ + "Show.jix11");
  openInEditor(sFormer);
  takeBoxes();
  ASSERT_EQ(gsCueFile, sFormer);
  ASSERT_NO_FATAL_FAILURE(openCollect());
  chooseFolder(folder_);
  setCheck(gWPF.chkCopyColorFile, false);
  setCheck(gWPF.chkInclDevMaps, false);
  guiInjectClick(gWPF.optSwitch[0], 4, 4);
  settle();
  EXPECT_EQ(count(0, 1), 2) << "both sounds are there already";
  EXPECT_EQ(count(4, 2), 1) << "the production is to be written there";
  ASSERT_TRUE(getEnabled(gWPF.btnCollect));
  guiInjectClick(gWPF.btnCollect, 4, 4);
  ASSERT_TRUE(pumpUntil([] { return !guiIsWindow(WPF); })) << takeBoxes();
  takeBoxes();
  EXPECT_EQ(gsCueFile, folder_ + "Show.jix11");
  EXPECT_TRUE(fs::exists(gsCueFile));
}

// Besides the sounds, M1 sends the MIDI file Song.mid to the device "Synth"
// on a loopback port.
class EditorCollectMidi : public EditorCollectFiles {
 protected:
  void SetUp() override {
    EditorCollectFiles::SetUp();
    useSynthOnLoopback();
    sSong_ = midiNote("Song.mid", 1);
    addMidiFileMessage(addSub(addCue("M1"), "M"), sSong_, "Synth");
  }
  void TearDown() override {
    for (int k = 1; k <= gnLastAud; ++k) closeMidiFile(k);
    EditorCollectFiles::TearDown();
    forgetMidiPorts();
  }
  std::string sSong_;
};

// A folder collected to take the show elsewhere holds the MIDI files its
// control sends play, counted among the other files, and the production
// written there sends the copy.
TEST_F(EditorCollectMidi, TheMidiFilesTheControlSendsPlayAreCollected) {
  openEditorOnCue(q1_);
  ASSERT_NO_FATAL_FAILURE(collectMediaAndSwitch());
  EXPECT_EQ(count(4, 0), 2) << "the production file and the MIDI file";
  EXPECT_EQ(count(4, 2), 2);
  EXPECT_EQ(count(5, 2), 4) << "two sounds, the production and the MIDI file";
  const std::string sBytes = jixtest::readFile(sSong_);
  takeBoxes();
  guiInjectClick(gWPF.btnCollect, 4, 4);
  ASSERT_TRUE(pumpUntil([] { return !guiIsWindow(WPF); })) << takeBoxes();
  const std::string sBoxes = takeBoxes();
  EXPECT_NE(sBoxes.find("Collection of files completed.\n4 audio/video files copied."), std::string::npos) << sBoxes;
  EXPECT_EQ(sBoxes.find(kNotCollected), std::string::npos) << sBoxes;
  ASSERT_TRUE(fs::exists(sCollect_ + "Song.mid"));
  EXPECT_EQ(jixtest::readFile(sCollect_ + "Song.mid"), sBytes);
  EXPECT_EQ(itemFiles().back(), sCollect_ + "Song.mid");
  ASSERT_EQ(gsCueFile, sCollect_ + "Show.jix11");
  EXPECT_EQ(savedFileNames(gsCueFile),
            (std::vector<std::string>{"$(Cue)\\a.wav", "$(Cue)\\b.wav", "$(Cue)\\a.wav", "$(Cue)\\Song.mid"}));
}
