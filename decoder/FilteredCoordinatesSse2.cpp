#include <emmintrin.h>

#include "decoder/FilteredCoordinates.h"

namespace {

// RoundHalfUp of two doubles, and a bit per lane that the margin leaves open.
inline __m128i RoundHalfUpPair(__m128d X, int& Unsure) {
  const __m128d Zero = _mm_setzero_pd(), Half = _mm_set1_pd(0.5), One = _mm_set1_pd(1);
  const __m128d Margin = _mm_set1_pd(UnsureMargin);
  const __m128i Whole = _mm_cvttpd_epi32(X);
  const __m128d WholeReal = _mm_cvtepi32_pd(Whole);
  const __m128d Fraction = _mm_sub_pd(X, WholeReal);
  const __m128d Negative = _mm_cmplt_pd(X, Zero);
  const __m128d Up = _mm_andnot_pd(Negative, _mm_cmpge_pd(Fraction, Half));
  // From 0 up the step is at a fraction of 1/2; below 0 at the integers,
  // that is at a fraction of 0 or -1.
  const __m128d FromHalf = _mm_sub_pd(Fraction, Half);
  const __m128d NearHalf = _mm_and_pd(_mm_cmple_pd(FromHalf, Margin), _mm_cmpge_pd(FromHalf, _mm_sub_pd(Zero, Margin)));
  const __m128d NearWhole = _mm_or_pd(_mm_cmpge_pd(Fraction, _mm_sub_pd(Zero, Margin)),
                                      _mm_cmple_pd(Fraction, _mm_sub_pd(Margin, One)));
  Unsure |= _mm_movemask_pd(_mm_or_pd(_mm_andnot_pd(Negative, NearHalf), _mm_and_pd(Negative, NearWhole)));
  return _mm_cvttpd_epi32(_mm_add_pd(WholeReal, _mm_and_pd(Up, One)));
}

}  // namespace

int CoordinatesSse2(const TDoubleRow& Row, std::int32_t* Columns, std::int32_t* Rows, std::int32_t* Unsure) {
  const __m128d Shift = _mm_set1_pd(Row.Shift);
  const __m128d CentreColumn = _mm_set1_pd(Row.CentreColumn), CentreRow = _mm_set1_pd(Row.CentreRow);
  const __m128d ColumnFactor = _mm_set1_pd(Row.ColumnFactor), RowFactor = _mm_set1_pd(Row.RowFactor);
  const __m128d Step = _mm_set1_pd(2);
  __m128d Column = _mm_set_pd(1, 0);
  int UnsureCount = 0;
  for (std::int32_t J = 0; J < UnwrappedWidth; J += 2, Column = _mm_add_pd(Column, Step)) {
    const __m128d Radius = _mm_sub_pd(Column, Shift);
    int Open = 0;
    const __m128i SourceColumns = RoundHalfUpPair(_mm_add_pd(CentreColumn, _mm_mul_pd(Radius, ColumnFactor)), Open);
    const __m128i SourceRows = RoundHalfUpPair(_mm_add_pd(CentreRow, _mm_mul_pd(Radius, RowFactor)), Open);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(Columns + J), SourceColumns);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(Rows + J), SourceRows);
    for (; Open != 0; Open &= Open - 1) Unsure[UnsureCount++] = J + __builtin_ctz(static_cast<unsigned>(Open));
  }
  return UnsureCount;
}

bool ProcessorHasAvx2() { return __builtin_cpu_supports("avx2"); }

TCoordinateKernel FastestCoordinateKernel() {
  static const TCoordinateKernel Kernel = ProcessorHasAvx2() ? CoordinatesAvx2 : CoordinatesSse2;
  return Kernel;
}
