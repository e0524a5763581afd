// Estimating the drawing for a given sound.
//
// The model is bilinear: a pixel is the gap plus the profile across times the
// kernel along applied to the sound. With the profile and the sound held, the
// kernel's weights are a linear least-squares fit, one small normal system
// per zone (Eigen's LDLT, with a faint pull toward the kernel as it was);
// with the kernel held, each bin of the profile is a ratio of two
// sums. The profile is then scaled to 1 inside the band and the kernel by
// the inverse, so that the kernel carries the drawing's gain. Kernels are
// fitted on every other pixel, which leaves tens of thousands per zone.
//
// The grain is mostly normal, but a few pixels are far off any smooth
// model: a pixel whose centre lies on a hard band edge or halfway between
// two samples goes one way or the other by a thousandth of a pixel, and
// JPEG's blocks and a picture's blots do not follow it either. Each
// pixel's trust is therefore a Cauchy weight of its miss, 1 / (1 + (miss /
// (3 sigma))^2), sigma its bin's grain: the zone's, measured robustly from
// the median of the squared misses (that of a normal deviate's square is
// 0.455), or more for a bin of the profile across whose pixels miss more on
// the whole, as a hard edge's do where some pixels go either way (so that a
// sample seen by none but such pixels is left to the sound's model) or as a
// whole bin does that the model has wrong so far (so that the next fit
// still learns from it).
#include "fidelity/ModelFit.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>

#include "fidelity/Median.h"
#include "fidelity/VectorSums.h"
#include "platform/WorkerPool.h"

