/*
 * Gives the header's extern mixer flag its one definition, initially off.
 */
#include "audio/DeviceState.h"

bool gbLinkedMixers = false;
