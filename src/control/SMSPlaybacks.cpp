// The audio server's playback channels: the client's table of them, the
// assignment of a file's tracks to free playbacks (two sets for a loop with
// a cross-fade), and their release for one file, the preview or all.
#include <string>

#include "audio/Preview.h"
#include "common/Labels.h"
#include "common/StringUtils.h"
#include "control/SMSControl.h"
#include "dialogs/AudFileRequester.h"
#include "model/CueCommon.h"
#include "startup/Lang.h"
#include "startup/Tracing.h"

// Keeps one table entry per server playback, where index n is the playback the server calls "p"
// plus n. An assignment counts the free entries, claims them, sends one track command each and
// silences their crosspoints; if the server refuses a command, every claim is undone. The entries
// of a set share the index of their first playback in nPrimary, and releasing goes by that index,
// so a loop with a cross-fade has two sets that are freed separately. An entry is free exactly
// when its nOwner is 0.
std::vector<tySMSPChan> gaSMSPChan;

namespace {

// Negative, so it fails the ">= 0" tests that decide whether a repeat or stop is written.
constexpr int kNotSet = -2;

tySMSPChan& pchan(int n) { return gaSMSPChan[static_cast<size_t>(n)]; }
int pchanCount() { return static_cast<int>(gaSMSPChan.size()); }

std::string logName(const char* sProc, int pAudPtr) {
  return pAudPtr >= 1 && pAudPtr < aAud.size() ? buildAudProcName(sProc, pAudPtr) : sProc;
}

// One position option: samples when its sample position passes the test,
// else the time when that passes; "" when neither.
std::string positionOption(const char* sWhat, int64_t qSamples, bool bSamplesSet, int nMs, bool bMsSet) {
  // A sample position wins over a time because it is exact; the two are never sent together.
  if (bSamplesSet) return std::string(" ") + sWhat + " samples " + std::to_string(qSamples);
  if (bMsSet) return std::string(" ") + sWhat + " time " + makeSMSTimeString(nMs);
  return "";
}

struct tySetOptions {
  std::string sSet1, sSet2;
  int nSets = 1;
};

// With a cross-fade neither set gets a repeat or a stop: the first starts at the item's start, the
// second at the loop start. A loop without one uses the server's own repeat between loop start and
// loop end.
tySetOptions itemOptions(const tyAud& a) {
  tySetOptions o;
  const bool bLoop = a.bContainsLoop;
  o.nSets = bLoop && a.nLoopXFadeTime > 0 ? 2 : 1;
  // A start of 0 is where the file begins anyway and needs no option, whereas a repeat from 0 must
  // be written out, hence the different tests.
  const std::string sStart = positionOption("start", a.qStartAtSamplePos, a.qStartAtSamplePos >= 1, a.nAbsStartAt,
                                            a.nAbsStartAt > 0);
  int nRepeat = kNotSet, nStop = kNotSet;
  int64_t qRepeat = kNotSet, qStop = kNotSet;
  if (bLoop && o.nSets == 1) {
    nRepeat = a.nAbsLoopStart;
    qRepeat = a.qLoopStartSamplePos;
    nStop = a.nAbsLoopEnd;
    qStop = a.qLoopEndSamplePos;
  } else if (!bLoop) {
    // With a duration of 10000 ms, an end at 9999 drops both the time and the sample stop below,
    // while 9998 is kept. The duration is the one the item already holds, as openFileForSMS asks
    // for the track length only after the assignment.
    nStop = a.nAbsEndAt;
    qStop = a.qEndAtSamplePos;
  }
  // A stop at the file's end is no stop (the derived end is its last millisecond).
  if (a.nFileDuration > 0 && nStop >= a.nFileDuration - 1) nStop = kNotSet, qStop = kNotSet;
  const std::string sRepeat = positionOption("repeat", qRepeat, qRepeat >= 0, nRepeat, nRepeat >= 0);
  const std::string sStop = positionOption("stop", qStop, qStop >= 0, nStop, nStop >= 0);
  o.sSet1 = sStart + sRepeat + sStop;
  if (o.nSets == 2)
    o.sSet2 = positionOption("start", a.qLoopStartSamplePos, a.qLoopStartSamplePos >= 1, a.nAbsLoopStart,
                             a.nAbsLoopStart > 0) +
              sStop;
  return o;
}

// Leaves the file, track and set list in the entry; the next claim resets the whole entry.
void release(int n) {
  tySMSPChan& p = pchan(n);
  if (p.nItem > 0 && p.nItem < aAud.size()) aAud[p.nItem].nPChansAssigned = 0;
  p.nOwner = 0;
  p.nItem = -1;
  p.nPrimary = -1;
}

}  // namespace

