/*
 * Ties the cue editor's core to its sub-cue panels through gaEditorPanel, whose entries hold the
 * procedures the editor calls for each panel. registerEditorPanels fills that table before any of
 * those procedures can be reached: first the shared frame-and-header versions, then each panel's
 * own registration. Events then come in through editorSubPanelEvent, which picks a handler by
 * panel and runs the shared header step for some panels only. The rest supports this with display
 * flags, gadget lookup, the editor's tool windows, undo records for item order, and description
 * fields kept in step with the tree.
 */
#include "editor/EditorShared.h"
#include "editor/fmEditQI.h"
#include "editor/fmEditQL.h"
#include "editor/fmEditQP.h"
#include "editor/fmEditQQ.h"
#include "editor/fmEditQR.h"
#include "editor/fmEditQS.h"
#include "editor/fmEditQU.h"

#include "audio/AudOpen.h"
#include "audio/FileFormat.h"
#include "common/Labels.h"
#include "common/StringUtils.h"
#include "common/TimeText.h"
#include "common/MenuItems.h"
#include "dialogs/fmCollectFiles.h"
#include "dialogs/fmExport.h"
#include "dialogs/fmImport.h"
#include "dialogs/fmImportCSV.h"
#include "dialogs/fmImportDevs.h"
#include "devmap/DevMapHandler.h"
#include "editor/fmEditQE.h"
#include "editor/fmEditQG.h"
#include "editor/fmEditQJ.h"
#include "editor/fmEditQK.h"
#include "editor/fmEditQM.h"
#include "prodeditor/fmEditProd.h"
#include "prodeditor/fmBulkEdit.h"
#include "prodeditor/fmCopyProps.h"
#include "prodeditor/fmLabelChange.h"
#include "prodeditor/fmMultiCueCopyEtc.h"
#include "prodfile/CueFileValues.h"
#include "graph/Graph2.h"
#include "mainwin/CueGrid.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "model/EditorPanels.h"
#include "model/ProdTree.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"
#include "prodfile/CueFileHandler.h"
#include "startup/Lang.h"
#include "ui/PreWindows.h"
#include "windows/AudFilePanelBuilder.h"
#include "windows/SubPanelFrame.h"
#include "editor/fmEditQA.h"
#include "windows/SubPanels.h"

// Atomic, so threads may set and read these three without a lock. Each is atomic only by itself: a
// reader can see the message flag and the message time from different moments.
std::atomic<bool> gbEditDisplayRefreshReqd{false};
std::atomic<bool> gbEditMessageShown{false};
std::atomic<int64_t> gqEditMessageTime{0};
// Code that sets this saves the old value and puts it back, as setEditorSubDescrField does, so a
// nested use cannot end an outer panel fill early.
bool gbInDisplaySub = false;
bool gbInDisplayDevRows = false;
bool gbEditorDisplayRefreshReqd = false;
int gnWEDLastCueOrSubState = 0;
int gnWEDLastAudState = 0;
bool gbWETExpandCollapsePending = false;
bool gbWQDevCboIgnoreChanges = false;
std::atomic<bool> gbTransportClicked{false};

