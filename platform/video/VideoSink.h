#pragma once
// Where the video engine draws: a surface per "window handle" the program
// passes, each with layers (one per channel and window index) holding the
// latest frame, its rectangle and its opacity. The Qt canvas implements it for
// the screens; VideoMemorySink keeps it in memory for tests.
//
// Every call comes from a video engine thread while it holds none of the
// program's locks. An implementation guards its state with a lock of its own,
// ranked below every program mutex, and calls nothing of the program in it.
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

// Pixels top row first, 4 bytes R, G, B, A per pixel, no padding.
struct tyVideoFrame {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

// Left and top inclusive, right and bottom exclusive, in surface pixels.
struct tyVideoRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
};

// The layer of a channel's window (index 0 the main one) in a sink.
inline uint64_t videoLayerId(uint32_t channel, uint32_t index) { return (static_cast<uint64_t>(channel) << 8) | index; }

// The stacking order of a surface's layers: a layer raised lies above those
// raised before it, also when its first frame comes after theirs; a layer
// never raised goes on top when it first comes.
class tyLayerStack {
public:
  void raise(uint64_t layer) { rank_[layer] = ++last_; }
  uint64_t rankOf(uint64_t layer) {
    auto it = rank_.find(layer);
    return it != rank_.end() ? it->second : (rank_[layer] = ++last_);
  }
  // Where a new layer goes in a list of layers held bottom first.
  template <class List, class IdOf>
  auto placeFor(List& layers, uint64_t layer, IdOf idOf) {
    const uint64_t r = rankOf(layer);
    return std::find_if(layers.begin(), layers.end(), [&](const auto& l) { return rankOf(idOf(l)) > r; });
  }

private:
  std::map<uint64_t, uint64_t> rank_;
  uint64_t last_ = 0;
};

class tyVideoSink {
public:
  virtual ~tyVideoSink() = default;
  // The surface's size; false when the sink has no such surface (nothing is
  // drawn into it then).
  virtual bool surfaceSize(uintptr_t surface, int& width, int& height) = 0;
  // The layer now shows `frame`, already scaled to the rectangle's size, at
  // opacity `alpha` (0..1). A new layer goes on top of those already there.
  virtual void showLayer(uintptr_t surface, uint64_t layer, std::shared_ptr<const tyVideoFrame> frame,
                         const tyVideoRect& rect, float alpha) = 0;
  virtual void setLayerAlpha(uintptr_t surface, uint64_t layer, float alpha) = 0;
  // The layer goes above every other layer of the surface.
  virtual void raiseLayer(uintptr_t surface, uint64_t layer) = 0;
  // The layer goes. With `bake` its last frame is painted (at its opacity)
  // into the surface's backing image first, so the picture stays.
  virtual void dropLayer(uintptr_t surface, uint64_t layer, bool bake) = 0;
  // Backing image to black, every layer dropped.
  virtual void clear(uintptr_t surface) = 0;
  // How long a frame handed over takes to reach the screen, as measured of
  // late (ms); 0 when the sink draws at once.
  virtual double paintDelayMs(uintptr_t) { return 0; }
};

// The sink the engine draws into; none (nullptr) draws nothing. Set before
// channels are created; the sink must outlive every channel.
void JIX_Video_SetSink(tyVideoSink* sink);
tyVideoSink* JIX_Video_Sink();
