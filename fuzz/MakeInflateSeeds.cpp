// inflate_fuzz_seeds FOLDER: writes wrapped zlib streams of small pictures,
// made with every window size and the strategies that give stored, fixed and
// dynamic blocks, as the inflate fuzzer's seed corpus.
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "InflateWrapping.h"
#include "PngFixtures.h"

namespace {

// Rows of a 24 x 20 truecolour picture with filter bytes, smooth with a
// little pattern so that every strategy has matches and literals to code.
TBytes ImageData() {
  TBytes Data;
  for (int Row = 0; Row < 20; ++Row) {
    Data.push_back(static_cast<std::uint8_t>(Row % 5));
    for (int Byte = 0; Byte < 24 * 3; ++Byte) Data.push_back(static_cast<std::uint8_t>(Row * 3 + Byte / 3 + (Byte * Row) % 7));
  }
  return Data;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: inflate_fuzz_seeds FOLDER\n");
    return 2;
  }
  const TBytes Data = ImageData();
  const int Strategies[] = {Z_DEFAULT_STRATEGY, Z_FIXED, Z_HUFFMAN_ONLY, Z_RLE};
  bool Written = true;
  std::ofstream Out;
  for (int WindowBits = 9; WindowBits <= 15; ++WindowBits)
    for (const int Level : {0, 1, 9})
      for (const int Strategy : Strategies) {
        // Truecolour 24 x 20, in chunks of 97 bytes.
        TBytes Input = {5, 23, 19, 12};
        const TBytes Stream = DeflatedWith(Data, Level, WindowBits, Strategy);
        Input.insert(Input.end(), Stream.begin(), Stream.end());
        const std::string Name = std::string(argv[1]) + "/w" + std::to_string(WindowBits) + "-l" +
                                 std::to_string(Level) + "-s" + std::to_string(Strategy);
        Out.open(Name, std::ios::binary);
        Out.write(reinterpret_cast<const char*>(Input.data()), static_cast<std::streamsize>(Input.size()));
        Out.close();
        Written = static_cast<bool>(Out) && Written;
      }
  if (!Written) std::fprintf(stderr, "inflate_fuzz_seeds: cannot write into %s\n", argv[1]);
  return Written ? 0 : 1;
}
