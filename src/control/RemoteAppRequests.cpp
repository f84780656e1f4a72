// The OSC requests of remote-control apps and other OSC senders, and the
// state pushes to a connected app.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <strings.h>

#include "audio/VUDisplay.h"
#include "common/Codecs.h"
#include "common/DisplayTexts.h"
#include "common/Hex.h"
#include "common/Labels.h"
#include "common/Levels.h"
#include "common/StringUtils.h"
#include "common/TextNum.h"
#include "common/Validators.h"
#include "control/NetworkText.h"
#include "control/OSCSend.h"
#include "control/CtrlSurface.h"
#include "control/MTC.h"
#include "control/Network.h"
#include "control/RemoteApp.h"
#include "control/fmMidiTest.h"
#include "dialogs/ColorHandler.h"
#include "mainwin/Hotkeys.h"
#include "mainwin/SliderControl.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "model/Records.h"
#include "model/SharedConsts.h"
#include "playback/CueLoad.h"
#include "playback/HotkeyTable.h"
#include "playback/SamQueue.h"
#include "playback/WorkerThreads.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/ProdLevel.h"

namespace {

// The kind decides where the argument is read. A text message gives its first parameter for any
// kind. In a binary message cue, hotkey and colour kinds take the first string, kArgInteger the
// first integer and kArgDB the first float. kArgCuePos needs two values: a label and an integer
// position.
enum tyArgKind { kArgNone, kArgCue, kArgHotkey, kArgInteger, kArgDB, kArgColor, kArgCuePos };

// bQuiet keeps a request out of the status field and, while the test monitor is closed, out of the
// log text. bEchoBefore sends the received message back to a remote app before the command runs.
struct tyAddressRow {
  const char* sAddress;
  int nCode;
  tyArgKind nArg;
  bool bQuiet;
  bool bEchoBefore;
};

// Addresses stand here in lower case and without the "/jix" prefix, because the incoming address
// is brought to that form before it is compared. Rows without an echo either send a reply of their
// own or, like the three setters, are echoed after the command.
constexpr tyAddressRow kAddress[] = {
    {"/status", JIX_RAI_STATUS, kArgNone, true, false},
    {"/ctrl/go", 1, kArgNone, false, false},
    {"/ctrl/stopall", 2, kArgNone, false, true},
    {"/ctrl/pauseresumeall", 3, kArgNone, false, true},
    {"/ctrl/gotop", 4, kArgNone, false, true},
    {"/ctrl/goback", 5, kArgNone, false, true},
    {"/ctrl/gotonext", 6, kArgNone, false, true},
    {"/ctrl/gotoend", 7, kArgNone, false, true},
    {"/cue/go", 8, kArgCue, false, true},
    {"/cue/stop", 9, kArgCue, false, true},
    {"/cue/pauseresume", 10, kArgCue, false, true},
    {"/hkey/go", 11, kArgHotkey, false, true},
    {"/hkey/on", 12, kArgHotkey, false, true},
    {"/hkey/off", 13, kArgHotkey, false, true},
    {"/info/jixversion", JIX_RAI_VERSION, kArgNone, false, false},
    {"/info/finalcue", JIX_RAI_FINAL_CUE, kArgNone, false, false},
    {"/info/currcue", JIX_RAI_CURR_CUE, kArgNone, false, false},
    {"/info/nextcue", JIX_RAI_NEXT_CUE, kArgNone, false, false},
    {"/info/getcue", JIX_RAI_GET_CUE, kArgInteger, false, false},
    {"/info/getcolors", JIX_RAI_GET_COLORS, kArgColor, false, false},
    {"/prod/gettitle", JIX_RAI_PROD_TITLE, kArgNone, false, false},
    {"/cue/getname", JIX_RAI_CUE_NAME, kArgCue, false, false},
    {"/cue/gettype", JIX_RAI_CUE_TYPE, kArgCue, false, false},
    {"/cue/getlength", JIX_RAI_CUE_LENGTH, kArgCue, false, false},
    {"/cue/getstate", JIX_RAI_CUE_STATE, kArgCue, false, false},
    {"/cue/getpos", JIX_RAI_CUE_POS, kArgCue, true, false},
    {"/cue/setpos", JIX_RAI_SET_POS, kArgCuePos, false, false},
    {"/cue/getcolors", JIX_RAI_CUE_COLORS, kArgCue, false, false},
    {"/fader/getmaster", JIX_RAI_MASTER, kArgNone, false, false},
    {"/fader/getmaster%", JIX_RAI_MASTER_PERCENT, kArgNone, false, false},
    {"/fader/setmaster", JIX_RAI_SET_MASTER, kArgDB, false, false},
    {"/fader/setmaster%", JIX_RAI_SET_MASTER_PERCENT, kArgInteger, false, false},
};

bool validEntry(int nEntry) { return nEntry >= 0 && nEntry < static_cast<int>(gaNetworkControl.size()); }
bool isRAIEntry(int nEntry) { return validEntry(nEntry) && gaNetworkControl[static_cast<size_t>(nEntry)].bRAIDev; }
// Decides whether a request is answered at once or queued: the status and information answers are
// made on the main thread.
bool onMain() { return ensureThreadNo() == JIX_THREAD_MAIN; }
// Both ends of the range count as active, so a new state belongs between the two constants only if
// a cue in it is to be reported as running.
bool cueActive(const tyCue& c) {
  return c.nCueState >= JIX_CUE_STATE_FIRST_ACTIVE && c.nCueState <= JIX_CUE_STATE_LAST_ACTIVE;
}
// Cue indexes start at 1, so 0 and the -1 of a failed lookup are both refused. The index must also
// lie inside the vector, whatever gnLastCue says.
bool validCueIndex(int p) { return p >= 1 && p <= gnLastCue && p < static_cast<int>(aCue.size()); }

// The prefix of every log line: the display text of the network cue-control
// device type, looked up once.
const std::string& logPrefix() {
  static const std::string s = Lang("DevType", "NetworkIn");
  return s;
}

// The enabled cue of a label (either case), -1 none.
int enabledCuePtr(const std::string& sLabel) {
  // Reads the cue list without locking, so the caller holds a CueListLock. A disabled cue gives
  // the same -1 as an unknown label.
  const int p = getCuePtr(sLabel);
  return validCueIndex(p) && aCue[static_cast<size_t>(p)].bCueCurrentlyEnabled ? p : -1;
}

// The colour item of a two-letter code (either case), -1 unknown.
int colorItemOfCode(const std::string& sCode) {
  for (int i = 0; i <= JIX_LAST_COLOR_ITEM; ++i)
    if (strcasecmp(decodeColorItem(i).c_str(), sCode.c_str()) == 0) return i;
  return -1;
}

// One string with the background first and the text colour second, each as "#" and its hex digits,
// parted by a comma and a blank.
std::string colorPairText(int nBack, int nText) {
  return "#" + intToHex6(colorToRGB(nBack)) + ", #" + intToHex6(colorToRGB(nText));
}

// The version text's three numbers as major x 10000 + minor x 100 + patch.
int versionNumber() {
  const std::vector<std::string> a = splitAt(JIX_VERSION, '.');
  int n = 0;
  // Each step shifts by two decimal digits: "1.2.3" runs 1, 102, 10203. A missing part counts as
  // 0, so "2.5" gives 20500. Minor and patch must stay below 100 for versions to keep their order.
  for (size_t k = 0; k < 3; ++k) n = n * 100 + (k < a.size() ? static_cast<int>(valText(a[k])) : 0);
  return n;
}

std::string floatInFull(float f) {
  char s[64];
  // Without a precision, to_chars writes the shortest text that reads back as the same float, such
  // as "0.1" for 0.1f, and uses no locale. It adds no closing zero, so the string is cut at r.ptr.
  const auto r = std::to_chars(s, s + sizeof s, f);
  return std::string(s, r.ptr);
}

float minFaderDB() { return JIX_MIN_DB_LEVEL; }
// The fallback makes sure the range error names a lower limit even while the preset text is empty.
std::string minFaderDBText() { return gsMinDBLevel.empty() ? singleToString1(JIX_MIN_DB_LEVEL) : gsMinDBLevel; }

// A sub-cue's position now: the item playing, or the first in play order,
// for sub-cues with items, when that item exists and has a file. A memo,
// lighting or control-send sub-cue runs on its own clock, whose time played
// is its position, and a level change is as far on as its longest device
// (each as its panel shows it).
int subPosition(int pSubPtr) {
  if (pSubPtr < 0 || pSubPtr >= static_cast<int>(aSub.size())) return 0;
  const tySub& s = aSub[static_cast<size_t>(pSubPtr)];
  int nPos = s.nSubPosition;
  // These clocks replace the plain sub-cue position. The item test below runs afterwards, so a
  // usable item has the last word.
  if (s.bSubTypeE || s.bSubTypeK || s.bSubTypeM) nPos = s.nSubTimePlayed;
  else if (s.bSubTypeL) nPos = s.nLCMaxTimePlayed;
  if (s.bSubTypeHasAuds) {
    // Falls back in steps: the item playing, then the first in play order, then the first item of
    // the sub-cue. If all three are negative, or the item is a placeholder, the position found
    // above stands.
    int k = s.nCurrPlayIndex >= 0 ? s.nCurrPlayIndex : s.nFirstPlayIndex;
    if (k < 0) k = s.nFirstAudIndex;
    if (k >= 0 && k < static_cast<int>(aAud.size()) && !aAud[static_cast<size_t>(k)].bAudPlaceHolder)
      nPos = aAud[static_cast<size_t>(k)].nCuePos;
  }
  return nPos;
}

// The reply helpers overwrite what the request left in the fields. Type tags, counts and vectors
// have to agree, so the counts of the unused kinds are set to 0 as well; a leftover count would
// describe arguments that the tags do not have.
void replyS(tyOSCFields& f, const std::string& s0, const std::string& s1, bool bTwo) {
  f.sOSCTypeTags = bTwo ? "ss" : "s";
  f.nOSCCountS = bTwo ? 2 : 1;
  f.nOSCCountI = f.nOSCCountF = 0;
  f.sOSCString = bTwo ? std::vector<std::string>{s0, s1} : std::vector<std::string>{s0};
}
void replyI(tyOSCFields& f, int32_t n) {
  f.sOSCTypeTags = "i";
  f.nOSCCountI = 1;
  f.nOSCCountS = f.nOSCCountF = 0;
  f.nOSCLong = {n};
}
// The order of the tags is the order of the arguments: the label first, then the number.
void replySI(tyOSCFields& f, const std::string& s, int32_t n) {
  f.sOSCTypeTags = "si";
  f.nOSCCountS = 1;
  f.nOSCCountI = 1;
  f.nOSCCountF = 0;
  f.sOSCString = {s};
  f.nOSCLong = {n};
}

}  // namespace

