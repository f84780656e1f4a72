// Text measurement, tool tips, column fitting and sizing services.
#include "startup/Prefs.h"
#include "UiTestEnv.h"

#include "platform/gui/Gui.h"
#include "mainwin/Shortcuts.h"
#include "playback/WorkerThreads.h"
#include "ui/PreWindows.h"
#include "video/mmedia2.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <functional>
#include <thread>

namespace {

class TextServices : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(guiOpenWindow(27, 0, 0, 600, 400, "Services", GUI_WINDOW_INVISIBLE));
    registerWindow(27, "WSV(fmServices)");
  }
  void TearDown() override { jixCloseWindow(27); }
};

}  // namespace

TEST_F(TextServices, MeasuresInTheFont) {
  ASSERT_TRUE(guiLoadFont(7, "Tahoma", 9, 0));
  ASSERT_TRUE(guiLoadFont(8, "Tahoma", 18, 0));
  EXPECT_EQ(GetTextWidth("", 7), 0);
  EXPECT_GT(GetTextWidth("Go button", 8), GetTextWidth("Go button", 7));
  EXPECT_GT(GetTextHeight("Ay", 8), GetTextHeight("Ay", 7));
  EXPECT_GT(GetTextWidth("WW", 7), GetTextWidth("W", 7));
}

TEST_F(TextServices, ToolTipsFollowTheSwitchAndTheFit) {
  gbShowToolTips = true;  // as the preferences set it for Design mode
  const int l = jixTextGadget(0, 0, 40, 20, "A label far too long for forty pixels", 0, "lblLong");
  setToolTipFromTextIfReqd(l, 0);
  EXPECT_EQ(guiGetGadgetToolTip(l), "A label far too long for forty pixels");
  const int fits = jixTextGadget(0, 30, 300, 20, "Short", 0, "lblShort");
  jixGadgetToolTip(fits, "earlier tip");
  setToolTipFromTextIfReqd(fits, 0);
  EXPECT_EQ(guiGetGadgetToolTip(fits), "earlier tip");
  setToolTipFromTextIfReqd(fits, 1);
  EXPECT_EQ(guiGetGadgetToolTip(fits), "");
  gbShowToolTips = false;
  jixGadgetToolTip(fits, "not shown");
  gbShowToolTips = true;
  EXPECT_EQ(guiGetGadgetToolTip(fits), "");
}

TEST_F(TextServices, AutoFitGridColumns) {
  const int edges = 2 * guiEdgeWidth();
  struct Case { int available; int column; std::vector<int> expected; };
  const Case cases[] = {
      {400, -1, {100, 250, 50}},
      {300, -2, {86, 171, 43}},
      {330, -2, {100, 200, 30}},
      {400, 0, {150, 200, 50}},
      {400, 9, {50, 200, 50}},   // no such column: column 0 from width 0
      {350, -1, {100, 200, 50}},
  };
  for (const Case& c : cases) {
    const int g = jixListIconGadget(0, 0, c.available + edges, 200, "A", 100, 0, "lviFit");
    guiAddColumn(g, 1, "B", 200);
    guiAddColumn(g, 2, "C", 50);
    autoFitGridCol(g, c.column);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(guiColumnWidth(g, i), c.expected[i]) << c.available << "/" << c.column << " col " << i;
    guiFreeGadget(g);
  }
  // Never narrower than 20, even when the sum still exceeds the width.
  const int g = jixListIconGadget(0, 0, 30 + edges, 100, "A", 100, 0, "lviTiny");
  guiAddColumn(g, 1, "B", 100);
  autoFitGridCol(g, -2);
  EXPECT_EQ(guiColumnWidth(g, 0), 20);
  EXPECT_EQ(guiColumnWidth(g, 1), 20);
}

