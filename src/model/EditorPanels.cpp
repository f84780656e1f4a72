#include "model/EditorPanels.h"

#include <algorithm>
#include <vector>

#include "model/CueCommon.h"
#include "model/CueTypeTexts.h"
#include "playback/Threads.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQM.h"
#include "dialogs/ColorHandler.h"
#include "platform/gui/Gui.h"
#include "startup/Lang.h"
#include "ui/CaptionFit.h"
#include "ui/PreWindows.h"
#include "windows/EditorBuilders.h"
#include "windows/SubPanelVideo.h"
#include "windows/SubPanels.h"

namespace {

constexpr int WET_WINDOW_NO = 11;  // the editor window
constexpr int WOP_WINDOW_NO = 39;  // the options window
constexpr int COLOR_ITEM_MAIN = 28;  // "MW", for controls of no known panel
constexpr const char* kSubCodes = "QA QE QF QG QI QJ QK QL QM QN QP QQ QR QS QT QU";

tyEditorPanel panel(const char* code, int no, const char* window, int color) {
  tyEditorPanel p;
  p.sCode = code;
  p.nPanelNo = no;
  p.sWindowCode = window;
  p.nColorItem = color;
  return p;
}

bool isSubCode(const std::string& s) {
  return s.size() == 2 && s[0] == 'Q' && std::string(kSubCodes).find(s) != std::string::npos;
}

void formLoad(tyEditorPanel& p) {
  if (p.procs.formLoad) p.procs.formLoad();
  p.bLoaded = true;
}

void adjust(tyEditorPanel& p) {
  if (p.procs.adjustForSplitterSize) p.procs.adjustForSplitterSize();
}

void showContainers(tyEditorPanel& p, bool bShow) {
  if (p.nContainer > 0) setVisible(p.nContainer, bShow ? 1 : 0);
  if (p.nSpecialContainer > 0) setVisible(p.nSpecialContainer, bShow ? 1 : 0);
  p.bVisible = bShow;
}

}  // namespace

tyEditorPanel gaEditorPanel[JIX_EDITOR_PANEL_COUNT] = {
    panel("Prod", 1000, "WEP", 26), panel("Cue", 1001, "WEC", 27), panel("QA", 1002, "WQA", 3),
    panel("QE", 1003, "WQE", 15),   panel("QF", 1004, "WQF", 1),   panel("QG", 1005, "WQG", 9),
    panel("QI", 1006, "WQI", 4),    panel("QJ", 1007, "WQJ", 14),  panel("QK", 1008, "WQK", 5),
    panel("QL", 1009, "WQL", 7),    panel("QM", 1010, "WQM", 8),   panel("QP", 1011, "WQP", 2),
    panel("QQ", 1012, "WQQ", 13),   panel("QR", 1013, "WQR", 12),  panel("QS", 1014, "WQS", 6),
    panel("QT", 1015, "WQT", 10),   panel("QU", 1016, "WQU", 11),
};
std::string gsEditorSubType;
bool (*gpfnWOP_valGadget)(int) = nullptr;

tyEditorPanel* editorPanelForCode(const std::string& sCode) {
  for (auto& p : gaEditorPanel)
    if (p.sCode == sCode) return &p;
  return nullptr;
}

tyEditorPanel* editorPanelForNo(int nPanelNo) {
  const int i = nPanelNo - JIX_EDITOR_PANEL_PROD;
  return i >= 0 && i < JIX_EDITOR_PANEL_COUNT ? &gaEditorPanel[i] : nullptr;
}

void displaySub(int pSubPtr, int nArg1, int nArg2) {
  gbInDisplaySub = true;
  gnWEDLastCueOrSubState = 99;  // the next refresh redraws both
  gnWEDLastAudState = 99;
  if (pSubPtr < 0) {
    setEditorComponentVisible("None");
  } else {
    const tySub& s = aSub[pSubPtr];
    nEditSubPtr = pSubPtr;
    nEditCuePtr = s.nCueIndex;
    if (s.sSubType == "F" || s.sSubType == "I" || s.sSubType == "P") nEditAudPtr = s.nFirstAudIndex;
    const std::string sCode = "Q" + s.sSubType;
    tyEditorPanel* p = editorPanelForCode(sCode);
    if (p && p->procs.displaySub) {
      // Only the video/image panel takes the two arguments.
      if (s.sSubType == "A") p->procs.displaySub(pSubPtr, nArg1, nArg2);
      else p->procs.displaySub(pSubPtr, 0, 0);
    }
    setEditorComponentVisible(sCode);
    if (s.sSubType == "A") samAddRequestDisplayThumbnails(pSubPtr, 250);
    else if (s.sSubType == "P") WQP_highlightPlayListRow(pSubPtr);
  }
  gbInDisplaySub = false;
}

