#pragma once
// Every pixel of the ring the track covers, in the spiral's own frame: its
// bearing, the fraction of a turn it lies past the start, and its
// straightened radius (radius plus that fraction of a pitch), on which every
// turn of the track is a band at a fixed place. Pixels within a small wedge
// of the start ray are left out: there the two ends of the track meet and a
// slightly wrong start would put them in the wrong turn. Pixels of exactly
// the background grey add nothing to any sum taken over the ring and are
// passed over, which spares most of the gaps' bearings.
#include <cmath>

#include "fidelity/MeasuredGeometry.h"

struct TRingPixel {
  double Sine, Cosine;  // of the bearing
  double Radius;
  double Fraction;      // of a turn past the start, counterclockwise
  double Straightened;  // radius + Fraction x pitch
  double Value;         // grey less the background
};

constexpr double SeamWedge = 1.5 / 360;  // of a turn, either side

template <class TVisit>
void ForEachRingPixel(const TRasterView& Picture, const TMeasuredGeometry& Geometry,
                      double Inner, double Outer, TVisit&& Visit) {
  const double First = std::max(0.0, std::ceil(Geometry.Centre.Row - Outer));
  const double Last = std::min<double>(Picture.Height - 1, std::floor(Geometry.Centre.Row + Outer));
  for (auto Row = static_cast<std::int32_t>(First); Row <= static_cast<std::int32_t>(Last); ++Row) {
    const double Down = Row - Geometry.Centre.Row;
    const double Reach = std::sqrt(std::max(0.0, Outer * Outer - Down * Down));
    const auto Left = static_cast<std::int32_t>(std::max(0.0, std::ceil(Geometry.Centre.Column - Reach)));
    const auto Right = static_cast<std::int32_t>(
        std::min<double>(Picture.Width - 1, std::floor(Geometry.Centre.Column + Reach)));
    for (std::int32_t Column = Left; Column <= Right; ++Column) {
      const double Value = GreyAt(Picture, Row, Column) - Geometry.Background;
      if (Value == 0) continue;
      const double Across = Column - Geometry.Centre.Column;
      const double Radius = std::sqrt(Down * Down + Across * Across);
      if (Radius < Inner) continue;
      const double Fraction = TurnFraction(Geometry.StartBearing, BearingOf(Geometry.Centre, Row, Column));
      if (Fraction < SeamWedge || Fraction > 1 - SeamWedge) continue;
      Visit(TRingPixel{Across / Radius, -Down / Radius, Radius, Fraction,
                       Radius + Fraction * Geometry.PixelsPerTurn, Value});
    }
  }
}
