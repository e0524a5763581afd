#pragma once
// Answering the modal boxes that a widget opens while a test drives it.
#include <functional>
#include <string>

// Runs Action; an error box that it opens is read and closed with OK. Gives
// the box's text, or nothing when no box was shown.
std::string ErrorBoxShownBy(const std::function<void()>& Action);

// Arranges for the next open-file dialog to be answered: the picture chosen,
// or, given an empty path, the dialog cancelled.
void AnswerOpenDialog(const std::string& Picture);
