#pragma once
// Shared inside platform/gui only: the Qt side of the layer.
#include "Gui.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMessageBox>
#include <QColor>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QStyle;
class QTextEdit;
class QStyledItemDelegate;
class QTreeWidget;

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace guiint {

// Kept by a box or requester while it waits: the program's guard
// (guiSetModalWaitGuard), or nothing.
std::shared_ptr<void> modalWaitGuard();

// A top-level window: the frame widget, the content widget that holds the
// gadgets (below the menu bar, if any), and its flags.
struct WindowRec {
  QPointer<QWidget> top;
  QPointer<QWidget> content;
  QPointer<QMenuBar> menuBar;
  int flags = 0;
  std::function<void()> onMove;   // bound move event
  tyGuiMessageProc proc = nullptr;  // guiSetWindowCallback
};

// A gadget: its widget, the window it lies in, and the kind of the layer.
struct GadgetRec {
  QPointer<QWidget> widget;
  int window = -1;
  int kind = 0;
  int64_t data = 0;
  int front = -1;     // colours as set by the program, -1 default
  int back = -1;
  int shortcut = 0;   // shortcut fields: the captured code
  char decimal = 0;   // a number field's decimal separator as shown (guiSetGadgetDecimalMark), 0 none
  uint64_t captionSerial = 0;  // guiCaptionSerial
  tyGuiMessageProc proc = nullptr;  // guiSetGadgetProc
};

enum GadgetKind {
  KIND_TEXT = 1, KIND_BUTTON, KIND_BUTTON_IMAGE, KIND_CHECKBOX, KIND_OPTION, KIND_STRING,
  KIND_COMBO, KIND_LISTVIEW, KIND_LISTICON, KIND_TREE, KIND_PANEL, KIND_CONTAINER,
  KIND_SCROLLAREA, KIND_SPLITTER, KIND_FRAME, KIND_PROGRESS, KIND_TRACKBAR, KIND_HYPERLINK,
  KIND_IMAGE, KIND_SCROLLBAR, KIND_CANVAS, KIND_EDITOR, KIND_SHORTCUT, KIND_IPADDRESS,
  KIND_FILECHOOSER, KIND_TOOLBAR, KIND_STATUSBAR,
};

extern std::map<int, WindowRec> gWindows;
extern std::map<int, GadgetRec> gGadgets;
// Records are added to gGadgets through addGadgetRec and taken out through
// eraseGadgetRec, which keep the index that gadgetRec reads in step: the main
// loop looks gadgets up every turn, and a walk down the tree of thousands of
// records after a sleep costs more than the rest of the turn's own work.
void addGadgetRec(int gadget, const GadgetRec& rec);
// Called wherever a gadget's text, its items or its picture are set: gives
// the gadget a new guiCaptionSerial.
void noteCaptionChange(int gadget);
std::map<int, GadgetRec>::iterator eraseGadgetRec(std::map<int, GadgetRec>::iterator it);

// Queues an event and wakes the wait (main thread or any other).
void queueEvent(const tyGuiEvent& ev);
void queueGadgetEvent(int gadget, int type, int64_t data = 0);
// Takes out of the queue the events of a window that has gone, and the
// gadget events of the numbers given (gadgets gone with it or freed): a
// number may be given to a new gadget, which must not receive them.
void dropQueuedEvents(int window, const std::vector<int>& gadgets);
// Wakes the main thread's dispatcher from another thread; every turn of it
// then repaints the canvases other threads asked for (repaintAskedCanvases).
void wakeMainThread();
void repaintAskedCanvases();

// The current gadget list: the widget new gadgets are placed in, and its window.
QWidget* currentParent();
int currentWindow();
void pushGadgetList(QWidget* parent, int window);
bool popGadgetList();
void replaceTopGadgetList(QWidget* parent);
QWidget* topGadgetList();   // may be a panel that has no tab yet

// A new rich-text editor widget in parent: a text edit that also takes a
// picture pasted or dropped into it as part of its text.
QTextEdit* newRichTextEdit(QWidget* parent);

// The image of a number, nullptr when there is none. Images are guarded by
// imageMutex() because worker threads draw on them.
class QImage* imageOf(int image);
std::recursive_mutex& imageMutex();
// Image files and in-memory pictures: PNG, JPEG, JPEG 2000 by our codecs, BMP
// by Qt. A null image when the data cannot be read.
class QImage guiDecodeImageData(const void* data, size_t size);
class QImage guiReadImageFile(const std::string& path);
bool guiWriteImageFile(const class QImage& img, const std::string& path);   // by the extension
class QFont fontOf(int font);   // the default font for 0 or an unknown number
bool haveFont(int font);
// Lets go of the texts kept measured and shaped before the application
// object (and the fonts they were shaped in) ends: the calling thread's at
// once, any other drawing thread's at its next draw.
void forgetDrawnTexts();
// What is drawn under a look (a picture, a laid-out text), kept for the
// looks drawn lately, held to a number of looks and to a budget of the
// memory its pictures hold: when one more would pass either, all kept go.
template <class Key, class Value, class Hash>
struct tyKeptLooks {
  std::unordered_map<Key, Value, Hash> m;
  qint64 nBytes = 0;
  void clear() {
    m.clear();
    nBytes = 0;
  }
  // What is kept under k, made now when it is not kept yet; bytesOf tells
  // the memory a made one holds.
  template <class Make, class Bytes>
  const Value& keptOrMade(const Key& k, size_t nMax, qint64 nMaxBytes, Make make, Bytes bytesOf) {
    const auto at = m.find(k);
    if (at != m.end()) return at->second;
    Value made = make();
    const qint64 n = bytesOf(made);
    if (m.size() >= nMax || nBytes + n > nMaxBytes) clear();
    nBytes += n;
    return m.emplace(k, std::move(made)).first->second;
  }
  // Lets go of what is kept under k, if anything.
  template <class Bytes>
  void forget(const Key& k, Bytes bytesOf) {
    const auto at = m.find(k);
    if (at == m.end()) return;
    nBytes -= bytesOf(at->second);
    m.erase(at);
  }
};
// The application's style made to keep the line-edit panels, scroll bars
// and texts it draws (GuiStyle.cpp), set as the application starts; and the
// letting go of what it keeps, with the other drawn texts.
void useKeptDrawingStyle();
void forgetKeptStyleDrawings();
// The style is the application's own over the one base style that draws
// the common widgets from their state alone, with no animation of its own.
bool drawsWidgetsStill(const QStyle* style);
size_t keptStyleDrawings();   // panels, scroll bars and texts kept drawn, for the tests
qint64 keptStyleDrawingBytes();  // the memory their pictures hold, for the tests
// Windows virtual-key code <-> Qt key.
int vkFromQtKey(int qtKey, bool keypad);
int qtKeyFromVk(int vk);
// The virtual key of a key event: by its Qt key, else by the key's place on
// the keyboard (Shift+1 comes as "!", and a letter of a non-Latin layout as
// that letter, neither of which names a virtual key).
int vkOfKeyEvent(const QKeyEvent* k);
int modifiersFromQt(Qt::KeyboardModifiers m);
void installAppFilter();
void relayoutWindow(int nWindow);   // after its menu bar came or went
void freeAllMenus();                // the layer stops: popups have no window to go with
QPixmap pixmapOfImage(int image);
void dropWindowKeysAndTimers(int nWindow);

// Records a created widget under a number (GUI_ANY: a free one), places it
// and shows it. Returns the number.
int registerGadget(int gadget, QWidget* w, int kind, int x, int y, int width, int height);
QWidget* gadgetWidget(int gadget);
// Sizes a canvas's picture to the canvas now (no-op for other widgets).
void canvasFollowSize(QWidget* w);
const GadgetRec* gadgetRec(int gadget);
// The gadget number of a widget or of its nearest registered ancestor, -1 none.
int gadgetOfWidget(const QWidget* w);
// The text a shortcut-capture field shows for its key (guiSetShortcutFieldText).
std::string shortcutFieldText(int shortcut);
int windowOfWidget(const QWidget* w);
// Offers a message (GUI_MSG_*) about to reach widget w to the procedure of
// its gadget, or of the window when w is the window's own inner area; true
// when the procedure keeps it from the control.
bool messageKeptFromControl(QWidget* w, int nMessage);

// A message box's text as its label shows it: plain, or, when its lines hold
// tabs, a table whose columns the tabs start (so that values line up).
QString messageBoxText(const std::string& text, Qt::TextFormat& format);

// The message box of a title, a text and message-box flags, as the layer
// shows it (not yet shown): its text, icon, buttons and default button.
std::unique_ptr<QMessageBox> makeMessageBox(int ownerWindow, const std::string& title, const std::string& text,
                                                  int flags);
// The width a window needs for its title bar to show the title whole: the
// title in the bar's bold face and room for the bar's icon and buttons.
int titleBarNeed(const QString& title, const QStyle* style);

QColor fromBGR(int bgr);
int toBGR(const QColor& c);
QString qs(const std::string& s);
std::string ss(const QString& s);
// A text as the toolkit is given it to show in one place (a tip, an item, a
// status field, a title): as far as its first GUI_MOST_SHOWN_CHARS characters,
// so that laying it out costs no more than anything can show.
QString qsShown(const std::string& s);
QString shownPart(const QString& s);
// Where a file or folder requester opens: the folder (or file) the caller
// gives when it is there, else the folder the user last chose in one, else
// the user's home folder; never the program's working folder, which a user
// knows nothing of.
QString requesterStart(const std::string& initial);
// A file or folder the user chose in a requester: the next requester given
// no folder of its own opens in its folder.
void noteChosenPath(const QString& path);

// The Qt shape of a cursor number; false for the default (no cursor of its own).
inline bool cursorShape(int cursor, Qt::CursorShape& shape) {
  switch (cursor) {
    case GUI_CURSOR_ARROW: shape = Qt::ArrowCursor; return true;
    case GUI_CURSOR_IBEAM: shape = Qt::IBeamCursor; return true;
    case GUI_CURSOR_WAIT: shape = Qt::WaitCursor; return true;
    case GUI_CURSOR_LEFTRIGHT: shape = Qt::SizeHorCursor; return true;
    case GUI_CURSOR_UPDOWN: shape = Qt::SizeVerCursor; return true;
    case GUI_CURSOR_HAND: shape = Qt::PointingHandCursor; return true;
    default: return false;
  }
}

// The cursor of a number: a Qt shape or one made from a picture by
// guiCreateImageCursor; false for the default and unknown numbers.
bool cursorOf(int cursor, QCursor& out);

// The delegate that draws a tree's nodes as the style does, their texts kept
// laid out (GuiTreeNodes.cpp).
QStyledItemDelegate* newTreeNodeDelegate(QObject* parent);
// How many nodes' pictures the tree's nodes are drawn from.
size_t keptTreeNodePictures(const QTreeWidget* t);
// A tree whose nodes went in or out lays its rows out before its window is
// drawn, so that one drawing shows the change (treeRowsChanged after each).
void layOutTreeRowsBeforeDrawing(QTreeWidget* t);
void treeRowsChanged(QTreeWidget* t);

}  // namespace guiint
