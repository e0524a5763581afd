// The unwrapping of every row, against the same sampling done in double
// precision with the plain formula.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "decoder/DiscCentre.h"
#include "decoder/Unwrapping.h"
#include "PlainSampling.h"
#include "TestRaster.h"

namespace {

// Unwraps a patterned raster row by row and compares each pixel with PlainSample, then compares
// the column sums gathered over the whole turn. The centre is found from the raster first, as
// UnwrapRow needs it.
constexpr std::int32_t SampleRate = 22050;
constexpr std::int32_t TurnLength = 11025;

std::uint8_t PatternRed(std::int32_t Row, std::int32_t Column) {
  // Values run from 20 to 255, never 0, and neighbours differ by 17 across or 31 down modulo 236,
  // so a slip of one pixel shows.
  return static_cast<std::uint8_t>(20 + (Row * 31 + Column * 17) % 236);
}

}  // namespace

// The centre (1000 1/3, 1100 2/3) sits 959 pixels from neither edge, so rows
// also sample points outside the raster, which read 0.
TEST(Unwrapping, SamplesEveryPointWhereThePlainFormulaPutsIt) {
  TTestRaster Source(1900, 1800, 0);
  for (std::int32_t Row = 0; Row < 1800; ++Row)
    for (std::int32_t Column = 0; Column < 1900; ++Column)
      Source.SetRed(Row, Column, PatternRed(Row, Column));
  // The mean of these three dark pixels is row 3001 / 3 and column 3302 / 3, a centre off the
  // pixel grid.
  for (const auto& [Row, Column] : {std::pair{1000, 1100}, {1000, 1101}, {1001, 1101}})
    Source.SetRed(Row, Column, 0);
  const TCentre Centre = FindDiscCentre(Source.View());
  ASSERT_EQ(Centre.Row, 3001.0L / 3);
  ASSERT_EQ(Centre.Column, 3302.0L / 3);

  const TSchedule Schedule = ScheduleFor(SampleRate);
  // Must start at zero: UnwrapRow adds each row to it.
  TColumnMeans Sums{};
  std::vector<std::int64_t> ExpectedSums(UnwrappedWidth, 0);
  std::vector<std::uint8_t> Row(UnwrappedWidth);
  int Mismatches = 0;
  int OutsideReads = 0;
  for (std::int32_t At = 0; At < TurnLength; ++At) {
    UnwrapRow(Source.View(), Centre, Schedule, At, Row.data(), Sums);
    for (std::int32_t Column = 0; Column < UnwrappedWidth; ++Column) {
      const std::uint8_t Expected = PlainSample(Source.View(), 3001.0 / 3, 3302.0 / 3, At, Column);
      ExpectedSums[Column] += Expected;
      OutsideReads += Expected == 0;
      if (Row[Column] != Expected) {
        if (++Mismatches < 10)
          ADD_FAILURE() << "row " << At << " column " << Column << ": " << int(Row[Column])
                        << " instead of " << int(Expected);
      }
    }
  }
  EXPECT_EQ(Mismatches, 0);
  // Guards the test itself: enough points must fall past the right and bottom edges.
  EXPECT_GT(OutsideReads, 100000);
  for (std::int32_t Column = 0; Column < UnwrappedWidth; ++Column)
    ASSERT_EQ(Sums[Column], ExpectedSums[Column]) << Column;
}
