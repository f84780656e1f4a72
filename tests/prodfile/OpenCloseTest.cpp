// Closing and clearing a production, the start-up choice of the production,
// placeholders in stored names, file names from titles, and the binding of
// control-send devices to this computer's ports.
#include <gtest/gtest.h>

#include "ProdFileTest.h"
#include "TempHome.h"
#include "audio/VUDisplay.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/Network.h"
#include "control/RS232.h"
#include "devmap/DevMapHandler.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/CueFileLifecycle.h"
#include "startup/Globals.h"
#include "startup/Prefs.h"
#include "startup/StartUp.h"
#include "ui/SaveState.h"

namespace {

class OpenClose : public ProdFileTest {
protected:
  void SetUp() override {
    ProdFileTest::SetUp();
    gsDevMapsPath = home.path() + "/DevMaps/";
    gsCommandLineFile.clear();
    gnRecentFileCount = 0;
    gbMayOpenMostRecentFile = true;
  }
  void TearDown() override {
    gsCommandLineFile.clear();
    gnRecentFileCount = 0;
    gaMidiOutDevice.clear();
    gnNumMidiOutDevs = 0;
    gaRS232Control.clear();
    gnMaxRS232Control = -1;
    ProdFileTest::TearDown();
  }
  // Saves a production of one cue under name in the temporary home.
  std::string saveProduction(const std::string& name, const std::string& title) {
    gnLastCue = 1;
    aCue.ensureSize(3);
    aCue[1] = grCueDef;
    aCue[1].sCue = "Q1";
    grProd.sTitle = title;
    const std::string path = home.path() + "/" + name;
    save(path);
    gnLastCue = 0;
    return path;
  }
  jixtest::TempHome home;
};

// The empty production left by closing and clearing: one stereo output
// "Front" with a fresh id, a fresh production id, no file name, no cues.
TEST_F(OpenClose, CloseAndClearLeaveTheDefaultProductionWithItsDefaultDevice) {
  const std::string path = saveProduction("Show.jix11", "Show");
  gsCueFile = path;
  loadCueFile();
  ASSERT_EQ(gnLastCue, 1);
  ASSERT_EQ(grProd.sTitle, "Show");
  const std::string idBefore = grProd.sProdId;
  const int devIdBefore = gnLastDevId;
  gbSettingsChanged = gbNewDevMapFile = gbCloseCueFileReqd = true;
  gbCtrlSurfaceSettingsChanged = gbCtrlSurfaceEQChanged = true;

  closeCueFile();
  EXPECT_EQ(gnLastCue, 0);
  EXPECT_TRUE(gsCueFile.empty());
  EXPECT_TRUE(grProd.sTitle.empty());
  EXPECT_NE(grProd.sProdId, idBefore);
  EXPECT_FALSE(gbSettingsChanged || gbNewDevMapFile || gbCloseCueFileReqd);
  EXPECT_FALSE(gbCtrlSurfaceSettingsChanged || gbCtrlSurfaceEQChanged);
  const tyAudioLogicalDev& front = grProd.aAudioLogicalDevs[0];
  EXPECT_EQ(front.sLogicalDev, "Front");
  EXPECT_EQ(front.nDevType, 0);
  EXPECT_EQ(front.nNumChans, 2);
  EXPECT_TRUE(front.bAutoInclude);
  EXPECT_GT(front.nDevId, devIdBefore);
  EXPECT_TRUE(grProd.aAudioLogicalDevs[1].sLogicalDev.empty());
  EXPECT_EQ(grProd.sPreviewDevice, "Front");
  EXPECT_EQ(gnCueEnd, 1);

  const int idAfterClose = front.nDevId;
  clearCueFile();
  EXPECT_EQ(grProd.aAudioLogicalDevs[0].sLogicalDev, "Front");
  EXPECT_GT(grProd.aAudioLogicalDevs[0].nDevId, idAfterClose);
}

// Start-up opens the production named on the command line, else the most
// recent one while it exists and the user allows it, else none.
TEST_F(OpenClose, StartUpOpensTheCommandLineFileElseTheMostRecentOne) {
  const std::string recent = saveProduction("Recent.jix11", "Recent");
  const std::string named = saveProduction("Named.jix11", "Named");
  gaRecentFiles[1] = recent;
  gnRecentFileCount = 1;

  gsCommandLineFile = named;
  openMostRecentFile();
  EXPECT_EQ(gsCueFile, named);
  EXPECT_EQ(grProd.sTitle, "Named");

  gsCommandLineFile.clear();
  openMostRecentFile();
  EXPECT_EQ(gsCueFile, recent);
  EXPECT_EQ(grProd.sTitle, "Recent");

  gbMayOpenMostRecentFile = false;  // the previous start never finished
  openMostRecentFile();
  EXPECT_TRUE(gsCueFile.empty());
  EXPECT_EQ(gnLastCue, 0);

  gbMayOpenMostRecentFile = true;
  gaRecentFiles[1] = home.path() + "/Deleted.jix11";
  openMostRecentFile();
  EXPECT_TRUE(gsCueFile.empty());
  EXPECT_EQ(grProd.aAudioLogicalDevs[0].sLogicalDev, "Front");
}

TEST_F(OpenClose, PlaceholdersExpand) {
  gsCueFolder = "/shows/Show/";
  grGeneralOptions.sInitDir = "/media/init/";
  gsAppPath = "/opt/jix/";
  gsMyDocumentsPath = home.documents() + "/";
  struct Case {
    const char* stored;
    std::string expanded;
  } cases[] = {
      {"$(Cue)\\Audio\\a.wav", "/shows/Show/Audio/a.wav"},
      {"$(CUE)/a.wav", "/shows/Show/a.wav"},
      {"$(init)x.wav", "/media/init/x.wav"},
      {"$(initdir)x.wav", "/media/init/x.wav"},
      {"$(AppPath)jingle.wav", "/opt/jix/jingle.wav"},
      {"$(mydocs)a.wav", home.documents() + "/a.wav"},
      {"x$(mydocs)a.wav", "x$(mydocs)a.wav"},  // only at the start
      {"/plain/a.wav", "/plain/a.wav"},
      {"C:\\Show\\a$b.wav", "C:/Show/a$b.wav"},  // a "$" that begins no placeholder
      {"$(Cue)a\\$(cue)b.wav", "/shows/Show/a//shows/Show/b.wav"},
      {"a.wav$", "a.wav$"},
  };
  for (const auto& c : cases) EXPECT_EQ(decodeFileName(c.stored, true, true, false), c.expanded) << c.stored;
  // A program's parameters are no path: their backslashes stay, but for
  // those of a path a placeholder begins.
  const Case params[] = {
      {"$(Cue)\\docs\\notes.txt -e a\\.b", "/shows/Show/docs/notes.txt -e a\\.b"},
      {"-e a\\.b \"$(Cue)\\my docs\\n.txt\" x\\y", "-e a\\.b \"/shows/Show/my docs/n.txt\" x\\y"},
      {"$(init)sub\\x.txt a\\b", "/media/init/sub/x.txt a\\b"},
  };
  for (const auto& c : params) EXPECT_EQ(decodeFileName(c.stored, true, false, false), c.expanded) << c.stored;
  gs2ndCueFolder = "/import/";
  EXPECT_EQ(decodeFileName("$(Cue)b.wav", false, true, false), "/import/b.wav");
}

TEST_F(OpenClose, FileNamesFromTitlesStopAtTheFirstForbiddenCharacter) {
  EXPECT_EQ(suggestFileNameFromTitle("  Hamlet: Act 1  "), "Hamlet");
  EXPECT_EQ(suggestFileNameFromTitle("What? / Who"), "What");
  EXPECT_EQ(suggestFileNameFromTitle(":Leading colon"), "");
  EXPECT_EQ(suggestFileNameFromTitle("Plain Title"), "Plain Title");
}

// Control-send devices of the control map bind to the first port of their
// name or to the dummy port; a serial port takes the production's settings.
TEST_F(OpenClose, ControlSendDevicesBindToTheirPorts) {
  gaMidiOutDevice = {{"Synth", false}, {"Synth", false}, {"Dummy Out", true}};
  gnNumMidiOutDevs = 3;
  gaRS232Control.resize(2);
  gaRS232Control[0].sRS232PortAddress = "/dev/ttyS0";
  gaRS232Control[1].sRS232PortAddress = "Dummy";
  gaRS232Control[1].bDummy = true;
  gnMaxRS232Control = 1;

  grProd.aCtrlSendLogicalDevs[0].sLogicalDev = "Keys";
  grProd.aCtrlSendLogicalDevs[0].nDevType = 5;
  grProd.aCtrlSendLogicalDevs[1].sLogicalDev = "Proj";
  grProd.aCtrlSendLogicalDevs[1].nDevType = 6;
  grProd.aCtrlSendLogicalDevs[1].nBaudRate = 19200;
  gaDevMap.assign(21, grDevMapDef);
  gaDevMap[0].bDevMapC = true;
  gaDevMap[0].nFirstDevIndex = 0;
  gnLastDevMap = 0;
  grProd.nDevMapCPtr = 0;
  auto dev = [](const char* logical, int type, const char* phys, bool dummy) {
    tyDev d = grDevDef;
    d.bExists = true;
    d.nDevGrp = 5;
    d.nDevType = type;
    d.sLogicalDev = logical;
    d.sPhysicalDev = phys;
    d.bDummy = dummy;
    return d;
  };
  // The projector's port is named in other letter case than the port list:
  // the map check accepts it, so the binder must too.
  gaDev = {dev("Keys", 5, "Synth", false), dev("Proj", 6, "/DEV/TTYS0", false), dev("Spare", 5, "", false),
           dev("Test", 5, "Anything", true)};
  for (int i = 0; i < 4; ++i) gaDev[i].nNextDevIndex = i < 3 ? i + 1 : -1;
  gnLastDev = 3;

  EXPECT_EQ(mapCtrlLogicalDevsToPhysicalDevs(), 0);  // nothing missing: no box
  EXPECT_EQ(gaDev[0].nPhysDevPtr, 0);  // the first of two ports with the name
  EXPECT_TRUE(gaMidiOutDevice[0].bCtrlSend);
  EXPECT_EQ(gaDev[1].nPhysDevPtr, 0);
  EXPECT_EQ(gaRS232Control[0].nBaudRate, 19200);
  EXPECT_EQ(gaDev[2].nPhysDevPtr, -1);  // no physical device: neither bound nor reported
  EXPECT_EQ(gaDev[3].nPhysDevPtr, 2);   // bound to the dummy port
  EXPECT_FALSE(gbMappingDevs);

  // The synthesiser unplugged and the ports listed again: Keys keeps no
  // port number, which would now name the organ; nothing sends to it.
  gaMidiOutDevice = {{"Organ", false}, {"Dummy Out", true}};
  gnNumMidiOutDevs = 2;
  EXPECT_EQ(mapCtrlLogicalDevsToPhysicalDevs(), 1) << "Keys is missing";
  EXPECT_EQ(gaDev[0].nPhysDevPtr, -1);
  EXPECT_FALSE(gaMidiOutDevice[0].bCtrlSend);
  EXPECT_EQ(gaDev[3].nPhysDevPtr, 1) << "the dummy port at its new place";
}

TEST_F(OpenClose, AnUndeclaredControlSendDeviceBecomesASerialOutput) {
  grProd.aCtrlSendLogicalDevs[0].sLogicalDev = "Keys";
  grProd.aCtrlSendLogicalDevs[0].nDevType = 5;
  const int id = gnLastDevId;
  EXPECT_EQ(getDevTypeFromLogicalDev(grProd, 5, "Keys"), 5);
  EXPECT_EQ(getDevTypeFromLogicalDev(grProd, 5, "Relay"), 6);
  EXPECT_EQ(grProd.aCtrlSendLogicalDevs[1].sLogicalDev, "Relay");
  EXPECT_EQ(grProd.aCtrlSendLogicalDevs[1].nDevId, id + 1);
  EXPECT_EQ(getDevTypeFromLogicalDev(grProd, 5, "Relay"), 6);
  EXPECT_EQ(gnLastDevId, id + 1);  // found the second time, not added again
  EXPECT_EQ(getDevTypeFromLogicalDev(grProd, 4, "Relay"), -1);
  EXPECT_EQ(getDevTypeFromLogicalDev(grProd, 5, ""), -1);
}

}  // namespace
