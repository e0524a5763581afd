#pragma once
// Files dropped onto a window from a file manager. The window decides when
// it takes a drop; a drag it would not take is refused at once, so the
// pointer shows that nothing will happen.
#include <QObject>

#include <functional>
#include <string>

class QWidget;

class TFileDrop : public QObject {
 public:
  using TAccepting = std::function<bool()>;
  using TDropped = std::function<void(const std::string& Path)>;

  // Watches Target for drags of local files. While Accepting() is true a drop
  // hands the first of the dropped files to Dropped, from the event loop once
  // the drop has been answered; the rest are ignored.
  TFileDrop(QWidget* Target, TAccepting Accepting, TDropped Dropped);

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  TAccepting FAccepting;
  TDropped FDropped;
};
