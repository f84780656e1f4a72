// Item levels and pans on their devices: channel attributes, slides, mix
// matrices, the sample pan, the video player and the audio server; the
// read-back of the channels, the level shortcuts and playlist levels.
#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "audio/AudLevels.h"
#include "audio/AudLoops.h"
#include "audio/Gapless.h"
#include "audio/VUDisplay.h"
#include "common/ErrorRecord.h"
#include "common/Labels.h"
#include "common/Levels.h"
#include "common/StringUtils.h"
#include "common/TextNum.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/MTC.h"
#include "control/Network.h"
#include "control/RemoteApp.h"
#include "control/SMSControl.h"
#include "devmap/DevMapHandler.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/audio/JixAudio.h"
#include "platform/sys/Sys.h"
#include "playback/GoControl.h"
#include "startup/Globals.h"
#include "startup/Prefs.h"
#include "video/TVG.h"
#include "video/VideoPlay.h"
#include "video/mmedia2.h"

namespace {

constexpr int kFileAudio = 1, kFileMidi = 2, kFileVideo = 3, kFilePicture = 4, kFileLiveInput = 5;

// The device-map gain of the item's device; with mixers it is applied on the
// mixer instead, so the channel sees 1.0.
float channelDevGain(const tyAud& a, int d) {
  if (gbUseBASSMixer) return 1.0f;
  const int p = a.nDevMapDevPtr[d];
  if (p < 0 || p >= static_cast<int>(gaDev.size())) return 1.0f;
  return gaDev[static_cast<size_t>(p)].fDevOutputGain;
}

float withGain(float fLevel, float fGain) { return fLevel == JIX_LEVEL_UNCHANGED ? fLevel : fLevel * fGain; }

// The balance law: a pan to one side lowers the other side only.
float leftGain(float fPan) { return fPan > 0.0f ? 1.0f - fPan : 1.0f; }
float rightGain(float fPan) { return fPan < 0.0f ? 1.0f + fPan : 1.0f; }

void setVolumeIfDifferent(DWORD nChan, float fLevel) {
  float fNow = 0.0f;
  if (!BASS_ChannelGetAttribute(nChan, BASS_ATTRIB_VOL, &fNow) || fNow != fLevel)
    BASS_ChannelSetAttribute(nChan, BASS_ATTRIB_VOL, fLevel);
}

// The device's cells of its mixer matrix for a pan: the first output row is
// the left side; a mono source feeds every row from column 0, a multichannel
// source feeds row k from column k.
void fillMatrix(tyAud& a, int d, float fPan) {
  auto& m = a.aMatrix[d];
  const int nInputs = std::max(a.nMatrixInputs, 1);
  const int nFirst = a.nMatrixFirstOutput[d];
  const float g = a.fMatrixGain[d];
  for (int k = 0; k < a.nMatrixOutputs[d]; ++k) {
    const int nRow = nFirst + k;
    const float fSide = k == 0 ? leftGain(fPan) : k == 1 ? rightGain(fPan) : 1.0f;
    const int nCol = nInputs == 1 ? 0 : k;
    if (nCol >= nInputs) continue;
    const int nCell = nRow * nInputs + nCol;
    if (nCell >= 0 && nCell < static_cast<int>(m.size())) m[static_cast<size_t>(nCell)] = g * fSide;
  }
}

// The pan a matrix gives: the left row against the other rows. Only a pair
// of outputs takes a pan; the rows of a range of one output, or of more than
// two, are not sides (one row alone, or four fed alike, would read as a pan
// to one side that nobody set, and the faders would show it).
float matrixPan(const tyAud& a, int d) {
  if (a.nMatrixOutputs[d] != 2) return 0.0f;
  const auto& m = a.aMatrix[d];
  const int nInputs = std::max(a.nMatrixInputs, 1);
  float b = 0.0f, c = 0.0f;
  for (int k = 0; k < a.nMatrixOutputs[d]; ++k)
    for (int col = 0; col < nInputs; ++col) {
      const int nCell = (a.nMatrixFirstOutput[d] + k) * nInputs + col;
      if (nCell < 0 || nCell >= static_cast<int>(m.size())) continue;
      (k == 0 ? b : c) += m[static_cast<size_t>(nCell)];
    }
  if (c > b) return 1.0f - b / c;
  if (c < b) return -(1.0f - c / b);
  return 0.0f;
}

// A channel's volume read back as the item's level (the device gain undone).
bool readLevel(DWORD nChan, float fGain, float& fLevel) {
  float v = 0.0f;
  if (!BASS_ChannelGetAttribute(nChan, BASS_ATTRIB_VOL, &v)) return false;
  fLevel = fGain != 0.0f && fGain != 1.0f ? v / fGain : v;
  return true;
}

// The sequence record of a gapless item, null for any other item.
tyGaplessSeq* gaplessSeqOf(const tyAud& a) {
  if (!a.bGapless || a.nGaplessSeqPtr < 0 || a.nGaplessSeqPtr >= gnGaplessSeqCount) return nullptr;
  return &gaGaplessSeq[static_cast<size_t>(a.nGaplessSeqPtr)];
}

// Another item of the gapless item's sequence plays through the channels the
// item shares with it: they are that item's.
bool channelsPlayAnother(int pAudPtr) {
  const tyGaplessSeq* g = gaplessSeqOf(aAud[pAudPtr]);
  if (!g) return false;
  const int nCurr = std::atomic_ref<int>(const_cast<int&>(g->nCurrAudPtr)).load(std::memory_order_acquire);
  return nCurr >= 0 && nCurr != pAudPtr;
}

// The pan a device's channel attribute carries (not a matrix or a sample pan).
bool panByAttribute(const tyAud& a, int d) { return !a.bUseMatrix[d] && !a.bDSPPan[d]; }

// What the item's join gives device d's channel: the end sync reads it.
void keepJoinLevel(tyAud& a, int d, float fLevel, float fPan) {
  if (fLevel != JIX_LEVEL_UNCHANGED)
    std::atomic_ref<float>(a.fGaplessJoinLevel[d]).store(fLevel, std::memory_order_release);
  if (fPan != JIX_PAN_UNCHANGED && panByAttribute(a, d))
    std::atomic_ref<float>(a.fGaplessJoinPan[d]).store(fPan, std::memory_order_release);
}

void setLevelsSMSAudio(int pAudPtr, int d, float fLevel, float fPan, int nFadeTime) {
  const tyAud& a = aAud[pAudPtr];
  const std::string& sLeft = a.sPXChanLeft[d];
  if (sLeft.empty()) return;
  const std::string& sRight = a.sPXChanRight[d];
  const std::string sGains = setLevelsForSMSOutputDev(pAudPtr, d, fLevel, fPan, nFadeTime, 1, -1);
  const std::string s1 = smsGainText(sGains, 1), s2 = smsGainText(sGains, 2);
  std::string sCmd;
  if (s1 == s2)
    sCmd = "set chan " + sLeft + " " + sRight + " " + s1;
  else {
    sCmd = "set chan " + sLeft + " " + s1;
    if (!sRight.empty()) sCmd += " chan " + sRight + " " + s2;
  }
  sendSMSCommandProc(sCmd, 1, buildAudProcName("setLevelsAny", pAudPtr), 0);
}

bool isCrosspoint(const std::string& s) { return s.size() > 1 && s[0] == 'x' && s[1] >= '0' && s[1] <= '9'; }

// A loop's cross-fade that a pause holds (nothing slides) takes a new level
// as the two passes stand: each keeps its share, and the fade goes on from
// there when the item plays again. Set on the outgoing pass alone, the two
// together would play above the level, and the incoming pass take the sum.
// With both passes silent (a fade took them down) the outgoing one takes it.
void setHeldCrossFadeLevel(DWORD nChan, DWORD nAlt, float fLevel) {
  float fMain = 0.0f, fAlt = 0.0f;
  BASS_ChannelGetAttribute(nChan, BASS_ATTRIB_VOL, &fMain);
  BASS_ChannelGetAttribute(nAlt, BASS_ATTRIB_VOL, &fAlt);
  const float fSum = fMain + fAlt;
  if (fSum <= 0.0f) {
    setVolumeIfDifferent(nChan, fLevel);
    return;
  }
  setVolumeIfDifferent(nChan, fLevel * fMain / fSum);
  setVolumeIfDifferent(nAlt, fLevel * fAlt / fSum);
}

// A level set while a loop cross-fade slides: the slide of 0 ms that sets it
// shares it out between the passes as the cross-fade stands and ends the
// cross-fade's own slides. They start again from there towards the new
// level over the time the cross-fade has left, or the next pass would go on
// at its share alone. A fade under way steps the levels itself. The time
// left is that of the cross-fade as it began: one typed during it is the
// next one's, and this one still ends at the loop end.
void carryLoopCrossFadeOn(int pAudPtr, int d, float fLevel) {
  tyAud& a = aAud[pAudPtr];
  const DWORD nAlt = static_cast<DWORD>(a.nAltChannel[d]);
  if (!a.bInLoopXFade || !nAlt || a.bGapless || a.bAudFadeActive || fLevel == JIX_LEVEL_UNCHANGED) return;
  const int64_t qLeft = loopXFadeTimeLeft(pAudPtr, sysMilliseconds());
  std::atomic_ref<float>(a.fLoopXFadeLevel[d]).store(fLevel, std::memory_order_relaxed);
  if (qLeft <= 0) return;
  BASS_ChannelSlideAttribute(static_cast<DWORD>(a.nChannel[d]), BASS_ATTRIB_VOL, 0.0f, static_cast<DWORD>(qLeft));
  BASS_ChannelSlideAttribute(nAlt, BASS_ATTRIB_VOL, fLevel, static_cast<DWORD>(qLeft));
}

}  // namespace

