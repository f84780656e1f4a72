#include "PipeWireServer.h"

#include "ChildProgram.h"
#include "ChildWait.h"
#include "TempHome.h"

#include <pipewire/pipewire.h>
#include <spa/param/audio/format-utils.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace pwtest {

namespace {

const char* const kTools[] = {"/usr/bin/pipewire", "/usr/bin/wireplumber", "/usr/bin/pipewire-pulse", "/usr/bin/dbus-daemon",
                              "/usr/bin/pw-dump", "/usr/bin/pw-record", "/usr/bin/pw-metadata", "/usr/bin/python3"};

// The session's one output: a null sink, as a desktop without speakers has,
// and the server's clock at its rate.
std::string sinkConfig(const std::string& name, int rate) {
  const std::string r = std::to_string(rate);
  return "context.properties = {\n"
         "  default.clock.rate = " + r + "\n"
         "  default.clock.allowed-rates = [ " + r + " ]\n"
         "}\n"
         "context.objects = [\n"
         "  { factory = adapter\n"
         "    args = {\n"
         "      factory.name = support.null-audio-sink\n"
         "      node.name = \"" + name + "\"\n"
         "      node.description = \"Test output\"\n"
         "      media.class = \"Audio/Sink\"\n"
         "      audio.position = [ FL FR ]\n"
         "      audio.rate = " + r + "\n"
         "    }\n"
         "  }\n"
         "]\n";
}

// The session manager leaves the computer's cards, Bluetooth and cameras to
// the desktop: the null sink is the session's only output.
const char* const kNoDevices =
    "alsa_monitor.enabled = false\n"
    "v4l2_monitor.enabled = false\n"
    "libcamera_monitor.enabled = false\n";
const char* const kNoBluetooth = "bluez_monitor.enabled = false\n";

// The node of the test's own clock marks (tyClockMarks).
const char* const kMarksNode = "jixtest.clock-marks";

// Reads pw-dump's JSON: the stream of a media class that a process opened,
// but the clock marks, as "id state rate channels positions".
const char* const kNodeQuery =
    "import json, sys\n"
    "objs = json.load(open(sys.argv[1]))\n"
    "props = lambda o: (o.get('info') or {}).get('props') or {}\n"
    "mine = [o['id'] for o in objs if o.get('type', '').endswith(':Client')\n"
    "        and str(props(o).get('pipewire.sec.pid')) == sys.argv[2]]\n"
    "for o in objs:\n"
    "    p = props(o)\n"
    "    if o.get('type', '').endswith(':Node') and p.get('client.id') in mine \\\n"
    "            and p.get('media.class') == sys.argv[3] and p.get('node.name') != sys.argv[4]:\n"
    "        f = ((o['info'].get('params') or {}).get('Format') or [{}])[0]\n"
    "        print(o['id'], o['info'].get('state'), f.get('rate', 0), f.get('channels', 0), ','.join(f.get('position', [])))\n";

// pw-record's arguments for the sink's monitor in stereo floats.
std::vector<std::string> recorderArgs(const std::string& sink, int rate) {
  return {"--target", sink, "-P", "{ stream.capture.sink = true }", "--rate", std::to_string(rate), "--channels", "2",
          "--format", "f32"};
}

// The code a clock mark carries: which of 64 cycles in a row played it,
// as an exact float (k/128) that the server's float mixing keeps.
constexpr int kMarkCodes = 64;
float markValue(size_t cycle) { return static_cast<float>(cycle % kMarkCodes + 1) / 128.0f; }
int markCode(float v) {
  const long k = std::lround(v * 128.0f) - 1;
  return k >= 0 && k < kMarkCodes && std::fabs(v * 128.0f - static_cast<float>(k + 1)) < 0.1f ? static_cast<int>(k) : -1;
}

// The frame after each mark: where its cycle begins on the server's clock,
// in frames (modulo kTickSpan), as an exact negative float, which no code
// reads as a mark.
constexpr int64_t kTickSpan = int64_t{1} << 20;
float tickValue(uint64_t ticks) {
  return -static_cast<float>(static_cast<int64_t>(ticks % kTickSpan) + 1) / static_cast<float>(2 * kTickSpan);
}
int64_t tickOf(float v) {
  const double x = -static_cast<double>(v) * 2 * kTickSpan;
  const int64_t k = std::llround(x);
  return k >= 1 && k <= kTickSpan && std::fabs(x - static_cast<double>(k)) < 0.01 ? k - 1 : -1;
}

}  // namespace

