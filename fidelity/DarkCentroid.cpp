/*
 * Collects the dark pixels once, then repeatedly averages those near the last centre, so that far
 * strays drop out. The median gives the first centre, and each round's radius sets the next
 * round's reach. A picture with no dark pixel, or a round that keeps none, ends in Fail.
 */
#include "fidelity/DarkCentroid.h"

#include <algorithm>
#include <vector>

#include "decoder/DiscCentre.h"
#include "platform/Exceptions.h"

namespace {

constexpr int Rounds = 8;
// The disc's edge is soft after resampling: pixels this far beyond the round
// disc of the counted area may still be dark.
constexpr double EdgeMargin = 3;

struct TDarkPixel {
  std::int32_t Row, Column;
};

std::vector<TDarkPixel> DarkPixels(const TRasterView& Picture) {
  std::vector<TDarkPixel> Dark;
  for (std::int32_t Row = 0; Row < Picture.Height; ++Row)
    for (std::int32_t Column = 0; Column < Picture.Width; ++Column)
      if (GreyAt(Picture, Row, Column) < DarkBelow) Dark.push_back({Row, Column});
  return Dark;
}

// The median row and column: a start that the strays cannot drag far.
TPoint MedianOf(std::vector<TDarkPixel> Dark) {
  // Dark must not be empty, since Middle is dereferenced. Middle is a position, so it serves both
  // partial sorts; an even count takes the upper middle.
  const auto Middle = Dark.begin() + static_cast<std::ptrdiff_t>(Dark.size() / 2);
  std::nth_element(Dark.begin(), Middle, Dark.end(),
                   [](const TDarkPixel& A, const TDarkPixel& B) { return A.Row < B.Row; });
  const double Row = Middle->Row;
  std::nth_element(Dark.begin(), Middle, Dark.end(),
                   [](const TDarkPixel& A, const TDarkPixel& B) { return A.Column < B.Column; });
  return {Row, static_cast<double>(Middle->Column)};
}

TDarkDisc CentroidWithin(const std::vector<TDarkPixel>& Dark, const TPoint& Centre,
                         double Reach) {
  double Count = 0, RowSum = 0, ColumnSum = 0;
  for (const TDarkPixel& Pixel : Dark) {
    const double Down = Pixel.Row - Centre.Row, Across = Pixel.Column - Centre.Column;
    if (Down * Down + Across * Across > Reach * Reach) continue;
    Count += 1;
    RowSum += Pixel.Row;
    ColumnSum += Pixel.Column;
  }
  // Radius 0 tells the caller that nothing lay in reach; even one pixel gives about 0.56.
  if (Count == 0) return {Centre, 0};
  return {{RowSum / Count, ColumnSum / Count}, std::sqrt(Count / std::numbers::pi)};
}

}  // namespace

TDarkDisc TrimmedDarkCentroid(const TRasterView& Picture) {
  const std::vector<TDarkPixel> Dark = DarkPixels(Picture);
  if (Dark.empty()) Fail(TMessage::NoSpiralDisc);
  // Strays count in this first radius, so the first reach errs on the wide side: 314 dark pixels
  // give a radius near 10 and a reach near 13.
  TDarkDisc Disc{MedianOf(Dark), std::sqrt(Dark.size() / std::numbers::pi)};
  for (int Round = 0; Round < Rounds; ++Round) {
    const TDarkDisc Next = CentroidWithin(Dark, Disc.Centre, Disc.Radius + EdgeMargin);
    if (Next.Radius == 0) Fail(TMessage::NoSpiralDisc);
    Disc = Next;
  }
  return Disc;
}