std::string gainPartsKept(const std::string& sHeld, const std::function<bool(const std::string&)>& bKeep) {
  std::string sKept;
  std::vector<std::string> aXChans;
  std::string sPhrase;
  const auto keepPart = [&] {
    if (aXChans.empty()) return;
    sKept += " chan";
    for (const std::string& x : aXChans) sKept += " " + x;
    sKept += sPhrase;
  };
  bool bInList = false, bFirst = true;
  for (const std::string& t : splitAt(sHeld, ' ')) {
    if (t.empty()) continue;
    const bool bSetWord = bFirst && t == "set";
    bFirst = false;
    if (bSetWord) continue;
    if (t == "chan") {
      keepPart();
      aXChans.clear();
      sPhrase.clear();
      bInList = true;
    } else if (bInList && isCrosspoint(t)) {
      if (bKeep(t)) aXChans.push_back(t);
    } else {
      bInList = false;
      sPhrase += " " + t;
    }
  }
  keepPart();
  return singleSpaced(sKept);
}

namespace {

// A gain text held for the next start with the parts of sNew added: a
// crosspoint sNew sets leaves the older parts, the others keep what the
// earlier calls gave them (each call sets one device's crosspoints).
std::string withGainParts(const std::string& sHeld, const std::string& sNew) {
  const std::vector<std::string> aNew = splitAt(sNew, ' ');
  const std::string sKept = gainPartsKept(
      sHeld, [&](const std::string& x) { return std::find(aNew.begin(), aNew.end(), x) == aNew.end(); });
  return singleSpaced(sKept + " " + sNew);
}

void setLevelsSMSLiveInput(int pAudPtr, int d, float fLevel, float fPan, int nInputNo, int nFadeTime) {
  tyAud& a = aAud[pAudPtr];
  if (a.bIgnoreDev[d]) return;
  const float fPanNow = fPan == JIX_PAN_UNCHANGED ? a.fCurrPan[d] : fPan;
  const int nFirst = nInputNo >= 0 ? nInputNo : a.nFirstInputDev;
  const int nLast = nInputNo >= 0 ? nInputNo : a.nLastInputDev;
  std::string sParts;
  for (int i = std::max(nFirst, 0); i <= nLast && i <= 15; ++i) {
    // The crosspoints the item was opened with, so that a level reaches
    // exactly the ones its gain command set.
    const tyInputXChans x = inputXChansForDev(pAudPtr, i, d);
    if (x.sLeft.empty()) continue;
    const std::string sGains = setLevelsForSMSOutputDev(pAudPtr, d, fLevel, fPan, nFadeTime, 1, i);
    // The sides differ only on a two-output device with a pan.
    const float fSides = x.bTwoOutputs ? fPanNow : 0.0f;
    sParts += smsChanPart(x.sLeft, x.sRight, fSides, smsGainText(sGains, 1), smsGainText(sGains, 2));
  }
  const std::string sText = singleSpaced(sParts);
  if (sText.empty()) return;
  if (isActiveState(a.nAudState)) {
    sendSMSCommandProc("set " + sText, 1, buildAudProcName("setLevelsAny", pAudPtr), 0);
  } else {
    // Not sounding yet: the gains go with the next start, with those held
    // for the item's other devices.
    const std::string sHeld = a.bSetSMSGainsReqd ? std::string(a.sSMSPLSetCmd) : std::string();
    a.bSetSMSGainsReqd = true;
    a.sSMSPLSetCmd = "set " + withGainParts(sHeld, sText);
  }
}

}  // namespace

