// The nearest-ray drawing: every pixel of the ring is looked at once, from
// its centre's bearing and radius around the disc centre. The bearing gives
// its fractional position along a turn (sample i's ray at position i); the
// pixel lies in a turn's band when its radius is within half the track width
// of that turn's band middle at that position, and then shows the sample
// whose ray is nearest, the position rounded. Position 11025 of a turn is
// the next turn's first ray, so the last half sample of each turn shows it.
// Pixels in no band keep the background grey.
#include <cmath>
#include <numbers>

#include "encoder/DrawingParts.h"

namespace {

// Position along a turn, 0 to below TurnLength, of a bearing in degrees.
double PositionOf(const TTrackPath& Path, double Bearing) {
  const double Position = std::fmod(450 - Bearing, 360.0) / Path.BearingStep;
  return Position < Path.TurnLength ? Position : Position - Path.TurnLength;
}

// The turn whose band holds a pixel at Radius and Position, or -1.
int TrackAt(const TTrackPath& Path, double HalfWidth, double Radius, double Position) {
  const double TurnsIn = (Path.MiddleRadius(0, Position) - Radius) / (458.0 / 39.0);
  const int Outer = static_cast<int>(std::floor(TurnsIn));
  // Whole turns lie at most half a column from the continuous spiral, so the
  // band is one of the two turns either side.
  for (int Track = Outer; Track <= Outer + 1; ++Track)
    if (Track >= 0 && Track < TrackLimit &&
        std::abs(Radius - Path.MiddleRadius(Track, Position)) < HalfWidth)
      return Track;
  return -1;
}

}  // namespace

void DrawNearest(std::span<const std::uint8_t> Samples, std::int32_t SampleRate,
                 const TSpiralLayout& Layout, TTurns Turns, TBitmap24& Picture) {
  PaintBackgroundAndDisc(Layout, Picture);
  const TTrackPath Path(SampleRate, Layout.TrackWidth, Turns);
  const double HalfWidth = Layout.TrackWidth / 2.0;
  const double Outermost = Path.MiddleRadius(0, 0) + HalfWidth;
  const double Innermost = Path.MiddleRadius(TrackLimit - 1, Path.TurnLength) - HalfWidth;
  const std::int64_t LastSample = static_cast<std::int64_t>(Samples.size()) - 1;
  const std::int32_t Reach = static_cast<std::int32_t>(std::ceil(Outermost));
  for (std::int32_t Down = -Reach; Down <= Reach; ++Down)
    for (std::int32_t Across = -Reach; Across <= Reach; ++Across) {
      const double Radius = std::hypot(Across, Down);
      if (Radius < Innermost || Radius > Outermost) continue;
      // Clockwise from straight up: up is row offset -1, right column +1.
      double Bearing = std::atan2(Across, -Down) * 180 / std::numbers::pi;
      if (Bearing < 0) Bearing += 360;
      const double Position = PositionOf(Path, Bearing);
      const int Track = TrackAt(Path, HalfWidth, Radius, Position);
      if (Track < 0) continue;
      const std::int64_t Nearest = std::min<std::int64_t>(
          std::int64_t{Track} * Path.TurnLength + std::llround(Position), LastSample);
      PaintGrey(Picture, Layout.CentreRow + Down, Layout.CentreColumn + Across,
                DrawnValue(Samples[static_cast<std::size_t>(Nearest)]));
    }
}
