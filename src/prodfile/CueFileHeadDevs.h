#pragma once
// The device blocks of the production header element: input groups, lighting,
// control-send and cue-control devices, written and read back.
#include <string>
#include <vector>

#include "model/Records.h"
#include "prodfile/CueFileHandler.h"

// Writes the input-group, lighting, control-send and cue-control devices of p;
// tags equal to the same slot of d are left out where the format allows.
void unloadProdDevBlocks(tyXMLOut& file, const tyProd& p, const tyProd& d);

// Where the reader stands in the device blocks of one Head element.
struct tyHeadDevReadState {
  int nBuild = 0;        // the file's build number, 0 when it names none
  int nDfltAudioDev = -1; // audio output the unnumbered default-level tags apply to
  int nCtrlSend = -1;    // current control-send device
  int nCueCtrl = -1;     // current cue-control device
  int nLighting = -1;    // current lighting device
  int nInGrp = -1;       // current input group
  int nInGrpMember = -1; // its last member
  int nMsgResponse = -1; // last response stored in the current control-send device
  tyMsgResponse response;
  int nDMXCmdType = -1;
  tyDMXCommand dmxCmd;
  int nMidiCmdType = -1;
  tyMidiCommand midiCmd;
  int nX32CmdType = -1;
  int nX32Btn = 0;
  // The control-send list of older files, kept apart from the device blocks.
  std::vector<tyCtrlSendLogicalDev> oldList;
  int nOldListNo = -1;   // tag number of the last old-list device opened
  // MIDI playback outputs of later files, given audio-device slots at the
  // closing Head tag.
  std::vector<std::string> midiPlayback;
  // How many audio outputs the file named before each of those entries, in
  // the same order as the names: the file lists both kinds in the user's order.
  std::vector<int> midiPlaybackAfter;
  int nAudioDevsRead = 0;
  // The same entries of a file that names no build (the older format),
  // as names and as the old-list slots they opened: the blocks, read later,
  // tell which of the two they are.
  std::vector<std::string> midiUndecided;
  std::vector<size_t> midiUndecidedSlots;
  std::vector<int> midiUndecidedAfter;
  bool bBlocksRead = false;
  bool bCueCtrlBlocksRead = false;
};

// The first build whose files hold the control devices in blocks of their
// own, with their settings; older ones list them by number and keep the
// settings in the device maps.
inline constexpr int kFirstDeviceBlocksBuild = 20150401;

// The build the Head read counts as for its control devices' settings: the
// one it names, at least the first build of the device blocks when it
// carries such blocks (they hold the settings, whatever build it names).
int controlSettingsBuild(const tyHeadDevReadState& st);

// One tag of the Head's device blocks (also the old control-send list, the
// default-device tags and the build number); false when it is not one of them.
bool applyHeadDevTag(tyHeadDevReadState& st, tyProd& h, const std::string& base, int n,
                     const std::string& v);

// At the closing Head tag: a preview device left at its default becomes audio
// output device 0, older control-send lists fill the control-send devices, MIDI playback outputs take the free audio-device slots, and DMX
// outputs among the control-send devices become lighting devices.
void closeHeadDevices(tyHeadDevReadState& st, tyProd& h);

// At the saving build's date of a file's FileSaveInfo: a file that named no
// build and held no device blocks (the older format of a production without
// control devices) had its MIDI entries read as control-send MIDI outputs;
// saved by a build whose MIDI entries are playback outputs, they become the
// playback outputs again, where the file listed them among the audio outputs.
void adoptMidiPlaybackOfSavingBuild(tyHeadDevReadState& st, tyProd& h, const std::string& sSavedBy);
