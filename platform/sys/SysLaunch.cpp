// Launching outside programs: no shell is involved, so nothing in a file
// name or a parameter text can change what is run.
#include "Sys.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

std::vector<std::string> sysSplitArguments(const std::string& sParams) {
  std::vector<std::string> aArgs;
  std::string sArg;
  bool bInArg = false, bQuoted = false;
  for (char c : sParams) {
    if (c == '"') {
      // A quoted part may be empty ("") and still makes an argument.
      bQuoted = !bQuoted;
      bInArg = true;
    } else if ((c == ' ' || c == '\t') && !bQuoted) {
      if (bInArg) aArgs.push_back(sArg);
      sArg.clear();
      bInArg = false;
    } else {
      sArg += c;
      bInArg = true;
    }
  }
  if (bInArg) aArgs.push_back(sArg);
  return aArgs;
}

namespace {

// Frees the spawn records whatever way the launch ends.
struct tySpawnSetup {
  posix_spawn_file_actions_t actions{};
  posix_spawnattr_t attr{};
  tySpawnSetup() {
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
  }
  ~tySpawnSetup() {
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
  }
  tySpawnSetup(const tySpawnSetup&) = delete;
  tySpawnSetup& operator=(const tySpawnSetup&) = delete;
};

}  // namespace

bool sysRunProgram(const std::string& sFile, const std::vector<std::string>& aArgs, const std::string& sFolder,
                   std::string* psError) {
  return sysRunProgram(sFile, aArgs, sFolder, psError, nullptr);
}

bool sysRunProgram(const std::string& sFile, const std::vector<std::string>& aArgs, const std::string& sFolder,
                   std::string* psError, std::function<void(int)> onExit) {
  if (sFile.empty()) {
    if (psError) *psError = "no program named";
    return false;
  }
  tySpawnSetup setup;
  // The child reads no input of ours, starts in its own session (so that it
  // outlives us and takes no signal meant for us) with every signal as new.
  posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (!sFolder.empty()) posix_spawn_file_actions_addchdir_np(&setup.actions, sFolder.c_str());
  sigset_t noSignals, allSignals;
  sigemptyset(&noSignals);
  sigfillset(&allSignals);
  posix_spawnattr_setsigmask(&setup.attr, &noSignals);
  posix_spawnattr_setsigdefault(&setup.attr, &allSignals);
  posix_spawnattr_setflags(&setup.attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(sFile.c_str()));
  for (const std::string& s : aArgs) argv.push_back(const_cast<char*>(s.c_str()));
  argv.push_back(nullptr);

  pid_t pid = 0;
  // A bare name is looked up on the search path, as a command is.
  const bool bBareName = sFile.find('/') == std::string::npos;
  const int nErr = bBareName ? posix_spawnp(&pid, sFile.c_str(), &setup.actions, &setup.attr, argv.data(), environ)
                             : posix_spawn(&pid, sFile.c_str(), &setup.actions, &setup.attr, argv.data(), environ);
  if (nErr != 0) {
    if (psError) *psError = std::strerror(nErr);
    return false;
  }
  // Nobody waits for the program; this thread collects its exit status so
  // that it leaves no zombie behind, and hands it on when asked to.
  std::thread([pid, onExit = std::move(onExit)] {
    sysNameThisThread("launch wait");
    int nStatus = 0;
    pid_t nDone = 0;
    while ((nDone = waitpid(pid, &nStatus, 0)) < 0 && errno == EINTR) {
    }
    if (onExit) onExit(nDone == pid && WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1);
  }).detach();
  return true;
}

void sysIgnoreBrokenPipes() { signal(SIGPIPE, SIG_IGN); }
