#pragma once
// The rich-text editor gadget: the operations of an editor gadget made by
// guiCreateEditor (a rich-text control whose content is kept as RTF outside
// the layer). No Qt type appears here.
//
// Character positions are 0-based indexes into the text, one position per
// UTF-16 unit and one for each paragraph end. Lines are the paragraphs of the
// text, 0-based. Colours are 0x00BBGGRR; -1 stands for "automatic" (the
// window's text or background colour). Every call on a number that is not an
// editor gadget does nothing and answers 0, "" or -1.
//
// Main thread only.
#include <string>

// Plain text with paragraphs joined by "\n", and its length in positions.
std::string guiRichText(int gadget);
int guiRichLength(int gadget);
// Empties the text and the undo history.
void guiRichClear(int gadget);
// The text of a range [start, end); end -1 is the end of the text.
std::string guiRichRange(int gadget, int start, int end);

// The whole content as RTF.
std::string guiRichGetRtf(int gadget);
// Sets the content from text that is RTF (it starts with "{\rtf") or plain
// text, replacing everything or only the selection. false with the reader's
// message in *error for malformed RTF, and then the content is as it was.
bool guiRichSetRtf(int gadget, const std::string& text, bool replaceSelection, std::string* error);
// Replaces the selection with plain text. Not undoable: the history is
// emptied, as a change that cannot be undone leaves nothing to undo to.
void guiRichReplaceSelection(int gadget, const std::string& text);

// The selection: start is where the caret stands or the selection began.
void guiRichGetSelection(int gadget, int& start, int& end);
// end -1: the end of the text. start -1 removes the selection and leaves
// the caret where it is.
void guiRichSetSelection(int gadget, int start, int end);
void guiRichEnsureCaretVisible(int gadget);

// Lines (paragraphs).
int guiRichLineCount(int gadget);
int guiRichLineFromChar(int gadget, int position);
int guiRichLineStart(int gadget, int line);    // -1 for a line that is not there
int guiRichLineLength(int gadget, int line);   // without its paragraph end
int guiRichCharFromPoint(int gadget, int x, int y);   // viewport coordinates
int guiRichFirstVisibleLine(int gadget);
int guiRichLastVisibleLine(int gadget);   // the line under the bottom-right corner
void guiRichScrollLines(int gadget, int lines);
int guiRichScrollX(int gadget);
int guiRichScrollY(int gadget);
void guiRichSetScroll(int gadget, int x, int y);

// Word breaks around a position: the start and end of the run of non-blank
// characters (blanks: space, tab, line and paragraph ends) that holds it,
// and the starts of the previous and next words.
constexpr int GUI_WB_LEFT = 0, GUI_WB_RIGHT = 1, GUI_WB_PREVIOUS_START = 2, GUI_WB_NEXT_START = 3;
int guiRichWordBreak(int gadget, int position, int kind);

// Finds text between from and to (to -1: the end). With GUI_FIND_DOWN the
// search runs forwards from `from`, without it backwards from `from` to `to`
// (to -1: the start). Answers the match's start, -1 when none.
constexpr int GUI_FIND_DOWN = 0x1, GUI_FIND_WHOLEWORD = 0x2, GUI_FIND_MATCHCASE = 0x4;
// *matchEnd (when given) receives the match's end.
int guiRichFind(int gadget, const std::string& text, int from, int to, int flags,
                int* matchEnd = nullptr);

// Character format of the selection (of the character before the caret
// when nothing is selected; setting then changes what is typed next).
std::string guiRichGetFontName(int gadget);
std::string guiRichDefaultFontName(int gadget);
void guiRichSetFontName(int gadget, const std::string& face);
double guiRichGetFontSize(int gadget);   // points
void guiRichSetFontSize(int gadget, double points);
// Grows (positive) or shrinks each run of the selection by points (1 at least).
void guiRichChangeFontSize(int gadget, double points);
constexpr int GUI_RICH_BOLD = 0x100, GUI_RICH_ITALIC = 0x200, GUI_RICH_UNDERLINE = 0x4,
              GUI_RICH_STRIKEOUT = 0x8;
int guiRichGetFontStyle(int gadget);
void guiRichSetFontStyle(int gadget, int style);   // exactly the given ones on
int guiRichGetTextColor(int gadget);
void guiRichSetTextColor(int gadget, int bgr);      // -1 automatic
int guiRichGetTextBackColor(int gadget);
void guiRichSetTextBackColor(int gadget, int bgr);  // -1 automatic
// Every run of the whole text without a text (or background) colour of its
// own takes textBgr (backBgr); -1 leaves that colour alone.
void guiRichSetUnsetColors(int gadget, int textBgr, int backBgr);
// Text without a colour of its own is drawn in bgr; unlike the above, the
// content is left as it is, so its RTF names no colour for that text.
void guiRichSetPlainTextColor(int gadget, int bgr);
// Text without a background colour of its own is shown on bgr (-1 none); as
// above, its RTF names no background for that text.
void guiRichSetPlainTextBackColor(int gadget, int bgr);
constexpr int GUI_RICH_SUBSCRIPT = 1, GUI_RICH_SUPERSCRIPT = 2, GUI_RICH_SMALLCAPS = 3,
              GUI_RICH_ALLCAPS = 4, GUI_RICH_LINK = 5, GUI_RICH_HIDDEN = 6;
