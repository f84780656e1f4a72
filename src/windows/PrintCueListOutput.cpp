// Where the print cue list window's report goes: the printer (scaled to the
// page's width, paged with a footer), the clipboard (tab-separated text for
// a spreadsheet), and the window's choices into the preferences.
#include <cmath>
#include <vector>

#include "mainwin/PrefsFile.h"
#include "startup/Fonts.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "windows/fmPrintCueList.h"

namespace {

// Sends the grid's rows to the printer or the clipboard and writes the window's choices to the
// preferences. Printing and copying both begin with refreshReport, which takes over dragged
// columns and reloads the rows, and then read the texts back from the grid, so the output follows
// the screen. A print job measures the page once and passes that layout to the heading and row
// drawing. The preferences take the layout from the grid but the ticks from grPrintOptions.
constexpr int kBodyFont = 940, kHeadingFont = 941, kTitleFont = 942;
// The bits accepted by WPR_makePrintFont, which translates them to the GUI's own style flags.
constexpr int kFlagBold = 256, kFlagItalic = 512, kFlagUnderline = 4, kFlagStrikeOut = 8;
constexpr int kBlack = 0x000000, kWhite = 0xFFFFFF, kHeadingBack = 0xE8E8E8;

// The shown columns left to right, as the grid was last built.
std::vector<const tyGridCol*> shownColumns() {
  std::vector<const tyGridCol*> a;
  for (int pos = 0; pos <= grPrintGridInfo.nMaxPhysColNo; ++pos)
    for (const tyGridCol& c : grPrintGridInfo.aCol)
      if (c.nColNo == pos) a.push_back(&c);
  return a;
}

// The report as the grid shows it now, its columns rebuilt from the
// on-screen layout (drags included).
void refreshReport() {
  // The layout must be read before the rebuild, which removes the columns and the rows.
  updateGridInfoFromPhysicalLayout(grPrintGridInfo);
  WPR_setupPrintGrid();
  WPR_loadPrintGrid();
}

// The text cut, with "..." after it, until it fits nRoom.
std::string fitted(const std::string& sText, int nRoom) {
  // Measures in the current drawing font, so the font that will print the text has to be set
  // before.
  return cutToFit(sText, nRoom, 0, [](const std::string& s) { return guiTextWidth(s); });
}

void drawText(int x, int y, const std::string& sText) {
  guiDrawingMode(GUI_DRAW_TRANSPARENT);
  guiDrawText(x, y, sText, kBlack);
}

void outlinedBox(int x, int y, int w, int h) {
  guiDrawingMode(GUI_DRAW_OUTLINED);
  guiBox(x, y, w, h, kBlack);
}

// The page layout of one print job, in the printer's pixels.
struct tyPage {
  // W and H are the output's size, L is the height of one row, and B lies one row above the bottom
  // edge.
  int W = 0, H = 0, L = 0, B = 0;
  std::vector<int> aWidth;  // printed width of each shown column
};

// Needs the job started and the body font set, as both widths and row height come from it. With W
// 4800, a space 20 wide and columns adding up to 956, the scale is 4780 / 956 = 5, so a column of
// 100 prints 500 wide. A text height of 100 gives rows of 150. Columns without any width get a
// scale of 0.
tyPage measurePage(const std::vector<const tyGridCol*>& aShown) {
  tyPage p;
  p.W = guiOutputWidth();
  p.H = guiOutputHeight();
  double dSum = 0;
  for (const tyGridCol* c : aShown) dSum += c->nColWidth;
  const double s = dSum > 0 ? (p.W - guiTextWidth(" ")) / dSum : 0.0;
  for (const tyGridCol* c : aShown) p.aWidth.push_back(static_cast<int>(std::lround(c->nColWidth * s)));
  p.L = static_cast<int>(std::lround(guiTextHeight("Gg") * 1.5));
  p.B = p.H - p.L;
  return p;
}

void drawFooter(const tyPage& p, int nPage) {
  const std::string sFooter = LangWithParams("Common", "PageN", std::to_string(nPage));
  drawText((p.W - guiTextWidth(sFooter)) / 2, static_cast<int>(std::lround(p.B - 1.5 * p.L)), sFooter);
}

// The heading row: grey boxes with the column titles, never shortened.
void drawHeadings(const tyPage& p, const std::vector<const tyGridCol*>& aShown, int y) {
  guiDrawingFont(kHeadingFont);
  const int nPad = guiTextWidth("g"), yText = y + (p.L - guiTextHeight("Gg")) / 2 + 1;
  int x = 0;
  for (size_t n = 0; n < aShown.size(); ++n) {
    // Set again for each column because outlinedBox and drawText both change the mode. The fill
    // comes first, then the outline and the text over it.
    guiDrawingMode(GUI_DRAW_DEFAULT);
    guiBox(x, y, p.aWidth[n], p.L, kHeadingBack);
    outlinedBox(x, y, p.aWidth[n], p.L);
    drawText(x + nPad, yText, aShown[n]->sColTitle);
    x += p.aWidth[n];
  }
}

// The y passed in is the top of the heading row, so the first row lands one row below it. Later
// pages start at 0 with rows, without headings. A report with no rows prints just the headings and
// the footer of page 1.
void drawRows(const tyPage& p, size_t nColumns, int y) {
  guiDrawingFont(kBodyFont);
  const int nPad = guiTextWidth("g"), nTextOffset = (p.L - guiTextHeight("Gg")) / 2 + 1;
  const int nGrid = gWPR.grdCuePrint, nRows = guiCountGadgetItems(nGrid);
  int nPage = 0;
  for (int r = 0; r < nRows; ++r) {
    // With H 6600 and L 150, B is 6450 and the limit 5850. A row's top then stays below 6000 and
    // its bottom below 6150, clear of the footer at 6225.
    if (y < p.B - 4 * p.L) {
      y += p.L;
    } else {
      drawFooter(p, ++nPage);
      guiPrintNewPage();
      y = 0;
    }
    int x = 0;
    for (size_t n = 0; n < nColumns; ++n) {
      outlinedBox(x, y, p.aWidth[n], p.L);
      // The left padding is taken off the room, so a shortened text still ends inside its box.
      drawText(x + nPad, y + nTextOffset, fitted(guiGetGadgetItemText(nGrid, r, int(n)), p.aWidth[n] - nPad));
      x += p.aWidth[n];
    }
  }
  drawFooter(p, ++nPage);  // the last page's, which no following row finished
}

}  // namespace

