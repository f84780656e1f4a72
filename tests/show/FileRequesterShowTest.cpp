// The audio open-file requester as the operator uses it, offscreen, in a
// whole show on the WAV-file device and the virtual clock: files clicked in
// its chooser come back in the order they were clicked, the preview panel
// names the file clicked last with its length and plays it on the preview
// device at the preview level, heard to the sample, while its position bar
// moves; a file that cannot be read is named without length and cannot be
// played.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "GuiEnv.h"
#include "ShowFixture.h"
#include "TempHome.h"
#include "audio/Preview.h"
#include "dialogs/AudFileRequester.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "model/CueCommon.h"
#include "model/UndoRedo.h"
#include "prodfile/CueFileHandler.h"
#include "startup/Prefs.h"
#include "startup/Fonts.h"
#include "ui/IconSets.h"

namespace {

namespace fs = std::filesystem;
using audiotest::tyWav;
using showtest::framesOf;
using showtest::kStepFrames;
using showtest::ShowFixture;
using showtest::tyItemSpec;

constexpr int kPreviewLeft = 2, kPreviewRight = 3;   // the Monitor output: channels 3-4
constexpr float kLevel = 0.5f;
constexpr int64_t kRampInFrames = 64;                 // the mixer's short ramp as a channel joins
constexpr double kStep24 = 1.0 / 8388608.0;           // one step of 24-bit PCM

// Frame i of file n holds (n * 100000 + i + 1) steps on the left and the
// negative on the right: exact in 24 bits, and tells the files apart.
double sampleOf(int n, int64_t i, int ch) {
  const double v = static_cast<double>(n * 100000 + i + 1) * kStep24;
  return ch == 0 ? v : -v;
}

// Steps of a script run one after another on the requester's own event
// loop; a step that returns false is tried again a little later (the
// chooser reads its folder in the background). A script that does not get
// on closes the requester, so that the test ends.
class Script {
public:
  void add(std::function<bool()> fn) { steps_.push_back(std::move(fn)); }
  void start() { schedule(); }
  bool finished() const { return k_ == steps_.size(); }

private:
  void schedule() {
    guiRunLater(40, [this] {
      if (finished()) return;
      if (steps_[k_]()) {
        ++k_;
        tries_ = 0;
      } else if (++tries_ > 150) {
        ADD_FAILURE() << "script step " << k_ << " never succeeded";
        guiInjectCloseRequest(WRQ);
        return;
      }
      schedule();
    });
  }
  std::vector<std::function<bool()>> steps_;
  size_t k_ = 0;
  int tries_ = 0;
};

class RequesterShow : public ShowFixture {
protected:
  void SetUp() override {
    ASSERT_TRUE(jixtest::startGuiOffscreen());
    setUpGENFonts();
    catchPreviewControlImages();
    addOutput("Front", "1-2");
    addOutput("Monitor", "3-4");
    grProd.sPreviewDevice = "Monitor";
    grProd.fPreviewLevel = kLevel;
    addAudioSub(addCue("Q1"), tyItemSpec{constTone("cue.wav", framesOf(200), 0.75f)});
    clearFilePreviewChannel();
    gbPreviewPlaying = gbPreviewEnded = false;
    gsLastAudioFile.clear();
    gsLastAudioFolder.clear();
    fs::create_directories(folder_ + "media");
    load();
    takeBoxes();
  }
  void TearDown() override {
    stopPreview();
    ShowFixture::TearDown();
  }
  std::string media(const std::string& sName, int n, int64_t nFrames, int nRate = 48000, int nBits = 24) {
    return pcmWav("media/" + sName, nRate, nBits, nFrames, [n](int64_t i, int ch) { return sampleOf(n, i, ch); });
  }
  // The requester as the editor calls it, answered by the script as a
  // person answers it: the box log, which stands for nobody being there,
  // is lifted meanwhile.
  // bMediaFolder: the requester is to open in the media folder, as after
  // a production of media there was read; else where the program says.
  int request(Script& s, bool bMultiple, bool bMediaFolder = true) {
    const std::string sLog = std::getenv("JIX_MESSAGEBOX_LOG");
    unsetenv("JIX_MESSAGEBOX_LOG");
    if (bMediaFolder) gsDefaultMediaFolder = folder_ + "media";
    s.start();
    const int n = audioFileRequester("Select files", bMultiple ? 1 : 0, 11);
    setenv("JIX_MESSAGEBOX_LOG", sLog.c_str(), 1);
    EXPECT_TRUE(s.finished()) << "the requester ended before the script did";
    return n;
  }
  // The file clicked, and Play pressed once it is offered (fPlay: the frame then).
  void clickThenPlay(Script& s, const std::string& sName, int64_t& fPlay);
  std::vector<std::string> chosen() const {
    return {gsSelectedFile.begin(), gsSelectedFile.begin() + gnSelectedFileCount};
  }
};

bool click(const std::string& sName, int nModifiers = 0) {
  return guiInjectFileChooserClick(gWRQ.fcFiles, sName, nModifiers);
}

void buttonOn(int nGadget, int nType) {
  tyGuiEvent ev;
  ev.kind = GUI_EVENT_GADGET;
  ev.window = WRQ;
  ev.gadget = nGadget;
  ev.type = nType;
  guiPostEvent(ev);
}

void RequesterShow::clickThenPlay(Script& s, const std::string& sName, int64_t& fPlay) {
  s.add([sName] { return click(sName); });
  s.add([this, &fPlay] {
    if (!grPreviewDlg.bPlayEnabled) return false;
    fPlay = frame();
    guiInjectClick(gWRQ.btnPlay, 5, 5);
    return true;
  });
}

// A track bar held, moved and let go, as the layer reports a drag.
void dragBar(int nGadget, int nPos) {
  buttonOn(nGadget, GUI_TYPE_LEFT_BUTTON_DOWN);
  guiSetGadgetState(nGadget, nPos);
  buttonOn(nGadget, GUI_TYPE_LEFT_BUTTON_UP);
}

int64_t firstSound(const tyWav& w, int ch, int64_t from) {
  for (int64_t f = from; f < w.frames(); f++)
    if (w.at(f, ch) != 0.0f) return f;
  return -1;
}

TEST_F(RequesterShow, FilesComeBackInTheOrderClickedAndTheLastIsHeardOnThePreviewDevice) {
  const int64_t nFrames = framesOf(400);
  media("a.wav", 1, nFrames);
  media("b.wav", 2, nFrames);
  media("c.wav", 3, nFrames);
  Script s;
  int64_t fPlay = -1;
  int nBarBefore = -1, nBarWhilePlaying = -1;
  std::string sCaption, sDevices;
  s.add([] { return click("b.wav"); });
  s.add([] { return click("a.wav", GUI_MOD_CTRL); });
  s.add([] { return click("c.wav", GUI_MOD_CTRL); });
  s.add([&] {
    if (!grPreviewDlg.bPlayEnabled) return false;
    sCaption = guiGetGadgetText(gWRQ.lblCaption);
    for (int i = 0; i < guiCountGadgetItems(gWRQ.cboDevice); ++i)
      sDevices += guiGetGadgetItemText(gWRQ.cboDevice, i) + (i == guiGetGadgetState(gWRQ.cboDevice) ? "*;" : ";");
    EXPECT_TRUE(guiSaveWindowPNG(WRQ, jixtest::artefactDir() + "/audio-file-requester.png"));
    nBarBefore = guiGetGadgetState(gWRQ.trbPosition);
    fPlay = frame();
    guiInjectClick(gWRQ.btnPlay, 5, 5);
    return true;
  });
  s.add([&] {
    if (!gbPreviewPlaying) return false;
    run(200);
    return true;
  });
  s.add([&] {
    nBarWhilePlaying = guiGetGadgetState(gWRQ.trbPosition);
    return guiInjectFileChooserButton(gWRQ.fcFiles, true);
  });
  const int n = request(s, true);

  ASSERT_EQ(n, 3);
  EXPECT_EQ(chosen(), (std::vector<std::string>{"b.wav", "a.wav", "c.wav"}));
  EXPECT_EQ(gsSelectedFolder, folder_ + "media/");
  EXPECT_EQ(gsLastAudioFile, folder_ + "media/c.wav") << "the file selected last";
  EXPECT_EQ(sCaption.rfind("Preview: c.wav (", 0), 0u) << sCaption;
  EXPECT_NE(sCaption.find("0.40"), std::string::npos) << "the length: " << sCaption;
  EXPECT_EQ(sDevices, "Front;Monitor*;");
  EXPECT_EQ(nBarBefore, 0);
  // 200 ms of a 400 ms file: the bar stands near its middle.
  EXPECT_GE(nBarWhilePlaying, 400);
  EXPECT_LE(nBarWhilePlaying, 600);
  EXPECT_FALSE(gbPreviewPlaying) << "the preview outlived the requester";
  run(100);

  const tyWav w = heard();
  const int64_t fStart = firstSound(w, kPreviewLeft, fPlay);
  ASSERT_GE(fStart, fPlay);
  EXPECT_LE(fStart, fPlay + kStepFrames) << "the preview started late";
  int64_t nHeard = 0;
  for (int64_t i = kRampInFrames; fStart + i < w.frames() && w.at(fStart + i, kPreviewLeft) != 0.0f; ++i, ++nHeard) {
    ASSERT_EQ(w.at(fStart + i, kPreviewLeft), static_cast<float>(kLevel * sampleOf(3, i, 0))) << "frame " << i;
    ASSERT_EQ(w.at(fStart + i, kPreviewRight), static_cast<float>(kLevel * sampleOf(3, i, 1))) << "frame " << i;
  }
  EXPECT_GE(nHeard, framesOf(180)) << "c.wav was heard until Open";
  EXPECT_LT(nHeard, nFrames - kRampInFrames) << "the preview went on after Open";
  for (int64_t f = fPlay; f < w.frames(); ++f) ASSERT_EQ(w.at(f, 0), 0.0f) << "heard on the cue's output";
}

TEST_F(RequesterShow, AFileThatCannotBeReadIsNamedWithoutLengthAndCannotBePlayed) {
  media("fine.wav", 1, framesOf(200), 44100, 16);
  rawFile("media/broken.wav", "RIFF and nothing else");
  Script s;
  std::string sCaption;
  bool bPlayOffered = true;
  s.add([] { return click("broken.wav"); });
  s.add([&] {
    if (guiGetGadgetText(gWRQ.lblCaption).find("broken") == std::string::npos) return false;
    sCaption = guiGetGadgetText(gWRQ.lblCaption);
    bPlayOffered = grPreviewDlg.bPlayEnabled;
    guiInjectClick(gWRQ.btnPlay, 5, 5);
    return true;
  });
  s.add([&] {
    run(100);
    return guiInjectFileChooserButton(gWRQ.fcFiles, false);
  });
  const int64_t f0 = frame();
  const int n = request(s, false);
  EXPECT_EQ(n, 0) << "cancelled";
  EXPECT_EQ(sCaption, "Preview: broken.wav");
  EXPECT_FALSE(bPlayOffered);
  EXPECT_EQ(gsLastAudioFile, "") << "a cancelled requester changes nothing";
  const tyWav w = heard();
  EXPECT_EQ(firstSound(w, kPreviewLeft, f0), -1) << "something was played";
}

// The folder the first requester of a run opens in: the initial folder
// after a new production, the home folder when no folder is known or the one
// known is gone; never the program's working folder, which the user knows
// nothing of.
TEST_F(RequesterShow, TheFirstRequesterOpensInTheInitialFolderOrTheHomeFolder) {
  const std::string sHome = home_.path() + "/home/";
  const std::string sStart = folder_ + "start/";
  fs::create_directories(sStart);
  ASSERT_NE(fs::current_path().string() + "/", sHome) << "the test tells the two apart";
  const struct {
    const char* sWhat;
    std::function<void()> prepare;
    std::string sWant;
  } cases[] = {
      {"a new production",
       [&] {
         grGeneralOptions.sInitDir = sStart;
         closeCueFile();
       },
       sStart},
      {"no folder known", [] { gsDefaultMediaFolder.clear(); }, sHome},
      {"a folder since removed", [&] { gsDefaultMediaFolder = folder_ + "gone/"; }, sHome},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sWhat);
    gsLastAudioFile.clear();
    gsLastAudioFolder.clear();
    c.prepare();
    Script s;
    std::string sShown;
    s.add([&] {
      sShown = guiFileChooserFolder(gWRQ.fcFiles);
      return guiInjectFileChooserButton(gWRQ.fcFiles, false);
    });
    EXPECT_EQ(request(s, false, false), 0) << "cancelled";
    EXPECT_EQ(sShown, c.sWant);
  }
}

