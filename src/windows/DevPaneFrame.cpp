// The Devices tab frame: the sub-tab panel with its panes in their fixed
// order, and the device-map buttons under it.
#include <algorithm>
#include <string>

#include "platform/gui/Gui.h"
#include "startup/Lang.h"
#include "ui/PreWindows.h"
#include "windows/DevPaneCommon.h"
#include "windows/DevPanes.h"
#include "windows/EditorBuilders.h"

tyWEPDevGadgets gWEPDev;

using namespace devpane;

namespace {

constexpr int kButtonRowHeight = 21;
constexpr int kMinButtonWidth = 160;
constexpr int kMaxButtonGap = 16;

struct tyDevMapButton {
  const char* sKey;
  bool bEllipsis;
  int tyWEPDevGadgets::*pField;
};
// In their rows, left to right.
constexpr tyDevMapButton kDevMapButtons[6] = {
    {"cmdRetryActivate", false, &tyWEPDevGadgets::cmdRetryActivate},
    {"cmdApplyDevChgs", false, &tyWEPDevGadgets::cmdApplyDevChgs},
    {"cmdUndoDevChgs", false, &tyWEPDevGadgets::cmdUndoDevChgs},
    {"cmdSaveAsDevMap", true, &tyWEPDevGadgets::cmdSaveAsDevMap},
    {"cmdRenameDevMap", true, &tyWEPDevGadgets::cmdRenameDevMap},
    {"cmdDeleteDevMap", false, &tyWEPDevGadgets::cmdDeleteDevMap},
};

// Adds one sub-tab to pnlDevs and builds its pane inside its container.
template <typename Build>
int addDevTab(const std::string& sCaption, int nTabCode, const std::string& sName, Build build) {
  const int n = addTabContainer(gWEPDev.pnlDevs, sCaption, nTabCode, sName);
  build(n, guiGadgetWidth(n), guiGadgetHeight(n));
  jixCloseGadgetList();
  return n;
}

}  // namespace

void WEP_buildDevicesTab(int nCntDevices) {
  const int nDevMapLabelWidth = gnDevMapLblWidth;
  gWEPDev = tyWEPDevGadgets();
  jixOpenGadgetList(nCntDevices);
  // Two rows of device-map buttons go under the sub-tabs.
  gWEPDev.pnlDevs = jixPanelGadget(0, 0, guiGadgetWidth(nCntDevices),
                                   guiGadgetHeight(nCntDevices) - 2 * Y(kButtonRowHeight) - Y(2), "pnlDevs");
  gWEPDev.cntTabAudDevs = addDevTab(Lang("DevGrp", "AudioOutput"), JIX_DEVTAB_AUDIO_OUTPUT, "cntTabAudDevs",
                                    [&](int c, int w, int h) { WEP_buildAudOutDevPane(c, w, h, nDevMapLabelWidth); });
  gWEPDev.cntTabVidAudDevs = addDevTab(Lang("DevGrp", "VideoAudio"), JIX_DEVTAB_VIDEO_AUDIO, "cntTabVidAudDevs",
                                       [&](int c, int w, int h) { WEP_buildVidAudDevPane(c, w, h, nDevMapLabelWidth); });
  gWEPDev.cntTabLiveDevs = addDevTab(Lang("WEP", "LiveInputs"), JIX_DEVTAB_LIVE_INPUT, "cntTabLiveDevs",
                                     [&](int c, int w, int h) { WEP_buildLiveDevPane(c, w, h, nDevMapLabelWidth); });
  gWEPDev.cntTabInGrps = addDevTab(Lang("WEP", "InGrps"), JIX_DEVTAB_IN_GRP, "cntTabInGrps",
                                   [](int c, int w, int h) { WEP_buildInGrpPane(c, w, h); });
  gWEPDev.cntTabLightingDevs = addDevTab(Lang("DevGrp", "Lighting"), JIX_DEVTAB_CTRL_LIGHTING, "cntTabLightingDevs",
                                         [](int c, int w, int h) { WEP_buildLightingDevPane(c, w, h); });
  gWEPDev.cntTabCtrlDevs = addDevTab(Lang("DevGrp", "CtrlSend"), JIX_DEVTAB_CTRL_SEND, "cntTabCtrlDevs",
                                     [](int c, int w, int h) { WEP_buildCtrlDevPane(c, w, h); });
  gWEPDev.cntTabCueDevs = addDevTab(Lang("DevGrp", "CueCtrl"), JIX_DEVTAB_CUE_CTRL, "cntTabCueDevs",
                                    [](int c, int w, int h) { WEP_buildCueDevPane(c, w, h); });
  jixCloseGadgetList();  // pnlDevs
  WEP_buildDevMapButtons(nCntDevices);
  jixCloseGadgetList();  // cntDevices
}

tyDevMapButtonPlaces WEP_devMapButtonPlaces(int nTabWidth, int nWidestCaption) {
  tyDevMapButtonPlaces r;
  r.nButtonWidth = std::max(nWidestCaption + 2 * guiEdgeWidth(), X(kMinButtonWidth));
  if (nTabWidth < 3 * r.nButtonWidth) {
    r.nButtonWidth = nTabWidth / 3;
    r.nGap = 0;
  } else {
    r.nGap = std::min((nTabWidth - 3 * r.nButtonWidth) / 2, X(kMaxButtonGap));
  }
  r.nLeft = (nTabWidth - 3 * r.nButtonWidth - 2 * r.nGap) / 2;
  return r;
}

void WEP_buildDevMapButtons(int nCntDevices) {
  int nWidest = 0;
  for (const tyDevMapButton& b : kDevMapButtons) nWidest = std::max(nWidest, GetTextWidth(Lang("WEP", b.sKey), kFontNormal));
  const tyDevMapButtonPlaces p = WEP_devMapButtonPlaces(guiGadgetWidth(nCntDevices), nWidest);
  const int nRow1 = bottomOf(gWEPDev.pnlDevs) + Y(1);
  const int nRowYs[2] = {nRow1, nRow1 + Y(kButtonRowHeight) + Y(1)};
  for (int i = 0; i < 6; i++) {
    const tyDevMapButton& b = kDevMapButtons[i];
    const int x = p.nLeft + (i % 3) * (p.nButtonWidth + p.nGap);
    const std::string sCaption = b.bEllipsis ? LangEllipsis("WEP", b.sKey) : Lang("WEP", b.sKey);
    const int n = button(x, nRowYs[i / 3], p.nButtonWidth, Y(kButtonRowHeight), sCaption, b.sKey);
    gWEPDev.*b.pField = n;
    setToolTipFromTextIfReqd(n, 0);
  }
}
