// Serial ports on termios: enumeration, raw-mode opening with the line
// settings, non-blocking reads and deadline-bound writes.
#include "Serial.h"
#include "Waits.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

// Sets a baud rate that has no Bxxx constant (SerialBaud.cpp, which may not
// see <termios.h>).
bool serialSetCustomBaud(int fd, int nBaudRate);

namespace {

// For 20 bytes serialWriteBytes allows 10 + 20 * 100 = 2010 ms for the whole call.
constexpr int kWriteDeadlineBaseMs = 10;
constexpr int kWriteDeadlinePerByteMs = 100;
constexpr unsigned char kXon = 0x11;
constexpr unsigned char kXoff = 0x13;

// Guards gPortFd and nothing else. It is not recursive, so code that holds it must not call fdOf
// or serialClosePort.
std::mutex gPortsLock;
std::map<int, int> gPortFd;  // port number -> descriptor

// Signalled at each opening or closing of a port.
const netwait::ChangeSignal& changes() {
  static const auto* p = new netwait::ChangeSignal;  // never freed: a port may close at exit
  return *p;
}
void signalChange() { changes().signal(); }

// Copies the descriptor out and drops the lock before the caller does its I/O, so a write waiting
// on a slow port does not hold up calls for other ports. A number not in the table gives -1, which
// the callers test for.
int fdOf(int nPortNo) {
  std::lock_guard<std::mutex> lock(gPortsLock);
  const auto it = gPortFd.find(nPortNo);
  return it == gPortFd.end() ? -1 : it->second;
}

bool envSet(const char* sName) {
  const char* s = std::getenv(sName);
  return s && *s && std::strcmp(s, "0") != 0;
}

// Taken from the monotonic clock so that setting the system time cannot stretch or cut short a
// write deadline.
int64_t monotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// The numbered devices /dev/<prefix><n>, in ascending n.
std::vector<std::string> numberedDevices(const std::string& sPrefix) {
  std::vector<std::pair<long, std::string>> found;
  if (DIR* d = opendir("/dev")) {
    while (dirent* e = readdir(d)) {
      const std::string sName = e->d_name;
      // The name must be longer than the prefix, so at least one character is left to be the
      // number.
      if (sName.size() <= sPrefix.size() || sName.compare(0, sPrefix.size(), sPrefix) != 0) continue;
      const std::string sNo = sName.substr(sPrefix.size());
      // Digits only: with the prefix "ttyS", "ttyS4" passes while "ttySAC0" is dropped.
      if (sNo.find_first_not_of("0123456789") != std::string::npos) continue;
      found.emplace_back(std::strtol(sNo.c_str(), nullptr, 10), "/dev/" + sName);
    }
    closedir(d);
  }
  // Pairs sort by the number first, so ttyS2 comes before ttyS10; sorting the paths as text would
  // turn them round.
  std::sort(found.begin(), found.end());
  std::vector<std::string> paths;
  for (const auto& f : found) paths.push_back(f.second);
  return paths;
}

// A built-in UART slot (/dev/ttyS<n>) exists for every possible port; only
// those with a known UART type are real ports. One that cannot be opened to
// ask counts as present, as for any other device.
bool uartKnown(const std::string& sPath) {
  const int fd = open(sPath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return serialProbePort(sPath);
  serial_struct ss{};
  // A device that refuses TIOCGSERIAL is treated like one of unknown type and left out.
  const bool bKnown = ioctl(fd, TIOCGSERIAL, &ss) == 0 && ss.type != PORT_UNKNOWN;
  close(fd);
  return bKnown;
}

// 0 marks a rate without a constant, such as 250000, and applySettings then goes through
// serialSetCustomBaud. No real rate can be mistaken for it, as B0 means hang up.
speed_t speedConstant(int nBaud) {
  switch (nBaud) {
    case 50: return B50;
    case 75: return B75;
    case 110: return B110;
    case 134: return B134;
    case 150: return B150;
    case 200: return B200;
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 1800: return B1800;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    case 460800: return B460800;
    case 500000: return B500000;
    case 576000: return B576000;
    case 921600: return B921600;
    case 1000000: return B1000000;
    case 1152000: return B1152000;
    case 1500000: return B1500000;
    case 2000000: return B2000000;
    default: return 0;
  }
}

tcflag_t dataBitsFlag(int nBits) {
  switch (nBits) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    default: return CS8;
  }
}

// The termios form of the settings, on top of raw mode.
bool applySettings(int fd, const tySerialSettings& r) {
  // Starts from the port's present settings, so every flag that depends on r has to be cleared
  // before it is set; otherwise a change of settings would keep parts of the old ones.
  termios t{};
  if (tcgetattr(fd, &t) != 0) return false;
  // Without raw mode the line discipline turns CR into LF and echoes, so a
  // receiver would never see byte 13.
  cfmakeraw(&t);
  t.c_cflag |= CLOCAL | CREAD;
  // CSIZE is a field of several bits, not a single flag: CS7 or'ed onto the CS8 that cfmakeraw
  // leaves would still read as CS8.
  t.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
  t.c_cflag |= dataBitsFlag(r.nDataBits);
  t.c_iflag &= ~(INPCK | IXON | IXOFF | IXANY);
  // CMSPAR makes the parity bit constant, and PARODD then selects mark (3) over space (4). Any
  // other code leaves parity off.
  switch (r.nParity) {
    case 1: t.c_cflag |= PARENB | PARODD; break;
    case 2: t.c_cflag |= PARENB; break;
    case 3: t.c_cflag |= PARENB | CMSPAR | PARODD; break;
    case 4: t.c_cflag |= PARENB | CMSPAR; break;
    default: break;
  }
  if (r.nParity >= 1 && r.nParity <= 4) t.c_iflag |= INPCK;
  // termios knows no 1.5 stop bits: anything but one gives two.
  if (r.fStopBits != 1.0f) t.c_cflag |= CSTOPB;
  if (r.nHandshaking == 2) t.c_cflag |= CRTSCTS;
  // With XON/XOFF the driver acts on received bytes 0x11 and 0x13 itself and does not pass them to
  // the reader, so this mode does not suit binary data that may contain them.
  if (r.nHandshaking == 3) {
    t.c_iflag |= IXON | IXOFF;
    t.c_cc[VSTART] = kXon;
    t.c_cc[VSTOP] = kXoff;
  }
  // cfmakeraw sets VMIN to 1. With both at 0 a read returns at once with whatever is there, even
  // nothing.
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  const speed_t nSpeed = speedConstant(r.nBaudRate);
  if (nSpeed != 0 && cfsetspeed(&t, nSpeed) != 0) return false;
  if (tcsetattr(fd, TCSANOW, &t) != 0) return false;
  // Has to follow tcsetattr, which writes the speed held in t as well: a custom rate set earlier
  // would be overwritten by the one read at the start.
  if (nSpeed == 0 && !serialSetCustomBaud(fd, r.nBaudRate)) return false;
  return true;
}

// A modem line on or off; a pseudo-terminal has none and refuses with
// ENOTTY or EINVAL, which is no failure.
bool modemLine(int fd, int nBit, bool bOn) {
  // Lets serialSetRTS and serialSetDTR hand over the result of fdOf unchecked; a port that is not
  // open gives false.
  if (fd < 0) return false;
  int nBits = nBit;
  // TIOCMBIS and TIOCMBIC touch only the bits named, so changing RTS leaves DTR as it was, and the
  // other way round.
  if (ioctl(fd, bOn ? TIOCMBIS : TIOCMBIC, &nBits) == 0) return true;
  return errno == ENOTTY || errno == EINVAL;
}

bool setModemLine(int fd, int nBit, tySerialLine state) {
  // A flow-controlled line is left alone and counts as success, since under CRTSCTS the driver
  // moves RTS.
  return state == tySerialLine::kFlowControlled || modemLine(fd, nBit, state == tySerialLine::kHigh);
}

// The settings, and each modem line as the settings ask.
bool applyLine(int fd, const tySerialSettings& r) {
  if (!applySettings(fd, r)) return false;
  const tySerialLines lines = serialLinesFor(r);
  return setModemLine(fd, TIOCM_RTS, lines.rts) && setModemLine(fd, TIOCM_DTR, lines.dtr);
}

// Decodes one UTF-8 character at s[i]; -1 for a malformed sequence (one
// byte consumed).
long nextCodePoint(const std::string& s, size_t& i) {
  // The caller must ensure i < s.size(). The bytes E2 82 AC start with cp = 2, then give 2 * 64 +
  // 2 = 130 and 130 * 64 + 44 = 8364, which is U+20AC.
  const unsigned char c = static_cast<unsigned char>(s[i++]);
  if (c < 0x80) return c;
  int n = 0;
  long cp = 0;
  if ((c & 0xE0) == 0xC0) { n = 1; cp = c & 0x1F; }
  else if ((c & 0xF0) == 0xE0) { n = 2; cp = c & 0x0F; }
  else if ((c & 0xF8) == 0xF0) { n = 3; cp = c & 0x07; }
  else return -1;
  for (int k = 0; k < n; k++) {
    // The byte that breaks a sequence is not consumed: E2 41 gives -1, and the next call decodes
    // 41 as "A".
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return -1;
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return cp;
}

int cp1252Byte(long cp) {
  // In these ranges the code page and Unicode agree, so U+00E9 is byte E9. The codes 0x80 to 0x9F
  // fall through to the table and end as "?", unlike in toAnsiByte of NetText.cpp, which passes
  // them on as bytes.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  static const std::pair<long, int> kHigh[] = {
      {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85}, {0x2020, 0x86},
      {0x2021, 0x87}, {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A}, {0x2039, 0x8B}, {0x0152, 0x8C},
      {0x017D, 0x8E}, {0x2018, 0x91}, {0x2019, 0x92}, {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95},
      {0x2013, 0x96}, {0x2014, 0x97}, {0x02DC, 0x98}, {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B},
      {0x0153, 0x9C}, {0x017E, 0x9E}, {0x0178, 0x9F}};
  for (const auto& h : kHigh)
    if (h.first == cp) return h.second;
  return '?';
}

}  // namespace

