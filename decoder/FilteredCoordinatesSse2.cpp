/*
 * Runs the shared coordinate kernel two doubles at a time with SSE2, and picks the widest kernel
 * the processor can run. The lane type supplies the arithmetic, comparisons and stores from which
 * FilteredCoordinates is instantiated. The two processor tests feed both the kernel choice and the
 * name reported for it.
 */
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
  // Rounds twice, after the product and after the sum, where the AVX-512 lanes round once, so the
  // last bit may differ between kernels.
  static TReal MulAdd(TReal A, TReal B, TReal C) { return _mm_add_pd(_mm_mul_pd(A, B), C); }
  // Truncation, one less where that rounded a negative value up; exact for
  // magnitudes below 2^31.
  static TReal Floor(TReal X) {
    // For -2.5 this gives -2, which is greater than -2.5, so 1 is taken off and the floor is -3.
    const TReal Truncated = _mm_cvtepi32_pd(_mm_cvttpd_epi32(X));
    return _mm_sub_pd(Truncated, _mm_and_pd(_mm_cmpgt_pd(Truncated, X), _mm_set1_pd(1)));
  }
  static TReal Max(TReal A, TReal B) { return _mm_max_pd(A, B); }
  static TReal Greater(TReal A, TReal B) { return _mm_cmpgt_pd(A, B); }
  static TReal Less(TReal A, TReal B) { return _mm_cmplt_pd(A, B); }
  static TReal AtLeast(TReal A, TReal B) { return _mm_cmpge_pd(A, B); }
  static TReal AtMost(TReal A, TReal B) { return _mm_cmple_pd(A, B); }
  static TReal And(TReal A, TReal B) { return _mm_and_pd(A, B); }
  // The first operand is the one inverted: the result is B where mask A is clear.
  static TReal AndNot(TReal A, TReal B) { return _mm_andnot_pd(A, B); }
  static TReal Or(TReal A, TReal B) { return _mm_or_pd(A, B); }
  static TReal Magnitude(TReal X) { return _mm_andnot_pd(_mm_set1_pd(-0.0), X); }
  static int SignBits(TReal X) { return _mm_movemask_pd(X); }
  static void StoreWhole(std::int32_t* To, TReal Whole) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(To), _mm_cvttpd_epi32(Whole));
  }
};

}  // namespace

TPointCounts CoordinatesSse2(const TDoubleRow& Row, const TSourceShape& Source, std::int32_t FirstColumn,
                             std::int32_t* Offsets, std::int32_t* Unsure, std::int32_t* Outside) {
  return FilteredCoordinates<TSse2Lanes>(Row, Source, FirstColumn, Offsets, Unsure, Outside);
}

bool ProcessorHasAvx2() { return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"); }
bool ProcessorHasAvx512() { return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq"); }

// Chosen once, at the first call, widest first.
TCoordinateKernel FastestCoordinateKernel() {
  static const TCoordinateKernel Kernel = ProcessorHasAvx512() ? CoordinatesAvx512
                                          : ProcessorHasAvx2() ? CoordinatesAvx2
                                                               : CoordinatesSse2;
  return Kernel;
}

// Repeats the order of tests in FastestCoordinateKernel; change both together.
const char* CoordinateInstructionSet() {
  return ProcessorHasAvx512() ? "AVX-512" : ProcessorHasAvx2() ? "AVX2 and FMA" : "SSE2";
}
