// The device combos of the audio-file panel's rows: each cue shown offers
// in every row an empty entry and then the production's devices, in their
// order, and each row shows the device the cue's item plays on there, also
// when the cue before was an audio-file cue too and when the production's
// devices changed since.
#include "EditorShow.h"
#include "audio/VUDisplay.h"
#include "editor/fmEditQF.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "common/DisplayTexts.h"
#include "ui/InterfaceUtils.h"
#include "windows/EditorBuilders.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace editortest;

namespace {

class EditorAudFileDevCombos : public EditorShow {
protected:
  // The device chosen in a row's combo, as the operator chooses it.
  void chooseDevice(int nRow, const std::string& sDev) {
    const int c = gWQF.cboLogicalDevF[nRow];
    guiSetActiveGadget(c);
    settle();
    guiSetGadgetState(c, indexForComboBoxText(c, sDev, -1));
    settleAfter(600);  // longer than a reassignment of the panels waits
  }
  // Entry i of row 0's trim combo chosen, as the operator chooses it.
  void chooseTrim(int i) {
    const int c = gWQF.cboTrim[0];
    guiSetActiveGadget(c);
    settle();
    guiSetGadgetState(c, i);
    settleAfter(40);
  }
  // Every row as the cue shown and the production's devices would have it.
  static void expectRows(const std::string& sWhen, const std::vector<std::string>& aDevs) {
    ASSERT_GE(nEditAudPtr, 0) << sWhen;
    const tyAud& a = aAud[nEditAudPtr];
    for (int n = 0; n < JIX_WQF_DEV_ROWS; n++) {
      const int c = gWQF.cboLogicalDevF[n];
      if (!guiIsGadget(c)) continue;
      ASSERT_EQ(guiCountGadgetItems(c), static_cast<int>(aDevs.size()) + 1) << sWhen << ", row " << n;
      EXPECT_EQ(guiGetGadgetItemText(c, 0), "") << sWhen << ", row " << n;
      EXPECT_EQ(guiGetGadgetItemData(c, 0), -1) << sWhen << ", row " << n;
      for (size_t i = 0; i < aDevs.size(); i++) {
        EXPECT_EQ(guiGetGadgetItemText(c, static_cast<int>(i) + 1), aDevs[i]) << sWhen << ", row " << n;
        EXPECT_EQ(guiGetGadgetItemData(c, static_cast<int>(i) + 1), 0) << sWhen << ", row " << n;
      }
      EXPECT_EQ(guiGetGadgetText(c), a.sLogicalDev[n]) << sWhen << ", row " << n;
    }
  }
};

TEST_F(EditorAudFileDevCombos, EveryRowOffersTheProductionsDevicesAndShowsTheCuesOwn) {
  addOutput("Rear", "3-4");
  const int q1 = cueOf("Q1", 200);
  cueOf("Q2", 200, 1000);
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q1));
  ASSERT_EQ(aAud[nEditAudPtr].sLogicalDev[0], "Front");
  ASSERT_NO_FATAL_FAILURE(expectRows("Q1 shown", {"Front", "Rear"}));

  ASSERT_NO_FATAL_FAILURE(select("Q2"));
  ASSERT_NO_FATAL_FAILURE(expectRows("Q2 shown after Q1", {"Front", "Rear"}));
  ASSERT_NO_FATAL_FAILURE(select("Q1"));
  ASSERT_NO_FATAL_FAILURE(expectRows("Q1 shown again", {"Front", "Rear"}));

  // A device the production gains is offered by the next cue shown.
  auto& aDevs = grProd.aAudioLogicalDevs;
  auto it = std::find_if(aDevs.begin(), aDevs.end(), [](const tyAudioLogicalDev& d) { return d.sLogicalDev.empty(); });
  ASSERT_NE(it, aDevs.end()) << "a free device entry";
  it->sLogicalDev = "Side";
  ASSERT_NO_FATAL_FAILURE(select("Q2"));
  ASSERT_NO_FATAL_FAILURE(expectRows("Q2 shown after a device was added", {"Front", "Rear", "Side"}));
  // And one it loses is no longer offered.
  it->sLogicalDev.clear();
  ASSERT_NO_FATAL_FAILURE(select("Q1"));
  ASSERT_NO_FATAL_FAILURE(expectRows("Q1 shown after the device went", {"Front", "Rear"}));
  takeBoxes();
}

