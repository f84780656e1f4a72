// Simulated DMX interfaces for tests: each answers as its kind does and
// records what was written to it, message by message (see Dmx.h).
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <mutex>

#include "DmxBackend.h"

namespace {

// Keeps a table of simulated devices in gDevs and drives it from two sides: ports opened by
// SimBackend, and the dmxSim functions a test calls. Bytes written through a SimPort are cut into
// messages or frames according to the device's kind and recorded. Requests of the label protocol
// are answered at once, through the receive callback given to open. Both sides take the one mutex
// gm and hold it while that callback runs. The mutex is not recursive, so the callback must not
// call a port or a dmxSim function on the same thread.
constexpr std::uint8_t kStart = 0x7E, kEnd = 0xE7;
constexpr int kMaxData = 600;  // longer announced lengths are noise
constexpr int kChannels = 512;
// Must stay a multiple of 8 and agree with the six bytes reportChanges starts from: 40 slots need
// 5 bytes of change bits, after one byte for the block number.
constexpr int kBlockSlots = 40;  // slots one change message covers

enum class tyKind { Label, OpenDmx, Other };

// The two PRO names must match exactly, while for "USB-RS485" the beginning is enough. A device of
// kind Other answers nothing; its writes are recorded as raw bytes.
tyKind kindOf(const std::string& s) {
  if (s == "DMX USB PRO" || s == "DMX USB PRO Mk2") return tyKind::Label;
  if (s == "USB <-> Serial" || s.rfind("USB-RS485", 0) == 0) return tyKind::OpenDmx;
  return tyKind::Other;
}

std::int64_t nowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Belongs to the device, not to the port: the records, calls and input levels outlive a close and
// are still there after the next open.
struct tySimState {
  tyDmxSimDevice def;
  tyKind kind = tyKind::Other;
  bool bOpen = false;
  int nFailsLeft = 0;
  DmxReceive fnReceive;
  // Holds a partial label message, or for Open DMX the part of the frame received since the break.
  std::vector<std::uint8_t> pending;  // bytes of a message not yet whole
  std::vector<tyDmxSimMessage> written;
  std::vector<std::string> calls;
  bool bAfterBreak = false;  // Open DMX: a break was sent, its frame follows
  std::uint8_t aIn[kChannels + 1] = {};    // input slots, 0 the start code
  std::uint8_t aSent[kChannels + 1] = {};  // as last reported in change mode
  // At -1 no label 8 message has come since the open, and dmxSimSetInput only stores the level.
  int nInputMode = -1;                     // label 8 data: 0 every frame, 1 changes only
  // Each is used up by one reply. With both set, the first reply is dropped and the next one is
  // corrupted.
  bool bDropReply = false, bCorruptReply = false;
};

std::mutex gm;
// Pointers from dev() lead into this vector, so they hold only while gm is held; ports keep the
// index instead.
std::vector<tySimState> gDevs;

// Under gm.
tySimState* dev(int n) { return n >= 0 && n < static_cast<int>(gDevs.size()) ? &gDevs[static_cast<size_t>(n)] : nullptr; }

void record(tySimState& s, int nLabel, std::vector<std::uint8_t> data) {
  s.written.push_back({nowNs(), nLabel, std::move(data)});
}

// Under gm: a framed reply into the receive queue, with the fault hooks.
void reply(tySimState& s, int nLabel, const std::vector<std::uint8_t>& data) {
  // Returning here leaves the fault flags set for the first reply after an open.
  if (!s.bOpen || !s.fnReceive) return;
  if (s.bDropReply) {
    s.bDropReply = false;
    return;
  }
  // The length goes low byte first: 300 data bytes are announced as 0x2C, 0x01.
  std::vector<std::uint8_t> m{kStart, static_cast<std::uint8_t>(nLabel), static_cast<std::uint8_t>(data.size() & 0xFF),
                              static_cast<std::uint8_t>(data.size() >> 8)};
  m.insert(m.end(), data.begin(), data.end());
  m.push_back(s.bCorruptReply ? 0x00 : kEnd);
  s.bCorruptReply = false;
  s.fnReceive(m.data(), m.size());
}

std::vector<std::uint8_t> inputFrame(const tySimState& s) {
  std::vector<std::uint8_t> d{0};  // status byte
  // The extra 1 is the start code in slot 0: with 512 input slots the frame is 1 + 1 + 512 = 514
  // bytes.
  d.insert(d.end(), s.aIn, s.aIn + std::clamp(s.def.nInputSlots, 0, kChannels) + 1);
  return d;
}

// Under gm: the changes since the last report as change messages, one per
// block of 40 slots that holds a change.
void reportChanges(tySimState& s) {
  // b counts groups of eight slots, so it goes 0, 5, 10 up to 60. The last block begins at slot
  // 480 and would run to 519, hence the check against kChannels below.
  for (int b = 0; b * 8 <= kChannels; b += kBlockSlots / 8) {
    std::vector<std::uint8_t> d(6, 0), values;
    d[0] = static_cast<std::uint8_t>(b);
    for (int i = 0; i < kBlockSlots; i++) {
      const int slot = b * 8 + i;
      if (slot > kChannels || s.aIn[slot] == s.aSent[slot]) continue;
      // If only slot 43 changed, b is 5 and i is 3: the data is 5, then 0x08 and four zero bytes,
      // then the new level.
      d[1 + i / 8] |= static_cast<std::uint8_t>(1 << (i % 8));
      values.push_back(s.aIn[slot]);
      // Marked as reported before the reply goes out, so a change lost to bDropReply is not sent
      // again.
      s.aSent[slot] = s.aIn[slot];
    }
    if (values.empty()) continue;
    d.insert(d.end(), values.begin(), values.end());
    reply(s, 9, d);
  }
}

// Under gm: a whole message written to a label-protocol interface.
void answer(tySimState& s, int nLabel, const std::vector<std::uint8_t>& data) {
  record(s, nLabel, data);
  switch (nLabel) {
    case 3: reply(s, 3, s.def.aParams); break;
    case 10: reply(s, 10, s.def.aSerialReply); break;
    case 14:
      if (s.def.nHardware >= 0) reply(s, 14, {static_cast<std::uint8_t>(s.def.nHardware)});
      break;
    case 8:
      if (data.empty()) break;
      s.nInputMode = data[0] ? 1 : 0;
      // Makes the present levels the baseline: in change mode, only what changes after this
      // message is reported.
      std::copy(s.aIn, s.aIn + kChannels + 1, s.aSent);
      if (s.nInputMode == 0) reply(s, 5, inputFrame(s));
      break;
    default: break;  // frames (6, 159) and the two-port set-up (13, 235) are only recorded
  }
}

// Under gm: takes what whole messages the pending bytes hold; a message
// whose end byte is wrong is dropped and the hunt for a start byte resumes
// after its start byte.
void parseLabelMessages(tySimState& s) {
  std::vector<std::uint8_t>& p = s.pending;
  std::size_t i = 0;
  while (i < p.size()) {
    if (p[i] != kStart) {
      i++;
      continue;
    }
    // An incomplete message ends the loop with i still on its start byte, so it stays pending for
    // the next write.
    if (p.size() - i < 4) break;
    const int n = p[i + 2] | p[i + 3] << 8;
    // Without this limit a stray start byte could announce up to 65535 bytes and hold back the
    // real messages behind it.
    if (n > kMaxData) {
      i++;
      continue;
    }
    // Four header bytes, n data bytes and the end byte: a request without data is 5 bytes long.
    if (p.size() - i < static_cast<std::size_t>(n) + 5) break;
    // Steps over one byte only, since a genuine message may begin inside the rejected one.
    if (p[i + 4 + n] != kEnd) {
      i++;
      continue;
    }
    answer(s, p[i + 1], std::vector<std::uint8_t>(p.begin() + static_cast<long>(i) + 4,
                                                  p.begin() + static_cast<long>(i) + 4 + n));
    i += static_cast<std::size_t>(n) + 5;
  }
  p.erase(p.begin(), p.begin() + static_cast<long>(i));
}

// Under gm: bytes on an Open DMX line. After a break they are a frame (the
// start code, then the channels); other bytes are kept as raw.
void takeLineBytes(tySimState& s, const std::uint8_t* p, int n) {
  if (!s.bAfterBreak) {
    record(s, -2, std::vector<std::uint8_t>(p, p + n));
    return;
  }
  s.pending.insert(s.pending.end(), p, p + n);
  // A frame counts as whole at 513 bytes, however the writes split it: 1 byte and then 512 give
  // one record. A shorter one is never recorded; the next end of a break discards it.
  if (s.pending.size() >= static_cast<std::size_t>(kChannels) + 1) {
    record(s, -1, std::move(s.pending));
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    s.pending.clear();
    s.bAfterBreak = false;
  }
}

// Holds only the device number and looks the state up under gm at each call, so after a close, or
// once the device is gone from the table, calls fail instead of touching old state.
class SimPort : public DmxPort {
 public:
  explicit SimPort(int nDev) : nDev_(nDev) {}
  int write(const std::uint8_t* p, int n, int) override {
    std::lock_guard<std::mutex> g(gm);
    tySimState* s = dev(nDev_);
    if (!s || !s->bOpen) return -1;
    if (s->kind == tyKind::Label) {
      s->pending.insert(s->pending.end(), p, p + n);
      parseLabelMessages(*s);
    } else if (s->kind == tyKind::OpenDmx) {
      takeLineBytes(*s, p, n);
    } else {
      record(*s, -2, std::vector<std::uint8_t>(p, p + n));
    }
    return n;
  }
  // Replies arrive through the callback from within write, so there is nothing for a reader thread
  // to fetch.
  bool needsReader() const override { return false; }
  bool purge(unsigned nMask) override { return call("purge " + std::to_string(nMask)); }
  bool reset() override { return call("reset"); }
  bool setDivisor(unsigned short n) override { return call("divisor " + std::to_string(n)); }
  bool setLine(unsigned char b, unsigned char st, unsigned char pa) override {
    return call("line " + std::to_string(b) + " " + std::to_string(st) + " " + std::to_string(pa));
  }
  bool setFlowControl(unsigned short n) override { return call("flow " + std::to_string(n)); }
  bool setRts(bool b) override { return call(std::string("rts ") + (b ? "1" : "0")); }
  bool setBreak(bool bOn) override {
    std::lock_guard<std::mutex> g(gm);
    tySimState* s = dev(nDev_);
    if (!s || !s->bOpen) return false;
    s->calls.push_back(bOn ? "break on" : "break off");
    // The frame starts when the break ends, so bytes left from an unfinished one are thrown away
    // here.
    if (!bOn) {
      s->bAfterBreak = true;
      s->pending.clear();
    }
    return true;
  }
  void setTimeouts(unsigned r, unsigned w) override {
    call("timeouts " + std::to_string(r) + " " + std::to_string(w));
  }
  void close() override {
    std::lock_guard<std::mutex> g(gm);
    tySimState* s = dev(nDev_);
    if (!s || !s->bOpen) return;
    s->calls.push_back("close");
    s->bOpen = false;
    // Cleared under gm: once close has returned, no reply can reach the former owner.
    s->fnReceive = nullptr;
    s->pending.clear();
    s->nInputMode = -1;
  }

