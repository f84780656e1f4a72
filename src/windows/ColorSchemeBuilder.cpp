// The colour scheme designer's builder: the scheme list, one row per colour
// item (the default colours above, the others in a scroll area), the
// next-cue setting with its sample, the item sample and copy buttons, and
// the file and window buttons.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "dialogs/fmColorScheme.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "ui/CaptionFit.h"
#include "ui/PreWindows.h"

// Builds the colour scheme window from top to bottom and keeps the gadget numbers in one shared
// record, gWCS, which is cleared once the window is open. The helpers turn design units into
// pixels, so positions in the builder are written for 100% scale. Containers and the scroll area
// open a gadget list that later gadgets go into, so an open list must be closed before the next
// sibling is made. Captions come from the language tables, and the row of file buttons is measured
// afterwards because a translation can make it wider than the window.
tyWCSGadgets gWCS;

namespace {

constexpr int kGeneralFont = 1, kBoldFont = 2;
constexpr int kRowHeight = 22;

// Rounds to the nearest pixel with halves away from zero: 22 units at a scale of 1.25 are 27.5 and
// become 28.
int sx(double v) { return static_cast<int>(std::lround(v * _ScaleDPI_X_)); }
int sy(double v) { return static_cast<int>(std::lround(v * _ScaleDPI_Y_)); }
std::string C(const char* sKey) { return Lang("WCS", sKey); }

// Leaves the gadget in its present font when the bold font has not been loaded.
void bold(int nGadget) {
  if (guiIsFont(kBoldFont)) jixSetGadgetFont(nGadget, kBoldFont);
}

// Takes position and width in design units and scales them here, so callers must not pass pixels.
int button(double x, double y, double w, const std::string& sText, const char* sName) {
  return jixButtonGadget(sx(x), sy(y), sx(w), sy(23), sText, 0, sName);
}

std::string indexed(const char* sBase, int n) {
  // The index is padded to two digits, as in "cntColorItem[03]"; a name too long for the buffer
  // would be cut, not overrun it.
  char buf[48];
  std::snprintf(buf, sizeof buf, "%s[%02d]", sBase, n);
  return buf;
}

// One item row at y inside the current gadget list.
void buildRow(int n, int y) {
  tyWCSGadgets& g = gWCS;
  // The row is itself a container, so the x and y of the gadgets below count from the row's corner
  // and not from the window's.
  g.cntColorItem[n] = jixContainerGadget(0, y, sx(570), sy(kRowHeight), 0, indexed("cntColorItem", n));
  g.lblItemDtl[n] = jixStringGadget(sx(4), sy(2), sx(220), sy(18), "", GUI_STRING_READONLY | GUI_STRING_BORDERLESS,
                                    indexed("lblItemDtl", n));
  g.chkUseDflt[n] = jixCheckBoxGadget(sx(262), sy(2), sx(18), sy(18), "", 0, indexed("chkUseDflt", n));
  // Row 0 holds the default colours themselves, so it has no default to fall back on and its box
  // is hidden; the gadget still exists, which keeps the array complete.
  if (n == 0) setVisible(g.chkUseDflt[n], 0);
  g.cntBackColor[n] = jixContainerGadget(sx(320), sy(1), sx(90), sy(20), 0, indexed("cntBackColor", n));
  g.picBackColor[n] = jixCanvasGadget(sx(3), sy(2), sx(84), sy(16), 0, indexed("picBackColor", n));
  // Closes the back colour box; without this the text colour box would be made inside it.
  jixCloseGadgetList();
  g.cntTextColor[n] = jixContainerGadget(sx(440), sy(1), sx(90), sy(20), 0, indexed("cntTextColor", n));
  g.picTextColor[n] = jixCanvasGadget(sx(3), sy(2), sx(84), sy(16), 0, indexed("picTextColor", n));
  jixCloseGadgetList();
  // Closes the row itself, so the next row becomes its sibling. The three closes match the three
  // containers opened in this method.
  jixCloseGadgetList();
}

}  // namespace

