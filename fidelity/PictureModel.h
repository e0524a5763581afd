#pragma once
// The forward model of a spiral picture: what every pixel near the track
// would be for a given sound.
//
//   pixel = gap + across(d) x sum over samples j of along(j - a) x (20 + x(j) - gap) + grain
//
// x(j) is the sound on the 8-bit scale, 20 the bias with which the window's
// decoder reads a grey as a sample, gap the grey between the bands. The
// frame (MeasuredGeometry.h) gives each pixel its place along the track and
// its distance d across from its band's middle (TrackPixels.h). The drawing
// is the rest, estimated from the picture alone:
// - the anchor a, the place along the track the pixel shows: its own centre
//   (a drawing that gives each pixel the samples around it, a vector
//   graphics library's strokes, any resampled picture), or the first or the
//   last sample whose ray a ray painter lands on it (which sample a pixel
//   shows when a painter goes along the rays and later samples cover
//   earlier ones, or the other way round);
// - along(t), the kernel along the track, as weights of short stretches of
//   t: a box of one sample for a pixel that copies the nearest sample, one
//   at 0 for a ray painter's copy, a blend of neighbours for strokes whose
//   edges overlap, wider for a resampled or blurred picture; its sum is the
//   drawing's gain (strokes composited over one another lose some);
// - across(d), the band's profile across, as weights of quarter pixels:
//   hard edges or edges that blend with the gap, wider where the picture was
//   blurred; a ray painter's pixels that no ray lands on have a profile of
//   their own (the gap, unless the picture was blurred);
// - the grain, the power of what the model leaves, per zone and per bin of
//   the profile across: a band's edges are often noisier than its inside
//   (an edge blended with the gap, a pixel whose centre lies on a hard
//   edge and goes either way).
// Every part is estimated per zone of five turns, since how many samples a
// pixel spans changes with the radius. A convention the picture cannot
// show is settled by the format: a pixel's anchor is where its ray is, so
// the kernel is taken as it fits, without a lag of whole samples.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "fidelity/TrackLayout.h"
#include "fidelity/TrackPixels.h"
#include "platform/WorkerPool.h"

enum class TDrawingAnchor { PixelCentre, FirstLanding, LastLanding };

constexpr int TurnsPerZone = 5;
// The least grain power a model takes: the rounding of greys to whole levels.
constexpr double LeastNoise = 1.0 / 12;
constexpr int ZoneCount = TurnCount / TurnsPerZone;

inline int ZoneOf(int Turn) { return Turn / TurnsPerZone; }

using TZoneMask = std::array<bool, ZoneCount>;
constexpr TZoneMask EveryZone{true, true, true, true, true, true, true, true};

// The kernel along the track: fine steps of an eighth of a sample within a
// sample and a half of the anchor, where a sharp drawing's box has its
// edges, and half samples out to its reach.
class TAlongKernel {
 public:
  static constexpr double FineReach = 1.5;
  static constexpr int FinePerSample = 8, CoarsePerSample = 2;
  static constexpr int FineBins = static_cast<int>(2 * FineReach * FinePerSample);

