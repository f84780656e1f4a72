// List and combo helpers, gadget and window chores, colour rules.
#include "ui/InterfaceUtils.h"

#include "common/StringUtils.h"
#include "platform/gui/Gui.h"
#include "platform/sys/Sys.h"
#include "startup/Lang.h"
#include "playback/sam.h"
#include "startup/StartUpPhases.h"
#include "ui/PreWindows.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace {

constexpr int WSP = 44;   // the splash window

std::string firstWord(const std::string& s) { return s.substr(0, s.find(' ')); }

int itemCount(int nGadgetNo) { return guiIsGadget(nGadgetNo) ? guiCountGadgetItems(nGadgetNo) : 0; }

int roundHalfEven(float v) { return (int)std::nearbyint(v); }   // the default rounding mode is to even

}  // namespace

int indexForComboBoxText(int nGadgetNo, const std::string& sText, int nDefault, bool bFirstWord) {
  const int n = itemCount(nGadgetNo);
  if (n <= 0) return -1;
  const std::string want = trimBlanks(sText);
  for (int i = 0; i < n; ++i)
    if (trimBlanks(guiGetGadgetItemText(nGadgetNo, i)) == want) return i;
  if (bFirstWord) {
    const std::string word = firstWord(want);
    for (int i = 0; i < n; ++i)
      if (firstWord(trimBlanks(guiGetGadgetItemText(nGadgetNo, i))) == word) return i;
  }
  return nDefault;
}

int indexForComboBoxData(int nGadgetNo, int64_t nData, int nDefault) {
  const int n = itemCount(nGadgetNo);
  if (n <= 0) return -1;
  for (int i = 0; i < n; ++i)
    if (guiGetGadgetItemData(nGadgetNo, i) == nData) return i;
  return nDefault;
}

int setComboBoxByDataRet(int nGadgetNo, int64_t nData, int nDefault) {
  int nIndex = nDefault;
  if (itemCount(nGadgetNo) > 0) nIndex = indexForComboBoxData(nGadgetNo, nData, nDefault);
  if (guiIsGadget(nGadgetNo) && guiGetGadgetState(nGadgetNo) != nIndex) guiSetGadgetState(nGadgetNo, nIndex);
  return nIndex;
}

int setComboBoxByData(int nGadgetNo, int64_t nData, int nDefault) {
  setComboBoxByDataRet(nGadgetNo, nData, nDefault);
  return 0;
}

int64_t getCurrentItemData(int nGadgetNo, int64_t nDefault) {
  if (!guiIsGadget(nGadgetNo)) return nDefault;
  const int nIndex = guiGetGadgetState(nGadgetNo);
  if (nIndex < 0 || nIndex >= guiCountGadgetItems(nGadgetNo)) return nDefault;
  return guiGetGadgetItemData(nGadgetNo, nIndex);
}

void setComboToolTipFromText(int nGadgetNo) {
  if (!guiIsGadget(nGadgetNo)) return;
  const int nIndex = guiGetGadgetState(nGadgetNo);
  const bool selected = nIndex >= 0 && nIndex < guiCountGadgetItems(nGadgetNo);
  jixGadgetToolTip(nGadgetNo, selected ? guiGetGadgetItemText(nGadgetNo, nIndex) : "");
}

bool isGadget(int nGadgetNo) { return nGadgetNo > 0 && guiIsGadget(nGadgetNo); }

void condFreeGadget(int nGadgetNo) {
  if (guiIsGadget(nGadgetNo)) guiFreeGadget(nGadgetNo);
}

bool SetTopMostWindow(int nWindowNo, int bTopMost) {
  if (!guiIsWindow(nWindowNo)) return false;
  guiStickyWindow(nWindowNo, bTopMost == 1);
  return true;
}

void shortDelay() { std::this_thread::sleep_for(std::chrono::milliseconds(10)); }

void allowWindowToUpdate(int64_t nDurationMs) {
  using clock = std::chrono::steady_clock;
  const auto end = clock::now() + std::chrono::milliseconds(std::max<int64_t>(0, nDurationMs));
  tyGuiEvent ev;
  for (;;) {
    const int64_t left = std::chrono::duration_cast<std::chrono::milliseconds>(end - clock::now()).count();
    guiWaitEvent((int)std::clamp<int64_t>(left, 0, 1 << 30), ev);
    if (left <= 0) break;
  }
}

