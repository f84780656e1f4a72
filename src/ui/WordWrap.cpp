// Measuring texts in the font of a gadget, sizing gadgets to their content,
// and word wrap with a hanging indent.
#include "platform/gui/Gui.h"
#include "ui/PreWindows.h"

#include <algorithm>

namespace {

constexpr int FONT_GENERAL = 1;
int gnGadgetWidthImage = 0;

std::string join(const std::vector<std::string>& chars, size_t from, size_t to) {
  std::string s;
  for (size_t i = from; i < to && i < chars.size(); ++i) s += chars[i];
  return s;
}

std::string trimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string trimLeft(const std::string& s) {
  const size_t p = s.find_first_not_of(' ');
  return p == std::string::npos ? std::string() : s.substr(p);
}

int fontOneWidth(const std::string& s) { return GetTextWidth(s, guiIsFont(FONT_GENERAL) ? FONT_GENERAL : 0); }

// Drawing starts on the small image kept for measuring, in the gadget's
// font (the caller stops it); false when the image cannot be drawn on.
bool startMeasuringInFontOf(int nGadgetNo) {
  if (!gnGadgetWidthImage || !guiIsImage(gnGadgetWidthImage)) gnGadgetWidthImage = jixCreateImage(16, 16, 24);
  if (!gnGadgetWidthImage || !guiStartDrawingImage(gnGadgetWidthImage)) return false;
  guiDrawingGadgetFont(nGadgetNo);
  return true;
}

}  // namespace

// Texts are measured by characters, not bytes: a UTF-8 text is split into
// its characters so that a break never falls inside one.
std::vector<std::string> utf8Characters(const std::string& s) {
  std::vector<std::string> out;
  for (size_t i = 0; i < s.size();) {
    size_t n = 1;
    const unsigned char c = (unsigned char)s[i];
    if (c >= 0xF0) n = 4;
    else if (c >= 0xE0) n = 3;
    else if (c >= 0xC0) n = 2;
    out.push_back(s.substr(i, n));
    i += n;
  }
  return out;
}

int calcTextWidth(int nWindowNo, int nGadgetNo, const std::string& sText) {
  if (!guiIsGadget(nGadgetNo)) return 0;
  if (!guiStartDrawingWindow(nWindowNo)) return guiGadgetWidth(nGadgetNo);
  guiDrawingGadgetFont(nGadgetNo);
  const int w = guiTextWidth(sText);
  guiStopDrawing();
  return w;
}

int GetTextWidthForGadget(const std::string& sText, int nGadgetNo) {
  if (!guiIsGadget(nGadgetNo) || !startMeasuringInFontOf(nGadgetNo)) return 0;
  const int w = guiTextWidth(sText);
  guiStopDrawing();
  return w;
}

// A cell's text sits this far inside its column, both margins together.
constexpr int kGridCellMargin = 8;

void fitGridColToItems(int nGadgetNo, int nColumn) {
  if (!guiIsGadget(nGadgetNo) || !startMeasuringInFontOf(nGadgetNo)) return;
  int nWidest = 0;
  for (int r = 0; r < guiCountGadgetItems(nGadgetNo); ++r)
    nWidest = std::max(nWidest, guiTextWidth(guiGetGadgetItemText(nGadgetNo, r, nColumn)));
  guiStopDrawing();
  if (nWidest + kGridCellMargin > guiColumnWidth(nGadgetNo, nColumn))
    guiSetColumnWidth(nGadgetNo, nColumn, nWidest + kGridCellMargin);
}

int getMaxTextWidth(int nStartWidth, const std::string& s1, const std::string& s2, const std::string& s3,
                    const std::string& s4) {
  int w = std::max(nStartWidth, fontOneWidth(s1));
  for (const std::string* s : {&s2, &s3, &s4})
    if (!s->empty()) w = std::max(w, fontOneWidth(*s));
  return w;
}

int getComboBoxTextWidth(int nGadgetNo) {
  if (!guiIsGadget(nGadgetNo)) return 0;
  int w = 0;
  for (int i = 0; i < guiCountGadgetItems(nGadgetNo); ++i)
    w = std::max(w, fontOneWidth(guiGetGadgetItemText(nGadgetNo, i)));
  return w;
}

void setComboBoxWidth(int nGadgetNo, int nMinWidth) {
  if (!guiIsGadget(nGadgetNo)) return;
  int w = getComboBoxTextWidth(nGadgetNo) + guiScrollBarWidth() + 4 * guiEdgeWidth();
  // Wide enough for its longest entry in its own font, with the room its
  // arrow and frame take as the toolkit draws them.
  for (int i = 0; i < guiCountGadgetItems(nGadgetNo); ++i) w = std::max(w, guiComboItemWidth(nGadgetNo, i));
  if (w < nMinWidth) w = nMinWidth;
  if (w != guiGadgetWidth(nGadgetNo)) guiResizeGadget(nGadgetNo, GUI_KEEP, GUI_KEEP, w, GUI_KEEP);
}

void setGadgetWidth(int nGadgetNo, int nMinWidth, int bSetNextX) {
  if (!guiIsGadget(nGadgetNo)) return;
  int w = guiGadgetRequiredWidth(nGadgetNo);
  if (w < nMinWidth) w = nMinWidth;
  guiResizeGadget(nGadgetNo, GUI_KEEP, GUI_KEEP, w, GUI_KEEP);
  if (bSetNextX) gnNextX = guiGadgetX(nGadgetNo) + guiGadgetWidth(nGadgetNo);
}

