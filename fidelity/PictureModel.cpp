/*
 * Builds the kernels along the track and the profiles across it, and puts them together into a
 * first model for each zone. A kernel keeps its weights in bins of two widths; Update spreads them
 * over even eighths of a sample and lists the samples each anchor sees. At, Gain, Centroid and the
 * tap lists read that spread copy, so they show changed weights only after Update.
 */
#include "fidelity/PictureModel.h"

#include <algorithm>
#include <cmath>
#include <numbers>


namespace {

// How far a pixel's kernel reaches along the track, in pixels of arc: the
// pixel, a resampling filter's lobes and a blur's tail.
constexpr double FootprintPixels = 2.5;
constexpr double LeastReach = 2, MostReach = 15;  // samples; the solve takes 32 lags
constexpr double StartInset = 0.5;     // pixels
// Of the kernel's largest weight: less changes a grey by under a hundredth
// of a level.
constexpr double NegligibleWeight = 1e-4;
// Eight places of the anchor between two samples.
constexpr int AnchorPhases = 8;

// The middle turn stands for the whole zone: zone 1 holds turns 5 to 9 and is measured at turn 7.
double ZoneRadius(const TMeasuredGeometry& Frame, int Zone) {
  const int Middle = Zone * TurnsPerZone + TurnsPerZone / 2;
  return Frame.MiddleAt(Middle, 0.5);
}

// The kernel's reach in samples: the footprint over the arc one sample spans.
double ZoneReach(const TMeasuredGeometry& Frame, int Zone) {
  // Inner zones have less arc to a sample and so reach over more samples: 0.5 pixels a sample
  // gives 5, while 0.1 would give 25 and is held to 15.
  const double PixelsPerSample = 2 * std::numbers::pi * ZoneRadius(Frame, Zone) / TurnSamples;
  return std::clamp(FootprintPixels / PixelsPerSample, LeastReach, MostReach);
}

// Sums Weigh over the samples around an anchor, averaged over eight anchors from -0.4375 to
// 0.4375, or taken at 0 alone for whole ones. The half step in the phase keeps each lookup in the
// middle of an eighth, away from the bins' edges.
template <class TWeigh>
double OverAnchors(const TAlongKernel& Along, bool WholeAnchors, TWeigh&& Weigh) {
  const int Phases = WholeAnchors ? 1 : AnchorPhases;
  double Sum = 0;
  for (int Phase = 0; Phase < Phases; ++Phase) {
    const double At = WholeAnchors ? 0 : (Phase + 0.5) / Phases - 0.5;
    const auto Reach = static_cast<int>(std::ceil(Along.Reach())) + 1;
    for (int Sample = -Reach; Sample <= Reach; ++Sample) Sum += Weigh(Sample - At, Along.At(Sample - At));
  }
  return Sum / Phases;
}

}  // namespace

// The reach is rounded up to a half sample, so that the coarse bins fill what lies outside the
// fine ones exactly: 2.2 becomes 2.5.
TAlongKernel::TAlongKernel(double Reach)
    : FReach(std::max(FineReach, std::ceil(Reach * CoarsePerSample) / CoarsePerSample)),
      FSupportLow(-FReach),
      FSupportHigh(FReach) {
  const int Coarse = CoarseBins();
  FWeights.assign(static_cast<std::size_t>(2 * Coarse + FineBins), 0);
  const auto Eighths = static_cast<int>(std::lround(2 * FReach * FinePerSample));
  const int FineFirst = static_cast<int>(std::lround((FReach - FineReach) * FinePerSample));
  constexpr int EighthsPerCoarse = FinePerSample / CoarsePerSample;
  // For a reach of 2.5 there are 40 eighths: 0 to 7 share coarse bins 0 and 1, 8 to 31 have fine
  // bins 2 to 25, and 32 to 39 share bins 26 and 27.
  for (int Eighth = 0; Eighth < Eighths; ++Eighth)
    FBinOfEighth.push_back(Eighth < FineFirst              ? Eighth / EighthsPerCoarse
                           : Eighth < FineFirst + FineBins ? Coarse + (Eighth - FineFirst)
                                                           : Coarse + FineBins + (Eighth - FineFirst - FineBins) / EighthsPerCoarse);
  // These lists depend on the reach alone, so they are made once, after FBinOfEighth is filled;
  // Update remakes only the weighted ones.
  for (int Anchor = 0; Anchor < FinePerSample; ++Anchor)
    ForEachEighthSeen(Anchor, [&](std::int32_t Offset, std::size_t Eighth) {
      FBinTaps[static_cast<std::size_t>(Anchor)].push_back({Offset, FBinOfEighth[Eighth]});
    });
  Update();
}

