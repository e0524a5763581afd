// The picture family holds to what it says of its pictures: the SVG drawing's
// bands lie where the spiral does, and every damaged picture's true geometry
// and true frame are where its pixels went.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "BandPlace.h"
#include "PictureFamily.h"
#include "decoder/DiscCentre.h"

namespace {

TFamilySound SteadySound() {
  return {TFamilySoundKind::Tune, "steady", "", std::vector<std::uint8_t>(441000, 180), ""};
}

// Each SVG takes librsvg most of a minute (a path for every sample): the
// continuous spiral, whose bands lie between the whole columns, tells more.
TEST(PictureFamily, SvgBandsLieOnTheSpiral) {
  for (const TTurns Turns : {TTurns::Continuous}) {
    const TFamilyPicture Picture = DrawFamilyPicture(SteadySound(), TFamilyDrawing::Svg, 5, Turns, {});
    TSpiralLayout Layout;
    for (const int Track : {1, 7, 20, 39}) {
      const double Nominal = NominalMiddle(Track, 5, Turns);
      EXPECT_NEAR(MeasuredMiddle(Picture.Bitmap, Layout, Nominal), Nominal, 0.04) << "turn " << Track;
    }
    // The gap between turns 0 and 1, halfway, on the start ray.
    EXPECT_EQ(Red(Picture.Bitmap, 1024, 1024 + 950), BackgroundGrey);
    EXPECT_EQ(Red(Picture.Bitmap, 1024, 1024), 0);
  }
}

// The grey of the undrawn picture at (Row, Column), between pixel centres.
double Between(const TBitmap24& Picture, double Row, double Column) {
  const int Top = static_cast<int>(std::floor(Row)), Left = static_cast<int>(std::floor(Column));
  const double Down = Row - Top, Across = Column - Left;
  return (1 - Down) * ((1 - Across) * Red(Picture, Top, Left) + Across * Red(Picture, Top, Left + 1)) +
         Down * ((1 - Across) * Red(Picture, Top + 1, Left) + Across * Red(Picture, Top + 1, Left + 1));
}

// How far the damaged picture's ring is from the undamaged one carried
// there by the geometry: the mean difference of grey over the pixels of the
// ring that come from inside the undamaged picture.
double MeanMiss(const TFamilyPicture& Damaged, const TBitmap24& Drawn, const TTrueGeometry& Truth) {
  const double Turn = (Truth.StartBearing - 90) * std::numbers::pi / 180;
  double Miss = 0;
  int Count = 0;
  for (std::int32_t Row = 0; Row < Damaged.Bitmap.Height(); Row += 3)
    for (std::int32_t Column = 0; Column < Damaged.Bitmap.Width(); Column += 3) {
      const double Across = (Column - Truth.CentreColumn) / Truth.Scale;
      const double Down = (Row - Truth.CentreRow) / Truth.Scale;
      const double Radius = std::hypot(Across, Down);
      if (Radius < 480 || Radius > 940) continue;
      // Undo the clockwise turn.
      const double FromColumn = 1024 + std::cos(Turn) * Across + std::sin(Turn) * Down;
      const double FromRow = 1024 - std::sin(Turn) * Across + std::cos(Turn) * Down;
      if (FromRow < 0 || FromColumn < 0 || FromRow > 2046 || FromColumn > 2046) continue;
      if (Row < 4 || Column < 4 || Row > Damaged.Bitmap.Height() - 5 || Column > Damaged.Bitmap.Width() - 5)
        continue;
      Miss += std::abs(Red(Damaged.Bitmap, Row, Column) - Between(Drawn, FromRow, FromColumn));
      ++Count;
    }
  return Miss / Count;
}

struct TDamageCase {
  const char* Name;
  TFamilyDamage Damage;
};

class FamilyDamage : public testing::TestWithParam<TDamageCase> {};

// The truth fits the pixels better than a truth a fifth of a pixel aside in
// either direction, or turned a tenth of a degree (1.6 pixels at the outer
// turns) either way, or scaled a thousandth more or less.
TEST_P(FamilyDamage, TruthIsWhereThePixelsWent) {
  TFamilySound Sound = SteadySound();
  for (std::size_t At = 0; At < Sound.Samples.size(); ++At)
    Sound.Samples[At] = static_cast<std::uint8_t>(110 + 70 * std::sin(At * 2 * std::numbers::pi / 700));
  const TFamilyPicture Drawn = DrawFamilyPicture(Sound, TFamilyDrawing::Nearest, 5, TTurns::Continuous, {});
  const TFamilyPicture Damaged =
      DrawFamilyPicture(Sound, TFamilyDrawing::Nearest, 5, TTurns::Continuous, GetParam().Damage);
  const TTrueGeometry& Truth = Damaged.Truth;
  const double Right = MeanMiss(Damaged, Drawn.Bitmap, Truth);
  for (const double Sign : {-1.0, 1.0}) {
    TTrueGeometry Down = Truth, Across = Truth, Turned = Truth, Scaled = Truth;
    Down.CentreRow += 0.2 * Sign;
    Across.CentreColumn += 0.2 * Sign;
    Turned.StartBearing += 0.1 * Sign;
    Scaled.Scale *= 1 + 0.001 * Sign;
    for (const TTrueGeometry& Wrong : {Down, Across, Turned, Scaled})
      EXPECT_LT(Right, MeanMiss(Damaged, Drawn.Bitmap, Wrong));
  }
  // The frame carries a drawn step along the start ray as the scale and the
  // bearing say.
  const double Turn = (Truth.StartBearing - 90) * std::numbers::pi / 180;
  const TPicturePoint Centre = Truth.Frame.PictureOf(1024, 1024), Out = Truth.Frame.PictureOf(1024, 1424);
  EXPECT_NEAR(Out.Row - Centre.Row, 400 * Truth.Scale * std::sin(Turn), 1e-6);
  EXPECT_NEAR(Out.Column - Centre.Column, 400 * Truth.Scale * std::cos(Turn), 1e-6);
  if (GetParam().Damage.Warp.JpegQuality != 0) {
    EXPECT_EQ(Damaged.File.extension(), ".jpg");
  }
  EXPECT_TRUE(std::filesystem::exists(Damaged.File));
  EXPECT_TRUE(std::filesystem::exists(Damaged.PngFile));
}

TFamilyDamage ByMagick(TMagickFilter Filter, TDamage Warp) {
  return {.Degradation = {}, .Warp = Warp, .Tool = TWarpTool::Magick, .Filter = Filter};
}

std::string CaseName(const testing::TestParamInfo<TDamageCase>& Info) { return Info.param.Name; }

const TDamageCase Similarities[] = {
    {"MagickLanczos92", ByMagick(TMagickFilter::Lanczos, {.Scale = 0.92})},
    {"MagickMitchell106", ByMagick(TMagickFilter::Mitchell, {.Scale = 1.06})},
    {"MagickTriangle75", ByMagick(TMagickFilter::Triangle, {.Scale = 0.75})},
    {"MagickTurned", ByMagick(TMagickFilter::Lanczos, {.TurnDegrees = 2.5})},
    {"MagickMovedJpeg", ByMagick(TMagickFilter::Lanczos, {.MoveRows = 60, .MoveColumns = -40, .JpegQuality = 85})},
    {"OursResizedTurned", {.Degradation = {}, .Warp = {.Scale = 0.95, .TurnDegrees = -3}}}};

INSTANTIATE_TEST_SUITE_P(Damages, FamilyDamage, testing::ValuesIn(Similarities), CaseName);

// A sine a few pixels long along the track, so that a patch of the ring
// shows where it lies along the turn as well as across the bands.
TFamilySound RippledSound() {
  TFamilySound Sound = SteadySound();
  for (std::size_t At = 0; At < Sound.Samples.size(); ++At)
    Sound.Samples[At] = static_cast<std::uint8_t>(110 + 70 * std::sin(At * 2 * std::numbers::pi / 37));
  return Sound;
}

// How far along Along (a unit step in the drawn picture) the damaged
// picture's patch around the drawn point At lies from where Frame puts it,
// in drawn pixels: the shift, in fiftieths over -1 to 1, that best matches
// the drawn picture to the damaged one over the patch.
double PatchOffset(const TBitmap24& Damaged, const TBitmap24& Drawn, const TTrueFrame& Frame,
                   TPicturePoint At, TPicturePoint Along) {
  constexpr double Reach = 24;
  struct TSeen { double Grey; TPicturePoint Drawn; };
  std::vector<TSeen> Patch;
  const TPicturePoint Middle = Frame.PictureOf(At.Row, At.Column);
  for (int Row = static_cast<int>(Middle.Row - Reach); Row <= Middle.Row + Reach; ++Row)
    for (int Column = static_cast<int>(Middle.Column - Reach); Column <= Middle.Column + Reach; ++Column) {
      const TPicturePoint From = Frame.DrawnOf(Row, Column);
      if (std::hypot(From.Row - At.Row, From.Column - At.Column) <= Reach)
        Patch.push_back({static_cast<double>(Red(Damaged, Row, Column)), From});
    }
  double Best = 0, LeastMiss = INFINITY;
  for (int Step = -50; Step <= 50; ++Step) {
    const double Shift = Step / 50.0;
    double Miss = 0;
    for (const TSeen& Seen : Patch)
      Miss += std::abs(Seen.Grey - Between(Drawn, Seen.Drawn.Row - Shift * Along.Row,
                                           Seen.Drawn.Column - Shift * Along.Column));
    if (Miss < LeastMiss) LeastMiss = Miss, Best = Shift;
  }
  return Best;
}

class PictureFamilyFrame : public testing::TestWithParam<TDamageCase> {};

// At eight bearings on an inner and an outer turn, the damaged picture lies
// where the frame says to a small fraction of a pixel, across the bands and
// along the track.
TEST_P(PictureFamilyFrame, DrawnPointsLieWhereTheFrameSays) {
  const TFamilySound Sound = RippledSound();
  const TFamilyPicture Drawn = DrawFamilyPicture(Sound, TFamilyDrawing::Nearest, 5, TTurns::Continuous, {});
  const TFamilyPicture Damaged =
      DrawFamilyPicture(Sound, TFamilyDrawing::Nearest, 5, TTurns::Continuous, GetParam().Damage);
  for (const double Radius : {600.0, 880.0})
    for (int Eighth = 0; Eighth < 8; ++Eighth) {
      const double Bearing = (22.5 + 45 * Eighth) * std::numbers::pi / 180;
      const TPicturePoint Out{-std::sin(Bearing), std::cos(Bearing)}, Along{Out.Column, -Out.Row};
      const TPicturePoint At{1024 + Radius * Out.Row, 1024 + Radius * Out.Column};
      for (const auto& [Name, Direction] : {std::pair{"across", Out}, {"along", Along}})
        EXPECT_LE(std::abs(PatchOffset(Damaged.Bitmap, Drawn.Bitmap, Damaged.Truth.Frame, At, Direction)), 0.1)
            << "radius " << Radius << ", bearing " << 22.5 + 45 * Eighth << ", " << Name;
    }
}

TFamilyDamage Ours(TDamage Warp) { return {.Degradation = {}, .Warp = Warp}; }

INSTANTIATE_TEST_SUITE_P(Similarities, PictureFamilyFrame, testing::ValuesIn(Similarities), CaseName);
INSTANTIATE_TEST_SUITE_P(
    Photographs, PictureFamilyFrame,
    testing::Values(TDamageCase{"MagickKeystone", ByMagick(TMagickFilter::Lanczos, {.Keystone = 0.03})},
                    TDamageCase{"OursKeystone", Ours({.Keystone = 0.03})},
                    TDamageCase{"MagickBarrel", ByMagick(TMagickFilter::Lanczos, {.Barrel = 0.03})},
                    TDamageCase{"OursBarrel", Ours({.Barrel = 0.03})},
                    TDamageCase{"MagickResizedTurnedKeystoneBarrel",
                                ByMagick(TMagickFilter::Lanczos,
                                         {.Scale = 0.9, .TurnDegrees = 4, .Keystone = 0.025, .Barrel = -0.02})},
                    TDamageCase{"OursResizedTurnedKeystoneBarrel",
                                Ours({.Scale = 0.9, .TurnDegrees = 4, .Keystone = 0.025, .Barrel = -0.02})},
                    TDamageCase{"MagickTurned37", ByMagick(TMagickFilter::Lanczos, {.TurnDegrees = 37})},
                    TDamageCase{"MagickTurned90", ByMagick(TMagickFilter::Lanczos, {.TurnDegrees = 90})},
                    TDamageCase{"MagickTurned180", ByMagick(TMagickFilter::Lanczos, {.TurnDegrees = 180})}),
    CaseName);

TEST(PictureFamily, SoundsHoldWhatIsSaid) {
  const TFamilySound Recorded = FamilySound(TFamilySoundKind::RecordedSpeech);
  EXPECT_EQ(Recorded.Words.substr(0, 23), "front center front left");
  EXPECT_EQ(std::count(Recorded.Words.begin(), Recorded.Words.end(), ' ') + 1, 26);
  // Some 19 seconds of voice, then the silence the encoder pads with.
  EXPECT_EQ(Recorded.Samples.size(), 441000u);
  EXPECT_NE(*std::max_element(Recorded.Samples.begin() + 17 * 22050, Recorded.Samples.begin() + 18 * 22050), 128);
  EXPECT_EQ(*std::max_element(Recorded.Samples.end() - 10000, Recorded.Samples.end()), 128);
  const TFamilySound Espeak = FamilySound(TFamilySoundKind::Espeak);
  EXPECT_EQ(Espeak.Words.substr(0, 30), "the north wind and the sun wer");
  EXPECT_TRUE(FamilySound(TFamilySoundKind::Tune).Words.empty());
}

}  // namespace
