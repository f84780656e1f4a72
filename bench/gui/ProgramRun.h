#pragma once
// Running the real program from a benchmark: started offscreen in a
// temporary home with the WAV-file device for a sound card, waited for until
// it has written its running state, sampled from /proc (its threads' run
// time and context switches, its peak resident set) and stopped.
#include "TempHome.h"
#include "WavChunks.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

namespace programrun {

namespace fs = std::filesystem;

struct tyProcSample {
  double runSeconds = 0;  // summed over the process's threads
  double mainSeconds = 0;  // the main thread's (the event loop's) alone
  long long mainSwitches = 0;
  long long switches = 0;  // voluntary and involuntary, summed over threads
  int threads = 0;
};

// One thread's name (as top -H shows it), run time and context switches.
struct tyThreadSample {
  std::string name;
  long long runNs = 0;
  long long switches = 0;  // voluntary and involuntary
};

// Each thread of the process by its id. A thread's run time in nanoseconds
// is the first field of its schedstat; each switch to or from it (a wake-up,
// or its being put aside) is counted in its status.
inline std::map<int, tyThreadSample> sampleThreads(pid_t pid) {
  std::map<int, tyThreadSample> out;
  std::error_code ec;
  const fs::path tasks = "/proc/" + std::to_string(pid) + "/task";
  for (const auto& task : fs::directory_iterator(tasks, ec)) {
    tyThreadSample t;
    std::ifstream comm(task.path() / "comm");
    std::getline(comm, t.name);
    std::ifstream(task.path() / "schedstat") >> t.runNs;
    std::ifstream status(task.path() / "status");
    for (std::string line; std::getline(status, line);)
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
        t.switches += std::atoll(line.c_str() + line.find(':') + 1);
    out[std::atoi(task.path().filename().c_str())] = t;
  }
  return out;
}

inline tyProcSample sampleProcess(pid_t pid) {
  tyProcSample s;
  for (const auto& [tid, t] : sampleThreads(pid)) {
    s.runSeconds += t.runNs / 1e9;
    s.switches += t.switches;
    if (tid == pid) {
      s.mainSeconds = t.runNs / 1e9;
      s.mainSwitches = t.switches;
    }
    ++s.threads;
  }
  return s;
}

inline bool waitForRunning(const std::string& prefs, pid_t pid, std::chrono::seconds limit,
                           std::chrono::milliseconds step = std::chrono::milliseconds(50)) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until) {
    if (waitpid(pid, nullptr, WNOHANG) != 0) return false;
    if (jixtest::readFile(prefs).find("RunState = R") != std::string::npos) return true;
    std::this_thread::sleep_for(step);
  }
  return false;
}

// The preferences file, where the program writes its running state.
inline std::string prefsOf(const jixtest::TempHome& home) { return home.config() + "/Orvane/jix11.jixp"; }

// A memory figure of a process's status file in MB ("VmHWM", "RssShmem", ...).
inline double statusMb(pid_t pid, const std::string& field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.size() > field.size() && line.rfind(field, 0) == 0 && line[field.size()] == ':')
      return std::atof(line.c_str() + field.size() + 1) / 1024.0;
  return 0;
}

// The peak resident set of a process in MB (its VmHWM).
inline double peakRssMb(pid_t pid) { return statusMb(pid, "VmHWM"); }

// A copy of a production folder in the temporary home; the path of its file.
inline std::string copyProduction(const jixtest::TempHome& home, const std::string& sFolder, const std::string& sFile) {
  const fs::path to = home.path() + "/" + fs::path(sFolder).filename().string();
  fs::create_directories(to);
  for (const auto& e : fs::directory_iterator(sFolder)) fs::copy_file(e.path(), to / e.path().filename());
  return (to / sFile).string();
}

// JIX_BENCH_PROGRAM names another build of the program to compare with.
inline std::string programPath(const std::string& sBuilt) {
  const char* other = std::getenv("JIX_BENCH_PROGRAM");
  return other && *other ? other : sBuilt;
}

// bWavFile: the audio library's WAV-file device stands for a sound card;
// else the production plays where its device map says.
inline pid_t startProgram(const jixtest::TempHome& home, const std::string& program, const std::string& sFile,
                          bool bWavFile = true) {
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("JIX_MESSAGEBOX_LOG", (home.path() + "/boxes.log").c_str(), 1);
    if (bWavFile) setenv("JIX_AUDIO_FILE", (home.path() + "/heard.wav").c_str(), 1);
    else unsetenv("JIX_AUDIO_FILE");
    if (sFile.empty())
      execl(program.c_str(), program.c_str(), (char*)nullptr);
    else
      execl(program.c_str(), program.c_str(), sFile.c_str(), (char*)nullptr);
    _exit(127);
  }
  return pid;
}

// A production of nCues audio-file cues in a folder of the temporary home,
// each playing a file of its own: 16-bit PCM WAV files of 3 s at 44.1 and
// 48 kHz in turn, written sparse past their first block so that they fit a
// small disk (their headers are those of a show's files). Its path; "" when
// a file could not be written.
inline std::string writeWavCueProduction(const jixtest::TempHome& home, int nCues) {
  const std::string sFolder = home.path() + "/Large";
  fs::create_directories(sFolder + "/Sound");
  std::string x = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Production>\n   <Head>\n"
                  "      <Title>Large</Title>\n      <Version>11.5.3</Version>\n      <Build>0</Build>\n"
                  "      <PRLogicalDev0>Front</PRLogicalDev0>\n      <PRNumChans0>2</PRNumChans0>\n"
                  "      <DfltDBLevel0>0.0</DfltDBLevel0>\n   </Head>\n";
  for (int i = 1; i <= nCues; i++) {
    const std::string n = std::to_string(i);
    if (!wavchunks::writeSparsePcmWav(sFolder + "/Sound/track" + n + ".wav", 16, i % 2 ? 44100 : 48000, 3))
      return "";
    x += "   <Cue>\n      <CueId>Q" + n + "</CueId>\n      <Description>Cue " + n +
         "</Description>\n      <Sub>\n         <SubType>F</SubType>\n         <AudioFile>\n"
         "            <FileName>$(Cue)/Sound/track" + n + ".wav</FileName>\n"
         "            <LogicalDev0>Front</LogicalDev0>\n            <DBLevel0>-6.0</DBLevel0>\n"
         "         </AudioFile>\n      </Sub>\n   </Cue>\n";
  }
  x += "</Production>\n";
  const std::string sFile = sFolder + "/Large.jix11";
  std::ofstream(sFile, std::ios::binary) << x;
  return sFile;
}

inline void stopProgram(pid_t pid) {
  kill(pid, SIGTERM);
  for (int i = 0; i < 200 && waitpid(pid, nullptr, WNOHANG) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  if (waitpid(pid, nullptr, WNOHANG) == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
}

}  // namespace programrun
