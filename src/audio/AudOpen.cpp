// Opening a media file for an item: the file is found, its kind decided, its
// player prepared and its times checked, and the item put in the state that
// the cue list shows.
#include "audio/AudOpen.h"

#include <string>
#include <vector>

#include "audio/AudLevels.h"
#include "audio/BassChanInfo.h"
#include "audio/EditorLists.h"
#include "audio/Gapless.h"
#include "audio/FileFormat.h"
#include "audio/LiveInputs.h"
#include "audio/Playlists.h"
#include "audio/DeviceState.h"
#include "common/Labels.h"
#include "common/StringUtils.h"
#include "common/TimeText.h"
#include "devmap/DevMapHandler.h"
#include "model/CueListHandler.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/MTC.h"
#include "control/Network.h"
#include "control/SMSControl.h"
#include "editor/EditorShared.h"
#include "mainwin/CueGrid.h"
#include "mainwin/MainWindowState.h"
#include "mainwin/SliderControl.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/audio/JixAudio.h"
#include "playback/LockTable.h"
#include "playback/MidiFile.h"
#include "playback/RunState.h"
#include "playback/sam.h"
#include "playback/StatusCheck.h"
#include "playback/Threads.h"
#include "playback/WorkerThreads.h"
#include "prodfile/SideDatabase.h"
#include "startup/Defaults.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "startup/ProdLevel.h"
#include "startup/Tracing.h"
#include "video/MonitorManager.h"
#include "video/RotateImage.h"
#include "video/TVG.h"
#include "video/VideoPlay.h"
#include "video/mmedia2.h"

bool gbCheckAudsToBeReopened = false;
int gnMidiAliasCount = 0;

