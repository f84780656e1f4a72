#pragma once
// One action on every cue before a given cue: stop, fade out, release loops,
// stop at the end of the current track, pause (or hibernate); and the loop
// release of one sub-cue. They run on the caller's thread and take no lock:
// the caller holds the cue-list mutex.
#include <array>
#include <string>

// ---- The target kinds of the stop/fade/release sub-cue (SFRCueType) and
// its actions (SFRAction).
constexpr int JIX_SFR_ALL = 1;          // "all": every earlier cue
constexpr int JIX_SFR_ALL_AUD = 2;      // "allaud"
constexpr int JIX_SFR_ALL_VID = 3;      // "allvid"
constexpr int JIX_SFR_ALL_LIVE = 4;     // "alllive"
constexpr int JIX_SFR_PLAY = 5;         // "play": every playing cue
constexpr int JIX_SFR_PLAY_AUD = 6;     // "playaud"
constexpr int JIX_SFR_PLAY_VID = 7;     // "playvid"
constexpr int JIX_SFR_PLAY_LIVE = 8;    // "playlive"
constexpr int JIX_SFR_ALL_EXCEPT = 9;   // "allexcept": earlier cues but those of the exception list
constexpr int JIX_SFR_PLAY_EXCEPT = 10; // "playexcept"
constexpr int JIX_SFR_PREV = 11;        // "prev": the previous cue
constexpr int JIX_SFR_SEL = 12;         // "sel": the chosen cue or sub-cue

constexpr int JIX_SFR_ACT_STOP = 1;
constexpr int JIX_SFR_ACT_FADEOUT = 2;
constexpr int JIX_SFR_ACT_RELEASE = 3;
constexpr int JIX_SFR_ACT_TRACK = 4;          // stop a list at the end of its current track
constexpr int JIX_SFR_ACT_PAUSE = 5;
constexpr int JIX_SFR_ACT_RESUME = 6;
constexpr int JIX_SFR_ACT_PAUSE_HIB = 7;      // pause at once and hibernate
constexpr int JIX_SFR_ACT_FADEOUT_HIB = 8;    // fade out, then hibernate
constexpr int JIX_SFR_ACT_RESUME_HIB = 9;     // wake from hibernation
constexpr int JIX_SFR_ACT_RESUME_HIB_NEXT = 10;  // wake at the start of the next track
constexpr int JIX_SFR_ACT_STOP_ALL = 11;
constexpr int JIX_SFR_ACT_PAUSE_ALL = 12;

// What a target kind narrows the cues and sub-cues to.
struct tySFRKindFilter {
  bool bPlayingOnly = false;  // state 3 (counting down) to 18 (fading out) only
  bool bAudioOnly = false;    // audio-file and playlist sub-cues
  bool bVideoOnly = false;    // video and image sub-cues
  bool bLiveOnly = false;     // live-input sub-cues
};
tySFRKindFilter sfrKindFilter(int nSFRCueType);
struct tySub;
// Whether a sub-cue in state nState is one that the kind reaches: outside a
// general stop only video, audio-file, playlist and live-input sub-cues are.
bool sfrSubInReach(const tySub& s, int nState, const tySFRKindFilter& f);
// Whether the kind reaches cue c, by the rules every action shares (not the
// sparing of the cue acting and its followers): outside a general stop only
// cues holding a video, audio-file, playlist or live-input sub-cue are.
bool sfrCueInReach(int c, const tySFRKindFilter& f, bool bUseExceptList);

// ---- The exception list of the stop/fade/release sub-cue being started:
// the cues its single-cue rows name, in row order, left alone by its later
// "allexcept" and "playexcept" rows. gnLastSFRExcept -1 when empty.
extern std::array<int, 5> gaSFRExceptCuePtr;
extern int gnLastSFRExcept;
bool inSFRExceptList(int pCuePtr);
// The first ordinary cue that the last stop, fade-out or release of earlier
// cues acted on, -1 none; a general stop falls back to it for where to leave
// the cue-list position.
extern int gnFirstStoppedCuePtr;

// ---- The actions. pCuePtr bounds the range: cues 1 to pCuePtr - 1 are the
// candidates (gnLastCue + 1 for every cue). sSubTypes, bNoDisplayUpdate and
// bUseCas go on to stopSub. bCompleteUnloaded completes items that never
// started. pSkipCuePtr is the cue on whose behalf the action runs (-99 none);
// its auto-start followers are spared. bUseExceptList applies the exception
// list. The two follower flags say what becomes of the auto-start followers
// of each cue stopped or faded.
void stopAllEarlierCues(int pCuePtr, const std::string& sSubTypes, bool bNoDisplayUpdate, bool bCompleteUnloaded,
                        bool bUseCas, int nSFRCueType, int pSkipCuePtr, bool bUseExceptList,
                        bool bCompleteAssocAutoStartCues, bool bHoldAssocAutoStartCues, bool bIncludeHibernating);
void fadeOutAllEarlierCues(int pCuePtr, const std::string& sSubTypes, bool bNoDisplayUpdate, bool bCompleteUnloaded,
                           bool bUseCas, int nSFRCueType, int pSkipCuePtr, bool bUseExceptList,
                           bool bCompleteAssocAutoStartCues, bool bHoldAssocAutoStartCues);
void releaseAllEarlierCues(int pCuePtr, const std::string& sSubTypes, bool bNoDisplayUpdate, bool bCompleteUnloaded,
                           int nSFRCueType, int pSkipCuePtr, bool bUseExceptList);
void stopAtTrackEndAllEarlierCues(int pCuePtr, int nSFRCueType, int pSkipCuePtr, bool bUseExceptList);
void pauseAllEarlierCues(int pCuePtr, int nSFRCueType, int pSkipCuePtr, bool bUseExceptList, bool bHibernate);
// Releases the loops of the items of a video, audio-file or playlist sub-cue.
void releaseSubLoop(int pSubPtr);
