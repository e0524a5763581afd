#pragma once
// The high-fidelity decode: the geometry estimated from the picture, every
// band pixel read, the samples no pixel holds filled in, and on a grainy
// picture the most probable sound under the measured grain. A picture whose
// pixels do not copy the samples of the drawn geometry has its spiral
// measured instead (DamagedGeometry.h): still on the drawn pixel grid (moved
// or recompressed) it is read as above; resampled, across its bands and
// then through a model of the resampling.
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
  // The picture was not of the drawn geometry as it lies (resized, turned,
  // cut or recompressed past recognition), so its spiral was measured.
  bool GeometryMeasured = false;
  // Its pixels were resampled: each sample was read across the middle of its
  // band where the measured spiral puts it, not from the pixels copying it,
  // and then solved for under a model of the resampling (ResampledSolve.h).
  bool ReadAcrossBands = false;
};

struct TFidelityResult {
  std::vector<double> Sound;  // SoundSamples values on the 8-bit scale, not rounded
  TFidelityReport Report;
};

// Raises ESpiralGeometryError when the picture holds no disc or no spiral.
TFidelityResult DecodeFidelity(const TRasterView& Source);