// ---- Positions and states.
int getRAICueState(int pCuePtr) {
  if (pCuePtr < 0 || pCuePtr >= static_cast<int>(aCue.size())) return 0;
  const int st = aCue[static_cast<size_t>(pCuePtr)].nCueState;
  // The single states here and on the next line are tested before the range, since the range test
  // below would report 1 for any of them lying within it. What remains above the last active state
  // gives 3.
  if (st < JIX_CUE_STATE_FIRST_ACTIVE || st == JIX_CUE_STATE_PL_READY || st == JIX_CUE_STATE_STANDBY) return 0;
  if (st == JIX_CUE_STATE_PAUSED || st == JIX_CUE_STATE_HIBERNATING) return 2;
  if (st <= JIX_CUE_STATE_LAST_ACTIVE) return 1;
  return 3;
}

// Walks the cue list once, numbering the counted cues from 1. With four cues, the second disabled,
// the third active and the fourth next to go, the numbers are 1, 2 and 3: current 2, next 3, final
// 3. With several active cues the last one is the current. Callers hold the cue list lock.
tyRAIPositions getRAIPositions(int nWanted) {
  tyRAIPositions r;
  int n = 0;
  for (int i = 1; i <= gnLastCue && i < static_cast<int>(aCue.size()); ++i) {
    const tyCue& c = aCue[static_cast<size_t>(i)];
    // Skipped before the count goes up, so these cues take no number. If the cue to go is one of
    // them, nNext stays -1.
    if (!c.bCueCurrentlyEnabled || (c.nActivationMethod & 0x2000) || (c.nActivationMethod & 0x10000)) continue;
    ++n;
    if (cueActive(c)) r.nCurr = n;
    if (i == gnCueToGo) r.nNext = n;
    // The count is at least 1 here, so the default of 0 matches no cue and leaves nCountedCuePtr
    // at -1.
    if (n == nWanted) r.nCountedCuePtr = i;
  }
  r.nFinal = n;
  // With nothing active the app is shown the next cue as the current one; both are -1 when there
  // is no next cue either.
  if (r.nCurr < 0) r.nCurr = r.nNext;
  return r;
}

