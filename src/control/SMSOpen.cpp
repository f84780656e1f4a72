// Opening items on the audio server: an audio file's tracks loaded on
// playbacks, the crosspoints of every device the item uses (silent until it
// starts), and the gain command that brings it to its levels, sent at once
// or kept for the start when the item fades in. Live inputs get their
// server inputs and input crosspoints and the same gain command.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/AudChannels.h"
#include "audio/AudLevels.h"
#include "audio/EditorLists.h"
#include "audio/VUDisplay.h"
#include "common/Labels.h"
#include "common/StringUtils.h"
#include "common/Validators.h"
#include "control/SMSControl.h"
#include "devmap/DevMapHandler.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "startup/Lang.h"

namespace {

// Field n (0-based) of a "|"-separated text, "" past its end.
std::string barField(const std::vector<std::string>& a, size_t n) { return n < a.size() ? a[n] : ""; }

// The number after "=" in the second field of the reply's first line, when
// the reply has the keyword; nOld when it has another.
double replyNumber(const char* sKeyword, double dOld) {
  if (grSMS.sReplyKeyword != sKeyword) return dOld;
  const std::string f = getSMSResponseField(1, 2);
  const size_t e = f.find('=');
  std::string v = e == std::string::npos ? "" : trimBlanks(f.substr(e + 1));
  if (!v.empty() && v.back() == ';') v.pop_back();
  return !v.empty() && IsNumeric(v) ? std::strtod(v.c_str(), nullptr) : 0.0;
}

// The level a device goes to when the item starts, and over what time.
struct tyOpeningLevel {
  float fTarget = 0.0f;
  int nFadeTime = 0;
};

// A level already moved on a panel or by an adjustment stays where it is;
// otherwise the item starts silent when it fades in (the gain command then
// waits for the start) or at its level.
tyOpeningLevel openingLevel(tyAud& a, int d) {
  tyOpeningLevel l;
  if (a.bLevelAdjusted[d]) {
    l.fTarget = a.fCurrLevel[d];
  } else {
    if (a.nFadeInTime < 1) {
      a.fCurrLevel[d] = a.fBVLevel[d];
    } else {
      a.fCurrLevel[d] = 0.0f;
      a.bGainPending = true;
    }
    l.fTarget = a.fBVLevel[d];
    l.nFadeTime = a.nFadeInTime > 0 ? a.nFadeInTime : 0;
    a.fCurrAltLevel[d] = 0.0f;
  }
  if (!a.bPanAdjusted[d]) a.fCurrPan[d] = a.fPan[d];
  return l;
}

// The gain groups of one device: " chan " lists and phrase, a side apart
// when the pan differs between them; the follow-up groups when asked for.
void appendGainGroups(const std::string& sPhrases, const std::string& sLeft, const std::string& sRight, float fPan,
                      std::string& sGain, std::string* pFollowUp) {
  const std::vector<std::string> a = splitAt(sPhrases, '|');
  const std::string p1 = barField(a, 0), p2 = barField(a, 1), p3 = barField(a, 2), p4 = barField(a, 3);
  if (fPan != 0.0f) {
    sGain += " chan " + sLeft + " " + p1;
    if (!sRight.empty()) sGain += " chan " + sRight + " " + p2;
    if (pFollowUp && !p3.empty()) {
      *pFollowUp += " chan " + sLeft + " " + p3;
      if (!sRight.empty()) *pFollowUp += " chan " + sRight + " " + p4;
    }
    return;
  }
  sGain += " chan " + sLeft + " " + sRight + " " + p1;
  if (pFollowUp && !p3.empty()) *pFollowUp += " chan " + sLeft + " " + sRight + " " + p3;
}

struct tyPXLists {
  std::string sLeft, sRight;
};

// The device's crosspoints from a playback set, duplicates within this
// opening split or silenced.
tyPXLists deviceCrosspoints(int pAudPtr, int nPrimary, const std::string& sLogicalDev, const std::string& sTracks,
                            bool bReset, bool bSecondSet) {
  const std::string s = buildPXChanList(nPrimary, sLogicalDev, sTracks);
  const size_t nBar = s.find('|');
  tyPXLists l;
  l.sLeft = trimBlanks(s.substr(0, nBar));
  l.sRight = nBar == std::string::npos ? "" : trimBlanks(s.substr(nBar + 1));
  l.sLeft = silenceDuplicatePXChans(splitDuplicatePXChans(pAudPtr, l.sLeft, bReset, bSecondSet), bReset);
  l.sRight = silenceDuplicatePXChans(splitDuplicatePXChans(pAudPtr, l.sRight, 0, bSecondSet), 0);
  return l;
}

void addToList(std::string& sList, const tyPXLists& l) {
  sList += " " + l.sLeft;
  if (!l.sRight.empty()) sList += " " + l.sRight;
}

std::string pchanName(int n) { return "p" + std::to_string(n); }

std::string setListOf(int nPrimary) {
  return nPrimary >= 0 && nPrimary < static_cast<int>(gaSMSPChan.size())
             ? gaSMSPChan[static_cast<size_t>(nPrimary)].sSetList
             : "";
}

// The crosspoints and gain groups of every device.
struct tyOpenTexts {
  std::string sPX1, sPX2, sGain, sFollowUp;
};

// An audio file's gain groups of device d on its crosspoints.
void appendFileDeviceGains(int p, int d, const std::string& sLeft, const std::string& sRight, tyOpenTexts& t) {
  tyAud& a = aAud[p];
  const tyOpeningLevel g = openingLevel(a, d);
  if (g.fTarget <= 0.0f) return;  // its crosspoints stay at gain 0
  const std::string sPhrases = setLevelsForSMSOutputDev(p, d, g.fTarget, a.fCurrPan[d], g.nFadeTime, a.nFadeInType, -1);
  appendGainGroups(sPhrases, sLeft, sRight, a.fCurrPan[d], t.sGain, &t.sFollowUp);
}

void openAudioFileDevices(int p, tyOpenTexts& t) {
  tyAud& a = aAud[p];
  bool bFirst = true;
  for (int d = a.nFirstDev; d >= 0 && d <= a.nLastDev && d < 16; ++d) {
    if (a.sLogicalDev[d].empty() || a.bIgnoreDev[d]) continue;
    if (getProdLogicalDevPtrForLogicalDev(a.sLogicalDev[d], JIX_DEVGRP_AUDIO_OUTPUT) < 0) continue;
    const tyPXLists l = deviceCrosspoints(p, a.nPrimaryPChan, a.sLogicalDev[d], a.sTracks[d], bFirst, false);
    bFirst = false;
    if (l.sLeft.empty() && l.sRight.empty()) continue;  // no map or physical device: no crosspoints, no gains
    a.sPXChanLeft[d] = l.sLeft;
    a.sPXChanRight[d] = l.sRight;
    addToList(t.sPX1, l);
    a.bDevStereo[d] = !l.sRight.empty();
    if (a.nPrimaryPChan2 >= 0) {
      // The second set's crosspoints are checked against what this opening
      // has handed out so far, never from a fresh start: a reset here would
      // forget the first device's, and a later device on the same outputs
      // would share them (one gain for both devices).
      const tyPXLists l2 = deviceCrosspoints(p, a.nPrimaryPChan2, a.sLogicalDev[d], a.sTracks[d], false, true);
      a.sPXChanLeft2[d] = l2.sLeft;
      a.sPXChanRight2[d] = l2.sRight;
      addToList(t.sPX2, l2);
    }
    appendFileDeviceGains(p, d, l.sLeft, l.sRight, t);
  }
}

void openPlaylistDevices(int p, tyOpenTexts& t) {
  tyAud& a = aAud[p];
  if (a.nSubIndex < 0 || a.nSubIndex >= aSub.size()) return;
  tySub& s = aSub[a.nSubIndex];
  bool bFirst = true;
  for (int d = 0; d < 16; ++d) {
    if (s.sPLLogicalDev[d].empty()) continue;
    if (getProdLogicalDevPtrForLogicalDev(s.sPLLogicalDev[d], JIX_DEVGRP_AUDIO_OUTPUT) < 0) continue;
    // A track the list's files no longer have would give no crosspoints: the
    // row plays its default tracks, as its list shows.
    const std::string sTracks = playlistTracksInForce(a.nSubIndex, d);
    const tyPXLists l = deviceCrosspoints(p, a.nPrimaryPChan, s.sPLLogicalDev[d], sTracks, bFirst, false);
    bFirst = false;
    if (l.sLeft.empty() && l.sRight.empty()) continue;
    a.sPXChanLeft[d] = l.sLeft;
    a.sPXChanRight[d] = l.sRight;
    addToList(t.sPX1, l);
    a.bDevStereo[d] = !l.sRight.empty();
    s.bPLDevStereo[d] = a.bDevStereo[d];
    // A playlist item's level is its sub-cue's at the item's share.
    a.fBVLevel[d] = s.fPLMastBVLevel[d] * a.fRelLevel / 100.0f;
    a.fPan[d] = s.fPLPan[d];
    const tyOpeningLevel g = openingLevel(a, d);
    if (g.fTarget <= 0.0f) continue;
    const std::string sPhrases = setLevelsForSMSOutputDev(p, d, g.fTarget, a.fCurrPan[d], g.nFadeTime, a.nFadeInType, -1);
    appendGainGroups(sPhrases, l.sLeft, l.sRight, a.fCurrPan[d], t.sGain, nullptr);
  }
  a.bGainPending = true;  // a playlist item's gains go with its start
}

// The playback fields, then the track's length and rate.
void notePlaybacks(int p, int nAssigned) {
  tyAud& a = aAud[p];
  const int nPrimary = nAssigned & 0xFFFF;
  const int nPrimary2 = a.bContainsLoop && a.nLoopXFadeTime > 0 ? static_cast<int16_t>((nAssigned >> 16) & 0xFFFF) : -1;
  a.nPrimaryPChan = nPrimary;
  a.sPrimaryPChan = pchanName(nPrimary);
  a.sPChanList = setListOf(nPrimary);
  a.nPrimaryPChan2 = nPrimary2;
  a.nFilePlaybackPtr = nPrimary;  // what closing the item frees
  a.nAltFilePlaybackPtr = nPrimary2;
  a.sPrimaryPChan2 = nPrimary2 < 0 ? "" : pchanName(nPrimary2);
  a.sPChanList2 = nPrimary2 < 0 ? "" : setListOf(nPrimary2);
  const std::string sLog = buildAudProcName("openFileForSMS", p);
  sendSMSCommandProc("get chan " + a.sPrimaryPChan + " track length", 1, sLog, 0);
  a.nFileDuration = static_cast<int>(std::lround(replyNumber("tracklength", a.nFileDuration / 1000.0) * 1000.0));
  sendSMSCommandProc("get chan " + a.sPrimaryPChan + " track samplerate", 1, sLog, 0);
  a.nSampleRate = static_cast<int>(replyNumber("tracksr", a.nSampleRate));
}

void clearDeviceLists(tyAud& a) {
  for (int d = 0; d < 16; ++d) {
    a.sPXChanLeft[d].clear();
    a.sPXChanRight[d].clear();
    a.sPXChanLeft2[d].clear();
    a.sPXChanRight2[d].clear();
  }
}

const tyDev* mapDev(int nDevPtr) {
  return nDevPtr >= 0 && nDevPtr < static_cast<int>(gaDev.size()) ? &gaDev[static_cast<size_t>(nDevPtr)] : nullptr;
}

// A map device with server channels: one whose interface is not in the
// group (any more) has none, and the first channel it is left with is
// another device's.
const tyDev* inputOnServer(int nDevPtr) {
  const tyDev* r = mapDev(nDevPtr);
  return r && !trimBlanks(r->sSMSInputChans).empty() ? r : nullptr;
}
const tyDev* outputOnServer(int nDevPtr) {
  const tyDev* r = mapDev(nDevPtr);
  return r && !trimBlanks(r->sSMSOutputChans).empty() ? r : nullptr;
}

}  // namespace

