// The MIDI devices of the production panel apart from the cue-control
// method: the ports chosen for a MIDI Out or MIDI In device (in the edited
// map), the MIDI part of either pane, the search for command slots whose
// messages overlap, the checks a MIDI device must pass, and the MIDI input
// test.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "common/StringUtils.h"
#include "control/MIDI.h"
#include "control/MTC.h"
#include "control/fmMidiTest.h"
#include "devmap/DevMapHandler.h"
#include "model/CueCommon.h"
#include "platform/gui/Gui.h"
#include "playback/RunEnables.h"
#include "prodeditor/ProdCtrlDevs.h"
#include "prodeditor/fmEditProd.h"
#include "prodeditor/fmEditProdDevs.h"
#include "startup/Lang.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "windows/DevPanes.h"
#include "windows/EditorBuilders.h"

// Holds the text of the last overlap check, the one result that checkDuplicatesOf hands over
// outside its return value. A port choice goes from the list into the current entry of
// gaDevForDevChgs, and the displays then read that entry back. The overlap check reduces each
// command slot to a message kind and a range of keys, then compares the slots in pairs. Each check
// rewrites or empties this text, so WEP_valMidiDev and WEP_displayMidiAssigns read it directly
// after their call.
std::string gsMidiDupMsg;

namespace {

// The message codes are the upper half of the MIDI status byte, as the command lists carry them:
// 11 is BnH, 12 is CnH.
constexpr int kCtrlChange = 11, kPrgChange = 12;
// Numbers of the control methods as the method list carries them; these three read or list their
// data differently from the others.
constexpr int kMethodPC128 = 6, kMethodETCAB = 7, kMethodETCCD = 8;

// Which keys (first data byte x 1000 + second) a slot's message covers.
struct tyCmdInfo {
  // A message of 0 or less marks an unused slot; -1 in a data byte means not chosen.
  int nCmd = 0, nCC = -1, nVV = -1;
  // Both ends are included. A second byte is at most 127, so keys of different first bytes cannot
  // run together: controller 70 with value 5 is 70005. A start of -1 means no range, and such a
  // slot is not compared.
  int nRangeStart = 0, nRangeEnd = 0;
  // Set for slots 0 to 7. It decides whether an overlap is a duplicate (both slots of the same
  // kind) or only a warning.
  bool bCueCmd = false;
};
// Shared working store of the comparison: grOrig is the slot being checked, grThis the one it is
// held against. WEP_populateCmdInfo writes the same two records, so it must not be called in the
// middle of a check.
tyCmdInfo grOrig, grThis;

// Null while no cue-control device is current; a number of 0 or more must be a valid index.
tyCueCtrlLogicalDev* currentCue() {
  const int n = grWEPCtrl.nCurrCueDevNo;
  return n >= 0 ? &grProdForDevChgs.aCueCtrlLogicalDevs[static_cast<size_t>(n)] : nullptr;
}

// Null for an index outside the array, which also serves to end a walk along the device chain at
// its closing -1.
tyDev* entryAt(int p) {
  return p >= 0 && p < static_cast<int>(gaDevForDevChgs.size()) ? &gaDevForDevChgs[static_cast<size_t>(p)] : nullptr;
}

void errorBox(const std::string& sText) {
  unstickSplashWindow();
  jixMessageRequester(Lang("Common", "ValErr"), sText, MB_OK | MB_ICONERROR);
}

std::string lowerCase(std::string s) {
  // std::tolower is defined only for unsigned char values and EOF, so a character with a negative
  // value has to be converted first.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

// The item data is the port's index in gaMidiOutDevice. With no port chosen it is -1, and the
// entry is left with an empty name and bDummy off.
void WEP_cboMidiOutPort_Click() {
  tyDev* e = entryAt(grWEPCtrl.nCurrCtrlDevMapDevPtr);
  if (!e || grWEPCtrl.nCurrCtrlDevNo < 0) return;
  const int p = static_cast<int>(getCurrentItemData(gWEPDev.cboMidiOutPort, -1));
  e->nPhysDevPtr = p;
  const bool bPort = p >= 0 && p < static_cast<int>(gaMidiOutDevice.size());
  WEP_takeCtrlPhysicalDev(*e, bPort ? gaMidiOutDevice[static_cast<size_t>(p)].sName : "");
  e->bDummy = bPort && gaMidiOutDevice[static_cast<size_t>(p)].bDummy;
  WEP_displayCtrlPhysInfo(grWEPCtrl.nCurrCtrlDevNo);
  WEP_setDevChgsBtns();
  WEP_setRetryActivateBtn();
}

// Unlike an output, an input port can be refused here, because another entry of the map already
// has it. That is settled before the entry is touched, so a refusal only has to put the list back.
void WEP_cboMidiInPort_Click() {
  const int nEntry = grWEPCtrl.nCurrCueDevMapDevPtr;
  tyDev* e = entryAt(nEntry);
  if (!e || grWEPCtrl.nCurrCueDevNo < 0) return;
  const int g = gWEPDev.cboMidiInPort;
  const int p = static_cast<int>(getCurrentItemData(g, -1));
  const bool bPort = p >= 0 && p < static_cast<int>(gaMidiInDevice.size());
  const std::string sName = bPort ? gaMidiInDevice[static_cast<size_t>(p)].sName : "";
  const int m = grProdForDevChgs.nDevMapCPtr;
  if (m >= 0 && m < static_cast<int>(gaDevMapForDevChgs.size()))
    for (int d = gaDevMapForDevChgs[static_cast<size_t>(m)].nFirstDevIndex; entryAt(d); d = gaDevForDevChgs[static_cast<size_t>(d)].nNextDevIndex) {
      const tyDev& o = gaDevForDevChgs[static_cast<size_t>(d)];
      // Dummy entries are passed over, so several devices may share a dummy port, and so are the
      // entry itself, removed entries and those of another group or type.
      if (d == nEntry || !o.bExists || o.bDummy || o.sPhysicalDev != sName || o.nDevGrp != e->nDevGrp ||
          o.nDevType != e->nDevType)
        continue;
      errorBox(LangWithParams("Errors", "DevAlreadyAssigned", sName));
      // The entry still holds its former port name at this point, so the list returns to the
      // earlier choice.
      guiSetGadgetState(g, indexForComboBoxText(g, e->sPhysicalDev, -1, false));
      return;
    }
  e->nPhysDevPtr = p;
  e->nMidiPortNo = p;
  WEP_takeCtrlPhysicalDev(*e, sName);
  e->bDummy = bPort && gaMidiInDevice[static_cast<size_t>(p)].bDummy;
  WEP_displayCuePhysInfo(grWEPCtrl.nCurrCueDevNo);
  WEP_setDevChgsBtns();
  WEP_setRetryActivateBtn();
}

// Ports are selected by their recorded name, not by the stored index. The group decides which pane
// is filled: 5 for MIDI Out, 7 for MIDI In.
void WEP_displayMidiDetails() {
  const auto& d = gWEPDev;
  if (gnCurrDevGrp == 5) {
    if (const tyDev* e = entryAt(grWEPCtrl.nCurrCtrlDevMapDevPtr))
      guiSetGadgetState(d.cboMidiOutPort, indexForComboBoxText(d.cboMidiOutPort, e->sPhysicalDev, -1, false));
    if (const int n = grWEPCtrl.nCurrCtrlDevNo; n >= 0) {
      setOwnState(d.chkForMTC, grProdForDevChgs.aCtrlSendLogicalDevs[static_cast<size_t>(n)].bForMTC ? 1 : 0);
      WEP_fcForMTC();
    }
  } else if (gnCurrDevGrp == 7) {
    if (const tyDev* e = entryAt(grWEPCtrl.nCurrCueDevMapDevPtr))
      guiSetGadgetState(d.cboMidiInPort, indexForComboBoxText(d.cboMidiInPort, e->sPhysicalDev, -1, false));
    if (tyCueCtrlLogicalDev* c = currentCue()) {
      guiSetGadgetState(d.cboCtrlMethod, indexForComboBoxData(d.cboCtrlMethod, c->nCtrlMethod, -1));
      // With true the stored slots are kept; false would replace them by the method's presets
      // merely because the device was shown.
      WEP_fcCtrlMethod(true);
      // WEP_fcCtrlMethod leaves the channel list without a selection for methods up to 3. This
      // shows the kept channel again; the row number is the channel.
      guiSetGadgetState(d.cboMidiChannel, c->nMidiChannel < 0 ? -1 : c->nMidiChannel);
    }
  }
}

namespace {

// An override of 0 takes the slot's own message. Another value examines the slot as if it held
// that message, which the two-part Play Cue of method 7 needs. Without a device the record is left
// at its defaults, an unused slot.
void fillCmdInfo(const tyCueCtrlLogicalDev* c, const std::string& sWhich, int n, int nCmdOverride) {
  tyCmdInfo r;
  if (c) {
    const tyMidiCommand& s = c->aMidiCommand[static_cast<size_t>(n)];
    r.nCmd = nCmdOverride != 0 ? nCmdOverride : s.nMidiCmd;
    r.nCC = s.nMidiCC;
    r.nVV = s.nMidiVV;
    r.bCueCmd = n <= 7;
    if (r.nCmd > 0) {
      // Stays -1 when no case below applies, for instance slot 0 of method 8 with anything but a
      // control change.
      r.nRangeStart = r.nRangeEnd = -1;
      auto range = [&r](int a, int b) {
        r.nRangeStart = a;
        r.nRangeEnd = b;
      };
      // These slots get their number from the message itself, 1 to 127. A control change carries
      // it as the value of one controller, so controller 20 covers 20001 to 20127; the other
      // messages carry it in the first data byte.
      if (n >= 1 && n <= 7) {
        if (r.nCmd == kCtrlChange) range(r.nCC * 1000 + 1, r.nCC * 1000 + 127);
        else range(1000, 127000);
      } else if (n == 0) {
        const int m = c->nCtrlMethod;
        // Play Cue uses two kinds of message here: programs 1 to 127 for those cues, then
        // controllers 70 to 76 for 128 to 999. The last key is 76103, since 7 x 128 + 103 = 999.
        if (m == kMethodETCAB) {
          if (r.nCmd == kPrgChange) {
            r.nCC = 1;
            range(1000, 127000);
          } else if (r.nCmd == kCtrlChange) {
            r.nCC = 70;
            range(70000, 76103);
          }
        } else if (m == kMethodETCCD) {
          // Controller 77 carries cues 1 to 127 and 78 to 84 carry 128 to 999. The range starts at
          // 77001 because value 0 of controller 77 is the method's preset for 'Go'.
          if (r.nCmd == kCtrlChange) {
            r.nCC = 77;
            range(77001, 84103);
          }
        } else {
          r.nCC = 1;
          range(1000, 127000);
        }
      } else if (r.nCmd == kCtrlChange && n != 16 && n != 18 && n != 19) {
        // Controller 20 with "*" covers 20000 to 20127, with value 5 only 20005.
        if (r.nVV == -99) range(r.nCC * 1000, r.nCC * 1000 + 127);
        else range(r.nCC * 1000 + r.nVV, r.nCC * 1000 + r.nVV);
      } else {
        // The second data byte is not part of the key here: note 60 becomes 60000 whatever its
        // velocity.
        range(r.nCC * 1000, r.nCC * 1000);
      }
    }
  }
  (sWhich == "ORIG" ? grOrig : grThis) = r;
}

// The overlaps among one device's command rows: the device shown, or at
// an apply each MIDI In device in turn (one never shown is checked on its
// own rows, not on those the pane holds).
int checkDuplicatesOf(const tyCueCtrlLogicalDev* c, bool bIgnoreWarnings) {
  if (!c) return 0;
  // Without a Play Cue message nothing is compared. This includes methods up to 3, whose slots
  // WEP_fcCtrlMethod clears.
  if (c->aMidiCommand[0].nMidiCmd <= 0) {
    gsMidiDupMsg.clear();
    return 0;
  }
  std::vector<std::string> aDups, aWarnings;
  auto descr = [c](int nCmdNo) {
    return midiCmdDescrForCmdNo(nCmdNo, 0, "", c->nCtrlMethod, grThis.nCmd, grThis.nCC, grThis.nVV);
  };
  auto compareWith = [&](int n) {
    // Starting after n meets each pair once and never compares a slot with itself.
    for (int m = n + 1; m < JIX_MAX_CUE_CTRL_CMD; m++) {
      fillCmdInfo(c, "THIS", m, 0);
      if (grThis.nCmd <= 0 || grThis.nCmd != grOrig.nCmd) continue;
      if (grOrig.nRangeStart < 0 || grThis.nRangeStart < 0) continue;
      // Two ranges are apart if one starts after the other ends. A controller slot of 20001 to
      // 20127 and a row at 20005 pass this test as an overlap.
      if (grThis.nRangeStart > grOrig.nRangeEnd || grThis.nRangeEnd < grOrig.nRangeStart) continue;
      const std::string sOrig = descr(n), sThis = descr(m);
      // Two slots of the same kind cannot share a message. Of different kinds they cost a cue
      // number: under method 4 a 'Go' on note 5 is key 5000, inside Play Cue's 1000 to 127000, so
      // cue 5 can no longer be called. The preset note 0 lies outside.
      if (grOrig.bCueCmd == grThis.bCueCmd) {
        aDups.push_back("DUPLICATED: " + sOrig + " and " + sThis);
        continue;
      }
      // The message as it is sent: under PC128 a slot holds its program as
      // listed, 1 to 128.
      const int nData1 = c->nCtrlMethod == kMethodPC128 && grThis.nCmd == kPrgChange ? grThis.nCC - 1 : grThis.nCC;
      // The cue number is worked out per port, so one overlap can give several warnings; a port
      // without a number for the message gives none.
      for (int p = 0; p < static_cast<int>(gaMidiInDevice.size()); p++) {
        if (!gaMidiInDevice[static_cast<size_t>(p)].bCueControl) continue;
        const std::string sCue = trimBlanks(setMidiCueForCueRelated(p, grThis.nCmd, nData1, grThis.nVV));
        if (!sCue.empty())
          aWarnings.push_back("WARNING: MIDI Cue Number " + sCue + " will not be available due to\r\n duplication in " +
                              sOrig + " and " + sThis);
      }
    }
  };
  for (int n = 0; n < JIX_MAX_CUE_CTRL_CMD; n++) {
    fillCmdInfo(c, "ORIG", n, 0);
    if (grOrig.nCmd <= 0) continue;
    const int nOrigCmd = grOrig.nCmd;
    compareWith(n);
    // The second pass checks the controller half of this method's Play Cue. A row on controller 72
    // with value 10 is key 72010, which the first pass skips because its message differs from a
    // program change.
    if (n == 0 && c->nCtrlMethod == kMethodETCAB && nOrigCmd == kPrgChange) {
      fillCmdInfo(c, "ORIG", 0, kCtrlChange);
      compareWith(0);
    }
  }
  std::string sText;
  auto addLine = [&sText](const std::string& s) { sText += (sText.empty() ? "" : "\r\n") + s; };
  for (const std::string& s : aDups) addLine(s);
  if (!bIgnoreWarnings)
    for (const std::string& s : aWarnings) addLine(s);
  // The result is 2 with at least one duplicate, 1 with warnings alone and 0 otherwise; duplicates
  // come first in the text.
  if (!aDups.empty()) {
    gsMidiDupMsg = sText;
    return 2;
  }
  if (!aWarnings.empty() && !bIgnoreWarnings) {
    gsMidiDupMsg = sText;
    return 1;
  }
  gsMidiDupMsg.clear();
  return 0;
}

}  // namespace

void WEP_populateCmdInfo(const std::string& sWhich, int n, int nCmdOverride) {
  fillCmdInfo(currentCue(), sWhich, n, nCmdOverride);
}

int WEP_checkForMidiDuplicates(bool bIgnoreWarnings) { return checkDuplicatesOf(currentCue(), bIgnoreWarnings); }

// Returns 1 when the device passes, and also when there is no device or entry to check or a
// cue-control device is not MIDI. Only the first failing check is reported, so the later ones can
// rely on the earlier: a method is known before its own fields are tested.
int WEP_valMidiDev(int bCueCtrl, int nProdDevNo, int nDevMapDevPtr) {
  if (nProdDevNo < 0 || nDevMapDevPtr < 0) return 1;
  const auto& d = gWEPDev;
  std::string sMsg;
  int nFocus = 0;
  auto fail = [&](const std::string& s, int g) {
    sMsg = s;
    nFocus = g;
  };
  if (bCueCtrl) {
    const tyCueCtrlLogicalDev& c = grProdForDevChgs.aCueCtrlLogicalDevs[static_cast<size_t>(nProdDevNo)];
    if (c.nDevType != 9) return 1;
    const tyDev* e = entryAt(nDevMapDevPtr);
    const int m = c.nCtrlMethod;
    if (!e || e->nPhysDevPtr == -1) {
      fail(LangWithParams("Errors", "MustBeSelected", WEP_caption(d.lblMidiInPort)), d.cboMidiInPort);
    } else if (m == 0) {
      fail(LangWithParams("Errors", "MustBeSelected", WEP_caption(d.lblCtrlMethod)), d.cboCtrlMethod);
    } else if ((m == 2 || m == 3) && c.nMidiDevId == -1) {
      fail(LangWithParams("MIDI", "DevIdReqd", m == 2 ? "MSC" : "MMC"), d.cboMidiDevId);
    } else if (m == 2 && c.nMscCommandFormat == -1) {
      fail(LangWithParams("MIDI", "CmdFmtReqd", "MSC"), d.cboMSCCommandFormat);
    } else if (m == 2 && c.nGoMacro < 0) {
      fail(LangWithParams("MIDI", "GoMacroReqd", "MSC"), d.cboGoMacro);
    } else if (m == 2 && c.nGoMacro > 127) {
      fail(Lang("MIDI", "GoMacroRange"), d.cboGoMacro);
    } else if (m >= 4 && c.nMidiChannel < 1) {
      fail(LangWithParams("Errors", "MustBeSelected", WEP_caption(d.lblMidiChannel)), d.cboMidiChannel);
    } else if (m >= 4) {
      // Rows from 8 on act on a fixed message and so need their data bytes chosen. The loop ends
      // at the first failure, since fail fills sMsg.
      for (int n = 8; n < JIX_MAX_CUE_CTRL_CMD && sMsg.empty(); n++) {
        const tyMidiCommand& s = c.aMidiCommand[static_cast<size_t>(n)];
        if (s.nMidiCmd <= 0) continue;
        const std::string sFor = " must be selected for " + midiCmdDescrForCmdNo(n, 0, "", 0, -1, -1, -1);
        // Only -1 counts as not chosen; 0 is a valid data byte. A second byte is asked for with
        // control changes alone, and not for rows 16, 18 and 19, whose value list the pane hides.
        if (s.nMidiCC == -1)
          fail(midiCCAbbrForCmd(s.nMidiCmd, n) + " (" + lowerCase(midiCCDescrForCmd(s.nMidiCmd)) + ")" + sFor, 0);
        else if (n != 16 && n != 18 && n != 19 && s.nMidiCmd == kCtrlChange && s.nMidiVV == -1)
          fail(midiVVAbbrForCmd(s.nMidiCmd) + " (" + lowerCase(midiVVDescrForCmd(s.nMidiCmd)) + ")" + sFor, 0);
      }
      // Only duplicates stop the device; warnings are left to the assignment text. The record
      // being validated is passed in, as it need not be the one on show.
      if (sMsg.empty() && checkDuplicatesOf(&c, true) == 2) fail(gsMidiDupMsg, 0);
    }
  }
  // This looks at the whole edited production, and for a sending device it is the sole check made
  // here.
  if (sMsg.empty())
    if (std::string s = checkMTCIntegrity(grProdForDevChgs); !s.empty()) fail(s, 0);
  if (sMsg.empty()) return 1;
  // Failures that name no field pass 0, and the focus then goes to the dummy text gadget.
  guiSetActiveGadget(guiIsGadget(nFocus) ? nFocus : gWEP.txtDummy);
  errorBox(sMsg);
  return 0;
}

// The displayed device has to pass its checks first. State 0 is switched on without asking, state
// 2 only after a Yes, and otherwise the test goes straight on.
void WEP_cmdTestMidi_Click() {
  if (!WEP_valDisplayedDev()) return;
  tySession& s = sessionForEnables();
  if (s.nMidiInEnabled.load() == 0) {
    s.nMidiInEnabled = 1;
    setMidiEnabled(1);
  } else if (s.nMidiInEnabled.load() == 2) {
    const int nAnswer = jixMessageRequester(WEP_caption(gWEPDev.cmdTestMidi), Lang("MIDI", "EnableMidiIn?"),
                                            MB_YESNO | MB_ICONQUESTION);
    if (nAnswer != IDYES) return;
    s.nMidiInEnabled = 1;
    setMidiEnabled(1);
  }
  // The control data are loaded between closing and opening, so the ports come up with what was
  // just loaded. The two pauses hold up the calling thread for about 20 ms in all.
  closeMidiPorts();
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  loadMidiControl(1);
  openMidiPorts();
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  WMT_Form_Show(JIX_MONITOR_MIDI, 1, WET);
}
