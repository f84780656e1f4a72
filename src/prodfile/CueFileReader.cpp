// Reading a production file into the production's records: the element
// machinery (name stack, nesting checks, tag numbers), the value rules and
// the Cue element with the frame of its Sub elements.
#include <algorithm>
#include <cstdint>
#include <climits>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "audio/FileFormat.h"
#include "common/Codecs.h"
#include "common/Labels.h"
#include "common/Levels.h"
#include "common/StringUtils.h"
#include "common/TimeText.h"
#include "dialogs/ColorHandler.h"
#include "dialogs/fmImport.h"
#include "editor/CueEditor.h"
#include "editor/fmEditCue.h"
#include "editor/fmEditQM.h"
#include "graph/Graph2.h"
#include "mainwin/ShowWindows.h"
#include "model/CueCommon.h"
#include "playback/TimeOfDay.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/CueFileHeadDevs.h"
#include "prodfile/CueFileLifecycle.h"
#include "prodfile/CueFileOldTags.h"
#include "prodfile/CueFileOlder.h"
#include "prodfile/CueFileScan.h"
#include "control/MTC.h"
#include "control/RS232.h"
#include "prodfile/CueFileValues.h"
#include "startup/Defaults.h"
#include "startup/Lang.h"
#include "startup/ProdLevel.h"
#include "startup/StartUpPhases.h"
#include "startup/Splash.h"

std::string gaXMLTagStack[JIX_XML_STACK_SIZE];
std::string gsCueFileVersionText;
std::string gsCueFileReadError;

namespace {

// Without a branch: tag names mix the cases in no order a branch could
// learn.
char upperAscii(char c) {
  return static_cast<char>(c - (static_cast<unsigned char>(c - 'a') < 26u ? 'a' - 'A' : 0));
}

// The contents of the kept tags in the order of the text, with where the
// next "&" stands: one search over the whole text tells which contents
// hold an entity, where a search of each content would cost a call per tag.
struct tyEntityCursor {
  std::string_view text;
  size_t nNextAmp = 0;

  // The content with its entities decoded, into a kept string.
  void decodeInto(std::string_view raw, std::string& out) {
    if (raw.empty()) {
      out.clear();
      return;
    }
    const size_t from = static_cast<size_t>(raw.data() - text.data());
    if (nNextAmp < from) nNextAmp = std::min(text.find('&', from), text.size());
    if (nNextAmp < from + raw.size()) {
      XMLDecodeInto(raw, out);
      return;
    }
    out.clear();
    out.append(raw);
  }
};

bool sameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  if (a == b) return true;  // the usual case: written alike
  for (size_t i = 0; i < a.size(); ++i)
    if (upperAscii(a[i]) != upperAscii(b[i])) return false;
  return true;
}

// The XML declaration line ("<?xml ...?>"), in any case.
bool isDeclaration(std::string_view name) {
  return name.size() >= 4 && name[0] == '?' && upperAscii(name[1]) == 'X' &&
         upperAscii(name[2]) == 'M' && upperAscii(name[3]) == 'L';
}

// Closing tags that store or finish a working record; every other closing
// tag (those of one-line elements above all) does nothing beyond the
// nesting check, so the reader need not offer it to every tag branch. The
// name as written, in any case, with or without its slot number.
bool closingTagDoesWork(std::string_view raw) {
  static constexpr std::string_view kClosers[] = {"/CUE",       "/SUB",       "/EDCUEITEM",
                                                  "/AUDIOFILE", "/VIDEOFILE", "/LIVEINPUT",
                                                  "/MIDIFILE",  "/FILE",      "/HEAD",
                                                  "/CTRLSETUP"};
  // The lengths they have, one bit each: most closing tags have another.
  static constexpr unsigned kLengths = [] {
    unsigned m = 0;
    for (const std::string_view c : kClosers) m |= 1u << c.size();
    return m;
  }();
  std::string_view base = raw;
  while (!base.empty() && base.back() >= '0' && base.back() <= '9') base.remove_suffix(1);
  const size_t n = base.size();
  if (n < 32 && (kLengths >> n & 1u)) {
    char up[32];
    for (size_t i = 0; i < n; ++i) up[i] = upperAscii(base[i]);
    for (const std::string_view c : kClosers)
      if (std::string_view(up, n) == c) return true;
  }
  // The control-send and cue-control device blocks close their commands.
  if (n < 5) return false;
  const char kind = upperAscii(base[4]);
  return upperAscii(base[1]) == 'P' && upperAscii(base[2]) == 'R' && upperAscii(base[3]) == 'C' &&
         (kind == 'S' || kind == 'C');
}

using cfv::folderOf;
using cfv::low32;
using cfv::sameText;

// Packed timecode from HH:MM:SS:FF. A part beyond the bits it is read from
// (a hand-edited 75 minutes) is cut to them, so the start held is the one the
// editor shows, the chase compares and a save writes.
int mtcTimeFromText(const std::string& t) {
  int part[4] = {0, 0, 0, 0};
  size_t p = 0;
  for (int i = 0; i < 4 && p <= t.size(); ++i) {
    part[i] = static_cast<int>(readFileInt(t.substr(p)) & 0xFF);
    size_t c = t.find(':', p);
    if (c == std::string::npos) break;
    p = c + 1;
  }
  return encodeMTCTime(decodeMTCTime(buildMTCTime(part[0], part[1], part[2], part[3])));
}

// The tag name as written, upper-cased (as upperCaseText does) and split
// into its base name and trailing number (numbered: whether it has one);
// false when the number is too long to be a slot number. Into a kept
// string, whose room is reused: cleared and appended to, which costs less
// than an assignment (that must allow for a text inside the string itself).
bool readTagName(std::string_view raw, std::string& base, int& number, bool& numbered) {
  base.clear();
  base.append(raw);
  for (char& c : base) c = upperAscii(c);
  size_t e = raw.size();
  while (e > 0 && raw[e - 1] >= '0' && raw[e - 1] <= '9') --e;
  number = 0;
  if (raw.size() - e > 6) return false;
  for (size_t i = e; i < raw.size(); ++i) number = number * 10 + (raw[i] - '0');
  numbered = e < raw.size();
  if (numbered) base.resize(e);
  return true;
}

struct tyReadState {
  bool bPrimary = true;
  // The arrays and header being filled: the production's, or the second
  // production's for an import.
  JixChunkedArray<tyCue>* pCues = &aCue;
  JixChunkedArray<tySub>* pSubs = &aSub;
  JixChunkedArray<tyAud>* pAuds = &aAud;
  JixChunkedArray<tyFileData>* pFileData = &aFileData;
  tyProd* pHead = &grProd;
  // What the records start from: the file's defaults, those of the
  // production being read once its header is.
  tySub subDef = grSubDefForFile;
  tyAud audDef = grAudDefForFile;
  tyCtrlSetup ctrlSetup;
  tyCue cue;
  // The sub-cue and item being read are built in the slots they are stored
  // in; outside one they are the scratch records, which start from the
  // defaults when next used.
  tySub* pSub = &subScratch;
  tyAud* pAud = &audScratch;
  tySub subScratch;
  tyAud audScratch;
  bool bSubScratchStale = false;
  tyFileData fileData;
  tyProd head;
  tyHeadDevReadState headDevs;
  tyOldDMXReadState oldDMX;
  bool bInItem = false;
  bool bInFileEntry = false;
  int nAudCount = 0;
  int nAudNo = 0;
  int nLastAudOfSub = -1;
  int nFileDataCount = 0;
  tyEDCueItem edItem;
  int nEDItem = -1;
  int nCtrlMsg = -1;
  int nCueCount = 0;
  int nSubCount = 0;
  int nSubNo = 0;
  int nLastSubOfCue = -1;
  // The sub-cue and item counts when the last cue closed: a file that ends
  // inside a cue keeps only the records of the cues before it.
  bool bInCue = false;
  int nSubCountAtCue = 0;
  int nAudCountAtCue = 0;
  // For each base name, the tag branches that have turned it down during
  // this read (askByName), one bit per branch.
  std::unordered_map<std::string, unsigned> refusals;
  // The last item's extension (whether it has one, and its text) and the
  // file format it gave.
  using tyKnownFormat = std::pair<bool, std::string>;
  std::optional<std::pair<tyKnownFormat, int>> lastFormat;

