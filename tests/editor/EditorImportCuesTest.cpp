// Importing cues from another production through the editor's menu,
// offscreen on a running production: the other production is chosen and
// listed (a picture and its values), the ticked cues go in before the chosen
// cue with generated labels, a go-to between them follows the new label,
// the sub-cues and items take their labels, and one undo takes the whole
// import away. Selections the import would break, and files it cannot read,
// say why and leave the open production as it was.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "EditorShow.h"
#include "audio/AudLevels.h"
#include "audio/FileFormat.h"
#include "common/StringUtils.h"
#include "control/ControlStates.h"
#include "control/MIDI.h"
#include "control/Network.h"
#include "dialogs/fmCollectFiles.h"
#include "dialogs/fmExport.h"
#include "dialogs/fmFavFiles.h"
#include "dialogs/fmImport.h"
#include "dialogs/fmImportCSV.h"
#include "dialogs/fmImportDevs.h"
#include "windows/DevPanes.h"
#include "windows/SubPanels.h"
#include "platform/midi/Midi.h"
#include "platform/audio/JixAudio.h"
#include "platform/midi/Midi.h"
#include "playback/MidiFile.h"
#include "playback/RunEnables.h"
#include "devmap/DevMapHandler.h"
#include "prodeditor/fmEditProd.h"
#include "prodfile/CueFileHandler.h"
#include "startup/Globals.h"

using namespace editortest;
namespace fs = std::filesystem;

