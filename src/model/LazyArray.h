#pragma once
// A fixed-size array field of a record whose elements live on the heap only
// once one of them is written. Most of a record's per-device text slots and
// per-type tables (control messages, DMX items) keep their first values in
// every record of a production, and a record is reset to a default record
// once per cue it reads: held inline they made each reset copy hundreds of
// empty texts. Here an array that was never written costs one pointer, reads
// give the first values, and copying it from an unwritten one is a test.
// An element reached through a non-const record may be written, so it makes
// the block: read default records through a const view (std::as_const).
//
// Threads: other threads read records without the cue-list mutex, so the
// heap block, once made, stays until the record is destroyed: copying first
// values over a written array resets its elements in place instead of
// freeing them. Two threads writing into an unwritten array at once get the
// same block (the first one published wins).

#include <algorithm>
#include <array>
#include <atomic>
#include <concepts>
#include <cstddef>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <utility>

#include "model/RecordText.h"

// A short text given as a template argument: the first value of every
// element of a text array ("0", "-INF").
struct JixFirstText {
    char text[8]{};
    template <std::size_t L>
    constexpr JixFirstText(const char (&s)[L])  // NOLINT: implicit on purpose
    {
        static_assert(L <= sizeof(text), "first text too long");
        for (std::size_t i = 0; i < L; ++i) text[i] = s[i];
    }
};

// First values: the element type's own default.
struct JixFirstDefault {
    template <class T>
    static T value() { return T{}; }
};

// First values: the given text.
template <JixFirstText F>
struct JixFirstIsText {
    template <class T>
    static T value() { return T(F.text); }
};

template <class T, std::size_t N, class First = JixFirstDefault>
class JixLazyArray {
public:
    using Block = std::array<T, N>;
    using value_type = T;

    JixLazyArray() = default;
    JixLazyArray(const JixLazyArray& o)
    {
        if (const Block* src = o.block()) p_.store(new Block(*src), std::memory_order_release);
    }
    JixLazyArray(JixLazyArray&& o) noexcept
    {
        p_.store(o.p_.exchange(nullptr, std::memory_order_acq_rel), std::memory_order_release);
    }
    ~JixLazyArray() { delete p_.load(std::memory_order_acquire); }

    JixLazyArray& operator=(const JixLazyArray& o)
    {
        if (this == &o) return *this;
        const Block* src = o.block();
        if (Block* mine = block()) copyBlock(*mine, src ? *src : firstValues());
        else if (src) p_.store(new Block(*src), std::memory_order_release);
        return *this;
    }
    JixLazyArray& operator=(JixLazyArray&& o)
    {
        if (this == &o) return *this;
        Block* mine = block();
        if (!mine) {
            p_.store(o.p_.exchange(nullptr, std::memory_order_acq_rel), std::memory_order_release);
        } else if (Block* src = o.block()) {
            std::move(src->begin(), src->end(), mine->begin());
        } else {
            copyBlock(*mine, firstValues());
        }
        return *this;
    }

    // Every element from an inline array. (A template, so that "= {}" means
    // an unwritten array, not an inline one.)
    template <class B>
        requires std::same_as<B, Block>
    JixLazyArray& operator=(const B& b)
    {
        if (Block* mine = block()) copyBlock(*mine, b);
        else if (b != firstValues()) p_.store(new Block(b), std::memory_order_release);
        return *this;
    }

    static constexpr std::size_t size() { return N; }

    const T& operator[](std::size_t i) const { return view()[i]; }
    T& operator[](std::size_t i) { return own()[i]; }

    const T* begin() const { return view().data(); }
    const T* end() const { return view().data() + N; }
    T* begin() { return own().data(); }
    T* end() { return own().data() + N; }
    const T& back() const { return view().back(); }
    T& back() { return own().back(); }
    const T* data() const { return view().data(); }
    T* data() { return own().data(); }

    void fill(const T& v)
    {
        if (!block() && v == First::template value<T>()) return;
        own().fill(v);
    }
    // Every element back to its first value.
    void reset()
    {
        if (Block* mine = block()) copyBlock(*mine, firstValues());
    }
    // Gives up a block that holds only first values. Only for records no
    // other thread can be reading (the default records while they are built).
    void compact()
    {
        Block* mine = block();
        if (!mine || *mine != firstValues()) return;
        p_.store(nullptr, std::memory_order_release);
        delete mine;
    }

    operator std::span<const T, N>() const { return std::span<const T, N>(view()); }  // NOLINT
    operator std::span<T, N>() { return std::span<T, N>(own()); }                      // NOLINT

    bool operator==(const JixLazyArray& o) const
    {
        const Block* a = block();
        const Block* b = o.block();
        if (a == b) return true;
        return (a ? *a : firstValues()) == (b ? *b : firstValues());
    }

