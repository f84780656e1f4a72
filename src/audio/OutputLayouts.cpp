// The named output layouts of older productions, and the text form of the
// audio library's create flags for the trace log.
#include "audio/VUDisplay.h"

#include <cstdio>
#include <vector>

// Keeps a process-wide table of output layouts, each a display text with a channel count, and
// turns a create-flag word into readable names. buildOutputArray must run before the lookups,
// which until then find nothing because gnMaxOutputIndex is still -1. That index, not the vector's
// size, marks the last filled entry, and both lookups stop there. The flag decoding shares no
// state with the table: it works on a copy of the flags and strips bits as it names them.
int gnMaxOutputIndex = -1;

namespace {

std::vector<tyOutputLayout> gaOutput;

struct tyFlagName {
  uint32_t nMask;
  const char* sName;
};

// The order matters: a matched mask takes its bits, hiding later masks that
// share them.
constexpr tyFlagName kMixerStreamFlags[] = {
    {0x10000, "BASS_MIXER_END"}, {0x20000, "BASS_MIXER_NONSTOP"},
    {0x2000, "BASS_MIXER_POSEX"}, {0x1000, "BASS_MIXER_RESUME"}};
constexpr tyFlagName kMixerChannelFlags[] = {
    {0x10000, "BASS_MIXER_MATRIX"},  {0x400000, "BASS_MIXER_DOWNMIX"},  {0x2000, "BASS_MIXER_BUFFER"},
    {0x4000, "BASS_MIXER_LIMIT"},    {0x800000, "BASS_MIXER_NORAMPIN"}, {0x20000, "BASS_MIXER_PAUSE"}};
// Combined speaker masks stand before their parts: 0x13000000 yields BASS_SPEAKER_CENTER, but with
// 0x3000000 tested first it would yield BASS_SPEAKER_CENLFE and leave 0x10000000 over.
constexpr tyFlagName kCommonFlags[] = {
    {0x100, "BASS_SAMPLE_FLOAT"},
    {0x2, "BASS_SAMPLE_MONO"},
    {0x10, "BASS_SAMPLE_SOFTWARE"},
    {0x4, "BASS_SAMPLE_LOOP"},
    {0x20000, "BASS_STREAM_PRESCAN"},
    {0x40000, "BASS_STREAM_AUTOFREE"},
    {0x200000, "BASS_STREAM_DECODE"},
    {0x80000000, "BASS_UNICODE"},
    {0x40000000, "BASS_ASYNCFILE"},
    {0x40, "BASS_ENCODE_PCM"},
    {0x40000, "BASS_ENCODE_AUTOFREE"},
    {0x13000000, "BASS_SPEAKER_CENTER"},
    {0x23000000, "BASS_SPEAKER_LFE"},
    {0x3000000, "BASS_SPEAKER_CENLFE"},
    {0x11000000, "BASS_SPEAKER_FRONTLEFT"},
    {0x21000000, "BASS_SPEAKER_FRONTRIGHT"},
    {0x1000000, "BASS_SPEAKER_FRONT"},
    {0x12000000, "BASS_SPEAKER_REARLEFT"},
    {0x22000000, "BASS_SPEAKER_REARRIGHT"},
    {0x2000000, "BASS_SPEAKER_REAR"},
    {0x14000000, "BASS_SPEAKER_REAR2LEFT"},
    {0x24000000, "BASS_SPEAKER_REAR2RIGHT"},
    {0x4000000, "BASS_SPEAKER_REAR2"}};

void takeMask(uint32_t& nLeft, uint32_t nMask, const std::string& sName, std::string& sOut) {
  // Every bit of the mask must still be present; a partial overlap leaves both the flags and the
  // text untouched.
  if ((nLeft & nMask) != nMask) return;
  sOut += "|" + sName;
  nLeft &= ~nMask;
}

template <size_t N>
void takeMasks(uint32_t& nLeft, const tyFlagName (&aNames)[N], std::string& sOut) {
  for (const tyFlagName& f : aNames) takeMask(nLeft, f.nMask, f.sName, sOut);
}

}  // namespace

void addOutput(int nIndex, const std::string& sText, int nChannels) {
  if (nIndex < 0) return;
  // Growing 11 past the index leaves spare default entries at the end, so size() overstates how
  // many layouts exist.
  if (nIndex >= static_cast<int>(gaOutput.size())) gaOutput.resize(static_cast<size_t>(nIndex) + 11);
  gaOutput[static_cast<size_t>(nIndex)] = {sText, nChannels};
  if (nIndex > gnMaxOutputIndex) gnMaxOutputIndex = nIndex;
}

