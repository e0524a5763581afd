// The centroid of the dark pixels of the centre window.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <vector>

#include "decoder/DarkRows.h"
#include "decoder/DiscCentre.h"
#include "decoder/FilteredCoordinates.h"
#include "platform/Exceptions.h"
#include "TestRaster.h"

namespace {

struct TDarkPixel {
  std::int32_t Row, Column;
  std::uint8_t Red;
};

struct TCentreCase {
  const char* Name;
  std::int32_t Width, Height;
  std::vector<TDarkPixel> Pixels;  // on a raster of red 20, which is not dark
  TExtended Row, Column;
};

class DiscCentre : public testing::TestWithParam<TCentreCase> {};

TEST_P(DiscCentre, IsTheCentroidOfTheDarkPixelsInTheWindow) {
  const TCentreCase& Case = GetParam();
  TTestRaster Raster(Case.Width, Case.Height, 20);
  for (const TDarkPixel& Pixel : Case.Pixels) Raster.SetRed(Pixel.Row, Pixel.Column, Pixel.Red);
  const TCentre Centre = FindDiscCentre(Raster.View());
  EXPECT_EQ(Centre.Row, Case.Row);
  EXPECT_EQ(Centre.Column, Case.Column);
}

// Told as a reader stores them, after a first reading of other rows that
// gave up.
TEST_P(DiscCentre, IsTheSameCountedAsTheRowsAreStored) {
  const TCentreCase& Case = GetParam();
  TTestRaster Raster(Case.Width, Case.Height, 20);
  for (const TDarkPixel& Pixel : Case.Pixels) Raster.SetRed(Pixel.Row, Pixel.Column, Pixel.Red);
  const TTestRaster Dark(Case.Width, Case.Height, 0);
  TDarkRowCount Count;
  Count.Restart();
  for (std::int32_t Row = 0; Row < Case.Height / 2; ++Row) Count.Stored(Row, Dark.View().Rows[Row], Case.Width);
  Count.Restart();
  for (std::int32_t Row = 0; Row < Case.Height; ++Row) Count.Stored(Row, Raster.View().Rows[Row], Case.Width);
  const std::optional<TDarkSums> Sums = Count.SumsOf(Case.Width, Case.Height);
  ASSERT_TRUE(Sums.has_value());
  const TCentre Centre = CentreOfDarkPixels(*Sums);
  EXPECT_EQ(Centre.Row, Case.Row);
  EXPECT_EQ(Centre.Column, Case.Column);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, DiscCentre,
    testing::Values(
        TCentreCase{"TwoPixels", 1600, 1600, {{600, 700, 0}, {601, 703, 0}}, 600.5L, 701.5L},
        TCentreCase{"NineteenIsDarkTwentyIsNot",
                    1600,
                    1600,
                    {{800, 800, 19}, {900, 900, 20}, {1000, 1000, 255}},
                    800,
                    800},
        TCentreCase{"WindowBoundsAreInclusive",
                    1600,
                    1600,
                    {{500, 500, 0}, {1500, 1500, 0}, {499, 900, 0}, {1501, 900, 0},
                     {900, 499, 0}, {900, 1501, 0}},
                    1000,
                    1000},
        TCentreCase{"ThirdsStayExtended", 1600, 1600, {{700, 700, 0}, {700, 701, 0}, {701, 701, 0}},
                    2101.0L / 3, 2102.0L / 3},
        // Only the part of the window inside the raster is read.
        TCentreCase{"RasterSmallerThanTheWindow", 620, 540, {{539, 619, 5}, {520, 600, 5}},
                    529.5L, 609.5L}),
    [](const testing::TestParamInfo<TCentreCase>& Info) { return Info.param.Name; });

struct TEmptyCase {
  const char* Name;
  std::int32_t Width, Height;
};

class NoDarkPixel : public testing::TestWithParam<TEmptyCase> {};

TEST_P(NoDarkPixel, IsAnInvalidOperation) {
  TTestRaster Raster(GetParam().Width, GetParam().Height, 20);
  // Dark pixels outside the window do not count.
  if (GetParam().Height > 0) Raster.SetRed(0, 0, 0);
  try {
    FindDiscCentre(Raster.View());
    FAIL() << "no failure";
  } catch (const EInvalidOp& Error) {
    EXPECT_STREQ(Error.what(), "Invalid floating point operation");
  }
}

INSTANTIATE_TEST_SUITE_P(Rasters, NoDarkPixel,
                         testing::Values(TEmptyCase{"Large", 2048, 2048},
                                         TEmptyCase{"SmallerThanTheWindow", 300, 200},
                                         TEmptyCase{"Empty", 0, 0}),
                         [](const testing::TestParamInfo<TEmptyCase>& Info) {
                           return Info.param.Name;
                         });

}  // namespace

// The vector form of the row scan against a count by hand, over rows of
// random reds near the threshold, at every short span (the vector loops'
// tails) and a whole window's.
TEST(DarkRowScan, VectorisedRowsCountAsThePlainLoop) {
  if (!ProcessorHasAvx2()) GTEST_SKIP() << "no AVX2 here";
  std::mt19937 Random(7);
  std::vector<std::uint8_t> Pixels(3 * 1600);
  for (std::uint8_t& Byte : Pixels) Byte = static_cast<std::uint8_t>(Random() % 40);
  for (const std::int32_t First : {0, 3, 500}) {
    std::vector<std::int32_t> Lasts = {1500};
    for (std::int32_t Last = First - 1; Last <= First + 70; ++Last) Lasts.push_back(Last);
    for (const std::int32_t Last : Lasts) {
      TDarkRow Expected;
      for (std::int32_t Column = First; Column <= Last; ++Column)
        if (Pixels[3 * Column + 2] < DarkBelow) {
          ++Expected.Count;
          Expected.ColumnSum += Column;
        }
      const TDarkRow Actual = DarkInRowAvx2(Pixels.data(), First, Last);
      ASSERT_EQ(Actual.Count, Expected.Count) << First << " to " << Last;
      ASSERT_EQ(Actual.ColumnSum, Expected.ColumnSum) << First << " to " << Last;
    }
  }
}

// Sums that are not of every row of the raster the pass reads, once and in
// order, are not given: the pass counts that raster itself.
TEST(DarkRowCount, GivesNoSumsButForEveryRowOfTheRasterInOrder) {
  const TTestRaster Raster(600, 600, 0);
  const auto Told = [&](std::initializer_list<std::int32_t> Rows, std::int32_t Width) {
    TDarkRowCount Count;
    Count.Restart();
    for (const std::int32_t Row : Rows) Count.Stored(Row, Raster.View().Rows[Row], Width);
    return Count.SumsOf(600, 3);
  };
  EXPECT_TRUE(Told({0, 1, 2}, 600).has_value());
  EXPECT_FALSE(Told({0, 1}, 600).has_value()) << "a row missing";
  EXPECT_FALSE(Told({0, 1, 2, 3}, 600).has_value()) << "a row too many";
  EXPECT_FALSE(Told({0, 2, 1}, 600).has_value()) << "out of order";
  EXPECT_FALSE(Told({0, 1, 2}, 599).has_value()) << "another width";
}
