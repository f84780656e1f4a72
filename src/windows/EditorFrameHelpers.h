#pragma once
// Small placing helpers shared by the editor's builders.
#include <cmath>

#include "platform/gui/Gui.h"
#include "ui/PreWindows.h"
#include "windows/MainWindowBuilder.h"

namespace editorbuild {

// A colour from its red, green and blue parts, as the toolkit takes it.
constexpr int rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

inline int bottomOf(int nGadgetNo) { return guiGadgetY(nGadgetNo) + guiGadgetHeight(nGadgetNo); }
inline int rightOf(int nGadgetNo) { return guiGadgetX(nGadgetNo) + guiGadgetWidth(nGadgetNo); }

// The default font of the controls created next.
inline void defaultFont(int nFontNo) { jixSetGadgetFont(-1, nFontNo); }

// A label made as wide as its measured text grows to what it needs to show
// the text on one line; with bSetNextX the next x follows it.
inline void fitToText(int nGadgetNo, int bSetNextX) { setGadgetWidth(nGadgetNo, guiGadgetWidth(nGadgetNo), bSetNextX); }

inline void toolTip(int nGadgetNo, const std::string& sText) { jixGadgetToolTip(nGadgetNo, sText); }

// A control that keeps its own colours whatever the editor's scheme.
inline void ownColours(int nGadgetNo, int nFront, int nBack) {
  setAllowEditorColors(nGadgetNo, 0);
  if (nFront >= 0) guiSetGadgetColor(nGadgetNo, GUI_COLOR_FRONT, nFront);
  if (nBack >= 0) guiSetGadgetColor(nGadgetNo, GUI_COLOR_BACK, nBack);
}

}  // namespace editorbuild
