#pragma once
// What the item code offers the sub-cue editors: the trim and track lists
// of their combo boxes, and the check that an item's edited times still fit
// its file once the file's length is known. Main thread.
#include <string>

// Fills a trim combo: "0dB" and -10 to -50 dB, each with its dB as data.
void populateCboTrim(int nGadgetNo);
// The entry of a trim combo that shows a stored trim: its own text, else the
// entry of its value ("0" and "" are "0dB", "-10dB" is "-10"); -1 for a trim
// the list does not offer.
int trimComboEntry(int nCombo, const std::string& sTrim);
// Fills a track combo for device nDevNo of an item: "Dflt", then for a file
// of several channels "1" to its channel count, and "All" when the device
// has several channels too. Left empty for no item or a device without a
// logical device.
void populateCboTracksForAud(int nGadgetNo, int pAudPtr, int nDevNo);
// The same for a list shown again: one that holds the entries filling gives
// already is left as filling leaves it, on its first entry, instead of being
// emptied and filled anew with the change events of each step.
void showCboTracksForAud(int nGadgetNo, int pAudPtr, int nDevNo);
// The same for device nDevNo of a playlist, from its widest file.
void populateCboTracksForSub(int nGadgetNo, int pSubPtr, int nDevNo);
// The same for a list shown again: one that holds those entries already is
// left alone, selection and all.
void showCboTracksForSub(int nGadgetNo, int pSubPtr, int nDevNo);
// The tracks device nDevNo of a playlist plays: its stored choice, or the
// default ("") once its list no longer offers that choice because the files
// have changed (a track none of them has); the stored choice while the
// files' channel counts are not known.
std::string playlistTracksInForce(int pSubPtr, int nDevNo);
// A track choice as its combo shows it in the language ("Dflt" and "All"
// are the stored codes of the default and of every track), and back.
std::string tracksShown(const std::string& sCode);
std::string tracksCode(const std::string& sShown);
// In the editor: puts the item's times back to the defaults when they no
// longer fit its file (or its length is not known), refreshes the panel that
// shows it and rewinds it.
void checkAudTimes(int pAudPtr);