bool createfmColorScheme(int nParentWindow) {
  if (!guiStarted()) return false;
  if (guiIsFont(kGeneralFont)) jixSetGadgetFont(-1, kGeneralFont);
  // The window opens invisible and is filled in that state. When opening fails, the method returns
  // before gWCS is touched.
  if (!guiOpenWindow(WCS, 0, 0, sx(622), sy(541), C("Window"),
                     GUI_WINDOW_SYSTEM_MENU | GUI_WINDOW_INVISIBLE | GUI_WINDOW_WINDOW_CENTERED,
                     guiIsWindow(nParentWindow) ? nParentWindow : -1))
    return false;
  registerWindow(WCS, "WCS(fmColorScheme)", 0);
  gWCS = tyWCSGadgets();
  tyWCSGadgets& g = gWCS;
  g.txtDummy = jixStringGadget(sx(-200), 0, sx(22), sy(19), "", 0, "txtDummy");
  setDummyGadgetFlag(g.txtDummy, 1);
  g.lblScheme = jixTextGadget(sx(10), sy(11), sx(110), sy(17), C("lblScheme"), 0, "lblScheme");
  bold(g.lblScheme);
  g.cboScheme = jixComboBoxGadget(sx(125), sy(8), sx(260), sy(21), 0, "cboScheme");
  g.lblInfo = jixTextGadget(sx(10), sy(34), sx(600), sy(17), "", 0, "lblInfo");
  bold(g.lblInfo);
  setVisible(g.lblInfo, 0);
  g.lnHdgSep = jixLineGadget(sx(10), sy(42), sx(600), 1, 0x808080, 0, "lnHdgSep");
  g.lblUseDflt = jixTextGadget(sx(236), sy(50), sx(70), sy(30), C("lblUseDflt"), GUI_TEXT_CENTER, "lblUseDflt");
  g.lblBackColor = jixTextGadget(sx(330), sy(56), sx(90), sy(17), C("lblBackColor"), GUI_TEXT_CENTER, "lblBackColor");
  g.lblTextColor = jixTextGadget(sx(450), sy(56), sx(90), sy(17), C("lblTextColor"), GUI_TEXT_CENTER, "lblTextColor");

  // The default colours stand above the list, always in view.
  jixContainerGadget(sx(10), sy(82), sx(572), sy(kRowHeight), 0, "cntDefaultRow");
  // Row 0 sits in a container of its own at the scroll area's left edge and with its inner width,
  // so its columns line up with those of the rows that scroll.
  buildRow(0, 0);
  jixCloseGadgetList();
  // The inner height is the scaled row height times the number of rows, the same product that
  // places them, so rounding leaves no gap and cuts off no last row.
  g.scaColorItemList = jixScrollAreaGadget(sx(10), sy(106), sx(600), sy(250), sx(572),
                                           sy(kRowHeight) * JIX_LAST_COLOR_ITEM, sy(kRowHeight),
                                           GUI_SCROLLAREA_SINGLE, "scaColorItemList");
  // Row n stands at n - 1 row heights because row 0 is outside the list: at 100% scale row 1 is at
  // 0 and row 3 at 44.
  for (int n = 1; n <= JIX_LAST_COLOR_ITEM; n++) buildRow(n, sy(kRowHeight) * (n - 1));
  jixCloseGadgetList();

  g.cntColNXAction = jixContainerGadget(sx(10), sy(362), sx(600), sy(48), 0, "cntColNXAction");
  g.lblColNXAction = jixTextGadget(0, 0, sx(300), sy(17), C("lblColNXAction"), 0, "lblColNXAction");
  bold(g.lblColNXAction);
  g.cboColNXAction = jixComboBoxGadget(0, sy(20), sx(260), sy(21), 0, "cboColNXAction");
  g.cntSampleNX = jixContainerGadget(sx(270), sy(18), sx(330), sy(26), GUI_CONTAINER_SINGLE, "cntSampleNX");
  g.lblSampleNX = jixTextGadget(sx(2), sy(5), sx(324), sy(17), "", GUI_TEXT_CENTER, "lblSampleNX");
  jixCloseGadgetList();
  jixCloseGadgetList();

  g.cntCtrlPanel = jixContainerGadget(sx(10), sy(414), sx(600), sy(66), 0, "cntCtrlPanel");
  g.lblSample = jixTextGadget(0, 0, sx(200), sy(17), C("lblSample"), 0, "lblSample");
  g.cntSampleGrid = jixContainerGadget(0, sy(18), sx(200), sy(26), GUI_CONTAINER_SINGLE, "cntSampleGrid");
  g.lblSampleGrid = jixTextGadget(sx(2), sy(5), sx(194), sy(17), "", GUI_TEXT_CENTER, "lblSampleGrid");
  jixCloseGadgetList();
  g.btnSwap = button(210, 0, 190, C("btnSwap"), "btnSwap");
  g.btnResetItem = button(210, 27, 190, C("btnResetItem"), "btnResetItem");
  g.btnCopy = button(410, 0, 80, Lang("Common", "Copy"), "btnCopy");
  g.cvsCopy = jixCanvasGadget(sx(496), sy(2), sx(44), sy(19), 0, "cvsCopy");
  g.btnPaste = button(410, 27, 80, Lang("Common", "Paste"), "btnPaste");
  g.cvsPaste = jixCanvasGadget(sx(496), sy(29), sx(44), sy(19), 0, "cvsPaste");
  jixCloseGadgetList();
  g.lnCtrlSep = jixLineGadget(sx(10), sy(484), sx(600), 1, 0x808080, 0, "lnCtrlSep");

  g.btnExport = button(10, 490, 150, LangEllipsis("WCS", "btnExport"), "btnExport");
  g.btnImport = button(165, 490, 150, LangEllipsis("WCS", "btnImport"), "btnImport");
  g.btnSave = button(320, 490, 140, C("btnSave"), "btnSave");
  g.btnSaveAs = button(465, 490, 145, LangEllipsis("WCS", "btnSaveAs"), "btnSaveAs");
  // The file buttons hold their captions; a longer language's widen the window.
  widenRowToCaptions({g.btnExport, g.btnImport, g.btnSave, g.btnSaveAs});
  // Must follow the widening, since it reads where the last button now ends. At 100% scale an
  // unwidened row ends at 465 + 145 = 610, and 12 more gives 622, the width asked for at opening,
  // so nothing changes; the window is enlarged here but not narrowed.
  if (const int nEnd = guiGadgetX(g.btnSaveAs) + guiGadgetWidth(g.btnSaveAs) + sx(12); nEnd > guiWindowWidth(WCS))
    guiResizeWindow(WCS, GUI_KEEP, GUI_KEEP, nEnd, GUI_KEEP);
  g.btnDelete = button(10, 516, 180, C("btnDelete"), "btnDelete");
  g.btnOK = button(380, 516, 74, Lang("Btns", "OK"), "btnOK");
  g.btnCancel = button(458, 516, 74, Lang("Btns", "Cancel"), "btnCancel");
  g.btnHelp = button(536, 516, 74, Lang("Btns", "Help"), "btnHelp");
  setWindowEnabled(WCS, 1);
  return true;
}
