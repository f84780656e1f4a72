// The AudioFile item element of audio-file sub-cues and the Files list.
#include <cctype>
#include <cmath>

#include <algorithm>
#include <string_view>

#include "common/Codecs.h"
#include "common/Levels.h"
#include "common/StringUtils.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/CueFileLvlPts.h"
#include "prodfile/CueFileValues.h"
#include "startup/Defaults.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"

namespace {

using cfv::boolText;
using cfv::low32;
using cfv::sameText;
std::string str(int64_t n) { return cfv::intText(n); }

std::string levelText(float level) { return unloadDBLevel(levelToDBString(level, false, true)); }

// An item's fade times and types.
void writeItemFades(tyXMLOut& file, const tyAud& a, const tyAud& d) {
  writeTagIfReqd(file, "FadeInTime", str(a.nFadeInTime), str(d.nFadeInTime));
  writeTagIfReqd(file, "FadeInType", decodeFadeType(a.nFadeInType), decodeFadeType(d.nFadeInType));
  writeTagIfReqd(file, "FadeOutTime", str(a.nFadeOutTime), str(d.nFadeOutTime));
  writeTagIfReqd(file, "FadeOutType", decodeFadeType(a.nFadeOutType), decodeFadeType(d.nFadeOutType));
}

}  // namespace

void writeDeviceSlot(tyXMLOut& file, const tyDevSlotTags& tags, int slot, const std::string& dev,
                     const std::string& tracks, const std::string& trim,
                     const std::string& levelText, float pan, const std::string& defTrim, float defPan) {
  const std::string n = str(slot);
  writeTagWithContent(file, tags.bNumberedDev ? tags.sDev + n : tags.sDev, dev);
  if (tracks != "Dflt") writeTagIfReqd(file, tags.sTracks + n, tracks, "");
  // Left out only when equal to the default both as text and as a factor.
  if (trim != defTrim || dbTrimStringToFactor(trim) != dbTrimStringToFactor(defTrim))
    writeTagWithContent(file, tags.sTrim + n, trim);
  writeTagWithContent(file, tags.sLevel + n, levelText);
  writeTagIfReqd(file, tags.sPan + n, panToSliderValueString(pan), panToSliderValueString(defPan));
}

void writeItemLoop(tyXMLOut& file, const tyAud& a) {
  if (!a.bContainsLoop) return;
  const tyAud& d = grAudDefForFile;
  writeTagWithContent(file, "Loop", boolText(true));
  writeTagIfReqd(file, "LoopStart", str(a.nLoopStart), str(d.nLoopStart));
  writeItemCuePoint(file, "LoopStart", a.sLoopStartCPName, a.qLoopStartSamplePos);
  writeTagIfReqd(file, "LoopEnd", str(a.nLoopEnd), str(d.nLoopEnd));
  writeItemCuePoint(file, "LoopEnd", a.sLoopEndCPName, a.qLoopEndSamplePos);
  writeTagIfReqd(file, "LoopXFadeTime", str(a.nLoopXFadeTime), str(d.nLoopXFadeTime));
  writeTagIfReqd(file, "NumLoops", str(a.nNumLoops), str(d.nNumLoops));
  writeTagIfReqd(file, "LoopLinked", boolText(a.bLoopLinked), boolText(d.bLoopLinked));
}

