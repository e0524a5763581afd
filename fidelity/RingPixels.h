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
#include <vector>

#include "fidelity/MeasuredGeometry.h"
#include "fidelity/VectorSums.h"
#include "platform/WorkerPool.h"

struct TRingPixel {
  double Sine, Cosine;  // of the bearing
  double Radius;
  double Fraction;      // of a turn past the start, counterclockwise
  double Straightened;  // radius + Fraction x pitch
  double Value;         // grey less the background
};

constexpr double SeamWedge = 1.5 / 360;  // of a turn, either side

// Visits the ring pixels of rows FirstRow to EndRow (exclusive).
template <class TVisit>
void ForEachRingPixelOfRows(const TRasterView& Picture, const TMeasuredGeometry& Geometry, double Inner,
                            double Outer, std::int32_t FirstRow, std::int32_t EndRow, TVisit&& Visit) {
  const double First = std::max<double>(FirstRow, std::ceil(Geometry.Centre.Row - Outer));
  const double Last = std::min<double>(EndRow - 1, std::floor(Geometry.Centre.Row + Outer));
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

// Sums over the ring's pixels, shared among the pool's threads: each piece
// of rows adds into sums of its own, Empty at first, with Visit(Sums, Pixel),
// and the pieces' sums are then added in order with Add(Total, Piece), so
// that the total is the same on every run.
template <class TSums, class TVisit, class TAdd>
TSums SumOverRingPixels(const TRasterView& Picture, const TMeasuredGeometry& Geometry, double Inner, double Outer,
                        const TSums& Empty, TVisit&& Visit, TAdd&& Add) {
  constexpr std::int32_t RowsPerPiece = 64;
  const std::int32_t Pieces = (Picture.Height + RowsPerPiece - 1) / RowsPerPiece;
  std::vector<TSums> Sums(static_cast<std::size_t>(Pieces), Empty);
  TWorkerPool::Shared().RunInPieces(Pieces, 1, [&](int, std::int32_t Piece, std::int32_t) {
    TSums& Own = Sums[static_cast<std::size_t>(Piece)];
    ForEachRingPixelOfRows(Picture, Geometry, Inner, Outer, Piece * RowsPerPiece,
                           std::min(Picture.Height, (Piece + 1) * RowsPerPiece),
                           [&](const TRingPixel& Pixel) { Visit(Own, Pixel); });
  });
  TSums Total = Empty;
  for (const TSums& Piece : Sums) Add(Total, Piece);
  return Total;
}
