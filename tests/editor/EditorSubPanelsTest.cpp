// The editor's display switch shows each sub-cue in the panel of its type: the first sub-cue
// of a type builds the panel below the cue properties, the panel is the one
// shown in the lower pane with its own gadgets, and showing the type again
// reuses the panel built before.
#include <string>
#include <vector>

#include "EditorShow.h"
#include "windows/SubPanels.h"

using namespace editortest;

namespace {

// A type, its panel's frame and one gadget the panel's own layout makes. A
// timecode sub-cue is left out: the production's load then asks for a MIDI
// device for timecode in the device map, which it has not (the panel's
// layout has its own test).
struct tyShownPanel {
  const char* sType;
  const tySubPanelFrame* pFrame;
  const int* pOwnGadget;
};

const std::vector<tyShownPanel>& shownPanels() {
  static const std::vector<tyShownPanel> a = {
      {"E", &gWQE, &gWQE.cmdPreview},          {"G", &gWQG, &gWQG.cboCueToGoTo},
      {"I", &gWQI, &gWQI.txtPan[15]},
      {"J", &gWQJ, &gWQJ.cboFirstCue[4]},      {"K", &gWQK, &gWQK.txtDMXItemStr[31]},
      {"L", &gWQL, &gWQL.cmdTestLevelChange},  {"M", &gWQM, &gWQM.cmdTestCtrlSend[1]},
      {"P", &gWQP, &gWQP.cboPLLogicalDev[15]}, {"Q", &gWQQ, &gWQQ.cboCallCue},
      {"R", &gWQR, &gWQR.chkHideJIX},          {"S", &gWQS, &gWQS.txtGoNextDelay},
      {"T", &gWQT, &gWQT.txtSetPosTime}};
  return a;
}

class EditorSubPanels : public EditorShow {};

TEST_F(EditorSubPanels, EachSubCueShowsInThePanelOfItsType) {
  const int q1 = cueOf("Q1", 400);
  std::vector<int> subs;
  for (const tyShownPanel& p : shownPanels()) subs.push_back(addSub(q1, p.sType));
  openEditorOnCue(q1);
  std::vector<int> firstNumbers;
  for (int pass = 0; pass < 2; pass++) {
    for (size_t i = 0; i < subs.size(); i++) {
      const tyShownPanel& p = shownPanels()[i];
      SCOPED_TRACE(std::string(p.sType) + (pass ? " again" : ""));
      // The display switch itself: a node click would first refuse to leave
      // a sub-cue whose fields are still empty.
      displaySub(subs[i], 0, 0);
      settle();
      ASSERT_EQ(nEditSubPtr, subs[i]);
      EXPECT_EQ(gsEditorSubType, p.sType);
      const int nSca = p.pFrame->scaSubPanel;
      ASSERT_GT(nSca, 0) << "built";
      EXPECT_FALSE(guiGadgetHidden(nSca)) << "shown";
      EXPECT_EQ(guiGadgetWidth(nSca), guiGadgetWidth(gWEC.cntSubPlaceHolder)) << "in the lower pane";
      EXPECT_TRUE(guiIsGadget(*p.pOwnGadget));
      EXPECT_EQ(gaGadgetProps[*p.pOwnGadget - 4096].nEditorPanelNo, editorPanelForCode(std::string("Q") + p.sType)->nPanelNo);
      EXPECT_EQ(guiGetGadgetText(p.pFrame->lblSubCueType).find(" Sub-Cue Q1 <" + std::to_string(i + 2) + ">"), 0u);
      for (const tyShownPanel& other : shownPanels()) {
        if (other.pFrame != p.pFrame && other.pFrame->scaSubPanel > 0) {
          EXPECT_TRUE(guiGadgetHidden(other.pFrame->scaSubPanel)) << "the " << other.sType << " panel";
        }
      }
      if (pass == 0) {
        firstNumbers.push_back(*p.pOwnGadget);
      } else {
        EXPECT_EQ(*p.pOwnGadget, firstNumbers[i]) << "the same panel, not built again";
      }
      if (pass == 0 && i + 1 == subs.size()) picture("editor-sub-panel-shown.png");
    }
  }
}

}  // namespace
