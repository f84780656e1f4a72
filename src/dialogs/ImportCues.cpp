// The import-cues window: choosing and reading the other production, its
// cues in the grid, the target cue and the buttons. The import itself is in
// ImportCuesAdd.cpp.
#include "dialogs/fmImport.h"

#include <cmath>

#include "common/DisplayTexts.h"
#include "common/StringUtils.h"
#include "devmap/DevMapHandler.h"
#include "dialogs/fmFavFiles.h"
#include "dialogs/fmImportDevs.h"
#include "editor/CueEditor.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/CueFileLifecycle.h"
#include "prodfile/CueFileValues.h"
#include "startup/Defaults.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "windows/EditorBuilders.h"

std::vector<tyImportDev> gaImportDev;

namespace {

constexpr int kMenuReturn = 1, kMenuEscape = 2;
constexpr int kProgressBack = 0xC0C0C0, kProgressDone = 0xCAFFCA;
int gnLaidOutWidth = -1, gnLaidOutHeight = -1;

tyWindowPos& savedPosition() { return windowPrefs("Import"); }

int rowCount() { return guiCountGadgetItems(gWIM.grdAddCues); }
bool ticked(int nRow) { return (guiGetGadgetItemState(gWIM.grdAddCues, nRow) & GUI_ITEM_CHECKED) != 0; }
void tick(int nRow, bool bOn) { guiSetGadgetItemState(gWIM.grdAddCues, nRow, bOn ? GUI_ITEM_CHECKED : 0); }

// The first slot of this production's group with the name (and device type).
template <class Devs>
std::string matchIn(const Devs& aDevs, const std::string& sName, int nDevType, bool bSameType) {
  // Compared trimmed, as the import creates devices: a name written with
  // blanks around it elsewhere is this production's device of that name.
  const std::string sWanted = trimBlanks(sName);
  for (const auto& d : aDevs)
    if (trimBlanks(d.sLogicalDev) == sWanted && (!bSameType || d.nDevType == nDevType)) return d.sLogicalDev;
  return "";
}

template <class Devs>
void addNamed(const Devs& aDevs, int nGrp, int nFixedType) {
  for (const auto& d : aDevs) {
    if (trimBlanks(d.sLogicalDev).empty()) continue;
    tyImportDev e;
    e.nDevGrp = nGrp;
    e.nDevType = nFixedType >= 0 ? nFixedType : d.nDevType;
    e.s2ndLogicalDev = d.sLogicalDev;
    gaImportDev.push_back(e);
  }
}

}  // namespace

void WIM_Form_Show(int bModal) {
  if (!guiIsWindow(WIM)) WIM_Form_Load();
  if (!guiIsWindow(WIM)) return;
  setWindowModal(WIM, bModal, 0, 0);
  setWindowVisible(WIM, 1);
  guiSetActiveWindow(WIM);
}

void WIM_Form_Load() {
  if (!guiIsWindow(WIM) && !createfmImport()) return;
  // With no place saved this centres the window, which its builder does not.
  setFormPosition(WIM, savedPosition(), -1, false);
  WIM_Form_Resized(1);
  WIM_drawProgress(0, 0);
  WIM_setupGrdAddCues();
  WIM_setButtons();
  WIM_loadTargetCueCombo();
  setEnabled(gWIM.cmdFavorites, 1);
  setWindowVisible(WIM, 1);
}

void WIM_Form_Unload() {
  if (!guiIsWindow(WIM)) return;
  getFormPosition(WIM, savedPosition(), true);
  unsetWindowModal(WIM, 0);
  jixCloseWindow(WIM);
  gWIM = tyWIMGadgets();
  gnLaidOutWidth = gnLaidOutHeight = -1;
  if (guiIsWindow(WET)) guiSetActiveWindow(WET);
}

