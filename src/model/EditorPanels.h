#pragma once
// The switchboard of the editor's detail panels: the production properties,
// the cue properties with, below them in splEditH, the panel of the shown
// sub-cue's type. Panels are created on first use; exactly one arrangement is
// visible at a time; validation is routed to the right panel.
#include <string>

constexpr int JIX_EDITOR_PANEL_PROD = 1000;
constexpr int JIX_EDITOR_PANEL_CUE = 1001;
constexpr int JIX_EDITOR_PANEL_FIRST_SUB = 1002;  // "QA"; "QU" is 1016
constexpr int JIX_EDITOR_PANEL_COUNT = 17;

// The procedures of one panel. A panel fills its record when its own code
// lands; a missing procedure does nothing (and validation then passes).
struct tyEditorPanelProcs {
  void (*formLoad)() = nullptr;                      // WQx_Form_Load
  bool (*valGadget)(int nGadgetNo) = nullptr;        // WQx_valGadget
  bool (*formValidation)() = nullptr;                // WQx_formValidation
  void (*adjustForSplitterSize)() = nullptr;         // WQx_adjustForSplitterSize
  void (*displaySub)(int pSubPtr, int nArg1, int nArg2) = nullptr;  // displaySubx
};

// One detail component.
struct tyEditorPanel {
  std::string sCode;      // "Prod", "Cue", "QA" ... "QU"
  int nPanelNo = 0;       // what the panel's controls record as nEditorPanelNo
  std::string sWindowCode;
  int nColorItem = 0;     // colour-scheme item of the panel's controls
  int nContainer = 0;     // the shown gadget (cue area: splEditH); set by Form_Load
  int nSpecialContainer = 0;  // cntSpecialQA / cntSpecialQF
  bool bLoaded = false;
  bool bVisible = false;
  tyEditorPanelProcs procs;
};

// Index 0 production, 1 cue area, 2 ... 16 the sub-cue panels A ... U.
extern tyEditorPanel gaEditorPanel[JIX_EDITOR_PANEL_COUNT];
// The type letter of the shown sub-cue panel, empty for none.
extern std::string gsEditorSubType;
// The options window's single-control validation.
extern bool (*gpfnWOP_valGadget)(int nGadgetNo);

// The record of a code ("Prod", "Cue", "QA" ...) or of a panel number; nullptr
// for none.
tyEditorPanel* editorPanelForCode(const std::string& sCode);
tyEditorPanel* editorPanelForNo(int nPanelNo);

void displaySub(int pSubPtr, int nArg1, int nArg2);
void setEditorComponentVisible(const std::string& sCode);
void createfmEditSubIfReqd(const std::string& sSubType);
void closeEditorForms();
// The panel's gadgets (those numbered nFirstGadget on) in its colours.
void colorEditorComponent(int nPanelNo, int nFirstGadget = 4097);
bool commonValidation();
bool validateAll();
void adjustEditorDetailsForSplitterSize();
void getSubTypeFileLabel(int nGadget, int pSubPtr);
