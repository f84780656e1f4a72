// The near-end warning window during a show: a cue plays on the WAV-file
// device and the virtual clock, and the window shows how long it has left,
// under the cue's label; which playing cue it warns of, and with what time.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "EmptyRecords.h"
#include "GuiEnv.h"
#include "ShowFixture.h"
#include "TempHome.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "mainwin/ShowWindows.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/gui/Gui.h"
#include "playback/GoControl.h"
#include "playback/PlayOrder.h"
#include "startup/CommonText.h"
#include "startup/Fonts.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "ui/PreWindows.h"

namespace {

using showtest::framesOf;

class ShowWindowNearEnd : public showtest::ShowFixture {
protected:
  void SetUp() override {
    ASSERT_TRUE(jixtest::startGuiOffscreen());
    addOutput("Front", "1-2");
  }
  void TearDown() override {
    if (guiIsWindow(WNE)) jixCloseWindow(WNE);
    grWNE = tyWNE{};
    ShowFixture::TearDown();
  }
};

TEST_F(ShowWindowNearEnd, ShowsTheTimeThePlayingCueHasLeft) {
  const int q1 = addCue("Q1");
  const int sub = addAudioSub(q1, {indexTone("long.wav", framesOf(3500))});
  load();
  loadCommonText();
  setUpGENFonts();
  setUpWMNFonts(0);
  grProd.nVisualWarningFormat = 0;
  goClicked(true);
  mainThreadTurn();
  ASSERT_TRUE(runUntil([&] { return aCue[1].nCueState == JIX_CUE_STATE_PLAYING; }, 1000));
  run(1000);
  const int k = itemOf(sub);
  const int nLeft = aAud[k].nCueDuration - aAud[k].nRelFilePos;
  ASSERT_GT(nLeft, 2000) << "about 2.5 s of the 3.5 s cue are left";
  ASSERT_LT(nLeft, 3000);
  WNE_Form_Load(1);
  ASSERT_TRUE(guiIsWindow(WNE));
  WNE_displayNearEndTime(nLeft, 1);
  EXPECT_EQ(grWNE.sCurrText, "3");
  EXPECT_EQ(grWNE.nCuePtr, 1);
  const std::string path = jixtest::artefactDir() + "/near-end-playing-cue.png";
  EXPECT_TRUE(guiSaveWindowPNG(WNE, path));
  // The cue plays on: a second later the window shows one second less.
  run(1000);
  WNE_displayNearEndTime(aAud[k].nCueDuration - aAud[k].nRelFilePos, 1);
  EXPECT_EQ(grWNE.sCurrText, "2");
  EXPECT_EQ(aCue[1].nCueState, JIX_CUE_STATE_PLAYING);
}

// Which cue the near-end warning names and the time it shows, worked out
// from the playing cues' records (nothing plays: the records say where each
// item is).
class NearEndWarning : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(jixtest::startGuiOffscreen());
    loadCommonText();
    setUpGENFonts();
    setUpWMNFonts(0);
    jixtest::emptyRecords(20);
    grProd.nVisualWarning = 10000;  // count down the last 10 s
  }
  void TearDown() override {
    if (guiIsWindow(WNE)) jixCloseWindow(WNE);
    grWNE = tyWNE{};
    grProd.nVisualWarning = -2;
    jixtest::emptyRecords(20);
  }
  // A playing cue that warns near its end.
  static int addCue() {
    const int c = ++gnLastCue;
    gnCueEnd = gnLastCue + 1;
    aCue[c].sCue = "Q" + std::to_string(c);
    aCue[c].nCueState = JIX_CUE_STATE_PLAYING;
    aCue[c].bWarningBeforeEnd = true;
    return c;
  }
  // A playing sub-cue of type sType at the end of the cue's sub-cues, one item
  // per {length, position} (ms), in play order; the item at a position above
  // 0 plays, those before it have completed, those after it wait.
  static int addSub(int c, const std::string& sType, const std::vector<std::pair<int, int>>& items,
                    bool bRepeat = false) {
    const int j = ++gnLastSub;
    tySub& s = aSub[j];
    s.nCueIndex = c;
    s.sSubType = sType;
    s.bSubTypeA = sType == "A";
    s.bSubTypeF = sType == "F";
    s.bSubTypeP = sType == "P";
    s.bSubTypeAorP = s.bSubTypeA || s.bSubTypeP;
    s.bSubTypeHasAuds = true;
    s.bVideoRepeat = bRepeat;
    s.nSubState = JIX_CUE_STATE_PLAYING;
    s.nAudCount = static_cast<int>(items.size());
    int nLastSub = aCue[c].nFirstSubIndex;
    while (nLastSub > 0 && aSub[nLastSub].nNextSubIndex > 0) nLastSub = aSub[nLastSub].nNextSubIndex;
    if (nLastSub > 0) aSub[nLastSub].nNextSubIndex = j;
    else aCue[c].nFirstSubIndex = j;
    int nPrev = -1;
    for (const auto& item : items) {
      const int k = ++gnLastAud;
      tyAud& a = aAud[k];
      a.nSubIndex = j;
      a.nCueIndex = c;
      a.nCueDuration = item.first;
      a.nAudState = JIX_CUE_STATE_READY;
      a.nPrevAudIndex = nPrev;
      if (nPrev < 0) s.nFirstAudIndex = k;
      else aAud[nPrev].nNextAudIndex = k;
      nPrev = k;
    }
    generatePlayOrder(j, true);
    calcPLTotalTime(j);
    bool bBeforeCurrent = true;
    for (int k = s.nFirstPlayIndex, i = 0; k > 0; k = aAud[k].nNextPlayIndex, ++i) {
      tyAud& a = aAud[k];
      a.nCuePos = a.nRelFilePos = items[static_cast<size_t>(i)].second;
      if (a.nCuePos > 0) {
        a.nAudState = JIX_CUE_STATE_PLAYING;
        s.nCurrPlayIndex = k;
        bBeforeCurrent = false;
      } else {
        a.nAudState = bBeforeCurrent ? JIX_CUE_STATE_COMPLETED : JIX_CUE_STATE_PL_READY;
      }
    }
    calcPLUnplayedFilesTime(j);
    calcPLPosition(j);
    return j;
  }
  // Marks sub-cue j as the editor's preview of the first and last 5 s of each file.
  static void previewedInParts(int j) {
    gnPLTestMode = 2;
    gnPLTestSegment = 5000;
    aSub[j].bStartedInEditor = true;
  }
};

