// Decoders of window, panel, event, event-type, mutex and menu-item numbers.
#include <gtest/gtest.h>

#include "GuiEnv.h"
#include "common/Decoders.h"
#include "common/MenuItems.h"
#include "mainwin/WindowEventHandler.h"
#include "platform/gui/Gui.h"
#include "startup/Tracing.h"

namespace {

// Checks the texts that internal numbers get, from windows and events to handles and menu items.
// Most tests are plain lookups with a readable fallback, either digits or hexadecimal with
// decimal, so an unlisted number can still be told apart. The handle and event-type decoders also
// read global state: the handle log, and the current event's type and gadget. Those tests set the
// globals first and reset them at the end; the event-type test needs a real gadget as well.
TEST(Decoders, WindowsAndPanels) {
  const std::pair<int, const char*> rows[] = {
      {1, "#WAB"},  {11, "#WET"}, {24, "#WLP"}, {25, "#WM2"}, {32, "#WM9"}, {36, "#WMN"},
      {44, "#WSP"}, {51, "#WV2"}, {58, "#WV9"}, {59, "#WVA"}, {61, "#WZZ"}, {43, "43"},
      {0, "0"},     {62, "62"},   {-1, "-1"},
  };
  for (const auto& [n, s] : rows) EXPECT_EQ(decodeWindow(n), s) << n;
  // The second argument drops the leading # from a name. Bare numbers have none and look the same
  // either way.
  EXPECT_EQ(decodeWindow(36, true), "WMN");
  EXPECT_EQ(decodeWindow(99, true), "99");
  EXPECT_EQ(decodeWindow(-5, true), "-5");

  EXPECT_EQ(decodeEditorWindow(1000), "#WEP");
  EXPECT_EQ(decodeEditorWindow(1003), "#WQE");
  EXPECT_EQ(decodeEditorWindow(1016), "#WQU");
  // Editor windows run from 1000 to 1016; the numbers on either side come back as digits.
  EXPECT_EQ(decodeEditorWindow(999), "999");
  EXPECT_EQ(decodeEditorWindow(1017), "1017");
}

TEST(Decoders, EventsAndMutexes) {
  EXPECT_EQ(decodeEvent(257), "#WM_KEYUP");
  // Not every name carries the #, so the expected texts must keep the difference.
  EXPECT_EQ(decodeEvent(77), "WM_KEYF1");
  EXPECT_EQ(decodeEvent(1024), "WM_USER");
  EXPECT_EQ(decodeEvent(675), "#WM_MOUSELEAVE");
  EXPECT_EQ(decodeEvent(GUI_EVENT_GADGET), "#GUI_EVENT_GADGET");
  EXPECT_EQ(decodeEvent(GUI_EVENT_MENU), "#GUI_EVENT_MENU");
  // Unlisted events show hexadecimal first and then decimal: 1025 is $401.
  EXPECT_EQ(decodeEvent(1025), "$401 (1025)");
  EXPECT_EQ(decodeEvent(32769), "$8001 (32769)");
  // A negative number is widened to 64 bits, hence sixteen digits. The event-type decoder below
  // shows -1 with eight.
  EXPECT_EQ(decodeEvent(-1), "$FFFFFFFFFFFFFFFF (-1)");

  const char* const mutexes[] = {"#JIX_MUTEX_CUE_LIST", "#JIX_MUTEX_IMAGE", "#JIX_MUTEX_SAMPLES_ARRAY",
                                 "#JIX_MUTEX_DEBUG",    "#JIX_MUTEX_MTC_SEND", "#JIX_MUTEX_DMX_SEND",
                                 "#JIX_MUTEX_SMS_NETWORK"};
  for (int n = 1; n <= 7; ++n) EXPECT_EQ(decodeMutex(n), mutexes[n - 1]);
  EXPECT_EQ(decodeMutex(0), "0");
  EXPECT_EQ(decodeMutex(8), "8");
}

// Handles come from the libraries as unsigned numbers and are logged as the
// signed ones they hold; the log names each by its first live entry.
TEST(Decoders, HandlesByTheirFirstLiveEntryElseTheirSignedNumber) {
  // An empty log has its pointer at -1. Entries left by other code could otherwise name the same
  // numbers or shift the counts.
  gaHandleLog.clear();
  gnHandleLogPtr = -1;
  const uint32_t nTopBit = 0x80000005u;
  // With its top bit set, 0x80000005 becomes the negative int -2147483643, and it must still be
  // found under that number.
  logNewHandle(3, static_cast<int>(nTopBit), "p");
  logNewHandle(1, 77, "p");
  logNewHandle(1, 78, "p");
  logNewHandle(3, 78, "p");  // a second entry of one number: the first names it
  logFreeHandle(77, "p");
  EXPECT_EQ(decodeHandle(static_cast<int>(nTopBit)), "mixer#1");
  // The number after the # counts within one kind: 78 is the second source logged. It stays 2
  // although the first source has been freed.
  EXPECT_EQ(decodeHandle(78), "source#2");
  EXPECT_EQ(decodeHandle(77), "77");
  EXPECT_EQ(decodeHandle(0), "0");  // freed entries hold 0, and name nothing
  // No entry holds this value, so the signed number is shown: 2147483654 - 4294967296 =
  // -2147483642.
  EXPECT_EQ(decodeHandle(static_cast<int>(0x80000006u)), "-2147483642");
  gaHandleLog.clear();
  gnHandleLogPtr = -1;
}

TEST(Decoders, EventTypesOfTheCurrentEvent) {
  // These asserts stand before the globals are changed, so a return from here leaves the globals
  // untouched. Gadget 4200 has to exist because only an existing gadget has its event types read
  // as gadget events.
  ASSERT_TRUE(jixtest::startGuiOffscreen());
  ASSERT_TRUE(guiOpenWindow(20, 0, 0, 200, 100, "Decoders", GUI_WINDOW_INVISIBLE));
  ASSERT_TRUE(guiCreateText(4200, 5, 5, 100, 20, "Field", 0));

  const int nSavedType = gnCurrentEventType, nSavedGadget = gnCurrentEventGadget;
  gnCurrentEventType = 257;
  EXPECT_EQ(decodeEventType(4999), "#WM_KEYUP");  // no such gadget
  gnCurrentEventType = 5;
  EXPECT_EQ(decodeEventType(4999), "5($5)");
  gnCurrentEventType = -1;
  EXPECT_EQ(decodeEventType(4999), "-1($FFFFFFFF)");
  gnCurrentEventType = 768;
  // The same 768 has two readings: a window message when the gadget does not exist, and a change
  // event for the real gadget 4200.
  EXPECT_EQ(decodeEventType(4999), "#WM_CUT (768, $300)");
  EXPECT_EQ(decodeEventType(4200), "#GUI_TYPE_CHANGE");
  gnCurrentEventType = GUI_TYPE_LEFT_DOUBLE_CLICK;
  EXPECT_EQ(decodeEventType(4200), "#GUI_TYPE_LEFT_DOUBLE_CLICK");
  gnCurrentEventGadget = 4200;
  // Passing -999 stands for the current event's gadget, which was set to 4200 just above.
  EXPECT_EQ(decodeEventType(-999), "#GUI_TYPE_LEFT_DOUBLE_CLICK");
  gnCurrentEventType = 512;
  EXPECT_EQ(decodeEventType(-999), "#WM_MOUSEMOVE");  // not a gadget event type
  gnCurrentEventType = nSavedType;
  gnCurrentEventGadget = nSavedGadget;
  guiCloseWindow(20);
}

TEST(Decoders, MenuItems) {
  // The rows take the ends of the runs of names and the numbers in the gaps between them (24, 95,
  // 172, 193, 424), where a shifted table would show first.
  const std::pair<int, const char*> rows[] = {
      {1, "#JIX_mnuKeyboardReturn"}, {2, "#JIX_mnuKeyboardEscape"}, {16, "#WMN_mnuGo"},
      {23, "#WMN_mnuHelpForums"},    {25, "#WMN_mnuMastFaderReset"}, {43, "#WMN_mnuNavigate"},
      {45, "#WMN_mnuNavTop"},        {94, "#WMN_mnuWindowMenu"},    {109, "#WET_mnuAddQA"},
      {171, "#WET_mnuProdProperties"}, {173, "#WET_mnuRecentFile_0"}, {192, "#WET_mnuFavAddQI"},
      {207, "#WET_mnuFavAddSI"},     {244, "#WQA_mnuRotateReset"},  {249, "#WQA_mnuOtherPaste"},
      {271, "#WQE_mnu_List"},        {285, "#WQE_mnu_pct_400"},     {303, "#WQF_mnu_SetPos"},
      {308, "#JIX_WMNF_Go"},         {351, "#JIX_WMNF_HK_A"},       {423, "#JIX_ALLF_BumpRight"},
      {24, "24"},  {95, "95"},  {172, "172"}, {193, "193"}, {424, "424"}, {0, "0"}, {-1, "-1"},
      {100, "100"}, {10000, "10000"},
  };
  for (const auto& [n, s] : rows) EXPECT_EQ(decodeMenuItem(n), s) << n;
  // Ties the enum to the table: an item inserted in only one of them would move the constants away
  // from their names.
  EXPECT_EQ(WMN_mnuGo, 16);
  EXPECT_EQ(WMN_mnuNavigate, 43);
  EXPECT_EQ(JIX_WETF_SelectAll, 421);
  EXPECT_EQ(decodeMenuItem(JIX_WMNF_HB_12), "#JIX_WMNF_HB_12");
}

}  // namespace
