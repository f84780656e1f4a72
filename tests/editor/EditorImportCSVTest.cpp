// Importing a lighting console's cue list from its exported show file,
// through the editor's menu, offscreen on a running production: the file
// the test writes is read into the grid (a picture and its values), the
// ticked cues go in as control-send cues before the chosen cue, one undo
// takes them away, and firing one sends the MSC GO for its console cue
// number on the MIDI device's port. Refusals say why and change nothing.
#include <string>
#include <vector>

#include "EditorShow.h"
#include "common/StringUtils.h"
#include "control/MIDI.h"
#include "control/ControlStates.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/MTC.h"
#include "control/Network.h"
#include "control/SMSControl.h"
#include "devmap/DevMapHandler.h"
#include "dialogs/fmCollectFiles.h"
#include "dialogs/fmExport.h"
#include "dialogs/fmImport.h"
#include "dialogs/fmImportCSV.h"
#include "dialogs/fmImportDevs.h"
#include "platform/midi/Midi.h"
#include "startup/Prefs.h"

using namespace editortest;

namespace {

constexpr const char* kPort = "Console In";

// A cue row of the console's file: 23 fields, the label sixth, W the last.
std::string cueRow(const std::string& sNo, const std::string& sLabel, const std::string& sW = "") {
  std::string s = "1,Cue,1," + sNo + ",0," + sLabel;
  for (int n = 6; n < 22; ++n) s += ",";
  return s + "," + sW;
}

class EditorImportCSV : public EditorShow {
 protected:
  void SetUp() override {
    EditorShow::SetUp();
    midiLoopbackUse({kPort});
    midiLoopbackClearSends();
    loadArrayMidiDevs();
    tyCtrlSendLogicalDev& d = grProd.aCtrlSendLogicalDevs[0];
    d.sLogicalDev = "Desk";
    d.nDevType = JIX_DEVTYPE_MIDI_OUT;
    q1_ = cueOf("Q1", 100);
    cueOf("Q2", 100);
    sCSV_ = folder_ + "Console show.csv";
    jixtest::writeFile(sCSV_, "Ident 3:0\r\nSTART_TARGETS\r\n" + cueRow("5", "Act 1 P12 Opening / lights up / on the bell") +
                                  "\r\n" + cueRow("5", "a second row of 5") + "\r\n" + cueRow("7", "p5") + "\r\n" +
                                  cueRow("8.5", "Blackout", "x") + "\r\n" + "1,Part,1,9,0,not a cue\r\nEND_TARGETS\r\n" +
                                  cueRow("10", "after the end") + "\r\n");
    grImportCSV = tyImportCSV();
    gn2ndLastCue = gn2ndLastSub = 0;
    openEditorOnCue(q1_);
    bindDeskToPort();
    gbCuesImported = false;   // as the program's load leaves it
  }
  void TearDown() override {
    WIC_Form_Unload();
    closeMidiPorts();
    gaMidiOutDevice.clear();
    gnNumMidiOutDevs = 0;
    gnMidiSendState = 0;
    grImportCSV = tyImportCSV();
    EditorShow::TearDown();
  }
  // The device map binds the MIDI device to the one port listed, as the operator does.
  static void bindDeskToPort() {
    const int m = grProd.nDevMapCPtr;
    if (m < 0 || m >= static_cast<int>(gaDevMap.size())) return;
    for (int d = gaDevMap[m].nFirstDevIndex; d >= 0; d = gaDev[d].nNextDevIndex)
      if (gaDev[d].nDevGrp == JIX_DEVGRP_CTRL_SEND && gaDev[d].nDevType == JIX_DEVTYPE_MIDI_OUT) {
        gaDev[d].nPhysDevPtr = 0;
        gaDev[d].sPhysicalDev = gaMidiOutDevice[0].sName;
      }
  }
  // Go with the first cue to go, and what it sent once it completed (none
  // when it did not complete in time).
  std::vector<MidiLoopbackSend> goFirstCue() {
    bindDeskToPort();
    midiLoopbackClearSends();
    go();
    if (!reaches(1, JIX_CUE_STATE_COMPLETED, 3000)) {
      ADD_FAILURE() << "the first cue did not complete; state " << aCue[1].nCueState;
      return {};
    }
    return midiLoopbackSends();
  }
  void openAndRead(const std::string& sFile) {
    chooseMenu(WET, WET_mnuImportCSV);
    ASSERT_TRUE(guiIsWindow(WIC)) << takeBoxes();
    guiQueueRequesterAnswer(sFile);
    guiInjectClick(gWIC.cmdBrowse, 4, 4);
    settle();
    guiInjectClick(gWIC.cmdReadFile, 4, 4);
    settle();
  }
  // The event a gadget of the window sends when the operator changes or clicks it.
  static void postEvent(int nGadget, int nType) {
    tyGuiEvent ev;
    ev.kind = GUI_EVENT_GADGET;
    ev.window = WIC;
    ev.gadget = nGadget;
    ev.type = nType;
    guiPostEvent(ev);
    settle();
  }
  static void typeInto(int nGadget, const std::string& sText) {
    guiSetGadgetText(nGadget, sText);
    postEvent(nGadget, GUI_TYPE_CHANGE);
  }
  static void tickRows(const std::vector<int>& aRows) {
    for (int r : aRows) guiSetGadgetItemState(gWIC.grdAddCues, r, GUI_ITEM_CHECKED);
    postEvent(gWIC.grdAddCues, GUI_TYPE_LEFT_CLICK);
  }
  static std::vector<std::string> labels() {
    std::vector<std::string> a;
    for (int c = 1; c <= gnLastCue; ++c) a.push_back(aCue[c].sCue);
    return a;
  }
  static std::vector<std::string> rowOf(int r) {
    std::vector<std::string> a;
    for (int col = 1; col <= 6; ++col) a.push_back(guiGetGadgetItemText(gWIC.grdAddCues, r, col));
    return a;
  }
  std::string sCSV_;
  int q1_ = 0;
};

TEST_F(EditorImportCSV, TickedConsoleCuesGoInAsMscGoCuesThatOneUndoTakesAwayAndFiringOneSendsItsGo) {
  chooseMenu(WET, WET_mnuImportCSV);
  ASSERT_TRUE(guiIsWindow(WIC)) << takeBoxes();
  EXPECT_EQ(guiGetGadgetText(gWIC.cboLogicalDev), "Desk") << "the first MIDI control-send device";
  EXPECT_EQ(guiCountGadgetItems(gWIC.cboMSChannel), 128);
  EXPECT_EQ(guiGetGadgetItemText(gWIC.cboMSChannel, 127), "7FH  127");
  EXPECT_FALSE(getEnabled(gWIC.cmdReadFile)) << "no file chosen yet";
  typeInto(gWIC.txtCuePrefix, "L");
  typeInto(gWIC.txtDescrSplit, "/");
  guiSetGadgetState(gWIC.cboMSChannel, 3);
  postEvent(gWIC.cboMSChannel, GUI_TYPE_CHANGE);
  EXPECT_EQ(grImportCSV.nMSChannel, 4) << "device id 3, stored plus one";
  WIC_Form_Unload();

  openAndRead(sCSV_);
  EXPECT_EQ(guiGetGadgetText(gWIC.txtCSVFile), "Console show.csv");
  const int g = gWIC.grdAddCues;
  ASSERT_EQ(guiCountGadgetItems(g), 3) << takeBoxes();
  const std::string sCtrl = rowOf(0)[4];
  EXPECT_FALSE(sCtrl.empty()) << "the sub-cue type is named";
  const std::vector<std::vector<std::string>> want = {
      {"L5", "P12", "Act 1  Opening", "on the bell", sCtrl, ""},
      {"L7", "p5", "-", "", sCtrl, ""},
      {"L8.5", "", "Blackout", "", sCtrl, "Disabled"},
  };
  for (int r = 0; r < 3; ++r) EXPECT_EQ(rowOf(r), want[r]) << "row " << r;
  EXPECT_FALSE(getEnabled(gWIC.cmdAddSelected));
  tickRows({0, 2});
  EXPECT_TRUE(getEnabled(gWIC.cmdAddSelected));
  EXPECT_TRUE(getEnabled(gWIC.cmdSelectAll));
  EXPECT_TRUE(guiSaveWindowPNG(WIC, jixtest::artefactDir() + "/import-csv.png"));

  guiSetGadgetState(gWIC.cboTargetCue, 0);   // before Q1
  guiInjectClick(gWIC.cmdAddSelected, 4, 4);
  settleAfter(100);
  const std::string sBoxes = takeBoxes();
  EXPECT_NE(sBoxes.find("Import Cues from a CSV File\t2 cues imported."), std::string::npos) << sBoxes;
  EXPECT_FALSE(guiIsWindow(WIC));
  ASSERT_EQ(labels(), (std::vector<std::string>{"L5", "L8.5", "Q1", "Q2"}));
  expectCueShown(1);   // the first cue imported, not Q1 moved down
  EXPECT_EQ(selectedNodeKey(), aCue[1].nNodeKey);
  EXPECT_EQ(aCue[1].sPageNo, "P12");
  EXPECT_EQ(aCue[1].sWhenReqd, "on the bell");
  EXPECT_TRUE(aCue[1].bEnabled);
  EXPECT_FALSE(aCue[2].bEnabled) << "column W filled";
  const int j = aCue[1].nFirstSubIndex;
  ASSERT_GT(j, 0);
  const tySub& s = aSub[j];
  EXPECT_EQ(s.sSubType, "M");
  EXPECT_EQ(s.sSubLabel, "L5");
  EXPECT_EQ(s.nCueIndex, 1);
  EXPECT_EQ(s.nNextSubIndex, -1);
  const tyCtrlSend& m = s.aCtrlSend[0];
  EXPECT_EQ(m.sCMLogicalDev, "Desk");
  EXPECT_EQ(m.nMSMsgType, 6);
  EXPECT_EQ(m.nMSChannel, 4);
  EXPECT_EQ(m.sMSQNumber, "5") << "the prefix is the label's, not the console's";
  EXPECT_FALSE(m.sDisplayInfo.empty());
  EXPECT_EQ(aCue[3].nFirstSubIndex > 0 ? aSub[aCue[3].nFirstSubIndex].nCueIndex : -1, 3) << "Q1 moved down whole";
  EXPECT_TRUE(gbCuesImported);

  const std::vector<std::string> aAfter = labels();
  undo();
  EXPECT_EQ(labels(), (std::vector<std::string>{"Q1", "Q2"})) << "one undo takes the whole import away";
  redo();
  ASSERT_EQ(labels(), aAfter);

  const std::vector<MidiLoopbackSend> sent = goFirstCue();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].sPort, kPort);
  EXPECT_EQ(sent[0].bytes, (std::vector<std::uint8_t>{0xF0, 0x7F, 0x03, 0x02, 0x01, 0x01, '5', 0xF7}));
}

