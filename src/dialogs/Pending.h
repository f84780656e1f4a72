#pragma once
#include <atomic>
#include <string>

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
