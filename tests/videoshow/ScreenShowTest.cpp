// Video sub-cues run by the real program on a desktop, as an operator runs
// them: a private X server of 2560x720 split into two screens of 1280x720
// (the operator's on the left, output screen 2 on the right), a window
// manager, a fresh home, Go by the space bar, and the sound written by the
// WAV-file device. The test reads what reaches the screen: the pixels of
// output screen 2 through the X server, the sound from the heard file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "ChildProgram.h"
#include "SavedProduction.h"
#include "VideoFixtures.h"
#include "VideoShowFixture.h"
#include "XServer.h"
#include "XSession.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kLimit = 30s;
// Output screen 2 on the desktop, and the patch at its centre that is read.
constexpr jixtest::tyXRect kScreen2{1280, 0, 1280, 720};
constexpr jixtest::tyXRect kProbe{1280 + 640 - 4, 360 - 4, 8, 8};

// What the probe shows.
enum tyShown : char { kBlack = 'B', kGreen = 'G', kRed = 'R', kWhite = 'W', kOther = '?' };

tyShown classify(uint32_t rgb) {
  const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  if (r < 40 && g < 40 && b < 40) return kBlack;
  if (r > 200 && g > 200 && b > 200) return kWhite;
  if (g > 150 && r < 90 && b < 110) return kGreen;
  if (r > 170 && g < 90 && b < 90) return kRed;
  return kOther;
}

// One look at the screen: when (ms since Go) it was asked for and when it
// was back, what the probe showed, and how many frames the heard file held
// at that moment. What it shows stood on the screen at some moment between
// the two times: a busy computer may hold the test up on either side of
// the X server's answer.
struct tyLook {
  double fAskedMs;
  double fMs;
  tyShown shown;
  int64_t nHeardFrames;
};

// The heard file as the WAV-file device leaves it while it still writes:
// the data chunk's place and format, read from its header.
struct tyHeard {
  int nRate = 0, nChans = 0;
  std::vector<float> samples;  // interleaved
  int64_t frames() const { return nChans ? static_cast<int64_t>(samples.size()) / nChans : 0; }
};

constexpr size_t kHeaderLimit = 4096;

// Where the samples start and what they are, or 0 when the header is not
// there yet.
size_t dataStart(const std::string& bytes, int* nRate, int* nChans) {
  const size_t fmt = bytes.find("fmt ");
  const size_t data = bytes.find("data");
  if (fmt == std::string::npos || data == std::string::npos || fmt + 24 > bytes.size()) return 0;
  uint16_t ch = 0;
  uint32_t rate = 0;
  std::memcpy(&ch, bytes.data() + fmt + 10, 2);
  std::memcpy(&rate, bytes.data() + fmt + 12, 4);
  *nRate = static_cast<int>(rate);
  *nChans = ch;
  return data + 8;
}

tyHeard readHeard(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  tyHeard h;
  const size_t at = dataStart(bytes, &h.nRate, &h.nChans);
  if (!at || !h.nChans) return h;
  h.samples.resize((bytes.size() - at) / sizeof(float));
  std::memcpy(h.samples.data(), bytes.data() + at, h.samples.size() * sizeof(float));
  return h;
}

class ScreenShow : public showtest::VideoShowFixture {
protected:
  std::optional<jixtest::PrivateXServer> x;
  std::optional<jixtest::XInput> in;
  std::vector<pid_t> started;
  pid_t pid = -1;
  size_t nHeaderBytes = 0;
  int nHeardRate = 0, nHeardChans = 0;

  std::string heardFile() const { return home_.path() + "/heard.wav"; }
  std::string errFile() const { return home_.path() + "/err.txt"; }

  void TearDown() override {
    jixtest::killChildren(started);
    VideoShowFixture::TearDown();
  }

