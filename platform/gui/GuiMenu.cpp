// Menu bars and popup menus by number.
#include "GuiInternal.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

#include <map>

using namespace guiint;

namespace {

// One numbered menu, either a bar or a popup. The pointers are QPointers because Qt may delete the
// objects first, for instance a bar together with its window; they then read as null and findMenu
// treats the number as no menu.
struct MenuRec {
  QPointer<QMenuBar> bar;
  QPointer<QMenu> popup;
  int window = -1;        // the window of a menu bar, or the one a popup was shown on
  // Holds the items of all submenu levels. A number used twice in one menu keeps the later action
  // here, though both entries still report that number.
  std::map<int, QPointer<QAction>> items;
};
std::map<int, MenuRec> gMenus;

// What is being built: the menu's number and the open (sub)menus.
int gBuilding = -1;
// The innermost open menu is last. For a popup the first entry is the popup itself; for a bar the
// stack stays empty until guiMenuTitle adds a title's menu.
std::vector<QPointer<QMenu>> gBuildStack;

MenuRec* findMenu(int menu) {
  auto it = gMenus.find(menu);
  if (it == gMenus.end() || (!it->second.bar && !it->second.popup)) return nullptr;
  return &it->second;
}

QAction* findItem(int menu, int item) {
  MenuRec* m = findMenu(menu);
  if (!m) return nullptr;
  auto it = m->items.find(item);
  return it == m->items.end() ? nullptr : it->second.data();
}

QMenu* buildTarget() {
  while (!gBuildStack.empty() && !gBuildStack.back()) gBuildStack.pop_back();
  return gBuildStack.empty() ? nullptr : gBuildStack.back().data();
}

void startBuilding(int menu, QMenu* root) {
  gBuilding = menu;
  gBuildStack.clear();
  if (root) gBuildStack.push_back(root);
}

}  // namespace

bool guiCreateMenuBar(int menu, int nWindow) {
  auto w = gWindows.find(nWindow);
  if (w == gWindows.end() || !w->second.top) return false;
  // Done once the window is known to exist, so a failed call leaves a menu already under this
  // number alone.
  guiFreeMenu(menu);
  if (w->second.menuBar) {
    // One bar per window: the window's old bar goes with its menu number.
    for (auto& [n, m] : gMenus)
      if (m.bar == w->second.menuBar) {
        // guiFreeMenu erases the entry this loop stands on, so the loop must end at once.
        guiFreeMenu(n);
        break;
      }
  }
  auto* bar = new QMenuBar(w->second.top);
  bar->setNativeMenuBar(false);
  bar->show();
  w->second.menuBar = bar;
  MenuRec rec;
  rec.bar = bar;
  rec.window = nWindow;
  gMenus[menu] = rec;
  startBuilding(menu, nullptr);
  relayoutWindow(nWindow);
  return true;
}

bool guiCreatePopupMenu(int menu, bool withImages) {
  guiFreeMenu(menu);
  auto* m = new QMenu;
  m->setProperty("jixImages", withImages);
  MenuRec rec;
  rec.popup = m;
  gMenus[menu] = rec;
  startBuilding(menu, m);
  return true;
}

bool guiReopenPopupMenu(int menu, int nKeep) {
  MenuRec* m = findMenu(menu);
  if (!m || !m->popup || nKeep < 0) return false;
  const QList<QAction*> entries = m->popup->actions();
  if (entries.size() < nKeep) return false;
  // The whole tail is checked before anything is removed, so a refusal because of a submenu leaves
  // the popup as it was.
  for (qsizetype i = nKeep; i < entries.size(); ++i)
    if (entries[i]->menu()) return false;
  for (qsizetype i = nKeep; i < entries.size(); ++i) {
    QAction* a = entries[i];
    // Must come before the delete, which would null the stored pointer and leave the comparison
    // nothing to find. With nKeep 2 and five entries, those at 2, 3 and 4 go.
    std::erase_if(m->items, [a](const auto& item) { return item.second == a; });
    m->popup->removeAction(a);
    if (a->parent() == m->popup.data()) delete a;
  }
  // It keeps the window it was shown on, so that a choice from it while it
  // is open goes there as before.
  startBuilding(menu, m->popup);
  return true;
}

