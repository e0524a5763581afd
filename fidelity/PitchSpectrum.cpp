/*
 * Turns a picture of a spiral track into two measurements: which radii the track covers, and how
 * many pixels lie between its turns. FindTrackRing comes first, because PitchFromSpectrum needs
 * the background and the radii it returns. The ring's pixels are then binned by sector and radius
 * in TSectorProfiles, whose power is scanned over frequency and refined by PeakBetween. Both steps
 * end in the same failure when the picture shows no usable bands.
 */
#include "fidelity/PitchSpectrum.h"

#include <algorithm>
#include <array>
#include <complex>
#include <vector>

#include "platform/Exceptions.h"

namespace {

// The radial profile is smoothed over more than a pitch of any picture this
// decoder reads, so that it measures the ring, not the bands.
constexpr int RingSmoothing = 25;
constexpr double RingLevel = 0.3;        // of the profile's peak
constexpr double FaintestRing = 4;       // grey levels from the background
constexpr double NarrowestRing = 60;     // pixels
// 11.25 degrees each. A spiral's bands shift by one pitch over a full circle, so within one sector
// they smear by only 1/32 of a pitch.
constexpr int Sectors = 32;
constexpr double BinPixels = 0.25;
constexpr double ShortestPitch = 4, LongestPitch = 60;
// Each step keeps 0.618 of the interval, so 40 leave about 4e-9 of it.
constexpr int RefineSteps = 40;

// Taken for every pixel of the picture, more than once: a square root, not
// hypot, which guards against overflow at many times the cost.
double DistanceOf(const TPoint& Centre, std::int32_t Row, std::int32_t Column) {
  const double Down = Row - Centre.Row, Across = Column - Centre.Column;
  return std::sqrt(Down * Down + Across * Across);
}

// On a tie the darkest grey wins, as max_element returns the first maximum. With no pixel beyond
// the limit the result is 0.
double CommonestGrey(const TRasterView& Picture, const TPoint& Centre, double Beyond) {
  std::array<std::uint64_t, 256> Counts{};
  for (std::int32_t Row = 0; Row < Picture.Height; ++Row)
    for (std::int32_t Column = 0; Column < Picture.Width; ++Column)
      if (DistanceOf(Centre, Row, Column) > Beyond) ++Counts[GreyAt(Picture, Row, Column)];
  return static_cast<double>(std::max_element(Counts.begin(), Counts.end()) - Counts.begin());
}

std::vector<double> SmoothedRadialProfile(const TRasterView& Picture, const TPoint& Centre,
                                          double Background) {
  const double Farthest = std::hypot(std::max(Centre.Row, Picture.Height - Centre.Row),
                                     std::max(Centre.Column, Picture.Width - Centre.Column));
  // No pixel lies farther than the corner distance, so its truncated radius always has a bin.
  const auto Bins = static_cast<std::size_t>(Farthest) + 2;
  std::vector<double> Sum(Bins), Count(Bins);
  for (std::int32_t Row = 0; Row < Picture.Height; ++Row)
    for (std::int32_t Column = 0; Column < Picture.Width; ++Column) {
      const auto Bin = static_cast<std::size_t>(DistanceOf(Centre, Row, Column));
      // The absolute difference lets bands lighter and darker than the background add up instead
      // of cancelling.
      Sum[Bin] += std::abs(GreyAt(Picture, Row, Column) - Background);
      Count[Bin] += 1;
    }
  std::vector<double> Smoothed(Bins);
  for (std::size_t Bin = 0; Bin < Bins; ++Bin) {
    double WindowSum = 0, WindowCount = 0;
    // Bin is unsigned, so the window's start is clamped before subtracting: bin 5 starts at 0, bin
    // 20 at 8.
    for (std::size_t At = Bin > RingSmoothing / 2 ? Bin - RingSmoothing / 2 : 0;
         At < std::min(Bins, Bin + RingSmoothing / 2 + 1); ++At) {
      // Sums and counts are pooled separately, so every pixel in the window weighs the same,
      // however few share its bin.
      WindowSum += Sum[At];
      WindowCount += Count[At];
    }
    Smoothed[Bin] = WindowCount ? WindowSum / WindowCount : 0;
  }
  return Smoothed;
}

// Each sector's mean difference from the background in thin radial bins, with
// a Hann taper so the ring's ends add no lines of their own.
class TSectorProfiles {
 public:
  // The ring must be at least one bin long; one from FindTrackRing has 240 or more.
  TSectorProfiles(const TRasterView& Picture, const TPoint& Centre, const TTrackRing& Ring)
      : FInner(Ring.Inner),
        FBins(static_cast<std::size_t>((Ring.Outer - Ring.Inner) / BinPixels)),
        FValues(Sectors * FBins) {
    std::vector<double> Count(FValues.size());
    const auto First = static_cast<std::int32_t>(std::max(0.0, Centre.Row - Ring.Outer));
    const auto Last = static_cast<std::int32_t>(std::min<double>(Picture.Height - 1, Centre.Row + Ring.Outer));
    for (std::int32_t Row = First; Row <= Last; ++Row) {
      // The columns the ring's outer circle spans in this row.
      const double Down = Row - Centre.Row;
      const double Span = std::sqrt(std::max(0.0, Ring.Outer * Ring.Outer - Down * Down));
      const auto Left = static_cast<std::int32_t>(std::max(0.0, std::floor(Centre.Column - Span)));
      const auto Right = static_cast<std::int32_t>(std::min<double>(Picture.Width - 1, std::ceil(Centre.Column + Span)));
      for (std::int32_t Column = Left; Column <= Right; ++Column) {
        const double Radius = DistanceOf(Centre, Row, Column);
        if (Radius < Ring.Inner || Radius >= Ring.Outer) continue;
        const auto Bin = static_cast<std::size_t>((Radius - Ring.Inner) / BinPixels);
        // A ring width that is no multiple of BinPixels loses its last sliver: 60.1 pixels make
        // 240 bins, and a pixel 60.05 out would fall in bin 240.
        if (Bin >= FBins) continue;
        // Bearing 90 gives sector 8; the cap keeps a bearing of 360 from indexing a sector 32.
        const auto Sector =
            std::min<std::size_t>(Sectors - 1, static_cast<std::size_t>(BearingOf(Centre, Row, Column) / 360 * Sectors));
        FValues[Sector * FBins + Bin] += GreyAt(Picture, Row, Column) - Ring.Background;
        Count[Sector * FBins + Bin] += 1;
      }
    }
    for (std::size_t Sector = 0; Sector < Sectors; ++Sector) Taper(Sector, Count);
  }