// The level bar moved while held, during the preview: the production's
// preview level follows the bar and the preview is heard at it from then on.
TEST_F(RequesterShow, TheLevelBarMovedDuringThePreviewSetsItsLevel) {
  const int64_t nFrames = framesOf(1000);
  media("long.wav", 4, nFrames);
  Script s;
  int64_t fPlay = -1, fChanged = -1;
  int nBar = -1;
  clickThenPlay(s, "long.wav", fPlay);
  s.add([&] {
    if (!gbPreviewPlaying) return false;
    run(200);
    EXPECT_EQ(guiGetGadgetState(gWRQ.trbLevel), 500);
    dragBar(gWRQ.trbLevel, 250);
    return true;
  });
  s.add([&] {
    nBar = guiGetGadgetState(gWRQ.trbLevel);
    fChanged = frame();
    run(200);
    return guiInjectFileChooserButton(gWRQ.fcFiles, true);
  });
  ASSERT_EQ(request(s, false), 1);
  ASSERT_EQ(nBar, 250);
  EXPECT_FLOAT_EQ(grProd.fPreviewLevel, nBar / 1000.0f) << "the production keeps the level chosen";
  const tyWav w = heard();
  const int64_t fStart = firstSound(w, kPreviewLeft, fPlay);
  ASSERT_GE(fStart, fPlay);
  for (int64_t f = fStart + kRampInFrames; f < fChanged; ++f)
    ASSERT_EQ(w.at(f, kPreviewLeft), static_cast<float>(kLevel * sampleOf(4, f - fStart, 0))) << f;
  // From the step after the change on, the new level within 0.1 dB.
  for (int64_t f = fChanged + kStepFrames; f < fChanged + framesOf(150); ++f) {
    const double dGain = w.at(f, kPreviewLeft) / sampleOf(4, f - fStart, 0);
    ASSERT_NEAR(20.0 * std::log10(dGain / (nBar / 1000.0)), 0.0, 0.1) << f;
  }
}