  tySub& sub() {
    if (pSub == &subScratch && bSubScratchStale) {
      subScratch = subDef;
      bSubScratchStale = false;
    }
    return *pSub;
  }
  tyAud& aud() { return *pAud; }
  // Outside a sub-cue: the working sub-cue is the scratch record again.
  void leaveSub() {
    pSub = &subScratch;
    bSubScratchStale = true;
  }
  // A new sub-cue or item from the defaults, in the slot it will be stored in.
  void beginSub() {
    const int idx = nSubCount + 1;
    pSubs->ensureSize(idx + 2);
    pSub = &(*pSubs)[idx];
    *pSub = subDef;
  }
  void beginAud() {
    const int idx = nAudCount + 1;
    pAuds->ensureSize(idx + 2);
    pAud = &(*pAuds)[idx];
    *pAud = audDef;
  }
};

// The tag branches whose answer hangs on the base name alone.
enum : unsigned {
  kHeadDevBranch = 1,
  kHeadBranch = 2,
  kSubBranch = 4,
  kOldDMXBranch = 8,
  kVideoSubBranch = 16,
  kOlderBranch = 32
};

// Offers a tag to a branch whose answer hangs on the base name alone and
// which changes nothing when it answers no: a name it has turned down once
// is not offered to it again during the same read. Most tags pass several
// long branches of name comparisons before the one that takes them.
// refused holds the branches that turned the tag's base name down.
template <class Apply>
bool askByName(unsigned& refused, unsigned branch, Apply apply) {
  if (refused & branch) return false;
  if (apply()) return true;
  refused |= branch;
  return false;
}

// Tags of the control-send and cue-control device blocks, whose branch
// answers by the block being read as well as by the name.
bool isDeviceBlockTag(const std::string& base) {
  return base.rfind("PRCS", 0) == 0 || base.rfind("/PRCS", 0) == 0 ||
         base.rfind("PRCC", 0) == 0 || base.rfind("/PRCC", 0) == 0;
}

// The nesting rule of the structure check: pushes an opening name, pops a
// closing one; false with the message on an error. The names are views of
// the text checked.
bool applyNesting(std::string_view name, std::string_view (&stack)[JIX_XML_STACK_SIZE], std::string& err) {
  if (!name.empty() && name[0] == '/') {
    const std::string_view open = name.substr(1);
    if (gnXMLTagDepth < 0) {
      err = "Encountered <" + std::string(name) + "> without matching <" + std::string(open) + ">";
      return false;
    }
    if (!sameNoCase(open, stack[gnXMLTagDepth])) {
      err = "Encountered <" + std::string(name) + "> but expecting </" +
            std::string(stack[gnXMLTagDepth]) + ">";
      return false;
    }
    --gnXMLTagDepth;
    return true;
  }
  if (gnXMLTagDepth + 1 >= JIX_XML_STACK_SIZE) {
    err = "Encountered <" + std::string(name) + "> nested deeper than " +
          std::to_string(JIX_XML_STACK_SIZE) + " elements";
    return false;
  }
  stack[++gnXMLTagDepth] = name;
  return true;
}

std::string lineNote(int lineNo, const std::string& fileName) {
  return " (file " + fileName + ", line " + std::to_string(lineNo) + ")";
}

std::string badTextError(const std::string& fileName, int line) {
  return "File " + getFileNamePart(fileName) + " holds text that is not valid in its encoding" +
         " (line " + std::to_string(line) + ")";
}

std::string stoppedReadError(const std::string& fileName) {
  return "The reading of " + getFileNamePart(fileName) + " was stopped: the program is closing";
}

// What the check keeps for the read, which need not scan the text again nor
// follow the nesting the check has followed: the tags that can change a
// record (those after the declaration but the closing tags that do no
// work), and the elements still open at the end, outermost first.
struct tyCheckedText {
  std::vector<tyScannedTag> aTags;
  std::vector<std::string_view> aOpen;
};

// Checks encoding and nesting over the whole text without touching any
// record, so a bad file leaves the production as it was.
bool checkScanStructure(tyCueFileScan& s, const std::string& fileName, std::string& err,
                        std::string* pVersion, tyCheckedText* pRead = nullptr) {
  if (s.bStopped || s.bTooLarge) {
    err = s.bStopped ? stoppedReadError(fileName) : productionTooLargeText(getFileNamePart(fileName));
    return false;
  }
  gnXMLTagDepth = -1;
  bool bVersionSeen = false;
  std::string_view stack[JIX_XML_STACK_SIZE];
  std::string_view name;
  // Room for the tags at once: the list is the largest thing a load makes,
  // and growing it copies it each time. A saved production keeps a tag in
  // about 30 characters; room for one in 16 covers the densest, and the
  // pages of the room it never comes to use are never touched. Past it the
  // list grows.
  if (pRead) pRead->aTags.reserve(s.sText.size() / 16);
  for (unsigned nTag = 1; scanNextTag(s, name); ++nTag) {
    if (nTag % 65536 == 0 && cueFileReadMustStop()) {
      err = stoppedReadError(fileName);
      return false;
    }
    // Bad text counts once the tag has read as far as its line.
    if (s.nBadTextLine && s.nBadTextLine <= scanLineNo(s)) {
      err = badTextError(fileName, s.nBadTextLine);
      return false;
    }
    if (isDeclaration(name)) continue;
    if (!applyNesting(name, stack, err)) {
      err += lineNote(scanLineNo(s), getFileNamePart(fileName));
      return false;
    }
    const std::string_view content = scanTagContent(s);
    // Most closing tags end a one-line element: the read has nothing to do there.
    if (pRead && !(!name.empty() && name[0] == '/' && !closingTagDoesWork(name)))
      pRead->aTags.push_back({name, content});
    if (pVersion && !bVersionSeen && sameNoCase(name, "Version")) {
      *pVersion = trimBlanks(XMLDecode(std::string(content)));
      bVersionSeen = true;
    }
  }
  if (s.nBadTextLine) {
    err = badTextError(fileName, s.nBadTextLine);
    return false;
  }
  // A file that ends inside an element is read as far as it goes; the
  // reader tells the user so.
  if (pRead) pRead->aOpen.assign(stack, stack + (gnXMLTagDepth + 1));
  return true;
}

}  // namespace

namespace {

// The text of the file checked last, kept for the read of the production
// from it that follows: the read takes the text that was checked, whatever
// has become of the file since.
struct tyCheckedFile {
  std::string sFileName;
  tyCueFileScan scan;
  bool bHeld = false;
};
tyCheckedFile gChecked;

}  // namespace

// One pass over the whole file that checks encoding and nesting.
bool checkCueFileStructure(tyTextFile& f, int fmt, const std::string& fileName, std::string& err,
                           std::string* pVersion) {
  resetCueFileTokenizer();
  gChecked = tyCheckedFile{};
  tyCueFileScan scan;
  loadCueFileScan(f, fmt, scan);
  if (!checkScanStructure(scan, fileName, err, pVersion)) return false;
  scan.nPos = 0;
  scan.bAtLt = scan.bEOF = false;
  gChecked = {fileName, std::move(scan), true};
  return true;
}

void forgetCheckedCueFile() { gChecked = tyCheckedFile{}; }

void rewindCueFile(tyTextFile& f) {
  if (f.fp) std::rewind(f.fp);
  else f.nMemPos = 0;
  f.nLineNo = 0;
  f.nBadTextLine = 0;
  readByteOrderMark(f);
}

