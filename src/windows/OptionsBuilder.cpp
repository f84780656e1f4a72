// The options window's builder: the page tree, the operational-mode and lock
// controls under it, one container per page in the page area (all built
// once, all hidden), and the button row. Controls only: the values are
// loaded by the pages when they are shown.
#include <algorithm>
#include <cmath>
#include <string>

#include "dialogs/fmOptions.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "ui/PreWindows.h"
#include "windows/OptionsBuilderPages.h"

tyWOPGadgets gWOP;

namespace wopb {

int sx(double v) { return static_cast<int>(std::lround(v * _ScaleDPI_X_)); }
int sy(double v) { return static_cast<int>(std::lround(v * _ScaleDPI_Y_)); }
std::string W(const char* sKey) { return Lang("WOP", sKey); }

void font(int nGadgetNo, int nFontNo) {
  if (nGadgetNo && guiIsFont(nFontNo)) jixSetGadgetFont(nGadgetNo, nFontNo);
}

int label(double x, double y, double w, const std::string& sText, const std::string& sName, int nFlags) {
  return jixTextGadget(sx(x), sy(y + 3), sx(w), sy(17), sText, nFlags, sName);
}

int combo(double x, double y, double w, const std::string& sName) {
  return jixComboBoxGadget(sx(x), sy(y), sx(w), sy(21), 0, sName);
}

int check(double x, double y, double w, const std::string& sText, const std::string& sName) {
  return jixCheckBoxGadget(sx(x), sy(y), sx(w), sy(17), sText, 0, sName);
}

int button(double x, double y, double w, double h, const std::string& sText, const std::string& sName) {
  return jixButtonGadget(sx(x), sy(y), sx(w), sy(h), sText, 0, sName);
}

int entry(double x, double y, double w, const std::string& sName, int nFlags) {
  return jixStringGadget(sx(x), sy(y), sx(w), sy(21), "", nFlags, sName);
}

int group(double x, double y, double w, double h, const std::string& sCaption, const std::string& sName,
          int& nFrame, const std::string& sFrameName) {
  const int n = jixContainerGadget(sx(x), sy(y), sx(w), sy(h), 0, sName);
  if (!sFrameName.empty()) {
    nFrame = jixFrameGadget(0, 0, sx(w), sy(h), sCaption, 0, sFrameName);
    font(nFrame, kBoldFont);
  }
  return n;
}

int page(const std::string& sCaption, const std::string& sName, int& nFrame, const std::string& sFrameName,
         int nFlags) {
  const int n = jixContainerGadget(0, 0, sx(kPageWidth), sy(kPageHeight), nFlags, sName);
  if (!sFrameName.empty()) {
    nFrame = jixFrameGadget(0, 0, sx(kPageWidth), sy(kPageHeight), sCaption, 0, sFrameName);
    font(nFrame, kBoldFont);
  }
  return n;
}

void endPage(int nContainer) {
  jixCloseGadgetList();
  setVisible(nContainer, 0);
}

}  // namespace wopb

using namespace wopb;

namespace {

int gnTree = 0;
int gnTreeNeed = 0;   // the tree's width that shows its widest node whole

// Adds a tree node and records its key both ways.
void addNode(const std::string& sCaption, int nLevel, int nKey) {
  // A node's text inside its row and the tree's frame (every page's node
  // is shown at once, with no scroll bar beside them).
  const int nNeed = guiTreeIndent(gnTree, nLevel) + GetTextWidthForGadget(sCaption, gnTree) + 8 + 2 * guiEdgeWidth();
  gnTreeNeed = std::max(gnTreeNeed, nNeed);
  guiAddGadgetItem(gnTree, -1, sCaption, 0, nLevel);
  const int nNode = guiCountGadgetItems(gnTree) - 1;
  guiSetGadgetItemData(gnTree, nNode, nKey);
  if (static_cast<int>(grWOP.aKeyForNode.size()) <= nNode) grWOP.aKeyForNode.resize(nNode + 1, 0);
  grWOP.aKeyForNode[nNode] = nKey;
  grWOP.aNodeForKey[nKey] = nNode;
}

void expandNode(int nKey) { guiTreeExpand(gnTree, grWOP.aNodeForKey[nKey], true); }

void buildLeftColumn() {
  tyWOPGadgets& g = gWOP;
  g.lblCurrOperMode[0] = jixTextGadget(sx(4), sy(290), sx(180), sy(17), W("lblCurrOperMode[0]"), GUI_TEXT_CENTER,
                                       "lblCurrOperMode[0]");
  g.lblCurrOperMode[1] = jixTextGadget(sx(4), sy(307), sx(180), sy(24), "", GUI_TEXT_CENTER | GUI_TEXT_BORDER,
                                       "lblCurrOperMode[1]");
  font(g.lblCurrOperMode[1], kBold12Font);
  g.lblChangeOperMode =
      jixTextGadget(sx(4), sy(336), sx(180), sy(15), W("lblChangeOperMode"), GUI_TEXT_CENTER, "lblChangeOperMode");
  g.cboChangeOperMode = combo(24, 351, 140, "cboChangeOperMode");
  g.lblLocked = jixTextGadget(sx(4), sy(394), sx(180), sy(24), W("lblLocked"), GUI_TEXT_CENTER | GUI_TEXT_BORDER,
                              "lblLocked");
  guiSetGadgetColor(g.lblLocked, GUI_COLOR_FRONT, 0x000000);
  guiSetGadgetColor(g.lblLocked, GUI_COLOR_BACK, 0x00FFFF);
  setVisible(g.lblLocked, 0);
  // Three lines of caption fit, for the languages whose words are longer.
  g.btnLockEditing = jixButtonGadget(sx(24), sy(424), sx(140), sy(44), "", GUI_BUTTON_MULTILINE, "btnLockEditing");
  WOP_setButtonCaption(g.btnLockEditing, LangEllipsis("WOP", "btnLockEditing"));
}

// Widens the page tree to its widest node in the chosen language: the
// column beneath it widens with it, and the pages and buttons at its right
// move over in a window as much wider.
void fitTreeToNodes() {
  const tyWOPGadgets& g = gWOP;
  const int nMore = gnTreeNeed - guiGadgetWidth(g.tvwPrefTree);
  if (nMore <= 0) return;
  guiResizeGadget(g.tvwPrefTree, GUI_KEEP, GUI_KEEP, guiGadgetWidth(g.tvwPrefTree) + nMore, GUI_KEEP);
  for (int n : {g.lblCurrOperMode[0], g.lblCurrOperMode[1], g.lblChangeOperMode, g.lblLocked})
    guiResizeGadget(n, GUI_KEEP, GUI_KEEP, guiGadgetWidth(n) + nMore, GUI_KEEP);
  for (int n : {g.cboChangeOperMode, g.btnLockEditing})
    guiResizeGadget(n, guiGadgetX(n) + nMore / 2, GUI_KEEP, GUI_KEEP, GUI_KEEP);
  for (int n : {g.cntOptions, g.cmdOK, g.cmdCancel, g.cmdApply, g.cmdHelp})
    guiResizeGadget(n, guiGadgetX(n) + nMore, GUI_KEEP, GUI_KEEP, GUI_KEEP);
  guiResizeWindow(WOP, GUI_KEEP, GUI_KEEP, guiWindowWidth(WOP) + nMore, GUI_KEEP);
}

void buildButtonRow() {
  tyWOPGadgets& g = gWOP;
  const double y = 4 + kPageHeight + 4;
  double x = 283;
  const auto add = [&](const char* sKey, const char* sTip, const char* sName) {
    const int n = button(x, y, 73, 23, Lang("Btns", sKey), sName);
    jixGadgetToolTip(n, W(sTip));
    x += 73 + 7;
    return n;
  };
  g.cmdOK = add("OK", "cmdOKTT", "cmdOK");
  g.cmdCancel = add("Cancel", "cmdCancelTT", "cmdCancel");
  g.cmdApply = add("Apply", "cmdApplyTT", "cmdApply");
  g.cmdHelp = add("Help", "cmdHelpTT", "cmdHelp");
}

}  // namespace

