#pragma once
// How many times longer a program of a sanitizer build takes than the same
// program of an ordinary build, about: a bound that only keeps a test from
// waiting for ever on a large piece of work is made that much wider there.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define JIX_SLOWDOWN 10
#elif __has_feature(address_sanitizer)
#define JIX_SLOWDOWN 3
#endif
#endif
#ifndef JIX_SLOWDOWN
#define JIX_SLOWDOWN 1
#endif

namespace jixtest {

constexpr int kSanitizerSlowdown = JIX_SLOWDOWN;

}  // namespace jixtest
#undef JIX_SLOWDOWN
