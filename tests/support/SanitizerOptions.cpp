// The settings of the sanitizer build (scripts/sanitize), linked into each of
// its programs: a test program, the jixplay a test starts and any child they
// fork run with them, whatever the environment holds (a variable set there
// still overrides them). A finding ends the process with a failure: the
// undefined-behaviour checks halt at once, AddressSanitizer always does, and
// ThreadSanitizer reports each race and ends with exit code 66.
#if defined(JIX_SANITIZE_ADDRESS) || defined(JIX_SANITIZE_THREAD)
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#define JIX_SANITIZER_HOOK extern "C" __attribute__((visibility("default"), used)) const char*

// Everything a sanitizer prints is also appended to the file named by this
// process's id in the folder JIX_SANITIZER_FINDINGS names, when it is set:
// the test program that set it (tests/support/SanitizerFindings.cpp) fails on
// a report there, also one of a child whose standard error went nowhere or
// whose exit hid the sanitizer's code. The sanitizer calls this while it
// reports, so it only formats, opens and writes.
extern "C" __attribute__((visibility("default"), used)) void __sanitizer_on_print(const char* sText) {
  const char* sFolder = std::getenv("JIX_SANITIZER_FINDINGS");
  if (!sFolder || !*sFolder) return;
  char sPath[4096];
  const int n = std::snprintf(sPath, sizeof sPath, "%s/%d", sFolder, int(getpid()));
  if (n <= 0 || size_t(n) >= sizeof sPath) return;
  const int fd = open(sPath, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return;
  (void)!write(fd, sText, std::strlen(sText));
  close(fd);
}
#endif

#if defined(JIX_SANITIZE_ADDRESS)
// A use of a stack frame that has returned, and a global read before its
// constructor ran, are found too.
JIX_SANITIZER_HOOK __asan_default_options() {
  return "detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1";
}
JIX_SANITIZER_HOOK __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
JIX_SANITIZER_HOOK __lsan_default_options() { return "suppressions=" JIX_LSAN_SUPPRESSIONS ":print_suppressions=0"; }
#elif defined(JIX_SANITIZE_THREAD)
JIX_SANITIZER_HOOK __tsan_default_options() {
  return "suppressions=" JIX_TSAN_SUPPRESSIONS ":second_deadlock_stack=1";
}
#endif
