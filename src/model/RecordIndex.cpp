#include "model/RecordIndex.h"

#include <cstdint>
#include <functional>

namespace {

char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Labels compared with a-z taken as A-Z, hashed alike.
size_t anyCaseHash(std::string_view s) {
  uint64_t h = 1469598103934665603ULL;
  for (char c : s) h = (h ^ static_cast<unsigned char>(upperAscii(c))) * 1099511628211ULL;
  return static_cast<size_t>(h ^ (h >> 29));
}

bool anyCaseEq(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++)
    if (upperAscii(a[i]) != upperAscii(b[i])) return false;
  return true;
}

// At most half the slots are taken, so that a lookup passes few.
size_t slotsFor(size_t nKeys) {
  size_t n = 16;
  while (n < 2 * nKeys + 2) n *= 2;
  return n;
}

// Labels as they are.
struct tyExactLabels {
  static size_t hash(std::string_view s) { return std::hash<std::string_view>()(s); }
  static bool same(std::string_view a, std::string_view b) { return a == b; }
};

// Labels with a-z taken as A-Z.
struct tyAnyCaseLabels {
  static size_t hash(std::string_view s) { return anyCaseHash(s); }
  static bool same(std::string_view a, std::string_view b) { return anyCaseEq(a, b); }
};

}  // namespace

template <class K>
inline size_t CueOfLabel::slotOf(std::string_view s, size_t nHash) const {
  const size_t nMask = slots_.size() - 1;
  const uint32_t nShort = static_cast<uint32_t>(nHash);
  for (size_t i = nHash & nMask;; i = (i + 1) & nMask) {
    const tySlot& t = slots_[i];
    if (t.nIndex < 0 || (t.nHash == nShort && K::same(labelOf(t.nIndex), s))) return i;
  }
}

template <class K>
int CueOfLabel::findAs(std::string_view sLabel) const {
  return slots_[slotOf<K>(sLabel, K::hash(sLabel))].nIndex;
}

template <class K>
void CueOfLabel::fill(int nLast) const {
  for (int i = 1; i <= nLast; i++) {
    const std::string_view s = labelOf(i);
    const size_t nHash = K::hash(s);
    tySlot& t = slots_[slotOf<K>(s, nHash)];
    // A label already there keeps its first cue.
    if (t.nIndex < 0) t = {static_cast<uint32_t>(nHash), i};
  }
}

int CueOfLabel::find(std::string_view sLabel) const {
  if (!bBuilt_) build();
  if (match_ == Match::Exact) return findAs<tyExactLabels>(sLabel);
  if (sLabel.empty()) return -1;
  return findAs<tyAnyCaseLabels>(sLabel);
}

void CueOfLabel::build() const {
  // The records' own count bounds the walk, as getCuePtr's does.
  const int nLast = nLastCue_ < cues_.size() ? nLastCue_ : cues_.size() - 1;
  slots_.assign(slotsFor(static_cast<size_t>(nLast > 0 ? nLast : 0)), tySlot{});
  if (match_ == Match::Exact) fill<tyExactLabels>(nLast);
  else fill<tyAnyCaseLabels>(nLast);
  bBuilt_ = true;
}

int SubOfRef::find(int nSubRef) const {
  if (!bBuilt_) {
    const int nLast = gnLastSub < aSub.size() ? gnLastSub : aSub.size() - 1;
    m_ = FirstIndexMap<int>(static_cast<size_t>(nLast > 0 ? nLast : 0));
    for (int j = 1; j <= nLast; j++)
      if (aSub[j].bExists) m_.addFirst(aSub[j].nSubRef, j);
    bBuilt_ = true;
  }
  return m_.find(nSubRef);
}

size_t SubOfLabelRef::tyKeyHash::operator()(const tyKey& k) const {
  return std::hash<std::string_view>()(k.sCue) ^ (static_cast<size_t>(k.nSubRef) * 0x9E3779B97F4A7C15ULL);
}

void SubOfLabelRef::build() const {
  const int nLast = nLastSub_ < subs_.size() ? nLastSub_ : subs_.size() - 1;
  firstOfRef_ = FirstIndexMap<int>(static_cast<size_t>(nLast > 0 ? nLast : 0));
  for (int j = 1; j <= nLast; j++) {
    const tySub& s = subs_[j];
    if (s.bExists && firstOfRef_.addFirst(s.nSubRef, j) >= 0) later_.addFirst(tyKey{s.sCue, s.nSubRef}, j);
  }
  bBuilt_ = true;
}

int SubOfLabelRef::find(std::string_view sCue, int nSubRef) const {
  if (!bBuilt_) build();
  // The first with the number is the first with both when its label is the
  // one asked for; otherwise the first with both is among those after it.
  const int j = firstOfRef_.find(nSubRef);
  if (j < 0) return -1;
  if (subs_[j].sCue == sCue) return j;
  return later_.find(tyKey{sCue, nSubRef});
}
