// Older tags and keywords of the production file: most are current tags
// under another name; the rest set what they meant in the current records.
#include "prodfile/CueFileOldTags.h"

#include <cstdint>
#include <string_view>

#include "audio/VUDisplay.h"
#include "common/Codecs.h"
#include "common/Levels.h"
#include "control/DMX.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/CueFileValues.h"
#include "startup/Defaults.h"

namespace {

struct tyRename {
  std::string_view sOld;  // views, so that a comparison starts with the lengths
  std::string_view sNew;
};

constexpr tyRename kRenames[] = {
    {"RS232DEV", "CMLOGICALDEV"},       {"SUBLOGICALDEV", "PLLOGICALDEV"},
    {"PLCONTINUOUS", "PLREPEAT"},       {"SUBCONTINUOUS", "PLREPEAT"},
    {"MTCDELAY", "MTCPREROLL"},         {"SUBCUEDELAY", "RELSTARTTIME"},
    {"STOPCUE", "SFRCUE"},              {"STOPCUETYPE", "SFRCUETYPE"},
    {"TELNETADDCR", "RS232ADDCR"},      {"TELNETADDLF", "RS232ADDLF"},
    {"TELNETDATA", "RS232DATA"},        {"TELNETENTRYMODE", "RS232ENTRYMODE"},
};

void convertToLighting(tyOldDMXReadState& st, tySub& sub, const std::string& msgDev) {
  st.bConverted = true;
  sub.sSubType = "K";
  sub.bSubTypeK = true;
  sub.bSubTypeM = false;
  sub.sLTLogicalDev = msgDev;
  sub.nLTDevType = 4;  // DMX out
}

// The item the channel and value tags of an older sub-cue fill.
tyDMXSendItem* currentOldItem(tySub& sub) {
  const int i = sub.nLTDMXItemCount - 1;
  return i >= 0 && i < JIX_MAX_DMX_ITEM ? &sub.aDMXSendItem[i] : nullptr;
}

}  // namespace

bool gbCueFileHasOldDMXItems = false;

void currentTagForm(std::string& base, std::string& value) {
  // Every tag passes the list: a name whose length or first letter no older
  // name has (one bit each) is not looked for; the others are compared as
  // views, the first letters before the call of the comparison.
  static constexpr unsigned kOldLengths = [] {
    unsigned m = 0;
    for (const tyRename& r : kRenames) m |= 1u << r.sOld.size();
    return m;
  }();
  static constexpr uint64_t kOldFirsts = [] {
    uint64_t m = 0;
    for (const tyRename& r : kRenames) m |= uint64_t{1} << (r.sOld[0] & 63);
    return m;
  }();
  if (base.size() < 32 && (kOldLengths >> base.size() & 1u) && (kOldFirsts >> (base[0] & 63) & 1u))
    for (const tyRename& r : kRenames)
      if (base.size() == r.sOld.size() && base[0] == r.sOld[0] && cfv::sameText(base, r.sOld)) {
        base = r.sNew;
        break;
      }
  if (cfv::sameText(base, "MSMSGTYPE")) {
    if (value == "BRS") value = "PC128";
    else if (value == "PC") value = "PC127";
  }
}

bool applyOlderTag(tyCue& cue, tySub& sub, tyAud* item, tyProd& head, const std::string& base,
                   int n, const std::string& v, bool bPrimary) {
  // Compared as a view: the lengths first, so most names cost no comparison.
  const std::string_view view = base;
  if (view == "CUETYPE") sub.sSubType = upperCaseText(v);  // in any case, as SubType
  else if (view == "REPEATAT") {
    if (!item) return false;
    item->nLoopEnd = cfv::intValue(v);
    item->nLoopStart = -3;  // from the start of the file
    // A repeat point is a loop end, as LoopEnd's is. The player loops at any
    // loop end, so without the flag the item would loop with no loop shown or
    // released, and lose it at a save. A point that names no position is none.
    if (item->nLoopEnd > 0 || item->nLoopEnd == JIX_TIME_END) item->bContainsLoop = true;
  }
  // The content is not examined: the tag's presence hid the cue.
  else if (view == "HIDECUE" || view == "HIDECUEPANEL") {
    if (cue.nHideCueOpt == grCueDef.nHideCueOpt) cue.nHideCueOpt = view == "HIDECUE" ? 2 : 1;
  }
  else if (view == "PRLOGICALDEVTYPE") {
    if (n >= 0 && static_cast<size_t>(n) < head.aAudioLogicalDevs.size())
      head.aAudioLogicalDevs[n].nDevType = encodeDevType(v);
  }
  // Older files gave an output's size as the speaker layout it played on.
  else if (view == "PRSPEAKER") {
    if (n < 0 || static_cast<size_t>(n) >= head.aAudioLogicalDevs.size()) return true;
    // The layouts are fixed texts: a production read before the audio layer
    // has started (or on a computer without audio devices) still finds them.
    if (gnMaxOutputIndex < 0) buildOutputArray();
    const int nOutput = getOutputArrayIndexForSpeakerDesc(v);
    // "(Device not available)" says only that the computer that saved the
    // production lacked the device, not how wide the output is: taking its 0
    // channels would leave the output without a device in any new device
    // map, so the output keeps the channels it has.
    if (nOutput >= 0 && getOutput(nOutput).nChannels > 0)
      head.aAudioLogicalDevs[n].nNumChans = getOutput(nOutput).nChannels;
  }
  else if (view == "DEFSFRACTION") head.nDefSFRAction = encodeSFRAction(v);
  else if (view == "GUISPEEDLIMITER") head.nGUISpeedLimiter = cfv::intValue(v);
  else if (view == "VIDAUDTESTDBLEVEL") {
    head.sVidAudTestDBLevel = cfv::levelAsRead(v);
    head.fVidAudTestLevel = dbStringToLevel(head.sVidAudTestDBLevel);
  }
  else if (view == "VIDAUDTESTFILE") head.sVidAudTestFile = decodeFileName(v, bPrimary, true, false);
  else return false;
  return true;
}

