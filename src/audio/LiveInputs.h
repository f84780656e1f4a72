#pragma once
// Live-input items: inputs exist only on the outside audio server; with the
// library drivers a live-input item is an error. Cue-list mutex held by the
// caller, any thread (grid cells are written on the main thread only).

// Opens a live-input item: 1 when the server opened its inputs, -2 when it
// could not (the item is READY all the same), 0 with any other driver (the
// item is in ERROR with the reason).
int openInputChannels(int pAudPtr);
// Counts the used input slots with and without the "off" mark (both 0 for an
// item that is no live input).
void setInputOnOffCounts(int pAudPtr);
// Switches off, in every playing live-input item, the inputs this item marks
// off, fading each over that item's current fade-out time.
void processInputsOff(int pAudPtr);
// Closes the item as COMPLETED when none of its used inputs is still on.
void closeAudIfAllInputsOff(int pAudPtr);
// Takes the item's crosspoint gains on the server to 0 over nFadeTime ms.
void stopLiveInput(int pAudPtr, int nFadeTime);
