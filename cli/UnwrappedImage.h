#pragma once
// The unwrapped raster as a greyscale picture for a user to look at.
#include <span>

#include "decoder/SpiralDecoder.h"
#include "picture/PngWriter.h"

constexpr int MarkerRows = 24;  // the strip above the raster that marks the tracks

// 8-bit greyscale: a black strip of MarkerRows rows, white over each track
// column found and mid grey over its two neighbours, then the raster's own
// values, untouched, one row per unwrapped row.
TPngImage UnwrappedImage(const TUnwrapped& Unwrapped, const TDecodeReport& Report);
