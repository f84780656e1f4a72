#pragma once
// The grouped-start queue, loading and unloading one cue, device resolution, derived item settings, sub-cue lengths.
