// Timecode values: the packed value, its text, the frame rates with their
// constants, the conversions to milliseconds and microseconds, the check of
// a typed timecode, and the counter that paces the sender.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/StringUtils.h"
#include "common/Validators.h"
#include "control/MTC.h"
#include "startup/CommonText.h"
#include "startup/Lang.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"

tyQPC grQPC;

namespace {

const tyMTCRate kRates[] = {
    {"24", 1000.0 / 24.0, -1, 2400, 0x000, 10.416667f},
    {"25", 40.0, 40, 2500, 0x200, 10.0f},
    {"29.97", 1000.0 / 29.97, -1, 2997, 0x400, 8.341675f},
    {"30", 1000.0 / 30.0, -1, 3000, 0x600, 8.333333f},
};

int hoursOf(int n) { return (n >> 24) & 0x1F; }
int minutesOf(int n) { return (n >> 16) & 0x3F; }
int secondsOf(int n) { return (n >> 8) & 0x3F; }
int framesOf(int n) { return n & 0x1F; }

int framesToMs(int nFrames) {
  if (nFrames == 0) return 0;
  const tyMTCSendControl& r = grMTCSendControl;
  if (r.nMsPerFrame > 0) return nFrames * r.nMsPerFrame;
  return static_cast<int>(std::lround(nFrames * r.dMsPerFrame));
}

int hmsfToMs(int h, int m, int s, int f) { return h * 3600000 + m * 60000 + s * 1000 + framesToMs(f); }

// The four fields of "h:m:s:f" when the text has exactly three ":". A field
// too long for any number reads as the largest one, so a range check refuses
// it rather than seeing what is left of it in an int.
bool splitMTCText(const std::string& sText, long long aField[4]) {
  const std::vector<std::string> parts = splitAt(sText, ':');
  if (parts.size() != 4) return false;
  for (int i = 0; i < 4; i++) aField[i] = std::strtoll(parts[i].c_str(), nullptr, 10);
  return true;
}

bool mtcFieldError(const std::string& sValue, const std::string& sFieldName) {
  unstickSplashWindow();
  jixMessageRequester(grText.sValErr,
                      Lang("Common", "TheValueIn") + " '" + sFieldName + "' (" + sValue + ") " +
                          Lang("Common", "NotValidForMTC"),
                      MB_ICONERROR | MB_OK);
  return false;
}

}  // namespace

const tyMTCRate& getMTCRate(int nFrameRate) { return nFrameRate >= 1 && nFrameRate <= 3 ? kRates[nFrameRate - 1] : kRates[3]; }

int buildMTCTime(int nHours, int nMinutes, int nSeconds, int nFrames) {
  return (nHours << 24) | (nMinutes << 16) | (nSeconds << 8) | nFrames;
}

namespace {
// The packed time of four fields split from a text.
int buildMTCTimeOfFields(const long long a[4]) {
  return buildMTCTime(static_cast<int>(a[0]), static_cast<int>(a[1]), static_cast<int>(a[2]), static_cast<int>(a[3]));
}
}  // namespace

int encodeMTCTime(const std::string& sText) {
  long long a[4];
  if (!splitMTCText(sText, a)) return 0;
  return buildMTCTimeOfFields(a);
}

std::string decodeMTCTime(int nPacked) {
  char s[16];
  std::snprintf(s, sizeof s, "%02d:%02d:%02d:%02d", hoursOf(nPacked), minutesOf(nPacked), secondsOf(nPacked),
                framesOf(nPacked));
  return s;
}

int convertMTCTimeToMilliseconds(int nPacked) {
  return hmsfToMs(hoursOf(nPacked), minutesOf(nPacked), secondsOf(nPacked), framesOf(nPacked));
}

int getCurrMTCTimeInMilliseconds() {
  const tyMTCSendControl& r = grMTCSendControl;
  return hmsfToMs(r.nHours, r.nMinutes, r.nSeconds, r.nFrames);
}

