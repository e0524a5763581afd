// The filtered double coordinates and the rows shared among threads, held
// against the extended unwrapping of every row, byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "decoder/FastUnwrapping.h"
#include "TestRaster.h"

namespace {

constexpr std::int32_t SampleRate = 22050;
constexpr std::int32_t Side = 2048;

// Every red byte different from its neighbours, so that a coordinate one
// pixel off changes the sampled value.
const TTestRaster& NoiseRaster() {
  static const TTestRaster Raster = [] {
    TTestRaster Noise(Side, Side, 0);
    std::mt19937 Random(7);
    for (std::int32_t Row = 0; Row < Side; ++Row)
      for (std::int32_t Column = 0; Column < Side; ++Column)
        Noise.SetRed(Row, Column, static_cast<std::uint8_t>(Random()));
    return Noise;
  }();
  return Raster;
}

struct TKernelCase {
  const char* Name;
  TCoordinateKernel Kernel;
};

std::vector<TKernelCase> Kernels() {
  std::vector<TKernelCase> Cases = {{"Sse2", CoordinatesSse2}};
  if (ProcessorHasAvx2()) Cases.push_back({"Avx2", CoordinatesAvx2});
  if (ProcessorHasAvx512()) Cases.push_back({"Avx512", CoordinatesAvx512});
  return Cases;
}

std::vector<TCentre> Centres() {
  std::vector<TCentre> Result = {{1000.5L, 1000.5L}, {1023.25L, 997.75L}, {1024, 1024},
                                 {1000.5L, 1011},   {990, 1020.5L},      {3001.0L / 3, 3302.0L / 3}};
  std::mt19937_64 Random(11);
  std::uniform_real_distribution<double> Near(980, 1060);
  for (int Count = 0; Count < 4; ++Count) Result.push_back({TExtended(Near(Random)), TExtended(Near(Random))});
  return Result;
}

struct TPass {
  std::vector<std::uint8_t> Bytes;
  TColumnMeans Sums{};
};

std::vector<std::uint8_t> BytesOf(const TUnwrapped& Unwrapped) {
  std::vector<std::uint8_t> Bytes;
  for (std::int32_t Row = 0; Row < Unwrapped.Height(); ++Row)
    Bytes.insert(Bytes.end(), Unwrapped.Row(Row), Unwrapped.Row(Row) + UnwrappedWidth);
  return Bytes;
}

TPass ExtendedPass(const TCentre& Centre, std::int32_t Height) {
  const TUnwrapped Unwrapped(Height);
  TPass Pass;
  for (std::int32_t Row = 0; Row < Height; ++Row)
    UnwrapRow(NoiseRaster().View(), Centre, ScheduleFor(SampleRate), Row, Unwrapped.Row(Row), Pass.Sums);
  Pass.Bytes = BytesOf(Unwrapped);
  return Pass;
}

class TCountedProgress final : public TProgress {
 public:
  void SetMax(int) override {}
  void StepIt() override { ++Steps; }
  void SetPosition(int) override {}
  int Steps = 0;
};

}  // namespace

// Whole passes on the worker pool: a centre on the steps of RoundHalfUp
// (x.5), one between them, a whole one and a random one.
TEST(FastUnwrapping, WholePassesEqualTheExtendedRows) {
  const std::int32_t Height = UnwrappedHeightFor(SampleRate);
  const std::vector<TCentre> Some = Centres();
  for (const TCentre& Centre : {Some[0], Some[1], Some[2], Some.back()}) {
    SCOPED_TRACE(testing::Message() << "centre " << double(Centre.Row) << ", " << double(Centre.Column));
    ASSERT_TRUE(FilterHolds(Centre, ScheduleFor(SampleRate), Height));
    const TPass Expected = ExtendedPass(Centre, Height);
    const TUnwrapped Unwrapped(Height);
    TCountedProgress Progress;
    TFilterCounts Counts;
    const TColumnMeans Sums = UnwrapAllRows(NoiseRaster().View(), Centre, ScheduleFor(SampleRate), Unwrapped, Progress, &Counts);
    EXPECT_EQ(Sums, Expected.Sums);
    EXPECT_TRUE(BytesOf(Unwrapped) == Expected.Bytes);
    EXPECT_EQ(Progress.Steps, Height);
    EXPECT_EQ(Counts.Points, std::uint64_t(Height) * UnwrappedWidth);
  }
}

