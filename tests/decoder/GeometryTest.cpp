// The extended-precision constants, the unwrapping schedule, the polar
// conversion and the rounding rule, against values worked out another way.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "decoder/Geometry.h"
#include "decoder/Unwrapping.h"

namespace {

constexpr std::int32_t SampleRate = 22050;

// The 64-bit significand of a positive extended value and its exponent.
std::uint64_t Significand(TExtended Value, int& Exponent) {
  const TExtended Fraction = std::frexp(Value, &Exponent);  // in [0.5, 1)
  return static_cast<std::uint64_t>(std::ldexp(Fraction, 64));
}

}  // namespace

TEST(Constants, PiIsTheProcessorsRoundedPi) {
  TExtended LoadedPi;
  asm("fldpi" : "=t"(LoadedPi));  // the x87's own pi, rounded to nearest
  EXPECT_EQ(Pi, LoadedPi);
  int Exponent = 0;
  EXPECT_EQ(Significand(Pi, Exponent), 0xC90FDAA22168C235u);
}

TEST(Constants, RadiusNumeratorIsTheNearestExtendedTo916Over39) {
  // Numerator = M x 2^-59, nearest when |39 M - 916 x 2^59| <= 39 / 2. The
  // difference is small, so 64-bit arithmetic modulo 2^64 gives it exactly.
  int Exponent = 0;
  const std::uint64_t M = Significand(RadiusNumerator, Exponent);
  ASSERT_EQ(Exponent, 5);
  const auto Error = static_cast<std::int64_t>(M * 39u - (std::uint64_t{916} << 59));
  EXPECT_LE(std::llabs(Error) * 2, 39);
}

TEST(Schedule, StepsAreTheExactRatiosRounded) {
  const TSchedule Schedule = ScheduleFor(SampleRate);
  EXPECT_EQ(Schedule.BearingStep, 8.0L / 245.0L);
  EXPECT_EQ(UnwrappedHeightFor(SampleRate), 11025);
}

TEST(Schedule, RadiusStepIsTheNumeratorOver22050RoundedOnceInExtended) {
  // Step = S x 2^-73 and numerator = N x 2^-59; the step is the nearest to
  // numerator / 22050 when |22050 S - 2^14 N| <= 22050 / 2, a difference small
  // enough for 64-bit arithmetic modulo 2^64. A step worked out in double
  // precision misses that by about a thousand times.
  int StepExponent = 0, NumeratorExponent = 0;
  const std::uint64_t S = Significand(ScheduleFor(SampleRate).RadiusStep, StepExponent);
  const std::uint64_t N = Significand(RadiusNumerator, NumeratorExponent);
  ASSERT_EQ(StepExponent, -9);
  ASSERT_EQ(NumeratorExponent, 5);
  const auto Error = static_cast<std::int64_t>(S * SampleRate - (N << 14));
  EXPECT_LE(std::llabs(Error) * 2, SampleRate);
}

struct TBearingCase {
  std::int32_t Row;
  double Bearing;  // 90 - 8 Row / 245, brought into 0 to 360
};

class RowBearings : public testing::TestWithParam<TBearingCase> {};

