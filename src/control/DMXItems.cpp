// DMX items of lighting sub-cues: the text the user enters ("1-4@80f2 // wash")
// and the parts the DMX sender works from; their checks, the fade times that
// apply when an item names none, and the one-line texts that show them.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "common/StringUtils.h"
#include "common/TimeText.h"
#include "common/Validators.h"
#include "control/DMX.h"
#include "model/CueCommon.h"
#include "model/Records.h"
#include "playback/CueLoad.h"
#include "startup/Lang.h"

namespace {

constexpr int kChannels = 512;

// The value of the leading digits; 0 when there are none. Held far below the
// range of int so that a percentage converted from it cannot overflow.
int leadingInt(const std::string& t) {
  long long v = 0;
  for (char ch : t) {
    if (ch < '0' || ch > '9') break;
    v = v * 10 + (ch - '0');
    if (v > 1000000) return 1000000;
  }
  return static_cast<int>(v);
}

bool startsWith(const std::string& t, const char* prefix) { return t.rfind(prefix, 0) == 0; }

// Blanks removed and lower case: the form every part of an item is read in.
std::string packedLower(const std::string& t) {
  std::string s;
  for (char ch : t)
    if (ch != ' ' && ch != '\t') s += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return s;
}

// A whole number, perhaps negative; false for anything else (or one
// too long to be a channel or a level).
bool wholeNumber(const std::string& t, long long& v) {
  size_t i = !t.empty() && t[0] == '-' ? 1 : 0;
  if (i >= t.size() || t.size() - i > 9) return false;
  v = 0;
  for (; i < t.size(); i++) {
    if (t[i] < '0' || t[i] > '9') return false;
    v = v * 10 + (t[i] - '0');
  }
  if (t[0] == '-') v = -v;
  return true;
}

// The channel-list check of one comma field: 0, or the code of its fault.
int checkChannelField(const std::string& f) {
  const size_t dash = f.find('-');
  if (dash != std::string::npos && f.find('-', dash + 1) != std::string::npos) return 401;
  const std::string sFrom = dash == std::string::npos ? f : f.substr(0, dash);
  const std::string sTo = dash == std::string::npos ? f : f.substr(dash + 1);
  long long nFrom = 0, nTo = 0;
  // An empty field stands for channel 0.
  if (!sFrom.empty() && !wholeNumber(sFrom, nFrom)) return 402;
  if (!sTo.empty() && !wholeNumber(sTo, nTo)) return 402;
  if (nFrom < 1 || nFrom > kChannels || nTo < 1 || nTo > kChannels) return 403;
  if (nTo < nFrom) return 404;
  return 0;
}

tySub& subOf(int pSubPtr, bool bMainProduction) { return bMainProduction ? aSub[pSubPtr] : a2ndSub[pSubPtr]; }

}  // namespace

// The double constant 2.55 lies just below 2.55, and the product is taken
// exactly (in extended precision) before it goes to the nearest integer: so
// 10 % gives 25 (25.4999...), where a product rounded to double precision
// first would be 25.5 and give 26.
int dmxPercentToLevel(int nPercent) { return static_cast<int>(std::lrint(static_cast<long double>(nPercent) * 2.55)); }

int dmxLevelToPercent(int nLevel) { return static_cast<int>(std::lrint(static_cast<long double>(nLevel) / 2.55)); }