namespace {

bool applyCueTag(tyCue& c, std::string_view base, int n, const std::string& v, bool bPrimary) {
  if (sameText(base, "CUEID")) c.sCue = v;
  else if (sameText(base, "MIDICUE")) c.sMidiCue = v;
  else if (sameText(base, "DESCRIPTION")) c.sDescr = v;
  else if (sameText(base, "DEFDES")) c.bDefaultDescr = stringToBoolean(v);
  else if (sameText(base, "PAGENO")) c.sPageNo = v;
  else if (sameText(base, "WHENREQD")) c.sWhenReqd = v;
  else if (sameText(base, "HOTKEYBANK")) {
    // Banks 0 to 12 only: another number names no bank's keys, and the cue
    // editor lists the keys of the cue's bank by that number.
    const int64_t nBank = readFileInt(v);
    c.nHotkeyBank = nBank >= 0 && nBank < JIX_HOTKEY_BANKS ? static_cast<int>(nBank) : 0;
  }
  else if (sameText(base, "HOTKEY")) { c.sHotkey = v; c.bHotkey = true; }
  else if (sameText(base, "HOTKEYLABEL")) c.sHotkeyLabel = v;
  else if (sameText(base, "ACTIVATIONMETHOD")) {
    c.nActivationMethod = encodeActivationMethod(v);
    c.bExtAct = (c.nActivationMethod & JIX_ACT_EXT_BIT) != 0;
    c.bCallable = c.nActivationMethod == JIX_ACT_CALL_CUE;
  }
  else if (sameText(base, "AUTOACTIVATECUETYPE")) c.nAutoActCueSelType = encodeAutoActivateCueType(v);
  else if (sameText(base, "AUTOACTIVATECUE")) c.sAutoActCue = v;
  else if (sameText(base, "AUTOACTIVATEPOSN")) {
    c.nAutoActPosn = encodeAutoActivatePosn(v);
    // A new auto-start cue starts as the production's last one does.
    if (bPrimary) rememberAutoActPosn(c.nAutoActPosn);
  }
  else if (sameText(base, "AUTOACTIVATETIME")) c.nAutoActTime = low32(readFileInt(v));
  else if (sameText(base, "STANDBY")) c.nStandby = encodeStandby(v);
  else if (sameText(base, "ENABLED")) c.bEnabled = c.bCueCurrentlyEnabled = stringToBoolean(v);  // the run starts as saved
  else if (sameText(base, "EXCLUSIVE")) c.bExclusive = stringToBoolean(v);
  else if (sameText(base, "WARNINGBEFOREEND")) c.bWarningBeforeEnd = stringToBoolean(v);
  else if (sameText(base, "HIDECUEOPT")) c.nHideCueOpt = encodeHideCueOpt(v);
  // (The timer window is marked to show again by the clearing before every
  // read of the production; a production read for an import leaves it as it is.)
  else if (sameText(base, "PRODTIMERACTION")) c.nProdTimerAction = encodeProdTimerAction(v);
  else if (sameText(base, "ACTIMEPROFILE")) { if (n >= 0 && n < JIX_MAX_TIME_PROFILE) c.sACTimeProfile[n] = v; }
  else if (sameText(base, "ACTIMESTART")) { if (n >= 0 && n < JIX_MAX_TIME_PROFILE) c.sACTimeStart[n] = v; }
  else if (sameText(base, "MTCSTARTTIMEFORCUE")) c.nMTCStartTime = mtcTimeFromText(v);
  else return false;
  return true;
}

bool applySubTag(tySub& s, std::string_view base, int n, const std::string& v, bool bPrimary, tyProd& head) {
  const bool row = n >= 0 && n < 5;
  // The type letter in any case (a file edited by hand): every test of the
  // type compares the capital.
  if (sameText(base, "SUBTYPE")) s.sSubType = upperCaseText(v);
  else if (sameText(base, "SUBPLACEHOLDER")) s.bSubPlaceHolder = stringToBoolean(v);
  else if (sameText(base, "PLRANDOM")) s.bPLRandom = stringToBoolean(v);
  else if (sameText(base, "PLREPEAT")) s.bVideoRepeat = stringToBoolean(v);
  else if (sameText(base, "PLLOGICALDEV")) { if (n >= 0 && n < 16) s.sPLLogicalDev[n] = v; }
  else if (sameText(base, "PLTRACKS")) { if (n >= 0 && n < 16) s.sPLTracks[n] = v; }
  else if (sameText(base, "PLDBTRIM")) {
    if (n >= 0 && n < 16) { s.sPLDBTrim[n] = v; s.fPLTrimFactor[n] = dbTrimStringToFactor(v); }
  }
  else if (sameText(base, "PLMASTDBLEVEL")) {
    if (n >= 0 && n < 16) {
      s.sPLMastDBLevel[n] = cfv::levelAsRead(v);
      s.fPLMastBVLevel[n] = dbStringToLevel(s.sPLMastDBLevel[n]);
    }
  }
  else if (sameText(base, "PLPAN")) { if (n >= 0 && n < 16) s.fPLPan[n] = panStringToPan(v); }
  else if (sameText(base, "PLFADEINTIME")) s.nPLFadeInTime = low32(readFileInt(v));
  else if (sameText(base, "PLFADEOUTTIME")) s.nPLFadeOutTime = low32(readFileInt(v));
  else if (sameText(base, "MEMORTFTEXT")) s.sMemoRTFText = v;
  else if (sameText(base, "MEMOCONTINUOUS")) s.bMemoContinuous = stringToBoolean(v);
  else if (sameText(base, "MEMODISPLAYTIME")) s.nMemoDisplayTime = low32(readFileInt(v));
  else if (sameText(base, "MEMOASPECTRATIO")) s.nMemoAspectRatio = encodeMemoAspectRatio(v);
  else if (sameText(base, "MEMODESIGNWIDTH")) s.nMemoDesignWidth = low32(readFileInt(v));
  else if (sameText(base, "MEMODISPLAYHEIGHT")) s.nMemoDisplayHeight = low32(readFileInt(v));
  else if (sameText(base, "MEMODISPLAYWIDTH")) s.nMemoDisplayWidth = low32(readFileInt(v));
  else if (sameText(base, "MEMOPAGECOLOR")) s.nMemoPageColor = low32(readFileInt(v));
  else if (sameText(base, "MEMOTEXTBACKCOLOR")) s.nMemoTextBackColor = low32(readFileInt(v));
  else if (sameText(base, "MEMOTEXTCOLOR")) s.nMemoTextColor = low32(readFileInt(v));
  else if (sameText(base, "MEMOSCREEN")) s.nMemoScreen = low32(readFileInt(v));
  else if (sameText(base, "MEMORESIZEFONT")) s.bMemoResizeFont = stringToBoolean(v);
  else if (sameText(base, "RPFILENAME")) s.sRPFileName = decodeFileName(v, bPrimary, true, false);
  else if (sameText(base, "RPPARAMS")) s.sRPParams = decodeFileName(v, bPrimary, false, false);
  else if (sameText(base, "RPSTARTFOLDER")) s.sRPStartFolder = decodeFileName(v, bPrimary, true, false);
  else if (sameText(base, "RPHIDE")) s.bRPHide = stringToBoolean(v);
  else if (sameText(base, "SFRACTION")) { if (row) s.nSFRAction[n] = encodeSFRAction(v); }
  else if (sameText(base, "SFRCUETYPE")) { if (row) s.nSFRCueType[n] = encodeSFRCueType(v == "apc" ? "play" : v); }
  else if (sameText(base, "SFRCUE")) { if (row) s.sSFRCue[n] = v; }
  else if (sameText(base, "SFRSUBNO")) { if (row) s.nSFRSubNo[n] = low32(readFileInt(v)); }
  else if (sameText(base, "SFRTIMEOVERRIDE")) s.nSFRTimeOverride = low32(readFileInt(v));
  else if (sameText(base, "SFRCOMPLETEASSOCAUTOSTARTCUES")) s.bSFRCompleteAssocAutoStartCues = stringToBoolean(v);
  else if (sameText(base, "SFRHOLDASSOCAUTOSTARTCUES")) s.bSFRHoldAssocAutoStartCues = stringToBoolean(v);
  else if (sameText(base, "SFRGONEXT")) s.bSFRGoNext = stringToBoolean(v);
  else if (sameText(base, "SFRGONEXTDELAY")) s.nSFRGoNextDelay = low32(readFileInt(v));
  else if (sameText(base, "LTLOGICALDEV")) {
    s.sLTLogicalDev = v;
    const int slot = getDevNoForLogicalDevIn(head, 4, v);
    s.nLTDevType = slot >= 0 ? head.aLightingLogicalDevs[slot].nDevType : -1;
  }
  else if (sameText(base, "LTDEFFADEACTION")) s.nLTDefFadeAction = cfv::dmxDefFadeActionFromText(v);
  else if (sameText(base, "LTDEFFADEUSERTIME")) s.nLTDefFadeUserTime = low32(readFileInt(v));
  else if (sameText(base, "LTFADEOUTOTHERSACTION")) s.nLTFadeOutOthersAction = cfv::dmxFadeOutOthersFromText(v);
  else if (sameText(base, "LTFADEOUTOTHERSUSERTIME")) s.nLTFadeOutOthersUserTime = low32(readFileInt(v));
  else if (sameText(base, "LCCUE")) s.sLCCue = v;
  else if (sameText(base, "LCSUBNO")) s.nLCSubNo = low32(readFileInt(v));
  else if (sameText(base, "LCABSREL")) s.nLCAbsRel = low32(readFileInt(v));
  else if (sameText(base, "LCSAMELEVEL")) s.bLCSameLevel = stringToBoolean(v);
  else if (sameText(base, "LCSAMETIME")) { s.bLCSameTime = stringToBoolean(v); s.bLCSameTimeUnset = false; }
  else if (sameText(base, "LCINCLUDE")) { if (n >= 0 && n < 16) s.bLCInclude[n] = stringToBoolean(v); }
  else if (sameText(base, "LCREQDDBLEVEL")) { if (n >= 0 && n < 16) s.sLCReqdDBLevel[n] = convertDecimalPoint(v); }
  else if (sameText(base, "LCREQDPAN")) { if (n >= 0 && n < 16) s.fLCReqdPan[n] = panStringToPan(v); }
  else if (sameText(base, "LCTIME")) { if (n >= 0 && n < 16) s.nLCTime[n] = low32(readFileInt(v)); }
  else if (sameText(base, "LCTYPE")) s.nLCType = encodeFadeType(v);
  else if (sameText(base, "LCSTARTAT")) s.nLCStartAt = low32(readFileInt(v));
  else if (sameText(base, "GOTOCUE")) s.sGoToCue = v;
  // Read back too, so that a save keeps what the user set.
  else if (sameText(base, "DONOTCHGNEXT")) s.bDoNotChgNext = stringToBoolean(v);
  else if (sameText(base, "CALLCUE")) s.sCallCue = v;
  else if (sameText(base, "SETPOSCUE")) s.sSetPosCue = v;
  else if (sameText(base, "MTCSTARTTIME")) s.nMTCStartTime = mtcTimeFromText(v);
  else if (sameText(base, "MTCFRAMERATE")) s.nMTCFrameRate = cfv::mtcFrameRateFromText(v, s.nMTCFrameRate);
  else if (sameText(base, "MTCPREROLL")) s.nMTCPreRoll = low32(readFileInt(v));
  else if (sameText(base, "MTCDURATION")) s.nMTCDuration = low32(readFileInt(v));
  else if (sameText(base, "SETPOSTIME")) s.nSetPosTime = low32(readFileInt(v));
  else if (sameText(base, "RELSTARTMODE")) s.nRelStartMode = encodeRelStartMode(v);
  else if (sameText(base, "RELSTARTTIME")) s.nRelStartTime = low32(readFileInt(v));
  else if (sameText(base, "SUBDESCRIPTION")) s.sSubDescr = v;
  else if (sameText(base, "DEFSUBDES")) s.bDefaultSubDescr = stringToBoolean(v);
  else return false;
  return true;
}

// The control-send editor starts a new message from the last values the
// production's own messages hold: each tag read of them is noted there.
void noteForNewMessages(std::string_view base, const tyCtrlSend& m) {
  tyCtrlSendLastUsed& u = grCtrlSendLastUsed;
  if (sameText(base, "CMLOGICALDEV")) {
    if (!trimBlanks(m.sCMLogicalDev).empty()) u.sLogicalDev = m.sCMLogicalDev;  // a blank one sends nothing
  }
  else if (sameText(base, "MSMSGTYPE")) u.nMsgType = m.nMSMsgType;
  else if (sameText(base, "MSCHANNEL")) u.nChannel = m.nMSChannel;
  else if (sameText(base, "MSPARAM")) {
    u.nParam1 = m.nMSParam1;
    u.nParam2 = m.nMSParam2;
    u.nParamsMsgType = m.nMSMsgType;
  }
  else if (sameText(base, "MSQNUMBER")) u.sQNumber = m.sMSQNumber;
  else if (sameText(base, "RS232ENTRYMODE") || sameText(base, "NETWORKENTRYMODE")) u.nEntryMode = m.nEntryMode;
  else if (sameText(base, "RS232ADDCR") || sameText(base, "NETWORKADDCR")) u.bAddCR = m.bAddCR;
  else if (sameText(base, "RS232ADDLF") || sameText(base, "NETWORKADDLF")) u.bAddLF = m.bAddLF;
  else if (sameText(base, "OSCCMDTYPE")) u.nOSCCmdType = m.nOSCCmdType;
  else if (sameText(base, "OSCRELOADNAMES")) u.bOSCReloadNames = m.bOSCReloadNames;
}

// One tag of the current control message; false when it is not one.
bool applyCtrlMessageTag(tyReadState& st, std::string_view base, int n, const std::string& v) {
  tyCtrlSend scratch;  // tags of a message beyond the sixteenth
  tyCtrlSend& m = st.nCtrlMsg < JIX_MAX_CTRL_SEND ? st.sub().aCtrlSend[st.nCtrlMsg] : scratch;
  if (sameText(base, "CMLOGICALDEV")) {
    m.sCMLogicalDev = v;
    // Among the devices of the production being read (an import's own).
    // Older files named serial ports as typed ("Com 1"), and the serial
    // outputs of their header now carry the normalised names. A device the
    // header does not declare is not declared here as a serial output: the
    // message would then be saved with the serial tags only, losing a MIDI
    // or OSC message's values; it keeps type -1 and what it says instead.
    const bool bOlder = gnCueFileVersion < 110000;
    const int slot = bOlder ? olderCtrlSendDevNo(*st.pHead, v) : getDevNoForLogicalDevIn(*st.pHead, 5, v);
    m.nCSDevType = slot >= 0 ? st.pHead->aCtrlSendLogicalDevs[slot].nDevType : -1;
    if (m.nCSDevType == 6 && bOlder) m.sCMLogicalDev = st.pHead->aCtrlSendLogicalDevs[slot].sLogicalDev;
  }
  else if (sameText(base, "MSMSGTYPE")) m.nMSMsgType = encodeMSMsgType(v);
  else if (sameText(base, "MSCHANNEL")) m.nMSChannel = low32(readFileInt(v));
  // The number read off the tag name says which parameter; others are ignored.
  else if (sameText(base, "MSPARAM")) {
    if (n == 1) m.nMSParam1 = low32(readFileInt(v));
    else if (n == 2) m.nMSParam2 = low32(readFileInt(v));
  }
  // A show-control set command keeps its control number and value in the
  // cue number and list fields; they are read back so that a save keeps them.
  else if (sameText(base, "MSQNUMBER") || sameText(base, "MSCTRLNUMBER")) m.sMSQNumber = v;
  else if (sameText(base, "MSQLIST") || sameText(base, "MSCTRLVALUE")) m.sMSQList = v;
  else if (sameText(base, "MSQPATH")) m.sMSQPath = v;
  else if (sameText(base, "MSMACRO")) m.nMSMacro = low32(readFileInt(v));
  else if (sameText(base, "MIDIDATA") || sameText(base, "RS232DATA") || sameText(base, "NETWORKDATA") ||
           sameText(base, "HTTPDATA") || sameText(base, "OSCDATA")) m.sEnteredString = v;
  else if (sameText(base, "RS232ENTRYMODE") || sameText(base, "NETWORKENTRYMODE")) m.nEntryMode = encodeEntryMode(v);
  else if (sameText(base, "RS232ADDCR") || sameText(base, "NETWORKADDCR")) m.bAddCR = stringToBoolean(v);
  else if (sameText(base, "RS232ADDLF") || sameText(base, "NETWORKADDLF")) m.bAddLF = stringToBoolean(v);
  else if (sameText(base, "OSCCMDTYPE")) { m.nOSCCmdType = cfv::oscCmdTypeFromText(v); m.bIsOSC = true; }
  else if (sameText(base, "OSCITEMPLACEHOLDER")) m.bOSCItemPlaceHolder = stringToBoolean(v);
  else if (sameText(base, "OSCITEMSTRING")) m.sOSCItemString = v;
  else if (sameText(base, "OSCMUTEACTION")) m.nOSCMuteAction = encodeOSCMuteAction(v);
  else if (sameText(base, "OSCRELOADNAMES")) m.bOSCReloadNames = stringToBoolean(v);
  else return false;
  if (st.bPrimary && &m != &scratch) noteForNewMessages(base, m);
  return true;
}

// A free-format OSC message is edited and sent as its entered text, and named
// by its item text in its summary and readable command. This program writes
// both; a file that holds only one of them gives it to the other, so that
// what was typed is sent. Where both are held and differ (a file edited by
// hand), the entered text, which is the one sent and edited, names it too.
// It has no item to hold a place: a place-holder mark left from the type it
// was made from would keep it unsent and put the place holder's name over
// its text.
void completeFreeOSCText(tyCtrlSend& m) {
  constexpr int kOSCFreeFormat = 6;
  if (!m.bIsOSC || m.nOSCCmdType != kOSCFreeFormat) return;
  m.bOSCItemPlaceHolder = false;
  if (m.sEnteredString.empty()) m.sEnteredString = m.sOSCItemString;
  else m.sOSCItemString = m.sEnteredString;
}

// Version 10 files that name no audio output played through one called FOH;
// a PRLogicalDev0 tag later in the file overrides it.
void nameVersion10Output(tyProd& head) {
  tyAudioLogicalDev& a = head.aAudioLogicalDevs[0];
  const tyAudioLogicalDev& d = grProdDef.aAudioLogicalDevs[0];
  if (a.sLogicalDev != d.sLogicalDev || a.nDevType != d.nDevType) return;
  a.sLogicalDev = "FOH";
  a.nDevId = ++gnLastDevId;
  a.nDevType = 0;
  a.nNumChans = 2;
}

// The logical device of the control message being read; empty outside one.
std::string currentMsgDev(tyReadState& st) {
  if (st.nCtrlMsg < 0 || st.nCtrlMsg >= JIX_MAX_CTRL_SEND) return std::string();
  return st.sub().aCtrlSend[st.nCtrlMsg].sCMLogicalDev;
}

// The branches after the record elements, in their order; false when none
// takes the tag. Those whose answer hangs on the name alone are asked once
// per name (askByName), so a cue's own tags, which come last, do not make
// the working sub-cue or the control message's device be looked at.
bool applyByNameBranches(tyReadState& st, std::string_view rawName, const std::string& base, int n,
                         const std::string& v) {
  unsigned& refused = st.refusals[base];
  const bool bPrimary = st.bPrimary;
  const auto headDev = [&] {
    // The head-device branch looks at the name as written.
    gsTagName.clear();
    gsTagName.append(rawName);
    return applyHeadDevTag(st.headDevs, st.head, base, n, v);
  };
  // Counted for the MIDI playback outputs, which go back among the audio outputs.
  if (base == "PRLOGICALDEV" && !trimBlanks(v).empty()) ++st.headDevs.nAudioDevsRead;
  if (isDeviceBlockTag(base) ? headDev() : askByName(refused, kHeadDevBranch, headDev)) return true;
  if (askByName(refused, kHeadBranch, [&] { return applyHeadTag(st.head, base, n, v); })) return true;
  if (askByName(refused, kSubBranch, [&] { return applySubTag(st.sub(), base, n, v, bPrimary, *st.pHead); }))
    return true;
  if (askByName(refused, kOldDMXBranch,
                [&] { return applyOldDMXSendTag(st.oldDMX, st.sub(), base, v, currentMsgDev(st)); }))
    return true;
  if (askByName(refused, kVideoSubBranch, [&] { return applyVideoSubTag(st.sub(), base, n, v); })) {
    if (!st.sub().sVideoLogicalAudioDev.empty() && base.find("LOGICAL") != std::string::npos)
      addVidAudLogicalDevIfReqd(st.sub().sVideoLogicalAudioDev, bPrimary);
    return true;
  }
  // An older repeat tag is taken only inside an item.
  const auto older = [&] {
    return applyOlderTag(st.cue, st.sub(), st.bInItem ? &st.aud() : nullptr, st.head, base, n, v,
                         bPrimary);
  };
  return sameText(base, "REPEATAT") ? older() : askByName(refused, kOlderBranch, older);
}

void storeSub(tyReadState& st) {
  if (st.sub().sSubDescr.empty()) st.sub().sSubDescr = st.cue.sDescr;
  // Only the first slot of a playlist or video that names its device there
  // is written against the production's default devices: any other keeps
  // the independent defaults.
  tySub& s = st.sub();
  const bool bSlotWritten = (s.sSubType == "P" && !s.sPLLogicalDev[0].empty()) ||
                            (s.sSubType == "A" && !s.sVideoLogicalAudioDev.empty());
  if (!bSlotWritten) {
    s.sPLDBTrim[0] = grSubIndepDef.sPLDBTrim[0];
    s.fPLTrimFactor[0] = grSubIndepDef.fPLTrimFactor[0];
    s.fPLPan[0] = grSubIndepDef.fPLPan[0];
  }
  if (st.sub().sSubType == "E") {
    // The next new memo starts from the settings of the last one read.
    setLastMemoFromSub(st.sub());
  }
  // The next new timecode cue starts as the production's own are; a
  // production read for an import leaves them as they are.
  if (st.bPrimary) saveLastInfoForSub(st.sub());
  if (st.sub().sSubType == "L") {
    gnNewLCAbsRel = st.sub().nLCAbsRel;  // the next new level change starts alike
    // Absolute levels are normalised; a relative change becomes a gain
    // factor, read as the show and the editor read its text, so that a
    // hand-edited "1e1" or "nan" shows on the cue panel as the change played.
    tySub& l = st.sub();
    for (int d = 0; d < 16; ++d) {
      if (l.nLCAbsRel == 0) l.sLCReqdDBLevel[d] = cfv::levelAsRead(l.sLCReqdDBLevel[d]);
      l.fLCReqdLevel[d] =
          l.nLCAbsRel == 0 ? dbStringToLevel(l.sLCReqdDBLevel[d]) : relChangeGain(l.sLCReqdDBLevel[d]);
    }
  }
  JixChunkedArray<tySub>& subs = *st.pSubs;
  const int idx = ++st.nSubCount;
  subs.ensureSize(idx + 2);
  st.sub().nCueIndex = st.nCueCount + 1;
  st.sub().nPrevSubIndex = st.nLastSubOfCue;
  st.sub().nNextSubIndex = -1;
  if (st.nLastSubOfCue > 0) subs[st.nLastSubOfCue].nNextSubIndex = idx;
  else st.cue.nFirstSubIndex = idx;
  st.nLastSubOfCue = idx;
  if (&st.sub() != &subs[idx]) subs[idx] = std::move(st.sub());
  st.leaveSub();
}

std::string cleanStoredName(std::string name) {
  for (size_t p; (p = name.find("$(Cue)\\\\")) != std::string::npos;) name.erase(p + 7, 1);
  return name;
}

// The full path of a stored media name. A name that is neither absolute nor
// a placeholder, as a production written by hand or on another computer
// holds them ("media/tone.wav", "media\tone.wav"), names a file beside the
// production, not one in whatever folder the program was started from. A
// drive name stays as it is, for the file locator to find.
std::string mediaPathOf(const std::string& sStored, bool bPrimary) {
  const std::string s = decodeFileName(sStored, bPrimary, true, false);
  const std::string& folder = bPrimary ? gsCueFolder : gs2ndCueFolder;
  const bool bDrive = s.size() >= 2 && s[1] == ':';
  if (s.find_first_not_of(' ') == std::string::npos || s[0] == '/' || bDrive || folder.empty()) return s;
  return folder + (folder.back() == '/' ? "" : "/") + s;
}

void applyFaderLawOf(tyProd& head) {
  setProdGlobalsForRange(head.nMaxDBLevel, false);
  for (tyAudioLogicalDev& a : head.aAudioLogicalDevs) a.fDfltTrimFactor = dbTrimStringToFactor(a.sDfltDBTrim);
  for (tyVidAudLogicalDev& v : head.aVidAudLogicalDevs) v.fDfltTrimFactor = dbTrimStringToFactor(v.sDfltDBTrim);
}

// An audio file or a live input that names no output plays on the
// production's default device (its first auto-include output), with that
// device's default trim and level, and an audio file with its default pan
// (a live input's output stays in the centre, the pan it is written
// against); files older than 9.4 kept the default device in a first slot
// they left out, beside the slots they listed. (The production being read:
// for an import, that production's own default.)
void takeDefaultDevice(tyAud& a, const tyProd& head, bool bLiveInput) {
  const bool bNone =
      std::all_of(a.sLogicalDev.begin(), a.sLogicalDev.end(), [](const std::string& d) { return d.empty(); });
  if (!bNone && (gnCueFileVersion >= 90400 || !a.sLogicalDev[0].empty())) return;
  const auto dflt = std::find_if(head.aAudioLogicalDevs.begin(), head.aAudioLogicalDevs.end(),
                                 [](const tyAudioLogicalDev& d) { return d.bAutoInclude && !d.sLogicalDev.empty(); });
  if (dflt == head.aAudioLogicalDevs.end()) return;
  a.sLogicalDev[0] = dflt->sLogicalDev;
  a.sDBTrim[0] = dflt->sDfltDBTrim;
  a.fTrimFactor[0] = dflt->fDfltTrimFactor;
  a.sDBLevel[0] = dflt->sDfltDBLevel;
  a.fBVLevel[0] = a.fSavedBVLevel[0] = dflt->fDfltBVLevel;
  if (!bLiveInput) a.fPan[0] = a.fSavedPan[0] = dflt->fDfltPan;
}

void takeIndependentTrim(tyAud& a) {
  a.sDBTrim[0] = grAudIndepDef.sDBTrim[0];
  a.fTrimFactor[0] = grAudIndepDef.fTrimFactor[0];
}
void takeIndependentPan(tyAud& a) { a.fPan[0] = a.fSavedPan[0] = grAudIndepDef.fPan[0]; }

// Only an audio file's output slots are written against the trim and pan
// of the production's default devices, and a live input's against that
// trim and the centre pan; an item of any other kind writes no slot and
// starts its first one from the independent defaults.
void startFirstSlotDefaults(tyAud& a, std::string_view element, const tySub& sub) {
  const bool bAudioFile = sameText(element, "AUDIOFILE") && sub.sSubType == "F";
  if (!bAudioFile && !sameText(element, "LIVEINPUT")) takeIndependentTrim(a);
  if (!bAudioFile) takeIndependentPan(a);
}

void storeAud(tyReadState& st, bool bPrimary) {
  tyAud& a = st.aud();
  if (a.bAudPlaceHolder) a.sStoredFileName = Lang("Common", "PlaceHolder");
  a.sFileName = a.bAudPlaceHolder || st.sub().sSubType == "I" ? decodeFileName(a.sStoredFileName, bPrimary, true, false)
                                                               : mediaPathOf(a.sStoredFileName, bPrimary);
  if (!a.bAudPlaceHolder && st.sub().sSubType != "I") {
    const std::string name = getFileNamePart(a.sFileName);
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) a.sFileExt.clear();
    else a.sFileExt.assign(name, dot + 1);
    // The format follows from the extension alone (and the lists of
    // extensions, which a read does not change): an item whose extension is
    // that of the item before takes its answer.
    const tyReadState::tyKnownFormat known{dot != std::string::npos, a.sFileExt};
    if (!st.lastFormat || st.lastFormat->first != known)
      st.lastFormat.emplace(known, getFileFormat(a.sFileName));
    a.nFileFormat = st.lastFormat->second;
  }
  // A place holder of an audio-file sub-cue is an audio item from the start,
  // as its opening makes it: what shows its devices needs no opening first.
  if (st.sub().sSubType == "F" && a.bAudPlaceHolder) a.nFileFormat = JIX_FORMAT_AUDIO;
  // A place holder too: the file it is given later plays where it was read to.
  if (st.sub().sSubType == "F" || st.sub().sSubType == "I")
    takeDefaultDevice(a, *st.pHead, st.sub().sSubType == "I");
  // A first slot that names no output was written with nothing of it.
  if (a.sLogicalDev[0].empty()) {
    takeIndependentTrim(a);
    takeIndependentPan(a);
  }
  JixChunkedArray<tyAud>& auds = *st.pAuds;
  const int idx = ++st.nAudCount;
  auds.ensureSize(idx + 2);
  a.nSubIndex = st.nSubCount + 1;
  a.nCueIndex = st.nCueCount + 1;
  a.nPrevAudIndex = st.nLastAudOfSub;
  a.nNextAudIndex = -1;
  if (st.nLastAudOfSub > 0) auds[st.nLastAudOfSub].nNextAudIndex = idx;
  else st.sub().nFirstAudIndex = idx;
  st.nLastAudOfSub = idx;
  if (&a != &auds[idx]) auds[idx] = std::move(a);
  st.pAud = &st.audScratch;
  const tyAud& stored = auds[idx];
  // The missing files listed are the open production's: a production read
  // for an import keeps its items apart.
  if (bPrimary && stored.sFileName.find_first_not_of(' ') != std::string::npos && !stored.bAudPlaceHolder &&
      !fileExistsDuringLoad(stored.sFileName))
    gaMissingFile.push_back({stored.sFileName, idx, "", false});
}