 private:
  // Logs a control call in the order made; on a closed port it logs nothing and reports failure.
  bool call(const std::string& sCall) {
    std::lock_guard<std::mutex> g(gm);
    tySimState* s = dev(nDev_);
    if (!s || !s->bOpen) return false;
    s->calls.push_back(sCall);
    return true;
  }
  int nDev_;
};

class SimBackend : public DmxBackend {
 public:
  bool list(std::vector<tyDmxDeviceInfo>& out) override {
    std::lock_guard<std::mutex> g(gm);
    out.clear();
    for (const tySimState& s : gDevs) out.push_back({s.def.sDescription, s.def.sSerial});
    return true;
  }
  std::unique_ptr<DmxPort> open(int nIndex, DmxReceive fnReceive) override {
    std::lock_guard<std::mutex> g(gm);
    tySimState* s = dev(nIndex);
    // A second open of a device in use is refused without a log entry and without using up one of
    // the planned failures.
    if (!s || s->bOpen) return nullptr;
    // With nFailOpens at 2, the first two opens fail and the third succeeds.
    if (s->nFailsLeft > 0) {
      s->nFailsLeft--;
      s->calls.push_back("open failed");
      return nullptr;
    }
    s->bOpen = true;
    s->fnReceive = std::move(fnReceive);
    s->pending.clear();
    s->bAfterBreak = false;
    s->nInputMode = -1;
    s->calls.push_back("open");
    return std::make_unique<SimPort>(nIndex);
  }
};

void setDevices(const std::vector<tyDmxSimDevice>& devices) {
  std::lock_guard<std::mutex> g(gm);
  // Every record, input level and open state goes with the old table; ports still held must be
  // opened anew.
  gDevs.clear();
  for (const tyDmxSimDevice& d : devices) {
    tySimState s;
    s.def = d;
    s.kind = kindOf(d.sDescription);
    s.nFailsLeft = d.nFailOpens;
    gDevs.push_back(std::move(s));
  }
}

// "description=serial;..." from the environment.
std::vector<tyDmxSimDevice> devicesFromText(const char* sText) {
  std::vector<tyDmxSimDevice> out;
  std::string s = sText ? sText : "";
  std::size_t at = 0;
  while (at < s.size()) {
    std::size_t end = s.find(';', at);
    if (end == std::string::npos) end = s.size();
    const std::string one = s.substr(at, end - at);
    const std::size_t eq = one.find('=');
    // Empty entries are skipped and only the first "=" separates: "A=1;;B" gives A with serial 1
    // and B without a serial.
    if (!one.empty()) out.push_back(dmxSimDevice(one.substr(0, eq), eq == std::string::npos ? "" : one.substr(eq + 1)));
    at = end + 1;
  }
  return out;
}

// Runs fn under gm, with nullptr for an unknown number. The result is returned by value, so
// callers get copies they can use after the lock is released.
template <typename Fn>
auto withDev(int n, Fn fn) {
  std::lock_guard<std::mutex> g(gm);
  return fn(dev(n));
}

}  // namespace

