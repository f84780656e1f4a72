/*
 * Turns the bytes of a Standard MIDI File into one list of messages with times in milliseconds.
 * readSmfFile() loads the whole file and hands it to readSmf(), which checks the header, has
 * readTrack() collect each track's events at absolute ticks, merges them by tick and then converts
 * ticks to milliseconds in a single pass that follows the tempo changes. The first damage found
 * ends the reading with a reason in sError, and rSeq may by then be partly filled, so it counts
 * only after a true result.
 */
#include "SmfReader.h"

#include <algorithm>
#include <cerrno>
#include <iterator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kDefaultTempo = 500000;  // 120 quarter notes a minute
// Files larger than this are refused rather than read whole.
constexpr size_t kMaxFileBytes = 64u * 1024 * 1024;

// A reading position that keeps i <= n. has() compares with what is left instead of adding to i,
// so a huge length from the file cannot overflow it. be() does not check by itself: its callers
// ask has() first.
struct Cursor {
  const uint8_t* p;
  size_t n;
  size_t i = 0;
  bool has(size_t k) const { return n - i >= k; }
  uint32_t be(int nBytes) {
    uint32_t v = 0;
    for (int k = 0; k < nBytes; k++) v = (v << 8) | p[i++];
    return v;
  }
  // A variable-length quantity of at most four bytes; false when cut short or longer.
  bool vlq(uint32_t& v) {
    v = 0;
    for (int k = 0; k < 4; k++) {
      if (!has(1)) return false;
      const uint8_t b = p[i++];
      // Seven bits a byte, highest first: 83 60 gives 3 * 128 + 96 = 480.
      v = (v << 7) | (b & 0x7F);
      if (!(b & 0x80)) return true;
    }
    return false;
  }
};

struct RawEvent {
  int64_t nTick;
  int nTempo;  // > 0: a tempo change, with no bytes to send
  std::vector<uint8_t> aBytes;
};

int dataBytesOf(uint8_t nStatus) { return (nStatus & 0xF0) == 0xC0 || (nStatus & 0xF0) == 0xD0 ? 1 : 2; }

// One track chunk's events with their absolute ticks; nEndTick is where the track ends.
bool readTrack(Cursor c, std::vector<RawEvent>& aOut, int64_t& nEndTick, std::string& sError) {
  int64_t nTick = 0;
  uint8_t nRunning = 0;
  // Ends at the end-of-track event or, in a track without one, after the last byte. Bytes behind
  // an end-of-track event are ignored.
  while (c.has(1)) {
    uint32_t nDelta;
    if (!c.vlq(nDelta)) return sError = "damaged event time in a track", false;
    nTick += nDelta;
    if (!c.has(1)) return sError = "track ends inside an event", false;
    // Only looked at, not taken: under running status this byte is already the first data byte.
    // After 90 3C 64, an event of just 3C 00 is read as 90 3C 00.
    uint8_t nStatus = c.p[c.i];
    if (nStatus & 0x80) {
      c.i++;
    } else if (nRunning) {
      nStatus = nRunning;
    } else {
      return sError = "data byte without a status in a track", false;
    }
    if (nStatus == 0xFF) {
      nRunning = 0;
      if (!c.has(1)) return sError = "track ends inside a meta event", false;
      const uint8_t nType = c.p[c.i++];
      uint32_t nLen;
      if (!c.vlq(nLen) || !c.has(nLen)) return sError = "meta event longer than its track", false;
      if (nType == 0x51 && nLen == 3) {
        const int nTempo = static_cast<int>(c.be(3));
        // A tempo of 0 is dropped, since nTempo 0 marks an event that has bytes to send.
        if (nTempo > 0) aOut.push_back({nTick, nTempo, {}});
      } else {
        c.i += nLen;
      }
      if (nType == 0x2F) break;
    } else if (nStatus == 0xF0 || nStatus == 0xF7) {
      nRunning = 0;
      uint32_t nLen;
      if (!c.vlq(nLen) || !c.has(nLen)) return sError = "SysEx event longer than its track", false;
      RawEvent e{nTick, 0, {}};
      e.aBytes.reserve(nLen + 1);
      if (nStatus == 0xF0) e.aBytes.push_back(0xF0);  // F7 events carry their bytes as they are
      for (uint32_t k = 0; k < nLen; k++) e.aBytes.push_back(c.p[c.i++]);
      // An F7 event of length 0 is left out, so every event kept for sending has at least one
      // byte.
      if (!e.aBytes.empty()) aOut.push_back(std::move(e));
    } else if (nStatus >= 0xF0) {
      return sError = "system message that a file cannot hold", false;
    } else {
      nRunning = nStatus;
      const int nData = dataBytesOf(nStatus);
      if (!c.has(nData)) return sError = "track ends inside a channel message", false;
      RawEvent e{nTick, 0, {nStatus}};
      // The high bit is cleared so that a damaged data byte cannot go out as a status byte.
      for (int k = 0; k < nData; k++) e.aBytes.push_back(c.p[c.i++] & 0x7F);
      aOut.push_back(std::move(e));
    }
  }
  nEndTick = nTick;
  return true;
}

}  // namespace

