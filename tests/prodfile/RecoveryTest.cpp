#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "BoxLog.h"
#include "TempHome.h"
#include "model/CueCommon.h"
#include "editor/EditorShared.h"
#include "prodfile/ChangeState.h"
#include "platform/gui/Gui.h"
#include "platform/sys/Sys.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/CueFileLifecycle.h"
#include "model/UndoRedo.h"
#include "control/fmCtrlSetup.h"
#include "ui/SaveState.h"
#include "startup/Defaults.h"
#include "startup/Globals.h"

namespace fs = std::filesystem;

namespace {

class Recovery : public ::testing::Test {
protected:
  void SetUp() override {
    setIndependantDefaults();
    setDefaultsForFile();
    gsStateFolderPath = home.state() + "/Orvane/";
    setRecoveryFilePath();
    gsCueFile.clear();
    gbSavingCueFile = false;
    gnRecoveryFileTime = 0;
    gqLastChangeTime = 0;
    gnLastCue = gnLastSub = 0;
    grProd = grProdDef;
    grProd.sTitle = "Panto";
    aCue.ensureSize(3);
    aCue[1] = grCueDef;
    aCue[1].sCue = "Q1";
    gnLastCue = 1;
  }
  void TearDown() override {
    gnLastCue = 0;
    // An answer no box took is not left for a later test.
    while (guiHasQueuedAnswer()) guiTakeQueuedAnswer();
  }
  // Reads the recovery file's facts as start-up does, its offer answered
  // so: whether the file is to be recovered.
  bool offerAnswered(int nAnswer) {
    guiQueueRequesterAnswer(std::to_string(nAnswer));
    const bool bRecover = getRecoveryFileInfo();
    EXPECT_FALSE(guiHasQueuedAnswer()) << "the recovery was offered";
    return bRecover;
  }
  // A change that happened long enough ago to be written.
  void changedAgo(int64_t ms) { gqLastChangeTime = sysMilliseconds() - ms; }
  // Reads the recovery file as start-up restores it: as the production.
  void readRecoveryAsProduction() {
    gsCueFile = gsRecoveryFile;
    gbRecoveryInUse = true;
    openJIXCueFile();
    ASSERT_TRUE(gbCueFileOpen);
    ASSERT_TRUE(readXMLCueFile(ghCueFile, true, gnCueFileStringFormat, gsCueFile));
    closeJIXCueFile(ghCueFile);
    gbRecoveryInUse = false;
  }

  jixtest::TempHome home;
  jixtest::BoxLog boxLog;
  // The texts of the boxes shown since the test began or the log was taken.
  std::vector<std::string> messages() const { return boxLog.texts(); }
};

}  // namespace

TEST_F(Recovery, WrittenOnlyAfterAChangeHasRestedAndNotDuringASave) {
  EXPECT_EQ(gsRecoveryFile, home.state() + "/Orvane/jixrecovery.jixr");
  EXPECT_FALSE(writeXMLRecoveryFile());  // never changed
  EXPECT_FALSE(fs::exists(gsRecoveryFile));
  changedAgo(100);
  EXPECT_FALSE(writeXMLRecoveryFile());  // edits not paused for 1.5 s yet
  changedAgo(2000);
  gbSavingCueFile = true;
  EXPECT_FALSE(writeXMLRecoveryFile());
  gbSavingCueFile = false;
  ASSERT_TRUE(writeXMLRecoveryFile());
  EXPECT_FALSE(fs::exists(cueFileTempName(gsRecoveryFile)));
  EXPECT_FALSE(writeXMLRecoveryFile());  // nothing newer than the last write
  const std::string text = jixtest::readFile(gsRecoveryFile);
  EXPECT_EQ(text.rfind("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<RecoveryInfo>\r\n"
                       "   <_CueFile_></_CueFile_>\r\n   <_Saved_>", 0),
            0u);
  EXPECT_NE(text.find("<_JIX_Version_>11.5.3</_JIX_Version_>"), std::string::npos);
  EXPECT_NE(text.find("</RecoveryInfo>\r\n<Production>\r\n   <Head>\r\n"), std::string::npos);
  EXPECT_NE(text.find("   </Head>\r\n   <Cue>\r\n      <CueId>Q1</CueId>"), std::string::npos);
  EXPECT_EQ(text.find("<Files>"), std::string::npos);
  killRecoveryFile();
  EXPECT_FALSE(fs::exists(gsRecoveryFile));
  EXPECT_FALSE(writeXMLRecoveryFile());  // the reset counts as a write
}