std::unique_ptr<DmxBackend> dmxSimulatedBackend() {
  if (const char* s = std::getenv("JIX_DMX_SIMULATED")) setDevices(devicesFromText(s));
  return std::make_unique<SimBackend>();
}

tyDmxSimDevice dmxSimDevice(const std::string& sDescription, const std::string& sSerial) {
  tyDmxSimDevice d;
  d.sDescription = sDescription;
  d.sSerial = sSerial;
  // The last eight digits of the serial text, two to a byte, low byte first.
  std::string digits;
  for (char ch : sSerial)
    if (ch >= '0' && ch <= '9') digits += ch;
  // Trimming must come before the padding, whose count 8 - size() would wrap round for a longer
  // text.
  if (digits.size() > 8) digits = digits.substr(digits.size() - 8);
  digits.insert(0, 8 - digits.size(), '0');
  for (int i = 0; i < 4; i++) {
    // For the digits "00123456", at runs 6, 4, 2, 0 and the bytes become 0x56, 0x34, 0x12, 0x00.
    const std::size_t at = 6 - 2 * static_cast<std::size_t>(i);
    d.aSerialReply[static_cast<size_t>(i)] = static_cast<std::uint8_t>((digits[at] - '0') << 4 | (digits[at + 1] - '0'));
  }
  if (sDescription == "DMX USB PRO Mk2") d.nHardware = 2;
  return d;
}

