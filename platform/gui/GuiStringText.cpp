// A string gadget's text written only where writing it would change the
// field: Qt lays a line edit out anew, with its accessibility update, for a
// text given again, and a panel shown again gives most of its fields the
// text they show.
#include "GuiInternal.h"

#include <QLineEdit>

using namespace guiint;

void guiSetStringText(int gadget, const std::string& text) {
  // A field stands as writing leaves it when it holds the text as written,
  // with the cursor where writing puts it (at its start, or at its end while
  // the user types in it), nothing selected, not edited since and with
  // nothing to undo or redo (writing forgets the field's own undo steps).
  const auto* e = qobject_cast<const QLineEdit*>(gadgetWidget(gadget));
  if (e && !e->isModified() && !e->hasSelectedText() && !e->isUndoAvailable() && !e->isRedoAvailable() &&
      e->cursorPosition() == (e->hasFocus() ? e->text().size() : 0) && e->text() == qs(text))
    return;
  guiSetGadgetText(gadget, text);
}
