// The top block the import windows share.
#include "windows/ImportTopBlock.h"

#include <cmath>

#include "platform/gui/Gui.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "ui/PreWindows.h"

namespace {

// Measures the two row captions, derives one label width and one field width from them, and
// creates the gadgets at fixed rows. They go into the gadget list that is open at the time, so the
// caller opens its window first. Nothing is kept here: the numbers go back by value.
constexpr int kGridTitleFont = 13;
// The fields end at one place whatever the labels' captions.
constexpr int kFieldsEnd = 472, kLabelGap = 5;

int sx(double v) { return static_cast<int>(std::lround(v * _ScaleDPI_X_)); }
int sy(double v) { return static_cast<int>(std::lround(v * _ScaleDPI_Y_)); }

}  // namespace

tyImportTopBlock buildImportTopBlock(const std::string& sCueFile, const std::string& sGridTitle) {
  tyImportTopBlock g;
  const std::string sProdTitle = Lang("WIM", "lblProdTitle");
  // One width for both rows, from the longer caption plus 8, keeps the two fields in line.
  const int nLabel = getMaxTextWidth(10, sCueFile, sProdTitle) + 8;
  // The field gives up what the label gains. A label of 100 puts the field at 113 with a width of
  // 359, one of 200 at 213 with 259; both end at 472, four units before Browse.
  const int nFieldX = 8 + nLabel + kLabelGap, nFieldW = kFieldsEnd - nFieldX;
  g.lblCueFile = jixTextGadget(sx(8), sy(16 + 3), sx(nLabel), sy(17), sCueFile, GUI_TEXT_RIGHT, "lblCueFile");
  g.txtCueFile = jixStringGadget(sx(nFieldX), sy(16), sx(nFieldW), sy(19), "", GUI_STRING_READONLY, "txtCueFile");
  g.cmdBrowse = jixButtonGadget(sx(476), sy(4), sx(100), sy(23), LangEllipsis("Btns", "Browse"), 0, "cmdBrowse");
  g.cmdFavorites = jixButtonGadget(sx(476), sy(27), sx(100), sy(23), LangEllipsis("WIM", "cmdFavorites"), 0, "cmdFavorites");
  g.lblProdTitle = jixTextGadget(sx(8), sy(52 + 3), sx(nLabel), sy(16), sProdTitle, GUI_TEXT_RIGHT, "lblProdTitle");
  g.txtProdTitle = jixStringGadget(sx(nFieldX), sy(52), sx(nFieldW), sy(19), "", GUI_STRING_READONLY, "txtProdTitle");
  g.cmdSelectAll = jixButtonGadget(sx(41), sy(92), sx(82), sy(23), Lang("WIM", "cmdSelectAll"), 0, "cmdSelectAll");
  g.cmdClearAll = jixButtonGadget(sx(129), sy(92), sx(82), sy(23), Lang("WIM", "cmdClearAll"), 0, "cmdClearAll");
  g.lblGridTitle = jixTextGadget(sx(230), sy(95), sx(312), sy(21), sGridTitle, 0, "lblGridTitle");
  if (guiIsFont(kGridTitleFont)) jixSetGadgetFont(g.lblGridTitle, kGridTitleFont);
  return g;
}
