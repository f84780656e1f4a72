#pragma once
// The sub-cue header that every sub-cue panel shares: the type caption, the
// description and the relative start (time and mode). Each panel passes its
// own header gadgets. Main thread only.

void SUB_populateCboRelStartMode(int nGadgetNo, const char* sSubType);
void SUB_setCboRelStartMode(int nGadgetNo, int nMode);
void SUB_cboRelStartMode_Click(int nGadgetNo);
void SUB_txtRelStartTime_Change();
int SUB_txtRelStartTime_Validate(int nTxtGadget, int nLblGadget);
void SUB_txtSubDescr_Change(int nTxtGadget, int nLblGadget);
int SUB_txtSubDescr_Validate(int nTxtGadget);
