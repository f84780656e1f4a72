#pragma once
// Stand-in for the missing-file locator window, not built yet.

// Closes the missing-file locator when it is open.
void WFL_closeIfOpen();