// Returns the font number, or 0 when the font cannot be loaded. Flags combine: 260 is 256 + 4,
// bold and underlined.
int WPR_makePrintFont(int nFontNo, const std::string& sFaceName, int nPoints, int nFlags) {
  int nStyle = 0;
  if (nFlags & kFlagBold) nStyle |= GUI_FONT_BOLD;
  if (nFlags & kFlagItalic) nStyle |= GUI_FONT_ITALIC;
  if (nFlags & kFlagUnderline) nStyle |= GUI_FONT_UNDERLINE;
  if (nFlags & kFlagStrikeOut) nStyle |= GUI_FONT_STRIKEOUT;
  return guiLoadFont(nFontNo, fontFaceOf(sFaceName), nPoints, nStyle) ? nFontNo : 0;
}

void WPR_cmdPrint_Click() {
  if (guiPrintRequester(WPR)) WPR_printCueList();
}

void WPR_printCueList() {
  refreshReport();
  const std::string sTitle = guiGetGadgetText(gWPR.txtCueListTitle);
  // No font has been loaded yet at this point, so a job that does not start leaves nothing to
  // free.
  if (!guiStartPrintJob("JIX_Cue_List")) return;
  WPR_makePrintFont(kBodyFont, gsDefFontName, 8, 0);
  WPR_makePrintFont(kHeadingFont, gsDefFontName, 8, kFlagBold);
  WPR_makePrintFont(kTitleFont, gsDefFontName, 12, kFlagUnderline);
  guiFrontColor(kBlack);
  guiBackColor(kWhite);
  // measurePage depends on this font; the title font is set only after the measuring.
  guiDrawingFont(kBodyFont);
  const std::vector<const tyGridCol*> aShown = shownColumns();
  const tyPage p = measurePage(aShown);
  int y = 0;
  if (!sTitle.empty()) {
    guiDrawingFont(kTitleFont);
    drawText((p.W - guiTextWidth(sTitle)) / 2, 0, sTitle);
    // An empty title takes no room, and the headings then start at the top of the page.
    y += 2 * guiTextHeight("Gg");
  }
  drawHeadings(p, aShown, y);
  drawRows(p, aShown.size(), y);
  guiEndPrintJob();
  for (int n : {kBodyFont, kHeadingFont, kTitleFont})
    if (guiIsFont(n)) guiFreeFont(n);
  setMouseCursorNormal();
}

void WPR_cmdCopy_Click() {
  WPR_copyToWindowsClipboard();
  jixMessageRequester(Lang("WPR", "Window"), Lang("WPR", "copied"), MB_OK);
}

// One line of column titles, then one line per grid row, with tabs between cells and each line
// ended by a carriage return and line feed. It reads the grid as it stands, so the caller
// refreshes it first. Without rows only the title line is left.
std::string WPR_reportText() {
  const std::vector<const tyGridCol*> aShown = shownColumns();
  std::string sText;
  for (size_t n = 0; n < aShown.size(); ++n) sText += (n ? "\t" : "") + aShown[n]->sColTitle;
  sText += "\r\n";
  const int nGrid = gWPR.grdCuePrint, nRows = guiCountGadgetItems(nGrid);
  for (int r = 0; r < nRows; ++r) {
    for (size_t n = 0; n < aShown.size(); ++n) sText += (n ? "\t" : "") + guiGetGadgetItemText(nGrid, r, int(n));
    sText += "\r\n";
  }
  return sText;
}

void WPR_copyToWindowsClipboard() {
  refreshReport();
  guiSetClipboardText(WPR_reportText());
}

// Must run while the grid exists, because the column layout is read from it, and after the ticks
// have been copied to grPrintOptions; WPR_Form_Unload does both in that order.
void WPR_savePrintRegSettings() {
  const tyPrefsWriteState rState = beginPrefsWrite();
  selectPrefsGroup("Print");
  updateGridInfoFromPhysicalLayout(grPrintGridInfo);
  // Kept in memory as well, because WPR_setupGridDefaults takes the layout from here at the next
  // opening.
  grPrintOptions.sPrintGridColLayout = grPrintGridInfo.sLayoutString;
  writePrefText("PrintGridColLayout2", grPrintGridInfo.sLayoutString);
  std::string sTypes;
  const std::string sLetters = JIX_SUB_TYPE_LETTERS;
  // Stores the letters of the ticked types in list order: with letters ABC and the first and third
  // ticked, the text is AC. With none ticked it is empty.
  for (size_t i = 0; i < sLetters.size(); ++i)
    if (WPR_getPrintChkState(int(i))) sTypes += sLetters[i];
  writePrefText("CueTypes", sTypes);
  writePrefInt("IncludeHotkeys", WPR_getPrintChkState(WPR_CHK_INCLUDE_HOTKEYS));
  writePrefInt("IncludeSubCues", WPR_getPrintChkState(WPR_CHK_INCLUDE_SUBCUES));
  endPrefsWrite(rState);
}
