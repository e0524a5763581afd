// Built for SSSE3; called only where the processor has it. Nothing else is
// emitted here, so that no inline function shared with the other files can be
// kept in its SSSE3 form.
#include "picture/FastTruecolour.h"

#include <tmmintrin.h>

void TruecolourSsse3(const std::uint8_t* Samples, std::uint32_t Width, std::uint8_t* Out, TPixelTables&) {
  // Five pixels per step: the sixteenth byte loaded is the next pixel's red,
  // and the sixteenth stored is overwritten by the next step. So a step needs
  // six pixels left, which keeps both the load and the store inside the row.
  const __m128i Swap = _mm_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, 15);
  std::uint32_t X = 0;
  for (; Width - X >= 6; X += 5) {
    const __m128i Pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Samples + 3 * X));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Out + 3 * X), _mm_shuffle_epi8(Pixels, Swap));
  }
  for (; X < Width; ++X) {
    Out[3 * X] = Samples[3 * X + 2];
    Out[3 * X + 1] = Samples[3 * X + 1];
    Out[3 * X + 2] = Samples[3 * X];
  }
}

bool ProcessorHasSsse3() { return __builtin_cpu_supports("ssse3"); }
