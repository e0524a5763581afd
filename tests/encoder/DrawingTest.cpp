// The encoder's three drawings, each held against what it promises: the ray
// drawing against the bytes it has always made, the nearest-ray drawing
// against a search for the nearest ray done another way, the strokes against
// the track's place and the blending of anti-aliased edges.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

#include "decoder/DiscCentre.h"
#include "encoder/SpiralDrawing.h"
#include "platform/RowTable.h"
#include "tests/support/BandPlace.h"

namespace {

constexpr std::int32_t SampleRate = 22050;
constexpr std::int64_t TurnLength = 11025;
constexpr std::size_t SampleCount = 441000;

// Neighbouring samples 7 apart, and each turn shifted by 3, so that a
// sample read one place off or from the wrong turn shows.
std::vector<std::uint8_t> CountingSound() {
  std::vector<std::uint8_t> Sound(SampleCount);
  for (std::size_t At = 0; At < SampleCount; ++At)
    Sound[At] = static_cast<std::uint8_t>((At * 7 + At / TurnLength * 3) % 256);
  return Sound;
}

std::uint64_t PixelHash(const TBitmap24& Picture) {
  std::uint64_t Hash = 14695981039346656037ull;  // FNV-1a over every byte, row by row
  for (std::int32_t Row = 0; Row < Picture.Height(); ++Row)
    for (std::int32_t Byte = 0; Byte < 3 * Picture.Width(); ++Byte) {
      Hash ^= Picture.ScanLine(Row)[Byte];
      Hash *= 1099511628211ull;
    }
  return Hash;
}

struct TRaysCase {
  const char* Name;
  TSpiralLayout Layout;
  std::uint64_t Hash;
};

class RayDrawing : public testing::TestWithParam<TRaysCase> {};

// The hashes are those of the ray drawing before the other drawings were
// added, of the same sound and layouts.
TEST_P(RayDrawing, OnWholeTurnsIsTheDrawingItHasAlwaysBeen) {
  TBitmap24 Picture;
  DrawSpiral(CountingSound(), SampleRate, GetParam().Layout,
             {TDrawingKind::Rays, TTurns::Whole}, Picture);
  EXPECT_EQ(PixelHash(Picture), GetParam().Hash);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, RayDrawing,
    testing::Values(TRaysCase{"Width3", {2048, 2048, 1024, 1024, 3}, 0x70591c63535519fb},
                    TRaysCase{"Width5", {2048, 2048, 1024, 1024, 5}, 0x2557a4daef34bc19},
                    TRaysCase{"Width7Aside", {2100, 2000, 1010, 1050, 7}, 0x4509047adbbc2eff}),
    [](const testing::TestParamInfo<TRaysCase>& Info) { return Info.param.Name; });

struct TPlaceCase {
  const char* Name;
  TDrawingStyle Style;
  std::int32_t TrackWidth;
};

class BandPlace : public testing::TestWithParam<TPlaceCase> {};

TEST_P(BandPlace, IsTheTurnsColumnExactOrRounded) {
  const TPlaceCase& Case = GetParam();
  TSpiralLayout Layout;
  Layout.TrackWidth = Case.TrackWidth;
  TBitmap24 Picture;
  DrawSpiral(std::vector<std::uint8_t>(SampleCount, 180), SampleRate, Layout, Case.Style, Picture);
  for (const int Track : {1, 3, 7, 20, 39}) {
    const double Nominal = NominalMiddle(Track, Case.TrackWidth, Case.Style.Turns);
    EXPECT_NEAR(MeasuredMiddle(Picture, Layout, Nominal), Nominal, 0.04) << "turn " << Track;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Drawings, BandPlace,
    testing::Values(TPlaceCase{"RaysWhole", {TDrawingKind::Rays, TTurns::Whole}, 5},
                    TPlaceCase{"RaysContinuous", {TDrawingKind::Rays, TTurns::Continuous}, 5},
                    TPlaceCase{"NearestWhole", {TDrawingKind::Nearest, TTurns::Whole}, 4},
                    TPlaceCase{"NearestContinuous", {TDrawingKind::Nearest, TTurns::Continuous}, 5},
                    TPlaceCase{"StrokesWhole", {TDrawingKind::Strokes, TTurns::Whole}, 6},
                    TPlaceCase{"StrokesContinuous", {TDrawingKind::Strokes, TTurns::Continuous}, 5}),
    [](const testing::TestParamInfo<TPlaceCase>& Info) { return Info.param.Name; });

// The nearest ray found by looking at every candidate: sample s of turn k
// lies at bearing 90 - i x 720/22050 degrees, i = s mod 11025, and its ray
// runs across the band, from half a track width inside the band's middle
// to half a width outside. The middle, counted over the whole sound, lies
// 916/39 / 22050 pixels further in at each sample, from the outermost
// band's middle, on the continuous spiral; on whole turns each turn starts at
// its rounded column.
struct TNearestRay {
  std::int64_t Sample = -1;
  double Distance = std::numeric_limits<double>::infinity();
  double SecondDistance = std::numeric_limits<double>::infinity();
  double Inside = 0;  // how far the pixel's foot on the nearest ray is from the ray's ends
};

double BandMiddle(std::int64_t Sample, std::int32_t TrackWidth, TTurns Turns) {
  const double FirstMiddle = 954 + (TrackWidth - 1) / 2.0;
  if (Turns == TTurns::Continuous) return FirstMiddle - Sample * InwardPerSample;
  const int Track = static_cast<int>(Sample / TurnLength);
  return TrackColumnOf(Track) - 2 + (TrackWidth - 1) / 2.0 - (Sample % TurnLength) * InwardPerSample;
}

TNearestRay NearestRay(std::complex<double> Pixel, std::int32_t TrackWidth, TTurns Turns) {
  // Bearing 90 - x is x degrees anticlockwise from the start ray, which
  // points along the plane's real axis.
  const double Position =
      std::fmod(std::arg(Pixel) * 180 / std::numbers::pi + 360, 360) / (720.0 / 22050.0);
  TNearestRay Nearest;
  for (std::int64_t Track = 0; Track < 40; ++Track)
    for (std::int64_t Row = static_cast<std::int64_t>(Position) - 1;
         Row <= static_cast<std::int64_t>(Position) + 2; ++Row) {
      const std::int64_t Sample = Track * TurnLength + Row;
      if (Sample < 0 || Sample >= static_cast<std::int64_t>(SampleCount)) continue;
      const std::int64_t InTurn = Sample % TurnLength;
      const std::complex<double> Along =
          std::polar(1.0, InTurn * 720.0 / 22050.0 * std::numbers::pi / 180);
      const double Middle = BandMiddle(Sample, TrackWidth, Turns);
      // The nearest point of the segment from Middle - w/2 to Middle + w/2.
      const double Foot = (Pixel * std::conj(Along)).real();
      const double Projection = std::clamp(Foot, Middle - TrackWidth / 2.0, Middle + TrackWidth / 2.0);
      const double Distance = std::abs(Pixel - Projection * Along);
      if (Distance < Nearest.Distance) {
        Nearest = {Sample, Distance, Nearest.Distance, TrackWidth / 2.0 - std::abs(Foot - Middle)};
      } else {
        Nearest.SecondDistance = std::min(Nearest.SecondDistance, Distance);
      }
    }
  return Nearest;
}

struct TNearestCase {
  const char* Name;
  TSpiralLayout Layout;
  TTurns Turns;
};

class NearestDrawing : public testing::TestWithParam<TNearestCase> {};

TEST_P(NearestDrawing, ShowsTheSampleOfTheNearestRayAndTheGapElsewhere) {
  const TNearestCase& Case = GetParam();
  const std::vector<std::uint8_t> Sound = CountingSound();
  TBitmap24 Picture;
  DrawSpiral(Sound, SampleRate, Case.Layout, {TDrawingKind::Nearest, Case.Turns}, Picture);
  int InBands = 0, InGaps = 0;
  // Every 7th pixel of every 7th row: the rings, their gaps and both turn ends.
  for (std::int32_t Row = Case.Layout.CentreRow - 959; Row <= Case.Layout.CentreRow + 959; Row += 7)
    for (std::int32_t Column = Case.Layout.CentreColumn - 959;
         Column <= Case.Layout.CentreColumn + 959; Column += 7) {
      // The pixel's place in the plane: x to the right, y up.
      const std::complex<double> Pixel(Column - Case.Layout.CentreColumn, Case.Layout.CentreRow - Row);
      if (std::abs(Pixel) < 450) continue;
      const TNearestRay Nearest = NearestRay(Pixel, Case.Layout.TrackWidth, Case.Turns);
      // A ray passes within a tenth of a pixel of the pixel's centre, clearly
      // nearer than the next, and reaches a twentieth of a pixel beyond it on
      // either side; or the pixel is more than a pixel from any band. Pixels
      // on a band's edge or halfway between two rays could go either way.
      if (Nearest.Distance < 0.1 && Nearest.SecondDistance > Nearest.Distance + 0.02 &&
          Nearest.Inside > 0.05) {
        ++InBands;
        ASSERT_EQ(Red(Picture, Row, Column),
                  std::min<int>(Sound[static_cast<std::size_t>(Nearest.Sample)], 235) + 20)
            << Row << " " << Column << " sample " << Nearest.Sample;
      } else if (Nearest.Distance > 1) {
        ++InGaps;
        ASSERT_EQ(Red(Picture, Row, Column), BackgroundGrey) << Row << " " << Column;
      }
    }
  // The checks above saw both kinds of pixel in numbers.
  EXPECT_GT(InBands, 5000);
  EXPECT_GT(InGaps, 5000);
  EXPECT_EQ(Red(Picture, Case.Layout.CentreRow + DiscRadius, Case.Layout.CentreColumn), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, NearestDrawing,
    testing::Values(TNearestCase{"ContinuousWidth5", {2048, 2048, 1024, 1024, 5}, TTurns::Continuous},
                    TNearestCase{"WholeWidth4", {2048, 2048, 1024, 1024, 4}, TTurns::Whole},
                    TNearestCase{"ContinuousWidth7Aside", {2100, 2000, 1010, 1050, 7},
                                 TTurns::Continuous}),
    [](const testing::TestParamInfo<TNearestCase>& Info) { return Info.param.Name; });

// On a steady sound: the gap between the bands keeps its grey and the disc
// is dark; a pixel whose centre lies on a band's edge is half covered by the
// strokes there and shows a grey between the gap's and the band's; inside,
// where a pixel is shared by the ends of two or more strokes, each blended
// over the last by its cover, some of the gap shows through.
TEST(StrokeDrawing, BlendsTheBandsEdgesWithTheGap) {
  const TSpiralLayout Layout;
  TBitmap24 Picture;
  DrawSpiral(std::vector<std::uint8_t>(SampleCount, 180), SampleRate, Layout,
             {TDrawingKind::Strokes, TTurns::Continuous}, Picture);
  const TTrackPath Path(SampleRate, Layout.TrackWidth, TTurns::Continuous);
  double EdgeSum = 0, InnerSum = 0;
  int Edges = 0, Inners = 0;
  for (std::int32_t Row = 64; Row < 1984; Row += 3)
    for (std::int32_t Column = 64; Column < 1984; Column += 3) {
      const TPlaneGeometry At = GeometryOf(Layout, Row, Column);
      if (At.Radius < 480) continue;
      // The distance from the middle line of the nearest turn.
      const double Undrifted = At.Radius + At.Position * InwardPerSample;
      const double TurnsIn = std::nearbyint((Path.MiddleRadius(0, 0) - Undrifted) / (458.0 / 39.0));
      if (TurnsIn < 0 || TurnsIn > 39) continue;
      const double Off = std::abs(Undrifted - Path.MiddleRadius(0, 0) + TurnsIn * 458.0 / 39.0);
      const int Grey = Red(Picture, Row, Column);
      if (Off < 1.5) {
        ASSERT_GE(Grey, 40 + 160 * (1 - 1 / std::numbers::e) - 1) << Row << " " << Column;
        ASSERT_LE(Grey, 200) << Row << " " << Column;
        InnerSum += Grey;
        ++Inners;
      } else if (std::abs(Off - 2.5) < 0.05) {
        ASSERT_GT(Grey, 40) << Row << " " << Column;
        ASSERT_LT(Grey, 200) << Row << " " << Column;
        EdgeSum += Grey;
        ++Edges;
      } else if (Off > 4) {
        ASSERT_EQ(Grey, BackgroundGrey) << Row << " " << Column;
      }
    }
  // Strokes covering c1, c2, ... of a pixel (adding up to 1 inside, to a
  // half on the edge) blended one over the other leave (1 - c1)(1 - c2)...
  // of the gap: at most 1/e inside, from 1/2 to 1/sqrt(e) on the edge.
  ASSERT_GT(Edges, 100);
  EXPECT_GE(EdgeSum / Edges, 40 + 160 * (1 - 1 / std::sqrt(std::numbers::e)) - 2);
  EXPECT_LE(EdgeSum / Edges, 40 + 160 / 2 + 2);
  EXPECT_GT(InnerSum / Inners, EdgeSum / Edges + 30);
  EXPECT_EQ(Red(Picture, Layout.CentreRow, Layout.CentreColumn), 0);
  const TRowTable Rows(Picture);
  const TCentre Centre = FindDiscCentre(Rows.View(Picture));
  EXPECT_NEAR(static_cast<double>(Centre.Row), Layout.CentreRow, 0.02);
  EXPECT_NEAR(static_cast<double>(Centre.Column), Layout.CentreColumn, 0.02);
}

}  // namespace
