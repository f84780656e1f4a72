// The audio output device pane: the production's audio output devices (A1 to
// A512) with their mapping to this computer's outputs, and the default
// settings and test tone of the selected device.
#include <algorithm>
#include <string>

#include "platform/gui/Gui.h"
#include "startup/Lang.h"
#include "ui/PreWindows.h"
#include "windows/DevPaneCommon.h"
#include "windows/DevPanes.h"

using namespace devpane;

namespace {

// Builds the audio output pane: the mapping box and column captions above, a scrolling list of
// device rows in the middle, and a two-tab detail panel below. The list is laid out for the
// maximum number of devices, but at first it gets just the rows near the top of the view.
// WEP_audRowsInView works out how many rows a scroll position needs, and WEP_buildAudRows adds the
// missing ones and fits them into the Tab order. The shared nAudRowsBuilt records how far the rows
// go, so rows are built without gaps from index 0.
constexpr int kListY = 105;
// The left edge shared by the mapping box and the captions over the physical device columns.
constexpr int kMapX = 214;

void buildMappingBox(int nWidth, int nDevMapLabelWidth) {
  tyWEPDevGadgets& g = gWEPDev;
  // Starts at 214 units and is 216 narrower than the pane, which leaves about 2 units free on the
  // right.
  g.cntAudDevMap = mapContainer(X(kMapX), 0, nWidth - X(216), Y(84), GUI_CONTAINER_FLAT, "cntAudDevMap");
  g.lblAudMapping = label(X(9), Y(4), X(343), Y(18), Lang("WEP", "lblMapping"), 0, "lblAudMapping", kFontBoldUnderlined);
  mapColor(g.lblAudMapping);
  g.lblAudDevMap = label(X(4), Y(27), nDevMapLabelWidth, Y(17), Lang("WEP", "lblDevMap"), GUI_TEXT_RIGHT, "lblAudDevMap");
  sizeLabelToText(g.lblAudDevMap, nDevMapLabelWidth);  // a longer caption moves its combo along
  mapColor(g.lblAudDevMap);
  // Placed after its label was sized, so the combo moves right when the caption needs more room.
  g.cboDevMap = combo(rightOf(g.lblAudDevMap) + X(7), Y(23), X(200), "cboDevMap");
  onThisComputerTip(g.cboDevMap, g.lblAudDevMap);
  g.lnAudDevices = line(0, Y(51), guiGadgetWidth(g.cntAudDevMap), Y(1), "lnAudDevices");
  g.lblAudioDriver[0] = label(X(4), Y(60), X(68), Y(17), Lang("WEP", "lblAudioDriver"), GUI_TEXT_RIGHT, "lblAudioDriver[0]");
  sizeLabelToText(g.lblAudioDriver[0], X(68));
  mapColor(g.lblAudioDriver[0]);
  // Wider than 150, for the drivers' longer names in some languages.
  g.cboAudioDriver = combo(rightOf(g.lblAudioDriver[0]) + X(7), Y(56), X(165), "cboAudioDriver");
  onThisComputerTip(g.cboAudioDriver, g.lblAudioDriver[0]);
  g.cmdDriverSettings[0] = button(rightOf(g.cboAudioDriver) + X(12), Y(55), X(120), Y(23),
                                  LangEllipsis("WEP", "cmdDriverSettings"), "cmdDriverSettings[0]");
  // Ends the mapping box, so the captions that follow are made in the pane and not inside it.
  jixCloseGadgetList();
}

void buildPhysCaptions(int nWidth) {
  tyWEPDevGadgets& g = gWEPDev;
  g.cntAudPhysDevLabels = physCaptions(X(kMapX), Y(84), nWidth, "cntAudPhysDevLabels");
  g.lblAudPhysical = label(X(8), Y(4), X(160), Y(15), Lang("WEP", "lblPhysical"), 0, "lblAudPhysical");
  // Each caption from here on is placed from the one before it, so changing one width shifts the
  // rest of the line.
  g.lblOutputRange = label(rightOf(g.lblAudPhysical) + X(2), Y(4), X(51), Y(15), Lang("WEP", "lblOutputRange"), 0,
                           "lblOutputRange");
  g.lblGain = label(rightOf(g.lblOutputRange) + X(2), Y(4), X(94), Y(15), Lang("WEP", "lblGain"), GUI_TEXT_CENTER, "lblGain");
  g.lblGainDB = label(rightOf(g.lblGain) + X(14), Y(4), X(17), Y(15), Lang("Common", "DB"), GUI_TEXT_CENTER, "lblGainDB");
  g.lblAudActive = label(rightOf(g.lblGainDB) + X(8), Y(4), X(106), Y(15), Lang("WEP", "lblActive"), 0, "lblAudActive");
  // The last caption gets its final width before it is handed to closePhysCaptions below.
  sizeLabelToText(g.lblAudActive);
  for (int n : {g.lblAudPhysical, g.lblOutputRange, g.lblGain, g.lblGainDB, g.lblAudActive}) mapColor(n);
  closePhysCaptions(g.cntAudPhysDevLabels, g.lblAudActive, "lnAudVertSep", g.lnAudVertSep);
}

void buildRow(int i) {
  tyWEPDevGadgets& g = gWEPDev;
  // Multiplies the scaled height, so rows meet exactly on whole pixels; scaling the product could
  // leave a row a pixel off.
  const int y = i * Y(JIX_DEVROW_HEIGHT);
  // This label must stay the first gadget of a row and chkAudActive the last, because
  // WEP_buildAudRows walks the numbers between them to set the Tab order.
  g.lblAudDevNo[i] = numberField(X(2), i, "A", indexed("lblAudDevNo", i));
  g.txtAudLogicalDev[i] = field(rightOf(g.lblAudDevNo[i]) + X(2), y, X(68), indexed("txtAudLogicalDev", i));
  g.cboNumChans[i] = channelsCombo(g.txtAudLogicalDev[i], y, 16, indexed("cboNumChans", i));
  const int xPhys = rightOf(g.cboNumChans[i]) + X(6);
  // Reaches from just right of the channels combo to the list's inner edge. Positions inside it
  // start again from 0.
  g.cntAudPhysDev[i] = mapContainer(xPhys, y, deviceListInnerWidth(g.scaAudDevs) - xPhys, Y(21), 0,
                                    indexed("cntAudPhysDev", i));
  g.cboAudPhysicalDev[i] = combo(X(7), 0, X(160), indexed("cboAudPhysicalDev", i), GUI_COMBO_REPICK);
  g.cboOutputRange[i] = combo(rightOf(g.cboAudPhysicalDev[i]) + X(2), 0, X(60), indexed("cboOutputRange", i));
  const int xGain = rightOf(g.cboOutputRange[i]) + X(2);
  // The slider's name counts from 1 where the other names count from 0: row 0 has "PR_OutputGain1"
  // beside "cboOutputRange[00]" or its like.
  g.PR_OutputGain[i] = slider("PR_OutputGain" + std::to_string(i + 1), g.cntAudPhysDev[i], xGain, 0, X(94), Y(21),
                              kSliderLevel);
  // Worked out from the slider's start and width, not from rightOf as with the ordinary gadgets.
  g.txtOutputGainDB[i] = field(xGain + X(94) + X(2), 0, X(34), indexed("txtOutputGainDB", i));
  setNumberField(g.txtOutputGainDB[i]);
  g.chkAudActive[i] = activeCheck(rightOf(g.txtOutputGainDB[i]) + X(4), Y(2), indexed("chkAudActive", i));
  jixCloseGadgetList();  // cntAudPhysDev[i]
}

void buildDefaultSettingsTab() {
  tyWEPDevGadgets& g = gWEPDev;
  g.cntAudDfltSettings = addTabContainer(g.pnlAudDevDetail, "", 0, "cntAudDfltSettings");
  g.chkAutoInclude = ownCheck(X(20), Y(16), X(400), Y(17), Lang("WEP", "chkAutoInclude"), "chkAutoInclude");
  jixGadgetToolTip(g.chkAutoInclude, Lang("WEP", "chkAutoIncludeTT"));
  g.lblAudDefaults = label(X(20), Y(56), X(400), Y(15), Lang("WEP", "lblAudDefaults"), 0, "lblAudDefaults");
  g.lblDfltDevTrim = label(X(20), Y(73), X(43), Y(15), Lang("Common", "Trim"), GUI_TEXT_CENTER, "lblDfltDevTrim");
  g.lblDfltDevLevel = label(rightOf(g.lblDfltDevTrim) + X(2), Y(73), X(130), Y(15), Lang("Common", "Level"),
                            GUI_TEXT_CENTER, "lblDfltDevLevel");
  g.lblDfltDevDB = label(rightOf(g.lblDfltDevLevel) + X(2), Y(73), X(40), Y(15), Lang("Common", "dB"), GUI_TEXT_CENTER,
                         "lblDfltDevDB");
  g.lblDfltDevPan = label(rightOf(g.lblDfltDevDB) + X(2), Y(73), X(90), Y(15), Lang("Common", "Pan"), GUI_TEXT_CENTER,
                          "lblDfltDevPan");
  // The trim's list as wide as "0dB" needs, the level slider giving up the room.
  g.cboDfltDevTrim = combo(X(20), Y(88), X(46), "cboDfltDevTrim");
  // x holds the slider's left edge, from which the level field is placed; it is then reused in the
  // same way for the pan slider.
  int x = rightOf(g.cboDfltDevTrim) + X(2);
  g.PR_DfltDevLevel = slider("PR_DfltDevLevel", g.cntAudDfltSettings, x, Y(88), X(127), Y(21), kSliderLevel);
  g.txtProdDBLevel = field(x + X(127) + X(2), Y(88), X(40), "txtProdDBLevel");
  setNumberField(g.txtProdDBLevel);
  x = rightOf(g.txtProdDBLevel) + X(2);
  g.PR_DfltDevPan = slider("PR_DfltDevPan", g.cntAudDfltSettings, x, Y(88), X(90), Y(21), kSliderPan);
  g.btnDfltDevCenter = button(x + X(90) + X(2), Y(88), X(46), Y(21), Lang("Btns", "Center"), "btnDfltDevCenter");
  jixGadgetToolTip(g.btnDfltDevCenter, Lang("Btns", "CenterTT"));
  g.txtDfltDevPan = field(rightOf(g.btnDfltDevCenter) + X(2), Y(88), X(40), "txtDfltDevPan", GUI_STRING_NUMERIC);
  jixCloseGadgetList();
}

void buildTestToneTab() {
  tyWEPDevGadgets& g = gWEPDev;
  g.cntTestTone = addTabContainer(g.pnlAudDevDetail, "", 1, "cntTestTone");
  g.lblTestToneLevel = label(X(2), Y(16), X(100), Y(17), Lang("WEP", "lblTestToneLevel"), GUI_TEXT_RIGHT, "lblTestToneLevel");
  g.sldTestToneLevel = slider("sldTestToneLevel", g.cntTestTone, rightOf(g.lblTestToneLevel) + X(7), Y(12), X(130), Y(21),
                              kSliderLevel);
  g.cmdTestToneShort = button(X(20), Y(40), X(129), Y(23), Lang("WEP", "cmdTestToneShort"), "cmdTestToneShort");
  // Cancel and Continuous share this x and the same size. Cancel starts hidden, so the two can
  // take turns on one spot.
  const int x = rightOf(g.cmdTestToneShort) + X(4);
  g.cmdTestToneCancel = button(x, Y(40), X(129), Y(23), Lang("WEP", "cmdTestToneCancel"), "cmdTestToneCancel");
  setVisible(g.cmdTestToneCancel, 0);
  g.cmdTestToneContinuous = button(x, Y(40), X(129), Y(23), Lang("WEP", "cmdTestToneCont"), "cmdTestToneContinuous");
  // Starts empty, holding the place for a message under the buttons.
  g.lblTestToneConfirm = label(X(20), Y(65), X(310), Y(17), "", 0, "lblTestToneConfirm", kFontBold);
  jixCloseGadgetList();
}

}  // namespace

