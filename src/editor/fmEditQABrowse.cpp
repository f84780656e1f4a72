// Giving the video and image sub-cue's items their files through the open-file
// requester: the first file chosen replaces the current item's file, or all
// of them go in as new items from the current row on. One undo group for the
// cue and the sub-cue, with an entry per file inside it. Main thread only.
#include <string>
#include <vector>

#include "audio/AudLinks.h"
#include "audio/AudOpen.h"
#include "audio/FileFormat.h"
#include "common/Labels.h"
#include "common/StringUtils.h"
#include "common/TimeText.h"
#include "dialogs/AudFileRequester.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQA.h"
#include "mainwin/FileCommands.h"
#include "model/CueListHandler.h"
#include "model/ProdTree.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"
#include "playback/GoControl.h"
#include "playback/Housekeeping.h"
#include "playback/PlayOrder.h"
#include "playback/Threads.h"
#include "prodfile/CueFileHandler.h"
#include "startup/Defaults.h"
#include "startup/Lang.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "video/RotateImage.h"
#include "video/VideoPlay.h"
#include "windows/EditorBuilders.h"
#include "windows/SubPanelVideo.h"

namespace {

constexpr int kStillImage = 4;
constexpr int kMaxFilesWithoutQuestion = 50;

// What one chosen file did: its undo entry, its item and whether the item is new.
struct tyBrowsed {
  int nUndo = 0;
  int nAudPtr = -1;
  bool bAdded = false;
};

// The files the requester returned, folder and name joined.
std::vector<std::string> chosenFiles(int nCount) {
  std::vector<std::string> a;
  for (int n = 0; n < nCount && n < static_cast<int>(gsSelectedFile.size()); n++)
    a.push_back(gsSelectedFolder + gsSelectedFile[static_cast<size_t>(n)]);
  return a;
}

// Lets go of the players and pictures the item had for its old file.
void closeItemMedia(int k) {
  tyAud& a = aAud[k];
  if (a.nMainVideoId != 0 || a.nPreviewVideoId != 0) closeVideo(k);
  if (a.nFileFormat == kStillImage && a.nLoadImageNo > 0) closePicture(k);
  freeAudImages(k);
}

// A still image keeps the display settings of the one it replaced, or takes
// the last image's when it had no file before.
void takeStillSettings(tyAud& a, const tyAud& rReplaced, bool bReplacedStill, bool bHadNoFile) {
  if (bReplacedStill) {
    a.bContinuous = rReplaced.bContinuous;
    a.nEndAt = rReplaced.nEndAt;
    a.nTransType = rReplaced.nTransType;
    a.nTransTime = rReplaced.nTransTime;
  }
  if (bHadNoFile) {
    a.bContinuous = gbLastPicContinuous;
    a.nEndAt = gnLastPicEndAt;
    a.nTransType = gnLastPicTransType;
    a.nTransTime = gnLastPicTransTime;
  }
}

// Gives item k the file sPath and shows it in the current row.
void fillItem(int k, const std::string& sPath, const tyAud& rReplaced, bool bFirstReplaced) {
  closeItemMedia(k);
  tyAud& a = aAud[k];
  const bool bHadNoFile = trimBlanks(a.sFileName).empty();
  a.sFileName = sPath;
  a.bReloadImage = true;
  a.bRefitReqd = true;
  a.sStoredFileName = encodeFileName(sPath);
  // The entry of the file information goes with the file: the open finds
  // or makes the new file's, and the old file's keeps its own facts.
  a.nFileDataPtr = grAudDef.nFileDataPtr;
  a.nFileFormat = getFileFormat(sPath);
  if (a.nAudNo == -1) a.nAudNo = ++aSub[nEditSubPtr].nAudCount;
  setLabels(nEditCuePtr);
  WQA_fcFileExtA();
  a.nSourceWidth = grAudDef.nSourceWidth;
  a.nSourceHeight = grAudDef.nSourceHeight;
  a.nRotate = grAudDef.nRotate;
  a.nFlip = grAudDef.nFlip;
  a.nStartAt = grAudDef.nStartAt;
  a.nEndAt = grAudDef.nEndAt;
  a.nTransType = grAudDef.nTransType;
  a.nTransTime = grAudDef.nTransTime;
  // Only a still picture can be its screen's logo or stay up: a video that
  // kept the logo mark was taken for a logo picture and never played, and
  // one that kept the stay-up mark showed no length in the cue list.
  if (a.nFileFormat != kStillImage) {
    a.bLogo = grAudDef.bLogo;
    a.bContinuous = grAudDef.bContinuous;
  }
  openMediaFile(k, 1, 1, 1, false, true);
  setVisible(gWQA.mbgRotate, a.nFileFormat == kStillImage ? 1 : 0);
  if (a.nFileFormat == kStillImage)
    takeStillSettings(a, rReplaced, bFirstReplaced && rReplaced.nFileFormat == kStillImage, bHadNoFile);
  setDerivedAudFields(k);
  tyWQAFile& r = gaWQAFile[gnWQACurrItem];
  r.nAudPtr = k;
  r.nFileNameLen = static_cast<int>(a.sStoredFileName.size());
  WQA_drawPreviewImage2(0);
  if (loadAndFitAPicture2(k, 0)) WQA_drawTimeLineImage(gnWQACurrItem);
  WQA_drawTimeLineImage2(gnWQACurrItem);
  guiSetGadgetText(r.lblFileName, ignoreExtension(getFileNamePart(a.sFileName)));
  guiSetGadgetText(r.lblDuration, timeToString(a.nCueDuration, a.nCueDuration));
  if (a.nFileFormat == kStillImage) saveLastPicInfo(k);
}

// The cue's links, play order and state after its items changed.
void refreshCueAfterFiles(int nSub) {
  const int nCue = aSub[nSub].nCueIndex;
  WQA_updateAudsFromWQAFile(nSub);
  setLabels(nCue);
  setLinksForCue(nCue);
  setLinksForAudsWithinSubsForCue(nCue);
  buildAudSetArray();
  generatePlayOrder(nSub, true);
  setDelayHideInds();  // the pictures now followed, and the new last one
  setCueState(nCue);
  WET_setCueNodePicture(nCue);  // a video left or not: the camera it shows
  WQA_doSubTotals();
}

bool anyRowWithoutFile() {
  for (int i = 0; i <= gnWQALastItem; i++)
    if (gaWQAFile[i].nFileNameLen == 0) return true;
  return false;
}

}  // namespace

