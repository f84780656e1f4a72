// A user off the scripted path: the demo production played and edited, its
// windows opened and their pages walked, as a user tries a program out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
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

// The loudest sample of channel 0 in frames [from, to).
float peak(const audiotest::tyWav& w, int64_t from, int64_t to) {
  float m = 0.0f;
  for (int64_t f = std::max<int64_t>(from, 0); f < to && f < w.frames(); f++) m = std::max(m, std::fabs(w.at(f, 0)));
  return m;
}

// The level change panel's back colour in a fresh home ("JIX Default").
constexpr uint32_t kLevelChangeBack = 0xFDFDAC;
// The device check's question: its answers "* Ignore these devices" and
// "Review/Change device map" from the question's left edge, up from its
// bottom edge.
constexpr int kIgnoreX = 52, kReviewX = 242, kButtonsUp = 25;
// The production's Devices tab, and its Undo Device Changes button, in the
// editor opened to review the devices.
constexpr tyPoint kDevicesTab{341, 116}, kUndoDevices{744, 652};
// A timecode sub-cue's back colour ("JIX Default"), 0xRRGGBB.
constexpr uint32_t kTimecodeBack = 0xE1FCCD;
// The production timer's actions: the cue and description columns of its
// list, which a sideways scroll would move (not its combo boxes: the one the
// pointer leaves on its way to the row is drawn again without the pointer
// over it, a moment after the move), and a row's description in it.
constexpr tyXRect kTimerList{8, 26, 290, 300};
constexpr tyPoint kTimerRowDescr{130, 92};
// The back colours of the cue list's rows.
// A picture sub-cue's back colour ("JIX Default"), and its time line of
// pictures in the editor.
constexpr uint32_t kPictureBack = 0xF4E4E3;
constexpr tyXRect kTimeLine{4, 612, 880, 76};
constexpr uint32_t kNextManual = 0x000000, kReadyBack = 0xB3E4FF, kRunningBack = 0xBCF88F;
// The back colour of the editor's production tree.
constexpr uint32_t kTreeBack = 0xFFFFDF;
// The cue panels below the cue list, and the colours of the pointers of
// their pan faders and progress bars.
constexpr tyXRect kCuePanels{0, 440, 1100, 330};
constexpr uint32_t kPanPointer = 0xFF8000, kProgressPointer = 0x00FF00;
// The arrow of the main tool bar's Help button, which opens its menu.
constexpr tyPoint kHelpMenu{608, 56};

class DemoWander : public UserSession {
protected:
  void SetUp() override {
    sShotPrefix = "demo";
    UserSession::SetUp();
    if (HasFatalFailure()) return;
    copyDemo();
  }

  // Whether the splash, which shows while a production loads, is on the
  // screen (it has the program's short title alone).
  bool splashShown() {
    for (xcb_window_t w : x->clientWindows())
      if (x->title(w) == "JIX 11" && x->shownShare(w) > 0.0) return true;
    return false;
  }

