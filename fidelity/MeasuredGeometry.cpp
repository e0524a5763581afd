#include "fidelity/MeasuredGeometry.h"

#include <cmath>

namespace {

// Well outside what the measurement errs by on such pictures (a few 1e-6 of
// scale), well inside the smallest resize that moves a pixel at the track's
// edge. The start is measured from the track's ends, which drawings place
// differently (a ray painter's reach past the start ray, a pixel's nearest
// sample's, a stroke's cap), by up to a few hundredths of a degree; a turn
// of less than a tenth of a degree is none that a picture is given. Nor is
// one within a tenth of a degree of a quarter turn: image programs and
// scanners turn pictures by quarter turns without resampling them.
constexpr double ScaleTolerance = 5e-5;
constexpr double StartTolerance = 0.1;  // degrees
constexpr double QuarterTurn = 90;

}  // namespace

TMeasuredGeometry OnDrawnScaleAndStart(TMeasuredGeometry Measured) {
  if (std::abs(Measured.Scale() - 1) < ScaleTolerance) Measured.PixelsPerTurn = DrawnPixelsPerTurn;
  const double FromQuarter = std::remainder(Measured.StartBearing - DrawnStartBearing, QuarterTurn);
  if (std::abs(FromQuarter) < StartTolerance)
    Measured.StartBearing = std::fmod(Measured.StartBearing - FromQuarter + 360, 360.0);
  return Measured;
}
