#pragma once
// The extended-precision geometry of the unwrapping: the steps down the
// unwrapped raster, the polar conversion and the rounding of coordinates.
// Every real here is x87 extended and every operation is written in the order
// the output bytes depend on; nothing may be reassociated or fused.
#include <cstdint>

#include "platform/Extended.h"

// The extended values nearest to pi and to 916/39 (a constant division is
// rounded once, to nearest, in the extended format).
constexpr TExtended Pi = 3.14159265358979323846264338327950288L;
constexpr TExtended RadiusNumerator = 916.0L / 39.0L;

constexpr TExtended StartBearing = 90;  // row 0 looks right of the centre
constexpr std::int32_t UnwrappedWidth = 960;

constexpr std::int32_t UnwrappedHeightFor(std::int32_t SampleRate) { return SampleRate / 2; }

// Degrees per row and pixels per row, each one extended division.
inline TExtended BearingStepFor(std::int32_t SampleRate) {
  return 720.0L / static_cast<TExtended>(SampleRate);
}
inline TExtended RadiusStepFor(std::int32_t SampleRate) {
  return RadiusNumerator / static_cast<TExtended>(SampleRate);
}

// x rounded toward zero to 64 bits, and what is left, with the sign of x.
inline std::int64_t Trunc(TExtended X) { return static_cast<std::int64_t>(X); }
inline TExtended Frac(TExtended X) { return X - static_cast<TExtended>(Trunc(X)); }

// Half up at the first decimal for x >= 0; toward zero for x < 0, whose
// fraction never reaches 5 tenths. The low 32 bits of the 64-bit result.
//
// The rule is Trunc(Frac(x) x 10) >= 5, which holds exactly when
// Frac(x) >= 1/2: from 1/2 up the product is at least 5 before rounding, and
// the largest extended value below 1/2, 1/2 - 2^-65, gives 5 - 0.625 x 2^-61,
// which rounds down to 5 - 2^-61. Comparing the fraction directly spares a
// multiplication and a truncation per coordinate.
inline std::int32_t RoundHalfUp(TExtended X) {
  const std::int64_t Whole = Trunc(X);
  const bool Up = Frac(X) >= 0.5L;
  return static_cast<std::int32_t>(
      static_cast<std::uint32_t>(static_cast<std::uint64_t>(Whole + (Up ? 1 : 0))));
}

// The bearing of unwrapped row Row, brought into 0 to 360: the product is
// formed first, and a negative bearing is taken from 360 by its magnitude.
inline TExtended RowBearing(std::int32_t Row, TExtended BearingStep) {
  const TExtended Bearing = StartBearing - (static_cast<TExtended>(Row) * BearingStep);
  return Bearing < 0 ? 360.0L - (-Bearing) : Bearing;
}

// The radius of column Column at unwrapped row Row, the product formed first.
inline TExtended RowRadius(std::int32_t Column, std::int32_t Row, TExtended RadiusStep) {
  return static_cast<TExtended>(Column) - (static_cast<TExtended>(Row) * RadiusStep);
}

struct TOffset {
  TExtended Column;
  TExtended Row;
};

// What a bearing contributes to every point on its ray: the factors of the
// radius in the two offsets. The second half turn is reduced by 180 degrees
// before the sine and cosine are taken and turns their signs instead. Being
// the same for every radius, a row works them out once.
struct TBearingTerms {
  TExtended ColumnFactor;  // sin a, or -sin a in the second half turn
  TExtended RowFactor;     // -cos a, or cos a in the second half turn
};

TBearingTerms BearingTermsFor(TExtended Bearing);

inline TOffset OffsetAt(const TBearingTerms& Terms, TExtended Radius) {
  return {Radius * Terms.ColumnFactor, Radius * Terms.RowFactor};
}

// (column offset, row offset) of the point at Radius along Bearing, for
// 0 <= Bearing < 360.
inline TOffset PolarToOffset(TExtended Bearing, TExtended Radius) {
  return OffsetAt(BearingTermsFor(Bearing), Radius);
}
