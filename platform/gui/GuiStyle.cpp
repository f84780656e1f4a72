// The application's style, with what it draws at every paint of the common
// widgets kept instead of worked out again: the panel of a line edit (its
// base, an antialiased rounded outline and a shadow line, drawn into a picture
// once per size, state and colours and then copied), a scroll bar (its
// gradients and lines, kept as a picture the same way), and a plain text
// drawn by the style (a label's, a button's, a combo box's), kept laid out as
// the painter lays it out, and a frame's edges (a box, a panel, a styled
// panel), worked out once per look as the solid rectangles the style's lines
// cover and then filled. Everything else, and anything drawn in a way these
// keepings do not cover (another base style, a transformed or translucent
// painter, a text with a tab or a mnemonic), goes to the style itself. Main
// thread only: other threads draw through the style as before.
#include "GuiInternal.h"
#include "GuiKeptPaint.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFontMetricsF>
#include <QFrame>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTextLayout>
#include <QThread>

#include <algorithm>
#include <array>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace guiint {

namespace {

// Every colour of a palette, in all its groups; none when a brush of it is
// not a plain colour (a gradient or a picture then goes to the style).
struct tyPaletteColours {
  std::array<QColor, size_t(QPalette::NColorGroups) * size_t(QPalette::NColorRoles)> colours;
  bool operator==(const tyPaletteColours&) const = default;

