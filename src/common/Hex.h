#pragma once
// Conversions between numbers, bytes, texts and their hexadecimal forms
// (upper-case digits, no prefix). Texts are taken as UTF-16 code units, one
// character to two digits. Pure; any thread.
#include <cstdint>
#include <string>

std::string decToHex2(int nValue);
std::string byteToHex2(int nValue);
std::string intToHex6(int64_t nValue);
std::string stringToHexString(const std::string& sText, int nCount = -1);
int hexCharToInt(const std::string& sChar);
std::string hexStringToString(const std::string& sHex);
int hexStringToBuffer(const std::string& sHex, uint8_t* pBuffer, int nBufferLength);
int32_t stringHexToLong(const std::string& sHex);
