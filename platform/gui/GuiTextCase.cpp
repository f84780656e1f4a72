// Letter case by Qt's Unicode tables, which no locale changes.
#include "GuiTextCase.h"

#include <QString>

std::string guiUpperCaseText(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toUpper().toStdString();
}

std::string guiLowerCaseText(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toLower().toStdString();
}
