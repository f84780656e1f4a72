// The import-devices window: choosing and reading the other production,
// its device maps and logical devices in the grid with their assignments in
// the map shown, and the buttons. The import itself is in ImportDevsAdd.cpp.
#include "dialogs/fmImportDevs.h"

#include <algorithm>
#include <cmath>

#include "common/Codecs.h"
#include "common/StringUtils.h"
#include "control/Network.h"
#include "devmap/DevMapHandler.h"
#include "dialogs/fmFavFiles.h"
#include "dialogs/fmImport.h"
#include "editor/CueEditor.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/CueFileLifecycle.h"
#include "prodfile/CueFileValues.h"
#include "startup/Defaults.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "ui/InterfaceUtils.h"
#include "ui/MyGrid.h"
#include "ui/PreWindows.h"
#include "windows/EditorBuilders.h"

// Indexed by grid row, so entry 0 belongs to the title row and holds nothing. The vector is grown
// in steps and may be longer than the filled grid; its size therefore says nothing about how many
// rows are in use.
std::vector<tyWIDRowInfo> gaWIDRowInfo;
// The last row filled, 0 when the grid is empty. Loops over the row records run from 1 to this
// value.
int gnWIDMaxRow = 0;

namespace {

constexpr int kMenuReturn = 1, kMenuEscape = 2;
constexpr int kTitleBack = 0xF5F5F5, kHeadingBack = 0xE8E8E8;
constexpr int kDeviceColWidth = 400;
// These numbers are also handed to decodeDevGrpL and getDevMapDevPtrForImportLogicalDev and kept
// in the row records, so they cannot be renumbered here alone.
constexpr int kGrpAudio = 1, kGrpVidAud = 2, kGrpLighting = 4, kGrpCtrlSend = 5, kGrpLive = 6, kGrpCueCtrl = 7,
              kGrpInGrp = 8;
// The groups listed, in the order of the grid; video capture never is.
constexpr int kListedGroups[] = {kGrpAudio, kGrpVidAud, kGrpLive, kGrpInGrp, kGrpLighting, kGrpCtrlSend, kGrpCueCtrl};

int gnLaidOutWidth = -1, gnLaidOutHeight = -1;
// Style ids handed out by the grid of the open window. They are -1 until WID_setupGrdDevs has run
// and again after the window closes.
int gnHeadingStyle = -1, gnTickStyle = -1;

// Texts built on first use.
struct tyWIDTexts {
  bool bBuilt = false;
  std::string sMono, sStereo, sChannels, sShowing;
};
tyWIDTexts& texts() {
  static tyWIDTexts t;
  if (!t.bBuilt) {
    t.sMono = lowerCaseText(Lang("Common", "mono"));
    t.sStereo = lowerCaseText(Lang("Common", "stereo"));
    t.sChannels = lowerCaseText(Lang("Common", "Channels"));
    t.sShowing = " (" + Lang("WID", "showing") + ")";
    t.bBuilt = true;
  }
  return t;
}

tyWindowPos& savedPosition() { return windowPrefs("ImportDevs"); }
int grid() { return gWID.grdDevs; }
// No bounds check: r must lie between 1 and gnWIDMaxRow. The reference is lost when
// WID_storeRowInfo grows the vector.
const tyWIDRowInfo& row(int r) { return gaWIDRowInfo[static_cast<size_t>(r)]; }
// Heading rows carry their title in column 1, where the other rows keep the tick, so code that
// writes or counts ticks must ask this first.
bool tickRow(int r) { return row(r).nRowType == WID_ROW_DEVMAP || row(r).nRowType == WID_ROW_DEV; }

std::string rtrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The name of slot n of a group in gr2ndProd, and its device type.
std::string slotName(int nGrp, int n) {
  // The index is not checked; callers take n from slotCount for the same group. An unknown group
  // gives an empty name.
  const tyProd& p = gr2ndProd;
  switch (nGrp) {
    case kGrpAudio: return p.aAudioLogicalDevs[static_cast<size_t>(n)].sLogicalDev;
    case kGrpVidAud: return p.aVidAudLogicalDevs[static_cast<size_t>(n)].sLogicalDev;
    case kGrpLive: return p.aLiveInputLogicalDevs[static_cast<size_t>(n)].sLogicalDev;
    case kGrpInGrp: return p.aInGrps[static_cast<size_t>(n)].sInGrpName;
    case kGrpLighting: return p.aLightingLogicalDevs[static_cast<size_t>(n)].sLogicalDev;
    case kGrpCtrlSend: return p.aCtrlSendLogicalDevs[static_cast<size_t>(n)].sLogicalDev;
    case kGrpCueCtrl: return p.aCueCtrlLogicalDevs[static_cast<size_t>(n)].sLogicalDev;
    default: return "";
  }
}
// Input groups have no device type and give -1, like an unknown group.
int slotType(int nGrp, int n) {
  const tyProd& p = gr2ndProd;
  switch (nGrp) {
    case kGrpAudio: return p.aAudioLogicalDevs[static_cast<size_t>(n)].nDevType;
    case kGrpVidAud: return p.aVidAudLogicalDevs[static_cast<size_t>(n)].nDevType;
    case kGrpLive: return p.aLiveInputLogicalDevs[static_cast<size_t>(n)].nDevType;
    case kGrpLighting: return p.aLightingLogicalDevs[static_cast<size_t>(n)].nDevType;
    case kGrpCtrlSend: return p.aCtrlSendLogicalDevs[static_cast<size_t>(n)].nDevType;
    case kGrpCueCtrl: return p.aCueCtrlLogicalDevs[static_cast<size_t>(n)].nDevType;
    default: return -1;
  }
}
int slotCount(int nGrp) {
  const tyProd& p = gr2ndProd;
  switch (nGrp) {
    case kGrpAudio: return static_cast<int>(p.aAudioLogicalDevs.size());
    case kGrpVidAud: return static_cast<int>(p.aVidAudLogicalDevs.size());
    case kGrpLive: return static_cast<int>(p.aLiveInputLogicalDevs.size());
    case kGrpInGrp: return static_cast<int>(p.aInGrps.size());
    case kGrpLighting: return static_cast<int>(p.aLightingLogicalDevs.size());
    case kGrpCtrlSend: return static_cast<int>(p.aCtrlSendLogicalDevs.size());
    case kGrpCueCtrl: return static_cast<int>(p.aCueCtrlLogicalDevs.size());
    default: return 0;
  }
}
// Whether slot n of the group is listed.
bool slotListed(int nGrp, int n) {
  // Audio outputs need both the right type and a name. Cue control goes by the type alone, and the
  // remaining groups by the name alone.
  if (nGrp == kGrpAudio) return slotType(nGrp, n) == JIX_DEVTYPE_AUDIO_OUT && !slotName(nGrp, n).empty();
  if (nGrp == kGrpCueCtrl) return slotType(nGrp, n) != JIX_DEVTYPE_NONE;
  return !slotName(nGrp, n).empty();
}
// Whether the group has a heading: audio outputs always, cue control when a
// named slot has a device, the others when a slot is named.
bool groupListed(int nGrp) {
  if (nGrp == kGrpAudio) return true;
  if (nGrp == kGrpCueCtrl) {
    for (int n = 0; n < slotCount(nGrp); ++n)
      if (!slotName(nGrp, n).empty() && slotType(nGrp, n) != JIX_DEVTYPE_NONE) return true;
    return false;
  }
  return WID_countImportDevices(nGrp) > 0;
}

// The maps listed: the one the file marks as selected first, then the
// others in table order; control maps never.
std::vector<int> listedMaps() {
  // Returns indexes into gaDevMapForImport, not copies. With maps A, B (selected), C (a control
  // map) and D, the first pass adds 1 and the second adds 0 and 3, giving 1, 0, 3. If no map has
  // the selected name, the result is plain table order.
  std::vector<int> a;
  // Bounded by both the stored last index and the real table size: a last index of 4 with three
  // entries gives 2. An empty table gives -1, so neither loop runs.
  const int nLast = std::min(gnLastDevMapForImport, static_cast<int>(gaDevMapForImport.size()) - 1);
  for (int m = 0; m <= nLast; ++m)
    if (!gaDevMapForImport[static_cast<size_t>(m)].bDevMapC &&
        gaDevMapForImport[static_cast<size_t>(m)].sDevMapName == gs2ndSelectedDevMap)
      a.push_back(m);
  for (int m = 0; m <= nLast; ++m)
    if (!gaDevMapForImport[static_cast<size_t>(m)].bDevMapC &&
        gaDevMapForImport[static_cast<size_t>(m)].sDevMapName != gs2ndSelectedDevMap)
      a.push_back(m);
  return a;
}

// Gives null when the lookup finds no entry within gaDevForImport, so callers must test the
// result. The pointer goes into that vector and must not be kept across a reload.
const tyDev* importDev(int nGrp, const std::string& sName, int nMapPtr) {
  const int d = getDevMapDevPtrForImportLogicalDev(nGrp, sName, nMapPtr);
  return d >= 0 && d < static_cast<int>(gaDevForImport.size()) ? &gaDevForImport[static_cast<size_t>(d)] : nullptr;
}

std::string headingText(int nGrp) { return LangWithParams("WEP", "tbsDevices", WID_devGrpText(nGrp)); }

void setRowStyles(int r, int nType) {
  const int c = grid();
  if (nType == WID_ROW_HEADING) {
    // A heading spans both columns, so its text goes into column 1 alone. The merge outlives the
    // fill, which is why WID_loadGrdDevs undoes it before rows are given new roles.
    MyGrid_MergeBlock(c, r, 1, r, 2);
    MyGrid_AssignStyle(c, r, 1, gnHeadingStyle);
    MyGrid_AssignStyle(c, r, 2, gnHeadingStyle);
  } else {
    MyGrid_AssignStyle(c, r, 1, gnTickStyle);
    MyGrid_AssignStyle(c, r, 2, 0);
  }
}

// The control-device text behind the name: the device type, then the
// physical device of the control map or, lacking it, the remote kind or
// the network address.
std::string ctrlRowText(int nGrp, int n) {
  const std::string sName = slotName(nGrp, n);
  const int nType = slotType(nGrp, n);
  std::string s = sName + ": " + decodeDevTypeL(nType);
  // A map index of -1 asks for the control map's entry. Without one, the row shows just the name
  // and the type.
  const tyDev* d = importDev(nGrp, sName, -1);
  if (!d) return s;
  if (!d->sPhysicalDev.empty()) return s + ": " + d->sPhysicalDev;
  int nRemote = 0, nRole = -1;
  bool bNetwork = false;
  if (nGrp == kGrpCtrlSend) {
    const tyCtrlSendLogicalDev& l = gr2ndProd.aCtrlSendLogicalDevs[static_cast<size_t>(n)];
    nRemote = l.nRemoteDev;
    nRole = l.nNetworkRole;
    bNetwork = nType == JIX_DEVTYPE_NETWORK_OUT;
    // A known remote kind wins over the address, so host and port appear only when this is 0.
    if (nRemote != 0) return s + ": " + decodeCtrlNetworkRemoteDevL(nRemote);
  } else if (nGrp == kGrpCueCtrl) {
    const tyCueCtrlLogicalDev& l = gr2ndProd.aCueCtrlLogicalDevs[static_cast<size_t>(n)];
    nRemote = l.nRemoteDev;
    nRole = l.nNetworkRole;
    bNetwork = nType == JIX_DEVTYPE_NETWORK_IN;
    if (nRemote != 0) return s + ": " + decodeCueNetworkRemoteDevL(nRemote);
  }
  // Lighting devices end here, since neither branch above sets bNetwork for them.
  if (!bNetwork) return s;
  // Role 0 shows the remote end, as in "stage:9000"; role 1 shows just the local port, as in
  // "8000". Other roles add nothing.
  if (nRole == 0) return s + ": " + d->sRemoteHost + ":" + std::to_string(d->nRemotePort);
  if (nRole == 1) return s + ": " + std::to_string(d->nLocalPort);
  return s;
}

// 1 and 2 have words of their own; other counts are spelt out, so 6 gives "6" and the translated
// word for channels, and 0 is treated the same way.
std::string channelText(int nChans) {
  const tyWIDTexts& t = texts();
  if (nChans == 1) return t.sMono;
  if (nChans == 2) return t.sStereo;
  return std::to_string(nChans) + " " + t.sChannels;
}

void tickAll(bool bOn) {
  for (int r = 1; r <= gnWIDMaxRow; ++r)
    if (tickRow(r)) MyGrid_SetText(grid(), r, 1, bOn ? "1" : "0");
  // Changing the ticks can change which map is shown. After clearing all, no map is ticked, and
  // the refresh takes the assignments and the "showing" suffix away.
  WID_refreshGrdDevs();
  WID_setButtons();
}

}  // namespace

