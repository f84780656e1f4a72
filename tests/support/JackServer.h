#pragma once
// A private JACK server on the dummy back-end for the life of the object
// (jackd, verbose, its log in a temporary folder), named after this process
// and made the default server of the process's JACK clients. Only one such
// server runs on the machine at a time: JACK names a client's notification
// socket after the client and the user alone, so two test processes whose
// "jixplay" clients open on two servers at once take each other's socket.
// And a client of
// the test's own that records what our outputs send, frame by frame, on the
// server's timeline.
#include <jack/jack.h>

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace jacktest {

bool jackdInstalled();

class tyJackServer {
public:
  // Starts the server with the given period at `rate` and waits (up to a few
  // seconds) until it takes clients.
  explicit tyJackServer(int period, int rate = 48000);
  ~tyJackServer();
  tyJackServer(const tyJackServer&) = delete;
  tyJackServer& operator=(const tyJackServer&) = delete;
  bool running() const { return ready_; }
  // Why the server is not running, for a test's failure message: not
  // installed, or what its log says.
  std::string whyNotRunning() const;
  const std::string& name() const { return name_; }
  int period() const { return period_; }
  pid_t pid() const { return pid_; }  // the server's process, 0 once stopped
  // The names of every client that has connected so far, as the server's log
  // gives them, in order.
  std::vector<std::string> clientsOpened() const;
  void stop();
  // Starts the server again after stop(), as it was, under the same name.
  bool restart();

private:
  void launch();
  bool launchOnce();
  std::string name_, dir_;
  int period_, rate_;
  pid_t pid_ = 0;
  int turn_ = -1;  // held while the server lives: see above
  bool ready_ = false;
};

// Records our JACK output's first `channels` ports (by name pattern) into
// memory set aside before it starts: `frames` frames at most, from the cycle
// in which recording is armed on. Its process callback writes nothing else.
class tyJackRecorder {
public:
  tyJackRecorder(int channels, int64_t frames);
  ~tyJackRecorder();
  bool open();                                // a client named "jixrecorder"
  bool connectTo(const std::string& portPattern);  // our ports, in order
  void arm() { armed_.store(true, std::memory_order_release); }
  // Freewheeling, the server runs its cycles back to back with no deadline,
  // so that no client is ever late: what is recorded does not depend on
  // how loaded the machine is.
  bool freewheel(bool on) { return client_ && jack_set_freewheel(client_, on ? 1 : 0) == 0; }
  int64_t recorded() const { return written_.load(std::memory_order_acquire); }
  // When a recorded frame was played by the server's clock: the start of
  // its cycle (jack_get_time, microseconds) and its place in the cycle; -1
  // for a frame not recorded. Frames keep their moments through cycles the
  // server lost.
  int64_t frameTimeUs(int64_t frame) const;
  // The same on the server's frame clock (jack_last_frame_time's count,
  // which a lost cycle moves on as the server's time does): a recorded
  // frame's, and the frame the server's cycle stands at now, from any
  // thread: the last cycle's first frame and the time since this client's
  // callback began it (not the server's filtered estimate, which a busy
  // machine puts a cycle or more ahead).
  int64_t serverFrame(int64_t frame) const;
  int64_t serverFrameNow() const;
  // The first recorded frame at or after server frame `at` (recorded() when
  // none is yet).
  int64_t firstFrameFrom(int64_t at) const;
  float at(int64_t frame, int ch) const { return data_[static_cast<size_t>(frame * channels_ + ch)]; }
  int xruns() const { return xruns_.load(); }
  // Whether the server reported an xrun while its cycle stood between the
  // two server frames (an xrun's moment is where the cycle stood as this
  // client heard of it, a cycle or so after the one it hit).
  bool xrunBetween(int64_t from, int64_t until) const;
  // Whether a recorded cycle with frames between the two recorded frames
  // was served late: its callback began more than lateUs after the start
  // the server gave the cycle. Its frames then carry a moment earlier than
  // the one they were made at, whether or not the server reported an xrun.
  bool servedLateBetween(int64_t fromFrame, int64_t untilFrame, int64_t lateUs) const;
  jack_client_t* client() const { return client_; }

private:
  static int process(jack_nframes_t n, void* self);
  static int xrun(void* self);
  static void shutdown(void* self);
  jack_client_t* client_ = nullptr;
  std::atomic<bool> gone_{false};  // its server went away
  std::vector<jack_port_t*> ports_;
  int channels_;
  std::vector<float> data_;
  std::atomic<bool> armed_{false};
  std::atomic<int64_t> written_{0};
  // Of each recorded cycle: its first frame in data_, its start time, its
  // first frame on the server's frame clock and when its callback began
  // (jack_get_time).
  std::vector<int64_t> cycleFrame_, cycleUs_, cycleServerFrame_, cycleBeganUs_;
  std::atomic<int64_t> cycles_{0};
  int rate_ = 48000;
  std::atomic<int> xruns_{0};
  static constexpr int kXrunsKept = 4096;
  int64_t xrunFrames_[kXrunsKept] = {};  // the first xruns' moments, as serverFrameNow()
};

}  // namespace jacktest
