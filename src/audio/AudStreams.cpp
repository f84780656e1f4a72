// Creating an item's audio streams: one decoding source per file, a split
// per device when the item plays on more than one, and each device's channel
// wired straight onto its output or, paused, into its output's mixer. The
// channels start later, all together.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "audio/AudioDevMap.h"
#include "audio/BassChanInfo.h"
#include "audio/Gapless.h"
#include "audio/DeviceState.h"
#include "common/Decoders.h"
#include "common/ErrorRecord.h"
#include "common/Labels.h"
#include "common/StringUtils.h"
#include "devmap/DevMapHandler.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "model/SharedConsts.h"
#include "platform/audio/JixAudio.h"
#include "startup/Defaults.h"
#include "startup/Fonts.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "startup/Tracing.h"
#include "ui/PreWindows.h"

int gnOpenFileForBASSError = 0;

namespace {

constexpr int kStateError = 22;
constexpr int kDriveRemote = 4;
constexpr int kDriveOptical = 5;
constexpr size_t kMatrixCells = 16;

size_t slot(int d) { return static_cast<size_t>(d); }

void* dspUser(int pAudPtr, int nFactor, int d) {
  return reinterpret_cast<void*>(static_cast<intptr_t>(pAudPtr) * nFactor + d);
}

int64_t sizeOnDisk(const std::string& sFileName) {
  std::error_code ec;
  const auto n = std::filesystem::file_size(sFileName, ec);
  return ec ? 0 : static_cast<int64_t>(n);
}

std::string handleText(uint32_t h) { return decodeHandle(static_cast<int>(h)); }

// The read-ahead of a file stream: about 1500 ms of the file's data (longer
// on network and optical drives), at least 64 KB, 256 KB for WAV files.
DWORD asyncFileBuffer(const tyAud& a) {
  const int nBase = grDriverSettings.nFileBufLen > 0 ? grDriverSettings.nFileBufLen : 1500;
  const int nLong = std::min(nBase * 4, 3000);
  const int nDrive = getDriveTypeCached(getPathRoot(a.sFileName));
  int64_t qBuffer = 0;
  if (a.nFileDuration > 0) {
    const int64_t qRate = sizeOnDisk(a.sFileName) / a.nFileDuration;
    qBuffer = qRate * ((nDrive == kDriveRemote || nDrive == kDriveOptical) ? nLong : nBase);
  }
  qBuffer = std::max<int64_t>(qBuffer, 65536);
  if (lowerCaseText(a.sFileExt) == "wav") qBuffer = std::max<int64_t>(qBuffer, 262144);
  return static_cast<DWORD>(std::min<int64_t>(qBuffer, 0x7FFFFFFF));
}

void installMonoFold(int pAudPtr, int d, uint32_t h, int nSide) {
  DSPPROC* proc = nSide == 1 ? Stereo2MonoLeftDSP : Stereo2MonoRightDSP;
  BASS_ChannelSetDSP(h, proc, dspUser(pAudPtr, 100, d), 1);
}

// The flag word without the single-speaker flag; 1 left side, 2 right side,
// 0 when the flags name neither.
int dropSingleSpeaker(int& nFlags) {
  const int nLeft = static_cast<int>(BASS_SPEAKER_LEFT);
  const int nRight = static_cast<int>(BASS_SPEAKER_RIGHT);
  if ((nFlags & nLeft) == nLeft) {
    nFlags &= ~nLeft;
    return 1;
  }
  if ((nFlags & nRight) == nRight) {
    nFlags &= ~nRight;
    return 2;
  }
  return 0;
}

HSTREAM makeSplit(uint32_t nSource, DWORD nFlags, const std::string& sProcName) {
  const HSTREAM h = BASS_Split_StreamCreate(nSource, nFlags, nullptr);
  logNewHandle(2, static_cast<int>(h), sProcName);
  if (h != 0)
    logKeyEvent(sProcName, "BASS_Split_StreamCreate(" + handleText(nSource) + ", " +
                               decodeStreamCreateFlags(nFlags, false, false) + ", 0) returned " + handleText(h));
  return h;
}

bool loopsWithCrossFade(const tyAud& a) { return a.bContainsLoop && a.nLoopXFadeTime > 0; }

// Makes the source stream (and the alternate of a cross-faded loop) with the
// device's flags as they stand; true when the source was made.
bool tryOpenSource(int pAudPtr, int d) {
  tyAud& a = aAud[pAudPtr];
  a.nSourceChannel = static_cast<int>(openFileForBASS(pAudPtr, d));
  if (a.nSourceChannel != 0 && loopsWithCrossFade(a)) {
    a.nAltSourceChannel = static_cast<int>(openFileForBASS(pAudPtr, d));
    gnOpenFileForBASSError = 0;  // the source's success decides the retries
  }
  return a.nSourceChannel != 0;
}

// The source streams of an earlier opening that no device's channel freed:
// an item on several outputs plays splits of its source, so an opening of an
// item still open (its file changed in the editor, say) would otherwise keep
// the earlier file's decoder. A gapless list's stream reads the sources of
// its items: those are left to the list.
void freeEarlierSources(int pAudPtr) {
  tyAud& a = aAud[pAudPtr];
  if (a.bGapless) return;
  const std::string sProcName = buildAudProcName("openNormal", pAudPtr);
  for (int* p : {&a.nSourceChannel, &a.nAltSourceChannel}) {
    if (*p == 0) continue;
    BASS_StreamFree(static_cast<HSTREAM>(*p));
    logFreeHandle(*p, sProcName);
    *p = 0;
  }
}

// The source streams, with the retries for a speaker mismatch and without
// float samples.
void openSourceStreams(int pAudPtr, int d, int nOutputChans) {
  tyAud& a = aAud[pAudPtr];
  freeEarlierSources(pAudPtr);
  int& nDirect = a.nDirectFlags[slot(d)];
  int& nDecode = a.nDecodeFlags[slot(d)];
  bool bMade = tryOpenSource(pAudPtr, d);
  if (!bMade && gnOpenFileForBASSError == BASS_ERROR_SPEAKER) {
    const int nKept = nDirect;
    nDirect |= static_cast<int>(BASS_SAMPLE_MONO);
    bMade = tryOpenSource(pAudPtr, d);
    if (!bMade) nDirect = nKept;
  }
  if (!bMade && gnOpenFileForBASSError == BASS_ERROR_SPEAKER && a.bFloat && nOutputChans == 1) {
    const int nKept = nDirect;
    const int nSide = dropSingleSpeaker(nDirect);
    if (nSide != 0) {
      bMade = tryOpenSource(pAudPtr, d);
      if (bMade) {
        a.nMonoDSP[slot(d)] = nSide;
        installMonoFold(pAudPtr, d, static_cast<uint32_t>(a.nSourceChannel), nSide);
        if (a.nAltSourceChannel != 0) installMonoFold(pAudPtr, d, static_cast<uint32_t>(a.nAltSourceChannel), nSide);
      }
    }
    if (!bMade) nDirect = nKept;
  }
  if (!bMade) {
    nDirect &= ~static_cast<int>(BASS_SAMPLE_FLOAT);
    nDecode &= ~static_cast<int>(BASS_SAMPLE_FLOAT);
    bMade = tryOpenSource(pAudPtr, d);
    if (bMade) a.bFloat = false;
  }
  if (bMade) a.sPlayer = "BASS";
  a.nGaplessStream = (a.bGapless && a.nGaplessSeqPtr >= 0)
                         ? static_cast<int>(createGaplessStreamIfReqd(a.nGaplessSeqPtr, pAudPtr))
                         : 0;
}

// The device's split streams; false when openNormal ends here.
bool openSplitStreams(int pAudPtr, int d, int nOutputChans, const std::string& sProcName) {
  tyAud& a = aAud[pAudPtr];
  const bool bGaplessItem = a.bGapless && a.nGaplessSeqPtr >= 0 &&
                            a.nGaplessSeqPtr < static_cast<int>(gaGaplessSeq.size());
  const uint32_t nSource = static_cast<uint32_t>(
      (a.nGaplessStream != 0 && a.bGapless) ? a.nGaplessStream : a.nSourceChannel);
  if (bGaplessItem) {
    const tyGaplessSeq& seq = gaGaplessSeq[static_cast<size_t>(a.nGaplessSeqPtr)];
    const uint32_t nShared = static_cast<uint32_t>(seq.nSplitStream[d]);
    if (nShared == 0 && seq.nFirstAudPtr >= 0 && seq.nFirstAudPtr != pAudPtr) {
      a.nChannel[slot(d)] = 0;
      a.nAltChannel[slot(d)] = 0;
      return false;
    }
    if (nShared != 0) {
      a.nChannel[slot(d)] = static_cast<int>(nShared);
      a.nAltChannel[slot(d)] = 0;
      return true;
    }
  }
  DWORD nFlags = gbUseBASSMixer ? (static_cast<DWORD>(a.nDecodeFlags[slot(d)]) | BASS_STREAM_DECODE)
                                : static_cast<DWORD>(a.nDirectFlags[slot(d)]);
  a.nChannel[slot(d)] = static_cast<int>(makeSplit(nSource, nFlags, sProcName));
  if (a.nChannel[slot(d)] == 0) {
    const int nError = BASS_ErrorGetCode();
    if (nError == BASS_ERROR_SPEAKER) {
      if (nOutputChans == 1 && a.nFileChannels == 2) {
        int nRetry = static_cast<int>(nFlags);
        const int nSide = dropSingleSpeaker(nRetry);
        if (nSide != 0) {
          const HSTREAM h = makeSplit(nSource, static_cast<DWORD>(nRetry), sProcName);
          if (h != 0) {
            a.nChannel[slot(d)] = static_cast<int>(h);
            a.nMonoDSP[slot(d)] = nSide;
            installMonoFold(pAudPtr, d, h, nSide);
            if (loopsWithCrossFade(a) && a.nAltSourceChannel != 0) {
              const HSTREAM hAlt = makeSplit(static_cast<uint32_t>(a.nAltSourceChannel), static_cast<DWORD>(nRetry), sProcName);
              a.nAltChannel[slot(d)] = static_cast<int>(hAlt);
              if (hAlt != 0) installMonoFold(pAudPtr, d, hAlt, nSide);
            }
          }
        }
      }
      return false;
    }
    reportBassError(sProcName, nError,
                    "(a) BASS_Split_StreamCreate(" + handleText(nSource) + ", " +
                        decodeStreamCreateFlags(nFlags, false, false) + ", 0) failed");
  }
  if (a.nAltSourceChannel != 0) {
    const uint32_t nAltSource = static_cast<uint32_t>(a.nAltSourceChannel);
    a.nAltChannel[slot(d)] = static_cast<int>(makeSplit(nAltSource, nFlags, sProcName));
    if (a.nAltChannel[slot(d)] == 0)
      reportBassError(sProcName, BASS_ErrorGetCode(),
                      "(b) BASS_Split_StreamCreate(" + handleText(nAltSource) + ", " +
                          decodeStreamCreateFlags(nFlags, false, false) + ", 0) failed");
  }
  if (bGaplessItem) gaGaplessSeq[static_cast<size_t>(a.nGaplessSeqPtr)].nSplitStream[d] = a.nChannel[slot(d)];
  return true;
}

// ---- the device step

struct tyDevFacts {
  int nDevMapDev = -1;
  int nBassDevice = -1;
  int nSpeakerFlags = 0;
  int nOutputChans = 0;
};

tyDevFacts findDevice(const std::string& sDev) {
  tyDevFacts f;
  f.nDevMapDev = getDevMapDevPtrForLogicalDev(1, sDev);
  f.nBassDevice = getBassDeviceForLogicalDev(sDev);
  if (f.nBassDevice == -1) {
    mapAudLogicalDevsToPhysicalDevs(gnCurrAudioDriver);
    f.nBassDevice = getBassDeviceForLogicalDev(sDev);
  }
  f.nSpeakerFlags = gnLogicalDevSpeakerFlags;
  f.nOutputChans = gnLogicalDevOutputChans;
  return f;
}

const tyDev* devMapDev(int nDevMapDev) {
  return (nDevMapDev >= 0 && nDevMapDev < static_cast<int>(gaDev.size())) ? &gaDev[static_cast<size_t>(nDevMapDev)]
                                                                        : nullptr;
}

void setPanFlags(int pAudPtr, int d, const tyDevFacts& f) {
  tyAud& a = aAud[pAudPtr];
  const bool bTwo = f.nOutputChans == 2;
  a.bDisplayPan[slot(d)] = bTwo;
  a.bDSPPan[slot(d)] = bTwo && f.nSpeakerFlags != 0 && !gbUseBASSMixer && !gbVistaOrLater;
  if (a.bAudTypeP && a.nSubIndex > 0 && a.nSubIndex <= gnLastSub) aSub[a.nSubIndex].bDisplayPan[slot(d)] = bTwo;
}

bool mp3NeedsPrescan(const tyAud& a) {
  return lowerCaseText(a.sFileExt) == "mp3" && (!a.bFileInfoKnown || a.nStartAt > 0 || a.nEndAt > 0 || a.bContainsLoop);
}

void freeDeviceChannels(int pAudPtr, int d, const std::string& sProcName) {
  tyAud& a = aAud[pAudPtr];
  if (a.nChannel[slot(d)] != 0) {
    BASS_StreamFree(static_cast<HSTREAM>(a.nChannel[slot(d)]));
    logFreeHandle(a.nChannel[slot(d)], sProcName);
    if (a.nSourceChannel == a.nChannel[slot(d)]) a.nSourceChannel = 0;
    a.nChannel[slot(d)] = 0;
  }
  if (a.nAltChannel[slot(d)] != 0) {
    BASS_StreamFree(static_cast<HSTREAM>(a.nAltChannel[slot(d)]));
    logFreeHandle(a.nAltChannel[slot(d)], sProcName);
    if (a.nAltSourceChannel == a.nAltChannel[slot(d)]) a.nAltSourceChannel = 0;
    a.nAltChannel[slot(d)] = 0;
  }
}

// The playback buffer of streams played straight on a device, ms.
int playbackBufferMs(const tyAud& a, int d) {
  const tyDriverSettings& s = grDriverSettings;
  int ms = (s.sPlaybackBufOption == "Default" || s.nPlaybackBufLength == 0) ? gnPlaybackBufLength : s.nPlaybackBufLength;
  if (a.bContainsLoop) {
    int nLimit = a.nLoopXFadeTime > 0 ? (a.nAbsLoopEnd - a.nAbsLoopStart) - 50 - a.nLoopXFadeTime : 300;
    nLimit = std::max(nLimit, 200);
    ms = std::min(ms, nLimit);
  }
  if (a.bDSPPan[slot(d)]) ms = std::min(ms, 500);
  return ms;
}

// The cells of the device's mix matrix for a mixer made stereo for one
// speaker: every source channel goes to that speaker. False when the matrix
// does not fit the device's 16 cells.
bool fillSpeakerMatrix(tyAud& a, int d, const tyMixerStream& m) {
  const size_t nInputs = static_cast<size_t>(std::max(a.nMatrixInputs, 0));
  const size_t nRows = static_cast<size_t>(m.nMatrixChans);
  if (nInputs == 0 || nRows * nInputs > kMatrixCells) return false;
  for (size_t r = 0; r < nRows; r++)
    for (size_t c = 0; c < nInputs; c++) a.aMatrix[slot(d)][r * nInputs + c] = r == 0 ? m.fMatrixLeft : m.fMatrixRight;
  return true;
}

// The device's range of a larger shared output, placed by the ASIO channels
// the merge gave both: channel n of the source to output n of the range (a
// mono source or output to all of them). The cells start silent: those an
// earlier opening wrote (another file's channel count, another range) would
// otherwise send the item to outputs of the other devices.
bool fillSharedRangeMatrix(tyAud& a, int d, const tyDev& dev, const tyDev& parent) {
  const int nInputs = a.nMatrixInputs;
  const int nOutputs = a.nMatrixOutputs[slot(d)];
  if (nInputs <= 0 || static_cast<size_t>(parent.nNrOfOutputChans * nInputs) > kMatrixCells) return false;
  a.aMatrix[slot(d)].fill(0.0f);
  a.nMatrixParentOutputs[slot(d)] = parent.nNrOfOutputChans;
  a.fMatrixGain[slot(d)] = std::min(1.0f, static_cast<float>(nOutputs) / static_cast<float>(nInputs));
  a.nMatrixFirstOutput[slot(d)] = dev.nFirstASIOChan - parent.nFirstASIOChan;
  const int nFirst = a.nMatrixFirstOutput[slot(d)];
  for (int r = nFirst; r < nFirst + nOutputs; r++)
    for (int c = 0; c < nInputs; c++) {
      const int nCell = r * nInputs + c;
      if (nCell < 0 || nCell >= static_cast<int>(kMatrixCells)) continue;
      if (nInputs == 1 || nOutputs == 1 || c == r - nFirst) a.aMatrix[slot(d)][static_cast<size_t>(nCell)] = a.fMatrixGain[slot(d)];
    }
  return true;
}

// Adds the device's channels, paused, to the mixer of its output; 0 when the
// opening must give up at once.
int addToMixer(int pAudPtr, int d, const tyDevFacts& f, int nSpeakerFlags, int nWasapiSpeakers,
               const std::string& sProcName) {
  tyAud& a = aAud[pAudPtr];
  const int m = getMixerStreamPtrForLogicalDev(a.sLogicalDev[slot(d)]);
  if (m == -1) return 1;
  const tyMixerStream& mixer = gaMixerStreams[m];
  a.nMixerStreamPtr[slot(d)] = m;
  DWORD nAdd = BASS_MIXER_DOWNMIX | BASS_MIXER_PAUSE;
  a.nMatrixInputs = GetChans(static_cast<uint32_t>(a.nSourceChannel));
  bool bMatrix = false;
  // The device's own facts, not those an earlier opening of the slot left
  // (a shared range's matrix would otherwise be rebuilt over the speaker's
  // at the next pan).
  a.bUseMatrix[slot(d)] = false;
  a.nMatrixOutputs[slot(d)] = f.nOutputChans;
  a.nDevMapDevPtr[slot(d)] = f.nDevMapDev;
  if (mixer.bMatrixMono) {
    if (mixer.nMatrixChans < 1 || mixer.nMatrixChans > 2) {
      jixMessageRequester("JIX 11", "gaMixerStreams(" + std::to_string(m) + ")\nMatrixOutputs=" +
                                        std::to_string(mixer.nMatrixChans) + " - expected 1 or 2", 16);
      return 0;
    }
    bMatrix = fillSpeakerMatrix(a, d, mixer);
  } else {
    const tyDev* dev = devMapDev(f.nDevMapDev);
    const tyDev* parent = dev ? devMapDev(dev->nMergedIntoDevPtr) : nullptr;
    if (dev && parent && dev->nNrOfOutputChans < parent->nNrOfOutputChans && fillSharedRangeMatrix(a, d, *dev, *parent)) {
      a.bUseMatrix[slot(d)] = true;
      bMatrix = true;
    }
  }
  if (bMatrix) nAdd = BASS_MIXER_MATRIX | BASS_MIXER_PAUSE;
  nAdd |= BASS_MIXER_NORAMPIN | BASS_MIXER_BUFFER | static_cast<DWORD>(nSpeakerFlags) | static_cast<DWORD>(nWasapiSpeakers);

  DWORD nChannel = static_cast<DWORD>(a.nChannel[slot(d)]);
  if (a.bGapless && a.nGaplessSeqPtr >= 0 && a.nGaplessSeqPtr < static_cast<int>(gaGaplessSeq.size())) {
    if (!a.bSplitStreams) nChannel = static_cast<DWORD>(a.nGaplessStream);
    if (gaGaplessSeq[static_cast<size_t>(a.nGaplessSeqPtr)].nFirstAudPtr != pAudPtr) return 1;
    // The list's split kept from an earlier opening still sits in the mixer
    // it joined then, placed for the output the list had then: it joins
    // again, placed for this device.
    if (a.bSplitStreams && BASS_Mixer_ChannelGetMixer(nChannel) != 0) BASS_Mixer_ChannelRemove(nChannel);
  }
  if (!BASS_Mixer_StreamAddChannel(mixer.nMixerHandle, nChannel, nAdd)) return 1;
  logKeyEvent(sProcName, "BASS_Mixer_StreamAddChannel(" + handleText(mixer.nMixerHandle) + ", " + handleText(nChannel) +
                             ", " + decodeStreamCreateFlags(nAdd, false, true) + ")");
  const tyDev* dev = devMapDev(f.nDevMapDev);
  if (!a.bAsioDev[slot(d)] && !(dev && dev->bNoSoundDev)) BASS_ChannelUpdate(mixer.nMixerHandle, 0);
  if (bMatrix && !BASS_Mixer_ChannelSetMatrix(nChannel, a.aMatrix[slot(d)].data()))
    reportLastBassError(sProcName, "BASS_Mixer_ChannelSetMatrix failed");
  const DWORD nAlt = static_cast<DWORD>(a.nAltChannel[slot(d)]);
  if (nAlt != 0) {
    if (!BASS_Mixer_StreamAddChannel(mixer.nMixerHandle, nAlt, nAdd))
      reportLastBassError(sProcName, "(alt) BASS_Mixer_StreamAddChannel failed");
    if (bMatrix) BASS_Mixer_ChannelSetMatrix(nAlt, a.aMatrix[slot(d)].data());
  }
  return 1;
}

std::string fourDecimals(float f) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4f", static_cast<double>(f));
  return buf;
}

