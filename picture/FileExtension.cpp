/*
 * Finds a file name's extension within its bare name and compares it in lower case, so
 * "scan.v2.PNG" yields ".PNG" and counts as a PNG.
 */
#include "picture/FileExtension.h"

#include "platform/FileNames.h"

std::string_view FileExtension(std::string_view FileName) {
  const std::string_view Bare = BareFileName(FileName);
  const auto Dot = Bare.find_last_of('.');
  return Dot == std::string_view::npos ? std::string_view{} : Bare.substr(Dot);
}

bool HasPngExtension(std::string_view FileName) {
  return LowerCaseAscii(FileExtension(FileName)) == ".png";
}

bool HasJpegExtension(std::string_view FileName) {
  const std::string Extension = LowerCaseAscii(FileExtension(FileName));
  return Extension == ".jpg" || Extension == ".jpeg";
}
