#pragma once
// The open-file requesters of the editors: audio files with a preview panel
// that plays the selected file on the production's preview device, video and
// image files without one. The requester is a window of its own holding the
// window layer's file chooser, and runs its own event loop until the user
// opens or cancels. The files chosen are gsSelectedFolder followed by
// gsSelectedFile[i] for i below gnSelectedFileCount, in the order the user
// selected them; the requesters return their number (0 when cancelled).
// Main thread, except where marked.
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/JixAudio.h"
#include "platform/gui/Gui.h"

// The open-file requester's window. The window table holds numbers 1 to 61
// only; the requester takes the slot of the load-production window, which
// this program does not have, so diagnostics name its events and gadgets
// "WLP".
constexpr int WRQ = 24;

// The requester's controls.
struct tyWRQGadgets {
  int fcFiles = 0;   // the file chooser
  int lblCaption = 0, btnPlay = 0, btnStop = 0, cboDevice = 0, lblLevel = 0, trbLevel = 0, lblPosition = 0,
      trbPosition = 0, lblInfo = 0;
};
extern tyWRQGadgets gWRQ;

// The preview panel's state.
struct tyPreviewDlg {
  bool bMultiSelect = false;
  bool bPreviewPanel = false;   // the next requester gets the panel
  bool bPlayEnabled = false, bStopEnabled = false, bDeviceEnabled = false, bLevelEnabled = false,
       bPositionEnabled = false;
  std::string sPreviewFile;     // full path of the file the panel shows
  bool bFileInfoRead = false;
};
extern tyPreviewDlg grPreviewDlg;

// The selection.
extern std::string gsSelectedFolder;             // ends in "/"
extern std::vector<std::string> gsSelectedFile;  // file-name parts, oldest selection first
extern int gnSelectedFileCount;

// Requester memory for the program run.
extern std::string gsLastAudioFile, gsLastAudioFolder, gsLastVideoFile, gsLastVideoFolder;

int audioFileRequester(const std::string& sTitle, int bMultiSelect, int nOwnerWindow);
// bVideoOnly: video files only, one file (the video-audio test file).
int videoFileRequester(const std::string& sTitle, int bMultiSelect, int nOwnerWindow, int bVideoOnly);
// Tests of the editors that are not about the requester answer it here
// (title, start folder, filter and multiple choice in; the chosen paths, one
// a line, out; "" cancelled). Empty: the requester itself.
extern std::function<std::string(const std::string& sTitle, const std::string& sStartFolder,
                                 const std::string& sFilter, bool bMultiple)>
    gfnMediaFileDialog;

// Runs the requester with the preview device named; the number chosen.
int GetOpenWavFileName(const std::string& sFilter, const std::string& sInitialFolder, const std::string& sTitle,
                       bool bMultiSelect, const std::string& sPreviewDevice);
// Merges one selection change (its folder and names, the name clicked last
// first) into the selection, keeping the order in which files were selected.
void updateSelectedFileArray(const std::string& sFolder, const std::vector<std::string>& aNames);
std::string addTrailingSlash(const std::string& sPath);
void setPreviewEnabledStates();
// The gain a preview plays at for the production's preview level: the
// no-change marker (-1, "(no change)" in the file) leaves the file at its own
// level, 0 dB, rather than silent.
float previewPlayLevel(float fLevel);
// The level bar's place (0 to 1000) for a preview level.
int previewLevelBarPos(float fLevel);

// ---- The preview's progress and end. previewEnded and
// updatePreviewProgressTrackbar are also called by the control thread; they
// touch the panel only on the main thread and otherwise leave it a request.
extern std::atomic<bool> gbPreviewPlaying;
extern std::atomic<bool> gbPreviewEnded;
extern std::atomic<bool> gbPositionBarHeld;
extern bool gbLevelBarHeld;
void previewStarted();
void previewEnded();
void updatePreviewProgressTrackbar(int bForce);
// Moves the preview to the position bar's place (0 to 1000 of its length).
void setPreviewPosAtTrackbarPos();
void setPreviewPosAtParamPos(int nPos);
// The preview's end sync (the audio library's thread): marks it ended.
void endSyncPreview(HSYNC hSync, DWORD nChannel, DWORD nData, void* pUser);

// Lays out the requester window: the chooser and, with bPanel, the preview
// panel below it. False when the window cannot be opened.
bool createfmFileRequester(const std::string& sTitle, const std::string& sFolder, const std::string& sFilter,
                           bool bMultiSelect, bool bPanel);