// ---------------------------------------------------------------- the window

void WID_Form_Show(int bModal) {
  if (!guiIsWindow(WID)) WID_Form_Load();
  // Loading can fail to create the window, so it is tested again before use.
  if (!guiIsWindow(WID)) return;
  setWindowModal(WID, bModal, 0, 0);
  setWindowVisible(WID, 1);
  guiSetActiveWindow(WID);
}

void WID_Form_Load() {
  if (!guiIsWindow(WID) && !createfmImportDevs()) return;
  // With no place saved this centres the window, which its builder does not.
  setFormPosition(WID, savedPosition(), -1, false);
  WID_Form_Resized(1);
  // A window built anew shows no production until one is chosen.
  gaWIDRowInfo.assign(1, tyWIDRowInfo{});
  gnWIDMaxRow = 0;
  // Must come before any fill, because setRowStyles uses the style ids made here.
  WID_setupGrdDevs();
  WID_setButtons();
  setWindowVisible(WID, 1);
}

void WID_Form_Unload() {
  if (!guiIsWindow(WID)) return;
  // The position has to be read while the window still exists.
  getFormPosition(WID, savedPosition(), true);
  unsetWindowModal(WID, 0);
  jixCloseWindow(WID);
  // Clears the gadget ids along with the window; the sizes and style ids below go for the same
  // reason, as they describe a window that is gone.
  gWID = tyWIDGadgets();
  gnLaidOutWidth = gnLaidOutHeight = -1;
  gnHeadingStyle = gnTickStyle = -1;
  if (guiIsWindow(WET)) guiSetActiveWindow(WET);
}