tySerialLines serialLinesFor(const tySerialSettings& r) {
  tySerialLines lines{r.nRTSEnable == 1 ? tySerialLine::kHigh : tySerialLine::kLow,
                      r.nDTREnable == 1 ? tySerialLine::kHigh : tySerialLine::kLow};
  // Handshaking overrides nRTSEnable only for codes 1 and 2; with none or XON/XOFF the choice made
  // above stands.
  if (r.nHandshaking == 1) lines.rts = tySerialLine::kHigh;
  if (r.nHandshaking == 2) lines.rts = tySerialLine::kFlowControlled;
  return lines;
}

std::vector<std::string> serialListPorts() {
  std::vector<std::string> aPorts;
  if (!envSet("JIX_SERIAL_NO_SYSTEM_PORTS")) {
    for (const std::string& s : numberedDevices("ttyS"))
      if (uartKnown(s)) aPorts.push_back(s);
    for (const char* sPrefix : {"ttyUSB", "ttyACM"})
      for (const std::string& s : numberedDevices(sPrefix))
        if (serialProbePort(s)) aPorts.push_back(s);
  }
  if (const char* sExtra = std::getenv("JIX_SERIAL_EXTRA_PORTS")) {
    std::string sList = sExtra;
    size_t nFrom = 0;
    // The <= lets the last piece through, and nFrom = nTo + 1 then ends the loop. For
    // "/dev/pts/3:/dev/pts/4" (21 characters) nFrom runs 0, 11, 22. Empty pieces are skipped, and
    // a path already found above is listed a second time.
    while (nFrom <= sList.size()) {
      size_t nTo = sList.find(':', nFrom);
      if (nTo == std::string::npos) nTo = sList.size();
      const std::string s = sList.substr(nFrom, nTo - nFrom);
      if (!s.empty() && serialProbePort(s)) aPorts.push_back(s);
      nFrom = nTo + 1;
    }
  }
  return aPorts;
}

