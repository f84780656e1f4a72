#pragma once
// The information-message window (35, WMI): what a longer main-thread task
// is doing, in two lines and a progress bar.
#include <string>

constexpr int WMI = 35;

struct tyWMI {
  int cntInfoMsg = 0;
  int lblInfoMsg1 = 0;
  int lblInfoMsg2 = 0;
  int prbInfoProgress = 0;
};
extern tyWMI gWMI;

// Builds the window hidden, always on top.
void createfmInfoMsg();
// Creates the window when it is not open and makes it visible.
void WMI_Form_Load();
// Shows the first line and an empty second; steps above 1 shows the progress bar.
void WMI_displayInfoMsg1(const std::string& sText, int nSteps);
// Sets the second line when the window's gadgets exist.
void WMI_displayInfoMsg2(const std::string& sText);
// Sets the progress bar and repaints it at once.
void WMI_setProgress(int nStep);
// Hides the window, empties both lines and sets the progress bar to its
// minimum, which shows no step done.
void WMI_clearInfoMsgs();
void WMI_Form_Unload();
