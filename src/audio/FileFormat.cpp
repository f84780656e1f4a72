// Format kinds of media files by extension, from the open-file dialogs'
// extension lists.
#include "audio/FileFormat.h"

#include <algorithm>
#include <string_view>

#include "JixAudio.h"
#include "common/StringUtils.h"
#include "prodfile/CueFileValues.h"
#include "startup/Fonts.h"
#include "startup/Lang.h"
#include "startup/Splash.h"
#include "startup/StartUpPhases.h"

std::string gsAudioPluginExts;

namespace {

// The patterns of the base list, which a plug-in's format does not add.
constexpr const char* kBasePatterns[] = {"*.wav", "*.mp3", "*.wma", "*.ogg", "*.aif", "*.aiff", "*.mp4"};

// Whether a format's pattern is new: not in the base list, not added yet,
// and AAC and M4A only where the base list lacks them (before Windows 7).
bool keepsPattern(const std::string& p) {
  for (const char* b : kBasePatterns)
    if (p == b) return false;
  if ((p == "*.aac" || p == "*.m4a") && gnOSVersion >= 80) return false;
  for (const std::string& q : splitAt(gsExtraAudioPatterns, ';'))
    if (q == p) return false;
  return true;
}

// Whether ext is one of the comma-separated extensions of list.
// ext is in lower case; the list's entries are compared trimmed of spaces
// and in lower case, in place.
bool inList(std::string_view list, std::string_view ext) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
  size_t b = 0;
  while (b <= list.size()) {
    size_t e = list.find(',', b);
    if (e == std::string_view::npos) e = list.size();
    std::string_view item = list.substr(b, e - b);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
    if (item.size() == ext.size() &&
        std::equal(item.begin(), item.end(), ext.begin(), [&](char a, char x) { return lower(a) == x; }))
      return true;
    b = e + 1;
  }
  return false;
}

}  // namespace

int getFileFormat(const std::string& path) {
  // A place holder stands for an audio file still to be chosen.
  if (path == Lang("Common", "PlaceHolder")) return JIX_FORMAT_AUDIO;
  const std::string name = getFileNamePart(path);
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return JIX_FORMAT_UNKNOWN;
  const std::string ext = lowerCaseText(name.substr(dot + 1));
  // Pictures are known whether or not the dialogs' lists are set up yet.
  if (inList("bmp,jpg,jpeg,jp2,jpx,png", ext)) return JIX_FORMAT_IMAGE;
  if (inList(gsVideoList, ext)) return JIX_FORMAT_VIDEO;
  if (inList(gsMidiExt, ext)) return JIX_FORMAT_MIDI;
  if (inList(gsAudioList, ext)) return JIX_FORMAT_AUDIO;
  return JIX_FORMAT_UNKNOWN;
}

void loadAudioPluginFormats() {
  gsExtraAudioPatterns.clear();
  gsExtraAudioFilter.clear();
  gsAudioPluginExts.clear();
  HPLUGIN aPlugins[16];
  const DWORD n = std::min<DWORD>(JIX_Audio_BuiltInPlugins(aPlugins, 16), 16);
  for (DWORD i = 0; i < n; i++) {
    const BASS_PLUGININFO* info = BASS_PluginGetInfo(aPlugins[i]);
    if (!info) continue;
    for (DWORD f = 0; f < info->formatc; f++) {
      std::string sKept;
      for (const std::string& p : splitAt(lowerCaseText(info->formats[f].exts), ';')) {
        if (p.empty() || !keepsPattern(p)) continue;
        sKept += (sKept.empty() ? "" : ";") + p;
        gsExtraAudioPatterns += (gsExtraAudioPatterns.empty() ? "" : ";") + p;
        if (p.rfind("*.", 0) == 0) gsAudioPluginExts += (gsAudioPluginExts.empty() ? "" : ",") + p.substr(2);
      }
      if (!sKept.empty()) gsExtraAudioFilter += "|" + std::string(info->formats[f].name) + " (" + sKept + ")|" + sKept;
    }
  }
}