// A prefix typed while labels could be in small letters is kept for the
// run; once the production keeps its labels in capitals, the window shows
// it in capitals and the cues imported take it so, as a prefix typed then.
// An import checks the device maps, and drops a map that keeps no device;
// the maps after it move down one place. The Devices page then shows no
// device changes waiting, and the editor's next import opens.
TEST_F(EditorImportCSV, AMapDroppedByTheImportLeavesNoDeviceChangesWaiting) {
  const int nCtrlMap = grProd.nDevMapCPtr;
  ASSERT_NO_FATAL_FAILURE(putADeadMapFirst());
  openAndRead(sCSV_);
  ASSERT_EQ(guiCountGadgetItems(gWIC.grdAddCues), 3) << takeBoxes();
  tickRows({0});
  guiSetGadgetState(gWIC.cboTargetCue, 0);
  guiInjectClick(gWIC.cmdAddSelected, 4, 4);
  settleAfter(100);
  const std::string sBoxes = takeBoxes();
  ASSERT_NE(sBoxes.find("1 cue imported."), std::string::npos) << sBoxes;
  ASSERT_EQ(grProd.nDevMapCPtr, nCtrlMap) << "the dead map dropped";
  ASSERT_NO_FATAL_FAILURE(showDevicePage(JIX_DEVTAB_AUDIO_OUTPUT));
  EXPECT_EQ(getEnabled(gWEPDev.cmdApplyDevChgs), 0) << "no device changes wait";
  EXPECT_EQ(getEnabled(gWEPDev.cmdUndoDevChgs), 0);
  chooseMenu(WET, WET_mnuImportCSV);
  EXPECT_TRUE(guiIsWindow(WIC)) << takeBoxes();
}