int updateBufLen() {
  const tyDriverSettings& s = grDriverSettings;
  if (s.sPlaybackBufOption == "Default") return gnPlaybackBufLength;
  if (s.sPlaybackBufOption == "User") return s.nPlaybackBufLength;
  return 0;
}

// The first attributes, positions and pre-rendering of a device's channel.
void prepareChannel(int pAudPtr, int d, const tyDevFacts& f, const std::string& sProcName) {
  tyAud& a = aAud[pAudPtr];
  const DWORD ch = static_cast<DWORD>(a.nChannel[slot(d)]);
  const DWORD alt = static_cast<DWORD>(a.nAltChannel[slot(d)]);
  if (a.qFileBytes == grAudDef.qFileBytes) {
    a.qFileBytes = static_cast<int64_t>(BASS_ChannelGetLength(ch, BASS_POS_BYTE));
    if (a.qFileBytes == -1) reportLastBassError(sProcName, "BASS_ChannelGetLength(" + handleText(ch) + ", BASS_POS_BYTE) failed");
  }
  a.nAbsStartAt = a.nStartAt == JIX_TIME_NOT_SET ? 0 : a.nStartAt;
  // An end at or past the file's length plays to the file's last
  // millisecond; the stored end is kept as it was read.
  a.nAbsEndAt = a.nEndAt == JIX_TIME_NOT_SET || a.nEndAt >= a.nFileDuration ? a.nFileDuration - 1 : a.nEndAt;
  if (!a.bGapless) {
    const float fLevel = a.nFadeInTime > 0 ? 0.0f : std::min(a.fBaseLevel[slot(d)], 1.0f);
    if (!BASS_ChannelSetAttribute(ch, BASS_ATTRIB_VOL, fLevel))
      reportLastBassError(sProcName, "Channel set vol attribute for " + a.sCue + " failed, fReqdLevel=" + fourDecimals(fLevel));
    if (!BASS_ChannelSetAttribute(ch, BASS_ATTRIB_PAN, a.fPan[slot(d)]))
      reportLastBassError(sProcName, "Channel set pan attribute for " + a.sCue + " failed");
    if (alt != 0) {
      BASS_ChannelSetAttribute(alt, BASS_ATTRIB_VOL, 0.0f);
      BASS_ChannelSetAttribute(alt, BASS_ATTRIB_PAN, a.fPan[slot(d)]);
    }
  }
  if (d == a.nFirstDev) setDerivedAudFields(pAudPtr);
  if (a.nAbsStartAt != 0) setChannelPosition(pAudPtr, d, a.nAbsStartAt, a.qStartAtBytePos);
  if (alt != 0) {
    SetPlayingPos(pAudPtr, d, 1, a.nAbsLoopStart, a.qLoopStartSamplePos * a.nBytesPerFrame, 0);
    BASS_ChannelSetAttribute(alt, BASS_ATTRIB_VOL, 0.0f);
  }
  a.nUpdateBufLen = updateBufLen();
  const tyDev* dev = devMapDev(f.nDevMapDev);
  if (!gbUseBASSMixer && !a.bAsioDev[slot(d)]) {
    if (!a.bSplitStreams && !a.bGapless && !(dev && dev->bNoSoundDev)) {
      if (!BASS_ChannelUpdate(ch, static_cast<DWORD>(a.nUpdateBufLen)))
        reportLastBassError(sProcName, "Channel update(" + std::to_string(a.nUpdateBufLen) + ") for " + a.sAudLabel + " failed");
      if (alt != 0) BASS_ChannelUpdate(alt, static_cast<DWORD>(a.nUpdateBufLen));
    }
    a.qPosAfterOpen = static_cast<int64_t>(BASS_ChannelGetPosition(static_cast<DWORD>(a.nSourceChannel), BASS_POS_BYTE));
  }
}