  // A flat picture or video of one colour made by ffmpeg (a video has a
  // 440 Hz tone), 320x180.
  std::string flatMedia(const std::string& sName, const char* sColour, int nSeconds) {
    const std::string sPath = folder_ + sName;
    const std::string sVideo = std::string("color=c=") + sColour + ":s=320x180:r=25:d=" + std::to_string(nSeconds);
    std::vector<std::string> args{"-f", "lavfi", "-i", sVideo};
    if (sName.ends_with(".png"))
      args.insert(args.end(), {"-frames:v", "1", sPath});
    else
      args.insert(args.end(), {"-f", "lavfi", "-i", "sine=f=440:r=48000:d=" + std::to_string(nSeconds), "-ac", "2",
                               "-c:v", "mpeg4", "-q:v", "2", "-pix_fmt", "yuv420p", "-c:a", "aac", sPath});
    return videotest::runFfmpeg(args) ? sPath : "";
  }

  // A cue of one video/image sub-cue on output screen 2, its sound at full
  // level; the sub-cue.
  int addScreenTwoCue(const std::string& sDescr) {
    const int q = addCue("Q1");
    aCue[q].sDescr = sDescr;
    const int s = addSub(q, "A");
    aSub[s].nOutputScreen = 2;
    aSub[s].sPLMastDBLevel[0] = "0";
    aSub[s].fPLMastBVLevel[0] = 1.0f;
    return s;
  }
  // An item of the sub-cue s: a picture shown for nEndAt ms, or a video.
  int addPictureOrVideo(int s, const std::string& sFile, int nEndAt) {
    showtest::tyItemSpec spec;
    spec.sFile = sFile;
    const int k = addItem(s, spec);
    const bool bPicture = sFile.ends_with(".png");
    aAud[k].nFileFormat = bPicture ? 4 : 3;
    if (bPicture) aAud[k].nEndAt = nEndAt;
    return k;
  }

  // The production saved, the program started on it on the split desktop,
  // its main window up with the keyboard.
  void startProgram() {
    const std::string sShow = folder_ + "Screens.jix11";
    ASSERT_EQ(jixtest::saveRecordsAsProduction(sShow), JIX_SAVE_OK);
    std::filesystem::create_directories(home_.config() + "/Orvane");
    std::ofstream(home_.config() + "/Orvane/jix11.jixp") << "[VideoDriver]\nSplitScreenCount_1:2560x720=2\n";
    x.emplace(jixtest::tyXServerOptions{2560, 720, true});
    ASSERT_FALSE(x->display().empty()) << "Xvfb did not start (scripts/install-deps installs it)";
    ASSERT_TRUE(x->windowManagerRunning()) << "openbox did not take the screen";
    in.emplace(x->display());
    ASSERT_TRUE(in->ok());
    jixtest::tyChildStart c;
    c.args = {sShow};
    c.env = jixtest::userProgramEnv(x->display(), heardFile());
    c.errFile = errFile();
    c.outFile = home_.path() + "/out.txt";
    pid = jixtest::startChild(JIX_PROGRAM_PATH, c);
    started.push_back(pid);
    // A production new to this computer has no device map yet: the program
    // says it makes one, and the user takes that with Return.
    ASSERT_TRUE(jixtest::waitForFileText(errFile(), "create a new Device Map File", kLimit))
        << jixtest::readFile(errFile());
    ASSERT_TRUE(jixtest::waitUntil([&] { return x->title(x->activeWindow()) == "Screens.jix11"; }, kLimit))
        << "the device map's box; active: \"" << x->title(x->activeWindow()) << "\"";
    in->key("Return");
    const xcb_window_t main = x->waitForWindow(
        [&](xcb_window_t w) { return x->title(w).starts_with("JIX 11") && x->title(w).find("Screens") != std::string::npos; },
        kLimit);
    ASSERT_NE(main, 0u) << "the main window on the production; the program said:\n" << jixtest::readFile(errFile());
    ASSERT_TRUE(jixtest::waitUntil([&] { return x->activeWindow() == main; }, kLimit)) << "the main window active";
    // The heard file's header, to count its frames as it grows.
    ASSERT_TRUE(jixtest::waitUntil(
        [&] {
          std::ifstream f(heardFile(), std::ios::binary);
          std::string head(kHeaderLimit, '\0');
          f.read(head.data(), kHeaderLimit);
          head.resize(static_cast<size_t>(f.gcount()));
          nHeaderBytes = dataStart(head, &nHeardRate, &nHeardChans);
          return nHeaderBytes > 0 && nHeardChans > 0;
        },
        kLimit))
        << "the WAV-file device writes " << heardFile();
    std::this_thread::sleep_for(1s);  // the production settled, clear of the double-click time-out
  }