// The cue's display panel offers a pan fader for a row only while its
// device is a two-channel output: choosing another device in the row
// brings the pan fader or takes it away at once.
TEST_F(EditorAudFileDevCombos, APanelsPanFaderFollowsTheDeviceChosenForTheRow) {
  addOutput("Mono", "3");
  const int q1 = cueOf("Q1", 2000);
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q1));
  const int c = gWQF.cboLogicalDevF[0];
  const struct {
    const char* sDev;
    bool bPan;
  } steps[] = {{"Front", true}, {"Mono", false}, {"Front", true}};
  for (const auto& step : steps) {
    if (guiGetGadgetText(c) != step.sDev) chooseDevice(0, step.sDev);
    ASSERT_EQ(aAud[nEditAudPtr].sLogicalDev[0], step.sDev);
    ASSERT_EQ(gaDispPanel[0].nCuePtr, q1);
    EXPECT_EQ(guiGetGadgetText(gaPnlVars[0].lblDevice[0]), step.sDev);
    EXPECT_EQ(gaDispPanel[0].bDevPanAvail[0], step.bPan) << step.sDev;
    EXPECT_EQ(getVisible(Sld_GetCanvas(gaPnlVars[0].sldPan[0])), step.bPan) << step.sDev;
  }
}

// A row moved to a mono device and straight back has lost its pan: a step of
// its own, which Undo takes back, pan and all, not the edit before it.
TEST_F(EditorAudFileDevCombos, ARowMovedToAMonoDeviceAndBackIsAStepUndoTakesBack) {
  addOutput("Mono", "3");
  const int q1 = cueOf("Q1", 2000);
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q1));
  const int k = nEditAudPtr;
  typeInto(gWQF.txtPan[0], "250");
  ASSERT_FLOAT_EQ(aAud[k].fPan[0], -0.5f);
  chooseDevice(0, "Mono");
  chooseDevice(0, "Front");
  ASSERT_EQ(aAud[k].sLogicalDev[0], "Front");
  ASSERT_EQ(aAud[k].fPan[0], 0.0f) << "dropped on the mono device";
  undo();
  EXPECT_EQ(aAud[k].sLogicalDev[0], "Front");
  EXPECT_FLOAT_EQ(aAud[k].fPan[0], -0.5f) << "the pan the device choices dropped is back";
  EXPECT_EQ(guiGetGadgetText(gWQF.txtPan[0]), "250");
  redo();
  EXPECT_EQ(aAud[k].fPan[0], 0.0f);
  EXPECT_EQ(guiGetGadgetText(gWQF.txtPan[0]), "500");
  takeBoxes();
}

// A trim lowered so far that the level stops at 0 dB, then put back, leaves
// the level lower than before (-1.0 → 0.0 → -20.0): a step of its own, which
// Undo takes back, not the edit before it.
TEST_F(EditorAudFileDevCombos, ATrimMovedPastTheTopAndPutBackIsAStepUndoTakesBack) {
  const int q1 = cueOf("Q1", 2000);
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q1));
  const int k = nEditAudPtr;
  const int c = gWQF.cboTrim[0];
  chooseTrim(indexForComboBoxText(c, "-20", -1));
  typeInto(gWQF.txtDBLevel[0], "-1");
  typeInto(gWQF.txtPan[0], "250");
  ASSERT_EQ(aAud[k].sDBTrim[0], "-20");
  ASSERT_EQ(aAud[k].sDBLevel[0], "-1.0");
  chooseTrim(0);
  ASSERT_EQ(aAud[k].sDBLevel[0], "0.0");
  chooseTrim(indexForComboBoxText(c, "-20", -1));
  ASSERT_EQ(aAud[k].sDBTrim[0], "-20");
  ASSERT_EQ(aAud[k].sDBLevel[0], "-20.0");
  undo();
  EXPECT_EQ(aAud[k].sDBTrim[0], "-20");
  EXPECT_EQ(aAud[k].sDBLevel[0], "-1.0");
  EXPECT_EQ(guiGetGadgetText(gWQF.txtDBLevel[0]), "-1.0");
  EXPECT_FLOAT_EQ(aAud[k].fPan[0], -0.5f) << "the edit before stays";
  redo();
  EXPECT_EQ(aAud[k].sDBLevel[0], "-20.0");
  takeBoxes();
}

