// Sub-cue and item setting codecs.
#include <gtest/gtest.h>

#include "common/Codecs.h"

namespace {

// Pins the keywords and numbers of sub-cue and item settings, so that a value encoded and decoded
// again stays the same. Plain tables go through one shared helper that checks both directions,
// while settings that also have a display text are looped over with local row types. Around the
// tables stand the edge cases: the number after the last, wrong case, and alternative spellings.
// Many codecs answer an unknown keyword with 0, which for some is "not set" and for others a real
// setting.
const std::string kNotFound = "##### String not found! #####";

struct tyRow {
  int nValue;
  const char* sKeyword;
};

// The codec functions are passed as deduced types, so any pair with fitting arguments works.
// Numbers and keywords must both be unique within the rows, because each row is checked in both
// directions.
template <typename D, typename E>
void checkBothWays(const std::vector<tyRow>& rows, D decode, E encode) {
  for (const auto& r : rows) {
    SCOPED_TRACE(r.sKeyword);
    EXPECT_EQ(decode(r.nValue), r.sKeyword);
    EXPECT_EQ(encode(r.sKeyword), r.nValue);
  }
}

TEST(SubCodecs, PlainTablesBothWays) {
  checkBothWays({{0, ""}, {1, "as_cue"}, {2, "as_prev_sub"}, {3, "ae_prev_sub"}, {4, "manual"}},
                decodeRelStartMode, encodeRelStartMode);
  // Case counts. The 0 returned for a word that does not match is also the value of the empty
  // keyword.
  EXPECT_EQ(encodeRelStartMode("AS_CUE"), 0);
  EXPECT_EQ(decodeRelStartMode(5), "");

  checkBothWays({{0, ""}, {1, "stop"}, {2, "fadeout"}, {3, "release"}, {4, "track"}, {5, "pause"},
                 {6, "resume"}, {7, "pausehib"}, {8, "fadeouthib"}, {9, "resumehib"},
                 {10, "resumehibnext"}, {11, "stopall"}, {12, "pauseall"}},
                decodeSFRAction, encodeSFRAction);
  EXPECT_EQ(decodeSFRAction(13), "");
  EXPECT_EQ(encodeSFRAction("Stop"), 0);

  checkBothWays({{0, ""}, {1, "all"}, {2, "allaud"}, {3, "allvid"}, {4, "alllive"}, {5, "play"},
                 {6, "playaud"}, {7, "playvid"}, {8, "playlive"}, {9, "allexcept"},
                 {10, "playexcept"}, {11, "prev"}, {12, "sel"}},
                decodeSFRCueType, encodeSFRCueType);
  EXPECT_EQ(encodeSFRCueType("Sel"), 0);
  EXPECT_EQ(decodeSFRCueType(13), "");

  // Checked by encoding only, since 0 occurs several times. The numbering differs from the table
  // above: "play" is 1 here but 5 there, and "all", which is 1 there, is unknown here and gives 0.
  const tyRow lc[] = {{0, ""}, {1, "play"}, {2, "playaud"}, {3, "playvid"},
                      {4, "playlive"}, {5, "prev"}, {6, "sel"}, {0, "all"}, {0, "Play"}};
  for (const auto& r : lc) EXPECT_EQ(encodeLCCueType(r.sKeyword), r.nValue) << r.sKeyword;

  checkBothWays({{0, ""}, {1, "xfade"}, {2, "mix"}, {3, "wait"}}, decodeTransType, encodeTransType);
  EXPECT_EQ(encodeTransType("XFade"), 0);

  checkBothWays({{0, "Enable"}, {1, "Disable"}}, decodeEDAction, encodeEDAction);
  // Here 0 is a real action, so decoding needs its own empty result for unknown numbers. In the
  // other direction an unknown word reads as Enable: "disable" gives 0, not 1.
  EXPECT_EQ(decodeEDAction(2), "");
  EXPECT_EQ(encodeEDAction("enable"), 0);
  EXPECT_EQ(encodeEDAction("disable"), 0);

  checkBothWays({{0, "Original"}, {1, "Full"}, {2, "16:9"}, {3, "4:3"}, {4, "1.85:1"},
                 {5, "2.35:1"}, {6, "Custom"}},
                decodeAspectRatioType, encodeAspectRatioType);
  // An unknown ratio becomes 0, the same as "Original".
  EXPECT_EQ(encodeAspectRatioType("Image"), 0);
  EXPECT_EQ(encodeAspectRatioType("original"), 0);
  EXPECT_EQ(encodeAspectRatioType("full"), 0);
  EXPECT_EQ(decodeAspectRatioType(7), "");

  checkBothWays({{0, ""}, {1, "16:9"}, {2, "4:3"}, {3, "1.85:1"}, {4, "2.35:1"}},
                decodeMemoAspectRatio, encodeMemoAspectRatio);
  // A lower-case x is accepted in place of the colon when encoding, but decoding writes the colon
  // form only, so "4x3" comes back as "4:3".
  EXPECT_EQ(encodeMemoAspectRatio("16x9"), 1);
  EXPECT_EQ(encodeMemoAspectRatio("4x3"), 2);
  EXPECT_EQ(encodeMemoAspectRatio("4X3"), 0);
  EXPECT_EQ(decodeMemoAspectRatio(2), "4:3");
}

TEST(SubCodecs, FadeTypesAndEntryTypes) {
  struct tyFade {
    int nValue;
    const char *sKeyword, *sDisplay;
  };
  const tyFade rows[] = {{1, "std", "Standard"}, {2, "lin", "Linear"},  {3, "log", "Log"},
                         {4, "linse", "Linear SE"}, {5, "logse", "Log SE"}, {6, "exp", "Exponential"}};
  for (const auto& r : rows) {
    EXPECT_EQ(decodeFadeType(r.nValue), r.sKeyword);
    EXPECT_EQ(encodeFadeType(r.sKeyword), r.nValue);
    EXPECT_EQ(decodeFadeTypeL(r.nValue), r.sDisplay);
  }
  // Fade types start at 1, and the fallback in both directions is the standard fade. "LIN"
  // therefore gives 1 and not the 2 of "lin".
  EXPECT_EQ(encodeFadeType(""), 1);
  EXPECT_EQ(encodeFadeType("LIN"), 1);
  EXPECT_EQ(decodeFadeType(0), "std");
  EXPECT_EQ(decodeFadeType(7), "std");
  EXPECT_EQ(decodeFadeTypeL(0), "Standard");

  EXPECT_EQ(decodeFadeEntryType(1), "pos");
  // Only 1 means a position; every other number tried reads as time.
  for (int n : {0, 2, -1}) EXPECT_EQ(decodeFadeEntryType(n), "time");
  EXPECT_EQ(encodeFadeEntryType("pos"), 1);
  EXPECT_EQ(encodeFadeEntryType("time"), 0);
  EXPECT_EQ(encodeFadeEntryType("POS"), 0);
}

TEST(SubCodecs, LevelPointKindsAndSelections) {
  // Also used for the level and pan selections below. It holds bare pointers, so the strings must
  // outlive the rows; kNotFound does, being at namespace scope.
  struct tyLp {
    int nValue;
    const char *sKeyword, *sDisplay;
  };
  // Type 5 has a keyword but no display text, so showing it gives the not-found text.
  const tyLp rows[] = {
      {1, "UnusedBOF", "UnusedBOF"}, {2, "UnusedMIN", "UnusedMIN"}, {3, "Start", "Start"},
      {4, "FadeIn", "Fade In"},      {5, "Std", kNotFound.c_str()}, {6, "FadeOut", "Fade Out"},
      {7, "End", "End"},             {8, "UnusedMAX", "UnusedMAX"}, {9, "UnusedEOF", "UnusedEOF"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.sKeyword);
    EXPECT_EQ(decodeLevelPointType(r.nValue), r.sKeyword);
    EXPECT_EQ(encodeLevelPointType(r.sKeyword), r.nValue);
    EXPECT_EQ(decodeLevelPointTypeL(r.nValue), r.sDisplay);
  }
  // Keyword decoding falls back to the digits, while the display form of the same number gives the
  // not-found text.
  EXPECT_EQ(decodeLevelPointType(10), "10");
  EXPECT_EQ(decodeLevelPointType(-1), "-1");
  EXPECT_EQ(decodeLevelPointTypeL(10), kNotFound);
  // The 0 for an unknown keyword is none of the listed kinds, which run from 1 to 9.
  EXPECT_EQ(encodeLevelPointType("start"), 0);

  const tyLp lvl[] = {{0, "LvlIndiv", "Relative dB Levels: Individual"},
                      {1, "LvlSync", "Relative dB Levels: Synced"},
                      {2, "LvlLink", "Relative dB Levels: Linked"}};
  for (const auto& r : lvl) {
    EXPECT_EQ(decodeLvlPtLvlSel(r.nValue), r.sKeyword);
    EXPECT_EQ(encodeLvlPtLvlSel(r.sKeyword), r.nValue);
    EXPECT_EQ(decodeLvlPtLvlSelL(r.nValue), r.sDisplay);
  }
  const tyLp pan[] = {{0, "PanUseAudDev", "Pan: Use Audio Device Pan"},
                      {1, "PanIndiv", "Pan: Individual"},
                      {2, "PanSync", "Pan: Synced"}};
  for (const auto& r : pan) {
    EXPECT_EQ(decodeLvlPtPanSel(r.nValue), r.sKeyword);
    EXPECT_EQ(encodeLvlPtPanSel(r.sKeyword), r.nValue);
    EXPECT_EQ(decodeLvlPtPanSelL(r.nValue), r.sDisplay);
  }
  EXPECT_EQ(decodeLvlPtPanSel(3), "3");
  EXPECT_EQ(decodeLvlPtLvlSel(-2), "-2");
  EXPECT_EQ(decodeLvlPtPanSelL(3), kNotFound);
  // Unlike the kinds above, 0 is a real selection here, so "pansync" reads as "PanUseAudDev" and
  // not as 2.
  EXPECT_EQ(encodeLvlPtPanSel("pansync"), 0);
  EXPECT_EQ(encodeLvlPtLvlSel("LVLLINK"), 0);
}

// H is worth 1 and V is worth 2, so 3 is both.
TEST(SubCodecs, FlipIsABitSetOfCapitals) {
  const tyRow rows[] = {{0, ""}, {1, "H"}, {2, "V"}, {3, "HV"}};
  for (const auto& r : rows) {
    EXPECT_EQ(decodeFlip(r.nValue), r.sKeyword);
    EXPECT_EQ(encodeFlip(r.sKeyword), r.nValue);
  }
  // Higher bits are ignored: 7 is 4 + 2 + 1, and only the 2 and the 1 have letters.
  EXPECT_EQ(decodeFlip(7), "HV");
  // Encoding looks for the two capitals anywhere in the text, in either order, and skips other
  // characters. Decoding writes H first, so "VH" comes back as "HV".
  EXPECT_EQ(encodeFlip("VH"), 3);
  EXPECT_EQ(encodeFlip("xxVxx"), 2);
  EXPECT_EQ(encodeFlip("hv"), 0);
}

}  // namespace
