// Hexadecimal conversions.
#include <gtest/gtest.h>

#include "common/Hex.h"

namespace {

// Both helpers keep just the low eight bits of the number: 256 is 0x100 and shows "00", 511 is
// 0x1FF and shows "FF".
TEST(Hex, NumbersToDigits) {
  const std::pair<int, const char*> two[] = {{0, "00"}, {10, "0A"}, {255, "FF"}, {256, "00"},
                                             {511, "FF"}, {-1, "FF"}};
  for (const auto& [n, s] : two) {
    EXPECT_EQ(decToHex2(n), s) << n;
    EXPECT_EQ(byteToHex2(n), s) << n;
  }
  EXPECT_EQ(intToHex6(255), "0000FF");
  EXPECT_EQ(intToHex6(0xFF8000), "FF8000");
  EXPECT_EQ(intToHex6(0xFFFFFF), "FFFFFF");
  EXPECT_EQ(intToHex6(0x1234567), "123456");  // cut to its first six digits
  // As 32 bits, -1 has eight F digits, and the cut leaves six of them.
  EXPECT_EQ(intToHex6(-1), "FFFFFF");
}

TEST(Hex, TextsAndDigitPairs) {
  // The second argument is the byte count wanted. -1 takes the text's own length, 3 fills "AB" up
  // with 00, and 2 cuts "ABC" short.
  EXPECT_EQ(stringToHexString("AB", -1), "4142");
  EXPECT_EQ(stringToHexString("AB", 3), "414200");
  EXPECT_EQ(stringToHexString("ABC", 2), "4142");
  EXPECT_EQ(stringToHexString("", -1), "");
  EXPECT_EQ(stringToHexString("\xC3\xA9", -1), "E9");      // U+00E9
  EXPECT_EQ(stringToHexString("\xE2\x82\xAC", -1), "AC");  // U+20AC keeps its low byte

  EXPECT_EQ(hexStringToString("414243"), "ABC");
  // A lone last digit counts as the high half of its byte, so "4" reads as 0x40, which is "@".
  EXPECT_EQ(hexStringToString("4"), "@");
  EXPECT_EQ(hexStringToString("4a4B"), "JK");
  EXPECT_EQ(hexStringToString(""), "");
  // The byte E9 is taken as the character U+00E9 and comes back as its two UTF-8 bytes.
  EXPECT_EQ(hexStringToString("E9"), "\xC3\xA9");

  uint8_t buf[3] = {9, 9, 9};
  // The result is the number of bytes stored. Five pairs are offered, and the size argument stops
  // the writing at three.
  EXPECT_EQ(hexStringToBuffer("0102030405", buf, 3), 3);
  EXPECT_EQ(buf[0], 1);
  EXPECT_EQ(buf[1], 2);
  EXPECT_EQ(buf[2], 3);
  uint8_t big[4] = {};
  EXPECT_EQ(hexStringToBuffer("F07", big, 4), 2);
  EXPECT_EQ(big[0], 0xF0);
  EXPECT_EQ(big[1], 0x70);
}

TEST(Hex, DigitsToNumbers) {
  // A character that is no hex digit gives 0, just as "0" does, so a caller can't tell the two
  // apart by the result.
  const std::pair<const char*, int> digits[] = {{"F", 15}, {"f", 15}, {"g", 0}, {"0", 0},
                                                {"9", 9}, {"a", 10}, {"", 0}, {"#", 0}};
  for (const auto& [s, n] : digits) EXPECT_EQ(hexCharToInt(s), n) << s;

  EXPECT_EQ(stringHexToLong("  ff8000 "), 0xFF8000);
  EXPECT_EQ(stringHexToLong(""), 0);
  EXPECT_EQ(stringHexToLong("7FFFFFFF"), 0x7FFFFFFF);
  // The result is a signed 32-bit number, so eight F digits read as -1.
  EXPECT_EQ(stringHexToLong("FFFFFFFF"), -1);
  EXPECT_EQ(stringHexToLong("123456789"), 0x23456789);  // the last eight digits count
}

}  // namespace
