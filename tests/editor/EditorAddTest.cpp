// Every add button of the editor's tool bar, as the operator's click queues
// it: a cue of each type, or a sub-cue of each type in the cue shown, with its
// defaults, ids, node key and label, as one undo group; its tree node is
// added and selected and the main window's grid shows the cue. Undo takes it
// away and Redo brings it back. Live input without SoundMan-Server, and
// lighting, control-send and MTC without their devices, are refused.
#include <algorithm>
#include <set>

#include "AudioTestSupport.h"
#include "EditorShow.h"
#include "common/Levels.h"
#include "editor/EditorShared.h"
#include "mainwin/SliderControl.h"
#include "dialogs/AudFileRequester.h"
#include "dialogs/fmImport.h"
#include "dialogs/fmImportCSV.h"
#include "dialogs/fmImportDevs.h"
#include "platform/audio/JixAudio.h"
#include "editor/CueEditor.h"
#include "editor/fmEditTree.h"
#include "playback/SamQueue.h"
#include "platform/sys/Sys.h"
#include "startup/Defaults.h"
#include "ui/MyGrid.h"
#include "windows/SubPanels.h"

using namespace editortest;

namespace {

const std::string kAddCodes = "QA,QF,QG,QI,QK,QL,QM,QN,QE,QP,QR,QS,QT,QQ,QU,SA,SF,SG,SI,SK,SL,SM,SE,SP,SR,SS,ST,SQ,SU";
constexpr int kFirstAddButton = 25;

class EditorAdd : public EditorShow {
protected:
  // The kinds that need a device the production lacks, with the device page
  // for each.
  struct tyAskedPage {
    const char* sCode;
    int nPage;
  };
  static constexpr tyAskedPage kAskedPages[] = {
      {"QK", JIX_DEVTAB_CTRL_LIGHTING}, {"QM", JIX_DEVTAB_CTRL_SEND}, {"QU", JIX_DEVTAB_CTRL_SEND}};
  // Adds a cue of that kind, says Yes to setting up its device and checks
  // that the production's Devices tab shows the device's page.
  void addAndSayYesToItsDevice(const tyAskedPage& c) {
    pressEditorButton(kFirstAddButton + static_cast<int>(kAddCodes.find(c.sCode)) / 3);
    settleAfter(40);
    ASSERT_EQ(takeBoxes(), "JIX 11\t" + Lang(std::string("WQ") + c.sCode[1], "CannotCreate") + "\n");
    ASSERT_TRUE(gaEditorPanel[0].bVisible);
    EXPECT_EQ(gnCurrProdTab, JIX_WEP_TAB_DEVICES);
    EXPECT_EQ(gnCurrDevTab, c.nPage);
    EXPECT_EQ(guiGetGadgetItemData(gWEPDev.pnlDevs, guiGetGadgetState(gWEPDev.pnlDevs)), c.nPage);
  }
  void SetUp() override {
    EditorShow::SetUp();
    fnDialog_ = gfnMediaFileDialog;
    gfnMediaFileDialog = [this](const std::string& sTitle, const std::string&, const std::string&, bool bMultiple) {
      sDialogTitle_ = sTitle;
      bDialogMultiple_ = bMultiple;
      return sChosen_;
    };
  }
  void TearDown() override {
    gfnMediaFileDialog = fnDialog_;
    EditorShow::TearDown();
  }

  void openOnTwoCues() {
    q1 = cueOf("Q1", 400);
    q2 = cueOf("Q2", 400, 100000);
    wav1_ = indexTone("one.wav", showtest::framesOf(300), 200000);
    wav2_ = indexTone("two.wav", showtest::framesOf(300), 300000);
    openShow();
    clickToolBarButton(JIX_TBMB_EDITOR);
    ASSERT_TRUE(gbEditorOpen);
    takeBoxes();
  }

  // The production's one video audio device, on row nRow, auto-included at
  // the level given.
  static tyVidAudLogicalDev& onlyVideoAudio(int nRow, const std::string& sLevel) {
    for (tyVidAudLogicalDev& d : grProd.aVidAudLogicalDevs) d = tyVidAudLogicalDev{};
    tyVidAudLogicalDev& dev = grProd.aVidAudLogicalDevs[static_cast<size_t>(nRow)];
    dev.sLogicalDev = "Projector";
    dev.bAutoInclude = true;
    dev.sDfltDBLevel = sLevel;
    dev.fDfltBVLevel = dbStringToLevel(sLevel);
    return dev;
  }
  static int subCount(int c) {
    int n = 0;
    for (int j = aCue[c].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) n++;
    return n;
  }
  static int lastSubOf(int c) {
    int nLast = -1;
    for (int j = aCue[c].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) nLast = j;
    return nLast;
  }
  static std::set<int> nodeKeys() {
    std::set<int> s;
    for (int i = 0; i < guiCountGadgetItems(gWET.tvwProdTree); i++)
      s.insert(static_cast<int>(guiGetGadgetItemData(gWET.tvwProdTree, i)));
    return s;
  }
  static std::vector<std::string> labels() {
    std::vector<std::string> a;
    for (int i = 1; i <= gnLastCue; i++) a.push_back(aCue[i].sCue);
    return a;
  }

