// Captions made to fit their gadgets in the face and language in use: the
// windows are laid out at fixed places for the English texts, and a longer
// translation (or a wider face) would be cut. A caption that does not fit
// takes the free room beside its gadget: to the right of a left-aligned
// caption, to the left of a right-aligned one, to both sides of a centred
// one, up to the next gadget of its row or its container's edge. A label
// wraps its words, so a wider label also takes fewer lines.
#include "ui/CaptionFit.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/gui/Gui.h"
#include "startup/Lang.h"
#include "ui/PreWindows.h"

namespace {

constexpr int kGap = 2;  // kept free between a widened gadget and its neighbour

struct tyPlace {
  int n = 0;
  int x = 0, y = 0, w = 0, h = 0;
  int right() const { return x + w; }
  int bottom() const { return y + h; }
};

tyPlace placeOf(int n) { return {n, guiGadgetX(n), guiGadgetY(n), guiGadgetWidth(n), guiGadgetHeight(n)}; }

bool isOwnBox(const tyGadgetProps& r) { return r.nGType == JIX_GTYPE_OWN_CHECKBOX || r.nGType == JIX_GTYPE_OWN_OPTION; }

// The texts of the loaded language table: the choices a combo box offers
// from it are captions; the others (cues, files, devices) are the user's.
// Hashed: each combo box's choices are looked up at every fitting.
struct tyTable {
  std::unordered_set<std::string> texts;
  uint64_t nVersion = 0;  // a new one each time the texts are read again
};
const tyTable& table() {
  static tyTable t;
  static size_t nKnown = 0;
  static uint64_t nLoad = 0;
  // Read again once the tables were loaded again (a language laid over
  // English keeps their size) or have grown.
  const bool bLoaded = langTextsLoadedSince(nLoad);
  if (bLoaded || nKnown != gaLangText.size()) {
    t.texts.clear();
    t.texts.insert(gaLangText.begin(), gaLangText.end());
    nKnown = gaLangText.size();
    t.nVersion++;
  }
  return t;
}
const std::unordered_set<std::string>& tableTexts() { return table().texts; }

// The caption the gadget shows now, "" for none; the width it needs on one
// line and whether it is a label that wraps.
struct tyCaption {
  std::string sText;
  int nWidth = 0;
  bool bLabel = false;
  int nAlign = -1;
};

// Without bMeasure only the text is worked out (the widths are left 0): it
// is the text captionOf(n, true) gives wherever that one is not "", and the
// toolkit's text shaping that measuring takes is spent only on a caption
// that changed since it was last fitted.
tyCaption captionOf(int n, bool bMeasure) {
  const tyGadgetProps& r = gaGadgetProps[n - 4096];
  tyCaption c;
  if (isOwnBox(r)) {
    c.sText = r.sOwnText;
    c.nWidth = r.nOwnReqdWidth;
    return c;
  }
  if (const int nItems = guiCountGadgetItems(n);
      nItems > 0 && (bMeasure ? guiComboItemWidth(n, 0) > 0 : guiIsComboBox(n))) {
    for (int i = 0; i < nItems; i++) {
      const std::string s = guiGetGadgetItemText(n, i);
      if (!tableTexts().count(s)) continue;
      c.sText += s + "\n";
      if (bMeasure) c.nWidth = std::max(c.nWidth, guiComboItemWidth(n, i));
    }
    return c;
  }
  if (bMeasure) {
    c.nWidth = guiCaptionWidth(n);
    if (c.nWidth <= 0) return {};
  } else if (!guiHasCaption(n)) {
    return {};
  }
  c.sText = guiGetGadgetText(n);
  c.bLabel = r.nGType == JIX_GTYPE_TEXT;
  c.nAlign = bMeasure ? guiCaptionAlignment(n) : -1;
  return c;
}

// Whether the caption is whole at a width: on one line, or, for a label,
// wrapped in its height with no word broken.
bool fitsAt(int n, const tyCaption& c, int nWidth, int nHeight) {
  if (!c.bLabel) return c.nWidth <= nWidth;
  if (guiCaptionWordWidth(n) > nWidth) return false;
  const int nNeed = guiCaptionHeight(n, nWidth);
  // One line a little taller than its label loses no more than the lowest
  // row of its descenders; from two lines on the height counts.
  return nNeed <= nHeight || (c.nWidth <= nWidth && c.sText.find('\n') == std::string::npos);
}

// The narrowest width from nFrom up to nTo at which it fits; nTo when none.
int widthToFit(int n, const tyCaption& c, int nFrom, int nTo, int nHeight) {
  if (!c.bLabel) return std::min(nTo, std::max(nFrom, c.nWidth));
  for (int w = nFrom; w < nTo; w++)
    if (fitsAt(n, c, w, nHeight)) return w;
  return nTo;
}

// The room beside the gadget among its siblings: the leftmost place its
// left edge may reach and the rightmost place its right edge may.
void roomOf(const tyPlace& g, const std::vector<tyPlace>& siblings, int nParentWidth, int& nLeft, int& nRight) {
  nLeft = 0;
  nRight = nParentWidth;
  for (const tyPlace& o : siblings) {
    if (o.n == g.n || o.w <= 0 || o.h <= 0) continue;
    if (o.y >= g.bottom() || o.bottom() <= g.y) continue;  // another row
    if (o.x == g.x && o.y == g.y && o.w == g.w && o.h == g.h) continue;  // an alternative shown in its place
    if (o.x <= g.x && o.right() >= g.right() && o.y <= g.y && o.bottom() >= g.bottom()) continue;  // drawn under it
    if (o.x >= g.right()) nRight = std::min(nRight, o.x - kGap);
    else if (o.right() <= g.x) nLeft = std::max(nLeft, o.right() + kGap);
    else if (o.x > g.x) nRight = std::min(nRight, g.right());  // overlapping on the right already
    else nLeft = std::max(nLeft, g.x);
  }
  // Its own place stays its own, except what lies past its container's edge.
  nRight = std::max(nRight, std::min(g.right(), nParentWidth));
  nLeft = std::min(nLeft, g.x);
}

// The room above and below a label among its siblings: the highest place
// its top may reach and the lowest its bottom may, over its own width.
void heightRoomOf(const tyPlace& g, const std::vector<tyPlace>& siblings, int nParentHeight, int& nTop, int& nBottom) {
  nTop = 0;
  nBottom = nParentHeight;
  for (const tyPlace& o : siblings) {
    if (o.n == g.n || o.w <= 0 || o.h <= 0) continue;
    if (o.x >= g.right() || o.right() <= g.x) continue;  // beside it
    if (o.x == g.x && o.y == g.y && o.w == g.w && o.h == g.h) continue;
    if (o.x <= g.x && o.right() >= g.right() && o.y <= g.y && o.bottom() >= g.bottom()) continue;  // drawn under it
    if (o.bottom() <= g.y) nTop = std::max(nTop, o.bottom() + 1);
    else if (o.y >= g.bottom()) nBottom = std::min(nBottom, o.y - 1);
    else {  // overlapping it already: no room to take
      nTop = g.y;
      nBottom = g.bottom();
      return;
    }
  }
  nTop = std::min(nTop, g.y);
  nBottom = std::max(nBottom, g.bottom());
}

// A label whose wrapped words need more lines than its height holds grows
// up and down into the free room around it, about its middle.
bool fitHeight(int n, const std::vector<tyPlace>& siblings, int nParentHeight) {
  const tyPlace g = placeOf(n);
  const int nNeed = guiCaptionHeight(n, g.w);
  if (nNeed <= g.h) return false;
  int nTop = 0, nBottom = 0;
  heightRoomOf(g, siblings, nParentHeight, nTop, nBottom);
  const int h = std::min(nNeed, nBottom - nTop);
  if (h <= g.h) return false;
  const int y = std::clamp(g.y - (h - g.h) / 2, nTop, nBottom - h);
  guiResizeGadget(n, GUI_KEEP, y, GUI_KEEP, h);
  tyGadgetProps& r = gaGadgetProps[n - 4096];
  if (g.h > 0) r.nOrigHeight += (int)std::lround(double(h - g.h) * r.nOrigHeight / g.h);
  r.nOrigY += y - g.y;
  return true;
}

// The gadget moved across to x and w wide. The resizer places gadgets from
// their designed place and size, scaled to the window: the designed ones
// move with the fitted ones, so that a resized window keeps the room its
// captions took.
void placeAcross(int n, tyGadgetProps& r, const tyPlace& g, int x, int w) {
  guiResizeGadget(n, x, GUI_KEEP, w, GUI_KEEP);
  if (g.w > 0) r.nOrigWidth += (int)std::lround(double(w - g.w) * r.nOrigWidth / g.w);
  if (g.x > 0) r.nOrigX += (int)std::lround(double(x - g.x) * r.nOrigX / g.x);
  else r.nOrigX += x - g.x;
  if (isOwnBox(r)) redrawOwnGadget(n, r.nGType);
}

// Whether the gadget was moved or resized.
bool fitWidth(int n, tyGadgetProps& r, const tyCaption& c, const tyPlace& g, const std::vector<tyPlace>& siblings,
              int nParentWidth) {
  int nLeft = 0, nRight = 0;
  roomOf(g, siblings, nParentWidth, nLeft, nRight);
  const int nMost = nRight - nLeft;
  // A gadget wider than its caption keeps its width, unless its container cuts it.
  const int nWant = std::min(std::max(widthToFit(n, c, g.w, std::max(g.w, std::min(nMost, c.nWidth)), g.h),
                                      g.right() > nParentWidth ? std::min(g.w, c.nWidth) : g.w),
                             nMost);
  int x = g.x;
  if (c.nAlign > 0) {
    x = std::max(nLeft, g.right() - nWant);
  } else if (c.nAlign == 0) {
    const int nExtra = nWant - g.w;
    const int nToLeft = std::min(nExtra / 2, g.x - nLeft);
    const int nToRight = std::min(nExtra - nToLeft, nRight - g.right());
    x = std::max(nLeft, g.x - (nExtra - nToRight));
  } else if (g.x + nWant > nRight) {
    x = std::max(nLeft, nRight - nWant);  // a check box at its container's edge moves left
  }
  const int w = std::min(nWant, nRight - x);
  if (x == g.x && w == g.w) return false;
  placeAcross(n, r, g, x, w);
  return true;
}

// The caption the gadget shows now when it is not the one last fitted, ""
// when there is nothing to fit: only a caption that changed is fitted again.
// A gadget whose text, choices and picture are as they were when its
// caption was last found the one fitted, with the same language table, has
// it still: the window layer's serial says so without the caption being
// read again. An own-drawn box's caption is its own text, compared as it
// stands.
std::string changedCaption(int n) {
  tyGadgetProps& r = gaGadgetProps[n - 4096];
  const bool bOwn = isOwnBox(r);
  const uint64_t nSerial = bOwn ? 0 : guiCaptionSerial(n);
  const uint64_t nTable = table().nVersion;
  if (!bOwn && nSerial != 0 && r.nFittedSerial == nSerial && r.nFittedTable == nTable) return {};
  std::string sText = captionOf(n, false).sText;
  if (r.sFittedCaption == sText) {
    sText.clear();
    r.nFittedSerial = nSerial;
    r.nFittedTable = nTable;
  }
  return sText;
}

// How far the gadget's caption may take it across its container: a frame
// drawn inside the container's edge is not covered.
int captionRoomWidth(const tyGadgetProps& r, int nParentWidth) {
  const int nContainer = r.nContainerGadgetNo;
  if (nContainer <= 4096 || nContainer > gnLastGadgetNo) return nParentWidth;
  const int nRoom = gaGadgetProps[nContainer - 4096].nCaptionRoomWidth;
  return nRoom > 0 ? std::min(nRoom, nParentWidth) : nParentWidth;
}

// Whether the gadget, whose caption changed, was moved or resized: fitting
// one gadget changes no other gadget's place.
bool fitChanged(int n, const std::vector<tyPlace>& siblings) {
  tyGadgetProps& r = gaGadgetProps[n - 4096];
  const tyCaption c = captionOf(n, true);
  if (c.sText.empty()) return false;
  r.sFittedCaption = c.sText;
  const tyPlace g = placeOf(n);
  int nParentWidth = 0, nParentHeight = 0;
  guiGadgetParentSize(n, nParentWidth, nParentHeight);
  nParentWidth = captionRoomWidth(r, nParentWidth);
  if (g.w <= 0 || g.h <= 0 || nParentWidth <= 0) return false;
  if (fitsAt(n, c, g.w, g.h) && (g.right() <= nParentWidth || g.x + c.nWidth <= nParentWidth)) return false;
  const bool bWidth = fitWidth(n, r, c, g, siblings, nParentWidth);
  const bool bHeight = c.bLabel && fitHeight(n, siblings, nParentHeight);
  return bWidth || bHeight;
}

// A gadget whose caption may be fitted: one of the window's own, not a
// stand-in, a slider's part or a tool bar's.
bool fittable(int n, int nWindowNo) {
  const tyGadgetProps& r = gaGadgetProps[n - 4096];
  if (r.nWindowNo != nWindowNo || r.bDummyGadget || r.bSliderGadget || !guiIsGadget(n)) return false;
  return r.nGType != JIX_GTYPE_TOOLBAR_BUTTON && r.nGType != JIX_GTYPE_TOOLBAR_CAPTION;
}

// A slider's part: its caption is the slider's own to lay out, but a
// caption widened beside it must leave it its room.
bool sliderPart(int n, int nWindowNo) {
  const tyGadgetProps& r = gaGadgetProps[n - 4096];
  return r.nWindowNo == nWindowNo && r.bSliderGadget && !r.bDummyGadget && guiIsGadget(n);
}

// The gadgets of each container fitted in turn, each among its siblings.
// Nearly every caption is the one last fitted, so the siblings' places are
// read only when the first that changed is found: until then nothing in
// the container has moved, as fitting a gadget moves no other.
void fitContainers(const std::map<intptr_t, std::vector<int>>& byParent) {
  std::vector<tyPlace> siblings;
  for (const auto& [key, aGadgets] : byParent) {
    siblings.clear();
    for (size_t i = 0; i < aGadgets.size(); i++) {
      const int n = aGadgets[i];
      if (gaGadgetProps[n - 4096].bSliderGadget || changedCaption(n).empty()) continue;
      if (siblings.empty())
        for (const int m : aGadgets) siblings.push_back(placeOf(m));
      // The next ones see where it is now.
      if (fitChanged(n, siblings)) siblings[i] = placeOf(n);
    }
  }
}

}  // namespace

