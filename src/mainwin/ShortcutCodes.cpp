// Shortcut codes and their key texts, the polled key of a shortcut, the
// hotkey key table and the shortcut-capture control.
#include "mainwin/Shortcuts.h"

#include "platform/gui/Gui.h"
#include "startup/Lang.h"

std::array<int, 36> gaHotkeyKeyCode{};

namespace {

struct tyKeyName {
  int nCode;
  const char* sName;
};

// Names of the keys that can be shortcut keys. The first name of a code is
// the one shown; the later ones are also accepted when a text is read. The
// letters, digits, pad digits and function keys are worked out.
constexpr tyKeyName kKeyNames[] = {
    {8, "Back"},          {9, "Tab"},           {13, "Return"},     {18, "Menu"},
    {20, "Caps Lock"},    {27, "Esc"},          {32, "Space"},      {33, "Page Up"},
    {34, "Page Down"},    {35, "End"},          {36, "Home"},       {37, "Left"},
    {38, "Up"},           {39, "Right"},        {40, "Down"},       {41, "Select"},
    {43, "Execute"},      {44, "Snapshot"},     {45, "Ins"},        {46, "Del"},
    {47, "Help"},         {106, "Multiply"},    {107, "Add"},       {109, "Subtract"},
    {110, "Decimal"},     {111, "Divide"},      {144, "Numlock"},   {144, "NumLock"},
    {145, "Scroll"},      {186, "SemiColon"},   {186, ";"},         {187, "Equals"},
    {187, "="},           {188, "Comma"},       {188, ","},         {190, "Period"},
    {190, "."},           {191, "Slash"},       {191, "/"},         {192, "Grave"},
    {192, "`"},           {219, "LeftBracket"}, {219, "["},         {220, "BackSlash"},
    {220, "\\"},          {221, "RightBracket"}, {221, "]"},        {222, "Apostrophe"},
    {222, "'"},
};

std::string keyName(int nKey) {
  if ((nKey >= '0' && nKey <= '9') || (nKey >= 'A' && nKey <= 'Z')) return std::string(1, static_cast<char>(nKey));
  if (nKey >= 96 && nKey <= 105) return "Pad" + std::to_string(nKey - 96);
  if (nKey >= 112 && nKey <= 135) return "F" + std::to_string(nKey - 111);
  for (const auto& k : kKeyNames)
    if (k.nCode == nKey) return k.sName;
  return "";
}

int keyCodeOfName(const std::string& sName) {
  if (sName.size() == 1 && ((sName[0] >= '0' && sName[0] <= '9') || (sName[0] >= 'A' && sName[0] <= 'Z')))
    return sName[0];
  // "Pad0".."Pad9", "F1".."F24": the digits must be the whole rest of the name.
  auto numberAfter = [&](const std::string& sPrefix, int nLow, int nHigh) {
    if (sName.size() <= sPrefix.size() || sName.compare(0, sPrefix.size(), sPrefix) != 0) return -1;
    const std::string sDigits = sName.substr(sPrefix.size());
    if (sDigits.size() > 2 || (sDigits[0] == '0' && sDigits.size() > 1)) return -1;
    int n = 0;
    for (char c : sDigits) {
      if (c < '0' || c > '9') return -1;
      n = n * 10 + (c - '0');
    }
    return n >= nLow && n <= nHigh ? n : -1;
  };
  if (int n = numberAfter("Pad", 0, 9); n >= 0) return 96 + n;
  if (int n = numberAfter("F", 1, 24); n >= 0) return 111 + n;
  for (const auto& k : kKeyNames)
    if (sName == k.sName) return k.nCode;
  return 0;
}

std::string trimmedBlanks(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Removes every occurrence of sPart from s; true when there was one.
bool takeOut(std::string& s, const std::string& sPart) {
  bool bFound = false;
  for (auto pos = s.find(sPart); pos != std::string::npos; pos = s.find(sPart)) {
    s.erase(pos, sPart.size());
    bFound = true;
  }
  return bFound;
}

}  // namespace

std::string shortcutTextShown(const std::string& sShortcut) {
  // The program's key names and the toolkit's for the same keys.
  static const std::pair<const char*, const char*> kToolkitNames[] = {
      {"Back", "Backspace"}, {"Tab", "Tab"},   {"Return", "Return"},  {"Menu", "Menu"},    {"Caps Lock", "CapsLock"},
      {"Esc", "Esc"},        {"Space", "Space"}, {"Page Up", "PgUp"}, {"Page Down", "PgDown"}, {"End", "End"},
      {"Home", "Home"},      {"Left", "Left"}, {"Up", "Up"},          {"Right", "Right"},  {"Down", "Down"},
      {"Ins", "Ins"},        {"Del", "Del"},   {"Help", "Help"},      {"Numlock", "NumLock"}, {"Scroll", "ScrollLock"},
      {"Ctrl", "Ctrl"},      {"Shift", "Shift"}, {"Alt", "Alt"}};
  std::string sOut;
  size_t nFrom = 0;
  for (;;) {
    // A "+" key itself is written at the end of its text ("Ctrl++").
    size_t k = sShortcut.find('+', nFrom + 1);
    if (nFrom >= sShortcut.size()) break;
    if (k == std::string::npos) k = sShortcut.size();
    const std::string sPart = sShortcut.substr(nFrom, k - nFrom);
    std::string sShown = sPart;
    // The keys of the number pad by the table, in the words and signs of
    // the language.
    if (sPart == "Multiply") sShown = Lang("HKeys", "KeyMultiply", sPart);
    else if (sPart == "Add") sShown = Lang("HKeys", "KeyAdd", sPart);
    else if (sPart == "Subtract") sShown = Lang("HKeys", "KeySubtract", sPart);
    else if (sPart == "Divide") sShown = Lang("HKeys", "KeyDivide", sPart);
    else if (sPart == "Decimal") sShown = Lang("HKeys", "KeyDecimal", sPart);
    for (const auto& [sOwn, sToolkit] : kToolkitNames)
      if (sPart == sOwn) {
        const std::string sTranslated = guiToolkitText("QShortcut", sToolkit);
        // Where the toolkit keeps its own English name, the program's stays.
        if (sTranslated != sToolkit) sShown = sTranslated;
        break;
      }
    sOut += (sOut.empty() ? "" : "+") + sShown;
    nFrom = k + 1;
  }
  return sOut;
}

std::string shortcutToText(int nShortcut) {
  if (nShortcut == 0) return "";
  std::string sPrefix;
  if (nShortcut & JIX_SHORTCUT_CTRL) sPrefix += "Ctrl+";
  if (nShortcut & JIX_SHORTCUT_ALT) sPrefix += "Alt+";
  if (nShortcut & JIX_SHORTCUT_SHIFT) sPrefix += "Shift+";
  const std::string sName = keyName(nShortcut & ~JIX_SHORTCUT_MODIFIERS);
  if (sName.empty()) return "";
  return trimmedBlanks(sPrefix + sName);
}

int textToShortcut(const std::string& sShortcut) {
  if (sShortcut.empty()) return 0;
  std::string s = sShortcut;
  int nModifiers = 0;
  if (takeOut(s, "Ctrl+")) nModifiers |= JIX_SHORTCUT_CTRL;
  if (takeOut(s, "Alt+")) nModifiers |= JIX_SHORTCUT_ALT;
  if (takeOut(s, "Shift+")) nModifiers |= JIX_SHORTCUT_SHIFT;
  if (takeOut(s, "Cmd+")) nModifiers |= JIX_SHORTCUT_CTRL;
  return nModifiers | keyCodeOfName(trimmedBlanks(s));
}

int shortcutToVKey(int nShortcut) {
  const int n = nShortcut & ~JIX_SHORTCUT_MODIFIERS;
  const bool bPollable = n == 8 || n == 9 || n == 13 || n == 18 || n == 20 || n == 27 || (n >= 32 && n <= 41) ||
                         (n >= 43 && n <= 57) || (n >= 65 && n <= 90) || (n >= 96 && n <= 107) ||
                         (n >= 109 && n <= 123) || n == 144 || n == 145;
  return bPollable ? n : 0;
}

void initHotkeyKeyTable() {
  int n = 0;
  for (int c = 'A'; c <= 'Z'; ++c) gaHotkeyKeyCode[n++] = c;
  for (int c = '1'; c <= '9'; ++c) gaHotkeyKeyCode[n++] = c;
  gaHotkeyKeyCode[n] = '0';
}

// The window layer's capture control already takes Return and Backspace as
// keys of a combination (a plain one would not) and gives its value as a code
// of this layout, so nothing has to be added to it here.
// The window layer does not tell which number it picked for GUI_ANY, so the
// caller names the gadget (the gadget layer always does).
int ShortcutGadgetEx(int nGadget, int x, int y, int w, int h, int nShortcut) {
  if (nGadget < 0) return 0;
  return guiCreateShortcut(nGadget, x, y, w, h, nShortcut) ? nGadget : 0;
}

int getShortcutModifiers() {
  return (guiKeyDown(0x11) ? 2 : 0) | (guiKeyDown(0x10) ? 1 : 0) | (guiKeyDown(0x12) ? 4 : 0);
}