// The controls keep their places; only the size is noted.
void WID_Form_Resized(int bForce) {
  const int w = guiWindowWidth(WID), h = guiWindowHeight(WID);
  if (!bForce && w == gnLaidOutWidth && h == gnLaidOutHeight) return;
  gnLaidOutWidth = w;
  gnLaidOutHeight = h;
}

void WID_setupGrdDevs() {
  const int c = grid();
  tyMyGrid* g = MyGrid_Record(c);
  if (!g) return;
  MyGrid_NoRedraw(c);
  MyGrid_SetColor(c, 3, -1);  // no current-cell frame
  // The column titles: "Select" centred, "Device" to the left.
  for (int nCol : {1, 2}) {
    MyGrid_AddNewStyle(c, 0, nCol);
    MyGrid_LastStyle_BackColor(c, kTitleBack);
    MyGrid_LastStyle_Align(c, nCol == 1 ? 1 : 0);
  }
  MyGrid_SetText(c, 0, 1, Lang("Common", "Select"));
  MyGrid_SetText(c, 0, 2, Lang("Common", "Device"));
  // Scaled to the screen: at a factor of 1.5 the 400 becomes 600.
  MyGrid_SetColWidth(c, 2, static_cast<int>(std::lround(kDeviceColWidth * _ScaleDPI_X_)));
  // The tick column as wide as its title in the language, never narrower than built.
  const int nTickWidth = g->nColWidth[1];
  MyGrid_AutoWidth(c, 1);
  if (g->nColWidth[1] < nTickWidth) MyGrid_SetColWidth(c, 1, nTickWidth);
  // The heading and tick-box styles serve every fill.
  gnHeadingStyle = MyGrid_AddNewStyle(c);
  MyGrid_LastStyle_BackColor(c, kHeadingBack);
  MyGrid_LastStyle_Align(c, 0);
  MyGrid_LastStyle_Editable(c, 0);
  gnTickStyle = MyGrid_AddNewStyle(c);
  MyGrid_LastStyle_Align(c, 1);
  MyGrid_LastStyle_CellType(c, 1);
  MyGrid_LastStyle_Editable(c, 1);
  // At least 1, since the next line divides by it.
  const int nTitleHeight = std::max(1, MyGrid_GetAttribute(c, 4, 0));
  // Whole title-row heights that fit into the grid: a grid 300 high with a title of 20 gives 15.
  // The result never drops below 1.
  MyGrid_SetAttribute(c, 22, std::max(1, g->nHeight / nTitleHeight));
  MyGrid_HideCol(c, 0, 1);
  MyGrid_Redraw(c);
  if (g->nTopRow != 1 || g->nLeftCol != 1) MyGrid_ShowCell(c, 1, 1, false);
}

