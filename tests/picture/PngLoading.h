#pragma once
// Loading a picture's bytes into a raster the way a run does: read, size the
// raster to the picture (width, then height), draw.
#include <array>
#include <cstdint>

#include "PngFixtures.h"
#include "picture/PictureLoading.h"
#include "platform/Bitmap24.h"

inline void LoadInto(TBitmap24& Raster, const TBytes& File) {
  TPngObject Picture;
  Picture.LoadFromBytes(File);
  SizeAndDraw(Picture, Raster);
}

// Blue, green, red of the pixel at Row (from the top) and Column.
inline std::array<std::uint8_t, 3> PixelAt(const TBitmap24& Raster, int Row, int Column) {
  const std::uint8_t* P = Raster.ScanLine(Row) + 3 * Column;
  return {P[0], P[1], P[2]};
}

inline std::array<std::uint8_t, 3> Grey(std::uint8_t Value) { return {Value, Value, Value}; }
