// Raw memory blocks with guard words on both sides. A write past either end
// of a block is found by the next validation, long before it could corrupt
// something unrelated and crash far from its cause.
#include "Sys.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>

namespace {

constexpr uint64_t kHeadGuard = 0x4A49584845414431ull;  // "JIXHEAD1"
constexpr unsigned char kTailByte = 0xA5;
constexpr size_t kTailBytes = 16;

struct tyBlockHead {
  uint64_t guard;
  size_t size;
  uint64_t sizeCheck;  // the size again, inverted: a damaged size is seen
  uint64_t nearGuard;  // right before the data; also keeps it 16-byte aligned
};

std::mutex gBlocksMutex;
std::set<tyBlockHead*> gBlocks;

tyBlockHead* headOf(void* block) { return static_cast<tyBlockHead*>(block) - 1; }
unsigned char* tailOf(tyBlockHead* h) { return reinterpret_cast<unsigned char*>(h + 1) + h->size; }

bool blockIsIntact(tyBlockHead* h) {
  if (h->guard != kHeadGuard || h->nearGuard != kHeadGuard || h->sizeCheck != ~uint64_t(h->size))
    return false;
  const unsigned char* tail = tailOf(h);
  for (size_t i = 0; i < kTailBytes; i++)
    if (tail[i] != kTailByte) return false;
  return true;
}

}  // namespace

void* sysAllocateMemory(size_t bytes) {
  auto* h = static_cast<tyBlockHead*>(std::malloc(sizeof(tyBlockHead) + bytes + kTailBytes));
  if (!h) return nullptr;
  h->guard = kHeadGuard;
  h->size = bytes;
  h->sizeCheck = ~uint64_t(bytes);
  h->nearGuard = kHeadGuard;
  std::memset(h + 1, 0, bytes);
  std::memset(tailOf(h), kTailByte, kTailBytes);
  std::lock_guard<std::mutex> lock(gBlocksMutex);
  gBlocks.insert(h);
  return h + 1;
}

void sysFreeMemory(void* block) {
  if (!block) return;
  tyBlockHead* h = headOf(block);
  {
    std::lock_guard<std::mutex> lock(gBlocksMutex);
    if (!gBlocks.erase(h)) return;  // not one of ours: never hand it to free
  }
  std::free(h);
}

bool sysValidateMemoryBlocks() {
  std::lock_guard<std::mutex> lock(gBlocksMutex);
  for (tyBlockHead* h : gBlocks)
    if (!blockIsIntact(h)) return false;
  return true;
}
