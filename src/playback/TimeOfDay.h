#pragma once
// Time-of-day cues: a cue activated by "time" starts by itself at its time
// of day under the time profile in force. Main thread; the control thread
// only watches for the daily reset.
#include <array>
#include <atomic>
#include <string>

// The control thread has to watch for the daily reset.
extern std::atomic<bool> gbDailyResetArmed;
// Day of the month on which the daily reset last ran.
extern std::atomic<int> gnLastResetDay;
// Raised by the control thread when the daily reset is due; the event loop
// lowers it and runs resetTOD.
extern std::atomic<bool> gbResetTODDue;

// Arms the time-of-day cues for today under the current profile: one cue,
// or all with -1 (which also decides whether the daily reset is watched).
void setTimeBasedCues(int pCuePtr);
// Arms all the time-of-day cues again after another profile came into force,
// the countdowns to the old profile's times taken back first.
void armTimeBasedCuesForNewProfile();
// Arms the daily reset when the production has a reset time and a cue of
// the current profile has a time of day.
void setCheckForResetTOD();
// The daily reset: stops everything, makes every time-of-day cue due again,
// takes the profile of the day and arms the cues for it, and moves the cue
// to go to the first enabled cue.
void resetTOD();
// The profile a day starts under: the production's default profile, or the
// one it names for today's weekday.
std::string timeProfileForToday();
// The profile in force keeps up with a new name of its slot (a rename, its
// Undo), given the production's profile names before the change; blanked,
// it gives way to the default profile, and an undo of the blanking
// (bUndoRedo) brings it back into force.
void followRenamedTimeProfile(const std::array<std::string, 4>& aBefore, bool bUndoRedo = false);