void WIM_Form_Resized(int bForce) {
  const int w = guiWindowWidth(WIM), h = guiWindowHeight(WIM);
  if (!bForce && w == gnLaidOutWidth && h == gnLaidOutHeight) return;
  gnLaidOutWidth = w;
  gnLaidOutHeight = h;
  const tyWIMGadgets& g = gWIM;
  const int nBelowH = guiGadgetHeight(g.cntBelowGrid);
  const int nGridX = guiGadgetX(g.grdAddCues), nGridY = guiGadgetY(g.grdAddCues);
  guiResizeGadget(g.grdAddCues, GUI_KEEP, GUI_KEEP, w - 2 * nGridX, h - nGridY - nBelowH);
  autoFitGridCol(g.grdAddCues, 2);
  guiResizeGadget(g.cntBelowGrid, GUI_KEEP, h - nBelowH, w, GUI_KEEP);
  guiResizeGadget(g.cvsProgress, GUI_KEEP, GUI_KEEP, w - 2 * guiGadgetX(g.cvsProgress), GUI_KEEP);
  WIM_drawProgress(0, 0);
}

void WIM_drawProgress(int64_t nDone, int64_t nTotal) { drawImportProgress(gWIM.cvsProgress, nDone, nTotal); }

void drawImportProgress(int c, int64_t nDone, int64_t nTotal) {
  if (!c || !guiStartDrawingCanvas(c)) return;
  const int w = guiGadgetWidth(c), h = guiGadgetHeight(c);
  guiBox(0, 0, w, h, kProgressBack);
  if (nDone > 0) {
    const int nFilled = nDone >= nTotal ? w : static_cast<int>(std::lround(static_cast<double>(nDone) * w / nTotal));
    guiBox(0, 0, nFilled, h, kProgressDone);
  }
  guiStopDrawing();
}

std::string askForProductionToImport() {
  std::string sStart = trimBlanks(gsImportFolder);
  if (sStart.empty()) sStart = trimBlanks(gsCueFolder);
  if (sStart.empty()) sStart = trimBlanks(grGeneralOptions.sInitDir);
  const std::string sFilter = Lang("Requesters", "AllCueFiles") + " (*.jix11,*.jixq,*.jix)|*.jix11;*.jixq;*.jix";
  return trimBlanks(guiOpenFileRequester(Lang("Common", "OpenJIXCueFile"), sStart, sFilter, 0, false));
}

void WIM_cmdBrowse_Click() {
  const std::string sChosen = askForProductionToImport();
  if (sChosen.empty()) return;
  guiSetGadgetText(gWIM.txtCueFile, getFileNamePart(sChosen));
  jixGadgetToolTip(gWIM.txtCueFile, sChosen);
  setMouseCursorBusy();
  gs2ndCueFile = sChosen;
  gsImportFolder = cfv::folderOf(sChosen);
  WIM_load2ndCueFile();
  WIM_displayOtherProdInfo();
  setMouseCursorNormal();
}