void setEditorComponentVisible(const std::string& sCode) {
  // A capture armed in the control-send panel ends with the panel shown.
  if (sCode != "QM") WQM_endMidiCaptureIfArmed();
  const std::string sPrevType = gsEditorSubType;
  gsEditorSubType.clear();
  tyEditorPanel& prod = gaEditorPanel[0];
  tyEditorPanel& cue = gaEditorPanel[1];
  if (sCode != "Prod" && prod.bVisible) showContainers(prod, false);
  if (!isSubCode(sCode) && cue.bVisible) showContainers(cue, false);
  for (int i = 2; i < JIX_EDITOR_PANEL_COUNT; i++)
    if (gaEditorPanel[i].sCode != sCode && gaEditorPanel[i].bVisible) showContainers(gaEditorPanel[i], false);

  if (sCode == "Prod") {
    if (!prod.bLoaded) formLoad(prod);
    showContainers(prod, true);
  }
  if (isSubCode(sCode)) {
    if (!cue.bVisible) {
      if (!cue.bLoaded) formLoad(cue);
      showContainers(cue, true);
    }
    if (tyEditorPanel* p = sCode == "QN" ? nullptr : editorPanelForCode(sCode)) {
      if (!p->bLoaded) formLoad(*p);
      if (!p->bVisible) {
        WET_setLowerPane(p->nContainer);
        showContainers(*p, true);
        adjust(*p);
      }
      gsEditorSubType = sCode.substr(1);
    }
  }
  if (gsEditorSubType != sPrevType || sCode == "Prod") WET_Form_Resized(1);
  // A panel built now has its captions fitted as the window's were; a
  // panel shown again has those it was given since. The hidden panels wait
  // until they are shown.
  std::vector<int> aShown = {0};
  for (const tyEditorPanel& p : gaEditorPanel)
    if (p.bVisible) aShown.push_back(p.nPanelNo);
  fitPanelCaptions(WET_WINDOW_NO, aShown);
  gbEditorDisplayRefreshReqd = true;
}

void createfmEditSubIfReqd(const std::string& sSubType) {
  assertThreadProc(JIX_THREAD_MAIN, "createfmEditSubIfReqd");
  if (sSubType == "B" || sSubType == "C" || sSubType == "N") return;
  tyEditorPanel* p = sSubType.size() == 1 ? editorPanelForCode("Q" + sSubType) : nullptr;
  if (!p) {
    // A programming fault, reported as it stands.
    jixMessageRequester("JIX 11", "unhandled pSubType in createfmEditSubIfReqd: " + sSubType, MB_OK);
    return;
  }
  // A sub-cue panel is built inside the cue properties panel's place holder:
  // that panel first, whichever way the sub-cue came to be shown.
  if (!gaEditorPanel[1].bLoaded) formLoad(gaEditorPanel[1]);
  if (!p->bLoaded) formLoad(*p);
}

void closeEditorForms() {
  // The editor window's controls have gone with it, and none of them awaits
  // validation any more.
  gnValidateGadgetNo = 0;
  for (auto& p : gaEditorPanel) {
    p.bLoaded = false;
    p.bVisible = false;
    p.nContainer = 0;
    p.nSpecialContainer = 0;
  }
  gsEditorSubType.clear();
  // Each panel is built again in the next editor window.
  gbWEPCreated = gbWECCreated = 0;
  bQFCreated = false;
  for (int* p : {&bQACreated, &bQECreated, &bQGCreated, &bQICreated, &bQJCreated, &bQKCreated, &bQLCreated,
                 &bQMCreated, &bQPCreated, &bQQCreated, &bQRCreated, &bQSCreated, &bQTCreated, &bQUCreated})
    *p = 0;
  WET_setLowerPane(-1);
}