  explicit TAlongKernel(double Reach = 2);
  double Reach() const { return FReach; }
  int Bins() const { return static_cast<int>(FWeights.size()); }
  // The bin of t, or -1 beyond the reach.
  int BinOf(double Offset) const {
    const double Eighths = (Offset + FReach) * FinePerSample;
    if (!(Eighths >= 0 && Eighths < static_cast<double>(FBinOfEighth.size()))) return -1;
    return FBinOfEighth[static_cast<std::size_t>(Eighths)];
  }
  double BinMiddle(int Bin) const;
  double BinWidth(int Bin) const;
  // The weights of the bins; Update once they are set.
  double& operator[](int Bin) { return FWeights[static_cast<std::size_t>(Bin)]; }
  double operator[](int Bin) const { return FWeights[static_cast<std::size_t>(Bin)]; }
  // The weight the pixel gives the sample t from its anchor.
  double At(double Offset) const {
    const double Eighths = (Offset + FReach) * FinePerSample;
    if (!(Eighths >= 0 && Eighths < static_cast<double>(FSeen.size()))) return 0;
    return FSeen[static_cast<std::size_t>(Eighths)];
  }
  // One sample's box about the anchor, or a copy of the sample at it.
  void SetBox();
  void SetCopy();
  // Once the weights are set: weights too small to change a grey by a
  // hundredth of a level become 0, and the stretch of t that holds the rest
  // is noted, so that a pixel visits only the samples it sees.
  void Update();
  double SupportLow() const { return FSupportLow; }
  double SupportHigh() const { return FSupportHigh; }
  // The kernel as a pixel sees it. Sample Whole + k lies k - f from an
  // anchor at Whole + f (f in [0, 1)), in the kernel's eighth
  // floor(8 (k - f + reach)), which is 8 (k + reach) - ceil(8 f) exactly:
  // it is the same for every f within one eighth of a sample. So the
  // samples a pixel sees, their weights and their bins are listed once for
  // each value of ceil(8 f), and a pixel only finds its own.
  struct TPlace {
    bool Near;           // some sample of the sound lies within the reach
    std::int32_t Whole;  // the sample Offset counts from
    int Eighth;          // the anchor's eighth past it
  };
  TPlace PlaceOf(double At) const {
    if (!(At > -FReach - 1 && At < SoundSamples + FReach + 1)) return {false, 0, 0};
    // Floor and ceiling through conversions that truncate, one instruction
    // each on every x86-64, where std::floor and std::ceil take a dozen
    // without SSE4.1; the same values.
    auto Whole = static_cast<std::int32_t>(At);
    if (Whole > At) --Whole;
    const double Eighths = (At - Whole) * FinePerSample;
    auto Eighth = static_cast<int>(Eighths);
    if (Eighth < Eighths) ++Eighth;
    return Eighth == FinePerSample ? TPlace{true, Whole + 1, 0} : TPlace{true, Whole, Eighth};
  }
  // Ordered by Offset.
  struct TTap {
    std::int32_t Offset;
    double Weight;
  };
  struct TBinTap {
    std::int32_t Offset;
    int Bin;
  };
  // The samples of nonzero weight.
  const std::vector<TTap>& TapsAt(int Eighth) const { return FTaps[static_cast<std::size_t>(Eighth)]; }
  // Every sample within the reach, whatever its weight.
  const std::vector<TBinTap>& BinsAt(int Eighth) const { return FBinTaps[static_cast<std::size_t>(Eighth)]; }
  // The weight a constant sound gets, and where the weights' middle lies in
  // samples: over anchors between samples, or at whole ones (a ray
  // painter's).
  double Gain(bool WholeAnchors) const;
  double Centroid(bool WholeAnchors) const;

 private:
  int CoarseBins() const { return static_cast<int>((FReach - FineReach) * CoarsePerSample); }
  // Visit(Offset, Eighth) for each sample of an anchor in AnchorEighth
  // (TPlace) that lies within the reach, with the kernel's eighth it falls in.
  template <class TVisit>
  void ForEachEighthSeen(int AnchorEighth, TVisit&& Visit) const;
  double FReach;
  std::vector<double> FWeights;
  std::vector<int> FBinOfEighth;  // every bin's edges lie on eighths of a sample
  std::vector<double> FSeen;      // the weight of each eighth of a sample
  double FSupportLow, FSupportHigh;
  std::array<std::vector<TTap>, FinePerSample> FTaps;
  std::array<std::vector<TBinTap>, FinePerSample> FBinTaps;
};

// The profile across the band, in quarter pixels out to the kept reach.
class TAcrossProfile {
 public:
  static constexpr int PerPixel = 4;

