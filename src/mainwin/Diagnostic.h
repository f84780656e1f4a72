#pragma once
// The diagnostic file (a text snapshot of the program's state for support)
// and the temporary trace file (a rolling heartbeat).
#include <string>

// Writes a diagnostic file in "JIX Diagnostics" of the Documents folder; its
// full path, or empty when it could not be created or written whole (a file
// cut short is not left behind). sReason empty: the message stands for the
// reason in the lock table. psTried, when given, gets the path tried.
std::string createDiagnosticFile(const std::string& sMessage, int bOriginalDevMaps, int bLockMatrix, int nThread,
                                 int nMutex, const std::string& sReason, std::string* psTried = nullptr);
// The diagnostic file written during the run with that session id, or empty.
std::string findDiagnosticFileForSessionId(long long nSessionId);
// Appends one line to the temporary trace file (the control thread only).
void writeTempTrace(const std::string& sText);
// The temporary trace file's path; empty until its first line.
extern std::string gsTempTraceFile;
// The folder diagnostic files go into (with its final separator).
std::string diagnosticFolder();