void colorEditorComponent(int nPanelNo, int nFirstGadget) {
  const tyEditorPanel* p = editorPanelForNo(nPanelNo);
  const tyColorItem& c = grColorScheme.aColorItem[p ? p->nColorItem : COLOR_ITEM_MAIN];
  for (int g = std::max(nFirstGadget, 4097); g <= gnLastGadgetNo; g++) {
    if (!guiIsGadget(g)) continue;
    const tyGadgetProps& r = gaGadgetProps[getGadgetPropsIndex("colorEditorComponent", g)];
    if (r.nEditorPanelNo != nPanelNo || r.nSliderNo > 0 || !r.bAllowEditorColors) continue;
    const int nBack = r.bReverseEditorColors ? c.nTextColor : c.nBackColor;
    const int nFront = r.bReverseEditorColors ? c.nBackColor : c.nTextColor;
    if (r.nGType == JIX_GTYPE_OWN_CHECKBOX || r.nGType == JIX_GTYPE_OWN_OPTION) {
      setOwnColor(g, GUI_COLOR_BACK, nBack);
      setOwnColor(g, GUI_COLOR_FRONT, nFront);
    } else {
      guiSetGadgetColor(g, GUI_COLOR_BACK, nBack);
      guiSetGadgetColor(g, GUI_COLOR_FRONT, nFront);
    }
  }
}

bool commonValidation() {
  bool bResult = true;
  const int g = gnValidateGadgetNo;
  if (g > 0) {
    const tyGadgetProps& r = gaGadgetProps[getGadgetPropsIndex("commonValidation", g)];
    // Still focused: its own lost-focus validation runs when the focus leaves
    // (its bValidationReqd is still set).
    if (guiGetActiveGadget(r.nWindowNo) != g) {
      const int nSaved = gnEventGadgetNo;
      gnEventGadgetNo = r.nGadgetNoForEvHdlr;
      if (r.nWindowNo == WET_WINDOW_NO) {
        const tyEditorPanel* p = editorPanelForNo(r.nEditorPanelNo);
        if (p && p->procs.valGadget) bResult = p->procs.valGadget(g);
      } else if (r.nWindowNo == WOP_WINDOW_NO && gpfnWOP_valGadget) {
        bResult = gpfnWOP_valGadget(g);
      }
      gnEventGadgetNo = nSaved;
    }
    if (bResult) gnValidateGadgetNo = 0;
    else guiSetActiveGadget(g);  // the panel has told the user what is wrong
  }
  return bResult;
}

bool validateAll() {
  // Production, cue, then A, F, G, I ... U: the memo panel has nothing to validate.
  bool bResult = true;
  for (auto& p : gaEditorPanel) {
    if (!bResult) break;
    if (p.sCode == "QE" || !p.bVisible || !p.procs.formValidation) continue;
    bResult = p.procs.formValidation();
  }
  return bResult;
}

void adjustEditorDetailsForSplitterSize() {
  for (int i = 2; i < JIX_EDITOR_PANEL_COUNT; i++)
    if (gaEditorPanel[i].bVisible) {
      adjust(gaEditorPanel[i]);
      return;
    }
}

void getSubTypeFileLabel(int nGadget, int pSubPtr) {
  static const struct {
    char cType;
    const char* sGroup;
    const char* sKey;
  } kCaptions[] = {
      {'A', "WQA", "lblVideoFile"},   {'E', "WQE", "lblMemo"},        {'F', "WQF", "lblSoundFile"},
      {'G', "WQG", "lblGoTo"},        {'I', "WQI", "lblLiveInput"},   {'K', "WQK", "dfltDescr"},
      {'L', "WQL", "lblLevelChange"}, {'M', "WQM", "lblMidiSend"},    {'P', "WQP", "lblPlaylist"},
      {'S', "WQS", "lblSFRCues"},     {'T', "WQT", "lblSetPos"},      {'U', "WQU", "lblMTCStartTime"},
  };
  const tySub& s = aSub[pSubPtr];
  std::string sCaption;
  for (const auto& c : kCaptions)
    if (s.sSubType.size() == 1 && s.sSubType[0] == c.cType) sCaption = Lang(c.sGroup, c.sKey);
  // Enable/disable, call-cue and run-program panels have no caption of their
  // own: their type name stands there.
  if (sCaption.empty() && (s.sSubType == "J" || s.sSubType == "Q" || s.sSubType == "R"))
    sCaption = cueTypeText(s.sSubType);
  guiSetGadgetText(nGadget, " " + Lang("Common", "SubCue") + " " + s.sCue + " <" + std::to_string(s.nSubNo) +
                                "> : " + sCaption);
}
