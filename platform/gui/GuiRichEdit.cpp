// The rich-text editor gadget on QTextEdit.
#include "GuiRichEdit.h"

#include "GuiInternal.h"
#include "Rtf.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFile>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <functional>
#include <mutex>

using namespace guiint;

namespace {

// Kept on the widget: the text limit, the zoom ratio and the unzoomed font size.
constexpr char kMaxLength[] = "jixRichMaxLength";
// The ratio guiRichSetZoom last accepted. Unset, or 0 over 0, means no zoom.
constexpr char kZoomNum[] = "jixRichZoomNum";
constexpr char kZoomDen[] = "jixRichZoomDen";
// The size in points that applyZoom multiplies. Scaling the widget's present font instead would
// compound from call to call.
constexpr char kBaseFont[] = "jixRichBaseFont";
// Hidden text has no property in Qt's formats: it is kept as one of ours.
const int kHiddenId = QTextFormat::UserProperty + 1;

QTextEdit* edit(int gadget) { return qobject_cast<QTextEdit*>(gadgetWidget(gadget)); }

// A QTextDocument also counts the paragraph end that closes its last paragraph, so one is taken
// off: "abc" counts 4 and gives 3, an empty editor gives 0. The result is also the highest
// position a cursor can take.
int textLength(const QTextEdit* e) { return e->document()->characterCount() - 1; }

// QTextCursor ignores a position out of range and stays where it was, so positions from callers
// are brought into 0 to textLength first.
int clampPos(const QTextEdit* e, int pos) { return std::clamp(pos, 0, textLength(e)); }

bool isBlank(QChar c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == QChar::ParagraphSeparator ||
         c == QChar::LineSeparator;
}

QChar charAt(const QTextEdit* e, int pos) { return e->document()->characterAt(pos); }

// Qt keeps paragraph and line ends as U+2029 and U+2028.
QString plainOf(QString s) {
  s.replace(QChar::ParagraphSeparator, '\n');
  s.replace(QChar::LineSeparator, '\n');
  // Like the two above, this swaps one character for one, so offsets in the result still match
  // document positions.
  s.replace(QChar::Nbsp, ' ');
  return s;
}

// The margins are the control's, kept with it: clearing the text or setting
// plain text makes the document a new root frame, which would drop them.
constexpr const char* kLeftMarginProperty = "jixLeftMargin";
constexpr const char* kRightMarginProperty = "jixRightMargin";

void applyMargins(QTextEdit* e) {
  const QVariant left = e->property(kLeftMarginProperty), right = e->property(kRightMarginProperty);
  // No margin was ever set, so the frame keeps Qt's own.
  if (!left.isValid() && !right.isValid()) return;
  QTextFrame* root = e->document()->rootFrame();
  QTextFrameFormat f = root->frameFormat();
  if (left.isValid()) f.setLeftMargin(left.toInt());
  if (right.isValid()) f.setRightMargin(right.toInt());
  root->setFrameFormat(f);
}

// Merges a character format into the selection (into the typing format when
// nothing is selected).
void mergeChar(QTextEdit* e, const QTextCharFormat& f) {
  // textCursor returns a copy. The format reaches the document through it, and handing it back
  // below lets the editor take up the new current format with the selection kept.
  QTextCursor c = e->textCursor();
  if (!c.hasSelection()) {
    e->mergeCurrentCharFormat(f);
    return;
  }
  c.mergeCharFormat(f);
  e->setTextCursor(c);
}

// The format of the selection: its first character's.
QTextCharFormat selFormat(QTextEdit* e) {
  QTextCursor c = e->textCursor();
  if (!c.hasSelection()) return e->currentCharFormat();
  QTextCursor first(e->document());
  // charFormat describes the character before the cursor, hence the + 1: for a selection from 3 to
  // 7 the cursor stands at 4 and gives the format of the character at 3.
  first.setPosition(c.selectionStart() + 1);
  return first.charFormat();
}

// Changes the format of each run of the text from a to b on its own, so the
// runs keep their other properties.
void forEachRunIn(QTextEdit* e, int a, int b, const std::function<void(QTextCharFormat&)>& change) {
  // The runs are gathered first: changing a format splits and merges them.
  struct Run {
    int from, to;
    QTextCharFormat format;
  };
  std::vector<Run> runs;
  for (QTextBlock blk = e->document()->findBlock(a); blk.isValid() && blk.position() < b; blk = blk.next())
    for (auto it = blk.begin(); !it.atEnd(); ++it) {
      const QTextFragment fr = it.fragment();
      // Cuts the fragment to the range: a fragment from 5 to 12 and a range from 8 to 20 give a
      // run from 8 to 12. A fragment outside the range gives from >= to and is left out.
      const int from = std::max(a, fr.position()), to = std::min(b, fr.position() + fr.length());
      if (from < to) runs.push_back({from, to, fr.charFormat()});
    }
  QTextCursor w(e->document());
  // One edit block makes the changes to all runs a single undo step.
  w.beginEditBlock();
  for (Run& r : runs) {
    change(r.format);
    w.setPosition(r.from);
    w.setPosition(r.to, QTextCursor::KeepAnchor);
    // Set rather than merged: a merge can add or change properties but not remove them, so one
    // that the callback cleared would stay in the text.
    w.setCharFormat(r.format);
  }
  w.endEditBlock();
}

// The same for the runs of the selection.
void forEachRun(QTextEdit* e, const std::function<void(QTextCharFormat&)>& change) {
  const QTextCursor c = e->textCursor();
  forEachRunIn(e, c.selectionStart(), c.selectionEnd(), change);
}

// Tells a colour that belongs to the text from none at all. A background carrying the
// RTF_SHOWN_BACKGROUND_ID mark does not count, so guiRichSetPlainTextBackColor can replace what it
// laid down earlier.
bool hasOwnBrush(const QTextCharFormat& f, int property) {
  return f.hasProperty(property) && f.brushProperty(property).style() != Qt::NoBrush &&
         !(property == QTextFormat::BackgroundBrush && f.boolProperty(RTF_SHOWN_BACKGROUND_ID));
}

// A text or background colour of the selection; -1 (automatic) removes the
// property rather than setting a colour.
void setBrush(QTextEdit* e, int property, int bgr) {
  // A background chosen is the text's own, no longer one only shown.
  const bool bBack = property == QTextFormat::BackgroundBrush;
  if (bgr >= 0) {
    QTextCharFormat f;
    f.setProperty(property, QBrush(fromBGR(bgr)));
    // Set to false rather than cleared, because mergeChar cannot take a property away.
    if (bBack) f.setProperty(RTF_SHOWN_BACKGROUND_ID, false);
    mergeChar(e, f);
  } else if (!e->textCursor().hasSelection()) {
    // With a caret alone there are no runs to change. The typing format is replaced as a whole,
    // since merging would leave the cleared property in force.
    QTextCharFormat f = e->currentCharFormat();
    f.clearProperty(property);
    if (bBack) f.clearProperty(RTF_SHOWN_BACKGROUND_ID);
    e->setCurrentCharFormat(f);
  } else {
    forEachRun(e, [property, bBack](QTextCharFormat& f) {
      f.clearProperty(property);
      if (bBack) f.clearProperty(RTF_SHOWN_BACKGROUND_ID);
    });
  }
}

// Reaches each paragraph the selection touches, or the caret's own, and leaves properties that f
// does not set as they are.
void mergeBlock(QTextEdit* e, const QTextBlockFormat& f) {
  QTextCursor c = e->textCursor();
  c.mergeBlockFormat(f);
}

// The first selected paragraph speaks for the whole selection, as the first character does in
// selFormat.
QTextBlockFormat selBlockFormat(QTextEdit* e) {
  QTextCursor c(e->document());
  c.setPosition(e->textCursor().selectionStart());
  return c.blockFormat();
}

// Copies the pictures a fragment's document holds into the target document.
void copyImages(const QTextDocument& from, QTextDocument* to) {
  // An inserted fragment names its pictures, but their data are resources of the document it came
  // from. That document is a temporary one in guiRichSetRtf, so the data must move to the target
  // under the same names.
  for (QTextBlock b = from.begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat f = it.fragment().charFormat();
      if (!f.isImageFormat()) continue;
      const QUrl url(f.toImageFormat().name());
      to->addResource(QTextDocument::ImageResource, url, from.resource(QTextDocument::ImageResource, url));
    }
}

// The text limit: an edit beyond it loses its excess characters.
void watchMaxLength(QTextEdit* e) {
  // The property doubles as the mark that the signal is connected, so a second call does not
  // connect it again.
  if (e->property(kMaxLength).isValid()) return;
  e->setProperty(kMaxLength, 0);
  QObject::connect(e->document(), &QTextDocument::contentsChange, e,
                   [e](int pos, int /*removed*/, int added) {
                     const int limit = e->property(kMaxLength).toInt();
                     const int excess = textLength(e) - limit;
                     // A limit of 0 means none. The removal below raises this signal again, and
                     // that nested call ends here because nothing was added.
                     if (limit <= 0 || excess <= 0 || added <= 0) return;
                     QTextCursor c(e->document());
                     const int end = std::min(pos + added, textLength(e));
                     // The cut is taken from the end of what was just added. With a limit of 10, 8
                     // characters present and 5 inserted at 2, the length is 13 and the excess 3;
                     // end is 7, so 4 to 7 goes and the older text stays whole.
                     c.setPosition(std::max(pos, end - excess));
                     c.setPosition(end, QTextCursor::KeepAnchor);
                     c.removeSelectedText();
                   });
}

// The zoom scales the control's base font; text of an explicit size keeps it.
void applyZoom(QTextEdit* e) {
  // Taken before the first zoom changes the font, and not again afterwards.
  if (!e->property(kBaseFont).isValid()) e->setProperty(kBaseFont, e->font().pointSizeF());
  const double base = e->property(kBaseFont).toDouble();
  const int num = e->property(kZoomNum).toInt(), den = e->property(kZoomDen).toInt();
  QFont f = e->font();
  // A base of 10 points at 3/2 gives 15. A ratio of 0 over 0 gives the base back.
  f.setPointSizeF(num > 0 && den > 0 ? base * num / den : base);
  e->setFont(f);
}

bool printInto(QTextEdit* e, QPrinter& printer, const std::string& name) {
  printer.setDocName(qs(name));
  e->document()->print(&printer);
  return true;
}

// Web addresses in the text, as [start, end) ranges of one paragraph: a
// scheme or "www." and what follows up to a blank, without the punctuation
// that closes a sentence.
std::vector<std::pair<int, int>> webAddresses(const QString& text) {
  static const QRegularExpression re(
      R"((?:\b(?:https?|ftp|file)://|\bmailto:|\bwww\.)[^\s<>"]+)",
      QRegularExpression::CaseInsensitiveOption);
  std::vector<std::pair<int, int>> found;
  for (auto it = re.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    // Closing punctuation is taken off one character at a time: a match from 4 to 16 that ends in
    // ")." becomes 4 to 14. The same characters inside the address stay.
    int end = int(m.capturedEnd());
    while (end > m.capturedStart() && QString(".,;:!?)]}'").contains(text[end - 1])) --end;
    if (end > m.capturedStart()) found.emplace_back(int(m.capturedStart()), end);
  }
  return found;
}

