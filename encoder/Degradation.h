#pragma once
// Seeded damage for test and benchmark pictures: the blur of a soft scan and
// the grain of a photograph, so that decoders can be measured on pictures
// whose drawn sound is known. The same options and seed give the same
// picture on every run and every machine.
#include <cstdint>

#include "platform/Bitmap24.h"

struct TDegradation {
  double BlurSigma = 0;   // pixels; 0 leaves the picture sharp
  double NoiseSigma = 0;  // grey levels; 0 adds no grain
  std::uint64_t Seed = 1;
};

// Blurs each channel with a Gaussian of BlurSigma (edges repeated), then
// adds one normal deviate of NoiseSigma to the three channels of each pixel
// (so grey stays grey), rounded and clipped to 0..255.
void Degrade(const TDegradation& Damage, TBitmap24& Picture);