// The error of a device that has no audio-library device or no channel.
void failDevice(int pAudPtr, int d, bool bNoDevice, int nError, int nOutputChans) {
  tyAud& a = aAud[pAudPtr];
  std::string sText;
  if (bNoDevice) {
    sText = "Device " + a.sLogicalDev[slot(d)] + " required by " + a.sCue +
            " has not been assigned to an Audio Device in the Production Properties";
  } else if (nError == BASS_ERROR_SPEAKER) {
    const int n = a.nFileChannels;
    const int k = nOutputChans;
    if (k == 1 && n == 2)
      sText = "You cannot play a stereo file through a single (mono) speaker";
    else if (k == 1 && n > 2)
      sText = "You cannot play a " + std::to_string(n) + "-channel file thru a single (mono) speaker";
    else if (k > 1 && n > k)
      sText = "You cannot play a " + std::to_string(n) + "-channel file thru " + std::to_string(k) + " speaker";
  }
  if (!sText.empty()) {
    a.sErrorMsg = sText;
    a.nAudState = kStateError;
  } else if (a.sErrorMsg.empty()) {
    a.sErrorMsg = LangWithParams("Errors", "CannotOpen", a.sStoredFileName);
    a.nAudState = kStateError;
  }
}

}  // namespace

uint32_t openFileForBASS(int pAudPtr, int nDevNo) {
  tyAud& a = aAud[pAudPtr];
  const std::string sProcName = buildAudProcName("openFileForBASS", pAudPtr);
  DWORD nFlags = (a.bSplitStreams || a.bGapless)
                     ? static_cast<DWORD>(a.nDecodeFlags[slot(nDevNo)]) | BASS_UNICODE | BASS_STREAM_DECODE
                     : static_cast<DWORD>(a.nDirectFlags[slot(nDevNo)]) | BASS_UNICODE;
  if (gnCurrAudioDriver == JIX_DRV_BASS_ASIO || (gnCurrAudioDriver == JIX_DRV_BASS_DS && gbUseBASSMixer)) {
    nFlags |= BASS_ASYNCFILE;
    BASS_SetConfig(BASS_CONFIG_ASYNCFILE_BUFFER, asyncFileBuffer(a));
  }
  // The stream reads the file no further than the item can reach.
  QWORD qLength = 0;
  if (a.nAbsMax > 0 && a.qBytesPer10Secs > 0)
    qLength = static_cast<QWORD>(static_cast<int64_t>(a.nAbsMax) * a.qBytesPer10Secs / 10000);
  a.nFileMemPtr = -1;
  const HSTREAM h = BASS_StreamCreateFile(FALSE, a.sFileName.c_str(), 0, qLength, nFlags);
  logNewHandle(1, static_cast<int>(h), sProcName);
  logKeyEvent(sProcName, "BASS_StreamCreateFile(BASSFALSE, " + getFileNamePart(a.sFileName) + ", 0, " +
                             std::to_string(qLength) + ", " + decodeStreamCreateFlags(nFlags, false, false) +
                             ") returned " + handleText(h));
  if (h == 0) {
    gnOpenFileForBASSError = BASS_ErrorGetCode();
    return 0;
  }
  BASS_CHANNELINFO info{};
  BASS_ChannelGetInfo(h, &info);
  const int nChans = static_cast<int>(info.chans);
  a.nBytesPerFrame = nChans * ((info.flags & BASS_SAMPLE_FLOAT) ? 4 : 2);
  a.nSampleRate = static_cast<int>(info.freq);
  a.nBytesPerSecond = a.nSampleRate * a.nBytesPerFrame;
  a.nStreamChans = nChans;
  a.nFileChannels = nChans;
  gnOpenFileForBASSError = 0;
  return h;
}

