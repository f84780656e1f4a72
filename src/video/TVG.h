#pragma once
// Video playback libraries loaded at run time.
bool bindXVideoLibrary();
