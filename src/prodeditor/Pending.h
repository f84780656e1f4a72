#pragma once
#include <string>

// ---- Production properties editor.
// The current video-audio row's device in the edited device map (-1 when
// that device is not in the map), and whether its audio test runs.
extern int gnCurrVidAudDevMapDevPtr;
extern bool gbVidAudTestRunning;

// ---- The production properties panel's device pages, not built yet: the
// panel's frame, general settings and time profiles are in fmEditProd.
#include "prodeditor/fmEditProd.h"

// ---- The bulk edit window.
#include "prodeditor/fmBulkEdit.h"

// ---- The copy properties tool is built; its callers reach it here.
#include "prodeditor/fmCopyProps.h"
