// Layout services the windows rely on when they are sized: a splitter's
// panes follow it at once, and a message box lines up the values of a text
// whose lines hold tabs.
#include "GuiTestEnv.h"
#include "platform/gui/internal/GuiInternal.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>

#include <algorithm>
#include <vector>

namespace {

// A splitter resized while hidden (as the main window's layout does) lays
// out its panes there and then, so that their sizes can be read next.
TEST(GuiLayout, AHiddenSplitterResizedLaysItsPanesOutAtOnce) {
  ASSERT_TRUE(guiOpenWindow(3, 0, 0, 400, 600, "Split", GUI_WINDOW_SYSTEM_MENU));
  ASSERT_TRUE(guiCreateContainer(30, 0, 0, 100, 50, 0));
  guiCloseGadgetList();
  ASSERT_TRUE(guiCreateContainer(31, 0, 0, 100, 100, 0));
  guiCloseGadgetList();
  ASSERT_TRUE(guiCreateSplitter(32, 0, 0, 200, 157, 30, 31, GUI_SPLITTER_SEPARATOR));
  guiHideWindow(3, false);
  tyGuiEvent ev;
  guiWaitEvent(20, ev);
  guiHideGadget(32, true);
  guiResizeGadget(32, 0, 0, 300, 507);
  EXPECT_EQ(guiGadgetHeight(30) + guiGadgetHeight(31) + 7, 507);
  EXPECT_EQ(guiGadgetWidth(31), 300);
  guiSetGadgetState(32, 120);
  EXPECT_EQ(guiGadgetHeight(30), 120);
  EXPECT_EQ(guiGadgetHeight(31), 507 - 7 - 120);
  guiCloseWindow(3);
}

bool inked(const QImage& img, int x, int y) { return qGray(img.pixel(x, y)) < 100; }

// Where each line of text's second column of ink starts: over the line's
// band of inked rows, the first inked column that follows a run of at least
// minGap blank columns after the line's first ink.
std::vector<int> secondColumnStarts(const QImage& img, int minGap) {
  std::vector<int> starts;
  int bandStart = -1;
  for (int y = 0; y <= img.height(); ++y) {
    bool any = false;
    for (int x = 0; y < img.height() && x < img.width() && !any; ++x) any = inked(img, x, y);
    if (any && bandStart < 0) bandStart = y;
    if (any || bandStart < 0) continue;
    int start = img.width(), gap = 0;
    bool seenInk = false;
    for (int x = 0; x < img.width() && start == img.width(); ++x) {
      bool d = false;
      for (int yy = bandStart; yy < y && !d; ++yy) d = inked(img, x, yy);
      if (d && seenInk && gap >= minGap) start = x;
      if (d) seenInk = true, gap = 0;
      else ++gap;
    }
    starts.push_back(start);
    bandStart = -1;
  }
  return starts;
}

TEST(GuiLayout, ABoxTextWithTabsLinesUpItsValues) {
  Qt::TextFormat format;
  const QString text = guiint::messageBoxText("\nA: \tone\nA much longer label: \ttwo\nMid label: \tthree", format);
  QLabel label;
  label.setTextFormat(format);
  label.setText(text);
  QPalette p = label.palette();
  p.setColor(QPalette::Window, Qt::white);
  p.setColor(QPalette::WindowText, Qt::black);
  label.setPalette(p);
  label.setAutoFillBackground(true);
  label.adjustSize();
  const QImage img = label.grab().toImage();
  const std::vector<int> starts = secondColumnStarts(img, 12);
  ASSERT_EQ(starts.size(), 3u) << "three lines of text";
  EXPECT_LT(starts[0], img.width());
  EXPECT_EQ(starts[0], starts[1]);
  EXPECT_EQ(starts[1], starts[2]);
  // Without tabs the text stays plain: no markup of its own is read.
  EXPECT_EQ(guiint::messageBoxText("a <b>c</b>", format), "a <b>c</b>");
  EXPECT_EQ(format, Qt::PlainText);
}

}  // namespace

namespace {

// A tab panel on a page that is not shown, inside a window that is, is
// measured without the window being hidden: the window stays on the screen
// and stays the active one.
TEST(GuiLayout, MeasuringATabPanelOnAHiddenPageLeavesItsWindowShown) {
  ASSERT_TRUE(guiOpenWindow(4, 0, 0, 400, 300, "Tabs", GUI_WINDOW_SYSTEM_MENU));
  ASSERT_TRUE(guiCreatePanel(40, 0, 0, 400, 300));
  guiAddGadgetItem(40, -1, "Shown");
  guiAddGadgetItem(40, -1, "Other");
  guiCloseGadgetList();
  guiHideWindow(4, false, true);
  tyGuiEvent ev;
  guiWaitEvent(20, ev);
  ASSERT_FALSE(guiWindowHidden(4));
  // A second panel built on the page that is not shown.
  ASSERT_TRUE(guiOpenGadgetList(40, 1));
  ASSERT_TRUE(guiCreatePanel(41, 0, 0, 300, 200));
  guiAddGadgetItem(41, -1, "Inner");
  EXPECT_GT(guiGetGadgetAttribute(41, GUI_ATTR_TAB_CONTENT_WIDTH), 0);
  guiCloseGadgetList();
  guiCloseGadgetList();
  EXPECT_FALSE(guiWindowHidden(4)) << "the window stays shown";
  guiCloseWindow(4);
}

}  // namespace
