// The hotkey list beside the display panels, in an offscreen main window:
// shown only when the bank in force has hotkey cues and the display option
// asks for it, with the panel area narrowed beside it; its rows (bank,
// headings by method, one row per key) read back; a toggle key's row
// following its presses; no relayout when nothing changed; and a picture.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "HotkeyWindowFixture.h"
#include "model/SharedConsts.h"
#include "playback/Threads.h"

namespace {

using hotkeytest::MainWindowFixture;

std::vector<std::string> listRows() {
  std::vector<std::string> rows;
  for (int i = 0; i < guiCountGadgetItems(gWMN.treHotkeys); i++) rows.push_back(guiGetGadgetItemText(gWMN.treHotkeys, i));
  return rows;
}

int panelInner(int nWidth) { return nWidth - guiScrollBarWidth() - 2 * guiEdgeWidth(); }

int pendingPanelLoads() {
  int n = 0;
  for (const tySamRequest& r : samPendingRequests()) n += r.nRequest == JIX_SAM_LOAD_CUE_PANELS;
  return n;
}

class HotkeyList : public MainWindowFixture {
protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    gbStartingUp = false;
    WMN_applyDisplayOptions(0, 0);
  }
  void show() {
    loadHotkeyArray();
    WMN_displayOrHideHotkeys();
  }
};

TEST_F(HotkeyList, HiddenWithoutHotkeyCuesAndThePanelsTakeTheFullWidth) {
  addHotkeyCue("1", "A", JIX_ACT_MAN);
  gaOperModeOptions[0].bShowHotkeyList = true;
  show();
  const int nSouth = guiGadgetWidth(gWMN.cntSouth);
  ASSERT_GT(nSouth, 0);
  EXPECT_TRUE(guiGadgetHidden(gWMN.treHotkeys));
  EXPECT_EQ(guiGadgetWidth(gWMN.scaCuePanels), nSouth);
  EXPECT_EQ(guiGetGadgetAttribute(gWMN.scaCuePanels, GUI_ATTR_INNER_WIDTH), panelInner(nSouth));
  EXPECT_EQ(grWMN.bHotkeysShownAtLastLayout, 0);
}

TEST_F(HotkeyList, ListsTheKeysByMethodBesideNarrowedPanels) {
  addHotkeyCue("1", "A", JIX_ACT_HK_TRIGGER);
  addHotkeyCue("2", "F2", JIX_ACT_HK_NOTE);
  addHotkeyCue("3", "B", JIX_ACT_HK_TOGGLE);
  addHotkeyCue("4", "7", JIX_ACT_HK_TRIGGER);
  addHotkeyCue("5", "C", JIX_ACT_HK_TRIGGER, 3);  // another bank
  show();
  ASSERT_FALSE(guiGadgetHidden(gWMN.treHotkeys));
  EXPECT_EQ(listRows(), (std::vector<std::string>{"HKeys(Trigger)", "A: Label 1", "7: Label 4", "HKeys(Toggle)",
                                                  "B(1): Label 3", "HKeys(Note)", "F2: Label 2"}));
  EXPECT_EQ(gaCurrHotkey[0].nHotkeyListRow, 1);
  EXPECT_EQ(gaCurrHotkey[32].nHotkeyListRow, 2);  // key "7"
  EXPECT_EQ(gaCurrHotkey[2].nHotkeyListRow, -1);
  const int nSouth = guiGadgetWidth(gWMN.cntSouth), nTree = guiGadgetWidth(gWMN.treHotkeys);
  EXPECT_EQ(guiGadgetX(gWMN.treHotkeys), nSouth - nTree);
  EXPECT_EQ(guiGadgetHeight(gWMN.treHotkeys), guiGadgetHeight(gWMN.cntSouth));
  EXPECT_EQ(guiGadgetWidth(gWMN.scaCuePanels), nSouth - nTree);
  EXPECT_EQ(guiGetGadgetAttribute(gWMN.scaCuePanels, GUI_ATTR_INNER_WIDTH), panelInner(nSouth - nTree));
  EXPECT_EQ(guiGetGadgetColor(gWMN.treHotkeys, GUI_COLOR_BACK), getBackColorFromColorScheme(JIX_COL_HK));
  EXPECT_EQ(grWMN.bHotkeysShownAtLastLayout, 1);

  guiHideWindow(WMN, false);
  const std::string path = jixtest::artefactDir() + "/main-window-hotkeys.png";
  ASSERT_TRUE(guiSaveWindowPNG(WMN, path));
  EXPECT_FALSE(jixtest::readFile(path).empty());

  gaOperModeOptions[0].bShowHotkeyList = false;  // the operator turns it off
  WMN_displayOrHideHotkeys();
  EXPECT_TRUE(guiGadgetHidden(gWMN.treHotkeys));
  EXPECT_EQ(guiGadgetWidth(gWMN.scaCuePanels), nSouth);
  EXPECT_EQ(gaCurrHotkey[0].nHotkeyListRow, -1);
}

