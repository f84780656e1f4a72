#include "CaptionLook.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTableWidget>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextLayout>
#include <QTreeWidget>

#include <algorithm>
#include <cctype>

#include "LangTableRecords.h"
#include "common/Codecs.h"
#include "common/StringUtils.h"
#include "mainwin/Shortcuts.h"
#include "mainwin/ToolBar.h"
#include "platform/gui/Gui.h"
#include "platform/gui/internal/GuiInternal.h"
#include "startup/Lang.h"
#include "ui/MyGrid.h"
#include "ui/PreWindows.h"

namespace jixtest {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }
std::string ss(const QString& s) { return s.toStdString(); }

// A caption's text as drawn: accelerator marks taken out ("&&" is an ampersand).
QString withoutMnemonics(const QString& s) {
  QString out;
  for (int i = 0; i < s.size(); i++) {
    if (s[i] == '&' && i + 1 < s.size()) {
      out += s[++i];
      continue;
    }
    out += s[i];
  }
  return out;
}

bool isWordChar(QChar c) { return c.isLetterOrNumber(); }

// The widest run of a text that a line may not be broken in: between the
// places the language's line-breaking rules allow a break (blanks in the
// languages written with them, nearly every character in Japanese).
int widestWord(const QString& s, const QFontMetrics& fm) {
  int n = 0;
  for (const QString& line : s.split('\n')) {
    QTextBoundaryFinder f(QTextBoundaryFinder::Line, line);
    qsizetype from = 0;
    for (qsizetype at = f.toNextBoundary(); at != -1; at = f.toNextBoundary()) {
      n = std::max(n, fm.horizontalAdvance(line.mid(from, at - from).trimmed()));
      from = at;
    }
  }
  return n;
}

// The place of a single "&" that does not mark the letter after it as an
// accelerator the way a reader expects: before a blank or at the end, -1 none.
int looseMnemonic(const QString& s) {
  for (int i = 0; i < s.size(); i++) {
    if (s[i] != '&') continue;
    if (i + 1 < s.size() && s[i + 1] == '&') {
      i++;
      continue;
    }
    if (i + 1 >= s.size() || !isWordChar(s[i + 1])) return i;
  }
  return -1;
}

// The widest line of a text, one line per line feed.
int widestLine(const QString& s, const QFontMetrics& fm) {
  int n = 0;
  for (const QString& line : s.split('\n')) n = std::max(n, fm.horizontalAdvance(line));
  return n;
}

// The characters of a text that the font (with the faces the toolkit falls
// back on) draws as a missing glyph, once each.
std::string missingGlyphs(const QString& s, const QFont& font) {
  std::string out;
  const auto lacks = [&font](const QString& part) {
    QTextLayout layout(part, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    for (const QGlyphRun& run : layout.glyphRuns())
      for (const quint32 g : run.glyphIndexes())
        if (g == 0) return true;
    return false;
  };
  if (!lacks(s)) return out;
  std::set<uint> seen;
  for (const uint c : s.toUcs4()) {
    if (c < 0x20 || c == 0xA0 || !seen.insert(c).second) continue;
    if (lacks(QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1))) {
      char buf[16];
      std::snprintf(buf, sizeof buf, "U+%04X ", c);
      out += buf;
    }
  }
  return out;
}

// A number written with the other decimal separator than the language's:
// digits, the separator, digits, with no word, dot or comma joined to it (so
// that addresses, versions and lists pass). "" when there is none.
std::string wrongSeparator(const std::string& s, char cDecimal) {
  const char cWrong = cDecimal == ',' ? '.' : ',';
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  const auto joined = [&](char c) { return std::isalpha((unsigned char)c) || digit(c) || c == '.' || c == ',' || c == '_'; };
  for (size_t i = 1; i + 1 < s.size(); i++) {
    if (s[i] != cWrong || !digit(s[i - 1]) || !digit(s[i + 1])) continue;
    size_t a = i;
    while (a > 0 && digit(s[a - 1])) a--;
    size_t b = i + 1;
    while (b < s.size() && digit(s[b])) b++;
    if (a > 0 && (joined(s[a - 1]) || s[a - 1] == '/' || (s[a - 1] == '-' && a > 1 && digit(s[a - 2])))) continue;
    // A level's unit joined to it ("0.3dB") leaves it a number.
    const bool bLevel = s.compare(b, 2, "dB") == 0 && (b + 2 >= s.size() || !std::isalnum((unsigned char)s[b + 2]));
    if (!bLevel && b < s.size() && (joined(s[b]) || s[b] == '-' || s[b] == '@' || s[b] == '/')) continue;
    // A comma between whole numbers is a list in the languages writing a point.
    if (cWrong == ',' && b - i - 1 != 2 && b - i - 1 != 3) continue;
    return s.substr(a, b - a);
  }
  return "";
}

std::string gadgetName(QWidget* w) {
  const int n = guiint::gadgetOfWidget(w);
  if (n >= 4096 && guiint::gadgetRec(n) && guiint::gadgetRec(n)->widget == w) {
    const std::string s = getGadgetName(n);
    if (!s.empty()) return s;
  }
  if (!w->objectName().isEmpty()) return ss(w->objectName());
  return w->metaObject()->className();
}

// A value the program writes into a list itself, not from its tables nor
// the production's: a level ("0dB", "1.0dB") or a trim step ("-10").
bool programValue(const std::string& s) {
  static const QRegularExpression re("^([-+][0-9]+|[-+]?[0-9]+([.,][0-9]+)?dB)$");
  return re.match(qs(s)).hasMatch();
}

bool isScrollViewport(const QWidget* w) {
  const auto* sa = qobject_cast<const QAbstractScrollArea*>(w->parentWidget());
  return sa && sa->viewport() == w;
}

// Shown on the window: visible, and not scrolled out of sight nor drawn outside
// its window.
bool shownIn(QWidget* w, QWidget* top) { return w->isVisible() && (w == top || w->isVisibleTo(top)); }

