// The video and image sub-cue's set and order of items, changed from its
// timeline: a new item filled from its file, files dropped at a boundary
// between items, the side buttons that move, insert and remove items and
// their enabled states, the item chain kept in the rows' order and the
// default description kept in step. One undo group per action.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "audio/AudChannels.h"
#include "audio/AudOpen.h"
#include "audio/FileFormat.h"
#include "common/Labels.h"
#include "common/StringUtils.h"
#include "common/TimeText.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQA.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/FileCommands.h"
#include "mainwin/WindowEventHandler.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "model/ProdTree.h"
#include "model/SharedConsts.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"
#include "playback/CueLoad.h"
#include "playback/GoControl.h"
#include "playback/Housekeeping.h"
#include "playback/PlayOrder.h"
#include "playback/WorkerThreads.h"
#include "prodfile/CueFileHandler.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "ui/PreWindows.h"
#include "video/RotateImage.h"
#include "video/mmedia2.h"
#include "windows/EditorBuilders.h"
#include "windows/SubPanelVideo.h"

namespace {

constexpr int kItemWidth = 76;
constexpr int kStillImage = 4;
constexpr int kMoveLeft = 5, kMoveRight = 6, kInsert = 12, kRemove = 13;
// The extensions a drop takes; a file's extension is looked for within this text.
constexpr const char* kDropExtensions = "avi,wmv,asf,mpeg,mpg,mp4,mov,divx,bmp,jpg,jpeg,jp2,jpx,png";

double slotWidth() { return kItemWidth * _ScaleDPI_X_; }
int scrollX() { return guiGetGadgetAttribute(gWQA.scaTimeLine, GUI_ATTR_SCROLL_X); }
// The item boundary nearest a point x of the time line's view, no further
// right than after the last item. The scroll and the point are added before
// rounding: rounded apart, a view scrolled part of a slot put the drop one
// boundary away from the marker.
int boundaryAt(int x) {
  const int i = static_cast<int>(std::lround((scrollX() + x) / slotWidth()));
  return std::clamp(i, 0, aSub[nEditSubPtr].nAudCount);
}
bool editableState(int nState) { return nState <= JIX_CUE_STATE_READY || nState >= JIX_CUE_STATE_PL_READY; }
std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
bool dropExtensionAccepted(const std::string& sPath) {
  const std::string sExt = lower(getExtensionPart(sPath));
  return !sExt.empty() && std::string_view(kDropExtensions).find(sExt) != std::string_view::npos;
}

// A still image takes the settings of the last one.
void takeLastPicSettings(tyAud& a) {
  a.bContinuous = gbLastPicContinuous;
  if (a.nEndAt > 0 && !a.bContinuous) a.nEndAt = gnLastPicEndAt;
  a.nTransType = gnLastPicTransType;
  a.nTransTime = gnLastPicTransTime;
}

// Fills the new item nEditAudPtr from a dropped file and shows it in the current row.
void fillDroppedItem(const std::string& sPath) {
  tyAud& a = aAud[nEditAudPtr];
  a.sFileName = sPath;
  a.sStoredFileName = encodeFileName(sPath);
  a.nFileFormat = getFileFormat(sPath);
  if (getInfoAboutFile(sPath)) {
    a.nFileDuration = grInfoAboutFile.nFileDuration;
    a.nFileChannels = grInfoAboutFile.nFileChannels;
    a.sFileTitle = grInfoAboutFile.sFileTitle;
  }
  setDerivedAudFields(nEditAudPtr);
  tyWQAFile& r = gaWQAFile[gnWQACurrItem];
  r.nAudPtr = nEditAudPtr;
  r.nFileNameLen = static_cast<int>(a.sFileName.size());
  if (loadAndFitAPicture2(nEditAudPtr, 0)) WQA_drawTimeLineImage(gnWQACurrItem);
  WQA_drawTimeLineImage2(gnWQACurrItem);
  guiSetGadgetText(r.lblFileName, ignoreExtension(getFileNamePart(sPath)));
  if (a.nFileFormat == kStillImage) takeLastPicSettings(a);
  guiSetGadgetText(r.lblDuration, timeToString(a.nCueDuration, a.nCueDuration));
}

void swapRows(int a, int b) {
  std::swap(gaWQAFile[a], gaWQAFile[b]);
  gaWQAFile[a].bReposition = gaWQAFile[b].bReposition = 1;
}

// Removes the selected rows and their items; the row current afterwards.
int removeSelectedRows(int c) {
  int r = 0;
  while (r <= gnWQALastItem) {
    if (!gaWQAFile[r].bSelected) {
      r++;
      continue;
    }
    const int k = gaWQAFile[r].nAudPtr;
    if (k >= 0) {
      const int nUndo = preChangeAudL(1, "Remove Video/Image File", k, JIX_UNDO_ACTION_DELETE);
      closeAud(k, false, true);
      aAud[k].bExists = false;
      postChangeAudL(nUndo, 0, k);
    }
    gnWQACurrItem = r;
    c = removeWQAFile();
  }
  return c;
}

}  // namespace

