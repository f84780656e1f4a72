#pragma once
// A sink that keeps its surfaces in memory: a black backing image per
// surface and the layers over it, for tests and for frame grabs without a
// screen.
#include "VideoSink.h"

#include <map>
#include <mutex>
#include <optional>

class tyVideoMemorySink : public tyVideoSink {
public:
  struct tyLayer {
    std::shared_ptr<const tyVideoFrame> frame;
    tyVideoRect rect;
    float alpha = 1.0f;
    int shows = 0;        // frames handed over so far
  };

  void addSurface(uintptr_t surface, int width, int height);

  bool surfaceSize(uintptr_t surface, int& width, int& height) override;
  void showLayer(uintptr_t surface, uint64_t layer, std::shared_ptr<const tyVideoFrame> frame,
                 const tyVideoRect& rect, float alpha) override;
  void setLayerAlpha(uintptr_t surface, uint64_t layer, float alpha) override;
  void raiseLayer(uintptr_t surface, uint64_t layer) override;
  void dropLayer(uintptr_t surface, uint64_t layer, bool bake) override;
  void clear(uintptr_t surface) override;

  // A copy of one layer, none when the surface has no such layer.
  std::optional<tyLayer> layer(uintptr_t surface, uint64_t layer);
  size_t layerCount(uintptr_t surface);
  // The surface as shown: backing image, then the layers bottom first.
  tyVideoFrame composite(uintptr_t surface);

private:
  struct tySurface {
    tyVideoFrame backing;
    std::vector<std::pair<uint64_t, tyLayer>> layers;   // bottom first
    tyLayerStack stack;
  };
  static void paint(tyVideoFrame& into, const tyLayer& l);
  tyLayer* find(tySurface& s, uint64_t layer);

  std::mutex m_;
  std::map<uintptr_t, tySurface> surfaces_;
};
