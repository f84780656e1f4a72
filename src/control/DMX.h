#pragma once
// USB DMX interfaces through the FTDI driver library, found at run time.
bool loadFTD2XXLibrary();
extern void* gnFTD2XXLib;
