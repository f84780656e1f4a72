// What the editor shows after an add: every way of adding a cue (the tool
// bar's button, the Cues menu, several files at once, paste, files dropped
// on the tree) and a sub-cue shows the new cue in the cue properties and its
// sub-cue in its type's panel at once, and the next edit the operator makes
// in those panels goes into the new records and no other.
#include <functional>
#include <string>
#include <vector>

#include "EditorShow.h"
#include "dialogs/AudFileRequester.h"
#include "dialogs/fmImportCSV.h"
#include "windows/AudFilePanelBuilder.h"
#include "windows/SubPanelFrame.h"

using namespace editortest;

namespace {

constexpr int kBtnAddQF = 26, kBtnAddQE = 33, kBtnAddSF = 41;
constexpr int kFirstOption = 3515;  // the option requester's first button

class EditorAddShown : public EditorShow {
protected:
  void SetUp() override {
    EditorShow::SetUp();
    fnDialog_ = gfnMediaFileDialog;
    gfnMediaFileDialog = [this](const std::string&, const std::string&, const std::string&, bool) { return sChosen_; };
  }
  void TearDown() override {
    gfnMediaFileDialog = fnDialog_;
    EditorShow::TearDown();
  }

  // The type's panel frame: scroll area and caption.
  static std::pair<int, int> subPanelOf(const std::string& sType) {
    if (sType == "F") return {gWQF.scaSoundFile, gWQF.lblSubCueType};
    const tyEditorPanel* p = editorPanelForCode("Q" + sType);
    const tySubPanelFrame* f = p ? subPanelFrame(p->nPanelNo) : nullptr;
    return f ? std::pair<int, int>{f->scaSubPanel, f->lblSubCueType} : std::pair<int, int>{0, 0};
  }
  static int subDescrFieldOf(const std::string& sType) {
    if (sType == "F") return gWQF.txtSubDescr;
    const tyEditorPanel* p = editorPanelForCode("Q" + sType);
    const tySubPanelFrame* f = p ? subPanelFrame(p->nPanelNo) : nullptr;
    return f ? f->txtSubDescr : 0;
  }

  // The cue properties show cue c and the lower pane its sub-cue j, as the
  // operator reads them, and the editor edits those records.
  static void expectShows(int c, int j) {
    expectCueShown(c);
    ASSERT_GT(j, 0);
    EXPECT_EQ(nEditSubPtr, j);
    // A cue of one sub-cue has one node in the tree.
    const bool bOnlySub = aCue[c].nFirstSubIndex == j && aSub[j].nNextSubIndex < 0;
    EXPECT_EQ(selectedNodeKey(), bOnlySub ? aCue[c].nNodeKey : aSub[j].nNodeKey);
    const std::string sType = aSub[j].sSubType;
    EXPECT_EQ(gsEditorSubType, sType);
    const auto [nSca, nCaption] = subPanelOf(sType);
    ASSERT_GT(nSca, 0) << "the " << sType << " panel is built";
    EXPECT_FALSE(guiGadgetHidden(nSca)) << "the " << sType << " panel is shown";
    EXPECT_NE(guiGetGadgetText(nCaption).find(aSub[j].sCue + " <" + std::to_string(aSub[j].nSubNo) + ">"),
              std::string::npos)
        << guiGetGadgetText(nCaption);
    if (sType == "F") {
      const std::string sFile = aAud[aSub[j].nFirstAudIndex].sFileName;
      const std::string sName = sFile.substr(sFile.find_last_of('/') + 1);
      EXPECT_NE(guiGetGadgetText(gWQF.txtFileName).find(sName), std::string::npos)
          << guiGetGadgetText(gWQF.txtFileName) << " for " << sFile;
    }
  }

  // The operator types a description into the cue's and the sub-cue's
  // fields: each lands on the records shown, every other record keeps its own.
  void expectEditsLandOn(int c, int j, const std::string& sTag) {
    std::vector<std::string> aCueDescr, aSubDescr;
    for (int i = 1; i <= gnLastCue; i++) aCueDescr.push_back(aCue[i].sDescr);
    for (int i = 1; i <= gnLastSub; i++) aSubDescr.push_back(aSub[i].sSubDescr);
    typeInto(gWEC.txtDescr, "cue " + sTag);
    const int nSubField = subDescrFieldOf(aSub[j].sSubType);
    ASSERT_GT(nSubField, 0);
    typeInto(nSubField, "sub " + sTag);
    EXPECT_EQ(aCue[c].sDescr, "cue " + sTag);
    EXPECT_EQ(aSub[j].sSubDescr, "sub " + sTag);
    for (int i = 1; i <= gnLastCue; i++) {
      if (i == c) continue;
      EXPECT_EQ(aCue[i].sDescr, aCueDescr[static_cast<size_t>(i - 1)]) << "cue " << aCue[i].sCue;
    }
    for (int i = 1; i <= gnLastSub; i++) {
      if (i == j) continue;
      EXPECT_EQ(aSub[i].sSubDescr, aSubDescr[static_cast<size_t>(i - 1)]) << "sub-cue " << aSub[i].sSubLabel;
    }
    EXPECT_EQ(takeBoxes(), "");
  }

