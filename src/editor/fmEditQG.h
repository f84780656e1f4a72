#pragma once
// The go-to-cue sub-cue editor: shows a type-G sub-cue's target cue in the
// panel windows/SubPanels.h lays out and stores the operator's choice under
// undo. Also what the memo, go-to, enable/disable and lighting panels
// share. Main thread only.
#include <string>

#include "model/EditorPanels.h"

void WQG_Form_Load();
void WQG_drawForm();
void displaySubG(int pSubPtr);
void WQG_EventHandler();
bool WQG_valGadget(int nGadgetNo);
bool WQG_formValidation();
void WQG_adjustForSplitterSize();
void WQG_cboCueToGoTo_Click();
// The panel's procedures on the editor's switchboard.
void registerPanelG();

// What the one-field panels share: the scroll area's inner height follows
// its visible height, never below 448 scaled pixels, and the detail
// container fills it below its own top.
void adjustSimpleSubPanel(int nSca, int nDetail);
// A combo's change is the operator's only while it holds the focus; the
// program's own fillings report changes too.
bool operatorChoice(int nCombo);
// The sub header's validated fields of a panel (description and relative
// start); any other field is valid. False while the field stays marked.
struct tySubPanelFrame;
bool headerFieldValid(const tySubPanelFrame& f, int nGadgetNo);

// A panel's own procedures on the editor's switchboard; its display runs
// after the switchboard's own display of the shared sub header.
void registerOwnProcs(int nPanelNo, const tyEditorPanelProcs& rOwn, void (**pfnHeader)(int, int, int));
template <int kPanelNo, void (*fnDisplay)(int)>
void registerSubPanel(tyEditorPanelProcs rOwn) {
  static void (*fnHeader)(int, int, int) = nullptr;
  rOwn.displaySub = [](int pSubPtr, int a, int b) {
    if (fnHeader) fnHeader(pSubPtr, a, b);
    fnDisplay(pSubPtr);
  };
  registerOwnProcs(kPanelNo, rOwn, &fnHeader);
}

// The cue whose combo text (label, two blanks, description) equals the
// text, the edited cue included; -1 for none.
int cueForComboText(const std::string& sText);
