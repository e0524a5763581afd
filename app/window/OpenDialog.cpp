/*
 * Shows Qt's file dialog modally and hands a confirmed path to Choose, which keeps it in full and
 * changes the whole process's current folder.
 */
#include "app/window/OpenDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include <algorithm>

namespace {

// "Name|*.a;*.b" as Qt writes it: "Name (*.a *.b)".
QString QtFilter(const std::string& Filter) {
  // "PNG image|*.png;*.jpg" becomes "PNG image (*.png *.jpg)"; a filter without a bar is passed on
  // unchanged.
  const auto Bar = Filter.find('|');
  if (Bar == std::string::npos) return QString::fromStdString(Filter);
  std::string Patterns = Filter.substr(Bar + 1);
  std::replace(Patterns.begin(), Patterns.end(), ';', ' ');
  return QString::fromStdString(Filter.substr(0, Bar) + " (" + Patterns + ")");
}

}  // namespace

bool TOpenDialog::Execute() {
  QFileDialog Dialog(FOwner);
  Dialog.setObjectName("OpenDialog1");
  Dialog.setAcceptMode(QFileDialog::AcceptOpen);
  Dialog.setFileMode(QFileDialog::AnyFile);
  Dialog.setNameFilter(QtFilter(FFilter));
  Dialog.setDirectory(QDir::currentPath());
  if (!FFileName.empty()) Dialog.selectFile(QString::fromStdString(FFileName));
  if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty()) return false;

  Choose(Dialog.selectedFiles().first().toStdString());
  return true;
}

void TOpenDialog::Choose(const std::string& Path) {
  const QFileInfo Chosen(QString::fromStdString(Path));
  // A relative path is resolved against the current folder, so the full name is taken before
  // setCurrent moves that folder.
  FFileName = QDir::toNativeSeparators(Chosen.absoluteFilePath()).toStdString();
  QDir::setCurrent(Chosen.absolutePath());
}
