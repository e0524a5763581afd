// The pixels' normal equations: a pixel p with kernel weights w(j) on the
// samples j it reaches, its zone's grain power q and grey v says
//   sum_j w(j) x(j) = v - gap - sum_j w(j) (20 - gap)
// with variance q, so it adds w(j) w(k) / q to entry (j, k) of the normal
// matrix and w(j) times its right side over q to entry j of the right. A
// turn's pixels reach only the turn's samples and a kernel's reach beyond,
// so the even turns are added at once on the pool's threads, then the odd
// ones, each turn by one thread in pixel order: the same sums on every run.
// A pixel's weight is its trust over its bin's grain power.
#include "fidelity/ModelSolve.h"

#include <algorithm>
#include <cmath>

#include "fidelity/SharedSolve.h"
#include "platform/WorkerPool.h"

namespace {

// The most samples apart that one pixel's kernel sees: a sharp drawing's
// pixels see one or two, so its normal matrix is nearly diagonal.
int StoredLagsFor(const TPictureModel& Model) {
  double Span = 0;
  for (const TZoneModel& Part : Model.Zones) Span = std::max(Span, Part.Along.SupportHigh() - Part.Along.SupportLow());
  return std::min(TSoundData::Lags, static_cast<int>(std::ceil(Span)));
}

void AddTurn(const TPictureModel& Model, const TTrackPixels& Track, const TPixelTrust& Trust, int Turn,
             TSoundData& Data) {
  const TZoneModel& Part = Model.Zones[static_cast<std::size_t>(ZoneOf(Turn))];
  for (std::size_t At = Track.TurnStart[Turn]; At < Track.TurnStart[Turn + 1]; ++At) {
    const TTrackPixel& Pixel = Track.Pixels[At];
    const TPixelAnchor Anchor = AnchorOf(Model, Part, Pixel);
    const double Across = Anchor.Across;
    const double Information = Anchor.Information * Trust[At];
    const TAlongKernel::TPlace Place = Part.Along.PlaceOf(Anchor.At);
    if (Across == 0 || Information == 0 || !Place.Near) continue;
    // The taps that land on the sound.
    const std::vector<TAlongKernel::TTap>& Taps = Part.Along.TapsAt(Place.Eighth);
    std::size_t First = 0, End = Taps.size();
    while (First < End && Place.Whole + Taps[First].Offset < 0) ++First;
    while (End > First && Place.Whole + Taps[End - 1].Offset >= SoundSamples) --End;
    double Target = Pixel.Value - Model.Gap;
    for (std::size_t Tap = First; Tap < End; ++Tap) Target -= Across * Taps[Tap].Weight * (SampleGreyBias - Model.Gap);
    for (std::size_t Row = First; Row < End; ++Row) {
      const auto Sample = static_cast<std::size_t>(Place.Whole + Taps[Row].Offset);
      const double Weight = Across * Taps[Row].Weight;
      Data.Right[Sample] += Information * Weight * Target;
      for (std::size_t Column = First; Column <= Row; ++Column) {
        const int Lag = Taps[Row].Offset - Taps[Column].Offset;
        if (Lag > Data.StoredLags) continue;
        Data.Entry(Sample, Lag) += static_cast<float>(Information * Weight * (Across * Taps[Column].Weight));
      }
    }
  }
}

// Straight lines between the shown neighbours; the ends repeat the nearest
// shown sample.
void FillLinear(std::vector<double>& Sound, const std::vector<std::uint8_t>& Shown) {
  const auto Count = static_cast<std::ptrdiff_t>(Sound.size());
  std::ptrdiff_t Previous = -1;
  for (std::ptrdiff_t At = 0; At <= Count; ++At) {
    if (At < Count && !Shown[At]) continue;
    const double From = Previous >= 0 ? Sound[Previous] : (At < Count ? Sound[At] : 128.0);
    const double To = At < Count ? Sound[At] : From;
    for (std::ptrdiff_t Gap = Previous + 1; Gap < At; ++Gap)
      Sound[Gap] = From + (To - From) * static_cast<double>(Gap - Previous) / static_cast<double>(At - Previous);
    Previous = At;
  }
}

}  // namespace

TSoundData PixelData(const TPictureModel& Model, const TTrackPixels& Track, const TPixelTrust& Trust,
                     const TZoneMask& Zones) {
  TSoundData Data(SoundSamples, StoredLagsFor(Model));
  for (int Parity = 0; Parity < 2; ++Parity)
    TWorkerPool::Shared().RunInPieces(TurnCount / 2, 1, [&](int, std::int32_t Pair, std::int32_t) {
      const int Turn = 2 * Pair + Parity;
      if (Zones[static_cast<std::size_t>(ZoneOf(Turn))]) AddTurn(Model, Track, Trust, Turn, Data);
    });
  return Data;
}

std::vector<double> FirstReading(const TSoundData& Data, long& Held) {
  std::vector<double> Sound(SoundSamples, 0);
  std::vector<std::uint8_t> Shown(SoundSamples, 0);
  Held = 0;
  for (std::size_t Sample = 0; Sample < Sound.size(); ++Sample) {
    const double Diagonal = Data.Entry(Sample, 0);
    if (!(Diagonal > 0)) continue;
    Sound[Sample] = Data.Right[Sample] / Diagonal;
    Shown[Sample] = 1;
    ++Held;
  }
  if (Held > 0) FillLinear(Sound, Shown);
  return Sound;
}

void SolveSound(const TPictureModel& Model, const TTrackPixels& Track, const TPixelTrust& Trust,
                std::vector<double>& Sound, bool StartIsReading) {
  SolveMostProbableShared(Sound, PixelData(Model, Track, Trust), StartIsReading);
}
