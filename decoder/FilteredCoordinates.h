#pragma once
// The source coordinates of a whole unwrapped row worked out in double, many
// points at a time, and filtered: a point whose double coordinate is too near
// a step of RoundHalfUp to be sure of the extended result is left for the
// extended arithmetic to redo.
//
// Why the double result can be trusted elsewhere. Let u = 2^-53 and
// v = 2^-64 be the unit roundoffs of double and extended. A row gives, in
// extended, the shift S = Row x RadiusStep, the factor F (sin or cos terms,
// |F| <= 1) and the centre coordinate C; the point in column J has
//   r = fl64(J - S),  o = fl64(r x F),  X = fl64(C + o)
// and in double, with s, f, c the doubles nearest to S, F, C,
//   r' = fl53(J - s), o' = fl53(r' x f), X' = fl53(c + o').
// The filter is used only where 0 <= J < 2^10, 0 <= S < 2^4 and
// 0 <= C <= 2^11 (a centre is the centroid of pixels of the centre window),
// so |J - S| < 2^10 and |C + o| < 2^12. Then
//   |r - (J - S)|  <= v 2^10                    = 2^-54
//   |r' - (J - S)| <= u 2^10 + |s - S| <= 2^-43 + 2^-49
//   |r' - r|       <= 1.02 x 2^-43
//   |o' - o|       <= u 2^10 + |r' - r| |f| + |r| |f - F| + v 2^10
//                  <= 2^-43 + 1.02 x 2^-43 + 2^-43 + 2^-54 <= 3.03 x 2^-43
//   |X' - X|       <= u 2^12 + |c - C| + |o' - o| + v 2^12
//                  <= 2^-41 + 2^-42 + 3.03 x 2^-43 + 2^-52 < 2^-39.
// RoundHalfUp is constant between its steps, which lie at k + 1/2 for k >= 0
// and at the integers below 0. So wherever X' lies farther than the margin
// 2^-36 (eight times the bound) from a step, X lies on the same side of it
// and RoundHalfUp(X) is what the double rule gives for X'. Near 0 there is
// no step (RoundHalfUp is 0 from -1 to 1/2), so X and X' may even differ in
// sign there. The double rule works on exact quantities only: X' + 1/2,
// Trunc, and the distance from Trunc are exact for |X'| < 2^12.
#include <cstdint>

#include "decoder/Geometry.h"

constexpr double UnsureMargin = 0x1p-36;

// The extended row terms, each rounded once to double.
struct TDoubleRow {
  double CentreColumn, CentreRow;
  double ColumnFactor, RowFactor;
  double Shift;  // Row x RadiusStep
};

// Fills Columns and Rows (UnwrappedWidth entries each) with the rounded
// source coordinates of the row's points, and Unsure with the columns J
// whose coordinates the filter leaves open; returns how many those are.
using TCoordinateKernel = int (*)(const TDoubleRow& Row, std::int32_t* Columns, std::int32_t* Rows,
                                  std::int32_t* Unsure);

int CoordinatesSse2(const TDoubleRow& Row, std::int32_t* Columns, std::int32_t* Rows, std::int32_t* Unsure);
int CoordinatesAvx2(const TDoubleRow& Row, std::int32_t* Columns, std::int32_t* Rows, std::int32_t* Unsure);
int CoordinatesAvx512(const TDoubleRow& Row, std::int32_t* Columns, std::int32_t* Rows, std::int32_t* Unsure);

bool ProcessorHasAvx2();
bool ProcessorHasAvx512();  // the foundation and the doubleword and quadword instructions
// AVX-512, else AVX2, where the processor has them, SSE2 otherwise.
TCoordinateKernel FastestCoordinateKernel();