std::string smsGainText(const std::string& sGains, int nField) {
  size_t nStart = 0;
  for (int i = 1; i < nField; ++i) {
    nStart = sGains.find('|', nStart);
    if (nStart == std::string::npos) return "";
    ++nStart;
  }
  const size_t nEnd = sGains.find('|', nStart);
  return sGains.substr(nStart, nEnd == std::string::npos ? std::string::npos : nEnd - nStart);
}

void setLevelsAny(int pAudPtr, int nDevNo, float fLevel, float fPan, int nInputNo, int nFadeTime) {
  checkSubscript(pAudPtr, gnLastAud, "aAud()", "setLevelsAny");
  checkSubscript(nDevNo, 15, "aAud()\\sLogicalDev[]", "setLevelsAny");
  const tyAud& a = aAud[pAudPtr];
  switch (a.nFileFormat) {
    case kFileAudio:
      if (gbUseBASS)
        setLevelsBASS(pAudPtr, nDevNo, fLevel, fPan);
      else if (gbUseSMS)
        setLevelsSMSAudio(pAudPtr, nDevNo, fLevel, fPan, nFadeTime);
      break;
    case kFileLiveInput:
      if (gbUseSMS) setLevelsSMSLiveInput(pAudPtr, nDevNo, fLevel, fPan, nInputNo, nFadeTime);
      break;
    case kFileVideo: {
      const bool bEditor = a.nSubIndex >= 0 && a.nSubIndex <= gnLastSub && aSub[a.nSubIndex].bStartedInEditor;
      setLevelsVideo(pAudPtr, nDevNo, fLevel, fPan, bEditor ? 1 : a.nVidPicTarget);
      break;
    }
    case kFileMidi:
    case kFilePicture:
    default:
      break;
  }
}

