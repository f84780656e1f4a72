#pragma once
// Playing a cue and playing a sub-cue. Every procedure here works on the
// production records: it takes the cue-list mutex where it says so, else
// its caller holds it.
#include <cstdint>
#include <string>

// ---- Playing a cue.
// The Go path: starts the cue's sub-cues and its immediate auto-start
// followers in one start group of the grouped-start queue, so that every
// channel of one Go starts in the same pass. nCasGroupId -1 for a top-level
// start, else the group of the cue this one follows; bConfirmed 1 confirms a
// cue that waits for confirmation. Takes the cue-list mutex (site 302).
int playCueViaCas(int pCuePtr, int nCasGroupId, int bConfirmed);
// True when a start of the cue asked for on this thread is handed to the main
// thread (a cue that plays a MIDI file, off the main thread) and happens in
// its next turn instead of now.
bool startGoesToMainThread(int pCuePtr);
// The plain start (hotkeys, timecode, panels, MIDI cue control, the audio
// server): channels start at once. nToggleState -1 or the toggle hotkey's new
// state; bNested 1 for an auto-start follower started by playCue itself.
// Returns 1 when the cue was handled. Takes the cue-list mutex (site 300)
// unless nested.
int playCue(int pCuePtr, int bConfirmed, int nToggleState, int bNested);
// Plays the cue from its start even when it is paused (site 301).
void playCueFromStart(int pCuePtr);
// Opens the media of the cue's sub-cues that are not loaded, ahead of its
// start. MIDI files open on the main thread only: off it, a cue that has one
// to open is queued for the main thread instead and the result is false.
bool openFilesForCueIfReqd(int pCuePtr);
// Makes the cue count down to the start time qTimeToStart.
void setCueToCountDown(int pCuePtr, int64_t qTimeToStart);
// Stops every other cue that waits for confirmation, so that at most one waits.
void completeOtherWaitingCues(int pCuePtr);
// Completes the auto-start chain that follows the cue (but pExcludeCuePtr).
void completeAssocAutoStartCues(int pCuePtr, int pExcludeCuePtr);
// Makes the waiting auto-start followers of the cue manual for this run.
void holdAssocAutoStartCues(int pCuePtr);
// Clears the manual offsets of the item's cue and of its auto-start followers,
// but those of the item and of the items linked to it.
void clearManualOffsets(int pAudPtr);

// ---- Playing a sub-cue.
// Starts one sub-cue by its type. nUnused is always 0; bUseCas 1 queues the
// channel starts in start group nCasGroupId; nCtrlSendItemNo (-1 all) the one
// control message to send; nStartAtAudNo (-1 the first) the item number a
// timeline or playlist starts at; bSendSMSNow 1 sends the audio-server
// commands at once; nToggleState (-1 none) for stop, fade and release
// sub-cues. Memo, enable/disable, lighting and set-position sub-cues started
// off the main thread are queued for it (PLAY_SUB). Returns 0.
int playSub(int pSubPtr, int nUnused, int bUseCas, int bStartedInEditor, int nCtrlSendItemNo,
            int nCasGroupId, int nStartAtAudNo, int bSendSMSNow, int nToggleState);
// Main thread: plays every sub-cue that the control thread flagged for it,
// its audio-server commands sent at once.
void playSubsInMainThread();
// Starts a video and image sub-cue's timeline at its first item (or at item
// number nStartAtAudNo). Returns 1 when started.
int playSubTypeA(int pSubPtr, int bStartedInEditor, int bUseCas, int nCasGroupId, int nStartAtAudNo);
// Starts a playlist at the first item in play order (or at item number
// nStartAtAudNo); the status check plays the items that follow. Returns 1,
// 0 when the playlist plays already.
int playSubTypeP(int pSubPtr, int bStartedInEditor, int bUseCas, int nCasGroupId, int nStartAtAudNo);
// Starts an audio-file sub-cue's item and the items linked to it. Returns 1
// when started, 0 when it is already playing in a cue that does not restart.
int playSubTypeF(int pSubPtr, int bStartedInEditor, int bUseCas, int nCasGroupId);
// Starts a level change on its target: works out each device's new level,
// takes the devices over from older changes of the same target, and ends at
// once when the target is not playing, else changes level until the status
// check ends it. Does nothing for the editor's preview. Returns 1.
int playSubTypeL(int pSubPtr, int bStartedInEditor);
// The editor's test of a level change: the change starts at once on its
// playing target, the status check carrying it on as in a show and ending
// the test when the change and five seconds more have run.
void startEditorLevelChangeTest(int pSubPtr);
// A playlist's or video's whole-of-sub-cue level and pan of device d, set
// now: its files take their relative shares of it, the later ones when they
// start. The caller sets what the file playing sounds at.
void setListLevelNow(int pSubPtr, int d, float fLevel, float fPan);
// After a pause of everything: the level changes the audio library slides
// go on from where the pause held their items, for the time they have left.
void continueLevelChangesAfterPauseAll();
// The same for the changes acting on one item, as it resumes on its own.
void continueLevelChangesOnItem(int pAudPtr);
// Carries out a stop/fade/release sub-cue's rows (bUseCas and nCasGroupId go
// to a hibernating list's next item; nToggleState 0 makes pauses resumes).
// The sub-cue ends at once or is left releasing, stopping, fading in or
// fading out for the status check to end. Returns 1.
int playSubTypeS(int pSubPtr, int bStartedInEditor, int bUseCas, int nCasGroupId, int nToggleState);
// The cue most recently woken from hibernation, -1 none; the display panels
// start no later than it and then clear it.
extern int gnHibResumedCue;
// The fade-out of a lighting sub-cue: its channels to their blackout values.
int blackOutSubTypeK(int pSubPtr);

