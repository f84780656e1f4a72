#pragma once
// The stand-in audio server (audio_server.py, a python3 program) on a free
// port of 127.0.0.1 for the life of the object. It answers the program's
// command lines as the outside server does, plays nothing, and keeps each
// playback's time on a clock that only advance() moves. Its log holds every
// line it received, with "# connect" and "# disconnect" marks.
#include <sys/types.h>

#include <cstdio>
#include <string>
#include <vector>

namespace jixtest {

struct AudioServerInterface {
  std::string sName;
  int nInputs = 2;
  int nOutputs = 8;
  int nSampleRate = 48000;
};

struct AudioServerSetup {
  std::vector<AudioServerInterface> aInterfaces{{"Test Interface", 2, 8, 48000}};
  int nInputs = 8;
  int nOutputs = 8;
  int nPlaybacks = 64;
};

class AudioServer {
public:
  explicit AudioServer(const AudioServerSetup& setup = {});
  ~AudioServer();
  AudioServer(const AudioServer&) = delete;
  AudioServer& operator=(const AudioServer&) = delete;

  int port() const { return port_; }
  // Every line received so far, one a line.
  std::string log() const;
  // The received lines (connection marks left out), each without the
  // comment that follows "; ".
  std::vector<std::string> commands() const;
  // The commands from the nFrom-th on, the questions about playbacks
  // ("get chan", the polls among them) left out.
  std::vector<std::string> commandsSince(size_t nFrom) const;
  // Waits (polling, up to nLimitMs) until the log holds the text.
  bool waitForLog(const std::string& sPart, int nLimitMs = 10000) const;
  // Moves the server's clock on.
  void advance(int nMs) { control("advance " + std::to_string(nMs)); }
  // A fault from now on: "nogreet", "silent PREFIX", "endless PREFIX",
  // "error PREFIX", "drop PREFIX", "inject PREFIX", "split", "splitat TEXT", "lone PREFIX"; clearFaults()
  // ends them all.
  void fault(const std::string& sMode) { control("fault " + sMode); }
  void clearFaults() { control("clear"); }
  // Waits (up to nLimitMs after the server's own wait of up to 10 s) until
  // the server has answered every line this process's connections to it
  // have sent, and those connections have taken in every byte of the
  // answers and hold none unread; "" then, else what is missing. A
  // connection the server has closed is not waited for.
  std::string catchUp(int nLimitMs = 10000);
  // Stops the server at once (its port is then closed).
  void stop();

private:
  // Sends a control line; the server's answer to it ("" and a failure of
  // the test when none came within 30 s).
  std::string control(const std::string& sLine);
  std::string dir_, log_;
  pid_t pid_ = -1;
  FILE* in_ = nullptr;
  int fromFd_ = -1;         // the server's answers
  std::string sFromRest_;   // read past the last answer
  int port_ = 0;
};

}  // namespace jixtest
