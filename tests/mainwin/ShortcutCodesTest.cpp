// Shortcut codes and key texts both ways, the key polled while a shortcut is
// held, the hotkey key table, and the shortcut-capture control.
#include <gtest/gtest.h>

#include <string>

#include "mainwin/Shortcuts.h"
#include "platform/gui/Gui.h"

namespace {

constexpr int SHIFT = JIX_SHORTCUT_SHIFT, CTRL = JIX_SHORTCUT_CTRL, ALT = JIX_SHORTCUT_ALT;

TEST(ShortcutCodes, CodesAndTextsConvertBothWays) {
  const struct {
    int nCode;
    const char* sText;
  } cases[] = {
      {CTRL | SHIFT | 112, "Ctrl+Shift+F1"},
      {CTRL | ALT | SHIFT | 'A', "Ctrl+Alt+Shift+A"},
      {ALT | '0', "Alt+0"},
      {8, "Back"},
      {13, "Return"},
      {20, "Caps Lock"},
      {32, "Space"},
      {33, "Page Up"},
      {34, "Page Down"},
      {46, "Del"},
      {96, "Pad0"},
      {105, "Pad9"},
      {107, "Add"},
      {SHIFT | 109, "Shift+Subtract"},
      {135, "F24"},
      {144, "Numlock"},
      {145, "Scroll"},
      {186, "SemiColon"},
      {187, "Equals"},
      {220, "BackSlash"},
      {222, "Apostrophe"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shortcutToText(c.nCode), c.sText) << c.nCode;
    EXPECT_EQ(textToShortcut(c.sText), c.nCode) << c.sText;
  }
  EXPECT_EQ(textToShortcut("Ctrl+Shift+F1"), 0x30070);
}

TEST(ShortcutCodes, TextsAreReadWithTheirOtherNamesAndPrefixesInAnyOrder) {
  const struct {
    const char* sText;
    int nCode;
  } cases[] = {
      {"Shift+Ctrl+A", CTRL | SHIFT | 'A'},
      {"Shift+Alt+Ctrl+Del", CTRL | ALT | SHIFT | 46},
      {"Cmd+Z", CTRL | 'Z'},
      {"=", 187},
      {"Ctrl+;", CTRL | 186},
      {"\\", 220},
      {"'", 222},
      {"NumLock", 144},
      {"  Ctrl+ Space ", CTRL | 32},
      // Case matters, and an unknown key leaves only its modifiers.
      {"ctrl+a", 0},
      {"Ctrl+a", CTRL},
      {"space", 0},
      {"Ctrl+Minus", CTRL},
      {"F25", 0},
      {"F01", 0},
      {"Pad10", 0},
      {"AB", 0},
      {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(textToShortcut(c.sText), c.nCode) << '"' << c.sText << '"';
}

TEST(ShortcutCodes, KeysWithoutANameGiveNoTextEvenWithModifiers) {
  for (int nCode : {0, 108, 189, CTRL | 189, CTRL | SHIFT | 108, 42, 136, 255, CTRL})
    EXPECT_EQ(shortcutToText(nCode), "") << nCode;
}

TEST(ShortcutCodes, OnlyKeysWhoseStateCanBePolledGiveAVirtualKey) {
  const struct {
    int nCode;
    int nVKey;
  } cases[] = {
      {ALT | 124, 0},   // F13 and above are not polled
      {CTRL | 85, 85},  // Ctrl+U
      {CTRL | SHIFT | 112, 112},
      {123, 123},
      {32, 32},
      {18, 18},
      {42, 0},
      {43, 43},
      {57, 57},
      {58, 0},
      {107, 107},
      {108, 0},
      {109, 109},
      {144, 144},
      {145, 145},
      {186, 0},  // punctuation: the release comes as a key-up message
      {222, 0},
      {0, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(shortcutToVKey(c.nCode), c.nVKey) << c.nCode;
}

TEST(ShortcutCodes, HotkeyKeyTableRunsLettersThenOneToNineThenZero) {
  initHotkeyKeyTable();
  std::string sKeys;
  for (int nCode : gaHotkeyKeyCode) sKeys += static_cast<char>(nCode);
  EXPECT_EQ(sKeys, "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890");
}

// The capture control takes Return and Backspace as the keys of a combination.
TEST(ShortcutCodes, CaptureControlTakesReturnAndBackspace) {
  constexpr int kWindow = 7301, kGadget = 7302;
  ASSERT_TRUE(guiOpenWindow(kWindow, 0, 0, 200, 60, "keys", GUI_WINDOW_INVISIBLE));
  ASSERT_EQ(ShortcutGadgetEx(kGadget, 5, 5, 150, 22, CTRL | 'K'), kGadget);
  EXPECT_EQ(guiGetGadgetState(kGadget), CTRL | 'K');
  const struct {
    int nVKey;
    int nModifiers;
    const char* sText;
  } cases[] = {
      {13, GUI_MOD_CTRL, "Ctrl+Return"},
      {8, 0, "Back"},
      {112, GUI_MOD_ALT | GUI_MOD_SHIFT, "Alt+Shift+F1"},
  };
  for (const auto& c : cases) {
    guiInjectKey(kGadget, c.nVKey, true, c.nModifiers);
    guiInjectKey(kGadget, c.nVKey, false, c.nModifiers);
    EXPECT_EQ(shortcutToText(guiGetGadgetState(kGadget)), c.sText);
  }
  guiCloseWindow(kWindow);
}

}  // namespace
