#pragma once
// The pixels of the ring the turns occupy, each in drawn coordinates with
// its red byte: what both the geometry estimate and the reading work from.
#include <cstdint>
#include <vector>

#include "fidelity/SpiralGeometry.h"
#include "platform/Bitmap24.h"

struct TAnnulusPixel {
  float Row;     // fractional sample of a turn, from the bearing
  float Column;  // unwrapped column
  std::uint8_t Value;
};

// Every source pixel whose drawn radius lies from InnerRadius to OuterRadius
// around the geometry's centre, in row order.
std::vector<TAnnulusPixel> AnnulusPixels(const TRasterView& Source, const TSpiralGeometry& Geometry,
                                         double InnerRadius, double OuterRadius);
