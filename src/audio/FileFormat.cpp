// Format kinds of media files by extension, from the open-file dialogs'
// extension lists.
#include "audio/FileFormat.h"

#include "common/StringUtils.h"
#include "prodfile/CueFileValues.h"
#include "startup/StartUpPhases.h"

namespace {

// Whether ext is one of the comma-separated extensions of list.
bool inList(const std::string& list, const std::string& ext) {
  size_t b = 0;
  while (b <= list.size()) {
    size_t e = list.find(',', b);
    if (e == std::string::npos) e = list.size();
    if (lowerCaseText(trimBlanks(list.substr(b, e - b))) == ext) return true;
    b = e + 1;
  }
  return false;
}

}  // namespace

int getFileFormat(const std::string& path) {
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