void retakeLevelsOfInput(int pAudPtr) {
  if (pAudPtr <= 0 || pAudPtr > gnLastAud) return;
  tyAud& a = aAud[pAudPtr];
  if (!a.bAudTypeI || a.nFileState != 1) return;
  if (a.nAudState != JIX_CUE_STATE_PLAYING && a.nAudState != JIX_CUE_STATE_PAUSED) return;
  for (int d = 0; d < JIX_MAX_DEV_PER_AUD; ++d) {
    if (a.sLogicalDev[d].empty()) continue;
    a.fBaseLevel[d] = a.fCurrLevel[d] = a.fCurrTotalLevel[d] = a.fBVLevel[d];
    setLevelsAny(pAudPtr, d, a.fBVLevel[d], JIX_PAN_UNCHANGED, -1, 0);
  }
}

void setLevelsBASS(int pAudPtr, int nDevNo, float fLevel, float fPan) {
  checkSubscript(pAudPtr, gnLastAud, "aAud()", "setLevelsBASS");
  checkSubscript(nDevNo, 15, "aAud()\\nChannel[]", "setLevelsBASS");
  tyAud& a = aAud[pAudPtr];
  if (a.nFileFormat != kFileAudio || a.nChannel[nDevNo] == 0) return;
  const DWORD nChan = static_cast<DWORD>(a.nChannel[nDevNo]);
  const DWORD nAlt = static_cast<DWORD>(a.nAltChannel[nDevNo]);
  if (!BASS_ChannelIsSliding(nChan, 0) && a.bInLoopXFade && nAlt && !a.bGapless) {
    if (fLevel != JIX_LEVEL_UNCHANGED) setHeldCrossFadeLevel(nChan, nAlt, withGain(fLevel, channelDevGain(a, nDevNo)));
    setAudChannelAttributes(pAudPtr, nDevNo, JIX_LEVEL_UNCHANGED, fPan);
  } else if (!BASS_ChannelIsSliding(nChan, 0)) {
    setAudChannelAttributes(pAudPtr, nDevNo, withGain(fLevel, channelDevGain(a, nDevNo)), fPan);
  } else if (!a.bUseMatrix[nDevNo]) {
    // A slide of 0 ms replaces the running slide instead of fighting it.
    slideChannelAttributes(pAudPtr, nDevNo, fLevel, fPan, 0, 220001);
    carryLoopCrossFadeOn(pAudPtr, nDevNo, withGain(fLevel, channelDevGain(a, nDevNo)));
  } else {
    slideChannelAttributes(pAudPtr, nDevNo, fLevel, JIX_PAN_UNCHANGED, 0, 220002);
    carryLoopCrossFadeOn(pAudPtr, nDevNo, withGain(fLevel, channelDevGain(a, nDevNo)));
    setAudChannelAttributes(pAudPtr, nDevNo, JIX_LEVEL_UNCHANGED, fPan);
  }
  if (isActiveState(a.nAudState) || a.nAudState == JIX_CUE_STATE_PL_READY) getChannelAttributes(pAudPtr);
  if (fPan != JIX_PAN_UNCHANGED && a.bDSPPan[nDevNo]) {
    a.fDSPPan[nDevNo] = fPan;
    a.fCurrPan[nDevNo] = fPan;
  }
}

