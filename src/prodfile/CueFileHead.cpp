// The production header element: its title, identity, version, the audio,
// video-audio, video-capture and live-input devices, and the production's
// defaults, options and time profiles (the other device blocks have a file
// of their own).
#include <algorithm>
#include <cstdio>
#include <string_view>

#include "common/Codecs.h"
#include "common/Labels.h"
#include "common/Levels.h"
#include "common/StringUtils.h"
#include "model/CueCommon.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/CueFileHeadDevs.h"
#include "prodfile/CueFileValues.h"
#include "startup/Defaults.h"
#include "startup/Globals.h"

// Writes the global production's header as the Head element and puts the tags of such an element
// back into a working header, one at a time. unloadProd walks grProd with grProdDef beside it and
// leaves out many values that equal their default, so the tags have to be applied to a header that
// already holds those defaults. applyHeadTag takes an upper-cased tag name, a slot number and the
// content, and often stores a text together with the number worked out from it. Tag names, slot
// numbering and special texts such as "(no change)" must stay the same in both functions.
bool gbNeedsCurrFormatSave = false;
std::function<std::string()> gfnCalcProdId;

// The test for a target comes first because calling an empty std::function throws.
std::string newProdId() { return gfnCalcProdId ? gfnCalcProdId() : calcProdId(); }

namespace {

using cfv::boolText;
using cfv::levelAsRead;
using cfv::low32;
std::string str(int n) { return cfv::intText(n); }

// The writer compares these texts, not the floats, so levels that agree to three decimals count as
// equal: 0.5004 and 0.5 both give "0.500", and the tag is left out.
std::string previewLevelText(float f) {
  // -1 is the mark for "leave the level alone", not a level. applyHeadTag turns exactly this text
  // back into -1, so the wording is part of the file format. The exact float comparison works
  // because the mark is stored as the literal -1.0f.
  if (f == -1.0f) return "(no change)";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(f));
  return buf;
}


}  // namespace

