#include "common/Validators.h"

#include <algorithm>
#include <cmath>

#include "common/Levels.h"
#include "common/StringUtils.h"
#include "common/TextNum.h"
#include "common/TimeText.h"
#include "startup/CommonText.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/ProdLevel.h"
#include "platform/gui/Gui.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"

std::string gsValidatedText;

namespace {

void showValidationError(const std::string& sText) {
  unstickSplashWindow();  // a start-up splash window must not cover the box
  jixMessageRequester(grText.sValErr, sText, MB_ICONERROR | MB_OK);
}

// The start every message shares: The value in 'Field' (Text)
std::string valueIn(const std::string& sField, const std::string& sText) {
  return Lang("Common", "TheValueIn") + " '" + sField + "' (" + sText + ")";
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A number as a 64-bit integer; false beyond the range a double holds
// exactly, where converting it would give no defined value (a typed
// 9223372036854775808 must fail, never wrap round to a small number).
bool toInt64(double d, int64_t& nValue) {
  if (!(std::fabs(d) <= 9007199254740992.0)) return false;
  nValue = static_cast<int64_t>(d);
  return true;
}

// A whole number that is not blank; its value in nValue.
bool wholeNumber(const std::string& sText, int64_t& nValue) {
  const std::string s = trimBlanks(sText);
  if (s.empty() || !isValidInteger(s)) return false;
  return toInt64(valText(s), nValue);
}

// The item whose trimmed text equals the text, else the first whose first
// word equals the text's first word; -1 when none. The text comes upper-cased,
// so the items are upper-cased too: an item typed exactly as listed must pass.
int indexOfComboText(const std::string& sText, const std::vector<std::string>& aItems) {
  auto firstWord = [](const std::string& s) { return s.substr(0, s.find(' ')); };
  for (std::size_t i = 0; i < aItems.size(); ++i)
    if (upperCaseText(trimBlanks(aItems[i])) == sText) return static_cast<int>(i);
  const std::string sWord = firstWord(sText);
  if (sWord.empty()) return -1;
  for (std::size_t i = 0; i < aItems.size(); ++i)
    if (upperCaseText(firstWord(trimBlanks(aItems[i]))) == sWord) return static_cast<int>(i);
  return -1;
}

}  // namespace

bool IsNumeric(const std::string& sText) {
  std::string s = trimBlanks(upperCaseText(sText));
  const auto nFirst = s.find_first_not_of('0');
  s = nFirst == std::string::npos ? "" : s.substr(nFirst);
  if (s.empty()) return true;

  auto nMark = s.find('.');
  if (nMark == std::string::npos) nMark = s.find(',');
  if (nMark == std::string::npos) {
    const float f = static_cast<float>(valText(sText));
    return fixedText(std::nearbyint(f), 0) == s;
  }
  if (nMark == 0) {
    s = "0" + s;
    ++nMark;
  }
  const int nPlaces = static_cast<int>(s.size() - nMark - 1);
  const std::string sPrinted = fixedText(static_cast<float>(valText(s)), nPlaces);
  std::string sPadded = s;
  if (sPadded.size() < sPrinted.size()) sPadded.append(sPrinted.size() - sPadded.size(), '0');
  return sPadded.compare(0, sPrinted.size(), sPrinted) == 0;
}

bool isValidInteger(const std::string& sText) {
  const std::string s = trimBlanks(sText);
  if (s.empty()) return true;
  return IsNumeric(s) && s.find_first_of(".,") == std::string::npos;
}

bool validateNumberField(const std::string& sText) {
  const std::string s = trimBlanks(sText);
  int nMarks = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '.' || c == ',') {
      if (++nMarks > 1) return false;
    } else if (!isDigit(c) && !((c == '+' || c == '-') && i == 0)) {
      return false;
    }
  }
  return true;
}

