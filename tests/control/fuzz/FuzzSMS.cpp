// libFuzzer target: arbitrary bytes from the outside audio server. The first
// byte sets the size of the pieces the bytes arrive in, how often a reply is
// taken and whether it is the greeting; the pieces are filed as the network
// thread files what it reads (poll answers under their first word, the rest
// into the reply slots), and now and then the waiting command's reply is
// taken as getSMSResponse takes it, once its wait is over. Then every
// reader of replies and poll answers reads them. Nothing may crash; a reply
// holds its lines without their carriage returns, no more than its slots,
// and its keyword is one lower-case word; a reply line has no field past its
// last, and there are no lines before the first or after the last.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/StringUtils.h"
#include "control/SMSControl.h"
#include "model/SharedConsts.h"
#include "platform/sys/Sys.h"
#include "playback/WorkerThreads.h"

namespace {

void takeReply(bool bGreeting) {
  grSMS.qTimeSent = sysMilliseconds() - kSMSResponseTimeOutMs - 1;  // its wait is over
  getSMSResponse(bGreeting);
  const int n = grSMS.nReplyLineCount;
  if (n < 0 || n > static_cast<int>(gaSMSResponse.size())) std::abort();
  if (grSMS.sReplyKeyword.find(' ') != std::string::npos || grSMS.sReplyKeyword != lowerCaseText(grSMS.sReplyKeyword))
    std::abort();
  for (int l = 1; l <= n; ++l) {
    const std::string& sLine = gaSMSResponse[static_cast<size_t>(l - 1)];
    if (sLine.find('\r') != std::string::npos) std::abort();
    const size_t nFields = smsLineFields(sLine).size();
    for (size_t f = 1; f <= nFields + 1; ++f) {
      const std::string s = getSMSResponseField(l, static_cast<int>(f));
      if (f > nFields && !s.empty()) std::abort();
    }
  }
  if (!getSMSResponseField(0, 1).empty() || !getSMSResponseField(n + 1, 1).empty()) std::abort();
}

void readPollAnswers() {
  for (const char* s : {"P1", "p2", "PX1", "px1.1", " P3 ", ""}) {
    (void)getSMSTrackStatus(s);
    (void)getSMSTrackTimeInMS(s);
    (void)getSMSGain(s);
    (void)getSMSGainString(s);
    (void)extractSMSChanItem(smsTrackStatusReply(), s);
  }
  (void)smsVUReply();
  clearPChanResponses(1);
  (void)getSMSTrackStatus("P1");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The reply waits start no network thread here: the fuzzer files the input.
  gaThread[JIX_THREAD_NETWORK].nThreadState = JIX_THREAD_STATE_ACTIVE;
  if (gaSMSResponse.size() < 101) gaSMSResponse.resize(101);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t nMode = data[0];
  const size_t nPiece = (nMode & 0x0F) * 16 + 1;
  const int nTakeEvery = (nMode >> 4 & 3) + 1;
  const bool bGreeting = nMode & 0x40;
  clearAllResponses();
  gbSMSConnectionLost = false;
  int nPieces = 0;
  for (size_t i = 1; i < size; i += nPiece) {
    fileSMSInput(std::string(reinterpret_cast<const char*>(data) + i, std::min(nPiece, size - i)));
    if (++nPieces % nTakeEvery == 0) takeReply(bGreeting);
  }
  takeReply(bGreeting);
  readPollAnswers();
  return 0;
}
