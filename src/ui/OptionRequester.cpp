// The option requester: a small modal question box with wrapped button
// captions, an optional icon and an optional check box.
#include "common/StringUtils.h"
#include "platform/gui/Gui.h"
#include "playback/WorkerThreads.h"
#include "ui/PreWindows.h"
#include "video/mmedia2.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

// The cue list taken back when the requester is answered.
constexpr int kLockSiteOptionRequester = 823;

constexpr int WED = 11, WMN = 36, WSP = 44;
constexpr int WMEASURE = 60;          // the invisible measuring window
constexpr int GADGET_FIRST_BUTTON = 3515;
// Icon, lines and check box: below the fixed row numbers 3500 to 3514 and
// the registry's 4097 up, so no offset from the first button is a button.
constexpr int GADGET_OTHER = 3000;
constexpr int SHORTCUT_ESCAPE = 100, SHORTCUT_RETURN = 101;
constexpr int FONT_GENERAL = 1;
constexpr int kEndedBySignal = -4;
constexpr int kImageLogSite = 10;  // the icon's picture in the image log

// The question also goes to the error output, for a program run from a
// terminal or offscreen: its title, lines and choices.
void tellTerminal(const std::string& sTitle, const std::vector<std::string>& lines,
                  const std::vector<std::string>& captions) {
  std::string text = "jixplay: " + sTitle + ":";
  for (const std::string& l : lines)
    if (!l.empty()) text += "\n  " + l;
  text += "\n  [";
  for (size_t i = 0; i < captions.size(); ++i) text += (i ? " | " : "") + captions[i];
  text += "]\n";
  std::fputs(text.c_str(), stderr);
  std::fflush(stderr);
}

// The general font when it is loaded, else the layer's default.
void useGeneralFont() {
  if (guiIsFont(FONT_GENERAL)) guiDrawingFont(FONT_GENERAL);
}

// Wraps a caption as the measurement does: returns the rows, the widest row.
struct Wrapped {
  std::string text;   // rows joined by line feeds
  int rows = 1;
  int widest = 10;
};

Wrapped wrapCaption(const std::string& caption, int nWrapWidth, int nBlank) {
  Wrapped w;
  int line = 0;
  std::string row;
  for (const std::string& word : splitAt(caption, ' ')) {
    const int wordWidth = guiTextWidth(word) + nBlank;
    if (line + wordWidth > nWrapWidth - 10) {
      ++w.rows;
      w.widest = std::max(w.widest, line);
      line = wordWidth + nBlank;
      if (!w.text.empty() || !row.empty()) w.text += row + "\n";
      row = word;
    } else {
      line += wordWidth + nBlank;
      row += (row.empty() ? "" : " ") + word;
    }
  }
  w.widest = std::max(w.widest, line);
  w.text += row;
  if (w.text.empty()) w.text = caption;   // a caption of blanks stays as it is
  return w;
}

}  // namespace

