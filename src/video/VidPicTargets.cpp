// The output targets: which output screens the production uses, where each
// lies on the physical screens, the video and monitor windows they need, the
// canvas and display rectangle of every picture item, and the rule by which a
// picture is placed inside a canvas.
#include <cmath>

#include "editor/EditorShared.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "platform/gui/Gui.h"
#include "playback/WorkerThreads.h"
#include "model/SharedConsts.h"
#include "startup/Prefs.h"
#include "ui/PreWindows.h"
#include "video/MonitorManager.h"
#include "video/fmVideo.h"
#include "video/mmedia2.h"
#include "ui/InterfaceUtils.h"

// Filled by a lambda run during static initialisation, so the target and window numbers are in
// place before initVidPicTargets is called. Target 1 gets window 11 and targets from 2 up get 49 +
// t, so target 2 has window 51.
std::array<tyVidPicTarget, JIX_LAST_VIDPIC_TARGET + 1> grVidPicTarget = [] {
  std::array<tyVidPicTarget, JIX_LAST_VIDPIC_TARGET + 1> a{};
  for (int t = 0; t <= JIX_LAST_VIDPIC_TARGET; t++) {
    a[static_cast<size_t>(t)].nTargetNo = t;
    a[static_cast<size_t>(t)].nVideoWindowNo = t == 1 ? 11 : (t >= 2 ? 49 + t : 0);
  }
  return a;
}();
tyMMedia grMMedia;
// True when there is a single screen: the outputs are then windows with a drag bar on that screen,
// not full screens.
bool gbWindowedVideo = false;
// Highest target of the last completed rebuild, or -1 when no output screen is needed or a rebuild
// is under way.
int gnLastVidPicTarget = -1;
bool gbSetVidPicTargetsReqd = false;
tyDispPosAndSize grDispPosAndSize;
std::recursive_mutex gImageMutex;

