/*
 * Builds a tree of nodes from XML text with expat and writes such a tree back as text. In parse(),
 * expat's callbacks fill a ParseState whose current pointer follows the open element; the tree
 * moves into the document only after a parse without error, and layout white space is trimmed
 * then. loadFile() reads a regular file of limited size and hands its text to parse(). A failed
 * load or parse leaves the document with an error message and no root.
 */
#include "jixxml/XmlTree.h"

#include <expat.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <fstream>
#include <sstream>

namespace jixxml {

XmlNode* XmlNode::addChild(const std::string& childName) {
  auto n = std::make_unique<XmlNode>();
  n->name = childName;
  n->parent = this;
  children.push_back(std::move(n));
  // The parent owns the node. The pointer stays good when more children are added, because the
  // vector moves only the owning pointers.
  return children.back().get();
}

void XmlNode::setAttribute(const std::string& key, const std::string& value) {
  for (auto& a : attributes)
    if (a.first == key) {
      a.second = value;
      return;
    }
  attributes.emplace_back(key, value);
}

std::string XmlNode::attribute(const std::string& key, const std::string& def) const {
  for (const auto& a : attributes)
    if (a.first == key) return a.second;
  return def;
}

bool XmlNode::hasAttribute(const std::string& key) const {
  for (const auto& a : attributes)
    if (a.first == key) return true;
  return false;
}

XmlNode* XmlNode::child(const std::string& childName) const {
  for (const auto& c : children)
    if (c->name == childName) return c.get();
  return nullptr;
}

namespace {

// No XML file the program reads comes near this.
constexpr int64_t kMaxFileBytes = int64_t{256} << 20;

// root owns the tree while it is built; current points into it and is null before the root opens
// and after it closes.
struct ParseState {
  std::unique_ptr<XmlNode> root;
  XmlNode* current = nullptr;
  bool inCData = false;
};

void XMLCALL onStart(void* ud, const XML_Char* name, const XML_Char** atts) {
  auto* st = static_cast<ParseState*>(ud);
  XmlNode* n;
  // Taken for the root alone: expat reports a second top-level element as an error.
  if (!st->current) {
    st->root = std::make_unique<XmlNode>();
    st->root->name = name;
    n = st->root.get();
  } else {
    n = st->current->addChild(name);
  }
  for (int i = 0; atts[i] && atts[i + 1]; i += 2) n->attributes.emplace_back(atts[i], atts[i + 1]);
  st->current = n;
}

void XMLCALL onEnd(void* ud, const XML_Char*) {
  auto* st = static_cast<ParseState*>(ud);
  if (st->current) st->current = st->current->parent;
}

void XMLCALL onText(void* ud, const XML_Char* s, int len) {
  auto* st = static_cast<ParseState*>(ud);
  if (st->current) {
    // Expat may hand over one run of text in several pieces, not zero-terminated, so each is
    // appended by length. Text on both sides of a child ends up in one string.
    st->current->text.append(s, static_cast<size_t>(len));
    if (st->inCData) st->current->cdata = true;
  }
}

void XMLCALL onCDataStart(void* ud) { static_cast<ParseState*>(ud)->inCData = true; }
void XMLCALL onCDataEnd(void* ud) { static_cast<ParseState*>(ud)->inCData = false; }

// White space between child elements is layout, not text.
void trimLayoutText(XmlNode* n) {
  // A leaf keeps its white space, as does an element that had a CDATA section.
  if (!n->children.empty() && !n->cdata &&
      n->text.find_first_not_of(" \t\r\n") == std::string::npos)
    n->text.clear();
  for (auto& c : n->children) trimLayoutText(c.get());
}

void exportNode(const XmlNode* n, std::string& out) {
  out += '<';
  out += n->name;
  for (const auto& a : n->attributes) {
    out += ' ';
    out += a.first;
    out += "=\"";
    out += escapeXml(a.second, true);
    out += '"';
  }
  if (n->children.empty() && n->text.empty()) {
    out += "/>";
    return;
  }
  out += '>';
  if (n->cdata) {
    // A "]]>" inside the text is split across two sections.
    std::string t = n->text;
    size_t p = 0;
    while ((p = t.find("]]>", p)) != std::string::npos) {
      t.replace(p, 3, "]]]]><![CDATA[>");
      // Steps over the whole 15-character replacement; it contains the searched sequence itself,
      // which would otherwise be found again without end.
      p += 15;
    }
    out += "<![CDATA[" + t + "]]>";
  } else {
    out += escapeXml(n->text, false);
  }
  for (const auto& c : n->children) exportNode(c.get(), out);
  out += "</";
  out += n->name;
  out += '>';
}

}  // namespace

std::string escapeXml(const std::string& text, bool forAttribute) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"':
        if (forAttribute) out += "&quot;";
        else out += c;
        break;
      case '\n':
        // A parser turns a raw line break in an attribute into a space; the character reference
        // keeps it. A raw carriage return would be read back as a line feed, hence the reference
        // for it in text too.
        if (forAttribute) out += "&#xA;";
        else out += c;
        break;
      case '\r': out += "&#xD;"; break;
      default: out += c;
    }
  }
  return out;
}

