#pragma once
// The rays a ray painter casts in the measured frame: every sample's ray,
// from the centre at its bearing, sampled at each whole drawn column of its
// turn's band (the radius falling along the turn as the band does). Which
// pixel each point paints is the caller's: the picture's own (TrackPixels)
// or the drawn grid's (DrawnGrid).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "fidelity/MeasuredGeometry.h"
#include "fidelity/PictureSampling.h"
#include "platform/WorkerPool.h"

// Land(Sample, Point) for every point of the turns that Cast(Turn) asks
// for. Two turns meet only where one ends and the next begins, so the even
// turns are cast at once on the pool's threads, then the odd ones: Land
// never sees two turns at once that share a pixel.
template <class TCast, class TLand>
void CastPainterRays(const TMeasuredGeometry& Geometry, TCast&& Cast, TLand&& Land) {
  const double Scale = Geometry.Scale();
  const int Columns = std::max(1, static_cast<int>(std::lround(Geometry.BandWidth / Scale)));
  const double FallPerSample = Geometry.PixelsPerTurn / TurnSamples;
  std::vector<double> Down(TurnSamples), Across(TurnSamples);
  for (std::int32_t Row = 0; Row < TurnSamples; ++Row) {
    const double Bearing = Radians(Geometry.StartBearing - Row * (360.0 / TurnSamples));
    Down[Row] = -std::cos(Bearing);
    Across[Row] = std::sin(Bearing);
  }
  for (int Parity = 0; Parity < 2; ++Parity)
    TWorkerPool::Shared().RunInPieces(TurnCount / 2, 1, [&](int, std::int32_t Pair, std::int32_t) {
      const int Turn = 2 * Pair + Parity;
      if (!Cast(Turn)) return;
      const double FirstRadius = Geometry.TurnMiddles[Turn] - Scale * (Columns - 1) / 2.0;
      for (std::int32_t Row = 0; Row < TurnSamples; ++Row) {
        const std::int32_t Sample = Turn * TurnSamples + Row;
        for (int Column = 0; Column < Columns; ++Column) {
          const double Radius = FirstRadius + Column * Scale - Row * FallPerSample;
          Land(Sample, TPoint{Geometry.Centre.Row + Radius * Down[Row], Geometry.Centre.Column + Radius * Across[Row]});
        }
      }
    });
}