void storeFileData(tyReadState& st, bool bPrimary) {
  tyFileData& f = st.fileData;
  f.sFullFileName = mediaPathOf(f.sStoredFileName, bPrimary);
  std::string modified;
  int64_t size = 0;
  // An entry whose file changed since the save is read again from the file.
  if (!fileModifiedAndSize(f.sFullFileName, modified, size) || modified != f.sFileModified ||
      size != f.qFileSize) {
    const tyFileData& d = grFileDataDef;
    f.bFileChanged = true;
    f.nFileDuration = d.nFileDuration;
    f.sFileType = d.sFileType;
    f.sFileTitle = d.sFileTitle;
    f.nSourceWidth = d.nSourceWidth;
    f.nSourceHeight = d.nSourceHeight;
    f.nFileChannels = d.nFileChannels;
  }
  const int idx = ++st.nFileDataCount;
  st.pFileData->ensureSize(idx + 20);
  (*st.pFileData)[idx] = std::move(f);  // the next entry starts from the default
  // The audio editor zooms a file kept from the save as far as one just
  // analysed: its widest view follows the duration read.
  if (bPrimary) setMaxInnerWidthForFile(idx);
}

void storeCue(tyReadState& st) {
  tyCue& c = st.cue;
  c.nActivationMethodReqd = c.nActivationMethod;
  if (c.nAutoActTime < 0 &&
      (c.nActivationMethod == JIX_ACT_AUTO || c.nActivationMethod == JIX_ACT_AUTO_PLUS_CONF))
    c.nAutoActTime = 0;
  const int idx = ++st.nCueCount;
  st.pCues->ensureSize(idx + 2);
  (*st.pCues)[idx] = std::move(c);  // the next cue starts from the default
  st.bInCue = false;
  st.nSubCountAtCue = st.nSubCount;
  st.nAudCountAtCue = st.nAudCount;
}

