// The ALSA sequencer back end: one client of ours; a local port and a
// subscription per open device; one input thread polls the client and
// decodes events back to MIDI bytes; output events go out directly.
#include <alsa/asoundlib.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

#include "MidiBackend.h"

namespace {

// Ties the layer's tokens to ALSA sequencer ports. Opening a device creates a local port,
// subscribes it to the device and records the token; the input thread, started by the constructor,
// finds the token by an arriving event's destination port and passes the bytes to midiCoreReceive,
// while send encodes bytes into events on the caller's thread. m_ guards both maps and out_ the
// output calls; neither is held during midiCoreReceive. The destructor ends and joins the thread
// before it closes the sequencer.
constexpr std::size_t kEncodeBuffer = 1024;  // longer SysEx goes out in pieces

// An open output: its local port and its encoder, which keeps state between calls. Copies share
// the one encoder; closeOut or the destructor frees it.
struct Out {
  int nPort = -1;
  snd_midi_event_t* enc = nullptr;
};

class Alsa : public MidiBackend {
 public:
  static std::unique_ptr<MidiBackend> open() {
    // Checked first so that a machine without sound hardware logs nothing.
    if (access("/dev/snd/seq", R_OK | W_OK) != 0) return nullptr;
    snd_seq_t* seq = nullptr;
    // Non-blocking mode lets the reading loop in run end when no event is left, and makes send
    // report a full queue instead of waiting.
    if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) < 0) return nullptr;
    return std::unique_ptr<MidiBackend>(new Alsa(seq));
  }
  ~Alsa() override {
    if (wake_ >= 0) {
      // Makes the endless poll in run return; without it the join below would wait for ever.
      const std::uint64_t one = 1;
      (void)!write(wake_, &one, sizeof one);
    }
    if (thread_.joinable()) thread_.join();
    for (auto& [t, o] : outs_) snd_midi_event_free(o.enc);
    if (wake_ >= 0) close(wake_);
    snd_seq_close(seq_);
  }

  std::vector<MidiPortRef> listPorts(bool bInput) override {
    std::vector<MidiPortRef> v;
    // Capabilities are seen from outside the port: we read from a device that gives input. Both
    // bits are required, as we reach it by subscription.
    const unsigned want = bInput ? SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ
                                 : SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
    snd_seq_client_info_t* ci;
    snd_seq_port_info_t* pi;
    snd_seq_client_info_alloca(&ci);
    snd_seq_port_info_alloca(&pi);
    snd_seq_client_info_set_client(ci, -1);
    while (snd_seq_query_next_client(seq_, ci) >= 0) {
      const int client = snd_seq_client_info_get_client(ci);
      if (client == SND_SEQ_CLIENT_SYSTEM || client == self_) continue;
      snd_seq_port_info_set_client(pi, client);
      snd_seq_port_info_set_port(pi, -1);
      while (snd_seq_query_next_port(seq_, pi) >= 0) {
        if ((snd_seq_port_info_get_capability(pi) & want) != want) continue;
        if (snd_seq_port_info_get_capability(pi) & SND_SEQ_PORT_CAP_NO_EXPORT) continue;
        v.push_back({midiPortName(snd_seq_port_info_get_name(pi)), client, snd_seq_port_info_get_port(pi)});
      }
    }
    return v;
  }

  bool openIn(const MidiPortRef& port, std::uintptr_t token) override {
    const int p = snd_seq_create_simple_port(seq_, "jixplay in", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
                                             SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    if (p < 0) return false;
    {
      std::lock_guard<std::mutex> g(m_);
      // Recorded before the subscription, since events may arrive as soon as it exists and run
      // drops those without a token.
      ins_[p] = token;
    }
    if (snd_seq_connect_from(seq_, p, port.nClient, port.nPort) < 0) {
      dropIn(p);
      return false;
    }
    return true;
  }
  void closeIn(std::uintptr_t token) override {
    int p = -1;
    {
      std::lock_guard<std::mutex> g(m_);
      for (auto& [port, t] : ins_)
        if (t == token) p = port;
    }
    if (p >= 0) dropIn(p);
  }

  bool openOut(const MidiPortRef& port, std::uintptr_t token) override {
    Out o;
    o.nPort = snd_seq_create_simple_port(seq_, "jixplay out", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                         SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    if (o.nPort < 0) return false;
    if (snd_seq_connect_to(seq_, o.nPort, port.nClient, port.nPort) < 0 ||
        snd_midi_event_new(kEncodeBuffer, &o.enc) < 0) {
      snd_seq_delete_simple_port(seq_, o.nPort);
      return false;
    }
    std::lock_guard<std::mutex> g(m_);
    outs_[token] = o;
    return true;
  }
  void closeOut(std::uintptr_t token) override {
    Out o;
    {
      std::lock_guard<std::mutex> g(m_);
      auto it = outs_.find(token);
      if (it == outs_.end()) return;
      o = it->second;
      outs_.erase(it);
    }
    // midiOutClose holds the handle's lock here, so no send is still using the encoder.
    snd_seq_delete_simple_port(seq_, o.nPort);
    snd_midi_event_free(o.enc);
  }

  // The caller holds the handle's lock, so the encoder is ours alone.
  MMRESULT send(std::uintptr_t token, const std::uint8_t* p, std::size_t n) override {
    Out o;
    {
      std::lock_guard<std::mutex> g(m_);
      auto it = outs_.find(token);
      if (it == outs_.end()) return MMSYSERR_INVALHANDLE;
      o = it->second;
    }
    // Drops what an unfinished message left in the encoder, so that it cannot run into this one.
    snd_midi_event_reset_encode(o.enc);
    while (n > 0) {
      snd_seq_event_t ev;
      snd_seq_ev_clear(&ev);
      // Takes bytes up to the end of one event: 90 3C 40 90 3E 40 needs two rounds of 3 bytes. A
      // SysEx event points into the encoder's buffer, so it must go out before the next round.
      const long used = snd_midi_event_encode(o.enc, p, static_cast<long>(n), &ev);
      if (used <= 0) return MMSYSERR_ERROR;
      p += used;
      n -= static_cast<std::size_t>(used);
      // The bytes were taken in but complete no event yet.
      if (ev.type == SND_SEQ_EVENT_NONE) continue;
      snd_seq_ev_set_source(&ev, o.nPort);
      snd_seq_ev_set_subs(&ev);
      snd_seq_ev_set_direct(&ev);
      int r;
      {
        std::lock_guard<std::mutex> g(out_);  // the client's write buffer is shared
        r = snd_seq_event_output_direct(seq_, &ev);
      }
      if (r == -EAGAIN) return MIDIERR_NOTREADY;
      if (r < 0) return MMSYSERR_ERROR;
    }
    return MMSYSERR_NOERROR;
  }

 private:
  explicit Alsa(snd_seq_t* seq) : seq_(seq) {
    snd_seq_set_client_name(seq_, "jixplay");
    self_ = snd_seq_client_id(seq_);
    wake_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    const int nfds = snd_seq_poll_descriptors_count(seq_, POLLIN);
    fds_.resize(static_cast<std::size_t>(nfds) + 1);
    snd_seq_poll_descriptors(seq_, fds_.data(), static_cast<unsigned>(nfds), POLLIN);
    for (int i = 0; i < nfds; ++i) fcntl(fds_[i].fd, F_SETFD, FD_CLOEXEC);
    fds_[nfds] = {wake_, POLLIN, 0};
    // Started last, because run uses the descriptors and members set above.
    thread_ = std::thread([this] {
      pthread_setname_np(pthread_self(), "MIDI in");
      run();
    });
  }
  void dropIn(int p) {
    {
      std::lock_guard<std::mutex> g(m_);
      // The token goes first, so that run finds none for events still queued for this port.
      ins_.erase(p);
    }
    snd_seq_delete_simple_port(seq_, p);
    // An event already read for the port is dropped by the core's handle check.
  }
  void run() {
    snd_midi_event_t* dec = nullptr;
    if (snd_midi_event_new(kEncodeBuffer, &dec) < 0) return;
    snd_midi_event_no_status(dec, 1);  // whole messages, no running status
    std::vector<unsigned char> buf(kEncodeBuffer);
    for (;;) {
      if (poll(fds_.data(), fds_.size(), -1) < 0 && errno != EINTR) break;
      // Looked at before any event, so close-down does not wait for pending input.
      if (fds_.back().revents & POLLIN) break;
      snd_seq_event_t* ev = nullptr;
      while (snd_seq_event_input(seq_, &ev) >= 0 && ev) {
        std::uintptr_t token = 0;
        {
          std::lock_guard<std::mutex> g(m_);
          auto it = ins_.find(ev->dest.port);
          if (it != ins_.end()) token = it->second;
        }
        if (!token) continue;
        if (ev->type == SND_SEQ_EVENT_SYSEX) {  // may be one piece of a longer SysEx
          // Passed on straight from the event, so the decoder's buffer size sets no limit on a
          // piece.
          midiCoreReceive(token, static_cast<const std::uint8_t*>(ev->data.ext.ptr), ev->data.ext.len);
          continue;
        }
        snd_midi_event_reset_decode(dec);
        const long n = snd_midi_event_decode(dec, buf.data(), static_cast<long>(buf.size()), ev);
        if (n > 0) midiCoreReceive(token, buf.data(), static_cast<std::size_t>(n));
      }
    }
    snd_midi_event_free(dec);
  }

  snd_seq_t* seq_;
  int self_ = -1;
  int wake_ = -1;
  std::vector<pollfd> fds_;
  std::mutex m_, out_;
  // Keyed by local port, which is what an event carries; outs_ is keyed by token, which is what
  // send is given.
  std::map<int, std::uintptr_t> ins_;
  std::map<std::uintptr_t, Out> outs_;
  std::thread thread_;
};

}  // namespace

std::unique_ptr<MidiBackend> midiAlsaBackend() { return Alsa::open(); }
