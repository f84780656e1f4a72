// The named output layouts, the flag words as the trace log writes them,
// and the audio library's error texts.
#include <gtest/gtest.h>

#include "AudioDevEnv.h"
#include "audio/VUDisplay.h"
#include "startup/CommandLine.h"
#include "ui/PreWindows.h"

namespace {

// Checks the lookup table of output layouts, the text made from stream flags and the text chosen
// for BASS error codes. The layout table is global, so each test that uses it begins with
// buildOutputArray. The fatal report cannot be tested in this process, because it ends the
// program; the parent test starts a disabled child test and judges its exit code, output and
// message boxes.
TEST(OutputLayouts, TableLookupsAreExactAndCaseSensitive) {
  buildOutputArray();
  EXPECT_EQ(gnMaxOutputIndex, 42);
  struct {
    const char* sText;
    int nIndex, nChannels;
  } cases[] = {
      {"Left and Right (stereo)", 0, 2},   {"7.1 Surround (8 channels)", 4, 8}, {"Outputs 15/16 (stereo)", 38, 2},
      {"Output 16 (mono)", 40, 1},         {"Quadraphonic (4 channels)", 41, 4}, {"(Device not available)", 42, 0},
      {"left and right (stereo)", -1, 0}, {"", -1, 0},
  };
  for (const auto& c : cases) {
    const int n = getOutputArrayIndexForSpeakerDesc(c.sText);
    EXPECT_EQ(n, c.nIndex) << c.sText;
    // An unknown text gives -1, which is no index for getOutput.
    if (n >= 0) {
      EXPECT_EQ(getOutput(n).nChannels, c.nChannels) << c.sText;
    }
  }
}

TEST(OutputLayouts, AnEntryBeyondTheTableGrowsIt) {
  buildOutputArray();
  // Index 60 lies beyond the last built entry, 42, so the highest index moves to 60.
  addOutput(60, "Output 99 (mono)", 1);
  EXPECT_EQ(gnMaxOutputIndex, 60);
  EXPECT_EQ(getOutputArrayIndexForSpeakerDesc("Output 99 (mono)"), 60);
  EXPECT_EQ(getOutputArrayIndexForSpeakerDesc("Output 8 (mono)"), 28) << "earlier entries stay";
  // Building again drops the added entry, so later tests find the plain table.
  buildOutputArray();
  EXPECT_EQ(gnMaxOutputIndex, 42);
}

TEST(StreamFlagText, MasksInOrderTakeTheirBits) {
  struct {
    uint32_t nFlags;
    // These decide what a shared bit means: 0x20000 reads as BASS_MIXER_NONSTOP for a mixer stream
    // and as BASS_STREAM_PRESCAN otherwise. Bits that no mask claims end up as a hexadecimal rest,
    // such as $8.
    bool bMixerStream, bMixerChannel;
    const char* sText;
  } cases[] = {
      {0, false, false, "0"},
      {0x200100, false, false, "BASS_SAMPLE_FLOAT|BASS_STREAM_DECODE"},
      {0x220100, true, false, "BASS_MIXER_NONSTOP|BASS_SAMPLE_FLOAT|BASS_STREAM_DECODE"},
      {0x220100, false, false, "BASS_SAMPLE_FLOAT|BASS_STREAM_PRESCAN|BASS_STREAM_DECODE"},
      {0x13000000, false, false, "BASS_SPEAKER_CENTER"},
      {0x5000000, false, false, "BASS_SPEAKER_FRONT|BASS_SPEAKER_REAR2"},
      {0x8, false, false, "$8"},
      {0x5000000 | 0x8, false, false, "BASS_SPEAKER_FRONT|BASS_SPEAKER_REAR2|$8"},
      {0x9000000, false, false, "BASS_SPEAKER_FRONT|BASS_SPEAKER_N(8)"},
      {0xC22000, false, true, "BASS_MIXER_DOWNMIX|BASS_MIXER_BUFFER|BASS_MIXER_NORAMPIN|BASS_MIXER_PAUSE"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(decodeStreamCreateFlags(c.nFlags, c.bMixerStream, c.bMixerChannel), c.sText) << std::hex << c.nFlags;
}

TEST(BassErrorText, CodesWithAndWithoutContext) {
  struct {
    int nCode;
    // The function named in the context selects between meanings of one code: 5 is about a mixer
    // for BASS_Mixer_ChannelRemove and an invalid handle otherwise. The name may stand anywhere in
    // the text but must match whole, as the case with a trailing X shows. Code 12 has no text of
    // its own, so the function's name is used, or the bare number without one.
    const char* sContext;
    const char* sText;
  } cases[] = {
      {0, "BASS_ChannelPlay", ""},
      {5, "BASS_Mixer_ChannelRemove(123)", "The channel is not plugged into a mixer"},
      {5, "BASS_ChannelPlay", "Invalid handle"},
      {8, "BASS_ASIO_ChannelEnable failed", "BASS_ASIO_Init has not been successfully called"},
      {8, "", "BASS_Init has not been successfully called"},
      {9, "x BASS_ASIO_Start", "BASS_ASIO_Start has not been successfully called"},
      {37, "BASS_Mixer_ChannelSetMatrix(5)", "The channel is not using matrix mixing"},
      {37, "BASS_Mixer_ChannelSetMatrixX", "Not available"},
      {42, "", "Unavailable speaker"},
      {12, "", "Error Code 12"},
      {12, "BASS_ChannelSetSync", "BASS_ChannelSetSync"},
      {12, "failed in BASS_ChannelSetSync(h) now", "BASS_ChannelSetSync"},
      {1000, "", "The file is protected (license required)"},
      {-1, "", "Unknown error"},
  };
  for (const auto& c : cases) EXPECT_EQ(getBassErrorDesc(c.nCode, c.sContext), c.sText) << c.nCode << " " << c.sContext;
}

// The report ends the program, through the program's own way out, with the
// code's text shown and an exit code that says it failed: in a process of
// its own, so that the tests after it keep their audio library.
TEST(BassErrorText, AReportEndsTheProgramWithTheCodesText) {
  std::string sOut;
  const int nStatus = audiodev::runChildTest("BassErrorTextChild.DISABLED_Run", {}, &sOut);
  EXPECT_EQ(nStatus, JIX_EXIT_FATAL_ERROR) << sOut;
  // The child prints this only if reportBassError came back to it.
  EXPECT_EQ(sOut.find("the report returned"), std::string::npos) << sOut;
  EXPECT_EQ(sOut.find("[  PASSED  ]"), std::string::npos) << "the test went on past the report\n" << sOut;
  const std::string sBoxes = audiodev::childBoxes("BassErrorTextChild.DISABLED_Run");
  // The box's title and text are separated by a tab, and the code's text has to come first.
  EXPECT_EQ(sBoxes.rfind("JIX Error\tError: Device already in use, or cannot find a free sound driver\n", 0), 0u)
      << sBoxes;
  for (const char* s : {"\nProcName: playTestTone\n", "\nCannot play test tone\n"})
    EXPECT_NE(sBoxes.find(s), std::string::npos) << s << "\n" << sBoxes;
}

// The DISABLED_ prefix keeps googletest from running this unless asked, as the parent test does.
TEST(BassErrorTextChild, DISABLED_Run) {
  // Puts the program's real exit in place, so the report ends this process as it would end the
  // program.
  gpfnJixErrorExit = audiodev::programsOwnExit();
  reportBassError("playTestTone", 3, "Cannot play test tone");
  ADD_FAILURE() << "the report returned";
}

}  // namespace
