#pragma once
// Reading the samples that the band pixels hold (see the .cpp for the model).
#include <cstdint>
#include <vector>

#include "fidelity/SpiralGeometry.h"
#include "platform/Bitmap24.h"

struct TBandReading {
  std::vector<double> Sound;       // SoundSamples values on the 8-bit scale
  std::vector<std::uint8_t> Held;  // pixels holding each sample, at most 255; 0 for none
  double HeldShare = 0;            // of all samples
  double NoiseSigma = 0;           // grey levels, from the gap pixels
  // Mean square of the band pixels about the mean of the pixels that copy
  // the same sample: 0 when the geometry is exactly the drawing's.
  double Disagreement = 0;
  // How much brighter or darker, relative to the gap grey, the band's edge
  // pixels are than its inner ones for the same sample: about 0 where the
  // edges are sharp, negative where a blur mixes the gap into them.
  double EdgeContrast = 0;
};

// With InnerOnly, only band pixels whose four neighbours are band pixels too.
TBandReading ReadBands(const TRasterView& Source, const TSpiralGeometry& Geometry,
                       bool InnerOnly = false);