void createAudTypeA(const std::string& sFileName) {
  if (nEditAudPtr < 0) return;
  tyAud& a = aAud[nEditAudPtr];
  a.sFileName = sFileName;
  a.sStoredFileName = encodeFileName(sFileName);
  a.sFileExt = getExtensionPart(sFileName);
  a.nFileFormat = getFileFormat(sFileName);
  if (a.nFileFormat == kStillImage) {
    a.bContinuous = gbLastPicContinuous;
    a.bLogo = false;
    a.nEndAt = gnLastPicEndAt;
    a.nFadeInTime = 0;
  }
  getVideoInfoForAud(nEditAudPtr);
}

void WQA_DropCallback(int, int nState, int x, int) {
  if (nEditSubPtr < 0) return;
  const int nX = guiGadgetX(gWQA.scaTimeLine) + WQA_slotX(boundaryAt(x)) - scrollX();
  if (nState == GUI_DROP_ENTER || nState == GUI_DROP_MOVE) {
    guiResizeGadget(gWQA.lnDropMarker, nX, GUI_KEEP, GUI_KEEP, GUI_KEEP);
    if (nState == GUI_DROP_ENTER) setVisible(gWQA.lnDropMarker, 1);
  } else {
    setVisible(gWQA.lnDropMarker, 0);
  }
}

namespace {

// Shows item k's play time in the timeline row that holds it.
void showRowDurationOf(int k) {
  const tyAud& a = aAud[k];
  for (int r = 0; r <= gnWQALastItem; r++)
    if (gaWQAFile[r].nAudPtr == k) guiSetGadgetText(gaWQAFile[r].lblDuration, timeToString(a.nCueDuration, a.nCueDuration));
}

}  // namespace

void WQA_continuousOnlyOnTheLast(int nSub, const std::vector<int>& aItemsOfStep) {
  const std::string sDescr = getOwnText(gWQA.chkContinuous);
  bool bChanged = false;
  for (int k = aSub[nSub].nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex) {
    if (!aAud[k].bContinuous || aAud[k].nNextAudIndex < 0) continue;
    const bool bOwnEntry = std::find(aItemsOfStep.begin(), aItemsOfStep.end(), k) == aItemsOfStep.end();
    const int nUndo = bOwnEntry ? preChangeAudL(1, sDescr, k) : 0;
    aAud[k].bContinuous = false;
    setDerivedAudFields(k);
    if (bOwnEntry) postChangeAudL(nUndo, 0, k);
    showRowDurationOf(k);
    bChanged = true;
  }
  if (bChanged) WQA_doSubTotals();
}

void WQA_processDroppedFiles() {
  if (nEditSubPtr < 0) return;
  std::vector<std::string> aFiles;
  for (const std::string& f : splitAt(gsCurrentEventText, '\n'))
    if (!f.empty()) aFiles.push_back(f);
  if (aFiles.empty()) return;
  const int t = boundaryAt(gnCurrentEventDropX);
  for (const std::string& f : aFiles) {
    if (dropExtensionAccepted(f)) continue;
    jixMessageRequester(Lang("WQA", "Drag&Drop"), LangWithParams("Errors", "FileFormatNotSupported", getFileNamePart(f)),
                        0);
    return;
  }
  int bAfter = 0;
  if (t > gnWQALastItem) {
    gnWQACurrItem = gnWQALastItem;
    bAfter = 1;
  } else {
    gnWQACurrItem = t;
  }
  const int nSub = nEditSubPtr;
  const int nGroup = preChangeSubL(1, "Video/Image Drag-and-Drop", nSub);
  std::vector<std::pair<int, int>> aAdded;  // the items and their undo entries
  bool bAllAdded = true;
  for (const std::string& f : aFiles) {
    insertWQAFile(bAfter);
    nEditAudPtr = -1;
    const int nUndo = addAudToSub(nEditCuePtr, nSub, -1);
    if (nEditAudPtr < 0) {
      bAllAdded = false;
      break;
    }
    aAdded.emplace_back(nEditAudPtr, nUndo);
    fillDroppedItem(f);
  }
  if (!bAllAdded) return;  // the reason was reported; the rows made so far stay
  const int nCue = aSub[nSub].nCueIndex;
  WQA_updateAudsFromWQAFile(nSub);
  setLabels(nCue);
  generatePlayOrder(nSub, true);
  setDelayHideInds();  // the pictures now followed, and the new last one
  setCueState(nCue);
  WET_setCueNodePicture(nCue);  // a video left or not: the camera it shows
  std::vector<int> aItems;
  for (const auto& [k, nUndo] : aAdded) aItems.push_back(k);
  WQA_continuousOnlyOnTheLast(nSub, aItems);
  for (const auto& [k, nUndo] : aAdded) postChangeAudL(nUndo, 0, k);
  WQA_resetSubDescrIfReqd();
  postChangeSubL(nGroup, 0, nSub);
  bool bEmptyRow = false;
  for (int i = 0; i <= gnWQALastItem; i++) bEmptyRow = bEmptyRow || gaWQAFile[i].nFileNameLen == 0;
  if (!bEmptyRow) {
    gnWQACurrItem = gnWQALastItem;
    createWQAFile();
  }
  // The rows that moved along keep no mark: the selection is the row shown.
  WQA_selectOnlyRow(t);
  WQA_setCurrentItem(t, 1);
  setFileSave(false);
}