// Shows detected web addresses as links. The look is laid over the text and
// is not part of it: nothing enters the undo history or the saved RTF, and
// an address is found again whenever its paragraph changes.
class WebAddressMarker : public QSyntaxHighlighter {
public:
  // On a QTextEdit parent the marker works on its document.
  explicit WebAddressMarker(QTextEdit* e) : QSyntaxHighlighter(e), edit_(e) {
    // webAddressMarker looks the marker up by this name among the editor's direct children, so no
    // pointer to it has to be kept in step elsewhere.
    setObjectName(kName);
  }
  static constexpr char kName[] = "jixRichWebAddresses";

protected:
  void highlightBlock(const QString& text) override {
    QTextCharFormat f;
    f.setForeground(edit_->palette().color(QPalette::Link));
    f.setFontUnderline(true);
    // Both webAddresses and setFormat count from the start of the paragraph, so the offsets need
    // no conversion.
    for (const auto& [a, b] : webAddresses(text)) setFormat(a, b - a, f);
  }

private:
  QTextEdit* edit_;
};

WebAddressMarker* webAddressMarker(QTextEdit* e) {
  return e->findChild<WebAddressMarker*>(WebAddressMarker::kName, Qt::FindDirectChildrenOnly);
}

// Whether a position lies in a web address that the marker shows.
bool inWebAddress(QTextEdit* e, int pos) {
  if (!webAddressMarker(e)) return false;
  const QTextBlock blk = e->document()->findBlock(pos);
  // The position counts from the start of the document, the ranges from the start of the
  // paragraph: in a paragraph starting at 100, position 112 is tested as 12. The end of a range no
  // longer belongs to the address.
  const int at = pos - blk.position();
  for (const auto& [a, b] : webAddresses(blk.text()))
    if (at >= a && at < b) return true;
  return false;
}

