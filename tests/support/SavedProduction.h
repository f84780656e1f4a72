#pragma once
// Saves the production records in memory as a whole production file, as the
// editor's save writes them: through the program's own writer and safe save.
#include <string>

#include "prodfile/CueFileHandler.h"
#include "prodfile/CueFileLifecycle.h"

namespace jixtest {

// The save's result (JIX_SAVE_OK when the file is in place). The records are
// written as the test built them, not as a load leaves them: a sub-cue's
// empty description (a load takes its cue's), an item's end point and the
// file information (a load adds them) are not in this file, and its file
// names are in full when no production folder is set. A save by the program
// after a load is compared with another such save, not with this file.
// With bSaveInfo the file closes as the program's save closes it, with the
// FileSaveInfo element naming the build that saved it.
inline int saveRecordsAsProduction(const std::string& path, bool bByteOrderMark = true, bool bSaveInfo = false) {
  return saveThroughTempFile(path, bByteOrderMark, [&](tyXMLOut& o) {
    writeXMLHeader(o);
    writeTag(o, "Production");
    unloadProd(o, false, "", false);
    unloadCtrlSetup(o);
    setDefaultsForFileFromProd(grProd);
    unloadGrid(o, false, false, false);
    if (bSaveInfo) writeFileSaveInfo(o, path);
    writeUnTag(o, "Production");
  });
}

// The text of a tag of a saved production's first audio-file item, "" when
// the item holds no such tag (or there is no such item).
inline std::string firstAudioFileTag(const std::string& sProduction, const std::string& sTag) {
  const size_t b = sProduction.find("<AudioFile>");
  const size_t e = sProduction.find("</AudioFile>", b);
  const std::string sOpen = "<" + sTag + ">";
  const size_t t = sProduction.find(sOpen, b);
  if (b == std::string::npos || e == std::string::npos || t == std::string::npos || t > e) return "";
  const size_t v = t + sOpen.size();
  return sProduction.substr(v, sProduction.find("</" + sTag + ">", v) - v);
}

}  // namespace jixtest
