#pragma once
// The filtered coordinates of one row, written once over a set of vector
// lanes; FilteredCoordinatesSse2.cpp, FilteredCoordinatesAvx2.cpp and
// FilteredCoordinatesAvx512.cpp each instantiate it with their instruction
// set's lanes. TLanes gives TReal (a
// vector of Count doubles) and the operations on it used below.
#include "decoder/FilteredCoordinates.h"

// RoundHalfUp of Count doubles, each lane's result as a whole double, and a
// bit per lane in Unsure where the margin leaves the lane open. With
// Y = X + 1/2 from 0 up and Y = X below 0, RoundHalfUp(X) is Trunc(Y) and
// its steps are the integers of Y on both sides. X + 1/2 is exact, X being
// below 2^12 with a unit in the last place of at most 2^-41.
template <class TLanes>
typename TLanes::TReal RoundHalfUpLanes(typename TLanes::TReal X, int& Unsure) {
  using L = TLanes;
  const auto Y = L::Add(X, L::And(L::AtLeast(X, L::Splat(0)), L::Splat(0.5)));
  const auto Whole = L::Truncated(Y);
  const auto Distance = L::Magnitude(L::Sub(Y, Whole));  // from Trunc(Y), below 1
  Unsure |= L::SignBits(L::Or(L::AtMost(Distance, L::Splat(UnsureMargin)),
                              L::AtLeast(Distance, L::Splat(1 - UnsureMargin))));
  return Whole;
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
