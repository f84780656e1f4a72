// The playlist's rows: each shows one item of the sub-cue in item order,
// the current row carries the highlight and fills in the strip below the
// list, files dropped on the list go in at the row under the pointer in drop
// order, the side buttons move and remove files, and the item chain, play
// order, label and totals follow the rows. One undo group per action.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "audio/AudChannels.h"
#include "audio/AudOpen.h"
#include "audio/FileFormat.h"
#include "audio/Playlists.h"
#include "common/Labels.h"
#include "common/StringUtils.h"
#include "common/TimeText.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQP.h"
#include "mainwin/CueGrid.h"
#include "mainwin/FileCommands.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "model/SharedConsts.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"
#include "playback/GoControl.h"
#include "playback/PlayOrder.h"
#include "playback/SamQueue.h"
#include "playback/Threads.h"
#include "playback/WorkerThreads.h"
#include "prodfile/CueFileHandler.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/StartUpPhases.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "windows/SubPanels.h"

namespace {

constexpr int kMoveUp = 3, kMoveDown = 4, kInsert = 12, kRemove = 13;
// While gnPLTestMode has this value, the play order label, the state text and the test bar's range
// follow the highlighted file alone instead of the whole list.
constexpr int kTestModeHighlighted = 3;
// Only a slider position for a row without an item, where the slider is disabled as well; no item
// is given this level here.
constexpr int kNewItemRelLevel = 80;

bool shownP() { return nEditSubPtr > 0 && aSub[nEditSubPtr].bSubTypeP && bQPCreated; }
int rowCount() { return static_cast<int>(gaWQPFile.size()); }
// Kept as a fraction so that a scaled height loses nothing before rowAt divides by it: at a scale
// of 1.5 a row is 31.5 high, and rounding that to 32 would be half a row out after 32 rows.
double rowHeight() { return 21.0 * _ScaleDPI_Y_; }
int scrollY() { return guiGetGadgetAttribute(gWQP.scaFiles, GUI_ATTR_SCROLL_Y); }
std::string blankZero(int n, int nRef) { return timeToStringBWZT(n, nRef); }

void setText(int g, const std::string& s) {
  if (guiGetGadgetText(g) != s) guiSetGadgetText(g, s);
}

std::string shownFileName(const tyAud& a) {
  return rWQP.bShowFileFolders ? a.sStoredFileName.str() : getFileNamePart(a.sStoredFileName);
}

// The extension, lower-cased, is one of the accepted audio extensions.
bool audioExtensionAccepted(const std::string& sPath) {
  std::string sExt = getExtensionPart(sPath);
  // tolower is undefined for a negative char, so a byte above 127 in a name goes through unsigned
  // char first.
  for (char& c : sExt) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Refused before the list is searched, so an empty entry in the list cannot let a file without
  // an extension through.
  if (sExt.empty()) return false;
  // Only the file's extension is lower-cased, and the match is on the whole entry, so the entries
  // must be lower-case and carry no spaces round the commas unless splitAt strips them.
  for (const std::string& e : splitAt(gsAudioList, ','))
    if (e == sExt) return true;
  return false;
}

// Shows item k in row i whole.
void showRow(int i, int k) {
  tyWQPFile& r = gaWQPFile[i];
  const tyAud& a = aAud[k];
  r.nAudPtr = k;
  r.nFileNameLen = static_cast<int>(a.sStoredFileName.size());
  setText(r.txtTrkNo, a.nAudNo > 0 ? std::to_string(a.nAudNo) : "");
  setText(r.txtFileNameP, shownFileName(a));
  jixGadgetToolTip(r.txtFileNameP, a.sFileName);
  // WQP_populateLength writes into the current row, whichever item it is given, so row i is made
  // current for that one call and the operator's row is put back afterwards.
  const int nSaved = gnWQPFileCurrent;
  gnWQPFileCurrent = i;
  WQP_populateLength(k);
  gnWQPFileCurrent = nSaved;
  setText(r.txtStartAt, blankZero(a.nStartAt, a.nFileDuration));
  setText(r.txtEndAt, blankZero(a.nEndAt, a.nFileDuration));
  setText(r.txtPlayLength, blankZero(a.nCueDuration, a.nFileDuration));
}

// With bTrkNoOnly just the number is cleared; a full blanking also drops the tooltips, which would
// otherwise still name the row's former file or error.
void blankRow(tyWQPFile& r, bool bTrkNoOnly) {
  setText(r.txtTrkNo, "");
  if (bTrkNoOnly) return;
  for (int g : {r.txtFileNameP, r.txtLength, r.txtStartAt, r.txtEndAt, r.txtPlayLength}) setText(g, "");
  jixGadgetToolTip(r.txtFileNameP, "");
  jixGadgetToolTip(r.txtLength, "");
}

constexpr int kFontNormal = 1, kFontBold = 2;
// Red sits in the lowest byte: rgb(255, 0, 0) is 0x0000FF, and the highlight's rgb(255, 255, 68)
// is 0x44FFFF.
constexpr int rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }
void setBold(int g, bool bBold) { jixSetGadgetFont(g, bBold ? kFontBold : kFontNormal); }
int normalTextColor() { return guiSystemColor(GUI_SYSCOLOR_WINDOWTEXT); }

