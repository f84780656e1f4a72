// A user's own production edited, saved and started again in the real
// program: what the editor and the main window show stays what it was
// before, at every size of the window, and the program asks to save only
// what the user changed.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "AudioTestSupport.h"
#include "UserSession.h"

namespace fs = std::filesystem;
using namespace sessiontest;

namespace {

// The editor's waveform: the left channel's colour, and the columns of the
// graph from the editor's left edge (right of the channels' labels) to its
// right edge, less the frame.
constexpr uint32_t kLeftWave = 0x00FF00;
constexpr int kGraphLeft = 40, kGraphRightMargin = 8;
// A video or image sub-cue's back colour in the editor ("JIX Default").
constexpr uint32_t kPictureBack = 0xF4E4E3;
// The device rows of the main window's first two cue panels (their device's
// label, level fader and pan fader), and their level faders, as a fresh home
// lays them out on this screen; the faders' pointers and the white of their
// tracks and base marks.
constexpr tyXRect kPanelFaders[2] = {{780, 434, 470, 18}, {780, 515, 470, 18}};
constexpr tyXRect kLevelFaders[2] = {{867, 434, 236, 18}, {867, 515, 236, 18}};
constexpr uint32_t kLevelPointer = 0xFFFF00, kPanPointer = 0xFF8000, kMarkWhite = 0xFFFFFF;

class ShowKept : public UserSession {
protected:
  std::string folder() const { return home.path() + "/home/Storm/"; }
  std::string prodFile() const { return folder() + "Storm.jix11"; }
  std::string media(const std::string& name) const { return folder() + "media/" + name; }

  void SetUp() override {
    sShotPrefix = "kept";
    UserSession::SetUp();
    if (HasFatalFailure()) return;
    fs::create_directories(folder() + "media");
    // A loud tone of 6 s (its waveform a wide band), and a short video.
    audiotest::writePcmWav(media("tone.wav"), 44100, 16, 6 * 44100, 2,
                           [](int64_t i, int) { return 0.9 * std::sin(2 * M_PI * 440 * double(i) / 44100); });
    ASSERT_TRUE(audiotest::runFfmpeg({"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:d=4", "-f", "lavfi", "-i",
                                      "sine=f=660:d=4", "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac",
                                      "-shortest", media("clip.mp4")}));
    std::ofstream(prodFile()) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Production>\n   <Head>\n"
                                 "      <Title>Storm</Title>\n      <PRLogicalDev0>Front</PRLogicalDev0>\n"
                                 "      <PRNumChans0>2</PRNumChans0>\n      <PRAutoIncludeDev0>1</PRAutoIncludeDev0>\n   </Head>\n"
                                 "   <Cue>\n      <CueId>Q1</CueId>\n      <Description>Rain</Description>\n      <Sub>\n         <SubType>F</SubType>\n"
                                 "         <AudioFile>\n            <FileName>media/tone.wav</FileName>\n"
                                 "            <LogicalDev0>Front</LogicalDev0>\n            <DBLevel0>0.0</DBLevel0>\n"
                                 "         </AudioFile>\n      </Sub>\n   </Cue>\n</Production>\n";
  }

  // The main window on the production, laid out and settled; the box of a
  // first open on this computer (no device map yet) answered.
  xcb_window_t openShow(bool bFirstOpen) {
    start({prodFile()});
    if (bFirstOpen) {
      const std::string boxes = jixtest::joined(boxesOnceRaised());
      EXPECT_NE(boxes.find("No Device Map File found"), std::string::npos) << boxes;
      answerBox("Storm.jix11", "Return");
    }
    const xcb_window_t w = shownWindow("JIX 11 (x86)", "the main window on the production");
    if (!w) return 0;
    EXPECT_TRUE(laidOutOverTheScreen(w));
    settled(w);
    return w;
  }

