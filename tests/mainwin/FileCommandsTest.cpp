// The file commands and the reasons for saving: the reasons' text in its
// order, the open command's dialog and what it queues, the new command, the
// information boxes, and the save refresh asked for from another thread.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "BoxLog.h"
#include "TempHome.h"
#include "audio/VUDisplay.h"
#include "mainwin/CueGrid.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"
#include "playback/SamQueue.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/SideDatabase.h"
#include "startup/Defaults.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "ui/PreWindows.h"
#include "ui/SaveState.h"

namespace {

// The order here is the order in which the reasons are told: entry i must match entry i of kTexts
// in EachReasonIsToldInItsOrder, so a new flag needs its text at the same index there, and the
// total of 10 checked there (these nine plus the undo change) moves with it.
bool* const kReasonFlags[] = {&gbRecoveredUnsaved, &gbFilesRelocated, &gbNeedsCurrFormatSave,
                              &gbGraphDataChanged, &gbImageDataChanged, &gbCuesImported,
                              &gbCtrlSurfaceSettingsChanged, &gbCtrlSurfaceEQChanged, &gbNewDevMapFile};

// Puts both sources of reasons back to nothing to save. The undo history is emptied and its
// pointer set to -1 before the save mark is taken, so a group that changeSinceSave adds later
// counts as a change after the save.
void clearReasons() {
  for (bool* p : kReasonFlags) *p = false;
  gaUndoGroup.clear();
  grUndo.nUndoGroupPtr = -1;
  setLatestUndoGroupIdAtSave();
}

// An undo group after the last save, with its description.
void changeSinceSave(const std::string& sDescr) {
  tyUndoGroup g;
  g.nUndoGroupId = 1234;
  g.sDescr = sDescr;
  // Replaces whatever the history held, so repeated calls leave one group, and pointer 0 makes
  // that group the current one.
  gaUndoGroup.assign(1, g);
  grUndo.nUndoGroupPtr = 0;
}

// Returns copies of the requests of one kind that are not yet done. It marks nothing as done, so a
// request stays in later counts until the queue is reset.
std::vector<tySamRequest> queued(int nRequest) {
  // Requests can still be lying in the inbox, so they are moved over first; otherwise the pending
  // list could lack the one just made.
  samMoveInboxRequests();
  std::vector<tySamRequest> a;
  for (const tySamRequest& r : samPendingRequests())
    if (r.nRequest == nRequest && !r.bDone) a.push_back(r);
  return a;
}

class FileCommands : public ::testing::Test {
protected:
  // Holds the boxes as title, tab, text and newline. Taking the log also empties it, which is why
  // tests call take() once before the action they check.
  jixtest::BoxLog boxes;
  std::vector<std::string> aDialog;  // title, start folder, filter of the last dialog
  std::string sAnswer;               // what the dialog answers ("" cancel)
  // The dialog handler found at set-up, kept both for TearDown and for the test that needs the
  // real one.
  std::function<std::string(const std::string&, const std::string&, const std::string&)> fnDefaultDialog;

