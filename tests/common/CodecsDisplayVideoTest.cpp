// Display, preference and video codecs, and the small conversions beside them.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "common/Codecs.h"
#include "startup/Lang.h"

namespace {

// Checks number-to-keyword and keyword-to-number conversions, mostly by running both directions
// over tables of expected pairs. Numbers and words outside the tables are tried as well, because
// each codec has its own answer for them: an empty string, a default keyword or the number as
// digits. Case handling is pinned for several codecs by passing a keyword in the wrong case. The
// renderer tests share the global gnXVDefaultRenderer, which feeds one of the display texts, so
// the test that changes it also puts it back.
const std::string kNotFound = "##### String not found! #####";

// One codec with all that is expected of it. The entries are filled by position, so a new or moved
// field means touching every row of the table below.
struct tyCodec {
  const char* sName;
  std::function<std::string(int)> decode;
  std::function<int(const std::string&)> encode;
  std::vector<std::pair<int, std::string>> rows;
  // Must be a number that no row lists. It need not lie past the last one: VisMode uses 4, which
  // falls in the gap between 3 and 5.
  int nUnknownValue;
  // Either empty or the keyword of one of the rows, as with "Std" for MonitorSize.
  std::string sDecodeFallback;
  // Independent of the decode fallback: PeakMode decodes the unknown 3 to an empty string but
  // encodes an unknown word to 2, its "Hold".
  int nEncodeFallback;
};

TEST(DisplayCodecs, EveryTableBothWaysWithFallbacks) {
  const std::vector<tyCodec> codecs = {
      {"OperMode", decodeOperMode, encodeOperMode, {{0, "Design"}, {1, "Performance"}}, 2, "", 0},
      {"RunMode", decodeRunMode, encodeRunMode,
       {{0, "Linear"}, {1, "NonLinear_Demand"}, {2, "NonLinear_All"}, {3, "Both_Demand"}, {4, "Both_All"}},
       5, "Linear", 0},
      {"FocusPoint", decodeFocusPoint, encodeFocusPoint, {{0, "NextManual"}, {1, "Playing"}}, 2,
       "NextManual", 0},
      {"GridClickAction", decodeGridClickAction, encodeGridClickAction,
       {{0, "GoToCue"}, {1, "GoBtnOnly"}, {2, "Ignore"}}, 3, "", 0},
      {"MonitorSize", decodeMonitorSize, encodeMonitorSize,
       {{0, "None"}, {1, "Small"}, {2, "Std"}, {3, "Large"}}, 9, "Std", 2},
      {"MTCDispLocn", decodeMTCDispLocn, encodeMTCDispLocn, {{0, "Meters"}, {1, "Window"}}, 2, "Meters", 0},
      {"TimerDispLocn", decodeTimerDispLocn, encodeTimerDispLocn, {{0, "Status"}, {1, "Window"}}, 2,
       "Status", 0},
      {"VisMode", decodeVisMode, encodeVisMode,
       {{0, "NONE"}, {3, "FFTGRAPH"}, {5, "FFTBARS"}, {8, "WAVE"}, {16, "LEVELS"}}, 4, "LEVELS", 16},
      {"PeakMode", decodePeakMode, encodePeakMode, {{0, "None"}, {1, "Auto"}, {2, "Hold"}}, 3, "", 2},
      {"VUBarWidth", decodeVUBarWidth, encodeVUBarWidth, {{0, "Narrow"}, {1, "Medium"}, {2, "Wide"}}, 3,
       "", 0},
      {"CtrlPanelPos", decodeCtrlPanelPos, encodeCtrlPanelPos, {{0, "Top"}, {1, "Bottom"}, {2, "None"}}, 3,
       "", 0},
      {"MainToolbarInfo", decodeMainToolbarInfo, encodeMainToolbarInfo,
       {{0, "None"}, {1, "Min"}, {2, "All"}}, 3, "", 2},
      {"GraphDisplayMode", decodeGraphDisplayMode, encodeGraphDisplayMode,
       {{0, "Adj"}, {1, "AdjN"}, {2, "File"}, {3, "FileN"}}, 4, "", 2},
  };
  for (const auto& c : codecs) {
    // Names the codec in a failure message, since all codecs share the same assertions.
    SCOPED_TRACE(c.sName);
    for (const auto& [n, s] : c.rows) {
      EXPECT_EQ(c.decode(n), s);
      EXPECT_EQ(c.encode(s), n);
    }
    // Neither fallback may be derived from the other, so each is compared with its own field.
    EXPECT_EQ(c.decode(c.nUnknownValue), c.sDecodeFallback);
    EXPECT_EQ(c.encode("NoSuchKeyword"), c.nEncodeFallback);
  }
  // 2 is both the value of "Std" and the fallback for MonitorSize.
  EXPECT_EQ(encodeMonitorSize("std"), 2);
  EXPECT_EQ(encodePeakMode("hold"), 2);
  // Case counts for PeakMode: "auto" is not taken as "Auto", which would give 1, but falls back to
  // 2.
  EXPECT_EQ(encodePeakMode("auto"), 2);
  // VisMode ignores case: "fftbars" gives 5, where the fallback would have given 16.
  EXPECT_EQ(encodeVisMode("fftbars"), 5);
  EXPECT_EQ(encodeVisMode("Spectrum"), 16);
  // RunMode also takes its two highest values written as digits, giving 3 and 4 instead of the
  // fallback 0.
  EXPECT_EQ(encodeRunMode("3"), 3);
  EXPECT_EQ(encodeRunMode("4"), 4);
  // The keyword is matched with its case, so this gives the fallback 0 and not the 3 of
  // "Both_Demand".
  EXPECT_EQ(encodeRunMode("both_demand"), 0);
  EXPECT_EQ(encodeOperMode("performance"), 0);
}

TEST(DisplayCodecs, DisplayTexts) {
  EXPECT_EQ(decodeMonitorSizeL(0), "None");
  EXPECT_EQ(decodeMonitorSizeL(1), "Small (80 pixels high)");
  EXPECT_EQ(decodeMonitorSizeL(2), "Standard (160 pixels high)");
  EXPECT_EQ(decodeMonitorSizeL(3), "Large (240 pixels high)");
  // An unlisted number shows the text of the default, here that of 2, just as decodeMonitorSize
  // falls back to "Std".
  EXPECT_EQ(decodeMonitorSizeL(7), "Standard (160 pixels high)");
  EXPECT_EQ(decodeMTCDispLocnL(0), "In VU meter area");
  EXPECT_EQ(decodeMTCDispLocnL(1), "In separate window");
  EXPECT_EQ(decodeMTCDispLocnL(5), "In VU meter area");
  EXPECT_EQ(decodeTimerDispLocnL(0), "In Status bar");
  EXPECT_EQ(decodeTimerDispLocnL(1), "In separate window");
  EXPECT_EQ(decodeVisModeL(0), "None");
  EXPECT_EQ(decodeVisModeL(3), "Frequency Graph");
  EXPECT_EQ(decodeVisModeL(5), "Frequency Bars");
  EXPECT_EQ(decodeVisModeL(8), "Waveform");
  EXPECT_EQ(decodeVisModeL(16), "VU (Levels)");
  EXPECT_EQ(decodeVisModeL(4), "VU (Levels)");
}

TEST(DisplayCodecs, GridColumnsFormatsChannelsDrives) {
  // The order matters: the index of a code is the number expected for it when the first argument
  // is 4.
  const char* const codes[] = {"CU", "DE", "CT", "CS", "AC", "FN", "DU", "SD", "WR", "MC", "FT", "PG"};
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(encodeGridColumnCode(4, codes[i]), i) << codes[i];
    // With 3 as first argument "CS" (index 3) has no column, so the codes after it move down by
    // one: "CT" stays 2, "CS" gives -1, "AC" goes from 4 to 3 and "PG" from 11 to 10.
    const int nPrint = i < 3 ? i : (i == 3 ? -1 : i - 1);
    EXPECT_EQ(encodeGridColumnCode(3, codes[i]), nPrint) << codes[i];
    // Another first argument knows none of the codes.
    EXPECT_EQ(encodeGridColumnCode(5, codes[i]), -1);
  }
  // Codes must match exactly: neither lower case nor a leading space is forgiven.
  EXPECT_EQ(encodeGridColumnCode(4, "cu"), -1);
  EXPECT_EQ(encodeGridColumnCode(3, "cu"), -1);
  EXPECT_EQ(encodeGridColumnCode(4, " CU"), -1);