bool validateTimeField(const std::string& sText, const std::string& sField, bool bAllowStart,
                       bool bAllowEnd, int nRefTime, bool bShowZero, bool bThousandths,
                       bool bTenths) {
  std::string s = typedNumber(trimBlanks(sText));
  // 1.23.45 is read as 1:23.45: every point but the last becomes a colon.
  const auto nLastPoint = s.rfind('.');
  if (nLastPoint != std::string::npos && s.find('.') != nLastPoint)
    for (std::size_t i = 0; i < nLastPoint; ++i)
      if (s[i] == '.') s[i] = ':';
  std::string l = s;
  for (char& c : l)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');

  if (s.empty()) {
    gsValidatedText.clear();
    return true;
  }
  const bool bEndWord = l == "end" || l == "e";
  const bool bStartWord = l == "start" || l == "s";
  if ((bEndWord && bAllowEnd) || (bStartWord && bAllowStart)) {
    gsValidatedText = bEndWord ? "end" : "start";
    return true;
  }
  if (bEndWord || bStartWord) {
    showValidationError(valueIn(sField, sText) + " " + Lang("Common", "NotValidForField"));
    return false;
  }

  // The time is worked out in double and range-checked before it becomes an
  // integer, so a huge number of minutes or seconds fails rather than wraps.
  bool bValid = true;
  double dTime = 0;
  const auto nColon = s.find(':');
  if (nColon != std::string::npos) {
    const auto nPoint = s.find('.');
    const std::string sMinutes = s.substr(0, nColon);
    const std::string sSeconds = s.substr(nColon + 1);
    if (nPoint != std::string::npos && (nPoint < nColon || nPoint - nColon > 3)) {
      bValid = false;
    } else if (!isValidInteger(sMinutes) || s.find('-') != std::string::npos) {
      // Neither part takes a sign: the sum would turn "1:-5" into 55 seconds
      // and "-1:60" into none, a time other than the one typed.
      bValid = false;
    } else {
      double dMs = 0;
      if (!sSeconds.empty() && sSeconds != ".") {
        if (!IsNumeric(sSeconds)) bValid = false;
        else dMs = std::round(valText(sSeconds) * 1000.0);
      }
      if (dMs > 60000) bValid = false;
      dTime = valText(sMinutes) * 60000.0 + dMs;
    }
  } else if (s != ".") {
    if (!IsNumeric(s)) bValid = false;
    else dTime = std::round(valText(s) * 1000.0);
  }
  if (!(dTime >= 0 && dTime <= 2147483647.0)) bValid = false;
  if (!bValid) {
    showValidationError(valueIn(sField, sText) + " " + Lang("Common", "NotValidForTime"));
    return false;
  }

  const int n = static_cast<int>(dTime);
  if (bThousandths) gsValidatedText = bShowZero ? timeToStringT(n, nRefTime) : timeToStringBWZT(n, nRefTime);
  else if (bTenths) gsValidatedText = bShowZero ? timeToStringD(n, nRefTime) : timeToStringBWZD(n, nRefTime);
  else gsValidatedText = bShowZero ? timeToString(n, nRefTime) : timeToStringBWZ(n, nRefTime);
  return true;
}

bool validateTimeFieldT(const std::string& sText, const std::string& sField, bool bAllowStart,
                        bool bAllowEnd, int nRefTime, bool bShowZero) {
  return validateTimeField(sText, sField, bAllowStart, bAllowEnd, nRefTime, bShowZero, true, false);
}

bool validateTimeFieldD(const std::string& sText, const std::string& sField, bool bAllowStart,
                        bool bAllowEnd, int nRefTime, bool bShowZero) {
  return validateTimeField(sText, sField, bAllowStart, bAllowEnd, nRefTime, bShowZero, false, true);
}

