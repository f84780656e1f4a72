#pragma once
// Program entry and the fixed start-up order.
#include <cstdint>
#include <string>

#include "startup/CommonText.h"
#include "startup/Globals.h"
#include "startup/Lang.h"

int jixMain(int argc, char** argv);

void beginTimePeriod();
void endTimePeriod();
bool isAlreadyRunning();
void initialisePart0A();
// The language the preferences choose, laid over English, and the texts
// kept from it: what a start shows.
void loadChosenLanguage();
void initialisePart0B();
void setVideoDriverDefaults();

// The production file named on the command line, quotes removed; read later by
// the splash continuation.
extern std::string gsCommandLineFile;

// Known folders of the other platform, kept for the callers that ask by them.
enum tyKnownFolder { FOLDERID_RoamingAppData, FOLDERID_Documents, FOLDERID_ProgramData, FOLDERID_Profile };
std::string SHGetKnownFolderPath(int rfid, int nFlags, int hToken);

// The media-information library, loaded by name when the media layer starts.
extern void* gnMediaInfoLib;
extern void* (*MediaInfo_New)();
extern size_t (*MediaInfo_Open)(void*, const wchar_t*);
extern const wchar_t* (*MediaInfo_Inform)(void*, size_t);
extern const wchar_t* (*MediaInfo_Get)(void*, int, size_t, const wchar_t*, int, int);
extern void (*MediaInfo_Delete)(void*);
// Reading from bytes handed over: the library turns a file name into the
// system's form by the locale's character set, which may not hold it.
extern size_t (*MediaInfo_Open_Buffer_Init)(void*, uint64_t, uint64_t);
extern size_t (*MediaInfo_Open_Buffer_Continue)(void*, const uint8_t*, size_t);
extern uint64_t (*MediaInfo_Open_Buffer_Continue_GoTo_Get)(void*);
extern size_t (*MediaInfo_Open_Buffer_Finalize)(void*);
void openMediaInfoLib();
void closeMediaInfoLib();
// The library names tried, beside the program first; tests may replace them.
extern std::string gsMediaInfoLibName;