  // A cue of one sub-cue put first in the demo's file.
  void addFirstCue(const std::string& sId, const std::string& sDescr, const std::string& sSub) {
    std::string text = jixtest::readFile(demoFile());
    const size_t first = text.find("   <Cue>");
    ASSERT_NE(first, std::string::npos) << text;
    text.insert(first, "   <Cue><CueId>" + sId + "</CueId><Description>" + sDescr + "</Description><Sub>" + sSub +
                           "</Sub></Cue>\n");
    jixtest::writeFile(demoFile(), text);
  }
  // The demo with a timecode cue first, T1, and no MIDI output for its
  // timecode: the device check's question at the load, looked at; 0 when it
  // is not asked.
  xcb_window_t openWithTimecodeCue() {
    addFirstCue("T1", "Timecode for the band",
                "<SubType>U</SubType><MTCStartTime>01:00:00:00</MTCStartTime><MTCFrameRate>25</MTCFrameRate>");
    start({demoFile()});
    EXPECT_NE(jixtest::joined(boxesOnceRaised()).find("No Device Map File found"), std::string::npos);
    answerBox("Demo.jix11", "Return");
    const std::string asked = jixtest::joined(boxesOnceRaised());
    EXPECT_NE(asked.find("'For MTC'"), std::string::npos) << asked;
    EXPECT_NE(asked.find("* Ignore these devices"), std::string::npos) << asked;
    const xcb_window_t q = shownWindow("JIX 11", "the device check's question");
    if (!q) return 0;
    settled(q);
    shot("device-check-question");
    return q;
  }
  // Whether the editor comes to show a timecode sub-cue's panel: the
  // panel's colour over most of the sub-cue area below the cue properties.
  bool timecodePanelShown(xcb_window_t ed, std::chrono::milliseconds limit = kLimit) {
    return jixtest::waitUntil(
        [&] { return jixtest::colourShare(x->picture(ed), editor::kSubPanel, kTimecodeBack) >= 0.5; }, limit);
  }
  // The demo with its timecode cue opened as a user does who chooses to
  // ignore the devices the check names: the main window, laid out and
  // settled; 0 when it is not shown.
  xcb_window_t openIgnoringTheDevices() {
    const xcb_window_t q = openWithTimecodeCue();
    if (!q) return 0;
    answerQuestion(q, kIgnoreX);
    const xcb_window_t main = shownWindow("JIX 11 (x86)", "the main window on the production");
    if (!main) return 0;
    EXPECT_TRUE(laidOutOverTheScreen(main));
    settled(main);
    return main;
  }
  // A click on the question's answer at x from its left edge.
  void answerQuestion(xcb_window_t q, int nX) { clickAt(q, {nX, x->rect(q).height - kButtonsUp}); }

