#include "fidelity/StartBearing.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "fidelity/Median.h"

namespace {

constexpr int CoarseBins = 720;  // half a degree each
constexpr double CoarseStep = 0.5;  // pixels of straightened radius
constexpr double Occupied = 15;     // grey levels from the background
constexpr double ArcStep = 0.1;     // pixels along the track
constexpr double SearchArc = 24;    // pixels either side of the trial ray
constexpr double StepReach = 1.0;        // pixels beyond the step its area is taken over
constexpr double LastPixelMiddle = 0.5;  // pixels inside the step
constexpr int EdgeRounds = 3;
constexpr double FaintestEnd = 15;  // grey levels between an end and the background
constexpr int Rounds = 3;
constexpr double BiasReach = 3;  // pixels either side of the edge

// Mean distance from the background across the middle of a band, at the
// points Place(Across) for Across in [-1, 1] of a band's middle third.
template <class TPlace>
std::optional<double> AcrossBand(const TRasterView& Picture, const TMeasuredGeometry& Geometry,
                                 TPlace&& Place, bool Absolute) {
  double Sum = 0;
  int Count = 0;
  for (int Step = -2; Step <= 2; ++Step) {
    double Value = 0;
    if (!RedBetween(Picture, Place(Step / 2.0 * Geometry.BandWidth / 6), Value)) return std::nullopt;
    Sum += Absolute ? std::abs(Value - Geometry.Background) : Value - Geometry.Background;
    ++Count;
  }
  return Sum / Count;
}

// The outermost straightened radius with a band on it, along one bearing,
// with the trial start at 90.
std::optional<double> OutermostBand(const TRasterView& Picture, const TMeasuredGeometry& Geometry,
                                    double Bearing) {
  const double Fraction = TurnFraction(90, Bearing);
  for (double Straightened = Geometry.OuterRadius() + 2 * Geometry.PixelsPerTurn;
       Straightened > Geometry.OuterRadius() - 3 * Geometry.PixelsPerTurn; Straightened -= CoarseStep) {
    double Value = 0;
    const double Radius = Straightened - Fraction * Geometry.PixelsPerTurn;
    if (!RedBetween(Picture, PolarPoint(Geometry.Centre, Bearing, Radius), Value)) return std::nullopt;
    if (std::abs(Value - Geometry.Background) > Occupied) return Straightened;
  }
  return std::nullopt;
}

struct TEnd {
  double Radius;        // of the band's middle at the ray
  double Pitch;         // the turn's own
  bool InsideBefore;    // the track lies at smaller arcs (counterclockwise)
};

// A profile sampled every ArcStep pixels about a place, the step's inside
// at positive distances: Values[Steps + n] is n steps inside.
class TStepProfile {
 public:
  explicit TStepProfile(std::vector<double> Values) : FValues(std::move(Values)) {}
  int Steps() const { return static_cast<int>(FValues.size() / 2); }
  double At(int Step) const { return FValues[static_cast<std::size_t>(Steps() + Step)]; }
  // Between the samples, Along pixels from the place, held within them.
  double ValueAt(double Along) const {
    const double Index = std::clamp(Along / ArcStep, -Steps() + 0.0, Steps() - 1.0);
    const int Low = static_cast<int>(std::floor(Index));
    return At(Low) + (Index - Low) * (At(Low + 1) - At(Low));
  }

