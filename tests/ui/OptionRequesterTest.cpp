// The option requester, answered through injected input while it waits.
#include "UiTestEnv.h"

#include "platform/gui/Gui.h"
#include "playback/WorkerThreads.h"
#include "startup/Prefs.h"
#include "ui/PreWindows.h"
#include "video/mmedia2.h"

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <optional>

namespace {

constexpr int FIRST = 3515;

// Runs the requester while `act` answers it from inside its wait.
int ask(const std::string& text, const std::string& buttons, const std::string& check,
        std::function<void()> act, int icon = 0) {
  guiRunLater(20, std::move(act));
  return OptionRequester(0, 0, text, buttons, 150, icon, 0, check);
}

}  // namespace

TEST(OptionRequester, ReturnClickAndEscape) {
  EXPECT_EQ(ask("Title|Device not found", "Retry|Cancel", "", [] {
              ASSERT_TRUE(guiIsWindow(WZZ));
              EXPECT_EQ(guiGetActiveGadget(WZZ), FIRST) << "the first button has the focus";
              guiInjectKey(FIRST, 0x0D, true);
            }), 1);
  EXPECT_EQ(ask("Title|Device not found", "Retry|Cancel", "", [] { guiInjectClick(FIRST + 1, 5, 5); }), 2);
  EXPECT_EQ(ask("Title|Device not found", "Retry|Cancel", "", [] { guiInjectKey(FIRST, 0x1B, true); }), 0);
  EXPECT_EQ(ask("Title", "OK", "", [] { guiInjectCloseRequest(WZZ); }), 0);
  EXPECT_FALSE(guiIsWindow(WZZ));
}

// While the requester waits, another thread (the control thread, for the
// show's fades and ends) can take the cue list, whether or not the caller
// held it; a caller that held it has it again when the answer comes.
TEST(OptionRequester, TheShowGoesOnWhileItWaits) {
  for (const bool bCallerHolds : {false, true}) {
    SCOPED_TRACE(bCallerHolds ? "the caller holds the cue list" : "the caller does not");
    std::optional<CueListLock> callers;
    if (bCallerHolds) callers.emplace(9998);
    bool bFreeWhileAsked = false;
    EXPECT_EQ(ask("T|Line", "A|B", "", [&] {
                bFreeWhileAsked = std::async(std::launch::async, [] { return CueListTryLock(9999).owns(); }).get();
                guiInjectClick(FIRST, 5, 5);
              }), 1);
    EXPECT_TRUE(bFreeWhileAsked);
    EXPECT_EQ(cueListLockedByMe(), bCallerHolds);
  }
}

TEST(OptionRequester, CheckBoxAddsItsBit) {
  const int checkBox = 3001 + 1;   // after the one message line
  EXPECT_EQ(ask("T|Line", "A|B", "Don't ask again", [=] {
              guiSetGadgetState(checkBox, 1);
              guiInjectClick(FIRST + 1, 5, 5);
            }), 0x10000 + 2);
  EXPECT_EQ(ask("T|Line", "A|B", "Don't ask again", [=] {
              guiSetGadgetState(checkBox, 1);
              guiInjectKey(FIRST, 0x1B, true);
            }), 0);
}

TEST(OptionRequester, OtherEventsAreDropped) {
  EXPECT_EQ(ask("T|Line", "A|B", "", [] {
              tyGuiEvent ev;
              ev.kind = GUI_EVENT_CUSTOM_BASE;
              guiPostEvent(ev);
              guiInjectClick(3001, 2, 2);   // the message line: not a button
              guiRunLater(10, [] { guiInjectClick(FIRST, 5, 5); });
            }), 1);
  EXPECT_EQ(guiPendingEvents(), 0);
}

TEST(OptionRequester, CaptionsWrapAndButtonsShareTheirSize) {
  int heightOne = 0, heightWrapped = 0, widthA = 0, widthB = 0;
  std::string firstCaption;
  ask("T|Line", "Yes|No", "", [&] {
    heightOne = guiGadgetHeight(FIRST);
    guiInjectClick(FIRST, 5, 5);
  });
  ask("T|Line", "|Apply the changes to every device now|No", "", [&] {
    heightWrapped = guiGadgetHeight(FIRST + 1);
    widthA = guiGadgetWidth(FIRST);
    widthB = guiGadgetWidth(FIRST + 2);
    firstCaption = guiGetGadgetText(FIRST);
    guiInjectClick(FIRST, 5, 5);
  });
  EXPECT_GT(heightWrapped, heightOne) << "a long caption takes more rows";
  EXPECT_EQ(widthA, widthB) << "every button as wide as the widest caption";
  EXPECT_LE(widthA, 150) << "wrapped within the wrap width";
  EXPECT_EQ(firstCaption, " ") << "an empty caption shows one blank";
}

TEST(OptionRequester, TitleOnlyWithACentredIcon) {
  int iconX = -1, width = 0;
  ask("Just a title", "OK", "", [&] {
    iconX = guiGadgetX(3000);
    width = guiWindowWidth(WZZ);
    guiInjectClick(FIRST, 5, 5);
  }, 32515);
  EXPECT_EQ(iconX, (width - 32) / 2);
}

// The picture made for a system icon is noted in the image log and freed
// when the requester ends, so that questions asked during a run leave no
// pictures behind; a picture of the program shown as the icon stays its own.
TEST(OptionRequester, TheIconsPictureIsLoggedAndFreedWithTheRequester) {
  const int nLoggedBefore = gnImageLogCount;
  int nShown = 0;
  ask("T|Line", "OK", "", [&] {
    nShown = gnImageLogCount > nLoggedBefore ? gaImageLog[static_cast<size_t>(gnImageLogCount)].nImageNo : 0;
    EXPECT_TRUE(nShown > 0 && guiIsImage(nShown)) << "the icon's picture exists while it is shown";
    guiInjectClick(FIRST, 5, 5);
  }, 32514);
  ASSERT_EQ(gnImageLogCount, nLoggedBefore + 1);
  const tyImageLogEntry& e = gaImageLog[static_cast<size_t>(gnImageLogCount)];
  EXPECT_EQ(e.nCreationSite, 10);
  EXPECT_NE(e.qFreed, 0) << "freed with the requester";
  EXPECT_FALSE(guiIsImage(nShown));

  const int nOwn = jixCreateImage(32, 32, 24);
  ASSERT_GT(nOwn, 0);
  ask("T|Line", "OK", "", [] { guiInjectClick(FIRST, 5, 5); }, nOwn);
  EXPECT_TRUE(guiIsImage(nOwn)) << "the caller's picture is left alone";
  condFreeImage(nOwn);
}

// A caption's tool tip ("Ignore~Go on without the devices") shows only while
// the user has tool tips switched on, as every other control's does.
TEST(OptionRequester, AButtonsToolTipFollowsTheToolTipSwitch) {
  const bool bSaved = gbShowToolTips;
  for (const bool bOn : {true, false}) {
    SCOPED_TRACE(bOn ? "tool tips on" : "tool tips off");
    gbShowToolTips = bOn;
    std::string sTip = "?", sOtherTip = "?";
    EXPECT_EQ(ask("T|Line", "Ignore~Go on without the devices|Cancel", "", [&] {
                sTip = guiGetGadgetToolTip(FIRST);
                sOtherTip = guiGetGadgetToolTip(FIRST + 1);
                guiInjectClick(FIRST + 1, 5, 5);
              }), 2);
    EXPECT_EQ(sTip, bOn ? "Go on without the devices" : "");
    EXPECT_EQ(sOtherTip, "") << "a caption without a tip gets none";
  }
  gbShowToolTips = bSaved;
}
