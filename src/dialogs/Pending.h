#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/JixAudio.h"

// ---- Import, export and the missing-file locator.
// Whether the export window checks a cue.
bool WEX_isCueChecked(int pCuePtr);
void WFL_populateFileList(int nFlag);
void WFL_Form_Show(int nFlag);

// ---- Used by the device maps and the opening and closing of productions.
void WFL_closeIfOpen();

// ---- The open-file dialog's preview, as the preview and the control pass
// use it. The end sync runs on the audio library's thread.
extern std::atomic<bool> gbPreviewPlaying;
extern std::atomic<bool> gbPreviewEnded;
void previewStarted();
void previewEnded();
void updatePreviewProgressTrackbar(int nFlag);
// Moves the preview to the dialog's position bar.
void setPreviewPosAtTrackbarPos();
// The preview's end sync: marks the preview ended for the dialog.
void endSyncPreview(HSYNC hSync, DWORD nChannel, DWORD nData, void* pUser);

// ---- Returns from modal dialogs (deferred CALL_MODRETURN_FUNCTION).
void WIM_displayOtherProdInfo();
void WID_displayOtherProdInfo();
void WFR_renameAudFileModReturn(int nResult);

// ---- The favourite-files window the main menu opens.
void WFF_setupFavFilesForm(int nParentWindow, int nFlag);
void WFF_Form_Show(int nParentWindow, int bModal, int nFlag);
// ---- Choosing media files. The least working form of the audio requester:
// the window layer's open-file dialog on the audio files, without the
// preview panel. The files chosen are gsSelectedFolder followed by
// gsSelectedFile[i] for i below gnSelectedFileCount; the result is their
// number, 0 when cancelled.
extern std::string gsSelectedFolder;
extern std::vector<std::string> gsSelectedFile;
extern int gnSelectedFileCount;
int audioFileRequester(const std::string& sTitle, int bMultiple, int nOwnerWindow);
// The dialog itself: title, start folder, filter and multiple choice in, the
// chosen paths (one a line) out, "" when cancelled. A seam, so that a test
// can answer it.
extern std::function<std::string(const std::string& sTitle, const std::string& sStartFolder,
                                 const std::string& sFilter, bool bMultiple)>
    gfnMediaFileDialog;
// The video and image requester is not built yet: it chooses nothing.
int videoFileRequester(const std::string& sTitle, int bMultiple, int nOwnerWindow, int nFlag);

// ---- The import, export and collect-files windows the editor's menus open.
void WIM_Form_Show(int bModal);
void WIC_Form_Show(int bModal);
void WID_Form_Show(int bModal);
void WEX_Form_Show(int bModal);
void WPF_Form_Show(int bModal, int nReturnCode);

// ---- The time and cue-point picker (window 10) and the audio-file rename
// window are not built yet. The picker's gadgets stay 0 and its chosen cue
// point empty; opening it only notes that it is not there, so the panel's
// fields are typed or nudged with Ctrl+Left and Ctrl+Right instead.
struct tyWEMGadgets {
  int txtValue = 0, lblField = 0, txtFadeValue = 0, lblFadeField = 0;
};
extern tyWEMGadgets gWEM;
struct tyWEMCuePoint {
  std::string sName;
  int64_t qSamplePos = -2;
  double dTime = -2.0;
};
extern tyWEMCuePoint grWEMCuePoint;
int WEM_Form_Show(int bModal, int nParentWindow, int nCallingPanel, int nPickerType);
void WFR_renameAudFile(const std::string& sFileName, const std::string& sSubType);
