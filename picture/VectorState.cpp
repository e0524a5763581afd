/*
 * Runs the AVX clearing instruction only after a processor check that is made once.
 */
#include "picture/VectorState.h"

#include <immintrin.h>

namespace {

__attribute__((target("avx"))) void ZeroUpper() { _mm256_zeroupper(); }

}  // namespace

void ClearUpperVectorHalves() {
  static const bool HasAvx = __builtin_cpu_supports("avx");
  if (HasAvx) ZeroUpper();
}
