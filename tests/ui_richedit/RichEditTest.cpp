// The rich-text editor object on a real editor gadget, offscreen.
#include "TempHome.h"
#include "platform/gui/Gui.h"
#include "platform/gui/GuiRichEdit.h"
#include "ui/RichEdit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// One window number serves all the tests; it can be used again because TearDown closes the window
// after each one.
constexpr int kWindow = 40;

// Gives each test a fresh editor object in its own hidden window. Tests call the object through
// its method table m, passing re as the first argument, and use the guiRich calls on re->nGadgetNo
// to set up or check the same state from the gadget's side. Character positions count from 0 and a
// selection's end is exclusive, so select(0, 5) covers five characters.
class RichEditTest : public ::testing::Test {
protected:
  void SetUp() override {
    // A failed ASSERT here skips the test body, but TearDown still runs, so re must stay null
    // until the object exists.
    ASSERT_TRUE(guiOpenWindow(kWindow, 0, 0, 480, 320, "memo", GUI_WINDOW_INVISIBLE));
    re = RichEdit_New(10, 10, 460, 300);
    ASSERT_NE(re, nullptr);
    m = re->lpVtbl;
  }
  void TearDown() override {
    // The object goes before the window that holds its gadget.
    if (re) m->Free(re);
    guiCloseWindow(kWindow);
  }
  // Sets plain text and puts the caret at the start.
  void text(const std::string& s) {
    // SetRTF takes plain text as well as RTF, so every test can load its content the same way.
    m->SetRTF(re, s);
    guiRichSetSelection(re->nGadgetNo, 0, 0);
  }
  void select(int a, int b) { guiRichSetSelection(re->nGadgetNo, a, b); }
  int selStart() {
    int a, b;
    guiRichGetSelection(re->nGadgetNo, a, b);
    return a;
  }
  int selEnd() {
    int a, b;
    guiRichGetSelection(re->nGadgetNo, a, b);
    return b;
  }
  // Drains the queue, answering whether a gadget event of this type came.
  bool sawGadgetEvent(int type) {
    // Reads on after a match until a wait of 20 brings nothing, so the queue is left empty and a
    // later call sees only newer events. Calls that ignore the answer use it just to discard what
    // has piled up.
    tyGuiEvent ev;
    bool seen = false;
    while (guiWaitEvent(20, ev) != 0)
      if (ev.kind == GUI_EVENT_GADGET && ev.gadget == re->nGadgetNo && ev.type == type) seen = true;
    return seen;
  }

  jixtest::TempHome home;
  RichEditObject* re = nullptr;
  const tyRichEditMethods* m = nullptr;
};

TEST_F(RichEditTest, NewObjectHasItsGadgetDefaultsAndGeometry) {
  EXPECT_TRUE(guiIsGadget(m->GetGadget(re)));
  EXPECT_EQ(m->GetWindowHandle(re), re->nGadgetNo);
  EXPECT_EQ(m->GetX(re), 10);
  EXPECT_EQ(m->GetWidth(re), 460);
  // The arguments are x, y, width and height; the getters must follow the move, not the values
  // given at creation.
  m->Resize(re, 5, 6, 200, 100);
  EXPECT_EQ(m->GetY(re), 6);
  EXPECT_EQ(m->GetHeight(re), 100);
  EXPECT_EQ(m->GetFontName(re), "Arial");
  EXPECT_EQ(m->GetFontSize(re), 10);
  EXPECT_EQ(m->GetZoom(re), 100);  // never zoomed
  EXPECT_EQ(m->IsReadOnly(re), 0);
  EXPECT_EQ(m->CanUndo(re), 0);
}