// ---- The sub-cue panels: each is its frame and header (windows/SubPanelFrame.h).
namespace {

struct tyPanelNames {
  const char* sType;
  const char* sSca;
  const char* sDetail;
};
constexpr tyPanelNames kPanels[JIX_SUB_PANEL_COUNT] = {
    {"A", "scaSlideShow", "cntSubDetailA"},   {"E", "scaMemo", "cntSubDetailE"},
    {"F", "scaSoundFile", "cntSubDetailF"},   {"G", "scaGoTo", "cntSubDetailG"},
    {"I", "scaLiveInput", "cntSubDetailI"},   {"J", "scaEnableDisable", "cntSubDetailJ"},
    {"K", "scaLighting", "cntSubDetailK"},    {"L", "scaLevelChange", "cntSubDetailL"},
    {"M", "scaCtrlSend", "cntSubDetailM"},    {"P", "scaPlaylist", "cntSubDetailP"},
    {"Q", "scaCallCue", "cntSubDetailQ"},     {"R", "scaRunProg", "cntSubDetailR"},
    {"S", "scaSFRCues", "cntSubDetailS"},     {"T", "scaSetPos", "cntSubDetailT"},
    {"U", "scaMTCCue", "cntSubDetailU"}};
constexpr int kFirstSubPanel = 1002;

// The row index is a template argument, so each panel gets a plain function of its own that needs
// no captured state. The frame has to be made first, because the later steps take gadget numbers
// from gaSubPanelFrame[I].
template <int I>
void formLoad() {
  // A type whose panel is built has its builder, which makes the frame too.
  if (const tySubPanelBuilder build = subPanelBuilder(kPanels[I].sType)) build();
  else createSubPanelFrame(kFirstSubPanel + I, kPanels[I].sSca, kPanels[I].sDetail);
  tySubPanelFrame& f = gaSubPanelFrame[I];
  SUB_populateCboRelStartMode(f.cboRelStartMode, kPanels[I].sType);
  tyEditorPanel& p = gaEditorPanel[2 + I];
  p.nContainer = f.scaSubPanel;
  colorEditorComponent(p.nPanelNo);
}

template <int I>
void displayHeader(int pSubPtr, int, int) {
  createfmEditSubIfReqd(kPanels[I].sType);  // as each panel's display builds its panel first
  const tySubPanelFrame& f = gaSubPanelFrame[I];
  const tySub& s = aSub[pSubPtr];
  getSubTypeFileLabel(f.lblSubCueType, pSubPtr);
  // Both text fields are compared before they are written, so a refresh that changes nothing
  // leaves the gadget alone.
  if (guiGetGadgetText(f.txtSubDescr) != s.sSubDescr) guiSetGadgetText(f.txtSubDescr, s.sSubDescr);
  setSubDescrToolTip(f.txtSubDescr);
  // A negative start time means none is set and shows as an empty field; 0 is a real time and is
  // shown.
  const std::string sRel = s.nRelStartTime >= 0 ? timeToString(s.nRelStartTime, s.nRelStartTime) : "";
  if (guiGetGadgetText(f.txtRelStartTime) != sRel) guiSetGadgetText(f.txtRelStartTime, sRel);
  SUB_setCboRelStartMode(f.cboRelStartMode, s.nRelStartMode);
}

template <int I>
bool valGadget(int nGadgetNo) {
  const tySubPanelFrame& f = gaSubPanelFrame[I];
  // Gadget numbers start at 4096, so gadget 4100 has record 4. A smaller number would index before
  // the array, and callers must rule it out. Gadgets that are not marked for validation pass at
  // once.
  if (!gaGadgetProps[nGadgetNo - 4096].bValidationReqd) return true;
  if (nGadgetNo == f.txtRelStartTime) return SUB_txtRelStartTime_Validate(f.txtRelStartTime, f.lblRelStart) != 0;
  if (nGadgetNo == f.txtSubDescr) return SUB_txtSubDescr_Validate(f.txtSubDescr) != 0;
  return true;
}

template <int I>
bool formValidation() {
  const int g = gnValidateGadgetNo;
  // With no gadget waiting (0 or less) the form counts as valid. Testing this first also keeps
  // valGadget from indexing with such a number.
  return g <= 0 || valGadget<I>(g);
}

template <int I>
void registerOne() {
  // Entries 0 and 1 belong to the WEP and WEC panels, so the sub-cue panels start at 2.
  tyEditorPanel& p = gaEditorPanel[2 + I];
  p.procs.formLoad = formLoad<I>;
  p.procs.displaySub = displayHeader<I>;
  p.procs.valGadget = valGadget<I>;
  p.procs.formValidation = formValidation<I>;
}

// Expands to one registerOne call per index, in ascending order. A run-time loop could not do
// this, since the index must be a compile-time constant.
template <int... I>
void registerAll(std::integer_sequence<int, I...>) {
  (registerOne<I>(), ...);
}

void processHeaderEvent(const tySubPanelFrame& f) {
  const int g = gnEventGadgetNo, t = gnCurrentEventType;
  if (g == f.txtDummy) return;
  if (t == GUI_TYPE_CHANGE) {
    if (g == f.cboRelStartMode) SUB_cboRelStartMode_Click(g);
    else if (g == f.txtRelStartTime) SUB_txtRelStartTime_Change();
    else if (g == f.txtSubDescr) SUB_txtSubDescr_Change(f.txtSubDescr, f.lblSubDescr);
    return;
  }
  if (t == GUI_TYPE_LOST_FOCUS && gaGadgetProps[g - 4096].bValidationReqd) {
    int n = 1;
    if (g == f.txtRelStartTime) n = SUB_txtRelStartTime_Validate(f.txtRelStartTime, f.lblRelStart);
    else if (g == f.txtSubDescr) n = SUB_txtSubDescr_Validate(f.txtSubDescr);
    // A validator returns 0 on failure, and the focus is then to go back to the field. A gadget
    // already noted is kept, so the first failure wins over later ones.
    if (!n && gnFocusGadgetAfterValidation == 0) gnFocusGadgetAfterValidation = g;
  }
}

}  // namespace

