// Building XML document trees and writing them as indented text (device-map
// files, the audio server's index).
#include "jixxml/XmlTree.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/CueFileText.h"

// Builds XML trees through helpers that pass a null parent along, then turns a finished tree into
// indented text and writes it out. Saving formats the whole document in memory before any file is
// touched. The text goes either to a file of its own or into the stream held here, which must
// already be open and is left open.
std::FILE* gpDiagnosticFile = nullptr;

jixxml::XmlNode* addXMLNode(jixxml::XmlNode* parent, const std::string& name) {
  return parent ? parent->addChild(name) : nullptr;
}

jixxml::XmlNode* addXMLItem(jixxml::XmlNode* parent, const std::string& name,
                            const std::string& text) {
  jixxml::XmlNode* n = addXMLNode(parent, name);
  if (n) n->text = text;
  return n;
}

// Null here also means the value equalled its default and was left out, so a null result is not by
// itself a failure.
jixxml::XmlNode* addXMLItemIfReqd(jixxml::XmlNode* parent, const std::string& name,
                                  const std::string& value, const std::string& def) {
  if (value == def) return nullptr;
  return addXMLItem(parent, name, value);
}

namespace {

// Declarations, comments and CDATA sections count as not opening, so whatever follows them stays
// at the same depth.
bool isOpeningTag(const std::string& tag) {
  if (tag.compare(0, 2, "</") == 0 || tag.compare(0, 2, "<!") == 0 ||
      tag.compare(0, 2, "<?") == 0)
    return false;
  return !(tag.size() >= 2 && tag.compare(tag.size() - 2, 2, "/>") == 0);
}

}  // namespace

// With a step of 2, <a><b>x</b><c/></a> gives <a>, then <b>x</b> and <c/> indented by two, then
// </a> at depth 0. Empty text means an invalid document or one without a complete tag.
std::string formatXMLText(const jixxml::XmlDocument& doc, int indentStep) {
  if (!doc.valid()) return {};
  const std::string t = doc.exportText();
  size_t a = t.find('<');
  size_t b = a == std::string::npos ? a : t.find('>', a);
  if (b == std::string::npos) return {};
  std::string out = t.substr(a, b - a + 1);
  std::string prev = out;
  size_t end = b + 1;
  int depth = 0;
  while (true) {
    size_t p = t.find('<', end);
    if (p == std::string::npos) break;
    size_t cend;
    // CDATA may itself contain '>', so only "]]>" ends it.
    if (t.compare(p, 9, "<![CDATA[") == 0) {
      size_t q = t.find("]]>", p);
      cend = q == std::string::npos ? t.size() : q + 3;
    } else {
      size_t q = t.find('>', p);
      cend = q == std::string::npos ? t.size() : q + 1;
    }
    const std::string cur = t.substr(p, cend - p);
    const std::string between = t.substr(end, p - end);
    const bool closing = cur.compare(0, 2, "</") == 0;
    if (isOpeningTag(prev)) {
      if (closing) {
        // An element holding just text stays on one line, which adds no whitespace to its value.
        out += between + cur;
      } else {
        depth += indentStep;
        out += "\n" + std::string(depth, ' ') + cur;
      }
    } else {
      if (closing) {
        // Written before the depth drops, so trailing text lines up with the children.
        if (!between.empty()) out += "\n" + std::string(depth, ' ') + between;
        depth -= indentStep;
        if (depth < 0) depth = 0;
      }
      out += "\n" + std::string(depth, ' ') + cur;
    }
    prev = cur;
    end = cend;
  }
  out += "\n";
  return out;
}

bool saveFormattedXML(const jixxml::XmlDocument& doc, const std::string& path, int flags,
                      int indentStep, bool bToOpenFile) {
  const std::string text = formatXMLText(doc, indentStep);
  // Returning here leaves an existing file as it was.
  if (text.empty()) return false;
  // A file of its own is written whole beside the old one and then put in
  // its place: a full disk or a crash on the way leaves the old file, not a
  // cut one that the next start cannot read.
  if (!bToOpenFile)
    return saveThroughTempFile(path, (flags & 1) != 0, [&](tyXMLOut& out) { writeOutText(out, text); }) ==
           JIX_SAVE_OK;
  std::FILE* fp = gpDiagnosticFile;
  if (!fp) return false;
  bool ok = true;
  // Bit 0 of the flags puts the UTF-8 byte order mark first, at the stream's current position.
  if (flags & 1) ok = std::fwrite("\xEF\xBB\xBF", 1, 3, fp) == 3;
  return ok && std::fwrite(text.data(), 1, text.size(), fp) == text.size();
}
