#pragma once
// The waveform graph's procedures that other subsystems call live in Graph2.h.
#include "graph/Graph2.h"

