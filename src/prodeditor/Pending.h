#pragma once
#include <string>

// ---- Production properties editor.
// The current video-audio row's device in the edited device map (-1 when
// that device is not in the map), and whether its audio test runs.
extern int gnCurrVidAudDevMapDevPtr;
extern bool gbVidAudTestRunning;

// ---- The find-cue window, opened from a window (36 the main window).
void WFI_Form_Show(int bModal, int nParentWindow);

// ---- The production properties panel's device pages, not built yet: the
// panel's frame, general settings and time profiles are in fmEditProd.
#include "prodeditor/fmEditProd.h"

// ---- The bulk edit window.
#include "prodeditor/fmBulkEdit.h"

// ---- The cue-list tools the editor's menus open, modal to the editor.
void WCP_Form_Show(int bModal);
void WLC_Form_Show(int bModal);
void WMC_Form_Show(int bModal);
// The copy-properties tool supports audio-file and lighting sub-cues.
bool WCP_checkSubTypeSupported(const std::string& sSubType);