bool validateTODField(const std::string& sText, const std::string& sField) {
  const std::string s = trimBlanks(sText);
  if (s.empty()) {
    gsValidatedText.clear();
    return true;
  }
  bool bValid = true;
  const auto nColon = s.find(':');
  if (nColon == std::string::npos) {
    bValid = false;
  } else {
    // The hour must also be 0 or more: the time-of-day reader rejects a
    // negative hour, so the field must not accept one.
    const std::string sHour = s.substr(0, nColon);
    int64_t nHour = 0;
    if (!trimBlanks(sHour).empty() && (!wholeNumber(sHour, nHour) || nHour < 0 || nHour >= 24))
      bValid = false;
    std::size_t i = nColon + 1;
    auto twoDigitsBelow60 = [&](std::size_t& pos) {
      int nDigits = 0, nValue = 0;
      while (nDigits < 2 && pos < s.size() && isDigit(s[pos])) {
        nValue = nValue * 10 + (s[pos++] - '0');
        ++nDigits;
      }
      return nDigits == 0 || nValue < 60;
    };
    if (!twoDigitsBelow60(i)) bValid = false;
    if (i < s.size() && s[i] == ':') {
      ++i;
      if (!twoDigitsBelow60(i)) bValid = false;
    }
    const std::string sRest = upperCaseText(trimBlanks(s.substr(i)));
    if (!sRest.empty() && sRest != "AM" && sRest != "PM") bValid = false;
    // An hour past noon with "PM" is no time of day (the reader makes 13:00 PM
    // the 25th hour): taken, the cue would never start at it.
    // "13:00 AM" is a slip too: the reader would start the cue at 1 PM, not at
    // the morning hour the "AM" asks for. Files that hold one still read as before.
    if (!sRest.empty() && nHour > 12) bValid = false;
  }
  if (!bValid) {
    showValidationError(LangWithParams("Errors", "NotTimeOfDay", sField, sText));
    return false;
  }
  return true;
}

int validateCBOItems(const std::string& sText, const std::vector<std::string>& aItems,
                     const std::string& sField) {
  if (aItems.empty()) return -99999;
  const std::string s = upperCaseText(trimBlanks(sText));
  const int nIndex = indexOfComboText(s, aItems);
  if (nIndex >= 0) return nIndex;
  // The hexadecimal forms of the MIDI value lists: "7FH" finds "127 (7FH)".
  if (s.size() > 1 && s.back() == 'H')
    for (std::size_t i = 0; i < aItems.size(); ++i)
      if (upperCaseText(aItems[i]).find(s) != std::string::npos) return static_cast<int>(i);

  std::string sFirst = aItems[0];
  if (trimBlanks(sFirst).empty()) {
    if (aItems.size() == 1) return -99999;
    sFirst = aItems[1];
  }
  showValidationError(Lang("Common", "TheValueIn") + " '" + sField + "' (" + upperCaseText(sText) +
                      ") " + Lang("Common", "MustBeBetween") + " " + singleSpaced(sFirst) + " " +
                      Lang("Common", "And") + " " + singleSpaced(aItems.back()));
  return -99999;
}

int validateCBOField(int nComboGadgetNo, const std::string& sField) {
  std::vector<std::string> aItems;
  const int nCount = guiCountGadgetItems(nComboGadgetNo);
  for (int i = 0; i < nCount; ++i) aItems.push_back(guiGetGadgetItemText(nComboGadgetNo, i));
  return validateCBOItems(guiGetGadgetText(nComboGadgetNo), aItems, sField);
}

// A level is a number only when it holds a digit: a lone "+", "-" or "." is a
// slip of the keyboard, not a level of 0 dB or a change of none.
static bool levelNumberTyped(const std::string& s) {
  return validateNumberField(s) && s.find_first_of("0123456789") != std::string::npos;
}

bool validateDbField(const std::string& sText, const std::string& sField, bool bQuiet) {
  gsValidatedText.clear();
  const std::string s = trimBlanks(sText);
  if (s.empty()) return true;
  if (upperCaseText(s) == "-INF") {
    gsValidatedText = "-INF";
    return true;
  }
  if (levelNumberTyped(s)) {
    const double d = dbTextValue(s);
    if (d >= JIX_MIN_DB_LEVEL && d <= gfMaxDB) {
      gsValidatedText = fixedText(d, 1);
      return true;
    }
  }
  if (!bQuiet)
    showValidationError(valueIn(sField, sText) +
                        " is not valid for a dB level field.\r\n\r\nPlease enter a dB level between " +
                        gsMinDBLevel + " and " + gsMaxLevelDB + ", or -INF");
  return false;
}

