/*
 * Gathers the pixels of a ring around the spiral's centre, each with its drawn coordinates and red
 * byte. The radii arrive in drawn units and are scaled to source pixels first. A bounding box
 * clipped to the picture then limits the scan, and a distance test picks the ring out of the box.
 */
#include "fidelity/AnnulusPixels.h"

#include <algorithm>
#include <cmath>

std::vector<TAnnulusPixel> AnnulusPixels(const TRasterView& Source, const TSpiralGeometry& Geometry,
                                         double InnerRadius, double OuterRadius) {
  const double Inner = InnerRadius * Geometry.Scale;
  const double Outer = OuterRadius * Geometry.Scale;
  // Rounding up and clipping at 0 turns 10.3 into 11 and -3.2 into 0. If the ring misses the
  // picture, first exceeds last and the loops do not run.
  const auto FirstOf = [](double Low) { return static_cast<std::int32_t>(std::max(0.0, std::ceil(Low))); };
  const auto LastOf = [](double High, std::int32_t Size) {
    return static_cast<std::int32_t>(std::min<double>(Size - 1, std::floor(High)));
  };
  const std::int32_t FirstRow = FirstOf(Geometry.CentreRow - Outer);
  const std::int32_t LastRow = LastOf(Geometry.CentreRow + Outer, Source.Height);
  const std::int32_t FirstColumn = FirstOf(Geometry.CentreColumn - Outer);
  const std::int32_t LastColumn = LastOf(Geometry.CentreColumn + Outer, Source.Width);

  std::vector<TAnnulusPixel> Pixels;
  // The factor is a little over pi, so the ring's area normally fits without regrowing.
  Pixels.reserve(static_cast<std::size_t>(3.2 * (Outer * Outer - Inner * Inner)) + 16);
  for (std::int32_t Row = FirstRow; Row <= LastRow; ++Row) {
    const double Down = Row - Geometry.CentreRow;
    const std::uint8_t* Line = Source.Rows[Row];
    for (std::int32_t Column = FirstColumn; Column <= LastColumn; ++Column) {
      const double Across = Column - Geometry.CentreColumn;
      const double Square = Down * Down + Across * Across;
      if (Square < Inner * Inner || Square > Outer * Outer) continue;
      const TDrawnPoint Point = DrawnPointOf(Geometry, Row, Column);
      Pixels.push_back({static_cast<float>(Point.Row), static_cast<float>(Point.Column),
                        Line[3 * static_cast<std::size_t>(Column) + 2]});
    }
  }
  return Pixels;
}