TEST_F(RichEditTest, CharacterFormatsOfTheSelection) {
  text("Hello world");
  select(0, 5);
  m->SetFontName(re, "DejaVu Serif");
  m->SetFontSize(re, 18);
  // The style is a bit mask set as a whole: 0x100 | 0x200 reads back as 0x300, and a later 4 | 8
  // replaces it and reads as 12.
  m->SetFontStyle(re, 0x100 | 0x200);
  EXPECT_EQ(m->GetFontName(re), "DejaVu Serif");
  EXPECT_EQ(m->GetFontSize(re), 18);
  EXPECT_EQ(m->GetFontStyle(re), 0x300);
  m->SetFontStyle(re, 0x100);  // the ones not given go off
  EXPECT_EQ(m->GetFontStyle(re), 0x100);
  m->SetFontStyle(re, 4 | 8);
  EXPECT_EQ(m->GetFontStyle(re), 12);
  // The change is relative: 18 - 4 = 14.
  m->ChangeFontSize(re, -4);
  EXPECT_EQ(m->GetFontSize(re), 14);
  select(4, 7);  // "o w": runs of 14 and 10 points each grow by 2
  m->ChangeFontSize(re, 2);
  // Each run is read through a single character, since one size could not describe both: position
  // 4 was 14 and is now 16, position 6 was 10 and is now 12.
  select(4, 5);
  EXPECT_EQ(m->GetFontSize(re), 16);
  select(6, 7);
  EXPECT_EQ(m->GetFontSize(re), 12);
  select(0, 5);

  m->SetTextColor(re, 0x0000FF);
  m->SetTextBackColor(re, 0x00FFFF);
  EXPECT_EQ(m->GetTextColor(re), 0x0000FF);
  EXPECT_EQ(m->GetTextBackColor(re), 0x00FFFF);
  // Automatic colours over a selection of mixed runs keep each run's style.
  select(0, 8);
  m->SetAutoTextBackColor(re);
  // -1 asks for the automatic colour; the getters then answer the system colour in use, not -1.
  guiRichSetTextColor(re->nGadgetNo, -1);
  EXPECT_EQ(m->GetTextBackColor(re), guiSystemColor(GUI_SYSCOLOR_WINDOW));
  EXPECT_EQ(m->GetTextColor(re), guiSystemColor(GUI_SYSCOLOR_WINDOWTEXT));
  EXPECT_EQ(m->GetFontStyle(re), 12);
  select(6, 8);
  EXPECT_EQ(m->GetFontStyle(re), 0);
  select(0, 5);

  // The rest of the text keeps the defaults.
  select(6, 11);
  // These are the letters of "world". Their size is mixed by now, 12 for the "w" and 10 for the
  // rest, so only style, font and colour are compared.
  EXPECT_EQ(m->GetFontStyle(re), 0);
  EXPECT_EQ(m->GetFontName(re), "Arial");
  EXPECT_EQ(m->GetTextColor(re), guiSystemColor(GUI_SYSCOLOR_WINDOWTEXT));

  // Pairs a setter with its getter, so that one loop can check that each effect starts off, goes
  // on and goes off again.
  struct Effect {
    int (*set)(RichEditObject*, int);
    int (*is)(RichEditObject*);
  };
  for (const Effect& e : {Effect{m->SetSmallCaps, m->IsSmallCaps}, Effect{m->SetAllCaps, m->IsAllCaps},
                          Effect{m->SetLink, m->IsLink}, Effect{m->SetHidden, m->IsHidden}}) {
    EXPECT_EQ(e.is(re), 0);
    e.set(re, 1);
    EXPECT_EQ(e.is(re), 1);
    e.set(re, 0);
    EXPECT_EQ(e.is(re), 0);
  }
  m->SetWavyUnderline(re);
  EXPECT_EQ(guiRichGetUnderlineType(re->nGadgetNo), GUI_RICH_UNDERLINE_WAVE);
  m->ClearUnderlineType(re);
  EXPECT_EQ(guiRichGetUnderlineType(re->nGadgetNo), GUI_RICH_UNDERLINE_NONE);

  EXPECT_EQ(m->IsSubscript(re), 0);
  guiRichSetEffect(re->nGadgetNo, GUI_RICH_SUPERSCRIPT, true);
  EXPECT_EQ(m->IsSubscript(re), 1);
  m->SetSuperscript(re);  // written back as it is
  EXPECT_EQ(m->IsSuperscript(re), 1);
  EXPECT_TRUE(guiRichGetEffect(re->nGadgetNo, GUI_RICH_SUPERSCRIPT));
}

