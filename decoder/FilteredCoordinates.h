#pragma once
// The source reads of a whole unwrapped row worked out in double, many
// points at a time, and filtered: a point whose double coordinate is too near
// a step of the read to be sure of the extended result is left for the
// extended arithmetic to redo. The others come out as the byte offset of
// their red byte in the source raster, or as lying outside it.
//
// Why the double result can be trusted elsewhere. Let u = 2^-53 and
// v = 2^-64 be the unit roundoffs of double and extended. A row gives, in
// extended, the shift S = Row x RadiusStep, the factor F (sin or cos terms,
// |F| <= 1) and the centre coordinate C; the point in column J has
//   r = fl64(J - S),  o = fl64(r x F),  X = fl64(C + o).
// The filter is used only where 0 <= J < 2^10, 0 <= S < 2^4 and
// 0 <= C <= 2^11 (a centre is the centroid of pixels of the centre window),
// so that with the exact X* = C + (J - S) F, |X*| < 2^12 and
//   |X - X*| <= v 2^10 + v 2^10 + v 2^12 < 2^-51.
// In double the row gives b, the extended B = (C - S x F) + 1/2 rounded
// once, and f, F rounded once; the point is Y' = J x f + b, fused or as two
// roundings. Then |B - (C - SF + 1/2)| < 2^-51, |b - B| <= u 2^12,
// |J f - J F| <= 2^10 u, the product's rounding (where not fused) <= u 2^10
// and the sum's <= u 2^12, so
//   |Y' - (X* + 1/2)| <= 2^-41 + 2^-43 + 2^-43 + 2^-41 + 2^-51 < 2^-39,
//   |Y' - (X + 1/2)|  <  2^-38.
// The read of X (RoundHalfUp(X) inside 0 .. N - 1, else nothing) depends on
// Y = X + 1/2 alone: RoundHalfUp is Floor(Y) from 0 up and Trunc(X) below,
// so a point is inside exactly when Y > -1/2 and Max(0, Floor(Y)) < N, and
// Max(0, Floor(Y)) is the pixel then. Its steps lie at Y = -1/2 and at
// integers of Y. Wherever Y' lies farther than the margin 2^-36 (four times
// the bound) from each, Y lies in the same gap between them, and the double
// read is the extended one. Floor, the fraction and the pixel's byte offset
// (Row x Stride + 3 x Column + 2, below 2^31 in magnitude) are exact in
// double.
#include <cstdint>

#include "decoder/Geometry.h"

constexpr double UnsureMargin = 0x1p-36;

// The extended row terms, each rounded once to double.
struct TDoubleRow {
  double ColumnBase, RowBase;  // C - S x F + 1/2 for each coordinate
  double ColumnFactor, RowFactor;
};

// The source raster's size and the bytes from the start of each row to the
// start of the next one below, the same for every row.
struct TSourceShape {
  std::int32_t Width, Height;
  std::int32_t Stride;
};

// What a kernel settles in one row: Offsets (UnwrappedWidth entries, indexed
// by column) holds, from FirstColumn on, the offset of each point's red byte
// from the start of the source's top row, or 0 for the points listed in
// Unsure (left to the extended arithmetic) and in Outside (outside the
// source). Entries of a few columns below FirstColumn may be written too.
struct TPointCounts {
  int Unsure = 0;
  int Outside = 0;
};

using TCoordinateKernel = TPointCounts (*)(const TDoubleRow& Row, const TSourceShape& Source,
                                           std::int32_t FirstColumn, std::int32_t* Offsets,
                                           std::int32_t* Unsure, std::int32_t* Outside);

TPointCounts CoordinatesSse2(const TDoubleRow& Row, const TSourceShape& Source, std::int32_t FirstColumn,
                             std::int32_t* Offsets, std::int32_t* Unsure, std::int32_t* Outside);
TPointCounts CoordinatesAvx2(const TDoubleRow& Row, const TSourceShape& Source, std::int32_t FirstColumn,
                             std::int32_t* Offsets, std::int32_t* Unsure, std::int32_t* Outside);
TPointCounts CoordinatesAvx512(const TDoubleRow& Row, const TSourceShape& Source, std::int32_t FirstColumn,
                               std::int32_t* Offsets, std::int32_t* Unsure, std::int32_t* Outside);

bool ProcessorHasAvx2();    // with the fused multiply-add
bool ProcessorHasAvx512();  // the foundation and the doubleword and quadword instructions
// AVX-512, else AVX2, where the processor has them, SSE2 otherwise.
TCoordinateKernel FastestCoordinateKernel();
// The instruction set of FastestCoordinateKernel, for the benchmarks to say.
const char* CoordinateInstructionSet();