bool guiRichGetEffect(int gadget, int effect);
void guiRichSetEffect(int gadget, int effect, bool on);
// Underline kinds: none, single, wavy (in colour bgr).
constexpr int GUI_RICH_UNDERLINE_NONE = 0, GUI_RICH_UNDERLINE_SINGLE = 1, GUI_RICH_UNDERLINE_WAVE = 8;
void guiRichSetUnderlineType(int gadget, int type, int bgr = -1);
int guiRichGetUnderlineType(int gadget);

// Paragraph format of the selected paragraphs (read from the first).
constexpr int GUI_RICH_ALIGN_LEFT = 1, GUI_RICH_ALIGN_RIGHT = 2, GUI_RICH_ALIGN_CENTER = 3,
              GUI_RICH_ALIGN_JUSTIFY = 4;
int guiRichGetAlignment(int gadget);
void guiRichSetAlignment(int gadget, int alignment);
void guiRichAddIndent(int gadget, int twips);   // relative to the present indent
int guiRichGetIndent(int gadget);               // twips
// Line spacing rules: 0 single, 1 one and a half, 2 double, 3 at least and 4
// exactly `value` twips, 5 `value` / 20 lines.
void guiRichGetLineSpacing(int gadget, int& rule, int& value);
void guiRichSetLineSpacing(int gadget, int rule, int value);
bool guiRichGetBullets(int gadget);
void guiRichSetBullets(int gadget, bool on);

// The control.
bool guiRichGetReadOnly(int gadget);
void guiRichSetReadOnly(int gadget, bool readOnly);
void guiRichSetBackColor(int gadget, int bgr);
void guiRichSetMargins(int gadget, int left, int right);   // pixels; -1 keeps
// Zoom as a ratio; 0 : 0 is no zoom. Answers false for a ratio out of range.
bool guiRichSetZoom(int gadget, int numerator, int denominator);
void guiRichGetZoom(int gadget, int& numerator, int& denominator);
void guiRichSetWordWrap(int gadget, bool wrap);
// Web addresses typed or loaded are shown as links and answer
// guiRichGetEffect(GUI_RICH_LINK); the look is not saved with the text.
void guiRichSetWebAddressDetection(int gadget, bool on);
void guiRichHideSelection(int gadget, bool hide);
void guiRichSuspendRedraw(int gadget, bool suspend);
void guiRichRefresh(int gadget);
bool guiRichGetModified(int gadget);
void guiRichSetModified(int gadget, bool modified);
// The text limit in characters (0: none); edits beyond it are cut short.
void guiRichSetMaxLength(int gadget, int maxChars);

// Undo. A limit of 0 switches undo off; a larger one is kept but Qt's history
// has no bound to set. Suspending empties the history.
bool guiRichCanUndo(int gadget);
void guiRichUndo(int gadget);
void guiRichRedo(int gadget);
void guiRichClearUndo(int gadget);
void guiRichSetUndoLimit(int gadget, int limit);
void guiRichSuspendUndo(int gadget, bool suspend);

// Clipboard.
void guiRichCut(int gadget);
void guiRichCopy(int gadget);
void guiRichPaste(int gadget);
bool guiRichCanPaste(int gadget);

// Inserts image number `image` of the layer at the selection, its size in
// pixels. false when there is no such image or it is empty.
bool guiRichInsertImage(int gadget, int image);

// Prints the whole text: through the print dialog, or on the default printer.
// false when nothing was printed (no printer, dialog cancelled).
bool guiRichPrint(int gadget, const std::string& documentName, bool dialog);
// The same into a PDF file.
bool guiRichPrintToPdf(int gadget, const std::string& documentName, const std::string& path);

// The control's default font (what text without a font of its own shows in).
void guiRichSetDefaultFont(int gadget, const std::string& face, double points);

// Plain-text files in UTF-16 (little-endian, no byte-order mark written; one
// is skipped when read). Loading replaces everything or the selection.
// false when the file cannot be opened or created.
bool guiRichLoadTextFile(int gadget, const std::string& path, bool replaceSelection);
bool guiRichSaveTextFile(int gadget, const std::string& path);
