// Video and image sub-cues (type A) in the production file: the sub-cue's
// own tags, its VideoFile items, and the older format's single-item form.
#include <cmath>
#include <string_view>

#include "audio/FileFormat.h"
#include "common/StringUtils.h"
#include "common/Codecs.h"
#include "common/Levels.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/CueFileValues.h"
#include "prodfile/SideDatabase.h"

namespace {

using cfv::boolText;
using cfv::intValue;
std::string str(int n) { return cfv::intText(n); }

// The video's audio device of a sub-cue: its device, trim, level and pan
// (slot 0 of the sub-cue's device arrays) under the given tag names.
void writeVideoAudio(tyXMLOut& file, const tySub& s, const tyDevSlotTags& tags) {
  const tySub& d = grSubDefForFile;
  writeDeviceSlot(file, tags, 0, s.sVideoLogicalAudioDev, "Dflt", s.sPLDBTrim[0],
                  unloadDBLevel(s.sPLMastDBLevel[0]), s.fPLPan[0], d.sPLDBTrim[0], d.fPLPan[0]);
}

// The item's file name, or the place-holder mark; the stored name is made
// again from the full path unless the recovery file is written.
void writeItemFileName(tyXMLOut& file, tyAud& a, bool bRecovery) {
  if (!bRecovery) a.sStoredFileName = encodeFileName(a.sFileName);
  if (a.bAudPlaceHolder) writeTagWithContent(file, "AudPlaceHolder", boolText(true));
  else writeTagWithContent(file, "FileName", a.sStoredFileName);
}

void unloadVideoFileItem(tyXMLOut& file, int audPtr, bool bRecovery) {
  tyAud& a = aAud[audPtr];
  const tyAud& d = grAudDefForFile;
  const bool video = a.nFileFormat == JIX_FORMAT_VIDEO;
  const bool still = a.nFileFormat == JIX_FORMAT_IMAGE;
  writeTag(file, "VideoFile");
  writeItemFileName(file, a, bRecovery);
  if (video) writeTagIfReqd(file, "StartAt", str(a.nStartAt), str(d.nStartAt));
  // A still image's end is its display time, unless it stays up.
  if (video || (still && !a.bContinuous && !a.bLogo))
    writeTagIfReqd(file, "EndAt", str(a.nEndAt), str(d.nEndAt));
  if (video) writeTagWithContent(file, "RelLevel", cfv::relLevelText(a.fRelLevel));
  if (still) {
    writeTagIfReqd(file, "Logo", boolText(a.bLogo), boolText(d.bLogo));
    writeTagIfReqd(file, "Overlay", boolText(a.bOverlay), boolText(d.bOverlay));
    writeTagIfReqd(file, "Continuous", boolText(a.bContinuous), boolText(d.bContinuous));
    writeTagIfReqd(file, "Rotate", str(a.nRotate), str(d.nRotate));
    writeTagIfReqd(file, "Flip", decodeFlip(a.nFlip), decodeFlip(d.nFlip));
  }
  writeTagIfReqd(file, "xPos", str(a.nXPos), str(d.nXPos));
  writeTagIfReqd(file, "yPos", str(a.nYPos), str(d.nYPos));
  // The file holds the size negated.
  writeTagIfReqd(file, "Size", str(-a.nSize), str(-d.nSize));
  writeTagIfReqd(file, "Aspect", str(a.nAspect), str(d.nAspect));
  writeTagIfReqd(file, "AspectRatioType", decodeAspectRatioType(a.nAspectRatioType),
                 decodeAspectRatioType(d.nAspectRatioType));
  // A custom value stays on the item under another aspect type, for when
  // Custom is chosen again; readers take the tag under any type, and only
  // Custom uses it.
  if (a.nAspectRatioType == 6) writeTagWithContent(file, "AspectRatioHVal", str(a.nAspectRatioHVal));
  else writeTagIfReqd(file, "AspectRatioHVal", str(a.nAspectRatioHVal), str(d.nAspectRatioHVal));
  writeTagIfReqd(file, "TransType", decodeTransType(a.nTransType), "");
  writeTagIfReqd(file, "TransTime", str(a.nTransTime), "0");
  writeUnTag(file, "VideoFile");
}

// The video's audio in the older format's item tags.
void writeOldFormatVideoAudio(tyXMLOut& file, const tySub& s) {
  const tySub& d = grSubDefForFile;
  const tyDevSlotTags tags{"VideoLogicalDev", "Tracks", "DBTrim", "DBLevel", "Pan"};
  const std::string& sFirstVidAudDev = grProd.aVidAudLogicalDevs[0].sLogicalDev;
  if (!s.sVideoLogicalAudioDev.empty()) {
    writeVideoAudio(file, s, tags);
  } else if (s.bMuteVideoAudio && !sFirstVidAudDev.empty()) {
    // The older format has no mute: without a device its readers take the
    // default one at full level, so the video is written silent instead.
    writeDeviceSlot(file, tags, 0, sFirstVidAudDev, "Dflt", d.sPLDBTrim[0], "-INF", d.fPLPan[0], d.sPLDBTrim[0],
                    d.fPLPan[0]);
  }
}

// The older format knows one file per video sub-cue, written like an audio
// file with the sub-cue's fades and video audio.
void unloadOldFormatVideoItem(tyXMLOut& file, const tySub& s, int audPtr, bool bRecovery) {
  tyAud& a = aAud[audPtr];
  const tyAud& d = grAudDefForFile;
  const tySub& sd = grSubDefForFile;
  writeTag(file, "VideoFile");
  writeItemFileName(file, a, bRecovery);
  if (a.nFileFormat == JIX_FORMAT_IMAGE && !a.bContinuous && !a.bLogo && !s.bVideoRepeat)
    writeTagIfReqd(file, "CueDuration", str(a.nCueDuration), "0");
  writeTagIfReqd(file, "StartAt", str(a.nStartAt), str(d.nStartAt));
  writeTagIfReqd(file, "EndAt", str(a.nEndAt), str(d.nEndAt));
  writeTagIfReqd(file, "FadeInTime", str(s.nPLFadeInTime), str(sd.nPLFadeInTime));
  writeTagIfReqd(file, "FadeOutTime", str(s.nPLFadeOutTime), str(sd.nPLFadeOutTime));
  writeItemLoop(file, a);
  if (a.bContinuous || s.bVideoRepeat) writeTagWithContent(file, "VideoContinuous", boolText(true));
  writeTagIfReqd(file, "FullScreen", boolText(a.bFullScreen), boolText(d.bFullScreen));
  writeOldFormatVideoAudio(file, s);
  writeUnTag(file, "VideoFile");
}

// A sub-cue waiting for its file has no item; the older format, which has
// no sub-cue place holder, keeps the wait as a place-holder item.
void unloadOldFormatPlaceHolder(tyXMLOut& file, const tySub& s) {
  writeTag(file, "VideoFile");
  writeTagWithContent(file, "AudPlaceHolder", boolText(true));
  writeOldFormatVideoAudio(file, s);
  writeUnTag(file, "VideoFile");
}

}  // namespace

