// The memo's rich text: the formatting tool bar and its pictures, the
// status bar (line, column, word count, font), the colour and font
// choices, and an edit of the text stored as RTF under undo with the
// sub-cue's default description taken from its first line.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "common/MenuItems.h"
#include "common/StringUtils.h"
#include "common/TextNum.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQE.h"
#include "editor/fmEditTree.h"
#include "model/ProdTree.h"
#include "model/EditorPanels.h"
#include "mainwin/CueGrid.h"
#include "model/CueCommon.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"
#include "platform/gui/GuiRichEdit.h"
#include "startup/Defaults.h"
#include "startup/Lang.h"
#include "ui/IconDrawing.h"
#include "ui/PreWindows.h"
#include "ui/RichEdit.h"
#include "windows/EditorBuilders.h"
#include "windows/SubPanels.h"

namespace {

// The selection's size in points as the status bar shows it: a half point
// (10.5) as it is, not cut to the whole points the font dialog takes.
std::string pointsText(RichEditObject* o) {
  const double dPoints = guiRichGetFontSize(o->lpVtbl->GetGadget(o));
  const double dWhole = std::floor(dPoints);
  return dPoints == dWhole ? std::to_string(static_cast<int>(dWhole)) : fixedText(dPoints, 1);
}

using icons::col;
using icons::DARK;
using icons::tyPen;

// The editor object's font style words and alignments.
constexpr int kBold = 0x100, kItalic = 0x200, kUnderline = 0x4, kStrikeOut = 0x8;
constexpr int kAlignLeft = 0, kAlignCentre = 1, kAlignRight = 2;

bool editingE() { return nEditSubPtr > 0 && aSub[nEditSubPtr].bSubTypeE; }
RichEditObject* memo() { return gWQE.rchMemoObject; }

// The tool bar's items in their order; 0 stands for a separator.
struct tyTool {
  int nItem;
  const char* sTipKey;
  bool bToggle;
};
constexpr tyTool kTools[] = {
    {252, "tbPageColor", false}, {253, "tbTextBackColor", false}, {254, "tbTextColor", false},
    {WQE_mnu_Font, "tbFont", false}, {WQE_mnu_Bold, "tbBold", true}, {WQE_mnu_Italic, "tbItalic", true},
    {WQE_mnu_Underline, "tbUnderline", true}, {0, "", false},
    {WQE_mnu_Cut, "tbCut", false}, {WQE_mnu_Copy, "tbCopy", false}, {WQE_mnu_Paste, "tbPaste", false},
    {0, "", false}, {WQE_mnu_SelectAll, "tbSelectAll", false}, {0, "", false},
    {WQE_mnu_Undo, "tbUndo", false}, {WQE_mnu_Redo, "tbRedo", false}, {0, "", false},
    {WQE_mnu_Left, "tbLeft", false}, {WQE_mnu_Center, "tbCenter", false}, {WQE_mnu_Right, "tbRight", false},
    {0, "", false}, {WQE_mnu_Indent, "tbIndent", false}, {WQE_mnu_Outdent, "tbOutdent", false},
    {0, "", false}, {WQE_mnu_List, "tbList", false}};

// The pictures 7000 to 7019 of the tool bar, by item: 252 -> 7000 ... (255 -> 7003,
// 257 -> 7005 ...), so picture n + 7000 - 252 belongs to item n.
std::array<int, 20> gaMemoImage{};
int imageFor(int nItem) { return gaMemoImage[static_cast<size_t>(nItem - 252)]; }

constexpr int64_t kMemoYellow = col(254, 255, 153);
constexpr int64_t kBlack = col(0, 0, 0);

void drawLines(const tyPen& p, const double aLeft[4], const double aWidth[4]) {
  for (int i = 0; i < 4; i++) p.box(aLeft[i], 3 + 3 * i, aWidth[i], 1.2, DARK);
}

void drawMemoPicture(int n) {
  const tyPen p;
  switch (n) {
    case 0: p.box(0, 0, 16, 16, kBlack); p.box(1, 1, 14, 14, kMemoYellow); break;
    case 1: p.box(2, 2, 12, 12, col(255, 230, 0)); icons::centredText(8, 8, "ab", DARK); break;
    case 2: icons::centredText(8, 6, "A", DARK); p.box(2, 12, 12, 3, icons::RED); break;
    case 3: icons::centredText(8, 8, "F", DARK); break;
    case 5: p.circle(4.5, 12, 2.5, DARK); p.circle(11.5, 12, 2.5, DARK); p.line(5, 10, 11, 2, DARK); p.line(11, 10, 5, 2, DARK); break;
    case 6: p.frame(2, 2, 8, 9, DARK); p.box(6, 5, 8, 9, icons::WHITE); p.frame(6, 5, 8, 9, DARK); break;
    case 7: p.box(3, 3, 10, 12, col(200, 160, 90)); p.box(5, 6, 8, 8, icons::WHITE); p.box(6, 1.5, 4, 3, icons::GREY); break;
    case 8: p.tri(1, 7, 6, 3, 6, 11, DARK); p.box(6, 6, 6, 2, DARK); p.box(11, 6, 2, 7, DARK); break;
    case 9: p.tri(15, 7, 10, 3, 10, 11, DARK); p.box(4, 6, 6, 2, DARK); p.box(3, 6, 2, 7, DARK); break;
    case 10: icons::centredText(8, 8, "B", kBlack); break;
    case 11: icons::centredText(8, 8, "I", kBlack); break;
    case 12: icons::centredText(8, 7, "U", kBlack); p.box(4, 14, 8, 1, kBlack); break;
    case 13: { const double l[4] = {2, 2, 2, 2}, w[4] = {12, 8, 12, 8}; drawLines(p, l, w); break; }
    case 14: { const double l[4] = {2, 4, 2, 4}, w[4] = {12, 8, 12, 8}; drawLines(p, l, w); break; }
    case 15: { const double l[4] = {2, 6, 2, 6}, w[4] = {12, 8, 12, 8}; drawLines(p, l, w); break; }
    case 16: p.frame(1, 1, 14, 14, DARK); p.box(3, 3, 10, 10, col(120, 160, 230)); break;
    case 17: { const double l[4] = {2, 7, 7, 2}, w[4] = {12, 7, 7, 12}; drawLines(p, l, w); p.tri(2, 5, 5, 7.5, 2, 10, DARK); break; }
    case 18: { const double l[4] = {2, 7, 7, 2}, w[4] = {12, 7, 7, 12}; drawLines(p, l, w); p.tri(5, 5, 2, 7.5, 5, 10, DARK); break; }
    case 19: for (int i = 0; i < 3; i++) { p.circle(3, 4 + 4 * i, 1.3, DARK); p.box(6, 3.5 + 4 * i, 8, 1.2, DARK); } break;
    default: break;  // 4 is loaded for completeness, the bar has no item for it
  }
}

void setItemStates() {
  RichEditObject* o = memo();
  const int tb = gWQE.tbMemo;
  if (!o || !guiIsGadget(tb)) return;
  const int nStyle = o->lpVtbl->GetFontStyle(o);
  guiSetToolBarButtonState(tb, WQE_mnu_Bold, (nStyle & kBold) != 0);
  guiSetToolBarButtonState(tb, WQE_mnu_Italic, (nStyle & kItalic) != 0);
  guiSetToolBarButtonState(tb, WQE_mnu_Underline, (nStyle & kUnderline) != 0);
}

// The style the three toggles now ask for, strike-out cleared.
int toggledStyle() {
  const int tb = gWQE.tbMemo;
  int n = 0;
  if (guiGetToolBarButtonState(tb, WQE_mnu_Bold)) n |= kBold;
  if (guiGetToolBarButtonState(tb, WQE_mnu_Italic)) n |= kItalic;
  if (guiGetToolBarButtonState(tb, WQE_mnu_Underline)) n |= kUnderline;
  return n;
}

// One of the three memo colours: the dialog opened on the stored colour; a
// new colour is stored, applied and becomes the next memo's. It has no undo
// item, yet it is an edit: the production is left to be saved.
void chooseColour(const char* sTipKey, int tySub::*pField, int tyLastMemo::*pLast, bool bPage) {
  if (!editingE()) return;
  tySub& s = aSub[nEditSubPtr];
  const int nChosen = guiColorRequester(Lang("WQE", sTipKey), s.*pField);
  if (nChosen < 0 || nChosen == s.*pField) return;
  s.*pField = nChosen;
  RichEditObject* o = memo();
  if (bPage) {
    o->lpVtbl->SetBackColor(o, nChosen);
  } else if (pField == &tySub::nMemoTextColor) {
    o->lpVtbl->SetTextColor(o, nChosen);
    guiRichSetPlainTextColor(gWQE.rchMemo, nChosen);  // and text naming no colour
  } else {
    o->lpVtbl->SetTextBackColor(o, nChosen);
    guiRichSetPlainTextBackColor(gWQE.rchMemo, nChosen);  // and text naming no background
  }
  // On selected text the colour is an edit of the text, stored now: the
  // text box's own change event is taken only while it has the focus.
  if (!bPage) WQE_rchMemo_Change();
  grLastMemo.*pLast = nChosen;
  noteChangeWithoutUndo();
  WET_setEditorButtons();
}

// The content the display loaded, while the operator has not changed it.
std::string gsRtfAsShown;
bool gbUntouched = false;

// Rich-text styles (0x100 bold ...) and the font dialog's (1 bold ...).
int dialogStyle(int nRich) {
  return ((nRich & kBold) ? GUI_FONT_BOLD : 0) | ((nRich & kItalic) ? GUI_FONT_ITALIC : 0) |
         (nRich & (kUnderline | kStrikeOut));
}
int richStyle(int nDialog) {
  return ((nDialog & GUI_FONT_BOLD) ? kBold : 0) | ((nDialog & GUI_FONT_ITALIC) ? kItalic : 0) |
         (nDialog & (GUI_FONT_UNDERLINE | GUI_FONT_STRIKEOUT));
}

}  // namespace