// Keeps at least one row without an item in the list. When it has to make one it leaves the
// current row changed, so the caller must select its own row afterwards, as
// WQP_processDroppedFiles does.
void addEmptyRowIfNone() {
  for (const tyWQPFile& r : gaWQPFile)
    if (r.nAudPtr < 0) return;
  gnWQPFileCurrent = rowCount() - 1;
  createWQPFile();
}

// Gives -1 for a list without items, which turns both move buttons off in WQP_setTBSButtons, since
// no row index passes either test.
int lastFileRow() {
  int L = -1;
  for (int i = 0; i < rowCount(); i++)
    if (gaWQPFile[i].nAudPtr >= 0) L = i;
  return L;
}

// The records change places whole, gadgets together with item, so both rows must then be
// positioned again at their new index. The item chain is not touched; the caller has to run
// WQP_updateAudsFromWQPFile to make it follow.
void swapRows(int a, int b) {
  std::swap(gaWQPFile[a], gaWQPFile[b]);
  const int nSaved = gnWQPFileCurrent;
  for (int i : {a, b}) {
    gnWQPFileCurrent = i;
    setWQPFileCurrRowPos();
  }
  gnWQPFileCurrent = nSaved;
}

// The row's name in the button tooltips, such as "3 (song.wav)"; an item without a file name gives
// the number alone, and a row outside the list gives an empty text.
std::string rowText(int c) {
  if (c < 0 || c >= rowCount()) return "";
  std::string s = guiGetGadgetText(gaWQPFile[c].txtTrkNo);
  const int k = gaWQPFile[c].nAudPtr;
  if (k >= 0 && !aAud[k].sFileName.empty()) s += " (" + getFileNamePart(aAud[k].sFileName) + ")";
  return s;
}

bool currentRowHasFile() {
  const int c = gnWQPFileCurrent;
  return c >= 0 && c < rowCount() && gaWQPFile[c].nAudPtr >= 0 && !aAud[gaWQPFile[c].nAudPtr].sFileName.empty();
}

// The row boundary nearest a point y of the list's view, limited to the row
// after the last file. The scroll and the point are added before rounding:
// rounded apart, a list scrolled part of a row put the drop a row away from
// the pointer.
int rowAt(int y) {
  // With rows 21 high, a scroll of 10 and y at 22, 32 / 21 is 1.52 and gives boundary 2; rounding
  // 10 / 21 and 22 / 21 separately would give 0 + 1. A point far below three files gives 3,
  // directly after the last one.
  const int t = static_cast<int>(std::lround((scrollY() + y) / rowHeight()));
  return std::clamp(t, 0, aSub[nEditSubPtr].nAudCount);
}

}  // namespace

void WQP_displayPlayList(bool bTrkNosOnly) {
  // setWQPFileCurrRowPos works on the current row, so the loop makes each row current in turn; the
  // saved value must be restored or the last row would end up selected.
  const int nSaved = gnWQPFileCurrent;
  for (int i = 0; i < rowCount(); i++) {
    tyWQPFile& r = gaWQPFile[i];
    if (r.nAudPtr >= 0 && bTrkNosOnly) setText(r.txtTrkNo, aAud[r.nAudPtr].nAudNo > 0 ? std::to_string(aAud[r.nAudPtr].nAudNo) : "");
    else if (r.nAudPtr >= 0) showRow(i, r.nAudPtr);
    else blankRow(r, bTrkNosOnly);
    gnWQPFileCurrent = i;
    setWQPFileCurrRowPos();
  }
  gnWQPFileCurrent = nSaved;
}