namespace {

constexpr int kVideoLibTVG = 4;
constexpr int kFormatVideo = 3;
constexpr int kFormatImage = 4;

// The screen a sub-cue shows on: output screen of a video/image sub-cue,
// memo screen of a memo sub-cue, else -1.
int screenOfSub(const tySub& s) {
  if (s.bSubTypeA) return s.nOutputScreen;
  if (s.bSubTypeE) return s.nMemoScreen;
  return -1;
}

// A still picture the program draws is drawn as its whole screen, scaled,
// on the whole thumbnail, as its opening gives it; one that TVideoGrabber
// shows has a display over a thumbnail canvas of its own, as a video has.
bool drawnOnWholeThumbnail(const tyAud& a) {
  if (a.nFileFormat != kFormatImage) return false;
  return grVideoDriver.nVideoPlaybackLibrary != kVideoLibTVG || a.bLogo || grVideoDriver.bTVGUse2DDrawingForImages;
}

// Screen entries are used from 1; entry 0 or one past the end gives a default area, not a read
// outside the array.
tyScreenArea screenEntry(int n) {
  if (n < 1 || n >= static_cast<int>(gaScreens.size())) return {};
  const tyScreen& s = gaScreens[static_cast<size_t>(n)];
  return {s.nLeft, s.nTop, s.nWidth, s.nHeight};
}

void setArea(tyVidPicTarget& r, const tyScreenArea& a) {
  r.nScreenLeft = a.nLeft, r.nScreenTop = a.nTop, r.nScreenWidth = a.nWidth, r.nScreenHeight = a.nHeight;
}

// In a rebuild: every used target's area on the screens.
void placeTargetsOnScreens(int S) {
  const int nMax = grMMedia.nMaxOutputScreen;
  // The swap in force since the start: a change of the option waits for the
  // next start, so the outputs do not move under a running show.
  const bool bSwap = gbSwapMonitors;
  // Under the swap target 2 takes screen entry 1; other targets keep the entry of their own
  // number.
  auto entryFor = [&](int t) { return (bSwap && t == 2) ? 1 : t; };
  if (S == 1) {
    // With one screen the windows are positioned first and the areas then read back from them, so
    // the windows must already exist when this runs.
    positionVideoMonitorsOrWindows(0);
    for (int t = 2; t <= nMax; t++) {
      tyVidPicTarget& r = grVidPicTarget[static_cast<size_t>(t)];
      const int w = 49 + t;
      // The picture area lies below the drag bar: counting the bar in would
      // make every rebuild add its height to the window again.
      const int i = t - 2;
      const int nBar = i < static_cast<int>(aVideo.size()) ? aVideo[static_cast<size_t>(i)].cvsDragBar : 0;
      const int d = isGadget(nBar) ? guiGadgetHeight(nBar) : 0;
      if (guiIsWindow(w)) setArea(r, {guiWindowX(w), guiWindowY(w), guiWindowWidth(w), guiWindowHeight(w) - d});
      r.sScreenNo = "";
    }
    return;
  }
  // The targets that share do so on the last screen. With two screens swapped, that is the one
  // target 2 moves to, entry 1.
  const int nShared = (S == 2 && bSwap) ? 1 : S;
  for (int t = 2; t <= nMax; t++) {
    tyVidPicTarget& r = grVidPicTarget[static_cast<size_t>(t)];
    // A target has a screen to itself while there are enough of them. With S = 3 and nMax = 5,
    // target 2 fills screen 2, and targets 3, 4 and 5 are tiled on screen 3.
    if (S >= nMax || t < S) setArea(r, screenEntry(entryFor(t)));
    else setArea(r, tiledScreenArea(t, S, nMax, screenEntry(nShared)));
    r.sScreenNo = std::to_string(t);
  }
}

// In a rebuild, once the areas are placed: window, container, canvas and
// images of target t.
void sizeTargetWindow(int t) {
  tyVidPicTarget& r = grVidPicTarget[static_cast<size_t>(t)];
  const int i = t - 2, w = WVN_FIRST + i;
  r.nVideoWindowNo = w;
  if (!guiIsWindow(w) || i >= static_cast<int>(aVideo.size())) return;
  tyVideoWindow& v = aVideo[static_cast<size_t>(i)];
  // The bar's height is added to the window and pushes the picture down: with H = 270 and a bar of
  // 20 the window is 290 high and the picture starts at y = 20. placeTargetsOnScreens subtracts
  // the same height when it reads the window back.
  const int d = (gbWindowedVideo && isGadget(v.cvsDragBar)) ? guiGadgetHeight(v.cvsDragBar) : 0;
  const int W = r.nScreenWidth, H = r.nScreenHeight;
  guiResizeWindow(w, r.nScreenLeft, r.nScreenTop, W, H + d);
  const int nCanvas = mainCanvasOf(v.cvsCanvas);
  if (isGadget(v.cntMainPicture)) guiResizeGadget(v.cntMainPicture, 0, d, W, H);
  if (isGadget(nCanvas)) {
    resizeMainCanvas(v.cvsCanvas, W, H);
    if (guiStartDrawingCanvas(nCanvas)) {
      guiBox(0, 0, guiOutputWidth(), guiOutputHeight(), 0);
      guiStopDrawing();
    }
  }
  if (guiIsImage(v.imgMainPicture)) guiResizeImage(v.imgMainPicture, W, H);
  if (guiIsImage(v.imgMainBlack)) {
    guiResizeImage(v.imgMainBlack, W, H);
    if (guiStartDrawingImage(v.imgMainBlack)) {
      guiBox(0, 0, W, H, 0);
      guiStopDrawing();
    }
  }
  if (isGadget(v.rtfMemoGadget)) guiResizeGadget(v.rtfMemoGadget, 0, 0, W, H);
  if (guiIsImage(v.imgMainBlended)) guiResizeImage(v.imgMainBlended, W, H);
  if (gbWindowedVideo && isGadget(v.cvsDragBar)) guiResizeGadget(v.cvsDragBar, GUI_KEEP, GUI_KEEP, W, GUI_KEEP);
  r.nMainCanvasNo = nCanvas;
  r.nScreenWindowNo = w;
  r.nPictureImageNo = v.imgMainPicture;
  // The size is read back from the canvas gadget itself. assignCanvasesOfSub fits pictures to
  // these figures, so this has to run before canvases are assigned.
  r.nCanvasWidth = isGadget(nCanvas) ? guiGadgetWidth(nCanvas) : 0;
  r.nCanvasHeight = isGadget(nCanvas) ? guiGadgetHeight(nCanvas) : 0;
  r.nBlackImageNo = v.imgMainBlack;
  r.nBlendedImageNo = v.imgMainBlended;
  r.nVideoCanvasNo = r.nMainCanvasNo;
  if (d > 0) drawDragBarLabel(v.cvsDragBar, t);
  if (!gbWindowedVideo && !getWindowVisible(w)) setWindowVisible(w, 1);
}

// Walks the sub-cue's items and stores each one's canvas, display rectangle and monitor canvas.
// With pAudPtr = -1 it refits all of them; otherwise only that item, though the others are still
// visited to find the sequence's canvas. Targets 0 and 1 are not handled here.
void assignCanvasesOfSub(int j, int pAudPtr) {
  const tySub& s = aSub[j];
  const int t = s.nOutputScreen;
  if (t <= 1 || t > JIX_LAST_VIDPIC_TARGET) return;
  const int i = t - 2, w = WVN_FIRST + i, m = WMO_FIRST + i;
  tyVidPicTarget& r = grVidPicTarget[static_cast<size_t>(t)];
  const int mw = r.nMonitorWidth, mh = r.nMonitorHeight;
  // The sequence's canvas is found by its leading clip: the first one whose
  // picture size is known. A first clip that cannot be measured (its file
  // missing or unreadable) would otherwise leave the later clips on its old
  // canvas, none in a newly opened show.
  int nGaplessCanvas = 0;
  bool bLeaderFound = false, bSeqRefitted = false;
  for (int k = s.nFirstAudIndex; k >= 0 && k <= gnLastAud; k = aAud[k].nNextAudIndex) {
    const bool bThisItem = pAudPtr == -1 || k == pAudPtr;
    tyAud& a = aAud[k];
    const bool bSeqClip = a.nGaplessSeqPtr != -1 && a.nFileFormat == kFormatVideo;
    if (!bThisItem) {
      // A later clip refitted alone stays on the canvas its sequence has.
      if (!bLeaderFound) {
        // The leader is not being refitted, so its present canvas is taken as the one later clips
        // must join.
        if (a.nSourceWidth > 0 && a.nSourceHeight > 0) bLeaderFound = true, nGaplessCanvas = a.nCanvasNo;
      } else if (bSeqRefitted && bSeqClip) {
        // The leading clip refitted alone takes its sequence to its new canvas.
        a.nCanvasNo = nGaplessCanvas;
      }
      continue;
    }
    if ((a.nSourceWidth == 0 || a.nSourceHeight == 0) && (a.nFileFormat == kFormatVideo || a.nFileFormat == kFormatImage))
      getVideoInfoForAud(k);
    // An item that still has no size after measuring keeps its old canvas and rectangle, and does
    // not count as the leader.
    if (a.nSourceWidth <= 0 || a.nSourceHeight <= 0) continue;
    calcDisplayPosAndSize3(k, a.nSourceWidth, a.nSourceHeight, r.nCanvasWidth, r.nCanvasHeight);
    // Copied at once, because the result lies in a global that the next calculation overwrites.
    const tyDispPosAndSize rect = grDispPosAndSize;
    int nCanvas = 0;
    // An item outside a gapless sequence uses the window's main canvas, or 0 if the window does
    // not exist. In a sequence the leading clip gets a canvas for its rectangle, and later clips
    // share that canvas whatever their own rectangle.
    if (!bSeqClip) {
      nCanvas = i < static_cast<int>(aVideo.size()) && guiIsWindow(w) ? mainCanvasOf(aVideo[static_cast<size_t>(i)].cvsCanvas) : 0;
    } else if (!bLeaderFound) {
      nCanvas = getVideoCanvas(w, rect.nDisplayLeft, rect.nDisplayTop, rect.nDisplayWidth, rect.nDisplayHeight);
    } else {
      nCanvas = nGaplessCanvas;
    }
    // Has to follow the choice of canvas above, which still needs to know whether a leader had
    // been found before this item.
    if (!bLeaderFound) bLeaderFound = true, bSeqRefitted = bSeqClip, nGaplessCanvas = nCanvas;
    a.nCanvasNo = nCanvas;
    a.nDisplayLeft = rect.nDisplayLeft, a.nDisplayTop = rect.nDisplayTop;
    a.nDisplayWidth = rect.nDisplayWidth, a.nDisplayHeight = rect.nDisplayHeight;
    const int cw = r.nCanvasWidth, ch = r.nCanvasHeight;
    // The thumbnail rectangle is the display rectangle scaled from output canvas to monitor size:
    // left 960 on a canvas 1920 wide becomes 160 on a monitor 320 wide. The test for a positive
    // canvas size keeps the divisions from meeting zero.
    if (grMMedia.bDisplayMonitorWindows && drawnOnWholeThumbnail(a))
      a.nMonitorCanvasNo = getMonitorCanvasNo(i);
    else if (grMMedia.bDisplayMonitorWindows && cw > 0 && ch > 0)
      a.nMonitorCanvasNo = getMonitorCanvas(m, rect.nDisplayLeft * mw / cw, rect.nDisplayTop * mh / ch,
                                            rect.nDisplayWidth * mw / cw, rect.nDisplayHeight * mh / ch);
    else
      a.nMonitorCanvasNo = 0;
  }
}

}  // namespace

