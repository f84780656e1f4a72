#pragma once
// Stand-in for the waveform graph's file loader, not built yet.

// Cancels every pending request of the file-loader thread.
void cancelAllLoadRequests();
