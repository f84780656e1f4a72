#include "startup/Tracing.h"

#include <algorithm>
#include <bitset>
#include <cstdio>
#include <mutex>

#include "platform/audio/JixAudio.h"
#include "common/StringUtils.h"
#include "playback/LockTable.h"
#include "prodfile/SideDatabase.h"
#include "startup/Fonts.h"
#include "startup/Globals.h"

std::string gsTraceFolder;
std::string gsTraceFolderDisplay;
std::string gsTraceFile;
std::string gsSQLLogFile;

std::vector<tyKeyEvent> gaKeyEvents;
int gnKeyEventPtr = -1;
int64_t gqKeyEventCount = 0;
std::vector<tyHandleLog> gaHandleLog;
int gnHandleLogPtr = -1;

namespace {

std::FILE* gpTraceFile = nullptr;
std::FILE* gpSQLLogFile = nullptr;

// The four version numbers of the audio library: library, mixer, ASIO, encoder.
void getAudioLibraryVersions(uint32_t aVersion[4])
{
    aVersion[0] = BASS_GetVersion();
    aVersion[1] = BASS_Mixer_GetVersion();
    aVersion[2] = BASS_ASIO_GetVersion();
    aVersion[3] = BASS_Encode_GetVersion();
}

void setTraceFolders()
{
    gsTraceFolder = documentsFolder() + "JIX Logs/";
    gsTraceFolderDisplay = gsMyDocumentsFolder + "JIX Logs/";
    if (!sysFolderExists(gsTraceFolder)) sysCreateFolder(gsTraceFolder);
}

// One write per line: the statement log takes lines from several threads
// without a lock of its own, and the file's own lock holds only for one call.
void writeLine(std::FILE* f, const std::string& s)
{
    if (!f) return;
    const std::string sLine = s + "\r\n";
    std::fwrite(sLine.data(), 1, sLine.size(), f);
}

void writeTraceLine(const std::string& s)
{
    if (!gpTraceFile) return;
    writeLine(gpTraceFile, s);
    ++gnTraceLines;
}

std::string hexUpper(uint32_t v)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%X", v);
    return buf;
}

std::string gigabytes(uint64_t bytes)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(bytes) / (1024.0 * 1024.0 * 1024.0));
    return buf;
}

std::string secondsSinceStart(int64_t qTime)
{
    return typedNumber(formatNumberMask64(qTime - gqStartTime, "#####0.000"));  // logs keep the point
}

constexpr int kHandleKindImage = 8;
constexpr int kHandleKindSync = 9;
const char* const kHandleKindName[15] = {
    "",      "source", "splitter", "mixer", "gapless", "pushstream", "encoder", "video",
    "image", "sync",   "timeline", "tempo", "tvg",     "server",     "client",
};

// The kinds whose end the log never sees: a sync goes with its channel and
// a picture's free goes to the image log. Their entries stay, and the library
// numbers them apart from the streams and channels, so an older one can hold
// the number of a live stream or video channel.
bool endNeverLogged(int nHandleType) { return nHandleType == kHandleKindSync || nHandleType == kHandleKindImage; }

}  // namespace

std::string getCPUVendor() { return sysCpuVendor(); }

void openTraceLog()
{
    setTraceFolders();
    gsTraceFile = gsTraceFolder + "jix11_" + gsStartStamp + "_log.log";
    gpTraceFile = std::fopen(gsTraceFile.c_str(), "wb");
    if (!gpTraceFile) return;

    std::string sBrand = sysCpuBrand();
    const auto first = sBrand.find_first_not_of(" \t");
    sBrand = first == std::string::npos ? "" : sBrand.substr(first);
    if (sBrand.empty()) sBrand = "Unknown CPU";
    const uint64_t mask = sysAffinityMask();
    const std::size_t nCores = mask ? std::bitset<64>(mask).count() : 1;
    const tySysMemory mem = sysMemoryStatus();
    uint32_t aVersion[4];
    getAudioLibraryVersions(aVersion);

    writeTraceLine("JIX trace started at " + gsStartDateTime);
    writeTraceLine(std::string("JIX Version: ") + JIX_VERSION + " " + JIX_PLATFORM + "  Build " +
                   std::to_string(grBuild.nBuildDate));
    writeTraceLine("OS Version: " + gsOSVersion);
    writeTraceLine("Compiler Version: 543");
    writeTraceLine("Computer name: " + sysComputerName());
    writeTraceLine("CPU name: " + sBrand);
    writeTraceLine("Vendor: " + getCPUVendor());
    writeTraceLine("Available cores: " + std::to_string(nCores));
    writeTraceLine("Total System Memory: " + gigabytes(mem.totalPhys) + " GB");
    writeTraceLine("Available System Memory: " + gigabytes(mem.availPhys) + " GB");
    writeTraceLine("User name: " + sysUserName());
    writeTraceLine("BASS Version: $" + hexUpper(aVersion[0]) + ", BASS Mixer Version: $" + hexUpper(aVersion[1]) +
                   ", BASS ASIO Version: $" + hexUpper(aVersion[2]) + ", BASS Encoder Version: $" +
                   hexUpper(aVersion[3]));
    std::fflush(gpTraceFile);
}

