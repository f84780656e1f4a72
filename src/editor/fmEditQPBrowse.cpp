// Files chosen for the playlist from the audio file requester: a row's
// browse button replaces its file with the first file chosen and puts the
// others after it, the insert button puts them all before the current row;
// one undo group per choice. Also the rename button and the item made from a
// file when a playlist is added with one.
#include <string>
#include <utility>
#include <vector>

#include "audio/AudLinks.h"
#include "audio/AudOpen.h"
#include "audio/FileFormat.h"
#include "audio/VUDisplay.h"
#include "common/Labels.h"
#include "common/StringUtils.h"
#include "common/TimeText.h"
#include "control/SMSControl.h"
#include "dialogs/AudFileRequester.h"
#include "dialogs/fmFileRename.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQP.h"
#include "mainwin/FileCommands.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"
#include "playback/GoControl.h"
#include "playback/PlayOrder.h"
#include "playback/Threads.h"
#include "prodfile/CueFileHandler.h"
#include "startup/Defaults.h"
#include "startup/Prefs.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "video/VideoPlay.h"
#include "windows/EditorBuilders.h"
#include "windows/SubPanels.h"

namespace {


bool shownP() { return nEditSubPtr > 0 && aSub[nEditSubPtr].bSubTypeP && bQPCreated; }
int rowCount() { return static_cast<int>(gaWQPFile.size()); }

// Row i shows item k whole.
void showItemInRow(int i, int k) {
  tyWQPFile& r = gaWQPFile[i];
  const tyAud& a = aAud[k];
  r.nAudPtr = k;
  r.nFileNameLen = static_cast<int>(a.sStoredFileName.size());
  WQP_displayPlayList(false);
}

// A position at or beyond the file's end goes back to the item default.
void resetTimesBeyondFile(tyAud& a) {
  if (a.nFileDuration <= 0) return;
  if (a.nStartAt >= a.nFileDuration) a.nStartAt = grAudDef.nStartAt;
  if (a.nEndAt >= a.nFileDuration) a.nEndAt = grAudDef.nEndAt;
}

void takeFile(int k, const std::string& sPath) {
  tyAud& a = aAud[k];
  // The file it replaces is closed first: opened over it, the item would
  // free what its old streams share with the list's other files (a gapless
  // list's stream), leaving the list silent.
  if (a.nFileState == 1) closeAud(k, false, false);
  a.sFileName = sPath;
  a.sStoredFileName = encodeFileName(sPath);
  a.nFileDataPtr = grAudDef.nFileDataPtr;  // the open finds or makes the new file's entry
  a.bAudNewFile = true;
  tySub& s = aSub[nEditSubPtr];
  if (a.nAudNo <= 0) a.nAudNo = ++s.nAudCount;
  setLabels(s.nCueIndex);
  setFirstAndLastDev(k);
  openMediaFile(k, 0, 0, 0, true, false);
  WQP_populatePLTitle(k);
  resetTimesBeyondFile(a);
  setDerivedAudFields(k);
}

bool rowHasFile(int i) {
  return i >= 0 && i < rowCount() && gaWQPFile[i].nAudPtr >= 0 && !aAud[gaWQPFile[i].nAudPtr].sFileName.empty();
}

}  // namespace

void WQP_cmdBrowse_Click(int nRow, int bInsert) {
  if (!shownP() || nRow < 0 || nRow >= rowCount()) return;
  WQP_setCurrentRow(nRow);
  nEditAudPtr = gaWQPFile[nRow].nAudPtr;
  const int nCount = audioFileRequester(Lang("Requesters", "AudioFileMulti"), 1, WET);
  if (nCount <= 0) return;
  if (nCount > 50 && !checkManyFilesOK(nCount)) return;
  const int nSub = nEditSubPtr;
  const int nGroup = preChangeSubL(1, "Playlist Files", nSub);
  // Each item's undo entry, closed once the list is linked again.
  struct tyPending {
    int k, nHandle;
    bool bReplaced;
  };
  std::vector<tyPending> aPending;
  for (int i = 0; i < nCount; i++) {
    const std::string sPath = gsSelectedFolder + gsSelectedFile[static_cast<size_t>(i)];
    const int c = gnWQPFileCurrent;
    if (i == 0 && gaWQPFile[c].nAudPtr >= 0 && !bInsert) {
      const int k = gaWQPFile[c].nAudPtr;
      aPending.push_back({k, preChangeAudS(aAud[k].sFileName, "File Name", k), true});
    } else {
      const bool bBefore = rowHasFile(c);
      nEditAudPtr = -1;
      const int nHandle = addAudToSub(nEditCuePtr, nSub, -1);
      if (nEditAudPtr < 0) return;  // the reason was reported; what was added stays
      aPending.push_back({nEditAudPtr, nHandle, false});
      WQP_giveItemPlaylistDevices(nEditAudPtr);
      if (bBefore) insertWQPFile();
    }
    const int k = aPending.back().k;
    takeFile(k, sPath);
    showItemInRow(gnWQPFileCurrent, k);
    if (i + 1 < nCount) {
      if (gnWQPFileCurrent + 1 < rowCount()) gnWQPFileCurrent++;
      else createWQPFile();
    }
  }
  const int nCue = aSub[nSub].nCueIndex;
  WQP_updateAudsFromWQPFile(nSub);
  WQP_fitTracksToFiles();
  setLabels(nCue);
  setLinksForCue(nCue);
  setLinksForAudsWithinSubsForCue(nCue);
  buildAudSetArray();
  generatePlayOrder(nSub, true);
  setCueState(nCue);
  for (const tyPending& p : aPending) {
    if (p.bReplaced) postChangeAudS(p.nHandle, aAud[p.k].sFileName, p.k);
    else postChangeAudL(p.nHandle, 0, p.k);
  }
  WQP_resetSubDescrIfReqd("P");
  postChangeSubL(nGroup, 0, nSub);
  bool bEmptyRow = false;
  for (const tyWQPFile& r : gaWQPFile) bEmptyRow = bEmptyRow || r.nAudPtr < 0;
  if (!bEmptyRow) {
    gnWQPFileCurrent = rowCount() - 1;
    createWQPFile();
  }
  WQP_displayPlayList(false);
  WQP_setCurrentRow(nRow);
  setFileSave(false);
}

void renamePlaylistFile() {
  if (!shownP() || !rowHasFile(gnWQPFileCurrent)) return;
  WFR_renameAudFile(aAud[gaWQPFile[gnWQPFileCurrent].nAudPtr].sFileName, "P");
}

void createAudTypeP(const std::string& sFileName) {
  if (nEditAudPtr < 0) return;
  tyAud& a = aAud[nEditAudPtr];
  a.sFileName = sFileName;
  a.sStoredFileName = encodeFileName(sFileName);
  a.sFileExt = getExtensionPart(sFileName);
  a.nFileFormat = getFileFormat(sFileName);
  openMediaFile(nEditAudPtr, 0, 0, 0, true, false);
  setSyncPChanListForAud(nEditAudPtr);
  // The next audio file requester opens in this file's folder. Until a file
  // is chosen in a requester it opens in the default media folder (the one
  // the production was read with), so that follows too, as for a file given
  // to an audio-file sub-cue.
  const size_t nSlash = sFileName.find_last_of('/');
  if (nSlash != std::string::npos) gsLastAudioFolder = gsDefaultMediaFolder = sFileName.substr(0, nSlash + 1);
  setDerivedAudFields(nEditAudPtr);
}