void registerEditorPanels() {
  gaEditorPanel[0].procs.formLoad = WEP_Form_Load;
  gaEditorPanel[0].procs.formValidation = [] { return WEP_formValidation() != 0; };
  gaEditorPanel[0].procs.valGadget = [](int g) { return WEP_valGadget(g) != 0; };
  gaEditorPanel[1].procs.formLoad = WEC_Form_Load;
  gaEditorPanel[1].procs.formValidation = [] { return WEC_formValidation() != 0; };
  gaEditorPanel[1].procs.valGadget = [](int g) { return WEC_valGadget(g) != 0; };
  // Has to come before the registerPanel calls: it writes four procedures into every sub-cue entry
  // and would overwrite whatever a panel had put there.
  registerAll(std::make_integer_sequence<int, JIX_SUB_PANEL_COUNT>{});
  registerPanelF();
  registerPanelL();
  registerPanelI();
  registerPanelS();
  registerPanelQ();
  registerPanelT();
  registerPanelR();
  registerPanelU();
  registerPanelA();
  registerPanelE();
  registerPanelG();
  registerPanelK();
  registerPanelJ();
  registerPanelM();
  registerPanelP();
}

// Turns the type letter into a panel number, then searches every gadget record up to
// gnLastGadgetNo and returns the first match. An unknown letter gives 0 without a search.
int subPanelGadget(const char* sType, const char* sName, int nIndex) {
  int nPanel = 0;
  for (int i = 0; i < JIX_SUB_PANEL_COUNT; i++)
    if (std::string(kPanels[i].sType) == sType) nPanel = kFirstSubPanel + i;
  if (nPanel == 0) return 0;
  for (int g = 4096; g <= gnLastGadgetNo; g++) {
    const tyGadgetProps& r = gaGadgetProps[g - 4096];
    // The guiIsGadget test passes over a record whose gadget does not exist at present.
    if (r.nEditorPanelNo == nPanel && r.sBaseName == sName && r.nArrayIndex == nIndex && guiIsGadget(g)) return g;
  }
  return 0;
}

// The panels tested first get the event whole and return, so processHeaderEvent does not run for
// them. Those at the end get the header step first and then their own handler, both for the same
// event.
void editorSubPanelEvent(tyEditorPanel& rPanel) {
  if (rPanel.nPanelNo == JIX_WQF_PANEL) {
    WQF_EventHandler();
    return;
  }
  if (rPanel.nPanelNo == JIX_WQL_PANEL) {
    WQL_EventHandler();
    return;
  }
  if (rPanel.nPanelNo == JIX_WQS_PANEL) {
    WQS_EventHandler();
    return;
  }
  if (rPanel.nPanelNo == JIX_WQQ_PANEL) {
    WQQ_EventHandler();
    return;
  }
  if (rPanel.nPanelNo == JIX_WQT_PANEL) {
    WQT_EventHandler();
    return;
  }
  if (rPanel.nPanelNo == JIX_WQR_PANEL) {
    WQR_EventHandler();
    return;
  }
  if (rPanel.nPanelNo == JIX_WQU_PANEL) {
    WQU_EventHandler();
    return;
  }
  if (rPanel.nPanelNo == JIX_WQP_PANEL) {
    WQP_EventHandler();
    return;
  }
  if (rPanel.nPanelNo == JIX_WQA_PANEL) {
    WQA_EventHandler();
    return;
  }
  if (rPanel.sCode == "QM") {
    WQM_EventHandler();
    return;
  }
  // The memo's tool bar reports its buttons as menu events.
  if (rPanel.nPanelNo == 1003 && gnCurrentEventKind == GUI_EVENT_MENU) {
    WQE_EventHandler();
    return;
  }
  if (const tySubPanelFrame* f = subPanelFrame(rPanel.nPanelNo)) processHeaderEvent(*f);
  if (rPanel.nPanelNo == 1003) WQE_EventHandler();
  else if (rPanel.nPanelNo == 1005) WQG_EventHandler();
  else if (rPanel.nPanelNo == JIX_WQI_PANEL) WQI_EventHandler();
  else if (rPanel.nPanelNo == 1007) WQJ_EventHandler();
  else if (rPanel.nPanelNo == 1008) WQK_EventHandler();
}

