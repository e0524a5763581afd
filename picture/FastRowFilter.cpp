// Built for SSSE3; called only where the processor has it. Nothing else is
// emitted here, so that no inline function shared with the other files can be
// kept in its SSSE3 form.
#include "picture/FastRowFilter.h"

#include <tmmintrin.h>

namespace {

// Lane K of sixteen restored bytes takes, from the sixteen before them, the
// last byte of its own colour: 16 - Step + K mod Step.
template <std::size_t Step>
__m128i LastOfEachColour() {
  alignas(16) std::uint8_t Lanes[16];
  for (std::size_t K = 0; K < 16; ++K) Lanes[K] = static_cast<std::uint8_t>(16 - Step + K % Step);
  return _mm_load_si128(reinterpret_cast<const __m128i*>(Lanes));
}

// Each byte plus every byte a whole number of pixels before it within the
// sixteen: additions of the vector shifted by one, two, four and eight
// pixels, as far as they reach inside it.
template <std::size_t Step>
__m128i RunningSums(__m128i Bytes) {
  Bytes = _mm_add_epi8(Bytes, _mm_slli_si128(Bytes, Step));
  if constexpr (2 * Step < 16) Bytes = _mm_add_epi8(Bytes, _mm_slli_si128(Bytes, 2 * Step));
  if constexpr (4 * Step < 16) Bytes = _mm_add_epi8(Bytes, _mm_slli_si128(Bytes, 4 * Step));
  if constexpr (8 * Step < 16) Bytes = _mm_add_epi8(Bytes, _mm_slli_si128(Bytes, 8 * Step));
  return Bytes;
}

template <std::size_t Step>
void Sub(std::uint8_t* Row, std::size_t RowBytes) {
  const __m128i Spread = LastOfEachColour<Step>();
  __m128i Before = _mm_setzero_si128();  // the restored sixteen before, spread
  std::size_t I = 0;
  for (; I + 16 <= RowBytes; I += 16) {
    auto* At = reinterpret_cast<__m128i*>(Row + I);
    const __m128i Restored = _mm_add_epi8(RunningSums<Step>(_mm_loadu_si128(At)), Before);
    _mm_storeu_si128(At, Restored);
    Before = _mm_shuffle_epi8(Restored, Spread);
  }
  for (; I < RowBytes; ++I)
    if (I >= Step) Row[I] = static_cast<std::uint8_t>(Row[I] + Row[I - Step]);
}

}  // namespace

void SubSsse3(std::uint8_t* Row, std::size_t RowBytes, std::size_t Step) {
  switch (Step) {
    case 1: return Sub<1>(Row, RowBytes);
    case 2: return Sub<2>(Row, RowBytes);
    case 3: return Sub<3>(Row, RowBytes);
    case 4: return Sub<4>(Row, RowBytes);
    case 6: return Sub<6>(Row, RowBytes);
    default: return Sub<8>(Row, RowBytes);
  }
}
