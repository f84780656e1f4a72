// The CSV cue-list import window: the file and its settings, reading it into
// the second production, the grid of the cues read and the buttons. Building
// the cues and importing the ticked ones are in ImportCSVAdd.cpp.
#include <cstdio>

#include "common/DisplayTexts.h"
#include "common/StringUtils.h"
#include "dialogs/fmImport.h"
#include "dialogs/fmImportCSV.h"
#include "editor/CueEditor.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "startup/Defaults.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "startup/Tracing.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "windows/EditorBuilders.h"

// Runs the window in which a CSV cue list is chosen, read, ticked and sent on for import. The
// user's settings live in grImportCSV, which outlasts the window, while gWIC holds the gadgets of
// the open one. A read goes through importETC_CueList into the console's cue list, then
// WIC_buildCuesFromETCImport into the second production, then WIC_displayCueList into the grid.
// The grid's ticks are the only record of what is selected, so whatever changes rows or ticks must
// be followed by WIC_setButtons. WIC_EventHandler passes the window's events on to these steps.
tyImportCSV grImportCSV;

namespace {

constexpr int kMenuReturn = 1, kMenuEscape = 2;
constexpr int kWhenReqdCol = 4;
constexpr int kMidiOut = 5;
// The window size the gadgets were last laid out for. -1 stands for no layout yet, and closing the
// window puts it back so that the next window is laid out afresh.
int gnLaidOutWidth = -1, gnLaidOutHeight = -1;

tyWindowPos& savedPosition() { return windowPrefs("ImportCSV"); }
std::string title() { return Lang("WIC", "Window"); }

int rowCount() { return guiCountGadgetItems(gWIC.grdAddCues); }
// The state is masked because it may carry other flags than the tick.
bool ticked(int nRow) { return (guiGetGadgetItemState(gWIC.grdAddCues, nRow) & GUI_ITEM_CHECKED) != 0; }
void tickAll(bool bOn) {
  for (int r = 0; r < rowCount(); ++r) guiSetGadgetItemState(gWIC.grdAddCues, r, bOn ? GUI_ITEM_CHECKED : 0);
  WIC_setButtons();
}

void showFileName() {
  guiSetGadgetText(gWIC.txtCSVFile, getFileNamePart(grImportCSV.sImportFile));
  jixGadgetToolTip(gWIC.txtCSVFile, grImportCSV.sImportFile);
}

void clearGrid() {
  guiClearGadgetItems(gWIC.grdAddCues);
  WIC_setButtons();
}

// Selects the item whose data is nData (the first when none is); its data, -1 none.
int selectByData(int nCombo, int nData) {
  const int nItems = guiCountGadgetItems(nCombo);
  if (nItems == 0) return -1;
  // Row 0 stands unless a match is found, so a setting that no longer fits any item falls back to
  // the first one.
  int nSel = 0;
  for (int n = 0; n < nItems; ++n)
    if (guiGetGadgetItemData(nCombo, n) == nData) {
      nSel = n;
      break;
    }
  guiSetGadgetState(nCombo, nSel);
  // Callers store this result back in their setting, which keeps the setting and the visible
  // choice the same even after a fallback.
  return guiGetGadgetItemData(nCombo, nSel);
}

int selectedData(int nCombo) {
  const int n = guiGetGadgetState(nCombo);
  return n >= 0 ? guiGetGadgetItemData(nCombo, n) : -1;
}

void cmdBrowseClick() {
  const std::string sFilter = "CSV files (*.csv)|*.csv|All files (*.*)|*.*";
  const std::string sChosen =
      trimBlanks(guiOpenFileRequester(Lang("Requesters", "OpenCSVFile"), grImportCSV.sImportFile, sFilter, 0, false));
  if (sChosen.empty()) return;
  // Compared before the setting is overwritten. Rows read from another file must not stay on offer
  // under the new name, while choosing the same file again keeps the rows and their ticks.
  const bool bOther = sChosen != grImportCSV.sImportFile;
  grImportCSV.sImportFile = sChosen;
  showFileName();
  if (bOther) clearGrid();
  WIC_setButtons();
}

std::string refusalReason(const tyCSVReadResult& r) {
  const std::string sLine = std::to_string(r.nLine);
  switch (r.nResult) {
    case tyCSVRead::kTooBig: return Lang("WIC", "TooBig");
    case tyCSVRead::kNoCueList: return Lang("WIC", "NoCueList");
    case tyCSVRead::kNotText: return LangWithParams("WIC", "NotText", sLine);
    case tyCSVRead::kTooManyCues: return LangWithParams("WIC", "TooManyCues", std::to_string(kMaxCSVCues), sLine);
    default: return Lang("WIC", "CannotOpen");
  }
}

}  // namespace

