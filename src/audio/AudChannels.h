#pragma once
// The item channel fields, stream lists, the creation of an item's audio streams and the facts of a media file.
//
// The per-item run-time fields live in the item record (model/Records.h); the
// driver flags gbUseBASS and gbUseSMS are start-up globals (startup/Globals.h)
// and gbUseBASSMixer belongs to the audio devices (audio/VUDisplay.h).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The process-wide values of the file channels live with their users: the
// clock value of the operation under way (gqTimeNow) with the status check,
// the shortest stepped change and the maximum level with the levels.

// ---------------------------------------------------------------- creating an item's streams

// The last audio-library error of openFileForBASS: 0 after a success.
extern int gnOpenFileForBASSError;

// One stream on the item's file with the flags of device nDevNo; 0 on failure
// (the error code is kept in gnOpenFileForBASSError).
uint32_t openFileForBASS(int pAudPtr, int nDevNo);
// Makes the streams of device nDevNo (the source on the first device, a split
// per device when the item's channels are splits) and leaves them in the
// item's fields.
void openNormal(int pAudPtr, int nDevNo, uint32_t nSpeakerFlags, uint32_t nStreamFlags, uint32_t nDecodeFlags);

// What the opening of an item hands to the device step and takes back from it.
struct tyAudDevStep {
  std::string sProcName;      // the opening's procedure label
  bool bOpened = true;        // cleared for a device without an audio-library device
  bool bDevFound = false;     // set once some device was found
  // The opening's check of the item's times against the file's length, run on
  // the first device once the duration is read; false ends the device loop.
  std::function<bool(int pAudPtr)> fnTimesFit;
};
// The device step of the opening of an audio-file item under one of the audio
// library's drivers, for every device from nFirstDev to nLastDev: finds the
// device, works out the flags, makes the streams and wires each device's
// channel onto its output or, paused, into its output's mixer. Returns 1 when
// the opening goes on, 0 when it must return 0 at once.
int openAudDevicesForBASS(int pAudPtr, tyAudDevStep& rStep);

// ---------------------------------------------------------------- file information

// The facts of a file studied by name (getInfoAboutFile).
struct tyInfoAboutFile {
  std::string sFileName;
  int nFileFormat = 0;      // 1 audio, 2 MIDI, 3 video, 4 picture
  int nFileDuration = 0;    // ms
  int nFileChannels = 0;
  int64_t qBytesPer10Secs = 0;
  int64_t qFileBytes = 0;   // decoded length
  bool bPCMFile = false;    // PCM WAV or AIFF
  bool bWavPCMFile = false; // PCM WAV
  std::string sFileType;    // the describing text of getFileInfo
  std::string sFileTitle;
};
extern tyInfoAboutFile grInfoAboutFile;

// The title of an item's file (getFileDetail).
struct tyFileDetail {
  std::string sFileName;
  std::string sFileExt;
  std::string sFileTitle;
};
extern tyFileDetail grFileDetail;

// The tags read by GetTagsFromFile.
struct tyFileTags {
  std::string sFileTitle;
};
extern tyFileTags grFileTags;

// One named position of one file (a WAV cue point or a marker).
struct tyCuePoint {
  std::string sFileName;    // "*" when removed
  std::string sName;
  int64_t qSamplePos = -1;  // sample frames from the start of the audio data
  double fSeconds = -1.0;   // qSamplePos / the file's sample rate
  std::string sKey;         // file name + "{" + id + "}"; "*" when removed
  int nCuePointId = 0;
  int nGridRow = -1;        // its row in the picker's list, set by the picker
};
// Entries 0 .. size-1; emptied when the audio engine starts.
extern std::vector<tyCuePoint> gaCuePoint;

// One file that a cue-point reader has examined.
struct tyAnalyzedFile {
  std::string sFileName;
  int nFirstCuePoint = -1;  // indexes in gaCuePoint, -1 none
  int nLastCuePoint = -1;
};
extern std::vector<tyAnalyzedFile> gaAnalyzedFile;

// When set, studies a file in place of the audio library and fills
// grInfoAboutFile (callers whose tests count or fake the analyses).
extern std::function<int(const std::string& sFileName)> gfnGetInfoAboutFile;

// Marks the cue-point table and the analysed-file table empty (start of the
// audio engine).
void clearAnalysedTables();
// Studies a file without an item: 1 with grInfoAboutFile filled, 0 when the
// file is missing or cannot be opened or its duration cannot be read.
int getInfoAboutFile(const std::string& sFileName);
// Fills grFileDetail for the item's file (its title) and may refresh the
// file's cue points.
void getFileDetail(int pAudPtr);
// The item's duration and byte counts from a temporary stream; 1 on success,
// 0 (item in ERROR with its text) when the file cannot be opened.
int getFileDuration(int pAudPtr);
// The describing text of a stream's type and format ("WAV 44100 Hz, 16 bits,
// stereo"); sets bPCMFile and bWavPCMFile of grInfoAboutFile. pAudPtr -1
// reads nChannel, else the item's device channels.
std::string getFileInfo(uint32_t nChannel, const std::string& sFileName, bool bIncludeType, int pAudPtr);
// The decoded length in ms (truncated), -1 when it cannot be read.
int GetDuration(uint32_t nChannel);
// The decoded length in bytes.
int64_t getFileBytes(uint32_t nChannel);
// The average bit rate in kbps of a file of qFileSize bytes.
int GetKiloBitsPerSecond(uint32_t nChannel, int64_t qFileSize);
// The channel count.
int GetChans(uint32_t nChannel);
// The frequency attribute, rounded.
int GetFreq(uint32_t nChannel);
// Reads the file's title tag into grFileTags.
void GetTagsFromFile(const std::string& sFileName);
// Index in gaCuePoint of the first position of that file and exact name, -1 none.
int getCuePointIndex(const std::string& sFileName, const std::string& sName);
// Index in gaAnalyzedFile of that exact file name, -1 none or for an empty name.
int getAnalzedFileIndex(const std::string& sFileName);
// Sets or adds the file's analysed-file record.
void updateAnalyzedFileArray(const std::string& sFileName, int nFirstCuePoint, int nLastCuePoint);

// ---------------------------------------------------------------- cue points of a file

// Reads the markers of the file's marker file (the audio file's name with
// ".mrk") into gaCuePoint, positions in sample frames of nChannel's rate.
// Returns the markers counted, -1 when nChannel is 0 or there is no marker
// file to read.
int analyzeMrkFile(const std::string& sFileName, uint32_t nChannel);
// The same with the sample rate given (0: positions are not kept).
int analyzeMrkFileAtRate(const std::string& sFileName, int64_t nSampleRate);
// Reads the labelled cue points of a WAV file's "cue " and "LIST"/"adtl"
// chunks into gaCuePoint; also sets the channel count and the duration of
// grInfoAboutFile from the file's own chunks. A damaged chunk ends the
// reading; the file's analysed-file record is then left as it was.
void analyzeWavFile(const std::string& sFileName);
// Drops the named positions kept for the file (its marker file gone, and no
// chunks of its own to read them from).
void forgetCuePointsOfFile(const std::string& sFileName);
