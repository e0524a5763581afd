/*
 * A 10 ms timer keeps firing inside a modal box's own event loop, which is how the box gets read
 * and accepted while Action is still waiting on it.
 */
#include "ModalAnswers.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

std::string ErrorBoxShownBy(const std::function<void()>& Action) {
  std::string Shown;
  QTimer Watch;
  QObject::connect(&Watch, &QTimer::timeout, [&Shown] {
    auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!Box || Box->objectName() != "ErrorBox") return;
    Shown = Box->text().toStdString();
    Box->accept();
  });
  Watch.start(10);
  Action();
  return Shown;
}
