// libFuzzer target: arbitrary bytes as the index of the audio server's
// playable copies, read as a run reads it, written back and read again.
// Nothing may crash; every copy the index names lies in the copies' folder;
// what the index keeps of an entry (its source's path, time, size and
// fingerprint, its copy) comes back the same when written and read again.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RunTempFolder.h"
#include "control/SMSControl.h"

namespace {

struct tyKept {
  std::string sSourceFile, sSourceModified, sEncodedFile, sSourceMD5;
  int64_t qSourceSize;
  bool operator==(const tyKept&) const = default;
};

std::vector<tyKept> keptEntries() {
  if (gnEncFiles < 0 || gnEncFiles > static_cast<int>(gaEncFile.size())) std::abort();
  std::vector<tyKept> a;
  for (int i = 0; i < gnEncFiles; ++i) {
    const tyEncFile& e = gaEncFile[static_cast<size_t>(i)];
    if (!e.sEncodedFile.empty() && (e.sEncodedFile.rfind(gsEncFilesFolder, 0) != 0 ||
                                    e.sEncodedFile.find('/', gsEncFilesFolder.size()) != std::string::npos))
      std::abort();
    // An entry without a copy is not written.
    if (!e.sEncodedFile.empty())
      a.push_back({e.sSourceFile, e.sSourceModified, e.sEncodedFile, e.sSourceMD5, e.qSourceSize});
  }
  return a;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gsEncFilesFolder = jixtest::runTempFolder("fuzz-encfiles");
  setenv("JIX_MESSAGEBOX_LOG", "/dev/null", 1);  // a damaged index is reported in a box
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string sIndex = gsEncFilesFolder + "jix_encfilesindex.jixe";
  {
    std::ofstream out(sIndex, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  readXMLEncFilesIndex();
  const std::vector<tyKept> aRead = keptEntries();
  saveXMLEncFilesIndex();
  readXMLEncFilesIndex();
  if (keptEntries() != aRead) std::abort();
  std::error_code ec;
  std::filesystem::remove(sIndex, ec);
  return 0;
}
