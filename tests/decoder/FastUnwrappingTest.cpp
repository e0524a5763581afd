// The filtered double coordinates and the rows shared among threads, held
// against the extended unwrapping of every row, byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "decoder/FastUnwrapping.h"
#include "decoder/TrackScan.h"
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

// The bytes of the columns of Columns, row after row.
std::vector<std::uint8_t> BytesOf(const TUnwrapped& Unwrapped, TColumnSpan Columns) {
  std::vector<std::uint8_t> Bytes;
  const std::int32_t Skip = Columns.First - Unwrapped.Columns().First;
  for (std::int32_t Row = 0; Row < Unwrapped.Height(); ++Row)
    Bytes.insert(Bytes.end(), Unwrapped.Row(Row) + Skip, Unwrapped.Row(Row) + Skip + Columns.Width());
  return Bytes;
}

TPass ExtendedPass(const TCentre& Centre, std::int32_t Height) {
  const TUnwrapped Unwrapped(Height);
  TPass Pass;
  for (std::int32_t Row = 0; Row < Height; ++Row)
    UnwrapRow(NoiseRaster().View(), Centre, ScheduleFor(SampleRate), Row, Unwrapped.Row(Row), Pass.Sums);
  Pass.Bytes = BytesOf(Unwrapped, AllColumns);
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
    ASSERT_TRUE(FilteredShape(NoiseRaster().View(), Centre, ScheduleFor(SampleRate), Height));
    const TPass Expected = ExtendedPass(Centre, Height);
    const TUnwrapped Unwrapped(Height);
    TCountedProgress Progress;
    TFilterCounts Counts;
    const TColumnMeans Sums = UnwrapAllRows(NoiseRaster().View(), Centre, ScheduleFor(SampleRate), Unwrapped, Progress, &Counts);
    EXPECT_EQ(Sums, Expected.Sums);
    EXPECT_TRUE(BytesOf(Unwrapped, AllColumns) == Expected.Bytes);
    EXPECT_EQ(Progress.Steps, Height);
    EXPECT_EQ(Counts.Points, std::uint64_t(Height) * UnwrappedWidth);
  }
}

// A pass that keeps only some columns: those of the track scan, and spans
// whose first column lies inside a group of lanes.
TEST(FastUnwrapping, PassesOverSomeColumnsEqualTheExtendedRowsThere) {
  const std::int32_t Height = UnwrappedHeightFor(SampleRate);
  const TCentre Centre = Centres()[1];
  const TPass Expected = ExtendedPass(Centre, Height);
  for (const TColumnSpan Columns : {ScannedColumns, TColumnSpan{3, 957}, TColumnSpan{0, 1}, TColumnSpan{959, 960}}) {
    SCOPED_TRACE(testing::Message() << "columns " << Columns.First << " to " << Columns.End);
    const TUnwrapped Unwrapped(Height, Columns);
    TCountedProgress Progress;
    TFilterCounts Counts;
    const TColumnMeans Sums = UnwrapAllRows(NoiseRaster().View(), Centre, ScheduleFor(SampleRate), Unwrapped, Progress, &Counts);
    TColumnMeans ExpectedSums{};
    std::copy(Expected.Sums.begin() + Columns.First, Expected.Sums.begin() + Columns.End, ExpectedSums.begin() + Columns.First);
    EXPECT_EQ(Sums, ExpectedSums);
    TUnwrapped Whole(Height);
    for (std::int32_t Row = 0; Row < Height; ++Row)
      std::copy_n(Expected.Bytes.begin() + std::ptrdiff_t(Row) * UnwrappedWidth, UnwrappedWidth, Whole.Row(Row));
    EXPECT_TRUE(BytesOf(Unwrapped, Columns) == BytesOf(Whole, Columns));
    EXPECT_EQ(Progress.Steps, Height);
    EXPECT_EQ(Counts.Points, std::uint64_t(Height) * std::uint64_t(Columns.Width()));
  }
}