void WID_storeRowInfo(int nRow, int nRowType, int nDevGrp, int nDevNo, const std::string& sLogicalDev,
                      const std::string& sDevMapName, int nDevMapPtr) {
  // Row 0 holds the column titles and gets no record.
  if (nRow < 1) return;
  // Grows with room to spare: storing row 1 in a vector of one entry makes it 12 long, so rows 2
  // to 11 need no further resize.
  if (nRow >= static_cast<int>(gaWIDRowInfo.size())) gaWIDRowInfo.resize(static_cast<size_t>(nRow) + 11);
  tyWIDRowInfo& r = gaWIDRowInfo[static_cast<size_t>(nRow)];
  r.nRow = nRow;
  r.nRowType = nRowType;
  r.nDevGrp = nDevGrp;
  r.nDevNo = nDevNo;
  r.sLogicalDev = sLogicalDev;
  r.sDevMapName = sDevMapName;
  r.nDevMapPtr = nDevMapPtr;
  // This only ever raises the maximum, so a new fill must first set it back to 0.
  if (nRow > gnWIDMaxRow) gnWIDMaxRow = nRow;
}

// Counts named slots whatever their device type, so for audio outputs it can exceed the number of
// rows listed.
int WID_countImportDevices(int nDevGrp) {
  int n = 0;
  for (int d = 0; d < slotCount(nDevGrp); ++d) n += slotName(nDevGrp, d).empty() ? 0 : 1;
  return n;
}