void WQE_catchImages() {
  for (int i = 0; i < 20; i++) icons::loadPicture(gaMemoImage[static_cast<size_t>(i)], 16, 16, [i] { drawMemoPicture(i); });
}

int WQE_createToolbar() {
  WQE_catchImages();
  const int tb = jixToolBarGadget("tbMemo");
  for (const tyTool& t : kTools) {
    if (t.nItem == 0) {
      guiAddToolBarSeparator(tb);
      continue;
    }
    guiAddToolBarButton(tb, t.nItem, imageFor(t.nItem), t.bToggle);
    guiToolBarButtonToolTip(tb, t.nItem, Lang("WQE", t.sTipKey));
  }
  guiDisableToolBarButton(tb, WQE_mnu_Undo, true);
  guiDisableToolBarButton(tb, WQE_mnu_Redo, true);
  return tb;
}

int WQE_createStatusBar() {
  const int n = jixStatusBarGadget("sbMemo");
  for (int w : {80, 80, 80, 140, GUI_STATUSBAR_REST}) guiAddStatusBarField(n, w);
  return n;
}

void WQE_setStatusbarText() {
  const int sb = gWQE.sbMemo;
  if (!guiIsGadget(sb)) return;
  RichEditObject* o = memo();
  if (!o) {
    guiSetStatusBarText(sb, 0, grWQE.sStatusLine + "1");
    guiSetStatusBarText(sb, 1, grWQE.sStatusCol + "1");
    guiSetStatusBarText(sb, 2, grWQE.sStatusCount + "0");
    guiSetStatusBarText(sb, 3, " ");
    guiSetStatusBarText(sb, 4, grWQE.sStatusZoom + "100%");
    return;
  }
  const tyRichEditMethods* m = o->lpVtbl;
  // The font is named before its value, as the other fields are, and the
  // zoom is written too: a bare font name read as stray text, and an empty
  // zoom field as a broken one.
  guiSetStatusBarText(sb, 0, grWQE.sStatusLine + std::to_string(m->GetCaretLine(o)));
  guiSetStatusBarText(sb, 1, grWQE.sStatusCol + std::to_string(m->GetCaretColumn(o)));
  guiSetStatusBarText(sb, 2, grWQE.sStatusCount + std::to_string(m->CountWords(o)));
  guiSetStatusBarText(sb, 3, grWQE.sStatusFont + m->GetFontName(o) + "(" + pointsText(o) + ")");
  guiSetStatusBarText(sb, 4, grWQE.sStatusZoom + std::to_string(m->GetZoom(o)) + "%");
}

