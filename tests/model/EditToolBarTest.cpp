// The editor tool bar's content.
#include <gtest/gtest.h>

#include <string>

#include "ModelFixture.h"
#include "model/EditToolBar.h"

using namespace modeltest;

namespace {

// An unknown number gives back a default record instead of failing, so a missing button shows up
// as a mismatch in the caller's own check. A found record is a reference into d, so d has to
// outlive it.
const tyToolBarBtnDef& btn(const tyToolBarDef& d, int n) {
  for (const auto& b : d.btns)
    if (b.nBtn == n) return b;
  // Static, since the reference returned has to stay valid after the call.
  static const tyToolBarBtnDef none;
  return none;
}

TEST_F(ModelTest, EditorToolBarCategoriesAndButtonsInOrder) {
  const tyToolBarDef d = editorToolBarDef(1.0, 1.0);
  ASSERT_EQ(d.cats.size(), 4u);
  EXPECT_EQ(d.cats[0].sCaption, "File");
  EXPECT_EQ(d.cats[2].sCaption, "Favorites");
  EXPECT_TRUE(d.cats[2].bDropDown);
  EXPECT_FALSE(d.cats[3].bDropDown);
  std::string sOrder;
  for (const auto& b : d.btns) sOrder += std::to_string(b.nBtn) + " ";
  // Button 18 stands before 17. With the loop's 25 to 53 the list has no 24 and no 54.
  std::string sWant = "18 17 19 20 21 22 23 ";
  for (int n = 25; n <= 53; n++) sWant += std::to_string(n) + " ";
  sWant += "55 56 ";
  EXPECT_EQ(sOrder, sWant);
  EXPECT_EQ(btn(d, 17).sCaption, "Other\nActions");  // two lines
  EXPECT_TRUE(btn(d, 17).bDropDown);
  // The production menu and help buttons have no disabled image.
  EXPECT_EQ(btn(d, 21).sDisabledImage, "");
  EXPECT_EQ(btn(d, 56).sDisabledImage, "");
  EXPECT_EQ(btn(d, 19).sDisabledImage, "undo_disabled");
  // Favourite add buttons start hidden; the note sub-cue has none.
  EXPECT_EQ(btn(d, 32).sCaption, "Add Note Cue");
  EXPECT_EQ(btn(d, 38).sCaption, "Add 'Call Cue' Cue");
  EXPECT_EQ(btn(d, 40).sCaption, "Add Video Sub-Cue");
  EXPECT_EQ(btn(d, 53).sCaption, "Add MTC Sub-Cue");
  EXPECT_EQ(btn(d, 45).nWidth, 90);  // level change
  EXPECT_EQ(btn(d, 46).nWidth, 75);
  EXPECT_EQ(btn(d, 39).nWidth, 65);
  for (int n = 25; n <= 55; n++) {
    // No button 54 is defined, so btn() would only give its default record here.
    if (n == 54) continue;
    EXPECT_FALSE(btn(d, n).bVisible) << n;
  }
  EXPECT_EQ(btn(d, 55).sCaption, "");
  EXPECT_TRUE(btn(d, 18).bVisible);
}

TEST_F(ModelTest, EditorToolBarScalesWithTheDpi) {
  // The two factors differ, so that mixing them up shows: 36 / 1.5 and 30 / 1.25 both give an
  // image side of 24.
  const tyToolBarDef d = editorToolBarDef(1.5, 1.25);
  EXPECT_EQ(btn(d, 18).nWidth, 72);
  EXPECT_EQ(btn(d, 18).nImageWidth, 36);
  EXPECT_EQ(btn(d, 18).nImageHeight, 30);
  EXPECT_EQ(d.cats[1].nWidth, 60);
  EXPECT_EQ(btn(d, 56).nWidth, 0);  // the engine's default
}

}  // namespace
