#pragma once
// The fatal error report: the last resort for every unrecoverable error.
#include <string>

#include "common/ErrorRecord.h"

// Installs the handlers for faults the system detects (bad memory access,
// division by zero, an escaped exception). A fault's report goes to standard
// error from inside its signal handler; with bBoxByThisProgram its box is
// then shown by a fresh start of this program file, given
// JIX_FAULT_REPORT_BOX_OPTION and the report (showFaultReportBox), since
// the faulting process can no longer be trusted with a window.
void installGeneralErrorHandler(bool bBoxByThisProgram = false);
constexpr const char* JIX_FAULT_REPORT_BOX_OPTION = "--show-fault-report";

// Reports a raised program error and ends the process; every thread's entry
// and the event loop call it from their catch of JixProgramError.
[[noreturn]] void reportProgramError(const JixProgramError& e);

// Reports the error recorded for this thread by the two routines above.
[[noreturn]] void generalErrorHandler();

// Builds the report text (lines ended by a carriage return).
std::string buildErrorReport(const JixProgramError& e);

// Validates each of the program's own heaps and shows a message box, titled
// for the heap, with "sCaller : nLine" for each damaged one. Returns 0.
int checkHeaps(const std::string& sCaller, int nLine);

// Platform fault codes as the report shows them.
constexpr uint32_t JIX_FAULT_ACCESS_VIOLATION = 0xC0000005;
constexpr uint32_t JIX_FAULT_INT_DIVIDE_BY_ZERO = 0xC0000094;
constexpr uint32_t JIX_FAULT_ILLEGAL_INSTRUCTION = 0xC000001D;
constexpr uint32_t JIX_FAULT_UNHANDLED_EXCEPTION = 0xE06D7363;

// "message File: file, Line: line" of the last program error reported on
// this thread; empty when there was none.
std::string getErrorLocation();
