// The facts of a media file: length, byte counts, channels, type text, title
// and named positions. Every stream opened here is a temporary decoding
// stream, freed before the procedure returns; nothing here plays sound.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <unordered_map>

#include "audio/BassChanInfo.h"
#include "audio/FileFormat.h"
#include "audio/FileHeader.h"
#include "audio/DeviceState.h"
#include "common/Decoders.h"
#include "common/Labels.h"
#include "common/StringUtils.h"
#include "model/CueCommon.h"
#include "platform/audio/JixAudio.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "startup/Tracing.h"
#include "video/RotateImage.h"
#include "video/TVG.h"
#include "video/fmVideo.h"
#include "video/mmedia2.h"

tyInfoAboutFile grInfoAboutFile;
tyFileDetail grFileDetail;
tyFileTags grFileTags;
std::vector<tyCuePoint> gaCuePoint;
std::vector<tyAnalyzedFile> gaAnalyzedFile;
std::function<int(const std::string&)> gfnGetInfoAboutFile;

namespace {

constexpr int kStateError = 22;

// The file name without folder and extension: the title of a file that has none.
std::string bareName(const std::string& sFileName) { return ignoreExtension(getFileNamePart(sFileName)); }

int64_t sizeOnDisk(const std::string& sFileName) {
  std::error_code ec;
  const auto n = std::filesystem::file_size(sFileName, ec);
  return ec ? 0 : static_cast<int64_t>(n);
}

std::string titleTag(DWORD nStream) {
  const char* p = TAGS_Read(nStream, "%TITL");
  return p ? std::string(p) : std::string();
}

bool isPlaceHolderName(const std::string& sFileName) {
  return sFileName == Lang("Common", "PlaceHolder");
}

// The item's cache entry takes the length just found.
void noteDurationInCache(const tyAud& a) {
  if (a.nFileDataPtr < 0 || a.nFileDataPtr > gnLastFileData) return;
  tyFileData& f = aFileData[a.nFileDataPtr];
  f.nFileDuration = a.nFileDuration;
  f.qFileBytes = a.qFileBytes;
  f.qBytesPer10Secs = a.qBytesPer10Secs;
  f.qFileSize = sizeOnDisk(a.sFileName);
}

// The type word of a stream type ("WAV", "MP3" ... or the extension in
// capitals); sets bPCMFile and bWavPCMFile of grInfoAboutFile.
std::string streamTypeWord(uint32_t nCType, const std::string& sFileName) {
  grInfoAboutFile.bPCMFile = false;
  grInfoAboutFile.bWavPCMFile = false;
  if (nCType & BASS_CTYPE_STREAM_WAV) {
    if ((nCType & 0xFFFF) == 1) grInfoAboutFile.bPCMFile = grInfoAboutFile.bWavPCMFile = true;
    return "WAV";
  }
  switch (nCType) {
    case BASS_CTYPE_STREAM_OGG: return "OGG";
    case BASS_CTYPE_STREAM_MP1: return "MP1";
    case BASS_CTYPE_STREAM_MP2: return "MP2";
    case BASS_CTYPE_STREAM_MP3: return "MP3";
    case BASS_CTYPE_STREAM_WMA: return "WMA";
    case BASS_CTYPE_STREAM_AIFF:
      grInfoAboutFile.bPCMFile = true;
      return "AIFF";
    default: return upperCaseText(getExtensionPart(sFileName));
  }
}

// The types whose text gives a bit rate instead of a resolution.
bool isBitRateType(const std::string& sType) { return sType == "MP3" || sType == "WMA"; }

// The describing text: type word (left out when it only repeats the
// extension and bIncludeType is false), rate, then the bit rate or the
// resolution when known, then the channels.
std::string describeStream(const std::string& sType, int nChans, int nFreq, int nRes, int nKbps,
                           const std::string& sFileName, bool bIncludeType) {
  std::string sChans;
  if (nChans == 1)
    sChans = "mono";
  else if (nChans == 2)
    sChans = "stereo";
  else if (nChans > 2)
    sChans = std::to_string(nChans) + " multichannel";
  const std::string sExt = getExtensionPart(sFileName);
  std::string s;
  if (bIncludeType || lowerCaseText(sType) != lowerCaseText(sExt)) s = upperCaseText(sType) + " ";
  if (isBitRateType(sType) && nKbps > 0)
    s += std::to_string(nFreq) + " Hz, " + std::to_string(nKbps) + " kbps, " + sChans;
  else if (nRes != 0)
    s += std::to_string(nFreq) + " Hz, " + std::to_string(nRes) + " bits, " + sChans;
  else
    s += std::to_string(nFreq) + " Hz, " + sChans;
  return trimBlanks(s);
}

// The named positions of a file studied by name: a marker file's, else the
// cue points of a PCM WAV file or of any file named ".wav" (floating-point
// samples keep theirs in the same chunks).
void studyNamedPositions(const std::string& sFileName, int64_t nSampleRate) {
  if (analyzeMrkFileAtRate(sFileName, nSampleRate) >= 1) return;
  if (grInfoAboutFile.bWavPCMFile || lowerCaseText(getExtensionPart(sFileName)) == "wav") {
    analyzeWavFile(sFileName);
    return;
  }
  // A marker file removed since the last reading takes its positions with
  // it, as a WAV file's reading drops those of its own: the item's named
  // start or end must not stay at a place the file no longer names.
  forgetCuePointsOfFile(sFileName);
  updateAnalyzedFileArray(sFileName, -1, -1);
}

bool wantsTitleTag(const std::string& sExt) {
  return sExt != "wav" && sExt != "mid" && !grEditingOptions.bIgnoreTitleTags;
}

// The audio facts of getInfoAboutFile; the stream is open.
bool studyAudioStream(HSTREAM h, const std::string& sFileName, const std::string& sExt) {
  tyInfoAboutFile& r = grInfoAboutFile;
  r.qFileBytes = getFileBytes(h);
  r.nFileDuration = GetDuration(h);
  if (r.nFileDuration == -1) return false;
  r.nFileChannels = GetChans(h);
  r.sFileType = getFileInfo(h, sFileName, true, -1);
  r.sFileTitle = wantsTitleTag(sExt) ? titleTag(h) : std::string();
  BASS_CHANNELINFO info{};
  studyNamedPositions(sFileName, BASS_ChannelGetInfo(h, &info) ? info.freq : 0);
  return true;
}

// The same facts from the file's header, when it states them all; false
// leaves the file to the decoder.
bool studyAudioHeader(const std::string& sFileName, const std::string& sExt) {
  tyHeaderFacts f;
  if (!readHeaderFacts(sFileName, f)) return false;
  const bool bTitle = wantsTitleTag(sExt);
  if (bTitle && !f.bTitleKnown) return false;
  tyInfoAboutFile& r = grInfoAboutFile;
  r.qFileBytes = headerFloatBytes(f);
  r.nFileDuration = headerDurationMs(f);
  r.nFileChannels = f.nChans;
  r.sFileType = describeStream(streamTypeWord(f.nCType, sFileName), f.nChans, f.nRate, f.nBits, 0, sFileName, true);
  r.sFileTitle = bTitle ? f.sTitle : std::string();
  studyNamedPositions(sFileName, f.nRate);
  r.qBytesPer10Secs = headerFloatBytesPer10Secs(f);
  return true;
}

}  // namespace