void WQP_updatePlayListElements(int nRow1, int nRow2) {
  const int nSaved = gnWQPFileCurrent;
  for (int i : {nRow1, nRow2}) {
    // Callers may pass a row that is gone, such as the old index after the last row was removed,
    // or -1 for an emptied list; these are skipped.
    if (i < 0 || i >= rowCount()) continue;
    const int k = gaWQPFile[i].nAudPtr;
    setText(gaWQPFile[i].txtTrkNo, k >= 0 && aAud[k].nAudNo > 0 ? std::to_string(aAud[k].nAudNo) : "");
    gnWQPFileCurrent = i;
    setWQPFileCurrRowPos();
  }
  gnWQPFileCurrent = nSaved;
}

// The caller must make the item's row current first, because the text goes to gnWQPFileCurrent and
// not to a row looked up from pAudPtr.
void WQP_populateLength(int pAudPtr) {
  if (gnWQPFileCurrent < 0 || gnWQPFileCurrent >= rowCount() || pAudPtr < 0) return;
  const int g = gaWQPFile[gnWQPFileCurrent].txtLength;
  const tyAud& a = aAud[pAudPtr];
  const bool bError = a.nAudState == JIX_CUE_STATE_ERROR;
  setText(g, bError ? Lang("Common", "Error") : blankZero(a.nFileDuration, a.nFileDuration));
  // Weight and colour are set in both cases, so a row that showed an error returns to normal once
  // its item opens properly or another item takes the row.
  setBold(g, bError);
  guiSetGadgetColor(g, GUI_COLOR_FRONT, bError ? rgb(255, 0, 0) : normalTextColor());
  setTextBoxBackColor(g);
  jixGadgetToolTip(g, bError ? a.sErrorMsg : "");
}

void WQP_populatePLTitle(int pAudPtr) {
  if (!bQPCreated || pAudPtr < 0) return;
  const int g = gWQP.txtPLTitle;
  const tyAud& a = aAud[pAudPtr];
  const bool bError = a.nAudState == JIX_CUE_STATE_ERROR;
  setText(g, bError ? a.sErrorMsg : a.sFileTitle);
  setBold(g, bError);
  guiSetGadgetColor(g, GUI_COLOR_FRONT, bError ? rgb(255, 0, 0) : normalTextColor());
  jixGadgetToolTip(g, bError ? a.sErrorMsg : a.sFileTitle);
}

void WQP_chkShowFileFolders() {
  rWQP.bShowFileFolders = getOwnState(gWQP.chkShowFileFolders) != 0;
  for (const tyWQPFile& r : gaWQPFile)
    if (r.nAudPtr >= 0) setText(r.txtFileNameP, shownFileName(aAud[r.nAudPtr]));
}

int WQP_getRowForAud(int pAudPtr) {
  // The first match wins, and 0 also comes back when no row holds the item, so a result of 0 alone
  // does not prove that the item is in the first row.
  for (int i = 0; i < rowCount(); i++)
    if (gaWQPFile[i].nAudPtr == pAudPtr) return i;
  return 0;
}

void WQP_setCurrentRow(int nRow) {
  assertThreadProc(JIX_THREAD_MAIN, "WQP_setCurrentRow");
  if (!shownP()) return;
  if (nRow >= 0 && nRow < rowCount()) {
    gnWQPFileCurrent = nRow;
    WQP_highlightPlayListRow(nEditSubPtr);
  } else {
    // For a row outside the list the highlight, the strip and gnWQPFileCurrent stay as they were;
    // only the buttons are refreshed.
    editSetDisplayButtonsP();
    WQP_setTBSButtons();
  }
  editSetDisplayButtonsP();
  rWQP.nCurrRow = nRow;
}