// A production read with a preview level of "(no change)" previews a file
// at its own level, the bar at 0 dB, and keeps the level as read.
TEST_F(RequesterShow, APreviewLevelOfNoChangePlaysTheFileAtItsOwnLevel) {
  const int64_t nFrames = framesOf(1000);
  media("long.wav", 4, nFrames);
  grProd.fPreviewLevel = -1.0f;
  Script s;
  int64_t fPlay = -1, fOpen = -1;
  int nBar = -1;
  clickThenPlay(s, "long.wav", fPlay);
  s.add([&] {
    if (!gbPreviewPlaying) return false;
    run(200);
    nBar = guiGetGadgetState(gWRQ.trbLevel);
    fOpen = frame();
    return guiInjectFileChooserButton(gWRQ.fcFiles, true);
  });
  ASSERT_EQ(request(s, false), 1);
  EXPECT_EQ(nBar, 1000);
  EXPECT_EQ(grProd.fPreviewLevel, -1.0f) << "kept as read";
  const tyWav w = heard();
  const int64_t fStart = firstSound(w, kPreviewLeft, fPlay);
  ASSERT_GE(fStart, fPlay) << "the preview was silent";
  ASSERT_GT(fOpen, fStart + kRampInFrames);
  for (int64_t f = fStart + kRampInFrames; f < fOpen; ++f)
    ASSERT_EQ(w.at(f, kPreviewLeft), static_cast<float>(sampleOf(4, f - fStart, 0))) << f;
}