int64_t convertMTCTimeToMicroseconds(int nPacked) {
  const int64_t q = hoursOf(nPacked) * int64_t{3600000000} + minutesOf(nPacked) * int64_t{60000000} +
                    secondsOf(nPacked) * int64_t{1000000};
  // No rate loaded yet: the frames count nothing (rather than dividing by 0).
  const int nPer100s = grMTCSendControl.nFramesPer100s;
  if (nPer100s <= 0) return q;
  return q + frameStartUs(framesOf(nPacked), nPer100s);
}

int64_t frameStartUs(int nFrames, int nFramesPer100s) {
  // Rounded up: the running frame count, taken back from microseconds by
  // rounding down, then gives this frame and not the one before it (a frame
  // at 24 or 30 fps is no whole number of microseconds).
  const int64_t qScaled = nFrames * int64_t{100000000};
  return (qScaled + nFramesPer100s - 1) / nFramesPer100s;
}

bool validateMTCField(const std::string& sValue, const std::string& sFieldName) {
  const std::string sTrimmed = trimBlanks(sValue);
  long long a[4] = {0, 0, 0, 0};
  if (!sTrimmed.empty()) {
    if (std::count(sTrimmed.begin(), sTrimmed.end(), ':') != 3) return mtcFieldError(sValue, sFieldName);
    if (sTrimmed.find_first_not_of("0123456789:") != std::string::npos) return mtcFieldError(sValue, sFieldName);
    splitMTCText(sTrimmed, a);
    // Timecode hours run to 23 (a frame carries them in five bits): a larger
    // number would not be sent as typed.
    if (a[1] >= 60 || a[2] >= 60 || a[3] >= 30 || a[0] > 23) return mtcFieldError(sValue, sFieldName);
  }
  gsValidatedText = decodeMTCTime(buildMTCTimeOfFields(a));
  return true;
}

std::string decodeMTCFrameRate(int nCode) {
  return nCode >= 1 && nCode <= 4 ? kRates[nCode - 1].sText : "";
}

std::string decodeMTCFrameRateL(int nCode) {
  if (nCode == 0) return "";
  if (nCode == 3) return decodeMTCFrameRate(nCode) + " fps " + Lang("MIDI", "DropFrame");
  return decodeMTCFrameRate(nCode) + " fps";
}

int encodeMTCFrameRate(const std::string& sText) {
  for (int i = 0; i < 4; i++)
    if (sText == kRates[i].sText) return i + 1;
  return 0;
}

int64_t readMTCCounter() {
  int64_t q = 0;
  return QueryPerformanceCounter(&q) ? q : 0;
}

bool initQPCIfReqd() {
  if (grQPC.bInitialised) return grQPC.bAvailable;
  int64_t qFreq = 0;
  if (!QueryPerformanceFrequency(&qFreq) || qFreq <= 0) {
    grQPC.bAvailable = false;
    grQPC.sInfo = "No High-res timer allowed by this machine";
  } else {
    grQPC.bAvailable = true;
    grQPC.qFrequency = qFreq;
    grQPC.dNanoSecsPerTick = 1e9 / static_cast<double>(qFreq);
    grQPC.dMilliSecsPerTick = 1000.0 / static_cast<double>(qFreq);
    char s[256];
    std::snprintf(s, sizeof s,
                  "Timing resolution info: freq=%lld\nResolution (used time per piece) in this machine is: %.3f "
                  "nanosecs, %.9f milliseconds",
                  static_cast<long long>(qFreq), grQPC.dNanoSecsPerTick, grQPC.dMilliSecsPerTick);
    grQPC.sInfo = s;
    const int64_t q1 = readMTCCounter();
    const int64_t q2 = readMTCCounter();
    grQPC.qCost = q2 - q1;
    std::snprintf(s, sizeof s, "\nTime used by API call QueryPerformanceCounter_() was ~ %.0f nanosecs",
                  static_cast<double>(grQPC.qCost) * grQPC.dNanoSecsPerTick);
    grQPC.sInfo += s;
  }
  grQPC.bInitialised = true;
  return grQPC.bAvailable;
}
