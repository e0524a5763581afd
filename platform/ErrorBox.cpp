/*
 * Applies the error box's rules for its message and title.
 */
#include "platform/ErrorBox.h"

#include "platform/FileNames.h"

std::string ErrorBoxText(std::string_view Message) {
  std::string Text(Message);
  // Compared unsigned, so a last byte above 127 also gets the full stop; '!' lies below it and
  // gets none.
  if (!Text.empty() && static_cast<unsigned char>(Text.back()) > '.') Text += '.';
  return Text;
}

std::string ApplicationTitle(std::string_view ProgramPath) {
  // Without a slash, npos + 1 wraps to 0 and the whole path is kept.
  std::string_view Name = ProgramPath.substr(ProgramPath.find_last_of('/') + 1);
  Name = Name.substr(0, Name.find('.'));
  if (Name.empty()) return {};
  return std::string(Name.substr(0, 1)) + LowerCaseAscii(Name.substr(1));
}
