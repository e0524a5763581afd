// png_fuzz_seeds FOLDER: writes the reader tests' pictures, accepted and
// refused, into FOLDER as the fuzzer's seed corpus.
#include <cstdio>
#include <fstream>
#include <string>

#include "PngFixtures.h"

namespace {

// A folder that cannot be opened leaves the stream failed, so the write does nothing and the one
// test at the end returns false.
bool Write(const std::string& Folder, const std::string& Name, const TBytes& File) {
  std::ofstream Out(Folder + "/" + Name + ".png", std::ios::binary);
  Out.write(reinterpret_cast<const char*>(File.data()), static_cast<std::streamsize>(File.size()));
  return static_cast<bool>(Out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: png_fuzz_seeds FOLDER\n");
    return 2;
  }
  bool Written = true;
  // Write stands before the && so that it still runs after an earlier failure; one failed file
  // keeps Written false.
  for (const TNamedPng& Sample : AcceptedSamples()) Written = Write(argv[1], Sample.Name, Sample.File) && Written;
  // The prefix keeps a refused case from overwriting an accepted sample of the same name.
  for (const TBadPng& Case : RefusalCases()) Written = Write(argv[1], "refused-" + Case.Name, Case.File) && Written;
  if (!Written) std::fprintf(stderr, "png_fuzz_seeds: cannot write into %s\n", argv[1]);
  return Written ? 0 : 1;
}
