/*
 * Builds the box on the stack and blocks in its own event loop until it is closed, so the
 * application object must already exist.
 */
#include "platform/qt/ErrorBoxDialog.h"

#include <QCoreApplication>
#include <QMessageBox>

#include "platform/ErrorBox.h"

void ShowErrorBox(QWidget* Parent, std::string_view Message) {
  const std::string Title =
      ApplicationTitle(QCoreApplication::applicationFilePath().toStdString());
  QMessageBox Box(QMessageBox::Critical, QString::fromStdString(Title),
                  QString::fromStdString(ErrorBoxText(Message)), QMessageBox::Ok, Parent);
  Box.setObjectName("ErrorBox");
  Box.exec();
}