TEST_F(TextServices, ComboAndScrollAreaWidths) {
  const int a = jixComboBoxGadget(0, 0, 200, 24, 0, "cboA");
  const int b = jixComboBoxGadget(0, 30, 80, 24, 0, "cboB");
  jixAddGadgetItem(a, "x", 0);
  jixAddGadgetItem(b, "A rather long entry in the list", 0);
  const int w = setComboBoxesWidth(-1, a, b);
  EXPECT_GE(w, 200) << "never narrower than the first combo was";
  EXPECT_EQ(guiGadgetWidth(a), w);
  EXPECT_EQ(guiGadgetWidth(b), w);
  const int narrow = setComboBoxesWidth(10, a, 0, 0, 0, 0);
  // The text, the scroll bar and edges, or the entry as the toolkit draws it with its arrow where that is more.
  EXPECT_EQ(narrow, std::max(guiComboTextWidth(a) + guiScrollBarWidth() + 4 * guiEdgeWidth(), guiComboItemWidth(a, 0)));
  EXPECT_GE(w, guiComboItemWidth(b, 0)) << "the long entry is whole";

  const int area = jixScrollAreaGadget(0, 100, 100, 100, 100, 300, 10, 0, "scaX");
  const int last = jixTextGadget(20, 10, 150, 20, "", 0, "lblLast");
  jixCloseGadgetList();
  resetScaWidth(area, last, 5);
  EXPECT_EQ(guiGetGadgetAttribute(area, GUI_ATTR_INNER_WIDTH), 175);
  EXPECT_EQ(guiGadgetWidth(area), 175 + guiScrollBarWidth() + 2 * guiEdgeWidth());
}

TEST(Addresses, OnlyExactPrefixesAreKept) {
  EXPECT_EQ(urlForAddress("https://example.org/x"), "https://example.org/x");
  EXPECT_EQ(urlForAddress("http://example.org"), "http://example.org");
  EXPECT_EQ(urlForAddress("example.org"), "http://example.org");
  EXPECT_EQ(urlForAddress("HTTPS://example.org"), "http://HTTPS://example.org");
}

TEST(MessageRequester, FlagIsSetOnlyWhileShown) {
  uitest::BoxLog log;
  EXPECT_EQ(jixMessageRequester("T", "Question?", MB_YESNO | MB_ICONQUESTION), IDYES);
  EXPECT_EQ(gbInMessageRequester, 0);
  EXPECT_EQ(log.text(), "T\tQuestion?\n");
}