bool isMouseOverGadget(int nGadgetNo) { return guiPointerOverGadget(nGadgetNo); }

void selectAllText(int nGadgetNo) {
  if (guiIsGadget(nGadgetNo)) guiStringSelectAll(nGadgetNo);
}

bool isCtrlKeyDown() { return guiKeyDown(0x11); }   // VK_CONTROL

void HighlightTreeviewItem(int nGadgetNo, int nItemIndex, int bFlag) {
  if (nItemIndex < 0 || !guiIsGadget(nGadgetNo) || nItemIndex >= guiCountGadgetItems(nGadgetNo)) return;
  guiSetTreeItemDropHighlight(nGadgetNo, nItemIndex, bFlag == 1);
}

bool gbSplashSticky = false;

void unstickSplashWindow() {
  if (!gbSplashSticky) return;
  if (guiIsWindow(WSP)) setWindowSticky(WSP, 0);
  gbSplashSticky = false;
}

void displayHelpContents() { displayHelpTopic("contents_110503.htm"); }

// Every topic is a part of the one help page, which opens at its start.
void displayHelpTopic(const std::string&) {
  if (FileExists(gsHelpFile)) {
    const std::string sAddress = "file://" + gsHelpFile;
    if (!guiOpenHelp(gsHelpFile, tellWebPageNotShownLater(sAddress))) tellWebPageNotShown(sAddress);
    return;
  }
  unstickSplashWindow();
  jixMessageRequester("JIX 11", LangWithParams("Errors", "HelpFileNotFound", gsHelpFile), MB_OK);
}

int gnMouseCursor = 0;

namespace {
// The cursor last asked for, shown or put off: a change put off while
// another program had the foreground is dropped when a later call asked
// for another (a busy cursor put off during a Stop All must not come up
// after the normal one that ended it).
std::atomic<int> gnMouseCursorAsked{0};
}  // namespace

void setMouseCursor(int nCursor) {
  gnMouseCursorAsked = nCursor == 0 ? GUI_CURSOR_ARROW : nCursor;
  if (nCursor == gnMouseCursor) return;
  if (guiGetActiveWindow() < 0) {
    // Another program has the foreground: try again in a second.
    samAddRequest("setMouseCursor", JIX_SAM_SET_MOUSE_CURSOR, nCursor, 0.0f, 0, "", sysMilliseconds() + 1000);
    return;
  }
  gnMouseCursor = nCursor == 0 ? GUI_CURSOR_ARROW : nCursor;
  guiSetAllWindowsCursor(gnMouseCursor);
}

void setPutOffMouseCursor(int nCursor) {
  if ((nCursor == 0 ? GUI_CURSOR_ARROW : nCursor) != gnMouseCursorAsked) return;
  setMouseCursor(nCursor);
}

int getMouseCursor() { return gnMouseCursor; }
void setMouseCursorBusy() { setMouseCursor(GUI_CURSOR_WAIT); }
void setMouseCursorNormal() { setMouseCursor(GUI_CURSOR_ARROW); }

int lightenOrDarkenColor(int nColor, float fFactor) {
  // In single precision, as the factor is given: 0.7 moves a channel of 10
  // to 181.5, which rounds to 182; in double precision the factor's float
  // value would make it 181.499997 and round it down.
  const float f = fFactor;
  int out = 0;
  for (int shift : {0, 8, 16}) {
    const int c = (nColor >> shift) & 0xFF;
    const float v = f >= 0 ? static_cast<float>(c) + static_cast<float>(255 - c) * f : static_cast<float>(c) * (1.0f + f);
    out |= roundHalfEven(v) << shift;
  }
  return out;
}

int getContrastingTextColor(int nBackColor) {
  const int rgb = nBackColor & 0xFFFFFF;
  if (rgb == 0) return 0xFFFFFF;
  if (rgb == 0xFFFFFF) return 0;
  const double brightness = (0.299 * (rgb & 0xFF) + 0.587 * ((rgb >> 8) & 0xFF) + 0.114 * ((rgb >> 16) & 0xFF)) / 255.0;
  return (1.0 - brightness) < 0.5 ? 0 : 0xFFFFFF;
}
