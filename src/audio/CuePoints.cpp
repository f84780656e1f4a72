// The named positions of audio files: the markers of a ".mrk" file beside
// the audio file, and the labelled cue points of a WAV file's "cue " and
// "LIST"/"adtl" chunks. Each reading replaces the file's records in the
// cue-point table as a whole and notes the file in the analysed-file table.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <cstring>
#include <fstream>

#include "audio/AudChannels.h"
#include "common/StringUtils.h"
#include "platform/audio/JixAudio.h"
#include "prodfile/CueFileText.h"

namespace {

constexpr const char* kRemoved = "*";
constexpr int64_t kCuePointEntryBytes = 24;

std::string cuePointKey(const std::string& sFileName, int nCuePointId) {
  return sFileName + "{" + std::to_string(nCuePointId) + "}";
}

// The file's records are dropped by the next compaction, whichever reader
// made them. The name is compared as it is spelt: a name that differs only
// in letter case is another file on this system, with positions of its own.
void markFileCuePointsForRemoval(const std::string& sFileName) {
  for (tyCuePoint& r : gaCuePoint)
    if (r.sFileName == sFileName) r.sKey = r.sFileName = kRemoved;
}

void appendCuePoint(const std::string& sFileName, int nCuePointId, int64_t qSamplePos, int64_t nSampleRate,
                    const std::string& sName) {
  tyCuePoint r;
  r.sKey = cuePointKey(sFileName, nCuePointId);
  r.sFileName = sFileName;
  r.nCuePointId = nCuePointId;
  r.qSamplePos = qSamplePos;
  r.fSeconds = static_cast<double>(qSamplePos) / static_cast<double>(nSampleRate);
  r.sName = sName;
  gaCuePoint.push_back(r);
}

// Removed records and positions that got no name disappear; the others keep
// their order.
void compactCuePoints() {
  std::erase_if(gaCuePoint, [](const tyCuePoint& r) { return r.sName.empty() || r.sKey == kRemoved; });
}

// Stores the first and last index of the file's records (-1 and -1 when it
// has none, or when bAny is false).
void noteAnalysedFile(const std::string& sFileName, bool bAny) {
  int nFirst = -1, nLast = -1;
  for (size_t n = 0; bAny && n < gaCuePoint.size(); n++) {
    if (gaCuePoint[n].sFileName != sFileName) continue;
    if (nFirst < 0) nFirst = static_cast<int>(n);
    nLast = static_cast<int>(n);
  }
  updateAnalyzedFileArray(sFileName, nFirst, nLast);
}

// A marker's position: a whole number of sample frames, blank meaning 0. The
// digits are read exactly: the positions of long files lie beyond what a
// single-precision number holds.
bool markerPosition(const std::string& sText, int64_t& qPos) {
  qPos = 0;
  if (sText.empty()) return true;
  const char* pEnd = sText.data() + sText.size();
  const char* p = sText.data() + (sText[0] == '-' ? 1 : 0);
  if (p == pEnd || !std::all_of(p, pEnd, [](char c) { return c >= '0' && c <= '9'; })) return false;
  return std::from_chars(sText.data(), pEnd, qPos).ec == std::errc();
}

// The marker being read from a marker file.
struct tyMarker {
  bool bOpen = false;  // a marker line was read and its block not yet closed
  int nDepth = 0;      // the nesting depth at its marker line
  std::string sName;
  std::string sPos;
};

// A field line "key = value": the value goes to the marker's name or position.
void readMarkerField(const std::string& sLine, tyMarker& m) {
  const size_t nEq = sLine.find('=');
  const size_t nEq2 = sLine.find('=', nEq + 1);
  const std::string sKey = lowerCaseText(trimBlanks(sLine.substr(0, nEq)));
  const std::string sValue =
      trimBlanks(sLine.substr(nEq + 1, nEq2 == std::string::npos ? std::string::npos : nEq2 - nEq - 1));
  if (sKey.rfind("name", 0) == 0)
    m.sName = sValue;
  else if (sKey.rfind("pos", 0) == 0)
    m.sPos = sValue;
}

// ---- The WAV file as a chain of chunks.

// Little-endian reads at byte positions of an open file; false for any byte
// beyond its end.
struct tyChunkFile {
  std::ifstream f;
  int64_t qSize = 0;