void clearAnalysedTables() {
  gaCuePoint.clear();
  gaAnalyzedFile.clear();
}

int getInfoAboutFile(const std::string& sFileName) {
  grInfoAboutFile = tyInfoAboutFile();
  tyInfoAboutFile& r = grInfoAboutFile;
  r.sFileName = sFileName;
  r.nFileFormat = getFileFormat(sFileName);
  if (gfnGetInfoAboutFile) return gfnGetInfoAboutFile(sFileName);
  initBassIfReqd();
  const std::string sExt = lowerCaseText(getExtensionPart(sFileName));

  if (isPlaceHolderName(sFileName)) {
    r.nFileChannels = 1;
    r.sFileType = sFileName;
    r.sFileTitle = sFileName;
    return 1;
  }
  switch (r.nFileFormat) {
    case JIX_FORMAT_AUDIO: {
      if (!FileExists(sFileName)) return 0;
      if (studyAudioHeader(sFileName, sExt)) return 1;
      const HSTREAM h = BASS_StreamCreateFile(FALSE, sFileName.c_str(), 0, 0,
                                              BASS_UNICODE | BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT);
      if (h == 0) return 0;
      const bool bOk = studyAudioStream(h, sFileName, sExt);
      r.qBytesPer10Secs = static_cast<int64_t>(BASS_ChannelSeconds2Bytes(h, 10.0));
      BASS_StreamFree(h);
      return bOk ? 1 : 0;
    }
    case JIX_FORMAT_MIDI:
    case JIX_FORMAT_IMAGE:
      r.sFileTitle = bareName(sFileName);
      return 1;
    case JIX_FORMAT_VIDEO:
      if (!getVideoInfo(sFileName, 0)) return 0;
      r.nFileDuration = grVideoInfo.nDuration;
      r.nFileChannels = 1;
      r.sFileTitle = bareName(sFileName);
      return 1;
    default:
      return 1;
  }
}