// Each instruction set's coordinates, a group of rows at a time, over many
// centres (x.5, x.25, whole, mixed, thirds, random) on a sample of groups that
// includes row 0 (whole radii), the rows around the quarter turns and the
// last rows, single rows among them.
TEST(FastUnwrapping, EveryKernelGivesTheExtendedRows) {
  const std::int32_t Height = UnwrappedHeightFor(SampleRate);
  const TSchedule Schedule = ScheduleFor(SampleRate);
  for (const TKernelCase& Case : Kernels())
    for (const TCentre& Centre : Centres()) {
      const TSourceShape Shape = *FilteredShape(NoiseRaster().View(), Centre, Schedule, Height);
      SCOPED_TRACE(testing::Message() << Case.Name << " centre " << double(Centre.Row) << ", " << double(Centre.Column));
      for (std::int32_t Row = 0; Row < Height; Row += (Row % 2756 < 3 || Row > Height - 3) ? 1 : 97) {
        const std::int32_t Count = std::min({RowsPerGroup, Height - Row, 1 + Row % RowsPerGroup});
        std::vector<std::uint8_t> Expected(std::size_t(Count) * UnwrappedWidth), Actual(Expected.size());
        TColumnMeans ExpectedSums{}, ActualSums{};
        TFilterCounts Counts;
        std::uint8_t* Targets[RowsPerGroup];
        for (std::int32_t At = 0; At < Count; ++At) {
          UnwrapRow(NoiseRaster().View(), Centre, Schedule, Row + At, Expected.data() + At * UnwrappedWidth,
                    ExpectedSums);
          Targets[At] = Actual.data() + At * UnwrappedWidth;
        }
        UnwrapRowsFiltered(NoiseRaster().View(), Shape, Centre, Schedule, {Row, Row + Count}, Targets, ActualSums,
                           Case.Kernel, Counts);
        ASSERT_EQ(Actual, Expected) << "rows " << Row << " to " << Row + Count - 1;
        ASSERT_EQ(ActualSums, ExpectedSums) << "rows " << Row << " to " << Row + Count - 1;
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
      const TSourceShape Shape = *FilteredShape(NoiseRaster().View(), Expect.Centre, Schedule, 1);
      std::uint8_t* const Target = Row.data();
      UnwrapRowsFiltered(NoiseRaster().View(), Shape, Expect.Centre, Schedule, {0, 1}, &Target, Sums, Case.Kernel, Counts);
      EXPECT_EQ(Counts.Redone, Expect.Redone) << double(Expect.Centre.Row) << ", " << double(Expect.Centre.Column);
    }
}

// Points along one source row, X = Centre - J for J from FirstColumn on, in a
// row 700 pixels wide: from 0 up the steps are at x.5, below 0 only -1 is
// one (the point leaves the row there). Coordinates exact in both formats
// show that each kernel leaves open every point on a step and reads the
// others as the extended rule does; 3.25 puts none near a step. Row 5 of a
// source 1100 wide and 10 high, with centres from 1000 on, holds every
// point well inside, which a kernel reads without testing the edges.
TEST(FastUnwrapping, KernelsLeaveOpenThePointsOnAStepAndReadTheRest) {
  struct TSourceRow {
    TSourceShape Shape;
    std::int32_t Row;
  };
  for (const TKernelCase& Case : Kernels())
    for (const double Centre : {3.0, 3.5, 3.25, 699.5, 702.25, 1000.0, 1000.5, 1000.25})
      for (const std::int32_t FirstColumn : {0, 5}) {
        SCOPED_TRACE(testing::Message() << Case.Name << " centre " << Centre << " from " << FirstColumn);
        const TSourceRow Source = Centre < 1000 ? TSourceRow{{700, 1, 0}, 0} : TSourceRow{{1100, 10, 3300}, 5};
        const std::int32_t Width = Source.Shape.Width;
        const TDoubleRow Line{Centre + 0.5, Source.Row + 0.75, -1.0, 0.0};
        alignas(64) std::int32_t Offsets[UnwrappedWidth], Unsure[UnwrappedWidth], Outside[UnwrappedWidth];
        const TPointCounts Counts = Case.Kernel(Line, Source.Shape, FirstColumn, Offsets, Unsure, Outside);
        std::vector<int> Listed(UnwrappedWidth, 0);  // 1 open, 2 outside
        for (int At = 0; At < Counts.Unsure; ++At) Listed[Unsure[At]] += 1;
        for (int At = 0; At < Counts.Outside; ++At) Listed[Outside[At]] += 2;
        int OnSteps = 0;
        for (std::int32_t J = 0; J < UnwrappedWidth; ++J) {
          if (J < FirstColumn) {
            EXPECT_EQ(Listed[J], 0) << "J " << J;
            continue;
          }
          const TExtended X = TExtended(Centre) - J;
          const bool OnStep = X >= 0 ? X - std::floor(X) == 0.5L : X == -1;
          const std::int32_t Pixel = RoundHalfUp(X);
          OnSteps += OnStep;
          if (OnStep) {
            EXPECT_EQ(Listed[J], 1) << "J " << J;
          }
          if (Listed[J] == 1) continue;
          if (Pixel < 0 || Pixel >= Width) {
            EXPECT_EQ(Listed[J], 2) << "J " << J;
          } else {
            EXPECT_EQ(Listed[J], 0) << "J " << J;
            EXPECT_EQ(Offsets[J], Source.Row * Source.Shape.Stride + 3 * Pixel + 2) << "J " << J;
          }
        }
        if (Centre == 3.25 || Centre == 702.25 || Centre == 1000.25) {
          EXPECT_EQ(Counts.Unsure, 0);
        }
        if (Centre == 3.0) {
          EXPECT_EQ(OnSteps, FirstColumn == 0 ? 1 : 0);
        }
        if (Centre == 1000.5) {
          EXPECT_EQ(OnSteps, UnwrappedWidth - FirstColumn);
        }
      }
}

// A source whose rows do not lie one stride apart is unwrapped in extended.
TEST(FastUnwrapping, ScatteredRowsAreReadInExtended) {
  std::vector<std::vector<std::uint8_t>> Rows;
  std::vector<const std::uint8_t*> Table;
  std::mt19937 Random(3);
  for (std::int32_t Row = 0; Row < Side; ++Row) {
    Rows.emplace_back(3 * Side + 64 * (Row % 3));
    for (std::uint8_t& Byte : Rows.back()) Byte = static_cast<std::uint8_t>(Random());
  }
  for (const std::vector<std::uint8_t>& Row : Rows) Table.push_back(Row.data());
  const TRasterView Source{Table.data(), Side, Side};
  const TCentre Centre = Centres()[1];
  const std::int32_t Height = UnwrappedHeightFor(SampleRate);
  EXPECT_FALSE(FilteredShape(Source, Centre, ScheduleFor(SampleRate), Height));
  const TUnwrapped Unwrapped(Height);
  TCountedProgress Progress;
  TFilterCounts Counts;
  const TColumnMeans Sums = UnwrapAllRows(Source, Centre, ScheduleFor(SampleRate), Unwrapped, Progress, &Counts);
  TColumnMeans ExpectedSums{};
  std::vector<std::uint8_t> Row(UnwrappedWidth);
  for (std::int32_t At = 0; At < Height; At += 1) {
    UnwrapRow(Source, Centre, ScheduleFor(SampleRate), At, Row.data(), ExpectedSums);
    ASSERT_TRUE(std::equal(Row.begin(), Row.end(), Unwrapped.Row(At))) << "row " << At;
  }
  EXPECT_EQ(Sums, ExpectedSums);
  EXPECT_EQ(Counts.Points, 0u);
}