// A gadget not shown only because a pane holding it is hidden (the box
// itself not hidden, nor a page of tabs not chosen).
bool inHiddenPane(QWidget* w, QWidget* top) {
  if (w->isHidden() || !top->isVisible()) return false;
  for (QWidget* p = w->parentWidget(); p && p != top; p = p->parentWidget()) {
    if (qobject_cast<QStackedWidget*>(p->parentWidget())) return false;
    if (p->isHidden()) return true;
  }
  return false;
}

}  // namespace

std::string bareCaption(std::string s, bool bMnemonic) {
  for (char& c : s)
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  if (bMnemonic) s = ss(withoutMnemonics(qs(s)));
  std::string t;
  for (char c : s)
    if (c != ' ' || (!t.empty() && t.back() != ' ')) t += c;
  while (!t.empty() && (t.back() == ' ' || t.back() == ':' || t.back() == '.')) t.pop_back();
  while (!t.empty() && t.front() == ' ') t.erase(0, 1);
  return t;
}

CaptionLook::CaptionLook(const std::string& sLanguage, char cDecimal)
    : sLanguage_(sLanguage), cDecimal_(cDecimal), bEnglish_(sLanguage == "ENUS" || sLanguage == "ENGB") {
  const auto own = [](std::string s) {
    replaceAllText(s, "\\n", "\n");
    replaceAllText(s, "\\q", "\"");
    return bareCaption(s, true);
  };
  for (const tyLangTableRecord& r : langTableRecords(builtInLangTable("ENUS"))) {
    const std::string sEnglish = own(r.sText), sOwn = bareCaption(Lang(r.sGroup, r.sKey), true);
    if (sEnglish.empty()) continue;
    ownTexts_.insert(sOwn);
    keys_.insert(r.sKey);
    keys_.insert(r.sGroup + "_" + r.sKey);
    if (sEnglish.find('$') != std::string::npos) {
      if (sOwn != sEnglish) templates_.push_back({sEnglish, sOwn});
      ownTemplates_.push_back(sOwn);
      continue;
    }
    ownByEnglish_[sEnglish].insert(sOwn);
    // A text whose examples in brackets the program leaves out where room is short.
    if (const size_t b = sOwn.find(" ("); b != std::string::npos && b > 0) ownTexts_.insert(bareCaption(sOwn.substr(0, b)));
  }
  // The channel counts, a number with the table's word for it.
  for (int n = 1; n <= 16; n++) ownTexts_.insert(bareCaption(decodeNumChansShown(n)));
}

void CaptionLook::fault(const std::string& sPage, const char* sKind, const std::string& sGadget,
                        const std::string& sText, const std::string& sDetail) {
  std::string sLine = sPage + "\t" + sKind + "\t" + sGadget + "\t\"" + sText + "\"\t" + sDetail;
  replaceAllText(sLine, "\n", "\\n");
  // A gadget shown on several pages of a window is named once.
  const std::string sKey = std::string(sKind) + "\t" + sGadget + "\t" + sText;
  if (seenFaults_.insert(sKey).second) faults_.push_back(sLine);
}

namespace {

// Whether a shown text matches a record's text taking values: each "$n" any
// run of characters, the rest as it stands.
bool matchesTemplate(const std::string& sShown, const std::string& sTemplate) {
  std::vector<std::string> parts;
  std::string cur;
  for (size_t i = 0; i < sTemplate.size(); i++) {
    if (sTemplate[i] == '$' && i + 1 < sTemplate.size() && sTemplate[i + 1] >= '1' && sTemplate[i + 1] <= '4') {
      parts.push_back(cur);
      cur.clear();
      i++;
      continue;
    }
    cur += sTemplate[i];
  }
  parts.push_back(cur);
  if (parts.size() < 2) return sShown == sTemplate;
  // The literal parts in order, the first at the start and the last at the end.
  if (sShown.compare(0, parts.front().size(), parts.front()) != 0) return false;
  if (sShown.size() < parts.front().size() + parts.back().size()) return false;
  if (sShown.compare(sShown.size() - parts.back().size(), parts.back().size(), parts.back()) != 0) return false;
  size_t p = parts.front().size();
  const size_t end = sShown.size() - parts.back().size();
  for (size_t k = 1; k + 1 < parts.size(); k++) {
    if (parts[k].empty()) continue;
    const size_t f = sShown.find(parts[k], p + 1);
    if (f == std::string::npos || f + parts[k].size() > end) return false;
    p = f + parts[k].size();
  }
  // Each value is something: an English literal alone ("Go to ") is not the record.
  return end > parts.front().size();
}

}  // namespace

namespace {

// The modifier keys' names as the toolkit's translation for the loaded
// language writes them in a shortcut ("Strg" in German).
std::string ownKeyName(const std::string& sEnglish) {
  const std::string s = shortcutTextShown(sEnglish + "+A");
  return s.size() > 2 && s.compare(s.size() - 2, 2, "+A") == 0 ? s.substr(0, s.size() - 2) : sEnglish;
}

}  // namespace

// A modifier key named in English in a text ("Ctrl-Click"), where the
// language writes it otherwise; "" when there is none. A word that only
// begins so ("Ctrl.Chg.", a MIDI control change) is no key.
std::string CaptionLook::englishKeyName(const std::string& sText) const {
  if (bEnglish_ || bToolkitOwn_) return "";
  for (const char* sKey : {"Ctrl", "Shift", "Alt"}) {
    if (ownKeyName(sKey) == sKey) continue;
    const std::string k = sKey;
    for (size_t at = sText.find(k); at != std::string::npos; at = sText.find(k, at + 1)) {
      const bool bWordStart = at == 0 || !std::isalnum(static_cast<unsigned char>(sText[at - 1]));
      const char cNext = at + k.size() < sText.size() ? sText[at + k.size()] : ' ';
      if (bWordStart && (cNext == '-' || cNext == '+' || cNext == ' ' || cNext == '\'')) return k;
    }
  }
  return "";
}

