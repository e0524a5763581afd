// Built for AVX2 and FMA; called only where the processor has them. Nothing
// else may be emitted here: an inline function shared with the other files,
// built for AVX2 in this one, could be the copy the linker keeps for all of
// them. The lanes are local and the rest of the kernel is a template over
// them.
#include <immintrin.h>

#include "decoder/FilteredCoordinateLanes.h"

namespace {

struct TAvx2Lanes {
  using TReal = __m256d;
  static constexpr int Count = 4;
  static TReal Splat(double X) { return _mm256_set1_pd(X); }
  static TReal FirstIndices() { return _mm256_set_pd(3, 2, 1, 0); }
  static TReal Add(TReal A, TReal B) { return _mm256_add_pd(A, B); }
  static TReal Sub(TReal A, TReal B) { return _mm256_sub_pd(A, B); }
  static TReal MulAdd(TReal A, TReal B, TReal C) { return _mm256_fmadd_pd(A, B, C); }
  static TReal Floor(TReal X) { return _mm256_floor_pd(X); }
  static TReal Max(TReal A, TReal B) { return _mm256_max_pd(A, B); }
  static TReal Greater(TReal A, TReal B) { return _mm256_cmp_pd(A, B, _CMP_GT_OQ); }
  static TReal Less(TReal A, TReal B) { return _mm256_cmp_pd(A, B, _CMP_LT_OQ); }
  static TReal AtLeast(TReal A, TReal B) { return _mm256_cmp_pd(A, B, _CMP_GE_OQ); }
  static TReal AtMost(TReal A, TReal B) { return _mm256_cmp_pd(A, B, _CMP_LE_OQ); }
  static TReal And(TReal A, TReal B) { return _mm256_and_pd(A, B); }
  static TReal AndNot(TReal A, TReal B) { return _mm256_andnot_pd(A, B); }
  static TReal Or(TReal A, TReal B) { return _mm256_or_pd(A, B); }
  static TReal Magnitude(TReal X) { return _mm256_andnot_pd(_mm256_set1_pd(-0.0), X); }
  static int SignBits(TReal X) { return _mm256_movemask_pd(X); }
  static void StoreWhole(std::int32_t* To, TReal Whole) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(To), _mm256_cvttpd_epi32(Whole));
  }
};

}  // namespace

TPointCounts CoordinatesAvx2(const TDoubleRow& Row, const TSourceShape& Source, std::int32_t FirstColumn,
                             std::int32_t* Offsets, std::int32_t* Unsure, std::int32_t* Outside) {
  return FilteredCoordinates<TAvx2Lanes>(Row, Source, FirstColumn, Offsets, Unsure, Outside);
}
