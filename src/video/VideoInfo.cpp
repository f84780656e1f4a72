// The facts of a video or picture file (length, picture size, a short format
// text) through the media-information library, kept for the file last read.
#include <cwchar>
#include <fstream>
#include <string>
#include <vector>

#include "common/StringUtils.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "startup/StartUp.h"
#include "video/mmedia2.h"

tyVideoInfo grVideoInfo;

namespace {

constexpr int kStreamGeneral = 0, kStreamVideo = 1, kStreamAudio = 2, kStreamImage = 5;
constexpr int kInfoText = 1, kInfoName = 0;

std::wstring widen(const std::string& s) {
  std::wstring w;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (n < 0 || i + static_cast<size_t>(n) >= s.size()) {
      w.push_back(L'?');
      i++;
      continue;
    }
    uint32_t cp = n == 0 ? c : (c & (0x3F >> n));
    for (int k = 1; k <= n; k++) cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
    w.push_back(static_cast<wchar_t>(cp));
    i += static_cast<size_t>(n) + 1;
  }
  return w;
}

// A value as a whole number; absent or not a number reads as 0.
int infoNumber(void* h, int nStreamKind, const wchar_t* sParam) {
  const wchar_t* p = MediaInfo_Get(h, nStreamKind, 0, sParam, kInfoText, kInfoName);
  if (!p || !*p) return 0;
  wchar_t* end = nullptr;
  const double d = std::wcstod(p, &end);
  if (end == p) return 0;
  return static_cast<int>(d);
}

bool plainAscii(const std::string& s) {
  for (const char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// The library opens a file by a name converted to the locale's character
// set; in a locale that cannot hold the name (the bare C locale of a start
// without a language set) it finds no file. It is then handed the file's
// bytes, read here by the name as it stands.
bool openByFeeding(void* h, const std::string& sFileName) {
  if (!MediaInfo_Open_Buffer_Init || !MediaInfo_Open_Buffer_Continue || !MediaInfo_Open_Buffer_Continue_GoTo_Get ||
      !MediaInfo_Open_Buffer_Finalize)
    return false;
  std::ifstream f(sFileName, std::ios::binary | std::ios::ate);
  if (!f) return false;
  const uint64_t nSize = static_cast<uint64_t>(f.tellg());
  f.seekg(0);
  constexpr size_t kAccepted = 1, kFinalized = 8;
  constexpr uint64_t kNoJump = static_cast<uint64_t>(-1);
  std::vector<uint8_t> aBuf(64 * 1024);
  size_t nAll = 0;
  MediaInfo_Open_Buffer_Init(h, nSize, 0);
  while (f) {
    f.read(reinterpret_cast<char*>(aBuf.data()), static_cast<std::streamsize>(aBuf.size()));
    const size_t nRead = static_cast<size_t>(f.gcount());
    if (nRead == 0) break;
    const size_t nStatus = MediaInfo_Open_Buffer_Continue(h, aBuf.data(), nRead);
    nAll |= nStatus;
    if (nStatus & kFinalized) break;
    const uint64_t nJump = MediaInfo_Open_Buffer_Continue_GoTo_Get(h);
    if (nJump != kNoJump) {
      f.clear();
      f.seekg(static_cast<std::streamoff>(nJump));
      MediaInfo_Open_Buffer_Init(h, nSize, nJump);
    }
  }
  MediaInfo_Open_Buffer_Finalize(h);
  return (nAll & kAccepted) != 0;
}

// A plain-ASCII name that does not open is a file the library cannot read:
// it is not read a second way.
bool openInfo(void* h, const std::string& sFileName) {
  if (MediaInfo_Open && MediaInfo_Open(h, widen(sFileName).c_str()) != 0) return true;
  return !plainAscii(sFileName) && openByFeeding(h, sFileName);
}

std::string titleOf(const std::string& sFileName) {
  const size_t nSlash = sFileName.find_last_of('/');
  std::string s = nSlash == std::string::npos ? sFileName : sFileName.substr(nSlash + 1);
  const size_t nDot = s.find_last_of('.');
  return nDot == std::string::npos ? s : s.substr(0, nDot);
}

}  // namespace

bool getVideoInfo(const std::string& sFileName, bool bForceRead) {
  if (!bForceRead && !grVideoInfo.sFileName.empty() && grVideoInfo.sFileName == sFileName) return true;
  grVideoInfo = tyVideoInfo{};
  if (!FileExists(sFileName)) return false;
  void* h = MediaInfo_New ? MediaInfo_New() : nullptr;
  if (h) {
    if (MediaInfo_Get && openInfo(h, sFileName)) {
      grVideoInfo.sFileName = sFileName;
      int d = infoNumber(h, kStreamVideo, L"Duration");
      if (d <= 0) d = infoNumber(h, kStreamGeneral, L"Duration");
      if (d <= 0) d = infoNumber(h, kStreamAudio, L"Duration");
      grVideoInfo.nDuration = std::max(0, d);
      int w = infoNumber(h, kStreamVideo, L"Width");
      if (w <= 0) w = infoNumber(h, kStreamImage, L"Width");
      int ht = infoNumber(h, kStreamVideo, L"Height");
      if (ht <= 0) ht = infoNumber(h, kStreamImage, L"Height");
      grVideoInfo.nWidth = std::max(0, w);
      grVideoInfo.nHeight = std::max(0, ht);
    }
    if (MediaInfo_Delete) MediaInfo_Delete(h);
  }
  grVideoInfo.sInfo = upperCaseText(getExtensionPart(sFileName));
  if (grVideoInfo.nWidth > 0 && grVideoInfo.nHeight > 0)
    grVideoInfo.sInfo += " " + std::to_string(grVideoInfo.nWidth) + "x" + std::to_string(grVideoInfo.nHeight);
  grVideoInfo.sTitle = titleOf(sFileName);
  return true;
}

void getVideoInfoForAud(int pAudPtr) {
  if (pAudPtr < 0 || pAudPtr > gnLastAud) return;
  tyAud& a = aAud[pAudPtr];
  if (!getVideoInfo(a.sFileName, false)) return;
  a.nFileDuration = grVideoInfo.nDuration;
  a.bFileDurationSet = true;
  a.sFileInfo = grVideoInfo.sInfo;
  a.nSourceWidth = grVideoInfo.nWidth;
  a.nSourceHeight = grVideoInfo.nHeight;
  a.sFileTitle = grVideoInfo.sTitle;
  // A video's file type is what its file information says of it (a still
  // image's comes from the picture when it is opened).
  if (a.nFileFormat == 3) a.sFileType = grVideoInfo.sInfo;
  setDerivedAudFields(pAudPtr);
}
