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

// The one set of gadget numbers that the device pane builders write and read. WEP_buildDevicesTab
// resets it as a whole.
tyWEPDevGadgets gWEPDev;

using namespace devpane;

namespace {

constexpr int kButtonRowHeight = 21;
constexpr int kMinButtonWidth = 160;
constexpr int kMaxButtonGap = 16;

// sKey serves both as the language key and as the gadget's name, and pField says which member of
// gWEPDev receives the gadget number.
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

// The sub-tabs in their order. The live input and input group pages, with
// a row for each of the most inputs the audio server takes, are built when
// they are first shown, so that their thousands of controls do not slow the
// opening of the panel for those who never look at them; the others are
// built with the tab.
struct tyDevPage {
  const char* sLangGroup;
  const char* sLangKey;
  // Also the page's bit number in nPagesBuilt, so it has to lie between 0 and 31 and be unique to
  // the page.
  int nTabCode;
  const char* sName;
  int tyWEPDevGadgets::*pContainer;
  // Puts off the content alone: the tab and its container are made with the panel in either case.
  bool bOnFirstShow;
  // Panes that also need the device-map label width are wrapped in lambdas in the table, which
  // read gnDevMapLblWidth when the page is built.
  void (*build)(int nContainer, int nWidth, int nHeight);
};
constexpr tyDevPage kDevPages[] = {
    {"DevGrp", "AudioOutput", JIX_DEVTAB_AUDIO_OUTPUT, "cntTabAudDevs", &tyWEPDevGadgets::cntTabAudDevs, false,
     [](int c, int w, int h) { WEP_buildAudOutDevPane(c, w, h, gnDevMapLblWidth); }},
    {"DevGrp", "VideoAudio", JIX_DEVTAB_VIDEO_AUDIO, "cntTabVidAudDevs", &tyWEPDevGadgets::cntTabVidAudDevs, false,
     [](int c, int w, int h) { WEP_buildVidAudDevPane(c, w, h, gnDevMapLblWidth); }},
    {"WEP", "LiveInputs", JIX_DEVTAB_LIVE_INPUT, "cntTabLiveDevs", &tyWEPDevGadgets::cntTabLiveDevs, true,
     [](int c, int w, int h) { WEP_buildLiveDevPane(c, w, h, gnDevMapLblWidth); }},
    {"WEP", "InGrps", JIX_DEVTAB_IN_GRP, "cntTabInGrps", &tyWEPDevGadgets::cntTabInGrps, true, WEP_buildInGrpPane},
    {"DevGrp", "Lighting", JIX_DEVTAB_CTRL_LIGHTING, "cntTabLightingDevs", &tyWEPDevGadgets::cntTabLightingDevs, false,
     WEP_buildLightingDevPane},
    {"DevGrp", "CtrlSend", JIX_DEVTAB_CTRL_SEND, "cntTabCtrlDevs", &tyWEPDevGadgets::cntTabCtrlDevs, false,
     WEP_buildCtrlDevPane},
    {"DevGrp", "CueCtrl", JIX_DEVTAB_CUE_CTRL, "cntTabCueDevs", &tyWEPDevGadgets::cntTabCueDevs, false,
     WEP_buildCueDevPane},
};

const tyDevPage* pageOf(int nTabCode) {
  for (const tyDevPage& p : kDevPages)
    if (p.nTabCode == nTabCode) return &p;
  return nullptr;
}

// Builds a page's pane inside its container, open as the current gadget list.
void buildPane(const tyDevPage& p) {
  // The container must already be stored in gWEPDev, since the pane takes its width and height
  // from it.
  const int n = gWEPDev.*p.pContainer;
  p.build(n, guiGadgetWidth(n), guiGadgetHeight(n));
  gWEPDev.nPagesBuilt |= 1u << p.nTabCode;
}

}  // namespace

void WEP_buildDevicesTab(int nCntDevices) {
  // Forgets the earlier gadget numbers and clears nPagesBuilt, so the pages put off until first
  // shown can be built again in the new panel.
  gWEPDev = tyWEPDevGadgets();
  // Kept for the pages built later, when another default font may be set; buildLaterInside
  // switches back to this one.
  gWEPDev.nPageFont = gnDefaultGadgetFont;
  jixOpenGadgetList(nCntDevices);
  // Two rows of device-map buttons go under the sub-tabs.
  gWEPDev.pnlDevs = jixPanelGadget(0, 0, guiGadgetWidth(nCntDevices),
                                   guiGadgetHeight(nCntDevices) - 2 * Y(kButtonRowHeight) - Y(2), "pnlDevs");
  for (const tyDevPage& p : kDevPages) {
    gWEPDev.*p.pContainer = addTabContainer(gWEPDev.pnlDevs, Lang(p.sLangGroup, p.sLangKey), p.nTabCode, p.sName);
    // A page that is put off leaves its container empty. The container is closed either way, so
    // that the next tab is added to the panel and not inside this page.
    if (!p.bOnFirstShow) buildPane(p);
    jixCloseGadgetList();
  }
  jixCloseGadgetList();  // pnlDevs
  WEP_buildDevMapButtons(nCntDevices);
  jixCloseGadgetList();  // cntDevices
}

