// A user off the scripted path: the demo production played and edited, its
// windows opened and their pages walked, as a user tries a program out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <thread>
#include <utility>
#include <vector>

#include "AudioTestSupport.h"
#include "UserSession.h"

namespace fs = std::filesystem;
using namespace sessiontest;

namespace {

// The pixels of the meters' level bars in the part: they shade from green
// to yellow and red from the bottom up.
size_t meterPixels(const jixtest::tyXPicture& p, const tyXRect& r) {
  size_t n = 0;
  for (int y = r.y; y < r.y + r.height && y < p.height; y++)
    for (int x = r.x; x < r.x + r.width && x < p.width; x++) {
      const uint32_t c = p.at(x, y);
      const uint32_t red = c >> 16, green = (c >> 8) & 0xFF, blue = c & 0xFF;
      n += blue < 0x40 && (green >= 0xC0 || red >= 0xC0);
    }
  return n;
}

// The back colours of the cue list's rows.
constexpr uint32_t kNextManual = 0x000000, kReadyBack = 0xB3E4FF, kRunningBack = 0xBCF88F;

class DemoWander : public UserSession {
protected:
  std::string demoFile() const { return home.path() + "/home/demo/Demo.jix11"; }

  void SetUp() override {
    sShotPrefix = "demo";
    UserSession::SetUp();
    if (HasFatalFailure()) return;
    fs::create_directories(home.path() + "/home/demo");
    for (const auto& e : fs::directory_iterator(JIX_DEMO_DIR))
      fs::copy_file(e.path(), home.path() + "/home/demo/" + e.path().filename().string());
  }

  // The main window on the demo, laid out and settled.
  xcb_window_t openDemo() {
    start({demoFile()});
    // A production first opened on this computer has no device map here: a
    // box says one is made, and the user answers it.
    const std::string boxes = jixtest::joined(boxesOnceRaised());
    EXPECT_NE(boxes.find("No Device Map File found"), std::string::npos) << boxes;
    answerBox("Demo.jix11", "Return");
    const xcb_window_t w = shownWindow("JIX 11 (x86)", "the main window on the demo");
    if (!w) return 0;
    EXPECT_TRUE(laidOutOverTheScreen(w));
    settled(w);
    return w;
  }

  // Go (the space bar), half a second after the last: a Go within the
  // double-click time-out of the last one is taken as the same Go.
  void go() {
    std::this_thread::sleep_for(500ms);
    in->key("space");
  }

  // Whether the rows of Q1 to Q9 show as the demo opens: Q1 the next
  // manual cue, the others ready.
  bool rowsAsAtOpen(xcb_window_t w) {
    std::vector<uint32_t> rows = gridRows(w);
    rows.resize(std::min<size_t>(rows.size(), 9));
    std::vector<uint32_t> rest(9, kReadyBack);
    rest[0] = kNextManual;
    return rows == rest;
  }

  void quit() {
    shownWindow("JIX 11 (x86)", "the main window active");
    in->key("alt+F4");
    EXPECT_EQ(jixtest::waitChildExit(pid, kLimit), 0) << "the program ends" << windowList();
  }

