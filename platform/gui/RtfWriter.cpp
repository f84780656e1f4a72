// RTF writer: the document's blocks as \pard paragraphs, each run in its own
// group with its whole character format, so a run never depends on the one
// before it. Output is 7-bit: other characters go out as \uN with a code-page
// 1252 fallback for readers without Unicode.
#include "Rtf.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QTextBlock>
#include <QTextFragment>
#include <QTextList>
#include <QUrl>

#include <cmath>
#include <vector>

namespace {

struct RtfOut {
  const QTextDocument* doc;
  std::vector<std::pair<QString, int>> fonts;  // name, \fcharset
  std::vector<QColor> colors;                  // index 1 and up of the colour table
  std::string body;
};

int twips(double px) { return (int)std::lround(px * RTF_TWIPS_PER_PIXEL); }

// A font name as the table can hold it: ';' ends a name there, and a name
// holds no control characters and no blanks around it (which a reader drops).
QString tableFontName(QString name) {
  name.removeIf([](QChar c) { return c == ';' || c.unicode() < 0x20 || c.unicode() == 0x7F; });
  return name.trimmed();
}

// The table's index of a font, which a name left empty by the table's rules
// shares with the document's own font.
int fontIndex(RtfOut& o, const QString& family, int charset = 0) {
  QString name = tableFontName(family);
  if (name.isEmpty()) name = tableFontName(o.doc->defaultFont().family());
  for (size_t i = 0; i < o.fonts.size(); ++i)
    if (o.fonts[i].first == name && o.fonts[i].second == charset) return (int)i;
  o.fonts.emplace_back(name, charset);
  return (int)o.fonts.size() - 1;
}

int colorIndex(RtfOut& o, const QColor& c) {
  const QRgb rgb = c.rgb() & 0xFFFFFF;
  for (size_t i = 0; i < o.colors.size(); ++i)
    if ((o.colors[i].rgb() & 0xFFFFFF) == rgb) return (int)i + 1;
  o.colors.push_back(c);
  return (int)o.colors.size();
}

void hexByte(std::string& s, unsigned char b) {
  static const char kHex[] = "0123456789abcdef";
  s += kHex[b >> 4];
  s += kHex[b & 15];
}

// Text with RTF's escapes; control words end with a space so a following
// letter or digit cannot run into them.
void putText(std::string& s, const QString& text) {
  for (QChar qc : text) {
    const char16_t c = qc.unicode();
    switch (c) {
      case '\\': s += "\\\\"; continue;
      case '{': s += "\\{"; continue;
      case '}': s += "\\}"; continue;
      case '\t': s += "\\tab "; continue;
      case 0x2028: s += "\\line "; continue;
      case 0x00A0: s += "\\~"; continue;
      case 0x00AD: s += "\\-"; continue;
      case 0x2011: s += "\\_"; continue;
      default: break;
    }
    if (c >= 0x20 && c < 0x7F) {
      s += (char)c;
    } else if (c >= 0x80) {
      s += "\\u" + std::to_string((int)(int16_t)c);
      const int b = rtfUnicodeToCp1252(c);
      if (b >= 0x80) {
        s += "\\'";
        hexByte(s, (unsigned char)b);
      } else {
        s += '?';
      }
    }
    // Other control characters carry nothing in RTF text.
  }
}

std::string charProps(RtfOut& o, const QTextCharFormat& f) {
  const QFont def = o.doc->defaultFont();
  QString family = def.family();
  const QStringList families = f.fontFamilies().toStringList();
  if (!families.isEmpty() && !families.first().isEmpty()) family = families.first();
  double pt = f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : def.pointSizeF();
  if (pt <= 0) pt = 12;
  std::string s = "\\plain\\f" + std::to_string(fontIndex(o, family)) + "\\fs" +
                  std::to_string(std::max(1L, std::lround(pt * 2)));
  if (f.fontWeight() >= QFont::DemiBold) s += "\\b";
  if (f.fontItalic()) s += "\\i";
  switch (f.underlineStyle()) {
    case QTextCharFormat::NoUnderline: break;
    case QTextCharFormat::WaveUnderline:
    case QTextCharFormat::SpellCheckUnderline: s += "\\ulwave"; break;
    case QTextCharFormat::DotLine: s += "\\uld"; break;
    case QTextCharFormat::DashUnderline: s += "\\uldash"; break;
    case QTextCharFormat::DashDotLine: s += "\\uldashd"; break;
    case QTextCharFormat::DashDotDotLine: s += "\\uldashdd"; break;
    default: s += "\\ul"; break;
  }
  if (f.underlineStyle() != QTextCharFormat::NoUnderline && f.underlineColor().isValid())
    s += "\\ulc" + std::to_string(colorIndex(o, f.underlineColor()));
  if (f.fontStrikeOut()) s += "\\strike";
  if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
    s += "\\cf" + std::to_string(colorIndex(o, f.foreground().color()));
  if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush &&
      !f.boolProperty(RTF_SHOWN_BACKGROUND_ID))
    s += "\\highlight" + std::to_string(colorIndex(o, f.background().color()));
  if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript) s += "\\super";
  if (f.verticalAlignment() == QTextCharFormat::AlignSubScript) s += "\\sub";
  if (f.hasProperty(QTextFormat::FontCapitalization)) {
    if (f.fontCapitalization() == QFont::AllUppercase) s += "\\caps";
    if (f.fontCapitalization() == QFont::SmallCaps) s += "\\scaps";
  }
  return s;
}

