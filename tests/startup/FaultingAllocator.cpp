// The allocator that faults (FaultingAllocator.h). In an ordinary build this
// program's malloc stands in front of the C library's; under the sanitizers,
// whose allocator cannot be stood in front of, their allocation hook faults
// instead. Either way the fault happens inside the call to malloc, holding a
// lock that the next allocation takes.
#include "FaultingAllocator.h"

#include <pthread.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

std::atomic<bool> gbArmed{false};
pthread_mutex_t gAllocatorLock = PTHREAD_MUTEX_INITIALIZER;

void faultHoldingTheLock() {
  pthread_mutex_lock(&gAllocatorLock);
  volatile uintptr_t nAddress = 16;
  *reinterpret_cast<volatile int*>(uintptr_t(nAddress)) = 1;
  pthread_mutex_unlock(&gAllocatorLock);
}

}  // namespace

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define JIX_SANITIZED_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define JIX_SANITIZED_ALLOCATOR 1
#endif

#ifdef JIX_SANITIZED_ALLOCATOR
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                          void (*)(const volatile void*));
namespace {
void onAllocation(const volatile void*, size_t) {
  if (gbArmed.load(std::memory_order_relaxed)) faultHoldingTheLock();
}
void onFree(const volatile void*) {}
}  // namespace

void faultInTheNextAllocation() {
  // The sanitizers take the two hooks together or neither.
  if (!__sanitizer_install_malloc_and_free_hooks(onAllocation, onFree)) std::abort();
  gbArmed = true;
}
#else
extern "C" void* __libc_malloc(size_t);
extern "C" void* malloc(size_t n) {
  if (gbArmed.load(std::memory_order_relaxed)) faultHoldingTheLock();
  return __libc_malloc(n);
}

void faultInTheNextAllocation() { gbArmed = true; }
#endif
