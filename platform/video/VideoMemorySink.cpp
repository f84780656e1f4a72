/*
 * Holds each surface as a backing image and a list of layers, bottom first, and mixes pixels only
 * when a picture is asked for or a layer is baked. Frames are kept by shared pointer as they
 * arrive; composite() paints them over a copy of the backing, while dropLayer() with bake paints
 * one into the backing itself. Each public call takes m_ once and then uses find() and paint(),
 * which take no lock. A surface has to be added first: calls for an unknown one change nothing.
 */
#include "VideoMemorySink.h"

#include <algorithm>
#include <cmath>

void tyVideoMemorySink::addSurface(uintptr_t surface, int width, int height) {
  std::lock_guard lk(m_);
  tySurface& s = surfaces_[surface];
  s.backing.width = width;
  s.backing.height = height;
  s.backing.rgba.assign(static_cast<size_t>(width) * height * 4, 0);
  // The zero fill left alpha at 0 as well; bytes 3, 7, 11 and so on are set so that the backing is
  // opaque black.
  for (size_t i = 3; i < s.backing.rgba.size(); i += 4) s.backing.rgba[i] = 255;
  s.layers.clear();
}

bool tyVideoMemorySink::surfaceSize(uintptr_t surface, int& width, int& height) {
  std::lock_guard lk(m_);
  auto it = surfaces_.find(surface);
  if (it == surfaces_.end()) return false;
  width = it->second.backing.width;
  height = it->second.backing.height;
  return true;
}

tyVideoMemorySink::tyLayer* tyVideoMemorySink::find(tySurface& s, uint64_t layer) {
  for (auto& [id, l] : s.layers)
    if (id == layer) return &l;
  return nullptr;
}

void tyVideoMemorySink::showLayer(uintptr_t surface, uint64_t layer, std::shared_ptr<const tyVideoFrame> frame,
                                  const tyVideoRect& rect, float alpha) {
  std::lock_guard lk(m_);
  auto it = surfaces_.find(surface);
  if (it == surfaces_.end()) return;
  tyLayer* l = find(it->second, layer);
  if (!l) {
    auto& ls = it->second.layers;
    // A layer raised before its first frame already has a rank: if 7 was raised (rank 1) and 8
    // came later (rank 2), 7 is inserted before 8 and so lies below it.
    auto at = it->second.stack.placeFor(ls, layer, [](const auto& p) { return p.first; });
    l = &ls.insert(at, {layer, tyLayer{}})->second;
  }
  l->frame = std::move(frame);
  l->rect = rect;
  l->alpha = alpha;
  ++l->shows;
}

void tyVideoMemorySink::setLayerAlpha(uintptr_t surface, uint64_t layer, float alpha) {
  std::lock_guard lk(m_);
  auto it = surfaces_.find(surface);
  if (it == surfaces_.end()) return;
  if (tyLayer* l = find(it->second, layer)) l->alpha = alpha;
}

void tyVideoMemorySink::raiseLayer(uintptr_t surface, uint64_t layer) {
  std::lock_guard lk(m_);
  auto it = surfaces_.find(surface);
  if (it == surfaces_.end()) return;
  it->second.stack.raise(layer);
  auto& ls = it->second.layers;
  auto at = std::find_if(ls.begin(), ls.end(), [&](const auto& p) { return p.first == layer; });
  // Moves the one entry to the end and keeps the order of the rest: raising A in A, B, C gives B,
  // C, A. The rank was recorded above even when the layer has no frame yet.
  if (at != ls.end()) std::rotate(at, at + 1, ls.end());
}

void tyVideoMemorySink::dropLayer(uintptr_t surface, uint64_t layer, bool bake) {
  std::lock_guard lk(m_);
  auto it = surfaces_.find(surface);
  if (it == surfaces_.end()) return;
  auto& ls = it->second.layers;
  auto at = std::find_if(ls.begin(), ls.end(), [&](const auto& p) { return p.first == layer; });
  if (at == ls.end()) return;
  if (bake) paint(it->second.backing, at->second);
  // The rank in the stack stays, so a layer shown again later comes back at its old height.
  ls.erase(at);
}

void tyVideoMemorySink::clear(uintptr_t surface) {
  std::lock_guard lk(m_);
  auto it = surfaces_.find(surface);
  if (it == surfaces_.end()) return;
  auto& px = it->second.backing.rgba;
  for (size_t i = 0; i < px.size(); ++i) px[i] = (i % 4 == 3) ? 255 : 0;
  it->second.layers.clear();
}

std::optional<tyVideoMemorySink::tyLayer> tyVideoMemorySink::layer(uintptr_t surface, uint64_t layer) {
  std::lock_guard lk(m_);
  auto it = surfaces_.find(surface);
  if (it == surfaces_.end()) return std::nullopt;
  if (tyLayer* l = find(it->second, layer)) return *l;
  return std::nullopt;
}

size_t tyVideoMemorySink::layerCount(uintptr_t surface) {
  std::lock_guard lk(m_);
  auto it = surfaces_.find(surface);
  return it == surfaces_.end() ? 0 : it->second.layers.size();
}

tyVideoFrame tyVideoMemorySink::composite(uintptr_t surface) {
  std::lock_guard lk(m_);
  auto it = surfaces_.find(surface);
  if (it == surfaces_.end()) return {};
  tyVideoFrame out = it->second.backing;
  for (const auto& [id, l] : it->second.layers) paint(out, l);
  return out;
}

// Source-over at the layer's opacity, clipped to the surface.
void tyVideoMemorySink::paint(tyVideoFrame& into, const tyLayer& l) {
  if (!l.frame) return;
  const tyVideoFrame& f = *l.frame;
  for (int y = 0; y < f.height; ++y) {
    int dy = l.rect.top + y;
    if (dy < 0 || dy >= into.height) continue;
    for (int x = 0; x < f.width; ++x) {
      int dx = l.rect.left + x;
      if (dx < 0 || dx >= into.width) continue;
      const uint8_t* s = &f.rgba[(static_cast<size_t>(y) * f.width + x) * 4];
      uint8_t* d = &into.rgba[(static_cast<size_t>(dy) * into.width + dx) * 4];
      // Opacity and the pixel's own alpha multiply: at 0.5 over an opaque pixel, 200 on 100 gives
      // 150. The target's alpha byte is left as it is.
      float a = l.alpha * s[3] / 255.0f;
      for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(std::lround(s[c] * a + d[c] * (1.0f - a)));
    }
  }
}
