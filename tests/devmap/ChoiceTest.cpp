// Checking a map against the devices present, the user's choice when it
// does not suit, and the loading of a production's device-map file.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>

#include "AudioServer.h"
#include "GuiEnv.h"
#include "QuestionWatch.h"
#include "DevMapFixture.h"
#include "audio/VUDisplay.h"
#include "control/SMSControl.h"
#include "devmap/DevMapHandler.h"
#include "platform/gui/Gui.h"
#include "prodfile/CueFileHandler.h"
#include "startup/CommonText.h"
#include "startup/Defaults.h"
#include "startup/Globals.h"
#include "startup/Prefs.h"
#include "startup/Splash.h"
#include "ui/PreWindows.h"

namespace {

constexpr int kFirstLine = 3001;    // the requester's message lines
constexpr int kFirstButton = 3515;  // and its buttons

class Choice : public DevMapTest {
protected:
  void SetUp() override {
    DevMapTest::SetUp();
    loadCommonText();  // the group names of the question
    gbCloseCueFileReqd = gbChgDevMapReqd = false;
    // Only the audio output is asked for in these productions.
    for (auto& v : grProd.aVidAudLogicalDevs) v = tyVidAudLogicalDev{};
    gnCurrAudioDriver = JIX_DRV_BASS_DS;
    addPhysDev("Speakers", 2, 0);
    setAudioOutput(0, "Front", 2, 7);
  }
  // A map of one stereo output "Front" on physical device sPhys, outputs 1-2.
  int mapWithFront(const std::string& sName, const std::string& sPhys) {
    const int m = addMap(sName);
    gaDevMap[m].nAudioDriver = JIX_DRV_BASS_DS;
    const int d = addDev(m, 1, JIX_DEVTYPE_AUDIO_OUT, "Front", sPhys, 7);
    gaDev[d].sOutputs = "1-2";
    gaDev[d].nFirst1BasedOutputChan = 1;
    gaDev[d].nNrOfOutputChans = 2;
    return m;
  }
  void selectMaps(int m) {
    grProd.nDevMapPtr = m;
    grProd.nDevMapCPtr = addMap(JIX_DEVMAPC_NAME, true);
  }
  // Maps and physical devices made again: physical device sPhys alone, with
  // nOutputs outputs, and the selected map "Studio" whose output Front has
  // the range given. Returns Front's index.
  int frontAloneOn(const std::string& sPhys, int nOutputs, const std::string& sOutputs, int nFirst, int nChans) {
    gnLastDevMap = -1;
    gnLastDev = -1;
    gnPhysicalDevCount = gnPhysDevSortedCount = 0;
    addPhysDev(sPhys, nOutputs, 0);
    const int m = mapWithFront("Studio", sPhys);
    const int d = gaDevMap[m].nFirstDevIndex;
    gaDev[d].sOutputs = sOutputs;
    gaDev[d].nFirst1BasedOutputChan = nFirst;
    gaDev[d].nNrOfOutputChans = nChans;
    selectMaps(m);
    return d;
  }
  std::string boxText(const std::string& sTitle) const {
    std::string all;
    for (const auto& b : shownBoxes())
      if (sTitle.empty() || b.sTitle == sTitle) all += b.sText + "\n";
    return all;
  }
};

// The device named by the map is not present: the question lists it under
// its group, marked as one that can be ignored; ignoring it for this run
// lets the production go on with this map.
TEST_F(Choice, AMissingDeviceIsAskedAboutAndCanBeIgnoredForThisRun) {
  ASSERT_TRUE(jixtest::startGuiOffscreen());
  const int m = mapWithFront("Studio", "Ghost");
  selectMaps(m);
  std::vector<std::string> lines;
  guiRunLater(20, [&] {
    for (int g = kFirstLine; guiIsGadget(g); ++g) lines.push_back(guiGetGadgetText(g));
    guiInjectClick(kFirstButton, 5, 5);  // "* Ignore these devices"
  });
  EXPECT_EQ(findValidDevMap(m, "/shows/Show.jix11"), m);
  std::string text;
  for (const auto& l : lines) text += l + "\n";
  EXPECT_NE(text.find("Checking Device Map 'Studio' for cue file 'Show.jix11'"), std::string::npos) << text;
  EXPECT_NE(text.find("    Audio Output\n        * Device 'Ghost' not found (not connected or not started?)"),
            std::string::npos)
      << text;
  const int d = gaDevMap[m].nFirstDevIndex;
  EXPECT_TRUE(gaDev[d].bIgnoreDevThisRun);
  EXPECT_EQ(gaDev[d].nDevState, 1);  // ignored devices count as in order
  EXPECT_FALSE(guiIsWindow(WZZ));
}

// The question takes its form from the last map tried: the selected map's
// output has no physical device (which alone asks the three-button form),
// but the other map lacks the output, so the user may still ignore or try
// again.
TEST_F(Choice, TheLastMapTriedDecidesTheFormOfTheQuestion) {
  ASSERT_TRUE(jixtest::startGuiOffscreen());
  const int a = mapWithFront("A", "");
  const int b = addMap("B");
  gaDevMap[b].nAudioDriver = JIX_DRV_BASS_DS;
  selectMaps(a);
  std::vector<std::string> buttons;
  guiRunLater(20, [&] {
    for (int g = kFirstButton; guiIsGadget(g); ++g) buttons.push_back(guiGetGadgetText(g));
    guiInjectClick(kFirstButton + static_cast<int>(buttons.size()) - 2, 5, 5);  // "Close cue file"
  });
  EXPECT_EQ(findValidDevMap(a, "/shows/Show.jix11"), -102);
  // Ignore, Try again, then the three of the short form (captions may wrap).
  EXPECT_EQ(buttons.size(), 5u);
}

// A failure of no one device (the map lacks the production's output) cannot
// be flagged; ignoring it goes on with the map rather than ask again.
TEST_F(Choice, IgnoringAFailureOfNoOneDeviceGoesOnWithTheMap) {
  ASSERT_TRUE(jixtest::startGuiOffscreen());
  const int m = addMap("Studio");
  gaDevMap[m].nAudioDriver = JIX_DRV_BASS_DS;
  selectMaps(m);
  int asked = 0, looks = 0;
  bool over = false;
  std::function<void()> answer = [&] {
    if (over) return;
    if (!guiIsWindow(WZZ)) {
      if (++looks < 100) guiRunLater(20, answer);  // for two seconds
      return;
    }
    ++asked;
    // Ignore the first time; the question again is answered by closing the file.
    guiInjectClick(asked == 1 ? kFirstButton : kFirstButton + 3, 5, 5);
    guiRunLater(200, answer);
  };
  guiRunLater(20, answer);
  EXPECT_EQ(findValidDevMap(m, "/shows/Show.jix11"), m);
  // The look still due runs here, and ends the looking.
  over = true;
  tyGuiEvent ev;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  while (std::chrono::steady_clock::now() < until) guiWaitEvent(50, ev);
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(gbCloseCueFileReqd);
}

// A map of another driver than the one running, with a device missing: on
// "Review/Change device map" the production's properties open on that map,
// and the engine runs its driver, as it would with the map in force, so
// that a test tone or a retry there goes through the driver the map names.
TEST_F(Choice, ReviewingAMapOfAnotherDriverRunsTheEngineOnThatDriver) {
  ASSERT_TRUE(jixtest::startGuiOffscreen());
  std::filesystem::create_directories(home.path() + "/Shows");
  jixtest::writeFile(gsCueFile, "a production");
  grProd.sProdId = "ABC";
  addPhysDev("Interface", 2, 0, true, JIX_DRV_BASS_ASIO);
  // The interface is listed already: nothing of this machine is probed.
  gaAudioDriverProbe[JIX_DRV_BASS_ASIO].bPhysDevsLoaded = true;
  gaAudioDriverProbe[JIX_DRV_BASS_ASIO].bInitDone = true;
  const int a = mapWithFront("A", "Ghost");
  gaDevMap[a].nAudioDriver = JIX_DRV_BASS_ASIO;
  selectMaps(a);
  ASSERT_FALSE(writeXMLDevMapFile("A", "ABC", false, false).empty());
  ASSERT_EQ(gnCurrAudioDriver, JIX_DRV_BASS_DS);
  bool asked = false;
  guiRunLater(20, [&] {
    asked = guiIsGadget(kFirstButton + 4);  // the five-button form
    guiInjectClick(kFirstButton + 2, 5, 5);  // "Review/Change device map"
  });
  EXPECT_EQ(openAndReadXMLDevMapFile(true), -101);
  EXPECT_TRUE(asked);
  ASSERT_EQ(grProd.sDevMapName, "A");
  EXPECT_EQ(gaDevMap[grProd.nDevMapPtr].nAudioDriver, JIX_DRV_BASS_ASIO);
  EXPECT_EQ(gnCurrAudioDriver, JIX_DRV_BASS_ASIO);
}

// A map of the audio server while no server answers: the connection
// question is asked once; its "Review/Change device map" stands, and the
// properties open without the engine trying to connect, and ask, again.
TEST_F(Choice, ReviewingAServerMapWhileNoServerAnswersAsksOnce) {
  ASSERT_TRUE(jixtest::startGuiOffscreen());
  std::filesystem::create_directories(home.path() + "/Shows");
  jixtest::writeFile(gsCueFile, "a production");
  grProd.sProdId = "ABC";
  jixtest::AudioServer server;
  gnSMSDefaultPort = server.port();
  server.stop();
  setSMSBootClock([] { return int64_t{600000}; });  // long after the computer started
  const int a = mapWithFront("A", "Ghost");
  gaDevMap[a].nAudioDriver = JIX_DRV_SMS_ASIO;
  selectMaps(a);
  ASSERT_FALSE(writeXMLDevMapFile("A", "ABC", false, false).empty());
  auto questions = std::make_unique<jixtest::QuestionWatch>(1);  // Review/Change device map
  EXPECT_EQ(openAndReadXMLDevMapFile(true), -101);
  const std::string asked = questions->askedText();
  questions.reset();
  setSMSBootClock(nullptr);
  gnSMSDefaultPort = 20000;
  EXPECT_EQ(std::count(asked.begin(), asked.end(), '\n'), 1) << asked;
  EXPECT_NE(gnCurrAudioDriver, JIX_DRV_SMS_ASIO);
}

TEST_F(Choice, AnotherMapThatPassesIsTakenAndAnnounced) {
  const int a = mapWithFront("A", "Ghost");
  const int b = mapWithFront("B", "Speakers");
  selectMaps(a);
  gsSelectedDevMap = "A";
  EXPECT_EQ(findValidDevMap(a, "/shows/Show.jix11"), b);
  EXPECT_NE(boxText("Show.jix11").find("Changing device map from 'A' to 'B'"), std::string::npos);
  EXPECT_EQ(gsSelectedDevMap, "B");
}

// A question or a notice about the map, shown while the production loads,
// lets the splash shown after the load close at its first tick; a map that
// suits without a word leaves the splash to wait for the engine.
TEST_F(Choice, AQuestionOrNoticeAboutTheMapLetsTheSplashCloseAtOnce) {
  struct Case {
    const char* sWhat;
    std::string sFirstPhys, sSecondPhys;  // empty second: no other map
    bool bQuestion;                       // the question is answered by ignoring
    bool bShown;
  } cases[] = {
      {"the map suits", "Speakers", "", false, false},
      {"another map is taken and announced", "Ghost", "Speakers", false, true},
      {"a missing device is asked about", "Ghost", "", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sWhat);
    gnLastDevMap = -1;
    gnLastDev = -1;
    const int a = mapWithFront("A", c.sFirstPhys);
    if (!c.sSecondPhys.empty()) mapWithFront("B", c.sSecondPhys);
    selectMaps(a);
    if (c.bQuestion) {
      ASSERT_TRUE(jixtest::startGuiOffscreen());
      guiRunLater(20, [] { guiInjectClick(kFirstButton, 5, 5); });  // "* Ignore these devices"
    }
    gbDialogShownWhileLoading = false;
    EXPECT_GE(findValidDevMap(a, "/shows/Show.jix11"), 0);
    EXPECT_EQ(gbDialogShownWhileLoading, c.bShown);
  }
  gbDialogShownWhileLoading = false;
}

TEST_F(Choice, OutputRangesMustFitTheDevice) {
  struct Case {
    int nOutputs;
    std::string sOutputs;
    int nFirst, nChans, nResult;
    std::string sMsg;
  } cases[] = {
      {4, "7-8", 7, 2, -6, "Insufficient outputs available on 'Four'. Require at least 8 but only 4 available."},
      {4, "3-4", 3, 2, 0, ""},
      {2, "L", 1, 1, 0, ""},
      {2, "1-1", 1, 1, -61, ""},  // one channel, not in a form the device offers
      {4, "", 0, 2, -4, "Outputs must be selected for Audio Output device Front"},
  };
  for (const auto& c : cases) {
    const int d = frontAloneOn("Four", c.nOutputs, c.sOutputs, c.nFirst, c.nChans);
    EXPECT_EQ(checkDevMap(grProd.nDevMapPtr, grProd.nDevMapCPtr), c.nResult) << c.sOutputs;
    EXPECT_EQ(gsDevMapCheckMsg, c.sMsg) << c.sOutputs;
    EXPECT_EQ(gaDev[d].nDevState, c.nResult == 0 ? 1 : 2) << c.sOutputs;
  }
}

// A production without a device-map file is warned about, gets a first map
// written into the device-map folder, and the next load reads that file.
TEST_F(Choice, AMissingFileIsMadeAndTheNextLoadReadsIt) {
  std::filesystem::create_directories(home.path() + "/Shows");
  jixtest::writeFile(gsCueFile, "a production");
  grProd.sProdId = "ABC";
  const std::string mapFile = gsDevMapsPath + "Show_ABC.jixd";

  const int first = openAndReadXMLDevMapFile(true);
  ASSERT_GE(first, 0);
  const std::string warned = boxText("Show.jix11");
  EXPECT_NE(warned.find("No Device Map File found for Cue File \"Show.jix11\""), std::string::npos) << warned;
  EXPECT_NE(warned.find("Show_ABC.jixd"), std::string::npos) << warned;
  EXPECT_TRUE(gbNewDevMapFile);
  ASSERT_TRUE(std::filesystem::exists(mapFile));
  EXPECT_EQ(grProd.sDevMapFile, mapFile);
  const std::string name = grProd.sDevMapName;
  const int d = getDevMapDevPtrForLogicalDev(1, "Front");
  ASSERT_GE(d, 0);
  const tyDev made = gaDev[d];
  EXPECT_EQ(made.sPhysicalDev, "Speakers");

  clearBoxes();
  gbNewDevMapFile = false;
  const int second = openAndReadXMLDevMapFile(true);
  ASSERT_GE(second, 0);
  EXPECT_EQ(boxText("").find("No Device Map File found"), std::string::npos);
  EXPECT_FALSE(gbNewDevMapFile);
  EXPECT_EQ(grProd.sDevMapName, name);
  const int d2 = getDevMapDevPtrForLogicalDev(1, "Front");
  ASSERT_GE(d2, 0);
  EXPECT_EQ(gaDev[d2].sPhysicalDev, made.sPhysicalDev);
  EXPECT_EQ(gaDev[d2].sOutputs, made.sOutputs);
  EXPECT_EQ(gaDev[d2].nNrOfOutputChans, made.nNrOfOutputChans);
}

// A production loaded before start-up has named the device-map folder or
// the user's documents folder: its first map is made in "JIX DevMaps" of
// the user's documents folder (made too, as a new home has none), the
// folder a user is told of, and nothing in whatever folder is current.
TEST_F(Choice, WithoutItsFoldersSetTheFirstMapIsMadeInTheUsersDocuments) {
  std::filesystem::create_directories(home.path() + "/Shows");
  jixtest::writeFile(gsCueFile, "a production");
  grProd.sProdId = "ABC";
  gsDevMapsPath.clear();
  gsMyDocumentsPath.clear();
  const jixtest::CurrentFolder current;
  ASSERT_GE(openAndReadXMLDevMapFile(true), 0);
  const std::string folder = home.documents() + "/JIX DevMaps/";
  EXPECT_EQ(gsDevMapsPath, folder);
  EXPECT_TRUE(std::filesystem::exists(folder + "Show_ABC.jixd"));
  EXPECT_NE(boxText("Show.jix11").find(folder), std::string::npos) << boxText("Show.jix11");
  EXPECT_EQ(current.held(), "");
}

// A corrupt device-map file is reported by name and line, kept beside the
// new one, and the production still gets a map made as for a missing file.
TEST_F(Choice, ACorruptFileIsKeptAndAFirstMapIsMade) {
  std::filesystem::create_directories(home.path() + "/Shows");
  jixtest::writeFile(gsCueFile, "a production");
  grProd.sProdId = "ABC";
  const std::string mapFile = gsDevMapsPath + "Show_ABC.jixd";
  const std::string corrupt = "<?xml version=\"1.0\"?>\n<DevMaps>\n<DevMap DevMapName=\"Studio\">\n<Dev";
  jixtest::writeFile(mapFile, corrupt);

  const int r = openAndReadXMLDevMapFile(true);
  ASSERT_GE(r, 0);
  const std::string all = boxText("");
  EXPECT_NE(all.find("Error in the XML file Show_ABC.jixd"), std::string::npos) << all;
  EXPECT_NE(all.find("Line: "), std::string::npos) << all;
  EXPECT_EQ(jixtest::readFile(mapFile + ".corrupt"), corrupt);
  ASSERT_TRUE(std::filesystem::exists(mapFile));
  EXPECT_NE(jixtest::readFile(mapFile), corrupt);
  EXPECT_GE(getDevMapDevPtrForLogicalDev(1, "Front"), 0);
}

// A control map of an ordinary map's name is told of with the diagnostic
// file written for it; where that file cannot be written, the box says so
// and offers no file to send.
TEST_F(Choice, AMapProblemNamesTheDiagnosticFileOnlyWhenItWasWritten) {
  const std::string sBlocker = home.path() + "/blocker";
  jixtest::writeFile(sBlocker, "a file where the folder should be");
  const std::string sDocuments = gsMyDocumentsPath;
  for (const bool bWritable : {true, false}) {
    SCOPED_TRACE(bWritable ? "written" : "not written");
    gaDevMap.clear();
    gnLastDevMap = -1;
    gnLastDev = -1;
    mapWithFront("Studio", "Speakers");
    addMap("Studio", true);
    gsMyDocumentsPath = bWritable ? home.documents() + "/" : sBlocker + "/";
    clearBoxes();
    EXPECT_EQ(validateDevMaps(), 0);
    const std::string sText = boxText("validateDevMaps");
    EXPECT_NE(sText.find("Duplicate Device Map Name found: Studio\nChanging duplicate name to Studio1"),
              std::string::npos) << sText;
    const std::string sLead = "Please email the diagnostic file \"";
    const size_t at = sText.find(sLead);
    if (bWritable) {
      ASSERT_NE(at, std::string::npos) << sText;
      const std::string sFile = sText.substr(at + sLead.size(), sText.find('"', at + sLead.size()) - at - sLead.size());
      EXPECT_TRUE(std::filesystem::exists(sFile)) << sFile;
      // The address the program names wherever it asks for a report.
      EXPECT_NE(sText.find("\" to " + gsSupportAddress), std::string::npos) << sText;
    } else {
      EXPECT_EQ(at, std::string::npos) << sText;
      EXPECT_NE(sText.find("Error creating " + sBlocker + "/JIX Diagnostics/"), std::string::npos) << sText;
    }
  }
  gsMyDocumentsPath = sDocuments;
}

// Under the audio server the outputs a map assigns are counted against those
// the server offers, a shared output once; an output not yet chosen (first
// output 0) is no output of the server and pushes no other device past it.
TEST_F(Choice, TheServersOutputsAreCountedOverTheOutputsChosen) {
  struct Case {
    const char* sName;
    std::vector<std::pair<int, int>> aDevs;  // first 1-based output, channels
    bool bFits;
    std::vector<int> aStates;
  } cases[] = {
      {"three pairs on six distinct outputs", {{1, 2}, {3, 2}, {9, 2}}, true, {1, 1, 1}},
      {"five pairs: the last one is past the eight offered", {{1, 2}, {3, 2}, {5, 2}, {7, 2}, {9, 2}}, false,
       {1, 1, 1, 1, 2}},
      {"a shared pair counts once", {{1, 2}, {3, 2}, {5, 2}, {7, 2}, {7, 2}}, true, {1, 1, 1, 1, 1}},
      {"a pair without outputs chosen yet", {{1, 2}, {3, 2}, {5, 2}, {7, 2}, {0, 2}}, true, {1, 1, 1, 1, 2}},
      {"a mono output without outputs chosen yet", {{1, 2}, {3, 2}, {5, 2}, {7, 2}, {0, 1}}, true,
       {1, 1, 1, 1, 2}},
  };
  const tySMSInfo rHeld = grSMSInfo;
  grSMSInfo.nOutputs = 8;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sName);
    gaDevForChecker.clear();
    grDevMapForChecker = grDevMapDef;
    for (size_t i = 0; i < c.aDevs.size(); ++i) {
      tyDev d = grDevDef;
      d.nDevGrp = 1;
      d.nDevType = JIX_DEVTYPE_AUDIO_OUT;
      d.sLogicalDev = "Out" + std::to_string(i);
      d.nFirst1BasedOutputChan = c.aDevs[i].first;
      d.nNrOfOutputChans = c.aDevs[i].second;
      d.nDevState = d.nFirst1BasedOutputChan < 1 ? 2 : 1;  // as the device check left it
      d.nPrevDevIndex = static_cast<int>(i) - 1;
      d.nNextDevIndex = i + 1 < c.aDevs.size() ? static_cast<int>(i) + 1 : -1;
      gaDevForChecker.push_back(d);
    }
    grDevMapForChecker.nFirstDevIndex = 0;
    gnLastDevForChecker = static_cast<int>(gaDevForChecker.size()) - 1;
    EXPECT_EQ(checkDevMapForCheckerSMSOutputsUsed(), c.bFits);
    std::vector<int> aStates;
    for (const tyDev& d : gaDevForChecker) aStates.push_back(d.nDevState);
    EXPECT_EQ(aStates, c.aStates);
  }
  grSMSInfo = rHeld;
}


