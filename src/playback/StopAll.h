#pragma once
// Stop, pause and resume everything. All three run on the main thread only;
// called on another thread they leave a request for it and return.
#include <atomic>
#include <cstdint>

// Raised when stopEverything was called off the main thread; the event loop
// then calls stopEverything(-1, 1, 1).
extern std::atomic<bool> gbStopEverythingRequested;
// Raised for the whole of stopEverything: nothing starts meanwhile.
extern std::atomic<bool> gbStoppingEverything;
// Raised by pauseAll, lowered by resumeAll and stopEverything: countdowns
// and level changes do not advance while it is raised.
extern bool gbGlobalPause;
// When pauseAll ran (ms).
extern int64_t gqTimePausedAll;

// Stops every cue: the control thread is brought to rest and the deferred
// requests dropped first, the last item started is stopped before all others.
// bFullReset also frees the queued streams, re-arms the time-of-day cues,
// restarts the audio devices and repositions the list (at pCuePtr when
// above 0). bResumeControlThread 0 leaves the control thread at rest for
// the caller to resume.
void stopEverything(int pCuePtr, int bFullReset, int bResumeControlThread);
// After everything was stopped: the list moves to pCuePtr when above 0, else
// to the cue of the last non-linear go-to, else back to the first cue that
// was cut off; with none of these only the Go and navigation buttons are
// brought up to date.
void repositionAfterStop(int pCuePtr);
// Pauses everything that plays, the last item started first; what pauseAll
// paused is marked so that resumeAll resumes exactly that.
void pauseAll();
// Resumes what pauseAll paused; every countdown and elapsed time moves on by
// the length of the pause. Nothing without a preceding pauseAll.
void resumeAll();
// The tool bar's Pause/Resume All button and menu item show Resume (or Pause).
void showPauseAllAs(bool bResume);