TEST_F(RichEditTest, ParagraphFormats) {
  text("one\ntwo\nthree");
  select(0, 0);
  // Setting and reading use different numbers: 1 sets centred but reads back as 3, while 1 read
  // back means left. Handing a read value straight to SetAlignment would turn left into centred.
  m->SetAlignment(re, 1);
  EXPECT_EQ(m->GetAlignment(re), 3);  // the control's value for centred
  EXPECT_EQ(m->IsCentred(re), 1);
  m->SetAlignment(re, 2);
  EXPECT_EQ(m->IsAlignedRight(re), 1);
  // A number that names no alignment falls back to left.
  m->SetAlignment(re, 7);
  EXPECT_EQ(m->IsAlignedLeft(re), 1);
  select(5, 5);
  EXPECT_EQ(m->GetAlignment(re), 1);  // line 2 untouched

  select(0, 0);
  // Spacing below single is not kept: 0.5 reads back as 1.0.
  m->SetLineSpacing(re, 0.5f);
  EXPECT_FLOAT_EQ(m->GetLineSpacing(re), 1.0f);
  m->SetLineSpacing(re, 3.0f);
  int rule, value;
  // The gadget holds this spacing in twentieths of a line under rule 5: 3.0 * 20 = 60.
  guiRichGetLineSpacing(re->nGadgetNo, rule, value);
  EXPECT_EQ(rule, 5);
  EXPECT_EQ(value, 60);
  EXPECT_FLOAT_EQ(m->GetLineSpacing(re), 3.0f);
  m->SetLineSpacing(re, 1.5f);
  EXPECT_FLOAT_EQ(m->GetLineSpacing(re), 1.5f);

  // Indents in millimetres, relative to each paragraph's own.
  select(0, 6);
  m->Indent(re, 10);
  EXPECT_EQ(guiRichGetIndent(re->nGadgetNo), 566);  // 10 mm in whole twips
  m->Outdent(re, 5);
  EXPECT_EQ(guiRichGetIndent(re->nGadgetNo), 566 - 283);
  // Position 9 is in "three", which the selection did not reach.
  select(9, 9);
  EXPECT_EQ(guiRichGetIndent(re->nGadgetNo), 0);

  select(0, 6);
  m->ToggleBullets(re);
  EXPECT_TRUE(guiRichGetBullets(re->nGadgetNo));
  m->ToggleBullets(re);
  EXPECT_FALSE(guiRichGetBullets(re->nGadgetNo));
  // Bullets and indents are paragraph formats and add no characters to the text.
  EXPECT_EQ(m->GetText(re), "one\ntwo\nthree");
}

TEST_F(RichEditTest, CountsOfWordsLinesAndCharacters) {
  // Spaces, tabs and line ends separate words. A single letter behind another word is not counted:
  // "a b" gives 1 and "ab c " gives 1, where "ab cd " gives 2.
  const struct {
    const char* text;
    int words;
  } cases[] = {{"", 0}, {"   ", 0}, {"a b", 1}, {"ab cd", 2}, {"ab cd ", 2}, {"ab c ", 1},
               {"one\ttwo\nthree", 3}, {"\xc3\xa9 x", 1}};
  for (const auto& c : cases) {
    text(c.text);
    EXPECT_EQ(m->CountWords(re), c.words) << "'" << c.text << "'";
  }
  text("ab\ncde\nf");
  EXPECT_EQ(m->GetLineCount(re), 3);
  EXPECT_EQ(m->GetTextLength(re), 8);
  EXPECT_EQ(m->GetLineStart(re, 2), 3);
  EXPECT_EQ(m->GetLineStart(re, 0), 0);  // 0 is line 1
  EXPECT_EQ(m->GetLineLength(re, 2), 3);
  select(4, 4);
  EXPECT_EQ(m->GetLineStart(re, -1), 3);  // the caret's line
}