// Under the audio server, another map that passes is taken with its
// outputs metered: the meters were built while the map selected first was
// still in force, and stayed empty until the group was built a second time.
TEST_F(Choice, AnotherServerMapTakenIsMeteredOnItsOutputs) {
  jixtest::AudioServer server(jixtest::AudioServerSetup{{{"Card A", 4, 8, 48000}}, 8, 16, 8});
  gnSMSDefaultPort = server.port();
  setSMSBootClock([] { return int64_t{600000}; });  // long after the computer started
  std::filesystem::create_directories(home.path() + "/Shows");
  jixtest::writeFile(gsCueFile, "a production");
  grProd.sProdId = "ABC";
  const int a = mapWithFront("A", "Ghost");
  const int b = mapWithFront("B", "Card A");
  gaDev[static_cast<size_t>(gaDevMap[b].nFirstDevIndex)].sOutputs = "3-4";
  gaDev[static_cast<size_t>(gaDevMap[b].nFirstDevIndex)].nFirst1BasedOutputChan = 3;
  gaDevMap[a].nAudioDriver = gaDevMap[b].nAudioDriver = JIX_DRV_SMS_ASIO;
  selectMaps(a);
  ASSERT_FALSE(writeXMLDevMapFile("A", "ABC", false, false).empty());
  ASSERT_EQ(setCurrAudioDriver(JIX_DRV_SMS_ASIO), JIX_DRV_SMS_ASIO);
  EXPECT_EQ(openAndReadXMLDevMapFile(true), getDevMapPtr("B")) << boxText("");
  EXPECT_EQ(grProd.sDevMapName, "B");
  EXPECT_TRUE(grASIOGroup.bInterfaceOpen);
  std::vector<int> aMetered;
  for (int n = 0; n < gnSMSOutputCount; ++n) aMetered.push_back(gaSMSOutput[static_cast<size_t>(n)].nOutputNo);
  EXPECT_EQ(aMetered, (std::vector<int>{2, 3}));
  EXPECT_EQ(grSMS.sVUCommand, "get vu o 2-3");
  closeSMSConnection();
  setSMSBootClock(nullptr);
  gnSMSDefaultPort = 20000;
}

