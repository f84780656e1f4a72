#pragma once
// Production model services: the derived fields of the production, its cues,
// sub-cues and items; the consistency check before a save; the reference checks
// before structural edits and the cue label change; default descriptions and
// other-information texts. Main thread unless a procedure says otherwise.
#include <optional>
#include <string>

#include "model/CueCommon.h"

// Derived production and cue fields.
void setDerivedProdFields();
void setDerivedCueFields(int pCuePtr, bool bCueOnly);
void setDerivedCueFields2(int pCuePtr, bool bCueOnly);
// The two rules the non-linear pass shares with the cue derivation: the cue's
// non-linear flag by the run mode, and its pre-open flag.
void setCueNonLinear(tyCue& rCue, const tyProd& rProd);
void setCuePreOpen(tyCue& rCue, const tyProd& rProd);
// The production's mark that a cue holds a MIDI/DMX cue number, from the cues.
void setAnyMidiCue();

// Derived sub-cue and item fields. setDerivedAudFields runs on the thread of its
// caller (the main thread, or the thread that opens the item's file).
void setDerivedSubFields(int pSubPtr, bool bPrimaryFile);
// Whether level change pSubPtr moves its device d: included by the operator
// and one its target plays on as it stands. The include flag itself is kept
// for a device the target has lost, so that it takes part once it is back.
bool levelChangeDevTakesPart(int pSubPtr, int d);
// An item carries the type flags of its sub-cue.
void copyItemTypeFlags(tyAud& a, const tySub& s);
void setDerivedFieldsForSubAuds(int pSubPtr, bool bPrimaryFile);
void setDerivedAudFields(int pAudPtr);
// The fade time that an audio file item's fade given by position means as
// the item stands (a fade-in runs from the start to the position, a fade-out
// from the position to the end); not set when the position leaves no fade,
// none while the position or the file's end cannot be told yet.
std::optional<int> fadeTimeOfPosition(const tyAud& a, bool bFadeIn);

// Consistency check before a save.
bool sanityCheck();

// Reference checks and the cue label change.
bool checkDelCueRI(int pCuePtr, const std::string& sPrefix, int nMode, bool bBulkEdit);
// Cues pFirstCuePtr..pLastCuePtr deleted together: refused, with the editor's
// delete warning, while a cue outside the range refers to one of them.
bool checkDelCueRangeRI(int pFirstCuePtr, int pLastCuePtr);
bool checkDelSubRI(int pSubPtr);
bool checkExportCueRI(int pCuePtr);
void changeCueLabel(const std::string& sOldLabel, const std::string& sNewLabel, bool bUndo,
                    const std::string& sUndoOldValue, const std::string& sUndoDescr);

// Default descriptions.
void setDefaultSubDescr(int pSubPtr, bool bUpdateEditor);
int setDefaultCueDescr(int pCuePtr, int pSubPtr);

// The one-line summary of a sub-cue that plays no file of its own.
std::string loadOtherInfoTextForSub(int pSubPtr);