// A playback stream of this process, a client of the server like the
// program's: silence, but for the first two frames of each cycle on the
// right channel, which carry the cycle's code and where the cycle begins on
// the server's clock. Each cycle's time, as the server gives it to the
// stream, is noted: a frame heard on the monitor is dated by the mark before
// it, on the clock by which the server plays, whatever delays the
// recorder's own way to us.
class tyClockMarks {
public:
  bool start(const std::string& sink, int rate) {
    pw_init(nullptr, nullptr);
    loop_ = pw_thread_loop_new("jixtest marks", nullptr);
    if (!loop_ || pw_thread_loop_start(loop_) != 0) return false;
    pw_thread_loop_lock(loop_);
    pw_properties* props = pw_properties_new(PW_KEY_MEDIA_TYPE, "Audio", PW_KEY_MEDIA_CATEGORY, "Playback",
                                             PW_KEY_TARGET_OBJECT, sink.c_str(), PW_KEY_NODE_NAME, kMarksNode,
                                             nullptr);
    static const pw_stream_events events = [] {
      pw_stream_events e{};
      e.version = PW_VERSION_STREAM_EVENTS;
      e.process = &tyClockMarks::process;
      return e;
    }();
    stream_ = pw_stream_new_simple(pw_thread_loop_get_loop(loop_), "jixtest clock marks", props, &events, this);
    uint8_t pod[1024];
    spa_pod_builder b = SPA_POD_BUILDER_INIT(pod, sizeof pod);
    spa_audio_info_raw info{};
    info.format = SPA_AUDIO_FORMAT_F32;
    info.channels = 2;
    info.rate = static_cast<uint32_t>(rate);
    info.position[0] = SPA_AUDIO_CHANNEL_FL;
    info.position[1] = SPA_AUDIO_CHANNEL_FR;
    const spa_pod* params[1] = {spa_format_audio_raw_build(&b, SPA_PARAM_EnumFormat, &info)};
    const bool ok = stream_ && pw_stream_connect(stream_, PW_DIRECTION_OUTPUT, PW_ID_ANY,
                                                 static_cast<pw_stream_flags>(PW_STREAM_FLAG_AUTOCONNECT |
                                                                              PW_STREAM_FLAG_MAP_BUFFERS |
                                                                              PW_STREAM_FLAG_RT_PROCESS),
                                                 params, 1) == 0;
    pw_thread_loop_unlock(loop_);
    return ok;
  }
  ~tyClockMarks() {
    if (!loop_) return;
    pw_thread_loop_lock(loop_);
    if (stream_) pw_stream_destroy(stream_);
    pw_thread_loop_unlock(loop_);
    pw_thread_loop_stop(loop_);
    pw_thread_loop_destroy(loop_);
  }
  // The latest cycle before `by` whose mark carried `code`, when it began.
  std::optional<std::chrono::steady_clock::time_point> cycleTime(int code, std::chrono::steady_clock::time_point by) {
    std::lock_guard<std::mutex> lk(m_);
    const int64_t byNs = std::chrono::duration_cast<std::chrono::nanoseconds>(by.time_since_epoch()).count();
    for (size_t k = cycleNs_.size(); k-- > 0;)
      if (static_cast<int>(k % kMarkCodes) == code && cycleNs_[k] > 0 && cycleNs_[k] <= byNs)
        return std::chrono::steady_clock::time_point(std::chrono::nanoseconds(cycleNs_[k]));
    return std::nullopt;
  }

private:
  static void process(void* user) {
    auto* self = static_cast<tyClockMarks*>(user);
    pw_buffer* b = pw_stream_dequeue_buffer(self->stream_);
    if (!b) return;
    spa_data& d = b->buffer->datas[0];
    auto* out = static_cast<float*>(d.data);
    uint32_t n = out ? d.maxsize / (2 * sizeof(float)) : 0;
    if (b->requested) n = std::min<uint32_t>(n, static_cast<uint32_t>(b->requested));
    pw_time t{};
    pw_stream_get_time_n(self->stream_, &t, sizeof t);
    if (n > 0) {
      std::fill(out, out + 2 * n, 0.0f);
      std::lock_guard<std::mutex> lk(self->m_);
      out[1] = markValue(self->cycleNs_.size());
      if (n > 1) out[3] = tickValue(t.ticks);
      self->cycleNs_.push_back(t.now);
    }
    d.chunk->offset = 0;
    d.chunk->stride = 2 * sizeof(float);
    d.chunk->size = n * 2 * sizeof(float);
    pw_stream_queue_buffer(self->stream_, b);
  }

