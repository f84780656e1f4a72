// Input, file and folder requesters; the clipboard.
#include "GuiInternal.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QInputDialog>
#include <QRegularExpression>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>

using namespace guiint;

namespace {

// Null when no window of the application is active; the dialogs then open without a parent.
QWidget* activeTop() { return QApplication::activeWindow(); }

// The patterns of a list written with any of the separators the program's
// texts use.
QStringList patternList(const QString& s) {
  static const QRegularExpression separators("[;, ]+");
  return s.split(separators, Qt::SkipEmptyParts);
}

// Turns the flat "name|patterns|name|patterns" text into one dialog filter per pair. Filter n
// comes from parts 2n and 2n + 1, which is what lets firstFilter and patternIndex count pairs from
// 0. A last part without a partner is dropped.
QStringList nameFilters(const std::string& filter) {
  QStringList out;
  const QStringList parts = qs(filter).split('|');
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    const QStringList patterns = patternList(parts[i + 1]);
    // A description that names its patterns in brackets already ("Cue File
    // (*.jix11)") shows them once, in the form the dialog reads them in.
    QString shown = parts[i].trimmed();
    const qsizetype open = shown.lastIndexOf('(');
    // The brackets come off only when they hold the same patterns in the same order: "Text
    // (*.txt)|*.txt" gives "Text (*.txt)", while "Text (old)|*.txt" gives "Text (old) (*.txt)".
    if (shown.endsWith(')') && open >= 0 && patternList(shown.mid(open + 1, shown.size() - open - 2)) == patterns)
      shown = shown.left(open).trimmed();
    out << QString("%1 (%2)").arg(shown, patterns.join(' '));
  }
  return out;
}

// Guards gAnswers, so answers can be queued from a thread other than the one that shows the
// requesters.
std::mutex gAnswerMutex;
std::deque<std::string> gAnswers;

// An unset and an empty variable both count as no log.
const char* boxLog() {
  const char* log = std::getenv("JIX_MESSAGEBOX_LOG");
  return log && *log ? log : nullptr;
}

// With the box log set nobody is there to answer: the requester is logged as
// a box and takes the next queued answer, else is taken as cancelled.
bool answeredFromLog(const std::string& title, const std::string& text, std::string& answer) {
  const char* log = boxLog();
  if (!log) return false;
  if (FILE* f = std::fopen(log, "a")) {
    std::fprintf(f, "%s\t%s\n", title.c_str(), text.c_str());
    std::fclose(f);
  }
  // Reached even when the log file could not be opened. An empty string, whether queued or given
  // for lack of an answer, is what the requesters treat as a cancel.
  answer = guiTakeQueuedAnswer();
  return true;
}

}  // namespace

void guiQueueRequesterAnswer(const std::string& answer) {
  std::lock_guard<std::mutex> g(gAnswerMutex);
  gAnswers.push_back(answer);
}

std::string guiTakeQueuedAnswer() {
  std::lock_guard<std::mutex> g(gAnswerMutex);
  if (gAnswers.empty()) return {};
  std::string s = gAnswers.front();
  gAnswers.pop_front();
  return s;
}

bool guiHasQueuedAnswer() {
  std::lock_guard<std::mutex> g(gAnswerMutex);
  return !gAnswers.empty();
}

std::string guiFilterToNameFilters(const std::string& filter) { return ss(nameFilters(filter).join(";;")); }

std::string guiInputRequester(const std::string& title, const std::string& prompt,
                              const std::string& defaultText) {
  // Held in a named variable for the whole function, since a temporary would be released at once.
  const std::shared_ptr<void> guard = modalWaitGuard();
  if (std::string a; answeredFromLog(title, prompt, a)) return a;
  // Without the window system, or after a close request, nobody can answer.
  if (!guiStarted() || guiTerminationSignalled()) return {};
  bool ok = false;
  const QString t = QInputDialog::getText(activeTop(), qs(title), qs(prompt), QLineEdit::Normal, qs(defaultText), &ok);
  // An empty text that was confirmed and a cancel give the same result.
  return ok ? ss(t) : std::string();
}

