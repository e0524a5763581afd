// Pictures on which the high-fidelity decoder cannot establish a spiral
// fail with a message of its own, and a centre that starts off is found.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "fidelity/FidelityDecoder.h"
#include "fidelity/GeometryEstimate.h"
#include "platform/Exceptions.h"
#include "tests/fidelity/FidelityPictures.h"

namespace {

// A grey picture, with a dark disc of radius 200 at (1000, 1000) if asked.
void GreyPicture(bool WithDisc, TDrawnPicture& Picture) {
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
  TDrawnPicture Picture;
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
TEST(GeometryEstimate, BringsAPulledCentreBackOntoTheSpiral) {
  TDrawnPicture Picture;
  DrawPicture(SoundOf(TUNE_WAV), 5, {}, Picture);
  for (std::int32_t Row = 1008; Row < 1042; ++Row)
    for (std::int32_t Column = 1240; Column < 1270; ++Column)
      std::fill_n(Picture.Bitmap.ScanLine(Row) + 3 * Column, 3, 0);
  const TSpiralGeometry Geometry = EstimateGeometry(Picture.View()).Geometry;
  EXPECT_NEAR(Geometry.CentreRow, 1024, 0.01);
  EXPECT_NEAR(Geometry.CentreColumn, 1024, 0.01);
  EXPECT_NEAR(Geometry.TurnColumns[0], 956, 0.05);
  EXPECT_NEAR(Geometry.BandWidth, 5, 0.3);
}
