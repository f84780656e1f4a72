/*
 * Defines the arrays, counts and headers of the open and the second production, and puts a copied
 * cue's run fields back to their starting values.
 */
#include "model/CueCommon.h"

JixChunkedArray<tyCue> aCue("aCue");
JixChunkedArray<tySub> aSub("aSub");
JixChunkedArray<tyAud> aAud("aAud");
JixChunkedArray<tyFileData> aFileData("aFileData");
int gnLastCue = 0;
// With no cues the end index is 0 + 1 = 1.
int gnCueEnd = 1;
int gnLastSub = 0;
int gnLastAud = 0;
int gnLastFileData = 0;
tyProd grProd;
int gnLastDevId = 0;

JixChunkedArray<tyCue> a2ndCue("a2ndCue");
JixChunkedArray<tySub> a2ndSub("a2ndSub");
JixChunkedArray<tyAud> a2ndAud("a2ndAud");
JixChunkedArray<tyFileData> a2ndFileData("a2ndFileData");
int gn2ndLastCue = 0;
int gn2ndLastSub = 0;
int gn2ndLastAud = 0;
int gn2ndLastFileData = 0;
tyProd gr2ndProd;

tyProd grProdForDevChgs;

void giveCopyFreshRunState(tyCue& c) {
  // A default record supplies the reset values, so they follow the defaults declared in tyCue.
  const tyCue kNew{};
  // Comes from the cue's own setting, not from kNew.
  c.bCueCurrentlyEnabled = c.bEnabled;
  c.bTimeOfDayDone = kNew.bTimeOfDayDone;
  // Neither ended nor counting down: nothing holds back its arming.
  c.qTimeCueEnded = kNew.qTimeCueEnded;
  c.bTimeCueEndedSet = kNew.bTimeCueEndedSet;
  c.bEndedInStopAll = kNew.bEndedInStopAll;
  c.qTimeToStartCue = kNew.qTimeToStartCue;
  c.bTimeToStartCueSet = kNew.bTimeToStartCueSet;
  c.nCountdownRemaining = kNew.nCountdownRemaining;
  c.bCountdownFired = kNew.bCountdownFired;
  c.qTimeCountdownFired = kNew.qTimeCountdownFired;
}
