#include "picture/PngRowFilter.h"

#include <cstdlib>

#include "picture/FastRowFilter.h"
#include "picture/FastTruecolour.h"

namespace {

// The nearest of left, up and upper-left to left + up - upper-left, ties
// going to left, then up. Written with selects instead of branches: on
// photographs the winner changes unpredictably from byte to byte.
inline int PaethPredictor(int Left, int Up, int UpLeft) {
  const int ToLeft = std::abs(Up - UpLeft);
  const int ToUp = std::abs(Left - UpLeft);
  const int ToUpLeft = std::abs(Left + Up - 2 * UpLeft);
  const int Nearer = ToUp < ToLeft ? Up : Left;
  const int NearerDistance = ToUp < ToLeft ? ToUp : ToLeft;
  return ToUpLeft < NearerDistance ? UpLeft : Nearer;
}

// Step is a template argument so that the byte loops, which depend on the
// byte one pixel back, compile to fixed offsets. Row and Previous never
// overlap, which lets the compiler vectorise the loops that allow it.
template <std::size_t Step>
void Sub(std::uint8_t* __restrict Row, std::size_t RowBytes) {
  // The bytes one pixel back stay in registers rather than being read back.
  std::uint8_t Left[Step] = {};
  std::size_t I = 0;
  for (; I + Step <= RowBytes; I += Step) {
#pragma GCC unroll 8
    for (std::size_t K = 0; K < Step; ++K) Row[I + K] = Left[K] = std::uint8_t(Left[K] + Row[I + K]);
  }
  for (std::size_t K = 0; I + K < RowBytes; ++K) Row[I + K] = std::uint8_t(Left[K] + Row[I + K]);
}

// In blocks of a fixed length, which the compiler turns into vector adds.
void Up(std::uint8_t* __restrict Row, const std::uint8_t* __restrict Previous, std::size_t RowBytes) {
  constexpr std::size_t Block = 16;
  std::size_t I = 0;
  for (; I + Block <= RowBytes; I += Block)
    for (std::size_t K = 0; K < Block; ++K) Row[I + K] = std::uint8_t(Row[I + K] + Previous[I + K]);
  for (; I < RowBytes; ++I) Row[I] = std::uint8_t(Row[I] + Previous[I]);
}

// Like Sub, the bytes one pixel back stay in registers.
template <std::size_t Step>
void Average(std::uint8_t* __restrict Row, const std::uint8_t* __restrict Previous, std::size_t RowBytes) {
  std::uint8_t Left[Step] = {};
  std::size_t I = 0;
  for (; I + Step <= RowBytes; I += Step) {
#pragma GCC unroll 8
    for (std::size_t K = 0; K < Step; ++K)
      Row[I + K] = Left[K] = std::uint8_t(Row[I + K] + ((Left[K] + Previous[I + K]) >> 1));
  }
  for (std::size_t K = 0; I + K < RowBytes; ++K)
    Row[I + K] = std::uint8_t(Row[I + K] + ((Left[K] + Previous[I + K]) >> 1));
}

template <std::size_t Step>
void Paeth(std::uint8_t* __restrict Row, const std::uint8_t* __restrict Previous, std::size_t RowBytes) {
  // With nothing to the left the predictor is the byte above.
  const std::size_t Head = Step < RowBytes ? Step : RowBytes;
  for (std::size_t I = 0; I < Head; ++I) Row[I] = std::uint8_t(Row[I] + Previous[I]);
  for (std::size_t I = Step; I < RowBytes; ++I)
    Row[I] = std::uint8_t(Row[I] + PaethPredictor(Row[I - Step], Previous[I], Previous[I - Step]));
}

template <std::size_t Step>
void Unfilter(std::uint8_t FilterType, std::uint8_t* Row, const std::uint8_t* Previous,
              std::size_t RowBytes) {
  static const bool HasSsse3 = ProcessorHasSsse3();
  switch (FilterType) {
    case 1: HasSsse3 ? SubSsse3(Row, RowBytes, Step) : Sub<Step>(Row, RowBytes); break;
    case 2: Up(Row, Previous, RowBytes); break;
    case 3: Average<Step>(Row, Previous, RowBytes); break;
    case 4: Paeth<Step>(Row, Previous, RowBytes); break;
    default: break;  // 0, and any unknown type, is taken as unfiltered
  }
}

}  // namespace

void UnfilterRow(std::uint8_t FilterType, std::uint8_t* Row, const std::uint8_t* Previous,
                 std::size_t RowBytes, std::size_t Step) {
  switch (Step) {
    case 1: Unfilter<1>(FilterType, Row, Previous, RowBytes); break;
    case 2: Unfilter<2>(FilterType, Row, Previous, RowBytes); break;
    case 3: Unfilter<3>(FilterType, Row, Previous, RowBytes); break;
    case 4: Unfilter<4>(FilterType, Row, Previous, RowBytes); break;
    case 6: Unfilter<6>(FilterType, Row, Previous, RowBytes); break;
    default: Unfilter<8>(FilterType, Row, Previous, RowBytes); break;
  }
}

const char* RowInstructionSet() { return ProcessorHasSsse3() ? "SSSE3" : "SSE2"; }