// A file that ends inside an element: the records of a cue left open go
// with it (they have no cue to belong to); the note for the user names the
// file, the element and the last line.
std::string endInsideElement(tyReadState& st, const tyCueFileScan& f, const std::string& fileName) {
  if (st.bInCue) {
    st.nSubCount = st.nSubCountAtCue;
    st.nAudCount = st.nAudCountAtCue;
    if (st.bPrimary) std::erase_if(gaMissingFile, [&](const tyMissingFile& m) { return m.nAudPtr > st.nAudCount; });
  }
  const std::string name = getFileNamePart(fileName);
  return "File " + name + " ends before <" + gaXMLTagStack[gnXMLTagDepth] +
         "> is closed: the file is incomplete. What it holds up to there has been loaded" +
         lineNote(scanLineNo(f), name);
}

// The import window's progress bar follows the read of another production
// through its text. Each redraw lets the window system paint, so the bar is
// drawn again only when it has moved on by a step.
class tyImportProgress {
 public:
  tyImportProgress(bool bPrimary, const std::string& sText)
      : bShown_(!bPrimary && guiIsWindow(WIM)), pText_(sText.data()), nTotal_(static_cast<int64_t>(sText.size())) {}
  void at(std::string_view tag) {
    if (!bShown_ || nTotal_ <= 0) return;
    const int64_t nDone = tag.data() + tag.size() - pText_;
    if (nDone < 0 || nDone > nTotal_) return;  // not a tag of this text
    const int64_t nStep = nDone * kSteps / nTotal_;
    if (nStep == nStep_) return;
    nStep_ = nStep;
    show(nDone);
  }
  void atEnd() {
    if (bShown_) show(nTotal_);
  }