TEST_F(EditorImportCSV, APrefixKeptFromBeforeTheCapitalsOptionComesBackInCapitals) {
  grProd.bLabelsUCase = false;
  chooseMenu(WET, WET_mnuImportCSV);
  ASSERT_TRUE(guiIsWindow(WIC)) << takeBoxes();
  typeInto(gWIC.txtCuePrefix, "lx");
  ASSERT_EQ(grImportCSV.sCuePrefix, "lx") << "small letters stand while the option is off";
  WIC_Form_Unload();

  grProd.bLabelsUCase = true;
  openAndRead(sCSV_);
  EXPECT_EQ(guiGetGadgetText(gWIC.txtCuePrefix), "LX");
  ASSERT_EQ(guiCountGadgetItems(gWIC.grdAddCues), 3) << takeBoxes();
  EXPECT_EQ(rowOf(0)[0], "LX5");
  tickRows({0});
  guiSetGadgetState(gWIC.cboTargetCue, 0);
  guiInjectClick(gWIC.cmdAddSelected, 4, 4);
  settleAfter(100);
  takeBoxes();
  EXPECT_EQ(labels(), (std::vector<std::string>{"LX5", "Q1", "Q2"}));
}

// A console cue read as disabled (column W filled) goes in disabled for the
// run too: the Go passes it by, where it fired it and sent its GO.
TEST_F(EditorImportCSV, ACueImportedDisabledIsPassedByAtTheGo) {
  ASSERT_NO_FATAL_FAILURE(openAndRead(sCSV_));
  tickRows({2});
  guiSetGadgetState(gWIC.cboTargetCue, 0);   // before Q1
  guiInjectClick(gWIC.cmdAddSelected, 4, 4);
  settleAfter(100);
  takeBoxes();
  ASSERT_EQ(labels(), (std::vector<std::string>{"8.5", "Q1", "Q2"}));
  ASSERT_FALSE(aCue[1].bEnabled);
  midiLoopbackClearSends();
  go();
  EXPECT_TRUE(reaches(2, JIX_CUE_STATE_COMPLETED, 3000)) << "Q1 is the cue the Go plays; state " << aCue[2].nCueState;
  EXPECT_EQ(midiLoopbackSends().size(), 0u) << "no GO for the disabled console cue";
  EXPECT_NE(aCue[1].nCueState, JIX_CUE_STATE_COMPLETED);
}

TEST_F(EditorImportCSV, FilesAndSelectionsThatCannotBeImportedSayWhyAndChangeNothing) {
  const std::string sNoBlock = folder_ + "No block.csv", sBadText = folder_ + "Bad text.csv";
  jixtest::writeFile(sNoBlock, "START_TARGETS,,,\r\n" + cueRow("1", "never read") + "\r\n");
  jixtest::writeFile(sBadText, "START_TARGETS\r\n" + cueRow("1", std::string("Caf\0", 4)) + "\r\n");
  const std::string sMany = folder_ + "Many.csv";
  std::string sRows = "START_TARGETS\r\n";
  for (int n = 1; n <= kMaxCSVCues + 1; ++n) sRows += ",Cue,," + std::to_string(n) + "\r\n";
  jixtest::writeFile(sMany, sRows);
  const std::vector<std::string> aBefore = labels();
  const int nSubs = gnLastSub;
  struct tyCase {
    const char* sWhat;
    std::string sFile;
    std::string sPrefix;     // typed before the import
    bool bClearDevice;       // no control-send device chosen
    std::string sBox;
  };
  const std::vector<tyCase> cases = {
      {"no START_TARGETS line", sNoBlock, "", false,
       "No block.csv cannot be read as an exported show file: the file has no START_TARGETS line, where a show "
       "file's cue list begins: no cue was found"},
      {"not text", sBadText, "", false, "Bad text.csv cannot be read as an exported show file: line 2 is not text"},
      {"more cues than a show holds", sMany, "", false,
       "Many.csv cannot be read as an exported show file: the cue list has more than 100000 cues (line 100002)"},
      {"a label kept that is in use in another case", sCSV_, "q", false, ""},
      {"no control-send device chosen", sCSV_, "", true, "Control Send Device must be selected"},
  };
  for (const tyCase& c : cases) {
    SCOPED_TRACE(c.sWhat);
    grImportCSV.sCuePrefix = c.sPrefix;
    // A production cue labelled q5 clashes with the imported Q5 (the
    // prefix field keeps labels in capitals, as the production asks).
    if (!c.sPrefix.empty()) aCue[q1_].sCue = "q5";
    openAndRead(c.sFile);
    std::string sBoxes = takeBoxes();
    if (guiCountGadgetItems(gWIC.grdAddCues) > 0) {
      tickRows({0});
      if (c.bClearDevice) grImportCSV.sLogicalDev.clear();
      guiInjectClick(gWIC.cmdAddSelected, 4, 4);
      settleAfter(100);
      sBoxes += takeBoxes();
    } else {
      EXPECT_EQ(gn2ndLastCue, 0) << "nothing listed";
    }
    const std::string sBox = c.sPrefix.empty() ? c.sBox : "Cue number Q5 is already in use";
    EXPECT_NE(sBoxes.find(sBox), std::string::npos) << sBoxes;
    EXPECT_EQ(labels()[0], c.sPrefix.empty() ? "Q1" : "q5");
    if (!c.sPrefix.empty()) aCue[q1_].sCue = "Q1";
    EXPECT_EQ(labels(), aBefore);
    EXPECT_EQ(gnLastSub, nSubs);
    EXPECT_FALSE(gbCuesImported);
    WIC_Form_Unload();
  }
}


// Kept console numbers that differ only in letter case would come in as two
// cues the program takes for one label: the second ticked one is refused as
// a label in use, and nothing comes in.
TEST_F(EditorImportCSV, TwoKeptNumbersDifferingOnlyInLetterCaseAreRefused) {
  const std::string sCase = folder_ + "Case.csv";
  jixtest::writeFile(sCase, "START_TARGETS\r\n" + cueRow("1a", "first") + "\r\n" + cueRow("1A", "second") +
                                "\r\n" + cueRow("2", "third") + "\r\nEND_TARGETS\r\n");
  const std::vector<std::string> aBefore = labels();
  openAndRead(sCase);
  ASSERT_EQ(guiCountGadgetItems(gWIC.grdAddCues), 3) << takeBoxes();
  takeBoxes();
  tickRows({0, 1, 2});
  guiInjectClick(gWIC.cmdAddSelected, 4, 4);
  settleAfter(100);
  const std::string sBoxes = takeBoxes();
  EXPECT_NE(sBoxes.find("Cue number " + a2ndCue[2].sCue + " is already in use"), std::string::npos) << sBoxes;
  EXPECT_EQ(labels(), aBefore);
  EXPECT_FALSE(gbCuesImported);
  // The two rows without the clash come in with the numbers they keep.
  WIC_Form_Unload();
  openAndRead(sCase);
  tickRows({0, 2});
  guiInjectClick(gWIC.cmdAddSelected, 4, 4);
  settleAfter(100);
  takeBoxes();
  EXPECT_EQ(labels().size(), aBefore.size() + 2);
  EXPECT_TRUE(gbCuesImported);
}

