// The diagnostic file: a plain-text snapshot of the program's state that a
// user can send for support, written in one pass without taking any lock;
// and the temporary trace file, a rolling heartbeat of the control thread.
#include "mainwin/Diagnostic.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "audio/VUDisplay.h"
#include "common/Decoders.h"
#include "common/StringUtils.h"
#include "control/MTC.h"
#include "control/SMSControl.h"
#include "devmap/DevMapHandler.h"
#include "model/SharedConsts.h"
#include "platform/audio/JixAudio.h"
#include "platform/gui/Gui.h"
#include "platform/sys/Sys.h"
#include "playback/LockTable.h"
#include "playback/WorkerThreads.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/CueFileLifecycle.h"
#include "prodfile/CueFileText.h"
#include "startup/Fonts.h"
#include "startup/Globals.h"
#include "startup/Monitors.h"
#include "startup/Prefs.h"
#include "startup/StartUp.h"
#include "startup/StartUpPhases.h"
#include "startup/Tracing.h"
#include "video/XVideoSetup.h"

std::string gsTempTraceFile;

namespace {

constexpr int kTempTraceMaxLines = 2500;
int gnTempTraceLines = 0;

std::string two(int n) {
  char b[16];
  std::snprintf(b, sizeof b, "%02d", n);
  return b;
}

std::string fixed(double d, int nDecimals) {
  char b[64];
  std::snprintf(b, sizeof b, "%.*f", nDecimals, d);
  return b;
}

std::string hex(unsigned long n) {
  char b[32];
  std::snprintf(b, sizeof b, "%lX", n);
  return b;
}

std::string stampOf(const tySysDateTime& t) {
  return std::to_string(t.year) + "-" + two(t.month) + "-" + two(t.day) + "_" + two(t.hour) + two(t.minute) +
         two(t.second);
}

// The running program's full path.
std::string programFileName() {
  std::string buf(4096, '\0');
  const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) return "";
  buf.resize(static_cast<size_t>(n));
  return buf;
}

// Seconds since 1970 on the local wall clock, as the session id counts.
long long localSeconds(time_t t) {
  tm local{};
  localtime_r(&t, &local);
  return static_cast<long long>(t) + local.tm_gmtoff;
}

std::string pointerText(const void* p) { return std::to_string(reinterpret_cast<uintptr_t>(p)); }

std::string secondsSinceStart(int64_t qMs) { return fixed(double(qMs - gqStartTime) / 1000.0, 3); }

// Writes lines ended by CR LF into the open file.
struct tyDiagWriter {
  std::FILE* fp;
  void line(const std::string& s) {
    std::fwrite(s.data(), 1, s.size(), fp);
    std::fwrite("\r\n", 1, 2, fp);
  }
  void lines(const std::string& text) {
    size_t from = 0;
    for (;;) {
      const size_t lf = text.find('\n', from);
      std::string one = text.substr(from, lf == std::string::npos ? std::string::npos : lf - from);
      if (!one.empty() && one.back() == '\r') one.pop_back();
      line(one);
      if (lf == std::string::npos) return;
      from = lf + 1;
    }
  }
  void fileLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    for (std::string s; std::getline(in, s);) {
      if (!s.empty() && s.back() == '\r') s.pop_back();
      if (s.rfind("\xEF\xBB\xBF", 0) == 0) s.erase(0, 3);
      line(s);
    }
  }
};

std::string driverKeyword(int nDriver) {
  switch (nDriver) {
    case 1: return "BASS_DS";
    case 2: return "BASS_WASAPI";
    case 3: return "BASS_ASIO";
    case 4: return "SMS_ASIO";
    default: return "";
  }
}