// Numbers that are not live gadgets are ignored, so the target keeps its earlier canvas. For
// target 1 the video canvas is left alone; getEditorPreviewCanvas reads that one.
void setVidPicTargetCanvas(int t, int nCanvasNo) {
  if (t < 1 || t > JIX_LAST_VIDPIC_TARGET || !isGadget(nCanvasNo)) return;
  tyVidPicTarget& r = grVidPicTarget[static_cast<size_t>(t)];
  r.nMainCanvasNo = nCanvasNo;
  // On a screen, video frames use the main canvas, and a video clear paints it.
  if (t >= 2) r.nVideoCanvasNo = nCanvasNo;
}

// Puts every target back to defaults, which also drops its areas, canvas numbers and set-up mark,
// then restores the same numbers as the static initialiser.
void initVidPicTargets() {
  for (int t = 0; t <= JIX_LAST_VIDPIC_TARGET; t++) {
    tyVidPicTarget& r = grVidPicTarget[static_cast<size_t>(t)];
    r = tyVidPicTarget{};
    r.nTargetNo = t;
    r.nVideoWindowNo = t == 1 ? 11 : (t >= 2 ? 49 + t : 0);
  }
}

std::string decodeVidPicTarget(int nTarget) {
  switch (nTarget) {
    case 0: return "T";
    case 1: return "P";
    case -1: return "None";
    case -2: return "Unknown";
    case -3: return "Capture";
    default: break;
  }
  if (nTarget >= 2 && nTarget <= JIX_LAST_VIDPIC_TARGET) return "F" + std::to_string(nTarget);
  return std::to_string(nTarget);
}

