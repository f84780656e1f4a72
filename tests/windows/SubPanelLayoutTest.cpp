// Each sub-cue panel built offscreen by its builder into the editor's right
// pane, below the cue properties: every gadget its layout names registered
// under its name in the panel's record, tagged with the panel's number, at
// its place and size with its caption and tip; nothing overlapping a sibling
// or reaching past its container, no caption wider than its gadget in the
// test's font; and a picture of the panel as the editor shows it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditorTestEnv.h"
#include "windows/SubPanels.h"

using namespace editortest;

namespace {

// One gadget the layout names: its record field, registered name, place in
// its container, caption (nullptr: not a captioned kind) and tip (nullptr: none).
struct tyGadgetCase {
  const int* pField;
  const char* sName;
  tyRect rect;
  const char* sCaption = nullptr;
  const char* sTip = nullptr;
};

struct tyPanelCase {
  const char* sType;
  int nPanelNo;
  void (*build)();
  const tySubPanelFrame* pFrame;
  const int* pBuilt;
  const int* pSca;
  const int* pDetail;
  std::vector<tyGadgetCase> gadgets;
};

std::ostream& operator<<(std::ostream& os, const tyPanelCase& c) { return os << c.sType; }

std::vector<tyPanelCase> panelCases() {
  return {
      {"G", 1005, createfmEditQG, &gWQG, &bQGCreated, &gWQG.scaGoTo, &gWQG.cntSubDetailG,
       {{&gWQG.lblCueToGoTo, "lblCueToGoTo", {12, 29, 164, 15}, "Go To Cue"},
        {&gWQG.cboCueToGoTo, "cboCueToGoTo", {183, 25, 300, 21}}}},
      {"T", 1015, createfmEditQT, &gWQT, &bQTCreated, &gWQT.scaSetPos, &gWQT.cntSubDetailT,
       {{&gWQT.lblSetPosCue, "lblSetPosCue", {14, 29, 162, 15}, "Set Position of Cue"},
        {&gWQT.cboSetPosCue, "cboSetPosCue", {183, 25, 293, 21}},
        {&gWQT.lblSetPosTime, "lblSetPosTime", {14, 58, 162, 15}, "New Position"},
        {&gWQT.txtSetPosTime, "txtSetPosTime", {183, 54, 64, 21}, "",
         "Set the required new position in seconds, eg 2.5"}}},
      {"Q", 1012, createfmEditQQ, &gWQQ, &bQQCreated, &gWQQ.scaCallCue, &gWQQ.cntSubDetailQ,
       {{&gWQQ.lblCallCue, "lblCallCue", {12, 29, 164, 15}, "Call Cue"},
        {&gWQQ.cboCallCue, "cboCallCue", {183, 25, 300, 21}}}},
  };
}

class SubPanelLayout : public EditorWindowTest, public ::testing::WithParamInterface<tyPanelCase> {
 protected:
  void SetUp() override {
    EditorWindowTest::SetUp();
    buildFrame();
    createfmEditCue();
  }
  void TearDown() override {
    EditorWindowTest::TearDown();
    for (tySubPanelFrame& f : gaSubPanelFrame) f = tySubPanelFrame{};
  }
  // The gadgets the builder made: every number from its scroll area on.
  static std::vector<int> builtGadgets(int nSca) {
    std::vector<int> a;
    for (int n = nSca; n <= gnLastGadgetNo; n++)
      if (guiIsGadget(n)) a.push_back(n);
    return a;
  }
  // The inner size of a gadget's container: a scroll area's inner area.
  static tyRect containerArea(int nContainer) {
    const int w = guiGetGadgetAttribute(nContainer, GUI_ATTR_INNER_WIDTH);
    if (w > 0) return {0, 0, w, guiGetGadgetAttribute(nContainer, GUI_ATTR_INNER_HEIGHT)};
    return {0, 0, guiGadgetWidth(nContainer), guiGadgetHeight(nContainer)};
  }
  static bool overlap(const tyRect& a, const tyRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
  }
  static bool ownDrawn(int n) {
    return props(n).nGType == JIX_GTYPE_OWN_CHECKBOX || props(n).nGType == JIX_GTYPE_OWN_OPTION;
  }
};

TEST_P(SubPanelLayout, EveryGadgetIsRegisteredWhereTheLayoutPutsIt) {
  const tyPanelCase& c = GetParam();
  c.build();
  EXPECT_EQ(*c.pBuilt, 1);
  EXPECT_EQ(gnCurrentEditorPanelNo, 0) << "the panel's number is current only while it builds";
  const tySubPanelFrame& f = *c.pFrame;
  EXPECT_EQ(*c.pSca, f.scaSubPanel);
  EXPECT_EQ(*c.pDetail, f.cntSubDetail);
  EXPECT_EQ(subPanelFrame(c.nPanelNo)->scaSubPanel, f.scaSubPanel) << "the editor's frame record is the panel's";
  EXPECT_TRUE(hidden(f.scaSubPanel)) << "built hidden";
  EXPECT_EQ(rectOf(f.cntSubDetail), (tyRect{0, 45, 641, 445}));
  for (const tyGadgetCase& g : c.gadgets) {
    SCOPED_TRACE(g.sName);
    const int n = *g.pField;
    ASSERT_TRUE(n >= 4096 && guiIsGadget(n));
    EXPECT_EQ(getGadgetName(n), g.sName);
    EXPECT_EQ(props(n).nEditorPanelNo, c.nPanelNo);
    EXPECT_EQ(rectOf(n), g.rect);
    EXPECT_FALSE(hidden(n));
    if (g.sCaption) {
      EXPECT_EQ(ownDrawn(n) ? getOwnText(n) : guiGetGadgetText(n), g.sCaption);
    }
    EXPECT_EQ(guiGetGadgetToolTip(n), g.sTip ? g.sTip : "");
  }
  for (int n : builtGadgets(f.scaSubPanel)) EXPECT_EQ(props(n).nEditorPanelNo, c.nPanelNo) << getGadgetName(n);
}

TEST_P(SubPanelLayout, NothingOverlapsOrIsClipped) {
  const tyPanelCase& c = GetParam();
  c.build();
  const std::vector<int> all = builtGadgets(c.pFrame->scaSubPanel);
  for (int n : all) {
    if (n == c.pFrame->scaSubPanel || n == c.pFrame->txtDummy || hidden(n)) continue;
    SCOPED_TRACE(getGadgetName(n));
    const tyRect r = rectOf(n), area = containerArea(props(n).nContainerGadgetNo);
    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= area.w && r.y + r.h <= area.h) << r << " in " << area;
    if (props(n).nGType == JIX_GTYPE_TEXT) {
      EXPECT_LE(guiGadgetRequiredWidth(n), r.w) << guiGetGadgetText(n);
      EXPECT_LE(guiFontPixelHeight(props(n).nFontNo), r.h) << guiGetGadgetText(n);
    }
    if (ownDrawn(n)) {
      EXPECT_LE(getOwnGadgetReqdWidth(n), r.w) << getOwnText(n);
    }
    for (int m : all) {
      if (m <= n || m == c.pFrame->txtDummy || hidden(m)) continue;
      if (props(m).nContainerGadgetNo != props(n).nContainerGadgetNo) continue;
      EXPECT_FALSE(overlap(r, rectOf(m))) << r << " and " << getGadgetName(m) << " " << rectOf(m);
    }
  }
}

TEST_P(SubPanelLayout, Picture) {
  const tyPanelCase& c = GetParam();
  c.build();
  const int nSca = c.pFrame->scaSubPanel;
  guiSetGadgetState(gWEC.splEditH, 0);  // the cue panel at its least, the sub-cue panel at its most
  guiResizeGadget(nSca, 0, 0, guiGadgetWidth(gWEC.cntSubPlaceHolder), guiGadgetHeight(gWEC.cntSubPlaceHolder));
  setVisible(nSca, 1);
  colorEditorComponent(c.nPanelNo);
  guiSetGadgetText(c.pFrame->lblSubCueType, std::string(" Sub-Cue Q1 <1> : ") + c.sType);
  savePicture(std::string("sub-panel-") + c.sType);
  EXPECT_FALSE(hidden(nSca));
  EXPECT_EQ(guiGadgetWidth(nSca), guiGadgetWidth(gWEC.cntSubPlaceHolder));
}

INSTANTIATE_TEST_SUITE_P(Types, SubPanelLayout, ::testing::ValuesIn(panelCases()),
                         [](const auto& info) { return std::string(info.param.sType); });

}  // namespace