bool WEP_devPageBuilt(int nTabCode) {
  // The range test comes first because shifting a 32-bit value by a negative count or by 32 or
  // more is undefined. The shift binds tighter than the &, so a code of 3 tests the bit worth 8.
  return nTabCode >= 0 && nTabCode < 32 && (gWEPDev.nPagesBuilt >> nTabCode & 1u) != 0;
}

bool WEP_buildDevPage(int nTabCode) {
  const tyDevPage* p = pageOf(nTabCode);
  // False means that this call built nothing: the code is unknown, the page is already there, or
  // its container does not exist. It does not mean that the page is missing.
  if (!p || WEP_devPageBuilt(nTabCode) || !guiIsGadget(gWEPDev.*p->pContainer)) return false;
  buildLaterInside(gWEPDev.*p->pContainer, [p] { buildPane(*p); });
  return true;
}

namespace devpane {

void buildLaterInside(int nContainer, const std::function<void()>& fnBuild) {
  // Gadget numbers start at 4096, so number 4100 has its properties at index 4. A smaller number
  // would wrap to a huge index in size_t, so the caller must pass an existing gadget.
  const tyGadgetProps c = gaGadgetProps[static_cast<size_t>(nContainer - 4096)];
  const int nWindow = gnCurrentWindow, nCuePanel = gnCurrentCuePanelNo, nSlider = gnCurrentSliderNo;
  const int bSliderGadget = gbCurrentSliderGadget, nPanel = gnCurrentEditorPanelNo, nFont = gnDefaultGadgetFont;
  const std::string sWindowCode = gsCurrentWindowCode;
  // The globals that describe the current window, panel and slider are set to what was recorded
  // for the container, so that the late gadgets are created as if the tab were still being built.
  // All of them are put back at the end.
  gnCurrentWindow = c.nWindowNo;
  gsCurrentWindowCode = c.sWindowCode;
  gnCurrentCuePanelNo = c.nCuePanelNo;
  gnCurrentSliderNo = c.nSliderNo;
  gbCurrentSliderGadget = c.bSliderGadget;
  gnCurrentEditorPanelNo = c.nEditorPanelNo;
  const bool bFont = gWEPDev.nPageFont > 0 && gWEPDev.nPageFont != nFont;
  if (bFont) jixSetGadgetFont(-1, gWEPDev.nPageFont);
  jixOpenGadgetList(nContainer);
  fnBuild();
  jixCloseGadgetList();
  if (bFont && nFont > 0) jixSetGadgetFont(-1, nFont);
  gnCurrentWindow = nWindow;
  gsCurrentWindowCode = sWindowCode;
  gnCurrentCuePanelNo = nCuePanel;
  gnCurrentSliderNo = nSlider;
  gbCurrentSliderGadget = bSliderGadget;
  gnCurrentEditorPanelNo = nPanel;
}

}  // namespace devpane

// Places three equal buttons in a row. With scaling 1 and edges of 2, a caption of 150 gives 154,
// raised to 160. A tab 600 wide then has a gap of min(60, 16) = 16 and a left margin of (600 - 480
// - 32) / 2 = 44.
tyDevMapButtonPlaces WEP_devMapButtonPlaces(int nTabWidth, int nWidestCaption) {
  tyDevMapButtonPlaces r;
  r.nButtonWidth = std::max(nWidestCaption + 2 * guiEdgeWidth(), X(kMinButtonWidth));
  if (nTabWidth < 3 * r.nButtonWidth) {
    // Too narrow for three full buttons: they share the width with no gap. At 400 each gets 133,
    // and the odd pixel is dropped by the division.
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
  // Counted from the bottom of the panel, the rows start at 1 and 23 and the second ends at 44.
  // That is the 2 * 21 + 2 that WEP_buildDevicesTab keeps free under the panel, so the two sums
  // must change together.
  const int nRowYs[2] = {nRow1, nRow1 + Y(kButtonRowHeight) + Y(1)};
  for (int i = 0; i < 6; i++) {
    const tyDevMapButton& b = kDevMapButtons[i];
    // Three buttons to a row: i % 3 is the column and i / 3 the row, so button 4 is the middle one
    // of the second row.
    const int x = p.nLeft + (i % 3) * (p.nButtonWidth + p.nGap);
    const std::string sCaption = b.bEllipsis ? LangEllipsis("WEP", b.sKey) : Lang("WEP", b.sKey);
    const int n = button(x, nRowYs[i / 3], p.nButtonWidth, Y(kButtonRowHeight), sCaption, b.sKey);
    gWEPDev.*b.pField = n;
    setToolTipFromTextIfReqd(n, 0);
  }
}