namespace {

constexpr int kLockSiteOpenMediaFile = 246;
constexpr int kMaxMidiFileNameLength = 127;
constexpr int kVideoLibTVG = 4;
constexpr int kEditorPreviewTarget = 1;
constexpr int kFileDataGrowth = 20;
constexpr int kMainThread = 1;
constexpr int kErrorFileFormat = 41;  // the library's "unsupported file format"
constexpr DWORD kInfoStreamFlags = BASS_UNICODE | BASS_STREAM_DECODE | BASS_STREAM_PRESCAN;

// What an open found on its way.
struct tyOpenMarks {
  bool bOpened = false;     // a player could take the media
  bool bDevFound = false;   // an output device was found for it
  bool bFailed = false;     // a player refused it
  bool bNameTooLong = false;
  bool bEarlyReturn = false;  // the stream set-up gave up: result 0
};

tySub* subOf(const tyAud& a) { return (a.nSubIndex > 0 && a.nSubIndex < aSub.size()) ? &aSub[a.nSubIndex] : nullptr; }

void resetForOpen(tyAud& a) {
  a.sPlayer = "?";
  a.bGaplessChanged = false;
  a.bVideoEndCleared = false;
  a.bFloat = false;
  a.bFadeToPrimary = false;
  a.bSplitStreams = false;
  a.bStopInProgress = false;
  a.nVideoPlaybackLibrary = 0;
  a.bNoPChans = false;
  a.bVideoOpenFailed = false;
  a.bReposReqd = false;
  a.bPlayNextAudDone = false;
  a.bFadeOutReqd = false;
  a.nPreplayPos = grAudDef.nPreplayPos;
  a.qFileBytes = grAudDef.qFileBytes;
  a.nStopReposAt = grAudDef.nStopReposAt;
  a.qPosAfterOpen = -1;
  if (!a.bFileNotFoundSet) a.sErrorMsg.clear();
  if (a.nAudState == JIX_CUE_STATE_ERROR) {
    a.nAudState = grAudDef.nAudState;
    a.sErrorMsg.clear();
  }
  for (size_t d = 0; d < JIX_MAX_DEV_PER_AUD; d++) {
    a.bStopSliding[d] = false;
    a.bAltStopSliding[d] = false;
    a.bStopSubMark[d] = false;
  }
}

void giveMidiAlias(tyAud& a) {
  if (a.nFileFormat != JIX_FORMAT_MIDI) {
    a.sMidiAlias.clear();
    return;
  }
  if (!a.sMidiAlias.empty()) return;
  gnMidiAliasCount++;
  a.sMidiAlias = "midi" + std::to_string(gnMidiAliasCount);
}

// A missing file is named in the item's error text. Later opens keep a text
// the item has, but an item never stays in ERROR without one (an item that
// was in ERROR starts its open with an empty text).
bool fileIsThere(tyAud& a) {
  if (FileExists(a.sFileName)) return true;
  if (!a.bFileNotFoundSet || a.sErrorMsg.empty()) {
    a.bFileNotFoundSet = true;
    a.sErrorMsg = LangWithParams("Errors", "FileNotFound", a.sFileName);
  }
  a.nAudState = JIX_CUE_STATE_ERROR;
  return false;
}

void openMidiItem(int p, tyOpenMarks& m) {
  tyAud& a = aAud[p];
  const std::string& sDev = a.sLogicalDev[0];
  if (sDev.empty()) {
    a.sErrorMsg = "No Audio Device has been assigned";
  } else {
    a.nMidiPhysDevPtr = getPhysDevPtrForLogicalDev(JIX_DEVGRP_CTRL_SEND, sDev);
    if (a.nMidiPhysDevPtr < 0)
      a.sErrorMsg = "Device " + sDev + " has not been assigned to a MIDI Device in the Production Properties";
    else
      m.bOpened = true;
  }
  if (m.bOpened) {
    const int nLength = charCount(a.sFileName);  // characters, not bytes
    if (nLength > kMaxMidiFileNameLength) {
      a.sErrorMsg = LangWithParams("Errors", "FileNameTooLong", std::to_string(kMaxMidiFileNameLength),
                                   std::to_string(nLength), "\"" + a.sFileName + "\"");
      a.nAudState = JIX_CUE_STATE_ERROR;
      m.bFailed = true;
      m.bNameTooLong = true;
    } else {
      openMidiFile(p);
    }
  }
  a.bDisplayPan[0] = false;
}

int vidPicTarget(const tyAud& a, int nVidPicTarget) {
  if (nVidPicTarget != -1) return nVidPicTarget;
  const tySub* s = subOf(a);
  if (!s) return kEditorPreviewTarget;
  return s->bStartedInEditor ? kEditorPreviewTarget : s->nOutputScreen;
}

bool pictureReadWithoutSize(const tyAud& a, int nTarget) {
  if (nTarget < 1 || nTarget > JIX_LAST_VIDPIC_TARGET || !guiIsImage(a.nRotatedImageNo)) return false;
  const tyVidPicTarget& t = grVidPicTarget[static_cast<size_t>(nTarget)];
  return t.nCanvasWidth <= 0 || t.nCanvasHeight <= 0;
}

void openPictureItem(int p, int nTarget, tyOpenMarks& m) {
  tyAud& a = aAud[p];
  if (grVideoDriver.nVideoPlaybackLibrary == kVideoLibTVG && !a.bLogo && !grVideoDriver.bTVGUse2DDrawingForImages) {
    m.bOpened = m.bDevFound = true;
    if (openVideoFile(p, nTarget) == 0) m.bFailed = true;
    a.bDisplayPan[0] = false;
    return;
  }
  int nCanvas = 0;
  if (nTarget >= 2 && nTarget <= 9) {
    if (!vidPicTargetExists(nTarget)) setVidPicTargets();
    if (gbMonitorWindows) nCanvas = getMonitorCanvasNo(nTarget - 2);
  }
  m.bOpened = m.bDevFound = true;
  if (!loadAndFitAPicture2(p, nTarget)) {
    // A screen laid out before this item's cue counted has no size to fit
    // to yet; the picture itself was read, so it opens and is fitted when shown.
    if (!pictureReadWithoutSize(a, nTarget)) return;
    a.bRefitReqd = true;
  }
  a.nFileDuration = 0;
  a.nFileState = 1;
  a.nVideoPlaybackLibrary = 1;
  a.nMonitorCanvasNo = nCanvas;
  a.sPlayer = "PIC";
  a.bDisplayPan[0] = false;
}

void openVideoItem(int p, int nTarget, tyOpenMarks& m) {
  tyAud& a = aAud[p];
  m.bOpened = m.bDevFound = true;
  // Only one gapless video sequence can be open: the editor's preview does
  // not stop one that is playing in the show to open its own, and its item
  // stays unopened (not in error) until that one has ended.
  const tySub* s = subOf(a);
  const bool bForEditor = nTarget == kEditorPreviewTarget || (s && s->bStartedInEditor);
  if (bForEditor && previewWaitsForPlayingStream(p)) {
    m.bFailed = true;
    a.bDisplayPan[0] = true;
    return;
  }
  const int nAnswer = openVideoFile(p, nTarget);
  if (grVideoDriver.nVideoPlaybackLibrary == kVideoLibTVG && nAnswer == 0) m.bFailed = true;
  a.bDisplayPan[0] = true;
}

void clearAdjustedMarks(tyAud& a, size_t d) {
  a.bLevelAdjusted[d] = false;
  a.bPanAdjusted[d] = false;
  a.bLCLevelSet[d] = false;
  a.bLCPanSet[d] = false;
}

void openServerItem(int p, bool bResetBadTimes, tyOpenMarks& m) {
  tyAud& a = aAud[p];
  setFirstAndLastDev(p);
  if (a.bAudPlaceHolder) {
    a.sPlayer = "PLH";
    m.bOpened = true;
    return;
  }
  // An opening starts from the stored levels and pans: one moved while the
  // item played before holds no longer. The server takes its gains (and a
  // fade-in) now, so the marks go first; the other drivers set their levels
  // after the opening.
  for (size_t d = 0; d < JIX_MAX_DEV_PER_AUD; d++) clearAdjustedMarks(a, d);
  // A file the server refused, or one it has no free playback for, is not
  // opened: the outcome names the lack of playbacks.
  const int r = openFileForSMS(p);
  if (r == kSMSOpenRefused || r == kSMSOpenNoPlaybacks) {
    m.bOpened = false;
    if (r == kSMSOpenNoPlaybacks) a.bNoPChans = true;
    return;
  }
  m.bOpened = true;
  a.sPlayer = "RU-D";
  const std::string sProcName = buildAudProcName("openMediaFile", p);
  if (a.nInfoStream) {
    BASS_StreamFree(static_cast<DWORD>(a.nInfoStream));
    logFreeHandle(a.nInfoStream, sProcName);
  }
  a.nInfoStream = static_cast<int>(BASS_StreamCreateFile(FALSE, a.sFileName.c_str(), 0, 0, kInfoStreamFlags));
  logNewHandle(1, a.nInfoStream, sProcName);
  if (!a.nInfoStream)
    a.sErrorMsg = LangWithParams("Errors", "CannotOpen",
                                 a.sFileName + " (" + getBassErrorDesc(BASS_ErrorGetCode()) + ")");
  if (checkAudTimesAgainstFileLength(p, bResetBadTimes)) setDerivedAudFields(p);
}

void openAudioItem(int p, bool bResetBadTimes, tyOpenMarks& m) {
  tyAud& a = aAud[p];
  m.bOpened = true;
  for (int d = a.nFirstDev; d >= 0 && d <= a.nLastDev; d++) {
    a.fBVLevel[static_cast<size_t>(d)] = a.fSavedBVLevel[static_cast<size_t>(d)];
    a.fPan[static_cast<size_t>(d)] = a.fSavedPan[static_cast<size_t>(d)];
  }
  switch (gnCurrAudioDriver) {
    case JIX_DRV_BASS_DS:
    case JIX_DRV_BASS_WASAPI:
    case JIX_DRV_BASS_ASIO: {
      tyAudDevStep step;
      step.sProcName = buildAudProcName("openMediaFile", p);
      step.bOpened = m.bOpened;
      step.bDevFound = m.bDevFound;
      // A place holder has no file length to hold its times to: they wait
      // for the file it is given.
      step.fnTimesFit = [bResetBadTimes](int pAudPtr) {
        return aAud[pAudPtr].bAudPlaceHolder || checkAudTimesAgainstFileLength(pAudPtr, bResetBadTimes);
      };
      const int nResult = openAudDevicesForBASS(p, step);
      m.bOpened = step.bOpened;
      m.bDevFound = step.bDevFound;
      if (nResult == 0) {
        m.bEarlyReturn = true;
        return;
      }
      if (a.nFirstDev < 0) getFileDuration(p);
      break;
    }
    case JIX_DRV_SMS_ASIO:
      openServerItem(p, bResetBadTimes, m);
      break;
    default:
      break;
  }
}

void setStateOfOpenedItem(tyAud& a) {
  if (a.bAudTypeF) {
    a.nAudState = a.nCueIndex == gnStandbyCuePtr ? JIX_CUE_STATE_STANDBY : JIX_CUE_STATE_READY;
    return;
  }
  if (!a.bAudTypeAorP) return;
  const tySub* s = subOf(a);
  const bool bFirst = a.nPrevPlayIndex == -1 && s && s->nSubPlayCount == 0;
  if (!bFirst)
    a.nAudState = JIX_CUE_STATE_PL_READY;
  else if (a.nCueIndex == gnStandbyCuePtr)
    a.nAudState = JIX_CUE_STATE_STANDBY;
  else if (s->nSubState == JIX_CUE_STATE_SUB_COUNTDOWN_TO_START)
    a.nAudState = JIX_CUE_STATE_SUB_COUNTDOWN_TO_START;
  else
    a.nAudState = JIX_CUE_STATE_READY;
}

void finishOpenedAudio(int p) {
  tyAud& a = aAud[p];
  if (gbUseBASS && a.nFirstDev >= 0 && a.nSourceChannel) {
    const uint32_t nSource = static_cast<uint32_t>(a.nSourceChannel);
    a.sFileType = getFileInfo(nSource, a.sFileName, true, p);
    a.nStreamChans = GetChans(nSource);
    a.nFileChannels = a.nStreamChans;
    a.nStreamFreq = GetFreq(nSource);
  }
  setLinksOneAud(p);
  if (gbUseSMS) setSyncPChanListForAud(p);
  if (a.nAbsStartAt > 0 && a.nAbsStartAt < a.nFileDuration && gbUseBASS)
    setAudChannelPositions(p, a.nAbsStartAt, false, a.qStartAtBytePos, -2, -1);
  setBassLoopStart(p);
  setBassLoopEnd(p);
  if (!a.bGapless) setBassPlayEnd(p);
}

// Once the item is opened: what it became.
void setOutcome(int p, bool bQuietIfNoPlaybacks, const tyOpenMarks& m) {
  tyAud& a = aAud[p];
  const bool bQuiet = a.bNoPChans && bQuietIfNoPlaybacks;
  if (!m.bOpened) {
    if (bQuiet) return;
    if (a.bNoPChans) {
      a.sErrorMsg = Lang("Errors", "InsufficientPlaybacks");
      a.nAudState = JIX_CUE_STATE_NOT_LOADED;
    } else {
      a.nAudState = JIX_CUE_STATE_ERROR;
    }
    return;
  }
  if (a.sPlayer != "?") {
    a.nFileState = 1;
    setStateOfOpenedItem(a);
    if (a.nFileFormat == JIX_FORMAT_AUDIO && !a.bAudPlaceHolder) finishOpenedAudio(p);
    if (a.nFileFormat == JIX_FORMAT_IMAGE && a.sFileType.empty()) a.sFileType = getPictureInfo(a.sFileName, p);
    return;
  }
  if (a.nFileFormat == JIX_FORMAT_MIDI) a.nMidiPhysDevPtr = -1;
  if (a.nFileFormat == JIX_FORMAT_AUDIO)
    for (size_t d = 0; d < JIX_MAX_DEV_PER_AUD; d++)
      if (!a.sLogicalDev[d].empty()) a.nBassDevice[d] = -1;
  if (m.bFailed) {
    if (a.nAudState != JIX_CUE_STATE_ERROR) a.nAudState = JIX_CUE_STATE_NOT_LOADED;
    return;
  }
  if (bQuiet) return;
  if (a.bNoPChans) {
    a.nAudState = JIX_CUE_STATE_NOT_LOADED;
    return;
  }
  a.nAudState = JIX_CUE_STATE_ERROR;
  if (a.sErrorMsg.empty()) a.sErrorMsg = Lang("Errors", m.bDevFound ? "FileOpenFailure" : "NoAudioDevice");
}

void clearLevelChangeMarks(tyAud& a) {
  a.bLevelSetByLC = false;
  a.nLevelSetByLCSubPtr = -1;
  a.bPlayingLevelAdjusted = false;
}

void setStartLevel(tyAud& a, size_t d, bool bFadesIn) {
  a.fCurrLevel[d] = bFadesIn ? 0.0f : a.fBVLevel[d];
  a.fCurrAltLevel[d] = 0.0f;
  a.fCurrTotalLevel[d] = a.fCurrLevel[d];
  a.fCurrPan[d] = a.fPan[d];
  a.fDSPPan[d] = a.fPan[d];
}

// Then the levels and pans the item starts from.
void setOpenLevels(int p) {
  tyAud& a = aAud[p];
  // Opening takes every output's stored pan: no pan mark outlives it, also
  // on an output the item no longer uses.
  a.bPanAdjusted.fill(false);
  const tySub* s = subOf(a);
  // A list's own fade-in is its first playable file's alone: a later file
  // starts silent only under a fade-in of its own.
  const bool bListFadeIn = s && s->nPLFadeInTime > 0 && p == listFadeInAud(a.nSubIndex);
  if (a.nFileFormat == JIX_FORMAT_MIDI) {
    clearAdjustedMarks(a, 0);
    clearLevelChangeMarks(a);
    a.fBVLevel[0] = gfMaxLevel;
    a.fPan[0] = 0.0f;
    a.fCurrLevel[0] = a.fBVLevel[0];
    a.fCurrAltLevel[0] = 0.0f;
    a.fCurrTotalLevel[0] = a.fCurrLevel[0];
    a.fCurrPan[0] = a.fPan[0];
    return;
  }
  if (a.bAudTypeA) {
    a.bStopSliding[0] = a.bAltStopSliding[0] = false;
    clearAdjustedMarks(a, 0);
    if (s) {
      a.fBVLevel[0] = s->fPLMastBVLevel[0] * a.fRelLevel / 100.0f;
      a.fPan[0] = s->fPLPan[0];
    }
    setStartLevel(a, 0, bListFadeIn || a.nFadeInTime > 0);
    clearLevelChangeMarks(a);
    return;
  }
  for (size_t d = 0; d < JIX_MAX_DEV_PER_AUD; d++) {
    a.bStopSliding[d] = a.bAltStopSliding[d] = false;
    if (a.bAudTypeP) {
      if (!s || s->sPLLogicalDev[d].empty()) continue;
      clearAdjustedMarks(a, d);
      a.fBVLevel[d] = s->fPLMastBVLevel[d] * a.fRelLevel / 100.0f;
      a.fPan[d] = s->fPLPan[d];
      setStartLevel(a, d, bListFadeIn || a.nFadeInTime > 0);
      a.bSetSMSGainsReqd = true;
    } else {
      if (a.sLogicalDev[d].empty()) continue;
      clearAdjustedMarks(a, d);
      setStartLevel(a, d, a.nFadeInTime > 0);
    }
  }
  clearLevelChangeMarks(a);
  keepGaplessJoinLevels(p);
}

void setOpenPositions(tyAud& a) {
  a.nRelFilePos = a.nRelStartAt;
  a.nCuePos = 0;
  a.nLastCuePos = 0;
  a.nRelPassStart = a.nRelStartAt;
  a.nRelPassEnd = a.bContainsLoop ? a.nRelLoopEnd : a.nRelEndAt;
  a.nPrevPassesTime = grAudDef.nPrevPassesTime;
}

// Then the cue's state, the grid row and the editor's displays.
void showOpenedItem(int p) {
  tyAud& a = aAud[p];
  getFileDetail(p);
  a.sFileTitle = grFileDetail.sFileTitle;
  setCueState(a.nCueIndex, 0, 0, 0);
  const int nCue = a.nCueIndex;
  const tySub* s = subOf(a);
  if (!gbMainWindowLoading && !gbImportingAudioFiles && gbGridPopulated) {
    if (a.bAudTypeF && s && s->nPrevSubIndex == -1 && nCue > 0) {
      if (gnThreadNo == kMainThread) {
        colorLine(nCue);
        const int nRow = aCue[nCue].nGrdCuesRow;
        // The texts the whole row shows: no length for an item in error,
        // the file type in the language's words.
        if (nRow >= 0) {
          WMN_setGrdCuesCellValue(nRow, JIX_GRDCUES_COL_DU, getLengthForGrid(nCue));
          WMN_setGrdCuesCellValue(nRow, JIX_GRDCUES_COL_FT, getSubFileTypeForGrid(a.nSubIndex));
        }
        updateGrid(nCue);
      } else {
        samAddRequest(buildAudProcName("openMediaFile", p), JIX_SAM_LOAD_GRID_ROW, nCue);
      }
    }
    if (inSaveSettings(nCue)) {
      removeFromSaveSettingsIfReqd(nCue);
      setSaveSettings();
    }
  }
  if (gbEditorHasFocus && a.nFileFormat == JIX_FORMAT_AUDIO && a.nAudState != JIX_CUE_STATE_ERROR) checkAudTimes(p);
  if (gbEditorOpen && !gbImportingAudioFiles) {
    gnRefreshDispCuePtr = a.nCueIndex;
    gnRefreshDispSubPtr = a.nSubIndex;
    gnRefreshDispAudPtr = p;
    gbCallRefreshDispPanels = true;
  }
}

// Last, the item's entry in the file-information cache, shared by every
// item of the same full file name.
void noteFileData(int p) {
  tyAud& a = aAud[p];
  if (a.nFileDataPtr < 0 && a.nFileState == 1) {
    for (int n = 1; n <= gnLastFileData; n++) {
      if (aFileData[n].sFullFileName == a.sFileName) {
        a.nFileDataPtr = n;
        break;
      }
    }
    if (a.nFileDataPtr < 0) {
      tyFileData f;
      f.sFullFileName = a.sFileName;
      f.sStoredFileName = a.sStoredFileName;
      f.nFileDuration = a.nFileDuration;
      f.sFileTitle = a.sFileTitle;
      f.sFileType = a.sFileType;
      f.nFileChannels = a.nStreamChans;
      if (aFileData.size() <= gnLastFileData + 1) aFileData.ensureSize(gnLastFileData + kFileDataGrowth + 1);
      gnLastFileData++;
      aFileData[gnLastFileData] = f;
      a.nFileDataPtr = gnLastFileData;
    }
  }
  // An entry without its details yet takes this open's, also when this
  // item has just found it by its file name.
  if (a.nFileDataPtr >= 0 && a.nFileDataPtr < aFileData.size()) {
    tyFileData& f = aFileData[a.nFileDataPtr];
    if (f.sFileType == grAudDef.sFileType) {
      f.nFileDuration = a.nFileDuration;
      f.sFileTitle = a.sFileTitle;
      f.sFileType = a.sFileType;
      f.nFileChannels = a.nFileChannels;
    }
  }
  if ((a.nFileFormat == JIX_FORMAT_IMAGE || a.nFileFormat == JIX_FORMAT_VIDEO) &&
      a.nSourceWidth != grAudDef.nSourceWidth && a.nFileDataPtr >= 0 && a.nFileDataPtr < aFileData.size()) {
    aFileData[a.nFileDataPtr].nSourceWidth = a.nSourceWidth;
    aFileData[a.nFileDataPtr].nSourceHeight = a.nSourceHeight;
  }
}

std::string timesText(const std::string& sWhat, int nTime, const std::string& sRule, int nLength) {
  return sWhat + " (" + formatTimeT(nTime) + ") " + sRule + " File Length (" + formatTimeT(nLength) + ")";
}

void resetTimesToDefault(tyAud& a) {
  const tyAud& z = grAudDef;
  resetAudTimesToDefaults(a);
  a.bLoopReleased = false;
  a.nLoopXFadeTime = z.nLoopXFadeTime;
  a.nNumLoops = z.nNumLoops;
  a.nMaxLevelPoint = z.nMaxLevelPoint;
}

}  // namespace