// Every playing sub-cue with a time counts, the lists of video/image and
// playlist sub-cues too: the cue's time is that of its sub-cue that ends last.
TEST_F(NearEndWarning, TheWarningCueAndItsTimeComeFromEveryKindOfTimedSubCue) {
  struct Case {
    const char* sWhat;
    int nVisualWarning;
    std::function<void()> build;
    int nCue;   // the cue warned of, -1 none
    int nTime;  // the time shown
  };
  const Case cases[] = {
      {"an audio file 4 s from its end", 10000, [] { addSub(addCue(), "F", {{10000, 6000}}); }, 1, 4000},
      {"a playlist on its second item, 3 s of it and 5 s after it to go", 10000,
       [] { addSub(addCue(), "P", {{6000, 0}, {8000, 5000}, {5000, 0}}); }, 1, 8000},
      {"a picture list on its last item", 10000, [] { addSub(addCue(), "A", {{4000, 0}, {7000, 1000}}); }, 1, 6000},
      {"a playlist that repeats never ends", 10000,
       [] { addSub(addCue(), "P", {{6000, 0}, {8000, 5000}}, true); }, -1, 0},
      {"a playlist with more than the window to go", 10000,
       [] { addSub(addCue(), "P", {{6000, 1000}, {8000, 0}}); }, -1, 0},
      // Whichever order the sub-cues come in, the one that ends last counts.
      {"an audio file 5 s from its end, then a playlist 8 s from its end", 10000,
       [] {
         const int c = addCue();
         addSub(c, "F", {{10000, 5000}});
         addSub(c, "P", {{6000, 0}, {9000, 1000}});
       },
       1, 8000},
      {"a playlist 8 s from its end, then an audio file 5 s from its end", 10000,
       [] {
         const int c = addCue();
         addSub(c, "P", {{6000, 0}, {9000, 1000}});
         addSub(c, "F", {{10000, 5000}});
       },
       1, 8000},
      {"counting up, a playlist 7 s into its list", -4, [] { addSub(addCue(), "P", {{6000, 0}, {8000, 1000}}); }, 1,
       7000},
      // Pictures ending on one that stays up have no end, nor a total to
      // count their place back from.
      {"pictures ending on one that stays up never end", 10000,
       [] { addSub(addCue(), "A", {{5000, 1500}, {JIX_ENDLESS_DURATION, 0}}); }, -1, 0},
      {"counting up, pictures ending on one that stays up, on their first", -4,
       [] { addSub(addCue(), "A", {{5000, 1500}, {JIX_ENDLESS_DURATION, 0}}); }, 1, 1500},
      {"counting up, the picture that stays up shown after a first", -4,
       [] { addSub(addCue(), "A", {{5000, 0}, {JIX_ENDLESS_DURATION, 1500}}); }, 1, 6500},
      // The editor's preview of the first and last 5 s of each file plays
      // no more of a file than those parts; the show plays its files whole.
      {"a playlist previewed in parts, in the first part of its second file", 20000,
       [] { previewedInParts(addSub(addCue(), "P", {{30000, 0}, {30000, 3000}, {12000, 0}})); }, 1, 17000},
      {"a playlist previewed in parts, in the last part of its second file", 20000,
       [] { previewedInParts(addSub(addCue(), "P", {{30000, 0}, {30000, 27000}, {12000, 0}})); }, 1, 13000},
      {"a playlist the show plays while the editor shows parts", 40000,
       [] {
         gnPLTestMode = 2;
         gnPLTestSegment = 5000;
         addSub(addCue(), "P", {{30000, 0}, {30000, 3000}, {12000, 0}});
       },
       1, 39000},
      {"a playlist previewed by its highlighted file only", 10000,
       [] {
         const int j = addSub(addCue(), "P", {{6000, 0}, {8000, 5000}, {5000, 0}});
         aSub[j].bStartedInEditor = true;
         nEditAudPtr = aAud[aSub[j].nFirstPlayIndex].nNextPlayIndex;
         gnPLTestMode = 3;
       },
       1, 3000},
      {"the first cue in cue order within the window, not the nearest its end", 10000,
       [] {
         addSub(addCue(), "P", {{6000, 0}, {9000, 1000}});
         addSub(addCue(), "F", {{10000, 9000}});
       },
       1, 8000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sWhat);
    jixtest::emptyRecords(20);
    if (guiIsWindow(WNE)) jixCloseWindow(WNE);
    grWNE = tyWNE{};
    grProd.nVisualWarning = c.nVisualWarning;
    gnPLTestMode = 0;
    gnPLTestSegment = -1;
    nEditAudPtr = -1;
    c.build();
    displayVisualWarningIfReqd();
    if (c.nCue < 0) {
      EXPECT_FALSE(guiIsWindow(WNE) && !guiWindowHidden(WNE));
      continue;
    }
    EXPECT_TRUE(guiIsWindow(WNE) && !guiWindowHidden(WNE));
    EXPECT_EQ(grWNE.nCuePtr, c.nCue);
    EXPECT_EQ(grWNE.nCurrTime, c.nTime);
  }
  gnPLTestMode = 0;
  gnPLTestSegment = -1;
  nEditAudPtr = -1;
}

}  // namespace