bool readSmf(const uint8_t* pData, size_t nSize, SmfSequence& rSeq, std::string& sError) {
  rSeq = SmfSequence{};
  Cursor c{pData, nSize};
  if (!c.has(8) || std::string(reinterpret_cast<const char*>(pData), 4) != "MThd")
    return sError = "not a Standard MIDI File (no MThd header)", false;
  c.i = 4;
  const uint32_t nHeaderLen = c.be(4);
  if (nHeaderLen < 6 || !c.has(nHeaderLen)) return sError = "bad chunk length in the MThd header", false;
  // A header may be longer than the six bytes read here; the rest is skipped by going on from its
  // stated end.
  const size_t nHeaderEnd = c.i + nHeaderLen;
  rSeq.nFormat = static_cast<int>(c.be(2));
  c.be(2);  // the declared track count; the chunks found are what count
  const uint32_t nDivision = c.be(2);
  c.i = nHeaderEnd;
  if (rSeq.nFormat > 1) return sError = "format " + std::to_string(rSeq.nFormat) + " files are not played", false;
  double dTickMsSmpte = 0;
  // The top bit selects SMPTE time, with the negated frame rate in the high byte. E7 28 means 25
  // frames of 40 ticks, so 1 ms a tick, while 01 E0 means 480 ticks per quarter note.
  if (nDivision & 0x8000) {
    rSeq.bSmpte = true;
    rSeq.nFramesPerSec = -static_cast<int8_t>(nDivision >> 8);
    rSeq.nTicksPerUnit = static_cast<int>(nDivision & 0xFF);
    const int f = rSeq.nFramesPerSec;
    if ((f != 24 && f != 25 && f != 29 && f != 30) || rSeq.nTicksPerUnit == 0)
      return sError = "bad SMPTE division", false;
    dTickMsSmpte = 1000.0 / ((f == 29 ? 29.97 : f) * rSeq.nTicksPerUnit);
  } else {
    rSeq.nTicksPerUnit = static_cast<int>(nDivision);
    if (rSeq.nTicksPerUnit == 0) return sError = "division of 0 ticks per quarter note", false;
  }

  std::vector<RawEvent> aRaw;
  int64_t nEndTick = 0;
  while (c.has(1)) {
    if (!c.has(8)) return sError = "chunk header cut short", false;
    const std::string sId(reinterpret_cast<const char*>(c.p + c.i), 4);
    c.i += 4;
    const uint32_t nLen = c.be(4);
    if (!c.has(nLen)) return sError = "bad chunk length in a " + std::string(sId == "MTrk" ? "track" : "chunk"), false;
    if (sId == "MTrk") {
      int64_t nTrackEnd = 0;
      std::vector<RawEvent> aTrack;
      // The track gets a cursor over its own chunk only, so a damaged length inside it cannot run
      // on into the next chunk.
      if (!readTrack(Cursor{c.p + c.i, nLen}, aTrack, nTrackEnd, sError)) return false;
      nEndTick = std::max(nEndTick, nTrackEnd);
      aRaw.insert(aRaw.end(), std::make_move_iterator(aTrack.begin()), std::make_move_iterator(aTrack.end()));
      rSeq.nTracks++;
    }
    c.i += nLen;  // chunks of other kinds are skipped
  }
  if (rSeq.nTracks == 0) return sError = "no track in the file", false;

  // Tracks merge by time; at equal times the earlier track goes first.
  std::stable_sort(aRaw.begin(), aRaw.end(), [](const RawEvent& a, const RawEvent& b) { return a.nTick < b.nTick; });
  int64_t nTempoTick = 0;
  double dTempoMs = 0;
  int nTempo = kDefaultTempo;
  rSeq.aTempo.push_back({0, nTempo});
  // Counts from the last tempo change, so it holds only for ticks at or after nTempoTick; the loop
  // below keeps to that by going through the sorted events. At 480 ticks per quarter note and the
  // default tempo, tick 960 is at 1000 ms; if the tempo becomes 250000 there, tick 1440 is at 1000
  // + 480 * 250000 / 480000 = 1250 ms.
  auto msOf = [&](int64_t nTick) {
    if (rSeq.bSmpte) return static_cast<double>(nTick) * dTickMsSmpte;
    return dTempoMs + static_cast<double>(nTick - nTempoTick) * nTempo / (1000.0 * rSeq.nTicksPerUnit);
  };
  for (RawEvent& e : aRaw) {
    const double dMs = msOf(e.nTick);
    if (e.nTempo > 0) {
      if (rSeq.bSmpte) continue;  // SMPTE time does not follow the tempo
      dTempoMs = dMs;
      nTempoTick = e.nTick;
      nTempo = e.nTempo;
      // A change at the same time replaces the entry, so a tempo at tick 0 takes the place of the
      // default and no two entries share a start. The exact comparison works because msOf() adds 0
      // at the tick of the last change.
      if (rSeq.aTempo.back().dMs == dMs) rSeq.aTempo.back().nMicrosPerQn = nTempo;
      else rSeq.aTempo.push_back({dMs, nTempo});
    } else {
      rSeq.aEvents.push_back({dMs, std::move(e.aBytes)});
    }
  }
  rSeq.dLengthMs = std::max(msOf(nEndTick), rSeq.aEvents.empty() ? 0.0 : rSeq.aEvents.back().dMs);
  return true;
}