  static bool read(const QPalette& pal, tyPaletteColours& out) {
    size_t i = 0;
    for (int g = 0; g < QPalette::NColorGroups; g++)
      for (int r = 0; r < QPalette::NColorRoles; r++) {
        if (r == QPalette::NoRole) continue;
        const QBrush& b = pal.brush(QPalette::ColorGroup(g), QPalette::ColorRole(r));
        if (b.style() != Qt::SolidPattern) return false;
        out.colours[i++] = b.color();
      }
    return true;
  }
  size_t hash() const {
    size_t h = 0;
    for (const QColor& c : colours) h = h * 31 + c.rgba();
    return h;
  }
};
struct tyPaletteColoursHash {
  size_t operator()(const tyPaletteColours& c) const { return c.hash(); }
};

// What the style's line-edit panel or frame depends on: its size, state,
// frame and colours, and the painter's hints.
struct tyFrameLook {
  QSize size;
  int nState = 0, nDirection = 0, nLineWidth = 0, nMidLineWidth = 0, nFeatures = 0, nShape = 0, nHints = 0;
  qint64 nPalette = 0;
  bool operator==(const tyFrameLook&) const = default;
};
struct tyFrameLookHash {
  size_t operator()(const tyFrameLook& k) const {
    return ((size_t(k.nPalette) * 31 + size_t(k.size.width())) * 31 + size_t(k.size.height())) * 31 + size_t(k.nState);
  }
};

// What the style's scroll bar depends on: its size, state, colours and the
// background it is set against, its range and the position and look of each
// of its parts, and the screen its measures are scaled for.
struct tyScrollBarLook {
  QSize size;
  int nState = 0, nDirection = 0, nOrientation = 0, nMinimum = 0, nMaximum = 0, nPosition = 0, nValue = 0;
  int nSingleStep = 0, nPageStep = 0, nSubControls = 0, nActiveSubControls = 0, nTickPosition = 0;
  int nTickInterval = 0, nFontDpi = 0, nHints = 0;
  bool bUpsideDown = false;
  QRgb background = 0;
  qint64 nPalette = 0;
  bool operator==(const tyScrollBarLook&) const = default;
};
struct tyScrollBarLookHash {
  size_t operator()(const tyScrollBarLook& k) const {
    size_t h = size_t(k.nPalette);
    for (const int v : {k.size.width(), k.size.height(), k.nState, k.nPosition, k.nMaximum, k.nActiveSubControls})
      h = h * 31 + size_t(v);
    return h;
  }
};

// What the style's button panel or combo box (without its text) depends on:
// its size, state, direction, the button's features or the combo box's
// frame and editing, the parts shown and active, the painter's hints and
// the colours.
struct tyControlLook {
  QSize size;
  int nState = 0, nDirection = 0, nFeatures = 0, nSubControls = 0, nActiveSubControls = 0, nHints = 0;
  qint64 nPalette = 0;
  bool operator==(const tyControlLook&) const = default;
};
struct tyControlLookHash {
  size_t operator()(const tyControlLook& k) const {
    size_t h = size_t(k.nPalette);
    for (const int v : {k.size.width(), k.size.height(), k.nState, k.nFeatures, k.nActiveSubControls})
      h = h * 31 + size_t(v);
    return h;
  }
};

// What a text drawn into a rectangle looks like: the text, the font and the
// screen it is shaped for, the rectangle's size, the flags and direction.
struct tyTextLook {
  QString sText;
  QFont font;
  QSize size;
  int nFlags = 0, nDirection = 0, nDpiX = 0, nDpiY = 0;
  bool operator==(const tyTextLook&) const = default;
};
struct tyTextLookHash {
  size_t operator()(const tyTextLook& k) const {
    size_t h = qHash(k.sText);
    for (const size_t v : {qHash(k.font), size_t(k.size.width()), size_t(k.size.height()), size_t(k.nFlags)})
      h = h * 31 + v;
    return h;
  }
};

// A frame as the solid rectangles its lines cover, from the rectangle's top
// left corner; not drawn so where the style draws it in any other way.
struct tyKeptFrame {
  bool bDrawn = false;
  std::vector<std::pair<QRect, QColor>> rects;
};

// A text laid out as the painter lays it out to draw it into a rectangle:
// where it draws each line from the rectangle's top left corner and whether
// it clips it to the rectangle; no layout where the painter must lay the text
// out itself.
struct tyKeptText {
  std::unique_ptr<QTextLayout> layout;
  std::vector<qreal> lineX;
  qreal y = 0;
  bool bClip = false;
};

bool onMainThread() { return qApp && QThread::currentThread() == qApp->thread(); }

// A painter that draws as it would into a picture copied one to one: moved
// by whole pixels only, opaque, drawing over, with no brush of its own.
bool drawsAsIntoAPicture(const QPainter* p) {
  const QTransform& t = p->deviceTransform();
  return t.type() <= QTransform::TxTranslate && t.dx() == qRound(t.dx()) && t.dy() == qRound(t.dy()) &&
         p->opacity() == 1.0 && p->compositionMode() == QPainter::CompositionMode_SourceOver &&
         p->brush().style() == Qt::NoBrush;
}

// A text the painter lays out as it stands, but for its line breaks and
// carriage returns: no tab it widens, no mnemonic it underlines, no variant
// it chooses among, no decoration it draws after the lines, no trailing
// spaces it was asked to count, no breaking within words (which places some
// lines otherwise).
bool plainText(const QString& s, int nFlags, const QFont& font) {
  if (s.isEmpty() || nFlags & (Qt::TextIncludeTrailingSpaces | Qt::TextJustificationForced | Qt::TextWrapAnywhere))
    return false;
  if (font.underline() || font.overline() || font.strikeOut()) return false;
  const bool bMnemonic = nFlags & (Qt::TextShowMnemonic | Qt::TextHideMnemonic);
  for (const QChar c : s)
    if (c == u'\t' || c == QChar(0x9c) || (bMnemonic && c == u'&')) return false;
  return true;
}

bool holdsRightToLeft(const QString& s) {
  for (const QChar c : s)
    switch (c.direction()) {
      case QChar::DirR: case QChar::DirAL: case QChar::DirAN: case QChar::DirRLE: case QChar::DirRLO:
      case QChar::DirRLI:
        return true;
      default:
        break;
    }
  return false;
}

class KeptDrawingStyle : public QProxyStyle {
public:
  // Texts are kept shaped in the font engines of their day: fonts added or
  // taken away let them go, since a family may then be found elsewhere; and
  // so do the widgets' kept paints, which drew them.
  explicit KeptDrawingStyle(QStyle* base) : QProxyStyle(base) {
    connect(qApp, &QGuiApplication::fontDatabaseChanged, this, [this] {
      texts_.clear();
      forgetKeptPaints();
    });
  }
  // The base style draws the common widgets from their state alone, with
  // no animation of its own.
  bool drawsStill() const { return bFusion_; }