// The preview level and device are the production's, saved with it: one
// changed in a requester that is then cancelled still leaves the production
// to be saved (else closing it asked nothing and the choice was lost); a
// bar let go where it was, or the device shown picked again, changes nothing.
TEST_F(RequesterShow, APreviewLevelOrDeviceChangedLeavesTheProductionToBeSaved) {
  struct tyCase {
    const char* sWhat;
    int nLevelBar;        // the level bar let go here (-1: not touched)
    const char* sDevice;  // the device picked ("": none)
    bool bChanged;
  };
  const tyCase aCases[] = {
      {"level moved", 250, "", true},
      {"device picked", -1, "Front", true},
      {"level let go where it was", 500, "", false},
      {"device shown picked again", -1, "Monitor", false},
  };
  for (const tyCase& c : aCases) {
    SCOPED_TRACE(c.sWhat);
    grProd.fPreviewLevel = kLevel;
    grProd.sPreviewDevice = "Monitor";
    setLatestUndoGroupIdAtSave();
    setUnsavedChanges(0);
    ASSERT_FALSE(changedSinceLastSave());
    Script s;
    s.add([&] {
      if (c.nLevelBar >= 0) {
        buttonOn(gWRQ.trbLevel, GUI_TYPE_LEFT_BUTTON_DOWN);
        guiSetGadgetState(gWRQ.trbLevel, c.nLevelBar);
        // As the layer reports a drag, also one that ends where it began.
        buttonOn(gWRQ.trbLevel, GUI_TYPE_CHANGE);
        buttonOn(gWRQ.trbLevel, GUI_TYPE_LEFT_BUTTON_UP);
      }
      if (*c.sDevice) {
        for (int i = 0; i < guiCountGadgetItems(gWRQ.cboDevice); ++i)
          if (guiGetGadgetItemText(gWRQ.cboDevice, i) == c.sDevice) guiSetGadgetState(gWRQ.cboDevice, i);
        buttonOn(gWRQ.cboDevice, GUI_TYPE_CHANGE);
      }
      return true;
    });
    s.add([] { return guiInjectFileChooserButton(gWRQ.fcFiles, false); });
    ASSERT_EQ(request(s, false), 0);
    if (c.nLevelBar >= 0) {
      EXPECT_FLOAT_EQ(grProd.fPreviewLevel, c.nLevelBar / 1000.0f);
    }
    if (*c.sDevice) {
      EXPECT_EQ(grProd.sPreviewDevice, c.sDevice);
    }
    EXPECT_EQ(changedSinceLastSave(), c.bChanged);
    EXPECT_EQ(gnUnsavedChanges, c.bChanged ? 1 : 0) << "the titles' unsaved mark";
  }
}