namespace {

constexpr double TrustScale = 3;        // sigmas
constexpr double MedianSquare = 0.455;  // of a standard normal deviate's square
constexpr std::size_t KernelStride = 2;
// Of the normal matrix's mean diagonal: a pull toward the kernel as it was,
// which keeps its shape where the pixels cannot tell it (a quiet stretch
// that any kernel of the same gain fits) and is nothing against pixels that
// can.
constexpr double Ridge = 1e-4;
constexpr double SilentSample = 128;
constexpr double MeanSpread = 1;    // levels
constexpr double GainSpread = 0.1;
constexpr double LeastGain = 0.25, MostGain = 4;
constexpr int GainSteps = 8;
constexpr double GainSearchStep = 1e-3;
// Inside the band: this far within its measured edges.
constexpr double InnerMargin = 0.5;

double DrawnGrey(const TPictureModel& Model, const std::vector<double>& Sound, std::int32_t Sample) {
  return SampleGreyBias + Sound[static_cast<std::size_t>(Sample)] - Model.Gap;
}

// The x >= 0 that minimises x'Nx/2 - x'r, N symmetric positive definite:
// Lawson and Hanson's active set, on the normal equations. Each step frees
// the weight whose gradient most wants to rise, solves for the free ones,
// and steps back to the nearest bound where one would turn negative.
Eigen::VectorXd NonNegativeSolve(const Eigen::MatrixXd& Normal, const Eigen::VectorXd& Right) {
  const Eigen::Index Count = Right.size();
  Eigen::VectorXd Weights = Eigen::VectorXd::Zero(Count);
  std::vector<bool> Free(static_cast<std::size_t>(Count), false);
  const double Tolerance = 1e-12 * std::max(1.0, Right.cwiseAbs().maxCoeff());
  for (Eigen::Index Step = 0; Step < 3 * Count; ++Step) {
    const Eigen::VectorXd Gradient = Right - Normal * Weights;
    Eigen::Index Rising = -1;
    for (Eigen::Index At = 0; At < Count; ++At)
      if (!Free[static_cast<std::size_t>(At)] && Gradient(At) > Tolerance &&
          (Rising < 0 || Gradient(At) > Gradient(Rising)))
        Rising = At;
    if (Rising < 0) break;
    Free[static_cast<std::size_t>(Rising)] = true;
    for (;;) {
      std::vector<Eigen::Index> Index;
      for (Eigen::Index At = 0; At < Count; ++At)
        if (Free[static_cast<std::size_t>(At)]) Index.push_back(At);
      const auto Size = static_cast<Eigen::Index>(Index.size());
      Eigen::MatrixXd Part(Size, Size);
      Eigen::VectorXd PartRight(Size);
      for (Eigen::Index Row = 0; Row < Size; ++Row) {
        PartRight(Row) = Right(Index[static_cast<std::size_t>(Row)]);
        for (Eigen::Index Column = 0; Column < Size; ++Column)
          Part(Row, Column) = Normal(Index[static_cast<std::size_t>(Row)], Index[static_cast<std::size_t>(Column)]);
      }
      const Eigen::VectorXd Trial = Part.ldlt().solve(PartRight);
      double Reach = 1;
      for (Eigen::Index Row = 0; Row < Size; ++Row) {
        const double Now = Weights(Index[static_cast<std::size_t>(Row)]);
        if (Trial(Row) <= 0) Reach = std::min(Reach, Now / (Now - Trial(Row)));
      }
      for (Eigen::Index Row = 0; Row < Size; ++Row) {
        double& Weight = Weights(Index[static_cast<std::size_t>(Row)]);
        Weight += Reach * (Trial(Row) - Weight);
        if (Reach < 1 && Weight <= Tolerance) {
          Weight = 0;
          Free[static_cast<std::size_t>(Index[static_cast<std::size_t>(Row)])] = false;
        }
      }
      if (Reach >= 1) break;
    }
  }
  return Weights;
}

// Runs Work(Turn) for every turn of the zones Zones holds, the turns shared
// out among the pool's threads as they come free.
template <class TWork>
void ForEachTurnOf(const TZoneMask& Zones, TWork&& Work) {
  TWorkerPool::Shared().RunInPieces(TurnCount, 1, [&](int, std::int32_t Turn, std::int32_t) {
    if (Zones[static_cast<std::size_t>(ZoneOf(Turn))]) Work(Turn);
  });
}

template <class TWork>
void ForEachZoneOf(const TZoneMask& Zones, TWork&& Work) {
  TWorkerPool::Shared().RunInPieces(ZoneCount, 1, [&](int, std::int32_t Zone, std::int32_t) {
    if (Zones[static_cast<std::size_t>(Zone)]) Work(Zone);
  });
}

template <class TVisit>
void ForTurnPixels(const TTrackPixels& Track, int Turn, std::size_t Stride, TVisit&& Visit) {
  for (std::size_t At = Track.TurnStart[Turn]; At < Track.TurnStart[Turn + 1]; At += Stride) Visit(Track.Pixels[At], At);
}

// Each of a zone's sums is gathered turn by turn, on whichever thread takes
// the turn, and the turns' sums added in turn order: the same sums on
// every run.
template <class TSums>
TSums ZoneSum(const std::array<TSums, TurnCount>& OfTurns, int Zone) {
  TSums Sum = OfTurns[static_cast<std::size_t>(Zone * TurnsPerZone)];
  for (int Turn = Zone * TurnsPerZone + 1; Turn < (Zone + 1) * TurnsPerZone; ++Turn)
    Sum += OfTurns[static_cast<std::size_t>(Turn)];
  return Sum;
}

// The normal equations of a kernel's bins. Every pixel whose anchor lies in
// one eighth past a whole sample sees the same bins in the same order
// (TAlongKernel::BinsAt), so its products are gathered in one contiguous
// triangle per eighth and folded into the bins' matrix once the pixels are
// in.
class TKernelNormal {
 public:
  TKernelNormal() = default;
  explicit TKernelNormal(const TAlongKernel& Along) {
    for (int Eighth = 0; Eighth < TAlongKernel::FinePerSample; ++Eighth) {
      const std::size_t Taps = Along.BinsAt(Eighth).size();
      FProducts[static_cast<std::size_t>(Eighth)].assign(Taps * Taps, 0);
      FRight[static_cast<std::size_t>(Eighth)].assign(Taps, 0);
    }
  }

  // Terms: each tap's share of the pixel per unit weight, 0 off the sound.
  void Add(int Eighth, const Eigen::Ref<const Eigen::VectorXd>& Terms, double Weight, double Target) {
    const Eigen::Index Taps = Terms.size();
    double* Products = FProducts[static_cast<std::size_t>(Eighth)].data();
    double* Right = FRight[static_cast<std::size_t>(Eighth)].data();
    for (Eigen::Index Row = 0; Row < Taps; ++Row) {
      const double Term = Weight * Terms(Row);
      Right[Row] += Term * Target;
      Eigen::Map<Eigen::VectorXd>(Products + Row * Taps + Row, Taps - Row) += Term * Terms.tail(Taps - Row);
    }
  }

  TKernelNormal& operator+=(const TKernelNormal& Other) {
    for (std::size_t Eighth = 0; Eighth < FProducts.size(); ++Eighth) {
      AddSums(FProducts[Eighth], Other.FProducts[Eighth]);
      AddSums(FRight[Eighth], Other.FRight[Eighth]);
    }
    return *this;
  }

