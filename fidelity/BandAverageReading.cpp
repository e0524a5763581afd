/*
 * Samples the picture along the measured spiral, one averaged crossing of the band per sound
 * sample. The offsets across the band are the same for the whole picture, so they are built once
 * and applied at each row's bearing and radius.
 */
#include "fidelity/BandAverageReading.h"

#include <algorithm>
#include <limits>

#include "decoder/SampleExtraction.h"
#include "fidelity/DrawnLayout.h"

namespace {

// How far inside each band edge the reading stays, and how finely it
// crosses the band, in picture pixels.
constexpr double EdgeClearance = 0.75;
constexpr double AcrossStep = 0.5;

std::vector<double> OffsetsAcross(const TMeasuredGeometry& Geometry) {
  // A band 5 pixels wide at scale 1 gives a reach of 1.75, hence 3 steps and seven offsets from
  // -1.5 to 1.5. A very narrow band still gets offset 0, so the later division never meets an
  // empty list.
  const double Reach = std::max(0.0, Geometry.BandWidth / 2 - EdgeClearance * Geometry.Scale());
  const int Steps = static_cast<int>(Reach / AcrossStep);
  std::vector<double> Offsets;
  for (int Step = -Steps; Step <= Steps; ++Step) Offsets.push_back(Step * AcrossStep);
  return Offsets;
}

}  // namespace

std::vector<double> ReadAcrossBands(const TRasterView& Picture, const TMeasuredGeometry& Geometry) {
  const std::vector<double> Offsets = OffsetsAcross(Geometry);
  std::vector<double> Sound(static_cast<std::size_t>(DrawnTurns) * DrawnTurnLength,
                            std::numeric_limits<double>::quiet_NaN());
  for (int Turn = 0; Turn < DrawnTurns; ++Turn) {
    const double Middle = Geometry.OuterRadius - Geometry.Scale() * TurnInset(Turn);
    for (std::int32_t Row = 0; Row < DrawnTurnLength; ++Row) {
      const double Fraction = static_cast<double>(Row) / DrawnTurnLength;
      const double Bearing = Geometry.StartBearing - Fraction * 360;
      const double Radius = Middle - Fraction * Geometry.PixelsPerTurn;
      double Sum = 0;
      bool Inside = true;
      for (const double Offset : Offsets) {
        double Value = 0;
        // One point outside settles the sample: the remaining reads are skipped, the sum is
        // dropped and the NaN stays.
        Inside = Inside && RedBetween(Picture, PolarPoint(Geometry.Centre, Bearing, Radius + Offset), Value);
        Sum += Value;
      }
      if (Inside)
        Sound[static_cast<std::size_t>(Turn) * DrawnTurnLength + Row] = Sum / Offsets.size() - SampleBias;
    }
  }
  return Sound;
}