  // Go (the space bar) in the main window, once it has the keyboard, half a
  // second after the last: a Go within the double-click time-out of the
  // last one is taken as the same Go.
  void go() {
    shownWindow("JIX 11 (x86)", "the main window to press Go in");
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

// The splash that shows while the demo loads never takes the keyboard: from
// the program's start until the splash has gone, the keys go to the box
// that says a device map is made and then to the main window, so that a key
// pressed the moment the main window shows is the main window's own; and
// the demo opened again (Ctrl+O) keeps the keyboard on the main window
// while its splash shows.
TEST_F(DemoWander, TheSplashNeverTakesTheKeyboard) {
  std::optional<jixtest::XFocusWatch> keys(std::in_place, x->display());
  const xcb_window_t main = openDemo();
  ASSERT_NE(main, 0u);
  EXPECT_TRUE(jixtest::waitUntil([&] { return !splashShown(); }, kLimit)) << "the splash goes";
  const auto had = [&] {
    const std::vector<std::string> t = keys->titles();
    return std::make_pair(std::count(t.begin(), t.end(), "JIX 11"),
                          std::count_if(t.begin(), t.end(), [](const std::string& s) {
                            return s.rfind("JIX 11 (x86)", 0) == 0;
                          }));
  };
  EXPECT_EQ(had().first, 0) << "the splash had the keyboard:" << jixtest::joined(keys->titles());
  EXPECT_GT(had().second, 0) << "the main window had it:" << jixtest::joined(keys->titles());

  keys.emplace(x->display());
  in->key("ctrl+o");
  ASSERT_NE(shownWindow("Open JIX Cue File", "the open requester"), 0u);
  in->type(demoFile());
  in->key("Return");
  // The splash shows once the load is done, for a moment at least.
  EXPECT_TRUE(jixtest::waitUntil([&] { return splashShown(); }, 10s)) << "the load's splash shows";
  EXPECT_TRUE(jixtest::waitUntil([&] { return !splashShown(); }, kLimit)) << "the load's splash goes";
  const xcb_window_t again = shownWindow("JIX 11 (x86)", "the main window again");
  ASSERT_NE(again, 0u);
  EXPECT_EQ(had().first, 0) << "the splash had the keyboard:" << jixtest::joined(keys->titles());
  goPlaysQ1ThenQuit(again);
}

// A timecode cue with no MIDI output for its timecode: the device check at
// the load asks what to do, and the user chooses to ignore the devices for
// this run. The production opens, the question is not asked again, and the
// cue is started without its output.
TEST_F(DemoWander, IgnoringAMissingTimecodeOutputOpensTheProduction) {
  const xcb_window_t main = openIgnoringTheDevices();
  ASSERT_NE(main, 0u);
  shot("device-check-ignored");
  EXPECT_EQ(jixtest::joined(newBoxes()), jixtest::joined({})) << "the question is not asked again";
  go();  // the timecode cue, with no output to send on
  std::this_thread::sleep_for(1s);
  settled(main);
  shot("timecode-cue-started");
  EXPECT_EQ(jixtest::joined(newBoxes()), jixtest::joined({}));
  quit();
}

// The timecode cue's sub-cue shown in the editor opened on the cue from the
// main window after the devices were ignored: its panel shows, and the
// program goes on.
TEST_F(DemoWander, TheTimecodeSubCueIsShownInTheEditor) {
  ASSERT_NE(openIgnoringTheDevices(), 0u);
  const xcb_window_t ed = openedByKey("ctrl+e", "JIX Editor", "the editor on T1", editor::kWidth, editor::kHeight);
  ASSERT_NE(ed, 0u);
  EXPECT_TRUE(timecodePanelShown(ed)) << "the editor opens on T1's timecode sub-cue";
  shot("editor-on-timecode");
  EXPECT_EQ(jixtest::joined(newBoxes()), jixtest::joined({}));
  in->key("alt+F4");  // the editor closed, nothing changed
  ASSERT_TRUE(windowGone("JIX Editor")) << windowList();
  quit();
}

// A timecode cue added to a new production through the editor's Cues menu
// (its thirteenth item, "Add MTC Cue"): without a MIDI output for the
// timecode the editor asks to set one up first; answered No, no cue is
// added and the editor stays on the production.
TEST_F(DemoWander, ATimecodeCueForANewProductionAsksForItsOutputFirst) {
  start({});
  const xcb_window_t main = shownWindow("JIX 11 (x86)", "the main window");
  ASSERT_NE(main, 0u);
  EXPECT_TRUE(laidOutOverTheScreen(main));
  settled(main);
  const xcb_window_t ed = openedByKey("ctrl+n", "JIX Editor", "the editor", editor::kWidth, editor::kHeight);
  ASSERT_NE(ed, 0u);
  in->type("Band");  // the production's name, which the editor asks for first
  EXPECT_TRUE(jixtest::waitUntil([&] { return x->title(ed) == "JIX Editor  Band *"; }, 10s)) << x->title(ed);
  settled(ed);
  chooseFromPopup(ed, editor::kCuesMenu, 13, "the Cues menu");
  const std::string asked = jixtest::joined(boxesOnceRaised());
  EXPECT_NE(asked.find("MIDI Output Device marked 'For MTC'"), std::string::npos) << asked;
  shot("new-timecode-cue-asks");
  ASSERT_TRUE(answerBox("JIX 11", "Escape", ed));
  settled(ed);
  shot("new-timecode-cue-not-added");
  EXPECT_FALSE(timecodePanelShown(ed, 2s)) << "no timecode cue was added";
  EXPECT_EQ(x->title(ed), "JIX Editor  Band *");
  EXPECT_EQ(jixtest::joined(newBoxes()), jixtest::joined({}));
}

// The editor opened to review the devices: a click on the timecode cue in
// the tree is met by the devices under review; once the user has undone
// their changes, the click shows the cue's timecode sub-cue.
TEST_F(DemoWander, TheTimecodeSubCueIsShownOnceTheDevicesUnderReviewAreUndone) {
  const xcb_window_t q = openWithTimecodeCue();
  ASSERT_NE(q, 0u);
  answerQuestion(q, kReviewX);
  const xcb_window_t ed = shownWindow("JIX Editor", "the editor opened to review the devices");
  ASSERT_NE(ed, 0u);
  settled(ed);
  shot("review-editor");
  clickAt(ed, editor::cueNode(1));
  // The devices under review hold the user on the production until they
  // are applied or undone: a box says so.
  const std::string held = jixtest::joined(boxesOnceRaised());
  EXPECT_NE(held.find("unapplied device changes"), std::string::npos) << held;
  shot("review-held");
  answerBox("JIX 11", "Return", ed);
  settled(ed);
  clickAt(ed, kDevicesTab);
  settled(ed);
  shot("review-devices");
  // The user undoes the device changes and clicks the cue again.
  clickAt(ed, kUndoDevices);
  settled(ed);
  clickAt(ed, editor::cueNode(1));
  EXPECT_TRUE(timecodePanelShown(ed)) << "a click on T1 shows its timecode sub-cue";
  shot("review-timecode");
  EXPECT_EQ(jixtest::joined(newBoxes()), jixtest::joined({}));
  in->key("alt+F4");  // the editor closed, nothing changed
  ASSERT_TRUE(windowGone("JIX Editor")) << windowList();
  quit();
}

// The production timer's actions, opened from the editor with more cues
// than its list shows at once, in English and in German: the list scrolls
// up and down, and a sideways turn of the wheel over it moves nothing.
class DemoTimerActions : public DemoWander, public ::testing::WithParamInterface<const char*> {};

TEST_P(DemoTimerActions, TheListDoesNotScrollSideways) {
  sShotPrefix = std::string("demo-") + GetParam();
  fs::create_directories(fs::path(prefsFile()).parent_path());
  jixtest::writeFile(prefsFile(), std::string("[GeneralOptions]\nLanguage=") + GetParam() + "\n");
  for (const char* sId : {"M2", "M1"})  // twelve cues
    addFirstCue(sId, "Stand by", "<SubType>E</SubType><MemoText>Stand by</MemoText>");
  start({demoFile()});
  EXPECT_NE(jixtest::joined(boxesOnceRaised()).find("Demo_DEM0.jixd"), std::string::npos);
  answerBox("Demo.jix11", "Return");  // the device map made for this computer
  ASSERT_NE(shownWindow("JIX 11 (x86)", "the main window on the demo"), 0u);
  const xcb_window_t ed = openedByKey("ctrl+e", "JIX Editor", "the editor", editor::kWidth, editor::kHeight);
  ASSERT_NE(ed, 0u);
  settled(ed);
  in->key("ctrl+h");
  const std::string title = GetParam() == std::string("DE") ? "Aktionen des Produktions-Timers" : "Production Timer Actions";
  const xcb_window_t pt = shownWindow(title, "the production timer's actions");
  ASSERT_NE(pt, 0u);
  settled(pt);
  shot("production-timer-actions");
  const auto list = [&] { return jixtest::crop(x->picture(pt), kTimerList).px; };
  // The wheel turned sideways (button 7) over a row's description.
  const tyXRect r = x->rect(pt);
  in->move(r.x + kTimerRowDescr.x, r.y + kTimerRowDescr.y);
  settled(pt);
  const auto before = list();
  for (int i = 0; i < 3; i++) in->click(r.x + kTimerRowDescr.x, r.y + kTimerRowDescr.y, 7);
  settled(pt);
  shot("production-timer-actions-wheel");
  EXPECT_TRUE(list() == before) << "the list moved sideways";
  EXPECT_EQ(jixtest::joined(newBoxes()), jixtest::joined({}));
}

INSTANTIATE_TEST_SUITE_P(Languages, DemoTimerActions, ::testing::Values("ENUS", "DE"));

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

// Help → About, the last item of the Help button's menu, opens the window
// about the program, titled with the program's name; Return closes it.
TEST_F(DemoWander, TheAboutWindowIsTitledWithTheProgramsName) {
  const xcb_window_t main = openDemo();
  ASSERT_NE(main, 0u);
  ASSERT_TRUE(chooseFromPopup(main, kHelpMenu, 7, "the Help button's menu"));
  const xcb_window_t about = shownWindow("About", "the About window");
  ASSERT_NE(about, 0u);
  shot("about");
  EXPECT_EQ(x->title(about), "About JIX");
  in->key("Return");
  EXPECT_TRUE(windowGone("About")) << windowList();
  EXPECT_EQ(jixtest::joined(newBoxes()), jixtest::joined({}));
  quit();
}

// The Options window opened and closed again without a change: the cue
// panels below the cue list keep their faders (the pan faders' orange
// pointers) and progress bars (their green pointers).
TEST_F(DemoWander, ClosingTheOptionsLeavesTheCuePanelsTheirFaders) {
  const xcb_window_t main = openDemo();
  ASSERT_NE(main, 0u);
  const auto pointers = [&](uint32_t rgb) { return jixtest::colourShare(x->picture(main), kCuePanels, rgb) > 0; };
  ASSERT_TRUE(jixtest::waitUntil([&] { return pointers(kPanPointer) && pointers(kProgressPointer); }, kLimit))
      << "the panels show their faders at first";
  ASSERT_NE(openedByKey("ctrl+t", "Options and Settings", "the Options window", 850, 480), 0u);
  in->key("alt+F4");
  ASSERT_TRUE(windowGone("Options and Settings")) << windowList();
  ASSERT_NE(shownWindow("JIX 11 (x86)", "the main window, active again"), 0u);
  EXPECT_TRUE(jixtest::waitUntil([&] { return pointers(kPanPointer) && pointers(kProgressPointer); }, kLimit))
      << "the panels show their faders and progress bars again";
  shot("options-closed");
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
// the demo opens, finds them there from the first, and its cues come back
// ready in the grid as the demo opens; the user then chooses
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
  EXPECT_TRUE(jixtest::waitUntil([&] { return rowsAsAtOpen(main); }, kLimit))
      << "the cues found are ready:" << rowList(main);
  // The status line at the window's foot no longer shows Q1's error in red.
  const auto errorShown = [&] {
    const jixtest::tyXPicture p = x->picture(main);
    return jixtest::colourShare(p, {0, p.height - 12, p.width, 8}, 0xFF0000) > 0.5;
  };
  EXPECT_TRUE(jixtest::waitUntil([&] { return !errorShown(); }, kLimit)) << "the status line's error goes";
  shot("files-found");
  in->key("ctrl+o");
  const std::string asked = jixtest::joined(boxesOnceRaised());
  EXPECT_NE(asked.find("had to be re-found"), std::string::npos) << asked;
  ASSERT_TRUE(answerBox("JIX 11", "Return", main)) << "Yes: the changes are saved";
  ASSERT_NE(shownWindow("Open JIX Cue File", "the open requester"), 0u);
  in->key("Escape");
  ASSERT_NE(shownWindow("JIX 11 (x86)", "the main window again"), 0u);
  EXPECT_NE(jixtest::readFile(demoFile()).find("sounds/preshow.wav"), std::string::npos) << "the new place is saved";

  const xcb_window_t ed = openedByKey("ctrl+e", "JIX Editor", "the editor", editor::kWidth, editor::kHeight);
  ASSERT_NE(ed, 0u);
  settled(ed);
  shot("editor-after-save");
  EXPECT_EQ(copyField(ed, editor::kCueLabel), "Q1") << "the editor opens on the cue to go";
  clickAt(ed, editor::cueNode(4));
  EXPECT_TRUE(jixtest::waitUntil(
      [&] { return jixtest::colourShare(x->picture(ed), editor::kSubPanel, kAudioBack) > 0.3; }, kLimit))
      << "Q4's audio file panel";
  EXPECT_EQ(copyField(ed, editor::kCueLabel), "Q4");
  shot("editor-cue-after-save");
  EXPECT_EQ(jixtest::joined(newBoxes()), jixtest::joined({}));
  in->key("alt+F4");
  ASSERT_TRUE(windowGone("JIX Editor")) << windowList();
  go();
  EXPECT_TRUE(jixtest::waitUntil([&] { return rowIs(main, 1, kRunningBack); }, kLimit)) << rowList(main);
  std::this_thread::sleep_for(2s);  // well into its fade-in
  in->key("Escape");
  EXPECT_EQ(jixtest::joined(newBoxes()), jixtest::joined({}));
  quit();
  const audiotest::tyWav w = audiotest::readWav(heardFile());
  EXPECT_GT(peak(w, 0, w.frames()), 0.01f) << "Q1 was heard from its new place";
}

// A picture cue's time line in the editor holds one picture, well within
// its width: a sideways turn of the wheel over it moves nothing.
TEST_F(DemoWander, APicturesTimeLineDoesNotScrollSideways) {
  jixtest::tyXPicture sky;
  sky.width = 64;
  sky.height = 48;
  sky.px.assign(size_t(64) * 48, 0x4080C0);  // its thumbnail's colour
  ASSERT_TRUE(jixtest::savePNG(sky, home.path() + "/home/demo/sky.png"));
  addFirstCue("P1", "Sky", "<SubType>A</SubType><VideoFile><FileName>sky.png</FileName></VideoFile>");
  ASSERT_NE(openDemo(), 0u);
  const xcb_window_t ed = openedByKey("ctrl+e", "JIX Editor", "the editor", editor::kWidth, editor::kHeight);
  ASSERT_NE(ed, 0u);
  clickAt(ed, editor::cueNode(1));
  ASSERT_TRUE(jixtest::waitUntil(
      [&] { return jixtest::colourShare(x->picture(ed), kTimeLine, kPictureBack) > 0.3; }, kLimit))
      << "P1's time line";
  // Its thumbnail comes in once the picture is read.
  ASSERT_TRUE(jixtest::waitUntil([&] { return jixtest::colourShare(x->picture(ed), kTimeLine, 0x4080C0) > 0.01; },
                                 kLimit))
      << "the picture's thumbnail";
  settled(ed);
  shot("picture-time-line");
  const auto line = [&] { return jixtest::crop(x->picture(ed), kTimeLine).px; };
  const tyXRect r = x->rect(ed);
  in->move(r.x + kTimeLine.x + 300, r.y + kTimeLine.y + kTimeLine.height / 2);
  settled(ed);
  const auto before = line();
  for (int i = 0; i < 3; i++) in->click(r.x + kTimeLine.x + 300, r.y + kTimeLine.y + kTimeLine.height / 2, 7);
  settled(ed);
  shot("picture-time-line-wheel");
  EXPECT_TRUE(line() == before) << "the time line moved sideways";
  EXPECT_EQ(jixtest::joined(newBoxes()), jixtest::joined({}));
}

// Production Properties > Run Time Settings in English and in German: the
// page's frame runs unbroken down both its sides, past the hint beside the
// visual warning's list, the captions and the master fader's rows.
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
    if (&l == &kLanguages[0]) {
      ASSERT_TRUE(answerBox("Demo.jix11", "Return")) << "the box saying a device map is made";
    }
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
    // The frame's sides: the first pixels left and right of the page's
    // middle, on a row below every control, that are not the page's own
    // colour; each runs unbroken from the page's top to its bottom.
    const jixtest::tyXPicture p = x->picture(ed);
    const uint32_t page = p.at(600, kFreeRow);
    int right = 600, left = 600;
    while (right < editor::kWidth && p.at(right, kFreeRow) == page) ++right;
    while (left > 0 && p.at(left, kFreeRow) == page) --left;
    ASSERT_LT(right, editor::kWidth) << "no frame right of the page";
    ASSERT_GT(left, 0) << "no frame left of the page";
    for (const int frameX : {left, right}) {
      const uint32_t line = p.at(frameX, kFreeRow);
      std::string broken;
      for (int y = kPageTop; y <= kPageBottom; y++)
        if (p.at(frameX, y) != line) broken += " " + std::to_string(y);
      EXPECT_EQ(broken, "") << "the frame's side at x " << frameX << " is covered at these rows";
    }
    EXPECT_EQ(jixtest::joined(newBoxes()), jixtest::joined({}));
    in->key("alt+F4");
    ASSERT_TRUE(windowGone("JIX Editor")) << windowList();
    quit();
  }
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
  // The grid takes its rows' colours just after the window is shown.
  EXPECT_TRUE(jixtest::waitUntil([&] { return rowsAsAtOpen(main); }, kLimit)) << rowList(main);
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

// The files a run keeps in the session's runtime folder while it runs.
std::vector<std::string> runtimeFiles(const std::string& folder) {
  std::vector<std::string> files;
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(folder, ec))
    if (!e.is_directory()) files.push_back(e.path().filename().string());
  return files;
}