void openNormal(int pAudPtr, int nDevNo, uint32_t nSpeakerFlags, uint32_t nStreamFlags, uint32_t nDecodeFlags) {
  if (grProd.nDevMapPtr < 0) return;
  tyAud& a = aAud[pAudPtr];
  const size_t d = slot(nDevNo);
  const std::string sProcName = buildAudProcName("openNormal", pAudPtr) + "(" + std::to_string(nDevNo) + ")";
  a.nDevMapDevPtr[d] = getDevMapDevPtrForLogicalDev(1, a.sLogicalDev[d]);
  const tyDev* dev = devMapDev(a.nDevMapDevPtr[d]);
  const int nOutputChans = dev ? dev->nNrOfOutputChans : 0;
  a.nMonoDSP[d] = 0;
  a.nDirectFlags[d] = static_cast<int>(nSpeakerFlags | nStreamFlags);
  a.nDecodeFlags[d] = static_cast<int>(nDecodeFlags);
  if (!grDriverSettings.bNoFloat && !a.bCreativeDev[d]) {
    a.nDirectFlags[d] |= static_cast<int>(BASS_SAMPLE_FLOAT);
    a.nDecodeFlags[d] |= static_cast<int>(BASS_SAMPLE_FLOAT);
    a.bFloat = true;
  } else {
    a.bFloat = false;
  }
  if (a.bCreativeDev[d]) a.nDirectFlags[d] &= ~static_cast<int>(BASS_SAMPLE_SOFTWARE);
  if (a.nBassDevice[d] == 0 || gbUseBASSMixer) a.nDirectFlags[d] = a.nDecodeFlags[d] | static_cast<int>(BASS_STREAM_DECODE);

  if (nDevNo == a.nFirstDev) openSourceStreams(pAudPtr, nDevNo, nOutputChans);

  if (a.bSplitStreams) {
    if (!openSplitStreams(pAudPtr, nDevNo, nOutputChans, sProcName)) return;
  } else {
    a.nChannel[d] = a.nSourceChannel;
    a.nAltChannel[d] = a.nAltSourceChannel;
  }
  if (dev && !(a.nDirectFlags[d] & static_cast<int>(BASS_STREAM_DECODE)))
    for (const int h : {a.nChannel[d], a.nAltChannel[d]})
      if (!placeOnOutputs(static_cast<uint32_t>(h), *dev))
        reportLastBassError(sProcName, "Cannot place the stream on the outputs of " + dev->sLogicalDev);
  if (a.bDSPPan[d]) {
    if (a.nChannel[d] != 0) BASS_ChannelSetDSP(static_cast<DWORD>(a.nChannel[d]), dspPan, dspUser(pAudPtr, 256, nDevNo), 1);
    if (a.nAltChannel[d] != 0)
      BASS_ChannelSetDSP(static_cast<DWORD>(a.nAltChannel[d]), dspPan, dspUser(pAudPtr, 256, nDevNo), 1);
  }
  a.bAddedByGaplessSync = false;
}

