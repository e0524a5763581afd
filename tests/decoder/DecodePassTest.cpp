// The decoder pass as a whole: its order, its progress and its failures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decoder/SpiralDecoder.h"
#include "encoder/Degradation.h"
#include "encoder/SpiralDrawing.h"
#include "platform/Exceptions.h"
#include "platform/RowTable.h"
#include "TestRaster.h"

namespace {

constexpr std::int32_t SampleRate = 22050;
constexpr std::int32_t TurnLength = 11025;
constexpr std::size_t SampleCount = 441000;

// Records the calls in order, e.g. "max 11025, step x 11025".
class TRecordedProgress final : public TProgress {
 public:
  void SetMax(int Max) override { Flush(), Calls.push_back("max " + std::to_string(Max)); }
  void StepIt() override { ++Steps; }
  void SetPosition(int Position) override {
    Flush(), Calls.push_back("position " + std::to_string(Position));
  }
  std::vector<std::string> Log() {
    Flush();
    return Calls;
  }

 private:
  void Flush() {
    if (Steps) Calls.push_back("step x " + std::to_string(Steps));
    Steps = 0;
  }
  std::vector<std::string> Calls;
  int Steps = 0;
};

struct TSource {
  TBitmap24 Bitmap;
  TRowTable Rows;
  TRasterView View() {
    Rows.Rebuild(Bitmap);
    return Rows.View(Bitmap);
  }
};

// Turns of one value each: the turns at or after QuietFrom are drawn so dark
// (sample 0, red 20) that their bands cannot be found.
std::vector<std::uint8_t> TurnsOf(std::uint8_t Value, int QuietFrom = TrackLimit) {
  std::vector<std::uint8_t> Samples(SampleCount, Value);
  std::fill(Samples.begin() + QuietFrom * TurnLength, Samples.end(), 0);
  return Samples;
}

}  // namespace

TEST(DecodePass, StepsTheBarOncePerRowAfterSettingItsMaximum) {
  TSource Source;
  DrawSpiral(TurnsOf(128), SampleRate, TSpiralLayout{}, Source.Bitmap);
  TRecordedProgress Progress;
  std::vector<std::uint8_t> Samples(SampleCount, 0);
  const TDecodeReport Report = DecodeSamples(Source.View(), SampleRate, Progress, Samples);
  EXPECT_EQ(Progress.Log(), (std::vector<std::string>{"max 11025", "step x 11025"}));
  EXPECT_EQ(Report.Centre.Row, 1024);
  EXPECT_EQ(Report.Centre.Column, 1024);
  EXPECT_EQ(Report.TracksFound, TrackLimit);
  EXPECT_EQ(Samples, TurnsOf(128));
}

TEST(DecodePass, TurnsWhoseTrackIsNotFoundAreSilence) {
  TSource Source;
  DrawSpiral(TurnsOf(200, 25), SampleRate, TSpiralLayout{}, Source.Bitmap);
  TNoProgress Progress;
  std::vector<std::uint8_t> Samples(SampleCount, 0);
  const TDecodeReport Report = DecodeSamples(Source.View(), SampleRate, Progress, Samples);
  ASSERT_EQ(Report.TracksFound, 25);
  // The last rows of the 25th turn share pixels with the first quiet one.
  for (std::size_t At = 0; At < 25 * TurnLength - 50; ++At) ASSERT_EQ(Samples[At], 200) << At;
  for (std::size_t At = 25 * TurnLength; At < SampleCount; ++At) ASSERT_EQ(Samples[At], 128) << At;
}

struct TFailureCase {
  const char* Name;
  std::int32_t Width, Height;
  std::vector<std::pair<std::int32_t, std::int32_t>> DarkPixels;
  std::string Message;
  int Steps;       // rows unwrapped before the failure
  bool Inspected;  // the pass was shown to the caller before it failed
};

class DecodeFailure : public testing::TestWithParam<TFailureCase> {};