bool createfmOptions(int nParentWindow) {
  if (!guiStarted()) return false;
  if (guiIsFont(kGeneralFont)) jixSetGadgetFont(-1, kGeneralFont);
  if (!guiOpenWindow(WOP, 0, 0, sx(850), sy(480), W("Window"),
                     GUI_WINDOW_SYSTEM_MENU | GUI_WINDOW_INVISIBLE | GUI_WINDOW_WINDOW_CENTERED,
                     guiIsWindow(nParentWindow) ? nParentWindow : -1))
    return false;
  registerWindow(WOP, "WOP(fmOptions)", 0);
  setToolTipControls();
  gWOP = tyWOPGadgets();
  grWOP.aKeyForNode.clear();
  grWOP.aNodeForKey.fill(0);
  tyWOPGadgets& g = gWOP;

  g.txtDummy = jixStringGadget(sx(-200), 0, sx(22), sy(19), "", 0, "txtDummy");
  setDummyGadgetFlag(g.txtDummy, 1);
  gnTreeNeed = 0;
  g.tvwPrefTree = gnTree =
      jixTreeGadget(sx(4), sy(4), sx(180), sy(280), GUI_TREE_ALWAYS_SHOW_SELECTION, "tvwPrefTree");
  addNode(W("Window"), 0, 0);
  buildLeftColumn();

  g.cntOptions = jixContainerGadget(sx(188), sy(4), sx(kPageWidth), sy(kPageHeight), 0, "cntOptions");
  addNode(W("tabGeneral"), 1, 1);
  buildGeneralPage();
  addNode(W("tabDisplayOptions"), 1, 2);
  addNode(W("tabDesign"), 2, 3);
  addNode(W("tabPerformance"), 2, 4);
  expandNode(2);
  buildDisplayOptionsPage();
  addNode(W("tabCueListCols"), 1, 5);
  addNode(W("tabDesign"), 2, 6);
  addNode(W("tabPerformance"), 2, 7);
  expandNode(5);
  buildCueListColsPage();
  addNode(W("tabAudio"), 1, 8);
  addNode(Lang("AudioDriver", "BASS_DS"), 2, 9);
  buildDirectSoundPage();
  addNode(Lang("AudioDriver", "BASS_ASIO_PRO"), 2, 11);
  buildAsioPage();
  addNode(Lang("AudioDriver", "SMS_ASIO_PRO"), 2, 12);
  buildAudioServerPage();
  expandNode(8);
  addNode(W("tabVideo"), 1, 13);
  buildVideoDriverPage();
  addNode(W("tabRAI"), 1, 14);
  buildRemoteAppPage();
  addNode(W("tabShortcuts"), 1, 15);
  buildShortcutsPage();
  addNode(W("tabEditing"), 1, 16);
  buildEditingPage();
  addNode(W("tabSession"), 1, 17);
  buildSessionPage();
  jixCloseGadgetList();

  guiTreeExpand(gnTree, 0, true);
  guiSetGadgetState(gnTree, grWOP.aNodeForKey[1]);
  buildButtonRow();
  fitTreeToNodes();
  setWindowEnabled(WOP, 1);
  return true;
}