  int q1 = 0, q2 = 0;
  std::string wav1_, wav2_, sChosen_, sDialogTitle_;
  bool bDialogMultiple_ = false;
  decltype(gfnMediaFileDialog) fnDialog_;
};

TEST_F(EditorAdd, EachAddButtonAddsItsRecordAsOneUndoGroupThatUndoAndRedoTakeAndBring) {
  openOnTwoCues();
  // The devices lighting, control-send and MTC cues need.
  grProd.aLightingLogicalDevs[0].sLogicalDev = "Lights";
  grProd.aLightingLogicalDevs[0].nDevType = 0;
  grProd.aCtrlSendLogicalDevs[0].sLogicalDev = "Desk";
  grProd.aCtrlSendLogicalDevs[0].nDevType = 5;
  grProd.aCtrlSendLogicalDevs[0].bForMTC = true;
  const std::vector<std::string> aBefore = labels();
  for (int i = 0; i * 3 < static_cast<int>(kAddCodes.size()); i++) {
    const std::string sCode = kAddCodes.substr(static_cast<size_t>(3 * i), 2);
    const char t = sCode[1];
    const bool bCue = sCode[0] == 'Q';
    if (t == 'I') continue;  // refused without SoundMan-Server, below
    SCOPED_TRACE(sCode);
    clickNode(aCue[q1].nNodeKey);
    ASSERT_EQ(nEditCuePtr, q1);
    // No video or image file is chosen: the requester is cancelled.
    sChosen_ = t == 'P' ? wav1_ + "\n" + wav2_ : t == 'A' ? "" : wav1_;
    const int nCues = gnLastCue, nSubs = subCount(q1), nGroups = grUndo.nUndoGroupPtr;
    const std::set<int> keysBefore = nodeKeys();
    takeBoxes();

    pressEditorButton(kFirstAddButton + i);

    int c = q1, j = -1;
    if (bCue) {
      ASSERT_EQ(gnLastCue, nCues + 1) << "one cue more";
      c = q1 + 1;
      j = aCue[c].nFirstSubIndex;
      EXPECT_EQ(subCount(c), 1);
      EXPECT_GT(aCue[c].nCueId, 200000);
      EXPECT_FALSE(aCue[c].sCue.empty());
      const std::vector<std::string> aNow = labels();
      EXPECT_EQ(std::count(aNow.begin(), aNow.end(), aCue[c].sCue), 1) << "a label of its own";
      EXPECT_EQ(selectedNodeKey(), aCue[c].nNodeKey) << "its node is selected";
      EXPECT_EQ(nEditCuePtr, c);
      EXPECT_TRUE(gridShows(aCue[c].sCue)) << "the main window's grid shows it";
    } else {
      ASSERT_EQ(subCount(q1), nSubs + 1) << "one sub-cue more";
      j = lastSubOf(q1);
      EXPECT_EQ(selectedNodeKey(), aSub[j].nNodeKey) << "the new sub-cue's node is selected";
      EXPECT_EQ(gnLastCue, nCues);
    }
    ASSERT_GT(j, 0);
    EXPECT_EQ(aSub[j].sSubType, std::string(1, t));
    EXPECT_GT(aSub[j].nSubId, 300000);
    const int nNewKey = bCue ? aCue[c].nNodeKey : aSub[j].nNodeKey;
    EXPECT_EQ(keysBefore.count(nNewKey), 0u) << "a node key of its own";
    EXPECT_EQ(nodeKeys().count(nNewKey), 1u);
    EXPECT_EQ(grUndo.nUndoGroupPtr, nGroups + 1) << "one undo group";
    if (t == 'F') {
      EXPECT_EQ(aAud[aSub[j].nFirstAudIndex].sFileName, wav1_) << "the file chosen";
      EXPECT_GT(aAud[aSub[j].nFirstAudIndex].nAudId, 400000);
      EXPECT_TRUE(bCue ? bDialogMultiple_ : !bDialogMultiple_) << "several files for cues, one for a sub-cue";
    } else if (t == 'P') {
      int n = 0;
      for (int k = aSub[j].nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex) n++;
      EXPECT_EQ(n, 2) << "one item per file chosen";
    } else if (t == 'A') {
      // No file chosen: a cue is a place holder, as answered; a sub-cue has
      // no items either, and its default description makes it one too.
      EXPECT_TRUE(aSub[j].bSubPlaceHolder);
      EXPECT_EQ(aSub[j].sSubDescr, "[Place Holder]");
      EXPECT_LT(aSub[j].nFirstAudIndex, 1);
    }
    const std::string sLabel = bCue ? aCue[c].sCue : "";
    const int nSubId = aSub[j].nSubId;

    undo();
    if (bCue) {
      EXPECT_EQ(gnLastCue, nCues) << "Undo takes the cue away";
      EXPECT_EQ(labels(), aBefore);
      EXPECT_FALSE(gridShows(sLabel));
    } else {
      EXPECT_EQ(subCount(q1), nSubs) << "Undo takes the sub-cue away";
    }
    EXPECT_EQ(nodeKeys().count(nNewKey), 0u) << "and its node";

    redo();
    if (bCue) {
      ASSERT_EQ(gnLastCue, nCues + 1) << "Redo brings it back";
      EXPECT_EQ(aCue[q1 + 1].sCue, sLabel);
      EXPECT_EQ(aSub[aCue[q1 + 1].nFirstSubIndex].nSubId, nSubId);
      EXPECT_TRUE(gridShows(sLabel));
    } else {
      ASSERT_EQ(subCount(q1), nSubs + 1) << "Redo brings it back";
      EXPECT_EQ(aSub[lastSubOf(q1)].nSubId, nSubId);
    }
    undo();
    ASSERT_EQ(gnLastCue, nCues);
    ASSERT_EQ(subCount(q1), nSubs);
  }
  picture("editor-after-adds.png");
}

TEST_F(EditorAdd, LiveInputAndCuesWithoutTheirDevicesAreRefused) {
  openOnTwoCues();
  for (const char* sCode : {"QI", "QK", "QM", "QU", "SI", "SK", "SM", "SU"}) {
    SCOPED_TRACE(sCode);
    clickNode(aCue[q1].nNodeKey);
    takeBoxes();
    const int nCues = gnLastCue, nSubs = subCount(q1), nGroups = grUndo.nUndoGroupPtr;
    pressEditorButton(kFirstAddButton + static_cast<int>(kAddCodes.find(sCode)) / 3);
    EXPECT_EQ(gnLastCue, nCues);
    EXPECT_EQ(subCount(q1), nSubs);
    EXPECT_EQ(grUndo.nUndoGroupPtr, nGroups) << "nothing to undo";
    const std::string sBoxes = takeBoxes();
    const char t = sCode[1];
    if (t == 'I') {
      EXPECT_EQ(sBoxes, "JIX 11\t" + Lang("WQI", "NeedsSMS") + "\n");
    } else {
      const std::string sGroup = std::string("WQ") + t;
      EXPECT_EQ(sBoxes, "JIX 11\t" + Lang(sGroup, "CannotCreate") + "\n");
      // The answer Yes shows the production's properties, to set the device up there.
      EXPECT_EQ(nEditCuePtr, -1);
      EXPECT_TRUE(gaEditorPanel[0].bVisible);
    }
  }
}

// The production's only lighting device set up in its second row: a new
// lighting cue is let through for it, and takes it, shown chosen in its panel.
TEST_F(EditorAdd, ALightingCueTakesTheDeviceOfALaterRowWhenTheFirstIsEmpty) {
  openOnTwoCues();
  clickNode(aCue[q1].nNodeKey);
  grProd.aLightingLogicalDevs[1].sLogicalDev = "Rig";
  grProd.aLightingLogicalDevs[1].nDevType = JIX_DEVTYPE_DMX_OUT;
  pressEditorButton(kFirstAddButton + static_cast<int>(kAddCodes.find("QK")) / 3);
  grProd.aLightingLogicalDevs[1] = tyLightingLogicalDev{};
  EXPECT_EQ(takeBoxes(), "");
  ASSERT_EQ(gnLastCue, 3);
  const tySub& s = aSub[aCue[2].nFirstSubIndex];
  ASSERT_TRUE(s.bSubTypeK);
  EXPECT_EQ(s.sLTLogicalDev.str(), "Rig");
  EXPECT_EQ(s.nLTDevType, JIX_DEVTYPE_DMX_OUT);
  EXPECT_EQ(guiGetGadgetText(gWQK.cboLogicalDev), "Rig");
}

// The operator at Q1 adds a lighting cue, is asked to set up a lighting
// device first, says Yes, sets it up on the production's devices and adds
// the lighting cue again: it goes in after Q1, where they were, not at the
// top of the list where a cue added from the production's node goes.
TEST_F(EditorAdd, ACueAddedAfterItsDeviceWasSetUpGoesWhereTheOperatorWas) {
  openOnTwoCues();
  clickNode(aCue[q1].nNodeKey);
  const int nAddLighting = kFirstAddButton + static_cast<int>(kAddCodes.find("QK")) / 3;
  pressEditorButton(nAddLighting);
  ASSERT_EQ(takeBoxes(), "JIX 11\t" + Lang("WQK", "CannotCreate") + "\n");
  ASSERT_TRUE(gaEditorPanel[0].bVisible) << "the production's properties, to set the device up";
  grProd.aLightingLogicalDevs[0].sLogicalDev = "Rig";
  grProd.aLightingLogicalDevs[0].nDevType = JIX_DEVTYPE_DMX_OUT;
  pressEditorButton(nAddLighting);
  grProd.aLightingLogicalDevs[0] = tyLightingLogicalDev{};
  ASSERT_EQ(gnLastCue, 3);
  EXPECT_EQ(labels(), (std::vector<std::string>{"Q1", "Q3", "Q2"})) << "in after Q1, with the next free label";
  EXPECT_TRUE(aSub[aCue[2].nFirstSubIndex].bSubTypeK);
  EXPECT_EQ(nEditCuePtr, 2) << "and shown";
  EXPECT_EQ(takeBoxes(), "");

  // Once the operator has gone to another node and back to the production's,
  // a cue added goes to the top of the list again.
  clickNode(aCue[q1].nNodeKey);
  clickNode(grProd.nNodeKey);
  grProd.aLightingLogicalDevs[0].sLogicalDev = "Rig";
  grProd.aLightingLogicalDevs[0].nDevType = JIX_DEVTYPE_DMX_OUT;
  pressEditorButton(nAddLighting);
  grProd.aLightingLogicalDevs[0] = tyLightingLogicalDev{};
  ASSERT_EQ(gnLastCue, 4);
  EXPECT_TRUE(aSub[aCue[1].nFirstSubIndex].bSubTypeK) << "from the production's node: at the top";
}

// The Yes to setting up the missing device shows the production's device
// page for it, also when the devices were the tab last shown on another
// page; it does so once: the next showing keeps the page the operator chose.
TEST_F(EditorAdd, TheYesToSetUpADeviceShowsItsPageOnce) {
  openOnTwoCues();
  for (const auto& c : kAskedPages) {
    SCOPED_TRACE(c.sCode);
    ASSERT_NO_FATAL_FAILURE(showDevicePage(JIX_DEVTAB_AUDIO_OUTPUT));
    clickNode(aCue[q1].nNodeKey);
    takeBoxes();
    ASSERT_NO_FATAL_FAILURE(addAndSayYesToItsDevice(c));
    // Once: the operator's own choice of page is kept from then on.
    guiSetGadgetState(gWEPDev.pnlDevs, indexForComboBoxData(gWEPDev.pnlDevs, JIX_DEVTAB_VIDEO_AUDIO, -1));
    settleAfter(40);
    clickNode(aCue[q1].nNodeKey);
    clickNode(grProd.nNodeKey);
    EXPECT_EQ(gnCurrDevTab, JIX_DEVTAB_VIDEO_AUDIO);
  }
}

TEST_F(EditorAdd, TheFirstCueOfAnEmptyProductionIsQ1) {
  openShow();
  clickToolBarButton(JIX_TBMB_EDITOR);
  ASSERT_TRUE(gbEditorOpen);
  EXPECT_EQ(nEditCuePtr, -1) << "no cue: the production is shown";
  pressEditorButton(kFirstAddButton + static_cast<int>(kAddCodes.find("QN")) / 3);
  ASSERT_EQ(gnLastCue, 1);
  EXPECT_EQ(aCue[1].sCue, "Q1");
  EXPECT_EQ(aSub[aCue[1].nFirstSubIndex].sSubType, "N");
  EXPECT_EQ(treeTexts().size(), 2u);
  // A note cue has no description of its own: the next add needs one.
  pressEditorButton(kFirstAddButton + static_cast<int>(kAddCodes.find("QE")) / 3);
  EXPECT_EQ(gnLastCue, 1);
  EXPECT_EQ(takeBoxes(), "Validation Error\tDescription must be entered\n");
  typeInto(gWEC.txtDescr, "House lights");
  EXPECT_EQ(aCue[1].sDescr, "House lights");
  pressEditorButton(kFirstAddButton + static_cast<int>(kAddCodes.find("QE")) / 3);
  ASSERT_EQ(gnLastCue, 2) << takeBoxes();
  EXPECT_EQ(aCue[2].sCue, "Q2") << "the next number after the cue shown";
}

// The label of a new cue is the next one after the cue shown, stepped on
// past every label in use (letters compared as upper case, numbers as
// written), for each kind of label and increment.
TEST_F(EditorAdd, ANewCueTakesTheFirstFreeLabelAfterTheCueShown) {
  for (const char* sLabel : {"Q1", "q2", "Q03", "Q4", "ACT 1", "ACT 2", "B", "C", "Q007", "Q8", "X10", "X20", "X40",
                             "Z", "AA", "Q-1", "Q-2", "Q99999999999999999999", "Q0000000000000000000099",
                             "\u30C7\u30FC\u30BF", "CAF\u00BF"})
    cueOf(sLabel, 100);
  openShow();
  clickToolBarButton(JIX_TBMB_EDITOR);
  ASSERT_TRUE(gbEditorOpen);
  const struct {
    const char* sShown;  // nullptr: the production's node
    int nIncrement;
    const char* sWant;
  } kCases[] = {
      {nullptr, 1, "Q3"},  // Q1 and q2 taken; Q03 is not Q3
      {"Q4", 1, "Q5"},     {"ACT 1", 1, "ACT 3"}, {"B", 1, "D"},   {"Z", 1, "AB"},
      {"Q007", 1, "Q9"},   {"X10", 10, "X30"},    {"Q4", 10, "Q14"}, {"Q-1", 1, "Q-3"},
      // Numbers longer than any integer type are stepped exactly.
      {"Q99999999999999999999", 1, "Q100000000000000000000"},
      {"Q99999999999999999999", 10, "Q100000000000000000009"},
      {"Q0000000000000000000099", 1, "Q100"},
      // A character of several bytes steps to the next one, not to a byte
      // that would leave the label no UTF-8.
      {"\u30C7\u30FC\u30BF", 1, "\u30C7\u30FC\u30C0"},
      {"CAF\u00BF", 1, "CAF\u00C0"},
  };
  const std::vector<std::string> aBefore = labels();
  for (const auto& k : kCases) {
    SCOPED_TRACE(std::string(k.sShown ? k.sShown : "production") + " +" + std::to_string(k.nIncrement));
    grProd.nCueLabelIncrement = k.nIncrement;
    if (k.sShown) select(k.sShown);
    else clickNode(grProd.nNodeKey);
    const int nShown = nEditCuePtr;
    pressEditorButton(kFirstAddButton + static_cast<int>(kAddCodes.find("QN")) / 3);
    ASSERT_EQ(gnLastCue, static_cast<int>(aBefore.size()) + 1) << takeBoxes();
    const int c = nShown < 1 ? 1 : nShown + 1;
    EXPECT_EQ(aCue[c].sCue, k.sWant);
    undo();
    ASSERT_EQ(labels(), aBefore);
  }
}

// The row of a node by its key, as the editor asks for it, follows an add,
// its Undo and its Redo: the new node where it went, the nodes after it one
// row on, a node taken out by the Undo not found at all.
TEST_F(EditorAdd, ANodeIsFoundAtItsRowAfterAnAddItsUndoAndItsRedo) {
  openOnTwoCues();
  auto rowByScan = [](int nKey) {
    for (int i = 0; i < guiCountGadgetItems(gWET.tvwProdTree); i++)
      if (guiGetGadgetItemData(gWET.tvwProdTree, i) == nKey) return i;
    return -1;
  };
  clickNode(aCue[q1].nNodeKey);
  pressEditorButton(kFirstAddButton + static_cast<int>(kAddCodes.find("QN")) / 3);
  ASSERT_EQ(gnLastCue, 3);
  const int nNewKey = aCue[q1 + 1].nNodeKey, nLastKey = aCue[3].nNodeKey;
  for (int nKey : {nNewKey, nLastKey, aCue[q1].nNodeKey}) {
    ASSERT_GE(rowByScan(nKey), 0);
    EXPECT_EQ(getTreeItemNoForNodeKey(nKey), rowByScan(nKey));
  }
  undo();
  EXPECT_EQ(rowByScan(nNewKey), -1);
  EXPECT_EQ(getTreeItemNoForNodeKey(nNewKey), -1) << "the node taken out";
  EXPECT_EQ(getTreeItemNoForNodeKey(nLastKey), rowByScan(nLastKey));
  redo();
  ASSERT_GE(rowByScan(nNewKey), 0);
  EXPECT_EQ(getTreeItemNoForNodeKey(nNewKey), rowByScan(nNewKey)) << "the node put back";
  EXPECT_EQ(getTreeItemNoForNodeKey(nLastKey), rowByScan(nLastKey));
}

TEST_F(EditorAdd, TheFavouriteButtonsOnTheToolBarAddTheirCues) {
  openOnTwoCues();
  sChosen_ = wav1_;
  clickToolBarButton(kFirstAddButton + 1);  // Add Audio File Cue, a favourite from the start
  ASSERT_EQ(gnLastCue, 3);
  EXPECT_EQ(aSub[aCue[2].nFirstSubIndex].sSubType, "F");
  EXPECT_EQ(sDialogTitle_, Lang("Requesters", "AddQF"));
  clickToolBarButton(kFirstAddButton + 11);  // Add SFR Cue
  ASSERT_EQ(gnLastCue, 4);
  EXPECT_EQ(aSub[aCue[3].nFirstSubIndex].sSubType, "S");
}

// The add-sub-cue keys act on the cue selected: with the production's node
// selected they open no file requester, ask no question and add nothing.
TEST_F(EditorAdd, TheAddSubCueKeysAskForNoFileWithTheProductionsNodeSelected) {
  openOnTwoCues();
  clickNode(grProd.nNodeKey);
  ASSERT_EQ(nEditCuePtr, -1);
  const int nSubs = gnLastSub;
  const struct {
    int nVKey;
    const char* sCode;
  } aKeys[] = {{'F', "SF"}, {'V', "SA"}, {'P', "SP"}, {'S', "SS"}};
  for (const auto& k : aKeys) {
    sDialogTitle_.clear();
    key(k.nVKey, GUI_MOD_ALT | GUI_MOD_SHIFT);
    EXPECT_EQ(sDialogTitle_, "") << k.sCode;
    EXPECT_EQ(takeBoxes(), "") << k.sCode;
    EXPECT_EQ(gnLastSub, nSubs) << k.sCode;
  }
  // The same key with a cue selected asks for the file and adds the sub-cue.
  select("Q2");
  sChosen_ = wav1_;
  key('F', GUI_MOD_ALT | GUI_MOD_SHIFT);
  EXPECT_EQ(sDialogTitle_, Lang("Requesters", "AddSF"));
  EXPECT_EQ(subCount(q2), 2);
}

// A new stop/fade/release sub-cue aims its first row at its own cue when
// that cue's first sub-cue is an audio file: release for a loop, a fade-out
// with the production's time override when the file fades out, else stop.
TEST_F(EditorAdd, ANewStopSubCueAimsAtItsOwnAudioFileCueWithTheActionTheFileCanTake) {
  openOnTwoCues();
  grProd.nDefSFRTimeOverride = 1500;
  const struct {
    bool bLoop;
    int nFadeOut;
    int nAction;
    int nTimeOverride;
  } aCases[] = {{true, 100, 3, -2}, {false, 100, 2, 1500}, {false, 0, 1, -2}};
  for (const auto& t : aCases) {
    select("Q2");
    tyAud& a = aAud[aSub[aCue[q2].nFirstSubIndex].nFirstAudIndex];
    a.bContainsLoop = t.bLoop;
    a.nLoopStart = t.bLoop ? 0 : JIX_TIME_NOT_SET;
    a.nLoopEnd = t.bLoop ? 200 : JIX_TIME_NOT_SET;
    a.nFadeOutTime = t.nFadeOut;
    setDerivedAudFields(aSub[aCue[q2].nFirstSubIndex].nFirstAudIndex);
    const int nSubs = subCount(q2);
    pressEditorButton(kFirstAddButton + 25);  // Add SFR Sub-Cue
    ASSERT_EQ(takeBoxes(), "") << t.nAction;
    ASSERT_EQ(subCount(q2), nSubs + 1) << t.nAction;
    const int j = lastSubOf(q2);
    ASSERT_EQ(aSub[j].sSubType, "S") << t.nAction;
    EXPECT_EQ(aSub[j].nSFRCueType[0], 12) << t.nAction;
    EXPECT_EQ(aSub[j].sSFRCue[0], "Q2") << t.nAction;
    EXPECT_EQ(aSub[j].nSFRAction[0], t.nAction);
    EXPECT_EQ(aSub[j].nSFRTimeOverride, t.nTimeOverride) << t.nAction;
  }
}

// The panel of the new stop/fade/release sub-cue shows the cue it aims at,
// chosen in row 0's cue combo, which is open with the action it was given.
TEST_F(EditorAdd, ANewStopSubCuesPanelShowsTheCueItAimsAt) {
  openOnTwoCues();
  select("Q2");
  pressEditorButton(kFirstAddButton + 25);  // Add SFR Sub-Cue
  ASSERT_EQ(takeBoxes(), "");
  const int j = lastSubOf(q2);
  ASSERT_EQ(aSub[j].sSubType, "S");
  ASSERT_EQ(nEditSubPtr, j);
  ASSERT_EQ(aSub[j].sSFRCue[0], "Q2");
  EXPECT_EQ(aSub[j].nSFRCuePtr[0], q2);
  const int g = gWQS.cboSFRCue[0];
  EXPECT_EQ(guiGetGadgetItemData(g, guiGetGadgetState(g)), aCue[q2].nCueId) << guiGetGadgetText(g);
  EXPECT_TRUE(getEnabled(g));
  const int a = gWQS.cboSFRAction[0];
  EXPECT_EQ(guiGetGadgetItemData(a, guiGetGadgetState(a)), aSub[j].nSFRAction[0]);
}

// A new audio-file cue plays on every output the production auto-includes,
// also one on a row past the sixteenth, after the ones before it.
TEST_F(EditorAdd, ANewAudioFileCueTakesAnOutputAutoIncludedPastTheSixteenthRow) {
  openOnTwoCues();
  tyAudioLogicalDev& first = grProd.aAudioLogicalDevs[0];
  ASSERT_EQ(first.sLogicalDev, "Front");
  first.bAutoInclude = true;
  tyAudioLogicalDev& far = grProd.aAudioLogicalDevs[20];
  ASSERT_EQ(far.sLogicalDev, "");
  far = first;
  far.sLogicalDev = "Far";
  clickNode(aCue[q1].nNodeKey);
  sChosen_ = wav1_;
  pressEditorButton(kFirstAddButton + 1);  // a new audio-file cue
  const int c = q1 + 1;
  ASSERT_EQ(aSub[aCue[c].nFirstSubIndex].sSubType, "F");
  const tyAud& a = aAud[aSub[aCue[c].nFirstSubIndex].nFirstAudIndex];
  EXPECT_EQ(a.sLogicalDev[0], "Front");
  EXPECT_EQ(a.sLogicalDev[1], "Far");
  EXPECT_EQ(a.sLogicalDev[2], "");
  takeBoxes();
}

// A new video cue, and a new video sub-cue, is heard on the production's
// video-audio device at that device's default level, as a new audio-file cue
// is on its outputs; the panel shows the level on its fader and text, and the
// file type of the mp4 chosen.
TEST_F(EditorAdd, ANewVideoCueOrSubCueTakesTheVideoAudioDevicesDefaultLevel) {
  openOnTwoCues();
  const std::string sClip = home_.path() + "/clip.mp4";
  ASSERT_TRUE(audiotest::runFfmpeg({"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25", "-f", "lavfi", "-i",
                                    "sine=f=440:d=2", "-t", "2", "-pix_fmt", "yuv420p", "-c:a", "aac", sClip}));
  onlyVideoAudio(1, "-3.0");
  struct tyCase {
    const char* sCode;
    int nButton;
  };
  for (const tyCase& c : {tyCase{"QA", kFirstAddButton}, tyCase{"SA", kFirstAddButton + 15}}) {
    SCOPED_TRACE(c.sCode);
    ASSERT_EQ(kAddCodes.substr(static_cast<size_t>(3 * (c.nButton - kFirstAddButton)), 2), c.sCode);
    clickNode(aCue[q1].nNodeKey);
    sChosen_ = sClip;
    pressEditorButton(c.nButton);
    ASSERT_EQ(gsEditorSubType, "A");
    const tySub& s = aSub[nEditSubPtr];
    EXPECT_EQ(s.sVideoLogicalAudioDev, "Projector");
    EXPECT_FALSE(s.bMuteVideoAudio);
    EXPECT_FLOAT_EQ(s.fPLMastBVLevel[0], dbStringToLevel("-3.0"));
    EXPECT_EQ(s.sPLMastDBLevel[0], "-3.0");
    EXPECT_EQ(guiGetGadgetText(gWQA.cboVidAudLogicalDev), "Projector");
    EXPECT_EQ(guiGetGadgetText(gWQA.txtSubDBLevel), "-3.0");
    EXPECT_EQ(Sld_GetValue(gWQA.sldLevel), levelToSliderValue(dbStringToLevel("-3.0"), s.fPLTrimFactor[0]));
    EXPECT_GT(Sld_GetValue(gWQA.sldLevel), 0) << "the fader is not at the bottom";
    EXPECT_TRUE(guiGetGadgetText(gWQA.txtFileType).starts_with("MP4")) << guiGetGadgetText(gWQA.txtFileType);
  }
}

// Playlists and videos keep their first device's settings in the same
// fields; a new playlist is heard on its audio output at that output's
// defaults, not at those of the video audio device.
TEST_F(EditorAdd, ANewPlaylistTakesItsOutputsDefaultsNotTheVideoAudioDevices) {
  openOnTwoCues();
  for (tyAudioLogicalDev& d : grProd.aAudioLogicalDevs) d.bAutoInclude = false;
  tyAudioLogicalDev& out = grProd.aAudioLogicalDevs[0];
  ASSERT_FALSE(out.sLogicalDev.empty());
  out.bAutoInclude = true;
  out.sDfltDBTrim = "0";
  out.fDfltTrimFactor = 1.0f;
  out.sDfltDBLevel = "-10.0";
  out.fDfltBVLevel = dbStringToLevel("-10.0");
  out.fDfltPan = 0.0f;
  tyVidAudLogicalDev& vid = onlyVideoAudio(0, "-3.0");
  vid.sDfltDBTrim = "-10";
  vid.fDfltTrimFactor = dbTrimStringToFactor("-10");
  vid.fDfltPan = 0.4f;
  setDefaults_PropogateProdDevs();  // as a load or an applied device change does

  clickNode(aCue[q1].nNodeKey);
  sChosen_ = wav1_;
  pressEditorButton(kFirstAddButton + static_cast<int>(kAddCodes.find("SP")) / 3);
  ASSERT_EQ(gsEditorSubType, "P");
  const tySub& s = aSub[nEditSubPtr];
  EXPECT_EQ(s.sPLLogicalDev[0], out.sLogicalDev);
  EXPECT_EQ(s.sPLDBTrim[0], "0");
  EXPECT_FLOAT_EQ(s.fPLTrimFactor[0], 1.0f);
  EXPECT_EQ(s.sPLMastDBLevel[0], "-10.0");
  EXPECT_FLOAT_EQ(s.fPLMastBVLevel[0], dbStringToLevel("-10.0"));
  EXPECT_FLOAT_EQ(s.fPLPan[0], 0.0f);
  EXPECT_EQ(guiGetGadgetText(gWQP.txtSubDBLevel[0]), "-10.0");
}

// The devices new cues start on follow the production as it now stands: an
// output no longer auto-included, and then renamed, is not the device of the
// next new audio-file cue or playlist.
TEST_F(EditorAdd, ANewCueNamesNoOutputTheProductionNoLongerHas) {
  openOnTwoCues();
  tyAudioLogicalDev& out = grProd.aAudioLogicalDevs[0];
  const std::string sOld = out.sLogicalDev;
  ASSERT_FALSE(sOld.empty());
  out.bAutoInclude = true;
  setDefaults_PropogateProdDevs();  // as an applied device change does
  for (tyAudioLogicalDev& d : grProd.aAudioLogicalDevs) d.bAutoInclude = false;
  out.sLogicalDev = "Main";
  setDefaults_PropogateProdDevs();

  struct tyCase {
    const char* sCode;
    std::string sChosen;
  };
  for (const tyCase& c : {tyCase{"QF", wav1_}, tyCase{"SP", wav1_ + "\n" + wav2_}}) {
    SCOPED_TRACE(c.sCode);
    clickNode(aCue[q1].nNodeKey);
    sChosen_ = c.sChosen;
    pressEditorButton(kFirstAddButton + static_cast<int>(kAddCodes.find(c.sCode)) / 3);
    ASSERT_EQ(gsEditorSubType, std::string(1, c.sCode[1]));
    const tySub& s = aSub[nEditSubPtr];
    if (s.bSubTypeF) {
      EXPECT_EQ(aAud[s.nFirstAudIndex].sLogicalDev[0], "");
    } else {
      EXPECT_EQ(s.sPLLogicalDev[0], "");
    }
  }
}

}  // namespace

