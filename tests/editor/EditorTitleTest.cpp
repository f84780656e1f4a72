// The titles of the main window and the editor say which production file is
// open, in its own spelling, and whether it has changes not yet saved: an
// edit marks both, a Save clears both.
#include "EditorShow.h"
#include "common/StringUtils.h"
#include "ui/SaveState.h"

using namespace editortest;

namespace {

constexpr int kBtnSave = 18;  // the editor tool bar's Save

class EditorTitle : public EditorShow {};

bool endsUnsaved(const std::string& s) { return s.size() >= 2 && s.compare(s.size() - 2, 2, " *") == 0; }

TEST_F(EditorTitle, AnEditMarksBothTitlesUnsavedAndSaveClearsBoth) {
  const int q1 = cueOf("Q1", 300);
  openEditorOnCue(q1);
  const std::string sFile = getFileNamePart(gsCueFile);
  ASSERT_EQ(sFile, "Show.jix11");
  EXPECT_EQ(guiGetWindowTitle(WET), "JIX Editor  [Show.jix11]  " + grProd.sTitle) << "the file as it is spelt";
  EXPECT_FALSE(endsUnsaved(guiGetWindowTitle(WMN))) << guiGetWindowTitle(WMN);

  typeInto(gWEC.txtDescr, "Thunder");
  ASSERT_EQ(aCue[q1].sDescr, "Thunder");
  EXPECT_TRUE(endsUnsaved(guiGetWindowTitle(WET))) << guiGetWindowTitle(WET);
  EXPECT_TRUE(endsUnsaved(guiGetWindowTitle(WMN))) << guiGetWindowTitle(WMN);

  pressEditorButton(kBtnSave);
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_NE(jixtest::readFile(gsCueFile).find("Thunder"), std::string::npos) << "saved";
  EXPECT_FALSE(endsUnsaved(guiGetWindowTitle(WET))) << guiGetWindowTitle(WET);
  EXPECT_FALSE(endsUnsaved(guiGetWindowTitle(WMN))) << guiGetWindowTitle(WMN);
  EXPECT_EQ(checkSaveToBeEnabled(), 0) << "nothing left to save";

  // Another edit, the editor closed, saved from the main window's menu.
  typeInto(gWEC.txtDescr, "Lightning");
  ASSERT_TRUE(endsUnsaved(guiGetWindowTitle(WMN)));
  guiInjectCloseRequest(WET);
  settleAfter(300);
  ASSERT_FALSE(gbEditorOpen);
  EXPECT_TRUE(endsUnsaved(guiGetWindowTitle(WMN))) << "the change is still unsaved";
  chooseMenu(WMN, WMN_mnuSave);
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_NE(jixtest::readFile(gsCueFile).find("Lightning"), std::string::npos) << "saved";
  EXPECT_FALSE(endsUnsaved(guiGetWindowTitle(WMN))) << guiGetWindowTitle(WMN);
}

}  // namespace