// Lines as the control shows them: a wrapped paragraph has one line per row
// laid out. A block is laid out first where the layout has not reached it.
int linesOfBlock(QTextEdit* e, const QTextBlock& b) {
  if (b.layout()->lineCount() == 0) e->document()->documentLayout()->blockBoundingRect(b);
  // A block without any row still counts as one line, so each paragraph has a line number of its
  // own.
  return std::max(1, b.layout()->lineCount());
}

// The block holding the given line and that line's number inside it; an
// invalid block past the last line.
QTextBlock blockOfLine(QTextEdit* e, int& line) {
  QTextBlock b = e->document()->begin();
  for (; b.isValid(); b = b.next()) {
    const int n = linesOfBlock(e, b);
    if (line < n) return b;
    line -= n;
  }
  return b;
}

}  // namespace

std::string guiRichText(int gadget) {
  QTextEdit* e = edit(gadget);
  return e ? ss(e->toPlainText()) : std::string();
}

int guiRichLength(int gadget) {
  QTextEdit* e = edit(gadget);
  return e ? textLength(e) : 0;
}

void guiRichClear(int gadget) {
  QTextEdit* e = edit(gadget);
  if (!e) return;
  e->clear();
  applyMargins(e);
  // Comes last, so that neither the clearing nor the margins can be undone.
  guiRichClearUndo(gadget);
}

std::string guiRichRange(int gadget, int start, int end) {
  QTextEdit* e = edit(gadget);
  if (!e) return {};
  QTextCursor c(e->document());
  c.setPosition(clampPos(e, start));
  // A negative end means the end of the text, so 0 and -1 return everything.
  c.setPosition(end < 0 ? textLength(e) : clampPos(e, end), QTextCursor::KeepAnchor);
  return ss(plainOf(c.selectedText()));
}

std::string guiRichGetRtf(int gadget) {
  QTextEdit* e = edit(gadget);
  return e ? rtfWriteDocument(e->document()) : std::string();
}

bool guiRichSetRtf(int gadget, const std::string& text, bool replaceSelection, std::string* error) {
  QTextEdit* e = edit(gadget);
  if (!e) return false;
  // Text counts as RTF only when it starts with these five characters. Anything else, even RTF
  // after a leading blank, is put in as plain text.
  const bool isRtf = text.compare(0, 5, "{\\rtf") == 0;
  if (!replaceSelection) {
    if (!isRtf) {
      e->setPlainText(qs(text));
      applyMargins(e);
      return true;
    }
    // Read into a copy so a malformed text leaves the content as it was.
    QTextDocument tmp;
    if (!rtfReadIntoDocument(text, &tmp, error)) return false;
    // Replacing the content through a cursor edits the document in place and can be undone,
    // whereas setPlainText above resets the undo history.
    QTextCursor c(e->document());
    c.select(QTextCursor::Document);
    c.insertFragment(QTextDocumentFragment(&tmp));
    copyImages(tmp, e->document());
    return true;
  }
  QTextCursor c = e->textCursor();
  if (!isRtf) {
    c.insertText(qs(text));
    return true;
  }
  QTextDocument tmp;
  // The selection has not been touched yet, so a failed read leaves the text and the selection as
  // they were.
  if (!rtfReadIntoDocument(text, &tmp, error)) return false;
  copyImages(tmp, e->document());
  c.insertFragment(QTextDocumentFragment(&tmp));
  e->setTextCursor(c);
  return true;
}

void guiRichReplaceSelection(int gadget, const std::string& text) {
  QTextEdit* e = edit(gadget);
  if (!e) return;
  QTextCursor c = e->textCursor();
  c.insertText(qs(text));
  e->setTextCursor(c);
  // Takes the whole undo history with it, not just this replacement.
  guiRichClearUndo(gadget);
}

void guiRichGetSelection(int gadget, int& start, int& end) {
  start = end = 0;
  QTextEdit* e = edit(gadget);
  if (!e) return;
  const QTextCursor c = e->textCursor();
  start = c.selectionStart();
  end = c.selectionEnd();
}

void guiRichSetSelection(int gadget, int start, int end) {
  QTextEdit* e = edit(gadget);
  if (!e) return;
  QTextCursor c = e->textCursor();
  // A negative start drops the selection and leaves the caret where it is. A negative end selects
  // up to the end of the text.
  if (start < 0) {
    c.clearSelection();
  } else {
    c.setPosition(clampPos(e, start));
    c.setPosition(end < 0 ? textLength(e) : clampPos(e, end), QTextCursor::KeepAnchor);
  }
  e->setTextCursor(c);
}

void guiRichEnsureCaretVisible(int gadget) {
  if (QTextEdit* e = edit(gadget)) e->ensureCursorVisible();
}

int guiRichLineCount(int gadget) {
  QTextEdit* e = edit(gadget);
  if (!e) return 0;
  int n = 0;
  // Counts rows as laid out, so the result changes with the editor's width, font and wrapping.
  for (QTextBlock b = e->document()->begin(); b.isValid(); b = b.next()) n += linesOfBlock(e, b);
  return n;
}

int guiRichLineFromChar(int gadget, int position) {
  QTextEdit* e = edit(gadget);
  if (!e) return 0;
  const int pos = clampPos(e, position);
  const QTextBlock at = e->document()->findBlock(pos);
  int n = 0;
  for (QTextBlock b = e->document()->begin(); b.isValid() && b != at; b = b.next()) n += linesOfBlock(e, b);
  // Called for its effect, not its result: it has the paragraph laid out, so that
  // lineForTextPosition has rows to search.
  linesOfBlock(e, at);
  const QTextLine l = at.layout()->lineForTextPosition(pos - at.position());
  // Lines count from 0. After two paragraphs of 3 rows and 1 row, a position in the second row of
  // the third paragraph gives 4 + 1 = 5.
  return n + (l.isValid() ? l.lineNumber() : 0);
}

int guiRichLineStart(int gadget, int line) {
  QTextEdit* e = edit(gadget);
  if (!e || line < 0) return -1;
  const QTextBlock b = blockOfLine(e, line);
  if (!b.isValid()) return -1;
  // line is no longer the caller's number: blockOfLine has reduced it to the row within b.
  const QTextLine l = b.layout()->lineAt(line);
  return b.position() + (l.isValid() ? l.textStart() : 0);
}

int guiRichLineLength(int gadget, int line) {
  QTextEdit* e = edit(gadget);
  if (!e || line < 0) return 0;
  const QTextBlock b = blockOfLine(e, line);
  if (!b.isValid()) return 0;
  const QTextLine l = b.layout()->lineAt(line);
  // Without a laid-out row the whole paragraph is measured, less the separator that a block's
  // length includes.
  return l.isValid() ? l.textLength() : b.length() - 1;
}

