// The find window's logic: the searchable lines built from the cues, their
// sub-cues and files, the filter each keystroke applies, the grid's columns
// and the Select button that hands the chosen cue to the window that opened
// the find window.
#include "prodeditor/fmFind.h"

#include "common/Labels.h"
#include "common/StringUtils.h"
#include "editor/fmEditTree.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/gui/GuiTextCase.h"
#include "playback/SamQueue.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"

// Turns typed text into a choice of cue. WFI_Form_Show has WFI_loadFindArray flatten the cues into
// gaFindItem, WFI_loadGrid list the lines that match the text, and WFI_setButtons read the chosen
// row back into grWFI.nSelCuePtr, which WFI_btnSelect_Click acts on. Each grid row carries an
// index into gaFindItem, so a rebuilt array must be followed by a grid load and then by
// WFI_setButtons, in that order. The lines are built in the shared record grWFI.rItem, which
// WFI_saveFindItem copies out.
std::vector<tyFindItem> gaFindItem;
// Index of the last line in use, -1 when there is none. The vector is often longer, and entries
// beyond this index are left over from earlier loads.
int gnLastFindItem = -1;
tyWFIState grWFI;

namespace {

constexpr int kMainWindow = 36, kEditorWindow = 11;
constexpr int kMenuReturn = 1, kMenuEscape = 2;
constexpr int kFindItemGrowth = 21;

tyWindowPos& savedPosition() { return windowPrefs("Find"); }

bool isAudVidCueType(const std::string& t) { return t == "F" || t == "A" || t == "P"; }
bool isAudVidSubType(const std::string& t) { return t == "A" || t == "F" || t == "I" || t == "P"; }

// With bAudVidOnly one sub-cue of a listed type is enough, and a cue without sub-cues is left out.
bool cueInScope(int i, bool bAudVidOnly) {
  if (!bAudVidOnly) return true;
  for (int j = aCue[i].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex)
    if (isAudVidCueType(aSub[j].sSubType)) return true;
  return false;
}

void startItem(int i) {
  const tyCue& c = aCue[i];
  tyFindItem& r = grWFI.rItem;
  r.nCuePtr = i;
  r.sCue = c.sCue;
  r.sPage = c.sPageNo;
  r.sMidiCue = c.sMidiCue;
  r.sDescr = c.sDescr;
  // The record still holds the previous cue's last file, which would otherwise be listed under
  // this cue.
  r.sFileName.clear();
  // A label kept by a cue that is not activated by hotkey must not be found.
  r.sHotkeyLabel = (c.nActivationMethod & JIX_ACT_HOTKEY_BIT) ? c.sHotkeyLabel : "";
}

// The lines of one sub-cue: its description when it differs, one per file.
void addSubLines(const tySub& s, bool& bSaved) {
  tyFindItem& r = grWFI.rItem;
  if (s.sSubDescr != r.sDescr) {
    // bSaved stays false because the record, about to take the new description, is itself still
    // unsaved; a file line or the end of WFI_loadFindArray saves it. A cue "Intro" whose one
    // sub-cue is "Rain", without files, gives two lines: Intro, then Rain.
    if (!bSaved) WFI_saveFindItem();
    r.sDescr = s.sSubDescr;
  }
  if (!s.bSubTypeHasAuds) return;
  for (int k = s.nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex) {
    const std::string& sFile = aAud[k].sFileName;
    // This is also the text searched, so a folder name is found only while full paths are on.
    r.sFileName = grWFI.bFullPathNames ? sFile : getFileNamePart(sFile);
    WFI_saveFindItem();
    bSaved = true;
  }
}

bool anyCueHas(JixText tyCue::*pField) {
  for (int i = 1; i <= gnLastCue; ++i)
    if (!trimBlanks(aCue[i].*pField).empty()) return true;
  return false;
}

// The count before the add is the new column's number, as columns are appended.
int addColumn(const std::string& sTitle, int nWidth) {
  const int n = guiColumnCount(gWFI.grdFindResults);
  guiAddColumn(gWFI.grdFindResults, n, sTitle, nWidth);
  return n;
}

// The columns for the answers: Cue, Page and MIDI Cue # when used,
// Description and File Name. The window layer keeps a report list's first
// column, so every later one is removed and made again after "Cue".
void rebuildColumns(bool bPages, bool bMidiCues) {
  const int g = gWFI.grdFindResults;
  guiClearGadgetItems(g);
  // Goes from last to first so that a removal does not shift the columns still to be removed.
  for (int c = guiColumnCount(g) - 1; c >= 1; --c) guiRemoveColumn(g, c);
  grWFI.nColCue = 0;
  guiSetColumnWidth(g, 0, static_cast<int>(50 * _ScaleDPI_X_));
  auto width = [](int n) { return static_cast<int>(n * _ScaleDPI_X_); };
  // -1 marks a column left out; cellText is asked only for numbers from 0 up, so it never matches.
  // With MIDI cue numbers but no pages the columns are Cue 0, MIDI 1, Description 2 and File Name
  // 3.
  grWFI.nColPage = bPages ? addColumn(Lang("Common", "Page"), width(50)) : -1;
  // The common table's key of that name (keys ignore case) reads "MIDI Cue"
  // for the cue list; this column's heading is the window's own.
  grWFI.nColMidiCue = bMidiCues ? addColumn(Lang("WFI", "MidiCue"), width(70)) : -1;
  grWFI.nColDescr = addColumn(Lang("WFI", "Description"), width(220));
  grWFI.nColFileName = addColumn(Lang("WFI", "FileName"), width(240));
  autoFitGridCol(g, grWFI.nColFileName);
  grWFI.nLastColNo = grWFI.nColFileName;
}

std::string cellText(const tyFindItem& r, int nCol) {
  if (nCol == grWFI.nColCue) return r.sCue;
  if (nCol == grWFI.nColPage) return r.sPage;
  if (nCol == grWFI.nColMidiCue) return r.sMidiCue;
  if (nCol == grWFI.nColDescr) return r.sDescr;
  if (nCol == grWFI.nColFileName) return r.sFileName;
  return "";
}

// S is lower-cased; case is ignored in every alphabet (Über found by über).
bool matches(const tyFindItem& r, const std::string& S) {
  // The hotkey label has no column, so a row can be listed without the text showing in it.
  for (const std::string* p : {&r.sCue, &r.sDescr, &r.sFileName, &r.sMidiCue, &r.sPage, &r.sHotkeyLabel})
    if (guiLowerCaseText(*p).find(S) != std::string::npos) return true;
  return false;
}

void optionsChanged() {
  WFI_loadFindArray();
  WFI_loadGrid();
  WFI_setButtons();
  guiSetActiveGadget(gWFI.txtFind);
}

}  // namespace

