// The scan for bright bands over five-column sums, from the outer edge inward.
#include <gtest/gtest.h>

#include <vector>

#include "decoder/TrackScan.h"

namespace {

struct TBand {
  std::int32_t First, Last;  // columns, inclusive
  std::int32_t Mean;
};

TColumnMeans MeansWith(const std::vector<TBand>& Bands) {
  TColumnMeans Means{};
  for (const TBand& Band : Bands)
    for (std::int32_t Column = Band.First; Column <= Band.Last; ++Column) Means[Column] = Band.Mean;
  return Means;
}

struct TScanCase {
  const char* Name;
  std::vector<TBand> Bands;
  std::vector<std::int32_t> Tracks;
};

class TrackScan : public testing::TestWithParam<TScanCase> {};

TEST_P(TrackScan, RecordsTheMiddleOfEachBandsBestWindow) {
  const TTrackColumns Found = FindTracks(MeansWith(GetParam().Bands));
  const std::vector<std::int32_t> Columns(Found.Columns.begin(),
                                          Found.Columns.begin() + Found.Count);
  EXPECT_EQ(Columns, GetParam().Tracks);
}

INSTANTIATE_TEST_SUITE_P(
    Bands, TrackScan,
    testing::Values(
        // Sums 400, 500, 400 at the windows ending 705, 704, 703.
        TScanCase{"FiveColumnRun", {{700, 704, 100}}, {702}},
        // Sums 400 at the windows ending 800, 799, 798: the first one wins.
        TScanCase{"EqualSumsKeepTheFirst",
                  {{794, 795, 50}, {796, 798, 100}, {799, 800, 50}},
                  {798}},
        // 350 opens no track (the band of 70s, the window ending at 705) and
        // closes none (the window ending at 701).
        TScanCase{"ThresholdItselfChangesNothing",
                  {{900, 909, 70}, {700, 700, 200}, {701, 701, 150}, {702, 705, 50}},
                  {702}},
        TScanCase{"OutermostWindow", {{954, 958, 255}}, {956}},
        TScanCase{"OpenAtTheLastWindowIsDropped", {{800, 804, 100}, {446, 455, 200}}, {802}},
        TScanCase{"NothingBright", {{446, 958, 70}}, {}}),
    [](const testing::TestParamInfo<TScanCase>& Info) { return Info.param.Name; });

TEST(TrackScanLimit, StopsAtTheFortiethTrack) {
  // Bands every 10 columns from 954 down: 51 of them fit in the scan range.
  std::vector<TBand> Bands;
  std::vector<std::int32_t> Expected;
  for (std::int32_t Last = 958; Last >= 454; Last -= 10) {
    Bands.push_back({Last - 4, Last, 100});
    if (Expected.size() < TrackLimit) Expected.push_back(Last - 2);
  }
  const TTrackColumns Found = FindTracks(MeansWith(Bands));
  ASSERT_EQ(Found.Count, TrackLimit);
  EXPECT_EQ(std::vector<std::int32_t>(Found.Columns.begin(), Found.Columns.end()), Expected);
}

}  // namespace
