#pragma once
// What every pixel of a blurred picture says about the sound (see the .cpp
// for the model).
#include <vector>

#include "fidelity/NoisySolve.h"
#include "fidelity/SpiralGeometry.h"
#include "platform/Bitmap24.h"

struct TBlurredData {
  double BlurSigma = 0;  // pixels, the footprint's width that fits the picture best
  TSoundData Data;
};

// Estimate is a first sound (SoundSamples values on the 8-bit scale), GapLevel
// the gap's grey and NoiseSigma the grain of one pixel.
TBlurredData BlurredData(const TRasterView& Source, const TSpiralGeometry& Geometry,
                         const std::vector<double>& Estimate, double GapLevel, double NoiseSigma);
