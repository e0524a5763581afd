#pragma once
// The default error box: the message by its full-stop rule, the title made
// from the program file's name, a stop icon and one OK button, modal over the
// program's windows.
#include <string_view>

class QWidget;

void ShowErrorBox(QWidget* Parent, std::string_view Message);
