#pragma once
// Worker threads, the thread table, the cue-list lock and the control thread.
