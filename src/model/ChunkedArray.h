#pragma once
// A growable record array whose elements never move. Other threads read the
// production's arrays without the cue-list mutex, so growing must not
// relocate a record that another thread is reading. Elements live in fixed
// chunks reached through a fixed table of chunk pointers; growth and
// structural edits happen under the cue-list mutex. A chunk's room is taken
// whole but only its slots in use hold records: the records are large (a
// sub-cue's is about 15 KB), and room that is never written is never
// resident, so a two-slot array costs two records, not a chunk of them.

#include <array>
#include <atomic>
#include <cstddef>
#include <new>
#include <string>

// Report an index outside an array (error 6) or a growth that cannot be
// made (error 7) and raise the program error; neither returns.
[[noreturn]] void jixArrayIndexError(const char* arrayName, int index, int bound);
[[noreturn]] void jixArrayGrowthError(const char* arrayName, int requiredUpper);

// Room for one chunk, aligned to align; nullptr when there is none. A chunk
// past an array's first that spans huge pages gets them, so that walking a
// large production's records does not miss the address cache page by page;
// a small array's one chunk stays in small pages that are made resident only
// where records are written.
void* jixChunkAlloc(std::size_t bytes, std::size_t align, bool bPastFirst);
void jixChunkFree(void* chunk, std::size_t bytes, std::size_t align, bool bPastFirst);

template <class T, int CHUNK_BITS = 8, int MAX_CHUNKS = 4096>
class JixChunkedArray {
public:
    static constexpr int CHUNK = 1 << CHUNK_BITS;
    static constexpr int MAX_SIZE = CHUNK * MAX_CHUNKS;

    explicit JixChunkedArray(const char* name) : name_(name) {}
    JixChunkedArray(const JixChunkedArray&) = delete;
    JixChunkedArray& operator=(const JixChunkedArray&) = delete;
    ~JixChunkedArray()
    {
        const int n = size();
        for (int i = 0; i < n; ++i) slot(i)->~T();
        for (int c = 0; c < MAX_CHUNKS; ++c)
            if (T* chunk = chunks_[c].load(std::memory_order_relaxed))
                jixChunkFree(chunk, sizeof(T) * CHUNK, alignof(T), c > 0);
    }

    // Number of usable slots (indexes 0 to size() - 1).
    int size() const { return size_.load(std::memory_order_acquire); }
    const char* name() const { return name_; }

    // Grows to at least n slots. New slots hold default records; existing
    // slots keep their contents and their addresses. Never shrinks.
    void ensureSize(int n)
    {
        const int from = size();
        if (n <= from) return;
        if (n > MAX_SIZE) jixArrayGrowthError(name_, n - 1);
        int lastChunk = (n - 1) >> CHUNK_BITS;
        for (int c = 0; c <= lastChunk; ++c) {
            if (chunks_[c].load(std::memory_order_relaxed)) continue;
            T* chunk = static_cast<T*>(jixChunkAlloc(sizeof(T) * CHUNK, alignof(T), c > 0));
            if (!chunk) jixArrayGrowthError(name_, n - 1);
            chunks_[c].store(chunk, std::memory_order_release);
        }
        // Readers see the new slots only once they hold their records.
        int i = from;
        try {
            for (; i < n; ++i) new (slot(i)) T();
        } catch (...) {
            while (i > from) slot(--i)->~T();
            throw;
        }
        size_.store(n, std::memory_order_release);
    }

    T& operator[](int i)
    {
        if (i < 0 || i >= size()) jixArrayIndexError(name_, i, size() - 1);
        return chunks_[i >> CHUNK_BITS].load(std::memory_order_acquire)[i & (CHUNK - 1)];
    }
    const T& operator[](int i) const
    {
        if (i < 0 || i >= size()) jixArrayIndexError(name_, i, size() - 1);
        return chunks_[i >> CHUNK_BITS].load(std::memory_order_acquire)[i & (CHUNK - 1)];
    }

private:
    T* slot(int i) const { return chunks_[i >> CHUNK_BITS].load(std::memory_order_acquire) + (i & (CHUNK - 1)); }

    const char* name_;
    std::atomic<int> size_{0};
    std::array<std::atomic<T*>, MAX_CHUNKS> chunks_{};
};