// A console number the MSC GO cannot carry (a character outside ASCII, or
// one so long the message would pass the longest sent) would come in as a
// cue that never reaches the console and that the editor refuses: the
// import names it and brings nothing in, with kept or new cue numbers alike.
TEST_F(EditorImportCSV, AConsoleNumberNoMscGoCanCarryIsRefused) {
  const std::string sFile = folder_ + "Unsendable.csv", sLong(260, '7');
  jixtest::writeFile(sFile, "START_TARGETS\r\n" + cueRow("1\xC3\xA9", "accent") + "\r\n" + cueRow(sLong, "long") +
                                "\r\n" + cueRow("2", "plain") + "\r\nEND_TARGETS\r\n");
  const std::vector<std::string> aBefore = labels();
  struct tyCase {
    const char* sWhat;
    int nRow;
    bool bNewCueNos;
    std::string sBox;
  };
  const std::vector<tyCase> cases = {
      {"not ASCII, kept", 0, false,
       "Cue number 1\xC3\xA9 cannot be sent to the console: a Q Number must contain only ASCII characters (MSC sends "
       "7-bit bytes)"},
      {"not ASCII, new numbers", 0, true, "Cue number 1\xC3\xA9 cannot be sent to the console"},
      {"too long", 1, false,
       "Cue number " + sLong + " cannot be sent to the console: the MSC message would be 267 bytes, 256 at most"},
  };
  for (const tyCase& c : cases) {
    SCOPED_TRACE(c.sWhat);
    grImportCSV.bNewCueNos = c.bNewCueNos;
    openAndRead(sFile);
    ASSERT_EQ(guiCountGadgetItems(gWIC.grdAddCues), 3) << takeBoxes();
    takeBoxes();
    tickRows({c.nRow, 2});
    guiInjectClick(gWIC.cmdAddSelected, 4, 4);
    settleAfter(100);
    const std::string sBoxes = takeBoxes();
    EXPECT_NE(sBoxes.find(c.sBox), std::string::npos) << sBoxes;
    EXPECT_EQ(labels(), aBefore);
    EXPECT_FALSE(gbCuesImported);
    WIC_Form_Unload();
  }
  // The number the GO carries comes in and is sent as it stands.
  grImportCSV.bNewCueNos = false;
  openAndRead(sFile);
  tickRows({2});
  guiSetGadgetState(gWIC.cboTargetCue, 0);   // before Q1
  guiInjectClick(gWIC.cmdAddSelected, 4, 4);
  settleAfter(100);
  const std::string sBoxes = takeBoxes();
  EXPECT_NE(sBoxes.find("1 cue imported."), std::string::npos) << sBoxes;
  WIC_Form_Unload();
  const std::vector<MidiLoopbackSend> sent = goFirstCue();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].bytes, (std::vector<std::uint8_t>{0xF0, 0x7F, 0x00, 0x02, 0x01, 0x01, '2', 0xF7}));
}
}  // namespace

