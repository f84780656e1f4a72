#pragma once
// MIDI-file items played by the sequencer behind the media-control command
// strings, under each item's alias. Main thread only, but for getMidiMode.
#include <string>
#include <vector>

// Opens the item's file on the sequencer and fills its file fields; true
// when the item became READY. A file the sequencer cannot read puts the item
// in ERROR with the sequencer's text.
bool openMidiFile(int pAudPtr);
// Closes the item's device whatever the result and forgets its alias.
void closeMidiFile(int pAudPtr);
// Moves to nPos ms, playing on when it was playing.
void setMidiFilePosition(int pAudPtr, int nPos);
// Starts the item, or queues the start in the grouped start (bUseCas); 0
// when it did not start (ERROR, the port busy, another error).
int playMidiFile(int pAudPtr, int bUseCas, int nCasGroupId);
void pauseMidiFile(int pAudPtr);
// "resume", and "play" from the position where that fails (a stopped file).
void resumeMidiFile(int pAudPtr);
void stopMidiFile(int pAudPtr);
// The sequencer's mode text ("playing", "paused", "stopped"). Off the main
// thread it asks the main thread to read it again and returns the last read.
std::string getMidiMode(int pAudPtr);
// Main thread: reads again the mode of every file asked for off it.
void readAskedMidiModes();
// The files asked for and not yet read again, in the order asked.
std::vector<int> midiModesAsked();
// A "play" the sequencer refused: a port held by another MIDI file warns the
// operator ("CannotPlayMIDI") and the item does not play; any other failure
// is the program's fatal report.
void reportMidiPlayFailure(int pAudPtr, int nError, const std::string& sCommand, const std::string& sProcName);
// The same for a "play" whose item already counts as playing (sent by the
// grouped start, or by a resume of a file that was not paused): after the
// warning its sub-cue is stopped.
void countedMidiPlayFailed(int pAudPtr, int nError, const std::string& sCommand, const std::string& sProcName);
// A failed sequencer command is a fatal error of the program.
void displayMidiError(int nErrorCode, const std::string& sCommand, const std::string& sProcName);
// Close-down closes every MIDI-file device.
void closeAllMciDevices();

// The main loop's event that plays a cue by its MIDI cue number (the event's
// number, as text).
constexpr int JIX_EVENT_PLAY_MIDI_CUE = 65542;
// Plays the first cue whose MIDI cue number is exactly the text, when that
// cue is enabled; a number that matches no cue does nothing.
void playMidiCue(const std::string& sMidiCueNo);