 private:
  static constexpr int64_t kSteps = 200;
  void show(int64_t nDone) const {
    WIM_drawProgress(nDone, nTotal_);
    repaintWindowsNow();
  }
  bool bShown_;
  const char* pText_;
  int64_t nTotal_;
  int64_t nStep_ = 0;
};

}  // namespace

int64_t readFileInt(const std::string& text) {
  size_t p = 0;
  while (p < text.size() && (text[p] == ' ' || text[p] == '\t')) ++p;
  bool neg = false;
  if (p < text.size() && (text[p] == '-' || text[p] == '+')) neg = text[p++] == '-';
  int radix = 10;
  if (p < text.size() && text[p] == '$') { radix = 16; ++p; }
  else if (p < text.size() && text[p] == '%') { radix = 2; ++p; }
  uint64_t v = 0;
  for (; p < text.size(); ++p) {
    int d;
    const char ch = text[p];
    if (ch >= '0' && ch <= '9') d = ch - '0';
    else if (radix == 16 && ch >= 'a' && ch <= 'f') d = ch - 'a' + 10;
    else if (radix == 16 && ch >= 'A' && ch <= 'F') d = ch - 'A' + 10;
    else break;
    if (d >= radix) break;
    // A value beyond 64 bits keeps the largest one instead of wrapping.
    if (v > (static_cast<uint64_t>(INT64_MAX) - static_cast<uint64_t>(d)) / static_cast<uint64_t>(radix)) {
      v = static_cast<uint64_t>(INT64_MAX);
      break;
    }
    v = v * static_cast<uint64_t>(radix) + static_cast<uint64_t>(d);
  }
  const int64_t s = static_cast<int64_t>(v);
  return neg ? -s : s;
}

