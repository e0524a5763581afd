// The high-fidelity decode of pictures it did not draw: the family's
// drawings (the ray painter's, the nearest samples' and strokes that cairo
// rasterises; librsvg's SVG, a minute to render, is the benchmark's), sounds
// (the tune, espeak's sentence, a recorded voice) and damage (grain over a
// blur, ImageMagick's resizes, turns and keystone, our own JPEG round trip,
// uneven light), each scored against the exact decode of the same picture
// before it was damaged, and always in step with the drawn sound.
#include <gtest/gtest.h>

#include <string>

#include "PictureFamily.h"
#include "SoundSnr.h"
#include "decoder/SpiralDecoder.h"
#include "fidelity/FidelityDecoder.h"

namespace {

struct TCase {
  const char* Name;
  TFamilyDrawing Drawing;
  TFamilySoundKind Sound;
  TTurns Turns;
  TFamilyDamage Damage;
  // dB over the exact decode (under where negative): of the picture before
  // it was warped, or of the same picture where it was only blurred and
  // grained, as a scan would be.
  double Margin;
  // Pixels across a band: at 7, the bands of a quiet sound, one grey, hold
  // more of the ring than the gaps.
  std::int32_t Width = 5;
};

double ExactSnr(const TFamilyPicture& Picture) {
  std::vector<std::uint8_t> Samples(Picture.Drawn.size());
  TNoProgress Silent;
  DecodeSamples(Picture.View(), 22050, Silent, Samples);
  return SnrOf(Picture.Drawn, Samples);
}

TFamilyDamage GrainOverBlur() {
  TFamilyDamage Damage;
  Damage.Degradation = {.BlurSigma = 0.5, .NoiseSigma = 3, .Seed = 3};
  return Damage;
}

TFamilyDamage OurJpeg(int Quality) {
  TFamilyDamage Damage;
  Damage.Warp.JpegQuality = Quality;
  return Damage;
}

// ImageMagick's perspective distortion, the corners moved by up to 3 %: a
// camera a few degrees off the axis.
TFamilyDamage MagickKeystone() {
  TFamilyDamage Damage;
  Damage.Tool = TWarpTool::Magick;
  Damage.Warp.Keystone = 0.03;
  return Damage;
}

// Light falling to 70 % towards the bottom right corner, as a lamp's does.
TFamilyDamage UnevenLight() {
  TFamilyDamage Damage;
  Damage.Warp.Light = 0.7;
  return Damage;
}

class FidelityFamily : public testing::TestWithParam<TCase> {};

TEST_P(FidelityFamily, BeatsTheExactDecodeInStepWithTheDrawing) {
  const TCase& Case = GetParam();
  const TFamilySound Sound = FamilySound(Case.Sound);
  const TFamilyPicture Drawn = DrawFamilyPicture(Sound, Case.Drawing, Case.Width, Case.Turns, {});
  const double Exact = ExactSnr(Drawn);
  const bool Warped = Case.Damage.Warp.Scale != 1 || Case.Damage.Warp.TurnDegrees != 0 ||
                      Case.Damage.Warp.JpegQuality > 0 || Case.Damage.Warp.Light != 1 ||
                      Case.Damage.Warp.Keystone != 0;
  const bool Damaged = Warped || Case.Damage.Degradation.BlurSigma > 0 || Case.Damage.Degradation.NoiseSigma > 0;
  const TFamilyPicture Picture =
      Damaged ? DrawFamilyPicture(Sound, Case.Drawing, Case.Width, Case.Turns, Case.Damage) : TFamilyPicture{};
  const TFamilyPicture& Read = Damaged ? Picture : Drawn;
  const double Reference = Damaged && !Warped ? ExactSnr(Read) : Exact;
  const TFidelityResult Result = DecodeFidelity(Read.View());
  const double High = SnrOf(Read.Drawn, Result.Sound);
  EXPECT_GE(High, Reference + Case.Margin) << "exact " << Reference;
  EXPECT_EQ(BestLagOf(Read.Drawn, Result.Sound), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, FidelityFamily,
    testing::Values(
        TCase{"RaysRecorded", TFamilyDrawing::Rays, TFamilySoundKind::RecordedSpeech, TTurns::Whole, {}, 8},
        TCase{"NearestEspeak", TFamilyDrawing::Nearest, TFamilySoundKind::Espeak, TTurns::Continuous, {}, 8},
        TCase{"NearestRecordedWide", TFamilyDrawing::Nearest, TFamilySoundKind::RecordedSpeech, TTurns::Continuous,
              {}, 8, 7},
        TCase{"StrokesTune", TFamilyDrawing::Strokes, TFamilySoundKind::Tune, TTurns::Continuous, {}, 8},
        TCase{"NearestRecordedGrainOverBlur", TFamilyDrawing::Nearest, TFamilySoundKind::RecordedSpeech,
              TTurns::Continuous, GrainOverBlur(), 7},
        TCase{"NearestEspeakLanczos92", TFamilyDrawing::Nearest, TFamilySoundKind::Espeak, TTurns::Continuous,
              MagickWarp(TMagickFilter::Lanczos, 0.92, 0), 7},
        TCase{"NearestEspeakEnlarged", TFamilyDrawing::Nearest, TFamilySoundKind::Espeak, TTurns::Continuous,
              MagickWarp(TMagickFilter::Lanczos, 1.4, 0), 8},
        TCase{"RaysRecordedEnlarged", TFamilyDrawing::Rays, TFamilySoundKind::RecordedSpeech, TTurns::Whole,
              MagickWarp(TMagickFilter::Lanczos, 1.4, 0), 10},
        TCase{"RaysRecordedTriangle90", TFamilyDrawing::Rays, TFamilySoundKind::RecordedSpeech, TTurns::Whole,
              MagickWarp(TMagickFilter::Triangle, 0.9, 0), 8},
        TCase{"RaysRecordedTurned", TFamilyDrawing::Rays, TFamilySoundKind::RecordedSpeech, TTurns::Whole,
              MagickWarp(TMagickFilter::Mitchell, 1, 2.5), -2},
        TCase{"RaysRecordedKeystone", TFamilyDrawing::Rays, TFamilySoundKind::RecordedSpeech, TTurns::Whole,
              MagickKeystone(), 3},
        TCase{"StrokesRecordedLanczos92", TFamilyDrawing::Strokes, TFamilySoundKind::RecordedSpeech,
              TTurns::Continuous, MagickWarp(TMagickFilter::Lanczos, 0.92, 0), 6},
        TCase{"StrokesRecordedJpeg85", TFamilyDrawing::Strokes, TFamilySoundKind::RecordedSpeech,
              TTurns::Continuous, OurJpeg(85), -2},
        TCase{"NearestRecordedUnevenLight", TFamilyDrawing::Nearest, TFamilySoundKind::RecordedSpeech,
              TTurns::Continuous, UnevenLight(), 10}),
    [](const testing::TestParamInfo<TCase>& Info) { return std::string(Info.param.Name); });

}  // namespace
