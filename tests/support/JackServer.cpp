#include "JackServer.h"

#include "ChildWait.h"
#include "EndWithParent.h"
#include "MachineLock.h"
#include "TempHome.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <iterator>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <thread>

namespace jacktest {

namespace {
constexpr const char* kJackd = "/usr/bin/jackd";

// A client that only asks whether the server answers.
bool serverAnswers() {
  jack_status_t status;
  jack_client_t* c = jack_client_open("jixprobe", JackNoStartServer, &status);
  if (!c) return false;
  jack_client_close(c);
  return true;
}

// Waits for this machine's turn to run a test JACK server, held by the test
// and its server until both have gone. After five minutes (the Go-timing
// tests hold a server for more than one) the server starts anyway, so a test
// may fail but never hangs. The time-outs CTest gives these tests allow for
// this wait (JIX_JACK_TURN_WAIT in cmake/JixHelpers.cmake).
int waitForJackTurn() { return jixtest::takeMachineLock("jixtest-jack-server", 300000); }

// The frame clock's 32 bits last a day of a server's running at 48 kHz: a
// test's server never runs that long, so its count is taken as it stands.
int64_t frameCount(jack_nframes_t f) { return static_cast<int64_t>(f); }

void quietJack() {
  jack_set_error_function([](const char*) {});  // a server still starting is no news
  jack_set_info_function([](const char*) {});
}
}  // namespace

bool jackdInstalled() { return access(kJackd, X_OK) == 0; }

tyJackServer::tyJackServer(int period, int rate) : period_(period), rate_(rate) {
  quietJack();
  turn_ = waitForJackTurn();
  // The server's entry in JACK's registry of servers outlives a server that
  // was killed, and JACK takes back a dead server's entry only for a server
  // of the same name: with a name of their own each, the killed test servers
  // would fill the registry's eight places and no server would start again.
  // Only one test server runs at a time with the turn, so they share one
  // name; one that had to start without the turn takes a name of its own.
  name_ = turn_ >= 0 ? std::string("jixtest") : "jixtest" + std::to_string(getpid());
  dir_ = jixtest::makeTempDir("jixjack");
  if (dir_.empty() || !jackdInstalled()) return;
  setenv("JACK_DEFAULT_SERVER", name_.c_str(), 1);
  launch();
}

bool tyJackServer::restart() {
  if (pid_ <= 0 && !dir_.empty()) launch();
  return ready_;
}

// The server of the turn shares the turn's socket: the turn is free again
// only once the server has gone too, not the moment its test is killed
// (its server is killed after it, and takes a moment to die). A server that
// is gone but not yet reaped still holds its name in JACK's registry: a new
// server of the name then gives up at once ("server already active"), and is
// started again until the old one's place is free: an orphan may wait a
// second or two for the system to reap it, more on a loaded machine.
void tyJackServer::launch() {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!launchOnce() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

// False when the server ended at once because a server of its name is still
// there; else it runs, or it did not answer in time.
bool tyJackServer::launchOnce() {
  const std::string p = std::to_string(period_), r = std::to_string(rate_), log = dir_ + "/jackd.log";
  const char* argv[] = {"jackd", "-v", "-n", name_.c_str(), "-d", "dummy", "-r", r.c_str(), "-p", p.c_str(), nullptr};
  const size_t logFrom = jixtest::readFile(log).size();
  pid_ = jixtest::forkEndingWithParent();
  if (pid_ == 0) {
    const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0 || dup2(fd, 1) < 0 || dup2(fd, 2) < 0) _exit(126);
    if (turn_ >= 0 && fcntl(turn_, F_SETFD, 0) != 0) _exit(126);
    execv(kJackd, const_cast<char**>(argv));
    _exit(127);
  }
  if (pid_ < 0) {
    pid_ = 0;
    return true;
  }
  // A loaded machine of two cores may take some seconds to start it.
  for (int i = 0; i < 300 && !ready_; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ready_ = serverAnswers();
    if (!ready_ && waitpid(pid_, nullptr, WNOHANG) == pid_) {
      pid_ = 0;
      return jixtest::readFile(log).find("server already active", logFrom) == std::string::npos;
    }
  }
  return true;
}

tyJackServer::~tyJackServer() {
  stop();
  if (turn_ >= 0) close(turn_);
  if (!dir_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
}

void tyJackServer::stop() {
  if (pid_ <= 0) return;
  jixtest::endChild(pid_, SIGTERM);
  pid_ = 0;
  ready_ = false;
  // A client still open as its server goes (as a test of a lost server
  // leaves ours) keeps its semaphore's file: it goes with the server.
  std::error_code ec;
  const std::string mine = "jack_sem.0_" + name_ + "_";
  for (const auto& e : std::filesystem::directory_iterator("/dev/shm", ec))
    if (e.path().filename().string().rfind(mine, 0) == 0) std::filesystem::remove(e.path(), ec);
}

std::string tyJackServer::whyNotRunning() const {
  if (ready_) return "";
  if (!jackdInstalled()) return std::string(kJackd) + " is not installed";
  std::ifstream in(dir_ + "/jackd.log");
  std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (log.size() > 2000) log.erase(0, log.size() - 2000);
  return "the JACK server \"" + name_ + "\" did not answer" + (turn_ < 0 ? " (started without the turn)" : "") +
         "; the end of its log:\n" + log;
}

std::vector<std::string> tyJackServer::clientsOpened() const {
  std::vector<std::string> names;
  std::istringstream in(jixtest::readFile(dir_ + "/jackd.log"));
  const std::string mark = "JackEngine::ClientExternalOpen: ";
  for (std::string line; std::getline(in, line);) {
    const size_t at = line.find(mark);
    const size_t name = line.find("name = ", at == std::string::npos ? 0 : at);
    if (at == std::string::npos || name == std::string::npos) continue;
    names.push_back(line.substr(name + 7));
  }
  return names;
}

// A cycle holds at least 16 frames.
tyJackRecorder::tyJackRecorder(int channels, int64_t frames)
    : channels_(channels),
      data_(static_cast<size_t>(frames * channels), 0.0f),
      cycleFrame_(static_cast<size_t>(frames / 16 + 1)),
      cycleUs_(static_cast<size_t>(frames / 16 + 1)),
      cycleServerFrame_(static_cast<size_t>(frames / 16 + 1)),
      cycleBeganUs_(static_cast<size_t>(frames / 16 + 1)) {}

// The library faults closing a client whose server went away: such a
// client is left as it is.
tyJackRecorder::~tyJackRecorder() {
  if (client_ && !gone_.load()) jack_client_close(client_);
}

void tyJackRecorder::shutdown(void* arg) { static_cast<tyJackRecorder*>(arg)->gone_ = true; }

bool tyJackRecorder::open() {
  quietJack();
  jack_status_t status;
  client_ = jack_client_open("jixrecorder", JackNoStartServer, &status);
  if (!client_) return false;
  for (int c = 0; c < channels_; ++c) {
    jack_port_t* p =
        jack_port_register(client_, ("in_" + std::to_string(c + 1)).c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    if (!p) return false;
    ports_.push_back(p);
  }
  rate_ = static_cast<int>(jack_get_sample_rate(client_));
  jack_set_process_callback(client_, &tyJackRecorder::process, this);
  jack_set_xrun_callback(client_, &tyJackRecorder::xrun, this);
  jack_on_shutdown(client_, &tyJackRecorder::shutdown, this);
  return jack_activate(client_) == 0;
}

namespace {
// Connected now, or already (by the other side, which knew our ports).
bool linkOk(int result) { return result == 0 || result == EEXIST; }
}  // namespace

bool tyJackRecorder::connectTo(const std::string& portPattern) {
  const char** ports = jack_get_ports(client_, portPattern.c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput);
  bool ok = ports != nullptr;
  for (int c = 0; ok && c < channels_; ++c)
    ok = ports[c] && linkOk(jack_connect(client_, ports[c], jack_port_name(ports_[static_cast<size_t>(c)])));
  if (ports) jack_free(ports);
  return ok;
}

int tyJackRecorder::process(jack_nframes_t n, void* arg) {
  const auto beganUs = static_cast<int64_t>(jack_get_time());
  auto* self = static_cast<tyJackRecorder*>(arg);
  if (!self->armed_.load(std::memory_order_acquire)) return 0;
  const int64_t at = self->written_.load(std::memory_order_relaxed);
  const int64_t room = static_cast<int64_t>(self->data_.size()) / self->channels_ - at;
  const int64_t k = std::min<int64_t>(n, room);
  for (int c = 0; c < self->channels_; ++c) {
    const auto* in = static_cast<const float*>(jack_port_get_buffer(self->ports_[static_cast<size_t>(c)], n));
    for (int64_t i = 0; i < k; ++i) self->data_[static_cast<size_t>((at + i) * self->channels_ + c)] = in[i];
  }
  const int64_t cycle = self->cycles_.load(std::memory_order_relaxed);
  jack_nframes_t frames = 0;
  jack_time_t startUs = 0, nextUs = 0;
  float periodUs = 0;
  if (k > 0 && cycle < static_cast<int64_t>(self->cycleUs_.size()) &&
      jack_get_cycle_times(self->client_, &frames, &startUs, &nextUs, &periodUs) == 0) {
    self->cycleFrame_[static_cast<size_t>(cycle)] = at;
    self->cycleUs_[static_cast<size_t>(cycle)] = static_cast<int64_t>(startUs);
    self->cycleServerFrame_[static_cast<size_t>(cycle)] = frameCount(jack_last_frame_time(self->client_));
    self->cycleBeganUs_[static_cast<size_t>(cycle)] = beganUs;
    self->cycles_.store(cycle + 1, std::memory_order_release);
  }
  self->written_.store(at + k, std::memory_order_release);
  return 0;
}

int64_t tyJackRecorder::frameTimeUs(int64_t frame) const {
  const int64_t n = cycles_.load(std::memory_order_acquire);
  if (frame < 0 || n == 0 || frame >= recorded()) return -1;
  // The last cycle that begins at or before the frame.
  const auto end = cycleFrame_.begin() + n;
  const auto it = std::upper_bound(cycleFrame_.begin(), end, frame) - 1;
  const size_t c = static_cast<size_t>(it - cycleFrame_.begin());
  return cycleUs_[c] + (frame - cycleFrame_[c]) * 1000000 / rate_;
}

int64_t tyJackRecorder::serverFrame(int64_t frame) const {
  const int64_t n = cycles_.load(std::memory_order_acquire);
  if (frame < 0 || n == 0 || frame >= recorded()) return -1;
  const auto end = cycleFrame_.begin() + n;
  const auto it = std::upper_bound(cycleFrame_.begin(), end, frame) - 1;
  const size_t c = static_cast<size_t>(it - cycleFrame_.begin());
  return cycleServerFrame_[c] + (frame - cycleFrame_[c]);
}

int64_t tyJackRecorder::serverFrameNow() const {
  const int64_t n = cycles_.load(std::memory_order_acquire);
  if (!client_ || n == 0) return -1;
  const size_t c = static_cast<size_t>(n - 1);
  const int64_t sinceUs = std::max<int64_t>(0, static_cast<int64_t>(jack_get_time()) - cycleBeganUs_[c]);
  return cycleServerFrame_[c] + sinceUs * rate_ / 1000000;
}

int64_t tyJackRecorder::firstFrameFrom(int64_t at) const {
  const int64_t n = cycles_.load(std::memory_order_acquire);
  const int64_t frames = recorded();
  // The cycles are in the server's order: the last that begins at or before `at`.
  const auto end = cycleServerFrame_.begin() + n;
  const auto it = std::upper_bound(cycleServerFrame_.begin(), end, at);
  if (it == cycleServerFrame_.begin()) return n > 0 ? cycleFrame_[0] : frames;
  const size_t c = static_cast<size_t>(it - cycleServerFrame_.begin()) - 1;
  const int64_t next = c + 1 < static_cast<size_t>(n) ? cycleFrame_[c + 1] : frames;
  return std::min(next, cycleFrame_[c] + (at - cycleServerFrame_[c]));
}

int tyJackRecorder::xrun(void* arg) {
  auto* self = static_cast<tyJackRecorder*>(arg);
  const int k = self->xruns_.load();
  if (k < kXrunsKept) self->xrunFrames_[k] = self->serverFrameNow();
  self->xruns_.store(k + 1);  // only the server's notification thread calls this
  return 0;
}

bool tyJackRecorder::xrunBetween(int64_t from, int64_t until) const {
  const int n = std::min(xruns_.load(), kXrunsKept);
  for (int i = 0; i < n; ++i)
    if (xrunFrames_[i] < 0 || (xrunFrames_[i] >= from && xrunFrames_[i] < until)) return true;
  return false;
}

bool tyJackRecorder::servedLateBetween(int64_t fromFrame, int64_t untilFrame, int64_t lateUs) const {
  const int64_t n = cycles_.load(std::memory_order_acquire);
  for (int64_t c = 0; c < n; ++c) {
    const auto i = static_cast<size_t>(c);
    const int64_t first = cycleFrame_[i], next = c + 1 < n ? cycleFrame_[i + 1] : recorded();
    if (next > fromFrame && first < untilFrame && cycleBeganUs_[i] - cycleUs_[i] > lateUs) return true;
  }
  return false;
}

}  // namespace jacktest