void unloadVideoSub(tyXMLOut& file, int subPtr, bool bRecovery) {
  const tySub& s = aSub[subPtr];
  const tySub& d = grSubDefForFile;
  if (gbSaveInOldFormat) {
    if (s.nFirstAudIndex > 0 && s.nFirstAudIndex <= gnLastAud)
      unloadOldFormatVideoItem(file, s, s.nFirstAudIndex, bRecovery);
    else if (s.bSubPlaceHolder)
      unloadOldFormatPlaceHolder(file, s);
    return;
  }
  if (s.nFirstAudIndex < 0)
    writeTagIfReqd(file, "SubPlaceHolder", boolText(s.bSubPlaceHolder), boolText(d.bSubPlaceHolder));
  writeTagIfReqd(file, "VideoRepeat", boolText(s.bVideoRepeat), boolText(d.bVideoRepeat));
  writeTagIfReqd(file, "PauseAtEnd", boolText(s.bPauseAtEnd), boolText(d.bPauseAtEnd));
  writeTagIfReqd(file, "MayUseGapless", boolText(s.bMayUseGapless), boolText(d.bMayUseGapless));
  writeTagWithContent(file, "OutputScreen", str(s.nOutputScreen));
  if (s.bMuteVideoAudio) {
    writeTagWithContent(file, "MuteVideoAudio0", boolText(true));
  } else if (!s.sVideoLogicalAudioDev.empty()) {
    writeVideoAudio(file, s,
                    {"VideoLogicalAudioDev", "", "SubDBTrim", "SubDBLevel", "SubPan", false});
  }
  writeTagIfReqd(file, "PLFadeInTime", str(s.nPLFadeInTime), str(d.nPLFadeInTime));
  writeTagIfReqd(file, "PLFadeOutTime", str(s.nPLFadeOutTime), str(d.nPLFadeOutTime));
  for (int k = s.nFirstAudIndex; k > 0 && k <= gnLastAud; k = aAud[k].nNextAudIndex)
    unloadVideoFileItem(file, k, bRecovery);
}

