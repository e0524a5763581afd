// The high-fidelity decoder against the sound that was drawn: speech and
// music, narrow and wide bands, clean, grainy and blurred pictures.
#include <gtest/gtest.h>

#include <span>

#include "decoder/SpiralDecoder.h"
#include "fidelity/FidelityDecoder.h"
#include "tests/fidelity/FidelityPictures.h"

namespace {

struct TQualityCase {
  const char* Name;
  const char* Sound;
  std::int32_t TrackWidth;
  TDegradation Damage;
  double LeastSnr;       // dB
  double LeastGain;      // dB over the exact decode of the same picture
};

class Fidelity : public testing::TestWithParam<TQualityCase> {};

double ExactSnr(const std::vector<std::uint8_t>& Drawn, const TDrawnPicture& Picture) {
  std::vector<std::uint8_t> Samples(Drawn.size());
  TNoProgress Progress;
  DecodeSamples(Picture.View(), 22050, Progress, Samples);
  return SnrOf(Drawn, Samples);
}

}  // namespace

TEST_P(Fidelity, ReachesItsSnrAndBeatsTheExactDecode) {
  const TQualityCase& Case = GetParam();
  const std::vector<std::uint8_t> Drawn = SoundOf(Case.Sound);
  TDrawnPicture Picture;
  DrawPicture(Drawn, Case.TrackWidth, Case.Damage, Picture);
  const TFidelityResult Result = DecodeFidelity(Picture.View());
  ASSERT_EQ(Result.Sound.size(), Drawn.size());
  const double High = SnrOf(Drawn, Result.Sound);
  EXPECT_GE(High, Case.LeastSnr);
  EXPECT_GE(High, ExactSnr(Drawn, Picture) + Case.LeastGain);
  EXPECT_NEAR(Result.Report.Geometry.CentreRow, 1024, 0.01);
  EXPECT_NEAR(Result.Report.Geometry.CentreColumn, 1024, 0.01);
  EXPECT_NEAR(Result.Report.BlurSigma, Case.Damage.BlurSigma, 0.05);
  // On a sharp picture the gap pixels show the grain alone (a blur spreads
  // the bands' light into the gaps next to them).
  if (Case.Damage.BlurSigma == 0) {
    EXPECT_NEAR(Result.Report.NoiseSigma, Case.Damage.NoiseSigma, 0.1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, Fidelity,
    testing::Values(
        TQualityCase{"SpeechWidth5", SPEECH_WAV, 5, {}, 28, 10},
        TQualityCase{"SpeechWidth3", SPEECH_WAV, 3, {}, 24, 10},
        TQualityCase{"MusicWidth7", TUNE_WAV, 7, {}, 21, 10},
        TQualityCase{"MusicWidth5", TUNE_WAV, 5, {}, 20, 10},
        TQualityCase{"MusicGrain4", TUNE_WAV, 5, {0, 4, 1}, 0, 4},
        TQualityCase{"SpeechWidth3Grain4", SPEECH_WAV, 3, {0, 4, 1}, 0, 4},
        TQualityCase{"SpeechGrainAndBlur", SPEECH_WAV, 5, {0.6, 2.5, 1}, 0, 2.4},
        // Half the samples held by no inner pixel: a poor first sound must
        // not pass for a wider blur.
        TQualityCase{"SpeechWidth3GrainAndBlur", SPEECH_WAV, 3, {0.6, 2.5, 1}, 0, 2.4}),
    [](const testing::TestParamInfo<TQualityCase>& Info) { return std::string(Info.param.Name); });
