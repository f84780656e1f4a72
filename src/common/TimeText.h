#pragma once
// Times are signed 32-bit millisecond counts: -1 "end", -2 not set (shown
// empty), -3 "start"; 2147483631 and 2147483632 mark open-ended lengths and
// show empty. These routines format and parse them; pure apart from the
// time-format setting and, for two of them, the clock. Any thread.
#include <cstdint>
#include <string>

#include "model/SharedConsts.h"  // JIX_TIME_END, JIX_TIME_NOT_SET, JIX_TIME_START
constexpr int JIX_CONTINUOUS_LEN_1 = 2147483631;
constexpr int JIX_CONTINUOUS_LEN_2 = 2147483632;

// The layout follows the time-format code of the preference "TimeFormat"
// (grGeneralOptions.nTimeFormat): 1 minutes from one minute (or a reference
// over one minute), 2 minutes always, 4 seconds only.

std::string timeToString(int nTime, int nRefTime = 0, bool bAllowHours = false);
std::string formatTime(int nTime);
std::string timeToStringT(int nTime, int nRefTime = 0);
std::string formatTimeT(int nTime);
std::string timeToStringD(int nTime, int nRefTime = 0, bool bTrim = false);
std::string timeToStringBWZ(int nTime, int nRefTime = 0);
std::string timeToStringBWZD(int nTime, int nRefTime = 0);
std::string timeToStringBWZT(int nTime, int nRefTime = 0);
std::string timeDblToStringHT(double dSeconds, int nRefTime = 0);
std::string RelStartToString(int nRelStartTime, int nRelStartMode);
std::string timeToStringHHMMSS(int nTime);
std::string TimeInSecsToString(int nSeconds);
std::string formatElapsedTime(int64_t qTick);
int getTimeOfDayInSeconds();
int stringToTime(const std::string& sText, bool bBlankIsZero = false);
double stringToTimeDbl(const std::string& sText, bool bBlankIsZero = false);
int64_t stringToDateSeconds(const std::string& sText);

// The platform's date value of now: seconds since 1970-01-01 00:00:00,
// counted in local wall-clock time.
int64_t localDateValueNow();
// The date value of a local date and time of day.
int64_t localDateValue(int nYear, int nMonth, int nDay, int nHour, int nMinute, int nSecond);