std::string CaptionLook::englishLeft(const std::string& sText) const {
  if (bEnglish_ || bToolkitOwn_) return "";
  // A key's name (a shortcut's text: a key with its modifiers, or a named
  // key of the keyboard's own) is the toolkit's, as its translation for the
  // language writes it.
  static const std::set<std::string> kKeyNames = {"End", "Home", "Esc", "Space", "Tab", "Ins", "Del",
                                                  "Up", "Down", "Page Up", "Page Down"};
  // Written with the program's English key names, where the language writes
  // them otherwise, it is English left.
  if ((sText.find('+') != std::string::npos || kKeyNames.count(sText)) && textToShortcut(sText) != 0)
    return shortcutTextShown(sText) == sText ? "" : sText;
  const std::string t = bareCaption(sText, true);
  if (t.empty() || ownTexts_.count(t)) return "";
  if (const auto it = ownByEnglish_.find(t); it != ownByEnglish_.end()) {
    for (const std::string& sOwn : it->second)
      if (sOwn != t) return t;
    return "";
  }
  // A text built from a record that takes values: its English literals
  // where the loaded table has other ones. At least one literal word of
  // three letters, so that a bare value ("$1 $2") is not taken for one.
  for (const tyEnglishTemplate& e : templates_) {
    size_t nLetters = 0;
    for (size_t i = 0; i < e.sEnglish.size(); i++) {
      if (e.sEnglish[i] == '$' && i + 1 < e.sEnglish.size() && std::isdigit((unsigned char)e.sEnglish[i + 1])) {
        i++;
        continue;
      }
      if (std::isalpha((unsigned char)e.sEnglish[i])) nLetters++;
    }
    if (nLetters < 3) continue;
    if (matchesTemplate(t, e.sEnglish) && !matchesTemplate(t, e.sOwn)) return e.sEnglish;
  }
  return "";
}

namespace {

// The letters of a text taking values outside its values ("$1 after $2":
// "after"), a character of several bytes counted once.
size_t literalLetters(const std::string& s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); i++) {
    if (s[i] == '$' && i + 1 < s.size() && std::isdigit((unsigned char)s[i + 1])) {
      i++;
      continue;
    }
    const unsigned char c = (unsigned char)s[i];
    if (std::isalpha(c) || c >= 0xC0) n++;
  }
  return n;
}

bool isGadgetWidget(const QWidget* w) {
  const int n = guiint::gadgetOfWidget(w);
  return n >= 4096 && guiint::gadgetRec(n) && guiint::gadgetRec(n)->widget == w;
}

std::string rectText(const QRect& r) {
  return std::to_string(r.left()) + ".." + std::to_string(r.right() + 1) + " x " + std::to_string(r.top()) + ".." +
         std::to_string(r.bottom() + 1);
}

}  // namespace

std::string CaptionLook::rawKey(const std::string& sText) const {
  if (sText.find(kLangNotFound) != std::string::npos) return "a lookup the table has no record for";
  // A table's key shown as it stands ("lblDevMap", "WEP_lblDevMap"), where
  // no table text reads so.
  const std::string t = bareCaption(sText, true);
  if (t.empty() || !keys_.count(t) || ownTexts_.count(t) || ownByEnglish_.count(t)) return "";
  return "the key of a record, not its text";
}

std::string CaptionLook::unfilledPlaceholder(const std::string& sText) {
  // A record's "$1".."$4", or the mark the lookup leaves for a value not given.
  for (size_t i = 0; i + 1 < sText.size(); i++)
    if (sText[i] == '$' && sText[i + 1] >= '1' && sText[i + 1] <= '4') return sText.substr(i, 2);
  if (sText.find("*!*") != std::string::npos) return "*!*";
  return "";
}

bool CaptionLook::programText(const std::string& sText) const {
  const std::string t = bareCaption(sText, false);
  if (t.empty()) return false;
  if (ownTexts_.count(t) || programValue(t) || !englishLeft(sText).empty()) return true;
  for (const std::string& sOwn : ownTemplates_)
    if (literalLetters(sOwn) >= 3 && matchesTemplate(t, sOwn)) return true;
  return false;
}

// Each cell of a list that the program writes from its table, as the list
// drew it last: whole in its column, on one line or on the lines the row's
// height holds where the list wraps. A cell of the user's own (a cue's
// description, a file's name) may be cut by its column.
void CaptionLook::lookAtGrid(int nCanvas, QWidget* w, const std::string& sPage, const std::string& sGadget) {
  const tyMyGrid* g = MyGrid_Record(nCanvas);
  for (const tyMyGridPiece& p : g->aDrawnPieces) {
    if (p.sText.empty() || p.nCellType == 1 || p.rc.w < 1 || p.rc.h < 1) continue;
    // A column the list shows in part at its edge is scrolled into view whole.
    if (p.rc.x < 0 || p.rc.x + p.rc.w > w->width()) continue;
    if (!programText(p.sText)) continue;
    nSeen_++;
    const QFont f = guiint::fontOf(guiIsFont(p.nFont) ? p.nFont : 0);
    const QFontMetrics fm(f);
    // The cell's text inside its margins (and beside a list's arrow).
    const int nRoom = p.rc.w - 8 - (p.nCellType == 3 ? 16 : 0), nRoomHigh = p.rc.h - 4;
    const int nNeed = fm.horizontalAdvance(qs(p.sText)), nLine = fm.height();
    std::string sDetail;
    if (nRoomHigh < nLine) sDetail = "a row " + std::to_string(p.rc.h) + " high shows no line of it";
    else if (nNeed > nRoom && (!g->bWordWrap || nRoomHigh < 2 * nLine))
      sDetail = std::to_string(nNeed) + " wide in " + std::to_string(nRoom);
    else if (nNeed > nRoom && (widestWord(qs(p.sText), fm) > nRoom || (nNeed + nRoom - 1) / nRoom * nLine > nRoomHigh))
      sDetail = std::to_string(nNeed) + " wide wrapped in " + std::to_string(nRoom) + " x " + std::to_string(nRoomHigh);
    if (!sDetail.empty()) fault(sPage, "cut", sGadget + " cell", p.sText, sDetail);
  }
}