void openSQLLog()
{
    setTraceFolders();
    gsSQLLogFile = gsTraceFolder + "jix11_sql.log";
    gpSQLLogFile = std::fopen(gsSQLLogFile.c_str(), "ab");
    if (!gpSQLLogFile) return;
    writeLine(gpSQLLogFile, "JIX SQL Log started at " + gsStartDateTime + ", JIX Version: " + JIX_VERSION +
                                "  Build " + std::to_string(grBuild.nBuildDate));
    // Every change statement of the databases is logged from here on, with
    // the thread that made it.
    gfnSQLLog = [](const std::string& sProcName, const std::string& sMessage) {
        writeSQLLog(sProcName, sMessage, gsThreadNo);
    };
}

bool traceLogOpen() { return gpTraceFile != nullptr; }
bool sqlLogOpen() { return gpSQLLogFile != nullptr; }

void writeSQLLog(const std::string& sProcName, const std::string& sMessage, const std::string& sThreadNo)
{
    if (!gpSQLLogFile || !gbDoSQLLog) return;
    writeLine(gpSQLLogFile, secondsSinceStart(sysMilliseconds()) + sThreadNo + sProcName + ": " + sMessage);
}

void writeSMSLogLine(const std::string&, const std::string& sCommand, const tySMSCommand& rCommand)
{
    if (!gpTraceFile) return;
    MutexLock lock(JIX_MUTEX_DEBUG, gmDebugMutex, 901);
    const std::string t1 = secondsSinceStart(rCommand.qSendTime);
    const std::string t2 = rCommand.qReplyTime >= 0 ? secondsSinceStart(rCommand.qReplyTime) : "";
    writeTraceLine(t1 + " ~S" + gsThreadNo + " C: " + sCommand);
    for (int i = 0; i < rCommand.nReplyLines && i < static_cast<int>(rCommand.aReply.size()); ++i)
        writeTraceLine(t2 + " ~S" + gsThreadNo + " R: " + rCommand.aReply[i]);
    std::fflush(gpTraceFile);
}

void closeTraceLogs()
{
    if (gpTraceFile) std::fclose(gpTraceFile);
    if (gpSQLLogFile) std::fclose(gpSQLLogFile);
    gpTraceFile = gpSQLLogFile = nullptr;
}

void traceGadgetListOpened() {}
void traceGadgetListClosed() {}
void traceDevMapFile(const std::string&) {}
void closeLogsBeforeExit() {}

namespace {

// Room for the text of most events in each slot of the ring, taken whole
// when the ring is first used. Were each event's text a block of its own,
// the ring would take more memory for the first few thousand events of a
// show (hours of it) and leave its small blocks scattered among the show's
// passing ones, so that the program's heap kept growing well past what the
// ring holds.
constexpr size_t kKeyEventTextRoom = 200;

void makeKeyEventRing()
{
    gaKeyEvents.resize(JIX_MAX_KEY_EVENT + 1);
    for (tyKeyEvent& e : gaKeyEvents) e.sText.reserve(kKeyEventTextRoom);
}

}  // namespace