// A choice from the list of a control-send combo that accepts typing comes
// as a button release; over the memo's text a release or key moves its bars
// with the caret.
void editorLeftButtonReleased(int nGadgetNo) {
  if (gsEditorSubType == "M") WQM_process_cbo_click(nGadgetNo);
  else WQE_afterMouseOrKey(nGadgetNo);
}
void editorKeyReleased(int nGadgetNo) { WQE_afterMouseOrKey(nGadgetNo); }

// Items not named here are offered even when the production has no cues. Renumbering needs at
// least one cue and labels that are not frozen.
bool editorToolOffered(int nMenuItem) {
  switch (nMenuItem) {
    case WET_mnuRenumberCues: return gnLastCue > 0 && !grProd.bLabelsFrozen;
    case WET_mnuBulkEditCues:
    case WET_mnuMultiCueCopyEtc: return gnLastCue > 0;
    default: return true;
  }
}

void openEditorToolWindow(int nMenuItem) {
  switch (nMenuItem) {
    case WET_mnuImportCues: WIM_Form_Show(1); break;
    case WET_mnuImportCSV: WIC_Form_Show(1); break;
    case WET_mnuImportDevs: WID_Form_Show(1); break;
    case WET_mnuExportCues: WEX_Form_Show(1); break;
    case WET_mnuRenumberCues: WLC_Form_Show(1); break;
    case WET_mnuBulkEditCues: WBE_Form_Show(1); break;
    case WET_mnuCopyProps: WCP_Form_Show(1); break;
    case WET_mnuMultiCueCopyEtc: WMC_Form_Show(1); break;
    default: break;
  }
}

// Must run before the order changes, since it follows the links as they stand. A chain 4, 7, 5
// gives three pairs in that order, each with its item's undo handle; a negative index ends the
// chain, and an empty chain gives an empty list.
std::vector<std::pair<int, int>> preChangeItemLinks(int pSubPtr, const char* sDescr) {
  std::vector<std::pair<int, int>> a;
  for (int k = aSub[pSubPtr].nFirstAudIndex; k >= 0; k = aAud[k].nNextAudIndex)
    a.emplace_back(k, preChangeAudL(aAud[k].nAudNo, sDescr, k));
  return a;
}

// Works from the saved list, not the chain, which may by now run in another order. An item that
// has ceased to exist is passed over.
void postChangeItemLinks(const std::vector<std::pair<int, int>>& aLinks) {
  for (const auto& [k, nUndo] : aLinks)
    if (aAud[k].bExists) postChangeAudL(nUndo, aAud[k].nAudNo, k);
}

void setEditorSubDescrField(int pSubPtr) {
  // Only the sub-cue being edited has its description on show; for another one neither the field
  // nor the tree node is touched.
  if (pSubPtr != nEditSubPtr || pSubPtr <= 0) return;
  // Panel codes are "Q" plus the type letter, so type F looks up "QF". Without such a panel, its
  // frame or its text gadget, the function leaves before the tree node is updated.
  const tyEditorPanel* p = editorPanelForCode("Q" + aSub[pSubPtr].sSubType);
  const tySubPanelFrame* f = p ? subPanelFrame(p->nPanelNo) : nullptr;
  if (!f || !guiIsGadget(f->txtSubDescr)) return;
  const bool bWas = gbInDisplaySub;
  gbInDisplaySub = true;
  guiSetGadgetText(f->txtSubDescr, aSub[pSubPtr].sSubDescr);
  setSubDescrToolTip(f->txtSubDescr);
  gbInDisplaySub = bWas;
  WET_setSubNodeText(pSubPtr);
}

void setEditorCueDescrField(int pCuePtr) {
  if (pCuePtr != nEditCuePtr || !guiIsGadget(gWEC.txtDescr)) return;
  // Same save and restore as for the sub-cue field, with the cue panel's own flag.
  const bool bWas = gbInDisplayCue;
  gbInDisplayCue = true;
  guiSetGadgetText(gWEC.txtDescr, aCue[pCuePtr].sDescr);
  gbInDisplayCue = bWas;
  WET_setCueNodeText(pCuePtr);
}

// ---- Video and image panel: the preview's target and the filling mark.
bool gbPreviewOnOutputScreen = false;
bool gbWQAFillingPanel = false;

// ---- Playlist preview: the test mode and its segment, kept from one playlist to the next.
// The segment is only ever worked out from the mode, also when another
// production is opened: set back on its own, the list times shown would count
// whole files while a segment mode is still the one chosen.
int gnPLTestMode = 0;
int gnPLTestSegment = -1;

