// The video audio, live input and input group device panes.
#include <algorithm>
#include <string>

#include "platform/gui/Gui.h"
#include "startup/Lang.h"
#include "ui/PreWindows.h"
#include "windows/DevPaneCommon.h"
#include "windows/DevPanes.h"

using namespace devpane;

namespace {

// The Y values are the mapping box height plus 21 for the caption row: 62 + 21 = 83 here and 84 +
// 21 = 105 for the live inputs. Changing the height of a box means changing its list position too.
constexpr int kVidAudListY = 83;
constexpr int kVidAudMapX = 139;
constexpr int kLiveListY = 105;
constexpr int kLiveMapX = 214;
constexpr int kInGrpListY = 54;

// ---------------------------------------------------------------------------
// Video audio.

void buildVidAudMapping(int nWidth, int nDevMapLabelWidth) {
  tyWEPDevGadgets& g = gWEPDev;
  // Starts at 139 and is 141 narrower than the pane, so it ends 2 units from the right edge.
  g.cntVidAudDevMap = mapContainer(X(kVidAudMapX), 0, nWidth - X(141), Y(62), GUI_CONTAINER_FLAT, "cntVidAudDevMap");
  g.lblVidAudMapping = label(X(9), Y(4), X(418), Y(18), Lang("WEP", "lblMapping"), 0, "lblVidAudMapping", kFontBoldUnderlined);
  mapColor(g.lblVidAudMapping);
  g.lblVidAudDevMap = label(X(4), Y(27), nDevMapLabelWidth, Y(17), Lang("WEP", "lblDevMap"), GUI_TEXT_RIGHT, "lblVidAudDevMap");
  // The label is sized before its field is placed, as the field starts from the label's right
  // edge. nDevMapLabelWidth is used as it comes, without X(), unlike the literal widths around it.
  sizeLabelToText(g.lblVidAudDevMap, nDevMapLabelWidth);
  mapColor(g.lblVidAudDevMap);
  g.txtVidAudDevMap = disabledField(rightOf(g.lblVidAudDevMap) + X(7), Y(23), X(200), Y(21), "txtVidAudDevMap");
  jixCloseGadgetList();
}

// Builds one row from left to right, each gadget placed from the right edge of the one before. The
// list scaVidAudDevs must be the current gadget list, because the row's y and the available width
// both refer to it.
void buildVidAudRow(int i) {
  tyWEPDevGadgets& g = gWEPDev;
  const int y = i * Y(JIX_DEVROW_HEIGHT);
  g.lblVidAudDevNo[i] = numberField(X(2), i, "V", indexed("lblVidAudDevNo", i));
  g.txtVidAudLogicalDev[i] = field(rightOf(g.lblVidAudDevNo[i]) + X(2), y, X(68), indexed("txtVidAudLogicalDev", i));
  const int xPhys = rightOf(g.txtVidAudLogicalDev[i]) + X(6);
  // The width up to the edge of the list is provisional; the container is cut to its content at
  // the end of the row. Inside it, x starts again from 0.
  g.cntVidAudPhysDev[i] = mapContainer(xPhys, y, deviceListInnerWidth(g.scaVidAudDevs) - xPhys, Y(21), 0,
                                       indexed("cntVidAudPhysDev", i));
  g.cboVidAudPhysicalDev[i] = combo(X(7), 0, X(180), indexed("cboVidAudPhysicalDev", i), GUI_COMBO_REPICK);
  // The slider's right edge is worked out from xGain and its width of 94. With the combo ending at
  // 7 + 180 = 187, the slider starts at 189 and the gain box at 189 + 94 + 2 = 285.
  const int xGain = rightOf(g.cboVidAudPhysicalDev[i]) + X(2);
  // The same names as the first audio output gain sliders: the sliders are
  // told apart by their index.
  g.PR_VidAudOutputGain[i] = slider("PR_OutputGain" + std::to_string(i + 1), g.cntVidAudPhysDev[i], xGain, 0, X(94),
                                    Y(21), kSliderLevel);
  // The gain is set with the fader alone; its box only shows it.
  g.txtVidAudOutputGainDB[i] =
      field(xGain + X(94) + X(2), 0, X(34), indexed("txtVidAudOutputGainDB", i), JIX_STRING_READONLY);
  setNumberField(g.txtVidAudOutputGainDB[i]);
  jixCloseGadgetList();
  // The gain box ends at 285 + 34 = 319, so the container becomes 323 wide. WEP_buildVidAudDevPane
  // uses this width from row 0 for the whole list and for the caption strip.
  guiResizeGadget(g.cntVidAudPhysDev[i], GUI_KEEP, GUI_KEEP, rightOf(g.txtVidAudOutputGainDB[i]) + X(4), GUI_KEEP);
}

void buildVidAudDefaults() {
  tyWEPDevGadgets& g = gWEPDev;
  // Becomes the current gadget list until the close at the end, so pnlVidAudDevDetail must be open
  // when this function is called.
  g.cntVidAudDfltSettings = addTabContainer(g.pnlVidAudDevDetail, "", 0, "cntVidAudDfltSettings");
  g.chkVidAudAutoInclude = ownCheck(X(20), Y(16), X(400), Y(17), Lang("WEP", "chkAutoInclude"), "chkVidAudAutoInclude");
  jixGadgetToolTip(g.chkVidAudAutoInclude, Lang("WEP", "chkAutoIncludeTT"));
  g.lblVidAudDefaults = label(X(20), Y(56), X(400), Y(15), Lang("WEP", "lblAudDefaults"), 0, "lblVidAudDefaults");
  // The captions stand at Y(73) over controls at Y(88). They are 43, 130, 40 and 90 wide with gaps
  // of 2, so the dB caption starts at 197 and the pan caption at 239.
  g.lblDfltVidAudTrim = label(X(20), Y(73), X(43), Y(15), Lang("Common", "Trim"), GUI_TEXT_CENTER, "lblDfltVidAudTrim");
  g.lblDfltVidAudLevel = label(rightOf(g.lblDfltVidAudTrim) + X(2), Y(73), X(130), Y(15), Lang("Common", "Level"),
                               GUI_TEXT_CENTER, "lblDfltVidAudLevel");
  g.lblDfltVidAudDB = label(rightOf(g.lblDfltVidAudLevel) + X(2), Y(73), X(40), Y(15), Lang("Common", "dB"),
                            GUI_TEXT_CENTER, "lblDfltVidAudDB");
  g.lblDfltVidAudPan = label(rightOf(g.lblDfltVidAudDB) + X(2), Y(73), X(90), Y(15), Lang("Common", "Pan"),
                             GUI_TEXT_CENTER, "lblDfltVidAudPan");
  // The trim's list as wide as "0dB" needs, the level slider giving up the room.
  g.cboDfltVidAudTrim = combo(X(20), Y(88), X(46), "cboDfltVidAudTrim");
  // The trim list is 3 units wider than its caption and the slider 3 narrower than its own. The
  // slider runs from 68 to 195, where the level caption also ends, so the dB box and the pan
  // slider still start under their captions at 197 and 239.
  int x = rightOf(g.cboDfltVidAudTrim) + X(2);
  g.PR_DfltVidAudLevel = slider("PR_DfltVidAudLevel", g.cntVidAudDfltSettings, x, Y(88), X(127), Y(21), kSliderLevel);
  // The gadget's name differs from the member that holds its number, so a search by name has to
  // use txtProdDBLevel.
  g.txtVidAudProdDBLevel = field(x + X(127) + X(2), Y(88), X(40), "txtProdDBLevel");
  setNumberField(g.txtVidAudProdDBLevel);
  x = rightOf(g.txtVidAudProdDBLevel) + X(2);
  // From here each control is placed after the one before: the pan slider covers 239 to 329, the
  // centre button 331 to 377, and the pan box starts at 379.
  g.PR_DfltVidAudPan = slider("PR_DfltVidAudPan", g.cntVidAudDfltSettings, x, Y(88), X(90), Y(21), kSliderPan);
  g.btnDfltVidAudCenter = button(x + X(90) + X(2), Y(88), X(46), Y(21), Lang("Btns", "Center"), "btnDfltVidAudCenter");
  jixGadgetToolTip(g.btnDfltVidAudCenter, Lang("Btns", "CenterTT"));
  g.txtDfltVidAudPan = field(rightOf(g.btnDfltVidAudCenter) + X(2), Y(88), X(40), "txtDfltVidAudPan", GUI_STRING_NUMERIC);
  jixCloseGadgetList();
}

// ---------------------------------------------------------------------------
// Live inputs.

void buildLiveMapping(int nWidth, int nDevMapLabelWidth) {
  tyWEPDevGadgets& g = gWEPDev;
  // At 84 units high, this box is 22 taller than the video audio one, which makes room for the
  // audio driver row below the line at Y(51).
  g.cntLiveDevMap = mapContainer(X(kLiveMapX), 0, nWidth - X(216), Y(84), GUI_CONTAINER_FLAT, "cntLiveDevMap");
  g.lblLiveMapping = label(X(9), Y(4), X(343), Y(18), Lang("WEP", "lblMapping"), 0, "lblLiveMapping", kFontBoldUnderlined);
  mapColor(g.lblLiveMapping);
  g.lblLiveDevMap = label(X(4), Y(27), nDevMapLabelWidth, Y(17), Lang("WEP", "lblDevMap"), GUI_TEXT_RIGHT, "lblLiveDevMap");
  sizeLabelToText(g.lblLiveDevMap, nDevMapLabelWidth);  // a longer caption moves its field along
  mapColor(g.lblLiveDevMap);
  g.txtLiveDevMap = disabledField(rightOf(g.lblLiveDevMap) + X(7), Y(23), X(200), Y(21), "txtLiveDevMap");
  g.lnLiveDevices = line(0, Y(51), guiGadgetWidth(g.cntLiveDevMap), Y(1), "lnLiveDevices");
  g.lblAudioDriver[1] = label(X(4), Y(61), X(68), Y(17), Lang("WEP", "lblAudioDriver"), GUI_TEXT_RIGHT, "lblAudioDriver[1]");
  // X(68) is the width that the label was made with, and the driver field is placed from the right
  // edge that results from this call.
  sizeLabelToText(g.lblAudioDriver[1], X(68));
  mapColor(g.lblAudioDriver[1]);
  g.txtLiveAudioDriver = disabledField(rightOf(g.lblAudioDriver[1]) + X(7), Y(57), X(160), Y(21), "txtLiveAudioDriver");
  jixCloseGadgetList();
}

void buildLiveCaptions(int nWidth) {
  tyWEPDevGadgets& g = gWEPDev;
  g.cntLivePhysDevLabels = physCaptions(X(kLiveMapX), Y(84), nWidth, "cntLivePhysDevLabels");
  g.lblLivePhysical = label(X(8), Y(4), X(160), Y(15), Lang("WEP", "lblPhysical"), 0, "lblLivePhysical");
  g.lblInputRange = label(rightOf(g.lblLivePhysical) + X(2), Y(4), X(51), Y(15), Lang("WEP", "lblInputRange"), 0,
                          "lblInputRange");
  g.lblInputGain = label(rightOf(g.lblInputRange) + X(2), Y(4), X(94), Y(15), Lang("WEP", "lblInputGain"),
                         GUI_TEXT_CENTER, "lblInputGain");
  g.lblInputGainDB = label(rightOf(g.lblInputGain) + X(14), Y(4), X(17), Y(15), Lang("Common", "DB"), GUI_TEXT_CENTER,
                           "lblInputGainDB");
  g.lblLiveActive = label(rightOf(g.lblInputGainDB) + X(8), Y(4), X(106), Y(15), Lang("WEP", "lblActive"), 0, "lblLiveActive");
  // The active caption is cut to its text before closePhysCaptions is given it as the last caption
  // of the strip.
  sizeLabelToText(g.lblLiveActive);
  for (int n : {g.lblLivePhysical, g.lblInputRange, g.lblInputGain, g.lblInputGainDB, g.lblLiveActive}) mapColor(n);
  // Does here what the video audio pane does in separate steps: it ends the caption strip and
  // fills in the separator line, lnLiveVertSep.
  closePhysCaptions(g.cntLivePhysDevLabels, g.lblLiveActive, "lnLiveVertSep", g.lnLiveVertSep);
}

// Like the video audio row, with a channel count before the physical part and an input range and
// active check box inside it. The list scaLiveDevs must be the current gadget list.
void buildLiveRow(int i) {
  tyWEPDevGadgets& g = gWEPDev;
  const int y = i * Y(JIX_DEVROW_HEIGHT);
  g.lblLiveDevNo[i] = numberField(X(2), i, "L", indexed("lblLiveDevNo", i));
  g.txtLiveLogicalDev[i] = field(rightOf(g.lblLiveDevNo[i]) + X(2), y, X(68), indexed("txtLiveLogicalDev", i));
  g.cboNumInputChans[i] = channelsCombo(g.txtLiveLogicalDev[i], y, 2, indexed("cboNumInputChans", i));
  const int xPhys = rightOf(g.cboNumInputChans[i]) + X(6);
  // Runs to the right edge of the list's inner width and keeps that width, unlike the video audio
  // row, which is cut to its content afterwards.
  g.cntLivePhysDev[i] = mapContainer(xPhys, y, deviceListInnerWidth(g.scaLiveDevs) - xPhys, Y(21), 0,
                                     indexed("cntLivePhysDev", i));
  g.cboLivePhysicalDev[i] = combo(X(7), 0, X(160), indexed("cboLivePhysicalDev", i));
  g.cboInputRange[i] = combo(rightOf(g.cboLivePhysicalDev[i]) + X(2), 0, X(60), indexed("cboInputRange", i));
  // With the device combo ending at 167 and the range at 229, the slider starts at 231. Its width
  // of 94 puts the gain box at 327, and the active check box follows at 365.
  const int xGain = rightOf(g.cboInputRange[i]) + X(2);
  // Slider names count from 1 while the arrays count from 0, so row 0 has PR_InputGain1.
  g.PR_InputGain[i] = slider("PR_InputGain" + std::to_string(i + 1), g.cntLivePhysDev[i], xGain, 0, X(94), Y(21),
                             kSliderLevel);
  g.txtInputGainDB[i] = field(xGain + X(94) + X(2), 0, X(34), indexed("txtInputGainDB", i));
  setNumberField(g.txtInputGainDB[i]);
  g.chkLiveActive[i] = activeCheck(rightOf(g.txtInputGainDB[i]) + X(4), Y(2), indexed("chkLiveActive", i));
  jixCloseGadgetList();
}

void buildLiveDetail() {
  tyWEPDevGadgets& g = gWEPDev;
  // The first of two tabs in pnlLiveDevDetail. It is closed before the test tab is added, so that
  // the second becomes its neighbour and not its child.
  g.cntInputDfltSettings = addTabContainer(g.pnlLiveDevDetail, "", 0, "cntInputDfltSettings");
  g.lblInputDefaults = label(X(20), Y(16), X(400), Y(15), Lang("WEP", "lblInputDefaults"), 0, "lblInputDefaults");
  g.lblDfltInputDevLevel = label(X(20), Y(33), X(130), Y(15), Lang("Common", "Level"), GUI_TEXT_CENTER, "lblDfltInputDevLevel");
  g.lblDfltInputDevDB = label(rightOf(g.lblDfltInputDevLevel) + X(2), Y(33), X(40), Y(15), Lang("Common", "dB"),
                              GUI_TEXT_CENTER, "lblDfltInputDevDB");
  g.PR_DfltInputDevLevel = slider("PR_DfltInputDevLevel", g.cntInputDfltSettings, X(20), Y(48), X(130), Y(21), kSliderLevel);
  g.txtDfltInputDevDBLevel = field(X(20) + X(130) + X(2), Y(48), X(40), "txtDfltInputDevDBLevel");
  setNumberField(g.txtDfltInputDevDBLevel);
  jixCloseGadgetList();

  g.cntLiveTest = addTabContainer(g.pnlLiveDevDetail, "", 1, "cntLiveTest");
  g.lblOutputDevForLiveTest = label(X(20), Y(16), X(130), Y(15), Lang("WEP", "lblOutputDevForLiveTest"), GUI_TEXT_RIGHT,
                                    "lblOutputDevForLiveTest");
  g.cboOutputDevForLiveTest = jixComboBoxGadget(rightOf(g.lblOutputDevForLiveTest) + X(7), Y(12), X(129), Y(23), 0,
                                                "cboOutputDevForLiveTest");
  const int x = guiGadgetX(g.cboOutputDevForLiveTest);
  // Start and Cancel lie on the same spot with the same size, under the output device combo.
  // Cancel begins hidden, and code that shows one has to hide the other.
  g.cmdLiveTestStart = button(x, Y(39), X(129), Y(23), Lang("WEP", "cmdLiveTestStart"), "cmdLiveTestStart");
  g.cmdLiveTestCancel = button(x, Y(39), X(129), Y(23), Lang("WEP", "cmdLiveTestCancel"), "cmdLiveTestCancel");
  setVisible(g.cmdLiveTestCancel, 0);
  // Placed from the Cancel button, which has the same right edge as Start, so the meter suits
  // either button.
  g.cvsLiveTestVU = jixCanvasGadget(rightOf(g.cmdLiveTestCancel) + X(12), Y(49), X(120), Y(7), 0, "cvsLiveTestVU");
  jixCloseGadgetList();
}

// ---------------------------------------------------------------------------
// Input groups.

void buildInGrpDetail() {
  tyWEPDevGadgets& g = gWEPDev;
  g.cntInGrpDetail = addTabContainer(g.pnlInGrpDetail, "", 0, "cntInGrpDetail");
  const int nDetailWidth = guiGadgetWidth(g.cntInGrpDetail);
  g.lblInGrpInputs = label(X(48), Y(16), nDetailWidth - X(48), Y(17), Lang("WEP", "lblInGrpInputs"), 0, "lblInGrpInputs");
  // Whole rows only, so that no row shows cut at the bottom.
  const int yList = Y(37);
  const int nRow = Y(JIX_DEVROW_HEIGHT);
  // With scaling 1, a row of 21 and a tab 200 high, (200 - 8 - 37) / 21 gives 7 rows, so the list
  // is 147 high. The max keeps the count from going negative when the tab is too low for the list.
  const int nRows = std::max(0, (guiGadgetHeight(g.cntInGrpDetail) - Y(8) - yList) / nRow);
  // The visible height is cut to nRows, but the content holds all JIX_MAX_IN_GRP_DEV rows and
  // scrolls by one row at a time. The inner width leaves out the scroll bar and both edges.
  g.scaInGrpDevs = jixScrollAreaGadget(X(44), yList, X(200), nRows * nRow, X(200) - guiScrollBarWidth() - 2 * guiEdgeWidth(),
                                       JIX_MAX_IN_GRP_DEV * nRow, nRow, GUI_SCROLLAREA_BORDERLESS, "scaInGrpDevs");
  for (int j = 0; j < JIX_MAX_IN_GRP_DEV; j++)
    g.cboInGrpLogicalDev[j] = combo(X(4), j * nRow, X(160), indexed("cboInGrpLogicalDev", j));
  jixCloseGadgetList();  // scaInGrpDevs
  jixCloseGadgetList();  // cntInGrpDetail
}

}  // namespace