namespace {

class EditorImportCues : public EditorShow {
 protected:
  // The other production: X1 a sound, X2 goes to X3, X3 two sounds, X4
  // starts after X1, q1 a label this production has in another case; then
  // this production: Q1 and Q2, the editor on Q1. X1 and Q2 have MIDI cue
  // number 7, X3 has 9.
  void SetUp() override {
    EditorShow::SetUp();
    aCue[cueOf("X1", 100)].sMidiCue = "7";
    const int x2 = addCue("X2");
    aSub[addSub(x2, "G")].sGoToCue = "X3";
    const int x3 = cueOf("X3", 100);
    aCue[x3].sMidiCue = "9";
    addAudioSub(x3, {indexTone("X3b.wav", showtest::framesOf(50))});
    const int x4 = cueOf("X4", 100);
    aCue[x4].nActivationMethod = JIX_ACT_AUTO;
    aCue[x4].sAutoActCue = "X1";
    aCue[x4].nAutoActPosn = 2;
    cueOf("q1", 100);
    for (int c = 1; c <= gnLastCue; ++c) aCue[c].sDescr = aCue[c].sCue + " from elsewhere";
    load();
    sOther_ = folder_ + "Other.jix11";
    fs::copy_file(sShowFile_, sOther_);
    gnLastCue = gnLastSub = gnLastAud = 0;
    q1_ = cueOf("Q1", 100);
    aCue[cueOf("Q2", 100)].sMidiCue = "7";
    openEditorOnCue(q1_);
    gbCuesImported = false;   // as the program's load leaves it
  }
  void TearDown() override {
    WIM_Form_Unload();
    EditorShow::TearDown();
  }
  static std::vector<std::string> labels() {
    std::vector<std::string> a;
    for (int c = 1; c <= gnLastCue; ++c) a.push_back(aCue[c].sCue);
    return a;
  }
  static std::vector<std::string> subLabels(int c) {
    std::vector<std::string> a;
    for (int j = aCue[c].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) a.push_back(aSub[j].sSubLabel);
    return a;
  }
  // Opens the favourite of row nRow from the import window's Favorites, as
  // the operator does; the boxes shown before the Open are dropped.
  void openFavouriteOfRow(int nRow) {
    guiInjectClick(gWIM.cmdFavorites, 4, 4);
    settle();
    ASSERT_TRUE(guiIsWindow(WFF));
    guiSetGadgetState(gWFF.grdFavFiles, nRow);
    guiInjectClick(gWFF.grdFavFiles, 4, 4);
    settle();
    ASSERT_TRUE(getEnabled(gWFF.btnOpen));
    takeBoxes();
    guiInjectClick(gWFF.btnOpen, 4, 4);
    settleAfter(100);
  }
  std::string sOther_;
  int q1_ = 0;
};

TEST_F(EditorImportCues, TickedCuesGoInWithNewLabelsTheirGoToFollowsAndOneUndoTakesThemAway) {
  openCueImportWith(sOther_);
  const int g = gWIM.grdAddCues;
  ASSERT_EQ(guiCountGadgetItems(g), 5) << takeBoxes();
  EXPECT_EQ(guiGetGadgetText(gWIM.txtCueFile), "Other.jix11");
  EXPECT_EQ(guiGetGadgetItemText(g, 2, 1), "X3+") << "a cue of two sub-cues";
  EXPECT_EQ(guiGetGadgetItemText(g, 1, 2), "X2 from elsewhere");
  EXPECT_FALSE(guiGetGadgetItemText(g, 1, 3).empty()) << "the go-to cue's type is named";
  EXPECT_EQ(guiGetGadgetText(gWIM.cboTargetCue).rfind("Q1", 0), 0u) << "the cue shown in the editor is the target";
  EXPECT_FALSE(getEnabled(gWIM.cmdAddSelected));
  tickCueImportRows({"X1", "X2", "X3", "X4", "q1"});
  EXPECT_FALSE(getEnabled(gWIM.cmdSelectAll)) << "every row ticked";
  tickCueImportRows({"X2", "X3"});
  EXPECT_TRUE(getEnabled(gWIM.cmdSelectAll));
  EXPECT_TRUE(getEnabled(gWIM.cmdAddSelected));
  EXPECT_TRUE(guiSaveWindowPNG(WIM, jixtest::artefactDir() + "/import-cues.png"));

  const std::string sBoxes = addCueImportTickedBefore(1);   // before Q2
  EXPECT_NE(sBoxes.find("Import Cues\t2 cues imported."), std::string::npos) << sBoxes;
  EXPECT_FALSE(guiIsWindow(WIM));
  const std::vector<std::string> aAfter = labels();
  ASSERT_EQ(aAfter.size(), 4u);
  EXPECT_EQ(aAfter[0], "Q1");
  EXPECT_EQ(aAfter[3], "Q2");
  for (int c : {2, 3}) {
    EXPECT_NE(aAfter[c - 1], "X2") << "labels are generated";
    EXPECT_NE(aAfter[c - 1], "Q1");
    EXPECT_NE(aAfter[c - 1], "Q2");
  }
  EXPECT_NE(aAfter[1], aAfter[2]);
  EXPECT_EQ(aCue[2].sDescr, "X2 from elsewhere");
  EXPECT_EQ(aSub[aCue[2].nFirstSubIndex].sGoToCue, aAfter[2]) << "the go-to follows its target's new label";
  EXPECT_EQ(subLabels(3), (std::vector<std::string>{aAfter[2] + "<1>", aAfter[2] + "<2>"}));
  const int k = aSub[aCue[3].nFirstSubIndex].nFirstAudIndex;
  ASSERT_GT(k, 0);
  EXPECT_EQ(aAud[k].sFileName, folder_ + "X3.wav");
  EXPECT_EQ(aAud[k].nCueIndex, 3);
  EXPECT_NE(aCue[2].nCueId, aCue[3].nCueId);
  EXPECT_TRUE(gbCuesImported) << "the production asks to be saved";

  undo();
  EXPECT_EQ(labels(), (std::vector<std::string>{"Q1", "Q2"})) << "one undo takes the whole import away";
  redo();
  EXPECT_EQ(labels(), aAfter);
}

// Imported before the first cue with generated labels, an auto-start cue
// with the cue it starts after: nothing is asked, and it follows that cue
// by its new label.
TEST_F(EditorImportCues, AnAutoStartCueImportedWithItsCueFollowsItsNewLabel) {
  openCueImportWith(sOther_);
  tickCueImportRows({"X1", "X4"});
  const std::string sBoxes = addCueImportTickedBefore(0);   // before Q1
  EXPECT_EQ(sBoxes.find("Manual Start"), std::string::npos) << sBoxes;
  ASSERT_EQ(gnLastCue, 4) << sBoxes;
  EXPECT_EQ(aCue[3].sCue, "Q1");
  EXPECT_EQ(aCue[4].sCue, "Q2");
  for (int c : {1, 2}) EXPECT_TRUE(aCue[c].sCue != "Q1" && aCue[c].sCue != "Q2" && aCue[c].sCue != "X1") << aCue[c].sCue;
  EXPECT_EQ(aCue[1].sDescr, "X1 from elsewhere");
  EXPECT_EQ(aCue[2].nActivationMethod, JIX_ACT_AUTO);
  EXPECT_EQ(aCue[2].sAutoActCue, aCue[1].sCue);
  EXPECT_EQ(aCue[2].nAutoActCuePtr, 1);
  EXPECT_EQ(aCue[2].nAutoActPosn, 2);
}

// A production from the builds that kept the control devices' settings in
// its device map: a serial output it brings in with a cue has the settings
// its map gave it, not the defaults of a new device.
TEST_F(EditorImportCues, ASerialOutputOfAnOlderProductionComesInWithItsMapsSettings) {
  const std::string sOld = folder_ + "Old.jix11";
  jixtest::writeFile(sOld,
                     "<?xml version='1.0'?>\r\n<Production>\r\n<Head><Version>11.2.6</Version>"
                     "<Build>20140601</Build><PRLogicalDev0>Front</PRLogicalDev0>"
                     "<PRCtrlSendLogicalDev1>COM1</PRCtrlSendLogicalDev1>"
                     "<PRCtrlSendDevType1>RS232Out</PRCtrlSendDevType1></Head>\r\n"
                     "<Cue><CueId>P1</CueId><Description>P1 desk</Description><Sub><SubType>M</SubType>"
                     "<ControlMessage><CMLogicalDev>COM1</CMLogicalDev><RS232EntryMode>ASCII</RS232EntryMode>"
                     "<RS232Data>GO</RS232Data></ControlMessage></Sub></Cue>\r\n</Production>\r\n");
  jixtest::writeFile(gsDevMapsPath + "Old.jixd",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DevMaps>\n"
                     "  <DevMap DevMapName=\"Old PC\">\n"
                     "    <Device DevType=\"AudioOut\"><DevName>Front</DevName><PhysDev>Card</PhysDev>"
                     "<Outputs>L-R</Outputs></Device>\n"
                     "    <Device DevType=\"RS232Out\"><DevName>COM1</DevName><PhysDev>/dev/ttyS1</PhysDev>"
                     "<DataBits>7</DataBits><StopBits>2.0</StopBits><BaudRate>19200</BaudRate>"
                     "<Parity>Even</Parity></Device>\n"
                     "  </DevMap>\n  <SelectedDevMap>Old PC</SelectedDevMap>\n</DevMaps>\n");
  openCueImportWith(sOld);
  ASSERT_EQ(guiCountGadgetItems(gWIM.grdAddCues), 1) << takeBoxes();
  tickCueImportRows({"P1"});
  const std::string sBoxes = addCueImportTickedBefore(1);
  ASSERT_NE(sBoxes.find("1 cue imported."), std::string::npos) << sBoxes;
  const tyCtrlSendLogicalDev* p = nullptr;
  for (const auto& d : grProd.aCtrlSendLogicalDevs)
    if (d.sLogicalDev == "COM1") p = &d;
  ASSERT_NE(p, nullptr) << "the serial output comes in with its cue";
  EXPECT_EQ(p->nDevType, JIX_DEVTYPE_RS232_OUT);
  EXPECT_EQ(p->nBaudRate, 19200);
  EXPECT_EQ(p->nDataBits, 7);
  EXPECT_FLOAT_EQ(p->fStopBits, 2.0f);
  EXPECT_EQ(p->nParity, 2);
}

// An imported cue keeps its MIDI cue number unless a cue here holds it:
// then it goes in without one, so that the number goes on playing the cue
// it was given to, even when the imported cue stands before that one.
TEST_F(EditorImportCues, AMidiCueNumberInUseHereIsNotTakenByTheImportedCue) {
  openCueImportWith(sOther_);
  tickCueImportRows({"X1", "X3"});
  addCueImportTickedBefore(0);   // before Q1
  ASSERT_EQ(gnLastCue, 4);
  const int q2 = getCuePtr("Q2");
  ASSERT_EQ(q2, 4);
  EXPECT_EQ(aCue[1].sDescr, "X1 from elsewhere");
  EXPECT_EQ(aCue[1].sMidiCue, "") << "7 is Q2's";
  EXPECT_EQ(aCue[2].sMidiCue, "9") << "a number no cue here holds is kept";
  EXPECT_EQ(aCue[q2].sMidiCue, "7");
  EXPECT_EQ(getCuePtrForMidiCue("7", true), q2);
  EXPECT_EQ(getCuePtrForMidiCue("9", true), 2);
}

TEST_F(EditorImportCues, SelectionsAndFilesThatCannotBeImportedSayWhyAndChangeNothing) {
  fs::create_directories(folder_ + "bad");
  const std::string sText = jixtest::readFile(sOther_);
  const std::string sTruncated = folder_ + "bad/Truncated.jix11", sOld = folder_ + "bad/Old.jix";
  jixtest::writeFile(sTruncated, sText.substr(0, sText.size() / 2));
  jixtest::writeFile(sOld, "JIX cue file 8\r\nX1\r\n");
  // The other production names a file that is not there: the open production's missing files stay its own.
  fs::remove(folder_ + "X1.wav");
  struct tyCase {
    const char* sWhat;
    std::string sFile;
    std::vector<std::string> aTicked;
    bool bPreserve;
    std::string sAnswer;   // queued for a question
    std::string sBox;
  };
  const std::vector<tyCase> cases = {
      {"a go-to whose target is left out", sOther_, {"X2"}, false, "",
       "The import cannot proceed because the following selected cues control other cues that have not been selected "
       "for importing:\r\n\r\n  X2  X2 from elsewhere\r\n    (Target cue X3 not included in this import)"},
      {"a label kept that is in use in another case", sOther_, {"q1"}, true, "",
       "'Preserve Cue Numbers' requested but cue number q1 is already in use"},
      {"an auto-start cue without its cue, answered No", sOther_, {"X4"}, false, "7",
       "(Auto activation cue X1 not included in this import)\n\nDo you want to proceed with this import?"},
      {"a truncated production", sTruncated, {}, false, "", "File Truncated.jix11 ends before"},
      {"a production of an older format", sOld, {}, false, "",
       "Old.jix is not a cue file that can be imported from (it is not an XML cue file). Nothing was imported."},
  };
  const std::vector<std::string> aBefore = labels();
  const int nSubs = gnLastSub, nAuds = gnLastAud;
  for (const tyCase& c : cases) {
    SCOPED_TRACE(c.sWhat);
    openCueImportWith(c.sFile);
    // What the production file's reader says is shown in a box too.
    std::string sBoxes = takeBoxes();
    if (!c.aTicked.empty()) {
      tickCueImportRows(c.aTicked);
      guiSetGadgetState(c.bPreserve ? gWIM.optPreserveCueNumbers : gWIM.optGenerateCueNumbers, 1);
      if (!c.sAnswer.empty()) guiQueueRequesterAnswer(c.sAnswer);
      guiInjectClick(gWIM.cmdAddSelected, 4, 4);
      settleAfter(100);
      sBoxes += takeBoxes();
    }
    EXPECT_NE(sBoxes.find(c.sBox), std::string::npos) << sBoxes;
    EXPECT_EQ(labels(), aBefore);
    EXPECT_EQ(gnLastSub, nSubs);
    EXPECT_EQ(gnLastAud, nAuds);
    EXPECT_TRUE(gaMissingFile.empty());
    EXPECT_FALSE(gbCuesImported);
    if (c.sFile == sOld) {
      EXPECT_EQ(guiCountGadgetItems(gWIM.grdAddCues), 0) << "nothing is listed from it";
    }
    WIM_Form_Unload();
  }
}

// An output the imported cue plays on and this production lacks is added:
// to the production's outputs and to its device map.
class EditorImportDevices : public EditorShow {
 protected:
  void SetUp() override {
    EditorShow::SetUp();
    addOutput("Rear", "3-4");
    const int r1 = addCue("R1");
    showtest::tyItemSpec it{indexTone("R1.wav", showtest::framesOf(100))};
    it.sOutput = "Rear";
    addAudioSub(r1, it);
    aCue[r1].sDescr = "R1 on the rear";
    takeAsTheOtherWithoutRear();
  }
  // The production loaded is the other one; this one has the front output
  // only, and Q1, on which the editor opens.
  void takeAsTheOtherWithoutRear() {
    load();
    sOther_ = folder_ + "Other.jix11";
    fs::copy_file(sShowFile_, sOther_);
    for (auto& d : grProd.aAudioLogicalDevs)
      if (d.sLogicalDev == "Rear") d = tyAudioLogicalDev{};
    outputs_.pop_back();
    gnLastCue = gnLastSub = gnLastAud = 0;
    aCue[cueOf("Q1", 100)].sDescr = "Q1 tone";
    openEditorOnCue(1);
  }
  void TearDown() override {
    WIM_Form_Unload();
    EditorShow::TearDown();
  }
  static bool mapHolds(const std::string& sName) {
    const int m = grProd.nDevMapPtr;
    if (m < 0 || m >= static_cast<int>(gaDevMap.size())) return false;
    for (int d = gaDevMap[m].nFirstDevIndex; d >= 0 && d < static_cast<int>(gaDev.size()); d = gaDev[d].nNextDevIndex)
      if (gaDev[d].bExists && gaDev[d].nDevGrp == 1 && gaDev[d].sLogicalDev == sName) return true;
    return false;
  }
  // Imports R1, the other production's one cue, through the window; the
  // boxes the import showed.
  void importTheOtherCue(std::string& sBoxes) {
    chooseMenu(WET, WET_mnuImportCues);
    ASSERT_TRUE(guiIsWindow(WIM));
    guiQueueRequesterAnswer(sOther_);
    guiInjectClick(gWIM.cmdBrowse, 4, 4);
    settle();
    ASSERT_EQ(guiCountGadgetItems(gWIM.grdAddCues), 1);
    guiSetGadgetItemState(gWIM.grdAddCues, 0, GUI_ITEM_CHECKED);
    WIM_setButtons();
    takeBoxes();
    guiInjectClick(gWIM.cmdAddSelected, 4, 4);
    settleAfter(100);
    sBoxes = takeBoxes();
  }
  // Outputs Out2 to Out32 in the rows after Front's: those of rows 1 to 15
  // played by item k, those of rows 16 up to (not including) nUnusedFrom by
  // a playlist of Q1's; the rest no cue uses.
  void takeEveryOutputRow(int k, int nUnusedFrom) {
    const int p = addSub(1, "P");
    for (int d = 1; d < 32; ++d) {
      tyAudioLogicalDev& o = grProd.aAudioLogicalDevs[static_cast<size_t>(d)];
      ASSERT_EQ(o.sLogicalDev, "");
      o.sLogicalDev = "Out" + std::to_string(d + 1);
      o.nDevType = JIX_DEVTYPE_AUDIO_OUT;
      o.nNumChans = 2;
      if (d < 16) aAud[k].sLogicalDev[static_cast<size_t>(d)] = o.sLogicalDev;
      else if (d < nUnusedFrom) aSub[p].sPLLogicalDev[static_cast<size_t>(d - 16)] = o.sLogicalDev;
    }
  }
  static bool prodHas(const std::string& sName) {
    for (const auto& d : grProd.aAudioLogicalDevs)
      if (d.sLogicalDev == sName) return true;
    return false;
  }
  std::string sOther_;
};

TEST_F(EditorImportDevices, AnOutputTheCueNeedsIsAddedToTheProductionAndItsMap) {
  ASSERT_FALSE(prodHas("Rear"));
  std::string sBoxes;
  ASSERT_NO_FATAL_FAILURE(importTheOtherCue(sBoxes));
  EXPECT_NE(sBoxes.find("1 cue imported."), std::string::npos) << sBoxes;
  EXPECT_TRUE(prodHas("Rear"));
  EXPECT_TRUE(prodHas("Front")) << "the output in use stays";
  EXPECT_TRUE(mapHolds("Rear")) << "the device map has the new output";
  ASSERT_EQ(gnLastCue, 2);
  EXPECT_EQ(aCue[1].sDescr, "R1 on the rear") << "imported before Q1, the cue the editor shows";
  const int k = aSub[aCue[1].nFirstSubIndex].nFirstAudIndex;
  ASSERT_GT(k, 0);
  EXPECT_EQ(aAud[k].sLogicalDev[0], "Rear");
}

// A production written elsewhere may keep blanks around a device name: its
// " Front " is this production's Front, so the cue comes in on Front and no
// box says the device cannot be created.
TEST_F(EditorImportDevices, AnOutputNamedWithBlanksAroundItIsTheOutputOfThatName) {
  std::string sText;
  {
    std::ifstream in(sOther_, std::ios::binary);
    sText.assign(std::istreambuf_iterator<char>(in), {});
  }
  auto replaceAll = [&sText](const std::string& sFrom, const std::string& sTo) {
    int nDone = 0;
    for (size_t p = sText.find(sFrom); p != std::string::npos; p = sText.find(sFrom, p + sTo.size()), ++nDone)
      sText.replace(p, sFrom.size(), sTo);
    return nDone;
  };
  ASSERT_GT(replaceAll(">Front<", ">Spare<"), 0);
  ASSERT_GE(replaceAll(">Rear<", "> Front <"), 2) << "the header's output and the item's device";
  std::ofstream(sOther_, std::ios::binary | std::ios::trunc) << sText;
  std::string sBoxes;
  ASSERT_NO_FATAL_FAILURE(importTheOtherCue(sBoxes));
  EXPECT_NE(sBoxes.find("1 cue imported."), std::string::npos) << sBoxes;
  EXPECT_EQ(sBoxes.find("cannot be created"), std::string::npos) << sBoxes;
  ASSERT_EQ(gnLastCue, 2);
  const int k = aSub[aCue[1].nFirstSubIndex].nFirstAudIndex;
  ASSERT_GT(k, 0);
  EXPECT_EQ(aAud[k].sLogicalDev[0], "Front");
  EXPECT_FALSE(prodHas(" Front ")) << "no second front output";
}

// The other production's R1 is a playlist on its rear output, which this
// production lacks: the output comes in with the cue, as for a file's.
class EditorImportPlaylistDevices : public EditorImportDevices {
 protected:
  void SetUp() override {
    EditorShow::SetUp();
    addOutput("Rear", "3-4");
    const int r1 = addCue("R1");
    const int p = addPlaylist(r1, {indexTone("R1.wav", showtest::framesOf(100))});
    aSub[p].sPLLogicalDev[0] = "Rear";
    aCue[r1].sDescr = "R1 list on the rear";
    takeAsTheOtherWithoutRear();
  }
};

TEST_F(EditorImportPlaylistDevices, APlaylistsOutputMissingHereComesInWithItsCue) {
  ASSERT_FALSE(prodHas("Rear"));
  std::string sBoxes;
  ASSERT_NO_FATAL_FAILURE(importTheOtherCue(sBoxes));
  EXPECT_NE(sBoxes.find("1 cue imported."), std::string::npos) << sBoxes;
  EXPECT_TRUE(prodHas("Rear"));
  EXPECT_TRUE(mapHolds("Rear")) << "the device map has the new output";
  ASSERT_EQ(gnLastCue, 2);
  const int j = aCue[1].nFirstSubIndex;
  ASSERT_GT(j, 0);
  EXPECT_EQ(aSub[j].sSubType, "P");
  EXPECT_EQ(aSub[j].sPLLogicalDev[0], "Rear");
}

// An output no cue uses yet (set up ahead of the cues, say) is kept where
// it is when the import has room for the output it adds: outputs are made
// way for only when the rows are full.
TEST_F(EditorImportDevices, AnOutputNoCueUsesYetStaysWhenThereIsRoom) {
  ASSERT_EQ(grProd.aAudioLogicalDevs[0].sLogicalDev, "Front");
  tyAudioLogicalDev& o = grProd.aAudioLogicalDevs[2];
  ASSERT_EQ(o.sLogicalDev, "");
  o.sLogicalDev = "Spare";
  o.nDevType = JIX_DEVTYPE_AUDIO_OUT;
  o.nNumChans = 2;
  std::string sBoxes;
  ASSERT_NO_FATAL_FAILURE(importTheOtherCue(sBoxes));
  EXPECT_NE(sBoxes.find("1 cue imported."), std::string::npos) << sBoxes;
  EXPECT_EQ(grProd.aAudioLogicalDevs[0].sLogicalDev, "Front");
  EXPECT_EQ(grProd.aAudioLogicalDevs[1].sLogicalDev, "Rear") << "the first free row";
  EXPECT_EQ(grProd.aAudioLogicalDevs[2].sLogicalDev, "Spare");
  EXPECT_EQ(grProd.aAudioLogicalDevs[2].nNumChans, 2);
  EXPECT_TRUE(mapHolds("Rear"));
}

// With every row of outputs taken, the outputs no cue uses still make room
// for the one the import needs.
TEST_F(EditorImportDevices, WithEveryRowTakenAnOutputNoCueUsesMakesRoom) {
  ASSERT_FALSE(gbUseSMS);
  const int k = aSub[aCue[1].nFirstSubIndex].nFirstAudIndex;
  ASSERT_GT(k, 0);
  ASSERT_NO_FATAL_FAILURE(takeEveryOutputRow(k, 31));  // Out32 unused
  std::string sBoxes;
  ASSERT_NO_FATAL_FAILURE(importTheOtherCue(sBoxes));
  EXPECT_NE(sBoxes.find("1 cue imported."), std::string::npos) << sBoxes;
  EXPECT_TRUE(prodHas("Rear"));
  EXPECT_FALSE(prodHas("Out32")) << "the unused output made way";
  EXPECT_TRUE(prodHas("Out31"));
}

// An output that gives way to an imported one leaves the device map as well:
// the map would otherwise keep (and save) a device for an output the
// production no longer has.
TEST_F(EditorImportDevices, AnOutputThatMakesRoomLeavesTheDeviceMapToo) {
  ASSERT_FALSE(gbUseSMS);
  const int k = aSub[aCue[1].nFirstSubIndex].nFirstAudIndex;
  ASSERT_GT(k, 0);
  ASSERT_NO_FATAL_FAILURE(takeEveryOutputRow(k, 31));  // Out32 unused
  tyAudioLogicalDev& o = grProd.aAudioLogicalDevs[31];
  o.nDevId = ++gnLastDevId;
  loadDevMapsForDevChgs(false);
  ASSERT_GE(addDevToDevChgs(1, JIX_DEVTYPE_AUDIO_OUT, o.nDevId, o.sLogicalDev, 2, 0, -1), 0);
  applyDevMapsForDevChgs();
  ASSERT_TRUE(mapHolds("Out32"));
  std::string sBoxes;
  ASSERT_NO_FATAL_FAILURE(importTheOtherCue(sBoxes));
  EXPECT_NE(sBoxes.find("1 cue imported."), std::string::npos) << sBoxes;
  ASSERT_FALSE(prodHas("Out32"));
  EXPECT_FALSE(mapHolds("Out32"));
  EXPECT_TRUE(mapHolds("Rear"));
  EXPECT_TRUE(mapHolds("Front")) << "the outputs in use keep their map devices";
}

// Under a driver other than the audio server the device pages show 32
// outputs: with all 32 in use, an output the imported cue needs is not put
// into a 33rd slot, where no row would show it; the import says the device
// cannot be created and leaves the production as it was.
TEST_F(EditorImportDevices, AnOutputPastTheRowsOfTheDriverIsNotAdded) {
  ASSERT_FALSE(gbUseSMS);
  const int k = aSub[aCue[1].nFirstSubIndex].nFirstAudIndex;
  ASSERT_GT(k, 0);
  ASSERT_EQ(aAud[k].sLogicalDev[0], "Front");
  ASSERT_NO_FATAL_FAILURE(takeEveryOutputRow(k, 32));
  std::string sBoxes;
  ASSERT_NO_FATAL_FAILURE(importTheOtherCue(sBoxes));
  EXPECT_NE(sBoxes.find("cannot be created as this would create too many devices"), std::string::npos) << sBoxes;
  EXPECT_FALSE(prodHas("Rear"));
  EXPECT_EQ(grProd.aAudioLogicalDevs[32].sLogicalDev, "");
  EXPECT_EQ(gnLastCue, 1) << "no cue imported";
}

// The front output's entry in the working copy of the device map.
const tyDev* frontInWorkingMap() {
  const int p = getDevMapDevPtrForDevChgsLogicalDev(1, "Front", -1);
  return p >= 0 && p < static_cast<int>(gaDevForDevChgs.size()) ? &gaDevForDevChgs[static_cast<size_t>(p)] : nullptr;
}

// A device edit made on the production's Devices tab and not yet applied:
// the field, the text typed (none: another entry of its list chosen), and
// what the working copies then hold.
struct tyWaitingEdit {
  const char* sWhat;
  int (*field)();
  const char* sTyped;
  std::string (*held)();
};
const tyWaitingEdit kWaitingEdits[] = {
    {"a gain", [] { return gWEPDev.txtOutputGainDB[0]; }, "-6",
     [] { return frontInWorkingMap() ? frontInWorkingMap()->sDevDBLevel : std::string("(no device)"); }},
    {"a range", [] { return gWEPDev.cboOutputRange[0]; }, nullptr,
     [] { return frontInWorkingMap() ? frontInWorkingMap()->sOutputs : std::string("(no device)"); }},
    {"a rename", [] { return gWEPDev.txtAudLogicalDev[0]; }, "Main",
     [] { return grProdForDevChgs.aAudioLogicalDevs[0].sLogicalDev; }},
};

bool devEditsWaiting() { return gbDevChgsPending || gbOutputGainChgsPending || gbInputGainChgsPending; }

// The import applies the devices it adds and takes the Devices tab's
// working copies again from the production: with edits waiting there the
// window does not open, the edits wait on, and once they are undone the
// import goes through.
TEST_F(EditorImportDevices, DeviceEditsWaitingOnTheDevicesTabKeepTheImportWindowShut) {
  for (const tyWaitingEdit& e : kWaitingEdits) {
    SCOPED_TRACE(e.sWhat);
    ASSERT_NO_FATAL_FAILURE(showDevicePage(JIX_DEVTAB_AUDIO_OUTPUT));
    const std::string sBefore = e.held();
    if (e.sTyped) {
      typeInto(e.field(), e.sTyped);
    } else {
      ASSERT_GE(guiCountGadgetItems(e.field()), 2);
      ASSERT_NO_FATAL_FAILURE(chooseItem(e.field(), guiGetGadgetState(e.field()) == 0 ? 1 : 0));
    }
    takeBoxes();
    const std::string sHeld = e.held();
    ASSERT_NE(sHeld, sBefore);
    ASSERT_TRUE(devEditsWaiting());
    chooseMenu(WET, WET_mnuImportCues);
    EXPECT_FALSE(guiIsWindow(WIM));
    EXPECT_EQ(takeBoxes(), "JIX 11\tYou have unapplied device changes. Please Apply or Undo your device changes.\n");
    EXPECT_EQ(e.held(), sHeld) << "the edit kept";
    EXPECT_TRUE(devEditsWaiting()) << "and still waiting";
    EXPECT_EQ(getEnabled(gWEPDev.cmdApplyDevChgs), 1);
    EXPECT_EQ(gnCurrProdTab, JIX_WEP_TAB_DEVICES);
    guiInjectClick(gWEPDev.cmdUndoDevChgs, 4, 4);
    settleAfter(60);
    ASSERT_FALSE(devEditsWaiting());
  }
  std::string sBoxes;
  ASSERT_NO_FATAL_FAILURE(importTheOtherCue(sBoxes));
  EXPECT_NE(sBoxes.find("1 cue imported."), std::string::npos) << sBoxes;
  EXPECT_TRUE(prodHas("Rear"));
}

}  // namespace

