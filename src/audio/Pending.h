#pragma once
// The physical-device tables and lookups that other subsystems call and
// that are not built yet: the records and their declarations are those of
// VUDisplay.h; the definitions here are the least that keeps their callers
// at their place. Landing the physical-device code empties this file.
#include "audio/VUDisplay.h"