// Reads grProd and leaves it as it is: an export replaces only the title and the id in what is
// written, and a new id reaches the caller through the return value alone. Within this function
// the old format changes just the version lines.
std::string unloadProd(tyXMLOut& file, bool bExport, const std::string& sExportTitle,
                       bool bNewProdId) {
  const tyProd& p = grProd;
  const tyProd& d = grProdDef;
  writeTag(file, "Head");
  writeTagWithContent(file, "Title", bExport ? sExportTitle : p.sTitle);
  std::string id = p.sProdId;
  // An export gets an id of its own even when bNewProdId is false, so it does not share the id of
  // the open production.
  if (bExport || bNewProdId) id = newProdId();
  // With no id there is no tag at all, and the reader then leaves the id of its working header as
  // it was.
  if (!id.empty()) writeTagWithContent(file, "ProdId", id);
  if (gbSaveInOldFormat) {
    writeTagWithContent(file, "Version", "10.9.0");
  } else {
    writeTagWithContent(file, "Version", JIX_VERSION);
    writeTagWithContent(file, "Build", str(grBuild.nBuildDate));
  }
  // A numbered device is read back into the slot of its number, which counts
  // the devices written: a tag left out stands for that slot's default, so
  // it is compared with that one, not with the default of the slot it came from.
  int nAudio = -1, nMidi = -1;
  // Example: with audio devices in slots 0 and 3 and nothing between them, the file gets
  // PRLogicalDev0 and PRLogicalDev1, and the trim from slot 3 is compared with the default of slot
  // 1. The next load has the devices in slots 0 and 1.
  for (const tyAudioLogicalDev& a : p.aAudioLogicalDevs) {
    if (a.sLogicalDev.empty()) continue;
    if (a.nDevType == 0) {
      // The counter moves only for a device that is written, so it never passes the slot being
      // visited. The increment has to stay ahead of every use of the number below.
      const tyAudioLogicalDev& ad = d.aAudioLogicalDevs[++nAudio];
      const std::string n = str(nAudio);
      writeTagWithContent(file, "PRLogicalDev" + n, a.sLogicalDev);
      // Written even when it equals the default. Without this tag the reader would keep the slot's
      // default count, or take 2 where that is 0.
      writeTagWithContent(file, "PRNumChans" + n, str(a.nNumChans));
      writeTagIfReqd(file, "PRAutoIncludeDev" + n, boolText(a.bAutoInclude), boolText(ad.bAutoInclude));
      writeTagIfReqd(file, "DfltDBTrim" + n, a.sDfltDBTrim, ad.sDfltDBTrim);
      // The level goes out unconditionally, unlike the trim above and the pan below, so it does
      // not depend on the defaults in force at the next load.
      writeTagWithContent(file, "DfltDBLevel" + n, unloadDBLevel(a.sDfltDBLevel));
      // Compared as slider text, so two pans that give the same text count as equal and the tag is
      // left out.
      writeTagIfReqd(file, "DfltPan" + n, panToSliderValueString(a.fDfltPan),
                     panToSliderValueString(ad.fDfltPan));
    } else if (a.nDevType == 1) {
      // These devices share the array with the audio outputs but are numbered on their own: an
      // audio, a MIDI and another audio device become PRLogicalDev0, PRMidiLogicalDev0 and
      // PRLogicalDev1.
      writeTagWithContent(file, "PRMidiLogicalDev" + str(++nMidi), a.sLogicalDev);
    }
  }
  writeTagIfReqd(file, "TestDBLevel", p.sTestDBLevel, d.sTestDBLevel);
  writeNameIfReqd(file, "OutputDevForLiveTest", p.sOutputDevForLiveTest, d.sOutputDevForLiveTest);
  // A missing preview device reads as audio output device 0, so naming that
  // device is left out as well: a read and a second save change nothing.
  if (p.sPreviewDevice != p.aAudioLogicalDevs[0].sLogicalDev)
    writeNameIfReqd(file, "PreviewDevice", p.sPreviewDevice, d.sPreviewDevice);
  writeTagIfReqd(file, "PreviewLevel", previewLevelText(p.fPreviewLevel),
                 previewLevelText(d.fPreviewLevel));
  // Counts the video-audio devices written. If it is still -1 after the loop, none was named,
  // which the check after the loop relies on.
  int n = -1;
  for (const tyVidAudLogicalDev& v : p.aVidAudLogicalDevs) {
    if (v.sLogicalDev.empty()) continue;
    // Same numbering rule as for the audio devices: the default is that of the slot the device
    // will be read into.
    const tyVidAudLogicalDev& vd = d.aVidAudLogicalDevs[++n];
    const std::string k = str(n);
    writeTagWithContent(file, "PRVidAudLogicalDev" + k, v.sLogicalDev);
    writeTagIfReqd(file, "PRAutoIncludeVidAud" + k, boolText(v.bAutoInclude), boolText(vd.bAutoInclude));
    writeTagIfReqd(file, "DfltVidAudDBTrim" + k, v.sDfltDBTrim, vd.sDfltDBTrim);
    writeTagWithContent(file, "DfltVidAudDBLevel" + k, unloadDBLevel(v.sDfltDBLevel));
    writeTagIfReqd(file, "DfltVidAudPan" + k, panToSliderValueString(v.fDfltPan),
                   panToSliderValueString(vd.fDfltPan));
  }
  // A new production has a video-audio device, which a file naming none
  // would bring back: an empty first name says the production has none.
  if (n == -1 && !d.aVidAudLogicalDevs[0].sLogicalDev.empty())
    writeTagWithContent(file, "PRVidAudLogicalDev0", "");
  // The counter is used again for the next two groups and must go back to -1 before each, or their
  // numbers would not start at 0.
  n = -1;
  for (const tyVidCapLogicalDev& v : p.aVidCapLogicalDevs) {
    if (v.sLogicalDev.empty()) continue;
    const std::string k = str(++n);
    writeTagWithContent(file, "PRVidCapLogicalDev" + k, v.sLogicalDev);
    writeTagIfReqd(file, "PRAutoIncludeVidCap" + k, boolText(v.bAutoInclude),
                   boolText(d.aVidCapLogicalDevs[n].bAutoInclude));
  }
  n = -1;
  for (const tyLiveInputLogicalDev& l : p.aLiveInputLogicalDevs) {
    // A name of blanks only is skipped without using up a number. The reader ignores such a name
    // too, so writing it would leave a gap in the slots.
    if (l.nDevType == -1 || trimBlanks(l.sLogicalDev).empty()) continue;
    const std::string k = str(++n);
    writeTagWithContent(file, "PRInputLogicalDev" + k, l.sLogicalDev);
    writeTagWithContent(file, "PRNumInputChans" + k, str(l.nNumInputChans));
  }
  unloadProdDevBlocks(file, p, d);
  writeTagIfReqd(file, "CueLabelIncrement", str(p.nCueLabelIncrement), str(d.nCueLabelIncrement));
  writeTagIfReqd(file, "LabelsFrozen", boolText(p.bLabelsFrozen), boolText(d.bLabelsFrozen));
  writeTagIfReqd(file, "LabelsUCase", boolText(p.bLabelsUCase), boolText(d.bLabelsUCase));
  writeTagIfReqd(file, "EnableMidiCue", boolText(p.bEnableMidiCue), boolText(d.bEnableMidiCue));
  writeTagIfReqd(file, "DefDMXFadeTime", str(p.nDefDMXFadeTime), str(d.nDefDMXFadeTime));
  writeTagIfReqd(file, "DefFadeInTime", str(p.nDefFadeInTime), str(d.nDefFadeInTime));
  writeTagIfReqd(file, "DefFadeInTimeI", str(p.nDefFadeInTimeI), str(d.nDefFadeInTimeI));
  writeTagIfReqd(file, "DefFadeOutTime", str(p.nDefFadeOutTime), str(d.nDefFadeOutTime));
  writeTagIfReqd(file, "DefFadeOutTimeI", str(p.nDefFadeOutTimeI), str(d.nDefFadeOutTimeI));
  writeTagIfReqd(file, "DefLoopXFadeTime", str(p.nDefLoopXFadeTime), str(d.nDefLoopXFadeTime));
  writeTagIfReqd(file, "DefSFRTimeOverride", str(p.nDefSFRTimeOverride), str(d.nDefSFRTimeOverride));
  writeTagIfReqd(file, "DefOutputScreen", str(p.nDefOutputScreen), str(d.nDefOutputScreen));
  writeTagIfReqd(file, "PreLoadNextManualOnly", boolText(p.bPreLoadNextManualOnly),
                 boolText(d.bPreLoadNextManualOnly));
  writeTagIfReqd(file, "NoPreLoadVideoHotkeys", boolText(p.bNoPreLoadVideoHotkeys),
                 boolText(d.bNoPreLoadVideoHotkeys));
  writeTagIfReqd(file, "StopAllInclHib", boolText(p.bStopAllInclHib), boolText(d.bStopAllInclHib));
  writeTagIfReqd(file, "VisualWarning", str(p.nVisualWarning), str(d.nVisualWarning));
  writeTagIfReqd(file, "VisualWarningFormat", str(p.nVisualWarningFormat), str(d.nVisualWarningFormat));
  // Run mode, grid click action and focus point are stored as words, which the matching encode
  // functions turn back into numbers on reading. A changed word in a decode function therefore
  // needs the same change in its encode function, and files already saved still hold the old word.
  writeTagIfReqd(file, "RunMode", decodeRunMode(p.nRunMode), decodeRunMode(d.nRunMode));
  writeTagIfReqd(file, "MaxDBLevel", str(p.nMaxDBLevel), str(d.nMaxDBLevel));
  writeTagIfReqd(file, "MasterDBVolume", p.sMasterDBVolume, d.sMasterDBVolume);
  writeTagIfReqd(file, "MVIncrements", str(p.nMVIncrements), str(d.nMVIncrements));
  writeTagIfReqd(file, "GridClickAction", decodeGridClickAction(p.nGridClickAction),
                 decodeGridClickAction(d.nGridClickAction));
  // Empty profiles are dropped and the rest move up: "", "A", "B" are written as TimeProfile0 and
  // TimeProfile1. The default compared is that of the new position t, since a tag left out is
  // filled from there on reading.
  int t = 0;
  for (size_t i = 0; i < p.sTimeProfile.size(); ++i) {
    if (p.sTimeProfile[i].empty()) continue;
    writeTagIfReqd(file, "TimeProfile" + str(t), p.sTimeProfile[i], d.sTimeProfile[t]);
    ++t;
  }
  writeTagIfReqd(file, "DefaultTimeProfile", p.sDefaultTimeProfile, d.sDefaultTimeProfile);
  // The day number is the array index and is not closed up like the profiles, so each day keeps
  // its place even when others are left out.
  for (int day = 0; day < 7; ++day)
    writeTagIfReqd(file, "DefaultTimeProfileForDay" + str(day), p.sDefaultTimeProfileForDay[day],
                   d.sDefaultTimeProfileForDay[day]);
  writeTagIfReqd(file, "ResetTOD", str(p.nResetTOD), str(d.nResetTOD));
  // Written whether or not it equals the default.
  writeTagWithContent(file, "FocusPoint", decodeFocusPoint(p.nFocusPoint));
  writeTagIfReqd(file, "ProdTimerSaveHist", boolText(p.bProdTimerSaveHist),
                 boolText(d.bProdTimerSaveHist));
  writeTagIfReqd(file, "ProdTimerTimeStampHist", boolText(p.bProdTimerTimeStampHist),
                 boolText(d.bProdTimerTimeStampHist));
  writeUnTag(file, "Head");
  return id;
}

