#pragma once
// The top of the two import windows: the source production's file and
// title with Browse and Favorites, then Select All, Clear All and the
// grid's title, in the window being built.
#include <string>

struct tyImportTopBlock {
  int lblCueFile = 0, txtCueFile = 0, cmdBrowse = 0, cmdFavorites = 0;
  int lblProdTitle = 0, txtProdTitle = 0;
  int cmdSelectAll = 0, cmdClearAll = 0, lblGridTitle = 0;
};

tyImportTopBlock buildImportTopBlock(const std::string& sCueFileCaption, const std::string& sGridTitle);
