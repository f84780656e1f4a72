#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>

#include "ProdFileTest.h"
#include "ChildTest.h"
#include "ChildWait.h"
#include "EndWithParent.h"
#include "BoxLog.h"
#include "MidiCueControl.h"
#include "TempHome.h"
#include "common/Codecs.h"
#include "common/Levels.h"
#include "common/DisplayTexts.h"
#include "common/StringUtils.h"
#include "control/RemoteApp.h"
#include "mainwin/fmMain.h"
#include "editor/CueEditor.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/CueFileLifecycle.h"
#include "prodfile/ChangeState.h"
#include "devmap/DevMapHandler.h"
#include "prodeditor/fmEditProd.h"
#include "playback/CueLoad.h"
#include "playback/GoControl.h"
#include "playback/RunEnables.h"
#include "playback/StatusCheck.h"
#include "platform/gui/Gui.h"
#include "platform/sys/Sys.h"
#include "playback/sam.h"
#include "mainwin/CueGrid.h"
#include "mainwin/FileCommands.h"
#include "mainwin/MainWindowLayout.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "startup/Defaults.h"
#include "startup/Globals.h"
#include "startup/Prefs.h"
#include "startup/StartUpPhases.h"
#include "model/UndoRedo.h"
#include "prodfile/SideDatabase.h"
#include "ui/PreWindows.h"
#include "ui/SaveState.h"

namespace fs = std::filesystem;

namespace {

struct Request {
  int nRequest, nParam1, nParam3;
  bool operator==(const Request&) const = default;
};

class Lifecycle : public ::testing::Test {
protected:
  void SetUp() override {
    setIndependantDefaults();
    setDefaultsForFile();
    grProd = grProdDef;
    gbSaveInOldFormat = false;
    gbRecoveryInUse = false;
    samInit();
    gfnUpdateRFL = [this](const std::string& f) { rflTop = f; };
    gnLastCue = gnLastSub = gnLastAud = gnLastFileData = 0;
    gbNewDevMapFile = false;
    // As in a fresh process, the device maps go to the documents folder of
    // this test's home (an earlier test's folder is gone with its home).
    gsDevMapsPath.clear();
  }
  void TearDown() override {
    samInit();
    gfnUpdateRFL = nullptr;
    gbCloseCueFileReqd = gbChgDevMapReqd = false;
    gnLastCue = gnLastSub = gnLastAud = gnLastFileData = 0;
  }
  int addCue(const std::string& label) {
    const int i = ++gnLastCue;
    aCue.ensureSize(i + 2);
    aCue[i] = grCueDef;
    aCue[i].sCue = label;
    return i;
  }
  int addSub(int cue, const std::string& type) {
    const int s = ++gnLastSub;
    aSub.ensureSize(s + 2);
    aSub[s] = grSubDefForFile;
    aSub[s].sSubType = type;
    aSub[s].sCue = aCue[cue].sCue;
    aSub[s].nCueIndex = cue;
    aSub[s].nNextSubIndex = aCue[cue].nFirstSubIndex;
    aCue[cue].nFirstSubIndex = s;
    return s;
  }
  // Saves the records in memory to path through the safe save.
  void save(const std::string& path) {
    ASSERT_EQ(saveRecordsThroughTemp(path), JIX_SAVE_OK);
  }
  void load(const std::string& path) {
    gsCueFile = path;
    loadCueFile();
  }
  // A production file of one cue whose audio file is not there.
  std::string writeOneCueOfAMissingFile(const std::string& name) {
    const std::string path = home.path() + "/" + name;
    jixtest::writeFile(path,
                       "<?xml version=\"1.0\"?>\r\n<Production>\r\n<Cue><CueId>Q1</CueId><Sub><SubType>F</SubType>"
                       "<AudioFile><FileName>$(Cue)\\gone.wav</FileName></AudioFile></Sub></Cue>\r\n"
                       "</Production>\r\n");
    return path;
  }
  // The production's first output named "Stage", auto-included in new cues.
  tyAudioLogicalDev& giveAStageOutput() {
    tyAudioLogicalDev& out = grProd.aAudioLogicalDevs[0];
    out.sLogicalDev = "Stage";
    out.nDevType = 0;
    out.nNumChans = 2;
    out.bAutoInclude = true;
    return out;
  }
  // A production of three cues saved at path and loaded from it.
  std::string loadGoodProduction() {
    addCue("Q1");
    addSub(addCue("Q2"), "N");
    addCue("Q3");
    grProd.sTitle = "Good";
    const std::string path = home.path() + "/Good.jix11";
    save(path);
    load(path);
    EXPECT_EQ(gnLastCue, 3);
    return path;
  }

  jixtest::TempHome home;
  jixtest::BoxLog boxLog;
  // The production file's boxes shown since the test began or the log was taken.
  std::vector<std::string> messages() const { return prodFileMessages(boxLog); }
  // The requests for the main thread that open devices or productions, in
  // queue order: the code and the two integer parameters. (The cue states a
  // load sets up queue grid work of their own beside them.)
  std::vector<Request> requests() const {
    static const std::set<int> kLifecycleCodes = {JIX_SAM_OPEN_MIDI_PORTS, JIX_SAM_OPEN_RS232_PORTS,
                                                  JIX_SAM_OPEN_DMX_DEVS, JIX_SAM_START_NETWORK,
                                                  JIX_SAM_LOAD_JIX_CUE_FILE, JIX_SAM_NEW_CUE_FILE};
    std::vector<Request> a;
    for (const tySamRequest& r : samPendingRequests())
      if (kLifecycleCodes.count(r.nRequest)) a.push_back({r.nRequest, r.nParam1, r.nParam3});
    return a;
  }
  std::string rflTop;
};

}  // namespace

// Every kind of bad file is refused with a message naming the file, and the
// production in memory stays whole and keeps its own name, so a later save
// cannot write it over the refused file.
TEST_F(Lifecycle, BadFilesAreRefusedAndLeaveTheProductionInMemory) {
  const std::string good = loadGoodProduction();
  const std::string saved = jixtest::readFile(good);
  const std::string decl = "<?xml version=\"1.0\"?>\r\n";
  struct Case {
    std::string name, body, message;
  };
  const Case cases[] = {
      {"swapped.jix11", decl + "<Production>\r\n<Cue>\r\n</Production>\r\n</Cue>\r\n",
       "Encountered </Production> but expecting </Cue>"},
      {"old.jix", "\"H\",\"JIX\",\"10.2\",\"\"\r\n\"C\",\"Q1\"\r\n", "This format is not supported"},
      {"bin.jix11", std::string("\x89PNG\r\n\x1a\n\0\0\xff\xfe", 12), "is corrupt or has a format"},
      {"unbalanced.jix11", decl + "<Production>\r\n<Cue>\r\n</Sub>\r\n</Production>\r\n",
       "Encountered </Sub> but expecting </Cue>"},
      {"stray.jix11", decl + "</Cue>\r\n", "without matching <Cue>"},
      {"utf8.jix11", "\xEF\xBB\xBF" + decl + "<Production>\r\n<Title>\xC3\x28</Title>\r\n</Production>\r\n",
       "not valid in its encoding (line 3)"},
      {"deep.jix11", decl + [] {
         std::string t;
         for (int i = 0; i < 40; ++i) t += "<a>";
         return t;
       }(), "nested deeper than"},
      {"missing.jix11", "", "Error opening file"},
  };
  for (const auto& c : cases) {
    boxLog.take();
    const std::string path = home.path() + "/" + c.name;
    if (c.name != "missing.jix11") jixtest::writeFile(path, c.body);
    load(path);
    ASSERT_EQ(messages().size(), 1u) << c.name;
    EXPECT_NE(messages()[0].find(c.message), std::string::npos) << messages()[0];
    EXPECT_NE(messages()[0].find(c.name), std::string::npos) << messages()[0];
    EXPECT_EQ(gsLoadRefusal.empty(), false) << c.name;
    EXPECT_EQ(gnLastCue, 3) << c.name;
    EXPECT_EQ(aCue[2].sCue, "Q2") << c.name;
    EXPECT_EQ(grProd.sTitle, "Good") << c.name;
    EXPECT_EQ(gsCueFile, good) << c.name;
    EXPECT_EQ(gsCueFolder, home.path() + "/") << c.name;
    EXPECT_EQ(rflTop, good) << c.name;  // a refused file does not become the most recent
    EXPECT_FALSE(gbCueFileOpen) << c.name;
    EXPECT_FALSE(gbInLoadCueFile) << c.name;
  }
}