template <class TVisit>
void TAlongKernel::ForEachEighthSeen(int AnchorEighth, TVisit&& Visit) const {
  const auto ReachEighths = static_cast<std::int32_t>(std::lround(FReach * FinePerSample));
  const auto Eighths = static_cast<std::int32_t>(FBinOfEighth.size());
  const auto Farthest = static_cast<std::int32_t>(std::ceil(FReach)) + 1;
  for (std::int32_t Offset = -Farthest; Offset <= Farthest; ++Offset) {
    // With a reach of 2 and AnchorEighth 3, offset 0 falls in eighth 16 - 3 = 13, the stretch from
    // -0.375 to -0.25; offset -2 gives -3 and is skipped.
    const std::int32_t Eighth = FinePerSample * Offset + ReachEighths - AnchorEighth;
    if (Eighth >= 0 && Eighth < Eighths) Visit(Offset, static_cast<std::size_t>(Eighth));
  }
}

void TAlongKernel::Update() {
  FSeen.resize(FBinOfEighth.size());
  double Largest = 0;
  for (std::size_t Eighth = 0; Eighth < FSeen.size(); ++Eighth) {
    FSeen[Eighth] = FWeights[static_cast<std::size_t>(FBinOfEighth[Eighth])];
    Largest = std::max(Largest, std::abs(FSeen[Eighth]));
  }
  // The ends start crossed over, so a kernel without weights is recognised below and gets an empty
  // support at 0.
  FSupportLow = FReach;
  FSupportHigh = -FReach;
  for (std::size_t Eighth = 0; Eighth < FSeen.size(); ++Eighth) {
    double& Weight = FSeen[Eighth];
    // Only the spread copy is cut; the bin keeps its small weight for whoever reads it by index.
    if (std::abs(Weight) < NegligibleWeight * Largest) Weight = 0;
    if (Weight == 0) continue;
    const double Low = -FReach + static_cast<double>(Eighth) / FinePerSample;
    FSupportLow = std::min(FSupportLow, Low);
    FSupportHigh = std::max(FSupportHigh, Low + 1.0 / FinePerSample);
  }
  if (FSupportLow > FSupportHigh) FSupportLow = FSupportHigh = 0;
  for (int Anchor = 0; Anchor < FinePerSample; ++Anchor) {
    std::vector<TTap>& Taps = FTaps[static_cast<std::size_t>(Anchor)];
    Taps.clear();
    ForEachEighthSeen(Anchor, [&](std::int32_t Offset, std::size_t Eighth) {
      if (FSeen[Eighth] != 0) Taps.push_back({Offset, FSeen[Eighth]});
    });
  }
}

double TAlongKernel::BinWidth(int Bin) const {
  const int Coarse = CoarseBins();
  const bool Fine = Bin >= Coarse && Bin < Coarse + FineBins;
  return Fine ? 1.0 / FinePerSample : 1.0 / CoarsePerSample;
}

// With a reach of 2.5, bin 0 has its middle at -2.25, bin 2, the first fine one, at -1.4375, and
// bin 26 at 1.75.
double TAlongKernel::BinMiddle(int Bin) const {
  const int Coarse = CoarseBins();
  if (Bin < Coarse) return -FReach + (Bin + 0.5) / CoarsePerSample;
  if (Bin < Coarse + FineBins) return -FineReach + (Bin - Coarse + 0.5) / FinePerSample;
  return FineReach + (Bin - Coarse - FineBins + 0.5) / CoarsePerSample;
}

