#pragma once
// Unwrapping one turn around the disc centre into a grey raster of 960
// columns, one row per sample of a turn, and the means of its columns.
#include <array>
#include <cstdint>
#include <memory>

#include "decoder/DiscCentre.h"
#include "decoder/Geometry.h"
#include "platform/Bitmap24.h"
#include "platform/Memory.h"

using TColumnMeans = std::array<std::int32_t, UnwrappedWidth>;

// The columns [First, End) of the unwrapped raster that a pass reads.
struct TColumnSpan {
  std::int32_t First;
  std::int32_t End;
  std::int32_t Width() const { return End - First; }
};

constexpr TColumnSpan AllColumns{0, UnwrappedWidth};

// The unwrapped raster, owned by one decoder pass. Its pixels are grey, blue,
// green and red alike, so each is kept as the one byte they share: a third
// of the memory to fill and read.
class TUnwrapped {
 public:
  // Only the columns of Columns are kept. Raises EOutOfResources when the
  // raster cannot be had.
  explicit TUnwrapped(std::int32_t Height, TColumnSpan Columns = AllColumns);

  std::int32_t Height() const { return FHeight; }
  const TColumnSpan& Columns() const { return FColumns; }
  // Columns().Width() grey bytes of row Row counted from the top, the first
  // being column Columns().First.
  std::uint8_t* Row(std::int32_t Row) const {
    return FPixels.get() + static_cast<std::size_t>(Row) * static_cast<std::size_t>(FColumns.Width());
  }

 private:
  TByteBlock FPixels;
  std::int32_t FHeight;
  TColumnSpan FColumns;
};

// The steps of the unwrapping schedule for one sample rate.
struct TSchedule {
  TExtended BearingStep;
  TExtended RadiusStep;
};

TSchedule ScheduleFor(std::int32_t SampleRate);

// The red byte of source pixel (Row, Column), or 0 outside the raster.
inline std::uint8_t RedAt(const TRasterView& Source, std::int32_t Row, std::int32_t Column) {
  if (static_cast<std::uint32_t>(Row) >= static_cast<std::uint32_t>(Source.Height) ||
      static_cast<std::uint32_t>(Column) >= static_cast<std::uint32_t>(Source.Width))
    return 0;
  return Source.Rows[Row][3 * static_cast<std::size_t>(Column) + 2];
}

// Samples the columns of Columns of row Row around Centre into Target (one
// grey byte each, from Columns.First on) and adds each value to its column's
// sum. A point outside the source raster reads 0.
void UnwrapRow(const TRasterView& Source, const TCentre& Centre, const TSchedule& Schedule,
               std::int32_t Row, std::uint8_t* Target, TColumnMeans& ColumnSums,
               TColumnSpan Columns = AllColumns);

// Turns each column sum into the rounded mean of its Height values.
void RoundColumnMeans(TColumnMeans& ColumnMeans, std::int32_t Height);

// Adds More's column sums to Sums: whole numbers, in any order.
inline void AddColumnSums(TColumnMeans& Sums, const TColumnMeans& More) {
  for (std::size_t Column = 0; Column < Sums.size(); ++Column) Sums[Column] += More[Column];
}