bool readSmfFile(const std::string& sFile, SmfSequence& rSeq, std::string& sError) {
  const int fd = open(sFile.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return sError = "cannot open the file", false;
  struct stat st {};
  std::vector<uint8_t> aData;
  // A directory can be opened for reading as well, so only a regular file is let through.
  bool bRead = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (bRead && static_cast<uint64_t>(st.st_size) > kMaxFileBytes) {
    close(fd);
    return sError = "file too large for a MIDI file", false;
  }
  if (bRead) aData.resize(static_cast<size_t>(st.st_size));
  // read() may give fewer bytes than asked for, so it is repeated until the buffer is full.
  // Getting 0 before that means the file has become shorter, which counts as a failure.
  for (size_t nDone = 0; bRead && nDone < aData.size();) {
    const ssize_t n = read(fd, aData.data() + nDone, aData.size() - nDone);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) bRead = false;
    else nDone += static_cast<size_t>(n);
  }
  close(fd);
  if (!bRead) return sError = "cannot read the file", false;
  return readSmf(aData.data(), aData.size(), rSeq, sError);
}

int smfTempoAt(const SmfSequence& rSeq, double dMs) {
  int nTempo = kDefaultTempo;
  for (const SmfTempo& t : rSeq.aTempo) {
    // The entries are in time order, so the last one starting at or before dMs holds: with starts
    // at 0 and 1000, a time of 999 takes the first and 1000 the second. A time before the first
    // entry gets the default.
    if (t.dMs > dMs) break;
    nTempo = t.nMicrosPerQn;
  }
  return nTempo;
}
