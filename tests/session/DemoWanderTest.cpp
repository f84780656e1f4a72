// A user off the scripted path: the demo production played and edited, its
// windows opened and their pages walked, as a user tries a program out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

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

// The level change panel's back colour in a fresh home ("JIX Default").
constexpr uint32_t kLevelChangeBack = 0xFDFDAC;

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

// A text the editor puts into a field shows from its start, as the user reads
// it: the default description of a level change just added, longer than the
// sub-cue header's field, shows as the field shows it once the user has gone
// to its start (Home) and on, not as it shows its end.
TEST_F(DemoWander, TheEditorShowsALongTextFromItsStart) {
  const xcb_window_t main = openDemo();
  ASSERT_NE(main, 0u);
  const xcb_window_t ed = openedByKey("ctrl+e", "JIX Editor", "the editor", editor::kWidth, editor::kHeight);
  ASSERT_NE(ed, 0u);
  clickAt(ed, editor::cueNode(1));
  settled(ed);
  in->key("alt+l");
  ASSERT_TRUE(jixtest::waitUntil(
      [&] { return jixtest::colourShare(x->picture(ed), editor::kSubPanel, kLevelChangeBack) > 0.3; }, kLimit))
      << "Alt+L adds a level change after Q1";
  // Its target, Q1: its description gives the sub-cue's and the cue's.
  ASSERT_TRUE(chooseFromPopup(ed, editor::kLCTarget, 1, "the level change's targets"));
  // The field's text, inside the frame that shows whether it has the keyboard.
  const tyXRect text{359, 219, 241, 14};
  const auto textShown = [&] {
    settled(ed);
    return jixtest::crop(x->picture(ed), text).px;
  };
  const auto shown = textShown();
  shot("long-description");
  const auto shownAfter = [&](const std::string& key) {
    focusField(ed, editor::kSubDescr);
    in->key(key);
    in->key("Tab");
    return textShown();
  };
  const auto end = shownAfter("End");
  shot("long-description-end");
  const auto start = shownAfter("Home");
  EXPECT_NE(end, start) << "the description is longer than its field";
  EXPECT_EQ(shown, start) << "the description shows from its start";
  EXPECT_EQ(jixtest::joined(newBoxes()), jixtest::joined({}));
}

// What the user has typed into a sub-cue's field, and not yet left, goes
// with the editor's close or save as it goes with a move to another cue: a
// wrong time is refused by a box that names its field, and the editor stays;
// a right one is kept by the close and saved by Ctrl+S.
TEST_F(DemoWander, ClosingOrSavingTheEditorTakesTheFieldBeingTyped) {
  const xcb_window_t main = openDemo();
  ASSERT_NE(main, 0u);
  xcb_window_t ed = openedByKey("ctrl+e", "JIX Editor", "the editor", editor::kWidth, editor::kHeight);
  ASSERT_NE(ed, 0u);
  clickAt(ed, editor::cueNode(1));
  settled(ed);
  typeInto(ed, editor::kFadeIn, "99999999");
  in->key("alt+F4");
  EXPECT_EQ(jixtest::joined(boxesOnceRaised()),
            jixtest::joined({"jixplay: Validation Error: The value in 'Fade In Time' (99999999) is not valid for a time "
                             "field"}));
  EXPECT_TRUE(answerBox("Validation Error", "Return"));
  EXPECT_EQ(shownWindow("JIX Editor", "the editor, kept open"), ed);

  typeInto(ed, editor::kFadeIn, "4");
  in->key("ctrl+s");
  const auto saved = [&] {
    std::ifstream f(demoFile());
    const std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    return s.find("<FadeInTime>4000</FadeInTime>") != std::string::npos;
  };
  EXPECT_TRUE(jixtest::waitUntil(saved, kLimit)) << "Ctrl+S saves Q1 with its fade-in of 4 s";
  shot("fade-in-saved");

  typeInto(ed, editor::kFadeIn, "5");
  in->key("alt+F4");
  ASSERT_TRUE(windowGone("JIX Editor")) << "the editor closes" << windowList();
  ed = openedByKey("ctrl+e", "JIX Editor", "the editor, opened again", editor::kWidth, editor::kHeight);
  ASSERT_NE(ed, 0u);
  clickAt(ed, editor::cueNode(1));
  settled(ed);
  EXPECT_EQ(copyField(ed, editor::kFadeIn), "5.000") << "the close kept the fade-in typed";
  EXPECT_EQ(jixtest::joined(newBoxes()), jixtest::joined({}));
}

}  // namespace