int openFileForSMS(int pAudPtr) {
  if (pAudPtr < 1 || pAudPtr >= aAud.size()) return kSMSOpenRefused;
  tyAud& a = aAud[pAudPtr];
  if (getInfoAboutFile(a.sFileName)) {
    a.nFileChannels = grInfoAboutFile.nFileChannels;
    a.sFileType = grInfoAboutFile.sFileType;
    a.bServerPlayable = grInfoAboutFile.bPCMFile;
  }
  a.sPlayableFile = a.bServerPlayable ? a.sFileName : getPlayableFile(a.sFileName, false);
  // A file that cannot be read or converted is never sent to the server.
  if (a.sPlayableFile.empty() || a.nFileChannels < 1) {
    a.sErrorMsg = LangWithParams("Errors", "CannotOpen", a.sFileName);
    return kSMSOpenRefused;
  }
  const int nAssigned = assignFileTracksToPlaybacks(pAudPtr, a.sPlayableFile, a.nFileChannels, 2);
  if (nAssigned == -2) return kSMSOpenRefused;
  if (nAssigned == -1) {
    a.bNoPChans = true;
    return kSMSOpenNoPlaybacks;
  }
  a.bNoPChans = false;
  notePlaybacks(pAudPtr, nAssigned);
  a.bGainPending = false;
  clearDeviceLists(a);
  tyOpenTexts t;
  if (a.bAudTypeP) openPlaylistDevices(pAudPtr, t);
  else openAudioFileDevices(pAudPtr, t);
  a.sPXChanList = singleSpaced(t.sPX1);
  a.sPXChanList2 = singleSpaced(t.sPX2);
  a.sSetGainCmd = singleSpaced(t.sGain);
  if (!a.bAudTypeP) a.sFollowUpGainCmd = t.sFollowUp;
  if (!a.bGainPending && !a.sSetGainCmd.empty())
    sendSMSCommandProc("set " + a.sSetGainCmd, 1, buildAudProcName("openFileForSMS", pAudPtr), 0);
  return 0;
}