// A paragraph wrapped over several lines counts them as the lines shown: the
// caret on its third line is on line 3, its column counted from that line's
// start; with wrapping off the paragraph is one line again.
TEST_F(RichEditTest, AWrappedParagraphCountsTheLinesItShows) {
  guiHideWindow(kWindow, false);  // the text is laid out to the width shown
  std::string sPara;
  for (int i = 0; i < 60; i++) sPara += "word" + std::to_string(i) + " ";
  text("top\n" + sPara + "\nend");
  const int nLines = m->GetLineCount(re);
  ASSERT_GE(nLines, 6) << "the long paragraph wraps over three lines at least";
  const int nThird = m->GetLineStart(re, 4);  // the paragraph's third line
  // The paragraph starts at position 4, behind "top" and its line end.
  ASSERT_GT(nThird, 4);
  ASSERT_LT(nThird, 4 + static_cast<int>(sPara.size()));
  select(nThird + 2, nThird + 2);
  EXPECT_EQ(m->GetCaretLine(re), 4);
  // Columns count from 1, so two characters past the line's start is column 3.
  EXPECT_EQ(m->GetCaretColumn(re), 3);
  EXPECT_EQ(m->GetLineStart(re, -1), nThird);
  // A wrapped line has no line end of its own, so its length reaches exactly to the next line's
  // start.
  EXPECT_EQ(m->GetLineStart(re, 4) - m->GetLineStart(re, 3), m->GetLineLength(re, 3));
  // SetCaret takes the column first, then the line.
  m->SetCaret(re, 1, nLines);
  EXPECT_EQ(m->GetCaretPosition(re), 4 + static_cast<int>(sPara.size()) + 1) << "the last line is \"end\"";
  m->SetWordWrap(re, 0);
  EXPECT_EQ(m->GetLineCount(re), 3);
  // The caret stays in "end", whose line number drops to 3 once the paragraph is one line.
  EXPECT_EQ(m->GetCaretLine(re), 3);
}

TEST_F(RichEditTest, CaretLinesColumnsAndSelection) {
  text("first\nabc\nthird line");
  EXPECT_EQ(m->GetCaretLine(re), 1);
  EXPECT_EQ(m->GetCaretColumn(re), 1);
  // "abc" has no column 5, so the caret goes to the line's start at 6, not to its end. Column 3
  // below fits and gives 6 + 2 = 8.
  m->SetCaret(re, 5, 2);  // line 2 is shorter: its start
  EXPECT_EQ(m->GetCaretPosition(re), 6);
  m->SetCaret(re, 3, 2);
  EXPECT_EQ(m->GetCaretPosition(re), 8);
  EXPECT_EQ(m->GetCaretLine(re), 2);
  EXPECT_EQ(m->GetCaretColumn(re), 3);

  m->SetSelection(re, 0, 1, -1, -1);
  EXPECT_EQ(m->GetSelText(re), "first\nabc\nthird line");
  m->SetSelection(re, 1, 2, 2, 3);
  EXPECT_EQ(m->GetSelText(re), "bc\nth");
  EXPECT_EQ(m->HasSelection(re), 1);
  m->Deselect(re);
  EXPECT_EQ(m->HasSelection(re), 0);
  EXPECT_EQ(m->GetSelText(re), "");
  m->SelectAll(re);
  EXPECT_EQ(selEnd(), m->GetTextLength(re));
}

TEST_F(RichEditTest, WordsAroundPositions) {
  text("hello world");
  select(1, 1);
  EXPECT_EQ(m->GetWordAtCaret(re), "hello");
  EXPECT_EQ(m->GetWordAt(re, 8), "world");
  EXPECT_EQ(m->NextWordStart(re, 1), 6);
  EXPECT_EQ(m->PrevWordStart(re, 8), 6);
  // From a position already at a word's start the search goes on to the word before.
  EXPECT_EQ(m->PrevWordStart(re, 6), 0);

  // The point over a word behind a tab.
  text("x\tword more");
  guiRichSetDefaultFont(re->nGadgetNo, "DejaVu Sans Mono", 20);
  guiHideWindow(kWindow, false);
  int x = -1;
  // Looks for a pixel over position 3, the "o" of "word", instead of assuming one, because the tab
  // and the font decide where it lies.
  for (int px = 0; px < 400 && x < 0; ++px)
    if (guiRichCharFromPoint(re->nGadgetNo, px, 10) == 3) x = px;
  ASSERT_GE(x, 0) << guiRichCharFromPoint(re->nGadgetNo, 200, 10);
  EXPECT_EQ(m->GetWordAtPoint(re, x, 10), "word");
  // GetWordAtPoint leaves the bounds of the word it found for these two getters; the end is
  // exclusive.
  EXPECT_EQ(m->GetWordStart(re), 2);
  EXPECT_EQ(m->GetWordEnd(re), 6);
}

