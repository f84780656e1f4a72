#pragma once
#include <atomic>
#include <cstdint>

// Time of the last change (read by the recovery writer on the control thread).
extern std::atomic<int64_t> gqLastChangeTime;
// Raised while a loaded production waits for the operator's device changes.
extern bool gbDevChgsRequired;