void WQA_imgButtonTBS_Click(int nButton) {
  if (nEditSubPtr < 0) return;
  const int nSub = nEditSubPtr;
  const char* sGroup = nButton == kMoveLeft    ? "Move Video/Image Left"
                       : nButton == kMoveRight ? "Move Video/Image Right"
                       : nButton == kInsert    ? "Add Video/Image File"
                                               : "Remove Video/Image File";
  const int nGroup = preChangeSubL(1, sGroup, nSub);
  const int nItemsBefore = aSub[nSub].nAudCount;
  // A move changes only the items' links, which the sub-cue's record lacks.
  const bool bMove = nButton == kMoveLeft || nButton == kMoveRight;
  std::vector<std::pair<int, int>> aLinks;
  if (bMove) aLinks = preChangeItemLinks(nSub, sGroup);
  int c = gnWQACurrItem;
  if (nButton == kMoveLeft) {
    for (int r = 1; r <= gnWQALastItem; r++)
      if (gaWQAFile[r].bSelected) swapRows(r - 1, r);
    c--;
  } else if (nButton == kMoveRight) {
    for (int r = gnWQALastItem - 1; r >= 0; r--)
      if (gaWQAFile[r].bSelected) swapRows(r, r + 1);
    c++;
  } else if (nButton == kInsert) {
    WQA_cmdBrowse_Click(1);
  } else if (nButton == kRemove) {
    c = removeSelectedRows(c);
  }
  gnWQACurrItem = c > gnWQALastItem ? gnWQALastItem : c;
  const int nCue = aSub[nSub].nCueIndex;
  WQA_updateAudsFromWQAFile(nSub);
  WQA_updateTimeLineElements();
  WQA_resetSubDescrIfReqd();
  setLabels(nCue);
  generatePlayOrder(nSub, true);
  setDelayHideInds();  // the pictures now followed, and the new last one
  // After the play order too, so that a redo plays the items in their new order.
  if (bMove) postChangeItemLinks(aLinks);
  setCueState(nCue);
  WET_setCueNodePicture(nCue);  // a video left or not: the camera it shows
  WQA_doSubTotals();
  WQA_highlightItem(1);
  gbCallLoadDispPanels = true;
  // An insert whose file requester was cancelled changed nothing: its group
  // closes as no change, leaving no step to undo and the redo list as it was.
  const bool bNoInsert = nButton == kInsert && aSub[nSub].nAudCount == nItemsBefore;
  postChangeSubL(nGroup, bNoInsert ? 1 : 0, nSub);
}

void WQA_setTBSButtons() {
  const tyWQAGadgets& w = gWQA;
  const int nButtons[] = {w.imgButtonTBS[0], w.imgButtonTBS[1], w.imgButtonTBS[2], w.imgButtonTBS[3], w.cmdRename};
  for (int g : nButtons) {
    setEnabled(g, 0);
    jixGadgetToolTip(g, "");
  }
  if (nEditSubPtr < 0 || !editableState(aSub[nEditSubPtr].nSubState)) return;
  int nSelected = 0, nFirst = -1, nLast = -1, nLastWithItem = -1;
  for (int r = 0; r <= gnWQALastItem; r++) {
    if (gaWQAFile[r].bSelected) {
      nSelected++;
      if (nFirst < 0) nFirst = r;
      nLast = r;
    }
    if (gaWQAFile[r].nAudPtr >= 1) nLastWithItem = r;
  }
  std::string sLabel;
  bool bHasFile = false;
  if (nSelected == 1) {
    sLabel = std::to_string(nFirst + 1);
    const int k = gaWQAFile[nFirst].nAudPtr;
    if (k >= 0 && !getFileNamePart(aAud[k].sFileName).empty()) {
      sLabel += " (" + getFileNamePart(aAud[k].sFileName) + ")";
      bHasFile = true;
    }
  }
  if (nFirst >= 1 && nFirst <= nLastWithItem) {
    setEnabled(w.imgButtonTBS[0], 1);
    jixGadgetToolTip(w.imgButtonTBS[0], LangWithParams("WQA", "tbsMoveFileLeftTT", sLabel));
  }
  if (nLast >= 0 && nLast < nLastWithItem) {
    setEnabled(w.imgButtonTBS[1], 1);
    jixGadgetToolTip(w.imgButtonTBS[1], LangWithParams("WQA", "tbsMoveFileRightTT", sLabel));
  }
  if (nSelected >= 2 || bHasFile) setEnabled(w.imgButtonTBS[3], 1);
  if (nSelected == 1 && bHasFile) {
    setEnabled(w.imgButtonTBS[2], 1);
    jixGadgetToolTip(w.imgButtonTBS[2], LangWithParams("WQA", "tbsInsFileTT", sLabel));
    setEnabled(w.cmdRename, 1);
    jixGadgetToolTip(w.cmdRename, LangWithParams("WQA", "tbsRenameTT", sLabel));
    jixGadgetToolTip(w.imgButtonTBS[3], LangWithParams("WQA", "tbsDelFileTT", sLabel));
  }
}

