/*
 * Runs applyValidChars, applyUpperCase and compactLabel on gadgets in a small offscreen window,
 * then reads the text and caret back through the Gui calls. Each test gets a new window 3 holding
 * string gadget 5000, and TearDown closes it.
 */
#include <gtest/gtest.h>

#include "GuiEnv.h"
#include "common/common.h"
#include "platform/gui/Gui.h"

namespace {

class TextFieldFilter : public ::testing::Test {
protected:
  int field = 0;
  void SetUp() override {
    ASSERT_TRUE(jixtest::startGuiOffscreen());
    ASSERT_TRUE(guiOpenWindow(3, 0, 0, 200, 60, "filters", GUI_WINDOW_SYSTEM_MENU));
    field = 5000;
    ASSERT_TRUE(guiCreateString(field, 5, 5, 150, 22, "", 0));
  }
  void TearDown() override { guiCloseWindow(3); }
};

TEST_F(TextFieldFilter, DisallowedCharactersLeaveAndTheCaretStaysWhereTheUserTyped) {
  guiSetGadgetText(field, "1a");
  guiSetGadgetState(field, 2);  // the caret after the typed "a"
  // The one disallowed character lies before the caret, so the caret moves back by one, from 2 to
  // 1.
  applyValidChars(field, "0123456789");
  EXPECT_EQ(guiGetGadgetText(field), "1");
  EXPECT_EQ(guiGetGadgetState(field), 1);
  guiSetGadgetText(field, "x1y2z");
  applyValidChars(field, "0123456789");
  EXPECT_EQ(guiGetGadgetText(field), "12");
}

TEST_F(TextFieldFilter, UpperCaseKeepsTheCaret) {
  guiSetGadgetText(field, "abc1");
  guiSetGadgetState(field, 2);
  applyUpperCase(field);
  EXPECT_EQ(guiGetGadgetText(field), "ABC1");
  EXPECT_EQ(guiGetGadgetState(field), 2);
}

}  // namespace

namespace {

TEST_F(TextFieldFilter, CompactLabelKeepsTwentyCharactersBeforeTheEllipsis) {
  ASSERT_TRUE(guiCreateText(5001, 5, 30, 60, 20, "", 0));
  compactLabel(5001, "short");
  EXPECT_EQ(guiGetGadgetText(5001), "short");
  const std::string longText = "A description far too long for a sixty pixel label";
  compactLabel(5001, longText);
  EXPECT_EQ(guiGetGadgetText(5001), longText.substr(0, 20) + "...");
  // At 2000 wide the same text fits, so the cut depends on the gadget's current width and the full
  // text has to be passed again.
  guiResizeGadget(5001, GUI_KEEP, GUI_KEEP, 2000, GUI_KEEP);
  compactLabel(5001, longText);
  EXPECT_EQ(guiGetGadgetText(5001), longText);
}

}  // namespace
