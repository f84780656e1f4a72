#pragma once
// The fixture of the production-file tests: defaults set, message boxes
// logged instead of shown, and records saved and read back through the
// program's own writer and reader.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "BoxLog.h"
#include "SavedProduction.h"
#include "TempHome.h"
#include "audio/VUDisplay.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "platform/gui/Gui.h"
#include "playback/Threads.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/CueFileLifecycle.h"
#include "startup/Defaults.h"
#include "startup/Globals.h"

namespace {

// How often s occurs in text from position from on.
[[maybe_unused]] int occurrences(const std::string& text, const std::string& s, size_t from) {
  int n = 0;
  for (size_t p = text.find(s, from); p != std::string::npos; p = text.find(s, p + 1)) ++n;
  return n;
}

// The texts of the production file's boxes in a log: all but the warning
// that a production whose device map is not found gets a new one (a
// production a test here loads first makes its map) and the consistency
// check's report after a load. Those are the device-map and model tests' to
// check.
[[maybe_unused]] std::vector<std::string> prodFileMessages(const jixtest::BoxLog& log) {
  const std::string sNoMap = "Warning! No Device Map File found for Cue File ";
  std::vector<std::string> texts;
  for (const jixtest::tyLoggedBox& b : log.boxes())
    if (b.sText.rfind(sNoMap, 0) != 0 && b.sTitle != "JIX Sanity Check") texts.push_back(b.sText);
  return texts;
}

// With JIX_FUZZ_SEED_DIR set (scripts/fuzz-corpora sets it), each production
// a test saves is kept there too: the writer's own files, from every kind of
// record the tests build, seed the reader's fuzz target.
inline void keepAsFuzzSeed(const std::string& path) {
  const char* dir = std::getenv("JIX_FUZZ_SEED_DIR");
  if (!dir || !*dir) return;
  static int count = 0;
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "saved";
  for (char& c : name)
    if (c == '/') c = '_';
  std::error_code ec;
  std::filesystem::copy_file(path, std::string(dir) + "/" + name + "-" + std::to_string(++count) + ".jix11",
                             std::filesystem::copy_options::overwrite_existing, ec);
}

// Writes the records in memory to path as a whole production, through the
// safe save; gives the save's result.
[[maybe_unused]] int saveRecordsThroughTemp(const std::string& path) {
  const int result = jixtest::saveRecordsAsProduction(path);
  if (result == JIX_SAVE_OK) keepAsFuzzSeed(path);
  return result;
}

// A load ends by putting the first cue in place to go, which opens the first
// cues: their states, the errors of files not found, the play order (with the
// items' descriptions from it), the format an opened item turns out to have
// and its player position. None of it is stored, so the records read take
// these run-time fields as the load left them.
[[maybe_unused]] void takeRunTimeFields(tyCue& expect, const tyCue& got) {
  expect.nCueState = got.nCueState;
  expect.sErrorMsg = got.sErrorMsg;
  expect.nDispUpdateFlags = got.nDispUpdateFlags;
  expect.nGrdCuesRow = got.nGrdCuesRow;  // numbered by the load's linking, not stored
  // The arming of a time-of-day cue for today, done by the load.
  expect.sCurrTimeOfDay = got.sCurrTimeOfDay;
  expect.nTODStartDate = got.nTODStartDate;
}
[[maybe_unused]] void takeRunTimeFields(tySub& expect, const tySub& got) {
  expect.nSubState = got.nSubState;
  expect.sErrorMsg = got.sErrorMsg;
  expect.nFirstPlayIndex = got.nFirstPlayIndex;
  expect.nLastPlayIndex = got.nLastPlayIndex;
  expect.nCurrPlayIndex = got.nCurrPlayIndex;
  // The play order's text and the list times are worked out after the load.
  expect.sPlayOrder = got.sPlayOrder;
  expect.nPLTotalTime = got.nPLTotalTime;
  expect.nPLTestTime = got.nPLTestTime;
  expect.nPLUnplayedFilesTime = got.nPLUnplayedFilesTime;
  expect.nSubDuration = got.nSubDuration;
}
[[maybe_unused]] void takeRunTimeFields(tyAud& expect, const tyAud& got) {
  expect.nAudState = got.nAudState;
  expect.sErrorMsg = got.sErrorMsg;
  expect.bFileNotFoundSet = got.bFileNotFoundSet;
  expect.nPlayNo = got.nPlayNo;
  expect.nPrevPlayIndex = got.nPrevPlayIndex;
  expect.nNextPlayIndex = got.nNextPlayIndex;
  expect.sAudDescr = got.sAudDescr;
  expect.nFileFormat = got.nFileFormat;
  expect.qCurrFilePos = got.qCurrFilePos;
  // A run starts from the item's own positions and its saved levels.
  expect.nCurrStartAt = got.nCurrStartAt;
  expect.nCurrEndAt = got.nCurrEndAt;
  expect.fSavedBVLevel = got.fSavedBVLevel;
  expect.fBaseLevel = got.fBaseLevel;  // derived from the saved level
  expect.fLvlPtLevel = got.fLvlPtLevel;
  expect.fLvlPtPan = got.fLvlPtPan;
}

// Links and derives the records in memory as the program does after a load
// or an edit: the production that a save and a read have to give back.
[[maybe_unused]] void linkAsTheProgramDoes() {
  setCuePtrs(1);
  for (int c = 1; c <= gnLastCue; ++c)
    for (int s = aCue[c].nFirstSubIndex; s > 0; s = aSub[s].nNextSubIndex) setDerivedSubFields(s, true);
}

// Each read hands out new sub-cue reference numbers: the saved records' numbers,
// and the references to them, become those of the records read at the same
// places (subs holds every sub-cue in array order).
[[maybe_unused]] void takeReadersSubRefs(std::vector<tySub>& subs) {
  std::map<int, int> readersRef;
  for (size_t i = 0; i < subs.size(); ++i) readersRef[subs[i].nSubRef] = aSub[int(i) + 1].nSubRef;
  auto translate = [&](int& ref) {
    if (ref != -1) ref = readersRef.count(ref) ? readersRef[ref] : -2;
  };
  for (tySub& s : subs) {
    translate(s.nSubRef);
    translate(s.nLCSubRef);
    for (int& r : s.nSFRSubRef) translate(r);
  }
}

// The audio driver and its flags as a fresh process has them. A load whose
// device map holds control devices only leaves no driver and the library's
// flag off; the post-read stage takes an item's position from the library
// only while the library plays, so a later test in the same process would
// mean something else.
inline void useTheAudioDriverOfAFreshProcess() {
  gnCurrAudioDriver = 0;
  gbUseBASS = true;
  gbUseSMS = false;
  gbUseBASSMixer = false;
}

class ProdFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    setIndependantDefaults();
    setDefaultsForFile();
    grProd = grProdDef;
    gbSaveInOldFormat = false;
    // Start-up sets the program's build date, as a number and as the text saves name.
    grBuild.nBuildDate = 20261216;
    grBuild.sBuildDateTime = "2026/12/16 12:00";
    gbRecoveryInUse = false;
    gnLastCue = gnLastSub = gnLastAud = gnLastFileData = 0;
    useTheAudioDriverOfAFreshProcess();
    // A save writes the device map too, into this test's own folder.
    gsDevMapsPath = home.path() + "/DevMaps/";
    std::filesystem::create_directories(gsDevMapsPath);
    gbNewDevMapFile = false;
  }
  void TearDown() override {
    // An answer no box took is not left for a later test.
    while (guiHasQueuedAnswer()) guiTakeQueuedAnswer();
    gnLastCue = gnLastSub = gnLastAud = gnLastFileData = 0;
  }

  // Saves the records in memory to path through the safe save.
  void save(const std::string& path) {
    ASSERT_EQ(saveRecordsThroughTemp(path), JIX_SAVE_OK);
  }
  bool load(const std::string& path) {
    gsCueFile = path;
    openJIXCueFile();
    if (!gbCueFileOpen) return false;
    bool ok = readXMLCueFile(ghCueFile, true, gnCueFileStringFormat, gsCueFile);
    closeJIXCueFile(ghCueFile);
    return ok;
  }
  // Reads path as the other production an import reads.
  bool readForImport(const std::string& path) {
    tyTextFile f;
    if (!openTextFile(f, path)) return false;
    const int fmt = readByteOrderMark(f);
    const bool ok = readXMLCueFile(f, false, fmt, path);
    closeTextFile(f);
    return ok;
  }
  int addCue(const std::string& label) {
    int i = ++gnLastCue;
    aCue.ensureSize(i + 2);
    aCue[i] = grCueDef;
    aCue[i].sCue = label;
    return i;
  }
  int addSub(int cue, const std::string& type, const std::string& descr) {
    int s = ++gnLastSub;
    aSub.ensureSize(s + 2);
    aSub[s] = grSubDefForFile;
    aSub[s].sSubType = type;
    aSub[s].sSubDescr = descr;
    aSub[s].sCue = aCue[cue].sCue;
    int last = -1, count = 0;
    for (int k = aCue[cue].nFirstSubIndex; k > 0; k = aSub[k].nNextSubIndex, ++count) last = k;
    if (last < 0) aCue[cue].nFirstSubIndex = s;
    else aSub[last].nNextSubIndex = s;
    aSub[s].nPrevSubIndex = last;
    aSub[s].nSubNo = count + 1;
    return s;
  }

  // Appends a new item, playing fileName, to the chain of sub-cue sub.
  int addItem(int sub, const std::string& fileName) {
    int k = ++gnLastAud;
    aAud.ensureSize(k + 2);
    aAud[k] = grAudDefForFile;
    aAud[k].sFileName = fileName;
    aAud[k].sCue = aSub[sub].sCue;
    aAud[k].nSubNo = aSub[sub].nSubNo;
    int last = -1;
    for (int j = aSub[sub].nFirstAudIndex; j > 0; j = aAud[j].nNextAudIndex) last = j;
    if (last < 0) aSub[sub].nFirstAudIndex = k;
    else aAud[last].nNextAudIndex = k;
    return k;
  }

  // The production's two stereo audio outputs "Front" and "Rear".
  void addStereoOutputs() {
    const char* names[] = {"Front", "Rear"};
    for (int i = 0; i < 2; ++i) {
      grProd.aAudioLogicalDevs[i].sLogicalDev = names[i];
      grProd.aAudioLogicalDevs[i].nDevType = 0;
      grProd.aAudioLogicalDevs[i].nNumChans = 2;
    }
  }

  jixtest::TempHome home;
  jixtest::BoxLog boxLog;
  // The production file's boxes shown since the test began or the log was taken.
  std::vector<std::string> messages() const { return prodFileMessages(boxLog); }
};

}  // namespace