void WFI_Form_Show(int bModal, int nParentWindow) {
  if (!guiIsWindow(WFI) || gaWindowProps[WFI].nParentWindowNo != nParentWindow) {
    if (!createfmFind(nParentWindow)) return;
    grWFI.bNewWindow = true;
  }
  if (savedPosition().nLeft != -1) setFormPosition(WFI, savedPosition(), -1, false);
  // Asked for again while up (the show's memo window holds the main window's
  // keys): still one level, as the one close pops one.
  if (!bModal || !gaWindowProps[WFI].bModal) setWindowModal(WFI, bModal, 0, 0);
  const bool bPages = anyCueHas(&tyCue::sPageNo), bMidiCues = anyCueHas(&tyCue::sMidiCue);
  // A new window's grid has only its first column, so it needs the rest even when the two flags
  // are unchanged.
  if (grWFI.bNewWindow || bPages != grWFI.bPagesShown || bMidiCues != grWFI.bMidiCuesShown) {
    grWFI.bNewWindow = false;
    grWFI.bPagesShown = bPages;
    grWFI.bMidiCuesShown = bMidiCues;
    rebuildColumns(bPages, bMidiCues);
  }
  grWFI.nParentWindow = nParentWindow;
  grWFI.nSelCuePtr = -1;
  // The default applies once; later the last choice holds, as WFI_Form_Unload resets gWFI but not
  // grWFI.
  if (!grWFI.bOptionsSet) {
    grWFI.bAudVidOnly = true;
    grWFI.bOptionsSet = true;
  }
  const tyWFIGadgets& g = gWFI;
  // The gadgets must be set before the load below, which reads the options from them and not from
  // grWFI.
  guiSetGadgetState(grWFI.bAudVidOnly ? g.optAudVidOnly : g.optAllCues, 1);
  guiSetGadgetState(grWFI.bAudVidOnly ? g.optAllCues : g.optAudVidOnly, 0);
  guiSetGadgetState(g.chkFullPathNames, grWFI.bFullPathNames ? 1 : 0);
  guiSetGadgetText(g.txtFind, "");
  WFI_loadFindArray();
  WFI_loadGrid();
  WFI_setButtons();
  guiSetActiveGadget(g.txtFind);
  setWindowVisible(WFI, 1);
  guiSetActiveWindow(WFI);
}