namespace {

// Reading the other production leaves the open production's file version as
// it was: its side database is copied or skipped by that version.
TEST_F(EditorImportCues, ReadingTheOtherProductionKeepsTheOpenProductionsVersion) {
  std::string sText;
  {
    std::ifstream f(sOther_, std::ios::binary);
    sText.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  }
  const size_t a = sText.find("<Version>"), b = sText.find("</Version>");
  ASSERT_TRUE(a != std::string::npos && b != std::string::npos);
  sText.replace(a + 9, b - a - 9, "11.3.2");
  std::ofstream(sOther_, std::ios::binary | std::ios::trunc) << sText;
  const int nOpenVersion = gnCueFileVersion;
  const std::string sOpenVersion = gsCueFileVersionText;
  ASSERT_NE(nOpenVersion, 110302);
  openCueImportWith(sOther_);
  ASSERT_GT(guiCountGadgetItems(gWIM.grdAddCues), 0);   // the other production was read
  EXPECT_EQ(gnCueFileVersion, nOpenVersion);
  EXPECT_EQ(gsCueFileVersionText, sOpenVersion);
}

// What the import window's progress bar showed each time the window system
// ran while the other production was read: its left end filled and its right
// end not yet.
struct tyBarSeen {
  int nCanvas = 0;
  int nPartly = 0;
  bool bStop = false;
};
int barPixel(int nCanvas, int x) {
  if (!guiStartDrawingCanvas(nCanvas)) return -1;
  const int c = guiPoint(x, guiGadgetHeight(nCanvas) / 2) & 0xFFFFFF;
  guiStopDrawing();
  return c;
}
constexpr int kBarFilled = 0xCAFFCA;
void lookAtBar(const std::shared_ptr<tyBarSeen>& seen) {
  if (seen->bStop) return;
  const int w = guiGadgetWidth(seen->nCanvas);
  if (barPixel(seen->nCanvas, 0) == kBarFilled && barPixel(seen->nCanvas, w - 1) != kBarFilled) ++seen->nPartly;
  guiRunLater(0, [seen] { lookAtBar(seen); });
}

// The bar moves through the read of the other production and is full at
// its end, so that the operator sees a large file being read.
TEST_F(EditorImportCues, TheProgressBarFollowsTheReadOfTheOtherProduction) {
  chooseMenu(WET, WET_mnuImportCues);
  ASSERT_TRUE(guiIsWindow(WIM));
  takeBoxes();
  const int c = gWIM.cvsProgress;
  ASSERT_NE(barPixel(c, 0), kBarFilled) << "empty before";
  auto seen = std::make_shared<tyBarSeen>();
  seen->nCanvas = c;
  lookAtBar(seen);
  guiQueueRequesterAnswer(sOther_);
  guiInjectClick(gWIM.cmdBrowse, 4, 4);
  settle();
  seen->bStop = true;
  ASSERT_GT(guiCountGadgetItems(gWIM.grdAddCues), 0);   // the other production was read
  EXPECT_GT(seen->nPartly, 0) << "partly filled during the read";
  EXPECT_EQ(barPixel(c, guiGadgetWidth(c) - 1), kBarFilled) << "full at its end";
}

// While another file is read, the window shows nothing of the production
// read before it: not its title, not its cues beside the new file's name.
struct tyReadSeen {
  bool bStop = false;
  std::vector<std::string> aTitles;  // the title shown while the bar is partly filled
  int nRowsMost = 0;                 // the most rows the list held then
};
void lookDuringRead(const std::shared_ptr<tyReadSeen>& seen) {
  if (seen->bStop) return;
  const int c = gWIM.cvsProgress;
  if (barPixel(c, 0) == kBarFilled && barPixel(c, guiGadgetWidth(c) - 1) != kBarFilled) {
    const std::string sTitle = guiGetGadgetText(gWIM.txtProdTitle);
    if (std::find(seen->aTitles.begin(), seen->aTitles.end(), sTitle) == seen->aTitles.end())
      seen->aTitles.push_back(sTitle);
    seen->nRowsMost = std::max(seen->nRowsMost, guiCountGadgetItems(gWIM.grdAddCues));
  }
  guiRunLater(0, [seen] { lookDuringRead(seen); });
}

TEST_F(EditorImportCues, WhileAnotherFileIsReadTheProductionReadBeforeIsNoLongerShown) {
  const std::string sSecond = folder_ + "Second.jix11";
  std::string sText = jixtest::readFile(sOther_);
  ASSERT_NO_FATAL_FAILURE(openCueImportWith(sOther_));
  const std::string sFirstTitle = guiGetGadgetText(gWIM.txtProdTitle);
  ASSERT_FALSE(sFirstTitle.empty());
  ASSERT_GT(guiCountGadgetItems(gWIM.grdAddCues), 0);
  const size_t p = sText.find("<Title>" + sFirstTitle + "</Title>");
  ASSERT_NE(p, std::string::npos);
  sText.replace(p, 7 + sFirstTitle.size(), "<Title>Second Show");
  jixtest::writeFile(sSecond, sText);
  auto seen = std::make_shared<tyReadSeen>();
  lookDuringRead(seen);
  guiQueueRequesterAnswer(sSecond);
  guiInjectClick(gWIM.cmdBrowse, 4, 4);
  settle();
  seen->bStop = true;
  ASSERT_FALSE(seen->aTitles.empty()) << "the read was seen";
  EXPECT_EQ(std::count(seen->aTitles.begin(), seen->aTitles.end(), sFirstTitle), 0);
  EXPECT_EQ(seen->nRowsMost, 0) << "the cues read before";
  EXPECT_EQ(guiGetGadgetText(gWIM.txtProdTitle), "Second Show");
  EXPECT_GT(guiCountGadgetItems(gWIM.grdAddCues), 0);
}

// The other production is only read: whether its device map file is
// missing, only an export copy of it lies beside it, or the file cannot be
// read, nothing warns that a map will be made, no question is asked about
// the copy, and no device map file is made, written or moved for it; the
// open production gains no reason to be saved.
TEST_F(EditorImportCues, ReadingTheOtherProductionMakesAndWritesNoDeviceMapForIt) {
  const std::string sMap = gsDevMapsPath + "Other" + (grProd.sProdId.empty() ? "" : "_" + grProd.sProdId) + ".jixd";
  const std::string sCopy = folder_ + "Other" + (grProd.sProdId.empty() ? "" : "_" + grProd.sProdId) + ".jixdx";
  const auto listing = [](const std::string& sFolder) {
    std::vector<std::string> a;
    for (const auto& e : fs::directory_iterator(sFolder)) a.push_back(e.path().filename().string());
    std::sort(a.begin(), a.end());
    return a;
  };
  const std::string sShowMap = jixtest::readFile(grProd.sDevMapFile);
  ASSERT_FALSE(sShowMap.empty()) << "the open production's map";
  const struct {
    const char* sWhat;
    std::function<void()> prepare;
    std::string sBox;  // the one box to come, "" none
  } cases[] = {
      {"no device map file", [] {}, ""},
      {"only an export copy beside it",
       [&] { jixtest::writeFile(sCopy, "<_Exported_From_>Stage PC</_Exported_From_>\n<_Export_DateTime_>2024-05-01 10:00</_Export_DateTime_>\n" + sShowMap); },
       ""},
      {"a device map file that cannot be read",
       [&] {
         fs::remove(sCopy);
         jixtest::writeFile(sMap, "<DevMaps><broken");
       },
       "Error in the XML file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sWhat);
    c.prepare();
    const std::vector<std::string> aMaps = listing(gsDevMapsPath), aFolder = listing(folder_);
    const std::string sMapBefore = jixtest::readFile(sMap);
    gbNewDevMapFile = false;
    openCueImportWith(sOther_);
    ASSERT_GT(guiCountGadgetItems(gWIM.grdAddCues), 0) << "the other production was read";
    std::string sBoxes = takeBoxes();
    const std::string sRequester = Lang("Common", "OpenJIXCueFile") + "\t";
    if (sBoxes.rfind(sRequester, 0) == 0) sBoxes.erase(0, sBoxes.find('\n') + 1);  // the file requester
    if (c.sBox.empty()) {
      EXPECT_EQ(sBoxes, "");
    } else {
      EXPECT_NE(sBoxes.find(c.sBox), std::string::npos) << sBoxes;
      EXPECT_EQ(std::count(sBoxes.begin(), sBoxes.end(), '\n'), 1) << sBoxes;
    }
    EXPECT_EQ(listing(gsDevMapsPath), aMaps) << "no device map file made or moved";
    EXPECT_EQ(listing(folder_), aFolder);
    EXPECT_EQ(jixtest::readFile(sMap), sMapBefore) << "nor written";
    EXPECT_FALSE(gbNewDevMapFile) << "the open production has no new reason to be saved";
    EXPECT_EQ(jixtest::readFile(grProd.sDevMapFile), sShowMap);
    WIM_Form_Unload();
  }
}

// Cues imported before the cue shown push it down: the editor then shows
// the first cue imported, and the operator's next edit goes into it.
TEST_F(EditorImportCues, TheFirstCueImportedIsShownAndTheNextEditGoesIntoIt) {
  clickNode(aCue[2].nNodeKey);
  ASSERT_EQ(nEditCuePtr, 2);
  openCueImportWith(sOther_);
  tickCueImportRows({"X1", "X3"});
  addCueImportTickedBefore(1);   // before Q2
  ASSERT_EQ(labels().size(), 4u);
  ASSERT_EQ(aCue[4].sCue, "Q2");
  expectCueShown(2);
  EXPECT_EQ(aCue[2].sDescr, "X1 from elsewhere");
  EXPECT_EQ(selectedNodeKey(), aCue[2].nNodeKey);
  EXPECT_EQ(nEditSubPtr, aCue[2].nFirstSubIndex);
  typeInto(gWEC.txtDescr, "edited");
  EXPECT_EQ(aCue[2].sDescr, "edited");
  EXPECT_EQ(aCue[3].sDescr, "X3 from elsewhere");
  EXPECT_EQ(aCue[4].sDescr, "Q2 tone");
  EXPECT_EQ(takeBoxes(), "");
}

}  // namespace

namespace {

// A production chosen among the favourites that cannot be read for an
// import, after another one was listed: nothing is listed under its name,
// and the window says why, as a browsed one does.
TEST_F(EditorImportCues, AFavouriteThatCannotBeReadListsNothingInPlaceOfTheProductionBefore) {
  const std::string sOld = folder_ + "Old.jix";
  jixtest::writeFile(sOld, "JIX cue file 8\r\nX1\r\n");
  struct tyRestore {
    ~tyRestore() {
      for (auto& f : gaFavFiles) f.clear();
    }
  } restore;
  for (auto& f : gaFavFiles) f.clear();
  gaFavFiles[1] = sOld;
  openCueImportWith(sOther_);
  ASSERT_EQ(guiCountGadgetItems(gWIM.grdAddCues), 5) << "the other production is listed";
  ASSERT_NO_FATAL_FAILURE(openFavouriteOfRow(0));
  EXPECT_FALSE(guiIsWindow(WFF));
  const std::string sBoxes = takeBoxes();
  EXPECT_NE(sBoxes.find("Old.jix is not a cue file that can be imported from (it is not an XML cue file). "
                        "Nothing was imported."),
            std::string::npos)
      << sBoxes;
  EXPECT_EQ(guiGetGadgetText(gWIM.txtCueFile), "Old.jix");
  EXPECT_EQ(guiCountGadgetItems(gWIM.grdAddCues), 0);
  EXPECT_EQ(gn2ndLastCue, 0);
  EXPECT_FALSE(getEnabled(gWIM.cmdSelectAll));
}

// The favourite files closed without a production opened leave the window
// as it stood: the cues ticked stay ticked and can be imported.
TEST_F(EditorImportCues, TheFavouritesClosedWithoutOpeningKeepTheTickedCues) {
  openCueImportWith(sOther_);
  ASSERT_EQ(guiCountGadgetItems(gWIM.grdAddCues), 5);
  takeBoxes();   // the file requester's
  tickCueImportRows({"X1", "X4"});
  ASSERT_TRUE(getEnabled(gWIM.cmdAddSelected));
  guiInjectClick(gWIM.cmdFavorites, 4, 4);
  settle();
  ASSERT_TRUE(guiIsWindow(WFF));
  guiInjectClick(gWFF.cmdCancel, 4, 4);
  settleAfter(100);
  ASSERT_FALSE(guiIsWindow(WFF));
  std::vector<bool> aTicked;
  for (int r = 0; r < guiCountGadgetItems(gWIM.grdAddCues); ++r)
    aTicked.push_back((guiGetGadgetItemState(gWIM.grdAddCues, r) & GUI_ITEM_CHECKED) != 0);
  EXPECT_EQ(aTicked, (std::vector<bool>{true, false, false, true, false}));
  EXPECT_TRUE(getEnabled(gWIM.cmdAddSelected));
  EXPECT_EQ(takeBoxes(), "");
}

// The MIDI device "Synth" on a loopback port.
class EditorImportCtrlSends : public EditorShow {
 protected:
  void SetUp() override {
    EditorShow::SetUp();
    useSynthOnLoopback();
  }
  void TearDown() override {
    WIM_Form_Unload();
    forgetMidiPorts();
    EditorShow::TearDown();
  }
  // A control send on cue q of a program change (channel 3, program 10) to
  // the MIDI device sDev.
  void addProgramChange(int q, const std::string& sDev) {
    tyCtrlSend& m = aSub[addSub(q, "M")].aCtrlSend[0];
    m.sCMLogicalDev = sDev;
    m.nCSDevType = JIX_DEVTYPE_MIDI_OUT;
    m.nMSMsgType = 1;
    m.nMSChannel = 3;
    m.nMSParam1 = 10;
  }
  // The cues made so far loaded and saved as the other production.
  std::string keepAsOther() {
    load();
    takeBoxes();
    const std::string sOther = folder_ + "Other.jix11";
    fs::copy_file(sShowFile_, sOther);
    return sOther;
  }
  // This production of Q1 alone opened in the editor, the MIDI files the
  // load opened to play closed with the production they belonged to.
  void openOnQ1Alone() {
    for (int k = 1; k <= gnLastAud; ++k) closeMidiFile(k);
    gnLastCue = gnLastSub = gnLastAud = 0;
    cueOf("Q1", 100);
    ASSERT_EQ(gnLastAud, 1);
    openEditorOnCue(1);
    gbCuesImported = false;
  }
};

// A control send of the other production that plays two MIDI files, each
// message its own, imported into a production that already holds an item:
// the items come in at new indexes, one of which is the old index of the
// other file's item.
TEST_F(EditorImportCtrlSends, EachImportedMessageKeepsItsOwnMidiFile) {
  const int m1 = addCue("M1");
  aCue[m1].sDescr = "Two files";
  const int s = addSub(m1, "M");
  addMidiFileMessage(s, midiNote("One.mid", 1), "Synth");
  const int k = addItem(s, showtest::tyItemSpec{midiNote("Two.mid", 1)});
  aAud[k].nFileFormat = JIX_FORMAT_MIDI;
  aAud[k].sFileExt = "mid";
  aAud[k].sLogicalDev[0] = "Synth";
  aSub[s].aCtrlSend[1] = aSub[s].aCtrlSend[0];
  aSub[s].aCtrlSend[1].nMidiFileAudPtr = k;
  const std::string sOther = keepAsOther();
  ASSERT_EQ(gnLastAud, 2);
  const int j = aCue[1].nFirstSubIndex;
  ASSERT_EQ(aSub[j].aCtrlSend[0].nMidiFileAudPtr, 1);
  ASSERT_EQ(aSub[j].aCtrlSend[1].nMidiFileAudPtr, 2) << "the second file's old index is the first's new one";
  openOnQ1Alone();

  openCueImportWith(sOther);
  ASSERT_EQ(guiCountGadgetItems(gWIM.grdAddCues), 1) << takeBoxes();
  tickCueImportRows({"M1"});
  const std::string sBoxes = addCueImportTickedBefore(0);
  ASSERT_EQ(gnLastCue, 2) << sBoxes;
  int c = 0;
  for (int i = 1; i <= gnLastCue; ++i)
    if (aCue[i].sDescr == "Two files") c = i;
  ASSERT_GT(c, 0) << sBoxes;
  const int n = aCue[c].nFirstSubIndex;
  ASSERT_GT(n, 0);
  expectEachMessagePlaysItsOwnFile(n, {"One.mid", "Two.mid"});
}

// This production sends no MIDI: the run shows MIDI Send not required.
// A cue imported with a MIDI device brings the device, and MIDI Send is
// enabled for the run at once.
TEST_F(EditorImportCtrlSends, AnImportThatBringsAMidiDeviceEnablesMidiSendForTheRun) {
  addProgramChange(addCue("XKeys"), "Synth");
  const std::string sOther = keepAsOther();
  openOnQ1Alone();
  for (auto& d : grProd.aCtrlSendLogicalDevs) d = tyCtrlSendLogicalDev{};
  resetSessionOptions(0);
  ASSERT_EQ(grSession.nMidiOutEnabled, 0) << "not required for this production";

  openCueImportWith(sOther);
  tickCueImportRows({"XKeys"});
  const std::string sBoxes = addCueImportTickedBefore(1);
  ASSERT_EQ(gnLastCue, 2) << sBoxes;
  EXPECT_EQ(trimBlanks(grProd.aCtrlSendLogicalDevs[0].sLogicalDev), "Synth");
  EXPECT_EQ(grSession.nMidiOutEnabled, 1);
  EXPECT_TRUE(gbMidiOutEnabled);
  EXPECT_EQ(gnMidiSendState, 1);
}

// A control device the imported cue uses has the name of one here of another
// type: a second device of that name cannot be made, and the refusal says so
// rather than that there would be too many devices.
TEST_F(EditorImportCtrlSends, AnImportedDeviceNamedAsOneHereOfAnotherTypeIsRefusedForThat) {
  tyCtrlSendLogicalDev& d = grProd.aCtrlSendLogicalDevs[1];
  d.sLogicalDev = "Keys";
  d.nDevType = JIX_DEVTYPE_MIDI_OUT;
  addProgramChange(addCue("XKeys"), "Keys");
  const std::string sOther = keepAsOther();
  openOnQ1Alone();
  grProd.aCtrlSendLogicalDevs[1].nDevType = JIX_DEVTYPE_NETWORK_OUT;  // Keys here is a network device

  openCueImportWith(sOther);
  tickCueImportRows({"XKeys"});
  const std::string sBoxes = addCueImportTickedBefore(0);
  EXPECT_EQ(gnLastCue, 1) << "nothing imported: " << sBoxes;
  EXPECT_NE(sBoxes.find("a device of the same name but of another type:\n\n    Keys"), std::string::npos) << sBoxes;
  EXPECT_EQ(sBoxes.find("too many devices"), std::string::npos) << sBoxes;
  EXPECT_EQ(grProd.aCtrlSendLogicalDevs[1].nDevType, JIX_DEVTYPE_NETWORK_OUT) << "this production's Keys stays";
}

// Imported program changes on a device this production has and binds, on
// one it has and does not bind, and on one that no production here defines
// (a file written elsewhere): the editor shows each as it is and leaves it
// as it was, and the grid names the device that is not here.
TEST_F(EditorImportCtrlSends, AnImportedMessageShownInTheEditorIsKeptWhateverItsDevice) {
  grProd.aCtrlSendLogicalDevs[1].sLogicalDev = "Keys";
  grProd.aCtrlSendLogicalDevs[1].nDevType = JIX_DEVTYPE_MIDI_OUT;
  const std::string sProgram = "Prg.Chg.(0-127)  Ch 3  Prg 10(0AH)";
  const struct {
    const char* sDev;
    std::string sShown;
  } kCases[] = {{"Synth", sProgram}, {"Keys", sProgram}, {"Ghost", "Ghost (device not in this production)"}};
  for (const auto& k : kCases) {
    const int q = addCue(std::string("X") + k.sDev);
    aCue[q].sDescr = std::string("Program on ") + k.sDev;
    addProgramChange(q, k.sDev);
  }
  const std::string sOther = keepAsOther();
  openOnQ1Alone();
  // Keys is left without a port in this production's map.
  for (int d = gaDevMap[grProd.nDevMapCPtr].nFirstDevIndex; d >= 0; d = gaDev[d].nNextDevIndex)
    if (gaDev[d].nDevGrp == JIX_DEVGRP_CTRL_SEND && gaDev[d].sLogicalDev == "Keys") {
      gaDev[d].nPhysDevPtr = -1;
      gaDev[d].sPhysicalDev.clear();
    }
  ASSERT_LT(getPhysDevPtrForLogicalDev(JIX_DEVGRP_CTRL_SEND, "Keys"), 0);

  openCueImportWith(sOther);
  tickCueImportRows({"XSynth", "XKeys", "XGhost"});
  addCueImportTickedBefore(0);  // before Q1
  ASSERT_EQ(gnLastCue, 4) << takeBoxes();
  for (int c = 1; c <= 3; c++) {
    const auto& k = kCases[c - 1];
    SCOPED_TRACE(k.sDev);
    const int j = aCue[c].nFirstSubIndex;
    ASSERT_GT(j, 0);
    clickNode(aCue[c].nNodeKey);
    ASSERT_EQ(nEditSubPtr, j);
    EXPECT_EQ(guiGetGadgetItemText(gWQM.grdCtrlSends, 0, 1), k.sShown);
    clickNode(aCue[getCuePtr("Q1")].nNodeKey);
    const tyCtrlSend& m = aSub[j].aCtrlSend[0];
    EXPECT_EQ(m.sCMLogicalDev, k.sDev);
    EXPECT_EQ(m.nMSMsgType, 1);
    EXPECT_EQ(m.nMSChannel, 3);
    EXPECT_EQ(m.nMSParam1, 10);
    EXPECT_EQ(m.sDisplayInfo, k.sShown);
  }
}

// A map that no longer keeps any device goes at the next save, made from the
// main window with the editor open; the maps after it move down one place.
// The Devices page then shows no device changes waiting, and cues imported
// afterwards bring a control device this production lacks: it goes into the
// control-device map and is bound to a port there, and the production goes
// on using that map.
TEST_F(EditorImportCtrlSends, AfterASaveDroppedAMapNoDeviceChangesWaitAndAnImportedDeviceIsBound) {
  grProd.aCtrlSendLogicalDevs[1].sLogicalDev = "Keys";
  grProd.aCtrlSendLogicalDevs[1].nDevType = JIX_DEVTYPE_MIDI_OUT;
  addProgramChange(addCue("XKeys"), "Keys");
  const std::string sOther = keepAsOther();
  grProd.aCtrlSendLogicalDevs[1] = tyCtrlSendLogicalDev{};
  openOnQ1Alone();
  ASSERT_EQ(getDevMapDevPtrForLogicalDev(JIX_DEVGRP_CTRL_SEND, "Keys"), -1) << "this production lacks Keys";
  const int nCtrlMap = grProd.nDevMapCPtr;
  ASSERT_NO_FATAL_FAILURE(putADeadMapFirst());
  chooseMenu(WMN, WMN_mnuSave);
  settle();
  takeBoxes();
  ASSERT_EQ(grProd.nDevMapCPtr, nCtrlMap) << "the save dropped the map bound to nothing";
  ASSERT_NO_FATAL_FAILURE(showDevicePage(JIX_DEVTAB_AUDIO_OUTPUT));
  EXPECT_EQ(getEnabled(gWEPDev.cmdApplyDevChgs), 0) << "no device changes wait";
  EXPECT_EQ(getEnabled(gWEPDev.cmdUndoDevChgs), 0);
  ASSERT_FALSE(gbDevChgsPending);

  openCueImportWith(sOther);
  tickCueImportRows({"XKeys"});
  const std::string sBoxes = addCueImportTickedBefore(0);
  ASSERT_EQ(gnLastCue, 2) << sBoxes;
  EXPECT_EQ(grProd.nDevMapCPtr, nCtrlMap) << sBoxes;
  ASSERT_TRUE(grProd.nDevMapCPtr >= 0 && grProd.nDevMapCPtr <= gnLastDevMap);
  EXPECT_TRUE(gaDevMap[grProd.nDevMapCPtr].bDevMapC);
  const int k = getDevMapDevPtrForLogicalDev(JIX_DEVGRP_CTRL_SEND, "Keys");
  ASSERT_GE(k, 0) << "Keys is in the control-device map";
  EXPECT_NE(gaDev[k].sPhysicalDev, "") << "bound to a MIDI output port";
  EXPECT_GE(getPhysDevPtrForLogicalDev(JIX_DEVGRP_CTRL_SEND, "Keys"), 0);
}

// A network send device the imported cue uses and this production lacks
// comes in on a free control-send row, with its entry in the network table
// at once: the entry names the device and its row and keeps its protocol,
// so the production counts it as its own and opens it, without a reload.
TEST_F(EditorImportCtrlSends, AnImportedNetworkDeviceHasItsOwnNetworkEntryAtOnce) {
  grProd.aCtrlSendLogicalDevs[0].sLogicalDev = "Keys";
  grProd.aCtrlSendLogicalDevs[0].nDevType = JIX_DEVTYPE_MIDI_OUT;
  tyCtrlSendLogicalDev& d = grProd.aCtrlSendLogicalDevs[1];
  d.sLogicalDev = "Lights";
  d.nDevType = JIX_DEVTYPE_NETWORK_OUT;
  d.nNetworkProtocol = 1;  // UDP
  d.nNetworkRole = 0;
  tyCtrlSend& m = aSub[addSub(addCue("XLights"), "M")].aCtrlSend[0];
  m.sCMLogicalDev = "Lights";
  m.nCSDevType = JIX_DEVTYPE_NETWORK_OUT;
  m.bNetworkSend = true;
  m.sEnteredString = "GO 5";
  const std::string sOther = keepAsOther();
  grProd.aCtrlSendLogicalDevs[1] = tyCtrlSendLogicalDev{};
  openOnQ1Alone();
  // Its device goes from this production's maps.
  for (tyDev& r : gaDev)
    if (r.nDevGrp == JIX_DEVGRP_CTRL_SEND && r.sLogicalDev == "Lights") {
      r.bExists = false;
      r.sLogicalDev.clear();
    }
  // The network table built again as a load builds it.
  initNetworkControl();
  loadNetworkControl(0);
  ASSERT_EQ(getDevMapDevPtrForLogicalDev(JIX_DEVGRP_CTRL_SEND, "Lights"), -1) << "this production lacks Lights";

  openCueImportWith(sOther);
  tickCueImportRows({"XLights"});
  const std::string sBoxes = addCueImportTickedBefore(0);
  ASSERT_EQ(gnLastCue, 2) << sBoxes;
  int nRow = -1;
  for (int i = 0; i < static_cast<int>(grProd.aCtrlSendLogicalDevs.size()); ++i)
    if (grProd.aCtrlSendLogicalDevs[i].sLogicalDev == "Lights") nRow = i;
  ASSERT_GT(nRow, 0) << "Lights takes a free row, after Keys";
  const int k = getDevMapDevPtrForLogicalDev(JIX_DEVGRP_CTRL_SEND, "Lights");
  ASSERT_GE(k, 0) << "Lights is in the control-device map";
  const int e = gaDev[k].nPhysDevPtr;
  ASSERT_TRUE(e >= 0 && e <= gnLastNetworkControl) << e;
  const tyNetworkControl& n = gaNetworkControl[e];
  EXPECT_EQ(n.sLogicalDev, "Lights");
  EXPECT_EQ(n.nDevNo, nRow);
  EXPECT_EQ(n.nDevType, JIX_DEVTYPE_NETWORK_OUT);
  EXPECT_EQ(n.nNetworkProtocol, 1);
  EXPECT_TRUE(networkEntryInProduction(n, false)) << "the production opens it as its own";
  EXPECT_EQ(gaDev[k].sPhysicalDev, n.sNetworkDevDesc);
}

}  // namespace

namespace {

class EditorImportLevelChanges : public EditorShow {
 protected:
  void TearDown() override {
    WIM_Form_Unload();
    EditorShow::TearDown();
  }
  // The production loaded, X1 and X2, becomes the other one; this one holds
  // Q1, a sound on Front, and X1 and X2 are imported before its end.
  // The production loaded becomes the other one, and this one is emptied.
  std::string takeAsTheOtherProduction() {
    const std::string sOther = folder_ + "Other.jix11";
    fs::copy_file(sShowFile_, sOther);
    gnLastCue = gnLastSub = gnLastAud = 0;
    return sOther;
  }
  void importX1AndX2IntoQ1() {
    const std::string sOther = takeAsTheOtherProduction();
    cueOf("Q1", 100);
    openEditorOnCue(1);
    gbCuesImported = false;

    openCueImportWith(sOther);
    ASSERT_EQ(guiCountGadgetItems(gWIM.grdAddCues), 2) << takeBoxes();
    tickCueImportRows({"X1", "X2"});
    const std::string sBoxes = addCueImportTickedBefore(1);  // before "End"
    ASSERT_EQ(gnLastCue, 3) << sBoxes;
  }
};

// A level change imported together with the cue it acts on acts on that
// cue's imported copy: the target's reference number it held was the other
// production's.
TEST_F(EditorImportLevelChanges, AnImportedLevelChangeActsOnTheImportedCopyOfItsTarget) {
  cueOf("X1", 100);
  const int x2 = addCue("X2");
  aSub[addSub(x2, "L")].sLCCue = "X1";
  load();
  takeBoxes();
  ASSERT_NO_FATAL_FAILURE(importX1AndX2IntoQ1());
  const int nTarget = aCue[2].nFirstSubIndex, l = aCue[3].nFirstSubIndex;
  ASSERT_GT(nTarget, 0);
  ASSERT_GT(l, 0);
  ASSERT_TRUE(aSub[l].bSubTypeL);
  EXPECT_EQ(aSub[l].sLCCue, aCue[2].sCue) << "the target's new label";
  EXPECT_EQ(aSub[l].nLCSubRef, aSub[nTarget].nSubRef);
  EXPECT_EQ(aSub[l].nLCSubPtr, nTarget);
  EXPECT_EQ(aSub[l].nLCCuePtr, 2);
  // The import undone and done again.
  undo();
  ASSERT_EQ(gnLastCue, 1);
  redo();
  ASSERT_EQ(gnLastCue, 3);
  const int nTargetAgain = aCue[2].nFirstSubIndex, lAgain = aCue[3].nFirstSubIndex;
  ASSERT_GT(lAgain, 0);
  EXPECT_EQ(aSub[lAgain].nLCSubPtr, nTargetAgain);
  EXPECT_EQ(aSub[lAgain].nLCCuePtr, 2);
}

// A stop row aimed at one sub-cue of a cue imported with it stops that
// sub-cue of the imported copy, as it does once the production is saved and
// opened again, not the whole cue.
TEST_F(EditorImportLevelChanges, AnImportedStopOfOneSubCueStopsThatSubCueOfTheImportedCopy) {
  const int x1 = cueOf("X1", 100);
  addAudioSub(x1, {indexTone("X1b.wav", showtest::framesOf(50))});
  const int st = addSub(addCue("X2"), "S");
  aSub[st].nSFRAction[0] = 1;
  aSub[st].nSFRCueType[0] = 12;
  aSub[st].sSFRCue[0] = "X1";
  aSub[st].nSFRSubNo[0] = 2;
  load();
  takeBoxes();
  ASSERT_NO_FATAL_FAILURE(importX1AndX2IntoQ1());
  const auto expectSecondSubCueStopped = [] {
    const int j = aCue[3].nFirstSubIndex;
    ASSERT_GT(j, 0);
    ASSERT_TRUE(aSub[j].bSubTypeS);
    const int t = aSub[aCue[2].nFirstSubIndex].nNextSubIndex;
    ASSERT_GT(t, 0);
    EXPECT_EQ(aSub[j].sSFRCue[0], aCue[2].sCue);
    EXPECT_EQ(aSub[j].nSFRCuePtr[0], 2);
    EXPECT_EQ(aSub[j].nSFRSubPtr[0], t) << "the second sub-cue of the imported copy";
    EXPECT_EQ(aSub[j].nSFRSubRef[0], aSub[t].nSubRef);
  };
  expectSecondSubCueStopped();
  undo();
  ASSERT_EQ(gnLastCue, 1);
  redo();
  ASSERT_EQ(gnLastCue, 3);
  SCOPED_TRACE("after an undo and a redo");
  expectSecondSubCueStopped();
}

// The devices an imported level change takes part on are judged by its own
// target, not by the sub-cue of this production that stood at the target's
// place in the other one: here Q1, which plays on Front alone.
TEST_F(EditorImportLevelChanges, AnImportedLevelChangeKeepsTheDevicesItsTargetPlaysOn) {
  addOutput("Rear", "3-4");
  const int k = itemOf(aCue[cueOf("X1", 100)].nFirstSubIndex);
  aAud[k].sLogicalDev[1] = "Rear";
  aAud[k].sDBLevel[1] = "-20";
  aAud[k].fBVLevel[1] = aAud[k].fSavedBVLevel[1] = dbStringToLevel("-20");
  const int l = addLevelChange(addCue("X2"), "X1", "-12", 1000, JIX_FADE_STD);
  aSub[l].bLCInclude[1] = true;
  aSub[l].sLCReqdDBLevel[1] = "-30";
  aSub[l].nLCTime[1] = 2000;
  aSub[l].bLCSameTime = aSub[l].bLCSameTimeUnset = false;
  load();
  takeBoxes();
  ASSERT_TRUE(aSub[aCue[2].nFirstSubIndex].bLCInclude[1]) << "as the other production holds it";
  ASSERT_NO_FATAL_FAILURE(importX1AndX2IntoQ1());  // Q1 stands where X1 stood
  const tySub& c = aSub[aCue[3].nFirstSubIndex];
  ASSERT_TRUE(c.bSubTypeL);
  EXPECT_TRUE(c.bLCInclude[0]);
  EXPECT_TRUE(c.bLCInclude[1]) << "Rear, on which the imported X1 plays";
  EXPECT_EQ(c.sLCReqdDBLevel[1], "-30.0");
  EXPECT_EQ(c.nLCMaxTime, 2000);
  EXPECT_EQ(c.nSubState, JIX_CUE_STATE_READY) << "its target is ready";
  EXPECT_EQ(aCue[3].nCueState, JIX_CUE_STATE_READY);
  undo();
  redo();
  ASSERT_EQ(gnLastCue, 3);
  const tySub& d = aSub[aCue[3].nFirstSubIndex];
  EXPECT_TRUE(d.bLCInclude[1]) << "after an undo and a redo";
  EXPECT_EQ(d.nSubState, JIX_CUE_STATE_READY) << "after an undo and a redo";
}

}  // namespace

namespace {

class EditorImportTargets : public EditorImportLevelChanges {};

// A go-to whose description is still the one the editor made for it names
// its target by label: imported under generated labels, the go-to and its
// cue describe the target by the label it now has here, as a renumbering
// does.
TEST_F(EditorImportTargets, AnImportedGoToDescribesItsTargetByItsNewLabel) {
  aCue[cueOf("X1", 100)].sDescr = "Opening bell";
  const int x2 = addCue("X2");
  const int g = addSub(x2, "G");
  aSub[g].sGoToCue = "X1";
  aSub[g].bDefaultSubDescr = aCue[x2].bDefaultDescr = true;
  setCuePtrs(0);
  setDefaultSubDescr(g, false);
  setDefaultCueDescr(x2, g);
  ASSERT_NE(aCue[x2].sDescr.find("X1"), std::string::npos) << aCue[x2].sDescr;
  load();
  takeBoxes();
  ASSERT_NO_FATAL_FAILURE(importX1AndX2IntoQ1());
  const std::string sNew = aCue[2].sCue;
  ASSERT_NE(sNew, "X1");
  ASSERT_GT(aCue[3].nFirstSubIndex, 0);
  ASSERT_EQ(aSub[aCue[3].nFirstSubIndex].sGoToCue, sNew);
  const auto expectNewLabelNamed = [&sNew] {
    const int j = aCue[3].nFirstSubIndex;
    ASSERT_GT(j, 0);
    for (const std::string* s : {&aSub[j].sSubDescr, &aCue[3].sDescr}) {
      EXPECT_NE(s->find(sNew + " (Opening bell)"), std::string::npos) << *s;
      EXPECT_EQ(s->find("X1"), std::string::npos) << *s;
    }
    EXPECT_EQ(cueListCell(3, JIX_GRDCUES_COL_DE), aCue[3].sDescr) << "as the cue list shows it";
  };
  expectNewLabelNamed();
  undo();
  ASSERT_EQ(gnLastCue, 1);
  redo();
  ASSERT_EQ(gnLastCue, 3);
  SCOPED_TRACE("after an undo and a redo");
  expectNewLabelNamed();
}

// A hotkey cue whose key a cue here holds already (in whatever bank) is
// imported, once the operator agrees, as a manual cue without a key: the
// key goes on starting the cue it was given to here.
TEST_F(EditorImportTargets, AHotkeyCueWhoseKeyIsTakenHereComesInAsAManualCue) {
  const int x1 = cueOf("X1", 100);
  aCue[x1].nActivationMethod = JIX_ACT_HK_TRIGGER;
  aCue[x1].sHotkey = "A";
  aCue[x1].sHotkeyLabel = "Bell";
  load();
  takeBoxes();
  const std::string sOther = takeAsTheOtherProduction();
  const int q1 = cueOf("Q1", 100);
  aCue[q1].nActivationMethod = JIX_ACT_HK_TRIGGER;
  aCue[q1].sHotkey = "A";
  aCue[q1].sHotkeyLabel = "Gong";
  aCue[q1].nHotkeyBank = 2;
  openEditorOnCue(q1);
  openCueImportWith(sOther);
  tickCueImportRows({"X1"});
  guiQueueRequesterAnswer("6");   // Yes
  const std::string sBoxes = addCueImportTickedBefore(1);
  EXPECT_NE(sBoxes.find("(Hotkey A is already being used by existing cue Q1)"), std::string::npos) << sBoxes;
  ASSERT_EQ(gnLastCue, 2) << sBoxes;
  EXPECT_EQ(aCue[2].nActivationMethod, JIX_ACT_MAN);
  EXPECT_FALSE(aCue[2].bHotkey);
  EXPECT_EQ(aCue[2].sHotkey, std::string()) << "no key";
  EXPECT_EQ(aCue[1].sHotkey, "A");
  EXPECT_TRUE(aCue[1].bHotkey);
}

// A video's audio device is not made by an import: one this production
// lacks is named in the box, the window closes and nothing comes in.
TEST_F(EditorImportTargets, AVideoAudioDeviceMissingHereIsNamedAndNothingIsImported) {
  tyVidAudLogicalDev& d = grProd.aVidAudLogicalDevs[0];
  const tyVidAudLogicalDev rHere = d;
  d.sLogicalDev = "Screen sound";
  d.nDevType = JIX_DEVTYPE_VIDEO_AUDIO;
  const int v = addSub(addCue("X1"), "A");
  aSub[v].sVideoLogicalAudioDev = "Screen sound";
  load();
  takeBoxes();
  ASSERT_EQ(aSub[aCue[1].nFirstSubIndex].sVideoLogicalAudioDev, "Screen sound");
  const std::string sOther = takeAsTheOtherProduction();
  grProd.aVidAudLogicalDevs[0] = rHere;
  openEditorOnCue(cueOf("Q1", 100));
  openCueImportWith(sOther);
  tickCueImportRows({"X1"});
  const std::string sBoxes = addCueImportTickedBefore(1);
  EXPECT_NE(sBoxes.find("cannot be created"), std::string::npos) << sBoxes;
  EXPECT_NE(sBoxes.find("    Screen sound\r\n"), std::string::npos) << sBoxes;
  EXPECT_EQ(sBoxes.find("imported."), std::string::npos) << sBoxes;
  EXPECT_EQ(gnLastCue, 1);
  EXPECT_FALSE(guiIsWindow(WIM)) << "the window closes";
  for (const tyVidAudLogicalDev& r : grProd.aVidAudLogicalDevs) EXPECT_NE(r.sLogicalDev, "Screen sound") << "not made here";
}

// An import refused for a device it cannot make has made the others already
// (the output Rear here): the Devices tab's working copy shows them too, so
// an edit applied there later does not take them away again.
TEST_F(EditorImportTargets, AnImportRefusedForAMissingDeviceLeavesTheDevicesTabAsTheProductionIs) {
  addOutput("Rear", "3-4");
  tyVidAudLogicalDev& d = grProd.aVidAudLogicalDevs[0];
  const tyVidAudLogicalDev rHere = d;
  d.sLogicalDev = "Screen sound";
  d.nDevType = JIX_DEVTYPE_VIDEO_AUDIO;
  const int x1 = addCue("X1");
  showtest::tyItemSpec it{indexTone("X1.wav", showtest::framesOf(100))};
  it.sOutput = "Rear";
  addAudioSub(x1, it);
  aSub[addSub(x1, "A")].sVideoLogicalAudioDev = "Screen sound";
  load();
  takeBoxes();
  const std::string sOther = takeAsTheOtherProduction();
  grProd.aVidAudLogicalDevs[0] = rHere;
  for (auto& o : grProd.aAudioLogicalDevs)
    if (o.sLogicalDev == "Rear") o = tyAudioLogicalDev{};
  outputs_.pop_back();
  openEditorOnCue(cueOf("Q1", 100));
  openCueImportWith(sOther);
  tickCueImportRows({"X1"});
  const std::string sBoxes = addCueImportTickedBefore(1);
  ASSERT_NE(sBoxes.find("    Screen sound\r\n"), std::string::npos) << sBoxes;
  ASSERT_EQ(gnLastCue, 1) << "nothing imported";
  const auto holdsRear = [](const tyProd& p) {
    return std::any_of(p.aAudioLogicalDevs.begin(), p.aAudioLogicalDevs.end(),
                       [](const tyAudioLogicalDev& o) { return o.sLogicalDev == "Rear"; });
  };
  ASSERT_TRUE(holdsRear(grProd)) << "the output the import made stays";
  EXPECT_TRUE(holdsRear(grProdForDevChgs)) << "the Devices tab has it too";
  EXPECT_FALSE(gbDevChgsPending);
  // A gain edited on the Devices tab and applied keeps Rear.
  clickNode(grProd.nNodeKey);
  guiSetGadgetState(gWEP.pnlProd, indexForComboBoxData(gWEP.pnlProd, JIX_WEP_TAB_DEVICES, -1));
  settleAfter(40);
  ASSERT_TRUE(gbProdPropertiesLoaded);
  typeInto(gWEPDev.txtOutputGainDB[0], "-6");
  guiSetActiveGadget(gWET.txtDummy);
  settle();
  ASSERT_EQ(getEnabled(gWEPDev.cmdApplyDevChgs), 1) << takeBoxes();
  guiInjectClick(gWEPDev.cmdApplyDevChgs, 4, 4);
  settleAfter(60);
  takeBoxes();
  EXPECT_EQ(getEnabled(gWEPDev.cmdApplyDevChgs), 0) << "applied";
  EXPECT_TRUE(holdsRear(grProd)) << "Apply keeps the output the import made";
}

// A key a file keeps for a cue that no longer starts by hotkey does not make
// it a hotkey cue: the auto-start cue whose cue stays behind is listed and
// comes in as a manual cue, as when it kept no key.
TEST_F(EditorImportTargets, AnAutoStartCueKeepingAKeyInItsFileIsStillListedForItsMissingCue) {
  cueOf("X1", 100);
  const int x4 = cueOf("X4", 100);
  aCue[x4].nActivationMethod = JIX_ACT_AUTO;
  aCue[x4].sAutoActCue = "X1";
  aCue[x4].sHotkey = "B";
  load();
  takeBoxes();
  ASSERT_FALSE(aCue[2].bHotkey) << "an auto-start cue here";
  const std::string sOther = takeAsTheOtherProduction();
  openEditorOnCue(cueOf("Q1", 100));
  openCueImportWith(sOther);
  tickCueImportRows({"X4"});
  guiQueueRequesterAnswer("6");   // Yes
  const std::string sBoxes = addCueImportTickedBefore(1);
  EXPECT_NE(sBoxes.find("(Auto activation cue X1 not included in this import)"), std::string::npos) << sBoxes;
  ASSERT_EQ(gnLastCue, 2) << sBoxes;
  EXPECT_EQ(aCue[2].nActivationMethod, JIX_ACT_MAN);
  EXPECT_FALSE(aCue[2].bHotkey);
}

// A cancelled Browse leaves the list as it was; with no cue shown in the
// editor the target list stands on "End"; closing the window forgets what it
// showed, and it opens again with labels to be generated.
TEST_F(EditorImportCues, ACancelledBrowseChangesNothingAndTheWindowOpensAgainEmpty) {
  openCueImportWith(sOther_);
  ASSERT_EQ(guiCountGadgetItems(gWIM.grdAddCues), 5);
  EXPECT_EQ(guiGetGadgetText(gWIM.txtProdTitle), gr2ndProd.sTitle);
  guiQueueRequesterAnswer("");
  guiInjectClick(gWIM.cmdBrowse, 4, 4);
  settle();
  EXPECT_EQ(guiCountGadgetItems(gWIM.grdAddCues), 5) << "a cancelled Browse changes nothing";
  EXPECT_EQ(guiGetGadgetText(gWIM.txtCueFile), "Other.jix11");
  const int nSaved = nEditCuePtr;
  nEditCuePtr = -1;
  WIM_loadTargetCueCombo();
  EXPECT_EQ(guiGetGadgetText(gWIM.cboTargetCue), "End");
  EXPECT_EQ(guiGetGadgetItemData(gWIM.cboTargetCue, guiGetGadgetState(gWIM.cboTargetCue)), gnLastCue + 1);
  nEditCuePtr = nSaved;
  EXPECT_TRUE(getEnabled(gWIM.cmdFavorites));
  WIM_Form_Unload();
  chooseMenu(WET, WET_mnuImportCues);
  EXPECT_EQ(guiCountGadgetItems(gWIM.grdAddCues), 0);
  EXPECT_EQ(guiGetGadgetText(gWIM.txtCueFile), "");
  EXPECT_EQ(guiGetGadgetText(gWIM.txtProdTitle), "");
  EXPECT_EQ(guiGetGadgetState(gWIM.optGenerateCueNumbers), 1);
}

// A production opened from the favourites is read as the one to import
// from and listed, as one chosen with Browse is.
TEST_F(EditorImportCues, AFavouriteOpenedFromTheWindowIsListedAsTheProductionToImportFrom) {
  struct tyRestore {
    ~tyRestore() {
      for (auto& f : gaFavFiles) f.clear();
      gsImportFolder.clear();
    }
  } restore;
  for (auto& f : gaFavFiles) f.clear();
  gaFavFiles[2] = sOther_;
  gsImportFolder.clear();
  chooseMenu(WET, WET_mnuImportCues);
  ASSERT_TRUE(guiIsWindow(WIM));
  ASSERT_NO_FATAL_FAILURE(openFavouriteOfRow(1));
  EXPECT_FALSE(guiIsWindow(WFF));
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_EQ(guiGetGadgetText(gWIM.txtCueFile), "Other.jix11");
  EXPECT_EQ(guiCountGadgetItems(gWIM.grdAddCues), 5);
  EXPECT_EQ(guiGetGadgetText(gWIM.txtProdTitle), gr2ndProd.sTitle);
  EXPECT_EQ(gr2ndProd.sTitle, "Whole Show");
  EXPECT_EQ(gsImportFolder, folder_) << "the next Browse starts there";
  EXPECT_FALSE(gaImportDev.empty()) << "its devices are listed for the import";
  EXPECT_TRUE(getEnabled(gWIM.cmdSelectAll));
  EXPECT_TRUE(guiIsWindow(WIM));
}
}  // namespace

namespace {

// The other production: X5 one sub-cue of two sounds, X6 a sound and a
// second sub-cue of two sounds; this production: Q1.
class EditorImportItemLabels : public EditorShow {
 protected:
  void SetUp() override {
    EditorShow::SetUp();
    const int x5 = cueOf("X5", 100);
    addItem(aCue[x5].nFirstSubIndex, {indexTone("X5b.wav", showtest::framesOf(50))});
    const int x6 = cueOf("X6", 100);
    const int s2 = addAudioSub(x6, {indexTone("X6b.wav", showtest::framesOf(50))});
    addItem(s2, {indexTone("X6c.wav", showtest::framesOf(50))});
    load();
    sOther_ = folder_ + "Other.jix11";
    fs::copy_file(sShowFile_, sOther_);
    gnLastCue = gnLastSub = gnLastAud = 0;
    openEditorOnCue(cueOf("Q1", 100));
  }
  void TearDown() override {
    WIM_Form_Unload();
    EditorShow::TearDown();
  }
  static std::vector<std::string> itemLabels(int c) {
    std::vector<std::string> a;
    for (int j = aCue[c].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
      std::string s = aSub[j].sSubLabel + ":";
      for (int k = aSub[j].nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex) s += " " + aAud[k].sAudLabel;
      a.push_back(s);
    }
    return a;
  }
  std::string sOther_;
};

}  // namespace

TEST_F(EditorImportItemLabels, SubCuesAndItemsOfAKeptLabelAreNumberedUnderIt) {
  openCueImportWith(sOther_);
  tickCueImportRows({"X5", "X6"});
  guiSetGadgetState(gWIM.optPreserveCueNumbers, 1);
  const std::string sBoxes = addCueImportTickedBefore(1);   // End
  ASSERT_NE(sBoxes.find("2 cues imported."), std::string::npos) << sBoxes;
  ASSERT_EQ(gnLastCue, 3);
  EXPECT_EQ(itemLabels(2), (std::vector<std::string>{"X5: X5<.1> X5<.2>"}));
  EXPECT_EQ(itemLabels(3), (std::vector<std::string>{"X6<1>: X6<1>", "X6<2>: X6<2.1> X6<2.2>"}));
  undo();
  redo();
  EXPECT_EQ(itemLabels(3), (std::vector<std::string>{"X6<1>: X6<1>", "X6<2>: X6<2.1> X6<2.2>"})) << "after undo and redo";
}