// The buffer is a ring: once full, each event takes the place of the
// earliest. A diagnostic file written hours into a show must list the events
// that led up to its fault, which a buffer keeping only a run's first events
// would have dropped.
void logKeyEvent(const std::string& sProcName, const std::string& sEventText)
{
    MutexLock lock(JIX_MUTEX_DEBUG, gmDebugMutex, 902);
    if (gaKeyEvents.size() < JIX_MAX_KEY_EVENT + 1) makeKeyEventRing();
    gnKeyEventPtr = (gnKeyEventPtr + 1) % (JIX_MAX_KEY_EVENT + 1);
    ++gqKeyEventCount;
    tyKeyEvent& e = gaKeyEvents[gnKeyEventPtr];
    e.rTime = sysLocalDateTime();
    // Written into the slot's own room: no new block for an event that fits.
    e.sText.assign(gsThreadNo).append(sProcName).append(": ").append(sEventText);
}

std::vector<tyKeyEvent> recentKeyEvents()
{
    MutexLock lock(JIX_MUTEX_DEBUG, gmDebugMutex, 903);
    std::vector<tyKeyEvent> events;
    if (gnKeyEventPtr < 0) return events;
    const int64_t held = std::min<int64_t>(gqKeyEventCount, JIX_MAX_KEY_EVENT + 1);
    const int slots = JIX_MAX_KEY_EVENT + 1;
    for (int64_t i = held - 1; i >= 0; --i) events.push_back(gaKeyEvents[(gnKeyEventPtr - i + slots) % slots]);
    return events;
}

void logNewHandle(int nHandleType, int nHandle, const std::string&)
{
    if (nHandle == 0) return;
    MutexLock lock(JIX_MUTEX_DEBUG, gmDebugMutex, 904);
    int n = 0;
    for (int i = 0; i <= gnHandleLogPtr; ++i)
        if (gaHandleLog[i].nHandleType == nHandleType) ++n;
    ++gnHandleLogPtr;
    if (gnHandleLogPtr >= static_cast<int>(gaHandleLog.size())) gaHandleLog.resize(gnHandleLogPtr + 100 + 1);
    tyHandleLog& e = gaHandleLog[gnHandleLogPtr];
    e.nHandle = nHandle;
    e.nHandleType = nHandleType;
    const char* kind = (nHandleType >= 1 && nHandleType <= 14) ? kHandleKindName[nHandleType] : "";
    e.sHandleName = std::string(kind) + "#" + std::to_string(n + 1);
}

void logFreeHandle(int nHandle, const std::string&)
{
    if (nHandle == 0) return;
    MutexLock lock(JIX_MUTEX_DEBUG, gmDebugMutex, 905);
    for (int i = 0; i <= gnHandleLogPtr; ++i) {
        // No free is ever logged for a sync or a picture, which can hold the
        // number of the stream or channel freed: their entries are not it.
        if (endNeverLogged(gaHandleLog[i].nHandleType)) continue;
        if (gaHandleLog[i].nHandle == nHandle) {
            gaHandleLog[i].nHandle = 0;
            return;
        }
    }
}

std::string handleLogName(int nHandle)
{
    // Every freed entry holds 0: it names no handle.
    if (nHandle == 0) return "0";
    // Read under the lock the appends take: another thread's append can
    // enlarge the log, moving its entries, while this one reads them.
    MutexLock lock(JIX_MUTEX_DEBUG, gmDebugMutex, 906);
    // An entry whose end is logged is the handle meant; a number that only a
    // sync or a picture holds names that.
    int nStaleEntry = -1;
    for (int i = 0; i <= gnHandleLogPtr && i < static_cast<int>(gaHandleLog.size()); ++i) {
        if (gaHandleLog[i].nHandle != nHandle) continue;
        if (!endNeverLogged(gaHandleLog[i].nHandleType)) return gaHandleLog[i].sHandleName;
        if (nStaleEntry < 0) nStaleEntry = i;
    }
    return nStaleEntry >= 0 ? gaHandleLog[nStaleEntry].sHandleName : std::to_string(nHandle);
}

std::string handleLogNameOfKind(int nHandle, int nHandleType)
{
    if (nHandle == 0) return "0";
    MutexLock lock(JIX_MUTEX_DEBUG, gmDebugMutex, 907);
    for (int i = 0; i <= gnHandleLogPtr && i < static_cast<int>(gaHandleLog.size()); ++i)
        if (gaHandleLog[i].nHandle == nHandle && gaHandleLog[i].nHandleType == nHandleType)
            return gaHandleLog[i].sHandleName;
    return std::to_string(nHandle);
}