namespace {

// What of a gadget is drawn, in its holder's coordinates: a label's text
// where its alignment puts it, a check box's box and caption, a container's
// gadgets, any other gadget whole.
QRect drawnRect(QWidget* w, QWidget* top) {
  QRect r = w->rect();
  if (auto* l = qobject_cast<QLabel*>(w); l && l->pixmap().isNull()) {
    if (l->text().isEmpty()) return {};
    const QRect cr = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    const QString shown = l->buddy() ? withoutMnemonics(l->text()) : l->text();
    const int f = l->wordWrap() ? Qt::TextWordWrap : 0;
    r = QStyle::alignedRect(l->layoutDirection(), l->alignment(),
                            QFontMetrics(l->font()).boundingRect(cr, f | int(l->alignment()), shown).size().boundedTo(cr.size()), cr);
  } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
    // The box and its caption's line, about the gadget's middle.
    const int nHigh = std::max(w->style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, w), QFontMetrics(w->font()).height());
    r = QStyle::alignedRect(w->layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter,
                            QSize(w->sizeHint().width(), nHigh).boundedTo(w->size()), w->rect());
  } else if (!MyGrid_Record(guiint::gadgetOfWidget(w))) {
    QRect kids;
    for (QWidget* c : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (isGadgetWidget(c) && shownIn(c, top)) kids |= drawnRect(c, top);
    if (!kids.isNull()) r = kids & w->rect();
  }
  return r.translated(w->pos());
}

}  // namespace

// Every gadget's drawn part inside the gadget that holds it, and none lying
// partly over another of the same holder: each is drawn whole, and none
// hides another's part. A gadget in an area of the toolkit's own (a page
// of tabs, an area that scrolls) is left to that area.
void CaptionLook::checkPlacement(const std::vector<QWidget*>& all, QWidget* top, const std::string& sPage) {
  std::map<QWidget*, std::vector<std::pair<QWidget*, QRect>>> byHolder;
  for (QWidget* w : all) {
    QWidget* p = w->parentWidget();
    if (w == top || !p || !isGadgetWidget(w) || !shownIn(w, top)) continue;
    const QRect r = drawnRect(w, top);
    if (r.isEmpty()) continue;
    byHolder[p].push_back({w, r});
    if (p != top && !isGadgetWidget(p)) continue;
    if (r.intersects(p->rect()) && !p->rect().adjusted(-1, -1, 1, 1).contains(r))
      fault(sPage, "past its holder", gadgetName(w), gadgetName(p),
            rectText(r) + " in " + std::to_string(p->width()) + " x " + std::to_string(p->height()));
  }
  for (const auto& [p, kids] : byHolder)
    for (size_t i = 0; i < kids.size(); i++)
      for (size_t j = i + 1; j < kids.size(); j++) {
        const QRect a = kids[i].second, b = kids[j].second, both = a & b;
        // One gadget standing wholly on another (a frame and what it frames).
        const QRect ga = kids[i].first->geometry(), gb = kids[j].first->geometry();
        if (both.width() <= 1 || both.height() <= 1 || ga.contains(gb) || gb.contains(ga)) continue;
        fault(sPage, "overlaps", gadgetName(kids[i].first), gadgetName(kids[j].first), rectText(a) + " over " + rectText(b));
      }
}

void CaptionLook::checkShownText(const std::string& sPage, const std::string& sGadget, const std::string& sText,
                                 const QFont* pFont, bool bMnemonic) {
  if (sText.empty()) return;
  nSeen_++;
  if (const std::string r = rawKey(sText); !r.empty())
    fault(sPage, "raw key", sGadget, sText, r);
  if (const std::string h = unfilledPlaceholder(sText); !h.empty())
    fault(sPage, "placeholder", sGadget, sText, "\"" + h + "\" is shown where a value belongs");
  if (const std::string e = englishLeft(sText); !e.empty())
    fault(sPage, "English", sGadget, sText, "the English text of \"" + e + "\", which the table has in its own words");
  if (const std::string k = englishKeyName(sText); !k.empty())
    fault(sPage, "English", sGadget, sText, "the English key name \"" + k + "\", which the language writes \"" +
                                                 ownKeyName(k) + "\"");
  if (pFont) {
    const QString shown = bMnemonic ? withoutMnemonics(qs(sText)) : qs(sText);
    if (const std::string m = missingGlyphs(shown, *pFont); !m.empty())
      fault(sPage, "glyph", sGadget, sText, "no glyph in " + ss(pFont->families().join(", ")) + " for " + m);
  }
  if (const std::string n = wrongSeparator(sText, cDecimal_); !n.empty())
    fault(sPage, "separator", sGadget, sText,
          std::string("\"") + n + "\" is written with the other separator than '" + cDecimal_ + "'");
}

// Each word of a caption fits its gadget's width on a line of its own (a
// word wider than its line is broken by the wrap, or cut), and an
// accelerator mark stands before a letter.
void CaptionLook::checkWords(const std::string& sPage, const std::string& sGadget, const std::string& sText,
                             const QFont& font, bool bMnemonic) {
  if (bMnemonic && looseMnemonic(qs(sText)) >= 0)
    fault(sPage, "shortcut", sGadget, sText, "an '&' that marks no letter of a word");
  if (!bMnemonic && sText.find('&') != std::string::npos) {
    // Where the gadget draws the mark as it stands, a single one inside a word breaks it.
    const QString s = qs(sText);
    for (int i = 1; i + 1 < s.size(); i++)
      if (s[i] == '&' && s[i - 1] != '&' && s[i + 1] != '&' && isWordChar(s[i - 1]) && isWordChar(s[i + 1])) {
        fault(sPage, "shortcut", sGadget, sText, "an accelerator mark drawn inside a word");
        break;
      }
  }
  (void)font;
}