void takeStoredLevelsAndPans(tyAud& a) {
  a.bPanAdjusted.fill(false);
  for (size_t d = 0; d < JIX_MAX_DEV_PER_AUD; d++) {
    if (a.sLogicalDev[d].empty()) continue;
    a.fBVLevel[d] = a.fSavedBVLevel[d];
    a.fPan[d] = a.fSavedPan[d];
    clearAdjustedMarks(a, d);
  }
}

void resetAudTimesToDefaults(tyAud& a) {
  const tyAud& z = grAudDef;
  a.nStartAt = z.nStartAt;
  a.nEndAt = z.nEndAt;
  a.bContainsLoop = z.bContainsLoop;
  a.nLoopStart = z.nLoopStart;
  a.nLoopEnd = z.nLoopEnd;
  a.nFadeInTime = z.nFadeInTime;
  a.nFadeOutTime = z.nFadeOutTime;
  a.nFadeInType = z.nFadeInType;
  a.nFadeOutType = z.nFadeOutType;
  a.nCurrFadeInTime = a.nFadeInTime;
  a.nCurrFadeOutTime = a.nFadeOutTime;
  // The named cue points go with the times they set: a name kept would take
  // its position back from the next file holding a cue point of that name.
  a.sStartAtCPName = z.sStartAtCPName;
  a.qStartAtSamplePos = z.qStartAtSamplePos;
  a.dStartAtCPTime = z.dStartAtCPTime;
  a.sEndAtCPName = z.sEndAtCPName;
  a.qEndAtSamplePos = z.qEndAtSamplePos;
  a.dEndAtCPTime = z.dEndAtCPTime;
  a.sLoopStartCPName = z.sLoopStartCPName;
  a.qLoopStartSamplePos = z.qLoopStartSamplePos;
  a.dLoopStartCPTime = z.dLoopStartCPTime;
  a.sLoopEndCPName = z.sLoopEndCPName;
  a.qLoopEndSamplePos = z.qLoopEndSamplePos;
  a.dLoopEndCPTime = z.dLoopEndCPTime;
}