bool hasCrosspoints(const tyAud& a, int d) {
  return !a.sPXChanLeft[d].empty() || !a.sPXChanRight[d].empty() || !a.sInputXChanLeft[d].empty();
}

bool takeMovedLevelsIntoPendingGains(int pAudPtr) {
  if (pAudPtr < 1 || pAudPtr >= aAud.size()) return false;
  tyAud& a = aAud[pAudPtr];
  if (!a.bAudTypeF || a.nFileState != 1 || !a.bGainPending) return false;
  bool bMoved = false;
  for (int d = a.nFirstDev; d >= 0 && d <= a.nLastDev && d < 16; ++d)
    if (hasCrosspoints(a, d) && a.bLevelAdjusted[d]) bMoved = true;
  if (!bMoved) return false;
  tyOpenTexts t;
  for (int d = a.nFirstDev; d >= 0 && d <= a.nLastDev && d < 16; ++d)
    if (hasCrosspoints(a, d)) appendFileDeviceGains(pAudPtr, d, a.sPXChanLeft[d], a.sPXChanRight[d], t);
  a.sSetGainCmd = singleSpaced(t.sGain);
  a.sFollowUpGainCmd = t.sFollowUp;
  a.bGainPending = true;  // still sent with the start, moved devices and all
  return true;
}