void WQP_highlightPlayListRow(int) {
  // Gadgets are handled on the main thread only; a call from another thread queues a request and
  // returns before anything has changed on screen.
  if (!onMainThread()) {
    samAddRequest("WQP_highlightPlayListRow", JIX_SAM_HIGHLIGHT_PLAYLIST_ROW);
    return;
  }
  if (!shownP()) return;
  rWQP.nCurrRow = gnWQPFileCurrent;
  if (rWQP.nCurrRow < 0) {
    editSetDisplayButtonsP();
    return;
  }
  const tyWQPFile& r = gaWQPFile[rWQP.nCurrRow];
  // From here on the strip's fields edit this item. An empty row sets -1, and the field procedures
  // that test for an item then store nothing.
  nEditAudPtr = r.nAudPtr;
  // Compared by gadget and not by row index, because a moved row takes its gadgets along: after a
  // swap the same index can mean a different gadget.
  if (r.txtTrkNo != gnWQPHighlightGadget) {
    // The gadget highlighted last may have been freed with its row, so it is checked before it is
    // touched.
    if (gnWQPHighlightGadget > 0 && guiIsGadget(gnWQPHighlightGadget)) {
      setBold(gnWQPHighlightGadget, false);
      guiSetGadgetColor(gnWQPHighlightGadget, GUI_COLOR_BACK, rgb(232, 232, 232));
    }
    setBold(r.txtTrkNo, true);
    guiSetGadgetColor(r.txtTrkNo, GUI_COLOR_BACK, rgb(255, 255, 68));
    gnWQPHighlightGadget = r.txtTrkNo;
  }
  tySub& s = aSub[nEditSubPtr];
  const std::string sSubState = gaCueStateText[std::clamp(s.nSubState, 0, 24)];
  if (r.nAudPtr >= 0) {
    tyAud& a = aAud[r.nAudPtr];
    // An item still in state 0 is opened now, ahead of the lines below that read its title,
    // length, level and state.
    if (a.nAudState == 0) openMediaFile(r.nAudPtr, 0, 0, 0, true, false);
    WQP_populatePLTitle(r.nAudPtr);
    {
      // The file's own transition shown, no choice (a choice of None would
      // empty a time the file keeps with it).
      const HeldChangeEvents held({gWQP.cboTransType});
      // A negative type is shown as entry 0; the item's own value is left alone.
      guiSetGadgetState(gWQP.cboTransType, std::max(0, a.nTransType));
    }
    setText(gWQP.txtTransTime, a.nTransTime > 0 ? timeToString(a.nTransTime, a.nTransTime) : "");
    setEnabled(gWQP.cboTransType, 1);
    setEnabled(gWQP.txtTransTime, 1);
    // The slider takes whole numbers: a level of 79.6 is shown as 80, and this line does not write
    // the rounded value back to the item.
    Sld_SetValue(gWQP.sldRelLevel, static_cast<int>(std::lround(a.fRelLevel)), 1);
    Sld_SetEnabled(gWQP.sldRelLevel, 1);
    Sld_SetEnabled(gWQP.sldFileProg, 0);
    // The range is set before the position, so the position is placed on this item's scale and not
    // on that of the file shown before.
    if (Sld_GetMax(gWQP.sldFileProg) != a.nCueDuration) Sld_Let_max(gWQP.sldFileProg, a.nCueDuration);
    Sld_SetValue(gWQP.sldFileProg, a.nCuePos, 1);
    setText(gWQP.lblPLTestFile, "File " + std::to_string(a.nAudNo) + ":");
    calcPLPosition(nEditSubPtr);
    const bool bOne = gnPLTestMode == kTestModeHighlighted;
    const int nMax = listProgressMax(s, bOne ? a.nCueDuration : s.nPLTestTime);
    if (Sld_GetMax(gWQP.sldTestProg) != nMax) Sld_Let_max(gWQP.sldTestProg, nMax);
    setText(gWQP.lblPLInfo, bOne ? gaCueStateText[std::clamp(a.nAudState, 0, 24)] : sSubState);
  } else {
    setText(gWQP.txtPLTitle, "");
    jixGadgetToolTip(gWQP.txtPLTitle, "");
    {
      const HeldChangeEvents held({gWQP.cboTransType});
      guiSetGadgetState(gWQP.cboTransType, 0);
    }
    setEnabled(gWQP.cboTransType, 0);
    setText(gWQP.txtTransTime, "");
    setEnabled(gWQP.txtTransTime, 0);
    Sld_SetValue(gWQP.sldRelLevel, kNewItemRelLevel, 1);
    Sld_SetEnabled(gWQP.sldRelLevel, 0);
    Sld_SetEnabled(gWQP.sldFileProg, 0);
    if (Sld_GetMax(gWQP.sldFileProg) != 0) Sld_Let_max(gWQP.sldFileProg, 0);
    Sld_SetValue(gWQP.sldFileProg, 0, 1);
    const int nMax = listProgressMax(s, s.nPLTestTime);
    if (Sld_GetMax(gWQP.sldTestProg) != nMax) Sld_Let_max(gWQP.sldTestProg, nMax);
    // An empty row has no item number, so its place is used, counted from 1: row index 4 shows
    // "File 5:".
    setText(gWQP.lblPLTestFile, "File " + std::to_string(rWQP.nCurrRow + 1) + ":");
    setText(gWQP.lblPLInfo, gnPLTestMode == kTestModeHighlighted ? "" : sSubState);
  }
  // The bar shows the position of the whole list, not of the file; an empty row puts it at the
  // start.
  Sld_SetValue(gWQP.sldTestProg, r.nAudPtr >= 0 ? s.nPLPosition : 0, 1);
  // Called after nEditAudPtr is set, because in the highlighted mode the label takes its number
  // from that item.
  WQP_buildPlayOrderLBL();
  WQP_setTBSButtons();
  WQP_setApplyToAllButton();
}