void setAudChannelAttributes(int pAudPtr, int nDevNo, float fLevel, float fPan) {
  checkSubscript(pAudPtr, gnLastAud, "aAud()", "setAudChannelAttributes");
  checkSubscript(nDevNo, 15, "aAud()\\nChannel[]", "setAudChannelAttributes");
  tyAud& a = aAud[pAudPtr];
  // Only a two-channel device can be panned.
  if (fPan != JIX_PAN_UNCHANGED && fPan != 0.0f && a.nMatrixOutputs[nDevNo] != 2) fPan = 0.0f;
  const DWORD nChan = static_cast<DWORD>(a.nChannel[nDevNo]);
  const DWORD nAlt = static_cast<DWORD>(a.nAltChannel[nDevNo]);
  if (nChan == 0) return;
  if (a.bGapless) keepJoinLevel(a, nDevNo, fLevel, fPan);
  if (channelsPlayAnother(pAudPtr)) return;
  if (fLevel != JIX_LEVEL_UNCHANGED) setVolumeIfDifferent(nChan, fLevel);
  if (fPan == JIX_PAN_UNCHANGED) return;
  if (a.bUseMatrix[nDevNo]) {
    fillMatrix(a, nDevNo, fPan);
    BASS_Mixer_ChannelSetMatrix(nChan, a.aMatrix[nDevNo].data());
    if (nAlt) BASS_Mixer_ChannelSetMatrix(nAlt, a.aMatrix[nDevNo].data());
  } else if (!a.bDSPPan[nDevNo]) {
    // A sample-pan device is panned by dspPan, never by the channel too.
    float fNow = 0.0f;
    if (!BASS_ChannelGetAttribute(nChan, BASS_ATTRIB_PAN, &fNow) || fNow != fPan) {
      BASS_ChannelSetAttribute(nChan, BASS_ATTRIB_PAN, fPan);
      if (nAlt) BASS_ChannelSetAttribute(nAlt, BASS_ATTRIB_PAN, fPan);
    }
  }
}

void slideChannelAttributes(int pAudPtr, int nDevNo, float fLevel, float fPan, int nTime, int nCallerId) {
  (void)nCallerId;  // names the caller in the library's log lines only
  checkSubscript(pAudPtr, gnLastAud, "aAud()", "slideChannelAttributes");
  checkSubscript(nDevNo, 15, "aAud()\\nChannel[]", "slideChannelAttributes");
  tyAud& a = aAud[pAudPtr];
  fLevel = withGain(fLevel, channelDevGain(a, nDevNo));
  // Another item's channels: the level it slides to is where its join starts.
  if (a.bGapless && a.nChannel[nDevNo] != 0) {
    keepJoinLevel(a, nDevNo, fLevel, a.bDSPPan[nDevNo] ? JIX_PAN_UNCHANGED : fPan);
    if (channelsPlayAnother(pAudPtr)) return;
  }
  int nRemaining = nTime;
  const bool bXFade = a.bInLoopXFade;
  // The cross-fade under way, as it began (a time typed during it is the
  // next one's).
  const int nXFadeTime = bXFade ? loopXFadeTimeUnderWay(pAudPtr) : a.nLoopXFadeTime;
  if (bXFade) {
    nRemaining = std::max<int>(0, static_cast<int>(loopXFadeTimeLeft(pAudPtr, sysMilliseconds())));
    nTime = std::min(nTime, nRemaining);
  }
  nTime = std::max(nTime, 0);
  const DWORD nChan = static_cast<DWORD>(a.nChannel[nDevNo]);
  const DWORD nAlt = static_cast<DWORD>(a.nAltChannel[nDevNo]);
  if (gbUseBASS && nChan) {
    float fMain = fLevel, fAlt = JIX_LEVEL_UNCHANGED;
    const float fXFadeLevel = std::atomic_ref<float>(a.fLoopXFadeLevel[nDevNo]).load(std::memory_order_relaxed);
    if (nAlt && bXFade && fLevel == fXFadeLevel) {
      // The cross-fade's own slides already carry the item at this level.
      fMain = JIX_LEVEL_UNCHANGED;
    } else if (nAlt && bXFade && fLevel != JIX_LEVEL_UNCHANGED && nXFadeTime > 0) {
      // The outgoing pass keeps the share of the cross-fade still to run when
      // this slide ends, so that a slide during the cross-fade follows it and
      // the outgoing channel is silent by the loop end.
      fMain = std::max(0.0f, fLevel * static_cast<float>(nRemaining - nTime) / static_cast<float>(nXFadeTime));
      fAlt = std::max(0.0f, fLevel - fMain);
    }
    if (fMain != JIX_LEVEL_UNCHANGED) BASS_ChannelSlideAttribute(nChan, BASS_ATTRIB_VOL, fMain, static_cast<DWORD>(nTime));
    if (nAlt && fAlt != JIX_LEVEL_UNCHANGED) BASS_ChannelSlideAttribute(nAlt, BASS_ATTRIB_VOL, fAlt, static_cast<DWORD>(nTime));
  }
  if (fPan != JIX_PAN_UNCHANGED) slideAudChannelPan(pAudPtr, nDevNo, fPan, nTime);
}