// The reverse of WVN_FIRST + i. The index is two less than the target number, so index 0 belongs
// to target 2.
int getVideoWindowIndex(int nWindowNo) { return nWindowNo - WVN_FIRST; }
int getMonitorWindowIndex(int nWindowNo) { return nWindowNo - WMO_FIRST; }

// Only enabled cues count here, and only screens from 2 up. With none in use, the maximum and
// minimum stay at -1.
void setMaxAndMinOutputScreen() {
  grMMedia.bScreenReqd.fill(0);
  grMMedia.nMaxOutputScreen = grMMedia.nMinOutputScreen = -1;
  for (int q = 1; q <= gnLastCue; q++) {
    if (!aCue[q].bCueCurrentlyEnabled) continue;
    for (int j = aCue[q].nFirstSubIndex; j >= 0 && j <= gnLastSub; j = aSub[j].nNextSubIndex) {
      const int n = screenOfSub(aSub[j]);
      if (n <= 1 || n > JIX_LAST_VIDPIC_TARGET) continue;
      grMMedia.bScreenReqd[static_cast<size_t>(n)] = 1;
      if (grMMedia.nMaxOutputScreen == -1) {
        grMMedia.nMaxOutputScreen = grMMedia.nMinOutputScreen = n;
      } else {
        grMMedia.nMaxOutputScreen = std::max(grMMedia.nMaxOutputScreen, n);
        grMMedia.nMinOutputScreen = std::min(grMMedia.nMinOutputScreen, n);
      }
    }
  }
  grMMedia.nScreensReqd = 0;
  // The entries are 0 or 1, so the sum counts different screens, however many sub-cues share one.
  for (int b : grMMedia.bScreenReqd) grMMedia.nScreensReqd += b;
}

