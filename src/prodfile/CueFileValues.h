#pragma once
// Small value helpers shared by the production file's readers and writers.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/CodecTable.h"
#include "common/StringUtils.h"
#include "common/TextNum.h"
#include "prodfile/CueFileHandler.h"

namespace cfv {

// Two names alike: the lengths first, then the characters, inline. The
// reader's chains of tag names ask it many times for every tag, and the
// library's comparison is a call each time.
[[gnu::always_inline]] inline bool sameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && __builtin_memcmp(a.data(), b.data(), b.size()) == 0;
}

inline std::string intText(int64_t n) { return std::to_string(n); }
inline std::string boolText(bool b) { return booleanToString(b); }
// The low 32 bits of a number read as 64 bits, as the reader stores most fields.
inline int low32(int64_t v) {
  return static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}
// An item's relative level (percent): a whole number as always, else with
// the decimals Save Settings leaves when it keeps a trimmed level, so the
// level comes back as trimmed; the readers take decimals.
inline std::string relLevelText(float fRel) {
  std::string t = fixedText(fRel, 4);
  while (t.back() == '0') t.pop_back();
  if (t.back() == '.') t.pop_back();
  return t;
}
// A relative level as read: a percentage of the sub-cue's level, 0 to 100.
// One outside that range (a hand-edited file) is the nearest end, so that the
// item never plays above its sub-cue's level, nor at a level below silence.
inline float relLevelAsRead(const std::string& text) {
  const float f = std::strtof(convertDecimalPoint(text).c_str(), nullptr);
  if (!(f >= 0.0f)) return 0.0f;
  return f > 100.0f ? 100.0f : f;
}
inline int intValue(const std::string& text) { return low32(readFileInt(text)); }
// The folder part of a path, with its trailing separator; empty when none.
inline std::string folderOf(const std::string& path) {
  size_t p = path.find_last_of("/\\");
  return p == std::string::npos ? std::string() : path.substr(0, p + 1);
}
// The file keywords of the timecode frame rates 1 to 4.
inline const char* const kMTCFrameRates[] = {"24", "25", "29.97", "30"};
inline std::string mtcFrameRateText(int n) { return n >= 1 && n <= 4 ? kMTCFrameRates[n - 1] : ""; }
inline int mtcFrameRateFromText(const std::string& t, int def) {
  for (int i = 0; i < 4; ++i)
    if (t == kMTCFrameRates[i]) return i + 1;
  return def;
}
// The file keywords of a lighting sub-cue's default fade action and of its
// fade-out of the channels it does not name.
inline const tyCodecEntry kDMXDefFadeAction[] = {{0, "None"}, {1, "Prod"}, {2, "User"}};
inline const tyCodecEntry kDMXFadeOutOthersAction[] = {{0, "None"}, {1, "Def"}, {2, "User"}};
inline std::string dmxDefFadeActionText(int n) { return codecDecode(kDMXDefFadeAction, n, "Prod"); }
inline int dmxDefFadeActionFromText(const std::string& t) { return codecEncode(kDMXDefFadeAction, t, 1); }
inline std::string dmxFadeOutOthersText(int n) { return codecDecode(kDMXFadeOutOthersAction, n, "None"); }
inline int dmxFadeOutOthersFromText(const std::string& t) {
  return codecEncode(kDMXFadeOutOthersAction, t, 0);
}
// The file keywords of a control message's OSC command.
inline const tyCodecEntry kOSCCmdType[] = {{1, "gocue"},       {2, "goscene"}, {3, "gosnippet"},
                                           {4, "mutechannel"}, {5, "mutemg"},  {6, "free"}};
inline std::string oscCmdTypeText(int n) { return codecDecode(kOSCCmdType, n); }
inline int oscCmdTypeFromText(const std::string& t) { return codecEncode(kOSCCmdType, t, 0); }
// A dB level as read: normalised. A level at or below the minimum of -75 dB
// reads as "-INF" rather than as the minimum's text: both are silence, and
// "-INF" is the text silence is shown and saved with.
inline std::string levelAsRead(const std::string& text) { return readDBLevel(text); }

}  // namespace cfv
