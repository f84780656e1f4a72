// A user's own production opened in the real program: its media lie beside
// it under names of their own (blanks, letters of other scripts) and are
// named relative to it, as a production written by hand or on another
// computer names them, and one of its files is no sound at all. The program
// is started from another folder; what the user sees and hears is checked.
// The tone is made at the rate a fresh home opens the device at, so that it
// is heard sample for sample.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "AudioTestSupport.h"
#include "UserSession.h"

namespace fs = std::filesystem;
using namespace sessiontest;

namespace {

const char* const kTone = "Tür zu – Ölfass Nr 2.wav";

std::string cueXml(const std::string& sLabel, const std::string& sFile) {
  return "   <Cue>\n      <CueId>" + sLabel + "</CueId>\n      <Sub>\n         <SubType>F</SubType>\n"
         "         <AudioFile>\n            <FileName>" + sFile + "</FileName>\n"
         "            <LogicalDev0>Front</LogicalDev0>\n            <DBLevel0>0.0</DBLevel0>\n"
         "         </AudioFile>\n      </Sub>\n   </Cue>\n";
}

class MediaSession : public UserSession {
protected:
  std::string folder() const { return home.path() + "/home/Storm/"; }
  std::string prodFile() const { return folder() + "Storm.jix11"; }

  void SetUp() override {
    sShotPrefix = "media";
    UserSession::SetUp();
    if (HasFatalFailure()) return;
    fs::create_directories(folder() + "media");
    ASSERT_TRUE(audiotest::runFfmpeg({"-f", "lavfi", "-i", "sine=f=330:r=44100:d=1", "-ac", "2", "-c:a", "pcm_s16le",
                                      folder() + "media/" + kTone}));
    std::ofstream(folder() + "media/broken.wav") << "this is not a sound file\n";
    std::ofstream(prodFile()) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Production>\n   <Head>\n"
                                 "      <Title>Storm</Title>\n      <PRLogicalDev0>Front</PRLogicalDev0>\n"
                                 "      <PRNumChans0>2</PRNumChans0>\n   </Head>\n"
                              << cueXml("Q1", std::string("media/") + kTone) << cueXml("Q2", "media\\broken.wav")
                              << "</Production>\n";
  }
};

// The production opens with no box but the device map's; Q1 is ready, Q2
// shows in error with the text that names its file (looked at in the
// pictures). Go plays Q1's tone to the sample and passes over Q2.
TEST_F(MediaSession, RelativeNamesAreFoundBesideTheProductionAndPlayToTheSample) {
  start({prodFile()});
  const std::string boxes = jixtest::joined(boxesOnceRaised());
  EXPECT_NE(boxes.find("No Device Map File found"), std::string::npos) << boxes;
  answerBox("Storm.jix11", "Return");
  const xcb_window_t w = shownWindow("JIX 11 (x86)", "the main window on the production");
  ASSERT_NE(w, 0u);
  EXPECT_TRUE(laidOutOverTheScreen(w));
  settled(w);
  shot("opened");
  const std::vector<uint32_t> rows = gridRows(w);
  ASSERT_EQ(rows.size(), 3u) << rowList(w);
  EXPECT_EQ(rows[1], 0xFF0000u) << "Q2 is shown in error:" << rowList(w);
  EXPECT_NE(rows[0], 0xFF0000u) << "Q1 is not:" << rowList(w);
  in->key("space");
  EXPECT_TRUE(jixtest::waitUntil([&] { return gridRows(w).front() == kCompletedBack; }, kLimit))
      << "Q1 ends:" << rowList(w);
  settled(w);
  shot("played");
  // The last of the tone is rendered a moment after its cue has ended.
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(jixtest::joined(newBoxes()), jixtest::joined({}));
  in->key("alt+F4");
  ASSERT_EQ(jixtest::waitChildExit(pid, kLimit), 0) << "the program ends" << windowList();

  const audiotest::tyWav heard = audiotest::readWav(heardFile());
  const audiotest::tyWav tone = audiotest::readWav(folder() + "media/" + kTone);
  ASSERT_EQ(tone.frames(), 44100);
  ASSERT_EQ(heard.rate, 44100) << "the WAV-file device at the rate of a fresh home";
  ASSERT_EQ(heard.chans, 2);
  // The tone starts on a zero: it is found by its first sound.
  int64_t f = 0, t0 = 0;
  while (f < heard.frames() && heard.at(f, 0) == 0.0f) f++;
  while (t0 < tone.frames() && tone.at(t0, 0) == 0.0f) t0++;
  f -= t0;
  ASSERT_LE(f + tone.frames(), heard.frames()) << "the tone is heard whole";
  int64_t nWrong = -1;
  for (int64_t i = 0; i < tone.frames() && nWrong < 0; i++)
    if (heard.at(f + i, 0) != tone.at(i, 0) || heard.at(f + i, 1) != tone.at(i, 1)) nWrong = i;
  EXPECT_EQ(nWrong, -1) << "heard " << heard.at(f + nWrong, 0) << " for " << tone.at(nWrong, 0);
  for (int64_t i = f + tone.frames(); i < heard.frames(); i++)
    if (heard.at(i, 0) != 0.0f) {
      ADD_FAILURE() << "sound after the tone, at " << i - f << ": Q2 plays nothing";
      break;
    }
}

}  // namespace
