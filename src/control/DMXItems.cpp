// DMX items of lighting sub-cues: the text the user enters ("1-4@80f2 // wash")
// and the parts the DMX sender works from.
#include <cctype>
#include <string>

#include "common/StringUtils.h"
#include "common/TimeText.h"
#include "control/DMX.h"
#include "model/Records.h"

namespace {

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

}  // namespace

void unpackDMXSendItemStr(tyDMXSendItem& item) {
  std::string t = item.sDMXItemStr.substr(0, item.sDMXItemStr.find("//"));
  std::string packed;
  for (char ch : t)
    if (ch != ' ' && ch != '\t') packed += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  t = packed;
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
    // A percentage times 2.55, rounded half up, worked in whole numbers.
    item.nDMXValue = (item.nValueAsEntered * 255 + 50) / 100;
  }
  if (!fade.empty()) {
    const bool word = startsWith(fade, "fade");
    item.nItemFlags |= word ? 4 : 8;
    item.nFadeTime = stringToTime(fade.substr(word ? 4 : 1));
  }
}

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
  else t += "@" + std::to_string((item.nDMXValue * 100 + 127) / 255);
  if (item.nFadeTime >= 0) {
    t += ((item.nItemFlags & 8) ? "f" : "fade") + timeToStringD(item.nFadeTime, 0, true);
  }
  item.sDMXItemStr = trimBlanks(t);
  if (!comment.empty()) item.sDMXItemStr += " //" + comment;
}