void CaptionLook::checkClip(QWidget* w, QWidget* top, const std::string& sPage, const std::string& sGadget,
                            const std::string& sText, int nLeft, int nWidth) {
  // The caption's span in each gadget it lies in, up to the window; a
  // scrolled area's content is measured whole, not by its visible part.
  int nHeight = std::min(w->height(), QFontMetrics(w->font()).height());
  int nTextTop = std::max(0, (w->height() - nHeight) / 2);
  // A label's lines, as many as it wraps its text into, where its alignment
  // puts them.
  if (auto* l = qobject_cast<QLabel*>(w); l && l->wordWrap()) {
    const QRect cr = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    const QString shown = l->buddy() ? withoutMnemonics(l->text()) : l->text();
    nHeight = std::min(cr.height(), std::max(QFontMetrics(l->font()).boundingRect(cr, Qt::TextWordWrap | int(l->alignment()), shown).height(),
                                             l->heightForWidth(l->width()) - (l->height() - cr.height())));
    nTextTop = cr.top();
    if (l->alignment() & Qt::AlignBottom) nTextTop = cr.bottom() + 1 - nHeight;
    else if (l->alignment() & Qt::AlignVCenter) nTextTop = cr.top() + (cr.height() - nHeight) / 2;
  }
  bool bScrolls = false;  // in an area that scrolls, what lies below it is brought into view
  for (QWidget* a = w->parentWidget(); a; a = a->parentWidget()) {
    if (isScrollViewport(a)) {
      // Its area scrolls: what lies below or right of it is brought into view.
      bScrolls = true;
      a = a->parentWidget();
      if (a == top) break;
      continue;
    }
    const QPoint p = w->mapTo(a, QPoint(nLeft, nTextTop));
    const int nRight = p.x() + nWidth, nBottom = p.y() + nHeight;
    // Wholly outside it, the caption is not in view (a row scrolled away),
    // not cut; nor is the row a list shows partly at its bottom edge.
    if (nRight <= 0 || p.x() >= a->width() || nBottom <= 0 || p.y() >= a->height()) return;
    if (p.x() < 0 || nRight > a->width() + 1 || p.y() < 0 || (!bScrolls && nBottom > a->height() + 1)) {
      fault(sPage, "clipped", sGadget, sText,
            "runs past " + gadgetName(a) + " (" + std::to_string(p.x()) + ".." + std::to_string(nRight) + " x " +
                std::to_string(p.y()) + ".." + std::to_string(nBottom) + " in " + std::to_string(a->width()) + " x " +
                std::to_string(a->height()) + ")");
      return;
    }
    if (a == top) break;
  }
}

void CaptionLook::checkCaption(QWidget* w, QWidget* top, const std::string& sPage, const std::string& sGadget,
                               const std::string& sText, int nNeed, int nRoom, int nNeedHigh, int nRoomHigh,
                               bool bWraps, int nTextLeft, const QFont& font, bool bMnemonic) {
  checkShownText(sPage, sGadget, sText, &font, bMnemonic);
  checkWords(sPage, sGadget, sText, font, bMnemonic);
  if (nNeed > nRoom)
    fault(sPage, "cut", sGadget, sText, std::to_string(nNeed) + " wide in " + std::to_string(nRoom));
  else if (nNeedHigh > nRoomHigh)
    fault(sPage, "cut", sGadget, sText,
          std::to_string(nNeedHigh) + " high in " + std::to_string(nRoomHigh) + (bWraps ? " (wrapped)" : ""));
  else
    checkClip(w, top, sPage, sGadget, sText, nTextLeft, std::min(nNeed, nRoom));
}

// The items of a combo box the program writes from its table, each whole
// in the box's edit field. A box in a pane not shown now (a device kind's
// settings) is sized when it is built, and is looked at as it will show.
void CaptionLook::lookAtComboItems(QComboBox* c, QWidget* top, const std::string& sPage, bool bShown) {
  const std::string sName = gadgetName(c);
  const QFontMetrics fm(c->font());
  QStyleOptionComboBox opt;
  opt.initFrom(c);
  opt.editable = c->isEditable();
  opt.frame = c->hasFrame();
  const QRect edit = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
  for (int i = 0; i < c->count(); i++) {
    const std::string sItem = ss(c->itemText(i)), sWhere = sName + " [" + std::to_string(i) + "]";
    if (sItem.empty()) continue;
    const bool bCurrent = i == c->currentIndex();
    // The choices the table gives, and the one shown; an entry of the
    // production (a cue, a file) is the user's own text.
    const bool bTableText =
        ownTexts_.count(bareCaption(sItem, false)) || !englishLeft(sItem).empty() || programValue(sItem);
    if (!bTableText) {
      if (bCurrent || !c->isEditable()) checkShownText(sPage, sWhere, sItem, &c->font(), false);
      continue;
    }
    // The box draws its text from a pixel inside its edit field, clipped
    // by the field: what is lost is the ink that lies past it.
    const int nNeed = std::max(0, fm.boundingRect(qs(sItem)).right() + 1);
    if (bShown) {
      checkCaption(c, top, sPage, sWhere, sItem, nNeed, edit.width() - 1, 0, 0, false, edit.left() + 1, c->font(), false);
      continue;
    }
    checkShownText(sPage, sWhere, sItem, &c->font(), false);
    if (nNeed > edit.width() - 1)
      fault(sPage, "cut", sWhere + " (hidden pane)", sItem,
            std::to_string(nNeed) + " wide in " + std::to_string(edit.width() - 1));
  }
}

