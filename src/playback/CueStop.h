#pragma once
// Stopping, closing, pausing, resuming, fading out and releasing cues and sub-cues.
