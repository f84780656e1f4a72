// Time texts: every form of the formatters under each time-format setting,
// the parsers, and the parse of a formatter's output.
#include <gtest/gtest.h>

#include <ctime>

#include "common/TimeText.h"
#include "startup/Prefs.h"

namespace {

// The time formatters take their layout from the global nTimeFormat, so it is set to 1 before and
// after each test; a test may end on 2 or 4 without changing the next one.
class TimeTextTest : public ::testing::Test {
 protected:
  void SetUp() override { grGeneralOptions.nTimeFormat = 1; }
  void TearDown() override { grGeneralOptions.nTimeFormat = 1; }
};

struct tyFmt {
  int nSetting, nTime, nRef;
  const char* sText;
};

TEST_F(TimeTextTest, HundredthsUnderEachSetting) {
  // Setting 1 adds minutes once the time reaches 60000 or the reference goes above it: 30000 gives
  // "30.00" with reference 60000 but "0:30.00" with 60001. Setting 2 shows minutes even at zero,
  // and setting 4 stays in seconds, so 125400 reads "125.40". Setting 1 chooses before rounding,
  // which is why 59999 gives "60.00" and not "1:00.00".
  const tyFmt rows[] = {
      {1, 59999, 0, "60.00"},       {1, 60000, 0, "1:00.00"},     {1, 30000, 60000, "30.00"},
      {1, 30000, 60001, "0:30.00"}, {1, 8750, 0, "8.75"},         {1, 123450, 0, "2:03.45"},
      {1, 0, 0, "0.00"},            {1, 4500000, 0, "75:00.00"},  {1, 61005, 0, "1:01.01"},
      {1, 61004, 0, "1:01.00"},     {1, 119995, 0, "2:00.00"},
      {2, 5000, 0, "0:05.00"},      {2, 0, 0, "0:00.00"},         {2, 8750, 0, "0:08.75"},
      {4, 125400, 0, "125.40"},     {4, 5000, 600000, "5.00"},
      {1, -1, 0, "end"},            {1, -3, 0, "start"},          {1, -2, 0, ""},
      {2, 2147483631, 0, ""},       {4, 2147483632, 0, ""},
  };
  for (const auto& r : rows) {
    grGeneralOptions.nTimeFormat = r.nSetting;
    EXPECT_EQ(timeToString(r.nTime, r.nRef), r.sText) << r.nSetting << " " << r.nTime;
  }
}

TEST_F(TimeTextTest, HoursTenthsThousandthsAndBlankWhenZero) {
  // 3723450 ms is 1 h 2 min 3.45 s; without the hours flag the hour folds into the minutes, 60 + 2
  // = 62.
  const int nTime = 3600000 + 2 * 60000 + 3450;
  EXPECT_EQ(timeToString(nTime, 0, true), "1:02:03.45");
  EXPECT_EQ(timeToString(nTime, 0, false), "62:03.45");
  EXPECT_EQ(timeToString(3600000, 0, true), "1:00:00.00");
  EXPECT_EQ(timeToString(60000, 0, true), "1:00.00");
  // A seconds part that rounds up carries through the minutes into the hours.
  EXPECT_EQ(timeToString(3599995, 0, true), "1:00:00.00");
  EXPECT_EQ(timeToString(7199995, 0, true), "2:00:00.00");
  EXPECT_EQ(timeToString(3599995, 0, false), "60:00.00");
  EXPECT_EQ(formatTime(nTime), "62:03.45");

  // Zero is an ordinary time to timeToString but blank in the BWZ forms; a further D or T gives
  // one or three decimals where the plain form gives two.
  EXPECT_EQ(timeToStringBWZ(0), "");
  EXPECT_EQ(timeToStringBWZD(0), "");
  EXPECT_EQ(timeToStringBWZT(0), "");
  EXPECT_EQ(timeToStringBWZ(1500), "1.50");
  EXPECT_EQ(timeToStringBWZD(1500), "1.5");
  EXPECT_EQ(timeToStringBWZT(1500), "1.500");
  for (int n : {2147483632, 2147483631, -2}) {
    EXPECT_EQ(timeToString(n), "");
    EXPECT_EQ(timeToStringT(n), "");
    EXPECT_EQ(timeToStringD(n), "");
    EXPECT_EQ(timeToStringBWZ(n), "");
    EXPECT_EQ(timeToStringBWZD(n), "");
    EXPECT_EQ(timeToStringBWZT(n), "");
  }
  EXPECT_EQ(timeToStringD(-1, 0, true), "end");
  EXPECT_EQ(timeToStringBWZT(-3), "start");

  EXPECT_EQ(timeToStringT(61234), "1:01.234");
  EXPECT_EQ(timeToStringT(1234), "1.234");
  EXPECT_EQ(formatTimeT(60000), "1:00.000");
  EXPECT_EQ(timeToStringD(65050), "1:05.1");
  EXPECT_EQ(timeToStringD(12000), "12.0");
  // The third argument drops a zero tenth together with its point, so 12.0 becomes "12" while 12.5
  // keeps its digit.
  EXPECT_EQ(timeToStringD(12000, 0, true), "12");
  EXPECT_EQ(timeToStringD(12500, 0, true), "12.5");
  EXPECT_EQ(timeToStringD(65000, 0, true), "1:05");
  EXPECT_EQ(timeToStringD(0, 0, true), "0");
  EXPECT_EQ(timeToStringD(100000, 0, true), "1:40");
  EXPECT_EQ(timeToStringD(59960, 60001), "1:00.0");  // rounds up: carries into the minutes
}

TEST_F(TimeTextTest, SecondsAsDoublesAndRelativeStarts) {
  EXPECT_EQ(timeDblToStringHT(90.0), "1:30.00000");
  EXPECT_EQ(timeDblToStringHT(150.5), "2:30.50000");
  EXPECT_EQ(timeDblToStringHT(119.999996), "2:00.00000");
  EXPECT_EQ(timeDblToStringHT(1.25), "1.25000");
  EXPECT_EQ(timeDblToStringHT(1.25, 90000), "0:01.25000");
  EXPECT_EQ(timeDblToStringHT(-1.0), "end");
  EXPECT_EQ(timeDblToStringHT(-3.0), "start");
  EXPECT_EQ(timeDblToStringHT(-2.0), "");
  grGeneralOptions.nTimeFormat = 4;
  EXPECT_EQ(timeDblToStringHT(65.25), "65.25000");
  grGeneralOptions.nTimeFormat = 2;
  EXPECT_EQ(timeDblToStringHT(5.5), "0:05.50000");

  grGeneralOptions.nTimeFormat = 1;
  EXPECT_EQ(RelStartToString(-2, 0), "");
  // The second argument picks the prefix: 3 gives "E+", 2 gives "S+", and 1 and 4 give none. The
  // blank marker -2 stays blank with 0 but reads as a zero offset with 3.
  EXPECT_EQ(RelStartToString(-2, 3), "E+0.00");
  EXPECT_EQ(RelStartToString(2500, 3), "E+2.50");
  EXPECT_EQ(RelStartToString(65000, 2), "S+1:05.00");
  EXPECT_EQ(RelStartToString(1000, 1), "1.00");
  EXPECT_EQ(RelStartToString(1000, 4), "1.00");
}

// In the minutes layout a fraction that rounds up to a whole minute carries,
// whether or not the minutes were split off: a cue point just short of a
// minute in a longer file reads as the minute, as a time in milliseconds does.
TEST_F(TimeTextTest, SecondsJustShortOfAMinuteCarryInTheMinutesLayout) {
  EXPECT_EQ(timeToString(59999, 90000), "1:00.00");
  EXPECT_EQ(timeDblToStringHT(59.999996, 90000), "1:00.00000");
  EXPECT_EQ(timeDblToStringHT(59.999996), "60.00000");  // seconds only: no minutes to carry into
  grGeneralOptions.nTimeFormat = 2;
  EXPECT_EQ(timeDblToStringHT(59.999996), "1:00.00000");
  EXPECT_EQ(timeDblToStringHT(0.000004), "0:00.00000");
  grGeneralOptions.nTimeFormat = 4;
  EXPECT_EQ(timeDblToStringHT(59.999996, 90000), "60.00000");
}

// Seconds-only texts round the milliseconds as the minutes layout does, halves
// away from zero, whatever their binary form; a time before zero keeps its
// digits whole behind a "-" in every layout.
TEST_F(TimeTextTest, SecondsOnlyRoundingAndTimesBeforeZero) {
  // As doubles, 1.005 and 2.675 lie just below the half, so printing them directly to two decimals
  // would give 1.00 and 2.67. A time that rounds to zero loses its sign, as -4 does. The values
  // -1, -2 and -3 are markers and cannot serve as times before zero.
  const tyFmt rows[] = {
      {1, 1005, 0, "1.01"},         {4, 1005, 0, "1.01"},         {1, 2675, 0, "2.68"},
      {1, 1004, 0, "1.00"},         {1, -1005, 0, "-1.01"},       {1, -500, 0, "-0.50"},
      {2, -500, 0, "-0:00.50"},     {2, -90000, 0, "-1:30.00"},   {1, -90000, 0, "-1:30.00"},
      {2, -4, 0, "0:00.00"},        {4, -4, 0, "0.00"},           {2, 1005, 0, "0:01.01"},
  };
  for (const auto& r : rows) {
    grGeneralOptions.nTimeFormat = r.nSetting;
    EXPECT_EQ(timeToString(r.nTime, r.nRef), r.sText) << r.nSetting << " " << r.nTime;
  }
  grGeneralOptions.nTimeFormat = 1;
  EXPECT_EQ(timeToStringD(1050, 0), "1.1");
  EXPECT_EQ(timeToStringD(-1050, 0, true), "-1.1");
  EXPECT_EQ(timeToStringT(-1005, 0), "-1.005");
  grGeneralOptions.nTimeFormat = 2;
  EXPECT_EQ(timeToStringD(-1050, 0), "-0:01.1");
  EXPECT_EQ(timeToStringT(-61005, 0), "-1:01.005");
}

TEST_F(TimeTextTest, WholeSecondTexts) {
  EXPECT_EQ(timeToStringHHMMSS(3723000), "1:02:03");
  // Fractions are cut off, not rounded: 123.999 s stays at 2:03.
  EXPECT_EQ(timeToStringHHMMSS(123999), "2:03");
  EXPECT_EQ(timeToStringHHMMSS(9000), "0:09");
  EXPECT_EQ(TimeInSecsToString(545), "9:05");
  EXPECT_EQ(TimeInSecsToString(3723), "1:02:03");
  EXPECT_EQ(TimeInSecsToString(3600), "1:00:00");
  EXPECT_EQ(TimeInSecsToString(0), "0:00");
  EXPECT_EQ(formatElapsedTime(0), "0");
  const int t = getTimeOfDayInSeconds();
  EXPECT_GE(t, 0);
  EXPECT_LT(t, 86400);
}

// "e", blank and "s" give the markers -1, -2 and -3. Where two points are typed the first acts as
// the colon, so "1.30.5" is 90500. "1:30:00" is one and a half minutes, not hours, and the half
// millisecond in "0.0005" rounds up to 1.
TEST_F(TimeTextTest, ParsingTimes) {
  const std::pair<const char*, int> rows[] = {
      {" E ", -1}, {"end", -1}, {"END", -1}, {"S", -3}, {"start", -3}, {"", -2}, {"  ", -2},
      {"abc", 0},  {"2:03.45", 123450}, {"1:30.5", 90500}, {"8.75", 8750}, {"1:30:00", 90000},
      {":30", 30000}, {"0.0005", 1}, {"-1.5", -1500}, {"1.30.5", 90500},
  };
  for (const auto& [s, n] : rows) EXPECT_EQ(stringToTime(s), n) << s;
  EXPECT_EQ(stringToTime("", true), 0);
  EXPECT_EQ(stringToTime("e", true), -1);

  EXPECT_DOUBLE_EQ(stringToTimeDbl("1:30.25"), 90.25);
  EXPECT_DOUBLE_EQ(stringToTimeDbl("8.0005"), 8.0005);
  EXPECT_DOUBLE_EQ(stringToTimeDbl("e"), -1.0);
  EXPECT_DOUBLE_EQ(stringToTimeDbl("s"), -3.0);
  EXPECT_DOUBLE_EQ(stringToTimeDbl(""), -2.0);
  EXPECT_DOUBLE_EQ(stringToTimeDbl("", true), 0.0);
}

TEST_F(TimeTextTest, ParseOfEachFormatGivesTheValueBack) {
  for (int nSetting : {1, 2, 4}) {
    grGeneralOptions.nTimeFormat = nSetting;
    for (int nTime : {0, 10, 999, 8750, 59990, 60000, 61230, 123450, 3599990, 4500000, -1, -3}) {
      SCOPED_TRACE(std::to_string(nSetting) + " " + std::to_string(nTime));
      // Two decimals lose the last millisecond digit: 999 prints as "1.00" and would come back as
      // 1000, so multiples of 10 and the negative markers are compared.
      if (nTime % 10 == 0 || nTime < 0) {
        EXPECT_EQ(stringToTime(timeToString(nTime)), nTime);
      }
      // Adding 7 gives the thousandths a digit to keep, 8750 becoming 8757; zero and the markers
      // are left alone, since -1 + 7 would be an ordinary time.
      EXPECT_EQ(stringToTime(timeToStringT(nTime + (nTime > 0 ? 7 : 0))), nTime + (nTime > 0 ? 7 : 0));
      if (nTime % 100 == 0) {
        EXPECT_EQ(stringToTime(timeToStringD(nTime, 0, true)), nTime);
      }
    }
    EXPECT_EQ(stringToTime(timeToString(-2)), -2);
  }
}

TEST_F(TimeTextTest, TimesOfDay) {
  const std::time_t now = std::time(nullptr);
  std::tm tmNow{};
  localtime_r(&now, &tmNow);
  // Local calendar fields go in, but the result places each midnight on a multiple of 86400, with
  // no zone offset; the expected times below are added to this midnight.
  const int64_t nToday = localDateValue(tmNow.tm_year + 1900, tmNow.tm_mon + 1, tmNow.tm_mday, 0, 0, 0);
  EXPECT_EQ(nToday % 86400, 0);

  // "Manual" gives -99, blank gives -2 and a time that cannot be gives -1, so a caller can tell
  // the three apart.
  EXPECT_EQ(stringToDateSeconds("Manual"), -99);
  EXPECT_EQ(stringToDateSeconds(" Manual "), -99);
  EXPECT_EQ(stringToDateSeconds(""), -2);
  EXPECT_EQ(stringToDateSeconds("25:00"), -1);
  EXPECT_EQ(stringToDateSeconds("9:60"), -1);
  EXPECT_EQ(stringToDateSeconds("9:30:75"), -1);
  EXPECT_EQ(stringToDateSeconds("930"), -1);  // no colon: 93 minutes
  const std::pair<const char*, int> rows[] = {
      {"12:00 PM", 12 * 3600}, {"12:00 AM", 0},          {"12:30 PM", 12 * 3600 + 1800},
      {"1:05pm", 13 * 3600 + 300}, {"9:30", 9 * 3600 + 1800}, {"21:05:10", 21 * 3600 + 310},
      {":30", 1800},           {"45", 45 * 60},         {"9:3", 9 * 3600 + 180},
      {"23:59:59", 86399},
  };
  // The result carries the date as well as the time: "9:3" is midnight plus 9 * 3600 + 180. The
  // bare "45" counts as minutes, and hour 12 becomes 0 with AM but stays 12 with PM.
  for (const auto& [s, secs] : rows) {
    // Midnight may pass between the two clock reads; allow today or tomorrow.
    const int64_t n = stringToDateSeconds(s);
    EXPECT_TRUE(n == nToday + secs || n == nToday + 86400 + secs) << s << " " << n - nToday;
  }
  EXPECT_EQ(localDateValue(1970, 1, 1, 0, 0, 0), 0);
  EXPECT_EQ(localDateValue(2005, 1, 1, 0, 0, 0), 1104537600);
  EXPECT_EQ(localDateValue(2024, 2, 29, 12, 0, 1), 1709208001);
}

}  // namespace
