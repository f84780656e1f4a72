// The facts of a video or picture file (length, picture size, a short format
// text) through the media-information library, kept for the file last read.
#include <cwchar>
#include <string>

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
    if (MediaInfo_Open && MediaInfo_Get && MediaInfo_Open(h, widen(sFileName).c_str()) != 0) {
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