  // A direct Fourier sum, so the frequency need not lie on any grid. Squaring each sector's sum
  // before adding drops its phase; otherwise sectors whose bands are shifted against each other
  // would cancel.
  double PowerAt(double Frequency) const {
    std::vector<std::complex<double>> Phasor(FBins);
    for (std::size_t Bin = 0; Bin < FBins; ++Bin)
      Phasor[Bin] = std::polar(1.0, -2 * std::numbers::pi * Frequency * RadiusOf(Bin));
    double Power = 0;
    for (std::size_t Sector = 0; Sector < Sectors; ++Sector) {
      std::complex<double> Sum = 0;
      const double* Values = &FValues[Sector * FBins];
      for (std::size_t Bin = 0; Bin < FBins; ++Bin) Sum += Values[Bin] * Phasor[Bin];
      Power += std::norm(Sum);
    }
    return Power;
  }

  double Length() const { return static_cast<double>(FBins) * BinPixels; }

 private:
  double RadiusOf(std::size_t Bin) const { return FInner + (Bin + 0.5) * BinPixels; }

  void Taper(std::size_t Sector, const std::vector<double>& Count) {
    double* Values = &FValues[Sector * FBins];
    double Sum = 0, Weights = 0;
    for (std::size_t Bin = 0; Bin < FBins; ++Bin) {
      // A bin no pixel fell into stays at zero, which means background grey, and still counts in
      // the mean.
      if (Count[Sector * FBins + Bin] > 0) Values[Bin] /= Count[Sector * FBins + Bin];
      Sum += Values[Bin];
      Weights += 1;
    }
    const double Mean = Sum / Weights;
    for (std::size_t Bin = 0; Bin < FBins; ++Bin) {
      const double Hann = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * (Bin + 0.5) / FBins);
      // The mean goes before the taper. Left in, it would put a broad peak around frequency zero
      // that, for a 60-pixel ring, reaches 1/30 and so covers the start of the scan at 1/60.
      Values[Bin] = (Values[Bin] - Mean) * Hann;
    }
  }