void slideAudChannelPan(int pAudPtr, int nDevNo, float fPan, int nTime) {
  tyAud& a = aAud[pAudPtr];
  if (a.bDSPPan[nDevNo]) {
    a.fDSPPan[nDevNo] = fPan;
    a.fCurrPan[nDevNo] = fPan;
    return;
  }
  const DWORD nChan = static_cast<DWORD>(a.nChannel[nDevNo]);
  const DWORD nAlt = static_cast<DWORD>(a.nAltChannel[nDevNo]);
  if (!gbUseBASS || !nChan) return;
  // The channel's own pan is not heard through a matrix.
  if (a.bUseMatrix[nDevNo]) {
    setAudChannelAttributes(pAudPtr, nDevNo, JIX_LEVEL_UNCHANGED, fPan);
    return;
  }
  BASS_ChannelSlideAttribute(nChan, BASS_ATTRIB_PAN, fPan, static_cast<DWORD>(std::max(nTime, 0)));
  if (nAlt) BASS_ChannelSlideAttribute(nAlt, BASS_ATTRIB_PAN, fPan, static_cast<DWORD>(std::max(nTime, 0)));
}

float audDevGain(int pAudPtr, int nDevNo) { return channelDevGain(aAud[pAudPtr], nDevNo); }

void keepGaplessJoinLevels(int pAudPtr) {
  tyAud& a = aAud[pAudPtr];
  if (!a.bGapless || a.nFileFormat != kFileAudio) return;
  for (int d = 0; d < JIX_MAX_DEV_PER_AUD; ++d)
    if (a.nChannel[d] != 0) keepJoinLevel(a, d, withGain(a.fCurrLevel[d], channelDevGain(a, d)), a.fCurrPan[d]);
}

void applyGaplessJoinLevels(int pAudPtr) {
  tyAud& a = aAud[pAudPtr];
  if (!a.bGapless || !gbUseBASS) return;
  for (int d = 0; d < JIX_MAX_DEV_PER_AUD; ++d) {
    const DWORD nChan = static_cast<DWORD>(a.nChannel[d]);
    if (nChan == 0) continue;
    const float fLevel = std::atomic_ref<float>(a.fGaplessJoinLevel[d]).load(std::memory_order_acquire);
    const float fPan = std::atomic_ref<float>(a.fGaplessJoinPan[d]).load(std::memory_order_acquire);
    if (fLevel != JIX_LEVEL_UNCHANGED) setVolumeIfDifferent(nChan, fLevel);
    if (fPan != JIX_PAN_UNCHANGED && panByAttribute(a, d)) BASS_ChannelSetAttribute(nChan, BASS_ATTRIB_PAN, fPan);
  }
}

