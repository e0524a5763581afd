/*
 * Works on plain bytes without the locale, so UTF-8 names pass through unharmed.
 */
#include "platform/FileNames.h"

namespace {

#ifdef _WIN32
constexpr std::string_view FolderSeparators = "\\:/";
#else
constexpr std::string_view FolderSeparators = "/";
#endif

}  // namespace

std::string_view BareFileName(std::string_view Path) {
  const auto Last = Path.find_last_of(FolderSeparators);
  // A path that ends in a separator gives an empty name, which callers can test for.
  return Last == std::string_view::npos ? Path : Path.substr(Last + 1);
}

std::string LowerCaseAscii(std::string_view Text) {
  std::string Lower(Text);
  for (char& Byte : Lower)
    if (Byte >= 'A' && Byte <= 'Z') Byte = static_cast<char>(Byte - 'A' + 'a');
  return Lower;
}
