/*
 * Checks XmlDocument from three sides: text parsed into a node tree, a tree built in memory and
 * written out, and bad text refused. A round trip ties export to parsing, so a change to the
 * escaping on one side fails here unless the other side undoes it. Each test makes its own
 * documents, so no state passes between them.
 */
#include "jixxml/XmlTree.h"

#include <gtest/gtest.h>

using jixxml::XmlDocument;

TEST(XmlTree, ParsesAttributesTextAndChildren) {
  XmlDocument doc;
  ASSERT_TRUE(doc.parse("<?xml version=\"1.0\"?>\n<Map id=\"a&amp;b\">\n  <Dev name=\"x\">Front &lt;L&gt;</Dev>\n"
                        "  <Dev/>\n  <Raw><![CDATA[a<b]]></Raw>\n</Map>\n"));
  auto* r = doc.root();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->name, "Map");
  EXPECT_EQ(r->attribute("id"), "a&b");
  EXPECT_EQ(r->text, "");  // layout white space dropped
  ASSERT_EQ(r->children.size(), 3u);
  // With two Dev elements under the root, child() has to give the first; the second has neither
  // text nor attributes.
  EXPECT_EQ(r->child("Dev")->text, "Front <L>");
  EXPECT_EQ(r->child("Dev")->attribute("name"), "x");
  EXPECT_EQ(r->child("Dev")->attribute("nope", "d"), "d");
  EXPECT_EQ(r->child("Raw")->text, "a<b");
  EXPECT_TRUE(r->child("Raw")->cdata);
  EXPECT_EQ(r->children[1]->parent, r);
}

TEST(XmlTree, ExportRoundTripsThroughParse) {
  XmlDocument doc;
  auto* r = doc.createRoot("Root");
  auto* a = r->addChild("A");
  a->text = "x < y & \"z\"";
  a->setAttribute("k", "v\"1\"\n");
  r->addChild("Empty");
  auto* c = r->addChild("C");
  c->text = "keep ]]> this <";
  c->cdata = true;
  const std::string t = doc.exportText();
  // A match at position 0 means the text opens with the declaration, and no white space stands
  // before the root.
  EXPECT_EQ(t.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Root><A k=", 0), 0u) << t;
  EXPECT_NE(t.find("<Empty/>"), std::string::npos);
  XmlDocument back;
  ASSERT_TRUE(back.parse(t)) << back.errorText();
  EXPECT_EQ(back.root()->child("A")->text, a->text);
  EXPECT_EQ(back.root()->child("A")->attribute("k"), "v\"1\"\n");
  EXPECT_EQ(back.root()->child("C")->text, c->text);
  EXPECT_EQ(back.exportText(), t);
}

TEST(XmlTree, MalformedInputFailsWithLineAndLeavesDocumentEmpty) {
  struct Case { const char* text; int line; };
  const Case cases[] = {
      {"<a>\n<b>\n</a>", 3},        // unbalanced
      {"<a>\n\xff\xfe</a>", 2},     // invalid UTF-8
      {"", 1},                      // nothing
      {"<a></a><b/>", 1},           // two roots
      {"<a>&bogus;</a>", 1},        // unknown entity
  };
  for (const auto& c : cases) {
    XmlDocument doc;
    // The old root shows that a failed parse drops the earlier tree as well.
    doc.createRoot("old");
    EXPECT_FALSE(doc.parse(c.text)) << c.text;
    EXPECT_FALSE(doc.valid());
    EXPECT_FALSE(doc.errorText().empty());
    EXPECT_EQ(doc.errorLine(), c.line) << c.text;
  }
  XmlDocument doc;
  EXPECT_FALSE(doc.loadFile("/nonexistent/file.xml"));
  EXPECT_EQ(doc.exportText(), "");
}
