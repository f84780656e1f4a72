// The video and image panel's pictures: each timeline row's thumbnail, the
// current item in the preview canvas (and on its output screen while the
// preview goes there), a video's picture at a position, and the end of the
// editor's preview of the sub-cue. Rendered pictures are kept in the side
// database under the file, size, placement and start, so that each is
// decoded and fitted once.
#include <string>

#include "audio/Gapless.h"
#include "common/StringUtils.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQA.h"
#include "mainwin/InfoMsg.h"
#include "model/CueCommon.h"
#include "platform/gui/Gui.h"
#include "platform/sys/Sys.h"
#include "playback/CueStop.h"
#include "playback/GoControl.h"
#include "playback/SamQueue.h"
#include "playback/WorkerThreads.h"
#include "platform/video/JixVideo.h"
#include "prodfile/SideDatabase.h"
#include "startup/Lang.h"
#include "ui/PreWindows.h"
#include "video/RotateImage.h"
#include "video/TVG.h"
#include "video/VideoPlay.h"
#include "video/mmedia2.h"
#include "windows/SubPanelVideo.h"

int gnWQAPlayFromItem = 0;

namespace {

constexpr int kEditorPreviewTarget = 1;
constexpr int kFirstScreen = 2, kLastScreen = 9;
constexpr int kThumbnailNoteColour = 0x44FFFF;  // yellow (blue 0x44, green and red full)

void drawStretched(int nCanvas, int nImage) {
  if (nImage <= 0 || !guiIsImage(nImage) || !guiStartDrawingCanvas(nCanvas)) return;
  guiDrawImage(nImage, 0, 0, guiGadgetWidth(nCanvas), guiGadgetHeight(nCanvas));
  guiStopDrawing();
}

// The item's picture as it is shown: turned and flipped.
int shownPicture(const tyAud& a) { return guiIsImage(a.nRotatedImageNo) ? a.nRotatedImageNo : a.nLoadImageNo; }

// Draws the item fitted to the canvas, from the cache or rendered and
// cached; false when the item has no picture to give.
bool drawItemOnCanvas(int k, int nCanvas, bool bKeepFullPicture) {
  const int w = guiGadgetWidth(nCanvas), h = guiGadgetHeight(nCanvas);
  const tyAud& a = aAud[k];
  // Without the side database the read says yes but leaves no picture.
  if (readImageFromTempDatabase(a.sFileName, w, h, buildSizeEtc(k), a.nAbsStartAt) &&
      guiIsImage(grCachedImage.nImageNo)) {
    drawStretched(nCanvas, grCachedImage.nImageNo);
    condFreeImage(grCachedImage.nImageNo);
    grCachedImage.nImageNo = 0;
    return true;
  }
  // A picture the preview holds stays with it: a thumbnail drawn after a
  // preview's change would otherwise have the next preview decode it again.
  const bool bHeld = aAud[k].nLoadImageNo > 0 && guiIsImage(aAud[k].nLoadImageNo);
  if (!loadImageIfReqd2(k) || aAud[k].nLoadImageNo <= 0) return false;
  const int nImage = jixCreateImage(w, h, 24);
  if (nImage <= 0) return false;
  paintPictureAtPosAndSize3(k, nImage, shownPicture(aAud[k]), 0);
  saveImageDataToTempDatabase(k, nImage, a.nAbsStartAt);
  drawStretched(nCanvas, nImage);
  condFreeImage(nImage);
  if (!bKeepFullPicture && !bHeld) {
    if (aAud[k].nRotatedImageNo != aAud[k].nLoadImageNo) condFreeImage(aAud[k].nRotatedImageNo);
    aAud[k].nRotatedImageNo = 0;
    condFreeImage(aAud[k].nLoadImageNo);
    aAud[k].nLoadImageNo = 0;
  }
  return true;
}

// Says on the canvas's foot that the picture is the file's own thumbnail,
// not a frame of the video. Placed on each canvas by its own size, as the
// output screen's and the preview's differ.
void drawThumbnailNote(int nCanvas) {
  if (!guiStartDrawingCanvas(nCanvas)) return;
  const std::string sNote = " " + Lang("WQA", "DispShellThumbShort") + " ";
  const int w = guiTextWidth(sNote), h = guiTextHeight(sNote);
  const int nWidth = guiGadgetWidth(nCanvas);
  guiDrawingMode(GUI_DRAW_TRANSPARENT);
  guiDrawText(w < nWidth ? (nWidth - w) / 2 : 0, guiGadgetHeight(nCanvas) - guiEdgeWidth() - h, sNote,
              kThumbnailNoteColour);
  guiDrawingMode(GUI_DRAW_DEFAULT);
  guiStopDrawing();
}

// Draws the current item (or the black picture) on one canvas and shows it.
bool drawPreviewOn(int nCanvas, bool bAlsoOnPreview) {
  bool bDrawn = false;
  if (nEditAudPtr >= 0 && nEditAudPtr <= gnLastAud) {
    bDrawn = drawItemOnCanvas(nEditAudPtr, nCanvas, true);
    if (bDrawn && bAlsoOnPreview && aAud[nEditAudPtr].nLoadImageNo > 0)
      paintPictureAtPosAndSize3(nEditAudPtr, gWQA.cvsPreview, shownPicture(aAud[nEditAudPtr]), 1);
    if (bDrawn && aAud[nEditAudPtr].bFrameIsThumbnail) drawThumbnailNote(nCanvas);
  } else {
    drawStretched(nCanvas, gWQA.imgPreviewBlack);
    bDrawn = true;
  }
  if (guiGadgetHidden(nCanvas)) setVisible(nCanvas, 1);
  return bDrawn;
}

}  // namespace