// The level bar moved without the mouse held on it (the wheel over it, the
// arrow keys on it) sets the level it shows, as a drag does: the bar stood
// at the new place while the production kept the old level.
TEST_F(RequesterShow, TheLevelBarMovedByWheelOrKeysSetsTheLevelItShows) {
  struct tyCase {
    const char* sWhat;
    std::function<void()> fnMove;
  };
  const tyCase aCases[] = {
      {"wheel", [] { guiInjectWheel(gWRQ.trbLevel, 5, 5, -2); }},
      {"arrow keys", [] {
         for (int i = 0; i < 3; ++i) {
           guiInjectKey(gWRQ.trbLevel, 0x25, true);   // left arrow
           guiInjectKey(gWRQ.trbLevel, 0x25, false);
         }
       }},
  };
  for (const tyCase& c : aCases) {
    SCOPED_TRACE(c.sWhat);
    grProd.fPreviewLevel = kLevel;
    int nBar = -1;
    Script s;
    s.add([&] {
      c.fnMove();
      return true;
    });
    s.add([&] {
      nBar = guiGetGadgetState(gWRQ.trbLevel);
      return guiInjectFileChooserButton(gWRQ.fcFiles, false);
    });
    ASSERT_EQ(request(s, false), 0);
    ASSERT_GE(nBar, 0);
    ASSERT_NE(nBar, 500) << "the bar did not move";
    EXPECT_FLOAT_EQ(grProd.fPreviewLevel, nBar / 1000.0f) << "the level the bar shows";
  }
}