// Unlike setMaxAndMinOutputScreen, this also counts cues that are disabled at the moment.
int IsScreenReqd(int nScreen) {
  for (int q = 1; q <= gnLastCue; q++) {
    if (!aCue[q].bSubTypeA && !aCue[q].bSubTypeE) continue;
    for (int j = aCue[q].nFirstSubIndex; j >= 0 && j <= gnLastSub; j = aSub[j].nNextSubIndex)
      if ((aSub[j].bSubTypeA || aSub[j].bSubTypeE) && screenOfSub(aSub[j]) == nScreen) return 1;
  }
  return 0;
}

// Gives a target its tile of the shared screen a. Two sharers stand side by side at half size,
// centred vertically; three or four form a 2 by 2 grid; five or more get quarter-size tiles, four
// to a row. On 1920 x 1080 with S = 2 and nMaxScreen = 3, target 2 gets 960 x 540 at (0, 270) and
// target 3 the same size at (960, 270).
tyScreenArea tiledScreenArea(int nTarget, int S, int nMaxScreen, const tyScreenArea& a) {
  const int k = nMaxScreen - S + 1;
  const int w = k < 5 ? a.nWidth >> 1 : a.nWidth >> 2;
  const int h = k < 5 ? a.nHeight >> 1 : a.nHeight >> 2;
  const int n = nTarget - S + 2;  // 2, 3, ... over the sharing targets
  int x = a.nLeft, y = a.nTop;
  if (k == 2) {
    x += (n - 2) * w;
    y += h / 2;
  } else if (k < 5) {
    x += ((n - 2) % 2) * w;
    y += ((n - 2) / 2) * h;
  } else {
    // With n counted from 2, the fifth sharer has n = 6, which gives column 0 of the second row.
    x += ((n - 2) % 4) * w;
    y += ((n - 2) / 4) * h;
  }
  return {x, y, w, h};
}

