// Conversions of version 10 productions: command notes become go-to,
// set-position and run-program sub-cues; control-send messages without a
// device type get the device their message type implies.
#include <algorithm>

#include "common/Labels.h"
#include "common/StringUtils.h"
#include "common/TimeText.h"
#include "model/CueListHandler.h"
#include "mainwin/CuePanelControl.h"
#include "prodfile/CueFileLifecycle.h"
#include "prodfile/SideDatabase.h"
#include "prodfile/CueFileValues.h"
#include "startup/StartUpPhases.h"

namespace {

// The production or the second production being converted.
struct tyProdView {
  JixChunkedArray<tyCue>& cues;
  JixChunkedArray<tySub>& subs;
  int& nLastCue;
  int& nLastSub;
  tyProd& head;
};

tyProdView prodView(bool bPrimary) {
  if (bPrimary) return {aCue, aSub, gnLastCue, gnLastSub, grProd};
  return {a2ndCue, a2ndSub, gn2ndLastCue, gn2ndLastSub, gr2ndProd};
}

// The n-th field (0-based) of text split at single spaces.
std::string spaceField(const std::string& text, int n) {
  size_t b = 0;
  for (int i = 0; i < n; ++i) {
    b = text.find(' ', b);
    if (b == std::string::npos) return {};
    ++b;
  }
  const size_t e = text.find(' ', b);
  return text.substr(b, e == std::string::npos ? std::string::npos : e - b);
}

std::string withoutQuotes(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), '"'), s.end());
  return trimBlanks(s);
}

// The first note of the cue's chain, -1 for none. The cue's own type flags
// are derived only after the conversions, so the chain is looked at directly.
int firstNoteOf(const tyProdView& p, int cuePtr) {
  for (int s = p.cues[cuePtr].nFirstSubIndex; s > 0 && s <= p.nLastSub; s = p.subs[s].nNextSubIndex)
    if (p.subs[s].sSubType == "N") return s;
  return -1;
}

// The new sub-cue takes the note's place in the cue's chain and its number:
// the cue's other sub-cues stay (a go-to or set-position saved in the older
// format is a note followed by the rest of its cue).
void takeNotesPlace(tyProdView& p, int cuePtr, int note, int idx) {
  tySub& n = p.subs[note];
  tySub& sub = p.subs[idx];
  sub.nSubNo = n.nSubNo;
  sub.nPrevSubIndex = n.nPrevSubIndex;
  sub.nNextSubIndex = n.nNextSubIndex;
  if (n.nPrevSubIndex > 0) p.subs[n.nPrevSubIndex].nNextSubIndex = idx;
  else p.cues[cuePtr].nFirstSubIndex = idx;
  if (n.nNextSubIndex > 0) p.subs[n.nNextSubIndex].nPrevSubIndex = idx;
  n.nPrevSubIndex = n.nNextSubIndex = -1;
}

int cuePtrIn(bool bPrimary, const std::string& label) {
  return bPrimary ? getCuePtr(label) : getCuePtr2(label);
}

// The text after a command note's first word, trimmed.
std::string afterCommand(const std::string& d) {
  const size_t sp = d.find(' ');
  return sp == std::string::npos ? std::string() : trimBlanks(d.substr(sp + 1));
}

// Whether a time text spells a time: it starts with a digit, or with a
// decimal mark or colon and a digit. The time reader takes any other text ("later")
// as 0, which would turn a note into a jump to the start.
bool spellsATime(const std::string& t) {
  const auto digit = [&](size_t i) { return i < t.size() && t[i] >= '0' && t[i] <= '9'; };
  return digit(0) || ((t[0] == '.' || t[0] == ',' || t[0] == ':') && digit(1));
}

// A set-position sub-cue from its target's label and its time text; false
// when either does not serve.
bool setPosFrom(const std::string& label, const std::string& timeText, bool bPrimary, tySub& sub) {
  if (label.empty() || timeText.empty() || !spellsATime(timeText) || cuePtrIn(bPrimary, label) < 1) return false;
  const int t = stringToTime(timeText, true);
  if (t < 0) return false;  // unreadable, or the words for start and end
  sub.sSubType = "T";
  sub.sSetPosCue = label;
  sub.nSetPosTime = t;
  return true;
}

// The set-position note read as label and time at the given blank.
bool setPosAt(const std::string& rest, size_t sp, bool bPrimary, tySub& sub) {
  return sp != std::string::npos &&
         setPosFrom(trimBlanks(rest.substr(0, sp)), trimBlanks(rest.substr(sp + 1)), bPrimary, sub);
}

// Whether the file's command notes were written by the previous major
// format's writer, which puts a target's whole label after the command and,
// for a set-position, the time after it: no note typed by a user.
bool notesWrittenWhole() { return gnCueFileVersion >= 100900; }