void getChannelAttributes(int pAudPtr) {
  checkSubscript(pAudPtr, gnLastAud, "aAud()", "getChannelAttributes");
  tyAud& a = aAud[pAudPtr];
  if (a.bPosSyncArmed) return;
  switch (a.nFileFormat) {
    case kFileMidi:
      a.fCurrLevel[0] = gfMaxBVLevel;
      a.fCurrPan[0] = 0.0f;
      a.fCurrTotalLevel[0] = a.fCurrLevel[0];
      return;
    case kFileVideo:
    case kFilePicture:
      a.fCurrTotalLevel[0] = a.fCurrLevel[0];
      return;
    case kFileAudio:
      break;
    default:
      return;
  }
  // The slots are read through a const view, so that looking at the slots
  // no channel uses puts none of them on the heap: this runs at every
  // control pass for every playing item.
  const tyAud& r = a;
  if (gbUseBASS) {
    for (int d = 0; d <= 15; ++d) {
      const DWORD nChan = static_cast<DWORD>(r.nChannel[d]);
      if (!nChan) continue;
      const float fGain = channelDevGain(a, d);
      float fLevel = 0.0f;
      if (!readLevel(nChan, fGain, fLevel)) continue;
      a.fCurrLevel[d] = fLevel;
      if (r.bUseMatrix[d]) {
        a.fCurrPan[d] = matrixPan(a, d);
      } else if (r.bDSPPan[d]) {
        a.fCurrPan[d] = r.fDSPPan[d];
      } else {
        float fPan = 0.0f;
        if (BASS_ChannelGetAttribute(nChan, BASS_ATTRIB_PAN, &fPan)) a.fCurrPan[d] = fPan;
      }
      float fAlt = 0.0f;
      if (a.bInLoopXFade && r.nAltChannel[d] && readLevel(static_cast<DWORD>(r.nAltChannel[d]), fGain, fAlt))
        a.fCurrAltLevel[d] = fAlt;
      else
        fAlt = 0.0f;
      a.fCurrTotalLevel[d] = fLevel + fAlt;
    }
  } else if (gbUseSMS) {
    for (int d = 0; d <= 15; ++d) {
      if (r.sPXChanLeft[d].empty()) continue;
      const float b = getSMSGain(r.sPXChanLeft[d]);
      const float c = r.sPXChanRight[d].empty() ? b : getSMSGain(r.sPXChanRight[d]);
      if (b == -1.0f || c == -1.0f) continue;
      float fPan = 0.0f, fLevel = b;
      if (c > b) {
        fPan = 1.0f - b / c;
        fLevel = c;
      } else if (c < b) {
        fPan = -(1.0f - c / b);
      }
      a.fCurrPan[d] = fPan;
      a.fCurrLevel[d] = fLevel;
      a.fCurrTotalLevel[d] = fLevel;
    }
  }
}

namespace {

bool panelShows(int pCuePtr, int pSubPtr, int pAudPtr) {
  for (int p = 0; p <= gnLastDispPanel && p < static_cast<int>(gaDispPanel.size()); ++p) {
    const tyDispPanel& r = gaDispPanel[static_cast<size_t>(p)];
    if (r.nCuePtr == pCuePtr && r.nSubPtr == pSubPtr && (pAudPtr < 0 || r.nAudPtr == pAudPtr)) return true;
  }
  return false;
}

bool playingOrPaused(int nState) { return nState == JIX_CUE_STATE_PLAYING || nState == JIX_CUE_STATE_PAUSED; }

bool playsAudioFileOrPlaylist(int pCuePtr) {
  for (int s = aCue[pCuePtr].nFirstSubIndex; s >= 0 && s <= gnLastSub; s = aSub[s].nNextSubIndex)
    if ((aSub[s].bSubTypeF || aSub[s].bSubTypeP) && playingOrPaused(aSub[s].nSubState)) return true;
  return false;
}

// The cue the last-playing-cue level keys act on: the last to start of those
// playing an audio file or a playlist. A picture, video or control cue
// started after it has no level for the keys to change.
int lastPlayingAudioCue() {
  int nLast = -1;
  for (int c = 1; c <= gnLastCue; ++c) {
    if (!playingOrPaused(aCue[c].nCueState) || !playsAudioFileOrPlaylist(c)) continue;
    if (nLast < 0 || aCue[c].nCueStartSeqNo > aCue[nLast].nCueStartSeqNo) nLast = c;
  }
  return nLast;
}

// Raises or lowers one item's devices by the accumulated step; a playlist
// item never goes above its playlist's level. True when a device changed.
bool adjustItem(int pAudPtr, int nDirection, float fStepDB, bool bPlaylist) {
  tyAud& a = aAud[pAudPtr];
  const bool bFirst = !a.bPlayingLevelAdjusted;
  a.fPlayingLevelAdjustDB = bFirst ? nDirection * fStepDB : a.fPlayingLevelAdjustDB + nDirection * fStepDB;
  bool bChanged = false;
  // How far the step total can usefully reach: up to where the device with
  // the most headroom meets its ceiling, down to one step past the quietest
  // device's silence. Beyond those, further presses change nothing, and the
  // presses back would first have to unwind them.
  float fMostUseful = -1.0e9f, fLeastUseful = 1.0e9f;
  for (int d = std::max(a.nFirstDev, 0); d <= a.nLastDev && d <= 15; ++d) {
    if (a.sLogicalDev[d].empty() || a.bIgnoreDev[d]) continue;
    if (bFirst) a.fAdjustBaseLevel[d] = bPlaylist ? a.fBVLevel[d] : a.fCurrTotalLevel[d];
    const float fBase = a.fAdjustBaseLevel[d];
    if (fBase <= 0.0f) continue;
    const float fBaseDB = levelToDBSingle(fBase);
    const float fCeiling = bPlaylist ? std::min(aSub[a.nSubIndex].fPLMastBVLevel[d], gfMaxBVLevel) : gfMaxBVLevel;
    if (fCeiling > 0.0f) fMostUseful = std::max(fMostUseful, levelToDBSingle(fCeiling) - fBaseDB);
    fLeastUseful = std::min(fLeastUseful, levelToDBSingle(JIX_SILENCE_LEVEL) - fBaseDB - fStepDB);
    float fLevel = dbSingleToLevel(fBaseDB + a.fPlayingLevelAdjustDB);
    if (fLevel < JIX_SILENCE_LEVEL) fLevel = 0.0f;
    fLevel = std::min(fLevel, gfMaxBVLevel);
    if (bPlaylist) {
      const float fPLLevel = aSub[a.nSubIndex].fPLMastBVLevel[d];
      if (fPLLevel <= 0.0f || fLevel * 100.0f / fPLLevel > 100.0f) continue;
    }
    a.bLevelAdjusted[d] = true;
    a.fBVLevel[d] = fLevel;
    setLevelsAny(pAudPtr, d, fLevel, JIX_PAN_UNCHANGED, -1, 0);
    bChanged = true;
  }
  if (fMostUseful >= fLeastUseful)
    a.fPlayingLevelAdjustDB = std::clamp(a.fPlayingLevelAdjustDB, fLeastUseful, fMostUseful);
  a.bPlayingLevelAdjusted = true;
  return bChanged;
}

}  // namespace