TEST_F(RichEditTest, FindAndReplace) {
  text("Cat cat concat");
  EXPECT_EQ(m->FindText(re, "cat", RE_FIND_DOWN | RE_FIND_MATCHCASE), 1);
  EXPECT_EQ(selStart(), 4);
  EXPECT_EQ(selEnd(), 7);
  EXPECT_EQ(m->FindText(re, "cat", RE_FIND_DOWN | RE_FIND_MATCHCASE), 1);  // from the match's start
  EXPECT_EQ(selStart(), 4);
  select(5, 5);
  // From position 5 only "at concat" is left, where "cat" is just the tail of a longer word.
  EXPECT_EQ(m->FindText(re, "cat", RE_FIND_DOWN | RE_FIND_WHOLEWORD), 0);
  EXPECT_EQ(m->FindText(re, "", RE_FIND_DOWN), 0);
  select(0, 0);
  EXPECT_EQ(m->FindText(re, "dog", RE_FIND_DOWN), 0);

  text("aXa");
  // Searching again inside the inserted "aa" would match without end.
  EXPECT_EQ(m->ReplaceAll(re, "a", "aa", 0), 2);  // goes on after each replacement
  EXPECT_EQ(m->GetText(re), "aaXaa");
  EXPECT_EQ(m->ReplaceFirst(re, "X", "-", 0), 1);
  EXPECT_EQ(m->GetText(re), "aa-aa");
  EXPECT_EQ(m->ReplaceFirst(re, "X", "-", 0), 0);
  EXPECT_EQ(m->ReplaceAll(re, "", "z", 0), 0);
  EXPECT_EQ(m->CanUndo(re), 0);  // replacements are not undoable
}

TEST_F(RichEditTest, UndoTypingAndChangeEvents) {
  // Clears events left from setting up, so the change seen below can only come from the typing.
  sawGadgetEvent(0);  // drain
  guiSetActiveGadget(re->nGadgetNo);
  guiInjectText(re->nGadgetNo, "typed");
  EXPECT_EQ(m->GetText(re), "typed");
  EXPECT_TRUE(sawGadgetEvent(GUI_TYPE_CHANGE));
  EXPECT_EQ(m->IsModified(re), 1);
  // Clearing the modified flag leaves the undo history alone, as the next checks show.
  m->SetModified(re, 0);
  EXPECT_EQ(m->IsModified(re), 0);
  EXPECT_EQ(m->CanUndo(re), 1);
  m->Undo(re);
  EXPECT_EQ(m->GetText(re), "");
  m->Redo(re);
  EXPECT_EQ(m->GetText(re), "typed");
  m->ClearUndo(re);
  EXPECT_EQ(m->CanUndo(re), 0);

  m->SetReadOnly(re, 1);
  EXPECT_EQ(m->IsReadOnly(re), 1);
  guiInjectText(re->nGadgetNo, "more");
  EXPECT_EQ(m->GetText(re), "typed");
  m->SetReadOnly(re, 0);

  m->SetMaxLength(re, 7);
  // "typed" takes 5 of the 7 characters, so only two more get in.
  guiInjectText(re->nGadgetNo, "abcdef");
  EXPECT_EQ(m->GetTextLength(re), 7);
  // The limit is raised to exactly the length of the text set next.
  m->SetMaxLength(re, 100000);
  m->SetRTF(re, std::string(100000, 'x'));
  EXPECT_EQ(m->GetTextLength(re), 100000);
}

