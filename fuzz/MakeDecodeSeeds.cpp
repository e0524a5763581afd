// decode_fuzz_seeds FOLDER: inputs for the decoder pass's fuzzer (width,
// height, rate, disc row, disc column, each two bytes big-endian, the disc's
// radius, two bytes for the rows the second pass keeps, then the red
// pattern): a disc inside the centre window with bright and dark stripes
// around it, a disc on the window's edge, a disc beside a small raster.
#include "SeedFiles.h"

namespace {

std::vector<std::uint8_t> Input(std::uint16_t Width, std::uint16_t Height, std::uint16_t Rate,
                                std::uint16_t DiscRow, std::uint16_t DiscColumn,
                                std::uint8_t Radius, std::uint16_t KeptRows,
                                const std::vector<std::uint8_t>& Pattern) {
  std::vector<std::uint8_t> Out;
  for (const std::uint16_t Value : {Width, Height, Rate, DiscRow, DiscColumn}) {
    Out.push_back(static_cast<std::uint8_t>(Value >> 8));
    Out.push_back(static_cast<std::uint8_t>(Value));
  }
  Out.push_back(Radius);
  Out.push_back(static_cast<std::uint8_t>(KeptRows >> 8));
  Out.push_back(static_cast<std::uint8_t>(KeptRows));
  Out.insert(Out.end(), Pattern.begin(), Pattern.end());
  return Out;
}

}  // namespace

int main(int ArgCount, char** Args) {
  std::vector<std::uint8_t> Stripes;
  for (int Column = 0; Column < 23; ++Column) Stripes.push_back(Column % 12 < 5 ? 200 : 40);
  // Rows and columns are stored plus 100, so that a disc may lie above or left of the raster.
  return WriteSeeds(ArgCount, Args, {
    {"stripes", Input(1600, 1600, 510, 1100, 1100, 120, 31, Stripes)},
    {"window-edge", Input(1501, 1501, 64, 1600, 600, 30, 3, {40, 220})},
    {"beside-small", Input(300, 200, 8, 50, 50, 255, 0, {})},
  });
}