  EXPECT_EQ(decodeCueFileFormat(0), "JIX 11");
  EXPECT_EQ(decodeCueFileFormat(1), "JIX 10.9");
  // An unlisted format comes back as its digits.
  EXPECT_EQ(decodeCueFileFormat(2), "2");

  EXPECT_EQ(decodeNumChans(1), "1 (mono)");
  EXPECT_EQ(decodeNumChans(2), "2 (stereo)");
  // The "(multi)" suffix covers 3 to 16. From 17 up, and for 0 and below, the bare number is
  // shown.
  EXPECT_EQ(decodeNumChans(3), "3 (multi)");
  EXPECT_EQ(decodeNumChans(16), "16 (multi)");
  EXPECT_EQ(decodeNumChans(17), "17");
  EXPECT_EQ(decodeNumChans(0), "0");
  EXPECT_EQ(decodeNumChans(-1), "-1");

  const char* const drives[] = {"Unknown", "Invalid", "Removable", "Fixed", "Remote", "CD-ROM", "RAM"};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(decodeDriveType(i), drives[i]);
    EXPECT_NE(Lang("DriveType", decodeDriveType(i)), kNotFound) << drives[i];  // the keys of the group
  }
  EXPECT_EQ(decodeDriveType(7), "7");
  // The fallback digits are no key of the language group, so a caller that looks up the result for
  // an unlisted type gets the not-found text.
  EXPECT_EQ(Lang("DriveType", decodeDriveType(7)), kNotFound);
}

