#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/JixAudio.h"

// ---- Import and export: the export window is built; the reference check
// and the writer ask it which cues are ticked.
#include "dialogs/fmExport.h"

// ---- The missing-file locator is built; its callers reach it here as before.
#include "dialogs/fmFileLocator.h"

// ---- The open-file requesters and their preview are built; their callers
// reach them through this header as before.
#include "dialogs/AudFileRequester.h"

// ---- The device import window is built; its callers reach it here.
#include "dialogs/fmImportDevs.h"

// ---- The favourite-files windows are built; their callers reach them here.
#include "dialogs/fmFavFiles.h"
// ---- The import, export and collect-files windows the editor's menus open;
// the import-cues window is built.
#include "dialogs/fmImport.h"
#include "dialogs/fmImportCSV.h"
// ---- The collect production files window is built; its callers reach it here.
#include "dialogs/fmCollectFiles.h"

// ---- The audio-file rename window is built; its callers reach it here.
#include "dialogs/fmFileRename.h"
// ---- The time and cue-point picker (window 10) is not built yet. The picker's gadgets stay 0 and its chosen cue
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