namespace {

// Levels held for the next start reach only the crosspoints opened now: one
// of an input switched off or an output taken away would sound past it.
void keepHeldGainsOnOpenCrosspoints(tyAud& a) {
  if (!a.bSetSMSGainsReqd || a.sSMSPLSetCmd.empty()) return;
  const std::vector<std::string> aOpen = splitAt(a.sInputXChanList, ' ');
  const std::string sKept = gainPartsKept(
      a.sSMSPLSetCmd, [&](const std::string& x) { return std::find(aOpen.begin(), aOpen.end(), x) != aOpen.end(); });
  a.sSMSPLSetCmd = sKept.empty() ? "" : "set " + sKept;
  if (sKept.empty()) a.bSetSMSGainsReqd = false;
}

}  // namespace

int openInputsForSMS(int pAudPtr) {
  if (pAudPtr < 1 || pAudPtr >= aAud.size() || !aAud[pAudPtr].bAudTypeI) return 0;
  tyAud& a = aAud[pAudPtr];
  a.bServerPlayable = true;
  a.nInputChans = 0;
  std::string sInputs, sXChans;
  for (int d = 0; d < 16; ++d) a.nOutputDevPtr[d] = -1;
  for (int i = a.nFirstInputDev; i >= 0 && i <= a.nLastInputDev && i < 16; ++i) {
    // A new run: only the inputs the item keeps off itself are off; those
    // another item switched off in an earlier run are on again.
    a.bInputTurnedOff[i] = a.bInputOff[i];
    a.nInputDevMapDevPtr[i] = -1;
    if (a.sInputLogicalDev[i].empty() || a.bInputOff[i]) continue;
    a.nInputDevMapDevPtr[i] = getDevMapDevPtrForLogicalDev(JIX_DEVGRP_LIVE_INPUT, a.sInputLogicalDev[i]);
    const tyDev* in = inputOnServer(a.nInputDevMapDevPtr[i]);
    if (!in) continue;
    for (int k = 1; k <= in->nNrOfInputChans; ++k) {
      const int nInput = in->nSMSFirstInputChan + k - 1;
      sInputs += " " + std::to_string(nInput);
      ++a.nInputChans;
      for (int d = a.nFirstDev; d >= 0 && d <= a.nLastDev && d < 16; ++d) {
        if (a.sLogicalDev[d].empty()) continue;
        a.nOutputDevPtr[d] = getDevMapDevPtrForLogicalDev(JIX_DEVGRP_AUDIO_OUTPUT, a.sLogicalDev[d]);
        const tyDev* out = outputOnServer(a.nOutputDevPtr[d]);
        if (!out) continue;
        const int o = out->nSMSFirstOutputChan, n = out->nNrOfOutputChans;
        const std::string sIn = " x" + std::to_string(nInput) + ".";
        if (in->nNrOfInputChans == 2 && n == 2) {
          sXChans += sIn + std::to_string(o + k - 1);
        } else {
          for (int j = o; j < o + n; ++j) sXChans += sIn + std::to_string(j);
        }
      }
    }
  }
  a.sInputChanList = trimBlanks(sInputs);
  a.sInputXChanList = trimBlanks(sXChans);
  keepHeldGainsOnOpenCrosspoints(a);
  a.nFileDuration = 0;
  a.nSampleRate = 0;
  a.bGainPending = false;
  setGainCommandStringsForInputs(pAudPtr);
  return 0;
}

