#pragma once
// Reading a lighting console's exported show file (comma-separated text):
// the cue list between START_TARGETS and END_TARGETS, one entry per console
// cue, and the page marker and "When Required" text taken from its label.
#include <cstdint>
#include <string>
#include <vector>

struct tyETCCue {
  std::string sCueNo;   // trimmed of spaces
  std::string sLabel;   // trimmed; "" when the row has none
  bool bEnabled = true; // the row's 23rd field is empty
};
extern std::vector<tyETCCue> gaETCCue;
extern int gnETCCueCount;

// Why a read found no cue list to offer (kNoCueList: the file has no
// START_TARGETS line); kOk when the list was read.
enum class tyCSVRead { kOk, kCannotOpen, kTooBig, kNotText, kTooManyCues, kNoCueList };
struct tyCSVReadResult {
  tyCSVRead nResult = tyCSVRead::kOk;
  int nLine = 0;       // the offending line (1-based) of kNotText and kTooManyCues
};

// A console's show file is a few hundred kilobytes; anything far larger is
// not one, and is refused before it is read into memory.
constexpr int64_t kMaxCSVFileBytes = 16 * 1024 * 1024;
// A console's show holds some thousands of cues; a list far longer is not
// one. Refusing it keeps the cues built from it within what the record
// tables (and the memory they take) can hold.
constexpr int kMaxCSVCues = 100000;

tyCSVReadResult importETC_CueList(const std::string& sFile);
// The same for the file's text, already read.
tyCSVReadResult readETC_CueList(const std::string& sText);

// Where a label's page marker lies: its first character (1-based; 0 when the
// label holds none) and its length, whole for a label of any length.
struct tyPageMarker {
  size_t nStart = 0;
  size_t nLength = 0;
};
tyPageMarker findPageInLabel(const std::string& sLabel);

// The page, description and "When Required" texts of a console cue label.
struct tyETCLabelParts {
  std::string sPage, sDescr, sWhenReqd;
};
// The split mark is the first character of sSplitMark (a whole UTF-8
// character), none when it is empty.
tyETCLabelParts splitETCLabel(const std::string& sLabel, const std::string& sSplitMark);
// The first character of a text typed as a split mark, trimmed of spaces.
std::string splitMarkOf(const std::string& sTyped);

// ---- The window (19) that turns the console's cue list into control-send
// cues: one cue per console cue, its one message an MSC GO for that cue
// number on the chosen MIDI control-send device. Main thread; modal to the
// editor.
#include "platform/gui/Gui.h"

constexpr int WIC = 19;

struct tyWICGadgets {
  int lblCSVFile = 0, txtCSVFile = 0, cmdBrowse = 0, lblFileType = 0, cboFileType = 0;
  int cntMidi = 0, lblLogicalDev = 0, cboLogicalDev = 0, lblChannel = 0, cboMSChannel = 0;
  int lblCuePrefix = 0, txtCuePrefix = 0, lblDescrSplit1 = 0, txtDescrSplit = 0, lblDescrSplit2 = 0;
  int cmdReadFile = 0, lnSeparator = 0, cmdSelectAll = 0, cmdClearAll = 0, lblGridTitle = 0, grdAddCues = 0;
  int cntBelowGrid = 0, cvsProgress = 0, lblTargetCue = 0, cboTargetCue = 0, chkNewCueNos = 0;
  int cmdAddSelected = 0, cmdClose = 0, cmdHelp = 0;
};
extern tyWICGadgets gWIC;

// The user's choices, kept for the run of the program and never saved.
struct tyImportCSV {
  std::string sImportFile;
  int nFileType = 0;        // 1 the console's exported show file
  std::string sLogicalDev;
  bool bNewCueNos = false;
  int nMSChannel = 0;       // MSC device id + 1
  std::string sCuePrefix;
  std::string sDescrSplit;  // at most one character
};
extern tyImportCSV grImportCSV;

bool createfmImportCSV();

void WIC_Form_Show(int bModal);
void WIC_Form_Load();
void WIC_Form_Unload();
void WIC_Form_Resized(int bForce);
void WIC_EventHandler(const tyGuiEvent& ev);
void WIC_setButtons();
void WIC_loadTargetCueCombo();
void WIC_fcFileType();
void WIC_drawProgress(int64_t nDone, int64_t nTotal);
void WIC_cmdReadFile_Click();
void WIC_buildCuesFromETCImport();
void WIC_displayCueList();
void WIC_cmdAddSelected_Click();