void WIC_Form_Show(int bModal) {
  if (!guiIsWindow(WIC)) WIC_Form_Load();
  // Asked a second time because building the window can fail, and everything below needs its
  // gadgets.
  if (!guiIsWindow(WIC)) return;
  const tyWICGadgets& g = gWIC;
  if (!grImportCSV.sImportFile.empty()) showFileName();
  {
    // The window's own filling of the list is no choice of a type: it would
    // show the type's settings (and their warning) a second time.
    const HeldChangeEvents held({g.cboFileType});
    guiClearGadgetItems(g.cboFileType);
    guiSetGadgetItemData(g.cboFileType, guiAddGadgetItem(g.cboFileType, -1, Lang("WIC", "FileTypeETC")), 1);
    grImportCSV.nFileType = selectByData(g.cboFileType, grImportCSV.nFileType);
  }
  // Called by hand since the change events were held above: it fills the device and channel lists
  // that belong to the type.
  WIC_fcFileType();
  guiSetGadgetState(g.chkNewCueNos, grImportCSV.bNewCueNos ? 1 : 0);
  guiSetGadgetText(g.txtCuePrefix, grImportCSV.sCuePrefix);
  guiSetGadgetText(g.txtDescrSplit, grImportCSV.sDescrSplit);
  WIC_setButtons();
  setWindowModal(WIC, bModal, 0, 0);
  setWindowVisible(WIC, 1);
  guiSetActiveWindow(WIC);
}

void WIC_Form_Load() {
  if (!guiIsWindow(WIC) && !createfmImportCSV()) return;
  // With no place saved this centres the window, which its builder does not.
  setFormPosition(WIC, savedPosition(), -1, false);
  // Forced, so the layout is done whatever size is remembered.
  WIC_Form_Resized(1);
  WIC_drawProgress(0, 0);
  guiClearGadgetItems(gWIC.grdAddCues);
  WIC_setButtons();
  WIC_loadTargetCueCombo();
  setWindowVisible(WIC, 1);
}

void WIC_Form_Unload() {
  if (!guiIsWindow(WIC)) return;
  // The position must be read while the window still exists. The gadget record is emptied after
  // the close, so no number of a closed gadget stays in gWIC.
  getFormPosition(WIC, savedPosition(), true);
  unsetWindowModal(WIC, 0);
  jixCloseWindow(WIC);
  gWIC = tyWICGadgets();
  gnLaidOutWidth = gnLaidOutHeight = -1;
  if (guiIsWindow(WET)) guiSetActiveWindow(WET);
}

void WIC_Form_Resized(int bForce) {
  const int w = guiWindowWidth(WIC), h = guiWindowHeight(WIC);
  // A size event that brings no new size ends here, which spares a needless layout and redraw.
  if (!bForce && w == gnLaidOutWidth && h == gnLaidOutHeight) return;
  gnLaidOutWidth = w;
  gnLaidOutHeight = h;
  const tyWICGadgets& g = gWIC;
  guiResizeGadget(g.lnSeparator, GUI_KEEP, GUI_KEEP, w, GUI_KEEP);
  const int nBelowH = guiGadgetHeight(g.cntBelowGrid);
  const int nGridX = guiGadgetX(g.grdAddCues), nGridY = guiGadgetY(g.grdAddCues);
  // The left margin is repeated on the right, and the height is what the strip below leaves over.
  // In a window of 800 by 600 with the grid at 10, 150 and a strip 100 high, the grid becomes 780
  // by 350.
  guiResizeGadget(g.grdAddCues, GUI_KEEP, GUI_KEEP, w - 2 * nGridX, h - nGridY - nBelowH);
  autoFitGridCol(g.grdAddCues, kWhenReqdCol);
  guiResizeGadget(g.cntBelowGrid, GUI_KEEP, h - nBelowH, w, GUI_KEEP);
  guiResizeGadget(g.cvsProgress, GUI_KEEP, GUI_KEEP, w - 2 * guiGadgetX(g.cvsProgress), GUI_KEEP);
  WIC_drawProgress(0, 0);
}

void WIC_drawProgress(int64_t nDone, int64_t nTotal) { drawImportProgress(gWIC.cvsProgress, nDone, nTotal); }

void WIC_setButtons() {
  const tyWICGadgets& g = gWIC;
  const int nRows = rowCount();
  int nTicked = 0;
  // The ticks are counted anew at each call. With 3 of 5 rows ticked, Select All, Clear All and
  // Add are all enabled; with 5 of 5, Select All goes off.
  for (int r = 0; r < nRows; ++r) nTicked += ticked(r) ? 1 : 0;
  setEnabled(g.cmdReadFile, !grImportCSV.sImportFile.empty() && grImportCSV.nFileType != 0 ? 1 : 0);
  setEnabled(g.cmdSelectAll, nRows > 0 && nTicked < nRows ? 1 : 0);
  setEnabled(g.cmdClearAll, nTicked > 0 ? 1 : 0);
  setEnabled(g.cmdAddSelected, nTicked > 0 ? 1 : 0);
}