  // Bins from the band's edges outward, so that a hard edge falls between two.
  TAcrossProfile(double BandWidth = 1, double Reach = 1);
  double Half() const { return FHalf; }
  int Bins() const { return static_cast<int>(FWeights.size()); }
  int BinOf(double Across) const {
    const double At = (Across + FHalf) * PerPixel;
    if (!(At >= 0 && At < static_cast<double>(FWeights.size()))) return -1;
    return static_cast<int>(At);
  }
  double BinMiddle(int Bin) const { return -FHalf + (Bin + 0.5) / PerPixel; }
  double& operator[](int Bin) { return FWeights[static_cast<std::size_t>(Bin)]; }
  double operator[](int Bin) const { return FWeights[static_cast<std::size_t>(Bin)]; }
  double At(double Across) const {
    const int Bin = BinOf(Across);
    return Bin < 0 ? 0 : FWeights[static_cast<std::size_t>(Bin)];
  }
  // The grain power of the pixels in each bin, grey levels squared.
  double& Noise(int Bin) { return FNoise[static_cast<std::size_t>(Bin)]; }
  double Noise(int Bin) const { return FNoise[static_cast<std::size_t>(Bin)]; }
  // 1 within half the band's width, 0 beyond.
  void SetHardEdges(double BandWidth);
  void SetEmpty();
  void SetNoise(double Power);

 private:
  double FHalf;
  std::vector<double> FWeights, FNoise;
};

struct TZoneModel {
  TAlongKernel Along;
  std::array<TAcrossProfile, 2> Across;  // pixels a ray lands on (or all, anchored at their centre), and the rest
  double NoisePower = 1;                 // grey levels squared per pixel, of most of the zone's pixels
};

struct TPictureModel {
  TMeasuredGeometry Frame;
  TDrawingAnchor Anchor = TDrawingAnchor::PixelCentre;
  double Gap = 0;
  std::array<TZoneModel, ZoneCount> Zones;
};

// The drawing a picture starts from: the anchor given, a box or a copy
// along, hard edges across half a pixel inside the measured band, the gap's
// grain.
TPictureModel StartingModel(const TMeasuredGeometry& Frame, const TTrackPixels& Track, TDrawingAnchor Anchor);

// Where the pixel's kernel is centred, which of the zone's profiles it
// takes, what the profile is there and how much the pixel can say (the
// inverse of its bin's grain power).
struct TPixelAnchor {
  double At;
  int Profile;
  int Bin;  // of the profile; -1 beyond its reach
  double Across;
  double Information;
};
inline TPixelAnchor AnchorOf(const TPictureModel& Model, const TZoneModel& Part, const TTrackPixel& Pixel) {
  double At = Pixel.Position;
  int Profile = 0;
  const std::int32_t Landing = Pixel.First < 0 ? -1 : Model.Anchor == TDrawingAnchor::FirstLanding ? Pixel.First : Pixel.Last();
  if (Model.Anchor != TDrawingAnchor::PixelCentre) {
    if (Landing >= 0)
      At = Landing;
    else
      Profile = 1;
  }
  const TAcrossProfile& Across = Part.Across[static_cast<std::size_t>(Profile)];
  const int Bin = Across.BinOf(Pixel.Across);
  if (Bin < 0) return {At, Profile, Bin, 0, 0};
  return {At, Profile, Bin, Across[Bin], 1 / Across.Noise(Bin)};
}

// What the kernel makes of Sound at a pixel anchored at At, about the gap's
// grey: the sum over samples j of along(j - At) x (20 + x(j) - gap);
// samples beyond the sound's ends show the gap.
inline double AlongSum(const TPictureModel& Model, const TZoneModel& Part, double At, const std::vector<double>& Sound) {
  const TAlongKernel::TPlace Place = Part.Along.PlaceOf(At);
  if (!Place.Near) return 0;
  const double Gap = Model.Gap;
  double Sum = 0;
  for (const TAlongKernel::TTap& Tap : Part.Along.TapsAt(Place.Eighth)) {
    const std::int32_t Sample = Place.Whole + Tap.Offset;
    if (Sample >= 0 && Sample < SoundSamples) Sum += Tap.Weight * (SampleGreyBias + Sound[static_cast<std::size_t>(Sample)] - Gap);
  }
  return Sum;
}

