#pragma once
// Bringing productions of older versions up to the current records.
#include <string>

// Asks which 9.x version saved sFileName, a file that says only 9.0.0 (an empty or
// cancelled answer stands for the version read); sets gsCueFileVersionText
// and gnCueFileVersion and true when an answer is taken. A refused answer is
// asked again with its reason, three times at most; false, with the text
// for the user in *pRefusal, when no answer could be taken. bMarkChanged
// asks for a save in the current format.
bool askForVersion(bool bMarkChanged, const std::string& sFileName, std::string* pRefusal = nullptr);
// Save is enabled for a save in the current format, and the recovery file
// is written again.
void markForCurrentFormatSave();
// Audio-file sub-cues that play a MIDI file become control sends with a
// MIDI-file message, as the current version plays them.
void convertJIX10MidiFileCues(bool bPrimary);
// Repeating video sub-cues: continuous videos stop being continuous, and a
// continuous image stops the repeat.
void convertJIX10VideoImageCues(bool bPrimary);
// "Com 1" -> "COM1": spaces removed, upper case.
std::string normaliseSerialPortName(const std::string& name);
struct tyProd;
// Older files named serial ports as typed: the production's serial outputs
// take the normalised names that their control messages are given.
void normaliseSerialOutputDevNames(tyProd& head);
// The header's control-send slot that a message of an older file names: the
// device of the name as written, else the serial output of its normalised
// name; -1 none.
int olderCtrlSendDevNo(tyProd& head, const std::string& sLogicalDev);
// Adds a video-audio device of that name to the header unless it has one.
void addVidAudLogicalDevIfReqd(const std::string& name, bool bPrimary);
// Live inputs are bound to their physical inputs when the inputs open, so
// this binding step has nothing to do.
void mapLiveLogicalDevsToPhysicalDevs();