tyInputXChans inputXChansForDev(int pAudPtr, int nInput, int nDevNo) {
  tyInputXChans x;
  if (pAudPtr < 1 || pAudPtr >= aAud.size() || nInput < 0 || nInput >= 16 || nDevNo < 0 || nDevNo >= 16) return x;
  const tyAud& a = aAud[pAudPtr];
  const tyDev* in = inputOnServer(a.nInputDevMapDevPtr[nInput]);
  if (!in || a.sLogicalDev[nDevNo].empty()) return x;
  const int nProdDev = getProdLogicalDevPtrForLogicalDev(a.sLogicalDev[nDevNo], JIX_DEVGRP_AUDIO_OUTPUT);
  const tyDev* out = outputOnServer(getDevMapDevPtrForLogicalDev(JIX_DEVGRP_AUDIO_OUTPUT, a.sLogicalDev[nDevNo]));
  if (nProdDev < 0 || !out) return x;
  const int nIn = in->nSMSFirstInputChan, o = out->nSMSFirstOutputChan;
  x.bTwoOutputs = out->nNrOfOutputChans == 2;
  if (out->nNrOfOutputChans > 2) {
    // Opened to every output of the device, input channel by channel: the
    // gains reach them all, one side only.
    for (int k = 0; k < in->nNrOfInputChans; ++k)
      for (int j = o; j < o + out->nNrOfOutputChans; ++j)
        x.sLeft += (x.sLeft.empty() ? "x" : " x") + std::to_string(nIn + k) + "." + std::to_string(j);
    return x;
  }
  // The sides follow the map's outputs, as the opening's crosspoints do: a
  // production output of another channel count would name crosspoints
  // never opened (or another device's output).
  x.sLeft = "x" + std::to_string(nIn) + "." + std::to_string(o);
  if (in->nNrOfInputChans == 2 && x.bTwoOutputs)
    x.sRight = "x" + std::to_string(nIn + 1) + "." + std::to_string(o + 1);
  else if (out->nNrOfOutputChans == 2)
    x.sRight = "x" + std::to_string(nIn) + "." + std::to_string(o + 1);
  else if (in->nNrOfInputChans == 2)
    // Both sides of a stereo input reach a one-output device, as opened.
    x.sRight = "x" + std::to_string(nIn + 1) + "." + std::to_string(o);
  return x;
}