namespace {

class BadFileAdded : public EditorAdd, public ::testing::WithParamInterface<tyNoSound> {};

// A new audio-file cue whose chosen file is there but cannot be played is
// added in error, its panel saying which file and why; it holds the user in
// no field: the production saves and the user moves on without a box, and
// the cue keeps its file through the save.
TEST_P(BadFileAdded, IsAddedInErrorAndSavedWithoutHoldingTheUser) {
  const tyNoSound& b = GetParam();
  openOnTwoCues();
  clickNode(aCue[q1].nNodeKey);
  sChosen_ = rawFile(b.sFile, b.sBytes);
  const std::string sText = noSoundText(b);
  pressEditorButton(kFirstAddButton + 1);  // a new audio-file cue
  const int c = q1 + 1;
  ASSERT_EQ(aSub[aCue[c].nFirstSubIndex].sSubType, "F");
  const int k = aSub[aCue[c].nFirstSubIndex].nFirstAudIndex;
  EXPECT_EQ(aAud[k].sFileName, sChosen_);
  EXPECT_EQ(aAud[k].nAudState, JIX_CUE_STATE_ERROR);
  EXPECT_EQ(guiGetGadgetText(gWQF.txtFileTypeExt), sText);
  EXPECT_EQ(takeBoxes(), "");
  clickNode(aCue[q2 + 1].nNodeKey);
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_EQ(nEditCuePtr, q2 + 1) << "the user moved on";
  saveCloseAndReopen();
  ASSERT_EQ(gnLastCue, 3);
  const tyAud& a = aAud[aSub[aCue[2].nFirstSubIndex].nFirstAudIndex];
  EXPECT_EQ(a.sFileName, sChosen_);
  EXPECT_EQ(a.nAudState, JIX_CUE_STATE_ERROR);
  EXPECT_EQ(a.sErrorMsg, sText);
}

INSTANTIATE_TEST_SUITE_P(Cases, BadFileAdded, ::testing::ValuesIn(noSoundFiles()), noSoundName);

// The label a new cue is offered after its previous cue's: the number the
// label holds stepped on by the increment, a label without digits stepped on
// in its last letter; with a prefix, the number after that prefix; with the
// flag, the last number of the label (the renumbering tool's).
struct tyNextLabel {
  const char* sPrev;
  int nIncrement;
  const char* sPrefix;
  int nFlag;
  const char* sWant;
};

class NextCueLabel : public ::testing::TestWithParam<tyNextLabel> {};

TEST_P(NextCueLabel, FollowsThePreviousLabel) {
  const tyNextLabel& c = GetParam();
  EXPECT_EQ(generateNextCueLabel(c.sPrev, c.nIncrement, c.sPrefix, c.nFlag), c.sWant)
      << "after \"" << c.sPrev << "\", increment " << c.nIncrement << ", prefix \"" << c.sPrefix << "\", flag " << c.nFlag;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NextCueLabel,
    ::testing::Values(tyNextLabel{"", 1, "", 0, "Q1"}, tyNextLabel{"Q5", 1, "", 0, "Q6"}, tyNextLabel{"5", 1, "", 0, "6"},
                      tyNextLabel{"10.5", 1, "", 0, "11"}, tyNextLabel{"Q10a", 1, "", 0, "Q11"},
                      tyNextLabel{"  Q5 ", 1, "", 0, "Q6"}, tyNextLabel{"A", 1, "", 0, "B"},
                      tyNextLabel{"Intro", 1, "", 0, "Intrp"}, tyNextLabel{"Z", 1, "", 0, "AA"},
                      tyNextLabel{"AZ", 1, "", 0, "AAA"}, tyNextLabel{"z", 1, "", 0, "aa"},
                      tyNextLabel{"Q10", 10, "", 0, "Q20"}, tyNextLabel{"Z9", 1, "", 0, "Z10"},
                      tyNextLabel{"9Z", 1, "", 0, "10"}, tyNextLabel{"Act1Sc9", 1, "", 1, "Act1Sc10"},
                      tyNextLabel{"Act1Sc9", 1, "", 0, "Act2"}, tyNextLabel{"123", 1, "", 1, "124"},
                      tyNextLabel{"X5", 1, "X", 0, "X6"}, tyNextLabel{"Q5", 1, "X", 0, "X1"},
                      tyNextLabel{"", 5, "X", 0, "X5"}));

}  // namespace

