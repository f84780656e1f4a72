#include "startup/FatalError.h"

#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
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

// A text built in a buffer of fixed size without allocating, as the fault
// handler must: what does not fit is cut off.
class tyFixedText {
 public:
  tyFixedText(char* p, size_t nCapacity) : p_(p), cap_(nCapacity) { p_[0] = '\0'; }
  void add(const char* s, size_t n) {
    for (; n > 0 && len_ + 1 < cap_; --n) p_[len_++] = *s++;
    p_[len_] = '\0';
  }
  void add(const char* s) { add(s, std::strlen(s)); }
  void add(const std::string& s) { add(s.data(), s.size()); }
  void addUnsigned(uint64_t v) {
    char digits[20];
    size_t n = 0;
    do digits[n++] = char('0' + v % 10);
    while ((v /= 10) != 0);
    while (n > 0) add(&digits[--n], 1);
  }
  void addSigned(int64_t v) {
    if (v < 0) add("-", 1);
    addUnsigned(v < 0 ? 0 - uint64_t(v) : uint64_t(v));
  }
  // Upper-case, no leading zeros.
  void addHex(uint32_t v) {
    char digits[8];
    size_t n = 0;
    do digits[n++] = "0123456789ABCDEF"[v & 0xF];
    while ((v >>= 4) != 0);
    while (n > 0) add(&digits[--n], 1);
  }
  const char* data() const { return p_; }
  size_t size() const { return len_; }

 private:
  char* p_;
  size_t cap_;
  size_t len_ = 0;
};

// What one report says of its error.
struct tyReportFacts {
  const char* sMessage;
  size_t nMessage;
  uint32_t nCode;
  uintptr_t nAddress;
  uintptr_t nTarget;
  const char* sFile;
  int nLine;
};

const char* fileNamePart(const char* path) {
  if (!path) return "";
  const char* slash = std::strrchr(path, '/');
  return slash ? slash + 1 : path;
}

// The report, each line ended by a carriage return. It only reads memory
// and the clock, so the fault handler composes it too.
void composeReport(tyFixedText& r, const tyReportFacts& f) {
  r.add("A program error was detected:\r\r");
  r.add("Error Message:   ");
  r.add(f.sMessage, f.nMessage);
  r.add("\rError Code:      ");
  r.addSigned(int32_t(f.nCode));
  r.add(", $");
  r.addHex(f.nCode);
  r.add("\rCode Address:    ");
  r.addUnsigned(f.nAddress);
  r.add("\r");
  if (f.nCode == JIX_FAULT_ACCESS_VIOLATION) {
    r.add("Target Address:  ");
    r.addUnsigned(f.nTarget);
    r.add("\r");
  }
  if (f.nLine == -1) {
    r.add("Source code line: Enable OnError lines support to get code line information.\r");
  } else {
    r.add("Source code file: ");
    r.add(fileNamePart(f.sFile));
    r.add("\rSource code line: ");
    r.addSigned(f.nLine);
    r.add("\r");
  }
  r.add("CueFile: ");
  r.add(gsCueFile);
  r.add("\rThread: #");
  r.addSigned(gnThreadNo);
  r.add("\rTime: ");
  r.addSigned(sysMilliseconds() - gqStartTime);
  r.add("\rStartDateTime: ");
  r.add(gsStartDateTime);
  r.add("\rTrace lines: ");
  r.addSigned(gnTraceLines);
  r.add("\rJIX version: ");
  r.add(JIX_VERSION);
  r.add(" ");
  r.add(JIX_PLATFORM);
  r.add("\r");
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

constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};
// How long a report may take, its box included, before the process ends.
constexpr unsigned kReportSeconds = 30;

void setHandler(int sig, void (*handler)(int)) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sigaction(sig, &sa, nullptr);
}

void endAtTheAlarm(int) { _exit(JIX_EXIT_FATAL_ERROR); }

// First of every report: whatever hangs after it, the process ends with the
// fatal error's code within the bound.
void endWithinTheBound() {
  setHandler(SIGALRM, endAtTheAlarm);
  alarm(kReportSeconds);
}

// A second failure during the report is the system's to handle.
void restoreDefaultFaultHandlers() {
  for (int sig : kFaultSignals) setHandler(sig, SIG_DFL);
}

// The report on standard error, its lines ended as a terminal ends them.
void sayOnStandardError(const char* sReport, size_t n) {
  char line[512];
  size_t nLine = 0;
  auto flush = [&] {
    for (size_t done = 0; done < nLine;) {
      const ssize_t w = write(STDERR_FILENO, line + done, nLine - done);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return;
      done += size_t(w);
    }
    nLine = 0;
  };
  for (size_t i = 0; i < n; ++i) {
    line[nLine++] = sReport[i] == '\r' ? '\n' : sReport[i];
    if (nLine == sizeof line) flush();
  }
  flush();
}