// ---- Replies.
void sendErrToRemoteApp(int nEntry) {
  composeAndSendOSC(nEntry, [](tyOSCFields& f) { replyS(f, "ERR", "", false); });
}

namespace {

// A request that the main thread answers is queued with the form it came in
// (its text-form address, whether it is text, whether its reply ends with a
// line feed): by the time it is answered the entry's fields may hold a later
// message. Only a request pending exactly like it is not queued twice.
// A binary request's integer argument is kept with it too (kFormOwnInt),
// as its own argument may have to go back.
constexpr int64_t kFormText = 1, kFormLF = 2, kFormOwnInt = 4;

void queueRAIRequest(const char* sCaller, int nEntry, int nCode, int nParam, const std::string& sTextAddress) {
  const tyOSCFields f = getOSCFields(nEntry);
  const bool bOwnInt = !f.bOSCTextForm && f.nOSCCountI > 0;
  // The flags add up: a text request whose reply ends with a line feed gives 1 + 2 = 3, a binary
  // one with an integer and no line feed gives 4.
  const int64_t qForm = (f.bOSCTextForm ? kFormText : 0) | (f.bOSCReplyWithLF ? kFormLF : 0) | (bOwnInt ? kFormOwnInt : 0);
  samAddRequest(sCaller, JIX_SAM_RAI_REQUEST, nEntry, 0.0f, nCode, sTextAddress, 0, nParam, -1, true, true, qForm);
}

// The reply goes out under the request's own address and form.
void takeRequestForm(tyOSCFields& f, const std::string& sTextAddress, int64_t qForm) {
  f.sOSCTextAddress = sTextAddress;
  f.bOSCTextForm = (qForm & kFormText) != 0;
  f.bOSCReplyWithLF = (qForm & kFormLF) != 0;
  // A text address carries an underscore that the plain address lacks: "/_info/currcue" is cut at
  // index 1 and joined again as "/info/currcue". Only the first underscore goes, and a binary
  // address is left as it is.
  const size_t nUnderscore = f.bOSCTextForm && sTextAddress.size() > 1 ? sTextAddress.find('_', 1) : std::string::npos;
  f.sOSCAddress = nUnderscore == std::string::npos ? sTextAddress
                                                   : sTextAddress.substr(0, nUnderscore) + sTextAddress.substr(nUnderscore + 1);
}

// The form a reply takes: that of the message in the entry now (a request
// answered at once), or that of the queued request.
struct tyReplyForm {
  // A default-made form means a request answered at once. Both methods then leave the address and
  // arguments alone, as the entry still holds the request itself.
  bool bQueued = false;
  std::string sTextAddress;
  int64_t qForm = 0;
  void applyTo(tyOSCFields& f) const {
    if (bQueued) takeRequestForm(f, sTextAddress, qForm);
  }
  // The request's own argument: the entry holds it only while no later
  // message has been read into it, so a queued request puts back what it
  // carried (its integer in the binary form, none in the text form).
  void ownArguments(tyOSCFields& f, int nParam) const {
    if (!bQueued) return;
    const bool bOwnInt = (qForm & kFormOwnInt) != 0;
    // Tags and counts are rebuilt together, so arguments of a later message in the entry cannot
    // slip into this reply.
    f.sOSCTypeTags = bOwnInt ? "i" : "";
    f.nOSCCountI = bOwnInt ? 1 : 0;
    f.nOSCCountS = f.nOSCCountF = 0;
    if (bOwnInt) f.nOSCLong = {nParam};
  }
};

// The lock covers just the scan of the cues and is released before the reply is composed.
void answerStatus(int nEntry, const tyReplyForm& form) {
  bool bActive = false;
  {
    CueListLock lock(411);
    for (int i = 1; i <= gnLastCue && i < static_cast<int>(aCue.size()); ++i)
      if (cueActive(aCue[static_cast<size_t>(i)])) bActive = true;
  }
  if (bActive) gnRAIStatus |= 16;
  // Reading and clearing are one atomic step, so a bit set by another thread lands either in this
  // answer or in the next and is not lost. With a cue value changed (4) and a cue active (16) the
  // app gets 20, and the word starts again from 0.
  const int32_t nWord = gnRAIStatus.exchange(0);
  composeAndSendOSC(nEntry, [&](tyOSCFields& f) {
    form.applyTo(f);
    replyI(f, nWord);
  });
}

// Each branch works out its values first and fills the reply fields afterwards, with the form
// applied before the payload. A code outside the handled ones sends nothing.
void answerInfo(int nEntry, int nCode, int nParam, const std::string& sTextAddress, const tyReplyForm& form) {
  if (nCode == JIX_RAI_VERSION) {
    composeAndSendOSC(nEntry, [&](tyOSCFields& f) {
      form.applyTo(f);
      replyI(f, versionNumber());
    });
  } else if (nCode == JIX_RAI_GET_COLORS) {
    const std::string sCode = decodeColorItem(nParam);
    const std::string sColors = colorPairText(getBackColorFromColorScheme(nParam), getTextColorFromColorScheme(nParam));
    composeAndSendOSC(nEntry, [&](tyOSCFields& f) {
      form.applyTo(f);
      replyS(f, sCode, sColors, true);
    });
  } else if (nCode >= JIX_RAI_FINAL_CUE && nCode <= JIX_RAI_GET_CUE) {
    tyRAIPositions r;
    std::string sLabel;
    {
      // Positions and label are taken under one lock, so they belong to the same state of the
      // list. The label is copied because the cue may change once the lock is gone.
      CueListLock lock(412);
      r = getRAIPositions(nCode == JIX_RAI_GET_CUE ? nParam : 0);
      if (r.nCountedCuePtr >= 0) sLabel = aCue[static_cast<size_t>(r.nCountedCuePtr)].sCue;
    }
    composeAndSendOSC(nEntry, [&](tyOSCFields& f) {
      form.applyTo(f);
      f.sOSCTextAddress = sTextAddress;
      if (nCode == JIX_RAI_FINAL_CUE) replyI(f, r.nFinal);
      else if (nCode == JIX_RAI_CURR_CUE) replyI(f, r.nCurr);
      else if (nCode == JIX_RAI_NEXT_CUE) replyI(f, r.nNext);
      else if (r.nCountedCuePtr >= 0) {
        // The position asked for goes back ahead of the label, so the app can match the answer to
        // its question.
        f.sOSCTypeTags = "is";
        f.nOSCCountI = f.nOSCCountS = 1;
        f.nOSCCountF = 0;
        f.nOSCLong = {nParam};
        f.sOSCString = {sLabel};
      }
      else form.ownArguments(f, nParam);  // no such cue: the request's own arguments go back
    });
  }
}

}  // namespace

