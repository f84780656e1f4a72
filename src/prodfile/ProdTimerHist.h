#pragma once
// The production timer's history, saved as a CSV file beside the
// production, and the empty diagnostic listings of level points and file data.
#include <ctime>
#include <functional>
#include <string>
#include <vector>

// One event of the production timer: when (local time, whole seconds), what
// happened (1 started, 2 paused, 3 resumed), the elapsed seconds then, and
// the cue whose production-timer action (1 to 6, 0 none) caused it.
struct tyProdTimerHist {
  std::time_t tDateTime = 0;
  int nHistAction = 0;
  int nElapsedSecs = 0;
  std::string sCue;
  std::string sCueDescr;
  int nProdTimerAction = 0;
};
// Filled by the production timer as it runs; emptied for each production.
extern std::vector<tyProdTimerHist> gaProdTimerHist;
// Seam for the production timer window: false when its two check boxes do
// not exist, else their states (save the history, time-stamp the name).
extern std::function<bool(bool& bSave, bool& bTimeStamp)> gfnProdTimerWindowChoices;

// The history file's full path; empty when the history is not to be saved
// (or the production has no file yet). bFromWindow takes the choices of the
// production timer window and stamps the name with the time now.
std::string buildProdTimerHistFileName(bool bFromWindow);
// Writes the history file when the production asks for it and the history
// holds an entry.
void saveProdTimerHistIfReqd();
void listLevelPoints(int audPtr);
void listFileDataArray();
