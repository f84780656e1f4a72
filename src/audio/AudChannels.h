#pragma once
// The item channel fields, stream lists, the creation of an item's audio streams and the facts of a media file.
