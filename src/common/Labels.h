#pragma once
// Labels of cues, sub-cues and items (Q1, Q1<2>, Q1<2.3>, Q1<.3>; a record
// without a label shows its index in braces), the procedure names with a
// label that log lines and error reports carry, and record lookups.
// The label builders write the production records: main thread.
#include <string>

void setLabels(int pCuePtr);
void set2ndLabels(int pCuePtr);
std::string getCueLabel(int pCuePtr);
std::string getSubLabel(int pSubPtr);
std::string getSubLabel2(int pSubPtr);
std::string getAudLabelProc(int pAudPtr, const std::string& sProcName);
std::string buildCueProcName(const std::string& sProcName, int pCuePtr);
std::string buildSubProcName(const std::string& sProcName, int pSubPtr, bool bPrimaryFile = true);
std::string buildAudProcName(const std::string& sProcName, int pAudPtr);
std::string buildAudLinkLabel(int pAudPtr);
int getCuePtr(const std::string& sCue);
int getCuePtr2(const std::string& sCue);
int getSubPtrForSubRef(int nSubRef);
int getAudPtrForAudNo(int pSubPtr, int nAudNo);
int getAudTimeForCode(int pAudPtr, const std::string& sCode);
std::string calcProdId();

// The end-of-list cue index: always the last cue + 1.
int gnCueEndValue();

// Sets a control's text, shortened with "..." when it is wider than the control.
void compactLabel(int nGadgetNo, const std::string& sText);
