#include "editor/Pending.h"

#include "audio/AudOpen.h"
#include "audio/FileFormat.h"
#include "common/Labels.h"
#include "common/StringUtils.h"
#include "common/TimeText.h"
#include "common/MenuItems.h"
#include "dialogs/Pending.h"
#include "editor/fmEditQM.h"
#include "prodeditor/Pending.h"
#include "prodfile/CueFileValues.h"
#include "graph/Graph2.h"
#include "mainwin/CueGrid.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/Pending.h"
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
#include "windows/SubPanels.h"

std::atomic<bool> gbEditDisplayRefreshReqd{false};
std::atomic<bool> gbEditMessageShown{false};
std::atomic<int64_t> gqEditMessageTime{0};
// No control-send panel exists yet, so there are no message texts to clear.
void WQM_clearMessages() {}
bool gbInDisplaySub = false;
bool gbInDisplayDevRows = false;
std::function<int(int)> gfnCheckDataChanged;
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
  if (guiGetGadgetText(f.txtSubDescr) != s.sSubDescr) guiSetGadgetText(f.txtSubDescr, s.sSubDescr);
  setSubDescrToolTip(f.txtSubDescr);
  const std::string sRel = s.nRelStartTime >= 0 ? timeToString(s.nRelStartTime, s.nRelStartTime) : "";
  if (guiGetGadgetText(f.txtRelStartTime) != sRel) guiSetGadgetText(f.txtRelStartTime, sRel);
  SUB_setCboRelStartMode(f.cboRelStartMode, s.nRelStartMode);
}

template <int I>
bool valGadget(int nGadgetNo) {
  const tySubPanelFrame& f = gaSubPanelFrame[I];
  if (!gaGadgetProps[nGadgetNo - 4096].bValidationReqd) return true;
  if (nGadgetNo == f.txtRelStartTime) return SUB_txtRelStartTime_Validate(f.txtRelStartTime, f.lblRelStart) != 0;
  if (nGadgetNo == f.txtSubDescr) return SUB_txtSubDescr_Validate(f.txtSubDescr) != 0;
  return true;
}

template <int I>
bool formValidation() {
  const int g = gnValidateGadgetNo;
  return g <= 0 || valGadget<I>(g);
}

template <int I>
void registerOne() {
  tyEditorPanel& p = gaEditorPanel[2 + I];
  p.procs.formLoad = formLoad<I>;
  p.procs.displaySub = displayHeader<I>;
  p.procs.valGadget = valGadget<I>;
  p.procs.formValidation = formValidation<I>;
}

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
    if (!n && gnFocusGadgetAfterValidation == 0) gnFocusGadgetAfterValidation = g;
  }
}

}  // namespace

void registerEditorPanels() {
  gaEditorPanel[0].procs.formLoad = WEP_Form_Load;
  gaEditorPanel[0].procs.formValidation = [] { return WEP_formValidation() != 0; };
  gaEditorPanel[0].procs.valGadget = [](int g) { return WEP_valGadget(g) != 0; };
  gaEditorPanel[1].procs.formLoad = [] {
    WEC_Form_Load();
    gaEditorPanel[1].nContainer = gWEC.splEditH;
  };
  gaEditorPanel[1].procs.formValidation = [] { return WEC_formValidation() != 0; };
  gaEditorPanel[1].procs.valGadget = [](int g) { return WEC_valGadget(g) != 0; };
  registerAll(std::make_integer_sequence<int, JIX_SUB_PANEL_COUNT>{});
  registerPanelF();
  registerPanelM();
}

int subPanelGadget(const char* sType, const char* sName, int nIndex) {
  int nPanel = 0;
  for (int i = 0; i < JIX_SUB_PANEL_COUNT; i++)
    if (std::string(kPanels[i].sType) == sType) nPanel = kFirstSubPanel + i;
  if (nPanel == 0) return 0;
  for (int g = 4096; g <= gnLastGadgetNo; g++) {
    const tyGadgetProps& r = gaGadgetProps[g - 4096];
    if (r.nEditorPanelNo == nPanel && r.sBaseName == sName && r.nArrayIndex == nIndex && guiIsGadget(g)) return g;
  }
  return 0;
}