void WQA_drawTimeLineImage2(int nRow) {
  if (nRow < 0 || nRow > gnWQALastItem) return;
  const tyWQAFile& r = gaWQAFile[nRow];
  const int nCanvas = r.cvsTimeLineImage;
  if (nCanvas <= 0 || !guiIsGadget(nCanvas)) return;
  if (r.nAudPtr < 0) {
    drawStretched(nCanvas, gWQA.imgBlankTimeLine);
    return;
  }
  drawItemOnCanvas(r.nAudPtr, nCanvas, false);
  // A video shown by its file's own picture says why in its tool tip.
  const std::string sFile = aAud[r.nAudPtr].sFileName;
  const bool bOwnPicture = aAud[r.nAudPtr].bFrameIsThumbnail;
  jixGadgetToolTip(nCanvas, bOwnPicture ? sFile + "\n" + Lang("WQA", "DispShellThumbLong") : sFile);
}

void WQA_drawTimeLineImage(int) {
  if (gnWQACurrItem < 0 || gnWQACurrItem > gnWQALastItem) return;
  const int nCanvas = gaWQAFile[gnWQACurrItem].cvsTimeLineImage;
  const int nImage = nEditAudPtr >= 0 ? aAud[nEditAudPtr].nTimeLineImageNo : 0;
  drawStretched(nCanvas, nImage > 0 && guiIsImage(nImage) ? nImage : gWQA.imgBlankTimeLine);
}

void samAddRequestDisplayThumbnails(int pSubPtr, int nDelayMs) {
  samAddRequest("displaySub", JIX_SAM_DISPLAY_THUMBNAILS, pSubPtr, 0.0f, 0, "", sysMilliseconds() + nDelayMs);
}

void displaySubAThumbnails2(int pSubPtr) {
  if (pSubPtr != nEditSubPtr || !bQACreated) return;
  const int64_t qStart = sysMilliseconds();
  bool bMessage = false;
  for (int r = 0; r <= gnWQALastItem; r++) {
    if (!bMessage && r > 0 && sysMilliseconds() - qStart > 1000) {
      WMI_displayInfoMsg1(Lang("WQA", "LoadingThumbs"), gnWQALastItem);
      bMessage = true;
    }
    if (bMessage) {
      WMI_setProgress(r);
      const int k = gaWQAFile[r].nAudPtr;
      if (k >= 0) WMI_displayInfoMsg2(getFileNamePart(aAud[k].sFileName));
    }
    WQA_drawTimeLineImage2(r);
  }
  if (bMessage) WMI_clearInfoMsgs();
}

