// Joining the file-information cache to the items: every file item is linked
// to its cache entry and takes the cached facts, so a production opens
// without analysing every media file again. Only entries that hold no
// analysis and items without an entry are analysed.
#include "common/StringUtils.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "prodfile/CueFileLifecycle.h"
#include "playback/Threads.h"
#include "audio/BassChanInfo.h"
#include "audio/DeviceState.h"
#include "video/RotateImage.h"
#include "video/mmedia2.h"
#include "graph/Graph2.h"
#include "startup/Defaults.h"

namespace {

constexpr int kAudioFormat = 1;
constexpr int kVideoFormat = 3;
constexpr int kStillImageFormat = 4;

bool isPictureOrVideo(const tyAud& a) {
  return a.nFileFormat == kVideoFormat || a.nFileFormat == kStillImageFormat;
}

void analyseEntryIfReqd(int e) {
  tyFileData& f = aFileData[e];
  if (f.nFileDuration != grFileDataDef.nFileDuration) return;
  if (!getInfoAboutFile(f.sFullFileName)) return;  // tried again next time
  const tyInfoAboutFile& info = grInfoAboutFile;
  f.nFileDuration = info.nFileDuration;
  f.qFileBytes = info.qFileBytes;
  f.qBytesPer10Secs = info.qBytesPer10Secs;
  f.nFileChannels = info.nFileChannels;
  // The reader emptied the type of a file changed since the save: its items
  // take the new one from here. A picture's analysis gives none: its type,
  // found when it is shown, is kept.
  if (!info.sFileType.empty()) f.sFileType = info.sFileType;
  f.bPCMFile = info.bPCMFile;
  f.bWavPCMFile = info.bWavPCMFile;
  setMaxInnerWidthForFile(e);
}

void linkItemToEntry(int k, int e) {
  tyAud& a = aAud[k];
  tyFileData& f = aFileData[e];
  a.nFileDataPtr = e;
  a.nFileDuration = f.nFileDuration;
  a.nFileChannels = f.nFileChannels;
  a.sFileType = f.sFileType;
  a.bPCMFile = f.bPCMFile;
  const bool bPicture = isPictureOrVideo(a);
  a.nSourceWidth = bPicture ? f.nSourceWidth : grAudDefForFile.nSourceWidth;
  a.nSourceHeight = bPicture ? f.nSourceHeight : grAudDefForFile.nSourceHeight;
  a.sFileTitle = f.sFileTitle;
  if (a.sFileTitle.empty()) {
    getFileDetail(k);
    f.sFileTitle = grFileDetail.sFileTitle;
    a.sFileTitle = f.sFileTitle;
  }
  a.bFileInfoKnown = true;
  setDerivedAudFields(k);
}

// Analyses an item that has no entry; true when the file counts as analysed.
bool analyseItem(int k) {
  tyAud& a = aAud[k];
  if (a.nFileFormat == kStillImageFormat) {
    a.sFileType = getPictureInfo(a.sFileName, k);
    return true;
  }
  if (a.nFileFormat == kVideoFormat) {
    const size_t dot = a.sFileName.find_last_of('.');
    const size_t slash = a.sFileName.find_last_of("/\\");
    a.sFileType = dot == std::string::npos || (slash != std::string::npos && dot < slash)
                      ? std::string()
                      : upperCaseText(a.sFileName.substr(dot + 1));
    getVideoInfoForAud(k);
    return false;  // videos get no cache entry
  }
  if (a.nFileFormat != kAudioFormat) return false;
  if (!getInfoAboutFile(a.sFileName)) return false;
  const tyInfoAboutFile& info = grInfoAboutFile;
  a.nFileDuration = info.nFileDuration;
  a.qFileBytes = info.qFileBytes;
  a.qBytesPer10Secs = info.qBytesPer10Secs;
  a.nFileChannels = info.nFileChannels;
  a.sFileType = info.sFileType;
  a.bPCMFile = info.bPCMFile;
  a.bWavPCMFile = info.bWavPCMFile;
  a.sFileTitle = info.sFileTitle;
  a.nSourceWidth = grAudDefForFile.nSourceWidth;
  a.nSourceHeight = grAudDefForFile.nSourceHeight;
  setDerivedAudFields(k);
  return true;
}

// An audio item takes what the analysis of another item of its file found.
void takeAnalysisOf(int k, int nAnalysed) {
  tyAud& a = aAud[k];
  const tyAud& b = aAud[nAnalysed];
  a.nFileDuration = b.nFileDuration;
  a.qFileBytes = b.qFileBytes;
  a.qBytesPer10Secs = b.qBytesPer10Secs;
  a.nFileChannels = b.nFileChannels;
  a.sFileType = b.sFileType;
  a.bPCMFile = b.bPCMFile;
  a.bWavPCMFile = b.bWavPCMFile;
  a.sFileTitle = b.sFileTitle;
  a.nSourceWidth = grAudDefForFile.nSourceWidth;
  a.nSourceHeight = grAudDefForFile.nSourceHeight;
  setDerivedAudFields(k);
}

void addEntryForItem(int k) {
  const tyAud& a = aAud[k];
  tyFileData f = grFileDataDef;
  f.sStoredFileName = a.sStoredFileName;
  f.sFullFileName = a.sFileName;
  f.sFileType = a.sFileType;
  int64_t size = 0;
  std::string modified;
  if (fileModifiedAndSize(a.sFileName, modified, size)) {
    f.qFileSize = size;
    f.sFileModified = modified;
  }
  f.nFileDuration = a.nFileDuration;
  f.qFileBytes = a.qFileBytes;
  f.qBytesPer10Secs = a.qBytesPer10Secs;
  f.nFileChannels = a.nFileChannels;
  f.sFileTitle = a.sFileTitle.empty() ? ignoreExtension(getFileNamePart(a.sFileName)) : a.sFileTitle.str();
  const int e = ++gnLastFileData;
  if (aFileData.size() <= e) aFileData.ensureSize(e + 20);
  aFileData[e] = f;
  setMaxInnerWidthForFile(e);
}

void describeItemsOfCue(int c) {
  for (int s = aCue[c].nFirstSubIndex; s > 0 && s <= gnLastSub; s = aSub[s].nNextSubIndex)
    if (aSub[s].bSubTypeAorP || aSub[s].bSubTypeF) setAudDescrsForAorP(s, 1);
}

// An item without an entry is analysed; the entry added for it is linked by
// the next propagation. An item of a file analysed here already takes that
// analysis instead of reading the file again, and adds no second entry for
// the file (a saved production would list the file twice).
void analyseIfNoEntry(int k, std::unordered_map<std::string, int>& analysedItemOfPath) {
  const tyAud& a = aAud[k];
  if (!a.bExists || a.bAudPlaceHolder || a.nFileDataPtr != -1) return;
  if (a.sFileName.find_first_not_of(' ') == std::string::npos || !fileExistsDuringLoad(a.sFileName)) return;
  const bool bShared = a.nFileFormat == kAudioFormat || a.nFileFormat == kStillImageFormat;
  const auto it = bShared ? analysedItemOfPath.find(a.sFileName) : analysedItemOfPath.end();
  if (it != analysedItemOfPath.end()) {
    if (a.nFileFormat == kAudioFormat) takeAnalysisOf(k, it->second);
    else aAud[k].sFileType = aAud[it->second].sFileType;
  } else if (analyseItem(k)) {
    addEntryForItem(k);
    if (bShared) analysedItemOfPath[a.sFileName] = k;
  }
}

}  // namespace