    // The first values of this array's elements.
    static const Block& firstValues()
    {
        static const Block values = [] {
            Block b;
            b.fill(First::template value<T>());
            return b;
        }();
        return values;
    }

private:
    // Copies src over dst element by element; a text element from an empty
    // one is cleared in line (a reset of a written text array is mostly that).
    static void copyBlock(Block& dst, const Block& src)
    {
        if constexpr (std::is_same_v<T, std::string>) {
            for (std::size_t i = 0; i < N; ++i) jixCopyText(dst[i], src[i]);
        } else {
            dst = src;
        }
    }

    Block* block() const { return p_.load(std::memory_order_acquire); }
    const Block& view() const
    {
        const Block* p = block();
        return p ? *p : firstValues();
    }
    Block& own()
    {
        Block* p = block();
        if (p) return *p;
        auto fresh = std::make_unique<Block>(firstValues());
        if (p_.compare_exchange_strong(p, fresh.get(), std::memory_order_acq_rel, std::memory_order_acquire))
            return *fresh.release();
        return *p;  // another thread published its block first
    }

    std::atomic<Block*> p_{nullptr};
};

// An array of N texts, each first holding F.
template <std::size_t N, JixFirstText F = "">
using JixTextArray = JixLazyArray<std::string, N, JixFirstIsText<F>>;

// A fixed-size array field whose first K elements are held in the record and
// the rest as a JixLazyArray: a record's per-device slots past the first few,
// which few productions use, cost a pointer until one of them is written. An
// element reached through a non-const array past the first K may be written,
// so it makes the heap block, as in JixLazyArray.
// First values: the given number, Num / Den. (Whole numbers only as
// template arguments: not every C++20 compiler takes a float there.)
template <long long Num, long long Den = 1>
struct JixFirstIs {
    static_assert(Den != 0);
    template <class T>
    static T value()
    {
        if constexpr (std::is_floating_point_v<T>) return static_cast<T>(Num) / static_cast<T>(Den);
        else return static_cast<T>(Num / Den);
    }
};

template <class T, std::size_t N, std::size_t K, class First = JixFirstDefault>
class JixSlotArray {
    static_assert(K > 0 && K < N);

public:
    using value_type = T;

    JixSlotArray() { head_.fill(First::template value<T>()); }

    // Every element from an inline array (a template, as in JixLazyArray).
    template <class B>
        requires std::same_as<B, std::array<T, N>>
    JixSlotArray& operator=(const B& b)
    {
        std::copy(b.begin(), b.begin() + K, head_.begin());
        std::array<T, N - K> tail;
        std::copy(b.begin() + K, b.end(), tail.begin());
        rest_ = tail;
        return *this;
    }

    static constexpr std::size_t size() { return N; }

    const T& operator[](std::size_t i) const { return i < K ? head_[i] : std::as_const(rest_)[i - K]; }
    T& operator[](std::size_t i) { return i < K ? head_[i] : rest_[i - K]; }

    // Element by element, in order (the elements are not one run in memory).
    template <class A, class E>
    struct Iterator {
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::remove_const_t<E>;
        using difference_type = std::ptrdiff_t;
        using pointer = E*;
        using reference = E&;
        A* a = nullptr;
        std::size_t i = 0;
        E& operator*() const { return (*a)[i]; }
        E* operator->() const { return &(*a)[i]; }
        Iterator& operator++()
        {
            ++i;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator was = *this;
            ++i;
            return was;
        }
        bool operator==(const Iterator& o) const { return i == o.i; }
    };
    Iterator<const JixSlotArray, const T> begin() const { return {this, 0}; }
    Iterator<const JixSlotArray, const T> end() const { return {this, N}; }
    Iterator<JixSlotArray, T> begin() { return {this, 0}; }
    Iterator<JixSlotArray, T> end() { return {this, N}; }

    void fill(const T& v)
    {
        head_.fill(v);
        rest_.fill(v);
    }
    // Every element back to its first value.
    void reset()
    {
        head_.fill(First::template value<T>());
        rest_.reset();
    }
    // See JixLazyArray::compact.
    void compact() { rest_.compact(); }
    // Whether the elements past the first K are on the heap.
    bool holdsBlock() const { return &std::as_const(rest_)[0] != &decltype(rest_)::firstValues()[0]; }

    bool operator==(const JixSlotArray&) const = default;

private:
    std::array<T, K> head_;
    JixLazyArray<T, N - K, First> rest_;
};

// A record's texts of its sixteen device slots: the first slot's in the
// record (most productions play through one device), the others on the heap
// once one of them is written.
template <JixFirstText F = "">
using JixDevTextArray = JixSlotArray<std::string, 16, 1, JixFirstIsText<F>>;