  // The bins rise with the taps: the upper half is filled, the lower one
  // mirrored.
  void Fold(const TAlongKernel& Along, Eigen::MatrixXd& Normal, Eigen::VectorXd& Right) const {
    Normal.setZero(Along.Bins(), Along.Bins());
    Right.setZero(Along.Bins());
    for (int Eighth = 0; Eighth < TAlongKernel::FinePerSample; ++Eighth) {
      const std::vector<TAlongKernel::TBinTap>& Taps = Along.BinsAt(Eighth);
      const std::vector<double>& Products = FProducts[static_cast<std::size_t>(Eighth)];
      for (std::size_t Row = 0; Row < Taps.size(); ++Row) {
        Right(Taps[Row].Bin) += FRight[static_cast<std::size_t>(Eighth)][Row];
        for (std::size_t Column = Row; Column < Taps.size(); ++Column)
          Normal(Taps[Row].Bin, Taps[Column].Bin) += Products[Row * Taps.size() + Column];
      }
    }
    Normal.triangularView<Eigen::StrictlyLower>() = Normal.transpose();
  }

 private:
  std::array<std::vector<double>, TAlongKernel::FinePerSample> FProducts, FRight;
};

TKernelNormal GatherAlong(const TPictureModel& Model, const TTrackPixels& Track, const std::vector<double>& Sound,
                          const TPixelTrust& Trust, int Turn) {
  const TZoneModel& Part = Model.Zones[static_cast<std::size_t>(ZoneOf(Turn))];
  TKernelNormal Gathered(Part.Along);
  Eigen::VectorXd Terms(Part.Along.Bins());  // a pixel sees each bin at most once
  ForTurnPixels(Track, Turn, KernelStride, [&](const TTrackPixel& Pixel, std::size_t At) {
    const TPixelAnchor Anchor = AnchorOf(Model, Part, Pixel);
    const double Across = Anchor.Across;
    const double Weight = Trust[At] * Anchor.Information;
    const TAlongKernel::TPlace Place = Part.Along.PlaceOf(Anchor.At);
    if (Across == 0 || Weight == 0 || !Place.Near) return;
    const std::vector<TAlongKernel::TBinTap>& Taps = Part.Along.BinsAt(Place.Eighth);
    for (std::size_t Tap = 0; Tap < Taps.size(); ++Tap) {
      const std::int32_t Sample = Place.Whole + Taps[Tap].Offset;
      Terms(static_cast<Eigen::Index>(Tap)) = Sample >= 0 && Sample < SoundSamples ? Across * DrawnGrey(Model, Sound, Sample) : 0;
    }
    Gathered.Add(Place.Eighth, Terms.head(static_cast<Eigen::Index>(Taps.size())), Weight, Pixel.Value - Model.Gap);
  });
  return Gathered;
}

void FitAlong(TZoneModel& Part, const TKernelNormal& Gathered) {
  const int Bins = Part.Along.Bins();
  Eigen::MatrixXd Normal;
  Eigen::VectorXd Right;
  Gathered.Fold(Part.Along, Normal, Right);
  const double Diagonal = Normal.diagonal().sum() / Bins;
  if (!(Diagonal > 0)) return;
  for (int Bin = 0; Bin < Bins; ++Bin) {
    Normal(Bin, Bin) += Ridge * Diagonal;
    Right(Bin) += Ridge * Diagonal * Part.Along[Bin];
  }
  const Eigen::VectorXd Weights = NonNegativeSolve(Normal, Right);
  if (!Weights.allFinite()) return;
  for (int Bin = 0; Bin < Bins; ++Bin) Part.Along[Bin] = Weights(Bin);
  Part.Along.Update();
}

// Two sums in each bin of each of a zone's profiles across.
struct TBinSums {
  std::array<std::vector<double>, 2> First, Second;
  TBinSums() = default;
  explicit TBinSums(const TZoneModel& Part) {
    for (std::size_t Profile = 0; Profile < 2; ++Profile) {
      First[Profile].assign(static_cast<std::size_t>(Part.Across[Profile].Bins()), 0);
      Second[Profile] = First[Profile];
    }
  }
  void Add(std::size_t Profile, int Bin, double ToFirst, double ToSecond) {
    First[Profile][static_cast<std::size_t>(Bin)] += ToFirst;
    Second[Profile][static_cast<std::size_t>(Bin)] += ToSecond;
  }
  TBinSums& operator+=(const TBinSums& Other) {
    for (std::size_t Profile = 0; Profile < 2; ++Profile)
      for (std::size_t Bin = 0; Bin < First[Profile].size(); ++Bin)
        Add(Profile, static_cast<int>(Bin), Other.First[Profile][Bin], Other.Second[Profile][Bin]);
    return *this;
  }
};

// Of sum x (pixel less gap), and of sum squared, x what the kernel makes of
// the sound at the pixel.
TBinSums GatherAcross(const TPictureModel& Model, const TTrackPixels& Track, const std::vector<double>& Sound,
                      const TPixelTrust& Trust, int Turn) {
  const TZoneModel& Part = Model.Zones[static_cast<std::size_t>(ZoneOf(Turn))];
  TBinSums Sums(Part);
  ForTurnPixels(Track, Turn, 1, [&](const TTrackPixel& Pixel, std::size_t At) {
    const TPixelAnchor Anchor = AnchorOf(Model, Part, Pixel);
    if (Anchor.Bin < 0) return;
    const double Sum = AlongSum(Model, Part, Anchor.At, Sound);
    Sums.Add(static_cast<std::size_t>(Anchor.Profile), Anchor.Bin, Trust[At] * Sum * (Pixel.Value - Model.Gap),
             Trust[At] * Sum * Sum);
  });
  return Sums;
}

void FitAcross(TZoneModel& Part, const TBinSums& Sums, double BandWidth) {
  for (std::size_t Profile = 0; Profile < 2; ++Profile)
    for (int Bin = 0; Bin < Part.Across[Profile].Bins(); ++Bin) {
      const double Weight = Sums.Second[Profile][static_cast<std::size_t>(Bin)];
      Part.Across[Profile][Bin] = Weight > 0 ? Sums.First[Profile][static_cast<std::size_t>(Bin)] / Weight : 0;
    }
  // The kernel carries the gain: the profile is 1 inside the band.
  double Inside = 0;
  int Count = 0;
  for (int Bin = 0; Bin < Part.Across[0].Bins(); ++Bin)
    if (std::abs(Part.Across[0].BinMiddle(Bin)) < BandWidth / 2 - InnerMargin) {
      Inside += Part.Across[0][Bin];
      ++Count;
    }
  if (Count == 0 || !(std::abs(Inside) > 0)) return;
  const double Level = Inside / Count;
  for (TAcrossProfile& Profile : Part.Across)
    for (int Bin = 0; Bin < Profile.Bins(); ++Bin) Profile[Bin] /= Level;
  for (int Bin = 0; Bin < Part.Along.Bins(); ++Bin) Part.Along[Bin] *= Level;
  Part.Along.Update();
}

// The squared miss of each of the turn's pixels, in Trust, and the sums of
// squared misses and of pixels in each bin of its profiles.
TBinSums SquaredMisses(const TPictureModel& Model, const TTrackPixels& Track, const std::vector<double>& Sound,
                       int Turn, TPixelTrust& Trust) {
  const TZoneModel& Part = Model.Zones[static_cast<std::size_t>(ZoneOf(Turn))];
  TBinSums Sums(Part);
  ForTurnPixels(Track, Turn, 1, [&](const TTrackPixel& Pixel, std::size_t At) {
    const TPixelAnchor Anchor = AnchorOf(Model, Part, Pixel);
    const double Miss = Pixel.Value - PredictedGrey(Model, Part, Anchor, Sound);
    Trust[At] = static_cast<float>(Miss * Miss);
    if (Anchor.Bin >= 0) Sums.Add(static_cast<std::size_t>(Anchor.Profile), Anchor.Bin, Trust[At], 1);
  });
  return Sums;
}

// The zone's grain from the median of its pixels' squared misses, and each
// bin's: the mean square it leaves, at the least the zone's.
void SetGrain(TZoneModel& Part, const TBinSums& Sums, const float* SquaresFirst, const float* SquaresEnd) {
  std::vector<float> Squares(SquaresFirst, SquaresEnd);
  if (!Squares.empty()) Part.NoisePower = std::max(LeastNoise, UpperMedian(Squares) / MedianSquare);
  for (std::size_t Profile = 0; Profile < 2; ++Profile)
    for (int Bin = 0; Bin < Part.Across[Profile].Bins(); ++Bin) {
      const double Count = Sums.Second[Profile][static_cast<std::size_t>(Bin)];
      Part.Across[Profile].Noise(Bin) =
          std::max(Part.NoisePower, Count > 0 ? Sums.First[Profile][static_cast<std::size_t>(Bin)] / Count : 0);
    }
}

}  // namespace