TEST_P(RowBearings, FollowTheTurnCounterclockwise) {
  const TSchedule Schedule = ScheduleFor(SampleRate);
  EXPECT_NEAR(static_cast<double>(RowBearing(GetParam().Row, Schedule.BearingStep)),
              GetParam().Bearing, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Turn, RowBearings,
    testing::Values(TBearingCase{0, 90}, TBearingCase{2756, 90 - 8.0 * 2756 / 245},
                    TBearingCase{2757, 450 - 8.0 * 2757 / 245},   // 359.9755102...
                    TBearingCase{8268, 450 - 8.0 * 8268 / 245},   // 180.0244897...
                    TBearingCase{8269, 450 - 8.0 * 8269 / 245},   // 179.9918367...
                    TBearingCase{11024, 450 - 8.0 * 11024 / 245}  // 90.0326530...
                    ));

TEST(Schedule, LastRowSamplesColumnZeroOnTheFarSide) {
  const TSchedule Schedule = ScheduleFor(SampleRate);
  const TExtended Radius = RowRadius(0, 11024, Schedule.RadiusStep);
  EXPECT_NEAR(static_cast<double>(Radius), -11024.0 * 458 / 429975, 1e-12);  // -11.7425245...
  // Bearing 90.03 with a negative radius points left of the centre.
  const TOffset Offset = PolarToOffset(RowBearing(11024, Schedule.BearingStep), Radius);
  EXPECT_LT(Offset.Column, -11.74L);
  EXPECT_NEAR(static_cast<double>(Offset.Row), 11.7425245 * std::cos(90.0326530 * M_PI / 180),
              1e-6);
}

struct TPolarCase {
  const char* Name;
  double Bearing;
};

class PolarOffsets : public testing::TestWithParam<TPolarCase> {};

// Both halves of the turn, reduced or not, give r sin b and -r cos b.
TEST_P(PolarOffsets, AreSineAndMinusCosineOfTheBearing) {
  const double Bearing = GetParam().Bearing;
  for (const double Radius : {-11.5, 1.0, 458.25, 959.0}) {
    const TOffset Offset = PolarToOffset(Bearing, Radius);
    EXPECT_NEAR(static_cast<double>(Offset.Column), Radius * std::sin(Bearing * M_PI / 180), 1e-9);
    EXPECT_NEAR(static_cast<double>(Offset.Row), -Radius * std::cos(Bearing * M_PI / 180), 1e-9);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Bearings, PolarOffsets,
    testing::Values(TPolarCase{"Up", 0}, TPolarCase{"Right", 90}, TPolarCase{"Oblique", 37.5},
                    TPolarCase{"JustBelowHalf", 179.9918367}, TPolarCase{"Down", 180},
                    TPolarCase{"JustAboveHalf", 180.0244897}, TPolarCase{"Left", 270},
                    TPolarCase{"LastBeforeUp", 359.9755102}),
    [](const testing::TestParamInfo<TPolarCase>& Info) { return Info.param.Name; });

struct TRoundCase {
  long double X;
  std::int32_t Expected;
};

class RoundingHalfUp : public testing::TestWithParam<TRoundCase> {};

TEST_P(RoundingHalfUp, RoundsAtTheFirstDecimal) {
  EXPECT_EQ(RoundHalfUp(GetParam().X), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, RoundingHalfUp,
    testing::Values(TRoundCase{2.5L, 3}, TRoundCase{2.45L, 2}, TRoundCase{3.0L, 3},
                    TRoundCase{0.5L, 1}, TRoundCase{0.49999L, 0}, TRoundCase{-0.5L, 0},
                    TRoundCase{-2.2L, -2}, TRoundCase{-2.7L, -2}, TRoundCase{1000.5L, 1001},
                    // The low 32 bits of the 64-bit result.
                    TRoundCase{4294967301.2L, 5}, TRoundCase{4294967295.6L, 0},
                    TRoundCase{2147483647.5L, INT32_MIN}));

TEST(ColumnMeansRounding, SplitsAtHalfOverTheRowCount) {
  TColumnMeans Means{};
  Means[0] = 11025 * 70 + 5513;  // 70.50004...
  Means[1] = 11025 * 70 + 5512;  // 70.49995...
  Means[2] = 11025 * 255;
  RoundColumnMeans(Means, 11025);
  EXPECT_EQ(Means[0], 71);
  EXPECT_EQ(Means[1], 70);
  EXPECT_EQ(Means[2], 255);
  EXPECT_EQ(Means[3], 0);
}

namespace {

// The rounding rule as first written: t := Trunc(Frac(x) x 10); Trunc(x),
// plus one when t >= 5; the low 32 bits. RoundHalfUp compares the fraction
// with 1/2 instead and must agree with it on every input.
std::int32_t TenthsRoundHalfUp(TExtended X) {
  const std::int64_t Tenths = Trunc(Frac(X) * 10.0L);
  const std::int64_t Whole = Tenths < 5 ? Trunc(X) : Trunc(X) + 1;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(Whole)));
}

}  // namespace

TEST(RoundHalfUpForm, AgreesWithTheTenthsRuleAroundEveryHalf) {
  std::vector<TExtended> Bases;
  for (std::int64_t Whole = -3000; Whole <= 3000; ++Whole) Bases.push_back(Whole);
  for (const std::int64_t Whole : {std::int64_t{1} << 31, std::int64_t{1} << 32, std::int64_t{1} << 40})
    Bases.insert(Bases.end(), {TExtended(Whole), TExtended(-Whole)});
  for (const TExtended Base : Bases) {
    for (const TExtended Fraction : {0.5L, -0.5L, 0.0L, 0.05L, 0.95L}) {
      TExtended Below = Base + Fraction;
      TExtended Above = Below;
      for (int Step = 0; Step < 6; ++Step) {
        ASSERT_EQ(RoundHalfUp(Below), TenthsRoundHalfUp(Below)) << static_cast<double>(Below);
        ASSERT_EQ(RoundHalfUp(Above), TenthsRoundHalfUp(Above)) << static_cast<double>(Above);
        Below = std::nextafter(Below, -1e30L);
        Above = std::nextafter(Above, 1e30L);
      }
    }
  }
  // The fractions nearest to a half from below, where the product could round up to 5.
  for (const TExtended X : {0.5L - 0x1p-65L, 0.5L - 0x1p-64L, 1.5L - 0x1p-63L, 0x1p-70L})
    EXPECT_EQ(RoundHalfUp(X), TenthsRoundHalfUp(X)) << static_cast<double>(X);
}

// Every source coordinate a decoder pass forms, for the centres that real
// pictures give: the encoder's integer centres and the fractional centroids
// of hand-built discs.
TEST(RoundHalfUpForm, AgreesWithTheTenthsRuleOnEveryCoordinateOfAPass) {
  const TSchedule Schedule = ScheduleFor(SampleRate);
  const TCentre Centres[] = {{1024, 1024}, {965, 1234}, {3001.0L / 3, 3302.0L / 3},
                             {600.5L, 701.5L}, {7001.0L / 7, 6999.0L / 7}};
  for (std::int32_t Row = 0; Row < UnwrappedHeightFor(SampleRate); ++Row) {
    const TBearingTerms Terms = BearingTermsFor(RowBearing(Row, Schedule.BearingStep));
    for (std::int32_t Column = 0; Column < UnwrappedWidth; ++Column) {
      const TOffset Offset = OffsetAt(Terms, RowRadius(Column, Row, Schedule.RadiusStep));
      for (const TCentre& Centre : Centres) {
        const TExtended X = Centre.Column + Offset.Column;
        const TExtended Y = Centre.Row + Offset.Row;
        if (RoundHalfUp(X) != TenthsRoundHalfUp(X) || RoundHalfUp(Y) != TenthsRoundHalfUp(Y))
          FAIL() << "row " << Row << " column " << Column;
      }
    }
  }
}