void WFI_Form_Unload() {
  if (!guiIsWindow(WFI)) return;
  getFormPosition(WFI, savedPosition(), false);
  unsetWindowModal(WFI, 0);
  jixCloseWindow(WFI);
  gWFI = tyWFIGadgets();
  const int nParent = grWFI.nParentWindow;
  if (guiIsWindow(nParent)) guiSetActiveWindow(nParent);
}

void WFI_loadFindArray() {
  if (static_cast<int>(gaFindItem.size()) < gnLastCue + 1) gaFindItem.resize(static_cast<size_t>(gnLastCue) + 1);
  gnLastFindItem = -1;
  const bool bAudVidOnly = guiGetGadgetState(gWFI.optAudVidOnly) == 1;
  grWFI.bFullPathNames = guiGetGadgetState(gWFI.chkFullPathNames) == 1;
  for (int i = 1; i <= gnLastCue; ++i) {
    if (!cueInScope(i, bAudVidOnly)) continue;
    startItem(i);
    bool bSaved = false;
    for (int j = aCue[i].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex)
      if (!bAudVidOnly || isAudVidSubType(aSub[j].sSubType)) addSubLines(aSub[j], bSaved);
    // A cue that gave no file line still gets one, so it can be found by label or description.
    if (!bSaved) WFI_saveFindItem();
  }
}

void WFI_saveFindItem() {
  ++gnLastFindItem;
  // With 5 cues the array starts with at least 6 entries; if it has just 6, the seventh line,
  // index 6, makes it 27.
  if (gnLastFindItem >= static_cast<int>(gaFindItem.size())) gaFindItem.resize(gaFindItem.size() + kFindItemGrowth);
  gaFindItem[static_cast<size_t>(gnLastFindItem)] = grWFI.rItem;
}

void WFI_loadGrid() {
  const int g = gWFI.grdFindResults;
  guiClearGadgetItems(g);
  const std::string S = guiLowerCaseText(trimBlanks(guiGetGadgetText(gWFI.txtFind)));
  // No text lists nothing, rather than every line.
  if (S.empty()) return;
  for (int n = 0; n <= gnLastFindItem; ++n) {
    const tyFindItem& r = gaFindItem[static_cast<size_t>(n)];
    if (!matches(r, S)) continue;
    std::string sRow;
    for (int c = 0; c <= grWFI.nLastColNo; ++c) sRow += (c ? "\n" : "") + cellText(r, c);
    const int nRow = guiAddGadgetItem(g, -1, sRow);
    guiSetGadgetItemData(g, nRow, n);
  }
  // Selecting the first match lets Return take it without a click in the grid.
  if (guiCountGadgetItems(g) > 0 && guiGetGadgetState(g) < 0) guiSetGadgetState(g, 0);
}

