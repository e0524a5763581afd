#pragma once
// The high-fidelity decode: the picture's geometry and drawing estimated
// from the picture alone, and the most probable sound under that model of
// every pixel near the track (PictureModel.h). Where the model explains the
// pixels no better than the window's exact decode does, that decode is the
// result.
#include <vector>

#include "fidelity/PictureModel.h"
#include "platform/Bitmap24.h"

struct TFidelityReport {
  TPictureModel Model;          // the estimated frame and drawing
  double GrainSigma = 0;        // grey levels, of the gap pixels
  long ShownSamples = 0;        // samples some pixel shows under the model
  int Rounds = 0;               // of drawing estimate and solve
  double Gain = 1;              // of the drawing's greys about the gap's (ModelFit.h)
  double ModelMisfit = 0;       // how far the model misses the pixels with the solved sound (PictureModel.h)
  double ExactMisfit = -1;      // the same with the exact decode's sound; -1 where it has none
  bool ExactKept = false;       // the model fitted no better, so the exact decode is the result
};

struct TFidelityResult {
  std::vector<double> Sound;  // SoundSamples values on the 8-bit scale, not rounded
  TFidelityReport Report;
};

// Raises ESpiralGeometryError when the picture holds no disc or no spiral.
TFidelityResult DecodeFidelity(const TRasterView& Source);