// The grey under Model for Sound of a pixel of Part anchored at Anchor.
inline double PredictedGrey(const TPictureModel& Model, const TZoneModel& Part, const TPixelAnchor& Anchor,
                            const std::vector<double>& Sound) {
  if (Anchor.Across == 0) return Model.Gap;
  return Model.Gap + Anchor.Across * AlongSum(Model, Part, Anchor.At, Sound);
}

// The pixel's grey under Model for Sound.
inline double PredictedGrey(const TPictureModel& Model, int Turn, const TTrackPixel& Pixel,
                            const std::vector<double>& Sound) {
  const TZoneModel& Part = Model.Zones[static_cast<std::size_t>(ZoneOf(Turn))];
  return PredictedGrey(Model, Part, AnchorOf(Model, Part, Pixel), Sound);
}

// How far a model misses the pixels: the mean over the kept pixels of
// Zones of s^2 log(1 + m^2 / s^2), m a pixel's miss and s three times the
// grain of the gap pixels (at the least the greys' rounding). Like m^2 for
// a small miss, it counts the few pixels far off any model (JPEG's blocks,
// a blot) as little more than a large one, so that models and sounds are
// told apart by how they explain the most of the picture. Grey levels
// squared. Predict(Turn, At) is the model's grey of pixel At of Turn; with
// HeldOutOnly, only the pixels held out of the last solve count, and of
// the turn's pixels only every Stride-th.
template <class TPredict>
double RobustMisfit(const TTrackPixels& Track, const TZoneMask& Zones, bool HeldOutOnly, std::size_t Stride,
                    TPredict&& Predict) {
  constexpr double MisfitScale = 3;  // grains
  const double Scale = MisfitScale * MisfitScale * std::max(Track.GrainSigma * Track.GrainSigma, LeastNoise);
  std::array<double, TurnCount> Sums{};
  std::array<std::size_t, TurnCount> Counts{};
  TWorkerPool::Shared().RunInPieces(TurnCount, 1, [&](int, std::int32_t Turn, std::int32_t) {
    if (!Zones[static_cast<std::size_t>(ZoneOf(Turn))]) return;
    double Sum = 0;
    std::size_t Count = 0;
    for (std::size_t At = Track.TurnStart[Turn]; At < Track.TurnStart[Turn + 1]; At += Stride) {
      if (HeldOutOnly && !Track.Pixels[At].HeldOut) continue;
      const double Miss = Track.Pixels[At].Value - Predict(static_cast<int>(Turn), At);
      Sum += Scale * std::log1p(Miss * Miss / Scale);
      ++Count;
    }
    Sums[static_cast<std::size_t>(Turn)] = Sum;
    Counts[static_cast<std::size_t>(Turn)] = Count;
  });
  double Sum = 0;
  std::size_t Count = 0;
  for (int Turn = 0; Turn < TurnCount; ++Turn) {
    Sum += Sums[static_cast<std::size_t>(Turn)];
    Count += Counts[static_cast<std::size_t>(Turn)];
  }
  return Count ? Sum / static_cast<double>(Count) : 0;
}

// RobustMisfit of the first stage's model with Sound.
inline double PixelMisfit(const TPictureModel& Model, const TTrackPixels& Track, const std::vector<double>& Sound,
                          const TZoneMask& Zones = EveryZone, bool HeldOutOnly = false) {
  return RobustMisfit(Track, Zones, HeldOutOnly, 1, [&](int Turn, std::size_t At) {
    return PredictedGrey(Model, Turn, Track.Pixels[At], Sound);
  });
}
