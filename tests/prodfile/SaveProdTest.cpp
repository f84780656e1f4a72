#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <future>
#include <optional>

#include "SaveStick.h"
#include "BoxLog.h"
#include "TempHome.h"
#include "mainwin/FileCommands.h"
#include "mainwin/MainWindowLayout.h"
#include "mainwin/MainWindowState.h"
#include "model/CueCommon.h"
#include "platform/gui/Gui.h"
#include "platform/sys/Sys.h"
#include "playback/WorkerThreads.h"
#include "prodfile/ChangeState.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/CueFileLifecycle.h"
#include "prodfile/SideDatabase.h"
#include "startup/Defaults.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "startup/StartUpPhases.h"
#include "ui/SaveState.h"

namespace fs = std::filesystem;

namespace {

class SaveProd : public ::testing::Test {
protected:
  void SetUp() override {
    setIndependantDefaults();
    setDefaultsForFile();
    grProd = grProdDef;
    grProd.sTitle = "Panto";
    gnLastCue = gnLastSub = gnLastAud = 0;
    aCue.ensureSize(3);
    aCue[1] = grCueDef;
    aCue[1].sCue = "Q1";
    aCue[2] = grCueDef;  // the end-of-list entry
    gnLastCue = 1;
    gfnSaveFileDialog = [this](tySaveDialog& d) {
      dialogs.push_back(d);
      if (dialogAnswer.empty()) return false;
      d.sFileName = dialogAnswer;
      d.nFilterIndex = dialogFilter;
      return true;
    };
    gsStateFolderPath = home.state() + "/Orvane/";
    setRecoveryFilePath();
    gbSaveAsReqd = false;
    gbCueFileIsXML = true;
    folder = home.path() + "/Shows/";
    fs::create_directories(folder);
    gsDevMapsPath = home.path() + "/DevMaps/";
    fs::create_directories(gsDevMapsPath);
    gbNewDevMapFile = false;
  }
  void TearDown() override {
    gfnSaveFileDialog = nullptr;
    // An answer no box took is not left for a later test.
    while (guiHasQueuedAnswer()) guiTakeQueuedAnswer();
    gsCueFile.clear();
    gsCueFolder.clear();
    gnLastCue = 0;
    gbSaveInOldFormat = false;
  }
  jixtest::TempHome home;
  std::string folder;
  // The boxes shown since the test began or the log was taken; a question
  // takes the answer queued for it (guiQueueRequesterAnswer), else Yes.
  jixtest::BoxLog boxLog;
  std::vector<std::string> messages() const { return boxLog.texts(); }
  std::vector<std::string> titles() const {
    std::vector<std::string> out;
    for (const jixtest::tyLoggedBox& b : boxLog.boxes()) out.push_back(b.sTitle);
    return out;
  }
  // Q1's one sub-cue, a control send "Tune" on the MIDI output "Synth" whose
  // message nMsg plays the MIDI file tune.mid, item 1, with the links a
  // loaded production has.
  tyCtrlSend& midiFileSend(int nMsg) {
    grProd.aCtrlSendLogicalDevs[0].sLogicalDev = "Synth";
    grProd.aCtrlSendLogicalDevs[0].nDevType = 5;
    aCue[1].nFirstSubIndex = 1;
    aSub.ensureSize(3);
    aSub[1] = grSubDefForFile;
    aSub[1].sSubType = "M";
    aSub[1].sCue = "Q1";
    aSub[1].sSubDescr = "Tune";
    aSub[1].nSubNo = 1;
    aSub[1].nCueIndex = 1;
    gnLastSub = 1;
    aAud.ensureSize(3);
    aAud[1] = grAudDefForFile;
    aAud[1].sCue = "Q1";
    aAud[1].sFileName = folder + "tune.mid";
    aAud[1].nSubNo = 1;
    aAud[1].nAudNo = 1;
    aAud[1].nCueIndex = 1;
    aAud[1].nSubIndex = 1;
    gnLastAud = 1;
    jixtest::writeFile(folder + "tune.mid", "MThd");
    setFileTypeList();  // ".mid" is a MIDI file, as after start-up
    tyCtrlSend& m = aSub[1].aCtrlSend[static_cast<size_t>(nMsg)];
    m.sCMLogicalDev = "Synth";
    m.nCSDevType = 5;
    m.nMSMsgType = 10;
    m.nMidiFileAudPtr = 1;
    return m;
  }
  // Saves the production, never saved before, as Legacy.jixq in the older
  // format, chosen in the save dialog; the file's text.
  std::string saveInOlderFormat() {
    gsCueFile.clear();
    gsCueFolder = folder;
    dialogAnswer = folder + "Legacy.jixq";
    dialogFilter = 1;
    EXPECT_TRUE(writeXMLCueFile(false, 0, false));
    gbSaveInOldFormat = false;
    return jixtest::readFile(folder + "Legacy.jixq");
  }
  // Reads the production file at path, in sCueFolder (the test's folder
  // when empty), in place of the records in memory.
  void readBack(const std::string& path, const std::string& sCueFolder = "") {
    gnLastCue = gnLastSub = gnLastAud = 0;
    grProd = grProdDef;
    gsCueFile = path;
    gsCueFolder = sCueFolder.empty() ? folder : sCueFolder;
    openJIXCueFile();
    ASSERT_TRUE(gbCueFileOpen);
    readXMLCueFile(ghCueFile, true, gnCueFileStringFormat, gsCueFile);
    closeJIXCueFile(ghCueFile);
  }
  std::vector<tySaveDialog> dialogs;
  std::string dialogAnswer;
  int dialogFilter = 0;
};

}  // namespace

TEST_F(SaveProd, PlainSaveWritesTheWholeFileAndClearsTheReasons) {
  gsCueFile = folder + "Show.jix11";
  gsCueFolder = folder;
  jixtest::writeFile(gsRecoveryFile, "stale");
  takeUpRecoveryFile();  // as start-up does with an answered recovery
  gbFilesRelocated = gbRecoveredUnsaved = gbCuesImported = gbGraphDataChanged = true;
  gbCtrlSurfaceSettingsChanged = gbCtrlSurfaceEQChanged = grCtrlSetup.bCtrlChanged = true;
  ASSERT_TRUE(writeXMLCueFile(false, 0, false)) << boxLog.text();
  EXPECT_TRUE(dialogs.empty());
  const std::string t = jixtest::readFile(gsCueFile);
  EXPECT_EQ(t.rfind("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Production>\r\n   <Head>\r\n"
                    "      <Title>Panto</Title>",
                    0),
            0u);
  EXPECT_NE(t.find("   <FileSaveInfo>\r\n      <_CueFile_>" + gsCueFile + "</_CueFile_>"),
            std::string::npos);
  const std::string tail = "   </FileSaveInfo>\r\n</Production>\r\n";
  EXPECT_EQ(t.substr(t.size() - tail.size()), tail);
  EXPECT_FALSE(fs::exists(gsRecoveryFile));
  EXPECT_FALSE(gbFilesRelocated || gbRecoveredUnsaved || gbCuesImported || gbGraphDataChanged);
  EXPECT_FALSE(gbCtrlSurfaceSettingsChanged || gbCtrlSurfaceEQChanged || grCtrlSetup.bCtrlChanged);
  EXPECT_FALSE(gbSavingCueFile);
  EXPECT_EQ(gnXMLTagDepth, -1);
  // Saving again keeps the previous file as the backup.
  ASSERT_TRUE(writeXMLCueFile(false, 0, false));
  EXPECT_TRUE(fs::exists(folder + "Show.jix11.bak"));
}