// Expects its container to be the current gadget list, so the first parameter goes unused. From
// top to bottom it builds the headings and mapping box, the caption strip, the device list with
// its side bar, and a detail panel that takes the remaining height.
void WEP_buildVidAudDevPane(int, int nWidth, int nHeight, int nDevMapLabelWidth) {
  tyWEPDevGadgets& g = gWEPDev;
  g.lblVidAudDevsReqd = label(X(23), Y(20), X(108), Y(49), Lang("WEP", "lblDevsReqd"), GUI_TEXT_CENTER, "lblVidAudDevsReqd",
                              kFontBoldUnderlined);
  g.lblVidAudDevName = label(X(53), Y(51), X(88), Y(26), Lang("WEP", "lblDevName"), GUI_TEXT_CENTER, "lblVidAudDevName");
  buildVidAudMapping(nWidth, nDevMapLabelWidth);

  g.cntVidAudPhysDevLabels = physCaptions(X(kVidAudMapX), Y(62), nWidth, "cntVidAudPhysDevLabels");
  g.lblVidAudPhysical = label(X(8), Y(4), X(171), Y(15), Lang("WEP", "lblPhysical"), 0, "lblVidAudPhysical");
  g.lblVidAudGain = label(rightOf(g.lblVidAudPhysical) + X(2), Y(4), X(94), Y(15), Lang("WEP", "lblGain"), GUI_TEXT_CENTER,
                          "lblVidAudGain");
  g.lblVidAudGainDB = label(rightOf(g.lblVidAudGain) + X(14), Y(4), X(17), Y(15), Lang("Common", "DB"), GUI_TEXT_CENTER,
                            "lblVidAudGainDB");
  for (int n : {g.lblVidAudPhysical, g.lblVidAudGain, g.lblVidAudGainDB}) mapColor(n);
  jixCloseGadgetList();
  g.lnVidAudVertSep = line(X(kVidAudMapX), Y(62), X(1), Y(21), "lnVidAudVertSep");

  g.cntVidAudDevSideBar = sideBar(Y(kVidAudListY), "cntVidAudDevSideBar", "imgVidAudButtonTBS", g.imgVidAudButtonTBS);
  g.scaVidAudDevs = deviceList(Y(kVidAudListY), nWidth, Y(JIX_DEVLIST_HEIGHT), JIX_MAX_VIDAUD_LOGICAL_DEV, "scaVidAudDevs");
  // Every possible row is created at once, while the list is open. The rows must come before the
  // separator line, whose x is read from the physical container of row 0.
  for (int i = 0; i < JIX_MAX_VIDAUD_LOGICAL_DEV; i++) buildVidAudRow(i);
  // The line takes the inner height of the list, not the visible one, so it runs past all the rows
  // and scrolls with them.
  g.lnVidAudVertSepInSCA = line(guiGadgetX(g.cntVidAudPhysDev[0]), 0, X(1),
                                guiGetGadgetAttribute(g.scaVidAudDevs, GUI_ATTR_INNER_HEIGHT), "lnVidAudVertSepInSCA");
  jixCloseGadgetList();  // scaVidAudDevs
  // The list is only as wide as its rows need, and the captions match a row.
  resetScaWidth(g.scaVidAudDevs, g.cntVidAudPhysDev[0], 0);
  guiResizeGadget(g.cntVidAudPhysDevLabels, GUI_KEEP, GUI_KEEP, guiGadgetWidth(g.cntVidAudPhysDev[0]), GUI_KEEP);

  // The panel's height is whatever is left below this position, so a taller list takes its room
  // from the details.
  const int yDetail = detailY(Y(kVidAudListY), Y(JIX_DEVLIST_HEIGHT));
  g.pnlVidAudDevDetail = jixPanelGadget(0, yDetail, nWidth, nHeight - yDetail, "pnlVidAudDevDetail");
  setFont(g.pnlVidAudDevDetail, kFontBold);
  buildVidAudDefaults();
  jixCloseGadgetList();  // pnlVidAudDevDetail
}

