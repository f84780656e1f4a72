// Serial cue control: the commands of the received lines, carried out on
// the control thread through run-time cue control.
#include <mutex>
#include <vector>

#include "common/DisplayTexts.h"
#include "common/StringUtils.h"
#include "control/ControlStates.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/MTC.h"
#include "control/RS232.h"
#include "control/SMSControl.h"
#include "control/fmMidiTest.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/sys/Sys.h"
#include "playback/CuePlay.h"
#include "playback/CueStop.h"
#include "playback/Threads.h"

extern std::mutex gRS232InLock;

namespace {

constexpr int kIncompleteLineLimitMs = 1000;
constexpr int kActivationHotkeyToggle = 8195;

bool startsWith(const std::string& s, const char* sPrefix) { return s.rfind(sPrefix, 0) == 0; }

// The label of a quoted parameter that starts at index nFrom of the line:
// at least one character, then a double quote; "" when there is none.
std::string quotedLabel(const std::string& sLine, size_t nFrom) {
  if (sLine.size() <= nFrom + 1) return "";
  const size_t nQuote = sLine.find('"', nFrom + 1);
  return nQuote == std::string::npos ? "" : sLine.substr(nFrom, nQuote - nFrom);
}

int findCueByLabel(const std::string& sLabel, bool bEnabledOnly) {
  for (int c = 1; c <= gnLastCue && c < aCue.size(); c++)
    if (aCue[c].sCue == sLabel && (!bEnabledOnly || aCue[c].bCueCurrentlyEnabled)) return c;
  return -1;
}

}  // namespace

std::string getRS232Command(const std::string& sLine, std::string& sParam, std::string& sDesc) {
  sParam.clear();
  sDesc.clear();
  const std::string s = lowerCaseText(sLine);
  if (startsWith(s, "jixgotop")) {
    sDesc = "Go Top";
    return "GOTOP";
  }
  if (startsWith(s, "jixgo(\"0\")")) {
    sParam = "0";
    sDesc = "Go Button";
    return "GO";
  }
  if (startsWith(s, "jixgo(\"") && sLine.size() > 9) {
    sParam = quotedLabel(sLine, 7);
    if (!sParam.empty()) {
      sDesc = "Activate Cue " + sParam;
      return "GO";
    }
  }
  if (startsWith(s, "jixstopall")) {
    sDesc = "Stop All";
    return "STOPALL";
  }
  if (startsWith(s, "jixstop(\"") && sLine.size() > 11) {
    sParam = quotedLabel(sLine, 9);
    if (!sParam.empty()) {
      sDesc = "Stop Cue " + sParam;
      return "STOP";
    }
  }
  return "";
}

void doRS232In_Proc() {
  // The lines are taken from the list under its lock and carried out after
  // it is let go, so the receive thread never waits for a cue to start.
  std::vector<std::string> aLines;
  {
    std::lock_guard<std::mutex> lock(gRS232InLock);
    if (gbRS232InAdding) return;
    const int nCount = std::min(gnRS232InCount.load(), JIX_RS232_IN_ENTRIES);
    const int64_t qNow = sysMilliseconds();
    for (int i = 0; i < nCount; i++) {
      tyRS232In& e = gaRS232In[i];
      if (e.bComplete) {
        aLines.push_back(e.sMessage);
        e.bDone = true;
        e.bComplete = false;
      } else if (!e.bDone && qNow > e.qTimeReceived + kIncompleteLineLimitMs) {
        e.bDone = true;
      }
    }
    if (!gbRS232InAdding) {
      bool bAllDone = true;
      for (int i = 0; i < nCount; i++) bAllDone = bAllDone && gaRS232In[i].bDone;
      if (bAllDone) gnRS232InCount = 0;
    }
  }

  // Serial cue control switched off for the run: a port opened before goes
  // on being read, and its lines are dropped as they come.
  if (gnRS232InState == 2) return;
  for (const std::string& sLine : aLines) {
    std::string sParam, sDesc;
    const std::string sCommand = getRS232Command(sLine, sParam, sDesc);
    if (!gbTestMonitorOpen) {
      gbExternalControlAction = true;
      if (sCommand == "GO" && !sParam.empty()) processRS232GoCommand(sParam);
      else if (sCommand == "GOTOP") processRS232GoTopCommand();
      else if (sCommand == "STOP" && !sParam.empty()) processRS232StopCommand(sParam);
      else if (sCommand == "STOPALL") processRS232StopAllCommand();
      gbExternalControlAction = false;
    }
    if (sDesc.empty() && !gbTestMonitorOpen) continue;
    if (gbTestMonitorOpen) {
      WMT_addMiscListItem(sLine.substr(0, sLine.find('\r')));
      if (!sDesc.empty()) WMT_addMiscListItem("  " + sDesc);
    } else {
      std::string sText = " RS232 IN  " + sDesc;
      while (!sText.empty() && sText.back() == ' ') sText.pop_back();
      WMN_setStatusField(sText, 2, 0);
    }
  }
}

void processRS232GoCommand(const std::string& sLabel) {
  if (sLabel == "0") {
    goIfOK();
    return;
  }
  const int c = findCueByLabel(sLabel, true);
  if (c < 0) return;
  const tyCue& cue = aCue[c];
  if (cue.bNonLinearCue) {
    if (cue.nActivationMethodReqd == kActivationHotkeyToggle && isActiveState(cue.nCueState))
      fadeOutCue(c, false, false, false);
    else
      playCueViaCas(c, -1, 0);
    if (!cueHiddenFromPanels(aCue[c])) gbCallLoadDispPanels = true;
    return;
  }
  setGridRow(c);
  if (c != gnCueToGo) GoToCue(c, 1, 0);
  playCueViaCas(c, -1, 0);
  highlightLine(c);
  gbCallLoadDispPanels = true;
  setCueToGo(1, -1);
  gbCallSetNavigateButtons = true;
}

void processRS232GoTopCommand() { GoToCue(getFirstEnabledCue(), 1, 0); }

void processRS232StopCommand(const std::string& sLabel) {
  const int c = findCueByLabel(sLabel, false);
  if (c >= 0) stopCue(c, "ALL", true, false);
}

void processRS232StopAllCommand() { stopEverything(-1, 1, 1); }
