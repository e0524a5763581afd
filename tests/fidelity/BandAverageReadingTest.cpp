// Sound read along the measured spiral of damaged pictures, scored against
// the sound that was drawn.
#include <gtest/gtest.h>

#include <cmath>

#include "DamagedPicture.h"
#include "fidelity/BandAverageReading.h"
#include "fidelity/DamagedGeometry.h"
#include "platform/RowTable.h"
#include "tests/support/SoundSnr.h"

namespace {

// Draws a seeded sound as a spiral, damages the picture, measures the spiral's geometry and reads
// the sound back across the bands with it. Each case pairs one kind of damage with the lowest
// signal-to-noise ratio, in dB, that the reading may reach.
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
  // Stops at the first sample left as NaN, before the ratio is taken over the whole sound.
  for (const double Sample : Read) ASSERT_FALSE(std::isnan(Sample));
  const double Snr = SnrOf(Sound, Read);
  EXPECT_GE(Snr, GetParam().LeastSnr);
}

// The floor drops from 17.5 for the untouched drawing to 16.5 for a resize or a turn, and to 16
// where JPEG is involved. The last argument makes Name the test's suffix, so names must be unique
// and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Pictures, BandAverageReading,
    testing::Values(TCase{"Drawn", {}, 17.5}, TCase{"Resized090", {.Scale = 0.9}, 16.5},
                    TCase{"Resized110", {.Scale = 1.1}, 16.5}, TCase{"Turned5", {.TurnDegrees = 5}, 16.5},
                    TCase{"Jpeg75", {.JpegQuality = 75}, 16},
                    TCase{"AllAtOnce", {.Scale = 0.95, .TurnDegrees = 3, .JpegQuality = 85}, 16}),
    [](const testing::TestParamInfo<TCase>& Info) { return Info.param.Name; });

}  // namespace
