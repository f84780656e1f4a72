// The test back end: each name is an output and an input; bytes sent on the
// output arrive on the input through the back end's own thread, as from a
// device. Every send is recorded; a fault hook refuses sends as not ready.
#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "MidiBackend.h"

namespace {

// Kept outside the back end, so that tests can arm faults before one exists and still read the
// sends after it is gone. Its mutex guards all the other fields.
struct LoopState {
  std::mutex m;
  std::vector<MidiLoopbackSend> sends;
  int nFail = 0;
  int nRefused = 0;
  bool bActive = false;
  class Loopback* current = nullptr;
};
// Built on first use, so it is ready even for a call made while other globals are still being
// constructed.
LoopState& state() {
  static LoopState s;
  return s;
}

// Two locks are in play: state().m for the shared record and m_ for ports and queue.
// midiLoopbackInject takes m_ while holding state().m, so code that holds m_ must not go on to
// take state().m, or the two can deadlock.
class Loopback : public MidiBackend {
 public:
  explicit Loopback(std::vector<std::string> names) : names_(std::move(names)) {
    // Started in the body, when the queue, the flags and both condition variables already exist
    // for run() to use.
    thread_ = std::thread([this] {
      pthread_setname_np(pthread_self(), "MIDI in");  // it stands for the input thread
      run();
    });
    std::lock_guard<std::mutex> g(state().m);
    state().bActive = true;
    state().current = this;
  }
  ~Loopback() override {
    {
      std::lock_guard<std::mutex> g(state().m);
      // A newer back end may have registered before this one is destroyed; its pointer must stay.
      if (state().current == this) state().current = nullptr;
    }
    {
      std::lock_guard<std::mutex> g(m_);
      bStop_ = true;
    }
    cv_.notify_all();
    // The join waits for a delivery in progress, and run() tests bStop_ before the queue, so bytes
    // still queued are dropped. It must not happen on the input thread, which would then join
    // itself.
    thread_.join();
  }
  std::vector<MidiPortRef> listPorts(bool) override {
    std::vector<MidiPortRef> v;
    // The same list serves inputs and outputs. nPort is the index into names_, which send() later
    // uses unchecked, so ports to open must come from this list.
    for (std::size_t i = 0; i < names_.size(); ++i) v.push_back({midiPortName(names_[i]), 0, static_cast<int>(i)});
    return v;
  }
  bool openIn(const MidiPortRef& port, std::uintptr_t token) override {
    std::lock_guard<std::mutex> g(m_);
    ins_[token] = port.nPort;
    return true;
  }
  void closeIn(std::uintptr_t token) override {
    std::unique_lock<std::mutex> g(m_);
    // Erased before the wait, so that run() cannot pick this token for a further delivery. A
    // receiver that closes its own input from within a delivery does not wait, as it would be
    // waiting for itself.
    ins_.erase(token);
    // A delivery already taken from the queue finishes first.
    idle_.wait(g, [this] { return !bDelivering_ || std::this_thread::get_id() == thread_.get_id(); });
  }
  bool openOut(const MidiPortRef& port, std::uintptr_t token) override {
    std::lock_guard<std::mutex> g(m_);
    outs_[token] = port.nPort;
    return true;
  }
  void closeOut(std::uintptr_t token) override {
    std::lock_guard<std::mutex> g(m_);
    outs_.erase(token);
  }
  MMRESULT send(std::uintptr_t token, const std::uint8_t* p, std::size_t n) override {
    int port;
    {
      std::lock_guard<std::mutex> g(m_);
      auto it = outs_.find(token);
      if (it == outs_.end()) return MMSYSERR_INVALHANDLE;
      port = it->second;
    }
    {
      std::lock_guard<std::mutex> g(state().m);
      // With nFail at 2, the next two sends on open outputs are refused and counted, and the third
      // goes through. A refused send is neither recorded nor delivered; one with an unknown token
      // returned earlier and uses up no fault.
      if (state().nFail > 0) {
        --state().nFail;
        ++state().nRefused;
        return MIDIERR_NOTREADY;
      }
      // Recorded before it is queued, so a receiver that sees the bytes can already find the send
      // in the record.
      state().sends.push_back({names_[port], std::vector<std::uint8_t>(p, p + n)});
    }
    push(port, std::vector<std::uint8_t>(p, p + n));
    return MMSYSERR_NOERROR;
  }
  bool inject(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    for (std::size_t i = 0; i < names_.size(); ++i) {
      if (names_[i] == name) {
        push(static_cast<int>(i), bytes);
        return true;
      }
    }
    return false;
  }
  // Until the input thread has handed on everything pushed so far, or the
  // time is up.
  bool waitDelivered(std::chrono::milliseconds timeout) {
    // Both conditions are needed: the queue is already empty while its last entry is still being
    // delivered.
    std::unique_lock<std::mutex> g(m_);
    return idle_.wait_for(g, timeout, [this] { return queue_.empty() && !bDelivering_; });
  }

