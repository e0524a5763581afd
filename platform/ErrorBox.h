#pragma once
// The text rules of the default error box.
#include <string>
#include <string_view>

// The message as the box shows it: a full stop appended when the message is
// not empty and its last character's code is above that of the full stop.
std::string ErrorBoxText(std::string_view Message);

// The box's title: the program file's name without its folder, cut at its
// first full stop, every character after the first in lower case.
std::string ApplicationTitle(std::string_view ProgramPath);