// Eight fine bins in a row get 1, so any anchor well inside the sound sees exactly one sample, at
// full weight.
void TAlongKernel::SetBox() {
  for (int Bin = 0; Bin < Bins(); ++Bin) {
    const double Middle = BinMiddle(Bin);
    FWeights[static_cast<std::size_t>(Bin)] = Middle >= -0.5 && Middle < 0.5 ? 1 : 0;
  }
  Update();
}

// Only the eighth from 0 to 0.125 has weight, which suits anchors on whole samples: Gain is 1 over
// those, but 1/8 over anchors between samples.
void TAlongKernel::SetCopy() {
  std::fill(FWeights.begin(), FWeights.end(), 0);
  FWeights[static_cast<std::size_t>(BinOf(0))] = 1;
  Update();
}

double TAlongKernel::Gain(bool WholeAnchors) const {
  return OverAnchors(*this, WholeAnchors, [](double, double Weight) { return Weight; });
}

double TAlongKernel::Centroid(bool WholeAnchors) const {
  const double Sum = Gain(WholeAnchors);
  if (Sum == 0) return 0;
  return OverAnchors(*this, WholeAnchors, [](double Offset, double Weight) { return Offset * Weight; }) / Sum;
}

// The reach is rounded outward to quarter pixels: a band of 3 and a reach of 1.1 give a half of
// 2.75 and 22 bins. Noise starts at 1 because AnchorOf divides by it.
TAcrossProfile::TAcrossProfile(double BandWidth, double Reach)
    : FHalf(BandWidth / 2 + std::ceil(Reach * PerPixel) / PerPixel) {
  FWeights.assign(static_cast<std::size_t>(std::lround(2 * FHalf * PerPixel)), 0);
  FNoise.assign(FWeights.size(), 1);
}

void TAcrossProfile::SetHardEdges(double BandWidth) {
  for (int Bin = 0; Bin < Bins(); ++Bin)
    FWeights[static_cast<std::size_t>(Bin)] = std::abs(BinMiddle(Bin)) < BandWidth / 2 ? 1 : 0;
}

void TAcrossProfile::SetEmpty() { std::fill(FWeights.begin(), FWeights.end(), 0); }

void TAcrossProfile::SetNoise(double Power) { std::fill(FNoise.begin(), FNoise.end(), Power); }

TPictureModel StartingModel(const TMeasuredGeometry& Frame, const TTrackPixels& Track, TDrawingAnchor Anchor) {
  TPictureModel Model;
  Model.Frame = Frame;
  Model.Anchor = Anchor;
  Model.Gap = Track.GapGrey;
  for (int Zone = 0; Zone < ZoneCount; ++Zone) {
    TZoneModel& Part = Model.Zones[static_cast<std::size_t>(Zone)];
    // A new kernel or profile starts with zero weights, so each must be in place before its shape
    // or noise is set.
    Part.Along = TAlongKernel(ZoneReach(Frame, Zone));
    if (Anchor == TDrawingAnchor::PixelCentre)
      Part.Along.SetBox();
    else
      Part.Along.SetCopy();
    for (TAcrossProfile& Profile : Part.Across) Profile = TAcrossProfile(Frame.BandWidth, Track.Reach);
    // The first reading takes the pixels well inside the band, which a
    // blur or a stroke's edge leaves as they were.
    Part.Across[0].SetHardEdges(Frame.BandWidth - 2 * StartInset);
    // AnchorOf picks this profile for pixels no ray lands on; while it is empty they are predicted
    // as plain gap.
    Part.Across[1].SetEmpty();
    // Squared to a power, then floored: a sigma of 2 gives 4, one of 0.2 gives 1/12.
    Part.NoisePower = std::max(Track.GrainSigma * Track.GrainSigma, LeastNoise);
    for (TAcrossProfile& Profile : Part.Across) Profile.SetNoise(Part.NoisePower);
  }
  return Model;
}