TEST_F(SaveProd, OlderFormatsAreSavedBesideAsCurrentFormat) {
  gsCueFile = folder + "Old.jixq";
  gsCueFolder = folder;
  jixtest::writeFile(gsCueFile, "old\r\nfile\r\nkept\r\n");
  ASSERT_TRUE(writeXMLCueFile(false, 0, false));
  EXPECT_EQ(gsCueFile, folder + "Old.jix11");
  EXPECT_TRUE(fs::exists(folder + "Old.jix11"));
  EXPECT_EQ(jixtest::readFile(folder + "Old.jixq"), "old\r\nfile\r\nkept\r\n");
}

TEST_F(SaveProd, NeverSavedProductionAsksAndCancelChangesNothing) {
  gsCueFile.clear();
  gsCueFolder = folder;
  EXPECT_FALSE(writeXMLCueFile(false, 0, false));
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].sTitle, "Save JIX Cue File");
  EXPECT_EQ(dialogs[0].sFileName, folder + "Panto.jix11");
  EXPECT_EQ(dialogs[0].sFilter, "JIX 11 Cue File (*.jix11)|*.jix11|JIX 10.8/10.9 Cue File (*.jixq)|*.jixq");
  EXPECT_EQ(boxLog.text(), "");
  EXPECT_TRUE(gsCueFile.empty());
  EXPECT_FALSE(gbSavingCueFile);

  // The previous format asks first and writes no mark, True/False and 10.9.0.
  dialogAnswer = folder + "Legacy.jixq";
  dialogFilter = 1;
  ASSERT_TRUE(writeXMLCueFile(false, 0, false));
  ASSERT_EQ(messages().size(), 1u);  // the older-format question
  const std::string t = jixtest::readFile(folder + "Legacy.jixq");
  EXPECT_EQ(t.rfind("<?xml version=\"1.0\"?>\r\n", 0), 0u);
  EXPECT_NE(t.find("<Version>10.9.0</Version>"), std::string::npos);
  EXPECT_EQ(t.find("<Build>"), std::string::npos);
  EXPECT_TRUE(gbNeedsCurrFormatSave);
  gbSaveInOldFormat = false;
}

// The previous format has flags as "True"/"False", and knows a control send
// that plays a MIDI file only as an audio-file sub-cue of that file: read
// back, the sub-cue is a control send playing the same file on its device.
TEST_F(SaveProd, PreviousFormatWritesTextFlagsAndMidiFilesAsAudioFiles) {
  aCue[1].bEnabled = false;        // a flag written away from its default
  aCue[1].bExclusive = true;
  midiFileSend(0);
  aAud[1].nEndAt = 5000;

  const std::string t = saveInOlderFormat();
  EXPECT_NE(t.find("<Enabled>False</Enabled>"), std::string::npos) << t;
  EXPECT_NE(t.find("<Exclusive>True</Exclusive>"), std::string::npos);
  EXPECT_EQ(t.find("<Enabled>0</Enabled>"), std::string::npos);
  EXPECT_EQ(t.find("<Exclusive>1</Exclusive>"), std::string::npos);
  EXPECT_NE(t.find("      <Sub>\r\n         <SubType>F</SubType>\r\n"
                   "         <SubDescription>Tune</SubDescription>\r\n"
                   "         <AudioFile>\r\n"
                   "            <FileName>$(Cue)\\tune.mid</FileName>\r\n"
                   "            <EndAt>5000</EndAt>\r\n"
                   "            <MidiLogicalDev>Synth</MidiLogicalDev>\r\n"
                   "         </AudioFile>\r\n"
                   "      </Sub>\r\n"),
            std::string::npos)
      << t;
  EXPECT_EQ(t.find("<ControlMessage>"), std::string::npos);
  EXPECT_EQ(t.find("<MIDIFile>"), std::string::npos);
  EXPECT_EQ(t.find("<SubType>M</SubType>"), std::string::npos);

  // Files other than the older format keep "1"/"0" after it.
  gsCueFile = folder + "Again.jix11";
  ASSERT_TRUE(writeXMLCueFile(false, 0, false));
  const std::string cur = jixtest::readFile(folder + "Again.jix11");
  EXPECT_NE(cur.find("<Enabled>0</Enabled>"), std::string::npos);
  EXPECT_NE(cur.find("<MIDIFile>"), std::string::npos);

  // Read back, the older file gives the control send again.
  readBack(folder + "Legacy.jixq");
  ASSERT_EQ(gnLastSub, 1);
  EXPECT_FALSE(aCue[1].bEnabled);
  EXPECT_TRUE(aCue[1].bExclusive);
  EXPECT_EQ(aSub[1].sSubType, "M");
  const tyCtrlSend& back = aSub[1].aCtrlSend[0];
  EXPECT_EQ(back.nMSMsgType, 10);
  EXPECT_EQ(back.sCMLogicalDev, "Synth");
  ASSERT_GT(back.nMidiFileAudPtr, 0);
  EXPECT_EQ(aAud[back.nMidiFileAudPtr].sFileName, folder + "tune.mid");
  EXPECT_EQ(aAud[back.nMidiFileAudPtr].nEndAt, 5000);
}

// A control send that plays a MIDI file among other messages: the older
// format's audio-file sub-cue holds the file alone, so the other messages
// go before it in a control send of their own, under the sub-cue's header,
// and the file starts with them. Read back, both are there.
TEST_F(SaveProd, PreviousFormatKeepsTheOtherMessagesOfAControlSendThatPlaysAMidiFile) {
  midiFileSend(1);
  aSub[1].nRelStartMode = JIX_RELSTART_AS_CUE;
  aSub[1].nRelStartTime = 1500;
  auto midi = [](int nType, int nChannel, int nParam1, int nParam2) {
    tyCtrlSend m;
    m.sCMLogicalDev = "Synth";
    m.nCSDevType = 5;
    m.nMSMsgType = nType;
    m.nMSChannel = nChannel;
    m.nMSParam1 = nParam1;
    m.nMSParam2 = nParam2;
    return m;
  };
  aSub[1].aCtrlSend[0] = midi(1, 2, 7, 0);     // a program change
  aSub[1].aCtrlSend[2] = midi(4, 3, 60, 100);  // a note on

  const std::string t = saveInOlderFormat();
  auto count = [&t](const std::string& x) {
    int n = 0;
    for (size_t p = t.find(x); p != std::string::npos; p = t.find(x, p + 1)) ++n;
    return n;
  };
  const size_t m = t.find("<SubType>M</SubType>");
  const size_t f = t.find("<SubType>F</SubType>");
  ASSERT_NE(m, std::string::npos) << t;
  ASSERT_NE(f, std::string::npos) << t;
  EXPECT_LT(m, f) << "the messages go first";
  EXPECT_EQ(count("<ControlMessage>"), 2) << t;
  EXPECT_EQ(count("<MSMsgType>FILE</MSMsgType>"), 0);
  EXPECT_NE(t.find("<RelStartTime>1500</RelStartTime>", m), std::string::npos);
  EXPECT_LT(t.find("<RelStartTime>1500</RelStartTime>", m), f) << "the messages keep the sub-cue's start";
  EXPECT_NE(t.find("<SubType>F</SubType>\r\n         <RelStartMode>as_prev_sub</RelStartMode>\r\n"
                   "         <RelStartTime>0</RelStartTime>\r\n"
                   "         <SubDescription>Tune</SubDescription>\r\n"),
            std::string::npos)
      << t;

  readBack(folder + "Legacy.jixq");
  ASSERT_EQ(gnLastSub, 2);
  const int first = aCue[1].nFirstSubIndex;
  ASSERT_GT(first, 0);
  const int second = aSub[first].nNextSubIndex;
  ASSERT_GT(second, 0);
  const tySub& sends = aSub[first];
  EXPECT_EQ(sends.sSubType, "M");
  EXPECT_EQ(sends.nRelStartMode, JIX_RELSTART_AS_CUE);
  EXPECT_EQ(sends.nRelStartTime, 1500);
  EXPECT_EQ(sends.aCtrlSend[0].nMSMsgType, 1);
  EXPECT_EQ(sends.aCtrlSend[0].sCMLogicalDev, "Synth");
  EXPECT_EQ(sends.aCtrlSend[0].nMSChannel, 2);
  EXPECT_EQ(sends.aCtrlSend[0].nMSParam1, 7);
  EXPECT_EQ(sends.aCtrlSend[1].nMSMsgType, 4);
  EXPECT_EQ(sends.aCtrlSend[1].nMSParam1, 60);
  EXPECT_EQ(sends.aCtrlSend[1].nMSParam2, 100);
  const tySub& tune = aSub[second];
  EXPECT_EQ(tune.sSubType, "M");
  EXPECT_EQ(tune.nRelStartMode, JIX_RELSTART_AS_PREV_SUB);
  EXPECT_EQ(tune.nRelStartTime, 0);
  EXPECT_EQ(tune.aCtrlSend[0].nMSMsgType, 10);
  ASSERT_GT(tune.aCtrlSend[0].nMidiFileAudPtr, 0);
  EXPECT_EQ(aAud[tune.aCtrlSend[0].nMidiFileAudPtr].sFileName, folder + "tune.mid");
}

