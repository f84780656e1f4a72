#pragma once
// Playlist and picture/video sub-cues: the fades of their items worked out
// from the transitions, the levels each item must have on its devices while
// the sub-cue plays, and the step from one item to the next.

// Works out the fade-in and fade-out of every item in play order from the
// transitions and the sub-cue's own fades, and the level each item starts
// from. Before play and whenever the play order or the settings change.
void setPLFades(int pSubPtr);
// The item the sub-cue's own fade-in applies to: the first in play order
// that can play (one in error is passed over); -1 none.
int listFadeInAud(int pSubPtr);
// The last item in play order that can play (those in error after it are
// passed over); -1 none.
int lastPlayableAud(int pSubPtr);
// Applies the item's current levels to its devices (bSend: an audio-server
// command goes now rather than with the grouped start; bFadeIn or bFadeOut
// hand the item's fade to the audio server).
void setPLLevels(int pAudPtr, int bSend, int bFadeIn, int bFadeOut);
// setPLLevels(item, 1, 0, 0) while the item fades or a level change acts on
// its sub-cue; otherwise nothing. Control thread, on every pass.
void setPLLevelsIfReqd(int pAudPtr);
// The status check's step from a finished item to the next one in play
// order: starts the next, then stops the finished one. Once per play.
int playNextAud(int pAudPtr, int pNextAudPtr);
// A display panel stopped an item of a gapless picture/video sub-cue: the
// next item (the first again in a repeating one) waits at its start.
int reposAtNextAud(int pAudPtr);
