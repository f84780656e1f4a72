// The shortest cycle a PipeWire server will run its graph at, from its
// "settings" metadata: the cycle another program forced on it
// (clock.force-quantum), else its least (clock.min-quantum). Through
// PipeWire's ALSA plug-in, each cycle takes that many frames at once from
// our device buffer: a buffer that holds fewer plays nothing at all.
#include "Outputs.h"

#include <pipewire/extensions/metadata.h>
#include <pipewire/pipewire.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

struct tyCycleQuery {
  pw_main_loop* loop = nullptr;
  pw_core* core = nullptr;
  pw_registry* registry = nullptr;
  pw_metadata* settings = nullptr;
  spa_hook coreHook{}, registryHook{}, settingsHook{};
  int sync = 0;
  bool boundSettings = false;  // the sync after binding brings its properties
  long forced = 0, least = 0, clockRate = 0, forcedRate = 0;
};

int onProperty(void* user, uint32_t subject, const char* key, const char*, const char* value) {
  auto* q = static_cast<tyCycleQuery*>(user);
  if (subject != PW_ID_CORE || !key || !value) return 0;
  const long v = std::strtol(value, nullptr, 10);
  if (std::strcmp(key, "clock.force-quantum") == 0) q->forced = v;
  else if (std::strcmp(key, "clock.min-quantum") == 0) q->least = v;
  else if (std::strcmp(key, "clock.rate") == 0) q->clockRate = v;
  else if (std::strcmp(key, "clock.force-rate") == 0) q->forcedRate = v;
  return 0;
}

const pw_metadata_events kSettingsEvents = {PW_VERSION_METADATA_EVENTS, onProperty};

void onGlobal(void* user, uint32_t id, uint32_t, const char* type, uint32_t, const spa_dict* props) {
  auto* q = static_cast<tyCycleQuery*>(user);
  if (q->settings || std::strcmp(type, PW_TYPE_INTERFACE_Metadata) != 0) return;
  const char* name = props ? spa_dict_lookup(props, PW_KEY_METADATA_NAME) : nullptr;
  if (!name || std::strcmp(name, "settings") != 0) return;
  q->settings = static_cast<pw_metadata*>(pw_registry_bind(q->registry, id, type, PW_VERSION_METADATA, 0));
  if (q->settings) pw_metadata_add_listener(q->settings, &q->settingsHook, &kSettingsEvents, q);
}

const pw_registry_events kRegistryEvents = {PW_VERSION_REGISTRY_EVENTS, onGlobal, nullptr};

// The first sync's answer follows every global; the second, every property
// of the settings bound in between.
void onDone(void* user, uint32_t id, int seq) {
  auto* q = static_cast<tyCycleQuery*>(user);
  if (id != PW_ID_CORE || seq != q->sync) return;
  if (q->settings && !q->boundSettings) {
    q->boundSettings = true;
    q->sync = pw_core_sync(q->core, PW_ID_CORE, 0);
    return;
  }
  pw_main_loop_quit(q->loop);
}

void onError(void* user, uint32_t id, int, int, const char*) {
  if (id == PW_ID_CORE) pw_main_loop_quit(static_cast<tyCycleQuery*>(user)->loop);
}

pw_core_events coreEvents() {
  pw_core_events e{};
  e.version = PW_VERSION_CORE_EVENTS;
  e.done = onDone;
  e.error = onError;
  return e;
}
const pw_core_events kCoreEvents = coreEvents();

void onTimeout(void* user, uint64_t) { pw_main_loop_quit(static_cast<tyCycleQuery*>(user)->loop); }

}  // namespace

int soundServerCycleFrames(int rate) {
  tyCycleQuery q;
  pw_context* ctx = nullptr;
  {
    // Every output asks on a thread of its own, and the library's set-up
    // looks the user up in a buffer all threads share (getpwuid): one
    // set-up at a time. It waits for nothing from the server.
    static std::mutex setUp;
    std::lock_guard<std::mutex> lk(setUp);
    pw_init(nullptr, nullptr);
    q.loop = pw_main_loop_new(nullptr);
    if (!q.loop) return 0;
    ctx = pw_context_new(pw_main_loop_get_loop(q.loop), nullptr, 0);
    // No server (a machine with PulseAudio or none) fails the connection at once.
    q.core = ctx ? pw_context_connect(ctx, nullptr, 0) : nullptr;
  }
  pw_loop* loop = pw_main_loop_get_loop(q.loop);
  if (q.core) {
    pw_core_add_listener(q.core, &q.coreHook, &kCoreEvents, &q);
    q.registry = pw_core_get_registry(q.core, PW_VERSION_REGISTRY, 0);
    pw_registry_add_listener(q.registry, &q.registryHook, &kRegistryEvents, &q);
    q.sync = pw_core_sync(q.core, PW_ID_CORE, 0);
    // A server that does not answer never holds up the opening for long.
    spa_source* timer = pw_loop_add_timer(loop, onTimeout, &q);
    timespec limit{1, 0};
    pw_loop_update_timer(loop, timer, &limit, nullptr, false);
    pw_main_loop_run(q.loop);
    pw_loop_destroy_source(loop, timer);
    if (q.settings) {
      spa_hook_remove(&q.settingsHook);
      pw_proxy_destroy(reinterpret_cast<pw_proxy*>(q.settings));
    }
    spa_hook_remove(&q.registryHook);
    pw_proxy_destroy(reinterpret_cast<pw_proxy*>(q.registry));
    spa_hook_remove(&q.coreHook);
    pw_core_disconnect(q.core);
  }
  if (ctx) pw_context_destroy(ctx);
  pw_main_loop_destroy(q.loop);
  // No pw_deinit: the ALSA plug-in's streams in this process share the library.
  const long cycle = q.forced > 0 ? q.forced : q.least;
  const long graphRate = q.forcedRate > 0 ? q.forcedRate : q.clockRate;
  if (cycle <= 0) return 0;
  return static_cast<int>(graphRate > 0 ? (cycle * rate + graphRate - 1) / graphRate : cycle);
}