// Away from the main thread the request is just queued and answered later through
// answerRAIRequest. The change bits are thus collected when the answer is made, not when the
// request arrives.
void processOSCStatusRequest(int nEntry) {
  if (!validEntry(nEntry)) return;
  if (!onMain()) {
    queueRAIRequest("processOSCStatusRequest", nEntry, JIX_RAI_STATUS, 0, getOSCFields(nEntry).sOSCTextAddress);
    return;
  }
  answerStatus(nEntry, {});
}

void processOSCInfoRequest(int nEntry, int nCode, int nParam, const std::string& sTextAddress) {
  if (!validEntry(nEntry)) return;
  if (!onMain()) {
    queueRAIRequest("processOSCInfoRequest", nEntry, nCode, nParam, sTextAddress);
    return;
  }
  answerInfo(nEntry, nCode, nParam, sTextAddress, {});
}

// Runs some time after the request was queued, so the index is checked again and the form comes
// from the parameters rather than from the entry.
void answerRAIRequest(int nEntry, int nCode, int nParam, const std::string& sTextAddress, int64_t qForm) {
  if (!validEntry(nEntry)) return;
  const tyReplyForm form{true, sTextAddress, qForm};
  if (nCode == JIX_RAI_STATUS) answerStatus(nEntry, form);
  else answerInfo(nEntry, nCode, nParam, sTextAddress, form);
}