// Changes only what the tag names; everything else in h keeps its value. The result tells whether
// the name is known, not whether the content was used: a slot out of range or an ignored empty
// value still gives true.
bool applyHeadTag(tyProd& h, const std::string& base, int n, const std::string& v) {
  // Compared as a view: the lengths first, so most names cost no comparison.
  const std::string_view view = base;
  // Has to be asked before any array is indexed with n, because the number comes from the file.
  // Negative numbers are refused as well.
  auto inRange = [n](size_t size) { return n >= 0 && static_cast<size_t>(n) < size; };
  // A production without an id keeps none until it is saved with one: a new
  // id at every load would name another device-map file each time.
  if (view == "PRODID") h.sProdId = v;
  else if (view == "PRLOGICALDEV") {
    if (!inRange(h.aAudioLogicalDevs.size())) return true;
    tyAudioLogicalDev& a = h.aAudioLogicalDevs[n];
    // A blank name is stored too, but gets no device id or type, and the writer later skips the
    // slot if the name is empty.
    a.sLogicalDev = v;
    if (!trimBlanks(v).empty()) {
      // Ids are handed out afresh from the global counter at each read, so the same device has
      // another id after a reload. Links that must outlast a load have to go by name.
      a.nDevId = ++gnLastDevId;
      // unloadProd chooses between PRLogicalDev and the MIDI tag by this type.
      a.nDevType = 0;
      // Fills in a count only where there is none, so a PRNumChans tag counts whether it comes
      // before or after the name.
      if (a.nNumChans == 0) a.nNumChans = 2;
    }
  } else if (view == "PRNUMCHANS") {
    if (inRange(h.aAudioLogicalDevs.size())) h.aAudioLogicalDevs[n].nNumChans = low32(readFileInt(v));
  } else if (view == "PRAUTOINCLUDEDEV") {
    if (inRange(h.aAudioLogicalDevs.size())) h.aAudioLogicalDevs[n].bAutoInclude = stringToBoolean(v);
  } else if (view == "DFLTDBTRIM") {
    // Empty content leaves the default trim standing. Otherwise the text and its factor are set
    // together, as the writer saves only the text.
    if (inRange(h.aAudioLogicalDevs.size()) && !v.empty()) {
      h.aAudioLogicalDevs[n].sDfltDBTrim = v;
      h.aAudioLogicalDevs[n].fDfltTrimFactor = dbTrimStringToFactor(v);
    }
  } else if (view == "DFLTDBLEVEL") {
    if (inRange(h.aAudioLogicalDevs.size()) && !v.empty()) {
      h.aAudioLogicalDevs[n].sDfltDBLevel = levelAsRead(v);
      // Worked out from the text just stored, not from v, so that the text and the number agree
      // after levelAsRead.
      h.aAudioLogicalDevs[n].fDfltBVLevel = dbStringToLevel(h.aAudioLogicalDevs[n].sDfltDBLevel);
    }
  } else if (view == "DFLTPAN") {
    if (inRange(h.aAudioLogicalDevs.size()) && !v.empty())
      h.aAudioLogicalDevs[n].fDfltPan = panStringToPan(v);
  } else if (view == "PRVIDAUDLOGICALDEV") {
    if (!inRange(h.aVidAudLogicalDevs.size())) return true;
    // A reference, so that a blank name can replace the whole slot at once: trim, level and pan go
    // with the name. This is the reading side of the empty PRVidAudLogicalDev0 that unloadProd
    // writes for a production without such devices.
    tyVidAudLogicalDev& a = h.aVidAudLogicalDevs[n];
    // No name: the slot is free, also the first one, named in a new production.
    if (trimBlanks(v).empty()) a = grProdDef.aVidAudLogicalDevs.back();
    // Comes after the reset, which would overwrite it.
    a.sLogicalDev = v;
    if (!trimBlanks(v).empty()) {
      a.nDevId = ++gnLastDevId;
      a.nDevType = 2;
      if (a.nNumChans == 0) a.nNumChans = 2;
    }
  } else if (view == "PRAUTOINCLUDEVIDAUD") {
    if (inRange(h.aVidAudLogicalDevs.size())) h.aVidAudLogicalDevs[n].bAutoInclude = stringToBoolean(v);
  } else if (view == "DFLTVIDAUDDBTRIM") {
    if (inRange(h.aVidAudLogicalDevs.size()) && !v.empty()) {
      h.aVidAudLogicalDevs[n].sDfltDBTrim = v;
      h.aVidAudLogicalDevs[n].fDfltTrimFactor = dbTrimStringToFactor(v);
    }
  } else if (view == "DFLTVIDAUDDBLEVEL") {
    if (inRange(h.aVidAudLogicalDevs.size()) && !v.empty()) {
      h.aVidAudLogicalDevs[n].sDfltDBLevel = levelAsRead(v);
      h.aVidAudLogicalDevs[n].fDfltBVLevel = dbStringToLevel(h.aVidAudLogicalDevs[n].sDfltDBLevel);
    }
  } else if (view == "DFLTVIDAUDPAN") {
    if (inRange(h.aVidAudLogicalDevs.size()) && !v.empty())
      h.aVidAudLogicalDevs[n].fDfltPan = panStringToPan(v);
  } else if (view == "PRVIDCAPLOGICALDEV") {
    if (!inRange(h.aVidCapLogicalDevs.size())) return true;
    tyVidCapLogicalDev& c = h.aVidCapLogicalDevs[n];
    c.sLogicalDev = v;
    // A capture device needs only an id and a type; no channel count is kept in step here as for
    // the audio groups.
    if (!trimBlanks(v).empty()) {
      c.nDevId = ++gnLastDevId;
      c.nDevType = 3;
    }
  } else if (view == "PRAUTOINCLUDEVIDCAP") {
    // Written by the writer; read back as well so the flag survives a save.
    if (inRange(h.aVidCapLogicalDevs.size())) h.aVidCapLogicalDevs[n].bAutoInclude = stringToBoolean(v);
  } else if (view == "PRINPUTLOGICALDEV") {
    // Unlike the groups above, a blank name leaves the slot untouched instead of being stored.
    if (!inRange(h.aLiveInputLogicalDevs.size()) || trimBlanks(v).empty()) return true;
    tyLiveInputLogicalDev& l = h.aLiveInputLogicalDevs[n];
    // Stored without outer blanks, whereas audio, video-audio and capture names keep theirs.
    l.sLogicalDev = trimBlanks(v);
    l.nDevId = ++gnLastDevId;
    // The writer passes over live inputs of type -1, so a named input needs a type to be saved
    // again.
    l.nDevType = 13;
    if (l.nNumInputChans == 0) l.nNumInputChans = 1;
  } else if (view == "PRNUMINPUTCHANS") {
    // A live input is mono or stereo, the two counts its row offers: a
    // hand-edited count outside them is read as the nearest, so that a named
    // input never plays or shows a count the editor would refuse.
    if (inRange(h.aLiveInputLogicalDevs.size())) {
      tyLiveInputLogicalDev& l = h.aLiveInputLogicalDevs[n];
      // 7 becomes 2 and -3 becomes 0; the next line then deals with the 0.
      l.nNumInputChans = std::clamp(low32(readFileInt(v)), 0, 2);
      // A named input gets at least one channel. An unnamed slot may keep 0, and the name tag
      // raises it to 1 when it arrives later, so both orders of the two tags end the same.
      if (l.nNumInputChans == 0 && !l.sLogicalDev.empty()) l.nNumInputChans = 1;
    }
  } else if (view == "TESTDBLEVEL") {
    h.sTestDBLevel = levelAsRead(v);
    h.fTestToneLevel = dbStringToLevel(h.sTestDBLevel);
  }
  else if (view == "OUTPUTDEVFORLIVETEST") h.sOutputDevForLiveTest = v;
  else if (view == "PREVIEWDEVICE") h.sPreviewDevice = v;
  else if (view == "PREVIEWLEVEL")
    h.fPreviewLevel = v == "(no change)" ? -1.0f : std::strtof(convertDecimalPoint(v).c_str(), nullptr);
  else if (view == "CUELABELINCREMENT") {
    // An increment below 1 would give each new cue the label of the cue
    // before it, or a lower one, and no cue could be added: the default
    // stands in for it.
    const int n = low32(readFileInt(v));
    // This n is the increment read and hides the slot number of the same name.
    h.nCueLabelIncrement = n >= 1 ? n : grProdDef.nCueLabelIncrement;
  }
  else if (view == "LABELSFROZEN") h.bLabelsFrozen = stringToBoolean(v);
  else if (view == "LABELSUCASE") h.bLabelsUCase = stringToBoolean(v);
  else if (view == "ENABLEMIDICUE") h.bEnableMidiCue = stringToBoolean(v);
  else if (view == "DEFDMXFADETIME") h.nDefDMXFadeTime = low32(readFileInt(v));
  else if (view == "DEFFADEINTIME") h.nDefFadeInTime = low32(readFileInt(v));
  else if (view == "DEFFADEINTIMEI") h.nDefFadeInTimeI = low32(readFileInt(v));
  else if (view == "DEFFADEOUTTIME") h.nDefFadeOutTime = low32(readFileInt(v));
  else if (view == "DEFFADEOUTTIMEI") h.nDefFadeOutTimeI = low32(readFileInt(v));
  else if (view == "DEFLOOPXFADETIME") h.nDefLoopXFadeTime = low32(readFileInt(v));
  else if (view == "DEFSFRTIMEOVERRIDE") h.nDefSFRTimeOverride = low32(readFileInt(v));
  else if (view == "DEFOUTPUTSCREEN") h.nDefOutputScreen = low32(readFileInt(v));
  else if (view == "PRELOADNEXTMANUALONLY") h.bPreLoadNextManualOnly = stringToBoolean(v);
  else if (view == "NOPRELOADVIDEOHOTKEYS") h.bNoPreLoadVideoHotkeys = stringToBoolean(v);
  else if (view == "STOPALLINCLHIB") h.bStopAllInclHib = stringToBoolean(v);
  else if (view == "VISUALWARNING") h.nVisualWarning = low32(readFileInt(v));
  else if (view == "VISUALWARNINGFORMAT") h.nVisualWarningFormat = low32(readFileInt(v));
  else if (view == "RUNMODE") h.nRunMode = encodeRunMode(v);
  else if (view == "MAXDBLEVEL") h.nMaxDBLevel = low32(readFileInt(v));
  else if (view == "MASTERDBVOLUME") {
    h.sMasterDBVolume = readDBLevel(v);
    // Must follow the line above, since the level is taken from the converted text.
    h.fMasterLevel = dbStringToLevel(h.sMasterDBVolume);
  }
  else if (view == "MVINCREMENTS") {
    // The step follows the increments, as the editor sets them together.
    h.nMVIncrements = low32(readFileInt(v));
    h.fMVIncrementDB = masterFaderStepDB(h.nMVIncrements);
  }
  else if (view == "GRIDCLICKACTION") h.nGridClickAction = encodeGridClickAction(v);
  else if (view == "TIMEPROFILE") { if (inRange(h.sTimeProfile.size())) h.sTimeProfile[n] = v; }
  else if (view == "DEFAULTTIMEPROFILE") h.sDefaultTimeProfile = v;
  else if (view == "DEFAULTTIMEPROFILEFORDAY") {
    // Days outside the array are ignored, so a file cannot write past its end.
    if (inRange(h.sDefaultTimeProfileForDay.size())) h.sDefaultTimeProfileForDay[n] = v;
  }
  else if (view == "RESETTOD") h.nResetTOD = low32(readFileInt(v));
  else if (view == "FOCUSPOINT") h.nFocusPoint = encodeFocusPoint(v);
  else if (view == "PRODTIMERSAVEHIST") h.bProdTimerSaveHist = stringToBoolean(v);
  else if (view == "PRODTIMERTIMESTAMPHIST") h.bProdTimerTimeStampHist = stringToBoolean(v);
  else return false;
  // Reached by every known name that did not return earlier, also when its value was passed over.
  return true;
}
