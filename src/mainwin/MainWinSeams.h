#pragma once
// Stand-ins for the state of other subsystems that the main-window code
// reads and that is not built yet. When the owning subsystem lands, its own
// definition replaces the entry here (delete the entry, keep the use).

// ---- Editor window: the favourites list, up to six tool-bar button numbers
// in order (0 an empty slot), read from the preferences by the editor.
constexpr int JIX_EDITOR_FAV_SLOTS = 6;
extern int gaEditorFavBtn[JIX_EDITOR_FAV_SLOTS];