  bool bytes(int64_t qPos, void* p, int64_t n) {
    if (qPos < 0 || n < 0 || qPos + n > qSize) return false;
    f.clear();
    f.seekg(qPos);
    f.read(static_cast<char*>(p), n);
    return f.gcount() == n;
  }
  bool u32(int64_t qPos, uint32_t& v) {
    unsigned char b[4];
    if (!bytes(qPos, b, 4)) return false;
    v = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
    return true;
  }
  bool s32(int64_t qPos, int32_t& v) {
    uint32_t u = 0;
    if (!u32(qPos, u)) return false;
    v = static_cast<int32_t>(u);
    return true;
  }
  bool u16(int64_t qPos, uint16_t& v) {
    unsigned char b[2];
    if (!bytes(qPos, b, 2)) return false;
    v = static_cast<uint16_t>(b[0] | (b[1] << 8));
    return true;
  }
  bool id(int64_t qPos, std::string& s) {
    char b[4];
    if (!bytes(qPos, b, 4)) return false;
    s.assign(b, 4);
    return true;
  }
};

// What the walk over the chunks has learned.
struct tyWavWalk {
  std::string sFileName;
  int64_t nSampleRate = 0;
  uint32_t nAvgBytesPerSec = 0;
  uint32_t nDataSize = 0;
  int nCuePointCount = 0;  // stated by the "cue " chunk
  bool bError = false;
};

// The end of a chunk's data with the pad byte that follows data of odd
// size (counted from the size, so a file that once left a pad out is still
// walked right).
int64_t paddedEnd(int64_t qData, int64_t nSize) { return qData + nSize + (nSize & 1); }

bool isChunkId(const std::string& sId) {
  for (char c : sId)
    if (c < 0x20 || c > 0x7E) return false;
  return true;
}

// Where the chunk after a "cue " or "LIST" chunk starts: past the pad byte
// of an odd size, unless the writer left the pad out and the next
// identifier stands right at the chunk's end (a pad byte is zero, which no
// identifier starts with).
int64_t posAfterCueOrList(tyChunkFile& r, int64_t qPos, int64_t nSize) {
  std::string sId;
  if ((nSize & 1) && r.id(qPos + 8 + nSize, sId) && isChunkId(sId)) return qPos + 8 + nSize;
  return paddedEnd(qPos + 8, nSize);
}

bool readFmtChunk(tyChunkFile& r, int64_t qPos, tyWavWalk& w) {
  uint16_t nFormatTag = 0, nChannels = 0, nBlockAlign = 0, nBits = 0;
  uint32_t nRate = 0;
  if (!r.u16(qPos + 8, nFormatTag) || !r.u16(qPos + 10, nChannels) || !r.u32(qPos + 12, nRate) ||
      !r.u32(qPos + 16, w.nAvgBytesPerSec) || !r.u16(qPos + 20, nBlockAlign) || !r.u16(qPos + 22, nBits))
    return false;
  grInfoAboutFile.nFileChannels = nChannels;
  w.nSampleRate = nRate;
  return true;
}

// The cue points of a "cue " chunk that mark places in the audio data;
// their names come from the labels of the "adtl" list.
void readCueChunk(tyChunkFile& r, int64_t qPos, int64_t nSize, tyWavWalk& w) {
  int32_t nCount = 0;
  if (!r.s32(qPos + 8, nCount)) return;
  w.nCuePointCount = nCount;
  const int64_t qEnd = qPos + 8 + nSize;
  int64_t e = qPos + 12;
  for (int n = 0; n < nCount && e + kCuePointEntryBytes <= qEnd; n++, e += kCuePointEntryBytes) {
    int32_t nId = 0, nSampleOffset = 0;
    std::string sChunk;
    if (!r.s32(e, nId) || !r.id(e + 8, sChunk) || !r.s32(e + 20, nSampleOffset)) return;
    if ((sChunk == "data" || sChunk == "DATA") && w.nSampleRate > 0)
      appendCuePoint(w.sFileName, nId, nSampleOffset, w.nSampleRate, "");
  }
}

void applyLabel(const std::string& sFileName, int32_t nCuePointId, const std::string& sText) {
  const std::string sKey = cuePointKey(sFileName, nCuePointId);
  for (tyCuePoint& rec : gaCuePoint) {
    if (rec.sKey != sKey) continue;
    rec.sName = trimBlanks(ansiTextToUtf8(sText));
    return;
  }
}

// The "labl" sub-chunks of an "adtl" list; sub-chunks that reach past the
// list are not read.
void readAdtlList(tyChunkFile& r, int64_t qPos, int64_t nSize, const std::string& sFileName) {
  const int64_t qEnd = qPos + 8 + nSize;
  int64_t p = qPos + 12;
  while (p + 8 <= qEnd) {
    std::string sId;
    int32_t nSubSize = 0;
    if (!r.id(p, sId) || !r.s32(p + 4, nSubSize) || nSubSize < 0 || p + 8 + nSubSize > qEnd) return;
    if ((sId == "labl" || sId == "LABL") && nSubSize >= 4) {
      int32_t nId = 0;
      std::string sText(static_cast<size_t>(nSubSize - 4), '\0');
      if (!r.s32(p + 8, nId) || !r.bytes(p + 12, sText.data(), nSubSize - 4)) return;
      sText.resize(std::strlen(sText.c_str()));  // the text ends at its zero byte
      applyLabel(sFileName, nId, sText);
    }
    p = paddedEnd(p + 8, nSubSize);
  }
}

// Walks the chunks from the file's first byte. A damaged chunk ends the walk
// with bError. Every chunk moves the walk forward, so no size can make it
// read a chunk twice.
void walkWavChunks(tyChunkFile& r, tyWavWalk& w) {
  int64_t qPos = 0;
  while (qPos < r.qSize) {
    std::string sId;
    uint32_t nSize = 0;
    if (!r.id(qPos, sId) || !r.u32(qPos + 4, nSize)) {  // a chunk header cut off by the end of the file
      w.bError = true;
      return;
    }
    const int64_t nSigned = static_cast<int32_t>(nSize);
    if (sId == "RIFF") {
      std::string sForm;
      if (!r.id(qPos + 8, sForm) || sForm != "WAVE") return;
      qPos += 12;
    } else if (sId == "fmt " || sId == "FMT " || sId == "data" || sId == "DATA") {
      // Sizes of format and data chunks count up to 4 GB.
      const bool bFmt = sId[0] == 'f' || sId[0] == 'F';
      if (bFmt && !readFmtChunk(r, qPos, w)) {
        w.bError = true;
        return;
      }
      // A data chunk that claims more than the file holds (a recording
      // cut short, or one whose sizes were never written) says nothing of
      // the length: the duration the decoder measured stays.
      const bool bFits = qPos + 8 + static_cast<int64_t>(nSize) <= r.qSize;
      if (!bFmt && bFits) w.nDataSize = nSize;
      // Data of odd size that ends the file may go without its pad byte:
      // the walk ends there, and what it read stands.
      if (!bFits) {
        w.bError = true;
        return;
      }
      qPos = paddedEnd(qPos + 8, static_cast<int64_t>(nSize));
    } else if (sId == "cue " || sId == "CUE ") {
      if (nSigned <= 4) {
        w.bError = true;
        return;
      }
      readCueChunk(r, qPos, nSigned, w);
      qPos = posAfterCueOrList(r, qPos, nSigned);
    } else if (sId == "LIST" || sId == "list") {
      if (nSigned < 0) {
        w.bError = true;
        return;
      }
      std::string sType;
      if (nSigned >= 4 && r.id(qPos + 8, sType) && (sType == "adtl" || sType == "ADTL"))
        readAdtlList(r, qPos, nSigned, w.sFileName);
      qPos = posAfterCueOrList(r, qPos, nSigned);
    } else {
      if (nSigned <= 0) {
        w.bError = true;
        return;
      }
      const int64_t qNext = paddedEnd(qPos + 8, nSigned);
      if (qNext > r.qSize) return;
      qPos = qNext;
    }
  }
}

}  // namespace