namespace {

// Generated labels follow the cue before the target and skip those in use;
// the message still sends the console's number.
TEST_F(EditorImportCSV, NewCueNumbersAreGeneratedFreeAndTheMessageKeepsTheConsoleNumber) {
  grImportCSV.bNewCueNos = true;
  openAndRead(sCSV_);
  ASSERT_EQ(guiCountGadgetItems(gWIC.grdAddCues), 3) << takeBoxes();
  EXPECT_EQ(guiGetGadgetState(gWIC.chkNewCueNos), 1) << "the choice is kept for the run";
  tickRows({0, 1});
  guiSetGadgetState(gWIC.cboTargetCue, 1);   // before Q2
  guiInjectClick(gWIC.cmdAddSelected, 4, 4);
  settleAfter(100);
  takeBoxes();
  const std::vector<std::string> a = labels();
  ASSERT_EQ(a.size(), 4u);
  EXPECT_EQ(a[0], "Q1");
  EXPECT_EQ(a[3], "Q2");
  for (int c : {2, 3}) {
    EXPECT_NE(a[c - 1], "5") << "not the console's number";
    EXPECT_NE(a[c - 1], "Q1");
    EXPECT_NE(a[c - 1], "Q2");
    EXPECT_EQ(aSub[aCue[c].nFirstSubIndex].sSubLabel, a[c - 1]);
  }
  EXPECT_NE(a[1], a[2]);
  EXPECT_EQ(aSub[aCue[2].nFirstSubIndex].aCtrlSend[0].sMSQNumber, "5");
  EXPECT_EQ(aSub[aCue[3].nFirstSubIndex].aCtrlSend[0].sMSQNumber, "7");
}

// Labels far longer than a console writes, with the page marker past the
// first 32 KB or longer than 64 KB: each row is listed with its page and
// description whole, and the program goes on.
TEST_F(EditorImportCSV, LabelsFarLongerThanAConsoleWritesAreListedWithTheirPagesWhole) {
  const std::string sLongX(32767, 'x'), sDigits(65535, '4');
  const std::string sFile = folder_ + "Long labels.csv";
  jixtest::writeFile(sFile, "START_TARGETS\r\n,Cue,,1,," + sLongX + " P1\r\n,Cue,,2,,Intro P" + sDigits +
                                " end\r\nEND_TARGETS\r\n");
  openAndRead(sFile);
  ASSERT_EQ(guiCountGadgetItems(gWIC.grdAddCues), 2) << takeBoxes();
  const struct { std::string cue, page, descr; } want[] = {
      {"1", "P1", sLongX},
      {"2", "P" + sDigits, "Intro  end"},
  };
  for (int r = 0; r < 2; ++r) {
    const std::vector<std::string> row = rowOf(r);
    EXPECT_EQ(row[0], want[r].cue) << "row " << r;
    EXPECT_EQ(row[1], want[r].page) << "row " << r;
    EXPECT_EQ(row[2], want[r].descr) << "row " << r;
    EXPECT_EQ(a2ndCue[r + 1].sPageNo, want[r].page) << "row " << r;
  }
}

// Without a MIDI control-send device the window says what to define first,
// and a device chosen in an earlier import of the run, when the production
// had one, is not taken for one: the import is refused for the lack.
TEST_F(EditorImportCSV, AProductionWithoutAMidiControlSendDeviceIsToldToDefineOne) {
  grProd.aCtrlSendLogicalDevs[0].nDevType = JIX_DEVTYPE_NETWORK_OUT;
  grImportCSV.sLogicalDev = "Desk";
  takeBoxes();
  chooseMenu(WET, WET_mnuImportCSV);
  ASSERT_TRUE(guiIsWindow(WIC));
  settleAfter(100);
  std::string sBoxes = takeBoxes();
  const std::string sNoMidi =
      "You must define a MIDI 'Control Send Device' in your 'Production Properties' before you can "
      "import cues from a file of type 'Exported ETC Show File'.";
  const size_t nAt = sBoxes.find(sNoMidi);
  EXPECT_NE(nAt, std::string::npos) << sBoxes;
  // Once: the window's own filling of the type list is no new choice of type.
  EXPECT_EQ(nAt == std::string::npos ? nAt : sBoxes.find(sNoMidi, nAt + 1), std::string::npos) << sBoxes;
  EXPECT_EQ(guiCountGadgetItems(gWIC.cboLogicalDev), 0);
  EXPECT_TRUE(grImportCSV.sLogicalDev.empty());
  WIC_Form_Unload();
  const std::vector<std::string> aBefore = labels();
  openAndRead(sCSV_);
  ASSERT_EQ(guiCountGadgetItems(gWIC.grdAddCues), 3) << takeBoxes();
  tickRows({0});
  takeBoxes();
  guiInjectClick(gWIC.cmdAddSelected, 4, 4);
  settleAfter(100);
  sBoxes = takeBoxes();
  EXPECT_NE(sBoxes.find("Control Send Device must be selected"), std::string::npos) << sBoxes;
  EXPECT_EQ(labels(), aBefore);
}

// The device and MSC device id chosen after the file was read are the ones
// the imported cues send their GO on.
TEST_F(EditorImportCSV, TheCuesSendOnTheDeviceAndIdChosenWhenImportingNotWhenReading) {
  tyCtrlSendLogicalDev& d2 = grProd.aCtrlSendLogicalDevs[1];
  d2.sLogicalDev = "Desk 2";
  d2.nDevType = JIX_DEVTYPE_MIDI_OUT;
  openAndRead(sCSV_);
  ASSERT_EQ(guiCountGadgetItems(gWIC.grdAddCues), 3) << takeBoxes();
  ASSERT_EQ(guiCountGadgetItems(gWIC.cboLogicalDev), 2);
  EXPECT_EQ(grImportCSV.sLogicalDev, "Desk") << "read with the first device";
  guiSetGadgetState(gWIC.cboLogicalDev, 1);
  postEvent(gWIC.cboLogicalDev, GUI_TYPE_CHANGE);
  guiSetGadgetState(gWIC.cboMSChannel, 5);
  postEvent(gWIC.cboMSChannel, GUI_TYPE_CHANGE);
  tickRows({0, 1});
  guiSetGadgetState(gWIC.cboTargetCue, guiCountGadgetItems(gWIC.cboTargetCue) - 1);   // before "End"
  guiInjectClick(gWIC.cmdAddSelected, 4, 4);
  settleAfter(100);
  takeBoxes();
  ASSERT_EQ(labels(), (std::vector<std::string>{"Q1", "Q2", "5", "7"}));
  for (int c : {3, 4}) {
    SCOPED_TRACE(c);
    const tyCtrlSend& m = aSub[aCue[c].nFirstSubIndex].aCtrlSend[0];
    EXPECT_EQ(m.sCMLogicalDev, "Desk 2");
    EXPECT_EQ(m.nMSChannel, 6) << "device id 5, stored plus one";
    EXPECT_NE(m.sDisplayInfo.find("Dev 05H"), std::string::npos) << m.sDisplayInfo;
  }
}

// The MSC device id is picked from its list by keys as by the mouse: a key
// selects the first id whose text starts with it, and the id the list then
// shows is the one the cues send on. The list took typed text as it stood,
// showing an id the import never used.
TEST_F(EditorImportCSV, AnIdPickedByKeyIsTheOneTheListShowsAndTheCuesSendOn) {
  openAndRead(sCSV_);
  ASSERT_EQ(guiCountGadgetItems(gWIC.grdAddCues), 3) << takeBoxes();
  const int c = gWIC.cboMSChannel;
  guiSetActiveGadget(c);
  guiInjectText(c, "7");
  settle();
  EXPECT_EQ(guiGetGadgetText(c), "70H  112") << "the first id whose text starts with the key";
  EXPECT_EQ(grImportCSV.nMSChannel, 113) << "device id 112, stored plus one";
  tickRows({1});
  guiSetGadgetState(gWIC.cboTargetCue, guiCountGadgetItems(gWIC.cboTargetCue) - 1);   // before "End"
  guiInjectClick(gWIC.cmdAddSelected, 4, 4);
  settleAfter(100);
  takeBoxes();
  ASSERT_EQ(labels(), (std::vector<std::string>{"Q1", "Q2", "7"}));
  EXPECT_EQ(aSub[aCue[3].nFirstSubIndex].aCtrlSend[0].nMSChannel, 113);
}

}  // namespace

