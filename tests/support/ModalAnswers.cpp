/*
 * Answers modal boxes from timers: the box holds up the code that opened it but runs an event loop
 * of its own, where the timer still fires and finds it.
 */
#include "ModalAnswers.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

TErrorBoxSeen ErrorBoxShownBy(const std::function<void()>& Action) {
  TErrorBoxSeen Shown;
  QTimer Watch;
  QObject::connect(&Watch, &QTimer::timeout, [&Shown] {
    auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!Box || Box->objectName() != "ErrorBox") return;
    Shown = {Box->text().toStdString(), Box->windowTitle().toStdString(), Box->icon(),
             static_cast<int>(Box->buttons().size())};
    Box->button(QMessageBox::Ok)->click();
  });
  Watch.start(10);
  Action();
  return Shown;
}

void AnswerOpenDialog(const std::string& Picture) {
  // On the heap because it must outlive this call; it goes once a dialog is answered.
  auto* Watch = new QTimer;
  QObject::connect(Watch, &QTimer::timeout, [Watch, Picture] {
    auto* Dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!Dialog) return;
    Watch->deleteLater();
    // Stopped before the answer, so no later tick answers a second dialog.
    Watch->stop();
    if (Picture.empty()) {
      Dialog->reject();
      return;
    }
    Dialog->selectFile(QString::fromStdString(Picture));
    // QFileDialog makes accept() protected, so it is called by name.
    QMetaObject::invokeMethod(Dialog, "accept");
  });
  Watch->start(5);
}
