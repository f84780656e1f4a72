#pragma once
// A private PipeWire server as a desktop runs one, for the life of the
// object: its own message bus, pipewire and its session manager
// (wireplumber) and its PulseAudio service (pipewire-pulse), all in a
// temporary runtime folder, with its clock and one null sink in stereo for
// the default output at the rate given: 96 kHz unless told, a rate no
// program would choose by itself (a desktop's server runs at 48 kHz).
// This process's clients (PortAudio's ALSA "default" through PipeWire's ALSA
// plug-in, libpulse) reach it, not a desktop's, through PIPEWIRE_RUNTIME_DIR
// and PULSE_SERVER. Start and stop are bounded; the children end with the
// test however it ends.
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace pwtest {

class tyClockMarks;

// pipewire, wireplumber, pipewire-pulse, the ALSA plug-in and the tools.
bool pipewireInstalled();

// The server's view of one playback stream (a node).
struct tyStreamNode {
  bool found = false;
  int id = 0;               // the node's id in the server's graph
  std::string state;        // "running", "idle", "suspended"...
  int rate = 0, channels = 0;
  std::string positions;    // "FL,FR"
};

class tyPipeWireServer {
public:
  static constexpr int kRate = 96000;
  explicit tyPipeWireServer(int rate = kRate);
  int rate() const { return rate_; }
  ~tyPipeWireServer();
  tyPipeWireServer(const tyPipeWireServer&) = delete;
  tyPipeWireServer& operator=(const tyPipeWireServer&) = delete;
  // Up with its session manager, the null sink the default output.
  bool running() const { return ready_; }
  pid_t serverPid() const { return pids_.size() > 1 ? pids_[1] : 0; }  // pipewire itself
  const std::string& sinkName() const { return sink_; }
  // Holds the server's cycle at `frames` (0: its own choice again), as a
  // desktop's is when another program asks for a long one; true once set.
  bool forceQuantum(int frames);
  // The stream of a media class that process `pid` opened (a playback one:
  // the ALSA plug-in's), as pw-dump shows it.
  tyStreamNode streamOf(pid_t pid, const std::string& mediaClass = "Stream/Output/Audio") const;
  // Records the sink's monitor (what it plays) into a float WAV file with
  // pw-record until stopRecording; true once the recording runs. Meanwhile
  // a stream of this process marks the server's clock on the right channel
  // (tyClockMarks): what is heard is on the left.
  bool startRecording(const std::string& wavPath);
  void stopRecording();
  // Whether a recording, whose right channel is `right`, kept every frame
  // from `from` to `to`: from the mark before `from` to the one after `to`,
  // each mark lies as many frames after the one before as the server's
  // clock, which each mark carries, moved between them. A recording drops a
  // cycle now and then on a loaded machine, and when the server's cycle
  // changes: the recorder's loss, which the marks, another client's, share
  // with what is heard; a cycle the marks' own stream missed loses nothing.
  static bool keptTime(const std::vector<float>& right, int64_t from, int64_t to);
  // Records the server's own account of each cycle of its graph with
  // pw-profiler, until stopProfiling.
  bool startProfiling();
  // Of the cycles recorded: those the server began or ended late (more than
  // 1.3 cycles after the one before began: its own thread was held back),
  // and those that ended with node `nodeId` not finished (its thread was
  // late: the server played its share of the cycle as silence).
  struct tyCycleCount {
    int64_t cycles = 0, serverLate = 0, nodeLate = 0;
  };
  tyCycleCount stopProfiling(int nodeId);
  // Hears the sink's monitor as it plays, until stopListening: pw-record's
  // frames read from a pipe as they come, each read dated on the steady
  // clock. Meanwhile a stream of this process marks the server's clock on
  // the right channel (tyClockMarks): what is heard is on the left.
  bool startListening();
  void stopListening();
  // When the sink played its first frame louder than `level` (left channel)
  // at or after `since`, on the server's clock: the cycle that played the
  // mark before it, plus the frames between at the sink's rate. Waits for
  // it up to `limit`; nullopt if none came, or no mark dates it.
  std::optional<std::chrono::steady_clock::time_point> firstSoundAfter(std::chrono::steady_clock::time_point since,
                                                                       float level, std::chrono::milliseconds limit);
  // The frames the live monitor lost against the steady clock since it
  // started listening (a recording drops time when the server's cycle
  // changes): what the last half second of reads brought short of the time
  // they span, against the same reckoning over the first half second, each
  // taken at its least so that a read late by itself counts nothing.
  int64_t lostFrames();
  // The left channel heard so far by the live monitor.
  std::vector<float> heard();
  void stop();

private:
  pid_t start(const std::string& program, const std::vector<std::string>& args, const std::string& log,
              const std::string& out = "");
  std::vector<std::string> childEnv() const;
  bool defaultSinkSet() const;
  std::string tool(const std::string& command) const;  // a tool's output, bounded
  std::string dir_, sink_ = "jixtestsink";
  std::vector<std::pair<std::string, std::optional<std::string>>> oldEnv_;  // restored at stop
  std::vector<pid_t> pids_;  // bus, server, session manager
  int rate_;
  pid_t recorder_ = 0, profiler_ = 0;
  std::unique_ptr<tyClockMarks> recordingMarks_;
  // The live monitor: its recorder, reader and what it heard.
  void listen(int fd);
  std::optional<std::chrono::steady_clock::time_point> markedTime(size_t frame);  // under earMutex_
  pid_t ear_ = 0;
  std::thread earThread_;
  std::atomic<bool> earStop_{false};
  std::mutex earMutex_;
  std::vector<float> heard_;  // left channel
  std::vector<float> marks_;  // right channel: the clock marks
  std::unique_ptr<tyClockMarks> clock_;
  std::vector<std::pair<std::chrono::steady_clock::time_point, size_t>> reads_;  // when, frames heard by then
  bool ready_ = false;
};

}  // namespace pwtest