void CaptionLook::lookAtOneWidget(QWidget* w, QWidget* top, const std::string& sPage, int nWindow) {
  const std::string sName = gadgetName(w);
  const QFontMetrics fm(w->font());
  if (!w->toolTip().isEmpty()) {
    // A long tip comes wrapped in rich text that keeps it narrow: the words
    // are the table's text inside it.
    QString tip = w->toolTip();
    if (Qt::mightBeRichText(tip)) {
      QTextDocument d;
      d.setHtml(tip);
      tip = d.toPlainText();
    }
    const std::string sTip = ss(tip);
    if (const std::string e = englishLeft(sTip); !e.empty())
      fault(sPage, "English", sName + " (tip)", sTip, "the English text of \"" + e + "\"");
  }
  if (auto* l = qobject_cast<QLabel*>(w)) {
    if (!l->pixmap().isNull() || l->text().isEmpty()) return;
    QString text = l->text();
    if (l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
      QTextDocument d;
      d.setHtml(text);
      text = d.toPlainText();
      checkShownText(sPage, sName, ss(text), &l->font(), false);
      return;
    }
    const bool bMnemonic = l->buddy() != nullptr;
    const QString shown = bMnemonic ? withoutMnemonics(text) : text;
    const QRect cr = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    int nNeed = widestLine(shown, fm), nNeedHigh;
    const int nLines = int(shown.count('\n')) + 1;
    bool bOneLine = nLines == 1;
    if (l->wordWrap()) {
      // The height the label lays its lines out in, as it draws them (a
      // larger face's lines may take more than its metrics' line height).
      nNeedHigh = fm.boundingRect(cr, Qt::TextWordWrap | int(l->alignment()), shown).height();
      bOneLine = nNeedHigh < fm.height() + fm.lineSpacing() / 2;
      // Lines as the label lays them out: a larger face's lines may take
      // more room than its metrics' line height.
      if (!bOneLine) nNeedHigh = std::max(nNeedHigh, l->heightForWidth(l->width()) - (l->height() - cr.height()));
      // A word wider than the label is broken inside itself.
      nNeed = widestWord(shown, fm);
    } else {
      nNeedHigh = (nLines - 1) * fm.lineSpacing() + fm.height();
    }
    int nLeft = cr.left();
    const int nShown = std::min(nNeed, cr.width());
    if (l->alignment() & Qt::AlignRight) nLeft = cr.right() + 1 - nShown;
    else if (l->alignment() & Qt::AlignHCenter) nLeft = cr.left() + (cr.width() - nShown) / 2;
    // A single line a pixel or two lower than it is high loses nothing but
    // its descenders' last row: the height counts from two lines on.
    const int nRoomHigh = bOneLine ? std::max(cr.height(), nNeedHigh) : cr.height();
    checkCaption(w, top, sPage, sName, ss(text), nNeed, cr.width(), nNeedHigh, nRoomHigh, l->wordWrap(), nLeft,
                 l->font(), bMnemonic);
    return;
  }
  if (auto* c = qobject_cast<QCheckBox*>(w); c || qobject_cast<QRadioButton*>(w)) {
    auto* b = qobject_cast<QAbstractButton*>(w);
    if (b->text().isEmpty()) return;
    // The box and its caption beside it, from the gadget's left edge.
    const int nNeed = b->sizeHint().width();
    const QString shown = withoutMnemonics(b->text());
    const int nLines = int(shown.count('\n')) + 1;
    checkCaption(w, top, sPage, sName, ss(b->text()), nNeed, b->width(), (nLines - 1) * fm.lineSpacing() + fm.height(),
                 nLines > 1 ? b->height() : std::max(b->height(), fm.height()), false, 0, b->font(), true);
    return;
  }
  if (auto* b = qobject_cast<QPushButton*>(w)) {
    if (b->text().isEmpty()) return;
    const QString shown = withoutMnemonics(b->text());
    // Inside its bevel, with a pixel to spare on each side.
    const int nMargins = 2 * (b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b) + 1);
    const int nLines = int(shown.count('\n')) + 1;
    const int nNeed = widestLine(shown, fm) + nMargins;
    checkCaption(w, top, sPage, sName, ss(b->text()), nNeed, b->width(), nLines * fm.height(),
                 nLines > 1 ? b->height() : std::max(b->height(), fm.height()), false,
                 std::max(0, (b->width() - nNeed) / 2), b->font(), true);
    return;
  }
  if (auto* g = qobject_cast<QGroupBox*>(w)) {
    if (g->title().isEmpty()) return;
    const int nNeed = fm.horizontalAdvance(withoutMnemonics(g->title())) + 16;
    checkCaption(w, top, sPage, sName, ss(g->title()), nNeed, g->width(), 0, 0, false, 8, g->font(), true);
    return;
  }
  if (auto* c = qobject_cast<QComboBox*>(w)) {
    lookAtComboItems(c, top, sPage, true);
    return;
  }
  if (auto* t = qobject_cast<QTabBar*>(w)) {
    for (int i = 0; i < t->count(); i++) {
      const std::string sTab = ss(t->tabText(i));
      if (sTab.empty() || !t->isTabVisible(i)) continue;
      // The title inside its tab, a few pixels clear of the tab's edges.
      const QRect r = t->tabRect(i);
      const int nNeed = fm.horizontalAdvance(withoutMnemonics(qs(sTab))) + 6;
      const std::string sWhere = sName + " tab " + std::to_string(i);
      checkShownText(sPage, sWhere, sTab, &t->font(), true);
      checkWords(sPage, sWhere, sTab, t->font(), true);
      if (nNeed > r.width()) fault(sPage, "cut", sWhere, sTab, std::to_string(nNeed) + " wide in " + std::to_string(r.width()));
      else if (r.right() >= t->width() || r.left() < 0)
        fault(sPage, "clipped", sWhere, sTab, "the tab lies past its bar's end (" + std::to_string(t->width()) + ")");
    }
    return;
  }
  if (auto* h = qobject_cast<QHeaderView*>(w)) {
    if (!h->model()) return;
    for (int i = 0; i < h->count(); i++) {
      if (h->isSectionHidden(i) || h->sectionSize(i) <= 0) continue;
      const std::string sHead = ss(h->model()->headerData(i, h->orientation()).toString());
      if (sHead.empty()) continue;
      const std::string sWhere = sName + " heading " + std::to_string(i);
      checkShownText(sPage, sWhere, sHead, &h->font(), false);
      // The toolkit's own dialogs size their columns themselves.
      if (h->orientation() != Qt::Horizontal || bToolkitOwn_) continue;
      const int nMargin = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
      const int nNeed = QFontMetrics(h->font()).horizontalAdvance(qs(sHead)) + nMargin;
      const int x = h->sectionViewportPosition(i);
      if (x >= h->width() || x + h->sectionSize(i) <= 0) continue;  // scrolled out of sight
      if (nNeed > h->sectionSize(i))
        fault(sPage, "cut", sWhere, sHead, std::to_string(nNeed) + " wide in " + std::to_string(h->sectionSize(i)));
    }
    return;
  }
  if (auto* tw = qobject_cast<QTreeWidget*>(w)) {
    std::vector<QTreeWidgetItem*> items;
    for (int i = 0; i < tw->topLevelItemCount(); i++) items.push_back(tw->topLevelItem(i));
    for (size_t k = 0; k < items.size(); k++) {
      QTreeWidgetItem* it = items[k];
      for (int c = 0; c < it->childCount(); c++) items.push_back(it->child(c));
      for (int col = 0; col < tw->columnCount(); col++) {
        const std::string sItem = ss(it->text(col));
        checkShownText(sPage, sName + " item", sItem, &tw->font(), false);
        // A row the program writes from its table (a heading of the list)
        // is whole in the list's visible width; a row of the production's
        // (a cue's label) is the user's own text.
        const bool bTableText = ownTexts_.count(bareCaption(sItem, false)) || !englishLeft(sItem).empty();
        const QRect r = tw->visualItemRect(it);
        if (!bTableText || sItem.empty() || r.isEmpty() || r.top() >= tw->viewport()->height()) continue;
        const int nMargin = 2 * (tw->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tw) + 1);
        const int nLeft = std::max(r.left(), tw->columnViewportPosition(col));
        const int nRoom = std::min(tw->viewport()->width(), tw->columnViewportPosition(col) + tw->columnWidth(col)) - nLeft;
        const int nNeed = QFontMetrics(tw->font()).horizontalAdvance(qs(sItem)) + nMargin;
        if (nNeed > nRoom)
          fault(sPage, "cut", sName + " item", sItem, std::to_string(nNeed) + " wide in " + std::to_string(nRoom));
      }
    }
    return;
  }
  if (auto* lw = qobject_cast<QListWidget*>(w)) {
    for (int i = 0; i < lw->count(); i++) checkShownText(sPage, sName + " item", ss(lw->item(i)->text()), &lw->font(), false);
    return;
  }
  if (auto* tb = qobject_cast<QTableWidget*>(w)) {
    for (int r = 0; r < tb->rowCount(); r++)
      for (int c = 0; c < tb->columnCount(); c++)
        if (QTableWidgetItem* it = tb->item(r, c)) checkShownText(sPage, sName + " cell", ss(it->text()), &tb->font(), false);
    return;
  }
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    if (!e->text().isEmpty()) checkShownText(sPage, sName, ss(e->text()), &e->font(), false);
    return;
  }
  // The program's own gadgets drawn on canvases: lists, check and option boxes.
  const int n = guiint::gadgetOfWidget(w);
  if (!isGadgetWidget(w)) return;
  if (tyMyGrid* g = MyGrid_Record(n)) {
    for (int row = 0; row <= g->nLastRow; row++)
      for (int col = 0; col <= g->nLastCol; col++)
        checkShownText(sPage, sName + (row == 0 ? " heading" : " cell"), MyGrid_GetText(n, row, col), nullptr, false);
    lookAtGrid(n, w, sPage, sName);
    return;
  }
  if (n > gnLastGadgetNo) return;
  const tyGadgetProps& r = gaGadgetProps[n - 4096];
  if ((r.nGType == JIX_GTYPE_OWN_CHECKBOX || r.nGType == JIX_GTYPE_OWN_OPTION) && !r.sOwnText.empty()) {
    const QFont f = guiint::fontOf(r.nFontNo);
    checkCaption(w, top, sPage, sName, r.sOwnText, r.nOwnReqdWidth, w->width(), 0, 0, false, 0, f, false);
    return;
  }
  (void)nWindow;
}