// Built when its tab is first shown, through buildLaterInside, which makes the page's container
// the current gadget list again. The order is that of the video audio pane: the list and its rows
// first, then the separator line, then the detail panel.
void WEP_buildLiveDevPane(int, int nWidth, int nHeight, int nDevMapLabelWidth) {
  tyWEPDevGadgets& g = gWEPDev;
  g.lblInputsReqd = label(X(17), Y(24), X(189), Y(49), Lang("WEP", "lblInputsReqd"), GUI_TEXT_RIGHT, "lblInputsReqd",
                          kFontBoldUnderlined);
  g.lblLiveDevName = label(X(53), Y(73), X(88), Y(26), Lang("WEP", "lblDevName"), GUI_TEXT_CENTER, "lblLiveDevName");
  g.lblNumInputChans = label(X(141), Y(73), X(61), Y(26), Lang("WEP", "lblNumInputChans"), GUI_TEXT_CENTER, "lblNumInputChans");
  buildLiveMapping(nWidth, nDevMapLabelWidth);
  buildLiveCaptions(nWidth);

  g.cntLiveDevSideBar = sideBar(Y(kLiveListY), "cntLiveDevSideBar", "imgLiveButtonTBS", g.imgLiveButtonTBS);
  g.scaLiveDevs = deviceList(Y(kLiveListY), nWidth, Y(JIX_DEVLIST_HEIGHT), JIX_MAX_LIVE_INPUT_LOGICAL_DEV, "scaLiveDevs");
  // Creates the gadgets of all rows up to the limit, each with its own container and slider, which
  // is the bulk of the work that is put off until the page is shown.
  for (int i = 0; i < JIX_MAX_LIVE_INPUT_LOGICAL_DEV; i++) buildLiveRow(i);
  g.lnLiveVertSepInSCA = line(guiGadgetX(g.cntLivePhysDev[0]), 0, X(1),
                              guiGetGadgetAttribute(g.scaLiveDevs, GUI_ATTR_INNER_HEIGHT), "lnLiveVertSepInSCA");
  jixCloseGadgetList();  // scaLiveDevs

  const int yDetail = detailY(Y(kLiveListY), Y(JIX_DEVLIST_HEIGHT));
  g.pnlLiveDevDetail = jixPanelGadget(0, yDetail, nWidth, nHeight - yDetail, "pnlLiveDevDetail");
  setFont(g.pnlLiveDevDetail, kFontBold);
  buildLiveDetail();
  jixCloseGadgetList();  // pnlLiveDevDetail
}

