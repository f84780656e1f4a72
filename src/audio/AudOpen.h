#pragma once
// Opening a media file for an item, its loop and end syncs, channel positions, and closing items and freeing streams.