void WQA_updateAudsFromWQAFile(int pSubPtr) {
  tySub& s = aSub[pSubPtr];
  int nPrev = -1;
  s.nFirstAudIndex = -1;
  for (int r = 0; r <= gnWQALastItem; r++) {
    const int k = gaWQAFile[r].nAudPtr;
    if (k <= 0) continue;
    if (nPrev < 0) s.nFirstAudIndex = k;
    else aAud[nPrev].nNextAudIndex = k;
    aAud[k].nPrevAudIndex = nPrev;
    nPrev = k;
  }
  if (nPrev >= 0) aAud[nPrev].nNextAudIndex = -1;
  setDerivedSubFields(pSubPtr, true);
  WQA_doSubTotals();
}

void WQA_updateTimeLineElements() {
  for (int r = 0; r <= gnWQALastItem; r++) {
    tyWQAFile& f = gaWQAFile[r];
    if (!f.bReposition) continue;
    if (f.cntFile > 0 && guiIsGadget(f.cntFile)) guiResizeGadget(f.cntFile, WQA_slotX(r), GUI_KEEP, GUI_KEEP, GUI_KEEP);
    f.bReposition = 0;
  }
}

void WQA_resetSubDescrIfReqd() {
  if (nEditSubPtr < 0) return;
  tySub& s = aSub[nEditSubPtr];
  // A sub-cue is a place holder exactly while it has no files, whoever wrote
  // its description (the cue list, a Go and a collection of the files read
  // the mark).
  if (s.nAudCount >= 0 && s.bSubPlaceHolder != (s.nAudCount == 0)) {
    s.bSubPlaceHolder = s.nAudCount == 0;
    loadGridRow(s.nCueIndex);
  }
  if (!s.bDefaultSubDescr || s.nAudCount < 0) return;
  const std::string sOld = s.sSubDescr;
  if (s.nAudCount == 1 && s.nFirstAudIndex >= 0) {
    const tyAud& a = aAud[s.nFirstAudIndex];
    s.sSubDescr = !a.sFileTitle.empty() && !grEditingOptions.bIgnoreTitleTags
                      ? a.sFileTitle.str()
                      : ignoreExtension(getFileNamePart(a.sFileName));
    s.bSubPlaceHolder = false;
  } else if (s.nAudCount == 0) {
    s.sSubDescr = Lang("Common", "PlaceHolder");
    s.bSubPlaceHolder = true;
  } else {
    s.sSubDescr = Lang("WQA", "dfltDescr");
    s.bSubPlaceHolder = false;
  }
  if (guiGetGadgetText(gWQA.txtSubDescr) == s.sSubDescr) return;
  guiSetGadgetText(gWQA.txtSubDescr, s.sSubDescr);
  setSubDescrToolTip(gWQA.txtSubDescr);
  WET_setSubNodeText(nEditSubPtr);
  const int c = s.nCueIndex;
  bool bCueChanged = false;
  if (s.nPrevSubIndex == -1 && aCue[c].sDescr == sOld) {
    const int nUndo = preChangeCueS(aCue[c].sDescr, trimBlanks(guiGetGadgetText(gWQA.lblFileName)), c);
    aCue[c].sDescr = s.sSubDescr;
    if (guiGetGadgetText(gWEC.txtDescr) != s.sSubDescr) {
      guiSetGadgetText(gWEC.txtDescr, s.sSubDescr);
      WET_setCueNodeText(c);
    }
    postChangeCueS(nUndo, aCue[c].sDescr, c);
    bCueChanged = true;
  }
  reloadDispPanelForSub(nEditSubPtr);
  if (bCueChanged) loadGridRow(c);
  if (s.nPrevSubIndex >= 0 || s.nNextSubIndex >= 0) WET_setCueNodeText(c);
}
