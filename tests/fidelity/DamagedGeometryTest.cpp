// The spiral's geometry measured from damaged pictures against the damage
// done to them: centre within 0.01 px, scale within 1e-5, start within half
// a sample (half of 360/11025 degrees).
#include <gtest/gtest.h>

#include <cmath>

#include "DamagedPicture.h"
#include "fidelity/DamagedGeometry.h"
#include "platform/Exceptions.h"
#include "platform/RowTable.h"

namespace {

// Measures the spiral in damaged pictures and holds the result against the geometry known from the
// damage, then checks that OnDrawnGrid accepts just the pictures that were neither resized nor
// turned. Pictures without a spiral must end in ESpiralGeometryError with a given message. This
// tolerance, about 0.0163 degrees, is half the angle between two samples at 11025 to the turn.
constexpr double HalfSampleDegrees = 0.5 * 360.0 / 11025;

struct TCase {
  const char* Name;
  TDamage Damage;
  int TrackWidth = 5;
};

class DamagedGeometry : public testing::TestWithParam<TCase> {};

TEST_P(DamagedGeometry, MatchesTheDamageDone) {
  const TCase& Case = GetParam();
  TSpiralLayout Layout;
  Layout.TrackWidth = Case.TrackWidth;
  TDamagedPicture Damaged = DamagedSpiral(TestSound(7), Layout, Case.Damage);
  const TRowTable Rows(Damaged.Picture);
  const TMeasuredGeometry Measured = MeasureSpiral(Rows.View(Damaged.Picture));
  const TTrueGeometry& Truth = Damaged.Truth;
  EXPECT_NEAR(Measured.Centre.Row, Truth.CentreRow, 0.01);
  EXPECT_NEAR(Measured.Centre.Column, Truth.CentreColumn, 0.01);
  EXPECT_NEAR(Measured.Scale(), Truth.Scale, 1e-5);
  // The remainder folds the difference into -180 to 180, so bearings of 359.99 and 0 differ by
  // 0.01 and not by nearly a whole turn.
  EXPECT_NEAR(std::remainder(Measured.StartBearing - Truth.StartBearing, 360.0), 0, HalfSampleDegrees);
  // Widths and radii are measured in the damaged picture's pixels; dividing by the true scale
  // brings them back to drawn pixels. A 5 pixel band resized by 0.95 measures about 4.75.
  EXPECT_NEAR(Measured.BandWidth / Truth.Scale, Case.TrackWidth, 0.25);
  // The outer edge lies half a band beyond the middle pixel: 954 + 2 = 956 at width 5, and 955.5
  // at width 4.
  EXPECT_NEAR(Measured.OuterRadius / Truth.Scale, 954 + (Case.TrackWidth - 1) / 2.0, 0.05);

  // Only a picture on the drawn pixel grid is taken for one.
  const std::optional<TMeasuredGeometry> Drawn = OnDrawnGrid(Measured);
  // Exact comparison is meant: a scale of 1.0002 or a turn of 0.05 degrees already counts as
  // resampled, while moving and JPEG do not.
  const bool Resampled = Case.Damage.Scale != 1 || Case.Damage.TurnDegrees != 0;
  ASSERT_EQ(Drawn.has_value(), !Resampled);
  if (Drawn) {
    // No tolerance here: once a picture is taken as drawn, its centre and band width must be the
    // drawn values themselves.
    EXPECT_EQ(Drawn->Centre.Row, Truth.CentreRow);
    EXPECT_EQ(Drawn->Centre.Column, Truth.CentreColumn);
    EXPECT_EQ(Drawn->BandWidth, Case.TrackWidth);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, DamagedGeometry,
    testing::Values(TCase{"Drawn", {}}, TCase{"Resized090", {.Scale = 0.9}},
                    TCase{"Resized105", {.Scale = 1.05}}, TCase{"Turned2", {.TurnDegrees = 2}},
                    TCase{"TurnedBack5", {.TurnDegrees = -5}},
                    TCase{"Moved", {.MoveRows = 60, .MoveColumns = -90}},
                    TCase{"MovedOuterStartCutOff", {.MoveColumns = 100}},
                    TCase{"Jpeg85", {.JpegQuality = 85}},
                    TCase{"ResizedSlightly", {.Scale = 1.0002}},
                    TCase{"TurnedSlightly", {.TurnDegrees = 0.05}},
                    TCase{"Width4", {}, 4}, TCase{"Width6Jpeg95", {.JpegQuality = 95}, 6},
                    TCase{"AllAtOnce", {.Scale = 0.95, .TurnDegrees = 3, .JpegQuality = 85}}),
    [](const testing::TestParamInfo<TCase>& Info) { return Info.param.Name; });

// Fills a page with grey, all three channels alike. Spread 0 gives a flat 200; otherwise each
// pixel is darkened by 0 to Spread - 1, so a Spread of 200 gives greys from 1 to 200. Spread must
// not exceed 201, or the value would fall below 0 and wrap.
TBitmap24 Filled(int Width, int Height, std::uint64_t Seed, int Spread) {
  TBitmap24 Picture;
  Picture.SetWidth(Width);
  Picture.SetHeight(Height);
  std::uint64_t State = Seed;
  for (int Row = 0; Row < Height; ++Row)
    for (int Column = 0; Column < Width; ++Column) {
      // Unsigned overflow wraps by definition, so a seed gives the same grain on each platform.
      // The grey is taken from the high bits, as the low bits of such a generator repeat after
      // short periods.
      State = State * 6364136223846793005ull + 1442695040888963407ull;
      std::fill_n(Picture.ScanLine(Row) + 3 * Column, 3,
                  static_cast<std::uint8_t>(200 - (Spread ? (State >> 33) % Spread : 0)));
    }
  return Picture;
}

// A blank page, grain with dark specks all over, and a disc with nothing
// around it each end in the system's own message, never a hang.
TEST(DamagedGeometry, PicturesWithoutASpiralAreRefused) {
  TBitmap24 Blank = Filled(300, 200, 1, 0);
  TBitmap24 Grain = Filled(300, 200, 2, 200);
  TBitmap24 Disc = Filled(600, 600, 3, 0);
  // The dark shape is a black square of 100 by 100 pixels in the middle of the page: enough to be
  // found as a disc, but with no bands around it.
  for (int Row = 250; Row < 350; ++Row)
    for (int Column = 250; Column < 350; ++Column) std::fill_n(Disc.ScanLine(Row) + 3 * Column, 3, 0);
  const struct {
    TBitmap24* Picture;
    TMessage Message;
  } Cases[] = {{&Blank, TMessage::NoSpiralDisc}, {&Grain, TMessage::NoSpiralBands},
               {&Disc, TMessage::NoSpiralBands}};
  for (const auto& Case : Cases) {
    const TRowTable Rows(*Case.Picture);
    try {
      MeasureSpiral(Rows.View(*Case.Picture));
      // Reached when nothing was thrown. An exception of another type passes the handler below and
      // fails the test through the framework.
      ADD_FAILURE() << "measured a spiral in " << Case.Picture->Width() << " x " << Case.Picture->Height();
    } catch (const ESpiralGeometryError& Error) {
      EXPECT_EQ(Error.what(), MessageText(Case.Message));
    }
  }
}

}  // namespace