void CaptionLook::lookAtWidget(QWidget* top, const std::string& sPage, bool bToolkitOwn) {
  if (!top) return;
  bToolkitOwn_ = bToolkitOwn;
  if (!top->windowTitle().isEmpty()) checkShownText(sPage, "title", ss(top->windowTitle()), nullptr, false);
  // A box of the program's is as wide as the window manager's title bar
  // needs to show its title whole.
  if (qobject_cast<QMessageBox*>(top) && !bToolkitOwn && !top->windowTitle().isEmpty()) {
    const int nNeed = guiint::titleBarNeed(top->windowTitle(), top->style());
    if (top->width() < nNeed)
      fault(sPage, "cut", "title bar", ss(top->windowTitle()),
            std::to_string(nNeed) + " wide in a box " + std::to_string(top->width()) + " wide");
  }
  std::vector<QWidget*> all{top};
  for (QWidget* w : top->findChildren<QWidget*>()) all.push_back(w);
  std::map<QChar, std::string> accelerators;  // each accelerator of the window once
  for (QWidget* w : all) {
    if (!shownIn(w, top)) {
      if (auto* c = qobject_cast<QComboBox*>(w); c && !bToolkitOwn && isGadgetWidget(c) && inHiddenPane(c, top))
        lookAtComboItems(c, top, sPage, false);
      continue;
    }
    lookAtOneWidget(w, top, sPage, -1);
    QString text;
    if (auto* b = qobject_cast<QAbstractButton*>(w)) text = b->text();
    else if (auto* g = qobject_cast<QGroupBox*>(w)) text = g->title();
    else if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy()) text = l->text();
    for (int i = 0; i + 1 < text.size(); i++) {
      if (text[i] != '&') continue;
      if (text[i + 1] == '&') {
        i++;
        continue;
      }
      std::string& sFirst = accelerators[text[i + 1].toUpper()];
      if (sFirst.empty()) sFirst = ss(text);
      else if (sFirst != ss(text) && !bToolkitOwn)
        fault(sPage, "accelerator", gadgetName(w), ss(text), "&" + ss(QString(text[i + 1])) + " also in \"" + sFirst + "\"");
      break;
    }
  }
  if (!bToolkitOwn) checkPlacement(all, top, sPage);
}