 private:
  void push(int port, std::vector<std::uint8_t> bytes) {
    {
      std::lock_guard<std::mutex> g(m_);
      queue_.push_back({port, std::move(bytes)});
    }
    cv_.notify_all();
  }
  void run() {
    std::unique_lock<std::mutex> g(m_);
    for (;;) {
      cv_.wait(g, [this] { return bStop_ || !queue_.empty(); });
      if (bStop_) return;
      auto [port, bytes] = std::move(queue_.front());
      queue_.pop_front();
      std::vector<std::uintptr_t> targets;
      // Inputs are looked up at delivery, not at sending: one opened in between still gets the
      // bytes, and with none open they are dropped.
      for (auto& [token, p] : ins_)
        if (p == port) targets.push_back(token);
      // Set under the same lock as the pop, so a waiter cannot see an empty queue and miss the
      // delivery about to start.
      bDelivering_ = true;
      // Released for the call, since the receiver may send, open or close ports, and each of these
      // takes m_.
      g.unlock();
      for (std::uintptr_t t : targets) midiCoreReceive(t, bytes.data(), bytes.size());
      g.lock();
      bDelivering_ = false;
      idle_.notify_all();
    }
  }

  std::vector<std::string> names_;
  std::mutex m_;
  // cv_ wakes the input thread for bytes or the stop; idle_ wakes closeIn and waitDelivered after
  // a delivery.
  std::condition_variable cv_, idle_;
  std::deque<std::pair<int, std::vector<std::uint8_t>>> queue_;
  std::map<std::uintptr_t, int> ins_, outs_;
  bool bStop_ = false;
  bool bDelivering_ = false;
  std::thread thread_;
};

}  // namespace

std::unique_ptr<MidiBackend> midiLoopbackBackend(const std::vector<std::string>& names) {
  return std::make_unique<Loopback>(names);
}

bool midiLoopbackActive() {
  std::lock_guard<std::mutex> g(state().m);
  return state().bActive;
}
std::vector<MidiLoopbackSend> midiLoopbackSends() {
  std::lock_guard<std::mutex> g(state().m);
  return state().sends;
}
// Also disarms faults not yet used up, so that one test's refusals do not reach the next.
void midiLoopbackClearSends() {
  std::lock_guard<std::mutex> g(state().m);
  state().sends.clear();
  state().nRefused = 0;
  state().nFail = 0;
}
// Replaces the count left over and does not add to it; 0 disarms the hook.
void midiLoopbackFailSends(int n) {
  std::lock_guard<std::mutex> g(state().m);
  state().nFail = n;
}
int midiLoopbackRefusedSends() {
  std::lock_guard<std::mutex> g(state().m);
  return state().nRefused;
}
void midiLoopbackInject(const std::string& sPort, const std::vector<std::uint8_t>& bytes) {
  // Held throughout the call, so the back end cannot finish its destructor while bytes are being
  // queued. An unknown port name or no back end drops the bytes silently.
  std::lock_guard<std::mutex> g(state().m);
  if (state().current) state().current->inject(sPort, bytes);
}
bool midiLoopbackWaitDelivered(int nTimeoutMs) {
  Loopback* p = nullptr;
  {
    std::lock_guard<std::mutex> g(state().m);
    p = state().current;
  }
  // Not under the state's lock: a delivery may send, and a send takes it.
  return p && p->waitDelivered(std::chrono::milliseconds(nTimeoutMs));
}