int openAudDevicesForBASS(int pAudPtr, tyAudDevStep& rStep) {
  if (gnCurrAudioDriver < JIX_DRV_BASS_DS || gnCurrAudioDriver > JIX_DRV_BASS_ASIO) return 1;
  tyAud& a = aAud[pAudPtr];
  DWORD nStreamFlags = grDriverSettings.bSWMixer ? BASS_SAMPLE_SOFTWARE : 0;
  DWORD nDecodeFlags = 0;
  for (int d = a.nFirstDev; d >= 0 && d <= a.nLastDev; d++) {
    // The first device is opened even when it is left out for its silence:
    // the item's source stream, its position and its start are kept on that
    // device's channel. It stays at its stored level, silent.
    if (a.sLogicalDev[slot(d)].empty() || (a.bIgnoreDev[slot(d)] && d != a.nFirstDev)) continue;
    const tyDevFacts f = findDevice(a.sLogicalDev[slot(d)]);
    const bool bNoDevice = f.nBassDevice == -1;
    if (bNoDevice) {
      rStep.bOpened = false;
      a.nBassDevice[slot(d)] = 0;
    } else {
      rStep.bDevFound = true;
      a.nBassDevice[slot(d)] = f.nBassDevice;
      setPanFlags(pAudPtr, d, f);
      if (!setBassDevice(f.nBassDevice, rStep.sProcName, a.sCue)) return 0;
      if (mp3NeedsPrescan(a)) {
        nStreamFlags |= BASS_STREAM_PRESCAN;
        nDecodeFlags |= BASS_STREAM_PRESCAN;
      }
      freeDeviceChannels(pAudPtr, d, rStep.sProcName);
      a.bSplitStreams = a.nLastDev > a.nFirstDev || a.bGapless;
      if (d == a.nFirstDev) {
        if (!getFileDuration(pAudPtr)) break;
        if (rStep.fnTimesFit && !rStep.fnTimesFit(pAudPtr)) break;
        setDerivedAudFields(pAudPtr);
      }
      if (gnCurrAudioDriver == JIX_DRV_BASS_DS && !gbUseBASSMixer)
        BASS_SetConfig(BASS_CONFIG_BUFFER, static_cast<DWORD>(playbackBufferMs(a, d)));
    }
    const int nSpeakerFlags = gbUseBASSMixer ? 0 : f.nSpeakerFlags;
    const int nWasapiSpeakers = (gbUseBASSMixer && gnCurrAudioDriver == JIX_DRV_BASS_WASAPI) ? f.nSpeakerFlags : 0;
    if (a.bAudPlaceHolder) {
      a.sPlayer = "PLH";
      rStep.bOpened = true;
      continue;
    }
    openNormal(pAudPtr, d, static_cast<uint32_t>(nSpeakerFlags), nStreamFlags, nDecodeFlags);
    const bool bHasChannel = a.nChannel[slot(d)] != 0;
    int nError = 0;
    if (!bHasChannel) {
      nError = BASS_ErrorGetCode();
      a.sErrorMsg = LangWithParams("Errors", "FileError", a.sFileName, getBassErrorDesc(nError));
      a.nAudState = kStateError;
      a.nDirectFlags[slot(d)] = 0;
      a.nDecodeFlags[slot(d)] = 0;
    } else if (gbUseBASSMixer) {
      if (!addToMixer(pAudPtr, d, f, nSpeakerFlags, nWasapiSpeakers, rStep.sProcName)) return 0;
    } else {
      // Straight on the device the channel's own pan is heard, whatever
      // matrix an earlier opening through a mixer left in the slot.
      a.bUseMatrix[slot(d)] = false;
      a.nDevMapDevPtr[slot(d)] = getDevMapDevPtrForLogicalDev(1, a.sLogicalDev[slot(d)]);
      // -1 is a logical device the map lacks (the item is failed below); any
      // other index outside the device table is a program error.
      if (a.nDevMapDevPtr[slot(d)] != -1)
        checkSubscript(a.nDevMapDevPtr[slot(d)], static_cast<int64_t>(gaDev.size()) - 1, "gaDev()", rStep.sProcName);
      a.nMatrixOutputs[slot(d)] = f.nOutputChans;
      if (!a.bFileInfoKnown || a.nMatrixInputs == 0) {
        a.nMatrixInputs = GetChans(static_cast<uint32_t>(a.nSourceChannel));
        a.bFileInfoKnown = true;
      }
    }
    if (bHasChannel) prepareChannel(pAudPtr, d, f, rStep.sProcName);
    if (bNoDevice || !bHasChannel) failDevice(pAudPtr, d, bNoDevice, nError, f.nOutputChans);
  }
  return 1;
}
