// A flag of an item record that the audio library's sync callbacks and the
// control thread both read while another thread may set it: read with
// acquire order, so what was written before it was set is seen too.
#pragma once

#include <atomic>

inline bool loadFlag(const bool& b) { return std::atomic_ref<bool>(const_cast<bool&>(b)).load(std::memory_order_acquire); }
