#pragma once
// Pictures of older RTF writers: device-independent bitmaps, bare or inside a
// Windows metafile (a bitmap copied into a metafile is how older memo texts
// hold pictures). Internal to the RTF reader.
#include <QByteArray>
#include <QImage>

// A DIB: BITMAPINFOHEADER or BITMAPCOREHEADER, colour table and pixels.
QImage rtfDecodeDib(const QByteArray& dib);
// The first bitmap a Windows metafile draws (a DIBBITBLT, DIBSTRETCHBLT or
// STRETCHDIB record); a null image when it draws none.
QImage rtfDecodeMetafileBitmap(const QByteArray& wmf);