bool checkAudTimesAgainstFileLength(int pAudPtr, bool bResetBadTimes) {
  tyAud& a = aAud[pAudPtr];
  const int L = a.nFileDuration;
  std::string sText;
  if (a.nStartAt >= L)
    sText = timesText("Start At", a.nStartAt, "must be less than", L);
  else if (a.nEndAt > L)
    sText = timesText("End At", a.nEndAt, "cannot be greater than", L);
  else if (a.nLoopStart >= L)
    sText = timesText("Loop Start", a.nLoopStart, "must be less than", L);
  else if (a.nLoopEnd > L)
    sText = timesText("Loop End", a.nLoopEnd, "cannot be greater than", L);
  if (sText.empty()) return true;
  if (bResetBadTimes) {
    resetTimesToDefault(a);
    return true;
  }
  a.sErrorMsg = sText;
  a.nAudState = JIX_CUE_STATE_ERROR;
  return false;
}

int openMediaFile(int pAudPtr, int, int nVidPicTarget, int, bool bQuietIfNoPlaybacks, bool bResetBadTimes) {
  const LongLockHold longHold;  // a slow disk or a network share
  CueListLock lock(kLockSiteOpenMediaFile);
  tyAud& a = aAud[pAudPtr];
  if (a.bAudTypeI) {
    openInputChannels(pAudPtr);
    return 0;
  }
  // No window of the program takes the focus while an item opens, so
  // there is no active window to bring back afterwards.
  if (a.sFileName.empty()) return 0;
  // The MIDI sequencer takes its commands on the main thread only: a MIDI
  // file asked to open on another thread (the pre-opening of a serial Go,
  // carried out by the control pass) is left as it is and opened there.
  if (!a.bAudPlaceHolder && !onMainThread() && getFileFormat(a.sFileName) == JIX_FORMAT_MIDI) {
    samAddRequest(buildAudProcName("openMediaFile", pAudPtr), JIX_SAM_OPEN_FILES_FOR_CUE, a.nCueIndex);
    return 0;
  }

  resetForOpen(a);
  setFirstAndLastDev(pAudPtr);

  tyOpenMarks m;
  bool bPresent = true;
  if (a.bAudPlaceHolder) {
    a.sFileExt.clear();
    a.nFileFormat = JIX_FORMAT_AUDIO;
  } else {
    a.sFileExt = getExtensionPart(a.sFileName);
    a.nFileFormat = getFileFormat(a.sFileName);
    giveMidiAlias(a);
    bPresent = fileIsThere(a);
  }

  // A video or picture in an audio-file sub-cue is an error that says so,
  // as a missing file is: opened, it would show as playing and play nothing.
  if (bPresent && a.bAudTypeF && isVideoOrImageKind(a.nFileFormat)) {
    a.sErrorMsg = LangWithParams("Errors", "FileFormatNotSupported", getFileNamePart(a.sFileName));
    a.nAudState = JIX_CUE_STATE_ERROR;
    bPresent = false;
  }

  if (bPresent) {
    const int nTarget = vidPicTarget(a, nVidPicTarget);
    switch (a.nFileFormat) {
      case JIX_FORMAT_MIDI:
        openMidiItem(pAudPtr, m);
        break;
      case JIX_FORMAT_IMAGE:
        openPictureItem(pAudPtr, nTarget, m);
        break;
      case JIX_FORMAT_VIDEO:
        openVideoItem(pAudPtr, nTarget, m);
        break;
      case JIX_FORMAT_AUDIO:
        openAudioItem(pAudPtr, bResetBadTimes, m);
        if (m.bEarlyReturn) return 0;
        break;
      default:
        // A kind the program does not play says so, rather than blaming a device.
        a.sErrorMsg = LangWithParams("Errors", "FileError", a.sFileName, getBassErrorDesc(kErrorFileFormat));
        a.nAudState = JIX_CUE_STATE_ERROR;
        break;
    }
  }

  setOutcome(pAudPtr, bQuietIfNoPlaybacks, m);
  if (a.nAudState == JIX_CUE_STATE_ERROR && a.bGapless) leaveGaplessListForError(pAudPtr);
  // The fades of a list not yet playing were worked out with this file in
  // play; they are worked out again to pass over it.
  if (a.nAudState == JIX_CUE_STATE_ERROR && a.bAudTypeAorP && validSub(a.nSubIndex) &&
      !isActiveState(aSub[a.nSubIndex].nSubState))
    setPLFades(a.nSubIndex);
  setOpenLevels(pAudPtr);
  setOpenPositions(a);
  if (!a.bNoPChans) {
    showOpenedItem(pAudPtr);
    noteFileData(pAudPtr);
  }
  if (a.bNoPChans || a.bVideoOpenFailed || m.bNameTooLong) return 0;
  return 1;
}

