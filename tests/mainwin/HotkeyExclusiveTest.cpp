// A hotkey pressed while an exclusive cue plays: refused when its cue holds
// audio, video, images or a playlist, carried out when it holds none of
// them, and never refused for the exclusive cue itself.
#include <gtest/gtest.h>

#include "HotkeyWindowFixture.h"
#include "model/SharedConsts.h"
#include "playback/GoControl.h"
#include "playback/Threads.h"

namespace {

using hotkeytest::MainWindowFixture;

class HotkeyExclusive : public MainWindowFixture {
protected:
  // A sub-cue of one type letter's flag, chained to the cue.
  void addSub(int nCue, bool tySub::*pbFlag) {
    const int j = ++gnLastSub;
    aSub[j] = tySub{};
    aSub[j].*pbFlag = true;
    aSub[j].nCueIndex = nCue;
    aSub[j].nNextSubIndex = aCue[nCue].nFirstSubIndex;
    aCue[nCue].nFirstSubIndex = j;
  }
};

TEST_F(HotkeyExclusive, CompetingMediaIsRefusedOtherCuesPlay) {
  const int nExcl = addHotkeyCue("X", "A", JIX_ACT_HK_TOGGLE);
  aCue[nExcl].bExclusive = true;
  const struct {
    const char* sWhat;
    bool tySub::*pbFlag;  // nullptr: a cue of no media
    bool bRefused;
  } aCase[] = {
      {"audio file", &tySub::bSubTypeF, true},
      {"video or image", &tySub::bSubTypeA, true},
      {"playlist", &tySub::bSubTypeP, true},
      {"lighting", &tySub::bSubTypeK, false},
      {"control send", &tySub::bSubTypeM, false},
  };
  const char* aKey[] = {"B", "C", "D", "E", "F"};
  int nKey = 1;
  for (const auto& c : aCase) {
    const int q = addHotkeyCue(c.sWhat, aKey[nKey - 1], JIX_ACT_HK_TOGGLE);
    if (c.pbFlag) addSub(q, c.pbFlag);
    addSub(q, &tySub::bSubTypeE);  // the type's sub-cue is not the first in the chain
    nKey++;
  }
  loadHotkeyArray();
  aCue[nExcl].nCueState = JIX_CUE_STATE_PLAYING;
  ASSERT_EQ(checkExclusiveCuePlaying(), nExcl);
  nKey = 1;
  for (const auto& c : aCase) {
    SCOPED_TRACE(c.sWhat);
    WMN_processHotkey(nKey);
    EXPECT_EQ(hotkeyToggleOn(nKey), !c.bRefused);
    nKey++;
  }
  aCue[nExcl].nCueState = JIX_CUE_STATE_PLAYING;
  gaCurrHotkey[0].bToggleState = true;
  WMN_processHotkey(0);  // the exclusive cue's own key: its second press
  EXPECT_FALSE(hotkeyToggleOn(0));
}

}  // namespace