void WQP_buildPlayOrderLBL() {
  if (!shownP()) return;
  const tySub& s = aSub[nEditSubPtr];
  // Held while the list plays; counting down it shows the order about to play.
  if (isActiveState(s.nSubState)) return;
  std::string sText = Lang("WQP", "lblPlayOrder") + ": ";
  const int c = gnWQPFileCurrent;
  if (gnPLTestMode == kTestModeHighlighted) {
    if (nEditAudPtr >= 0 && aAud[nEditAudPtr].nAudNo > 0) sText += std::to_string(aAud[nEditAudPtr].nAudNo);
  } else {
    sText += s.sPlayOrder;
    // Rows count from 0 and tracks from 1, so current row 2 is announced as track 3.
    if (rowCount() > 0 && c >= 0) sText += " " + Lang("WQP", "StartingAtTrack") + " " + std::to_string(c + 1);
  }
  setText(gWQP.lblPlayOrder, sText);
}

void WQP_doPLTotals() {
  if (nEditSubPtr <= 0) return;
  // The fades, the total and the cue list row are brought up to date even when the panel has not
  // been created; only the gadgets further down need it.
  setPLFades(nEditSubPtr);
  calcPLTotalTime(nEditSubPtr);
  const tySub& s = aSub[nEditSubPtr];
  // The cue list's length column shows the list's total.
  if (s.nCueIndex > 0) loadGridRow(s.nCueIndex);
  if (!bQPCreated) return;
  setText(gWQP.txtPLTotalTime, blankZero(s.nPLTotalTime, s.nPLTotalTime));
  const int nMax = listProgressMax(s, s.nPLTestTime);
  if (Sld_GetMax(gWQP.sldTestProg) != nMax) {
    // The bar goes back to 0 before its range changes, so an old position cannot lie beyond a
    // shorter list. When the range is unchanged the bar stays where it is.
    Sld_SetValue(gWQP.sldTestProg, 0, 1);
    Sld_Let_max(gWQP.sldTestProg, nMax);
  }
}

// The rows decide the order and the items follow: numbers and links are rewritten from top to
// bottom, skipping rows without an item. Rows holding items 7, none and 5 give first item 7 as
// number 1, linked to 5 as number 2. Every change to the rows must end here, or the chain keeps
// the old order.
void WQP_updateAudsFromWQPFile(int pSubPtr) {
  tySub& s = aSub[pSubPtr];
  int nCount = 0, kPrev = -1;
  // Reset first so that a list without any items ends with -1 and not with a link to a removed
  // one.
  s.nFirstAudIndex = -1;
  for (tyWQPFile& r : gaWQPFile) {
    const int k = r.nAudPtr;
    if (k <= 0) continue;
    aAud[k].nAudNo = ++nCount;
    setText(r.txtTrkNo, std::to_string(nCount));
    if (kPrev < 0) s.nFirstAudIndex = k;
    else aAud[kPrev].nNextAudIndex = k;
    aAud[k].nPrevAudIndex = kPrev;
    kPrev = k;
  }
  // The last item may still carry a link from its former place. If 5, 7 became 7, 5, the old link
  // from 5 to 7 would make a walk along the chain go round for ever.
  if (kPrev >= 0) aAud[kPrev].nNextAudIndex = -1;
  setDerivedSubFields(pSubPtr, true);
  generatePlayOrder(pSubPtr, true);
  WQP_buildPlayOrderLBL();
  WQP_doPLTotals();
}

