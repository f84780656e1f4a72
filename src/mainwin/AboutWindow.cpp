// The about window: the program's version and build, and a link to its web site.
#include "mainwin/fmMain.h"

#include "common/MenuItems.h"
#include "platform/gui/Gui.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "ui/IconSets.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"

tyWAB gWAB;

namespace {

constexpr int VK_RETURN = 0x0D, VK_ESCAPE = 0x1B;


void createfmAbout() {
  const int nWidth = scaledX(380), nHeight = scaledY(250);
  // Owned by the main window, which the window system keeps it above.
  const int nOwner = guiIsWindow(WMN) ? WMN : -1;
  if (!guiOpenWindow(WAB, 0, 0, nWidth, nHeight, Lang("WAB", "Window"),
                     GUI_WINDOW_SYSTEM_MENU | GUI_WINDOW_INVISIBLE |
                         (nOwner >= 0 ? GUI_WINDOW_WINDOW_CENTERED : GUI_WINDOW_SCREEN_CENTERED),
                     nOwner))
    return;
  registerWindow(WAB, "WAB(fmAbout)", nOwner >= 0 ? nOwner : 0);
  const int nMargin = scaledX(12), nInner = nWidth - 2 * nMargin;
  gWAB.imgAboutLogo = jixImageGadget(nMargin, scaledY(12), scaledX(48), scaledY(48), gnSplashImage, 0, "imgAboutLogo");
  const int nTextX = nMargin + scaledX(60);
  gWAB.lblVersion = jixTextGadget(nTextX, scaledY(16), scaledX(100), scaledY(20), "", 0, "lblVersion");
  gWAB.lblBuild = jixTextGadget(nTextX, scaledY(40), nWidth - nTextX - nMargin, scaledY(18), "", 0, "lblBuild");
  gWAB.lnSep1 = jixLineGadget(nMargin, scaledY(70), nInner, 1, 0x808080, 0, "lnSep1");
  gWAB.lblInfo = jixTextGadget(nMargin, scaledY(80), nInner, scaledY(50), "", 0, "lblInfo");
  gWAB.lblURL = jixHyperLinkGadget(nMargin, scaledY(134), nInner, scaledY(20), gsUpdateServer, 0xFF0000,
                                   GUI_HYPERLINK_UNDERLINE, "lblURL");
  gWAB.lnSep2 = jixLineGadget(nMargin, scaledY(164), nInner, 1, 0x808080, 0, "lnSep2");
  gWAB.cmdOK = jixButtonGadget((nWidth - scaledX(90)) / 2, nHeight - scaledY(44), scaledX(90), scaledY(26),
                               Lang("WAB", "cmdOK"), 0, "cmdOK");
  guiAddKeyboardShortcut(WAB, VK_RETURN, JIX_mnuKeyboardReturn);
  guiAddKeyboardShortcut(WAB, VK_ESCAPE, JIX_mnuKeyboardEscape);
}

}  // namespace

void WAB_Form_Load() {
  if (!guiIsWindow(WAB)) createfmAbout();
  if (!guiIsWindow(WAB)) return;
  const std::string sVersion = std::string("JIX ") + JIX_VERSION + " (x86)";
  guiSetGadgetText(gWAB.lblVersion, sVersion);
  // Widened so that the whole version text shows.
  guiResizeGadget(gWAB.lblVersion, GUI_KEEP, GUI_KEEP, GetTextWidth(sVersion, 0) + scaledX(8), GUI_KEEP);
  guiSetGadgetText(gWAB.lblBuild, Lang("WAB", "lblBuild") + " " + grBuild.sBuildDateTime);
  guiSetGadgetText(gWAB.lblInfo, Lang("WAB", "lblInfo"));
  guiSetGadgetText(gWAB.lblURL, updateServerAddress());
  setWindowVisible(WAB, 1);
}

void WAB_Form_Show(int nParentWindow) {
  if (!guiIsWindow(WAB)) WAB_Form_Load();
  if (!guiIsWindow(WAB)) return;
  unstickSplashWindow();
  setWindowModal(WAB, 1);
  gaWindowProps[WAB].nParentWindowNo = nParentWindow;
  setWindowVisible(WAB, 1);
  guiSetActiveWindow(WAB);
}

void WAB_Form_Unload() {
  if (!guiIsWindow(WAB)) return;
  unsetWindowModal(WAB);
  jixCloseWindow(WAB);
  gWAB = tyWAB();
}

void WAB_EventHandler(const tyGuiEvent& ev) {
  if (ev.window != WAB) return;
  if (ev.kind == GUI_EVENT_CLOSE_WINDOW) {
    WAB_Form_Unload();
  } else if (ev.kind == GUI_EVENT_MENU) {
    if (ev.menu == JIX_mnuKeyboardReturn || ev.menu == JIX_mnuKeyboardEscape) WAB_Form_Unload();
  } else if (ev.kind == GUI_EVENT_GADGET && ev.type == GUI_TYPE_LEFT_CLICK) {
    // A click, not any event of the button (it takes the focus as the window
    // opens, which closed the window before it was seen).
    if (ev.gadget == gWAB.cmdOK && gWAB.cmdOK)
      WAB_Form_Unload();
    else if (ev.gadget == gWAB.lblURL && gWAB.lblURL)
      OpenURL(updateServerAddress());
  }
}