// Returns -1 when too few playbacks are free and -2 when the file is refused. An item with one set
// also gets a negative number, so callers must compare with -1 and -2 exactly instead of testing
// for below zero.
int assignFileTracksToPlaybacks(int pAudPtr, const std::string& sFile, int nTracks, int nOwner) {
  const bool bItem = pAudPtr >= 0 && pAudPtr < aAud.size();
  if (!smsTextCanBeSent(sFile)) {
    // Refused as a file that cannot be opened; no playback is claimed.
    logKeyEvent(logName("assignFileTracksToPlaybacks", pAudPtr), "file path not sent to the audio server: " + sFile);
    if (bItem) {
      aAud[pAudPtr].nPChansAssigned = 0;
      aAud[pAudPtr].sErrorMsg = LangWithParams("Errors", "CannotOpen", sFile);
    }
    return -2;
  }
  tySetOptions o;
  if (bItem) o = itemOptions(aAud[pAudPtr]);
  const int nNeeded = nTracks * o.nSets;
  if (bItem) aAud[pAudPtr].nPChansReqd = aAud[pAudPtr].nFileChannels * o.nSets;
  int nFree = 0;
  // Counting before claiming means that a shortage leaves the table untouched.
  for (int n = 0; n < pchanCount() && nFree < nNeeded; ++n)
    if (pchan(n).nOwner == 0) ++nFree;
  // Zero tracks also end here, so aClaimed has a first element further down.
  if (nNeeded <= 0 || nFree < nNeeded) {
    if (bItem) aAud[pAudPtr].nPChansAssigned = 0;
    return -1;
  }
  std::vector<int> aClaimed;
  for (int n = 0; n < pchanCount() && static_cast<int>(aClaimed.size()) < nNeeded; ++n) {
    tySMSPChan& p = pchan(n);
    if (p.nOwner != 0) continue;
    const int c = static_cast<int>(aClaimed.size()) + 1;
    const bool bSet2 = c > nTracks;
    p = tySMSPChan{};
    p.nOwner = nOwner;
    p.sFile = sFile;
    p.nTrack = bSet2 ? c - nTracks : c;
    p.nTracks = nTracks;
    aClaimed.push_back(n);
    // Needs the push_back before it, since the first entry of a set refers to itself. With two
    // tracks, two sets and 3, 4, 7 and 8 free, 3 and 4 get primary 3, and 7 and 8 get primary 7.
    p.nPrimary = aClaimed[bSet2 ? static_cast<size_t>(nTracks) : 0];
  }
  const std::string sLog = logName("assignFileTracksToPlaybacks", pAudPtr);
  std::string sSetList1, sSetList2, sPXList;
  for (size_t i = 0; i < aClaimed.size(); ++i) {
    const int n = aClaimed[i];
    tySMSPChan& p = pchan(n);
    const bool bSet2 = static_cast<int>(i) >= nTracks;
    p.sTrackCommand = " track file \"" + sFile + "\" track " + std::to_string(p.nTrack) + (bSet2 ? o.sSet2 : o.sSet1) +
                      " gain 1";
    sendSMSCommandProc("set chan p" + std::to_string(n) + p.sTrackCommand, 1, sLog, 0);
    if (grSMS.sReplyKeyword != "ok") {
      // The item keeps none of them, so closing it could not free them: every
      // refused opening would hold its playbacks until the server is reset.
      for (int m : aClaimed) release(m);
      // Cleared directly because nItem is set only after an accepted command, so release() may not
      // have reached the item.
      if (bItem) {
        aAud[pAudPtr].nPChansAssigned = 0;
        aAud[pAudPtr].sErrorMsg = grSMS.sReplyText;
      }
      return -2;
    }
    (bSet2 ? sSetList2 : sSetList1) += " p" + std::to_string(n);
    p.nItem = bItem ? pAudPtr : -1;
    sPXList += " px" + std::to_string(n) + ".0-" + std::to_string(grASIOGroup.nGroupOutputs - 1);
  }
  if (bItem) aAud[pAudPtr].nPChansAssigned = static_cast<int>(aClaimed.size());
  // The playbacks themselves were set to gain 1, so the crosspoints keep them silent until the
  // item's gain command. With 8 group outputs playback 3 gives "px3.0-7".
  if (!sPXList.empty()) sendSMSCommandProc("set chan" + sPXList + " gain 0", 1, sLog, 0);
  const int nPrimary1 = aClaimed[0];
  const int nPrimary2 = o.nSets == 2 ? aClaimed[static_cast<size_t>(nTracks)] : -1;
  pchan(nPrimary1).sSetList = trimBlanks(sSetList1);
  if (nPrimary2 >= 0) pchan(nPrimary2).sSetList = trimBlanks(sSetList2);
  if (!bItem) return nPrimary1;
  // Primaries 4 and 6 give 393220. With no second set, 4 gives -65532, whose low 16 bits are still
  // 4 and whose high 16 bits read as -1 in notePlaybacks.
  return nPrimary1 + nPrimary2 * 65536;
}

