/*
 * Finds the centroid of the dark pixels in the centre window by two routes that share AddDarkRow:
 * FindDiscCentre scans a finished raster on the pool's threads, while TDarkRowCount adds up rows
 * as they are stored. Either route's sums go through CentreOfDarkPixels for the division.
 */
#include "decoder/DiscCentre.h"

#include <algorithm>
#include <vector>

#include "decoder/DarkRows.h"
#include "decoder/FilteredCoordinates.h"
#include "platform/Exceptions.h"
#include "platform/WorkerPool.h"

namespace {

TDarkRow DarkInRowPlain(const std::uint8_t* Pixels, std::int32_t First, std::int32_t Last) {
  return DarkInRow(Pixels, First, Last);
}

TDarkRowScan FastestDarkRowScan() {
  static const TDarkRowScan Scan = ProcessorHasAvx2() ? DarkInRowAvx2 : DarkInRowPlain;
  return Scan;
}

// Row Row of the window, its columns up to LastColumn, added to Sums.
void AddDarkRow(TDarkSums& Sums, TDarkRowScan Scan, std::int32_t Row, const std::uint8_t* Pixels,
                std::int32_t LastColumn) {
  const TDarkRow Dark = Scan(Pixels, CentreWindowFirst, LastColumn);
  Sums.Count += Dark.Count;
  // Fits 32 bits even if the whole window is dark: 1001 x 1001 pixels averaging row 1000 sum to
  // 1,002,001,000, below 2^31.
  Sums.RowSum += Dark.Count * Row;
  Sums.ColumnSum += Dark.ColumnSum;
}

}  // namespace

// Every sum is of whole numbers, so the rows may be counted in any form and
// in any order: the pool's threads take runs of rows as they come free.
TCentre FindDiscCentre(const TRasterView& Source) {
  constexpr std::int32_t RowsPerRun = 64;
  const TDarkRowScan Scan = FastestDarkRowScan();
  const std::int32_t LastRow = std::min(CentreWindowLast, Source.Height - 1);
  const std::int32_t LastColumn = std::min(CentreWindowLast, Source.Width - 1);
  TWorkerPool& Pool = TWorkerPool::Shared();
  // One entry per thread, so that adding needs no lock; they are merged after the run.
  std::vector<TDarkSums> Sums(static_cast<std::size_t>(Pool.Threads()));
  // Pieces count from 0 at the window's first row. A raster 400 high gives 399 - 500 + 1 = -100,
  // raised to 0: no rows.
  Pool.RunInPieces(std::max(0, LastRow - CentreWindowFirst + 1), RowsPerRun,
                   [&](int Thread, std::int32_t First, std::int32_t End) {
                     TDarkSums& Mine = Sums[static_cast<std::size_t>(Thread)];
                     for (std::int32_t Row = CentreWindowFirst + First; Row < CentreWindowFirst + End; ++Row)
                       AddDarkRow(Mine, Scan, Row, Source.Rows[Row], LastColumn);
                   });
  TDarkSums Total;
  for (const TDarkSums& Each : Sums) {
    Total.Count += Each.Count;
    Total.RowSum += Each.RowSum;
    Total.ColumnSum += Each.ColumnSum;
  }
  return CentreOfDarkPixels(Total);
}

TCentre CentreOfDarkPixels(const TDarkSums& Sums) {
  if (Sums.Count == 0) Fail(TMessage::InvalidFloatingPointOperation);
  const TExtended Column = static_cast<TExtended>(Sums.ColumnSum) / static_cast<TExtended>(Sums.Count);
  const TExtended Row = static_cast<TExtended>(Sums.RowSum) / static_cast<TExtended>(Sums.Count);
  return {Row, Column};
}

void TDarkRowCount::Restart() { *this = TDarkRowCount(); }

void TDarkRowCount::Stored(std::int32_t Row, const std::uint8_t* Pixels, std::int32_t Width) {
  // Rows 0, 1, 3 leave FRows at 2 when 3 arrives, so it turns -1 and stays there until Restart; a
  // repeated row does the same.
  if (Row != FRows) FRows = -1;  // out of order: never a whole raster
  if (FRows >= 0) ++FRows;
  FWidth = FWidth == -1 || FWidth == Width ? Width : -2;
  if (Row >= CentreWindowFirst && Row <= CentreWindowLast && Width > 0)
    AddDarkRow(FSums, FastestDarkRowScan(), Row, Pixels, std::min(CentreWindowLast, Width - 1));
}

std::optional<TDarkSums> TDarkRowCount::SumsOf(std::int32_t Width, std::int32_t Height) const {
  // A Height of -1 would otherwise match the mark of a broken order.
  if (FRows != Height || FWidth != Width || Height <= 0) return std::nullopt;
  return FSums;
}
