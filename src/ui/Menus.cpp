// Menus by number and the menu button.
#include "platform/gui/Gui.h"
#include "mainwin/Shortcuts.h"
#include "startup/Lang.h"
#include "ui/PreWindows.h"
#include "video/mmedia2.h"

namespace {
constexpr int WMN = 36, WED = 11;
constexpr int FONT_GENERAL = 1;
constexpr int kMenuButtonImageSite = 11;  // the menu button's picture in the image log
}  // namespace

int jixCreateMenu(int nMenuNo, int nWindowNo) {
  guiFreeMenu(nMenuNo);
  return guiCreateMenuBar(nMenuNo, nWindowNo) ? 1 : 0;
}

int jixCreatePopupMenu(int nMenuNo) {
  guiFreeMenu(nMenuNo);
  return guiCreatePopupMenu(nMenuNo, false) ? 1 : 0;
}

int jixCreatePopupImageMenu(int nMenuNo, int /*nFlags*/) {
  guiFreeMenu(nMenuNo);
  guiCreatePopupMenu(nMenuNo, true);
  return guiIsMenu(nMenuNo) ? 1 : 0;
}

void jixEnableMenuItem(int nMenuNo, int nItemNo, int bEnabled) {
  if (guiIsMenu(nMenuNo)) guiDisableMenuItem(nMenuNo, nItemNo, !bEnabled);
}

void jixEnableMenuItem2(int nMenuNo, int nItemNo, int bEnabled, int nMenuNo2) {
  jixEnableMenuItem(nMenuNo, nItemNo, bEnabled);
  jixEnableMenuItem(nMenuNo2, nItemNo, bEnabled);
}

namespace {
// A menu takes an "&" as the mark of the access key after it: a cue label or
// a file name ("Sound & Light") keeps each of its own as a character.
std::string shownAsWritten(const std::string& sText) {
  std::string s;
  s.reserve(sText.size());
  for (char c : sText) {
    if (c == '&') s += '&';
    s += c == '\n' ? ' ' : c;
  }
  return s;
}
}  // namespace

// A text written on two lines for a button ("Save\nSettings"), or a literal
// one that holds a line break, reads on one line in a menu.
void jixMenuItemFast(int nItemNo, const std::string& sText, const std::string& sShortcut, int nImageNo) {
  std::string s = shownAsWritten(sText);
  if (!sShortcut.empty()) s += "\t" + sShortcut;
  guiMenuItem(nItemNo, s, guiIsImage(nImageNo) ? nImageNo : 0);
}

void jixNumberedMenuItem(int nItemNo, int nNumber, const std::string& sText) {
  guiMenuItem(nItemNo, "&" + std::to_string(nNumber) + " " + shownAsWritten(sText), 0);
}

void jixMenuItem(int nItemNo, const std::string& sText, const std::string& sShortcut, int bTextIsKey,
                 int nImageNo) {
  const std::string s = bTextIsKey ? Lang("Menu", sText) : sText;
  std::string sKeys = sShortcut;
  if (sShortcut == "*M" || sShortcut == "*E")
    sKeys = gpfnCurrentShortcutText ? gpfnCurrentShortcutText(sShortcut == "*M" ? WMN : WED, nItemNo) : "";
  jixMenuItemFast(nItemNo, s, sKeys, nImageNo);
}

// Every sub-cue type's command has its item.
int jixCueTypeMenuItem(const std::string& /*sSubType*/, int nItemNo, const std::string& sKey,
                       const std::string& sShortcut, int bTextIsKey, int nImageNo) {
  jixMenuItem(nItemNo, sKey, sShortcut, bTextIsKey, nImageNo);
  return 1;
}

// A text set later reads on one line too, as the item's first text did.
void jixSetMenuItemText(int nMenuNo, int nItemNo, const std::string& sText) {
  if (!guiIsMenu(nMenuNo) || sText.empty()) return;
  guiSetMenuItemText(nMenuNo, nItemNo, shownAsWritten(sText));
}

int jixMenuButtonGadget(int x, int y, int w, int h, const std::string& sCaption, int nFlags,
                        const std::string& sName) {
  const int n = newGadget(sName, x, y, w, h, 0, 0);
  guiCreateButtonImage(n, x, y, w, h, 0, 0);
  const int nImageNo = jixCreateImage(w, h, 32);
  // Logged, so that the close-down's list of pictures never freed has it.
  if (nImageNo) logCreateImage(kMenuButtonImageSite, nImageNo, -1, -1, "menu button image");
  if (!nImageNo || !guiStartDrawingImage(nImageNo)) return n;
  if (guiIsFont(FONT_GENERAL)) jixDrawingFont(FONT_GENERAL);
  const std::string sText = sCaption + " ";
  const int nTextHeight = guiTextHeight("Wg");
  const int nTextWidth = guiTextWidth(sText) + 6;
  const int nTop = nTextHeight < h ? (h - nTextHeight) / 2 : 0;
  int nLeft;
  if (nFlags & JIX_MENUBUTTON_LEFT) nLeft = 5;
  else if (nFlags & JIX_MENUBUTTON_RIGHT) nLeft = w > nTextWidth + 5 ? w - (nTextWidth + 5) : 5;
  else nLeft = w > nTextWidth ? (w - nTextWidth) / 2 : 5;
  // The image starts fully transparent; text and arrow are opaque dark grey.
  guiDrawingMode(GUI_DRAW_ALPHABLEND | GUI_DRAW_TRANSPARENT);
  constexpr int64_t grey = 0xFF333333LL;
  const int x2 = guiDrawText(nLeft, nTop, sText, grey);
  const int a = (h - 4) / 2 + 1;
  guiLine(x2, a, x2 + 6, a, grey);
  guiLine(x2 + 1, a + 1, x2 + 5, a + 1, grey);
  guiLine(x2 + 2, a + 2, x2 + 4, a + 2, grey);
  guiPlot(x2 + 3, a + 3, grey);
  guiStopDrawing();
  guiSetButtonImage(n, nImageNo);
  return n;
}
