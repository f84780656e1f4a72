// A new user's first session with the real program, as that user has it: a
// desktop (a private X server with a window manager), a fresh home without
// a Documents folder, and input only through the window system: keys and
// clicks on the program's own windows, menus and buttons. The user changes
// an option, builds a show in the editor (two sounds, the second following
// the first, a memo, a picture, a level change and a control send), edits
// two cues at once, saves, quits, starts again on the file and runs the
// show. After every step the test reads back what the user sees: the
// windows shown and their titles, the cue the editor's panels show (the
// field texts the user can copy, the panel's colours), every message box
// (the program writes each one to its error output; none is answered by a
// hook), the saved file and the sound heard. Pictures of the screen at each
// step are left in the test artefacts.
#include <gtest/gtest.h>
#include <signal.h>

#include <cmath>
#include <filesystem>
#include <optional>

#include "AudioTestSupport.h"
#include "ChildProgram.h"
#include "ListeningPeer.h"
#include "TempHome.h"
#include "TestFonts.h"
#include "XServer.h"
#include "UserSession.h"
#include "XSession.h"

namespace fs = std::filesystem;
using namespace sessiontest;

namespace {

// Places in the program's windows, from the top-left corner of the window's
// inside, as their layouts put them at the sizes a fresh home opens them at
// (each window's size is checked before its places are used). Every place
// was read off a picture of its window.
namespace options {
constexpr int kWidth = 850, kHeight = 480;
constexpr tyPoint kLanguage{481, 391}, kOK{319, 461}, kCancel{399, 461};
}  // namespace options

namespace bulk {
constexpr int kWidth = 836, kHeight = 453;
constexpr tyPoint kField{150, 94}, kSelectAll{342, 16}, kViewChanges{53, 220}, kOK{278, 430}, kCancel{371, 430};
constexpr tyField kValue{{45, 182}, {8, 171, 73, 24}};
}  // namespace bulk

// The colour scheme of a fresh home ("JIX Default"): the back colours of the
// sub-cue panels by type, 0xRRGGBB.
constexpr uint32_t kMemoBack = 0x601000, kPictureBack = 0xF4E4E3, kLevelChangeBack = 0xFDFDAC;
// The production's panel.
constexpr uint32_t kProdBack = 0xF7F99B;
// The memo's page and the picture's colour.
constexpr uint32_t kMemoPage = 0xFEFF99, kSkyBlue = 0x3366CC;
// Where the File/Info column ends in the main window at its first start.
constexpr int kFileInfoColumnRight = 1019;

// What the editor's panels should show for a cue just added.
struct tyShownCue {
  std::string sLabel, sDescr, sSubDescr;
  uint32_t nPanelBack = 0;  // 0: the panel's colour is not checked
  double fMinShare = 0.0;   // of the panel's area in that colour
};

class NewUserSession : public UserSession {
protected:
  // The computer the control send goes to: a real program listening for UDP.
  std::optional<jixtest::PeerProgram> peer;

  std::string media(const std::string& name) const { return home.path() + "/home/media/" + name; }
  std::string showFile() const { return home.path() + "/home/shows/Storm.jix11"; }

  void SetUp() override {
    UserSession::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_FALSE(fs::exists(home.documents())) << "the fresh home has no Documents folder";
    makeMedia();
    peer.emplace(std::vector<std::string>{"socat", "-u", "UDP-RECV:0,bind=127.0.0.1", "STDOUT"},
                 home.path() + "/peer.txt");
    ASSERT_GT(peer->boundPort(true), 0) << "socat listens (scripts/install-deps)";
  }