// The speaker flags a shared-mode output's mixer is made with name its pair
// of outputs, and a single output's side; the swap preference exchanges the
// second and third pairs of a six- or eight-output card.
TEST_F(Choice, TheSpeakerFlagsFollowTheOutputPairAndTheSwapPreference) {
  const struct {
    bool bSwap;
    const char* sOutputs;
    int nFirst, nChans, nFlags;
  } cases[] = {
      {true, "3-4", 3, 2, 0x3000000}, {true, "5-6", 5, 2, 0x2000000}, {true, "5", 5, 1, 0x12000000},
      {false, "3-4", 3, 2, 0x2000000}, {false, "2", 2, 1, 0x21000000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.sOutputs) + (c.bSwap ? " swapped" : ""));
    grDriverSettings.bSwap34with56 = c.bSwap;
    const int d = frontAloneOn("Six", 6, c.sOutputs, c.nFirst, c.nChans);
    EXPECT_EQ(checkDevMap(grProd.nDevMapPtr, grProd.nDevMapCPtr), 0) << gsDevMapCheckMsg;
    EXPECT_EQ(gaDev[d].nBassSpeakerFlags, c.nFlags);
  }
  grDriverSettings.bSwap34with56 = false;
}

// A missing DMX interface is named with its serial number, which tells two
// interfaces of one model apart.
TEST_F(Choice, AMissingDMXInterfaceIsNamedWithItsSerial) {
  grProd.aLightingLogicalDevs[0].sLogicalDev = "Lx";
  grProd.aLightingLogicalDevs[0].nDevType = JIX_DEVTYPE_DMX_OUT;
  grProd.aLightingLogicalDevs[0].nDevId = 40;
  const int m = mapWithFront("Studio", "Speakers");
  selectMaps(m);
  const int x = addDev(grProd.nDevMapCPtr, JIX_DEVGRP_LIGHTING, JIX_DEVTYPE_DMX_OUT, "Lx", "DMX USB PRO", 40);
  gaDev[x].nDMXNumSerial = 12345;
  EXPECT_EQ(checkDevMap(m, grProd.nDevMapCPtr), -3);
  EXPECT_EQ(gsDevMapCheckMsg, "Device 'DMX USB PRO (12345)' not found (not connected or not started?)");
  EXPECT_EQ(gaDev[x].nDevState, 2);
}

}  // namespace