  pw_thread_loop* loop_ = nullptr;
  pw_stream* stream_ = nullptr;
  std::mutex m_;
  std::vector<int64_t> cycleNs_;  // cycle k's start on the monotonic clock (0: not told)
};

bool pipewireInstalled() {
  for (const char* t : kTools)
    if (access(t, X_OK) != 0) return false;
  std::error_code ec;
  return std::filesystem::exists("/usr/share/alsa/alsa.conf.d/99-pipewire-default.conf", ec);
}

std::vector<std::string> tyPipeWireServer::childEnv() const {
  return {"HOME=" + dir_, "XDG_CONFIG_HOME=" + dir_ + "/config", "XDG_STATE_HOME=" + dir_ + "/state",
          "XDG_RUNTIME_DIR=" + dir_ + "/run", "PIPEWIRE_RUNTIME_DIR=" + dir_ + "/run",
          "PULSE_RUNTIME_PATH=" + dir_ + "/run/pulse", "DBUS_SESSION_BUS_ADDRESS=unix:path=" + dir_ + "/run/bus"};
}

pid_t tyPipeWireServer::start(const std::string& program, const std::vector<std::string>& args,
                              const std::string& log, const std::string& out) {
  jixtest::tyChildStart s;
  s.args = args;
  for (const std::string& kv : childEnv()) {
    const size_t eq = kv.find('=');
    s.env[kv.substr(0, eq)] = kv.substr(eq + 1);
  }
  s.env["DISPLAY"] = std::nullopt;
  s.env["WAYLAND_DISPLAY"] = std::nullopt;
  s.outFile = out.empty() ? log : out;
  s.errFile = log;
  const pid_t pid = jixtest::startChild(program, s);
  return pid > 0 ? pid : 0;
}

std::string tyPipeWireServer::tool(const std::string& command) const {
  std::string env;
  for (const std::string& kv : childEnv()) env += "'" + kv + "' ";
  return jixtest::commandOutput("env " + env + "timeout 10 " + command + " 2>/dev/null");
}

bool tyPipeWireServer::defaultSinkSet() const {
  return tool("pw-metadata 0 default.audio.sink").find("\"" + sink_ + "\"") != std::string::npos;
}