std::string guiSaveFileRequester(const std::string& title, const std::string& proposed,
                                 const std::string& filter, int firstFilter, int* patternIndex, bool askReplace) {
  const std::shared_ptr<void> guard = modalWaitGuard();
  if (std::string a; answeredFromLog(title, proposed, a)) {
    // Nobody picked a filter here, so the preset one is reported back.
    if (patternIndex) *patternIndex = firstFilter;
    return a;
  }
  QFileDialog d(activeTop(), qs(title));
  d.setAcceptMode(QFileDialog::AcceptSave);
  d.setOption(QFileDialog::DontConfirmOverwrite, !askReplace);
  const QStringList filters = nameFilters(filter);
  d.setNameFilters(filters);
  // An index outside the list, such as -1, leaves the dialog's own first choice in place.
  if (firstFilter >= 0 && firstFilter < filters.size()) d.selectNameFilter(filters[firstFilter]);
  // A name proposed without its folder is proposed where the user last chose.
  if (!QFileInfo(qs(proposed)).isAbsolute()) d.setDirectory(requesterStart(""));
  d.selectFile(qs(proposed));
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
  // Written after acceptance only, so a cancel leaves the caller's value unchanged. The index
  // counts filter pairs from 0, in the order nameFilters built them.
  if (patternIndex) *patternIndex = (int)filters.indexOf(d.selectedNameFilter());
  noteChosenPath(d.selectedFiles().first());
  return ss(d.selectedFiles().first());
}

