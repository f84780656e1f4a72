// Header facts of PCM WAV and AIFF files. The rules follow what the decoder
// makes of the same header, so that a file's facts are the same whichever
// way they were found: the length comes from the size of the sound data
// (WAV) or the frame count (AIFF), the resolution from the stated sample
// size; a header outside these rules is not read here.
#include "audio/FileHeader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstring>

#include "platform/audio/JixAudio.h"

namespace {

// Bounds of what is read from a header: beyond them the decoder decides.
constexpr int kMaxChans = 8;
constexpr int kMaxRate = 768000;
constexpr int kMaxChunks = 64;
constexpr int64_t kMaxTitleBytes = 4096;

constexpr uint16_t kWavPcm = 1, kWavFloat = 3, kWavExtensible = 0xFFFE;

// The open file, read at byte positions.
class tyHeaderFile {
 public:
  explicit tyHeaderFile(const std::string& sFileName) : fd_(::open(sFileName.c_str(), O_RDONLY | O_CLOEXEC)) {
    struct stat st {};
    if (fd_ >= 0 && ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode)) size_ = st.st_size;
  }
  ~tyHeaderFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  tyHeaderFile(const tyHeaderFile&) = delete;
  tyHeaderFile& operator=(const tyHeaderFile&) = delete;
  int64_t size() const { return size_; }
  bool read(int64_t qPos, void* p, int64_t n) const {
    if (fd_ < 0 || qPos < 0 || n < 0 || qPos + n > size_) return false;
    return ::pread(fd_, p, static_cast<size_t>(n), qPos) == n;
  }

 private:
  int fd_;
  int64_t size_ = 0;
};

uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t be16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
uint32_t be32(const uint8_t* p) { return (static_cast<uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3]; }
bool isId(const uint8_t* p, const char* id) { return std::memcmp(p, id, 4) == 0; }

bool plainRate(uint32_t nRate) { return nRate > 0 && nRate <= static_cast<uint32_t>(kMaxRate); }
bool plainChans(int nChans) { return nChans >= 1 && nChans <= kMaxChans; }

// ---- WAV

struct tyWavFmt {
  bool bFound = false;
  uint16_t nTag = 0;  // 1 PCM, 3 float, after an extensible header's sub-format
  int nChans = 0;
  uint32_t nRate = 0;
  int nBlockAlign = 0;
  int nBits = 0;
};

