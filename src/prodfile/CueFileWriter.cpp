// Line-per-element writer primitives shared by the production file, the
// recovery file and the colour-scheme files, and the value encodings they use.
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "jixxml/XmlTree.h"
#include "common/StringUtils.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/CueFileValues.h"

thread_local constinit int gnXMLTagDepth = 0;
bool gbSaveInOldFormat = false;

namespace {

std::string indent(int depth) { return depth > 0 ? std::string(3 * depth, ' ') : std::string(); }



std::string oneDecimal(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}

// Our number converters are independent of the locale and read ".".
const char kDecimalPoint = '.';

}  // namespace

void writeTag(tyXMLOut& file, const std::string& name) {
  ++gnXMLTagDepth;
  writeOutLine(file, indent(gnXMLTagDepth) + "<" + name + ">");
}

void writeUnTag(tyXMLOut& file, const std::string& name) {
  writeOutLine(file, indent(gnXMLTagDepth) + "</" + name + ">");
  --gnXMLTagDepth;
}

void writeTagWithContent(tyXMLOut& file, const std::string& name, const std::string& content) {
  ++gnXMLTagDepth;
  writeOutLine(file, indent(gnXMLTagDepth) + "<" + name + ">" + XMLEncode(content) + "</" + name +
                         ">");
  --gnXMLTagDepth;
}

void writeTagIfReqd(tyXMLOut& file, const std::string& name, const std::string& value,
                    const std::string& def) {
  std::string v = trimBlanks(value);
  if (v != trimBlanks(def)) writeTagWithContent(file, name, v);
}

void writeNameIfReqd(tyXMLOut& file, const std::string& name, const std::string& value,
                     const std::string& def) {
  if (value != def) writeTagWithContent(file, name, value);
}

std::string XMLEncode(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '\'': out += "&apos;"; break;
      case '"': out += "&quot;"; break;
      case '\r': out += "&#xD;"; break;
      case '\n': out += "&#xA;"; break;
      default: out += c;
    }
  }
  return out;
}

void writeXMLHeader(tyXMLOut& file) {
  std::string decl =
      gbSaveInOldFormat ? "<?xml version='1.0'?>" : "<?xml version='1.0' encoding='UTF-8'?>";
  for (char& c : decl)
    if (c == '\'') c = '"';
  writeOutLine(file, decl);
  gnXMLTagDepth = -1;
}

std::string encodeFileName(const std::string& path) {
  const std::string& base = gsCueFolder;
  // Only a path that begins with the production's folder lies in it. The
  // folder's text can stand again further on (as "/srv/show/" does in
  // "/mnt/copy/srv/show/a.wav", or in a subfolder of the same name): there
  // it names another folder, which does not move with the production.
  // The folder itself, as a folder dialog gives it (without its trailing
  // separator), is a path in it too: a program's start folder.
  // Letter case counts: "/srv/Show/" and "/srv/show/" are two folders here,
  // and a file of the one stored against the other would be looked for in
  // the production's folder when it is opened again.
  if (base.size() > 1 && base.back() == '/' && path.size() + 1 == base.size() &&
      path == base.substr(0, path.size()))
    return "$(Cue)\\";
  if (base.empty() || path.compare(0, base.size(), base) != 0) return path;
  std::string out = "$(Cue)\\" + path.substr(base.size());
  // A folder given without its trailing separator leaves a doubled one.
  while (out.compare(0, 8, "$(Cue)\\\\") == 0) out.erase(7, 1);
  return out;
}

std::string encodeProgramParams(const std::string& params) {
  const std::string& base = gsCueFolder;
  if (base.empty()) return params;
  // A path begins the text, or follows a blank, a quote or an option's "=";
  // the folder's text after anything else lies inside another path.
  const auto beginsPath = [&](size_t p) {
    return p == 0 || params[p - 1] == ' ' || params[p - 1] == '"' || params[p - 1] == '=';
  };
  // Letter case counts, as for a media path.
  std::string out;
  size_t from = 0;
  for (size_t p = params.find(base); p != std::string::npos; p = params.find(base, p + 1)) {
    if (p < from || !beginsPath(p)) continue;
    out.append(params, from, p - from);
    out += "$(Cue)\\";
    from = p + base.size();
  }
  return out + params.substr(from);
}

std::string convertDecimalPoint(const std::string& text) {
  std::string out = text;
  if (kDecimalPoint != '.' && out.find('.') != std::string::npos) {
    for (char& c : out)
      if (c == '.') c = kDecimalPoint;
  } else if (kDecimalPoint != ',' && out.find(',') != std::string::npos) {
    for (char& c : out)
      if (c == ',') c = kDecimalPoint;
  }
  return out;
}

jixxml::XmlNode* addXMLNodeWithAttribute(jixxml::XmlNode* parent, const std::string& name,
                                         const std::string& attrName,
                                         const std::string& attrValue) {
  if (!parent) return nullptr;
  jixxml::XmlNode* n = parent->addChild(name);
  n->setAttribute(attrName, attrValue);
  return n;
}

std::string unloadDBLevel(const std::string& text) {
  std::string t = trimBlanks(text);
  if (t.empty() || t == "-INF") return t;
  return oneDecimal(std::strtod(convertDecimalPoint(t).c_str(), nullptr));
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A level in the form this program writes ("-6.0", "0.0", "12.5"; above
// -75 dB, at most two whole digits, no leading zero), which reads back as it
// stands: most levels of a saved file are in it.
bool isWrittenLevel(const std::string& t) {
  size_t p = !t.empty() && t[0] == '-' ? 1 : 0;
  const size_t first = p;
  while (p < t.size() && isDigit(t[p])) ++p;
  const size_t whole = p - first;
  if (whole == 0 || whole > 2 || (whole == 2 && t[first] == '0')) return false;
  if (p + 2 != t.size() || t[p] != '.' || !isDigit(t[p + 1])) return false;
  return !(first == 1 && whole == 2 && (t[1] - '0') * 10 + (t[2] - '0') >= 75);
}

}  // namespace

std::string readDBLevel(const std::string& text) {
  if (isWrittenLevel(text)) return text;
  std::string t = trimBlanks(convertDecimalPoint(text));
  if (t.empty() || t == "-INF") return t;
  double v = std::strtod(t.c_str(), nullptr);
  if (v <= -75.0) return "-INF";
  return oneDecimal(v);
}

int lineCount(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return -1;
  tyTextFile f;
  if (!openTextFile(f, path)) return 0;
  readByteOrderMark(f);
  int n = 0;
  std::string line;
  while (n < 1000000 && readTextLine(f, line)) ++n;
  closeTextFile(f);
  return n >= 1000000 ? -2 : n;
}
