// The export-cues window's logic: the production's cues with check boxes,
// the checks before anything is written, and the export through the
// production writer.
#include "dialogs/fmExport.h"

#include "common/DisplayTexts.h"
#include "common/Labels.h"
#include "common/StringUtils.h"
#include "dialogs/fmFavFiles.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "model/SharedConsts.h"
#include "prodfile/CueFileHandler.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"

namespace {

// Fills a grid with one row per cue, keeps the buttons in step with the ticks and writes the
// ticked cues out as a production. Loading sets two function hooks, one answering whether a cue is
// ticked and one showing the copy status, and unloading clears them. The export click checks the
// title, each ticked cue and its automatic start, then calls the writer while the window is still
// open. The grid holds the ticks, so closing the window loses them.
constexpr int kMenuReturn = 1, kMenuEscape = 2;
constexpr int kAutoPosnLoad = 4;

tyWindowPos& savedPosition() { return windowPrefs("Export"); }
std::string title() { return Lang("WEX", "Window"); }
int rows() { return guiCountGadgetItems(gWEX.grdExport); }
bool ticked(int r) { return (guiGetGadgetItemState(gWEX.grdExport, r) & GUI_ITEM_CHECKED) != 0; }
// The buttons depend on the number of ticks, so they are worked out again once the rows are set.
void tickAll(bool bOn) {
  for (int r = 0; r < rows(); ++r) guiSetGadgetItemState(gWEX.grdExport, r, bOn ? GUI_ITEM_CHECKED : 0);
  WEX_setButtons();
}

}  // namespace

void WEX_Form_Show(int bModal) {
  if (!guiIsWindow(WEX)) WEX_Form_Load();
  if (!guiIsWindow(WEX)) return;
  setWindowModal(WEX, bModal, 0, 0);
  setWindowVisible(WEX, 1);
  guiSetActiveWindow(WEX);
}

void WEX_Form_Load() {
  if (!guiIsWindow(WEX) && !createfmExport()) return;
  // A left position of -1 counts as nothing saved, and the window stays where it was created.
  if (savedPosition().nLeft != -1) setFormPosition(WEX, savedPosition(), -1, false);
  gfnIsCueCheckedForExport = [](int c) { return WEX_isCueChecked(c); };
  gfnExportCopyStatus = [](const std::string& sName) {
    guiSetGadgetText(gWEX.lblExportStatus, sName.empty() ? "" : LangWithParams("WEX", "Copying", sName));
  };
  WEX_setupgrdExport();
  WEX_setButtons();
  WEX_displayCurrProdInfo();
  setWindowVisible(WEX, 1);
}

void WEX_Form_Unload() {
  if (!guiIsWindow(WEX)) return;
  // The position is read while the window still exists; the gadget numbers are reset after it
  // closes.
  getFormPosition(WEX, savedPosition(), true);
  unsetWindowModal(WEX, 0);
  jixCloseWindow(WEX);
  gWEX = tyWEXGadgets();
  gfnIsCueCheckedForExport = nullptr;
  gfnExportCopyStatus = nullptr;
}

void WEX_setupgrdExport() { guiClearGadgetItems(gWEX.grdExport); }

void WEX_displayCurrProdInfo() {
  const tyWEXGadgets& g = gWEX;
  guiSetGadgetText(g.txtProdTitle, grProd.sTitle);
  for (int i = 1; i <= gnLastCue; ++i) {
    const tyCue& c = aCue[i];
    const int j = c.nFirstSubIndex;
    const bool bMore = j > 0 && aSub[j].nNextSubIndex > 0;
    // Cue i goes into row i - 1, and WEX_isCueChecked relies on this: sorting or skipping rows
    // here would export the wrong cues.
    const int r = guiAddGadgetItem(g.grdExport, i - 1, "");
    // A "+" marks a cue with more than one sub-cue; the type column shows the first one's type, or
    // stays blank for a cue without any.
    guiSetGadgetItemText(g.grdExport, r, c.sCue + (bMore ? "+" : ""), 1);
    guiSetGadgetItemText(g.grdExport, r, c.sDescr, 2);
    guiSetGadgetItemText(g.grdExport, r, j > 0 ? decodeSubTypeL(aSub[j].sSubType, j) : "", 3);
    guiSetGadgetItemColor(g.grdExport, r, GUI_COLOR_BACK, c.nBackColor);
    guiSetGadgetItemColor(g.grdExport, r, GUI_COLOR_FRONT, c.nTextColor);
  }
  fitGridColToItems(g.grdExport, 3);
  autoFitGridCol(g.grdExport, 2);
  WEX_setButtons();
}

