// A user off the scripted path: the demo production played and edited, its
// windows opened and their pages walked, as a user tries a program out.
#include <gtest/gtest.h>

#include <filesystem>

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

// The device check's question: its first answer, "* Ignore these devices",
// from the question's left edge and up from its bottom edge.
constexpr int kIgnoreX = 70, kButtonsUp = 25;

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

  void quit() {
    shownWindow("JIX 11 (x86)", "the main window active");
    in->key("alt+F4");
    EXPECT_EQ(jixtest::waitChildExit(pid, kLimit), 0) << "the program ends" << windowList();
  }
};

// A timecode cue with no MIDI output for its timecode: the device check at
// the load asks what to do, and the user chooses to ignore the devices for
// this run. The production opens, the question is not asked again, and the
// cue is started without its output.
TEST_F(DemoWander, IgnoringAMissingTimecodeOutputOpensTheProduction) {
  std::string text = jixtest::readFile(demoFile());
  const size_t first = text.find("   <Cue>");
  ASSERT_NE(first, std::string::npos) << text;
  text.insert(first,
              "   <Cue>\n      <CueId>T1</CueId>\n      <Description>Timecode for the band</Description>\n"
              "      <Sub>\n         <SubType>U</SubType>\n         <MTCStartTime>01:00:00:00</MTCStartTime>\n"
              "         <MTCFrameRate>25</MTCFrameRate>\n      </Sub>\n   </Cue>\n");
  jixtest::writeFile(demoFile(), text);
  start({demoFile()});
  EXPECT_NE(jixtest::joined(boxesOnceRaised()).find("No Device Map File found"), std::string::npos);
  answerBox("Demo.jix11", "Return");
  const std::string asked = jixtest::joined(boxesOnceRaised());
  EXPECT_NE(asked.find("'For MTC'"), std::string::npos) << asked;
  ASSERT_NE(asked.find("* Ignore these devices"), std::string::npos) << asked;
  const xcb_window_t q = shownWindow("JIX 11", "the device check's question");
  ASSERT_NE(q, 0u);
  settled(q);
  shot("device-check-question");
  const tyXRect r = x->rect(q);
  clickAt(q, {kIgnoreX, r.height - kButtonsUp});  // "* Ignore these devices"
  const xcb_window_t main = shownWindow("JIX 11 (x86)", "the main window on the production");
  ASSERT_NE(main, 0u);
  EXPECT_TRUE(laidOutOverTheScreen(main));
  settled(main);
  shot("device-check-ignored");
  EXPECT_EQ(jixtest::joined(newBoxes()), jixtest::joined({})) << "the question is not asked again";
  go();  // the timecode cue, with no output to send on
  std::this_thread::sleep_for(1s);
  settled(main);
  shot("timecode-cue-started");
  EXPECT_EQ(jixtest::joined(newBoxes()), jixtest::joined({}));
  quit();
}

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

}  // namespace