// A cue whose one file plays on one device starts its channel alone; given a
// second device in the editor, it starts its channels as one group, as it
// does when the production is opened again, and Undo and Redo take that
// back and forth with the device.
TEST_F(EditorAudFileDevCombos, ASecondDeviceMakesTheCueStartAsOneGroup) {
  addOutput("Rear", "3-4");
  const int q1 = cueOf("Q1", 2000);
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q1));
  ASSERT_TRUE(gbUseBASSMixer && !gbUseSMS) << "grouped starts need the mixers";
  ASSERT_FALSE(aCue[q1].bUseCas) << "one file on one device";
  chooseDevice(1, "Rear");
  ASSERT_EQ(aAud[nEditAudPtr].sLogicalDev[1], "Rear");
  EXPECT_TRUE(aCue[q1].bUseCas) << "on two devices";
  undo();
  ASSERT_EQ(aAud[nEditAudPtr].sLogicalDev[1], "");
  EXPECT_FALSE(aCue[q1].bUseCas) << "undone";
  redo();
  ASSERT_EQ(aAud[nEditAudPtr].sLogicalDev[1], "Rear");
  EXPECT_TRUE(aCue[q1].bUseCas) << "redone";
  EXPECT_EQ(takeBoxes(), "");
  ASSERT_NO_FATAL_FAILURE(saveCloseAndReopen());
  const int q = getCuePtr("Q1");
  ASSERT_GT(q, 0);
  EXPECT_TRUE(aCue[q].bUseCas) << "opened again";
}

}  // namespace
namespace {
int panelOfCue(int q) {
  for (int n = 0; n <= gnLastDispPanel; n++)
    if (gaDispPanel[n].nCuePtr == q) return n;
  return -1;
}

// A level or pan typed or moved in the editor for a cue that is not playing
// moves its fader on the cue's display panel too, the cue to go or a later
// one.
TEST_F(EditorAudFileDevCombos, ALevelOrPanSetInTheEditorMovesTheCuesPanelFader) {
  cueOf("Q1", 2000);
  const int q2 = cueOf("Q2", 2000);
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q2));
  ASSERT_NE(gnCueToGo, q2);
  const tyAud& a = aAud[nEditAudPtr];
  const int n = panelOfCue(q2);
  ASSERT_GE(n, 0) << "Q2 has a panel";
  ASSERT_EQ(Sld_GetValue(gaPnlVars[n].sldLevel[0]), levelToSliderValue(a.fBVLevel[0], a.fTrimFactor[0]));
  const struct {
    const char* sWhat;
    std::function<void()> act;
    const char* sDB;
    float fPan;
  } steps[] = {
      {"level typed", [this] { typeInto(gWQF.txtDBLevel[0], "-12"); }, "-12.0", 0.0f},
      {"pan typed", [this] { typeInto(gWQF.txtPan[0], "L50"); }, "-12.0", -0.9f},
      {"pan undone", [this] { undo(); }, "-12.0", 0.0f},
  };
  for (const auto& step : steps) {
    step.act();
    settleAfter(600);
    ASSERT_EQ(a.sDBLevel[0], step.sDB) << step.sWhat;
    ASSERT_NEAR(a.fPan[0], step.fPan, 1e-6f) << step.sWhat;
    EXPECT_EQ(Sld_GetValue(gaPnlVars[n].sldLevel[0]), levelToSliderValue(dbStringToLevel(step.sDB), a.fTrimFactor[0]))
        << step.sWhat;
    EXPECT_EQ(Sld_GetValue(gaPnlVars[n].sldPan[0]), panToSliderValue(step.fPan)) << step.sWhat;
  }
  EXPECT_EQ(takeBoxes(), "");
}
}  // namespace
