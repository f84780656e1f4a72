#pragma once
// Foundation utilities used by every subsystem.
#include "common/ErrorRecord.h"
#include "common/StringUtils.h"
#include "common/Codecs.h"
#include "common/Hex.h"
#include "common/Levels.h"
#include "common/TimeText.h"
#include "common/Validators.h"
#include "common/Labels.h"
#include "common/DisplayTexts.h"
#include "common/Decoders.h"
#include "common/MenuItems.h"