// The extensible header's sub-format is the media base GUID behind a plain
// format tag; valid bits other than the container's are left to the decoder.
bool readExtensible(const uint8_t* b, uint32_t nSize, tyWavFmt& f) {
  static const uint8_t kBase[12] = {0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
  if (nSize < 40 || le16(b + 16) < 22) return false;
  const int nValid = le16(b + 18);
  if (nValid != 0 && nValid != f.nBits) return false;
  if (std::memcmp(b + 28, kBase, sizeof kBase) != 0) return false;
  const uint32_t nSub = le32(b + 24);
  if (nSub != kWavPcm && nSub != kWavFloat) return false;
  f.nTag = static_cast<uint16_t>(nSub);
  return true;
}

bool readWavFmt(const tyHeaderFile& r, int64_t qPos, uint32_t nSize, tyWavFmt& f) {
  uint8_t b[40] = {};
  if (nSize < 16 || !r.read(qPos, b, nSize >= 40 ? 40 : 16)) return false;
  const uint16_t nTag = le16(b);
  f.nChans = le16(b + 2);
  f.nRate = le32(b + 4);
  f.nBlockAlign = le16(b + 12);
  f.nBits = le16(b + 14);
  f.nTag = nTag;
  if (nTag == kWavExtensible && !readExtensible(b, nSize, f)) return false;
  if (f.nTag != kWavPcm && f.nTag != kWavFloat) return false;
  const bool bBitsFit = f.nTag == kWavPcm ? (f.nBits == 8 || f.nBits == 16 || f.nBits == 24 || f.nBits == 32)
                                          : (f.nBits == 32 || f.nBits == 64);
  if (!bBitsFit || !plainChans(f.nChans) || !plainRate(f.nRate)) return false;
  if (f.nBlockAlign != f.nChans * f.nBits / 8) return false;
  f.bFound = true;
  return true;
}

// A RIFF WAVE file with its format chunk before a data chunk that lies
// wholly inside the file.
bool readWav(const tyHeaderFile& r, tyHeaderFacts& out) {
  tyWavFmt fmt;
  int64_t qPos = 12;
  for (int n = 0; n < kMaxChunks && qPos + 8 <= r.size(); n++) {
    uint8_t h[8];
    if (!r.read(qPos, h, 8)) return false;
    const uint32_t nSize = le32(h + 4);
    const int64_t qBody = qPos + 8;
    if (isId(h, "fmt ")) {
      if (fmt.bFound || !readWavFmt(r, qBody, nSize, fmt)) return false;
    } else if (isId(h, "data")) {
      // A size of 0 or all ones stands for "to the end of the file": the
      // decoder measures such a file itself.
      if (!fmt.bFound || nSize == 0 || nSize == 0xFFFFFFFFu || qBody + nSize > r.size()) return false;
      out.nCType = BASS_CTYPE_STREAM_WAV | BASS_CTYPE_STREAM | fmt.nTag;
      out.nRate = static_cast<int>(fmt.nRate);
      out.nChans = fmt.nChans;
      out.nBits = fmt.nBits;
      out.qFrames = nSize / static_cast<uint32_t>(fmt.nBlockAlign);
      out.bWav = true;
      // The decoder reads titles from a WAV file's INFO list; they are not
      // read here.
      out.bTitleKnown = false;
      return out.qFrames > 0;
    }
    qPos = qBody + nSize + (nSize & 1);
  }
  return false;
}

// ---- AIFF

// The 80-bit extended rate as the decoder rounds it.
bool extendedRate(const uint8_t* p, uint32_t& nRate) {
  const int nExp = (be16(p) & 0x7FFF) - 16383 - 63;
  uint64_t qMant = 0;
  for (int i = 0; i < 8; i++) qMant = (qMant << 8) | p[2 + i];
  if ((p[0] & 0x80) || nExp < -63 || nExp > 0) return false;
  const uint64_t qRate = nExp == 0 ? qMant : (qMant + (1ULL << (-nExp - 1))) >> -nExp;
  if (qRate == 0 || qRate > static_cast<uint64_t>(kMaxRate)) return false;
  nRate = static_cast<uint32_t>(qRate);
  return true;
}

struct tyAiffWalk {
  bool bComm = false;
  int nChans = 0;
  uint32_t nFrames = 0;
  int nBits = 0;
  uint32_t nRate = 0;
  int64_t qSoundStart = -1;  // first byte of the sound data
  int64_t qSoundBytes = 0;
  bool bOtherTags = false;   // an ID3 chunk, whose tags only the decoder reads
  std::string sName;
};

// The COMM chunk; an AIFC file is taken only uncompressed.
bool readComm(const tyHeaderFile& r, int64_t qBody, uint32_t nSize, bool bAifc, tyAiffWalk& w) {
  uint8_t b[22];
  if (nSize < (bAifc ? 22u : 18u) || !r.read(qBody, b, bAifc ? 22 : 18)) return false;
  w.nChans = be16(b);
  w.nFrames = be32(b + 2);
  w.nBits = be16(b + 6);
  if (!extendedRate(b + 8, w.nRate)) return false;
  if (bAifc && !isId(b + 18, "NONE")) return false;
  w.bComm = true;
  return plainChans(w.nChans) && (w.nBits == 8 || w.nBits == 16 || w.nBits == 24 || w.nBits == 32);
}

bool readAiff(const tyHeaderFile& r, bool bAifc, tyHeaderFacts& out) {
  tyAiffWalk w;
  int64_t qPos = 12;
  for (int n = 0; n < kMaxChunks && qPos + 8 <= r.size(); n++) {
    uint8_t h[8];
    if (!r.read(qPos, h, 8)) return false;
    const uint32_t nSize = be32(h + 4);
    const int64_t qBody = qPos + 8;
    if (qBody + nSize > r.size()) return false;
    if (isId(h, "COMM")) {
      if (w.bComm || !readComm(r, qBody, nSize, bAifc, w)) return false;
    } else if (isId(h, "SSND")) {
      uint8_t b[4];
      if (w.qSoundStart >= 0 || nSize < 8 || !r.read(qBody, b, 4)) return false;
      w.qSoundStart = qBody + 8 + be32(b);
      w.qSoundBytes = qBody + nSize - w.qSoundStart;
    } else if (isId(h, "NAME")) {
      if (nSize > kMaxTitleBytes) return false;
      std::string s(nSize, '\0');
      if (!r.read(qBody, s.data(), nSize)) return false;
      s.resize(std::strlen(s.c_str()));  // the text ends at its first zero byte
      w.sName = s;
    } else if (isId(h, "ID3 ") || isId(h, "id3 ")) {
      w.bOtherTags = true;
    }
    qPos = qBody + nSize + (nSize & 1);
  }
  if (!w.bComm || w.qSoundStart < 0 || w.nFrames == 0) return false;
  // The sound data must hold every frame the header counts.
  if (w.qSoundBytes < static_cast<int64_t>(w.nFrames) * w.nChans * (w.nBits / 8)) return false;
  out.nCType = BASS_CTYPE_STREAM_AIFF;
  out.nRate = static_cast<int>(w.nRate);
  out.nChans = w.nChans;
  out.nBits = w.nBits;
  out.qFrames = w.nFrames;
  out.bWav = false;
  out.bTitleKnown = !w.bOtherTags;
  out.sTitle = w.sName;
  return true;
}

}  // namespace

bool readHeaderFacts(const std::string& sFileName, tyHeaderFacts& rFacts) {
  rFacts = tyHeaderFacts();
  const tyHeaderFile r(sFileName);
  uint8_t h[12];
  if (r.size() < 12 || !r.read(0, h, 12)) return false;
  if (isId(h, "RIFF") && isId(h + 8, "WAVE")) return readWav(r, rFacts);
  if (isId(h, "FORM") && (isId(h + 8, "AIFF") || isId(h + 8, "AIFC"))) return readAiff(r, isId(h + 8, "AIFC"), rFacts);
  return false;
}

int headerDurationMs(const tyHeaderFacts& f) {
  if (f.nRate <= 0) return -1;
  return static_cast<int>(static_cast<double>(f.qFrames) / f.nRate * 1000.0);
}

int64_t headerFloatBytes(const tyHeaderFacts& f) { return f.qFrames * f.nChans * 4; }

int64_t headerFloatBytesPer10Secs(const tyHeaderFacts& f) {
  return static_cast<int64_t>(std::floor(10.0 * f.nRate + 1e-6)) * f.nChans * 4;
}