// A file written over in place while it opens (by another program, between
// the check of its text and its read) is read as it was checked: the load
// has already closed the devices of the production before it and cleared
// its device names, so a refusal then would leave that production without
// them, to be saved so.
TEST_F(Lifecycle, AFileWrittenOverWhileItOpensIsReadAsItWasChecked) {
  loadGoodProduction();
  // Larger than a read buffer, so that the read goes to the disk again.
  const std::string next = home.path() + "/Next.jix11";
  constexpr int kCues = 3000;
  std::string text = "<?xml version=\"1.0\"?>\r\n<Production>\r\n<Head><Title>Next</Title>"
                     "<PRLogicalDev0>Stage</PRLogicalDev0><PRNumChans0>2</PRNumChans0></Head>\r\n";
  for (int i = 1; i <= kCues; ++i) text += "<Cue><CueId>N" + std::to_string(i) + "</CueId></Cue>\r\n";
  jixtest::writeFile(next, text + "</Production>\r\n");
  // The load puts the file at the top of the recent files after its check
  // and before its read: there it is written over with a stray closing tag.
  gfnUpdateRFL = [&](const std::string& f) {
    rflTop = f;
    jixtest::writeFile(next, text + "</Sub>\r\n</Production>\r\n");
  };
  boxLog.take();
  load(next);
  EXPECT_TRUE(messages().empty()) << messages()[0];
  EXPECT_TRUE(gsLoadRefusal.empty()) << gsLoadRefusal;
  EXPECT_EQ(grProd.sTitle, "Next");
  ASSERT_EQ(gnLastCue, kCues);
  EXPECT_EQ(aCue[kCues].sCue, "N" + std::to_string(kCues));
  EXPECT_EQ(grProd.aAudioLogicalDevs[0].sLogicalDev, "Stage");
  EXPECT_EQ(gsCueFile, next);
}

// A file that ends inside an element opens with every cue closed before its
// end, runs the stage after reading, and tells the user, naming the file and
// the line; it becomes the open production, so that a save writes it whole
// (keeping the cut file as the backup).
TEST_F(Lifecycle, CutShortFilesOpenWithTheirClosedCuesAndSaySo) {
  const std::string good = loadGoodProduction();
  const std::string saved = jixtest::readFile(good);
  const size_t q3 = saved.find("<CueId>Q3</CueId>");
  ASSERT_NE(q3, std::string::npos);
  struct Case {
    std::string name, body, inside;
    int cues;
  };
  const Case cases[] = {
      // Cut inside the closing tag of the production: every cue is there.
      {"cut.jix11", saved.substr(0, saved.rfind("</Production>") + 5), "<Production>", 3},
      // Cut inside the third cue: the two before it.
      {"half.jix11", saved.substr(0, q3 + 9), "<CueId>", 2},
  };
  for (const auto& c : cases) {
    boxLog.take();
    const std::string path = home.path() + "/" + c.name;
    jixtest::writeFile(path, c.body);
    const int lines = std::count(c.body.begin(), c.body.end(), '\n') + 1;
    load(path);
    ASSERT_EQ(messages().size(), 1u) << c.name;
    EXPECT_EQ(messages()[0], "File " + c.name + " ends before " + c.inside +
                               " is closed: the file is incomplete. What it holds up to there has "
                               "been loaded (file " + c.name + ", line " + std::to_string(lines) + ")");
    EXPECT_EQ(gnLastCue, c.cues) << c.name;
    EXPECT_EQ(aCue[1].sCue, "Q1");
    EXPECT_EQ(aCue[2].sCue, "Q2");
    EXPECT_GT(aCue[2].nFirstSubIndex, 0) << c.name;
    EXPECT_EQ(grProd.sTitle, "Good");
    EXPECT_EQ(gsCueFile, path);
    EXPECT_EQ(rflTop, path);
    EXPECT_TRUE(gsLoadRefusal.empty()) << gsLoadRefusal;
    EXPECT_FALSE(gbInLoadCueFile);
    EXPECT_FALSE(gbLoadingCueFile);
  }
}

// Unknown tags are skipped and huge numbers held in range: such a file loads
// whole, without a message.
TEST_F(Lifecycle, UnknownTagsAndHugeValuesLoadWhole) {
  loadGoodProduction();
  const std::string path = home.path() + "/odd.jix11";
  jixtest::writeFile(path,
                     "<?xml version=\"1.0\"?>\r\n<Production>\r\n<Head><Title>Odd</Title>"
                     "<FutureSetting>9</FutureSetting></Head>\r\n<Cue><CueId>X1</CueId>"
                     "<HotkeyBank>99999999999999999999999999</HotkeyBank><Wibble a=\"1\">x</Wibble>"
                     "<AutoActivateTime>-99999999999999999999</AutoActivateTime></Cue>\r\n"
                     "</Production>\r\n");
  boxLog.take();
  load(path);
  EXPECT_TRUE(messages().empty()) << boxLog.text();
  EXPECT_TRUE(gsLoadRefusal.empty());
  ASSERT_EQ(gnLastCue, 1);
  EXPECT_EQ(aCue[1].sCue, "X1");
  EXPECT_EQ(grProd.sTitle, "Odd");
  EXPECT_EQ(gsCueFile, path);
}

// Before any production exists, a refused file gives the empty production,
// which does not take the refused file's name. A production once made stays
// for the life of the process, so the first load is made in a process of its
// own, where no earlier test has loaded one.
namespace {

// The save of a child process that is killed at one moment of its save: after
// so many bytes of the temporary file, or at the backup's link.
size_t gnBytesBeforeKill = 0;
ssize_t writeThenDie(int fd, const void* data, size_t n) {
  const size_t k = std::min(n, gnBytesBeforeKill);
  if (k > 0 && ::write(fd, data, k) != static_cast<ssize_t>(k)) _exit(8);
  gnBytesBeforeKill -= k;
  if (gnBytesBeforeKill == 0) _exit(9);
  return static_cast<ssize_t>(k);
}
int linkThenDie(const char* from, const char* to) {
  if (::link(from, to) != 0) _exit(8);
  _exit(9);
}

}  // namespace

// A save killed at any moment leaves the production and its backup whole;
// what it left beside them is removed by the next open, which offers
// nothing from it.
TEST_F(Lifecycle, ASaveKilledMidwayLeavesNothingAfterTheNextOpen) {
  const std::string path = loadGoodProduction();
  grProd.sTitle = "Good, saved again";
  save(path);  // so that there is a backup
  const std::string saved = jixtest::readFile(path), backup = jixtest::readFile(path + ".bak");
  ASSERT_NE(backup.find("<Title>Good</Title>"), std::string::npos);
  // The moments of the kill: 49 points along the temporary file's bytes,
  // and the backup's link.
  std::vector<size_t> killAt;
  for (int i = 0; i < 49; ++i) killAt.push_back(1 + (saved.size() - 1) * i / 48);
  killAt.push_back(0);  // 0: at the link
  int trial = 0;
  for (const size_t bytes : killAt) {
    SCOPED_TRACE("trial " + std::to_string(++trial) + ": " +
                 (bytes ? "after " + std::to_string(bytes) + " bytes" : std::string("at the backup's link")));
    grProd.sTitle = "Killed while saving!";  // longer than the saved title: every point is inside its file
    const pid_t pid = jixtest::forkEndingWithParent();
    if (pid == 0) {
      gnBytesBeforeKill = bytes;
      if (bytes) gSaveFileCalls.write = writeThenDie;
      else gSaveFileCalls.link = linkThenDie;
      saveRecordsThroughTemp(path);
      _exit(0);  // the save was not stopped
    }
    const int status = jixtest::waitChild(pid, "the child whose save is killed", 60);
    ASSERT_NE(status, -1);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 9) << "the save was stopped midway";
    EXPECT_TRUE(fs::exists(path + ".$$$"));
    EXPECT_EQ(jixtest::readFile(path), saved);
    EXPECT_EQ(jixtest::readFile(path + ".bak"), backup);
    boxLog.take();
    load(path);
    EXPECT_TRUE(messages().empty()) << boxLog.text();
    EXPECT_EQ(grProd.sTitle, "Good, saved again");
    EXPECT_EQ(gnLastCue, 3);
    for (const char* left : {".$$$", ".bak.new"}) EXPECT_FALSE(fs::exists(path + left)) << left;
    EXPECT_EQ(jixtest::readFile(path), saved);
    EXPECT_EQ(jixtest::readFile(path + ".bak"), backup);
  }
}

TEST_F(Lifecycle, RefusalAtTheFirstLoadGivesTheEmptyProductionWithoutItsName) {
  const std::string sTest = "Lifecycle.DISABLED_RefusalAtTheFirstLoadOfAFreshProcess";
  std::string sOut;
  EXPECT_EQ(jixtest::runTestInOwnProcess(sTest, {}, home.path() + "/first-load.txt", &sOut), 0) << sOut;
  EXPECT_NE(sOut.find("[  PASSED  ] 1 test"), std::string::npos) << sOut;
}

TEST_F(Lifecycle, DISABLED_RefusalAtTheFirstLoadOfAFreshProcess) {
  const std::string path = home.path() + "/old.jix";
  jixtest::writeFile(path, "\"H\",\"JIX\",\"10.2\",\"\"\r\n");
  addCue("STALE");
  load(path);
  EXPECT_FALSE(gsLoadRefusal.empty()) << "the old file is refused";
  EXPECT_EQ(gnLastCue, 0);
  EXPECT_TRUE(gsCueFile.empty());
  EXPECT_TRUE(gbTimeProdLoadedSet);
}

TEST_F(Lifecycle, EmptyNameGivesTheEmptyProductionAndStillRecordsTheLoad) {
  loadGoodProduction();
  gbTimeProdLoadedSet = false;
  gbEditorStartReqd = false;
  samInit();
  load("");
  EXPECT_EQ(gnLastCue, 0);
  EXPECT_TRUE(gbTimeProdLoadedSet);
  EXPECT_TRUE(gbEditorStartReqd);
  EXPECT_FALSE(gbInLoadCueFile);
  EXPECT_TRUE(messages().empty()) << boxLog.text();
}

