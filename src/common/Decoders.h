#pragma once
// Decoders that name window, editor-panel, event, event-type and mutex
// numbers in diagnostics. A number a decoder does not know comes back as its
// decimal text. Pure apart from reading the current event of the main loop.
#include <string>

std::string decodeWindow(int nWindowNo, bool bNoHash = false);
std::string decodeEditorWindow(int nPanelNo);
std::string decodeEvent(int nEvent);
// nGadgetNo: a gadget, or -999 for the gadget of the current event. The type
// decoded is always the current event type of the main event loop.
std::string decodeEventType(int nGadgetNo);
std::string decodeMutex(int nMutex);
// The name the handle log gave a library handle; its decimal text when unknown.
std::string decodeHandle(int nHandle);
