#include <emmintrin.h>

#include "decoder/FilteredCoordinateLanes.h"

namespace {

struct TSse2Lanes {
  using TReal = __m128d;
  static constexpr int Count = 2;
  static TReal Splat(double X) { return _mm_set1_pd(X); }
  static TReal FirstIndices() { return _mm_set_pd(1, 0); }
  static TReal Add(TReal A, TReal B) { return _mm_add_pd(A, B); }
  static TReal Sub(TReal A, TReal B) { return _mm_sub_pd(A, B); }
  static TReal Mul(TReal A, TReal B) { return _mm_mul_pd(A, B); }
  static TReal Truncated(TReal X) { return _mm_cvtepi32_pd(_mm_cvttpd_epi32(X)); }
  static TReal AtLeast(TReal A, TReal B) { return _mm_cmpge_pd(A, B); }
  static TReal AtMost(TReal A, TReal B) { return _mm_cmple_pd(A, B); }
  static TReal And(TReal A, TReal B) { return _mm_and_pd(A, B); }
  static TReal Magnitude(TReal X) { return _mm_andnot_pd(_mm_set1_pd(-0.0), X); }
  static TReal Or(TReal A, TReal B) { return _mm_or_pd(A, B); }
  static int SignBits(TReal X) { return _mm_movemask_pd(X); }
  static void StoreWhole(std::int32_t* To, TReal Whole) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(To), _mm_cvttpd_epi32(Whole));
  }
};

}  // namespace

int CoordinatesSse2(const TDoubleRow& Row, std::int32_t* Columns, std::int32_t* Rows, std::int32_t* Unsure) {
  return FilteredCoordinates<TSse2Lanes>(Row, Columns, Rows, Unsure);
}

bool ProcessorHasAvx2() { return __builtin_cpu_supports("avx2"); }

bool ProcessorHasAvx512() { return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq"); }

TCoordinateKernel FastestCoordinateKernel() {
  static const TCoordinateKernel Kernel = ProcessorHasAvx512() ? CoordinatesAvx512
                                          : ProcessorHasAvx2() ? CoordinatesAvx2
                                                               : CoordinatesSse2;
  return Kernel;
}
