#pragma once
// Stand-ins for main-window procedures that other subsystems call and that
// are not built yet. Each is the least that keeps its call at its place; when
// the procedure lands, its definition replaces the entry (delete the entry,
// keep the call).

// Numbers the cue grid's rows over the cues that are shown.
void setGrdCuesRowNos();