void getFileDetail(int pAudPtr) {
  grFileDetail = tyFileDetail();
  const tyAud& a = aAud[pAudPtr];
  grFileDetail.sFileName = a.sFileName;
  grFileDetail.sFileExt = getExtensionPart(a.sFileName);
  if (a.bAudTypeForP && !a.bAudPlaceHolder) {
    const std::string sExt = lowerCaseText(grFileDetail.sFileExt);
    const bool bHasDev = a.nFirstDev >= 0;
    const auto firstChannel = [&] { return static_cast<uint32_t>(a.nChannel[static_cast<size_t>(a.nFirstDev)]); };
    if (sExt == "wav") {
      if (bHasDev && analyzeMrkFile(a.sFileName, firstChannel()) < 1) analyzeWavFile(a.sFileName);
    } else if (sExt != "mid") {
      // No marker file to read (it was taken away) leaves the file naming
      // no positions: it has no chunks of its own that could name them.
      if (bHasDev && firstChannel() != 0 && analyzeMrkFile(a.sFileName, firstChannel()) < 1) {
        forgetCuePointsOfFile(a.sFileName);
        updateAnalyzedFileArray(a.sFileName, -1, -1);
      }
      GetTagsFromFile(a.sFileName);
      grFileDetail.sFileTitle = trimBlanks(grFileTags.sFileTitle);
    }
  }
  if (grFileDetail.sFileTitle.empty()) grFileDetail.sFileTitle = bareName(a.sFileName);
}

void GetTagsFromFile(const std::string& sFileName) {
  grFileTags = tyFileTags();
  if (!FileExists(sFileName)) return;
  const HSTREAM h = BASS_StreamCreateFile(FALSE, sFileName.c_str(), 0, 0, BASS_UNICODE | BASS_STREAM_DECODE);
  if (h == 0) return;
  grFileTags.sFileTitle = titleTag(h);
  BASS_StreamFree(h);
}

int getFileDuration(int pAudPtr) {
  tyAud& a = aAud[pAudPtr];
  if (a.bAudPlaceHolder) {
    a.nFileDuration = 0;
    return 1;
  }
  tyHeaderFacts hf;
  if (readHeaderFacts(a.sFileName, hf)) {
    a.nFileDuration = headerDurationMs(hf);
    a.qFileBytes = headerFloatBytes(hf);
    a.qBytesPer10Secs = headerFloatBytesPer10Secs(hf);
    noteDurationInCache(a);
    return 1;
  }
  const std::string sProcName = buildAudProcName("getFileDuration", pAudPtr);
  const DWORD nFlags = BASS_UNICODE | BASS_STREAM_DECODE | BASS_STREAM_PRESCAN | BASS_SAMPLE_FLOAT;
  const HSTREAM h = BASS_StreamCreateFile(FALSE, a.sFileName.c_str(), 0, 0, nFlags);
  logNewHandle(1, static_cast<int>(h), sProcName);
  if (h == 0) {
    a.sErrorMsg = LangWithParams("Errors", "CannotOpen", getFileNamePart(a.sFileName)) + " (" +
                  getBassErrorDesc(BASS_ErrorGetCode()) + ")";
    a.nAudState = kStateError;
    return 0;
  }
  logKeyEvent(sProcName, "BASS_StreamCreateFile(BASSFALSE, " + a.sFileName + ", 0, 0, " +
                             decodeStreamCreateFlags(nFlags, false, false) + ") returned " +
                             decodeHandle(static_cast<int>(h)));
  a.nFileDuration = GetDuration(h);
  a.qFileBytes = getFileBytes(h);
  a.qBytesPer10Secs = static_cast<int64_t>(BASS_ChannelSeconds2Bytes(h, 10.0));
  BASS_StreamFree(h);
  logFreeHandle(static_cast<int>(h), sProcName);
  noteDurationInCache(a);
  return 1;
}