void WQE_updateToolbar() {
  RichEditObject* o = memo();
  const int tb = gWQE.tbMemo;
  if (!o || !guiIsGadget(tb)) return;
  setItemStates();
  guiSetToolBarButtonState(tb, WQE_mnu_Left, o->lpVtbl->IsAlignedLeft(o) != 0);
  guiSetToolBarButtonState(tb, WQE_mnu_Center, o->lpVtbl->IsCentred(o) != 0);
  guiSetToolBarButtonState(tb, WQE_mnu_Right, o->lpVtbl->IsAlignedRight(o) != 0);
}

void WQE_mnuPageColor() { chooseColour("tbPageColor", &tySub::nMemoPageColor, &tyLastMemo::nMemoPageColor, true); }
void WQE_mnuTextBackColor() {
  chooseColour("tbTextBackColor", &tySub::nMemoTextBackColor, &tyLastMemo::nMemoTextBackColor, false);
}
void WQE_mnuTextColor() { chooseColour("tbTextColor", &tySub::nMemoTextColor, &tyLastMemo::nMemoTextColor, false); }

void WQE_mnuFont() {
  RichEditObject* o = memo();
  if (!o) return;
  const tyRichEditMethods* m = o->lpVtbl;
  // Text without a colour of its own shows in the memo's text colour, and
  // keeps following it unless the operator picks another colour here.
  const bool bOwnColour = guiRichGetTextColor(gWQE.rchMemo) >= 0 || !editingE();
  const int nShown = bOwnColour ? m->GetTextColor(o) : aSub[nEditSubPtr].nMemoTextColor;
  const int nShownPoints = m->GetFontSize(o), nShownStyle = dialogStyle(m->GetFontStyle(o));
  int nColour = nShown, nStyle = nShownStyle, nPoints = nShownPoints;
  const std::string sShownFace = m->GetFontName(o);
  std::string sFace = sShownFace;
  if (!guiFontEffectsRequester(Lang("WQE", "tbFont"), sFace, nPoints, nStyle, nColour)) return;
  // The dialog shows one face, style and colour, those of the selection's
  // first character, in whole points: what is left as it opened keeps the
  // text's own (10.5 points stays 10.5, a second face, a plain word after a
  // bold one, a word in another colour stay as they were).
  if (sFace != sShownFace) m->SetFontName(o, sFace);
  if (nPoints != nShownPoints) m->SetFontSize(o, nPoints);
  if (nStyle != nShownStyle) m->SetFontStyle(o, richStyle(nStyle));
  if (nColour != nShown) m->SetTextColor(o, nColour);
  setItemStates();
  // The new format is an edit of the text like any other.
  if (editingE()) WQE_rchMemo_Change();
}