void WQA_drawPreviewImage2(int bEditorOnly) {
  if (!bQACreated) return;
  int nFirst = gWQA.cvsPreview, nSecond = 0, nTarget = kEditorPreviewTarget;
  if (gnPreviewOutputScreen > 0 && nEditSubPtr >= 0 && !bEditorOnly) {
    nTarget = aSub[nEditSubPtr].nOutputScreen;
    if (nTarget >= kFirstScreen && nTarget <= kLastScreen) {
      // The item's own canvas there (a stream's, over the screen's canvas)
      // is the one seen.
      const int nMain = grVidPicTarget[nTarget].nMainCanvasNo;
      const int nOwn = validAud(nEditAudPtr) ? aAud[nEditAudPtr].nCanvasNo : 0;
      const bool bOwnThere = nOwn > 0 && guiIsGadget(nOwn) && guiIsGadget(nMain) &&
                             guiGadgetWindow(nOwn) == guiGadgetWindow(nMain);
      nFirst = bOwnThere ? nOwn : nMain;
      nSecond = gWQA.cvsPreview;
    } else {
      nTarget = kEditorPreviewTarget;
    }
  }
  if (nFirst <= 0 || !guiIsGadget(nFirst)) return;
  const bool bDrawn = drawPreviewOn(nFirst, nSecond > 0);
  if (nSecond > 0) drawPreviewOn(nSecond, false);
  // A stream's canvas covers only its picture: the screen's pictures keep
  // the screen's canvas.
  const bool bStreamCanvas = validAud(nEditAudPtr) && aAud[nEditAudPtr].nGaplessSeqPtr >= 0 &&
                             nFirst == aAud[nEditAudPtr].nCanvasNo;
  if (bDrawn && !bStreamCanvas && grVidPicTarget[nTarget].nMainCanvasNo != nFirst && nTarget != kEditorPreviewTarget)
    setVidPicTargetCanvas(nTarget, nFirst);
  if (!guiGadgetHidden(gWQA.cvsVideo)) setVisible(gWQA.cvsVideo, 0);
}

void WQA_drawPreviewPosImage2(int nTimeMs) {
  if (!bQACreated) return;
  if (nEditAudPtr >= 0 && nEditAudPtr <= gnLastAud && loadPosImageIfReqd(nEditAudPtr, nTimeMs) &&
      aAud[nEditAudPtr].nPosLoadImageNo > 0) {
    const tyAud& a = aAud[nEditAudPtr];
    paintPictureAtPosAndSize3(nEditAudPtr, gWQA.cvsPreview,
                              guiIsImage(a.nPosRotatedImageNo) ? a.nPosRotatedImageNo : a.nPosLoadImageNo, 1);
  } else {
    drawStretched(gWQA.cvsPreview, gWQA.imgPreviewBlack);
  }
  if (guiGadgetHidden(gWQA.cvsPreview)) setVisible(gWQA.cvsPreview, 1);
  if (!guiGadgetHidden(gWQA.cvsVideo)) setVisible(gWQA.cvsVideo, 0);
}

void editQAStop(int bReset) {
  if (ensureThreadNo() != JIX_THREAD_MAIN) {
    samAddRequest("editQAStop", JIX_SAM_STOP_QA, bReset);
    return;
  }
  // No stamp of a user's action here: Go reads it as its double-click guard,
  // and a Go pressed right after the preview stops must start its cue.
  if (nEditSubPtr >= 0) {
    tySub& s = aSub[nEditSubPtr];
    if (s.bEditorGaplessStream) {
      // The stream opened for the editor goes with its items (the close
      // clears its mark), and the kit's mixing window with the sequence
      // that drew into it.
      closeSub(nEditSubPtr, false, false, false);
      if (gnLastMixingWindowCanvas != 0 && (gnMMediaGaplessSeqPtr < 0 || gnMMediaGaplessSeqPtr == s.nGaplessSeqPtr)) {
        xVideo_SetMixingWindow(0);
        gnLastMixingWindowCanvas = 0;
      }
    } else {
      stopSub(nEditSubPtr, "A", false, false, false, false);
    }
    if (bReset) {
      resetPlayList(nEditSubPtr);
      for (tyWQAFile& r : gaWQAFile) r.bSelected = 0;
      gnWQACurrItem = gnWQAPlayFromItem - 1;
      if (gnWQACurrItem >= 0 && gnWQACurrItem <= gnWQALastItem) gaWQAFile[gnWQACurrItem].bSelected = 1;
      WQA_highlightItem(1);
    }
  }
  gbCallLoadDispPanels = true;
}
