// The spiral's geometry measured from pictures of the family against what
// was drawn and done to them: the centre, the scale, the start, and every
// turn's band where the drawing put it, on whole columns or on the
// continuous spiral, without being told which.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "BandPlace.h"
#include "PictureFamily.h"
#include "fidelity/SpiralMeasurement.h"

namespace {

constexpr double HalfSampleDegrees = 0.5 * 360.0 / 11025;

struct TCase {
  const char* Name;
  TFamilyDrawing Drawing;
  TTurns Turns;
  TFamilyDamage Damage;
  double CentreWithin;  // pixels
};

TFamilyDamage Moved(std::int32_t Rows, std::int32_t Columns) {
  TFamilyDamage Damage = MagickWarp(TMagickFilter::Lanczos, 1, 0);
  Damage.Warp.MoveRows = Rows;
  Damage.Warp.MoveColumns = Columns;
  return Damage;
}

// A scanner's soft picture: blurred, then enlarged and turned a little,
// which dims the track end's last pixels and spreads its step.
TFamilyDamage SoftScan() {
  TFamilyDamage Damage = MagickWarp(TMagickFilter::Lanczos, 1.4, 0.6);
  Damage.Warp.SoftSigma = 0.8;
  return Damage;
}

class SpiralMeasurement : public testing::TestWithParam<TCase> {};

TEST_P(SpiralMeasurement, FindsWhatWasDrawnAndDone) {
  const TCase& Case = GetParam();
  const TFamilyPicture Picture =
      DrawFamilyPicture(FamilySound(TFamilySoundKind::Tune), Case.Drawing, 5, Case.Turns, Case.Damage);
  const TMeasuredGeometry Measured = MeasureSpiral(Picture.View());
  const TTrueGeometry& Truth = Picture.Truth;
  EXPECT_NEAR(Measured.Centre.Row, Truth.CentreRow, Case.CentreWithin);
  EXPECT_NEAR(Measured.Centre.Column, Truth.CentreColumn, Case.CentreWithin);
  EXPECT_NEAR(Measured.Scale(), Truth.Scale, 1e-4);
  EXPECT_NEAR(std::remainder(Measured.StartBearing - Truth.StartBearing, 360.0), 0, HalfSampleDegrees);
  EXPECT_NEAR(Measured.BandWidth / Truth.Scale, 5, 0.3);
  for (int Turn = 0; Turn < TurnCount; ++Turn)
    EXPECT_NEAR(Measured.TurnMiddles[Turn] / Truth.Scale, NominalMiddle(Turn, 5, Case.Turns), 0.05) << "turn " << Turn;
  // A picture as drawn, or turned by quarter turns, has the drawn scale and
  // its start to the bit.
  if (Truth.Scale == 1 && std::fmod(Truth.StartBearing, 90) == 0) {
    EXPECT_EQ(Measured.PixelsPerTurn, DrawnPixelsPerTurn);
    EXPECT_EQ(Measured.StartBearing, std::fmod(Truth.StartBearing, 360));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, SpiralMeasurement,
    testing::Values(TCase{"RaysWhole", TFamilyDrawing::Rays, TTurns::Whole, {}, 0.01},
                    TCase{"NearestContinuous", TFamilyDrawing::Nearest, TTurns::Continuous, {}, 0.01},
                    TCase{"StrokesWhole", TFamilyDrawing::Strokes, TTurns::Whole, {}, 0.01},
                    TCase{"NearestResizedByLanczos", TFamilyDrawing::Nearest, TTurns::Continuous,
                          MagickWarp(TMagickFilter::Lanczos, 0.92, 0), 0.05},
                    TCase{"RaysTurnedByImageMagick", TFamilyDrawing::Rays, TTurns::Whole,
                          MagickWarp(TMagickFilter::Mitchell, 1, -4), 0.05},
                    TCase{"NearestTurnedAQuarter", TFamilyDrawing::Nearest, TTurns::Continuous,
                          MagickWarp(TMagickFilter::Lanczos, 1, 90), 0.05},
                    TCase{"RaysTurnedAHalf", TFamilyDrawing::Rays, TTurns::Whole,
                          MagickWarp(TMagickFilter::Lanczos, 1, 180), 0.05},
                    TCase{"StrokesMovedOnTheCanvas", TFamilyDrawing::Strokes, TTurns::Continuous, Moved(60, -40),
                          0.01},
                    TCase{"NearestSoftlyScanned", TFamilyDrawing::Nearest, TTurns::Continuous, SoftScan(), 0.05},
                    TCase{"StrokesSoftlyScanned", TFamilyDrawing::Strokes, TTurns::Continuous, SoftScan(), 0.05}),
    [](const testing::TestParamInfo<TCase>& Info) { return std::string(Info.param.Name); });

}  // namespace