void CaptionLook::lookAtWindow(int nWindow, const std::string& sPage) {
  const auto it = guiint::gWindows.find(nWindow);
  if (it == guiint::gWindows.end() || !it->second.top) {
    fault(sPage, "missing", "window " + std::to_string(nWindow), "", "the window is not open");
    return;
  }
  lookAtWidget(it->second.top.data(), sPage, false);
}

void CaptionLook::lookAtToolBar(int nToolBar, const std::string& sPage) {
  for (int b = 0; b < JIX_TOOLBAR_BTN_COUNT; b++) {
    const tyToolBarBtn& btn = gaToolBarBtn[b];
    if (!btn.bVisible || btn.nCanvas == 0 || !guiIsGadget(btn.nCanvas) || guiGadgetHidden(btn.nCanvas)) continue;
    if (gaToolBarCat[btn.nCat].nToolBar != nToolBar) continue;
    const std::string& sCaption = btn.sCaption[btn.nCurrentImageSet];
    if (sCaption.empty()) continue;
    const tyToolBarCaption c = toolBarBtnCaption(b);
    const std::string sName = "tool-bar button " + std::to_string(b);
    const QFont f = guiint::fontOf(c.nFont);
    checkShownText(sPage, sName, sCaption, &f, false);
    const QFontMetrics fm(f);
    for (const std::string& sLine : c.lines)
      if (fm.horizontalAdvance(qs(sLine)) > c.nWidth)
        fault(sPage, "cut", sName, sCaption,
              "its line \"" + sLine + "\" is " + std::to_string(fm.horizontalAdvance(qs(sLine))) + " wide in " +
                  std::to_string(c.nWidth));
    if (int(c.lines.size()) > c.nRows) {
      std::string sLines;
      for (const std::string& s : c.lines) sLines += (sLines.empty() ? "" : " | ") + s;
      fault(sPage, "cut", sName, sCaption,
            std::to_string(c.lines.size()) + " lines (" + sLines + ") in room for " + std::to_string(c.nRows));
    }
  }
  for (int k = 0; k < JIX_TOOLBAR_CAT_COUNT; k++) {
    const tyToolBarCat& cat = gaToolBarCat[k];
    if (cat.nToolBar != nToolBar || !cat.bVisible || cat.sCaption.empty() || !guiIsGadget(cat.nCaptionCanvas)) continue;
    const QFont f = guiint::fontOf(gaToolBar[nToolBar].nCaptionFont);
    checkShownText(sPage, "tool-bar category " + std::to_string(k), cat.sCaption, &f, false);
  }
}

void CaptionLook::lookAtMenus(const std::string& sPage) {
  for (int nMenu = 1; nMenu < 65536; nMenu++) {
    if (!guiIsMenu(nMenu)) continue;
    std::vector<std::map<QChar, std::string>> levels(1);
    for (const std::string& sEntry : guiMenuLayout(nMenu)) {
      if (sEntry == "]") {
        if (levels.size() > 1) levels.pop_back();
        continue;
      }
      std::string sText;
      if (sEntry.rfind("[", 0) == 0) sText = sEntry.substr(1);
      else if (const size_t b = sEntry.find(' '); sEntry != "-" && b != std::string::npos) sText = sEntry.substr(b + 1);
      const size_t nTab = sText.find('\t');
      const std::string sKeys = nTab == std::string::npos ? "" : sText.substr(nTab + 1);
      sText = sText.substr(0, nTab);
      const std::string sWhere = "menu " + std::to_string(nMenu);
      checkShownText(sPage, sWhere, sText, nullptr, true);
      // The item's shortcut, written as the language writes keys.
      checkShownText(sPage, sWhere + " shortcut", sKeys, nullptr, false);
      checkWords(sPage, sWhere, sText, QFont(), true);
      const QString q = qs(sText);
      for (int i = 0; i + 1 < q.size(); i++) {
        if (q[i] != '&') continue;
        if (q[i + 1] == '&') {
          i++;
          continue;
        }
        std::string& sFirst = levels.back()[q[i + 1].toUpper()];
        if (!sFirst.empty() && sFirst != sText)
          fault(sPage, "accelerator", sWhere, sText, "&" + ss(QString(q[i + 1])) + " also in \"" + sFirst + "\"");
        else sFirst = sText;
        break;
      }
      if (sEntry.rfind("[", 0) == 0) levels.emplace_back();
    }
  }
}

void CaptionLook::lookAtText(const std::string& sText, const std::string& sPage, const std::string& sWhere) {
  checkShownText(sPage, sWhere, sText, nullptr, false);
}

void CaptionLook::lookAtDrawnText(const std::string& sText, int nNeed, int nRoom, const std::string& sPage,
                                  const std::string& sWhere) {
  checkShownText(sPage, sWhere, sText, nullptr, false);
  if (nNeed > nRoom) fault(sPage, "cut", sWhere, sText, std::to_string(nNeed) + " wide in " + std::to_string(nRoom));
}

}  // namespace jixtest
