#include "platform/ErrorBox.h"

#include <cctype>

std::string ErrorBoxText(std::string_view Message) {
  std::string Text(Message);
  if (!Text.empty() && static_cast<unsigned char>(Text.back()) > '.') Text += '.';
  return Text;
}

std::string ApplicationTitle(std::string_view ProgramPath) {
  std::string_view Name = ProgramPath.substr(ProgramPath.find_last_of('/') + 1);
  Name = Name.substr(0, Name.find('.'));
  std::string Title(Name);
  for (std::size_t At = 1; At < Title.size(); ++At)
    if (Title[At] >= 'A' && Title[At] <= 'Z') Title[At] = static_cast<char>(Title[At] - 'A' + 'a');
  return Title;
}