bool applyOldDMXSendTag(tyOldDMXReadState& st, tySub& sub, const std::string& base,
                        const std::string& v, const std::string& msgDev) {
  // Compared as a view: the lengths first, so most names cost no comparison.
  const std::string_view view = base;
  tyDMXSendItem* item = currentOldItem(sub);
  if (view == "CSDMXALLFADE") {
    if (stringToBoolean(v)) sub.nLTFadeOutOthersAction = 2;
    convertToLighting(st, sub, msgDev);
  } else if (view == "CSDMXALLFADETIME") {
    sub.nLTFadeOutOthersUserTime = cfv::intValue(v);
    convertToLighting(st, sub, msgDev);
  } else if (view == "CSDMXITEM") {
    gbCueFileHasOldDMXItems = true;
    // Items of this kind are kept only by a lighting sub-cue.
    if (sub.sSubType == "M") convertToLighting(st, sub, msgDev);
    if (sub.nLTDMXItemCount < JIX_MAX_DMX_ITEM) {
      tyDMXSendItem& next = sub.aDMXSendItem[sub.nLTDMXItemCount++];
      next = tyDMXSendItem{};
      next.bDMXNotation = true;
      next.nItemFlags = 1;  // written back as "@dmx"
      next.nFadeTime = 0;   // set at once unless the item says it fades
    }
  } else if (view == "CSDMXCHANNEL" || view == "CSDMXCHANNELS") {
    if (item) item->sChannels = v;
  } else if (view == "CSDMXVALUE") {
    if (item) item->nDMXValue = item->nValueAsEntered = static_cast<int16_t>(cfv::intValue(v));
  } else if (view == "CSDMXFADE" || view == "LTDMXFADEOUTOTHERS") {
    // A fading item takes the sub-cue's default fade.
    if (item) item->nFadeTime = stringToBoolean(v) ? -2 : 0;
  } else if (view == "CSDMXFADETIME" || view == "LTDMXFADEOUTOTHERSETIME") {
  } else if (view == "CSDMXITEMSTR" || view == "LTDMXITEMSTR") {
    if (sub.nLTDMXItemCount >= JIX_MAX_DMX_ITEM) return true;
    if (view == "CSDMXITEMSTR" && sub.sSubType == "M") convertToLighting(st, sub, msgDev);
    tyDMXSendItem& next = sub.aDMXSendItem[sub.nLTDMXItemCount++];
    next.sDMXItemStr = v;
    unpackDMXSendItemStr(next);
  } else {
    return false;
  }
  return true;
}

void closeOldDMXSub(const tyOldDMXReadState& st, tySub& sub) {
  if (!st.bConverted) return;
  if (sub.nLTDefFadeAction == 2 && sub.nLTDefFadeUserTime == -2) sub.nLTDefFadeAction = 1;
  if (sub.nLTFadeOutOthersAction == 2 && sub.nLTFadeOutOthersUserTime == -2)
    sub.nLTFadeOutOthersAction = 1;
  // Items given by channel and value have no text yet; without one a save
  // would drop them.
  for (int i = 0; i < sub.nLTDMXItemCount && i < JIX_MAX_DMX_ITEM; ++i) {
    tyDMXSendItem& item = sub.aDMXSendItem[i];
    if (!item.sDMXItemStr.empty()) continue;
    packDMXSendItemStr(item);
    unpackDMXSendItemStr(item);  // the parts as the text gives them back
  }
}