TEST_F(Lifecycle, LoadCountsLinksEndSlotNodeKeysAndQueuedOpenings) {
  const std::string path = loadGoodProduction();
  EXPECT_EQ(rflTop, path);
  EXPECT_EQ(gnCueEnd, 4);
  // The end slot is a default record that holds the End row's number.
  tyCue endSlot = grCueDef;
  endSlot.nGrdCuesRow = 3;
  EXPECT_EQ(gnGrdCuesEndRow, 3);
  EXPECT_EQ(aCue[4], endSlot);
  EXPECT_GT(aCue.size(), gnCueEnd);
  EXPECT_FALSE(gbLoadingCueFile);
  const std::vector<Request> opening = {{JIX_SAM_OPEN_MIDI_PORTS, 0, 0},
                                        {JIX_SAM_OPEN_RS232_PORTS, 0, 0},
                                        {JIX_SAM_START_NETWORK, 0, 0}};
  const bool dmx = gbDMXAvailable;
  std::vector<Request> want = opening;
  if (dmx) want.insert(want.begin() + 2, {JIX_SAM_OPEN_DMX_DEVS, 0, 0});
  EXPECT_EQ(requests(), want);

  // Every load gives new, distinct node keys.
  std::set<int> first;
  first.insert(grProd.nNodeKey);
  for (int c = 1; c <= gnLastCue; ++c) first.insert(aCue[c].nNodeKey);
  for (int s = 1; s <= gnLastSub; ++s) first.insert(aSub[s].nNodeKey);
  EXPECT_EQ(first.size(), 5u);
  EXPECT_EQ(first.count(0), 0u);
  load(path);
  std::set<int> both = first;
  both.insert(grProd.nNodeKey);
  for (int c = 1; c <= gnLastCue; ++c) both.insert(aCue[c].nNodeKey);
  for (int s = 1; s <= gnLastSub; ++s) both.insert(aSub[s].nNodeKey);
  EXPECT_EQ(both.size(), 10u);
}

// Requests waiting for the main thread name the records of the production
// they were queued for by index (the end of a picture's cross-fade completes
// an item, a countdown plays a sub-cue): a load or a new production drops
// them, or they would act on the new production's records of those numbers.
// The remote app's requests name none and are kept; a refused file leaves
// the production, and so its requests, as they were.
TEST_F(Lifecycle, AnotherProductionDropsTheRequestsQueuedForTheOneBefore) {
  const std::string good = loadGoodProduction();
  const auto queueForTheProductionInMemory = [] {
    samInit();
    samAddRequest("test", JIX_SAM_COMPLETE_AUD, 1, 0.0f, 0, "", sysMilliseconds() + 5500);
    samAddRequest("test", JIX_SAM_PLAY_SUB, 2);
    samAddRequest("test", JIX_SAM_HIDE_PICTURE, 1, 0.0f, 2, "", sysMilliseconds() + 50);
    samAddRequest("test", JIX_SAM_RAI_REQUEST, 7, 0.0f, 1001, "", 0, 0, -1, true, true);
  };
  const auto pendingCodes = [] {
    std::multiset<int> a;
    for (const tySamRequest& r : samPendingRequests()) a.insert(r.nRequest);
    return a;
  };
  const struct {
    const char* sHow;
    std::function<void()> replace;
    bool bReplaced;
  } cases[] = {
      {"a load", [&good, this] { load(good); }, true},
      {"a new production", [] { processCueFileRequest(JIX_SAM_NEW_CUE_FILE, 0, 0); }, true},
      {"a refused file", [this] {
         const std::string bad = home.path() + "/bad.jix11";
         jixtest::writeFile(bad, "</Cue>\r\n");
         load(bad);
       }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sHow);
    load(good);
    queueForTheProductionInMemory();
    c.replace();
    const std::multiset<int> codes = pendingCodes();
    EXPECT_EQ(codes.count(JIX_SAM_RAI_REQUEST), 1u);
    for (const int nCode : {JIX_SAM_COMPLETE_AUD, JIX_SAM_PLAY_SUB, JIX_SAM_HIDE_PICTURE})
      EXPECT_EQ(codes.count(nCode), c.bReplaced ? 0u : 1u) << nCode;
  }
}

// Undo finds records by their ids, which the file does not hold: every record
// read gets a fresh positive one, so the editor's first change is recorded.
TEST_F(Lifecycle, LoadedRecordsTakeIdsThatTheUndoHistoryRecords) {
  const std::string path = home.path() + "/Ids.jix11";
  jixtest::writeFile(path,
                     "<?xml version=\"1.0\"?>\r\n<Production><Head><Title>Ids</Title></Head>\r\n"
                     "<Cue><CueId>Q1</CueId><Sub><SubType>F</SubType>"
                     "<AudioFile><AudPlaceHolder>1</AudPlaceHolder></AudioFile></Sub>"
                     "<Sub><SubType>N</SubType></Sub></Cue>\r\n"
                     "<Cue><CueId>Q2</CueId><Sub><SubType>N</SubType></Sub></Cue>\r\n"
                     "</Production>\r\n");
  load(path);
  ASSERT_EQ(gnLastCue, 2);
  ASSERT_EQ(gnLastSub, 3);
  ASSERT_EQ(gnLastAud, 1);
  const int nProdId = grProd.nProdRef;
  EXPECT_GT(nProdId, 0);
  EXPECT_GT(aCue[1].nCueId, 0);
  EXPECT_NE(aCue[1].nCueId, aCue[2].nCueId);
  std::set<int> subIds;
  for (int s = 1; s <= gnLastSub; ++s) subIds.insert(aSub[s].nSubId);
  EXPECT_EQ(subIds.size(), 3u);
  EXPECT_EQ(subIds.count(-1), 0u);
  EXPECT_GT(aAud[1].nAudId, 0);

  const int nGroupsBefore = grUndo.nUndoGroupPtr;
  const int32_t h = preChangeCueS(aCue[2].sDescr, "Description", 2);
  EXPECT_GT(h, 0);
  aCue[2].sDescr = "Changed";
  postChangeCueS(h, "Changed", 2);
  EXPECT_EQ(grUndo.nUndoGroupPtr, nGroupsBefore + 1);
  const int32_t hp = preChangeProdS(grProd.sTitle, "Title");
  EXPECT_GT(hp, 0);
  grProd.sTitle = "Renamed";
  postChangeProdS(hp, "Renamed");
  tyUndoRedoResult r;
  EXPECT_GE(undoLastGroup(r), 0);
  EXPECT_GE(undoLastGroup(r), 0);
  EXPECT_EQ(grProd.sTitle, "Ids");
  EXPECT_EQ(aCue[2].sDescr, "");

  // A second load is a new production: new ids, never one handed out before.
  load(path);
  EXPECT_GT(grProd.nProdRef, nProdId);
  EXPECT_EQ(subIds.count(aSub[1].nSubId), 0u);
}

TEST_F(Lifecycle, DeviceMapAnswersCloseTheProductionOrAskForItsProperties) {
  const std::string path = writeOneCueOfAMissingFile("Map.jix11");

  // No audio driver is current and no device is found: a pending answer of
  // the audio engine's question decides.
  gbCloseCueFileReqd = true;
  samInit();
  load(path);
  EXPECT_EQ(gnLastCue, 0);  // the empty production replaces the half-loaded one
  EXPECT_TRUE(gsCueFile.empty());
  EXPECT_EQ(rflTop, path);  // the file stays at the top of the recent files
  EXPECT_TRUE(requests().empty());  // the devices were not opened
  EXPECT_FALSE(gbLoadingCueFile);

  EXPECT_FALSE(gbCloseCueFileReqd);  // closing the production answered it
  gbChgDevMapReqd = true;
  gbProdPropertiesReqd = false;
  gnEditorCueReqd = 0;
  gsCueFile = path;
  processCueFileRequest(JIX_SAM_LOAD_JIX_CUE_FILE, 1, 0);
  EXPECT_EQ(gnLastCue, 1);
  EXPECT_TRUE(gbProdPropertiesReqd);
  // The production stays for its properties: its items are described.
  ASSERT_EQ(gnLastAud, 1);
  EXPECT_EQ(aAud[1].sAudDescr, "gone");
  EXPECT_FALSE(gbChgDevMapReqd) << "the answer is not left for the next load";
  EXPECT_EQ(gnEditorCueReqd, -1);
  EXPECT_TRUE(requests().empty());
  gbProdPropertiesReqd = false;
}

// A production closed by the device map's answer is not opened: its side
// database, unusable or not, stays as the file holds it, and the user hears
// nothing of it until the production is opened.
TEST_F(Lifecycle, AProductionClosedByTheDeviceMapLeavesItsSideDatabaseAlone) {
  const std::string path = writeOneCueOfAMissingFile("Closed.jix11");
  const std::string sideDb = prodDatabasePath(path);
  const std::string unusable = std::string("\x13\x9c\xfe\x00\x41", 5) + std::string(5000, '\x5a');
  jixtest::writeFile(sideDb, unusable);
  boxLog.take();
  gbCloseCueFileReqd = true;
  samInit();
  load(path);
  ASSERT_EQ(gnLastCue, 0);  // closed
  EXPECT_EQ(jixtest::readFile(sideDb), unusable);
  EXPECT_FALSE(fs::exists(sideDb + ".corrupt"));
  EXPECT_EQ(boxLog.take().find("Closed.jixdb"), std::string::npos);

  // Opened, it is found unusable then.
  gsCueFile = path;
  loadCueFile();
  ASSERT_EQ(gnLastCue, 1);
  EXPECT_EQ(jixtest::readFile(sideDb + ".corrupt"), unusable);
  EXPECT_NE(boxLog.text().find("Closed.jixdb.corrupt"), std::string::npos);
}