// Starts from empty, so a repeated call gives the same list. Positions are the indexes callers
// use, so inserting a line shifts all later ones.
void buildOutputArray() {
  gaOutput.clear();
  gaOutput.reserve(43);
  gnMaxOutputIndex = -1;
  int n = 0;
  addOutput(n++, "Left and Right (stereo)", 2);
  addOutput(n++, "Left (mono)", 1);
  addOutput(n++, "Right (mono)", 1);
  addOutput(n++, "5.1 Surround (6 channels)", 6);
  addOutput(n++, "7.1 Surround (8 channels)", 8);
  addOutput(n++, "Front (stereo)", 2);
  addOutput(n++, "Left-Front (mono)", 1);
  addOutput(n++, "Right-Front (mono)", 1);
  addOutput(n++, "Rear/Side (stereo)", 2);
  addOutput(n++, "Left-Rear/Side (mono)", 1);
  addOutput(n++, "Right-Rear/Side (mono)", 1);
  addOutput(n++, "5.1 Center & LFE (stereo)", 2);
  addOutput(n++, "5.1 Center (mono)", 1);
  addOutput(n++, "5.1 LFE (mono)", 1);
  addOutput(n++, "7.1 Rear Center (stereo)", 2);
  addOutput(n++, "7.1 Left-Rear Center (mono)", 1);
  addOutput(n++, "7.1 Right-Rear Center (mono)", 1);
  // Each pair takes three indexes, starting at 17: pair 3 gives "Outputs 5/6 (stereo)" at 23, then
  // outputs 5 and 6 at 24 and 25.
  for (int nPair = 1; nPair <= 8; nPair++) {
    const int a = 2 * nPair - 1, b = 2 * nPair;
    addOutput(n++, "Outputs " + std::to_string(a) + "/" + std::to_string(b) + " (stereo)", 2);
    addOutput(n++, "Output " + std::to_string(a) + " (mono)", 1);
    addOutput(n++, "Output " + std::to_string(b) + " (mono)", 1);
  }
  addOutput(n++, "Quadraphonic (4 channels)", 4);
  addOutput(n++, "(Device not available)", 0);
}

// The reference points into the table, so don't hold it across a rebuild or an addOutput that
// grows the vector.
const tyOutputLayout& getOutput(int nIndex) {
  static const tyOutputLayout kNone;
  if (nIndex < 0 || nIndex > gnMaxOutputIndex) return kNone;
  return gaOutput[static_cast<size_t>(nIndex)];
}

// Needs an exact, case-sensitive match; the first of any duplicates wins, and -1 means not found.
int getOutputArrayIndexForSpeakerDesc(const std::string& sText) {
  if (sText.empty()) return -1;
  for (int n = 0; n <= gnMaxOutputIndex; n++)
    if (gaOutput[static_cast<size_t>(n)].sDisplayText == sText) return n;
  return -1;
}

std::string decodeStreamCreateFlags(uint32_t nFlags, bool bMixerStreamFlags, bool bMixerChannelFlags) {
  if (nFlags == 0) return "0";
  uint32_t nLeft = nFlags;
  std::string s;
  // The mixer tables go first because they reuse common bits: 0x20000 reads as BASS_MIXER_NONSTOP
  // with bMixerStreamFlags set, but as BASS_STREAM_PRESCAN with both switches off.
  if (bMixerStreamFlags) takeMasks(nLeft, kMixerStreamFlags, s);
  if (bMixerChannelFlags) takeMasks(nLeft, kMixerChannelFlags, s);
  takeMasks(nLeft, kCommonFlags, s);
  if (nLeft) {
    for (uint32_t n = 1; n <= 16; n++)
      takeMask(nLeft, n << 24, "BASS_SPEAKER_N(" + std::to_string(n) + ")", s);
    takeMask(nLeft, 0x10000000, "BASS_SPEAKER_LEFT", s);
    takeMask(nLeft, 0x20000000, "BASS_SPEAKER_RIGHT", s);
  }
  // Bits without a name are kept as hex: 0x200101 with both switches off gives
  // "BASS_SAMPLE_FLOAT|BASS_STREAM_DECODE|$1".
  if (nLeft) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "|$%X", nLeft);
    s += buf;
  }
  // Drops the leading bar. The text can't be empty here, since a nonzero value yields at least one
  // name or the hex remainder.
  return s.substr(1);
}
