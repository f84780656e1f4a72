#pragma once
// The status check that the control thread runs on every pass: countdowns,
// cue activation, item fades, loops, level points and ends.