void WIM_load2ndCueFile() {
  // Browsed or chosen among the favourites, for cues or for devices: a file
  // that cannot be read lists nothing, not the production read before.
  gn2ndLastCue = gn2ndLastSub = gn2ndLastAud = gn2ndLastFileData = 0;
  gr2ndProd = tyProd{};
  gb2ndXMLCueFile = false;
  WIM_clearDevMapsForImport();
  // The window shows nothing of the production read before while this one
  // is read: a large file takes a while, and its name is shown already.
  WIM_displayOtherProdInfo();
  // The reader keeps the version of the file it reads in the globals that
  // describe the open production (its side database is copied by them): the
  // other production's version must not stay there.
  const int nVersion = gnCueFileVersion;
  const std::string sVersionText = gsCueFileVersionText;
  open2ndJIXCueFile();
  bool bRead = false;
  if (gb2ndCueFileOpen && gb2ndXMLCueFile) {
    WIM_clearDevMapsForImport();
    bRead = readXMLCueFile(gh2ndCueFile, false, gn2ndCueFileStringFormat, gs2ndCueFile);
  }
  close2ndJIXCueFile(gh2ndCueFile);
  gnCueFileVersion = nVersion;
  gsCueFileVersionText = sVersionText;
  // The cues closed before a file's early end can be imported; its devices
  // cannot all be known.
  const bool bForDevices = guiIsWindow(WID);
  const bool bIncomplete = bRead && !gsCueFileReadError.empty();
  if (!bRead || (bIncomplete && bForDevices)) {
    gn2ndLastCue = gn2ndLastSub = gn2ndLastAud = gn2ndLastFileData = 0;
    gr2ndProd = tyProd{};
    WIM_clearDevMapsForImport();
  }
  const char* sGroup = bForDevices ? "WID" : "WIM";
  const std::string sName = getFileNamePart(gs2ndCueFile);
  if (!gb2ndXMLCueFile && FileExists(gs2ndCueFile))
    jixMessageRequester(Lang(sGroup, "Window"), LangWithParams(sGroup, "NotXMLCueFile", sName), MB_ICONWARNING);
  else if (bIncomplete && bForDevices)  // the cue import lists what could be read
    jixMessageRequester(Lang("WID", "Window"), LangWithParams("WID", "IncompleteCueFile", sName), MB_ICONWARNING);
}

void WIM_displayOtherProdInfo() {
  if (!guiIsWindow(WIM)) return;
  const tyWIMGadgets& g = gWIM;
  guiSetGadgetText(g.txtCueFile, getFileNamePart(gs2ndCueFile));
  jixGadgetToolTip(g.txtCueFile, gs2ndCueFile);
  guiSetGadgetText(g.txtProdTitle, gr2ndProd.sTitle);
  WIM_setupGrdAddCues();
  for (int i = 1; i <= gn2ndLastCue; ++i) {
    setDerivedCueFields2(i, true);
    const tyCue& c = a2ndCue[i];
    const int j = c.nFirstSubIndex;
    const bool bMore = j > 0 && a2ndSub[j].nNextSubIndex > 0;
    const int r = guiAddGadgetItem(g.grdAddCues, i - 1, "");
    guiSetGadgetItemText(g.grdAddCues, r, c.sCue + (bMore ? "+" : ""), 1);
    guiSetGadgetItemText(g.grdAddCues, r, c.sDescr, 2);
    guiSetGadgetItemText(g.grdAddCues, r, j > 0 ? decode2ndSubType(a2ndSub[j].sSubType, j) : "", 3);
    guiSetGadgetItemColor(g.grdAddCues, r, GUI_COLOR_BACK, c.nBackColor);
    guiSetGadgetItemColor(g.grdAddCues, r, GUI_COLOR_FRONT, c.nTextColor);
  }
  autoFitGridCol(g.grdAddCues, 3);
  WIM_setupDevices();
  WIM_setButtons();
}

void WIM_setupDevices() {
  gaImportDev.clear();
  gaImportDev.reserve(513);
  const tyProd& p = gr2ndProd;
  addNamed(p.aAudioLogicalDevs, 1, 0);
  addNamed(p.aVidAudLogicalDevs, 2, 2);
  // Video capture has no devices on this system: the group adds none.
  addNamed(p.aLightingLogicalDevs, 4, -1);
  addNamed(p.aCtrlSendLogicalDevs, 5, -1);
  // Live inputs too: an imported live-input cue needs its inputs checked
  // and, when this production lacks them, created like any other device.
  addNamed(p.aLiveInputLogicalDevs, 6, 13);
  for (tyImportDev& e : gaImportDev) {
    switch (e.nDevGrp) {
      case 1: e.s1stLogicalDev = matchIn(grProd.aAudioLogicalDevs, e.s2ndLogicalDev, 0, false); break;
      case 2: e.s1stLogicalDev = matchIn(grProd.aVidAudLogicalDevs, e.s2ndLogicalDev, 0, false); break;
      case 4: e.s1stLogicalDev = matchIn(grProd.aLightingLogicalDevs, e.s2ndLogicalDev, e.nDevType, true); break;
      case 5: e.s1stLogicalDev = matchIn(grProd.aCtrlSendLogicalDevs, e.s2ndLogicalDev, e.nDevType, true); break;
      case 6: e.s1stLogicalDev = matchIn(grProd.aLiveInputLogicalDevs, e.s2ndLogicalDev, 0, false); break;
      default: break;
    }
  }
}

