#pragma once

// Renames the video and audio devices of a production file older than the
// device names it would hold now.
void convertOldVidAudDevNames();