// A preview device the production no longer has: the list shows its first
// device, but only a device the user picks becomes the production's. The
// list's own filling reported a change, which took the first device and left
// a requester opened and cancelled with the production to be saved.
TEST_F(RequesterShow, ADeviceNoLongerThereIsShownAsTheFirstAndKeptUntilOneIsPicked) {
  grProd.sPreviewDevice = "Gone";
  setLatestUndoGroupIdAtSave();
  setUnsavedChanges(0);
  std::string sShown;
  Script s;
  s.add([&] {
    const int n = guiGetGadgetState(gWRQ.cboDevice);
    sShown = n >= 0 ? guiGetGadgetItemText(gWRQ.cboDevice, n) : "";
    return true;
  });
  s.add([] { return guiInjectFileChooserButton(gWRQ.fcFiles, false); });
  ASSERT_EQ(request(s, false), 0);
  EXPECT_EQ(sShown, "Front");
  EXPECT_EQ(grProd.sPreviewDevice, "Gone");
  EXPECT_FALSE(changedSinceLastSave());
}

// The path of a file in another folder typed into the name field: nothing
// was selected in the list, and the typed file is what comes back.
TEST_F(RequesterShow, AFlacFileWhosePathIsTypedIsChosen) {
  fs::create_directories(folder_ + "other");
  const std::string sFlac = flacOf(media("take.wav", 1, framesOf(200), 44100, 16), "other/take.flac");
  ASSERT_FALSE(sFlac.empty()) << "ffmpeg made no FLAC file";
  Script s;
  s.add([&] { return guiInjectFileChooserTyping(gWRQ.fcFiles, sFlac); });
  s.add([] { return guiInjectFileChooserButton(gWRQ.fcFiles, true); });
  ASSERT_EQ(request(s, false), 1);
  EXPECT_EQ(gsSelectedFolder + gsSelectedFile[0], sFlac);
  EXPECT_EQ(gsLastAudioFolder, folder_ + "other/");
}

