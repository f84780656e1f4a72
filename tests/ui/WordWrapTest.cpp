// Measuring in a gadget's font, sizing to content, word wrap.
#include "UiTestEnv.h"

#include "platform/gui/Gui.h"
#include "ui/PreWindows.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int W = 28;

class WordWrap : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(guiOpenWindow(W, 0, 0, 400, 300, "wrap", GUI_WINDOW_INVISIBLE));
    registerWindow(W, "WWR(fmWrap)");
    label = jixTextGadget(0, 0, 300, 20, "", 0, "lblWrap");
  }
  void TearDown() override { jixCloseWindow(W); }
  int width(const std::string& s) { return getWrapTextWidth(W, label, s); }
  std::vector<std::string> lines(const std::string& s) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
      const size_t p = s.find('|', start);
      out.push_back(s.substr(start, p == std::string::npos ? std::string::npos : p - start));
      if (p == std::string::npos) return out;
      start = p + 1;
    }
  }
  int label = 0;
};

}  // namespace

// A text cut to fit its room keeps its longest start that fits with "...",
// never fewer characters than asked; a text that fits, or is that short,
// stays whole. The work follows the room: of a very long text no more is
// measured than the room has pixels.
TEST(CutToFit, TheLongestStartThatFitsWithItsEllipsisAtWorkThatFollowsTheRoom) {
  size_t nMeasured = 0;
  const auto width = [&nMeasured](const std::string& s) {
    nMeasured += s.size();
    return int(s.size()) * 10;
  };
  const struct {
    std::string sText;
    int nRoom;
    size_t nLeast;
    std::string sWant;
  } cases[] = {
      {"abcdefgh", 80, 0, "abcdefgh"},
      {"abcdefgh", 79, 0, "abcd..."},
      {"abcdefgh", 20, 0, "..."},
      {"abcdefgh", 20, 2, "ab..."},
      {"abcdefgh", 20, 8, "abcdefgh"},
      {"\xC3\xA9t\xC3\xA9 long", 60, 0, "\xC3\xA9t..."},  // measured here by its bytes
      {"", 10, 0, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(cutToFit(c.sText, c.nRoom, c.nLeast, width), c.sWant) << c.sText;
  nMeasured = 0;
  EXPECT_EQ(cutToFit(std::string(1000000, 'x'), 200, 0, width), std::string(17, 'x') + "...");
  EXPECT_LT(nMeasured, 10000u);
}

TEST_F(WordWrap, LinesFitAndKeepTheirWords) {
  const std::string text = "alpha beta gamma delta epsilon";
  EXPECT_EQ(wordWrapLine(W, label, text, width(text) + 5, -1, " ", "|", ""), text) << "fits: unchanged";
  // A break character must itself fit: room for the blank after "beta".
  const int max = width("alpha beta ") + 1;
  const std::vector<std::string> got = lines(wordWrapLine(W, label, text, max, -1, " ", "|", ""));
  ASSERT_GE(got.size(), 3u);
  std::string rejoined;
  for (const std::string& l : got) {
    EXPECT_LE(width(l), max) << l;
    EXPECT_NE(l.back(), ' ') << "no line ends with a space";
    rejoined += (rejoined.empty() ? "" : " ") + l;
  }
  EXPECT_EQ(rejoined, text);
  EXPECT_EQ(got[0], "alpha beta");
}

TEST_F(WordWrap, LongFirstWordIsCutOrOverruns) {
  const std::string text = "Extraordinarily long word";
  const int max = width("Extra");
  const std::vector<std::string> cut = lines(wordWrapLine(W, label, text, max, -1, " ", "|", ""));
  EXPECT_LE(width(cut[0]), max);
  EXPECT_EQ(cut[0].size(), (size_t)getFitLength(W, label, text, max));
  const std::vector<std::string> run = lines(wordWrapLine(W, label, text, max, 0, " ", "|", ""));
  EXPECT_EQ(run[0], "Extraordinarily") << "runs to the first space after it";
}

// A last word too wide for the line with no break after it runs to the end
// of the text: that is the last line, with no separator after it (an empty
// line below it would take a line of its gadget's room).
TEST_F(WordWrap, AWordRunningToTheEndIsTheLastLine) {
  const std::string text = "abc Extraordinarily";
  const int max = width("abc Ex");
  const int nWhole = width(text);
  for (int nHard : {0, nWhole + 10})
    EXPECT_EQ(wordWrapLine(W, label, text, max, nHard, " ", "|", ""), "abc|Extraordinarily") << nHard;
  EXPECT_EQ(wordWrapLine(W, label, "Extraordinarily", width("Extra"), 0, " ", "|", ""), "Extraordinarily");
}

TEST_F(WordWrap, BulletsHangAndLineEndsDoNotMatter) {
  const std::string text = "- one two three four five six\nplain line";
  const int max = width("- one two") + 2;
  const std::string a = wordWrap(W, label, text, max, -1, " ", "|", "- ");
  EXPECT_EQ(a, wordWrap(W, label, "- one two three four five six\r\nplain line", max, -1, " ", "|", "- "));
  const std::vector<std::string> got = lines(a);
  const int nIndent = getFitLength(W, label, std::string(text.size(), ' '), width("- "));
  ASSERT_GT(nIndent, 0);
  const std::string indent(nIndent, ' ');
  ASSERT_GE(got.size(), 3u);
  EXPECT_EQ(got[0].rfind("- ", 0), 0u);
  for (size_t i = 1; i + 1 < got.size(); ++i) EXPECT_EQ(got[i].rfind(indent, 0), 0u) << got[i];
  EXPECT_EQ(got.back(), "plain line") << "an unmarked line gets no indent";
  EXPECT_EQ(wordWrapLine(W, label, "abc", 1, -1, " ", "|", "    "), "abc") << "nothing past the indent fits";
  // A first line that fits past the indent, and a continuation whose first
  // character, wider, does not: the continuation is the last line, whole.
  const std::string sIndent = "    ";
  const int nRoom = width(sIndent + "i ");
  ASSERT_GT(width(sIndent + "W"), nRoom) << "the tests' font is proportional";
  for (int nHard : {-1, 0, nRoom})
    EXPECT_EQ(wordWrapLine(W, label, sIndent + "i WWWW", nRoom, nHard, " ", "|", sIndent),
              sIndent + "i|" + sIndent + "WWWW")
        << nHard;
}

TEST_F(WordWrap, SizingToContent) {
  EXPECT_EQ(getMaxTextWidth(100, "", "", "", ""), 100);
  EXPECT_GT(getMaxTextWidth(0, "a", "a much longer text"), getMaxTextWidth(0, "a"));
  const int b = jixButtonGadget(10, 0, 20, 25, "Go", 0, "btnGo");
  const int need = guiGadgetRequiredWidth(b);
  setGadgetWidth(b, need + 20, 1);
  EXPECT_EQ(guiGadgetWidth(b), need + 20);
  EXPECT_EQ(gnNextX, 10 + need + 20);
  setGadgetWidth(b, need - 10, 0);
  EXPECT_EQ(guiGadgetWidth(b), need);
  const int c = jixComboBoxGadget(0, 40, 10, 24, 0, "cboEmpty");
  setComboBoxWidth(c, 0);
  EXPECT_EQ(guiGadgetWidth(c), guiScrollBarWidth() + 4 * guiEdgeWidth());
  EXPECT_EQ(getComboBoxTextWidth(c), 0);
  EXPECT_GT(GetTextWidthForGadget("Text", b), 0);
  EXPECT_EQ(calcTextWidth(W, b, "Text"), GetTextWidthForGadget("Text", b));
}
