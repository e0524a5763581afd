// Built for AVX-512 (F and DQ); called only where the processor has them.
// As with the AVX2 file, nothing but the kernel and its local lanes may be
// emitted here.
#include <immintrin.h>

#include "decoder/FilteredCoordinateLanes.h"

namespace {

// Comparisons give a mask register; the kernel's lanes want a vector of all
// ones or all zeros per lane, which DQ's movm turns it into.
struct TAvx512Lanes {
  using TReal = __m512d;
  static constexpr int Count = 8;
  static TReal Splat(double X) { return _mm512_set1_pd(X); }
  static TReal FirstIndices() { return _mm512_set_pd(7, 6, 5, 4, 3, 2, 1, 0); }
  static TReal Add(TReal A, TReal B) { return _mm512_add_pd(A, B); }
  static TReal Sub(TReal A, TReal B) { return _mm512_sub_pd(A, B); }
  static TReal MulAdd(TReal A, TReal B, TReal C) { return _mm512_fmadd_pd(A, B, C); }
  static TReal Floor(TReal X) { return _mm512_maskz_roundscale_pd(AllLanes, X, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC); }
  static TReal Max(TReal A, TReal B) { return _mm512_maskz_max_pd(AllLanes, A, B); }
  static TReal Greater(TReal A, TReal B) { return AllOnesWhere(_mm512_cmp_pd_mask(A, B, _CMP_GT_OQ)); }
  static TReal Less(TReal A, TReal B) { return AllOnesWhere(_mm512_cmp_pd_mask(A, B, _CMP_LT_OQ)); }
  static TReal AtLeast(TReal A, TReal B) { return AllOnesWhere(_mm512_cmp_pd_mask(A, B, _CMP_GE_OQ)); }
  static TReal AtMost(TReal A, TReal B) { return AllOnesWhere(_mm512_cmp_pd_mask(A, B, _CMP_LE_OQ)); }
  static TReal And(TReal A, TReal B) { return _mm512_and_pd(A, B); }
  static TReal AndNot(TReal A, TReal B) { return _mm512_andnot_pd(A, B); }
  static TReal Or(TReal A, TReal B) { return _mm512_or_pd(A, B); }
  static TReal Magnitude(TReal X) { return _mm512_andnot_pd(_mm512_set1_pd(-0.0), X); }
  static int SignBits(TReal X) { return _mm512_movepi64_mask(_mm512_castpd_si512(X)); }
  static void StoreWhole(std::int32_t* To, TReal Whole) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(To), _mm512_maskz_cvttpd_epi32(AllLanes, Whole));
  }

 private:
  // The zero-masked forms over every lane: the plain ones start from an
  // undefined vector, which this compiler warns of.
  static constexpr __mmask8 AllLanes = 0xFF;
  static TReal AllOnesWhere(__mmask8 Mask) { return _mm512_castsi512_pd(_mm512_movm_epi64(Mask)); }
};

}  // namespace

TPointCounts CoordinatesAvx512(const TDoubleRow& Row, const TSourceShape& Source, std::int32_t FirstColumn,
                               std::int32_t* Offsets, std::int32_t* Unsure, std::int32_t* Outside) {
  return FilteredCoordinates<TAvx512Lanes>(Row, Source, FirstColumn, Offsets, Unsure, Outside);
}