// A production opened to have its devices reviewed (the device map's
// "change devices" answer) waits for the review: its cues open no media on
// devices about to change. A file refused afterwards leaves that production
// in memory, and with it that wait and the editor's request for its
// properties; a file that opens is a fresh start.
TEST_F(Lifecycle, ARefusedFileLeavesTheDeviceReviewOfTheProductionKept) {
  const std::string good = loadGoodProduction();
  const std::string path = writeOneCueOfAMissingFile("Review.jix11");
  gbChgDevMapReqd = true;
  load(path);
  ASSERT_EQ(gnLastCue, 1);
  ASSERT_TRUE(gbDevChgsRequired);
  ASSERT_TRUE(gbProdPropertiesReqd);

  const std::string bad = home.path() + "/Damaged.jix11";
  jixtest::writeFile(bad, "<?xml version=\"1.0\"?>\r\n<Production>\r\n<Cue>\r\n</Production>\r\n");
  load(bad);
  ASSERT_FALSE(gsLoadRefusal.empty());
  EXPECT_EQ(gsCueFile, path);
  EXPECT_EQ(gnLastCue, 1);
  EXPECT_TRUE(gbDevChgsRequired) << "the kept production's devices still wait for their review";
  EXPECT_TRUE(gbProdPropertiesReqd);

  load(good);
  EXPECT_EQ(gnLastCue, 3);
  EXPECT_FALSE(gbDevChgsRequired);
  EXPECT_FALSE(gbProdPropertiesReqd);
}

// Opening a recent file over a production with reasons to save, after the
// question was answered No: a refused file leaves that production in memory,
// still with its reasons, its title marked and the question asked again on
// close; only a file that opens drops them.
TEST_F(Lifecycle, ARefusedRecentFileLeavesTheReasonsToSaveOfTheProductionKept) {
  const std::string good = loadGoodProduction();
  const std::string damaged = home.path() + "/Damaged.jix11", notProd = home.path() + "/Notes.jix11";
  jixtest::writeFile(damaged, "<?xml version=\"1.0\"?>\r\n<Production>\r\n<Cue>\r\n</Production>\r\n");
  jixtest::writeFile(notProd, "a shopping list\r\n");
  gbEditorOpen = false;
  // The program's question, with the reasons for saving it names, answered
  // No: the open goes on unsaved.
  const auto openAnsweringNo = [this] {
    const std::string sQuestion = "JIX 11\t" + listReasonsForSave(true) + "\n\nDo you want to save your changes?\n";
    boxLog.take();
    guiQueueRequesterAnswer(std::to_string(IDNO));
    EXPECT_TRUE(openRecentFile(1));
    EXPECT_FALSE(guiHasQueuedAnswer()) << "the question was asked";
    EXPECT_EQ(boxLog.take(), sQuestion);
  };
  for (const std::string& refused : {damaged, notProd}) {
    SCOPED_TRACE(refused);
    gbCuesImported = gbGraphDataChanged = gbImageDataChanged = true;
    gbCtrlSurfaceSettingsChanged = gbCtrlSurfaceEQChanged = grCtrlSetup.bCtrlChanged = true;
    const int nReasons = countReasonsForSave();
    ASSERT_GT(nReasons, 0);
    gaRecentFiles = {};
    gaRecentFiles[1] = refused;
    gnRecentFileCount = 1;
    openAnsweringNo();
    processCueFileRequest(JIX_SAM_LOAD_JIX_CUE_FILE, 1, 0);
    ASSERT_FALSE(gsLoadRefusal.empty());
    EXPECT_EQ(gsCueFile, good);
    EXPECT_EQ(gnLastCue, 3);
    EXPECT_EQ(countReasonsForSave(), nReasons);
    EXPECT_EQ(checkSaveToBeEnabled(), 2);
    EXPECT_TRUE(WMN_buildWindowTitle().ends_with(" *")) << WMN_buildWindowTitle();
    EXPECT_TRUE(grCtrlSetup.bCtrlChanged);
  }

  gaRecentFiles[1] = good;
  openAnsweringNo();
  processCueFileRequest(JIX_SAM_LOAD_JIX_CUE_FILE, 1, 0);
  EXPECT_TRUE(gsLoadRefusal.empty()) << gsLoadRefusal;
  // Its own read may give it a reason (a device map made for it), never
  // those of the production left.
  EXPECT_FALSE(gbCuesImported || gbGraphDataChanged || gbImageDataChanged);
  EXPECT_FALSE(gbCtrlSurfaceSettingsChanged || gbCtrlSurfaceEQChanged || grCtrlSetup.bCtrlChanged);
  gaRecentFiles = {};
  gnRecentFileCount = 0;
}

// The question answered No, an open that is then refused, or a new
// production declined at its own question, leaves the edited production in
// memory: its recovery file stays with it, so a crash before its next edit
// still has the edits to offer; only the production that replaces it takes
// the file away.
TEST_F(Lifecycle, EditsDeclinedKeepTheirRecoveryFileUntilAnotherProductionOpens) {
  const std::string good = loadGoodProduction();
  const std::string damaged = home.path() + "/Damaged.jix11", gone = home.path() + "/Gone.jix11";
  jixtest::writeFile(damaged, "<?xml version=\"1.0\"?>\r\n<Production>\r\n<Cue>\r\n</Production>\r\n");
  const std::string sStateBefore = gsStateFolderPath;
  gsStateFolderPath = home.state() + "/Orvane/";
  setRecoveryFilePath();
  ASSERT_FALSE(gsRecoveryFile.empty());
  gbEditorOpen = false;
  gbCuesImported = true;  // a reason to save, and the edits a crash would lose
  gnRecoveryFileTime = 0;
  gqLastChangeTime = sysMilliseconds() - 2000;
  ASSERT_TRUE(writeXMLRecoveryFile());
  const std::string sRecovery = jixtest::readFile(gsRecoveryFile);
  ASSERT_NE(sRecovery.find("<Title>Good</Title>"), std::string::npos);
  const std::string sQuestion = "JIX 11\t" + listReasonsForSave(true) + "\n\nDo you want to save your changes?\n";

  struct Case {
    const char* sWhat;
    std::vector<int> aAnswers;  // the save question's first
    std::function<void()> fnAction;
    std::string sOtherBox;  // what the program says after the question
  };
  const std::vector<Case> aCases = {
      {"a recent file no longer there", {IDNO},
       [&] {
         gaRecentFiles[1] = gone;
         EXPECT_FALSE(openRecentFile(1));
       },
       "JIX 11\tFile not found: " + gone + "\n"},
      {"a recent file that cannot be read", {IDNO},
       [&] {
         gaRecentFiles[1] = damaged;
         ASSERT_TRUE(openRecentFile(1));
         processCueFileRequest(JIX_SAM_LOAD_JIX_CUE_FILE, 1, 0);
         EXPECT_FALSE(gsLoadRefusal.empty());
       },
       ""},
      {"a new production declined at its own question", {IDNO, IDNO}, [] { newProd(); }, ""},
  };
  for (const Case& c : aCases) {
    SCOPED_TRACE(c.sWhat);
    gaRecentFiles = {};
    gnRecentFileCount = 1;
    samInit();
    boxLog.take();
    for (int n : c.aAnswers) guiQueueRequesterAnswer(std::to_string(n));
    c.fnAction();
    EXPECT_FALSE(guiHasQueuedAnswer()) << "every question was asked";
    const std::string sBoxes = boxLog.take();
    EXPECT_EQ(sBoxes.rfind(sQuestion, 0), 0u) << sBoxes;
    if (!c.sOtherBox.empty()) {
      EXPECT_NE(sBoxes.find(c.sOtherBox), std::string::npos) << sBoxes;
    }
    EXPECT_TRUE(requests().empty() || requests()[0].nRequest != JIX_SAM_NEW_CUE_FILE);
    EXPECT_EQ(gsCueFile, good);
    EXPECT_EQ(gnLastCue, 3);
    EXPECT_EQ(checkSaveToBeEnabled(), 2) << "the edits are still to be saved";
    ASSERT_TRUE(fs::exists(gsRecoveryFile));
    EXPECT_EQ(jixtest::readFile(gsRecoveryFile), sRecovery);
  }

  // A production that opens replaces the one declined, and its file goes
  // with it, not before.
  gaRecentFiles = {};
  gaRecentFiles[1] = good;
  gnRecentFileCount = 1;
  samInit();
  guiQueueRequesterAnswer(std::to_string(IDNO));
  ASSERT_TRUE(openRecentFile(1));
  EXPECT_TRUE(fs::exists(gsRecoveryFile)) << "kept while the production is still the one edited";
  processCueFileRequest(JIX_SAM_LOAD_JIX_CUE_FILE, 1, 0);
  EXPECT_TRUE(gsLoadRefusal.empty()) << gsLoadRefusal;
  EXPECT_FALSE(fs::exists(gsRecoveryFile));

  // So does a new production accepted at its question.
  gbCuesImported = true;
  gnRecoveryFileTime = 0;
  gqLastChangeTime = sysMilliseconds() - 2000;
  ASSERT_TRUE(writeXMLRecoveryFile());
  samInit();
  for (int n : {IDNO, IDYES}) guiQueueRequesterAnswer(std::to_string(n));
  newProd();
  EXPECT_FALSE(guiHasQueuedAnswer());
  ASSERT_FALSE(requests().empty());
  processCueFileRequest(JIX_SAM_NEW_CUE_FILE, 0, 0);
  EXPECT_FALSE(fs::exists(gsRecoveryFile));

  gbCuesImported = false;
  gaRecentFiles = {};
  gnRecentFileCount = 0;
  killRecoveryFile();
  gsStateFolderPath = sStateBefore;
  gsRecoveryFile.clear();
}

