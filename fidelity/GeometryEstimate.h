#pragma once
// Estimating the spiral's geometry from the picture alone, for pictures
// drawn at scale 1 with the sound starting at bearing 90 (see the .cpp).
#include <cstdint>

#include "fidelity/SpiralGeometry.h"
#include "platform/Bitmap24.h"

struct TGeometryEstimate {
  TSpiralGeometry Geometry;
  std::uint8_t GapLevel = 0;  // the grey between the bands
  int BandsFound = 0;         // bands measured directly; the rest follow from the pitch
};

// Raises ESpiralGeometryError when the picture holds no dark disc or no
// spiral of bands around it.
TGeometryEstimate EstimateGeometry(const TRasterView& Source);