void setGainCommandStringsForInputs(int pAudPtr) {
  if (pAudPtr < 1 || pAudPtr >= aAud.size()) return;
  tyAud& a = aAud[pAudPtr];
  std::string sGain, sFollowUp;
  for (int d = 0; d < 16; ++d) {
    a.sInputXChanLeft[d].clear();
    a.sInputXChanRight[d].clear();
  }
  for (int i = a.nFirstInputDev; i >= 0 && i <= a.nLastInputDev && i < 16; ++i) {
    if (a.bInputOff[i] || !inputOnServer(a.nInputDevMapDevPtr[i])) continue;
    a.bGainPending = true;
    for (int d = a.nFirstDev; d >= 0 && d <= a.nLastDev && d < 16; ++d) {
      if (a.bIgnoreDev[d]) continue;
      const tyInputXChans x = inputXChansForDev(pAudPtr, i, d);
      if (x.sLeft.empty()) continue;
      const int nProdDev = getProdLogicalDevPtrForLogicalDev(a.sLogicalDev[d], JIX_DEVGRP_AUDIO_OUTPUT);
      a.bDevStereo[d] = grProd.aAudioLogicalDevs[static_cast<size_t>(nProdDev)].nNumChans == 2;
      const tyOpeningLevel g = openingLevel(a, d);
      if (g.fTarget <= 0.0f) continue;
      if (a.sInputXChanLeft[d].empty()) {  // the first input heard on the device
        a.sInputXChanLeft[d] = x.sLeft;
        a.sInputXChanRight[d] = x.sRight;
      }
      const std::string sPhrases = setLevelsForSMSOutputDev(pAudPtr, d, g.fTarget, a.fCurrPan[d], g.nFadeTime, a.nFadeInType, i);
      appendGainGroups(sPhrases, x.sLeft, x.sRight, a.fCurrPan[d], sGain, &sFollowUp);
    }
  }
  a.sFollowUpGainCmd = sFollowUp;
  a.sSetGainCmd = singleSpaced(sGain);
}
