#include "model/RecordIndex.h"

#include <cstdint>
#include <functional>


int CueOfLabel::find(std::string_view sLabel) const {
  if (!bBuilt_) build();
  if (match_ == Match::Exact) return exact_.find(sLabel);
  if (sLabel.empty()) return -1;
  return anyCase_.find(sLabel);
}

namespace {

char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

size_t CueOfLabel::tyAnyCaseHash::operator()(std::string_view s) const {
  uint64_t h = 1469598103934665603ULL;
  for (char c : s) h = (h ^ static_cast<unsigned char>(upperAscii(c))) * 1099511628211ULL;
  return static_cast<size_t>(h ^ (h >> 29));
}

bool CueOfLabel::tyAnyCaseEq::operator()(std::string_view a, std::string_view b) const {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++)
    if (upperAscii(a[i]) != upperAscii(b[i])) return false;
  return true;
}

void CueOfLabel::build() const {
  // The records' own count bounds the walk, as getCuePtr's does.
  const int nLast = nLastCue_ < cues_.size() ? nLastCue_ : cues_.size() - 1;
  if (match_ == Match::Exact) {
    exact_ = FirstIndexMap<std::string_view>(static_cast<size_t>(nLast > 0 ? nLast : 0));
    for (int i = 1; i <= nLast; i++) exact_.addFirst(std::string_view(cues_[i].sCue), i);
  } else {
    anyCase_ = decltype(anyCase_)(static_cast<size_t>(nLast > 0 ? nLast : 0));
    for (int i = 1; i <= nLast; i++) anyCase_.addFirst(std::string_view(cues_[i].sCue), i);
  }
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

void SubOfLabelRef::build() const {
  const int nLast = nLastSub_ < subs_.size() ? nLastSub_ : subs_.size() - 1;
  const size_t nSlots = static_cast<size_t>(nLast > 0 ? nLast : 0) + 1;
  firstOfRef_ = FirstIndexMap<int>(nSlots);
  next_.assign(nSlots, -1);
  last_.assign(nSlots, -1);
  for (int j = 1; j <= nLast; j++) {
    if (!subs_[j].bExists) continue;
    const int nFirst = firstOfRef_.addFirst(subs_[j].nSubRef, j);
    const size_t uFirst = static_cast<size_t>(nFirst < 0 ? j : nFirst);
    if (nFirst >= 0) next_[static_cast<size_t>(last_[uFirst])] = j;
    last_[uFirst] = j;
  }
  bBuilt_ = true;
}

int SubOfLabelRef::find(std::string_view sCue, int nSubRef) const {
  if (!bBuilt_) build();
  for (int j = firstOfRef_.find(nSubRef); j >= 1; j = next_[static_cast<size_t>(j)])
    if (subs_[j].sCue == sCue) return j;
  return -1;
}
