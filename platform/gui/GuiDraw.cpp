// Images, fonts, canvases and 2D drawing. Canvases keep what is drawn on
// them in a backing image; drawing happens on any thread between start and
// stop, and the widget only copies the backing image to the screen.
#include "GuiInternal.h"
#include "GuiCanvasKey.h"
#include "GuiFontFiles.h"
#include "GuiVideoSink.h"

#include <QApplication>
#include <QConicalGradient>
#include <QCursor>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QImage>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QStyle>
#include <QTextLayout>
#include <QThread>
#include <QWheelEvent>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <memory>
#include <chrono>
#include <mutex>
#include <unordered_map>
#include <vector>

using namespace guiint;

namespace {

// Recursive: a thread drawing on an image may still ask about images.
std::recursive_mutex gImageMutex;
std::map<int, std::unique_ptr<QImage>> gImages;

std::mutex gFontMutex;
// Counts the changes of the fonts drawing can use (guiFontsSerial).
std::atomic<int64_t> gnFontsSerial{1};
std::map<int, QFont> gFonts;
int gDefaultGadgetFont = 0;

// A video layer over a canvas: the latest frame of one channel's window.
struct VideoLayer {
  uint64_t id = 0;
  QImage frame;
  QRect rect;
  float alpha = 1.0f;
};

// The backing store of one canvas, shared with drawing threads, and the
// video layers painted over it, bottom first.
struct CanvasStore {
  std::mutex mutex;
  QImage image;
  std::vector<VideoLayer> layers;
  tyLayerStack stack;
  QPointer<QWidget> widget;
  // From a video frame's hand-over to its paint, followed smoothly.
  std::chrono::steady_clock::time_point frameHanded{};
  bool framePending = false;
  double paintDelayMs = 0;
};

// Asks for a canvas to be repainted. The main thread asks at once: update()
// only marks the canvas for the next paint. Another thread hands the request
// to the main thread. (A queued call per drawing on the main thread would also
// leave an event queued for every canvas of a window built in one go, and Qt
// scans its whole queue whenever such a canvas is deleted or posted another
// event, which made building and closing a window of many canvases quadratic.)
//
// The canvases another thread asks for wait in a list of their own, which the
// main thread takes whole at its dispatcher's next turn (the asking thread
// wakes it): what the asking thread hands over goes through this lock alone.
// Nothing made on the asking thread travels through Qt's queue, whose
// hand-over Qt orders with locks of its own that the thread sanitizer does
// not see (neither a queued call's captures and slot object nor an event).
std::mutex gAskedRepaintsMutex;
std::vector<QPointer<QWidget>> gAskedRepaints;

void repaintCanvas(const QPointer<QWidget>& w) {
  if (!w) return;
  if (QThread::currentThread() == w->thread()) {
    w->update();
    return;
  }
  if (!QCoreApplication::instance()) return;
  {
    std::lock_guard<std::mutex> lock(gAskedRepaintsMutex);
    if (std::find(gAskedRepaints.begin(), gAskedRepaints.end(), w) == gAskedRepaints.end()) gAskedRepaints.push_back(w);
  }
  wakeMainThread();
}

void paintLayers(QPainter& p, const std::vector<VideoLayer>& layers) {
  for (const VideoLayer& l : layers) {
    p.setOpacity(std::clamp(l.alpha, 0.0f, 1.0f));
    p.drawImage(l.rect, l.frame);
  }
  p.setOpacity(1.0);
}
std::mutex gCanvasMutex;
std::map<int, std::shared_ptr<CanvasStore>> gCanvases;

class GuiCanvas : public QWidget {
public:
  GuiCanvas(QWidget* parent, std::shared_ptr<CanvasStore> store, int flags)
      : QWidget(parent), store_(std::move(store)), flags_(flags) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(flags & GUI_CANVAS_KEYBOARD ? Qt::StrongFocus : Qt::ClickFocus);
  }
  int mouseX = 0, mouseY = 0, wheel = 0, key = 0, input = 0, modifiers = 0, buttons = 0;

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    std::lock_guard<std::mutex> lock(store_->mutex);
    p.drawImage(0, 0, store_->image);
    paintLayers(p, store_->layers);
    if (store_->framePending) {
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - store_->frameHanded).count();
      store_->paintDelayMs = 0.8 * store_->paintDelayMs + 0.2 * ms;
      store_->framePending = false;
    }
    if (flags_ & GUI_CANVAS_BORDER) {
      p.setPen(palette().color(QPalette::Mid));
      p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
  }
public:
  // The picture follows the canvas's size, keeping what was drawn.
  void followSize() {
    std::lock_guard<std::mutex> lock(store_->mutex);
    if (store_->image.size() != size()) {
      QImage grown(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
      grown.fill(Qt::white);
      QPainter p(&grown);
      p.drawImage(0, 0, store_->image);
      store_->image = grown;
    }
  }

protected:
  void resizeEvent(QResizeEvent* e) override {
    followSize();
    QWidget::resizeEvent(e);
  }
  void note(QMouseEvent* e) {
    mouseX = (int)e->position().x();
    mouseY = (int)e->position().y();
    modifiers = modifiersFromQt(e->modifiers());
    buttons = (e->buttons() & Qt::LeftButton ? GUI_BUTTON_LEFT : 0) |
              (e->buttons() & Qt::RightButton ? GUI_BUTTON_RIGHT : 0) |
              (e->buttons() & Qt::MiddleButton ? GUI_BUTTON_MIDDLE : 0);
  }
  void emitType(int type) { queueGadgetEvent(gadgetOfWidget(this), type); }
  void mousePressEvent(QMouseEvent* e) override {
    note(e);
    if (flags_ & GUI_CANVAS_KEYBOARD) setFocus(Qt::MouseFocusReason);
    if (e->button() == Qt::LeftButton) emitType(GUI_TYPE_LEFT_BUTTON_DOWN);
    else if (e->button() == Qt::RightButton) emitType(GUI_TYPE_RIGHT_BUTTON_DOWN);
    else if (e->button() == Qt::MiddleButton) emitType(GUI_TYPE_MIDDLE_BUTTON_DOWN);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    note(e);
    const bool inside = rect().contains(e->position().toPoint());
    if (e->button() == Qt::LeftButton) {
      emitType(GUI_TYPE_LEFT_BUTTON_UP);
      if (inside) emitType(GUI_TYPE_LEFT_CLICK);
    } else if (e->button() == Qt::RightButton) {
      emitType(GUI_TYPE_RIGHT_BUTTON_UP);
      if (inside) emitType(GUI_TYPE_RIGHT_CLICK);
    } else if (e->button() == Qt::MiddleButton) {
      emitType(GUI_TYPE_MIDDLE_BUTTON_UP);
    }
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    note(e);
    if (e->button() == Qt::LeftButton) emitType(GUI_TYPE_LEFT_DOUBLE_CLICK);
    else if (e->button() == Qt::RightButton) emitType(GUI_TYPE_RIGHT_DOUBLE_CLICK);
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    note(e);
    emitType(GUI_TYPE_MOUSE_MOVE);
  }
  void enterEvent(QEnterEvent*) override { emitType(GUI_TYPE_MOUSE_ENTER); }
  void leaveEvent(QEvent*) override { emitType(GUI_TYPE_MOUSE_LEAVE); }
  void wheelEvent(QWheelEvent* e) override {
    wheel = e->angleDelta().y() / 120;
    modifiers = modifiersFromQt(e->modifiers());
    if (wheel != 0) emitType(GUI_TYPE_MOUSE_WHEEL);
  }
  void keyPressEvent(QKeyEvent* e) override {
    key = vkOfKeyEvent(e);
    modifiers = modifiersFromQt(e->modifiers());
    emitType(GUI_TYPE_KEY_DOWN);
    if (!e->text().isEmpty() && e->text()[0].isPrint()) {
      input = e->text()[0].unicode();
      emitType(GUI_TYPE_INPUT);
    }
  }
  void keyReleaseEvent(QKeyEvent* e) override {
    key = vkOfKeyEvent(e);
    modifiers = modifiersFromQt(e->modifiers());
    emitType(GUI_TYPE_KEY_UP);
  }
  // Arrow keys and Tab belong to the canvas when it takes the keyboard.
  bool focusNextPrevChild(bool next) override {
    return (flags_ & GUI_CANVAS_KEYBOARD) ? false : QWidget::focusNextPrevChild(next);
  }

private:
  std::shared_ptr<CanvasStore> store_;
  int flags_;
};