  std::string sChosen_;
  decltype(gfnMediaFileDialog) fnDialog_;
};

// The first session of a new production: two audio-file cues added from the
// tool bar, each shown at once, the second while the first is shown.
TEST_F(EditorAddShown, EachAudioFileCueAddedToANewProductionIsShownAtOnce) {
  const std::string w1 = indexTone("tone440.wav", showtest::framesOf(300));
  const std::string w2 = indexTone("tone880.wav", showtest::framesOf(300), 1000);
  openShow();
  clickToolBarButton(JIX_TBMB_EDITOR);
  ASSERT_TRUE(gbEditorOpen);
  takeBoxes();
  sChosen_ = w1;
  pressEditorButton(kBtnAddQF);
  ASSERT_EQ(gnLastCue, 1) << takeBoxes();
  EXPECT_EQ(aCue[1].sDescr, "tone440");
  expectShows(1, aCue[1].nFirstSubIndex);
  sChosen_ = w2;
  pressEditorButton(kBtnAddQF);
  ASSERT_EQ(gnLastCue, 2) << takeBoxes();
  expectShows(2, aCue[2].nFirstSubIndex);
  picture("editor-second-audio-cue-added.png");
  expectEditsLandOn(2, aCue[2].nFirstSubIndex, "two");
  EXPECT_EQ(aCue[1].sDescr, "tone440");
}

// Each way of adding, from Q1 shown: the first new record is shown, the
// edits go into it.
TEST_F(EditorAddShown, EveryWayOfAddingShowsTheNewCueAndItsSubCueAndEditsIt) {
  const int q1 = cueOf("Q1", 300);
  const std::string wA = indexTone("alpha.wav", showtest::framesOf(300), 2000);
  const std::string wB = indexTone("beta.wav", showtest::framesOf(300), 3000);
  const std::string wC = indexTone("gamma.wav", showtest::framesOf(300), 4000);
  openEditorOnCue(q1);
  struct tyWay {
    const char* sWhat;
    std::function<void()> add;
    bool bSubCue;  // a sub-cue of Q1 rather than a cue after it
  };
  const std::vector<tyWay> ways = {
      {"the Add Audio File Cue button", [&] { sChosen_ = wA; pressEditorButton(kBtnAddQF); }, false},
      {"the Cues menu's Add Audio File Cue", [&] { sChosen_ = wB; chooseMenu(WET, WET_mnuAddQF); }, false},
      {"three files chosen at once", [&] { sChosen_ = wA + "\n" + wB + "\n" + wC; pressEditorButton(kBtnAddQF); }, false},
      {"the Add Memo Cue button", [&] { pressEditorButton(kBtnAddQE); }, false},
      {"copy and paste", [&] { side(kCopy); side(kPaste); }, false},
      {"a file dropped on the tree",
       [&] {
         guiInjectFileDrag(gWET.tvwProdTree, {wC}, 20, 8, true);
         settleAfter(200);
       },
       false},
      {"two files dropped on the tree, one cue each",
       [&] {
         guiRunLater(40, [] { guiInjectClick(kFirstOption, 5, 5); });
         guiInjectFileDrag(gWET.tvwProdTree, {wA, wB}, 20, 8, true);
         settleAfter(200);
       },
       false},
      {"the Add Audio File Sub-Cue button", [&] { sChosen_ = wC; pressEditorButton(kBtnAddSF); }, true},
  };
  for (size_t i = 0; i < ways.size(); i++) {
    const tyWay& w = ways[i];
    SCOPED_TRACE(w.sWhat);
    select("Q1");
    const int nCues = gnLastCue, nSubs = gnLastSub;
    w.add();
    const std::string sBoxes = takeBoxes();
    int c = 0, j = 0;
    if (w.bSubCue) {
      ASSERT_EQ(gnLastSub, nSubs + 1) << sBoxes;
      c = q1;
      for (int k = aCue[q1].nFirstSubIndex; k > 0; k = aSub[k].nNextSubIndex) j = k;
    } else {
      ASSERT_GT(gnLastCue, nCues) << sBoxes;
      c = q1 + 1;  // the first new cue follows the cue shown
      j = aCue[c].nFirstSubIndex;
    }
    expectShows(c, j);
    expectEditsLandOn(c, j, std::to_string(i));
  }
}

}  // namespace
