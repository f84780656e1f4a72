#pragma once
// A stop/fade/release sub-cue's time override put into the fade times in
// force of the sub-cues and items it acts on. The caller holds the cue-list
// mutex.

// nKind 0 sets fade-in times (of hibernating sub-cues only: a wake's), 1
// fade-out times; nTime the override in ms, or negative to restore the own
// times. Cues nFirstCue to nLastCue are taken as target kind nSFRCueType
// narrows them; nSubNo (above 0) picks one sub-cue when the range is one
// cue; nThisCue (-1 none) and its auto-start followers are left out, and
// with bUseExceptList the cues of the exception list too.
// Returns 0.
int setTimeOverrides(int nKind, int nTime, int nFirstCue, int nLastCue, int nSFRCueType, int nSubNo, int nThisCue,
                     bool bUseExceptList = false);