int analyzeMrkFile(const std::string& sFileName, uint32_t nChannel) {
  if (nChannel == 0) return -1;
  BASS_CHANNELINFO info{};
  return analyzeMrkFileAtRate(sFileName, BASS_ChannelGetInfo(nChannel, &info) ? info.freq : 0);
}

int analyzeMrkFileAtRate(const std::string& sFileName, int64_t nSampleRate) {
  const std::string sMrkFile = ignoreExtension(sFileName) + ".mrk";
  if (!FileExists(sMrkFile)) return -1;
  markFileCuePointsForRemoval(sFileName);
  tyTextFile f;
  if (!openTextFile(f, sMrkFile)) return -1;
  readByteOrderMark(f);

  int nCount = 0, nDepth = 0;
  bool bInMarkers = false;
  tyMarker m;
  std::string sLine;
  while (readTextLine(f, sLine)) {
    std::replace(sLine.begin(), sLine.end(), '\t', ' ');
    sLine = trimBlanks(sLine);
    if (!bInMarkers) {
      bInMarkers = sLine == "Markers";
      continue;
    }
    if (sLine == "{") {
      nDepth++;
    } else if (sLine == "}") {
      nDepth--;
      if (!m.bOpen || nDepth != m.nDepth) continue;
      nCount++;
      int64_t qPos = 0;
      if (nSampleRate > 0) {
        if (!markerPosition(m.sPos, qPos)) {
          nCount--;  // dropped; its marker line still stands
          continue;
        }
        appendCuePoint(sFileName, nCount, qPos, nSampleRate, m.sName);
      }
      m.bOpen = false;
    } else if (sLine.rfind("Marker", 0) == 0 && sLine != "Markers") {
      m = tyMarker{true, nDepth, "", ""};
    } else if (sLine.find('=') != std::string::npos) {
      readMarkerField(sLine, m);
    }
  }
  closeTextFile(f);
  compactCuePoints();
  noteAnalysedFile(sFileName, nCount >= 1);
  return nCount;
}

