#include "prodfile/ChangeState.h"

std::atomic<int64_t> gqLastChangeTime{0};

// The device-change dialog does not exist yet: nothing waits for it.
bool gbDevChgsRequired = false;
