// Codecs of the settings that belong to a cue as a whole.
#include "common/CodecTable.h"
#include "common/Codecs.h"
#include "startup/Lang.h"

namespace {

const tyCodecEntry kActivationMethod[] = {
    {0, "man"},       {4096, "m+c"},    {1, "auto"},      {4097, "a+c"},
    {4, "callq"},     {8194, "hot"},    {8195, "hktg"},   {8196, "hknt"},
    {16389, "time"},  {65538, "ext"},   {65539, "extg"},  {65540, "exnt"},
    {65552, "mtc"},
};

const tyCodecEntry kAutoActivatePosn[] = {
    {1, "start"}, {2, "end"}, {3, "b4end"}, {4, "load"}, {5, "acp"}, {6, "bcp"},
};

const tyCodecEntry kStandby[] = {{1, "set"}, {2, "cancel"}};
const tyCodecEntry kHideCueOpt[] = {{2, "EC"}, {1, "CP"}};

const tyCodecEntry kProdTimerAction[] = {
    {1, "Start_S"}, {2, "Start_E"},  {3, "Pause_S"},
    {4, "Pause_E"}, {5, "Resume_S"}, {6, "Resume_E"},
};
const tyCodecEntry kProdTimerActionAbbr[] = {
    {1, "(TS)"}, {2, "(TSe)"}, {3, "(TP)"}, {4, "(TPe)"}, {5, "(TR)"}, {6, "(TRe)"},
};
const tyCodecEntry kProdTimerHistAction[] = {
    {1, "Started"}, {2, "Paused"}, {3, "Resumed"},
};

}  // namespace

std::string decodeActivationMethod(int nActivationMethod) {
  for (const auto& e : kActivationMethod)
    if (e.nValue == nActivationMethod) return e.sKeyword;
  return dollarHex64(nActivationMethod);
}

int encodeActivationMethod(const std::string& sKeyword) {
  return codecEncode(kActivationMethod, sKeyword);
}

std::string decodeActivationMethodL(int nActivationMethod) {
  return Lang("WEC", "acm" + decodeActivationMethod(nActivationMethod));
}

std::string decodeAutoActivateCueType(int nType) { return nType == 1 ? "prev" : ""; }

int encodeAutoActivateCueType(const std::string& sKeyword) {
  return sKeyword == "prev" ? 1 : 0;
}

std::string decodeAutoActivatePosn(int nPosn) { return codecDecode(kAutoActivatePosn, nPosn); }

int encodeAutoActivatePosn(const std::string& sKeyword) {
  return codecEncode(kAutoActivatePosn, sKeyword);
}

std::string decodeStandby(int nStandby) { return codecDecode(kStandby, nStandby); }

int encodeStandby(const std::string& sKeyword) { return codecEncode(kStandby, sKeyword); }

std::string decodeStandbyL(int nStandby) {
  switch (nStandby) {
    case 1: return Lang("WEC", "StandbySet");
    case 2: return Lang("WEC", "StandbyCancel");
    default: return "";
  }
}

std::string decodeHideCueOpt(int nHideCueOpt) { return codecDecode(kHideCueOpt, nHideCueOpt); }

int encodeHideCueOpt(const std::string& sKeyword) { return codecEncode(kHideCueOpt, sKeyword); }

std::string decodeHideCueOptL(int nHideCueOpt) {
  switch (nHideCueOpt) {
    case 2: return Lang("HideCueOpt", "EC");
    case 1: return Lang("HideCueOpt", "CP");
    default: return Lang("HideCueOpt", "NO");
  }
}

std::string decodeProdTimerAction(int nAction) {
  return codecDecode(kProdTimerAction, nAction);
}

int encodeProdTimerAction(const std::string& sKeyword) {
  return codecEncode(kProdTimerAction, sKeyword);
}

std::string decodeProdTimerActionL(int nAction) {
  if (nAction == 0) return "";
  return Lang("PTA", decodeProdTimerAction(nAction));
}

std::string decodeProdTimerActionAbbr(int nAction) {
  return codecDecode(kProdTimerActionAbbr, nAction);
}

std::string decodeProdTimerHistAction(int nAction) {
  return codecDecode(kProdTimerHistAction, nAction);
}

std::string decodeProdTimerHistActionL(int nAction) {
  return Lang("PTA", decodeProdTimerHistAction(nAction));
}

std::string decodeYesNoL(int nFlag) { return Lang("Common", nFlag != 0 ? "Yes" : "No"); }
