#pragma once
// Engine housekeeping: growing the record arrays, the fatal error report,
// keeping the computer awake, the production timer, switching cues on and
// off, and the last still image's settings.
#include <cstdint>
#include <string>

struct tyProd;

// ---- Record growth (main thread). Each makes sure that its array can hold
// a record at the index, growing it well ahead (cues by 25 slots when the
// index comes within 5 of the end, sub-cues and items by 40 within 10);
// every new slot holds the default record. A growth that fails ends the
// program through the fatal report. Each returns true.
bool checkMaxCue(int nCuePtr);
// bPrimaryFile 0: the second production, opened only to import from it.
bool checkMaxSub(int nSubPtr, int bPrimaryFile);
bool checkMaxAud(int nAudPtr);

// ---- The fatal report. Shows what failed ("JIX Error") and ends the
// program; a second report while the first is being handled returns to its
// caller, which then goes on with the close-down already under way.
// Raised once a fatal report has been shown.
extern bool gbFatalErrorReported;
void displayFatalErrorAndExit(const std::string& sProcName, const std::string& sMessage, const std::string& sDetail);
// The text of the fatal report (an empty message names where the last
// program error was raised).
std::string buildFatalErrorReport(const std::string& sProcName, const std::string& sMessage,
                                  const std::string& sDetail);

// ---- Keeping the computer awake (main thread: the state belongs to the
// thread that sets it). The state the system returned when this program
// last set its own, -1 while the program has set none.
extern int64_t gnPrevExecutionState;
// Keeps the system awake while the program runs, and the display too unless
// the operational mode allows it to turn off; a state set before is given
// back first, so the system never holds two requests of the program.
void applyThreadExecutionState();
// Gives the system back the state it had before the program set its own.
void resetThreadExecutionState();

// ---- The production timer (cleared when a production is read or created).
struct tyProdTimer {
  int nPTState = 0;                // 0 not started, 1 running, 2 paused
  int64_t qPTStartTime = 0;        // ms of the elapsed clock at the start
  int64_t qPTPauseStartTime = 0;   // ... at the last pause
  int nPTTotalTimeOnPause = 0;     // ms paused since the start
  bool bPTDisplayReqd = false;     // redraw even if the seconds did not change
};
extern tyProdTimer grProdTimer;
// The timer's elapsed seconds now (running time without the pauses).
int prodTimerSecs();
// When the running timer's seconds next change (sysMilliseconds);
// INT64_MAX while it does not run.
int64_t prodTimerNextSecondAt(int64_t qNow);
// Carries out a cue's production-timer action (1 to 6) at its start
// (nWhen 0) or its end (nWhen 1); pCuePtr -1 when no cue caused it. Each
// start, pause and resume adds a row to the timer's history. Main or
// control thread.
void processProdTimerAction(int nProdTimerAction, int nWhen, int pCuePtr);

// ---- Switching cues on and off (the enable/disable sub-cue): cues nFirstCue
// to nLastCue (-1: nFirstCue alone), within 1 to gnLastCue. When any cue
// changed, the production details are shown again and the following cues
// pre-opened afresh.
void EnableDisableCues(int bEnable, int nFirstCue, int nLastCue);

// ---- The settings of the last still image, the defaults of a new image.
extern bool gbLastPicContinuous;
extern int gnLastPicEndAt;
extern int gnLastPicTransType;
extern int gnLastPicTransTime;
// Remembers the settings of a still-image item (other items are passed over).
void saveLastPicInfo(int pAudPtr);

// ---- A diagnostic walk over a production header: produces nothing and
// changes nothing.
void debugProd(const tyProd& rProd);