void WQE_toolbarAction(int nItem) {
  RichEditObject* o = memo();
  if (!o) return;
  const tyRichEditMethods* m = o->lpVtbl;
  switch (nItem) {
    case 252: WQE_mnuPageColor(); return;
    case 253: WQE_mnuTextBackColor(); return;
    case 254: WQE_mnuTextColor(); return;
    case WQE_mnu_Font: WQE_mnuFont(); return;
    case WQE_mnu_Bold:
    case WQE_mnu_Italic:
    case WQE_mnu_Underline: m->SetFontStyle(o, toggledStyle()); break;
    case WQE_mnu_Cut: m->Cut(o); break;
    case WQE_mnu_Copy: m->Copy(o); break;
    case WQE_mnu_Paste: m->Paste(o); break;
    case WQE_mnu_SelectAll: m->SelectAll(o); break;
    case WQE_mnu_Undo:
      m->Undo(o);
      guiDisableToolBarButton(gWQE.tbMemo, WQE_mnu_Redo, false);
      break;
    case WQE_mnu_Redo: m->Redo(o); break;
    case WQE_mnu_Left: m->SetAlignment(o, kAlignLeft); break;
    case WQE_mnu_Center: m->SetAlignment(o, kAlignCentre); break;
    case WQE_mnu_Right: m->SetAlignment(o, kAlignRight); break;
    case WQE_mnu_Indent: m->Indent(o, 10.0); break;
    case WQE_mnu_Outdent: m->Outdent(o, 10.0); break;
    case WQE_mnu_List: m->ToggleBullets(o); break;
    default: return;
  }
  // A format or a cut changes the text as typing does.
  if (editingE()) WQE_rchMemo_Change();
}

