// A user among the program's smaller windows and menus: the editing lock,
// the recent files, New, the auto-start delay, Help, the modal tools with
// their keys, and the update check, each as a user meets it on a desktop
// with a window manager, in a fresh home.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <thread>

#include "HttpTestServer.h"
#include "UserSession.h"

namespace fs = std::filesystem;
using namespace sessiontest;

namespace {

// Places in the main window and in the windows it opens, from the top-left
// corner of each window's inside, read off pictures at the sizes a fresh
// home opens them at.
constexpr tyPoint kOptionsButton{467, 30}, kHelpButton{608, 40};
// The Help menu's items, counted as the Down key reaches them.
constexpr int kHelpContents = 1, kCheckForUpdates = 5, kOnlineForums = 6;
namespace options {
constexpr int kWidth = 850, kHeight = 480;
constexpr tyPoint kLockEditing{91, 445}, kCancel{399, 461};
}  // namespace options
// The editor's delay of an auto-start cue, right of its activation method.
constexpr tyField kAutoStartDelay{{415, 175}, {383, 164, 66, 24}};
// The production's Devices tab in the editor.
constexpr tyPoint kDevicesTab{341, 116};
// The pan square of the demo's first cue at the end of its fade-in, on the
// editor's waveform.
constexpr tyPoint kFadeInPan{167, 582};
// The part of the main window's cue panels left of where the editor opens:
// the panels' cue labels, sliders and transport buttons.
constexpr tyXRect kPanelsLeftOfEditor{0, 445, 185, 300};

constexpr const char* kForumAddress = "https://forum.jixplay.org/";

class ToolWindows : public UserSession {
protected:
  void SetUp() override {
    sShotPrefix = "tools";
    UserSession::SetUp();
    if (HasFatalFailure()) return;
    copyDemo();
  }

  // The demo's editor, opened with Ctrl+E and settled; 0 when it did not open.
  xcb_window_t demoEditor() {
    if (openDemo() == 0u) return 0;
    const xcb_window_t ed = openedByKey("ctrl+e", "JIX Editor", "the editor", editor::kWidth, editor::kHeight);
    if (ed) settled(ed);
    return ed;
  }

  // Q1's pan square at the end of its fade-in, Ctrl-dragged while the pans
  // are the devices' own: the editor asks whether to change the pan selection.
  // The question's window, 0 when it did not come. A drag the editor took
  // before it was ready for it is made again, as the user makes it again.
  xcb_window_t askPanQuestion(xcb_window_t ed) {
    const tyXRect r = x->rect(ed);
    const int nX = r.x + kFadeInPan.x, nY = r.y + kFadeInPan.y;
    const auto until = std::chrono::steady_clock::now() + kLimit;
    while (std::chrono::steady_clock::now() < until) {
      // The pointer comes to the square as a hand brings it, then Ctrl and a drag.
      in->move(nX - 8, nY);
      settled(ed);
      in->move(nX, nY);
      settled(ed);
      in->hold("ctrl", true);
      in->drag(nX, nY, nX, nY - 15);
      in->hold("ctrl", false);
      if (jixtest::waitUntil([&] { return x->windowTitled("Level Point: Fade In") != 0; }, 3s)) break;
    }
    return shownWindow("Level Point: Fade In", "the question with the keyboard", kLimit, ed);
  }

  // The demo without its hotkey cue, as a production of the user's own.
  void dropDemoHotkeyCue() {
    std::string text = jixtest::readFile(demoFile());
    const size_t id = text.find("<CueId>H1</CueId>");
    ASSERT_NE(id, std::string::npos);
    const size_t from = text.rfind("<Cue>", id), to = text.find("</Cue>", id) + 6;
    text.erase(from, to - from);
    jixtest::writeFile(demoFile(), text);
  }

  void writePrefs(const std::string& text) {
    fs::create_directories(fs::path(prefsFile()).parent_path());
    jixtest::writeFile(prefsFile(), text);
  }