void unloadAudioFileItem(tyXMLOut& file, int audPtr, bool bRecovery) {
  tyAud& a = aAud[audPtr];
  const tyAud& d = grAudDefForFile;
  if (!bRecovery) a.sStoredFileName = encodeFileName(a.sFileName);
  writeTag(file, "AudioFile");
  if (a.bAudPlaceHolder) writeTagWithContent(file, "AudPlaceHolder", boolText(true));
  else writeTagWithContent(file, "FileName", a.sStoredFileName);
  writeTagIfReqd(file, "StartAt", str(a.nStartAt), str(d.nStartAt));
  writeItemCuePoint(file, "StartAt", a.sStartAtCPName, a.qStartAtSamplePos);
  writeTagIfReqd(file, "EndAt", str(a.nEndAt), str(d.nEndAt));
  writeItemCuePoint(file, "EndAt", a.sEndAtCPName, a.qEndAtSamplePos);
  writeItemFade(file, a, true);
  writeItemFade(file, a, false);
  writeItemLoop(file, a);
  // The level and pan stored are the ones programmed: a display panel's
  // faders move only what plays, until the cue's settings are saved.
  for (int s = 0; s < 16; ++s) {
    if (a.sLogicalDev[s].empty()) continue;
    writeDeviceSlot(file, {"LogicalDev", "Tracks", "DBTrim", "DBLevel", "Pan"}, s, a.sLogicalDev[s],
                    a.sTracks[s], a.sDBTrim[s], levelText(a.fSavedBVLevel[s]), a.fSavedPan[s],
                    d.sDBTrim[s], d.fPan[s]);
  }
  writeTagWithContent(file, "LvlPtLvlSelA", decodeLvlPtLvlSel(a.nLvlPtLvlSel));
  writeTagWithContent(file, "LvlPtPanSelA", decodeLvlPtPanSel(a.nLvlPtPanSel));
  writeItemLevelPoints(file, a);
  writeUnTag(file, "AudioFile");
}

void unloadLiveInputItem(tyXMLOut& file, int audPtr) {
  const tyAud& a = aAud[audPtr];
  const tyAud& d = grAudDefForFile;
  writeTag(file, "LiveInput");
  for (int s = 0; s < 16; ++s) {
    if (a.sInputLogicalDev[s].empty()) continue;
    const std::string n = str(s);
    writeTagWithContent(file, "InputLogicalDev" + n, a.sInputLogicalDev[s]);
    // An input switched off keeps its level too: switched on again, it plays
    // at that level, after the production is saved and reopened as before.
    if (a.bInputOff[s]) writeTagWithContent(file, "InputOff" + n, boolText(true));
    writeTagWithContent(file, "InputDBLevel" + n, levelText(a.fInputBVLevel[s]));
  }
  writeItemFades(file, a, d);
  // Output slots as for audio files, without tracks; the stored level and
  // pan are the saved ones, and the pan's default is the centre, whatever
  // the production's.
  for (int s = 0; s < 16; ++s) {
    if (a.sLogicalDev[s].empty()) continue;
    writeDeviceSlot(file, {"LogicalDev", "Tracks", "DBTrim", "DBLevel", "Pan"}, s, a.sLogicalDev[s],
                    "", a.sDBTrim[s], levelText(a.fSavedBVLevel[s]), a.fSavedPan[s], d.sDBTrim[s], 0.0f);
  }
  writeUnTag(file, "LiveInput");
}

// Opens a plain file item (playlist entry or MIDI file): its file and its
// start and end times.
static void openPlainFileItem(tyXMLOut& file, const char* tag, tyAud& a, bool bRecovery) {
  const tyAud& d = grAudDefForFile;
  if (!bRecovery) a.sStoredFileName = encodeFileName(a.sFileName);
  writeTag(file, tag);
  writeTagWithContent(file, "FileName", a.sStoredFileName);
  writeTagIfReqd(file, "StartAt", str(a.nStartAt), str(d.nStartAt));
  writeTagIfReqd(file, "EndAt", str(a.nEndAt), str(d.nEndAt));
}

void unloadPlaylistItem(tyXMLOut& file, int audPtr, bool bRecovery) {
  tyAud& a = aAud[audPtr];
  openPlainFileItem(file, "AudioFile", a, bRecovery);
  writeTagWithContent(file, "PLRelLevel", cfv::relLevelText(a.fRelLevel));
  writeTagIfReqd(file, "PLTransType", decodeTransType(a.nTransType), "");
  writeTagIfReqd(file, "PLTransTime", str(a.nTransTime), "0");
  writeUnTag(file, "AudioFile");
}

