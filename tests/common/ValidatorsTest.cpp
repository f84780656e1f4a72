// Field validators: what passes, what fails, the one message each failure
// shows, and the normalised text of what passes.
#include <gtest/gtest.h>

#include <cstdlib>

#include "GuiEnv.h"
#include "platform/gui/Gui.h"
#include "BoxLog.h"
#include "TempHome.h"
#include "common/TimeText.h"
#include "startup/Prefs.h"
#include "common/Validators.h"
#include "startup/ProdLevel.h"

namespace {

// Message boxes go to a log file in a private folder instead of the screen.
class ValidatorsTest : public ::testing::Test {
 protected:
  // The dB checks depend on global range settings; these arguments give the -75.0 to 0.0 limits
  // quoted in the messages below.
  void SetUp() override {
    grGeneralOptions.nTimeFormat = 1;
    setProdGlobalsForRange(0, true);
  }
  // DbFields leaves a range up to 12 behind, so the globals are put back for whatever runs next.
  void TearDown() override { setProdGlobalsForRange(0, true); }
  // The messages shown since the last call, and forgets them.
  std::string boxes() { return log_.take(); }
  // Members are built in this order and destroyed in reverse, so the private folder stands for the
  // whole life of log_.
  jixtest::TempHome home_;
  jixtest::BoxLog log_;
};

TEST_F(ValidatorsTest, PlainNumberTests) {
  // IsNumeric takes blank text, a leading minus and a trailing comma, but no plus, no comma
  // between digits and no exponent. Digits alone are not enough either: 16777217 is refused.
  for (const char* s : {"", "  ", "000", "-5", "007", "1.50", ".5", "0.25", "1,", "12"})
    EXPECT_TRUE(IsNumeric(s)) << s;
  for (const char* s : {"+5", "1,5", "1.2.3", "abc", "1E3", "12a", "16777217", "1.5x"})
    EXPECT_FALSE(IsNumeric(s)) << s;

  for (const char* s : {"", "5", "-12", " 42 "}) EXPECT_TRUE(isValidInteger(s)) << s;
  for (const char* s : {"1.0", "1,", "x", "+3"}) EXPECT_FALSE(isValidInteger(s)) << s;

  // Looser than IsNumeric on signs and commas: a sign may stand alone and a comma works as the
  // decimal mark, but there may be one mark at most and the sign must come first.
  for (const char* s : {"", "+", "-", "+3", "-1.5", "1,5", "12"}) EXPECT_TRUE(validateNumberField(s)) << s;
  for (const char* s : {"1.2.3", "1.2,3", "3+", "1a", "--1"}) EXPECT_FALSE(validateNumberField(s)) << s;
  EXPECT_EQ(boxes(), "");
}

TEST_F(ValidatorsTest, TimeFields) {
  // Each pair is the text typed and the normalised text left in gsValidatedText. "90" becomes a
  // minute and a half, and "1:60" carries to "2:00.00", although "1:60.5" is refused further down.
  const std::pair<const char*, const char*> good[] = {
      {"1:30", "1:30.00"}, {"90", "1:30.00"},   {"1.30.5", "1:30.50"}, {"1:60", "2:00.00"},
      {"", ""},            {"e", "end"},        {"START", "start"},    {":5", "5.00"},
      {".", "0.00"},       {"1:.", "1:00.00"},  {"8.75", "8.75"},      {" 0 ", "0.00"},
  };
  for (const auto& [in, out] : good) {
    SCOPED_TRACE(in);
    EXPECT_TRUE(validateTimeField(in, "Fade", true, true, 0, true));
    EXPECT_EQ(gsValidatedText, out);
  }
  EXPECT_EQ(boxes(), "");

  // With the last argument false a zero time is stored as blank; with true, as in the table above,
  // it is stored as "0.00".
  EXPECT_TRUE(validateTimeField("0", "Fade", false, false, 0, false));
  EXPECT_EQ(gsValidatedText, "");
  EXPECT_TRUE(validateTimeFieldT("1.2345", "Fade", false, false, 0, true));
  EXPECT_EQ(gsValidatedText, "1.235");
  EXPECT_TRUE(validateTimeFieldD("65", "Fade", false, false, 0, true));
  EXPECT_EQ(gsValidatedText, "1:05.0");
  // The fifth argument is the reference time for the layout: 120000 is over a minute, so 5 seconds
  // gets its "0:".
  EXPECT_TRUE(validateTimeField("5", "Fade", false, false, 120000, true));
  EXPECT_EQ(gsValidatedText, "0:05.00");

  // Numbers too large for any time (2 to the 63rd and 80th) fail too, never
  // wrapping round to a small time.
  for (const char* s : {"1:60.5", "0:1234", "1:234.5", "1.5:30", "abc", "-5", "1:30:00", "x:30", "-1:30",
                        // a sign in either part, which the sum would hide (55 s, 0 s)
                        "1:-5", "2:-60", "1:-5.5", "-1:60",
                        "9223372036854775808:00", "1208925819614629174706176:00",
                        "1208925819614629174706176", "0:1208925819614629174706176", "35791:24"}) {
    gsValidatedText = "kept";
    // "35791:24" is well formed but comes to 2147484 s, or 2147484000 ms, just over the 2147483647
    // a 32-bit int holds.
    EXPECT_FALSE(validateTimeField(s, "Fade", true, true, 0, true)) << s;
    EXPECT_EQ(boxes(), std::string("Validation Error\tThe value in 'Fade' (") + s +
                           ") is not valid for a time field\n");
  }
  // The two flags after the label allow "start" and "end", in that order. Here "end" is not
  // allowed, and in the next case "start" is not; both get a different message from malformed
  // text. The message quotes the text as typed, with its leading space.
  EXPECT_FALSE(validateTimeField(" e", "Fade In", true, false, 0, true));
  EXPECT_EQ(boxes(), "Validation Error\tThe value in 'Fade In' ( e) is not valid for this field\n");
  EXPECT_FALSE(validateTimeField("start", "Start", false, true, 0, true));
  EXPECT_EQ(boxes(), "Validation Error\tThe value in 'Start' (start) is not valid for this field\n");
}

TEST_F(ValidatorsTest, TimeOfDayFields) {
  for (const char* s : {"9:30", "21:05:10", "9:30 PM", ":30", "", "12:00am", "23:59:59", "9:"})
    EXPECT_TRUE(validateTODField(s, "Time")) << s;
  EXPECT_EQ(boxes(), "");
  for (const char* s : {"24:00", "9:60", "9:30 XM", "930", "9:30:60", "-1:00", "a:00",
                        "9223372036854775808:00"}) {
    EXPECT_FALSE(validateTODField(s, "Time")) << s;
    EXPECT_EQ(boxes(), std::string("Validation Error\tThe value in 'Time' (") + s +
                           ") is not valid for a time-of-day field\n");
  }
}

// What the field takes is a time the time-of-day reader can read: an hour
// past noon with "PM" ("13:00 PM") would make the cue never start, so it is
// refused as the field is left, like any other time that cannot be.
TEST_F(ValidatorsTest, ATimeOfDayTakenIsOneTheCueCanStartAt) {
  // "0:15 PM" is taken, so what PM rules out is an hour above 12, not an hour of 0.
  const std::pair<const char*, bool> cases[] = {
      {"13:00 PM", false}, {"23:30:15 pm", false}, {"12:30 PM", true}, {"0:15 PM", true},
      {"11:59 PM", true},  {"12:00 am", true},     {"21:05", true},
  };
  for (const auto& [s, bTaken] : cases) {
    SCOPED_TRACE(s);
    EXPECT_EQ(validateTODField(s, "Time"), bTaken);
    EXPECT_EQ(stringToDateSeconds(s) != -1, bTaken) << "the reader agrees";
    EXPECT_EQ(boxes(), bTaken ? std::string()
                              : std::string("Validation Error\tThe value in 'Time' (") + s +
                                    ") is not valid for a time-of-day field\n");
  }
}

// An hour past noon beside "AM" names no morning hour: the field refuses it
// rather than start the cue in the afternoon; a file that holds one still reads.
TEST_F(ValidatorsTest, AnAfternoonHourMarkedAMIsRefused) {
  for (const char* s : {"13:00 AM", "23:15:30 am"}) {
    SCOPED_TRACE(s);
    EXPECT_FALSE(validateTODField(s, "Time"));
    EXPECT_EQ(boxes(), std::string("Validation Error\tThe value in 'Time' (") + s +
                           ") is not valid for a time-of-day field\n");
  }
  EXPECT_NE(stringToDateSeconds("13:00 AM"), -1);
}

TEST_F(ValidatorsTest, ComboBoxes) {
  // The result is the index of the matching item, or -99999 when none matches. The number before
  // the bracket and the text inside it both count, in either case: "127" and "7fh" find index 2.
  const std::vector<std::string> items = {"0 (00H)", "1 (01H)", "127 (7FH)"};
  EXPECT_EQ(validateCBOItems("1 (01h)", items, "Channel"), 1);
  EXPECT_EQ(validateCBOItems(" 127 ", items, "Channel"), 2);
  EXPECT_EQ(validateCBOItems("7fh", items, "Channel"), 2);
  EXPECT_EQ(validateCBOItems("", {}, "Channel"), -99999);
  // Items in mixed case are found as typed, and by their first word.
  EXPECT_EQ(validateCBOItems("Ch 2", {"Ch 1", "Ch 2"}, "Channel"), 1);
  EXPECT_EQ(validateCBOItems("off now", {"On", "Off"}, "Channel"), 1);
  EXPECT_EQ(boxes(), "");
  // The message shows the typed text in capitals and names the first and last items, with extra
  // spaces squeezed out.
  EXPECT_EQ(validateCBOItems("xyz", {"  Low  value", "High"}, "Range"), -99999);
  EXPECT_EQ(boxes(), "Validation Error\tThe value in 'Range' (XYZ) must be between Low value and High\n");
  // A blank first item is passed over when the range is named, so it runs from A; with no item
  // left to name, as in the last case, no message appears.
  EXPECT_EQ(validateCBOItems("xyz", {"", "A", "B"}, "Range"), -99999);
  EXPECT_EQ(boxes(), "Validation Error\tThe value in 'Range' (XYZ) must be between A and B\n");
  EXPECT_EQ(validateCBOItems("xyz", {" "}, "Range"), -99999);
  EXPECT_EQ(boxes(), "");
}

TEST_F(ValidatorsTest, ComboBoxGadget) {
  ASSERT_TRUE(jixtest::startGuiOffscreen());
  ASSERT_TRUE(guiOpenWindow(21, 0, 0, 200, 100, "Combo", GUI_WINDOW_INVISIBLE));
  ASSERT_TRUE(guiCreateCombo(4300, 5, 5, 120, 22, GUI_COMBO_EDITABLE));
  for (const char* s : {"0 (00H)", "1 (01H)", "127 (7FH)"}) guiAddGadgetItem(4300, -1, s);
  guiSetGadgetText(4300, "7fh");
  // Text and items both come from the gadget, and the result is again an index, so "7fh" gives 2,
  // not 127.
  EXPECT_EQ(validateCBOField(4300, "Value"), 2);
  guiSetGadgetText(4300, "200");
  EXPECT_EQ(validateCBOField(4300, "Value"), -99999);
  EXPECT_EQ(boxes(), "Validation Error\tThe value in 'Value' (200) must be between 0 (00H) and 127 (7FH)\n");
  guiCloseWindow(21);
}

TEST_F(ValidatorsTest, DbFields) {
  const std::pair<const char*, const char*> good[] = {
      {"-INF", "-INF"}, {"-inf", "-INF"}, {"-75", "-75.0"}, {"-6", "-6.0"}, {"0", "0.0"}, {"", ""},
      // A comma is read as the decimal mark it stands for.
      {"-6,5", "-6.5"}, {"-74,9", "-74.9"},
  };
  for (const auto& [in, out] : good) {
    EXPECT_TRUE(validateDbField(in, "Level")) << in;
    EXPECT_EQ(gsValidatedText, out);
  }
  EXPECT_EQ(boxes(), "");
  EXPECT_FALSE(validateDbField("-76", "Level"));
  EXPECT_EQ(boxes(),
            "Validation Error\tThe value in 'Level' (-76) is not valid for a dB level field.\r\n\r\n"
            "Please enter a dB level between -75.0 and 0.0, or -INF\n");
  EXPECT_FALSE(validateDbField("+3", "Level"));
  // The third argument, when true, suppresses the message. The comma reads as a point, so "-75,5"
  // is half a dB below the floor.
  EXPECT_FALSE(validateDbField("-75,5", "Level", true));
  EXPECT_FALSE(validateDbField("loud", "Level", true));
  EXPECT_EQ(gsValidatedText, "");
  EXPECT_NE(boxes(), "");

  // Raising the top to 12 lets +3 through, stored without its plus, and still refuses 12.5.
  setProdGlobalsForRange(12, false);
  EXPECT_TRUE(validateDbField("+3", "Level"));
  EXPECT_EQ(gsValidatedText, "3.0");
  EXPECT_FALSE(validateDbField("12.5", "Level", true));
  EXPECT_EQ(boxes(), "");

  // A change must carry a sign unless it is 0 or blank; a missing sign and a malformed number get
  // different messages.
  for (const char* s : {"0", "", "+3", "-1.5"}) EXPECT_TRUE(validateDbChangeField(s, "Change")) << s;
  EXPECT_EQ(boxes(), "");
  EXPECT_FALSE(validateDbChangeField("3", "Change"));
  EXPECT_EQ(boxes(), "Validation Error\tThe value in 'Change' (3) must start with + (to increase the "
                     "level) or - (to decrease the level)\n");
  EXPECT_FALSE(validateDbChangeField("+3x", "Change"));
  EXPECT_EQ(boxes(), "Validation Error\tThe value in 'Change' (+3x) is not valid for a dB level change field\n");
}

// A sign or a point typed alone holds no number: it is refused with the
// field's message, not taken as 0 dB or as no change.
TEST_F(ValidatorsTest, ALevelWithoutADigitIsRefused) {
  for (const char* s : {"+", "-", ".", "-,", "+."}) {
    SCOPED_TRACE(s);
    EXPECT_FALSE(validateDbField(s, "Level"));
    EXPECT_EQ(gsValidatedText, "");
    EXPECT_EQ(boxes(), std::string("Validation Error\tThe value in 'Level' (") + s +
                           ") is not valid for a dB level field.\r\n\r\n"
                           "Please enter a dB level between -75.0 and 0.0, or -INF\n");
  }
  for (const char* s : {"+", "-", "-.", "+,"}) {
    SCOPED_TRACE(s);
    EXPECT_FALSE(validateDbChangeField(s, "Change"));
    EXPECT_EQ(boxes(), std::string("Validation Error\tThe value in 'Change' (") + s +
                           ") is not valid for a dB level change field\n");
  }
  EXPECT_TRUE(validateDbField("-.5", "Level"));
  EXPECT_EQ(gsValidatedText, "-0.5");
  EXPECT_TRUE(validateDbChangeField("+.5", "Change"));
}

TEST_F(ValidatorsTest, PanFields) {
  for (const char* s : {"0", "500", "1000", ""}) EXPECT_TRUE(validatePanTextField(s, "Pan")) << s;
  EXPECT_EQ(boxes(), "");
  // 12.5 lies within 0 to 1000 but is refused because a pan value must be whole.
  for (const char* s : {"1001", "-1", "12.5", "left"}) {
    EXPECT_FALSE(validatePanTextField(s, "Pan")) << s;
    EXPECT_EQ(boxes(), std::string("Validation Error\tThe value in 'Pan' (") + s +
                           ") is not a valid pan value.\r\n\r\nPlease enter a pan value between 0 "
                           "(left) and 1000 (right).\n");
  }
}

TEST_F(ValidatorsTest, NetworkAddressesAndPorts) {
  EXPECT_TRUE(looksLikeIPAddress(" 10.0.0.1 "));
  // "999" passes without a single dot, so a true result does not mean the address is valid;
  // validateIPAddressFormat is the stricter test.
  EXPECT_TRUE(looksLikeIPAddress("999"));
  EXPECT_FALSE(looksLikeIPAddress("host.local"));
  EXPECT_FALSE(looksLikeIPAddress(""));

  for (const char* s : {"192.168.0.1", "", "010.0.0.255"}) EXPECT_TRUE(validateIPAddressFormat(s, "IP")) << s;
  EXPECT_EQ(boxes(), "");
  // Four parts of 0 to 255 are wanted, no more and no fewer; 9223372036854775808 is 2 to the 63rd,
  // too big for a signed 64-bit integer, and must not wrap into range.
  for (const char* s : {"192.168.0", "256.1.1.1", "1..2.3", "1.2.3.-4", "a.b.c.d", "1.2.3.4.5",
                        "1.2.3.9223372036854775808"}) {
    EXPECT_FALSE(validateIPAddressFormat(s, "IP")) << s;
    EXPECT_EQ(boxes(), std::string("Validation Error\tThe value in 'IP' (") + s +
                           ") is not a valid format for an IP Address\n");
  }

  for (const char* s : {"1", "65535", " 8000 "}) EXPECT_TRUE(validateIPPortNumber(s, "Port")) << s;
  EXPECT_EQ(boxes(), "");
  // 18446744073709551617 is 2 to the 64th plus 1, which would wrap to the valid port 1 in 64 bits.
  // Blank is refused here, unlike in the address field.
  for (const char* s : {"0", "65536", "", "80x", "9223372036854775808", "18446744073709551617"}) {
    EXPECT_FALSE(validateIPPortNumber(s, "Port")) << s;
    EXPECT_EQ(boxes(), std::string("Validation Error\tThe value in 'Port' (") + s +
                           ") must be in the range 1 to 65535\n");
  }

  // The first part goes into the lowest byte: 1 + 2 * 256 + 3 * 65536 + 4 * 16777216 is
  // 0x04030201. The part 300 becomes 0, not its low byte 0x2C, and missing parts count as 0.
  EXPECT_EQ(makeIPAddressFromString("1.2.3.4"), 0x04030201u);
  EXPECT_EQ(makeIPAddressFromString("1.2.300.4"), 0x04000201u);
  EXPECT_EQ(makeIPAddressFromString("1.2"), 0x0201u);
  EXPECT_EQ(makeIPAddressFromString(""), 0u);
  EXPECT_EQ(portIntToStr(-2), "");
  EXPECT_EQ(portIntToStr(58000), "58000");
  // Blank and -2 stand for each other in both directions, while text that holds no usable number
  // gives 0, which validateIPPortNumber refuses.
  EXPECT_EQ(portStrToInt(" "), -2);
  EXPECT_EQ(portStrToInt(" 10023 "), 10023);
  EXPECT_EQ(portStrToInt("abc"), 0);
  EXPECT_EQ(portStrToInt("1208925819614629174706176"), 0);
}

}  // namespace