TEST(DisplayCodecs, MakeValidFileName) {
  const std::pair<const char*, const char*> cases[] = {
      {"My: Scheme", "My Scheme"},
      {"  Evening show  ", "Evening show"},
      {" ..Scheme?.. ", "Scheme"},
      {"COM1?", ""},
      {"con?", ""},
      {"CON", "CON"},
      {"a<b>c|d\"e*f/g\\h", "abcdefgh"},
      {"tab\there", "tabhere"},
      {"", ""},
      {"???", ""},
      {"Lighting 2", "Lighting 2"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(makeValidFileName(in), out) << in;
}

TEST(VideoCodecs, LibrariesAndRenderers) {
  const char* const libs[] = {"Image", "xVideo", "DirectShow", "TVG"};
  // Libraries are numbered from 1 and the array from 0, hence the n - 1. The 0 left over stands
  // for no known library and is what encodeVideoLibrary returns for an unknown word.
  for (int n = 1; n <= 4; ++n) {
    EXPECT_EQ(decodeVideoLibrary(n), libs[n - 1]);
    EXPECT_EQ(encodeVideoLibrary(libs[n - 1]), n);
  }
  EXPECT_EQ(decodeVideoLibrary(0), "");
  EXPECT_EQ(decodeVideoLibraryL(4), "TVideoGrabber (TVG)");
  EXPECT_EQ(decodeVideoLibraryL(2), "xVideo");
  EXPECT_EQ(decodeVideoLibraryL(5), "");
  EXPECT_EQ(encodeVideoLibrary("tvg"), 0);
  // The display text is not accepted as a keyword; "TVG" is the form to store.
  EXPECT_EQ(encodeVideoLibrary("TVideoGrabber"), 0);

  // A renderer number belongs to one library: 0 to 5 to library 4, 6 to 9 to library 3 and 10 to
  // 15 to library 2. Display texts repeat between libraries ("EVR" is both 1 and 15), so only the
  // keyword together with its library leads back to the number.
  struct tyRenderer {
    int nCode, nLibrary;
    const char *sKeyword, *sText;
  };
  const tyRenderer rows[] = {
      {0, 4, "tvc_vr_AutoSelect", "Auto Select"},    {1, 4, "tvc_vr_EVR", "EVR"},
      {2, 4, "tvc_vr_VMR9", "VMR9"},                 {3, 4, "tvc_vr_VMR7", "VMR7"},
      {4, 4, "tvc_vr_Standard", "Standard"},         {5, 4, "tvc_vr_Overlay", "Overlay"},
      {6, 3, "VMR-7 Windowed", "VMR-7 Windowed"},    {7, 3, "VMR-7 Windowless", "VMR-7 Windowless"},
      {8, 3, "VMR-9 Windowed", "VMR-9 Windowed"},    {9, 3, "VMR-9 Windowless", "VMR-9 Windowless"},
      {10, 2, "XV_Default", "Default Renderer (VMR-9 Windowless)"},
      {11, 2, "XV_VMR-7 Windowed", "VMR-7 Windowed"}, {12, 2, "XV_VMR-7 Windowless", "VMR-7 Windowless"},
      {13, 2, "XV_VMR-9 Windowed", "VMR-9 Windowed"}, {14, 2, "XV_VMR-9 Windowless", "VMR-9 Windowless"},
      {15, 2, "XV_EVR", "EVR"},
  };
  // The text expected for 10 names the renderer held in gnXVDefaultRenderer, so this loop depends
  // on that global having its usual value.
  for (const auto& r : rows) {
    SCOPED_TRACE(r.sKeyword);
    EXPECT_EQ(decodeVideoRenderer(r.nCode, r.nLibrary), r.sKeyword);
    EXPECT_EQ(encodeVideoRenderer(r.sKeyword, r.nLibrary), r.nCode);
    EXPECT_EQ(decodeVideoRendererL(r.nCode, r.nLibrary), r.sText);
  }
  // A library that has renderers shows a foreign number as digits, while library 1, which has none
  // here, gives an empty string.
  EXPECT_EQ(decodeVideoRenderer(15, 3), "15");
  EXPECT_EQ(decodeVideoRenderer(15, 1), "");
  EXPECT_EQ(decodeVideoRendererL(15, 3), "15");
  EXPECT_EQ(decodeVideoRendererL(3, 1), "");
  EXPECT_EQ(encodeVideoRenderer("VMR-9 Windowless", 3), 9);
  // Unknown words fall back per library: 9 for library 3, 10 for library 2 and 0 for library 4. A
  // keyword of another library counts as unknown, as "XV_EVR" does next.
  EXPECT_EQ(encodeVideoRenderer("VMR-7", 3), 9);
  EXPECT_EQ(encodeVideoRenderer("XV_EVR", 3), 9);
  EXPECT_EQ(encodeVideoRenderer("nothing", 2), 10);
  EXPECT_EQ(encodeVideoRenderer("nothing", 4), 0);
  EXPECT_EQ(encodeVideoRenderer("tvc_vr_EVR", 1), 0);
  // The renderers marked as default are the same numbers the encoder falls back to: 9, 0 and 10.
  EXPECT_EQ(decodeVideoRendererLDflt(9, 3), "VMR-9 Windowless (Default)");
  EXPECT_EQ(decodeVideoRendererLDflt(0, 4), "Auto Select (Default)");
  EXPECT_EQ(decodeVideoRendererLDflt(10, 2), "Default Renderer (VMR-9 Windowless) (Default)");
  EXPECT_EQ(decodeVideoRendererLDflt(8, 3), "VMR-9 Windowed");
  EXPECT_EQ(decodeVideoRendererLDflt(9, 2), "9 (Default)");
}

// Renderer 10 is shown with the text of the renderer that gnXVDefaultRenderer names. Setting that
// global to 10 makes it point at itself, and the lookup must then end with an empty inner text
// instead of calling itself without end.
TEST(VideoCodecs, DefaultRendererThatStandsForItselfEnds) {
  const int nSaved = gnXVDefaultRenderer;
  gnXVDefaultRenderer = 10;
  EXPECT_EQ(decodeVideoRendererL(10, 2), "Default Renderer ()");
  gnXVDefaultRenderer = 15;
  EXPECT_EQ(decodeVideoRendererL(10, 2), "Default Renderer (EVR)");
  // EXPECT_EQ carries on after a failure, so this restore is reached. An ASSERT placed above it
  // could return first and leave 15 behind for later tests.
  gnXVDefaultRenderer = nSaved;
}

}  // namespace
