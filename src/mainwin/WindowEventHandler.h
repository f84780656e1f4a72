#pragma once
// The main thread's event loop.
void handleWindowEvents();
// Type and gadget of the event being handled, for the diagnostics decoders.
extern int gnCurrentEventType;
extern int gnCurrentEventGadget;