void unloadMidiFileItem(tyXMLOut& file, int audPtr, bool bRecovery) {
  openPlainFileItem(file, "MIDIFile", aAud[audPtr], bRecovery);
  writeUnTag(file, "MIDIFile");
}

void unloadMidiFileAsAudioFile(tyXMLOut& file, int audPtr, const std::string& dev,
                               bool bRecovery) {
  tyAud& a = aAud[audPtr];
  const tyAud& d = grAudDefForFile;
  if (!bRecovery) a.sStoredFileName = encodeFileName(a.sFileName);
  writeTag(file, "AudioFile");
  if (a.bAudPlaceHolder) writeTagWithContent(file, "AudPlaceHolder", boolText(true));
  else writeTagWithContent(file, "FileName", a.sStoredFileName);
  writeTagIfReqd(file, "StartAt", str(a.nStartAt), str(d.nStartAt));
  writeTagIfReqd(file, "EndAt", str(a.nEndAt), str(d.nEndAt));
  writeItemLoop(file, a);
  if (!dev.empty()) writeTagWithContent(file, "MidiLogicalDev", dev);
  writeUnTag(file, "AudioFile");
}

void unloadFilesList(tyXMLOut& file, bool bExport) {
  writeTag(file, "Files");
  for (int i = 1; i <= gnLastFileData && i < aFileData.size(); ++i) {
    tyFileData& fd = aFileData[i];
    fd.sStoredFileName = encodeFileName(fd.sFullFileName);
    fd.bWanted = false;
    for (int k = 1; k <= gnLastAud && !fd.bWanted; ++k) {
      const tyAud& a = aAud[k];
      if (!a.bExists || a.bAudPlaceHolder || a.sStoredFileName != fd.sStoredFileName) continue;
      // The item's own cue, as the export writes it and copies its media:
      // by label, cues that share one (a hand-edited file) would give
      // another cue's tick.
      if (bExport && gfnIsCueCheckedForExport &&
          (a.nCueIndex < 1 || a.nCueIndex > gnLastCue || !gfnIsCueCheckedForExport(a.nCueIndex)))
        continue;
      fd.bWanted = true;
    }
    if (!fd.bWanted) continue;
    std::string modified = "1970-01-01 00:00:00";
    int64_t size = -1;
    fileModifiedAndSize(fd.sFullFileName, modified, size);
    const tyFileData& d = grFileDataDef;
    writeTag(file, "File");
    writeTagWithContent(file, "FileName", fd.sStoredFileName);
    writeTagIfReqd(file, "FileModified", modified, d.sFileModified);
    writeTagIfReqd(file, "FileSize", str(size), str(d.qFileSize));
    writeTagIfReqd(file, "FileType", fd.sFileType, d.sFileType);
    writeTagIfReqd(file, "FileTitle", fd.sFileTitle, d.sFileTitle);
    if (fd.nSourceWidth >= 1 && fd.nSourceHeight >= 1)
      writeTagWithContent(file, "Dimensions", str(fd.nSourceWidth) + "x" + str(fd.nSourceHeight));
    writeTagIfReqd(file, "FileDuration", str(fd.nFileDuration), str(d.nFileDuration));
    writeTagIfReqd(file, "FileChannels", str(fd.nFileChannels), str(d.nFileChannels));
    writeUnTag(file, "File");
  }
  writeUnTag(file, "Files");
}