int guiRichCharFromPoint(int gadget, int x, int y) {
  QTextEdit* e = edit(gadget);
  return e ? e->cursorForPosition(QPoint(x, y)).position() : 0;
}

int guiRichFirstVisibleLine(int gadget) {
  QTextEdit* e = edit(gadget);
  return e ? guiRichLineFromChar(gadget, e->cursorForPosition(QPoint(0, 0)).position()) : 0;
}

int guiRichLastVisibleLine(int gadget) {
  QTextEdit* e = edit(gadget);
  if (!e) return 0;
  const QSize s = e->viewport()->size();
  // The corner's own pixel: the point one past it lies outside the view, and
  // where a line ends right at the bottom edge it would name the next line,
  // which is not shown.
  return guiRichLineFromChar(gadget, e->cursorForPosition(QPoint(s.width() - 1, s.height() - 1)).position());
}

void guiRichScrollLines(int gadget, int lines) {
  QTextEdit* e = edit(gadget);
  if (!e) return;
  QScrollBar* v = e->verticalScrollBar();
  // A line is the line spacing of the editor's own font, so text in other sizes does not move by
  // whole rows. A negative count scrolls up, and the scroll bar keeps the value within its range.
  v->setValue(v->value() + lines * e->fontMetrics().lineSpacing());
}

int guiRichScrollX(int gadget) {
  QTextEdit* e = edit(gadget);
  return e ? e->horizontalScrollBar()->value() : 0;
}

int guiRichScrollY(int gadget) {
  QTextEdit* e = edit(gadget);
  return e ? e->verticalScrollBar()->value() : 0;
}

void guiRichSetScroll(int gadget, int x, int y) {
  QTextEdit* e = edit(gadget);
  if (!e) return;
  e->horizontalScrollBar()->setValue(x);
  e->verticalScrollBar()->setValue(y);
}

int guiRichWordBreak(int gadget, int position, int kind) {
  QTextEdit* e = edit(gadget);
  if (!e) return 0;
  const int len = textLength(e);
  int p = std::clamp(position, 0, len);
  // In "one two", GUI_WB_LEFT from 6 gives 4, GUI_WB_RIGHT from 4 gives 7, GUI_WB_PREVIOUS_START
  // from 4 gives 0 and GUI_WB_NEXT_START from 0 gives 4. Any other kind returns the position,
  // clamped to the text.
  switch (kind) {
    case GUI_WB_LEFT:
      while (p > 0 && !isBlank(charAt(e, p - 1))) --p;
      return p;
    case GUI_WB_RIGHT:
      while (p < len && !isBlank(charAt(e, p))) ++p;
      return p;
    // Blanks are skipped before the word, so a position already at the start of a word moves on to
    // the word before it.
    case GUI_WB_PREVIOUS_START:
      while (p > 0 && isBlank(charAt(e, p - 1))) --p;
      while (p > 0 && !isBlank(charAt(e, p - 1))) --p;
      return p;
    case GUI_WB_NEXT_START:
      while (p < len && !isBlank(charAt(e, p))) ++p;
      while (p < len && isBlank(charAt(e, p))) ++p;
      return p;
  }
  return p;
}

int guiRichFind(int gadget, const std::string& text, int from, int to, int flags, int* matchEnd) {
  QTextEdit* e = edit(gadget);
  if (!e || text.empty()) return -1;
  QTextDocument::FindFlags f;
  if (flags & GUI_FIND_WHOLEWORD) f |= QTextDocument::FindWholeWords;
  if (flags & GUI_FIND_MATCHCASE) f |= QTextDocument::FindCaseSensitively;
  const QString needle = qs(text);
  QTextCursor at(e->document());
  // Searching down, from is the lower bound and to the upper one; searching up they change places.
  // A negative to stands for the end of the text going down and for its start going up.
  if (flags & GUI_FIND_DOWN) {
    at.setPosition(clampPos(e, from));
    const QTextCursor r = e->document()->find(needle, at, f);
    const int limit = to < 0 ? textLength(e) : to;
    // The match must end within the limit, not merely begin there. Giving up is right here,
    // because any later match would end further on still.
    if (r.isNull() || r.selectionEnd() > limit) return -1;
    if (matchEnd) *matchEnd = r.selectionEnd();
    return r.selectionStart();
  }
  at.setPosition(clampPos(e, from));
  const QTextCursor r = e->document()->find(needle, at, f | QTextDocument::FindBackward);
  const int limit = to < 0 ? 0 : to;
  // The mirror of the test above: the match must not begin before the limit.
  if (r.isNull() || r.selectionStart() < limit) return -1;
  if (matchEnd) *matchEnd = r.selectionEnd();
  return r.selectionStart();
}

std::string guiRichGetFontName(int gadget) {
  QTextEdit* e = edit(gadget);
  if (!e) return {};
  const QStringList fam = selFormat(e).fontFamilies().toStringList();
  // Empty when the text names no face of its own; it then follows the default font, which
  // guiRichDefaultFontName reports.
  return fam.isEmpty() ? std::string() : ss(fam.first());
}

std::string guiRichDefaultFontName(int gadget) {
  QTextEdit* e = edit(gadget);
  return e ? ss(e->document()->defaultFont().family()) : std::string();
}

void guiRichSetFontName(int gadget, const std::string& face) {
  QTextEdit* e = edit(gadget);
  if (!e) return;
  QTextCharFormat f;
  f.setFontFamilies({qs(face)});
  mergeChar(e, f);
}

double guiRichGetFontSize(int gadget) {
  QTextEdit* e = edit(gadget);
  if (!e) return 0;
  const double p = selFormat(e).fontPointSize();
  // Text without an explicit point size reports 0, and the document's default size is what applies
  // to it.
  return p > 0 ? p : e->document()->defaultFont().pointSizeF();
}

void guiRichSetFontSize(int gadget, double points) {
  QTextEdit* e = edit(gadget);
  if (!e || points <= 0) return;
  QTextCharFormat f;
  f.setFontPointSize(points);
  mergeChar(e, f);
}