std::string keptRowDbText(const std::string& sText) {
  if (!gsValidatedText.empty()) return gsValidatedText;
  return trimBlanks(sText).empty() ? levelToDBString(dbStringToLevel(sText)) : trimBlanks(sText);
}

bool validateDbChangeField(const std::string& sText, const std::string& sField) {
  const std::string s = trimBlanks(sText);
  if (s.empty() || s == "0") return true;
  if (s[0] != '+' && s[0] != '-') {
    showValidationError(valueIn(sField, sText) +
                        " must start with + (to increase the level) or - (to decrease the level)");
    return false;
  }
  if (!levelNumberTyped(s)) {
    showValidationError(valueIn(sField, sText) + " is not valid for a dB level change field");
    return false;
  }
  return true;
}

bool validatePanTextField(const std::string& sText, const std::string& sField) {
  const std::string s = trimBlanks(sText);
  if (isValidInteger(s)) {
    const float fPan = panStringToPan(s);
    if (fPan >= -1.0f && fPan <= 1.0f) return true;
  }
  showValidationError(valueIn(sField, sText) +
                      " is not a valid pan value.\r\n\r\nPlease enter a pan value between 0 (left) "
                      "and 1000 (right).");
  return false;
}

bool looksLikeIPAddress(const std::string& sText) {
  const std::string s = trimBlanks(sText);
  if (s.empty()) return false;
  for (char c : s)
    if (!isDigit(c) && c != '.') return false;
  return true;
}

bool validateIPAddressFormat(const std::string& sText, const std::string& sField) {
  const std::string s = trimBlanks(sText);
  if (s.empty()) return true;
  bool bValid = std::count(s.begin(), s.end(), '.') == 3;
  std::size_t nStart = 0;
  for (int nPart = 0; bValid && nPart < 4; ++nPart) {
    const auto nEnd = s.find('.', nStart);
    int64_t n = 0;
    if (!wholeNumber(s.substr(nStart, nEnd - nStart), n) || n < 0 || n > 255) bValid = false;
    nStart = nEnd + 1;
  }
  if (!bValid) {
    showValidationError(valueIn(sField, sText) + " " + Lang("Errors", "NotValidForIP"));
    return false;
  }
  return true;
}

bool validateIPPortNumber(const std::string& sText, const std::string& sField) {
  int64_t n = 0;
  if (wholeNumber(sText, n) && n >= 1 && n <= 65535) return true;
  showValidationError(valueIn(sField, sText) + " " + Lang("Errors", "NotValidForPort"));
  return false;
}

uint32_t makeIPAddressFromString(const std::string& sText) {
  const std::string s = trimBlanks(sText);
  if (s.empty()) return 0;
  uint32_t nAddress = 0;
  std::size_t nStart = 0;
  for (int nPart = 0; nPart < 4 && nStart <= s.size(); ++nPart) {
    const auto nEnd = s.find('.', nStart);
    int64_t n = 0;
    if (wholeNumber(s.substr(nStart, nEnd == std::string::npos ? std::string::npos : nEnd - nStart), n) &&
        n >= 0 && n <= 255)
      nAddress |= static_cast<uint32_t>(n) << (8 * nPart);
    if (nEnd == std::string::npos) break;
    nStart = nEnd + 1;
  }
  return nAddress;
}

std::string portIntToStr(int nPort) { return nPort == -2 ? "" : std::to_string(nPort); }

int portStrToInt(const std::string& sText) {
  const std::string s = trimBlanks(sText);
  if (s.empty()) return -2;
  // A number past the integer range cannot be a port; it reads as none (0).
  const double d = valText(s);
  return std::fabs(d) <= 2147483647.0 ? static_cast<int>(d) : 0;
}
