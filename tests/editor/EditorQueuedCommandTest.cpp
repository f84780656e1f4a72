// A command for a cue that waits for the main thread's turn while the
// operator's edit is served first (a remote command from the network, a
// serial port or the remote app; the start of a cue whose countdown ended)
// acts on the cue it named, wherever the edit put it, and on none when the
// edit took that cue away.
#include <functional>
#include <string>
#include <vector>

#include "EditorShow.h"
#include "control/NetworkText.h"
#include "control/RemoteApp.h"
#include "playback/WorkerThreads.h"

using namespace editortest;

namespace {

constexpr int kFarOn = 15000;  // a position no tone reaches in the test
constexpr int kActiveFirst = JIX_CUE_STATE_FIRST_ACTIVE, kActiveLast = JIX_CUE_STATE_LAST_ACTIVE;

class EditorQueuedCommand : public EditorShow {
 protected:
  // The side button's click waiting in the event queue as the command comes
  // in: the loop serves the click, then the requests queued.
  void clickSideAfterCommand(int nCode, const std::function<void()>& command) {
    const int g = gWET.imgButtonTBS[WET_getTBSIndex(nCode)];
    ASSERT_TRUE(getEnabled(g)) << "side button " << nCode;
    command();
    tyGuiEvent ev;
    ev.kind = GUI_EVENT_GADGET;
    ev.window = WET;
    ev.gadget = g;
    ev.type = GUI_TYPE_LEFT_CLICK;
    guiPostEvent(ev);
    settle();
    settleAfter(100);
  }
  // The position of the cue's item, ms.
  static int positionOf(const std::string& sLabel) {
    const int c = getCuePtr(sLabel);
    return c > 0 ? aAud[aSub[aCue[c].nFirstSubIndex].nFirstAudIndex].nCuePos : -1;
  }
  static bool active(const std::string& sLabel) {
    const int c = getCuePtr(sLabel);
    return c > 0 && aCue[c].nCueState >= kActiveFirst && aCue[c].nCueState <= kActiveLast;
  }
};

struct tyCase {
  const char* sWhat;
  std::vector<const char*> aPlaying;  // started before the command
  std::function<void()> command;      // queued as the input thread queues it
  int nSideButton;                    // the edit, on the cue below
  const char* sEdited;
  std::vector<const char*> aActiveAfter;  // the cues active after it (paused ones marked)
  const char* sRepositioned = "";         // the one cue moved far on, if any
};

TEST_F(EditorQueuedCommand, ARemoteCommandActsOnTheCueItNamedAfterTheEdit) {
  // Q1 to Q4 each play a long tone; the editor is on Q4.
  for (const char* s : {"Q1", "Q2", "Q3", "Q4"}) cueOf(s, 20000);
  openEditorOnCue(4);
  const std::vector<tyCase> cases = {
      {"stop Q3 after a cue before it is cut", {"Q3", "Q4"}, [] { processNetworkStopCommand("Q3"); }, kCut, "Q1",
       {"Q4"}},
      {"go Q3 after a cue before it is cut", {}, [] { processNetworkGoCommand("Q3", ""); }, kCut, "Q1", {"Q3"}},
      {"pause Q3 after a copy is pasted before it", {"Q3", "Q4"}, [] { processNetworkPauseResumeCommand("Q3"); },
       kPaste, "Q2", {"Q3 paused", "Q4"}},
      {"go Q2 after Q2 is cut", {}, [] { processNetworkGoCommand("Q2", ""); }, kCut, "Q2", {}},
      {"set the position of Q3 after a cue before it is cut", {"Q3", "Q4"},
       [] { processOSCCueRequest(0, JIX_RAI_SET_POS, "Q3", kFarOn); }, kCut, "Q1", {"Q3", "Q4"}, "Q3"},
  };
  for (const tyCase& c : cases) {
    SCOPED_TRACE(c.sWhat);
    for (const char* s : c.aPlaying) {
      processNetworkGoCommand(s, "");
      settleAfter(100);
      ASSERT_TRUE(active(s)) << s;
    }
    select("Q1");
    side(kCopy);
    select(c.sEdited);
    const int nLastCue = gnLastCue;
    clickSideAfterCommand(c.nSideButton, c.command);
    ASSERT_NE(gnLastCue, nLastCue) << "the edit was made: " << takeBoxes();
    settleAfter(200);
    std::vector<std::string> aActive;
    for (int i = 1; i <= gnLastCue; ++i)
      if (aCue[i].nCueState >= kActiveFirst && aCue[i].nCueState <= kActiveLast)
        aActive.push_back(aCue[i].sCue + (aCue[i].nCueState == JIX_CUE_STATE_PAUSED ? " paused" : ""));
    EXPECT_EQ(aActive, std::vector<std::string>(c.aActiveAfter.begin(), c.aActiveAfter.end()));
    for (const char* s : c.aPlaying) EXPECT_EQ(positionOf(s) >= kFarOn, std::string(s) == c.sRepositioned) << s;
    // The next case starts from the production as it was.
    stopEverything(-1, 1, 1);
    settleAfter(100);
    undo();
    ASSERT_EQ(gnLastCue, nLastCue);
    takeBoxes();
  }
}

// Q2 follows Q1 a second after its end. The countdown ends as the operator
// cuts Q0: the start the control pass queued plays Q2, not Q3, which the
// cut put where Q2 stood.
TEST_F(EditorQueuedCommand, ACountdownsStartPlaysItsCueAfterTheEdit) {
  cueOf("Q0", 20000);
  cueOf("Q1", 300);
  const int q2 = cueOf("Q2", 20000);
  aCue[q2].nActivationMethod = JIX_ACT_AUTO;
  aCue[q2].sAutoActCue = "Q1";
  aCue[q2].nAutoActPosn = 2;  // at its end
  aCue[q2].nAutoActTime = 1000;
  cueOf("Q3", 20000);
  openEditorOnCue(1);
  processNetworkGoCommand("Q1", "");
  settleAfter(100);
  ASSERT_TRUE(runUntil([q2] { return aCue[q2].nCueState == JIX_CUE_STATE_COUNTDOWN_TO_START &&
                                     aCue[q2].nCountdownRemaining < 200; }, 3000));
  // The control passes alone, until one queues the start.
  const auto startQueued = [] {
    for (const tySamRequest& r : samPendingRequests())
      if (r.nRequest == JIX_SAM_PLAY_CUE) return true;
    return false;
  };
  for (int i = 0; i < 50 && !startQueued(); ++i) {
    shiftPasses(stepFrames());
    doControlThreadPass();
  }
  ASSERT_TRUE(startQueued());
  clickSideAfterCommand(kCut, [] {});
  ASSERT_EQ(getCuePtr("Q0"), -1) << takeBoxes();
  settleAfter(200);
  EXPECT_TRUE(active("Q2"));
  EXPECT_FALSE(active("Q3"));
}

}  // namespace
