// Playable copies for the audio server: files it cannot play are converted
// to 16-bit PCM WAV (or copied, when only their place is the trouble) into
// the encoded-files folder, and an index there finds each copy again in
// later runs by its source's path, modification time and size, or else by
// its source's name, size and content fingerprint.
#include <strings.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "JixAudio.h"
#include "audio/VUDisplay.h"
#include "common/StringUtils.h"
#include "control/SMSControl.h"
#include "jixxml/XmlTree.h"
#include "model/SharedConsts.h"
#include "platform/sys/Sys.h"
#include "prodfile/CueFileHandler.h"
#include "startup/Globals.h"
#include "startup/Tracing.h"
#include "ui/PreWindows.h"

std::string gsEncFilesFolder;
std::vector<tyEncFile> gaEncFile;
int gnEncFiles = 0;

namespace {

constexpr const char* kIndexName = "jix_encfilesindex.jixe";
constexpr int kHandleSourceStream = 1;
constexpr int kDrainBytes = 20000;
constexpr int64_t kPcmWavHeaderBytes = 44;  // what the encoder writes before the samples

std::string indexPath() { return gsEncFilesFolder + kIndexName; }

std::string nameOf(const std::string& sPath) {
  const size_t k = sPath.find_last_of('/');
  return k == std::string::npos ? sPath : sPath.substr(k + 1);
}

// The file's modification time as "yyyy-mm-dd hh:ii:ss" (local time).
std::string modifiedText(const std::string& sPath) {
  const time_t t = static_cast<time_t>(sysFileModifiedSeconds(sPath));
  tm parts{};
  localtime_r(&t, &parts);
  char s[64];
  std::snprintf(s, sizeof s, "%04d-%02d-%02d %02d:%02d:%02d", parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
                parts.tm_hour, parts.tm_min, parts.tm_sec);
  return s;
}

// An entry's source is the file asked for: the same path, or one that
// differs in letter case only and names the same file (a drive that ignores
// letter case). Elsewhere two such paths are two files, and the copy of one
// would be played for the other when their sizes and times agree.
bool isSourceOf(const tyEncFile& e, const std::string& sFile) {
  if (e.sSourceFile == sFile) return true;
  if (strcasecmp(e.sSourceFile.c_str(), sFile.c_str()) != 0) return false;
  std::error_code ec;
  return std::filesystem::equivalent(e.sSourceFile, sFile, ec);
}

bool isCopyName(const std::string& sName) {
  return !sName.empty() && sName != "." && sName != ".." && sName.find('/') == std::string::npos;
}

tyEncFile& newEntry() {
  if (gnEncFiles >= static_cast<int>(gaEncFile.size())) gaEncFile.resize(gaEncFile.size() + 21);
  tyEncFile& e = gaEncFile[static_cast<size_t>(gnEncFiles++)];
  e = tyEncFile{};
  return e;
}

void resetIndex() {
  gnEncFiles = 0;
  if (gaEncFile.size() < 22) gaEncFile.resize(22);
}

// rain.wav, else rain_2.wav, rain_3.wav ... in the copies' folder.
std::string freeTargetFor(const std::string& sFile) {
  const std::string sBase = gsEncFilesFolder + nameOf(ignoreExtension(sFile));
  std::string sTarget = sBase + ".wav";
  for (int n = 2; sysPathExists(sTarget); ++n) sTarget = sBase + "_" + std::to_string(n) + ".wav";
  return sTarget;
}

// The copy of a file found by its content when its path found none (a
// production moved to another folder): an entry whose source had the same
// name, size and fingerprint when its copy was made. An entry that did not
// record its source's fingerprint never matches, so no copy of an earlier
// version of a file changed in place is served.
const tyEncFile* copyOfSameContent(const std::string& sFile, int64_t qSize, const std::string& sMD5) {
  if (sMD5.empty()) return nullptr;
  for (int i = 0; i < gnEncFiles; ++i) {
    const tyEncFile& e = gaEncFile[static_cast<size_t>(i)];
    if (e.sSourceMD5 == sMD5 && e.qSourceSize == qSize &&
        strcasecmp(nameOf(e.sSourceFile).c_str(), nameOf(sFile).c_str()) == 0 && !e.sEncodedFile.empty() &&
        sysFileExists(e.sEncodedFile))
      return &e;
  }
  return nullptr;
}

// A new copy of the file; its fingerprint is kept only when the file did
// not change while it was copied.
bool makeCopy(const std::string& sFile, const std::string& sTarget, bool bCopyOnly, std::string& sMD5) {
  const bool bMade = bCopyOnly ? sysCopyFile(sFile, sTarget, nullptr) == 0 && sysFileExists(sTarget)
                               : convertAudioFileToWAV(sFile, sTarget);
  if (bMade && sysMD5File(sFile) != sMD5) sMD5.clear();
  return bMade;
}

}  // namespace

