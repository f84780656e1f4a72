#include "common/TimeText.h"

#include <cmath>

#include "common/StringUtils.h"
#include "common/TextNum.h"
#include "platform/sys/Sys.h"
#include "startup/CommonText.h"
#include "startup/Globals.h"
#include "startup/Prefs.h"

namespace {

// How one variant lays out the seconds part.
struct tyTimeLayout {
  int nDivisor;       // milliseconds per unit of the masked seconds part
  const char* sMask;  // mask of the seconds part in the minutes layout
  int nDecimals;      // decimals of the seconds-only layout
};

constexpr tyTimeLayout kHundredths{10, "00.00", 2};
constexpr tyTimeLayout kTenths{100, "00.0", 1};
constexpr tyTimeLayout kThousandths{1, "00.000", 3};

bool isBlankTime(int nTime) {
  return nTime == JIX_TIME_NOT_SET || nTime == JIX_CONTINUOUS_LEN_1 ||
         nTime == JIX_CONTINUOUS_LEN_2;
}

// Halves away from zero.
int64_t roundDiv(int64_t nValue, int64_t nDivisor) {
  if (nDivisor == 1) return nValue;
  return static_cast<int64_t>(std::llround(static_cast<double>(nValue) / nDivisor));
}

std::string padTwo(int64_t n) {
  std::string s = std::to_string(n);
  return s.size() < 2 ? "0" + s : s;
}

// Whole units of the layout as seconds with the layout's decimals (101
// hundredths as "1.01"), counted in integers so that a time in milliseconds
// is never rounded by a binary fraction (1005 ms is 1.01, as in 0:01.01).
std::string secondsText(int64_t nUnits, int nDecimals) {
  std::string s = std::to_string(nUnits);
  if (s.size() < static_cast<std::size_t>(nDecimals) + 1) s.insert(0, nDecimals + 1 - s.size(), '0');
  s.insert(s.size() - nDecimals, ".");
  return shownNumber(s);
}

// The layout shared by the time formats: minutes (and hours) split off, then
// the minutes layout or the seconds-only layout.
std::string layoutMagnitude(int64_t nTime, int64_t nRefTime, bool bAllowHours, const tyTimeLayout& lay) {
  const int nFmt = grGeneralOptions.nTimeFormat;
  int64_t nHours = 0, nMinutes = 0, nSecPart = nTime;
  if ((nFmt == 1 || nFmt == 2) && nTime >= 60000) {
    int64_t nRest = nTime;
    if (bAllowHours) {
      nHours = nRest / 3600000;
      nRest -= nHours * 3600000;
    }
    nMinutes = nRest / 60000;
    nSecPart = nRest - nMinutes * 60000;
  }
  const bool bMinutesLayout = (nFmt == 1 && (nMinutes > 0 || nHours > 0 || nRefTime > 60000)) || nFmt == 2;
  int64_t nUnits = roundDiv(nSecPart, lay.nDivisor);
  if (!bMinutesLayout) return secondsText(nUnits, lay.nDecimals);

  // A seconds part that rounds up to a whole minute carries into the minutes
  // (59.995 s shows as the next minute's 00.00, never as 60.00).
  if (nUnits * lay.nDivisor >= 60000) {
    nUnits = 0;
    ++nMinutes;
    if (bAllowHours && nMinutes == 60) {
      nMinutes = 0;
      ++nHours;
    }
  }
  const std::string sSecs = formatNumberMask64(nUnits, lay.sMask);
  if (bAllowHours && nHours > 0)
    return std::to_string(nHours) + ":" + padTwo(nMinutes) + ":" + sSecs;
  return std::to_string(nMinutes) + ":" + sSecs;
}

// A time before zero is laid out as its distance from zero behind a "-"
// (-0:00.50, not 0:0-.50); one that rounds to zero gets no sign.
std::string layoutTime(int nTime, int nRefTime, bool bAllowHours, const tyTimeLayout& lay) {
  if (nTime >= 0) return layoutMagnitude(nTime, nRefTime, bAllowHours, lay);
  const int64_t nMagnitude = -static_cast<int64_t>(nTime);
  const std::string s =
      layoutMagnitude(nMagnitude, nRefTime == nTime ? nMagnitude : nRefTime, bAllowHours, lay);
  return s.find_first_of("123456789") == std::string::npos ? s : "-" + s;
}

std::string formatFamily(int nTime, int nRefTime, bool bAllowHours, bool bBlankWhenZero,
                         const tyTimeLayout& lay) {
  if (nRefTime == 0) nRefTime = nTime;
  if (nTime == JIX_TIME_END) return "end";
  if (nTime == JIX_TIME_START) return "start";
  if (isBlankTime(nTime)) return "";
  if (bBlankWhenZero && nTime == 0) return "";
  return layoutTime(nTime, nRefTime, bAllowHours, lay);
}

// Shared by stringToTime and stringToTimeDbl: false for the words and blanks,
// which set dSpecial; otherwise the seconds the text spells.
bool parseTimeText(const std::string& sText, bool bBlankIsZero, double& dSpecial, double& dSeconds) {
  // Typed or shown with the language's separator, or with a point.
  std::string s = typedNumber(trimBlanks(sText));
  // Read as the time fields' check reads it: in 1.23.45 every point but the
  // last stands for a colon (1:23.45), so a text that check took is the
  // time it showed, never 1.23 seconds.
  const auto nLastPoint = s.rfind('.');
  if (nLastPoint != std::string::npos && s.find('.') != nLastPoint)
    for (std::size_t i = 0; i < nLastPoint; ++i)
      if (s[i] == '.') s[i] = ':';
  const std::string l = lowerCaseText(s);
  if (l == "end" || l == "e") { dSpecial = -1; return false; }
  if (l == "start" || l == "s") { dSpecial = -3; return false; }
  if (s.empty()) { dSpecial = bBlankIsZero ? 0 : -2; return false; }
  const auto nColon = s.find(':');
  if (nColon == std::string::npos) {
    dSeconds = valText(s);
  } else {
    dSeconds = valText(s.substr(0, nColon)) * 60.0 + valText(s.substr(nColon + 1));
  }
  return true;
}

// Up to two digits from position i; -1 when there are none.
int readTwoDigits(const std::string& s, std::size_t& i) {
  int n = -1;
  for (int k = 0; k < 2 && i < s.size() && s[i] >= '0' && s[i] <= '9'; ++k, ++i)
    n = (n < 0 ? 0 : n * 10) + (s[i] - '0');
  return n;
}

}  // namespace

