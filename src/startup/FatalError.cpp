#include "startup/FatalError.h"

#include <signal.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>

#include "mainwin/fmMain.h"
#include "startup/CommandLine.h"
#include "platform/gui/Gui.h"
#include "platform/sys/Sys.h"
#include "startup/Globals.h"
#include "ui/PreWindows.h"

namespace {

thread_local std::optional<JixProgramError> tlError;

std::string hex32(uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%X", v);
  return buf;
}

std::string errorMessage(const JixProgramError& e) {
  switch (e.code()) {
    case JIX_ERROR_GADGET_NO_NOT_SET: return "#JIX_ERROR_GADGET_NO_NOT_SET";
    case JIX_ERROR_GADGET_NO_OUT_OF_RANGE: return "#JIX_ERROR_GADGET_NO_OUT_OF_RANGE";
    case JIX_ERROR_GADGET_NO_INVALID: return "#JIX_ERROR_GADGET_NO_INVALID";
    case JIX_ERROR_SUBSCRIPT_OUT_OF_RANGE:
    case JIX_ERROR_ARRAY_SIZE_INVALID:
    case JIX_ERROR_POINTER_OUT_OF_RANGE:
    case JIX_ERROR_MISC: return gsGlobalError;
    default: return e.platformMessage();
  }
}

std::string fileNamePart(const char* path) {
  if (!path) return "";
  const char* slash = std::strrchr(path, '/');
  return slash ? slash + 1 : path;
}

const char* faultMessage(int sig) {
  switch (sig) {
    case SIGSEGV: case SIGBUS: return "Invalid memory access";
    case SIGFPE: return "Division by zero";
    case SIGILL: return "Illegal instruction";
    default: return "Program fault";
  }
}

uint32_t faultCode(int sig) {
  switch (sig) {
    case SIGSEGV: case SIGBUS: return JIX_FAULT_ACCESS_VIOLATION;
    case SIGFPE: return JIX_FAULT_INT_DIVIDE_BY_ZERO;
    case SIGILL: return JIX_FAULT_ILLEGAL_INSTRUCTION;
    default: return 0;
  }
}

void onFault(int sig, siginfo_t* info, void* context) {
  uintptr_t pc = 0;
#if defined(__x86_64__)
  pc = uintptr_t(static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_RIP]);
#else
  (void)context;
#endif
  tlError.emplace(int(faultCode(sig)), nullptr, -1, pc, uintptr_t(info ? info->si_addr : nullptr),
                  faultMessage(sig));
  generalErrorHandler();
}

void onTerminate() {
  std::string what = "Unhandled exception";
  try {
    if (auto ep = std::current_exception()) std::rethrow_exception(ep);
  } catch (const JixProgramError& e) {
    reportProgramError(e);
  } catch (const std::exception& e) {
    what += std::string(": ") + e.what();
  } catch (...) {
  }
  tlError.emplace(int(JIX_FAULT_UNHANDLED_EXCEPTION), nullptr, -1, 0, 0, what);
  generalErrorHandler();
}

void restoreDefaultHandlers() {
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) signal(sig, SIG_DFL);
  std::set_terminate(nullptr);
}

}  // namespace

void installGeneralErrorHandler() {
  struct sigaction sa {};
  sa.sa_sigaction = onFault;
  sa.sa_flags = SA_SIGINFO | SA_NODEFER;
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) sigaction(sig, &sa, nullptr);
  std::set_terminate(onTerminate);
}

std::string buildErrorReport(const JixProgramError& e) {
  const char* cr = "\r";
  uint32_t code = uint32_t(e.code());
  std::string r = std::string("A program error was detected:") + cr + cr;
  r += "Error Message:   " + errorMessage(e) + cr;
  r += "Error Code:      " + std::to_string(int32_t(code)) + ", $" + hex32(code) + cr;
  r += "Code Address:    " + std::to_string(e.address()) + cr;
  if (code == JIX_FAULT_ACCESS_VIOLATION) r += "Target Address:  " + std::to_string(e.targetAddress()) + cr;
  if (e.line() == -1) {
    r += std::string("Source code line: Enable OnError lines support to get code line information.") + cr;
  } else {
    r += "Source code file: " + fileNamePart(e.file()) + cr;
    r += "Source code line: " + std::to_string(e.line()) + cr;
  }
  r += "CueFile: " + gsCueFile + cr;
  r += "Thread: #" + std::to_string(gnThreadNo) + cr;
  r += "Time: " + std::to_string(sysMilliseconds() - gqStartTime) + cr;
  r += "StartDateTime: " + gsStartDateTime + cr;
  r += "Trace lines: " + std::to_string(gnTraceLines) + cr;
  r += std::string("JIX version: ") + JIX_VERSION + " " + JIX_PLATFORM + cr;
  return r;
}

std::string getErrorLocation() {
  if (!tlError) return "";
  return (tlError->code() >= JIX_ERROR_SUBSCRIPT_OUT_OF_RANGE && tlError->code() <= JIX_ERROR_MISC
              ? gsGlobalError
              : tlError->platformMessage()) +
         " File: " + fileNamePart(tlError->file()) + ", Line: " + std::to_string(tlError->line());
}

void reportProgramError(const JixProgramError& e) {
  tlError.emplace(e);
  generalErrorHandler();
}

void generalErrorHandler() {
  std::string report =
      tlError ? buildErrorReport(*tlError) : buildErrorReport(JixProgramError(0, nullptr, -1));
  restoreDefaultHandlers();
  // The report also goes to standard error at once: a box shown from a broken
  // thread may never appear, and the alarm ends the process if it hangs.
  std::string plain = report;
  for (char& c : plain)
    if (c == '\r') c = '\n';
  ssize_t written = write(STDERR_FILENO, plain.data(), plain.size());
  (void)written;
  alarm(30);
  if (guiIsWindow(WSP)) guiHideWindow(WSP, true);
  jixMessageRequester("JIX 11", report, MB_OK);
  usleep(100 * 1000);
  _exit(JIX_EXIT_FATAL_ERROR);
}

// The program's own heap here is that of its raw memory blocks, each block
// guarded on both sides. Strings and other objects live in the C library's
// allocator, which checks its own structures on every call and ends the
// program itself when it finds them damaged: it has nothing to validate
// from outside.
int checkHeaps(const std::string& sCaller, int nLine) {
  struct tyHeap {
    const char* title;
    bool (*isValid)();
  };
  static const tyHeap heaps[] = {{"AllocateMemory heap corrupted !", sysValidateMemoryBlocks}};
  for (const tyHeap& heap : heaps)
    if (!heap.isValid()) jixMessageRequester(heap.title, sCaller + " : " + std::to_string(nLine), MB_OK);
  return 0;
}
