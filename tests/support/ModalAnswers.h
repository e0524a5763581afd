#pragma once
// Answering the modal boxes that a widget opens while a test drives it, as a
// user would: the real open-file dialog and the real error box.
#include <QMessageBox>

#include <functional>
#include <string>

struct TErrorBoxSeen {
  std::string Text;   // empty when no box was shown
  std::string Title;
  QMessageBox::Icon Icon = QMessageBox::NoIcon;
  int Buttons = 0;
};

// Runs Action; an error box that it opens is read and closed with OK.
TErrorBoxSeen ErrorBoxShownBy(const std::function<void()>& Action);

// Arranges for the next open-file dialog to be answered: the picture chosen,
// or, given an empty path, the dialog cancelled.
void AnswerOpenDialog(const std::string& Picture);
