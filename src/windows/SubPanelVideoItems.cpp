// The video and image timeline's items: one tile per file in scaTimeLine,
// a thumbnail frame over the file name and its duration, side by side in
// the order of the sub-cue's files, one of them current.
#include <cmath>
#include <string>

#include "dialogs/ColorHandler.h"
#include "ui/InterfaceUtils.h"
#include "windows/SubPanelParts.h"
#include "windows/SubPanelVideo.h"

using namespace subpanel;

std::vector<tyWQAFile> gaWQAFile;
int gnWQACurrItem = -1;
int gnWQALastItem = -1;
int gnNextWQAFileIndex = 0;

namespace {

constexpr int kItemWidth = 76, kItemHeight = 68;
constexpr int kThumbWidth = 64, kThumbHeight = 36;

void setTimeLineInnerWidth() {
  guiSetGadgetAttribute(gWQA.scaTimeLine, GUI_ATTR_INNER_WIDTH,
                        std::max(WQA_timeLineItemsWidth(), WQA_timeLineVisibleWidth()));
}
void moveToSlot(const tyWQAFile& r, int i) {
  if (r.cntFile > 0 && guiIsGadget(r.cntFile)) guiResizeGadget(r.cntFile, WQA_slotX(i), GUI_KEEP, GUI_KEEP, GUI_KEEP);
}
void backColour(int n, int nBack) { guiSetGadgetColor(n, GUI_COLOR_BACK, nBack); }

}  // namespace

// The width the time line shows inside the frame the style draws round it
// (wider than the style's default edge): items that fit in it leave
// nothing to scroll sideways.
int WQA_timeLineVisibleWidth() {
  const int tl = gWQA.scaTimeLine;
  return guiGadgetWidth(tl) - 2 * guiGadgetFrameWidth(tl);
}

int WQA_slotX(int i) { return static_cast<int>(std::nearbyint(i * kItemWidth * _ScaleDPI_X_)); }

// The last slot's own left plus an item's width: the slots are each rounded
// from the scaled pitch, so the pitch times the count can fall a pixel short
// of the last item's right edge (1.1: the fourth slot at 251 and 84 wide,
// against 334).
int WQA_timeLineItemsWidth() { return gnWQALastItem < 0 ? 0 : WQA_slotX(gnWQALastItem) + sx(kItemWidth); }

void createWQAFile() {
  const tyColorItem& c0 = grColorScheme.aColorItem[JIX_COL_QA];
  const tyColorItem& c = c0.bUseDflt ? grColorScheme.aColorItem[JIX_COL_DF] : c0;
  gnWQACurrItem++;
  gnWQALastItem++;
  if (static_cast<int>(gaWQAFile.size()) < gnWQALastItem + 1) gaWQAFile.resize(gnWQALastItem + 21);
  for (int q = gnWQALastItem - 1; q >= gnWQACurrItem; q--) {
    gaWQAFile[q + 1] = gaWQAFile[q];
    gaWQAFile[q + 1].bReposition = 1;
  }
  const int nSavedPanel = gnCurrentEditorPanelNo;
  gnCurrentEditorPanelNo = JIX_WQA_PANEL;
  editorbuild::defaultFont(1);
  jixOpenGadgetList(gWQA.scaTimeLine);
  tyWQAFile& r = gaWQAFile[gnWQACurrItem];
  r.nAudPtr = -1;
  r.nFileNameLen = 0;
  r.bSelected = 0;
  r.nIndex = gnNextWQAFileIndex;
  const int n = r.nIndex;
  r.cntFile = jixContainerGadget(WQA_slotX(gnWQACurrItem), 0, sx(kItemWidth), sy(kItemHeight), 0,
                                 indexed("cntFile", n), JIX_WQA_EV_FILE);
  backColour(r.cntFile, c.nBackColor);
  r.cntImage = jixContainerGadget(sx(3), 0, sx(kThumbWidth + 6), sy(kThumbHeight + 4), 0, indexed("cntImage", n),
                                  JIX_WQA_EV_IMAGE);
  backColour(r.cntImage, c.nBackColor);
  r.cntPicSize = jixContainerGadget(sx(3), sy(2), sx(kThumbWidth), sy(kThumbHeight), 0, indexed("cntPicSize", n),
                                    JIX_WQA_EV_PICSIZE);
  r.cvsTimeLineImage = jixCanvasGadget(0, 0, sx(kThumbWidth), sy(kThumbHeight), 0, indexed("cvsTimeLineImage", n),
                                       JIX_WQA_EV_TIMELINE_IMAGE);
  if (gWQA.imgBlankTimeLine > 0 && guiStartDrawingCanvas(r.cvsTimeLineImage)) {
    guiDrawImage(gWQA.imgBlankTimeLine, 0, 0, sx(kThumbWidth), sy(kThumbHeight));
    guiStopDrawing();
  }
  jixCloseGadgetList();  // cntPicSize
  jixCloseGadgetList();  // cntImage
  const int nImageHeight = guiGadgetHeight(r.cntImage);
  r.lblFileName = jixTextGadget(sx(5), nImageHeight, sx(kItemWidth), sy(15), "", 0, indexed("lblFileName", n));
  r.lblDuration = jixTextGadget(sx(5), nImageHeight + guiGadgetHeight(r.lblFileName), sx(kItemWidth), sy(15), "", 0,
                                indexed("lblDuration", n));
  for (int g : {r.lblFileName, r.lblDuration}) {
    // Their events come under their own numbers, not the first of their name's.
    setGadgetNoForEvHdlr(g, g);
    backColour(g, c.nBackColor);
    guiSetGadgetColor(g, GUI_COLOR_FRONT, c.nTextColor);
  }
  jixCloseGadgetList();  // cntFile
  gnNextWQAFileIndex++;
  setTimeLineInnerWidth();
  jixCloseGadgetList();  // scaTimeLine
  gnCurrentEditorPanelNo = nSavedPanel;
}

int insertWQAFile(int bAfter) {
  if (!bAfter) gnWQACurrItem--;
  createWQAFile();
  for (int i = 0; i <= gnWQALastItem; i++) moveToSlot(gaWQAFile[i], i);
  return gnWQACurrItem;
}

int removeWQAFile() {
  if (gnWQACurrItem < 0) return gnWQACurrItem;
  jixOpenGadgetList(gWQA.scaTimeLine);
  tyWQAFile& rGone = gaWQAFile[gnWQACurrItem];
  if (rGone.cntFile > 0 && guiIsGadget(rGone.cntFile)) condFreeGadget(rGone.cntFile);
  for (int q = gnWQACurrItem + 1; q <= gnWQALastItem; q++) {
    gaWQAFile[q - 1] = gaWQAFile[q];
    gaWQAFile[q - 1].bReposition = 1;
  }
  // The freed numbers are never taken for a live item's.
  gaWQAFile[gnWQALastItem] = tyWQAFile{};
  gnWQALastItem--;
  if (gnWQACurrItem > gnWQALastItem) gnWQACurrItem = gnWQALastItem;
  for (int r = gnWQACurrItem; r >= 0 && r <= gnWQALastItem; r++) moveToSlot(gaWQAFile[r], r);
  setTimeLineInnerWidth();
  jixCloseGadgetList();  // scaTimeLine
  return gnWQACurrItem;
}
