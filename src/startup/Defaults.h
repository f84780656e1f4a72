#pragma once
// The default records from which new cues, sub-cues, items, productions and
// devices are made, filled once at start-up by setIndependantDefaults.
#include "model/CueCommon.h"

// Independent of the production: never changed after start-up.
extern tyCue grCueDef;
extern tySub grSubIndepDef;
extern tyAud grAudIndepDef;
extern tyLvlPt grLvlPtDef;
extern tyLvlPtItem grLvlPtItemDef;
extern tyEDCueItem grEDCueItemDef;
extern tyProd grProdDef;
extern tyMidiCommand grMidiCommandDef;
extern tyDMXCommand grDMXCommandDef;
extern tyRS232 grRS232Def;
extern tyDevMap grDevMapDef;
extern tyDev grDevDef;
extern tyDevGrp grDevGrpDef;
extern tyFileData grFileDataDef;

// Working templates for new sub-cues and items; they later take the
// production's default devices.
extern tySub grSubDef;
extern tyAud grAudDef;
// The templates copied into a newly added sub-cue or item; they list every
// auto-include device of the production.
extern tySub grSubNew;
extern tyAud grAudNew;

// Memo settings for the next new memo sub-cue.
extern tyLastMemo grLastMemo;
// Takes the memo settings of a memo sub-cue into grLastMemo.
void setLastMemoFromSub(const tySub& s);

void setIndependantDefaults();

// The master fader's key step in dB for a production's increments (75 dB
// over them), the default production's step when they are not above 0.
float masterFaderStepDB(int nIncrements);