void scanXMLEncFilesIndex(const jixxml::XmlNode* pNode, int nDepth) {
  if (!pNode) return;
  const std::string& s = pNode->name;
  if (s == "EncFiles") {
    resetIndex();
  } else if (s == "EncFile") {
    newEntry();
  } else if (gnEncFiles > 0) {
    tyEncFile& e = gaEncFile[static_cast<size_t>(gnEncFiles - 1)];
    if (s == "SourceFile") e.sSourceFile = pNode->text;
    else if (s == "SourceModified") e.sSourceModified = pNode->text;
    else if (s == "SourceSize") e.qSourceSize = std::strtoll(pNode->text.c_str(), nullptr, 10);
    // The copy is named by its file name in the folder: anything else (a
    // path, which could lead out of the folder) names no copy of ours.
    else if (s == "EncodedFile") e.sEncodedFile = isCopyName(pNode->text) ? gsEncFilesFolder + pNode->text : "";
    else if (s == "SourceMD5") e.sSourceMD5 = pNode->text;
  }
  for (const auto& c : pNode->children) scanXMLEncFilesIndex(c.get(), nDepth + 1);
}

void readXMLEncFilesIndex() {
  resetIndex();
  if (!sysFileExists(indexPath())) return;
  jixxml::XmlDocument doc;
  if (!doc.loadFile(indexPath())) {
    jixMessageRequester("JIX 11",
                        "Error in the XML file " + std::string(kIndexName) + ":\rMessage: " + doc.errorText() +
                            "\rLine: " + std::to_string(doc.errorLine()) + "   Character: " +
                            std::to_string(doc.errorColumn()),
                        MB_OK);
    return;
  }
  scanXMLEncFilesIndex(doc.root(), 0);
}

void saveXMLEncFilesIndex() {
  jixxml::XmlDocument doc;
  jixxml::XmlNode* pRoot = doc.createRoot("EncFiles");
  for (int i = 0; i < gnEncFiles; ++i) {
    const tyEncFile& e = gaEncFile[static_cast<size_t>(i)];
    if (e.sEncodedFile.empty()) continue;
    jixxml::XmlNode* p = addXMLNode(pRoot, "EncFile");
    addXMLItem(p, "SourceFile", e.sSourceFile);
    addXMLItem(p, "SourceModified", e.sSourceModified);
    addXMLItem(p, "SourceSize", std::to_string(e.qSourceSize));
    addXMLItem(p, "EncodedFile", nameOf(e.sEncodedFile));
    if (!e.sSourceMD5.empty()) addXMLItem(p, "SourceMD5", e.sSourceMD5);
  }
  saveFormattedXML(doc, indexPath(), 0, 2, false);
}

