// The track's pixels read from a photograph through its frame are the
// picture's own pixels, placed where the frame says they lie in the true
// plane: under a frame that leaves the picture where it is, or moves it by
// whole pixels, they are the pixels read from the picture as it lies.
#include <gtest/gtest.h>

#include <cstring>

#include "PictureFamily.h"
#include "fidelity/SpiralMeasurement.h"
#include "fidelity/TrackPixels.h"
#include "platform/RowTable.h"

namespace {

constexpr double Reach = 2;

// The counts are asserted first because the loop indexes both lists with the same number. Position
// and Across may differ by a few units in the last place, as two routes of arithmetic can round
// apart, but the grey and the other fields must match exactly.
void ExpectSamePixels(const TTrackPixels& Read, const TTrackPixels& Expected, bool SameHeldOut) {
  ASSERT_EQ(Read.Pixels.size(), Expected.Pixels.size());
  EXPECT_EQ(Read.TurnStart, Expected.TurnStart);
  EXPECT_EQ(Read.GapGrey, Expected.GapGrey);
  EXPECT_EQ(Read.GrainSigma, Expected.GrainSigma);
  std::size_t HeldOut = 0;
  for (std::size_t At = 0; At < Read.Pixels.size(); ++At) {
    const TTrackPixel &Pixel = Read.Pixels[At], &Want = Expected.Pixels[At];
    ASSERT_DOUBLE_EQ(Pixel.Position, Want.Position) << "pixel " << At;
    ASSERT_FLOAT_EQ(Pixel.Across, Want.Across) << "pixel " << At;
    ASSERT_EQ(Pixel.Value, Want.Value) << "pixel " << At;
    ASSERT_EQ(Pixel.First, Want.First) << "pixel " << At;
    ASSERT_EQ(Pixel.LandingSpan, Want.LandingSpan) << "pixel " << At;
    // The choice of held-out pixels is compared only on request; without it, just their share is
    // checked after the loop.
    if (SameHeldOut) {
      ASSERT_EQ(Pixel.HeldOut, Want.HeldOut) << "pixel " << At;
    }
    HeldOut += Pixel.HeldOut;
  }
  // One in sixteen is 0.0625, so shares from 0.0605 to 0.0645 pass. An empty track gives 0/0,
  // which is not a number and fails here.
  EXPECT_NEAR(static_cast<double>(HeldOut) / static_cast<double>(Read.Pixels.size()), 1.0 / 16, 0.002);
}

class FramedTrackPixels : public testing::Test {
 protected:
  // Members are built in the order they are declared, so Drawn has to stay above Spiral, which is
  // measured from it.
  const TFamilyPicture Drawn = DrawFamilyPicture(FamilySound(TFamilySoundKind::Tune), TFamilyDrawing::Nearest, 5,
                                                 TTurns::Continuous, {});
  const TMeasuredGeometry Spiral = MeasureSpiral(Drawn.View());
  const TLargeVector<std::uint8_t> NoneRead;
  const TLightField EvenLight;
};

TEST_F(FramedTrackPixels, AFrameThatLeavesThePictureGivesItsOwnPixels) {
  const TPictureFrame Frame;
  const TFramedPicture Framed{Drawn.View(), Frame, EvenLight, Drawn.View().Width, Drawn.View().Height};
  ExpectSamePixels(CollectTrackPixels(Framed, Spiral, Reach, NoneRead),
                   CollectTrackPixels(Drawn.View(), Spiral, Reach, NoneRead), true);
}

TEST_F(FramedTrackPixels, APictureMovedByWholePixelsGivesThePixelsOfTheOneThatWasNot) {
  constexpr std::int32_t Down = 3, Right = 2;
  const TRasterView Source = Drawn.View();
  TBitmap24 Moved;
  Moved.SetSizeForOverwrite(Source.Width + Right, Source.Height + Down);
  TRowTable Rows(Moved);
  for (std::int32_t Row = 0; Row < Moved.Height(); ++Row) {
    // The whole row is filled first, so the three rows above and the two columns left of the
    // shifted picture hold background too. Background is cut to a whole grey, the same in all
    // three channels.
    std::memset(Rows[Row], static_cast<int>(Spiral.Background), 3 * static_cast<std::size_t>(Moved.Width()));
    // Source row 0 lands on row 3, starting two pixels in. The copy ends exactly at the row's end,
    // because the new width is the source's plus two.
    if (Row >= Down)
      std::memcpy(Rows[Row] + 3 * Right, Source.Rows[Row - Down], 3 * static_cast<std::size_t>(Source.Width));
  }
  TPictureFrame Frame;
  // The frame carries a true point to its place in the picture: (1024, 1024) goes to (1027, 1026),
  // where the copy above put that pixel.
  Frame.Homography = {1, 0, Down, 0, 1, Right, 0, 0, 1};
  // The size given is the source's, not the enlarged bitmap's, since the true plane is still the
  // unmoved picture.
  const TFramedPicture Framed{Rows.View(Moved), Frame, EvenLight, Source.Width, Source.Height};
  ExpectSamePixels(CollectTrackPixels(Framed, Spiral, Reach, NoneRead),
                   CollectTrackPixels(Source, Spiral, Reach, NoneRead), false);
}

}  // namespace
