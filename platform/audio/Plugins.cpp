// The plug-ins of the library. It loads none: FFmpeg decodes every format.
// The formats beyond the library's own are offered as built-in plug-ins, so
// that the program lists them where it lists a plug-in's formats.
#include "Engine.h"

#include <algorithm>

namespace {

constexpr DWORD kPluginVersion = 0x02040000;
// Handles well away from any a loaded plug-in could have had.
constexpr HPLUGIN kFirstBuiltIn = 0x7F000001;

const BASS_PLUGINFORM kFlacFormats[] = {{BASS_CTYPE_STREAM_FLAC, "FLAC", "*.flac"}};
const BASS_PLUGINFORM kOpusFormats[] = {{BASS_CTYPE_STREAM_OPUS, "Opus", "*.opus"}};
const BASS_PLUGININFO kBuiltIn[] = {{kPluginVersion, 1, kFlacFormats}, {kPluginVersion, 1, kOpusFormats}};
constexpr DWORD kBuiltInCount = sizeof kBuiltIn / sizeof kBuiltIn[0];

const BASS_PLUGININFO* builtIn(HPLUGIN h) {
  return h >= kFirstBuiltIn && h < kFirstBuiltIn + kBuiltInCount ? &kBuiltIn[h - kFirstBuiltIn] : nullptr;
}

}  // namespace

HPLUGIN BASS_PluginLoad(const char*, DWORD) { return fail(BASS_ERROR_FILEFORM); }

BOOL BASS_PluginFree(HPLUGIN handle) {
  if (handle == 0 || builtIn(handle)) return ok();
  return fail(BASS_ERROR_HANDLE);
}

const BASS_PLUGININFO* BASS_PluginGetInfo(HPLUGIN handle) {
  const BASS_PLUGININFO* info = builtIn(handle);
  if (!info) fail(BASS_ERROR_HANDLE);
  else ok();
  return info;
}

DWORD JIX_Audio_BuiltInPlugins(HPLUGIN* handles, DWORD max) {
  const DWORD n = std::min(max, kBuiltInCount);
  for (DWORD i = 0; i < n; ++i) handles[i] = kFirstBuiltIn + i;
  return kBuiltInCount;
}

HPLUGIN JIX_Audio_PluginOfType(DWORD ctype) {
  for (DWORD i = 0; i < kBuiltInCount; ++i)
    for (DWORD f = 0; f < kBuiltIn[i].formatc; ++f)
      if (kBuiltIn[i].formats[f].ctype == ctype) return kFirstBuiltIn + i;
  return 0;
}
