// The shared frame and header of the sub-cue panels, in their creation order.
#include "windows/SubPanelFrame.h"

#include <algorithm>
#include <cmath>

#include "platform/gui/Gui.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "ui/PreWindows.h"
#include "windows/EditorBuilders.h"
#include "windows/EditorFrameHelpers.h"

using namespace editorbuild;

tySubPanelFrame gaSubPanelFrame[JIX_SUB_PANEL_COUNT];

namespace {

constexpr int kFirstPanel = 1002;
constexpr int kHeaderHeight = 41;
constexpr int kFontHeaderCaption = 9;

int roundX(double v) { return static_cast<int>(std::nearbyint(v * _ScaleDPI_X_)); }
int roundY(double v) { return static_cast<int>(std::nearbyint(v * _ScaleDPI_Y_)); }

void createHeader(tySubPanelFrame& f) {
  const int w = gnEditorScaInnerWidth;
  f.cntSubHeader = jixContainerGadget(0, 0, w, roundY(kHeaderHeight), 0, "cntSubHeader");
  f.lblSubCueType = jixTextGadget(0, 0, w, roundY(17), "", 0, "lblSubCueType");
  jixSetGadgetFont(f.lblSubCueType, kFontHeaderCaption);
  setReverseEditorColors(f.lblSubCueType, 1);
  // A caption wider than its base width in the font in use widens its label;
  // the description field keeps its right edge and the relative-start label
  // its right edge, so the rest of the header stays where it is.
  f.lblSubDescr = jixTextGadget(0, roundY(23), roundX(102), roundY(15), Lang("CED", "SubDescr"), GUI_TEXT_RIGHT,
                                "lblSubDescr");
  setGadgetWidth(f.lblSubDescr, guiGadgetWidth(f.lblSubDescr), 1);
  const int nDescrX = static_cast<int>(std::nearbyint(gnNextX + 5 * _ScaleDPI_X_));
  const int nDescrRight = roundX(102 + 5 + 250);
  f.txtSubDescr = jixStringGadget(nDescrX, roundY(20), nDescrRight - nDescrX, roundY(21), "", 0, "txtSubDescr");
  toolTip(f.txtSubDescr, Lang("CED", "SubDescrTT"));
  const int nRelRight = static_cast<int>(std::nearbyint(w - 275 * _ScaleDPI_X_)) + roundX(48);
  f.lblRelStart = jixTextGadget(0, roundY(23), roundX(48), roundY(15), Lang("CED", "lblRelStart"), GUI_TEXT_RIGHT,
                                "lblRelStart");
  const int nRelWidth = std::max(roundX(48), guiGadgetRequiredWidth(f.lblRelStart));
  guiResizeGadget(f.lblRelStart, nRelRight - nRelWidth, GUI_KEEP, nRelWidth, GUI_KEEP);
  gnNextX = nRelRight;
  // The time field is 60 wide, not the 62 that would end the mode list
  // after it at the panel's edge: those 2 pixels are the list's to widen
  // into where a language's longest mode needs more than its 160.
  f.txtRelStartTime = jixStringGadget(static_cast<int>(std::nearbyint(gnNextX + 5 * _ScaleDPI_X_)), roundY(20),
                                      roundX(60), roundY(21), "", 0, "txtRelStartTime");
  toolTip(f.txtRelStartTime, Lang("CED", "txtRelStartTimeTT"));
  setValidChars(f.txtRelStartTime, "0123456789.:");
  f.cboRelStartMode = jixComboBoxGadget(gnNextX, roundY(20), roundX(160), roundY(21), 0, "cboRelStartMode");
  toolTip(f.cboRelStartMode, Lang("CED", "cboRelStartModeTT"));
  jixCloseGadgetList();  // cntSubHeader
}

}  // namespace

tySubPanelFrame* subPanelFrame(int nPanelNo) {
  const int i = nPanelNo - kFirstPanel;
  return i >= 0 && i < JIX_SUB_PANEL_COUNT ? &gaSubPanelFrame[i] : nullptr;
}

tySubPanelFrame& createSubPanelFrame(int nPanelNo, const char* sScaName, const char* sDetailName,
                                     void (*fillDetail)(tySubPanelFrame&)) {
  return createSubPanelFrame(nPanelNo, sScaName, sDetailName, fillDetail, tySubPanelFrameShape{});
}

tySubPanelFrame& createSubPanelFrame(int nPanelNo, const char* sScaName, const char* sDetailName,
                                     void (*fillDetail)(tySubPanelFrame&), const tySubPanelFrameShape& shape) {
  tySubPanelFrame& f = *subPanelFrame(nPanelNo);
  const int nInner = shape.nInnerHeight > 0 ? roundY(shape.nInnerHeight) : gnEditorScaInnerHeight;
  jixOpenGadgetList(gWEC.cntSubPlaceHolder);
  gnCurrentEditorPanelNo = nPanelNo;
  defaultFont(1);
  f.scaSubPanel = jixScrollAreaGadget(0, 0, 0, 0, gnEditorScaInnerWidth, nInner, roundY(30),
                                      GUI_SCROLLAREA_FLAT, sScaName);
  setVisible(f.scaSubPanel, 0);
  f.txtDummy = jixStringGadget(-2000, 0, 75, shape.nDummyHeight, "", 0, "txtDummy");
  setDummyGadgetFlag(f.txtDummy, 1);
  createHeader(f);
  const int y = static_cast<int>(std::nearbyint(shape.fDetailGap * _ScaleDPI_Y_ + guiGadgetHeight(f.cntSubHeader)));
  f.cntSubDetail = jixContainerGadget(0, y, gnEditorScaInnerWidth, nInner - y, 0, sDetailName);
  if (fillDetail) fillDetail(f);
  jixCloseGadgetList();  // cntSubDetail
  jixCloseGadgetList();  // the scroll area
  jixCloseGadgetList();  // cntSubPlaceHolder
  gnCurrentEditorPanelNo = 0;
  return f;
}
