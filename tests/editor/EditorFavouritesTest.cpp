// The favourites: the preference names the add buttons of the tool bar's
// Favorites category, slot by slot; the category's menu takes a ticked one
// away, puts an unticked one in the first free slot and refuses a seventh,
// and the preference follows each change.
#include <array>
#include <string>

#include "EditorShow.h"
#include "editor/fmEditTree.h"
#include "startup/Prefs.h"

using namespace editortest;

namespace {

class EditorFavourites : public EditorShow {
protected:
  void TearDown() override {
    grEditorOptions.sFavItems = sPref_;
    EditorShow::TearDown();
  }
  static std::array<int, 6> slots() {
    std::array<int, 6> a{};
    for (int i = 0; i < 6; i++) a[static_cast<size_t>(i)] = gaEditorFavBtn[i];
    return a;
  }
  // The favourites menu's item of an add button.
  void chooseFavourite(int nButton) { chooseMenu(WET, nButton + 164); }
  std::string sPref_ = grEditorOptions.sFavItems;
};

TEST_F(EditorFavourites, ThePreferenceFillsTheSlotsAndTheMenuTakesAwayAddsAndRefusesASeventh) {
  grEditorOptions.sFavItems = "QF,XY,QS";  // the second names no add button
  openEditorOnCue(cueOf("Q1", 400));
  EXPECT_EQ(slots(), (std::array<int, 6>{26, 0, 36, 0, 0, 0}));

  chooseFavourite(26);  // ticked: taken away, the slots after it move up
  EXPECT_EQ(slots(), (std::array<int, 6>{0, 36, 0, 0, 0, 0}));
  EXPECT_EQ(grEditorOptions.sFavItems, "QS");

  for (int nButton : {25, 27, 28, 29, 30}) chooseFavourite(nButton);
  EXPECT_EQ(slots(), (std::array<int, 6>{25, 36, 27, 28, 29, 30}));
  EXPECT_EQ(grEditorOptions.sFavItems, "QA,QS,QG,QI,QK,QL");
  EXPECT_EQ(takeBoxes(), "");

  chooseFavourite(31);
  EXPECT_EQ(takeBoxes(), "Favorites\tThe maximum number of Favorites is 6 - you already have 6 so you need to remove "
                         "one if you want to add 'Add Control Send Cue'\n");
  EXPECT_EQ(slots(), (std::array<int, 6>{25, 36, 27, 28, 29, 30})) << "nothing changes";

  chooseFavourite(36);  // the second of six
  EXPECT_EQ(slots(), (std::array<int, 6>{25, 27, 28, 29, 30, 0}));
  EXPECT_EQ(grEditorOptions.sFavItems, "QA,QG,QI,QK,QL");
}

// A preference edited by hand that names a code twice: the item taken away
// leaves no slot behind, so its tick goes too.
TEST_F(EditorFavourites, ACodeNamedTwiceIsTakenAwayWhole) {
  grEditorOptions.sFavItems = "QF,QS,QF";
  openEditorOnCue(cueOf("Q1", 400));
  ASSERT_EQ(slots(), (std::array<int, 6>{26, 36, 26, 0, 0, 0}));
  chooseFavourite(26);
  EXPECT_EQ(slots(), (std::array<int, 6>{36, 0, 0, 0, 0, 0}));
  EXPECT_EQ(grEditorOptions.sFavItems, "QS");
}

}  // namespace
