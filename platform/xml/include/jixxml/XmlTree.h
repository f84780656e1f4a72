#pragma once
// A small XML document tree: elements with attributes, text and children,
// parsed through Expat and exported as compact text (no added line breaks
// or indentation). Mixed content is not kept apart: an element's text is
// all of its character data joined.
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace jixxml {

struct XmlNode {
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;
  std::string text;
  bool cdata = false;  // export the text as one CDATA section
  XmlNode* parent = nullptr;
  std::vector<std::unique_ptr<XmlNode>> children;

  // Appends a child element and returns it.
  XmlNode* addChild(const std::string& childName);
  // Sets (or replaces) an attribute.
  void setAttribute(const std::string& key, const std::string& value);
  // The attribute's value, or def when absent.
  std::string attribute(const std::string& key, const std::string& def = "") const;
  bool hasAttribute(const std::string& key) const;
  // First child of that name, or nullptr.
  XmlNode* child(const std::string& childName) const;
};

class XmlDocument {
public:
  // Parses text; false on malformed XML, with errorText() and errorLine().
  // On failure the document is left empty.
  bool parse(const std::string& text);
  bool loadFile(const std::string& path);
  // Starts a new document whose root has the given name.
  XmlNode* createRoot(const std::string& rootName);
  XmlNode* root() const { return root_.get(); }
  bool valid() const { return root_ != nullptr; }
  void clear();
  // The whole document as one text: declaration, then the tree without
  // white space between tags. Empty when the document has no root.
  std::string exportText() const;
  const std::string& errorText() const { return error_; }
  int errorLine() const { return errorLine_; }
  // 1-based position of the fault within its line (0 when none).
  int errorColumn() const { return errorColumn_; }

private:
  std::unique_ptr<XmlNode> root_;
  std::string error_;
  int errorLine_ = 0;
  int errorColumn_ = 0;
};

// Escapes text for element content (&, <, >) or, with forAttribute, also
// the double quote.
std::string escapeXml(const std::string& text, bool forAttribute);

}  // namespace jixxml