std::string guiOpenFileRequester(const std::string& title, const std::string& initial,
                                 const std::string& filter, int firstFilter, bool multiSelect) {
  const std::shared_ptr<void> guard = modalWaitGuard();
  if (std::string a; answeredFromLog(title, initial, a)) return a;
  QFileDialog d(activeTop(), qs(title), requesterStart(initial));
  d.setFileMode(multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  const QStringList filters = nameFilters(filter);
  d.setNameFilters(filters);
  if (firstFilter >= 0 && firstFilter < filters.size()) d.selectNameFilter(filters[firstFilter]);
  if (d.exec() != QDialog::Accepted) return {};
  if (!d.selectedFiles().isEmpty()) noteChosenPath(d.selectedFiles().first());
  // Several files come back in one string, one path per line; a single file has no line end after
  // it.
  return ss(d.selectedFiles().join('\n'));
}

std::string guiPathRequester(const std::string& title, const std::string& initial) {
  const std::shared_ptr<void> guard = modalWaitGuard();
  if (std::string a; answeredFromLog(title, initial, a)) return a;
  const QString folder = QFileDialog::getExistingDirectory(activeTop(), qs(title), requesterStart(initial));
  if (!folder.isEmpty()) noteChosenPath(folder);
  return ss(folder);
}

int guiColorRequester(const std::string& title, int bgr) {
  const std::shared_ptr<void> guard = modalWaitGuard();
  if (std::string a; answeredFromLog(title, "", a)) {
    // The answer is a colour as the dialog shows it: "#RRGGBB".
    const QColor c(qs(a));
    // -1 stands for a cancel on both routes: an empty or unreadable answer here, an invalid colour
    // from the dialog below.
    return a.empty() || !c.isValid() ? -1 : toBGR(c);
  }
  const QColor c = QColorDialog::getColor(fromBGR(bgr), activeTop(), qs(title));
  return c.isValid() ? toBGR(c) : -1;
}

bool guiFontRequester(const std::string& title, std::string& face, int& points) {
  const std::shared_ptr<void> guard = modalWaitGuard();
  if (std::string a; answeredFromLog(title, face + "," + std::to_string(points), a)) {
    // The answer is "face,points".
    const size_t comma = a.rfind(',');
    if (a.empty() || comma == std::string::npos) return false;
    const int n = std::atoi(a.c_str() + comma + 1);
    // atoi gives 0 for text that is no number, so "Sans,big" is refused here too, before face or
    // points has been changed.
    if (n <= 0) return false;
    face = a.substr(0, comma);
    points = n;
    return true;
  }
  bool ok = false;
  QFont initial(qs(face));
  if (points > 0) initial.setPointSize(points);
  const QFont f = QFontDialog::getFont(&ok, initial, activeTop(), qs(title));
  if (!ok) return false;
  face = ss(f.family());
  // A font sized in pixels reports a point size of -1; the caller's value is then kept.
  points = f.pointSize() > 0 ? f.pointSize() : points;
  return true;
}

namespace {

QString colourName(int bgr) { return fromBGR(bgr).name().toUpper(); }

// The font dialog's own choices with a colour button beside them: the
// system's font dialog has no colour of its own.
bool runFontEffectsDialog(const std::string& title, QFont& font, QColor& colour) {
  QDialog d(activeTop());
  d.setWindowTitle(qs(title));
  auto* fonts = new QFontDialog(font, &d);
  fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
  auto* pick = new QPushButton(&d);
  // Holds colour by reference, so each call draws the swatch and name of its present value.
  const auto showColour = [pick, &colour] {
    QPixmap swatch(16, 16);
    swatch.fill(colour);
    pick->setIcon(QIcon(swatch));
    pick->setText(colour.name().toUpper());
  };
  showColour();
  QObject::connect(pick, &QPushButton::clicked, &d, [&] {
    const QColor c = QColorDialog::getColor(colour, &d);
    // A cancelled colour dialog returns an invalid colour, and the earlier one stays.
    if (c.isValid()) colour = c;
    showColour();
  });
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
  auto* layout = new QVBoxLayout(&d);
  layout->addWidget(fonts);
  layout->addWidget(pick);
  layout->addWidget(buttons);
  if (d.exec() != QDialog::Accepted) return false;
  font = fonts->currentFont();
  return true;
}

}  // namespace

bool guiFontEffectsRequester(const std::string& title, std::string& face, int& points, int& style, int& bgr) {
  const std::shared_ptr<void> guard = modalWaitGuard();
  // The starting values are logged in the same form the answer must have, for example
  // "Sans,12,0,#FF0000".
  const std::string asked =
      face + "," + std::to_string(points) + "," + std::to_string(style) + "," + ss(colourName(bgr));
  if (std::string a; answeredFromLog(title, asked, a)) {
    // The answer is "face,points,style,#RRGGBB".
    const QStringList parts = qs(a).split(',');
    if (parts.size() != 4) return false;
    bool okPoints = false, okStyle = false;
    const int n = parts[1].toInt(&okPoints), st = parts[2].toInt(&okStyle);
    const QColor c(parts[3].trimmed());
    // All parts are checked before the first is stored, so a refused answer leaves every argument
    // as it was.
    if (parts[0].isEmpty() || !okPoints || n <= 0 || !okStyle || !c.isValid()) return false;
    face = ss(parts[0]);
    points = n;
    style = st;
    bgr = toBGR(c);
    return true;
  }
  if (!guiStarted() || guiTerminationSignalled()) return false;
  QFont f(qs(face));
  if (points > 0) f.setPointSize(points);
  f.setBold(style & GUI_FONT_BOLD);
  f.setItalic(style & GUI_FONT_ITALIC);
  f.setUnderline(style & GUI_FONT_UNDERLINE);
  f.setStrikeOut(style & GUI_FONT_STRIKEOUT);
  QColor colour = fromBGR(bgr);
  // Up to here only the local font and colour have changed; a cancel returns with the caller's
  // four values untouched.
  if (!runFontEffectsDialog(title, f, colour)) return false;
  face = ss(f.family());
  if (f.pointSize() > 0) points = f.pointSize();
  // Built anew from the four effects, so any other bit that came in with style is not passed back.
  style = (f.bold() ? GUI_FONT_BOLD : 0) | (f.italic() ? GUI_FONT_ITALIC : 0) |
          (f.underline() ? GUI_FONT_UNDERLINE : 0) | (f.strikeOut() ? GUI_FONT_STRIKEOUT : 0);
  bgr = toBGR(colour);
  return true;
}

void guiSetClipboardText(const std::string& text) { QApplication::clipboard()->setText(qs(text)); }

std::string guiGetClipboardText() { return ss(QApplication::clipboard()->text()); }
