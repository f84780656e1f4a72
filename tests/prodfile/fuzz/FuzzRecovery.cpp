// libFuzzer target: arbitrary bytes as the recovery file that a start finds,
// its tags walked as the start walks them to offer the recovery. It must
// end, never crash, leave the tokenizer's depth reset, offer only a file
// whose production element was begun and ended and whose production file
// is named by nothing or by a file that exists.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "RunTempFolder.h"
#include "platform/gui/Gui.h"
#include "prodfile/CueFileHandler.h"
#include "startup/Lang.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  loadENUS();
  gsRecoveryFile = jixtest::runTempFolder("fuzz-recovery") + "jixrecovery.jixr";
  // The boxes go to the box log, never to a window: the operator declines
  // the offer; a damaged file's message is only shown.
  setenv("JIX_MESSAGEBOX_LOG", "/dev/null", 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    std::ofstream out(gsRecoveryFile, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const std::string sText(reinterpret_cast<const char*>(data), size);
  guiQueueRequesterAnswer(std::to_string(JIX_ANS_NO));
  const bool bRecover = getRecoveryFileInfo();
  // An answer no box took is not left for the next input.
  while (guiHasQueuedAnswer()) guiTakeQueuedAnswer();
  if (bRecover || gnXMLTagDepth != -1) std::abort();  // the stand-in operator said no
  const tyRecoveryInfo r = grRecoveryInfo;
  if (r.bOffer) {
    std::error_code ec;
    if (!r.sCueFile.empty() && !std::filesystem::exists(r.sCueFile, ec)) std::abort();
    // The production element's end tag is there, in any case of its letters.
    std::string sUpper = sText;
    for (char& c : sUpper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    if (sUpper.find("</PRODUCTION") == std::string::npos) std::abort();
  }
  return 0;
}