TEST_F(Lifecycle, Version10FilesRunTheConversions) {
  const std::string path = home.path() + "/v10.jixq";
  jixtest::writeFile(path,
                     "<?xml version=\"1.0\"?>\r\n<Production>\r\n<Head><Version>10.2.0</Version></Head>\r\n"
                     "<Cue><CueId>Q1</CueId><Description>$GoTo Q2</Description>"
                     "<Sub><SubType>N</SubType></Sub></Cue>\r\n"
                     "<Cue><CueId>Q2</CueId><Sub><SubType>M</SubType>"
                     "<ControlMessage><MSMsgType>CC</MSMsgType></ControlMessage>"
                     "<ControlMessage><MSMsgType>MMC</MSMsgType></ControlMessage></Sub></Cue>\r\n"
                     "</Production>\r\n");
  load(path);
  ASSERT_EQ(gnLastCue, 2);
  const tySub& g = aSub[aCue[1].nFirstSubIndex];
  EXPECT_EQ(g.sSubType, "G");
  EXPECT_EQ(g.sGoToCue, "Q2");
  EXPECT_GT(g.nSubId, 0);
  EXPECT_EQ(aCue[1].sDescr, "GoTo Q2");
  const tySub& m = aSub[aCue[2].nFirstSubIndex];
  EXPECT_EQ(m.aCtrlSend[0].nCSDevType, 5);
  EXPECT_EQ(m.aCtrlSend[0].sCMLogicalDev, "MIDI");
  EXPECT_EQ(m.aCtrlSend[1].nCSDevType, 5);  // machine control goes over MIDI too
  EXPECT_EQ(m.aCtrlSend[1].sCMLogicalDev, "MIDI");
  EXPECT_EQ(grProd.aCtrlSendLogicalDevs[0].sLogicalDev, "MIDI");
  EXPECT_EQ(grProd.aCtrlSendLogicalDevs[0].nDevType, 5);
}

// The devices a version 10 file's messages imply are devices of their own:
// the map check tells of each one that has no physical device yet.
TEST_F(Lifecycle, ControlSendDevicesAddedForAVersion10FileAreEachCheckedOnTheirOwn) {
  const std::string path = home.path() + "/v10sends.jixq";
  jixtest::writeFile(path,
                     "<?xml version=\"1.0\"?>\r\n<Production>\r\n<Head><Version>10.2.0</Version></Head>\r\n"
                     "<Cue><CueId>Q1</CueId><Sub><SubType>M</SubType>"
                     "<ControlMessage><MSMsgType>CC</MSMsgType></ControlMessage>"
                     "<ControlMessage><MSMsgType>RS232</MSMsgType></ControlMessage>"
                     "<ControlMessage><MSMsgType>NETWORK</MSMsgType></ControlMessage></Sub></Cue>\r\n"
                     "</Production>\r\n");
  load(path);
  const auto& d = grProd.aCtrlSendLogicalDevs;
  ASSERT_EQ(d[0].sLogicalDev, "MIDI");
  ASSERT_EQ(d[1].sLogicalDev, "RS232");
  ASSERT_EQ(d[2].sLogicalDev, "Network");
  std::set<int> ids;
  for (int i = 0; i < 3; ++i) {
    EXPECT_GT(d[i].nDevId, 0) << d[i].sLogicalDev;
    ids.insert(d[i].nDevId);
  }
  EXPECT_EQ(ids.size(), 3u);

  // The control map is the one that holds them (the test computer may have
  // no audio map to name beside it).
  ASSERT_GE(grProd.nDevMapCPtr, 0);
  checkDevMap(grProd.nDevMapCPtr, grProd.nDevMapCPtr);
  std::set<std::string> blank;
  for (int i = 0; i < grDevMapCheck.nCheckItemCount; ++i)
    if (grDevMapCheck.aCheckItem[i].nDevGrp == JIX_DEVGRP_CTRL_SEND)
      blank.insert(grDevMapCheck.aCheckItem[i].sLogicalDev);
  EXPECT_EQ(blank, (std::set<std::string>{"MIDI", "RS232", "Network"}));

  // Ignored for this run, none of them is reported again.
  setIgnoreDevThisRunInds();
  checkDevMap(grProd.nDevMapCPtr, grProd.nDevMapCPtr);
  for (int i = 0; i < grDevMapCheck.nCheckItemCount; ++i)
    EXPECT_NE(grDevMapCheck.aCheckItem[i].nDevGrp, JIX_DEVGRP_CTRL_SEND) << grDevMapCheck.aCheckItem[i].sLogicalDev;
  clearIgnoreDevThisRunInds();
}

TEST_F(Lifecycle, ControlSendDevicesComeFromTheProductionAndAreAddedOnce) {
  grProd.aCtrlSendLogicalDevs[0] = {};
  grProd.aCtrlSendLogicalDevs[0].sLogicalDev = "Desk";
  grProd.aCtrlSendLogicalDevs[0].nDevType = 6;
  const int c1 = addCue("Q1");
  const int c2 = addCue("Q2");
  const int s1 = addSub(c1, "M");
  const int s2 = addSub(c2, "M");
  aSub[s1].aCtrlSend[0].nMSMsgType = 4;   // ON
  aSub[s1].aCtrlSend[1].nMSMsgType = 11;  // RS232
  aSub[s2].aCtrlSend[0].nMSMsgType = 1;   // PC127
  aSub[s2].aCtrlSend[1].nMSMsgType = 12;  // NETWORK
  aSub[s2].aCtrlSend[2].nMSMsgType = 3;
  aSub[s2].aCtrlSend[2].nCSDevType = 5;   // has a type: left alone
  aSub[s2].aCtrlSend[2].sCMLogicalDev = "Own";
  convertJIX10CtrlSendCues(true);
  EXPECT_EQ(aSub[s1].aCtrlSend[0].sCMLogicalDev, "MIDI");
  EXPECT_EQ(aSub[s1].aCtrlSend[1].sCMLogicalDev, "Desk");
  EXPECT_EQ(aSub[s1].aCtrlSend[1].nCSDevType, 6);
  EXPECT_EQ(aSub[s2].aCtrlSend[0].sCMLogicalDev, "MIDI");
  EXPECT_EQ(aSub[s2].aCtrlSend[1].sCMLogicalDev, "Network");
  EXPECT_EQ(aSub[s2].aCtrlSend[2].sCMLogicalDev, "Own");
  const auto& d = grProd.aCtrlSendLogicalDevs;
  EXPECT_EQ(d[1].sLogicalDev, "MIDI");
  EXPECT_EQ(d[1].nDevType, 5);
  EXPECT_EQ(d[2].sLogicalDev, "Network");
  EXPECT_EQ(d[2].nDevType, 7);
  EXPECT_EQ(d[3].nDevType, -1);  // MIDI added once, Desk already there

  // A full table adds nothing; a name with another type is a different device.
  for (auto& s : grProd.aCtrlSendLogicalDevs)
    if (s.nDevType == -1) { s.nDevType = 8; s.sLogicalDev = "H"; }
  addCtrlSendLogicalDevIfReqd(5, "Extra", true);
  for (const auto& s : grProd.aCtrlSendLogicalDevs) EXPECT_NE(s.sLogicalDev, "Extra");
}

// The control paths the operator switched off are for this run of the
// production: opening another one starts from its own devices again.
TEST_F(Lifecycle, OpeningAProductionResetsTheRunsControlEnables) {
  grProd.aCtrlSendLogicalDevs[0] = {};
  grProd.aCtrlSendLogicalDevs[0].sLogicalDev = "Desk";
  grProd.aCtrlSendLogicalDevs[0].nDevType = JIX_DEVTYPE_MIDI_OUT;
  addCue("Q1");
  const std::string path = home.path() + "/Midi.jix11";
  save(path);
  grSession.nMidiOutEnabled = 2;  // switched off for the production open before
  grSession.nMidiInEnabled = 2;
  load(path);
  EXPECT_EQ(grSession.nMidiOutEnabled, 1);
  EXPECT_EQ(grSession.nMidiInEnabled, 0);  // this production has no MIDI input
  grSession = tySession{};
}