// Each instruction set's coordinates, row by row, over many centres (x.5,
// x.25, whole, mixed, thirds, random) on a sample of rows that includes row 0
// (whole radii), the rows around the quarter turns and the last rows.
TEST(FastUnwrapping, EveryKernelGivesTheExtendedRows) {
  const std::int32_t Height = UnwrappedHeightFor(SampleRate);
  const TSchedule Schedule = ScheduleFor(SampleRate);
  for (const TKernelCase& Case : Kernels())
    for (const TCentre& Centre : Centres()) {
      SCOPED_TRACE(testing::Message() << Case.Name << " centre " << double(Centre.Row) << ", " << double(Centre.Column));
      for (std::int32_t Row = 0; Row < Height; Row += (Row % 2756 < 3 || Row > Height - 3) ? 1 : 97) {
        std::vector<std::uint8_t> Expected(UnwrappedWidth), Actual(UnwrappedWidth);
        TColumnMeans ExpectedSums{}, ActualSums{};
        TFilterCounts Counts;
        UnwrapRow(NoiseRaster().View(), Centre, Schedule, Row, Expected.data(), ExpectedSums);
        UnwrapRowFiltered(NoiseRaster().View(), Centre, Schedule, Row, Actual.data(), ActualSums, Case.Kernel, Counts);
        ASSERT_EQ(Actual, Expected) << "row " << Row;
      }
    }
}

// Row 0 has whole radii and a column factor of 1: a centre column at x.5 puts
// every point of the row on a step, which the filter must leave to the
// extended arithmetic; at x.25 no point is near one.
TEST(FastUnwrapping, FallbackFiresOnTheStepsAndNowhereElse) {
  const TSchedule Schedule = ScheduleFor(SampleRate);
  struct TCase {
    TCentre Centre;
    std::uint64_t Redone;
  };
  for (const TKernelCase& Case : Kernels())
    for (const TCase& Expect : {TCase{{1000.25L, 1000.5L}, UnwrappedWidth}, TCase{{1000.5L, 1000.25L}, UnwrappedWidth},
                                TCase{{1000.25L, 1000.25L}, 0}}) {
      SCOPED_TRACE(Case.Name);
      std::vector<std::uint8_t> Row(UnwrappedWidth);
      TColumnMeans Sums{};
      TFilterCounts Counts;
      UnwrapRowFiltered(NoiseRaster().View(), Expect.Centre, Schedule, 0, Row.data(), Sums, Case.Kernel, Counts);
      EXPECT_EQ(Counts.Redone, Expect.Redone) << double(Expect.Centre.Row) << ", " << double(Expect.Centre.Column);
    }
}

// Below 0 the steps are the integers. Coordinates exact in both formats,
// 3 - J and 3.5 - J, show which points each kernel leaves open there and that
// it rounds the others as RoundHalfUp does.
TEST(FastUnwrapping, KernelsLeaveOpenExactlyThePointsOnASteps) {
  for (const TKernelCase& Case : Kernels())
    for (const double Centre : {3.0, 3.5}) {
      SCOPED_TRACE(testing::Message() << Case.Name << " centre " << Centre);
      const TDoubleRow Line{Centre, 0.25, -1.0, 0.0, 0.0};
      alignas(32) std::int32_t Columns[UnwrappedWidth], Rows[UnwrappedWidth], Unsure[UnwrappedWidth];
      const int Count = Case.Kernel(Line, Columns, Rows, Unsure);
      std::vector<bool> Open(UnwrappedWidth, false);
      for (int At = 0; At < Count; ++At) Open[Unsure[At]] = true;
      for (std::int32_t J = 0; J < UnwrappedWidth; ++J) {
        const TExtended X = TExtended(Centre) - J;
        const bool OnStep = X >= 0 ? X - std::floor(X) == 0.5L : X == std::floor(X);
        EXPECT_EQ(Open[J], OnStep) << "J " << J;
        if (!OnStep) {
          EXPECT_EQ(Columns[J], RoundHalfUp(X)) << "J " << J;
        }
        EXPECT_EQ(Rows[J], 0);
      }
    }
}