// Rebuilds all outputs from the cues, on the main thread only. The steps depend on each other:
// find the screens in use, make the windows, place the areas, size windows and canvases, and
// finally fit the items to those canvases.
void setVidPicTargets() {
  assertThreadProc(JIX_THREAD_MAIN, "setVidPicTargets");
  gbSetVidPicTargetsReqd = false;
  gnLastVidPicTarget = -1;
  setMaxAndMinOutputScreen();
  // Nothing is shown on an output screen: windows no longer wanted are freed, and
  // gnLastVidPicTarget stays at -1.
  if (grMMedia.nScreensReqd == 0) {
    freeUnwantedVideoWindows();
    return;
  }
  const int S = gnScreenCount;
  gbWindowedVideo = S == 1;
  setDisplayMonitorWindows();
  const int nMax = grMMedia.nMaxOutputScreen;
  // Target t uses entry t - 2, so nMax - 1 entries reach up to target nMax. The arrays only grow
  // here.
  if (static_cast<int>(aVideo.size()) < nMax - 1) aVideo.resize(static_cast<size_t>(nMax - 1));
  if (grMMedia.bDisplayMonitorWindows && static_cast<int>(aMonitor.size()) < nMax - 1)
    aMonitor.resize(static_cast<size_t>(nMax - 1));
  bool bVideoCreated = false, bMonitorCreated = false;
  // Numbers without a gap: if only screens 2 and 4 are used, target 3 still gets a window, but
  // sizeTargetWindow is called for it only if IsScreenReqd finds it.
  for (int t = 2; t <= nMax; t++) {
    const int i = t - 2;
    if (!guiIsWindow(WVN_FIRST + i)) {
      WVN_Form_Load(WVN_FIRST + i);
      bVideoCreated = true;
    }
    grVidPicTarget[static_cast<size_t>(t)].bTargetSetUp = 1;
    if (grMMedia.bDisplayMonitorWindows && !guiIsWindow(WMO_FIRST + i)) {
      WMO_Form_Load(WMO_FIRST + i);
      bMonitorCreated = true;
    }
  }
  placeTargetsOnScreens(S);
  setDisplayMonitorWindows();
  for (int t = 2; t <= nMax; t++)
    if (IsScreenReqd(t)) sizeTargetWindow(t);
  if (guiIsWindow(WMN)) ensureWindowNotBehindVideoScreen(WMN);
  gnLastVidPicTarget = nMax;
  freeUnwantedVideoWindows();
  if (bVideoCreated && gbWindowedVideo) positionVideoMonitorsOrWindows(0);
  if (grMMedia.bDisplayMonitorWindows && bMonitorCreated) positionVideoMonitorsOrWindows(1);
  // Done after the windows have been positioned, so that each drag bar gets the final width of its
  // window.
  for (int t = 2; t <= nMax; t++) {
    const int i = t - 2;
    if (!guiIsWindow(WVN_FIRST + i) || i >= static_cast<int>(aVideo.size())) continue;
    const int nBar = aVideo[static_cast<size_t>(i)].cvsDragBar;
    if (!isGadget(nBar)) continue;
    guiResizeGadget(nBar, GUI_KEEP, GUI_KEEP, guiWindowWidth(WVN_FIRST + i), GUI_KEEP);
    drawDragBarLabel(nBar, t);
  }
  // Comes last because the fitting needs the canvas sizes that sizeTargetWindow recorded.
  assignCanvases(-1, -1);
  WQA_outputTargetsRebuilt();
}

// A negative pSubPtr takes every video/image sub-cue of every such cue, enabled or not. Otherwise
// only the one sub-cue is done, and it is passed over if it or its cue is not of that type.
// pAudPtr = -1 means all items.
void assignCanvases(int pSubPtr, int pAudPtr) {
  if (pSubPtr >= 0) {
    if (pSubPtr > gnLastSub || !aSub[pSubPtr].bSubTypeA) return;
    const int q = aSub[pSubPtr].nCueIndex;
    if (q >= 1 && q <= gnLastCue && !aCue[q].bSubTypeA) return;
    assignCanvasesOfSub(pSubPtr, pAudPtr);
    return;
  }
  for (int q = 1; q <= gnLastCue; q++) {
    if (!aCue[q].bSubTypeA) continue;
    for (int j = aCue[q].nFirstSubIndex; j >= 0 && j <= gnLastSub; j = aSub[j].nNextSubIndex)
      if (aSub[j].bSubTypeA) assignCanvasesOfSub(j, pAudPtr);
  }
}