  // The user's media, as users have them: 16-bit 44.1 kHz and 24-bit 48 kHz
  // PCM sounds of 3 s, and a PNG picture of one colour.
  void makeMedia() {
    fs::create_directories(home.path() + "/home/media");
    fs::create_directories(home.path() + "/home/shows");
    audiotest::writePcmWav(media("tone440.wav"), 44100, 16, 3 * 44100, 2,
                           [](int64_t i, int) { return 0.5 * std::sin(2 * M_PI * 440 * double(i) / 44100); });
    audiotest::writePcmWav(media("tone880.wav"), 48000, 24, 3 * 48000, 2,
                           [](int64_t i, int) { return 0.5 * std::sin(2 * M_PI * 880 * double(i) / 48000); });
    jixtest::tyXPicture sky;
    sky.width = 320;
    sky.height = 240;
    sky.px.assign(size_t(320) * 240, kSkyBlue);
    ASSERT_TRUE(jixtest::savePNG(sky, media("sky.png")));
  }

  // Whether the editor's sub-cue panel area comes to show at least that
  // share of the colour.
  bool panelShown(xcb_window_t ed, uint32_t rgb, double share) {
    return jixtest::waitUntil([&] { return jixtest::colourShare(x->picture(ed), editor::kSubPanel, rgb) >= share; },
                              kLimit);
  }

  // The sound heard: the 440 Hz file fading in over 1 s and out over its
  // last 1.5 s, then at once the 880 Hz file, fading out over its last 1.5 s.
  void checkHeard() {
    const audiotest::tyWav w = audiotest::readWav(heardFile());
    ASSERT_GT(w.rate, 0) << "the WAV-file device wrote " << heardFile();
    const double r = w.rate;
    int64_t start = 0;
    while (start < w.frames() && std::abs(w.at(start, 0)) < 1e-6f) ++start;
    ASSERT_LT(start + int64_t(6 * r), w.frames()) << "six seconds heard from the first sound";
    // Over a window of a tenth of a second: the loudness, and the pitch from
    // the rising zero crossings.
    auto rms = [&](double t) {
      double sum = 0;
      const int64_t a = start + int64_t(t * r), n = int64_t(r / 10);
      for (int64_t i = a; i < a + n; ++i) sum += double(w.at(i, 0)) * w.at(i, 0);
      return std::sqrt(sum / double(n));
    };
    auto pitch = [&](double t) {
      int n = 0;
      const int64_t a = start + int64_t(t * r), len = int64_t(r / 10);
      for (int64_t i = a; i + 1 < a + len; ++i) n += w.at(i, 0) <= 0.0f && w.at(i + 1, 0) > 0.0f;
      return n * 10.0;
    };
    EXPECT_NEAR(pitch(0.5), 440, 20);
    EXPECT_NEAR(pitch(2.5), 440, 20);
    EXPECT_NEAR(pitch(3.5), 880, 20) << "Q2 follows at Q1's end";
    EXPECT_NEAR(pitch(5.5), 880, 20);
    const double full = 0.5 * std::pow(10.0, -3.0 / 20) / std::sqrt(2.0);  // the files at -3 dB
    EXPECT_LT(rms(0.1), 0.5 * full) << "Q1 fades in";
    EXPECT_NEAR(rms(1.3), full, 0.05 * full) << "Q1 at its level between its fades";
    EXPECT_LT(rms(2.8), 0.5 * full) << "Q1 fades out";
    EXPECT_NEAR(rms(3.3), full, 0.1 * full) << "Q2 starts at its level";
    EXPECT_LT(rms(5.8), 0.5 * full) << "Q2 fades out";
  }