  // The main window, active again once the windows above it are gone.
  xcb_window_t mainAgain() { return shownWindow("JIX 11 (x86)", "the main window, active again"); }
};

// The editing lock is refused while the editor is open, as the Options
// window's box says, and offered once the editor is closed again with its
// close box, which only hides it.
TEST_F(ToolWindows, TheEditingLockIsRefusedOnlyWhileTheEditorIsOpen) {
  const xcb_window_t main = openDemo();
  ASSERT_NE(main, 0u);
  const xcb_window_t ed = openedByKey("ctrl+e", "JIX Editor", "the editor", editor::kWidth, editor::kHeight);
  ASSERT_NE(ed, 0u);
  struct {
    const char* sStep;
    bool bEditorOpen;
  } const kSteps[] = {{"editor-open", true}, {"editor-closed", false}};
  for (const auto& s : kSteps) {
    SCOPED_TRACE(s.sStep);
    if (!s.bEditorOpen) {
      in->key("ctrl+e");
      ASSERT_EQ(shownWindow("JIX Editor", "the editor active"), ed);
      in->key("alt+F4");
      ASSERT_TRUE(windowGone("JIX Editor")) << windowList();
    }
    clickAt(main, kOptionsButton);
    const xcb_window_t opts = shownWindow("Options and Settings", "the Options window");
    ASSERT_NE(opts, 0u);
    settled(opts);
    clickAt(opts, options::kLockEditing);
    if (s.bEditorOpen) {
      EXPECT_EQ(jixtest::joined(boxesOnceRaised()),
                jixtest::joined({"jixplay: JIX 11: Cannot Lock Editing while Editor window is open"}));
      shot(std::string("lock-refused-") + s.sStep);
      answerBox("JIX 11", "Return");
    } else {
      const xcb_window_t lock = shownWindow("Lock Editing and Options", "the lock window");
      shot(std::string("lock-window-") + s.sStep);
      EXPECT_EQ(jixtest::joined(newBoxes()), jixtest::joined({}));
      if (lock) {
        in->key("Escape");
        EXPECT_TRUE(windowGone("Lock Editing and Options")) << "Esc closes the lock window";
      }
    }
    ASSERT_NE(shownWindow("Options and Settings", "the Options window again"), 0u);
    clickAt(opts, options::kCancel);
    ASSERT_TRUE(windowGone("Options and Settings"));
  }
  EXPECT_EQ(jixtest::joined(newBoxes()), jixtest::joined({}));
}

// A production opened from the command line goes to the top of the recent
// files, so that the next start without a file opens it again.
TEST_F(ToolWindows, AProductionOpenedOnTheCommandLineOpensAgainAtTheNextStart) {
  ASSERT_NE(openDemo(), 0u);
  in->key("alt+F4");
  ASSERT_EQ(jixtest::waitChildExit(pid, kLimit), 0) << windowList();
  EXPECT_NE(jixtest::readFile(prefsFile()).find("File1 = " + demoFile()), std::string::npos)
      << jixtest::readFile(prefsFile());
  start({});
  const xcb_window_t main = shownWindow("JIX 11 (x86)", "the main window");
  ASSERT_NE(main, 0u);
  EXPECT_TRUE(jixtest::waitUntil(
      [&] { return x->title(main) == "JIX 11 (x86)  jixplay demo [" + demoFile() + "]"; }, kLimit))
      << x->title(main);
  EXPECT_TRUE(laidOutOverTheScreen(main));
  settled(main);
  shot("reopened-from-recent-files");
  EXPECT_EQ(jixtest::joined(newBoxes()), jixtest::joined({}));
}

// New, on a production of the user's own: the main window shows the empty
// production, without the old production's cue panels, and the editor opens
// on it. Closed without a name, the editor says the name must be entered
// and shows where: the production's General page with the keyboard in its
// name, also when the user had gone to its Devices page.
TEST_F(ToolWindows, NewShowsTheEmptyProductionAndTheEditorShowsWhereItsNameGoes) {
  dropDemoHotkeyCue();
  const xcb_window_t main = openDemo();
  ASSERT_NE(main, 0u);
  const auto panelColours = [&] { return jixtest::colourCount(x->picture(main), kPanelsLeftOfEditor); };
  // A window that stood still for a moment may still be painting them (a
  // sanitizer build pauses longer between its steps).
  ASSERT_TRUE(jixtest::waitUntil([&] { return panelColours() > 3u; }, kLimit)) << "the demo's cue panels";
  in->key("ctrl+n");
  const xcb_window_t ed = shownWindow("JIX Editor", "the editor on the new production");
  ASSERT_NE(ed, 0u);
  EXPECT_TRUE(jixtest::waitUntil([&] { return gridRows(main).size() == 1u; }, kLimit)) << rowList(main);
  EXPECT_TRUE(jixtest::waitUntil([&] { return panelColours() == 1u; }, kLimit))
      << "the old production's panels still show";
  shot("new-main-window");
  settled(ed);
  clickAt(ed, kDevicesTab);
  settled(ed);
  shot("new-devices-page");
  for (const char* sTry : {"first", "second"}) {
    SCOPED_TRACE(sTry);
    in->key("alt+F4");
    EXPECT_EQ(jixtest::joined(boxesOnceRaised()),
              jixtest::joined({"jixplay: Validation Error: Name of Production must be entered"}));
    ASSERT_TRUE(answerBox("Validation Error", "Return"));
    ASSERT_EQ(shownWindow("JIX Editor", "the editor, kept open"), ed);
    settled(ed);
    shot(std::string("name-asked-") + sTry);
  }
  in->type("Storm");
  EXPECT_TRUE(jixtest::waitUntil([&] { return x->title(ed) == "JIX Editor  Storm *"; }, kLimit))
      << "the name typed where the editor put the keyboard: " << x->title(ed);
  in->key("alt+F4");
  EXPECT_TRUE(windowGone("JIX Editor")) << "the named production's editor closes";
  EXPECT_EQ(jixtest::joined(newBoxes()), jixtest::joined({}));
}

// An auto-start delay of 0 is typed as the field first shows it: it stays
// 0, the editor closes without a box, and the cue keeps it.
TEST_F(ToolWindows, AnAutoStartDelayOfZeroIsKept) {
  ASSERT_NE(openDemo(), 0u);
  bool bManual = true;  // Q2 of the demo starts by Go
  for (const char* sTyped : {"0", "0.00"}) {
    SCOPED_TRACE(sTyped);
    const xcb_window_t ed = openedByKey("ctrl+e", "JIX Editor", "the editor", editor::kWidth, editor::kHeight);
    ASSERT_NE(ed, 0u);
    clickAt(ed, editor::cueNode(2));
    settled(ed);
    if (bManual) {
      chooseFromPopup(ed, editor::kActivation, 1, "the activation methods");  // Auto Start follows Manual
      settled(ed);
      bManual = false;
    }
    typeInto(ed, kAutoStartDelay, "1");
    in->key("Tab");
    typeInto(ed, kAutoStartDelay, sTyped);
    in->key("Tab");
    settled(ed);
    shot(std::string("auto-start-delay-") + sTyped);
    EXPECT_EQ(copyField(ed, kAutoStartDelay), "0.00");
    in->key("alt+F4");
    EXPECT_TRUE(windowGone("JIX Editor")) << windowList();
    EXPECT_EQ(jixtest::joined(newBoxes()), jixtest::joined({})) << "the editor closes without a box";
  }
  const xcb_window_t ed = openedByKey("ctrl+e", "JIX Editor", "the editor again", editor::kWidth, editor::kHeight);
  ASSERT_NE(ed, 0u);
  clickAt(ed, editor::cueNode(2));
  settled(ed);
  EXPECT_EQ(copyField(ed, kAutoStartDelay), "0.00") << "Q2 kept its delay";
}

// Help Contents and Online Forums on a desktop with a web browser and on one
// without: the browser gets the program's help page or the forum's address;
// without one, a box names the page or the address.
class HelpOnADesktop : public ToolWindows, public ::testing::WithParamInterface<bool> {
protected:
  std::string openedLog() const { return home.path() + "/opened.txt"; }

