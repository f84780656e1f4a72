#pragma once
// The production in memory: the record arrays of the current production and
// of the second production (opened only to import from it), and the
// production headers.

#include "model/ChunkedArray.h"
#include "model/Records.h"
#include "model/SharedConsts.h"

// Cues, sub-cues, items and file information, 1-based (slot 0 unused).
extern JixChunkedArray<tyCue> aCue;
extern JixChunkedArray<tySub> aSub;
extern JixChunkedArray<tyAud> aAud;
extern JixChunkedArray<tyFileData> aFileData;
extern int gnLastCue;
extern int gnCueEnd;  // the end-of-list cue index, always gnLastCue + 1
extern int gnLastSub;
extern int gnLastAud;
extern int gnLastFileData;
extern tyProd grProd;
extern int gnLastDevId;  // stable logical-device ids, incremented before each use

// A slot of a record in use in the current production (1 to the last one;
// slot 0 is unused), never past the end of its array.
inline bool validCue(int pCuePtr) { return pCuePtr >= 1 && pCuePtr <= gnLastCue && pCuePtr < aCue.size(); }
inline bool validSub(int pSubPtr) { return pSubPtr >= 1 && pSubPtr <= gnLastSub && pSubPtr < aSub.size(); }
inline bool validAud(int pAudPtr) { return pAudPtr >= 1 && pAudPtr <= gnLastAud && pAudPtr < aAud.size(); }

// A sub-cue whose running fade-out ends in a pause (a fade to hibernation
// among them) rather than a stop: its items not yet played stay as they are.
inline bool fadeEndsInPause(const tySub& s) { return s.bPauseAfterFadeOut || s.bFadeOutToHibernate; }

// A copied cue is a new cue: it takes part in the run as its settings say,
// whatever this run did to the cue it was copied from (an enable/disable
// sub-cue, today's time-of-day start fired, its end or countdown).
void giveCopyFreshRunState(tyCue& c);

// The second production.
extern JixChunkedArray<tyCue> a2ndCue;
extern JixChunkedArray<tySub> a2ndSub;
extern JixChunkedArray<tyAud> a2ndAud;
extern JixChunkedArray<tyFileData> a2ndFileData;
extern int gn2ndLastCue;
extern int gn2ndLastSub;
extern int gn2ndLastAud;
extern int gn2ndLastFileData;
extern tyProd gr2ndProd;

// The device editor's working copy of the production header.
extern tyProd grProdForDevChgs;

// The length an item is shown with: none for an item whose file could not be
// opened, whatever length its times still hold from the file it had before.
inline int shownItemLength(const tyAud& a) { return a.nAudState == JIX_CUE_STATE_ERROR ? 0 : a.nCueDuration; }