// The position bar let go at its middle during the preview: the sound goes
// on from the middle of the file. At the file's end the panel is ready
// again on its own: the bar back at 0, Play offered and Stop greyed.
TEST_F(RequesterShow, ThePositionBarMovesThePreviewAndItsEndMakesThePanelReady) {
  const int64_t nFrames = framesOf(600);
  media("moved.wav", 5, nFrames);
  Script s;
  int64_t fPlay = -1, fMoved = -1;
  int nBarAtEnd = -1;
  bool bPlayAtEnd = false, bStopAtEnd = true, bDeviceAtEnd = false;
  clickThenPlay(s, "moved.wav", fPlay);
  s.add([&] {
    if (!gbPreviewPlaying) return false;
    run(100);
    dragBar(gWRQ.trbPosition, 500);   // to its middle
    return true;
  });
  s.add([&] {
    if (gbPositionBarHeld) return false;
    fMoved = frame();
    return true;
  });
  // The rest of the file, then one pass of the control thread and more.
  s.add([&] {
    run(50);
    return !gbPreviewPlaying && guiGetGadgetState(gWRQ.trbPosition) == 0;
  });
  s.add([&] {
    nBarAtEnd = guiGetGadgetState(gWRQ.trbPosition);
    bPlayAtEnd = grPreviewDlg.bPlayEnabled;
    bStopAtEnd = grPreviewDlg.bStopEnabled;
    bDeviceAtEnd = !guiGadgetDisabled(gWRQ.cboDevice);
    return guiInjectFileChooserButton(gWRQ.fcFiles, false);
  });
  ASSERT_EQ(request(s, false), 0);
  EXPECT_EQ(nBarAtEnd, 0);
  EXPECT_TRUE(bPlayAtEnd) << "Play is offered again";
  EXPECT_FALSE(bStopAtEnd) << "Stop is greyed";
  EXPECT_TRUE(bDeviceAtEnd) << "the device list is enabled again";

  // Heard: the file from its start, then from its middle frame on.
  const tyWav w = heard();
  const int64_t fStart = firstSound(w, kPreviewLeft, fPlay);
  ASSERT_GE(fStart, fPlay);
  auto indexAt = [&](int64_t f) {
    return std::llround(w.at(f, kPreviewLeft) / kLevel / kStep24) - 5 * 100000 - 1;
  };
  int64_t fJump = fStart + kRampInFrames;
  while (fJump < fMoved + kStepFrames && indexAt(fJump) == fJump - fStart) ++fJump;
  ASSERT_LT(fJump, fMoved + kStepFrames) << "the sound did not move with the bar";
  EXPECT_GE(fJump, fStart + framesOf(90)) << "it moved before the bar was let go";
  // Past the short ramp of the move, the middle frame and those after it.
  int64_t nAfter = 0;
  for (int64_t f = fJump + kRampInFrames; f < w.frames() && w.at(f, kPreviewLeft) != 0.0f; ++f, ++nAfter)
    ASSERT_EQ(indexAt(f), nFrames / 2 + (f - fJump)) << "frame " << f;
  EXPECT_EQ(nAfter, nFrames / 2 - kRampInFrames) << "the second half was heard to its end";
}

// The position bar moved with the keys while the preview plays moves the
// sound there at once, as a drag let go does (Home: back to the start).
TEST_F(RequesterShow, ThePositionBarMovedWithTheKeysMovesThePreview) {
  const int64_t nFrames = framesOf(2000);
  media("keys.wav", 6, nFrames);
  Script s;
  int64_t fPlay = -1, fKey = -1;
  clickThenPlay(s, "keys.wav", fPlay);
  s.add([&] {
    if (!gbPreviewPlaying) return false;
    run(300);
    if (guiGetGadgetState(gWRQ.trbPosition) == 0) return false;
    fKey = frame();
    guiInjectKey(gWRQ.trbPosition, 0x24, true);   // Home
    guiInjectKey(gWRQ.trbPosition, 0x24, false);
    return true;
  });
  s.add([&] {
    run(200);
    return guiInjectFileChooserButton(gWRQ.fcFiles, false);
  });
  ASSERT_EQ(request(s, false), 0);
  const tyWav w = heard();
  const int64_t fStart = firstSound(w, kPreviewLeft, fPlay);
  ASSERT_GE(fStart, fPlay);
  ASSERT_GT(fKey, fStart);
  auto indexAt = [&](int64_t f) {
    return std::llround(w.at(f, kPreviewLeft) / kLevel / kStep24) - 6 * 100000 - 1;
  };
  // Some frame after the key holds one of the file's first 100 ms again.
  int64_t fBack = -1;
  for (int64_t f = fKey; f < fKey + framesOf(150) && f < w.frames() && fBack < 0; ++f)
    if (w.at(f, kPreviewLeft) != 0.0f && indexAt(f) < framesOf(100)) fBack = f;
  EXPECT_GE(fBack, 0) << "the sound did not go back to the start with the bar";
}