namespace {

// A console cue row without a number, its number kept: with a prefix the
// cue is labelled with the prefix alone; without one it takes a free label,
// where it came in unlabelled and the editor then refused every step with
// "Cue must be entered". Either way it sends a GO without a cue number.
TEST_F(EditorImportCSV, AConsoleCueWithoutANumberComesInLabelledAndSendsAPlainGo) {
  const std::string sFile = folder_ + "No number.csv";
  jixtest::writeFile(sFile, "START_TARGETS\r\n" + cueRow("", "House to half") + "\r\n" + cueRow("3", "three") +
                                "\r\nEND_TARGETS\r\n");
  const std::vector<std::string> aBefore = labels();
  for (const std::string sPrefix : {"", "L"}) {
    SCOPED_TRACE("prefix \"" + sPrefix + "\"");
    grImportCSV.sCuePrefix = sPrefix;
    openAndRead(sFile);
    ASSERT_EQ(guiCountGadgetItems(gWIC.grdAddCues), 2) << takeBoxes();
    tickRows({0});
    guiSetGadgetState(gWIC.cboTargetCue, 0);   // before Q1
    guiInjectClick(gWIC.cmdAddSelected, 4, 4);
    settleAfter(100);
    std::string sBoxes = takeBoxes();
    EXPECT_NE(sBoxes.find("1 cue imported."), std::string::npos) << sBoxes;
    const std::vector<std::string> a = labels();
    ASSERT_EQ(a.size(), 3u);
    const std::string& sLabel = a[0];
    if (!sPrefix.empty()) {
      EXPECT_EQ(sLabel, sPrefix);
    }
    EXPECT_FALSE(trimBlanks(sLabel).empty());
    EXPECT_NE(upperCaseText(sLabel), "Q1");
    EXPECT_NE(upperCaseText(sLabel), "Q2");
    const int j = aCue[1].nFirstSubIndex;
    ASSERT_GT(j, 0);
    EXPECT_EQ(aSub[j].sSubLabel, sLabel);
    EXPECT_EQ(aSub[j].aCtrlSend[0].sMSQNumber, "");
    // The editor takes the cue it shows as valid: the next menu opens its window.
    chooseMenu(WET, WET_mnuImportCSV);
    sBoxes = takeBoxes();
    EXPECT_EQ(sBoxes.find("must be entered"), std::string::npos) << sBoxes;
    EXPECT_TRUE(guiIsWindow(WIC));
    WIC_Form_Unload();

    const std::vector<MidiLoopbackSend> sent = goFirstCue();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].bytes, (std::vector<std::uint8_t>{0xF0, 0x7F, 0x00, 0x02, 0x01, 0x01, 0xF7}));
    undo();
    ASSERT_EQ(labels(), aBefore);
  }
}

// The chosen file's full path is its name field's tip only while tool tips
// are switched on: with them off no field gets one, whether the file was
// just browsed for or was chosen before the window opened.
TEST_F(EditorImportCSV, TheFilesFullPathIsATipOnlyWhileToolTipsAreOn) {
  const bool bSavedTips = gbShowToolTips;
  for (const bool bTips : {false, true}) {
    SCOPED_TRACE(bTips ? "tool tips on" : "tool tips off");
    gbShowToolTips = bTips;
    const std::string sExpected = bTips ? sCSV_ : "";
    openAndRead(sCSV_);
    EXPECT_EQ(guiGetGadgetToolTip(gWIC.txtCSVFile), sExpected) << "browsed for";
    WIC_Form_Unload();
    chooseMenu(WET, WET_mnuImportCSV);
    ASSERT_TRUE(guiIsWindow(WIC)) << takeBoxes();
    EXPECT_EQ(guiGetGadgetToolTip(gWIC.txtCSVFile), sExpected) << "chosen before";
    WIC_Form_Unload();
    takeBoxes();
  }
  gbShowToolTips = bSavedTips;
}

// A console cue without a number takes a free label; a later ticked cue
// keeping the number that label would be must still be the only one with it.
TEST_F(EditorImportCSV, AFreeLabelGivenOnTheWayIsNoneThatALaterCueKeeps) {
  const std::string sAlone = folder_ + "Alone.csv";
  jixtest::writeFile(sAlone, "START_TARGETS\r\n" + cueRow("", "House to half") + "\r\nEND_TARGETS\r\n");
  const std::vector<std::string> aBefore = labels();
  auto importAllBeforeQ1 = [&](const std::string& sFile, int nRows) {
    openAndRead(sFile);
    EXPECT_EQ(guiCountGadgetItems(gWIC.grdAddCues), nRows) << takeBoxes();
    std::vector<int> aRows;
    for (int r = 0; r < nRows; ++r) aRows.push_back(r);
    tickRows(aRows);
    guiSetGadgetState(gWIC.cboTargetCue, 0);   // before Q1
    guiInjectClick(gWIC.cmdAddSelected, 4, 4);
    settleAfter(100);
    return takeBoxes();
  };
  importAllBeforeQ1(sAlone, 1);
  ASSERT_EQ(labels().size(), aBefore.size() + 1);
  const std::string sFree = labels()[0];
  undo();
  ASSERT_EQ(labels(), aBefore);

  const std::string sBoth = folder_ + "Both.csv";
  jixtest::writeFile(sBoth, "START_TARGETS\r\n" + cueRow("", "House to half") + "\r\n" + cueRow(sFree, "kept") +
                                "\r\nEND_TARGETS\r\n");
  const std::string sBoxes = importAllBeforeQ1(sBoth, 2);
  EXPECT_NE(sBoxes.find("2 cues imported."), std::string::npos) << sBoxes;
  const std::vector<std::string> a = labels();
  ASSERT_EQ(a.size(), aBefore.size() + 2);
  EXPECT_EQ(a[1], sFree) << "the numbered cue keeps its number";
  EXPECT_FALSE(trimBlanks(a[0]).empty());
  for (size_t c = 0; c < a.size(); ++c)
    if (c != 1) {
      EXPECT_NE(upperCaseText(a[c]), upperCaseText(sFree)) << "cue " << c + 1;
    }
}

}  // namespace

