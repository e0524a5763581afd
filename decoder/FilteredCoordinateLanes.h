#pragma once
// The filtered coordinates of one row, written once over a set of vector
// lanes; FilteredCoordinatesSse2.cpp and FilteredCoordinatesAvx2.cpp each
// instantiate it with their instruction set's lanes. TLanes gives TReal (a
// vector of Count doubles) and the operations on it used below.
#include "decoder/FilteredCoordinates.h"

// RoundHalfUp of Count doubles, each lane's result as a whole double, and a
// bit per lane in Unsure where the margin leaves the lane open. From 0 up the
// step is at a fraction of 1/2; below 0 at the integers, that is at a
// fraction of 0 or -1.
template <class TLanes>
typename TLanes::TReal RoundHalfUpLanes(typename TLanes::TReal X, int& Unsure) {
  using L = TLanes;
  const auto Zero = L::Splat(0), Half = L::Splat(0.5), One = L::Splat(1);
  const auto Margin = L::Splat(UnsureMargin), LessMargin = L::Splat(-UnsureMargin);
  const auto Whole = L::Truncated(X);
  const auto Fraction = L::Sub(X, Whole);
  const auto Negative = L::Below(X, Zero);
  const auto Up = L::AndNot(Negative, L::AtLeast(Fraction, Half));
  const auto FromHalf = L::Sub(Fraction, Half);
  const auto NearHalf = L::And(L::AtMost(FromHalf, Margin), L::AtLeast(FromHalf, LessMargin));
  const auto NearWhole = L::Or(L::AtLeast(Fraction, LessMargin), L::AtMost(Fraction, L::Sub(Margin, One)));
  Unsure |= L::SignBits(L::Or(L::AndNot(Negative, NearHalf), L::And(Negative, NearWhole)));
  return L::Add(Whole, L::And(Up, One));
}

template <class TLanes>
int FilteredCoordinates(const TDoubleRow& Row, std::int32_t* Columns, std::int32_t* Rows, std::int32_t* Unsure) {
  using L = TLanes;
  static_assert(UnwrappedWidth % L::Count == 0);
  const auto Shift = L::Splat(Row.Shift);
  const auto CentreColumn = L::Splat(Row.CentreColumn), CentreRow = L::Splat(Row.CentreRow);
  const auto ColumnFactor = L::Splat(Row.ColumnFactor), RowFactor = L::Splat(Row.RowFactor);
  const auto Step = L::Splat(L::Count);
  auto Column = L::FirstIndices();
  int UnsureCount = 0;
  for (std::int32_t J = 0; J < UnwrappedWidth; J += L::Count, Column = L::Add(Column, Step)) {
    const auto Radius = L::Sub(Column, Shift);
    int Open = 0;
    L::StoreWhole(Columns + J, RoundHalfUpLanes<L>(L::Add(CentreColumn, L::Mul(Radius, ColumnFactor)), Open));
    L::StoreWhole(Rows + J, RoundHalfUpLanes<L>(L::Add(CentreRow, L::Mul(Radius, RowFactor)), Open));
    for (; Open != 0; Open &= Open - 1) Unsure[UnsureCount++] = J + __builtin_ctz(static_cast<unsigned>(Open));
  }
  return UnsureCount;
}