bool serialProbePort(const std::string& sPath) {
  const int fd = open(sPath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0) {
    // A path that opens but is no terminal, such as a regular file, does not count as a port.
    const bool bTty = isatty(fd);
    close(fd);
    return bTty;
  }
  return errno == EACCES || errno == EBUSY || errno == EIO || errno == EPERM;
}

bool serialOpenPort(int nPortNo, const std::string& sPath, const tySerialSettings& rSettings) {
  // Comes before the open because the old descriptor's lock and TIOCEXCL could refuse the same
  // device, and before gPortsLock is taken because serialClosePort takes it too. If the open then
  // fails, the number stays closed.
  serialClosePort(nPortNo);
  // O_NOCTTY keeps the port from becoming the process's controlling terminal, and O_NONBLOCK keeps
  // the open from waiting for a carrier.
  const int fd = open(sPath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  // TIOCEXCL keeps other programs out, but not root; the lock keeps out
  // every cooperating program, root's included.
  const bool bOk = isatty(fd) && flock(fd, LOCK_EX | LOCK_NB) == 0 && ioctl(fd, TIOCEXCL) == 0 &&
                   applyLine(fd, rSettings);
  if (bOk) tcflush(fd, TCIOFLUSH);
  if (!bOk) {
    close(fd);
    return false;
  }
  std::lock_guard<std::mutex> lock(gPortsLock);
  // Entered only once the device is locked and configured, so no other call can reach a half-set
  // port by its number.
  gPortFd[nPortNo] = fd;
  signalChange();
  return true;
}

bool serialChangeSettings(int nPortNo, const tySerialSettings& rSettings) {
  const int fd = fdOf(nPortNo);
  // When a step fails the port stays open under its number, and the steps that had succeeded stay
  // in force.
  if (fd < 0 || !applyLine(fd, rSettings)) return false;
  // Bytes taken at the old settings mean nothing at the new ones.
  tcflush(fd, TCIOFLUSH);
  return true;
}

bool serialIsPortOpen(int nPortNo) { return fdOf(nPortNo) >= 0; }

void serialClosePort(int nPortNo) {
  int fd = -1;
  {
    std::lock_guard<std::mutex> lock(gPortsLock);
    const auto it = gPortFd.find(nPortNo);
    if (it == gPortFd.end()) return;
    fd = it->second;
    // Erased under the lock and closed after it: of two threads closing the same number only one
    // finds the entry, so the descriptor is closed once.
    gPortFd.erase(it);
  }
  close(fd);  // the lock and TIOCEXCL go with the descriptor
  signalChange();
}

void serialCloseAllPorts() {
  std::map<int, int> aAll;
  {
    std::lock_guard<std::mutex> lock(gPortsLock);
    // The swap empties the table in one step, so a concurrent serialClosePort finds no entry and
    // cannot close a descriptor again.
    aAll.swap(gPortFd);
  }
  for (const auto& p : aAll) close(p.second);
  signalChange();
}

bool serialWaitForInput(const std::vector<int>& aPortNos, int nWakeFd, int nTimeoutMs) {
  std::vector<pollfd> fds;
  {
    std::lock_guard<std::mutex> lock(gPortsLock);
    // Taken under the same lock as the lookups: a port opened before this block is already in the
    // table, and one opened after it signals after this call.
    changes().takeInto(fds);
    for (int nPortNo : aPortNos) {
      const auto it = gPortFd.find(nPortNo);
      if (it != gPortFd.end()) fds.push_back({it->second, POLLIN, 0});
    }
  }
  if (nWakeFd >= 0) fds.push_back({nWakeFd, POLLIN, 0});
  // Waits without gPortsLock, so ports can be opened, closed and written meanwhile. The set of
  // descriptors is fixed for this wait; a newly opened port is included from the next call on.
  return netwait::waitReadable(fds, nTimeoutMs);
}

int serialBytesWaiting(int nPortNo) {
  const int fd = fdOf(nPortNo);
  if (fd < 0) return 0;
  int n = 0;
  if (ioctl(fd, FIONREAD, &n) != 0) return 0;
  return n;
}

int serialReadBytes(int nPortNo, unsigned char* pBuffer, int n) {
  const int fd = fdOf(nPortNo);
  if (fd < 0) return -1;
  if (n <= 0) return 0;
  const ssize_t r = read(fd, pBuffer, static_cast<size_t>(n));
  // A failed read, such as EAGAIN on an empty queue, counts as 0 bytes; -1 is kept for a port that
  // is not open.
  return r < 0 ? 0 : static_cast<int>(r);
}

int serialWriteBytes(int nPortNo, const unsigned char* pData, int n) {
  const int fd = fdOf(nPortNo);
  if (fd < 0) return -1;
  if (n <= 0) return 0;
  // One deadline for the whole call, not renewed by progress. The cast comes before the product
  // because 100 * n passes the range of int from about 21 million bytes.
  const int64_t qDeadline = monotonicMs() + kWriteDeadlineBaseMs + static_cast<int64_t>(kWriteDeadlinePerByteMs) * n;
  int nDone = 0;
  while (nDone < n) {
    const ssize_t w = write(fd, pData + nDone, static_cast<size_t>(n - nDone));
    if (w > 0) {
      // Counts bytes the driver has accepted, which may not have left the line yet.
      nDone += static_cast<int>(w);
      continue;
    }
    // A full queue or an interrupting signal leads to a wait and another try; any other error ends
    // the write with the count so far.
    if (w < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) break;
    const int64_t qLeft = qDeadline - monotonicMs();
    if (qLeft <= 0) break;  // the port cannot take it in time: cut short
    pollfd p{fd, POLLOUT, 0};
    // The result is not needed: the next write shows whether there is room, and the time left is
    // worked out again if there is none.
    poll(&p, 1, static_cast<int>(qLeft));
  }
  return nDone;
}

int serialWriteText(int nPortNo, const std::string& sText) {
  // The text "AB", a zero byte and "C" sends 2 bytes.
  const size_t nLen = std::min(sText.size(), std::strlen(sText.c_str()));
  return serialWriteBytes(nPortNo, reinterpret_cast<const unsigned char*>(sText.data()), static_cast<int>(nLen));
}

bool serialSetRTS(int nPortNo) { return modemLine(fdOf(nPortNo), TIOCM_RTS, true); }
bool serialSetDTR(int nPortNo) { return modemLine(fdOf(nPortNo), TIOCM_DTR, true); }

std::string serialToAnsi(const std::string& sUtf8) {
  std::string out;
  // Enough for any input, as each character takes at least one UTF-8 byte and gives exactly one
  // byte here.
  out.reserve(sUtf8.size());
  for (size_t i = 0; i < sUtf8.size();) {
    const long cp = nextCodePoint(sUtf8, i);
    out += static_cast<char>(cp < 0 ? '?' : cp1252Byte(cp));
  }
  return out;
}
