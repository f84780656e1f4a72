#pragma once
// Waits on a child process, a pipe or a peer that a test started, each
// within a time: what does not come by then fails the test with a message
// that says what it waited for, and a child that did not end is killed, so
// that no test can hang on it.
#include <sys/types.h>

#include <string>

namespace jixtest {

// The child's wait status once it ends; -1 when it has not ended within
// nSeconds: it is then killed and reaped, and the test fails naming sWhat.
int waitChild(pid_t pid, const std::string& sWhat, int nSeconds = 60);

// Ends a child the test no longer needs: nSignal first, SIGKILL when it has
// not ended within nGraceMs (one stopped, or one that ignores the signal).
void endChild(pid_t pid, int nSignal, int nGraceMs = 5000);

// One line (without its '\n') from fd within nLimitMs; bytes read past it
// stay in sPending for the next call. False at the end of the pipe or when no
// whole line came in time (what came is then in sPending).
bool readLineWithin(int fd, std::string& sPending, std::string& sLine, int nLimitMs);

}  // namespace jixtest