void FitDrawing(TPictureModel& Model, const TTrackPixels& Track, const std::vector<double>& Sound,
                const TPixelTrust& Trust, const TZoneMask& Zones) {
  std::array<TKernelNormal, TurnCount> Normals;
  ForEachTurnOf(Zones, [&](int Turn) {
    Normals[static_cast<std::size_t>(Turn)] = GatherAlong(Model, Track, Sound, Trust, Turn);
  });
  ForEachZoneOf(Zones, [&](int Zone) { FitAlong(Model.Zones[static_cast<std::size_t>(Zone)], ZoneSum(Normals, Zone)); });
  std::array<TBinSums, TurnCount> Sums;
  ForEachTurnOf(Zones, [&](int Turn) {
    Sums[static_cast<std::size_t>(Turn)] = GatherAcross(Model, Track, Sound, Trust, Turn);
  });
  ForEachZoneOf(Zones, [&](int Zone) {
    FitAcross(Model.Zones[static_cast<std::size_t>(Zone)], ZoneSum(Sums, Zone), Model.Frame.BandWidth);
  });
}

TPixelTrust PixelTrust(TPictureModel& Model, const TTrackPixels& Track, const std::vector<double>& Sound,
                              const TZoneMask& Zones) {
  TPixelTrust Trust(Track.Pixels.size(), 0);
  std::array<TBinSums, TurnCount> Sums;  // of squared misses, and of pixels
  ForEachTurnOf(Zones, [&](int Turn) {
    Sums[static_cast<std::size_t>(Turn)] = SquaredMisses(Model, Track, Sound, Turn, Trust);
  });
  ForEachZoneOf(Zones, [&](int Zone) {
    const float* Squares = Trust.data();
    SetGrain(Model.Zones[static_cast<std::size_t>(Zone)], ZoneSum(Sums, Zone),
             Squares + Track.TurnStart[Zone * TurnsPerZone], Squares + Track.TurnStart[(Zone + 1) * TurnsPerZone]);
  });
  ForEachTurnOf(Zones, [&](int Turn) {
    const TZoneModel& Part = Model.Zones[static_cast<std::size_t>(ZoneOf(Turn))];
    ForTurnPixels(Track, Turn, 1, [&](const TTrackPixel& Pixel, std::size_t At) {
      const TPixelAnchor Anchor = AnchorOf(Model, Part, Pixel);
      const double Scale = TrustScale * TrustScale / std::max(Anchor.Information, 1e-12);
      Trust[At] = static_cast<float>(1 / (1 + Trust[At] / Scale));
    });
  });
  return Trust;
}

