#pragma once
// The dark pixels of one row of the centre window: how many there are and
// the sum of their columns. Written once, here, without a branch, so that
// the compiler turns it into vector code for the instruction set of each file
// that builds it; the copies have internal linkage so that the linker cannot
// keep one file's for another's.
#include <cstdint>

#include "decoder/DiscCentre.h"

struct TDarkRow {
  std::int32_t Count = 0;
  std::int32_t ColumnSum = 0;
};

using TDarkRowScan = TDarkRow (*)(const std::uint8_t* Pixels, std::int32_t First, std::int32_t Last);

namespace {

inline TDarkRow DarkInRow(const std::uint8_t* __restrict Pixels, std::int32_t First, std::int32_t Last) {
  TDarkRow Row;
  for (std::int32_t Column = First; Column <= Last; ++Column) {
    const std::int32_t Dark = Pixels[3 * Column + 2] < DarkBelow;
    Row.Count += Dark;
    Row.ColumnSum += Dark * Column;
  }
  return Row;
}

}  // namespace

// Columns First to Last (inclusive) of the row at Pixels, in AVX2.
TDarkRow DarkInRowAvx2(const std::uint8_t* Pixels, std::int32_t First, std::int32_t Last);