void describeFileItems() {
  for (int c = 1; c <= gnLastCue; ++c) describeItemsOfCue(c);
}

void analyseFilesFound(const std::unordered_set<std::string>& aPaths) {
  std::unordered_map<std::string, int> analysedItemOfPath;
  for (int k = 1; k <= gnLastAud; ++k)
    if (aAud[k].bExists && aPaths.count(aAud[k].sFileName)) analyseIfNoEntry(k, analysedItemOfPath);
  std::unordered_map<std::string, int> entryOfPath;
  for (int e = 1; e <= gnLastFileData; ++e)
    if (aPaths.count(aFileData[e].sFullFileName)) {
      analyseEntryIfReqd(e);
      entryOfPath[aFileData[e].sFullFileName] = e;
    }
  for (int k = 1; k <= gnLastAud; ++k)
    if (aAud[k].bExists)
      if (const auto it = entryOfPath.find(aAud[k].sFileName); it != entryOfPath.end()) linkItemToEntry(k, it->second);
}

void propagateFileInfo(bool bDescribeItems) {
  // A file used by several items is analysed at most once; when several
  // entries share a path, the last one wins. Items find their entry by path
  // (a search of every entry for every item made large productions slow).
  std::unordered_map<std::string, int> entryOfPath;
  for (int e = 1; e <= gnLastFileData; ++e) {
    analyseEntryIfReqd(e);
    entryOfPath[aFileData[e].sFullFileName] = e;
  }
  // Each walk does all it can for the item it is at: a walk over the item
  // records of a large production is a visit to memory far apart for each.
  for (int k = 1; k <= gnLastAud; ++k) {
    tyAud& a = aAud[k];
    a.nFileDataPtr = -1;
    if (a.bExists)
      if (const auto it = entryOfPath.find(a.sFileName); it != entryOfPath.end()) linkItemToEntry(k, it->second);
  }
  std::unordered_map<std::string, int> analysedItemOfPath;
  for (int k = 1; k <= gnLastAud; ++k) {
    analyseIfNoEntry(k, analysedItemOfPath);
    const tyAud& a = aAud[k];
    if (a.bExists && a.nFileFormat == kVideoFormat && (a.nSourceWidth == 0 || a.nSourceHeight == 0))
      getVideoInfoForAud(k);
  }
  for (int c = 1; c <= gnLastCue; ++c) {
    if (bDescribeItems) describeItemsOfCue(c);
    setLinksForCue(c);
  }
  for (int c = 1; c <= gnLastCue; ++c) setLinksForAudsWithinSubsForCue(c);
  buildAudSetArray();
}