// Must agree row for row with the loops in WID_loadGrdDevs, which is why both use listedMaps,
// groupListed and slotListed. The starting 1 is the device-maps heading. Two maps, three audio
// outputs and one live input, with nothing else listed, give 1 + 2 + (1 + 3) + (1 + 1) = 9.
int WID_calcRowsReqd() {
  int n = 1 + static_cast<int>(listedMaps().size());
  for (int nGrp : kListedGroups) {
    if (!groupListed(nGrp)) continue;
    ++n;
    for (int d = 0; d < slotCount(nGrp); ++d) n += slotListed(nGrp, d) ? 1 : 0;
  }
  return n;
}

void WID_cmdBrowse_Click() {
  const std::string sChosen = askForProductionToImport();
  // Cancelling leaves the production already shown untouched.
  if (sChosen.empty()) return;
  guiSetGadgetText(gWID.txtCueFile, getFileNamePart(sChosen));
  jixGadgetToolTip(gWID.txtCueFile, sChosen);
  setMouseCursorBusy();
  // The path and folder are stored before the load, which is called without arguments.
  gs2ndCueFile = sChosen;
  gsImportFolder = cfv::folderOf(sChosen);
  WIM_load2ndCueFile();
  listAllDevMapsForImport();
  // Comes last because the grid is filled from both gr2ndProd and gaDevMapForImport.
  WID_displayOtherProdInfo();
  setMouseCursorNormal();
}

void WID_displayOtherProdInfo() {
  if (!guiIsWindow(WID)) return;
  guiSetGadgetText(gWID.txtCueFile, getFileNamePart(gs2ndCueFile));
  jixGadgetToolTip(gWID.txtCueFile, gs2ndCueFile);
  guiSetGadgetText(gWID.txtProdTitle, gr2ndProd.sTitle);
  WID_loadGrdDevs();
  // The buttons are worked out from the row records and ticks, so the grid must be filled first.
  WID_setButtons();
}