bool guiIsMenu(int menu) { return findMenu(menu) != nullptr; }

void guiint::freeAllMenus() {
  // A popup belongs to no window, so nothing else deletes it; a deferred
  // delete would never run once the application object is gone.
  for (auto& [n, rec] : gMenus)
    if (rec.popup) delete rec.popup.data();
  gMenus.clear();
  startBuilding(-1, nullptr);
}

void guiFreeMenu(int menu) {
  auto it = gMenus.find(menu);
  if (it == gMenus.end()) return;
  // The record is copied and its entry erased before a widget is deleted, so code that runs during
  // the deletion or the relayout no longer finds the menu.
  MenuRec rec = it->second;
  gMenus.erase(it);
  if (gBuilding == menu) startBuilding(-1, nullptr);
  if (rec.bar) {
    const int window = rec.window;
    auto w = gWindows.find(window);
    delete rec.bar.data();
    if (w != gWindows.end()) relayoutWindow(window);
  }
  // Deferred, because the popup may still be open or delivering the choice that led here.
  if (rec.popup) rec.popup->deleteLater();
}

void guiMenuTitle(const std::string& title) {
  MenuRec* m = findMenu(gBuilding);
  if (!m || !m->bar) return;
  QMenu* sub = m->bar->addMenu(qs(title));
  gBuildStack.clear();
  gBuildStack.push_back(sub);
  relayoutWindow(m->window);
}

void guiMenuItem(int item, const std::string& text, int image) {
  MenuRec* m = findMenu(gBuilding);
  QMenu* target = buildTarget();
  if (!m || !target) return;
  QAction* a = target->addAction(qs(text));
  if (image) a->setIcon(QIcon(pixmapOfImage(image)));
  // The handler keeps the numbers and looks the menu up when the choice is made, so the event
  // names the window a popup was last shown on.
  const int menu = gBuilding;
  QObject::connect(a, &QAction::triggered, a, [a, menu, item] {
    // The check mark is the program's: undo the flip a click makes.
    if (a->isCheckable()) a->setChecked(!a->isChecked());
    tyGuiEvent ev;
    ev.kind = GUI_EVENT_MENU;
    auto it = gMenus.find(menu);
    ev.window = it != gMenus.end() ? it->second.window : -1;
    ev.menu = item;
    queueEvent(ev);
  });
  m->items[item] = a;
}

void guiMenuSeparator() {
  if (QMenu* target = buildTarget()) target->addSeparator();
}

void guiOpenSubMenu(const std::string& text, int image) {
  QMenu* target = buildTarget();
  if (!target) return;
  QMenu* sub = target->addMenu(qs(text));
  if (image) sub->setIcon(QIcon(pixmapOfImage(image)));
  gBuildStack.push_back(sub);
}

void guiCloseSubMenu() {
  // The first level stays, so an extra close does not take away the place for the next items.
  if (gBuildStack.size() > 1) gBuildStack.pop_back();
}

bool guiHasMenuItem(int menu, int item) { return findItem(menu, item) != nullptr; }

void guiDisableMenuItem(int menu, int item, bool disable) {
  if (QAction* a = findItem(menu, item)) a->setEnabled(!disable);
}

bool guiMenuItemDisabled(int menu, int item) {
  QAction* a = findItem(menu, item);
  return a && !a->isEnabled();
}

void guiSetMenuItemState(int menu, int item, bool checked) {
  if (QAction* a = findItem(menu, item)) {
    // setChecked has no effect on an action that is not checkable.
    a->setCheckable(true);
    a->setChecked(checked);
  }
}

