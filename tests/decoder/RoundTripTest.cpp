// Sounds drawn by the encoder and read back by the decoder, at several
// picture sizes, centres and band widths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "decoder/SpiralDecoder.h"
#include "encoder/SpiralDrawing.h"
#include "platform/RowTable.h"
#include "PlainSampling.h"
#include "RunsSound.h"

namespace {

// Draws a known sound as a spiral, decodes the picture and holds the result against two
// references. The first recomputes each sample from the picture's own pixels at the column the
// decoder found, so it tests the reading alone. The second is the drawn sound itself, compared on
// settled rows only. Centre and track count are checked before the samples, which depend on both.
constexpr std::int32_t SampleRate = 22050;
constexpr std::int32_t TurnLength = 11025;
// 40 turns of 11025 samples, one for each track up to TrackLimit.
constexpr std::size_t SampleCount = 441000;
std::uint8_t PlainTrackSample(const TRasterView& Picture, const TSpiralLayout& Layout,
                              std::int32_t Row, std::int32_t TrackColumn) {
  int Sum = 0;
  for (std::int32_t Column = TrackColumn - 1; Column <= TrackColumn + 1; ++Column)
    Sum += PlainSample(Picture, Layout.CentreRow, Layout.CentreColumn, Row, Column);
  // Three pixels of grey 80 give 240 / 3 - 20 = 60; the cast wraps, so three zeros from outside
  // the raster give 236.
  return static_cast<std::uint8_t>(Sum / 3 - 20);
}

class RoundTrip : public testing::TestWithParam<TSpiralLayout> {};

TEST_P(RoundTrip, GivesTheDrawnTracksAndSamplesBack) {
  const TSpiralLayout& Layout = GetParam();
  const std::vector<std::uint8_t> Sound = RunsSound(SampleCount);
  TBitmap24 Picture;
  DrawSpiral(Sound, SampleRate, Layout, Picture);
  const TRowTable Rows(Picture);
  const TRasterView View = Rows.View(Picture);

  TNoProgress Progress;
  std::vector<std::uint8_t> Decoded(SampleCount);
  const TDecodeReport Report = DecodeSamples(View, SampleRate, Progress, Decoded);
  EXPECT_EQ(Report.Centre.Row, Layout.CentreRow);
  EXPECT_EQ(Report.Centre.Column, Layout.CentreColumn);
  // Fatal on failure, because the loop below reads the columns of all TrackLimit tracks.
  ASSERT_EQ(Report.TracksFound, TrackLimit);

  int Mismatches = 0;
  for (int Track = 0; Track < TrackLimit; ++Track) {
    const std::int32_t Found = Report.TrackColumns[Track];
    const std::int32_t Drawn = TrackColumnOf(Track);
    // A five-wide band fills exactly one five-column window. Four columns fit whole into two
    // windows and six contain two, hence one column of slack.
    if (Layout.TrackWidth == 5)
      EXPECT_EQ(Found, Drawn) << "track " << Track;
    else
      EXPECT_LE(std::abs(Found - Drawn), 1) << "track " << Track;
    for (std::int32_t Row = 0; Row < TurnLength; ++Row) {
      const std::size_t At = static_cast<std::size_t>(Track) * TurnLength + Row;
      // Read at the found column, so this comparison stays valid when the track is one column off.
      const std::uint8_t Expected = PlainTrackSample(View, Layout, Row, Found);
      // The counter rises only on a mismatch, and both checks share it, so at most nine are
      // printed.
      if (Decoded[At] != Expected && ++Mismatches < 10)
        ADD_FAILURE() << "track " << Track << " row " << Row << ": " << int(Decoded[At])
                      << " instead of the pixels' " << int(Expected);
      if (SettledRow(At) && Decoded[At] != DecodedBack(Sound[At]) &&
          ++Mismatches < 10)
        ADD_FAILURE() << "track " << Track << " row " << Row << ": " << int(Decoded[At])
                      << " instead of the drawn " << int(Sound[At]);
    }
  }
  EXPECT_EQ(Mismatches, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, RoundTrip,
    testing::Values(TSpiralLayout{}, TSpiralLayout{1920, 1920, 960, 960, 5},
                    TSpiralLayout{2400, 1950, 965, 1234, 5}, TSpiralLayout{2300, 2300, 1300, 1300, 5},
                    TSpiralLayout{2048, 2048, 1024, 1024, 4}, TSpiralLayout{2048, 2048, 1024, 1024, 6}),
    [](const testing::TestParamInfo<TSpiralLayout>& Info) {
      // Two layouts differ only in track width, 4 and 6, so the width must be in the name to keep
      // the test names unique.
      const TSpiralLayout& Layout = Info.param;
      return std::to_string(Layout.Width) + "x" + std::to_string(Layout.Height) + "At" +
             std::to_string(Layout.CentreRow) + "_" + std::to_string(Layout.CentreColumn) +
             "Width" + std::to_string(Layout.TrackWidth);
    });

}  // namespace
