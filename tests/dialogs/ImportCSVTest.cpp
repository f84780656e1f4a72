// A lighting console's exported show file: its cue list block, the cue rows
// taken from it, the page and "When Required" texts in the labels, and files
// that are not such a show file refused whole with the reason.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "TempHome.h"
#include "dialogs/fmImportCSV.h"

namespace {

class ImportCSV : public ::testing::Test {
protected:
  std::string write(const std::string& sText) {
    const std::string s = home.path() + "/show.csv";
    std::ofstream(s, std::ios::binary) << sText;
    return s;
  }
  // A row with field 2 "Cue", the number, the label and column W.
  static std::string row(const std::string& sNo, const std::string& sLabel, const std::string& sW = "") {
    std::string s = "1,Cue,1," + sNo + ",x," + sLabel;
    for (int n = 7; n <= 22; ++n) s += ",";
    return s + "," + sW;
  }
  jixtest::TempHome home;
};

TEST_F(ImportCSV, TakesTheFirstRowOfEachCueNumberBetweenTheMarkers) {
  const std::string sFile = write("IDENT 3:0\r\n  START_TARGETS  \r\n" + row("1", " Top ") + "\n" + row("5", "Five") +
                                  "\r" + row("5", "Later five", "X") + "\n" + row("7", "Off", "1") +
                                  "\n1,\"Cue\",1,9,x,Quoted\n1,Cue,1,10,x,Half,way\n1,Cue,1,11\nno comma here\n"
                                  "END_TARGETS\n" + row("12", "After the end") + "\n");
  ASSERT_EQ(importETC_CueList(sFile).nResult, tyCSVRead::kOk);
  ASSERT_EQ(gnETCCueCount, 5);
  const struct { const char *no, *label; bool enabled; } want[] = {
      {"1", "Top", true}, {"5", "Five", true}, {"7", "Off", false}, {"10", "Half", true}, {"11", "", true}};
  for (int n = 0; n < 5; ++n) {
    EXPECT_EQ(gaETCCue[n].sCueNo, want[n].no) << n;
    EXPECT_EQ(gaETCCue[n].sLabel, want[n].label) << n;
    EXPECT_EQ(gaETCCue[n].bEnabled, want[n].enabled) << n;
  }
}

TEST_F(ImportCSV, AStartLineWithTrailingCommasNeverStartsTheBlock) {
  EXPECT_EQ(importETC_CueList(write("START_TARGETS,,,\n" + row("1", "A") + "\nEND_TARGETS\n")).nResult,
            tyCSVRead::kNoCueList);
  EXPECT_EQ(gnETCCueCount, 0);
}

// A block with no cue row in it is a show file of no cues; a file without
// the block is none at all, and says so.
TEST_F(ImportCSV, AFileWithoutTheCueListBlockIsRefusedForItsLack) {
  EXPECT_EQ(importETC_CueList(write("START_TARGETS\n1,Group,1\nEND_TARGETS\n")).nResult, tyCSVRead::kOk);
  EXPECT_EQ(gnETCCueCount, 0);
  EXPECT_EQ(importETC_CueList(write("IDENT 3:0\n" + row("1", "A") + "\nEND_TARGETS\n")).nResult, tyCSVRead::kNoCueList);
  EXPECT_EQ(gnETCCueCount, 0);
}

// n cue rows, each of a number of its own, and one more row of the first
// number, which is no cue of its own.
std::string manyCueRows(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += ",Cue,," + std::to_string(i) + "\n";
  return s;
}

TEST_F(ImportCSV, TakesAsManyCuesAsAShowHolds) {
  ASSERT_EQ(importETC_CueList(write("START_TARGETS\n" + manyCueRows(kMaxCSVCues) + ",Cue,,1\n")).nResult,
            tyCSVRead::kOk);
  EXPECT_EQ(gnETCCueCount, kMaxCSVCues);
}

// A console writes its show file as 8-bit text in its code page: a label
// that is not UTF-8 is read as Windows-1252, one that is UTF-8 as it stands.
TEST_F(ImportCSV, ReadsEightBitLabelsAsWindows1252AndUtf8AsItStands) {
  const struct { const char* sWhat; std::string sLabel, sRead; } cases[] = {
      {"an accented letter", "Caf\xE9", "Caf\xC3\xA9"},
      {"quotation marks of the code page", "\x93Go\x94", "\xE2\x80\x9CGo\xE2\x80\x9D"},
      {"a cut UTF-8 sequence", "Caf\xC3", "Caf\xC3\x83"},
      {"a byte never UTF-8", "A\xFF", "A\xC3\xBF"},
      {"UTF-8", "Sc\xC3\xA8ne", "Sc\xC3\xA8ne"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sWhat);
    const tyCSVReadResult r = importETC_CueList(write("START_TARGETS\n" + row("1", c.sLabel) + "\nEND_TARGETS\n"));
    ASSERT_EQ(r.nResult, tyCSVRead::kOk) << "line " << r.nLine;
    ASSERT_EQ(gnETCCueCount, 1);
    EXPECT_EQ(gaETCCue[0].sLabel, c.sRead);
  }
}

// A cue row that stops short of a field takes that field as empty: a row
// without its number is the cue of the empty number, once.
TEST_F(ImportCSV, AShortCueRowTakesItsMissingFieldsAsEmpty) {
  const std::string s22 = "1,Cue,1,8,x,Eight,,,,,,,,,,,,,,,,";  // 22 fields: no column W
  const struct { std::string rows; int count; const char *no, *label; bool enabled; } cases[] = {
      {",Cue", 1, "", "", true},
      {"1,Cue,1", 1, "", "", true},
      {"1,Cue,1,7", 1, "7", "", true},
      {"1,Cue,1,7,x", 1, "7", "", true},
      {"1,Cue,1,7,x,Seven", 1, "7", "Seven", true},
      {s22, 1, "8", "Eight", true},
      {s22 + ",W", 1, "8", "Eight", false},
      {"1,Cue\n1,Cue,1,,x,Second", 1, "", "", true},
      {"Cue,", 0, "", "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows);
    const tyCSVReadResult r = importETC_CueList(write("START_TARGETS\n" + c.rows + "\nEND_TARGETS\n"));
    ASSERT_EQ(r.nResult, tyCSVRead::kOk) << "line " << r.nLine;
    ASSERT_EQ(gnETCCueCount, c.count);
    if (c.count == 0) continue;
    EXPECT_EQ(gaETCCue[0].sCueNo, c.no);
    EXPECT_EQ(gaETCCue[0].sLabel, c.label);
    EXPECT_EQ(gaETCCue[0].bEnabled, c.enabled);
  }
}

// Each refusal names its reason and leaves no cue from the file or from the read before.
TEST_F(ImportCSV, RefusesWhatIsNotAShowFileWithItsReason) {
  const std::string sGood = "START_TARGETS\n" + row("1", "A") + "\nEND_TARGETS\n";
  const struct { std::string text; tyCSVRead result; int line; } cases[] = {
      {std::string("START_TARGETS\n1,Cue,1,2,x,A") + '\0' + "B\n", tyCSVRead::kNotText, 2},
      {"START_TARGETS\n" + manyCueRows(kMaxCSVCues + 1), tyCSVRead::kTooManyCues, kMaxCSVCues + 2},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(importETC_CueList(write(sGood)).nResult, tyCSVRead::kOk);
    ASSERT_EQ(gnETCCueCount, 1);
    const tyCSVReadResult r = importETC_CueList(write(c.text));
    EXPECT_EQ(r.nResult, c.result) << c.text;
    EXPECT_EQ(r.nLine, c.line) << c.text;
    EXPECT_EQ(gnETCCueCount, 0) << c.text;
    EXPECT_TRUE(gaETCCue.empty()) << c.text;
  }
  EXPECT_EQ(importETC_CueList(home.path() + "/missing.csv").nResult, tyCSVRead::kCannotOpen);
  EXPECT_EQ(importETC_CueList(home.path()).nResult, tyCSVRead::kCannotOpen);
}

TEST_F(ImportCSV, RefusesAHugeFileWithoutReadingIt) {
  const std::string sFile = home.path() + "/huge.csv";
  const int fd = ::open(sFile.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, int64_t{1} << 30), 0);  // sparse: no disk is used
  ::close(fd);
  EXPECT_EQ(importETC_CueList(sFile).nResult, tyCSVRead::kTooBig);
  EXPECT_EQ(gnETCCueCount, 0);
  ::unlink(sFile.c_str());
}

TEST(ImportCSVLabel, PageMarkerDescriptionAndWhenRequired) {
  const std::string sLong(32767, 'x'), sDigits(65535, '7');
  const struct { std::string label, mark, page, descr, whenReqd; } cases[] = {
      {"Act 1 P12 Opening", "", "P12", "Act 1  Opening", ""},
      {"p5", "", "p5", "", ""},
      {"Page 3", "", "", "Page 3", ""},
      {"P12a", "", "", "P12a", ""},
      {"P.12", "", "", "P.12", ""},
      {"Intro;P7 end", "", "P7", "Intro; end", ""},
      {"Scene / Door / Bell", "/", "", "Scene", "Bell"},
      {"Scene / Door", "/", "", "Scene", "Door"},
      {"Scene", "/", "", "Scene", ""},
      {"Scene / Door", " ", "", "Scene / Door", ""},
      // A mark of several bytes splits between whole characters.
      {"Scene \xE2\x80\x93 Door \xE2\x80\x93 Bell", "\xE2\x80\x93", "", "Scene", "Bell"},
      {"Sc\xC3\xA8ne \xE2\x80\x94 T\xC3\xBCr", " \xE2\x80\x94x", "", "Sc\xC3\xA8ne", "T\xC3\xBCr"},
      // Labels far longer than any console writes: the marker is found and
      // taken whole wherever it starts and however long it is.
      {sLong + " P1", "", "P1", sLong + " ", ""},
      {sLong + "x P1 / Bell", "/", "P1", sLong + "x", "Bell"},
      {"a P" + sDigits + " b", "", "P" + sDigits, "a  b", ""},
      {"P" + sDigits, "", "P" + sDigits, "", ""},
  };
  for (const auto& c : cases) {
    const std::string sWhat = c.label.substr(0, 40) + " (" + std::to_string(c.label.size()) + " bytes)";
    const tyETCLabelParts r = splitETCLabel(c.label, c.mark);
    EXPECT_EQ(r.sPage, c.page) << sWhat;
    EXPECT_EQ(r.sDescr, c.descr) << sWhat;
    EXPECT_EQ(r.sWhenReqd, c.whenReqd) << sWhat;
  }
  const struct { std::string label; size_t start, length; } markers[] = {
      {"Act 1 P12 Opening", 7, 3},
      {"a  P3", 4, 2},
      {"no marker", 0, 0},
      {"", 0, 0},
      {sLong + " P1", 32769, 2},
      {"P" + sDigits, 1, 65536},
  };
  for (const auto& m : markers) {
    const tyPageMarker p = findPageInLabel(m.label);
    EXPECT_EQ(p.nStart, m.start) << m.label.substr(0, 40);
    EXPECT_EQ(p.nLength, m.length) << m.label.substr(0, 40);
  }
}

// A show file saved again in an editor or a spreadsheet as UTF-8 begins
// with the byte-order mark; its cue list starts on that first line all the
// same.
TEST_F(ImportCSV, AFileSavedWithTheUtf8MarkStartsItsListOnItsFirstLine) {
  const std::string sMark = "\xEF\xBB\xBF";
  for (const std::string& sEnd : {std::string("\r\n"), std::string("\n")}) {
    const tyCSVReadResult r =
        importETC_CueList(write(sMark + "START_TARGETS" + sEnd + row("1", "Sc\xC3\xA8ne") + sEnd + "END_TARGETS" + sEnd));
    ASSERT_EQ(r.nResult, tyCSVRead::kOk);
    ASSERT_EQ(gnETCCueCount, 1);
    EXPECT_EQ(gaETCCue[0].sCueNo, "1");
    EXPECT_EQ(gaETCCue[0].sLabel, "Sc\xC3\xA8ne");
  }
  // The mark is taken off only where a file begins: elsewhere it is text.
  EXPECT_EQ(importETC_CueList(write("\n" + sMark + "START_TARGETS\n" + row("1", "A") + "\nEND_TARGETS\n")).nResult,
            tyCSVRead::kNoCueList);
}

}  // namespace
