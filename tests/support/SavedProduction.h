#pragma once
// Saves the production records in memory as a whole production file, as the
// editor's save writes them: through the program's own writer and safe save.
#include <string>

#include "prodfile/CueFileHandler.h"
#include "prodfile/CueFileLifecycle.h"

namespace jixtest {

// The save's result (JIX_SAVE_OK when the file is in place).
inline int saveRecordsAsProduction(const std::string& path) {
  return saveThroughTempFile(path, true, [](tyXMLOut& o) {
    writeXMLHeader(o);
    writeTag(o, "Production");
    unloadProd(o, false, "", false);
    unloadCtrlSetup(o);
    setDefaultsForFileFromProd(grProd);
    unloadGrid(o, false, false, false);
    writeUnTag(o, "Production");
  });
}

}  // namespace jixtest