void writeVersions(tyDiagWriter& w, const std::string& sStamp) {
  w.line("JIX 11 Diagnostics " + sStamp);
  w.line("JIX session started at " + gsStartDateTime);
  w.line("JIX Version: 11.5.3 (x86)  Build " + grBuild.sBuildDateTime);
  w.line(std::string("Compiler Version: ") + std::to_string(__GNUC__ * 10000 + __GNUC_MINOR__ * 100 +
                                                             __GNUC_PATCHLEVEL__));
  w.line("OS Version: " + gsOSVersion);
  w.line("gnTimePeriod = " + std::to_string(gnTimePeriod));
  w.line("BASS Version: $" + hex(BASS_GetVersion()) + ", BASS Mixer Version: $" + hex(BASS_Mixer_GetVersion()) +
         ", BASS ASIO Version: $" + hex(BASS_ASIO_GetVersion()) + ", BASS Encoder Version: $" +
         hex(BASS_Encode_GetVersion()));
  // The kit is started by the first video opened with it.
  if (gbXVideoInitialised) {
    w.line("xVideo Version: " + gsXVideoVersion);
    w.line("xVideo Plugins Folder: " + gsXVideoPluginsFolder);
    w.line("CoreSplitter.dll = " + std::to_string(gnXVideoCoreSplitterPlugin));
    w.line("CoreDecoder.dll = " + std::to_string(gnXVideoCoreDecoderPlugin));
  } else {
    w.line("xVideo not initialized");
  }
  w.line("gnMediaInfoLib=" + pointerText(gnMediaInfoLib));
}

void writeEnvironment(tyDiagWriter& w) {
  w.line("<---- ENVIRONMENT ---->");
  w.line("Computer name: " + sysComputerName());
  w.line("CPU name: " + sysCpuBrand());
  w.line("Vendor: " + sysCpuVendor());
  w.line("Available cores: " + std::to_string(std::thread::hardware_concurrency()));
  const tySysMemory m = sysMemoryStatus();
  w.line("Total system memory: " + fixed(double(m.totalPhys) / 1073741824.0, 2) + " GB");
  w.line("Available system memory: " + fixed(double(m.availPhys) / 1073741824.0, 2) + " GB");
  w.line("User name: " + sysUserName());
  w.line("ProgramFilename = " + programFileName());
  w.line("gsAppPath = " + gsAppPath);
  w.line("gsTempFolderPath = " + gsTempFolderPath);
  w.line("gsAppDataPath = " + gsAppDataPath);
  w.line("gsDevMapsPath = " + gsDevMapsPath);
  w.line("gsCommonAppDataPath = " + gsCommonAppDataPath);
  w.line("gnMonitors = " + std::to_string(gnMonitors));
  w.line("gnRealMonitors = " + std::to_string(gnRealMonitors));
  for (int n = 1; n <= gnMonitors && n < static_cast<int>(gaMonitors.size()); ++n) {
    const tyMonitor& r = gaMonitors[n];
    w.line("gaMonitors(" + std::to_string(n) + ")\\nLeft=" + std::to_string(r.nLeft) + ", \\nTop=" +
           std::to_string(r.nTop) + ", \\nWidth=" + std::to_string(r.nWidth) + ", \\nHeight=" +
           std::to_string(r.nHeight));
  }
  // The timecode counter's report, once a timecode production has asked for it.
  if (grQPC.bInitialised)
    for (const std::string& s : splitAt(grQPC.sInfo, '\n')) w.line("QPC Info: " + trimBlanks(s));
  w.line(std::string("gbFTD2XXAvailable=") + (gbFTD2XXAvailable ? "1" : "0"));
  w.line(std::string("gbDMXAvailable=") + (gbDMXAvailable ? "1" : "0"));
  w.line(std::string("DTMA\\bVideoCodecs=") + (gnDTMAVideoCodecs ? "#True" : "#False"));
}

void writeFontAndCurrentInfo(tyDiagWriter& w) {
  w.line("<---- FONT INFO ---->");
  const int nDpi = int(guiStarted() ? guiLogicalDPI() : 96.0);
  w.line("LogPixelsX=" + std::to_string(nDpi) + ", LogPixelsY=" + std::to_string(nDpi) + ", _ScaleDPI_X_=" +
         fixed(_ScaleDPI_X_, 2) + ", _ScaleDPI_Y_=" + fixed(_ScaleDPI_Y_, 2));
  w.line("gsDefFontName=" + gsDefFontName + ", gnDefFontSize=" + std::to_string(gnDefFontSize) +
         ", gdFontScale=" + fixed(gdFontScale, 4));
  w.line("<---- CURRENT INFO ---->");
  w.line("gsCueFile = " + gsCueFile);
  w.line("grProd\\sTitle = " + grProd.sTitle);
  w.line("grProd\\sDevMapName = " + grProd.sDevMapName);
  w.line(std::string("gnOperMode = ") + (gnOperMode == 1 ? "Performance" : "Design"));
  // Only once the outside audio server has answered with its version.
  if (!grSMSInfo.sVersion.empty())
    w.line("SMS Version = " + grSMSInfo.sVersion + ", Inputs = " + std::to_string(grSMSInfo.nInputs) +
           ", Outputs = " + std::to_string(grSMSInfo.nOutputs) + ", Playbacks = " +
           std::to_string(grSMSInfo.nPlaybacks));
}

