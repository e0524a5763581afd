// Sound read along the measured spiral of damaged pictures, scored against
// the sound that was drawn: SNR = 10 log10(sum (x - mean x)^2 / sum (y - x)^2).
#include <gtest/gtest.h>

#include <cmath>

#include "DamagedPicture.h"
#include "fidelity/BandAverageReading.h"
#include "fidelity/DamagedGeometry.h"
#include "platform/RowTable.h"

namespace {

double SnrOf(const std::vector<double>& Read, const std::vector<std::uint8_t>& Drawn) {
  double Mean = 0;
  for (const std::uint8_t Sample : Drawn) Mean += Sample;
  Mean /= Drawn.size();
  double Signal = 0, Error = 0;
  for (std::size_t At = 0; At < Drawn.size(); ++At) {
    Signal += (Drawn[At] - Mean) * (Drawn[At] - Mean);
    Error += (Read[At] - Drawn[At]) * (Read[At] - Drawn[At]);
  }
  return 10 * std::log10(Signal / Error);
}

struct TCase {
  const char* Name;
  TDamage Damage;
  double LeastSnr;
};

class BandAverageReading : public testing::TestWithParam<TCase> {};

TEST_P(BandAverageReading, RecoversTheDrawnSound) {
  const std::vector<std::uint8_t> Sound = TestSound(11);
  TDamagedPicture Damaged = DamagedSpiral(Sound, TSpiralLayout{}, GetParam().Damage);
  const TRowTable Rows(Damaged.Picture);
  const TRasterView View = Rows.View(Damaged.Picture);
  const std::vector<double> Read = ReadAcrossBands(View, MeasureSpiral(View));
  for (const double Sample : Read) ASSERT_FALSE(std::isnan(Sample));
  const double Snr = SnrOf(Read, Sound);
  EXPECT_GE(Snr, GetParam().LeastSnr);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, BandAverageReading,
    testing::Values(TCase{"Drawn", {}, 17.5}, TCase{"Resized090", {.Scale = 0.9}, 16.5},
                    TCase{"Resized110", {.Scale = 1.1}, 16.5}, TCase{"Turned5", {.TurnDegrees = 5}, 16.5},
                    TCase{"Jpeg75", {.JpegQuality = 75}, 16},
                    TCase{"AllAtOnce", {.Scale = 0.95, .TurnDegrees = 3, .JpegQuality = 85}, 16}),
    [](const testing::TestParamInfo<TCase>& Info) { return Info.param.Name; });

}  // namespace