TEST_P(DecodeFailure, LeavesTheSamplesAlone) {
  const TFailureCase& Case = GetParam();
  TTestRaster Source(Case.Width, Case.Height, 40);
  for (const auto& [Row, Column] : Case.DarkPixels) Source.SetRed(Row, Column, 0);
  // Inspected, the pass keeps its whole raster; not, only its first rows.
  for (const bool Inspecting : {true, false}) {
    TRecordedProgress Progress;
    std::vector<std::uint8_t> Samples(SampleCount, 99);
    bool Inspected = false;
    TDecodeInspector Inspect;
    if (Inspecting) Inspect = [&](const TDecodeReport&, const TUnwrapped&) { Inspected = true; };
    try {
      DecodeSamples(Source.View(), SampleRate, Progress, Samples, Inspect);
      FAIL() << "no failure";
    } catch (const EKorvaneError& Error) {
      EXPECT_EQ(Error.what(), Case.Message);
    }
    std::vector<std::string> Expected{"max 11025"};
    if (Case.Steps) Expected.push_back("step x " + std::to_string(Case.Steps));
    EXPECT_EQ(Progress.Log(), Expected) << "inspecting " << Inspecting;
    EXPECT_EQ(Inspected, Inspecting && Case.Inspected);
    EXPECT_EQ(Samples, std::vector<std::uint8_t>(SampleCount, 99)) << "inspecting " << Inspecting;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, DecodeFailure,
    testing::Values(
        TFailureCase{"NoDarkPixel", 2048, 2048, {}, "Invalid floating point operation", 0, false},
        TFailureCase{"NoPicture", 0, 0, {}, "Invalid floating point operation", 0, false},
        TFailureCase{"DiscWithoutTrack", 2048, 2048, {{1024, 1024}},
                     "No sound track found in the picture", 11025, true},
        // Most sampled points lie outside this picture and read 0.
        TFailureCase{"PictureSmallerThanTheSpiral", 700, 650, {{600, 600}},
                     "No sound track found in the picture", 11025, true}),
    [](const testing::TestParamInfo<TFailureCase>& Info) { return Info.param.Name; });

// The pass that keeps only its first rows reads the later ones at the tracks
// those rows show, and reads again a track they did not show. Whatever the
// number of rows kept (one row guesses badly, the whole turn needs no guess),
// the samples and the tracks are those of the pass that keeps the whole
// raster, on clean pictures and on pictures whose grain moves or hides tracks.
struct TSurveyCase {
  const char* Name;
  double BlurSigma, NoiseSigma;
};

class SurveyingPass : public testing::TestWithParam<TSurveyCase> {};

TEST_P(SurveyingPass, GivesTheSamplesOfTheWholeRaster) {
  std::vector<std::uint8_t> Sound(SampleCount);
  for (std::size_t At = 0; At < SampleCount; ++At)
    Sound[At] = static_cast<std::uint8_t>(128 + 60 * ((At / 25) % 2 ? 1 : -1) * (At % 7000 < 3500 ? 1 : 0.2));
  TSource Source;
  DrawSpiral(Sound, SampleRate, TSpiralLayout{}, Source.Bitmap);
  Degrade(TDegradation{GetParam().BlurSigma, GetParam().NoiseSigma, 7}, Source.Bitmap);
  const TRasterView View = Source.View();

  TNoProgress Progress;
  std::vector<std::uint8_t> Expected(SampleCount, 99);
  const TDecodeReport Whole =
      DecodeSamples(View, SampleRate, Progress, Expected, [](const TDecodeReport&, const TUnwrapped&) {});
  for (const std::int32_t Kept : {1, 32, SurveyRowsFor(SampleRate), TurnLength}) {
    std::vector<std::uint8_t> Samples(SampleCount, 99);
    const TDecodeReport Surveyed = DecodeSamplesSurveying(View, SampleRate, Progress, Samples, {}, Kept);
    EXPECT_EQ(Surveyed.TracksFound, Whole.TracksFound) << Kept << " rows kept";
    EXPECT_EQ(Surveyed.TrackColumns, Whole.TrackColumns) << Kept << " rows kept";
    EXPECT_TRUE(Samples == Expected) << Kept << " rows kept";
  }
}

INSTANTIATE_TEST_SUITE_P(Pictures, SurveyingPass,
                         testing::Values(TSurveyCase{"Clean", 0, 0}, TSurveyCase{"Grain", 0, 3},
                                         TSurveyCase{"BlurAndGrain", 1, 8},
                                         TSurveyCase{"TooNoisyForMostTracks", 1, 20}),
                         [](const testing::TestParamInfo<TSurveyCase>& Info) { return Info.param.Name; });
