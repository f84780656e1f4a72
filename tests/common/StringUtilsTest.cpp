/*
 * Checks the text, path and file helpers by comparing their results with exact expected values,
 * many of them held in tables. The tests that touch the disk work in a jixtest::TempHome.
 * fileExistsDuringLoad depends on state: while a tyFileExistsScope object lives, its answers are
 * remembered, so the inner braces in those tests mark where remembering starts and stops. Some
 * tests also change globals, such as gbBooleansAsText and the loaded language texts, which the
 * helpers read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TempHome.h"
#include "common/common.h"
#include "startup/CommonText.h"
#include "startup/Lang.h"

namespace {

TEST(StringUtils, NumberMasks) {
  // Digits fill the mask from the right, and other characters are copied as they stand: 12345
  // becomes 12.345. A 0 place always shows a digit, while an unused # vanishes. A number that
  // doesn't fit gives an empty text: 1234567890 has ten digits for nine places, and -50 needs
  // three places, its sign included.
  struct { int64_t v; const char* mask; const char* out; } cases[] = {
      {12345, "#####0.000", "12.345"}, {5, "#####0.000", "0.005"}, {0, "#####0.000", "0.000"},
      {1234567890, "#####0.000", ""},  {7, "00", "07"},            {-5, "##0", "-5"},
      {5, "#:##", ":5"},               {42, "__0", "42"},          {-50, "##", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatNumberMask(int32_t(c.v), c.mask), c.out) << c.v << " " << c.mask;
    EXPECT_EQ(formatNumberMask64(c.v, c.mask), c.out);
  }
  // This value is beyond 32 bits, so it is tried with the 64-bit form alone.
  EXPECT_EQ(formatNumberMask64(12345678901LL, "###########"), "12345678901");
}

TEST(StringUtils, NumbersAndFlagsAsText) {
  // 2.25 is held exactly in binary, so it lies halfway between 2.2 and 2.3 and goes to the even
  // digit.
  EXPECT_EQ(singleToString1(2.25f), "2.2");
  EXPECT_EQ(singleToString1(-75.0f), "-75.0");
  // Only exactly -1 means "no change". A value a hair away is written as a number, even though its
  // three decimals look the same.
  EXPECT_EQ(singleToStringOrNoChange(-1.0f), "(no change)");
  EXPECT_EQ(singleToStringOrNoChange(-1.0001f), "-1.000");
  EXPECT_EQ(intToStrBWZ(0), "");
  EXPECT_EQ(intToStrBWZ(-3), "-3");
  EXPECT_EQ(absInt(-7), 7);
  EXPECT_EQ(absInt(INT32_MAX), INT32_MAX);
  EXPECT_EQ(absInt(-INT32_MAX), INT32_MAX);
  // The lowest 32-bit number has no positive counterpart and comes back negative, so a caller
  // can't rely on a result of 0 or more.
  EXPECT_EQ(absInt(INT32_MIN), INT32_MIN);
  EXPECT_EQ(passValue(-12), -12);
  EXPECT_EQ(boolToConstString(true), "#True");
  // This global chooses between words and digits for flags. It is set back to false below, which
  // the next check needs.
  gbBooleansAsText = true;
  EXPECT_EQ(booleanToString(false), "False");
  gbBooleansAsText = false;
  EXPECT_EQ(booleanToString(true), "1");
  // Reading accepts these exact spellings only. Case matters, and any other text is false.
  for (const char* t : {"True", "Y", "1"}) EXPECT_TRUE(stringToBoolean(t)) << t;
  for (const char* t : {"true", "y", "0", "", "Yes"}) EXPECT_FALSE(stringToBoolean(t)) << t;
  EXPECT_EQ(stringNVL("  ", "x"), "x");
  EXPECT_EQ(stringNVL(" a ", "x"), " a ");
  // Positions count from 1, and 0 means not found. An empty search text is not found either.
  EXPECT_EQ(InStr("abcabc", "ca"), 3);
  EXPECT_EQ(InStr("", "a"), 0);
  EXPECT_EQ(InStr("abc", ""), 0);
  EXPECT_EQ(InStr("éa", "a"), 2);  // positions count characters
  // Each capital letter sets one bit, from A at bit 0 to Z at bit 25. The small c and the digit
  // set nothing.
  EXPECT_EQ(lettersToBitMask("AZc1B"), (1u << 0) | (1u << 1) | (1u << 25));
}

TEST(StringUtils, CharacterFilters) {
  EXPECT_TRUE(checkValidChars("", "0123456789"));
  EXPECT_TRUE(checkValidChars("123", "0123456789"));
  EXPECT_FALSE(checkValidChars("a1", "0123456789"));
  EXPECT_EQ(removeInvalidChars("a1b2é", "0123456789é"), "12é");
  // The last two arguments are the starting positions in the text and in the set, both counted
  // from 1.
  EXPECT_EQ(findFirstCharNotIn("  ab", " ", 1, 1), 3);
  EXPECT_EQ(findFirstCharNotIn("aaa", "a", 1, 1), 0);
  EXPECT_EQ(findFirstCharNotIn("ab", "ba", 1, 2), 2);  // the set searched from its 2nd character
  // A line feed becomes a space, and spaces at the ends are then trimmed. The carriage return
  // stays.
  EXPECT_EQ(removeLineFeeds(" a\nb\r\n"), "a b\r");
  // The flag decides whether carriage returns survive; tabs and other control characters go either
  // way.
  EXPECT_EQ(removeNonPrintingChars("a\tb\rc\x01", true), "ab\rc");
  EXPECT_EQ(removeNonPrintingChars("a\rb", false), "ab");
  // The length is given because a string built from the literal alone would already stop at the
  // null.
  EXPECT_EQ(trimAtNull(std::string("ab\0cd", 5)), "ab");
  // Each noise character turns into a carriage return and spaces are dropped. Between quotes the
  // inner spaces stay, but the one before the closing quote goes.
  EXPECT_EQ(removeNoiseChars(" go | \"a  b \" |x ", "|"), "go\r\"a  b\"\rx");
  EXPECT_EQ(removeNoiseChars("a b", ""), "ab");
  // A quote left open is closed at the end.
  EXPECT_EQ(removeNoiseChars("\"open", "|"), "\"open\"");
}

TEST(StringUtils, PathPieces) {
  EXPECT_EQ(getFileNamePart("C:\\a\\b.wav"), "b.wav");
  // When the text starts with a quote, the path ends at the matching one and the rest is ignored.
  EXPECT_EQ(getFileNamePart("\"/x/y z.wav\" extra"), "y z.wav");
  EXPECT_EQ(getFileNamePart("/mixed\\seps/last"), "last");
  EXPECT_EQ(getFileNamePart("plain.wav"), "plain.wav");
  EXPECT_EQ(getFileNamePart("/x/\"Intro\" take 2.wav"), "\"Intro\" take 2.wav") << "a quote inside a name is kept";
  EXPECT_EQ(getExtensionPart("/x/\"Intro\".wav"), "wav");
  EXPECT_EQ(getFileNamePart("/folder/"), "");
  EXPECT_EQ(getFileNamePart("\""), "");
  EXPECT_EQ(getFileNamePart(""), "");
  EXPECT_EQ(ignoreExtension("my file.wav"), "my file");
  // A space after the dot means that what follows is not taken as an extension.
  EXPECT_EQ(ignoreExtension("my.file name"), "my.file name");
  EXPECT_EQ(ignoreExtension("/a.b/c"), "/a.b/c");
  EXPECT_EQ(getExtensionPart("/v/Clip.Final.MP4"), "MP4");
  EXPECT_EQ(getExtensionPart("/a.b/c"), "");  // a dot in a folder's name is no extension
  EXPECT_EQ(getExtensionPart("noext"), "");
  EXPECT_EQ(lowerCaseText(upperCaseText("Ab-z")), "ab-z");
  // The result ends with a separator of the kind the path uses, added if it is lacking. A bare
  // name is only trimmed.
  EXPECT_EQ(getLastPathComponent("C:\\a\\b"), "b\\");
  EXPECT_EQ(getLastPathComponent("C:\\a\\b\\"), "b\\");
  EXPECT_EQ(getLastPathComponent("a/b/"), "b/");
  EXPECT_EQ(getLastPathComponent(" name "), "name");
  // The root comes back in capitals with its separator. For a network path it is the server part,
  // and a text without any separator has no root.
  EXPECT_EQ(getPathRoot("c:\\x\\y"), "C:\\");
  EXPECT_EQ(getPathRoot("\\\\srv\\share\\x"), "\\\\SRV\\");
  EXPECT_EQ(getPathRoot("relative\\path"), "RELATIVE\\");
  EXPECT_EQ(getPathRoot("nothing"), "");
  EXPECT_EQ(getPathRoot("/"), "/");
  EXPECT_EQ(getDriveTypeCached("/"), getDriveTypeCached(getPathRoot("/")));
  EXPECT_NE(getDriveTypeCached("/"), 1);
  EXPECT_EQ(getDriveTypeCached(""), 0);
  // A root that can't be found gives 1, an empty one 0.
  EXPECT_EQ(getDriveTypeCached("/no/such/root/"), 1);
}

TEST(StringUtils, FilesFoldersAndThePlaceHolder) {
  jixtest::TempHome home;
  registerLanguages();
  LoadLanguage("ENUS", 0);
  loadCommonText();
  std::string file = home.path() + "/f.txt";
  jixtest::writeFile(file, "x");
  EXPECT_TRUE(FileExists(file));
  // FileExists is true for a folder as well, whereas FolderExists is false for a file.
  EXPECT_TRUE(FileExists(home.path()));
  EXPECT_FALSE(FileExists(home.path() + "/missing"));
  // The place holder text counts as an existing file although nothing on the disk has that name.
  EXPECT_TRUE(FileExists(grText.sPlaceHolder));
  EXPECT_EQ(grText.sPlaceHolder, "[Place Holder]");
  EXPECT_TRUE(FolderExists(home.path()));
  EXPECT_FALSE(FolderExists(file));
  EXPECT_EQ(getSpecialFolder(CSIDL_APPDATA), home.config() + "/");
  EXPECT_EQ(getSpecialFolder(CSIDL_PERSONAL), home.documents() + "/");
  EXPECT_EQ(getSpecialFolder(0x7777), "");
}

// Within a load's scope each path keeps the answer it had when first asked,
// whatever order the passes ask in; after the scope the file system answers.
TEST(StringUtils, FileExistsDuringLoadAnswersAsFirstFound) {
  jixtest::TempHome home;
  std::vector<std::string> paths;
  for (int i = 0; i < 6; ++i) paths.push_back(home.path() + "/f" + std::to_string(i) + ".wav");
  for (int i = 0; i < 6; i += 2) jixtest::writeFile(paths[i], "x");  // the even ones exist
  {
    const tyFileExistsScope scope;
    // This first round fixes the answers; the loop below then turns the disk the other way round.
    for (const auto& p : paths) fileExistsDuringLoad(p);  // the reader's order
    // The odd ones appear and the even ones go: the scope does not see it.
    for (int i = 0; i < 6; ++i) {
      if (i % 2) jixtest::writeFile(paths[i], "x");
      else std::filesystem::remove(paths[i]);
    }
    // The last order asks for the same path twice in a row, so a repeated question is covered too.
    const int orders[][6] = {{0, 1, 2, 3, 4, 5}, {5, 4, 3, 2, 1, 0}, {2, 3, 0, 5, 1, 4}, {3, 3, 4, 4, 0, 0}};
    for (const auto& order : orders)
      for (int i : order) EXPECT_EQ(fileExistsDuringLoad(paths[i]), i % 2 == 0) << i;
  }
  // The scope ended at the brace above, so the answers now follow the disk, where only the odd
  // files are left.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(fileExistsDuringLoad(paths[i]), i % 2 == 1) << i;
}

// A folder missing when first asked keeps that answer for the scope alone: a
// folder made during a load is seen by the next one. A folder that is there
// answers for none of its files.
TEST(StringUtils, FileExistsDuringLoadKeepsAMissingFolderForTheScope) {
  jixtest::TempHome home;
  const std::string gone = home.path() + "/Sound", there = home.path() + "/Here";
  std::filesystem::create_directories(there);
  {
    const tyFileExistsScope scope;
    EXPECT_FALSE(fileExistsDuringLoad(gone + "/a.wav"));
    EXPECT_FALSE(fileExistsDuringLoad(there + "/a.wav"));
    std::filesystem::create_directories(gone);
    jixtest::writeFile(gone + "/b.wav", "x");
    jixtest::writeFile(there + "/b.wav", "x");
    jixtest::writeFile(gone + "/c.wav", "x");
    // This path was not asked for before. The answer is still false because the question about
    // a.wav found the whole folder missing.
    EXPECT_FALSE(fileExistsDuringLoad(gone + "/b.wav"));
    EXPECT_FALSE(fileExistsDuringLoad(gone + "/c.wav"));  // straight after another of its folder
    // This folder was there at the first question, so a path not yet asked for is looked up on the
    // disk and found.
    EXPECT_TRUE(fileExistsDuringLoad(there + "/b.wav"));
    EXPECT_FALSE(fileExistsDuringLoad(gone + "/c.wav"));
  }
  const tyFileExistsScope next;
  EXPECT_TRUE(fileExistsDuringLoad(gone + "/b.wav"));
  EXPECT_TRUE(fileExistsDuringLoad(gone + "/c.wav"));
  // This file was never written, so a fresh scope doesn't find it either.
  EXPECT_FALSE(fileExistsDuringLoad(gone + "/a.wav"));
}

}  // namespace

// A name read from a file becomes one safe name in a folder: no way out of
// it, no control character, never too long, the same each time; a name that
// was safe stays itself, and two long names stay apart.
TEST(SafeFileNamePart, ANameFromAFileIsOneSafeNameOfBoundedLength) {
  const struct {
    std::string sName;
    size_t nMost;
    std::string sWant;
  } cases[] = {
      {"Show_5EED", 255, "Show_5EED"},
      {"Hamlet – Act 1 (final).wav", 255, "Hamlet – Act 1 (final).wav"},
      {"../../../../x/evil", 255, ".._.._.._.._x_evil"},
      {"a\nb\tc\x7f", 255, "a_b_c_"},
      {"..", 255, "__"},
      {".", 255, "_"},
      {"", 255, "_"},
      {std::string(20, 'x'), 20, std::string(20, 'x')},
  };
  for (const auto& c : cases) EXPECT_EQ(safeFileNamePart(c.sName, c.nMost), c.sWant) << c.sName;
  const std::string sLong(5000, 'L'), sOther = std::string(4999, 'L') + "M";
  // The two names differ only in their last letter, far beyond the cut. A shortened name is 31
  // bytes of the original, "~" and eight more characters, and those eight must depend on the whole
  // name to keep the two apart.
  const std::string a = safeFileNamePart(sLong, 40), b = safeFileNamePart(sOther, 40);
  EXPECT_EQ(a.size(), 40u);
  EXPECT_EQ(a.substr(0, 31), std::string(31, 'L'));
  EXPECT_EQ(a[31], '~');
  EXPECT_NE(a, b) << "long names stay apart";
  EXPECT_EQ(safeFileNamePart(sLong, 40), a) << "the same every time";
  // Cut between whole characters of two bytes.
  std::string sLetters;
  for (int i = 0; i < 100; ++i) sLetters += "\xC3\xA9";
  const std::string c = safeFileNamePart(sLetters, 40);
  // Each letter takes two bytes, so a cut at 31 would split the sixteenth. The cut moves back to
  // 30 bytes, fifteen whole letters, and "~" follows there.
  EXPECT_EQ(c.substr(0, 30), sLetters.substr(0, 30));
  EXPECT_EQ(c[30], '~');
}
