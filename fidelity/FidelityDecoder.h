#pragma once
// The high-fidelity decode: the picture's geometry and drawing estimated
// from the picture alone, and the most probable sound under that model of
// every pixel near the track (PictureModel.h). Where the model explains the
// pixels no better than the window's exact decode does, that decode is the
// result.
#include <vector>

#include "fidelity/DrawnGrid.h"
#include "fidelity/PictureFrame.h"
#include "fidelity/PictureModel.h"
#include "platform/Bitmap24.h"

struct TFidelityReport {
  TPictureModel Model;          // the estimated frame and drawing
  double GrainSigma = 0;        // grey levels, of the gap pixels
  long ShownSamples = 0;        // samples some pixel shows under the model
  int Rounds = 0;               // of drawing estimate and solve
  double Gain = 1;              // of the drawing's greys about the gap's (ModelFit.h)
  // How far the model misses the pixels the last solve left out, with the
  // solved sound and with the exact decode's (PictureModel.h); -1 where the
  // exact decode has none.
  double ModelMisfit = 0;
  double ExactMisfit = -1;
  bool ExactKept = false;       // the model fitted no better, so the exact decode is the result
  // The picture read as a resampling of its drawn pixel grid (DrawnGrid.h),
  // where the first stage missed it by more than its grain.
  TDrawnGridReport Grid;
  // A photograph's or a scan's frame, and how far it is from a similarity:
  // the spiral was measured on the picture redrawn in its true plane, and
  // the picture's own pixels read through the frame.
  bool Rectified = false;
  TPictureFrame PictureFrame;
  double Departure = 0;         // pixels
  double LeastLight = 1, MostLight = 1;  // the light's gain over the picture (LightField.h)
};

struct TFidelityResult {
  std::vector<double> Sound;  // SoundSamples values on the 8-bit scale, not rounded
  TFidelityReport Report;
};

// Raises ESpiralGeometryError when the picture holds no disc or no spiral.
TFidelityResult DecodeFidelity(const TRasterView& Source);
