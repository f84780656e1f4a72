#pragma once
// Finding a cue (window 15): part of a label, description, page, MIDI cue
// number, hotkey label or file name typed filters a list built from the
// cues, their sub-cues and files; Select makes the chosen cue the cue to go
// (opened from the main window) or the editor's cue (opened from the
// editor). Main thread; the window is modal to the window that opened it.
#include <string>
#include <vector>

#include "platform/gui/Gui.h"

constexpr int WFI = 15;

struct tyWFIGadgets {
  int lblFind = 0, txtFind = 0;
  int cntCueOptions = 0, optAudVidOnly = 0, optAllCues = 0;
  int chkFullPathNames = 0;
  int grdFindResults = 0;
  int btnSelect = 0, btnCancel = 0, btnHelp = 0;
};
extern tyWFIGadgets gWFI;

// One searchable line: a cue with one of its descriptions or files.
struct tyFindItem {
  int nCuePtr = -1;
  std::string sCue, sPage, sMidiCue, sDescr, sFileName, sHotkeyLabel;
};
extern std::vector<tyFindItem> gaFindItem;   // from 0
extern int gnLastFindItem;                   // -1 for none

// The window's state; the options and the column layout outlive the window
// for the rest of the run.
struct tyWFIState {
  int nParentWindow = 0;
  tyFindItem rItem;   // the line being built
  bool bOptionsSet = false;
  bool bAudVidOnly = true;
  bool bFullPathNames = false;
  int nSelCuePtr = -1;
  int nColCue = -1, nColPage = -1, nColMidiCue = -1, nColDescr = -1, nColFileName = -1;
  int nLastColNo = -1;
  bool bNewWindow = false, bPagesShown = false, bMidiCuesShown = false;
};
extern tyWFIState grWFI;

// Builds window 15 over the window that opens it (36 the main window, 11 the
// editor); true at once when it is open for that window already.
bool createfmFind(int nParentWindow);

void WFI_Form_Show(int bModal, int nParentWindow);
void WFI_Form_Unload();
void WFI_EventHandler(const tyGuiEvent& ev);
void WFI_loadFindArray();
void WFI_saveFindItem();
void WFI_loadGrid();
void WFI_setButtons();
void WFI_btnSelect_Click();
void WFI_txtFind_Change();