void WQE_rchMemo_Change() {
  const std::string sMemo = Lang("WQE", "lblMemo");
  if (!editingE() || !memo()) return;
  RichEditObject* o = memo();
  tySub& s = aSub[nEditSubPtr];
  const std::string sRtf = o->lpVtbl->GetRTF(o);
  if (gbUntouched && sRtf == gsRtfAsShown) return;
  gbUntouched = false;
  if (sRtf != s.sMemoRTFText) {
    const int nItem = preChangeSubS(s.sMemoRTFText, sMemo);
    s.sMemoRTFText = sRtf;
    WQE_resetSubDescrIfReqd();
    postChangeSubS(nItem, sRtf);
  }
  WQE_setStatusbarText();
  guiDisableToolBarButton(gWQE.tbMemo, WQE_mnu_Undo, o->lpVtbl->CanUndo(o) == 0);
  WQE_updateToolbar();
}

void noteMemoShown(const std::string& sRtf) {
  gsRtfAsShown = sRtf;
  gbUntouched = true;
}

std::string memoDefaultDescr(const std::string& sPlainText) {
  std::string s = trimBlanks(sPlainText), sLines;
  for (size_t i = 0; i < s.size(); i++) {
    if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') continue;
    sLines += s[i] == '\r' ? '\n' : s[i];
  }
  // The first line with something on it: a line of blanks reads as empty,
  // and would name the sub-cue (and its cue) with blanks.
  std::string sFirst;
  for (size_t nStart = 0; sFirst.empty() && nStart < sLines.size();) {
    const size_t nEnd = std::min(sLines.find('\n', nStart), sLines.size());
    sFirst = trimBlanks(sLines.substr(nStart, nEnd - nStart));
    nStart = nEnd + 1;
  }
  if (sFirst.empty()) return "";
  // Forty characters: an accented letter, several bytes, counts as one.
  if (charCount(sFirst) > 40) sFirst = trimBlanks(leftChars(sFirst, 40)) + "...";
  return sFirst;
}

void WQE_resetSubDescrIfReqd() {
  if (!editingE() || !memo()) return;
  tySub& s = aSub[nEditSubPtr];
  if (!s.bDefaultSubDescr) return;
  const std::string sOld = s.sSubDescr;
  const std::string sNew = memoDefaultDescr(memo()->lpVtbl->GetText(memo()));
  if (sNew.empty()) return;
  s.sSubDescr = sNew;
  if (guiGetGadgetText(gWQE.txtSubDescr) == sNew) return;
  const bool bWas = gbInDisplaySub;
  gbInDisplaySub = true;  // the field's change is not the operator's edit
  guiSetGadgetText(gWQE.txtSubDescr, sNew);
  gbInDisplaySub = bWas;
  setSubDescrToolTip(gWQE.txtSubDescr);
  WET_setSubNodeText(nEditSubPtr);
  const std::string sCueBefore = aCue[nEditCuePtr].sDescr;
  promoteSubDescrIfReqd(sOld, Lang("WQE", "lblMemo"));
  if (aCue[nEditCuePtr].sDescr != sCueBefore) loadGridRow(nEditCuePtr);
  else if (aCue[nEditCuePtr].nFirstSubIndex != nEditSubPtr || s.nNextSubIndex > 0) WET_setCueNodeText(nEditCuePtr);
}

void WQE_afterMouseOrKey(int nActiveGadget) {
  if (gsEditorSubType != "E" || nActiveGadget == 0 || nActiveGadget != gWQE.rchMemo) return;
  WQE_setStatusbarText();
  WQE_updateToolbar();
}