bool guiGetMenuItemState(int menu, int item) {
  QAction* a = findItem(menu, item);
  return a && a->isChecked();
}

void guiSetMenuItemText(int menu, int item, const std::string& text) {
  if (QAction* a = findItem(menu, item)) a->setText(qsShown(text));
}

std::string guiGetMenuItemText(int menu, int item) {
  QAction* a = findItem(menu, item);
  return a ? ss(a->text()) : std::string();
}

std::string guiMenuItemShownText(int menu, int item) {
  QAction* a = findItem(menu, item);
  if (!a) return std::string();
  // An "&" marks the access key that follows it and is not drawn; "&&"
  // draws one "&".
  const QString t = a->text();
  QString out;
  for (qsizetype i = 0; i < t.size(); i++) {
    // The marker is skipped and the character after it copied: "&Cut && Paste" gives "Cut &
    // Paste". A lone "&" at the very end is kept.
    if (t[i] == u'&' && i + 1 < t.size()) i++;
    out += t[i];
  }
  return ss(out);
}

char guiMenuItemAccessKey(int menu, int item) {
  QAction* a = findItem(menu, item);
  if (!a) return 0;
  const QString t = a->text();
  for (qsizetype i = 0; i + 1 < t.size(); i++) {
    if (t[i] != u'&') continue;
    if (t[i + 1] != u'&') return static_cast<char>(t[i + 1].toLatin1());
    // Steps over the second half of "&&" so that it is not taken for a marker: in "A&&B &C" the
    // key is C.
    i++;
  }
  return 0;
}

namespace {

void listMenu(const QMenu* menu, const std::map<const QAction*, int>& numbers, std::vector<std::string>& out) {
  for (const QAction* a : menu->actions()) {
    if (a->isSeparator()) {
      out.push_back("-");
    } else if (const QMenu* sub = a->menu()) {
      out.push_back("[" + ss(sub->title()));
      listMenu(sub, numbers, out);
      out.push_back("]");
    } else {
      auto it = numbers.find(a);
      out.push_back(std::to_string(it == numbers.end() ? 0 : it->second) + " " + ss(a->text()));
    }
  }
}

}  // namespace

// Flattens the menu into lines: "[title" opens a submenu and "]" closes it, "-" is a separator,
// and an item is its number, a blank and its raw text, such as "12 &Open". Number 0 marks an
// action that the item map does not hold.
std::vector<std::string> guiMenuLayout(int menu) {
  std::vector<std::string> out;
  MenuRec* m = findMenu(menu);
  if (!m) return out;
  std::map<const QAction*, int> numbers;
  for (const auto& [item, a] : m->items)
    if (a) numbers[a.data()] = item;
  if (m->popup) {
    listMenu(m->popup, numbers, out);
  } else {
    for (const QAction* a : m->bar->actions())
      if (const QMenu* sub = a->menu()) {
        out.push_back("[" + ss(sub->title()));
        listMenu(sub, numbers, out);
        out.push_back("]");
      }
  }
  return out;
}

void guiDisplayPopupMenu(int menu, int nWindow, int x, int y) {
  MenuRec* m = findMenu(menu);
  if (!m || !m->popup) return;
  m->window = nWindow;
  QPoint at = QCursor::pos();
  auto w = gWindows.find(nWindow);
  // A negative coordinate or an unknown window leaves the popup at the mouse pointer; otherwise x
  // and y count from the window's content area.
  if (x >= 0 && y >= 0 && w != gWindows.end() && w->second.content)
    at = w->second.content->mapToGlobal(QPoint(x, y));
  m->popup->popup(at);
}

void guiHidePopupMenus() {
  for (auto& [n, m] : gMenus)
    if (m.popup) m.popup->hide();
}

void guiInjectMenuChoice(int menu, int item) {
  QAction* a = findItem(menu, item);
  // Takes the same route as a click, so the handler set in guiMenuItem queues the event.
  if (a && a->isEnabled()) a->trigger();
}