  void forget() {
    panels_.clear();
    texts_.clear();
    scrollBars_.clear();
    frames_.clear();
    buttons_.clear();
    combos_.clear();
    palettes_.byKey.clear();
    palettes_.byColours.clear();
  }
  qint64 keptBytes() const { return panels_.nBytes + scrollBars_.nBytes + buttons_.nBytes + combos_.nBytes; }
  size_t kept() const {
    size_t n = panels_.m.size();
    for (const auto& [k, pic] : scrollBars_.m) n += pic.isNull() ? 0 : 1;
    for (const auto& [k, t] : texts_.m) n += t.layout ? 1 : 0;
    for (const auto& [k, f] : frames_.m) n += f.bDrawn ? 1 : 0;
    return n + buttons_.m.size() + combos_.m.size();
  }

  // A line edit's panel is kept whole, its base filled in the picture as
  // on the screen: the frame's strokes inside it blend over that fill, and
  // its outer edge over what lies beneath, as each is drawn by the style.
  void drawPrimitive(PrimitiveElement pe, const QStyleOption* o, QPainter* p, const QWidget* w) const override {
    if (pe == PE_PanelLineEdit && bFusion_ && onMainThread() && drawsAsIntoAPicture(p)) {
      const auto* f = qstyleoption_cast<const QStyleOptionFrame*>(o);
      qint64 nPalette = 0;
      if (f && f->lineWidth > 0 && !f->rect.isEmpty() && f->palette.base().color().alpha() == 255 &&
          (nPalette = paletteId(f->palette)) != 0) {
        p->drawPixmap(f->rect.topLeft(), keptPanel(frameLook(*f, p, nPalette), *f, w));
        return;
      }
    }
    // A button's panel, which the style draws into a picture of its own
    // and copies: kept, it is copied without the style making up the name
    // of its picture at every paint. A flat one the style draws straight.
    if (pe == PE_PanelButtonCommand && bFusion_ && onMainThread() && drawsAsIntoAPicture(p) && !o->rect.isEmpty()) {
      const auto* b = qstyleoption_cast<const QStyleOptionButton*>(o);
      tyControlLook k;
      if (!(b && b->features & QStyleOptionButton::Flat) && (k.nPalette = paletteId(o->palette)) != 0) {
        k.size = o->rect.size();
        k.nState = int(o->state);
        k.nDirection = int(o->direction);
        k.nFeatures = b ? int(b->features) : -1;
        k.nHints = int(p->renderHints());
        p->drawPixmap(o->rect.topLeft(), keptControl(buttons_, k, [&](QPainter& ip) {
          ip.translate(-o->rect.topLeft());
          QProxyStyle::drawPrimitive(pe, o, &ip, w);
        }));
        return;
      }
    }
    QProxyStyle::drawPrimitive(pe, o, p, w);
  }