int OptionRequester(int x, int y, const std::string& sText, const std::string& sButtons,
                    int nWrapWidth, int nIcon, int nParentWindow, const std::string& sCheckBoxText) {
  // 1. The parent.
  int nCallerParent = guiIsWindow(nParentWindow) ? nParentWindow : guiGetActiveWindow();
  int nParent = nCallerParent;
  if (nCallerParent != WED && nCallerParent != WMN && nCallerParent != WSP) {
    if (guiIsWindow(WMN)) nParent = WMN;
    else if (guiIsWindow(WSP)) nParent = WSP;
  }

  // 2. Counts and fields.
  const std::vector<std::string> textFields = splitAt(sText, '|');
  const std::string sTitle = textFields[0];
  const std::vector<std::string> lines(textFields.begin() + 1, textFields.end());
  const int nLines = (int)lines.size();
  std::vector<std::string> captions, tips;
  for (const std::string& f : splitAt(sButtons, '|')) {
    const size_t tilde = f.find('~');
    std::string caption = f.substr(0, tilde);
    if (caption.empty()) caption.push_back(' ');   // shown as one blank
    captions.push_back(caption);
    tips.push_back(tilde == std::string::npos ? "" : f.substr(tilde + 1));
  }
  const int nButtons = (int)captions.size();
  tellTerminal(sTitle, lines, captions);
  // After a close request nobody is left to answer.
  if (guiTerminationSignalled()) return kEndedBySignal;

  // 3. The icon.
  int nIconImage = 0, nIconWidth = 0, nIconHeight = 0;
  int nOwnIcon = 0;  // the picture made here for a system icon
  if (nIcon >= 32512 && nIcon <= 32517) {
    if (guiCreateSystemIconImage(gnLastImageNo + 1, nIcon)) {
      nIconImage = nOwnIcon = ++gnLastImageNo;
      logCreateImage(kImageLogSite, nOwnIcon, -1, -1, "");
    }
  } else if (nIcon != 0 && guiIsImage(nIcon)) {
    nIconImage = nIcon;
  }
  // It goes with the requester, however the requester ends.
  struct IconRelease {
    int n;
    ~IconRelease() {
      if (n) condFreeImage(n);
    }
  } iconRelease{nOwnIcon};
  if (nIconImage) {
    nIconWidth = guiImageWidth(nIconImage);
    nIconHeight = guiImageHeight(nIconImage);
  }

  // 4. Measuring.
  if (!guiOpenWindow(WMEASURE, 0, 0, 1, 1, "", GUI_WINDOW_INVISIBLE | GUI_WINDOW_BORDERLESS)) return -1;
  if (!guiStartDrawingWindow(WMEASURE)) {
    guiCloseWindow(WMEASURE);
    return -2;
  }
  useGeneralFont();
  const int nBlank = guiTextWidth("    ") / 4;
  int nButtonWidth = 0, nRows = 1;
  std::vector<Wrapped> wrapped;
  for (const std::string& c : captions) {
    wrapped.push_back(wrapCaption(c, nWrapWidth, nBlank));
    nButtonWidth = std::max(nButtonWidth, wrapped.back().widest);
    nRows = std::max(nRows, wrapped.back().rows);
  }
  nButtonWidth += 10;
  int nWidestLine = 0;
  for (const std::string& l : lines) nWidestLine = std::max(nWidestLine, guiTextWidth(l));
  const int nLineHeight = guiTextHeight("Ay");
  int nTitleWidth = guiTextWidth(sTitle);
  nTitleWidth += nTitleWidth / 16 + 36;
  guiStopDrawing();
  guiCloseWindow(WMEASURE);

  // 5. Layout.
  const int nButtonHeight = nRows * nLineHeight + 8;
  const int nRowWidth = nButtons * nButtonWidth + 5 * (nButtons - 1);
  bool bAnyText = false;
  for (const std::string& l : lines) bAnyText = bAnyText || !l.empty();
  int nWidth = std::max({nRowWidth, nTitleWidth, nIconWidth + nWidestLine});
  if (nIconImage && bAnyText) nWidth += 5;
  nWidth += 10;
  const int nRowX = (nWidth - nRowWidth) / 2;
  int nTextHeight = nLines * nLineHeight + (sCheckBoxText.empty() ? 0 : 2 * nLineHeight);
  nTextHeight = std::max(nTextHeight, nIconHeight);
  int nButtonY = 5;
  if (nTextHeight > 0) {
    nTextHeight += 5;
    nButtonY = 5 + nTextHeight;
  }
  const int nHeight = nTextHeight + nButtonHeight + 10;

  // 6. The window.
  // Modal: a field of another window typed into meanwhile would show a text
  // whose change the wait below drops, so that its record never gets it.
  int flags = GUI_WINDOW_TITLE_BAR | GUI_WINDOW_STAY_ON_TOP | GUI_WINDOW_MODAL;
  int nOwner = -1;
  if (x == 0 && y == 0 && guiIsWindow(nParent)) {
    flags |= GUI_WINDOW_WINDOW_CENTERED;
    nOwner = nParent;
  } else if (!guiIsWindow(nParent)) {
    flags |= GUI_WINDOW_SCREEN_CENTERED;
  }
  if (!guiOpenWindow(WZZ, x, y, nWidth, nHeight, sTitle, flags, nOwner)) return -3;
  guiAddKeyboardShortcut(WZZ, 0x1B, SHORTCUT_ESCAPE);
  guiAddKeyboardShortcut(WZZ, 0x0D, SHORTCUT_RETURN);

  // 7. Contents. Gadgets other than the buttons take numbers whose offset
  // from the first button is no button number.
  if (nIconImage) guiCreateImageGadget(GADGET_OTHER, nLines == 0 ? (nWidth - nIconWidth) / 2 : 5, 5, nIconWidth, nIconHeight, nIconImage, 0);
  const int nTextX = nIconImage ? 5 + nIconWidth + 5 : 5;
  int nCheckBox = 0;
  int nNext = GADGET_OTHER + 1;
  int ty = 5;
  for (const std::string& l : lines) {
    const int n = nNext++;
    guiCreateText(n, nTextX, ty, nWidth - 10, nLineHeight, l, 0);
    if (guiIsFont(FONT_GENERAL)) guiSetGadgetFont(n, FONT_GENERAL);
    ty += nLineHeight;
  }
  if (!sCheckBoxText.empty()) {
    nCheckBox = nNext++;
    guiCreateCheckBox(nCheckBox, nTextX, ty + nLineHeight, nWidth - 10, nLineHeight, sCheckBoxText, 0);
    if (guiIsFont(FONT_GENERAL)) guiSetGadgetFont(nCheckBox, FONT_GENERAL);
  }
  for (int i = 0; i < nButtons; ++i) {
    const int n = GADGET_FIRST_BUTTON + i;
    guiCreateButton(n, nRowX + i * (nButtonWidth + 5), nButtonY, nButtonWidth, nButtonHeight,
                    wrapped[i].text, GUI_BUTTON_MULTILINE);
    if (guiIsFont(FONT_GENERAL)) guiSetGadgetFont(n, FONT_GENERAL);
    if (!tips[i].empty()) jixGadgetToolTip(n, tips[i]);   // none while tool tips are off
  }

  // 8. Focus on the first button, and the keyboard to the requester: under
  // a window manager the parent made active would keep the keys, and Return
  // and Escape would not reach the question until it was clicked.
  guiSetActiveGadget(GADGET_FIRST_BUTTON);
  guiSetActiveWindow(WZZ);

  // 9. Wait; every other event is dropped. The show does not wait for the
  // answer: a caller's hold on the cue list is let go meanwhile.
  int nResult = 0;
  std::optional<CueListLetGo> letGo;
  letGo.emplace(kLockSiteOptionRequester);
  for (;;) {
    tyGuiEvent ev;
    const int kind = guiWaitEvent(-1, ev);
    if (guiTerminationSignalled()) {
      nResult = kEndedBySignal;
      break;
    }
    if (kind == GUI_EVENT_CLOSE_WINDOW && ev.window == WZZ) {
      nResult = 0;
      break;
    }
    if (kind == GUI_EVENT_MENU && ev.window == WZZ && ev.menu == SHORTCUT_ESCAPE) {
      nResult = 0;
      break;
    }
    if (kind == GUI_EVENT_MENU && ev.window == WZZ && ev.menu == SHORTCUT_RETURN) {
      const int n = guiGetActiveGadget(WZZ) - (GADGET_FIRST_BUTTON - 1);
      // Return with no button focused chooses nothing: keep waiting.
      if (n >= 1 && n <= nButtons) {
        nResult = n;
        break;
      }
      continue;
    }
    if (kind == GUI_EVENT_GADGET && ev.window == WZZ && ev.type == GUI_TYPE_LEFT_CLICK) {
      const int n = ev.gadget - (GADGET_FIRST_BUTTON - 1);
      if (n >= 1 && n <= nButtons) {
        nResult = n;
        break;
      }
    }
  }

  letGo.reset();

  // 10. End.
  if (nCallerParent > 0 && guiIsWindow(nCallerParent)) guiSetActiveWindow(nCallerParent);
  guiRemoveKeyboardShortcut(WZZ, 0);
  if (nResult > 0 && nCheckBox && guiGetGadgetState(nCheckBox) == 1) nResult += 0x10000;
  guiCloseWindow(WZZ);
  return nResult;
}
