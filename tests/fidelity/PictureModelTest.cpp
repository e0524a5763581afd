// The forward model's parts on small tracks built by hand: the kernel's
// bins and weights, a first reading that gives a copied sound back, the
// trust a stray pixel loses, and the gain the sound's silence settles.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <utility>

#include "fidelity/ModelFit.h"
#include "fidelity/ModelSolve.h"
#include "fidelity/PictureSampling.h"

namespace {

TEST(AlongKernel, BinsAreFineNearTheAnchorAndWeighAsSet) {
  TAlongKernel Kernel(4);
  EXPECT_EQ(Kernel.BinOf(-4.01), -1);
  EXPECT_EQ(Kernel.BinOf(4), -1);
  // Half samples out to the reach, eighths within a sample and a half.
  EXPECT_EQ(Kernel.BinOf(-3.9), Kernel.BinOf(-3.6));
  EXPECT_NE(Kernel.BinOf(-3.6), Kernel.BinOf(-3.4));
  EXPECT_EQ(Kernel.BinOf(0.01), Kernel.BinOf(0.12));
  EXPECT_NE(Kernel.BinOf(0.12), Kernel.BinOf(0.13));
  EXPECT_DOUBLE_EQ(Kernel.BinWidth(Kernel.BinOf(0)), 0.125);
  EXPECT_DOUBLE_EQ(Kernel.BinWidth(Kernel.BinOf(3)), 0.5);

  Kernel.SetBox();
  EXPECT_DOUBLE_EQ(Kernel.Gain(false), 1);
  EXPECT_NEAR(Kernel.Centroid(false), 0, 1e-12);
  EXPECT_EQ(Kernel.At(-0.5), 1);
  EXPECT_EQ(Kernel.At(0.5), 0);
  EXPECT_DOUBLE_EQ(Kernel.SupportLow(), -0.5);
  EXPECT_DOUBLE_EQ(Kernel.SupportHigh(), 0.5);

  Kernel.SetCopy();
  EXPECT_DOUBLE_EQ(Kernel.Gain(true), 1);
  EXPECT_EQ(Kernel.At(0), 1);
  EXPECT_EQ(Kernel.At(1), 0);

  // A weight too small to change a grey leaves the kernel's support.
  Kernel[Kernel.BinOf(3)] = 1e-6;
  Kernel.Update();
  EXPECT_EQ(Kernel.At(3), 0);
  EXPECT_DOUBLE_EQ(Kernel.SupportHigh(), 0.125);
}

// The samples a pixel finds in its kernel's lists against the kernel asked
// sample by sample: anchors on and between eighths, either side of a whole
// sample, and near the sound's ends, where the lists stop at its samples.
TEST(AlongKernel, APixelsListedSamplesAreTheKernelAtEach) {
  TAlongKernel Kernel(4);
  for (int Bin = 0; Bin < Kernel.Bins(); ++Bin) Kernel[Bin] = Bin % 5 == 2 ? 0 : 1 + 0.01 * Bin;
  Kernel.Update();
  for (const double At : {0.0, 0.125, 0.3, 0.875, 0.9999, -0.3, -4.5, 77.0, 1234.0625, 1234.37,
                          SoundSamples - 0.5, SoundSamples + 3.2, SoundSamples + 6.0}) {
    std::vector<std::pair<std::int32_t, double>> Asked, Listed;
    std::vector<std::pair<std::int32_t, int>> AskedBins, ListedBins;
    for (auto Sample = static_cast<std::int32_t>(std::floor(At)) - 6; Sample <= At + 6; ++Sample) {
      if (Sample < 0 || Sample >= SoundSamples) continue;
      if (Kernel.At(Sample - At) != 0) Asked.emplace_back(Sample, Kernel.At(Sample - At));
      if (Kernel.BinOf(Sample - At) >= 0) AskedBins.emplace_back(Sample, Kernel.BinOf(Sample - At));
    }
    const TAlongKernel::TPlace Place = Kernel.PlaceOf(At);
    if (Place.Near) {
      for (const TAlongKernel::TTap& Tap : Kernel.TapsAt(Place.Eighth))
        if (Place.Whole + Tap.Offset >= 0 && Place.Whole + Tap.Offset < SoundSamples)
          Listed.emplace_back(Place.Whole + Tap.Offset, Tap.Weight);
      for (const TAlongKernel::TBinTap& Tap : Kernel.BinsAt(Place.Eighth))
        if (Place.Whole + Tap.Offset >= 0 && Place.Whole + Tap.Offset < SoundSamples)
          ListedBins.emplace_back(Place.Whole + Tap.Offset, Tap.Bin);
    }
    EXPECT_EQ(Listed, Asked) << "anchor " << At;
    EXPECT_EQ(ListedBins, AskedBins) << "anchor " << At;
  }
}

// One turn whose pixels each copy the sample nearest them, three pixels a
// sample across the band; one of them, if asked, a stray far off its grey.
TTrackPixels CopiedTrack(const std::vector<double>& Sound, std::size_t StrayAt) {
  TTrackPixels Track;
  Track.GapGrey = 40;
  for (std::int32_t Sample = 0; Sample < TurnSamples; ++Sample)
    for (const float Across : {-1.0f, 0.0f, 1.0f}) {
      const double Position = Sample + 0.3 * Across;
      Track.Pixels.push_back({Position, Across, static_cast<float>(Sound[static_cast<std::size_t>(Sample)] + 20), -1, 0,
                              false});
    }
  if (StrayAt < Track.Pixels.size()) Track.Pixels[StrayAt].Value = 250;
  Track.TurnStart.fill(Track.Pixels.size());
  Track.TurnStart[0] = 0;
  return Track;
}

TMeasuredGeometry OneTurnFrame() {
  TMeasuredGeometry Frame;
  Frame.PixelsPerTurn = DrawnPixelsPerTurn;
  Frame.BandWidth = 5;
  Frame.PlaceTurnsEvenly(956);
  return Frame;
}

std::vector<double> Tone() {
  std::vector<double> Sound(SoundSamples, 128);
  for (std::int32_t Sample = 0; Sample < TurnSamples; ++Sample)
    Sound[static_cast<std::size_t>(Sample)] = std::round(128 + 60 * std::sin(Sample * 0.01));
  return Sound;
}

TEST(PictureModel, AFirstReadingOfCopiesGivesTheirSoundBack) {
  const std::vector<double> Sound = Tone();
  const TTrackPixels Track = CopiedTrack(Sound, SIZE_MAX);
  const TPictureModel Model = StartingModel(OneTurnFrame(), Track, TDrawingAnchor::PixelCentre);
  long Shown = 0;
  const std::vector<double> Read =
      FirstReading(PixelData(Model, Track, TPixelTrust(Track.Pixels.size(), 1)), Shown);
  EXPECT_EQ(Shown, TurnSamples);
  for (std::int32_t Sample = 0; Sample < TurnSamples; ++Sample) ASSERT_NEAR(Read[Sample], Sound[Sample], 1e-9);
  EXPECT_NEAR(PixelMisfit(Model, Track, Sound), 0, 1e-12);
}

TEST(PictureModel, AStrayPixelLosesItsTrustAndTheOthersKeepTheirs) {
  const std::vector<double> Sound = Tone();
  const std::size_t Stray = 3 * 5000 + 1;
  const TTrackPixels Track = CopiedTrack(Sound, Stray);
  TPictureModel Model = StartingModel(OneTurnFrame(), Track, TDrawingAnchor::PixelCentre);
  const TPixelTrust Trust = PixelTrust(Model, Track, Sound);
  EXPECT_LT(Trust[Stray], 1e-3);
  EXPECT_GT(Trust[Stray + 1], 0.99);
  EXPECT_GT(Trust[0], 0.99);
}

// Greys blended part of the way to the gap's: the sound reads too quiet and
// too low, as strokes composited over one another do, and more so under a
// scanner's levels (a brighter gap, a gain of 0.64), where the cost is not
// convex between 1 and the gain.
TEST(PictureModel, SettlesTheGainASoundCentredOnSilenceNeeds) {
  for (const auto& [Gap, Blend] : {std::pair{40.0, 2.0 / 3}, std::pair{44.0, 0.64}}) {
    TPictureModel Model;
    Model.Gap = Gap;
    const double Pivot = Model.Gap - SampleGreyBias;
    std::vector<double> Sound = Tone();
    for (double& Sample : Sound) Sample = Pivot + (Sample - Pivot) * Blend;
    const double Gain = SettleGain(Model, Sound);
    EXPECT_NEAR(Gain, Blend, 0.01) << "gap " << Gap;
    EXPECT_NEAR(std::accumulate(Sound.begin(), Sound.end(), 0.0) / SoundSamples, 128, 1) << "gap " << Gap;
  }
}

}  // namespace

namespace {

TEST(QuickAngle, AgreesWithTheLibrarysInEveryOctant) {
  double Worst = 0;
  for (int Y = -400; Y <= 400; Y += 3)
    for (int X = -400; X <= 400; X += 7)
      Worst = std::max(Worst, std::abs(QuickAngle(Y * 0.37, X * 0.53) - std::atan2(Y * 0.37, X * 0.53)));
  EXPECT_LT(Worst, 1.2e-8);
  EXPECT_EQ(QuickAngle(0, 0), 0);
  EXPECT_DOUBLE_EQ(QuickAngle(1, 0), std::atan2(1, 0));
  EXPECT_DOUBLE_EQ(QuickAngle(0, -1), std::atan2(0, -1));
}

}  // namespace