QImage imageOf(const QTextDocument* doc, const QString& name) {
  const QVariant v = doc->resource(QTextDocument::ImageResource, QUrl(name));
  if (v.typeId() == QMetaType::QImage) return v.value<QImage>();
  if (v.typeId() == QMetaType::QPixmap) return v.value<QPixmap>().toImage();
  if (v.typeId() == QMetaType::QByteArray) return QImage::fromData(v.toByteArray());
  return QImage();
}

void putPicture(RtfOut& o, const QTextImageFormat& f) {
  QImage img = imageOf(o.doc, f.name());
  if (img.isNull()) return;  // a picture the document cannot give is left out
  // The shown size is in \picwgoal and \pichgoal: the picture's own
  // resolution (a bitmap of an older memo has one) is written as 96 dpi
  // always, so that a text read back writes out the same.
  constexpr int kDotsPerMeter96Dpi = 3780;
  img.setDotsPerMeterX(kDotsPerMeter96Dpi);
  img.setDotsPerMeterY(kDotsPerMeter96Dpi);
  QByteArray png;
  QBuffer buf(&png);
  buf.open(QIODevice::WriteOnly);
  if (!img.save(&buf, "PNG")) return;
  const double w = f.width() > 0 ? f.width() : img.width();
  const double h = f.height() > 0 ? f.height() : img.height();
  std::string& s = o.body;
  s += "{\\pict\\pngblip\\picw" + std::to_string(img.width()) + "\\pich" +
       std::to_string(img.height()) + "\\picwgoal" + std::to_string(twips(w)) + "\\pichgoal" +
       std::to_string(twips(h)) + "\n";
  for (qsizetype i = 0; i < png.size(); ++i) {
    hexByte(s, (unsigned char)png[i]);
    if (i % 64 == 63) s += '\n';
  }
  s += "}";
}

// Bullets and numbers in the \pn form with the \pntext fallback, read by
// word processors old and new; \ilvl keeps the level for our own reader.
void putList(RtfOut& o, const QTextBlock& b, QTextList* list) {
  const QTextListFormat lf = list->format();
  const int level = std::max(1, lf.indent()) - 1;
  std::string& s = o.body;
  std::string pn;
  std::string fallback;
  switch (lf.style()) {
    case QTextListFormat::ListCircle:
      pn = "\\pnlvlblt\\pnf" + std::to_string(fontIndex(o, "Courier New")) + "{\\pntxtb o}";
      fallback = "\\f" + std::to_string(fontIndex(o, "Courier New")) + " o";
      break;
    case QTextListFormat::ListSquare:
      pn = "\\pnlvlblt\\pnf" + std::to_string(fontIndex(o, "Wingdings", 2)) + "{\\pntxtb\\'a7}";
      fallback = "\\f" + std::to_string(fontIndex(o, "Wingdings", 2)) + "\\'a7";
      break;
    case QTextListFormat::ListDecimal:
    case QTextListFormat::ListLowerAlpha:
    case QTextListFormat::ListUpperAlpha:
    case QTextListFormat::ListLowerRoman:
    case QTextListFormat::ListUpperRoman: {
      const char* kind = lf.style() == QTextListFormat::ListDecimal      ? "\\pndec"
                         : lf.style() == QTextListFormat::ListLowerAlpha ? "\\pnlcltr"
                         : lf.style() == QTextListFormat::ListUpperAlpha ? "\\pnucltr"
                         : lf.style() == QTextListFormat::ListLowerRoman ? "\\pnlcrm"
                                                                         : "\\pnucrm";
      pn = "\\pnlvlbody\\pnf0\\pnstart1" + std::string(kind) + "{\\pntxta.}";
      std::string number;
      putText(number, list->itemText(b));
      fallback = "\\f0 " + number;
      break;
    }
    default:  // disc and any other bullet
      pn = "\\pnlvlblt\\pnf" + std::to_string(fontIndex(o, "Symbol", 2)) + "{\\pntxtb\\'b7}";
      fallback = "\\f" + std::to_string(fontIndex(o, "Symbol", 2)) + "\\'b7";
      break;
  }
  s += "{\\pntext" + fallback + "\\tab}{\\*\\pn" + pn + "\\pnindent0}\\ilvl" + std::to_string(level);
}

