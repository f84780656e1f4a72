// Cue setting codecs: every row both ways, its display text, and what an
// unknown value or keyword gives.
#include <gtest/gtest.h>

#include "common/Codecs.h"

namespace {

// The text many of the display decoders give for a value they do not know. It is not the rule for
// all of them: some give an empty text or a default, as the checks below pin down.
const std::string kNotFound = "##### String not found! #####";

// One value with its keyword and its display text. sDisplay is null in tables without a display
// decoder, so a loop over such a table must not compare it.
struct tyRow {
  int nValue;
  const char* sKeyword;
  const char* sDisplay;
};

TEST(CueCodecs, ActivationMethodTable) {
  // The confirm variants are the plain value plus 4096: 0 becomes 4096 and 1 becomes 4097. The
  // values are not consecutive, so each row is listed with its own number.
  const tyRow rows[] = {
      {0, "man", "Manual (Go Button)"},       {4096, "m+c", "Manual+Confirm"},
      {1, "auto", "Auto Start"},              {4097, "a+c", "Auto+Confirm"},
      {4, "callq", "Callable Cue"},           {8194, "hot", "Hotkey (Trigger)"},
      {8195, "hktg", "Hotkey (Toggle)"},      {8196, "hknt", "Hotkey (Note)"},
      {16389, "time", "Time Based"},          {65538, "ext", "External (Trigger)"},
      {65539, "extg", "External (Toggle)"},   {65540, "exnt", "External (Note)"},
      {65552, "mtc", "MIDI Time Code"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.sKeyword);
    EXPECT_EQ(decodeActivationMethod(r.nValue), r.sKeyword);
    EXPECT_EQ(encodeActivationMethod(r.sKeyword), r.nValue);
    EXPECT_EQ(decodeActivationMethodL(r.nValue), r.sDisplay);
  }
  // Keywords are case-sensitive, and an unknown or empty one gives 0. That is also the value of
  // "man", so a caller cannot tell a misspelt keyword from Manual by the result.
  EXPECT_EQ(encodeActivationMethod("Auto"), 0);
  EXPECT_EQ(encodeActivationMethod("AUTO"), 0);
  EXPECT_EQ(encodeActivationMethod(""), 0);
  // An unknown value is written as "$" and its hexadecimal digits, so it stays visible. -1 gives
  // sixteen F digits, as it is treated as a 64-bit number.
  EXPECT_EQ(decodeActivationMethod(2), "$2");
  EXPECT_EQ(decodeActivationMethod(255), "$FF");
  EXPECT_EQ(decodeActivationMethod(-1), "$FFFFFFFFFFFFFFFF");
  EXPECT_EQ(decodeActivationMethodL(2), kNotFound);
}

TEST(CueCodecs, AutoStartStandbyHideAndTimerTables) {
  // Only 1 has a keyword; its neighbours on both sides give an empty text.
  EXPECT_EQ(decodeAutoActivateCueType(1), "prev");
  EXPECT_EQ(decodeAutoActivateCueType(0), "");
  EXPECT_EQ(decodeAutoActivateCueType(2), "");
  EXPECT_EQ(encodeAutoActivateCueType("prev"), 1);
  EXPECT_EQ(encodeAutoActivateCueType("Prev"), 0);

  const tyRow posn[] = {{1, "start", nullptr}, {2, "end", nullptr}, {3, "b4end", nullptr},
                        {4, "load", nullptr},  {5, "acp", nullptr}, {6, "bcp", nullptr}};
  for (const auto& r : posn) {
    EXPECT_EQ(decodeAutoActivatePosn(r.nValue), r.sKeyword);
    EXPECT_EQ(encodeAutoActivatePosn(r.sKeyword), r.nValue);
  }
  // No position uses 0, so here an unknown keyword can be told from the six real ones, unlike with
  // the activation methods.
  EXPECT_EQ(encodeAutoActivatePosn(""), 0);
  EXPECT_EQ(encodeAutoActivatePosn("Start"), 0);
  EXPECT_EQ(decodeAutoActivatePosn(0), "");
  EXPECT_EQ(decodeAutoActivatePosn(7), "");

  // Row 0 checks that the empty keyword survives both ways, so a cue without a standby setting
  // keeps none.
  const tyRow standby[] = {{0, "", ""},
                           {1, "set", "Set to 'Standby' when cue ends"},
                           {2, "cancel", "Cancel 'Standby' cue when this cue starts"}};
  for (const auto& r : standby) {
    EXPECT_EQ(decodeStandby(r.nValue), r.sKeyword);
    EXPECT_EQ(encodeStandby(r.sKeyword), r.nValue);
    EXPECT_EQ(decodeStandbyL(r.nValue), r.sDisplay);
  }
  // This display decoder gives an empty text for an unknown value, not the not-found text.
  EXPECT_EQ(decodeStandbyL(3), "");
  EXPECT_EQ(encodeStandby("Set"), 0);

  const tyRow hide[] = {{0, "", "Display Cue"}, {1, "CP", "Hide Cue Panel"}, {2, "EC", "Hide Cue"}};
  for (const auto& r : hide) {
    EXPECT_EQ(decodeHideCueOpt(r.nValue), r.sKeyword);
    EXPECT_EQ(encodeHideCueOpt(r.sKeyword), r.nValue);
    EXPECT_EQ(decodeHideCueOptL(r.nValue), r.sDisplay);
  }
  // The two decoders part ways on an unknown value: the keyword is empty, but the display text
  // falls back to that of 0, "Display Cue".
  EXPECT_EQ(decodeHideCueOpt(7), "");
  EXPECT_EQ(decodeHideCueOptL(7), "Display Cue");
  // These keywords are upper case, and "cp" gives 0, which means the cue is shown and not hidden.
  EXPECT_EQ(encodeHideCueOpt("cp"), 0);

  // A row with one text more than tyRow, for the short mark that timer actions also have.
  struct tyTimer {
    int nValue;
    const char *sKeyword, *sAbbr, *sDisplay;
  };
  const tyTimer timer[] = {
      {0, "", "", ""},
      {1, "Start_S", "(TS)", "Start timer (at 0:00) when cue starts"},
      {2, "Start_E", "(TSe)", "Start timer (at 0:00) when cue ends"},
      {3, "Pause_S", "(TP)", "Pause timer when cue starts"},
      {4, "Pause_E", "(TPe)", "Pause timer when cue ends"},
      {5, "Resume_S", "(TR)", "Resume timer when cue starts"},
      {6, "Resume_E", "(TRe)", "Resume timer when cue ends"},
  };
  for (const auto& r : timer) {
    SCOPED_TRACE(r.nValue);
    EXPECT_EQ(decodeProdTimerAction(r.nValue), r.sKeyword);
    EXPECT_EQ(encodeProdTimerAction(r.sKeyword), r.nValue);
    EXPECT_EQ(decodeProdTimerActionAbbr(r.nValue), r.sAbbr);
    EXPECT_EQ(decodeProdTimerActionL(r.nValue), r.sDisplay);
  }
  // For 9, only the long text reports the unknown value; the keyword and the short mark are just
  // empty.
  EXPECT_EQ(decodeProdTimerActionL(9), kNotFound);
  EXPECT_EQ(decodeProdTimerAction(9), "");
  EXPECT_EQ(decodeProdTimerActionAbbr(9), "");

  const tyRow hist[] = {{1, "Started", "Timer started"},
                        {2, "Paused", "Timer paused"},
                        {3, "Resumed", "Timer resumed"}};
  // The history actions are checked in one direction only, from value to text.
  for (const auto& r : hist) {
    EXPECT_EQ(decodeProdTimerHistAction(r.nValue), r.sKeyword);
    EXPECT_EQ(decodeProdTimerHistActionL(r.nValue), r.sDisplay);
  }
  EXPECT_EQ(decodeProdTimerHistAction(0), "");
  EXPECT_EQ(decodeProdTimerHistActionL(4), kNotFound);

  EXPECT_EQ(decodeYesNoL(1), "Yes");
  // -1 counts as yes just as 1 does, so the test is for nonzero and not for 1.
  EXPECT_EQ(decodeYesNoL(-1), "Yes");
  EXPECT_EQ(decodeYesNoL(0), "No");
}

}  // namespace
