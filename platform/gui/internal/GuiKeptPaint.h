#pragma once
// A widget's paint taken from the picture kept of one of its last two where
// that is the same pixels by construction: the same look painted over the same
// pixels beneath (GuiKeptPaint.cpp). Main thread only.
#include <QFont>
#include <QPoint>
#include <QSize>
#include <QString>

#include <array>
#include <cstddef>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPaintDevice;
class QPaintEvent;
class QPushButton;
class QRect;
class QStyle;
class QStyleOptionButton;
class QStyleOptionComboBox;
class QStyleOptionToolButton;
class QToolButton;
class QWidget;

namespace guiint {

// Everything a widget's paint reads but the pixels beneath it and the
// application's fonts (whose change lets go of every kept picture): its
// style, size, palette (its colour group follows the enabled and active
// values), font, its texts and icon, and the values of its state and of its
// class's own.
struct tyWidgetPaintLook {
  const QStyle* style = nullptr;
  QSize size;
  qint64 nPalette = 0, nIcon = 0;
  QFont font;
  QString sText, sText2;
  std::array<qint64, 32> values{};
  size_t nValues = 0;
  void add(qint64 v) {
    if (nValues < values.size()) values[nValues] = v;
    nValues++;   // past the end the look is never kept (see kept())
  }
  bool kept() const { return nValues <= values.size(); }
  bool operator==(const tyWidgetPaintLook&) const = default;
};

// The look of each kind of widget painted from what is kept; false where
// its paint reads something the look cannot tell (a picture or rich text in
// a label, a focused or editable field with its cursor, an open list, a
// style that may animate or a style sheet, a graphics effect, children of
// its own shown over it).
bool labelPaintLook(const QLabel* l, tyWidgetPaintLook& look);
// A field's cursor rectangle (where its cursor lies, scrolled) is its own to read.
bool lineEditPaintLook(const QLineEdit* e, const QRect& cursor, tyWidgetPaintLook& look);
bool comboPaintLook(const QComboBox* c, const QStyleOptionComboBox& o, tyWidgetPaintLook& look);
bool buttonPaintLook(const QPushButton* b, const QStyleOptionButton& o, tyWidgetPaintLook& look);
bool toolButtonPaintLook(const QToolButton* b, const QStyleOptionToolButton& o, tyWidgetPaintLook& look);

// Paints w for e: from the picture kept of one of its last two paints when
// its look and the pixels beneath it are those it was painted with then, else by paint
// (the toolkit's own), keeping what that painted. The widget tells where its
// painters paint (its redirected device and offset; no device where it
// paints through a shared painter). Only a paint of the whole widget into
// its window's picture on the screen is taken from or kept; any other goes
// to paint alone. True where the kept picture was copied.
bool paintKeptOr(QWidget* w, const QPaintEvent* e, QPaintDevice* device, QPoint offset,
                 const tyWidgetPaintLook& look, const std::function<void()>& paint);

// Lets go of a widget's kept picture (as it is destroyed), or of all.
void forgetKeptPaint(const QWidget* w);
void forgetKeptPaints();

// The memory the kept pictures may hold at most.
constexpr qint64 kKeptWidgetPaintBytes = qint64(24) << 20;

// For the tests: painting from what is kept switched off and on, how many
// widgets' pictures are kept and the memory they hold, and how many paints
// were taken from them.
void setWidgetPaintsKept(bool bKept);
size_t keptWidgetPaints();
qint64 keptWidgetPaintBytes();
qint64 widgetPaintsFromKept();

}  // namespace guiint