// The reasons to save the production left behind (the user answered No when
// asked) are not the next production's: opened from a file, it is saved
// only for what its own opening or later edits give. A refused file leaves
// the production in memory with its reasons.
TEST_F(Lifecycle, AnOpenedProductionDoesNotTakeTheReasonsToSaveOfTheOneBefore) {
  const std::string path = loadGoodProduction();
  const auto markLeftProduction = [] {
    gbSettingsChanged = gbFilesRelocated = gbNeedsCurrFormatSave = gbGraphDataChanged = true;
    gbImageDataChanged = gbCuesImported = gbNewDevMapFile = gbRecoveredUnsaved = true;
    gbCtrlSurfaceSettingsChanged = gbCtrlSurfaceEQChanged = true;
  };
  markLeftProduction();
  const std::string refused = home.path() + "/refused.jix11";
  jixtest::writeFile(refused, "<?xml version=\"1.0\"?>\r\n</Cue>\r\n");
  load(refused);
  EXPECT_EQ(gsCueFile, path);
  EXPECT_TRUE(gbCuesImported && gbFilesRelocated && gbNeedsCurrFormatSave && gbRecoveredUnsaved);
  load(path);
  // (A device map the load has to make is this production's own reason.)
  EXPECT_FALSE(gbSettingsChanged || gbFilesRelocated || gbNeedsCurrFormatSave || gbGraphDataChanged ||
               gbImageDataChanged || gbCuesImported || gbRecoveredUnsaved || gbCtrlSurfaceSettingsChanged ||
               gbCtrlSurfaceEQChanged)
      << listReasonsForSave(true);
  // The recovery file read at start is saved for its recovery.
  gbRecoveredUnsaved = gbRecoveryInUse = true;
  load(path);
  gbRecoveryInUse = false;
  EXPECT_TRUE(gbRecoveredUnsaved);
  gbRecoveredUnsaved = false;
}

// Where a grid click chooses the cue to go, the cue clicked in the
// production left (its Go never pressed) is not the next one's: the
// production opened, or opened again, goes from its first cue.
TEST_F(Lifecycle, TheCueClickedInTheGridBeforeIsNotTheNextProductionsCueToGo) {
  for (const char* label : {"Q1", "Q2", "Q3"}) addSub(addCue(label), "N");
  grProd.nGridClickAction = 1;
  const std::string path = home.path() + "/Click.jix11";
  save(path);
  const bool initialising = gbInitialising;
  gbInitialising = false;
  load(path);
  ASSERT_EQ(gnCueToGo, 1);
  gnGridClickCue = 3;  // clicked, Go not pressed
  setCueToGo(1, -1);
  ASSERT_EQ(gnCueToGo, 3);
  load(path);
  EXPECT_EQ(gnCueToGo, 1);
  EXPECT_EQ(gnGridClickCue, -1);
  gnGridClickCue = 2;
  newCueFile();
  EXPECT_EQ(gnGridClickCue, -1);
  gbInitialising = initialising;
  gnGridClickCue = -1;
}

// In a non-linear run the cue last gone to is the cue to go. A new
// production, once its cues are added and its run made non-linear, goes from
// its own first cue, not from the place the production before was taken to.
TEST_F(Lifecycle, ANewProductionRunNonLinearGoesFromItsFirstCue) {
  gnNonLinearCue = gnGoingToNonLinearCue = 3;  // the production before was taken to its cue 3
  newCueFile();
  for (const char* label : {"Q1", "Q2", "Q3"}) addSub(addCue(label), "N");
  gnCueEnd = gnLastCue + 1;
  grProd.nRunMode = 1;
  setCueToGo(1, -1);
  EXPECT_EQ(gnCueToGo, 1);
  EXPECT_EQ(gnGoingToNonLinearCue, -1);
}

TEST_F(Lifecycle, ControlSetupElementWritesOnlyWhatIsSetAndReadsActivity) {
  struct Case {
    std::string xml;  // the element's children as read
    int controller, config;
    bool active;
  };
  const Case cases[] = {
      {"<Controller>BCR2000</Controller><CtrlMidiIn>In</CtrlMidiIn>", 2, 2, true},
      {"<Controller>BCR2000</Controller><CtrlConfig>BCR2000PresetB</CtrlConfig><CtrlMidiOut>O</CtrlMidiOut>", 2, 3, true},
      {"<Controller>MM2</Controller><CtrlMidiIn>In</CtrlMidiIn>", 3, 0, false},
      {"<Controller>BCF2000</Controller>", 1, 1, false},  // no ports
      {"<Controller>bcf2000</Controller><CtrlMidiIn>In</CtrlMidiIn>", 0, 0, false},
      // A configuration of the other model gives the model's first preset;
      // an unknown one stays none, and the surface unused.
      {"<Controller>BCR2000</Controller><CtrlConfig>BCF2000PresetA</CtrlConfig><CtrlMidiIn>In</CtrlMidiIn>", 2, 2,
       true},
      {"<Controller>BCF2000</Controller><CtrlConfig>BCR2000PresetB</CtrlConfig><CtrlMidiIn>In</CtrlMidiIn>", 1, 1,
       true},
      {"<Controller>BCF2000</Controller><CtrlConfig>PresetZ</CtrlConfig><CtrlMidiIn>In</CtrlMidiIn>", 1, 0, false},
  };
  for (const auto& c : cases) {
    const std::string path = home.path() + "/ctrl.jix11";
    jixtest::writeFile(path, "<?xml version=\"1.0\"?>\r\n<Production>\r\n<CtrlSetup>" + c.xml +
                                 "<CtrlShowMidi>1</CtrlShowMidi></CtrlSetup>\r\n</Production>\r\n");
    grCtrlSetup = grCtrlSetupDef;
    grCtrlSetup.nCtrlMidiInPort = 4;
    load(path);
    EXPECT_EQ(grCtrlSetup.nController, c.controller) << c.xml;
    EXPECT_EQ(grCtrlSetup.nCtrlConfig, c.config) << c.xml;
    EXPECT_EQ(grCtrlSetup.bCtrlActive, c.active) << c.xml;
    EXPECT_FALSE(grCtrlSetup.bCtrlShowMidi);
    EXPECT_EQ(grCtrlSetup.nCtrlMidiInPort, -1);
  }

  // Written: nothing without a controller; defaults omitted otherwise.
  auto written = [] {
    std::string text;
    tyXMLOut out;
    out.pText = &text;
    unloadCtrlSetup(out);
    return text;
  };
  grCtrlSetup = grCtrlSetupDef;
  grCtrlSetup.sCtrlMidiIn = "Port";
  EXPECT_EQ(written(), "");
  grCtrlSetup.nController = 2;
  grCtrlSetup.nCtrlConfig = 3;
  const std::string t = written();
  EXPECT_NE(t.find("<Controller>BCR2000</Controller>"), std::string::npos) << t;
  EXPECT_NE(t.find("<CtrlConfig>BCR2000PresetB</CtrlConfig>"), std::string::npos);
  EXPECT_EQ(t.find("CtrlIncludeGoEtc"), std::string::npos);
  EXPECT_EQ(t.find("CtrlMidiOut"), std::string::npos);
  EXPECT_NE(t.find("<CtrlMidiIn>Port</CtrlMidiIn>"), std::string::npos);

  // Round trip through a whole save and load.
  grCtrlSetup.bCtrlIncludeGoEtc = true;
  grCtrlSetup.sCtrlMidiOut = "Out";
  const tyCtrlSetup before = grCtrlSetup;
  addCue("Q1");
  const std::string path = home.path() + "/ctrl2.jix11";
  save(path);
  grCtrlSetup = grCtrlSetupDef;
  load(path);
  tyCtrlSetup expect = before;
  expect.bCtrlActive = true;
  EXPECT_EQ(grCtrlSetup, expect);

  // A file without the element leaves the set-up as it was.
  jixtest::writeFile(path, "<?xml version=\"1.0\"?>\r\n<Production>\r\n</Production>\r\n");
  load(path);
  EXPECT_EQ(grCtrlSetup, expect);
  grCtrlSetup = grCtrlSetupDef;
}

TEST_F(Lifecycle, RecentFilesByPositionMissingOnesRemovedCancelDoesNothing) {
  const std::string a = home.path() + "/A.jix11", b = home.path() + "/B.jix11",
                    c = home.path() + "/C.jix11";
  for (const auto& f : {a, c}) jixtest::writeFile(f, "<?xml version=\"1.0\"?>\r\n");
  gaRecentFiles = {};
  gaRecentFiles[1] = a;
  gaRecentFiles[2] = b;
  gaRecentFiles[3] = c;
  gnRecentFileCount = 3;
  gbEditorOpen = false;

  EXPECT_TRUE(openRecentFile(3));
  EXPECT_EQ(gsCueFile, c);
  ASSERT_EQ(requests().size(), 1u);
  EXPECT_EQ(requests()[0], (Request{JIX_SAM_LOAD_JIX_CUE_FILE, 1, 0}));

  samInit();
  gsCueFile = a;
  EXPECT_FALSE(openRecentFile(2));
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0], "File not found: " + b);
  EXPECT_EQ(gnRecentFileCount, 2);
  EXPECT_EQ(gaRecentFiles[2], c);
  EXPECT_EQ(gsCueFile, a);
  EXPECT_TRUE(requests().empty());

  // Over unsaved changes the program asks first; its Cancel opens nothing.
  gbCuesImported = true;
  boxLog.take();
  guiQueueRequesterAnswer(std::to_string(IDCANCEL));
  EXPECT_FALSE(openRecentFile(1));
  gbCuesImported = false;
  EXPECT_FALSE(guiHasQueuedAnswer()) << "the question was asked";
  EXPECT_EQ(boxLog.text(), "JIX 11\tCues have been imported from another cue file.\n\nDo you want to save your changes?\n");
  EXPECT_EQ(gnRecentFileCount, 2);
  EXPECT_EQ(gsCueFile, a);
  EXPECT_TRUE(requests().empty());
  gaRecentFiles = {};
  gnRecentFileCount = 0;
}

