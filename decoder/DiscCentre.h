#pragma once
// The disc centre: the centroid of the dark pixels in the middle of the picture.
#include <cstdint>

#include "platform/Bitmap24.h"
#include "platform/Extended.h"

struct TCentre {
  TExtended Row;
  TExtended Column;
};

constexpr std::int32_t CentreWindowFirst = 500;  // rows and columns, inclusive
constexpr std::int32_t CentreWindowLast = 1500;  // inclusive
constexpr std::uint8_t DarkBelow = 20;           // a red byte below this is dark

// Only the part of the window inside the raster is read. Raises EInvalidOp
// ("Invalid floating point operation") when it holds no dark pixel: the
// centroid of nothing is 0/0.
TCentre FindDiscCentre(const TRasterView& Source);

// The whole-number sums the centre is the centroid of: the same sums give
// the same centre to the last bit.
struct TDarkSums {
  std::int32_t Count = 0;
  std::int32_t RowSum = 0;
  std::int32_t ColumnSum = 0;
  bool operator==(const TDarkSums&) const = default;
};

// The rows of the window that Source has: [CentreWindowFirst, the end).
std::int32_t CentreWindowEnd(const TRasterView& Source);

// The sums of the window's rows [First, End), for a caller that reads the
// rows as they come.
TDarkSums DarkSumsOfRows(const TRasterView& Source, std::int32_t First, std::int32_t End);

// The centroid of Sums; raises as FindDiscCentre where they count nothing.
TCentre CentreOf(const TDarkSums& Sums);