  // The production file as saved: each cue with what the user gave it.
  void checkSavedFile() {
    const std::string text = jixtest::readFile(showFile());
    std::vector<std::string> cues;
    for (size_t p = text.find("<Cue>"); p != std::string::npos; p = text.find("<Cue>", p + 1))
      cues.push_back(text.substr(p, text.find("</Cue>", p) - p));
    ASSERT_EQ(cues.size(), 6u) << text;
    const struct {
      const char* sId;
      const char* sType;
      std::vector<std::string> aHolds;
    } want[] = {
        {"Q1", "F", {"tone440.wav</FileName>", "<FadeInTime>1000</FadeInTime>", "<FadeOutTime>1500</FadeOutTime>"}},
        {"Q2", "F",
         {"tone880.wav</FileName>", "<FadeOutTime>1500</FadeOutTime>", "<ActivationMethod>auto</ActivationMethod>",
          "<AutoActivateCueType>prev</AutoActivateCueType>", "<AutoActivatePosn>end</AutoActivatePosn>"}},
        {"Q3", "E", {"<Description>Stand by</Description>", "Stand by for the storm}"}},
        {"Q4", "A", {"sky.png</FileName>", "<OutputScreen>2</OutputScreen>"}},
        {"Q5", "L", {"<LCCue>Q2</LCCue>", "<LCReqdDBLevel0>-20.0</LCReqdDBLevel0>"}},
        {"Q6", "M", {"<CMLogicalDev>Network</CMLogicalDev>", "<NetworkData>GO STORM</NetworkData>"}},
    };
    for (size_t i = 0; i < cues.size(); ++i) {
      SCOPED_TRACE(want[i].sId);
      EXPECT_NE(cues[i].find(std::string("<CueId>") + want[i].sId + "</CueId>"), std::string::npos) << cues[i];
      EXPECT_NE(cues[i].find(std::string("<SubType>") + want[i].sType + "</SubType>"), std::string::npos) << cues[i];
      for (const std::string& h : want[i].aHolds) EXPECT_NE(cues[i].find(h), std::string::npos) << h << "\n" << cues[i];
    }
    EXPECT_NE(text.find("<PRCSNetworkProtocol>UDP</PRCSNetworkProtocol>"), std::string::npos) << "the device";
  }

};

// The whole first session, step by step. A step whose check fails goes on
// where it can as the user went on (a box closed, a panel shown by clicking
// another cue and back), so that the later steps are still tried.
TEST_F(NewUserSession, BuildsSavesReopensAndRunsAShowFromTheEditor) {
  // 1. Start, without a production.
  start({});
  const xcb_window_t main = shownWindow("JIX 11 (x86)", "the main window");
  ASSERT_NE(main, 0u);
  shot("start");
  // The window opens under the program's name; the title with the (still
  // empty) production title follows once the main window is filled.
  EXPECT_TRUE(jixtest::waitUntil([&] { return x->title(main) == "JIX 11 (x86)  "; }, kLimit)) << x->title(main);
  EXPECT_TRUE(laidOutOverTheScreen(main)) << "the main window laid out over the screen";
  shot("started");
  EXPECT_EQ(jixtest::joined(newBoxes()), jixtest::joined({})) << "no box at a first start";

  // 2. An option changed: Options (Ctrl+T), the language English (GB), OK.
  const xcb_window_t opts =
      openedByKey("ctrl+t", "Options and Settings", "the Options window", options::kWidth, options::kHeight);
  ASSERT_NE(opts, 0u);
  // English (GB) follows English (US) in the list.
  chooseFromPopup(opts, options::kLanguage, 1, "the list of languages");
  shot("options-language");
  clickAt(opts, options::kOK);
  // A new language takes effect at the next start, and a box, titled as the
  // window, says so: the one box of this step. Return answers it.
  EXPECT_EQ(jixtest::joined(boxesOnceRaised()),
            jixtest::joined({"jixplay: Options and Settings: You have changed the 'Language' option. This will take "
                             "effect the next time you start JIX."}));
  shot("options-ok");
  answerBox("Options and Settings", "Return", opts);
  const bool bOptionsClosed = windowGone("Options and Settings");
  EXPECT_TRUE(bOptionsClosed) << "OK closes Options; windows:" << windowList();
  if (!bOptionsClosed) {
    shot("options-not-closed");
    for (const std::string& b : newBoxes()) {
      ADD_FAILURE() << b;
      answerBox(b.substr(9, b.find(':', 9) - 9), "Return", opts);
    }
    clickAt(opts, options::kCancel);
    ASSERT_TRUE(windowGone("Options and Settings")) << "Cancel closes Options";
  }

  // 3. A new production (Ctrl+N): the editor opens on it; its name typed.
  const xcb_window_t ed = openedByKey("ctrl+n", "JIX Editor", "the editor", editor::kWidth, editor::kHeight);
  ASSERT_NE(ed, 0u);
  in->type("Storm");
  EXPECT_TRUE(jixtest::waitUntil([&] { return x->title(ed) == "JIX Editor  Storm *"; }, 10s)) << x->title(ed);
  EXPECT_EQ(x->title(main), "JIX 11 (x86)  Storm *");

  // Whether the panels show the cue just added: its label and description
  // in Cue Properties, its sub-cue's description in the sub-cue header, and
  // the panel of the sub-cue's type in its colour.
  auto shows = [&](const tyShownCue& c, const std::string& step) {
    SCOPED_TRACE(step);
    const bool bPanel = !c.nPanelBack || panelShown(ed, c.nPanelBack, c.fMinShare);
    EXPECT_TRUE(bPanel) << "the sub-cue panel of its type";
    // An empty field has nothing to select: it is not looked at.
    std::vector<std::string> seen;
    for (const auto& [p, s] : {std::pair{editor::kCueLabel, c.sLabel}, std::pair{editor::kCueDescr, c.sDescr},
                               std::pair{editor::kSubDescr, c.sSubDescr}})
      seen.push_back(s.empty() ? "" : copyField(ed, p));
    shot(step);
    const std::vector<std::string> want = {c.sLabel, c.sDescr, c.sSubDescr};
    EXPECT_EQ(seen, want) << "the Cue Properties' label and description and the sub-cue's description shown";
    return bPanel && seen == want;
  };

  // 4. An audio cue through the favourite button "Add Audio File Cue": the
  // file typed into the requester, by its name in the home folder, where
  // the first requester of a production not yet saved opens.
  clickAt(ed, editor::kAddAudioFav);
  const xcb_window_t rq1 = shownWindow("Select files for new Audio File Cues", "the audio file requester");
  ASSERT_NE(rq1, 0u);
  in->type("media/tone440.wav");
  in->key("Return");
  ASSERT_TRUE(windowGone("Select files for new Audio File Cues"))
      << "the requester opened in the home folder; windows:" << windowList();
  ASSERT_TRUE(shows({"Q1", "tone440", "tone440", kAudioBack, 0.3}, "audio-cue-1"));
  EXPECT_EQ(jixtest::joined(newBoxes()), jixtest::joined({}));

  // Its fade-in: 1 s.
  typeInto(ed, editor::kFadeIn, "1");
  in->key("Tab");
  settled(ed);


  // 5. A second audio cue through the Cues menu's key (Alt+F), started
  // automatically at the end of the first: Activation "Auto Start", whose
  // defaults are 0 s after the end of the previous cue.
  in->key("alt+f");
  const xcb_window_t rq2 = shownWindow("Select files for new Audio File Cues", "the audio file requester");
  ASSERT_NE(rq2, 0u);
  in->type(media("tone880.wav"));
  in->key("Return");
  ASSERT_TRUE(windowGone("Select files for new Audio File Cues")) << windowList();
  ASSERT_TRUE(shows({"Q2", "tone880", "tone880", kAudioBack, 0.3}, "audio-cue-2"));
  chooseFromPopup(ed, editor::kActivation, 1, "the list of activation methods");  // Auto Start follows Manual
  EXPECT_EQ(jixtest::joined(newBoxes()), jixtest::joined({}));

  // 6. A memo through the Cues menu: its tenth item, "Add Memo Cue".
  chooseFromPopup(ed, editor::kCuesMenu, 10, "the Cues menu");
  ASSERT_TRUE(panelShown(ed, kMemoBack, 0.1)) << "the memo panel";
  // The memo's text is typed where the panel puts the cursor; its cue's
  // description into Cue Properties.
  // The memo's text area shows no frame for the keyboard: the text is read
  // back, its line selected with the mouse from its start to beyond its end.
  clickAt(ed, editor::kMemoText);
  in->type("Stand by for the storm");
  {
    selected->take();
    const tyXRect r = x->rect(ed);
    in->drag(r.x + editor::kMemoTextStart.x, r.y + editor::kMemoTextStart.y, r.x + editor::kMemoText.x + 250,
             r.y + editor::kMemoText.y);
    EXPECT_EQ(selected->copiedText(kLimit), "Stand by for the storm");
  }
  typeInto(ed, editor::kCueDescr, "Stand by");
  in->key("Tab");
  ASSERT_TRUE(shows({"Q3", "Stand by", "", kMemoBack, 0.1}, "memo-cue"));
  EXPECT_EQ(jixtest::joined(newBoxes()), jixtest::joined({}));

  // 7. A picture (Alt+V): the PNG file typed into its requester. It goes to
  // output screen 2, the default, which this computer does not have.
  in->key("alt+v");
  ASSERT_NE(shownWindow("Select files for new Video/Image Cues", "the picture requester"), 0u);
  in->type(media("sky.png"));
  in->key("Return");
  ASSERT_TRUE(windowGone("Select files for new Video/Image Cues")) << windowList();
  ASSERT_TRUE(shows({"Q4", "sky", "sky", kPictureBack, 0.3}, "picture-cue"));
  EXPECT_EQ(jixtest::joined(newBoxes()), jixtest::joined({}));

  // 8. A level change (Alt+L) of Q2, the second item of its list of cues
  // (after the empty one), to -20 dB.
  in->key("alt+l");
  ASSERT_TRUE(panelShown(ed, kLevelChangeBack, 0.3)) << "the level change panel";
  chooseFromPopup(ed, editor::kLCTarget, 2, "the cues a level change may change");
  ASSERT_TRUE(shows({"Q5", "Change level of Q2 (tone880)", "Change level of Q2 (tone880)", kLevelChangeBack, 0.3},
                    "level-change-cue"));
  typeInto(ed, editor::kLCLevel, "-20");
  in->key("Tab");
  EXPECT_EQ(jixtest::joined(newBoxes()), jixtest::joined({}));

  // 9. A control send (the Cues menu's seventh item). With no control send
  // device yet, a question offers to set one up: Yes (Return) opens the
  // production's devices, where the user makes a network device that
  // sends by UDP to the listening computer, and applies it.
  chooseFromPopup(ed, editor::kCuesMenu, 7, "the Cues menu");
  EXPECT_EQ(jixtest::joined(boxesOnceRaised()),
            jixtest::joined({"jixplay: JIX 11: You must have at least one Control Send Device defined in your "
                             "Production Properties before you can create a Control Send Cue. Do you want to set up a "
                             "Control Send Device now?"}));
  ASSERT_TRUE(answerBox("JIX 11", "Return"));
  ASSERT_TRUE(panelShown(ed, kProdBack, 0.2)) << "the production's devices";
  chooseFromPopup(ed, editor::kCtrlDevType, 3, "the control send device types");  // Network Out
  EXPECT_EQ(copyField(ed, editor::kCtrlDevName), "Network") << "the new device's name";
  chooseFromPopup(ed, editor::kNetProtocol, 1, "the network protocols");  // UDP after Telnet
  typeInto(ed, editor::kNetServer, "127.0.0.1");
  typeInto(ed, editor::kNetPort, std::to_string(peer->boundPort(true)));
  in->key("Tab");
  settled(ed);
  shot("control-send-device");
  clickAt(ed, editor::kApplyDevices);
  settled(ed);
  EXPECT_EQ(jixtest::joined(newBoxes()), jixtest::joined({}));
  // Back to the level change, so that the new cue goes after it, and the
  // control send added again, by its key (Alt+M, which adds no memo); its
  // message typed.
  clickAt(ed, editor::cueNode(5));
  ASSERT_TRUE(panelShown(ed, kLevelChangeBack, 0.3));
  in->key("alt+m");
  ASSERT_TRUE(shows({"Q6", "Network Send", "Network Send", 0, 0.0}, "control-send-cue"));
  typeInto(ed, editor::kNetMessage, "GO STORM");
  in->key("Tab");
  EXPECT_EQ(jixtest::joined(newBoxes()), jixtest::joined({}));

  // 10. Bulk edit (Ctrl+B): Fade Out Time, the ninth field of its list, for
  // both audio cues (Select All); View Changes, OK. The fades of a whole
  // 3.000 s file lie between its first and its last millisecond: 2 s
  // after Q1's 1 s fade-in is refused with the editor's own reason before
  // anything is written, and the window stays; 1.5 s is taken.
  const xcb_window_t be =
      openedByKey("ctrl+b", "Bulk Edit", "the Bulk Edit window", bulk::kWidth, bulk::kHeight, "JIX Editor");
  ASSERT_NE(be, 0u);
  chooseFromPopup(be, bulk::kField, 9, "the fields of Bulk Edit");
  settled(be);
  clickAt(be, bulk::kSelectAll);
  settled(be);
  typeInto(be, bulk::kValue, "2");
  clickAt(be, bulk::kViewChanges);
  settled(be);
  clickAt(be, bulk::kOK);
  EXPECT_EQ(jixtest::joined(boxesOnceRaised()),
            jixtest::joined({"jixplay: Bulk Edit: Q1: Fade In Time (1.000) + Fade Out Time (2.000) must not be "
                             "greater than Play Length (2.999) if looping has been specified"}));
  shot("bulk-edit-refused");
  ASSERT_TRUE(answerBox("Bulk Edit", "Return", be));
  ASSERT_NE(x->windowTitled("Bulk Edit"), 0u) << "a refused bulk edit keeps its window";
  typeInto(be, bulk::kValue, "1.5");
  clickAt(be, bulk::kViewChanges);
  settled(be);
  shot("bulk-edit-viewed");
  clickAt(be, bulk::kOK);
  {
    // OK writes the fade-outs and closes the window: no box. A refusal is
    // answered and the window cancelled, so that the session goes on.
    std::vector<std::string> boxes;
    jixtest::waitUntil(
        [&] {
          for (const std::string& b : newBoxes()) boxes.push_back(b);
          return !boxes.empty() || !x->windowTitled("Bulk Edit");
        },
        kLimit);
    EXPECT_EQ(jixtest::joined(boxes), jixtest::joined({})) << "Bulk Edit's OK raises no box";
    if (!boxes.empty()) {
      shot("bulk-edit-refused-again");
      answerBox("Bulk Edit", "Return", be);
      clickAt(be, bulk::kCancel);
    }
    ASSERT_TRUE(windowGone("Bulk Edit"));
  }
  // The editor shows what it wrote, and takes the next action without a box.
  for (int n : {1, 2}) {
    SCOPED_TRACE("Q" + std::to_string(n));
    clickAt(ed, editor::cueNode(n));
    ASSERT_TRUE(panelShown(ed, kAudioBack, 0.3));
    EXPECT_EQ(copyField(ed, editor::kCueLabel), "Q" + std::to_string(n));
    EXPECT_EQ(copyField(ed, editor::kFadeOut), "1.500");
    EXPECT_EQ(copyField(ed, editor::kFadeIn), n == 1 ? "1.000" : "");
  }
  EXPECT_EQ(jixtest::joined(newBoxes()), jixtest::joined({}));

  // Renumber Cues, the Cues menu's first item after the sixteen that add
  // cues, is left with Esc as any window of choices is: nothing asked,
  // nothing changed.
  chooseFromPopup(ed, editor::kCuesMenu, 17, "the Cues menu");
  ASSERT_NE(shownWindow("Renumber Cues", "the Renumber Cues window"), 0u);
  shot("renumber");
  in->key("Escape");
  EXPECT_TRUE(windowGone("Renumber Cues")) << "Esc closes Renumber Cues";
  EXPECT_NE(shownWindow("JIX Editor", "the editor, active again"), 0u);
  EXPECT_EQ(jixtest::joined(newBoxes()), jixtest::joined({}));

  // 11. Save (Ctrl+S): the new production asks for its file.
  in->key("ctrl+s");
  ASSERT_NE(shownWindow("Save JIX Cue File", "the save requester"), 0u);
  shot("save-requester");
  in->type(showFile());
  in->key("Return");
  ASSERT_TRUE(windowGone("Save JIX Cue File"));
  EXPECT_TRUE(jixtest::waitUntil([&] { return x->title(ed) == "JIX Editor  [Storm.jix11]  Storm"; }, kLimit))
      << x->title(ed);
  EXPECT_EQ(x->title(main), "JIX 11 (x86)  Storm [" + showFile() + "]");
  shot("saved");
  EXPECT_EQ(jixtest::joined(newBoxes()), jixtest::joined({}));
  ASSERT_TRUE(fs::exists(showFile()));
  checkSavedFile();

  // 12. Quit: the editor closed, then the main window (Alt+F4, the window
  // manager's key for closing the active window). Nothing is left to save,
  // so nothing is asked.
  in->key("alt+F4");
  ASSERT_TRUE(windowGone("JIX Editor")) << windowList();
  ASSERT_NE(shownWindow("JIX 11 (x86)", "the main window, active again"), 0u);
  in->key("alt+F4");
  EXPECT_EQ(jixtest::waitChildExit(pid, kLimit), 0) << "the program ends" << windowList();
  EXPECT_EQ(jixtest::joined(newBoxes()), jixtest::joined({}));
  const std::string sFirstPrefs = jixtest::readFile(prefsFile());
  EXPECT_NE(sFirstPrefs.find("Language = ENGB"), std::string::npos) << "the language chosen is kept";

  // 13. Start again on the file.
  start({showFile()});
  const xcb_window_t main2 = shownWindow("JIX 11 (x86)", "the main window on the production");
  ASSERT_NE(main2, 0u);
  EXPECT_TRUE(jixtest::waitUntil([&] { return sayings->all().size() > 0; }, kLimit));
  EXPECT_TRUE(jixtest::waitUntil([&] { return x->title(main2) == "JIX 11 (x86)  Storm [" + showFile() + "]"; }, kLimit))
      << x->title(main2);
  EXPECT_TRUE(laidOutOverTheScreen(main2)) << "the main window laid out over the screen";
  shot("reopened-laid-out");
  settled(main2);
  shot("reopened");
  EXPECT_EQ(jixtest::joined(newBoxes()), jixtest::joined({})) << "the production opens without a box";
  ASSERT_EQ(gridRows(main2).size(), 7u) << "six cues and the end row";

  // 14. The show run with Go (the space bar): Q1, and Q2 at Q1's end. A Go
  // within the double-click time-out (0.4 s, the default) of the last one is
  // taken as the same Go, by design: each Go waits for the last Go's effect
  // and then half a second.
  auto go = [&] {
    std::this_thread::sleep_for(500ms);
    in->key("space");
  };
  go();
  EXPECT_TRUE(jixtest::waitUntil([&] { return rowIs(main2, 2, kCompletedBack) && rowIs(main2, 1, kCompletedBack); },
                                 kLimit))
      << "Q1 and Q2 played to their ends; rows:" << rowList(main2);
  shot("sounds-played");

  // Q3, the memo on the pop-up window: shown over the main window, which
  // keeps the keyboard, titled with its cue, its text drawn on its page.
  go();
  xcb_window_t memo = 0;
  EXPECT_TRUE(jixtest::waitUntil(
      [&] {
        memo = x->windowTitled("Q3 - Stand by for the storm");
        return memo && x->shownShare(memo) > 0.999;
      },
      kLimit))
      << "the memo window shown; " << (!memo ? "none" : !x->viewable(memo) ? "not mapped" : "mapped")
      << ", its share uncovered " << (memo ? x->shownShare(memo) : 0.0) << "; windows:" << windowList();
  if (memo) {
    settled(memo);
    const jixtest::tyXPicture m = x->picture(memo);
    const tyXRect text{4, 20, m.width - 8, 40};
    EXPECT_GT(jixtest::colourShare(m, {0, 16, m.width, m.height - 32}, kMemoPage), 0.5) << "its page";
    EXPECT_GT(jixtest::colourCount(m, text), 4u) << "its text drawn";
    jixtest::savePNG(m, jixtest::artefactDir() + "/session-memo-window.png");
    EXPECT_EQ(x->activeWindow(), main2) << "the main window keeps the keyboard";
  }
  shot("memo-shown");

  // Q4, the picture for output screen 2, which this computer does not have:
  // its output shows as a small window at the top right of the cue list,
  // clear of the Activation and File/Info columns.
  go();
  xcb_window_t pic = 0;
  EXPECT_TRUE(jixtest::waitUntil(
      [&] {
        for (xcb_window_t w : x->windowsOfClass("jixplay"))
          if (w != main2 && w != memo && x->rect(w).width > 100 && x->shownShare(w) > 0.999) pic = w;
        return pic != 0;
      },
      kLimit))
      << "the picture's window shown; windows:" << windowList();
  if (pic) {
    const tyXRect r = x->rect(pic), m = x->rect(main2);
    EXPECT_LE(std::abs(r.right() - (m.right() - 2)), 2) << "at the main window's right edge: " << r.x << "+" << r.width;
    EXPECT_GE(r.x, m.x + kFileInfoColumnRight) << "clear of the cue list's Activation and File/Info columns";
    EXPECT_TRUE(jixtest::waitUntil([&] { return jixtest::colourShare(x->screen(), r, kSkyBlue) > 0.3; }, kLimit))
        << "the picture shown in it";
    jixtest::savePNG(jixtest::crop(x->screen(), r), jixtest::artefactDir() + "/session-picture-window.png");
  }
  shot("picture-shown");

  // Q5 the level change, Q6 the control send: its message reaches the
  // listening computer.
  go();
  EXPECT_TRUE(jixtest::waitUntil([&] { return rowIs(main2, 5, kCompletedBack); }, kLimit)) << "Q5 done";
  go();
  EXPECT_EQ(peer->outputWhen([](const std::string& o) { return o.find('\r') != std::string::npos; }), "GO STORM\r");
  EXPECT_TRUE(jixtest::waitUntil([&] { return rowIs(main2, 6, kCompletedBack); }, kLimit)) << "Q6 done";
  shot("show-run");
  EXPECT_EQ(jixtest::joined(newBoxes()), jixtest::joined({})) << "no box during the show";

  // 15. Stop all (Esc) takes the memo down; then quit.
  in->key("Escape");
  if (memo) {
    EXPECT_TRUE(jixtest::waitUntil([&] { return x->shownShare(memo) == 0.0; }, kLimit)) << "the memo goes";
  }
  in->key("alt+F4");
  EXPECT_EQ(jixtest::waitChildExit(pid, kLimit), 0) << "the program ends" << windowList();
  EXPECT_EQ(jixtest::joined(newBoxes()), jixtest::joined({}));

  // 16. What was heard.
  checkHeard();
}

}  // namespace