void reopenAudFileIfReqd(int pAudPtr) {
  if (pAudPtr >= 0 && aAud[pAudPtr].nFileState == 0) openMediaFile(pAudPtr, 1, -1, 0, false, false);
}

void checkAudsToBeReopenedInMain(int nFromCue, int nToCue) {
  if (nToCue < 0) nToCue = gnLastCue;
  listCueStates(-1, 0);
  gbCheckAudsToBeReopened = false;
  std::vector<int> aClosedCues;
  for (int c = nFromCue; c <= nToCue && c <= gnLastCue; c++) {
    if (c <= 0) continue;
    bool bClosed = false;
    for (int s = aCue[c].nFirstSubIndex; s > 0; s = aSub[s].nNextSubIndex) {
      if (!aSub[s].bSubTypeHasAuds) continue;
      for (int k = aSub[s].nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex) {
        tyAud& a = aAud[k];
        if (!a.bReopenReqd) continue;
        if (isActiveState(a.nAudState)) {
          gbCheckAudsToBeReopened = true;
          continue;
        }
        if (a.nFileState == 1) {
          closeAud(k, true, false);
          bClosed = true;
        }
        a.bReopenReqd = false;
      }
    }
    if (bClosed) aClosedCues.push_back(c);
  }
  for (int c : aClosedCues) setCueState(c, 0, 1, 0);
  listCueStates(-1, 0);
}

bool checkFileChanged(int pAudPtr) {
  if (pAudPtr < 0) return false;
  const tyAud& a = aAud[pAudPtr];
  if (a.nFileDataPtr < 0 || a.nFileDataPtr >= aFileData.size()) return false;
  std::string sModified;
  int64_t qSize = -1;
  if (!fileModifiedAndSize(a.sFileName, sModified, qSize)) qSize = -1;
  const tyFileData& f = aFileData[a.nFileDataPtr];
  return !(sModified == f.sFileModified && qSize == f.qFileSize);
}