void WFI_setButtons() {
  const int g = gWFI.grdFindResults;
  const int nRow = guiGetGadgetState(g);
  grWFI.nSelCuePtr = -1;
  if (nRow >= 0) {
    const int64_t n = guiGetGadgetItemData(g, nRow);
    if (n >= 0 && n <= gnLastFindItem) grWFI.nSelCuePtr = gaFindItem[static_cast<size_t>(n)].nCuePtr;
  }
  if (grWFI.nSelCuePtr >= 0) {
    guiSetGadgetText(gWFI.btnSelect, LangWithParams("WFI", "btnSelect", getCueLabel(grWFI.nSelCuePtr)));
    setEnabled(gWFI.btnSelect, 1);
  } else {
    // With no cue the text's place for its label goes, with the blank beside it.
    std::string sText = LangWithParams("WFI", "btnSelect", "");
    replaceAllText(sText, "  ", " ");
    guiSetGadgetText(gWFI.btnSelect, trimBlanks(sText));
    setEnabled(gWFI.btnSelect, 0);
  }
}

void WFI_btnSelect_Click() {
  const int c = grWFI.nSelCuePtr;
  if (c == -1) return;
  // With any other parent the window just closes.
  if (grWFI.nParentWindow == kMainWindow)
    samAddRequest("WFI_btnSelect_Click", JIX_SAM_GOTO_CUE, c);
  else if (grWFI.nParentWindow == kEditorWindow)
    nPendingNodeKey = aCue[c].nNodeKey;
  WFI_Form_Unload();
}

void WFI_txtFind_Change() {
  WFI_loadGrid();
  WFI_setButtons();
}

void WFI_EventHandler(const tyGuiEvent& ev) {
  if (ev.window != WFI) return;
  // This is a reference, and WFI_Form_Unload resets gWFI, so g must not be read after a call that
  // may close the window.
  const tyWFIGadgets& g = gWFI;
  if (ev.kind == GUI_EVENT_CLOSE_WINDOW) {
    WFI_Form_Unload();
  } else if (ev.kind == GUI_EVENT_MENU) {
    if (ev.menu == kMenuEscape) WFI_Form_Unload();
    else if (ev.menu == kMenuReturn && getEnabled(g.btnSelect)) WFI_btnSelect_Click();
  } else if (ev.kind == GUI_EVENT_GADGET) {
    const int n = ev.gadget, t = ev.type;
    if (n == g.txtFind) {
      if (t == GUI_TYPE_CHANGE) WFI_txtFind_Change();
    } else if (n == g.grdFindResults) {
      if (t == GUI_TYPE_CHANGE) {
        WFI_setButtons();
      } else if (t == GUI_TYPE_LEFT_DOUBLE_CLICK) {
        // Works the cue out from the current row first, so the click does not depend on an earlier
        // change event.
        WFI_setButtons();
        WFI_btnSelect_Click();
      }
    } else if (n == g.optAllCues || n == g.optAudVidOnly) {
      if (t != GUI_TYPE_CHANGE) return;
      // Kept for the next WFI_Form_Show; the reload itself asks the gadget.
      grWFI.bAudVidOnly = n == g.optAudVidOnly;
      optionsChanged();
    } else if (n == g.chkFullPathNames) {
      if (t != GUI_TYPE_CHANGE) return;
      grWFI.bFullPathNames = guiGetGadgetState(n) == 1;
      optionsChanged();
    } else if (t == GUI_TYPE_LEFT_CLICK) {
      if (n == g.btnSelect) WFI_btnSelect_Click();
      else if (n == g.btnCancel) WFI_Form_Unload();
      else if (n == g.btnHelp) displayHelpTopic("find_cue.htm");
    }
  }
}