void writeCueFileImage(tyDiagWriter& w) {
  w.line("<---- CUE FILE IMAGE ---->");
  w.line("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  tyXMLOut out;
  out.fp = w.fp;
  // The writers' nesting level is the thread's own: the root element starts
  // at the left margin as in the file, on a thread that has written none.
  gnXMLTagDepth = -1;
  writeTag(out, "Production");
  unloadProd(out, false, "", false);
  unloadCtrlSetup(out);
  unloadGrid(out, false, false, false);
  writeUnTag(out, "Production");
}

void writeDeviceMaps(tyDiagWriter& w, bool bOriginal) {
  if (bOriginal) {
    w.line("<---- ORIGINAL DEVICE MAPS ---->");
    // The lines the reader kept: the file on disk may have been saved again
    // since, or be gone.
    for (int i = 0; i < gnDevMapFileLineCount && i < static_cast<int>(gaDevMapFileLine.size()); ++i)
      w.line(gaDevMapFileLine[static_cast<size_t>(i)]);
    w.line("<---- CURRENT DEVICE MAPS ---->");
  } else {
    w.line("<---- DEVICE MAPS ---->");
  }
  // The writer aims at an open file; it goes through a scratch file so that
  // its lines end with CR LF as every other line here.
  std::FILE* scratch = std::tmpfile();
  if (!scratch) return;
  gpDiagnosticFile = scratch;
  writeXMLDevMapFile(grProd.sDevMapName, grProd.sProdId, true, false);
  gpDiagnosticFile = nullptr;
  std::string text;
  std::rewind(scratch);
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, scratch)) > 0;) text.append(buf, n);
  std::fclose(scratch);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  if (!text.empty()) w.lines(text);
}

void writePrefsDriverAndEvents(tyDiagWriter& w) {
  w.line("<---- PREFERENCES ---->");
  w.fileLines(prefsFilePath());
  w.line("<---- DRIVER SETTINGS ---->");
  w.line("gnCurrAudioDriver = " + driverKeyword(gnCurrAudioDriver));
  // This system has no ASIO buffer of its own: the length stays 0.
  w.line("grDriverSettings\\nAsioBufLen = 0");
  w.line("<---- KEY EVENTS ---->");
  for (const tyKeyEvent& e : recentKeyEvents()) {
    char t[32];
    std::snprintf(t, sizeof t, "%02d:%02d:%02d.%03d", e.rTime.hour, e.rTime.minute, e.rTime.second,
                  e.rTime.millisecond);
    w.line(t + e.sText);
  }
}

// The lock table: per thread that waits for or holds a mutex, each such
// mutex with R (waiting) or L (holding), the code site and the time.
void writeLockMatrix(tyDiagWriter& w, const std::string& sMessage, int nThread, int nMutex,
                     const std::string& sReason) {
  w.line("<---- THREAD LOCK MATRIX ---->");
  if (nThread > 0 || nMutex > 0)
    w.line("Thread: " + decodeThreadNo(nThread) + ", Mutex: " + decodeMutex(nMutex));
  w.line("SessionId = " + gsSessionId);
  w.line("DLReason = " + (sReason.empty() ? sMessage : sReason));
  const int64_t qNow = sysMilliseconds();
  w.line("TimeNow = " + secondsSinceStart(qNow));
  // The table keeps real time; the run's start is on the program's clock.
  const int64_t qToProgramClock = qNow - lockTableMs();
  for (int t = 1; t <= JIX_LOCK_TABLE_THREADS; ++t) {
    std::string s;
    for (int m = 1; m <= JIX_MUTEX_LAST; ++m) {
      const tyThreadLock& e = gaThreadLock[t][m];
      const int nState = e.nState.load();
      if (nState == JIX_LOCK_STATE_NONE) continue;
      const bool bWaiting = nState == JIX_LOCK_STATE_WAITING;
      s += "  " + decodeMutex(m) + ":" + (bWaiting ? "R" : "L") +
           std::to_string(bWaiting ? e.nRequestSite.load() : e.nLockSite.load()) + "@" +
           secondsSinceStart(e.qTime.load() + qToProgramClock);
    }
    if (!s.empty()) w.line(decodeThreadNo(t) + ":" + s);
  }
}

}  // namespace

