#pragma once
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/JixAudio.h"

// ---- Import and export.
// Whether the export window checks a cue.
bool WEX_isCueChecked(int pCuePtr);

// ---- The missing-file locator is built; its callers reach it here as before.
#include "dialogs/fmFileLocator.h"

// ---- The open-file requesters and their preview are built; their callers
// reach them through this header as before.
#include "dialogs/AudFileRequester.h"

// ---- Returns from modal dialogs (deferred CALL_MODRETURN_FUNCTION).
void WIM_displayOtherProdInfo();
void WID_displayOtherProdInfo();
void WFR_renameAudFileModReturn(int nResult);

// ---- The favourite-files windows are built; their callers reach them here.
#include "dialogs/fmFavFiles.h"
// ---- The import, export and collect-files windows the editor's menus open.
void WIM_Form_Show(int bModal);
void WIC_Form_Show(int bModal);
void WID_Form_Show(int bModal);
void WEX_Form_Show(int bModal);
void WPF_Form_Show(int bModal, int nReturnCode);
