#pragma once
// Playing a cue and playing a sub-cue.