TEST_F(HotkeyList, ABankAboveZeroHeadsTheListAndOnlyItsMethodsShow) {
  addHotkeyCue("1", "A", JIX_ACT_HK_TOGGLE, 3);
  addHotkeyCue("2", "Z", JIX_ACT_HK_TOGGLE, 3);
  show();
  EXPECT_TRUE(guiGadgetHidden(gWMN.treHotkeys)) << "bank 3's keys are not in force in bank 0";
  setHotkeyBank(3);
  ASSERT_FALSE(guiGadgetHidden(gWMN.treHotkeys));
  EXPECT_EQ(listRows(), (std::vector<std::string>{"Bank 3", "HKeys(Toggle)", "A(1): Label 1", "Z(1): Label 2"}));
  addHotkeyCue("3", "B", JIX_ACT_HK_NOTE);  // bank 0 stays in force beside bank 3
  WMN_loadHotkeyPanel();
  EXPECT_EQ(listRows(), (std::vector<std::string>{"Bank 3", "HKeys(Toggle)", "A(1): Label 1", "Z(1): Label 2",
                                                  "HKeys(Note)", "B: Label 3"}));
  setHotkeyBank(0);
  EXPECT_EQ(listRows(), (std::vector<std::string>{"HKeys(Note)", "B: Label 3"})) << "bank 0 has no bank row";
  setHotkeyBank(5);  // nothing on bank 5: bank 0's key alone
  EXPECT_EQ(listRows(), (std::vector<std::string>{"Bank 5", "HKeys(Note)", "B: Label 3"}));
}

TEST_F(HotkeyList, AToggleRowTellsWhatTheNextPressDoes) {
  // A cue of no media: both presses play it, the row follows each.
  addHotkeyCue("1", "B", JIX_ACT_HK_TOGGLE);
  show();
  ASSERT_EQ(gaCurrHotkey[1].nHotkeyListRow, 1);
  WMN_processHotkey(1);
  EXPECT_TRUE(hotkeyToggleOn(1));
  EXPECT_EQ(guiGetGadgetItemText(gWMN.treHotkeys, 1), "B(0): Label 1");
  WMN_processHotkey(1);
  EXPECT_FALSE(hotkeyToggleOn(1));
  EXPECT_EQ(guiGetGadgetItemText(gWMN.treHotkeys, 1), "B(1): Label 1");

  // Stopping earlier cues clears the toggle of a running cue on any thread;
  // the main thread's turn shows it.
  WMN_processHotkey(1);
  aCue[1].nCueState = JIX_CUE_STATE_PLAYING;
  std::thread([] { clearHotkeyToggleState(1); }).join();
  EXPECT_EQ(guiGetGadgetItemText(gWMN.treHotkeys, 1), "B(0): Label 1");
  doMainThreadRequests();
  EXPECT_EQ(guiGetGadgetItemText(gWMN.treHotkeys, 1), "B(1): Label 1");
}

// The key table is built again by many edits that leave the list on the
// screen as it is (a sub-cue moved, an Undo, a cue's label changed, a key
// pressed whose entry is stale): a toggle row still follows its presses.
TEST_F(HotkeyList, AToggleRowFollowsItsPressesAfterTheKeyTableIsBuiltAgain) {
  addHotkeyCue("1", "A", JIX_ACT_HK_TRIGGER);
  addHotkeyCue("2", "B", JIX_ACT_HK_TOGGLE);
  show();
  ASSERT_EQ(listRows(), (std::vector<std::string>{"HKeys(Trigger)", "A: Label 1", "HKeys(Toggle)", "B(1): Label 2"}));
  loadHotkeyArray();
  WMN_processHotkey(1);
  ASSERT_TRUE(hotkeyToggleOn(1));
  EXPECT_EQ(guiGetGadgetItemText(gWMN.treHotkeys, 3), "B(0): Label 2");
  loadHotkeyArray();
  WMN_processHotkey(1);
  EXPECT_FALSE(hotkeyToggleOn(1));
  EXPECT_EQ(guiGetGadgetItemText(gWMN.treHotkeys, 3), "B(1): Label 2");
  // The key's cue fires another way since the list was filled: the row the
  // list shows for it stands under another heading.
  aCue[2].nActivationMethod = aCue[2].nActivationMethodReqd = JIX_ACT_HK_TRIGGER;
  loadHotkeyArray();
  EXPECT_EQ(gaCurrHotkey[1].nHotkeyListRow, -1);
  EXPECT_EQ(listRows(), (std::vector<std::string>{"HKeys(Trigger)", "A: Label 1", "HKeys(Toggle)", "B(1): Label 2"}));
}

TEST_F(HotkeyList, ASecondCallWithNoChangeLeavesThePanelsAlone) {
  addHotkeyCue("1", "A", JIX_ACT_HK_TRIGGER);
  samInit();
  show();
  EXPECT_EQ(pendingPanelLoads(), 1) << "the panels were not laid out for the narrower area";
  samInit();
  WMN_displayOrHideHotkeys();
  EXPECT_EQ(pendingPanelLoads(), 0);
  EXPECT_EQ(listRows().size(), 2u);  // the list is filled again all the same
}

}  // namespace