  int64_t heardFramesNow() const {
    struct stat st {};
    if (stat(heardFile().c_str(), &st) != 0 || static_cast<size_t>(st.st_size) < nHeaderBytes) return 0;
    return static_cast<int64_t>((static_cast<size_t>(st.st_size) - nHeaderBytes) / (sizeof(float) * nHeardChans));
  }

  // Go, then a look at output screen 2 every few milliseconds for the time
  // given (the shown picture, and the heard file's length then).
  std::vector<tyLook> goAndWatch(std::chrono::milliseconds span) {
    std::vector<tyLook> looks;
    in->key("space");
    const auto t0 = Clock::now();
    auto msSinceGo = [&] { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); };
    while (Clock::now() - t0 < span) {
      const double fAskedMs = msSinceGo();
      const jixtest::tyXPicture p = x->screenPart(kProbe);
      const int64_t n = heardFramesNow();
      looks.push_back({fAskedMs, msSinceGo(), p.px.empty() ? kOther : classify(p.at(4, 4)), n});
      std::this_thread::sleep_for(3ms);
    }
    jixtest::savePNG(jixtest::crop(x->screen(), kScreen2), jixtest::artefactDir() + "/screenshow-end.png");
    return looks;
  }

  // The changes of what was shown: when the look that saw each new colour
  // was back, and (in brackets) the span of the change, from when the look
  // before it was asked for.
  static std::string timeline(const std::vector<tyLook>& looks) {
    std::string s;
    for (size_t k = 0; k < looks.size(); k++)
      if (k == 0 || looks[k].shown != looks[k - 1].shown) {
        s += " " + std::to_string(static_cast<int>(looks[k].fMs)) + "ms:" + char(looks[k].shown);
        if (k > 0) s += "(" + std::to_string(static_cast<int>(looks[k].fMs - looks[k - 1].fAskedMs)) + ")";
      }
    return s;
  }
};

// Where a colour was seen, and the least and most time it can have been on
// the screen: between the moments the first and last looks that saw it
// stood for at least, between the looks on either side of those at most.
struct tySeen {
  bool bSeen = false;
  size_t nFirst = 0, nLast = 0;
  double fAtLeastMs = 0, fAtMostMs = 0;
};

tySeen seenIn(const std::vector<tyLook>& looks, tyShown c) {
  tySeen s;
  for (size_t k = 0; k < looks.size(); k++)
    if (looks[k].shown == c) {
      if (!s.bSeen) s.nFirst = k;
      s.nLast = k;
      s.bSeen = true;
    }
  if (!s.bSeen) return s;
  s.fAtLeastMs = looks[s.nLast].fAskedMs - looks[s.nFirst].fMs;
  const double fCameAfter = s.nFirst > 0 ? looks[s.nFirst - 1].fAskedMs : 0;
  const double fWentBy = s.nLast + 1 < looks.size() ? looks[s.nLast + 1].fMs : looks[s.nLast].fMs;
  s.fAtMostMs = fWentBy - fCameAfter;
  return s;
}

struct tyOrderCase {
  const char* sName;
  bool bPictureFirst;
};
void PrintTo(const tyOrderCase& c, std::ostream* os) { *os << c.sName; }

class MixedSubOnScreen : public ScreenShow, public ::testing::WithParamInterface<tyOrderCase> {};

