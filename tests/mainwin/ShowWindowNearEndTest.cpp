// The near-end warning window during a show: a cue plays on the WAV-file
// device and the virtual clock, and the window shows how long it has left,
// under the cue's label.
#include <gtest/gtest.h>

#include "GuiEnv.h"
#include "ShowFixture.h"
#include "TempHome.h"
#include "mainwin/ShowWindows.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/gui/Gui.h"
#include "playback/GoControl.h"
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

}  // namespace