void dmxSimUse(const std::vector<tyDmxSimDevice>& devices) {
  dmxUseBackend(std::make_unique<SimBackend>());
  setDevices(devices);
}

bool dmxSimActive() { return dynamic_cast<SimBackend*>(dmxBackend()) != nullptr; }

std::vector<tyDmxSimMessage> dmxSimWritten(int nDevice) {
  return withDev(nDevice, [](tySimState* s) { return s ? s->written : std::vector<tyDmxSimMessage>{}; });
}

int dmxSimWrittenCount(int nDevice) {
  return withDev(nDevice, [](tySimState* s) { return s ? static_cast<int>(s->written.size()) : 0; });
}

void dmxSimClearWritten(int nDevice) {
  withDev(nDevice, [](tySimState* s) {
    if (s) s->written.clear();
    return 0;
  });
}

std::vector<std::string> dmxSimCalls(int nDevice) {
  return withDev(nDevice, [](tySimState* s) { return s ? s->calls : std::vector<std::string>{}; });
}

void dmxSimClearCalls(int nDevice) {
  withDev(nDevice, [](tySimState* s) {
    if (s) s->calls.clear();
    return 0;
  });
}

// Slot 0, the start code, cannot be set, and of the level only the low byte is kept. In change
// mode a repeated level sends nothing; in every-frame mode each call sends a frame.
void dmxSimSetInput(int nDevice, int nChannel, int nLevel) {
  withDev(nDevice, [=](tySimState* s) {
    if (!s || nChannel < 1 || nChannel > kChannels) return 0;
    s->aIn[nChannel] = static_cast<std::uint8_t>(nLevel);
    if (s->nInputMode == 1) reportChanges(*s);
    else if (s->nInputMode == 0) reply(*s, 5, inputFrame(*s));
    return 0;
  });
}

// Sends whatever the input mode is, but only while the device is open; the frame uses up a waiting
// drop or corrupt flag.
void dmxSimSendInputFrame(int nDevice) {
  withDev(nDevice, [](tySimState* s) {
    if (s) reply(*s, 5, inputFrame(*s));
    return 0;
  });
}

// Passes the bytes on as they are, without framing or fault flags, so a test can send noise or
// split a message over several calls.
void dmxSimInject(int nDevice, const std::vector<std::uint8_t>& bytes) {
  withDev(nDevice, [&](tySimState* s) {
    if (s && s->bOpen && s->fnReceive) s->fnReceive(bytes.data(), bytes.size());
    return 0;
  });
}

// Input frames and change reports count as replies too, so whichever is sent next is the one lost.
void dmxSimDropNextReply(int nDevice) {
  withDev(nDevice, [](tySimState* s) {
    if (s) s->bDropReply = true;
    return 0;
  });
}

void dmxSimCorruptNextReply(int nDevice) {
  withDev(nDevice, [](tySimState* s) {
    if (s) s->bCorruptReply = true;
    return 0;
  });
}

bool dmxSimIsOpen(int nDevice) {
  return withDev(nDevice, [](tySimState* s) { return s && s->bOpen; });
}