 private:
  std::vector<double> FValues;
};

// Where the profile's step from the background to the track's grey stands,
// from a first guess: the step's area between the background beyond and the
// grey of the last pixel, whose middle lies half a pixel inside, gives its
// place to a fraction of a pixel; along the track the sound changes from
// pixel to pixel, so no grey farther inside is used. A few rounds settle the
// place.
std::optional<double> StepPlace(const TStepProfile& Profile, double Guess) {
  double Edge = Guess;
  for (int Round = 0; Round < EdgeRounds; ++Round) {
    const double Inside = Profile.ValueAt(Edge + LastPixelMiddle);
    if (std::abs(Inside) < FaintestEnd) return std::nullopt;
    const int Pieces = static_cast<int>((StepReach + LastPixelMiddle) / ArcStep);
    double Area = 0;
    for (int Piece = 0; Piece < Pieces; ++Piece)
      Area += std::clamp(Profile.ValueAt(Edge - StepReach + (Piece + 0.5) * ArcStep) / Inside, -0.5, 1.5) * ArcStep;
    Edge = Edge + LastPixelMiddle - Area;
  }
  return Edge;
}

// How far inside its true place StepPlace puts a step under the picture's
// blur, which takes the last pixel's grey down towards the background's:
// measured on the bands folded onto one, whose two edges stand half the
// band's width (its width at half height, which a symmetric blur keeps)
// either side of the middle. The folded bands are the mean grey of the
// pixels by where their centres lie, so a sharp drawing's edge is a step
// there, whether its pixels are whole or anti-aliased, and only the blur
// moves the measurement.
double StepBias(const TFoldedBands& Folded, double BandWidth) {
  const int Steps = static_cast<int>(std::ceil(BiasReach / ArcStep));
  std::vector<double> Values;
  for (int Step = -Steps; Step <= Steps; ++Step) {
    const double Inside = BandWidth / 2 - Step * ArcStep;
    Values.push_back((Folded.MeanAt(Inside) + Folded.MeanAt(-Inside)) / 2);
  }
  return StepPlace(TStepProfile(std::move(Values)), 0).value_or(0);
}

// The arc, from the trial ray, at which the track's end stands, Bias (from
// StepBias) taken off.
std::optional<double> EndArc(const TRasterView& Picture, const TMeasuredGeometry& Geometry,
                             const TEnd& End, double Bias) {
  // Along the continued track: a point Arc pixels clockwise of the ray
  // lies Arc / (2 pi r) of a turn earlier, so a pitch share farther out.
  auto AcrossAt = [&](double Arc) {
    const double Turned = Arc / End.Radius;
    const double Radius = End.Radius + Turned / (2 * std::numbers::pi) * End.Pitch;
    const double Bearing = Geometry.StartBearing + Turned * (180 / std::numbers::pi);
    return AcrossBand(
        Picture, Geometry,
        [&](double Across) { return PolarPoint(Geometry.Centre, Bearing, Radius + Across); }, false);
  };
  // The track's side is where its grey is: the profile runs towards it.
  const int Sign = End.InsideBefore ? -1 : 1;
  const int Steps = static_cast<int>(SearchArc / ArcStep);
  std::vector<double> Values;
  for (int Step = -Steps; Step <= Steps; ++Step) {
    const std::optional<double> Value = AcrossAt(Sign * Step * ArcStep);
    if (!Value) return std::nullopt;
    Values.push_back(*Value);
  }
  const TStepProfile Profile(std::move(Values));
  // From the far side of the search the first half-height crossing is the step.
  double Level = 0;
  int LevelCount = 0;
  for (int Step = Steps / 2; Step <= Steps; ++Step, ++LevelCount) Level += Profile.At(Step);
  Level /= LevelCount;
  if (std::abs(Level) < FaintestEnd) return std::nullopt;
  int Crossing = -Steps;
  while (Crossing < Steps && std::abs(Profile.At(Crossing)) < std::abs(Level) / 2) ++Crossing;
  if (Crossing >= Steps) return std::nullopt;
  const std::optional<double> Edge = StepPlace(Profile, Crossing * ArcStep);
  if (!Edge) return std::nullopt;
  return Sign * (*Edge - Bias);
}

}  // namespace

double CoarseStartBearing(const TRasterView& Picture, const TMeasuredGeometry& Geometry) {
  std::vector<std::optional<double>> Outermost(CoarseBins);
  std::vector<double> Found;
  for (int Bin = 0; Bin < CoarseBins; ++Bin) {
    Outermost[static_cast<std::size_t>(Bin)] =
        OutermostBand(Picture, Geometry, (Bin + 0.5) * 360.0 / CoarseBins);
    if (Outermost[static_cast<std::size_t>(Bin)]) Found.push_back(*Outermost[static_cast<std::size_t>(Bin)]);
  }
  if (Found.empty()) return 90;
  const double Usual = UpperMedian(Found);
  auto Shifted = [&](int Bin) {
    const std::optional<double>& Edge = Outermost[static_cast<std::size_t>((Bin + CoarseBins) % CoarseBins)];
    return Edge && std::abs(*Edge - Usual) > Geometry.PixelsPerTurn / 2;
  };
  // Runs of shifted bins either side of 90, allowing one unshifted bin in a
  // run (a quiet stretch of the outer turn).
  auto RunFrom = [&](int First, int Direction) {
    int Length = 0;
    for (int Bin = First, Missed = 0; Missed < 2 && Length < CoarseBins / 2; Bin += Direction) {
      if (Shifted(Bin)) {
        Length = std::abs(Bin - First) + 1;
        Missed = 0;
      } else {
        ++Missed;
      }
    }
    return Length;
  };
  const int FirstBelow = CoarseBins / 4 - 1, FirstAbove = CoarseBins / 4;
  const int Below = RunFrom(FirstBelow, -1), Above = RunFrom(FirstAbove, +1);
  const double BinDegrees = 360.0 / CoarseBins;
  if (Below > Above) return 90 - Below * BinDegrees;
  return 90 + Above * BinDegrees;
}

void RefineStartBearing(const TRasterView& Picture, TMeasuredGeometry& Geometry, const TFoldedBands& Folded) {
  const double Bias = StepBias(Folded, Geometry.BandWidth);
  for (int Round = 0; Round < Rounds; ++Round) {
    const double DrawnReach = Geometry.Scale() / 2;
    const TEnd Outer{Geometry.OuterRadius(), Geometry.PixelsPerTurn, true};
    double Turned = 0;  // radians clockwise
    if (const std::optional<double> OuterArc = EndArc(Picture, Geometry, Outer, Bias)) {
      Turned = (*OuterArc - DrawnReach) / Outer.Radius;
    } else {
      const TEnd Inner{Geometry.TurnMiddles[TurnCount - 1] - Geometry.PixelsPerTurn, Geometry.PixelsPerTurn, false};
      const std::optional<double> InnerArc = EndArc(Picture, Geometry, Inner, Bias);
      if (!InnerArc) return;
      Turned = (*InnerArc + DrawnReach) / Inner.Radius;
    }
    Geometry.StartBearing = std::fmod(Geometry.StartBearing + Turned * (180 / std::numbers::pi) + 360, 360.0);
  }
}