// ---- the report of a fault, composed and said inside its signal handler:
// only calls that are safe there (no allocation, no lock, no window).

// The program that shows a fault's report in its box, started afresh;
// empty when there is none.
char gsBoxProgram[PATH_MAX];
char gaFaultReport[16384];
std::atomic<bool> gbFaultReportStarted{false};

void pauseMs(long nMs) {
  timespec t{nMs / 1000, (nMs % 1000) * 1000000};
  while (nanosleep(&t, &t) != 0 && errno == EINTR) {
  }
}

// The box is shown by a fresh process of the program: the faulting one's
// heap, locks and window-system connection may be broken. It waits for the
// box within the report's bound; the box stays up after that.
void showInItsBox(char* sReport) {
  if (gsBoxProgram[0] == '\0') return;
  char* const argv[] = {gsBoxProgram, const_cast<char*>(JIX_FAULT_REPORT_BOX_OPTION), sReport, nullptr};
  const pid_t pid = _Fork();
  if (pid < 0) return;
  if (pid == 0) {
    // Nothing of the failing program but its environment goes along. The
    // calls go to the system directly: a sanitizer's wrappers of them would
    // look at the copied state of threads this process does not have.
    const uint64_t nNoSignals = 0;
    syscall(SYS_rt_sigprocmask, SIG_SETMASK, &nNoSignals, nullptr, sizeof nNoSignals);
    if (syscall(SYS_close_range, 3U, ~0U, 0U) != 0)
      for (long fd = 3; fd < 1024; ++fd) syscall(SYS_close, fd);
    syscall(SYS_execve, gsBoxProgram, argv, environ);
    syscall(SYS_exit_group, 127);
  }
  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
}

void onFault(int sig, siginfo_t* info, void* context) {
  // A second thread that faults meanwhile waits for the first one's end.
  if (gbFaultReportStarted.exchange(true))
    for (;;) pause();
  endWithinTheBound();
  restoreDefaultFaultHandlers();
  uintptr_t pc = 0;
#if defined(__x86_64__)
  pc = uintptr_t(static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_RIP]);
#else
  (void)context;
#endif
  const char* sMessage = faultMessage(sig);
  tyFixedText r(gaFaultReport, sizeof gaFaultReport);
  composeReport(r, {sMessage, std::strlen(sMessage), faultCode(sig), pc,
                    uintptr_t(info ? info->si_addr : nullptr), nullptr, -1});
  sayOnStandardError(r.data(), r.size());
  showInItsBox(gaFaultReport);
  pauseMs(100);
  _exit(JIX_EXIT_FATAL_ERROR);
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

}  // namespace

void installGeneralErrorHandler(bool bBoxByThisProgram) {
  gsBoxProgram[0] = '\0';
  if (bBoxByThisProgram) {
    const ssize_t n = readlink("/proc/self/exe", gsBoxProgram, sizeof gsBoxProgram - 1);
    gsBoxProgram[n > 0 ? n : 0] = '\0';
  }
  struct sigaction sa {};
  sa.sa_sigaction = onFault;
  sa.sa_flags = SA_SIGINFO | SA_NODEFER;
  sigemptyset(&sa.sa_mask);
  for (int sig : kFaultSignals) sigaction(sig, &sa, nullptr);
  std::set_terminate(onTerminate);
}

std::string buildErrorReport(const JixProgramError& e) {
  const std::string sMessage = errorMessage(e);
  // Room for every text the report holds, and its fixed lines and numbers.
  std::string r(sMessage.size() + gsCueFile.size() + gsStartDateTime.size() +
                    std::strlen(fileNamePart(e.file())) + 1024,
                '\0');
  tyFixedText t(r.data(), r.size());
  composeReport(t, {sMessage.data(), sMessage.size(), uint32_t(e.code()), e.address(), e.targetAddress(),
                    e.file(), e.line()});
  r.resize(t.size());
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
  endWithinTheBound();
  const std::string report =
      tlError ? buildErrorReport(*tlError) : buildErrorReport(JixProgramError(0, nullptr, -1));
  restoreDefaultFaultHandlers();
  std::set_terminate(nullptr);
  // The report also goes to standard error at once: a box shown from a broken
  // thread may never appear.
  sayOnStandardError(report.data(), report.size());
  if (guiIsWindow(WSP)) guiHideWindow(WSP, true);
  jixMessageRequester("JIX 11", report, MB_OK);
  pauseMs(100);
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
