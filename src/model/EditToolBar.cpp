/*
 * Builds the editor's tool bar in two stages: first a plain description, then the bar itself.
 * editorToolBarDef returns the categories and buttons as two lists with captions looked up and
 * sizes scaled; createEditorToolBar walks both lists in step, passes each entry to the tool-bar
 * functions and draws once at the end. Both lists must keep the same category order, because the
 * walk never goes back.
 */
#include "model/EditToolBar.h"

#include <cmath>

#include "ui/IconSets.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "ui/PreWindows.h"

namespace {

constexpr int WET_WINDOW_NO = 11;
constexpr int CAT_FILE = 6, CAT_EDITING = 7, CAT_FAV = 8, CAT_HELP = 9;
constexpr int CAT_WIDTH = 40;

// Rounds to the nearest whole number, halves away from zero: 65 at 1.5 is 97.5 and gives 98. A
// zero stays zero, so that orDefault can still tell that no size was given.
int scaled(int n, double f) { return n == 0 ? 0 : static_cast<int>(std::lround(n * f)); }

}  // namespace

tyToolBarDef editorToolBarDef(double fScaleX, double fScaleY) {
  tyToolBarDef d;
  auto cat = [&](int n, const char* sKey, bool bDropDown) {
    d.cats.push_back({n, Lang("Menu", sKey), scaled(CAT_WIDTH, fScaleX), bDropDown});
  };
  auto btn = [&](int n, int nCat, const std::string& sCaption, int w, int img, const char* sImage,
                 const char* sDisabled, bool bDropDown) {
    tyToolBarBtnDef b;
    b.nBtn = n;
    b.nCat = nCat;
    b.sCaption = sCaption;
    b.nWidth = scaled(w, fScaleX);
    b.nImageWidth = scaled(img, fScaleX);
    // Height follows the vertical factor and width the horizontal one: 24 at 1.5 by 1.25 becomes
    // 36 by 30.
    b.nImageHeight = scaled(img, fScaleY);
    b.sImage = sImage;
    b.sDisabledImage = sDisabled;
    b.bDropDown = bDropDown;
    d.btns.push_back(b);
  };
  cat(CAT_FILE, "mnuFile", false);
  btn(18, CAT_FILE, Lang("Menu", "mnuSave"), 48, 24, "save", "save_disabled", false);
  btn(17, CAT_FILE, Lang("Menu", "mnuOtherActions"), 48, 24, "other_actions", "other_actions", true);
  cat(CAT_EDITING, "mnuEditing", false);
  btn(19, CAT_EDITING, Lang("Menu", "mnuUndo"), 44, 24, "undo", "undo_disabled", true);
  btn(20, CAT_EDITING, Lang("Menu", "mnuRedo"), 44, 24, "redo", "redo_disabled", true);
  btn(21, CAT_EDITING, Lang("Menu", "mnuProdMenu"), 65, 24, "production", "", true);
  btn(22, CAT_EDITING, Lang("Menu", "mnuCuesMenu"), 65, 24, "cues", "cues_disabled", true);
  btn(23, CAT_EDITING, Lang("Menu", "mnuSubsMenu"), 65, 24, "subcues", "subcues_disabled", true);
  cat(CAT_FAV, "mnuFav", true);
  // Add buttons in number order: 25 to 39 add a cue, 40 to 53 a sub-cue.
  static const char* const kCueTypes[] = {"A", "F", "G", "I", "K", "L", "M", "N",
                                          "E", "P", "R", "S", "T", "Q", "U"};
  static const char* const kSubTypes[] = {"A", "F", "G", "I", "K", "L", "M",
                                          "E", "P", "R", "S", "T", "Q", "U"};
  // Runs on through both loops, so a type added to the cue list moves every sub-cue button up by
  // one; two more types in all would reach 55, which is taken below.
  int n = 25;
  for (const char* t : kCueTypes) {
    btn(n++, CAT_FAV, Lang("WET", std::string("FavAddQ") + t), 65, 0, "", "", false);
    // btn has just appended the record, so back() is this button; another btn call in between
    // would mark the wrong one.
    d.btns.back().sAddType = std::string("Q") + t;
    d.btns.back().bVisible = false;
  }
  for (const char* t : kSubTypes) {
    btn(n++, CAT_FAV, Lang("WET", std::string("FavAddS") + t), std::string(t) == "L" ? 90 : 75, 0, "", "", false);
    d.btns.back().sAddType = std::string("S") + t;
    d.btns.back().bVisible = false;
  }
  btn(55, CAT_FAV, "", 75, 0, "", "", false);  // holds the place while no favourite is chosen
  d.btns.back().bVisible = false;
  cat(CAT_HELP, "mnuHelp", false);
  btn(56, CAT_HELP, Lang("Menu", "mnuHelp"), 0, 0, "help", "", false);
  return d;
}

namespace {

constexpr int FONT_GENERAL = 1, FONT_GENERAL_BOLD = 2;

int orDefault(int n) { return n == 0 ? -1 : n; }

// Add buttons carry no image name, so a filled sAddType decides which lookup is used.
int imageOf(const tyToolBarBtnDef& b, bool bEnabled) {
  if (!b.sAddType.empty()) return getEditorAddImage(b.sAddType, bEnabled);
  return getEditorToolBarImage(bEnabled ? b.sImage : b.sDisabledImage);
}

void addButton(const tyToolBarBtnDef& b) {
  addToolBarBtn(b.nBtn, b.nCat, imageOf(b, true), imageOf(b, false), b.sCaption, "", orDefault(b.nWidth),
                orDefault(b.nImageWidth), orDefault(b.nImageHeight), b.bDropDown, false, true, b.bVisible);
}

}  // namespace

void createEditorToolBar(int x, int y, int nWidth, int nHeight, int nContainer) {
  const tyToolBarDef d = editorToolBarDef(_ScaleDPI_X_, _ScaleDPI_Y_);
  addToolBar(JIX_TOOLBAR_EDITOR, x, y, nWidth, nHeight, nContainer, FONT_GENERAL, FONT_GENERAL_BOLD);
  size_t b = 0;
  for (const auto& c : d.cats) {
    if (c.nCat == CAT_HELP) showEditorFavorites(true);  // after the favourites are added
    addToolBarCat(c.nCat, JIX_TOOLBAR_EDITOR, c.sCaption, orDefault(c.nWidth), true, c.bDropDown);
    // b carries on across categories: File takes entries 0 and 1 and stops at button 19, where
    // Editing resumes. A button listed out of category order would stop the walk there, and
    // neither it nor those after it would be added.
    for (; b < d.btns.size() && d.btns[b].nCat == c.nCat; b++) addButton(d.btns[b]);
  }
  drawToolBar(JIX_TOOLBAR_EDITOR);
  gaWindowProps[WET_WINDOW_NO].nToolBarHeight = nHeight;
}