// A message that played the MIDI file and was then given a serial device is
// a serial message: the older format writes it as one, with no audio-file
// sub-cue for the file it no longer plays.
TEST_F(SaveProd, PreviousFormatWritesAMidiFileMessageMovedToASerialDeviceAsSerial) {
  tyCtrlSend& m = midiFileSend(0);
  grProd.aCtrlSendLogicalDevs[1].sLogicalDev = "Port";
  grProd.aCtrlSendLogicalDevs[1].nDevType = 6;
  m.sCMLogicalDev = "Port";
  m.nCSDevType = 6;
  m.bRS232Send = true;
  m.sEnteredString = "PLAY";  // its MIDI type and file kept, as the editor keeps them

  const std::string t = saveInOlderFormat();
  EXPECT_EQ(t.find("<SubType>F</SubType>"), std::string::npos) << t;
  EXPECT_NE(t.find("<SubType>M</SubType>"), std::string::npos) << t;
  EXPECT_NE(t.find("<CMLogicalDev>Port</CMLogicalDev>"), std::string::npos) << t;
  EXPECT_NE(t.find("PLAY"), std::string::npos) << t;
}

// The older format is that one save's: a save in it, or one whose
// older-format question was answered No, leaves the recovery file written
// afterwards in the current format.
TEST_F(SaveProd, TheOlderFormatHoldsOnlyForItsOwnSave) {
  aCue[1].bEnabled = false;  // a flag written away from its default
  gsCueFile.clear();
  gsCueFolder = folder;
  dialogAnswer = folder + "Legacy.jixq";
  dialogFilter = 1;
  const struct {
    int answer;
    bool saved;
  } cases[] = {{JIX_ANS_NO, false}, {JIX_ANS_YES, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saved ? "saved" : "answered No");
    guiQueueRequesterAnswer(std::to_string(c.answer));
    gbSaveAsReqd = true;
    EXPECT_EQ(writeXMLCueFile(false, 0, false), c.saved);
    EXPECT_FALSE(guiHasQueuedAnswer()) << "the older-format question was asked";
    EXPECT_EQ(fs::exists(folder + "Legacy.jixq"), c.saved);
    gnRecoveryFileTime = 0;
    gqLastChangeTime = sysMilliseconds() - 2000;  // an edit after the save, rested
    ASSERT_TRUE(writeXMLRecoveryFile());
    const std::string t = jixtest::readFile(gsRecoveryFile);
    EXPECT_EQ(t.rfind("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n", 0), 0u) << t;
    EXPECT_NE(t.find(std::string("<Version>") + JIX_VERSION + "</Version>"), std::string::npos);
    EXPECT_NE(t.find("<Enabled>0</Enabled>"), std::string::npos);
  }
}

TEST_F(SaveProd, SaveAsProposesTheNextFreeCopyName) {
  jixtest::writeFile(folder + "Show.jix11", "x");
  EXPECT_EQ(proposeCopyName(folder + "Show"), folder + "Show - Copy.jix11");
  jixtest::writeFile(folder + "Show - Copy.jix11", "x");
  EXPECT_EQ(proposeCopyName(folder + "Show"), folder + "Show - Copy(2).jix11");
  jixtest::writeFile(folder + "Show - Copy(2).jix11", "x");
  EXPECT_EQ(proposeCopyName(folder + "Show - Copy(2)"), folder + "Show - Copy(3).jix11");
  EXPECT_EQ(proposeCopyName(folder + "New"), folder + "New.jix11");
}

// The proposed name is the title up to its first character a file name
// cannot hold, for a Save and an export alike.
TEST_F(SaveProd, TheProposedNameStopsAtTheTitlesFirstForbiddenCharacter) {
  gsCueFile.clear();
  gsCueFolder = folder;
  grProd.sTitle = "  Hamlet: Act 1 ";
  EXPECT_FALSE(writeXMLCueFile(false, 0, false));
  gsExportTitle = "What? / Who";
  EXPECT_FALSE(writeXMLCueFile(true, 0, true));
  gsExportTitle.clear();
  ASSERT_EQ(dialogs.size(), 2u);
  EXPECT_EQ(dialogs[0].sFileName, folder + "Hamlet.jix11");
  EXPECT_EQ(dialogs[1].sTitle, "Export Cues");
  EXPECT_EQ(dialogs[1].sFileName, folder + "What.jix11");
}

// A point in a title is part of the name proposed: the name taken as
// proposed is written whole, for a Save and an export alike. A title that
// gives no name offers the folder alone.
TEST_F(SaveProd, APointInTheTitleStaysInTheNameProposedAndWritten) {
  const struct {
    bool bExport;
    const char *sTitle, *sProposed, *sTaken;
  } kCases[] = {
      {false, "Panto 2.0", "Panto 2.0.jix11", "Panto 2.0.jix11"},
      {true, "Tour 2.5", "Tour 2.5.jix11", "Tour 2.5.jix11"},
      {false, "?", "", "Named.jix11"},
      {true, "/Tour", "", "Tour.jix11"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.sTitle);
    gsCueFile.clear();
    gsCueFolder = folder;
    (c.bExport ? gsExportTitle : grProd.sTitle) = c.sTitle;
    dialogs.clear();
    dialogAnswer = folder + c.sTaken;
    EXPECT_TRUE(writeXMLCueFile(c.bExport, 0, c.bExport));
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].sFileName, folder + c.sProposed);
    EXPECT_TRUE(fs::exists(folder + c.sTaken));
  }
  gsExportTitle.clear();
}

// A name typed in the save dialog keeps all it holds: only a production
// ending gives way to the ending of the type chosen.
TEST_F(SaveProd, ANameTypedWithAPointButNoEndingIsSavedWhole) {
  const struct {
    const char *sTyped, *sWritten;
    int nFilter;
  } kCases[] = {
      {"Tour 2.5", "Tour 2.5.jix11", 0},
      {"Show.v2", "Show.v2.jix11", 0},
      {"Old 1.5", "Old 1.5.jixq", 1},
      {"Back.jixq", "Back.jix11", 0},
      {"Ahead.JIX11", "Ahead.jixq", 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.sTyped);
    gbSaveAsReqd = true;
    dialogAnswer = folder + c.sTyped;
    dialogFilter = c.nFilter;
    EXPECT_TRUE(writeXMLCueFile(false, 0, true));
    EXPECT_EQ(gsCueFile, folder + c.sWritten);
    EXPECT_TRUE(fs::exists(folder + c.sWritten));
  }
}

