#pragma once
// Go entry points, the cue to go and the cue-list position, cue states, initial states and resets.