  // A scroll bar widget's own drawing is kept whole when the style draws it
  // opaque, as it draws one that does not fade in and out: copied, it is what
  // was drawn. Only the widget's own, filling it: the style draws a line
  // beyond the scroll bar's rectangle, which the widget's bounds cut off.
  void drawComplexControl(ComplexControl cc, const QStyleOptionComplex* o, QPainter* p,
                          const QWidget* w) const override {
    if (cc == CC_ScrollBar && bFusion_ && qobject_cast<const QScrollBar*>(w) && onMainThread() &&
        drawsAsIntoAPicture(p) && !proxy()->styleHint(SH_ScrollBar_Transient, o, w)) {
      const auto* sb = qstyleoption_cast<const QStyleOptionSlider*>(o);
      tyScrollBarLook k;
      if (sb && !sb->rect.isEmpty() && sb->rect == w->rect() &&
          (k.nPalette = paletteId(sb->palette)) != 0) {
        k.size = sb->rect.size();
        k.nState = int(sb->state);
        k.nDirection = int(sb->direction);
        k.nOrientation = int(sb->orientation);
        k.nMinimum = sb->minimum;
        k.nMaximum = sb->maximum;
        k.nPosition = sb->sliderPosition;
        k.nValue = sb->sliderValue;
        k.nSingleStep = sb->singleStep;
        k.nPageStep = sb->pageStep;
        k.nSubControls = int(sb->subControls);
        k.nActiveSubControls = int(sb->activeSubControls);
        k.nTickPosition = int(sb->tickPosition);
        k.nTickInterval = sb->tickInterval;
        k.nFontDpi = sb->fontMetrics.fontDpi();
        k.bUpsideDown = sb->upsideDown;
        k.nHints = int(p->renderHints());
        k.background = scrollBarBackground(*sb, w).rgba();
        if (const QPixmap& kept = keptScrollBar(k, *sb, w); !kept.isNull()) {
          p->drawPixmap(sb->rect.topLeft(), kept);
          return;
        }
      }
    }
    // A combo box's frame, button and arrow, which the style draws into a
    // picture of its own and copies, kept the same way; one with the focus
    // shown by the keyboard, which the style marks on the screen, is left to
    // it.
    if (cc == CC_ComboBox && bFusion_ && onMainThread() && drawsAsIntoAPicture(p) && !o->rect.isEmpty() &&
        !(o->state & State_HasFocus && o->state & State_KeyboardFocusChange)) {
      const auto* c = qstyleoption_cast<const QStyleOptionComboBox*>(o);
      tyControlLook k;
      if (c && (k.nPalette = paletteId(o->palette)) != 0) {
        k.size = o->rect.size();
        k.nState = int(o->state);
        k.nDirection = int(o->direction);
        k.nFeatures = (c->editable ? 1 : 0) | (c->frame ? 2 : 0);
        k.nSubControls = int(o->subControls);
        k.nActiveSubControls = int(o->activeSubControls);
        k.nHints = int(p->renderHints());
        p->drawPixmap(o->rect.topLeft(), keptControl(combos_, k, [&](QPainter& ip) {
          ip.translate(-o->rect.topLeft());
          QProxyStyle::drawComplexControl(cc, o, &ip, w);
        }));
        return;
      }
    }
    QProxyStyle::drawComplexControl(cc, o, p, w);
  }

  // A frame of straight lines along its edges (a box, a panel, a styled
  // panel) is filled as the rectangles those lines cover, by a painter that
  // fills them as it strokes the lines: on whole pixels, unsmoothed, at the
  // device's own scale. The style strokes each line pixel by pixel, the
  // length of the frame around; filled, a line is a few spans. A frame of
  // no shape, which every label asks for at each paint, draws nothing: it is
  // passed by before the style works out its colours for it.
  void drawControl(ControlElement ce, const QStyleOption* o, QPainter* p, const QWidget* w) const override {
    if (ce == CE_ShapedFrame && bFusion_) {
      const auto* f = qstyleoption_cast<const QStyleOptionFrame*>(o);
      if (f && f->frameShape == QFrame::NoFrame) return;
    }
    if (ce == CE_ShapedFrame && bFusion_ && onMainThread() && drawsAsIntoAPicture(p) &&
        !(p->renderHints() & QPainter::Antialiasing) && p->device() && p->device()->devicePixelRatio() == 1 &&
        !(w && w->inherits("QComboBoxPrivateContainer"))) {
      const auto* f = qstyleoption_cast<const QStyleOptionFrame*>(o);
      qint64 nPalette = 0;
      if (f && edgeLines(f->frameShape) && !f->rect.isEmpty() && (nPalette = paletteId(f->palette)) != 0) {
        if (const tyKeptFrame& kept = keptFrame(frameLook(*f, p, nPalette), *f, w); kept.bDrawn) {
          for (const auto& [r, colour] : kept.rects) p->fillRect(r.translated(f->rect.topLeft()), colour);
          return;
        }
      }
    }
    QProxyStyle::drawControl(ce, o, p, w);
  }

