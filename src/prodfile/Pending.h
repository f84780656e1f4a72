#pragma once
#include <atomic>
#include <cstdint>

// Time of the last change (read by the recovery writer on the control thread).
extern std::atomic<int64_t> gqLastChangeTime;
// After a device change.
// Copies the file information into the items after a device change.
void copyFileInfoIntoAuds();
// Binds the production's live-input devices to the map's physical devices.
void mapLiveInputLogicalDevsToPhysicalDevs();
// Raised while a loaded production waits for the operator's device changes.
extern bool gbDevChgsRequired;
