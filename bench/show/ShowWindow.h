#pragma once
// The main window opened on a loaded show as start-up opens it: the Design
// mode's options, the window's resources and texts, then one main-thread
// turn. Needs the window layer started.
#include "MainWindowEnv.h"
#include "ShowFixture.h"
#include "mainwin/MainWindowLayout.h"
#include "startup/CommonText.h"
#include "startup/Prefs.h"

inline void openMainWindowOnShow(showtest::ShowRunner& show) {
  setPrefOperModeDefaults();
  gaOperModeOptions = gaOperModeDefaults;
  jixtest::loadMainWindowResources();
  loadCommonText();
  gbMainFormLoaded = false;
  WMN_Form_Load();
  show.mainThreadTurn();
}