void WIC_loadTargetCueCombo() {
  const int c = gWIC.cboTargetCue;
  guiClearGadgetItems(c);
  // The order of the items matters as much as their data: WIC_cmdAddSelected_Click takes the
  // selected position plus 1 as the place to insert. Cue i must therefore be item i - 1, with
  // nothing left out or sorted.
  for (int i = 1; i <= gnLastCue; ++i) guiSetGadgetItemData(c, guiAddGadgetItem(c, -1, buildCueForCBO(i)), i);
  const int nEnd = guiAddGadgetItem(c, -1, Lang("CueType", "End"));
  // With 12 cues, End is item 12 and its data 13, the place just after the last cue.
  guiSetGadgetItemData(c, nEnd, gnLastCue + 1);
  // The cue open in the editor is proposed as the target, or End when there is none in range.
  selectByData(c, nEditCuePtr >= 1 && nEditCuePtr <= gnLastCue ? nEditCuePtr : gnLastCue + 1);
}

void WIC_fcFileType() {
  const tyWICGadgets& g = gWIC;
  if (grImportCSV.nFileType != 1) {
    guiHideGadget(g.cntMidi, true);
    return;
  }
  // Filled and selected here from the settings: no change of the user's to log.
  const HeldChangeEvents held({g.cboLogicalDev, g.cboMSChannel});
  guiClearGadgetItems(g.cboLogicalDev);
  int nSel = -1;
  for (int d = 0; d < static_cast<int>(grProd.aCtrlSendLogicalDevs.size()); ++d) {
    const tyCtrlSendLogicalDev& dev = grProd.aCtrlSendLogicalDevs[d];
    // Only named devices of the one type are listed, so an item's position can differ from its
    // index d, which is kept as the item's data.
    if (trimBlanks(dev.sLogicalDev).empty() || dev.nDevType != kMidiOut) continue;
    const int n = guiAddGadgetItem(g.cboLogicalDev, -1, dev.sLogicalDev);
    guiSetGadgetItemData(g.cboLogicalDev, n, d);
    if (nSel < 0 && dev.sLogicalDev == grImportCSV.sLogicalDev) nSel = n;
  }
  if (guiCountGadgetItems(g.cboLogicalDev) > 0) {
    guiSetGadgetState(g.cboLogicalDev, nSel < 0 ? 0 : nSel);
    // Read back from the list, so a remembered name that this production lacks is replaced by the
    // first device shown.
    grImportCSV.sLogicalDev = guiGetGadgetText(g.cboLogicalDev);
  } else {
    // A device chosen for another production is none of this one's.
    grImportCSV.sLogicalDev.clear();
    jixMessageRequester(title(), LangWithParams("WIC", "NoMidi", Lang("WIC", "FileTypeETC")), MB_ICONWARNING);
  }
  guiClearGadgetItems(g.cboMSChannel);
  for (int id = 0; id < 128; ++id) {
    char s[16];
    std::snprintf(s, sizeof s, "%02XH  %d", id, id);
    // The data is the id plus 1: id 10 shows as "0AH  10" and carries 11. A stored channel of 0
    // thus matches no item, and selectByData turns it into 1.
    guiSetGadgetItemData(g.cboMSChannel, guiAddGadgetItem(g.cboMSChannel, -1, s), id + 1);
  }
  grImportCSV.nMSChannel = selectByData(g.cboMSChannel, grImportCSV.nMSChannel);
  guiHideGadget(g.cntMidi, false);
}

void WIC_cmdReadFile_Click() {
  const std::string& sFile = grImportCSV.sImportFile;
  if (!FileExists(sFile)) return;
  setMouseCursorBusy();
  const tyCSVReadResult r = importETC_CueList(sFile);
  setMouseCursorNormal();
  if (r.nResult != tyCSVRead::kOk && r.nResult != tyCSVRead::kCannotOpen) {
    jixMessageRequester(title(), LangWithParams("WIC", "Refused", getFileNamePart(sFile), refusalReason(r)), MB_ICONWARNING);
    return;
  }
  // A file whose block holds no cue rows is read successfully and still has nothing to build.
  if (gnETCCueCount == 0) {
    jixMessageRequester(title(), LangWithParams("WIC", "NoCues", getFileNamePart(sFile)), MB_ICONWARNING);
    return;
  }
  // The build has to come first, as the grid is filled from the second production and not from the
  // list read.
  WIC_buildCuesFromETCImport();
  WIC_displayCueList();
}