void WQP_DropCallback(int, int nState, int, int y) {
  if (!shownP()) return;
  // The marker uses the same rowAt as the drop itself, so it stands on the boundary where the
  // files will go in; the scroll is taken off again to get from list to window coordinates.
  const int nY = guiGadgetY(gWQP.scaFiles) + WQP_rowTop(rowAt(y)) - scrollY();
  if (nState == GUI_DROP_ENTER || nState == GUI_DROP_MOVE) {
    guiResizeGadget(gWQP.lnDropMarker, GUI_KEEP, nY, GUI_KEEP, GUI_KEEP);
    if (nState == GUI_DROP_ENTER) setVisible(gWQP.lnDropMarker, 1);
  } else {
    setVisible(gWQP.lnDropMarker, 0);
  }
}

void WQP_processDroppedFiles() {
  if (!shownP()) return;
  std::vector<std::string> aFiles;
  for (const std::string& f : splitAt(gsCurrentEventText, '\n'))
    if (!f.empty()) aFiles.push_back(f);
  if (aFiles.empty()) return;
  // Fixed before any item is added, since rowAt limits the row by the sub-cue's present file
  // count.
  const int nDropRow = rowAt(gnCurrentEventDropY);
  // All names are checked before anything is changed, so one unsupported file refuses the whole
  // drop and leaves no row, item or undo entry behind.
  for (const std::string& f : aFiles) {
    if (audioExtensionAccepted(f)) continue;
    jixMessageRequester(Lang("WQP", "Drag&Drop"), LangWithParams("Errors", "FileFormatNotSupported", getFileNamePart(f)),
                        0);
    return;
  }
  if (nDropRow < rowCount()) gnWQPFileCurrent = nDropRow;
  const int nSub = nEditSubPtr;
  const int nGroup = preChangeSubL(1, "Playlist Drag-and-Drop", nSub);
  std::vector<std::pair<int, int>> aAdded;  // the items and their undo entries
  for (size_t i = 0; i < aFiles.size(); i++) {
    const std::string& f = aFiles[i];
    insertWQPFile();
    // addAudToSub hands over the new item through nEditAudPtr; clearing it first makes a value
    // still below 0 afterwards mean that no item was made.
    nEditAudPtr = -1;
    const int nUndo = addAudToSub(nEditCuePtr, nSub, -1);
    if (nEditAudPtr < 0) return;  // the reason was reported; the rows made so far stay
    // The entry stays open until the item has its file, number and links, and is closed near the
    // end, before the group's own entry.
    aAdded.emplace_back(nEditAudPtr, nUndo);
    WQP_giveItemPlaylistDevices(nEditAudPtr);
    tyAud& a = aAud[nEditAudPtr];
    a.sFileName = f;
    a.sStoredFileName = encodeFileName(f);
    // A file whose details cannot be read still stays in the list; its length, channels and title
    // are simply not filled in.
    if (getInfoAboutFile(f)) {
      a.nFileDuration = grInfoAboutFile.nFileDuration;
      a.nFileChannels = grInfoAboutFile.nFileChannels;
      a.sFileTitle = grInfoAboutFile.sFileTitle;
    }
    setDerivedAudFields(nEditAudPtr);
    showRow(gnWQPFileCurrent, nEditAudPtr);
    // Moves on so that the next file lands after this one, keeping the drop order. After the last
    // file it stays, so no row beyond it becomes current.
    if (i + 1 < aFiles.size()) gnWQPFileCurrent++;
  }
  const int nCue = aSub[nSub].nCueIndex;
  WQP_updateAudsFromWQPFile(nSub);
  WQP_fitTracksToFiles();
  setLabels(nCue);
  generatePlayOrder(nSub, true);
  setCueState(nCue);
  WQP_displayPlayList(true);
  for (const auto& [k, nUndo] : aAdded) postChangeAudL(nUndo, 0, k);
  WQP_resetSubDescrIfReqd("P");
  postChangeSubL(nGroup, 0, nSub);
  addEmptyRowIfNone();
  // Selects the first of the dropped files, also undoing the row change that addEmptyRowIfNone may
  // have made.
  WQP_setCurrentRow(nDropRow);
  setFileSave(false);
}

