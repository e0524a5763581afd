#include "fidelity/MeasuredGeometry.h"

#include <cmath>

#include "fidelity/DrawnLayout.h"

double TMeasuredGeometry::Scale() const { return PixelsPerTurn / DrawnPixelsPerTurn; }

namespace {

// Well outside what the measurement errs by on such pictures (a few 1e-6 of
// scale, a few thousandths of a pixel, a hundredth of a degree), well inside
// the smallest damage that moves a pixel at the track's edge.
constexpr double ScaleTolerance = 5e-5;
constexpr double CentreTolerance = 0.05;  // pixels
constexpr double StartTolerance = 0.02;   // degrees

bool NearWhole(double Value, double Tolerance) { return std::abs(Value - std::round(Value)) < Tolerance; }

}  // namespace

std::optional<TMeasuredGeometry> OnDrawnGrid(const TMeasuredGeometry& Measured) {
  if (std::abs(Measured.Scale() - 1) >= ScaleTolerance ||
      !NearWhole(Measured.Centre.Row, CentreTolerance) ||
      !NearWhole(Measured.Centre.Column, CentreTolerance) ||
      std::abs(std::remainder(Measured.StartBearing - 90, 360.0)) >= StartTolerance)
    return std::nullopt;
  TMeasuredGeometry Drawn = Measured;
  Drawn.Centre = {std::round(Measured.Centre.Row), std::round(Measured.Centre.Column)};
  Drawn.PixelsPerTurn = DrawnPixelsPerTurn;
  Drawn.StartBearing = 90;
  Drawn.BandWidth = std::round(Measured.BandWidth);
  Drawn.OuterRadius = BandMiddle(0, Drawn.BandWidth);
  Drawn.EdgeBias = 0.5;
  return Drawn;
}