  void SetUp() override {
    loadENUS();
    clearReasons();
    samInit();
    gsCueFile.clear();
    gsCueFolder.clear();
    grGeneralOptions.sInitDir.clear();
    fnDefaultDialog = gfnOpenFileDialog;
    // The lambda holds this fixture's address, so TearDown must put the old handler back before
    // the fixture is destroyed.
    gfnOpenFileDialog = [this](const std::string& t, const std::string& f, const std::string& p) {
      aDialog = {t, f, p};
      return sAnswer;
    };
  }
  void TearDown() override {
    clearReasons();
    samInit();
    gfnOpenFileDialog = fnDefaultDialog;
    gsCueFile.clear();
    gsCueFolder.clear();
    grGeneralOptions.sInitDir.clear();
  }
};

TEST_F(FileCommands, EachReasonIsToldInItsOrder) {
  const char* const kTexts[] = {
      "You recovered from an earlier edit, and there are changes from that edit that have not yet been saved.",
      "One or more audio or video files had to be re-found, and the new location(s) have not yet been saved to the cue file.",
      "The cue file needs to be saved in the format required by the current version of JIX.",
      "Some audio graph information has not yet been saved.",
      "Some video/image data has not yet been saved.",
      "Cues have been imported from another cue file.",
      "You have set or changed your Control Surface device settings.",
      "EQ settings changed.",
      "A new device map file has been created.",
  };
  EXPECT_EQ(countReasonsForSave(), 0);
  EXPECT_EQ(listReasonsForSave(true), "");
  EXPECT_EQ(listReasonsForSave(false), "Reason 'Save' is enabled:");
  std::string sAll = "Reason 'Save' is enabled:";
  for (size_t i = 0; i < std::size(kReasonFlags); ++i) {
    SCOPED_TRACE(kTexts[i]);
    // Lowers the flag of the previous pass, so that exactly one reason stands and the count is 1.
    clearReasons();
    *kReasonFlags[i] = true;
    EXPECT_EQ(countReasonsForSave(), 1);
    EXPECT_EQ(listReasonsForSave(true), kTexts[i]);
    // Builds the expected full list as the loop goes: the heading, then each reason after a blank
    // line. With true the list has neither heading nor separator for a single reason.
    sAll += std::string("\n\n") + kTexts[i];
  }
  for (bool* p : kReasonFlags) *p = true;
  changeSinceSave("Change Level");
  EXPECT_EQ(countReasonsForSave(), 10);
  EXPECT_EQ(listReasonsForSave(false),
            sAll + "\n\nChanges have been made since your last save.\n\nLast change: Change Level");
}

TEST_F(FileCommands, ReasonsTwoAndTenWithTheLastChange) {
  gbFilesRelocated = true;
  changeSinceSave("Add Cue Q5");
  EXPECT_EQ(countReasonsForSave(), 2);
  EXPECT_EQ(listReasonsForSave(false),
            "Reason 'Save' is enabled:\n\n"
            "One or more audio or video files had to be re-found, and the new location(s) have not yet been saved "
            "to the cue file.\n\n"
            "Changes have been made since your last save.\n\nLast change: Add Cue Q5");
  boxes.take();
  displayReasonsForSave();
  const std::string sBox = boxes.take();
  // A match at position 0 makes this a prefix test: the box must begin with this title.
  EXPECT_EQ(sBox.rfind("Save JIX Cue File\t", 0), 0u) << sBox;
  EXPECT_NE(sBox.find("Last change: Add Cue Q5"), std::string::npos) << sBox;
}

TEST_F(FileCommands, OpenStartsWhereTheProductionIsAndQueuesTheLoad) {
  struct tyCase {
    const char* sWhat;
    std::string sCueFile, sInitDir, sStart;
  };
  const tyCase kCases[] = {
      {"nothing known: the system chooses", "", "", ""},
      {"the initial folder of the preferences", "", "/shows/", "/shows/"},
      {"the current production's folder", "/prods/a/Show.jix11", "/shows/", "/prods/a/"},
  };
  for (const tyCase& c : kCases) {
    SCOPED_TRACE(c.sWhat);
    gsCueFile = c.sCueFile;
    // The folder is set by hand beside the file, since assigning gsCueFile alone does not derive
    // it. In the last case both folders are known, and the production's wins over the
    // preferences'.
    gsCueFolder = c.sCueFile.empty() ? "" : "/prods/a/";
    grGeneralOptions.sInitDir = c.sInitDir;
    sAnswer.clear();
    WMN_FileOpen_Click();
    ASSERT_EQ(aDialog.size(), 3u);
    EXPECT_EQ(aDialog[0], "Open JIX Cue File");
    EXPECT_EQ(aDialog[1], c.sStart);
    EXPECT_EQ(aDialog[2], "JIX Cue Files (*.jix11,*.jixq,*.jix)|*.jix11;*.jixq;*.jix");
    EXPECT_EQ(gsCueFile, c.sCueFile);  // cancelled: the production stays
    EXPECT_TRUE(queued(JIX_SAM_LOAD_JIX_CUE_FILE).empty());
  }
  // The production of the last case is still current here, so the new name and folder must replace
  // it at once, while the load itself is only queued.
  sAnswer = "/other/place/Next.jix11";
  WMN_FileOpen_Click();
  EXPECT_EQ(gsCueFile, "/other/place/Next.jix11");
  EXPECT_EQ(gsCueFolder, "/other/place/");
  const auto aLoads = queued(JIX_SAM_LOAD_JIX_CUE_FILE);
  ASSERT_EQ(aLoads.size(), 1u);
  EXPECT_EQ(aLoads[0].nParam1, 1);
}

TEST_F(FileCommands, WithBoxesLoggedTheOpenDialogIsLoggedAndCancelled) {
  gfnOpenFileDialog = fnDefaultDialog;
  grGeneralOptions.sInitDir = "/shows/";
  boxes.take();
  WMN_FileOpen_Click();
  EXPECT_EQ(boxes.take(), "Open JIX Cue File\t/shows/\n");
  EXPECT_EQ(gsCueFile, "");
  EXPECT_TRUE(queued(JIX_SAM_LOAD_JIX_CUE_FILE).empty());
}

TEST_F(FileCommands, SaveAsAsksForTheNameThroughTheSystemsDialog) {
  // With no handler set, the click has to install one itself, which the assertion below confirms
  // before it is called directly.
  gfnSaveFileDialog = nullptr;
  WMN_mnuSaveAs_Click();
  EXPECT_FALSE(gbSaveAsReqd);
  ASSERT_TRUE(static_cast<bool>(gfnSaveFileDialog));
  tySaveDialog d;
  d.sTitle = "Save JIX Cue File";
  d.sFileName = "/shows/Gala.jix11";
  boxes.take();
  EXPECT_FALSE(gfnSaveFileDialog(d));  // unattended: logged and cancelled
  EXPECT_EQ(boxes.take(), "Save JIX Cue File\t/shows/Gala.jix11\n");
  gfnSaveFileDialog = nullptr;
}

// Save keeps the production's id; Save As gives the copy an id of its own,
// so the copy's device maps do not land in the original's device-map file.
TEST_F(FileCommands, SaveAsGivesTheCopyAnIdOfItsOwnAndSaveKeepsIt) {
  jixtest::TempHome home;
  setIndependantDefaults();
  setDefaultsForFile();
  grProd = grProdDef;
  grProd.sProdId = "1A2B";
  gnLastCue = gnLastSub = gnLastAud = 0;
  // With no cues the end-of-list entry sits at index 1, so the array needs room for two elements.
  aCue.ensureSize(2);
  aCue[1] = grCueDef;  // the end-of-list entry
  // TearDown does not restore these two globals, so the test keeps their values and puts them back
  // at its end. The checks are all EXPECT, so a failed one does not skip that.
  const std::string sDevMapsPath = gsDevMapsPath;
  const bool bWasXML = gbCueFileIsXML;
  gsDevMapsPath = home.path() + "/";
  gsCueFile = home.path() + "/Show.jix11";
  gsCueFolder = home.path() + "/";
  gbCueFileIsXML = true;
  gfnSaveFileDialog = [&](tySaveDialog& d) {
    d.sFileName = home.path() + "/Copy.jix11";
    return true;
  };
  WMN_mnuSave_Click();
  EXPECT_EQ(grProd.sProdId, "1A2B");
  EXPECT_NE(jixtest::readFile(home.path() + "/Show.jix11").find("<ProdId>1A2B</ProdId>"), std::string::npos);
  WMN_mnuSaveAs_Click();
  gfnSaveFileDialog = nullptr;
  EXPECT_EQ(gsCueFile, home.path() + "/Copy.jix11");
  EXPECT_NE(grProd.sProdId, "1A2B");
  // The new id must be in the written file as well as in memory, so it has to be given before the
  // copy is written.
  EXPECT_NE(jixtest::readFile(gsCueFile).find("<ProdId>" + grProd.sProdId + "</ProdId>"), std::string::npos);
  gnLastCue = 0;
  gsDevMapsPath = sDevMapsPath;
  gbCueFileIsXML = bWasXML;
}

// Over unsaved changes the program's own question comes up, with the reasons
// it has for saving: its Cancel stops New and Open, its No lets New go on.
TEST_F(FileCommands, ACancelledSavePromptStopsNewAndOpen) {
  changeSinceSave("Change Level");
  const std::string sQuestion =
      "JIX 11\tChanges have been made since your last save.\n\nLast change: Change Level\n\n"
      "Do you want to save your changes?\n";
  // A usable answer is ready, so if Open got past the question it would show in the dialog record
  // and in the queue.
  sAnswer = "/p/x.jix11";
  boxes.take();
  // The answer is queued before the call because the question is asked and answered within it.
  guiQueueRequesterAnswer(std::to_string(IDCANCEL));
  WMN_processFileNew();
  guiQueueRequesterAnswer(std::to_string(IDCANCEL));
  WMN_FileOpen_Click();
  EXPECT_FALSE(guiHasQueuedAnswer()) << "each was asked";
  EXPECT_EQ(boxes.take(), sQuestion + sQuestion);
  EXPECT_TRUE(aDialog.empty());
  EXPECT_TRUE(queued(JIX_SAM_NEW_CUE_FILE).empty());
  EXPECT_TRUE(queued(JIX_SAM_LOAD_JIX_CUE_FILE).empty());
  guiQueueRequesterAnswer(std::to_string(IDNO));
  WMN_processFileNew();
  EXPECT_FALSE(guiHasQueuedAnswer());
  EXPECT_EQ(boxes.take(), sQuestion);
  // Exactly one: the cancelled New above queued nothing.
  EXPECT_EQ(queued(JIX_SAM_NEW_CUE_FILE).size(), 1u);
}

TEST_F(FileCommands, CurrentInformationAndClearedIndicatorsAreShown) {
  gsCueFile = "/prods/Show.jix11";
  grProd.sTitle = "Spring Gala";
  grProd.sDevMapName = "Stage Left";
  gnOperMode = 1;
  boxes.take();
  WMN_mnuCurrInfo_Click();
  const std::string sInfo = boxes.take();
  EXPECT_EQ(sInfo.rfind("Current Information\t", 0), 0u) << sInfo;
  // The audio driver and video library are checked by label only; the other lines include the
  // values set above.
  for (const char* s : {"Cue File: \t/prods/Show.jix11", "Production Title: \tSpring Gala",
                        "Device Map: \tStage Left", "Audio Driver: \t", "Video Library: \t",
                        "Operational Mode: \tPerformance Mode"})
    EXPECT_NE(sInfo.find(s), std::string::npos) << s << " in " << sInfo;
  gnOperMode = 0;

  gnDTMAVideoCodecs = 1;
  WMN_mnuHelpClearDTMAInds_Click();  // with no production loaded as well
  EXPECT_EQ(gnDTMAVideoCodecs, 0);
  EXPECT_EQ(boxes.take(), "Clear 'Don't tell me this again' indicators\tIndicators cleared\n");
}

TEST_F(FileCommands, AnotherThreadOnlyAsksTheMainThreadToRefreshTheSaveCommands) {
  // Clears just this bit, so that finding it set afterwards can only be the work of the other
  // thread.
  gnMainThreadRequest.fetch_and(~JIX_MTR_SET_FILE_SAVE);
  std::thread([] {
    // The thread number is set inside the new thread, before the call, and does not carry over:
    // the later call from the main thread leaves the bit clear.
    gnThreadNo = JIX_THREAD_CONTROL;
    setFileSave(false);
  }).join();
  EXPECT_NE(gnMainThreadRequest.load() & JIX_MTR_SET_FILE_SAVE, 0u);
  gnMainThreadRequest.fetch_and(~JIX_MTR_SET_FILE_SAVE);
  setFileSave(false);  // on the main thread the work is done here
  EXPECT_EQ(gnMainThreadRequest.load() & JIX_MTR_SET_FILE_SAVE, 0u);
}

}  // namespace
