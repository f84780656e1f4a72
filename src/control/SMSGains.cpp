// Gain and fade phrases for an item's crosspoints on the audio server: one
// output device's level and pan (with a live input's input levels) become
// the left and right phrases, as a linear gain, a gain in dB or a gain on
// the server's fader-law table, with the fade time and curve.
#include <string>

#include "audio/AudLevels.h"
#include "control/SMSControl.h"
#include "devmap/DevMapHandler.h"
#include "model/CueCommon.h"

namespace {

constexpr int kGainTableMinFadeMs = 500;  // longer fades of type 1 use the table

bool anyAboveZero(float a, float b) { return a > 0.0f || b > 0.0f; }

std::string gainPhrase(float fSide, bool bDB) {
  return bDB ? "gaindb " + makeSMSGainDBString(fSide) : "gain " + makeSMSGainString(fSide);
}

std::string rightTrimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The phrases of one pass: left|right, and |follow-up left|follow-up right
// in the gain-table case.
std::string passPhrases(float fLeft, float fRight, int nFadeTime, int nFadeType) {
  const bool bMax12 = grProd.nMaxDBLevel == 12;
  const bool bTable = nFadeType == 1 && nFadeTime > kGainTableMinFadeMs && !bMax12;
  const bool bDB = anyAboveZero(fLeft, fRight);
  std::string sLeft, sRight, sNextLeft, sNextRight;
  if (bTable) {
    sLeft = "gainmidi " + makeSMSGainMIDIString(fLeft);
    sRight = "gainmidi " + makeSMSGainMIDIString(fRight);
    sNextLeft = gainPhrase(fLeft, bDB);
    sNextRight = gainPhrase(fRight, bDB);
  } else {
    sLeft = gainPhrase(fLeft, bDB);
    sRight = gainPhrase(fRight, bDB);
  }
  if (nFadeTime > 0) {
    const std::string sFade = rightTrimmed(" fadetime " + makeSMSTimeString(nFadeTime) + " " + makeSMSFadeType(nFadeType));
    sLeft += sFade;
    sRight += sFade;
    if (bTable) {
      sNextLeft += " fadetime 0.5";
      sNextRight += " fadetime 0.5";
    }
  }
  if (bMax12) {
    sLeft += " lin";
    sRight += " lin";
  }
  std::string s = sLeft + "|" + sRight;
  if (bTable) s += "|" + sNextLeft + "|" + sNextRight;
  return s;
}

}  // namespace

std::string setLevelsForSMSOutputDev(int pAudPtr, int nDevNo, float fLevel, float fPan, int nFadeTime, int nFadeType,
                                     int nInput) {
  if (pAudPtr < 0 || pAudPtr >= aAud.size() || nDevNo < 0 || nDevNo >= 16) return "";
  const tyAud& a = aAud[pAudPtr];
  const float fLvl = fLevel == JIX_LEVEL_UNCHANGED ? a.fCurrLevel[nDevNo] : fLevel;
  const float fPn = fPan == JIX_PAN_UNCHANGED ? a.fCurrPan[nDevNo] : fPan;
  const bool bLive = a.bAudTypeI;
  const int nFirst = !bLive ? 0 : nInput == -1 ? a.nFirstInputDev : nInput;
  const int nLast = !bLive ? 0 : nInput == -1 ? a.nLastInputDev : nInput;
  std::string sResult;
  for (int i = nFirst; i <= nLast; ++i) {
    // The pan law is linear and lowers the far side only.
    float fLeft = fLvl, fRight = fLvl;
    if (fPn < 0.0f) fRight = fLvl * (1.0f + fPn);
    else if (fPn > 0.0f) fLeft = fLvl * (1.0f - fPn);
    if (bLive) {
      if (i < 0 || i >= 16 || a.nInputDevMapDevPtr[i] < 0) continue;
      // An input turned off while the item plays stays silent whatever
      // level the item's outputs take afterwards.
      const float fInput = a.bInputTurnedOff[i] ? 0.0f : a.fInputBVLevel[i];
      fLeft *= fInput;
      fRight *= fInput;
    }
    sResult = passPhrases(fLeft, fRight, nFadeTime, nFadeType);
  }
  return sResult;
}

int setLevelsForSMSInputDev(int pAudPtr, int nInput, int nValue) {
  if (pAudPtr < 0 || pAudPtr >= aAud.size() || nInput < 0 || nInput >= 16) return 0;
  const tyAud& a = aAud[pAudPtr];
  const float fLevel = a.bInputTurnedOff[nInput] ? 0.0f : JIX_LEVEL_UNCHANGED;
  for (int d = a.nFirstDev; d >= 0 && d <= a.nLastDev && d < 16; ++d) {
    if (a.sLogicalDev[d].empty() || getDevMapDevPtrForLogicalDev(1, a.sLogicalDev[d]) < 0) continue;
    setLevelsAny(pAudPtr, d, fLevel, JIX_PAN_UNCHANGED, nInput, nValue);
  }
  return 0;
}