TEST_F(RichEditTest, WebAddressesInAMemoShowAsLinksWithoutChangingIt) {
  const std::string memo = "Plot at www.example.org, then https://cues.test/a?b=1. Done";
  text(memo);
  // Flag and events are reset here, so the checks after the loop show only what the link display
  // itself causes.
  m->SetModified(re, 0);
  sawGadgetEvent(0);  // drain
  const std::string rtf = m->GetRTF(re);
  const struct {
    const char* word;
    int isLink;
  } cases[] = {{"Plot", 0}, {"www.example", 1}, {"org", 1}, {",", 0}, {"then", 0},
               {"https", 1}, {"b=1", 1}, {". Done", 0}};
  for (const auto& c : cases) {
    // Each case tests the first character of the word found. The comma and the full stop that
    // follow the addresses are not part of the links.
    const int at = int(memo.find(c.word));
    select(at, at + 1);
    EXPECT_EQ(m->IsLink(re), c.isLink) << c.word;
  }
  // The look is not part of the memo: nothing to undo, not modified, no
  // change reported, the same RTF.
  EXPECT_EQ(m->CanUndo(re), 0);
  EXPECT_EQ(m->IsModified(re), 0);
  EXPECT_FALSE(sawGadgetEvent(GUI_TYPE_CHANGE));
  EXPECT_EQ(m->GetRTF(re), rtf);

  // An address typed is found as it is typed.
  m->Clear(re);
  guiSetActiveGadget(re->nGadgetNo);
  guiInjectText(re->nGadgetNo, "see ftp://host.test/x now");
  select(5, 6);
  EXPECT_EQ(m->IsLink(re), 1);
  select(0, 1);
  EXPECT_EQ(m->IsLink(re), 0);
  // One undo takes back the whole insertion; the link display is no step of its own.
  m->Undo(re);
  EXPECT_EQ(m->GetText(re), "");
}

TEST_F(RichEditTest, ReadOnlyFlagOfTheGadget) {
  // The new editor is created in the window chosen here. It is not the fixture's gadget, so the
  // test frees it itself.
  guiUseWindow(kWindow);
  const int n = 7000;
  ASSERT_TRUE(guiCreateEditor(n, 0, 0, 50, 50, GUI_EDITOR_READONLY));
  EXPECT_TRUE(guiRichGetReadOnly(n));
  guiFreeGadget(n);
}

TEST_F(RichEditTest, ZoomRatios) {
  // The gadget takes a ratio and the object a percentage: 3 / 2 reads as 150.
  EXPECT_TRUE(guiRichSetZoom(re->nGadgetNo, 3, 2));
  EXPECT_EQ(m->GetZoom(re), 150);
  m->SetZoom(re, 200);
  EXPECT_EQ(m->GetZoom(re), 200);
  EXPECT_EQ(m->SetZoom(re, 0), 0);  // refused: the ratio stays
  EXPECT_EQ(m->GetZoom(re), 200);
}

TEST_F(RichEditTest, RtfSavedAndLoadedThroughFiles) {
  text("Title\nBody text");
  select(0, 5);
  m->SetFontStyle(re, 0x100);
  m->SetTextColor(re, 0x0000FF);
  m->SetFontSize(re, 16);
  m->SetAlignment(re, 1);
  const std::string path = home.path() + "/memo.rtf";
  m->SaveRTF(re, path);
  const std::string saved = jixtest::readFile(path);
  ASSERT_EQ(saved.compare(0, 5, "{\\rtf"), 0);
  EXPECT_EQ(saved, m->GetRTF(re));
  // The last RTF produced also stays in sStreamText.
  EXPECT_EQ(m->GetRTF(re), re->sStreamText);

  m->Clear(re);
  EXPECT_EQ(m->GetText(re), "");
  // A last argument of 0 replaces the whole text, 1 only the selection.
  m->LoadRTF(re, path, 0);
  EXPECT_EQ(re->sLoadError, "");
  EXPECT_EQ(m->GetText(re), "Title\nBody text");
  EXPECT_EQ(m->CanUndo(re), 0);
  select(0, 5);
  EXPECT_EQ(m->GetFontStyle(re), 0x100);
  EXPECT_EQ(m->GetTextColor(re), 0x0000FF);
  EXPECT_EQ(m->GetFontSize(re), 16);
  EXPECT_EQ(m->IsCentred(re), 1);
  select(7, 9);
  EXPECT_EQ(m->GetFontStyle(re), 0);

  // Into the selection only.
  select(6, 15);
  // The selection is "Body text", so the first "Title" and its line end stay in front of the
  // loaded text.
  m->LoadRTF(re, path, 1);
  EXPECT_EQ(m->GetText(re), "Title\nTitle\nBody text");

  // A missing file changes nothing; a malformed one says why and leaves the text.
  m->LoadRTF(re, home.path() + "/none.rtf", 0);
  EXPECT_EQ(m->GetText(re), "Title\nTitle\nBody text");
  // Both opened groups are left without a closing brace.
  jixtest::writeFile(home.path() + "/bad.rtf", "{\\rtf1\\ansi {\\b unclosed");
  m->LoadRTF(re, home.path() + "/bad.rtf", 0);
  EXPECT_FALSE(re->sLoadError.empty());
  EXPECT_EQ(m->GetText(re), "Title\nTitle\nBody text");

  // Plain text in UTF-16 and back.
  text("caf\xc3\xa9 \xe2\x82\xac\nline");
  m->SaveText(re, home.path() + "/memo.txt");
  const std::string raw = jixtest::readFile(home.path() + "/memo.txt");
  // Eleven characters of two bytes each, with no byte order mark and a single character for the
  // line end. The low byte comes first, so byte 6 is the é at index 3.
  ASSERT_EQ(raw.size(), 2u * 11);
  EXPECT_EQ(raw[6], '\xe9');
  m->Clear(re);
  m->LoadText(re, home.path() + "/memo.txt", 0);
  EXPECT_EQ(m->GetText(re), "caf\xc3\xa9 \xe2\x82\xac\nline");
}

