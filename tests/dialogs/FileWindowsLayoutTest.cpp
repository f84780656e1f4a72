// The layouts of the file rename window and of the favourite-file windows,
// built by direct builder calls offscreen, with PNGs and the values behind
// them: the rename window's notes stand 18 apart in the pale yellow box, the
// first 4 further left; the favourite windows are built once per parent.
#include <gtest/gtest.h>

#include "GuiEnv.h"
#include "TempHome.h"
#include "dialogs/fmCollectFiles.h"
#include "dialogs/fmFavFiles.h"
#include "dialogs/fmFileLocator.h"
#include "startup/Fonts.h"
#include "startup/Lang.h"
#include "ui/PreWindows.h"

namespace {

class FileWindows : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(jixtest::startGuiOffscreen());
    LoadLanguage("ENUS", 0);
    setUpGENFonts();
  }
  void TearDown() override {
    for (int w : {WFR, WFF, WFS, WPF, 36, 11})
      if (guiIsWindow(w)) jixCloseWindow(w);
  }
};

TEST_F(FileWindows, TheRenameNotesStandEighteenApartInTheYellowBox) {
  ASSERT_TRUE(createfmFileRename());
  EXPECT_EQ(guiGetWindowTitle(WFR), "Rename File");
  EXPECT_EQ(guiWindowWidth(WFR), 408);
  EXPECT_EQ(guiWindowHeight(WFR), 265);
  EXPECT_EQ(guiGetGadgetColor(gWFR.cntInfo, GUI_COLOR_BACK), 0xDFFFFF);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(guiGadgetY(gWFR.lblInfo[i]), 4 + 18 * i);
    EXPECT_EQ(guiGadgetX(gWFR.lblInfo[i]), i == 0 ? 5 : 9);
    EXPECT_EQ(guiGetGadgetColor(gWFR.lblInfo[i], GUI_COLOR_FRONT), 0x724B92);
  }
  EXPECT_EQ(guiGetGadgetText(gWFR.lblInfo[3]), "3. After renaming a file, your updated cue file will be saved.");
  EXPECT_TRUE(guiSaveWindowPNG(WFR, jixtest::artefactDir() + "/file-rename.png"));
}

TEST_F(FileWindows, AFavouriteWindowIsBuiltOncePerParent) {
  ASSERT_TRUE(guiOpenWindow(36, 0, 0, 200, 100, "main", GUI_WINDOW_INVISIBLE));
  ASSERT_TRUE(guiOpenWindow(11, 0, 0, 200, 100, "editor", GUI_WINDOW_INVISIBLE));
  for (auto [build, nWindow] : {std::pair{&createfmFavFiles, WFF}, std::pair{&createfmFavFileSelector, WFS}}) {
    SCOPED_TRACE(nWindow);
    ASSERT_TRUE(build(36));
    const int nGrid = nWindow == WFF ? gWFF.grdFavFiles : gWFS.grdFavFiles;
    ASSERT_TRUE(build(36));
    EXPECT_EQ(nWindow == WFF ? gWFF.grdFavFiles : gWFS.grdFavFiles, nGrid) << "built again for the same parent";
    ASSERT_TRUE(build(11));
    EXPECT_NE(nWindow == WFF ? gWFF.grdFavFiles : gWFS.grdFavFiles, nGrid) << "not built again for another parent";
    EXPECT_EQ(gaWindowProps[nWindow].nParentWindowNo, 11);
    EXPECT_EQ(guiColumnCount(nWindow == WFF ? gWFF.grdFavFiles : gWFS.grdFavFiles), 2);
  }
  EXPECT_EQ(guiWindowWidth(WFS), 312);
  EXPECT_EQ(guiGetGadgetText(gWFS.cmdOpen), "Open");
  EXPECT_TRUE(guiSaveWindowPNG(WFS, jixtest::artefactDir() + "/favourite-file-selector.png"));
}

// The collect window's column, top to bottom, and the window as high as it:
// the running places the controls take, and the field that only takes the
// focus marked as such (it is never fitted to a caption).
TEST_F(FileWindows, TheCollectWindowIsAsHighAsItsColumnOfControls) {
  ASSERT_TRUE(createfmCollectFiles());
  const struct {
    int nGadget, y;
  } rows[] = {
      {gWPF.lblCollect, 11},       {gWPF.lblInfo1, 31},          {gWPF.txtProdFolder, 81},
      {gWPF.chkCopyColorFile, 106}, {gWPF.chkExclPlaylists, 123}, {gWPF.chkInclDevMaps, 140},
      {gWPF.lblSpaceReqd, 163},    {gWPF.cvsSpaceReqd, 180},     {gWPF.cntSwitch, 350},
      {gWPF.cvsProgress, 444},     {gWPF.lblStatus, 456},        {gWPF.btnCollect, 483},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(getGadgetName(r.nGadget));
    EXPECT_EQ(guiGadgetY(r.nGadget), r.y);
  }
  EXPECT_EQ(guiWindowHeight(WPF), 518);
  EXPECT_EQ(guiGadgetX(gWPF.btnCollect), 166);
  EXPECT_EQ(gaGadgetProps[gWPF.txtDummy - 4096].bDummyGadget, 1);
  EXPECT_TRUE(guiSaveWindowPNG(WPF, jixtest::artefactDir() + "/collect-files.png"));
}

}  // namespace
