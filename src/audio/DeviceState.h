#pragma once

// The driver links its mixers, so that repositioning locks them all (set
// with the driver's other flags).
extern bool gbLinkedMixers;
