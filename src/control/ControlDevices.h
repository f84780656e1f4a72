#pragma once
// Opening and closing the control devices of a production as a whole: MIDI,
// serial ports and the network, at load, close and after a device change.
#include <string>

// Loads the MIDI cue-control table (0 live maps, 1 editor copy) and opens the
// MIDI ports with this run's enables.
void openMidiControlDevices(int nFlag);
// Marks the serial ports' roles, opens them with this run's enables and
// checks the ports that control sends need.
void openSerialControlDevices();
// Starts the network devices; a refusal that asks for the production to be
// closed closes it.
void startNetworkDevices();
// After a device change: the three openings above, directly on the main
// thread, posted to it as deferred requests from any other.
void openControlDevicesAfterDevChange();
// The status text of cue control: the MIDI, serial, DMX and network texts
// joined by single blanks, the blanks a text ends with dropped at each join,
// and trimmed.
std::string cueControlStatusText();
// When all devices close (a production loaded or closed, close-down): the
// serial ports, the remote-app interface and every network connection.
void closeSerialAndNetworkDevices();