void editorSubPanelEvent(tyEditorPanel& rPanel) {
  if (rPanel.nPanelNo == JIX_WQF_PANEL) {
    WQF_EventHandler();
    return;
  }
  if (rPanel.sCode == "QM") {
    WQM_EventHandler();
    return;
  }
  if (const tySubPanelFrame* f = subPanelFrame(rPanel.nPanelNo)) processHeaderEvent(*f);
}

// A choice from the list of a control-send combo that accepts typing comes
// as a button release; no other panel acts on one yet, nor on a key.
void editorLeftButtonReleased(int nGadgetNo) {
  if (gsEditorSubType == "M") WQM_process_cbo_click(nGadgetNo);
}
void editorKeyReleased(int) {}
std::vector<int> editorShownPanelButtons() { return {}; }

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

void setEditorSubDescrField(int pSubPtr) {
  if (pSubPtr != nEditSubPtr || pSubPtr <= 0) return;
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
  const bool bWas = gbInDisplayCue;
  gbInDisplayCue = true;
  guiSetGadgetText(gWEC.txtDescr, aCue[pCuePtr].sDescr);
  gbInDisplayCue = bWas;
  WET_setCueNodeText(pCuePtr);
}

// ---- Audio-file panel: the requester's last item and folder.
int gnAudioFileDialogItem = -2;
std::string gsAudioFileDialogFolder;

// The preview's refresh of the panel comes with the preview transport.
void refreshFilePanelF() {}
void WQF_applyAllLevelsReqd() {}
void wqfShowState(int) {}

// ---- The audio-file panel's parts not built yet. A command only notes that
// it is not there (the combo boxes also report the program's own changes, so
// theirs stay silent); after a drag the times are shown again.
namespace {
void notYet(const char* sProc) { logNotAvailableYet(sProc); }
}  // namespace
int WQF_txtCurrPos_Validate() { return 1; }
void WQF_cboGraphDisplayMode_Click() {}
void WQF_chkAutoScroll_Click() { notYet("WQF_chkAutoScroll_Click"); }
void refreshFileInfoAfterMouseMoveF() { displayFileInfoF(0, 1); }
int WQF_WEM_Button_Click(int) { return 0; }

// ---- No video and image panel yet: it holds no timeline, images or previews.
bool gbPreviewOnOutputScreen = false;
bool gbWQAFillingPanel = false;
void samAddRequestDisplayThumbnails(int, int) {}
void displaySubAThumbnails2(int) {}
void editQAStop(int) {}
void WQA_processItemSelected(int, int, int) {}
int WQA_getItemForAud(int) { return 0; }
void WQA_setCurrentItem(int, int) {}
void WQA_updateCommonImageNo(int, int) {}
void WQA_drawPreviewImage2(int) {}
void WQA_drawPreviewPosImage2(int) {}
void WQA_clearPreviewOnOutputScreen(int) {}
void WQA_populateCboVidAudLogicalDevs() {}
void WQA_positionVideoForOption() {}
void WQA_SetTransportButtons() {}
void WQA_doSubTotals() {}
void WQA_resetSubDescrIfReqd() {}
// The file goes into the item as it stands; the panel that reads its video
// facts comes later.
void createAudTypeA(const std::string& sFileName) {
  if (nEditAudPtr <= 0) return;
  tyAud& a = aAud[nEditAudPtr];
  a.sFileName = sFileName;
  a.sStoredFileName = encodeFileName(sFileName);
  a.nFileFormat = getFileFormat(sFileName);
}

// ---- The memo panel's editor is to come: its tool bar has no buttons yet,
// its status bar its five fields, and the target-display combo no screens.
int WQE_createToolbar() { return jixToolBarGadget("tbMemo"); }
int WQE_createStatusBar() {
  const int n = jixStatusBarGadget("sbMemo");
  for (int w : {80, 80, 80, 140, GUI_STATUSBAR_REST}) guiAddStatusBarField(n, w);
  return n;
}
void WQE_populateCboMemoScreen() {}
void WQE_setPreviewBtn(int) {}
void WQE_reposMemo(int, int) { logNotAvailableYet("WQE_reposMemo"); }
void WQE_closeMemoPreviewIfReqd() {}

