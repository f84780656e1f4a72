#pragma once
// Message boxes of the program: every one goes through jixMessageRequester.
#include <string>

// Win32 message-box flags and answers, the values the callers pass and test.
constexpr int MB_OK = 0x0;
constexpr int MB_OKCANCEL = 0x1;
constexpr int MB_YESNOCANCEL = 0x3;
constexpr int MB_YESNO = 0x4;
constexpr int MB_RETRYCANCEL = 0x5;
constexpr int MB_ICONERROR = 0x10;
constexpr int MB_ICONQUESTION = 0x20;
constexpr int MB_ICONWARNING = 0x30;
constexpr int MB_ICONINFORMATION = 0x40;
constexpr int IDOK = 1, IDCANCEL = 2, IDRETRY = 4, IDYES = 6, IDNO = 7;

// Shows a message box centred on the active window; any thread may call it.
int jixMessageRequester(const std::string& sTitle, const std::string& sText, int nFlags);