  void SetUp() override {
    ToolWindows::SetUp();
    if (HasFatalFailure()) return;
    // The desktop's program for web pages is the one its BROWSER names (no
    // desktop environment, no handler in the data folders or the mailcap
    // files): a small program that notes what it was asked to show, or a
    // name that no program has.
    const std::string empty = home.path() + "/desktop-data";
    fs::create_directories(empty + "/applications");
    jixtest::writeFile(home.path() + "/mailcap", "");
    desktopEnv = {{"XDG_DATA_DIRS", empty},
                  {"MAILCAPS", home.path() + "/mailcap"},
                  {"XDG_CURRENT_DESKTOP", std::nullopt},
                  {"DESKTOP_SESSION", std::nullopt},
                  {"KDE_FULL_SESSION", std::nullopt},
                  {"GNOME_DESKTOP_SESSION_ID", std::nullopt},
                  {"MATE_DESKTOP_SESSION_ID", std::nullopt}};
    const std::string browser = home.path() + "/bin/browser";
    if (GetParam()) {
      fs::create_directories(home.path() + "/bin");
      jixtest::writeFile(browser, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + openedLog() + "'\n");
      ::chmod(browser.c_str(), 0755);
    }
    desktopEnv["BROWSER"] = browser;
  }
};

TEST_P(HelpOnADesktop, HelpAndTheForumsOpenOrNameTheirPage) {
  sShotPrefix = GetParam() ? "help-browser" : "help-no-browser";
  start({});
  const xcb_window_t main = shownWindow("JIX 11 (x86)", "the main window");
  ASSERT_NE(main, 0u);
  EXPECT_TRUE(laidOutOverTheScreen(main));
  settled(main);
  newBoxes();
  const fs::path helpPage =
      fs::weakly_canonical(fs::path(kProgramPath).parent_path() / "share/doc/jixplay/jixplay-help.html");
  ASSERT_TRUE(fs::is_regular_file(helpPage)) << helpPage << " is built";
  EXPECT_NE(jixtest::readFile(helpPage.string()).find("<h1>jixplay</h1>"), std::string::npos)
      << "the help page is the program's own";
  const struct {
    int nItem;
    std::string sPage;
  } kItems[] = {{kHelpContents, "file://" + helpPage.string()}, {kOnlineForums, kForumAddress}};
  std::string opened;  // what the browser was asked to show, a line each
  for (const auto& item : kItems) {
    SCOPED_TRACE(item.sPage);
    ASSERT_TRUE(chooseFromPopup(main, kHelpButton, item.nItem, "the Help menu"));
    if (GetParam()) {
      opened += item.sPage + "\n";
      EXPECT_TRUE(jixtest::waitUntil([&] { return jixtest::readFile(openedLog()) == opened; }, kLimit))
          << jixtest::readFile(openedLog());
      EXPECT_EQ(jixtest::joined(newBoxes()), jixtest::joined({}));
    } else {
      const std::string said = jixtest::joined(boxesOnceRaised());
      EXPECT_NE(said.find("No program to show web pages was found"), std::string::npos) << said;
      EXPECT_NE(said.find(item.sPage), std::string::npos) << "the box names the page: " << said;
      shot("no-browser-box");
      answerBox("JIX 11", "Return", main);
      ASSERT_EQ(mainAgain(), main);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Browser, HelpOnADesktop, ::testing::Bool(),
                         [](const auto& i) { return i.param ? "WithABrowser" : "WithoutABrowser"; });

// One modal tool at a time: with Bulk Edit open, a click on the editor's
// title gives the keyboard back to Bulk Edit, and the editor's Ctrl+M does
// not open a second tool over it; Esc then cancels Bulk Edit.
TEST_F(ToolWindows, AModalToolKeepsTheKeyboardFromTheEditorUnderIt) {
  ASSERT_NE(openDemo(), 0u);
  const xcb_window_t ed = openedByKey("ctrl+e", "JIX Editor", "the editor", editor::kWidth, editor::kHeight);
  ASSERT_NE(ed, 0u);
  settled(ed);
  in->key("ctrl+b");
  const xcb_window_t be = shownWindow("Bulk Edit", "the Bulk Edit window");
  ASSERT_NE(be, 0u);
  const tyXRect r = x->rect(ed);
  in->click(r.x + 500, r.y - 10);  // the editor's title bar
  EXPECT_EQ(shownWindow("Bulk Edit", "Bulk Edit in front and active again"), be);
  in->key("ctrl+m");
  in->key("Escape");
  EXPECT_TRUE(windowGone("Bulk Edit")) << "Esc cancels Bulk Edit; windows:" << windowList();
  shot("after-bulk-edit");
  EXPECT_EQ(x->windowTitled("Copy, Move or Delete a Range of Cues"), 0u)
      << "the editor under Bulk Edit took Ctrl+M; windows:" << windowList();
  EXPECT_EQ(shownWindow("JIX Editor", "the editor, active again"), ed);
  EXPECT_EQ(jixtest::joined(newBoxes()), jixtest::joined({}));
}

// Esc cancels each modal tool as its Cancel button does, with nothing asked.
TEST_F(ToolWindows, EscCancelsEveryModalTool) {
  const xcb_window_t main = openDemo();
  ASSERT_NE(main, 0u);
  const xcb_window_t ed = openedByKey("ctrl+e", "JIX Editor", "the editor", editor::kWidth, editor::kHeight);
  ASSERT_NE(ed, 0u);
  settled(ed);
  const struct {
    const char* sKey;
    const char* sTitle;
    bool bFromEditor;
  } kTools[] = {{"ctrl+b", "Bulk Edit", true},
                {"ctrl+m", "Copy, Move or Delete a Range of Cues", true},
                {"ctrl+t", "Options and Settings", false}};
  for (const auto& t : kTools) {
    SCOPED_TRACE(t.sTitle);
    if (!t.bFromEditor) {
      clickAt(main, {30, 250});  // the cue list, left of the editor
      ASSERT_EQ(mainAgain(), main);
    }
    in->key(t.sKey);
    const xcb_window_t w = shownWindow(t.sTitle, t.sTitle);
    ASSERT_NE(w, 0u);
    settled(w);
    in->key("Escape");
    EXPECT_TRUE(windowGone(t.sTitle)) << "Esc cancels it; windows:" << windowList();
    EXPECT_EQ(jixtest::joined(newBoxes()), jixtest::joined({}));
    EXPECT_NE(shownWindow(t.bFromEditor ? "JIX Editor" : "JIX 11 (x86)", "its window, active again"), 0u);
  }
}

// Check for Updates shows at once, in front of the main window, that it is
// checking, while the server takes its time; a click on the main window
// meanwhile leaves it in front; its answer comes in the same window, in
// front, and Esc closes it. The server is one on this computer that never
// answers.
TEST_F(ToolWindows, TheUpdateCheckShowsInFrontThatItIsCheckingUntilItsAnswerComes) {
  jixtest::HttpTestServer server;
  ASSERT_GT(server.port(), 0) << "python3 (scripts/install-deps)";
  writePrefs("[GeneralOptions]\nUpdateServer = " + server.url("/hang-head") + "\n");
  start({});
  const xcb_window_t main = shownWindow("JIX 11 (x86)", "the main window");
  ASSERT_NE(main, 0u);
  EXPECT_TRUE(laidOutOverTheScreen(main));
  settled(main);
  ASSERT_TRUE(chooseFromPopup(main, kHelpButton, kCheckForUpdates, "the Help menu"));
  const xcb_window_t up = shownWindow("JIX Update Status", "the update window");
  ASSERT_NE(up, 0u);
  ASSERT_TRUE(server.waitForRequest("GET /hang-head/versionfile.txt")) << server.requests();
  settled(up);
  shot("update-checking");
  const auto checking = x->picture(up).px;
  clickAt(main, {640, 300});
  EXPECT_EQ(shownWindow("JIX Update Status", "the update window in front after a click on the main window"), up);
  EXPECT_TRUE(jixtest::waitUntil([&] { return x->picture(up).px != checking; }, kLimit))
      << "the window shows that it is checking, then its answer";
  settled(up);
  shot("update-answered");
  EXPECT_EQ(shownWindow("JIX Update Status", "the update window in front with its answer"), up);
  in->key("Escape");
  EXPECT_TRUE(windowGone("JIX Update Status"));
  EXPECT_EQ(mainAgain(), main);
  EXPECT_EQ(jixtest::joined(newBoxes()), jixtest::joined({}));
}

// A question the editor asks takes the keyboard while it waits: Escape and
// Return answer it at once, as the user who has not clicked it presses
// them.
TEST_F(ToolWindows, AQuestionFromTheEditorTakesTheKeysAtOnce) {
  const xcb_window_t ed = demoEditor();
  ASSERT_NE(ed, 0u);
  const std::string edTitle = x->title(ed);
  for (const char* sKey : {"Escape", "Return"}) {
    SCOPED_TRACE(sKey);
    const xcb_window_t q = askPanQuestion(ed);
    shot(std::string("pan-question-") + sKey);
    ASSERT_NE(q, 0u);
    in->key(sKey);
    EXPECT_TRUE(jixtest::waitUntil([&] { return x->shownShare(q) == 0.0; }, kLimit)) << sKey << " answers it";
    ASSERT_NE(shownWindow("JIX Editor", "the editor, active again"), 0u);
    EXPECT_EQ(x->title(ed), edTitle) << "Escape, or Return on the first button (\"No\"), changes nothing";
    const std::vector<std::string> asked = newBoxes();
    ASSERT_EQ(asked.size(), 1u) << jixtest::joined(asked);
    EXPECT_NE(asked[0].find("[No | Pan: Individual | Pan: Synced]"), std::string::npos) << asked[0];
  }
}

// The button that Ctrl-pressed a pan square is let go on the question it
// asked: once the question is answered (individual pans), moving the pointer
// over the waveform pans nothing, and the production saved keeps the point
// centred under its new pan selection.
TEST_F(ToolWindows, APanQuestionAnsweredLeavesNoPanDragBehind) {
  const xcb_window_t ed = demoEditor();
  ASSERT_NE(ed, 0u);
  const xcb_window_t q = askPanQuestion(ed);
  ASSERT_NE(q, 0u);
  in->key("Tab");  // from "No" to "Pan: Individual"
  in->key("Return");
  EXPECT_TRUE(jixtest::waitUntil([&] { return x->shownShare(q) == 0.0; }, kLimit)) << "Return answers it";
  ASSERT_NE(shownWindow("JIX Editor", "the editor, active again"), 0u);
  const tyXRect r = x->rect(ed);
  for (const int dy : {30, 45}) {
    in->move(r.x + kFadeInPan.x, r.y + kFadeInPan.y + dy);
    settled(ed);
  }
  shot("pan-question-answered-then-moved");
  in->key("ctrl+s");
  const auto savedWithIndividualPans = [&] {
    return jixtest::readFile(demoFile()).find("<LvlPtPanSelA>PanIndiv</LvlPtPanSelA>") != std::string::npos;
  };
  ASSERT_TRUE(jixtest::waitUntil(savedWithIndividualPans, kLimit)) << "Ctrl+S saves the pan selection chosen";
  EXPECT_EQ(jixtest::readFile(demoFile()).find("<LvlPtItemPan>"), std::string::npos)
      << "no point was panned by the pointer moving after the question";
}

// While the editor's question waits, the editor takes no input: a click
// into the cue's description and typing there leave the field as it was
// (a text shown there would be one the cue never gets), and the keys go
// to the question, whose Escape still answers it.
TEST_F(ToolWindows, TheEditorTakesNoTypingWhileItsQuestionWaits) {
  const xcb_window_t ed = demoEditor();
  ASSERT_NE(ed, 0u);
  const std::string edTitle = x->title(ed);
  const std::string sDescr = copyField(ed, editor::kCueDescr);
  const xcb_window_t q = askPanQuestion(ed);
  ASSERT_NE(q, 0u);
  const tyXRect r = x->rect(ed);
  in->click(r.x + editor::kCueDescr.at.x, r.y + editor::kCueDescr.at.y);
  settled(ed);
  in->type("abc");
  settled(ed);
  shot("typed-while-question-waits");
  in->key("Escape");
  EXPECT_TRUE(jixtest::waitUntil([&] { return x->shownShare(q) == 0.0; }, kLimit)) << "Escape answers it";
  ASSERT_NE(shownWindow("JIX Editor", "the editor, active again"), 0u);
  EXPECT_EQ(copyField(ed, editor::kCueDescr), sDescr) << "the description as it was";
  EXPECT_EQ(x->title(ed), edTitle) << "nothing changed";
}

// A default font size of 0 points, edited by hand into the preferences: the
// program opens the production and its main window in the standard size,
// where it stopped with a program error before its first window.
TEST_F(ToolWindows, ADefaultFontSizeOfNoPointsEditedByHandStillOpensTheMainWindow) {
  writePrefs("[GeneralOptions]\nDfltFontName=Tahoma\nDfltFontSize=0\n");
  const xcb_window_t w = openDemo();
  shot("font-size-0");
  ASSERT_NE(w, 0u);
  EXPECT_EQ(jixtest::joined(newBoxes()), jixtest::joined({}));
}

// A cue-list font of a thousand points, edited by hand into the
// preferences: the main window, laid out over the screen, draws its cue
// panels (the first one's state box reads black at both ends of "Next Manual
// Cue"), where the cue list showed one glyph's edge and the panels' place
// stayed empty.
TEST_F(ToolWindows, ACueListFontOfAThousandPointsEditedByHandStillShowsTheCuePanels) {
  writePrefs("[OM_Design]\nCueListFontSize=1000\n");
  const xcb_window_t w = openDemo();
  ASSERT_NE(w, 0u);
  constexpr tyPoint kStateBoxLeft{445, 466}, kStateBoxRight{612, 466};
  const bool bDrawn = jixtest::waitUntil(
      [&] {
        const jixtest::tyXPicture p = x->picture(w);
        return p.width > kStateBoxRight.x && p.height > kStateBoxRight.y &&
               p.at(kStateBoxLeft.x, kStateBoxLeft.y) == 0x000000 &&
               p.at(kStateBoxRight.x, kStateBoxRight.y) == 0x000000;
      },
      kLimit);
  shot("cue-list-font-1000");
  EXPECT_TRUE(bDrawn) << "the first cue panel's state box";
}

}  // namespace
