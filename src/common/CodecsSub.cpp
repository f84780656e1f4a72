// Codecs of the settings that belong to a sub-cue or to one of its items.
#include "common/CodecTable.h"
#include "common/Codecs.h"
#include "startup/Lang.h"

namespace {

const tyCodecEntry kRelStartMode[] = {
    {1, "as_cue"}, {2, "as_prev_sub"}, {3, "ae_prev_sub"}, {4, "manual"},
};

const tyCodecEntry kSFRAction[] = {
    {1, "stop"},        {2, "fadeout"},        {3, "release"},   {4, "track"},
    {5, "pause"},       {6, "resume"},         {7, "pausehib"},  {8, "fadeouthib"},
    {9, "resumehib"},   {10, "resumehibnext"}, {11, "stopall"},  {12, "pauseall"},
};

const tyCodecEntry kSFRCueType[] = {
    {1, "all"},      {2, "allaud"},    {3, "allvid"},      {4, "alllive"},
    {5, "play"},     {6, "playaud"},   {7, "playvid"},     {8, "playlive"},
    {9, "allexcept"}, {10, "playexcept"}, {11, "prev"},    {12, "sel"},
};

const tyCodecEntry kLCCueType[] = {
    {1, "play"}, {2, "playaud"}, {3, "playvid"}, {4, "playlive"}, {5, "prev"}, {6, "sel"},
};

const tyCodecEntry kFadeType[] = {
    {1, "std"}, {2, "lin"}, {3, "log"}, {4, "linse"}, {5, "logse"}, {6, "exp"},
};

// Tested in this order; every value and keyword occurs once, so the order
// changes no result.
const tyCodecEntry kLevelPointType[] = {
    {4, "FadeIn"},    {6, "FadeOut"},   {5, "Std"},       {3, "Start"},     {7, "End"},
    {1, "UnusedBOF"}, {2, "UnusedMIN"}, {8, "UnusedMAX"}, {9, "UnusedEOF"},
};

const tyCodecEntry kLvlPtLvlSel[] = {{0, "LvlIndiv"}, {1, "LvlSync"}, {2, "LvlLink"}};
const tyCodecEntry kLvlPtPanSel[] = {{0, "PanUseAudDev"}, {1, "PanIndiv"}, {2, "PanSync"}};
const tyCodecEntry kTransType[] = {{1, "xfade"}, {2, "mix"}, {3, "wait"}};
const tyCodecEntry kEDAction[] = {{0, "Enable"}, {1, "Disable"}};

const tyCodecEntry kAspectRatioType[] = {
    {0, "Original"}, {1, "Full"}, {2, "16:9"}, {3, "4:3"},
    {4, "1.85:1"},   {5, "2.35:1"}, {6, "Custom"}, {0, "Image"},
};

const tyCodecEntry kMemoAspectRatio[] = {
    {1, "16:9"}, {2, "4:3"}, {3, "1.85:1"}, {4, "2.35:1"}, {1, "16x9"}, {2, "4x3"},
};

}  // namespace

std::string decodeRelStartMode(int n) { return codecDecode(kRelStartMode, n); }
int encodeRelStartMode(const std::string& s) { return codecEncode(kRelStartMode, s); }

std::string decodeSFRAction(int n) { return codecDecode(kSFRAction, n); }
int encodeSFRAction(const std::string& s) { return codecEncode(kSFRAction, s); }

std::string decodeSFRCueType(int n) { return codecDecode(kSFRCueType, n); }
int encodeSFRCueType(const std::string& s) { return codecEncode(kSFRCueType, s); }

int encodeLCCueType(const std::string& s) { return codecEncode(kLCCueType, s); }

std::string decodeFadeType(int n) { return codecDecode(kFadeType, n, "std"); }
int encodeFadeType(const std::string& s) { return codecEncode(kFadeType, s, 1); }
std::string decodeFadeTypeL(int n) { return Lang("FadeType", decodeFadeType(n)); }

std::string decodeFadeEntryType(int n) { return n == 1 ? "pos" : "time"; }
int encodeFadeEntryType(const std::string& s) { return s == "pos" ? 1 : 0; }

std::string decodeLevelPointType(int n) {
  return codecDecode(kLevelPointType, n, std::to_string(n));
}
int encodeLevelPointType(const std::string& s) { return codecEncode(kLevelPointType, s); }

std::string decodeLevelPointTypeL(int n) {
  // The unused boundary kinds are never shown to an operator in a language of
  // their own: their keyword is the text.
  if (n == 1 || n == 2 || n == 8 || n == 9) return decodeLevelPointType(n);
  return Lang("LvlPtType", decodeLevelPointType(n));
}

std::string decodeLvlPtLvlSel(int n) { return codecDecode(kLvlPtLvlSel, n, std::to_string(n)); }
int encodeLvlPtLvlSel(const std::string& s) { return codecEncode(kLvlPtLvlSel, s); }
std::string decodeLvlPtLvlSelL(int n) { return Lang("WQF", decodeLvlPtLvlSel(n)); }

std::string decodeLvlPtPanSel(int n) { return codecDecode(kLvlPtPanSel, n, std::to_string(n)); }
int encodeLvlPtPanSel(const std::string& s) { return codecEncode(kLvlPtPanSel, s); }
std::string decodeLvlPtPanSelL(int n) { return Lang("WQF", decodeLvlPtPanSel(n)); }

std::string decodeTransType(int n) { return codecDecode(kTransType, n); }
int encodeTransType(const std::string& s) { return codecEncode(kTransType, s); }

std::string decodeEDAction(int n) { return codecDecode(kEDAction, n); }
int encodeEDAction(const std::string& s) { return codecEncode(kEDAction, s); }

std::string decodeAspectRatioType(int n) { return codecDecode(kAspectRatioType, n); }
int encodeAspectRatioType(const std::string& s) { return codecEncode(kAspectRatioType, s); }

std::string decodeMemoAspectRatio(int n) { return codecDecode(kMemoAspectRatio, n); }
int encodeMemoAspectRatio(const std::string& s) { return codecEncode(kMemoAspectRatio, s); }

std::string decodeFlip(int n) {
  std::string s;
  if (n & 1) s += "H";
  if (n & 2) s += "V";
  return s;
}

int encodeFlip(const std::string& s) {
  int n = 0;
  if (s.find('H') != std::string::npos) n |= 1;
  if (s.find('V') != std::string::npos) n |= 2;
  return n;
}
