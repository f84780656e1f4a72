#include "model/ChunkedArray.h"

#include <sys/mman.h>

#include <cstdint>

#include "common/ErrorRecord.h"

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::size_t hugeRoom(std::size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }

// A chunk gets huge pages when it is past its array's first and would
// waste at most an eighth of its room rounded to whole huge pages.
bool wantsHugePages(std::size_t bytes, bool bPastFirst)
{
    return bPastFirst && bytes >= kHugePage / 2 && hugeRoom(bytes) - bytes <= hugeRoom(bytes) / 8;
}

// Mapped room aligned to a huge page, asked to be backed by huge pages.
void* mapHugeAligned(std::size_t room)
{
    void* p = mmap(nullptr, room + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
    if (aligned > start) munmap(p, aligned - start);
    const std::size_t tail = start + room + kHugePage - (aligned + room);
    if (tail > 0) munmap(reinterpret_cast<void*>(aligned + room), tail);
    madvise(reinterpret_cast<void*>(aligned), room, MADV_HUGEPAGE);  // advice only: small pages if refused
    return reinterpret_cast<void*>(aligned);
}

}  // namespace

void* jixChunkAlloc(std::size_t bytes, std::size_t align, bool bPastFirst)
{
    if (wantsHugePages(bytes, bPastFirst)) return mapHugeAligned(hugeRoom(bytes));
    return ::operator new(bytes, std::align_val_t{align}, std::nothrow);
}

void jixChunkFree(void* chunk, std::size_t bytes, std::size_t align, bool bPastFirst)
{
    if (wantsHugePages(bytes, bPastFirst)) munmap(chunk, hugeRoom(bytes));
    else ::operator delete(chunk, std::align_val_t{align});
}

// The array's name with "()", as every subscript report names an array.
void jixArrayIndexError(const char* arrayName, int index, int bound)
{
    setGlobalError(JIX_ERROR_SUBSCRIPT_OUT_OF_RANGE, index, bound, std::string(arrayName) + "()", "");
    raiseProgramError(JIX_ERROR_SUBSCRIPT_OUT_OF_RANGE);
}

// A growth that cannot be made leaves no usable upper bound: -1, as the
// report of a failed resize shows it.
void jixArrayGrowthError(const char* arrayName, int requiredUpper)
{
    setGlobalError(JIX_ERROR_ARRAY_SIZE_INVALID, requiredUpper, -1, std::string(arrayName) + "()", "");
    raiseProgramError(JIX_ERROR_ARRAY_SIZE_INVALID);
}