// A stop/fade/release sub-cue needs nothing chosen and passes as it is made.
TEST_F(EditorAdd, ASubCueGoesToTheEndOfTheCueWhoseNodeIsSelectedOrAfterTheSubCueSelected) {
  openOnTwoCues();
  const int nAddSS = kFirstAddButton + 25;
  ASSERT_EQ(WET_addTypeForButton(nAddSS), "SS");
  const auto subIds = [this] {
    std::vector<int> a;
    for (int j = aCue[q1].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) a.push_back(aSub[j].nSubId);
    return a;
  };
  clickNode(aCue[q1].nNodeKey);
  pressEditorButton(nAddSS);
  ASSERT_EQ(subCount(q1), 2);
  const int nFirstId = aSub[aCue[q1].nFirstSubIndex].nSubId, nSecondId = aSub[lastSubOf(q1)].nSubId;

  // The cue's node: the panel shows its first sub-cue, the new one goes last.
  clickNode(aCue[q1].nNodeKey);
  ASSERT_EQ(nEditSubPtr, aCue[q1].nFirstSubIndex);
  pressEditorButton(nAddSS);
  ASSERT_EQ(subCount(q1), 3);
  const int nThirdId = aSub[lastSubOf(q1)].nSubId;
  EXPECT_EQ(subIds(), (std::vector<int>{nFirstId, nSecondId, nThirdId})) << "the new sub-cue is the cue's last";
  EXPECT_EQ(aSub[lastSubOf(q1)].nSubNo, 3);
  EXPECT_EQ(selectedNodeKey(), aSub[lastSubOf(q1)].nNodeKey);
  // Its node is the last under the cue's in the tree too.
  const int nCueRow = getTreeItemNoForNodeKey(aCue[q1].nNodeKey);
  EXPECT_EQ(getTreeItemNoForNodeKey(aSub[lastSubOf(q1)].nNodeKey), nCueRow + 3);

  // A sub-cue's node: the new one follows that sub-cue.
  clickNode(aSub[aCue[q1].nFirstSubIndex].nNodeKey);
  pressEditorButton(nAddSS);
  ASSERT_EQ(subCount(q1), 4);
  const std::vector<int> a = subIds();
  EXPECT_EQ(a[0], nFirstId);
  EXPECT_EQ(std::vector<int>(a.begin() + 2, a.end()), (std::vector<int>{nSecondId, nThirdId}));
  EXPECT_EQ(selectedNodeKey(), aSub[aSub[aCue[q1].nFirstSubIndex].nNextSubIndex].nNodeKey);
}