void analyzeWavFile(const std::string& sFileName) {
  if (!FileExists(sFileName)) return;
  markFileCuePointsForRemoval(sFileName);
  tyWavWalk w;
  w.sFileName = sFileName;
  tyChunkFile r;
  r.f.open(sFileName, std::ios::binary);
  if (r.f) {
    r.f.seekg(0, std::ios::end);
    r.qSize = static_cast<int64_t>(r.f.tellg());
    walkWavChunks(r, w);
    r.f.close();
    if (w.bError) w.nCuePointCount = 0;
    compactCuePoints();
  }
  tyInfoAboutFile& info = grInfoAboutFile;
  info.sFileName = sFileName;
  // Without a byte rate, or with one that gives a length no duration can
  // hold (a damaged header), the duration the stream gave stays. Worked out
  // in double precision: in single precision a file of some hours would be
  // a millisecond or more off the length its other readers give.
  if (w.nDataSize > 0 && w.nAvgBytesPerSec > 0) {
    const double dMs =
        std::floor(static_cast<double>(w.nDataSize) * 1000.0 / static_cast<double>(w.nAvgBytesPerSec) + 0.5);
    if (dMs <= static_cast<double>(std::numeric_limits<int>::max())) info.nFileDuration = static_cast<int>(dMs);
  }
  info.sFileTitle.clear();
  if (!w.bError) noteAnalysedFile(sFileName, w.nCuePointCount >= 1);
}

void forgetCuePointsOfFile(const std::string& sFileName) {
  markFileCuePointsForRemoval(sFileName);
  compactCuePoints();
}
