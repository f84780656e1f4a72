#pragma once
// Pre-opening the following cues: the media of the cues after the cue-list
// position, and of the cues that may fire at any moment out of sequence,
// are opened ahead of their Go within the user's limits, and what is no
// longer wanted is closed. Main thread only; the control thread asks for it
// through the deferred request OPEN_NEXT_CUES.

// Raised while openNextCues runs: a call made meanwhile returns at once.
extern bool gbInOpenNextCues;

// Works out which items should be open, closes the open items no longer
// wanted and opens, within the limits MaxPreOpenFiles, MaxPreOpenVideos and
// MaxPreOpenImages, the items of the cues from pFirstCuePtr (1 or less: the
// first cue) to pLastCuePtr (below 0: worked out) and of the cues that fire
// out of sequence. pLastCuePtrIfGoTo (-2: the cue to go) ends the range when
// only the cues up to the next manual one are pre-opened, or while a go-to
// sub-cue plays its target. bNoActivityChecks 1: what plays or is about to
// start does not hold back the opening. bCallSetCueToGo 1: the cue to go is
// worked out at the end. pForceCuePtr (-1 none): a cue whose items are kept
// and opened whatever its state, beyond full lists. bScreensChanged 1: idle
// still images are closed (the output screens changed). Holds the cue-list
// mutex in slices. Returns 0.
int openNextCues(int pFirstCuePtr, int pLastCuePtr, int pLastCuePtrIfGoTo, int bNoActivityChecks,
                 int bCallSetCueToGo, int pForceCuePtr, int bScreensChanged);
// The cue the pre-opening starts from when its caller gives none: 1.
int getFirstCueForOpenNextCues();
// After a device change: asks the control thread to open the cues' media
// again from the first cue, refill the cue grid and reload the display
// panels (the items were closed with the devices they played on).
void reopenCuesAfterDevChange();