void adjustLevelOfPlayingCues(int nDirection, bool bLastCueOnly) {
  const float fStepDB = static_cast<float>(valText(grGeneralOptions.sDBIncrement));
  const int nFirst = bLastCueOnly ? lastPlayingAudioCue() : 1;
  const int nLast = bLastCueOnly ? nFirst : gnLastCue;
  for (int c = std::max(nFirst, 1); c <= nLast; ++c) {
    if (!playingOrPaused(aCue[c].nCueState)) continue;
    for (int s = aCue[c].nFirstSubIndex; s >= 0 && s <= gnLastSub; s = aSub[s].nNextSubIndex) {
      const tySub& sub = aSub[s];
      if (!playingOrPaused(sub.nSubState)) continue;
      int nAud = -1;
      bool bPlaylist = false;
      if (sub.bSubTypeF) {
        if (!panelShows(c, s, -1)) continue;
        nAud = sub.nFirstAudIndex;
      } else if (sub.bSubTypeP) {
        nAud = sub.nCurrPlayIndex;
        bPlaylist = true;
        if (nAud < 0 || !panelShows(c, s, nAud)) continue;
      }
      if (nAud < 0 || nAud > gnLastAud) continue;
      if (adjustItem(nAud, nDirection, fStepDB, bPlaylist)) {
        // Each trimmed device is offered for the cue it belongs to: a level
        // change may hold some of the item's devices and leave the others.
        const tyAud& a = aAud[nAud];
        for (int d = std::max(a.nFirstDev, 0); d <= a.nLastDev && d <= 15; ++d) {
          const int nSaveCue = a.bLevelAdjusted[d] ? cueToSaveTrimOf(a, d) : -1;
          if (nSaveCue < 0 || inSaveSettings(nSaveCue)) continue;
          addToSaveSettings(nSaveCue);
          setSaveSettings();
        }
      }
    }
  }
}

void setAudLevelsForSubAorP(int pSubPtr) {
  checkSubscript(pSubPtr, gnLastSub, "aSub()", "setAudLevelsForSubAorP");
  const tySub& s = aSub[pSubPtr];
  for (int k = s.nFirstAudIndex; k >= 0 && k <= gnLastAud; k = aAud[k].nNextAudIndex) {
    tyAud& a = aAud[k];
    for (int d = 0; d <= 15; ++d) {
      a.fBaseLevel[d] = a.fRelLevel != 100.0f ? s.fPLMastBVLevel[d] * a.fRelLevel / 100.0f : s.fPLMastBVLevel[d];
      a.fBVLevel[d] = a.fBaseLevel[d];
      a.fBasePan[d] = s.fPLPan[d];
      a.fPan[d] = a.fBasePan[d];
      a.fSavedBVLevel[d] = a.fBVLevel[d];
      a.fSavedPan[d] = a.fPan[d];
    }
  }
}
