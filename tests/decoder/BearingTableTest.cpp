// The bearing terms worked out while the picture loads: the same values as
// the row-by-row ones, and a pass that reads them gives the same samples.
#include <gtest/gtest.h>

#include <vector>

#include "decoder/BearingTable.h"
#include "decoder/SpiralDecoder.h"
#include "encoder/SpiralDrawing.h"
#include "platform/RowTable.h"

namespace {

constexpr std::int32_t SampleRate = 22050;

}  // namespace

TEST(PreparedBearings, AreTheTermsOfEveryRowForTheirStepOnly) {
  PrepareBearings(SampleRate);
  const TSchedule Schedule = ScheduleFor(SampleRate);
  const std::int32_t Rows = UnwrappedHeightFor(SampleRate);
  const TBearingTable Table = PreparedBearings(Schedule, Rows);
  ASSERT_NE(Table, nullptr);
  ASSERT_GE(Table->size(), static_cast<std::size_t>(Rows));
  for (std::int32_t Row = 0; Row < Rows; ++Row) {
    const TBearingTerms Expected = BearingTermsFor(RowBearing(Row, Schedule.BearingStep));
    const TBearingTerms& Prepared = (*Table)[static_cast<std::size_t>(Row)];
    ASSERT_TRUE(Prepared.ColumnFactor == Expected.ColumnFactor && Prepared.RowFactor == Expected.RowFactor) << Row;
  }
  EXPECT_EQ(PreparedBearings(Schedule, Rows + 1), nullptr);
  EXPECT_EQ(PreparedBearings(ScheduleFor(SampleRate - 50), 10), nullptr);
}

// Preparing another rate leaves none for this one, so that the first pass
// works every row's terms out itself and the second reads them.
TEST(PreparedBearings, LeaveThePassItsSamples) {
  std::vector<std::uint8_t> Sound(441000);
  for (std::size_t At = 0; At < Sound.size(); ++At) Sound[At] = static_cast<std::uint8_t>(128 + (At * 7919 % 101) - 50);
  TBitmap24 Picture;
  DrawSpiral(Sound, SampleRate, TSpiralLayout{}, Picture);
  const TRowTable Rows(Picture);
  TNoProgress Progress;
  PrepareBearings(8000);
  ASSERT_EQ(PreparedBearings(ScheduleFor(SampleRate), UnwrappedHeightFor(SampleRate)), nullptr);
  std::vector<std::uint8_t> WorkedOut(Sound.size()), Read(Sound.size());
  DecodeSamples(Rows.View(Picture), SampleRate, Progress, WorkedOut);
  PrepareBearings(SampleRate);
  ASSERT_NE(PreparedBearings(ScheduleFor(SampleRate), UnwrappedHeightFor(SampleRate)), nullptr);
  DecodeSamples(Rows.View(Picture), SampleRate, Progress, Read);
  EXPECT_TRUE(Read == WorkedOut);
}