void WID_loadGrdDevs() {
  const int c = grid();
  if (!MyGrid_Record(c)) return;
  texts();
  MyGrid_NoRedraw(c);
  // Uses the records of the previous fill, so it must run before gnWIDMaxRow is reset. A merged
  // block left behind would cover the tick box of a map or device that lands on that row.
  for (int r = 1; r <= gnWIDMaxRow; ++r)
    if (row(r).nRowType == WID_ROW_HEADING) MyGrid_UnmergeBlock(c, r, 1);
  gnWIDMaxRow = 0;
  MyGrid_SetRowCount(c, WID_calcRowsReqd());
  MyGrid_NoRedraw(c);
  int r = 1;
  MyGrid_SetText(c, r, 1, Lang("Common", "DevMaps"));
  setRowStyles(r, WID_ROW_HEADING);
  WID_storeRowInfo(r, WID_ROW_HEADING, 0, -1, "", "", -1);
  for (int m : listedMaps()) {
    const tyDevMap& map = gaDevMapForImport[static_cast<size_t>(m)];
    std::string s = map.sDevMapName;
    if (map.sDevMapName == gs2ndSelectedDevMap) s += " (" + lowerCaseText(Lang("Common", "Selected")) + ")";
    s += " [" + decodeAudioDriverL(map.nAudioDriver) + "]";
    ++r;
    setRowStyles(r, WID_ROW_DEVMAP);
    // Each map and device starts ticked. As listedMaps puts the selected map first, its
    // assignments are the ones shown after a fill.
    MyGrid_SetText(c, r, 1, "1");
    MyGrid_SetText(c, r, 2, s);
    WID_storeRowInfo(r, WID_ROW_DEVMAP, 0, -1, "", map.sDevMapName, m);
  }
  for (int nGrp : kListedGroups) {
    if (!groupListed(nGrp)) continue;
    ++r;
    setRowStyles(r, WID_ROW_HEADING);
    MyGrid_SetText(c, r, 1, headingText(nGrp));
    MyGrid_SetText(c, r, 2, "");
    WID_storeRowInfo(r, WID_ROW_HEADING, nGrp, -1, "", "", -1);
    for (int d = 0; d < slotCount(nGrp); ++d) {
      if (!slotListed(nGrp, d)) continue;
      ++r;
      setRowStyles(r, WID_ROW_DEV);
      MyGrid_SetText(c, r, 1, "1");
      const bool bCtrl = nGrp == kGrpLighting || nGrp == kGrpCtrlSend || nGrp == kGrpCueCtrl;
      // Control texts are final here, as the refresh skips them. The other names are only a start,
      // completed with channels and assignments by WID_refreshGrdDevs.
      MyGrid_SetText(c, r, 2, bCtrl ? ctrlRowText(nGrp, d) : slotName(nGrp, d));
      WID_storeRowInfo(r, WID_ROW_DEV, nGrp, d, slotName(nGrp, d), "", -1);
    }
  }
  // Also turns redrawing back on, which was switched off at the start of the fill.
  WID_refreshGrdDevs();
}

void WID_refreshGrdDevs() {
  const int c = grid();
  if (!MyGrid_Record(c)) return;
  const tyWIDTexts& t = texts();
  const int nShown = WID_getFirstSelectedDevMapPtr();
  std::string sSuffix;
  if (nShown >= 0) {
    sSuffix = t.sShowing;
    const std::string sName = "\"" + gaDevMapForImport[static_cast<size_t>(nShown)].sDevMapName + "\"";
    // The translated text may place the map name through "$1"; without that mark it is used as it
    // stands.
    if (const size_t p = sSuffix.find("$1"); p != std::string::npos) sSuffix.replace(p, 2, sName);
  }
  for (int r = 1; r <= gnWIDMaxRow; ++r) {
    const tyWIDRowInfo& i = row(r);
    const bool bAssigned = i.nDevGrp == kGrpAudio || i.nDevGrp == kGrpLive || i.nDevGrp == kGrpVidAud;
    if (i.nRowType == WID_ROW_HEADING && bAssigned) {
      // Rebuilt from scratch each time, so an old map name does not linger when another map, or
      // none, is shown.
      MyGrid_SetText(c, r, 1, rtrim(headingText(i.nDevGrp) + sSuffix));
      continue;
    }
    if (i.nRowType != WID_ROW_DEV) continue;
    // Starts again from the stored name rather than the cell text, so repeated refreshes do not
    // pile up suffixes. A mono live input "Mic" on "Card A" with inputs "1" becomes "Mic (mono):
    // Card A: 1", and just "Mic (mono)" when no map is ticked.
    std::string s = i.sLogicalDev;
    if (i.nDevGrp == kGrpAudio)
      s += " (" + channelText(gr2ndProd.aAudioLogicalDevs[static_cast<size_t>(i.nDevNo)].nNumChans) + ")";
    else if (i.nDevGrp == kGrpLive)
      s += " (" + channelText(gr2ndProd.aLiveInputLogicalDevs[static_cast<size_t>(i.nDevNo)].nNumInputChans) + ")";
    else if (i.nDevGrp != kGrpVidAud && i.nDevGrp != kGrpInGrp)
      continue;
    if (bAssigned && nShown >= 0)
      if (const tyDev* d = importDev(i.nDevGrp, i.sLogicalDev, nShown)) {
        s += ": " + d->sPhysicalDev;
        const std::string& sChans = i.nDevGrp == kGrpLive ? d->sInputs : d->sOutputs;
        if (!sChans.empty()) s += ": " + sChans;
      }
    MyGrid_SetText(c, r, 2, s);
  }
  MyGrid_Redraw(c);
}

