#pragma once
// The row table of a raster: entry r is the start of row r counted from the
// top, so that reading a pixel is one lookup and an offset, with no call into
// the raster per pixel. The table remembers the raster's size and storage as
// they were when it was built, and its view takes both from there.
#include <cstdint>
#include <vector>

#include "platform/Bitmap24.h"

class TRowTable {
 public:
  TRowTable() = default;
  explicit TRowTable(TBitmap24& Raster) { Rebuild(Raster); }

  // Takes every row again from the raster's own row access, top row first.
  void Rebuild(TBitmap24& Raster);

  std::uint8_t* operator[](std::int32_t Row) const { return FRows[static_cast<std::size_t>(Row)]; }
  const std::vector<std::uint8_t*>& Rows() const { return FRows; }

  // Raster through this table. Once Raster has been resized since the table
  // was built (a load that failed half-way), its old rows are released and
  // the view is empty instead, as before the first load.
  TRasterView View(const TBitmap24& Raster) const;

 private:
  bool Matches(const TBitmap24& Raster) const;

  std::vector<std::uint8_t*> FRows;
  std::int32_t FWidth = 0;
};
