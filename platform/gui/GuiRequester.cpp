// Input, file and folder requesters; the clipboard.
#include "GuiInternal.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QInputDialog>

#include <cstdio>
#include <cstdlib>

using namespace guiint;

namespace {

QWidget* activeTop() { return QApplication::activeWindow(); }

QStringList nameFilters(const std::string& filter) {
  QStringList out;
  const QStringList parts = qs(filter).split('|');
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(';', ' ');
    out << QString("%1 (%2)").arg(parts[i], patterns);
  }
  return out;
}

}  // namespace

std::string guiFilterToNameFilters(const std::string& filter) { return ss(nameFilters(filter).join(";;")); }

std::string guiInputRequester(const std::string& title, const std::string& prompt,
                              const std::string& defaultText) {
  // As with message boxes: with the box log set nobody is there to type, so
  // the question is logged and taken as cancelled.
  if (const char* log = std::getenv("JIX_MESSAGEBOX_LOG"); log && *log) {
    if (FILE* f = std::fopen(log, "a")) {
      std::fprintf(f, "%s\t%s\n", title.c_str(), prompt.c_str());
      std::fclose(f);
    }
    return {};
  }
  // Without the window system, or after a close request, nobody can answer.
  if (!guiStarted() || guiTerminationSignalled()) return {};
  bool ok = false;
  const QString t = QInputDialog::getText(activeTop(), qs(title), qs(prompt), QLineEdit::Normal, qs(defaultText), &ok);
  return ok ? ss(t) : std::string();
}

std::string guiSaveFileRequester(const std::string& title, const std::string& proposed,
                                 const std::string& filter, int firstFilter, int* patternIndex) {
  QFileDialog d(activeTop(), qs(title));
  d.setAcceptMode(QFileDialog::AcceptSave);
  const QStringList filters = nameFilters(filter);
  d.setNameFilters(filters);
  if (firstFilter >= 0 && firstFilter < filters.size()) d.selectNameFilter(filters[firstFilter]);
  d.selectFile(qs(proposed));
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
  if (patternIndex) *patternIndex = (int)filters.indexOf(d.selectedNameFilter());
  return ss(d.selectedFiles().first());
}

std::string guiOpenFileRequester(const std::string& title, const std::string& initial,
                                 const std::string& filter, int firstFilter, bool multiSelect) {
  QFileDialog d(activeTop(), qs(title), qs(initial));
  d.setFileMode(multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  const QStringList filters = nameFilters(filter);
  d.setNameFilters(filters);
  if (firstFilter >= 0 && firstFilter < filters.size()) d.selectNameFilter(filters[firstFilter]);
  if (d.exec() != QDialog::Accepted) return {};
  return ss(d.selectedFiles().join('\n'));
}

std::string guiPathRequester(const std::string& title, const std::string& initial) {
  return ss(QFileDialog::getExistingDirectory(activeTop(), qs(title), qs(initial)));
}

void guiSetClipboardText(const std::string& text) { QApplication::clipboard()->setText(qs(text)); }

std::string guiGetClipboardText() { return ss(QApplication::clipboard()->text()); }