bool XmlDocument::parse(const std::string& text) {
  clear();
  XML_Parser p = XML_ParserCreate("UTF-8");
  if (!p) {
    error_ = "out of memory";
    return false;
  }
  ParseState st;
  XML_SetUserData(p, &st);
  XML_SetElementHandler(p, onStart, onEnd);
  XML_SetCharacterDataHandler(p, onText);
  XML_SetCdataSectionHandler(p, onCDataStart, onCDataEnd);
  // The text goes in as one final piece, so a document that breaks off early counts as an error.
  bool ok = XML_Parse(p, text.data(), static_cast<int>(text.size()), XML_TRUE) != XML_STATUS_ERROR;
  if (!ok) {
    error_ = XML_ErrorString(XML_GetErrorCode(p));
    errorLine_ = static_cast<int>(XML_GetCurrentLineNumber(p));
    // Expat counts columns from 0 but lines from 1. These queries need the parser, so they come
    // before it is freed.
    errorColumn_ = static_cast<int>(XML_GetCurrentColumnNumber(p)) + 1;
  } else if (!st.root) {
    ok = false;
    error_ = "no element found";
  }
  XML_ParserFree(p);
  if (ok) {
    root_ = std::move(st.root);
    trimLayoutText(root_.get());
  }
  return ok;
}

bool XmlDocument::loadFile(const std::string& path) {
  // Opened without waiting on it, and read only when it is a regular file:
  // a FIFO or a device at the name never holds the caller up.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxFileBytes) {
    if (fd >= 0) ::close(fd);
    clear();
    // When fstat() fails, st is still all zero, and the message is "not a regular file".
    error_ = fd < 0 ? "cannot open file" : !S_ISREG(st.st_mode) ? "not a regular file" : "file too large";
    return false;
  }
  std::string text;
  text.reserve(static_cast<size_t>(st.st_size));
  char buf[65536];
  ssize_t n;
  while ((n = ::read(fd, buf, sizeof buf)) != 0) {
    if (n < 0 && errno == EINTR) continue;
    // Checked again while reading, as the file may have grown since fstat(). Leaving here keeps n
    // other than 0, which tells a failure from the end of the file below.
    if (n < 0 || static_cast<int64_t>(text.size()) + n > kMaxFileBytes) break;
    text.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  if (n != 0) {
    clear();
    error_ = "cannot read file";
    return false;
  }
  return parse(text);
}

XmlNode* XmlDocument::createRoot(const std::string& rootName) {
  // Frees the old tree, so node pointers taken from it are no longer valid.
  clear();
  root_ = std::make_unique<XmlNode>();
  root_->name = rootName;
  return root_.get();
}

void XmlDocument::clear() {
  root_.reset();
  error_.clear();
  errorLine_ = 0;
  errorColumn_ = 0;
}

std::string XmlDocument::exportText() const {
  if (!root_) return {};
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  exportNode(root_.get(), out);
  return out;
}

}  // namespace jixxml
