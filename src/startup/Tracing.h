#pragma once
// Diagnostic logs: the trace log (a header of versions and system facts, then
// the audio server's command and reply lines), the database-statement log,
// the recent-event buffer and the handle log. The log switches are build
// switches (gbDoTrace, gbDoSMSLog, gbDoSQLLog in Globals.h); with them off
// nothing is created or written.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/sys/Sys.h"

extern std::string gsTraceFolder;         // documents + "JIX Logs/"
extern std::string gsTraceFolderDisplay;  // last component of documents + "JIX Logs/"
extern std::string gsTraceFile;
extern std::string gsSQLLogFile;

// One exchange with the audio server.
struct tySMSCommand {
    int nReplyLines = 0;
    std::vector<std::string> aReply;
    int64_t qSendTime = 0;    // millisecond counter
    int64_t qReplyTime = -1;  // below 0 when no reply came
};

void openTraceLog();
void openSQLLog();
bool traceLogOpen();
bool sqlLogOpen();
void writeSQLLog(const std::string& sProcName, const std::string& sMessage, const std::string& sThreadNo);
void writeSMSLogLine(const std::string& sProcName, const std::string& sCommand, const tySMSCommand& rCommand);
std::string getCPUVendor();
// Closes both logs (the process end would close them too).
void closeTraceLogs();

// Trace hooks: called from other subsystems, without effect.
void traceGadgetListOpened();
void traceGadgetListClosed();
void traceDevMapFile(const std::string& sFileName);
void closeLogsBeforeExit();

// Recent-event buffer: a ring of the most recent 5001 events (slots 0 to
// 5000), so that a diagnostic file written late in a show still holds what
// happened just before it.
struct tyKeyEvent {
    tySysDateTime rTime{};
    std::string sText;  // thread text + procedure + ": " + event
};
constexpr int JIX_MAX_KEY_EVENT = 5000;
// A ring of the latest 5001 events, not the first ones of the run: a report
// of a failure hours into a show needs the events just before it.
extern std::vector<tyKeyEvent> gaKeyEvents;
extern int gnKeyEventPtr;    // slot of the newest entry, -1 when empty
extern int64_t gqKeyEventCount;  // events logged in this run
void logKeyEvent(const std::string& sProcName, const std::string& sEventText);
// The events held, oldest first.
std::vector<tyKeyEvent> recentKeyEvents();

// Handle log: a readable name for every library handle made.
struct tyHandleLog {
    int nHandle = 0;        // 0 once freed
    int nHandleType = 0;    // 1 to 14
    std::string sHandleName;
};
extern std::vector<tyHandleLog> gaHandleLog;
extern int gnHandleLogPtr;  // last entry, -1 when empty
void logNewHandle(int nHandleType, int nHandle, const std::string& sProcName);
void logFreeHandle(int nHandle, const std::string& sProcName);
// The name of a logged handle, else the number as text.
std::string handleLogName(int nHandle);
// The same among the entries of one kind (1 to 14) only.
std::string handleLogNameOfKind(int nHandle, int nHandleType);
