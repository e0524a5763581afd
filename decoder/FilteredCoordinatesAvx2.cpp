// Built for AVX2; called only where the processor has it.
#include <immintrin.h>

#include "decoder/FilteredCoordinates.h"

namespace {

// RoundHalfUp of four doubles, and a bit per lane that the margin leaves
// open; the same rule as the two-lane form.
inline __m128i RoundHalfUpQuad(__m256d X, int& Unsure) {
  const __m256d Zero = _mm256_setzero_pd(), Half = _mm256_set1_pd(0.5), One = _mm256_set1_pd(1);
  const __m256d Margin = _mm256_set1_pd(UnsureMargin), LessMargin = _mm256_set1_pd(-UnsureMargin);
  const __m256d WholeReal = _mm256_cvtepi32_pd(_mm256_cvttpd_epi32(X));
  const __m256d Fraction = _mm256_sub_pd(X, WholeReal);
  const __m256d Negative = _mm256_cmp_pd(X, Zero, _CMP_LT_OQ);
  const __m256d Up = _mm256_andnot_pd(Negative, _mm256_cmp_pd(Fraction, Half, _CMP_GE_OQ));
  const __m256d FromHalf = _mm256_sub_pd(Fraction, Half);
  const __m256d NearHalf = _mm256_and_pd(_mm256_cmp_pd(FromHalf, Margin, _CMP_LE_OQ),
                                         _mm256_cmp_pd(FromHalf, LessMargin, _CMP_GE_OQ));
  const __m256d NearWhole = _mm256_or_pd(_mm256_cmp_pd(Fraction, LessMargin, _CMP_GE_OQ),
                                         _mm256_cmp_pd(Fraction, _mm256_sub_pd(Margin, One), _CMP_LE_OQ));
  Unsure |= _mm256_movemask_pd(_mm256_or_pd(_mm256_andnot_pd(Negative, NearHalf), _mm256_and_pd(Negative, NearWhole)));
  return _mm256_cvttpd_epi32(_mm256_add_pd(WholeReal, _mm256_and_pd(Up, One)));
}

}  // namespace

int CoordinatesAvx2(const TDoubleRow& Row, std::int32_t* Columns, std::int32_t* Rows, std::int32_t* Unsure) {
  const __m256d Shift = _mm256_set1_pd(Row.Shift);
  const __m256d CentreColumn = _mm256_set1_pd(Row.CentreColumn), CentreRow = _mm256_set1_pd(Row.CentreRow);
  const __m256d ColumnFactor = _mm256_set1_pd(Row.ColumnFactor), RowFactor = _mm256_set1_pd(Row.RowFactor);
  const __m256d Step = _mm256_set1_pd(4);
  __m256d Column = _mm256_set_pd(3, 2, 1, 0);
  int UnsureCount = 0;
  for (std::int32_t J = 0; J < UnwrappedWidth; J += 4, Column = _mm256_add_pd(Column, Step)) {
    const __m256d Radius = _mm256_sub_pd(Column, Shift);
    int Open = 0;
    const __m128i SourceColumns = RoundHalfUpQuad(_mm256_add_pd(CentreColumn, _mm256_mul_pd(Radius, ColumnFactor)), Open);
    const __m128i SourceRows = RoundHalfUpQuad(_mm256_add_pd(CentreRow, _mm256_mul_pd(Radius, RowFactor)), Open);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Columns + J), SourceColumns);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Rows + J), SourceRows);
    for (; Open != 0; Open &= Open - 1) Unsure[UnsureCount++] = J + __builtin_ctz(static_cast<unsigned>(Open));
  }
  return UnsureCount;
}