TEST_F(Lifecycle, NewProductionIsCurrentAndOpensTheEditor) {
  loadGoodProduction();
  const int nLoadedProd = grProd.nProdRef;
  const int32_t hCue = preChangeCueS(aCue[1].sDescr, "Description", 1);
  aCue[1].sDescr = "Edited";
  postChangeCueS(hCue, "Edited", 1);
  ASSERT_TRUE(undoAvailable());
  gnCueFileBuild = 20010101;
  gnEditorCueReqd = 0;
  gnRAIStatus = 0;
  processCueFileRequest(JIX_SAM_NEW_CUE_FILE, 0, 0);
  EXPECT_EQ(gnRAIStatus & 1, 1) << "a remote app's next status request tells of the new production";
  EXPECT_EQ(gnLastCue, 0);
  EXPECT_FALSE(undoAvailable());  // the loaded production's history went with it
  EXPECT_FALSE(changedSinceLastSave());
  // A production of its own: changes of its header are recorded for undo.
  EXPECT_GT(grProd.nProdRef, nLoadedProd);
  const int32_t h = preChangeProdS(grProd.sTitle, "Title");
  EXPECT_GT(h, 0);
  postChangeProdS(h, grProd.sTitle);
  EXPECT_TRUE(gsCueFile.empty());
  EXPECT_EQ(gnCueFileBuild, grBuild.nBuildDate);
  EXPECT_EQ(gnEditorCueReqd, -1);
  EXPECT_TRUE(gbEditorStartReqd);
}

// New items and sub-cues start from the default records, whose devices
// must be those of the production just opened, not of the one open before.
TEST_F(Lifecycle, AnOpenedProductionsAutoIncludedDevicesBecomeTheNewCueDefaults) {
  tyAudioLogicalDev& out = giveAStageOutput();
  out.sDfltDBTrim = "-6";
  out.fDfltTrimFactor = dbTrimStringToFactor("-6");
  tyVidAudLogicalDev& vid = grProd.aVidAudLogicalDevs[0];
  vid.sLogicalDev = "Screen";
  vid.nDevType = JIX_DEVTYPE_VIDEO_AUDIO;
  vid.nNumChans = 2;
  vid.bAutoInclude = true;
  addCue("Q1");
  const std::string path = home.path() + "/Stage.jix11";
  save(path);
  // What the production open before left in the defaults.
  for (tyAud* a : {&grAudDef, &grAudNew}) a->sLogicalDev[0] = "Front";
  for (tySub* s : {&grSubDef, &grSubNew}) {
    s->sPLLogicalDev[0] = "Front";
    s->sVideoLogicalAudioDev = "Front video";
  }
  load(path);
  ASSERT_EQ(grProd.aAudioLogicalDevs[0].sLogicalDev, "Stage");
  EXPECT_EQ(grAudDef.sLogicalDev[0], "Stage");
  EXPECT_EQ(grAudDef.sDBTrim[0], "-6");
  EXPECT_EQ(grSubDef.sPLLogicalDev[0], "Stage") << "a new playlist sub-cue plays on it";
  EXPECT_EQ(grAudNew.sLogicalDev[0], "Stage");
  EXPECT_EQ(grSubNew.sPLLogicalDev[0], "Stage");
  EXPECT_EQ(grSubDef.sVideoLogicalAudioDev, "Screen") << "a new video sub-cue sounds on it";
}

TEST_F(Lifecycle, SecondProductionIsReadBesideTheFirstWithoutTouchingIt) {
  addCue("I1");
  addSub(addCue("I2"), "N");
  grProd.sTitle = "Import";
  const std::string saved = home.path() + "/Import.jix11";
  save(saved);
  gnLastCue = gnLastSub = 0;
  grProd = grProdDef;
  const std::string good = loadGoodProduction();
  const int keyBefore = aCue[1].nNodeKey;

  gs2ndCueFile = saved;
  processCueFileRequest(JIX_SAM_LOAD_JIX_CUE_FILE, 2, 0);
  EXPECT_FALSE(gb2ndCueFileOpen);
  ASSERT_EQ(gn2ndLastCue, 2);
  EXPECT_EQ(a2ndCue[2].sCue, "I2");
  EXPECT_EQ(a2ndSub[a2ndCue[2].nFirstSubIndex].sSubType, "N");
  EXPECT_EQ(gr2ndProd.sTitle, "Import");
  EXPECT_EQ(a2ndCue[3], grCueDef);
  EXPECT_NE(a2ndCue[1].nNodeKey, 0);
  EXPECT_EQ(gnLastCue, 3);
  EXPECT_EQ(aCue[1].sCue, "Q1");
  EXPECT_EQ(grProd.sTitle, "Good");
  EXPECT_EQ(aCue[1].nNodeKey, keyBefore);
  EXPECT_EQ(gsCueFile, good);

  boxLog.take();
  gs2ndCueFile = home.path() + "/nothing.jix11";
  WIM_load2ndCueFile();
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0], "Error opening file " + gs2ndCueFile);
}

TEST_F(Lifecycle, MissingMediaFilesAreListedForTheLocator) {
  const std::string here = home.path() + "/here.wav";
  jixtest::writeFile(here, "RIFF");
  const std::string path = home.path() + "/Media.jix11";
  jixtest::writeFile(path,
                     "<?xml version=\"1.0\"?>\r\n<Production>\r\n<Cue><CueId>Q1</CueId><Sub><SubType>F</SubType>"
                     "<AudioFile><FileName>$(Cue)\\gone.wav</FileName></AudioFile></Sub>"
                     "<Sub><SubType>F</SubType><AudioFile><FileName>$(Cue)\\here.wav</FileName></AudioFile></Sub>"
                     "<Sub><SubType>F</SubType><AudioFile><AudPlaceHolder>1</AudPlaceHolder></AudioFile></Sub></Cue>\r\n"
                     "</Production>\r\n");
  gbShowFileLocatorReqd = false;
  load(path);
  ASSERT_EQ(gnLastAud, 3);
  EXPECT_TRUE(sanityCheck());  // the items are linked as the consistency check wants
  ASSERT_EQ(gaMissingFile.size(), 1u);
  EXPECT_EQ(gaMissingFile[0].sFileName, home.path() + "/gone.wav");
  EXPECT_EQ(gaMissingFile[0].nAudPtr, 1);
  // During start-up the locator waits for the main window.
  EXPECT_EQ(gbShowFileLocatorReqd, gbInitialising);
}

TEST_F(Lifecycle, SecondProductionConvertsOnlyItsGoToAndSetPositionNotes) {
  addCue("Q1");
  const std::string path = home.path() + "/Old.jixq";
  jixtest::writeFile(path,
                     "<?xml version=\"1.0\"?>\r\n<Production>\r\n<Head><Version>10.2.0</Version></Head>\r\n"
                     "<Cue><CueId>A</CueId><Description>$goto B</Description><Sub><SubType>N</SubType></Sub></Cue>\r\n"
                     "<Cue><CueId>B</CueId><Description>$setpos A 0:05</Description><Sub><SubType>N</SubType></Sub></Cue>\r\n"
                     "<Cue><CueId>C</CueId><Description>$run x.exe</Description><Sub><SubType>N</SubType></Sub></Cue>\r\n"
                     "</Production>\r\n");
  gs2ndCueFile = path;
  WIM_load2ndCueFile();
  ASSERT_EQ(gn2ndLastCue, 3);
  EXPECT_EQ(a2ndSub[a2ndCue[1].nFirstSubIndex].sSubType, "G");
  const tySub& t = a2ndSub[a2ndCue[2].nFirstSubIndex];
  EXPECT_EQ(t.sSubType, "T");
  EXPECT_EQ(t.nSetPosTime, 5000);
  EXPECT_EQ(a2ndSub[a2ndCue[3].nFirstSubIndex].sSubType, "N");
  EXPECT_EQ(a2ndCue[3].sDescr, "$run x.exe");
  EXPECT_EQ(gnLastCue, 1);  // the production in memory is not touched
  EXPECT_EQ(aCue[1].sCue, "Q1");
}

// A production read for an import finds the devices of its control sends
// and lighting among its own devices, whatever devices of those names the
// production in memory has (or lacks).
TEST_F(Lifecycle, SecondProductionTypesItsMessagesByItsOwnDevices) {
  grProd.aCtrlSendLogicalDevs[0].sLogicalDev = "Desk";
  grProd.aCtrlSendLogicalDevs[0].nDevType = 7;  // a network output here
  const std::string path = home.path() + "/Other.jix11";
  jixtest::writeFile(path,
                     "<?xml version=\"1.0\"?>\r\n<Production>\r\n<Head><Version>11.5.0</Version>"
                     "<PRLTDevice><PRLTLogicalDev>Dimmers</PRLTLogicalDev><PRLTDevType>DMXOut</PRLTDevType></PRLTDevice>"
                     "<PRCSDevice><PRCSLogicalDev>Desk</PRCSLogicalDev><PRCSDevType>MIDIOut</PRCSDevType></PRCSDevice>"
                     "<PRCSDevice><PRCSLogicalDev>Port</PRCSLogicalDev><PRCSDevType>RS232Out</PRCSDevType></PRCSDevice>"
                     "</Head>\r\n<Cue><CueId>A</CueId><Sub><SubType>M</SubType>"
                     "<ControlMessage><CMLogicalDev>Desk</CMLogicalDev><MSMsgType>PC127</MSMsgType></ControlMessage>"
                     "<ControlMessage><CMLogicalDev>Port</CMLogicalDev><RS232Data>GO</RS232Data></ControlMessage></Sub>"
                     "<Sub><SubType>K</SubType><LTLogicalDev>Dimmers</LTLogicalDev></Sub></Cue>\r\n</Production>\r\n");
  gs2ndCueFile = path;
  WIM_load2ndCueFile();
  ASSERT_EQ(gn2ndLastSub, 2);
  EXPECT_EQ(a2ndSub[1].aCtrlSend[0].nCSDevType, 5);
  EXPECT_EQ(a2ndSub[1].aCtrlSend[1].nCSDevType, 6);
  EXPECT_EQ(a2ndSub[2].nLTDevType, 4);
}

