#pragma once
// Field validators. Each checks a field's text; on success it may leave the
// normalised text in gsValidatedText for the caller to put back into the
// field; on failure it shows one "Validation Error" message box and answers
// false, so the caller can put the focus back. The plain tests show nothing.
// Main thread only (message boxes).
#include <cstdint>
#include <string>
#include <vector>

extern std::string gsValidatedText;

bool IsNumeric(const std::string& sText);
bool isValidInteger(const std::string& sText);
bool validateNumberField(const std::string& sText);
bool validateTimeField(const std::string& sText, const std::string& sField, bool bAllowStart,
                       bool bAllowEnd, int nRefTime, bool bShowZero, bool bThousandths = false,
                       bool bTenths = false);
bool validateTimeFieldT(const std::string& sText, const std::string& sField, bool bAllowStart,
                        bool bAllowEnd, int nRefTime, bool bShowZero);
bool validateTimeFieldD(const std::string& sText, const std::string& sField, bool bAllowStart,
                        bool bAllowEnd, int nRefTime, bool bShowZero);
bool validateTODField(const std::string& sText, const std::string& sField);
// A combo box's typed text among its items: the index of the chosen item, or
// -99999. validateCBOItems does the same for a text and item texts.
int validateCBOField(int nComboGadgetNo, const std::string& sField);
int validateCBOItems(const std::string& sText, const std::vector<std::string>& aItems,
                     const std::string& sField);
bool validateDbField(const std::string& sText, const std::string& sField, bool bQuiet = false);
// The text a device row's level field keeps once validateDbField accepted
// it: the normalised form, and for an empty field the text of the full level
// an empty level plays at (the trim and the level steps read an empty text
// as silence).
std::string keptRowDbText(const std::string& sText);
bool validateDbChangeField(const std::string& sText, const std::string& sField);
bool validatePanTextField(const std::string& sText, const std::string& sField);
bool looksLikeIPAddress(const std::string& sText);
bool validateIPAddressFormat(const std::string& sText, const std::string& sField);
bool validateIPPortNumber(const std::string& sText, const std::string& sField);
uint32_t makeIPAddressFromString(const std::string& sText);
std::string portIntToStr(int nPort);
int portStrToInt(const std::string& sText);