  double FInner;
  // Must stay declared before FValues, whose size is computed from it during construction.
  std::size_t FBins;
  // Sector after sector, FBins values each.
  std::vector<double> FValues;
};

// Golden-section search for the peak between two frequencies.
double PeakBetween(const TSectorProfiles& Profiles, double Low, double High) {
  const double Golden = (std::sqrt(5.0) - 1) / 2;
  double Left = High - Golden * (High - Low), Right = Low + Golden * (High - Low);
  double LeftPower = Profiles.PowerAt(Left), RightPower = Profiles.PowerAt(Right);
  for (int Step = 0; Step < RefineSteps; ++Step) {
    // Assumes a single peak in the interval. The end beyond the weaker probe is dropped, and the
    // golden ratio makes the surviving probe fall where the next one is needed, so each step costs
    // one new PowerAt.
    if (LeftPower > RightPower) {
      High = Right;
      Right = Left;
      RightPower = LeftPower;
      Left = High - Golden * (High - Low);
      LeftPower = Profiles.PowerAt(Left);
    } else {
      Low = Left;
      Left = Right;
      LeftPower = RightPower;
      Right = Low + Golden * (High - Low);
      RightPower = Profiles.PowerAt(Right);
    }
  }
  return (Low + High) / 2;
}

}  // namespace

TTrackRing FindTrackRing(const TRasterView& Picture, const TPoint& Centre, double DiscRadius) {
  TTrackRing Ring;
  Ring.Background = CommonestGrey(Picture, Centre, DiscRadius * 1.2);
  const std::vector<double> Profile = SmoothedRadialProfile(Picture, Centre, Ring.Background);
  // For a disc radius of 100 the search starts at bin 120, whose smoothing window reaches in to
  // 108, still outside the disc.
  const auto From = static_cast<std::size_t>(DiscRadius * 1.2);
  double Peak = 0;
  for (std::size_t Bin = From; Bin < Profile.size(); ++Bin) Peak = std::max(Peak, Profile[Bin]);
  if (Peak < FaintestRing) Fail(TMessage::NoSpiralBands);
  // Zero stands for not found yet, which relies on the search starting above bin 0.
  std::size_t Inner = 0, Outer = 0;
  for (std::size_t Bin = From; Bin < Profile.size(); ++Bin)
    if (Profile[Bin] > RingLevel * Peak) {
      if (!Inner) Inner = Bin;
      // The last bin above the level wins, so a dip inside the ring does not end it. With a peak
      // of 20 the level is 6.
      Outer = Bin;
    }
  Ring.Inner = static_cast<double>(Inner);
  Ring.Outer = static_cast<double>(Outer);
  if (Ring.Outer - Ring.Inner < NarrowestRing) Fail(TMessage::NoSpiralBands);
  return Ring;
}

double PitchFromSpectrum(const TRasterView& Picture, const TPoint& Centre,
                         const TTrackRing& Ring) {
  const TSectorProfiles Profiles(Picture, Centre, Ring);
  // Steps of a quarter of the line's width find its top without missing it.
  const double Step = 0.25 / Profiles.Length();
  double Best = 0, BestPower = 0;
  for (double Frequency = 1 / LongestPitch; Frequency <= 1 / ShortestPitch; Frequency += Step) {
    const double Power = Profiles.PowerAt(Frequency);
    if (Power > BestPower) {
      BestPower = Power;
      Best = Frequency;
    }
  }
  if (BestPower <= 0) Fail(TMessage::NoSpiralBands);
  // The true top lies within a step of the best sample. A ring of at least 60 pixels keeps Step
  // under 0.0042, so the lower end stays positive, though the pitch may come out slightly beyond
  // the scanned limits.
  return 1 / PeakBetween(Profiles, Best - Step, Best + Step);
}
