// The editor's menus after what they show has changed: the recent files
// while the editor was closed, and a key set again in the options. The items
// the editor had disabled stay disabled.
#include "EditorShow.h"
#include "common/MenuItems.h"
#include "dialogs/fmOptions.h"
#include "mainwin/FileCommands.h"
#include "mainwin/ToolBar.h"
#include "prodeditor/fmBulkEdit.h"
#include "prodeditor/fmLabelChange.h"
#include "prodeditor/fmMultiCueCopyEtc.h"
#include "ui/SaveState.h"

using namespace editortest;

namespace {

class EditorMenus : public EditorShow {
protected:
  void SetUp() override {
    EditorShow::SetUp();
    aRecentFiles_ = gaRecentFiles;
    nRecentFiles_ = gnRecentFileCount;
  }
  void TearDown() override {
    grWOP.bChanges = false;
    WOP_Form_Unload();
    initShortcutTables();
    gaRecentFiles = aRecentFiles_;
    gnRecentFileCount = nRecentFiles_;
    grEditingOptions = tyEditingOptions{};
    EditorShow::TearDown();
  }
  void openEditorOnProduction() {
    cueOf("Q1", 300);
    openShow();
    clickToolBarButton(JIX_TBMB_EDITOR);
    ASSERT_TRUE(gbEditorOpen);
    clickNode(grProd.nNodeKey);
    // With no cue chosen, no sub-cue can be added.
    ASSERT_TRUE(guiMenuItemDisabled(WET_mnuSubsMenu, WET_mnuAddSA));
  }
  // The editor's key of a function set in the options' shortcut list, then OK.
  void setEditorKey(const std::string& sFunction, int nVKey, int nModifiers) {
    WOP_Form_Show(1, WET, 15);
    settle();
    ASSERT_TRUE(guiIsWindow(WOP));
    guiSetGadgetState(gWOP.cboShortGroup, 1);
    settle();
    int r = -1;
    for (size_t i = 0; i < maShortcutsEditor.size(); i++)
      if (maShortcutsEditor[i].sFunction == sFunction) r = static_cast<int>(i);
    ASSERT_GE(r, 0) << sFunction;
    guiSetGadgetState(gWOP.grdShortcuts, r);
    clickIn(WOP, gWOP.grdShortcuts);
    guiInjectKey(gWOP.shcSelectShortcut, nVKey, true, nModifiers);
    guiInjectKey(gWOP.shcSelectShortcut, nVKey, false, nModifiers);
    settle();
    clickIn(WOP, gWOP.btnKeyAssign);
    clickIn(WOP, gWOP.cmdOK);
    ASSERT_FALSE(guiIsWindow(WOP));
  }
  void clickIn(int nWindow, int nGadget) {
    jixtest::postGadgetClick(nWindow, nGadget);
    settle();
  }
  std::array<std::string, JIX_MAX_RECENT_FILE + 1> aRecentFiles_;
  int nRecentFiles_ = 0;
};

// The editor closes by hiding its window, menus and all; a production opened
// meanwhile goes first in the list, and the items open files by their place.
TEST_F(EditorMenus, ShownAgainTheEditorListsTheRecentFilesAsTheyNowStand) {
  openEditorOnProduction();
  const std::string sOther = home_.path() + "/other.jix11";
  guiInjectCloseRequest(WET);
  settleAfter(300);
  ASSERT_FALSE(gbEditorOpen);
  updateRFL(sOther);
  ASSERT_EQ(gaRecentFiles[1], sOther);
  clickToolBarButton(JIX_TBMB_EDITOR);
  ASSERT_TRUE(gbEditorOpen);
  for (int n = 1; n <= gnRecentFileCount; n++)
    EXPECT_EQ(guiGetMenuItemText(WET_mnuOtherActions, WET_mnuRecentFile_0 + n - 1),
              "&" + std::to_string(n) + " " + gaRecentFiles[n]);
}

TEST_F(EditorMenus, AKeySetInTheOptionsShowsBesideTheEditorsMenuItem) {
  openEditorOnProduction();
  ASSERT_EQ(guiGetMenuItemText(WET_mnuProdMenu, WET_mnuProdProperties), "Production Properties\tCtrl+Q");
  setEditorKey("FnProdProps", 'K', GUI_MOD_CTRL | GUI_MOD_SHIFT);
  EXPECT_EQ(guiGetMenuItemText(WET_mnuProdMenu, WET_mnuProdProperties), "Production Properties\tCtrl+Shift+K");
  EXPECT_TRUE(guiMenuItemDisabled(WET_mnuSubsMenu, WET_mnuAddSA)) << "still no cue chosen";
  EXPECT_FALSE(guiMenuItemDisabled(WET_mnuCuesMenu, WET_mnuAddQA));
}

// Like the other items that open a tool's window, both copy-properties items
// end in an ellipsis; the longer "of the same cue type" text is the tool tip's.
TEST_F(EditorMenus, BothCopyPropertiesItemsReadAsAnItemThatOpensAWindow) {
  openEditorOnProduction();
  for (int nMenu : {WET_mnuCuesMenu, WET_mnuCueListPopupMenu}) {
    const std::string s = guiGetMenuItemText(nMenu, WET_mnuCopyProps);
    EXPECT_EQ(s.substr(0, s.find('\t')), "Copy Properties from another Cue or Sub-Cue...") << "menu " << nMenu;
  }
}

// "'Save' button always enabled" set or cleared in the options opened from
// the editor: the editor's Save follows at OK, with nothing changed to save.
TEST_F(EditorMenus, TheSaveAlwaysEnabledOptionShowsOnTheEditorsSaveButtonAtOnce) {
  constexpr int kBtnSave = 18;  // the editor tool bar's Save
  openEditorOnProduction();
  ASSERT_EQ(checkSaveToBeEnabled(), 0) << "a production just opened has nothing to save";
  ASSERT_FALSE(getToolBarBtnEnabled(kBtnSave));
  for (const bool bAlways : {true, false}) {
    SCOPED_TRACE(bAlways ? "set" : "cleared");
    WOP_Form_Show(1, WET, 16);
    settle();
    ASSERT_TRUE(guiIsWindow(WOP));
    ASSERT_NE(guiGetGadgetState(gWOP.chkSaveAlwaysOn) == 1, bAlways);
    guiSetGadgetState(gWOP.chkSaveAlwaysOn, bAlways ? 1 : 0);
    settle();
    ASSERT_EQ(mrEditingOptions.bSaveAlwaysOn, bAlways);
    clickIn(WOP, gWOP.cmdOK);
    ASSERT_FALSE(guiIsWindow(WOP));
    EXPECT_EQ(grEditingOptions.bSaveAlwaysOn, bAlways);
    EXPECT_EQ(getToolBarBtnEnabled(kBtnSave), bAlways);
  }
}

// With the labels frozen, Renumber Cues stays disabled whichever node is
// chosen, while the other cue tools follow the cues there are.
TEST_F(EditorMenus, RenumberCuesStaysDisabledWhileTheLabelsAreFrozen) {
  cueOf("Q1", 300);
  cueOf("Q2", 300, 100000);
  openShow();
  grProd.bLabelsFrozen = true;
  clickToolBarButton(JIX_TBMB_EDITOR);
  ASSERT_TRUE(gbEditorOpen);
  for (int nKey : {grProd.nNodeKey, aCue[1].nNodeKey, aCue[2].nNodeKey}) {
    clickNode(nKey);
    EXPECT_TRUE(guiMenuItemDisabled(WET_mnuCuesMenu, WET_mnuRenumberCues)) << "node " << nKey;
    EXPECT_FALSE(guiMenuItemDisabled(WET_mnuCuesMenu, WET_mnuBulkEditCues)) << "node " << nKey;
  }
  // Nor does its key open the renumbering.
  guiInjectKey(gWET.tvwProdTree, 'R', true, GUI_MOD_CTRL);
  guiInjectKey(gWET.tvwProdTree, 'R', false, GUI_MOD_CTRL);
  settle();
  EXPECT_FALSE(guiIsWindow(WLC));
}

// Copy Properties serves audio-file and lighting sub-cues: its item in the
// Cues menu is offered as its item in the cue list's menu and its button
// are, only while the node shown is such a sub-cue's.
TEST_F(EditorMenus, TheCuesMenusCopyPropertiesFollowsTheNodeShown) {
  cueOf("Q1", 300);
  openShow();
  clickToolBarButton(JIX_TBMB_EDITOR);
  ASSERT_TRUE(gbEditorOpen);
  for (const bool bCue : {false, true, false}) {
    clickNode(bCue ? aCue[1].nNodeKey : grProd.nNodeKey);
    for (int nMenu : {WET_mnuCuesMenu, WET_mnuCueListPopupMenu})
      EXPECT_EQ(guiMenuItemDisabled(nMenu, WET_mnuCopyProps), !bCue) << "menu " << nMenu << (bCue ? " Q1" : " production");
  }
}

// In a production without cues the cue tools are disabled in the Cues menu,
// and their keys open them no more than the items do.
TEST_F(EditorMenus, TheCueToolsKeysOpenNothingInAProductionWithoutCues) {
  openShow();
  ASSERT_EQ(gnLastCue, 0);
  clickToolBarButton(JIX_TBMB_EDITOR);
  ASSERT_TRUE(gbEditorOpen);
  clickNode(grProd.nNodeKey);
  struct tyTool {
    int nItem, nKey, nWindow;
  };
  for (const tyTool& t : {tyTool{WET_mnuRenumberCues, 'R', WLC}, tyTool{WET_mnuBulkEditCues, 'B', WBE},
                          tyTool{WET_mnuMultiCueCopyEtc, 'M', WMC}}) {
    SCOPED_TRACE(t.nItem);
    ASSERT_TRUE(guiMenuItemDisabled(WET_mnuCuesMenu, t.nItem));
    guiInjectKey(gWET.tvwProdTree, t.nKey, true, GUI_MOD_CTRL);
    guiInjectKey(gWET.tvwProdTree, t.nKey, false, GUI_MOD_CTRL);
    settle();
    EXPECT_FALSE(guiIsWindow(t.nWindow));
    // A window opened is modal: the next key would reach it, not the editor.
    if (guiIsWindow(WLC)) WLC_Form_Unload();
    if (guiIsWindow(WBE)) WBE_Form_Unload();
    if (guiIsWindow(WMC)) WMC_Form_Unload();
    settle();
  }
}

}  // namespace