TEST_F(RichEditTest, GetRtfOfLongTextAnswersAllOfItOnce) {
  std::string big;
  for (int i = 0; i < 4000; ++i) big += "line " + std::to_string(i) + "\n";
  big += "end";
  text(big);
  const std::string first = m->GetRTF(re);
  EXPECT_GT(first.size(), 4u * 4096);
  // A second call must start its result afresh and not add to the text kept from the first.
  EXPECT_EQ(m->GetRTF(re), first);
  m->Clear(re);
  m->SetRTF(re, first);
  EXPECT_EQ(m->GetText(re), big);
}

// The margins belong to the control: text put in or taken out keeps them.
TEST_F(RichEditTest, MarginsStayWhenTheContentIsReplaced) {
  guiRichSetDefaultFont(re->nGadgetNo, "DejaVu Sans Mono", 20);
  guiHideWindow(kWindow, false);
  const std::string sLine(20, 'x');
  // The character under a point 60 pixels in: 0 while the point lies in a
  // left margin of 100 pixels, several characters in without it.
  auto charAt60 = [&] { return guiRichCharFromPoint(re->nGadgetNo, 60, 10); };
  text(sLine);
  // Shows that the point lies over text while there is no margin; without this the zeros below
  // would prove nothing.
  ASSERT_GT(charAt60(), 0);
  m->SetLeftMargin(re, 100);
  ASSERT_EQ(charAt60(), 0);
  // The cases run in this order on the same editor, each starting from the text the one before
  // left.
  const struct {
    const char* sHow;
    std::function<void()> replace;
  } cases[] = {
      {"plain text", [&] { m->SetRTF(re, sLine); }},
      {"empty text", [&] { m->SetRTF(re, ""); }},
      {"rich text", [&] { m->SetRTF(re, "{\\rtf1 " + sLine + "}"); }},
      {"cleared", [&] { m->Clear(re); }},
      {"text file", [&] {
         m->SaveText(re, home.path() + "/line.txt");
         m->LoadText(re, home.path() + "/line.txt", 0);
       }},
  };
  for (const auto& c : cases) {
    c.replace();
    // An empty editor could not show whether the margin is still there, so the line is put back
    // before the point is tested.
    if (m->GetTextLength(re) == 0) m->InsertText(re, sLine);
    EXPECT_EQ(charAt60(), 0) << c.sHow;
  }
}

