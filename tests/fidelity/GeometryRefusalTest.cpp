// Pictures on which the high-fidelity decoder cannot establish a spiral
// fail with a message of its own, and a centre that starts off is found.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "PictureFamily.h"
#include "fidelity/FidelityDecoder.h"
#include "fidelity/SpiralMeasurement.h"
#include "platform/Exceptions.h"

namespace {

struct TGreyPicture {
  TBitmap24 Bitmap;
  TRowTable Rows;
  TRasterView View() const { return Rows.View(Bitmap); }
};

// A grey picture, with a dark disc of radius 200 at (1000, 1000) if asked.
void GreyPicture(bool WithDisc, TGreyPicture& Picture) {
  Picture.Bitmap.SetWidth(2000);
  Picture.Bitmap.SetHeight(2000);
  for (std::int32_t Row = 0; Row < 2000; ++Row) {
    std::uint8_t* Line = Picture.Bitmap.ScanLine(Row);
    for (std::int32_t Column = 0; Column < 2000; ++Column) {
      const bool Dark = WithDisc && (Row - 1000) * (Row - 1000) + (Column - 1000) * (Column - 1000) < 40000;
      std::fill_n(Line + 3 * Column, 3, Dark ? 0 : 40);
    }
  }
  Picture.Rows.Rebuild(Picture.Bitmap);
}

struct TRefusal {
  const char* Name;
  bool WithDisc;
  TMessage Message;
};

class GeometryRefusal : public testing::TestWithParam<TRefusal> {};

}  // namespace

TEST_P(GeometryRefusal, SaysWhatIsMissing) {
  TGreyPicture Picture;
  GreyPicture(GetParam().WithDisc, Picture);
  try {
    DecodeFidelity(Picture.View());
    FAIL() << "decoded a picture without a spiral";
  } catch (const ESpiralGeometryError& Error) {
    EXPECT_EQ(Error.what(), std::string(MessageText(GetParam().Message)));
  }
}

INSTANTIATE_TEST_SUITE_P(Pictures, GeometryRefusal,
                         testing::Values(TRefusal{"NoDisc", false, TMessage::NoSpiralDisc},
                                         TRefusal{"DiscWithoutBands", true, TMessage::NoSpiralBands}),
                         [](const testing::TestParamInfo<TRefusal>& Info) { return std::string(Info.param.Name); });

// Dark pixels scattered to one side pull the dark centroid two pixels off;
// the bands bring the centre back.
TEST(SpiralMeasurement, BringsAPulledCentreBackOntoTheSpiral) {
  TFamilyPicture Picture =
      DrawFamilyPicture(FamilySound(TFamilySoundKind::Tune), TFamilyDrawing::Nearest, 5, TTurns::Continuous, {});
  for (std::int32_t Row = 1008; Row < 1042; ++Row)
    for (std::int32_t Column = 1240; Column < 1270; ++Column)
      std::fill_n(Picture.Bitmap.ScanLine(Row) + 3 * Column, 3, 0);
  const TMeasuredGeometry Geometry = MeasureSpiral(Picture.View());
  EXPECT_NEAR(Geometry.Centre.Row, 1024, 0.01);
  EXPECT_NEAR(Geometry.Centre.Column, 1024, 0.01);
  EXPECT_NEAR(Geometry.OuterRadius(), 956, 0.05);
  EXPECT_NEAR(Geometry.BandWidth, 5, 0.3);
}