void WIC_displayCueList() {
  const int g = gWIC.grdAddCues;
  guiClearGadgetItems(g);
  for (int i = 1; i <= gn2ndLastCue; ++i) {
    const tyCue& c = a2ndCue[i];
    const int j = c.nFirstSubIndex;
    const bool bMore = j > 0 && a2ndSub[j].nNextSubIndex > 0;
    // Cue i goes to row i - 1. The import turns a ticked row back into a cue by adding 1, so the
    // rows must keep the order of a2ndCue.
    const int r = guiAddGadgetItem(g, i - 1, "");
    guiSetGadgetItemText(g, r, c.sCue + (bMore ? "+" : ""), 1);
    guiSetGadgetItemText(g, r, c.sPageNo, 2);
    guiSetGadgetItemText(g, r, c.sDescr, 3);
    guiSetGadgetItemText(g, r, c.sWhenReqd, 4);
    guiSetGadgetItemText(g, r, j > 0 ? decode2ndSubType(a2ndSub[j].sSubType, j) : "", 5);
    guiSetGadgetItemText(g, r, c.bEnabled ? "" : Lang("WIC", "Disabled"), 6);
    guiSetGadgetItemColor(g, r, GUI_COLOR_BACK, c.nBackColor);
    guiSetGadgetItemColor(g, r, GUI_COLOR_FRONT, c.nTextColor);
  }
  autoFitGridCol(g, kWhenReqdCol);
  WIC_setButtons();
}

void WIC_EventHandler(const tyGuiEvent& ev) {
  if (ev.window != WIC) return;
  const tyWICGadgets& g = gWIC;
  if (ev.kind == GUI_EVENT_CLOSE_WINDOW) {
    WIC_Form_Unload();
  } else if (ev.kind == GUI_EVENT_SIZE) {
    WIC_Form_Resized(0);
  } else if (ev.kind == GUI_EVENT_MENU) {
    // The Return key does not pass through the button, so the button's enabled state is checked
    // here; without that, Return would start an import with nothing ticked.
    if (ev.menu == kMenuReturn && getEnabled(g.cmdAddSelected)) WIC_cmdAddSelected_Click();
    else if (ev.menu == kMenuEscape) WIC_Form_Unload();
  } else if (ev.kind == GUI_EVENT_GADGET) {
    const int n = ev.gadget;
    if (n == g.grdAddCues) {
      if (ev.type == GUI_TYPE_LEFT_CLICK || ev.type == GUI_TYPE_CHANGE) WIC_setButtons();
    } else if (n == g.cboFileType || n == g.cboLogicalDev || n == g.cboMSChannel) {
      if (ev.type != GUI_TYPE_CHANGE) return;
      logKeyEvent("WIC_EventHandler", getGadgetName(n) + " = " + guiGetGadgetText(n));
      if (n == g.cboFileType) {
        grImportCSV.nFileType = selectedData(n);
        WIC_fcFileType();
      } else if (n == g.cboLogicalDev) {
        // Device and channel are applied again when cues are added, so a change here also counts
        // for rows already read.
        grImportCSV.sLogicalDev = guiGetGadgetText(n);
      } else {
        grImportCSV.nMSChannel = selectedData(n);
      }
    } else if (n == g.txtCuePrefix) {
      // The prefix is built into the labels when the file is read: rows already in the grid keep
      // theirs until the next read. Labels generated during the import use the prefix as it then
      // stands.
      if (ev.type == GUI_TYPE_CHANGE) grImportCSV.sCuePrefix = trimBlanks(guiGetGadgetText(n));
    } else if (n == g.txtDescrSplit) {
      // Only the first character is stored, so "--" splits at "-". Like the prefix, the mark takes
      // effect at the next read.
      if (ev.type == GUI_TYPE_CHANGE) grImportCSV.sDescrSplit = splitMarkOf(trimBlanks(guiGetGadgetText(n)));
    } else if (n == g.chkNewCueNos) {
      grImportCSV.bNewCueNos = guiGetGadgetState(n) == 1;
    } else if (n == g.cmdAddSelected) {
      WIC_cmdAddSelected_Click();
    } else if (n == g.cmdBrowse) {
      cmdBrowseClick();
    } else if (n == g.cmdClearAll) {
      tickAll(false);
    } else if (n == g.cmdSelectAll) {
      tickAll(true);
    } else if (n == g.cmdClose) {
      WIC_Form_Unload();
    } else if (n == g.cmdHelp) {
      displayHelpTopic("jix_import_csv.htm");
    } else if (n == g.cmdReadFile) {
      WIC_cmdReadFile_Click();
    }
  }
}
