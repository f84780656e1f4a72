// The rich-text editor object over the window layer's rich-text gadget.
#include "ui/RichEdit.h"

#include "platform/gui/Gui.h"
#include "platform/gui/GuiRichEdit.h"
#include "platform/sys/Sys.h"
#include "ui/PreWindows.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <new>
#include <sstream>

namespace {

using RE = RichEditObject*;

// The slots keep no copy of text, selection or formatting; each call goes through this gadget
// number to the control, so the number must stay valid for as long as the object is used.
int g(RE o) { return o->nGadgetNo; }

// Slots that need the caret take this end of the selection, so with text selected the "caret" is
// where the selection starts.
int selStart(RE o) {
  int s, e;
  guiRichGetSelection(g(o), s, e);
  return s;
}

// Equals selStart when nothing is selected, which is the test reHasSelection makes.
int selEnd(RE o) {
  int s, e;
  guiRichGetSelection(g(o), s, e);
  return e;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Strips spaces only, so wordAround turns tabs and line ends into spaces before calling it. For "
// ab " the first non-space is at 2 and the last at 3, giving substr(2, 2), "ab".
std::string trimSpaces(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  // Text of nothing but spaces has to leave here: npos as the start of substr would throw.
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// The word between the control's left and right word breaks around an index,
// tabs and line ends made spaces, trimmed; "" for an empty range.
std::string wordAround(RE o, int nIndex, int* pStart, int* pEnd) {
  const int a = guiRichWordBreak(g(o), nIndex, GUI_WB_LEFT);
  const int b = guiRichWordBreak(g(o), nIndex, GUI_WB_RIGHT);
  // An empty range returns before the out-parameters are written, so the caller's earlier start
  // and end survive.
  if (b <= a) return {};
  // These are the bounds of the range before trimming, so pEnd - pStart can be larger than the
  // length of the returned word.
  if (pStart) *pStart = a;
  if (pEnd) *pEnd = b;
  std::string s = guiRichRange(g(o), a, b);
  for (char& c : s)
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  return trimSpaces(s);
}

// A memo file is read only when it is a regular file of a memo's size (a
// FIFO or a device at its name never holds the program up).
constexpr int64_t kMaxMemoFileBytes = int64_t{256} << 20;

// An empty result is ambiguous on its own: bOpened is what tells an empty file from one that was
// missing, not regular or refused for its size.
std::string readWholeFile(const std::string& sFileName, bool& bOpened) {
  std::string sText;
  bOpened = sysReadRegularFile(sFileName, kMaxMemoFileBytes, sText);
  return sText;
}

// The 0-based start of a 1-based line: 0 counts as line 1, -1 is the caret's line.
int lineStart1(RE o, int nLine) {
  if (nLine == -1) return guiRichLineStart(g(o), guiRichLineFromChar(g(o), selStart(o)));
  return guiRichLineStart(g(o), nLine <= 0 ? 0 : nLine - 1);
}

int setEffect(RE o, int nEffect, int bOn) {
  guiRichSetEffect(g(o), nEffect, bOn != 0);
  return 1;
}

// Writes the sub- and superscript state of the selection back as it is.
int reapplySubSuper(RE o) {
  const bool bSub = guiRichGetEffect(g(o), GUI_RICH_SUBSCRIPT);
  const bool bSuper = guiRichGetEffect(g(o), GUI_RICH_SUPERSCRIPT);
  if (bSub) guiRichSetEffect(g(o), GUI_RICH_SUBSCRIPT, true);
  else if (bSuper) guiRichSetEffect(g(o), GUI_RICH_SUPERSCRIPT, true);
  else guiRichSetEffect(g(o), GUI_RICH_SUBSCRIPT, false);
  return 1;
}

int isSubOrSuper(RE o) {
  return guiRichGetEffect(g(o), GUI_RICH_SUBSCRIPT) || guiRichGetEffect(g(o), GUI_RICH_SUPERSCRIPT);
}

int indentBy(RE o, double fMillimetres) {
  // Converts to twips, 1440 to the inch of 25.4 mm. 10 mm is 566.9 and is cut to 566; the cast
  // drops the fraction toward zero, so an outdent of 10 mm gives -566 and cancels the indent
  // exactly.
  guiRichAddIndent(g(o), (int)(fMillimetres * 1440.0 / 25.4));
  return 0;
}

// One step of both replace slots: search from nFrom to the end of the text, select the match,
// overwrite the selection. It returns where the next search may start, or -1 with text and
// selection untouched when nothing matches.
int replaceFrom(RE o, int nFrom, const std::string& sText, const std::string& sReplacement, int nFlags) {
  int nEnd = 0;
  // The downward flag is forced on whatever the caller passed, because reReplaceAll relies on
  // moving towards the end of the text.
  const int nStart = guiRichFind(g(o), sText, nFrom, -1, nFlags | RE_FIND_DOWN, &nEnd);
  if (nStart < 0) return -1;
  guiRichSetSelection(g(o), nStart, nEnd);
  guiRichReplaceSelection(g(o), sReplacement);
  return selEnd(o);  // the end of the inserted text
}

// Takes a line counted from 0, unlike lineStart1, and gives "" for a line the control does not
// have.
std::string lineText(RE o, int nLine) {
  const int a = guiRichLineStart(g(o), nLine);
  if (a < 0) return {};
  return guiRichRange(g(o), a, a + guiRichLineLength(g(o), nLine));
}

// ---- the slots ----
int reFree(RE o) {
  // The gadget goes first because its number is read from the object. The caller's pointer is not
  // cleared and dangles afterwards, so it must not be passed to RichEdit_Release as well.
  guiFreeGadget(g(o));
  delete o;
  return 0;
}
int reGetGadget(RE o) { return g(o); }
int64_t reGetWindowHandle(RE o) { return o->hWnd; }
int reGetX(RE o) { return guiGadgetX(g(o)); }
int reGetY(RE o) { return guiGadgetY(g(o)); }
int reGetWidth(RE o) { return guiGadgetWidth(g(o)); }
int reGetHeight(RE o) { return guiGadgetHeight(g(o)); }
int reIsReadOnly(RE o) { return guiRichGetReadOnly(g(o)) ? 1 : 0; }
// Columns count from 1: with nothing selected, a caret at index 12 on a line starting at 10 is in
// column 3. With a selection, the count runs from the line of its start to its end.
int reGetCaretColumn(RE o) {
  const int nLineStart = guiRichLineStart(g(o), guiRichLineFromChar(g(o), selStart(o)));
  return selEnd(o) - nLineStart + 1;
}
int reGetCaretLine(RE o) { return guiRichLineFromChar(g(o), selStart(o)) + 1; }
std::string reGetFontName(RE o) {
  // The control can report no font name for the selection; callers then get the default font's
  // name instead of an empty string.
  const std::string s = guiRichGetFontName(g(o));
  return s.empty() ? guiRichDefaultFontName(g(o)) : s;
}
// Rounds to twentieths of a point before the integer division, so a size stored as 9.99 becomes
// 200 / 20 = 10 and does not drop to 9. A real half point is still cut: 10.5 gives 210 / 20 = 10.
int reGetFontSize(RE o) { return (int)std::lround(guiRichGetFontSize(g(o)) * 20) / 20; }
int reGetFontStyle(RE o) { return guiRichGetFontStyle(g(o)); }
int reGetZoom(RE o) {
  int n, d;
  guiRichGetZoom(g(o), n, d);
  // A zero denominator is reported as 100 percent, which also avoids dividing by it. A ratio of 3
  // to 2 gives 150.
  return d == 0 ? 100 : n * 100 / d;
}
int reResize(RE o, int x, int y, int w, int h) {
  guiResizeGadget(g(o), x, y, w, h);
  return 0;
}
int reSuspendRedraw(RE o, int b) {
  guiRichSuspendRedraw(g(o), b != 0);
  return 0;
}
int reClear(RE o) {
  guiRichClear(g(o));
  return 0;
}
std::string reGetText(RE o) { return guiRichText(g(o)); }
std::string reGetRTF(RE o) {
  // The text is also kept in the object, replacing what the previous call stored there.
  o->sStreamText = guiRichGetRtf(g(o));
  return o->sStreamText;
}
std::string reGetSelText(RE o) {
  int s, e;
  guiRichGetSelection(g(o), s, e);
  return e > s ? guiRichRange(g(o), s, e) : std::string();
}
// Searches from the start of the selection and selects the match; a miss returns 0 and leaves the
// selection alone. The flags go through unchanged, so here the caller chooses the direction,
// unlike in replaceFrom.
int reFindText(RE o, const std::string& sText, int nFlags) {
  if (sText.empty()) return 0;
  int nEnd = 0;
  const int nStart = guiRichFind(g(o), sText, selStart(o), -1, nFlags, &nEnd);
  if (nStart < 0) return 0;
  guiRichSetSelection(g(o), nStart, nEnd);
  return 1;
}
// Runs of two or more non-blank characters that a blank ends count as words,
// and the final word counts whatever its length.
int reCountWords(RE o) {
  const std::string s = guiRichText(g(o));
  // Besides answering 0 for blank text, this keeps s.back() below from being called on an empty
  // string.
  if (trimSpaces(s).empty()) return 0;
  int nCount = 0, nRun = 0;
  for (char c : s) {
    if (isBlank(c)) {
      // "a cat sat" counts only "cat" here, since "a" is a run of one; the final "sat" is added by
      // the return, making 2.
      if (nRun >= 2) ++nCount;
      nRun = 0;
    } else if (((unsigned char)c & 0xC0) != 0x80) {
      ++nRun;  // one per character, not per UTF-8 byte
    }
  }
  // The return adds one for a final word that no blank has ended. When the text does end in a
  // blank that word was already handled in the loop, so the extra one is taken off first: "one two
  // " gives 2 - 1 + 1 = 2.
  if (isBlank(s.back())) --nCount;
  return nCount + 1;
}
int reCut(RE o) { guiRichCut(g(o)); return 0; }
int reCopy(RE o) { guiRichCopy(g(o)); return 0; }
int rePaste(RE o) { guiRichPaste(g(o)); return 0; }
// Does nothing unless bTextDocument is set, as RichEdit_New sets it; the result is 0 either way.
int reResumeUndo(RE o) {
  if (o->bTextDocument) guiRichSuspendUndo(g(o), false);
  return 0;
}
int reSuspendUndo(RE o) {
  if (o->bTextDocument) guiRichSuspendUndo(g(o), true);
  return 0;
}
int reCanUndo(RE o) { return guiRichCanUndo(g(o)) ? 1 : 0; }
int reUndo(RE o) { guiRichUndo(g(o)); return 0; }
int reRedo(RE o) { guiRichRedo(g(o)); return 0; }
// Returns 0 whatever happens, so the return value cannot be used to detect failure; a parse
// failure is recorded in sLoadError.
int reLoadRTF(RE o, const std::string& sFileName, int bReplaceSelection) {
  bool bOpened = false;
  const std::string sData = readWholeFile(sFileName, bOpened);
  // A file that could not be read leaves before the error text is cleared, so document, undo
  // history and the earlier sLoadError all stay as they were.
  if (!bOpened) return 0;
  o->sLoadError.clear();
  // Makes sure a failed parse always leaves some message, even when the control supplies none.
  if (!guiRichSetRtf(g(o), sData, bReplaceSelection != 0, &o->sLoadError) && o->sLoadError.empty())
    o->sLoadError = "unreadable rich text";
  // Runs after a failed parse too, whereas reLoadText clears the history only when its load
  // succeeded.
  guiRichClearUndo(g(o));
  return 0;
}
int reLoadText(RE o, const std::string& sFileName, int bReplaceSelection) {
  if (guiRichLoadTextFile(g(o), sFileName, bReplaceSelection != 0)) guiRichClearUndo(g(o));
  return 0;
}
int reSaveRTF(RE o, const std::string& sFileName) {
  // Binary mode keeps line ends as the control produced them, and an existing file is emptied on
  // opening. If it cannot be opened, the undo history is kept.
  std::ofstream f(sFileName, std::ios::binary | std::ios::trunc);
  if (!f.is_open()) return 0;
  f << guiRichGetRtf(g(o));
  f.close();
  guiRichClearUndo(g(o));
  return 0;
}
int reSaveText(RE o, const std::string& sFileName) {
  if (guiRichSaveTextFile(g(o), sFileName)) guiRichClearUndo(g(o));
  return 0;
}
int rePrint(RE o, const std::string& sDocName, int bDialog) {
  guiRichPrint(g(o), sDocName, bDialog != 0);
  return 0;
}
int reSetFontName(RE o, const std::string& sName) { guiRichSetFontName(g(o), sName); return 1; }
int reSetFontSize(RE o, int nPoints) { guiRichSetFontSize(g(o), nPoints); return 1; }
int reSetFontStyle(RE o, int nStyle) { guiRichSetFontStyle(g(o), nStyle); return 1; }
// Passes the percentage as a fraction of 100, the form reGetZoom turns back into a percentage.
int reSetZoom(RE o, int nPercent) { return guiRichSetZoom(g(o), nPercent, 100) ? 1 : 0; }
// 1 is centred, 2 is right and any other number is left, so justified text can be detected by
// reIsJustified but not set through this slot.
int reSetAlignment(RE o, int nAlign) {
  guiRichSetAlignment(g(o), nAlign == 1 ? GUI_RICH_ALIGN_CENTER
                            : nAlign == 2 ? GUI_RICH_ALIGN_RIGHT
                                          : GUI_RICH_ALIGN_LEFT);
  return 0;
}
// The -1 stands for the margin this slot does not set. Masking to 16 bits keeps a caller's own -1
// from being taken for it, and makes widths wrap: 70000 becomes 4464.
int reSetLeftMargin(RE o, int nPixels) { guiRichSetMargins(g(o), nPixels & 0xFFFF, -1); return 0; }
int reSetRightMargin(RE o, int nPixels) { guiRichSetMargins(g(o), -1, nPixels & 0xFFFF); return 0; }
int reSetBackColor(RE o, int nColor) { guiRichSetBackColor(g(o), nColor); return 0; }
int reSetTextBackColor(RE o, int nColor) { guiRichSetTextBackColor(g(o), nColor); return 0; }
int reGetTextBackColor(RE o) {
  // A negative colour means the text has no background of its own, the state
  // reSetAutoTextBackColor sets with -1; the system window colour is reported in its place.
  const int c = guiRichGetTextBackColor(g(o));
  return c < 0 ? guiSystemColor(GUI_SYSCOLOR_WINDOW) : c;
}
int reSetAutoTextBackColor(RE o) { guiRichSetTextBackColor(g(o), -1); return 1; }
int reSetTextColor(RE o, int nColor) { guiRichSetTextColor(g(o), nColor & 0xFFFFFF); return 1; }
// Lines from 0, columns from 1; end line -1 is the last line, end column -1
// the end of the end line.
int reSetSelection(RE o, int nStartLine, int nStartCol, int nEndLine, int nEndCol) {
  // Both lines are looked up before the selection is changed, so a line that does not exist leaves
  // the old selection in place.
  const int nStart = guiRichLineStart(g(o), nStartLine);
  if (nStart < 0) return 0;
  if (nEndLine == -1) nEndLine = guiRichLineCount(g(o)) - 1;
  const int nEndStart = guiRichLineStart(g(o), nEndLine);
  if (nEndStart < 0) return 0;
  // The end column is not itself selected. On a line starting at 10, columns 3 to 5 give positions
  // 12 to 14, which covers columns 3 and 4.
  const int nEnd = nEndCol == -1 ? nEndStart + guiRichLineLength(g(o), nEndLine) : nEndStart + nEndCol - 1;
  guiRichSetSelection(g(o), nStart + nStartCol - 1, nEnd);
  return 0;
}
int reHasSelection(RE o) { return selStart(o) != selEnd(o) ? 1 : 0; }
int reInsertText(RE o, const std::string& sText) { guiRichReplaceSelection(g(o), sText); return 1; }
int reSetReadOnly(RE o, int b) { guiRichSetReadOnly(g(o), b != 0); return 1; }
int reSetCaret(RE o, int nColumn, int nLine) {
  const int nStart = lineStart1(o, nLine);
  if (nStart < 0) return 0;
  // The line is found again from its start because nLine may be 0 or -1, which are not real line
  // numbers.
  const int nLen = guiRichLineLength(g(o), guiRichLineFromChar(g(o), nStart));
  // The caret may stand just after the last character, but a column beyond that, or below 1, falls
  // back to the line start. With a start of 20 and a length of 5, column 6 gives 25 and column 7
  // gives 20.
  const int nPos = nLen >= nColumn - 1 && nColumn >= 1 ? nStart + nColumn - 1 : nStart;
  guiRichSetSelection(g(o), nPos, nPos);
  return 0;
}
// Only exactly 1 turns wrapping on; other non-zero values turn it off, unlike the flags that are
// tested against 0.
int reSetWordWrap(RE o, int b) { guiRichSetWordWrap(g(o), b == 1); return 0; }
// As the end of a selection, -1 means the end of the text. reDeselect passes the -1 as the start
// instead, so the argument order matters in both.
int reSelectAll(RE o) { guiRichSetSelection(g(o), 0, -1); return 0; }
int reDeselect(RE o) { guiRichSetSelection(g(o), -1, 0); return 0; }
int reIndent(RE o, double f) { return indentBy(o, f); }
int reOutdent(RE o, double f) { return indentBy(o, -f); }
int reScrollLines(RE o, int n) { guiRichScrollLines(g(o), n); return 0; }
int reGetAlignment(RE o) { return guiRichGetAlignment(g(o)); }
float reGetLineSpacing(RE o) {
  int nRule, nValue;
  guiRichGetLineSpacing(g(o), nRule, nValue);
  switch (nRule) {
    case 0: return 1.0f;
    case 1: return 1.5f;
    case 2: return 2.0f;
    // Other rules are read as twentieths of a line, matching what reSetLineSpacing stores: 2.25 is
    // kept as 45 and 45 / 20 gives 2.25 again.
    default: return nValue / 20.0f;
  }
}
int reSetLineSpacing(RE o, float f) {
  // Spacing below a single line is ignored, and the return value of 0 is the same as on success.
  if (f < 1.0f) return 0;
  // Exact comparison works for these three because 1, 1.5 and 2 have exact float values.
  if (f == 1.0f) guiRichSetLineSpacing(g(o), 0, 0);
  else if (f == 1.5f) guiRichSetLineSpacing(g(o), 1, 0);
  else if (f == 2.0f) guiRichSetLineSpacing(g(o), 2, 0);
  // In twentieths of a line, so that a spacing such as 2.25 reads back as set.
  else guiRichSetLineSpacing(g(o), 5, (int)(f * 20));
  return 0;
}
int reIsModified(RE o) { return guiRichGetModified(g(o)) ? 1 : 0; }
int reSetModified(RE o, int b) { guiRichSetModified(g(o), b != 0); return 0; }
int reIsLink(RE o) { return guiRichGetEffect(g(o), GUI_RICH_LINK) ? 1 : 0; }
std::string reGetWordAtPoint(RE o, int x, int y) {
  const int nIndex = guiRichCharFromPoint(g(o), x, y);
  // Leaves before wordAround, so nWordStart and nWordEnd still describe the word found by an
  // earlier call.
  if (nIndex == 0) return {};
  // The only word slot that stores its range in the object; GetWordStart and GetWordEnd read it
  // from there. The lookups by caret and by index pass null and leave it alone.
  return wordAround(o, nIndex, &o->nWordStart, &o->nWordEnd);
}
std::string reGetWordAtCaret(RE o) { return wordAround(o, selStart(o), nullptr, nullptr); }
int reReplaceFirst(RE o, const std::string& sText, const std::string& sReplacement, int nFlags) {
  // The search starts at 0 wherever the caret was, and after a miss the caret stays at the top of
  // the text.
  guiRichSetSelection(g(o), 0, 0);
  return replaceFrom(o, 0, sText, sReplacement, nFlags) >= 0 ? 1 : 0;
}
int reReplaceAll(RE o, const std::string& sText, const std::string& sReplacement, int nFlags) {
  guiRichSetSelection(g(o), 0, 0);
  int nCount = 0;
  // Each search resumes after the inserted text, so a replacement containing the search text is
  // not matched again. Replacing "a" by "aa" in "aba" continues from 2, then 5, and ends with
  // "aabaa" and a count of 2.
  for (int nFrom = 0; (nFrom = replaceFrom(o, nFrom, sText, sReplacement, nFlags)) >= 0;) ++nCount;
  return nCount;
}
int reToggleBullets(RE o) { guiRichSetBullets(g(o), !guiRichGetBullets(g(o))); return 0; }
int reGetLineCount(RE o) { return guiRichLineCount(g(o)); }
int reIsSubscript(RE o) { return isSubOrSuper(o); }
int reSetSubscript(RE o) { return reapplySubSuper(o); }
int reIsSuperscript(RE o) { return isSubOrSuper(o); }
int reSetSuperscript(RE o) { return reapplySubSuper(o); }
int reChangeFontSize(RE o, int nPoints) {
  guiRichChangeFontSize(g(o), nPoints);
  return 1;
}
int reSetMaxLength(RE o, int n) { guiRichSetMaxLength(g(o), n); return 1; }
int reHideSelection(RE o, int b) { guiRichHideSelection(g(o), b != 0); return 0; }
// Underline colour 5 of the control's table is magenta.
int reSetWavyUnderline(RE o) {
  guiRichSetUnderlineType(g(o), GUI_RICH_UNDERLINE_WAVE, 0xFF00FF);
  return 1;
}
int reClearUnderlineType(RE o) { guiRichSetUnderlineType(g(o), GUI_RICH_UNDERLINE_NONE); return 1; }
int reRefresh(RE o) { guiRichRefresh(g(o)); return 0; }
int reGetTextLength(RE o) { return guiRichLength(g(o)); }
int reGetTextColor(RE o) {
  // A negative colour means none is set on the text, so the system's window text colour is
  // reported.
  const int c = guiRichGetTextColor(g(o));
  return c < 0 ? guiSystemColor(GUI_SYSCOLOR_WINDOWTEXT) : c;
}
int reIsSmallCaps(RE o) { return guiRichGetEffect(g(o), GUI_RICH_SMALLCAPS) ? 1 : 0; }
int reSetSmallCaps(RE o, int b) { return setEffect(o, GUI_RICH_SMALLCAPS, b); }
int reIsAllCaps(RE o) { return guiRichGetEffect(g(o), GUI_RICH_ALLCAPS) ? 1 : 0; }
int reSetAllCaps(RE o, int b) { return setEffect(o, GUI_RICH_ALLCAPS, b); }
int reCanPaste(RE o) { return guiRichCanPaste(g(o)) ? 1 : 0; }
int reGetCaretPosition(RE o) { return selStart(o); }
std::string reGetWordAt(RE o, int nIndex) { return wordAround(o, nIndex, nullptr, nullptr); }
int reGetFirstVisibleLine(RE o) { return guiRichFirstVisibleLine(g(o)); }
int reGetFirstVisibleCharIndex(RE o) { return guiRichLineStart(g(o), guiRichFirstVisibleLine(g(o))); }
std::string reGetFirstVisibleLineText(RE o) { return lineText(o, guiRichFirstVisibleLine(g(o))); }
int reGetLastVisibleLine(RE o) { return guiRichLastVisibleLine(g(o)); }
// This is the start of the line below the last visible one, not the index of a character on it.
int reGetLastVisibleCharIndex(RE o) { return guiRichLineStart(g(o), guiRichLastVisibleLine(g(o)) + 1); }
std::string reGetLastVisibleLineText(RE o) { return lineText(o, guiRichLastVisibleLine(g(o))); }
int rePrevWordStart(RE o, int n) { return guiRichWordBreak(g(o), n, GUI_WB_PREVIOUS_START); }
int reNextWordStart(RE o, int n) { return guiRichWordBreak(g(o), n, GUI_WB_NEXT_START); }
int reClearUndo(RE o) { guiRichClearUndo(g(o)); return 0; }
int reGetLineStart(RE o, int nLine) { return lineStart1(o, nLine); }
int reGetLineLength(RE o, int nLine) {
  // Going through lineStart1 gives 0 and -1 the same meaning as in reGetLineStart and reSetCaret;
  // a missing line has length 0.
  const int nStart = lineStart1(o, nLine);
  return nStart < 0 ? 0 : guiRichLineLength(g(o), guiRichLineFromChar(g(o), nStart));
}
int reIsAlignedLeft(RE o) { return guiRichGetAlignment(g(o)) == GUI_RICH_ALIGN_LEFT; }
int reIsCentred(RE o) { return guiRichGetAlignment(g(o)) == GUI_RICH_ALIGN_CENTER; }
int reIsAlignedRight(RE o) { return guiRichGetAlignment(g(o)) == GUI_RICH_ALIGN_RIGHT; }
int reIsJustified(RE o) { return guiRichGetAlignment(g(o)) == GUI_RICH_ALIGN_JUSTIFY; }
int reGetWordStart(RE o) { return o->nWordStart; }
int reGetWordEnd(RE o) { return o->nWordEnd; }
int reGetScrollX(RE o) { return guiRichScrollX(g(o)); }
int reGetScrollY(RE o) { return guiRichScrollY(g(o)); }
int reSetScrollPos(RE o, int x, int y) { guiRichSetScroll(g(o), x, y); return 0; }
int reSetLink(RE o, int b) { return setEffect(o, GUI_RICH_LINK, b); }
// Returns the limit that was asked for, without reading back what the control uses.
int reSetUndoLimit(RE o, int n) { guiRichSetUndoLimit(g(o), n); return n; }
int reAppendText(RE o, const std::string& sText) {
  // Collapses the selection at the end of the text, because the load below replaces the selection:
  // without this step it would overwrite whatever the user had selected.
  guiRichSetSelection(g(o), guiRichLength(g(o)), guiRichLength(g(o)));
  guiRichEnsureCaretVisible(g(o));
  // Errors go to a local string, so sLoadError keeps the result of the last load and the caller
  // learns only 1 or 0.
  std::string sError;
  const bool bDone = guiRichSetRtf(g(o), sText, true, &sError);
  guiRichClearUndo(g(o));  // set text does not keep the undo history
  guiRichEnsureCaretVisible(g(o));
  return bDone ? 1 : 0;
}
int reSetHidden(RE o, int b) { return setEffect(o, GUI_RICH_HIDDEN, b); }
int reIsHidden(RE o) { return guiRichGetEffect(g(o), GUI_RICH_HIDDEN) ? 1 : 0; }
int reSetRTF(RE o, const std::string& sText) {
  o->sLoadError.clear();
  // The result is reported only through sLoadError, and the stand-by message reLoadRTF adds is not
  // used here, so the text is whatever the control wrote.
  guiRichSetRtf(g(o), sText, false, &o->sLoadError);
  guiRichClearUndo(g(o));  // replacing everything starts a new history
  return 0;
}

// The embedded-object callback.
int32_t cbQueryInterface(tyRichEditCallback* cb, const std::string& sIID, void** ppv) {
  // Answers to two interface ids with the same pointer and counts a reference for it, which the
  // receiver gives back through cbRelease. For other ids the out pointer is set to null.
  if (sIID == RE_IID_UNKNOWN || sIID == RE_IID_RICHEDIT_CALLBACK) {
    if (ppv) *ppv = cb;
    ++cb->nRefs;
    return RE_S_OK;
  }
  if (ppv) *ppv = nullptr;
  return RE_E_NOINTERFACE;
}
int32_t cbAddRef(tyRichEditCallback* cb) { return ++cb->nRefs; }
// The callback lives inside its object: releasing never frees it.
int32_t cbRelease(tyRichEditCallback* cb) {
  --cb->nRefs;
  // The reported count never goes below 0, even if there are more releases than references.
  return cb->nRefs > 0 ? cb->nRefs : 0;
}
// The Qt control keeps pictures inside its document: it needs no storage.
int32_t cbGetNewStorage(tyRichEditCallback*, void** pp) {
  if (pp) *pp = nullptr;
  return RE_E_NOTIMPL;
}
int32_t cbNotImpl(tyRichEditCallback*) { return RE_E_NOTIMPL; }
int32_t cbNotImplFlag(tyRichEditCallback*, int) { return RE_E_NOTIMPL; }
// Used for the two queries that ask permission, inserting an object and accepting data, so both
// are allowed; the other stubs answer "not implemented".
int32_t cbAccept(tyRichEditCallback*) { return RE_S_OK; }

const tyRichEditCallbackMethods gCallbackMethods = {
    .QueryInterface = cbQueryInterface,
    .AddRef = cbAddRef,
    .Release = cbRelease,
    .GetNewStorage = cbGetNewStorage,
    .GetInPlaceContext = cbNotImpl,
    .ShowContainerUI = cbNotImplFlag,
    .QueryInsertObject = cbAccept,
    .DeleteObject = cbNotImpl,
    .QueryAcceptData = cbAccept,
    .ContextSensitiveHelp = cbNotImplFlag,
    .GetClipboardData = cbNotImpl,
    .GetDragDropEffect = cbNotImpl,
    .GetContextMenu = cbNotImpl,
};

// Fills in the callback record held inside the object and returns its address, so the pointer is
// valid only while the object lives. The reference count is not changed.
tyRichEditCallback* reSetOleCallback(RE o) {
  o->rCallback.lpVtbl = &gCallbackMethods;
  o->rCallback.hWnd = o->hWnd;
  return &o->rCallback;
}
int reInsertPicture(RE o, int nImageNo) { return guiRichInsertImage(g(o), nImageNo) ? 1 : 0; }

}  // namespace

// Designated in declaration order: a slot out of place does not compile.
const tyRichEditMethods gRichEditMethods = {
    .Free = reFree,
    .GetGadget = reGetGadget,
    .GetWindowHandle = reGetWindowHandle,
    .GetX = reGetX,
    .GetY = reGetY,
    .GetWidth = reGetWidth,
    .GetHeight = reGetHeight,
    .IsReadOnly = reIsReadOnly,
    .GetCaretColumn = reGetCaretColumn,
    .GetCaretLine = reGetCaretLine,
    .GetFontName = reGetFontName,
    .GetFontSize = reGetFontSize,
    .GetFontStyle = reGetFontStyle,
    .GetZoom = reGetZoom,
    .Resize = reResize,
    .SuspendRedraw = reSuspendRedraw,
    .Clear = reClear,
    .GetText = reGetText,
    .GetRTF = reGetRTF,
    .GetSelText = reGetSelText,
    .FindText = reFindText,
    .CountWords = reCountWords,
    .Cut = reCut,
    .Copy = reCopy,
    .Paste = rePaste,
    .ResumeUndo = reResumeUndo,
    .SuspendUndo = reSuspendUndo,
    .CanUndo = reCanUndo,
    .Undo = reUndo,
    .Redo = reRedo,
    .LoadRTF = reLoadRTF,
    .LoadText = reLoadText,
    .SaveRTF = reSaveRTF,
    .SaveText = reSaveText,
    .Print = rePrint,
    .SetFontName = reSetFontName,
    .SetFontSize = reSetFontSize,
    .SetFontStyle = reSetFontStyle,
    .SetZoom = reSetZoom,
    .SetAlignment = reSetAlignment,
    .SetLeftMargin = reSetLeftMargin,
    .SetRightMargin = reSetRightMargin,
    .SetBackColor = reSetBackColor,
    .SetTextBackColor = reSetTextBackColor,
    .GetTextBackColor = reGetTextBackColor,
    .SetAutoTextBackColor = reSetAutoTextBackColor,
    .SetTextColor = reSetTextColor,
    .SetSelection = reSetSelection,
    .HasSelection = reHasSelection,
    .InsertText = reInsertText,
    .SetReadOnly = reSetReadOnly,
    .SetCaret = reSetCaret,
    .SetWordWrap = reSetWordWrap,
    .SelectAll = reSelectAll,
    .Deselect = reDeselect,
    .Indent = reIndent,
    .Outdent = reOutdent,
    .ScrollLines = reScrollLines,
    .GetAlignment = reGetAlignment,
    .GetLineSpacing = reGetLineSpacing,
    .SetLineSpacing = reSetLineSpacing,
    .IsModified = reIsModified,
    .SetModified = reSetModified,
    .IsLink = reIsLink,
    .GetWordAtPoint = reGetWordAtPoint,
    .GetWordAtCaret = reGetWordAtCaret,
    .ReplaceFirst = reReplaceFirst,
    .ReplaceAll = reReplaceAll,
    .ToggleBullets = reToggleBullets,
    .GetLineCount = reGetLineCount,
    .IsSubscript = reIsSubscript,
    .SetSubscript = reSetSubscript,
    .IsSuperscript = reIsSuperscript,
    .SetSuperscript = reSetSuperscript,
    .ChangeFontSize = reChangeFontSize,
    .SetMaxLength = reSetMaxLength,
    .HideSelection = reHideSelection,
    .SetWavyUnderline = reSetWavyUnderline,
    .ClearUnderlineType = reClearUnderlineType,
    .Refresh = reRefresh,
    .GetTextLength = reGetTextLength,
    .GetTextColor = reGetTextColor,
    .IsSmallCaps = reIsSmallCaps,
    .SetSmallCaps = reSetSmallCaps,
    .IsAllCaps = reIsAllCaps,
    .SetAllCaps = reSetAllCaps,
    .CanPaste = reCanPaste,
    .GetCaretPosition = reGetCaretPosition,
    .GetWordAt = reGetWordAt,
    .GetFirstVisibleLine = reGetFirstVisibleLine,
    .GetFirstVisibleCharIndex = reGetFirstVisibleCharIndex,
    .GetFirstVisibleLineText = reGetFirstVisibleLineText,
    .GetLastVisibleLine = reGetLastVisibleLine,
    .GetLastVisibleCharIndex = reGetLastVisibleCharIndex,
    .GetLastVisibleLineText = reGetLastVisibleLineText,
    .PrevWordStart = rePrevWordStart,
    .NextWordStart = reNextWordStart,
    .ClearUndo = reClearUndo,
    .GetLineStart = reGetLineStart,
    .GetLineLength = reGetLineLength,
    .IsAlignedLeft = reIsAlignedLeft,
    .IsCentred = reIsCentred,
    .IsAlignedRight = reIsAlignedRight,
    .IsJustified = reIsJustified,
    .GetWordStart = reGetWordStart,
    .GetWordEnd = reGetWordEnd,
    .GetScrollX = reGetScrollX,
    .GetScrollY = reGetScrollY,
    .SetScrollPos = reSetScrollPos,
    .SetLink = reSetLink,
    .SetUndoLimit = reSetUndoLimit,
    .AppendText = reAppendText,
    .SetHidden = reSetHidden,
    .IsHidden = reIsHidden,
    .SetRTF = reSetRTF,
    .SetOleCallback = reSetOleCallback,
    .InsertPicture = reInsertPicture,
};

// Fails the build when a slot is added to or removed from the struct without updating the number.
// It does not notice a slot the initialiser above leaves out, so a new slot needs an entry there
// too.
static_assert(sizeof(tyRichEditMethods) == 117 * sizeof(void*), "the table has 117 slots");

// Deletes the object and nulls the caller's pointer; a null pointer is accepted. Unlike the Free
// slot, it makes no call to free the gadget.
void RichEdit_Release(RichEditObject*& o) {
  delete o;
  o = nullptr;
}

// The caller owns the result and ends it with the Free slot or RichEdit_Release. The gadget is
// created before the settings because each of them needs its number.
RichEditObject* RichEdit_New(int x, int y, int nWidth, int nHeight) {
  // The non-throwing form is what makes the null check work: when memory runs out the caller gets
  // null and no gadget has been created.
  auto* o = new (std::nothrow) RichEditObject;
  if (!o) return nullptr;
  o->lpVtbl = &gRichEditMethods;
  o->nGadgetNo = jixEditorGadget(x, y, nWidth, nHeight, 0, "");
  // The window handle is the gadget number itself; reGetWindowHandle returns it and
  // reSetOleCallback copies it into the callback.
  o->hWnd = o->nGadgetNo;
  guiRichSetBackColor(o->nGadgetNo, 0xFFFFFF);
  guiRichSetDefaultFont(o->nGadgetNo, "Arial", 10);
  guiRichSetWordWrap(o->nGadgetNo, true);
  guiRichSetWebAddressDetection(o->nGadgetNo, true);
  // The control's undo can be suspended and resumed.
  o->bTextDocument = 1;
  // Comes after the settings above, so the user's first undo cannot reach back into the set-up.
  guiRichClearUndo(o->nGadgetNo);
  guiSetActiveGadget(o->nGadgetNo);
  return o;
}