// A production never saved is proposed inside the initial folder, which the
// options' folder dialog gives without a trailing separator.
TEST_F(SaveProd, ANeverSavedProductionIsProposedInsideTheInitialFolder) {
  gsCueFile.clear();
  gsCueFolder.clear();
  const std::string sInitDir = grGeneralOptions.sInitDir;
  grGeneralOptions.sInitDir = folder.substr(0, folder.size() - 1);
  EXPECT_FALSE(writeXMLCueFile(false, 0, false));
  grGeneralOptions.sInitDir = sInitDir;
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].sFileName, folder + "Panto.jix11");
}

// The dialog asks before replacing the name it was given; the file written
// is that name with its production ending, which may be another file. A
// name typed without the ending ("Panto" beside Panto.jix11) or with the
// other production ending is asked about again; a name the dialog gave as
// written is not.
TEST_F(SaveProd, SaveAsAsksBeforeReplacingAFileTheDialogDidNotName) {
  const std::string kOther = "other\r\nproduction\r\nkept\r\n";
  struct Case {
    const char* sTyped;   // what the dialog gives back
    int nFilter;          // 0 the current format, 1 the older one
    const char* sWritten; // the file the save writes
    int nAnswer;          // to the replace question
    bool bAsked;          // the replace question comes
  };
  const Case cases[] = {
      {"Panto", 0, "Panto.jix11", JIX_ANS_NO, true},
      {"Panto", 0, "Panto.jix11", JIX_ANS_YES, true},
      {"Panto.jixq", 0, "Panto.jix11", JIX_ANS_NO, true},
      {"Panto.jix11", 1, "Panto.jixq", JIX_ANS_NO, true},
      {"Panto.jix11", 0, "Panto.jix11", JIX_ANS_NO, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sTyped) + " as " + c.sWritten);
    fs::remove_all(folder);
    fs::create_directories(folder);
    jixtest::writeFile(folder + c.sWritten, kOther);
    gsCueFile = folder + "Show.jix11";
    gsCueFolder = folder;
    gbSaveAsReqd = true;
    dialogAnswer = folder + c.sTyped;
    dialogFilter = c.nFilter;
    boxLog.take();
    // The older format's own question comes first and is answered Yes.
    if (c.nFilter == 1) guiQueueRequesterAnswer(std::to_string(JIX_ANS_YES));
    if (c.bAsked) guiQueueRequesterAnswer(std::to_string(c.nAnswer));
    const bool bReplaced = !c.bAsked || c.nAnswer == JIX_ANS_YES;
    EXPECT_EQ(writeXMLCueFile(false, 0, true), bReplaced);
    EXPECT_FALSE(guiHasQueuedAnswer()) << "each question was asked";
    const std::vector<std::string> messages = boxLog.texts();
    const std::string sQuestion = folder + c.sWritten + " already exists.\nDo you want to replace it?";
    EXPECT_EQ(std::count(messages.begin(), messages.end(), sQuestion), c.bAsked ? 1 : 0);
    EXPECT_EQ(jixtest::readFile(folder + c.sWritten) == kOther, !bReplaced);
    EXPECT_EQ(gsCueFile, folder + (bReplaced ? c.sWritten : "Show.jix11"));
    gbSaveInOldFormat = false;
  }
}

// A file nobody may write is refused, whoever runs the program.
TEST_F(SaveProd, ReadOnlyTargetIsRefused) {
  gsCueFile = folder + "Locked.jix11";
  gsCueFolder = folder;
  jixtest::writeFile(gsCueFile, "a\r\nb\r\nc\r\n");
  chmod(gsCueFile.c_str(), 0444);
  EXPECT_FALSE(writeXMLCueFile(false, 0, false));
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(titles()[0], "Save JIX Cue File");
  EXPECT_EQ(messages()[0], "File \"" + gsCueFile + "\" is Read-Only, so cannot be updated. Please use \"Save As...\" to save your cue file.");
  EXPECT_EQ(jixtest::readFile(gsCueFile), "a\r\nb\r\nc\r\n");

  chmod(gsCueFile.c_str(), 0644);
}

namespace {

// One audio-file cue whose file lies in a folder beside the production, and
// the files list naming it: both stored relative to the production's folder.
void addCueWithAudioFile(const std::string& sFile) {
  aCue[1].nFirstSubIndex = 1;
  aSub.ensureSize(3);
  aSub[1] = grSubDefForFile;
  aSub[1].sSubType = "F";
  aSub[1].sCue = "Q1";
  aSub[1].nSubNo = 1;
  aSub[1].nCueIndex = 1;
  aSub[1].nFirstAudIndex = 1;
  gnLastSub = 1;
  aAud.ensureSize(3);
  aAud[1] = grAudDefForFile;
  aAud[1].sCue = "Q1";
  aAud[1].sFileName = sFile;
  aAud[1].nSubNo = aAud[1].nAudNo = 1;
  aAud[1].nCueIndex = aAud[1].nSubIndex = 1;
  gnLastAud = 1;
  aFileData.ensureSize(3);
  aFileData[1] = grFileDataDef;
  aFileData[1].sFullFileName = sFile;
  gnLastFileData = 1;
}

}  // namespace

