#include "model/RecordIndex.h"

#include <cstdint>
#include <functional>


int CueOfLabel::find(std::string_view sLabel) const {
  if (!bBuilt_) build();
  if (bFromKept_) return kept_->find(sLabel);
  if (match_ == Match::Exact) return exact_.find(sLabel);
  if (sLabel.empty()) return -1;
  return anyCase_.find(sLabel);
}

namespace {

char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// A label's bytes, each as fold gives it, hashed one by one: for labels a
// few letters long less work than hashing them in words.
template <class Fold>
size_t labelHash(std::string_view s, Fold fold) {
  uint64_t h = 1469598103934665603ULL;
  for (char c : s) h = (h ^ static_cast<unsigned char>(fold(c))) * 1099511628211ULL;
  return static_cast<size_t>(h ^ (h >> 29));
}

}  // namespace

size_t CueOfLabel::tyAnyCaseHash::operator()(std::string_view s) const { return labelHash(s, upperAscii); }

bool CueOfLabel::tyAnyCaseEq::operator()(std::string_view a, std::string_view b) const {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++)
    if (upperAscii(a[i]) != upperAscii(b[i])) return false;
  return true;
}

void CueOfLabel::build() const {
  // The records' own count bounds the walk, as getCuePtr's does.
  const int nLast = nLastCue_ < cues_.size() ? nLastCue_ : cues_.size() - 1;
  if (kept_ && keptUse_ == Kept::Refresh) kept_->refresh(cues_, nLast);
  bFromKept_ = kept_ && (keptUse_ == Kept::Refresh || kept_->holds(cues_, nLast));
  bBuilt_ = true;
  if (bFromKept_) return;
  if (match_ == Match::Exact) {
    exact_ = decltype(exact_)(static_cast<size_t>(nLast > 0 ? nLast : 0));
    for (int i = 1; i <= nLast; i++) exact_.addFirst(std::string_view(cues_[i].sCue), i);
  } else {
    anyCase_ = decltype(anyCase_)(static_cast<size_t>(nLast > 0 ? nLast : 0));
    for (int i = 1; i <= nLast; i++) anyCase_.addFirst(std::string_view(cues_[i].sCue), i);
  }
}

bool KeptCueLabels::holds(const JixChunkedArray<tyCue>& cues, int nLast) const {
  if (!bBuilt_ || ends_.size() != static_cast<size_t>(nLast > 0 ? nLast : 0)) return false;
  uint32_t nStart = 0;
  for (int i = 1; i <= nLast; i++) {
    const uint32_t nEnd = ends_[static_cast<size_t>(i - 1)];
    if (std::string_view(cues[i].sCue) != std::string_view(text_).substr(nStart, nEnd - nStart)) return false;
    nStart = nEnd;
  }
  return true;
}

void KeptCueLabels::refresh(const JixChunkedArray<tyCue>& cues, int nLast) {
  if (holds(cues, nLast)) return;
  const size_t nCues = static_cast<size_t>(nLast > 0 ? nLast : 0);
  size_t nText = 0;
  for (int i = 1; i <= nLast; i++) nText += cues[i].sCue.size();
  // The old index views the text about to be replaced: it goes first. The
  // text has room for every label, so that no append moves what the index
  // already views.
  index_ = decltype(index_)(nCues);
  text_.clear();
  text_.reserve(nText);
  ends_.clear();
  ends_.reserve(nCues);
  for (int i = 1; i <= nLast; i++) {
    const std::string& sLabel = cues[i].sCue;
    const size_t nStart = text_.size();
    text_ += sLabel;
    ends_.push_back(static_cast<uint32_t>(text_.size()));
    index_.addFirst(std::string_view(text_.data() + nStart, sLabel.size()), i);
  }
  bBuilt_ = true;
}

size_t tyLabelHash::operator()(std::string_view s) const {
  return labelHash(s, [](char c) { return c; });
}

KeptCueLabels& productionLabelsKept() {
  thread_local KeptCueLabels kept;
  return kept;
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