// A production whose label increment is 0 gives a new cue no label of its
// own (as one whose next ten thousand numbers are all in use does): the add
// is refused, says why, and leaves the cue list and the tree as they were,
// with no cue half made.
TEST_F(EditorAdd, ACueThatGetsNoFreeLabelLeavesNoCueBehind) {
  openOnTwoCues();
  grProd.nCueLabelIncrement = 0;
  select("Q1");
  const int nShown = nEditCuePtr;
  const std::vector<std::string> aBefore = labels();
  const size_t nNodes = treeTexts().size();
  pressEditorButton(kFirstAddButton + static_cast<int>(kAddCodes.find("QN")) / 3);
  EXPECT_EQ(takeBoxes(),
            "JIX 11\tThe cue was not added: no free cue number was found from Q1 on, in steps of the Cue Label "
            "Increment (0).\n");
  EXPECT_EQ(labels(), aBefore);
  EXPECT_EQ(nEditCuePtr, nShown);
  EXPECT_EQ(gnCueEnd, gnLastCue + 1);
  EXPECT_EQ(treeTexts().size(), nNodes);
}

// The Yes given with the production's own node shown (a cue added from it)
// shows the device page at once: that node is not displayed again, and the
// page asked for must not turn up at some later showing instead.
TEST_F(EditorAdd, TheYesToSetUpADeviceOnTheProductionsNodeShowsItsPageThere) {
  openOnTwoCues();
  for (const auto& c : kAskedPages) {
    SCOPED_TRACE(c.sCode);
    clickNode(grProd.nNodeKey);
    guiSetGadgetState(gWEP.pnlProd, indexForComboBoxData(gWEP.pnlProd, JIX_WEP_TAB_GENERAL, -1));
    settleAfter(40);
    takeBoxes();
    ASSERT_EQ(gnCurrProdTab, JIX_WEP_TAB_GENERAL);
    ASSERT_NO_FATAL_FAILURE(addAndSayYesToItsDevice(c));
    // Once: back on the General tab, another showing of the node stays there.
    guiSetGadgetState(gWEP.pnlProd, indexForComboBoxData(gWEP.pnlProd, JIX_WEP_TAB_GENERAL, -1));
    settleAfter(40);
    clickNode(aCue[q1].nNodeKey);
    clickNode(grProd.nNodeKey);
    EXPECT_EQ(gnCurrProdTab, JIX_WEP_TAB_GENERAL);
  }
}