// Fills sub from a command note's description d; false when the note stays.
// A note typed by a user names its target by its second word; when that names
// no cue, a label with blanks in it ("Act 1") is the rest of a go-to note, and
// all but the last word of a set-position note. In a note the writer put
// there that whole label comes first, so "Act 1" stays "Act 1" beside a cue "Act".
bool subFromCommandNote(const std::string& d, bool bPrimary, tySub& sub) {
  const std::string low = lowerCaseText(d);
  const bool bWhole = notesWrittenWhole();
  if (low.rfind("$goto", 0) == 0) {
    const std::string word = spaceField(d, 1), rest = afterCommand(d);
    std::string label = bWhole ? rest : word;
    if (cuePtrIn(bPrimary, label) < 1) label = bWhole ? word : rest;
    if (label.empty() || cuePtrIn(bPrimary, label) < 1) return false;
    sub.sSubType = "G";
    sub.sGoToCue = label;
    return true;
  }
  if (low.rfind("$setpos", 0) == 0) {
    const std::string rest = afterCommand(d);
    if (bWhole && setPosAt(rest, rest.rfind(' '), bPrimary, sub)) return true;
    if (setPosFrom(trimBlanks(spaceField(d, 1)), trimBlanks(spaceField(d, 2)), bPrimary, sub)) return true;
    return !bWhole && setPosAt(rest, rest.rfind(' '), bPrimary, sub);
  }
  // Programs are not started from a production opened only for import.
  if (!bPrimary) return false;
  const size_t sp = d.find(' ');
  if (low.rfind("$open", 0) == 0) {
    sub.sSubType = "R";
    sub.bRPHide = low.rfind("$openh", 0) == 0;
    if (sp != std::string::npos)
      sub.sRPFileName = withoutQuotes(decodeFileName(d.substr(sp + 1), true, true, false));
    return true;
  }
  if (low.rfind("$run", 0) == 0) {
    sub.sSubType = "R";
    sub.bRPHide = low.rfind("$runh", 0) == 0;
    if (sp != std::string::npos) {
      const std::string rest = trimBlanks(d.substr(sp + 1));
      size_t p = rest.find('/');
      const size_t q = rest.find('"');
      if (p != std::string::npos && q != std::string::npos && q > 0 && q < p) p = q;
      const std::string prog = p == std::string::npos ? rest : rest.substr(0, p);
      const std::string params = p == std::string::npos ? "" : rest.substr(p);
      sub.sRPFileName = withoutQuotes(decodeFileName(prog, true, true, false));
      sub.sRPParams = decodeFileName(params, true, false, false);
    }
    return true;
  }
  return false;
}

}  // namespace

// The note sub-cue a converted cue held stays in the array, unreached from
// its cue, so the writer (which follows the chain) drops it at the next save.
void convertJIX10SpecialNotes(bool bPrimaryFile) {
  tyProdView p = prodView(bPrimaryFile);
  for (int c = 1; c <= p.nLastCue; ++c) {
    const int note = firstNoteOf(p, c);
    if (note < 0) continue;
    const std::string d = p.cues[c].sDescr;
    tySub sub = grSubDefForFile;
    if (!subFromCommandNote(d, bPrimaryFile, sub)) continue;
    sub.sCue = p.cues[c].sCue;
    sub.nCueIndex = c;
    sub.sSubDescr = d.substr(1);
    sub.nSubId = ++gnNextSubId;
    const int idx = p.nLastSub + 1;
    p.subs.ensureSize(idx + 2);
    p.subs[idx] = sub;
    p.nLastSub = idx;
    takeNotesPlace(p, c, note, idx);
    setDerivedSubFields(idx, bPrimaryFile);
    p.cues[c].sDescr = d.substr(1);
    if (bPrimaryFile) setDerivedCueFields(c, false);
    else setDerivedCueFields2(c, false);
  }
}

void addCtrlSendLogicalDevIfReqd(int nDevType, const std::string& sLogicalDev, bool bPrimaryFile) {
  auto& devs = (bPrimaryFile ? grProd : gr2ndProd).aCtrlSendLogicalDevs;
  for (const auto& d : devs)
    if (d.nDevType == nDevType && d.sLogicalDev == sLogicalDev) return;
  for (auto& d : devs) {
    if (d.nDevType == -1) {
      d.nDevType = nDevType;
      d.sLogicalDev = sLogicalDev;
      // Device maps and their checks tell devices apart by id, and follow a
      // device by it through a rename and its undo.
      d.nDevId = ++gnLastDevId;
      return;
    }
  }
}

void convertJIX10CtrlSendCues(bool bPrimaryFile) {
  tyProdView p = prodView(bPrimaryFile);
  // One device per kind: the first named slot of MIDI out (5), serial out (6)
  // and network out (7), else the kind's own name.
  std::string sMidi, sRS232, sNetwork;
  for (const auto& d : p.head.aCtrlSendLogicalDevs) {
    if (d.sLogicalDev.empty()) continue;
    if (d.nDevType == 5 && sMidi.empty()) sMidi = d.sLogicalDev;
    else if (d.nDevType == 6 && sRS232.empty()) sRS232 = d.sLogicalDev;
    else if (d.nDevType == 7 && sNetwork.empty()) sNetwork = d.sLogicalDev;
  }
  if (sMidi.empty()) sMidi = "MIDI";
  if (sRS232.empty()) sRS232 = "RS232";
  if (sNetwork.empty()) sNetwork = "Network";
  for (int c = 1; c <= p.nLastCue; ++c) {
    for (int s = p.cues[c].nFirstSubIndex; s > 0 && s <= p.nLastSub; s = p.subs[s].nNextSubIndex) {
      tySub& sub = p.subs[s];
      if (sub.sSubType != "M") continue;
      for (int m = 0; m < JIX_MAX_CTRL_SEND; ++m) {
        tyCtrlSend& msg = sub.aCtrlSend[m];
        if (msg.nMSMsgType != 0 && msg.nCSDevType == -1) {
          const int t = msg.nMSMsgType;
          // Machine control and OSC over MIDI are MIDI messages too: left
          // without a device they would neither play nor be saved again.
          if (t >= 1 && t <= 9) {
            msg.nCSDevType = 5;
            msg.sCMLogicalDev = sMidi;
          } else if (t == 11) {
            msg.nCSDevType = 6;
            msg.sCMLogicalDev = sRS232;
          } else if (t == 12) {
            msg.nCSDevType = 7;
            msg.sCMLogicalDev = sNetwork;
          }
          addCtrlSendLogicalDevIfReqd(msg.nCSDevType, msg.sCMLogicalDev, bPrimaryFile);
        }
        buildDisplayInfoForCtrlSend(sub, m);
      }
    }
  }
}