TEST_F(Recovery, OfferedOnlyWhenWholeAndItsProductionStillExists) {
  const std::string prod = home.path() + "/Panto.jix11";
  jixtest::writeFile(prod, "x");
  gsCueFile = prod;
  nEditCuePtr = 1;  // the editor's cue, as the editor and undo set it
  changedAgo(2000);
  ASSERT_TRUE(writeXMLRecoveryFile());
  EXPECT_TRUE(offerAnswered(JIX_ANS_YES));
  EXPECT_TRUE(grRecoveryInfo.bOffer);
  EXPECT_EQ(grRecoveryInfo.sCueFile, prod);
  EXPECT_EQ(grRecoveryInfo.nEditCuePtr, 1);
  EXPECT_FLOAT_EQ(grRecoveryInfo.fMasterLevel, -1.0f);
  EXPECT_EQ(grRecoveryInfo.sTitle, "Panto");
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0].rfind("Do you want to recover your last JIX edit? The recovery details are "
                              "as follows:\r\n\r\nCue File: Panto.jix11\r\nLast Save: ",
                              0),
            0u)
      << messages()[0];
  EXPECT_FALSE(offerAnswered(JIX_ANS_NO));

  // Cut short inside the cues: not offered, no message.
  boxLog.take();
  const std::string whole = jixtest::readFile(gsRecoveryFile);
  jixtest::writeFile(gsRecoveryFile, whole.substr(0, whole.find("</Production>")));
  EXPECT_FALSE(getRecoveryFileInfo());
  EXPECT_EQ(boxLog.text(), "");
  // Its production file is gone: not offered.
  jixtest::writeFile(gsRecoveryFile, whole);
  fs::remove(prod);
  EXPECT_FALSE(getRecoveryFileInfo());
  // A nesting error is shown and makes the file unusable.
  jixtest::writeFile(gsRecoveryFile, "<?xml?>\r\n<Production>\r\n<Head>\r\n</Cue>\r\n</Production>\r\n");
  EXPECT_FALSE(getRecoveryFileInfo());
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0], "Encountered </Cue> but expecting </Head>");
  // Names match without regard to case; _MVOL_ is read.
  boxLog.take();
  jixtest::writeFile(gsRecoveryFile,
                     "<?xml?>\r\n<RecoveryInfo><_MVOL_>0,5</_MVOL_></recoveryinfo>\r\n<Production>\r\n"
                     "<Head><Title>Panto</Title></Head></production>\r\n");
  EXPECT_TRUE(offerAnswered(JIX_ANS_YES));
  EXPECT_FLOAT_EQ(grRecoveryInfo.fMasterLevel, 0.5f);
  EXPECT_EQ(grRecoveryInfo.sTitle, "Panto");
}

// A master level the recovery file holds is taken up only when it is a
// number as a whole: a damaged or foreign value reads as none, so that the
// recovered production keeps its own level instead of a silenced fader.
TEST_F(Recovery, AMasterLevelThatIsNoLevelReadsAsNone) {
  const struct {
    const char* sStored;
    float fRead;
  } cases[] = {
      {"0,25", 0.25f}, {" 0.75 ", 0.75f}, {"0", 0.0f}, {"loud", -1.0f}, {"", -1.0f},
      {"0.5dB", -1.0f}, {"nan", -1.0f}, {"inf", -1.0f}, {"1e999", -1.0f},
      {"1", 1.0f},      {"5", -1.0f},   {"1.01", -1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("stored \"") + c.sStored + "\"");
    jixtest::writeFile(gsRecoveryFile, std::string("<?xml?>\r\n<RecoveryInfo><_MVOL_>") + c.sStored +
                                           "</_MVOL_></RecoveryInfo>\r\n<Production>\r\n"
                                           "<Head><Title>Panto</Title></Head></Production>\r\n");
    EXPECT_TRUE(offerAnswered(JIX_ANS_YES));
    EXPECT_FLOAT_EQ(grRecoveryInfo.fMasterLevel, c.fRead);
  }
}

TEST_F(Recovery, RecoveredProductionKeepsItsOwnFileName) {
  const std::string prod = home.path() + "/Show/Panto.jix11";
  fs::create_directories(home.path() + "/Show");
  jixtest::writeFile(prod, "x");
  gsCueFile = prod;
  changedAgo(2000);
  ASSERT_TRUE(writeXMLRecoveryFile());
  ASSERT_NO_FATAL_FAILURE(readRecoveryAsProduction());
  EXPECT_EQ(gsCueFile, prod);
  EXPECT_EQ(gsCueFolder, home.path() + "/Show/");
  ASSERT_EQ(gnLastCue, 1);
  EXPECT_EQ(aCue[1].sCue, "Q1");
}

