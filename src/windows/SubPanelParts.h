#pragma once
// Placing helpers the sub-cue panels' builders share: base sizes rounded to
// the nearest pixel, ties to even, and the few kinds of control the panels
// make again and again. Main thread only.
#include <algorithm>
#include <cmath>
#include <string>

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

inline std::string indexed(const char* sName, int i) { return std::string(sName) + "[" + std::to_string(i) + "]"; }

// A text label at pixel x, y, w, h.
inline int label(int x, int y, int w, int h, const std::string& sText, int nFlags, const std::string& sName) {
  return jixTextGadget(x, y, w, h, sText, nFlags, sName);
}
// A right-aligned label: a caption wider than the base width in the font in
// use widens it to the left, as far as the container's edge, so the text
// still ends beside its field.
inline int rightLabel(int x, int y, int w, int h, const std::string& sText, const std::string& sName) {
  const int n = label(x, y, w, h, sText, GUI_TEXT_RIGHT, sName);
  const int nNeed = std::min(guiGadgetRequiredWidth(n), x + w);
  if (nNeed > w) guiResizeGadget(n, x + w - nNeed, GUI_KEEP, nNeed, GUI_KEEP);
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
  if (getOwnGadgetReqdWidth(n) > w) {
    guiResizeGadget(n, GUI_KEEP, GUI_KEEP, getOwnGadgetReqdWidth(n), GUI_KEEP);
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

// Copies the shared frame's gadget numbers into a panel record that starts
// with them, and names the scroll area and detail container as the record does.
template <typename T>
void takeFrame(T& rRecord, const tySubPanelFrame& f, int& nSca, int& nDetail) {
  static_cast<tySubPanelFrame&>(rRecord) = f;
  nSca = f.scaSubPanel;
  nDetail = f.cntSubDetail;
}

}  // namespace subpanel
