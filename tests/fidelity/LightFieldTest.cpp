// The light across a picture, read from its background between a dark disc
// and bright rings of many greys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "fidelity/LightField.h"
#include "platform/Bitmap24.h"
#include "platform/RowTable.h"

namespace {

constexpr int Side = 512;

// How the light falls across the picture: a share Fall darker at the
// bottom right than at the top left.
double Light(double Row, double Column, double Fall) { return 1 - Fall * (Row + Column) / (2.0 * (Side - 1)); }

struct TPicture {
  TBitmap24 Bitmap;
  TRowTable Rows;
  TRasterView View() const { return Rows.View(Bitmap); }
};

// A disc of radius 60, and rings 5 pixels wide a pitch of 12 apart from
// radius 150 to 240, each pixel of them its own grey, under the light.
void Draw(TPicture& Picture, double Fall) {
  Picture.Bitmap.SetSizeForOverwrite(Side, Side);
  Picture.Rows.Rebuild(Picture.Bitmap);
  std::mt19937 Random(7);
  std::uniform_int_distribution<int> Grey(60, 250);
  for (int Row = 0; Row < Side; ++Row)
    for (int Column = 0; Column < Side; ++Column) {
      const double Radius = std::hypot(Row - Side / 2.0, Column - Side / 2.0);
      double Value = 40;
      if (Radius < 60) Value = 0;
      if (Radius >= 150 && Radius < 240 && std::fmod(Radius - 150, 12) < 5) Value = Grey(Random);
      std::fill_n(Picture.Rows[Row] + 3 * Column, 3,
                  static_cast<std::uint8_t>(std::lround(Value * Light(Row, Column, Fall))));
    }
}

// The gain is the light itself: 1 where it is fullest, the top left.
TEST(LightField, FollowsTheLightAcrossThePicture) {
  TPicture Picture;
  Draw(Picture, 0.3);
  const TLightField Field(Picture.View(), 40);
  for (const TPoint& At : {TPoint{0, 0}, TPoint{Side - 1.0, Side - 1.0}, TPoint{0, Side - 1.0}, TPoint{400, 100},
                           TPoint{Side / 2.0, Side / 2.0}})
    EXPECT_NEAR(Field.GainAt(At), Light(At.Row, At.Column, 0.3), 0.015);
  EXPECT_NEAR(Field.Highest(), 1, 0.015);
  EXPECT_NEAR(Field.Lowest(), 0.7, 0.015);
}

TEST(LightField, FindsEvenLightEven) {
  TPicture Picture;
  Draw(Picture, 0);
  const TLightField Field(Picture.View(), 40);
  EXPECT_NEAR(Field.Lowest(), 1, 1e-9);
  EXPECT_NEAR(Field.Highest(), 1, 1e-9);
}

}  // namespace