double SettleSoundGain(double Gap, std::vector<double>& Sound) {
  const double Pivot = Gap - SampleGreyBias;  // the sample the gap's grey shows
  double Mean = 0;
  for (const double Sample : Sound) Mean += Sample;
  Mean /= static_cast<double>(Sound.size());
  // The mean for gain c is Pivot + (Mean - Pivot) / c; the gain's prior and
  // the mean's are normal. A few Newton steps on the sum of their squares.
  const double Swing = Mean - Pivot;
  auto Cost = [&](double Gain) {
    const double Off = (Pivot + Swing / Gain - SilentSample) / MeanSpread;
    const double Drift = (Gain - 1) / GainSpread;
    return Off * Off + Drift * Drift;
  };
  // The cost is not convex in the gain far from 1 (a strongly blended
  // drawing under changed levels): the least of a fine search over the
  // gains allowed, then Newton steps from there.
  double Gain = 1;
  for (double Trial = LeastGain; Trial <= MostGain; Trial += GainSearchStep)
    if (Cost(Trial) < Cost(Gain)) Gain = Trial;
  for (int Step = 0; Step < GainSteps; ++Step) {
    const double Delta = 1e-6;
    const double Slope = (Cost(Gain + Delta) - Cost(Gain - Delta)) / (2 * Delta);
    const double Curve = (Cost(Gain + Delta) - 2 * Cost(Gain) + Cost(Gain - Delta)) / (Delta * Delta);
    if (!(Curve > 0)) break;
    Gain = std::clamp(Gain - Slope / Curve, LeastGain, MostGain);
  }
  for (double& Sample : Sound) Sample = Pivot + (Sample - Pivot) / Gain;
  return Gain;
}

double SettleGain(TPictureModel& Model, std::vector<double>& Sound) {
  const double Gain = SettleSoundGain(Model.Gap, Sound);
  for (TZoneModel& Part : Model.Zones) {
    for (int Bin = 0; Bin < Part.Along.Bins(); ++Bin) Part.Along[Bin] *= Gain;
    Part.Along.Update();
  }
  return Gain;
}