void fitCaptions(int nWindowNo) {
  std::map<intptr_t, std::vector<int>> byParent;
  for (int n = 4097; n <= gnLastGadgetNo; n++)
    if (fittable(n, nWindowNo) || sliderPart(n, nWindowNo)) byParent[guiGadgetParentKey(n)].push_back(n);
  fitContainers(byParent);
}

namespace {

// The containers fitted for a window's panels, kept while the same gadgets
// stand: the editor fits the same few sets of panels at every cue it shows,
// and finding their containers reads every gadget of the program.
struct tyPanelContainers {
  int nWindowNo = 0;
  std::vector<int> aPanelNos;
  uint64_t nGadgetSet = 0, nKinds = 0;
  int nLastGadget = 0;
  std::map<intptr_t, std::vector<int>> byParent;
};
constexpr size_t kKeptPanelSets = 32;  // far more than the editor shows

std::map<intptr_t, std::vector<int>> containersOf(int nWindowNo, const std::vector<int>& aPanelNos);

const std::map<intptr_t, std::vector<int>>& keptContainersOf(int nWindowNo, const std::vector<int>& aPanelNos) {
  static std::vector<tyPanelContainers> kept;
  const uint64_t nGadgetSet = guiGadgetSetSerial();
  for (tyPanelContainers& k : kept) {
    if (k.nWindowNo != nWindowNo || k.aPanelNos != aPanelNos) continue;
    if (k.nGadgetSet != nGadgetSet || k.nKinds != gnGadgetKindsVersion || k.nLastGadget != gnLastGadgetNo) {
      k.byParent = containersOf(nWindowNo, aPanelNos);
      k.nGadgetSet = nGadgetSet;
      k.nKinds = gnGadgetKindsVersion;
      k.nLastGadget = gnLastGadgetNo;
    }
    return k.byParent;
  }
  if (kept.size() >= kKeptPanelSets) kept.clear();
  kept.push_back({nWindowNo, aPanelNos, nGadgetSet, gnGadgetKindsVersion, gnLastGadgetNo,
                  containersOf(nWindowNo, aPanelNos)});
  return kept.back().byParent;
}

// Only a container holding a gadget of those panels is looked at, but each
// whole: its gadgets are fitted among the same siblings, in the same order,
// as fitCaptions fits them.
std::map<intptr_t, std::vector<int>> containersOf(int nWindowNo, const std::vector<int>& aPanelNos) {
  std::vector<std::pair<int, intptr_t>> aCandidates;
  std::vector<intptr_t> aShown;  // a container's gadgets mostly follow one another
  for (int n = 4097; n <= gnLastGadgetNo; n++) {
    if (!fittable(n, nWindowNo) && !sliderPart(n, nWindowNo)) continue;
    const intptr_t key = guiGadgetParentKey(n);
    aCandidates.emplace_back(n, key);
    const int nPanelNo = gaGadgetProps[n - 4096].nEditorPanelNo;
    if ((aShown.empty() || aShown.back() != key) &&
        std::find(aPanelNos.begin(), aPanelNos.end(), nPanelNo) != aPanelNos.end())
      aShown.push_back(key);
  }
  std::sort(aShown.begin(), aShown.end());
  std::map<intptr_t, std::vector<int>> byParent;
  for (const auto& [n, key] : aCandidates)
    if (std::binary_search(aShown.begin(), aShown.end(), key)) byParent[key].push_back(n);
  return byParent;
}

}  // namespace

void fitPanelCaptions(int nWindowNo, const std::vector<int>& aPanelNos) {
  fitContainers(keptContainersOf(nWindowNo, aPanelNos));
}

int captionNeed(int nGadgetNo) {
  if (nGadgetNo <= 4096 || nGadgetNo > gnLastGadgetNo || !guiIsGadget(nGadgetNo)) return 0;
  return captionOf(nGadgetNo, true).nWidth;
}

int widenRowToCaptions(const std::vector<int>& aRow) {
  int nShift = 0;
  for (const int n : aRow) {
    if (!guiIsGadget(n)) continue;
    const tyPlace g = placeOf(n);
    const int w = std::max(g.w, captionNeed(n));
    if (nShift == 0 && w == g.w) continue;
    placeAcross(n, gaGadgetProps[n - 4096], g, g.x + nShift, w);
    nShift += w - g.w;
  }
  return nShift;
}
