#include "app/window/OpenDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

QString QtFilter(const std::string& Filter) {
  const auto Bar = Filter.find('|');
  if (Bar == std::string::npos) return QString::fromStdString(Filter);
  return QString::fromStdString(Filter.substr(0, Bar) + " (" + Filter.substr(Bar + 1) + ")");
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
  FFileName = QDir::toNativeSeparators(Chosen.absoluteFilePath()).toStdString();
  QDir::setCurrent(Chosen.absolutePath());
}