void WEP_buildAudOutDevPane(int, int nWidth, int nHeight, int nDevMapLabelWidth) {
  tyWEPDevGadgets& g = gWEPDev;
  g.lblAudDevsReqd = label(X(17), Y(24), X(189), Y(49), Lang("WEP", "lblDevsReqd"), GUI_TEXT_RIGHT, "lblAudDevsReqd",
                           kFontBoldUnderlined);
  g.lblAudDevName = label(X(53), Y(73), X(88), Y(26), Lang("WEP", "lblDevName"), GUI_TEXT_CENTER, "lblAudDevName");
  g.lblNumChans = label(X(141), Y(73), X(61), Y(26), Lang("WEP", "lblNumChans"), GUI_TEXT_CENTER, "lblNumChans");
  buildMappingBox(nWidth, nDevMapLabelWidth);
  buildPhysCaptions(nWidth);

  g.cntAudDevSideBar = sideBar(Y(kListY), "cntAudDevSideBar", "imgAudButtonTBS", g.imgAudButtonTBS);
  // Sized for the maximum number of devices from the start, so the scroll range does not change as
  // rows are added later.
  g.scaAudDevs = deviceList(Y(kListY), nWidth, Y(JIX_DEVLIST_HEIGHT), JIX_MAX_AUDIO_LOGICAL_DEV, "scaAudDevs");
  // Must be set before the loop, and stays at 1 or more, since row 0 is needed for the separator
  // below.
  g.nAudRowsBuilt = WEP_audRowsInView(0);
  for (int i = 0; i < g.nAudRowsBuilt; i++) buildRow(i);
  // Made after the rows, because it takes its x from row 0's container. It is as high as the
  // list's whole inner area, so it also serves rows built later.
  g.lnAudVertSepInSCA = line(guiGadgetX(g.cntAudPhysDev[0]), 0, X(1),
                             guiGetGadgetAttribute(g.scaAudDevs, GUI_ATTR_INNER_HEIGHT), "lnAudVertSepInSCA");
  jixCloseGadgetList();  // scaAudDevs

  // The detail panel takes the height left under the list.
  const int yDetail = detailY(Y(kListY), Y(JIX_DEVLIST_HEIGHT));
  g.pnlAudDevDetail = jixPanelGadget(0, yDetail, nWidth, nHeight - yDetail, "pnlAudDevDetail");
  setFont(g.pnlAudDevDetail, kFontBold);
  buildDefaultSettingsTab();
  buildTestToneTab();
  jixCloseGadgetList();  // pnlAudDevDetail
}

