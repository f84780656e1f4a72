// libFuzzer target: arbitrary bytes as a memo's rich text. A text the reader
// takes must write out as 7-bit RTF that reads back with the same plain
// text and writes out the same again; a text it refuses says why. Pictures
// go through the image layer under a small size bound.
#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/gui/internal/Rtf.h"
#include "platform/image/JixImage.h"

namespace {

void setUpOnce() {
  static QGuiApplication* app = nullptr;
  if (app) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "fuzz_rtf";
  static char* argv[] = {name, nullptr};
  app = new QGuiApplication(argc, argv);
  imageSetMaxDecodedBytes(4 << 20);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  setUpOnce();
  const std::string rtf(reinterpret_cast<const char*>(data), size);
  QTextDocument doc;
  std::string err;
  if (!rtfReadIntoDocument(rtf, &doc, &err)) {
    if (err.empty() || !doc.isEmpty()) std::abort();
    return 0;
  }
  const std::string written = rtfWriteDocument(&doc);
  for (unsigned char c : written)
    if (c >= 0x80) std::abort();
  QTextDocument again;
  if (!rtfReadIntoDocument(written, &again, &err)) std::abort();
  if (again.toPlainText() != doc.toPlainText()) std::abort();
  if (rtfWriteDocument(&again) != written) std::abort();
  return 0;
}