  void drawItemText(QPainter* p, const QRect& r, int nFlags, const QPalette& pal, bool bEnabled, const QString& s,
                    QPalette::ColorRole role) const override {
    const tyKeptText* t = bFusion_ && onMainThread() ? keptText(p, r, nFlags, s) : nullptr;
    if (!t || !t->layout) {
      QProxyStyle::drawItemText(p, r, nFlags, pal, bEnabled, s, role);
      return;
    }
    // The pen as the style sets it for its text, the text where the painter
    // draws it, clipped where the painter clips it.
    const QPen saved = p->pen();
    if (role != QPalette::NoRole) p->setPen(QPen(pal.brush(role), saved.widthF()));
    if (p->pen().style() != Qt::NoPen) {
      if (t->bClip) {
        p->save();
        p->setClipRect(QRectF(r), Qt::IntersectClip);
      }
      for (int i = 0; i < t->layout->lineCount(); i++)
        t->layout->lineAt(i).draw(p, QPointF(r.x() + t->lineX[size_t(i)], r.y() + t->y));
      if (t->bClip) p->restore();
    }
    p->setPen(saved);
  }

private:
  // Kept for the one base style whose line-edit panel is known to depend on
  // nothing but the rectangle's size, the state, the frame and the palette,
  // and whose text is drawn with a pen of the role's brush.
  const bool bFusion_ = baseStyle()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0;

  // Kept for the sizes and texts drawn lately: a window shows a few hundred.
  // The pictures are held to a budget of memory too, since a scroll bar is
  // kept at each position it was drawn at.
  static constexpr size_t kKept = 1024;
  static constexpr qint64 kKeptBytes = qint64(8) << 20;
  // What is kept of one kind, and the memory its pictures hold.
  template <class Key, class Value, class Hash>
  using tyKept = tyKeptLooks<Key, Value, Hash>;
  // The palettes drawn with, each known by a number for its colours: the
  // same number for the same colours, in whichever palette, and never given
  // again to other colours. A palette's cache key is the same only while its
  // contents are, so its colours are read once.
  struct tyPaletteIds {
    std::unordered_map<qint64, qint64> byKey;
    std::unordered_map<tyPaletteColours, qint64, tyPaletteColoursHash> byColours;
    qint64 nNext = 1;
  };
  mutable tyPaletteIds palettes_;

  static tyFrameLook frameLook(const QStyleOptionFrame& f, const QPainter* p, qint64 nPalette) {
    tyFrameLook k;
    k.size = f.rect.size();
    k.nState = int(f.state);
    k.nDirection = int(f.direction);
    k.nLineWidth = f.lineWidth;
    k.nMidLineWidth = f.midLineWidth;
    k.nFeatures = int(f.features);
    k.nShape = int(f.frameShape);
    k.nHints = int(p->renderHints());
    k.nPalette = nPalette;
    return k;
  }

  // The number of a palette's colours; none (0) when a brush of it is not a
  // plain colour.
  qint64 paletteId(const QPalette& pal) const {
    const qint64 key = pal.cacheKey();
    if (const auto at = palettes_.byKey.find(key); at != palettes_.byKey.end()) return at->second;
    qint64 id = 0;
    if (tyPaletteColours colours; tyPaletteColours::read(pal, colours)) {
      if (palettes_.byColours.size() >= kKept) palettes_.byColours.clear();
      const auto [at, bNew] = palettes_.byColours.try_emplace(colours, palettes_.nNext);
      if (bNew) palettes_.nNext++;
      id = at->second;
    }
    if (palettes_.byKey.size() >= kKept) palettes_.byKey.clear();
    palettes_.byKey.emplace(key, id);
    return id;
  }

