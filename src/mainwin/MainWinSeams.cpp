#include "mainwin/MainWinSeams.h"

// No favourite is chosen until the editor loads them from the preferences.
int gaEditorFavBtn[JIX_EDITOR_FAV_SLOTS] = {0, 0, 0, 0, 0, 0};