// ---- Sub-cues that act on other cues (JumpSubs.cpp). Each starts one
// sub-cue and returns 1; a target label that names no cue (for go-to and
// call, no enabled cue) shows "CueNotFound" in the status line and the
// sub-cue still ends.
// Raised while a go-to sub-cue runs (nested go-tos keep it raised until the
// outermost ends); the pre-opening of the following cues reads it.
extern bool gbGoToSubRunning;
// Go to cue: moves the cue-list position to the target and plays it.
int playSubTypeG(int pSubPtr, int bStartedInEditor);
// Call cue: plays the target and stays PLAYING while it runs; an editor
// preview does nothing.
int playSubTypeQ(int pSubPtr, int bStartedInEditor);
// True when the call sub-cue's called cue was to start in the main thread's
// turn and that start is no longer coming (its request was served without a
// start, or dropped): the sub-cue has nothing left to follow.
bool callSubLostItsStart(int pSubPtr);
// Set position: moves the target cue's items to nSetPosTime (reposCue).
int playSubTypeT(int pSubPtr, int bStartedInEditor);
// Enable/disable: switches up to five ranges of cues on or off for the run.
int playSubTypeJ(int pSubPtr, int bStartedInEditor);
// Moves the first item of each audio-file sub-cue of the cue, and of each
// video/image sub-cue of one item, to nTime ms, with the cue's time line.
void reposCue(int pCuePtr, int nTime);
// Shows a memo in the memo window (the memo it showed before stops) or on
// its output screen; a preview from the editor does nothing here. Returns 1.
int playSubTypeE(int pSubPtr, int bStartedInEditor);
// The starters of the other item-less types and of live inputs; each
// returns 1. Live input: plays its item and runs until stopped. Lighting:
// hands its DMX items to the send thread and stays PLAYING for its fades
// (or while a held key or note keeps its cue). Note: acts on its cue's
// description ("$enable", "$disable", "$http:"). Run program: launches the
// program without a shell. Timecode: starts sending timecode (the one sent
// before stops) and stays PLAYING.
int playSubTypeI(int pSubPtr, int bStartedInEditor);
int playSubTypeK(int pSubPtr, int bStartedInEditor);
int playSubTypeN(int pSubPtr, int bStartedInEditor);
int playSubTypeR(int pSubPtr, int bStartedInEditor);
int playSubTypeU(int pSubPtr, int bStartedInEditor);
// The work record of the last control-send start: the sub-cue, the result
// text of the last send and the status text built (an editor preview reads
// it after the call).
struct tyCtrlSendWork {
  int nSubPtr = -1;
  std::string sMsgResult;
  std::string sCtrlSendStatus;
};
extern tyCtrlSendWork grCtrlSendWork;
// Sends the control messages of a control-send sub-cue (nCtrlIndex -1 all,
// else that slot alone), shows what was sent and what failed, and ends the
// sub-cue. Returns 1.
int playSubTypeM(int pSubPtr, int bStartedInEditor, int nCtrlIndex);
// Shared by the lighting starters: the status-line note (and its kind) when
// DMX is not being sent, and the state a lighting sub-cue ends in.
std::string dmxNotSendingNote(int& nSeverity);
int lightingEndState(int pSubPtr, bool bStartedInEditor);