// A scene's script pasted into each cue's description (100,000 characters)
// and a first cue whose number is 5,000 characters long never hold the
// program up: the production opens, the main window shows its rows and the
// editor each cue's panel, each text drawn as far as it shows, and a close
// request then ends the program at once, cleanly, with nothing left in the
// runtime folder.
TEST_F(DemoWander, LongDescriptionsAndCueNumbersNeverHoldTheProgramUp) {
  std::string script;
  while (script.size() < 100000) script += "Enter the ghost, who speaks to the watch on the battlements. ";
  script.resize(100000);
  std::string text = jixtest::readFile(demoFile());
  for (size_t p = 0; (p = text.find("<Description>", p)) != std::string::npos;) {
    p += 13;
    text.replace(p, text.find("</Description>", p) - p, script);
  }
  jixtest::writeFile(demoFile(), text);
  addFirstCue("Q0" + std::string(4998, '7'), script,
              "<SubType>F</SubType><AudioFile><FileName>$(Cue)/doorbell.wav</FileName>"
              "<LogicalDev0>Front</LogicalDev0></AudioFile>");
  const xcb_window_t main = openDemo();
  ASSERT_NE(main, 0u);
  const auto rowsShown = [&] {
    const std::vector<uint32_t> rows = gridRows(main);
    return rows.size() >= 10 && rows[0] == kNextManual &&
           std::all_of(rows.begin() + 1, rows.begin() + 10, [](uint32_t c) { return c == kReadyBack; });
  };
  EXPECT_TRUE(jixtest::waitUntil(rowsShown, kLimit)) << rowList(main);
  shot("long-texts");
  const xcb_window_t ed = openedByKey("ctrl+e", "JIX Editor", "the editor", editor::kWidth, editor::kHeight);
  ASSERT_NE(ed, 0u);
  // How much of a node's row in the production tree shows the tree's own
  // back colour: none of the chosen node's, most of another's.
  const auto treeBackIn = [&](int n) {
    const tyPoint p = editor::cueNode(n);
    return jixtest::colourShare(x->picture(ed), {p.x - 100, p.y - 5, 200, 10}, kTreeBack);
  };
  for (int n : {1, 2}) {
    SCOPED_TRACE(n);
    clickAt(ed, editor::cueNode(n));
    EXPECT_TRUE(jixtest::waitUntil(
        [&] {
          return treeBackIn(n) < 0.05 && treeBackIn(3 - n) > 0.4 &&
                 jixtest::colourShare(x->picture(ed), editor::kSubPanel, kAudioBack) > 0.3;
        },
        kLimit))
        << "the cue is chosen and its audio file panel shows";
  }
  shot("long-texts-editor");
  EXPECT_EQ(jixtest::joined(newBoxes()), jixtest::joined({}));
  const std::string runtime = home.runtime() + "/Orvane";
  EXPECT_FALSE(runtimeFiles(runtime).empty()) << "the lock is there while the program runs";
  kill(pid, SIGTERM);
  EXPECT_EQ(jixtest::waitChildExit(pid, kLimit), 0);
  const std::vector<std::string> left = runtimeFiles(runtime);
  EXPECT_TRUE(left.empty()) << left.front();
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
  EXPECT_TRUE(jixtest::waitUntil([&] { return !splashShown(); }, kLimit)) << "the load's splash goes";
  shot("opened-again");
  goPlaysQ1ThenQuit(again);
}

}  // namespace
