#pragma once
// Placing helpers the sub-cue panels' builders share: base sizes rounded to
// the nearest pixel, ties to even, and the few kinds of control the panels
// make again and again. Main thread only.
#include <algorithm>
#include <cmath>
#include <string>

#include "mainwin/SliderControl.h"
#include "platform/gui/Gui.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "ui/PreWindows.h"
#include "windows/EditorFrameHelpers.h"
#include "windows/SubPanelFrame.h"

namespace subpanel {

inline int sx(double v) { return static_cast<int>(std::nearbyint(v * _ScaleDPI_X_)); }
inline int sy(double v) { return static_cast<int>(std::nearbyint(v * _ScaleDPI_Y_)); }
// A pixel value plus a base size, rounded once.
inline int plusX(int nPixels, double v) { return static_cast<int>(std::nearbyint(nPixels + v * _ScaleDPI_X_)); }
inline int plusY(int nPixels, double v) { return static_cast<int>(std::nearbyint(nPixels + v * _ScaleDPI_Y_)); }
// The next control's x: the right edge of the control made last plus a base gap.
inline int nextX(double v = 0) { return plusX(gnNextX, v); }

// What a label keeps beside its text: a text as wide as the label less this wraps.
constexpr int kLabelMargin = 2;

inline std::string indexed(const char* sName, int i) { return std::string(sName) + "[" + std::to_string(i) + "]"; }

// A text label at pixel x, y, w, h.
inline int label(int x, int y, int w, int h, const std::string& sText, int nFlags, const std::string& sName) {
  return jixTextGadget(x, y, w, h, sText, nFlags, sName);
}
// The width of a gadget's container (a scroll area's inner width).
inline int containerWidth(int n) {
  const int c = gaGadgetProps[n - 4096].nContainerGadgetNo;
  const int nInner = guiGetGadgetAttribute(c, GUI_ATTR_INNER_WIDTH);
  return nInner > 0 ? nInner : guiGadgetWidth(c);
}

// The number of lines a caption takes in a label nLabelWidth wide when it
// wraps at blanks within that width less the label's margin, in font nFont;
// a word alone needs no margin, and one wider than the label never fits (a
// large number).
inline int wrappedLines(const std::string& sText, int nFont, int nLabelWidth) {
  const int nWidth = nLabelWidth - kLabelMargin;
  int nLines = 0;
  size_t nStart = 0;
  while (nStart <= sText.size()) {
    const size_t nEnd = std::min(sText.find('\n', nStart), sText.size());
    nLines++;
    std::string sSoFar;
    size_t i = nStart;
    while (i < nEnd) {
      const size_t j = std::min(sText.find(' ', i), nEnd);
      const std::string sWord = sText.substr(i, j - i);
      i = j + 1;
      if (sWord.empty()) continue;
      if (GetTextWidth(sWord, nFont) > nLabelWidth) return 1 << 16;
      const std::string sWith = sSoFar.empty() ? sWord : sSoFar + " " + sWord;
      if (sSoFar.empty() || GetTextWidth(sWith, nFont) <= nWidth) {
        sSoFar = sWith;
      } else {
        nLines++;
        sSoFar = sWord;
      }
    }
    nStart = nEnd + 1;
  }
  return nLines;
}
inline int lineHeight(int nFont) { return GetTextHeight("Ay", nFont); }
inline int fontOf(int n) { return gaGadgetProps[n - 4096].nFontNo; }
// The width a label needs to show its caption on one line.
inline int oneLineWidth(int n) { return GetTextWidth(guiGetGadgetText(n), fontOf(n)) + kLabelMargin; }

// Two headings side by side over their fields (the first built, at its base
// width): the first widens to its text, and the second is placed a gap
// after that text, and no further left than nMinX, where the container then
// leaves room for the second's field (nFieldWidth, 1 right of the heading);
// where it does not, right after the first. Builds the second with its text
// at that x and row, as wide as its text and no wider than the container
// allows; returns it.
inline int headingBeside(int nFirst, int nMinX, int nFieldWidth, const std::string& sText, const std::string& sName) {
  constexpr double kGap = 8;
  const int nFirstWidth = std::max(guiGadgetWidth(nFirst), oneLineWidth(nFirst));
  guiResizeGadget(nFirst, GUI_KEEP, GUI_KEEP, nFirstWidth, GUI_KEEP);
  const int nRight = containerWidth(nFirst) - 1;
  const int nGapped = std::max(nMinX, plusX(guiGadgetX(nFirst) + oneLineWidth(nFirst), kGap));
  const int x = nGapped + 1 + nFieldWidth <= nRight ? nGapped : std::max(nMinX, guiGadgetX(nFirst) + nFirstWidth);
  const int nSecond = label(x, guiGadgetY(nFirst), sx(72), guiGadgetHeight(nFirst), sText, 0, sName);
  guiResizeGadget(nSecond, GUI_KEEP, GUI_KEEP, std::min(std::max(sx(72), oneLineWidth(nSecond)), nRight - x),
                  GUI_KEEP);
  return nSecond;
}
// The x of the field below such a second heading: 1 right of it, as far as
// the container leaves the field room.
inline int fieldBelowHeading(int nHeading, int nFieldWidth) {
  return std::min(guiGadgetX(nHeading) + 1, containerWidth(nHeading) - 1 - nFieldWidth);
}

// A centred heading of several lines whose text needs more lines than its
// height holds widens, keeping its middle, until the text fits, as far as
// nMinX and nMaxX (the neighbours' edges) allow.
inline void fitHeading(int n, int nMinX, int nMaxX) {
  const std::string sText = guiGetGadgetText(n);
  const int nFont = fontOf(n), nMaxLines = guiGadgetHeight(n) / lineHeight(nFont);
  int x = guiGadgetX(n), w = guiGadgetWidth(n);
  while (wrappedLines(sText, nFont, w) > nMaxLines && (x > nMinX || x + w < nMaxX)) {
    if (x > nMinX) x--, w++;
    if (x + w < nMaxX) w++;
  }
  guiResizeGadget(n, x, GUI_KEEP, w, GUI_KEEP);
}

// A one-line caption wider than its label's base width in the font in use
// widens the label: a right-aligned one to the left, as far as nMinX (the
// container's edge or a neighbour's), so the text still ends beside its
// field; a left-aligned one to the right. A right-aligned one still too
// wide for one line takes as many lines as it needs, on the same middle.
inline void widenToText(int n, int nFlags, int nMinX = 0) {
  const std::string sText = guiGetGadgetText(n);
  const int nFont = fontOf(n), x = guiGadgetX(n), w = guiGadgetWidth(n), h = guiGadgetHeight(n);
  if (wrappedLines(sText, nFont, w) * lineHeight(nFont) <= h) return;  // it fits as it is
  const int nOneLine = GetTextWidth(sText, nFont) + kLabelMargin;
  if (nFlags & GUI_TEXT_RIGHT) {
    const int nWidth = std::min(nOneLine, x + w - nMinX);
    if (nWidth > w) guiResizeGadget(n, x + w - nWidth, GUI_KEEP, nWidth, GUI_KEEP);
    const int nLines = wrappedLines(sText, nFont, guiGadgetWidth(n));
    const int nNeedHeight = nLines * lineHeight(nFont);
    if (nLines > 1 && nLines < (1 << 16) && nNeedHeight > h)
      // About its middle, but not above its container's top.
      guiResizeGadget(n, GUI_KEEP, std::max(0, guiGadgetY(n) - (nNeedHeight - h) / 2), GUI_KEEP, nNeedHeight);
  } else if (!(nFlags & GUI_TEXT_CENTER)) {
    guiResizeGadget(n, GUI_KEEP, GUI_KEEP, nOneLine, GUI_KEEP);
  }
}
// A right-aligned label that widens no further left than nMinX.
inline int rightLabel(int x, int y, int w, int h, const std::string& sText, const std::string& sName, int nMinX = 0) {
  const int n = label(x, y, w, h, sText, GUI_TEXT_RIGHT, sName);
  widenToText(n, GUI_TEXT_RIGHT, nMinX);
  return n;
}
// A text field with its tool tip (none when empty) and valid characters (any when empty).
inline int field(int x, int y, int w, int h, const std::string& sName, const std::string& sTip = "",
                 const char* sValidChars = "", int nFlags = 0) {
  const int n = jixStringGadget(x, y, w, h, "", nFlags, sName);
  if (!sTip.empty()) jixGadgetToolTip(n, sTip);
  if (*sValidChars) setValidChars(n, sValidChars);
  return n;
}
inline int combo(int x, int y, int w, int h, const std::string& sName, const std::string& sTip = "") {
  const int n = jixComboBoxGadget(x, y, w, h, 0, sName);
  if (!sTip.empty()) jixGadgetToolTip(n, sTip);
  return n;
}
// The toolkit's own-drawn check box, unticked; a caption wider than the base
// width in the font in use widens it to the right.
inline int check(int x, int y, int w, int h, const std::string& sCaption, const std::string& sName,
                 const std::string& sTip = "") {
  const int n = jixCheckBoxGadget2(x, y, w, h, sCaption, 0, sName);
  // One that would then reach past its container moves left as far as it must.
  if (getOwnGadgetReqdWidth(n) > w) {
    const int nMax = containerWidth(n);
    const int nWidth = std::min(getOwnGadgetReqdWidth(n), nMax);
    guiResizeGadget(n, std::min(x, nMax - nWidth), GUI_KEEP, nWidth, GUI_KEEP);
    drawCheckBoxGadget2(n);
  }
  if (!sTip.empty()) jixGadgetToolTip(n, sTip);
  return n;
}
inline int button(int x, int y, int w, int h, const std::string& sCaption, const std::string& sName,
                  const std::string& sTip = "") {
  const int n = jixButtonGadget(x, y, w, h, sCaption, 0, sName);
  if (!sTip.empty()) jixGadgetToolTip(n, sTip);
  return n;
}

// The standard buttons the panels use: the side bar's move up, move down,
// insert and remove, and the transport's.
constexpr int kSideButtons[4] = {3, 4, 12, 13};
constexpr int kBtnRewind = 16385, kBtnPlay = 16386, kBtnPause = 16387, kBtnFadeOut = 16389, kBtnStop = 16390,
              kBtnShuffle = 16391;

// A canvas slider of a type and range: enabled, at 0, with no base value and no captions.
inline int slider(const std::string& sName, int nContainer, int x, int y, int w, int h, int nType, int nMax) {
  return Sld_New(sName, nContainer, 0, x, y, w, h, nType, 0, nMax, 0, -9999999, 1, 0, 0, "", "");
}

// Copies the shared frame's gadget numbers into a panel record that starts
// with them, and names the scroll area and detail container as the record does.
template <typename T>
void takeFrame(T& rRecord, const tySubPanelFrame& f, int& nSca, int& nDetail) {
  static_cast<tySubPanelFrame&>(rRecord) = f;
  nSca = f.scaSubPanel;
  nDetail = f.cntSubDetail;
}

}  // namespace subpanel