namespace {

// The console's cues, imported and saved, come back from the file as they
// went in: labels, pages, texts, disabled state and the MSC GO each sends.
TEST_F(EditorImportCSV, ImportedConsoleCuesAreTheSameAfterASaveAndReopen) {
  grImportCSV.sCuePrefix = "L";
  grImportCSV.sDescrSplit = "/";
  const std::string sFile = folder_ + "No number.csv";
  jixtest::writeFile(sFile, "START_TARGETS\r\n" + cueRow("", "House to half") + "\r\n" +
                                cueRow("5", "Act 1 P12 Opening / lights up / on the bell") + "\r\n" +
                                cueRow("8.5", "Blackout", "x") + "\r\nEND_TARGETS\r\n");
  openAndRead(sFile);
  ASSERT_EQ(guiCountGadgetItems(gWIC.grdAddCues), 3) << takeBoxes();
  guiSetGadgetState(gWIC.cboMSChannel, 9);
  postEvent(gWIC.cboMSChannel, GUI_TYPE_CHANGE);
  tickRows({0, 1, 2});
  guiSetGadgetState(gWIC.cboTargetCue, 1);   // before Q2
  guiInjectClick(gWIC.cmdAddSelected, 4, 4);
  settleAfter(100);
  takeBoxes();
  ASSERT_EQ(labels(), (std::vector<std::string>{"Q1", "L", "L5", "L8.5", "Q2"}));
  struct tyShape {
    std::string sCue, sDescr, sPage, sWhen, sSubDescr, sDev, sQ, sDisplay;
    bool bEnabled;
    int nType, nMsg, nChannel, nP1, nP2, nSubs;
  };
  const auto shapes = [] {
    std::vector<tyShape> a;
    for (int c = 2; c <= 4; ++c) {
      const tyCue& q = aCue[c];
      const int j = q.nFirstSubIndex;
      if (j <= 0) {
        tyShape x{};
        x.sCue = q.sCue;
        a.push_back(x);
        continue;
      }
      const tySub& s = aSub[j];
      const tyCtrlSend& m = s.aCtrlSend[0];
      int n = 0;
      for (int k = j; k > 0; k = aSub[k].nNextSubIndex) ++n;
      a.push_back({q.sCue, q.sDescr, q.sPageNo, q.sWhenReqd, s.sSubDescr, m.sCMLogicalDev, m.sMSQNumber,
                   m.sDisplayInfo, q.bEnabled, m.nCSDevType, m.nMSMsgType, m.nMSChannel, m.nMSParam1,
                   m.nMSParam2, n});
    }
    return a;
  };
  const std::vector<tyShape> aBefore = shapes();
  ASSERT_EQ(aBefore[1].sDescr, "Act 1  Opening");
  ASSERT_EQ(aBefore[1].nChannel, 10);
  ASSERT_FALSE(aBefore[2].bEnabled);
  WIC_Form_Unload();
  ASSERT_NO_FATAL_FAILURE(saveCloseAndReopen());
  ASSERT_EQ(labels(), (std::vector<std::string>{"Q1", "L", "L5", "L8.5", "Q2"}));
  const std::vector<tyShape> aAfter = shapes();
  for (size_t i = 0; i < aBefore.size(); ++i) {
    SCOPED_TRACE(aBefore[i].sCue);
    const tyShape &b = aBefore[i], &a = aAfter[i];
    EXPECT_EQ(a.sDescr, b.sDescr);
    EXPECT_EQ(a.sPage, b.sPage);
    EXPECT_EQ(a.sWhen, b.sWhen);
    EXPECT_EQ(a.sSubDescr, b.sSubDescr);
    EXPECT_EQ(a.sDev, b.sDev);
    EXPECT_EQ(a.sQ, b.sQ);
    EXPECT_EQ(a.sDisplay, b.sDisplay);
    EXPECT_EQ(a.bEnabled, b.bEnabled);
    EXPECT_EQ(a.nType, b.nType);
    EXPECT_EQ(a.nMsg, b.nMsg);
    EXPECT_EQ(a.nChannel, b.nChannel);
    EXPECT_EQ(a.nP1, b.nP1);
    EXPECT_EQ(a.nP2, b.nP2);
    EXPECT_EQ(a.nSubs, b.nSubs);
  }
}

// A page marker at the start or end of a label leaves no space at that end
// of the description: the cue and its sub-cue read the same in the list,
// while shown in the editor and after a save and reopen. Spaces inside stay.
TEST_F(EditorImportCSV, ADescriptionFromALabelStartingOrEndingWithItsPageReadsBackAsItCameIn) {
  const std::string sFile = folder_ + "Pages at the ends.csv";
  jixtest::writeFile(sFile, "START_TARGETS\r\n" + cueRow("1", "P12 Opening") + "\r\n" + cueRow("2", "Opening p3") +
                                "\r\n" + cueRow("3", "Act 1 P4 Finale") + "\r\nEND_TARGETS\r\n");
  openAndRead(sFile);
  ASSERT_EQ(guiCountGadgetItems(gWIC.grdAddCues), 3) << takeBoxes();
  const std::vector<std::string> aWant = {"Opening", "Opening", "Act 1  Finale"};
  for (int r = 0; r < 3; ++r) EXPECT_EQ(rowOf(r)[2], aWant[r]) << "row " << r;
  tickRows({0, 1, 2});
  guiSetGadgetState(gWIC.cboTargetCue, 2);   // End
  guiInjectClick(gWIC.cmdAddSelected, 4, 4);
  settleAfter(100);
  takeBoxes();
  ASSERT_EQ(labels(), (std::vector<std::string>{"Q1", "Q2", "1", "2", "3"}));
  const auto descriptions = [] {
    std::vector<std::string> a;
    for (int c = 3; c <= 5; ++c) {
      const int j = aCue[c].nFirstSubIndex;
      a.push_back(aCue[c].sDescr + "|" + (j > 0 ? aSub[j].sSubDescr : "no sub-cue"));
    }
    return a;
  };
  const std::vector<std::string> aImported = {"Opening|Opening", "Opening|Opening", "Act 1  Finale|Act 1  Finale"};
  EXPECT_EQ(descriptions(), aImported);
  for (int c : {4, 5, 3}) clickNode(aCue[c].nNodeKey);
  settle();
  EXPECT_EQ(descriptions(), aImported) << "after each was shown in the editor";
  WIC_Form_Unload();
  ASSERT_NO_FATAL_FAILURE(saveCloseAndReopen());
  EXPECT_EQ(descriptions(), aImported) << "after a save and reopen";
}

// The settings shown on the first opening, the columns a read fills (page,
// description split at the mark, "When Required", "Disabled"), a new file
// emptying the list and a file of no cue leaving it; the settings, not the
// list, come back when the window opens again.
TEST_F(EditorImportCSV, TheSettingsAndTheListFollowEachFileReadAndTheSettingsOutliveTheWindow) {
  chooseMenu(WET, WET_mnuImportCSV);
  ASSERT_TRUE(guiIsWindow(WIC)) << takeBoxes();
  EXPECT_EQ(guiGetGadgetItemText(gWIC.cboMSChannel, 0, 0), "00H  0");
  EXPECT_EQ(guiGetGadgetItemText(gWIC.cboMSChannel, 127, 0), "7FH  127");
  EXPECT_EQ(grImportCSV.nMSChannel, 1);
  EXPECT_EQ(grImportCSV.sLogicalDev, "Desk");
  EXPECT_EQ(grImportCSV.nFileType, 1);
  EXPECT_FALSE(getEnabled(gWIC.cmdReadFile));
  typeInto(gWIC.txtDescrSplit, "/");
  typeInto(gWIC.txtCuePrefix, " L ");
  guiQueueRequesterAnswer(sCSV_);
  guiInjectClick(gWIC.cmdBrowse, 4, 4);
  settle();
  EXPECT_TRUE(getEnabled(gWIC.cmdReadFile));
  guiInjectClick(gWIC.cmdReadFile, 4, 4);
  settle();
  ASSERT_EQ(guiCountGadgetItems(gWIC.grdAddCues), 3) << takeBoxes();
  EXPECT_EQ(rowOf(0), (std::vector<std::string>{"L5", "P12", "Act 1  Opening", "on the bell", "Control Send", ""}));
  EXPECT_EQ(rowOf(1), (std::vector<std::string>{"L7", "p5", "-", "", "Control Send", ""}));
  EXPECT_EQ(guiGetGadgetItemText(gWIC.grdAddCues, 2, 6), "Disabled");
  EXPECT_EQ(a2ndSub[1].aCtrlSend[0].sMSQNumber, "5");
  EXPECT_EQ(a2ndSub[2].sSubDescr, "-");
  EXPECT_TRUE(getEnabled(gWIC.cmdSelectAll));
  EXPECT_FALSE(getEnabled(gWIC.cmdAddSelected));
  EXPECT_EQ(guiGetGadgetText(gWIC.cboTargetCue).rfind("Q1", 0), 0u);
  // Another, smaller file: the grid empties on choosing it, then shows it.
  const std::string sOther = folder_ + "b.csv";
  jixtest::writeFile(sOther, "START_TARGETS\n" + cueRow("1", "One") + "\nEND_TARGETS\n");
  guiQueueRequesterAnswer(sOther);
  guiInjectClick(gWIC.cmdBrowse, 4, 4);
  settle();
  EXPECT_EQ(guiCountGadgetItems(gWIC.grdAddCues), 0);
  guiInjectClick(gWIC.cmdReadFile, 4, 4);
  settle();
  EXPECT_EQ(guiCountGadgetItems(gWIC.grdAddCues), 1);
  // The same file read again with no cue left in it: a warning, and the
  // list keeps the cues read before.
  takeBoxes();
  jixtest::writeFile(sOther, "START_TARGETS\n1,Group,1\nEND_TARGETS\n");
  guiInjectClick(gWIC.cmdReadFile, 4, 4);
  settle();
  EXPECT_NE(takeBoxes().find("No cues found in b.csv"), std::string::npos);
  EXPECT_EQ(guiCountGadgetItems(gWIC.grdAddCues), 1);
  WIC_Form_Unload();
  // Reopened: the settings kept, the grid empty.
  chooseMenu(WET, WET_mnuImportCSV);
  EXPECT_EQ(guiGetGadgetText(gWIC.txtCSVFile), "b.csv");
  EXPECT_EQ(guiGetGadgetText(gWIC.txtCuePrefix), "L");
  EXPECT_EQ(guiGetGadgetText(gWIC.txtDescrSplit), "/");
  EXPECT_EQ(guiCountGadgetItems(gWIC.grdAddCues), 0);
  takeBoxes();
}
// The End target puts the cues after the last cue; new numbers before the
// first cue start from no label at all, each next one from the label just
// given, with the prefix typed, and the former first cue follows them.
TEST_F(EditorImportCSV, CuesGoInAfterTheLastCueOrBeforeTheFirstWithLabelsMadeInTurn) {
  openAndRead(sCSV_);
  ASSERT_EQ(guiCountGadgetItems(gWIC.grdAddCues), 3) << takeBoxes();
  EXPECT_EQ(guiGetGadgetText(gWIC.cboTargetCue), guiGetGadgetItemText(gWIC.cboTargetCue, 0)) << "the cue the editor shows";
  guiSetGadgetState(gWIC.cboTargetCue, guiCountGadgetItems(gWIC.cboTargetCue) - 1);
  EXPECT_EQ(guiGetGadgetText(gWIC.cboTargetCue), "End");
  tickRows({0, 1});
  guiInjectClick(gWIC.cmdAddSelected, 4, 4);
  settleAfter(100);
  takeBoxes();
  EXPECT_EQ(labels(), (std::vector<std::string>{"Q1", "Q2", "5", "7"}));

  grImportCSV.bNewCueNos = true;
  openAndRead(sCSV_);
  typeInto(gWIC.txtCuePrefix, "L");
  guiSetGadgetState(gWIC.cboTargetCue, 0);  // before Q1
  tickRows({0, 1, 2});
  guiInjectClick(gWIC.cmdAddSelected, 4, 4);
  settleAfter(100);
  takeBoxes();
  EXPECT_EQ(labels(), (std::vector<std::string>{"L1", "L2", "L3", "Q1", "Q2", "5", "7"}));
  EXPECT_EQ(aSub[aCue[3].nFirstSubIndex].aCtrlSend[0].sMSQNumber, "8.5");
}

// The same file read again once it holds no cue: the list read before stays
// and is what a later import brings in.
TEST_F(EditorImportCSV, AReadFindingNoCueLeavesTheListReadBefore) {
  openAndRead(sCSV_);
  ASSERT_EQ(guiCountGadgetItems(gWIC.grdAddCues), 3) << takeBoxes();
  takeBoxes();
  jixtest::writeFile(sCSV_, "START_TARGETS\r\nEND_TARGETS\r\n" + cueRow("9", "after the end") + "\r\n");
  guiInjectClick(gWIC.cmdReadFile, 4, 4);
  settle();
  EXPECT_NE(takeBoxes().find("No cues found in Console show.csv"), std::string::npos);
  ASSERT_EQ(guiCountGadgetItems(gWIC.grdAddCues), 3);
  EXPECT_EQ(rowOf(2)[0], "8.5");
  tickRows({2});
  guiInjectClick(gWIC.cmdAddSelected, 4, 4);
  settleAfter(100);
  takeBoxes();
  EXPECT_EQ(labels(), (std::vector<std::string>{"8.5", "Q1", "Q2"}));
  EXPECT_FALSE(aCue[1].bEnabled) << "column W of its row";
  EXPECT_EQ(aSub[aCue[1].nFirstSubIndex].aCtrlSend[0].sMSQNumber, "8.5");
}

}  // namespace
