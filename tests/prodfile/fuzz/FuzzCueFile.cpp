// libFuzzer target: the production file tokenizer, the first-line check and
// the XML tree over arbitrary bytes. Checks that tokenizing ends, yields
// valid UTF-8, that encoding and decoding are inverse, and that a parsed
// tree formats and parses again.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "jixxml/XmlTree.h"
#include "prodfile/CueFileHandler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  tyTextFile f;
  openTextMemory(f, bytes);
  const int fmt = readByteOrderMark(f);
  resetCueFileTokenizer();
  size_t tags = 0;
  while (!gbCueFileEOF) {
    if (nextInputTag(f, fmt)) break;
    getTagContent(f, fmt);
    if (!isValidUtf8(gsTagName) || !isValidUtf8(gsTagAttributes) || !isValidUtf8(gsTagContent))
      std::abort();
    if (++tags > size + 2) std::abort();  // every tag consumes at least one byte
    if (XMLDecode(XMLEncode(gsTagContent)) != gsTagContent) std::abort();
  }
  closeTextFile(f);

  tyTextFile g;
  openTextMemory(g, bytes);
  readByteOrderMark(g);
  std::string first;
  readTextLine(g, first);
  (void)firstLineRefusal(first, "fuzz.jix11");

  jixxml::XmlDocument doc;
  if (doc.parse(bytes)) {
    const std::string formatted = formatXMLText(doc, 2);
    jixxml::XmlDocument again;
    if (!again.parse(formatted)) std::abort();
  }
  return 0;
}
