#include "platform/RowTable.h"

void TRowTable::Rebuild(TBitmap24& Raster) {
  FRows.assign(static_cast<std::size_t>(Raster.Height()), nullptr);
  for (std::int32_t Row = 0; Row < Raster.Height(); ++Row)
    FRows[static_cast<std::size_t>(Row)] = Raster.ScanLine(Row);
  FWidth = Raster.Width();
}

// Every row's address follows from the size and the top row's, so the same
// size and the same top row mean the same rows.
bool TRowTable::Matches(const TBitmap24& Raster) const {
  if (Raster.Width() != FWidth || Raster.Height() != static_cast<std::int32_t>(FRows.size()))
    return false;
  return FRows.empty() || FRows.front() == Raster.ScanLine(0);
}

TRasterView TRowTable::View(const TBitmap24& Raster) const {
  if (!Matches(Raster)) return {};
  return {FRows.data(), FWidth, static_cast<std::int32_t>(FRows.size())};
}
