#pragma once
// The play order of video/image and playlist sub-cues and the times worked
// out along it. The items of a sub-cue are stored in file order; they play
// in a second chain (nFirstPlayIndex, nNextPlayIndex ...), shuffled for a
// random playlist. Item lengths count rounded to the nearest 10 ms, and an
// item of length JIX_ENDLESS_DURATION (a continuous still image) makes every
// total endless.

constexpr int JIX_ENDLESS_DURATION = 0x7FFFFFF0;

// Builds the play order of the sub-cue (bPrimaryFile 0: the second
// production, opened for import), with its item descriptions, ready states
// and play-order text.
void generatePlayOrder(int pSubPtr, bool bPrimaryFile);
// The total play time of the list, into nPLTotalTime, nPLTestTime and
// nSubDuration.
void calcPLTotalTime(int pSubPtr);
// The play time of the items after the current one, into nPLUnplayedFilesTime.
void calcPLUnplayedFilesTime(int pSubPtr);
// The time still to go in the list (ms).
int calcPLTimeToGo(int pSubPtr);
// The position reached in the list, into nPLPosition.
void calcPLPosition(int pSubPtr);
