#pragma once
// The grouped-start queue, loading and unloading one cue, device resolution,
// derived item settings, sub-cue lengths and item positions.
#include <array>
#include <atomic>
#include <string>

// ---- The grouped-start queue (GroupedStart.cpp).
// Everything one Go starts is described as requests of one start group and
// carried out back to back by casProcess, so that all channels of the Go
// start in the same mixing pass. No lock of its own: every call is made with
// the cue-list mutex held.

// Request types (nCasAction).
constexpr int JIX_CAS_MIXER_UNPAUSE = 1;  // clear the channel's pause flag in its mixer
constexpr int JIX_CAS_MIXER_PAUSE = 2;    // set it
constexpr int JIX_CAS_FADE_OUT = 3;       // slide the channel's volume to 0 over nCasFadeTime
constexpr int JIX_CAS_MCI_STRING = 4;     // send sCasMciString to the MIDI-file sequencer
constexpr int JIX_CAS_PLAY_VIDEO = 5;     // playVideo(nCasAudPtr, nCasVidPicTarget, ...)
constexpr int JIX_CAS_PLAY_AUD = 6;       // BASS_ChannelPlay(nCasChannel, FALSE)

constexpr int JIX_CAS_RING_SIZE = 102;     // request slots 0 to 101
constexpr int JIX_CAS_GROUP_SLOTS = 52;    // start groups open at once
constexpr int JIX_CAS_FIRST_GROUP_ID = 101;

struct tyAud;

struct tyCasRequest {
  int nCasAction{};          // JIX_CAS_...
  bool bCasDone{};           // carried out; the slot is free
  int nCasGroupId{-1};       // start group, -1 none
  bool bCasHeld{};           // waits for its group to be made ready
  int nCasMixerStream{};     // mixer stream of the channel's output (information only)
  int nCasChannel{};         // audio channel (types 1, 2, 3, 6)
  int nCasFadeTime{};        // ms (type 3)
  std::string sCasMciString; // MCI command (type 4)
  int nCasVidPicTarget{};    // output target (type 5)
  int nCasAudPtr{-1};        // item (types 4 and 5)
  std::string sCasCaller;    // procedure that queued the request
};

// The ring of requests and the one record a caller fills before casAddRequest.
extern std::array<tyCasRequest, JIX_CAS_RING_SIZE> gaCasRequest;
extern tyCasRequest grCasRequest;
extern int nCasWritePtr;  // the slot the next request fills
extern int nCasReadPtr;   // the slot at which the next pass starts
// Requests queued and not yet carried out. Atomic because the event loop looks
// at it before it tries the cue-list lock.
extern std::atomic<int> nCasCount;
extern bool bCasProcessing;  // a casProcess pass is running
extern std::array<int, JIX_CAS_GROUP_SLOTS> gaCasGroup;  // group ids, -1 free
extern int nCasLastGroupId;  // last group id handed out

// Empties the ring and frees every group (start-up).
void casInit();
// Opens a start group and returns its id; -1 when all 52 slots are taken (the
// start then goes ahead ungrouped).
int casNewGroup();
// Queues a copy of grCasRequest, held when it names a group. Returns 1 when
// queued, 0 when the ring has no free slot: the caller then carries out its
// action at once (a pending request is never overwritten).
int casAddRequest();
// Carries out a request now, as a pass would: for the callers whose request
// the full ring refused.
void casCarryOutAtOnce(const tyCasRequest& r);
// Lets the requests of the group be carried out and frees its slot; -1 does nothing.
void casReadyGroup(int nGroupId);
// Carries out every due request back to back, the MIDI-file commands first.
// Does nothing while a pass runs (no re-entry) or when nothing is queued.
void casProcess();

// ---- Loading and unloading one cue (CueLoad.cpp). Main thread, inside the
// caller's hold of the cue-list mutex.

// Opens the items of one cue just before it is needed: at most two per
// sub-cue in play order. Nothing while device changes are awaited.
void loadOneCue(int pCuePtr);
// Closes the items of one cue, or marks an active cue to be closed when stopped.
void unloadOneCue(int pCuePtr);
// Opens the cues that pCuePtr can start or act on, and theirs in turn.
void loadDependentCues(int pCuePtr);

// ---- Device resolution for cues (DevResolve.cpp). Main thread.

// Writes into every audio item and playlist sub-cue the audio-library device
// of each logical device slot, gives MIDI-file items their MIDI port, and
// keeps ports that play MIDI files free for the sequencer.
void setCueBassDevsAndMidiPortNos();
// The same for one playlist row whose device the editor has just set.
void setPlaylistRowBassDev(int pSubPtr, int d);
// Copies the production's auto-include devices into the default records.
void setDefaults_PropogateProdDevs();
// 1 when the production (or, with bUseDevChgs, the device editor's working
// copy) declares a device of type nDevType in group 4, 5 or 7.
int checkDevTypePresent(int nDevGrp, int nDevType, bool bUseDevChgs);

// ---- Derived item settings (CueLoad.cpp).

// Recomputes every item's bDelayHideInd (a picture followed at once by another).
void setDelayHideInds();
// Rebuilds the item descriptions of one sub-cue (bPrimaryFile 0: the second
// production opened for import).
void setAudDescrsForAorP(int pSubPtr, int bPrimaryFile);

// ---- Sub-cue length and item position (SubLength.cpp).

// The sub-cue's play length in ms, 0 when it has none. bIncludeContinuous 0
// counts a video/image sub-cue whose first item stays up as 0.
int getSubLength(int pSubPtr, bool bIncludeContinuous);
// The file item of a control-send sub-cue's MIDI-file message, -1 none. Not
// simply the sub-cue's first item: a message that stopped being the MIDI
// file keeps its item for a change back, so a later MIDI-file message may
// have an item of its own after it, and a sub-cue may hold an item that no
// message plays.
int midiFileItemOf(int pSubPtr);
// Updates nRelFilePos, nCuePos and qChannelPos of a playing item from its player.
void calcCuePosition(int pAudPtr);
// The item's place in its file (absolute ms) as its player has it; a
// paused item keeps the place last read, where its player holds it.
int placeInFile(int pAudPtr);
// The item's end in force on nRelFilePos's scale, for the end and fade-out tests.
int relCurrEndAt(const tyAud& a);
