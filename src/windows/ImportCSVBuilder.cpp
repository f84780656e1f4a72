// The builder of the CSV cue-list import window: the file, its type and the
// MIDI device on top, the label options and Read, then the grid of the cues
// read and below it the target cue, the label choice and the buttons.
#include <algorithm>
#include <cmath>
#include <string>

#include "dialogs/fmImportCSV.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "ui/PreWindows.h"
#include "windows/EditorBuilders.h"

// Creates the window from top to bottom and stores the gadget numbers in gWIC. The label width of
// the file rows is measured first, because rowLabel and the Read button take their x from it. Two
// containers are opened and closed on the way: one for the MIDI rows, built and then hidden, and
// one for everything below the grid. Coordinates stay in unscaled units until sx and sy turn them
// into pixels.
tyWICGadgets gWIC;

namespace {

constexpr int kGeneralFont = 1, kBoldFont = 2, kGridTitleFont = 13;
constexpr int kMenuReturn = 1, kMenuEscape = 2;
constexpr int kVkReturn = 0x0D, kVkEscape = 0x1B;
constexpr int kSeparatorColor = 0xC0C0C0;

// The product is rounded to the nearest whole pixel, so at a scale of 1.25 a width of 45 (56.25)
// becomes 56 and one of 55 (68.75) becomes 69.
int sx(double v) { return static_cast<int>(std::lround(v * _ScaleDPI_X_)); }
int sy(double v) { return static_cast<int>(std::lround(v * _ScaleDPI_Y_)); }

// Does nothing for gadget 0 or for a font that is not loaded, so a missing font costs only the
// look of the caption.
void font(int nGadget, int nFont) {
  if (nGadget && guiIsFont(nFont)) jixSetGadgetFont(nGadget, nFont);
}

// The file rows' labels: at least 120 wide, or as wide as the longest in
// the language, so that none wraps out of its row.
int gnRowLabelWidth = 120;
// Must run before the first rowLabel call. A longest caption of 131 gives 131 + 8 = 139, while one
// of 90 gives 98 and is raised to 120. The result is kept for the whole build and measured again
// at the next one, so it follows the language then in use.
void measureRowLabels() {
  gnRowLabelWidth = std::max(120, getMaxTextWidth(10, Lang("WIC", "lblCSVFile"), Lang("WIC", "lblFileType"),
                                                  Lang("WIC", "lblLogicalDev"), Lang("WIC", "lblChannel")) + 8);
}

// A right-aligned label of the file rows and the field's x after it.
int rowLabel(int& nGadget, int y, int nTextDy, const std::string& sKey) {
  // The one key serves both as the caption's language key and as the gadget's name. nTextDy lowers
  // the text from the row's top to sit level with the field beside it.
  nGadget = jixTextGadget(sx(28), sy(y + nTextDy), sx(gnRowLabelWidth), sy(17), Lang("WIC", sKey), GUI_TEXT_RIGHT, sKey);
  // Still unscaled, so the caller must pass it through sx. With the minimum width it is 28 + 120 +
  // 4 = 152.
  return 28 + gnRowLabelWidth + 4;
}

}  // namespace

