#pragma once
// The canvases as surfaces of the video engine: the "window handle" of a
// canvas is its gadget number. A canvas paints its backing image, then the
// video layers in the order they came, the latest on top.
#include "platform/video/VideoSink.h"

tyVideoSink* guiCanvasVideoSink();
// What the canvas shows now (backing image and layers), RGBA; false for no
// such canvas.
bool guiCanvasShownFrame(int gadget, tyVideoFrame& out);
