#include "AudioServer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

#include "FreePorts.h"
#include "TempHome.h"
#include "EndWithParent.h"

namespace jixtest {

AudioServer::AudioServer(const AudioServerSetup& setup) {
  dir_ = makeTempDir("jix-audioserver");
  if (dir_.empty()) return;
  log_ = dir_ + "/received.log";
  std::vector<std::string> args = {"python3", "-u", JIX_AUDIO_SERVER_SCRIPT, "", log_};
  for (const AudioServerInterface& d : setup.aInterfaces) {
    args.push_back("--interface");
    args.push_back(d.sName + ":" + std::to_string(d.nInputs) + ":" + std::to_string(d.nOutputs) + ":" +
                   std::to_string(d.nSampleRate));
  }
  for (const auto& [sKey, n] : {std::pair<const char*, int>{"--inputs", setup.nInputs},
                                {"--outputs", setup.nOutputs}, {"--playbacks", setup.nPlaybacks}}) {
    args.push_back(sKey);
    args.push_back(std::to_string(n));
  }
  // A port that another program takes between the look and the bind makes
  // the server fail: the next free port is tried.
  for (int nTry = 0; nTry < 5 && port_ == 0; ++nTry) {
    const int nPort = freePortPair(0);
    if (nPort <= 0) continue;
    args[3] = std::to_string(nPort);
    int aIn[2], aOut[2];
    if (::pipe2(aIn, O_CLOEXEC) != 0) return;
    if (::pipe2(aOut, O_CLOEXEC) != 0) return;
    pid_ = jixtest::forkEndingWithParent();
    if (pid_ == 0) {
      ::dup2(aIn[0], 0);
      ::dup2(aOut[1], 1);
      std::vector<char*> argv;
      for (std::string& s : args) argv.push_back(s.data());
      argv.push_back(nullptr);
      ::execvp("python3", argv.data());
      ::_exit(127);
    }
    ::close(aIn[0]);
    ::close(aOut[1]);
    in_ = ::fdopen(aIn[1], "w");
    out_ = ::fdopen(aOut[0], "r");
    char aLine[64];
    if (out_ && std::fgets(aLine, sizeof aLine, out_) && std::string(aLine).rfind("listening ", 0) == 0) {
      port_ = nPort;
    } else {
      stop();
    }
  }
}

AudioServer::~AudioServer() {
  stop();
  std::error_code ec;
  if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
}

void AudioServer::stop() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  if (in_) std::fclose(in_);
  if (out_) std::fclose(out_);
  in_ = out_ = nullptr;
}

void AudioServer::control(const std::string& sLine) {
  if (!in_ || !out_) return;
  std::fputs((sLine + "\n").c_str(), in_);
  std::fflush(in_);
  char aLine[64];
  (void)std::fgets(aLine, sizeof aLine, out_);  // "done": the server has taken it
}

std::string AudioServer::log() const { return log_.empty() ? "" : readFile(log_); }

std::vector<std::string> AudioServer::commands() const {
  std::vector<std::string> out;
  std::istringstream in(log());
  std::string s;
  while (std::getline(in, s)) {
    if (s.rfind("# ", 0) == 0) continue;
    const size_t k = s.find("; ");
    out.push_back(k == std::string::npos ? s : s.substr(0, k));
  }
  return out;
}

bool AudioServer::waitForLog(const std::string& sPart, int nLimitMs) const {
  const auto tEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(nLimitMs);
  while (std::chrono::steady_clock::now() < tEnd) {
    if (log().find(sPart) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return log().find(sPart) != std::string::npos;
}

}  // namespace jixtest
