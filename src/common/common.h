#pragma once
// Foundation utilities used by every subsystem.
#include "common/ErrorRecord.h"
#include "common/StringUtils.h"