  // Go plays Q1 (its row shows it running); then Stop All, and the program
  // ends with no box raised on the way.
  void goPlaysQ1ThenQuit(xcb_window_t w) {
    go();
    EXPECT_TRUE(jixtest::waitUntil([&] { return rowIs(w, 1, kRunningBack); }, kLimit)) << rowList(w);
    in->key("Escape");
    EXPECT_EQ(jixtest::joined(newBoxes()), jixtest::joined({}));
    quit();
  }
};

// The meters of a fresh home show the levels ("VU (Levels)"): the strip at
// the main window's top right, black behind the output's name, shows a bar
// once a cue is heard.
TEST_F(DemoWander, TheMetersMoveWithWhatIsHeard) {
  const xcb_window_t main = openDemo();
  ASSERT_NE(main, 0u);
  const tyXRect strip{700, 10, 500, 75};
  const auto barShown = [&] { return meterPixels(x->picture(main), strip) > 20; };
  // A window the window manager has just maximised may show unpainted
  // pixels for a moment: at rest the strip is black once it is painted.
  EXPECT_TRUE(jixtest::waitUntil([&] { return !barShown(); }, kLimit)) << "no bar while nothing plays";
  go();
  EXPECT_TRUE(jixtest::waitUntil(barShown, kLimit)) << "a bar shows while Q1 is heard";
  shot("meters");
  in->key("Escape");
  EXPECT_TRUE(jixtest::waitUntil([&] { return !barShown(); }, kLimit)) << "the bars fall once all is stopped";
  shot("meters-stopped");
  EXPECT_EQ(jixtest::joined(newBoxes()), jixtest::joined({}));
  quit();
}

// The Options window's page tree follows the keys as it follows the mouse:
// Down and Up move the selection, and the page shown with it.
TEST_F(DemoWander, TheOptionsPagesFollowTheTreesKeys) {
  const xcb_window_t main = openDemo();
  ASSERT_NE(main, 0u);
  clickAt(main, {467, 30});  // the tool bar's Options
  const xcb_window_t opts = shownWindow("Options and Settings", "the Options window");
  ASSERT_NE(opts, 0u);
  settled(opts);
  // The page's heading, above its fields.
  const tyXRect page{190, 2, 655, 22};
  auto pageShown = [&] {
    settled(opts);
    return jixtest::crop(x->picture(opts), page).px;
  };
  // The user clicks General, then walks the tree with the keys.
  clickAt(opts, {69, 26});
  const auto general = pageShown();
  shot("options-general");
  in->key("Down");
  const auto display = pageShown();
  shot("options-down");
  EXPECT_NE(display, general) << "Down shows the next page, Display Options";
  in->key("Down");
  settled(opts);
  in->key("Down");
  EXPECT_NE(pageShown(), display) << "Down twice more: its Performance Mode page";
  for (int i = 0; i < 3; i++) {
    in->key("Up");
    settled(opts);
  }
  EXPECT_EQ(pageShown(), general) << "Up three times: General again";
  shot("options-up");
  EXPECT_EQ(jixtest::joined(newBoxes()), jixtest::joined({}));
  clickAt(opts, {399, 461});  // Cancel
  EXPECT_TRUE(jixtest::waitUntil([&] { return x->shownShare(opts) == 0.0; }, kLimit)) << "Cancel closes it";
  quit();
}

// The loudest sample of channel 0 in frames [from, to).
float peak(const audiotest::tyWav& w, int64_t from, int64_t to) {
  float m = 0.0f;
  for (int64_t f = std::max<int64_t>(from, 0); f < to && f < w.frames(); f++) m = std::max(m, std::fabs(w.at(f, 0)));
  return m;
}

// The first run of at least nMin silent frames from frame from on: its
// first frame and the first frame after it; {-1, -1} when none.
std::pair<int64_t, int64_t> silentRun(const audiotest::tyWav& w, int64_t from, int64_t nMin) {
  for (int64_t f = from; f < w.frames();) {
    if (w.at(f, 0) != 0.0f) {
      f++;
      continue;
    }
    int64_t e = f;
    while (e < w.frames() && w.at(e, 0) == 0.0f) e++;
    if (e - f >= nMin) return {f, e};
    f = e;
  }
  return {-1, -1};
}

// The operator off the script on the demo: Go pressed twice at once starts
// Q1 alone; Pause All (Ctrl+U) in the middle of its fade-in holds it, and a
// second Ctrl+U lets the fade go on from the level it was held at; Stop All
// (Esc) puts every row back as the demo opened, and Go plays Q1 again.
TEST_F(DemoWander, GoTwicePauseAllInAFadeAndStopAllLeaveTheGridAndTheSoundAsTheOperatorExpects) {
  const xcb_window_t main = openDemo();
  ASSERT_NE(main, 0u);
  EXPECT_TRUE(rowsAsAtOpen(main)) << rowList(main);
  in->key("space");
  std::this_thread::sleep_for(100ms);
  in->key("space");
  EXPECT_TRUE(jixtest::waitUntil([&] { return rowIs(main, 1, kRunningBack); }, kLimit)) << rowList(main);
  std::this_thread::sleep_for(700ms);
  EXPECT_TRUE(rowIs(main, 2, kNextManual)) << "the second press started nothing:" << rowList(main);
  shot("go-twice");
  in->key("ctrl+u");  // within the 3 s fade-in
  std::this_thread::sleep_for(1s);
  shot("paused");
  in->key("ctrl+u");
  std::this_thread::sleep_for(2500ms);
  shot("resumed");
  in->key("Escape");
  EXPECT_TRUE(jixtest::waitUntil([&] { return rowsAsAtOpen(main); }, kLimit))
      << "every row as at the start:" << rowList(main);
  shot("stopped");
  goPlaysQ1ThenQuit(main);

  const audiotest::tyWav w = audiotest::readWav(heardFile());
  ASSERT_GT(w.rate, 0);
  const auto ms = [&](int64_t n) { return n * w.rate / 1000; };
  int64_t start = 0;
  while (start < w.frames() && w.at(start, 0) == 0.0f) start++;
  ASSERT_LT(start, w.frames()) << "Q1 was heard";
  const auto [held, resumed] = silentRun(w, start, ms(600));
  ASSERT_GT(held, start) << "Pause All held Q1 in silence";
  EXPECT_LT(held - start, ms(3000)) << "within its fade-in";
  const float before = peak(w, held - ms(50), held), after = peak(w, resumed, resumed + ms(50));
  EXPECT_GT(after, 0.5f * before) << "the fade goes on from the held level";
  EXPECT_LT(after, 2.0f * before) << "not as far on as the pause lasted";
  EXPECT_GT(peak(w, resumed + ms(1500), resumed + ms(1550)), 4.0f * after) << "and rises on after it";
}

// The production opened again (Ctrl+O) while two of its cues play: the
// splash that shows its load goes once it is loaded, the main window comes
// back with every row as the demo opens, and Go plays Q1.
TEST_F(DemoWander, TheProductionOpenedAgainWhileCuesPlayComesBackReadyAndGoPlaysItsFirstCue) {
  const xcb_window_t main = openDemo();
  ASSERT_NE(main, 0u);
  in->key("space");
  go();
  EXPECT_TRUE(jixtest::waitUntil([&] { return rowIs(main, 2, kRunningBack); }, kLimit)) << rowList(main);
  in->key("ctrl+o");
  ASSERT_NE(shownWindow("Open JIX Cue File", "the open requester"), 0u);
  in->type(demoFile());
  in->key("Return");
  const xcb_window_t again = shownWindow("JIX 11 (x86)", "the main window again, the load's splash gone");
  ASSERT_NE(again, 0u);
  EXPECT_TRUE(jixtest::waitUntil([&] { return rowsAsAtOpen(again); }, kLimit)) << rowList(again);
  const auto splashShown = [&] {
    for (xcb_window_t w : x->clientWindows())
      if (x->title(w) == "JIX 11" && x->shownShare(w) > 0.0) return true;
    return false;
  };
  EXPECT_TRUE(jixtest::waitUntil([&] { return !splashShown(); }, kLimit)) << "the load's splash goes";
  shot("opened-again");
  goPlaysQ1ThenQuit(again);
}

}  // namespace