// Adds points to each run's own size, unlike guiRichSetFontSize, which gives the whole selection
// one size. With points 2, runs of 10 and 20 become 12 and 22; a size of 3 changed by -5 stops at
// 1.
void guiRichChangeFontSize(int gadget, double points) {
  QTextEdit* e = edit(gadget);
  if (!e) return;
  const double base = e->document()->defaultFont().pointSizeF();
  auto grow = [points, base](QTextCharFormat& f) {
    // A run without a size of its own starts from the document's default and has an explicit size
    // afterwards.
    const double p = f.fontPointSize() > 0 ? f.fontPointSize() : base;
    f.setFontPointSize(std::max(1.0, p + points));
  };
  if (e->textCursor().hasSelection()) {
    forEachRun(e, grow);
  } else {
    QTextCharFormat f = e->currentCharFormat();
    grow(f);
    e->setCurrentCharFormat(f);
  }
}

int guiRichGetFontStyle(int gadget) {
  QTextEdit* e = edit(gadget);
  if (!e) return 0;
  const QTextCharFormat f = selFormat(e);
  int s = 0;
  // Weights above bold count as bold as well; lighter ones, such as demi-bold, do not.
  if (f.fontWeight() >= QFont::Bold) s |= GUI_RICH_BOLD;
  if (f.fontItalic()) s |= GUI_RICH_ITALIC;
  if (f.fontUnderline()) s |= GUI_RICH_UNDERLINE;
  if (f.fontStrikeOut()) s |= GUI_RICH_STRIKEOUT;
  return s;
}

void guiRichSetFontStyle(int gadget, int style) {
  QTextEdit* e = edit(gadget);
  if (!e) return;
  QTextCharFormat f;
  // All four properties are written, so a bit missing from style switches that effect off in the
  // whole selection.
  f.setFontWeight(style & GUI_RICH_BOLD ? QFont::Bold : QFont::Normal);
  f.setFontItalic(style & GUI_RICH_ITALIC);
  f.setFontUnderline(style & GUI_RICH_UNDERLINE);
  f.setFontStrikeOut(style & GUI_RICH_STRIKEOUT);
  mergeChar(e, f);
}

int guiRichGetTextColor(int gadget) {
  QTextEdit* e = edit(gadget);
  if (!e) return -1;
  const QTextCharFormat f = selFormat(e);
  // -1 reports an automatic colour, the same value that guiRichSetTextColor takes to remove one.
  return f.hasProperty(QTextFormat::ForegroundBrush) ? toBGR(f.foreground().color()) : -1;
}

void guiRichSetTextColor(int gadget, int bgr) {
  if (QTextEdit* e = edit(gadget)) setBrush(e, QTextFormat::ForegroundBrush, bgr);
}

int guiRichGetTextBackColor(int gadget) {
  QTextEdit* e = edit(gadget);
  if (!e) return -1;
  const QTextCharFormat f = selFormat(e);
  return hasOwnBrush(f, QTextFormat::BackgroundBrush) ? toBGR(f.background().color()) : -1;
}

void guiRichSetTextBackColor(int gadget, int bgr) {
  if (QTextEdit* e = edit(gadget)) setBrush(e, QTextFormat::BackgroundBrush, bgr);
}

void guiRichSetUnsetColors(int gadget, int textBgr, int backBgr) {
  QTextEdit* e = edit(gadget);
  if (!e) return;
  QTextCursor end(e->document());
  end.movePosition(QTextCursor::End);
  forEachRunIn(e, 0, end.position(), [&](QTextCharFormat& f) {
    // A negative colour leaves that side alone, and a run with a brush of its own keeps it. Both
    // are decided run by run, so mixed text can take one colour and refuse the other.
    if (textBgr >= 0 && !hasOwnBrush(f, QTextFormat::ForegroundBrush)) f.setForeground(QBrush(fromBGR(textBgr)));
    if (backBgr >= 0 && !hasOwnBrush(f, QTextFormat::BackgroundBrush)) f.setBackground(QBrush(fromBGR(backBgr)));
  });
}

void guiRichSetPlainTextBackColor(int gadget, int bgr) {
  QTextEdit* e = edit(gadget);
  if (!e) return;
  QTextCursor end(e->document());
  end.movePosition(QTextCursor::End);
  forEachRunIn(e, 0, end.position(), [&](QTextCharFormat& f) {
    // Runs with a background of their own are passed over when showing as well as when removing.
    if (hasOwnBrush(f, QTextFormat::BackgroundBrush)) return;
    if (bgr >= 0) {
      f.setBackground(QBrush(fromBGR(bgr)));
      // The mark makes hasOwnBrush refuse this brush, so guiRichGetTextBackColor still answers -1
      // for the text and a later call may change or remove it.
      f.setProperty(RTF_SHOWN_BACKGROUND_ID, true);
    } else {
      f.clearBackground();
      f.clearProperty(RTF_SHOWN_BACKGROUND_ID);
    }
  });
}

bool guiRichGetEffect(int gadget, int effect) {
  QTextEdit* e = edit(gadget);
  if (!e) return false;
  const QTextCharFormat f = selFormat(e);
  switch (effect) {
    case GUI_RICH_SUBSCRIPT: return f.verticalAlignment() == QTextCharFormat::AlignSubScript;
    case GUI_RICH_SUPERSCRIPT: return f.verticalAlignment() == QTextCharFormat::AlignSuperScript;
    case GUI_RICH_SMALLCAPS: return f.fontCapitalization() == QFont::SmallCaps;
    case GUI_RICH_ALLCAPS: return f.fontCapitalization() == QFont::AllUppercase;
    case GUI_RICH_LINK: {
      // As selFormat: the first selected character, or the one before the caret.
      const QTextCursor c = e->textCursor();
      const int at = c.hasSelection() ? c.selectionStart() : c.position() - 1;
      // True for characters marked as a link and also for an address that the marker merely draws
      // as one.
      return f.isAnchor() || (at >= 0 && inWebAddress(e, at));
    }
    case GUI_RICH_HIDDEN: return f.boolProperty(kHiddenId);
  }
  return false;
}

void guiRichSetEffect(int gadget, int effect, bool on) {
  QTextEdit* e = edit(gadget);
  if (!e) return;
  QTextCharFormat f;
  switch (effect) {
    case GUI_RICH_SUBSCRIPT:
      // Subscript and superscript share one property, so setting either replaces the other, and
      // switching either off returns the text to the normal line.
      f.setVerticalAlignment(on ? QTextCharFormat::AlignSubScript : QTextCharFormat::AlignNormal);
      break;
    case GUI_RICH_SUPERSCRIPT:
      f.setVerticalAlignment(on ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignNormal);
      break;
    case GUI_RICH_SMALLCAPS:
      // Small caps and all caps share one property in the same way.
      f.setFontCapitalization(on ? QFont::SmallCaps : QFont::MixedCase);
      break;
    case GUI_RICH_ALLCAPS:
      f.setFontCapitalization(on ? QFont::AllUppercase : QFont::MixedCase);
      break;
    case GUI_RICH_LINK:
      // Sets the link mark alone; no target is stored with it.
      f.setAnchor(on);
      break;
    case GUI_RICH_HIDDEN:
      // Recorded on the characters; the control still shows them.
      f.setProperty(kHiddenId, on);
      break;
    default:
      return;
  }
  mergeChar(e, f);
}