// Has no mapping box or caption strip, so its list starts higher, at 54, directly under the column
// headings, and no device-map label width is needed.
void WEP_buildInGrpPane(int, int nWidth, int nHeight) {
  tyWEPDevGadgets& g = gWEPDev;
  g.lblInGrpsReqd = label(X(47), Y(12), X(300), Y(17), Lang("WEP", "lblInGrpsReqd"), 0, "lblInGrpsReqd", kFontBoldUnderlined);
  g.lblInGrpName = label(X(53), Y(36), X(88), Y(17), Lang("WEP", "lblInGrpName"), GUI_TEXT_CENTER, "lblInGrpName");
  g.lblInGrpInfo = label(rightOf(g.lblInGrpName) + X(8), Y(36), X(240), Y(17), Lang("WEP", "lblInGrpInfo"), 0, "lblInGrpInfo");

  g.cntInGrpSideBar = sideBar(Y(kInGrpListY), "cntInGrpSideBar", "imgInGrpButtonTBS", g.imgInGrpButtonTBS);
  g.scaInGrps = deviceList(Y(kInGrpListY), nWidth, Y(JIX_DEVLIST_HEIGHT), JIX_MAX_IN_GRP, "scaInGrps");
  for (int i = 0; i < JIX_MAX_IN_GRP; i++) {
    const int y = i * Y(JIX_DEVROW_HEIGHT);
    g.lblInGrpNo[i] = numberField(X(2), i, "G", indexed("lblInGrpNo", i));
    g.txtInGrpName[i] = field(rightOf(g.lblInGrpNo[i]) + X(2), y, X(68), indexed("txtInGrpName", i));
    // Read-only, so the user edits a group's name in this row while its inputs are picked in the
    // detail panel below.
    g.txtInGrpInfo[i] = field(rightOf(g.txtInGrpName[i]) + X(8), y, X(400), indexed("txtInGrpInfo", i), JIX_STRING_READONLY);
  }
  jixCloseGadgetList();  // scaInGrps

  const int yDetail = detailY(Y(kInGrpListY), Y(JIX_DEVLIST_HEIGHT));
  // Must be open before buildInGrpDetail runs, since that function adds its tab to this panel and
  // works out the number of visible rows from the height it gets.
  g.pnlInGrpDetail = jixPanelGadget(0, yDetail, nWidth, nHeight - yDetail, "pnlInGrpDetail");
  setFont(g.pnlInGrpDetail, kFontBold);
  buildInGrpDetail();
  jixCloseGadgetList();  // pnlInGrpDetail
}
