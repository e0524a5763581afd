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
