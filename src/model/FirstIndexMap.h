#pragma once
// A map from a key to the first record index added with it, for the indexes
// a relink of the production builds on every edit: its keys are held in one
// array of slots (open addressing, linear probing, never more than half
// full), so that an index of thousands of records is built without an
// allocation for each key, as a node-based map would make. Each slot keeps
// its key's hash beside it, so that a probe passes a slot of another key
// without comparing the keys (a label compared is read from its record).
// Keys are never removed; indexes are 0 or more.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

template <class K, class Hash = std::hash<K>, class Eq = std::equal_to<K>>
class FirstIndexMap {
public:
  FirstIndexMap() : FirstIndexMap(0) {}
  // nKeys: the number of keys expected; more may be added.
  explicit FirstIndexMap(size_t nKeys) { rehash(slotsFor(nKeys)); }

  // Adds the key with nIndex unless it is there already: the first index
  // added with a key is the one kept. Returns the index the key had
  // already, -1 when it is added now.
  int addFirst(const K& k, int nIndex) {
    if (2 * (nCount_ + 1) > slots_.size()) rehash(2 * slots_.size());
    const size_t nHash = Hash()(k);
    tySlot& s = slots_[slotOf(k, nHash)];
    if (s.nIndex >= 0) return s.nIndex;
    s.key = k;
    s.nIndex = nIndex;
    s.nHash = static_cast<uint32_t>(nHash);
    nCount_++;
    return -1;
  }

  // The index added with the key, -1 when none was.
  int find(const K& k) const { return slots_[slotOf(k, Hash()(k))].nIndex; }

  size_t size() const { return nCount_; }

private:
  struct tySlot {
    K key{};
    int nIndex = -1;
    uint32_t nHash = 0;  // the key's hash, its low half
  };

  static size_t slotsFor(size_t nKeys) {
    size_t n = 16;
    while (n < 2 * nKeys + 2) n *= 2;
    return n;
  }

  // The slot that holds the key, or the empty slot where it would go.
  size_t slotOf(const K& k, size_t nHash) const {
    const size_t nMask = slots_.size() - 1;
    const auto nShort = static_cast<uint32_t>(nHash);
    for (size_t i = nHash & nMask;; i = (i + 1) & nMask) {
      const tySlot& s = slots_[i];
      if (s.nIndex < 0 || (s.nHash == nShort && Eq()(s.key, k))) return i;
    }
  }

  void rehash(size_t nSlots) {
    std::vector<tySlot> old = std::exchange(slots_, std::vector<tySlot>(nSlots));
    for (tySlot& s : old)
      if (s.nIndex >= 0) slots_[slotOf(s.key, Hash()(s.key))] = std::move(s);
  }

  std::vector<tySlot> slots_;
  size_t nCount_ = 0;
};
