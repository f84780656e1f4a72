// The collect-files thread: copies each item's file and its marker file
// into the collect folder and points the item at the copy. It only reads
// the originals; a copy is written beside its target and takes the target's
// name when whole, so a cancel (checked before every cue, sub-cue and item
// and after every block copied) or a stopped program leaves nothing half
// copied and every source as it was. The window's own work (status,
// progress, saving, the report) is the main thread's, on the events posted
// here.
#include <algorithm>
#include <mutex>

#include "common/StringUtils.h"
#include "dialogs/fmCollectFiles.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/sys/Sys.h"
#include "playback/WorkerThreads.h"
#include "prodfile/CueFileHandler.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"

namespace {

constexpr int kLockSiteCollect = 4010;
std::mutex gStatusMutex;

void post(int nType) {
  tyGuiEvent ev;
  ev.kind = JIX_EVENT_COLLECT_FILES;
  ev.window = WPF;
  ev.type = nType;
  guiPostEvent(ev);
}

void setStatus(const std::string& s) {
  {
    std::lock_guard<std::mutex> lock(gStatusMutex);
    grWPF.sStatus = s;
  }
  post(1);
}

// Spelt as the folder is: on this system a folder of another letter case is
// another folder, whose files are to be collected.
bool insideFolder(const std::string& sPath) {
  const std::string& f = grWPF.sCollectFolder;
  return !f.empty() && sPath.compare(0, f.size(), f) == 0;
}

// A media file the collection leaves outside the folder, named once.
void noteNotCollected(const std::string& sSource) {
  std::vector<std::string>& a = grWPF.aNotCollected;
  if (std::find(a.begin(), a.end(), sSource) == a.end()) a.push_back(sSource);
}

// One file into the folder; true when the destination is then a copy of
// the source (copied now or found already). bCopied tells a copy made now.
bool collectOne(const std::string& sSource, const std::string& sDest, bool& bCopied) {
  bCopied = false;
  if (insideFolder(sSource)) return false;
  if (sysFileExists(sDest)) return sysIsCopyOf(sDest, sSource);
  setStatus(LangWithParams("WPF", "Copying", std::to_string(grWPF.nDone.load() + 1) + "/" +
                                                 std::to_string(grWPF.nFilesToCopy) + ": " + getFileNamePart(sSource)));
  const int e = sysCopyFile(sSource, sDest, [](int64_t) { return !grWPF.bCancel.load(); });
  if (e == 0 && sysFileExists(sDest)) {
    bCopied = true;
    ++grWPF.nCopied;
    ++grWPF.nDone;
  }
  setStatus("");
  return bCopied;
}

// What the production knows of a file (its entry of the file information)
// names the copy too, so that the production saved in the folder keeps it.
void repointFileData(const std::string& sName, const std::string& sTarget) {
  for (int i = 1; i <= gnLastFileData && i < static_cast<int>(aFileData.size()); ++i) {
    tyFileData& f = aFileData[i];
    if (f.sFullFileName != sName) continue;
    f.sFullFileName = sTarget;
    f.sStoredFileName = encodeFileName(sTarget);
  }
}

// The item's file, then the marker file beside it.
void collectItem(int k) {
  const std::string sName = aAud[k].sFileName;
  // The copy takes the file's own name, made safe: never a way out of the folder.
  const std::string sTarget = grWPF.sCollectFolder + safeFileNamePart(getFileNamePart(sName));
  if (insideFolder(sName)) return;
  bool bCopied = false;
  const bool bInFolder = collectOne(sName, sTarget, bCopied);
  if (bInFolder && sTarget != sName) {
    CueListLock lock(kLockSiteCollect);
    aAud[k].sFileName = sTarget;
    aAud[k].sStoredFileName = encodeFileName(sTarget);
    repointFileData(sName, sTarget);
    ++grWPF.nRepointed;
  }
  // The item goes on with a file outside the folder (its copy failed, it is
  // gone, another file has its name there): the report names it.
  if (!bInFolder && !grWPF.bCancel.load()) noteNotCollected(sName);
  const std::string sMrk = ignoreExtension(sName) + ".mrk";
  const std::string sMrkDest = grWPF.sCollectFolder + safeFileNamePart(getFileNamePart(sMrk));
  const bool bMrk = sysFileExists(sMrk);
  // A file copied now keeps no stale marker file of another beside it.
  if (!bMrk && bCopied && sysFileExists(sMrkDest) && sysFileExists(sTarget) && sysFileExists(sName)) {
    const std::string sBak = ignoreExtension(sMrkDest) + ".bak";
    sysDeleteFile(sBak);
    sysMoveFile(sMrkDest, sBak);
  }
  if (!bMrk || grWPF.bCancel.load()) return;
  bool bMrkCopied = false;
  collectOne(sMrk, sMrkDest, bMrkCopied);
}

bool collected(const tySub& s) {
  if (s.bSubPlaceHolder || !s.bSubTypeHasAuds) return false;
  if (s.sSubType == "P") return !grCollectOptions.bExcludePlaylists;
  // A control send's items are the MIDI files it plays.
  return s.sSubType == "A" || s.sSubType == "F" || s.sSubType == "M";
}

}  // namespace

std::string WPF_statusText() {
  std::lock_guard<std::mutex> lock(gStatusMutex);
  return grWPF.sStatus;
}

void WPF_collectFiles() {
  runThreadLoop(JIX_THREAD_COLLECT_FILES, [] {
    grWPF.bCollecting = true;
    for (int i = 1; i <= gnLastCue && !grWPF.bCancel.load(); ++i)
      for (int j = aCue[i].nFirstSubIndex; j > 0 && !grWPF.bCancel.load(); j = aSub[j].nNextSubIndex) {
        if (!collected(aSub[j])) continue;
        for (int k = aSub[j].nFirstAudIndex; k > 0 && !grWPF.bCancel.load(); k = aAud[k].nNextAudIndex)
          if (!aAud[k].bAudPlaceHolder) collectItem(k);
      }
    grWPF.bCollecting = false;
    post(0);
    return -1;
  });
}