  mutable tyKept<tyFrameLook, QPixmap, tyFrameLookHash> panels_;
  mutable tyKept<tyTextLook, tyKeptText, tyTextLookHash> texts_;
  mutable tyKept<tyFrameLook, tyKeptFrame, tyFrameLookHash> frames_;
  mutable tyKept<tyControlLook, QPixmap, tyControlLookHash> buttons_, combos_;
  // A null picture for a scroll bar the style does not draw opaque.
  mutable tyKept<tyScrollBarLook, QPixmap, tyScrollBarLookHash> scrollBars_;

  // The colour a scroll bar is set against, as the style reads it: the base
  // of the scroll area it serves, else its own.
  static QColor scrollBarBackground(const QStyleOption& o, const QWidget* w) {
    if (qobject_cast<const QScrollBar*>(w) && w->parent() &&
        qobject_cast<const QAbstractScrollArea*>(w->parent()->parent()))
      return w->parentWidget()->parentWidget()->palette().color(QPalette::Base);
    return o.palette.color(QPalette::Base);
  }

  // What is kept under a look, made when it is not there yet.
  template <class Kept, class Key, class Make>
  static const auto& keptIn(Kept& kept, const Key& k, Make make) {
    return kept.keptOrMade(k, kKept, kKeptBytes, make, [](const auto& made) { return bytesOf(made); });
  }
  static qint64 bytesOf(const QPixmap& p) { return qint64(p.width()) * p.height() * 4; }
  static qint64 bytesOf(const tyKeptText&) { return 0; }
  static qint64 bytesOf(const tyKeptFrame&) { return 0; }

  // The frame shapes the style draws as lines along the edges, the same
  // the whole length of each edge but near its ends.
  static bool edgeLines(int nShape) {
    return nShape == QFrame::Box || nShape == QFrame::Panel || nShape == QFrame::StyledPanel ||
           nShape == QFrame::WinPanel;
  }

  // The frame drawn by the style into a square just wider than its lines on
  // each side, a middle row and column beyond them: the real frame is that
  // square with its middle row and column stretched to the rectangle's size.
  // Read as runs of one colour along each row, merged down the rows, those
  // are the rectangles to fill, where the style drew each pixel opaque or
  // left it alone and the middle is left alone.
  const tyKeptFrame& keptFrame(const tyFrameLook& k, const QStyleOptionFrame& f, const QWidget* w) const {
    return keptIn(frames_, k, [&] {
      tyKeptFrame t;
      // The lines' width on a side: a shaded box's two lines and the one
      // between, and at least the two lines a win panel has of any width.
      const int m = qMax(2 * qMax(0, k.nLineWidth) + qMax(0, k.nMidLineWidth), 2) + 1, s = 2 * m + 1;
      if (k.size.width() < s || k.size.height() < s) return t;
      QStyleOptionFrame moved = f;
      const QImage image = drawnAlone(QSize(s, s), k.nHints, [&](QPainter& ip, const QRect& r) {
        moved.rect = r;
        QProxyStyle::drawControl(CE_ShapedFrame, &moved, &ip, w);
      });
      if (qAlpha(image.pixel(m, m)) != 0) return t;
      // Where a column or row of the square lies in the real frame.
      auto first = [&](int c, int nLength) { return c <= m ? c : c + nLength - s; };
      auto last = [&](int c, int nLength) { return c < m ? c : c == m ? nLength - m - 1 : c + nLength - s; };
      for (int y = 0; y < s; y++)
        for (int x = 0; x < s;) {
          const QRgb c = image.pixel(x, y);
          if (qAlpha(c) != 0 && qAlpha(c) != 255) return t;
          int x1 = x;
          while (x1 + 1 < s && image.pixel(x1 + 1, y) == c) x1++;
          if (qAlpha(c) == 255) {
            const QRect r(QPoint(first(x, k.size.width()), first(y, k.size.height())),
                          QPoint(last(x1, k.size.width()), last(y, k.size.height())));
            auto above = std::find_if(t.rects.begin(), t.rects.end(), [&](const auto& e) {
              return e.second.rgba() == c && e.first.left() == r.left() && e.first.right() == r.right() &&
                     e.first.bottom() + 1 == r.top();
            });
            if (above != t.rects.end()) above->first.setBottom(r.bottom());
            else t.rects.emplace_back(r, QColor::fromRgba(c));
          }
          x = x1 + 1;
        }
      t.bDrawn = true;
      return t;
    });
  }