bool applyVideoSubTag(tySub& s, const std::string& base, int n, const std::string& v) {
  // Compared as a view: the lengths first, so most names cost no comparison.
  const std::string_view view = base;
  if (view == "VIDEOREPEAT" || view == "VIDEOCONTINUOUS") s.bVideoRepeat = stringToBoolean(v);
  else if (view == "PAUSEATEND") s.bPauseAtEnd = stringToBoolean(v);
  else if (view == "MAYUSEGAPLESS") s.bMayUseGapless = stringToBoolean(v);
  else if (view == "OUTPUTSCREEN") s.nOutputScreen = intValue(v);
  else if (view == "MUTEVIDEOAUDIO") {
    // A muted video has no audio device: the record holds none.
    s.bMuteVideoAudio = stringToBoolean(v);
    if (s.bMuteVideoAudio) s.sVideoLogicalAudioDev.clear();
  }
  // Older files named the device with a number, or under its older name.
  else if (view == "VIDEOLOGICALAUDIODEV" || view == "VIDEOLOGICALDEV" || view == "QALOGICALDEV")
    s.sVideoLogicalAudioDev = v;
  else if (view == "SUBDBTRIM") {
    if (n >= 0 && n < 16) { s.sPLDBTrim[n] = v; s.fPLTrimFactor[n] = dbTrimStringToFactor(v); }
  }
  else if (view == "SUBDBLEVEL") {
    if (n >= 0 && n < 16) {
      s.sPLMastDBLevel[n] = cfv::levelAsRead(v);
      s.fPLMastBVLevel[n] = dbStringToLevel(s.sPLMastDBLevel[n]);
    }
  }
  else if (view == "SUBPAN") { if (n >= 0 && n < 16) s.fPLPan[n] = panStringToPan(v); }
  else return false;
  return true;
}

bool applyVideoItemTag(tySub& s, tyAud& a, const std::string& base, int n, const std::string& v) {
  // Compared as a view: the lengths first, so most names cost no comparison.
  const std::string_view view = base;
  // Fade times inside a video sub-cue are the sub-cue's (older format).
  if (view == "FADEINTIME") s.nPLFadeInTime = intValue(v);
  else if (view == "FADEOUTTIME") s.nPLFadeOutTime = intValue(v);
  // So are the video's sound settings, which the older format keeps in its
  // one item under the item tags: an item of a video sub-cue takes its
  // levels and pans from the sub-cue, so on the item they would be lost.
  else if (view == "DBTRIM" || view == "DBLEVEL" || view == "PAN") return applyVideoSubTag(s, "SUB" + base, n, v);
  else if (view == "RELLEVEL") a.fRelLevel = cfv::relLevelAsRead(v);
  else if (view == "LOGO") {
    a.bLogo = stringToBoolean(v);
    if (a.bLogo) {
      a.nEndAt = grAudDefForFile.nEndAt;
      a.bContinuous = grAudDefForFile.bContinuous;
      a.bPlayContinuous = grAudDefForFile.bPlayContinuous;
    }
  }
  else if (view == "OVERLAY") a.bOverlay = stringToBoolean(v);
  else if (view == "CONTINUOUS") {
    a.bContinuous = a.bPlayContinuous = stringToBoolean(v);
    if (a.bContinuous) a.nEndAt = grAudDefForFile.nEndAt;
  }
  else if (view == "ROTATE") a.nRotate = intValue(v);
  else if (view == "FLIP") a.nFlip = encodeFlip(v);
  else if (view == "XPOS") a.nXPos = intValue(v);
  else if (view == "YPOS") a.nYPos = intValue(v);
  else if (view == "SIZE") a.nSize = -intValue(v);
  else if (view == "ASPECT" || view == "ASPECTRATIO") a.nAspect = intValue(v);
  else if (view == "ASPECTRATIOTYPE") a.nAspectRatioType = encodeAspectRatioType(v);
  else if (view == "ASPECTRATIOHVAL") a.nAspectRatioHVal = intValue(v);
  else if (view == "TRANSTYPE") a.nTransType = encodeTransType(lowerCaseText(v));
  else if (view == "TRANSTIME") a.nTransTime = intValue(v);
  else if (view == "CUEDURATION") a.nEndAt = intValue(v);
  else if (view == "FULLSCREEN") {
    a.bFullScreen = stringToBoolean(v);
    // Files before 11.2.1 had no aspect ratio types: full screen was one.
    if (a.bFullScreen && gnCueFileVersion < 110201) a.nAspectRatioType = 1;
  }
  else return false;
  return true;
}
