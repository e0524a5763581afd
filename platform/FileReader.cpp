#include "platform/FileReader.h"

#include <fstream>
#include <iterator>

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& FileName) {
  std::ifstream Stream(FileName, std::ios::binary);
  if (!Stream) return std::nullopt;
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(Stream)),
                                   std::istreambuf_iterator<char>());
}