void processOSCProdRequest(int nEntry, int nCode) {
  if (nCode != JIX_RAI_PROD_TITLE) return;
  const std::string sTitle = grProd.sTitle;
  composeAndSendOSC(nEntry, [&](tyOSCFields& f) { replyS(f, sTitle, "", false); });
}

// The payload is built in a local record under the lock and sent after its release. The lookup
// here does not ask whether the cue is enabled; processNetworkInput_OSC has tested that for a
// label that is not empty.
void processOSCCueRequest(int nEntry, int nCode, const std::string& sCueLabel, int nParam) {
  tyOSCFields r;
  bool bFound = false;
  {
    CueListLock lock(413);
    const int p = getCuePtr(sCueLabel);
    if (validCueIndex(p)) {
      bFound = true;
      const tyCue& c = aCue[static_cast<size_t>(p)];
      // A negative index means a cue without sub-cues: its type is then given as "N", its length
      // and position as 0.
      const int s = c.nFirstSubIndex;
      switch (nCode) {
        case JIX_RAI_CUE_NAME: replyS(r, sCueLabel, c.sDescr, true); break;
        case JIX_RAI_CUE_TYPE: replyS(r, sCueLabel, s >= 0 ? aSub[static_cast<size_t>(s)].sSubType : "N", true); break;
        case JIX_RAI_CUE_LENGTH: replySI(r, sCueLabel, s >= 0 ? getSubLength(s, false) : 0); break;
        case JIX_RAI_CUE_STATE: replySI(r, sCueLabel, getRAICueState(p)); break;
        case JIX_RAI_CUE_POS: replySI(r, sCueLabel, s >= 0 ? subPosition(s) : 0); break;
        case JIX_RAI_CUE_COLORS: {
          int nBack = 0, nText = 0;
          getCurrColorsForCue(p, nBack, nText);
          replyS(r, sCueLabel, colorPairText(nBack, nText), true);
          break;
        }
        // With the cue's id: an edit served before its turn may move the cue.
        case JIX_RAI_SET_POS:
          samAddRequest("processOSCCueRequest", JIX_SAM_REPOS_CUE, p, 0.0f, nParam, "", 0, c.nCueId);
          break;
        default: break;
      }
    }
  }
  // Actions have codes below 1000 and get no reply here, not even for an unknown label. The caller
  // echoes a position change instead.
  if (nCode < 1000) return;
  if (!bFound) {
    sendErrToRemoteApp(nEntry);
    return;
  }
  // Only the payload is copied. The address and form in the entry stay as they are, so the reply
  // goes out under those of the request.
  composeAndSendOSC(nEntry, [&](tyOSCFields& f) {
    f.sOSCTypeTags = r.sOSCTypeTags;
    f.nOSCCountS = r.nOSCCountS;
    f.nOSCCountI = r.nOSCCountI;
    f.nOSCCountF = 0;
    f.sOSCString = r.sOSCString;
    f.nOSCLong = r.nOSCLong;
  });
}

