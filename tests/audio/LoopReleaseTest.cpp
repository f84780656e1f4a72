// The loop release of an item on its own: the audio server's commands that
// end its looping, and a release of an item whose loop syncs were never set.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EmptyRecords.h"
#include "audio/AudLoops.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "model/CueCommon.h"
#include "startup/Globals.h"

namespace {

struct tyServerRelease {
  const char* sName;
  std::string sPChan, sPChanAlt;
  int nEndAt;
  int64_t qEndAtSamplePos;
  std::vector<std::string> aCommands;
  int nFileDuration = 0;  // ms, 0 unknown
  int nAbsEndAt = 0;      // ms
};
void PrintTo(const tyServerRelease& c, std::ostream* os) { *os << c.sName; }

class ServerRelease : public ::testing::TestWithParam<tyServerRelease> {};

TEST_P(ServerRelease, EndsTheServersLoopingOfEachPlaybackChannel) {
  const tyServerRelease& c = GetParam();
  jixtest::emptyRecords(4);
  tyAud& a = aAud[1];
  a.sPChanList = c.sPChan;
  a.sPChanList2 = c.sPChanAlt;
  a.nEndAt = c.nEndAt;
  a.qEndAtSamplePos = c.qEndAtSamplePos;
  a.nFileDuration = c.nFileDuration;
  a.nAbsEndAt = c.nAbsEndAt;
  EXPECT_EQ(smsLoopReleaseCommands(1), c.aCommands);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ServerRelease,
    ::testing::Values(
        tyServerRelease{"ToTheFilesEnd", "p3", "", -2, -2, {"set chan p3 track repeat off stop clear"}},
        // An End At of the file's length is the file's end, not its last millisecond.
        tyServerRelease{"EndAtTheFilesLength", "p3", "", 1000, -2, {"set chan p3 track repeat off stop clear"}, 1000},
        tyServerRelease{"ToAnEndTime", "p3", "", 12500, -2, {"set chan p3 track repeat off stop time 12.5"}, 20000,
                        12500},
        tyServerRelease{"ToASamplePosition", "p3", "", 5000, 240000, {"set chan p3 track repeat off stop samples 240000"}},
        tyServerRelease{"WithACrossFadeChannel", "p3", "p4", -2, -2,
                        {"set chan p3 track stop clear", "set chan p4 track stop clear"}}),
    [](const auto& info) { return std::string(info.param.sName); });

// Flags, panel and cue refresh are set all the same when the item has no loop
// sync record (its syncs were never set or are gone already).
TEST(LoopRelease, WithoutALoopSyncRecordStillReleasesTheItem) {
  jixtest::emptyRecords(4);
  gnLastCue = gnLastAud = 1;
  tyAud& a = aAud[1];
  a.nCueIndex = 1;
  a.nRelEndAt = 4000;
  a.nRelPassEnd = 1500;
  a.bInLoopXFade = true;
  initLoopSyncList();
  tyDispPanel rPanel;
  rPanel.nCuePtr = 1;
  rPanel.nAudPtr = 1;
  rPanel.bLoopReleaseEnabled = true;
  gaDispPanel.assign(1, rPanel);
  gnLastDispPanel = 0;
  const bool bWasBASS = gbUseBASS;
  gbUseBASS = true;
  EXPECT_EQ(releaseAudLoop(1), 0);
  gbUseBASS = bWasBASS;
  EXPECT_TRUE(a.bLoopReleased);
  EXPECT_FALSE(a.bInLoopXFade);
  EXPECT_EQ(a.nRelPassEnd, 4000) << "the pass runs to the item's end";
  EXPECT_FALSE(gaDispPanel[0].bLoopReleaseEnabled);
  EXPECT_EQ(aCue[1].nDispUpdateFlags & 3, 3) << "its panel sets its buttons again";
  gaDispPanel.clear();
  gnLastDispPanel = -1;
}

}  // namespace