// A picture shown for 2 s and a video of 3 s in one sub-cue on output
// screen 2: each is seen on the screen for its time, one after the other,
// and the screen goes black after the last.
TEST_P(MixedSubOnScreen, EachItemIsSeenOnItsScreenForItsTimeInTurn) {
  const std::string sPic = flatMedia("green.png", "0x28C83C", 1), sVid = flatMedia("red.mp4", "0xDC2828", 3);
  ASSERT_FALSE(sPic.empty());
  ASSERT_FALSE(sVid.empty());
  const int s = addScreenTwoCue("Picture and video");
  const bool bPictureFirst = GetParam().bPictureFirst;
  addPictureOrVideo(s, bPictureFirst ? sPic : sVid, 2000);
  addPictureOrVideo(s, bPictureFirst ? sVid : sPic, 2000);
  startProgram();
  if (HasFatalFailure()) return;
  const std::vector<tyLook> looks = goAndWatch(8s);
  const tySeen pic = seenIn(looks, kGreen), vid = seenIn(looks, kRed);
  const std::string sSeen = "seen:" + timeline(looks);
  ASSERT_TRUE(pic.bSeen) << "the picture is seen; " << sSeen;
  ASSERT_TRUE(vid.bSeen) << "the video is seen; " << sSeen;
  // Each for its time, less what a busy machine may lose at the changes:
  // too short only when it was surely shorter, too long only when it was
  // surely longer, whatever the test's own looks were held up.
  EXPECT_GT(pic.fAtMostMs, 1500) << sSeen;
  EXPECT_LT(pic.fAtLeastMs, 2600) << sSeen;
  EXPECT_GT(vid.fAtMostMs, 2400) << sSeen;
  const tySeen& first = bPictureFirst ? pic : vid;
  const tySeen& second = bPictureFirst ? vid : pic;
  EXPECT_LT(first.nLast, second.nFirst) << "the second item follows the first; " << sSeen;
  // Between the two, the screen is not left black for longer than a change.
  EXPECT_LT(looks[second.nFirst].fAskedMs - looks[first.nLast].fMs, 300) << sSeen;
  EXPECT_EQ(looks.back().shown, kBlack) << "the screen is cleared after the last item; " << sSeen;
}

INSTANTIATE_TEST_SUITE_P(Orders, MixedSubOnScreen,
                         ::testing::Values(tyOrderCase{"PictureThenVideo", true}, tyOrderCase{"VideoThenPicture", false}),
                         [](const auto& i) { return std::string(i.param.sName); });

// ---- Sound and picture of one video together.

// A video of 4 s at 25 frames a second, black but for a white flash of two
// frames at 1 s and at 3 s, and silent but for a 1 kHz beep of the same
// 80 ms: made with its sound as PCM, so that the file itself puts beep and
// flash at one time, to the sample.
constexpr double kFlashSeconds[] = {1.0, 3.0};
constexpr double kFlashLength = 0.08;

std::string flashWhen() {
  std::string s;
  for (double f : kFlashSeconds)
    s += (s.empty() ? "" : "+") + std::string("between(t,") + std::to_string(f) + "," +
         std::to_string(f + kFlashLength - 0.001) + ")";
  return s;
}

// Where a sound first rises above a whisper in channel 0, from frame `from`;
// -1 never.
int64_t firstSound(const tyHeard& h, int64_t from) {
  for (int64_t i = std::max<int64_t>(from, 0); i < h.frames(); i++)
    if (std::fabs(h.samples[static_cast<size_t>(i * h.nChans)]) > 0.05f) return i;
  return -1;
}

// The kinds of video a user brings, at the output screen's size: an MP4 of
// H.264 with AAC sound (which starts with the encoder's priming samples that
// the file says to skip) and a MOV of MPEG-4 with PCM sound.
struct tyAVCase {
  const char* sName;
  const char* sFile;
  const char* sSize;
  std::vector<std::string> codecs;
};
void PrintTo(const tyAVCase& c, std::ostream* os) { *os << c.sName; }

class AVSyncOnScreen : public ScreenShow, public ::testing::WithParamInterface<tyAVCase> {};