// Goes by grid order and returns an index into gaDevMapForImport, not a row. If the maps in rows 2
// to 4 have indexes 1, 0 and 3 and row 2 is unticked, the result is 0. With no map ticked it is
// -1.
int WID_getFirstSelectedDevMapPtr() {
  for (int r = 1; r <= gnWIDMaxRow; ++r)
    if (row(r).nRowType == WID_ROW_DEVMAP && WID_rowTicked(r)) return row(r).nDevMapPtr;
  return -1;
}

std::string WID_devGrpText(int nDevGrp) { return nDevGrp == kGrpInGrp ? Lang("DevGrp", "InGrp") : decodeDevGrpL(nDevGrp); }

// The tick is the cell text "1". The answer means nothing for a heading, so callers check the row
// type first.
bool WID_rowTicked(int nRow) { return MyGrid_GetText(grid(), nRow, 1) == "1"; }

// With five tickable rows and three ticked, both Select All and Clear All are enabled; with all
// five ticked, only Clear All is. An empty grid disables all three buttons.
void WID_setButtons() {
  int nRows = 0, nTicked = 0;
  bool bImportable = false;
  for (int r = 1; r <= gnWIDMaxRow; ++r) {
    if (!tickRow(r)) continue;
    ++nRows;
    if (!WID_rowTicked(r)) continue;
    ++nTicked;
    // A ticked device is enough by itself, while a map row must also carry a valid index.
    if (row(r).nRowType == WID_ROW_DEV || row(r).nDevMapPtr >= 0) bImportable = true;
  }
  setEnabled(gWID.cmdSelectAll, nRows > 0 && nTicked < nRows ? 1 : 0);
  setEnabled(gWID.cmdClearAll, nTicked > 0 ? 1 : 0);
  setEnabled(gWID.cmdImportDevs, bImportable ? 1 : 0);
}

void WID_cmdSelectAll_Click() { tickAll(true); }
void WID_cmdClearAll_Click() { tickAll(false); }

void WID_EventHandler(const tyGuiEvent& ev) {
  if (ev.window != WID) return;
  const tyWIDGadgets& g = gWID;
  if (ev.kind == GUI_EVENT_CLOSE_WINDOW) {
    WID_Form_Unload();
  } else if (ev.kind == GUI_EVENT_SIZE) {
    MyGrid_DispatchEvent(ev.kind, ev.window, ev.gadget, ev.type);
    WID_Form_Resized(0);
  } else if (ev.kind == GUI_EVENT_MENU) {
    // The key arrives as a menu event and not through the button, so the button's enabled state is
    // checked here.
    if (ev.menu == kMenuReturn && getEnabled(g.cmdImportDevs)) WID_cmdImportDevs_Click();
    else if (ev.menu == kMenuEscape) WID_Form_Unload();
  } else if (ev.kind == MYGRID_EVENT_CHANGED && ev.gadget == g.grdDevs) {
    const int r = MyGrid_GetAttribute(g.grdDevs, 14);
    // The row is checked against the filled range before its record is read. Only a map's tick can
    // change the assignments shown; a device's tick affects the buttons alone.
    if (r >= 1 && r <= gnWIDMaxRow && row(r).nRowType == WID_ROW_DEVMAP) WID_refreshGrdDevs();
    WID_setButtons();
  } else if (ev.kind == GUI_EVENT_GADGET) {
    // The grid sees gadget events first, and one it reports as handled goes no further.
    if (MyGrid_DispatchEvent(ev.kind, ev.window, ev.gadget, ev.type)) return;
    const int n = ev.gadget;
    if (n == g.grdDevs) {
      MyGrid_ManageEvent(g.grdDevs, ev.type);
      return;
    }
    if (ev.type != GUI_TYPE_LEFT_CLICK) return;
    if (n == g.cmdBrowse) WID_cmdBrowse_Click();
    else if (n == g.cmdCancel) WID_Form_Unload();
    else if (n == g.cmdClearAll) WID_cmdClearAll_Click();
    else if (n == g.cmdSelectAll) WID_cmdSelectAll_Click();
    else if (n == g.cmdHelp) displayHelpTopic("jix_import_devs.htm");
    else if (n == g.cmdImportDevs) WID_cmdImportDevs_Click();
    else if (n == g.cmdFavorites) {
      WFS_setupFavFileSelectorForm(WID, 0);
      WFS_Form_Show(WID, 1, 2);
    }
  }
}
