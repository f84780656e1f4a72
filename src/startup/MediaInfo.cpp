// The media-information library is optional: found at run time by name, and
// without it the video-information routine simply learns nothing.
#include "platform/sys/Sys.h"
#include "startup/StartUp.h"

// The handle is null while no library is loaded. openMediaInfoLib fills the function pointers
// below from it and closeMediaInfoLib resets them, so none of them may be called outside that
// span.
void* gnMediaInfoLib = nullptr;
void* (*MediaInfo_New)() = nullptr;
size_t (*MediaInfo_Open)(void*, const wchar_t*) = nullptr;
const wchar_t* (*MediaInfo_Inform)(void*, size_t) = nullptr;
const wchar_t* (*MediaInfo_Get)(void*, int, size_t, const wchar_t*, int, int) = nullptr;
void (*MediaInfo_Delete)(void*) = nullptr;
size_t (*MediaInfo_Open_Buffer_Init)(void*, uint64_t, uint64_t) = nullptr;
size_t (*MediaInfo_Open_Buffer_Continue)(void*, const uint8_t*, size_t) = nullptr;
uint64_t (*MediaInfo_Open_Buffer_Continue_GoTo_Get)(void*) = nullptr;
size_t (*MediaInfo_Open_Buffer_Finalize)(void*) = nullptr;
std::string gsMediaInfoLibName = "libmediainfo.so.0";

namespace {
// F is deduced from the pointer passed in, so each symbol is cast to the type declared for it
// above. The compiler cannot compare that type with the library's real signature: a wrong
// declaration shows only when the call is made.
template <typename F>
void bind(F& fn, const char* name) {
  fn = reinterpret_cast<F>(sysLibrarySymbol(gnMediaInfoLib, name));
}
}  // namespace

void openMediaInfoLib() {
  // The name is appended directly, so gsAppPath has to end with its separator. A copy there wins;
  // the bare name is tried only when this load gives null.
  gnMediaInfoLib = sysLoadLibrary(gsAppPath + gsMediaInfoLibName);
  if (!gnMediaInfoLib) gnMediaInfoLib = sysLoadLibrary(gsMediaInfoLibName);
  if (!gnMediaInfoLib) return;
  bind(MediaInfo_New, "MediaInfo_New");
  bind(MediaInfo_Open, "MediaInfo_Open");
  bind(MediaInfo_Inform, "MediaInfo_Inform");
  bind(MediaInfo_Get, "MediaInfo_Get");
  bind(MediaInfo_Delete, "MediaInfo_Delete");
  bind(MediaInfo_Open_Buffer_Init, "MediaInfo_Open_Buffer_Init");
  bind(MediaInfo_Open_Buffer_Continue, "MediaInfo_Open_Buffer_Continue");
  bind(MediaInfo_Open_Buffer_Continue_GoTo_Get, "MediaInfo_Open_Buffer_Continue_GoTo_Get");
  bind(MediaInfo_Open_Buffer_Finalize, "MediaInfo_Open_Buffer_Finalize");
}

void closeMediaInfoLib() {
  if (!gnMediaInfoLib) return;
  sysFreeLibrary(gnMediaInfoLib);
  // With the handle null, a second close returns at once instead of freeing twice. The pointers
  // are cleared too, as they would otherwise point into an unloaded library.
  gnMediaInfoLib = nullptr;
  MediaInfo_New = nullptr;
  MediaInfo_Open = nullptr;
  MediaInfo_Inform = nullptr;
  MediaInfo_Get = nullptr;
  MediaInfo_Delete = nullptr;
  MediaInfo_Open_Buffer_Init = nullptr;
  MediaInfo_Open_Buffer_Continue = nullptr;
  MediaInfo_Open_Buffer_Continue_GoTo_Get = nullptr;
  MediaInfo_Open_Buffer_Finalize = nullptr;
}

std::string SHGetKnownFolderPath(int rfid, int, int) {
  std::string path;
  switch (rfid) {
    case FOLDERID_RoamingAppData: path = sysConfigHome(); break;
    case FOLDERID_Documents: path = sysDocumentsDir(); break;
    case FOLDERID_ProgramData: path = sysDataHome(); break;
    case FOLDERID_Profile: path = sysHomeDir(); break;
    default: return "";
  }
  // This has to come before the separator is added: an unknown folder would otherwise come back as
  // "/", the root.
  if (path.empty()) return "";
  // One separator at the end, the root folder ("/") included.
  while (!path.empty() && path.back() == '/') path.pop_back();
  return path + "/";
}
