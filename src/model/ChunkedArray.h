#pragma once
// A growable record array whose elements never move. Other threads read the
// production's arrays without the cue-list mutex, so growing must not
// relocate a record that another thread is reading. Elements live in fixed
// chunks reached through a fixed table of chunk pointers; growth and
// structural edits happen under the cue-list mutex. A chunk's room is taken
// whole but only its slots in use hold records: the records are large (a
// sub-cue's is about 15 KB), and room that is never written is never
// resident, so a two-slot array costs two records, not a chunk of them.
//
// An index reaches its record through a table of record pointers, chunked
// the same way. Putting a record at another index (a cue put in before the
// first one, or taken out) moves pointers, not records: every record keeps
// its address for the array's life, a reference to it names the same record
// whatever its index becomes, and a reader racing the move finds a whole
// record at every index, never one half moved.

#include <array>
#include <atomic>
#include <new>
#include <string>

// Report an index outside an array (error 6) or a growth that cannot be
// made (error 7) and raise the program error; neither returns.
[[noreturn]] void jixArrayIndexError(const char* arrayName, int index, int bound);
[[noreturn]] void jixArrayGrowthError(const char* arrayName, int requiredUpper);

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
        for (int i = 0; i < n; ++i) storage(i)->~T();
        for (auto& c : chunks_) freeChunk(c.load(std::memory_order_relaxed));
        for (auto& t : table_) delete[] t.load(std::memory_order_relaxed);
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
            auto* table = new (std::nothrow) std::atomic<T*>[CHUNK];
            T* chunk = static_cast<T*>(::operator new(sizeof(T) * CHUNK, std::align_val_t{alignof(T)}, std::nothrow));
            if (!table || !chunk) {
                delete[] table;
                freeChunk(chunk);
                jixArrayGrowthError(name_, n - 1);
            }
            table_[c].store(table, std::memory_order_release);
            chunks_[c].store(chunk, std::memory_order_release);
        }
        // Readers see the new slots only once they hold their records. The
        // indexes in use always reach the storage slots in use, in some
        // order, so a new index takes the storage slot of its own number.
        int i = from;
        try {
            for (; i < n; ++i) {
                new (storage(i)) T();
                entry(i).store(storage(i), std::memory_order_release);
            }
        } catch (...) {
            while (i > from) storage(--i)->~T();
            throw;
        }
        size_.store(n, std::memory_order_release);
    }

    T& operator[](int i)
    {
        if (i < 0 || i >= size()) jixArrayIndexError(name_, i, size() - 1);
        return *entry(i).load(std::memory_order_acquire);
    }
    const T& operator[](int i) const
    {
        if (i < 0 || i >= size()) jixArrayIndexError(name_, i, size() - 1);
        return *entry(i).load(std::memory_order_acquire);
    }

    // The record at index `from` is put at index `to`; the records between
    // move one index towards `from`. Costs a pointer per index passed.
    void moveRecord(int from, int to)
    {
        const int n = size();
        if (from < 0 || from >= n) jixArrayIndexError(name_, from, n - 1);
        if (to < 0 || to >= n) jixArrayIndexError(name_, to, n - 1);
        T* held = entry(from).load(std::memory_order_relaxed);
        const int step = from < to ? 1 : -1;
        for (int i = from; i != to; i += step)
            entry(i).store(entry(i + step).load(std::memory_order_relaxed), std::memory_order_release);
        entry(to).store(held, std::memory_order_release);
    }

private:
    T* storage(int i) const { return chunks_[i >> CHUNK_BITS].load(std::memory_order_acquire) + (i & (CHUNK - 1)); }
    std::atomic<T*>& entry(int i) const
    {
        return table_[i >> CHUNK_BITS].load(std::memory_order_acquire)[i & (CHUNK - 1)];
    }
    static void freeChunk(T* chunk) { ::operator delete(chunk, std::align_val_t{alignof(T)}); }

    const char* name_;
    std::atomic<int> size_{0};
    std::array<std::atomic<T*>, MAX_CHUNKS> chunks_{};
    std::array<std::atomic<std::atomic<T*>*>, MAX_CHUNKS> table_{};
};
