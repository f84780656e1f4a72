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


// The separator lines' colour, a teal (red 0, green 169, blue 166), and the
// window's pale green, which the texts take as their back colour so that
// they blend with it (both as blue-green-red values).
constexpr int kLineColor = 0xA6A900, kWindowColor = 0xF2FFE6;
// Blue, the link's colour while the pointer is over it.
constexpr int kLinkColor = 0xFF0000;

int blended(int nGadget) {
  guiSetGadgetColor(nGadget, GUI_COLOR_BACK, kWindowColor);
  return nGadget;
}

void createfmAbout() {
  if (guiIsWindow(WAB)) return;
  if (guiIsFont(1)) jixSetGadgetFont(-1, 1);
  const int nWidth = scaledX(382), nHeight = scaledY(451);
  // Owned by the main window, which the window system keeps it above.
  const int nOwner = guiIsWindow(WMN) ? WMN : -1;
  if (!guiOpenWindow(WAB, 0, 0, nWidth, nHeight, Lang("WAB", "Window"),
                     GUI_WINDOW_SYSTEM_MENU | GUI_WINDOW_INVISIBLE |
                         (nOwner >= 0 ? GUI_WINDOW_WINDOW_CENTERED : GUI_WINDOW_SCREEN_CENTERED),
                     nOwner))
    return;
  registerWindow(WAB, "WAB(fmAbout)", nOwner >= 0 ? nOwner : 0);
  guiSetWindowColor(WAB, kWindowColor);
  if (!guiIsImage(gnAboutLogoImage)) catchAboutScreenImages();
  gWAB.imgAboutLogo =
      jixImageGadget(scaledX(26), scaledY(20), scaledX(330), scaledY(144), gnAboutLogoImage, 0, "imgAboutLogo");
  // Left enabled: a disabled picture is drawn greyed here, and the window's
  // events act on the button and the link alone, so a click on it does nothing.
  gWAB.lblCopyright =
      blended(jixTextGadget(scaledX(6), scaledY(193), scaledX(247), scaledY(15), "", 0, "lblCopyright"));
  gWAB.lblVersion =
      blended(jixTextGadget(scaledX(253), scaledY(193), scaledX(123), scaledY(15), "", GUI_TEXT_RIGHT, "lblVersion"));
  gWAB.lblBuild =
      blended(jixTextGadget(scaledX(196), scaledY(208), scaledX(180), scaledY(15), "", GUI_TEXT_RIGHT, "lblBuild"));
  gWAB.lnLine1 = jixLineGadget(0, scaledY(184), nWidth, 1, kLineColor, 0, "lnLine1");
  gWAB.lnLine2 = jixLineGadget(0, scaledY(347), nWidth, 1, kLineColor, 0, "lnLine2");
  gWAB.lblInfo =
      blended(jixTextGadget(scaledX(20), scaledY(356), scaledX(343), scaledY(31), "", GUI_TEXT_CENTER, "lblInfo"));
  gWAB.lblURL = blended(jixHyperLinkGadget(scaledX(111), scaledY(386), scaledX(200), scaledY(20), gsUpdateServer,
                                           kLinkColor, GUI_HYPERLINK_UNDERLINE, "lblURL"));
  gWAB.lnLine3 = jixLineGadget(0, scaledY(410), nWidth, 1, kLineColor, 0, "lnLine3");
  gWAB.cmdOK = jixButtonGadget(scaledX(148), scaledY(419), scaledX(84), scaledY(23), Lang("Btns", "OK"),
                               GUI_BUTTON_DEFAULT, "cmdOK");
  guiAddKeyboardShortcut(WAB, VK_RETURN, JIX_mnuKeyboardReturn);
  guiAddKeyboardShortcut(WAB, VK_ESCAPE, JIX_mnuKeyboardEscape);
  setWindowEnabled(WAB, 1);
}

}  // namespace

void WAB_Form_Load() {
  if (!guiIsWindow(WAB)) createfmAbout();
  if (!guiIsWindow(WAB)) return;
  const std::string sVersion = std::string("JIX ") + JIX_VERSION + " (x86)";
  guiSetGadgetText(gWAB.lblVersion, sVersion);
  // Widened to the left, where its right-aligned text grows, when the
  // whole version text would not show.
  const int nNeeded = GetTextWidth(sVersion, 0) + scaledX(8), nShown = guiGadgetWidth(gWAB.lblVersion);
  if (nNeeded > nShown)
    guiResizeGadget(gWAB.lblVersion, guiGadgetX(gWAB.lblVersion) - (nNeeded - nShown), GUI_KEEP, nNeeded, GUI_KEEP);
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