GuiCanvas* canvasOf(int gadget) { return dynamic_cast<GuiCanvas*>(gadgetWidget(gadget)); }

// The drawing state of one thread.
struct DrawState {
  QPainter painter;
  std::shared_ptr<CanvasStore> canvas;   // held locked while drawing
  QImage* image = nullptr;
  std::unique_lock<std::mutex> canvasLock;
  std::unique_lock<std::recursive_mutex> imageLock;
  QImage measure;                        // window output: measuring only
  QPrinter* printer = nullptr;           // a print job's page
  int mode = GUI_DRAW_DEFAULT;
  QColor front = Qt::black, back = Qt::white;
  QColor gradFront = Qt::white, gradBack = Qt::black;
  int gradient = 0;   // 0 none, 1 linear, 2 conical
  QPointF g1, g2;
  double angle = 0;
  QFont font;
  bool active = false;
};
thread_local DrawState tDraw;

QColor colorOf(int64_t c) {
  // 0x00BBGGRR; in alpha-blend mode the top byte is the alpha.
  QColor q((int)(c & 0xFF), (int)((c >> 8) & 0xFF), (int)((c >> 16) & 0xFF));
  if (tDraw.mode & GUI_DRAW_ALPHABLEND) q.setAlpha((int)((c >> 24) & 0xFF));
  return q;
}

QImage* target() {
  if (!tDraw.active || tDraw.printer) return nullptr;
  if (tDraw.canvas) return &tDraw.canvas->image;
  return tDraw.image ? tDraw.image : &tDraw.measure;
}

double screenDpi() {
  return QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->logicalDotsPerInch() : 96.0;
}

// Fonts are kept in screen pixels; on a printer the same points are far more
// of its pixels.
QFont forOutput(QFont f) {
  if (tDraw.printer && f.pixelSize() > 0) f.setPointSizeF(f.pixelSize() * 72.0 / screenDpi());
  return f;
}

// Text is measured in the output's own pixels: a printer's are far finer
// than the screen's.
QFontMetrics drawMetrics() {
  if (!tDraw.active) return QFontMetrics(fontOf(0));
  return tDraw.printer ? QFontMetrics(tDraw.font, tDraw.printer) : QFontMetrics(tDraw.font);
}

QBrush fillBrush(int64_t color) {
  if (tDraw.mode & GUI_DRAW_GRADIENT) {
    if (tDraw.gradient == 2) {
      // Our angle runs clockwise from 3 o'clock; Qt's anticlockwise.
      QConicalGradient g(tDraw.g1, -tDraw.angle);
      g.setColorAt(0, tDraw.gradBack);
      g.setColorAt(1, tDraw.gradFront);
      return QBrush(g);
    }
    QLinearGradient g(tDraw.g1, tDraw.g2);
    g.setColorAt(0, tDraw.gradBack);
    g.setColorAt(1, tDraw.gradFront);
    return QBrush(g);
  }
  return QBrush(colorOf(color));
}

bool beginOn(QPaintDevice* device) {
  if (!tDraw.painter.begin(device)) return false;
  tDraw.painter.setFont(tDraw.font);
  tDraw.mode = GUI_DRAW_DEFAULT;
  tDraw.gradient = 0;
  tDraw.front = Qt::black;
  tDraw.back = Qt::white;
  tDraw.active = true;
  return true;
}

}  // namespace

namespace guiint {
// A hidden widget gets its resize event only when shown: a canvas resized
// while hidden takes its new size at once, so drawing right after fills it.
void canvasFollowSize(QWidget* w) {
  if (auto* c = dynamic_cast<GuiCanvas*>(w)) c->followSize();
}

QImage* imageOf(int image) {
  auto it = gImages.find(image);
  return it == gImages.end() ? nullptr : it->second.get();
}
std::recursive_mutex& imageMutex() { return gImageMutex; }

QPixmap pixmapOfImage(int image) {
  std::lock_guard<std::recursive_mutex> lock(gImageMutex);
  QImage* img = imageOf(image);
  return img ? QPixmap::fromImage(*img) : QPixmap();
}

QFont fontOf(int font) {
  std::lock_guard<std::mutex> lock(gFontMutex);
  auto it = gFonts.find(font ? font : gDefaultGadgetFont);
  if (it != gFonts.end()) return it->second;
  return QApplication::font();
}

bool haveFont(int font) {
  std::lock_guard<std::mutex> lock(gFontMutex);
  return gFonts.count(font) != 0;
}

}  // namespace guiint

// ---------------------------------------------------------------------------
// Fonts.

namespace {

// Pixel height = points x logical DPI / 72, as the program's layouts expect.
void setPointsAsPixels(QFont& f, int points) {
  f.setPixelSize(std::max(1, (int)(points * screenDpi() / 72.0 + 0.5)));
}

}  // namespace