TEST_F(RichEditTest, AppendAndInsertText) {
  text("start");
  m->AppendText(re, " end");
  EXPECT_EQ(m->GetText(re), "start end");
  // Appended RTF is read as RTF: the "!" arrives at position 9 in bold, which reads as style
  // 0x100.
  m->AppendText(re, "{\\rtf1 {\\b !}}");
  EXPECT_EQ(m->GetText(re), "start end!");
  select(9, 10);
  EXPECT_EQ(m->GetFontStyle(re), 0x100);
  EXPECT_EQ(m->CanUndo(re), 0);
  select(0, 5);
  // The inserted text takes the place of the selected "start".
  m->InsertText(re, "begin");
  EXPECT_EQ(m->GetText(re), "begin end!");
}

TEST_F(RichEditTest, InsertedPictureBecomesPartOfTheRtf) {
  constexpr int kImage = 7701;
  ASSERT_TRUE(guiCreateImage(kImage, 2, 1, 24));
  text("pic: ");
  select(5, 5);
  EXPECT_EQ(m->InsertPicture(re, kImage), 1);
  const std::string rtf = m->GetRTF(re);
  // The picture's size is also given in twips, 15 to a pixel: 2 by 1 pixels become 30 by 15.
  EXPECT_NE(rtf.find("\\picw2\\pich1\\picwgoal30\\pichgoal15"), std::string::npos) << rtf;
  EXPECT_EQ(m->InsertPicture(re, 99999), 0);
  guiFreeImage(kImage);
}

TEST_F(RichEditTest, EmbeddedObjectCallback) {
  tyRichEditCallback* cb = m->SetOleCallback(re);
  // The callback is a member of the editor object, so it lives and ends with it, whatever its
  // reference count says.
  ASSERT_EQ(cb, &re->rCallback);
  EXPECT_EQ(cb->hWnd, re->hWnd);
  void* p = nullptr;
  EXPECT_EQ(cb->lpVtbl->QueryInterface(cb, RE_IID_RICHEDIT_CALLBACK, &p), RE_S_OK);
  EXPECT_EQ(p, cb);
  // An unknown interface must also clear the pointer, which still holds cb from the call before.
  EXPECT_EQ(cb->lpVtbl->QueryInterface(cb, "{11111111-0000-0000-C000-000000000046}", &p),
            RE_E_NOINTERFACE);
  EXPECT_EQ(p, nullptr);
  // The count stands at 1 before this call.
  EXPECT_EQ(cb->lpVtbl->AddRef(cb), 2);
  EXPECT_EQ(cb->lpVtbl->Release(cb), 1);
  EXPECT_EQ(cb->lpVtbl->Release(cb), 0);
  EXPECT_EQ(cb->lpVtbl->Release(cb), 0);  // never below, never freed
  EXPECT_EQ(cb->lpVtbl->QueryInsertObject(cb), RE_S_OK);
  EXPECT_EQ(cb->lpVtbl->DeleteObject(cb), RE_E_NOTIMPL);
}

TEST_F(RichEditTest, PrintsToPdfAndPicturesAFormattedMemo) {
  text("Act One\nThe curtain rises slowly.\nCue the house lights.\nPreset check");
  select(0, 7);
  m->SetFontSize(re, 20);
  m->SetFontStyle(re, 0x100);
  m->SetAlignment(re, 1);
  m->SetTextColor(re, 0x802000);
  m->SetSelection(re, 1, 5, 1, 12);
  m->SetFontStyle(re, 0x200 | 4);
  m->SetTextBackColor(re, 0x80FFFF);
  m->SetSelection(re, 2, 1, 3, -1);
  m->ToggleBullets(re);
  m->SetSelection(re, 2, 9, 2, 14);
  m->SetWavyUnderline(re);
  m->Deselect(re);
  guiHideWindow(kWindow, false);
  const std::string png = jixtest::artefactDir() + "/richedit-memo.png";
  ASSERT_TRUE(guiSaveWindowPNG(kWindow, png));
  // Only a rough check that a picture was written; no pixels are compared.
  EXPECT_GT(jixtest::readFile(png).size(), 1000u);

  const std::string pdf = home.path() + "/memo.pdf";
  ASSERT_TRUE(guiRichPrintToPdf(re->nGadgetNo, "Memo", pdf));
  // Checks just the signature that opens a PDF file, not the pages.
  EXPECT_EQ(jixtest::readFile(pdf).compare(0, 4, "%PDF"), 0);
}

}  // namespace