void WEX_setButtons() {
  int nTicked = 0;
  for (int r = 0; r < rows(); ++r) nTicked += ticked(r) ? 1 : 0;
  // With 2 of 5 rows ticked all three buttons are enabled; with 5 of 5 Select All goes off, and an
  // empty grid disables them all.
  setEnabled(gWEX.cmdSelectAll, rows() > 0 && nTicked < rows() ? 1 : 0);
  setEnabled(gWEX.cmdClearAll, nTicked > 0 ? 1 : 0);
  setEnabled(gWEX.cmdExport, nTicked > 0 ? 1 : 0);
}

bool WEX_isCueChecked(int pCuePtr) {
  // Cue 3 is read from row 2. A closed window or a cue number beyond the rows gives false.
  return guiIsWindow(WEX) && pCuePtr >= 1 && pCuePtr <= rows() && ticked(pCuePtr - 1);
}

void WEX_cmdExport_Click() {
  const tyWEXGadgets& g = gWEX;
  guiSetGadgetText(g.lblExportStatus, "");
  const std::string sTitle = trimBlanks(guiGetGadgetText(g.txtProdTitle));
  if (sTitle.empty()) {
    jixMessageRequester(title(), Lang("WEX", "TitleReqd"), MB_OK);
    guiSetActiveGadget(g.txtProdTitle);
    return;
  }
  std::string sText = Lang("WEX", "Manual1");
  int nCount = 0;
  for (int i = 1; i <= gnLastCue; ++i) {
    tyCue& c = aCue[i];
    // Cleared before the tick is tested, so a flag left by an earlier attempt does not stay on a
    // cue now unticked.
    c.bExportManualStart = false;
    if (!WEX_isCueChecked(i)) continue;
    if (!checkExportCueRI(i)) return;
    // A ticked cue that starts automatically from an unticked one is flagged for manual start and
    // named in the question below. Cues whose position is kAutoPosnLoad are left out of this test.
    if ((c.nActivationMethod == JIX_ACT_AUTO || c.nActivationMethod == JIX_ACT_AUTO_PLUS_CONF) && c.nAutoActPosn != kAutoPosnLoad) {
      const int a = getCuePtr(c.sAutoActCue);
      if (a >= 1 && !WEX_isCueChecked(a)) {
        c.bExportManualStart = true;
        sText += "\n" + c.sCue + " (" + LangWithParams("WEX", "AutoNotIncluded", c.sAutoActCue) + ")";
        ++nCount;
      }
    }
  }
  if (nCount > 0 &&
      jixMessageRequester(title(), sText + "\n\n" + Lang("WEX", "Proceed?"), MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  gsExportTitle = sTitle;
  // A failed write keeps the window and its ticks for another try.
  if (!writeXMLCueFile(true, guiGetGadgetState(g.chkCopyFiles) == 1 ? 1 : 0, true)) return;
  // The production just written is the other production now: an import
  // looks for it, and for its neighbours, in its folder.
  gsImportFolder = gs2ndCueFolder;
  WEX_Form_Unload();
}

void WEX_EventHandler(const tyGuiEvent& ev) {
  if (ev.window != WEX) return;
  const tyWEXGadgets& g = gWEX;
  if (ev.kind == GUI_EVENT_CLOSE_WINDOW) {
    WEX_Form_Unload();
  } else if (ev.kind == GUI_EVENT_MENU) {
    // Return exports under the same condition as the button, at least one tick.
    if (ev.menu == kMenuReturn && getEnabled(g.cmdExport)) WEX_cmdExport_Click();
    else if (ev.menu == kMenuEscape) WEX_Form_Unload();
  } else if (ev.kind == GUI_EVENT_GADGET) {
    const int n = ev.gadget;
    if (n == g.grdExport) {
      if (ev.type == GUI_TYPE_LEFT_CLICK || ev.type == GUI_TYPE_CHANGE) WEX_setButtons();
      return;
    }
    if (ev.type != GUI_TYPE_LEFT_CLICK) return;
    if (n == g.cmdClearAll) tickAll(false);
    else if (n == g.cmdSelectAll) tickAll(true);
    else if (n == g.cmdClose) WEX_Form_Unload();
    else if (n == g.cmdExport) WEX_cmdExport_Click();
    else if (n == g.cmdHelp) displayHelpTopic("jix_export.htm");
  }
}
