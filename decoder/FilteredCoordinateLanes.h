#pragma once
// The filtered reads of one row, written once over a set of vector lanes;
// FilteredCoordinatesSse2.cpp, FilteredCoordinatesAvx2.cpp and
// FilteredCoordinatesAvx512.cpp each instantiate it with their instruction
// set's lanes. TLanes gives TReal (a vector of Count doubles) and the
// operations on it used below; a comparison gives all ones or all zeros in
// each lane.
#include <initializer_list>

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

// Whether every point of the row from FirstLanes on lies inside the source
// with a pixel to spare on either axis: Y at least 1 and below the size.
// Along a row Y is a rounded linear function of the column, so it never
// leaves the range its first and last lanes span.
template <class TLanes>
bool RowWellInside(const TDoubleRow& Row, const TSourceShape& Source, std::int32_t FirstLanes) {
  using L = TLanes;
  const auto Ends = [&](std::int32_t J) { return L::Add(L::FirstIndices(), L::Splat(J)); };
  const auto Inside = [&](typename L::TReal Column, double Base, double Factor, std::int32_t Size) {
    const auto Y = L::MulAdd(Column, L::Splat(Factor), L::Splat(Base));
    return L::SignBits(L::And(L::AtLeast(Y, L::Splat(1)), L::Less(Y, L::Splat(Size)))) == (1 << L::Count) - 1;
  };
  for (const std::int32_t J : {FirstLanes, UnwrappedWidth - L::Count})
    if (!Inside(Ends(J), Row.ColumnBase, Row.ColumnFactor, Source.Width) ||
        !Inside(Ends(J), Row.RowBase, Row.RowFactor, Source.Height))
      return false;
  return true;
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
  const auto WantedOf = [&](std::int32_t J) {
    return J < FirstColumn ? AllLanes & ~((1u << (FirstColumn - J)) - 1) : AllLanes;
  };
  // A row well inside the source, as nearly every row of a picture that
  // holds its spiral is, needs neither its edges tested nor its points
  // outside listed: each point lies inside, its pixel is Floor(Y), and it is
  // open only near a step between two pixels.
  if (RowWellInside<L>(Row, Source, FirstLanes)) {
    const auto NearStep = [](typename L::TReal Y, typename L::TReal Whole) {
      return L::AtLeast(L::Magnitude(L::Sub(L::Sub(Y, Whole), L::Splat(0.5))), L::Splat(0.5 - UnsureMargin));
    };
    for (std::int32_t J = FirstLanes; J < UnwrappedWidth; J += L::Count, Column = L::Add(Column, Step)) {
      const auto Across = L::MulAdd(Column, ColumnFactor, ColumnBase), Down = L::MulAdd(Column, RowFactor, RowBase);
      const auto AcrossPixel = L::Floor(Across), DownPixel = L::Floor(Down);
      const auto Open = L::Or(NearStep(Across, AcrossPixel), NearStep(Down, DownPixel));
      L::StoreWhole(Offsets + J, L::AndNot(Open, L::MulAdd(DownPixel, Stride, L::MulAdd(AcrossPixel, Three, Two))));
      ListLanes(static_cast<unsigned>(L::SignBits(Open)) & WantedOf(J), J, Unsure, Counts.Unsure);
    }
    return Counts;
  }
  for (std::int32_t J = FirstLanes; J < UnwrappedWidth; J += L::Count, Column = L::Add(Column, Step)) {
    const TLaneRead<L> Across = LaneRead<L>(L::MulAdd(Column, ColumnFactor, ColumnBase), Width);
    const TLaneRead<L> Down = LaneRead<L>(L::MulAdd(Column, RowFactor, RowBase), Height);
    const auto Open = L::Or(Across.Unsure, Down.Unsure);
    const auto Settled = L::AndNot(Open, L::And(Across.Inside, Down.Inside));
    const auto Offset = L::MulAdd(Down.Pixel, Stride, L::MulAdd(Across.Pixel, Three, Two));
    L::StoreWhole(Offsets + J, L::And(Settled, Offset));
    const unsigned OpenLanes = static_cast<unsigned>(L::SignBits(Open)) & WantedOf(J);
    ListLanes(OpenLanes, J, Unsure, Counts.Unsure);
    ListLanes(~(OpenLanes | static_cast<unsigned>(L::SignBits(Settled))) & WantedOf(J), J, Outside, Counts.Outside);
  }
  return Counts;
}
