#pragma once
// The high-fidelity decode: the geometry estimated from the picture, every
// band pixel read, the samples no pixel holds filled in, and on a grainy
// picture the most probable sound under the measured grain.
#include <vector>

#include "fidelity/GapFilling.h"
#include "fidelity/SpiralGeometry.h"
#include "platform/Bitmap24.h"

struct TFidelityReport {
  TSpiralGeometry Geometry;
  int BandsFound = 0;
  double NoiseSigma = 0;  // grey levels
  double HeldShare = 0;   // of the samples, held by some pixel
  TFillCounts Fills;
  bool InnerPixelsOnly = false;  // soft band edges: only pixels inside the band were read
  bool GrainSolved = false;      // the most probable sound under the grain replaced the copies
  double BlurSigma = 0;          // pixels, the blur's footprint fitted on soft edges; 0 for none
};

struct TFidelityResult {
  std::vector<double> Sound;  // SoundSamples values on the 8-bit scale, not rounded
  TFidelityReport Report;
};

// Raises ESpiralGeometryError when the picture holds no disc or no spiral.
TFidelityResult DecodeFidelity(const TRasterView& Source);
