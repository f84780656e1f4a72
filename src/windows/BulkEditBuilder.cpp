// The builder of the bulk edit window: the selection buttons and the grid
// on the right; on the left the field and device lists, the new-value
// controls sharing one place, View Changes, the total play length and the
// colour key; the four buttons centred along the bottom. Return has no
// meaning here (OK is reached by its button); Escape cancels, as every
// dialog's does (its window logic adds it).
#include <cmath>
#include <string>

#include "common/StringUtils.h"
#include "prodeditor/fmBulkEdit.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "ui/PreWindows.h"
#include "windows/EditorBuilders.h"

tyWBEGadgets gWBE;

namespace {

constexpr int kGeneralFont = 1, kOrFont = 12;
constexpr int kWidth = 836, kHeight = 453;
constexpr int kButtonW = 81, kButtonH = 23, kButtonGap = 12, kButtonY = 419;

int sx(double v) { return static_cast<int>(std::lround(v * _ScaleDPI_X_)); }
int sy(double v) { return static_cast<int>(std::lround(v * _ScaleDPI_Y_)); }
std::string L(const std::string& sKey) { return Lang("WBE", sKey); }

}  // namespace

bool createfmBulkEdit() {
  if (!guiStarted()) return false;
  if (guiIsFont(kGeneralFont)) jixSetGadgetFont(-1, kGeneralFont);
  constexpr int kStyle = GUI_WINDOW_SYSTEM_MENU | GUI_WINDOW_INVISIBLE | GUI_WINDOW_SCREEN_CENTERED;
  if (!guiOpenWindow(WBE, 0, 0, sx(kWidth), sy(kHeight), L("Window"), kStyle, guiIsWindow(WET) ? WET : -1))
    return false;
  registerWindow(WBE, "WBE(fmBulkEdit)", 0);
  tyWBEGadgets& g = gWBE;
  g = tyWBEGadgets();
  // Lies outside the window: it only takes the keyboard focus.
  g.txtDummy = jixStringGadget(-200, 0, 22, 19, "", 0, "txtDummy");
  setDummyGadgetFlag(g.txtDummy, 1);
  g.cmdSelectAll = jixButtonGadget(sx(302), sy(5), sx(81), sy(23), Lang("Btns", "SelectAll"), 0, "cmdSelectAll");
  g.cmdClearAll = jixButtonGadget(sx(389), sy(5), sx(81), sy(23), Lang("Btns", "ClearAll"), 0, "cmdClearAll");
  g.lblField = jixTextGadget(sx(10), sy(68), sx(280), sy(15), L("lblField"), 0, "lblField");
  g.cboField = jixComboBoxGadget(sx(10), sy(84), sx(280), sy(21), 0, "cboField");
  g.lblDevice = jixTextGadget(sx(10), sy(111), sx(280), sy(15), Lang("Common", "Device"), 0, "lblDevice");
  g.cboDevice = jixComboBoxGadget(sx(10), sy(127), sx(280), sy(21), 0, "cboDevice");
  g.lblNewValue = jixTextGadget(sx(10), sy(156), sx(170), sy(15), L("lblNewValue"), 0, "lblNewValue");
  g.lblNewValue2 = jixTextGadget(sx(180), sy(156), sx(110), sy(15), "", 0, "lblNewValue2");
  setVisible(g.lblNewValue2, 0);
  // The new-value controls share one place; the field chosen shows its own.
  g.cboNewValue = jixComboBoxGadget(sx(10), sy(172), sx(280), sy(21), 0, "cboNewValue");
  g.txtNewValue = jixStringGadget(sx(10), sy(172), sx(70), sy(21), "", 0, "txtNewValue");
  setVisible(g.txtNewValue, 0);
  g.lblOr = jixTextGadget(sx(80), sy(172), sx(100), sy(17), upperCaseText(Lang("Common", "or")), GUI_TEXT_CENTER, "lblOr");
  if (guiIsFont(kOrFont)) jixSetGadgetFont(g.lblOr, kOrFont);
  setVisible(g.lblOr, 0);
  g.txtNewValue2 = jixStringGadget(sx(180), sy(172), sx(70), sy(21), "", 0, "txtNewValue2");
  setVisible(g.txtNewValue2, 0);
  g.chkNewValue = jixCheckBoxGadget(sx(10), sy(172), sx(280), sy(17), "", 0, "chkNewValue");
  setVisible(g.chkNewValue, 0);
  g.btnViewChanges = jixButtonGadget(sx(10), sy(209), sx(87), sy(23), L("btnViewChanges"), 0, "btnViewChanges");
  g.lblTotalPlayLength = jixTextGadget(sx(10), sy(247), sx(280), sy(15), L("lblTotalPlayLength"), 0, "lblTotalPlayLength");
  setVisible(g.lblTotalPlayLength, 0);
  g.txtTotalPlayLength = jixStringGadget(sx(40), sy(263), sx(80), sy(21), "", GUI_STRING_READONLY, "txtTotalPlayLength");
  setVisible(g.txtTotalPlayLength, 0);
  g.grdBulkEdit = jixListIconGadget(sx(300), sy(30), sx(526), sy(380), Lang("Common", "Select"), sx(45),
                                    GUI_LISTICON_CHECKBOXES | GUI_LISTICON_FULL_ROW_SELECT, "grdBulkEdit");
  grWBE.nLastCol = 0;
  g.cntColorKey = jixContainerGadget(sx(90), sy(312), sx(103), sy(79), 0, "cntColorKey");
  g.frColorKey = jixFrameGadget(0, 0, sx(103), sy(79), L("frColorKey"), 0, "frColorKey");
  for (int i = 0; i < 3; ++i) {
    const std::string sName = "txtColorKey[" + std::to_string(i) + "]";
    g.txtColorKey[i] = jixTextGadget(sx(5), sy(18 + 18 * i), sx(87), sy(18), " " + L(sName), 0, sName);
  }
  jixCloseGadgetList();
  const int nFirst = (kWidth - 4 * kButtonW - 3 * kButtonGap) / 2;
  const std::string aCaption[4] = {Lang("Btns", "OK"), Lang("Btns", "Cancel"), Lang("Btns", "Apply"), Lang("Btns", "Help")};
  const char* aName[4] = {"btnOK", "btnCancel", "btnApply", "cmdHelp"};
  int* aGadget[4] = {&g.btnOK, &g.btnCancel, &g.btnApply, &g.cmdHelp};
  for (int i = 0; i < 4; ++i)
    *aGadget[i] = jixButtonGadget(sx(nFirst + i * (kButtonW + kButtonGap)), sy(kButtonY), sx(kButtonW), sy(kButtonH),
                                  aCaption[i], 0, aName[i]);
  setWindowEnabled(WBE, 1);
  return true;
}