void guiRichSetUnderlineType(int gadget, int type, int bgr) {
  QTextEdit* e = edit(gadget);
  if (!e) return;
  QTextCharFormat f;
  if (type == GUI_RICH_UNDERLINE_WAVE) {
    f.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    // With a negative bgr the colour is not part of the merge, so an underline colour set earlier
    // stays.
    if (bgr >= 0) f.setUnderlineColor(fromBGR(bgr));
  } else {
    f.setUnderlineStyle(type == GUI_RICH_UNDERLINE_SINGLE ? QTextCharFormat::SingleUnderline
                                                          : QTextCharFormat::NoUnderline);
  }
  mergeChar(e, f);
}

int guiRichGetUnderlineType(int gadget) {
  QTextEdit* e = edit(gadget);
  if (!e) return 0;
  switch (selFormat(e).underlineStyle()) {
    case QTextCharFormat::NoUnderline: return GUI_RICH_UNDERLINE_NONE;
    case QTextCharFormat::WaveUnderline: return GUI_RICH_UNDERLINE_WAVE;
    // Dashed, dotted and Qt's other styles are all reported as a single line.
    default: return GUI_RICH_UNDERLINE_SINGLE;
  }
}

int guiRichGetAlignment(int gadget) {
  QTextEdit* e = edit(gadget);
  if (!e) return GUI_RICH_ALIGN_LEFT;
  const Qt::Alignment a = selBlockFormat(e).alignment();
  if (a & Qt::AlignHCenter) return GUI_RICH_ALIGN_CENTER;
  if (a & Qt::AlignJustify) return GUI_RICH_ALIGN_JUSTIFY;
  if (a & Qt::AlignRight) return GUI_RICH_ALIGN_RIGHT;
  return GUI_RICH_ALIGN_LEFT;
}

void guiRichSetAlignment(int gadget, int alignment) {
  QTextEdit* e = edit(gadget);
  if (!e) return;
  QTextBlockFormat f;
  switch (alignment) {
    case GUI_RICH_ALIGN_CENTER: f.setAlignment(Qt::AlignHCenter); break;
    // AlignAbsolute keeps this the right side in right-to-left paragraphs too, where Qt would
    // otherwise swap left and right.
    case GUI_RICH_ALIGN_RIGHT: f.setAlignment(Qt::AlignRight | Qt::AlignAbsolute); break;
    case GUI_RICH_ALIGN_JUSTIFY: f.setAlignment(Qt::AlignJustify); break;
    default: f.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute); break;
  }
  mergeBlock(e, f);
}

void guiRichAddIndent(int gadget, int twips) {
  QTextEdit* e = edit(gadget);
  if (!e) return;
  // Each selected paragraph moves from its own indent; none goes below 0.
  QTextCursor c = e->textCursor();
  QTextBlock b = e->document()->findBlock(c.selectionStart());
  const QTextBlock last = e->document()->findBlock(c.selectionEnd());
  QTextCursor w(e->document());
  // The paragraphs are changed one by one but undone in one step.
  w.beginEditBlock();
  for (;; b = b.next()) {
    QTextBlockFormat f = b.blockFormat();
    // A margin of 30 pixels changed by the equivalent of -50 ends at 0, while a neighbour with 80
    // in the same selection ends at 30.
    f.setLeftMargin(std::max(0.0, f.leftMargin() + twips / RTF_TWIPS_PER_PIXEL));
    w.setPosition(b.position());
    w.setBlockFormat(f);
    // Tested after the change, so that the last paragraph is included, also when it is the only
    // one.
    if (b == last || !b.isValid()) break;
  }
  w.endEditBlock();
}

int guiRichGetIndent(int gadget) {
  QTextEdit* e = edit(gadget);
  return e ? (int)std::lround(selBlockFormat(e).leftMargin() * RTF_TWIPS_PER_PIXEL) : 0;
}

void guiRichGetLineSpacing(int gadget, int& rule, int& value) {
  rule = 0;
  value = 0;
  QTextEdit* e = edit(gadget);
  if (!e) return;
  const QTextBlockFormat f = selBlockFormat(e);
  const double h = f.lineHeight();
  switch (f.lineHeightType()) {
    // 100, 150 and 200 percent have rules of their own, matched to within half a percent. Any
    // other height is rule 5, counted in twentieths of a line: 120 percent gives 120 * 20 / 100 =
    // 24.
    case QTextBlockFormat::ProportionalHeight:
      if (std::fabs(h - 100) < 0.5) rule = 0;
      else if (std::fabs(h - 150) < 0.5) rule = 1;
      else if (std::fabs(h - 200) < 0.5) rule = 2;
      else { rule = 5; value = (int)std::lround(h * 20 / 100); }
      return;
    case QTextBlockFormat::MinimumHeight:
      rule = 3;
      value = (int)std::lround(h * RTF_TWIPS_PER_PIXEL);
      return;
    case QTextBlockFormat::FixedHeight:
      rule = 4;
      value = (int)std::lround(h * RTF_TWIPS_PER_PIXEL);
      return;
    // Covers single height, which rule 0 sets; rule and value are still the zeros from the start.
    default:
      return;
  }
}

void guiRichSetLineSpacing(int gadget, int rule, int value) {
  QTextEdit* e = edit(gadget);
  if (!e) return;
  QTextBlockFormat f;
  switch (rule) {
    case 0: f.setLineHeight(100, QTextBlockFormat::SingleHeight); break;
    case 1: f.setLineHeight(150, QTextBlockFormat::ProportionalHeight); break;
    case 2: f.setLineHeight(200, QTextBlockFormat::ProportionalHeight); break;
    // Rules 3 and 4 take twips and store pixels, as a least height and an exact height;
    // guiRichGetLineSpacing multiplies by the same factor to get back.
    case 3: f.setLineHeight(value / RTF_TWIPS_PER_PIXEL, QTextBlockFormat::MinimumHeight); break;
    case 4: f.setLineHeight(value / RTF_TWIPS_PER_PIXEL, QTextBlockFormat::FixedHeight); break;
    // The reverse of the twentieths in guiRichGetLineSpacing: 24 gives 24 * 100 / 20 = 120
    // percent.
    case 5: f.setLineHeight(value * 100.0 / 20, QTextBlockFormat::ProportionalHeight); break;
    default: return;
  }
  mergeBlock(e, f);
}