std::string diagnosticFolder() { return documentsFolder() + "JIX Diagnostics/"; }

std::string createDiagnosticFile(const std::string& sMessage, int bOriginalDevMaps, int bLockMatrix, int nThread,
                                 int nMutex, const std::string& sReason, std::string* psTried) {
  const std::string sStamp = stampOf(sysLocalDateTime());
  std::error_code ec;
  std::filesystem::create_directories(diagnosticFolder(), ec);
  const std::string sPath = diagnosticFolder() + "jix11diag_" + sStamp + ".jixz";
  if (psTried) *psTried = sPath;
  std::FILE* fp = std::fopen(sPath.c_str(), "wb");
  if (!fp) return "";
  tyDiagWriter w{fp};
  std::fwrite("\xEF\xBB\xBF", 1, 3, fp);
  writeVersions(w, sStamp);
  if (!sMessage.empty()) {
    w.line("<---- DIAGNOSTIC MESSAGE ---->");
    w.lines(sMessage);
  }
  writeEnvironment(w);
  writeFontAndCurrentInfo(w);
  writeCueFileImage(w);
  writeDeviceMaps(w, bOriginalDevMaps != 0);
  writePrefsDriverAndEvents(w);
  if (bLockMatrix) writeLockMatrix(w, sMessage, nThread, nMutex, sReason);
  w.line("<---- END OF DIAGNOSTICS ---->");
  // A full disk shows only when the buffered lines go out: a file cut short
  // is taken away rather than named as written.
  const bool bWritten = std::fflush(fp) == 0 && std::ferror(fp) == 0;
  if (std::fclose(fp) != 0 || !bWritten) {
    std::remove(sPath.c_str());
    return "";
  }
  return sPath;
}

std::string findDiagnosticFileForSessionId(long long nSessionId) {
  if (nSessionId <= 0) return "";
  std::error_code ec;
  if (!std::filesystem::is_directory(diagnosticFolder(), ec)) return "";
  for (const auto& entry : std::filesystem::directory_iterator(diagnosticFolder(), ec)) {
    if (!entry.is_regular_file(ec) || entry.path().extension() != ".jixz") continue;
    struct stat st {};
    if (::stat(entry.path().c_str(), &st) != 0) continue;
    // The session id is the local start time in seconds: compare in local time.
    if (localSeconds(st.st_mtime) < nSessionId) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    for (std::string s; std::getline(in, s);) {
      if (s.rfind("SessionId", 0) != 0) continue;
      const size_t eq = s.find('=');
      if (eq == std::string::npos) continue;
      if (std::strtoll(s.c_str() + eq + 1, nullptr, 10) == nSessionId) return entry.path().string();
    }
  }
  return "";
}

void writeTempTrace(const std::string& sText) {
  // In the user's runtime folder: a fixed name in the shared temporary
  // folder could be a link planted to make this write elsewhere. Without a
  // runtime folder of the user's alone the lines are dropped.
  if (gsTempTraceFile.empty() && !gsRuntimeFolderPath.empty() && sysMakePrivateFolder(gsRuntimeFolderPath))
    gsTempTraceFile = gsRuntimeFolderPath + "jix_temp.txt";
  const bool bFresh = gnTempTraceLines == 0 || gnTempTraceLines > kTempTraceMaxLines;
  if (gnTempTraceLines > kTempTraceMaxLines) gnTempTraceLines = 0;
  ++gnTempTraceLines;
  if (gsTempTraceFile.empty()) return;
  const int fd = ::open(gsTempTraceFile.c_str(),
                        O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (bFresh ? O_TRUNC : O_APPEND), 0600);
  if (fd < 0) return;
  const std::string s = std::to_string(sysMilliseconds() - gqStartTime) + "  " + sText + "\n";
  const ssize_t n = ::write(fd, s.data(), s.size());
  (void)n;  // a line that cannot be written is dropped
  ::close(fd);
}