std::string timeToString(int nTime, int nRefTime, bool bAllowHours) {
  return formatFamily(nTime, nRefTime, bAllowHours, false, kHundredths);
}

std::string formatTime(int nTime) { return timeToString(nTime, nTime, false); }

std::string timeToStringT(int nTime, int nRefTime) {
  return formatFamily(nTime, nRefTime, false, false, kThousandths);
}

std::string formatTimeT(int nTime) { return timeToStringT(nTime, nTime); }

std::string timeToStringD(int nTime, int nRefTime, bool bTrim) {
  std::string s = formatFamily(nTime, nRefTime, false, false, kTenths);
  if (bTrim && s.find(gsDecimalMarker) != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (s.size() >= gsDecimalMarker.size() && s.compare(s.size() - gsDecimalMarker.size(), std::string::npos, gsDecimalMarker) == 0)
      s.resize(s.size() - gsDecimalMarker.size());
  }
  return s;
}

std::string timeToStringBWZ(int nTime, int nRefTime) {
  return formatFamily(nTime, nRefTime, false, true, kHundredths);
}

std::string timeToStringBWZD(int nTime, int nRefTime) {
  return formatFamily(nTime, nRefTime, false, true, kTenths);
}

std::string timeToStringBWZT(int nTime, int nRefTime) {
  return formatFamily(nTime, nRefTime, false, true, kThousandths);
}

std::string timeDblToStringHT(double dSeconds, int nRefTime) {
  if (nRefTime <= 0) nRefTime = static_cast<int>(std::llround(dSeconds * 1000.0));
  const int64_t nWhole = std::llround(dSeconds);
  if (nWhole == JIX_TIME_END) return "end";
  if (nWhole == JIX_TIME_START) return "start";
  if (nWhole == JIX_TIME_NOT_SET || nWhole == JIX_CONTINUOUS_LEN_1 || nWhole == JIX_CONTINUOUS_LEN_2)
    return "";
  const int nFmt = grGeneralOptions.nTimeFormat;
  int64_t nMinutes = 0, nFraction;
  if ((nFmt == 1 || nFmt == 2) && dSeconds >= 60.0) {
    nMinutes = static_cast<int64_t>(std::floor(dSeconds / 60.0));
    nFraction = std::llround((dSeconds - nMinutes * 60.0) * 100000.0);
  } else {
    nFraction = std::llround(dSeconds * 100000.0);
  }
  const bool bMinutesLayout = (nFmt == 1 && (nMinutes > 0 || nRefTime > 60000)) || nFmt == 2;
  if (!bMinutesLayout) return shownNumber(fixedText(static_cast<double>(nFraction) / 100000.0, 5));
  // As the other formatters: a fraction that rounds up to a whole minute
  // carries into the minutes, also below the first minute.
  if (nFraction >= 6000000) {
    nFraction -= 6000000;
    ++nMinutes;
  }
  return std::to_string(nMinutes) + ":" + formatNumberMask64(nFraction, "00.00000");
}

