// Samples read down the track columns of the unwrapped raster.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "decoder/SampleExtraction.h"

namespace {

// Fills unwrapped rasters with known greys, runs ExtractSamples over hand-set track columns and
// checks the bytes it writes. One test varies the three pixels around a track in a single row to
// pin down the arithmetic; the other gives columns distinct values to pin down which turn lands
// where in the output.
constexpr std::int32_t TurnLength = 11025;

// An unwrapped raster of one grey value.
TUnwrapped GreyUnwrapped(std::uint8_t Grey) {
  TUnwrapped Unwrapped(TurnLength);
  for (std::int32_t Row = 0; Row < TurnLength; ++Row) std::fill_n(Unwrapped.Row(Row), UnwrappedWidth, Grey);
  return Unwrapped;
}

struct TByteCase {
  std::uint8_t Left, Middle, Right;
  std::uint8_t Sample;
};

class SampleBytes : public testing::TestWithParam<TByteCase> {};

// The division truncates before 20 is taken off: 100 + 101 + 103 = 304 gives 101, then 81, and 20
// + 20 + 22 = 62 gives 20, then 0. Three 19s give -1, which wraps to 255.
TEST_P(SampleBytes, AreTheMeanOfThreeLessTwentyModulo256) {
  const TByteCase& Case = GetParam();
  TUnwrapped Unwrapped = GreyUnwrapped(77);
  Unwrapped.Row(5)[599] = Case.Left;
  Unwrapped.Row(5)[600] = Case.Middle;
  Unwrapped.Row(5)[601] = Case.Right;
  TTrackColumns Tracks;
  Tracks.Columns[0] = 600;
  Tracks.Count = 1;
  std::vector<std::uint8_t> Samples(TrackLimit * TurnLength);
  ExtractSamples(Tracks, Unwrapped, Samples);
  EXPECT_EQ(Samples[5], Case.Sample);
  // The row above still has the background, 77 - 20 = 57.
  EXPECT_EQ(Samples[4], 57);
}

INSTANTIATE_TEST_SUITE_P(Neighbourhoods, SampleBytes,
                         testing::Values(TByteCase{100, 101, 103, 81}, TByteCase{0, 0, 0, 236},
                                         TByteCase{19, 19, 19, 255}, TByteCase{255, 255, 255, 235},
                                         TByteCase{20, 20, 22, 0}, TByteCase{148, 148, 148, 128}));

// Each column holds its own value so that every byte shows where it came from.
TEST(SampleOrder, TurnsFollowTheTracksOutermostFirstAndMissingTurnsAreSilent) {
  TUnwrapped Unwrapped = GreyUnwrapped(0);
  for (std::int32_t Row = 0; Row < TurnLength; ++Row)
    for (std::int32_t Column = 0; Column < 960; ++Column)
      Unwrapped.Row(Row)[Column] = static_cast<std::uint8_t>(40 + Column % 200 + Row % 3);
  TTrackColumns Tracks;
  // Neighbours must not straddle a multiple of 200, or their mean is no longer the middle value.
  // Column 801 just clears it: 40, 41, 42 at row 0.
  Tracks.Columns = {956, 801, 450};
  Tracks.Count = 3;
  // Prefilled with 7, so that silence has to be written rather than left over.
  std::vector<std::uint8_t> Samples(TrackLimit * TurnLength, 7);
  ExtractSamples(Tracks, Unwrapped, Samples);
  for (int Track = 0; Track < 3; ++Track) {
    const std::int32_t Column = Tracks.Columns[Track];
    for (const std::int32_t Row : {0, 1, 2, TurnLength - 1})
      EXPECT_EQ(Samples[Track * TurnLength + Row], 20 + Column % 200 + Row % 3)
          << Track << " " << Row;
  }
  for (std::size_t At = 3 * TurnLength; At < Samples.size(); ++At)
    ASSERT_EQ(Samples[At], SilenceSample) << At;
}

}  // namespace
