// Older tags and keywords of the production file: most are current tags
// under another name; the rest set what they meant in the current records.
#include "prodfile/CueFileOldTags.h"

#include "common/Codecs.h"
#include "common/Levels.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/CueFileValues.h"
#include "startup/Defaults.h"

namespace {

struct tyRename {
  const char* sOld;
  const char* sNew;
};

const tyRename kRenames[] = {
    {"RS232DEV", "CMLOGICALDEV"},       {"SUBLOGICALDEV", "PLLOGICALDEV"},
    {"PLCONTINUOUS", "PLREPEAT"},       {"SUBCONTINUOUS", "PLREPEAT"},
    {"MTCDELAY", "MTCPREROLL"},         {"SUBCUEDELAY", "RELSTARTTIME"},
    {"STOPCUE", "SFRCUE"},              {"STOPCUETYPE", "SFRCUETYPE"},
    {"TELNETADDCR", "RS232ADDCR"},      {"TELNETADDLF", "RS232ADDLF"},
    {"TELNETDATA", "RS232DATA"},        {"TELNETENTRYMODE", "RS232ENTRYMODE"},
};

}  // namespace

void currentTagForm(std::string& base, std::string& value) {
  for (const tyRename& r : kRenames)
    if (base == r.sOld) {
      base = r.sNew;
      break;
    }
  if (base == "MSMSGTYPE") {
    if (value == "BRS") value = "PC128";
    else if (value == "PC") value = "PC127";
  }
}

bool applyOlderTag(tyCue& cue, tySub& sub, tyAud* item, tyProd& head, const std::string& base,
                   int n, const std::string& v, bool bPrimary) {
  if (base == "CUETYPE") sub.sSubType = v;
  else if (base == "REPEATAT") {
    if (!item) return false;
    item->nLoopEnd = cfv::intValue(v);
    item->nLoopStart = -3;  // from the start of the file
  }
  // The content is not examined: the tag's presence hid the cue.
  else if (base == "HIDECUE" || base == "HIDECUEPANEL") {
    if (cue.nHideCueOpt == grCueDef.nHideCueOpt) cue.nHideCueOpt = base == "HIDECUE" ? 2 : 1;
  }
  else if (base == "PRLOGICALDEVTYPE") {
    if (n >= 0 && static_cast<size_t>(n) < head.aAudioLogicalDevs.size())
      head.aAudioLogicalDevs[n].nDevType = encodeDevType(v);
  }
  else if (base == "DEFSFRACTION") head.nDefSFRAction = encodeSFRAction(v);
  else if (base == "GUISPEEDLIMITER") head.nGUISpeedLimiter = cfv::intValue(v);
  else if (base == "VIDAUDTESTDBLEVEL") {
    head.sVidAudTestDBLevel = cfv::levelAsRead(v);
    head.fVidAudTestLevel = dbStringToLevel(head.sVidAudTestDBLevel);
  }
  else if (base == "VIDAUDTESTFILE") head.sVidAudTestFile = decodeFileName(v, bPrimary, true, false);
  else return false;
  return true;
}
