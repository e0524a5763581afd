#pragma once
// Writing the seed inputs that a seed tool makes into the folder it is given.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

using TSeed = std::pair<std::string, std::vector<std::uint8_t>>;

// SEEDTOOL FOLDER: writes each seed as FOLDER/NAME; status 0, or 1 when one
// cannot be written, 2 for a wrong command line.
inline int WriteSeeds(int ArgCount, char** Args, const std::vector<TSeed>& Seeds) {
  if (ArgCount != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", Args[0]);
    return 2;
  }
  for (const auto& [Name, Bytes] : Seeds) {
    std::ofstream Out(std::string(Args[1]) + "/" + Name, std::ios::binary);
    Out.write(reinterpret_cast<const char*>(Bytes.data()), static_cast<std::streamsize>(Bytes.size()));
    if (!Out) {
      std::fprintf(stderr, "%s: cannot write into %s\n", Args[0], Args[1]);
      return 1;
    }
  }
  return 0;
}
