// The DMX test window tests a DMX input of the production in hand: opening
// another production file, or a new production, closes it and gives the
// other windows back, so the next production's DMX cue control is carried
// out, not listed in a test window of the production left.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "GuiEnv.h"
#include "ShowFixture.h"
#include "control/DMX.h"
#include "control/fmDMXTest.h"
#include "platform/gui/Gui.h"
#include "playback/SamQueue.h"
#include "prodfile/CueFileLifecycle.h"
#include "ui/PreWindows.h"

namespace {

using showtest::ShowFixture;
using showtest::tyItemSpec;

class DMXTestWindowShow : public ShowFixture {
protected:
  void SetUp() override { ASSERT_TRUE(jixtest::startGuiOffscreen()); }
  void TearDown() override {
    WDT_Form_Unload();
    ShowFixture::TearDown();
  }
};

TEST_F(DMXTestWindowShow, AProductionChangeClosesIt) {
  addAudioSub(addCue("Q1"), tyItemSpec{indexTone("q1.wav", showtest::framesOf(500))});
  load();
  const int nModalLevel = gnModalWindowStackPtr;
  const struct {
    const char* sWhat;
    std::function<void()> change;
  } aCase[] = {
      {"another production file opened", [this] { ASSERT_TRUE(openShow(sShowFile_)); }},
      {"a new production", [] { processCueFileRequest(JIX_SAM_NEW_CUE_FILE, 0, 0); }},
  };
  for (const auto& c : aCase) {
    SCOPED_TRACE(c.sWhat);
    WDT_Form_Show(-1);
    ASSERT_TRUE(guiIsWindow(WDT));
    ASSERT_TRUE(gbDMXTestWindowOpen);
    ASSERT_EQ(gnModalWindowStackPtr, nModalLevel + 1) << "the test window is modal";
    c.change();
    EXPECT_FALSE(guiIsWindow(WDT));
    EXPECT_FALSE(gbDMXTestWindowOpen) << "the next production's DMX commands would be listed, not carried out";
    EXPECT_EQ(gnModalWindowStackPtr, nModalLevel) << "the other windows are given back";
  }
}

}  // namespace