void processOSCFaderRequest(int nEntry, int nCode, float fDB, int nPercent) {
  // The level in force: the faders window's own once it holds the master,
  // where every later setting of the master goes.
  const float fLevel =
      grMasterFader.bFadersMasterActive ? grMasterFader.fFadersMasterLevel : grMasterFader.fMasterFaderLevel;
  switch (nCode) {
    case JIX_RAI_MASTER:
      composeAndSendOSC(nEntry, [&](tyOSCFields& f) {
        // The level comes with the lowest and highest dB value, which gives the app the range that
        // a later set request has to keep to.
        f.sOSCTypeTags = "fff";
        f.nOSCCountF = 3;
        f.nOSCCountS = f.nOSCCountI = 0;
        f.fOSCFloat = {levelToDBSingle(fLevel), minFaderDB(), gfMaxDB};
      });
      break;
    case JIX_RAI_MASTER_PERCENT:
      composeAndSendOSC(nEntry, [&](tyOSCFields& f) { replyI(f, levelToFaderPercent(fLevel, 1.0f)); });
      break;
    case JIX_RAI_SET_MASTER:
      // The change is queued as a level, not made here, so the dB value is converted first.
      samAddRequest("processOSCFaderRequest", JIX_SAM_SET_MASTER_FADER, 0, dbSingleToLevel(fDB), 1);
      break;
    // A percentage moves the main window's master fader too, as a dB level
    // does: the fader never shows a level other than the one heard.
    case JIX_RAI_SET_MASTER_PERCENT:
      samAddRequest("processOSCFaderRequest", JIX_SAM_SET_MASTER_FADER, 0, faderPercentToLevel(nPercent, 1.0f), 1);
      break;
    default: break;
  }
}