int getWrapTextWidth(int nWindowNo, int nGadgetNo, const std::string& sText) {
  if (!guiStartDrawingWindow(nWindowNo)) return -1;
  guiDrawingGadgetFont(nGadgetNo);
  const int w = guiTextWidth(sText);
  guiStopDrawing();
  return w;
}

std::string cutToFit(const std::string& sText, int nRoom, size_t nLeast,
                     const std::function<int(const std::string&)>& fnWidth) {
  const std::string sHead(guiFirstChars(sText, std::max((size_t)std::max(nRoom, 0), nLeast) + 1));
  std::vector<size_t> starts;  // byte offset of each character
  for (size_t i = 0; i < sHead.size(); i++)
    if (((unsigned char)sHead[i] & 0xC0) != 0x80) starts.push_back(i);
  if (sHead.size() == sText.size() && (starts.size() <= nLeast || fnWidth(sText) <= nRoom)) return sText;
  const auto cut = [&](size_t keep) { return sHead.substr(0, keep < starts.size() ? starts[keep] : sHead.size()) + "..."; };
  size_t nFits = nLeast, nTooWide = starts.size();  // the most characters kept that fit lie between
  while (nTooWide - nFits > 1) {
    const size_t keep = nFits + (nTooWide - nFits) / 2;
    if (fnWidth(cut(keep)) > nRoom) nTooWide = keep;
    else nFits = keep;
  }
  return cut(nFits);
}

int getFitLength(int nWindowNo, int nGadgetNo, const std::string& sText, int nWidth) {
  if (!guiStartDrawingWindow(nWindowNo)) return -1;
  guiDrawingGadgetFont(nGadgetNo);
  const std::vector<std::string> chars = utf8Characters(sText);
  int n = (int)chars.size();
  while (n >= 1 && guiTextWidth(join(chars, 0, n)) > nWidth) --n;
  guiStopDrawing();
  return n;
}

std::string wordWrapLine(int nWindowNo, int nGadgetNo, const std::string& sText, int nMaxWidth,
                         int nHardWidth, const std::string& sBreakChars, const std::string& sLineSeparator,
                         const std::string& sIndent) {
  const int nMinPos = (int)utf8Characters(sIndent).size() + 1;
  std::string sResult;
  std::string sRest = sText;
  int nFit = getFitLength(nWindowNo, nGadgetNo, sRest, nMaxWidth);
  if (nFit < nMinPos) return sText;
  std::vector<std::string> chars = utf8Characters(sRest);
  int nBreak = (int)chars.size();
  auto isBreak = [&](int pos) { return sBreakChars.find(chars[pos - 1]) != std::string::npos; };
  while (nBreak > nFit) {
    int nFound = 0;
    for (int p = nFit; p >= nMinPos; --p)
      if (isBreak(p)) {
        nFound = p;
        break;
      }
    if (nFound) {
      nBreak = nFound;
    } else if (nHardWidth < 0) {
      nBreak = nFit;
    } else {
      for (int p = nFit + 1; p <= (int)chars.size(); ++p)
        if (isBreak(p)) {
          nBreak = p;
          break;
        }
      if (nHardWidth > 0) {
        const int nFit2 = getFitLength(nWindowNo, nGadgetNo, sRest, nHardWidth);
        if (nFit2 < nBreak) nBreak = nFit2;
      }
    }
    // A break before the first character would never shorten the text; one
    // at its end (a word running on with no break after it) leaves the rest
    // whole as the last line, with no empty line after it.
    if (nBreak < 1 || nBreak >= (int)chars.size()) break;
    sResult += trimRight(join(chars, 0, nBreak)) + sLineSeparator;
    sRest = trimLeft(join(chars, nBreak, chars.size()));
    if (!sRest.empty()) sRest = sIndent + sRest;
    chars = utf8Characters(sRest);
    nFit = getFitLength(nWindowNo, nGadgetNo, sRest, nMaxWidth);
    nBreak = (int)chars.size();
    // A continuation that cannot hold its indent and one more character
    // would break inside the indent for ever: it ends the text as it is.
    if (nFit < nMinPos) break;
  }
  return sResult + sRest;
}

std::string wordWrap(int nWindowNo, int nGadgetNo, const std::string& sText, int nWidth, int nMaxWidth,
                     const std::string& sBreakChars, const std::string& sSeparator, const std::string& sMarker) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    const size_t p = sText.find('\n', start);
    std::string line = sText.substr(start, p == std::string::npos ? std::string::npos : p - start);
    std::erase(line, '\r');
    lines.push_back(line);
    if (p == std::string::npos) break;
    start = p + 1;
  }
  std::string sResult;
  bool bIndentKnown = false;
  std::string sHanging;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string sIndent;
    if (!sMarker.empty() && lines[i].rfind(sMarker, 0) == 0) {
      if (!bIndentKnown) {
        const int nMarkerWidth = getWrapTextWidth(nWindowNo, nGadgetNo, sMarker);
        const int nBlanks = getFitLength(nWindowNo, nGadgetNo, std::string(sText.size(), ' '), nMarkerWidth);
        sHanging = std::string(std::max(0, nBlanks), ' ');
        bIndentKnown = true;
      }
      sIndent = sHanging;
    }
    sResult += wordWrapLine(nWindowNo, nGadgetNo, lines[i], nWidth, nMaxWidth, sBreakChars, sSeparator, sIndent);
    if (i + 1 < lines.size()) sResult += sSeparator;
  }
  return sResult;
}