// With files in rows 0 to 2 and row 3 empty, row 0 can only move down, row 2 only up, row 1 both
// ways and row 3 not at all, so the buttons never carry a file past the last one.
void WQP_setTBSButtons() {
  if (!bQPCreated) return;
  const int c = gnWQPFileCurrent, L = lastFileRow();
  const bool bFile = currentRowHasFile();
  const std::string T = rowText(c);
  const struct {
    int g;
    bool bOn;
    const char* sKey;
  } aBtn[] = {{gWQP.imgButtonTBS[0], c >= 1 && c <= L, "tbsMoveFileUpTT"},
              {gWQP.imgButtonTBS[1], c >= 0 && c < L, "tbsMoveFileDownTT"},
              {gWQP.imgButtonTBS[2], bFile, "tbsInsFileTT"},
              {gWQP.imgButtonTBS[3], bFile, "tbsDelFileTT"},
              {gWQP.cmdRename, bFile, "tbsRenameTT"}};
  for (const auto& b : aBtn) {
    setEnabled(b.g, b.bOn ? 1 : 0);
    jixGadgetToolTip(b.g, b.bOn ? LangWithParams("WQP", b.sKey, T) : "");
  }
}

void WQP_imgButtonTBS_Click(int nButtonId) {
  if (!shownP()) return;
  const int c = gnWQPFileCurrent;
  if (c < 0) return;
  const int nSub = nEditSubPtr;
  const char* sGroup = nButtonId == kMoveUp     ? "Move Playlist File Up"
                       : nButtonId == kMoveDown ? "Move Playlist File Down"
                       : nButtonId == kInsert   ? "Add Playlist File"
                                                : "Remove Playlist File";
  const int nGroup = preChangeSubL(1, sGroup, nSub);
  // The links of the items are recorded before any row moves and matched by postChangeItemLinks
  // once the chain has been rebuilt, so undo can restore the old order.
  const std::vector<std::pair<int, int>> aLinks = preChangeItemLinks(nSub, sGroup);
  int nNew = c;
  if (nButtonId == kMoveUp && c >= 1) {
    swapRows(c - 1, c);
    nNew = c - 1;
  } else if (nButtonId == kMoveDown && c + 1 < rowCount()) {
    swapRows(c, c + 1);
    nNew = c + 1;
  } else if (nButtonId == kInsert) {
    WQP_cmdBrowse_Click(c, 1);
  } else if (nButtonId == kRemove) {
    const int k = gaWQPFile[c].nAudPtr;
    if (k >= 0) {
      // The deletion entry is opened while the item is still intact. The item is then closed and
      // only marked as not existing; its record keeps its index in aAud, so the entry can still
      // refer to it.
      const int nUndo = preChangeAudL(1, sGroup, k, JIX_UNDO_ACTION_DELETE);
      closeAud(k, false, true);
      aAud[k].bExists = false;
      postChangeAudL(nUndo, 0, k);
    }
    nNew = removeWQPFile();
  }
  // Removing the last of four rows brings index 3 down to 2; with no rows left the result is -1,
  // for which the highlight only refreshes buttons.
  if (nNew >= rowCount()) nNew = rowCount() - 1;
  gnWQPFileCurrent = nNew;
  // Has to run before postChangeItemLinks, which otherwise would find the links as they were
  // before the move.
  WQP_updateAudsFromWQPFile(nSub);
  WQP_fitTracksToFiles();
  postChangeItemLinks(aLinks);
  WQP_updatePlayListElements(c, nNew);
  WQP_resetSubDescrIfReqd("P");
  // Runs after the rows and chain are settled and points nEditAudPtr at the new current row's
  // item, so the strip no longer edits a file that was just removed.
  WQP_highlightPlayListRow(nSub);
  postChangeSubL(nGroup, 0, nSub);
  setFileSave(false);
}