int versionTextToNumber(const std::string& text) {
  int part[3] = {0, 0, 0};
  size_t p = 0;
  for (int i = 0; i < 3; ++i) {
    part[i] = low32(readFileInt(text.substr(p)));
    size_t dot = text.find('.', p);
    if (dot == std::string::npos) break;
    p = dot + 1;
  }
  // A garbage version text must not overflow: the number is worked out wide
  // and held within the range of the stored value.
  const int64_t n = int64_t(part[0]) * 10000 + int64_t(part[1]) * 100 + part[2];
  return int(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX));
}

namespace {

// The answer to the version question for the file being opened: asked when
// its structure is checked, taken by the read that follows.
std::string ssVersionAskedFile, ssVersionAnswer;

}  // namespace

bool checkCueFileVersion(const std::string& fileName, const std::string& versionRead, std::string& err) {
  if (versionTextToNumber(versionRead) != 90000) return true;
  if (ssVersionAskedFile == fileName && !ssVersionAnswer.empty()) return true;
  gsCueFileVersionText = versionRead;
  // A question asked while a production loads lets the splash shown after
  // the load close at its first tick.
  gbDialogShownWhileLoading = true;
  if (!askForVersion(false, fileName, &err)) return false;
  ssVersionAskedFile = fileName;
  ssVersionAnswer = gsCueFileVersionText;
  return true;
}