std::string getFileInfo(uint32_t nChannel, const std::string& sFileName, bool bIncludeType, int pAudPtr) {
  // The type and resolution are the file's, from the stream opened on it: an
  // item's device channels may be split streams, which report neither, and
  // the text of one file would then depend on how many devices play it. The
  // channel count of an item is the highest over its device channels.
  BASS_CHANNELINFO info{};
  int nChans = BASS_ChannelGetInfo(nChannel, &info) ? static_cast<int>(info.chans) : 0;
  if (pAudPtr >= 0) {
    const tyAud& a = aAud[pAudPtr];
    nChans = 0;
    for (int d = a.nFirstDev; d >= 0 && d <= a.nLastDev; d++) {
      const int h = a.nChannel[static_cast<size_t>(d)];
      BASS_CHANNELINFO dev{};
      if (h != 0 && BASS_ChannelGetInfo(static_cast<DWORD>(h), &dev))
        nChans = std::max(nChans, static_cast<int>(dev.chans));
    }
  }
  const std::string sType = streamTypeWord(info.ctype, sFileName);
  int nKbps = 0;
  if (isBitRateType(sType)) {
    const int64_t qSize = sizeOnDisk(sFileName);
    if (qSize > 0) nKbps = GetKiloBitsPerSecond(nChannel, qSize);
  }
  return describeStream(sType, nChans, GetFreq(nChannel), static_cast<int>(info.origres), nKbps, sFileName,
                        bIncludeType);
}

int GetDuration(uint32_t nChannel) {
  const QWORD qLen = BASS_ChannelGetLength(nChannel, BASS_POS_BYTE);
  if (qLen == static_cast<QWORD>(-1)) return -1;
  const double dSecs = BASS_ChannelBytes2Seconds(nChannel, qLen);
  if (dSecs < 0.0) return -1;
  return static_cast<int>(dSecs * 1000.0);
}

int64_t getFileBytes(uint32_t nChannel) { return static_cast<int64_t>(BASS_ChannelGetLength(nChannel, BASS_POS_BYTE)); }

int GetKiloBitsPerSecond(uint32_t nChannel, int64_t qFileSize) {
  const int nMs = GetDuration(nChannel);
  if (nMs <= 0) return 0;  // no length: no rate (and no division by zero)
  const double dKbps = static_cast<double>(qFileSize) * 8.0 / (nMs / 1000.0) / 1000.0;
  return static_cast<int>(std::lround(dKbps));
}

int GetChans(uint32_t nChannel) {
  BASS_CHANNELINFO info{};
  return BASS_ChannelGetInfo(nChannel, &info) ? static_cast<int>(info.chans) : 0;
}

int GetFreq(uint32_t nChannel) {
  float fFreq = 0.0f;
  BASS_ChannelGetAttribute(nChannel, BASS_ATTRIB_FREQ, &fFreq);
  return static_cast<int>(std::lround(fFreq));
}

int getCuePointIndex(const std::string& sFileName, const std::string& sName) {
  for (size_t n = 0; n < gaCuePoint.size(); n++)
    if (gaCuePoint[n].sFileName == sFileName && gaCuePoint[n].sName == sName) return static_cast<int>(n);
  return -1;
}

namespace {

// The analysed-file table's index by name, made again whenever the table's
// length shows that it was changed behind the index (emptied).
std::unordered_map<std::string, int>& analysedFileIndex() {
  static std::unordered_map<std::string, int> index;
  if (index.size() != gaAnalyzedFile.size()) {
    index.clear();
    for (size_t n = 0; n < gaAnalyzedFile.size(); n++) index.emplace(gaAnalyzedFile[n].sFileName, static_cast<int>(n));
  }
  return index;
}

}  // namespace

int getAnalzedFileIndex(const std::string& sFileName) {
  if (sFileName.empty()) return -1;
  const auto& index = analysedFileIndex();
  const auto it = index.find(sFileName);
  return it == index.end() ? -1 : it->second;
}

void updateAnalyzedFileArray(const std::string& sFileName, int nFirstCuePoint, int nLastCuePoint) {
  auto& index = analysedFileIndex();
  const auto [it, bNew] = index.emplace(sFileName, static_cast<int>(gaAnalyzedFile.size()));
  if (bNew) gaAnalyzedFile.emplace_back();
  tyAnalyzedFile& r = gaAnalyzedFile[static_cast<size_t>(it->second)];
  r.sFileName = sFileName;
  r.nFirstCuePoint = nFirstCuePoint;
  r.nLastCuePoint = nLastCuePoint;
}
