// What a desktop's sound server plays on: the rate and channel count of its
// default output, asked over the PulseAudio protocol, which PulseAudio and
// PipeWire (pipewire-pulse) both answer. An ALSA plug-in device that hands
// our stream to the server accepts any rate and channel count and converts
// what differs; opening it as the server runs spares the conversion.
#include "Outputs.h"

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>

#include <chrono>

namespace {

struct tyQuery {
  pa_mainloop* loop = nullptr;
  pa_context* ctx = nullptr;
  tySoundServerFormat found;
  bool done = false;
};

void onSink(pa_context*, const pa_sink_info* i, int eol, void* user) {
  auto* q = static_cast<tyQuery*>(user);
  if (i) {
    q->found.rate = static_cast<int>(i->sample_spec.rate);
    q->found.channels = i->sample_spec.channels;
  }
  if (eol) q->done = true;
}

void onServer(pa_context* c, const pa_server_info* i, void* user) {
  auto* q = static_cast<tyQuery*>(user);
  if (!i) {
    q->done = true;
    return;
  }
  q->found.rate = static_cast<int>(i->sample_spec.rate);
  q->found.channels = i->sample_spec.channels;
  pa_operation* op = i->default_sink_name ? pa_context_get_sink_info_by_name(c, i->default_sink_name, onSink, q)
                                          : nullptr;
  if (op) pa_operation_unref(op);
  else q->done = true;
}

void onState(pa_context* c, void* user) {
  auto* q = static_cast<tyQuery*>(user);
  const pa_context_state_t s = pa_context_get_state(c);
  if (s == PA_CONTEXT_READY) {
    pa_operation* op = pa_context_get_server_info(c, onServer, q);
    if (op) pa_operation_unref(op);
    else q->done = true;
  } else if (s == PA_CONTEXT_FAILED || s == PA_CONTEXT_TERMINATED) {
    q->done = true;
  }
}

// Runs the loop until the answer or the deadline: a server that does not
// answer never holds up the opening of a device for long.
void runUntilDone(tyQuery& q, std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!q.done) {
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    if (pa_mainloop_prepare(q.loop, static_cast<int>(left.count())) < 0 || pa_mainloop_poll(q.loop) < 0 ||
        pa_mainloop_dispatch(q.loop) < 0)
      break;
  }
}

}  // namespace

tySoundServerFormat soundServerFormat() {
  tyQuery q;
  q.loop = pa_mainloop_new();
  if (!q.loop) return {};
  q.ctx = pa_context_new(pa_mainloop_get_api(q.loop), "jixplay");
  if (q.ctx) {
    pa_context_set_state_callback(q.ctx, onState, &q);
    // No server is started for the question: without one there is no answer.
    if (pa_context_connect(q.ctx, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0)
      runUntilDone(q, std::chrono::milliseconds(1000));
    pa_context_set_state_callback(q.ctx, nullptr, nullptr);
    pa_context_disconnect(q.ctx);
    pa_context_unref(q.ctx);
  }
  pa_mainloop_free(q.loop);
  if (!q.done || q.found.rate <= 0) return {};
  return q.found;
}
