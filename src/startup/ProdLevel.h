#pragma once
// The production's level range (top at 0 dB or +12 dB) turned into the
// process-wide values every fader, level field and level calculation works
// within. Written on the main thread by setProdGlobals; read by any thread.
#include <atomic>
#include <string>

extern int gnMaxDBLevel;        // the range last applied: 0 or 12
extern float gfMaxLevel;        // linear level of the top of the range
extern float gfMaxDB;           // the top of the range in dB
extern std::atomic<bool> gbMaxDBLevelIs0;  // true under a 0 dB maximum; picks the fader law on any thread
extern std::string gsMaxLevelDB;   // "0.0" or "+12.0"
extern std::string gsDfltDBLevel;  // level of a newly assigned device: "-3.0" or "0.0"

// bReset: take the 0 dB range and forget the range last applied (start-up);
// otherwise take the range of the production header.
void setProdGlobals(bool bReset);

// The work of setProdGlobals for a given stored range (0 or 12; any other
// value acts as 0).
void setProdGlobalsForRange(int nMaxDBLevel, bool bReset);

// Every trim factor of the production (its devices' defaults, the editor's
// working copy of them, every item and sub-cue) taken again from its trim
// text under the range in force: a factor scales fader positions by the law,
// so a range changed in the editor leaves the stored ones stale.
void setTrimFactorsForRange();

// Seams to the slider control's fader law, which registers them when it is
// built. Unset, setProdGlobals derives only the values above.
extern void (*gpfnReinitFaderConstants)();  // clear "constants current", then initFaderConstants
extern void (*gpfnRedrawAllLevelSliders)();
