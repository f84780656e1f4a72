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
