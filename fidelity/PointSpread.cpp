// What every pixel of a blurred picture says about the sound.
//
// Model: the picture was drawn sharp (each band pixel its sample plus the
// red bias, every other pixel the gap grey), then blurred by a normalised
// Gaussian footprint sampled on the pixel grid, separable by rows and
// columns, and then grained. A pixel is thus a known weighted sum of the
// samples its footprint reaches plus the gap grey of the rest, plus grain:
// a linear view of the sound that edge pixels take part in as much as
// inner ones. The footprint's width is the one whose blur of the sharp
// drawing of a first estimate leaves the smallest residual against the
// picture, each pixel's miss capped so that where the first estimate is
// poor it does not pass for a wider blur; each pixel then adds its row to weighted least squares in the
// samples. A pixel whose footprint reaches samples too far apart (two turns
// at once) is left out, which keeps the equations banded.
#include "fidelity/PointSpread.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "fidelity/BandReading.h"
#include "platform/GaussianKernel.h"

namespace {

// A pixel the first estimate misses by more than this (grey levels) counts
// no more, so that where it is poor it does not favour a wide blur.
constexpr double LargestMiss = 16;
constexpr double Widths[] = {0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0, 1.2};

int RadiusOf(const std::vector<double>& Kernel) { return static_cast<int>(Kernel.size() / 2); }

// The sharp drawing of Estimate over the owners' part of the picture.
std::vector<float> SharpDrawing(const TOwners& Owners, const std::vector<double>& Estimate, double GapLevel) {
  std::vector<float> Drawing(Owners.Sample.size());
  for (std::size_t At = 0; At < Drawing.size(); ++At)
    Drawing[At] = static_cast<float>(Owners.Sample[At] == Unowned ? GapLevel
                                                                  : Estimate[static_cast<std::size_t>(Owners.Sample[At])] + RedBias);
  return Drawing;
}

// Marks the pixels with some owned pixel at most Reach rows and Reach
// columns away: the others see only the gap grey through any footprint that
// reaches no further.
std::vector<std::uint8_t> NearOwned(const TOwners& Owners, int Reach) {
  const std::int32_t Rows = Owners.Rows, Columns = Owners.Columns;
  // Along one line of Count pixels Step apart: Near of each pixel within
  // Reach of a Marked one.
  const auto Spread = [Reach](const std::uint8_t* Marked, std::uint8_t* Near, std::int32_t Count, std::size_t Step) {
    std::int32_t Last = -Reach - 1;
    for (std::int32_t At = 0; At < Count; ++At) {
      if (Marked[At * Step]) Last = At;
      Near[At * Step] = At - Last <= Reach;
    }
    Last = Count + Reach;
    for (std::int32_t At = Count - 1; At >= 0; --At) {
      if (Marked[At * Step]) Last = At;
      Near[At * Step] |= Last - At <= Reach;
    }
  };
  std::vector<std::uint8_t> Owned(Owners.Sample.size()), Across(Owned.size()), Near(Owned.size());
  for (std::size_t At = 0; At < Owned.size(); ++At) Owned[At] = Owners.Sample[At] != Unowned;
  for (std::int32_t Row = 0; Row < Rows; ++Row) {
    const std::size_t Start = static_cast<std::size_t>(Row) * static_cast<std::size_t>(Columns);
    Spread(&Owned[Start], &Across[Start], Columns, 1);
  }
  for (std::int32_t Column = 0; Column < Columns; ++Column)
    Spread(&Across[static_cast<std::size_t>(Column)], &Near[static_cast<std::size_t>(Column)], Rows,
           static_cast<std::size_t>(Columns));
  return Near;
}

// The squared difference between the picture and Drawing blurred by
// Kernel, over the pixels at least Margin inside the drawn part and Near
// the drawing (the others add the same whatever the footprint, as long as
// it reaches no further than Margin).
double BlurResidual(const TRasterView& Source, const TOwners& Owners, const std::vector<float>& Drawing,
                    const std::vector<std::uint8_t>& Near, const std::vector<double>& Kernel, int Margin) {
  const int Radius = RadiusOf(Kernel);
  const std::int32_t Rows = Owners.Rows, Columns = Owners.Columns;
  std::vector<float> Across(Drawing.size(), 0);
  for (std::int32_t Row = 0; Row < Rows; ++Row)
    for (std::int32_t Column = Radius; Column < Columns - Radius; ++Column) {
      double Sum = 0;
      const float* Line = &Drawing[static_cast<std::size_t>(Row) * Columns + Column - Radius];
      for (std::size_t Tap = 0; Tap < Kernel.size(); ++Tap) Sum += Kernel[Tap] * Line[Tap];
      Across[static_cast<std::size_t>(Row) * Columns + Column] = static_cast<float>(Sum);
    }
  double Residual = 0;
  for (std::int32_t Row = Margin; Row < Rows - Margin; ++Row) {
    const std::uint8_t* Line = Source.Rows[Owners.FirstRow + Row];
    for (std::int32_t Column = Margin; Column < Columns - Margin; ++Column) {
      if (!Near[static_cast<std::size_t>(Row) * Columns + Column]) continue;
      double Sum = 0;
      for (int Tap = -Radius; Tap <= Radius; ++Tap)
        Sum += Kernel[static_cast<std::size_t>(Tap + Radius)] *
               Across[static_cast<std::size_t>(Row + Tap) * Columns + Column];
      const double Difference = Line[3 * static_cast<std::size_t>(Owners.FirstColumn + Column) + 2] - Sum;
      Residual += std::min(Difference * Difference, LargestMiss * LargestMiss);
    }
  }
  return Residual;
}

// One pixel's row: the samples its footprint reaches with their weights,
// each sample once, and the share of the footprint they take.
struct TPixelRow {
  std::vector<std::pair<std::int32_t, double>> Weights;
  double Owned = 0;
  void Clear() {
    Weights.clear();
    Owned = 0;
  }
  void Add(std::int32_t Sample, double Weight) {
    Owned += Weight;
    for (auto& [Seen, Sum] : Weights)
      if (Seen == Sample) {
        Sum += Weight;
        return;
      }
    Weights.emplace_back(Sample, Weight);
  }
  // False when the samples span too far for the banded equations.
  bool Banded() const {
    const auto [Least, Most] = std::minmax_element(Weights.begin(), Weights.end());
    return Most->first - Least->first <= TSoundData::Lags;
  }
  // What the gap grey and the bias add to the pixel.
  double Constant(double GapLevel) const { return (1 - Owned) * GapLevel + Owned * RedBias; }
};

void AddPixel(TSoundData& Data, const TPixelRow& Pixel, double Seen, double GrainPower) {
  Seen /= GrainPower;
  for (std::size_t One = 0; One < Pixel.Weights.size(); ++One) {
    const auto [Sample, Weight] = Pixel.Weights[One];
    Data.Right[static_cast<std::size_t>(Sample)] += Weight * Seen;
    for (std::size_t Other = 0; Other <= One; ++Other) {
      const auto [OtherSample, OtherWeight] = Pixel.Weights[Other];
      const std::int32_t Later = std::max(Sample, OtherSample);
      Data.Entry(static_cast<std::size_t>(Later), Later - std::min(Sample, OtherSample)) +=
          static_cast<float>(Weight * OtherWeight / GrainPower);
    }
  }
}

TSoundData FootprintData(const TRasterView& Source, const TOwners& Owners, const std::vector<double>& Kernel,
                         double GapLevel, double GrainPower) {
  TSoundData Data(SoundSamples);
  const int Radius = RadiusOf(Kernel);
  const std::vector<std::uint8_t> Near = NearOwned(Owners, Radius);
  TPixelRow Pixel;
  for (std::int32_t Row = Radius; Row < Owners.Rows - Radius; ++Row) {
    const std::uint8_t* Line = Source.Rows[Owners.FirstRow + Row];
    for (std::int32_t Column = Radius; Column < Owners.Columns - Radius; ++Column) {
      if (!Near[static_cast<std::size_t>(Row) * Owners.Columns + Column]) continue;
      Pixel.Clear();
      for (int Down = -Radius; Down <= Radius; ++Down) {
        const std::int32_t* Owner =
            &Owners.Sample[static_cast<std::size_t>(Row + Down) * Owners.Columns + Column - Radius];
        const double DownWeight = Kernel[static_cast<std::size_t>(Down + Radius)];
        for (std::size_t Tap = 0; Tap < Kernel.size(); ++Tap)
          if (Owner[Tap] != Unowned) Pixel.Add(Owner[Tap], DownWeight * Kernel[Tap]);
      }
      if (Pixel.Weights.empty() || !Pixel.Banded()) continue;
      const double Value = Line[3 * static_cast<std::size_t>(Owners.FirstColumn + Column) + 2];
      AddPixel(Data, Pixel, Value - Pixel.Constant(GapLevel), GrainPower);
    }
  }
  return Data;
}

}  // namespace

TBlurredData BlurredData(const TRasterView& Source, const TSpiralGeometry& Geometry,
                         const std::vector<double>& Estimate, double GapLevel, double NoiseSigma) {
  const TOwners Owners = DrawOwners(Source, Geometry);
  const std::vector<float> Drawing = SharpDrawing(Owners, Estimate, GapLevel);
  const int Margin = RadiusOf(GaussianKernel(std::end(Widths)[-1]));
  const std::vector<std::uint8_t> Near = NearOwned(Owners, Margin);
  double BestWidth = Widths[0], BestResidual = -1;
  for (const double Width : Widths) {
    const double Residual = BlurResidual(Source, Owners, Drawing, Near, GaussianKernel(Width), Margin);
    if (BestResidual < 0 || Residual < BestResidual) {
      BestResidual = Residual;
      BestWidth = Width;
    }
  }
  return {BestWidth, FootprintData(Source, Owners, GaussianKernel(BestWidth), GapLevel, NoiseSigma * NoiseSigma)};
}