// The beep is heard when its flash is seen, at the start and two seconds on,
// also on a busy computer. What is heard is the WAV-file device's file,
// which that device writes in step with the real clock from when it opened:
// the test times the file's growth to learn when each of its frames was
// written, and looks at the screen every few milliseconds for the flash.
TEST_P(AVSyncOnScreen, EachBeepIsHeardWhenItsFlashIsSeen) {
  const tyAVCase& c = GetParam();
  const std::string sVid = folder_ + c.sFile;
  std::vector<std::string> args{
      "-f", "lavfi", "-i",
      std::string("color=c=black:s=") + c.sSize +
          ":r=25:d=4,drawbox=x=0:y=0:w=iw:h=ih:color=white:t=fill:enable='" + flashWhen() + "'",
      "-f", "lavfi", "-i", "aevalsrc='if(" + flashWhen() + ",0.5*sin(2*PI*1000*t),0)':s=48000:d=4", "-ac", "2",
      "-pix_fmt", "yuv420p"};
  args.insert(args.end(), c.codecs.begin(), c.codecs.end());
  args.push_back(sVid);
  ASSERT_TRUE(videotest::runFfmpeg(args));
  addPictureOrVideo(addScreenTwoCue("Flash"), sVid, 0);
  startProgram();
  if (HasFatalFailure()) return;
  const std::vector<tyLook> looks = goAndWatch(6s);
  const tyHeard h = readHeard(heardFile());
  ASSERT_GT(h.nRate, 0);
  const double fMsPerFrame = 1000.0 / h.nRate;
  // When the file's frame n was written (ms since Go): the file never holds
  // more than the device has written by then, so each look bounds the time
  // the device opened from above; the tightest bound near the beep is
  // taken (a long stall of the device would move its time line on).
  auto writtenAt = [&](int64_t n) {
    double fOpen = 1e18;
    for (const tyLook& l : looks)
      if (l.nHeardFrames > 0 && std::llabs(l.nHeardFrames - n) < h.nRate)
        fOpen = std::min(fOpen, l.fMs - l.nHeardFrames * fMsPerFrame);
    return fOpen + n * fMsPerFrame;
  };
  int64_t nFrom = 0;
  double fFrom = 0;
  for (int i = 0; i < 2; i++) {
    SCOPED_TRACE("flash " + std::to_string(i + 1));
    const int64_t nBeep = firstSound(h, nFrom);
    ASSERT_GE(nBeep, 0) << "the beep is heard";
    // The first look that sees the flash, and the one before it.
    size_t k = 0;
    while (k < looks.size() && !(looks[k].fMs > fFrom && looks[k].shown == kWhite)) k++;
    ASSERT_LT(k, looks.size()) << "the flash is seen; " << timeline(looks);
    ASSERT_GT(k, 0u);
    // The look before saw no flash at some moment after it was asked for,
    // and the look that saw it did so before it was back.
    const double fHeard = writtenAt(nBeep), fSeenBy = looks[k].fMs, fSeenAfter = looks[k - 1].fAskedMs;
    std::printf("flash %d: heard at %.1f ms, seen between %.1f and %.1f ms after Go: picture %+.1f ms\n", i + 1,
                fHeard, fSeenAfter, fSeenBy, (fSeenAfter + fSeenBy) / 2 - fHeard);
    // Within 40 ms either way: the flash came to the screen between the two
    // looks, so the earlier look bounds how late and the later one how early
    // it can be (the looks' own delays, on a busy computer, only widen that
    // span, never make a late picture pass as in time, nor a stall after a
    // look's answer make one in time seem late).
    EXPECT_LE(fSeenAfter - fHeard, 40) << "the picture is late";
    EXPECT_GE(fSeenBy - fHeard, -40) << "the picture is early";
    nFrom = nBeep + static_cast<int64_t>(h.nRate * (kFlashLength + 0.5));
    fFrom = fSeenBy + 500;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Media, AVSyncOnScreen,
    ::testing::Values(tyAVCase{"Mp4H264Aac", "flash.mp4", "1280x720", {"-c:v", "libx264", "-preset", "veryfast", "-c:a", "aac"}},
                      tyAVCase{"MovMpeg4Pcm", "flash.mov", "1280x720", {"-c:v", "mpeg4", "-q:v", "3", "-c:a", "pcm_s16le"}}),
    [](const auto& i) { return std::string(i.param.sName); });

}  // namespace