bool applyItemTag(tyAud& a, const std::string& base, int n, const std::string& v, const tyProd& prod) {
  // Compared as a view: the lengths first, so most names cost no comparison.
  const std::string_view view = base;
  const bool slot = n >= 0 && n < 16;
  if (sameText(view, "AUDPLACEHOLDER")) a.bAudPlaceHolder = stringToBoolean(v);
  else if (sameText(view, "STARTAT")) a.nStartAt = low32(readFileInt(v));
  // Older files gave an item's end under the name of its play length.
  else if (sameText(view, "ENDAT") || sameText(view, "CUEDURATION")) a.nEndAt = low32(readFileInt(v));
  else if (sameText(view, "FADEINTIME")) a.nFadeInTime = low32(readFileInt(v));
  else if (sameText(view, "FADEOUTTIME")) a.nFadeOutTime = low32(readFileInt(v));
  else if (sameText(view, "FADEINTYPE")) a.nFadeInType = encodeFadeType(v == "fader" ? "std" : v);
  else if (sameText(view, "FADEOUTTYPE")) a.nFadeOutType = encodeFadeType(v == "fader" ? "std" : v);
  else if (sameText(view, "LOOP")) a.bContainsLoop = stringToBoolean(v);
  else if (sameText(view, "LOOPSTART")) a.nLoopStart = low32(readFileInt(v));
  else if (sameText(view, "LOOPEND")) { a.nLoopEnd = low32(readFileInt(v)); a.bContainsLoop = true; }
  else if (sameText(view, "LOOPXFADETIME")) a.nLoopXFadeTime = low32(readFileInt(v));
  else if (sameText(view, "NUMLOOPS")) a.nNumLoops = low32(readFileInt(v));
  else if (sameText(view, "LOOPLINKED")) a.bLoopLinked = stringToBoolean(v);
  else if (sameText(view, "LOGICALDEV")) {
    // Only a device of the audio outputs of the production being read is
    // taken (for an import, that production's, not the open one's).
    const auto& outs = prod.aAudioLogicalDevs;
    if (slot && !v.empty() && std::any_of(outs.begin(), outs.end(), [&](const auto& d) { return d.sLogicalDev == v; }))
      a.sLogicalDev[n] = v;
  }
  // Older files name a MIDI file's output as it stands, not as an audio output.
  else if (sameText(view, "MIDILOGICALDEV")) a.sLogicalDev[0] = v;
  else if (sameText(view, "TRACKS")) { if (slot) a.sTracks[n] = v; }
  else if (sameText(view, "DBTRIM")) {
    if (slot) { a.sDBTrim[n] = v; a.fTrimFactor[n] = dbTrimStringToFactor(v); }
  }
  else if (sameText(view, "DBLEVEL")) {
    if (slot) {
      // The saved level too: opening the item starts it from the saved one.
      a.sDBLevel[n] = cfv::levelAsRead(v);
      a.fBVLevel[n] = a.fSavedBVLevel[n] = dbStringToLevel(a.sDBLevel[n]);
    }
  }
  // Both pans: the writers store the saved one.
  else if (sameText(view, "PAN")) { if (slot) a.fPan[n] = a.fSavedPan[n] = panStringToPan(v); }
  else if (sameText(view, "INPUTLOGICALDEV")) { if (slot) a.sInputLogicalDev[n] = v; }
  else if (sameText(view, "INPUTOFF")) { if (slot) a.bInputOff[n] = stringToBoolean(v); }
  else if (sameText(view, "INPUTDBLEVEL")) {
    if (slot) {
      a.sInputDBLevel[n] = cfv::levelAsRead(v);
      a.fInputBVLevel[n] = dbStringToLevel(a.sInputDBLevel[n]);
    }
  }
  else if (sameText(view, "LVLPTLVLSELA")) a.nLvlPtLvlSel = encodeLvlPtLvlSel(v);
  else if (sameText(view, "PLRELLEVEL")) a.fRelLevel = cfv::relLevelAsRead(v);
  else if (sameText(view, "PLTRANSTYPE")) a.nTransType = encodeTransType(lowerCaseText(v));
  else if (sameText(view, "PLTRANSTIME")) a.nTransTime = low32(readFileInt(v));
  else if (sameText(view, "LVLPTPANSELA")) a.nLvlPtPanSel = encodeLvlPtPanSel(v);
  else return applyItemPositionTag(a, base, v);
  return true;
}