  // What draw draws for the option's rectangle, drawn at the top left corner
  // of a transparent picture as the style draws it there: moved by the
  // painter, so that the option drawn is the one given.
  template <class Draw>
  const QPixmap& keptControl(tyKept<tyControlLook, QPixmap, tyControlLookHash>& kept, const tyControlLook& k,
                             Draw draw) const {
    return keptIn(kept, k, [&] {
      return QPixmap::fromImage(drawnAlone(k.size, k.nHints, [&](QPainter& ip, const QRect&) { draw(ip); }));
    });
  }

  const QPixmap& keptScrollBar(const tyScrollBarLook& k, const QStyleOptionSlider& o, const QWidget* w) const {
    return keptIn(scrollBars_, k, [&] {
      QStyleOptionSlider moved = o;
      QImage image = drawnAlone(k.size, k.nHints, [&](QPainter& ip, const QRect& r) {
        moved.rect = r;
        QProxyStyle::drawComplexControl(CC_ScrollBar, &moved, &ip, w);
      });
      return opaque(image) ? QPixmap::fromImage(std::move(image)) : QPixmap();
    });
  }

  // What draw draws for a rectangle of this size at the top left corner of
  // a transparent picture, with the painter's hints.
  template <class Draw>
  static QImage drawnAlone(QSize size, int nHints, Draw draw) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter ip(&image);
    ip.setRenderHints(QPainter::RenderHints(nHints));
    draw(ip, QRect(QPoint(0, 0), size));
    ip.end();
    return image;
  }

  static bool opaque(const QImage& image) {
    for (int y = 0; y < image.height(); y++) {
      const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      for (int x = 0; x < image.width(); x++)
        if (qAlpha(line[x]) != 255) return false;
    }
    return true;
  }

  const QPixmap& keptPanel(const tyFrameLook& k, const QStyleOptionFrame& f, const QWidget* w) const {
    return keptIn(panels_, k, [&] {
      QStyleOptionFrame moved = f;
      return QPixmap::fromImage(drawnAlone(k.size, k.nHints, [&](QPainter& ip, const QRect& r) {
        moved.rect = r;
        QProxyStyle::drawPrimitive(PE_PanelLineEdit, &moved, &ip, w);
      }));
    });
  }

  const tyKeptText* keptText(const QPainter* p, const QRect& r, int nFlags, const QString& s) const {
    if (!plainText(s, nFlags, p->font())) return nullptr;
    const QPaintDevice* d = p->device();
    const tyTextLook k{s, p->font(), r.size(), nFlags, int(p->layoutDirection()),
                       d ? d->logicalDpiX() : 0, d ? d->logicalDpiY() : 0};
    return &keptIn(texts_, k, [&] { return layOut(k); });
  }