  // The share of the graph's columns that show the left channel's
  // waveform, in the editor as it is now.
  double waveformShare(xcb_window_t ed) {
    const jixtest::tyXPicture p = x->picture(ed);
    const int nRight = p.width - kGraphRightMargin;
    if (nRight <= kGraphLeft) return 0.0;
    int nShown = 0;
    for (int c = kGraphLeft; c < nRight; c++) {
      bool bWave = false;
      for (int y = p.height / 2; y < p.height && !bWave; y++) bWave = p.at(c, y) == kLeftWave;
      nShown += bWave;
    }
    return double(nShown) / (nRight - kGraphLeft);
  }
  // The editor's waveform comes to cover the graph's width.
  void expectWaveformWhole(xcb_window_t ed, const std::string& step) {
    double share = 0.0;
    const bool bWhole = jixtest::waitUntil([&] { return (share = waveformShare(ed)) > 0.99; }, 10s);
    shot("waveform-" + step);
    EXPECT_TRUE(bWhole) << step << ": the waveform of the 6 s tone covers " << share * 100
                        << "% of the graph's width, in an editor " << x->rect(ed).width << " wide";
  }
  // The editor opened with its key (Ctrl+E), as the user opens it, pressed
  // again when a press made right after the production opened is not taken.
  xcb_window_t openEditor() {
    for (int n = 0; n < 4; n++) {
      in->key("ctrl+e");
      if (jixtest::waitUntil([&] { return x->windowTitled("JIX Editor") != 0; }, 5s)) break;
    }
    return shownWindow("JIX Editor", "the editor");
  }
  bool pictureShown(xcb_window_t ed) {
    return jixtest::waitUntil(
        [&] { return jixtest::colourShare(x->picture(ed), editor::kSubPanel, kPictureBack) > 0.3; }, kLimit);
  }
  // The video cue's level fader (the second panel) shows no more white than
  // the audio cue's (the first): its base mark lies under its pointer, at the
  // level it plays at, not apart from it.
  void expectFadersAsAnAudioCues(const jixtest::tyXPicture& p, const std::string& when) {
    const auto white = [&](const tyXRect& r) {
      return jixtest::colourShare(p, r, kMarkWhite) * r.width * r.height;
    };
    EXPECT_LT(std::abs(white(kLevelFaders[1]) - white(kLevelFaders[0])), 20)
        << when << ": the video cue's level fader shows a base mark apart from its pointer";
  }
  // A file named in the requester titled so, as the user types its name
  // and Return; true once the requester is gone.
  bool chooseFile(const std::string& sTitle, const std::string& sPath) {
    if (!shownWindow(sTitle, "the requester \"" + sTitle + "\"")) return false;
    // The name field's list of completions may open as the name is typed
    // and take the Return: the user closes it and types the name again.
    for (int n = 0; n < 3; n++) {
      if (n > 0 && !x->popups().empty()) in->key("Escape");
      in->key("ctrl+a");
      in->type(sPath);
      in->key("Return");
      if (windowGone(sTitle, 5s)) return true;
    }
    shot("requester-stays");
    ADD_FAILURE() << "the requester \"" << sTitle << "\" stays after " << sPath << " was typed; windows:" << windowList()
                  << "\nboxes:" << jixtest::joined(newBoxes());
    return false;
  }
  // The text typed into the field, or the field emptied (its text selected
  // and deleted) for "".
  void typeOrEmpty(xcb_window_t ed, const tyField& f, const std::string& sText) {
    if (!sText.empty()) return typeInto(ed, f, sText);
    if (!focusField(ed, f)) return;
    in->key("End");
    in->key("shift+Home");
    in->key("BackSpace");
    settled(ed);
  }
  // The width of the title's text in the window manager's title bar above
  // the window: the columns of the bar that hold ink of another colour than
  // the bar's own in their row, in the run of them nearest the bar's middle
  // (the bar's icon and buttons lie apart from it at its ends).
  int titleInkWidth(xcb_window_t w) {
    const xcb_window_t frame = x->topLevelOf(w);
    const tyXRect f = x->rect(frame), inside = x->rect(w);
    const jixtest::tyXPicture p = x->picture(frame);
    const int nBar = std::min(inside.y - f.y, p.height);
    std::vector<bool> ink(size_t(std::max(0, p.width)), false);
    for (int y = 1; y < nBar - 1; y++) {
      std::map<uint32_t, int> count;
      for (int c = 0; c < p.width; c++) count[p.at(c, y)]++;
      uint32_t back = 0;
      int nMost = 0;
      for (const auto& [colour, n] : count)
        if (n > nMost) back = colour, nMost = n;
      const auto far = [](uint32_t a, uint32_t b) {
        for (int sh : {0, 8, 16})
          if (std::abs(int((a >> sh) & 0xFF) - int((b >> sh) & 0xFF)) > 0x30) return true;
        return false;
      };
      for (int c = 2; c < p.width - 2; c++)
        if (far(p.at(c, y), back)) ink[size_t(c)] = true;
    }
    // Runs of ink columns, a gap of fewer than eight columns inside a run (the
    // blank between two words).
    int nBest = 0, nBestDistance = p.width;
    for (int c = 0; c < p.width;) {
      if (!ink[size_t(c)]) {
        c++;
        continue;
      }
      int nEnd = c, nGap = 0;
      for (int d = c; d < p.width && nGap < 8; d++) {
        if (ink[size_t(d)]) nEnd = d, nGap = 0;
        else nGap++;
      }
      const int nMiddle = (c + nEnd) / 2, nDistance = std::abs(nMiddle - p.width / 2);
      if (nDistance < nBestDistance) nBest = nEnd - c + 1, nBestDistance = nDistance;
      c = nEnd + 1;
    }
    return nBest;
  }
  // A double click on the window's title bar, which the window manager
  // answers by maximising the window, or by restoring a maximised one.
  void doubleClickTitle(xcb_window_t w) {
    const tyXRect frame = x->rect(x->topLevelOf(w)), inside = x->rect(w);
    in->click(inside.x + inside.width / 2, frame.y + (inside.y - frame.y) / 2, 1, 2);
  }
};

// The editor's waveform of a 6 s file covers the whole graph at the size
// the editor opens at, once the window is enlarged to the whole screen and
// once it is made small again.
TEST_F(ShowKept, TheWaveformCoversTheGraphAtEverySizeOfTheEditor) {
  const xcb_window_t main = openShow(true);
  ASSERT_NE(main, 0u);
  const xcb_window_t ed = openEditor();
  ASSERT_NE(ed, 0u);
  ASSERT_EQ(x->rect(ed).width, editor::kWidth) << "the editor at the size a fresh home opens it at";
  expectWaveformWhole(ed, "as-opened");

  doubleClickTitle(ed);
  ASSERT_TRUE(jixtest::waitUntil([&] { return x->rect(ed).width == 1280; }, kLimit))
      << "the editor fills the screen's width: " << x->rect(ed).width;
  settled(ed);
  expectWaveformWhole(ed, "enlarged");

  doubleClickTitle(ed);
  ASSERT_TRUE(jixtest::waitUntil([&] { return x->rect(ed).width == editor::kWidth; }, kLimit))
      << "the editor at its own size again: " << x->rect(ed).width;
  settled(ed);
  expectWaveformWhole(ed, "made-small-again");
  EXPECT_EQ(jixtest::joined(newBoxes()), jixtest::joined({}));
}

// A video cue added in the editor and saved: after a fresh start its panel
// in the main window shows its faders as before the save (the level fader
// with its base mark at the level the cue is programmed at, under its
// pointer as on the audio cue's panel, and the pan fader), and its pictures
// come from the production's side database, so that after an audio cue is
// added the save question names that change and nothing else.
TEST_F(ShowKept, AVideoCueSavedShowsAndAsksAsBeforeAfterAFreshStart) {
  const xcb_window_t main = openShow(true);
  ASSERT_NE(main, 0u);
  xcb_window_t ed = openEditor();
  ASSERT_NE(ed, 0u);
  in->key("alt+v");
  ASSERT_TRUE(chooseFile("Select files for new Video/Image Cues", media("clip.mp4")));
  ASSERT_TRUE(pictureShown(ed)) << "the video panel";
  settled(ed);
  shot("video-added");
  in->key("alt+F4");
  ASSERT_TRUE(windowGone("JIX Editor")) << windowList();
  ASSERT_NE(shownWindow("JIX 11 (x86)", "the main window, active again"), 0u);
  // The video cue's panel, shown once the panels are filled again.
  ASSERT_TRUE(jixtest::waitUntil([&] { return jixtest::colourShare(x->picture(main), kLevelFaders[1], kLevelPointer) > 0; },
                                 kLimit))
      << "the video cue's panel shows its level fader";
  settled(main);
  shot("video-panel-before-save");
  const jixtest::tyXPicture before = jixtest::crop(x->picture(main), kPanelFaders[1]);
  expectFadersAsAnAudioCues(x->picture(main), "before the save");

  in->key("ctrl+s");
  EXPECT_TRUE(jixtest::waitUntil([&] { return x->title(main) == "JIX 11 (x86)  Storm [" + prodFile() + "]"; }, kLimit))
      << x->title(main);
  in->key("alt+F4");
  ASSERT_EQ(jixtest::waitChildExit(pid, kLimit), 0) << "the program ends" << windowList();
  EXPECT_EQ(jixtest::joined(newBoxes()), jixtest::joined({}));

  // A fresh start on the file: the video cue's faders as before.
  const xcb_window_t main2 = openShow(false);
  ASSERT_NE(main2, 0u);
  const bool bSame = jixtest::waitUntil(
      [&] { return jixtest::crop(x->picture(main2), kPanelFaders[1]).px == before.px; }, kLimit);
  shot("video-panel-after-fresh-start");
  const jixtest::tyXPicture after = x->picture(main2);
  EXPECT_TRUE(bSame) << "the video cue's faders show as before the save (pictures kept-*-video-panel-*)";
  EXPECT_GT(jixtest::colourShare(after, kPanelFaders[1], kPanPointer), 0) << "its pan fader is shown";
  expectFadersAsAnAudioCues(after, "after a fresh start");

  // The video cue looked at in the editor, and an audio cue added.
  // (The editor opens a little wider than it was each time it is started:
  // its tree and tool bar, clicked here, keep their places.)
  ed = openEditor();
  ASSERT_NE(ed, 0u);
  clickAt(ed, editor::cueNode(2));
  ASSERT_TRUE(pictureShown(ed)) << "the video panel";
  settled(ed);
  shot("video-shown-again");
  clickAt(ed, editor::kAddAudioFav);
  ASSERT_TRUE(chooseFile("Select files for new Audio File Cues", media("tone.wav")));
  ASSERT_TRUE(jixtest::waitUntil([&] { return jixtest::colourShare(x->picture(ed), editor::kSubPanel, kAudioBack) > 0.3; },
                                 kLimit))
      << "the audio file panel";
  in->key("alt+F4");
  ASSERT_TRUE(windowGone("JIX Editor")) << windowList();
  ASSERT_NE(shownWindow("JIX 11 (x86)", "the main window, active again"), 0u);
  EXPECT_EQ(jixtest::joined(newBoxes()), jixtest::joined({}));

  // Open (Ctrl+O): the question names the cue added, and no video or image
  // data, whose pictures the side database already held.
  in->key("ctrl+o");
  const std::string asked = jixtest::joined(boxesOnceRaised());
  shot("save-question");
  EXPECT_EQ(asked, jixtest::joined({"jixplay: JIX 11: Changes have been made since your last save.\n\nLast change: "
                                    "Prod: Add Audio File Cue\n\nDo you want to save your changes?"}));
  ASSERT_TRUE(answerBox("JIX 11", "Escape", main2)) << "Esc cancels the question";
  ASSERT_NE(shownWindow("JIX 11 (x86)", "the main window, active again"), 0u);
  in->key("alt+F4");
  EXPECT_NE(jixtest::joined(boxesOnceRaised()).find("Do you want to save your changes?"), std::string::npos);
  answerBox("JIX 11", "n", main2);
  EXPECT_EQ(jixtest::waitChildExit(pid, kLimit), 0) << "the program ends" << windowList();
}

// A requester that has no folder of its own to open in (the video
// requester, the first time in a run) opens where the user last chose a
// file: after an audio file chosen beside the production, the video file
// beside it is chosen by its name alone.
TEST_F(ShowKept, ARequesterWithoutAFolderOfItsOwnOpensWhereTheUserLastChose) {
  const xcb_window_t main = openShow(true);
  ASSERT_NE(main, 0u);
  const xcb_window_t ed = openEditor();
  ASSERT_NE(ed, 0u);
  // The audio requester opens beside the production's own sounds.
  clickAt(ed, editor::kAddAudioFav);
  ASSERT_TRUE(chooseFile("Select files for new Audio File Cues", "tone.wav"));
  in->key("alt+v");
  ASSERT_TRUE(chooseFile("Select files for new Video/Image Cues", "clip.mp4"));
  EXPECT_TRUE(pictureShown(ed)) << "the video cue added";
  EXPECT_EQ(jixtest::joined(newBoxes()), jixtest::joined({}));
}

// A box of a short text under a longer title is as wide as its title bar
// needs: "Cue must be entered" under "Validation Error" shows the title as
// whole as the box of a longer text under the same title does.
TEST_F(ShowKept, ABoxOfAShortTextShowsItsTitleWhole) {
  const xcb_window_t main = openShow(true);
  ASSERT_NE(main, 0u);
  const xcb_window_t ed = openEditor();
  ASSERT_NE(ed, 0u);
  // The box of a long text: a wrong fade-in refused when the editor is
  // closed; the editor stays, and takes a right one.
  typeInto(ed, editor::kFadeIn, "99999999");
  in->key("alt+F4");
  EXPECT_EQ(jixtest::joined(boxesOnceRaised()),
            jixtest::joined({"jixplay: Validation Error: The value in 'Fade In Time' (99999999) is not valid for a "
                             "time field"}));
  const xcb_window_t longBox = shownWindow("Validation Error", "the box of the long text");
  ASSERT_NE(longBox, 0u);
  settled(longBox);
  shot("box-of-a-long-text");
  const int nLong = titleInkWidth(longBox);
  ASSERT_TRUE(answerBox("Validation Error", "Return"));
  ASSERT_EQ(shownWindow("JIX Editor", "the editor, kept open"), ed);
  typeInto(ed, editor::kFadeIn, "1");
  // The box of a short text: the cue's label emptied and the production's
  // node clicked.
  typeOrEmpty(ed, editor::kCueLabel, "");
  in->key("Tab");
  settled(ed);
  clickAt(ed, editor::cueNode(0));
  EXPECT_EQ(jixtest::joined(boxesOnceRaised()), jixtest::joined({"jixplay: Validation Error: Cue must be entered"}));
  const xcb_window_t shortBox = shownWindow("Validation Error", "the box of the short text");
  ASSERT_NE(shortBox, 0u);
  settled(shortBox);
  shot("box-of-a-short-text");
  EXPECT_GT(nLong, 40) << "the title is found in the bar of the box of the long text";
  EXPECT_NEAR(titleInkWidth(shortBox), nLong, 1) << "the title in the bar of the box of the short text, against the "
                                                    "long one's; the box is "
                                                 << x->rect(shortBox).width << " wide";
}

}  // namespace