namespace {

QStringList gFallbackFaces;  // guiSetFallbackFaces; read and set on the window thread
std::map<QString, int> gFaceWidths;  // guiSetFaceWidth, by face in lower case; the window thread's

// A face with the fallback faces after it. A face the system lacks is drawn
// in the face the font configuration gives in its place, at the named face's
// width where that is known.
QFont withFallbacks(const std::string& face) {
  QFont f(qs(face));
  const auto w = gFaceWidths.find(qs(face).toLower());
  if (w != gFaceWidths.end() && QFontInfo(f).family().compare(qs(face), Qt::CaseInsensitive) != 0)
    f.setStretch(w->second);
  if (!gFallbackFaces.isEmpty()) f.setFamilies(QStringList{qs(face)} + gFallbackFaces);
  return f;
}

}  // namespace

void guiSetFallbackFaces(const std::vector<std::string>& faces) {
  gFallbackFaces.clear();
  for (const std::string& f : faces) gFallbackFaces << qs(f);
}

void guiSetFaceWidth(const std::string& face, int percent) { gFaceWidths[qs(face).toLower()] = percent; }

std::string guiJapaneseFace(const std::vector<std::string>& preferred) {
  const QStringList installed = QFontDatabase::families(QFontDatabase::Japanese);
  for (const std::string& f : preferred)
    if (installed.contains(qs(f), Qt::CaseInsensitive)) return f;
  return installed.isEmpty() ? std::string() : installed.first().toStdString();
}

bool guiLoadFont(int font, const std::string& face, int points, int style) {
  if (font <= 0 || points <= 0) return false;
  QFont f = withFallbacks(face);
  setPointsAsPixels(f, points);
  f.setBold(style & GUI_FONT_BOLD);
  f.setItalic(style & GUI_FONT_ITALIC);
  f.setUnderline(style & GUI_FONT_UNDERLINE);
  f.setStrikeOut(style & GUI_FONT_STRIKEOUT);
  std::lock_guard<std::mutex> lock(gFontMutex);
  // The program loads its fonts again as each panel is laid out, nearly
  // always as they were: only a font that differs changes what is drawn
  // with it, so only that counts as a change for what was kept.
  const auto it = gFonts.find(font);
  if (it != gFonts.end() && it->second == f) return true;
  gFonts[font] = f;
  ++gnFontsSerial;
  return true;
}

std::string guiAddFontFile(const std::string& path) {
  const int id = QFontDatabase::addApplicationFont(qs(path));
  if (id < 0) return "";
  ++gnFontsSerial;
  const QStringList families = QFontDatabase::applicationFontFamilies(id);
  return families.isEmpty() ? std::string() : families.first().toStdString();
}

void guiSetProgramFont(const std::string& face, int points) {
  QFont f = withFallbacks(face);
  setPointsAsPixels(f, points);
  QApplication::setFont(f);
  ++gnFontsSerial;
}

bool guiIsFont(int font) { return haveFont(font); }

void guiFreeFont(int font) {
  std::lock_guard<std::mutex> lock(gFontMutex);
  if (gFonts.erase(font) > 0) ++gnFontsSerial;
}

void guiSetGadgetFont(int gadget, int font) {
  if (QWidget* w = gadgetWidget(gadget)) w->setFont(fontOf(font));
}

void guiSetDefaultGadgetFont(int font) {
  std::lock_guard<std::mutex> lock(gFontMutex);
  if (gDefaultGadgetFont == font) return;
  gDefaultGadgetFont = font;
  ++gnFontsSerial;
}

int64_t guiFontsSerial() { return gnFontsSerial.load(); }

int guiFontPixelHeight(int font) { return QFontMetrics(fontOf(font)).height(); }

// ---------------------------------------------------------------------------
// Images.