// Counts rows from the top of the list down to the view's lower edge, not just those in view, as
// rows are built without gaps. A negative scroll position counts as 0.
int WEP_audRowsInView(int nScrollY) {
  const int nRow = Y(JIX_DEVROW_HEIGHT);
  // The rows at least partly in view, and the one under them that Tab goes
  // to next (the list brings a focused row into view).
  const int nRows = (std::max(nScrollY, 0) + Y(JIX_DEVLIST_HEIGHT) + nRow - 1) / nRow + 1;
  return std::min(nRows, JIX_MAX_AUDIO_LOGICAL_DEV);
}

// Brings the number of built rows up to nRows and returns the number of the first new gadget, or 0
// when there was nothing to do. Asking again for rows that exist is harmless, and rows are not
// removed.
int WEP_buildAudRows(int nRows) {
  tyWEPDevGadgets& g = gWEPDev;
  const int nFrom = g.nAudRowsBuilt;
  nRows = std::min(nRows, JIX_MAX_AUDIO_LOGICAL_DEV);
  // A count below 1 means the pane's first rows have not been made, so there is no row above to
  // continue the Tab order from.
  if (nFrom < 1 || nRows <= nFrom || !guiIsGadget(g.scaAudDevs)) return 0;
  // Read before building: the new gadgets are taken to be numbered from here up to gnLastGadgetNo,
  // so nothing else may create gadgets in between.
  const int nFirst = gnLastGadgetNo + 1;
  // The list was closed when the pane was finished, so the new rows are built through this helper
  // to end up inside it.
  buildLaterInside(g.scaAudDevs, [&] {
    for (int i = nFrom; i < nRows; i++) buildRow(i);
  });
  // Updated after the rows exist, and nFrom keeps the old count for the Tab order below.
  g.nAudRowsBuilt = nRows;
  // Tab goes from the row above into the new rows, and from them on to what
  // followed the row above; the separator stays drawn over the rows.
  int nPrev = 0;
  // Starts by going over the last old row again, so that nPrev ends on its final gadget and the
  // new ones are chained on after it.
  for (int n = g.lblAudDevNo[static_cast<size_t>(nFrom - 1)]; n <= g.chkAudActive[static_cast<size_t>(nFrom - 1)]; n++)
    nPrev = guiSetTabOrder(nPrev, n);
  for (int n = nFirst; n <= gnLastGadgetNo; n++) nPrev = guiSetTabOrder(nPrev, n);
  guiRaiseGadget(g.lnAudVertSepInSCA);
  return nFirst;
}