bool readXMLCueFile(tyTextFile& file, bool bPrimary, int stringFormat, const std::string& fileName) {
  const tyFileExistsScope fileFacts;
  gbLoadingCueFile = true;
  gsCueFileReadError.clear();
  std::string err;
  std::string versionRead;
  // The file is read once and scanned once: the read goes over the tags the
  // check found.
  resetCueFileTokenizer();
  tyCueFileScan scan;
  if (bPrimary && gChecked.bHeld && gChecked.sFileName == fileName) scan = std::move(gChecked.scan);
  else loadCueFileScan(file, stringFormat, scan);
  forgetCheckedCueFile();
  tyCheckedText checked;
  // A production read for an import shows no splash: its boxes leave the
  // mark as it was.
  const bool bBoxShownBefore = gbDialogShownWhileLoading;
  const bool ok = checkScanStructure(scan, fileName, err, &versionRead, &checked) &&
                  checkCueFileVersion(fileName, versionRead, err);
  if (!bPrimary) gbDialogShownWhileLoading = bBoxShownBefore;
  const std::string versionAnswered = ssVersionAskedFile == fileName ? ssVersionAnswer : std::string();
  ssVersionAskedFile.clear();
  ssVersionAnswer.clear();
  if (!ok) {
    gsCueFileReadError = err;
    if (bPrimary) gbDialogShownWhileLoading = true;
    cueFileMessage("JIX 11", err, JIX_MB_OK);
    gbLoadingCueFile = false;
    gnXMLTagDepth = -1;
    return false;
  }
  gsCueFileVersionText.clear();
  tyReadState st;
  st.bPrimary = bPrimary;
  st.head = grProdDef;
  st.ctrlSetup = grCtrlSetupDef;
  if (bPrimary) gaMissingFile.clear();
  gbCueFileHasOldDMXItems = false;
  if (bPrimary) {
    // The counts stay 0 until every record is read, so the control thread
    // sees an empty production meanwhile.
    initProd();
    grProd = grProdDef;
    // A file without a Build tag is of no build (an older one), not of the
    // build of the production read before it.
    gnCueFileBuild = 0;
    // The production's own colour schemes are in place before any cue takes
    // its colours from the current scheme.
    loadColorFileIfExists();
  } else {
    st.pCues = &a2ndCue;
    st.pSubs = &a2ndSub;
    st.pAuds = &a2ndAud;
    st.pFileData = &a2ndFileData;
    st.pHead = &gr2ndProd;
    gn2ndCueFileBuild = 0;
    gn2ndLastCue = gn2ndLastSub = gn2ndLastAud = gn2ndLastFileData = 0;
    a2ndCue.ensureSize(2);
    a2ndSub.ensureSize(2);
    a2ndAud.ensureSize(2);
    a2ndCue[1] = grCueDef;
    a2ndSub[1] = grSubDefForFile;
    a2ndAud[1] = grAudDefForFile;
    gr2ndProd = grProdDef;
  }
  gnXMLTagDepth = -1;
  gnCueFileVersion = 80000;

  // Kept from tag to tag, so that their room is reused.
  std::string base, value;
  tyEntityCursor entities{scan.sText};
  size_t nTag = 0;
  tyImportProgress progress(bPrimary, scan.sText);
  for (const tyScannedTag& tag : checked.aTags) {
    progress.at(tag.name);
    // A close request is not kept waiting by a long read: the records read
    // so far are dropped, and the caller leaves an empty production.
    if (++nTag % 65536 == 0 && cueFileReadMustStop()) {
      gsCueFileReadError = stoppedReadError(fileName);
      gbLoadingCueFile = false;
      gnXMLTagDepth = -1;
      return false;
    }
    const std::string_view rawName = tag.name;
    int n = 0;
    bool numbered = false;
    if (!readTagName(rawName, base, n, numbered)) continue;
    entities.decodeInto(tag.content, value);
    currentTagForm(base, value);
    const std::string& v = value;
    // The loop's own comparisons go through a view: lengths first.
    const std::string_view b = base;
    if (sameText(b, "CUE")) {
      st.bInCue = true;
      st.cue = grCueDef;
      st.leaveSub();
      st.nSubNo = 0;
      st.nLastSubOfCue = -1;
    } else if (sameText(b, "/CUE")) {
      storeCue(st);
    } else if (sameText(b, "SUB")) {
      st.beginSub();
      st.sub().sCue = st.cue.sCue;
      st.sub().nSubNo = ++st.nSubNo;
      st.nAudNo = 0;
      st.nLastAudOfSub = -1;
      st.nEDItem = -1;
      st.nCtrlMsg = -1;
      // The working item and file entry are filled only inside their own
      // elements, whose opening tags reset them.
      st.oldDMX = tyOldDMXReadState{};
    } else if (sameText(b, "/SUB")) {
      closeOldDMXSub(st.oldDMX, st.sub());
      for (tyCtrlSend& m : st.sub().aCtrlSend) completeFreeOSCText(m);
      storeSub(st);
    } else if (sameText(b, "CONTROLMESSAGE")) {
      // Messages beyond the sixteenth are dropped.
      if (st.nCtrlMsg + 1 < JIX_MAX_CTRL_SEND) ++st.nCtrlMsg;
      else st.nCtrlMsg = JIX_MAX_CTRL_SEND;
    } else if (st.nCtrlMsg >= 0 && applyCtrlMessageTag(st, base, n, v)) {
    } else if (sameText(b, "EDCUEITEM")) {
      st.edItem = tyEDCueItem{};
    } else if (sameText(b, "/EDCUEITEM")) {
      // Items beyond the fifth are dropped.
      if (st.nEDItem + 1 < JIX_MAX_EDCUEITEM) st.sub().aEDCueItem[++st.nEDItem] = st.edItem;
    } else if (sameText(b, "EDCUEFIRST")) {
      st.edItem.sEDCueFirst = v;
    } else if (sameText(b, "EDCUELAST")) {
      st.edItem.sEDCueLast = v;
    } else if (sameText(b, "EDACTION")) {
      st.edItem.nEDAction = encodeEDAction(v);
    } else if (sameText(b, "AUDIOFILE") || sameText(b, "VIDEOFILE") || sameText(b, "LIVEINPUT") ||
               sameText(b, "MIDIFILE")) {
      st.beginAud();
      st.aud().sCue = st.cue.sCue;
      st.aud().nSubNo = st.sub().nSubNo;
      // Only the devices the file lists are present.
      if (gnCueFileVersion >= 90400) {
        st.aud().sLogicalDev.reset();  // no device, level -INF
        st.aud().sDBLevel.reset();
        st.aud().fBVLevel.fill(0.0f);
      }
      startFirstSlotDefaults(st.aud(), b, st.sub());
      st.aud().nAudNo = ++st.nAudNo;
      st.bInItem = true;
    } else if (sameText(b, "/AUDIOFILE") || sameText(b, "/VIDEOFILE") || sameText(b, "/LIVEINPUT") ||
               sameText(b, "/MIDIFILE")) {
      st.bInItem = false;
      storeAud(st, bPrimary);
      // The message that plays the file knows its item.
      if (sameText(b, "/MIDIFILE") && st.nCtrlMsg >= 0 && st.nCtrlMsg < JIX_MAX_CTRL_SEND)
        st.sub().aCtrlSend[st.nCtrlMsg].nMidiFileAudPtr = st.nAudCount;
    } else if (sameText(b, "FILE")) {
      st.fileData = grFileDataDef;
      st.bInFileEntry = true;
    } else if (sameText(b, "/FILE")) {
      st.bInFileEntry = false;
      storeFileData(st, bPrimary);
    } else if (sameText(b, "FILENAME")) {
      if (st.bInItem) st.aud().sStoredFileName = cleanStoredName(v);
      else if (st.bInFileEntry) st.fileData.sStoredFileName = cleanStoredName(v);
    } else if (st.bInFileEntry && applyFileDataTag(st.fileData, base, v)) {
    } else if (st.bInItem && sameText(st.sub().sSubType, "A") &&
               applyVideoItemTag(st.sub(), st.aud(), base, n, v)) {
    } else if (st.bInItem && applyItemTag(st.aud(), base, n, v, *st.pHead)) {
    } else if (sameText(b, "HEAD")) {
      st.head = grProdDef;
      st.headDevs = tyHeadDevReadState{};
    } else if (sameText(b, "/HEAD")) {
      closeHeadDevices(st.headDevs, st.head);
      // The older format names no build, so its files read as those of the
      // builds that kept the control devices' settings in the device maps.
      // One written with the device blocks (as this program writes it) holds
      // them itself: the map's older copy of them must not replace them.
      (bPrimary ? gnCueFileBuild : gn2ndCueFileBuild) = controlSettingsBuild(st.headDevs);
      // Serial outputs named by their ports as typed ("Com 1") are of the
      // files from before the device blocks; in a file with the blocks the
      // name is the user's own, and the port is the device map's.
      if (gnCueFileVersion < 110000 && controlSettingsBuild(st.headDevs) < kFirstDeviceBlocksBuild)
        normaliseSerialOutputDevNames(st.head);
      // A trim's factor is a ratio of fader positions, so it follows the
      // fader law of the production's maximum level, which the Head gives
      // after its devices: the production's law is applied before its
      // devices' factors are worked out again and its cues are read.
      if (bPrimary) applyFaderLawOf(st.head);
      *st.pHead = st.head;
      // What its cues leave out of their device slots is its own default
      // devices', also in a production read for an import: its file was
      // written against them, not against the open production's.
      fileDefaultsForProd(st.head, st.subDef, st.audDef);
      if (bPrimary) {
        grSubDefForFile = st.subDef;
        grAudDefForFile = st.audDef;
        // The production opens under its profile of the day.
        gsCurrTimeProfile = timeProfileForToday();
        if (!gsCurrTimeProfile.empty() && gbSplashShowing) WSP_setTimeProfile(gsCurrTimeProfile);
      }
    } else if (sameText(b, "PRODUCTION")) {
      st.ctrlSetup = grCtrlSetupDef;
    } else if (!numbered && applyCtrlSetupTag(st.ctrlSetup, base, v, bPrimary)) {
      // (The set-up's tags have neither a number nor an older name.)
    } else if (sameText(b, "BUILD")) {
      st.headDevs.nBuild = cfv::intValue(v);
      (bPrimary ? gnCueFileBuild : gn2ndCueFileBuild) = st.headDevs.nBuild;
    } else if (sameText(b, "TITLE")) {
      st.head.sTitle = v;
      // The production's own title on the splash while it loads.
      if (bPrimary && gbSplashShowing) WSP_setTitle(v);
    } else if (sameText(b, "VERSION")) {
      gsCueFileVersionText = v;
      gnCueFileVersion = versionTextToNumber(v);
      if (gnCueFileVersion == 90400) {
        gnCueFileVersion = 90405;
      } else if (gnCueFileVersion == 90000 && !versionAnswered.empty()) {
        gsCueFileVersionText = versionAnswered;
        gnCueFileVersion = versionTextToNumber(versionAnswered);
        if (bPrimary) markForCurrentFormatSave();
      }
      if (gnCueFileVersion < 110000) nameVersion10Output(st.head);
    } else if (sameText(b, "_JIX_BUILD_")) {
      adoptMidiPlaybackOfSavingBuild(st.headDevs, *st.pHead, v);
    } else if (sameText(b, "_CUEFILE_")) {
      if (gbRecoveryInUse) {
        gsCueFile = v;
        gsCueFolder = folderOf(v);
        // The colours were taken from the recovery file's folder before this
        // tag named the production: its own folder's file holds them.
        if (bPrimary) loadColorFileIfExists();
      }
    } else if (applyByNameBranches(st, rawName, base, n, v)) {
    } else {
      applyCueTag(st.cue, base, n, v, bPrimary);
    }
  }
  progress.atEnd();
  // The nesting where the text ends, as the check followed it.
  gnXMLTagDepth = static_cast<int>(checked.aOpen.size()) - 1;
  for (size_t i = 0; i < checked.aOpen.size(); ++i) gaXMLTagStack[i] = checked.aOpen[i];
  const std::string incomplete = gnXMLTagDepth >= 0 ? endInsideElement(st, scan, fileName) : "";
  gnXMLTagDepth = -1;
  tyReadCounts counts;
  counts.nFileData = st.nFileDataCount;
  counts.nAud = st.nAudCount;
  counts.nSub = st.nSubCount;
  counts.nCue = st.nCueCount;
  postReadCueFile(bPrimary, counts);
  if (!incomplete.empty()) {
    gsCueFileReadError = incomplete;
    if (bPrimary) gbDialogShownWhileLoading = true;
    cueFileMessage("JIX 11", incomplete, JIX_MB_OK);
  }
  return true;
}
