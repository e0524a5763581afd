#include "app/window/FileDrop.h"

#include <QDropEvent>
#include <QMetaObject>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <optional>

namespace {

// The first dropped item, when it is a file on this machine. A drop whose
// first item is something else (a web address, text) is not a file to open.
std::optional<QString> FirstLocalFile(const QMimeData* Data) {
  if (!Data || !Data->hasUrls() || Data->urls().isEmpty()) return std::nullopt;
  const QUrl First = Data->urls().first();
  if (!First.isLocalFile()) return std::nullopt;
  return First.toLocalFile();
}

}  // namespace

TFileDrop::TFileDrop(QWidget* Target, TAccepting Accepting, TDropped Dropped)
    : QObject(Target), FAccepting(std::move(Accepting)), FDropped(std::move(Dropped)) {
  Target->setAcceptDrops(true);
  Target->installEventFilter(this);
}

bool TFileDrop::eventFilter(QObject* Watched, QEvent* Event) {
  const QEvent::Type Type = Event->type();
  if (Type != QEvent::DragEnter && Type != QEvent::DragMove && Type != QEvent::Drop)
    return QObject::eventFilter(Watched, Event);

  auto* Drag = static_cast<QDropEvent*>(Event);
  const std::optional<QString> File = FirstLocalFile(Drag->mimeData());
  if (!File || !FAccepting()) {
    Drag->ignore();
    return true;
  }
  Drag->acceptProposedAction();
  // The drop is answered before the file is opened: the run holds the window
  // for seconds, and the program the file came from waits for the answer.
  if (Type == QEvent::Drop)
    QMetaObject::invokeMethod(this, [this, Path = File->toStdString()] { FDropped(Path); },
                              Qt::QueuedConnection);
  return true;
}
