#include "fidelity/SpiralGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

TDrawnPoint DrawnPointOf(const TSpiralGeometry& Geometry, double SourceRow, double SourceColumn) {
  const double Down = (SourceRow - Geometry.CentreRow) / Geometry.Scale;
  const double Across = (SourceColumn - Geometry.CentreColumn) / Geometry.Scale;
  const double Radius = std::sqrt(Down * Down + Across * Across);
  // Bearings run clockwise from straight up: up is -Down, right is +Across.
  const double Bearing = std::atan2(Across, -Down) * (180 / std::numbers::pi);
  double Turned = std::fmod(Geometry.StartBearing - Bearing, 360.0);
  if (Turned < 0) Turned += 360;
  const double Row = Turned * (TurnSamples / 360.0);
  return {Row, Radius + Row * (Geometry.PixelsPerTurn / TurnSamples)};
}

int NearestTurn(const TSpiralGeometry& Geometry, double Column) {
  // The columns fall by about a pitch per turn, so the estimate from the
  // outermost one is off by at most one turn either way.
  const double Pitch = Geometry.PixelsPerTurn;
  int Turn = static_cast<int>(std::lround((Geometry.TurnColumns[0] - Column) / Pitch));
  Turn = std::clamp(Turn, 0, TurnCount - 1);
  int Best = Turn;
  for (int Near = std::max(0, Turn - 1); Near <= std::min(TurnCount - 1, Turn + 1); ++Near)
    if (std::abs(Geometry.TurnColumns[Near] - Column) < std::abs(Geometry.TurnColumns[Best] - Column))
      Best = Near;
  return Best;
}
