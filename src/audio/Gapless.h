#pragma once
// Gapless sequences: items that must follow one another without the smallest
// gap (audio-file cues that auto-start at the end of the cue before them, the
// items of a playlist, videos of a slide show that cross-fade) play through
// one shared decoding mixer stream. When the current item's source ends, an
// end sync inside the mixer's own processing adds the next item's source, so
// that the next file starts at the very sample where the previous one stopped.
// The sequence's split streams (one per device) are shared by all its items.
#include <cstdint>

#include "model/ChunkedArray.h"
#include "platform/audio/JixAudio.h"

// One sequence (32-bit fields).
struct tyGaplessSeq {
  int nGaplessStream = 0;      // the shared mixer stream; 0 until made
  int nGaplessType = 0;        // 0 audio items, 1 videos of a slide show
  int nFirstAudPtr = -1;       // the item the sequence starts with (the one that makes its streams), -1 none
  int nLastAudPtr = -1;        // its last item, -1 none
  int nCurrAudPtr = -1;        // the item whose source is in the stream now; the end sync moves it on
  int nChans = 0;              // channels of the stream: the most of any item
  int nMixerFlags = 0;         // creation flags of the stream
  int nFreq = 44100;           // sample rate of the stream (Hz)
  int nEndSync = 0;            // the end sync on the stream
  int nSplitStream[16] = {};   // per device: the split of the stream, made by the first item opened there
  int nVideoTimeLine = -1;     // the video layer's timeline of a video sequence, -1 none
};

// The table, indexed from 0; records 0 to gnGaplessSeqCount - 1 are in use.
// Records are only appended; a record whose items are gone keeps its index
// until the audio devices close. Its storage never moves: the end sync reads
// it on the mixing thread.
extern JixChunkedArray<tyGaplessSeq> gaGaplessSeq;
extern int gnGaplessSeqCount;
extern const tyGaplessSeq grGaplessSeqDef;
// The video sequence loaded for the video layer (the first whose sub-cue is
// loaded), -1 none; the second name is the one the pre-opening uses.
extern int gnMMediaGaplessSeqPtr;
extern int& gnOpenGaplessVideoSeq;

// ---- The rules (main thread, cue-list mutex held).
// Rebuilds the sequences of every cue that is not in play: after a load and
// when the editor closes.
void setGaplessInfo();
// A playlist's or slide show's own sequence; 1 when it changed.
int setPlaylistGaplessInfo(int pSubPtr);
int setSlideShowGaplessInfo(int pSubPtr);
// Appends a record (a copy of grGaplessSeqDef) and returns its index.
int assignGaplessSeqEntry();
// The bContainsGapless marks of a cue and its sub-cues.
void setContainsGaplessInds(int pCuePtr);
// Takes a sub-cue and its items out of any sequence.
void clearSubGaplessInfo(int pSubPtr);
// An item of a gapless playlist that the program will not play (in error at
// its open): the list joins its files no more, and plays the others one by
// one.
void leaveGaplessListForError(int pAudPtr);
void clearAllGaplessInds();
// After the Go pointer moved into the middle of a sequence, the sequence
// starts with its first item that has not ended.
void resetGaplessFirstAudPtrsIfReqd();
void setMMediaGaplessSeqPtr();
// Closes the sub-cues of the loaded video sequence (before a video opens).
void forceUnloadGaplessSeq();
// The edit of an item's logical device changes nothing the sequences read.
void setGaplessMajorChangeForAud(int pAudPtr);
// A diagnostic hook.
void listGaplessArray();

// ---- Streams.
// The sequence's stream, made with its end sync when it has none yet; 0 for
// a negative index or a failed creation.
uint32_t createGaplessStreamIfReqd(int pGaplessSeqPtr, int pAudPtr);
// Frees the streams of every sequence none of whose items is loaded.
void freeDeadGaplessStreams();
// The closing of the audio devices: frees every sequence's stream, clears
// the gapless marks when bClearSubInfo, and empties the table.
void freeGaplessStreams(bool bClearSubInfo);
// The end sync of a gapless stream (mixing thread, mix time): adds the next
// item's source. Takes no lock and never waits.
void PlayEndSyncProcGapless(HSYNC hSync, DWORD nChannel, DWORD nData, void* pUser);