tyPipeWireServer::tyPipeWireServer(int rate) : rate_(rate) {
  if (!pipewireInstalled()) return;
  dir_ = jixtest::makeTempDir("jixpw");
  if (dir_.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(dir_ + "/config/pipewire/pipewire.conf.d", ec);
  std::filesystem::create_directories(dir_ + "/config/wireplumber/main.lua.d", ec);
  std::filesystem::create_directories(dir_ + "/config/wireplumber/bluetooth.lua.d", ec);
  std::filesystem::create_directories(dir_ + "/run", ec);
  std::filesystem::create_directories(dir_ + "/state", ec);
  std::filesystem::permissions(dir_ + "/run", std::filesystem::perms::owner_all, ec);
  jixtest::writeFile(dir_ + "/config/pipewire/pipewire.conf.d/sink.conf", sinkConfig(sink_, rate_));
  jixtest::writeFile(dir_ + "/config/wireplumber/main.lua.d/51-test-session.lua", kNoDevices);
  jixtest::writeFile(dir_ + "/config/wireplumber/bluetooth.lua.d/51-test-session.lua", kNoBluetooth);
  // This process's own clients find the server here, not the desktop's,
  // and keep their PulseAudio cookie here.
  for (const auto& [name, value] : {std::pair<std::string, std::string>{"PIPEWIRE_RUNTIME_DIR", dir_ + "/run"},
                                    {"PULSE_SERVER", "unix:" + dir_ + "/run/pulse/native"},
                                    {"PULSE_COOKIE", dir_ + "/pulse-cookie"}}) {
    const char* old = std::getenv(name.c_str());
    oldEnv_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    setenv(name.c_str(), value.c_str(), 1);
  }

  const std::string bus = "unix:path=" + dir_ + "/run/bus";
  pids_.push_back(start("/usr/bin/dbus-daemon", {"--session", "--nofork", "--address=" + bus}, dir_ + "/dbus.log"));
  for (int i = 0; i < 100 && !std::filesystem::exists(dir_ + "/run/bus", ec); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  pids_.push_back(start("/usr/bin/pipewire", {}, dir_ + "/pipewire.log"));
  for (int i = 0; i < 100 && !std::filesystem::exists(dir_ + "/run/pipewire-0", ec); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  pids_.push_back(start("/usr/bin/wireplumber", {}, dir_ + "/wireplumber.log"));
  pids_.push_back(start("/usr/bin/pipewire-pulse", {}, dir_ + "/pipewire-pulse.log"));
  // Ready once the session manager has made the sink the default output,
  // and the PulseAudio protocol is served.
  for (int i = 0; i < 50 && !ready_; ++i) {
    ready_ = defaultSinkSet() && std::filesystem::exists(dir_ + "/run/pulse/native", ec);
    if (!ready_) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

tyPipeWireServer::~tyPipeWireServer() {
  stop();
  if (!dir_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
}

void tyPipeWireServer::stop() {
  stopProfiling(0);
  stopRecording();
  stopListening();
  for (auto it = pids_.rbegin(); it != pids_.rend(); ++it)
    if (*it > 0) jixtest::endChild(*it, SIGTERM);
  pids_.clear();
  ready_ = false;
  for (const auto& [name, old] : oldEnv_) {
    if (old) setenv(name.c_str(), old->c_str(), 1);
    else unsetenv(name.c_str());
  }
  oldEnv_.clear();
}

bool tyPipeWireServer::forceQuantum(int frames) {
  if (!ready_) return false;
  tool("pw-metadata -n settings 0 clock.force-quantum " + std::to_string(frames));
  return tool("pw-metadata -n settings 0 clock.force-quantum").find("'" + std::to_string(frames) + "'") !=
         std::string::npos;
}

tyStreamNode tyPipeWireServer::streamOf(pid_t pid, const std::string& mediaClass) const {
  tyStreamNode n;
  if (!ready_) return n;
  const std::string dump = dir_ + "/dump.json", query = dir_ + "/node.py";
  jixtest::writeFile(query, kNodeQuery);
  tool("pw-dump > '" + dump + "'");
  std::istringstream in(jixtest::commandOutput("timeout 10 python3 '" + query + "' '" + dump + "' " +
                                               std::to_string(pid) + " '" + mediaClass + "' '" + kMarksNode +
                                               "' 2>/dev/null"));
  n.found = static_cast<bool>(in >> n.id >> n.state >> n.rate >> n.channels);
  in >> n.positions;
  return n;
}

bool tyPipeWireServer::startRecording(const std::string& wavPath) {
  stopRecording();
  if (!ready_) return false;
  recordingMarks_ = std::make_unique<tyClockMarks>();
  if (!recordingMarks_->start(sink_, rate_)) return false;
  std::vector<std::string> args = recorderArgs(sink_, rate_);
  args.push_back(wavPath);
  recorder_ = start("/usr/bin/pw-record", args, dir_ + "/record.log");
  for (int i = 0; i < 50 && recorder_ > 0; ++i) {
    if (streamOf(recorder_, "Stream/Input/Audio").state == "running") return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

void tyPipeWireServer::stopRecording() {
  if (recorder_ > 0) {
    // On SIGINT the recorder closes its file, with the header's lengths.
    jixtest::endChild(recorder_, SIGINT);
    recorder_ = 0;
  }
  // The marks end with the recording: they would keep the graph and this
  // process awake.
  recordingMarks_.reset();
}

bool tyPipeWireServer::keptTime(const std::vector<float>& right, int64_t from, int64_t to) {
  std::vector<std::pair<int64_t, int64_t>> marks;  // frame, where its cycle began on the server's clock
  for (size_t i = 0; i + 1 < right.size(); ++i)
    if (markCode(right[i]) >= 0 && tickOf(right[i + 1]) >= 0)
      marks.emplace_back(static_cast<int64_t>(i), tickOf(right[i + 1]));
  // From the last mark before `from`: a cycle lost just before a mark at
  // `from` took the sound's start with it.
  size_t j = 0;
  while (j + 1 < marks.size() && marks[j + 1].first < from) ++j;
  if (marks.empty() || marks[j].first >= from) return false;
  for (++j; j < marks.size(); ++j) {
    const auto [at, tick] = marks[j];
    const auto [before, tickBefore] = marks[j - 1];
    if (at - before != ((tick - tickBefore) % kTickSpan + kTickSpan) % kTickSpan) return false;
    if (at > to) return true;
  }
  return false;  // no mark after `to`
}

// pw-profiler writes its plotting scripts where it runs: in the server's
// folder.
bool tyPipeWireServer::startProfiling() {
  stopProfiling(0);
  if (!ready_) return false;
  std::error_code ec;
  std::filesystem::remove(dir_ + "/profile.log", ec);
  profiler_ = start("/bin/sh", {"-c", "cd '" + dir_ + "' && exec pw-profiler -o profile.log"}, dir_ + "/profiler.log");
  for (int i = 0; i < 50 && profiler_ > 0; ++i) {
    if (std::filesystem::file_size(dir_ + "/profile.log", ec) > 0 && !ec) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

// Each line of the profile is a cycle: the driver's four columns (the time
// since the cycle before, its end, its delay and the cycle's length, in
// microseconds), then eight for each node that ran: its id, four times, and
// its status (3: finished). A cycle begun or ended more than 1.3 cycles
// late shows both times as 1.4 cycles.
tyPipeWireServer::tyCycleCount tyPipeWireServer::stopProfiling(int nodeId) {
  tyCycleCount count;
  if (profiler_ <= 0) return count;
  // On SIGINT the profiler closes its log.
  jixtest::endChild(profiler_, SIGINT);
  profiler_ = 0;
  std::ifstream in(dir_ + "/profile.log");
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> cols;
    std::istringstream fields(line);
    for (std::string c; std::getline(fields, c, '\t');) cols.push_back(c);
    if (cols.size() < 4) continue;
    ++count.cycles;
    const double since = std::atof(cols[0].c_str()), cycle = std::atof(cols[3].c_str());
    if (cycle > 0 && since >= 1.3 * cycle) ++count.serverLate;
    for (size_t at = 4; at + 7 < cols.size(); at += 8)
      if (std::atoi(cols[at].c_str()) == nodeId && nodeId > 0) {
        const int status = std::atoi(cols[at + 6].c_str());
        if (status == 1 || status == 2) ++count.nodeLate;  // triggered or awake, not finished
      }
  }
  return count;
}

bool tyPipeWireServer::startListening() {
  stopListening();
  if (!ready_) return false;
  const std::string fifo = dir_ + "/ear.fifo";
  if (mkfifo(fifo.c_str(), 0600) != 0) return false;
  // Read and write: the pipe never reads as ended before the recorder
  // opens it, and opening it waits for no one.
  const int fd = open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  // Seconds of sound, not a fraction of one: a reader kept waiting on a busy
  // machine would make the recorder drop what it could not write.
  fcntl(fd, F_SETPIPE_SZ, 1 << 20);
  std::vector<std::string> args = recorderArgs(sink_, rate_);
  args.push_back("-");
  ear_ = start("/usr/bin/pw-record", args, dir_ + "/ear.log", fifo);
  earStop_ = false;
  earThread_ = std::thread([this, fd] { listen(fd); });
  clock_ = std::make_unique<tyClockMarks>();
  if (!clock_->start(sink_, rate_)) return false;
  // Listening once the recorder hears the marks.
  for (int i = 0; i < 100 && ear_ > 0; ++i) {
    {
      std::lock_guard<std::mutex> lk(earMutex_);
      if (std::any_of(marks_.begin(), marks_.end(), [](float v) { return markCode(v) >= 0; })) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// To a pipe the recorder writes bare frames as they come; each read is
// dated as it returns, with the count of frames heard by then.
void tyPipeWireServer::listen(int fd) {
  std::string bytes;  // less than a frame left over
  char buf[16384];
  while (!earStop_.load()) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    const ssize_t n = read(fd, buf, sizeof buf);
    const auto now = std::chrono::steady_clock::now();
    if (n <= 0) continue;
    bytes.append(buf, static_cast<size_t>(n));
    std::lock_guard<std::mutex> lk(earMutex_);
    size_t at = 0;
    for (; at + 2 * sizeof(float) <= bytes.size(); at += 2 * sizeof(float)) {
      float frame[2];
      std::memcpy(frame, bytes.data() + at, sizeof frame);
      heard_.push_back(frame[0]);
      marks_.push_back(frame[1]);
    }
    bytes.erase(0, at);
    reads_.emplace_back(now, heard_.size());
  }
  close(fd);
}

void tyPipeWireServer::stopListening() {
  if (ear_ > 0) jixtest::endChild(ear_, SIGINT);
  ear_ = 0;
  earStop_ = true;
  if (earThread_.joinable()) earThread_.join();
  std::lock_guard<std::mutex> lk(earMutex_);
  clock_.reset();
  heard_.clear();
  marks_.clear();
  reads_.clear();
  std::error_code ec;
  if (!dir_.empty()) std::filesystem::remove(dir_ + "/ear.fifo", ec);
}

// A frame heard is dated by the latest mark at or before it: the cycle
// that carried that mark's code and began before the read that brought
// the mark (the codes repeat after 64 cycles, far longer than the
// recorder's delay), plus the frames between at the sink's rate.
std::optional<std::chrono::steady_clock::time_point> tyPipeWireServer::markedTime(size_t frame) {
  using Clock = std::chrono::steady_clock;
  size_t m = std::min(frame, marks_.size() - 1);
  while (m > 0 && markCode(marks_[m]) < 0) --m;
  const int code = markCode(marks_[m]);
  if (code < 0 || frame - m > static_cast<size_t>(rate_ / 10)) return std::nullopt;  // no mark near
  size_t j = 0;
  while (j < reads_.size() && reads_[j].second <= m) ++j;
  if (j == reads_.size() || !clock_) return std::nullopt;
  const std::optional<Clock::time_point> cycle = clock_->cycleTime(code, reads_[j].first);
  if (!cycle) return std::nullopt;
  return *cycle + std::chrono::duration_cast<Clock::duration>(
                      std::chrono::duration<double>(static_cast<double>(frame - m) / rate_));
}

std::optional<std::chrono::steady_clock::time_point> tyPipeWireServer::firstSoundAfter(
    std::chrono::steady_clock::time_point since, float level, std::chrono::milliseconds limit) {
  using Clock = std::chrono::steady_clock;
  const auto until = Clock::now() + limit;
  for (; Clock::now() < until; std::this_thread::sleep_for(std::chrono::milliseconds(5))) {
    std::lock_guard<std::mutex> lk(earMutex_);
    size_t j = 0;  // the first read after `since`: frames read before were played before
    while (j < reads_.size() && reads_[j].first <= since) ++j;
    if (j == reads_.size()) continue;
    size_t first = j > 0 ? reads_[j - 1].second : 0;
    while (first < heard_.size() && std::fabs(heard_[first]) <= level) ++first;
    if (first < heard_.size()) return markedTime(first);
  }
  return std::nullopt;
}

std::vector<float> tyPipeWireServer::heard() {
  std::lock_guard<std::mutex> lk(earMutex_);
  return heard_;
}

int64_t tyPipeWireServer::lostFrames() {
  std::lock_guard<std::mutex> lk(earMutex_);
  if (reads_.size() < 2) return 0;
  const auto [t0, n0] = reads_.front();
  const auto t1 = reads_.back().first;
  const auto half = std::chrono::milliseconds(500);
  double early = 1e18, late = 1e18;
  for (const auto& [t, n] : reads_) {
    const double shortBy = std::chrono::duration<double>(t - t0).count() * rate_ - static_cast<double>(n - n0);
    if (t <= t0 + half) early = std::min(early, shortBy);
    if (t >= t1 - half) late = std::min(late, shortBy);
  }
  return std::max<int64_t>(0, std::llround(late - early));
}

}  // namespace pwtest