// The selection as changes of the chooser report it (the name clicked last
// first): the order in which files were first selected is kept.
TEST(SelectedFiles, KeepTheOrderOfSelection) {
  struct tyCase {
    const char* sWhat;
    std::vector<std::pair<std::string, std::vector<std::string>>> changes;
    std::vector<std::string> expected;
  };
  const std::vector<tyCase> cases = {
      {"b, then a and c added", {{"/m/", {"b"}}, {"/m/", {"a", "b"}}, {"/m/", {"c", "a", "b"}}}, {"b", "a", "c"}},
      {"one of three deselected", {{"/m/", {"b"}}, {"/m/", {"a", "b"}}, {"/m/", {"c", "a", "b"}}, {"/m/", {"a", "c"}}},
       {"a", "c"}},
      {"another folder clears", {{"/m/", {"b"}}, {"/m/", {"a", "b"}}, {"/n/", {"x"}}}, {"x"}},
      {"an empty change empties", {{"/m/", {"b"}}, {"/m/", {}}}, {}},
      {"a range by shift", {{"/m/", {"a"}}, {"/m/", {"c", "a", "b"}}}, {"a", "b", "c"}},
  };
  for (const tyCase& c : cases) {
    gsSelectedFile.assign(22, "");
    gnSelectedFileCount = 0;
    gsSelectedFolder.clear();
    for (const auto& [sFolder, aNames] : c.changes) updateSelectedFileArray(sFolder, aNames);
    EXPECT_EQ(std::vector<std::string>(gsSelectedFile.begin(), gsSelectedFile.begin() + gnSelectedFileCount), c.expected)
        << c.sWhat;
  }
}

}  // namespace

// A preview that came to its end by itself stays silent when the position
// bar is moved afterwards (the panel shows it stopped); Play then starts
// from the bar.
TEST_F(RequesterShow, ThePositionBarMovedAfterThePreviewsEndPlaysNothingUntilPlay) {
  const int64_t nFrames = framesOf(300);
  media("ended.wav", 8, nFrames);
  Script s;
  int64_t fPlay = -1, fMoved = -1, fPlayAgain = -1;
  int nBar = 0;
  clickThenPlay(s, "ended.wav", fPlay);
  s.add([&] { return gbPreviewPlaying.load(); });
  s.add([&] {
    run(50);
    return !gbPreviewPlaying && grPreviewDlg.bPlayEnabled;
  });
  s.add([&] {
    run(100);
    fMoved = frame();
    for (int i = 0; i < 30; ++i) {   // Page Up: some way along
      guiInjectKey(gWRQ.trbPosition, 0x21, true);
      guiInjectKey(gWRQ.trbPosition, 0x21, false);
    }
    return true;
  });
  s.add([&] {
    run(300);
    nBar = guiGetGadgetState(gWRQ.trbPosition);
    fPlayAgain = frame();
    guiInjectClick(gWRQ.btnPlay, 5, 5);
    return true;
  });
  s.add([&] {
    if (!gbPreviewPlaying) return false;
    run(50);
    return guiInjectFileChooserButton(gWRQ.fcFiles, false);
  });
  ASSERT_EQ(request(s, false), 0);
  ASSERT_GT(nBar, 100) << "the keys moved the bar";
  const tyWav w = heard();
  ASSERT_GT(fMoved, fPlay + nFrames);
  EXPECT_EQ(firstSound(w, kPreviewLeft, fMoved), firstSound(w, kPreviewLeft, fPlayAgain))
      << "the ended preview sounded again when the bar moved";
  const int64_t fStart = firstSound(w, kPreviewLeft, fPlayAgain);
  ASSERT_GE(fStart, fPlayAgain);
  const int64_t nIndex = std::llround(w.at(fStart + kRampInFrames, kPreviewLeft) / kLevel / kStep24) - 8 * 100000 - 1;
  EXPECT_NEAR(nIndex, nFrames * nBar / 1000 + kRampInFrames, framesOf(5)) << "Play starts from the bar";
}