void putParagraph(RtfOut& o, const QTextBlock& b) {
  const QTextBlockFormat bf = b.blockFormat();
  QTextList* list = b.textList();
  std::string& s = o.body;
  s += "\\pard";
  const Qt::Alignment a = bf.alignment() & Qt::AlignHorizontal_Mask;
  if (a & Qt::AlignHCenter) s += "\\qc";
  else if (a & Qt::AlignJustify) s += "\\qj";
  else if (a & (Qt::AlignRight | Qt::AlignTrailing)) s += "\\qr";
  else s += "\\ql";
  // Word processors draw a list's indent from \li, so the list levels go in.
  double left = bf.leftMargin();
  if (list) left += std::max(1, list->format().indent()) * o.doc->indentWidth();
  s += "\\li" + std::to_string(twips(left)) + "\\ri" + std::to_string(twips(bf.rightMargin())) +
       "\\fi" + std::to_string(twips(bf.textIndent())) + "\\sb" + std::to_string(twips(bf.topMargin())) +
       "\\sa" + std::to_string(twips(bf.bottomMargin()));
  switch (bf.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
      s += "\\sl" + std::to_string(std::lround(bf.lineHeight() * 240.0 / 100.0)) + "\\slmult1";
      break;
    case QTextBlockFormat::FixedHeight:
      s += "\\sl-" + std::to_string(twips(bf.lineHeight())) + "\\slmult0";
      break;
    case QTextBlockFormat::MinimumHeight:
    case QTextBlockFormat::LineDistanceHeight:  // RTF has no added distance: at least that height
      s += "\\sl" + std::to_string(twips(bf.lineHeight())) + "\\slmult0";
      break;
    default: break;
  }
  if (list) putList(o, b, list);
  // The paragraph's own character format: it sizes an empty line.
  s += charProps(o, b.charFormat()) + " ";
  // Runs whose formats differ only in what RTF does not keep are written as
  // one, so that a text read back writes out the same again.
  std::string lastTextProps;
  for (auto it = b.begin(); !it.atEnd(); ++it) {
    const QTextFragment frag = it.fragment();
    if (!frag.isValid()) continue;
    const QTextCharFormat cf = frag.charFormat();
    const QString text = frag.text();
    const std::string props = charProps(o, cf);
    if (!cf.isImageFormat() && !lastTextProps.empty() && props == lastTextProps) {
      s.pop_back();  // the run before goes on
      putText(s, text);
      s += "}";
      continue;
    }
    lastTextProps = cf.isImageFormat() ? std::string() : props;
    s += "{" + props + " ";
    if (cf.isImageFormat()) {
      for (QChar c : text)
        if (c == QChar::ObjectReplacementCharacter) putPicture(o, cf.toImageFormat());
    } else {
      putText(s, text);
    }
    s += "}";
  }
  s += "\\par\n";
}

}  // namespace

std::string rtfWriteDocument(const QTextDocument* doc) {
  if (!doc) return "";
  RtfOut o{doc, {}, {}, {}};
  fontIndex(o, doc->defaultFont().family());  // \f0, the default font
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) putParagraph(o, b);

  std::string s = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
  for (size_t i = 0; i < o.fonts.size(); ++i) {
    s += "{\\f" + std::to_string(i) + "\\fnil\\fcharset" + std::to_string(o.fonts[i].second) + " ";
    putText(s, o.fonts[i].first);
    s += ";}";
  }
  s += "}\n{\\colortbl ;";
  for (const QColor& c : o.colors)
    s += "\\red" + std::to_string(c.red()) + "\\green" + std::to_string(c.green()) + "\\blue" +
         std::to_string(c.blue()) + ";";
  s += "}\n";
  s += o.body;
  s += "}\n";
  return s;
}
