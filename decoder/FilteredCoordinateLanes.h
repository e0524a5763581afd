#pragma once
// The filtered reads of one row, written once over a set of vector lanes;
// FilteredCoordinatesSse2.cpp, FilteredCoordinatesAvx2.cpp and
// FilteredCoordinatesAvx512.cpp each instantiate it with their instruction
// set's lanes. TLanes gives TReal (a vector of Count doubles) and the
// operations on it used below; a comparison gives all ones or all zeros in
// each lane.
#include "decoder/FilteredCoordinates.h"

template <class TLanes>
struct TLaneRead {
  typename TLanes::TReal Pixel;   // the pixel along one axis, where inside
  typename TLanes::TReal Inside;  // the point lies inside the source along it
  typename TLanes::TReal Unsure;  // Y lies within the margin of a step
};

// The read along one axis of Size pixels at Y = X + 1/2 (see
// FilteredCoordinates.h). The distances from the steps are exact but for a
// rounding far below the margin.
template <class TLanes>
TLaneRead<TLanes> LaneRead(typename TLanes::TReal Y, typename TLanes::TReal Size) {
  using L = TLanes;
  const auto Whole = L::Floor(Y);
  const auto Pixel = L::Max(Whole, L::Splat(0));
  const auto FromMiddle = L::Magnitude(L::Sub(L::Sub(Y, Whole), L::Splat(0.5)));
  const auto FromLowEdge = L::Magnitude(L::Add(Y, L::Splat(0.5)));
  return {Pixel, L::And(L::Greater(Y, L::Splat(-0.5)), L::Less(Pixel, Size)),
          L::Or(L::AtLeast(FromMiddle, L::Splat(0.5 - UnsureMargin)), L::AtMost(FromLowEdge, L::Splat(UnsureMargin)))};
}

// Appends Column + k to List for each bit k set in Bits.
inline void ListLanes(unsigned Bits, std::int32_t Column, std::int32_t* List, int& Count) {
  for (; Bits != 0; Bits &= Bits - 1) List[Count++] = Column + __builtin_ctz(Bits);
}

template <class TLanes>
TPointCounts FilteredCoordinates(const TDoubleRow& Row, const TSourceShape& Source, std::int32_t FirstColumn,
                                 std::int32_t* Offsets, std::int32_t* Unsure, std::int32_t* Outside) {
  using L = TLanes;
  static_assert(UnwrappedWidth % L::Count == 0);
  constexpr unsigned AllLanes = (1u << L::Count) - 1;
  const auto ColumnBase = L::Splat(Row.ColumnBase), RowBase = L::Splat(Row.RowBase);
  const auto ColumnFactor = L::Splat(Row.ColumnFactor), RowFactor = L::Splat(Row.RowFactor);
  const auto Width = L::Splat(Source.Width), Height = L::Splat(Source.Height);
  const auto Stride = L::Splat(Source.Stride), Three = L::Splat(3), Two = L::Splat(2);
  const auto Step = L::Splat(L::Count);
  const std::int32_t FirstLanes = FirstColumn - FirstColumn % L::Count;
  auto Column = L::Add(L::FirstIndices(), L::Splat(FirstLanes));
  TPointCounts Counts;
  for (std::int32_t J = FirstLanes; J < UnwrappedWidth; J += L::Count, Column = L::Add(Column, Step)) {
    const TLaneRead<L> Across = LaneRead<L>(L::MulAdd(Column, ColumnFactor, ColumnBase), Width);
    const TLaneRead<L> Down = LaneRead<L>(L::MulAdd(Column, RowFactor, RowBase), Height);
    const auto Open = L::Or(Across.Unsure, Down.Unsure);
    const auto Settled = L::AndNot(Open, L::And(Across.Inside, Down.Inside));
    const auto Offset = L::MulAdd(Down.Pixel, Stride, L::MulAdd(Across.Pixel, Three, Two));
    L::StoreWhole(Offsets + J, L::And(Settled, Offset));
    const unsigned Wanted = J < FirstColumn ? AllLanes & ~((1u << (FirstColumn - J)) - 1) : AllLanes;
    const unsigned OpenLanes = static_cast<unsigned>(L::SignBits(Open)) & Wanted;
    ListLanes(OpenLanes, J, Unsure, Counts.Unsure);
    ListLanes(~(OpenLanes | static_cast<unsigned>(L::SignBits(Settled))) & Wanted, J, Outside, Counts.Outside);
  }
  return Counts;
}