bool guiCreateImage(int image, int w, int h, int depth) {
  if (image <= 0 || w <= 0 || h <= 0) return false;
  auto img = std::make_unique<QImage>(w, h, depth == 32 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  if (img->isNull()) return false;
  // 32-bit images start fully transparent, 24-bit ones black.
  img->fill(depth == 32 ? Qt::transparent : Qt::black);
  std::lock_guard<std::recursive_mutex> lock(gImageMutex);
  gImages[image] = std::move(img);
  return true;
}

namespace {
bool storeImage(int image, QImage&& img) {
  if (img.isNull() || image <= 0) return false;
  if (img.hasAlphaChannel()) img = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  else img = img.convertToFormat(QImage::Format_RGB32);
  std::lock_guard<std::recursive_mutex> lock(gImageMutex);
  gImages[image] = std::make_unique<QImage>(std::move(img));
  return true;
}
}  // namespace

bool guiLoadImage(int image, const std::string& path) {
  return storeImage(image, guiReadImageFile(path));
}

bool guiCatchImage(int image, const void* data, size_t size) {
  return storeImage(image, guiDecodeImageData(data, size));
}

bool guiSaveImage(int image, const std::string& path) {
  std::lock_guard<std::recursive_mutex> lock(gImageMutex);
  QImage* img = imageOf(image);
  return img && guiWriteImageFile(*img, path);
}

bool guiIsImage(int image) {
  std::lock_guard<std::recursive_mutex> lock(gImageMutex);
  return imageOf(image) != nullptr;
}

void guiFreeImage(int image) {
  std::lock_guard<std::recursive_mutex> lock(gImageMutex);
  gImages.erase(image);
}

int guiImageWidth(int image) {
  std::lock_guard<std::recursive_mutex> lock(gImageMutex);
  QImage* img = imageOf(image);
  return img ? img->width() : 0;
}

int guiImageHeight(int image) {
  std::lock_guard<std::recursive_mutex> lock(gImageMutex);
  QImage* img = imageOf(image);
  return img ? img->height() : 0;
}

int guiImageDepth(int image) {
  std::lock_guard<std::recursive_mutex> lock(gImageMutex);
  QImage* img = imageOf(image);
  if (!img) return 0;
  return img->hasAlphaChannel() ? 32 : 24;
}

bool guiCopyImage(int source, int target) {
  std::lock_guard<std::recursive_mutex> lock(gImageMutex);
  QImage* img = imageOf(source);
  if (!img || target <= 0) return false;
  gImages[target] = std::make_unique<QImage>(img->copy());
  return true;
}

bool guiResizeImage(int image, int w, int h) {
  std::lock_guard<std::recursive_mutex> lock(gImageMutex);
  QImage* img = imageOf(image);
  if (!img || w <= 0 || h <= 0) return false;
  *img = img->scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return true;
}

// ---------------------------------------------------------------------------
// Canvases.

bool guiCreateCanvas(int gadget, int x, int y, int w, int h, int flags) {
  QWidget* parent = currentParent();
  if (!parent) return false;
  auto store = std::make_shared<CanvasStore>();
  store->image = QImage(std::max(1, w), std::max(1, h), QImage::Format_RGB32);
  store->image.fill(Qt::white);
  auto* c = new GuiCanvas(parent, store, flags);
  const int n = registerGadget(gadget, c, KIND_CANVAS, x, y, w, h);
  store->widget = c;
  std::lock_guard<std::mutex> lock(gCanvasMutex);
  gCanvases[n] = store;
  return n != 0;
}

int guiCanvasMouseX(int gadget) { GuiCanvas* c = canvasOf(gadget); return c ? c->mouseX : 0; }
int guiCanvasMouseY(int gadget) { GuiCanvas* c = canvasOf(gadget); return c ? c->mouseY : 0; }
int guiCanvasWheelDelta(int gadget) { GuiCanvas* c = canvasOf(gadget); return c ? c->wheel : 0; }
int guiCanvasKey(int gadget) { GuiCanvas* c = canvasOf(gadget); return c ? c->key : 0; }
int guiCanvasInput(int gadget) { GuiCanvas* c = canvasOf(gadget); return c ? c->input : 0; }
int guiCanvasModifiers(int gadget) { GuiCanvas* c = canvasOf(gadget); return c ? c->modifiers : 0; }
int guiCanvasButtons(int gadget) { GuiCanvas* c = canvasOf(gadget); return c ? c->buttons : 0; }

namespace {
// Made on the main thread, looked up from any thread (the all-windows cursor).
std::mutex gCursorMutex;
std::map<int, QCursor>& ownCursors() {
  static std::map<int, QCursor> m;
  return m;
}
}  // namespace

bool guiint::cursorOf(int cursor, QCursor& out) {
  Qt::CursorShape shape;
  if (cursorShape(cursor, shape)) {
    out = QCursor(shape);
    return true;
  }
  std::lock_guard<std::mutex> lock(gCursorMutex);
  const auto it = ownCursors().find(cursor);
  if (it == ownCursors().end()) return false;
  out = it->second;
  return true;
}

bool guiCreateImageCursor(int cursor, int image, int hotX, int hotY) {
  Qt::CursorShape shape;
  if (cursor == GUI_CURSOR_DEFAULT || cursorShape(cursor, shape)) return false;
  const QPixmap pm = pixmapOfImage(image);
  if (pm.isNull()) return false;
  const QCursor made(pm, hotX, hotY);
  std::lock_guard<std::mutex> lock(gCursorMutex);
  ownCursors()[cursor] = made;
  return true;
}

void guiSetGadgetCursor(int gadget, int cursor) {
  QWidget* w = gadgetWidget(gadget);
  if (!w) return;
  QCursor c;
  const bool own = cursorOf(cursor, c);
  if (own) w->setCursor(c);
  else w->unsetCursor();
  w->setProperty("jixCursor", own ? cursor : GUI_CURSOR_DEFAULT);
}

int guiGadgetCursor(int gadget) {
  QWidget* w = gadgetWidget(gadget);
  if (!w) return GUI_CURSOR_DEFAULT;
  const QVariant v = w->property("jixCursor");
  return v.isValid() ? v.toInt() : GUI_CURSOR_DEFAULT;
}

// ---------------------------------------------------------------------------
// Drawing.

bool guiStartDrawingCanvas(int gadget) {
  if (tDraw.active) guiStopDrawing();
  std::shared_ptr<CanvasStore> store;
  {
    std::lock_guard<std::mutex> lock(gCanvasMutex);
    auto it = gCanvases.find(gadget);
    if (it == gCanvases.end() || !it->second->widget) return false;
    store = it->second;
  }
  tDraw.canvasLock = std::unique_lock<std::mutex>(store->mutex);
  tDraw.canvas = store;
  tDraw.font = store->widget ? fontOf(0) : QApplication::font();
  beginOn(&store->image);
  return true;
}

int64_t guiCanvasDrawnKey(int gadget) {
  std::shared_ptr<CanvasStore> store;
  {
    std::lock_guard<std::mutex> lock(gCanvasMutex);
    auto it = gCanvases.find(gadget);
    if (it == gCanvases.end() || !it->second->widget) return 0;
    store = it->second;
  }
  // The picture's cache key changes with every change of its pixels.
  if (tDraw.active && tDraw.canvas == store) return store->image.cacheKey();
  std::lock_guard<std::mutex> lock(store->mutex);
  return store->image.cacheKey();
}

bool guiStartDrawingImage(int image) {
  if (tDraw.active) guiStopDrawing();
  tDraw.imageLock = std::unique_lock<std::recursive_mutex>(gImageMutex);
  QImage* img = imageOf(image);
  if (!img) {
    tDraw.imageLock.unlock();
    return false;
  }
  tDraw.image = img;
  tDraw.font = fontOf(0);
  beginOn(img);
  return true;
}

bool guiStartDrawingWindow(int nWindow) {
  if (tDraw.active) guiStopDrawing();
  if (!gWindows.count(nWindow)) return false;
  tDraw.measure = QImage(1, 1, QImage::Format_RGB32);
  tDraw.font = fontOf(0);
  beginOn(&tDraw.measure);
  return true;
}

void guiStopDrawing() {
  if (!tDraw.active) return;
  tDraw.painter.end();   // for a print job, this sends the last page
  tDraw.active = false;
  tDraw.printer = nullptr;
  QPointer<QWidget> w = tDraw.canvas ? tDraw.canvas->widget : QPointer<QWidget>();
  tDraw.canvas.reset();
  tDraw.image = nullptr;
  if (tDraw.canvasLock.owns_lock()) tDraw.canvasLock.unlock();
  if (tDraw.imageLock.owns_lock()) tDraw.imageLock.unlock();
  repaintCanvas(w);
}

int guiOutputWidth() {
  if (tDraw.active && tDraw.printer) return tDraw.printer->width();
  QImage* t = target();
  return t ? t->width() : 0;
}
int guiOutputHeight() {
  if (tDraw.active && tDraw.printer) return tDraw.printer->height();
  QImage* t = target();
  return t ? t->height() : 0;
}

void guiDrawingMode(int mode) { tDraw.mode = mode; }

void guiDrawingFont(int font) {
  QFont f = forOutput(fontOf(font));
  // The painter holds the drawing font while drawing; a grid sets its
  // cells' font at every cell, nearly always the font it has.
  if (tDraw.active && f == tDraw.font) return;
  tDraw.font = std::move(f);
  if (tDraw.active) tDraw.painter.setFont(tDraw.font);
}

void guiFrontColor(int bgr) { tDraw.front = fromBGR(bgr); }
void guiBackColor(int bgr) { tDraw.back = fromBGR(bgr); }
void guiGradientColors(int64_t front, int64_t back) {
  tDraw.gradFront = colorOf(front);
  tDraw.gradBack = colorOf(back);
}
void guiLinearGradient(int x1, int y1, int x2, int y2) {
  tDraw.gradient = 1;
  tDraw.g1 = QPointF(x1, y1);
  tDraw.g2 = QPointF(x2, y2);
}
void guiConicalGradient(int x, int y, double angleDegrees) {
  tDraw.gradient = 2;
  tDraw.g1 = QPointF(x, y);
  tDraw.angle = angleDegrees;
}

namespace {
void shape(int64_t color, const std::function<void(QPainter&)>& draw) {
  if (!tDraw.active) return;
  QPainter& p = tDraw.painter;
  // Set only when it changes: a setting set again still costs the engine.
  if (p.testRenderHint(QPainter::Antialiasing)) p.setRenderHint(QPainter::Antialiasing, false);
  if (p.compositionMode() != QPainter::CompositionMode_SourceOver)
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  if (tDraw.mode & GUI_DRAW_OUTLINED) {
    p.setPen(colorOf(color));
    p.setBrush(Qt::NoBrush);
  } else {
    p.setPen(Qt::NoPen);
    p.setBrush(fillBrush(color));
  }
  draw(p);
}
}  // namespace

void guiBox(int x, int y, int w, int h, int64_t color) {
  // An opaque one-pixel frame wholly on a screen picture is filled side by
  // side: the pen's stroker paints the same pixels one at a time, at some
  // ten times the cost. (A see-through frame would blend its corners twice,
  // and the stroke of a frame partly off the picture leaves out a corner.)
  const QImage* t = tDraw.mode == GUI_DRAW_OUTLINED ? target() : nullptr;
  if (t && w >= 2 && h >= 2 && x >= 0 && y >= 0 && x + w <= t->width() && y + h <= t->height()) {
    shape(color, [&](QPainter& p) {
      const QColor c = p.pen().color();
      p.fillRect(x, y, w, 1, c);
      p.fillRect(x, y + h - 1, w, 1, c);
      p.fillRect(x, y + 1, 1, h - 2, c);
      p.fillRect(x + w - 1, y + 1, 1, h - 2, c);
    });
    return;
  }
  shape(color, [&](QPainter& p) {
    if (tDraw.mode & GUI_DRAW_OUTLINED) p.drawRect(x, y, w - 1, h - 1);
    else p.drawRect(x, y, w, h);
  });
}

void guiRoundBox(int x, int y, int w, int h, int rx, int ry, int64_t color) {
  shape(color, [&](QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.drawRoundedRect(QRectF(x, y, w, h), rx, ry);
  });
}

namespace {

// Whether what is filled now lands on the picture's pixels as they stand:
// no transform, clip or opacity of the painter's, and drawn over.
bool plainFill(const QPainter& p) {
  return p.worldTransform().type() == QTransform::TxNone && !p.hasClipping() && p.opacity() == 1.0 &&
         p.compositionMode() == QPainter::CompositionMode_SourceOver;
}

// An opaque line across or down, of more than one pixel and wholly on a
// screen picture, covers the rectangle from one end to the other: it is
// filled so. The pen's stroker paints a line down one span per pixel, at
// many times the cost of the fill.
bool fillLine(int x1, int y1, int x2, int y2, const QColor& c) {
  if ((x1 != x2) == (y1 != y2) || c.alpha() != 255) return false;
  const QImage* t = target();
  if (!t) return false;
  const int nLeft = std::min(x1, x2), nTop = std::min(y1, y2);
  const int nRight = std::max(x1, x2), nBottom = std::max(y1, y2);
  if (nLeft < 0 || nTop < 0 || nRight >= t->width() || nBottom >= t->height()) return false;
  QPainter& p = tDraw.painter;
  if (!plainFill(p)) return false;
  p.fillRect(nLeft, nTop, nRight - nLeft + 1, nBottom - nTop + 1, c);
  return true;
}

// Whole rows of the picture's pixels moved in place, as drawing a copy of
// them back with its own pixels leaves them, where the painter sets nothing
// between (no transform, clip or opacity) and no copy of the picture shares
// its pixels; false otherwise.
bool shiftRowsInPlace(QImage& t, int y0, int y1, int dy) {
  const QPainter& p = tDraw.painter;
  if (p.worldTransform().type() != QTransform::TxNone || p.hasClipping() || p.opacity() != 1.0 ||
      t.devicePixelRatio() != 1.0 || !t.isDetached())
    return false;
  const int nTo = std::max(y0 + dy, 0), nEnd = std::min(y1 + dy, t.height());
  if (nEnd <= nTo) return true;
  const qsizetype nStride = t.bytesPerLine();
  uchar* const pBits = t.bits();
  // Row by row, each from a row not yet written: from the far end of the
  // move first. A row is copied whole at once, where one move of the whole
  // overlapping band would go backwards in small steps.
  auto copyRow = [&](int nRow) {
    std::memcpy(pBits + nRow * nStride, pBits + (nRow - dy) * nStride, static_cast<size_t>(nStride));
  };
  if (dy > 0)
    for (int r = nEnd - 1; r >= nTo; --r) copyRow(r);
  else
    for (int r = nTo; r < nEnd; ++r) copyRow(r);
  return true;
}

}  // namespace

void guiShiftPixelRows(int y, int h, int dy) {
  QImage* t = target();
  if (!t || dy == 0) return;
  const int y0 = std::max(y, 0), y1 = std::min(y + h, t->height());
  if (y1 <= y0) return;
  // A grid moves most of its view a row or two at a time: the band is moved
  // within the picture rather than copied out and drawn back.
  if (shiftRowsInPlace(*t, y0, y1, dy)) return;
  const QImage band = t->copy(0, y0, t->width(), y1 - y0);
  QPainter& p = tDraw.painter;
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.drawImage(0, y0 + dy, band);
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void guiLine(int x1, int y1, int x2, int y2, int64_t color) {
  if (!tDraw.active) return;
  QPainter& p = tDraw.painter;
  // What is drawn next expects the painter left without antialiasing.
  if (p.testRenderHint(QPainter::Antialiasing)) p.setRenderHint(QPainter::Antialiasing, false);
  const QColor c = colorOf(color);
  if (fillLine(x1, y1, x2, y2, c)) return;
  p.setPen(c);
  p.drawLine(x1, y1, x2, y2);
}

void guiCircle(int x, int y, int radius, int64_t color) { guiEllipse(x, y, radius, radius, color); }

void guiEllipse(int x, int y, int rx, int ry, int64_t color) {
  shape(color, [&](QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.drawEllipse(QPointF(x, y), rx, ry);
  });
}

void guiPlot(int x, int y, int64_t color) {
  QImage* t = target();
  if (t && t->rect().contains(x, y)) {
    tDraw.painter.setPen(colorOf(color));
    tDraw.painter.drawPoint(x, y);
  }
}

int guiPoint(int x, int y) {
  QImage* t = target();
  if (!t || !t->rect().contains(x, y)) return 0;
  return toBGR(QColor(t->pixel(x, y)));
}

void guiFillArea(int x, int y, int outline, int64_t color) {
  QImage* t = target();
  if (!t || !t->rect().contains(x, y)) return;
  // A scanline fill on the pixels: the painter must not hold them meanwhile.
  tDraw.painter.end();
  const QRgb fill = colorOf(color | 0xFF000000LL).rgba();
  // The 32-bit pictures (every canvas's) are read and written in place,
  // giving the values pixel() and setPixel() give and take; others through
  // those calls.
  const QImage::Format nFormat = t->format();
  const bool bDirect = nFormat == QImage::Format_RGB32 || nFormat == QImage::Format_ARGB32 ||
                       nFormat == QImage::Format_ARGB32_Premultiplied;
  const QRgb nOpaque = nFormat == QImage::Format_RGB32 ? 0xFF000000u : 0u;
  uchar* const pBits = bDirect ? t->bits() : nullptr;
  const qsizetype nStride = t->bytesPerLine();
  auto pixelAt = [&](int px, int py) -> QRgb {
    if (!bDirect) return t->pixel(px, py);
    return nOpaque | reinterpret_cast<const QRgb*>(pBits + py * nStride)[px];
  };
  auto setPixelAt = [&](int px, int py) {
    if (bDirect) reinterpret_cast<QRgb*>(pBits + py * nStride)[px] = fill;
    else t->setPixel(px, py, fill);
  };
  const QRgb start = pixelAt(x, y);
  const QRgb edge = outline < 0 ? 0 : (fromBGR(outline).rgb());
  auto inside = [&](int px, int py) {
    const QRgb c = pixelAt(px, py);
    if (c == fill) return false;
    return outline < 0 ? c == start : (c & 0xFFFFFF) != (edge & 0xFFFFFF);
  };
  std::vector<QPoint> stack{{x, y}};
  while (!stack.empty()) {
    QPoint p = stack.back();
    stack.pop_back();
    int lx = p.x();
    if (!inside(lx, p.y())) continue;
    while (lx > 0 && inside(lx - 1, p.y())) --lx;
    int rx = p.x();
    while (rx + 1 < t->width() && inside(rx + 1, p.y())) ++rx;
    for (int i = lx; i <= rx; ++i) setPixelAt(i, p.y());
    for (int dy : {-1, 1}) {
      const int ny = p.y() + dy;
      if (ny < 0 || ny >= t->height()) continue;
      for (int i = lx; i <= rx; ++i)
        if (inside(i, ny) && (i == lx || !inside(i - 1, ny))) stack.push_back({i, ny});
    }
  }
  tDraw.painter.begin(t);
  tDraw.painter.setFont(tDraw.font);
}

namespace {

// Text measured on the screen: a grid draws the same texts in the same few
// fonts at every redraw, and each text is measured before it is drawn. The
// measures of the last few fonts are kept per thread, a bounded number of
// texts each; a printer's page is measured afresh.
//
// The texts drawn are kept shaped as well: shaping a text is most of the
// cost of drawing it, and the glyphs a text is shaped into are drawn where
// drawing the text itself would draw them.
struct tyShapedText {
  QList<QGlyphRun> runs;
  qreal baseline = 0;  // of the glyphs in the runs
  int nDpiX = 0, nDpiY = 0;  // of the surface it was shaped for
};
struct tyFontMeasures {
  QFont font;
  int height = 0, ascent = 0;
  std::unordered_map<std::string, int> widths;
  std::unordered_map<std::string, tyShapedText> shaped;
};
constexpr size_t kMeasuredFonts = 8, kMeasuredTexts = 4096, kShapedTexts = 1024;
// A longer text is measured and shaped afresh each time: the texts kept stay
// small, however long the texts drawn.
constexpr size_t kMostKeptBytes = 4096;
thread_local std::vector<tyFontMeasures> tMeasures;
// The shaped glyphs hold the toolkit's font engines, which end with the
// application object: a thread's kept measures are of the window layer's
// run they were made in.
std::atomic<int> gnGuiRun{0};
thread_local int tnMeasuresRun = 0;

tyFontMeasures& screenMeasures() {
  if (tnMeasuresRun != gnGuiRun.load()) {
    tMeasures.clear();
    tnMeasuresRun = gnGuiRun.load();
  }
  const QFont f = tDraw.active ? tDraw.font : fontOf(0);
  for (tyFontMeasures& m : tMeasures)
    if (m.font == f) return m;
  if (tMeasures.size() >= kMeasuredFonts) tMeasures.erase(tMeasures.begin());
  const QFontMetrics fm(f);
  tMeasures.push_back({f, fm.height(), fm.ascent(), {}, {}});
  return tMeasures.back();
}

int widthIn(tyFontMeasures& m, const std::string& text) {
  if (auto it = m.widths.find(text); it != m.widths.end()) return it->second;
  if (m.widths.size() >= kMeasuredTexts) m.widths.clear();
  const int w = QFontMetrics(m.font).horizontalAdvance(qs(text));
  if (text.size() <= kMostKeptBytes) m.widths.emplace(text, w);
  return w;
}

bool onPrinter() { return tDraw.active && tDraw.printer; }

// A text is kept shaped only where one line of it is laid out as drawing it
// at a point lays it out: no tab, line break or other control character
// (and, as the caller sees, a text that reads left to right).
bool shapedAsDrawn(const QString& t) {
  for (const QChar c : t)
    if (c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) return false;
  return true;
}

// Lines under or through a text are drawn for each of its fonts when it is
// drawn at a point, from the metrics of each: such a text is drawn so.
bool decorated(const QFont& f) { return f.underline() || f.strikeOut() || f.overline(); }

// The text shaped in the font for the surface drawn on, as the painter
// shapes it there.
tyShapedText shapedIn(tyFontMeasures& m, const std::string& text, const QString& t, QPaintDevice* pDevice) {
  const int nDpiX = pDevice->logicalDpiX(), nDpiY = pDevice->logicalDpiY();
  auto it = m.shaped.find(text);
  if (it != m.shaped.end() && it->second.nDpiX == nDpiX && it->second.nDpiY == nDpiY) return it->second;
  if (it != m.shaped.end()) m.shaped.erase(it);
  if (m.shaped.size() >= kShapedTexts) m.shaped.clear();
  QTextLayout layout(t, m.font, pDevice);
  QTextOption o;
  o.setWrapMode(QTextOption::NoWrap);
  o.setTextDirection(Qt::LeftToRight);
  layout.setTextOption(o);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  layout.endLayout();
  tyShapedText s;
  s.nDpiX = nDpiX;
  s.nDpiY = nDpiY;
  if (line.isValid()) {
    s.runs = layout.glyphRuns();
    s.baseline = line.y() + line.ascent();
  }
  if (text.size() > kMostKeptBytes) return s;
  return m.shaped.emplace(text, std::move(s)).first->second;
}

// The text as far as it is measured and drawn: itself, or its first
// characters kept in cut.
const std::string& shownPart(const std::string& text, std::string& cut) {
  if (text.size() <= GUI_MOST_SHOWN_CHARS) return text;
  const std::string_view v = guiFirstChars(text);
  if (v.size() == text.size()) return text;
  cut.assign(v);
  return cut;
}

}  // namespace

void guiint::forgetDrawnTexts() {
  tMeasures.clear();
  if (guiIsMainThread()) forgetKeptStyleDrawings();
  ++gnGuiRun;
}

std::string_view guiFirstChars(std::string_view text, size_t nMost) {
  size_t nChars = 0;
  for (size_t i = 0; i < text.size(); ++i)
    if (((unsigned char)text[i] & 0xC0) != 0x80 && nChars++ == nMost) return text.substr(0, i);
  return text;
}

int guiDrawText(int x, int y, const std::string& whole, int64_t front, int64_t back) {
  if (!tDraw.active) return x;
  std::string cut;
  const std::string& text = shownPart(whole, cut);
  QPainter& p = tDraw.painter;
  const QString t = qs(text);
  int w = 0, h = 0, ascent = 0;
  tyFontMeasures* pMeasures = nullptr;
  if (onPrinter()) {
    const QFontMetrics fm = drawMetrics();
    w = fm.horizontalAdvance(t);
    h = fm.height();
    ascent = fm.ascent();
  } else {
    pMeasures = &screenMeasures();
    w = widthIn(*pMeasures, text);
    h = pMeasures->height;
    ascent = pMeasures->ascent;
  }
  if (!(tDraw.mode & GUI_DRAW_TRANSPARENT) && back >= 0) p.fillRect(x, y, w, h, colorOf(back));
  p.setPen(colorOf(front));
  if (pMeasures && p.device() && shapedAsDrawn(t) && p.layoutDirection() != Qt::RightToLeft && !t.isRightToLeft() &&
      !decorated(pMeasures->font)) {
    const tyShapedText s = shapedIn(*pMeasures, text, t, p.device());
    const QPointF origin(x, y + ascent - s.baseline);
    for (const QGlyphRun& r : s.runs) p.drawGlyphRun(origin, r);
  } else {
    p.drawText(x, y + ascent, t);
  }
  return x + w;
}

int guiTextWidth(const std::string& whole) {
  std::string cut;
  const std::string& text = shownPart(whole, cut);
  if (onPrinter()) return drawMetrics().horizontalAdvance(qs(text));
  return widthIn(screenMeasures(), text);
}

int guiTextHeight(const std::string&) { return onPrinter() ? drawMetrics().height() : screenMeasures().height; }

void guiDrawImage(int image, int x, int y, int w, int h) {
  if (!tDraw.active) return;
  std::lock_guard<std::recursive_mutex> lock(gImageMutex);
  QImage* img = imageOf(image);
  if (!img || img == tDraw.image) return;
  if (w < 0) w = img->width();
  if (h < 0) h = img->height();
  tDraw.painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  tDraw.painter.drawImage(QRect(x, y, w, h), *img);
}

void guiDrawAlphaImage(int image, int x, int y, int alpha) {
  if (!tDraw.active) return;
  tDraw.painter.setOpacity(std::clamp(alpha, 0, 255) / 255.0);
  guiDrawImage(image, x, y);
  tDraw.painter.setOpacity(1.0);
}

bool guiCreateSystemIconImage(int image, int iconId) {
  // Without a GUI application there is no style to take the icon from.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
  QStyle::StandardPixmap sp;
  switch (iconId) {
    case 32513: sp = QStyle::SP_MessageBoxCritical; break;
    case 32514: sp = QStyle::SP_MessageBoxQuestion; break;
    case 32515: sp = QStyle::SP_MessageBoxWarning; break;
    case 32516: sp = QStyle::SP_MessageBoxInformation; break;
    case 32517: sp = QStyle::SP_DesktopIcon; break;
    default: sp = QStyle::SP_ComputerIcon; break;
  }
  QImage img(32, 32, QImage::Format_RGB32);
  img.fill(QApplication::palette().color(QPalette::Window));
  QPainter p(&img);
  p.drawPixmap(0, 0, QApplication::style()->standardIcon(sp).pixmap(32, 32));
  p.end();
  return storeImage(image, std::move(img));
}

void guiDrawingGadgetFont(int gadget) {
  QWidget* w = gadgetWidget(gadget);
  if (!w) return;
  tDraw.font = w->font();
  if (tDraw.active) tDraw.painter.setFont(tDraw.font);
}

void guiPolygon(const int* xy, int n, int64_t color) {
  if (n < 2) return;
  QPolygon poly;
  for (int i = 0; i < n; ++i) poly << QPoint(xy[2 * i], xy[2 * i + 1]);
  shape(color, [&](QPainter& p) { p.drawPolygon(poly); });
}

bool guiGreyedImage(int source, int target, int bgr) {
  std::lock_guard<std::recursive_mutex> lock(gImageMutex);
  QImage* src = imageOf(source);
  if (!src || target <= 0) return false;
  QImage out = src->convertToFormat(QImage::Format_ARGB32);
  const QColor c = fromBGR(bgr);
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x) {
      const int a = qAlpha(out.pixel(x, y));
      out.setPixel(x, y, qRgba(c.red(), c.green(), c.blue(), a));
    }
  gImages[target] = std::make_unique<QImage>(out.convertToFormat(QImage::Format_ARGB32_Premultiplied));
  return true;
}

// ---------------------------------------------------------------------------
// The video engine's sink: a surface is a canvas's gadget number. Frames come
// from the engine's threads; each is copied into a Qt image outside the
// canvas lock, handed over under it, and the repaint is asked of the main
// thread.

namespace {

std::shared_ptr<CanvasStore> storeOf(uintptr_t surface) {
  std::lock_guard<std::mutex> lock(gCanvasMutex);
  auto it = gCanvases.find(static_cast<int>(surface));
  return it == gCanvases.end() ? nullptr : it->second;
}

void repaintLater(const std::shared_ptr<CanvasStore>& store) {
  repaintCanvas(store->widget);
}

QImage imageOfFrame(const tyVideoFrame& f) {
  if (f.width <= 0 || f.height <= 0 || f.rgba.size() < static_cast<size_t>(f.width) * f.height * 4) return {};
  return QImage(f.rgba.data(), f.width, f.height, f.width * 4, QImage::Format_RGBA8888).copy();
}

VideoLayer* findLayer(CanvasStore& s, uint64_t id) {
  for (VideoLayer& l : s.layers)
    if (l.id == id) return &l;
  return nullptr;
}

class CanvasVideoSink : public tyVideoSink {
public:
  bool surfaceSize(uintptr_t surface, int& width, int& height) override {
    auto s = storeOf(surface);
    if (!s) return false;
    std::lock_guard<std::mutex> lock(s->mutex);
    width = s->image.width();
    height = s->image.height();
    return true;
  }
  void showLayer(uintptr_t surface, uint64_t layer, std::shared_ptr<const tyVideoFrame> frame,
                 const tyVideoRect& rect, float alpha) override {
    auto s = storeOf(surface);
    if (!s || !frame) return;
    QImage img = imageOfFrame(*frame);
    {
      std::lock_guard<std::mutex> lock(s->mutex);
      VideoLayer* l = findLayer(*s, layer);
      if (!l) {
        auto at = s->stack.placeFor(s->layers, layer, [](const VideoLayer& v) { return v.id; });
        l = &*s->layers.insert(at, VideoLayer{layer, {}, {}, alpha});
      }
      l->frame.swap(img);
      l->rect = QRect(rect.left, rect.top, rect.width(), rect.height());
      l->alpha = alpha;
      s->frameHanded = std::chrono::steady_clock::now();
      s->framePending = true;
    }
    repaintLater(s);
  }
  double paintDelayMs(uintptr_t surface) override {
    auto s = storeOf(surface);
    if (!s) return 0;
    std::lock_guard<std::mutex> lock(s->mutex);
    return s->paintDelayMs;
  }
  void setLayerAlpha(uintptr_t surface, uint64_t layer, float alpha) override {
    auto s = storeOf(surface);
    if (!s) return;
    {
      std::lock_guard<std::mutex> lock(s->mutex);
      if (VideoLayer* l = findLayer(*s, layer)) l->alpha = alpha;
    }
    repaintLater(s);
  }
  void raiseLayer(uintptr_t surface, uint64_t layer) override {
    auto s = storeOf(surface);
    if (!s) return;
    {
      std::lock_guard<std::mutex> lock(s->mutex);
      s->stack.raise(layer);
      auto it = std::find_if(s->layers.begin(), s->layers.end(), [&](const VideoLayer& l) { return l.id == layer; });
      if (it == s->layers.end()) return;
      std::rotate(it, it + 1, s->layers.end());
    }
    repaintLater(s);
  }
  void dropLayer(uintptr_t surface, uint64_t layer, bool bake) override {
    auto s = storeOf(surface);
    if (!s) return;
    {
      std::lock_guard<std::mutex> lock(s->mutex);
      auto it = std::find_if(s->layers.begin(), s->layers.end(), [&](const VideoLayer& l) { return l.id == layer; });
      if (it == s->layers.end()) return;
      if (bake) {
        QPainter p(&s->image);
        paintLayers(p, {*it});
      }
      s->layers.erase(it);
    }
    repaintLater(s);
  }
  void clear(uintptr_t surface) override {
    auto s = storeOf(surface);
    if (!s) return;
    {
      std::lock_guard<std::mutex> lock(s->mutex);
      s->image.fill(Qt::black);
      s->layers.clear();
    }
    repaintLater(s);
  }
};

}  // namespace

tyVideoSink* guiCanvasVideoSink() {
  static CanvasVideoSink sink;
  return &sink;
}

bool guiCanvasShownFrame(int gadget, tyVideoFrame& out) {
  auto s = storeOf(static_cast<uintptr_t>(gadget));
  if (!s) return false;
  QImage shown;
  {
    std::lock_guard<std::mutex> lock(s->mutex);
    shown = s->image.convertToFormat(QImage::Format_RGBA8888);
    QPainter p(&shown);
    paintLayers(p, s->layers);
  }
  out.width = shown.width();
  out.height = shown.height();
  out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
  for (int y = 0; y < out.height; y++)
    std::memcpy(&out.rgba[static_cast<size_t>(y) * out.width * 4], shown.constScanLine(y),
                static_cast<size_t>(out.width) * 4);
  return true;
}

// ---------------------------------------------------------------------------
// Printing (main thread): the printer chosen last, in the print dialog or as
// a PDF file, takes the next job.

namespace {
std::unique_ptr<QPrinter> gPrinter;

QPrinter& chosenPrinter() {
  if (!gPrinter) gPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return *gPrinter;
}
}  // namespace

bool guiPrintRequester(int nWindow) {
  const std::shared_ptr<void> guard = guiint::modalWaitGuard();
  QPrinter& printer = chosenPrinter();
  auto it = gWindows.find(nWindow);
  QPrintDialog d(&printer, it != gWindows.end() ? it->second.top.data() : nullptr);
  d.setOption(QAbstractPrintDialog::PrintSelection, false);
  return d.exec() == QDialog::Accepted;
}

void guiPrintIntoPdf(const std::string& path) {
  QPrinter& printer = chosenPrinter();
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(qs(path));
}

bool guiStartPrintJob(const std::string& name) {
  if (tDraw.active) guiStopDrawing();
  QPrinter& printer = chosenPrinter();
  // Without a printer of the system's, only a file can take the job.
  if (printer.outputFormat() == QPrinter::NativeFormat && QPrinterInfo::defaultPrinter().isNull() &&
      printer.printerName().isEmpty())
    return false;
  printer.setDocName(qs(name));
  printer.setFullPage(false);
  tDraw.printer = &printer;
  tDraw.font = forOutput(fontOf(0));
  if (!beginOn(&printer)) {
    tDraw.printer = nullptr;
    return false;
  }
  return true;
}

bool guiPrintNewPage() { return tDraw.active && tDraw.printer && tDraw.printer->newPage(); }

int guiPrinterDpiX() { return tDraw.active && tDraw.printer ? tDraw.printer->logicalDpiX() : chosenPrinter().logicalDpiX(); }
int guiPrinterDpiY() { return tDraw.active && tDraw.printer ? tDraw.printer->logicalDpiY() : chosenPrinter().logicalDpiY(); }

void guiEndPrintJob() {
  if (tDraw.active && tDraw.printer) guiStopDrawing();
}

void guiint::repaintAskedCanvases() {
  std::vector<QPointer<QWidget>> asked;
  {
    std::lock_guard<std::mutex> lock(gAskedRepaintsMutex);
    if (gAskedRepaints.empty()) return;
    asked.swap(gAskedRepaints);
  }
  for (const QPointer<QWidget>& w : asked)
    if (w) w->update();
}