// An edit that records no undo item (the preview level moved in the file
// requester, a memo's colours, a lighting reset) is a change the recovery
// file takes up as it takes up any other.
TEST_F(Recovery, AChangeWithoutAnUndoItemIsWrittenToo) {
  changedAgo(20000);
  ASSERT_TRUE(writeXMLRecoveryFile());
  gnRecoveryFileTime = sysMilliseconds() - 10000;  // as though written 10 s ago
  EXPECT_FALSE(writeXMLRecoveryFile());            // nothing newer than that write
  grProd.fPreviewLevel = 0.25f;
  noteChangeWithoutUndo();
  gqLastChangeTime = gqLastChangeTime.load() - 2000;  // the edits have rested since
  ASSERT_TRUE(writeXMLRecoveryFile());
  grProd.fPreviewLevel = grProdDef.fPreviewLevel;
  ASSERT_NO_FATAL_FAILURE(readRecoveryAsProduction());
  EXPECT_FLOAT_EQ(grProd.fPreviewLevel, 0.25f);
}

namespace {
int64_t gnFrozenMs = 0;
int64_t frozenClock() { return gnFrozenMs; }
}  // namespace

// An edit that lands in the very millisecond the recovery file was written
// (the writer's text may already be made) is not taken as written: the next
// write takes it up.
TEST_F(Recovery, AChangeInTheMillisecondOfAWriteReachesTheNextFile) {
  gnFrozenMs = sysMilliseconds() + 100000;
  sysSetMillisecondClock(frozenClock);
  changedAgo(20000);
  const bool bFirst = writeXMLRecoveryFile();
  grProd.fPreviewLevel = 0.25f;
  noteChangeWithoutUndo();  // stamped with the write's own millisecond
  EXPECT_EQ(gqLastChangeTime.load(), gnFrozenMs);
  gnFrozenMs += kRecoveryIntervalMs + kRecoveryRestMs + 1;
  const bool bSecond = writeXMLRecoveryFile();
  sysSetMillisecondClock(nullptr);
  ASSERT_TRUE(bFirst);
  ASSERT_TRUE(bSecond) << "the change was taken as written";
  grProd.fPreviewLevel = grProdDef.fPreviewLevel;
  ASSERT_NO_FATAL_FAILURE(readRecoveryAsProduction());
  EXPECT_FLOAT_EQ(grProd.fPreviewLevel, 0.25f);
}

// An Undo or Redo after the recovery file was written changes the records
// as an edit does: the next recovery file holds them as they are now.
TEST_F(Recovery, AnUndoOrRedoReachesTheNextRecoveryFile) {
  initUndoItems();
  aCue[1].nCueId = 1;
  aCue[1].sDescr = "Opening";
  const int32_t h = preChangeCueS(aCue[1].sDescr, "Description", 1);
  aCue[1].sDescr = "Storm";
  postChangeCueS(h, aCue[1].sDescr, 1);
  changedAgo(20000);
  ASSERT_TRUE(writeXMLRecoveryFile());
  for (const bool bUndo : {true, false}) {
    SCOPED_TRACE(bUndo ? "undo" : "redo");
    gnRecoveryFileTime = sysMilliseconds() - 10000;  // as though written 10 s ago
    tyUndoRedoResult r;
    ASSERT_GE(bUndo ? undoLastGroup(r) : redoLastGroup(r), 0);
    const std::string sNow = bUndo ? "Opening" : "Storm";
    const std::string sThen = bUndo ? "Storm" : "Opening";
    ASSERT_EQ(aCue[1].sDescr, sNow);
    gqLastChangeTime = gqLastChangeTime.load() - 2000;  // rested since
    ASSERT_TRUE(writeXMLRecoveryFile());
    const std::string text = jixtest::readFile(gsRecoveryFile);
    EXPECT_NE(text.find(">" + sNow + "<"), std::string::npos);
    EXPECT_EQ(text.find(">" + sThen + "<"), std::string::npos);
  }
  initUndoItems();
}

