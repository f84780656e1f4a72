#pragma once
// A count raised by every change to the production's cue, sub-cue and item
// records that the relinking reads: recorded edits (with their undo and
// redo) and the derived fields worked out again. The relinking notes the
// count it ran at, so that code that asks for a relink can skip one that
// would find nothing changed.
#include <atomic>
#include <cstdint>

inline std::atomic<uint32_t> gnRecordEdits{0};
inline void noteRecordEdited() { gnRecordEdits.fetch_add(1, std::memory_order_relaxed); }