  // The text laid out as the painter lays out a text drawn into a rectangle
  // with these flags: broken into lines at its line feeds and, wrapped, at
  // the rectangle's width, each line on a whole pixel below the one before
  // and the lines stopped at the first that reaches the rectangle's bottom
  // (unless not clipped); placed by the alignment as a block, and each line
  // across by its own advance. A line that ends in spaces, right to left or
  // in a text that holds right-to-left script, is placed by a width the
  // painter works out within, and is left to it.
  static tyKeptText layOut(const tyTextLook& k) {
    tyKeptText t;
    Qt::LayoutDirection dir = Qt::LayoutDirection(k.nDirection);
    if (k.nFlags & Qt::TextForceLeftToRight) dir = Qt::LeftToRight;
    else if (k.nFlags & Qt::TextForceRightToLeft) dir = Qt::RightToLeft;
    const int nAlign =
        QStyle::visualAlignment(dir, Qt::Alignment(k.nFlags & (Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask)));
    if (nAlign & Qt::AlignJustify) return t;
    const bool bWrap = k.nFlags & Qt::TextWordWrap;
    const bool bClipped = !(k.nFlags & Qt::TextDontClip);
    QString text = k.sText;
    for (QChar& c : text)
      if (c == u'\r' || (c == u'\n' && k.nFlags & Qt::TextSingleLine)) c = u' ';
      else if (c == u'\n') c = QChar::LineSeparator;
    QTextOption options;
    options.setTextDirection(dir);
    options.setAlignment(Qt::AlignLeft);
    auto layout = std::make_unique<QTextLayout>(text, k.font);
    layout->setTextOption(options);
    layout->setCacheEnabled(true);
    const QRectF r(QPointF(0, 0), QSizeF(k.size));
    const qreal leading = QFontMetricsF(k.font).leading();
    qreal height = -leading, width = 0;
    layout->beginLayout();
    for (;;) {
      QTextLine line = layout->createLine();
      if (!line.isValid()) break;
      line.setLineWidth(bWrap ? qMax<qreal>(0, r.width()) : qreal(0x01000000));
      height += leading;
      height = qCeil(height);
      line.setPosition(QPointF(0, height));
      height += line.ascent() + line.descent();
      width = qMax(width, line.naturalTextWidth());
      if (bClipped && height >= r.height()) break;
    }
    layout->endLayout();
    if (layout->lineCount() == 0) return t;
    qreal y = 0, x = 0;
    if (nAlign & Qt::AlignBottom) y = r.height() - height;
    else if (nAlign & Qt::AlignVCenter) y = (r.height() - height) / 2;
    if (nAlign & Qt::AlignRight) x = r.width() - width;
    else if (nAlign & Qt::AlignHCenter) x = (r.width() - width) / 2;
    const bool bRightToLeft = dir == Qt::RightToLeft || holdsRightToLeft(text);
    for (int i = 0; i < layout->lineCount(); i++) {
      const QTextLine line = layout->lineAt(i);
      const int nEnd = line.textStart() + line.textLength();
      if (bRightToLeft && nEnd > 0 && text.at(nEnd - 1).isSpace()) return t;
      const qreal advance = line.horizontalAdvance();
      t.lineX.push_back(nAlign & Qt::AlignRight     ? r.width() - advance
                        : nAlign & Qt::AlignHCenter ? (r.width() - advance) / 2
                                                    : 0);
    }
    t.y = y;
    t.bClip = bClipped && !r.contains(QRectF(x, y, width, height));
    t.layout = std::move(layout);
    return t;
  }
};

KeptDrawingStyle* keptDrawingStyle() {
  return qApp ? dynamic_cast<KeptDrawingStyle*>(QApplication::style()) : nullptr;
}

}  // namespace

void useKeptDrawingStyle() {
  if (!qApp || keptDrawingStyle()) return;
  QStyle* base = QStyleFactory::create(QApplication::style()->name());
  if (base) QApplication::setStyle(new KeptDrawingStyle(base));
}

bool drawsWidgetsStill(const QStyle* style) {
  const auto* s = dynamic_cast<const KeptDrawingStyle*>(style);
  return s && s->drawsStill();
}

void forgetKeptStyleDrawings() {
  if (KeptDrawingStyle* s = keptDrawingStyle()) s->forget();
  forgetKeptPaints();
}

size_t keptStyleDrawings() {
  const KeptDrawingStyle* s = keptDrawingStyle();
  return s ? s->kept() : 0;
}

qint64 keptStyleDrawingBytes() {
  const KeptDrawingStyle* s = keptDrawingStyle();
  return s ? s->keptBytes() : 0;
}

}  // namespace guiint