// ---- No live-input, control-send, level-change or playlist panel yet.
void createCueOrSubTypeI() {}
void WQI_populateCboLogicalDevs() {}
void WQI_populateCboInputLogicalDevs() {}
void editSetDisplayButtonsI() {}
void editSetDisplayButtonsM() {}
void wqmShowTestStatus() {}
// The control-send grid shows the selected row's message; the device lists,
// test buttons and capture port come with their procedures.
void WQM_grdCtrlSends_Change() {
  const int r = guiGetGadgetState(gWQM.grdCtrlSends);
  grWQM.nCtrlSendRow = r;
  buildCtrlSendMessage(r);
  WQM_fcCboMsMsgType();
  WQM_fcCboMsCommand();
}
void WQM_populateCboLogicalDev() {}
void WQM_populateCtrlSendComboBoxes() {}
void WQM_setCtrlSendTestButtons() {}
void WQM_fcMidiCapturePort() {}
// The control-send grid's row shows its message's summary: the least of what
// the grid does once its rows are kept.
void updateCtrlSendGrid(int nItem, int) {
  if (nEditSubPtr <= 0 || !guiIsGadget(gWQM.grdCtrlSends)) return;
  const int r = nItem >= 0 ? nItem : guiGetGadgetState(gWQM.grdCtrlSends);
  if (r < 0 || r >= JIX_MAX_CTRL_SEND || r >= guiCountGadgetItems(gWQM.grdCtrlSends)) return;
  guiSetGadgetItemText(gWQM.grdCtrlSends, r, aSub[nEditSubPtr].aCtrlSend[static_cast<size_t>(r)].sDisplayInfo, 1);
}
std::string gsWQMCapturedMidi;
void WQM_showMidiCapture(const std::string& sText) { gsWQMCapturedMidi = sText; }
void editStopLCSub() {}
void editSetDisplayButtonsL() {}
int lcLevelSlider(int) { return 0; }
int lcPanSlider(int) { return 0; }
std::string wqlTargetComboText() { return ""; }
void wqlShowTargetNote(const std::string&, int, int) {}
std::string buildLCCueForCBO(int pSubPtr) {
  if (pSubPtr < 0) return "";
  const tySub& s = aSub[pSubPtr];
  const tyCue& c = aCue[s.nCueIndex];
  if (s.nPrevSubIndex < 0 && s.nNextSubIndex < 0) return c.sCue + "  " + c.sDescr;
  return c.sCue + " <" + std::to_string(s.nSubNo) + ">  " + s.sSubDescr;
}
void editPLStop() {}
int gnPLTestMode = 0;
int gnPLTestTime = -1;
void calcPLTestTime(int) {}
int WQP_getRowForAud(int) { return -1; }
void WQP_setCurrentRow(int) {}
void WQP_highlightPlayListRow(int) {}
void WQP_refreshReqd() {}
void WQP_populateCboPLLogicalDevs() {}
void WQP_doPLTotals() {}
void WQP_resetSubDescrIfReqd(const std::string&) {}
void displaySubP(int) {}
void editSetDisplayButtonsP() {}
// The file goes into the playlist entry as it stands; the panel that reads
// its length comes later.
void createAudTypeP(const std::string& sFileName) {
  if (nEditAudPtr <= 0) return;
  tyAud& a = aAud[nEditAudPtr];
  a.sFileName = sFileName;
  a.sStoredFileName = encodeFileName(sFileName);
  a.nFileFormat = getFileFormat(sFileName);
}
void editUpdatePanelDisplay(const std::string&, int) {}

std::string WQJ_buildEnableDisableDesc(int pSubPtr) {
  const tySub& s = aSub[pSubPtr];
  std::string sText;
  int nPrevAction = -1;
  for (const tyEDCueItem& r : s.aEDCueItem) {
    int nFirst = getCuePtr(r.sEDCueFirst);
    if (nFirst < 0) continue;
    if (!sText.empty()) sText += ", ";
    if (r.nEDAction != nPrevAction) sText += Lang("Common", r.nEDAction == 0 ? "Enable" : "Disable") + " ";
    nPrevAction = r.nEDAction;
    sText += aCue[nFirst].sCue;
    int nLast = getCuePtr(r.sEDCueLast);
    if (nLast >= 0) sText += " - " + aCue[nLast].sCue;
  }
  return sText;
}