void WQA_cmdBrowse_Click(int bAddFiles) {
  if (nEditSubPtr < 0 || nEditCuePtr < 0) return;
  const int nRow = gnWQACurrItem;
  nEditAudPtr = nRow >= 0 && nRow <= gnWQALastItem ? gaWQAFile[nRow].nAudPtr : -1;
  const tyAud rReplaced = nEditAudPtr >= 0 ? aAud[nEditAudPtr] : grAudDef;
  const int nCount = videoFileRequester(Lang("Requesters", "VideoFiles"), 1, WET, 0);
  if (nCount == 0) return;
  if (nCount > kMaxFilesWithoutQuestion && !checkManyFilesOK(nCount)) return;
  const std::vector<std::string> aFiles = chosenFiles(nCount);
  setMouseCursorBusy();
  const std::string sDescr = guiGetGadgetText(gWQA.lblFileName);
  const int nCue = nEditCuePtr, nSub = nEditSubPtr;
  const int nCueUndo = preChangeCueL(1, sDescr, nCue, JIX_UNDO_ACTION_CHANGE);
  const int nSubUndo = preChangeSubL(1, sDescr, nSub, JIX_UNDO_ACTION_CHANGE);
  std::vector<tyBrowsed> aDone;
  for (size_t n = 0; n < aFiles.size(); n++) {
    tyBrowsed d;
    const bool bReplace = n == 0 && nEditAudPtr >= 0 && !bAddFiles;
    if (bReplace) {
      d.nUndo = preChangeAudS(aAud[nEditAudPtr].sFileName, "File Name", nEditAudPtr);
    } else {
      nEditAudPtr = -1;
      d.nUndo = addAudToSub(nCue, nSub, -1);
      if (nEditAudPtr < 0) break;
      d.bAdded = true;
      if (gaWQAFile[gnWQACurrItem].nFileNameLen != 0) insertWQAFile(0);
    }
    d.nAudPtr = nEditAudPtr;
    fillItem(nEditAudPtr, aFiles[n], rReplaced, bReplace);
    aDone.push_back(d);
    if (aAud[nEditAudPtr].sFileName.empty()) continue;
    if (gnWQACurrItem == gnWQALastItem) createWQAFile();
    else gnWQACurrItem++;
  }
  // An item that could not be added ends the browse; the undo group still
  // closes, with the items added before it, so that one Undo takes them back.
  refreshCueAfterFiles(nSub);
  std::vector<int> aItems;
  for (const tyBrowsed& d : aDone) aItems.push_back(d.nAudPtr);
  WQA_continuousOnlyOnTheLast(nSub, aItems);
  for (const tyBrowsed& d : aDone) {
    if (d.bAdded) postChangeAudL(d.nUndo, 0, d.nAudPtr);
    else postChangeAudS(d.nUndo, aAud[d.nAudPtr].sFileName, d.nAudPtr);
  }
  WQA_resetSubDescrIfReqd();
  postChangeSubL(nSubUndo, 0, nSub);
  postChangeCueL(nCueUndo, 0, nCue);
  if (!anyRowWithoutFile()) {
    gnWQACurrItem = gnWQALastItem;
    createWQAFile();
  }
  // Files put in before the row moved it along with its mark: the selection
  // is the row shown.
  WQA_selectOnlyRow(nRow);
  WQA_setCurrentItem(nRow, 1);
  setFileSave(false);
  guiSetActiveWindow(WET);
  setMouseCursorNormal();
}
