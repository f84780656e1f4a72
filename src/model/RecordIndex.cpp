#include "model/RecordIndex.h"

#include <functional>

#include "common/StringUtils.h"

int CueOfLabel::find(std::string_view sLabel) const {
  if (!bBuilt_) build();
  if (match_ == Match::Exact) {
    const auto it = exact_.find(sLabel);
    return it == exact_.end() ? -1 : it->second;
  }
  if (sLabel.empty()) return -1;
  const auto it = anyCase_.find(upperCaseText(std::string(sLabel)));
  return it == anyCase_.end() ? -1 : it->second;
}

void CueOfLabel::build() const {
  // The records' own count bounds the walk, as getCuePtr's does.
  const int nLast = nLastCue_ < cues_.size() ? nLastCue_ : cues_.size() - 1;
  if (match_ == Match::Exact) {
    exact_.reserve(static_cast<size_t>(nLast > 0 ? nLast : 0));
    for (int i = 1; i <= nLast; i++) exact_.emplace(std::string_view(cues_[i].sCue), i);
  } else {
    anyCase_.reserve(static_cast<size_t>(nLast > 0 ? nLast : 0));
    for (int i = 1; i <= nLast; i++) anyCase_.emplace(upperCaseText(cues_[i].sCue), i);
  }
  bBuilt_ = true;
}

int SubOfRef::find(int nSubRef) const {
  if (!bBuilt_) {
    for (int j = 1; j <= gnLastSub && j < aSub.size(); j++)
      if (aSub[j].bExists) m_.emplace(aSub[j].nSubRef, j);
    bBuilt_ = true;
  }
  const auto it = m_.find(nSubRef);
  return it == m_.end() ? -1 : it->second;
}

size_t SubOfLabelRef::tyKeyHash::operator()(const tyKey& k) const {
  return std::hash<std::string_view>()(k.sCue) ^ (static_cast<size_t>(k.nSubRef) * 0x9E3779B97F4A7C15ULL);
}

int SubOfLabelRef::find(std::string_view sCue, int nSubRef) const {
  if (!bBuilt_) {
    for (int j = 1; j <= gnLastSub && j < aSub.size(); j++)
      if (aSub[j].bExists) m_.emplace(tyKey{aSub[j].sCue, aSub[j].nSubRef}, j);
    bBuilt_ = true;
  }
  const auto it = m_.find(tyKey{sCue, nSubRef});
  return it == m_.end() ? -1 : it->second;
}