// A Save As that writes nothing leaves the production as it was: the window
// title, the recent files and the next Save still name the file last saved,
// and the files it plays are stored against that file's folder, not against
// the folder that was chosen.
TEST_F(SaveProd, AFailedSaveAsKeepsTheProductionsNameAndStoredPaths) {
  keepRecentFiles();
  gsCueFile = folder + "Show.jix11";
  gsCueFolder = folder;
  fs::create_directories(folder + "Sound");
  jixtest::writeFile(folder + "Sound/a.wav", "RIFF");
  addCueWithAudioFile(folder + "Sound/a.wav");
  gbSaveAsReqd = true;
  dialogAnswer = gsCueFile;
  ASSERT_TRUE(writeXMLCueFile(false, 0, true)) << boxLog.text();
  const std::string sTitle = gsMainWindowTitle;
  ASSERT_NE(sTitle.find("Show.jix11]"), std::string::npos) << sTitle;
  const auto aRecent = gaRecentFiles;
  const int nRecent = gnRecentFileCount;
  ASSERT_EQ(aRecent[1], gsCueFile);
  const std::string sStored = "$(Cue)\\Sound/a.wav";
  ASSERT_EQ(aAud[1].sStoredFileName, sStored);

  const std::string notAFolder = home.path() + "/NotAFolder";
  jixtest::writeFile(notAFolder, "a file");
  const std::string tour = home.path() + "/Tour/";
  fs::create_directories(tour);
  jixtest::writeFile(tour + "Locked.jix11", "a\r\nb\r\nc\r\n");
  chmod((tour + "Locked.jix11").c_str(), 0444);
  const struct {
    const char* what;
    std::string target;
    bool bDiskFull;
  } cases[] = {
      {"a folder that is a file", notAFolder + "/Show.jix11", false},
      {"a read-only file", tour + "Locked.jix11", false},
      {"a full disk in another folder", tour + "Show.jix11", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    boxLog.take();
    gbSaveAsReqd = true;
    dialogAnswer = c.target;
    {
      std::optional<jixtest::SaveStick> stick;
      if (c.bDiskFull) stick.emplace(100);
      EXPECT_FALSE(writeXMLCueFile(false, 0, true));
    }
    EXPECT_EQ(messages().size(), 1u) << "the failure is told";
    EXPECT_EQ(gsCueFile, folder + "Show.jix11");
    EXPECT_EQ(gsCueFolder, folder);
    EXPECT_EQ(gsMainWindowTitle, sTitle);
    EXPECT_EQ(gnRecentFileCount, nRecent);
    EXPECT_EQ(gaRecentFiles, aRecent);
    EXPECT_EQ(aAud[1].sStoredFileName, sStored);
    EXPECT_EQ(aFileData[1].sStoredFileName, sStored);
    EXPECT_FALSE(fs::exists(tour + "Show.jix11"));

    // The next Save writes the production's own file, its paths as before.
    boxLog.take();
    aCue[1].sDescr = c.what;
    ASSERT_TRUE(writeXMLCueFile(false, 0, false)) << boxLog.text();
    const std::string t = jixtest::readFile(folder + "Show.jix11");
    EXPECT_NE(t.find(std::string("<Description>") + c.what + "</Description>"), std::string::npos);
    EXPECT_NE(t.find("<FileName>" + sStored + "</FileName>"), std::string::npos) << t;
  }
  chmod((tour + "Locked.jix11").c_str(), 0644);
  gfnUpdateRFL = nullptr;
  gnLastFileData = 0;
}


// A save that fails is no save: the production's reasons to save and its
// recovery file stay, and the user is told why.
TEST_F(SaveProd, AFullDiskOrAShortFileFailsTheSaveAndKeepsTheReasons) {
  gsCueFile = folder + "Show.jix11";
  gsCueFolder = folder;
  ASSERT_TRUE(writeXMLCueFile(false, 0, false));
  const std::string saved = jixtest::readFile(gsCueFile);
  for (const bool bShort : {false, true}) {
    SCOPED_TRACE(bShort ? "short file" : "full disk");
    boxLog.take();
    jixtest::writeFile(gsRecoveryFile, "recovery");
    gbFilesRelocated = true;
    aCue[1].sDescr = bShort ? "short" : "full";
    {
      const jixtest::SaveStick stick(saved.size() + 100, bShort);  // room for the new file, not its backup copy
      EXPECT_FALSE(writeXMLCueFile(false, 0, false));
    }
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(titles()[0], "Save JIX Cue File");
    if (bShort)
      EXPECT_NE(messages()[0].find("fewer than 3 lines"), std::string::npos) << messages()[0];
    else
      EXPECT_EQ(messages()[0], "File \"Show.jix11\" was not saved: the disk of folder \"" + folder +
                                 "\" is full. Please make room on it, or use \"Save As...\" to save your file "
                                 "elsewhere.");
    EXPECT_TRUE(gbFilesRelocated);
    EXPECT_EQ(jixtest::readFile(gsRecoveryFile), "recovery");
    EXPECT_EQ(jixtest::readFile(gsCueFile), saved);
    EXPECT_FALSE(fs::exists(gsCueFile + ".bak.new"));
    EXPECT_FALSE(gbSavingCueFile);
  }
  gbFilesRelocated = false;
}

namespace {

// Whether another thread, the control thread say, could take the cue list
// now: it only tries, so the answer comes at once either way.
bool cueListFreeForAnotherThread() {
  return std::async(std::launch::async, [] { return CueListTryLock(9999).owns(); }).get();
}

}  // namespace

// The control thread walks the device maps and writes the recovery file from
// the records, both under the cue list: a save holds it while it changes
// them (its name, the device maps checked and written), but no file dialog
// holds the show up meanwhile, not even when the save's caller (an editor
// event) holds the cue list, which it has again when the save returns.
TEST_F(SaveProd, TheSaveHoldsTheCueListForItsChangesButNotForItsDialog) {
  for (const bool bCallerHolds : {false, true}) {
    SCOPED_TRACE(bCallerHolds ? "the caller holds the cue list" : "the caller does not");
    gsCueFile.clear();
    gsCueFolder = folder;
    dialogAnswer = folder + (bCallerHolds ? "Held.jix11" : "Free.jix11");
    std::vector<bool> freeInDialog, freeForDevMap;
    const auto dialog = gfnSaveFileDialog;
    gfnSaveFileDialog = [&](tySaveDialog& d) {
      freeInDialog.push_back(cueListFreeForAnotherThread());
      return dialog(d);
    };
    const auto writeDevMap = gfnWriteDevMapFile;
    gfnWriteDevMapFile = [&](const std::string&, const std::string&) {
      freeForDevMap.push_back(cueListFreeForAnotherThread());
      return gsDevMapsPath + "Held.jixd";
    };
    {
      std::optional<CueListLock> callers;
      if (bCallerHolds) callers.emplace(9998);
      EXPECT_TRUE(writeXMLCueFile(false, 0, false)) << boxLog.text();
      EXPECT_EQ(cueListLockedByMe(), bCallerHolds);
    }
    gfnWriteDevMapFile = writeDevMap;
    gfnSaveFileDialog = dialog;
    EXPECT_EQ(freeInDialog, std::vector<bool>{true});
    EXPECT_EQ(freeForDevMap, std::vector<bool>{false});
    EXPECT_EQ(gsCueFile, dialogAnswer);
    EXPECT_TRUE(cueListFreeForAnotherThread()) << "the save let go of the cue list";
  }
}

// A copy saved under the same name in another folder is another production:
// its device maps go to a file of its own, the original's file stays as it
// was, and later saves of the copy keep the copy's id. An export gets an id
// of its own and leaves the open production's alone.
TEST_F(SaveProd, SaveAsGivesTheCopyItsOwnIdAndDeviceMapFile) {
  gsCueFile = folder + "Show.jix11";
  gsCueFolder = folder;
  grProd.sProdId = "1A2B";
  ASSERT_TRUE(writeXMLCueFile(false, 0, false)) << boxLog.text();
  const std::string originalMap = gsDevMapsPath + "Show_1A2B.jixd";
  ASSERT_EQ(grProd.sDevMapFile, originalMap);
  const std::string originalMapText = jixtest::readFile(originalMap);

  const std::string tour = home.path() + "/Tour/";
  fs::create_directories(tour);
  dialogAnswer = tour + "Show.jix11";
  gbSaveAsReqd = true;
  ASSERT_TRUE(writeXMLCueFile(false, 0, true)) << boxLog.text();
  const std::string copyId = grProd.sProdId;
  EXPECT_FALSE(copyId.empty());
  EXPECT_NE(copyId, "1A2B");
  EXPECT_NE(jixtest::readFile(tour + "Show.jix11").find("<ProdId>" + copyId + "</ProdId>"), std::string::npos);
  EXPECT_EQ(grProd.sDevMapFile, gsDevMapsPath + "Show_" + copyId + ".jixd");
  EXPECT_TRUE(fs::exists(grProd.sDevMapFile));
  EXPECT_EQ(jixtest::readFile(originalMap), originalMapText);

  ASSERT_TRUE(writeXMLCueFile(false, 0, false));
  EXPECT_NE(jixtest::readFile(tour + "Show.jix11").find("<ProdId>" + copyId + "</ProdId>"), std::string::npos);
  EXPECT_EQ(grProd.sProdId, copyId);

  gfnCalcProdId = [] { return std::string("5E6F"); };
  dialogAnswer = tour + "Part.jix11";
  const bool bExported = writeXMLCueFile(true, 0, true);
  gfnCalcProdId = nullptr;
  ASSERT_TRUE(bExported) << boxLog.text();
  EXPECT_NE(jixtest::readFile(tour + "Part.jix11").find("<ProdId>5E6F</ProdId>"), std::string::npos);
  EXPECT_EQ(grProd.sProdId, copyId);
  EXPECT_EQ(gsCueFile, tour + "Show.jix11");
}

// An export writes a new production of some cues; the open production's
// changes are no more saved than before, and their recovery file stays.
TEST_F(SaveProd, AnExportKeepsTheOpenProductionsRecoveryFile) {
  gsCueFile = folder + "Show.jix11";
  gsCueFolder = folder;
  ASSERT_TRUE(writeXMLCueFile(false, 0, false)) << boxLog.text();
  aCue[1].sDescr = "Changed since the save";
  gnRecoveryFileTime = 0;
  gqLastChangeTime = sysMilliseconds() - 2000;  // the edit, rested
  ASSERT_TRUE(writeXMLRecoveryFile());
  const std::string sRecovery = jixtest::readFile(gsRecoveryFile);
  ASSERT_NE(sRecovery.find("Changed since the save"), std::string::npos);

  dialogAnswer = folder + "Part.jix11";
  ASSERT_TRUE(writeXMLCueFile(true, 0, true)) << boxLog.text();
  ASSERT_TRUE(fs::exists(folder + "Part.jix11"));
  EXPECT_EQ(jixtest::readFile(gsRecoveryFile), sRecovery);

  ASSERT_TRUE(writeXMLCueFile(false, 0, false));
  EXPECT_FALSE(fs::exists(gsRecoveryFile)) << "the production's own save takes it away";
}

// The older format is the save's alone: the recovery file written after a
// save in it, while the production is edited on, is a current-format file
// that gives back a go-to sub-cue with its options and its cue's own text.
TEST_F(SaveProd, TheRecoveryFileAfterAnOlderFormatSaveKeepsEveryOption) {
  aCue[1].nFirstSubIndex = 1;
  aCue[1].sDescr = "Jump";
  aSub.ensureSize(3);
  aSub[1] = grSubDefForFile;
  aSub[1].sSubType = "G";
  aSub[1].sCue = "Q1";
  aSub[1].nCueIndex = 1;
  aSub[1].nSubNo = 1;
  aSub[1].sGoToCue = "Q1";
  aSub[1].bDoNotChgNext = true;
  aSub[1].sSubDescr = "Back to the top";
  gnLastSub = 1;
  gsCueFile.clear();
  gsCueFolder = folder;
  dialogAnswer = folder + "Legacy.jixq";
  dialogFilter = 1;
  ASSERT_TRUE(writeXMLCueFile(false, 0, false)) << boxLog.text();
  ASSERT_NE(jixtest::readFile(folder + "Legacy.jixq").find("<Version>10.9.0</Version>"), std::string::npos);

  // An edit after the save, then the control thread's recovery write.
  gnRecoveryFileTime = 0;
  gqLastChangeTime = sysMilliseconds() - 2000;
  ASSERT_TRUE(writeXMLRecoveryFile());
  const std::string t = jixtest::readFile(gsRecoveryFile);
  EXPECT_EQ(t.rfind("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n", 0), 0u) << t;
  EXPECT_NE(t.find("<Version>11.5.3</Version>"), std::string::npos) << t;

  gnLastCue = gnLastSub = gnLastAud = 0;
  grProd = grProdDef;
  gsCueFile = gsRecoveryFile;
  gbRecoveryInUse = true;
  openJIXCueFile();
  ASSERT_TRUE(gbCueFileOpen);
  const bool bRead = readXMLCueFile(ghCueFile, true, gnCueFileStringFormat, gsCueFile);
  closeJIXCueFile(ghCueFile);
  gbRecoveryInUse = false;
  ASSERT_TRUE(bRead);
  ASSERT_EQ(gnLastCue, 1);
  EXPECT_EQ(aCue[1].sDescr, "Jump");
  const int s = aCue[1].nFirstSubIndex;
  ASSERT_GT(s, 0);
  EXPECT_EQ(aSub[s].sSubType, "G");
  EXPECT_EQ(aSub[s].sGoToCue, "Q1");
  EXPECT_TRUE(aSub[s].bDoNotChgNext);
  EXPECT_EQ(aSub[s].sSubDescr, "Back to the top");
}

// An export leaves out the cues not ticked; a cue that starts after one of
// them is exported as a manual cue, one that follows a cue exported with it
// keeps its start, and the open production keeps both as they were.
TEST_F(SaveProd, AnExportedCueWhoseStartCueIsLeftOutReadsBackAsManual) {
  aCue.ensureSize(5);
  for (int c = 2; c <= 3; ++c) {
    aCue[c] = grCueDef;
    aCue[c].sCue = "Q" + std::to_string(c);
    aCue[c].nActivationMethod = c == 2 ? JIX_ACT_AUTO : JIX_ACT_AUTO_PLUS_CONF;
    aCue[c].nAutoActCueSelType = 0;
    aCue[c].sAutoActCue = aCue[c - 1].sCue;
    aCue[c].nAutoActCuePtr = c - 1;
    aCue[c].nAutoActPosn = 2;  // at the end of the cue it follows
    aCue[c].nAutoActTime = 1500;
  }
  aCue[4] = grCueDef;
  gnLastCue = 3;
  aCue[2].bExportManualStart = true;
  gsCueFile = folder + "Show.jix11";
  gsCueFolder = folder;
  gfnIsCueCheckedForExport = [](int c) { return c >= 2; };
  dialogAnswer = folder + "Part.jix11";
  const bool bWritten = writeXMLCueFile(true, 0, true);
  gfnIsCueCheckedForExport = nullptr;
  ASSERT_TRUE(bWritten) << boxLog.text();
  EXPECT_EQ(aCue[2].nActivationMethod, JIX_ACT_AUTO) << "the open production is not changed";
  EXPECT_EQ(aCue[2].sAutoActCue, "Q1");

  const std::string sText = jixtest::readFile(folder + "Part.jix11");
  EXPECT_EQ(sText.find("<CueId>Q1</CueId>"), std::string::npos);
  gsCueFile = folder + "Part.jix11";
  openJIXCueFile();
  ASSERT_TRUE(gbCueFileOpen);
  gnLastCue = 0;
  ASSERT_TRUE(readXMLCueFile(ghCueFile, true, gnCueFileStringFormat, gsCueFile)) << boxLog.text();
  closeJIXCueFile(ghCueFile);
  ASSERT_EQ(gnLastCue, 2);
  EXPECT_EQ(aCue[1].sCue, "Q2");
  EXPECT_EQ(aCue[1].nActivationMethod, JIX_ACT_MAN);
  EXPECT_EQ(aCue[1].sAutoActCue, grCueDef.sAutoActCue);
  EXPECT_EQ(aCue[1].nAutoActPosn, grCueDef.nAutoActPosn);
  EXPECT_EQ(aCue[1].nAutoActTime, grCueDef.nAutoActTime);
  EXPECT_EQ(aCue[2].sCue, "Q3");
  EXPECT_EQ(aCue[2].nActivationMethod, JIX_ACT_AUTO_PLUS_CONF);
  EXPECT_EQ(aCue[2].sAutoActCue, "Q2");
  EXPECT_EQ(aCue[2].nAutoActPosn, 2);
  EXPECT_EQ(aCue[2].nAutoActTime, 1500);
}

// An export that copies its media beside itself uses a file already there
// under an item's file name only when it is a copy of that item's file (as
// an earlier export left it): another file of the same name, from another
// folder, is not played in its place; that item keeps its own file, and
// the export names it as not copied.
TEST_F(SaveProd, AnExportCopiesNoFileOverAnotherOfTheSameName) {
  const std::string sFirst = folder + "Act1/take.wav", sSecond = folder + "Act2/take.wav";
  fs::create_directories(folder + "Act1");
  fs::create_directories(folder + "Act2");
  fs::create_directories(folder + "Tour");
  jixtest::writeFile(sFirst, "the first take");
  jixtest::writeFile(sSecond, "the second take, a longer one");
  aCue.ensureSize(4);
  aSub.ensureSize(4);
  aAud.ensureSize(4);
  aCue[2] = grCueDef;
  aCue[2].sCue = "Q2";
  aCue[3] = grCueDef;  // the end-of-list entry
  gnLastCue = gnLastSub = gnLastAud = 2;
  for (int i = 1; i <= 2; ++i) {
    aCue[i].nFirstSubIndex = i;
    aSub[i] = grSubDefForFile;
    aSub[i].sSubType = "F";
    aSub[i].sCue = aCue[i].sCue;
    aSub[i].nSubNo = 1;
    aSub[i].nCueIndex = i;
    aSub[i].nFirstAudIndex = i;
    aAud[i] = grAudDefForFile;
    aAud[i].sCue = aCue[i].sCue;
    aAud[i].sFileName = i == 1 ? sFirst : sSecond;
    aAud[i].nSubNo = aAud[i].nAudNo = 1;
    aAud[i].nCueIndex = aAud[i].nSubIndex = i;
  }
  gsCueFile = folder + "Show.jix11";
  gsCueFolder = folder;
  gfnIsCueCheckedForExport = [](int) { return true; };
  // The second export finds the first's copy there: it uses it, and still
  // copies no file over it.
  for (const char* sExport : {"Tour/Part.jix11", "Tour/Again.jix11"}) {
    SCOPED_TRACE(sExport);
    boxLog.take();
    dialogAnswer = folder + sExport;
    ASSERT_TRUE(writeXMLCueFile(true, 1, true)) << boxLog.text();
    EXPECT_EQ(jixtest::readFile(folder + "Tour/take.wav"), "the first take");
    const std::string sText = jixtest::readFile(folder + sExport);
    EXPECT_NE(sText.find("<FileName>$(Cue)\\take.wav</FileName>"), std::string::npos) << sText;
    EXPECT_NE(sText.find("<FileName>" + sSecond + "</FileName>"), std::string::npos) << sText;
    EXPECT_EQ(messages(), std::vector<std::string>{Lang("WPF", "NotCollected") + "\n" + sSecond});
    EXPECT_EQ(aAud[1].sFileName, sFirst) << "the open production is not changed";
    EXPECT_EQ(aAud[2].sFileName, sSecond);
  }
  gfnIsCueCheckedForExport = nullptr;
  gnLastSub = gnLastAud = 0;
}

// A file in a folder whose name differs from the production's folder only in
// letter case is another folder's file: saved and opened again, the item
// plays that file, not one of its name in the production's folder.
TEST_F(SaveProd, AMediaFolderOfAnotherLetterCaseIsOpenedAgainAsSaved) {
  const std::string sShow = folder + "Tour/", sMedia = folder + "tour/a.wav";
  fs::create_directories(sShow);
  fs::create_directories(folder + "tour");
  jixtest::writeFile(sMedia, "RIFF");
  jixtest::writeFile(sShow + "a.wav", "RIFF, another take");
  addCueWithAudioFile(sMedia);
  gsCueFile = sShow + "Show.jix11";
  gsCueFolder = sShow;
  ASSERT_TRUE(writeXMLCueFile(false, 0, false)) << boxLog.text();
  gnLastCue = gnLastSub = gnLastAud = 0;
  openJIXCueFile();
  ASSERT_TRUE(gbCueFileOpen);
  readXMLCueFile(ghCueFile, true, gnCueFileStringFormat, gsCueFile);
  closeJIXCueFile(ghCueFile);
  ASSERT_EQ(gnLastAud, 1);
  EXPECT_EQ(aAud[1].sFileName, sMedia);
  gnLastFileData = gnLastSub = gnLastAud = 0;
}

// A production that names its file by the initial folder, opened while that
// folder's drive is not plugged in: the item is looked for in that folder,
// not in the documents folder the dialogs use meanwhile, and saving keeps it
// there for when the drive is back.
TEST_F(SaveProd, AFileInAMissingInitialFolderIsSavedWhereItWas) {
  const std::string sAway = folder + "drive/shows/", sTake = sAway + "a.wav";
  const tyGeneralOptions saved = grGeneralOptions;
  grGeneralOptions.sMissingInitDir = sAway;
  grGeneralOptions.sInitDir = folder + "Documents/";  // the stand-in the dialogs use
  fs::create_directories(grGeneralOptions.sInitDir);
  addCueWithAudioFile(sTake);
  // The production stands outside the initial folder, so its own folder
  // does not name the file.
  const std::string sShow = folder + "show/";
  fs::create_directories(sShow);
  gsCueFile = sShow + "Show.jix11";
  gsCueFolder = sShow;
  ASSERT_TRUE(writeXMLCueFile(false, 0, false)) << boxLog.text();
  std::string text = jixtest::readFile(gsCueFile);
  const size_t p = text.find(sTake);
  ASSERT_NE(p, std::string::npos) << text;
  jixtest::writeFile(gsCueFile, text.replace(p, sTake.size(), "$(initdir)a.wav"));
  ASSERT_NO_FATAL_FAILURE(readBack(gsCueFile, sShow));
  ASSERT_EQ(gnLastAud, 1);
  EXPECT_EQ(aAud[1].sFileName, sTake);
  ASSERT_TRUE(writeXMLCueFile(false, 0, false)) << boxLog.text();
  EXPECT_NE(jixtest::readFile(gsCueFile).find(sTake), std::string::npos) << "saved where it was";
  grGeneralOptions = saved;
  gnLastFileData = gnLastSub = gnLastAud = 0;
}

// An export into a folder whose name differs from the media's folder only in
// letter case copies the media as into any other folder: a file of the same
// name there is another file, and the export keeps naming the item's own.
TEST_F(SaveProd, AnExportIntoAFolderOfAnotherLetterCaseCopiesItsMedia) {
  const std::string sTake = folder + "Media/take.wav", sOther = folder + "media/take.wav";
  fs::create_directories(folder + "Media");
  fs::create_directories(folder + "media");
  jixtest::writeFile(sTake, "the take");
  jixtest::writeFile(sOther, "another file of that name");
  addCueWithAudioFile(sTake);
  gsCueFile = folder + "Show.jix11";
  gsCueFolder = folder;
  gfnIsCueCheckedForExport = [](int) { return true; };
  dialogAnswer = folder + "media/Part.jix11";
  ASSERT_TRUE(writeXMLCueFile(true, 1, true)) << boxLog.text();
  const std::string sText = jixtest::readFile(folder + "media/Part.jix11");
  EXPECT_NE(sText.find("<FileName>" + sTake + "</FileName>"), std::string::npos) << sText;
  EXPECT_EQ(sText.find("<FileName>$(Cue)\\take.wav</FileName>"), std::string::npos) << sText;
  EXPECT_EQ(jixtest::readFile(sOther), "another file of that name");
  EXPECT_EQ(messages(), std::vector<std::string>{Lang("WPF", "NotCollected") + "\n" + sTake});
  gfnIsCueCheckedForExport = nullptr;
  gnLastFileData = gnLastSub = gnLastAud = 0;
}

// The graphs cached since the last save go beside the file a save writes, a
// plain Save and a Save As alike, not only when the production is left: a
// run that then ends without leaving it still has them at the next open. An
// export writes another production and leaves the cache as it is.
TEST_F(SaveProd, ASaveKeepsTheCachedGraphsBesideTheFileWritten) {
  gsAppDataPath = home.config() + "/Orvane/";
  fs::create_directories(gsAppDataPath);
  closeTempDatabase();
  grTempDatabase = tyTempDatabase{};
  ASSERT_TRUE(createTempDatabase());
  // Q1 plays a.wav, the production's one file entry.
  const std::string sWav = folder + "a.wav";
  jixtest::writeFile(sWav, std::string(1000, 'a'));
  addCueWithAudioFile(sWav);
  aAud[1].nFileDataPtr = 1;
  aAud[1].nAbsStartAt = 0;
  aAud[1].nAbsEndAt = 9999;
  aFileData[1].nFileDuration = 10000;
  const jixdb::Blob slices = {10, 246, 20, 236};
  // The graph rows of a.wav in the side database beside the production
  // file; -1 when there is none.
  const auto rowsBeside = [&sWav](const std::string& sCueFile) {
    jixdb::Database db;
    if (!db.open(prodDatabasePath(sCueFile), false)) return int64_t(-1);
    return db.queryInt("SELECT COUNT(*) FROM FileData WHERE FileName = ?1", {sWav}, -1);
  };

  gsCueFile = folder + "Show.jix11";
  gsCueFolder = folder;
  saveGraphDataToTempDatabase(1, slices, 0.5f, 2, 1, 0, 9999);
  ASSERT_TRUE(grTempDatabase.bChanged);
  ASSERT_TRUE(writeXMLCueFile(false, 0, false)) << boxLog.text();
  EXPECT_EQ(rowsBeside(gsCueFile), 1);
  EXPECT_FALSE(grTempDatabase.bChanged);

  saveGraphDataToTempDatabase(1, slices, 0.5f, 3, 1, 0, 9999);  // another width
  dialogAnswer = folder + "Part.jix11";
  ASSERT_TRUE(writeXMLCueFile(true, 0, true)) << boxLog.text();
  EXPECT_FALSE(fs::exists(prodDatabasePath(folder + "Part.jix11")));
  EXPECT_EQ(rowsBeside(gsCueFile), 1) << "an export leaves the production's cache alone";
  EXPECT_TRUE(grTempDatabase.bChanged);

  dialogAnswer = folder + "Tour.jix11";
  gbSaveAsReqd = true;
  ASSERT_TRUE(writeXMLCueFile(false, 0, true)) << boxLog.text();
  ASSERT_EQ(gsCueFile, folder + "Tour.jix11");
  EXPECT_EQ(rowsBeside(gsCueFile), 2);
  EXPECT_FALSE(grTempDatabase.bChanged);

  closeTempDatabase();
  grTempDatabase = tyTempDatabase{};
  gsAppDataPath.clear();
  gnLastFileData = gnLastAud = gnLastSub = 0;
}

// The files list names the files the production plays: a file only a place
// holder waits for is not listed, nor, in an export, one that only cues
// left out of it play; a file missing on disk is listed as missing.
TEST_F(SaveProd, TheFilesListLeavesOutPlaceHoldersAndCuesNotExported) {
  const std::string sA = folder + "a.wav", sB = folder + "b.wav", sC = folder + "c.wav";
  for (const auto& s : {sA, sB, sC}) jixtest::writeFile(s, "RIFF");
  aCue.ensureSize(5);
  aSub.ensureSize(5);
  aAud.ensureSize(5);
  for (int c = 2; c <= 3; ++c) {
    aCue[c] = grCueDef;
    aCue[c].sCue = "Q" + std::to_string(c);
  }
  aCue[4] = grCueDef;
  gnLastCue = 3;
  gnLastSub = 3;
  gnLastAud = 3;
  for (int i = 1; i <= 3; ++i) {
    aCue[i].nFirstSubIndex = i;
    aSub[i] = grSubDefForFile;
    aSub[i].sSubType = "F";
    aSub[i].bSubTypeF = true;
    aSub[i].bSubTypeHasAuds = true;
    aSub[i].sCue = aCue[i].sCue;
    aSub[i].nSubNo = 1;
    aSub[i].nCueIndex = i;
    aSub[i].nFirstAudIndex = i;
    aAud[i] = grAudDefForFile;
    aAud[i].bExists = true;
    aAud[i].sCue = aCue[i].sCue;
    aAud[i].sFileName = i == 1 ? sA : i == 2 ? sB : sC;
    aAud[i].nSubNo = aAud[i].nAudNo = 1;
    aAud[i].nCueIndex = aAud[i].nSubIndex = i;
  }
  aAud[3].bAudPlaceHolder = true;
  aFileData.ensureSize(5);
  gnLastFileData = 3;
  const std::string files[] = {sA, sB, sC};
  for (int e = 1; e <= 3; ++e) {
    aFileData[e] = grFileDataDef;
    aFileData[e].sFullFileName = files[e - 1];
    aFileData[e].nFileDuration = 1000;
  }
  gsCueFile = folder + "Show.jix11";
  gsCueFolder = folder;
  gfnIsCueCheckedForExport = [](int c) { return c >= 2; };
  dialogAnswer = folder + "Part.jix11";
  ASSERT_TRUE(writeXMLCueFile(true, 0, true)) << boxLog.text();
  gfnIsCueCheckedForExport = nullptr;
  const auto listed = [](const std::string& sText) {
    std::vector<std::string> aNames;
    const size_t nFiles = sText.find("<Files>");
    for (size_t p = sText.find("<FileName>", nFiles); nFiles != std::string::npos && p != std::string::npos;
         p = sText.find("<FileName>", p + 1))
      aNames.push_back(sText.substr(p + 10, sText.find("</FileName>", p) - p - 10));
    return aNames;
  };
  EXPECT_EQ(listed(jixtest::readFile(folder + "Part.jix11")), std::vector<std::string>{"$(Cue)\\b.wav"});
  // A file gone from the disk is still listed, with the size and time of none.
  fs::remove(sA);
  ASSERT_TRUE(writeXMLCueFile(false, 0, false)) << boxLog.text();
  const std::string sSaved = jixtest::readFile(folder + "Show.jix11");
  EXPECT_EQ(listed(sSaved), (std::vector<std::string>{"$(Cue)\\a.wav", "$(Cue)\\b.wav"}));
  const size_t nGone = sSaved.find("<FileName>$(Cue)\\a.wav</FileName>", sSaved.find("<Files>"));
  ASSERT_NE(nGone, std::string::npos);
  const std::string sGone = sSaved.substr(nGone, sSaved.find("</File>", nGone) - nGone);
  EXPECT_NE(sGone.find("<FileModified>1970-01-01 00:00:00</FileModified>"), std::string::npos) << sGone;
  EXPECT_NE(sGone.find("<FileSize>-1</FileSize>"), std::string::npos) << sGone;
  gnLastFileData = gnLastSub = gnLastAud = 0;
}

// An export's list of files names the file of each exported cue's items,
// found by the cue that holds them: a production whose cues share a label
// (a hand-edited file) lists the file of the cue ticked, not that of the
// last cue with its label.
TEST_F(SaveProd, AnExportListsTheFileOfTheTickedCueWhenTwoCuesShareItsLabel) {
  const std::string sFile = folder + "a.wav";
  jixtest::writeFile(sFile, "RIFF");
  aCue.ensureSize(4);
  addCueWithAudioFile(sFile);
  aCue[1].sCue = "Q1";
  aCue[2] = grCueDef;
  aCue[2].sCue = "Q1";  // holds no sub-cue: a relink puts them on the first
  aCue[3] = grCueDef;   // the end-of-list entry
  gnLastCue = 2;
  gsCueFile = folder + "Show.jix11";
  gsCueFolder = folder;
  gfnIsCueCheckedForExport = [](int c) { return c == 1; };
  dialogAnswer = folder + "Part.jix11";
  const bool bWritten = writeXMLCueFile(true, 0, true);
  gfnIsCueCheckedForExport = nullptr;
  ASSERT_TRUE(bWritten) << boxLog.text();
  const std::string sText = jixtest::readFile(folder + "Part.jix11");
  const size_t nFiles = sText.find("<Files>");
  ASSERT_NE(nFiles, std::string::npos) << sText;
  EXPECT_NE(sText.find("a.wav</FileName>", nFiles), std::string::npos) << sText.substr(nFiles);
  gnLastFileData = gnLastSub = gnLastAud = 0;
}