bool convertAudioFileToWAV(const std::string& sSource, const std::string& sTarget) {
  // With the server as the driver the library has no device of its own:
  // decoding needs its no-sound device.
  initBassIfReqd();
  const HSTREAM h = BASS_StreamCreateFile(FALSE, sSource.c_str(), 0, 0, BASS_STREAM_DECODE | BASS_UNICODE);
  if (!h) {
    if (BASS_ErrorGetCode() != BASS_ERROR_FILEFORM) reportLastBassError("convertAudioFileToWAV", "BASS_StreamCreateFile failed");
    return false;
  }
  logNewHandle(kHandleSourceStream, static_cast<int>(h), "convertAudioFileToWAV");
  if (!BASS_Encode_Start(h, sTarget.c_str(), BASS_ENCODE_PCM | BASS_ENCODE_AUTOFREE | BASS_UNICODE, nullptr, nullptr)) {
    reportLastBassError("convertAudioFileToWAV", "BASS_Encode_Start failed");
    BASS_StreamFree(h);
    logFreeHandle(static_cast<int>(h), "convertAudioFileToWAV");
    return false;
  }
  std::vector<char> aBuf(kDrainBytes);
  int64_t qDecoded = 0;
  while (BASS_ChannelIsActive(h)) {
    std::fill(aBuf.begin(), aBuf.end(), 0);
    const DWORD n = BASS_ChannelGetData(h, aBuf.data(), kDrainBytes);
    if (n == static_cast<DWORD>(-1)) break;
    qDecoded += n;
  }
  BASS_StreamFree(h);  // closes the encoder and its file
  logFreeHandle(static_cast<int>(h), "convertAudioFileToWAV");
  // A disk that filled under the encoder leaves a copy shorter than the
  // sound: it would be served, cut short, for as long as the index names it.
  if (sysFileSize(sTarget) < kPcmWavHeaderBytes + qDecoded) {
    logKeyEvent("convertAudioFileToWAV", "not written whole: " + sTarget);
    sysDeleteFile(sTarget);
    return false;
  }
  return true;
}

std::string getPlayableFile(const std::string& sFile, bool bCopyOnly) {
  if (gnCurrAudioDriver != JIX_DRV_SMS_ASIO) return sFile;
  if (!grSMS.bIndexLoaded) {
    readXMLEncFilesIndex();
    grSMS.bIndexLoaded = true;
  }
  std::string sModified;
  int64_t qSize = 0;
  if (sysFileExists(sFile)) {
    qSize = sysFileSize(sFile);
    sModified = modifiedText(sFile);
  }
  bool bWrite = false;
  std::string sResult;
  for (int i = 0; i < gnEncFiles && sResult.empty(); ++i) {
    tyEncFile& e = gaEncFile[static_cast<size_t>(i)];
    if (!isSourceOf(e, sFile) || e.sSourceModified != sModified || e.qSourceSize != qSize) continue;
    if (!e.sEncodedFile.empty() && sysFileExists(e.sEncodedFile)) {
      sResult = e.sEncodedFile;
    } else {
      e = tyEncFile{};  // the copy has gone: the entry is dropped
      bWrite = true;
    }
  }
  if (sResult.empty() && sysFileExists(sFile)) {
    std::string sMD5 = sysMD5File(sFile);
    std::string sCopy;
    if (const tyEncFile* pSame = copyOfSameContent(sFile, qSize, sMD5)) {
      sCopy = pSame->sEncodedFile;
    } else {
      const std::string sTarget = freeTargetFor(sFile);
      if (makeCopy(sFile, sTarget, bCopyOnly, sMD5)) sCopy = sTarget;
    }
    if (!sCopy.empty()) {
      // The next request for this path finds the copy by the path.
      tyEncFile& e = newEntry();
      e.sSourceFile = sFile;
      e.sSourceModified = sModified;
      e.qSourceSize = qSize;
      e.sEncodedFile = sCopy;
      e.sSourceMD5 = sMD5;
      sResult = sCopy;
      bWrite = true;
    }
  }
  if (bWrite) saveXMLEncFilesIndex();
  return sResult;
}

bool filesAreIdentical(const std::string& sFile1, const std::string& sFile2) {
  const int64_t a = sysFileSize(sFile1), b = sysFileSize(sFile2);
  if (a < 0 || b < 0 || a != b || sysFolderExists(sFile1) || sysFolderExists(sFile2)) return false;
  // An unreadable file has no fingerprint, and two of them are not alike.
  const std::string sMD5 = sysMD5File(sFile1);
  return !sMD5.empty() && sMD5 == sysMD5File(sFile2);
}
