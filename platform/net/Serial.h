#pragma once
// The Linux serial-port layer on termios. Ports are named by their device
// path ("/dev/ttyUSB0") and opened under a number the caller chooses; every
// call after the open takes that number. Reads never block (the caller asks
// only for bytes already waiting); a write gives up silently after 10 ms
// plus 100 ms per byte. Every descriptor is close-on-exec.
//
// Thread use: a port may be read by one thread while another writes to it;
// the number table is guarded inside the layer.
#include <string>
#include <vector>

// Line settings, in the codes the program keeps them.
struct tySerialSettings {
  int nBaudRate{9600};
  int nParity{0};        // 0 none, 1 odd, 2 even, 3 mark, 4 space (parity checked)
  int nDataBits{8};      // 5 to 8
  float fStopBits{1.0f}; // 1; 2 and 1.5 both give two stop bits
  int nHandshaking{0};   // 0 none, 1 RTS held on, 2 RTS/CTS, 3 XON/XOFF
  int nInBufferSize{0};  // queue sizes: the kernel's own are kept
  int nOutBufferSize{0};
  int nRTSEnable{0};     // 1: RTS raised where the handshaking leaves it to the program
  int nDTREnable{0};     // 1: DTR raised, else lowered
};

// The state a modem line is put in at each open and settings change: the
// kernel raises both lines whenever a port opens, so each is set either way.
enum class tySerialLine { kLow, kHigh, kFlowControlled };
struct tySerialLines {
  tySerialLine rts;
  tySerialLine dtr;
};
// RTS: held on with handshaking 1; the driver's under RTS/CTS (it lowers the
// line to hold the far end back); otherwise on exactly when nRTSEnable is 1.
// DTR: on exactly when nDTREnable is 1.
tySerialLines serialLinesFor(const tySerialSettings& r);

// ---- Enumeration. The ports present, in ascending order: /dev/ttyS<n>
// whose UART type is known, /dev/ttyUSB<n>, /dev/ttyACM<n>, then the paths
// listed (separated by ':') in the environment variable
// JIX_SERIAL_EXTRA_PORTS. With JIX_SERIAL_NO_SYSTEM_PORTS set to a
// non-empty value other than "0" only the listed paths are looked at (so a
// test sees no port of the machine it runs on).
std::vector<std::string> serialListPorts();
// Whether the device at sPath counts as present: it opens, or its open fails
// because it is busy, access is denied or it does not answer (EACCES,
// EBUSY, EIO, EPERM).
bool serialProbePort(const std::string& sPath);

// ---- Ports by number. Opens sPath raw (no echo, no line editing, no
// CR/LF translation), exclusive (TIOCEXCL and an flock), with the settings;
// a port already open under the number is closed first; the modem lines
// as serialLinesFor gives them. false when any step fails (the device is
// then closed).
bool serialOpenPort(int nPortNo, const std::string& sPath, const tySerialSettings& rSettings);
// New settings for a port that is open, set on it as it stays open (a close
// and reopen at once can find the port still locked while another thread's
// wait holds the old descriptor), the line emptied as by an open; false when
// it is not open or a step fails.
bool serialChangeSettings(int nPortNo, const tySerialSettings& rSettings);
bool serialIsPortOpen(int nPortNo);
void serialClosePort(int nPortNo);
void serialCloseAllPorts();
// Bytes waiting to be read; 0 when none or the port is not open.
int serialBytesWaiting(int nPortNo);
// Reads up to n bytes that are waiting; the count read (0 none, -1 not open).
int serialReadBytes(int nPortNo, unsigned char* pBuffer, int n);
// Waits until one of the ports numbered has bytes to read (or has hung up),
// a port is opened or closed, nWakeFd (when >= 0) is readable, or nTimeoutMs
// ms passed (-1: no limit); false when it timed out. For the reading thread,
// between its reads.
bool serialWaitForInput(const std::vector<int>& aPortNos, int nWakeFd, int nTimeoutMs);
// Writes n bytes within the port's write deadline; the count written (-1
// not open).
int serialWriteBytes(int nPortNo, const unsigned char* pData, int n);
// Writes the bytes of sText up to its first zero byte.
int serialWriteText(int nPortNo, const std::string& sText);
// Raise RTS or DTR. A pseudo-terminal has no modem lines: that refusal
// counts as success.
bool serialSetRTS(int nPortNo);
bool serialSetDTR(int nPortNo);

// ---- Text. The Windows-1252 bytes of a UTF-8 text, one per character;
// characters the code page lacks become "?".
std::string serialToAnsi(const std::string& sUtf8);
