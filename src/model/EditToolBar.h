#pragma once
// The content of the editor window's tool bar: File, Editing, Favorites and
// Help categories with their buttons, and one hidden add button per cue and
// sub-cue type of which the user's favourites are shown.
#include <string>
#include <vector>

#include "mainwin/ToolBar.h"

struct tyToolBarCatDef {
  int nCat = 0;
  std::string sCaption;
  int nWidth = 0;
  bool bDropDown = false;
};

// Sizes are already scaled; 0 means the engine's default. Images name the
// icon of the editor tool-bar set ("" none) or, for add buttons, the type.
struct tyToolBarBtnDef {
  int nBtn = 0;
  int nCat = 0;
  std::string sCaption;
  int nWidth = 0;
  int nImageWidth = 0, nImageHeight = 0;
  std::string sImage, sDisabledImage;
  std::string sAddType;   // add buttons: "QA" ... (cue) or "SA" ... (sub-cue)
  bool bDropDown = false;
  bool bVisible = true;
};

struct tyToolBarDef {
  std::vector<tyToolBarCatDef> cats;   // in creation order
  std::vector<tyToolBarBtnDef> btns;   // in creation order, each after its category
};

// The tool bar's content for the given DPI scale factors.
tyToolBarDef editorToolBarDef(double fScaleX, double fScaleY);
void createEditorToolBar(int x, int y, int nWidth, int nHeight, int nContainer);