int freeFilePlaybacks(int nPrimary) {
  // A set that is already free is left alone, so a repeated call does no harm.
  if (nPrimary < 0 || nPrimary >= pchanCount() || pchan(nPrimary).nOwner == 0) return 0;
  std::string sList = "p" + std::to_string(nPrimary);
  for (int n = 0; n < pchanCount(); ++n)
    if (n != nPrimary && pchan(n).nOwner != 0 && pchan(n).nPrimary == nPrimary) sList += " p" + std::to_string(n);
  // Reads the stored status answer and sends no query; the primary's status stands for its whole
  // set.
  if (getSMSTrackStatus("p" + std::to_string(nPrimary)) == "play")
    sendSMSCommandProc("stop " + sList, 1, logName("freeFilePlaybacks", pchan(nPrimary).nItem), 0);
  for (int n = 0; n < pchanCount(); ++n) {
    if (pchan(n).nPrimary != nPrimary) continue;
    release(n);
    // Otherwise the next user of this playback could read the old file's status, time or gains.
    clearPChanResponses(n);
  }
  return 0;
}

void freePreviewPlaybacks() {
  for (int n = 0; n < pchanCount(); ++n) {
    // Owner 1 marks the preview. Only the first set found is freed, and the preview fields change
    // only if there is one.
    if (pchan(n).nOwner != 1) continue;
    freeFilePlaybacks(pchan(n).nPrimary);
    grPreview.sPreviewPChan.clear();
    grPreview.sPreviewPChans.clear();
    grPreview.sPreviewPXChans.clear();
    gbPreviewPlaying = false;
    return;
  }
}

int getSMSPlaybackCount() { return pchanCount(); }

void clearPlaybacks() {
  for (int n = 0; n < pchanCount(); ++n) {
    if (pchan(n).nOwner > 0) sendSMSCommandProc("stop p" + std::to_string(n), 1, "clearPlaybacks", 0);
    release(n);
  }
}