// After start-up a load asks for the splash window and makes the first
// enabled cue the cue to go; during start-up the main window's loading does.
TEST_F(Lifecycle, LoadAfterStartUpAsksForTheSplashAndSetsTheCueToGo) {
  const int c1 = addCue("Q1");
  aCue[c1].bEnabled = false;
  // A cue to go is one that can be ready: it has a sub-cue.
  addSub(addCue("Q2"), "N");
  const std::string path = home.path() + "/Go.jix11";
  save(path);
  const bool initialising = gbInitialising;
  gbInitialising = true;
  gbShowSplashReqd = false;
  gnCueToGo = 0;
  load(path);
  EXPECT_FALSE(gbShowSplashReqd);
  EXPECT_EQ(gnCueToGo, 0);
  gbInitialising = false;
  load(path);
  gbInitialising = initialising;
  EXPECT_TRUE(gbShowSplashReqd);
  EXPECT_EQ(gnCueToGo, 2);
  gbShowSplashReqd = false;
}

// The cue-control summary shown after a load gives way to what the show
// reports next (a text sent by a control-send cue, a message received):
// held for its six seconds, the first Go's report would not be seen.
TEST_F(Lifecycle, TheCueControlSummaryOfALoadGivesWayToTheShowsNextReport) {
  addCue("Q1");
  const std::string path = home.path() + "/Summary.jix11";
  save(path);
  const bool initialising = gbInitialising;
  gbInitialising = false;
  const jixtest::MidiCueControl midi;
  load(path);
  gbInitialising = initialising;
  EXPECT_EQ(gsStatusText.rfind("MIDI Control Enabled.", 0), 0u) << gsStatusText;
  WMN_setStatusField("Q1 sent", 2, 0);
  EXPECT_EQ(gsStatusText, "Q1 sent");
  WMN_setStatusField("", 0, 0);
}

// The devices are reviewed before the production's media open: a cue added
// meanwhile in the editor plays on this production's outputs, not on those
// of the production open before.
TEST_F(Lifecycle, ACueAddedDuringTheDeviceReviewTakesTheOpenedProductionsDevices) {
  giveAStageOutput();
  addCue("Q1");
  const std::string path = home.path() + "/Stage.jix11";
  save(path);
  for (tyAud* a : {&grAudDef, &grAudNew}) a->sLogicalDev[0] = "Front";
  for (tySub* s : {&grSubDef, &grSubNew}) s->sPLLogicalDev[0] = "Front";
  gbChgDevMapReqd = true;  // the answer: review the devices
  gbProdPropertiesReqd = false;
  gsCueFile = path;
  processCueFileRequest(JIX_SAM_LOAD_JIX_CUE_FILE, 1, 0);
  ASSERT_TRUE(gbProdPropertiesReqd);
  EXPECT_EQ(grAudDef.sLogicalDev[0], "Stage");
  EXPECT_EQ(grAudNew.sLogicalDev[0], "Stage");
  EXPECT_EQ(grSubNew.sPLLogicalDev[0], "Stage") << "a new playlist sub-cue plays on it";
  gbProdPropertiesReqd = false;
}

// A surface's port is found again by its exact name; a long port name cut to
// the port-name length can end in a blank, which must come back from the file.
TEST_F(Lifecycle, TheSurfacePortNamesComeBackFromTheFileBlanksIncluded) {
  grCtrlSetup = grCtrlSetupDef;
  grCtrlSetup.nController = 2;
  grCtrlSetup.nCtrlConfig = 2;
  grCtrlSetup.sCtrlMidiIn = "BCR2000 Port 1 ";
  grCtrlSetup.sCtrlMidiOut = " BCR2000 Out";
  addCue("Q1");
  const std::string path = home.path() + "/ctrl3.jix11";
  save(path);
  grCtrlSetup = grCtrlSetupDef;
  load(path);
  EXPECT_EQ(grCtrlSetup.sCtrlMidiIn, "BCR2000 Port 1 ");
  EXPECT_EQ(grCtrlSetup.sCtrlMidiOut, " BCR2000 Out");
  EXPECT_TRUE(grCtrlSetup.bCtrlActive);
  grCtrlSetup = grCtrlSetupDef;
}

// A production read from a file keeps its names as they stand, a blank at an
// end included; a name that refers to a cue or a device must come back from
// the next save the same, or the reopened production no longer finds it.
TEST_F(Lifecycle, NamesReferringToACueOrADeviceComeBackWithTheirBlanks) {
  struct tyCase {
    const char* what;
    std::function<void(int nSub)> set;      // on the second cue's sub-cue
    std::function<std::string()> reopened;  // the reference after reopening
    std::string expected;
  };
  auto secondSub = [] { return aCue[2].nFirstSubIndex; };
  const std::vector<tyCase> cases = {
      {"level change's cue", [](int s) { aSub[s].sSubType = "L"; aSub[s].sLCCue = "Q1 "; aSub[s].nLCSubNo = 1; },
       [&] { return std::string(aSub[secondSub()].sLCCue); }, "Q1 "},
      {"auto-start's cue",
       [](int) {
         aCue[2].nActivationMethod = JIX_ACT_AUTO;
         aCue[2].nAutoActCueSelType = 0;
         aCue[2].sAutoActCue = "Q1 ";
       },
       [] { return std::string(aCue[2].sAutoActCue); }, "Q1 "},
      {"enable/disable's last cue",
       [](int s) {
         aSub[s].sSubType = "J";
         aSub[s].aEDCueItem[0].sEDCueFirst = "Q1 ";
         aSub[s].aEDCueItem[0].sEDCueLast = " Q3";
       },
       [&] { return std::string(aSub[secondSub()].aEDCueItem[0].sEDCueLast); }, " Q3"},
      {"preview device", [](int) { grProd.sPreviewDevice = "Rear "; },
       [] { return std::string(grProd.sPreviewDevice); }, "Rear "},
      {"live-input test output", [](int) { grProd.sOutputDevForLiveTest = "Rear "; },
       [] { return std::string(grProd.sOutputDevForLiveTest); }, "Rear "},
  };
  for (const tyCase& k : cases) {
    SCOPED_TRACE(k.what);
    grProd = grProdDef;
    gnLastCue = gnLastSub = gnLastAud = gnLastFileData = 0;
    grProd.aAudioLogicalDevs[0].sLogicalDev = "Front";
    grProd.aAudioLogicalDevs[0].nNumChans = 2;
    grProd.aAudioLogicalDevs[1].sLogicalDev = "Rear ";
    grProd.aAudioLogicalDevs[1].nNumChans = 2;
    grProd.aAudioLogicalDevs[1].nDevType = 0;
    addSub(addCue("Q1 "), "N");
    k.set(addSub(addCue("Q2"), "N"));
    addSub(addCue(" Q3"), "N");
    const std::string path = home.path() + "/names.jix11";
    save(path);
    grProd = grProdDef;
    gnLastCue = gnLastSub = 0;
    load(path);
    ASSERT_EQ(gnLastCue, 3);
    ASSERT_EQ(aCue[1].sCue, "Q1 ");
    EXPECT_EQ(k.reopened(), k.expected);
  }
}

// A new production made while the production left waited for its devices to
// be reviewed is not held to that review: its cues open their media as in
// any new production, also while the editor stays open.
TEST_F(Lifecycle, ANewProductionMadeDuringTheDeviceReviewOpensItsCues) {
  addCue("Q1");
  const std::string path = home.path() + "/Review.jix11";
  save(path);
  gbChgDevMapReqd = true;  // the answer: review the devices
  gsCueFile = path;
  processCueFileRequest(JIX_SAM_LOAD_JIX_CUE_FILE, 1, 0);
  ASSERT_TRUE(gbDevChgsRequired) << "the production waits for the review";
  processCueFileRequest(JIX_SAM_NEW_CUE_FILE, 0, 0);
  EXPECT_FALSE(gbDevChgsRequired) << "the new production waits for no review";
  EXPECT_FALSE(gbProdPropertiesReqd);
  const int q = addCue("N1");
  aCue[q].bCueCurrentlyEnabled = true;
  aCue[q].bUnloaded = true;
  loadOneCue(q);
  EXPECT_FALSE(aCue[q].bUnloaded) << "the new production's cue is opened";
  gbDevChgsRequired = gbProdPropertiesReqd = gbShowAudioDevsTab = false;
}