// The production's control surface is part of what a recovery restores: a
// save after the recovery keeps it in the production file.
TEST_F(Recovery, RecoveredProductionKeepsItsControlSurface) {
  grCtrlSetup = grCtrlSetupDef;
  grCtrlSetup.nController = 2;
  grCtrlSetup.nCtrlConfig = 3;
  grCtrlSetup.bCtrlIncludeGoEtc = true;
  grCtrlSetup.sCtrlMidiIn = "BCR In";
  grCtrlSetup.sCtrlMidiOut = "BCR Out";
  changedAgo(2000);
  ASSERT_TRUE(writeXMLRecoveryFile());
  grCtrlSetup = grCtrlSetupDef;  // the next start begins without one
  ASSERT_NO_FATAL_FAILURE(readRecoveryAsProduction());
  EXPECT_EQ(grCtrlSetup.nController, 2);
  EXPECT_EQ(grCtrlSetup.nCtrlConfig, 3);
  EXPECT_TRUE(grCtrlSetup.bCtrlIncludeGoEtc);
  EXPECT_EQ(grCtrlSetup.sCtrlMidiIn, "BCR In");
  EXPECT_EQ(grCtrlSetup.sCtrlMidiOut, "BCR Out");
  EXPECT_TRUE(grCtrlSetup.bCtrlActive);
  grCtrlSetup = grCtrlSetupDef;
}

// A control surface applied in its set-up window after the recovery file was
// written is in the next one.
TEST_F(Recovery, AnAppliedControlSurfaceReachesTheNextRecoveryFile) {
  grCtrlSetup = grCtrlSetupDef;
  changedAgo(20000);
  ASSERT_TRUE(writeXMLRecoveryFile());
  gnRecoveryFileTime = sysMilliseconds() - 10000;  // as though written 10 s ago
  grWCMCtrlSetup = grCtrlSetupDef;
  grWCMCtrlSetup.nController = 2;
  grWCMCtrlSetup.nCtrlConfig = 3;
  grWCMCtrlSetup.sCtrlMidiIn = "BCR In";
  grWCMCtrlSetup.sCtrlMidiOut = "BCR Out";
  WCM_applyChanges();
  gqLastChangeTime = gqLastChangeTime.load() - 2000;  // rested since
  ASSERT_TRUE(writeXMLRecoveryFile());
  grCtrlSetup = grCtrlSetupDef;
  ASSERT_NO_FATAL_FAILURE(readRecoveryAsProduction());
  EXPECT_EQ(grCtrlSetup.nController, 2);
  EXPECT_EQ(grCtrlSetup.sCtrlMidiIn, "BCR In");
  grCtrlSetup = grCtrlSetupDef;
  clearCtrlSurfaceSaveMarks();
}