// Leaves the rectangle in grDispPosAndSize. The picture gets its aspect ratio, is fitted inside
// the canvas, then resized and positioned. For 1280 x 720 on 1920 x 1080 with ratio type 0 and
// position 0, size 0 gives 1920 x 1080 at (0, 0); size 100 takes a fifth off each side length,
// giving 1536 x 864 at (192, 108).
void calcDisplayPosAndSize3(int pAudPtr, int nSourceWidth, int nSourceHeight, int nCanvasWidth, int nCanvasHeight) {
  // Cleared first, so that an invalid item or an empty canvas does not leave the previous item's
  // rectangle behind.
  grDispPosAndSize = tyDispPosAndSize{};
  if (pAudPtr < 0 || pAudPtr > gnLastAud || nCanvasWidth == 0 || nCanvasHeight == 0) return;
  const tyAud& a = aAud[pAudPtr];
  // The sign is turned, so a larger nSize makes a smaller picture. Position 0 becomes 5000, the
  // centre; -5000 puts the picture just beyond the left or top edge and 5000 just beyond the right
  // or bottom, before any clamping.
  const int f = -a.nSize, px = a.nXPos + 5000, py = a.nYPos + 5000;
  int h = nSourceHeight, w = 0;
  switch (a.nAspectRatioType) {
    case 0: w = nSourceHeight != 0 ? h * nSourceWidth / nSourceHeight : 0; break;
    case 1: w = nCanvasWidth, h = nCanvasHeight; break;
    case 2: w = h * 16 / 9; break;
    case 3: w = h * 4 / 3; break;
    case 4: w = h * 37 / 20; break;
    case 5: w = h * 47 / 20; break;
    case 6:
      w = nSourceWidth + nSourceWidth * f / 500;
      // The custom ratio stretches the width in five-hundredths: a value of 50 turns a width of
      // 1000 into 1100.
      w = w + w * a.nAspectRatioHVal / 500;
      break;
    default: break;
  }
  const float rx = static_cast<float>(static_cast<double>(w) / nCanvasWidth);
  const float ry = static_cast<float>(static_cast<double>(h) / nCanvasHeight);
  // Dividing by the larger ratio makes both sides fit. For 640 x 480 on 1920 x 1080 the ratios are
  // 0.333 and 0.444, so the picture becomes 1440 x 1080.
  const float r = ry >= rx ? ry : rx;
  if (r > 0.0f) {
    w = static_cast<int>(std::nearbyint(static_cast<double>(w) / r));
    h = static_cast<int>(std::nearbyint(static_cast<double>(h) / r));
  }
  w = w + w * f / 500;
  h = h + h * f / 500;
  int left = (nCanvasWidth + w) * px / 10000 - w;
  int top = (nCanvasHeight + h) * py / 10000 - h;
  if (grVideoDriver.nVideoPlaybackLibrary == kVideoLibTVG) {
    // With this library the rectangle is kept within the canvas by moving it before cutting it:
    // position 1000 with length 1200 on a limit of 1920 moves to 720 at full length. Only a length
    // beyond the limit is shortened.
    auto clamp = [](int& pos, int& len, int nLimit) {
      if (pos < 0) pos = 0;
      else if (pos + len > nLimit) pos = std::max(0, nLimit - len);
      len = std::min(len, nLimit);
    };
    clamp(left, w, nCanvasWidth);
    clamp(top, h, nCanvasHeight);
  }
  grDispPosAndSize = {left, top, w, h};
}

bool vidPicTargetExists(int nTarget) {
  return nTarget >= 0 && nTarget <= JIX_LAST_VIDPIC_TARGET && grVidPicTarget[static_cast<size_t>(nTarget)].bTargetSetUp;
}

bool vidPicTargetShowsAud(int nTarget, int pAudPtr) {
  return nTarget >= 1 && nTarget <= JIX_LAST_VIDPIC_TARGET && pAudPtr >= 0 &&
         grVidPicTarget[static_cast<size_t>(nTarget)].nPrimaryAudPtr == pAudPtr;
}

// The stored number may outlive its gadget, so it is checked on each call; 0 means there is no
// preview canvas.
int getEditorPreviewCanvas() {
  const int n = grVidPicTarget[1].nVideoCanvasNo;
  return n > 0 && guiIsGadget(n) ? n : 0;
}

// The index is the target number less 2. A monitor window that is not open gives 0, which
// assignCanvasesOfSub then stores as the item's monitor canvas.
int getMonitorCanvasNo(int nScreenIndex) {
  if (nScreenIndex < 0 || nScreenIndex >= static_cast<int>(aMonitor.size()) || !guiIsWindow(WMO_FIRST + nScreenIndex))
    return 0;
  return mainCanvasOf(aMonitor[static_cast<size_t>(nScreenIndex)].cvsCanvas);
}

// Only records the image and its fade time for the target and draws nothing. A negative fade time
// is stored as 0.
void setVidPicTargetLogo(int nVidPicTarget, int, int nImageNo, int nFadeInTime) {
  if (nVidPicTarget < 1 || nVidPicTarget > JIX_LAST_VIDPIC_TARGET) return;
  tyVidPicTarget& r = grVidPicTarget[static_cast<size_t>(nVidPicTarget)];
  r.nLogoImageNo = nImageNo;
  r.nLogoFadeInTime = std::max(0, nFadeInTime);
}

bool isValidImage(int nImageNo) { return nImageNo > 0 && guiIsImage(nImageNo); }