// False means that no window was opened: either the GUI is not started or the open failed. In both
// cases gWIC keeps its former contents.
bool createfmImportCSV() {
  if (!guiStarted()) return false;
  if (guiIsFont(kGeneralFont)) jixSetGadgetFont(-1, kGeneralFont);
  constexpr int kStyle = GUI_WINDOW_SYSTEM_MENU | GUI_WINDOW_INVISIBLE | GUI_WINDOW_MINIMIZE_GADGET |
                         GUI_WINDOW_MAXIMIZE_GADGET | GUI_WINDOW_SIZE_GADGET;
  constexpr int kWidth = 700, kHeight = 571;
  if (!guiOpenWindow(WIC, 0, 0, sx(kWidth), sy(kHeight), Lang("WIC", "Window"), kStyle, guiIsWindow(WET) ? WET : -1))
    return false;
  registerWindow(WIC, "WIC(fmImportCSV)", 0);
  tyWICGadgets& g = gWIC;
  // Clears every gadget number before the new ones are stored, so none from an earlier window is
  // left behind.
  g = tyWICGadgets();

  measureRowLabels();
  int x = rowLabel(g.lblCSVFile, 6, 5, "lblCSVFile");
  g.txtCSVFile = jixStringGadget(sx(x), sy(8), sx(300), sy(19), "", GUI_STRING_READONLY, "txtCSVFile");
  g.cmdBrowse = jixButtonGadget(sx(x + 302), sy(6), sx(100), sy(23), LangEllipsis("Btns", "Browse"), 0, "cmdBrowse");
  x = rowLabel(g.lblFileType, 29, 4, "lblFileType");
  g.cboFileType = jixComboBoxGadget(sx(x), sy(29), sx(180), sy(21), 0, "cboFileType");

  // Starts at x 0, so the x values from rowLabel line up with the rows above, while y counts from
  // the container's own top. Its two rows lie at 0 and 21 and end at 42, inside the height of 44.
  g.cntMidi = jixContainerGadget(0, sy(50), sx(kWidth), sy(44), 0, "cntMidi");
  x = rowLabel(g.lblLogicalDev, 0, 3, "lblLogicalDev");
  g.cboLogicalDev = jixComboBoxGadget(sx(x), 0, sx(150), sy(21), 0, "cboLogicalDev");
  x = rowLabel(g.lblChannel, 21, 3, "lblChannel");
  // A list to pick from: the id is the item chosen, so no text can be typed
  // that the list shows and the import does not use.
  g.cboMSChannel = jixComboBoxGadget(sx(x), sy(21), sx(80), sy(21), 0, "cboMSChannel");
  jixCloseGadgetList();
  // Hiding the container hides both rows at once. The gadgets below have fixed positions, so the
  // space from 50 to 94 stays empty meanwhile.
  guiHideGadget(g.cntMidi, 1);

  const std::string sPrefix = Lang("WIC", "lblCuePrefix"), sSplit = Lang("WIC", "lblDescrSplit1");
  // These two rows have a label width of their own, apart from gnRowLabelWidth. A longest caption
  // of 90 gives nLabel 98 and the fields' x 8 + 98 + 4 = 110.
  const int nLabel = getMaxTextWidth(10, sPrefix, sSplit) + 8, nFieldX = 8 + nLabel + 4;
  g.lblCuePrefix = jixTextGadget(sx(8), sy(97 + 5), sx(nLabel), sy(17), sPrefix, GUI_TEXT_RIGHT, "lblCuePrefix");
  // The upper-case setting of the production is read once, at build time.
  g.txtCuePrefix = jixStringGadget(sx(nFieldX), sy(97 + 2), sx(40), sy(19), "",
                                   grProd.bLabelsUCase ? GUI_STRING_UPPERCASE : 0, "txtCuePrefix");
  g.lblDescrSplit1 = jixTextGadget(sx(8), sy(116 + 5), sx(nLabel), sy(17), sSplit, GUI_TEXT_RIGHT, "lblDescrSplit1");
  g.txtDescrSplit = jixStringGadget(sx(nFieldX), sy(116 + 2), sx(23), sy(19), "", 0, "txtDescrSplit");
  // Limits the field to a single character.
  guiStringSetMaxLength(g.txtDescrSplit, 1);
  g.lblDescrSplit2 =
      jixTextGadget(sx(nFieldX + 23 + 4), sy(116 + 5), sx(320), sy(17), Lang("WIC", "lblDescrSplit2"), 0, "lblDescrSplit2");
  // Starts at the same x as the fields of the file rows, and so moves with the measured label
  // width.
  g.cmdReadFile = jixButtonGadget(sx(28 + gnRowLabelWidth + 4), sy(145), sx(150), sy(23), Lang("WIC", "cmdReadFile"), 0, "cmdReadFile");
  // The thickness is not scaled: the line stays one pixel at every DPI.
  g.lnSeparator = jixLineGadget(0, sy(175), sx(kWidth), 1, kSeparatorColor, 0, "lnSeparator");

  g.cmdSelectAll = jixButtonGadget(sx(41), sy(182), sx(82), sy(23), Lang("WIM", "cmdSelectAll"), 0, "cmdSelectAll");
  g.cmdClearAll = jixButtonGadget(sx(129), sy(182), sx(82), sy(23), Lang("WIM", "cmdClearAll"), 0, "cmdClearAll");
  g.lblGridTitle = jixTextGadget(sx(230), sy(185), sx(312), sy(21), Lang("WIM", "lblGridTitle"), 0, "lblGridTitle");
  font(g.lblGridTitle, kGridTitleFont);
  constexpr int kGridY = 207, kBelow = 97, kMargin = 4;
  // 700 - 8 = 692 wide and 571 - 97 - 207 = 267 high, so the container below starts at 207 + 267 =
  // 474.
  const int nGridW = kWidth - 2 * kMargin, nGridH = kHeight - kBelow - kGridY;
  g.grdAddCues = jixListIconGadget(sx(kMargin), sy(kGridY), sx(nGridW), sy(nGridH), Lang("Common", "Select"), sx(45),
                                   GUI_LISTICON_CHECKBOXES | GUI_LISTICON_GRIDLINES | GUI_LISTICON_FULL_ROW_SELECT, "grdAddCues");
  // Column 0 is the Select column made with the grid, so the added columns count from 1.
  guiAddColumn(g.grdAddCues, 1, Lang("Common", "Cue"), sx(55));
  guiAddColumn(g.grdAddCues, 2, Lang("Common", "Page"), sx(45));
  guiAddColumn(g.grdAddCues, 3, Lang("Common", "Description"), sx(210));
  guiAddColumn(g.grdAddCues, 4, Lang("Common", "WhenReqd"), sx(200));
  guiAddColumn(g.grdAddCues, 5, Lang("Common", "CueType"), sx(85));
  guiAddColumn(g.grdAddCues, 6, Lang("WIC", "Disabled"), sx(65));
  autoFitGridCol(g.grdAddCues, 4);

  g.cntBelowGrid = jixContainerGadget(0, sy(kGridY + nGridH), sx(kWidth), sy(kBelow), 0, "cntBelowGrid");
  g.cvsProgress = jixCanvasGadget(sx(kMargin + 1), sy(2), sx(nGridW - 2), sy(6), 0, "cvsProgress");
  g.lblTargetCue = jixTextGadget(sx(28), sy(17), sx(197), sy(18), Lang("WIM", "lblTargetCue"), GUI_TEXT_RIGHT, "lblTargetCue");
  font(g.lblTargetCue, kBoldFont);
  g.cboTargetCue = jixComboBoxGadget(sx(232), sy(14), sx(282), sy(21), 0, "cboTargetCue");
  g.chkNewCueNos = jixCheckBoxGadget(sx(115), sy(41), sx(300), sy(17), Lang("WIC", "chkNewCueNos"), 0, "chkNewCueNos");
  // The 300 above is only provisional: the box is fitted to its caption once the gadget exists and
  // can be measured.
  guiResizeGadget(g.chkNewCueNos, GUI_KEEP, GUI_KEEP, guiGadgetRequiredWidth(g.chkNewCueNos), GUI_KEEP);
  g.cmdAddSelected =
      jixButtonGadget(sx(134), sy(64), sx(130), sy(23), Lang("WIM", "cmdAddSelected"), GUI_BUTTON_DEFAULT, "cmdAddSelected");
  guiAddKeyboardShortcut(WIC, kVkReturn, kMenuReturn);
  g.cmdClose = jixButtonGadget(sx(277), sy(64), sx(81), sy(23), Lang("Btns", "Close"), 0, "cmdClose");
  guiAddKeyboardShortcut(WIC, kVkEscape, kMenuEscape);
  g.cmdHelp = jixButtonGadget(sx(372), sy(64), sx(81), sy(23), Lang("Btns", "Help"), 0, "cmdHelp");
  // Ends cntBelowGrid, the only container still open here; the MIDI one was closed before the
  // label options were built.
  jixCloseGadgetList();
  setWindowEnabled(WIC, 1);
  return true;
}