bool applyFileDataTag(tyFileData& f, const std::string& base, const std::string& v) {
  // Compared as a view: the lengths first, so most names cost no comparison.
  const std::string_view view = base;
  if (sameText(view, "FILEMODIFIED")) f.sFileModified = v;
  else if (sameText(view, "FILESIZE")) f.qFileSize = readFileInt(v);
  else if (sameText(view, "FILETYPE")) f.sFileType = v;
  else if (sameText(view, "FILETITLE")) f.sFileTitle = v;
  else if (sameText(view, "FILEDURATION")) f.nFileDuration = low32(readFileInt(v));
  else if (sameText(view, "FILECHANNELS")) f.nFileChannels = low32(readFileInt(v));
  else if (sameText(view, "DIMENSIONS")) {
    size_t x = v.find('x');
    if (x != std::string::npos && x >= 1) {
      f.nSourceWidth = low32(readFileInt(v.substr(0, x)));
      f.nSourceHeight = low32(readFileInt(v.substr(x + 1)));
      if (f.nSourceWidth == 0 || f.nSourceHeight == 0) {
        f.nSourceWidth = grFileDataDef.nSourceWidth;
        f.nSourceHeight = grFileDataDef.nSourceHeight;
      }
    }
  }
  else return false;
  return true;
}

namespace {

bool startsNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

std::string withSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

// The path a placeholder begins, to its closing quote when it stands in
// quotes, else to the next blank, with its backslashes as "/": in a
// program's parameters only such a path is one.
void appendPlacedPath(std::string& out, std::string_view text, size_t& p) {
  const bool bQuoted = std::count(out.begin(), out.end(), '"') % 2 == 1;
  for (; p < text.size() && text[p] != '"' && text[p] != '$' && (bQuoted || text[p] != ' '); ++p)
    out += text[p] == '\\' ? '/' : text[p];
}

}  // namespace

std::string decodeFileName(const std::string& stored, bool bPrimary, bool bSlashes, bool bAltFolder) {
  std::string out;
  const std::string& folder = bAltFolder ? gsSaveFolder : bPrimary ? gsCueFolder : gs2ndCueFolder;
  out.reserve(stored.size() + folder.size() + 1);
  const std::string_view text = stored;
  size_t p = 0;
  bool expanded = false;
  // The text between placeholders is copied a run at a time.
  while (p < text.size()) {
    const size_t dollar = text.find('$', p);
    out.append(text.substr(p, dollar == std::string_view::npos ? std::string_view::npos : dollar - p));
    if (dollar == std::string_view::npos) break;
    p = dollar;
    if (startsNoCase(text.substr(p), "$(cue)")) {
      out += folder;
      if (!folder.empty() && folder.back() != '/') out += '/';
      p += 6;
      if (p < stored.size() && (stored[p] == '\\' || stored[p] == '/')) ++p;
      if (!bSlashes) appendPlacedPath(out, text, p);
      expanded = true;
    } else {
      out += stored[p++];
    }
  }
  // Every other placeholder begins with "$".
  // The initial folder is the one the preferences name, also while it is
  // missing: a file in it is looked for there, and saved as being there.
  if (!expanded && !out.empty() && out[0] == '$') {
    struct Place { std::string_view word; const std::string& folder; };
    const std::string sDocuments = documentsFolder();
    const Place places[] = {{"$(initdir)", namedInitDir()},
                            {"$(init)", namedInitDir()},
                            {"$(apppath)", gsAppPath},
                            {"$(mydocs)", sDocuments}};
    for (const auto& pl : places)
      if (startsNoCase(out, pl.word)) {
        std::string rest = out.substr(pl.word.size());
        if (!rest.empty() && (rest[0] == '\\' || rest[0] == '/')) rest.erase(0, 1);
        std::string placed;
        size_t q = 0;
        if (!bSlashes) appendPlacedPath(placed, rest, q);
        out = withSlash(pl.folder) + placed + rest.substr(q);
        break;
      }
  }
  if (bSlashes)
    for (char& c : out)
      if (c == '\\') c = '/';
  return out;
}
