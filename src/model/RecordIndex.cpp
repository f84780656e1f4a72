#include "model/RecordIndex.h"

#include <functional>

#include "common/StringUtils.h"

int CueOfLabel::find(std::string_view sLabel) const {
  if (!bBuilt_) build();
  if (match_ == Match::Exact) return exact_.find(sLabel);
  if (sLabel.empty()) return -1;
  return anyCase_.find(upperCaseText(std::string(sLabel)));
}

void CueOfLabel::build() const {
  // The records' own count bounds the walk, as getCuePtr's does.
  const int nLast = nLastCue_ < cues_.size() ? nLastCue_ : cues_.size() - 1;
  if (match_ == Match::Exact) {
    exact_ = FirstIndexMap<std::string_view>(static_cast<size_t>(nLast > 0 ? nLast : 0));
    for (int i = 1; i <= nLast; i++) exact_.addFirst(std::string_view(cues_[i].sCue), i);
  } else {
    anyCase_ = FirstIndexMap<std::string>(static_cast<size_t>(nLast > 0 ? nLast : 0));
    for (int i = 1; i <= nLast; i++) anyCase_.addFirst(upperCaseText(cues_[i].sCue), i);
  }
  bBuilt_ = true;
}

int SubOfRef::find(int nSubRef) const {
  if (!bBuilt_) {
    for (int j = 1; j <= gnLastSub && j < aSub.size(); j++)
      if (aSub[j].bExists) m_.addFirst(aSub[j].nSubRef, j);
    bBuilt_ = true;
  }
  return m_.find(nSubRef);
}

size_t SubOfLabelRef::tyKeyHash::operator()(const tyKey& k) const {
  return std::hash<std::string_view>()(k.sCue) ^ (static_cast<size_t>(k.nSubRef) * 0x9E3779B97F4A7C15ULL);
}

int SubOfLabelRef::find(std::string_view sCue, int nSubRef) const {
  if (!bBuilt_) {
    for (int j = 1; j <= gnLastSub && j < aSub.size(); j++)
      if (aSub[j].bExists) m_.addFirst(tyKey{aSub[j].sCue, aSub[j].nSubRef}, j);
    bBuilt_ = true;
  }
  return m_.find(tyKey{sCue, nSubRef});
}
