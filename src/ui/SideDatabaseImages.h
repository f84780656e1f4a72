#pragma once
// The side database keeps rendered pictures (the editor's thumbnails and
// previews) as JPEG bytes; this gives it the window layer's images to and
// from those bytes. Main thread, once before the side database is used.
void wireSideDatabaseImages();