bool guiRichGetBullets(int gadget) {
  QTextEdit* e = edit(gadget);
  if (!e) return false;
  QTextCursor c(e->document());
  c.setPosition(e->textCursor().selectionStart());
  return c.currentList() != nullptr;
}

void guiRichSetBullets(int gadget, bool on) {
  QTextEdit* e = edit(gadget);
  if (!e) return;
  QTextCursor c = e->textCursor();
  c.beginEditBlock();
  if (on) {
    QTextListFormat lf;
    lf.setStyle(QTextListFormat::ListDisc);
    c.createList(lf);
  } else {
    QTextBlock b = e->document()->findBlock(c.selectionStart());
    const QTextBlock last = e->document()->findBlock(c.selectionEnd());
    for (;; b = b.next()) {
      // Paragraphs outside any list have no textList, so a selection that mixes both kinds is
      // fine.
      if (QTextList* l = b.textList()) l->remove(b);
      QTextCursor w(b);
      // Read after the removal, so that the format written back no longer ties the paragraph to
      // its list.
      QTextBlockFormat f = b.blockFormat();
      // Taking a block out of a list leaves the list's indent on the block, so it would stay
      // shifted to the right.
      f.setIndent(0);
      w.setBlockFormat(f);
      if (b == last || !b.isValid()) break;
    }
  }
  c.endEditBlock();
}

bool guiRichGetReadOnly(int gadget) {
  QTextEdit* e = edit(gadget);
  return e && e->isReadOnly();
}

void guiRichSetReadOnly(int gadget, bool readOnly) {
  if (QTextEdit* e = edit(gadget)) e->setReadOnly(readOnly);
}

namespace {

void setPaletteColor(int gadget, QPalette::ColorRole role, int bgr) {
  QTextEdit* e = edit(gadget);
  if (!e) return;
  // Starting from the present palette keeps the other roles, so the text and background colours
  // can be set in either order.
  QPalette p = e->palette();
  p.setColor(role, fromBGR(bgr));
  e->setPalette(p);
}

}  // namespace

void guiRichSetBackColor(int gadget, int bgr) { setPaletteColor(gadget, QPalette::Base, bgr); }

void guiRichSetPlainTextColor(int gadget, int bgr) { setPaletteColor(gadget, QPalette::Text, bgr); }

void guiRichSetMargins(int gadget, int left, int right) {
  QTextEdit* e = edit(gadget);
  if (!e) return;
  // A negative value leaves that side as it was, while 0 really sets a margin of 0.
  if (left >= 0) e->setProperty(kLeftMarginProperty, left);
  if (right >= 0) e->setProperty(kRightMarginProperty, right);
  applyMargins(e);
}

bool guiRichSetZoom(int gadget, int numerator, int denominator) {
  QTextEdit* e = edit(gadget);
  if (!e) return false;
  // 0 over 0 switches the zoom off and skips the range test. Both limits are excluded: 1/64 fails
  // because 64 <= 64 and 64/1 because 64 >= 64, while 2/1 passes.
  const bool none = numerator == 0 && denominator == 0;
  // The accepted range of a zoom ratio: above 1/64 and below 64.
  if (!none && (numerator <= 0 || denominator <= 0 || numerator * 64 <= denominator ||
                numerator >= denominator * 64))
    return false;
  // Stored first, because applyZoom reads the ratio from the properties.
  e->setProperty(kZoomNum, numerator);
  e->setProperty(kZoomDen, denominator);
  applyZoom(e);
  return true;
}

void guiRichGetZoom(int gadget, int& numerator, int& denominator) {
  numerator = denominator = 0;
  QTextEdit* e = edit(gadget);
  if (!e) return;
  numerator = e->property(kZoomNum).toInt();
  denominator = e->property(kZoomDen).toInt();
}

