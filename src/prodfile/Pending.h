#pragma once
// Stand-ins for the production file (subsystem 5) that the audio devices call
// and that are not built yet (delete the entry, keep the call).

// Copies the file information into the items after a device change.
void copyFileInfoIntoAuds();
// Binds the production's live-input devices to the map's physical devices.
void mapLiveInputLogicalDevsToPhysicalDevs();