namespace {

// Tries for up to five seconds to take the cue list, as the control thread
// would for its pass.
bool cueListTakenWithinSeconds() {
  for (int i = 0; i < 500; i++) {
    if (CueListTryLock(9999).owns()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// What the writer puts into the pipe until it closes it, for up to five
// seconds. Opening the reading end lets a writer waiting to open it go on.
std::string readPipe(const std::string& sPipe) {
  const int fd = open(sPipe.c_str(), O_RDONLY | O_NONBLOCK);
  if (fd < 0) return "(the pipe could not be opened)";
  std::string s;
  for (int i = 0; i < 50; i++) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char buf[256];
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n > 0) s.append(buf, static_cast<size_t>(n));
    else if (n == 0 && !s.empty()) break;  // written and closed
  }
  close(fd);
  return s;
}

}  // namespace

// A box or requester whose log is a pipe stays up until the pipe is read.
// Meanwhile another thread takes the cue list that the caller holds, as the
// control thread must for the show's fades and ends; the caller has it again
// once the answer comes.
TEST(MessageRequester, TheShowGoesOnWhileABoxOrRequesterIsUp) {
  letGoOfCueListInModalWaits();  // as start-up does
  struct Case {
    const char* what;
    std::function<void()> ask;
    const char* logged;
  };
  const Case cases[] = {
      {"a box", [] { EXPECT_EQ(jixMessageRequester("T", "Fade on?", MB_OK), IDOK); }, "T\tFade on?\n"},
      {"a question", [] { EXPECT_EQ(jixMessageRequester("Q", "Save?", MB_YESNO), IDYES); }, "Q\tSave?\n"},
      {"a colour requester", [] { EXPECT_EQ(guiColorRequester("Colour", 0), -1); }, "Colour\t\n"},
      {"an input requester", [] { EXPECT_EQ(guiInputRequester("Name", "Type a name", ""), ""); },
       "Name\tType a name\n"},
      {"a file requester", [] { EXPECT_EQ(guiOpenFileRequester("Open", "/x", "Any|*", 0, false), ""); },
       "Open\t/x\n"},
  };
  uitest::BoxLog log;  // names the earlier log again at the end
  jixtest::TempDir dir("boxpipe");
  const std::string sPipe = dir.path() + "/boxes";
  ASSERT_EQ(mkfifo(sPipe.c_str(), 0600), 0);
  setenv("JIX_MESSAGEBOX_LOG", sPipe.c_str(), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bool bTaken = false;
    std::string sShown;
    std::thread other([&] {
      bTaken = cueListTakenWithinSeconds();
      sShown = readPipe(sPipe);
    });
    {
      const CueListLock callers(9998);
      c.ask();
      EXPECT_TRUE(cueListLockedByMe());
    }
    other.join();
    EXPECT_TRUE(bTaken) << "the cue list stayed held while it was up";
    EXPECT_EQ(sShown, c.logged);
  }
}

TEST_F(TextServices, MenusByNumberAndTheMenuButton) {
  EXPECT_EQ(jixCreatePopupMenu(144), 1);
  jixMenuItem(146, "Cut", "Ctrl+X", 0);
  jixMenuItem(147, "Two\nlines", "*E", 0);
  EXPECT_EQ(guiGetMenuItemText(144, 146), "Cut\tCtrl+X");
  EXPECT_EQ(guiGetMenuItemText(144, 147), "Two lines") << "no shortcut tables yet: no text";
  gpfnCurrentShortcutText = [](int w, int item) { return std::string(w == 11 && item == 147 ? "F7" : ""); };
  EXPECT_EQ(jixCreatePopupImageMenu(144), 1);
  jixMenuItem(147, "Two", "*E", 0);
  gpfnCurrentShortcutText = currentShortcutText;
  EXPECT_EQ(guiGetMenuItemText(144, 147), "Two\tF7");
  EXPECT_FALSE(guiHasMenuItem(144, 146)) << "re-creating discards the old menu";
  EXPECT_EQ(jixCreateMenu(237, 27), 1);
  guiMenuTitle("File");
  jixMenuItemFast(236, "Print", "");
  jixEnableMenuItem2(237, 236, 0, 144);
  EXPECT_TRUE(guiMenuItemDisabled(237, 236));
  jixEnableMenuItem(999, 236, 1);   // no such menu: nothing
  EXPECT_EQ(jixCreateMenu(238, 99), 0) << "no such window";

  const int nLoggedBefore = gnImageLogCount;
  const int b = jixMenuButtonGadget(10, 10, 120, 24, "Options", 0, "btnMenu");
  EXPECT_TRUE(guiIsGadget(b));
  const int img = gnLastImageNo;
  // Its picture is in the image log, as the close-down lists what was never freed.
  ASSERT_EQ(gnImageLogCount, nLoggedBefore + 1);
  EXPECT_EQ(gaImageLog[static_cast<size_t>(gnImageLogCount)].nImageNo, img);
  EXPECT_EQ(gaImageLog[static_cast<size_t>(gnImageLogCount)].sLabel, "menu button image");
  ASSERT_TRUE(guiStartDrawingImage(img));
  EXPECT_EQ(guiImageWidth(img), 120);
  const int textWidth = guiTextWidth("Options ") + 6;
  const int left = (120 - textWidth) / 2;
  const int a = (24 - 4) / 2 + 1;
  const int arrowX = left + guiTextWidth("Options ");
  EXPECT_EQ(guiPoint(arrowX + 3, a + 3) & 0xFFFFFF, 0x333333) << "the arrow's tip";
  EXPECT_EQ(guiPoint(arrowX + 3, a + 4), 0) << "transparent below it";
  guiStopDrawing();
  guiFreeMenu(144);
  guiFreeMenu(237);
}

// A list filled and fitted at once, as the windows fill their lists, leaves
// room for the vertical scroll bar its rows bring: once shown, its columns
// fill the list's width and no more, so no horizontal bar is needed.
TEST(GridColumnFit, AListFilledAndFittedAtOnceLeavesRoomForItsScrollBar) {
  ASSERT_TRUE(guiOpenWindow(28, 0, 0, 600, 400, "Fit", GUI_WINDOW_SYSTEM_MENU));
  registerWindow(28, "WSF(fmServicesFit)");
  const auto pump = [] {
    tyGuiEvent ev;
    for (int i = 0; i < 1000 && guiWaitEvent(0, ev) != GUI_EVENT_NONE; ++i) {
    }
  };
  pump();
  const int g = jixListIconGadget(0, 0, 400 + 2 * guiEdgeWidth(), 100, "A", 100, 0, "lviFitFilled");
  guiAddColumn(g, 1, "B", 200);
  pump();
  for (int i = 0; i < 50; ++i) guiAddGadgetItem(g, -1, "row");
  autoFitGridCol(g, 1);
  pump();
  ASSERT_TRUE(guiGadgetHasVerticalScrollBar(g)) << "fifty rows need the bar";
  EXPECT_EQ(guiColumnWidth(g, 0) + guiColumnWidth(g, 1), 400 - guiScrollBarWidth());
  guiFreeGadget(g);
  jixCloseWindow(28);
}