// A production opened leaves its last memo's colours and font sizing and its last
// level change's absolute/relative choice for the memo and level change
// sub-cues added next.
TEST_F(EditorAdd, NewSubCuesStartFromTheLastOfTheirKindInTheProductionOpened) {
  const auto forgetRemembered = [] {
    setLastMemoFromSub(grSubDef);
    gnNewLCAbsRel = 0;
  };
  forgetRemembered();
  const int t = cueOf("T1", 300);
  aCue[t].sDescr = "Tone";
  const int q = addCue("M1");
  aCue[q].sDescr = "Notes";
  tySub& memo = aSub[addSub(q, "E")];
  const int nPage = grSubDef.nMemoPageColor ^ 0x204060;
  memo.nMemoPageColor = nPage;
  memo.bMemoResizeFont = !grSubDef.bMemoResizeFont;
  const int l = addCue("L1");
  aCue[l].sDescr = "Down";
  addLevelChange(l, "T1", "-6", 1000, 1, true);
  openShow();
  clickToolBarButton(JIX_TBMB_EDITOR);
  ASSERT_TRUE(gbEditorOpen);
  takeBoxes();  // the new device map's notice
  pressEditorButton(kFirstAddButton + static_cast<int>(kAddCodes.find("QE")) / 3);
  ASSERT_EQ(takeBoxes(), "");
  ASSERT_GT(nEditSubPtr, 0);
  ASSERT_EQ(aSub[nEditSubPtr].sSubType, "E");
  EXPECT_EQ(aSub[nEditSubPtr].nMemoPageColor, nPage);
  EXPECT_EQ(aSub[nEditSubPtr].bMemoResizeFont, !grSubDef.bMemoResizeFont);
  typeInto(gWEC.txtDescr, "More notes");
  pressEditorButton(kFirstAddButton + static_cast<int>(kAddCodes.find("QL")) / 3);
  ASSERT_GT(nEditSubPtr, 0);
  ASSERT_EQ(aSub[nEditSubPtr].sSubType, "L");
  EXPECT_EQ(aSub[nEditSubPtr].nLCAbsRel, 1) << "relative, as the level change opened";
  forgetRemembered();
}