// ---- The input.
void processNetworkInput_OSC(int nEntry) {
  if (!validEntry(nEntry)) return;
  // A copy, so the whole run works from one message even when replies rewrite the fields of the
  // entry.
  const tyOSCFields f = getOSCFields(nEntry);
  const bool bRAI = isRAIEntry(nEntry);

  // 1. The address.
  std::string sAddress = f.sOSCAddress;
  // Turns only A to Z into lower case, by adding 32, and leaves other bytes alone. The result does
  // not depend on the locale.
  std::transform(sAddress.begin(), sAddress.end(), sAddress.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
  // "/jix/cue/go" and "/cue/go" thus name the same command. A bare "/jix" becomes empty and
  // matches no row.
  if (sAddress.rfind("/jix", 0) == 0) sAddress.erase(0, 4);
  const tyAddressRow* pRow = nullptr;
  for (const tyAddressRow& r : kAddress)
    if (sAddress == r.sAddress) pRow = &r;
  const bool bUnknown = pRow == nullptr;
  bool bEcho = bUnknown || pRow->bEchoBefore;
  const int nCode = bUnknown ? 0 : pRow->nCode;
  const tyArgKind nArg = bUnknown ? kArgNone : pRow->nArg;
  const bool bQuiet = !bUnknown && pRow->bQuiet;

  // 2. The argument.
  std::string sParam;  // the label, hotkey or colour code
  int nInteger = 0, nPosition = 0;
  float fDB = 0.0f;
  std::string sParamAsReceived;
  if (f.bOSCTextForm) {
    sParam = trimBlanks(f.sOSCTextParam1);
    sParamAsReceived = sParam;
  } else if (nArg == kArgCue || nArg == kArgCuePos || nArg == kArgHotkey || nArg == kArgColor) {
    // The count is tested before the first string is read. A message without one leaves the
    // parameter empty.
    if (f.nOSCCountS > 0) sParam = trimBlanks(f.sOSCString[0]);
  }
  std::string sError, sCueLabel, sHotkey;
  int nHotkeyPtr = -1, nColorItem = 0;
  switch (nArg) {
    case kArgCue:
    case kArgCuePos:
      sCueLabel = sParam;
      // An empty label raises no error at this point; the command further down receives it as it
      // is.
      if (!sCueLabel.empty()) {
        CueListLock lock(414);
        if (enabledCuePtr(sCueLabel) < 0) sError = LangWithParams("Errors", "CueNotFound", sCueLabel);
      }
      break;
    case kArgHotkey:
      sHotkey = sParam;
      if (!sHotkey.empty()) {
        CueListLock lock(415);
        nHotkeyPtr = getHotkeyPtrForHotkey(sHotkey);
        const int p = nHotkeyPtr >= 0 ? gaCurrHotkey[static_cast<size_t>(nHotkeyPtr)].nCuePtr : -1;
        // A hotkey that is not found has left p at -1, which fails the index test, so one check
        // covers both an unknown hotkey and one whose cue is disabled.
        if (!validCueIndex(p) || !aCue[static_cast<size_t>(p)].bCueCurrentlyEnabled)
          sError = LangWithParams("Errors", "HKNotFound", sHotkey);
      }
      break;
    case kArgInteger:
      if (f.bOSCTextForm) {
        // Clamped while still a double, because converting one outside the int range is undefined
        // in C++. A text of 3000000000 becomes 2147483647.
        if (!isValidInteger(sParam)) sError = LangWithParams("Errors", "MustBeNumeric", sParam);
        else nInteger = static_cast<int>(std::clamp(valText(trimBlanks(sParam)), -2147483648.0, 2147483647.0));
      } else if (f.nOSCCountI > 0) {
        nInteger = f.nOSCLong[0];
      }
      break;
    case kArgDB: {
      bool bValid = true;
      if (f.bOSCTextForm) {
        bValid = validateNumberField(sParam);
        std::string sDot = trimBlanks(sParam);
        // A decimal comma is accepted: "-3,5" is read as -3.5. The text was validated above as it
        // came, and the error message quotes it that way too.
        std::replace(sDot.begin(), sDot.end(), ',', '.');
        if (bValid) fDB = static_cast<float>(valText(sDot));
      } else {
        // A binary message without a float leaves 0.0 dB, which then goes through the same range
        // test.
        if (f.nOSCCountF > 0) fDB = f.fOSCFloat[0];
        sParamAsReceived = floatInFull(fDB);
      }
      // Written as "not inside" rather than "below or above", so that NaN, for which both
      // comparisons are false, is refused too.
      if (bValid && nCode == JIX_RAI_SET_MASTER && !(fDB >= minFaderDB() && fDB <= gfMaxDB)) bValid = false;
      if (!bValid) sError = LangWithParams("Errors", "MustBeBetween", sParamAsReceived, minFaderDBText(), gsMaxLevelDB);
      break;
    }
    case kArgColor:
      if (!sParam.empty()) nColorItem = colorItemOfCode(sParam);
      break;
    default: break;
  }
  // The position is the second text parameter, or the first integer of a binary message. If the
  // label has already failed, its error is kept and not replaced by one about the number.
  if (nArg == kArgCuePos) {
    if (f.bOSCTextForm) {
      const std::string sPos = trimBlanks(f.sOSCTextParam2);
      if (!isValidInteger(sPos)) {
        if (sError.empty()) sError = LangWithParams("Errors", "MustBeNumeric", sPos);
      } else {
        nPosition = static_cast<int>(std::clamp(valText(sPos), -2147483648.0, 2147483647.0));
      }
    } else if (f.nOSCCountI > 0) {
      nPosition = f.nOSCLong[0];
    }
  }
  bool bError = !sError.empty();
  // Both 0 and 100 are allowed. This error carries no text, so the log line shows no reason in
  // brackets.
  if (nCode == JIX_RAI_SET_MASTER_PERCENT && (nInteger < 0 || nInteger > 100)) bError = true;

  // 3. The log text.
  std::string sLog;
  // For quiet requests such as "/status" the text is built just for the open test monitor.
  // Otherwise sLog stays empty, and the later uses test for that.
  if (!bQuiet || gbTestMonitorOpen) {
    std::string sDescr;
    if (bUnknown) {
      sDescr = Lang("Remote", "Unknown");
      bError = true;
    } else if (!sCueLabel.empty()) {
      sDescr = decodeRemoteCommandL(nCode, sCueLabel);
    } else if (!sHotkey.empty()) {
      sDescr = decodeRemoteCommandL(nCode, sHotkey);
    }
    sLog = logPrefix() + ": " + f.sOSCDisplayText;
    if (!sDescr.empty()) sLog += ": " + sDescr;
    if (!sError.empty()) sLog += " [" + sError + "]";
  }
  if (bUnknown) bError = true;

  // 4. The device test monitor only lists what arrives.
  if (gbTestMonitorOpen) {
    // Leaving here means that the command is not carried out and the sender gets neither an echo
    // nor an "ERR".
    WMT_addMiscListItem(sLog);
    return;
  }

  // 5. Errors.
  if (bError) {
    // Other OSC senders get no answer to a faulty message, and their error is not shown in the
    // status field.
    if (bRAI) {
      if (!sLog.empty()) WMN_setStatusField(sLog, 5, 0);
      sendErrToRemoteApp(nEntry);
    }
    return;
  }

  // 6. The command.
  if (bEcho && bRAI) echoReceivedData(nEntry);
  // Cleared so that the echo at the end goes out for the three setters alone, which set it again
  // in their cases.
  bEcho = false;
  switch (nCode) {
    case JIX_RAI_STATUS: processOSCStatusRequest(nEntry); break;
    case 1: {
      std::string sLabel;
      int nLength = 0;
      {
        // Label and length are read before the go command, as the cue to go may be another one
        // afterwards. The block ends the lock before the command runs.
        CueListLock lock(416);
        const int p = gnCueToGo;
        if (validCueIndex(p)) {
          sLabel = aCue[static_cast<size_t>(p)].sCue;
          const int s = aCue[static_cast<size_t>(p)].nFirstSubIndex;
          nLength = s >= 0 ? getSubLength(s, false) : 0;
        }
      }
      if (!processNetworkGoButtonCommand()) {
        // A go that was not carried out is still answered, with an empty label and a length of 0.
        sLabel.clear();
        nLength = 0;
      }
      composeAndSendOSC(nEntry, [&](tyOSCFields& r) { replySI(r, sLabel, nLength); });
      break;
    }
    case 2: processNetworkStopAllCommand(); break;
    case 3: processNetworkPauseResumeAllCommand(); break;
    case 4: processNetworkGoToTopCommand(); break;
    case 5: processNetworkGoBackCommand(); break;
    case 6: processNetworkGoToNextCommand(); break;
    case 7: processNetworkGoToEndCommand(); break;
    case 8: processNetworkGoCommand(sCueLabel, ""); break;
    case 9: processNetworkStopCommand(sCueLabel); break;
    case 10: processNetworkPauseResumeCommand(sCueLabel); break;
    case 11:
    case 12:
      // "/hkey/go" and "/hkey/on" do the same. The index is still -1 when the message named no
      // hotkey, and then nothing happens.
      if (nHotkeyPtr >= 0) WMN_processHotkey(nHotkeyPtr);
      break;
    // The release takes no hotkey; the one in the message serves just for the check above and the
    // log text.
    case 13: WMN_processKeyRelease(); break;
    case JIX_RAI_VERSION:
    case JIX_RAI_FINAL_CUE:
    case JIX_RAI_CURR_CUE:
    case JIX_RAI_NEXT_CUE:
    case JIX_RAI_GET_CUE:
    case JIX_RAI_GET_COLORS:
      // Requests without an argument pass the 0 that nInteger started with.
      processOSCInfoRequest(nEntry, nCode, nCode == JIX_RAI_GET_COLORS ? nColorItem : nInteger, f.sOSCTextAddress);
      break;
    case JIX_RAI_PROD_TITLE: processOSCProdRequest(nEntry, nCode); break;
    case JIX_RAI_SET_POS:
      processOSCCueRequest(nEntry, nCode, sCueLabel, nPosition);
      bEcho = true;
      break;
    case JIX_RAI_CUE_NAME:
    case JIX_RAI_CUE_TYPE:
    case JIX_RAI_CUE_LENGTH:
    case JIX_RAI_CUE_STATE:
    case JIX_RAI_CUE_POS:
    case JIX_RAI_CUE_COLORS: processOSCCueRequest(nEntry, nCode, sCueLabel, 0); break;
    case JIX_RAI_MASTER:
    case JIX_RAI_MASTER_PERCENT: processOSCFaderRequest(nEntry, nCode, 0.0f, 0); break;
    case JIX_RAI_SET_MASTER:
      processOSCFaderRequest(nEntry, nCode, fDB, 0);
      bEcho = true;
      break;
    case JIX_RAI_SET_MASTER_PERCENT:
      processOSCFaderRequest(nEntry, nCode, 0.0f, nInteger);
      bEcho = true;
      break;
    default: break;
  }
  if (!bQuiet && !sLog.empty()) WMN_setStatusField(sLog, 2, 0);
  if (bEcho && bRAI) echoReceivedData(nEntry);
}

// ---- Pushes.
namespace {
// An app uses two connections. Being attached to the request server is not enough: pushes also
// need its connection to the push server.
bool pushWanted() { return grRAI.bAppConnected && grRAI.nPushClientConnection != 0; }
}  // namespace

void sendRAICueStateIfReqd(int pCuePtr, int) {
  if (!pushWanted() || pCuePtr < 0 || pCuePtr >= static_cast<int>(aCue.size())) return;
  const int nState = getRAICueState(pCuePtr);
  tyCue& c = aCue[static_cast<size_t>(pCuePtr)];
  // Compares the coarse state, so a change between two active states that both count as playing
  // sends nothing.
  if (nState == c.nLastRAIState) return;
  c.nLastRAIState = nState;
  const int nPush = grRAI.nPushNetworkControlPtr;
  if (!validEntry(nPush)) return;
  const std::string sLabel = c.sCue;
  composeAndSendOSC(nPush, [&](tyOSCFields& f) {
    // A push answers no request, so there is no form to take over. It sets the text form, the line
    // feed and both addresses itself.
    f.bOSCTextForm = true;
    f.bOSCReplyWithLF = true;
    f.sOSCTextAddress = "/_cue/statechange";
    f.sOSCAddress = "/cue/statechange";
    replySI(f, sLabel, nState);
  });
}

void sendRAICurrCueAndNextCue(int) {
  if (!pushWanted()) return;
  tyRAIPositions r;
  {
    // The lock ends before sending, so the cue list is not held while the network is used.
    CueListLock lock(417);
    r = getRAIPositions();
  }
  const int nPush = grRAI.nPushNetworkControlPtr;
  if (!validEntry(nPush)) return;
  auto push = [nPush](const char* sTextAddress, const char* sAddress, int n) {
    composeAndSendOSC(nPush, [&](tyOSCFields& f) {
      f.bOSCTextForm = true;
      f.bOSCReplyWithLF = true;
      f.sOSCTextAddress = sTextAddress;
      f.sOSCAddress = sAddress;
      replyI(f, n);
    });
  };
  // Positions of -1 are not sent. With nothing active and the fifth counted cue next, both
  // messages carry 5.
  if (r.nCurr > 0) push("/_info/currcue", "/info/currcue", r.nCurr);
  if (r.nNext > 0) push("/_info/nextcue", "/info/nextcue", r.nNext);
}