void guiRichSetWordWrap(int gadget, bool wrap) {
  if (QTextEdit* e = edit(gadget))
    e->setLineWrapMode(wrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
}

void guiRichSetWebAddressDetection(int gadget, bool on) {
  QTextEdit* e = edit(gadget);
  if (!e) return;
  WebAddressMarker* m = webAddressMarker(e);
  if (on && !m) {
    // The editor is the parent and so owns the marker, which is why the pointer is not kept here.
    new WebAddressMarker(e);
  } else if (!on && m) {
    // Detaching takes the laid-over link look off the text.
    m->setDocument(nullptr);
    delete m;
  }
}

void guiRichHideSelection(int gadget, bool hide) {
  QTextEdit* e = edit(gadget);
  if (!e) return;
  QPalette p = e->palette();
  const QPalette app = QApplication::palette(e);
  // The selection itself stays and can still be read; it is only drawn like ordinary text on a
  // transparent ground. Showing it again takes both colours from the application's palette.
  p.setColor(QPalette::Highlight, hide ? QColor(Qt::transparent) : app.color(QPalette::Highlight));
  p.setColor(QPalette::HighlightedText,
             hide ? p.color(QPalette::Text) : app.color(QPalette::HighlightedText));
  e->setPalette(p);
}

void guiRichSuspendRedraw(int gadget, bool suspend) {
  if (QTextEdit* e = edit(gadget)) e->setUpdatesEnabled(!suspend);
}

void guiRichRefresh(int gadget) {
  QTextEdit* e = edit(gadget);
  if (!e) return;
  e->viewport()->update();
  // repaint draws before it returns, where update alone would wait for the event loop.
  e->viewport()->repaint();
}

bool guiRichGetModified(int gadget) {
  QTextEdit* e = edit(gadget);
  return e && e->document()->isModified();
}

void guiRichSetModified(int gadget, bool modified) {
  if (QTextEdit* e = edit(gadget)) e->document()->setModified(modified);
}

void guiRichSetMaxLength(int gadget, int maxChars) {
  QTextEdit* e = edit(gadget);
  if (!e) return;
  // Must run before the limit is stored: it takes a valid property as the sign that the signal is
  // already connected, so in the other order the limit would never be watched.
  watchMaxLength(e);
  // 0 or less means no limit. Nothing is cut at this point; the limit acts when the document next
  // changes.
  e->setProperty(kMaxLength, std::max(0, maxChars));
}

bool guiRichCanUndo(int gadget) {
  QTextEdit* e = edit(gadget);
  return e && e->document()->isUndoAvailable();
}

void guiRichUndo(int gadget) {
  if (QTextEdit* e = edit(gadget)) e->undo();
}

void guiRichRedo(int gadget) {
  if (QTextEdit* e = edit(gadget)) e->redo();
}

void guiRichClearUndo(int gadget) {
  if (QTextEdit* e = edit(gadget)) e->document()->clearUndoRedoStacks();
}

void guiRichSetUndoLimit(int gadget, int limit) {
  // What counts is whether limit is above 0: that turns the history on, anything else turns it
  // off. Turning it off in Qt also clears the steps recorded so far.
  if (QTextEdit* e = edit(gadget)) e->document()->setUndoRedoEnabled(limit > 0);
}

void guiRichSuspendUndo(int gadget, bool suspend) {
  if (QTextEdit* e = edit(gadget)) e->document()->setUndoRedoEnabled(!suspend);
}

void guiRichCut(int gadget) {
  if (QTextEdit* e = edit(gadget)) e->cut();
}

void guiRichCopy(int gadget) {
  if (QTextEdit* e = edit(gadget)) e->copy();
}

void guiRichPaste(int gadget) {
  if (QTextEdit* e = edit(gadget)) e->paste();
}

bool guiRichCanPaste(int gadget) {
  QTextEdit* e = edit(gadget);
  return e && e->canPaste();
}

namespace {

// The picture put in place of the selection, as a resource of the document
// under a name of its own, so that the text written out holds it.
void insertPicture(QTextEdit* e, const QImage& img) {
  int n = e->property("jixRichPictures").toInt() + 1;
  // The counter is kept on the editor and only rises, so a new picture does not take over the name
  // of one that was deleted and may come back by undo.
  e->setProperty("jixRichPictures", n);
  const QString name = QString("jixpicture:%1").arg(n);
  // Registered before the image is inserted, so the name already leads to data when the text is
  // laid out.
  e->document()->addResource(QTextDocument::ImageResource, QUrl(name), img);
  QTextImageFormat f;
  f.setName(name);
  f.setWidth(img.width());
  f.setHeight(img.height());
  QTextCursor c = e->textCursor();
  c.insertImage(f);
  e->setTextCursor(c);
}

// A pasted or dropped picture on its own (not inside rich text, which brings
// its pictures itself) is inserted as a picture: the text edit by itself
// takes nothing of it.
class RichTextEdit : public QTextEdit {
public:
  using QTextEdit::QTextEdit;

protected:
  bool canInsertFromMimeData(const QMimeData* source) const override {
    // canPaste asks this function too, so guiRichCanPaste answers true for a lone picture while
    // the editor accepts rich text.
    return (acceptRichText() && source->hasImage()) || QTextEdit::canInsertFromMimeData(source);
  }
  void insertFromMimeData(const QMimeData* source) override {
    if (acceptRichText() && source->hasImage() && !source->hasHtml()) {
      const QImage img = qvariant_cast<QImage>(source->imageData());
      // A picture that cannot be read as an image falls through to the ordinary handling below.
      if (!img.isNull() && img.width() > 0 && img.height() > 0) {
        insertPicture(this, img);
        return;
      }
    }
    QTextEdit::insertFromMimeData(source);
  }
};

}  // namespace

QTextEdit* guiint::newRichTextEdit(QWidget* parent) { return new RichTextEdit(parent); }

bool guiRichInsertImage(int gadget, int image) {
  QTextEdit* e = edit(gadget);
  if (!e) return false;
  QImage img;
  {
    std::lock_guard lock(imageMutex());
    QImage* src = imageOf(image);
    if (!src || src->isNull() || src->width() <= 0 || src->height() <= 0) return false;
    // A deep copy made under the lock: the lock can be released before the document is changed,
    // and later drawing into the source image does not alter the picture in the text.
    img = src->copy();
  }
  insertPicture(e, img);
  return true;
}

bool guiRichPrint(int gadget, const std::string& documentName, bool dialog) {
  QTextEdit* e = edit(gadget);
  if (!e) return false;
  QPrinter printer;
  // With the dialog the user picks the printer and may cancel; without it a default printer must
  // exist. The guard lives in this branch, so it covers the dialog but not the printing.
  if (dialog) {
    const std::shared_ptr<void> guard = guiint::modalWaitGuard();
    QPrintDialog d(&printer, e);
    d.setOption(QAbstractPrintDialog::PrintSelection, false);
    d.setOption(QAbstractPrintDialog::PrintToFile, false);
    if (d.exec() != QDialog::Accepted) return false;
  } else if (QPrinterInfo::defaultPrinter().isNull()) {
    return false;
  }
  return printInto(e, printer, documentName);
}

bool guiRichPrintToPdf(int gadget, const std::string& documentName, const std::string& path) {
  QTextEdit* e = edit(gadget);
  if (!e) return false;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(qs(path));
  return printInto(e, printer, documentName);
}

void guiRichSetDefaultFont(int gadget, const std::string& face, double points) {
  QTextEdit* e = edit(gadget);
  if (!e || points <= 0) return;
  QFont f(qs(face));
  f.setPointSizeF(points);
  e->setFont(f);
  e->document()->setDefaultFont(f);
  // points is the unzoomed size. Storing it before applyZoom makes the present ratio apply to the
  // new font: 12 points at 3/2 are shown as 18.
  e->setProperty(kBaseFont, points);
  applyZoom(e);
}

bool guiRichLoadTextFile(int gadget, const std::string& path, bool replaceSelection) {
  QTextEdit* e = edit(gadget);
  if (!e) return false;
  QFile file(qs(path));
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = file.readAll();
  // The bytes are taken as UTF-16 units of two bytes each, so an odd last byte is dropped: 7 bytes
  // give 3 units.
  QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()),
                                    bytes.size() / 2);
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  // Leaves "\n" as the line end, so a "\r\n" file does not get two breaks per line.
  text.remove('\r');
  if (replaceSelection) {
    QTextCursor c = e->textCursor();
    c.insertText(text);
    e->setTextCursor(c);
  } else {
    e->setPlainText(text);
    applyMargins(e);
  }
  return true;
}

bool guiRichSaveTextFile(int gadget, const std::string& path) {
  QTextEdit* e = edit(gadget);
  if (!e) return false;
  QFile file(qs(path));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  const QString text = e->toPlainText();
  QByteArray bytes;
  for (QChar c : text) {
    // The low byte goes first and no byte order mark is written: "A", U+0041, becomes 41 00. Line
    // ends are written as the plain "\n" that toPlainText gives.
    bytes.append(char(c.unicode() & 0xFF));
    bytes.append(char(c.unicode() >> 8));
  }
  // A write that takes fewer bytes than given, or fails with -1, counts as a failure.
  return file.write(bytes) == bytes.size();
}