void WIM_setupGrdAddCues() { guiClearGadgetItems(gWIM.grdAddCues); }

void WIM_loadTargetCueCombo() {
  const int c = gWIM.cboTargetCue;
  guiClearGadgetItems(c);
  for (int i = 1; i <= gnLastCue; ++i) {
    const int n = guiAddGadgetItem(c, -1, buildCueForCBO(i));
    guiSetGadgetItemData(c, n, i);
  }
  const int nEnd = guiAddGadgetItem(c, -1, Lang("CueType", "End"));
  guiSetGadgetItemData(c, nEnd, gnLastCue + 1);
  const int nWanted = nEditCuePtr >= 1 && nEditCuePtr <= gnLastCue ? nEditCuePtr : gnLastCue + 1;
  int nSel = nEnd;
  for (int n = 0; n < guiCountGadgetItems(c); ++n)
    if (guiGetGadgetItemData(c, n) == nWanted) {
      nSel = n;
      break;
    }
  guiSetGadgetState(c, nSel);
}

void WIM_setButtons() {
  const int nRows = rowCount();
  int nTicked = 0;
  for (int r = 0; r < nRows; ++r) nTicked += ticked(r) ? 1 : 0;
  setEnabled(gWIM.cmdSelectAll, nRows > 0 && nTicked < nRows ? 1 : 0);
  setEnabled(gWIM.cmdClearAll, nTicked > 0 ? 1 : 0);
  setEnabled(gWIM.cmdAddSelected, nTicked > 0 ? 1 : 0);
}

void WIM_clearAll() {
  for (int r = 0; r < rowCount(); ++r) tick(r, false);
  WIM_setButtons();
}

void WIM_EventHandler(const tyGuiEvent& ev) {
  if (ev.window != WIM) return;
  const tyWIMGadgets& g = gWIM;
  if (ev.kind == GUI_EVENT_CLOSE_WINDOW) {
    WIM_Form_Unload();
  } else if (ev.kind == GUI_EVENT_SIZE) {
    WIM_Form_Resized(0);
  } else if (ev.kind == GUI_EVENT_MENU) {
    if (ev.menu == kMenuReturn && getEnabled(g.cmdAddSelected)) WIM_cmdAddSelected_Click();
    else if (ev.menu == kMenuEscape) WIM_Form_Unload();
  } else if (ev.kind == GUI_EVENT_GADGET) {
    const int n = ev.gadget;
    if (n == g.grdAddCues) {
      if (ev.type == GUI_TYPE_LEFT_CLICK || ev.type == GUI_TYPE_CHANGE) WIM_setButtons();
      return;
    }
    if (ev.type != GUI_TYPE_LEFT_CLICK) return;
    if (n == g.cmdAddSelected) WIM_cmdAddSelected_Click();
    else if (n == g.cmdBrowse) WIM_cmdBrowse_Click();
    else if (n == g.cmdClearAll) WIM_clearAll();
    else if (n == g.cmdClose) WIM_Form_Unload();
    else if (n == g.cmdHelp) displayHelpTopic("jix_import.htm");
    else if (n == g.cmdFavorites) {
      WFF_setupFavFilesForm(WIM, 0);
      WFF_Form_Show(WIM, 1, 1);
    } else if (n == g.cmdSelectAll) {
      for (int r = 0; r < rowCount(); ++r) tick(r, true);
      WIM_setButtons();
    }
  }
}
