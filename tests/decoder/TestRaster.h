#pragma once
// Hand-built source rasters for the decoder's tests: a grey raster of one
// value with single pixels set, seen through its row table.
#include <cstdint>

#include "platform/Bitmap24.h"
#include "platform/RowTable.h"

class TTestRaster {
 public:
  TTestRaster(std::int32_t Width, std::int32_t Height, std::uint8_t Grey) {
    Bitmap.SetWidth(Width);
    Bitmap.SetHeight(Height);
    for (std::int32_t Row = 0; Row < Height; ++Row) {
      std::uint8_t* Pixels = Bitmap.ScanLine(Row);
      for (std::int32_t Byte = 0; Byte < 3 * Width; ++Byte) Pixels[Byte] = Grey;
    }
    Rows.Rebuild(Bitmap);
  }

  // Only the red byte: the decoder must not read the others.
  void SetRed(std::int32_t Row, std::int32_t Column, std::uint8_t Red) {
    Bitmap.ScanLine(Row)[3 * Column + 2] = Red;
  }
  std::uint8_t Red(std::int32_t Row, std::int32_t Column) const {
    return Bitmap.ScanLine(Row)[3 * Column + 2];
  }

  TRasterView View() const { return Rows.View(Bitmap); }

 private:
  TBitmap24 Bitmap;
  TRowTable Rows;
};