std::string RelStartToString(int nRelStartTime, int nRelStartMode) {
  if (nRelStartTime == JIX_TIME_NOT_SET) {
    if (nRelStartMode == 0) return "";
    nRelStartTime = 0;
  }
  std::string sPrefix;
  if (nRelStartMode == 2) sPrefix = "S+";
  else if (nRelStartMode == 3) sPrefix = "E+";
  return sPrefix + layoutTime(nRelStartTime, nRelStartTime, false, kHundredths);
}

std::string timeToStringHHMMSS(int nTime) {
  const int nSecs = nTime / 1000;
  const int nHours = nSecs / 3600;
  const int nRest = nSecs - nHours * 3600;
  const int nMinutes = nRest / 60;
  const int nSeconds = nRest - nMinutes * 60;
  if (nHours > 0)
    return std::to_string(nHours) + ":" + padTwo(nMinutes) + ":" + padTwo(nSeconds);
  return std::to_string(nMinutes) + ":" + padTwo(nSeconds);
}

std::string TimeInSecsToString(int nSeconds) {
  if (nSeconds < 3600) return std::to_string(nSeconds / 60) + ":" + padTwo(nSeconds % 60);
  const int nHours = nSeconds / 3600;
  const int nRest = nSeconds % 3600;
  return std::to_string(nHours) + ":" + padTwo(nRest / 60) + ":" + padTwo(nRest % 60);
}

std::string formatElapsedTime(int64_t qTick) {
  if (qTick == 0) return "0";
  // For the logs, which keep the point whatever the language.
  return typedNumber(formatNumberMask64(qTick - gqStartTime, "#####0.000"));
}

int getTimeOfDayInSeconds() {
  const tySysDateTime t = sysLocalDateTime();
  return t.hour * 3600 + t.minute * 60 + t.second;
}

int stringToTime(const std::string& sText, bool bBlankIsZero) {
  double dSpecial = 0, dSeconds = 0;
  if (!parseTimeText(sText, bBlankIsZero, dSpecial, dSeconds)) return static_cast<int>(dSpecial);
  return static_cast<int>(std::llround(dSeconds * 1000.0));
}

double stringToTimeDbl(const std::string& sText, bool bBlankIsZero) {
  double dSpecial = 0, dSeconds = 0;
  if (!parseTimeText(sText, bBlankIsZero, dSpecial, dSeconds)) return dSpecial;
  return dSeconds;
}

int64_t localDateValue(int nYear, int nMonth, int nDay, int nHour, int nMinute, int nSecond) {
  // Days from 1970-01-01 of a date of the proleptic Gregorian calendar.
  const int y = nYear - (nMonth <= 2 ? 1 : 0);
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (nMonth + (nMonth > 2 ? -3 : 9)) + 2) / 5 + nDay - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const int64_t nDays = static_cast<int64_t>(era) * 146097 + doe - 719468;
  return nDays * 86400 + nHour * 3600 + nMinute * 60 + nSecond;
}

int64_t localDateValueNow() {
  const tySysDateTime t = sysLocalDateTime();
  return localDateValue(t.year, t.month, t.day, t.hour, t.minute, t.second);
}

int64_t stringToDateSeconds(const std::string& sText) {
  const std::string s = trimBlanks(sText);
  if (s == "Manual" || s == grText.sManual) return -99;
  if (s.empty()) return -2;

  const auto nColon = s.find(':');
  int nHour = 0;
  std::size_t i = 0;
  if (nColon != std::string::npos) {
    nHour = static_cast<int>(valText(s.substr(0, nColon)));
    i = nColon + 1;
  }
  int nMinute = readTwoDigits(s, i);
  if (nMinute < 0) nMinute = 0;
  int nSecond = 0;
  if (i < s.size() && s[i] == ':') {
    ++i;
    nSecond = readTwoDigits(s, i);
    if (nSecond < 0) nSecond = 0;
  }
  std::string sRest = trimBlanks(s.substr(i));
  for (char& c : sRest)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (sRest == "AM" || sRest == "PM") {
    if (nHour == 12) nHour = 0;
    if (sRest == "PM") nHour += 12;
  }
  if (nHour < 0 || nHour > 23 || nMinute > 59 || nSecond > 59) return -1;

  const tySysDateTime t = sysLocalDateTime();
  return localDateValue(t.year, t.month, t.day, nHour, nMinute, nSecond);
}