int valDMXItemStr(const std::string& sItemStr) {
  std::string t = trimBlanks(packedLower(sItemStr));
  t = t.substr(0, t.find('('));
  const size_t at = t.find('@');
  if (at != std::string::npos && t.find('@', at + 1) != std::string::npos) return 1;
  const std::string sChannels = t.substr(0, at);
  if (sChannels.empty()) return 2;
  std::string sValue = at == std::string::npos ? "" : t.substr(at + 1);
  int nResult = 0;
  if (const size_t f = sValue.find('f'); f != std::string::npos) {
    const std::string sFrom = sValue.substr(f);
    const std::string sFade = startsWith(sFrom, "fade") ? sFrom.substr(4) : sFrom.substr(1);
    sValue.erase(f);
    if (sFade.empty()) {
      nResult = 201;  // a later fault takes its place
    } else {
      if (!validateTimeFieldD(sFade, Lang("DMX", "FadeTime"), false, false, 0, true)) return 202;
      if (stringToTime(sFade) < 0) return 203;
    }
  }
  const bool bDMX = startsWith(sValue, "d");
  if (bDMX) sValue.erase(0, startsWith(sValue, "dmx") ? 3 : 1);
  if (!sValue.empty()) {
    long long n = 0;
    if (!wholeNumber(sValue, n)) return 302;
    const long long nLevel = bDMX ? n : std::llrint(static_cast<long double>(n) * 2.55);
    if (nLevel < 0 || nLevel > 255) return 303;
  }
  size_t from = 0;
  for (;;) {
    const size_t comma = sChannels.find(',', from);
    const std::string sField = sChannels.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
    if (const int nFault = checkChannelField(sField)) return nFault;
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  return nResult;
}

void unpackDMXSendItemStr(tyDMXSendItem& item) {
  // What the check looks at: before the comment, and before any "(".
  std::string t = packedLower(item.sDMXItemStr.substr(0, item.sDMXItemStr.find("//")));
  t = t.substr(0, t.find('('));
  item.sChannels.clear();
  item.nDMXValue = 0;
  item.nValueAsEntered = 0;
  item.bDMXNotation = false;
  item.nItemFlags = 0;
  item.nFadeTime = -2;
  if (t.empty()) return;
  const size_t at = t.find('@');
  item.sChannels = t.substr(0, at);
  std::string value = at == std::string::npos ? std::string() : t.substr(at + 1);
  std::string fade;
  if (const size_t f = value.find('f'); f != std::string::npos) {
    fade = value.substr(f);
    value.erase(f);
  }
  if (startsWith(value, "d")) {
    const bool dmx = startsWith(value, "dmx");
    item.nItemFlags |= dmx ? 1 : 2;
    item.bDMXNotation = true;
    item.nValueAsEntered = leadingInt(value.substr(dmx ? 3 : 1));
    item.nDMXValue = item.nValueAsEntered;
  } else {
    item.nValueAsEntered = leadingInt(value);
    item.nDMXValue = dmxPercentToLevel(item.nValueAsEntered);
  }
  // A level the check would refuse (a file edited by hand) is sent as full,
  // not as the low byte of its number.
  item.nDMXValue = std::min(item.nDMXValue, 255);
  if (!fade.empty()) {
    const bool word = startsWith(fade, "fade");
    item.nItemFlags |= word ? 4 : 8;
    item.nFadeTime = stringToTime(fade.substr(word ? 4 : 1));
  }
}

namespace {

// An item's fade as its text keeps it, with the point whatever the user's
// decimal marker. Tenths, without trailing zeros; a fade typed finer than
// that (1.25) in thousandths, so that the text rebuilt when the level
// slider moves reads back as the fade that plays.
std::string fadeTimeText(int nFadeTime) {
  if (nFadeTime % 100 == 0) return typedNumber(timeToStringD(nFadeTime, 0, true));
  std::string s = timeToStringT(nFadeTime);
  while (!s.empty() && s.back() == '0') s.pop_back();  // a digit other than 0 ends the thousandths
  return typedNumber(s);
}

}  // namespace

void packDMXSendItemStr(tyDMXSendItem& item) {
  if (item.sChannels.empty()) return;
  std::string comment;
  if (const size_t c = item.sDMXItemStr.find("//"); c != std::string::npos) {
    comment = item.sDMXItemStr.substr(c + 2);
    comment = comment.substr(0, comment.find("//"));
  }
  std::string t = item.sChannels;
  if (item.nItemFlags & 1) t += "@dmx" + std::to_string(item.nDMXValue);
  else if (item.nItemFlags & 2) t += "@d" + std::to_string(item.nDMXValue);
  else t += "@" + std::to_string(dmxLevelToPercent(item.nDMXValue));
  if (item.nFadeTime >= 0) t += ((item.nItemFlags & 8) ? "f" : "fade") + fadeTimeText(item.nFadeTime);
  item.sDMXItemStr = trimBlanks(t);
  if (!comment.empty()) item.sDMXItemStr += " //" + comment;
}

void setDMXItemCount(int pSubPtr) {
  if (pSubPtr < 1 || pSubPtr > gnLastSub) return;
  tySub& s = aSub[pSubPtr];
  int nCount = 0;
  for (int i = 0; i < JIX_MAX_DMX_ITEM; i++)
    if (!trimBlanks(s.aDMXSendItem[i].sDMXItemStr).empty()) nCount = i + 1;
  s.nLTDMXItemCount = nCount;
  s.nSubDuration = getSubLength(pSubPtr, true);
}

void refreshProdDefFadeLengths() {
  for (int j = 1; j <= gnLastSub; j++)
    if (aSub[j].bExists && aSub[j].sSubType == "K" && aSub[j].nLTDefFadeAction == 1)
      aSub[j].nSubDuration = getSubLength(j, true);
}

int getProdDefDMXFadeTime(const tyProd& rProd) { return std::max(0, rProd.nDefDMXFadeTime); }

int getDMXDefFadeTime(const tySub& rSub, const tyProd& rProd) {
  if (rSub.nLTDefFadeAction == 1) return getProdDefDMXFadeTime(rProd);
  if (rSub.nLTDefFadeAction == 2) return std::max(0, rSub.nLTDefFadeUserTime);
  return 0;
}

int getDMXFadeOutOthersTime(const tySub& rSub, const tyProd& rProd) {
  if (rSub.nLTFadeOutOthersAction == 1) return getDMXDefFadeTime(rSub, rProd);
  if (rSub.nLTFadeOutOthersAction == 2) return std::max(0, rSub.nLTFadeOutOthersUserTime);
  return 0;
}

int getDMXDefFadeTime(int pSubPtr) { return getDMXDefFadeTime(aSub[pSubPtr], grProd); }

int getDMXFadeOutOthersTime(int pSubPtr) { return getDMXFadeOutOthersTime(aSub[pSubPtr], grProd); }

std::string buildDMXValuesStringDetail(tySub& rSub, int nDefFadeTime) {
  if (!rSub.bLTDMXSend) return "";
  std::string s;
  for (const tyDMXSendItem& item : rSub.aDMXSendItem) {
    const std::string t = trimBlanks(item.sDMXItemStr.substr(0, item.sDMXItemStr.find("//")));
    if (t.empty()) continue;
    if (!s.empty()) s += "; ";
    s += t;
    if (item.nFadeTime < 0 && nDefFadeTime > 0) s += "f" + typedNumber(timeToStringD(nDefFadeTime));
  }
  rSub.sDMXDisplayInfo = trimBlanks(s);
  return rSub.sDMXDisplayInfo;
}

std::string buildDMXValuesString(int pSubPtr, bool bMainProduction) {
  if (pSubPtr < 0) return "";
  tySub& s = subOf(pSubPtr, bMainProduction);
  const tyProd& p = bMainProduction ? grProd : gr2ndProd;
  std::string t = buildDMXValuesStringDetail(s, getDMXDefFadeTime(s, p));
  if (s.nLTFadeOutOthersAction == 1 || s.nLTFadeOutOthersAction == 2)
    t += "  (+ " + Lang("DMX", "FadeOutOthers") + " " + timeToStringD(getDMXFadeOutOthersTime(s, p)) + ")";
  return t;
}

std::string buildDMXDisplayInfo(const tySub& rSub) { return rSub.bLTDMXSend ? rSub.sDMXDisplayInfo : ""; }