// The recovery file is the user's own: in the state folder, made for the user
// alone, written fresh through its temporary file (never through a link
// under its name) and readable by nobody else.
TEST_F(Recovery, WrittenInTheUsersOwnFolderNeverThroughALink) {
  const std::string folder = home.state() + "/Orvane";
  EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
  const std::string victim = home.path() + "/victim";
  jixtest::writeFile(victim, "untouched");
  for (const bool bDangling : {false, true}) {
    SCOPED_TRACE(bDangling ? "a link to a missing file" : "a link to a file");
    fs::remove(cueFileTempName(gsRecoveryFile));
    fs::create_symlink(bDangling ? home.path() + "/missing" : victim, cueFileTempName(gsRecoveryFile));
    gnRecoveryFileTime = 0;  // the last write long before the change
  changedAgo(2000);
    ASSERT_TRUE(writeXMLRecoveryFile());
    EXPECT_EQ(jixtest::readFile(victim), "untouched");
    EXPECT_FALSE(fs::exists(home.path() + "/missing"));
    EXPECT_FALSE(fs::is_symlink(gsRecoveryFile));
    EXPECT_NE(jixtest::readFile(gsRecoveryFile).find("<Title>Panto</Title>"), std::string::npos);
    EXPECT_EQ(fs::status(gsRecoveryFile).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
  }
  // A state folder others may write in keeps no recovery file at all.
  fs::permissions(folder, fs::perms(0777), fs::perm_options::replace);
  setRecoveryFilePath();
  EXPECT_EQ(gsRecoveryFile, "");
  gnRecoveryFileTime = 0;  // the last write long before the change
  changedAgo(2000);
  EXPECT_FALSE(writeXMLRecoveryFile());
}

// A run removes only the recovery file (and temporary file) that it wrote or
// took up at start: one it did not write, another run's, stays.
TEST_F(Recovery, ARunRemovesOnlyWhatItWroteOrTookUp) {
  const std::string temp = cueFileTempName(gsRecoveryFile);
  jixtest::writeFile(gsRecoveryFile, "an earlier run's recovery");
  jixtest::writeFile(temp, "an earlier run's unfinished write");
  killRecoveryFile();
  EXPECT_EQ(jixtest::readFile(gsRecoveryFile), "an earlier run's recovery");
  EXPECT_TRUE(fs::exists(temp));

  // Taken up at start (offered and answered): this run's to remove.
  takeUpRecoveryFile();
  killRecoveryFile();
  EXPECT_FALSE(fs::exists(gsRecoveryFile));
  EXPECT_TRUE(fs::exists(temp)) << "its write was not this run's";

  // Written by this run: removed, and the earlier run's temporary file was
  // replaced by this run's on the way.
  gnRecoveryFileTime = 0;  // the last write long before the change
  changedAgo(2000);
  ASSERT_TRUE(writeXMLRecoveryFile());
  EXPECT_FALSE(fs::exists(temp));
  killRecoveryFile();
  EXPECT_FALSE(fs::exists(gsRecoveryFile));

  // A save that starts while the writer writes leaves the writer's temporary
  // file, which the save's removal takes.
  gnRecoveryFileTime = 0;  // the last write long before the change
  changedAgo(2000);
  const auto lockBefore = gfnLockCueList;
  gfnLockCueList = [] {
    gbSavingCueFile = true;
    return std::unique_lock<std::recursive_mutex>();
  };
  EXPECT_FALSE(writeXMLRecoveryFile());
  gfnLockCueList = lockBefore;
  gbSavingCueFile = false;
  EXPECT_FALSE(fs::exists(gsRecoveryFile));
  EXPECT_TRUE(fs::exists(temp));
  killRecoveryFile();
  EXPECT_FALSE(fs::exists(temp));
}

// A production opened from an older format is to be saved in the current
// one: the recovery file written meanwhile (by the control thread) is no
// such save, and leaves the reason to save in place.
TEST_F(Recovery, WritingItKeepsTheReasonToSaveInTheCurrentFormat) {
  for (const bool bNeeds : {true, false}) {
    SCOPED_TRACE(bNeeds ? "opened from an older format" : "current format");
    gbNeedsCurrFormatSave = bNeeds;
    gnRecoveryFileTime = 0;
    changedAgo(2000);
    ASSERT_TRUE(writeXMLRecoveryFile());
    EXPECT_EQ(gbNeedsCurrFormatSave, bNeeds);
    killRecoveryFile();
  }
  gbNeedsCurrFormatSave = false;
}

// A recovery file whose production is gone (its drive not mounted, say) is
// not offered at start and stays; when the run then writes a recovery file
// of its own, the earlier edits are kept beside it under a name of their
// own, one that no later such file takes either.
TEST_F(Recovery, OneNotOfferedIsKeptWhenTheRunWritesItsOwn) {
  const std::string folder = home.state() + "/Orvane";
  std::vector<std::string> earlier;
  for (const char* title : {"Storm", "Gale"}) {
    SCOPED_TRACE(title);
    // The earlier run's edits, of a production not found at this start.
    grProd.sTitle = title;
    gsCueFile = home.path() + "/Away/" + title + ".jix11";
    gnRecoveryFileTime = 0;
    changedAgo(2000);
    ASSERT_TRUE(writeXMLRecoveryFile());
    earlier.push_back(jixtest::readFile(gsRecoveryFile));

    // This start, as start-up does: not offered, so not taken up.
    setRecoveryFilePath();
    EXPECT_FALSE(getRecoveryFileInfo());
    ASSERT_FALSE(grRecoveryInfo.bOffer);
    killRecoveryFile();  // a save menu built without Save offered
    EXPECT_EQ(jixtest::readFile(gsRecoveryFile), earlier.back());

    // This run's own edits: two writes, then a save.
    grProd.sTitle = "Matinee";
    gsCueFile.clear();
    for (int n = 0; n < 2; ++n) {
      gnRecoveryFileTime = 0;
      changedAgo(2000);
      ASSERT_TRUE(writeXMLRecoveryFile());
      EXPECT_NE(jixtest::readFile(gsRecoveryFile).find("<Title>Matinee</Title>"), std::string::npos);
    }
    killRecoveryFile();
    EXPECT_FALSE(fs::exists(gsRecoveryFile));

    std::vector<std::string> kept;
    for (const auto& f : fs::directory_iterator(folder)) kept.push_back(jixtest::readFile(f.path().string()));
    std::sort(kept.begin(), kept.end());
    std::vector<std::string> want = earlier;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(kept, want) << "the earlier edits, each once, and nothing else";
  }
}
