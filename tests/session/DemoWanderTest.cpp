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

// The demo's sounds moved to a folder of their own: the locator, offered as
// the demo opens, finds them there from the first; the user then chooses
// File > Open and answers Yes to saving the changes, which the editor never
// opened this run saves, and cancels the open. The editor opened afterwards
// is whole: the production's properties, and a cue clicked in the tree shows
// its own properties and sub-cue panel, with no box on the way.
TEST_F(DemoWander, TheEditorOpensWholeAfterTheMainWindowSavedThroughIt) {
  const std::string demo = home.path() + "/home/demo", sounds = demo + "/sounds";
  fs::create_directories(sounds);
  for (const auto& e : fs::directory_iterator(demo))
    if (e.path().extension() == ".wav") fs::rename(e.path(), sounds + "/" + e.path().filename().string());
  start({demoFile()});
  ASSERT_TRUE(answerBox("Demo.jix11", "Return")) << "the box saying a device map is made";
  const xcb_window_t loc = shownWindow("JIX - Audio, Video and Image File Locator", "the file locator");
  ASSERT_NE(loc, 0u);
  settled(loc);
  clickAt(loc, {248, 407});  // Locate...
  ASSERT_NE(shownWindow("Find \"preshow.wav\"", "the requester for the first missing file"), 0u);
  in->type(sounds + "/preshow.wav");
  in->key("Return");
  ASSERT_NE(shownWindow("JIX - Audio, Video and Image File Locator", "the locator again"), 0u);
  settled(loc);
  clickAt(loc, {333, 407});  // Close
  ASSERT_TRUE(answerBox("JIX - Audio, Video", "Return")) << "the box saying how the new places are saved";
  newBoxes();

  const xcb_window_t main = shownWindow("JIX 11 (x86)", "the main window");
  ASSERT_NE(main, 0u);
  in->key("ctrl+o");
  const std::string asked = jixtest::joined(boxesOnceRaised());
  EXPECT_NE(asked.find("had to be re-found"), std::string::npos) << asked;
  ASSERT_TRUE(answerBox("JIX 11", "Return")) << "Yes: the changes are saved";
  ASSERT_NE(shownWindow("Open JIX Cue File", "the open requester"), 0u);
  in->key("Escape");
  ASSERT_NE(shownWindow("JIX 11 (x86)", "the main window again"), 0u);
  EXPECT_NE(jixtest::readFile(demoFile()).find("sounds/preshow.wav"), std::string::npos) << "the new place is saved";

  const xcb_window_t ed = openedByKey("ctrl+e", "JIX Editor", "the editor", editor::kWidth, editor::kHeight);
  ASSERT_NE(ed, 0u);
  settled(ed);
  shot("editor-after-save");
  // The production's panel fills the right-hand side in its colour.
  EXPECT_GT(jixtest::colourShare(x->picture(ed), editor::kSubPanel, 0xF7F99B), 0.5) << "Production Properties shown";
  clickAt(ed, editor::cueNode(4));
  EXPECT_TRUE(jixtest::waitUntil(
      [&] { return jixtest::colourShare(x->picture(ed), editor::kSubPanel, kAudioBack) > 0.3; }, kLimit))
      << "Q4's audio file panel";
  EXPECT_EQ(copyField(ed, editor::kCueLabel), "Q4");
  shot("editor-cue-after-save");
  EXPECT_EQ(jixtest::joined(newBoxes()), jixtest::joined({}));
  in->key("alt+F4");
  ASSERT_TRUE(windowGone("JIX Editor")) << windowList();
  quit();
}

// Production Properties > Run Time Settings in English and in German: the
// page's frame runs unbroken down its right side, past the hint beside the
// visual warning's list as past every other row.
TEST_F(DemoWander, TheRunTimeSettingsKeepWithinTheirFrame) {
  const struct {
    const char* sLanguage;
    tyPoint tab;  // the tab "Run Time Settings" in the language
  } kLanguages[] = {{"ENGB", {514, 116}}, {"DE", {519, 116}}};
  constexpr tyPoint kProdNode{111, 90};
  // The page below its tabs, and a row of it below every control.
  constexpr int kPageTop = 140, kPageBottom = 640, kFreeRow = 660;
  for (const auto& l : kLanguages) {
    SCOPED_TRACE(l.sLanguage);
    fs::create_directories(home.config() + "/Orvane");
    jixtest::writeFile(prefsFile(), std::string("[GeneralOptions]\nLanguage = ") + l.sLanguage + "\n");
    start({demoFile()});
    // The device map is made at the first opening, which says so.
    if (&l == &kLanguages[0]) ASSERT_TRUE(answerBox("Demo.jix11", "Return")) << "the box saying a device map is made";
    newBoxes();
    ASSERT_NE(shownWindow("JIX 11 (x86)", "the main window on the demo"), 0u);
    const xcb_window_t ed = openedByKey("ctrl+e", "JIX Editor", "the editor", editor::kWidth, editor::kHeight);
    ASSERT_NE(ed, 0u);
    clickAt(ed, kProdNode);
    settled(ed);
    const tyXRect pageArea{250, kPageTop, 600, kPageBottom - kPageTop};
    const auto general = jixtest::crop(x->picture(ed), pageArea).px;
    clickAt(ed, l.tab);
    settled(ed);
    shot(std::string("run-time-settings-") + l.sLanguage);
    ASSERT_NE(jixtest::crop(x->picture(ed), pageArea).px, general) << "the tab shows the Run Time Settings page";
    // The frame's right side: the first pixel from the right, on a row
    // below every control, that is not the page's own colour.
    const jixtest::tyXPicture p = x->picture(ed);
    const uint32_t page = p.at(600, kFreeRow);
    int frameX = editor::kWidth - 20;
    while (frameX > 600 && p.at(frameX, kFreeRow) != page) --frameX;
    while (frameX < editor::kWidth && p.at(frameX, kFreeRow) == page) ++frameX;
    ASSERT_LT(frameX, editor::kWidth) << "no frame right of the page";
    const uint32_t line = p.at(frameX, kFreeRow);
    std::string broken;
    for (int y = kPageTop; y <= kPageBottom; y++)
      if (p.at(frameX, y) != line) broken += " " + std::to_string(y);
    EXPECT_EQ(broken, "") << "the frame's right side at x " << frameX << " is covered at these rows";
    EXPECT_EQ(jixtest::joined(newBoxes()), jixtest::joined({}));
    in->key("alt+F4");
    ASSERT_TRUE(windowGone("JIX Editor")) << windowList();
    quit();
  }
}

}  // namespace
