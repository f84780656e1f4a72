#pragma once
// Rich text (RTF 1.x) to and from a QTextDocument, for memo texts. Inside the
// window layer only: the rich-text gadget keeps its content in a
// QTextDocument, the stored production keeps it as RTF.
//
// Covered: code pages (\ansi, \ansicpg, \fcharset, \'hh), Unicode (\uN with
// \ucN fallbacks), the font and colour tables, font, size, bold, italic,
// underline kinds, strike-out, text and highlight colours, super- and
// subscript, capitals, alignment, indents, spacing before and after, line
// spacing, bullets and numbering (\pn and \ls with the list tables), tabs,
// line breaks, hidden text (\v, left out) and pictures as document image
// resources: PNG, JPEG, and bitmaps bare or inside a Windows metafile. Other
// destinations, other picture kinds and unknown control words are skipped.
#include <QTextDocument>
#include <QTextFormat>

#include <string>

// Reads RTF into doc (replacing its content). false with a clear message in
// *error (naming the line and what is wrong) for malformed input (unbalanced
// groups, no {\rtf header, truncated data, groups nested too deeply), and
// then doc keeps its content; unknown control words and destinations are
// skipped. error may be null.
bool rtfReadIntoDocument(const std::string& rtf, QTextDocument* doc, std::string* error);

// Writes doc as RTF 1.x: 7-bit text with \uN and code-page fallbacks,
// bullets and numbering in the \pn form with its \pntext fallback, pictures
// as PNG.
std::string rtfWriteDocument(const QTextDocument* doc);

// Plain text (UTF-8) of an RTF text, paragraphs separated by "\n"; "" when
// the text is malformed.
std::string rtfPlainText(const std::string& rtf);

// Shared by the reader and the writer.
constexpr int RTF_MAX_GROUP_DEPTH = 512;      // deeper nesting is reported as malformed
constexpr double RTF_TWIPS_PER_PIXEL = 15.0;  // 1440 twips an inch, 96 pixels an inch
// Marks a background shown behind text that names none of its own: drawn,
// never written (the writer leaves it out).
constexpr int RTF_SHOWN_BACKGROUND_ID = QTextFormat::UserProperty + 2;
// Windows code page 1252 (Western) byte to UTF-16 and back (-1: not in it).
char16_t rtfCp1252ToUnicode(unsigned char b);
int rtfUnicodeToCp1252(char16_t c);
