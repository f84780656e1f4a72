/*
 * Defines the shared change time, atomic for cross-thread reads, and a plain flag.
 */
#include "prodfile/ChangeState.h"

std::atomic<int64_t> gqLastChangeTime{0};

bool gbDevChgsRequired = false;
